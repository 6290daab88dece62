#include "transfer/CurlLibrary.h"

#include "foundation/TextHelpers.h"

#include <wx/intl.h>
#include <wx/utils.h>

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <type_traits>

#ifndef VOSTRELL_CURL_SONAME
#define VOSTRELL_CURL_SONAME "libcurl.so.4"
#endif
#ifndef VOSTRELL_SSL_SONAME
#define VOSTRELL_SSL_SONAME "libssl.so.3"
#endif
#ifndef VOSTRELL_CRYPTO_SONAME
#define VOSTRELL_CRYPTO_SONAME "libcrypto.so.3"
#endif

namespace vostrell {

namespace {

// What a function answers while its library is not open: failure in the
// function's own terms.
template <typename R>
R Refusal() {
    if constexpr (std::is_same_v<R, CURLcode>)
        return CURLE_FAILED_INIT;
    else if constexpr (std::is_same_v<R, CURLMcode>)
        return CURLM_INTERNAL_ERROR;
    else if constexpr (!std::is_void_v<R>)
        return R{};
}

template <typename F>
struct Refusing;
template <typename R, typename... A>
struct Refusing<R (*)(A...)> {
    static R Call(A...) { return Refusal<R>(); }
};
template <typename R, typename... A>
struct Refusing<R (*)(A..., ...)> {
    static R Call(A..., ...) { return Refusal<R>(); }
};

#define VOSTRELL_REFUSING(name, function) Refusing<decltype(&function)>::Call,

const CurlLibrary kCurlRefusings = {VOSTRELL_CURL_FUNCTIONS(VOSTRELL_REFUSING)};
const TlsLibrary kTlsRefusings = {VOSTRELL_SSL_FUNCTIONS(VOSTRELL_REFUSING) VOSTRELL_CRYPTO_FUNCTIONS(VOSTRELL_REFUSING)};

#undef VOSTRELL_REFUSING

// The tables in use: the refusing functions, until the filled tables are complete
// and libcurl is started. Filled once and never changed or freed after.
std::atomic<const CurlLibrary*> g_curl{&kCurlRefusings};
std::atomic<const TlsLibrary*> g_tls{&kTlsRefusings};
CurlLibrary g_curlLoaded;
TlsLibrary g_tlsLoaded;

std::mutex& StartLock() {
    static std::mutex lock;
    return lock;
}
wxString& StartError() {
    static wxString error;
    return error;
}

wxString FileFor(const wxChar* variable, const char* soname) {
    wxString file;
    if (wxGetEnv(variable, &file) && !file.empty()) return file;
    return wxString::FromUTF8(soname);
}

wxString LoadFailure(const wxString& file, const char* reason) {
    return wxString::Format(_("The transfer library %s could not be loaded:\n%s"), file,
                            LoaderText(reason ? reason : "", file.fn_str().data()));
}

// The libraries opened by one attempt; closed again unless kept.
struct Opened {
    void* curl = nullptr;
    void* ssl = nullptr;
    void* crypto = nullptr;
    bool keep = false;
    ~Opened() {
        if (keep) return;
        for (void* library : {crypto, ssl, curl})
            if (library) dlclose(library);
    }
};

void* Open(const wxString& file, wxString& error) {
    // libssl and libcrypto are asked for by the sonames libcurl itself
    // needs: the loader hands back the ones libcurl mapped, so that the
    // server checks work on the objects libcurl's TLS gives them.
    void* library = dlopen(file.fn_str().data(), RTLD_NOW | RTLD_LOCAL);
    if (!library) error = LoadFailure(file, dlerror());
    return library;
}

template <typename T>
bool Find(void* library, const wxString& file, const char* symbol, T& field, wxString& error) {
    dlerror();
    void* found = dlsym(library, symbol);
    if (!found) {
        const char* reason = dlerror();
        error = LoadFailure(file, reason ? reason : symbol);
        return false;
    }
    field = reinterpret_cast<T>(found);
    return true;
}

bool Load(wxString& error) {
    const wxString curlFile = CurlLibraryFile();
    const wxString sslFile = FileFor(wxT("VOSTRELL_SSL_LIBRARY"), VOSTRELL_SSL_SONAME);
    const wxString cryptoFile = FileFor(wxT("VOSTRELL_CRYPTO_LIBRARY"), VOSTRELL_CRYPTO_SONAME);
    Opened opened;
    if (!(opened.curl = Open(curlFile, error))) return false;
    if (!(opened.ssl = Open(sslFile, error))) return false;
    if (!(opened.crypto = Open(cryptoFile, error))) return false;

    bool ok = true;
#define VOSTRELL_FIND_CURL(name, function) ok = ok && Find(opened.curl, curlFile, #function, g_curlLoaded.name, error);
#define VOSTRELL_FIND_SSL(name, function) ok = ok && Find(opened.ssl, sslFile, #function, g_tlsLoaded.name, error);
#define VOSTRELL_FIND_CRYPTO(name, function) \
    ok = ok && Find(opened.crypto, cryptoFile, #function, g_tlsLoaded.name, error);
    VOSTRELL_CURL_FUNCTIONS(VOSTRELL_FIND_CURL)
    VOSTRELL_SSL_FUNCTIONS(VOSTRELL_FIND_SSL)
    VOSTRELL_CRYPTO_FUNCTIONS(VOSTRELL_FIND_CRYPTO)
#undef VOSTRELL_FIND_CURL
#undef VOSTRELL_FIND_SSL
#undef VOSTRELL_FIND_CRYPTO
    if (!ok) return false;

    // Once per process, before the first handle; libcurl starts its TLS
    // library here. From here on the libraries are never closed again,
    // even when the start fails: their start may have left exit handlers
    // behind.
    opened.keep = true;
    const CURLcode started = g_curlLoaded.global_init(CURL_GLOBAL_DEFAULT);
    if (started != CURLE_OK) {
        error = wxString::Format(_("The transfer library %s could not be loaded:\n%s"), curlFile,
                                 wxString::Format(wxT("curl_global_init: %d"), static_cast<int>(started)));
        return false;
    }
    return true;
}

}  // namespace

wxString CurlLibraryFile() { return FileFor(wxT("VOSTRELL_CURL_LIBRARY"), VOSTRELL_CURL_SONAME); }

bool StartCurl(wxString* error) {
    if (g_curl.load(std::memory_order_acquire) != &kCurlRefusings) return true;
    std::lock_guard<std::mutex> hold(StartLock());
    if (g_curl.load(std::memory_order_acquire) != &kCurlRefusings) return true;
    wxString reason;
    if (!Load(reason)) {
        StartError() = reason;
        if (error) *error = reason;
        return false;
    }
    StartError().clear();
    g_tls.store(&g_tlsLoaded, std::memory_order_release);
    g_curl.store(&g_curlLoaded, std::memory_order_release);
    return true;
}

wxString CurlStartError() {
    if (g_curl.load(std::memory_order_acquire) != &kCurlRefusings) return wxString();
    std::lock_guard<std::mutex> hold(StartLock());
    return StartError();
}

const CurlLibrary& Curl() { return *g_curl.load(std::memory_order_acquire); }
const TlsLibrary& Tls() { return *g_tls.load(std::memory_order_acquire); }

}  // namespace vostrell
