#include "transfer/ServerTrust.h"

#include "foundation/Base64.h"
#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "transfer/Protocol.h"

#include <wx/arrstr.h>
#include <wx/intl.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace vostrell {

namespace {

const wchar_t kSource[] = L"ServerTrust";

void Log(int level, const wxString& text) { VTRACE_LOG(kSource, L"ServerTrust", level, text); }

std::string Bytes(const wxString& text) { return std::string(text.utf8_str().data()); }

bool Sha256(const unsigned char* data, size_t length, std::string& digest) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // The digest comes from libcurl's OpenSSL, opened by the first transfer
    // (or here, for a fingerprint wanted before any).
    if (!StartCurl()) return false;
    if (Tls().EVP_Digest(data, length, out, &size, Tls().EVP_sha256(), nullptr) != 1) return false;
    digest.assign(reinterpret_cast<const char*>(out), size);
    return true;
}

wxString BioText(BIO* bio) {
    char* data = nullptr;
    const long length = Tls().BIO_ctrl(bio, BIO_CTRL_INFO, 0, reinterpret_cast<char*>(&data));
    return length > 0 ? wxString::FromUTF8(data, static_cast<size_t>(length)) : wxString();
}

wxString NameText(X509_NAME* name) {
    BIO* bio = Tls().BIO_new(Tls().BIO_s_mem());
    if (!bio) return wxString();
    Tls().X509_NAME_print_ex(bio, name, 0, (XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB) | ASN1_STRFLGS_UTF8_CONVERT);
    const wxString text = BioText(bio);
    Tls().BIO_free(bio);
    return text;
}

wxString TimeText(const ASN1_TIME* time) {
    BIO* bio = Tls().BIO_new(Tls().BIO_s_mem());
    if (!bio) return wxString();
    Tls().ASN1_TIME_print(bio, time);
    const wxString text = BioText(bio);
    Tls().BIO_free(bio);
    return text;
}

const char* HostKeyTypeName(int type) {
    // libcurl's numbering of host key types.
    switch (type) {
        case CURLKHTYPE_RSA1: return "rsa1";
        case CURLKHTYPE_RSA: return "ssh-rsa";
        case CURLKHTYPE_DSS: return "ssh-dss";
        case CURLKHTYPE_ECDSA: return "ecdsa";
        case CURLKHTYPE_ED25519: return "ssh-ed25519";
        default: return "";
    }
}

// Whether the certificate is made out for the host (a name or an address).
bool NamesHost(X509* certificate, const wxString& host) {
    const std::string name = Bytes(host);
    if (Tls().X509_check_ip_asc(certificate, name.c_str(), 0) == 1) return true;
    return Tls().X509_check_host(certificate, name.data(), name.size(), 0, nullptr) == 1;
}

// The checks are called from C code (OpenSSL, libcurl): nothing may be
// thrown through it, and a check that could not be made refuses.
int VerifyChain(X509_STORE_CTX* store, void* check) {
    try {
        return static_cast<PeerCheck*>(check)->CheckCertificate(store);
    } catch (...) {
        Tls().X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
}

CURLcode PrepareTls(CURL*, void* context, void* check) {
    // Our check replaces the library's chain verification: it lets an
    // accepted certificate through and keeps what a refused one showed.
    Tls().SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(context), &VerifyChain, check);
    return CURLE_OK;
}

int HostKeyCallback(void* check, int keyType, const char* key, size_t length) {
    try {
        return static_cast<PeerCheck*>(check)->CheckHostKey(keyType, key, length);
    } catch (...) {
        return CURLKHMATCH_MISMATCH;
    }
}

}  // namespace

wxString RefusedPeerText(const PeerIdentity& peer) {
    if (peer.hostKey)
        return peer.Changed() ? _("The server's host key has changed since it was accepted; the connection was not made.")
                              : _("The server's host key has not been accepted; the connection was not made.");
    if (peer.Changed())
        return _("The server's certificate has changed since it was accepted; the connection was not made.");
    return wxString::Format(_("The server's certificate is not trusted (%s); the connection was not made."),
                            peer.reason);
}

// ---------------------------------------------------------------------------
// ServerTrust

ServerTrust& ServerTrust::Get() {
    static ServerTrust trust;
    return trust;
}

ServerTrust::ServerTrust(const wxString& file) : m_file(file) {}

wxString ServerTrust::GetFile() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return Path();
}

void ServerTrust::SetFile(const wxString& file) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_file = file;
    m_accepted.clear();
    m_read = false;
}

wxString ServerTrust::Path() const {
    return m_file.empty() ? platform::MakerConfigDir() + wxT("/") + FileName() : m_file;
}

wxString ServerTrust::ServiceOf(int protocol) {
    switch (protocol) {
        case PROTOCOL_SFTP:
            return wxT("sftp");
        case PROTOCOL_FTPS_IMPLICIT:
        case PROTOCOL_FTPS_SSL_EXPLICIT:
        case PROTOCOL_FTPS_TLS_EXPLICIT:
            return wxT("ftps");
        case PROTOCOL_HTTPS:
            return wxT("https");
        default:
            return wxString();
    }
}

wxString ServerTrust::Key(const wxString& service, const wxString& host, long port) {
    return service + wxT("\t") + host.Lower() + wxString::Format(wxT("\t%ld"), port);
}

void ServerTrust::Refresh() {
    const std::string path = Bytes(Path());
    const FileStamp stamp = StampOfFile(path);
    if (m_read && stamp == m_stamp) return;
    m_read = true;
    m_stamp = stamp;
    m_accepted.clear();
    if (!stamp.exists) return;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        Log(TS_WARNING, wxT("The list of trusted servers could not be read: ") + Path());
        return;
    }
    std::string content;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof(chunk), file)) > 0;) content.append(chunk, n);
    fclose(file);
    // One server a line: service, host, port and fingerprint, separated by
    // tabs. Anything else (a comment, a cut line, foreign bytes) is passed.
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        const wxString line = wxString::FromUTF8(content.data() + start, end - start).Trim();
        start = end + 1;
        if (line.empty() || line.StartsWith(wxT("#"))) continue;
        const wxArrayString fields = wxSplit(line, '\t', 0);
        long port = 0;
        if (fields.size() != 4 || fields[0].empty() || fields[1].empty() || !fields[2].ToLong(&port) || port <= 0 ||
            port > 65535 || fields[3].empty()) {
            Log(TS_WARNING, wxT("A line of the list of trusted servers was passed over: ") + line);
            continue;
        }
        m_accepted[Key(fields[0], fields[1], port)] = fields[3];
    }
}

wxString ServerTrust::Accepted(const wxString& service, const wxString& host, long port) {
    std::lock_guard<std::mutex> lock(m_lock);
    Refresh();
    const auto found = m_accepted.find(Key(service, host, port));
    return found == m_accepted.end() ? wxString() : found->second;
}

bool ServerTrust::Accept(const PeerIdentity& identity) {
    std::lock_guard<std::mutex> lock(m_lock);
    Refresh();
    m_accepted[Key(identity.service, identity.host, identity.port)] = identity.fingerprint;
    return Write();
}

void ServerTrust::Reload() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_read = false;
    m_accepted.clear();
}

bool ServerTrust::Write() {
    const wxString target = Path();
    std::string text = "# Servers whose certificate or host key the owner accepted:\n"
                       "# service, host, port and SHA-256 fingerprint, separated by tabs.\n";
    for (const auto& entry : m_accepted) text += Bytes(entry.first + wxT("\t") + entry.second) + "\n";
    const std::string path = Bytes(target);
    // A name of this process's own: two programs that accept at the same
    // moment never write into one temporary file.
    const std::string temporary = path + ".new-" + std::to_string(static_cast<long>(getpid()));
    // Written whole beside the old file, flushed to the disk, then renamed
    // over it: a crash leaves one of the two complete.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool ok = fd >= 0;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    if (ok) ok = fsync(fd) == 0;
    if (fd >= 0 && close(fd) != 0) ok = false;
    if (ok) ok = rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        Log(TS_ERROR, wxT("The list of trusted servers could not be written: ") + target);
        return false;
    }
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
        const int folder = open(path.substr(0, slash ? slash : 1).c_str(), O_RDONLY | O_DIRECTORY);
        if (folder >= 0) {
            fsync(folder);
            close(folder);
        }
    }
    m_stamp = StampOfFile(path);
    return true;
}

wxString ServerTrust::HostKeyFingerprint(const unsigned char* key, size_t length) {
    std::string digest;
    if (!Sha256(key, length, digest)) return wxString();
    std::string text = Base64Encode(digest);
    while (!text.empty() && text.back() == '=') text.pop_back();
    return wxT("SHA256:") + wxString::FromUTF8(text.c_str());
}

wxString ServerTrust::CertificateFingerprint(const unsigned char* der, size_t length) {
    std::string digest;
    if (!Sha256(der, length, digest)) return wxString();
    wxString text;
    for (unsigned char byte : digest) {
        if (!text.empty()) text += wxT(":");
        text += wxString::Format(wxT("%02X"), byte);
    }
    return text;
}

// ---------------------------------------------------------------------------
// PeerCheck

void PeerCheck::Prepare(const wxString& service, const wxString& host, long port) {
    m_service = service;
    m_host = host.Lower();
    m_port = port;
    m_refused.reset();
}

void PeerCheck::Apply(CURL* handle) {
    if (m_service == wxT("sftp")) {
        Curl().easy_setopt(handle, CURLOPT_SSH_HOSTKEYFUNCTION, &HostKeyCallback);
        Curl().easy_setopt(handle, CURLOPT_SSH_HOSTKEYDATA, this);
    } else if (!m_service.empty()) {
        // The chain is checked by PrepareTls's callback, and the name with
        // it: an accepted certificate counts whatever name it bears.
        Curl().easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        Curl().easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 0L);
        Curl().easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, &PrepareTls);
        Curl().easy_setopt(handle, CURLOPT_SSL_CTX_DATA, this);
    }
}

std::shared_ptr<const PeerIdentity> PeerCheck::TakeRefusal() {
    std::shared_ptr<const PeerIdentity> refused = m_refused;
    m_refused.reset();
    return refused;
}

int PeerCheck::CheckCertificate(void* storeContext) {
    X509_STORE_CTX* store = static_cast<X509_STORE_CTX*>(storeContext);
    X509* certificate = Tls().X509_STORE_CTX_get0_cert(store);
    if (!certificate) return 0;
    unsigned char* der = nullptr;
    const int length = Tls().i2d_X509(certificate, &der);
    if (length <= 0) return 0;
    const wxString fingerprint = ServerTrust::CertificateFingerprint(der, static_cast<size_t>(length));
    Tls().CRYPTO_free(der, OPENSSL_FILE, OPENSSL_LINE);
    // Without a fingerprint there is nothing the owner could compare, and an
    // empty one would match a server never accepted.
    if (fingerprint.empty()) {
        Tls().X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
    const wxString accepted = ServerTrust::Get().Accepted(m_service, m_host, m_port);
    if (!accepted.empty() && accepted == fingerprint) {
        // The owner accepted this very certificate: the chain's own verdict
        // (self-signed, expired, another name) no longer counts.
        Tls().X509_STORE_CTX_set_error(store, X509_V_OK);
        return 1;
    }
    wxString reason;
    if (Tls().X509_verify_cert(store) == 1) {
        if (NamesHost(certificate, m_host)) return 1;
        reason = _("the certificate is made out for another name");
    } else {
        reason = wxString::FromUTF8(Tls().X509_verify_cert_error_string(Tls().X509_STORE_CTX_get_error(store)));
    }
    auto identity = std::make_shared<PeerIdentity>();
    identity->service = m_service;
    identity->host = m_host;
    identity->port = m_port;
    identity->fingerprint = fingerprint;
    identity->subject = NameText(Tls().X509_get_subject_name(certificate));
    identity->issuer = NameText(Tls().X509_get_issuer_name(certificate));
    identity->validUntil = TimeText(Tls().X509_get0_notAfter(certificate));
    identity->reason = reason;
    identity->previous = accepted;
    Log(TS_WARNING, wxString::Format(wxT("The certificate of %s:%ld (%s) was refused: %s; fingerprint %s"), m_host,
                                     m_port, m_service, reason, fingerprint));
    m_refused = identity;
    Tls().X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
    return 0;
}

int PeerCheck::CheckHostKey(int keyType, const char* key, size_t length) {
    const wxString fingerprint =
        ServerTrust::HostKeyFingerprint(reinterpret_cast<const unsigned char*>(key), length);
    if (fingerprint.empty()) return CURLKHMATCH_MISMATCH;  // as for a certificate
    const wxString accepted = ServerTrust::Get().Accepted(m_service, m_host, m_port);
    if (accepted == fingerprint) return CURLKHMATCH_OK;
    auto identity = std::make_shared<PeerIdentity>();
    identity->service = m_service;
    identity->host = m_host;
    identity->port = m_port;
    identity->hostKey = true;
    identity->fingerprint = fingerprint;
    identity->keyType = wxString::FromUTF8(HostKeyTypeName(keyType));
    identity->previous = accepted;
    Log(TS_WARNING, wxString::Format(wxT("The host key of %s:%ld was refused; fingerprint %s"), m_host, m_port,
                                     fingerprint));
    m_refused = identity;
    return CURLKHMATCH_MISMATCH;
}

}  // namespace vostrell
