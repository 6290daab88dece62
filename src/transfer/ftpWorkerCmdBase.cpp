#include "transfer/ftpWorkerCmdBase.h"

#include "foundation/Trace.h"
#include "transfer/AutoTransferModeManager.h"
#include "transfer/FtpWorkerBase.h"
#include "transfer/FtpWorkerMessages.h"
#include "transfer/Protocol.h"
#include "transfer/RememberedKeys.h"
#include "transfer/ftpWorkerCmd_LIST.h"
#include "transfer/ftpWorkerCmd_REMOTE.h"

#include <wx/intl.h>
#include <wx/thread.h>
#include <wx/utils.h>
#include <wx/time.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <cerrno>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vostrell {

namespace {

const wchar_t kSource[] = L"ftpWorkerCmdBase";

// See FtpCurlInfo::Perform.
constexpr int kSftpLongestWaitMs = 2;

void Log(int level, const wxString& text) {
    VTRACE_LOG(kSource, L"ftpWorkerCmdBase", level, text);
}

std::mutex& CaLock() {
    static std::mutex lock;
    return lock;
}
std::string& CaFile() {
    static std::string file;
    return file;
}

}  // namespace

// ---------------------------------------------------------------------------
// FtpCurlInfo

void FtpCurlInfo::Init() {
    if (!handle) {
        // The first handle opens libcurl; without it the handle stays null
        // and the command fails with the loader's reason (see GetFeedback).
        if (StartCurl()) handle = Curl().easy_init();
        if (!handle) VTRACE_LOG(kSource, L"FtpCurlInfo::Init", TS_ERROR, wxT("Failed to initialize CURL."));
    }
    isReset = true;
}

CURL* FtpCurlInfo::GetHandle() {
    isReset = false;
    if (!handle) Init();
    return handle;
}

void FtpCurlInfo::Reset() {
    if (!isReset && handle) {
        Curl().easy_reset(handle);
        isReset = true;
    }
}

void FtpCurlInfo::Cleanup() {
    // The multi handle holds the connections: closing it says goodbye to
    // the servers.
    if (multi) Curl().multi_cleanup(multi);
    multi = nullptr;
    if (handle) Curl().easy_cleanup(handle);
    handle = nullptr;
    isReset = true;
    nameListNeedsArgument = false;
    nameListRefused = false;
}

void FtpCurlInfo::Drop() {
    CutConnections();
    Cleanup();
}

void FtpCurlInfo::CutConnections() {
    for (curl_socket_t socket : sockets) shutdown(socket, SHUT_RDWR);
}

curl_socket_t FtpCurlInfo::OpenSocket(void* holder, curlsocktype, struct curl_sockaddr* address) {
    const curl_socket_t socket = ::socket(address->family, address->socktype, address->protocol);
    if (socket != CURL_SOCKET_BAD) static_cast<FtpCurlInfo*>(holder)->sockets.insert(socket);
    return socket;
}

int FtpCurlInfo::CloseSocket(void* holder, curl_socket_t socket) {
    FtpCurlInfo* self = static_cast<FtpCurlInfo*>(holder);
    self->sockets.erase(socket);
    if (self->lastSocket == socket) self->lastSocket = CURL_SOCKET_BAD;
    return close(socket);
}

bool FtpCurlInfo::LastConnectionEnded() const {
    if (lastSocket == CURL_SOCKET_BAD || !sockets.count(lastSocket)) return true;
    pollfd watched{lastSocket, static_cast<short>(POLLIN | POLLRDHUP), 0};
    if (poll(&watched, 1, 0) <= 0) return false;
    if (watched.revents & (POLLHUP | POLLERR | POLLRDHUP | POLLNVAL)) return true;
    if (!(watched.revents & POLLIN)) return false;
    // Readable: the server's end of the stream, or bytes nobody read yet.
    char byte = 0;
    const ssize_t got = recv(lastSocket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

CURLcode FtpCurlInfo::Perform() {
    CURL* h = GetHandle();
    if (!h) return CURLE_FAILED_INIT;
    if (!multi) multi = Curl().multi_init();
    if (!multi) return CURLE_OUT_OF_MEMORY;
    Curl().easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, &FtpCurlInfo::OpenSocket);
    Curl().easy_setopt(h, CURLOPT_OPENSOCKETDATA, this);
    Curl().easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &FtpCurlInfo::CloseSocket);
    Curl().easy_setopt(h, CURLOPT_CLOSESOCKETDATA, this);
    if (Curl().multi_add_handle(multi, h) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode code = CURLE_OK;
    for (bool done = false; !done;) {
        int running = 0;
        if (Curl().multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* message = Curl().multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == h) {
                code = message->data.result;
                done = true;
            }
        }
        if (done) break;
        if (running == 0) {
            code = CURLE_GOT_NOTHING;
            break;
        }
        // libcurl waits up to a second when it has no socket to watch,
        // which happens between an FTP server's passive reply and the data
        // connection's start (half the jobs of some servers then start a
        // second late). Without a socket the wait is a millisecond; with
        // one, libcurl's own timeout, and ready sockets end it at once.
        // Over SFTP the SSH library reads ahead: a reply it holds already
        // leaves the socket quiet while libcurl waits for it, so the wait
        // is kept short there (otherwise many an upload stood still for the
        // whole wait).
        long timeoutMs = -1;
        Curl().multi_timeout(multi, &timeoutMs);
        fd_set readSet, writeSet, errorSet;
        FD_ZERO(&readSet);
        FD_ZERO(&writeSet);
        FD_ZERO(&errorSet);
        int highest = -1;
        Curl().multi_fdset(multi, &readSet, &writeSet, &errorSet, &highest);
        int waitMs = longestWaitMs;
        if (highest < 0) waitMs = 1;
        // libcurl's own deadline comes first: with 0 it has work to do at
        // once (the data connection of an upload is started that way, right
        // after the passive reply), and any wait there is lost for every file.
        if (timeoutMs >= 0 && timeoutMs < waitMs) waitMs = static_cast<int>(timeoutMs);
        if (waitMs > 0) Curl().multi_poll(multi, nullptr, 0, waitMs, nullptr);
    }
    // Asked only of a failure: which connection the transfer had is read
    // while the handle is still in the multi handle.
    lastSocket = CURL_SOCKET_BAD;
    if (code != CURLE_OK) Curl().easy_getinfo(h, CURLINFO_ACTIVESOCKET, &lastSocket);
    Curl().multi_remove_handle(multi, h);
    return code;
}

// ---------------------------------------------------------------------------
// Construction, setup, run

ftpWorkerCmdBase::ftpWorkerCmdBase(FtpCurlInfo* holder) : curlInfo(holder) {
    std::memset(errorBuffer, 0, sizeof(errorBuffer));
    timer.Pause();
}

ftpWorkerCmdBase::~ftpWorkerCmdBase() { Cleanup(); }

void ftpWorkerCmdBase::ServerOf(const wxString& url, int protocol, wxString& host, long& port) {
    host.clear();
    port = 0;
    const size_t scheme = url.find(wxT("://"));
    const size_t start = scheme == wxString::npos ? 0 : scheme + 3;
    const size_t slash = url.find(wxT('/'), start);
    wxString authority = url.Mid(start, slash == wxString::npos ? wxString::npos : slash - start);
    const int at = authority.Find(wxT('@'), true);
    if (at != wxNOT_FOUND) authority = authority.Mid(at + 1);
    wxString portText;
    if (authority.StartsWith(wxT("["))) {
        const size_t close = authority.find(wxT(']'));
        host = authority.Mid(1, close == wxString::npos ? wxString::npos : close - 1);
        if (close != wxString::npos && authority.Mid(close + 1).StartsWith(wxT(":")))
            portText = authority.Mid(close + 2);
    } else {
        const int colon = authority.Find(wxT(':'), true);
        host = colon == wxNOT_FOUND ? authority : authority.Left(colon);
        if (colon != wxNOT_FOUND) portText = authority.Mid(colon + 1);
    }
    host.MakeLower();
    if (!portText.ToLong(&port) || port <= 0) {
        switch (protocol) {
            case PROTOCOL_SFTP: port = 22; break;
            case PROTOCOL_FTPS_IMPLICIT: port = 990; break;
            case PROTOCOL_HTTP: port = 80; break;
            case PROTOCOL_HTTPS: port = 443; break;
            default: port = 21; break;
        }
    }
}

void ftpWorkerCmdBase::SetCertificateAuthorityFile(const wxString& path) {
    std::lock_guard<std::mutex> lock(CaLock());
    CaFile() = std::string(path.utf8_str().data());
}

std::atomic<long>& ftpWorkerCmdBase::StallLimitSeconds() {
    static std::atomic<long> seconds{60};
    return seconds;
}

void ftpWorkerCmdBase::SetStallLimitSeconds(long seconds) { StallLimitSeconds() = seconds; }

bool ftpWorkerCmdBase::Setup(ftpWorkerMsg* newJob, FtpMustEndCallback callback, void* callbackData) {
    mustEndCallback = callback;
    mustEndData = callbackData;
    curlInfo->Reset();

    CURL* h = Handle();
    Curl().easy_setopt(h, CURLOPT_USERAGENT, "Tambrel-Agent/1.0");
    Curl().easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    Curl().easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    Curl().easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    Curl().easy_setopt(h, CURLOPT_XFERINFODATA, this);
    Curl().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &ftpWorkerCmdBase::ProgressCallback);
    Curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, &ftpWorkerCmdBase::HeaderCallback);
    Curl().easy_setopt(h, CURLOPT_HEADERDATA, &replies);
    Curl().easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, 15L);
    // A transfer that stands still (a server that stopped reading or
    // sending on a data connection, a TLS record that never comes) ends
    // with a time-out instead of holding the worker, and with it the rest
    // of the queue, for ever.
    const long stallLimit = StallLimitSeconds().load();
    Curl().easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Curl().easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stallLimit);
    // An HTTP answer of 400 or more is a failure (a refused upload, a missing
    // page), never a finished job. Perform tells so from the status: libcurl's
    // own check would end every such answer by closing the connection, so
    // that a publication would log in anew after each missing file.
    Curl().easy_setopt(h, CURLOPT_FAILONERROR, 0L);
    {
        std::lock_guard<std::mutex> lock(CaLock());
        if (!CaFile().empty()) Curl().easy_setopt(h, CURLOPT_CAINFO, CaFile().c_str());
    }

    sftpQuotes = false;
    if (newJob) {
        // A refusal belongs to the job whose connection met it.
        curlInfo->Peer().TakeRefusal();
        job = newJob;
        job->messageExplains = false;
        job->commandEnded.store(false);
        job->SetState(STATE_STARTED);
        timer.Start(0);
    }
    Curl().easy_setopt(h, CURLOPT_FTP_USE_EPSV, 0L);
    if (!job) {
        isSetUp = true;
        return true;
    }

    curlInfo->SetLongestWaitMs(100);
    stallLimitMs = 0;
    switch (job->protocol) {
        case PROTOCOL_SFTP: {
            curlInfo->SetLongestWaitMs(kSftpLongestWaitMs);
            // libcurl ends a stalled SFTP transfer by saying goodbye on the
            // same connection, which a server that no longer reads never
            // takes: after a second libcurl gives up and forgets the SSH
            // session without freeing it. The stall is told here instead
            // (StandsStill), and the connection cut before libcurl ends the
            // transfer; libcurl's own check stays behind it.
            stallLimitMs = stallLimit * 1000;
            Curl().easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 2 * stallLimit);
            Curl().easy_setopt(h, CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_ANY));
            Curl().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
            Curl().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 1L);
            sftpQuotes = true;
            // The absolute folder path that prefixes the SFTP commands: what
            // follows the host (after the user information when there is one).
            const wxString& url = job->remoteUrl;
            int at = url.Find('@', true);
            size_t from = at != wxNOT_FOUND ? static_cast<size_t>(at) : url.find(wxT("://"));
            if (from == wxString::npos)
                from = 0;
            else if (at == wxNOT_FOUND)
                from += 3;
            size_t slash = url.find('/', from);
            sftpPath = wxT("/") + (slash == wxString::npos ? wxString() : url.Mid(slash + 1));
            break;
        }
        case PROTOCOL_HTTP:
        case PROTOCOL_HTTPS:
            // HTTP/1.1, also where TLS would let the server choose HTTP/2:
            // the engine sends one request at a time, so HTTP/2 gains
            // nothing, and a server may end an HTTP/2 stream it answered
            // early (rclone, a 404 to PROPFIND), which libcurl reports as a
            // broken connection: each such answer then cost a new one.
            Curl().easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
            break;
        case PROTOCOL_FTPS_SSL_EXPLICIT:
        case PROTOCOL_FTPS_TLS_EXPLICIT:
            Curl().easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
            Curl().easy_setopt(h, CURLOPT_FTPSSLAUTH,
                             static_cast<long>(job->protocol == PROTOCOL_FTPS_SSL_EXPLICIT
                                                   ? CURLFTPAUTH_SSL
                                                   : CURLFTPAUTH_TLS));
            break;
        default:
            break;
    }
    // Whom the connection reaches: the certificate of a TLS server and the
    // host key of an SFTP server are checked before the login travels.
    {
        wxString host;
        long port = 0;
        ServerOf(job->remoteUrl, job->protocol, host, port);
        curlInfo->Peer().Prepare(ServerTrust::ServiceOf(job->protocol), host, port);
        curlInfo->Peer().Apply(h);
    }
    if (IsFtpsProtocol(job->protocol)) {
        // FTP servers such as ProFTPD and vsftpd accept a data connection only
        // when it resumes the control connection's TLS session. With TLS 1.3
        // the session arrives in a ticket after the handshake, and libcurl's
        // data connections are then refused at random ("425 Unable to build
        // data connection"). TLS 1.2 hands the session over in the handshake,
        // so it is offered first; a server that refuses it (one that speaks
        // TLS 1.3 only) gets TLS 1.3 from then on (see Perform).
        Curl().easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(TlsVersionFor(job->remoteUrl)));
    }

    // An empty proxy also keeps libcurl from taking one from the environment.
    proxyBytes = ToSystemCodePage(job->proxy);
    Curl().easy_setopt(h, CURLOPT_PROXY, proxyBytes.c_str());
    Curl().easy_setopt(h, CURLOPT_FTPPORT, job->passive ? nullptr : "-");
    isSetUp = true;
    return true;
}

bool ftpWorkerCmdBase::Run(ftpWorkerMsg* runJob, FtpMustEndCallback callback, void* callbackData) {
    Setup(runJob, callback, callbackData);
    bool ok = Exec();
    GetFeedback();
    Cleanup();
    return ok;
}

void ftpWorkerCmdBase::Cleanup() {
    curlInfo->Reset();
    replies.clear();
    if (fileSink.file) {
        fclose(fileSink.file);
        fileSink.file = nullptr;
    }
    FreeQuotes();
}

// ---------------------------------------------------------------------------
// Exec and feedback

bool ftpWorkerCmdBase::Exec() {
    if (curlInfo->IsReset()) {
        // An auxiliary run on this handle reset its options: set them anew
        // for the same job, keeping the must-end test so that an end request
        // still stops this command's transfer.
        Setup(nullptr, mustEndCallback, mustEndData);
    }
    Curl().easy_setopt(Handle(), CURLOPT_TRANSFERTEXT, AsciiTransfer() ? 1L : 0L);
    replies.clear();
    FreeQuotes();
    if (sftpQuotes)
        BuildSftpQuotes();
    else
        BuildFtpQuotes();
    return true;
}

bool ftpWorkerCmdBase::AsciiTransfer() const {
    // Only FTP has a text mode; libcurl would otherwise turn line ends into
    // CR LF on their way to an SFTP or web server and change the file.
    if (!job || job->protocol == PROTOCOL_SFTP || IsHttpProtocol(job->protocol)) return false;
    return GetTransferMode() == 0;
}

void ftpWorkerCmdBase::BuildSftpQuotes() { BuildFtpQuotes(); }

void ftpWorkerCmdBase::BuildFtpQuotes() {}

int ftpWorkerCmdBase::GetTransferMode() const {
    if (!job) return 0;
    int mode;
    switch (job->taskType) {
        case TASK_GET_FILE:
        case TASK_GET_BUFFER:
        case TASK_GET_STREAM:
        case TASK_GET_ZIP_STREAM: {
            mode = job->transferMode;
            if (mode == TRANSFER_AUTO) {
                wxString name = job->remoteUrl.AfterLast('/');
                mode = name.empty() ? 1 : CAutoTransferModeManager::GetInstance()->GetTransferMode(name, false);
            }
            return mode;
        }
        case TASK_PUT_FILE:
        case TASK_PUT_BUFFER:
            mode = job->transferMode;
            if (mode == TRANSFER_AUTO)
                mode = CAutoTransferModeManager::GetInstance()->GetTransferMode(job->remoteName, false);
            return mode;
        default:
            return 0;
    }
}

bool ftpWorkerCmdBase::GetFeedback() {
    if (!job) return true;
    // Whatever the command learned of the target (a live file at risk) is
    // in the record by now; the final event follows below.
    job->commandEnded.store(true);
    job->curlResult = result;
    job->remoteMissing = result != CURLE_OK && AnsweredNotFound();
    job->elapsedMs = timer.Time();
    timer.Pause();
    const wxString errorText = ErrorText();

    bool generalFailure = false;
    if (std::shared_ptr<const PeerIdentity> refused = curlInfo->Peer().TakeRefusal()) {
        if (result != CURLE_OK && result != CURLE_ABORTED_BY_CALLBACK) {
            // The server was not the one the owner trusts: nothing was sent.
            job->refusedPeer = refused;
            job->message = RefusedPeerText(*refused);
        }
    }
    switch (result) {
        case CURLE_OK: {
            double dns = 0, connect = 0, pre = 0, start = 0, total = 0;
            CURL* h = Handle();
            Curl().easy_getinfo(h, CURLINFO_NAMELOOKUP_TIME, &dns);
            Curl().easy_getinfo(h, CURLINFO_CONNECT_TIME, &connect);
            Curl().easy_getinfo(h, CURLINFO_PRETRANSFER_TIME, &pre);
            Curl().easy_getinfo(h, CURLINFO_STARTTRANSFER_TIME, &start);
            Curl().easy_getinfo(h, CURLINFO_TOTAL_TIME, &total);
            Log(TS_MESSAGE,
                wxString::Format(wxT("Job %d statistics: dns %.3fs, connect %.3fs, pre_transfer %.3fs, start_transfer %.3fs, total %.3fs, bytes %f"),
                                 static_cast<int>(job->jobId), dns, connect, pre, start, total,
                                 job->totalBytes.load()));
            job->SetState(STATE_FINISHED);
            break;
        }
        case CURLE_ABORTED_BY_CALLBACK: {
            Log(TS_MESSAGE, wxT("Aborted by callback"));
            // Only what this command wrote itself is removed: the temporary
            // file of an upload. The job's own target (an old file being
            // replaced, the file of a rename or a change of permissions) is
            // never touched.
            // Not while a rename of it over the target may still be carried
            // out: the server would be left with neither file. The next
            // publication removes it when it is still there.
            const wxString partial = PartialRemoteName();
            if (job->GetState() == STATE_CANCELLED && !partial.empty() && !renameUnanswered) DeleteRemote(partial);
            job->SetState(job->GetState());
            break;
        }
        case CURLE_FTP_COULDNT_RETR_FILE: {
            bool hiddenRefused = false;
            if (job->listHidden) {
                FtpReplyLog::const_iterator it = replies.find(550);
                if (it != replies.end() && it->second.Contains(wxT("-a"))) {
                    job->message = _("Server does not recognize the command to list hidden files. Retry the command without the option to include hidden files.");
                    hiddenRefused = true;
                }
            }
            if (!hiddenRefused && job->remoteUrl.AfterLast('/').StartsWith(wxT("."))) {
                Log(TS_WARNING,
                    wxString::Format(wxT("FTP transfer failed for job %d with code %d, may be the server does not allow downloads of hidden files."),
                                     static_cast<int>(job->jobId), result));
                job->message = FtpWorkerBase::errorMessage(result);
                job->SetState(STATE_SKIPPED);
                break;
            }
            generalFailure = true;
            break;
        }
        default:
            generalFailure = true;
            break;
    }

    if (generalFailure) {
        Log(TS_ERROR, wxString::Format(wxT("Transfer failed for job %d with code %d - \"%s\""),
                                       static_cast<int>(job->jobId), result, errorText));
        job->connectionLost = !job->refusedPeer && (IsLostConnection(result, errorText) || sessionEnded);
        // "RDIR" on an upload only asked for a listing afterwards; like the
        // text of a buffer upload it is no explanation of the failure.
        const bool listRequest = job->message == wxT("RDIR") &&
                                 (job->taskType == TASK_PUT_FILE || job->taskType == TASK_PUT_FOLDER);
        const wxString missingLibrary = result == CURLE_FAILED_INIT ? CurlStartError() : wxString();
        if (!missingLibrary.empty()) {
            // Without its libraries no transfer can start: the owner needs
            // the library's name and the loader's reason, not an internal
            // error.
            job->message = missingLibrary;
        } else if (result == CURLE_LOGIN_DENIED && !job->refusedPeer && !LoginRefusalReason().empty()) {
            // The server said why it refused the login ("500 OOPS: cannot
            // change directory:/home/shop" from vsftpd, "421 Too many
            // connections"): its own words, not a word about a password that
            // may well be right.
            job->message = FtpWorkerBase::SentenceWith(_("The server refused the login: %s."), LoginRefusalReason());
            job->messageExplains = true;
        } else if (job->message.empty() || job->taskType == TASK_PUT_BUFFER || listRequest) {
            wxString reply;
            const int replyCode = GetFirstErrorReply(&reply);
            const wxString sftpRefusal = SftpRefusal();
            if (!sftpRefusal.empty()) {
                // libcurl's own text of a refused SFTP command speaks of
                // "custom QUOTE commands" and error codes the owner never
                // sent: the server's answer, and what it was about, is what
                // can be acted on.
                job->message = wxString::Format(_("The server refused %s: %s"), FileOnServer(), sftpRefusal);
                if (wxString(wxT(".!?")).Find(job->message.Last()) == wxNOT_FOUND) job->message += wxT(".");
                job->messageExplains = true;
            } else if (replyCode == 425 || replyCode == 426) {
                // The server refused or broke off the data connection. What
                // libcurl saw of it (a transfer shorter than announced) would
                // only mislead: the server's reply says why.
                job->message = FtpWorkerBase::SentenceWith(_("The server refused the data connection: %s."), reply);
            } else {
                job->message = FtpWorkerBase::errorMessage(result);
                // libcurl's own text is English and technical: what it says
                // goes to the owner in the owner's language (it stays whole
                // in the trace log above).
                const wxString detail = FtpWorkerBase::LibraryDetail(errorText);
                if (!detail.empty())
                    job->message += FtpWorkerBase::SentenceWith(_(" Additional information: %s."), detail);
                if (replyCode != -1)
                    job->message += FtpWorkerBase::SentenceWith(_("\n Server has replied: %s."), reply);
            }
        }
        job->SetState(STATE_FAILED);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Auxiliary runs

bool ftpWorkerCmdBase::MustEnd() const {
    return mustEndData && mustEndCallback && mustEndCallback(mustEndData);
}

int ftpWorkerCmdBase::CheckTargetInfo(bool conflictMode) {
    ftpWorkerCmdInfo info(curlInfo);
    info.Setup(job, mustEndCallback, mustEndData);
    return info.RunInfo(conflictMode);
}

bool ftpWorkerCmdBase::ListFolder(wxString* out, const wxString& path) {
    if (!isSetUp || !job) return false;
    ftpWorkerCmdRdir rdir(curlInfo);
    rdir.Setup(job);
    rdir.output = out;
    rdir.listArgument = path;
    const bool ok = rdir.Exec();
    listResult = rdir.GetResult();
    return ok;
}

bool ftpWorkerCmdBase::DeleteRemote(const wxString& name) {
    if (!job || name.empty()) return false;
    ftpWorkerMsg* copy = job->MakeWorkingCopy();
    copy->remoteName = name;
    copy->handler = nullptr;  // an internal step; nobody waits for its events
    bool ok;
    {
        ftpWorkerCmdDele dele(curlInfo);
        dele.Setup(copy);
        ok = dele.Exec();
    }
    delete copy;
    return ok;
}

// ---------------------------------------------------------------------------
// Replies

wxString ftpWorkerCmdBase::LoginRefusalReason() const {
    // 530 is the reply for a user name or password the server does not
    // take: the owner's login is the matter then, and so it is for a web
    // server's 401 and an SSH server's refusal, which give no other reason.
    wxString reply;
    const int code = GetFirstErrorReply(&reply);
    return code >= 400 && code != 530 ? reply : wxString();
}

void FtpReplyLog::Add(int code, const wxString& text) {
    iterator it = find(code);
    if (it == end()) {
        emplace(code, text);
        m_order.push_back(code);
    } else {
        it->second += text;
    }
}

int ftpWorkerCmdBase::GetFirstErrorReply(wxString* out) const { return FirstErrorReply(replies, out); }

int ftpWorkerCmdBase::FirstErrorReply(const FtpReplyLog& log, wxString* out) {
    // In the order the replies came: a "421 Too many connections" after a
    // "530 Login incorrect" is not why the login failed.
    for (int code : log.Order()) {
        if (code < 400) continue;
        const FtpReplyLog::const_iterator it = log.find(code);
        if (it == log.end()) continue;
        wxString text = it->second;
        text.Trim(true);
        if (out) *out = wxString::Format(wxT("[%d] %s"), code, text);
        return code;
    }
    return -1;
}

wxString ftpWorkerCmdBase::FileOnServer() const {
    if (!job) return wxString();
    const size_t scheme = job->remoteUrl.find(wxT("://"));
    const size_t slash = job->remoteUrl.find(wxT('/'), scheme == wxString::npos ? 0 : scheme + 3);
    return (slash == wxString::npos ? wxString(wxT("/")) : job->remoteUrl.Mid(slash)) + job->remoteName;
}

void ftpWorkerCmdBase::HeaderLogDump() const {
    if (replies.empty()) {
        Log(TS_WARNING, wxT("No FTP headers in buffer."));
        return;
    }
    wxString text = wxT("\n");
    for (FtpReplyLog::const_iterator it = replies.begin(); it != replies.end(); ++it) {
        wxString line = it->second;
        line.Replace(wxT("\r\n"), wxT(" "));
        text += wxString::Format(wxT("%d  %s\n"), it->first, line);
    }
    Log(TS_MESSAGE, text);
}

size_t ftpWorkerCmdBase::HeaderCallback(char* data, size_t size, size_t count, void* repliesPtr) {
    const size_t bytes = size * count;
    if (bytes < 5 || !repliesPtr) return bytes;
    FtpReplyLog& log = *static_cast<FtpReplyLog*>(repliesPtr);
    std::string line(data, bytes);
    int code = std::atoi(line.c_str());
    log.Add(code, FromSystemCodePage(data + 4, bytes - 4));
    return bytes;
}

// ---------------------------------------------------------------------------
// Progress

int ftpWorkerCmdBase::ProgressCallback(void* command, curl_off_t downloadTotal, curl_off_t downloaded,
                                       curl_off_t uploadTotal, curl_off_t uploaded) {
    ftpWorkerCmdBase* self = static_cast<ftpWorkerCmdBase*>(command);
    ftpWorkerMsg* job = self ? self->job : nullptr;
    if (!job) return 0;
    if ((self->mustEndData && self->mustEndCallback && self->mustEndCallback(self->mustEndData)) ||
        job->GetState() == STATE_CANCELLED || job->paused.load()) {
        Log(TS_MESSAGE, wxString::Format(wxT("Transfer of job %d has been KILLED or PAUSED"),
                                         static_cast<int>(job->jobId)));
        self->BeforeAbort();
        return 1;
    }
    if (self->StandsStill(downloaded + uploaded)) {
        Log(TS_WARNING, wxString::Format(wxT("Transfer of job %d stood still for %ld seconds."),
                                         static_cast<int>(job->jobId), self->stallLimitMs / 1000));
        self->stoodStill = true;
        self->BeforeAbort();
        return 1;
    }
    if (!job->handler) return 0;

    switch (job->taskType) {
        case TASK_GET_FILE:
        case TASK_GET_BUFFER:
        case TASK_GET_STREAM:
        case TASK_GET_ZIP_STREAM:
        case TASK_PUT_FILE:
        case TASK_PUT_BUFFER: {
            const bool down = job->taskType <= TASK_GET_ZIP_STREAM;
            const double total = static_cast<double>(down ? downloadTotal : uploadTotal);
            const double now = static_cast<double>(down ? downloaded : uploaded);
            if (job->totalBytes == 0) job->totalBytes = total;
            if (job->transferSize == 0) job->transferSize = total;
            job->doneBytes = now;
            break;
        }
        case TASK_RENAME:
            break;
        case TASK_GET_FILE_INFO:
        case TASK_CHMOD:
            Log(TS_WARNING, wxString::Format(wxT("Job:%d has unrecognized task-type: %d"),
                                             static_cast<int>(job->jobId), job->taskType));
            return 0;
        default:
            if (job->taskType > TASK_HTTP_GET)
                Log(TS_WARNING, wxString::Format(wxT("Job:%d has unrecognized task-type: %d"),
                                                 static_cast<int>(job->jobId), job->taskType));
            return 0;
    }
    if (job->startTimeMs != 0) job->elapsedMs = FtpNowMs() - job->startTimeMs;
    self->ProgressUpdateNotifier();
    return 0;
}

bool ftpWorkerCmdBase::StandsStill(curl_off_t moved) {
    if (stallLimitMs <= 0) return false;
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    if (moved != stillBytes || stillSinceMs == 0) {
        stillBytes = moved;
        stillSinceMs = now;
        return false;
    }
    return now - stillSinceMs >= stallLimitMs;
}

void ftpWorkerCmdBase::BeforeAbort() {
    // An aborted transfer's connection is closed by libcurl at once. Over
    // SFTP that close says goodbye first, and a server that stopped reading
    // never takes it: libcurl waits a second, then drops the SSH session
    // without freeing it. Cut, every step of the goodbye fails at once and
    // the session is freed.
    if (job && job->protocol == PROTOCOL_SFTP) curlInfo->CutConnections();
}

CURLcode ftpWorkerCmdBase::PerformOnce() {
    stillBytes = -1;
    stillSinceMs = 0;
    stoodStill = false;
    CURLcode code = curlInfo->Perform();
    if (stoodStill && code == CURLE_ABORTED_BY_CALLBACK) {
        code = CURLE_OPERATION_TIMEDOUT;
        snprintf(errorBuffer, sizeof(errorBuffer), "Operation too slow: nothing was transferred for %ld seconds",
                 stallLimitMs / 1000);
    }
    return code;
}

bool ftpWorkerCmdBase::ProgressUpdateNotifier() {
    if (!job) return false;
    const int state = job->GetState();
    if (state == STATE_CANCELLED) {
        Log(TS_MESSAGE, wxString::Format(wxT("Stop processing, because job %d was set to KILLED."),
                                         static_cast<int>(job->jobId)));
        return false;
    }
    const wxLongLong now = wxGetLocalTimeMillis();
    bool posted = false;
    if (state == STATE_TRANSFERRING) {
        if (lastProgress < 0 || now - lastProgress >= 300) {
            lastProgress = now;
            job->SetState(STATE_TRANSFERRING);
            posted = true;
        }
    } else {
        lastProgress = now;
        job->SetState(STATE_TRANSFERRING);
        posted = true;
    }
    if (mustEndData) {
        if (MustEnd()) return false;
        // Other threads get their turn when progress was reported (a rest of
        // no length), not at every call: libcurl calls this several times
        // for each small file, and the scheduler answers a yield of the
        // worker, the lowest priority, by setting it behind every busy
        // thread of the machine, so that a publication of many small files
        // on a loaded machine spent most of its time waiting to run again.
        if (posted) wxMilliSleep(0);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Write and read callbacks

size_t ftpWorkerCmdBase::fileWrite(char* data, size_t size, size_t count, void* sinkPtr) {
    FtpFileSink* sink = static_cast<FtpFileSink*>(sinkPtr);
    if (!sink) return 0;
    if (!sink->file) {
        sink->file = fopen(sink->name.fn_str(), "wb");
        if (!sink->file) {
            Log(TS_ERROR, wxT("fileWrite: FAILURE - can not open file to write to"));
            return CURL_WRITEFUNC_ERROR;
        }
    }
    return fwrite(data, size, count, sink->file) * size;
}

size_t ftpWorkerCmdBase::bufferWrite(char* data, size_t size, size_t count, void* bufferPtr) {
    ReceiveBuffer* block = static_cast<ReceiveBuffer*>(bufferPtr);
    if (!block) return 0;
    const size_t bytes = size * count;
    // When the block cannot grow, what arrived so far stays in it and the
    // transfer ends with a write error.
    return block->Append(data, bytes) ? bytes : 0;
}

size_t ftpWorkerCmdBase::nullWrite(char*, size_t size, size_t count, void*) { return size * count; }

size_t ftpWorkerCmdBase::bufferRead(char* destination, size_t size, size_t count, void* cursorPtr) {
    FtpReadCursor* cursor = static_cast<FtpReadCursor*>(cursorPtr);
    if (!cursor || !cursor->next) return 0;
    size_t n = size * count;
    if (n > cursor->remaining) n = cursor->remaining;
    std::memcpy(destination, cursor->next, n);
    cursor->next += n;
    cursor->remaining -= n;
    return n;
}

void ftpWorkerCmdBase::TakeText(ReceiveBuffer* block, wxString& text) {
    if (!block) {
        text.clear();
        return;
    }
    block->TakeText(text);
}

ReceiveBuffer* ftpWorkerCmdBase::NewJobBuffer(ftpWorkerMsg* job) {
    delete job->buffer;
    job->buffer = new ReceiveBuffer();
    return job->buffer;
}

// ---------------------------------------------------------------------------
// URLs

wxString ftpWorkerCmdBase::EscapeUrlPath(const wxString& text) {
    // The bytes are those of the system code page, as in the quote commands,
    // so a name reaches the server the same way over both roads.
    const std::string bytes = ToSystemCodePage(text);
    wxString out;
    out.reserve(bytes.size() * 3);
    for (unsigned char c : bytes) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
            c == '.' || c == '_' || c == '~')
            out += static_cast<wxChar>(c);
        else
            out += wxString::Format(wxT("%%%02X"), c);
    }
    return out;
}

wxString ftpWorkerCmdBase::EscapeUrlUserInfo(const wxString& text) {
    return ::vostrell::EscapeUrlUserInfo(text);
}

wxString ftpWorkerCmdBase::BuildEscapedUrl(const wxString& url) {
    size_t schemeEnd = url.find(wxT("://"));
    if (schemeEnd == wxString::npos) return EscapeUrlPath(url);
    const wxString scheme = url.Left(schemeEnd);
    const bool http = scheme.Lower().StartsWith(wxT("http"));
    size_t hostStart = schemeEnd + 3;
    size_t pathSlash = url.find('/', hostStart);
    wxString authority = url.Mid(hostStart, pathSlash == wxString::npos ? wxString::npos : pathSlash - hostStart);
    wxString rest = pathSlash == wxString::npos ? wxString() : url.Mid(pathSlash + 1);
    wxString query;
    if (http) {
        // For web addresses "?" starts the query and "#" the fragment, which
        // is dropped; for the file protocols both are name characters. Both
        // may also follow the host directly.
        auto cutQuery = [&query](wxString& part) {
            size_t hash = part.find('#');
            if (hash != wxString::npos) part = part.Left(hash);
            size_t q = part.find('?');
            if (q != wxString::npos) {
                query = part.Mid(q + 1);
                part = part.Left(q);
            }
        };
        cutQuery(rest);
        cutQuery(authority);
    }
    wxString out = scheme + wxT("://") + authority;
    if (pathSlash != wxString::npos) out += wxT("/") + EscapeUrlPath(rest);
    if (http && !query.empty()) out += wxT("?") + query;
    return out;
}

bool ftpWorkerCmdBase::HasOption(const wxString& text, const wxString& word) {
    return !text.empty() && text.Contains(word);
}

wxString ftpWorkerCmdBase::UploadTempName(const wxString& remoteName) {
    // Beside the target and visible (no leading dot, which some servers hide
    // or refuse). The target's own extension stays last: a part left behind
    // (cancel, lost connection, refused rename) of "pay.php" is
    // "pay.vostrell-part.php", which the web server runs as a script like
    // the target instead of handing out its source text, secrets and all.
    // A name without an extension (".htaccess" too) gets the marker at its end.
    wxString dir, base = remoteName;
    int slash = remoteName.Find('/', true);
    if (slash != wxNOT_FOUND) {
        dir = remoteName.Left(slash + 1);
        base = remoteName.Mid(slash + 1);
    }
    const int dot = base.Find('.', true);
    if (dot == wxNOT_FOUND || dot == 0) return dir + base + wxT(".vostrell-part");
    return dir + base.Left(dot) + wxT(".vostrell-part") + base.Mid(dot);
}

bool ftpWorkerCmdBase::IsUploadTempName(const wxString& fileName) {
    static const wxString marker = wxT(".vostrell-part");
    if (fileName.Find(wxT('/')) != wxNOT_FOUND) return false;
    // The name is one exactly when the target it would belong to gives it
    // back: "a.b.vostrell-part" is no part ("a.b" uploads as
    // "a.vostrell-part.b"), nor is a name that merely holds the marker.
    const size_t at = fileName.rfind(marker);
    if (at == wxString::npos || at == 0) return false;
    const wxString target = fileName.Left(at) + fileName.Mid(at + marker.length());
    return UploadTempName(target) == fileName;
}

wxString ftpWorkerCmdBase::NameUrl(const wxString& name) const {
    return BuildEscapedUrl(job->remoteUrl + name);
}

// ---------------------------------------------------------------------------
// Helpers

void ftpWorkerCmdBase::AppendQuote(const wxString& command) {
    const std::string bytes = ToSystemCodePage(command);
    quoteList = Curl().slist_append(quoteList, bytes.c_str());
}

void ftpWorkerCmdBase::AppendRenameQuotes(const wxString& from, const wxString& to) {
    if (sftpQuotes) {
        AppendQuote(wxString::Format(wxT("rename \"%s%s\" \"%s%s\""), sftpPath, from, sftpPath, to));
    } else {
        AppendQuote(wxT("RNFR ") + from);
        AppendQuote(wxT("RNTO ") + to);
    }
}

void ftpWorkerCmdBase::AppendReplaceQuotes(const wxString& tempName, const wxString& targetName, bool byDelete) {
    if (!byDelete) {
        AppendRenameQuotes(tempName, targetName);
        return;
    }
    // A leading "*" lets libcurl go on when the command fails: the target
    // may not exist.
    if (sftpQuotes)
        AppendQuote(wxString::Format(wxT("*rm \"%s%s\""), sftpPath, targetName));
    else
        AppendQuote(wxT("*DELE ") + targetName);
    AppendRenameQuotes(tempName, targetName);
}

int ftpWorkerCmdBase::PerformQuotes() {
    CURL* h = Handle();
    Curl().easy_setopt(h, CURLOPT_UPLOAD, 0L);
    Curl().easy_setopt(h, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(0));
    Curl().easy_setopt(h, CURLOPT_PREQUOTE, nullptr);
    Curl().easy_setopt(h, CURLOPT_POSTQUOTE, quoteList);
    Curl().easy_setopt(h, CURLOPT_NOBODY, 1L);
    SetUrl(BuildEscapedUrl(job->remoteUrl));
    return Perform();
}

int ftpWorkerCmdBase::ReplaceByDelete(const wxString& tempName) {
    // The target is deleted only once the server has shown that it renames
    // the new file (to a second temporary name): a server that refuses
    // renames altogether stops there, and the live file stays.
    const wxString second = UploadTempName(tempName);
    FreeQuotes();
    replies.clear();
    AppendRenameQuotes(tempName, second);
    if (PerformQuotes() != CURLE_OK) {
        if (ConnectionWentAway()) return result;
        // The second name may be taken by what an earlier replacement broke
        // off left there: a server that renames over no file refuses the
        // rename then, and every later replacement of the file would stop
        // at it. The name is the program's own, and nothing else has it:
        // it is removed and the rename tried once more. A server that
        // refuses renames altogether refuses it again, in its own words.
        FreeQuotes();
        replies.clear();
        AppendQuote(sftpQuotes ? wxString::Format(wxT("rm \"%s%s\""), sftpPath, second) : wxT("DELE ") + second);
        PerformQuotes();
        if (ConnectionWentAway()) return result;
        Log(TS_MESSAGE, wxString::Format(wxT("The rename of \"%s\" to \"%s\" was refused; removed what had that "
                                             "name (code %d) and trying once more."),
                                         tempName, second, result));
        FreeQuotes();
        replies.clear();
        AppendRenameQuotes(tempName, second);
        if (PerformQuotes() != CURLE_OK) return result;
    }
    // From the deletion until the second rename has landed the target is
    // missing: a failure in between (a lost connection, a refused rename)
    // leaves the live file gone, which the owner must be told. The second
    // temporary name then tells the next publication so too.
    FreeQuotes();
    replies.clear();
    AppendReplaceQuotes(second, job->remoteName, true);
    if (PerformQuotes() != CURLE_OK) {
        job->liveFileAtRisk = true;
        // Broken off, the rename may still be carried out: nothing is
        // removed after it.
        renameUnanswered = result == CURLE_ABORTED_BY_CALLBACK || ConnectionWentAway();
    }
    return result;
}

bool ftpWorkerCmdBase::ConnectionWentAway() const {
    return result != CURLE_OK &&
           (IsConnectionFailure(result) || IsLostConnection(result, ErrorText()) || sessionEnded);
}

bool ftpWorkerCmdBase::ReplacingRenameSent(bool wholeBodySent) const {
    if (result == CURLE_OK) return false;
    if (!sftpQuotes) return replies.count(350) > 0;
    // A failed quote command is the rename itself, refused or broken off.
    if (result == CURLE_QUOTE_ERROR) return true;
    // A stall and a cancel end the SFTP session wherever it stands: once
    // the whole body went, the rename follows without a word from the
    // server in between that would tell how far it came.
    return (result == CURLE_OPERATION_TIMEDOUT || result == CURLE_ABORTED_BY_CALLBACK) && wholeBodySent;
}

wxString ftpWorkerCmdBase::SftpRefusal() const {
    if (!sftpQuotes || result != CURLE_QUOTE_ERROR || ConnectionWentAway()) return wxString();
    // "rename command failed: Permission denied"
    const wxString text = ErrorText();
    const int colon = text.Find(wxT(':'));
    return colon == wxNOT_FOUND ? wxString() : text.Mid(colon + 1).Strip(wxString::both);
}

void ftpWorkerCmdBase::FreeQuotes() {
    if (quoteList) Curl().slist_free_all(quoteList);
    quoteList = nullptr;
}

namespace {

// The FTPS servers ("host:port") that refused TLS 1.2, for the rest of the
// program's run: each later connection to them offers TLS 1.3 at once.
RememberedKeys& Tls13Servers() {
    static RememberedKeys servers;
    return servers;
}

wxString ServerKey(const wxString& url, int protocol) {
    wxString host;
    long port = 0;
    ftpWorkerCmdBase::ServerOf(url, protocol, host, port);
    return wxString::Format(wxT("%s:%ld"), host, port);
}

}  // namespace

bool ftpWorkerCmdBase::IsFtpsProtocol(int protocol) {
    return protocol == PROTOCOL_FTPS_IMPLICIT || protocol == PROTOCOL_FTPS_SSL_EXPLICIT ||
           protocol == PROTOCOL_FTPS_TLS_EXPLICIT;
}

namespace {

// The FTP servers ("host:port") that list only by MLSD.
RememberedKeys& MachineListingServers() {
    static RememberedKeys servers;
    return servers;
}

}  // namespace

bool ftpWorkerCmdBase::ListsByMachine(const wxString& url, int protocol) {
    return MachineListingServers().Contains(ServerKey(url, protocol));
}

void ftpWorkerCmdBase::RememberListing(const wxString& url, int protocol, bool machine) {
    if (machine)
        MachineListingServers().Insert(ServerKey(url, protocol));
    else
        MachineListingServers().Erase(ServerKey(url, protocol));
}

long ftpWorkerCmdBase::TlsVersionFor(const wxString& url) const {
    const int protocol = job ? job->protocol : PROTOCOL_FTPS_TLS_EXPLICIT;
    if (Tls13Servers().Contains(ServerKey(url, protocol))) return CURL_SSLVERSION_DEFAULT;
    return CURL_SSLVERSION_DEFAULT | CURL_SSLVERSION_MAX_TLSv1_2;
}

void ftpWorkerCmdBase::NoteNewConnection() {
    // Over FTP libcurl counts more than the control connection; the
    // server's own log tells the logins there.
    if (!job || !IsHttpProtocol(job->protocol)) return;
    long connects = 0;
    Curl().easy_getinfo(Handle(), CURLINFO_NUM_CONNECTS, &connects);
    if (connects <= 0) return;
    wxString host;
    long port = 0;
    ServerOf(job->remoteUrl, job->protocol, host, port);
    Log(TS_MESSAGE, wxString::Format(wxT("New connection to %s:%ld."), host, port));
}

int ftpWorkerCmdBase::Perform() {
    errorBuffer[0] = '\0';
    result = PerformOnce();
    // libcurl fails an SFTP command that the session's end broke off as a
    // refused one, named after the status of the session's last refusal
    // ("rename command failed: Operation failed" when the server had refused
    // the rename before it): only the connection itself tells the two apart.
    sessionEnded = result == CURLE_QUOTE_ERROR && sftpQuotes && curlInfo->LastConnectionEnded();
    if (sessionEnded)
        Log(TS_WARNING, wxT("The SFTP session ended under the command (\"") + ErrorText() + wxT("\")."));
    NoteNewConnection();
    if (result == CURLE_SSL_CONNECT_ERROR && job && IsFtpsProtocol(job->protocol) &&
        TlsVersionFor(job->remoteUrl) != CURL_SSLVERSION_DEFAULT) {
        // The handshake offered TLS 1.2 at most. A server that speaks only
        // later versions ends it with a "protocol version" alert: that
        // server gets TLS 1.3 (its data connections cannot fall back
        // anyway), on this try and on every connection after it.
        const wxString text = ErrorText().Lower();
        if (text.Contains(wxT("protocol version")) || text.Contains(wxT("unsupported protocol")) ||
            text.Contains(wxT("no protocols available"))) {
            Tls13Servers().Insert(ServerKey(job->remoteUrl, job->protocol));
            Log(TS_MESSAGE, wxT("The server refused TLS 1.2 (") + ErrorText() + wxT("); connecting with TLS 1.3."));
            Curl().easy_setopt(Handle(), CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_DEFAULT));
            errorBuffer[0] = '\0';
            replies.clear();
            result = PerformOnce();
        }
    }
    if (job && IsHttpProtocol(job->protocol) && result == CURLE_OK) {
        // The answer came whole and the connection stays for the next
        // request; an error status still fails the command.
        const long status = HttpStatus();
        if (status >= 400) {
            result = CURLE_HTTP_RETURNED_ERROR;
            snprintf(errorBuffer, sizeof(errorBuffer), "The requested URL returned error: %ld", status);
            // A wrong login is a wrong login, whatever the protocol.
            if (status == 401) result = CURLE_LOGIN_DENIED;
        }
    }
    return result;
}

void ftpWorkerCmdBase::SetWriteSink(curl_write_callback function, void* data) {
    CURL* h = Handle();
    if (job && IsHttpProtocol(job->protocol) && function) {
        sinkFunction = function;
        sinkData = data;
        Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &ftpWorkerCmdBase::GatedWrite);
        Curl().easy_setopt(h, CURLOPT_WRITEDATA, this);
    } else {
        Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, function);
        Curl().easy_setopt(h, CURLOPT_WRITEDATA, data);
    }
}

size_t ftpWorkerCmdBase::GatedWrite(char* data, size_t size, size_t count, void* command) {
    ftpWorkerCmdBase* self = static_cast<ftpWorkerCmdBase*>(command);
    long status = 0;
    Curl().easy_getinfo(self->Handle(), CURLINFO_RESPONSE_CODE, &status);
    // The page of an error answer is read (so that the connection can go on)
    // and dropped.
    if (status >= 400) return size * count;
    return self->sinkFunction(data, size, count, self->sinkData);
}

int ftpWorkerCmdBase::PerformDownload(bool resuming) {
    Perform();
    const int protocol = job ? job->protocol : PROTOCOL_FTP;
    if (result != CURLE_PARTIAL_FILE || resuming || protocol == PROTOCOL_SFTP || IsHttpProtocol(protocol))
        return result;
    CURL* h = Handle();
    curl_off_t received = 0;
    Curl().easy_getinfo(h, CURLINFO_SIZE_DOWNLOAD_T, &received);
    if (received != 0 || GetFirstErrorReply(nullptr) != -1) return result;
    // The server closed the data connection before any data came. libcurl,
    // knowing the size, gives up at once and leaves the server's reply (such
    // as "425 Unable to build data connection") unread. Once more without
    // the size, libcurl reads that reply; a connection refused at random
    // may also simply work the second time. The size is then checked here.
    long long expected = -1;
    FtpReplyLog::const_iterator sizeReply = replies.find(213);
    if (sizeReply != replies.end()) expected = std::strtoll(sizeReply->second.utf8_str().data(), nullptr, 10);
    Log(TS_WARNING, wxString::Format(wxT("Data connection of job %d closed before any data; trying once more."),
                                     static_cast<int>(job->jobId)));
    replies.clear();
    Curl().easy_setopt(h, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    Perform();
    Curl().easy_setopt(h, CURLOPT_IGNORE_CONTENT_LENGTH, 0L);
    if (result == CURLE_OK && expected >= 0 && !AsciiTransfer()) {
        Curl().easy_getinfo(h, CURLINFO_SIZE_DOWNLOAD_T, &received);
        if (received != expected) result = CURLE_PARTIAL_FILE;
    }
    return result;
}

int ftpWorkerCmdBase::PerformPostQuotes(curl_write_callback writeFunction) {
    CURL* h = Handle();
    SetUrl(BuildEscapedUrl(job->remoteUrl));
    Curl().easy_setopt(h, CURLOPT_POSTQUOTE, quoteList);
    Curl().easy_setopt(h, CURLOPT_DIRLISTONLY, 1L);
    SetWriteSink(writeFunction, NewJobBuffer(job));
    // Some FTP servers refuse a name listing without argument ("500 Syntax
    // error: NLST requires an argument."), and the quote commands after it
    // would never be sent: the listing then names the folder itself, on
    // this connection from then on.
    const bool ftp = !sftpQuotes && !IsHttpProtocol(job->protocol);
    // A server that takes no name listing at all (one that offers only
    // MLSD answers NLST with "502 Command not implemented"): the commands
    // follow a request without body, as a deletion's do.
    if (ftp && (curlInfo->NameListRefused() || ListsByMachine(job->remoteUrl, job->protocol)))
        return PerformQuotesWithoutListing();
    if (ftp && curlInfo->NameListNeedsArgument()) Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, "NLST .");
    Perform();
    if (ftp && !curlInfo->NameListNeedsArgument() && NameListRefused()) {
        Log(TS_MESSAGE, wxT("The server refused NLST without argument; listing \".\" instead."));
        curlInfo->SetNameListNeedsArgument();
        replies.clear();
        SetWriteSink(writeFunction, NewJobBuffer(job));
        Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, "NLST .");
        Perform();
    }
    Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
    if (ftp && NameListRefused()) {
        Log(TS_MESSAGE, wxT("The server refused NLST with an argument too; sending the commands without a listing."));
        curlInfo->SetNameListRefused();
        return PerformQuotesWithoutListing();
    }
    return result;
}

int ftpWorkerCmdBase::PerformQuotesWithoutListing() {
    CURL* h = Handle();
    replies.clear();
    NewJobBuffer(job);
    Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
    Curl().easy_setopt(h, CURLOPT_DIRLISTONLY, 0L);
    Curl().easy_setopt(h, CURLOPT_NOBODY, 1L);
    Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, nullptr);
    Curl().easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
    Perform();
    return result;
}

bool ftpWorkerCmdBase::ListingRefused() const {
    if (result != CURLE_FTP_COULDNT_RETR_FILE || replies.count(226)) return false;
    // A syntax error or a command or argument not implemented; a 550 says
    // something of the folder, not of the command.
    for (int code : {500, 501, 502, 504})
        if (replies.count(code)) return true;
    return false;
}

void ftpWorkerCmdBase::SetDeleteRequest(const wxString& name) {
    CURL* h = Handle();
    if (IsHttpProtocol(job->protocol)) {
        SetUrl(NameUrl(name));
        Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, "DELETE");
        SetWriteSink(&ftpWorkerCmdBase::nullWrite, nullptr);
    } else {
        SetUrl(BuildEscapedUrl(job->remoteUrl));
        Curl().easy_setopt(h, CURLOPT_POSTQUOTE, quoteList);
        Curl().easy_setopt(h, CURLOPT_NOBODY, 1L);
    }
}

void ftpWorkerCmdBase::SetUrl(const wxString& url) {
    urlBytes = ToSystemCodePage(url);
    Curl().easy_setopt(Handle(), CURLOPT_URL, urlBytes.c_str());
}

namespace {

// The SSH library's own number in libcurl's text of a failed SFTP step
// ("Upload failed: ssh error (0/-43)": the SFTP status, then the library's
// code); 0 when the text carries none.
int SshLibraryCode(const wxString& text) {
    const int close = text.Find(wxT(')'), true);
    const int slash = text.Find(wxT('/'), true);
    if (close == wxNOT_FOUND || slash == wxNOT_FOUND || slash > close) return 0;
    long code = 0;
    return text.Mid(slash + 1, close - slash - 1).ToLong(&code) ? static_cast<int>(code) : 0;
}

}  // namespace

bool ftpWorkerCmdBase::IsLostConnection(int code, const wxString& libraryText) {
    const wxString text = libraryText.Lower();
    switch (code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        // Nothing came for the stall limit or the server's reply time: the
        // server stopped answering, which is all the owner can know of it.
        case CURLE_OPERATION_TIMEDOUT:
            return true;
        case CURLE_SSH: {
            // libcurl gives the SSH session's own failures one code (what the
            // SFTP server refuses has codes of its own). A session whose
            // socket closed under it leaves no text, one that says so, or the
            // SSH library's code of a socket that failed.
            if (text.empty() || text.Contains(wxT("socket")) || text.Contains(wxT("disconnect")) ||
                text.Contains(wxT("connection")))
                return true;
            switch (SshLibraryCode(text)) {
                case -7:   // sending on the socket failed
                case -9:   // the session timed out
                case -13:  // the server disconnected
                case -26:  // the channel was closed
                case -30:  // the socket timed out
                case -43:  // receiving on the socket failed
                case -45:  // the socket is gone
                    return true;
                default:
                    return false;
            }
        }
        case CURLE_QUOTE_ERROR:
            // An SFTP rename or deletion: libcurl names every status an SFTP
            // server can answer; "unknown error" means no answer came, the
            // session failed under the command. An FTP server that answers a
            // command with 421 closes the connection: it is going away, and
            // refused nothing.
            return text.Contains(wxT("unknown error in libssh2")) || text.Contains(wxT("failed with 421"));
        default:
            return false;
    }
}

bool ftpWorkerCmdBase::IsConnectionFailure(int code) {
    return code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_COULDNT_RESOLVE_HOST ||
           code == CURLE_COULDNT_CONNECT || code == CURLE_OPERATION_TIMEDOUT ||
           code == CURLE_LOGIN_DENIED || code == CURLE_SSL_CONNECT_ERROR;
}

wxString ftpWorkerCmdBase::ErrorText() const {
    wxString text = wxString::FromUTF8(errorBuffer);
    if (text.empty() && errorBuffer[0]) text = wxString(errorBuffer, wxConvISO8859_1);
    text.Trim(true);
    return text;
}

bool ftpWorkerCmdBase::AnsweredNotFound() {
    if (!job) return false;
    if (IsHttpProtocol(job->protocol)) {
        const long status = HttpStatus();
        return result == CURLE_HTTP_RETURNED_ERROR && (status == 404 || status == 410);
    }
    if (job->protocol == PROTOCOL_SFTP) return result == CURLE_REMOTE_FILE_NOT_FOUND;
    // FTP gives one code, 550, for a missing folder or file and for one the
    // login may not reach; only the text tells them apart.
    if (result != CURLE_REMOTE_ACCESS_DENIED && result != CURLE_REMOTE_FILE_NOT_FOUND) return false;
    const FtpReplyLog::const_iterator reply = replies.find(550);
    return reply != replies.end() && !reply->second.Lower().Contains(wxT("permission")) &&
           !reply->second.Lower().Contains(wxT("denied"));
}

int ftpWorkerCmdBase::PerformMove(const wxString& from, const wxString& to) {
    CURL* h = Handle();
    SetUrl(NameUrl(from));
    wxString target = NameUrl(to);
    // The destination names the resource, not the login.
    const size_t hostStart = target.find(wxT("://"));
    if (hostStart != wxString::npos) {
        const size_t at = target.find('@', hostStart);
        const size_t slash = target.find('/', hostStart + 3);
        if (at != wxString::npos && (slash == wxString::npos || at < slash))
            target = target.Left(hostStart + 3) + target.Mid(at + 1);
    }
    const std::string destination = ToSystemCodePage(wxT("Destination: ") + target);
    curl_slist* headers = Curl().slist_append(nullptr, destination.c_str());
    headers = Curl().slist_append(headers, "Overwrite: T");
    Curl().easy_setopt(h, CURLOPT_UPLOAD, 0L);
    Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, "MOVE");
    Curl().easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    SetWriteSink(&ftpWorkerCmdBase::nullWrite, nullptr);
    Perform();
    Curl().easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
    Curl().slist_free_all(headers);
    return result;
}

int ftpWorkerCmdBase::PerformPropfind(const char* depth, const char* body, ReceiveBuffer& received) {
    CURL* h = Handle();
    const std::string depthHeader = std::string("Depth: ") + depth;
    curl_slist* headers = Curl().slist_append(nullptr, depthHeader.c_str());
    headers = Curl().slist_append(headers, "Content-Type: application/xml; charset=utf-8");
    Curl().easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    Curl().easy_setopt(h, CURLOPT_POSTFIELDS, body);
    Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, "PROPFIND");
    SetWriteSink(&ftpWorkerCmdBase::bufferWrite, &received);
    Perform();
    Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
    Curl().easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    Curl().easy_setopt(h, CURLOPT_POSTFIELDS, nullptr);
    Curl().easy_setopt(h, CURLOPT_HTTPGET, 1L);
    Curl().slist_free_all(headers);
    return result;
}

long ftpWorkerCmdBase::HttpStatus() {
    long code = 0;
    Curl().easy_getinfo(Handle(), CURLINFO_RESPONSE_CODE, &code);
    return code;
}

}  // namespace vostrell
