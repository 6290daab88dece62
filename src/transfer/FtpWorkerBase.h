// The job facade of the transfer engine: the one object through which the
// rest of the program queues transfers. An adder creates a job record,
// queues it and returns its number at once; a worker thread runs the job
// and its state changes arrive as job events (FtpWorkerMessages.h) at the
// handler the caller named, on the GUI thread. The facade also cancels jobs,
// deletes finished ones without pulling a record from under the worker,
// brackets batches of jobs for one server and answers statistics.
#pragma once

#include "transfer/FtpWorkerMessages.h"
#include "transfer/Protocol.h"

#include <wx/arrstr.h>
#include <wx/event.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class wxZipOutputStream;

namespace vostrell {

class FolderEntryList;
class ThreadPool;

// The recursive tree walks (deleting a folder tree, zipping a remote tree)
// that the facade hands whole-tree requests to. The walk manager implements
// it; without one such requests are refused.
class tbTreeWalkJobsManager {
public:
    virtual ~tbTreeWalkJobsManager() = default;
    virtual uint32_t StartDeleteWalk(const wxString& folderUrl, int protocol,
                                     const wxString& folderName, const wxString& proxy,
                                     wxEvtHandler* handler, PostFieldList* request,
                                     bool passive) = 0;
    virtual uint32_t StartZipWalk(const wxString& listingText, int protocol,
                                  const wxString& zipPath, const wxString& proxy,
                                  wxEvtHandler* handler, PostFieldList* request, int transferMode,
                                  bool passive) = 0;
};

// Returned by adders that made no job.
constexpr uint32_t FTP_NO_JOB = 0xFFFFFFFFu;

class FtpWorkerBase : public wxEvtHandler, public FtpWorkerProtocols {
public:
    // The second argument is not used (the program passes 1).
    FtpWorkerBase(wxEvtHandler* defaultHandler, int unused);
    // A subclass calls DeleteThreadPool in its own destructor (or its owner
    // does before deleting it): running workers call NeedsConflictCheck.
    ~FtpWorkerBase() override;

    // Asked before every job runs whether the worker checks its target first.
    virtual bool NeedsConflictCheck(ftpWorkerMsg* job) = 0;

    // --- Adders: each returns the new job number. ---
    uint32_t getFile(const wxString& remoteUrl, int protocol, const wxString& localPath,
                     const wxString& proxy, wxEvtHandler* handler, bool passive,
                     PostFieldList* formFields, int confirmMode, int clientId,
                     const uint64_t& fileSize, const wxDateTime& remoteTime, bool reservedFlag,
                     int transferMode);
    uint32_t getFileInfo(const wxString& remoteUrl, int protocol, const wxString& proxy,
                         wxEvtHandler* handler, bool passive, PostFieldList* formFields);
    uint32_t getStream(const wxString& remoteUrl, int protocol, const wxString& proxy,
                       wxOutputStream* stream, wxEvtHandler* handler, bool passive, int clientId,
                       PostFieldList* formFields, const uint64_t& fileSize,
                       const wxDateTime& remoteTime, int transferMode);
    // The stream is a zip sink's job stream (streamObject::JobStream).
    uint32_t getZipStream(const wxString& remoteUrl, int protocol, const wxString& proxy,
                          wxOutputStream* stream, wxEvtHandler* handler, bool passive,
                          int clientId, const uint64_t& fileSize, int transferMode);
    // knownTarget: the caller knows what is on the server (a publication
    // compares with the server's listing) and replaces the file whatever is
    // there, so the upload asks the server nothing about its target first.
    // targetMissing (with knownTarget): the caller knows there is no file of
    // that name yet, so there is nothing to keep whole while the new one
    // arrives and it is written straight under its name.
    uint32_t putFile(const wxString& localPath, int protocol, const wxString& remoteUrl,
                     const wxString& remoteName, const wxString& proxy, wxEvtHandler* handler,
                     bool passive, PostFieldList* formFields, bool resume, int clientId,
                     int transferMode, bool listAfterUpload, bool knownTarget = false,
                     bool targetMissing = false);
    uint32_t putFolder(const wxString& localFolder, int protocol, const wxString& folderUrl,
                       const wxString& remoteName, const wxString& proxy, wxEvtHandler* handler,
                       bool passive, int clientId, int transferMode, int serverId,
                       bool listAfterUpload);
    uint32_t putBuffer(const wxString& text, int protocol, const wxString& folderUrl,
                       const wxString& remoteName, const wxString& proxy, wxEvtHandler* handler,
                       bool passive, PostFieldList* formFields, int transferMode);
    uint32_t putNewDir(const wxString& folderUrl, int protocol, const wxString& proxy,
                       wxEvtHandler* handler, bool passive, PostFieldList* formFields,
                       int clientId, int transferMode);
    uint32_t rename(const wxString& folderUrl, int protocol, const wxString& oldName,
                    const wxString& newName, const wxString& proxy, wxEvtHandler* handler,
                    bool passive, PostFieldList* formFields);
    uint32_t delFile(const wxString& folderUrl, int protocol, const wxString& name,
                     const wxString& proxy, wxEvtHandler* handler, bool passive,
                     PostFieldList* formFields);
    // With emptyFolder false the whole tree goes to the tree-walk manager.
    uint32_t delFolder(const wxString& folderUrl, int protocol, const wxString& name,
                       const wxString& proxy, wxEvtHandler* handler, bool passive,
                       bool emptyFolder, PostFieldList* formFields);
    uint32_t delFolderWithContent(const wxString& folderUrl, int protocol, const wxString& name,
                                  const wxString& proxy, wxEvtHandler* handler, bool passive,
                                  PostFieldList* formFields);
    uint32_t chmod(const wxString& folderUrl, int protocol, const wxString& name,
                   const wxString& permissions, const wxString& proxy, wxEvtHandler* handler,
                   bool passive, PostFieldList* formFields);
    uint32_t getDirListing(const wxString& folderUrl, int protocol, wxEvtHandler* handler,
                           const wxString& proxy, bool passive, wxString localPath, int clientId,
                           PostFieldList* formFields, int transferMode, void* listingContext);
    // The job keeps its own copy of the fields.
    uint32_t postRequest(const wxString& url, const PostFieldList& formFields,
                         wxEvtHandler* handler, const wxString& message);
    uint32_t getRequest(const wxString& url, wxEvtHandler* handler, const wxString& message);

    // --- Batches of jobs. ---
    // Creates the local folder (plus the remote folder's last part) and
    // queues the remote folder's listing into it.
    void getFolder(const wxString& remoteFolderUrl, int protocol, const wxString& localFolder,
                   const wxString& proxy, wxEvtHandler* handler, bool passive,
                   PostFieldList* formFields, int clientId, int transferMode);
    // Downloads the entries of a remote folder's listing into a local
    // folder: a file each, a link by its target, a folder (when asked for)
    // through getFolder. Names and link targets that would lead outside the
    // folders are skipped.
    void getFiles(const FolderEntryList& entries, int protocol, const wxString& remoteFolderUrl,
                  const wxString& localFolder, const wxString& proxy, wxEvtHandler* handler,
                  bool passive, PostFieldList* formFields, bool includeFolders,
                  int transferMode);
    // Uploads the named entries of a local folder (folders as folder jobs).
    void putFiles(const wxArrayString& names, int protocol, const wxString& remoteFolderUrl,
                  const wxString& proxy, wxEvtHandler* handler, bool passive,
                  const wxString& localFolder, PostFieldList* formFields, int clientId,
                  int transferMode, bool listAfterUpload);
    // The same for entries of a local folder listing.
    void putFiles(const FolderEntryList& entries, int protocol, const wxString& remoteFolderUrl,
                  const wxString& proxy, wxEvtHandler* handler, bool passive,
                  const wxString& localFolder, PostFieldList* formFields, int clientId,
                  int transferMode, bool listAfterUpload);

    // --- Job control and queries. ---
    // Stores a new record and queues it; a server id of 0 or less means none.
    void AddJob(ftpWorkerMsg* job, int serverId);
    // -1 cancels every job.
    void cancelJob(int jobNumber, bool cleanUp);
    // True when the job was deleted, forgotten or not found; false when the
    // deletion waits until the worker lets go of the record.
    bool SafeCleanUp(uint32_t jobNumber, bool keepRecord, bool force);
    bool SafeRestoreJob(uint32_t jobNumber);
    void cleanUp(uint32_t jobNumber, const wxCommandEvent& event);
    // The record of a job, or null. On the GUI thread it stays valid until
    // that thread cleans this job up (or cancels it with clean-up) or next
    // handles its events (a yield included): a clean-up on another thread
    // only takes the record out of the map and leaves the freeing to the GUI
    // thread's event handling, or to the facade's end.
    ftpWorkerMsg* getJob(uint32_t jobNumber, bool* toBeDeleted = nullptr);
    int searchJobQonClientId(int clientId);
    bool HasDeferredClientJob(int clientId, uint32_t jobNumber);
    bool getJobStatistics(FtpWorkerStatistics& statistics, bool throttled);
    bool EnterLoop(int serverId);
    bool LeaveLoop();
    bool IsLoopCancelled();
    void SetNextJobServer(int serverId, bool keep);
    void SetCancelAllHook(bool (*hook)(void* context), void* context);
    void SetHttpAuthMode(int mode);
    int GetHttpAuthMode() const { return m_httpAuthMode; }
    void SetAsciiMasks(const wxArrayString& masks);

    // --- Forwards to the thread pool. ---
    void ResetConnections(int serverId);
    void SetMaxThreads(unsigned count);
    int SetServerConnections(int serverId, int count);
    int GetQueuedJobCount();
    int GetBusyThreadCount();
    bool FindJobInConfirmMode(int* jobNumber, int confirmMode);
    void RequeueJob(ftpWorkerMsg* job);
    uint32_t ZipRemoteFolder(const wxString& listingText, int protocol, const wxString& zipPath,
                             const wxString& proxy, wxEvtHandler* handler,
                             PostFieldList* request, int transferMode, bool passive);
    // Ends the worker threads; afterwards only the destruction is left.
    void DeleteThreadPool();
    ThreadPool* GetThreadPool() const { return m_threadPool; }

    // Takes ownership of the tree-walk manager.
    void SetTreeWalkManager(tbTreeWalkJobsManager* manager);

    // The user's explanation of a libcurl result code, ending in " [code]".
    static wxString errorMessage(long code);
    // What libcurl's own English text of a failure (its error buffer) says,
    // in the owner's language: a sentence for each of the failures a
    // transfer can meet (a refused or reset connection, a time-out, a
    // transfer that stood still, a name that is not found, an untrusted
    // certificate, an HTTP error status ...). Empty for a text that adds
    // nothing to the server's reply (a refused upload or listing) or is not
    // known: libcurl's text then stays in the trace log only.
    static wxString LibraryDetail(const wxString& libcurlText);
    // The format with text in place of its "%s". A server's reply or a
    // library's text that already ends its sentence ('.', '!' or '?') right
    // where the format puts its own full stop keeps only its own.
    static wxString SentenceWith(const wxString& format, const wxString& text);

    // The jobs lock, shared with the thread pool.
    std::recursive_mutex& GetJobsLock() const { return m_jobsLock; }

protected:
    void OnJobEvent(wxCommandEvent& event);

private:
    // AddJob and the adder's trace line ("%u" the number, "%d" the server).
    uint32_t StoreJob(ftpWorkerMsg* job, int serverId, const wchar_t* traceName,
                      const wchar_t* format);
    // StoreJob for a job that runs on the next job server but leaves it
    // chosen for the jobs after it.
    uint32_t StoreJobOnNextServer(ftpWorkerMsg* job, const wchar_t* traceName,
                                  const wchar_t* format);
    ftpWorkerMsg* NewJob(wxEvtHandler* handler, bool listHidden);
    // A new record with the task and the connection values that the adders
    // share.
    ftpWorkerMsg* NewJob(wxEvtHandler* handler, int taskType, int protocol, const wxString& proxy,
                         bool passive, PostFieldList* formFields);
    wxEvtHandler* HandlerOrDefault(wxEvtHandler* handler) const;
    // Frees a record that has left the jobs map: at once on the GUI thread,
    // from another thread later on the GUI thread (see m_retired).
    void DeleteRecord(ftpWorkerMsg* job);
    void FreeRetiredRecords();
    void FreeRetired();  // the jobs lock held
    void YieldToGui();
    void deleteJobMessageMap();

    mutable std::recursive_mutex m_jobsLock;
    wxEvtHandler* m_defaultHandler;
    std::map<uint32_t, ftpWorkerMsg*> m_jobs;
    uint32_t m_nextJobNumber = 0;
    int m_lastClientId = 0;
    bool m_listHidden = false;
    std::unique_ptr<tbTreeWalkJobsManager> m_treeWalks;
    int m_loopDepth = 0;
    bool m_loopCancelled = false;
    bool (*m_cancelAllHook)(void*) = nullptr;
    void* m_cancelAllContext = nullptr;
    int m_nextJobServer = -1;
    bool m_keepNextJobServer = false;
    ThreadPool* m_threadPool = nullptr;
    std::map<uint32_t, ftpWorkerMsg*> m_toBeDeleted;
    // Records cleaned up on another thread, waiting to be freed when the GUI
    // thread handles its events (with the jobs lock held) or with the facade.
    std::vector<ftpWorkerMsg*> m_retired;
    int m_httpAuthMode = 0;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace vostrell
