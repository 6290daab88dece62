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

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <iostream>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <thread>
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
        PeerServers::Get().TrustHostKeys();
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

// A cancel from the GUI thread while a large upload runs stops it; the old
// file on the server stays as it was.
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

// Deleting a file that is not there (a run that broke off deleted it, or
// somebody else did) reaches what the deletion was for: the job finishes.
// A folder of that name, which the deletion does not remove, still fails.
TEST_P(EnginePeersTest, DeletingAFileThatIsGoneFinishes) {
    ASSERT_TRUE(wxFileName::Mkdir(ServerPath(wxT("folder.php")), 0755, wxPATH_MKDIR_FULL));
    OwnByLogin(ServerPath());
    OwnByLogin(ServerPath(wxT("folder.php")));
    const struct {
        const wchar_t* name;
        long final;
    } cases[] = {{L"gone.php", STATE_FINISHED}, {L".gone", STATE_FINISHED}, {L"folder.php", STATE_FAILED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.name).utf8_str().data());
        const uint32_t job =
            m_facade->delFile(CaseUrl(), GetParam().protocol, c.name, wxString(), &m_events, true, nullptr);
        EXPECT_EQ(WaitForFinal(job), c.final) << MessageOf(job).utf8_str().data();
    }
    EXPECT_TRUE(wxDirExists(ServerPath(wxT("folder.php"))));
}

// WebDAV servers refuse MKCOL on a folder that is there with 405; the
// folder's creation then finishes, whether or not the folder has an index
// page (Apache answers HEAD on one without with 403). A file where the
// folder should be still fails the creation, with the server's answer to it.
TEST(WebDavFolderTest, MakingAFolderThatIsThereFinishes) {
    const struct {
        const char* name;
        PeerServers::Kind kind;
        int protocol;
        const wchar_t* base;     // below the server's root
        const wchar_t* refusal;  // its answer to MKCOL where a file is
    } servers[] = {
        {"Apache", PeerServers::APACHE, PROTOCOL_HTTP, L"plain/", L"HTTP 404"},
        {"Apache_HTTPS", PeerServers::APACHE_HTTPS, PROTOCOL_HTTPS, L"plain/", L"HTTP 404"},
        {"nginx", PeerServers::HTTP, PROTOCOL_HTTP, L"", L"HTTP 405"},
        {"lighttpd", PeerServers::LIGHTTPD, PROTOCOL_HTTP, L"", L"HTTP 405"},
        {"rclone", PeerServers::RCLONE_WEBDAV, PROTOCOL_HTTP, L"", L"HTTP 405"},
    };
    ftpWorkerCmdBase::SetCertificateAuthorityFile(PeerServers::Get().CertificateFile());
    for (const auto& server : servers) {
        SCOPED_TRACE(server.name);
        const wxString why = PeerServers::Get().Unavailable(server.kind);
        if (!why.empty()) {
            std::cout << "skipped " << server.name << ": " << why.utf8_str().data() << "\n";
            continue;
        }
        const wxString local = PeerServers::Get().LocalFolder(server.kind) + wxT("/") + server.base;
        const wxString name = wxString::FromUTF8(server.name);
        ASSERT_TRUE(wxFileName::Mkdir(local + wxT("there-") + name, 0755, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(WriteFile(local + wxT("file-") + name, "a file"));
        const wxString url = PeerServers::Get().FolderUrl(server.kind) + server.base;
        EventRecorder events;
        PeerFacade facade;
        wxString message;
        auto make = [&](const wxString& name) {
            const uint32_t job = facade.putNewDir(url + name + wxT("/"), server.protocol, wxString(), &events, true,
                                                  nullptr, 0, TRANSFER_BINARY);
            long final = -1;
            PumpUntil(
                [&] {
                    ftpWorkerMsg* record = facade.getJob(job);
                    if (record && IsFinalJobState(record->GetState())) {
                        final = record->GetState();
                        message = record->message;
                    }
                    return final != -1;
                },
                std::chrono::seconds(30));
            return final;
        };
        EXPECT_EQ(make(wxT("there-") + name), STATE_FINISHED);
        EXPECT_EQ(make(wxT("file-") + name), STATE_FAILED);
        // The owner reads the server's answer to the folder's creation, not
        // to the look that followed it (a PROPFIND's 207, a HEAD's 404).
        EXPECT_TRUE(message.Contains(wxString(server.refusal) + wxT("."))) << message.utf8_str().data();
        EXPECT_EQ(ReadFile(local + wxT("file-") + name), "a file");
    }
    ftpWorkerCmdBase::SetCertificateAuthorityFile(wxString());
}

// A file written straight under its name (the caller said there was none)
// whose upload is refused or cancelled: what bears that name is never
// deleted, for if the caller was wrong it is a file of the live site.
TEST(StraightUploadTest, RefusedOrCancelledUploadNeverDeletesTheTarget) {
    const wxString why = PeerServers::Get().Unavailable(PeerServers::PYFTPD);
    if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
    PeerServers& peers = PeerServers::Get();
    const wxString folder = peers.LocalFolder(PeerServers::PYFTPD) + wxT("/straight");
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
    TempDir local;
    std::string big(4 << 20, 'x');
    ASSERT_TRUE(WriteFile(local.File(wxT("live.php")), big));
    EventRecorder events;
    PeerFacade facade;
    for (const wxString& marker : {wxString(wxT(".refuse-store")), wxString(wxT(".slow-store"))}) {
        SCOPED_TRACE(marker.utf8_str().data());
        ASSERT_TRUE(WriteFile(folder + wxT("/live.php"), "<?php $live = 1;"));
        ASSERT_TRUE(WriteFile(folder + wxT("/") + marker, ""));
        const uint32_t put = facade.putFile(local.File(wxT("live.php")), PROTOCOL_FTP,
                                            peers.FolderUrl(PeerServers::PYFTPD) + wxT("straight/"), wxT("live.php"),
                                            wxString(), &events, true, nullptr, false, 0, TRANSFER_BINARY, false, true,
                                            true);
        if (marker == wxT(".slow-store")) {
            ASSERT_TRUE(PumpUntil(
                [&] {
                    ftpWorkerMsg* job = facade.getJob(put);
                    return job && job->GetState() == STATE_TRANSFERRING && job->doneBytes > 0;
                },
                std::chrono::seconds(30)));
            facade.cancelJob(static_cast<int>(put), false);
        }
        ASSERT_TRUE(PumpUntil(
            [&] {
                ftpWorkerMsg* job = facade.getJob(put);
                return job && IsFinalJobState(job->GetState());
            },
            std::chrono::seconds(60)));
        ASSERT_TRUE(PumpUntil([&] { return facade.GetBusyThreadCount() == 0; }, std::chrono::seconds(30)));
        EXPECT_TRUE(wxFileExists(folder + wxT("/live.php")));
        if (marker == wxT(".refuse-store")) {
            EXPECT_EQ(ReadFile(folder + wxT("/live.php")), "<?php $live = 1;");
        }
        ASSERT_TRUE(wxRemoveFile(folder + wxT("/") + marker));
    }
}

// A server that allows no renaming (but deletions): the new file arrives
// under its temporary name and cannot replace the live one. The upload
// fails, and the live file is still there, whole; nothing else is lost.
TEST(ReplacingUploadTest, AServerThatRefusesRenamesKeepsTheLiveFile) {
    const wxString why = PeerServers::Get().Unavailable(PeerServers::PYFTPD);
    if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
    PeerServers& peers = PeerServers::Get();
    const wxString folder = peers.LocalFolder(PeerServers::PYFTPD) + wxT("/no-renames");
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(WriteFile(folder + wxT("/live.php"), "<?php $live = 1;"));
    ASSERT_TRUE(WriteFile(folder + wxT("/.refuse-rename"), ""));
    TempDir local;
    ASSERT_TRUE(WriteFile(local.File(wxT("live.php")), "<?php $live = 2;"));
    EventRecorder events;
    PeerFacade facade;
    const uint32_t put = facade.putFile(local.File(wxT("live.php")), PROTOCOL_FTP,
                                        peers.FolderUrl(PeerServers::PYFTPD) + wxT("no-renames/"), wxT("live.php"),
                                        wxString(), &events, true, nullptr, false, 0, TRANSFER_BINARY, false, true,
                                        false);
    long final = -1;
    ASSERT_TRUE(PumpUntil(
        [&] {
            ftpWorkerMsg* job = facade.getJob(put);
            if (job && IsFinalJobState(job->GetState())) final = job->GetState();
            return final != -1;
        },
        std::chrono::seconds(60)));
    ASSERT_TRUE(PumpUntil([&] { return facade.GetBusyThreadCount() == 0; }, std::chrono::seconds(30)));
    EXPECT_EQ(final, STATE_FAILED);
    EXPECT_EQ(ReadFile(folder + wxT("/live.php")), "<?php $live = 1;");
}

// A socket that listens on a free port of 127.0.0.1, and that port.
int ListenOnLoopback(int backlog, int& port) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(listener, backlog);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return listener;
}

// An FTP server on loopback that answers a login and a deletion, then falls
// silent: it reads what comes but answers nothing more (the line went dead,
// or the server hangs).
class SilencingFtpServer {
public:
    SilencingFtpServer() {
        m_listener = ListenOnLoopback(4, m_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~SilencingFtpServer() {
        m_stop = true;
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        m_thread.join();
    }
    int Port() const { return m_port; }
    void FallSilent() { m_silent = true; }

private:
    void Serve() {
        const int client = accept(m_listener, nullptr, nullptr);
        if (client < 0) return;
        auto say = [client](const char* text) { (void)!write(client, text, strlen(text)); };
        say("220 ready\r\n");
        std::string line;
        char c;
        while (!m_stop) {
            pollfd wait{client, POLLIN, 0};
            if (poll(&wait, 1, 50) <= 0) continue;
            if (read(client, &c, 1) != 1) break;
            if (c != '\n') {
                line += c;
                continue;
            }
            const std::string verb = line.substr(0, 4);
            line.clear();
            if (m_silent) continue;
            if (verb == "USER") say("331 password\r\n");
            else if (verb == "PASS") say("230 in\r\n");
            else if (verb == "PWD\r") say("257 \"/\"\r\n");
            else if (verb == "CWD ") say("250 ok\r\n");
            else if (verb == "DELE") say("250 deleted\r\n");
            else if (verb == "TYPE" || verb == "NOOP") say("200 ok\r\n");
            else say("502 no\r\n");
        }
        close(client);
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_silent{false};
    std::thread m_thread;
};

// The connection kept open after a job never holds up the program's end,
// even when the server has stopped answering: the worker does not wait for
// the answer to its farewell.
TEST(EngineIdleConnection, EndRightAfterAJobIsPromptWhenTheServerFellSilent) {
    SilencingFtpServer server;
    EventRecorder events;
    auto facade = std::make_unique<PeerFacade>();
    const wxString url = wxString::Format(wxT("ftp://user:secret@127.0.0.1:%d/"), server.Port());
    const uint32_t job = facade->delFile(url, PROTOCOL_FTP, wxT("old.html"), wxString(), &events, true, nullptr);
    long final = -1;
    ASSERT_TRUE(PumpUntil(
        [&] {
            for (const auto& seen : events.events)
                if (seen.jobId == static_cast<int>(job) && IsFinalJobState(seen.state)) final = seen.state;
            return final != -1;
        },
        std::chrono::seconds(30)));
    ASSERT_EQ(final, STATE_FINISHED) << facade->getJob(job)->message.utf8_str().data();
    ASSERT_TRUE(PumpUntil([&] { return facade->GetBusyThreadCount() == 0; }, std::chrono::seconds(30)));
    server.FallSilent();
    const auto start = std::chrono::steady_clock::now();
    facade.reset();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // Waiting for the farewell's answer would take the 15 s response time.
    EXPECT_LT(took.count(), 5000);
}

// A port on loopback where every connection is taken and closed at once,
// before a word: no HTTP answer, no TLS handshake. Counts the connections.
class ClosingServer {
public:
    ClosingServer() {
        m_listener = ListenOnLoopback(8, m_port);
        m_thread = std::thread([this] {
            while (!m_stop) {
                pollfd wait{m_listener, POLLIN, 0};
                if (poll(&wait, 1, 50) <= 0) continue;
                const int client = accept(m_listener, nullptr, nullptr);
                if (client < 0) continue;
                ++m_connections;
                close(client);
            }
        });
    }
    ~ClosingServer() {
        m_stop = true;
        m_thread.join();
        close(m_listener);
    }
    int Port() const { return m_port; }
    int Connections() const { return m_connections; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

// A web folder's listing that meets no answer fails at its first try: the
// index page is asked for only where the server answered the WebDAV
// listing, so a server that is down or speaks no TLS costs one connection.
TEST(WebListingTest, NoAnswerFailsAtTheFirstConnection) {
    for (const int protocol : {PROTOCOL_HTTP, PROTOCOL_HTTPS}) {
        SCOPED_TRACE(protocol);
        ClosingServer server;
        EventRecorder events;
        PeerFacade facade;
        const wxString url = wxString::Format(wxT("%s://127.0.0.1:%d/shop/"),
                                              protocol == PROTOCOL_HTTPS ? wxT("https") : wxT("http"), server.Port());
        const uint32_t job = facade.getDirListing(url, protocol, &events, wxString(), true, wxString(), 0, nullptr,
                                                  TRANSFER_BINARY, nullptr);
        long final = -1;
        ASSERT_TRUE(PumpUntil(
            [&] {
                ftpWorkerMsg* record = facade.getJob(job);
                if (record && IsFinalJobState(record->GetState())) final = record->GetState();
                return final != -1;
            },
            std::chrono::seconds(60)));
        EXPECT_EQ(final, STATE_FAILED);
        ASSERT_TRUE(PumpUntil([&] { return facade.GetBusyThreadCount() == 0; }, std::chrono::seconds(30)));
        EXPECT_EQ(server.Connections(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Protocols, EnginePeersTest, ::testing::ValuesIn(kEngineCases),
                         [](const ::testing::TestParamInfo<EngineCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
}  // namespace vostrell
