#include "transfer/ftpWorkerThreadPool.h"

#include "foundation/DirectAccess.h"
#include "foundation/Trace.h"
#include "transfer/FtpWorkerBase.h"
#include "transfer/ftpWorkerThread.h"

#include <wx/utils.h>

#include <algorithm>

namespace vostrell {

namespace {

const wchar_t* const kSource = L"ftpWorkerThreadPool";

using Guard = std::lock_guard<std::recursive_mutex>;

#define POOL_LOG(name, level, text) VTRACE_LOG(kSource, name, level, text)

// Statement numbers of the queue table.
enum QueueStatement {
    SQL_INSERT = 2,
    SQL_DELETE_ONE = 3,
    SQL_COUNT_ALL = 4,
    SQL_COUNT_SERVER = 5,
    SQL_NEXT_ANY = 6,
    SQL_NEXT_OF_SERVER = 7,
    SQL_NEXT_OF_OTHER_SERVER = 8,
    SQL_NEXT_WITH_CONFIRM = 9,
    SQL_SERVER_HAS_ROW = 10,
};

// "rowid" orders the rows by insertion: SQLite promises no order without an
// ORDER BY, and a row replaced by INSERT OR REPLACE takes a new, larger rowid.
const wchar_t* const kCreateTable =
    L"CREATE TABLE IF NOT EXISTS queue(jobnum INT PRIMARY KEY NOT NULL, confirm INT, serverid INT "
    L"KEY);";
const wchar_t* const kStatements[] = {
    nullptr,
    nullptr,
    L"INSERT OR REPLACE INTO queue VALUES ( ?, ?, ? )",
    L"DELETE FROM queue WHERE jobnum = ?",
    L"SELECT count(*) FROM queue;",
    L"SELECT count(*) FROM queue WHERE serverid = ?;",
    L"SELECT jobnum FROM queue WHERE confirm != 2 ORDER BY rowid LIMIT 1;",
    L"SELECT jobnum FROM queue WHERE confirm != 2 AND serverid = ? ORDER BY rowid LIMIT 1;",
    L"SELECT jobnum FROM queue WHERE confirm != 2 AND serverid != ? ORDER BY rowid LIMIT 1;",
    L"SELECT jobnum FROM queue WHERE confirm = ? ORDER BY rowid LIMIT 1;",
    // Whether a server has a queued row at all: counting them all walked
    // the whole queue for every job taken, which made a publication of
    // thousands of files quadratic.
    L"SELECT count(*) FROM (SELECT 1 FROM queue WHERE serverid = ? LIMIT 1);",
};

}  // namespace

// ---------------------------------------------------------------- entry

ThreadPoolMsg::ThreadPoolMsg(ThreadPool* pool, int threadNumber, ExitCallback callback,
                             void* callbackData)
    : m_thread(nullptr), m_pool(pool), m_threadNumber(threadNumber) {
    m_thread = new FtpWorkerThread(this, callback, callbackData);
    if (m_thread->Create() != wxTHREAD_NO_ERROR) {
        POOL_LOG(L"ThreadPoolMsg::ThreadPoolMsg", TS_FATALERROR, wxT("Can't create thread!"));
        delete m_thread;
        m_thread = nullptr;
        m_finished = true;
        m_exitDone = true;
        return;
    }
    m_started = true;
    m_thread->SetPriority(wxPRIORITY_MIN);  // the thread lowers its nice value itself too
}

ThreadPoolMsg::~ThreadPoolMsg() {
    ClearPrivateQueue();
    delete m_thread;
}

ftpWorkerMsg* ThreadPoolMsg::GetPrivateJob() {
    Guard lock(m_pool->Lock());
    if (m_privateQueue.empty()) return nullptr;
    ftpWorkerMsg* job = m_privateQueue.back();
    m_privateQueue.pop_back();
    m_server = job->serverId;
    const int state = job->GetState();
    if (state < STATE_FINISHED) {
        POOL_LOG(L"ThreadPoolMsg::GetPrivateJob", TS_VERBOSE,
                 wxString::Format(wxT("Get job %u from *private* queue of thread %d (remain %d)."),
                                  job->jobId, m_threadNumber, (int)m_privateQueue.size()));
        return job;
    }
    POOL_LOG(L"ThreadPoolMsg::GetPrivateJob", TS_VERBOSE,
             wxString::Format(
                 wxT("Remove job %u from *private* queue of thread %d (remain %d, job state %d)."),
                 job->jobId, m_threadNumber, (int)m_privateQueue.size(), state));
    // Only the pool's own close-connection jobs travel here; nobody else
    // holds them, so a dropped one is freed rather than lost.
    if (!job->handler) delete job;
    return nullptr;
}

void ThreadPoolMsg::AddPrivateJob(ftpWorkerMsg* job) {
    Guard lock(m_pool->Lock());
    m_privateQueue.push_back(job);
}

bool ThreadPoolMsg::HasPendingClose() const {
    Guard lock(m_pool->Lock());
    for (const ftpWorkerMsg* job : m_privateQueue)
        if (job->taskType == TASK_CLOSE_CONNECTION && job->GetState() < STATE_FINISHED) return true;
    return false;
}

size_t ThreadPoolMsg::PrivateJobCount() const {
    Guard lock(m_pool->Lock());
    return m_privateQueue.size();
}

void ThreadPoolMsg::SetBusy(bool busy) {
    Guard lock(m_pool->Lock());
    m_idle = !busy;
    if (m_idle) m_server = -1;
}

void ThreadPoolMsg::SetFinished() {
    Guard lock(m_pool->Lock());
    m_finished = true;
    m_server = -1;
}

bool ThreadPoolMsg::MustEnd() const {
    Guard lock(m_pool->Lock());
    return m_mustEnd;
}

void ThreadPoolMsg::RequestEnd() {
    Guard lock(m_pool->Lock());
    m_mustEnd = true;
}

bool ThreadPoolMsg::IsIdle() const {
    Guard lock(m_pool->Lock());
    return m_idle;
}

bool ThreadPoolMsg::IsFinished() const {
    Guard lock(m_pool->Lock());
    return m_finished;
}

bool ThreadPoolMsg::IsWaiting() const {
    Guard lock(m_pool->Lock());
    return m_idle && !m_finished;
}

int ThreadPoolMsg::GetServer() const {
    Guard lock(m_pool->Lock());
    return m_finished ? -1 : m_server;
}

void ThreadPoolMsg::SetServer(int serverId) {
    Guard lock(m_pool->Lock());
    m_server = serverId;
}

void ThreadPoolMsg::ClearPrivateQueue() {
    Guard lock(m_pool->Lock());
    for (ftpWorkerMsg* job : m_privateQueue) delete job;
    m_privateQueue.clear();
}

// ----------------------------------------------------------------- pool

ThreadPool::ThreadPool(FtpWorkerBase* owner) : m_semaphore(0, 0), m_owner(owner) { Init(); }

bool ThreadPool::Init() {
    Guard lock(Lock());
    m_threads.clear();
    m_db.reset(new DirectAccBase);
    if (!m_db->Init(wxT(":memory:"), false)) return false;
    if (m_db->ExecDML(wxString(kCreateTable)) == -1) return false;
    if (m_db->ExecDML(wxString(wxT("DELETE FROM queue"))) == -1) return false;
    for (int id : {SQL_DELETE_ONE, SQL_INSERT, SQL_NEXT_ANY, SQL_COUNT_ALL, SQL_COUNT_SERVER, SQL_SERVER_HAS_ROW})
        m_db->AddCompiledStatement(id, kStatements[id]);
    return true;
}

ThreadPool::~ThreadPool() {
    // Ask every thread to end, one after the other. The lock is held only
    // for each access, never while waiting, so a worker can still finish
    // its job meanwhile.
    // No thread's exit may start another one from here on.
    std::vector<ThreadPoolMsg*> entries;
    {
        Guard lock(Lock());
        m_shuttingDown = true;
        entries = m_threads;
        for (ThreadPoolMsg* entry : m_exited) entries.push_back(entry);
        for (ThreadPoolMsg* entry : entries)
            if (entry->GetThread()) entry->GetThread()->SetExitCallback(nullptr, nullptr);
    }
    const FtpEngineTiming timing = GetTiming();
    for (ThreadPoolMsg* entry : entries) {
        FtpWorkerThread* thread = entry->GetThread();
        entry->RequestEnd();
        if (thread && entry->m_started) {
            bool finished = entry->IsFinished();
            for (int poll = 0; poll < timing.endPolls && !finished; ++poll) {
                PostSemaphore();
                wxMilliSleep(timing.endPollIntervalMs);
                finished = entry->IsFinished();
            }
            if (finished) {
                POOL_LOG(L"ThreadPool::~ThreadPool", TS_MESSAGE,
                         wxString::Format(wxT("Thread %d responded to end-request."),
                                          entry->GetThreadNumber()));
                thread->Wait(wxTHREAD_WAIT_BLOCK);
            } else {
                POOL_LOG(L"ThreadPool::~ThreadPool", TS_WARNING,
                         wxString::Format(
                             wxT("Thread %d does not respond to end request, call delete."),
                             entry->GetThreadNumber()));
                thread->Delete(nullptr, wxTHREAD_WAIT_BLOCK);
            }
        }
        {
            Guard lock(Lock());
            m_threads.erase(std::remove(m_threads.begin(), m_threads.end(), entry), m_threads.end());
            m_exited.erase(std::remove(m_exited.begin(), m_exited.end(), entry), m_exited.end());
        }
        delete entry;  // frees the private queue and the joined thread object
    }
    m_db.reset();
    m_serverLimits.clear();
}

std::recursive_mutex& ThreadPool::Lock() const { return m_owner->GetJobsLock(); }

void ThreadPool::AddJobToQueue(ftpWorkerMsg* job, bool setQueued) {
    Guard lock(Lock());
    const int changed = m_db->ExecDML(
        SQL_INSERT, {static_cast<int>(job->jobId), job->confirmMode, job->serverId});
    if (changed <= 0) {
        POOL_LOG(L"ThreadPool::AddJobToQueue", TS_WARNING,
                 wxString::Format(wxT("Insert/Update job %u failed."), job->jobId));
        return;
    }
    POOL_LOG(L"ThreadPool::AddJobToQueue", TS_MESSAGE,
             wxString::Format(
                 wxT("Insert/Update job %u (confirm %d, state %d) for server %d to job queue."),
                 job->jobId, job->confirmMode.load(), job->GetState(), job->serverId));
    PostSemaphore();
    if (setQueued) job->SetState(STATE_QUEUED);
    ScheduleThread();
}

int ThreadPool::GetJobFromQueue(ftpWorkerMsg** job, int serverId, int confirm, bool peek) {
    Guard lock(Lock());
    *job = nullptr;
    const int total = m_db->ExecScalar(SQL_COUNT_ALL);
    if (total <= 0) return 0;

    int jobNumber = -1;
    const bool serverHasRows =
        serverId != -1 && m_db->ExecScalar(SQL_SERVER_HAS_ROW, {serverId}) > 0;
    if (!serverHasRows && confirm == 0) {
        jobNumber = FindQueuedJob(SQL_NEXT_ANY, -1);
    } else if (serverId != -1) {
        jobNumber = HasSpareThreadPerServer(serverId) > 0
                        ? FindQueuedJob(SQL_NEXT_OF_SERVER, serverId)
                        : FindQueuedJob(SQL_NEXT_OF_OTHER_SERVER, serverId);
    } else {
        jobNumber = FindQueuedJob(SQL_NEXT_WITH_CONFIRM, confirm);
    }
    if (jobNumber < 0) return total;

    ftpWorkerMsg* found = m_owner->getJob(static_cast<uint32_t>(jobNumber));
    if (!found) {
        POOL_LOG(L"ThreadPool::GetJobFromQueue", TS_WARNING,
                 wxString::Format(wxT("Found job %d in queue table, but the job itself has "
                                      "disappeared from the jobs map."),
                                  jobNumber));
        RemoveJobFromQueue(jobNumber);
        return total;
    }
    if (HasSpareThreadPerServer(found->serverId) <= 0) {
        POOL_LOG(L"ThreadPool::GetJobFromQueue", TS_MESSAGE,
                 wxString::Format(wxT("Left job %d for server %d in queue table (preferred server "
                                      "was %d) because too many connections open."),
                                  jobNumber, found->serverId, serverId));
        return total;
    }
    *job = found;
    if (!peek) RemoveJobFromQueue(jobNumber);
    return total;
}

void ThreadPool::ScheduleThread() {
    Guard lock(Lock());
    if (m_shuttingDown) return;
    if (m_db->ExecScalar(SQL_COUNT_ALL) <= 0) return;
    if (m_threads.empty()) {
        AddThread();
        return;
    }
    unsigned dead = 0;
    for (ThreadPoolMsg* entry : m_threads) {
        const bool waiting = entry->m_idle && !entry->m_finished;
        const wxChar* label = waiting ? wxT("waiting") : wxT("busy");
        if (!waiting && entry->m_idle && entry->m_finished) label = wxT("dead");
        POOL_LOG(L"ThreadPool::ScheduleThread", TS_VERBOSE,
                 wxString::Format(wxT("Thread %d seems '%s'"), entry->m_threadNumber, label));
        if (waiting) return;  // that thread takes the job when the semaphore wakes it
        if (entry->m_finished) ++dead;
    }
    if (m_threads.size() < m_maxThreads + dead) AddThread();
}

void ThreadPool::AddThread() {
    Guard lock(Lock());
    const int number = m_nextThreadNumber++;
    auto* entry = new ThreadPoolMsg(this, number, &ThreadPool::OnThreadExit, this);
    m_threads.push_back(entry);
    POOL_LOG(L"ThreadPool::AddThread", TS_MESSAGE,
             wxString::Format(wxT("Added thread %d to the pool"), number));
    if (entry->m_started) entry->GetThread()->Run();
}

void ThreadPool::SetMaxThreads(unsigned count) {
    {
        Guard lock(Lock());
        m_maxThreads = count;
    }
    POOL_LOG(L"ThreadPool::SetMaxThreads", TS_MESSAGE,
             wxString::Format(wxT("Maximum number of concurrent threads set to: %u"), count));
    ScheduleThread();
}

int ThreadPool::SetMaxThreadNumber(int serverId, int allowed, bool lockEntry) {
    Guard lock(Lock());
    if (serverId == -1) {
        POOL_LOG(L"ThreadPool::SetMaxThreadNumber", TS_WARNING,
                 wxT("There is no server id to reset the allowed connections"));
        return -1;
    }
    auto it = m_serverLimits.find(serverId);
    if (it == m_serverLimits.end()) it = m_serverLimits.emplace(serverId, std::make_pair(0, false)).first;
    if (it->second.second) {
        POOL_LOG(L"ThreadPool::SetMaxThreadNumber", TS_WARNING,
                 wxString::Format(wxT("Prevented update to locked entry in Threads-per-server "
                                      "list: server %d, allow connections %d"),
                                  serverId, it->second.first));
        return -1;
    }
    const int previous = it->second.first;
    it->second = std::make_pair(allowed, lockEntry);
    POOL_LOG(L"ThreadPool::SetMaxThreadNumber", TS_MESSAGE,
             wxString::Format(wxT("Threads-per-server list update: server %d, allow connections %d %s"),
                              serverId, allowed, lockEntry ? wxT("(locked)") : wxT("")));
    return previous;
}

int ThreadPool::HasSpareThreadPerServer(int serverId) {
    Guard lock(Lock());
    auto it = m_serverLimits.find(serverId);
    if (it == m_serverLimits.end() || it->second.first == 0) {
        POOL_LOG(L"ThreadPool::HasSpareThreadPerServer", TS_VERBOSE,
                 wxString::Format(
                     wxT("Thread count of server %d is not managed, allow more connections"),
                     serverId));
        return 1;
    }
    int used = 0;
    for (ThreadPoolMsg* entry : m_threads)
        if (entry->GetServer() == serverId) ++used;
    POOL_LOG(L"ThreadPool::HasSpareThreadPerServer", TS_VERBOSE,
             wxString::Format(wxT("Thread count of server %d: used %d, allowed %d."), serverId,
                              used, it->second.first));
    return it->second.first - used;
}

void ThreadPool::ResetConnections(int serverId) {
    Guard lock(Lock());
    if (m_threads.empty()) return;
    for (ThreadPoolMsg* entry : m_threads) {
        if (serverId != -1 && entry->GetServer() != serverId) continue;
        // One close is enough: every cancelled job of a publication asks
        // for it, and each close queued would cost the pause between jobs.
        if (entry->HasPendingClose()) continue;
        auto* job = new ftpWorkerMsg(0, nullptr, false);
        job->taskType = TASK_CLOSE_CONNECTION;
        job->confirmMode = CONFIRM_NONE;
        entry->AddPrivateJob(job);
    }
    for (size_t i = 0; i < m_threads.size(); ++i) PostSemaphore();
}

void ThreadPool::RemoveJob(ftpWorkerMsg* job) {
    Guard lock(Lock());
    if (job)
        RemoveJobFromQueue(static_cast<int>(job->jobId));
    else
        m_db->ExecDML(wxString(wxT("DELETE FROM queue")));
}

void ThreadPool::RemoveThread() {
    Guard lock(Lock());
    for (;;) {
        auto it = std::find_if(m_threads.begin(), m_threads.end(),
                               [](ThreadPoolMsg* e) { return e->m_finished; });
        if (it == m_threads.end()) break;
        ThreadPoolMsg* entry = *it;
        POOL_LOG(L"ThreadPool::RemoveThread", TS_MESSAGE,
                 wxString::Format(wxT("Finished thread %d removed from pool"), entry->m_threadNumber));
        entry->ClearPrivateQueue();
        m_threads.erase(it);
        // The thread may still be on its way out (this may even be it): it is
        // joined and freed once it has ended completely.
        m_exited.push_back(entry);
    }
}

void ThreadPool::OnThreadExit(void* data) {
    auto* pool = static_cast<ThreadPool*>(data);
    if (!pool) return;
    POOL_LOG(L"ThreadPool::OnThreadExit", TS_MESSAGE, wxT("A thread has invoked the end callback"));
    Guard lock(pool->Lock());
    pool->RemoveThread();
    pool->ScheduleThread();
}

void ThreadPool::ReapExitedThreads() {
    std::vector<ThreadPoolMsg*> ended;
    {
        Guard lock(Lock());
        for (auto it = m_exited.begin(); it != m_exited.end();) {
            FtpWorkerThread* thread = (*it)->GetThread();
            const bool self = thread && thread->GetId() == wxThread::GetCurrentId();
            if (self || !(*it)->m_exitDone) {
                ++it;
                continue;
            }
            ended.push_back(*it);
            it = m_exited.erase(it);
        }
    }
    // Those threads touch nothing of the pool any more; joining them only
    // waits for their last instructions, without holding the lock.
    for (ThreadPoolMsg* entry : ended) {
        if (entry->GetThread() && entry->m_started) entry->GetThread()->Wait(wxTHREAD_WAIT_BLOCK);
        delete entry;
    }
}

int ThreadPool::GetQueuedJobCount(int serverId) {
    Guard lock(Lock());
    if (serverId == -1) return m_db->ExecScalar(SQL_COUNT_ALL);
    return m_db->ExecScalar(SQL_COUNT_SERVER, {serverId});
}

int ThreadPool::FindQueuedJob(int statement, int parameter) {
    Guard lock(Lock());
    if (statement >= SQL_NEXT_OF_SERVER && statement <= SQL_NEXT_WITH_CONFIRM) {
        bool& compiled = m_statement789[statement - SQL_NEXT_OF_SERVER];
        if (!compiled) {
            m_db->AddCompiledStatement(statement, kStatements[statement]);
            compiled = true;
        }
    }
    std::vector<int> params;
    if (parameter != -1) params.push_back(parameter);
    try {
        SqlQuery query = m_db->ExecQuery(statement, params);
        if (query.Eof()) return -1;
        return query.GetIntField("jobnum", -1);
    } catch (const SqlException&) {
        // An empty query (the statement failed, already logged): no job.
        return -1;
    }
}

void ThreadPool::RemoveJobFromQueue(int jobNumber) {
    Guard lock(Lock());
    m_db->ExecDML(SQL_DELETE_ONE, {jobNumber});
}

bool ThreadPool::FindJobInConfirmMode(int* jobNumber, int confirm) {
    Guard lock(Lock());
    if (m_db->ExecScalar(SQL_COUNT_ALL) <= 0) return false;
    for (;;) {
        const int number = FindQueuedJob(SQL_NEXT_WITH_CONFIRM, confirm);
        if (number < 0) return false;
        if (m_owner->getJob(static_cast<uint32_t>(number))) {
            *jobNumber = number;
            return true;
        }
        RemoveJobFromQueue(number);
    }
}

int ThreadPool::GetBusyThreadCount() {
    Guard lock(Lock());
    int busy = 0;
    for (ThreadPoolMsg* entry : m_threads)
        if (!(entry->m_idle && !entry->m_finished)) ++busy;
    return busy;
}

bool ThreadPool::IsJobInUse(uint32_t jobId) {
    Guard lock(Lock());
    for (ThreadPoolMsg* entry : m_threads)
        if (entry->GetThread() && entry->GetThread()->GetCurrentJobId() == static_cast<long>(jobId))
            return true;
    for (ThreadPoolMsg* entry : m_exited)
        if (entry->GetThread() && entry->GetThread()->GetCurrentJobId() == static_cast<long>(jobId))
            return true;
    return false;
}

bool ThreadPool::WaitForWork(int milliseconds) {
    return m_semaphore.WaitTimeout(static_cast<unsigned long>(std::max(milliseconds, 0))) == wxSEMA_NO_ERROR;
}

void ThreadPool::PostSemaphore() {
    if (m_semaphore.Post() != wxSEMA_NO_ERROR)
        POOL_LOG(L"ThreadPool::PostSemaphore", TS_ERROR, wxT("Semaphore post error."));
}

void ThreadPool::SetTiming(const FtpEngineTiming& timing) {
    Guard lock(Lock());
    m_timing = timing;
}

FtpEngineTiming ThreadPool::GetTiming() const {
    Guard lock(Lock());
    return m_timing;
}

void ThreadPool::SetCommandFactory(FtpCommandFactory factory) {
    Guard lock(Lock());
    m_factory = std::move(factory);
}

FtpCommandFactory ThreadPool::GetCommandFactory() const {
    Guard lock(Lock());
    return m_factory;
}

size_t ThreadPool::GetThreadCount() const {
    Guard lock(Lock());
    return m_threads.size();
}

std::vector<int> ThreadPool::GetThreadNumbers() const {
    Guard lock(Lock());
    std::vector<int> numbers;
    for (ThreadPoolMsg* entry : m_threads) numbers.push_back(entry->m_threadNumber);
    return numbers;
}

}  // namespace vostrell
