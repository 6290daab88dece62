// Real servers for the transfer commands' tests, started once for the test
// binary on 127.0.0.1 with free ports and stopped by their process ids:
// vsftpd, ProFTPD (with mod_tls), Pure-FTPd and pyftpdlib (FTP and explicit FTPS on one
// instance each; vsftpd and ProFTPD also implicit FTPS on a second), sshd
// with internal-sftp, nginx and lighttpd with WebDAV over HTTP and HTTPS, and
// a small Python endpoint for GET and POST. The TLS servers run at their
// default protocol settings. ProFTPD and Pure-FTPd conflict with vsftpd as
// Debian packages: scripts/test-peers.sh unpacks them into a private folder. A certificate for 127.0.0.1 and localhost
// is made at start. FTP and SFTP log in as a local test user, which the
// fixture creates; without root nothing starts and the tests say so.
#pragma once

#include <wx/string.h>

#include <string>
#include <sys/types.h>
#include <vector>

namespace vostrell {
namespace test {

class PeerServers {
public:
    enum Kind {
        FTP,
        FTPS_EXPLICIT,
        FTPS_IMPLICIT,
        SFTP,
        HTTP,
        HTTPS,
        ECHO,
        PROFTPD,
        PROFTPD_FTPS_EXPLICIT,
        PROFTPD_FTPS_IMPLICIT,
        // ProFTPD with explicit FTPS that speaks TLS 1.3 only.
        PROFTPD_TLS13,
        PUREFTPD,
        PUREFTPD_FTPS_EXPLICIT,
        LIGHTTPD,
        LIGHTTPD_HTTPS,
        // Apache's mod_dav; below "plain/" without index pages, below
        // "nomove/" MOVE is answered with 405, below "nomove403/" with 403.
        APACHE,
        APACHE_HTTPS,
        // nginx's WebDAV (a folder of its own) behind the test user's login
        // (HTTP basic authentication).
        HTTP_LOGIN,
        // pyftpdlib: answers the listing of an empty folder with 550.
        PYFTPD,
        // pyftpdlib refusing a name listing without argument ("500 Syntax
        // error: NLST requires an argument.", as Twisted's FTP server does).
        PYFTPD_NLST_ARGUMENT,
        // pyftpdlib answering LIST and NLST with "502 Command not
        // implemented." and listing by MLSD only (RFC 3659).
        PYFTPD_MLSD_ONLY,
        // pyftpdlib as PYFTPD, whose login starts in a folder of its own
        // (not the shared data folder) that a test may empty, as a new
        // hosting account's home folder is.
        PYFTPD_OWN_HOME,
        // rclone's WebDAV server (its index pages are tables over many lines).
        RCLONE_WEBDAV,
        // The same over HTTPS (which it speaks as HTTP/2 to a client that
        // offers it).
        RCLONE_WEBDAV_HTTPS,
        // rclone's SFTP server (its own login and host key, files below a
        // folder of its own).
        RCLONE_SFTP,
        // vsftpd whose login starts in a folder that is not there: it
        // answers the password with "500 OOPS: cannot change directory:...".
        VSFTPD_NO_HOME,
        // Apache (HTTP) reached through a relay (http_relay.py) that passes
        // everything on and holds an upload's last bytes on cue: a marker
        // ".hold-body" in the target's folder, which the relay removes once
        // it holds the body. Kill and Restart take Apache down and bring it
        // back; the relay stays and closes the connections Apache had.
        APACHE_RELAYED,
    };

    static PeerServers& Get();
    // The kinds served by a web server (no login; files owned by root).
    static bool IsWeb(Kind kind) {
        return kind == HTTP || kind == HTTPS || kind == LIGHTTPD || kind == LIGHTTPD_HTTPS || kind == APACHE ||
               kind == APACHE_HTTPS || kind == APACHE_RELAYED || kind == RCLONE_WEBDAV || kind == RCLONE_WEBDAV_HTTPS || kind == HTTP_LOGIN;
    }
    // The kinds whose server asks for the test user's login.
    static bool HasLogin(Kind kind) { return !IsWeb(kind) || kind == HTTP_LOGIN; }
    void Start();
    void Stop();

    // Empty when the kind runs (starting its server on the first call);
    // otherwise why it does not.
    wxString Unavailable(Kind kind);

    // The folder URL (ending in "/") of the kind's root on the server, with
    // the login in it, and the local folder that holds the same files.
    wxString FolderUrl(Kind kind) const;
    wxString LocalFolder(Kind kind) const;
    // URL of the GET/POST endpoint's root ("http://127.0.0.1:port/").
    wxString EchoUrl() const;
    // Same folder as FolderUrl but with a wrong password.
    wxString WrongPasswordUrl(Kind kind) const;
    // The successful logins so far on the kind's server (vsftpd's kinds
    // only; -1 for the others).
    int CountLogins(Kind kind) const;
    // The connections the kind's server has accepted so far (nginx's kinds
    // and the TLS 1.3 ProFTPD, whose refused handshakes do not count; -1 for
    // the others).
    int CountConnections(Kind kind) const;
    // Called before the servers start: vsftpd then logs every command and
    // sshd every SFTP request, for the benchmarks that count them.
    void LogProtocol(bool on) { m_logProtocol = on; }
    // The file into which the kind's server logs (vsftpd's kinds and SFTP;
    // empty for the others).
    wxString ServerLog(Kind kind) const;
    // nginx's log of every request ("<connection> <method> <path> <status>"
    // a line; nginx's kinds only, empty for the others). Below "nomove/"
    // nginx refuses MOVE (405).
    wxString AccessLog(Kind kind) const;
    // With LogProtocol: the file into which the SFTP server logs its requests.
    wxString SftpRequestLog() const;
    // Accepts the SFTP server's host key in the trust store in use (its
    // file lies in the settings folder, which fixtures give each test anew),
    // as an owner who answered Yes once. Nothing when SFTP does not run.
    void TrustHostKeys();
    // The SHA-256 fingerprint of the SFTP server's host key, as OpenSSH
    // shows it ("SHA256:...").
    wxString HostKeyFingerprint() const { return m_hostKeyFingerprint; }
    // The public half of the SFTP server's host key (OpenSSH's form).
    wxString HostKeyFile() const { return m_root + wxT("/ssh_host_ed25519_key.pub"); }
    // Stops the SFTP server and starts it again on the same port with a
    // newly made host key; false when it does not come back.
    bool RestartSftpWithNewHostKey();
    // Kills the kind's server with every process it started (its
    // sessions), as when its machine goes down: open connections break off
    // and new ones are refused.
    void Kill(Kind kind);
    // Starts a killed server again on the same ports (the SFTP server with
    // a new host key, which is then trusted); false when it does not come
    // back.
    bool Restart(Kind kind);
    // The certificate the TLS servers present (trusted by the tests).
    wxString CertificateFile() const { return m_cert; }
    const std::string& Password() const { return m_password; }
    const std::string& User() const { return m_user; }

private:
    PeerServers() = default;
    struct Process {
        pid_t pid = -1;
        int port = 0;
        bool tried = false;  // a start was attempted
        wxString failure;
    };
    bool StartProcess(Process& process, const std::vector<std::string>& argv, const wxString& log,
                      const std::string& extraEnv = std::string());
    bool WaitForPort(Process& process, int port, const wxString& what);
    bool PrepareUser();
    bool MakeCertificate();
    void StartVsftpd(Process& process, bool implicitTls, const wxString& home = wxString());
    void StartProftpd(Process& process, bool implicitTls, bool tls13Only = false);
    void StartPureftpd();
    void StartLighttpd();
    void StartApache();
    void StartApacheRelay();
    void StartSshd();
    bool MakeHostKey();
    // Makes a new ed25519 key in the file; its fingerprint, empty on failure.
    wxString MakeKey(const wxString& file);
    wxString SftpSubsystem();
    void StartNginx();
    void StartEcho();
    // mode: empty, "nlst-needs-argument" or "mlsd-only" (ftp_server.py);
    // the login's home is the shared data folder unless home is given.
    void StartPyftpd(Process& process, const std::string& mode, const wxString& home = wxString());
    void StartRcloneWebdav(Process& process, bool https);
    void StartRcloneSftp();
    Process& ProcessOf(Kind kind);
    const Process& ProcessOf(Kind kind) const { return const_cast<PeerServers*>(this)->ProcessOf(kind); }
    wxString LoginLog(Kind kind) const;
    void StartKind(Kind kind);

    bool m_started = false;
    bool m_logProtocol = false;
    wxString m_root;      // everything the servers use lives below it
    wxString m_dataRoot;  // the files the FTP and SFTP servers serve
    wxString m_webRoot;   // the files the web server serves
    wxString m_cert, m_key;
    wxString m_hostKeyFingerprint;
    wxString m_rcloneKeyFingerprint;
    std::string m_user = "vostrelltest";
    std::string m_password;
    wxString m_general;  // why nothing could start
    Process m_ftp, m_ftpsImplicit, m_sshd, m_nginx, m_echo;
    Process m_proftpd, m_proftpdImplicit, m_proftpdTls13, m_pureftpd, m_lighttpd, m_apache, m_pyftpd, m_pyftpdNlst, m_pyftpdMlsd, m_pyftpdOwnHome, m_rcloneWebdav, m_rcloneWebdavHttps,
        m_rcloneSftp, m_vsftpdNoHome, m_apacheRelay;
    int m_httpsPort = 0;
    int m_httpLoginPort = 0;
    int m_lighttpdHttpsPort = 0;
    int m_apacheHttpsPort = 0;
    wxString m_apacheWebRoot;  // Apache writes as www-data: its own folder
};

// Starts the servers before the first test and stops them after the last.
void RegisterPeerEnvironment();

}  // namespace test
}  // namespace vostrell
