#include "generator/NetManager.h"

#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "model/Core.h"
#include "settings/ConfigVLO.h"
#include "settings/ServerUrl.h"
#include "transfer/folderHelper.h"

#include "transfer/CurlLibrary.h"
#include <wx/artprov.h>
#include <wx/intl.h>
#include <wx/uri.h>

#include <new>
#include <string>
#include <unordered_set>
#include <vector>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\VLONetManager";

CVLONetManager* g_netManager = nullptr;

// "a/b/c.txt" -> folder "a/b/", file "c.txt"; a top-level name has no folder.
void SplitName(const wxString& name, wxString& folder, wxString& file) {
    const int slash = name.Find(wxT('/'), true);
    if (slash == wxNOT_FOUND) {
        folder.clear();
        file = name;
    } else {
        folder = name.Left(slash + 1);
        file = name.Mid(slash + 1);
    }
}

// The path of a URL (from the first "/" after the host).
wxString UrlPath(const wxString& url) {
    const size_t scheme = url.find(wxT("://"));
    const size_t start = scheme == wxString::npos ? 0 : scheme + 3;
    const size_t slash = url.find(wxT('/'), start);
    return slash == wxString::npos ? wxString(wxT("/")) : url.Mid(slash);
}

}  // namespace

wxString FtpWorkerMessageFor(const ftpWorkerMsg& job) {
    // A server that was not trusted: libcurl's code speaks of certificate
    // authorities even for a host key.
    if (job.refusedPeer) return RefusedPeerText(*job.refusedPeer);
    // The command said why in the owner's words, with the server's reply.
    if (job.messageExplains && !job.message.empty()) return job.message;
    const wxString codeText = FtpWorkerBase::errorMessage(job.curlResult);
    // A refused folder creation says so itself; the code's text would send
    // the owner to check the login.
    if (job.taskType == TASK_PUT_NEW_DIR && !job.message.empty() && job.message != wxT("RDIR")) return job.message;
    // The command's own text mostly starts with the code's text already
    // and adds the server's answer: each text once.
    if (job.message.empty() || codeText.Contains(job.message)) return codeText;
    if (job.message.Contains(codeText)) return job.message;
    // A transfer that could not start says itself why (libcurl could not be
    // loaded, with the loader's reason): the code's text, an internal error
    // to be mended by a restart, would mislead.
    if (job.curlResult == CURLE_FAILED_INIT) return job.message;
    return codeText + wxT(" ") + job.message;
}

wxString ShownServerAddress(const wxString& url) {
    const size_t schemeEnd = url.find(wxT("://"));
    if (schemeEnd == wxString::npos) return url;
    const wxString scheme = url.Left(schemeEnd).Lower();
    const size_t start = schemeEnd + 3;
    const size_t slash = url.find(wxT('/'), start);
    wxString authority = url.Mid(start, slash == wxString::npos ? wxString::npos : slash - start);
    const int at = authority.Find(wxT('@'), true);
    if (at != wxNOT_FOUND) authority = authority.Mid(at + 1);
    // The port follows the last colon, outside an IPv6 address's brackets.
    const int colon = authority.Find(wxT(':'), true);
    const int bracket = authority.Find(wxT(']'), true);
    wxString host = authority, port;
    if (colon != wxNOT_FOUND && colon > bracket) {
        host = authority.Left(colon);
        port = authority.Mid(colon + 1);
    }
    const wxChar* ownPort = scheme == wxT("sftp")    ? wxT("22")
                            : scheme == wxT("ftps")  ? wxT("990")
                            : scheme == wxT("http")  ? wxT("80")
                            : scheme == wxT("https") ? wxT("443")
                                                     : wxT("21");
    wxString shown = scheme + wxT("://") + host.Lower();
    if (!port.empty() && port != ownPort) shown << wxT(":") << port;
    const wxString path = slash == wxString::npos ? wxString(wxT("/")) : url.Mid(slash);
    // The job's address holds the names as they are (escaped only when
    // libcurl is handed it).
    return shown + path;
}

CVLOFtpWorker::CVLOFtpWorker() : FtpWorkerBase(nullptr, 1) { SetMaxThreads(1); }

CVLOFtpWorker::~CVLOFtpWorker() { DeleteThreadPool(); }

CNetHandler::CNetHandler(CVLONetManager& manager) : m_manager(manager) {
    Bind(wxEVT_FTPJOB_STATE, &CNetHandler::OnJobState, this);
}

void CNetHandler::OnJobState(wxCommandEvent& event) {
    CVLOFtpWorker* worker = m_manager.m_worker.get();
    if (!worker) return;
    const uint32_t jobId = static_cast<uint32_t>(event.GetInt());
    if (m_manager.m_cancelledRunning.count(jobId)) {
        ftpWorkerMsg* job = worker->getJob(jobId);
        if (!job) {
            m_manager.m_cancelledRunning.erase(jobId);
            return;
        }
        const int state = job->GetState();
        if (state != event.GetExtraLong() || !IsFinalJobState(state)) return;
        // The cancel's own event comes first; the job's command may still
        // wait on the server.
        if (state == STATE_CANCELLED && !job->commandEnded.load()) return;
        m_manager.ReportAfterCancel(jobId, *job);
        return;
    }
    // Only the manager's own jobs, each reported once: a request is
    // forgotten when its job reached its final state.
    if (m_manager.m_requests.find(jobId) == m_manager.m_requests.end()) return;
    ftpWorkerMsg* job = worker->getJob(jobId);
    if (!job) {
        m_manager.m_requests.erase(jobId);
        return;
    }
    const int state = job->GetState();
    if (state != event.GetExtraLong()) return;  // a stale event: a newer one follows
    switch (state) {
        case STATE_FINISHED:
            m_manager.Report(jobId, *job, false);
            break;
        case STATE_FAILED:
            if (job->refusedPeer && m_manager.ResolveRefusedPeer(jobId)) break;
            m_manager.Report(jobId, *job, true);
            break;
        case STATE_CANCELLED:
        case STATE_SKIPPED:
            m_manager.m_requests.erase(jobId);
            worker->SafeCleanUp(jobId, false, false);
            break;
        default:
            break;
    }
}

void CVLONetManager::Report(uint32_t jobId, ftpWorkerMsg& job, bool failed) {
    const NetRequest request = m_requests[jobId];
    m_requests.erase(jobId);

    wxString path;
    wxString message;
    if (failed) {
        path = request.name;
        message = FtpWorkerMessageFor(job);
    } else {
        message = job.message;
        switch (job.taskType) {
            case TASK_PUT_FILE:
            case TASK_DELETE_FILE:
                // Uploads and deletions name the file the same way.
                path = ShownServerAddress(job.remoteUrl + job.remoteName);
                break;
            case TASK_PUT_NEW_DIR:
                path = wxURI::Unescape(UrlPath(job.remoteUrl + job.remoteName));
                break;
            default:
                path = request.name;
                break;
        }
    }
    const bool missing = failed && job.remoteMissing;
    const bool lost = failed && job.connectionLost;
    const bool inPlace = !failed && job.taskType == TASK_PUT_FILE && job.writtenInPlace;
    const bool gone = !failed && job.taskType == TASK_DELETE_FILE && job.alreadyGone;
    const wxString atRisk = failed && job.taskType == TASK_PUT_FILE && job.liveFileAtRisk
                                ? ShownServerAddress(job.remoteUrl + job.remoteName)
                                : wxString();
    m_worker->SafeCleanUp(jobId, false, false);
    m_reportedMissing = missing;
    m_reportedInPlace = inPlace;
    m_reportedGone = gone;
    m_reportedAtRisk = atRisk;
    m_reportedLost = lost;
    if (m_initialised && m_callback && request.kind >= 0)
        m_callback(request.server, path, request.kind, failed ? 1 : 0, message, m_context);
    m_reportedMissing = false;
    m_reportedInPlace = false;
    m_reportedGone = false;
    m_reportedAtRisk.clear();
    m_reportedLost = false;
}

void CVLONetManager::ReportAfterCancel(uint32_t jobId, ftpWorkerMsg& job) {
    const NetRequest request = m_cancelledRunning[jobId];
    m_cancelledRunning.erase(jobId);
    // An upload that finished before it saw the cancel left its file whole.
    const int state = job.GetState();
    const wxString atRisk = (state == STATE_CANCELLED || state == STATE_FAILED) && job.liveFileAtRisk
                                ? ShownServerAddress(job.remoteUrl + job.remoteName)
                                : wxString();
    m_worker->SafeCleanUp(jobId, false, false);
    if (atRisk.empty() || !m_initialised || !m_afterCancel) return;
    VTRACE_LOG(kSource, L"CVLONetManager::ReportAfterCancel", TS_WARNING,
               wxT("A cancelled upload may have left the live file missing: ") + atRisk);
    m_reportedAtRisk = atRisk;
    m_afterCancel(request.server, request.name, request.kind, 1, wxString(), m_afterCancelContext);
    m_reportedAtRisk.clear();
}

CVLONetManager* CVLONetManager::GetInstance() {
    if (!g_netManager) g_netManager = new (std::nothrow) CVLONetManager();
    return g_netManager;
}

CVLONetManager::~CVLONetManager() {
    Done();
    if (g_netManager == this) g_netManager = nullptr;
}

bool CVLONetManager::Init() {
    VTRACE_SCOPE(kSource, L"CVLONetManager::Init");
    Done();
    m_worker.reset(new (std::nothrow) CVLOFtpWorker());
    if (!m_worker) {
        VTRACE_WRITE(TS_ERROR, wxT("CVLONetManager::Init -> the transfer worker could not be created"));
        VTRACE_RETURN(0);
    }
    m_handler.reset(new CNetHandler(*this));
    m_callback = nullptr;
    m_context = nullptr;
    // libcurl and its TLS library (some megabytes) are opened and started
    // with the first transfer handle, which the worker makes for the first
    // job (StartCurl, safe on any thread), so a run that never transfers
    // never maps them.
    m_initialised = true;
    VTRACE_RETURN(1);
}

void CVLONetManager::Done() {
    VTRACE_SCOPE(kSource, L"CVLONetManager::Done");
    if (!m_initialised) VTRACE_RETURN_VOID();
    m_initialised = false;
    m_worker->cancelJob(-1, false);
    m_worker->ResetConnections(-1);
    m_worker->DeleteThreadPool();
    m_worker.reset();
    m_handler.reset();
    m_requests.clear();
    m_cancelledRunning.clear();
    m_callback = nullptr;
    m_context = nullptr;
    m_afterCancel = nullptr;
    m_afterCancelContext = nullptr;
    delete FolderHelper::GetInstance();
    // libcurl was opened and started by the first transfer handle, if any,
    // and stays started for the other users in this process (it holds nothing that
    // needs giving back before the process ends).
    VTRACE_RETURN_VOID();
}

bool CVLONetManager::Target(ServerRecord& server, wxString& url, int& protocol, wxString& proxy) {
    url = BuildServerUrl(server, protocol);
    if (url.empty()) return false;
    if (!url.EndsWith(wxT("/"))) url += wxT("/");
    proxy = server.IDProxy >= 0 && ConfigVLO::GetInstance() ? ConfigVLO::GetInstance()->GetProxyUrl(server.IDProxy)
                                                              : wxString();
    return true;
}

void CVLONetManager::Remember(uint32_t job, ServerRecord* server, int kind, const wxString& name,
                              const wxString& localName) {
    if (job == FTP_NO_JOB) return;
    NetRequest& request = m_requests[job];
    request.server = server;
    request.kind = kind;
    request.name = name;
    request.localName = localName;
}

bool CVLONetManager::ResolveRefusedPeer(uint32_t jobId) {
    ftpWorkerMsg* job = m_worker->getJob(jobId);
    if (!job || !job->refusedPeer) return false;
    const std::shared_ptr<const PeerIdentity> peer = job->refusedPeer;
    const wxString server = peer->service + wxT("://") + peer->host + wxString::Format(wxT(":%ld"), peer->port);
    ServerTrust& trust = ServerTrust::Get();
    // Another job's question accepted this very identity meanwhile.
    if (trust.Accepted(peer->service, peer->host, peer->port) == peer->fingerprint) {
        const NetRequest request = m_requests[jobId];
        m_requests.erase(jobId);
        m_worker->SafeCleanUp(jobId, false, false);
        Reissue(request);
        return true;
    }
    if (m_refusedPeers.count(server + wxT(" ") + peer->fingerprint)) return false;
    const auto open = m_peerQuestions.find(server);
    if (open != m_peerQuestions.end()) {
        // The owner is being asked about this server: the job waits for
        // the answer (the question's window handles events meanwhile).
        open->second.push_back(jobId);
        return true;
    }
    m_peerQuestions[server];
    VTRACE_LOG(kSource, L"CVLONetManager::ResolveRefusedPeer", TS_MESSAGE, wxT("asking the owner about the server ") + server + wxT(", ") +
                                 peer->fingerprint);
    IOwnerQuestions* questions = CCore::GetInstance() ? CCore::GetInstance()->GetOwnerQuestions() : nullptr;
    const int answer = questions ? questions->ShowWarning(PeerTrustQuestion(*peer)) : wxNO;
    std::vector<uint32_t> jobs = std::move(m_peerQuestions[server]);
    m_peerQuestions.erase(server);
    jobs.insert(jobs.begin(), jobId);
    if (!m_initialised) return true;
    if (answer == wxYES) {
        trust.Accept(*peer);
    } else {
        VTRACE_LOG(kSource, L"CVLONetManager::ResolveRefusedPeer", TS_MESSAGE, wxT("the owner refused the server ") + server);
        m_refusedPeers.insert(server + wxT(" ") + peer->fingerprint);
    }
    for (uint32_t id : jobs) {
        const auto found = m_requests.find(id);
        ftpWorkerMsg* held = m_worker->getJob(id);
        if (found == m_requests.end() || !held) {
            m_requests.erase(id);
            continue;
        }
        if (answer == wxYES) {
            const NetRequest request = found->second;
            m_requests.erase(found);
            m_worker->SafeCleanUp(id, false, false);
            Reissue(request);
        } else {
            Report(id, *held, true);
        }
    }
    return true;
}

void CVLONetManager::Reissue(const NetRequest& request) {
    ServerRecord* server = request.server;
    switch (request.kind) {
        case NET_TEST:
            TestServer(server);
            break;
        case NET_DOWNLOAD:
            DownloadFile(server, request.localName, request.name);
            break;
        case NET_DELETE:
            DeleteFile(server, request.name);
            break;
        case NET_UPLOAD:
            SendFile(request.name, server);
            break;
        case NET_RECORD:
            SendRecord(request.localName, request.name, server);
            break;
        case NET_FOLDER:
            // A level of the remote folder is a path from the top; the
            // shop's own folders are relative to the remote folder.
            if (request.name.StartsWith(wxT("/")))
                CreateFolderLevel(server, request.name);
            else
                CreateDirs(wxArrayString(1, &request.name), server);
            break;
        case NET_LIST:
            ListFolders(wxArrayString(1, &request.name), server);
            break;
        default:
            break;
    }
}

WarningRequest PeerTrustQuestion(const PeerIdentity& peer) {
    WarningRequest request;
    request.showNo = true;
    request.artId = wxART_WARNING;
    const wxString where =
        wxString::Format(_("%s, port %ld (%s)"), peer.host, peer.port, peer.service.Upper());
    wxString fingerprint = peer.fingerprint;
    // Two lines of sixteen pairs read better than one of ninety-five
    // characters.
    if (!peer.hostKey && fingerprint.length() > 48) fingerprint = fingerprint.Left(47) + wxT("\n") + fingerprint.Mid(48);
    wxString text;
    if (peer.hostKey) {
        if (peer.Changed()) {
            request.caption = _("The server's key has changed");
            request.noFirst = true;
            text << wxString::Format(_("WARNING: the host key of the server %s has CHANGED since you accepted it. "
                                       "Someone may be listening in on the connection, or the server was set up anew."),
                                     where)
                 << wxT("\n\n") << _("Key accepted before:") << wxT("\n") << peer.previous << wxT("\n\n")
                 << wxString::Format(_("New key (%s), SHA-256 fingerprint:"), peer.keyType) << wxT("\n")
                 << fingerprint << wxT("\n\n")
                 << _("Connect only if your hosting provider confirms the new key. Do you trust the new key?");
        } else {
            request.caption = _("Unknown server");
            text << wxString::Format(_("The server %s is not known yet."), where) << wxT("\n\n")
                 << wxString::Format(_("Its host key (%s), SHA-256 fingerprint:"), peer.keyType) << wxT("\n")
                 << fingerprint << wxT("\n\n")
                 << _("Compare the fingerprint with the one your hosting provider gives you. Do you trust this "
                      "server? Its key will be remembered.");
        }
    } else {
        wxString details;
        details << wxString::Format(_("Issued to: %s"), peer.subject) << wxT("\n")
                << wxString::Format(_("Issued by: %s"), peer.issuer) << wxT("\n")
                << wxString::Format(_("Valid until: %s"), peer.validUntil);
        if (peer.Changed()) {
            wxString previous = peer.previous;
            if (previous.length() > 48) previous = previous.Left(47) + wxT("\n") + previous.Mid(48);
            request.caption = _("The server's certificate has changed");
            request.noFirst = true;
            text << wxString::Format(_("WARNING: the certificate of the server %s has CHANGED since you accepted it. "
                                       "Someone may be listening in on the connection, or the hosting provider "
                                       "has replaced the certificate."),
                                     where)
                 << wxT("\n\n") << details << wxT("\n\n") << _("Fingerprint accepted before:") << wxT("\n")
                 << previous << wxT("\n\n") << _("New SHA-256 fingerprint:") << wxT("\n") << fingerprint
                 << wxT("\n\n")
                 << _("Connect only if your hosting provider confirms the new fingerprint. Do you trust the new "
                      "certificate?");
        } else {
            request.caption = _("Untrusted certificate");
            text << wxString::Format(_("The server %s presented a certificate that this computer does not trust: %s."),
                                     where, peer.reason)
                 << wxT("\n\n") << details << wxT("\n\n") << _("SHA-256 fingerprint:") << wxT("\n")
                 << fingerprint << wxT("\n\n")
                 << _("Compare the fingerprint with the one your hosting provider gives you. Do you trust this "
                      "certificate? It will be remembered for this server.");
        }
    }
    // The message box shows lines as they are: a sentence of two hundred
    // characters would make it wider than many screens.
    request.message = WrapAtBlanks(text, 100);
    return request;
}

bool CVLONetManager::TestServer(ServerRecord* server) {
    VTRACE_SCOPE(kSource, L"CVLONetManager::TestServer");
    if (!m_initialised || !server) VTRACE_RETURN(0);
    // A new run of requests: a server refused in an earlier one is asked
    // about again.
    if (m_requests.empty()) m_refusedPeers.clear();
    // The server's root, whatever the remote folder: the test is whether a
    // login works. The root copy keeps what a prompt filled in.
    ServerRecord root = *server;
    root.currentPath = wxT("/");
    wxString url, proxy;
    int protocol = 0;
    if (!Target(root, url, protocol, proxy)) VTRACE_RETURN(0);
    server->ServerUser = root.ServerUser;
    server->ServerPass = root.ServerPass;
    const uint32_t job = m_worker->getDirListing(url, protocol, m_handler.get(), proxy, server->PassiveMode,
                                                 wxString(), 0, nullptr, TRANSFER_BINARY, nullptr);
    Remember(job, server, NET_TEST, wxT("/"));
    VTRACE_RETURN(job != FTP_NO_JOB);
}

bool CVLONetManager::DownloadFile(ServerRecord* server, const wxString& localName, const wxString& remoteName) {
    VTRACE_SCOPE(kSource, L"CVLONetManager::DownloadFile");
    if (!m_initialised || !server || server->localDir.empty()) VTRACE_RETURN(0);
    wxString url, proxy;
    int protocol = 0;
    if (!Target(*server, url, protocol, proxy)) VTRACE_RETURN(0);
    const uint32_t job =
        m_worker->getFile(url + remoteName, protocol, server->localDir + localName, proxy, m_handler.get(),
                          server->PassiveMode, nullptr, CONFIRM_CHECK, 0, 0, wxDateTime(), false, TRANSFER_BINARY);
    Remember(job, server, NET_DOWNLOAD, remoteName, localName);
    VTRACE_RETURN(job != FTP_NO_JOB);
}

bool CVLONetManager::DeleteFile(ServerRecord* server, const wxString& relativeName) {
    VTRACE_SCOPE(kSource, L"CVLONetManager::DeleteFile");
    if (!m_initialised || !server) VTRACE_RETURN(0);
    wxString url, proxy, folder, file;
    int protocol = 0;
    if (!Target(*server, url, protocol, proxy)) VTRACE_RETURN(0);
    SplitName(relativeName, folder, file);
    const uint32_t job =
        m_worker->delFile(url + folder, protocol, file, proxy, m_handler.get(), server->PassiveMode, nullptr);
    Remember(job, server, NET_DELETE, relativeName);
    VTRACE_RETURN(job != FTP_NO_JOB);
}

bool CVLONetManager::DeleteFiles(const wxArrayString& names, ServerRecord* server) {
    VTRACE_SCOPE(kSource, L"CVLONetManager::DeleteFiles");
    if (!m_initialised) VTRACE_RETURN(0);
    m_worker->EnterLoop(-1);
    for (const wxString& name : names) DeleteFile(server, name);
    m_worker->LeaveLoop();
    VTRACE_RETURN(1);
}

bool CVLONetManager::SendFile(const wxString& relativeName, ServerRecord* server, bool targetMissing) {
    VTRACE_SCOPE(kSource, L"CVLONetManager::SendFile");
    if (!m_initialised || !server || server->localDir.empty()) VTRACE_RETURN(0);
    wxString url, proxy, folder, file;
    int protocol = 0;
    if (!Target(*server, url, protocol, proxy)) VTRACE_RETURN(0);
    SplitName(relativeName, folder, file);
    VTRACE_WRITE(TS_MESSAGE, wxT("UPLOADING FILE IN THE VLONETMANAGER: ") + server->Url + server->currentPath + relativeName);
    // The publication compared the site with the server's listing and
    // replaces every file it sends: the upload asks nothing about it first.
    const uint32_t job = m_worker->putFile(server->localDir + relativeName, protocol, url + folder, file, proxy,
                                           m_handler.get(), server->PassiveMode, nullptr, false, 0, TRANSFER_BINARY,
                                           false, true, targetMissing);
    Remember(job, server, NET_UPLOAD, relativeName);
    VTRACE_RETURN(job != FTP_NO_JOB);
}

bool CVLONetManager::SendRecord(const wxString& localPath, const wxString& remoteName, ServerRecord* server) {
    VTRACE_SCOPE(kSource, L"CVLONetManager::SendRecord");
    if (!m_initialised || !server || localPath.empty()) VTRACE_RETURN(0);
    wxString url, proxy, folder, file;
    int protocol = 0;
    if (!Target(*server, url, protocol, proxy)) VTRACE_RETURN(0);
    SplitName(remoteName, folder, file);
    const uint32_t job = m_worker->putFile(localPath, protocol, url + folder, file, proxy, m_handler.get(),
                                           server->PassiveMode, nullptr, false, 0, TRANSFER_BINARY, false, true,
                                           false);
    Remember(job, server, NET_RECORD, remoteName, localPath);
    VTRACE_RETURN(job != FTP_NO_JOB);
}

wxArrayString CVLONetManager::FoldersToMake(const wxArrayString& names, const std::set<wxString>* presentFolders) {
    wxArrayString folders;
    for (const wxString& folder : CollectFolders(names))
        if (!presentFolders || !presentFolders->count(folder)) folders.Add(folder);
    return folders;
}

wxArrayString CVLONetManager::CollectFolders(const wxArrayString& names) {
    // Every folder above each name, each once, in the order first met. A
    // shop's listing has thousands of names in a handful of folders: each
    // name is looked at once, and a folder only when it is new.
    wxArrayString folders;
    std::unordered_set<std::wstring> seen;
    for (const wxString& name : names) {
        const std::wstring& text = name.ToStdWstring();
        for (size_t slash = text.find(L'/'); slash != std::wstring::npos; slash = text.find(L'/', slash + 1)) {
            const std::wstring path = text.substr(0, slash + 1);
            if (path != L"/" && seen.insert(path).second) folders.Add(wxString(path));
        }
    }
    return folders;
}

int CVLONetManager::SendFiles(const wxArrayString& names, ServerRecord* server,
                              const std::set<wxString>* absentFolders,
                              const std::set<wxString>* presentFolders) {
    VTRACE_SCOPE(kSource, L"CVLONetManager::SendFiles");
    if (!m_initialised) VTRACE_RETURN(0);
    const wxArrayString folders = FoldersToMake(names, presentFolders);
    if (!folders.empty()) CreateDirs(folders, server);
    m_worker->EnterLoop(-1);
    for (const wxString& name : names) {
        const int slash = name.Find(wxT('/'), true);
        const wxString folder = slash == wxNOT_FOUND ? wxString() : name.Left(slash + 1);
        SendFile(name, server, absentFolders && absentFolders->count(folder) > 0);
    }
    m_worker->LeaveLoop();
    VTRACE_RETURN(static_cast<long>(folders.size()));
}

bool CVLONetManager::CreateDirs(const wxArrayString& folders, ServerRecord* server) {
    VTRACE_SCOPE(kSource, L"CVLONetManager::CreateDirs");
    if (!m_initialised || !server || server->localDir.empty()) VTRACE_RETURN(0);
    wxString url, proxy;
    int protocol = 0;
    if (!Target(*server, url, protocol, proxy)) VTRACE_RETURN(0);
    bool queued = true;
    m_worker->EnterLoop(-1);
    for (const wxString& folder : folders) {
        const uint32_t job = m_worker->putNewDir(url + folder, protocol, proxy, m_handler.get(), server->PassiveMode,
                                                 nullptr, 0, TRANSFER_BINARY);
        Remember(job, server, NET_FOLDER, folder);
        queued = queued && job != FTP_NO_JOB;
    }
    m_worker->LeaveLoop();
    VTRACE_RETURN(queued);
}

bool CVLONetManager::CreateRemoteFolder(ServerRecord* server) {
    VTRACE_SCOPE(kSource, L"CVLONetManager::CreateRemoteFolder");
    if (!m_initialised || !server || server->currentPath == wxT("/") || server->currentPath.empty()) VTRACE_RETURN(0);
    // Every level of the path, from the top: a folder can only be made in
    // one that is there, and a level that is there already counts as made.
    bool queued = true;
    m_worker->EnterLoop(-1);
    for (const wxString& path : FolderLevels(server->currentPath)) {
        if (!CreateFolderLevel(server, path)) {
            queued = false;
            break;
        }
    }
    m_worker->LeaveLoop();
    VTRACE_RETURN(queued);
}

bool CVLONetManager::CreateFolderLevel(ServerRecord* server, const wxString& path) {
    ServerRecord level = *server;
    level.currentPath = path;
    wxString url, proxy;
    int protocol = 0;
    if (!Target(level, url, protocol, proxy)) return false;
    const uint32_t job =
        m_worker->putNewDir(url, protocol, proxy, m_handler.get(), server->PassiveMode, nullptr, 0, TRANSFER_BINARY);
    Remember(job, server, NET_FOLDER, path);
    return job != FTP_NO_JOB;
}

wxArrayString CVLONetManager::FolderLevels(const wxString& folder) {
    wxArrayString levels;
    wxString path = wxT("/");
    for (const wxString& part : wxSplit(folder, '/', 0)) {
        if (part.empty()) continue;
        path += part + wxT("/");
        levels.Add(path);
    }
    return levels;
}

bool CVLONetManager::ListFolders(const wxArrayString& folders, ServerRecord* server) {
    VTRACE_SCOPE(kSource, L"CVLONetManager::ListFolders");
    if (!m_initialised || !server) VTRACE_RETURN(0);
    wxString url, proxy;
    int protocol = 0;
    if (!Target(*server, url, protocol, proxy)) VTRACE_RETURN(0);
    bool queued = true;
    m_worker->EnterLoop(-1);
    for (const wxString& folder : folders) {
        const uint32_t job = m_worker->getDirListing(url + folder, protocol, m_handler.get(), proxy,
                                                    server->PassiveMode, wxString(), 0, nullptr, TRANSFER_BINARY,
                                                    nullptr);
        Remember(job, server, NET_LIST, folder);
        queued = queued && job != FTP_NO_JOB;
    }
    m_worker->LeaveLoop();
    VTRACE_RETURN(queued);
}

int CVLONetManager::GetPendingCount() const {
    if (!m_initialised) return 0;
    // A request leaves the map when the handler sees its job's final state
    // (or finds the job gone), so the map holds exactly the jobs still to
    // report. Asking the engine about each of them instead, under its lock,
    // after every result made a publication quadratic in its files and kept
    // the worker waiting for that lock between its commands.
    return static_cast<int>(m_requests.size());
}

int CVLONetManager::GetPendingCount(int kind) const {
    if (!m_initialised) return 0;
    int count = 0;
    for (const auto& request : m_requests)
        if (request.second.kind == kind) ++count;
    return count;
}

void CVLONetManager::CancelAll() {
    if (!m_initialised) return;
    // Only this manager's jobs: others on the same worker go on.
    std::vector<uint32_t> jobs;
    for (const auto& entry : m_requests) jobs.push_back(entry.first);
    for (uint32_t id : jobs) {
        // An upload under way may be inside the replacement of its live
        // file, which the cancel breaks off: its end is waited for.
        const auto request = m_requests.find(id);
        const ftpWorkerMsg* job = m_worker->getJob(id);
        if (request != m_requests.end() && request->second.kind == NET_UPLOAD && job &&
            (job->GetState() == STATE_STARTED || job->GetState() == STATE_TRANSFERRING)) {
            m_cancelledRunning[id] = request->second;
            m_requests.erase(request);
        }
        m_worker->cancelJob(static_cast<int>(id), false);
    }
    m_worker->ResetConnections(-1);
}

}  // namespace vostrell
