#include "PeerServers.h"

#include "support/TestEnv.h"

#include "foundation/Base64.h"
#include "transfer/ServerTrust.h"

#include <gtest/gtest.h>

#include <fstream>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <random>
#include <set>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vostrell {
namespace test {

namespace {

std::string S(const wxString& text) { return std::string(text.utf8_str().data()); }

int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
        socklen_t len = sizeof(addr);
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    close(fd);
    return port;
}

// Passive data ports lie outside the kernel's range of ephemeral ports.
// Every outgoing connection takes a port of that range, and the client,
// which closes a data connection after an upload, keeps it in TIME_WAIT for
// a minute: a publication of a few thousand files holds thousands of them
// (connect() takes the even ports first). A passive range inside it finds a
// third of its ports taken, and vsftpd gives a PASV nine random tries to
// bind before it ends the session with "500 OOPS: vsf_sysutil_bind"; a
// wider range has the same share taken. Outside, only the servers' own
// passive sockets use the ports.
constexpr int kPassivePorts = 31;

int PassivePortBase(int port) {
    int ephemeralLow = 32768;
    int ephemeralHigh = 60999;
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    range >> ephemeralLow >> ephemeralHigh;
    // Below the ephemeral range, keeping clear of the well-known and
    // registered ports that local services tend to listen on.
    const int lowest = 10000;
    if (ephemeralLow - kPassivePorts - lowest >= 1000)
        return lowest + port % (ephemeralLow - kPassivePorts - lowest);
    if (65535 - kPassivePorts - ephemeralHigh >= 1000)
        return ephemeralHigh + 1 + port % (65535 - kPassivePorts - ephemeralHigh);
    return 40000 + port % 20000;  // no room outside it on this machine
}

bool PortOpen(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    close(fd);
    return ok;
}

// Whether a server on the port greets a new connection with a line that
// starts with prefix ("220" of FTP, "SSH-"): an open port alone only says
// that the socket listens, not that the server behind it answers yet.
bool Greets(int port, const char* prefix) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    timeval wait{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    std::string said;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
        char buffer[256];
        while (said.size() < std::strlen(prefix)) {
            const ssize_t got = recv(fd, buffer, sizeof(buffer), 0);
            if (got <= 0) break;
            said.append(buffer, static_cast<size_t>(got));
        }
        if (std::strncmp(prefix, "220", 3) == 0) {
            const char quit[] = "QUIT\r\n";
            (void)!send(fd, quit, sizeof(quit) - 1, MSG_NOSIGNAL);
        }
    }
    close(fd);
    return said.compare(0, std::strlen(prefix), prefix) == 0;
}

// Runs a helper command to its end; true when it exited with 0.
bool RunCommand(const std::vector<std::string>& argv, const std::string& input = std::string()) {
    int pipeFds[2] = {-1, -1};
    if (!input.empty() && pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!input.empty()) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    }
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (!input.empty()) {
        close(pipeFds[0]);
        if (rc == 0) {
            ssize_t unused = write(pipeFds[1], input.data(), input.size());
            (void)unused;
        }
        close(pipeFds[1]);
    }
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Exists(const char* path) { return access(path, X_OK) == 0; }

}  // namespace

PeerServers& PeerServers::Get() {
    static PeerServers servers;
    return servers;
}

bool PeerServers::StartProcess(Process& process, const std::vector<std::string>& argv, const wxString& log,
                               const std::string& extraEnv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string logPath = S(log);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    if (!extraEnv.empty()) env.push_back(const_cast<char*>(extraEnv.c_str()));
    env.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        process.failure = wxString::Format(wxT("%s could not be started"), argv[0]);
        return false;
    }
    process.pid = pid;
    return true;
}

bool PeerServers::WaitForPort(Process& process, int port, const wxString& what) {
    for (int i = 0; i < 100; ++i) {
        if (PortOpen(port)) return true;
        int status = 0;
        if (waitpid(process.pid, &status, WNOHANG) == process.pid) {
            process.pid = -1;
            process.failure = what + wxT(" ended at start (see ") + m_root + wxT(")");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    process.failure = what + wxT(" did not open its port");
    return false;
}

bool PeerServers::PrepareUser() {
    // The user and its random password are made once per machine and kept
    // in a file only root can read, so test runs of several work trees at
    // the same time log in with the same password.
    const char* dir = "/var/lib/vostrell-test-peers";
    mkdir(dir, 0700);
    const std::string passwordFile = std::string(dir) + "/password";
    const std::string lockFile = std::string(dir) + "/lock";
    int lock = open(lockFile.c_str(), O_CREAT | O_RDWR, 0600);
    if (lock < 0) return false;
    flock(lock, LOCK_EX);
    bool ok = true;
    m_password = ReadFile(wxString::FromUTF8(passwordFile.c_str()));
    // FTP servers change to the home folder at login: one that always exists.
    struct passwd* existing = getpwnam(m_user.c_str());
    if (existing && std::string(existing->pw_dir) != "/") RunCommand({"usermod", "-d", "/", m_user});
    if (m_password.empty() || !existing) {
        std::random_device random;
        std::mt19937 gen(random());
        const char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
        m_password = "Vt-";
        for (int i = 0; i < 16; ++i) m_password += alphabet[gen() % (sizeof(alphabet) - 1)];
        if (!getpwnam(m_user.c_str()))
            ok = RunCommand({"useradd", "-M", "-d", "/", "-s", "/bin/sh", m_user});
        // A cheap hash keeps each login (PAM checks it every time) fast.
        if (ok)
            ok = RunCommand({"chpasswd", "-c", "SHA512", "-s", "1000"}, m_user + ":" + m_password + "\n") ||
                 RunCommand({"chpasswd"}, m_user + ":" + m_password + "\n");
        if (ok) {
            int fd = open(passwordFile.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
            ok = fd >= 0 && write(fd, m_password.data(), m_password.size()) == static_cast<ssize_t>(m_password.size());
            if (fd >= 0) close(fd);
        }
    }
    flock(lock, LOCK_UN);
    close(lock);
    struct passwd* pw = ok ? getpwnam(m_user.c_str()) : nullptr;
    if (!pw) return false;
    return chown(S(m_dataRoot).c_str(), pw->pw_uid, pw->pw_gid) == 0;
}

bool PeerServers::MakeCertificate() {
    m_cert = m_root + wxT("/server.crt");
    m_key = m_root + wxT("/server.key");
    return RunCommand({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout",
                       S(m_key), "-out", S(m_cert)});
}

void PeerServers::StartVsftpd(Process& process, bool implicitTls, const wxString& home) {
    if (!Exists("/usr/sbin/vsftpd")) {
        process.failure = wxT("vsftpd is not installed (package vsftpd)");
        return;
    }
    if (process.port == 0) process.port = FreePort();
    const wxString name = implicitTls ? wxT("vsftpd-implicit") : home.empty() ? wxT("vsftpd") : wxT("vsftpd-no-home");
    const int pasv = PassivePortBase(process.port);
    wxString config;
    config << wxT("listen=YES\nlisten_address=127.0.0.1\n")
           << wxString::Format(wxT("listen_port=%d\n"), process.port)
           << wxT("background=NO\nseccomp_sandbox=NO\nanonymous_enable=NO\nlocal_enable=YES\n")
           << wxT("write_enable=YES\nlocal_umask=022\nuse_localtime=NO\nhide_ids=NO\n")
           << wxT("ascii_upload_enable=YES\nascii_download_enable=YES\ndelay_failed_login=0\n")
           << wxT("local_root=") << (home.empty() ? m_dataRoot : home) << wxT("\n")
           << wxT("pasv_enable=YES\npasv_address=127.0.0.1\n")
           << wxString::Format(wxT("pasv_min_port=%d\npasv_max_port=%d\n"), pasv, pasv + kPassivePorts - 1)
           << wxT("secure_chroot_dir=") << m_root << wxT("/empty\n")
           << wxT("pam_service_name=vsftpd\nuserlist_enable=NO\n")
           // The log of logins and transfers lets a test count the logins.
           << wxT("xferlog_enable=YES\nxferlog_std_format=NO\nvsftpd_log_file=") << m_root << wxT("/") << name
           << wxT(".log\n")
           << wxT("ssl_enable=YES\nrsa_cert_file=") << m_cert << wxT("\nrsa_private_key_file=") << m_key
           << wxT("\nallow_anon_ssl=NO\nforce_local_data_ssl=NO\nforce_local_logins_ssl=NO\n")
           << wxT("ssl_tlsv1=YES\nssl_sslv2=NO\nssl_sslv3=NO\nssl_ciphers=HIGH\n");
    if (implicitTls) config << wxT("implicit_ssl=YES\nforce_local_data_ssl=YES\nforce_local_logins_ssl=YES\n");
    // vsftpd changes into a missing local_root only where it shuts the
    // login in there; it then ends the login with its "500 OOPS".
    if (!home.empty()) config << wxT("chroot_local_user=YES\nallow_writeable_chroot=YES\n");
    if (m_logProtocol) config << wxT("log_ftp_protocol=YES\n");
    const wxString file = m_root + wxT("/") + name + wxT(".conf");
    WriteFile(file, S(config));
    if (StartProcess(process, {"/usr/sbin/vsftpd", S(file)}, m_root + wxT("/") + name + wxT(".out")))
        WaitForPort(process, process.port, name);
}

namespace {
// Where scripts/test-peers.sh unpacks the servers that cannot be installed.
wxString UnpackedPeers() {
    const char* base = getenv("VOSTRELL_TEST_PEERS");
    return wxString::FromUTF8(base && *base ? base : "/var/lib/vostrell-test-peers") + wxT("/root");
}
}  // namespace

void PeerServers::StartProftpd(Process& process, bool implicitTls, bool tls13Only) {
    const wxString unpacked = UnpackedPeers();
    const wxString binary = unpacked + wxT("/usr/sbin/proftpd");
    if (!Exists(S(binary).c_str()) || !wxFileExists(unpacked + wxT("/usr/lib/proftpd/mod_tls.so"))) {
        process.failure = wxT("ProFTPD is not unpacked (run scripts/test-peers.sh as root)");
        return;
    }
    process.port = FreePort();
    const wxString name = implicitTls ? wxT("proftpd-implicit") : tls13Only ? wxT("proftpd-tls13") : wxT("proftpd");
    const wxString base = m_root + wxT("/") + name;
    const int pasv = PassivePortBase(process.port);
    // Debian's defaults apart from the addresses, the files and the login:
    // TLS as mod_tls offers it (TLS 1.2 and 1.3, the data connection must
    // resume the control connection's session).
    wxString config;
    config << wxT("ServerType standalone\nServerName \"Vostrell test\"\nDefaultAddress 127.0.0.1\n")
           << wxT("SocketBindTight on\nUseIPv6 off\n") << wxString::Format(wxT("Port %d\n"), process.port)
           << wxT("User nobody\nGroup nogroup\nUmask 022\nAllowOverwrite on\n")
           << wxT("DefaultRoot ") << m_dataRoot << wxT("\n")
           << wxString::Format(wxT("PassivePorts %d %d\n"), pasv, pasv + kPassivePorts - 1)
           << wxT("PidFile ") << base << wxT(".pid\nScoreboardFile ") << base << wxT(".scoreboard\n")
           << wxT("DelayTable none\nWtmpLog off\nUseReverseDNS off\nAuthPAM off\n")
           << wxT("AuthOrder mod_auth_unix.c\nSystemLog ") << base << wxT(".log\n")
           << wxT("ModulePath ") << unpacked << wxT("/usr/lib/proftpd\n")
           << wxT("ModuleControlsACLs insmod,rmmod allow user root\nLoadModule mod_tls.c\n")
           << wxT("TLSEngine on\nTLSLog ") << base << wxT("-tls.log\n")
           << wxT("TLSRSACertificateFile ") << m_cert << wxT("\nTLSRSACertificateKeyFile ") << m_key << wxT("\n");
    if (implicitTls)
        config << wxT("TLSRequired on\nTLSOptions UseImplicitSSL\n");
    else if (tls13Only)
        // As hosts that require TLS 1.3 keep it: libcurl resumes a TLS 1.3
        // session on a data connection only now and then (see the README).
        config << wxT("TLSRequired on\nTLSProtocol TLSv1.3\nTLSOptions NoSessionReuseRequired\n");
    else
        config << wxT("TLSRequired off\n");
    WriteFile(base + wxT(".conf"), S(config));
    if (StartProcess(process, {S(binary), "-n", "-q", "-c", S(base + wxT(".conf"))}, base + wxT(".out")))
        WaitForPort(process, process.port, name);
}

void PeerServers::StartPureftpd() {
    Process& process = m_pureftpd;
    const wxString binary = UnpackedPeers() + wxT("/usr/sbin/pure-ftpd");
    if (!Exists(S(binary).c_str())) {
        process.failure = wxT("Pure-FTPd is not unpacked (run scripts/test-peers.sh as root)");
        return;
    }
    process.port = FreePort();
    const int pasv = PassivePortBase(process.port);
    // Logins land in the user's home folder ("/"); explicit TLS is offered,
    // not required.
    if (StartProcess(process,
                     {S(binary), "-S", "127.0.0.1," + std::to_string(process.port), "-p",
                      std::to_string(pasv) + ":" + std::to_string(pasv + kPassivePorts - 1), "-P", "127.0.0.1", "-l", "unix",
                      "-E", "-Y", "1", "-2", S(m_cert) + "," + S(m_key)},
                     m_root + wxT("/pure-ftpd.out")))
        WaitForPort(process, process.port, wxT("Pure-FTPd"));
}

wxString PeerServers::SftpSubsystem() {
    if (!m_logProtocol) {
        // OpenSSH's SFTP server behind the relay that makes a marked folder
        // misbehave (sftp_server.py), copied where the test user may run it.
        const wxString relay = m_root + wxT("/sftp_server.py");
        WriteFile(relay, ReadFile(SourceDir() + wxT("/tests/transfer/peers/sftp_server.py")));
        chmod(S(relay).c_str(), 0755);
        // "exec": the relay's parent is the session's sshd, which it ends
        // to break the connection off.
        return wxT("exec /usr/bin/python3 ") + relay;
    }
    // The SFTP server of the session logs every request to its standard
    // error, which a wrapper sends into a file of its own (the session's
    // own log would go to the system log).
    const wxString log = m_root + wxT("/sftp-requests.log");
    const wxString wrapper = m_root + wxT("/sftp-server.sh");
    WriteFile(log, "");
    chmod(S(log).c_str(), 0666);
    WriteFile(wrapper, "#!/bin/sh\nexec /usr/lib/openssh/sftp-server -e -l VERBOSE 2>>" + S(log) + "\n");
    chmod(S(wrapper).c_str(), 0755);
    return wrapper;
}

void PeerServers::StartSshd() {
    Process& process = m_sshd;
    if (!Exists("/usr/sbin/sshd")) {
        process.failure = wxT("sshd is not installed (package openssh-server)");
        return;
    }
    mkdir("/run/sshd", 0755);
    const wxString key = m_root + wxT("/ssh_host_ed25519_key");
    if (!MakeHostKey()) {
        process.failure = wxT("ssh-keygen failed");
        return;
    }
    if (process.port == 0) process.port = FreePort();
    wxString config;
    config << wxString::Format(wxT("Port %d\n"), process.port) << wxT("ListenAddress 127.0.0.1\n")
           << wxT("HostKey ") << key << wxT("\nPidFile ") << m_root << wxT("/sshd.pid\n")
           << wxT("PasswordAuthentication yes\nKbdInteractiveAuthentication no\nUsePAM no\n")
           << wxT("PermitRootLogin no\nStrictModes no\n")
           << wxT("Subsystem sftp ") << SftpSubsystem() << wxT("\n")
           << wxT("AllowUsers ") << wxString(m_user) << wxT("\n");
    const wxString file = m_root + wxT("/sshd_config");
    WriteFile(file, S(config));
    if (StartProcess(process, {"/usr/sbin/sshd", "-D", "-e", "-f", S(file)}, m_root + wxT("/sshd.out")))
        WaitForPort(process, process.port, wxT("sshd"));
}

wxString PeerServers::MakeKey(const wxString& key) {
    for (const wxString& file : {key, key + wxT(".pub")})
        if (wxFileExists(file)) wxRemoveFile(file);
    if (!RunCommand({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", S(key)})) return wxString();
    // "ssh-ed25519 <base64 of the key> comment": the digest of the key's
    // bytes is the fingerprint.
    const std::string line = ReadFile(key + wxT(".pub"));
    const size_t from = line.find(' ');
    const size_t to = from == std::string::npos ? from : line.find(' ', from + 1);
    if (from == std::string::npos) return wxString();
    const std::string blob = Base64Decode(line.substr(from + 1, to == std::string::npos ? to : to - from - 1));
    return ServerTrust::HostKeyFingerprint(reinterpret_cast<const unsigned char*>(blob.data()), blob.size());
}

bool PeerServers::MakeHostKey() {
    m_hostKeyFingerprint = MakeKey(m_root + wxT("/ssh_host_ed25519_key"));
    return !m_hostKeyFingerprint.empty();
}

void PeerServers::TrustHostKeys() {
    for (const auto& server : {std::make_pair(&m_sshd, m_hostKeyFingerprint),
                               std::make_pair(&m_rcloneSftp, m_rcloneKeyFingerprint)}) {
        if (server.first->pid <= 0 || server.second.empty()) continue;
        PeerIdentity identity;
        identity.service = wxT("sftp");
        identity.host = wxT("127.0.0.1");
        identity.port = server.first->port;
        identity.hostKey = true;
        identity.fingerprint = server.second;
        ServerTrust::Get().Accept(identity);
    }
}

bool PeerServers::RestartSftpWithNewHostKey() {
    Process& process = m_sshd;
    if (process.pid <= 0) return false;
    kill(process.pid, SIGTERM);
    waitpid(process.pid, nullptr, 0);
    process.pid = -1;
    for (int i = 0; i < 100 && PortOpen(process.port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    StartSshd();
    return process.pid > 0;
}

void PeerServers::Kill(Kind kind) {
    Process& process = ProcessOf(kind);
    if (process.pid <= 0) return;
    // The whole tree is stopped before any of it dies: a server that sees
    // a worker die starts another (nginx's master does, in the moment
    // between the two kills on a busy machine), and that one, orphaned,
    // would keep the ports and answer for a server the test believes down.
    // The server first, so that it makes no more; then its descendants,
    // found by their parents in /proc while those are still theirs.
    std::vector<pid_t> doomed = {process.pid};
    kill(process.pid, SIGSTOP);
    for (size_t next = 0; next < doomed.size(); ++next) {
        DIR* proc = opendir("/proc");
        if (!proc) break;
        while (dirent* entry = readdir(proc)) {
            const pid_t pid = static_cast<pid_t>(atoi(entry->d_name));
            if (pid <= 0) continue;
            std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
            std::string line;
            std::getline(stat, line);
            // "pid (name) state ppid ...": the name may hold blanks.
            const size_t close = line.rfind(')');
            if (close == std::string::npos) continue;
            char state = 0;
            int parent = 0;
            if (sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == doomed[next] &&
                std::find(doomed.begin(), doomed.end(), pid) == doomed.end()) {
                kill(pid, SIGSTOP);
                doomed.push_back(pid);
            }
        }
        closedir(proc);
    }
    for (auto pid = doomed.rbegin(); pid != doomed.rend(); ++pid) kill(*pid, SIGKILL);
    waitpid(process.pid, nullptr, 0);
    process.pid = -1;
}

bool PeerServers::Restart(Kind kind) {
    Process& process = ProcessOf(kind);
    if (process.pid > 0 || process.port == 0) return false;
    // A port still open belongs to something of the killed server that
    // lives on: a server started now could not listen there, and whatever
    // answered would not be it.
    const auto closing = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (PortOpen(process.port)) {
        if (std::chrono::steady_clock::now() > closing) {
            process.failure = wxT("the killed server's port is still open");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    process.tried = false;
    process.failure.clear();
    StartKind(kind);
    if (process.pid <= 0) return false;
    // The server answers before the test goes on: a busy machine (or one
    // running the tests under a sanitizer) may take seconds between the
    // open port and the first greeting, and a publication started meanwhile
    // met a connection that broke off ("Send failure: Broken pipe").
    const char* greeting = nullptr;
    if (kind == SFTP || kind == RCLONE_SFTP)
        greeting = "SSH-";
    else if (!IsWeb(kind) && kind != ECHO && kind != FTPS_IMPLICIT && kind != PROFTPD_FTPS_IMPLICIT)
        greeting = "220";
    if (greeting) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!Greets(process.port, greeting)) {
            if (std::chrono::steady_clock::now() > deadline) {
                process.failure = wxT("the restarted server did not greet");
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    TrustHostKeys();
    return true;
}

void PeerServers::StartNginx() {
    Process& process = m_nginx;
    if (!Exists("/usr/sbin/nginx")) {
        process.failure = wxT("nginx is not installed (package nginx)");
        return;
    }
    // A restarted server keeps its ports.
    if (process.port == 0) {
        process.port = FreePort();
        m_httpsPort = FreePort();
        m_httpLoginPort = FreePort();
    }
    const wxString n = m_root + wxT("/nginx");
    wxFileName::Mkdir(n + wxT("/tmp"), 0755, wxPATH_MKDIR_FULL);
    wxString server;
    server << wxT("    root ") << m_webRoot << wxT(";\n")
           << wxT("    client_body_temp_path ") << n << wxT("/tmp/body;\n")
           << wxT("    client_max_body_size 0;\n")
           << wxT("    dav_methods PUT DELETE MKCOL COPY MOVE;\n    create_full_put_path on;\n")
           << wxT("    dav_access user:rw group:r all:r;\n    autoindex on;\n")
           << wxT("    location /refused/ { limit_except GET { deny all; } }\n")
           // As a shop's site may: what is not there is answered with a
           // page of the site (200), and a PUT makes no missing folder.
           << wxT("    location /soft404/ { create_full_put_path off; error_page 404 =200 /soft404/index.html; }\n")
           // As WebDAV servers that offer no MOVE: it is answered with 405.
           << wxT("    location /nomove/ { dav_methods PUT DELETE MKCOL COPY; }\n");
    wxString config;
    config << wxT("daemon off;\nuser root;\nworker_processes 1;\npid ") << n << wxT("/nginx.pid;\n")
           << wxT("error_log ") << n << wxT("/error.log;\n")
           << wxT("events { worker_connections 64; }\nhttp {\n")
           // The connection's serial number first: how many connections a
           // client opened.
           << wxT("  log_format connections '$connection $request_method $uri $status';\n")
           << wxT("  access_log ") << n << wxT("/access.log connections;\n")
           << wxT("  proxy_temp_path ") << n << wxT("/tmp/proxy;\n")
           << wxT("  fastcgi_temp_path ") << n << wxT("/tmp/fastcgi;\n")
           << wxT("  uwsgi_temp_path ") << n << wxT("/tmp/uwsgi;\n")
           << wxT("  scgi_temp_path ") << n << wxT("/tmp/scgi;\n")
           << wxString::Format(wxT("  server {\n    listen 127.0.0.1:%d;\n"), process.port) << server
           << wxT("  }\n")
           << wxString::Format(wxT("  server {\n    listen 127.0.0.1:%d ssl;\n"), m_httpsPort)
           << wxT("    ssl_certificate ") << m_cert << wxT(";\n    ssl_certificate_key ") << m_key << wxT(";\n")
           << server << wxT("  }\n")
           // The whole site behind the test user's login, as hosting
           // providers keep their WebDAV.
           << wxString::Format(wxT("  server {\n    listen 127.0.0.1:%d;\n"), m_httpLoginPort)
           << wxT("    auth_basic \"Vostrell test\";\n    auth_basic_user_file ") << n << wxT("/htpasswd;\n")
           << server.Mid(server.find(wxT(";\n")) + 2) << wxT("    root ") << m_webRoot << wxT("/private;\n")
           << wxT("    location /forbidden/ { deny all; }\n")
           << wxT("  }\n}\n");
    const wxString file = n + wxT("/nginx.conf");
    WriteFile(file, S(config));
    // Its connections are numbered from 1 at each start: a restarted server
    // begins a new log.
    WriteFile(n + wxT("/access.log"), "");
    WriteFile(n + wxT("/htpasswd"), m_user + ":{PLAIN}" + m_password + "\n");
    if (StartProcess(process, {"/usr/sbin/nginx", "-c", S(file), "-p", S(n)}, n + wxT("/nginx.out")) &&
        WaitForPort(process, process.port, wxT("nginx")) && WaitForPort(process, m_httpsPort, wxT("nginx (TLS)")))
        WaitForPort(process, m_httpLoginPort, wxT("nginx (login)"));
}

void PeerServers::StartLighttpd() {
    Process& process = m_lighttpd;
    if (!Exists("/usr/sbin/lighttpd") || !wxFileExists(wxT("/usr/lib/lighttpd/mod_webdav.so"))) {
        process.failure = wxT("lighttpd is not installed (packages lighttpd, lighttpd-mod-webdav, lighttpd-mod-openssl)");
        return;
    }
    process.port = FreePort();
    m_lighttpdHttpsPort = FreePort();
    const wxString l = m_root + wxT("/lighttpd");
    wxFileName::Mkdir(l + wxT("/upload"), 0755, wxPATH_MKDIR_FULL);
    const wxString pem = l + wxT("/server.pem");
    WriteFile(pem, ReadFile(m_cert) + ReadFile(m_key));
    wxString config;
    config << wxT("server.modules = (\"mod_webdav\", \"mod_dirlisting\", \"mod_openssl\")\n")
           << wxT("server.document-root = \"") << m_webRoot << wxT("\"\n")
           << wxT("server.bind = \"127.0.0.1\"\n") << wxString::Format(wxT("server.port = %d\n"), process.port)
           << wxT("server.pid-file = \"") << l << wxT("/lighttpd.pid\"\n")
           << wxT("server.errorlog = \"") << l << wxT("/error.log\"\n")
           << wxT("server.upload-dirs = (\"") << l << wxT("/upload\")\n")
           << wxT("dir-listing.activate = \"enable\"\ndir-listing.encoding = \"utf-8\"\n")
           << wxT("webdav.activate = \"enable\"\nwebdav.is-readonly = \"disable\"\n")
           << wxString::Format(wxT("$SERVER[\"socket\"] == \"127.0.0.1:%d\" {\n"), m_lighttpdHttpsPort)
           << wxT("  ssl.engine = \"enable\"\n  ssl.pemfile = \"") << pem << wxT("\"\n}\n");
    const wxString file = l + wxT("/lighttpd.conf");
    WriteFile(file, S(config));
    if (StartProcess(process, {"/usr/sbin/lighttpd", "-D", "-f", S(file)}, l + wxT("/lighttpd.out")) &&
        WaitForPort(process, process.port, wxT("lighttpd")))
        WaitForPort(process, m_lighttpdHttpsPort, wxT("lighttpd (TLS)"));
}

void PeerServers::StartApache() {
    Process& process = m_apache;
    const wxString modules = wxT("/usr/lib/apache2/modules");
    if (!Exists("/usr/sbin/apache2") || !wxFileExists(modules + wxT("/mod_dav_fs.so"))) {
        process.failure = wxT("Apache is not installed (package apache2-bin)");
        return;
    }
    struct passwd* web = getpwnam("www-data");
    if (!web) {
        process.failure = wxT("the user www-data is missing");
        return;
    }
    // A restarted server keeps its ports.
    if (process.port == 0) {
        process.port = FreePort();
        m_apacheHttpsPort = FreePort();
    }
    const wxString a = m_root + wxT("/apache");
    m_apacheWebRoot = m_root + wxT("/apache-web");
    wxFileName::Mkdir(a + wxT("/dav"), 0755, wxPATH_MKDIR_FULL);
    bool given = true;
    for (const wxChar* folder : {wxT("/plain"), wxT("/nomove"), wxT("/nomove403")}) {
        wxFileName::Mkdir(m_apacheWebRoot + folder, 0755, wxPATH_MKDIR_FULL);
        given = given && chown(S(m_apacheWebRoot + folder).c_str(), web->pw_uid, web->pw_gid) == 0;
    }
    given = given && chown(S(m_apacheWebRoot).c_str(), web->pw_uid, web->pw_gid) == 0 &&
            chown(S(a + wxT("/dav")).c_str(), web->pw_uid, web->pw_gid) == 0;
    if (!given) {
        process.failure = wxT("the Apache folders could not be given to www-data");
        return;
    }
    // Debian's defaults for WebDAV and the index pages (mod_autoindex's
    // table form with icons, UTF-8).
    wxString config;
    config << wxT("ServerRoot ") << a << wxT("\nServerName 127.0.0.1\n")
           << wxString::Format(wxT("Listen 127.0.0.1:%d\nListen 127.0.0.1:%d\n"), process.port, m_apacheHttpsPort);
    for (const char* module : {"mpm_event", "authz_core", "allowmethods", "dir", "autoindex", "dav", "dav_fs", "ssl",
                               "socache_shmcb"})
        config << wxT("LoadModule ") << module << wxT("_module ") << modules << wxT("/mod_") << module << wxT(".so\n");
    config << wxT("User www-data\nGroup www-data\nPidFile ") << a << wxT("/httpd.pid\nErrorLog ") << a
           << wxT("/error.log\nDefaultRuntimeDir ") << a << wxT("\nDavLockDB ") << a << wxT("/dav/lock\n")
           << wxT("DocumentRoot ") << m_apacheWebRoot << wxT("\n")
           << wxT("IndexOptions FancyIndexing VersionSort HTMLTable NameWidth=* DescriptionWidth=* Charset=UTF-8\n")
           << wxT("AddIcon /icons/folder.gif ^^DIRECTORY^^\nDefaultIcon /icons/unknown.gif\n")
           << wxT("<Directory ") << m_apacheWebRoot << wxT(">\n  Options Indexes\n  Dav On\n  Require all granted\n</Directory>\n")
           // As many hosts keep it: no index pages, so that a folder without
           // an index file answers HEAD and GET with 403.
           << wxT("<Directory ") << m_apacheWebRoot << wxT("/plain>\n  Options None\n</Directory>\n")
           // As hosts that offer WebDAV without MOVE: below "nomove/" the
           // method is not allowed (405), below "nomove403/" it is forbidden
           // (403) while PUT and DELETE are not.
           << wxT("<Directory ") << m_apacheWebRoot
           << wxT("/nomove>\n  AllowMethods GET HEAD POST OPTIONS PUT DELETE PROPFIND MKCOL COPY\n</Directory>\n")
           << wxT("<Directory ") << m_apacheWebRoot
           << wxT("/nomove403>\n  <RequireAll>\n    Require all granted\n    Require not method MOVE\n")
           << wxT("  </RequireAll>\n</Directory>\n")
           << wxString::Format(wxT("<VirtualHost 127.0.0.1:%d>\n"), m_apacheHttpsPort)
           << wxT("  SSLEngine on\n  SSLCertificateFile ") << m_cert << wxT("\n  SSLCertificateKeyFile ") << m_key
           << wxT("\n</VirtualHost>\n");
    const wxString file = a + wxT("/httpd.conf");
    WriteFile(file, S(config));
    if (StartProcess(process, {"/usr/sbin/apache2", "-f", S(file), "-DFOREGROUND"}, a + wxT("/apache.out")) &&
        WaitForPort(process, process.port, wxT("Apache")))
        WaitForPort(process, m_apacheHttpsPort, wxT("Apache (TLS)"));
}

void PeerServers::StartApacheRelay() {
    Process& process = m_apacheRelay;
    const wxString script = SourceDir() + wxT("/tests/transfer/peers/http_relay.py");
    if (!wxFileExists(script) || !Exists("/usr/bin/python3")) {
        process.failure = wxT("python3 or the relay script is missing");
        return;
    }
    process.port = FreePort();
    if (StartProcess(process,
                     {"/usr/bin/python3", S(script), std::to_string(process.port), std::to_string(m_apache.port),
                      S(m_apacheWebRoot)},
                     m_root + wxT("/apache-relay.out")))
        WaitForPort(process, process.port, wxT("the relay in front of Apache"));
}

void PeerServers::StartEcho() {
    Process& process = m_echo;
    const wxString script = SourceDir() + wxT("/tests/transfer/peers/http_echo.py");
    if (!wxFileExists(script) || !Exists("/usr/bin/python3")) {
        process.failure = wxT("python3 or the echo script is missing");
        return;
    }
    process.port = FreePort();
    if (StartProcess(process, {"/usr/bin/python3", S(script), std::to_string(process.port)},
                     m_root + wxT("/echo.out")))
        WaitForPort(process, process.port, wxT("the echo endpoint"));
}

void PeerServers::StartPyftpd(Process& process, const std::string& mode, const wxString& home) {
    const wxString script = SourceDir() + wxT("/tests/transfer/peers/ftp_server.py");
    if (!Exists("/usr/bin/python3") ||
        system("/usr/bin/python3 -c 'import pyftpdlib' >/dev/null 2>&1") != 0) {
        process.failure = wxT("python3-pyftpdlib is not installed");
        return;
    }
    // A restarted server keeps its port.
    if (process.port == 0) process.port = FreePort();
    std::vector<std::string> argv = {"/usr/bin/python3", S(script), std::to_string(process.port),
                                     S(home.empty() ? m_dataRoot : home), m_user, m_password};
    if (!mode.empty()) argv.push_back(mode);
    const wxString log = m_root + wxT("/pyftpd") + (mode.empty() ? wxString() : wxT("-") + wxString(mode)) +
                         (home.empty() ? wxString() : wxT("-own-home")) + wxT(".out");
    if (StartProcess(process, argv, log))
        WaitForPort(process, process.port, wxT("pyftpdlib"));
}

void PeerServers::StartRcloneWebdav(Process& process, bool https) {
    if (!Exists("/usr/bin/rclone")) {
        process.failure = wxT("rclone is not installed (package rclone)");
        return;
    }
    // A restarted server keeps its port.
    if (process.port == 0) process.port = FreePort();
    // The shared web root, over a local "remote" without a configuration
    // file of its own; files that other programs write there (the tests)
    // are listed at once.
    std::vector<std::string> argv = {"/usr/bin/rclone", "serve", "webdav", S(m_webRoot), "--addr",
                                     "127.0.0.1:" + std::to_string(process.port), "--config", "/dev/null",
                                     "--cache-dir", S(m_root) + (https ? "/rclone-cache-https" : "/rclone-cache"),
                                     "--dir-cache-time", "0s"};
    if (https) {
        argv.insert(argv.end(), {"--cert", S(m_cert), "--key", S(m_key)});
    }
    if (StartProcess(process, argv, m_root + (https ? wxT("/rclone-webdav-https.out") : wxT("/rclone-webdav.out"))))
        WaitForPort(process, process.port, wxT("rclone (WebDAV)"));
}

void PeerServers::StartRcloneSftp() {
    Process& process = m_rcloneSftp;
    if (!Exists("/usr/bin/rclone")) {
        process.failure = wxT("rclone is not installed (package rclone)");
        return;
    }
    const wxString key = m_root + wxT("/rclone_sftp_key");
    // A restarted server keeps its key and its port.
    if (m_rcloneKeyFingerprint.empty()) m_rcloneKeyFingerprint = MakeKey(key);
    if (m_rcloneKeyFingerprint.empty()) {
        process.failure = wxT("ssh-keygen failed");
        return;
    }
    wxFileName::Mkdir(m_root + wxT("/rclone-sftp"), 0755, wxPATH_MKDIR_FULL);
    if (process.port == 0) process.port = FreePort();
    if (StartProcess(process,
                     {"/usr/bin/rclone", "serve", "sftp", S(m_root) + "/rclone-sftp", "--addr",
                      "127.0.0.1:" + std::to_string(process.port), "--user", m_user, "--pass", m_password, "--key",
                      S(key), "--config", "/dev/null", "--cache-dir", S(m_root) + "/rclone-cache",
                      "--dir-cache-time", "0s"},
                     m_root + wxT("/rclone-sftp.out")))
        WaitForPort(process, process.port, wxT("rclone (SFTP)"));
}

void PeerServers::Start() {
    if (m_started) return;
    m_started = true;
    if (geteuid() != 0) {
        m_general = wxT("the peer servers need root (they log in a local test user); skipped");
        return;
    }
    char templ[] = "/tmp/vostrell-peers-XXXXXX";
    if (!mkdtemp(templ)) {
        m_general = wxT("no temporary folder for the peer servers");
        return;
    }
    m_root = wxString::FromUTF8(templ);
    chmod(templ, 0755);
    m_dataRoot = m_root + wxT("/data");
    m_webRoot = m_root + wxT("/web");
    wxFileName::Mkdir(m_dataRoot, 0755, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(m_webRoot + wxT("/refused"), 0755, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(m_webRoot + wxT("/private"), 0755, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(m_root + wxT("/empty"), 0755, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(m_root + wxT("/pyftpd-home"), 0755, wxPATH_MKDIR_FULL);
    if (!MakeCertificate()) {
        m_general = wxT("openssl could not make the test certificate");
        return;
    }
    if (!PrepareUser()) {
        m_general = wxT("the local test user could not be prepared");
        return;
    }
    // Each server starts when a test first asks for it, so a test process
    // that runs some of the tests starts only the servers they need.
}

void PeerServers::StartKind(Kind kind) {
    if (kind == APACHE_RELAYED) {
        // Apache (again, after a kill); the relay in front of it once, for
        // the rest of the run.
        StartKind(APACHE);
        if (m_apache.pid > 0 && !m_apacheRelay.tried) {
            m_apacheRelay.tried = true;
            StartApacheRelay();
        }
        return;
    }
    Process& process = ProcessOf(kind);
    if (process.tried) return;
    process.tried = true;
    if (&process == &m_ftp)
        StartVsftpd(m_ftp, false);
    else if (&process == &m_ftpsImplicit)
        StartVsftpd(m_ftpsImplicit, true);
    else if (&process == &m_proftpd)
        StartProftpd(m_proftpd, false);
    else if (&process == &m_proftpdImplicit)
        StartProftpd(m_proftpdImplicit, true);
    else if (&process == &m_proftpdTls13)
        StartProftpd(m_proftpdTls13, false, true);
    else if (&process == &m_pureftpd)
        StartPureftpd();
    else if (&process == &m_sshd)
        StartSshd();
    else if (&process == &m_nginx)
        StartNginx();
    else if (&process == &m_lighttpd)
        StartLighttpd();
    else if (&process == &m_apache)
        StartApache();
    else if (&process == &m_pyftpd)
        StartPyftpd(m_pyftpd, std::string());
    else if (&process == &m_pyftpdNlst)
        StartPyftpd(m_pyftpdNlst, "nlst-needs-argument");
    else if (&process == &m_pyftpdMlsd)
        StartPyftpd(m_pyftpdMlsd, "mlsd-only");
    else if (&process == &m_pyftpdOwnHome)
        StartPyftpd(m_pyftpdOwnHome, std::string(), LocalFolder(PYFTPD_OWN_HOME));
    else if (&process == &m_rcloneWebdav)
        StartRcloneWebdav(m_rcloneWebdav, false);
    else if (&process == &m_rcloneWebdavHttps)
        StartRcloneWebdav(m_rcloneWebdavHttps, true);
    else if (&process == &m_rcloneSftp)
        StartRcloneSftp();
    else if (&process == &m_vsftpdNoHome)
        StartVsftpd(m_vsftpdNoHome, false, m_root + wxT("/no-such-home"));
    else
        StartEcho();
}

void PeerServers::Stop() {
    for (Process* process : {&m_ftp, &m_ftpsImplicit, &m_proftpd, &m_proftpdImplicit, &m_proftpdTls13, &m_pureftpd, &m_sshd,
                             &m_nginx, &m_lighttpd, &m_apache, &m_pyftpd, &m_pyftpdNlst, &m_pyftpdMlsd, &m_pyftpdOwnHome, &m_rcloneWebdav, &m_rcloneWebdavHttps, &m_rcloneSftp, &m_vsftpdNoHome, &m_apacheRelay, &m_echo}) {
        if (process->pid > 0) {
            kill(process->pid, SIGTERM);
            for (int i = 0; i < 100; ++i) {
                if (waitpid(process->pid, nullptr, WNOHANG) == process->pid) {
                    process->pid = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (process->pid > 0) {
                kill(process->pid, SIGKILL);
                waitpid(process->pid, nullptr, 0);
                process->pid = -1;
            }
        }
    }
    if (!m_root.empty() && !getenv("VOSTRELL_KEEP_TEMP")) wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
}

PeerServers::Process& PeerServers::ProcessOf(Kind kind) {
    switch (kind) {
        case FTP:
        case FTPS_EXPLICIT:
            return m_ftp;
        case FTPS_IMPLICIT:
            return m_ftpsImplicit;
        case SFTP:
            return m_sshd;
        case HTTP:
        case HTTPS:
        case HTTP_LOGIN:
            return m_nginx;
        case PROFTPD:
        case PROFTPD_FTPS_EXPLICIT:
            return m_proftpd;
        case PROFTPD_FTPS_IMPLICIT:
            return m_proftpdImplicit;
        case PROFTPD_TLS13:
            return m_proftpdTls13;
        case PUREFTPD:
        case PUREFTPD_FTPS_EXPLICIT:
            return m_pureftpd;
        case LIGHTTPD:
        case LIGHTTPD_HTTPS:
            return m_lighttpd;
        case APACHE:
        case APACHE_HTTPS:
        // The server behind the relay is what Kill and Restart are about.
        case APACHE_RELAYED:
            return m_apache;
        case PYFTPD:
            return m_pyftpd;
        case PYFTPD_NLST_ARGUMENT:
            return m_pyftpdNlst;
        case PYFTPD_MLSD_ONLY:
            return m_pyftpdMlsd;
        case PYFTPD_OWN_HOME:
            return m_pyftpdOwnHome;
        case RCLONE_WEBDAV:
            return m_rcloneWebdav;
        case RCLONE_WEBDAV_HTTPS:
            return m_rcloneWebdavHttps;
        case RCLONE_SFTP:
            return m_rcloneSftp;
        case VSFTPD_NO_HOME:
            return m_vsftpdNoHome;
        default:
            return m_echo;
    }
}

wxString PeerServers::Unavailable(Kind kind) {
    if (!m_general.empty()) return m_general;
    StartKind(kind);
    const Process& process = ProcessOf(kind);
    if (process.pid > 0 && kind == APACHE_RELAYED && m_apacheRelay.pid <= 0)
        return m_apacheRelay.failure.empty() ? wxString(wxT("the relay in front of Apache did not start"))
                                             : m_apacheRelay.failure;
    if (process.pid > 0) return wxString();
    return process.failure.empty() ? wxString(wxT("server not started")) : process.failure;
}

wxString PeerServers::FolderUrl(Kind kind) const {
    const wxString login = wxString::FromUTF8(m_user.c_str()) + wxT(":") + wxString::FromUTF8(m_password.c_str()) + wxT("@");
    switch (kind) {
        case FTP:
        case FTPS_EXPLICIT:
            return wxString::Format(wxT("ftp://%s127.0.0.1:%d/"), login, m_ftp.port);
        case FTPS_IMPLICIT:
            return wxString::Format(wxT("ftps://%s127.0.0.1:%d/"), login, m_ftpsImplicit.port);
        case SFTP:
            return wxString::Format(wxT("sftp://%s127.0.0.1:%d%s/"), login, m_sshd.port, m_dataRoot);
        case HTTP:
            return wxString::Format(wxT("http://127.0.0.1:%d/"), m_nginx.port);
        case HTTPS:
            return wxString::Format(wxT("https://127.0.0.1:%d/"), m_httpsPort);
        case HTTP_LOGIN:
            return wxString::Format(wxT("http://%s127.0.0.1:%d/"), login, m_httpLoginPort);
        case PROFTPD:
        case PROFTPD_FTPS_EXPLICIT:
            return wxString::Format(wxT("ftp://%s127.0.0.1:%d/"), login, m_proftpd.port);
        case PROFTPD_FTPS_IMPLICIT:
            return wxString::Format(wxT("ftps://%s127.0.0.1:%d/"), login, m_proftpdImplicit.port);
        case PROFTPD_TLS13:
            return wxString::Format(wxT("ftp://%s127.0.0.1:%d/"), login, m_proftpdTls13.port);
        case PUREFTPD:
        case PUREFTPD_FTPS_EXPLICIT:
            // Logged in at "/", the path is the data folder's own.
            return wxString::Format(wxT("ftp://%s127.0.0.1:%d%s/"), login, m_pureftpd.port, m_dataRoot);
        case LIGHTTPD:
            return wxString::Format(wxT("http://127.0.0.1:%d/"), m_lighttpd.port);
        case LIGHTTPD_HTTPS:
            return wxString::Format(wxT("https://127.0.0.1:%d/"), m_lighttpdHttpsPort);
        case APACHE:
            return wxString::Format(wxT("http://127.0.0.1:%d/"), m_apache.port);
        case APACHE_HTTPS:
            return wxString::Format(wxT("https://127.0.0.1:%d/"), m_apacheHttpsPort);
        case APACHE_RELAYED:
            return wxString::Format(wxT("http://127.0.0.1:%d/"), m_apacheRelay.port);
        case PYFTPD:
            return wxString::Format(wxT("ftp://%s127.0.0.1:%d/"), login, m_pyftpd.port);
        case PYFTPD_NLST_ARGUMENT:
            return wxString::Format(wxT("ftp://%s127.0.0.1:%d/"), login, m_pyftpdNlst.port);
        case PYFTPD_MLSD_ONLY:
            return wxString::Format(wxT("ftp://%s127.0.0.1:%d/"), login, m_pyftpdMlsd.port);
        case PYFTPD_OWN_HOME:
            return wxString::Format(wxT("ftp://%s127.0.0.1:%d/"), login, m_pyftpdOwnHome.port);
        case RCLONE_WEBDAV:
            return wxString::Format(wxT("http://127.0.0.1:%d/"), m_rcloneWebdav.port);
        case RCLONE_WEBDAV_HTTPS:
            return wxString::Format(wxT("https://127.0.0.1:%d/"), m_rcloneWebdavHttps.port);
        case RCLONE_SFTP:
            return wxString::Format(wxT("sftp://%s127.0.0.1:%d/"), login, m_rcloneSftp.port);
        case VSFTPD_NO_HOME:
            return wxString::Format(wxT("ftp://%s127.0.0.1:%d/"), login, m_vsftpdNoHome.port);
        default:
            return EchoUrl();
    }
}

wxString PeerServers::WrongPasswordUrl(Kind kind) const {
    wxString url = FolderUrl(kind);
    url.Replace(wxString::FromUTF8(m_password.c_str()), wxT("wrong-password"));
    return url;
}

wxString PeerServers::LocalFolder(Kind kind) const {
    if (kind == APACHE || kind == APACHE_HTTPS || kind == APACHE_RELAYED) return m_apacheWebRoot;
    if (kind == RCLONE_SFTP) return m_root + wxT("/rclone-sftp");
    if (kind == PYFTPD_OWN_HOME) return m_root + wxT("/pyftpd-home");
    if (kind == HTTP_LOGIN) return m_webRoot + wxT("/private");
    return IsWeb(kind) ? m_webRoot : m_dataRoot;
}

wxString PeerServers::LoginLog(Kind kind) const {
    if (kind == FTP || kind == FTPS_EXPLICIT) return m_root + wxT("/vsftpd.log");
    if (kind == FTPS_IMPLICIT) return m_root + wxT("/vsftpd-implicit.log");
    return wxString();
}

wxString PeerServers::ServerLog(Kind kind) const {
    if (kind == SFTP) return m_root + wxT("/sshd.out");
    return LoginLog(kind);
}

wxString PeerServers::AccessLog(Kind kind) const {
    if (kind != HTTP && kind != HTTPS && kind != HTTP_LOGIN) return wxString();
    return m_root + wxT("/nginx/access.log");
}

wxString PeerServers::SftpRequestLog() const { return m_root + wxT("/sftp-requests.log"); }

int PeerServers::CountLogins(Kind kind) const {
    const wxString log = LoginLog(kind);
    if (log.empty()) return -1;
    std::ifstream in(S(log));
    int logins = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("OK LOGIN") != std::string::npos) ++logins;
    return logins;
}

int PeerServers::CountConnections(Kind kind) const {
    if (ProcessOf(kind).pid <= 0) return -1;
    if (kind == PROFTPD_TLS13) {
        // Its TLS log has a line for each control connection whose handshake
        // it accepted ("TLSv1.3 connection accepted, ..."; a data
        // connection's says "data connection"); a refused handshake is no
        // connection to work with.
        std::ifstream in(S(m_root + wxT("/proftpd-tls13-tls.log")));
        int connections = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(" connection accepted") != std::string::npos &&
                line.find("data connection") == std::string::npos)
                ++connections;
        return connections;
    }
    if (kind != HTTP && kind != HTTPS && kind != HTTP_LOGIN) return -1;
    std::ifstream in(S(m_root + wxT("/nginx/access.log")));
    std::set<std::string> connections;
    for (std::string line; std::getline(in, line);) connections.insert(line.substr(0, line.find(' ')));
    return static_cast<int>(connections.size());
}

wxString PeerServers::EchoUrl() const { return wxString::Format(wxT("http://127.0.0.1:%d/"), m_echo.port); }

namespace {
class PeerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { PeerServers::Get().Start(); }
    void TearDown() override { PeerServers::Get().Stop(); }
};
}  // namespace

void RegisterPeerEnvironment() { ::testing::AddGlobalTestEnvironment(new PeerEnvironment); }

}  // namespace test
}  // namespace vostrell
