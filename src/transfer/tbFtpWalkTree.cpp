#include "transfer/tbFtpWalkTree.h"

#include "foundation/Trace.h"
#include "transfer/filesHelper.h"
#include "transfer/folderHelper.h"

#include <curl/curl.h>
#include <wx/datstrm.h>
#include <wx/log.h>
#include <wx/txtstrm.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <chrono>

namespace vostrell {

wxDEFINE_EVENT(wxEVT_FTPJOB_ZIPTREE, wxCommandEvent);

namespace {

const wchar_t kSource[] = L"..\\tbFtpWalkTree";

void Log(const wchar_t* name, int level, const wxString& text) {
    VTRACE_LOG(kSource, name, level, text);
}

// How long a walker or a cancel-all waits for a thread to end.
const int kThreadEndWaitMs = 10000;

bool IsFinal(long state) {
    return state == STATE_FINISHED || state == STATE_FAILED || state == STATE_CANCELLED;
}

wxCommandEvent ZipTreeEvent(int walkId, const wxString& zipPath, bool failed) {
    wxCommandEvent event(wxEVT_FTPJOB_ZIPTREE, 0);
    event.SetInt(walkId);
    event.SetString(zipPath);
    event.SetExtraLong(failed ? 1 : 0);
    return event;
}

}  // namespace

// ---------------------------------------------------------------------------
// Thread registry and zip thread

bool ThreadEndSignal::WaitFor(int milliseconds) {
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return ended; });
}

CBaseThread::CBaseThread(wxSemaphore* wakeUp)
    : wxThread(wxTHREAD_DETACHED), m_wakeUp(wakeUp), m_endSignal(std::make_shared<ThreadEndSignal>()) {}

CBaseThread::~CBaseThread() = default;

void CBaseThread::Wake() {
    if (m_wakeUp) m_wakeUp->Post();
}

bool CBaseThread::TryLockBusy() { return m_busy.TryLock() == wxMUTEX_NO_ERROR; }

void CBaseThread::UnlockBusy() { m_busy.Unlock(); }

void CBaseThread::Finished() {
    if (m_registryId >= 0) ThreadRegistry::GetInstance()->Forget(m_registryId);
    m_endSignal->changed.notify_all();
}

bool ZipItemQueue::Push(const ZipItem& item) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_closed) return false;
    m_items.push_back(item);
    return true;
}

bool ZipItemQueue::Pop(ZipItem& item) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_items.empty()) return false;
    item = m_items.front();
    m_items.pop_front();
    return true;
}

bool ZipItemQueue::IsEmpty() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_items.empty();
}

void ZipItemQueue::Clear() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_items.clear();
}

bool ZipItemQueue::Close() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_closed) return false;
    m_closed = true;
    return true;
}

size_t ZipItemQueue::Count() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_items.size();
}

CZipThread::CZipThread(ZipItemQueue* queue, wxSemaphore* wakeUp, FtpWorkerBase* facade,
                       tbFtpZipTree* walker, ZipEndCallback callback, void* userData)
    : CBaseThread(wakeUp), m_queue(queue), m_facade(facade), m_walker(walker) {
    m_endSignal->callback = callback;
    m_endSignal->userData = userData;
}

CZipThread::~CZipThread() = default;

void CZipThread::SetEndCallback(ZipEndCallback callback, void* userData) {
    std::lock_guard<std::mutex> guard(m_endSignal->lock);
    m_endSignal->callback = callback;
    m_endSignal->userData = userData;
}

void CZipThread::CallEnd(int code, uint32_t jobId) {
    std::lock_guard<std::mutex> guard(m_endSignal->lock);
    if (m_endSignal->callback) m_endSignal->callback(m_endSignal->userData, code, jobId);
}

void CZipThread::DrainQueue() {
    if (!m_queue) return;
    ZipItem item;
    while (m_queue->Pop(item))
        if (m_facade) m_facade->SafeCleanUp(item.jobId, false, false);
}

void CZipThread::CloseQueue() {
    if (m_queue) m_queue->Close();
}

wxThread::ExitCode CZipThread::Entry() {
    for (;;) {
        if (!m_wakeUp || m_wakeUp->Wait() != wxSEMA_NO_ERROR) break;
        m_busy.Lock();
        if (StopRequested()) {
            DrainQueue();
            m_busy.Unlock();
            break;
        }
        // Woken to an empty queue: the walker (or a cancel-all) lets the
        // thread go.
        if (!m_queue || !m_facade || m_queue->IsEmpty()) {
            m_busy.Unlock();
            break;
        }
        ZipItem item;
        if (!m_queue->Pop(item)) {
            m_busy.Unlock();
            continue;
        }
        if (StopRequested()) {
            m_facade->SafeCleanUp(item.jobId, false, false);
            DrainQueue();
            m_busy.Unlock();
            break;
        }
        bool cancelled = false;
        ProcessItem(item, cancelled);
        if (cancelled) {
            DrainQueue();
            m_busy.Unlock();
            break;
        }
        const bool stop = StopRequested();
        m_busy.Unlock();
        if (stop) break;
    }
    return 0;
}

void CZipThread::ProcessItem(const ZipItem& item, bool& cancelled) {
    FolderEntryList entries;
    if (FolderHelper* parser = FolderHelper::GetInstance()) parser->parseFtp(item.listing, entries);
    if (entries.IsEmpty()) {
        CallEnd(0, item.jobId);
        if (StopRequested()) {
            m_facade->SafeCleanUp(item.jobId, false, false);
            return;
        }
    }
    m_facade->EnterLoop(-1);
    for (const FolderEntry& entry : entries) {
        if (StopRequested()) break;
        if (!entry.IsLink(true)) {
            const wxString name = entry.GetName();
            const wxString url = item.folderUrl + name;
            const wxString entryName = tbFtpZipTree::EntryNameOf(item.baseFolder, url);
            if (!IsSafeEntryName(name) || entryName.empty()) {
                Log(L"CZipThread::Entry", TS_WARNING,
                    wxString::Format(wxT("Skipped the entry \"%s\" of %s: no name inside the folder."),
                                     name, item.folderUrl));
            } else if (entry.IsDir()) {
                if (item.sink) item.sink->WriteFolderEntry(entryName);
                m_facade->getDirListing(url, item.protocol, m_walker, item.proxy, item.passive,
                                        wxString(), item.clientId, item.request, item.transferMode,
                                        nullptr);
            } else if (item.sink) {
                m_facade->getZipStream(url, item.protocol, item.proxy, item.sink->JobStream(), m_walker,
                                       item.passive, item.clientId, entry.GetSize(),
                                       item.transferMode);
            }
        }
        if (m_facade->IsLoopCancelled()) {
            ZipItem rest;
            while (m_queue->Pop(rest)) m_facade->SafeCleanUp(rest.jobId, false, false);
            m_queue->Clear();
            cancelled = true;
            break;
        }
    }
    m_facade->LeaveLoop();
    m_facade->SafeCleanUp(item.jobId, false, false);
}

void CZipThread::OnExit() {
    {
        std::lock_guard<std::mutex> guard(m_endSignal->lock);
        delete m_wakeUp;
        m_wakeUp = nullptr;
        if (m_queue) {
            m_queue->Clear();
            delete m_queue;
            m_queue = nullptr;
        }
        m_endSignal->ended = true;
    }
    CallEnd(1, 0);
    Finished();
}

namespace {
std::mutex g_registryLock;
ThreadRegistry* g_registry = nullptr;
}  // namespace

ThreadRegistry* ThreadRegistry::GetInstance() {
    std::lock_guard<std::mutex> guard(g_registryLock);
    if (!g_registry) g_registry = new ThreadRegistry();
    return g_registry;
}

ThreadRegistry::~ThreadRegistry() {
    std::lock_guard<std::mutex> guard(g_registryLock);
    if (g_registry == this) g_registry = nullptr;
}

bool ThreadRegistry::Attach(FtpWorkerBase* facade) {
    if (!facade) return false;
    if (m_attached) return true;
    m_facade = facade;
    facade->SetCancelAllHook(&ThreadRegistry::EndAll, this);
    m_nextId = 0;
    m_attached = true;
    return true;
}

bool ThreadRegistry::Register(CBaseThread* thread, int* id) {
    if (!thread || m_shuttingDown) return false;
    std::lock_guard<std::mutex> guard(m_lock);
    const int number = m_nextId++;
    m_threads[number] = thread;
    thread->SetRegistryId(number);
    if (id) *id = number;
    return true;
}

bool ThreadRegistry::Unregister(int id) {
    if (m_shuttingDown) return true;
    std::lock_guard<std::mutex> guard(m_lock);
    return m_threads.erase(id) > 0;
}

void ThreadRegistry::Forget(int id) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_threads.erase(id);
}

bool ThreadRegistry::Find(int id, CBaseThread** thread) {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_threads.find(id);
    if (it == m_threads.end()) return false;
    if (thread) *thread = it->second;
    return true;
}

size_t ThreadRegistry::Count() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_threads.size();
}

bool ThreadRegistry::EndAll(void* context) {
    ThreadRegistry* registry = static_cast<ThreadRegistry*>(context);
    if (!registry) return false;
    registry->m_shuttingDown = true;
    std::vector<std::shared_ptr<ThreadEndSignal>> ending;
    {
        // A registered thread exists until it has taken itself out, which
        // waits for this lock.
        std::lock_guard<std::mutex> guard(registry->m_lock);
        for (auto& entry : registry->m_threads) {
            CBaseThread* thread = entry.second;
            std::shared_ptr<ThreadEndSignal> signal = thread->EndSignal();
            std::lock_guard<std::mutex> alive(signal->lock);
            if (signal->ended) continue;
            if (!thread->TryLockBusy()) {
                // Inside an item: asked to stop, it ends at its next check.
                thread->RequestStop();
            } else {
                thread->CloseQueue();
                thread->DrainQueue();
                thread->UnlockBusy();
                thread->Wake();
            }
            ending.push_back(signal);
        }
    }
    for (const auto& signal : ending) signal->WaitFor(kThreadEndWaitMs);
    {
        std::lock_guard<std::mutex> guard(registry->m_lock);
        registry->m_threads.clear();
    }
    registry->m_shuttingDown = false;
    return true;
}

// ---------------------------------------------------------------------------
// Manager

wxBEGIN_EVENT_TABLE(tbTreeWalkManager, wxEvtHandler)
    EVT_COMMAND(wxID_ANY, wxEVT_FTPJOB_PROGRESS, tbTreeWalkManager::OnJobProgress)
    EVT_COMMAND(wxID_ANY, wxEVT_FTPJOB_ZIPTREE, tbTreeWalkManager::OnZipTreeDone)
wxEND_EVENT_TABLE()

tbTreeWalkManager::tbTreeWalkManager(FtpWorkerBase* facade) : m_facade(facade) {}

tbTreeWalkManager::~tbTreeWalkManager() { ClearWalks(); }

TreeWalkEntry* tbTreeWalkManager::AddWalk(wxEvtHandler* clientHandler) {
    std::unique_ptr<TreeWalkEntry> entry(new TreeWalkEntry);
    entry->walkId = m_nextWalkId++;
    entry->clientHandler = clientHandler;
    m_walks.push_back(std::move(entry));
    return m_walks.back().get();
}

TreeWalkEntry* tbTreeWalkManager::FindWalk(int walkId) {
    for (auto& entry : m_walks)
        if (entry->walkId == walkId) return entry.get();
    return nullptr;
}

void tbTreeWalkManager::RemoveWalk(int walkId) {
    for (auto it = m_walks.begin(); it != m_walks.end(); ++it) {
        if ((*it)->walkId != walkId) continue;
        std::unique_ptr<TreeWalkEntry> entry = std::move(*it);
        m_walks.erase(it);
        delete entry->zipWalker;
        delete entry->delWalker;
        return;
    }
}

void tbTreeWalkManager::ClearWalks() {
    while (!m_walks.empty()) RemoveWalk(m_walks.front()->walkId);
}

uint32_t tbTreeWalkManager::StartDeleteWalk(const wxString& folderUrl, int protocol,
                                            const wxString& folderName, const wxString& proxy,
                                            wxEvtHandler* clientHandler, PostFieldList* request,
                                            bool passive) {
    TreeWalkEntry* entry = AddWalk(clientHandler);
    const int walkId = entry->walkId;
    entry->delWalker = new tbFtpDelTree(walkId, this);
    entry->delWalker->execute(folderUrl, protocol, folderName, proxy, request, TRANSFER_BINARY,
                              passive);
    return static_cast<uint32_t>(walkId);
}

uint32_t tbTreeWalkManager::StartZipWalk(const wxString& listingText, int protocol,
                                         const wxString& zipPath, const wxString& proxy,
                                         wxEvtHandler* clientHandler, PostFieldList* request,
                                         int transferMode, bool passive) {
    TreeWalkEntry* entry = AddWalk(clientHandler);
    const int walkId = entry->walkId;
    entry->zipWalker = new tbFtpZipTree(walkId, this);
    entry->zipWalker->execute(listingText, protocol, zipPath, proxy, request, transferMode, passive);
    return static_cast<uint32_t>(walkId);
}

void tbTreeWalkManager::OnJobProgress(wxCommandEvent&) {}

void tbTreeWalkManager::OnZipTreeDone(wxCommandEvent& event) { RemoveWalk(event.GetInt()); }

// ---------------------------------------------------------------------------
// Walk base

wxBEGIN_EVENT_TABLE(tbFtpWalkTree, wxEvtHandler)
    EVT_COMMAND(wxID_ANY, wxEVT_FTPJOB_PROGRESS, tbFtpWalkTree::OnJobProgress)
    EVT_COMMAND(wxID_ANY, wxEVT_FTPJOB_STATE, tbFtpWalkTree::OnStateEvent)
wxEND_EVENT_TABLE()

tbFtpWalkTree::tbFtpWalkTree(int walkId, tbTreeWalkManager* manager)
    : m_manager(manager), m_walkId(walkId) {}

tbFtpWalkTree::~tbFtpWalkTree() = default;

void tbFtpWalkTree::TakeClientHandler() {
    TreeWalkEntry* entry = m_manager->FindWalk(m_walkId);
    m_clientHandler = entry ? entry->clientHandler : nullptr;
}

void tbFtpWalkTree::PassToClient(wxEvent& event) {
    if (m_clientHandler) m_clientHandler->ProcessEvent(event);
}

void tbFtpWalkTree::OnJobState(wxCommandEvent& event) {
    ftpWorkerMsg* job = Facade()->getJob(static_cast<uint32_t>(event.GetInt()));
    if (!job) return;
    const long state = event.GetExtraLong();
    if (IsFinal(state) && state == job->GetState() &&
        (job->curlResult == CURLE_OK || job->curlResult == CURLE_ABORTED_BY_CALLBACK))
        processRemoteDir(job, event);
    else
        PassToClient(event);
}

void tbFtpWalkTree::OnJobProgress(wxCommandEvent& event) { PassToClient(event); }

// ---------------------------------------------------------------------------
// Delete walk

void tbFtpDelTree::execute(const wxString& folderUrl, int protocol, const wxString& folderName,
                           const wxString& proxy, PostFieldList* request, int transferMode,
                           bool passive) {
    Log(L"tbFtpDelTree::execute", TS_MESSAGE,
        wxString::Format(wxT("Executing the delete tree to delete %s with the proxy %s"), folderName,
                         proxy));
    m_rootUrl = folderUrl;
    if (!m_rootUrl.EndsWith(wxT("/"))) m_rootUrl += wxT("/");
    TakeClientHandler();
    Facade()->getDirListing(m_rootUrl + folderName + wxT("/"), protocol, this, proxy, passive,
                            wxString(), 0, request, transferMode, nullptr);
}

void tbFtpDelTree::processRemoteDir(ftpWorkerMsg* job, wxCommandEvent&) {
    const wchar_t* const trace = L"tbFtpDelTree::processRemoteDir";
    FtpWorkerBase* facade = Facade();
    const uint32_t jobId = job->jobId;
    const int state = job->GetState();
    if (state == STATE_FAILED || state == STATE_CANCELLED) {
        facade->SafeCleanUp(jobId, false, false);
        return;
    }
    if (job->taskType != TASK_DIR_LISTING && job->taskType != TASK_DELETE_FILE &&
        job->taskType != TASK_DEL_FOLDER)
        return;

    FolderEntryList entries;
    if (FolderHelper* parser = FolderHelper::GetInstance()) parser->parseFtp(job->message, entries);

    if (entries.IsEmpty()) {
        // The listed folder is empty, or a deletion inside it finished:
        // try to remove the folder itself. Each removal triggers the attempt
        // on its parent, so folders go bottom-up; the top one is reported
        // to the caller.
        wxString folder = job->remoteUrl;
        if (folder.EndsWith(wxT("/"))) folder.RemoveLast();
        if (folder.length() > m_rootUrl.length() && folder.StartsWith(m_rootUrl)) {
            const wxString parent = folder.BeforeLast('/');
            const wxString name = folder.AfterLast('/');
            wxEvtHandler* handler =
                parent + wxT("/") == m_rootUrl && m_clientHandler ? m_clientHandler
                                                                   : static_cast<wxEvtHandler*>(this);
            facade->delFolder(parent + wxT("/"), job->protocol, name, job->proxy, handler,
                              job->passive, true, job->formFields);
        }
    } else if (job->taskType == TASK_DIR_LISTING) {
        facade->EnterLoop(-1);
        for (const FolderEntry& entry : entries) {
            const bool link = entry.IsLink(true);
            const wxString name = link ? entry.getLinkToDelete() : entry.GetName();
            if (!IsSafeEntryName(name)) {
                // Never a step out of the folder being deleted.
                Log(trace, TS_WARNING,
                    wxString::Format(wxT("Skipped the entry \"%s\" of %s: no name inside the folder."),
                                     entry.GetName(), job->remoteUrl));
            } else if (link) {
                facade->delFile(job->remoteUrl, job->protocol, name, job->proxy, this, job->passive,
                                job->formFields);
            } else if (entry.IsDir()) {
                facade->getDirListing(job->remoteUrl + name, job->protocol, this, job->proxy,
                                      job->passive, wxString(), 0, job->formFields,
                                      job->transferMode, nullptr);
            } else {
                facade->delFile(job->remoteUrl, job->protocol, name, job->proxy, this, job->passive,
                                job->formFields);
            }
            if (facade->IsLoopCancelled()) break;
        }
        facade->LeaveLoop();
    }
    facade->SafeCleanUp(jobId, false, false);
}

// ---------------------------------------------------------------------------
// Zip walk

tbFtpZipTree::tbFtpZipTree(int walkId, tbTreeWalkManager* manager) : tbFtpWalkTree(walkId, manager) {
    Bind(wxEVT_THREAD, &tbFtpZipTree::OnThreadNote, this);
    CreateZipThread();
}

tbFtpZipTree::~tbFtpZipTree() {
    CloseArchive();
    Log(L"tbFtpZipTree::~tbFtpZipTree", TS_MESSAGE, wxT("Asking for zip thread termination"));
    if (m_thread && m_threadEnd) {
        bool running;
        {
            std::lock_guard<std::mutex> alive(m_threadEnd->lock);
            m_threadEnd->callback = nullptr;  // the thread calls nobody now
            running = !m_threadEnd->ended;
            if (running) {
                ThreadRegistry::GetInstance()->Unregister(m_registryId);
                m_queue->Clear();
                m_thread->RequestStop();
                m_thread->Wake();
            }
        }
        // The thread queues jobs with this walker as handler and writes into
        // this sink: it must be gone before the walker is.
        if (running && !m_threadEnd->WaitFor(kThreadEndWaitMs))
            Log(L"tbFtpZipTree::~tbFtpZipTree", TS_ERROR, wxT("The zip thread did not end."));
    }
}

void tbFtpZipTree::CreateZipThread() {
    Log(L"tbFtpZipTree::CreateZipThread", TS_MESSAGE, wxT("Asking for Zip Thread creation"));
    m_wakeUp = new wxSemaphore(0, 0);
    m_queue = new ZipItemQueue();
    m_thread = new CZipThread(m_queue, m_wakeUp, Facade(), this, &tbFtpZipTree::ThreadEndCallback, this);
    if (m_thread->Create() != wxTHREAD_NO_ERROR) {
        Log(L"tbFtpZipTree::CreateZipThread", TS_ERROR, wxT("Could not create the zip thread."));
        delete m_wakeUp;
        delete m_thread;
        delete m_queue;
        m_wakeUp = nullptr;
        m_thread = nullptr;
        m_queue = nullptr;
        return;
    }
    m_threadEnd = m_thread->EndSignal();
    ThreadRegistry::GetInstance()->Register(m_thread, &m_registryId);
    if (m_thread->Run() != wxTHREAD_NO_ERROR) {
        // A thread that never ran is not deleted by itself.
        ThreadRegistry::GetInstance()->Unregister(m_registryId);
        m_registryId = -1;
        delete m_thread;
        delete m_wakeUp;
        delete m_queue;
        m_wakeUp = nullptr;
        m_queue = nullptr;
        m_thread = nullptr;
        m_threadEnd.reset();
    }
}

void tbFtpZipTree::ThreadEndCallback(void* userData, int code, uint32_t jobId) {
    // Runs on the zip thread: the walker hears of it on the GUI thread.
    wxThreadEvent* note = new wxThreadEvent(wxEVT_THREAD);
    note->SetInt(code);
    note->SetExtraLong(static_cast<long>(jobId));
    wxQueueEvent(static_cast<tbFtpZipTree*>(userData), note);
}

void tbFtpZipTree::OnThreadNote(wxThreadEvent& event) {
    if (event.GetInt() == 1) {
        DetachThread();
        CheckBatchEnd(FTP_NO_JOB);
    } else {
        CheckBatchEnd(static_cast<uint32_t>(event.GetExtraLong()));
    }
}

void tbFtpZipTree::DetachThread() {
    m_thread = nullptr;
    m_queue = nullptr;
    m_wakeUp = nullptr;
    m_threadEnd.reset();
    if (m_registryId >= 0) ThreadRegistry::GetInstance()->Unregister(m_registryId);
    m_registryId = -1;
}

bool tbFtpZipTree::OpenArchive(const wxString& zipPath) {
    std::lock_guard<std::recursive_mutex> sink(SinkLock());
    wxLogNull quiet;  // reported by the caller
    m_file.reset(new wxFFileOutputStream(zipPath, wxT("w+b")));
    if (!m_file->IsOk()) {
        m_file.reset();
        return false;
    }
    m_zip.reset(new wxZipOutputStream(*m_file));
    m_text.reset(new wxTextOutputStream(*m_zip));
    m_data.reset(new wxDataOutputStream(*m_zip));
    m_archiveOpen = true;
    return true;
}

void tbFtpZipTree::CloseArchive() {
    std::lock_guard<std::recursive_mutex> sink(SinkLock());
    if (!m_archiveOpen) return;
    m_archiveOpen = false;
    m_data.reset();
    m_text.reset();
    if (m_zip) m_zip->Close();
    m_zip.reset();
    if (m_file) m_file->Close();
    m_file.reset();
}

bool tbFtpZipTree::IsArchiveClosed() {
    std::lock_guard<std::recursive_mutex> sink(SinkLock());
    return !m_archiveOpen;
}

wxString tbFtpZipTree::EntryNameOf(const wxString& baseFolder, const wxString& remotePath) {
    const wxString prefix = baseFolder + wxT("/");
    if (!remotePath.StartsWith(prefix)) return wxString();
    wxString name = remotePath.Mid(prefix.length());
    if (name.EndsWith(wxT("/"))) name.RemoveLast();
    return IsSafeRelativePath(name) ? name : wxString();
}

wxString tbFtpZipTree::EntryNameOf(const wxString& remotePath) const {
    return EntryNameOf(m_baseFolder, remotePath);
}

bool tbFtpZipTree::BeginEntry(uint32_t jobId) {
    ftpWorkerMsg* job = Facade()->getJob(jobId);
    if (!job) return false;
    const wxString name = EntryNameOf(job->remoteUrl);
    if (name.empty()) {
        Log(L"streamObject::BeginEntry", TS_WARNING,
            wxString::Format(wxT("No zip entry for %s: it is no name inside the archive's folder."),
                             job->remoteUrl));
        return false;
    }
    SinkLock().lock();
    if (!m_archiveOpen || !m_zip->PutNextEntry(name, wxDateTime::Now())) {
        SinkLock().unlock();
        return false;
    }
    return true;
}

wxOutputStream* tbFtpZipTree::GetOutputStream() { return m_zip.get(); }

bool tbFtpZipTree::WriteFolderEntry(const wxString& entryName) {
    std::lock_guard<std::recursive_mutex> sink(SinkLock());
    if (!m_archiveOpen || entryName.empty()) return false;
    return m_zip->PutNextDirEntry(entryName, wxDateTime::Now());
}

void tbFtpZipTree::execute(const wxString& listingText, int protocol, const wxString& zipPath,
                           const wxString& proxy, PostFieldList* request, int transferMode,
                           bool passive) {
    const wchar_t* const trace = L"tbFtpZipTree::execute";
    Log(trace, TS_MESSAGE,
        wxString::Format(wxT("Excuting zip tree file %s with proxy %s"), zipPath, proxy));
    m_protocol = protocol;
    m_proxy = proxy;
    m_request = request;
    m_transferMode = transferMode;
    m_passive = passive;
    m_zipPath = zipPath;
    const bool opened = OpenArchive(zipPath);
    TakeClientHandler();
    if (m_clientHandler) {
        wxCommandEvent started = ZipTreeEvent(-1, zipPath, false);
        wxQueueEvent(m_clientHandler, started.Clone());
    }
    if (!opened) {
        Log(trace, TS_ERROR, wxString::Format(wxT("Could not open the zip file %s."), zipPath));
        EndBatch(FTP_NO_JOB, true, true);
        return;
    }

    FtpWorkerBase* facade = Facade();
    int queued = 0;
    facade->EnterLoop(-1);
    ListingText reader(listingText);
    wxString name;
    bool first = true;
    while (reader.ReadNext(name)) {
        if (first) {
            m_baseFolder = name.BeforeLast('/');
            first = false;
        }
        if (!reader.isLink) {
            wxString path = name;
            path.Trim(true);
            const wxString entryName = EntryNameOf(path);
            if (entryName.empty()) {
                Log(trace, TS_WARNING,
                    wxString::Format(wxT("Skipped %s: no name inside the folder %s."), path,
                                     m_baseFolder));
            } else if (reader.isDir) {
                WriteFolderEntry(entryName);
                facade->getDirListing(path, protocol, this, proxy, passive, wxString(), m_walkId,
                                      request, transferMode, nullptr);
                ++queued;
            } else {
                facade->getZipStream(path, protocol, proxy, JobStream(), this, passive, m_walkId,
                                     reader.size, transferMode);
                ++queued;
            }
        }
        if (facade->IsLoopCancelled()) break;
    }
    facade->LeaveLoop();
    // Nothing to fetch: the archive is complete as it is.
    if (queued == 0) EndBatch(FTP_NO_JOB, true, false);
}

void tbFtpZipTree::OnJobState(wxCommandEvent& event) {
    ftpWorkerMsg* job = Facade()->getJob(static_cast<uint32_t>(event.GetInt()));
    if (!job) return;
    const long state = event.GetExtraLong();
    if (!IsFinal(state) || state != job->GetState()) {
        PassToClient(event);
        return;
    }
    if (job->curlResult == CURLE_OK || job->curlResult == CURLE_ABORTED_BY_CALLBACK) {
        processRemoteDir(job, event);
        return;
    }
    // A failed job of the walk: the caller hears of it, and the batch may
    // end with it all the same.
    PassToClient(event);
    FinishJob(job);
}

void tbFtpZipTree::processRemoteDir(ftpWorkerMsg* job, wxCommandEvent& event) {
    switch (job->taskType) {
        case TASK_GET_BUFFER:
        case TASK_GET_STREAM:
        case TASK_GET_ZIP_STREAM:
            PassToClient(event);
            FinishJob(job);
            break;
        case TASK_DIR_LISTING:
            if (job->GetState() == STATE_FINISHED && HandToThread(job)) break;
            // Without a thread the folder is not expanded.
            PassToClient(event);
            FinishJob(job);
            break;
        default:
            break;
    }
}

bool tbFtpZipTree::HandToThread(ftpWorkerMsg* job) {
    if (!m_thread || !m_threadEnd) return false;
    ZipItem item;
    item.listing = job->message;
    item.proxy = job->proxy;
    item.folderUrl = job->remoteUrl;
    item.baseFolder = m_baseFolder;
    item.clientId = job->clientId;
    item.protocol = job->protocol;
    item.request = job->formFields;
    item.sink = this;
    item.jobId = job->jobId;
    item.transferMode = job->transferMode;
    item.passive = job->passive;
    std::lock_guard<std::mutex> alive(m_threadEnd->lock);
    if (m_threadEnd->ended || !m_queue->Push(item)) return false;
    m_thread->Wake();
    return true;
}

void tbFtpZipTree::FinishJob(ftpWorkerMsg* job) {
    const uint32_t jobId = job->jobId;
    Facade()->SafeCleanUp(jobId, false, false);
    CheckBatchEnd(jobId);
}

void tbFtpZipTree::CheckBatchEnd(uint32_t endingJob) {
    if (m_batchClosed) return;
    FtpWorkerBase* facade = Facade();
    int live = facade->searchJobQonClientId(m_walkId);
    if (endingJob != FTP_NO_JOB) {
        bool deferred = false;
        ftpWorkerMsg* job = facade->getJob(endingJob, &deferred);
        if (job && job->clientId == m_walkId && !deferred) --live;
    }
    if (live <= 0) EndBatch(endingJob, false, false);
}

void tbFtpZipTree::EndBatch(uint32_t lastJob, bool queued, bool failed) {
    if (m_batchClosed) return;
    m_batchClosed = true;
    Log(L"tbFtpZipTree::processRemoteDir", TS_MESSAGE,
        wxString::Format(wxT("Closing ZIP archive, batch %d ends with job %d."), m_walkId,
                         static_cast<int>(lastJob)));
    CloseArchive();
    wxCommandEvent done = ZipTreeEvent(m_walkId, m_zipPath, failed);
    if (m_clientHandler) {
        if (queued)
            wxQueueEvent(m_clientHandler, done.Clone());
        else
            m_clientHandler->ProcessEvent(done);
    }
    wxQueueEvent(m_manager, done.Clone());
}

}  // namespace vostrell
