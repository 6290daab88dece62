// A worker thread of the transfer engine. It sleeps on the pool's semaphore,
// takes jobs one after the other (its private queue first, then the queue
// table), runs each with the command of the job's task type on its own
// libcurl handle holder, and ends after a spell without work or when the pool
// asks it to. Job events come from the job records' state changes.
#pragma once

#include "transfer/FtpWorkerMessages.h"

#include <wx/thread.h>

#include <memory>

namespace vostrell {

class FtpCurlInfo;
class FtpWorkerBase;
class ThreadPool;
class ThreadPoolMsg;

class FtpWorkerThread : public wxThread {
public:
    using ExitCallback = void (*)(void* data);

    // The pool creates and starts the operating-system thread. The thread is
    // joinable: the pool joins and frees it once it has ended.
    FtpWorkerThread(ThreadPoolMsg* entry, ExitCallback callback, void* callbackData);
    ~FtpWorkerThread() override;

    // Replaces the exit callback (under the jobs lock).
    void SetExitCallback(ExitCallback callback, void* data);
    // The id of the job being run, or -1.
    long GetCurrentJobId() const;

    // Handed to the commands that may be stopped mid-transfer: true when the
    // pool asked the thread to end or the thread is being deleted.
    static bool MustEndCallBack(void* thread);

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    // The end check between steps: true when the thread must stop now.
    bool EndCheck();
    bool FindJob();
    void doTransfer();
    bool ConnectionErrorHandler();
    enum class ConflictOutcome { Run, Skip, End };
    // Whether the job runs, is skipped (left for a decision, re-queued or
    // failed) or the thread must end.
    ConflictOutcome CheckConflict();
    void SetJob(ftpWorkerMsg* job);
    void CloseHandle();
    void DropTakenJob();

    ThreadPoolMsg* m_entry;
    ThreadPool* m_pool;
    FtpWorkerBase* m_facade;
    ftpWorkerMsg* m_job = nullptr;  // guarded by the jobs lock
    ExitCallback m_exitCallback;
    void* m_exitData;
    std::unique_ptr<FtpCurlInfo> m_curlInfo;
    int m_idleCycles = 0;
};

}  // namespace vostrell
