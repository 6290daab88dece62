#include "transfer/FtpWorkerBase.h"

#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "transfer/AutoTransferModeManager.h"
#include "transfer/ftpWorkerCmd_POST.h"
#include "transfer/folderHelper.h"
#include "transfer/ftpWorkerThreadPool.h"
#include "transfer/tbFtpWalkTree.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/zipstrm.h>

namespace vostrell {

namespace {

const wchar_t* const kSource = L"..\\FtpWorkerBase";

using Guard = std::lock_guard<std::recursive_mutex>;

#define FACADE_LOG(name, level, text) VTRACE_LOG(kSource, name, level, text)

void DeletePostFields(PostFieldList* fields) { delete fields; }

void LogUnsafeName(const wchar_t* function, const wxString& name) {
    FACADE_LOG(function, TS_WARNING,
               wxString::Format(wxT("Skipped entry '%s': its name is not safe to join to a folder"),
                                name));
}

// A folder URL and a name or a relative path below it.
wxString JoinUrl(const wxString& folderUrl, const wxString& relative) {
    wxString url = folderUrl;
    if (!url.EndsWith(wxT("/"))) url += wxT('/');
    return url + relative;
}

// A local folder and a relative path of "/"-separated components below it
// (the caller has checked it with IsSafeRelativePath).
wxString JoinLocal(const wxString& folder, const wxString& relative) {
    wxFileName path = wxFileName::DirName(folder);
    const wxArrayString parts = wxSplit(relative, wxT('/'), wxT('\0'));
    for (size_t i = 0; i + 1 < parts.size(); ++i) path.AppendDir(parts[i]);
    path.SetFullName(parts.Last());
    return path.GetFullPath();
}

// The folder URL that many folders further up. False when the URL's path has
// fewer folders: a link target never climbs above the server's root into the
// host part of the URL.
bool ClimbFolders(const wxString& folderUrl, int steps, wxString& out) {
    size_t pathStart = 0;
    const size_t scheme = folderUrl.find(wxT("://"));
    if (scheme != wxString::npos) {
        pathStart = folderUrl.find(wxT('/'), scheme + 3);
        if (pathStart == wxString::npos) pathStart = folderUrl.length();
    }
    wxString url = folderUrl;
    for (int i = 0; i < steps; ++i) {
        if (url.EndsWith(wxT("/"))) url.RemoveLast();
        const size_t slash = url.rfind(wxT('/'));
        if (url.length() <= pathStart || slash == wxString::npos || slash < pathStart)
            return false;
        url.Truncate(slash);
    }
    out = url;
    return true;
}

// Where a listed link points: the folder URL its target lies in and the
// target's path relative to it (also its path below the local folder).
// False, with a log line, for a target that cannot be fetched safely.
bool ResolveLinkTarget(const wxString& linkText, const wxString& folderUrl, wxString& url,
                       wxString& relative) {
    const wchar_t* const function = L"FtpWorkerBase::getFiles";
    const int arrow = linkText.Find(wxT("-> "));
    wxString target = arrow == wxNOT_FOUND ? linkText : linkText.Mid(arrow + 3);
    if (target.StartsWith(wxT("/"))) {
        FACADE_LOG(function, TS_MESSAGE,
                   wxString::Format(wxT("Skipped link '%s': its target is absolute"), linkText));
        return false;
    }
    if (target.StartsWith(wxT("./"))) target = target.Mid(2);
    const int steps = StripParentSteps(target, relative);
    if (!ClimbFolders(folderUrl, steps, url)) {
        FACADE_LOG(function, TS_WARNING,
                   wxString::Format(wxT("Skipped link '%s': its target lies above the server's "
                                        "root"),
                                    linkText));
        return false;
    }
    if (!IsSafeRelativePath(relative)) {
        LogUnsafeName(function, linkText);
        return false;
    }
    return true;
}

}  // namespace

wxBEGIN_EVENT_TABLE(FtpWorkerBase, wxEvtHandler)
    EVT_COMMAND(wxID_ANY, wxEVT_FTPJOB_STATE, FtpWorkerBase::OnJobEvent)
    EVT_COMMAND(wxID_ANY, wxEVT_FTPJOB_PROGRESS, FtpWorkerBase::OnJobEvent)
wxEND_EVENT_TABLE()

FtpWorkerBase::FtpWorkerBase(wxEvtHandler* defaultHandler, int /*unused*/)
    : m_defaultHandler(defaultHandler) {
    m_threadPool = new ThreadPool(this);
    m_treeWalks.reset(new tbTreeWalkManager(this));
}

FtpWorkerBase::~FtpWorkerBase() {
    DeleteThreadPool();
    // The tree walks go first and outside the jobs lock: a zip walk waits
    // for its thread, which may be queueing jobs here.
    m_treeWalks.reset();
    Guard lock(m_jobsLock);
    FACADE_LOG(L"FtpWorkerBase::~FtpWorkerBase", TS_MESSAGE,
               wxT("Clear job queue and job message list"));
    deleteJobMessageMap();
    m_treeWalks.reset();
    // A deferred record is also in the jobs map and was deleted with it.
    m_toBeDeleted.clear();
    m_jobs.clear();
    FreeRetired();
}

void FtpWorkerBase::deleteJobMessageMap() {
    Guard lock(m_jobsLock);
    for (auto& entry : m_jobs) {
        FACADE_LOG(L"FtpWorkerBase::deleteJobMessageMap", TS_VERBOSE,
                   wxString::Format(wxT("Delete job %u."), entry.first));
        delete entry.second;
    }
    m_jobs.clear();
}

// ------------------------------------------------------------------ adders

ftpWorkerMsg* FtpWorkerBase::NewJob(wxEvtHandler* handler, bool listHidden) {
    Guard lock(m_jobsLock);
    return new ftpWorkerMsg(m_nextJobNumber++, handler, listHidden);
}

ftpWorkerMsg* FtpWorkerBase::NewJob(wxEvtHandler* handler, int taskType, int protocol,
                                    const wxString& proxy, bool passive,
                                    PostFieldList* formFields) {
    ftpWorkerMsg* job = NewJob(handler, m_listHidden);
    job->taskType = taskType;
    job->protocol = protocol;
    job->proxy = proxy;
    job->passive = passive;
    job->formFields = formFields;
    return job;
}

wxEvtHandler* FtpWorkerBase::HandlerOrDefault(wxEvtHandler* handler) const {
    return handler ? handler : m_defaultHandler;
}

uint32_t FtpWorkerBase::StoreJob(ftpWorkerMsg* job, int serverId, const wchar_t* traceName,
                                 const wchar_t* format) {
    // Under the lock the worker cannot take the job yet, so the record may
    // still be read here even when it has no handler (the worker frees those).
    Guard lock(m_jobsLock);
    const uint32_t number = job->jobId;
    AddJob(job, serverId);
    const wxString line = wxString(format).Contains(wxT("%d"))
                              ? wxString::Format(format, number, job->serverId)
                              : wxString::Format(format, number);
    TraceWrite(kSource, traceName, __LINE__, TS_MESSAGE, line);
    return number;
}

uint32_t FtpWorkerBase::StoreJobOnNextServer(ftpWorkerMsg* job, const wchar_t* traceName,
                                             const wchar_t* format) {
    // The job takes the next job server without using it up: the server
    // stays chosen for the jobs that follow.
    Guard lock(m_jobsLock);
    job->serverId = m_nextJobServer;
    return StoreJob(job, -1, traceName, format);
}

uint32_t FtpWorkerBase::getFile(const wxString& remoteUrl, int protocol, const wxString& localPath,
                                const wxString& proxy, wxEvtHandler* handler, bool passive,
                                PostFieldList* formFields, int confirmMode, int clientId,
                                const uint64_t& fileSize, const wxDateTime& remoteTime,
                                bool reservedFlag, int transferMode) {
    const bool toBuffer = localPath.empty();
    ftpWorkerMsg* job = NewJob(HandlerOrDefault(handler), toBuffer ? TASK_GET_BUFFER : TASK_GET_FILE,
                               protocol, proxy, passive, formFields);
    job->remoteUrl = remoteUrl;
    job->localPath = localPath;
    job->clientId = clientId;
    job->fileSize = fileSize;
    job->remoteTime = remoteTime;
    job->reservedFlag = reservedFlag;
    job->transferMode = transferMode;
    if (toBuffer) {
        job->confirmMode = CONFIRM_NONE;
        job->buffer = new ReceiveBuffer;
    } else {
        job->confirmMode = confirmMode;
        if (confirmMode == CONFIRM_RESUME) job->resumePosition = -1;
    }
    return StoreJob(job, -1, L"FtpWorkerBase::getFile",
                    wxT("Adding job %u for server %d to perform a GET FILE"));
}

uint32_t FtpWorkerBase::getFileInfo(const wxString& remoteUrl, int protocol, const wxString& proxy,
                                    wxEvtHandler* handler, bool passive,
                                    PostFieldList* formFields) {
    ftpWorkerMsg* job = NewJob(HandlerOrDefault(handler), TASK_GET_FILE_INFO, protocol, proxy,
                               passive, formFields);
    job->remoteUrl = remoteUrl;
    return StoreJob(job, -1, L"FtpWorkerBase::getFileInfo",
                    wxT("Adding job %u for server %d to perform a GET FILE INFO"));
}

uint32_t FtpWorkerBase::getStream(const wxString& remoteUrl, int protocol, const wxString& proxy,
                                  wxOutputStream* stream, wxEvtHandler* handler, bool passive,
                                  int clientId, PostFieldList* formFields,
                                  const uint64_t& fileSize, const wxDateTime& remoteTime,
                                  int transferMode) {
    ftpWorkerMsg* job = NewJob(HandlerOrDefault(handler), TASK_GET_STREAM, protocol, proxy,
                               passive, formFields);
    job->remoteUrl = remoteUrl;
    job->stream = stream;
    job->clientId = clientId;
    job->fileSize = fileSize;
    job->remoteTime = remoteTime;
    job->transferMode = transferMode;
    job->confirmMode = CONFIRM_NONE;
    return StoreJob(job, -1, L"FtpWorkerBase::getStream",
                    wxT("Adding job %u for server %d to perform a GET STREAM"));
}

uint32_t FtpWorkerBase::getZipStream(const wxString& remoteUrl, int protocol,
                                     const wxString& proxy, wxOutputStream* stream,
                                     wxEvtHandler* handler, bool passive, int clientId,
                                     const uint64_t& fileSize, int transferMode) {
    ftpWorkerMsg* job = NewJob(HandlerOrDefault(handler), TASK_GET_ZIP_STREAM, protocol, proxy,
                               passive, nullptr);
    job->remoteUrl = remoteUrl;
    job->stream = stream;
    job->clientId = clientId;
    job->fileSize = fileSize;
    job->transferMode = transferMode;
    job->confirmMode = CONFIRM_NONE;
    return StoreJob(job, -1, L"FtpWorkerBase::getZipStream",
                    wxT("Adding job %u for server %d to perform a GET ZIP STREAM"));
}

uint32_t FtpWorkerBase::putFile(const wxString& localPath, int protocol, const wxString& remoteUrl,
                                const wxString& remoteName, const wxString& proxy,
                                wxEvtHandler* handler, bool passive, PostFieldList* formFields,
                                bool resume, int clientId, int transferMode,
                                bool listAfterUpload, bool knownTarget, bool targetMissing) {
    ftpWorkerMsg* job = NewJob(handler, TASK_PUT_FILE, protocol, proxy, passive, formFields);
    job->localPath = localPath;
    if (remoteName.empty()) {
        job->remoteUrl = remoteUrl;
    } else {
        job->SetRemoteFolderUrl(remoteUrl);
        job->remoteName = remoteName;
    }
    job->clientId = clientId;
    job->transferMode = transferMode;
    job->confirmMode = knownTarget ? CONFIRM_NONE : CONFIRM_CHECK;
    if (knownTarget && targetMissing) job->conflictResult = CONFLICT_TARGET_MISSING;
    wxULongLong size = wxFileName::FileExists(localPath) ? wxFileName::GetSize(localPath)
                                                         : wxInvalidSize;
    job->fileSize = size == wxInvalidSize ? UINT64_MAX : size.GetValue();
    if (listAfterUpload) job->message = wxT("RDIR");
    if (resume) job->resumePosition = -1;
    return StoreJob(job, -1, L"FtpWorkerBase::putFile",
                    wxT("Adding job %u for server %d to perform a PUT FILE"));
}

uint32_t FtpWorkerBase::putFolder(const wxString& localFolder, int protocol,
                                  const wxString& folderUrl, const wxString& remoteName,
                                  const wxString& proxy, wxEvtHandler* handler, bool passive,
                                  int clientId, int transferMode, int serverId,
                                  bool listAfterUpload) {
    ftpWorkerMsg* job = NewJob(handler, TASK_PUT_FOLDER, protocol, proxy, passive, nullptr);
    job->localPath = localFolder;
    job->SetRemoteFolderUrl(folderUrl);
    job->remoteName = remoteName;
    job->clientId = clientId;
    job->transferMode = transferMode;
    job->confirmMode = CONFIRM_NONE;
    if (listAfterUpload) job->message = wxT("RDIR");
    return StoreJob(job, serverId, L"FtpWorkerBase::putFolder",
                    wxT("Adding job %u for server %d to perform a PUT FOLDER"));
}

uint32_t FtpWorkerBase::putBuffer(const wxString& text, int protocol, const wxString& folderUrl,
                                  const wxString& remoteName, const wxString& proxy,
                                  wxEvtHandler* handler, bool passive, PostFieldList* formFields,
                                  int transferMode) {
    ftpWorkerMsg* job = NewJob(handler, TASK_PUT_BUFFER, protocol, proxy, passive, formFields);
    job->message = text;
    job->SetRemoteFolderUrl(folderUrl);
    job->remoteName = remoteName;
    job->transferMode = transferMode;
    job->confirmMode = CONFIRM_CHECK;
    return StoreJobOnNextServer(job, L"FtpWorkerBase::putBuffer",
                                wxT("Adding job %u for server %d to perform a PUT BUFFER"));
}

uint32_t FtpWorkerBase::putNewDir(const wxString& folderUrl, int protocol, const wxString& proxy,
                                  wxEvtHandler* handler, bool passive, PostFieldList* formFields,
                                  int clientId, int transferMode) {
    ftpWorkerMsg* job = NewJob(handler, TASK_PUT_NEW_DIR, protocol, proxy, passive, formFields);
    wxString url = folderUrl;
    if (url.EndsWith(wxT("/"))) url.RemoveLast();
    const int slash = url.Find(wxT('/'), true);
    job->SetRemoteFolderUrl(slash == wxNOT_FOUND ? wxString() : url.Left(slash));
    job->remoteName = slash == wxNOT_FOUND ? url : url.Mid(slash + 1);
    job->clientId = clientId;
    job->transferMode = transferMode;
    Guard lock(m_jobsLock);
    const uint32_t number = job->jobId;
    AddJob(job, -1);
    // The URL may carry the password: only a masked copy reaches the log.
    FACADE_LOG(L"FtpWorkerBase::putNewDir", TS_MESSAGE,
               wxString::Format(wxT("Adding job %u to perform a PUT NEW DIR: %s"), number,
                                MaskUrlPassword(folderUrl)));
    return number;
}

uint32_t FtpWorkerBase::rename(const wxString& folderUrl, int protocol, const wxString& oldName,
                               const wxString& newName, const wxString& proxy,
                               wxEvtHandler* handler, bool passive, PostFieldList* formFields) {
    ftpWorkerMsg* job = NewJob(handler, TASK_RENAME, protocol, proxy, passive, formFields);
    job->SetRemoteFolderUrl(folderUrl);
    job->localPath = oldName;
    job->remoteName = newName;
    job->confirmMode = CONFIRM_CHECK;
    return StoreJob(job, -1, L"FtpWorkerBase::rename", wxT("Adding job %u to perform a RENAME"));
}

uint32_t FtpWorkerBase::delFile(const wxString& folderUrl, int protocol, const wxString& name,
                                const wxString& proxy, wxEvtHandler* handler, bool passive,
                                PostFieldList* formFields) {
    ftpWorkerMsg* job = NewJob(handler, TASK_DELETE_FILE, protocol, proxy, passive, formFields);
    job->SetRemoteFolderUrl(folderUrl);
    job->remoteName = name;
    job->confirmMode = CONFIRM_NONE;
    return StoreJob(job, -1, L"FtpWorkerBase::delFile",
                    wxT("Adding job %u for server %d to perform a DELETE FILE"));
}

uint32_t FtpWorkerBase::delFolder(const wxString& folderUrl, int protocol, const wxString& name,
                                  const wxString& proxy, wxEvtHandler* handler, bool passive,
                                  bool emptyFolder, PostFieldList* formFields) {
    if (!emptyFolder) {
        if (!m_treeWalks) {
            FACADE_LOG(L"FtpWorkerBase::delFolder", TS_WARNING,
                       wxT("No tree-walk manager to delete a whole folder tree"));
            return FTP_NO_JOB;
        }
        // The delete walk always works in passive mode.
        return m_treeWalks->StartDeleteWalk(folderUrl, protocol, name, proxy, handler, formFields,
                                            true);
    }
    ftpWorkerMsg* job = NewJob(handler, TASK_DEL_FOLDER, protocol, proxy, passive, formFields);
    job->SetRemoteFolderUrl(folderUrl);
    job->remoteName = name;
    job->confirmMode = CONFIRM_NONE;
    return StoreJobOnNextServer(job, L"FtpWorkerBase::delFolder",
                                wxT("Adding job %u for server %d to perform a DEL FOLDER"));
}

uint32_t FtpWorkerBase::delFolderWithContent(const wxString& folderUrl, int protocol,
                                             const wxString& name, const wxString& proxy,
                                             wxEvtHandler* handler, bool passive,
                                             PostFieldList* formFields) {
    ftpWorkerMsg* job =
        NewJob(handler, TASK_DEL_FOLDER_WITH_CONTENT, protocol, proxy, passive, formFields);
    job->SetRemoteFolderUrl(folderUrl);
    job->remoteName = name;
    job->confirmMode = CONFIRM_NONE;
    return StoreJobOnNextServer(
        job, L"FtpWorkerBase::delFolderWithContent",
        wxT("Adding job %u for server %d to perform a DEL FOLDER WITH CONTENT"));
}

uint32_t FtpWorkerBase::chmod(const wxString& folderUrl, int protocol, const wxString& name,
                              const wxString& permissions, const wxString& proxy,
                              wxEvtHandler* handler, bool passive, PostFieldList* formFields) {
    ftpWorkerMsg* job = NewJob(handler, TASK_CHMOD, protocol, proxy, passive, formFields);
    job->SetRemoteFolderUrl(folderUrl);
    job->remoteName = name;
    job->localPath = permissions;
    job->confirmMode = CONFIRM_NONE;
    return StoreJob(job, -1, L"FtpWorkerBase::chmod",
                    wxT("Adding job %u for server %d to do a CHMOD"));
}

uint32_t FtpWorkerBase::getDirListing(const wxString& folderUrl, int protocol,
                                      wxEvtHandler* handler, const wxString& proxy, bool passive,
                                      wxString localPath, int clientId, PostFieldList* formFields,
                                      int transferMode, void* listingContext) {
    ftpWorkerMsg* job = NewJob(handler, TASK_DIR_LISTING, protocol, proxy, passive, formFields);
    job->SetRemoteFolderUrl(folderUrl);
    job->localPath = localPath;
    job->clientId = clientId;
    job->transferMode = transferMode;
    job->listingContext = listingContext;
    job->confirmMode = CONFIRM_NONE;
    return StoreJob(job, -1, L"FtpWorkerBase::getDirListing",
                    wxT("Adding job %u for server %d to get a DIRECTORY LISTING"));
}

uint32_t FtpWorkerBase::postRequest(const wxString& url, const PostFieldList& formFields,
                                    wxEvtHandler* handler, const wxString& message) {
    ftpWorkerMsg* job = NewJob(handler, false);
    job->SetRemoteFolderUrl(url);
    // The record owns its copy and frees it with itself.
    job->SetOwnedFormFields(new PostFieldList(formFields), &DeletePostFields);
    job->message = message;
    job->protocol = PROTOCOL_HTTP;
    job->taskType = TASK_POST_REQUEST;
    job->confirmMode = CONFIRM_NONE;
    return StoreJob(job, -1, L"FtpWorkerBase::postRequest",
                    wxT("Adding job %u to perform a POST REQUEST"));
}

uint32_t FtpWorkerBase::getRequest(const wxString& url, wxEvtHandler* handler,
                                   const wxString& message) {
    ftpWorkerMsg* job = NewJob(handler, false);
    job->remoteUrl = url;
    job->message = message;
    job->protocol = PROTOCOL_HTTP;
    job->taskType = TASK_HTTP_GET;
    job->confirmMode = CONFIRM_NONE;
    return StoreJob(job, -1, L"FtpWorkerBase::getRequest",
                    wxT("Adding job %u to perform a HTTP GET request"));
}

// ----------------------------------------------------------------- batches

void FtpWorkerBase::YieldToGui() {
    // Through the base application class: without a GUI (the headless tests,
    // a command-line run) the application object is a console one, and
    // wxTheApp would cast it to the GUI class it is not.
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (app && wxThread::IsMain()) app->Yield(true);
}

void FtpWorkerBase::getFolder(const wxString& remoteFolderUrl, int protocol,
                              const wxString& localFolder, const wxString& proxy,
                              wxEvtHandler* handler, bool passive, PostFieldList* formFields,
                              int clientId, int transferMode) {
    FACADE_LOG(L"FtpWorkerBase::getFolder", TS_MESSAGE, wxT("Start loop to get a folder"));
    wxString url = remoteFolderUrl;
    while (url.EndsWith(wxT("/"))) url.RemoveLast();
    const wxString lastPart = url.AfterLast(wxT('/'));
    wxFileName target = wxFileName::DirName(localFolder);
    target.AppendDir(lastPart);
    const wxString targetPath = target.GetPath();
    if (!wxFileName::DirExists(targetPath)) {
        if (wxFileName::Mkdir(targetPath, 0777)) {
            if (handler) {
                wxCommandEvent created(wxEVT_FTPJOB_FOLDER_CREATED, 0);
                handler->ProcessEvent(created);
            }
        } else {
            platform::ShowErrorBox(_("Vostrell"),
                                   _("Cannot create local folder:\n\n") + targetPath);
        }
    }
    getDirListing(remoteFolderUrl, protocol, handler, proxy, passive, targetPath, clientId,
                  formFields, transferMode, nullptr);
}

void FtpWorkerBase::getFiles(const FolderEntryList& entries, int protocol,
                             const wxString& remoteFolderUrl, const wxString& localFolder,
                             const wxString& proxy, wxEvtHandler* handler, bool passive,
                             PostFieldList* formFields, bool includeFolders, int transferMode) {
    EnterLoop(-1);
    FACADE_LOG(L"FtpWorkerBase::getFiles", TS_MESSAGE, wxT("Start loop to get files"));
    int clientId;
    {
        Guard lock(m_jobsLock);
        clientId = ++m_lastClientId;
        m_keepNextJobServer = true;
    }
    for (const FolderEntry& entry : entries) {
        const wxString name = entry.GetName();
        if (entry.IsDir()) {
            if (includeFolders && !IsSafeEntryName(name)) {
                LogUnsafeName(L"FtpWorkerBase::getFiles", name);
            } else if (includeFolders) {
                // getFolder adds the folder's own name to the local folder.
                getFolder(JoinUrl(remoteFolderUrl, name), protocol, localFolder, proxy, handler,
                          passive, nullptr, clientId, transferMode);
            }
        } else if (entry.IsLink(false)) {
            wxString folderUrl, relative;
            if (ResolveLinkTarget(name, remoteFolderUrl, folderUrl, relative)) {
                // The listing describes the link, not its target: neither
                // size nor date is known.
                getFile(JoinUrl(folderUrl, relative), protocol, JoinLocal(localFolder, relative),
                        proxy, handler, passive, formFields, CONFIRM_CHECK, clientId,
                        FolderEntry::UNKNOWN_SIZE, entry.noDate, false, transferMode);
            }
        } else if (!IsSafeEntryName(name)) {
            LogUnsafeName(L"FtpWorkerBase::getFiles", name);
        } else {
            getFile(JoinUrl(remoteFolderUrl, name), protocol, JoinLocal(localFolder, name), proxy,
                    handler, passive, formFields, CONFIRM_CHECK, clientId, entry.GetSize(),
                    entry.modified, false, transferMode);
        }
        YieldToGui();
        if (IsLoopCancelled()) break;
    }
    {
        Guard lock(m_jobsLock);
        m_keepNextJobServer = false;
    }
    LeaveLoop();
}

void FtpWorkerBase::putFiles(const wxArrayString& names, int protocol,
                             const wxString& remoteFolderUrl, const wxString& proxy,
                             wxEvtHandler* handler, bool passive, const wxString& localFolder,
                             PostFieldList* formFields, int clientId, int transferMode,
                             bool listAfterUpload) {
    EnterLoop(-1);
    int server;
    {
        Guard lock(m_jobsLock);
        server = m_nextJobServer;
        m_keepNextJobServer = true;
        if (clientId == 0) clientId = ++m_lastClientId;
    }
    FACADE_LOG(L"FtpWorkerBase::putFiles", TS_MESSAGE,
               wxString::Format(wxT("Start loop to PUT FILES, current server is: %d"), server));
    for (const wxString& name : names) {
        if (!IsSafeEntryName(name)) {
            LogUnsafeName(L"FtpWorkerBase::putFiles", name);
            continue;
        }
        wxFileName path(localFolder, name);
        const wxString full = path.GetFullPath();
        if (wxFileName::DirExists(full)) {
            int nextServer;
            {
                Guard lock(m_jobsLock);
                nextServer = m_nextJobServer;
            }
            putFolder(full, protocol, remoteFolderUrl, name, proxy, handler, passive, clientId,
                      transferMode, nextServer, listAfterUpload);
        } else {
            putFile(full, protocol, remoteFolderUrl, name, proxy, handler, passive, formFields,
                    false, clientId, transferMode, listAfterUpload);
        }
        YieldToGui();
        if (IsLoopCancelled()) break;
    }
    {
        Guard lock(m_jobsLock);
        m_keepNextJobServer = false;
    }
    LeaveLoop();
}

void FtpWorkerBase::putFiles(const FolderEntryList& entries, int protocol,
                             const wxString& remoteFolderUrl, const wxString& proxy,
                             wxEvtHandler* handler, bool passive, const wxString& localFolder,
                             PostFieldList* formFields, int clientId, int transferMode,
                             bool listAfterUpload) {
    // The names are queued inside this batch: leaving it first would drop
    // the server the caller chose for the next jobs.
    EnterLoop(-1);
    wxArrayString names;
    bool cancelled = false;
    for (const FolderEntry& entry : entries) {
        names.Add(entry.GetName());
        YieldToGui();
        if (IsLoopCancelled()) {
            cancelled = true;
            break;
        }
    }
    if (!cancelled) {
        putFiles(names, protocol, remoteFolderUrl, proxy, handler, passive, localFolder,
                 formFields, clientId, transferMode, listAfterUpload);
        // A cancel that stopped the inner batch stays noted while this one is
        // open: take it here so that it does not stop the caller's next batch.
        IsLoopCancelled();
    }
    LeaveLoop();
}

// ------------------------------------------------------ job control, queries

void FtpWorkerBase::AddJob(ftpWorkerMsg* job, int serverId) {
    Guard lock(m_jobsLock);
    if (serverId <= 0) serverId = m_nextJobServer;
    if (job->serverId < 0 && serverId >= 0) {
        job->serverId = serverId;
        if (!m_keepNextJobServer) m_nextJobServer = -1;
    }
    m_jobs[job->jobId] = job;
    if (m_threadPool) m_threadPool->AddJobToQueue(job, true);
}

void FtpWorkerBase::cancelJob(int jobNumber, bool cleanUp) {
    if (jobNumber == -1) {
        if (m_cancelAllHook && !m_cancelAllHook(m_cancelAllContext)) return;
        {
            Guard lock(m_jobsLock);
            if (m_threadPool) m_threadPool->RemoveJob(nullptr);
            auto it = m_jobs.begin();
            while (it != m_jobs.end()) {
                const uint32_t number = it->first;
                ftpWorkerMsg* job = it->second;
                if (job && job->GetState() < STATE_FINISHED) {
                    FACADE_LOG(L"FtpWorkerBase::cancelJob", TS_MESSAGE,
                               wxString::Format(wxT("Cancel job %u (previous state %d)"), number,
                                                job->GetState()));
                    job->SetState(STATE_CANCELLED);
                }
                // A deferred job was handed to the clean-up already.
                if (cleanUp && !m_toBeDeleted.count(number) && SafeCleanUp(number, false, false)) {
                    it = m_jobs.begin();  // the map changed: start again
                    continue;
                }
                ++it;
            }
            if (m_loopDepth > 0) m_loopCancelled = true;
        }
        ResetConnections(-1);
        return;
    }

    {
        Guard lock(m_jobsLock);
        auto it = m_jobs.find(static_cast<uint32_t>(jobNumber));
        if (it == m_jobs.end() || !it->second) {
            FACADE_LOG(L"FtpWorkerBase::cancelJob", TS_WARNING,
                       wxString::Format(wxT("Tried to cancel job %d, but the job could not be "
                                            "found in the jobs_map."),
                                        jobNumber));
            return;
        }
        ftpWorkerMsg* job = it->second;
        if (job->GetState() < STATE_FINISHED) {
            FACADE_LOG(L"FtpWorkerBase::cancelJob", TS_MESSAGE,
                       wxString::Format(wxT("Canceled job %d (previous state %d)"), jobNumber,
                                        job->GetState()));
            job->SetState(STATE_CANCELLED);
            if (m_threadPool) m_threadPool->RemoveJob(job);
            if (cleanUp) SafeCleanUp(static_cast<uint32_t>(jobNumber), false, false);
        }
    }
    ResetConnections(-1);
}

void FtpWorkerBase::DeleteRecord(ftpWorkerMsg* job) {
    // The GUI thread reads the records that getJob hands out without holding
    // the jobs lock. A clean-up asked for on another thread (the zip walk's
    // thread) takes the record out of the jobs map at once, so nobody finds
    // it any more, but frees it on the GUI thread when that thread next
    // handles its events: a record is never held across that by the code
    // that reads it.
    if (wxThread::IsMain()) {
        delete job;
        return;
    }
    m_retired.push_back(job);
    if (m_retired.size() == 1) CallAfter(&FtpWorkerBase::FreeRetiredRecords);
}

void FtpWorkerBase::FreeRetiredRecords() {
    Guard lock(m_jobsLock);
    FreeRetired();
}

void FtpWorkerBase::FreeRetired() {
    for (ftpWorkerMsg* job : m_retired) delete job;
    m_retired.clear();
}

bool FtpWorkerBase::SafeCleanUp(uint32_t jobNumber, bool keepRecord, bool force) {
    Guard lock(m_jobsLock);
    for (auto it = m_toBeDeleted.begin(); it != m_toBeDeleted.end();) {
        if (m_threadPool && m_threadPool->IsJobInUse(it->first)) {
            ++it;
            continue;
        }
        FACADE_LOG(L"FtpWorkerBase::SafeCleanUp", TS_MESSAGE,
                   wxString::Format(
                       wxT("Delete job %u permanently (was in use during previous attempt)."),
                       it->first));
        m_jobs.erase(it->first);
        DeleteRecord(it->second);
        it = m_toBeDeleted.erase(it);
    }

    auto it = m_jobs.find(jobNumber);
    if (it == m_jobs.end() || !it->second) return true;
    ftpWorkerMsg* job = it->second;
    if (keepRecord) {
        FACADE_LOG(L"FtpWorkerBase::SafeCleanUp", TS_MESSAGE,
                   wxString::Format(
                       wxT("Delete job %u for server %d from jobs list, but keep job message."),
                       jobNumber, job->serverId));
        m_jobs.erase(it);
        return true;
    }
    if (!force && m_threadPool && m_threadPool->IsJobInUse(jobNumber)) {
        FACADE_LOG(L"FtpWorkerBase::SafeCleanUp", TS_WARNING,
                   wxString::Format(wxT("Wanted to delete job %u with state %d permanently, but "
                                        "job still in use."),
                                    jobNumber, job->GetState()));
        m_toBeDeleted[jobNumber] = job;
        // The caller is done with the job and its handler may go away: the
        // worker's remaining state changes are not posted to it.
        job->MuteEvents();
        return false;
    }
    FACADE_LOG(L"FtpWorkerBase::SafeCleanUp", TS_MESSAGE,
               wxString::Format(wxT("Delete job %u for server %d with state %d permanently."),
                                jobNumber, job->serverId, job->GetState()));
    m_toBeDeleted.erase(jobNumber);
    m_jobs.erase(it);
    DeleteRecord(job);
    return true;
}

bool FtpWorkerBase::SafeRestoreJob(uint32_t jobNumber) {
    Guard lock(m_jobsLock);
    auto it = m_jobs.find(jobNumber);
    if (it != m_jobs.end() && it->second) return true;
    auto deferred = m_toBeDeleted.find(jobNumber);
    if (deferred != m_toBeDeleted.end()) {
        m_jobs[jobNumber] = deferred->second;
        m_toBeDeleted.erase(deferred);
        FACADE_LOG(L"FtpWorkerBase::SafeRestoreJob", TS_MESSAGE,
                   wxString::Format(wxT("Restored job %u to the jobs map."), jobNumber));
        return true;
    }
    FACADE_LOG(L"FtpWorkerBase::SafeRestoreJob", TS_WARNING,
               wxString::Format(wxT("Could not restored job %u to jobs-map. To-be-deleted queue "
                                    "size: %d."),
                                jobNumber, (int)m_toBeDeleted.size()));
    return false;
}

void FtpWorkerBase::cleanUp(uint32_t jobNumber, const wxCommandEvent& event) {
    FACADE_LOG(L"FtpWorkerBase::cleanUp", TS_MESSAGE,
               wxString::Format(wxT("Cleaning up job %u"), jobNumber));
    if (IsFinalJobState(static_cast<int>(event.GetExtraLong())))
        SafeCleanUp(jobNumber, false, false);
}

ftpWorkerMsg* FtpWorkerBase::getJob(uint32_t jobNumber, bool* toBeDeleted) {
    Guard lock(m_jobsLock);
    if (toBeDeleted) *toBeDeleted = m_toBeDeleted.count(jobNumber) > 0;
    auto it = m_jobs.find(jobNumber);
    return it == m_jobs.end() ? nullptr : it->second;
}

int FtpWorkerBase::searchJobQonClientId(int clientId) {
    Guard lock(m_jobsLock);
    int count = 0;
    for (const auto& entry : m_jobs)
        if (entry.second && entry.second->clientId == clientId && !m_toBeDeleted.count(entry.first))
            ++count;
    FACADE_LOG(L"FtpWorkerBase::searchJobQonClientId", TS_VERBOSE,
               wxString::Format(wxT("Number of jobs with client_id '%d': %d"), clientId, count));
    return count;
}

bool FtpWorkerBase::HasDeferredClientJob(int clientId, uint32_t jobNumber) {
    Guard lock(m_jobsLock);
    for (const auto& entry : m_toBeDeleted)
        if (entry.second && entry.second->clientId == clientId &&
            (jobNumber == 0 || entry.first != jobNumber))
            return true;
    return false;
}

bool FtpWorkerBase::getJobStatistics(FtpWorkerStatistics& statistics, bool throttled) {
    Guard lock(m_jobsLock);
    if (m_jobs.empty()) {
        statistics.valid = false;
        return true;
    }
    if (throttled && !statistics.CheckInterval(200)) return false;
    statistics.valid = true;
    statistics.Reset();
    statistics.totalJobs = static_cast<int32_t>(m_jobs.size());
    // The byte sums are 64-bit so transfers past 2 GiB keep their figure;
    // each addition in double precision, then cut to whole bytes.
    auto add = [](int64_t& sum, double value) {
        sum = static_cast<int64_t>(static_cast<double>(sum) + value);
    };
    for (const auto& entry : m_jobs) {
        const ftpWorkerMsg* job = entry.second;
        if (!job) continue;
        switch (job->GetState()) {
            case STATE_QUEUED:
                ++statistics.queuedJobs;
                break;
            case STATE_STARTED:
            case STATE_TRANSFERRING:
                if (job->paused || job->taskType == TASK_CLOSE_CONNECTION) break;
                if (job->confirmMode == CONFIRM_ASK &&
                    job->conflictResult != CONFLICT_TARGET_MISSING) {
                    ++statistics.waitingJobs;
                    break;
                }
                ++statistics.activeJobs;
                if (job->taskType >= TASK_GET_FILE && job->taskType <= TASK_GET_ZIP_STREAM) {
                    add(statistics.downloadedBytes, job->doneBytes);
                    add(statistics.downloadTotal, job->totalBytes);
                    statistics.downloadSpeed += job->GetSpeed();
                } else if (job->taskType == TASK_PUT_FILE || job->taskType == TASK_PUT_BUFFER) {
                    add(statistics.uploadedBytes, job->doneBytes);
                    add(statistics.uploadTotal, job->totalBytes);
                    statistics.uploadSpeed += job->GetSpeed();
                }
                break;
            case STATE_FINISHED:
                ++statistics.finishedJobs;
                break;
            case STATE_FAILED:
            case STATE_CANCELLED:
            case STATE_SKIPPED:
                ++statistics.unsuccessfulJobs;
                break;
            default:
                break;
        }
    }
    return true;
}

bool FtpWorkerBase::EnterLoop(int serverId) {
    Guard lock(m_jobsLock);
    FACADE_LOG(L"FtpWorkerBase::EnterLoop", TS_VERBOSE, wxT("Enter in a FtpWorker loop"));
    if (serverId != -1) {
        m_nextJobServer = serverId;
        m_keepNextJobServer = true;
    }
    ++m_loopDepth;
    return true;
}

bool FtpWorkerBase::LeaveLoop() {
    Guard lock(m_jobsLock);
    FACADE_LOG(L"FtpWorkerBase::LeaveLoop", TS_VERBOSE, wxT("Leave a FtpWorker loop"));
    if (m_loopDepth == 0) {
        FACADE_LOG(L"FtpWorkerBase::LeaveLoop", TS_WARNING, wxT("NOT IN LOOP and trying to exit one"));
        return false;
    }
    m_nextJobServer = -1;
    m_keepNextJobServer = false;
    --m_loopDepth;
    return true;
}

bool FtpWorkerBase::IsLoopCancelled() {
    Guard lock(m_jobsLock);
    if (!m_loopCancelled) return false;
    if (m_loopDepth <= 1) m_loopCancelled = false;
    return true;
}

void FtpWorkerBase::SetNextJobServer(int serverId, bool keep) {
    Guard lock(m_jobsLock);
    m_nextJobServer = serverId;
    m_keepNextJobServer = keep;
}

void FtpWorkerBase::SetCancelAllHook(bool (*hook)(void*), void* context) {
    m_cancelAllHook = hook;
    m_cancelAllContext = context;
}

void FtpWorkerBase::SetHttpAuthMode(int mode) {
    if (mode >= 0 && mode <= 2) m_httpAuthMode = mode;
}

void FtpWorkerBase::SetAsciiMasks(const wxArrayString& masks) {
    CAutoTransferModeManager::GetInstance()->SetMasks(masks);
}

// ------------------------------------------------------ pool forwards

void FtpWorkerBase::ResetConnections(int serverId) {
    if (m_threadPool) m_threadPool->ResetConnections(serverId);
}

void FtpWorkerBase::SetMaxThreads(unsigned count) {
    if (m_threadPool) m_threadPool->SetMaxThreads(count);
}

int FtpWorkerBase::SetServerConnections(int serverId, int count) {
    return m_threadPool ? m_threadPool->SetMaxThreadNumber(serverId, count, false) : -1;
}

int FtpWorkerBase::GetQueuedJobCount() {
    return m_threadPool ? m_threadPool->GetQueuedJobCount(-1) : 0;
}

int FtpWorkerBase::GetBusyThreadCount() {
    return m_threadPool ? m_threadPool->GetBusyThreadCount() : 0;
}

bool FtpWorkerBase::FindJobInConfirmMode(int* jobNumber, int confirmMode) {
    return m_threadPool && m_threadPool->FindJobInConfirmMode(jobNumber, confirmMode);
}

void FtpWorkerBase::RequeueJob(ftpWorkerMsg* job) {
    if (m_threadPool) m_threadPool->AddJobToQueue(job, true);
}

uint32_t FtpWorkerBase::ZipRemoteFolder(const wxString& listingText, int protocol,
                                        const wxString& zipPath, const wxString& proxy,
                                        wxEvtHandler* handler, PostFieldList* request,
                                        int transferMode, bool passive) {
    if (!m_treeWalks) {
        FACADE_LOG(L"FtpWorkerBase::ZipRemoteFolder", TS_WARNING,
                   wxT("No tree-walk manager to zip a remote folder"));
        return FTP_NO_JOB;
    }
    return m_treeWalks->StartZipWalk(listingText, protocol, zipPath, proxy, handler, request,
                                     transferMode, passive);
}

void FtpWorkerBase::DeleteThreadPool() {
    delete m_threadPool;
    m_threadPool = nullptr;
    CAutoTransferModeManager::DeleteInstance();
}

void FtpWorkerBase::SetTreeWalkManager(tbTreeWalkJobsManager* manager) {
    m_treeWalks.reset(manager);
}

void FtpWorkerBase::OnJobEvent(wxCommandEvent& event) {
    // Handled here; it does not travel on.
    const uint32_t number = static_cast<uint32_t>(event.GetInt());
    Guard lock(m_jobsLock);
    auto it = m_jobs.find(number);
    if (it == m_jobs.end() || !it->second) return;
    ftpWorkerMsg* job = it->second;
    if (event.GetExtraLong() != job->GetState()) return;  // stale
    if (job->taskType == TASK_CLOSE_CONNECTION) {
        SafeCleanUp(number, false, false);
        return;
    }
    if (m_defaultHandler) wxQueueEvent(m_defaultHandler, event.Clone());
}

}  // namespace vostrell
