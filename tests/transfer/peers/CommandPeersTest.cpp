// The transfer commands run directly (one job record, one transfer handle)
// against real FTP, FTPS, SFTP, HTTP and HTTPS servers.
#include "PeerServers.h"

#include "support/TestEnv.h"
#include "transfer/FtpWorkerMessages.h"
#include "transfer/ftpWorkerCommands.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <random>
#include <thread>
#include <unistd.h>

namespace vostrell {
namespace test {
namespace {

struct PeerRegistration {
    PeerRegistration() { RegisterPeerEnvironment(); }
} registerPeers;

std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(gen() & 0xFF);
    return bytes;
}

struct ProtocolCase {
    const char* name;
    PeerServers::Kind kind;
    int protocol;
};

const ProtocolCase kCases[] = {
    {"FTP", PeerServers::FTP, PROTOCOL_FTP},
    {"FTPS_explicit_TLS", PeerServers::FTPS_EXPLICIT, PROTOCOL_FTPS_TLS_EXPLICIT},
    {"FTPS_explicit_SSL", PeerServers::FTPS_EXPLICIT, PROTOCOL_FTPS_SSL_EXPLICIT},
    {"FTPS_implicit", PeerServers::FTPS_IMPLICIT, PROTOCOL_FTPS_IMPLICIT},
    {"SFTP", PeerServers::SFTP, PROTOCOL_SFTP},
    {"HTTP", PeerServers::HTTP, PROTOCOL_HTTP},
    {"HTTPS", PeerServers::HTTPS, PROTOCOL_HTTPS},
};

class CommandPeersTest : public ::testing::TestWithParam<ProtocolCase> {
protected:
    void SetUp() override {
        const wxString why = Peers().Unavailable(GetParam().kind);
        if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
        ftpWorkerCmdBase::SetCertificateAuthorityFile(Peers().CertificateFile());
        Peers().TrustHostKeys();
        static int counter = 0;
        m_case = wxString::Format(wxT("%s-%d"), GetParam().name, ++counter);
        m_handler.reset(new wxEvtHandler);
    }
    void TearDown() override {
        m_curl.Cleanup();
        ftpWorkerCmdBase::SetCertificateAuthorityFile(wxString());
    }

    static PeerServers& Peers() { return PeerServers::Get(); }
    bool IsHttp() const { return GetParam().kind == PeerServers::HTTP || GetParam().kind == PeerServers::HTTPS; }
    wxString RootUrl() const { return Peers().FolderUrl(GetParam().kind); }
    wxString CaseUrl() const { return RootUrl() + m_case + wxT("/"); }
    // The server's copy of a file of this test's folder.
    wxString ServerPath(const wxString& name = wxString()) const {
        wxString path = Peers().LocalFolder(GetParam().kind) + wxT("/") + m_case;
        return name.empty() ? path : path + wxT("/") + name;
    }
    // Makes a folder on the server's side, owned by the login user.
    void MakeServerDir(const wxString& path) {
        ASSERT_TRUE(wxFileName::Mkdir(path, 0755, wxPATH_MKDIR_FULL));
        if (!IsHttp()) {
            struct passwd* pw = getpwnam(Peers().User().c_str());
            ASSERT_NE(pw, nullptr);
            // Every folder made below this test's folder.
            for (wxString dir = path; dir.length() > ServerPath().length(); dir = dir.BeforeLast('/'))
                ASSERT_EQ(chown(dir.utf8_str().data(), pw->pw_uid, pw->pw_gid), 0);
        }
    }
    void PutServerFile(const wxString& path, const std::string& bytes) {
        ASSERT_TRUE(WriteFile(path, bytes));
        if (!IsHttp()) {
            struct passwd* pw = getpwnam(Peers().User().c_str());
            ASSERT_EQ(chown(path.utf8_str().data(), pw->pw_uid, pw->pw_gid), 0);
        }
    }

    std::unique_ptr<ftpWorkerMsg> NewJob(int task, const wxString& folderUrl, const wxString& name,
                                         bool withHandler = false) {
        std::unique_ptr<ftpWorkerMsg> job(new ftpWorkerMsg(m_nextJob++, withHandler ? m_handler.get() : nullptr, false));
        job->taskType = task;
        job->protocol = GetParam().protocol;
        if (name.empty()) {
            job->remoteUrl = folderUrl;
        } else {
            job->SetRemoteFolderUrl(folderUrl);
            job->remoteName = name;
        }
        return job;
    }

    // Runs the command that the worker would build for the job's task type
    // (with the worker's must-end callback, when given).
    bool Run(ftpWorkerMsg* job, FtpMustEndCallback mustEnd = nullptr, void* mustEndData = nullptr) {
        std::unique_ptr<ftpWorkerCmdBase> cmd;
        switch (job->taskType) {
            case TASK_GET_FILE: cmd.reset(new ftpWorkerCmdGet(&m_curl)); break;
            case TASK_GET_BUFFER: cmd.reset(new ftpWorkerCmdGetBuf(&m_curl)); break;
            case TASK_GET_FILE_INFO: cmd.reset(new ftpWorkerCmdInfo(&m_curl)); break;
            case TASK_PUT_FILE:
                if (IsHttp())
                    cmd.reset(new ftpWorkerCmdHttpPut(&m_curl));
                else
                    cmd.reset(new ftpWorkerCmdPut(&m_curl));
                break;
            case TASK_PUT_BUFFER: cmd.reset(new ftpWorkerCmdPutBuf(&m_curl)); break;
            case TASK_PUT_NEW_DIR: cmd.reset(new ftpWorkerCmdMkd(&m_curl)); break;
            case TASK_RENAME: cmd.reset(new ftpWorkerCmdRename(&m_curl)); break;
            case TASK_DELETE_FILE: cmd.reset(new ftpWorkerCmdDele(&m_curl)); break;
            case TASK_DEL_FOLDER: cmd.reset(new ftpWorkerCmdRmd(&m_curl, false)); break;
            case TASK_DEL_FOLDER_WITH_CONTENT: cmd.reset(new ftpWorkerCmdRmd(&m_curl, true)); break;
            case TASK_DIR_LISTING: cmd.reset(new ftpWorkerCmdRdir(&m_curl)); break;
            default: ADD_FAILURE() << "no command for task " << job->taskType; return false;
        }
        return cmd->Run(job, mustEnd, mustEndData);
    }

    // Creates this test's folder through the folder-creation command.
    void CreateCaseFolder() {
        auto job = NewJob(TASK_PUT_NEW_DIR, RootUrl(), m_case);
        EXPECT_TRUE(Run(job.get())) << job->message.utf8_str().data();
        ASSERT_EQ(job->GetState(), STATE_FINISHED) << job->message.utf8_str().data();
        ASSERT_TRUE(wxDirExists(ServerPath()));
        if (!IsHttp()) {
            struct passwd* pw = getpwnam(Peers().User().c_str());
            ASSERT_EQ(chown(ServerPath().utf8_str().data(), pw->pw_uid, pw->pw_gid), 0);
        }
    }

    bool Upload(const wxString& local, const wxString& name, int resume = 0) {
        auto job = NewJob(TASK_PUT_FILE, CaseUrl(), name);
        job->localPath = local;
        job->resumePosition = resume;
        Run(job.get());
        EXPECT_EQ(job->GetState(), STATE_FINISHED) << job->message.utf8_str().data();
        return job->GetState() == STATE_FINISHED;
    }

    bool NoTempFilesLeft() {
        wxArrayString files;
        wxDir::GetAllFiles(ServerPath(), &files, wxT("*.vostrell-part*"));
        return files.empty();
    }

    TempDir m_local;
    FtpCurlInfo m_curl;
    std::unique_ptr<wxEvtHandler> m_handler;
    wxString m_case;
    uint32_t m_nextJob = 100;
};

// Folder creation, upload (new and over an existing file), size and time,
// listing, download to a file and to memory, and a resumed download.
TEST_P(CommandPeersTest, UploadListDownloadResume) {
    CreateCaseFolder();
    // Creating it again is fine: the folder exists.
    {
        auto again = NewJob(TASK_PUT_NEW_DIR, RootUrl(), m_case);
        Run(again.get());
        EXPECT_EQ(again->GetState(), STATE_FINISHED) << again->message.utf8_str().data();
    }

    const wxString name = wxT("a file.bin");  // a blank travels escaped
    const std::string first = RandomBytes(150000, 1), second = RandomBytes(200003, 2);
    const wxString local = m_local.File(wxT("up.bin"));
    ASSERT_TRUE(WriteFile(local, first));
    ASSERT_TRUE(Upload(local, name));
    EXPECT_EQ(ReadFile(ServerPath(name)), first);
    ASSERT_TRUE(WriteFile(local, second));
    ASSERT_TRUE(Upload(local, name));  // replaces the existing file
    EXPECT_EQ(ReadFile(ServerPath(name)), second);
    EXPECT_TRUE(NoTempFilesLeft());

    // Size and time.
    {
        auto job = NewJob(TASK_GET_FILE_INFO, CaseUrl(), name);
        ftpWorkerCmdInfo info(&m_curl);
        info.Setup(job.get());
        long long size = -1;
        wxDateTime when;
        EXPECT_EQ(info.RunInfo(true, &size, &when), CONFLICT_TARGET_INFO);
        EXPECT_EQ(size, 200003);
        EXPECT_EQ(job->fileSize, 200003u);
        EXPECT_EQ(job->conflictResult, CONFLICT_TARGET_INFO);
        ASSERT_TRUE(job->remoteTime.IsValid());
        EXPECT_LT(std::abs((job->remoteTime - wxDateTime::Now()).GetMinutes()), 5);
        auto missing = NewJob(TASK_GET_FILE_INFO, CaseUrl(), wxT("not-there.txt"));
        ftpWorkerCmdInfo check(&m_curl);
        check.Setup(missing.get());
        EXPECT_EQ(check.RunInfo(true), CONFLICT_TARGET_MISSING);
        EXPECT_EQ(missing->conflictResult, CONFLICT_TARGET_MISSING);
    }

    // The listing names the file.
    {
        auto job = NewJob(TASK_DIR_LISTING, CaseUrl(), wxString());
        EXPECT_TRUE(Run(job.get()));
        EXPECT_EQ(job->GetState(), STATE_FINISHED);
        EXPECT_TRUE(job->message.Contains(name)) << job->message.utf8_str().data();
    }

    // Download to a file, then to memory.
    const wxString target = m_local.File(wxT("down.bin"));
    {
        auto job = NewJob(TASK_GET_FILE, CaseUrl() + name, wxString());
        job->localPath = target;
        EXPECT_TRUE(Run(job.get()));
        EXPECT_EQ(job->GetState(), STATE_FINISHED) << job->message.utf8_str().data();
        EXPECT_EQ(ReadFile(target), second);
        EXPECT_EQ(job->transferSize, 200003);
    }
    {
        PutServerFile(ServerPath(wxT("note.txt")), "Prices: 12.50 EUR\n");
        auto job = NewJob(TASK_GET_BUFFER, CaseUrl() + wxT("note.txt"), wxString());
        EXPECT_TRUE(Run(job.get()));
        EXPECT_EQ(job->message, wxT("Prices: 12.50 EUR\n"));
    }

    // Resume: the local file holds the first part; the rest is appended.
    {
        ASSERT_TRUE(WriteFile(target, second.substr(0, 70000)));
        auto job = NewJob(TASK_GET_FILE, CaseUrl() + name, wxString());
        job->localPath = target;
        job->resumePosition = -1;
        EXPECT_TRUE(Run(job.get()));
        EXPECT_EQ(job->GetState(), STATE_FINISHED) << job->message.utf8_str().data();
        EXPECT_EQ(job->resumePosition, 70000);
        EXPECT_EQ(ReadFile(target), second);
    }
}

// The existence check before an upload asks about the file itself, not the
// folder's listing (which cost an upload into a folder of many files the
// whole folder each time): it answers in a folder that cannot be listed, and
// for a file that cannot be read.
TEST_P(CommandPeersTest, ExistenceCheckAsksForTheFileItself) {
    if (IsHttp()) GTEST_SKIP() << "the web server's rights are its own";
    CreateCaseFolder();
    struct passwd* pw = getpwnam(Peers().User().c_str());
    ASSERT_NE(pw, nullptr);
    ASSERT_TRUE(wxFileName::Mkdir(ServerPath(wxT("closed")), 0755));
    ASSERT_TRUE(WriteFile(ServerPath(wxT("closed/seen.txt")), "12345"));
    ASSERT_TRUE(WriteFile(ServerPath(wxT("sealed.txt")), "1234567"));
    for (const wxString& path : {ServerPath(wxT("closed")), ServerPath(wxT("closed/seen.txt")), ServerPath(wxT("sealed.txt"))})
        ASSERT_EQ(chown(path.utf8_str().data(), pw->pw_uid, pw->pw_gid), 0);
    ASSERT_EQ(::chmod(ServerPath(wxT("sealed.txt")).utf8_str().data(), 0200), 0);
    ASSERT_EQ(::chmod(ServerPath(wxT("closed")).utf8_str().data(), 0311), 0);  // no listing

    struct Case {
        const wchar_t* folder;
        const wchar_t* name;
        int result;
        long long size;
    } const cases[] = {
        {L"closed/", L"seen.txt", CONFLICT_TARGET_INFO, 5},
        {L"", L"sealed.txt", CONFLICT_TARGET_INFO, 7},
        {L"", L"not-there.txt", CONFLICT_TARGET_MISSING, -1},
    };
    for (const Case& c : cases) {
        auto job = NewJob(TASK_GET_FILE_INFO, CaseUrl() + c.folder, c.name);
        ftpWorkerCmdInfo info(&m_curl);
        info.Setup(job.get());
        long long size = -1;
        EXPECT_EQ(info.RunInfo(true, &size), c.result) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
    }
    ASSERT_EQ(::chmod(ServerPath(wxT("closed")).utf8_str().data(), 0755), 0);
}

// A folder with files and sub-folders is removed with everything in it; a
// single file is deleted.
TEST_P(CommandPeersTest, DeleteFileAndFolderWithContent) {
    CreateCaseFolder();
    MakeServerDir(ServerPath(wxT("tree/sub/deeper")));
    MakeServerDir(ServerPath(wxT("tree/empty")));
    PutServerFile(ServerPath(wxT("tree/top.html")), "<p>top</p>");
    PutServerFile(ServerPath(wxT("tree/.htaccess")), "Deny from all");
    PutServerFile(ServerPath(wxT("tree/sub/mid.css")), "p{}");
    PutServerFile(ServerPath(wxT("tree/sub/deeper/low file.js")), "var a;");
    PutServerFile(ServerPath(wxT("single.txt")), "x");
    PutServerFile(ServerPath(wxT("keep.txt")), "stays");

    auto dele = NewJob(TASK_DELETE_FILE, CaseUrl(), wxT("single.txt"));
    EXPECT_TRUE(Run(dele.get()));
    EXPECT_EQ(dele->GetState(), STATE_FINISHED) << dele->message.utf8_str().data();
    EXPECT_FALSE(wxFileExists(ServerPath(wxT("single.txt"))));

    // Hidden files included: the listings then show "." and "..", which
    // must never be followed.
    auto rmd = NewJob(TASK_DEL_FOLDER_WITH_CONTENT, CaseUrl(), wxT("tree"), true);
    rmd->listHidden = true;
    EXPECT_TRUE(Run(rmd.get()));
    EXPECT_EQ(rmd->GetState(), STATE_FINISHED) << rmd->message.utf8_str().data();
    EXPECT_FALSE(wxDirExists(ServerPath(wxT("tree"))));
    EXPECT_TRUE(wxFileExists(ServerPath(wxT("keep.txt"))));
    if (!IsHttp()) {
        // One for the folder, one per entry listed; one done per removal.
        EXPECT_EQ(rmd->totalBytes, 1 + 4 + 2 + 1);
        EXPECT_EQ(rmd->doneBytes, rmd->totalBytes);
    }
}

// A wrong password fails the job with libcurl's login error and a message.
TEST_P(CommandPeersTest, WrongPasswordFails) {
    if (IsHttp()) GTEST_SKIP() << "the web server asks no login";
    const wxString local = m_local.File(wxT("x.txt"));
    ASSERT_TRUE(WriteFile(local, "x"));
    auto job = NewJob(TASK_PUT_FILE, Peers().WrongPasswordUrl(GetParam().kind), wxT("x.txt"));
    job->localPath = local;
    EXPECT_FALSE(Run(job.get()));
    EXPECT_EQ(job->GetState(), STATE_FAILED);
    EXPECT_EQ(job->curlResult, CURLE_LOGIN_DENIED);
    EXPECT_TRUE(job->message.Contains(wxT("[67]"))) << job->message.utf8_str().data();
}

// A refused upload ends failed and leaves nothing behind; a file already
// there stays as it was.
TEST_P(CommandPeersTest, RefusedUploadFails) {
    const wxString local = m_local.File(wxT("new.txt"));
    ASSERT_TRUE(WriteFile(local, "new content"));
    std::unique_ptr<ftpWorkerMsg> job;
    wxString serverFile;
    if (IsHttp()) {
        job = NewJob(TASK_PUT_FILE, RootUrl() + wxT("refused/"), wxT("page.html"));
        serverFile = Peers().LocalFolder(GetParam().kind) + wxT("/refused/page.html");
        ASSERT_TRUE(WriteFile(serverFile, "old content"));
    } else {
        // A folder the login user may not write to.
        ASSERT_TRUE(wxFileName::Mkdir(ServerPath(), 0755, wxPATH_MKDIR_FULL));
        serverFile = ServerPath(wxT("page.html"));
        ASSERT_TRUE(WriteFile(serverFile, "old content"));
        job = NewJob(TASK_PUT_FILE, CaseUrl(), wxT("page.html"));
    }
    job->localPath = local;
    EXPECT_FALSE(Run(job.get()));
    EXPECT_EQ(job->GetState(), STATE_FAILED);
    EXPECT_FALSE(job->message.empty());
    if (IsHttp()) {
        EXPECT_EQ(job->curlResult, CURLE_HTTP_RETURNED_ERROR);
    } else {
        EXPECT_TRUE(NoTempFilesLeft());
    }
    EXPECT_EQ(ReadFile(serverFile), "old content");
}

// Cancelling a large upload in the middle keeps the old remote file and
// removes the partial one.
TEST_P(CommandPeersTest, CancelledUploadKeepsOldFile) {
    CreateCaseFolder();
    PutServerFile(ServerPath(wxT("big.bin")), "the old file");
    const wxString local = m_local.File(wxT("big.bin"));
    ASSERT_TRUE(WriteFile(local, RandomBytes(24 * 1024 * 1024, 3)));
    auto job = NewJob(TASK_PUT_FILE, CaseUrl(), wxT("big.bin"), true);
    job->localPath = local;
    ftpWorkerMsg* raw = job.get();
    // The user cancels once a megabyte is sent. The cancel is made from the
    // transfer's own progress checks (the worker's must-end callback runs in
    // each), so it lands in the middle however fast or slow the machine is
    // (a sanitizer build, a loaded machine), unlike a watching thread that a
    // fast loopback transfer can outrun.
    struct Cancel {
        ftpWorkerMsg* job;
        double sentAtCancel = -1;
        static bool Check(void* data) {
            Cancel* self = static_cast<Cancel*>(data);
            if (self->sentAtCancel < 0 && self->job->doneBytes >= 1024 * 1024) {
                self->sentAtCancel = self->job->doneBytes;
                self->job->SetState(STATE_CANCELLED);
            }
            return false;  // the worker itself is not ending
        }
    } cancel{raw};
    EXPECT_FALSE(Run(raw, &Cancel::Check, &cancel));
    EXPECT_GE(cancel.sentAtCancel, 1024.0 * 1024);
    EXPECT_LT(cancel.sentAtCancel, 24.0 * 1024 * 1024);
    EXPECT_EQ(raw->GetState(), STATE_CANCELLED);
    EXPECT_EQ(raw->curlResult, CURLE_ABORTED_BY_CALLBACK);
    EXPECT_EQ(ReadFile(ServerPath(wxT("big.bin"))), "the old file");
    EXPECT_TRUE(NoTempFilesLeft());
}

// Where the file arrives while it is sent: a target known to be missing
// grows under its own name (there is nothing to keep whole), a target that
// is there stays whole while the new file grows under the part's name. A
// cancel in the middle removes the part; what was written straight under
// the target's name stays, for the command cannot tell it from a live file
// (the caller may have been wrong about the target).
TEST_P(CommandPeersTest, AKnownMissingTargetIsWrittenStraightAnExistingOneAside) {
    if (IsHttp()) GTEST_SKIP() << "nginx keeps a PUT body aside until all of it has arrived";
    CreateCaseFolder();
    const wxString local = m_local.File(wxT("big.bin"));
    ASSERT_TRUE(WriteFile(local, RandomBytes(24 * 1024 * 1024, 5)));
    PutServerFile(ServerPath(wxT("there.bin")), "the old file");
    const struct {
        const char* name;
        bool knownMissing;
        const char* growing;  // the server's file that holds the sent bytes
    } rows[] = {{"new.bin", true, "new.bin"}, {"there.bin", false, "there.vostrell-part.bin"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto job = NewJob(TASK_PUT_FILE, CaseUrl(), wxString::FromUTF8(row.name), true);
        job->localPath = local;
        if (row.knownMissing) {
            job->confirmMode = CONFIRM_NONE;
            job->conflictResult = CONFLICT_TARGET_MISSING;
        }
        struct Watch {
            ftpWorkerMsg* job;
            wxString growing;
            bool sawGrowing = false;
            static bool Check(void* data) {
                Watch* self = static_cast<Watch*>(data);
                if (self->job->doneBytes >= 4 * 1024 * 1024 && self->job->GetState() != STATE_CANCELLED) {
                    // What was sent may still sit in the connection's
                    // buffers: the server gets a moment to write it.
                    for (int i = 0; i < 150 && !self->sawGrowing; ++i) {
                        wxStructStat st;
                        self->sawGrowing = wxStat(self->growing, &st) == 0 && st.st_size > 0;
                        if (!self->sawGrowing) wxMilliSleep(20);
                    }
                    self->job->SetState(STATE_CANCELLED);
                }
                return false;
            }
        } watch{job.get(), ServerPath(wxString::FromUTF8(row.growing))};
        EXPECT_FALSE(Run(job.get(), &Watch::Check, &watch));
        EXPECT_EQ(job->GetState(), STATE_CANCELLED);
        EXPECT_TRUE(watch.sawGrowing);
        EXPECT_TRUE(NoTempFilesLeft());
    }
    EXPECT_TRUE(wxFileExists(ServerPath(wxT("new.bin"))));
    EXPECT_EQ(ReadFile(ServerPath(wxT("there.bin"))), "the old file");

    // Sent whole, the known-missing file is the local one.
    auto job = NewJob(TASK_PUT_FILE, CaseUrl(), wxT("small.txt"));
    const wxString small = m_local.File(wxT("small.txt"));
    ASSERT_TRUE(WriteFile(small, "written straight"));
    job->localPath = small;
    job->confirmMode = CONFIRM_NONE;
    job->conflictResult = CONFLICT_TARGET_MISSING;
    EXPECT_TRUE(Run(job.get())) << job->message.utf8_str().data();
    EXPECT_EQ(ReadFile(ServerPath(wxT("small.txt"))), "written straight");
    EXPECT_TRUE(NoTempFilesLeft());
}

// An upload asked to resume continues the part an earlier upload left.
TEST_P(CommandPeersTest, ResumedUpload) {
    if (IsHttp()) GTEST_SKIP() << "HTTP PUT has no resume";
    CreateCaseFolder();
    const std::string bytes = RandomBytes(300000, 4);
    PutServerFile(ServerPath(wxT("site.zip")), "old");
    PutServerFile(ServerPath(wxT("site.vostrell-part.zip")), bytes.substr(0, 120000));
    const wxString local = m_local.File(wxT("site.zip"));
    ASSERT_TRUE(WriteFile(local, bytes));
    ASSERT_TRUE(Upload(local, wxT("site.zip"), -1));
    EXPECT_EQ(ReadFile(ServerPath(wxT("site.zip"))), bytes);
    EXPECT_TRUE(NoTempFilesLeft());
}

// Text uploaded from memory, and a rename.
TEST_P(CommandPeersTest, PutBufferAndRename) {
    CreateCaseFolder();
    PutServerFile(ServerPath(wxT("sync.xml")), "<old/>");
    auto put = NewJob(TASK_PUT_BUFFER, CaseUrl(), wxT("sync.xml"));
    put->message = wxT("<sync version=\"1\"/>\n");
    EXPECT_TRUE(Run(put.get()));
    EXPECT_EQ(put->GetState(), STATE_FINISHED) << put->message.utf8_str().data();
    EXPECT_EQ(ReadFile(ServerPath(wxT("sync.xml"))), "<sync version=\"1\"/>\n");

    auto rename = NewJob(TASK_RENAME, CaseUrl(), wxT("renamed.xml"));
    rename->localPath = wxT("sync.xml");
    EXPECT_TRUE(Run(rename.get()));
    EXPECT_EQ(rename->GetState(), STATE_FINISHED) << rename->message.utf8_str().data();
    EXPECT_TRUE(wxFileExists(ServerPath(wxT("renamed.xml"))));
    EXPECT_FALSE(wxFileExists(ServerPath(wxT("sync.xml"))));
}

// The listing of a folder that is not there (a first publication lists the
// folders it is about to make) fails, but over the connection that is open
// and without closing it: the next request needs no new one.
TEST_P(CommandPeersTest, MissingFolderListingKeepsTheConnection) {
    // libcurl gives up an FTP connection after a refused change of folder.
    if (!IsHttp() && GetParam().protocol != PROTOCOL_SFTP) GTEST_SKIP() << "FTP";
    CreateCaseFolder();
    auto first = NewJob(TASK_DIR_LISTING, CaseUrl(), wxString());
    EXPECT_TRUE(Run(first.get())) << first->message.utf8_str().data();
    for (int i = 0; i < 2; ++i) {
        auto missing = NewJob(TASK_DIR_LISTING, CaseUrl() + wxT("missing/"), wxString());
        ftpWorkerCmdRdir rdir(&m_curl);
        rdir.Setup(missing.get());
        EXPECT_FALSE(rdir.Exec());
        long connects = -1;
        Curl().easy_getinfo(m_curl.GetHandle(), CURLINFO_NUM_CONNECTS, &connects);
        EXPECT_EQ(connects, 0) << "listing " << i;
        rdir.GetFeedback();
        EXPECT_EQ(missing->GetState(), STATE_FAILED);
    }
    auto again = NewJob(TASK_DIR_LISTING, CaseUrl(), wxString());
    ftpWorkerCmdRdir rdir(&m_curl);
    rdir.Setup(again.get());
    EXPECT_TRUE(rdir.Exec());
    long connects = -1;
    Curl().easy_getinfo(m_curl.GetHandle(), CURLINFO_NUM_CONNECTS, &connects);
    EXPECT_EQ(connects, 0);
}

INSTANTIATE_TEST_SUITE_P(Protocols, CommandPeersTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProtocolCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// HTTP GET and form posts against the small endpoint.

class HttpRequestPeersTest : public ::testing::Test {
protected:
    void SetUp() override {
        const wxString why = PeerServers::Get().Unavailable(PeerServers::ECHO);
        if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
    }
    void TearDown() override { m_curl.Cleanup(); }
    std::unique_ptr<ftpWorkerMsg> NewJob(int task, const wxString& url, const wxString& options) {
        std::unique_ptr<ftpWorkerMsg> job(new ftpWorkerMsg(7, nullptr, false));
        job->taskType = task;
        job->protocol = PROTOCOL_HTTP;
        job->remoteUrl = url;
        job->message = options;
        return job;
    }
    FtpCurlInfo m_curl;
};

TEST_F(HttpRequestPeersTest, GetKeepsAnswerAndFailsOnErrorStatus) {
    const wxString base = PeerServers::Get().EchoUrl();
    struct Row {
        const char* path;
        const char* options;
        int state;
        const char* answer;
    } rows[] = {
        {"hello?item=7", "", STATE_FINISHED, "Hello from the echo endpoint item=7"},
        {"redirect", "--head", STATE_FINISHED, "Hello from the echo endpoint"},
        {"missing", "", STATE_FAILED, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        auto job = NewJob(TASK_HTTP_GET, base + wxString::FromUTF8(row.path), wxString::FromUTF8(row.options));
        ftpWorkerCmdHttpGet get(&m_curl);
        get.Run(job.get());
        EXPECT_EQ(job->GetState(), row.state) << job->message.utf8_str().data();
        if (row.answer)
            EXPECT_EQ(job->message, wxString::FromUTF8(row.answer));
        else
            EXPECT_TRUE(job->message.Contains(wxT("[22]"))) << job->message.utf8_str().data();
    }
}

TEST_F(HttpRequestPeersTest, PostSendsFieldsInNameOrder) {
    PostFieldList fields;
    fields.Add(PostField(wxT("b"), wxT("2")));
    fields.Add(PostField(wxT("a"), wxT("1 & more")));
    fields.Add(PostField(wxT("b"), wxT("3")));  // replaces the value
    auto job = NewJob(TASK_POST_REQUEST, PeerServers::Get().EchoUrl() + wxT("echo"), wxString());
    job->formFields = &fields;
    ftpWorkerCmdPost post(&m_curl);
    EXPECT_TRUE(post.Run(job.get()));
    EXPECT_EQ(job->GetState(), STATE_FINISHED);
    EXPECT_EQ(job->message, wxT("a=1 & more&b=3&"));

    auto refused = NewJob(TASK_POST_REQUEST, PeerServers::Get().EchoUrl() + wxT("nowhere"), wxString());
    refused->formFields = &fields;
    ftpWorkerCmdPost again(&m_curl);
    EXPECT_FALSE(again.Run(refused.get()));
    EXPECT_EQ(refused->GetState(), STATE_FAILED);
}

}  // namespace
}  // namespace test
}  // namespace vostrell
