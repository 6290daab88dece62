#include "transfer/ftpWorkerThread.h"

#include <chrono>

#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "transfer/FtpWorkerBase.h"
#include "transfer/ftpWorkerCommands.h"
#include "transfer/ftpWorkerThreadPool.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <sys/resource.h>

namespace vostrell {

namespace {

const wchar_t* const kSource = L"ftpWorkerThread";

using Guard = std::lock_guard<std::recursive_mutex>;

#define THREAD_LOG(name, level, text) VTRACE_LOG(kSource, name, level, text)

}  // namespace

FtpWorkerThread::FtpWorkerThread(ThreadPoolMsg* entry, ExitCallback callback, void* callbackData)
    : wxThread(wxTHREAD_JOINABLE),
      m_entry(entry),
      m_pool(entry->GetPool()),
      m_facade(entry->GetPool()->GetOwner()),
      m_exitCallback(callback),
      m_exitData(callbackData),
      m_curlInfo(new FtpCurlInfo) {}

FtpWorkerThread::~FtpWorkerThread() = default;

void FtpWorkerThread::SetExitCallback(ExitCallback callback, void* data) {
    Guard lock(m_pool->Lock());
    m_exitCallback = callback;
    m_exitData = data;
}

long FtpWorkerThread::GetCurrentJobId() const {
    Guard lock(m_pool->Lock());
    // The pool's own close-connection jobs carry number 0 but are no job of
    // the facade's.
    if (!m_job || m_job->taskType == TASK_CLOSE_CONNECTION) return -1;
    return static_cast<long>(m_job->jobId);
}

void FtpWorkerThread::SetJob(ftpWorkerMsg* job) {
    Guard lock(m_pool->Lock());
    m_job = job;
}

void FtpWorkerThread::CloseHandle() {
    if (m_curlInfo) m_curlInfo->Cleanup();
}

bool FtpWorkerThread::MustEndCallBack(void* data) {
    auto* thread = static_cast<FtpWorkerThread*>(data);
    if (!thread) return false;
    if (thread->m_entry->MustEnd() || thread->TestDestroy()) {
        THREAD_LOG(L"FtpWorkerThread::MustEndCallBack", TS_MESSAGE,
                   wxString::Format(wxT("MustEnd called on thread %lu"),
                                    static_cast<unsigned long>(thread->GetId())));
        return true;
    }
    return false;
}

void FtpWorkerThread::DropTakenJob() {
    // A job taken from the queue when the thread is told to stop is not put
    // back. One without handler belongs to nobody else any more: free it.
    ftpWorkerMsg* job = m_job;
    SetJob(nullptr);
    if (job && !job->handler) delete job;
}

bool FtpWorkerThread::EndCheck() {
    const int number = m_entry->GetThreadNumber();
    if (m_entry->MustEnd()) {
        THREAD_LOG(L"FtpWorkerThread::Entry", TS_MESSAGE,
                   wxString::Format(wxT("Thread %d was *ASKED* to end."), number));
        DropTakenJob();
        m_entry->SetFinished();
        return true;
    }
    if (TestDestroy()) {
        THREAD_LOG(L"FtpWorkerThread::Entry", TS_WARNING,
                   wxString::Format(wxT("Thread %d was *FORCED* to end."), number));
        DropTakenJob();
        return true;
    }
    return false;
}

wxThread::ExitCode FtpWorkerThread::Entry() {
    const int number = m_entry->GetThreadNumber();
    // The lowest priority: on Linux the toolkit's thread priority does not
    // reach threads of the normal scheduling class, the nice value does.
    setpriority(PRIO_PROCESS, static_cast<id_t>(platform::CurrentThreadId()), 19);
    m_pool->ReapExitedThreads();  // the threads that ended before this one
    m_idleCycles = 0;
    // The server of the last job run over the open handle.
    int lastServer = -1;
    auto idleSince = std::chrono::steady_clock::now();
    bool ranJobs = false;
    for (;;) {
        // Wait for work. The connection stays open for a while: a caller
        // that queues its next job when the previous one's result has come
        // back (each step of a publication) goes on over the same login. A
        // wait that ends without work after that while closes it.
        SetJob(nullptr);
        m_entry->SetBusy(false);
        const FtpEngineTiming timing = m_pool->GetTiming();
        // Only a wait that ran out is idle: a burst of jobs leaves one wake-up
        // per job behind, and counting those would end the thread (and its
        // connection) right after every long run of jobs.
        if (!m_pool->WaitForWork(timing.idleWaitMs)) {
            ++m_idleCycles;
            if (std::chrono::steady_clock::now() - idleSince >= std::chrono::milliseconds(timing.idleConnectionMs)) {
                CloseHandle();
                lastServer = -1;
            }
        }
        if (EndCheck()) return 0;

        // Run jobs back to back while there are any.
        bool found = FindJob();
        // The idle time counts from the end of the last run of jobs.
        if (found) ranJobs = true;
        while (found) {
            m_idleCycles = 0;
            m_entry->SetBusy(true);
            if (m_job->serverId != lastServer) {
                lastServer = m_job->serverId;
                CloseHandle();
            }
            if (EndCheck()) return 0;
            ConflictOutcome outcome = ConflictOutcome::Run;
            if (m_facade->NeedsConflictCheck(m_job)) outcome = CheckConflict();
            if (outcome == ConflictOutcome::End) return 0;
            if (outcome == ConflictOutcome::Run) {
                if (EndCheck()) return 0;
                // Closing a connection is no transfer to rest after.
                const bool close = m_job->taskType == TASK_CLOSE_CONNECTION;
                doTransfer();
                SetJob(nullptr);
                if (!close && timing.pauseBetweenJobsMs > 0) wxMilliSleep(timing.pauseBetweenJobsMs);
            } else {
                SetJob(nullptr);
            }
            found = FindJob();
        }
        if (ranJobs) idleSince = std::chrono::steady_clock::now();
        ranJobs = false;

        if (EndCheck()) return 0;
        if (m_idleCycles >= timing.maxIdleCycles) {
            m_entry->SetFinished();
            THREAD_LOG(L"FtpWorkerThread::Entry", TS_MESSAGE,
                       wxString::Format(wxT("Thread %d ended, %d cycles remained."), number,
                                        timing.maxIdleCycles - m_idleCycles));
            return 0;
        }
    }
}

void FtpWorkerThread::OnExit() {
    // An idle connection is kept open for a while after the last job. When
    // the pool ends the thread (the program ends), the connection is cut
    // rather than waiting up to the server response time for a farewell
    // that a server gone silent never answers.
    if (m_curlInfo && m_entry->MustEnd())
        m_curlInfo->Drop();
    else
        CloseHandle();
    m_curlInfo.reset();
    Guard lock(m_pool->Lock());
    if (m_exitCallback) {
        m_entry->SetFinished();
        m_exitCallback(m_exitData);
    }
    // From here on the thread touches nothing of the pool: it may be joined.
    m_entry->m_exitDone = true;
}

bool FtpWorkerThread::FindJob() {
    // Under the jobs lock throughout, so the facade never sees a job that
    // has left the queue but is not yet marked as this thread's.
    Guard lock(m_pool->Lock());
    if (ftpWorkerMsg* job = m_entry->GetPrivateJob()) {
        m_job = job;
        return true;
    }
    const int number = m_entry->GetThreadNumber();
    const int preferred = m_entry->GetServer();
    m_entry->SetServer(-1);
    ftpWorkerMsg* job = nullptr;
    const int total = m_pool->GetJobFromQueue(&job, preferred, 0, false);
    if (total == 0) return false;
    if (!job) {
        THREAD_LOG(L"FtpWorkerThread::FindJob", TS_VERBOSE,
                   wxString::Format(wxT("Thread %d with server set to %d did not find a job."),
                                    number, preferred));
        return false;
    }
    m_job = job;
    THREAD_LOG(L"FtpWorkerThread::FindJob", TS_VERBOSE,
               wxString::Format(
                   wxT("Thread %d got job %u for server %d (task: %d, name: %s, state: %d)"),
                   number, job->jobId, job->serverId, job->taskType, job->remoteName,
                   job->GetState()));
    if (preferred != job->serverId) CloseHandle();
    m_entry->SetServer(job->serverId);
    // A job without handler is this thread's from now on: the facade forgets
    // it and the thread frees it after the run.
    if (!job->handler) m_facade->SafeCleanUp(job->jobId, true, false);
    return true;
}

FtpWorkerThread::ConflictOutcome FtpWorkerThread::CheckConflict() {
    ftpWorkerMsg* job = m_job;
    const int number = m_entry->GetThreadNumber();
    THREAD_LOG(L"FtpWorkerThread::CheckConflict", TS_VERBOSE,
               wxString::Format(wxT("Thread %d checks conflicts for job %u"), number, job->jobId));
    bool goOn = true;
    if (job->taskType == TASK_GET_FILE) {
        job->conflictResult = wxFileName::FileExists(job->localPath) ? CONFLICT_TARGET_EXISTS
                                                                      : CONFLICT_TARGET_MISSING;
    } else if (job->taskType == TASK_RENAME) {
        std::unique_ptr<ftpWorkerMsg> copy(job->MakeWorkingCopy());
        copy->SetRemoteFolderUrl(job->remoteUrl + job->remoteName.BeforeLast(wxT('/')));
        ftpWorkerCmdBase command(m_curlInfo.get());
        command.Setup(copy.get());
        const int result = command.CheckTargetInfo(false);
        command.Cleanup();
        job->conflictResult = result;
        if (result == CONFLICT_CHECK_FAILED) goOn = ConnectionErrorHandler();
    } else {
        ftpWorkerCmdInfo info(m_curlInfo.get());
        info.Setup(job);
        const int result = info.RunInfo(true);
        info.Cleanup();
        if (result == CONFLICT_CHECK_FAILED) goOn = ConnectionErrorHandler();
    }
    wxMilliSleep(0);
    if (!goOn) return ConflictOutcome::Skip;  // re-queued or failed already
    if (EndCheck()) return ConflictOutcome::End;
    if (job->conflictResult >= CONFLICT_TARGET_EXISTS) {
        job->confirmMode = CONFIRM_ASK;
        wxCommandEvent event(wxEVT_FTPJOB_CONFIRM, 0);
        event.SetClientData(job);
        wxQueueEvent(m_facade, event.Clone());
        THREAD_LOG(L"FtpWorkerThread::CheckConflict", TS_MESSAGE,
                   wxString::Format(wxT("Thread %d left job %u in confirm-ASK state"), number,
                                    job->jobId));
        return ConflictOutcome::Skip;
    }
    return ConflictOutcome::Run;
}

void FtpWorkerThread::doTransfer() {
    ftpWorkerMsg* job = m_job;
    const int number = m_entry->GetThreadNumber();
    THREAD_LOG(L"FtpWorkerThread::doTransfer", TS_MESSAGE,
               wxString::Format(
                   wxT("Thread %d starts on job %u: Type %d, Confirm %d, Protocol %s, ResumePos %d"),
                   number, job->jobId, job->taskType, job->confirmMode.load(),
                   FtpWorkerBase::GetProtocolName(job->protocol), job->resumePosition));
    if (job->confirmMode == CONFIRM_SKIP) {
        job->SetState(STATE_SKIPPED);
    } else if (job->taskType == TASK_CLOSE_CONNECTION) {
        CloseHandle();
    } else if (job->taskType >= TASK_GET_FILE && job->taskType < TASK_CLOSE_CONNECTION) {
        bool mustEnd = false;
        FtpCommandFactory factory = m_pool->GetCommandFactory();
        std::unique_ptr<ftpWorkerCmdBase> command =
            factory ? factory(*m_facade, *job, *m_curlInfo, mustEnd)
                    : CreateWorkerCommand(*m_facade, *job, *m_curlInfo, mustEnd);
        if (command && job->GetState() == STATE_CANCELLED) {
            // Cancelled after it left the queue: starting it would turn the
            // cancellation back into a running and finished job.
            THREAD_LOG(L"FtpWorkerThread::doTransfer", TS_MESSAGE,
                       wxString::Format(wxT("Thread %d does not start job %u, it was cancelled."),
                                        number, job->jobId));
        } else if (command) {
            const bool ok = command->Run(job, mustEnd ? &FtpWorkerThread::MustEndCallBack : nullptr,
                                         this);
            command.reset();
            if (!ok) ConnectionErrorHandler();
        } else {
            THREAD_LOG(L"FtpWorkerThread::doTransfer", TS_ERROR,
                       wxT("FtpWorkerThread - undefined job type!"));
        }
    } else {
        THREAD_LOG(L"FtpWorkerThread::doTransfer", TS_ERROR,
                   wxT("FtpWorkerThread - undefined job type!"));
    }
    if (!job->handler) {
        SetJob(nullptr);
        delete job;
    }
}

bool FtpWorkerThread::ConnectionErrorHandler() {
    ftpWorkerMsg* job = m_job;
    const int code = job->curlResult;
    if (code == 0 || code == CURLE_QUOTE_ERROR || code == CURLE_ABORTED_BY_CALLBACK) return true;
    // A server that is not trusted stays so at a second try: the owner
    // decides first.
    if (job->refusedPeer) return true;
    // The server answered and refused (no such folder or file, no right to
    // it, the upload not taken): the connection is sound. Closing it would
    // cost every such answer a new login (a TLS handshake over FTPS), and a
    // second try would only be refused again.
    // An HTTP error status is such an answer too: it came whole, over a
    // connection that goes on.
    if (code == CURLE_REMOTE_ACCESS_DENIED || code == CURLE_FTP_COULDNT_RETR_FILE ||
        code == CURLE_UPLOAD_FAILED || code == CURLE_REMOTE_FILE_NOT_FOUND || code == CURLE_HTTP_RETURNED_ERROR)
        return true;
    CloseHandle();
    const int previous = m_pool->SetMaxThreadNumber(job->serverId, 1, true);
    if (previous == -1 || previous == 1) {
        THREAD_LOG(L"FtpWorkerThread::ConnectionErrorHandler", TS_WARNING,
                   wxString::Format(
                       wxT("Could not recover from connection error for job %u in thread %d."),
                       job->jobId, m_entry->GetThreadNumber()));
        // The command has normally reported the failure already: the
        // handler gets one final failed event, not two.
        if (job->GetState() != STATE_FAILED) job->SetState(STATE_FAILED);
        return false;
    }
    m_entry->SetServer(-1);
    // A job cancelled meanwhile stays cancelled; it is not run again.
    if (job->GetState() == STATE_CANCELLED) return false;
    if (m_facade->SafeRestoreJob(job->jobId)) m_pool->AddJobToQueue(job, true);
    return false;
}

}  // namespace vostrell
