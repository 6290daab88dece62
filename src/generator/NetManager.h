// The publisher's door to the transfer engine. The network manager owns the
// program's only transfer worker (one worker thread, so jobs run one at a
// time in queue order) and turns the publication's requests (test the
// server, download one file, delete files, create folders, upload files)
// into engine jobs against one server record. Every job's result comes back
// once, on the GUI thread, through the single callback the publication
// installs. All operations run on the GUI thread.
#pragma once

#include "model/CoreServices.h"
#include "model/OwnerQuestions.h"
#include "settings/ConfigRecords.h"
#include "transfer/FtpWorkerBase.h"
#include "transfer/ServerTrust.h"

#include <wx/arrstr.h>
#include <wx/event.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace vostrell {

// Kinds of request.
enum NetRequestKind : int {
    NET_UPLOAD = 0,
    NET_DOWNLOAD = 1,
    NET_DELETE = 3,
    NET_TEST = 4,
    NET_FOLDER = 5,
    // The listing of one folder of the remote folder; the result's message
    // is the listing text (the index page over HTTP).
    NET_LIST = 6,
    // An upload of the publication's own record of the server (its
    // listing), not of a file of the shop.
    NET_RECORD = 7,
};

// One queued job: the server record it was made with (not owned; it must
// outlive the job) and its kind.
struct NetRequest {
    ServerRecord* server = nullptr;
    int kind = -1;
    wxString name;  // the relative name or folder the request was made for
    wxString localName;  // downloads: the local file's name; records: the local file's path
};

// The text a failed job shows the owner: the code's explanation and what
// the command or the server added, each once.
wxString FtpWorkerMessageFor(const ftpWorkerMsg& job);

// A file's address as the publication's progress lines show it: scheme,
// host, the port when it is not the scheme's own, and the path with its
// names as they are; never the login.
wxString ShownServerAddress(const wxString& url);

// The question put to the owner about a server whose certificate or host key
// is not trusted: what it showed, its fingerprint, and whether it changed
// since the owner accepted it.
WarningRequest PeerTrustQuestion(const PeerIdentity& peer);

// The result of one job: failed is 1 when the job failed (message: the
// engine's error text), 0 when it finished (message: the job's own text).
using NetCallback = void (*)(ServerRecord* server, const wxString& path, int kind, int failed,
                             const wxString& message, void* context);

// The transfer worker: the engine's facade limited to one worker thread.
class CVLOFtpWorker : public FtpWorkerBase {
public:
    CVLOFtpWorker();
    ~CVLOFtpWorker() override;
    // The publication overwrites whatever is on the server: no checks.
    bool NeedsConflictCheck(ftpWorkerMsg*) override { return false; }
};

class CVLONetManager;

// Receives the worker's job events on the GUI thread and reports each job
// of the manager once.
class CNetHandler : public wxEvtHandler {
public:
    explicit CNetHandler(CVLONetManager& manager);
    void OnJobState(wxCommandEvent& event);

private:
    CVLONetManager& m_manager;
};

class CVLONetManager : public INetManager {
public:
    static CVLONetManager* GetInstance();
    // Runs Done, then forgets the instance.
    ~CVLONetManager() override;

    // Done first; then the worker, the handler and libcurl's global state.
    bool Init() override;
    // Cancels every job, ends the worker thread, frees the requests.
    void Done();
    bool IsInitialized() const { return m_initialised; }

    // Each queues its job(s) and is true when queued; false (nothing
    // queued) when not initialised, without a record, or when the record
    // gives no server URL or local folder where one is needed.
    bool TestServer(ServerRecord* server);
    bool DownloadFile(ServerRecord* server, const wxString& localName, const wxString& remoteName);
    bool DeleteFile(ServerRecord* server, const wxString& relativeName);
    bool DeleteFiles(const wxArrayString& names, ServerRecord* server);
    // targetMissing: the file is known not to be on the server yet.
    bool SendFile(const wxString& relativeName, ServerRecord* server, bool targetMissing = false);
    // Uploads the file at localPath under the relative remote name as a
    // request of its own kind (NET_RECORD), replacing what is there.
    bool SendRecord(const wxString& localPath, const wxString& remoteName, ServerRecord* server);
    // The folders the names need (parents first, each once), then the
    // uploads; returns the number of folders queued. The files of the
    // absent folders (relative, ending with "/"; empty: the remote folder)
    // are known not to be there; the present folders are known to be there
    // and are not made again.
    int SendFiles(const wxArrayString& names, ServerRecord* server,
                  const std::set<wxString>* absentFolders = nullptr,
                  const std::set<wxString>* presentFolders = nullptr);
    bool CreateDirs(const wxArrayString& folders, ServerRecord* server);
    // The record's remote folder itself, unless it is "/".
    bool CreateRemoteFolder(ServerRecord* server);
    // The listing of each folder (relative to the remote folder, ending
    // with "/"; empty: the remote folder itself), in one batch.
    bool ListFolders(const wxArrayString& folders, ServerRecord* server);

    // The manager's own jobs not reported yet (the engine's other jobs,
    // e.g. of the update check on the same worker, do not count).
    int GetPendingCount() const;
    // The same, of one kind of request only.
    int GetPendingCount(int kind) const;
    // Cancels the jobs of this manager (not those of others on the same
    // worker) and resets the connections.
    void CancelAll();

    // While a failed job is being reported: whether it failed because the
    // server answered that its target does not exist.
    bool ReportedMissing() const { return m_reportedMissing; }
    // While a finished upload is being reported: whether it was written
    // straight over the file of its name, the server having refused to move
    // it there from aside.
    bool ReportedInPlace() const { return m_reportedInPlace; }
    // While a finished deletion is being reported: whether the file was not
    // there any more (nothing was deleted).
    bool ReportedAlreadyGone() const { return m_reportedGone; }
    // While a failed upload is being reported: the address (as the progress
    // lines show it) of the live file the failure may have left missing or
    // cut short; empty when it left the live file as it was.
    const wxString& ReportedLiveFileAtRisk() const { return m_reportedAtRisk; }
    // While a failed job is being reported: whether the connection to the
    // server broke off or could no longer be made (the server went away),
    // as opposed to a refusal or a failure of this computer.
    bool ReportedConnectionLost() const { return m_reportedLost; }

    void SetCallback(NetCallback callback, void* context) {
        m_callback = callback;
        m_context = context;
    }
    // After CancelAll: an upload that was running when it was cancelled is
    // told here once its command has ended, when it may have left the live
    // file of its name missing or cut short (ReportedLiveFileAtRisk; a
    // rename over it went out and no answer came, or it was being written
    // straight over it). Its failed flag is 1; nothing else of a cancelled
    // job is told.
    void SetAfterCancelCallback(NetCallback callback, void* context) {
        m_afterCancel = callback;
        m_afterCancelContext = context;
    }
    CVLOFtpWorker* GetWorker() { return m_worker.get(); }

    // The folders that the relative names need, parents first, each once.
    static wxArrayString CollectFolders(const wxArrayString& names);
    // The folders SendFiles makes for the names: those they need that are
    // not among the present ones.
    static wxArrayString FoldersToMake(const wxArrayString& names, const std::set<wxString>* presentFolders);
    // "/a/b/c/" -> "/a/", "/a/b/", "/a/b/c/".
    static wxArrayString FolderLevels(const wxString& folder);

private:
    friend class CNetHandler;
    CVLONetManager() = default;

    // The server URL (ending with "/"), protocol and proxy of a record;
    // false when the URL is empty.
    bool Target(ServerRecord& server, wxString& url, int& protocol, wxString& proxy);
    void Remember(uint32_t job, ServerRecord* server, int kind, const wxString& name,
                  const wxString& localName = wxString());
    void Report(uint32_t jobId, ftpWorkerMsg& job, bool failed);
    // The end of a job that was running when it was cancelled.
    void ReportAfterCancel(uint32_t jobId, ftpWorkerMsg& job);
    // A job failed because its server showed a certificate or host key that
    // is not trusted: asks the owner (once per server, however many jobs
    // meet it meanwhile), and after a Yes remembers the answer and queues
    // the jobs again. True when the job's result is not to be reported now.
    bool ResolveRefusedPeer(uint32_t jobId);
    // Queues a request's job anew (after its server was accepted).
    void Reissue(const NetRequest& request);
    bool CreateFolderLevel(ServerRecord* server, const wxString& path);

    bool m_initialised = false;
    bool m_reportedMissing = false;
    bool m_reportedInPlace = false;
    bool m_reportedGone = false;
    bool m_reportedLost = false;
    wxString m_reportedAtRisk;
    NetCallback m_callback = nullptr;
    void* m_context = nullptr;
    std::unique_ptr<CVLOFtpWorker> m_worker;
    std::unique_ptr<CNetHandler> m_handler;
    NetCallback m_afterCancel = nullptr;
    void* m_afterCancelContext = nullptr;
    // The requests of jobs not yet in a final state, by job number.
    std::map<uint32_t, NetRequest> m_requests;
    // Uploads that were running when they were cancelled, until their
    // command has ended: it may still be waiting for the server's answer to
    // a rename over the live file. They count as pending no more.
    std::map<uint32_t, NetRequest> m_cancelledRunning;
    // Servers whose question is open, with the jobs that wait for its answer.
    std::map<wxString, std::vector<uint32_t>> m_peerQuestions;
    // Identities the owner refused while the current requests run: their
    // jobs fail without a second question.
    std::set<wxString> m_refusedPeers;
};

}  // namespace vostrell
