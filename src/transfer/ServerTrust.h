// Whom the transfers talk to. A TLS server (FTPS, HTTPS) must show a
// certificate that the system's authorities vouch for and that is made out
// for the server's name, or one the owner accepted; an SFTP server must show
// the host key the owner accepted. Anything else is refused before a
// password travels, and the refusal carries what the server showed (its
// SHA-256 fingerprint), so that the layer above can put the question to the
// owner and connect again after a Yes.
//
// The accepted certificates and host keys are kept per server (service,
// host, port) in a file of our own beside the settings database, written
// whole under a temporary name and renamed over the old one, so a crash
// leaves either the old or the new file. Lines that cannot be read are
// skipped: a damaged file costs the owner a question, never the start.
#pragma once

#include "foundation/FileStamp.h"
#include "transfer/CurlLibrary.h"
#include <wx/string.h>

#include <map>
#include <memory>
#include <mutex>

namespace vostrell {

// What a server showed that was not trusted.
struct PeerIdentity {
    wxString service;      // "ftps", "https" or "sftp"
    wxString host;         // lower case
    long port = 0;
    bool hostKey = false;  // an SSH host key; otherwise a TLS certificate
    // "SHA256:" and the unpadded base64 of the key's digest (as OpenSSH
    // shows it), or the certificate's digest as colon-separated hex pairs.
    wxString fingerprint;
    wxString keyType;      // host keys: "ssh-ed25519", "ssh-rsa", ...
    wxString subject;      // certificates: whom it names
    wxString issuer;       // certificates: who signed it
    wxString validUntil;   // certificates: the end of its validity
    wxString reason;       // certificates: why the system does not trust it
    // The fingerprint accepted before for this server; empty when the
    // server was never accepted. Not empty means: it changed.
    wxString previous;

    bool Changed() const { return !previous.empty(); }
};

// Why a connection to the server was not made, for the job's message.
wxString RefusedPeerText(const PeerIdentity& peer);

class ServerTrust {
public:
    // The store the transfers consult; its file lies in the settings folder.
    static ServerTrust& Get();
    // A store over a file of its own (tests).
    explicit ServerTrust(const wxString& file);

    // The file's name in the settings folder.
    static const wchar_t* FileName() { return L"TrustedServers.txt"; }
    // The file now used; SetFile with an empty name goes back to the
    // settings folder's.
    wxString GetFile() const;
    void SetFile(const wxString& file);

    // The service of a protocol number (transfer/Protocol.h); empty for the
    // protocols without a server check (FTP, HTTP).
    static wxString ServiceOf(int protocol);

    // The fingerprint accepted for the server; empty when none.
    wxString Accepted(const wxString& service, const wxString& host, long port);
    // Remembers the identity as accepted for its server and writes the file.
    // False when the file could not be written (the identity counts as
    // accepted for this run all the same).
    bool Accept(const PeerIdentity& identity);
    // Forgets what was read; the file is read again at the next question (a
    // new run of the program sees it so).
    void Reload();

    // Fingerprints as the owner gets to compare them.
    static wxString HostKeyFingerprint(const unsigned char* key, size_t length);
    static wxString CertificateFingerprint(const unsigned char* der, size_t length);

private:
    ServerTrust() = default;
    static wxString Key(const wxString& service, const wxString& host, long port);
    wxString Path() const;
    // Reads the file when it changed since the last reading (lock held).
    void Refresh();
    bool Write();  // lock held

    mutable std::mutex m_lock;
    wxString m_file;  // empty: the settings folder's
    std::map<wxString, wxString> m_accepted;  // key -> fingerprint
    bool m_read = false;
    // The file as last read or written.
    FileStamp m_stamp;
};

// The server check of one connection, kept by the worker's handle holder so
// that it outlives the commands (libcurl checks when it connects, which may
// be during any command of the job's server).
class PeerCheck {
public:
    // Arms the check for the job's server (service empty: no check).
    void Prepare(const wxString& service, const wxString& host, long port);
    // Sets the options of the check on a handle prepared for the job.
    void Apply(CURL* handle);
    // What the last connection showed and was refused; null when none.
    std::shared_ptr<const PeerIdentity> TakeRefusal();

    // Called from the TLS library during a handshake and from libcurl for a
    // host key.
    int CheckCertificate(void* storeContext);
    int CheckHostKey(int keyType, const char* key, size_t length);

private:
    // Everything runs on the worker thread that owns the holder.
    wxString m_service;
    wxString m_host;
    long m_port = 0;
    std::shared_ptr<const PeerIdentity> m_refused;
};

}  // namespace vostrell
