#include "EngineTestSupport.h"

#include "transfer/FtpWorkerMessages.h"

#include <wx/filename.h>

#include <cmath>

using namespace vostrell;
using vostrell::test::EventRecorder;
using vostrell::test::PumpUntil;

namespace {

class JobRecordTest : public vostrell::test::TraceLogFixture {};

TEST_F(JobRecordTest, NewRecordHasTheSharedInitialValues) {
    ftpWorkerMsg job(7, nullptr, true);
    EXPECT_EQ(7u, job.jobId);
    EXPECT_TRUE(job.listHidden);
    EXPECT_EQ(nullptr, job.handler);
    EXPECT_EQ(CONFIRM_CHECK, job.confirmMode);
    EXPECT_TRUE(job.passive);
    EXPECT_EQ(TRANSFER_BINARY, job.transferMode);
    EXPECT_EQ(0, job.resumePosition);
    EXPECT_EQ(-1, job.serverId);
    EXPECT_EQ(-1, job.reservedValue);
    EXPECT_EQ(STATE_QUEUED, job.GetState());
    EXPECT_EQ(CONFLICT_NOT_CHECKED, job.conflictResult);
    EXPECT_EQ(0, job.clientId);
    EXPECT_FALSE(job.remoteTime.IsValid());
    EXPECT_TRUE(job.localPath.empty() && job.remoteUrl.empty() && job.remoteName.empty() &&
                job.proxy.empty() && job.message.empty());
    EXPECT_EQ(nullptr, job.buffer);
    EXPECT_EQ(nullptr, job.formFields);
    EXPECT_FALSE(job.paused);
}

TEST_F(JobRecordTest, RecordFreesItsReceiveBuffer) {
    // Run under a leak checker this shows the block is owned by the record.
    auto* job = new ftpWorkerMsg(1, nullptr, false);
    job->buffer = new ReceiveBuffer;
    ASSERT_TRUE(job->buffer->Append("abc", 3));
    delete job;
}

TEST_F(JobRecordTest, SetRemoteFolderUrlEndsWithOneSlash) {
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {{L"", L"/"}, {L"ftp://h/a", L"ftp://h/a/"}, {L"ftp://h/a/", L"ftp://h/a/"}};
    for (const Case& c : cases) {
        ftpWorkerMsg job(0, nullptr, false);
        job.SetRemoteFolderUrl(c.in);
        EXPECT_EQ(wxString(c.out), job.remoteUrl) << c.in;
    }
}

TEST_F(JobRecordTest, TargetPathIsTheFolderWithoutUserInfoOrPort) {
    struct Case {
        const wchar_t* url;
        bool unescape;
        const wchar_t* expected;
    } cases[] = {
        {L"ftp://joe:secret@host:2121/pub/x.zip", false, L"ftp://host/pub"},
        {L"ftp://host/x.zip", false, L"ftp://host"},
        {L"sftp://joe@host/a/b/c.txt", false, L"sftp://host/a/b"},
        {L"ftp://host/my%20dir/x", true, L"ftp://host/my dir"},
        {L"ftp://host/my%20dir/x", false, L"ftp://host/my%20dir"},
        {L"  ftp://host/dir/  ", false, L"ftp://host/dir"},
    };
    for (const Case& c : cases) {
        ftpWorkerMsg job(0, nullptr, false);
        job.remoteUrl = c.url;
        EXPECT_EQ(wxString(c.expected), job.getTargetPath(c.unescape)) << c.url;
    }
    EXPECT_FALSE(Logged(wxT("Empty property")));
}

TEST_F(JobRecordTest, BlankTargetGivesEmptyPathAndOneWarning) {
    ftpWorkerMsg job(0, nullptr, false);
    job.remoteUrl = wxT("  ");
    EXPECT_EQ(wxString(), job.getTargetPath(false));
    EXPECT_EQ(1u, CountLogged(wxT("ftpWorkerMsg::getTargetPath")));
    EXPECT_TRUE(Logged(wxT("Empty property: 'remoteUrl'.")));
}

TEST_F(JobRecordTest, DisplayNameAndHostFollowTheTaskType) {
    const wxString sep(wxFileName::GetPathSeparator());
    struct Case {
        int task;
        wxString localPath, remoteUrl, remoteName;
        const wchar_t* name;
        const wchar_t* host;
    } cases[] = {
        {TASK_GET_FILE, sep + wxT("dl") + sep + wxT("a.txt"), wxT("ftp://host/a.txt"), wxT(""),
         L"a.txt", L"localhost"},
        {TASK_PUT_FILE, wxT("/x/b.html"), wxT("ftp://joe:pw@host/dir/"), wxT("b.html"), L"b.html",
         L"host"},
        {TASK_DELETE_FILE, wxT(""), wxT("ftp://host/dir/"), wxT("old.html"), L"old.html", L"host"},
        {TASK_PUT_NEW_DIR, wxT(""), wxT("ftp://host/dir/"), wxT("new"), L"", L"host"},
        {TASK_RENAME, wxT("a"), wxT("ftp://host/"), wxT("sub/b.txt"), L"b.txt", L"host"},
        {TASK_GET_ZIP_STREAM, wxT(""), wxT("ftp://host/dir/z.bin"), wxT(""), L"z.bin", L"host"},
        {TASK_GET_BUFFER, wxT(""), wxT("ftp://host/dir/z.bin"), wxT(""), L"", L""},
        {TASK_DIR_LISTING, wxT(""), wxT("ftp://host/dir/"), wxT(""), L"", L""},
        {TASK_HTTP_GET, wxT(""), wxT("http://host/x"), wxT(""), L"keep", L"keep"},
    };
    for (const Case& c : cases) {
        ftpWorkerMsg job(0, nullptr, false);
        job.taskType = c.task;
        job.localPath = c.localPath;
        job.remoteUrl = c.remoteUrl;
        job.remoteName = c.remoteName;
        job.displayName = job.displayHost = wxT("keep");
        job.UpdateDisplayNameAndHost();
        EXPECT_EQ(wxString(c.name), job.displayName) << c.task;
        EXPECT_EQ(wxString(c.host), job.displayHost) << c.task;
    }
}

TEST_F(JobRecordTest, FormatByteSizeTable) {
    struct Case {
        double bytes, seconds;
        const wchar_t* text;
    } cases[] = {
        {0, 0, L"  0 B"},          {1022, 0, L"1022 B"},   {1023, 0, L"1.00 kB"},
        {2048, 2, L"1.00 kB"},     {5, 1, L"  5 B"},       {-1, 0, L"?? B"},
        {1048576.0 * 3, 0, L"3.00 MB"},
        {1023.0 * 1024 * 1024 * 1024 * 1024, 0, L""},
        {1022.0 * 1024 * 1024 * 1024 * 1024, 0, L"1022.00 TB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxString(c.text), FormatByteSize(c.bytes, c.seconds)) << c.bytes << " " << c.seconds;
}

TEST_F(JobRecordTest, SpeedAndSpeedText) {
    ftpWorkerMsg job(0, nullptr, false);
    job.doneBytes = 1000000;
    job.elapsedMs = 0;
    EXPECT_EQ(0.0, job.GetSpeed());
    job.elapsedMs = 1;
    EXPECT_EQ(0.0, job.GetSpeed());
    job.elapsedMs = 2000;
    EXPECT_DOUBLE_EQ(500000.0, job.GetSpeed());
    EXPECT_EQ(wxString(wxT("488.28 kB")), job.GetSpeedText());  // a rate over 2 s
    job.paused = true;
    EXPECT_EQ(wxString(wxT("  0 B")), job.GetSpeedText());
    job.state = STATE_FINISHED;
    job.averageSpeed = 2048;
    EXPECT_EQ(wxString(wxT("2.00 kB")), job.GetSpeedText());
}

TEST_F(JobRecordTest, StateChangesPostOneEventEachOfTheRightType) {
    EventRecorder recorder;
    ftpWorkerMsg job(3, &recorder, false);
    job.SetState(STATE_STARTED);
    job.SetState(STATE_TRANSFERRING);
    job.SetState(STATE_TRANSFERRING);
    job.SetState(STATE_FINISHED);
    ASSERT_TRUE(PumpUntil([&] { return recorder.events.size() == 4; }));
    EXPECT_EQ(wxEVT_FTPJOB_STATE, recorder.events[0].type);
    EXPECT_EQ(wxEVT_FTPJOB_PROGRESS, recorder.events[1].type);
    EXPECT_EQ(wxEVT_FTPJOB_PROGRESS, recorder.events[2].type);
    EXPECT_EQ(wxEVT_FTPJOB_STATE, recorder.events[3].type);
    EXPECT_EQ((std::vector<long>{1, 2, 2, 3}), recorder.StatesOf(3, true));
    EXPECT_EQ(3, recorder.events[0].jobId);
}

TEST_F(JobRecordTest, NoHandlerOrMutedRecordPostsNothing) {
    EventRecorder recorder;
    ftpWorkerMsg silent(1, nullptr, false);
    silent.SetState(STATE_FINISHED);
    EXPECT_EQ(STATE_FINISHED, silent.GetState());
    ftpWorkerMsg muted(2, &recorder, false);
    muted.SetState(STATE_STARTED);
    muted.MuteEvents();
    muted.SetState(STATE_FAILED);
    std::unique_ptr<ftpWorkerMsg> copy(muted.MakeWorkingCopy());
    copy->SetState(STATE_FAILED);
    vostrell::test::PumpFor(std::chrono::milliseconds(50));
    ASSERT_EQ(1u, recorder.events.size());
    EXPECT_EQ(STATE_STARTED, recorder.events[0].state);
}

TEST_F(JobRecordTest, WorkingCopyKeepsIdentityAndDropsPayload) {
    EventRecorder recorder;
    ftpWorkerMsg job(9, &recorder, true);
    job.clientId = 4;
    job.localPath = wxT("/tmp/a");
    job.remoteUrl = wxT("ftp://h/d/");
    job.remoteName = wxT("a");
    job.serverId = 2;
    job.taskType = TASK_PUT_FILE;
    job.state = STATE_TRANSFERRING;
    job.confirmMode = CONFIRM_NONE;
    job.protocol = PROTOCOL_SFTP;
    job.passive = false;
    job.transferMode = TRANSFER_ASCII;
    job.resumePosition = -1;
    job.proxy = wxT("proxy:8080");
    job.message = wxT("RDIR");
    job.doneBytes = 10;
    job.buffer = new ReceiveBuffer;
    std::unique_ptr<ftpWorkerMsg> copy(job.MakeWorkingCopy());
    EXPECT_EQ(9u, copy->jobId);
    EXPECT_EQ(&recorder, copy->handler);
    EXPECT_EQ(4, copy->clientId);
    EXPECT_EQ(job.localPath, copy->localPath);
    EXPECT_EQ(job.remoteUrl, copy->remoteUrl);
    EXPECT_EQ(job.remoteName, copy->remoteName);
    EXPECT_EQ(2, copy->serverId);
    EXPECT_EQ(TASK_PUT_FILE, copy->taskType);
    EXPECT_EQ(STATE_TRANSFERRING, copy->GetState());
    EXPECT_EQ(CONFIRM_NONE, copy->confirmMode);
    EXPECT_EQ(PROTOCOL_SFTP, copy->protocol);
    EXPECT_FALSE(copy->passive);
    EXPECT_TRUE(copy->listHidden);
    EXPECT_EQ(TRANSFER_ASCII, copy->transferMode);
    EXPECT_EQ(-1, copy->resumePosition);
    EXPECT_TRUE(copy->proxy.empty());
    EXPECT_TRUE(copy->message.empty());
    EXPECT_EQ(0.0, copy->doneBytes);
    EXPECT_EQ(nullptr, copy->buffer);
}

TEST_F(JobRecordTest, StatisticsIntervalAndReset) {
    FtpWorkerStatistics stats;
    EXPECT_FALSE(stats.valid);
    EXPECT_EQ(-1, stats.timeStamp);
    EXPECT_TRUE(stats.CheckInterval(200));
    EXPECT_FALSE(stats.CheckInterval(200));
    stats.valid = true;
    stats.finishedJobs = 3;
    stats.uploadSpeed = 5;
    stats.Reset();
    EXPECT_TRUE(stats.valid);
    EXPECT_EQ(0, stats.finishedJobs);
    EXPECT_EQ(0.0, stats.uploadSpeed);
    EXPECT_GT(stats.timeStamp, 0);
}

}  // namespace
