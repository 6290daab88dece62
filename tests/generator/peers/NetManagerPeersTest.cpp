// The network manager against real servers: its requests become engine jobs
// on the one worker, each result reaches the callback once on this (the GUI)
// thread, and only the manager's own jobs count as pending.
#include "PeerServerRecords.h"
#include "support/QuietEngine.h"

#include "generator/NetManager.h"
#include "model/Core.h"
#include "support/TestEnv.h"
#include "transfer/ServerTrust.h"
#include "transfer/ftpWorkerCmdBase.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <map>
#include <thread>
#include <vector>

namespace vostrell {
namespace test {
namespace {

struct Result {
    wxString path;
    int kind;
    int failed;
    wxString message;
    std::thread::id thread;
};

struct Recorder {
    std::vector<Result> results;
    static void Callback(ServerRecord*, const wxString& path, int kind, int failed, const wxString& message,
                         void* context) {
        static_cast<Recorder*>(context)->results.push_back({path, kind, failed, message, std::this_thread::get_id()});
    }
};

void WriteFile(const wxString& path, const std::string& bytes) {
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
    wxFFile file(path, wxT("wb"));
    file.Write(bytes.data(), bytes.size());
}

std::string ReadFile(const wxString& path) {
    wxFFile file(path, wxT("rb"));
    if (!file.IsOpened()) return "(missing)";
    std::string bytes(static_cast<size_t>(file.Length()), '\0');
    if (!bytes.empty()) file.Read(&bytes[0], bytes.size());
    return bytes;
}

// Folders before uploads, parents first, each once; "/" never.
TEST(NetManagerFolders, CollectedParentsFirstOnce) {
    wxArrayString names;
    for (const wchar_t* n : {L"top.php", L"outer/inner/a.jpg", L"outer/inner/b.jpg", L"outer/c.css", L"x/y/z/d"})
        names.Add(n);
    const wxArrayString folders = CVLONetManager::CollectFolders(names);
    EXPECT_EQ(std::vector<wxString>(folders.begin(), folders.end()),
              (std::vector<wxString>{wxT("outer/"), wxT("outer/inner/"), wxT("x/"), wxT("x/y/"), wxT("x/y/z/")}));
}

TEST(NetManagerRequests, RefusedWithoutInitOrRecordOrTarget) {
    CVLONetManager* net = CVLONetManager::GetInstance();
    ASSERT_NE(net, nullptr);
    net->Done();
    ServerRecord server;
    server.Url = wxT("127.0.0.1");
    server.localDir = wxT("/tmp/");
    EXPECT_FALSE(net->TestServer(&server));
    EXPECT_FALSE(net->SendFile(wxT("a.txt"), &server));
    ASSERT_TRUE(net->Init());
    EXPECT_FALSE(net->TestServer(nullptr));
    EXPECT_FALSE(net->DeleteFile(nullptr, wxT("a.txt")));
    // The remote folder "/" is never created; no host gives no URL; an
    // upload or download needs the local folder.
    server.currentPath = wxT("/");
    EXPECT_FALSE(net->CreateRemoteFolder(&server));
    ServerRecord noHost = server;
    noHost.Url.clear();
    EXPECT_FALSE(net->TestServer(&noHost));
    ServerRecord noLocal = server;
    noLocal.localDir.clear();
    EXPECT_FALSE(net->SendFile(wxT("a.txt"), &noLocal));
    EXPECT_FALSE(net->DownloadFile(&noLocal, wxT("a"), wxT("b")));
    EXPECT_EQ(net->GetPendingCount(), 0);
    net->Done();
}

struct NetCase {
    const char* name;
    PeerServers::Kind kind;
    int protocol;
};

const NetCase kNetCases[] = {
    {"FTP", PeerServers::FTP, PROTOCOL_FTP},
    {"SFTP", PeerServers::SFTP, PROTOCOL_SFTP},
};

class NetManagerPeersTest : public ::testing::TestWithParam<NetCase> {
protected:
    void SetUp() override {
        const wxString why = PeerServers::Get().Unavailable(GetParam().kind);
        if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
        ftpWorkerCmdBase::SetCertificateAuthorityFile(PeerServers::Get().CertificateFile());
        PeerServers::Get().TrustHostKeys();
        static int counter = 0;
        target = MakePeerTarget(GetParam().kind, GetParam().protocol,
                                wxString::Format(wxT("net-%s-%d"), GetParam().name, ++counter));
        target.record.localDir = local.Path() + wxT("/");
        net = CVLONetManager::GetInstance();
        ASSERT_TRUE(net->Init());
        net->SetCallback(&Recorder::Callback, &recorder);
    }
    void TearDown() override {
        if (net) net->Done();
        ftpWorkerCmdBase::SetCertificateAuthorityFile(wxString());
    }
    bool WaitForResults(size_t count) {
        return PumpUntil([&] { return recorder.results.size() >= count && net->GetPendingCount() == 0; },
                         std::chrono::seconds(60));
    }

    TempDir local;
    PeerTarget target;
    CVLONetManager* net = nullptr;
    Recorder recorder;
};

// The remote folder, its sub-folders and uploads, a download and a delete,
// in queue order, each reported once on this thread with its kind; the
// pending count follows the manager's own jobs.
TEST_P(NetManagerPeersTest, RequestsRunInOrderAndReportOnce) {
    WriteFile(local.File(wxT("top.php")), "<?php echo 1;");
    WriteFile(local.File(wxT("tbdata/images/a.jpg")), std::string(70000, 'a'));
    WriteFile(local.File(wxT("tbdata/b.css")), "body{}");

    ASSERT_TRUE(net->CreateRemoteFolder(&target.record));
    wxArrayString names;
    names.Add(wxT("top.php"));
    names.Add(wxT("tbdata/images/a.jpg"));
    names.Add(wxT("tbdata/b.css"));
    EXPECT_EQ(net->SendFiles(names, &target.record), 2);
    // Every level of the remote folder is made, from the top.
    const size_t levels = CVLONetManager::FolderLevels(target.record.currentPath).size();
    const size_t jobs = levels + 5;
    EXPECT_EQ(net->GetPendingCount(), static_cast<int>(jobs));
    ASSERT_TRUE(WaitForResults(jobs));
    // Late or repeated events never report a job twice: once the engine has
    // nothing left to run and every event it posted is handled, the reports
    // are still one a job.
    ASSERT_TRUE(WaitUntilEngineIsQuiet(*net->GetWorker()));
    ASSERT_EQ(recorder.results.size(), jobs);

    std::vector<int> kinds(levels + 2, NET_FOLDER);
    kinds.insert(kinds.end(), 3, NET_UPLOAD);
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(recorder.results[i].kind, kinds[i]) << i;
        EXPECT_EQ(recorder.results[i].failed, 0) << i << " " << recorder.results[i].message.utf8_str().data();
        EXPECT_EQ(recorder.results[i].thread, std::this_thread::get_id());
    }
    EXPECT_EQ(recorder.results[levels - 1].path + wxT("/"), target.record.currentPath);
    EXPECT_TRUE(recorder.results[levels].path.EndsWith(wxT("/tbdata")) || recorder.results[levels].path.EndsWith(wxT("/tbdata/"))) << recorder.results[levels].path.utf8_str().data();
    EXPECT_TRUE(recorder.results[levels + 3].path.EndsWith(wxT("/a.jpg"))) << recorder.results[levels + 3].path.utf8_str().data();
    EXPECT_EQ(ReadFile(target.serverFolder + wxT("/tbdata/images/a.jpg")), std::string(70000, 'a'));

    recorder.results.clear();
    ASSERT_TRUE(net->DownloadFile(&target.record, wxT("copy.css"), wxT("tbdata/b.css")));
    ASSERT_TRUE(net->DeleteFile(&target.record, wxT("top.php")));
    ASSERT_TRUE(WaitForResults(2));
    EXPECT_EQ(recorder.results[0].kind, NET_DOWNLOAD);
    EXPECT_EQ(recorder.results[0].failed, 0);
    EXPECT_EQ(ReadFile(local.File(wxT("copy.css"))), "body{}");
    EXPECT_EQ(recorder.results[1].kind, NET_DELETE);
    // A deletion names its file as an upload does: by its address, without
    // the login, with the port.
    EXPECT_EQ(recorder.results[1].path,
              PeerServers::Get().FolderUrl(GetParam().kind).BeforeFirst(wxT(':')) +
                  wxString::Format(wxT("://127.0.0.1:%d"), target.record.port) + target.record.remoteDir +
                  wxT("top.php"));
    EXPECT_FALSE(wxFileName::FileExists(target.serverFolder + wxT("/top.php")));
}

// The test lists the server's root whatever the remote folder (which does
// not exist yet); a download of a missing file fails with the engine's text.
TEST_P(NetManagerPeersTest, TestListsRootAndFailuresCarryTheEngineText) {
    ASSERT_TRUE(net->TestServer(&target.record));
    ASSERT_TRUE(WaitForResults(1));
    EXPECT_EQ(recorder.results[0].kind, NET_TEST);
    EXPECT_EQ(recorder.results[0].failed, 0) << recorder.results[0].message.utf8_str().data();

    ASSERT_TRUE(net->DownloadFile(&target.record, wxT("remoteSync.xml"), wxT("sync.xml")));
    ASSERT_TRUE(WaitForResults(2));
    EXPECT_EQ(recorder.results[1].kind, NET_DOWNLOAD);
    EXPECT_EQ(recorder.results[1].failed, 1);
    EXPECT_FALSE(recorder.results[1].message.empty());

    ServerRecord wrong = target.record;
    wrong.ServerPass = wxT("not-the-password");
    ASSERT_TRUE(net->TestServer(&wrong));
    ASSERT_TRUE(WaitForResults(3));
    EXPECT_EQ(recorder.results[2].kind, NET_TEST);
    EXPECT_EQ(recorder.results[2].failed, 1);
    EXPECT_EQ(recorder.results[2].message.Find(wxT("[")) != wxNOT_FOUND, true)
        << recorder.results[2].message.utf8_str().data();
}

// A job of someone else on the same worker (the update check) is neither
// counted nor reported, and cancelling the manager's jobs leaves it alone.
TEST_P(NetManagerPeersTest, OtherJobsOnTheWorkerAreNotCounted) {
    wxEvtHandler other;
    const wxString url = PeerServers::Get().FolderUrl(GetParam().kind);
    const uint32_t foreign = net->GetWorker()->getDirListing(url, GetParam().protocol, &other, wxString(), true,
                                                             wxString(), 0, nullptr, TRANSFER_BINARY, nullptr);
    ASSERT_NE(foreign, FTP_NO_JOB);
    EXPECT_EQ(net->GetPendingCount(), 0);
    WriteFile(local.File(wxT("a.txt")), "abcd");
    ASSERT_TRUE(net->CreateRemoteFolder(&target.record));
    ASSERT_TRUE(net->SendFile(wxT("a.txt"), &target.record));
    const size_t jobs = CVLONetManager::FolderLevels(target.record.currentPath).size() + 1;
    EXPECT_EQ(net->GetPendingCount(), static_cast<int>(jobs));
    ASSERT_TRUE(WaitForResults(jobs));
    for (const Result& r : recorder.results) EXPECT_EQ(r.failed, 0) << r.message.utf8_str().data();
    EXPECT_EQ(recorder.results.size(), jobs);
}

// The owner's question about an unknown host key, held open as a window
// would (events go on meanwhile), then answered.
class SlowAnswer : public IOwnerQuestions {
public:
    SlowAnswer(int answer, FtpWorkerBase& worker) : m_answer(answer), m_worker(worker) {}
    int asked = 0;
    // Whether the other jobs had all met the server before the answer.
    bool othersEndedFirst = false;
    int ShowWarning(const WarningRequest&) override {
        ++asked;
        // The question stays open until the engine has run every other job
        // (each of them meets the same server meanwhile).
        othersEndedFirst = WaitUntilEngineIsQuiet(m_worker);
        return m_answer;
    }

private:
    int m_answer;
    FtpWorkerBase& m_worker;
};

// Several jobs meet the same unknown server: one question; the jobs that
// fail while it is open wait for its answer, and after the Yes every one of
// them runs again and is reported once, as a success.
TEST_P(NetManagerPeersTest, UnknownServerIsAskedAboutOnceForAllItsJobs) {
    if (GetParam().protocol != PROTOCOL_SFTP) GTEST_SKIP() << "the host key is SFTP's";
    TempDir trustDir;
    ServerTrust::Get().SetFile(trustDir.File(wxT("trust.txt")));
    SlowAnswer questions(wxYES, *net->GetWorker());
    CCore::GetInstance()->SetOwnerQuestions(&questions);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(net->TestServer(&target.record));
    const bool ended = WaitForResults(3);
    CCore::GetInstance()->SetOwnerQuestions(nullptr);
    ServerTrust::Get().SetFile(wxString());
    ASSERT_TRUE(ended);
    EXPECT_EQ(questions.asked, 1);
    EXPECT_TRUE(questions.othersEndedFirst);
    ASSERT_EQ(recorder.results.size(), 3u);
    for (const Result& result : recorder.results) {
        EXPECT_EQ(result.kind, NET_TEST);
        EXPECT_EQ(result.failed, 0) << result.message.utf8_string();
    }
}

// The owner says No: one question for all the jobs that met the server, each
// of them reported as a failure that names the refusal, nothing remembered;
// the next run of requests asks again.

TEST_P(NetManagerPeersTest, RefusedServerFailsEveryJobAndIsAskedAgainNextRun) {
    if (GetParam().protocol != PROTOCOL_SFTP) GTEST_SKIP() << "the host key is SFTP's";
    TempDir trustDir;
    const wxString trustFile = trustDir.File(wxT("trust.txt"));
    ServerTrust::Get().SetFile(trustFile);
    SlowAnswer questions(wxNO, *net->GetWorker());
    CCore::GetInstance()->SetOwnerQuestions(&questions);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(net->TestServer(&target.record));
    const bool ended = WaitForResults(3);
    // A new run of requests: the refusal of the last one does not stand.
    ASSERT_TRUE(net->TestServer(&target.record));
    const bool endedAgain = WaitForResults(4);
    CCore::GetInstance()->SetOwnerQuestions(nullptr);
    ServerTrust::Get().SetFile(wxString());
    ASSERT_TRUE(ended);
    ASSERT_TRUE(endedAgain);
    EXPECT_EQ(questions.asked, 2);
    EXPECT_TRUE(questions.othersEndedFirst);
    ASSERT_EQ(recorder.results.size(), 4u);
    for (const Result& result : recorder.results) {
        EXPECT_EQ(result.kind, NET_TEST);
        EXPECT_EQ(result.failed, 1);
        EXPECT_NE(result.message.Find(wxT("host key")), wxNOT_FOUND) << result.message.utf8_string();
    }
    EXPECT_FALSE(wxFileName::FileExists(trustFile));
}

INSTANTIATE_TEST_SUITE_P(Protocols, NetManagerPeersTest, ::testing::ValuesIn(kNetCases),
                         [](const ::testing::TestParamInfo<NetCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
}  // namespace vostrell
