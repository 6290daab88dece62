#include "generator/XSLTTransform.h"

#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <dlfcn.h>
#include <unistd.h>

#include <new>

#ifndef VOSTRELL_BUILD_MODULE_DIR
#define VOSTRELL_BUILD_MODULE_DIR ""
#endif
#ifndef VOSTRELL_INSTALL_MODULE_DIR
#define VOSTRELL_INSTALL_MODULE_DIR ""
#endif

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\XSLTTransform";
const wchar_t* const kNotInitialized = L" CXSLTTransform not initialized ";

CXSLTTransform* g_transform = nullptr;

// The engine module's factory, opened from XsltEngineDir(); null with the
// reason in error when the module cannot be opened or has no factory. A
// module once opened is never closed: the libraries it maps may have left
// exit handlers behind. Opening it again gives the same module.
XsltEngineFactory OpenEngine(wxString& error) {
    const wxString path = XsltEngineDir() + wxT("/") + wxT(VOSTRELL_XSLT_ENGINE_FILE);
    const wxScopedCharBuffer file = path.fn_str();
    void* module = dlopen(file.data(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = dlerror();
        error = wxString::Format(_("The XSLT engine %s could not be loaded:\n%s"), path,
                                 LoaderText(reason ? reason : "", file.data()));
        return nullptr;
    }
    dlerror();
    void* factory = dlsym(module, VOSTRELL_XSLT_ENGINE_FACTORY);
    if (!factory) {
        const char* reason = dlerror();
        error = wxString::Format(_("The XSLT engine %s could not be loaded:\n%s"), path,
                                 LoaderText(reason ? reason : VOSTRELL_XSLT_ENGINE_FACTORY, file.data()));
        dlclose(module);
        return nullptr;
    }
    return reinterpret_cast<XsltEngineFactory>(factory);
}

}  // namespace

wxString XPathStringLiteral(const wxString& text) {
    if (text.Find(wxT('\'')) == wxNOT_FOUND) return wxT("'") + text + wxT("'");
    if (text.Find(wxT('"')) == wxNOT_FOUND) return wxT("\"") + text + wxT("\"");
    // Both kinds of quote: pieces without apostrophes, joined by "'".
    wxString expression = wxT("concat(");
    wxString piece;
    bool first = true;
    auto add = [&](const wxString& part) {
        if (!first) expression += wxT(", ");
        expression += part;
        first = false;
    };
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        if (*it == wxT('\'')) {
            if (!piece.empty()) add(wxT("'") + piece + wxT("'"));
            piece.clear();
            add(wxT("\"'\""));
        } else {
            piece += *it;
        }
    }
    if (!piece.empty()) add(wxT("'") + piece + wxT("'"));
    // concat() needs two arguments at least.
    if (expression.Find(wxT(", ")) == wxNOT_FOUND) add(wxT("''"));
    return expression + wxT(")");
}

wxString ChooseXsltEngineDir(const wxString& programPath, const wxString& buildDir, const wxString& installDir) {
    const auto holdsModule = [](const wxString& folder) {
        return !folder.empty() && wxFileName::FileExists(folder + wxT("/") + wxT(VOSTRELL_XSLT_ENGINE_FILE));
    };
    if (!programPath.empty()) {
        // <prefix>/bin/vostrell loads <prefix>/lib/vostrell.
        wxFileName own = wxFileName::DirName(wxFileName(programPath).GetPath());
        own.RemoveLastDir();
        own.AppendDir(wxT("lib"));
        own.AppendDir(wxT("vostrell"));
        const wxString ownDir = own.GetPath();
        if (holdsModule(ownDir)) return ownDir;
        wxFileName installed = wxFileName::DirName(installDir);
        if (!installDir.empty() && installed.SameAs(own)) return installDir;
    }
    if (holdsModule(buildDir)) return buildDir;
    return installDir;
}

wxString XsltEngineDir() {
    wxString env;
    if (wxGetEnv(wxT("VOSTRELL_XSLT_ENGINE_DIR"), &env) && !env.empty()) return env;
    char program[4096];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    const wxString programPath = length > 0 ? wxString::FromUTF8(program, size_t(length)) : wxString();
    return ChooseXsltEngineDir(programPath, wxString::FromUTF8(VOSTRELL_BUILD_MODULE_DIR),
                               wxString::FromUTF8(VOSTRELL_INSTALL_MODULE_DIR));
}

CXSLTTransform* CXSLTTransform::GetInstance() {
    if (!g_transform) g_transform = new (std::nothrow) CXSLTTransform();
    return g_transform;
}

CXSLTTransform::CXSLTTransform() = default;

CXSLTTransform::~CXSLTTransform() {
    if (m_initialised && m_engine) {
        m_engine.reset();
        m_initialised = false;
    } else {
        m_lastError = kNotInitialized;
    }
    if (g_transform == this) g_transform = nullptr;
}

bool CXSLTTransform::Initialize() {
    VTRACE_SCOPE(kSource, L"CXSLTTransform::Initialize");
    if (m_initialised) {
        m_lastError = wxT(" CXSLTTransform already initialized ");
        VTRACE_RETURN(false);
    }
    // The module and its libraries start with the first transformation:
    // most runs of the program preview or publish nothing, and mapping and
    // starting them costs every start some megabytes and milliseconds.
    m_initialised = true;
    VTRACE_RETURN(true);
}

bool CXSLTTransform::StartLibraries() {
    std::lock_guard<std::mutex> hold(m_startLock);
    if (m_engine) return true;
    VTRACE_SCOPE(kSource, L"CXSLTTransform::StartLibraries");
    wxString error;
    const XsltEngineFactory factory = OpenEngine(error);
    IXsltEngine* engine = factory ? factory(&error) : nullptr;
    if (!engine) {
        m_lastError = error.empty() ? wxString(wxT("The XSLT libraries could not be started")) : error;
        VTRACE_RETURN_MSG(false, m_lastError);
    }
    m_engine.reset(engine);
    VTRACE_RETURN(true);
}

int CXSLTTransform::Transform(const XsltParameters& parameters, const wxString& xmlPath,
                              const wxString& xslPath, const wxString& outputPath, XsltInput input) {
    if (!m_initialised) {
        m_lastError = kNotInitialized;
        return -1;
    }
    if (!StartLibraries()) return -1;
    wxString error;
    const int code = m_engine->Transform(parameters, xmlPath, xslPath, outputPath, input, error);
    if (code != 0) m_lastError = error;
    return code;
}

size_t CXSLTTransform::TransformPages(const std::vector<XsltPage>& pages, unsigned workers,
                                      const std::function<void(size_t)>& pageDone) {
    if (!m_initialised) {
        m_lastError = kNotInitialized;
        return 0;
    }
    if (pages.empty()) return 0;
    if (!StartLibraries()) return 0;
    wxString error;
    const size_t written = m_engine->TransformPages(pages, workers, pageDone, error);
    if (written < pages.size()) m_lastError = error;
    return written;
}

wxString CXSLTTransform::GetLastError() const {
    return m_initialised ? m_lastError : wxString(kNotInitialized);
}

size_t CXSLTTransform::CachedSources() const { return m_engine ? m_engine->CachedSources() : 0; }
size_t CXSLTTransform::CachedStylesheets() const { return m_engine ? m_engine->CachedStylesheets() : 0; }
size_t CXSLTTransform::KeptDocumentReads() const { return m_engine ? m_engine->KeptDocumentReads() : 0; }

}  // namespace vostrell
