// Tree walks: recursive operations over a remote folder tree that the
// engine drives by itself through ordinary jobs. It queues a listing, reads
// the listing when the job ends, queues further jobs for what it found, and
// reports to the caller's handler.
//
// - tbFtpDelTree removes a remote folder with everything below it, bottom
//   up: each folder is removed once its listing comes back empty.
// - tbFtpZipTree downloads remote files and folders, recursively, into one
//   local zip archive; it expands the folders it meets on a thread of its
//   own (CZipThread) so that large listings are not read on the GUI thread.
//
// tbTreeWalkManager owns the running walks; the job facade hands whole-tree
// requests to it (FtpWorkerBase::delFolder, FtpWorkerBase::ZipRemoteFolder).
// Walkers, the manager and the job events live on the GUI thread.
//
// A name that a server lists is never joined to a URL, a zip entry or a
// local path unless it is a plain name inside its folder
// (IsSafeEntryName): a hostile listing ("../x", "/etc/x") cannot make a walk
// delete, list or write anything outside the tree it works on.
#pragma once

#include "transfer/FtpWorkerBase.h"
#include "transfer/streamObject.h"

#include <wx/event.h>
#include <wx/thread.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class wxFFileOutputStream;
class wxZipOutputStream;
class wxTextOutputStream;
class wxDataOutputStream;

namespace vostrell {

// Sent to the client handler of a zip walk: integer -1 when the archive was
// started, the walk id when it was closed; string the zip path; extra long
// 0, or 1 when the archive could not be written at all. Also posted to the
// manager, which then removes the walk.
wxDECLARE_EVENT(wxEVT_FTPJOB_ZIPTREE, wxCommandEvent);

class tbTreeWalkManager;
class tbFtpDelTree;
class tbFtpZipTree;
class CZipThread;

// ---------------------------------------------------------------------------
// Thread registry and zip thread

// Called by the zip thread with code 0 and the job of a listing that had no
// entries, and with code 1 (job 0) when the thread ends.
typedef void (*ZipEndCallback)(void* userData, int code, uint32_t jobId);

// What a tree-walk thread shares with those who stop it; it outlives the
// thread object. While lock is held and ended is false, the thread object,
// its queue and its semaphore exist.
struct ThreadEndSignal {
    std::mutex lock;
    std::condition_variable changed;
    bool ended = false;
    ZipEndCallback callback = nullptr;
    void* userData = nullptr;
    // False when the thread did not end within the time.
    bool WaitFor(int milliseconds);
};

// A detached worker thread of the tree walks (deletes itself when it ends).
class CBaseThread : public wxThread {
public:
    explicit CBaseThread(wxSemaphore* wakeUp);
    ~CBaseThread() override;

    // Pops every queued item and deletes its job.
    virtual void DrainQueue() = 0;
    // After this every push into the queue is refused.
    virtual void CloseQueue() = 0;

    void Wake();
    bool TryLockBusy();
    void UnlockBusy();
    // Asks the thread to stop at its next check.
    void RequestStop() { m_stop = true; }
    bool StopRequested() { return m_stop || TestDestroy(); }
    std::shared_ptr<ThreadEndSignal> EndSignal() const { return m_endSignal; }
    void SetRegistryId(int id) { m_registryId = id; }

protected:
    // Removes the thread from the registry and signals its end; the last
    // thing the thread does.
    void Finished();

    wxSemaphore* m_wakeUp;  // owned from the start of the thread
    wxMutex m_busy;
    std::atomic<bool> m_stop{false};
    std::shared_ptr<ThreadEndSignal> m_endSignal;
    int m_registryId = -1;
};

// One finished listing handed to the zip thread.
struct ZipItem {
    wxString listing;
    wxString proxy;
    wxString folderUrl;  // the listed folder, ending with "/"
    wxString baseFolder;
    int32_t clientId = 0;
    int32_t protocol = 0;
    PostFieldList* request = nullptr;
    streamObject* sink = nullptr;  // lock and zip writer of the archive
    uint32_t jobId = 0;
    int32_t transferMode = 1;
    bool passive = true;
};

class ZipItemQueue {
public:
    // Refused (false) once the queue was closed.
    bool Push(const ZipItem& item);
    bool Pop(ZipItem& item);
    bool IsEmpty();
    void Clear();
    // Closes the queue for pushes; false when it already was.
    bool Close();
    size_t Count();

private:
    std::mutex m_lock;
    std::deque<ZipItem> m_items;
    bool m_closed = false;
};

class CZipThread : public CBaseThread {
public:
    CZipThread(ZipItemQueue* queue, wxSemaphore* wakeUp, FtpWorkerBase* facade,
               tbFtpZipTree* walker, ZipEndCallback callback, void* userData);
    ~CZipThread() override;

    void DrainQueue() override;
    void CloseQueue() override;
    // The walker clears it before it goes, so the thread calls nobody.
    void SetEndCallback(ZipEndCallback callback, void* userData);

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    void ProcessItem(const ZipItem& item, bool& cancelled);
    void CallEnd(int code, uint32_t jobId);

    ZipItemQueue* m_queue;  // owned once the thread runs
    FtpWorkerBase* m_facade;
    tbFtpZipTree* m_walker;
};

// Every tree-walk thread of the process, so that a cancel-all can stop them.
class ThreadRegistry {
public:
    static ThreadRegistry* GetInstance();
    ~ThreadRegistry();

    // Installs EndAll as the facade's cancel-all hook.
    bool Attach(FtpWorkerBase* facade);
    bool Register(CBaseThread* thread, int* id);
    // During EndAll: true, nothing done.
    bool Unregister(int id);
    bool Find(int id, CBaseThread** thread);
    // Stops every registered thread; the facade's cancel-all hook.
    static bool EndAll(void* registry);
    size_t Count();

private:
    friend class CBaseThread;
    ThreadRegistry() = default;
    // A thread that ends takes itself out (also during EndAll).
    void Forget(int id);

    std::mutex m_lock;
    std::map<int, CBaseThread*> m_threads;
    int m_nextId = 0;
    FtpWorkerBase* m_facade = nullptr;
    bool m_attached = false;
    std::atomic<bool> m_shuttingDown{false};
};

// ---------------------------------------------------------------------------
// Walks

struct TreeWalkEntry {
    int walkId = 0;
    tbFtpZipTree* zipWalker = nullptr;  // owned
    tbFtpDelTree* delWalker = nullptr;  // owned
    wxEvtHandler* clientHandler = nullptr;
};

class tbTreeWalkManager : public wxEvtHandler, public tbTreeWalkJobsManager {
public:
    explicit tbTreeWalkManager(FtpWorkerBase* facade);
    ~tbTreeWalkManager() override;

    TreeWalkEntry* AddWalk(wxEvtHandler* clientHandler);
    TreeWalkEntry* FindWalk(int walkId);
    void RemoveWalk(int walkId);
    void ClearWalks();
    size_t GetWalkCount() const { return m_walks.size(); }

    // Both return the walk id.
    uint32_t StartDeleteWalk(const wxString& folderUrl, int protocol, const wxString& folderName,
                             const wxString& proxy, wxEvtHandler* clientHandler,
                             PostFieldList* request, bool passive) override;
    uint32_t StartZipWalk(const wxString& listingText, int protocol, const wxString& zipPath,
                          const wxString& proxy, wxEvtHandler* clientHandler,
                          PostFieldList* request, int transferMode, bool passive) override;

    FtpWorkerBase* GetFacade() const { return m_facade; }

private:
    void OnJobProgress(wxCommandEvent& event);
    void OnZipTreeDone(wxCommandEvent& event);

    std::vector<std::unique_ptr<TreeWalkEntry>> m_walks;
    int m_nextWalkId = 1;
    FtpWorkerBase* m_facade;

    wxDECLARE_EVENT_TABLE();
};

class tbFtpWalkTree : public wxEvtHandler {
public:
    tbFtpWalkTree(int walkId, tbTreeWalkManager* manager);
    ~tbFtpWalkTree() override;

    // The walker's reaction to a finished job of its own.
    virtual void processRemoteDir(ftpWorkerMsg* job, wxCommandEvent& event) = 0;

    int GetWalkId() const { return m_walkId; }

protected:
    virtual void OnJobState(wxCommandEvent& event);
    void OnJobProgress(wxCommandEvent& event);
    void TakeClientHandler();
    void PassToClient(wxEvent& event);
    FtpWorkerBase* Facade() const { return m_manager->GetFacade(); }

    tbTreeWalkManager* m_manager;
    int m_walkId;
    wxEvtHandler* m_clientHandler = nullptr;

private:
    void OnStateEvent(wxCommandEvent& event) { OnJobState(event); }
    wxDECLARE_EVENT_TABLE();
};

class tbFtpDelTree : public tbFtpWalkTree {
public:
    tbFtpDelTree(int walkId, tbTreeWalkManager* manager) : tbFtpWalkTree(walkId, manager) {}

    void execute(const wxString& folderUrl, int protocol, const wxString& folderName,
                 const wxString& proxy, PostFieldList* request, int transferMode, bool passive);
    void processRemoteDir(ftpWorkerMsg* job, wxCommandEvent& event) override;

private:
    wxString m_rootUrl;
};

class tbFtpZipTree : public tbFtpWalkTree, public streamObject {
public:
    // Starts the zip thread.
    tbFtpZipTree(int walkId, tbTreeWalkManager* manager);
    ~tbFtpZipTree() override;

    void execute(const wxString& listingText, int protocol, const wxString& zipPath,
                 const wxString& proxy, PostFieldList* request, int transferMode, bool passive);
    void processRemoteDir(ftpWorkerMsg* job, wxCommandEvent& event) override;

    bool BeginEntry(uint32_t jobId) override;
    wxOutputStream* GetOutputStream() override;
    bool WriteFolderEntry(const wxString& entryName) override;
    bool IsArchiveClosed();
    const wxString& GetZipPath() const { return m_zipPath; }
    bool HasZipThread() const { return m_thread != nullptr; }

    // The archive's entry name of a remote path: the path after the base
    // folder and its "/"; empty when the path lies outside it or holds a
    // step that would leave it.
    wxString EntryNameOf(const wxString& remotePath) const;
    static wxString EntryNameOf(const wxString& baseFolder, const wxString& remotePath);

protected:
    void OnJobState(wxCommandEvent& event) override;

private:
    void CreateZipThread();
    void DetachThread();
    bool OpenArchive(const wxString& zipPath);
    void CloseArchive();
    // Ends the batch when no job of the walk is left (the given job is on
    // its way out).
    void CheckBatchEnd(uint32_t endingJob);
    // Closes the archive and tells the client and the manager; queued says
    // whether the client gets the event later (during execute) or at once.
    void EndBatch(uint32_t lastJob, bool queued, bool failed);
    // Deletes a finished job of the walk and looks whether the batch ended.
    void FinishJob(ftpWorkerMsg* job);
    // Hands a finished listing to the zip thread; false without a thread.
    bool HandToThread(ftpWorkerMsg* job);
    void OnThreadNote(wxThreadEvent& event);
    static void ThreadEndCallback(void* userData, int code, uint32_t jobId);

    wxString m_zipPath;
    wxString m_baseFolder;
    wxString m_proxy;
    int m_protocol = 0;
    bool m_passive = true;
    int m_transferMode = 1;
    PostFieldList* m_request = nullptr;
    bool m_batchClosed = false;

    std::unique_ptr<wxFFileOutputStream> m_file;
    std::unique_ptr<wxZipOutputStream> m_zip;
    std::unique_ptr<wxTextOutputStream> m_text;
    std::unique_ptr<wxDataOutputStream> m_data;
    bool m_archiveOpen = false;

    ZipItemQueue* m_queue = nullptr;     // owned by the thread once it runs
    wxSemaphore* m_wakeUp = nullptr;     // likewise
    CZipThread* m_thread = nullptr;
    std::shared_ptr<ThreadEndSignal> m_threadEnd;
    int m_registryId = -1;
};

}  // namespace vostrell
