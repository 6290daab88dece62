// The thread pool of the transfer engine: the queue of waiting jobs (rows of
// an in-memory SQLite table, taken in insertion order), the worker threads,
// the global thread limit and the per-server connection limits.
//
// The pool has no lock of its own: everything it keeps is guarded by the
// facade's jobs lock, so queueing a job, taking a job and looking a job up
// in the facade's jobs map exclude each other.
#pragma once

#include "transfer/FtpWorkerMessages.h"

#include <wx/thread.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace vostrell {

class DirectAccBase;
class FtpCurlInfo;
class FtpWorkerBase;
class FtpWorkerThread;
class ThreadPool;
class ftpWorkerCmdBase;

// The engine's waits. The defaults are the program's; tests shorten them.
struct FtpEngineTiming {
    int idleWaitMs = 500;          // one wait of an idle worker on the semaphore
    int maxIdleCycles = 120;       // idle waits in a row after which a worker ends
    int pauseBetweenJobsMs = 100;  // a worker's rest between two jobs of a burst
    // How long an idle worker keeps its connection open for a next job
    // (closed at the end of the first wait after that time).
    int idleConnectionMs = 3000;
    int endPolls = 100;            // polls for a worker to answer an end request
    int endPollIntervalMs = 25;
};

// Builds the command that runs a job on a worker's handle holder, or returns
// null when the task type has none. mustEndCallback tells whether the
// command is given the worker's must-end callback.
using FtpCommandFactory = std::function<std::unique_ptr<ftpWorkerCmdBase>(
    FtpWorkerBase& facade, ftpWorkerMsg& job, FtpCurlInfo& curlInfo, bool& mustEndCallback)>;

// The program's commands by task type.
std::unique_ptr<ftpWorkerCmdBase> CreateWorkerCommand(FtpWorkerBase& facade, ftpWorkerMsg& job,
                                                      FtpCurlInfo& curlInfo,
                                                      bool& mustEndCallback);

// One worker thread as the pool sees it.
class ThreadPoolMsg {
public:
    using ExitCallback = void (*)(void* data);

    ThreadPoolMsg(ThreadPool* pool, int threadNumber, ExitCallback callback, void* callbackData);
    ~ThreadPoolMsg();
    ThreadPoolMsg(const ThreadPoolMsg&) = delete;
    ThreadPoolMsg& operator=(const ThreadPoolMsg&) = delete;

    // Takes the newest job of the private queue, or null. A job already in a
    // final state is dropped (and freed when it has no handler).
    ftpWorkerMsg* GetPrivateJob();
    void AddPrivateJob(ftpWorkerMsg* job);
    size_t PrivateJobCount() const;
    // A close-connection job waits in the private queue.
    bool HasPendingClose() const;

    void SetBusy(bool busy);  // idle = !busy; becoming idle clears the server
    void SetFinished();       // finished, server -1
    bool MustEnd() const;
    void RequestEnd();
    bool IsIdle() const;
    bool IsFinished() const;
    bool IsWaiting() const;  // idle and not finished
    int GetThreadNumber() const { return m_threadNumber; }
    int GetServer() const;  // -1 when finished
    void SetServer(int serverId);

    FtpWorkerThread* GetThread() const { return m_thread; }
    ThreadPool* GetPool() const { return m_pool; }
    // Deletes every job record still in the private queue.
    void ClearPrivateQueue();

private:
    friend class ThreadPool;
    friend class FtpWorkerThread;

    FtpWorkerThread* m_thread;
    ThreadPool* m_pool;
    std::deque<ftpWorkerMsg*> m_privateQueue;
    bool m_mustEnd = false;
    bool m_idle = true;
    bool m_finished = false;
    int m_threadNumber;
    int m_server = -1;
    bool m_exitDone = false;  // the thread will touch nothing of the pool again
    bool m_started = false;   // the operating-system thread was created
};

class ThreadPool {
public:
    explicit ThreadPool(FtpWorkerBase* owner);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    bool Init();

    // Queues the job (a job queued again goes behind all others), wakes a
    // worker and, with setQueued, announces STATE_QUEUED.
    void AddJobToQueue(ftpWorkerMsg* job, bool setQueued);
    // Picks the next runnable job into *job (null when none may run now) and
    // returns the number of rows queued before the call.
    int GetJobFromQueue(ftpWorkerMsg** job, int serverId, int confirm, bool peek);
    void ScheduleThread();
    void AddThread();
    void SetMaxThreads(unsigned count);
    // Sets a server's connection limit; returns the previous one, -1 for no
    // server or a locked limit.
    int SetMaxThreadNumber(int serverId, int allowed, bool lock);
    // Connections of the server still free (1 when it is not managed).
    int HasSpareThreadPerServer(int serverId);
    // Makes the threads of the server (-1: all) close their connections.
    void ResetConnections(int serverId);
    // Removes the job's row, or every row when job is null.
    void RemoveJob(ftpWorkerMsg* job);
    void RemoveThread();
    static void OnThreadExit(void* pool);
    int GetQueuedJobCount(int serverId);
    int FindQueuedJob(int statement, int parameter);
    void RemoveJobFromQueue(int jobNumber);
    bool FindJobInConfirmMode(int* jobNumber, int confirm);
    int GetBusyThreadCount();
    bool IsJobInUse(uint32_t jobId);

    // Waits on the semaphore for at most the given time.
    // True when woken by new work, false when the time ran out.
    bool WaitForWork(int milliseconds);
    void PostSemaphore();

    FtpWorkerBase* GetOwner() const { return m_owner; }
    std::recursive_mutex& Lock() const;

    void SetTiming(const FtpEngineTiming& timing);
    FtpEngineTiming GetTiming() const;
    void SetCommandFactory(FtpCommandFactory factory);
    FtpCommandFactory GetCommandFactory() const;

    // Number of entries in the thread list (finished ones included).
    size_t GetThreadCount() const;
    // The entries' thread numbers in list order.
    std::vector<int> GetThreadNumbers() const;

    // Joins and frees the entries of threads that have ended completely.
    // The caller holds no lock (a new worker does it when it starts).
    void ReapExitedThreads();

private:
    wxSemaphore m_semaphore;
    std::vector<ThreadPoolMsg*> m_threads;
    FtpWorkerBase* m_owner;
    std::map<int, std::pair<int, bool>> m_serverLimits;  // allowed, locked
    int m_nextThreadNumber = 0;
    unsigned m_maxThreads = 1;
    std::unique_ptr<DirectAccBase> m_db;
    bool m_statement789[3] = {false, false, false};
    // Entries taken off the list whose threads still have to be joined.
    std::vector<ThreadPoolMsg*> m_exited;
    FtpEngineTiming m_timing;
    FtpCommandFactory m_factory;
    bool m_shuttingDown = false;
};

}  // namespace vostrell
