// The job facade, the queue and the worker thread, driven by fake commands:
// no network. A fake decides by the job's remote name what it does: "ok"
// succeeds, "failN" fails with libcurl result N, "block" runs until the job
// is cancelled or the worker is told to end, "count" does the same while it
// keeps moving the job's progress figures as a transfer does.
#include "EngineTestSupport.h"

#include "transfer/FtpWorkerBase.h"
#include "transfer/ftpWorkerCmdBase.h"
#include "transfer/ftpWorkerCmd_POST.h"
#include "transfer/filesHelper.h"
#include "transfer/folderHelper.h"
#include "transfer/ftpWorkerThreadPool.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace vostrell;
using vostrell::test::EventRecorder;
using vostrell::test::PumpFor;
using vostrell::test::PumpUntil;
using std::chrono::milliseconds;

namespace {

// What the fake commands did, in order.
struct RunLog {
    std::mutex mutex;
    std::vector<uint32_t> jobs;
    std::vector<int> servers;
    std::atomic<int> running{0};
    std::atomic<int> niceValue{-100};  // of the thread that ran the last command
    // How the last "block" command ended: by the job's cancel or pause, by
    // the worker's must-end callback, or by running out its own time.
    enum End { NOT_ENDED, BY_CANCEL, BY_MUST_END, BY_TIMEOUT };
    std::atomic<int> blockEnd{NOT_ENDED};

    std::vector<uint32_t> Jobs() {
        std::lock_guard<std::mutex> lock(mutex);
        return jobs;
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(mutex);
        return jobs.size();
    }
};

class FakeCommand : public ftpWorkerCmdBase {
public:
    FakeCommand(FtpCurlInfo* holder, RunLog& log) : ftpWorkerCmdBase(holder), m_log(log) {}

    bool Exec() override {
        ftpWorkerMsg* j = GetJob();
        {
            std::lock_guard<std::mutex> lock(m_log.mutex);
            m_log.jobs.push_back(j->jobId);
            m_log.servers.push_back(j->serverId);
        }
        m_log.niceValue = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
        const wxString what = j->remoteName;
        if (what.StartsWith(wxT("fail"))) {
            long code = 0;
            what.Mid(4).ToLong(&code);
            result = static_cast<int>(code);
            return false;
        }
        const bool counting = what == wxT("count");
        if (what == wxT("block") || counting) {
            ++m_log.running;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            for (;;) {
                if (j->GetState() == STATE_CANCELLED || j->paused || MustEnd()) {
                    m_log.blockEnd = MustEnd() ? RunLog::BY_MUST_END : RunLog::BY_CANCEL;
                    result = CURLE_ABORTED_BY_CALLBACK;
                    break;
                }
                if (std::chrono::steady_clock::now() > until) {
                    m_log.blockEnd = RunLog::BY_TIMEOUT;
                    result = CURLE_OPERATION_TIMEDOUT;
                    break;
                }
                if (counting) {
                    j->totalBytes = 1e9;
                    j->doneBytes += 1;
                    j->transferSize = 1e9;
                    j->elapsedMs += 1;
                    j->conflictResult = CONFLICT_TARGET_MISSING;
                    std::this_thread::yield();
                } else {
                    wxMilliSleep(5);
                }
            }
            --m_log.running;
            return false;
        }
        result = CURLE_OK;
        return true;
    }

    // The base's end rules without its network clean-up.
    bool GetFeedback() override {
        ftpWorkerMsg* j = GetJob();
        j->curlResult = result;
        if (result == CURLE_OK) {
            j->SetState(STATE_FINISHED);
        } else if (result == CURLE_ABORTED_BY_CALLBACK) {
            j->SetState(j->GetState());
        } else {
            if (j->message.empty()) j->message = FtpWorkerBase::errorMessage(result);
            j->SetState(STATE_FAILED);
        }
        return true;
    }

private:
    RunLog& m_log;
};

class TestFacade : public FtpWorkerBase {
public:
    explicit TestFacade(wxEvtHandler* defaultHandler = nullptr) : FtpWorkerBase(defaultHandler, 1) {
        SetMaxThreads(1);
    }
    // The workers ask NeedsConflictCheck: they end before this part goes.
    ~TestFacade() override { DeleteThreadPool(); }
    bool NeedsConflictCheck(ftpWorkerMsg*) override { return checkConflicts; }
    bool checkConflicts = false;
};

size_t OsThreadCount() {
    // Runtime helpers (a sanitizer's, for one) start their own thread with
    // the process's first one: let that happen before anything is counted.
    static bool warmedUp = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)warmedUp;
    wxDir dir(wxT("/proc/self/task"));
    size_t count = 0;
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) ++count;
    return count;
}

FtpEngineTiming FastTiming(int maxIdleCycles = 1000) {
    FtpEngineTiming timing;
    timing.idleWaitMs = 20;
    timing.maxIdleCycles = maxIdleCycles;
    timing.pauseBetweenJobsMs = 2;
    timing.endPolls = 200;
    timing.endPollIntervalMs = 10;
    return timing;
}

class EngineTest : public vostrell::test::TraceLogFixture {
protected:
    void SetUp() override {
        TraceLogFixture::SetUp();
        m_threadsBefore = OsThreadCount();
        MakeFacade();
    }
    void TearDown() override {
        m_facade.reset();
        EXPECT_EQ(m_threadsBefore, OsThreadCount()) << "a worker thread outlived its pool";
        TraceLogFixture::TearDown();
    }
    void MakeFacade(int maxIdleCycles = 1000, wxEvtHandler* defaultHandler = nullptr) {
        m_facade.reset(new TestFacade(defaultHandler));
        ThreadPool* pool = m_facade->GetThreadPool();
        pool->SetTiming(FastTiming(maxIdleCycles));
        pool->SetCommandFactory([this](FtpWorkerBase&, ftpWorkerMsg& job, FtpCurlInfo& info,
                                       bool& mustEnd) -> std::unique_ptr<ftpWorkerCmdBase> {
            mustEnd = job.remoteName == wxT("block") || job.remoteName == wxT("count");
            return std::make_unique<FakeCommand>(&info, m_runs);
        });
    }
    // An upload job whose fake does what its name says.
    uint32_t Put(const wxString& what, wxEvtHandler* handler = nullptr) {
        return m_facade->putFile(wxT("/nonexistent/local"), PROTOCOL_FTP, wxT("ftp://host/dir"),
                                 what, wxString(), handler ? handler : &m_events, true, nullptr,
                                 false, 0, TRANSFER_BINARY, false);
    }
    bool WaitForFinal(uint32_t job, milliseconds timeout = milliseconds(30000)) {
        return PumpUntil(
            [&] {
                for (const auto& s : m_events.events)
                    if (s.jobId == static_cast<int>(job) && IsFinalJobState(s.state)) return true;
                return false;
            },
            timeout);
    }
    bool WaitForRunning(int count = 1) {
        return PumpUntil([&] { return m_runs.running.load() == count; });
    }
    // The worker posts a job's final event while it still holds the job (it
    // may yet queue it again after a connection error), and until it lets go
    // SafeCleanUp defers the deletion.
    bool WaitUntilReleased(uint32_t job) {
        return PumpUntil([&] { return !m_facade->GetThreadPool()->IsJobInUse(job); });
    }
    int StateOf(uint32_t job) {
        ftpWorkerMsg* record = m_facade->getJob(job);
        return record ? record->GetState() : -1;
    }

    RunLog m_runs;
    EventRecorder m_events;
    std::unique_ptr<TestFacade> m_facade;
    size_t m_threadsBefore = 0;
};

TEST_F(EngineTest, JobNumbersStartAtZeroAndAreNeverReused) {
    EXPECT_EQ(0u, Put(wxT("ok")));
    EXPECT_EQ(1u, Put(wxT("ok")));
    ASSERT_TRUE(WaitForFinal(1));
    ASSERT_TRUE(WaitUntilReleased(1));
    EXPECT_TRUE(m_facade->SafeCleanUp(0, false, false));
    EXPECT_TRUE(m_facade->SafeCleanUp(1, false, false));
    EXPECT_EQ(2u, Put(wxT("ok")));
}

TEST_F(EngineTest, JobsRunInInsertionOrderWithEveryStateReported) {
    std::vector<uint32_t> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(Put(wxT("ok")));
    ASSERT_TRUE(WaitForFinal(ids.back()));
    ASSERT_TRUE(PumpUntil([&] { return m_runs.Count() == 10; }));
    EXPECT_EQ(ids, m_runs.Jobs());
    for (uint32_t id : ids)
        EXPECT_EQ((std::vector<long>{STATE_QUEUED, STATE_STARTED, STATE_FINISHED}),
                  m_events.StatesOf(id))
            << id;
    EXPECT_EQ(19, m_runs.niceValue.load());  // the lowest priority
    // One thread ran them all.
    EXPECT_EQ((std::vector<int>{0}), m_facade->GetThreadPool()->GetThreadNumbers());
}

TEST_F(EngineTest, QueuedAgainGoesBehindAllOthers) {
    const uint32_t blocker = Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    const uint32_t a = Put(wxT("ok")), b = Put(wxT("ok")), c = Put(wxT("ok"));
    m_facade->RequeueJob(m_facade->getJob(a));
    ftpWorkerMsg* next = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_facade->GetJobsLock());
        EXPECT_EQ(3, m_facade->GetThreadPool()->GetJobFromQueue(&next, -1, 0, true));
    }
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(b, next->jobId);
    m_facade->cancelJob(static_cast<int>(blocker), false);
    ASSERT_TRUE(WaitForFinal(a));
    EXPECT_EQ((std::vector<uint32_t>{blocker, b, c, a}), m_runs.Jobs());
}

TEST_F(EngineTest, RowsWaitingForADecisionAreNeverTaken) {
    ftpWorkerMsg* job = nullptr;
    {
        // Holding the lock keeps the worker (started by the queueing) away.
        std::lock_guard<std::recursive_mutex> lock(m_facade->GetJobsLock());
        auto* record = new ftpWorkerMsg(100, &m_events, false);
        record->taskType = TASK_PUT_FILE;
        record->confirmMode = CONFIRM_ASK;
        m_facade->AddJob(record, -1);
        EXPECT_EQ(1, m_facade->GetThreadPool()->GetJobFromQueue(&job, -1, 0, true));
        EXPECT_EQ(nullptr, job);
        int found = -1;
        EXPECT_TRUE(m_facade->FindJobInConfirmMode(&found, CONFIRM_ASK));
        EXPECT_EQ(100, found);
    }
    PumpFor(milliseconds(150));
    EXPECT_EQ(0u, m_runs.Count());
    EXPECT_EQ(1, m_facade->GetQueuedJobCount());
}

TEST_F(EngineTest, ServerLimitsDecideWhichJobIsTaken) {
    ThreadPool* pool = m_facade->GetThreadPool();
    EXPECT_EQ(0, pool->SetMaxThreadNumber(1, 1, false));  // new entry
    EXPECT_EQ(1, pool->SetMaxThreadNumber(1, 1, true));
    EXPECT_EQ(-1, pool->SetMaxThreadNumber(1, 5, false));  // locked for good
    EXPECT_TRUE(Logged(wxT("Prevented update to locked entry in Threads-per-server list: server 1, "
                           "allow connections 1")));
    EXPECT_EQ(-1, pool->SetMaxThreadNumber(-1, 1, false));
    EXPECT_EQ(1, pool->HasSpareThreadPerServer(2));  // not managed

    m_facade->SetNextJobServer(1, false);
    const uint32_t blocker = Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    EXPECT_EQ(0, pool->HasSpareThreadPerServer(1));
    m_facade->SetNextJobServer(1, false);
    const uint32_t ofServer1 = Put(wxT("ok"));
    m_facade->SetNextJobServer(2, false);
    const uint32_t ofServer2 = Put(wxT("ok"));
    {
        std::lock_guard<std::recursive_mutex> lock(m_facade->GetJobsLock());
        ftpWorkerMsg* job = nullptr;
        ClearLog();
        // The oldest row belongs to the server without a free connection.
        EXPECT_EQ(2, pool->GetJobFromQueue(&job, -1, 0, true));
        EXPECT_EQ(nullptr, job);
        EXPECT_TRUE(Logged(wxString::Format(
            wxT("Left job %u for server 1 in queue table (preferred server was -1) because too "
                "many connections open."),
            ofServer1)));
        // Preferring server 1, the oldest row of another server is taken.
        EXPECT_EQ(2, pool->GetJobFromQueue(&job, 1, 0, true));
        ASSERT_NE(nullptr, job);
        EXPECT_EQ(ofServer2, job->jobId);
    }
    m_facade->cancelJob(static_cast<int>(blocker), false);
    ASSERT_TRUE(WaitForFinal(ofServer1));
    ASSERT_TRUE(WaitForFinal(ofServer2));
}

TEST_F(EngineTest, QueuedRowWithoutRecordIsDropped) {
    std::lock_guard<std::recursive_mutex> lock(m_facade->GetJobsLock());
    auto* record = new ftpWorkerMsg(50, &m_events, false);
    record->taskType = TASK_PUT_FILE;
    m_facade->GetThreadPool()->AddJobToQueue(record, true);  // never in the jobs map
    ftpWorkerMsg* job = nullptr;
    EXPECT_EQ(1, m_facade->GetThreadPool()->GetJobFromQueue(&job, -1, 0, false));
    EXPECT_EQ(nullptr, job);
    EXPECT_TRUE(Logged(wxT("Found job 50 in queue table, but the job itself has disappeared from "
                           "the jobs map.")));
    EXPECT_EQ(0, m_facade->GetQueuedJobCount());
    delete record;
}

TEST_F(EngineTest, CancelAQueuedJob) {
    const uint32_t blocker = Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    const uint32_t queued = Put(wxT("ok"));
    const uint32_t after = Put(wxT("ok"));
    m_facade->cancelJob(static_cast<int>(queued), false);
    EXPECT_EQ(STATE_CANCELLED, StateOf(queued));
    m_facade->cancelJob(static_cast<int>(blocker), false);
    ASSERT_TRUE(WaitForFinal(after));
    EXPECT_EQ((std::vector<uint32_t>{blocker, after}), m_runs.Jobs());
    EXPECT_EQ((std::vector<long>{STATE_QUEUED, STATE_CANCELLED}), m_events.StatesOf(queued));
    // Cancelling a job in a final state changes nothing; an unknown one warns.
    m_facade->cancelJob(static_cast<int>(after), false);
    EXPECT_EQ(STATE_FINISHED, StateOf(after));
    m_facade->cancelJob(999, false);
    EXPECT_TRUE(Logged(wxT("Tried to cancel job 999, but the job could not be found in the "
                           "jobs_map.")));
}

TEST_F(EngineTest, CancelWhileRunningStopsTheTransferQuickly) {
    const uint32_t running = Put(wxT("block"));
    const uint32_t next = Put(wxT("ok"));
    ASSERT_TRUE(WaitForRunning());
    m_facade->cancelJob(static_cast<int>(running), false);
    // The transfer stops at its next check of the job, not at its own end
    // (the fake's 20 s): told apart by how it ended, not by the clock, which
    // a loaded machine or a sanitizer build slows down.
    ASSERT_TRUE(PumpUntil([&] { return m_runs.running.load() == 0; }, milliseconds(30000)));
    EXPECT_EQ(RunLog::BY_CANCEL, m_runs.blockEnd.load());
    ASSERT_TRUE(WaitForFinal(next));
    EXPECT_EQ(STATE_CANCELLED, StateOf(running));
    // An aborted transfer is no connection error: no limit, no retry.
    EXPECT_EQ(1, m_facade->GetThreadPool()->HasSpareThreadPerServer(-1));
    EXPECT_EQ((std::vector<uint32_t>{running, next}), m_runs.Jobs());
}

// The worker may have taken a job from the queue just when the user
// cancels it. A cancelled job must not start after all: its command is not
// run, the job stays cancelled and no later state reaches the caller.
TEST_F(EngineTest, JobCancelledAsTheWorkerTakesItNeverRuns) {
    std::atomic<bool> taken{false}, release{false};
    m_facade->GetThreadPool()->SetCommandFactory(
        [&](FtpWorkerBase&, ftpWorkerMsg&, FtpCurlInfo& info,
            bool& mustEnd) -> std::unique_ptr<ftpWorkerCmdBase> {
            mustEnd = false;
            taken = true;
            while (!release) wxMilliSleep(1);
            return std::make_unique<FakeCommand>(&info, m_runs);
        });
    const uint32_t job = Put(wxT("ok"));
    ASSERT_TRUE(PumpUntil([&] { return taken.load(); }));
    m_facade->cancelJob(static_cast<int>(job), false);
    release = true;
    ASSERT_TRUE(WaitUntilReleased(job));
    PumpFor(milliseconds(100));
    EXPECT_EQ(STATE_CANCELLED, StateOf(job));
    EXPECT_TRUE(m_runs.Jobs().empty());
    EXPECT_EQ((std::vector<long>{STATE_QUEUED, STATE_CANCELLED}), m_events.StatesOf(job));
}

TEST_F(EngineTest, CancelAllTouchesOnlyUnfinishedJobs) {
    const uint32_t done = Put(wxT("ok"));
    ASSERT_TRUE(WaitForFinal(done));
    const uint32_t running = Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    const uint32_t queued = Put(wxT("ok"));
    m_facade->EnterLoop(-1);
    m_facade->cancelJob(-1, false);
    EXPECT_TRUE(m_facade->IsLoopCancelled());
    EXPECT_FALSE(m_facade->IsLoopCancelled());  // cleared with one batch open
    m_facade->LeaveLoop();
    EXPECT_EQ(STATE_FINISHED, StateOf(done));
    EXPECT_EQ(STATE_CANCELLED, StateOf(queued));
    ASSERT_TRUE(PumpUntil([&] { return m_runs.running.load() == 0; }, milliseconds(30000)));
    EXPECT_EQ(STATE_CANCELLED, StateOf(running));
    PumpFor(milliseconds(100));
    EXPECT_EQ((std::vector<long>{STATE_QUEUED, STATE_CANCELLED}), m_events.StatesOf(queued));
    EXPECT_EQ((std::vector<long>{STATE_QUEUED, STATE_STARTED, STATE_FINISHED}),
              m_events.StatesOf(done));
    EXPECT_EQ(0, m_facade->GetQueuedJobCount());
    EXPECT_EQ((std::vector<uint32_t>{done, running}), m_runs.Jobs());
}

TEST_F(EngineTest, CancelAllWithCleanUpDeletesWhatIsFreeAndDefersTheRunningJob) {
    const uint32_t running = Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    const uint32_t a = Put(wxT("ok")), b = Put(wxT("ok"));
    m_facade->cancelJob(-1, true);
    EXPECT_EQ(nullptr, m_facade->getJob(a));
    EXPECT_EQ(nullptr, m_facade->getJob(b));
    bool deferred = false;
    EXPECT_NE(nullptr, m_facade->getJob(running, &deferred));
    EXPECT_TRUE(deferred);
    ASSERT_TRUE(PumpUntil([&] { return m_runs.running.load() == 0; }, milliseconds(30000)));
    ASSERT_TRUE(PumpUntil([&] { return m_facade->GetBusyThreadCount() == 0; }));
    EXPECT_TRUE(m_facade->SafeCleanUp(12345, false, false));  // any job finishes the deletion
    EXPECT_EQ(nullptr, m_facade->getJob(running));
}

TEST_F(EngineTest, CancelAllHookCanRefuse) {
    static int asked = 0;
    asked = 0;
    m_facade->SetCancelAllHook([](void* context) -> bool {
        ++*static_cast<int*>(context);
        return false;
    }, &asked);
    const uint32_t running = Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    m_facade->cancelJob(-1, false);
    EXPECT_EQ(1, asked);
    EXPECT_NE(STATE_CANCELLED, StateOf(running));
    m_facade->SetCancelAllHook(nullptr, nullptr);
    m_facade->cancelJob(-1, false);
    EXPECT_EQ(STATE_CANCELLED, StateOf(running));
}

TEST_F(EngineTest, CleanUpOfARunningJobIsDeferredAndTheCallerHearsNoMore) {
    const uint32_t running = Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    const uint32_t other = Put(wxT("ok"));
    ClearLog();
    EXPECT_FALSE(m_facade->SafeCleanUp(running, false, false));
    EXPECT_TRUE(Logged(wxString::Format(
        wxT("Wanted to delete job %u with state 1 permanently, but job still in use."), running)));
    bool deferred = false;
    EXPECT_NE(nullptr, m_facade->getJob(running, &deferred));
    EXPECT_TRUE(deferred);
    EXPECT_TRUE(m_facade->HasDeferredClientJob(0, 0));
    EXPECT_EQ(1, m_facade->searchJobQonClientId(0));  // the deferred one is not counted
    const size_t eventsBefore = m_events.StatesOf(running).size();
    m_facade->cancelJob(static_cast<int>(running), false);
    ASSERT_TRUE(WaitForFinal(other));
    EXPECT_EQ(eventsBefore, m_events.StatesOf(running).size());
    ASSERT_TRUE(WaitUntilReleased(other));
    EXPECT_TRUE(m_facade->SafeCleanUp(other, false, false));
    EXPECT_TRUE(Logged(wxString::Format(
        wxT("Delete job %u permanently (was in use during previous attempt)."), running)));
    EXPECT_EQ(nullptr, m_facade->getJob(running));
}

TEST_F(EngineTest, ARecordCleanedUpOnAnotherThreadStaysValidWhileTheGuiThreadHoldsIt) {
    // The zip walk's thread cleans up listing jobs while the GUI thread may
    // be reading the same record (a batch's end check). The record must not
    // be freed under the reader: it leaves the jobs map at once and is freed
    // on the GUI thread. Its owned form fields tell when that happens.
    static std::atomic<int> freed;
    static std::thread::id freedOn;
    freed = 0;
    const uint32_t job = Put(wxT("ok"));
    const uint32_t other = Put(wxT("ok"));
    ASSERT_TRUE(WaitForFinal(job));
    ASSERT_TRUE(WaitForFinal(other));
    ASSERT_TRUE(WaitUntilReleased(job));
    ASSERT_TRUE(WaitUntilReleased(other));
    ftpWorkerMsg* held = m_facade->getJob(job);
    ASSERT_NE(nullptr, held);
    static int marker;
    held->SetOwnedFormFields(reinterpret_cast<PostFieldList*>(&marker), [](PostFieldList*) {
        freedOn = std::this_thread::get_id();
        ++freed;
    });

    bool cleaned = false;
    std::thread zipThread([&] { cleaned = m_facade->SafeCleanUp(job, false, false); });
    zipThread.join();
    EXPECT_TRUE(cleaned);
    EXPECT_EQ(nullptr, m_facade->getJob(job));
    EXPECT_EQ(0, freed.load());
    EXPECT_EQ(job, held->jobId);  // still readable by the GUI thread
    EXPECT_EQ(STATE_FINISHED, held->GetState());
    // Nor does the GUI thread's clean-up of another job free it.
    EXPECT_TRUE(m_facade->SafeCleanUp(other, false, false));
    EXPECT_EQ(0, freed.load());
    EXPECT_EQ(job, held->jobId);

    ASSERT_TRUE(PumpUntil([&] { return freed.load() > 0; }));
    EXPECT_EQ(1, freed.load());
    EXPECT_EQ(std::this_thread::get_id(), freedOn);

    // A record retired this way that the event loop never reached goes with
    // the facade.
    const uint32_t second = Put(wxT("ok"));
    ASSERT_TRUE(WaitForFinal(second));
    ASSERT_TRUE(WaitUntilReleased(second));
    m_facade->getJob(second)->SetOwnedFormFields(reinterpret_cast<PostFieldList*>(&marker),
                                                 [](PostFieldList*) { ++freed; });
    std::thread([&] { m_facade->SafeCleanUp(second, false, false); }).join();
    EXPECT_EQ(1, freed.load());
    m_facade.reset();
    EXPECT_EQ(2, freed.load());
}

TEST_F(EngineTest, StatisticsAndSpeedAreReadWhileTheWorkerMovesTheFigures) {
    // The worker writes a running job's counts, totals and times while the
    // GUI thread adds them up for the status bar; ThreadSanitizer reports any
    // of them that is not safe to read while written.
    const uint32_t job = Put(wxT("count"));
    ASSERT_TRUE(WaitForRunning());
    ftpWorkerMsg* running = m_facade->getJob(job);
    ASSERT_NE(nullptr, running);
    ASSERT_TRUE(PumpUntil([&] { return running->doneBytes > 0; }));
    int64_t last = 0;
    for (int i = 0; i < 500; ++i) {
        FtpWorkerStatistics stats;
        ASSERT_TRUE(m_facade->getJobStatistics(stats, false));
        EXPECT_EQ(1, stats.activeJobs);
        EXPECT_GE(stats.uploadedBytes, last);  // the count only grows
        last = stats.uploadedBytes;
        EXPECT_FALSE(running->GetSpeedText().empty());
        EXPECT_GE(running->GetSpeed(), 0.0);
    }
    EXPECT_GT(last, 0);
    m_facade->cancelJob(static_cast<int>(job), false);
    ASSERT_TRUE(WaitForFinal(job));
}

TEST_F(EngineTest, ConnectionErrorRetriesOnceOnALockedSingleConnection) {
    m_facade->SetNextJobServer(3, false);
    const uint32_t job = Put(wxT("fail7"));
    ASSERT_TRUE(PumpUntil([&] {
        return Logged(wxString::Format(
            wxT("Could not recover from connection error for job %u in thread 0."), job));
    }));
    ASSERT_TRUE(WaitForFinal(job));
    PumpFor(milliseconds(100));
    EXPECT_EQ(STATE_FAILED, StateOf(job));
    EXPECT_EQ((std::vector<uint32_t>{job, job}), m_runs.Jobs());
    EXPECT_EQ((std::vector<long>{STATE_QUEUED, STATE_STARTED, STATE_FAILED, STATE_QUEUED,
                                 STATE_STARTED, STATE_FAILED}),
              m_events.StatesOf(job));
    EXPECT_EQ(-1, m_facade->GetThreadPool()->SetMaxThreadNumber(3, 4, false));  // locked to 1
    EXPECT_TRUE(m_facade->getJob(job)->message.StartsWith(wxT("There was a problem connecting")));
}

TEST_F(EngineTest, OwnJobReportsItsFailureOnce) {
    const uint32_t job = Put(wxT("fail7"));  // no server
    ASSERT_TRUE(WaitForFinal(job));
    PumpFor(milliseconds(150));
    EXPECT_EQ((std::vector<long>{STATE_QUEUED, STATE_STARTED, STATE_FAILED}),
              m_events.StatesOf(job));
    EXPECT_EQ(1u, m_runs.Count());
}

// Failures the server answered (a refused quote command, no such folder or
// file, no right to it, an upload not taken) leave the connection sound:
// the job fails once, without a retry, and the server is never limited.
TEST_F(EngineTest, RefusalsAnsweredByTheServerAreNoConnectionProblem) {
    const wchar_t* const refusals[] = {L"fail21", L"fail9", L"fail19", L"fail25", L"fail78"};
    int server = 40;
    for (const wchar_t* name : refusals) {
        m_facade->SetNextJobServer(++server, false);
        const uint32_t job = Put(name);
        ASSERT_TRUE(WaitForFinal(job)) << name;
        PumpFor(milliseconds(100));
        EXPECT_EQ(STATE_FAILED, StateOf(job)) << name;
        const auto runs = m_runs.Jobs();
        EXPECT_EQ(1, std::count(runs.begin(), runs.end(), job)) << name;
        EXPECT_EQ(0, m_facade->GetThreadPool()->SetMaxThreadNumber(server, 2, false)) << name;  // never limited
    }
}

TEST_F(EngineTest, SkipModeJobsEndSkippedWithoutACommand) {
    auto* skipped = new ftpWorkerMsg(777, &m_events, false);
    skipped->taskType = TASK_PUT_FILE;
    skipped->remoteName = wxT("ok");
    skipped->confirmMode = CONFIRM_SKIP;
    m_facade->AddJob(skipped, -1);
    ASSERT_TRUE(WaitForFinal(777));
    EXPECT_EQ((std::vector<long>{STATE_QUEUED, STATE_SKIPPED}), m_events.StatesOf(777));
    EXPECT_EQ(0u, m_runs.Count());
}

TEST_F(EngineTest, UnknownTaskTypeOnlyLogs) {
    auto* record = new ftpWorkerMsg(500, &m_events, false);
    record->taskType = 18;
    record->confirmMode = CONFIRM_NONE;
    m_facade->AddJob(record, -1);
    ASSERT_TRUE(PumpUntil([&] { return Logged(wxT("FtpWorkerThread - undefined job type!")); }));
    PumpFor(milliseconds(50));
    EXPECT_EQ(STATE_QUEUED, StateOf(500));
    EXPECT_EQ(0u, m_runs.Count());
}

TEST_F(EngineTest, JobWithoutHandlerRunsSilentlyAndLeavesTheJobsMap) {
    const uint32_t job = m_facade->putFile(wxT("/x"), PROTOCOL_FTP, wxT("ftp://h/"), wxT("ok"),
                                           wxString(), nullptr, true, nullptr, false, 0, 1, false);
    ASSERT_TRUE(PumpUntil([&] { return m_runs.Count() == 1; }));
    ASSERT_TRUE(PumpUntil([&] { return m_facade->GetBusyThreadCount() == 0; }));
    EXPECT_EQ(nullptr, m_facade->getJob(job));
    EXPECT_TRUE(m_events.events.empty());
    EXPECT_TRUE(Logged(wxString::Format(
        wxT("Delete job %u for server -1 from jobs list, but keep job message."), job)));
}

TEST_F(EngineTest, ResetConnectionsGivesEachThreadACloseJob) {
    const uint32_t job = Put(wxT("ok"));
    ASSERT_TRUE(WaitForFinal(job));
    ClearLog();
    m_facade->ResetConnections(-1);
    ASSERT_TRUE(PumpUntil([&] {
        return Logged(wxT("Get job 0 from *private* queue of thread 0 (remain 0).")) &&
               Logged(wxT("Thread 0 starts on job 0: Type 17"));
    }));
    EXPECT_EQ(1u, m_runs.Count());  // no command ran for it
}

// A publication cancels its jobs one by one: the connection is closed once,
// not once per job with a rest between the closes.
TEST_F(EngineTest, CancellingManyJobsClosesTheConnectionOnce) {
    const uint32_t blocker = Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    std::vector<uint32_t> jobs;
    for (int i = 0; i < 30; ++i) jobs.push_back(Put(wxT("ok")));
    ClearLog();
    // The waiting jobs first, while the blocker holds the thread: on a slow
    // run the thread would otherwise start one of them between two cancels.
    for (uint32_t job : jobs) m_facade->cancelJob(static_cast<int>(job), false);
    m_facade->cancelJob(static_cast<int>(blocker), false);
    ASSERT_TRUE(PumpUntil([&] { return Logged(wxT("Thread 0 starts on job 0: Type 17")); }));
    ASSERT_TRUE(PumpUntil([&] { return m_facade->GetBusyThreadCount() == 0; }));
    PumpFor(milliseconds(100));
    EXPECT_EQ(1u, CountLogged(wxT("Thread 0 starts on job 0: Type 17")));
    EXPECT_EQ(1u, m_runs.Count());  // only the blocker ran
}

TEST_F(EngineTest, WorkerLifeCycle) {
    MakeFacade(5);  // ends after 5 idle waits of 20 ms
    ThreadPool* pool = m_facade->GetThreadPool();
    EXPECT_EQ(0u, pool->GetThreadCount());
    EXPECT_EQ(m_threadsBefore, OsThreadCount());

    const uint32_t first = Put(wxT("ok"));
    EXPECT_EQ((std::vector<int>{0}), pool->GetThreadNumbers());
    ASSERT_TRUE(WaitForFinal(first));
    // Idle long enough, the thread ends and leaves the pool.
    ASSERT_TRUE(PumpUntil([&] { return pool->GetThreadCount() == 0; }));
    EXPECT_TRUE(Logged(wxT("Thread 0 ended, 0 cycles remained.")));
    EXPECT_TRUE(Logged(wxT("Finished thread 0 removed from pool")));

    // The next thread idles long enough to be seen running and then asked to
    // end, however late this thread gets to look.
    pool->SetTiming(FastTiming());
    const uint32_t second = Put(wxT("ok"));
    ASSERT_TRUE(WaitForFinal(second));
    EXPECT_EQ((std::vector<int>{1}), pool->GetThreadNumbers());
    EXPECT_TRUE(Logged(wxT("Added thread 1 to the pool")));
    // The ended thread was joined: only the new one runs.
    EXPECT_EQ(m_threadsBefore + 1, OsThreadCount());

    // Shutting down wakes the waiting thread, which answers at once.
    m_facade->DeleteThreadPool();
    EXPECT_TRUE(Logged(wxT("Thread 1 was *ASKED* to end.")));
    EXPECT_TRUE(Logged(wxT("Thread 1 responded to end-request.")));
    EXPECT_EQ(m_threadsBefore, OsThreadCount());
}

TEST_F(EngineTest, ShutDownEndsABusyWorkerThroughItsMustEndCallback) {
    const uint32_t job = Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    m_facade->DeleteThreadPool();
    EXPECT_EQ(RunLog::BY_MUST_END, m_runs.blockEnd.load());
    EXPECT_TRUE(Logged(wxT("Thread 0 responded to end-request.")));
    EXPECT_EQ(m_threadsBefore, OsThreadCount());
    EXPECT_NE(nullptr, m_facade->getJob(job));  // still the facade's, freed with it
}

TEST_F(EngineTest, ConflictCheckLeavesAnExistingLocalTargetForADecision) {
    vostrell::test::TempDir dir;
    ASSERT_TRUE(vostrell::test::WriteFile(dir.File("there.txt"), "x"));
    m_facade->checkConflicts = true;
    int confirmations = 0;
    m_facade->Bind(wxEVT_FTPJOB_CONFIRM, [&](wxCommandEvent& event) {
        ++confirmations;
        EXPECT_NE(nullptr, event.GetClientData());
    });
    const uint64_t size = 0;
    const wxDateTime time;
    const uint32_t exists =
        m_facade->getFile(wxT("ftp://h/there.txt"), PROTOCOL_FTP, dir.File("there.txt"),
                          wxString(), &m_events, true, nullptr, CONFIRM_CHECK, 0, size, time,
                          false, TRANSFER_BINARY);
    const uint32_t missing =
        m_facade->getFile(wxT("ftp://h/new.txt"), PROTOCOL_FTP, dir.File("new.txt"), wxString(),
                          &m_events, true, nullptr, CONFIRM_CHECK, 0, size, time, false,
                          TRANSFER_BINARY);
    ASSERT_TRUE(WaitForFinal(missing));
    ASSERT_TRUE(PumpUntil([&] { return confirmations == 1; }));
    ftpWorkerMsg* waiting = m_facade->getJob(exists);
    ASSERT_NE(nullptr, waiting);
    EXPECT_EQ(CONFIRM_ASK, waiting->confirmMode);
    EXPECT_EQ(CONFLICT_TARGET_EXISTS, waiting->conflictResult);
    EXPECT_EQ(CONFLICT_TARGET_MISSING, m_facade->getJob(missing)->conflictResult);
    EXPECT_EQ((std::vector<uint32_t>{missing}), m_runs.Jobs());
    EXPECT_TRUE(Logged(wxString::Format(wxT("Thread 0 left job %u in confirm-ASK state"), exists)));
}

TEST_F(EngineTest, StatisticsCountJobsByState) {
    FtpWorkerStatistics stats;
    EXPECT_TRUE(m_facade->getJobStatistics(stats, false));
    EXPECT_FALSE(stats.valid);

    const uint32_t done = Put(wxT("ok"));
    const uint32_t failed = Put(wxT("fail9"));
    ASSERT_TRUE(WaitForFinal(failed));
    const uint32_t running = Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    const uint32_t queued = Put(wxT("ok"));
    ftpWorkerMsg* active = m_facade->getJob(running);
    active->doneBytes = 3000.7;
    active->totalBytes = 10000;
    active->elapsedMs = 1000;

    EXPECT_TRUE(m_facade->getJobStatistics(stats, true));
    EXPECT_TRUE(stats.valid);
    EXPECT_EQ(4, stats.totalJobs);
    EXPECT_EQ(1, stats.queuedJobs);
    EXPECT_EQ(1, stats.activeJobs);
    EXPECT_EQ(1, stats.finishedJobs);
    EXPECT_EQ(1, stats.unsuccessfulJobs);
    EXPECT_EQ(3000, stats.uploadedBytes);
    EXPECT_EQ(10000, stats.uploadTotal);
    EXPECT_NEAR(3000.7, stats.uploadSpeed, 0.01);
    EXPECT_EQ(0, stats.downloadedBytes);

    // Sums past 2 GiB keep their value instead of turning negative.
    active->doneBytes = 3000000000.0;
    active->totalBytes = 6000000000.0;
    FtpWorkerStatistics large;
    EXPECT_TRUE(m_facade->getJobStatistics(large, false));
    EXPECT_EQ(INT64_C(3000000000), large.uploadedBytes);
    EXPECT_EQ(INT64_C(6000000000), large.uploadTotal);
    active->doneBytes = 3000.7;
    active->totalBytes = 10000;
    // Throttled: a second call within 200 ms leaves the record alone.
    stats.finishedJobs = 42;
    EXPECT_FALSE(m_facade->getJobStatistics(stats, true));
    EXPECT_EQ(42, stats.finishedJobs);
    active->paused = true;
    EXPECT_TRUE(m_facade->getJobStatistics(stats, false));
    EXPECT_EQ(0, stats.activeJobs);
    active->paused = false;
    (void)done;
    (void)queued;
    m_facade->cancelJob(-1, false);
}

TEST_F(EngineTest, BatchesAndTheNextJobServer) {
    // Keep every job in the queue so the records stay as stored.
    const uint32_t blocker = Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    m_facade->SetNextJobServer(7, false);
    const uint32_t seven = Put(wxT("ok"));
    const uint32_t none = Put(wxT("ok"));
    EXPECT_TRUE(m_facade->EnterLoop(3));
    const uint32_t inA = Put(wxT("ok"));
    const uint32_t inB = Put(wxT("ok"));
    EXPECT_TRUE(m_facade->LeaveLoop());
    const uint32_t outside = Put(wxT("ok"));
    ClearLog();
    EXPECT_FALSE(m_facade->LeaveLoop());
    EXPECT_EQ(1u, CountLogged(wxT("NOT IN LOOP and trying to exit one")));
    // An explicit server 0 counts as none.
    auto* record = new ftpWorkerMsg(900, &m_events, false);
    record->taskType = TASK_PUT_FILE;
    m_facade->AddJob(record, 0);

    EXPECT_EQ(7, m_facade->getJob(seven)->serverId);
    EXPECT_EQ(-1, m_facade->getJob(none)->serverId);
    EXPECT_EQ(3, m_facade->getJob(inA)->serverId);
    EXPECT_EQ(3, m_facade->getJob(inB)->serverId);
    EXPECT_EQ(-1, m_facade->getJob(outside)->serverId);
    EXPECT_EQ(-1, m_facade->getJob(900)->serverId);
    EXPECT_EQ(2, m_facade->GetThreadPool()->GetQueuedJobCount(3));
    m_facade->cancelJob(-1, false);
    (void)blocker;
}

TEST_F(EngineTest, AddersFillTheRecord) {
    const uint32_t blocker = Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    const uint64_t size = 1234;
    const wxDateTime when(1, wxDateTime::Jan, 2020);
    vostrell::test::TempDir dir;
    ASSERT_TRUE(vostrell::test::WriteFile(dir.File("up.txt"), "12345"));

    const uint32_t whole = m_facade->putFile(dir.File("up.txt"), PROTOCOL_SFTP,
                                             wxT("sftp://h/d/up.txt"), wxString(), wxString(),
                                             &m_events, false, nullptr, true, 5, 2, true);
    ftpWorkerMsg* job = m_facade->getJob(whole);
    EXPECT_EQ(wxString(wxT("sftp://h/d/up.txt")), job->remoteUrl);
    EXPECT_TRUE(job->remoteName.empty());
    EXPECT_EQ(5u, job->fileSize);
    EXPECT_EQ(wxString(wxT("RDIR")), job->message);
    EXPECT_EQ(-1, job->resumePosition);
    EXPECT_EQ(TASK_PUT_FILE, job->taskType);
    EXPECT_EQ(CONFIRM_CHECK, job->confirmMode);
    EXPECT_FALSE(job->passive);
    EXPECT_EQ(5, job->clientId);

    const uint32_t named = m_facade->putFile(dir.File("missing"), PROTOCOL_FTP, wxT("ftp://h/d"),
                                             wxT("up.txt"), wxString(), &m_events, true, nullptr,
                                             false, 0, 1, false);
    job = m_facade->getJob(named);
    EXPECT_EQ(wxString(wxT("ftp://h/d/")), job->remoteUrl);
    EXPECT_EQ(wxString(wxT("up.txt")), job->remoteName);
    EXPECT_EQ(UINT64_MAX, job->fileSize);

    const uint32_t toMemory = m_facade->getFile(wxT("ftp://h/a"), PROTOCOL_FTP, wxString(),
                                                wxString(), &m_events, true, nullptr,
                                                CONFIRM_RESUME, 0, size, when, true, 1);
    job = m_facade->getJob(toMemory);
    EXPECT_EQ(TASK_GET_BUFFER, job->taskType);
    EXPECT_EQ(CONFIRM_NONE, job->confirmMode);
    EXPECT_EQ(0, job->resumePosition);
    EXPECT_NE(nullptr, job->buffer);
    EXPECT_EQ(1234u, job->fileSize);
    EXPECT_EQ(when, job->remoteTime);

    const uint32_t resumed = m_facade->getFile(wxT("ftp://h/a"), PROTOCOL_FTP, dir.File("a"),
                                               wxString(), &m_events, true, nullptr,
                                               CONFIRM_RESUME, 0, size, when, false, 1);
    job = m_facade->getJob(resumed);
    EXPECT_EQ(TASK_GET_FILE, job->taskType);
    EXPECT_EQ(CONFIRM_RESUME, job->confirmMode);
    EXPECT_EQ(-1, job->resumePosition);
    EXPECT_EQ(nullptr, job->buffer);

    const uint32_t dirJob = m_facade->putNewDir(wxT("ftp://h/a/new/"), PROTOCOL_FTP, wxString(),
                                                &m_events, true, nullptr, 0, 1);
    job = m_facade->getJob(dirJob);
    EXPECT_EQ(wxString(wxT("ftp://h/a/")), job->remoteUrl);
    EXPECT_EQ(wxString(wxT("new")), job->remoteName);
    EXPECT_EQ(TASK_PUT_NEW_DIR, job->taskType);

    const uint32_t listing = m_facade->getDirListing(wxT("ftp://h/a"), PROTOCOL_FTP, &m_events,
                                                     wxString(), true, wxT("/tmp/l"), 9, nullptr,
                                                     1, &m_runs);
    job = m_facade->getJob(listing);
    EXPECT_EQ(wxString(wxT("ftp://h/a/")), job->remoteUrl);
    EXPECT_EQ(TASK_DIR_LISTING, job->taskType);
    EXPECT_EQ(CONFIRM_NONE, job->confirmMode);
    EXPECT_EQ(&m_runs, job->listingContext);

    const uint32_t get = m_facade->getRequest(wxT("http://h/version?x=1"), &m_events, wxT("--x"));
    job = m_facade->getJob(get);
    EXPECT_EQ(wxString(wxT("http://h/version?x=1")), job->remoteUrl);
    EXPECT_EQ(TASK_HTTP_GET, job->taskType);
    EXPECT_EQ(PROTOCOL_HTTP, job->protocol);
    EXPECT_FALSE(job->listHidden);

    PostFieldList fields;
    fields.Add(PostField(wxT("a"), wxT("1")));
    const uint32_t post = m_facade->postRequest(wxT("http://h/form"), fields, &m_events, wxString());
    job = m_facade->getJob(post);
    ASSERT_NE(nullptr, job->formFields);
    EXPECT_NE(&fields, job->formFields);
    EXPECT_EQ(1u, job->formFields->GetCount());
    EXPECT_EQ(wxString(wxT("http://h/form/")), job->remoteUrl);

    // Whole-tree deletion goes to the tree-walk manager the facade owns: it
    // starts with a listing of the folder.
    EXPECT_NE(FTP_NO_JOB, m_facade->delFolder(wxT("ftp://h/"), PROTOCOL_FTP, wxT("x"), wxString(),
                                              &m_events, true, false, nullptr));
    m_facade->cancelJob(-1, false);
    (void)blocker;
}

TEST_F(EngineTest, NoPasswordReachesTheLog) {
    const wxString url = wxT("ftp://joe:s3cr%40t@host:21/site/new/");
    m_facade->putNewDir(url, PROTOCOL_FTP, wxString(), &m_events, true, nullptr, 0, 1);
    const uint32_t job = m_facade->putFile(wxT("/x"), PROTOCOL_FTP, wxT("ftp://joe:s3cr%40t@host/"),
                                           wxT("ok"), wxString(), &m_events, true, nullptr, false,
                                           0, 1, false);
    ASSERT_TRUE(WaitForFinal(job));
    EXPECT_TRUE(Logged(wxT("PUT NEW DIR: ftp://joe:****@host:21/site/new/")));
    for (const wxString& line : LogLines()) EXPECT_FALSE(line.Contains(wxT("s3cr"))) << line;
}

TEST_F(EngineTest, FacadeForwardsCurrentEventsToItsDefaultHandler) {
    EventRecorder forwarded;
    MakeFacade(1000, &forwarded);
    const uint32_t job = Put(wxT("ok"), m_facade.get());
    ASSERT_TRUE(PumpUntil([&] { return forwarded.HasState(static_cast<int>(job), STATE_FINISHED); }));
    // Events that no longer match the record are dropped: by the time the
    // queue's and start's events were handled the job had moved on.
    for (const auto& seen : forwarded.events) EXPECT_EQ(static_cast<int>(job), seen.jobId);
    wxCommandEvent stale(wxEVT_FTPJOB_STATE, 0);
    stale.SetInt(static_cast<int>(job));
    stale.SetExtraLong(STATE_STARTED);
    const size_t before = forwarded.events.size();
    m_facade->ProcessEvent(stale);
    PumpFor(milliseconds(30));
    EXPECT_EQ(before, forwarded.events.size());
}

TEST_F(EngineTest, PutFilesQueuesFilesAndFoldersOfOneBatch) {
    const uint32_t blocker = Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    vostrell::test::TempDir dir;
    ASSERT_TRUE(vostrell::test::WriteFile(dir.File("a.html"), "<p>"));
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("images")));
    wxArrayString names;
    names.Add(wxT("a.html"));
    names.Add(wxT("images"));
    m_facade->SetNextJobServer(6, false);
    m_facade->putFiles(names, PROTOCOL_FTP, wxT("ftp://h/shop"), wxString(), &m_events, true,
                       dir.Path(), nullptr, 0, TRANSFER_AUTO, true);
    ftpWorkerMsg* file = m_facade->getJob(blocker + 1);
    ftpWorkerMsg* folder = m_facade->getJob(blocker + 2);
    ASSERT_NE(nullptr, file);
    ASSERT_NE(nullptr, folder);
    EXPECT_EQ(TASK_PUT_FILE, file->taskType);
    EXPECT_EQ(wxString(wxT("a.html")), file->remoteName);
    EXPECT_EQ(wxString(wxT("ftp://h/shop/")), file->remoteUrl);
    EXPECT_EQ(3u, file->fileSize);
    EXPECT_EQ(TASK_PUT_FOLDER, folder->taskType);
    EXPECT_EQ(dir.File("images"), folder->localPath);
    EXPECT_EQ(wxString(wxT("RDIR")), folder->message);
    // Both belong to the batch's server and share a new client id.
    EXPECT_EQ(6, file->serverId);
    EXPECT_EQ(6, folder->serverId);
    EXPECT_NE(0, file->clientId);
    EXPECT_EQ(file->clientId, folder->clientId);
    EXPECT_EQ(2, m_facade->searchJobQonClientId(file->clientId));
    EXPECT_FALSE(m_facade->LeaveLoop());  // the batch is closed
    m_facade->cancelJob(-1, false);
}

TEST_F(EngineTest, GetFolderCreatesTheLocalFolderAndQueuesItsListing) {
    const uint32_t blocker = Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    vostrell::test::TempDir dir;
    m_facade->getFolder(wxT("ftp://h/shop/images/"), PROTOCOL_FTP, dir.Path(), wxString(),
                        &m_events, true, nullptr, 0, TRANSFER_BINARY);
    EXPECT_TRUE(wxFileName::DirExists(dir.File("images")));
    ASSERT_FALSE(m_events.events.empty());
    EXPECT_EQ(wxEVT_FTPJOB_FOLDER_CREATED, m_events.events.back().type);
    ftpWorkerMsg* listing = m_facade->getJob(blocker + 1);
    ASSERT_NE(nullptr, listing);
    EXPECT_EQ(TASK_DIR_LISTING, listing->taskType);
    EXPECT_EQ(dir.File("images"), listing->localPath);
    m_facade->cancelJob(-1, false);
}

// One entry of a remote listing, as the FTP parser gives it.
FolderEntry Listed(const wxString& name, const wxString& permissions, uint64_t size = 0) {
    FolderEntry entry;
    entry.SetListedName(name, wxPATH_UNIX);
    entry.permissions = permissions;
    entry.SetSize(size);
    return entry;
}

TEST_F(EngineTest, GetFilesQueuesOneJobPerEntryAndNeverLeavesTheFolders) {
    struct Case {
        const wchar_t* listed;
        const wchar_t* permissions;
        const wchar_t* url;    // the job's remote URL; empty: no job
        const wchar_t* local;  // below the local folder
    };
    const Case cases[] = {
        {L"a.jpg", L"-rw-r--r--", L"ftp://h/shop/img/a.jpg", L"a.jpg"},
        {L"thumbs", L"drwxr-xr-x", L"ftp://h/shop/img/thumbs/", L"thumbs"},  // a listing
        {L"logo -> pics/logo.png", L"lrwxrwxrwx", L"ftp://h/shop/img/pics/logo.png",
         L"pics/logo.png"},
        {L"here -> ./b.png", L"lrwxrwxrwx", L"ftp://h/shop/img/b.png", L"b.png"},
        {L"up -> ../banner.gif", L"lrwxrwxrwx", L"ftp://h/shop/banner.gif", L"banner.gif"},
        {L"top -> ../../index.html", L"lrwxrwxrwx", L"ftp://h/index.html", L"index.html"},
        {L"bare", L"lrwxrwxrwx", L"ftp://h/shop/img/bare", L"bare"},  // no arrow: by its name
        {L"spaced -> my pics/x y.png", L"lrwxrwxrwx", L"ftp://h/shop/img/my pics/x y.png",
         L"my pics/x y.png"},
        // Skipped: absolute, above the server's root, unsafe once joined.
        {L"passwd -> /etc/passwd", L"lrwxrwxrwx", L"", L""},
        {L"over -> ../../../x", L"lrwxrwxrwx", L"", L""},
        {L"mid -> a/../../x", L"lrwxrwxrwx", L"", L""},
        {L"parent -> ..", L"lrwxrwxrwx", L"", L""},
        {L"dot -> ./", L"lrwxrwxrwx", L"", L""},
        {L"win -> ..\\x", L"lrwxrwxrwx", L"", L""},
        {L"..", L"drwxr-xr-x", L"", L""},
        {L".", L"drwxr-xr-x", L"", L""},
        {L"../../evil", L"-rw-r--r--", L"", L""},
        {L"/etc/cron.d/x", L"-rw-r--r--", L"", L""},
        {L"a\\b", L"-rw-r--r--", L"", L""},
        {L"", L"-rw-r--r--", L"", L""},
        {L"z.txt", L"-rw-r--r--", L"ftp://h/shop/img/z.txt", L"z.txt"},
    };
    const wxDateTime when(5, wxDateTime::Mar, 2009, 10, 30);
    FolderEntryList entries;
    for (const Case& c : cases) {
        FolderEntry entry = Listed(c.listed, c.permissions, 1234);
        entry.modified = when;
        entries.Add(entry);
    }

    for (bool includeFolders : {true, false}) {
        SCOPED_TRACE(includeFolders ? "with folders" : "without folders");
        MakeFacade();
        m_events.events.clear();
        const uint32_t blocker = Put(wxT("block"));  // keeps the jobs queued as stored
        ASSERT_TRUE(WaitForRunning());
        vostrell::test::TempDir dir;
        ClearLog();
        m_facade->SetNextJobServer(6, false);
        m_facade->getFiles(entries, PROTOCOL_FTP, wxT("ftp://h/shop/img/"), dir.Path(),
                           wxString(), &m_events, true, nullptr, includeFolders,
                           TRANSFER_BINARY);

        std::vector<ftpWorkerMsg*> jobs;
        for (uint32_t n = blocker + 1; ftpWorkerMsg* job = m_facade->getJob(n); ++n)
            jobs.push_back(job);
        size_t next = 0;
        for (const Case& c : cases) {
            const wxString url(c.url);
            if (url.empty() || (!includeFolders && url.EndsWith(wxT("/")))) continue;
            SCOPED_TRACE(c.listed);
            ASSERT_LT(next, jobs.size());
            ftpWorkerMsg* job = jobs[next++];
            EXPECT_EQ(url, job->remoteUrl);
            if (url.EndsWith(wxT("/"))) {
                // getFolder made the folder inside the local folder, once.
                EXPECT_EQ(TASK_DIR_LISTING, job->taskType);
                EXPECT_EQ(dir.File(c.local), job->localPath);
                EXPECT_TRUE(wxFileName::DirExists(dir.File(c.local)));
                continue;
            }
            EXPECT_EQ(TASK_GET_FILE, job->taskType);
            EXPECT_EQ(dir.Path() + wxT("/") + c.local, job->localPath);
            EXPECT_EQ(CONFIRM_CHECK, job->confirmMode);
            const bool link = wxString(c.permissions).StartsWith(wxT("l"));
            // The listing gives the size and date of a link, not of its target.
            EXPECT_EQ(link ? FolderEntry::UNKNOWN_SIZE : 1234u, job->fileSize);
            EXPECT_EQ(link ? wxDateTime(static_cast<time_t>(0)) : when, job->remoteTime);
        }
        EXPECT_EQ(next, jobs.size()) << "a job for a skipped entry";
        for (ftpWorkerMsg* job : jobs) {
            EXPECT_EQ(6, job->serverId);  // the whole batch keeps the chosen server
            EXPECT_EQ(jobs[0]->clientId, job->clientId);
            EXPECT_TRUE(job->localPath.StartsWith(dir.Path() + wxT("/"))) << job->localPath;
        }
        EXPECT_NE(0, jobs[0]->clientId);
        EXPECT_EQ(1u, CountLogged(wxT("Skipped link 'passwd -> /etc/passwd': its target is absolute")));
        EXPECT_EQ(1u, CountLogged(wxT("Skipped link 'over -> ../../../x': its target lies above")));
        EXPECT_EQ(includeFolders ? 10u : 8u, CountLogged(wxT("its name is not safe to join")));
        // The only thing made on disk is the listed folder, and the batch is closed.
        wxDir local(dir.Path());
        wxString made;
        EXPECT_EQ(includeFolders, local.GetFirst(&made, wxEmptyString, wxDIR_DIRS | wxDIR_FILES));
        if (includeFolders) {
            EXPECT_EQ(wxString(wxT("thumbs")), made);
            EXPECT_FALSE(local.GetNext(&made));
        }
        EXPECT_FALSE(m_facade->LeaveLoop());
        m_facade->cancelJob(-1, false);
    }
}

TEST_F(EngineTest, GetFilesStopsWhenTheBatchIsCancelled) {
    const uint32_t blocker = Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    vostrell::test::TempDir dir;
    FolderEntryList entries;
    entries.Add(Listed(wxT("a.txt"), wxT("-rw-r--r--")));
    entries.Add(Listed(wxT("sub"), wxT("drwxr-xr-x")));
    entries.Add(Listed(wxT("b.txt"), wxT("-rw-r--r--")));
    // The new local folder is announced at once; the user cancels then.
    m_events.onEvent = [&](const EventRecorder::Seen& seen) {
        if (seen.type == wxEVT_FTPJOB_FOLDER_CREATED) m_facade->cancelJob(-1, false);
    };
    m_facade->getFiles(entries, PROTOCOL_FTP, wxT("ftp://h/"), dir.Path(), wxString(), &m_events,
                       true, nullptr, true, TRANSFER_BINARY);
    EXPECT_NE(nullptr, m_facade->getJob(blocker + 2));  // the folder's listing
    EXPECT_EQ(nullptr, m_facade->getJob(blocker + 3));  // b.txt never queued
    EXPECT_FALSE(m_facade->IsLoopCancelled());          // taken by the batch itself
    m_events.onEvent = nullptr;
}

TEST_F(EngineTest, PutFilesOfLocalEntriesKeepsTheCallersServer) {
    const uint32_t blocker = Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    vostrell::test::TempDir dir;
    ASSERT_TRUE(vostrell::test::WriteFile(dir.File("a.html"), "<p>"));
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("images")));
    FolderEntryList entries;
    ASSERT_TRUE(FilesHelper::parseLocal(dir.Path(), entries, false));
    ASSERT_EQ(2u, entries.GetCount());
    m_facade->SetNextJobServer(6, false);
    m_facade->putFiles(entries, PROTOCOL_FTP, wxT("ftp://h/shop"), wxString(), &m_events, true,
                       dir.Path(), nullptr, 0, TRANSFER_AUTO, false);
    std::map<wxString, ftpWorkerMsg*> byName;
    for (uint32_t n = blocker + 1; n <= blocker + 2; ++n) {
        ftpWorkerMsg* job = m_facade->getJob(n);
        ASSERT_NE(nullptr, job);
        byName[job->remoteName] = job;
    }
    ASSERT_EQ(1u, byName.count(wxT("a.html")));
    ASSERT_EQ(1u, byName.count(wxT("images")));
    EXPECT_EQ(TASK_PUT_FILE, byName[wxT("a.html")]->taskType);
    EXPECT_EQ(dir.File("a.html"), byName[wxT("a.html")]->localPath);
    EXPECT_EQ(TASK_PUT_FOLDER, byName[wxT("images")]->taskType);
    EXPECT_EQ(dir.File("images"), byName[wxT("images")]->localPath);
    for (const auto& entry : byName) {
        EXPECT_EQ(6, entry.second->serverId) << entry.first;
        EXPECT_EQ(wxString(wxT("ftp://h/shop/")), entry.second->remoteUrl);
    }
    EXPECT_EQ(nullptr, m_facade->getJob(blocker + 3));
    EXPECT_FALSE(m_facade->LeaveLoop());  // both batches closed

    // Names that would leave either folder are never queued.
    wxArrayString names;
    for (const wchar_t* name : {L"..", L".", L"", L"../a.html", L"/etc/passwd", L"x\\y", L"a.html"})
        names.Add(name);
    ClearLog();
    m_facade->putFiles(names, PROTOCOL_FTP, wxT("ftp://h/shop"), wxString(), &m_events, true,
                       dir.Path(), nullptr, 0, TRANSFER_AUTO, false);
    ftpWorkerMsg* only = m_facade->getJob(blocker + 3);
    ASSERT_NE(nullptr, only);
    EXPECT_EQ(wxString(wxT("a.html")), only->remoteName);
    EXPECT_EQ(nullptr, m_facade->getJob(blocker + 4));
    EXPECT_EQ(6u, CountLogged(wxT("its name is not safe to join")));
    m_facade->cancelJob(-1, false);
}

TEST_F(EngineTest, ProgramCommandsRunThroughTheTable) {
    // No fake: the program's HTTP GET command meets a closed local port.
    m_facade->GetThreadPool()->SetCommandFactory(nullptr);
    const uint32_t job = m_facade->getRequest(wxT("http://127.0.0.1:1/version.xml"), &m_events,
                                              wxString());
    ASSERT_TRUE(WaitForFinal(job, milliseconds(30000)));
    PumpFor(milliseconds(100));
    EXPECT_EQ((std::vector<long>{STATE_QUEUED, STATE_STARTED, STATE_FAILED}),
              m_events.StatesOf(job));
    ftpWorkerMsg* record = m_facade->getJob(job);
    EXPECT_EQ(CURLE_COULDNT_CONNECT, record->curlResult);
    EXPECT_TRUE(record->message.StartsWith(FtpWorkerBase::errorMessage(CURLE_COULDNT_CONNECT)))
        << record->message;
}

TEST_F(EngineTest, DestroyingTheFacadeFreesItsJobs) {
    Put(wxT("block"));
    ASSERT_TRUE(WaitForRunning());
    for (int i = 0; i < 5; ++i) Put(wxT("ok"));
    m_facade->cancelJob(-1, false);
    m_facade->ResetConnections(-1);
    m_facade->DeleteThreadPool();
    m_facade.reset();  // every record deleted once (checked by the sanitizer builds)
    EXPECT_TRUE(Logged(wxT("Clear job queue and job message list")));
}

}  // namespace

// ---------------------------------------------------------------------------
// libcurl and its OpenSSL are opened by the first transfer. Each case runs
// in a fresh process of this binary (the libraries, once opened, stay).

namespace {

const std::vector<std::string> kTransferLibraries = {"/libcurl.so", "/libssl.so", "/libcrypto.so"};

std::string Env(const char* name) {
    const char* value = getenv(name);
    return value ? value : "";
}

}  // namespace

class CurlOnDemandChild : public EngineTest {
protected:
    // A GET of the program's own command from a closed local port: the
    // job's final record.
    ftpWorkerMsg* GetFromClosedPort() {
        m_facade->GetThreadPool()->SetCommandFactory(nullptr);
        const uint32_t job = m_facade->getRequest(wxT("http://127.0.0.1:1/version.xml"), &m_events, wxString());
        if (!WaitForFinal(job, milliseconds(30000))) return nullptr;
        PumpFor(milliseconds(100));
        return m_facade->getJob(job);
    }
};

TEST_F(CurlOnDemandChild, MapsTheLibrariesWithTheFirstTransfer) {
    if (Env("VOSTRELL_CURL_CHILD") != "maps") GTEST_SKIP() << "run by CurlOnDemand.LibrariesAreMapped...";
    // The engine and its worker exist, no job ran yet.
    ASSERT_EQ("", test::MappedFiles(kTransferLibraries)) << "mapped before the first transfer";
    ftpWorkerMsg* record = GetFromClosedPort();
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(CURLE_COULDNT_CONNECT, record->curlResult) << record->message;
    const std::string mapped = test::MappedFiles(kTransferLibraries);
    for (const std::string& file : kTransferLibraries)
        EXPECT_NE(std::string::npos, mapped.find(file)) << file << " is not mapped after a transfer:\n" << mapped;
    EXPECT_EQ(wxString(), CurlStartError());
}

TEST_F(CurlOnDemandChild, ALibraryThatCannotBeLoadedFailsTheTransferWithTheReason) {
    if (Env("VOSTRELL_CURL_CHILD") != "missing") GTEST_SKIP() << "run by CurlOnDemand.ALibraryThatCannot...";
    const std::string variable = Env("VOSTRELL_CURL_CHILD_VARIABLE");
    const std::string file = Env(variable.c_str());
    ASSERT_FALSE(file.empty());
    ftpWorkerMsg* record = GetFromClosedPort();
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(STATE_FAILED, record->GetState());
    EXPECT_EQ(CURLE_FAILED_INIT, record->curlResult);
    const std::string message(record->message.utf8_str());
    EXPECT_EQ(0u, message.find("The transfer library " + file + " could not be loaded:\n")) << message;
    EXPECT_NE(std::string::npos, message.find(Env("VOSTRELL_CURL_CHILD_REASON"))) << message;
    EXPECT_EQ(record->message, CurlStartError());
    EXPECT_EQ(CURLE_FAILED_INIT, Curl().easy_setopt(nullptr, CURLOPT_URL, "x")) << "the stand-ins answer";

    // Nothing was left half opened: with the library found, the next
    // transfer starts libcurl and meets the closed port.
    unsetenv(variable.c_str());
    record = GetFromClosedPort();
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(CURLE_COULDNT_CONNECT, record->curlResult) << record->message;
    EXPECT_EQ(wxString(), CurlStartError());
}

TEST(CurlOnDemand, LibrariesAreMappedFromTheFirstTransferOn) {
    std::string output;
    EXPECT_EQ(0, test::RunThisTestProgram("VOSTRELL_CURL_CHILD=maps", "CurlOnDemandChild.Maps*", output)) << output;
    EXPECT_NE(std::string::npos, output.find("[  PASSED  ] 1 test")) << output;
    EXPECT_EQ(std::string::npos, output.find("SKIPPED")) << output;
}

TEST(CurlOnDemand, ALibraryThatCannotBeLoadedFailsTheTransferWithTheReason) {
    struct Case {
        const char* name;
        const char* variable;
        const char* file;
        const char* reason;  // what the loader says, in its own words
    };
    const Case cases[] = {
        {"no libcurl", "VOSTRELL_CURL_LIBRARY", "/nonexistent/libcurl.so.4", "No such file or directory"},
        {"a library that is not libcurl", "VOSTRELL_CURL_LIBRARY", "libz.so.1", "undefined symbol: curl_global_init"},
        {"no libcrypto", "VOSTRELL_CRYPTO_LIBRARY", "/nonexistent/libcrypto.so.3", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string output;
        const std::string assignments = std::string("VOSTRELL_CURL_CHILD=missing VOSTRELL_CURL_CHILD_VARIABLE=") +
                                        c.variable + " " + c.variable + "='" + c.file +
                                        "' VOSTRELL_CURL_CHILD_REASON='" + c.reason + "'";
        EXPECT_EQ(0, test::RunThisTestProgram(assignments, "CurlOnDemandChild.ALibrary*", output)) << output;
        EXPECT_NE(std::string::npos, output.find("[  PASSED  ] 1 test")) << output;
        EXPECT_EQ(std::string::npos, output.find("SKIPPED")) << output;
    }
}
