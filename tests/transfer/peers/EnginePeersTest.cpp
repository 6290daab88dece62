// The transfer commands through the whole engine: jobs queued with the
// facade, run by its worker thread against the real servers, and reported
// as job events on this (the GUI) thread.
#include "EngineTestSupport.h"
#include "PeerServers.h"

#include "transfer/FtpWorkerBase.h"
#include "transfer/ftpWorkerCmdBase.h"
#include "transfer/ftpWorkerThreadPool.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <pwd.h>
#include <random>
#include <unistd.h>

namespace vostrell {
namespace test {
namespace {

class PeerFacade : public FtpWorkerBase {
public:
    PeerFacade() : FtpWorkerBase(nullptr, 1) { SetMaxThreads(1); }
    ~PeerFacade() override { DeleteThreadPool(); }
    bool NeedsConflictCheck(ftpWorkerMsg*) override { return false; }
};

struct EngineCase {
    const char* name;
    PeerServers::Kind kind;
    int protocol;
};

const EngineCase kEngineCases[] = {
    {"FTP", PeerServers::FTP, PROTOCOL_FTP},
    {"FTPS_implicit", PeerServers::FTPS_IMPLICIT, PROTOCOL_FTPS_IMPLICIT},
    {"SFTP", PeerServers::SFTP, PROTOCOL_SFTP},
    {"HTTPS", PeerServers::HTTPS, PROTOCOL_HTTPS},
};

class EnginePeersTest : public ::testing::TestWithParam<EngineCase> {
protected:
    void SetUp() override {
        const wxString why = PeerServers::Get().Unavailable(GetParam().kind);
        if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
        ftpWorkerCmdBase::SetCertificateAuthorityFile(PeerServers::Get().CertificateFile());
        static int counter = 0;
        m_case = wxString::Format(wxT("engine-%s-%d"), GetParam().name, ++counter);
        m_facade.reset(new PeerFacade);
    }
    void TearDown() override {
        m_facade.reset();
        ftpWorkerCmdBase::SetCertificateAuthorityFile(wxString());
    }
    bool IsHttp() const { return GetParam().kind == PeerServers::HTTPS; }
    wxString RootUrl() const { return PeerServers::Get().FolderUrl(GetParam().kind); }
    wxString CaseUrl() const { return RootUrl() + m_case + wxT("/"); }
    wxString ServerPath(const wxString& name = wxString()) const {
        wxString path = PeerServers::Get().LocalFolder(GetParam().kind) + wxT("/") + m_case;
        return name.empty() ? path : path + wxT("/") + name;
    }
    void OwnByLogin(const wxString& path) {
        if (IsHttp()) return;
        struct passwd* pw = getpwnam(PeerServers::Get().User().c_str());
        ASSERT_NE(pw, nullptr);
        ASSERT_EQ(chown(path.utf8_str().data(), pw->pw_uid, pw->pw_gid), 0);
    }
    // Pumps events until the job's final state arrives; returns it.
    long WaitForFinal(uint32_t job) {
        long final = -1;
        PumpUntil(
            [&] {
                for (const auto& seen : m_events.events)
                    if (seen.jobId == static_cast<int>(job) && IsFinalJobState(seen.state)) {
                        final = seen.state;
                        return true;
                    }
                return false;
            },
            std::chrono::seconds(60));
        return final;
    }
    wxString MessageOf(uint32_t job) {
        ftpWorkerMsg* record = m_facade->getJob(job);
        return record ? record->message : wxString(wxT("(no job)"));
    }

    TempDir m_local;
    EventRecorder m_events;
    std::unique_ptr<PeerFacade> m_facade;
    wxString m_case;
};

// Folder creation, upload with the folder's listing afterwards, download,
// and removal of the folder with its content, queued one after another.
TEST_P(EnginePeersTest, QueuedJobsRunInOrderAndReport) {
    const int protocol = GetParam().protocol;
    uint32_t mkd = m_facade->putNewDir(CaseUrl(), protocol, wxString(), &m_events, true, nullptr, 0, TRANSFER_BINARY);
    ASSERT_EQ(WaitForFinal(mkd), STATE_FINISHED) << MessageOf(mkd).utf8_str().data();
    ASSERT_TRUE(wxDirExists(ServerPath()));
    OwnByLogin(ServerPath());

    const std::string page = "<html><body>Shop</body></html>\n";
    const wxString local = m_local.File(wxT("index.html"));
    ASSERT_TRUE(WriteFile(local, page));
    uint32_t put = m_facade->putFile(local, protocol, CaseUrl(), wxT("index.html"), wxString(), &m_events, true,
                                     nullptr, false, 0, TRANSFER_BINARY, !IsHttp());
    const wxString target = m_local.File(wxT("back.html"));
    uint32_t get = m_facade->getFile(CaseUrl() + wxT("index.html"), protocol, target, wxString(), &m_events, true,
                                     nullptr, CONFIRM_CHECK, 0, 0, wxDateTime(), false, TRANSFER_BINARY);
    ASSERT_EQ(WaitForFinal(put), STATE_FINISHED) << MessageOf(put).utf8_str().data();
    if (!IsHttp()) {
        EXPECT_TRUE(MessageOf(put).Contains(wxT("index.html"))) << MessageOf(put).utf8_str().data();
    }
    ASSERT_EQ(WaitForFinal(get), STATE_FINISHED) << MessageOf(get).utf8_str().data();
    EXPECT_EQ(ReadFile(ServerPath(wxT("index.html"))), page);
    EXPECT_EQ(ReadFile(target), page);
    EXPECT_TRUE(m_events.HasState(static_cast<int>(put), STATE_STARTED));

    uint32_t rmd = m_facade->delFolderWithContent(RootUrl(), protocol, m_case, wxString(), &m_events, true, nullptr);
    ASSERT_EQ(WaitForFinal(rmd), STATE_FINISHED) << MessageOf(rmd).utf8_str().data();
    EXPECT_FALSE(wxDirExists(ServerPath()));
}

// A cancel from the GUI thread while a large upload runs stops it; the old
// file on the server stays as it was.
// A caller that queues each job when the previous one's result is back (as
// every step of a publication does) goes on over the same login; once the
// worker has waited a while with nothing to do, the connection is closed.
TEST_P(EnginePeersTest, JobsQueuedOneAfterAnotherShareOneLogin) {
    if (GetParam().kind != PeerServers::FTP) GTEST_SKIP() << "logins are counted on vsftpd";
    FtpEngineTiming timing;
    timing.pauseBetweenJobsMs = 0;  // no rest that would hide the round trip
    timing.idleWaitMs = 200;
    timing.idleConnectionMs = 400;
    timing.maxIdleCycles = 3;  // a run of more jobs than that must not end the thread
    m_facade->GetThreadPool()->SetTiming(timing);
    auto queue = [&] {
        return m_facade->getDirListing(RootUrl(), GetParam().protocol, &m_events, wxString(), true, wxString(), 0,
                                       nullptr, TRANSFER_BINARY, nullptr);
    };
    auto list = [&] { return WaitForFinal(queue()); };
    const int before = PeerServers::Get().CountLogins(PeerServers::FTP);
    std::vector<uint32_t> run;
    for (int i = 0; i < 8; ++i) run.push_back(queue());
    for (uint32_t job : run) ASSERT_EQ(WaitForFinal(job), STATE_FINISHED);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(list(), STATE_FINISHED);
    EXPECT_EQ(PeerServers::Get().CountLogins(PeerServers::FTP) - before, 1);
    PumpFor(std::chrono::milliseconds(1500));
    ASSERT_EQ(list(), STATE_FINISHED);
    EXPECT_EQ(PeerServers::Get().CountLogins(PeerServers::FTP) - before, 2);
}

TEST_P(EnginePeersTest, CancelDuringUploadKeepsOldFile) {
    ASSERT_TRUE(wxFileName::Mkdir(ServerPath(), 0755, wxPATH_MKDIR_FULL));
    OwnByLogin(ServerPath());
    ASSERT_TRUE(WriteFile(ServerPath(wxT("catalog.zip")), "old catalogue"));
    OwnByLogin(ServerPath(wxT("catalog.zip")));
    std::mt19937 gen(9);
    std::string big(24 * 1024 * 1024, '\0');
    for (char& c : big) c = static_cast<char>(gen());
    const wxString local = m_local.File(wxT("catalog.zip"));
    ASSERT_TRUE(WriteFile(local, big));

    uint32_t put = m_facade->putFile(local, GetParam().protocol, CaseUrl(), wxT("catalog.zip"), wxString(),
                                     &m_events, true, nullptr, false, 0, TRANSFER_BINARY, false);
    // Cancel at the first progress event that shows data on its way.
    ASSERT_TRUE(PumpUntil(
        [&] {
            ftpWorkerMsg* job = m_facade->getJob(put);
            return job && job->GetState() == STATE_TRANSFERRING && job->doneBytes > 0;
        },
        std::chrono::seconds(30)));
    m_facade->cancelJob(static_cast<int>(put), false);
    EXPECT_EQ(WaitForFinal(put), STATE_CANCELLED);
    // The worker is done with the job once the command let go of it.
    ASSERT_TRUE(PumpUntil([&] { return m_facade->GetBusyThreadCount() == 0; }, std::chrono::seconds(30)));
    EXPECT_EQ(ReadFile(ServerPath(wxT("catalog.zip"))), "old catalogue");
    EXPECT_FALSE(wxFileExists(ServerPath(wxT("catalog.vostrell-part.zip"))));
}

INSTANTIATE_TEST_SUITE_P(Protocols, EnginePeersTest, ::testing::ValuesIn(kEngineCases),
                         [](const ::testing::TestParamInfo<EngineCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
}  // namespace vostrell
