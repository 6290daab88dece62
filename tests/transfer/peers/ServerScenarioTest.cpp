// What a shop owner does with the engine, run through the job facade against
// every server and protocol the tests start: a folder tree, uploads (one with
// a blank and a non-ASCII letter in its name), the listing (with a name that
// another program wrote), the file information, downloads of what was
// listed, rename, overwrite, deletion, a wrong password and the recursive
// deletion. Names travel as UTF-8 everywhere.
#include "EngineTestSupport.h"
#include "PeerServers.h"

#include "transfer/FtpWorkerBase.h"
#include "transfer/folderHelper.h"
#include "transfer/ftpWorkerCommands.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vostrell {
namespace test {
namespace {

class ScenarioFacade : public FtpWorkerBase {
public:
    ScenarioFacade() : FtpWorkerBase(nullptr, 1) { SetMaxThreads(1); }
    ~ScenarioFacade() override { DeleteThreadPool(); }
    bool NeedsConflictCheck(ftpWorkerMsg*) override { return false; }
};

struct ServerCase {
    const char* name;
    PeerServers::Kind kind;
    int protocol;
};

const ServerCase kServers[] = {
    {"vsftpd_FTP", PeerServers::FTP, PROTOCOL_FTP},
    {"vsftpd_FTPS_explicit", PeerServers::FTPS_EXPLICIT, PROTOCOL_FTPS_TLS_EXPLICIT},
    {"vsftpd_FTPS_implicit", PeerServers::FTPS_IMPLICIT, PROTOCOL_FTPS_IMPLICIT},
    {"ProFTPD_FTP", PeerServers::PROFTPD, PROTOCOL_FTP},
    {"ProFTPD_FTPS_explicit_TLS", PeerServers::PROFTPD_FTPS_EXPLICIT, PROTOCOL_FTPS_TLS_EXPLICIT},
    {"ProFTPD_FTPS_explicit_SSL", PeerServers::PROFTPD_FTPS_EXPLICIT, PROTOCOL_FTPS_SSL_EXPLICIT},
    {"ProFTPD_FTPS_implicit", PeerServers::PROFTPD_FTPS_IMPLICIT, PROTOCOL_FTPS_IMPLICIT},
    // Refuses TLS 1.2: reached with TLS 1.3.
    {"ProFTPD_FTPS_TLS13_only", PeerServers::PROFTPD_TLS13, PROTOCOL_FTPS_TLS_EXPLICIT},
    {"PureFTPd_FTP", PeerServers::PUREFTPD, PROTOCOL_FTP},
    {"PureFTPd_FTPS_explicit", PeerServers::PUREFTPD_FTPS_EXPLICIT, PROTOCOL_FTPS_TLS_EXPLICIT},
    {"OpenSSH_SFTP", PeerServers::SFTP, PROTOCOL_SFTP},
    {"nginx_HTTP", PeerServers::HTTP, PROTOCOL_HTTP},
    {"nginx_HTTPS", PeerServers::HTTPS, PROTOCOL_HTTPS},
    {"lighttpd_HTTP", PeerServers::LIGHTTPD, PROTOCOL_HTTP},
    {"lighttpd_HTTPS", PeerServers::LIGHTTPD_HTTPS, PROTOCOL_HTTPS},
    {"Apache_HTTP", PeerServers::APACHE, PROTOCOL_HTTP},
    {"Apache_HTTPS", PeerServers::APACHE_HTTPS, PROTOCOL_HTTPS},
    {"rclone_WebDAV", PeerServers::RCLONE_WEBDAV, PROTOCOL_HTTP},
    {"rclone_SFTP", PeerServers::RCLONE_SFTP, PROTOCOL_SFTP},
    // Refuses NLST without argument, with which a folder's creation lists
    // its parent.
    {"pyftpdlib_NLST_needs_argument", PeerServers::PYFTPD_NLST_ARGUMENT, PROTOCOL_FTP},
};

std::string U8(const wxString& text) { return std::string(text.utf8_str().data()); }

// File system access by the UTF-8 bytes of a name, whatever the locale of
// the test process: the server's side of a name is its UTF-8 bytes.
bool ServerFileExists(const wxString& path) {
    struct stat info;
    return stat(U8(path).c_str(), &info) == 0;
}
std::string ServerRead(const wxString& path) {
    std::ifstream in(U8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
bool NoPartFilesBelow(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return true;
    bool clean = true;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (name.find(".vostrell-part") != std::string::npos) clean = false;
        if (entry->d_type == DT_DIR && !NoPartFilesBelow(folder + "/" + name)) clean = false;
    }
    closedir(dir);
    return clean;
}

class ServerScenarioTest : public ::testing::TestWithParam<ServerCase> {
protected:
    void SetUp() override {
        const wxString why = PeerServers::Get().Unavailable(GetParam().kind);
        if (!why.empty()) GTEST_SKIP() << U8(why);
        ftpWorkerCmdBase::SetCertificateAuthorityFile(PeerServers::Get().CertificateFile());
        PeerServers::Get().TrustHostKeys();
        m_case = wxString::FromUTF8(GetParam().name) + wxT("-scenario");
        m_facade.reset(new ScenarioFacade);
    }
    void TearDown() override {
        m_facade.reset();
        ftpWorkerCmdBase::SetCertificateAuthorityFile(wxString());
    }
    int Protocol() const { return GetParam().protocol; }
    bool IsWeb() const { return PeerServers::IsWeb(GetParam().kind); }
    wxString RootUrl() const { return PeerServers::Get().FolderUrl(GetParam().kind); }
    wxString CaseUrl() const { return RootUrl() + m_case + wxT("/"); }
    wxString ServerPath(const wxString& name = wxString()) const {
        const wxString path = PeerServers::Get().LocalFolder(GetParam().kind) + wxT("/") + m_case;
        return name.empty() ? path : path + wxT("/") + name;
    }
    // A file that another program put on the server, owned by the login.
    void WriteByOtherProgram(const wxString& path, const std::string& bytes) {
        std::ofstream out(U8(path), std::ios::binary);
        out << bytes;
        out.close();
        if (!IsWeb()) {
            struct passwd* pw = getpwnam(PeerServers::Get().User().c_str());
            ASSERT_NE(pw, nullptr);
            ASSERT_EQ(chown(U8(path).c_str(), pw->pw_uid, pw->pw_gid), 0);
        }
    }
    // Pumps events until the job's final state arrives.
    long Final(uint32_t job) {
        long final = -1;
        PumpUntil(
            [&] {
                for (const auto& seen : m_events.events)
                    if (seen.jobId == static_cast<int>(job) && seen.type == wxEVT_FTPJOB_STATE &&
                        IsFinalJobState(seen.state)) {
                        final = seen.state;
                        return true;
                    }
                return false;
            },
            std::chrono::seconds(60));
        return final;
    }
    ftpWorkerMsg* Job(uint32_t job) { return m_facade->getJob(job); }
    std::string MessageOf(uint32_t job) {
        ftpWorkerMsg* record = Job(job);
        return record ? U8(record->message) : std::string("(no job)");
    }
    uint32_t Upload(const wxString& localName, const std::string& bytes, const wxString& folderUrl,
                    const wxString& remoteName) {
        const wxString local = m_local.File(localName);
        EXPECT_TRUE(WriteFile(local, bytes));
        return m_facade->putFile(local, Protocol(), folderUrl, remoteName, wxString(), &m_events, true, nullptr,
                                 false, 0, TRANSFER_BINARY, false);
    }
    // The names of a folder as the engine lists them.
    std::vector<wxString> List(const wxString& folderUrl, FolderEntryList& entries) {
        const uint32_t job = m_facade->getDirListing(folderUrl, Protocol(), &m_events, wxString(), true, wxString(),
                                                     0, nullptr, TRANSFER_BINARY, nullptr);
        EXPECT_EQ(Final(job), STATE_FINISHED) << MessageOf(job);
        const wxString listing = Job(job) ? Job(job)->message : wxString();
        FolderHelper* parser = FolderHelper::GetInstance();
        parser->showHidden = false;
        if (IsWeb())
            parser->parseHttp(listing, entries);
        else
            parser->parseFtp(listing, entries);
        std::vector<wxString> names;
        for (const FolderEntry& entry : entries) names.push_back(entry.GetName());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir m_local;
    EventRecorder m_events;
    std::unique_ptr<ScenarioFacade> m_facade;
    wxString m_case;
};

TEST_P(ServerScenarioTest, ShopOwnersDay) {
    const wxString cafe = wxString::FromUTF8("caf\xC3\xA9 menu.txt");    // a blank and a non-ASCII letter
    const wxString dejaVu = wxString::FromUTF8("d\xC3\xA9j\xC3\xA0 vu.txt");  // written by another program
    const std::string menu = "Coffee 2.50\nCake 3.20\n", other = "written beside the shop\n";
    const std::string page = "<html><body>Shop</body></html>\n", newPage = "<html><body>New shop</body></html>\n";

    // The tree.
    for (const wxString& folder : {CaseUrl(), CaseUrl() + wxT("sub/")}) {
        const uint32_t mkd = m_facade->putNewDir(folder, Protocol(), wxString(), &m_events, true, nullptr, 0,
                                                 TRANSFER_BINARY);
        ASSERT_EQ(Final(mkd), STATE_FINISHED) << MessageOf(mkd);
    }
    ASSERT_TRUE(ServerFileExists(ServerPath(wxT("sub"))));
    // A folder that is there already counts as made.
    const uint32_t again = m_facade->putNewDir(CaseUrl(), Protocol(), wxString(), &m_events, true, nullptr, 0,
                                               TRANSFER_BINARY);
    ASSERT_EQ(Final(again), STATE_FINISHED) << MessageOf(again);
    const wxString subUrl = CaseUrl() + wxT("sub/");

    // Uploads: the name is stored as its UTF-8 bytes.
    const uint32_t putPage = Upload(wxT("index.html"), page, CaseUrl(), wxT("index.html"));
    const uint32_t putMenu = Upload(wxT("menu.txt"), menu, subUrl, cafe);
    ASSERT_EQ(Final(putPage), STATE_FINISHED) << MessageOf(putPage);
    ASSERT_EQ(Final(putMenu), STATE_FINISHED) << MessageOf(putMenu);
    EXPECT_EQ(ServerRead(ServerPath(wxT("index.html"))), page);
    EXPECT_EQ(ServerRead(ServerPath(wxT("sub/")) + cafe), menu);

    // The listing shows both names as themselves, also the other program's.
    WriteByOtherProgram(ServerPath(wxT("sub/")) + dejaVu, other);
    FolderEntryList entries;
    const std::vector<wxString> names = List(subUrl, entries);
    EXPECT_EQ(names, (std::vector<wxString>{cafe, dejaVu}));

    // Size and time of a file, and a clear failure for a missing one;
    // nothing of it lands on standard output.
    const wxString printed = m_local.File(wxT("stdout.txt"));
    fflush(stdout);
    const int savedStdout = dup(1);
    const int capture = open(U8(printed).c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GE(capture, 0);
    dup2(capture, 1);
    const uint32_t info = m_facade->getFileInfo(subUrl + dejaVu, Protocol(), wxString(), &m_events, true, nullptr);
    const long infoState = Final(info);
    fflush(stdout);
    dup2(savedStdout, 1);
    close(savedStdout);
    close(capture);
    EXPECT_EQ(ReadFile(printed), "");
    ASSERT_EQ(infoState, STATE_FINISHED) << MessageOf(info);
    EXPECT_EQ(Job(info)->fileSize, other.size());
    ASSERT_TRUE(Job(info)->remoteTime.IsValid());
    EXPECT_LT(std::abs((Job(info)->remoteTime - wxDateTime::Now()).GetMinutes()), 5);
    const uint32_t missing =
        m_facade->getFileInfo(subUrl + wxT("gone.txt"), Protocol(), wxString(), &m_events, true, nullptr);
    EXPECT_EQ(Final(missing), STATE_FAILED);
    EXPECT_NE(MessageOf(missing).find("gone.txt"), std::string::npos) << MessageOf(missing);

    // Every listed entry downloads by the name the listing gave.
    int n = 0;
    for (const FolderEntry& entry : entries) {
        const wxString target = m_local.File(wxString::Format(wxT("down%d.txt"), n++));
        const uint32_t get = m_facade->getFile(subUrl + entry.GetName(), Protocol(), target, wxString(), &m_events,
                                               true, nullptr, CONFIRM_NONE, 0, 0, wxDateTime(), false,
                                               TRANSFER_BINARY);
        ASSERT_EQ(Final(get), STATE_FINISHED) << U8(entry.GetName()) << ": " << MessageOf(get);
        EXPECT_EQ(ReadFile(target), entry.GetName() == cafe ? menu : other) << U8(entry.GetName());
    }

    // Rename, then overwrite the renamed file, then delete it.
    const uint32_t rename = m_facade->rename(CaseUrl(), Protocol(), wxT("index.html"), wxT("home.html"), wxString(),
                                             &m_events, true, nullptr);
    ASSERT_EQ(Final(rename), STATE_FINISHED) << MessageOf(rename);
    EXPECT_FALSE(ServerFileExists(ServerPath(wxT("index.html"))));
    EXPECT_EQ(ServerRead(ServerPath(wxT("home.html"))), page);
    const uint32_t overwrite = Upload(wxT("home.html"), newPage, CaseUrl(), wxT("home.html"));
    ASSERT_EQ(Final(overwrite), STATE_FINISHED) << MessageOf(overwrite);
    EXPECT_EQ(ServerRead(ServerPath(wxT("home.html"))), newPage);
    const uint32_t dele = m_facade->delFile(CaseUrl(), Protocol(), wxT("home.html"), wxString(), &m_events, true,
                                            nullptr);
    ASSERT_EQ(Final(dele), STATE_FINISHED) << MessageOf(dele);
    EXPECT_FALSE(ServerFileExists(ServerPath(wxT("home.html"))));

    // A wrong password fails and writes nothing.
    if (!IsWeb()) {
        wxString wrongUrl = PeerServers::Get().WrongPasswordUrl(GetParam().kind) + m_case + wxT("/");
        const uint32_t refused = Upload(wxT("x.txt"), "x", wrongUrl, wxT("x.txt"));
        EXPECT_EQ(Final(refused), STATE_FAILED);
        EXPECT_FALSE(MessageOf(refused).empty());
        EXPECT_FALSE(ServerFileExists(ServerPath(wxT("x.txt"))));
    }
    EXPECT_TRUE(NoPartFilesBelow(U8(ServerPath())));

    // The whole tree goes.
    const uint32_t rmd =
        m_facade->delFolderWithContent(RootUrl(), Protocol(), m_case, wxString(), &m_events, true, nullptr);
    ASSERT_EQ(Final(rmd), STATE_FINISHED) << MessageOf(rmd);
    EXPECT_FALSE(ServerFileExists(ServerPath()));
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerScenarioTest, ::testing::ValuesIn(kServers),
                         [](const ::testing::TestParamInfo<ServerCase>& info) { return std::string(info.param.name); });

// ProFTPD refuses a data connection that does not resume the control
// connection's TLS session. A handle that keeps no sessions is refused every
// time: the job's message then carries the server's own reply.
TEST(RefusedDataConnection, MessageShowsTheServersReply) {
    PeerServers& peers = PeerServers::Get();
    const wxString why = peers.Unavailable(PeerServers::PROFTPD_FTPS_EXPLICIT);
    if (!why.empty()) GTEST_SKIP() << U8(why);
    const wxString folder = peers.LocalFolder(PeerServers::PROFTPD_FTPS_EXPLICIT) + wxT("/refused-data");
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(WriteFile(folder + wxT("/price.txt"), "12.50"));
    TempDir local;
    FtpCurlInfo curl;
    struct Row {
        int task;
        const char* url;
    } rows[] = {{TASK_DIR_LISTING, "refused-data/"}, {TASK_GET_FILE, "refused-data/price.txt"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        ftpWorkerMsg job(1, nullptr, false);
        job.taskType = row.task;
        job.protocol = PROTOCOL_FTPS_TLS_EXPLICIT;
        job.remoteUrl = peers.FolderUrl(PeerServers::PROFTPD_FTPS_EXPLICIT) + wxString::FromUTF8(row.url);
        job.localPath = local.File(wxT("price.txt"));
        std::unique_ptr<ftpWorkerCmdBase> command;
        if (row.task == TASK_GET_FILE)
            command.reset(new ftpWorkerCmdGet(&curl));
        else
            command.reset(new ftpWorkerCmdRdir(&curl));
        ftpWorkerCmdBase::SetCertificateAuthorityFile(peers.CertificateFile());
        peers.TrustHostKeys();
        command->Setup(&job);
        Curl().easy_setopt(curl.GetHandle(), CURLOPT_SSL_SESSIONID_CACHE, 0L);
        EXPECT_FALSE(command->Exec());
        command->GetFeedback();
        command->Cleanup();
        ftpWorkerCmdBase::SetCertificateAuthorityFile(wxString());
        EXPECT_EQ(job.GetState(), STATE_FAILED);
        EXPECT_NE(U8(job.message).find("[425]"), std::string::npos) << U8(job.message);
        EXPECT_EQ(job.message.Find(FtpWorkerBase::errorMessage(CURLE_PARTIAL_FILE)), wxNOT_FOUND);
        curl.Cleanup();
    }
}

// A WebDAV server behind a login: a 401 is a denied login, as is a 403 to
// the listing that a new connection starts with (how a publication tests
// its connection). A 403 later on the same connection only refuses that
// folder, and the connection goes on.
TEST(WebDavLogin, RefusalsOfTheLoginAndOfAFolder) {
    PeerServers& peers = PeerServers::Get();
    const wxString why = peers.Unavailable(PeerServers::HTTP_LOGIN);
    if (!why.empty()) GTEST_SKIP() << U8(why);
    const wxString root = peers.FolderUrl(PeerServers::HTTP_LOGIN);
    struct Row {
        const char* what;
        wxString url;
        bool afterGoodListing;
        int result;
    } rows[] = {
        {"wrong password", peers.WrongPasswordUrl(PeerServers::HTTP_LOGIN), false, CURLE_LOGIN_DENIED},
        {"forbidden first", root + wxT("forbidden/"), false, CURLE_LOGIN_DENIED},
        {"forbidden later", root + wxT("forbidden/"), true, CURLE_HTTP_RETURNED_ERROR},
        {"missing later", root + wxT("missing/"), true, CURLE_HTTP_RETURNED_ERROR},
        {"root", root, false, CURLE_OK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FtpCurlInfo curl;
        auto list = [&curl](const wxString& url, ftpWorkerMsg& job) {
            job.taskType = TASK_DIR_LISTING;
            job.protocol = PROTOCOL_HTTP;
            job.remoteUrl = url;
            ftpWorkerCmdRdir rdir(&curl);
            rdir.Setup(&job);
            rdir.Exec();
            rdir.GetFeedback();
            rdir.Cleanup();
        };
        if (row.afterGoodListing) {
            ftpWorkerMsg good(1, nullptr, false);
            list(root, good);
            ASSERT_EQ(good.curlResult, CURLE_OK) << U8(good.message);
        }
        ftpWorkerMsg job(2, nullptr, false);
        list(row.url, job);
        EXPECT_EQ(job.curlResult, row.result) << U8(job.message);
        if (row.result == CURLE_LOGIN_DENIED) {
            EXPECT_TRUE(job.message.Contains(FtpWorkerBase::errorMessage(CURLE_LOGIN_DENIED))) << U8(job.message);
        }
        if (row.afterGoodListing) {
            long connects = -1;
            Curl().easy_getinfo(curl.GetHandle(), CURLINFO_NUM_CONNECTS, &connects);
            EXPECT_EQ(connects, 0) << "the refusal came over the open connection";
        }
        curl.Cleanup();
    }
}

// rclone's index page of a folder (its rows spread over several lines), as
// a client that does not speak WebDAV gets it: every entry with its kind and
// size.
TEST(RcloneIndexPage, EntriesAreRead) {
    PeerServers& peers = PeerServers::Get();
    const wxString why = peers.Unavailable(PeerServers::RCLONE_WEBDAV);
    if (!why.empty()) GTEST_SKIP() << U8(why);
    const wxString folder = peers.LocalFolder(PeerServers::RCLONE_WEBDAV) + wxT("/rclone-index");
    ASSERT_TRUE(wxFileName::Mkdir(folder + wxT("/sub folder"), 0755, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(WriteFile(folder + wxT("/price list.txt"), "12.50"));
    ASSERT_TRUE(WriteFile(folder + wxT("/index.vostrell-part.php"), "<?php"));
    FtpCurlInfo curl;
    ftpWorkerMsg job(1, nullptr, false);
    job.taskType = TASK_HTTP_GET;
    job.protocol = PROTOCOL_HTTP;
    job.remoteUrl = peers.FolderUrl(PeerServers::RCLONE_WEBDAV) + wxT("rclone-index/");
    ftpWorkerCmdHttpGet command(&curl);
    command.Run(&job);
    ASSERT_EQ(job.GetState(), STATE_FINISHED) << U8(job.message);
    const wxString page = job.message;
    FolderEntryList entries;
    ASSERT_TRUE(FolderHelper::GetInstance()->parseHttp(page, entries)) << U8(page.Left(300));
    std::map<wxString, std::pair<bool, uint64_t>> found;
    for (const FolderEntry& entry : entries) found[entry.GetName()] = {entry.IsDir(), entry.GetSize()};
    const std::map<wxString, std::pair<bool, uint64_t>> expected = {
        {wxT("index.vostrell-part.php"), {false, 5}},
        {wxT("price list.txt"), {false, 5}},
        {wxT("sub folder"), {true, 0}},
    };
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace test
}  // namespace vostrell
