// What the engine does with servers that refuse what others take: an FTP
// server that lists by MLSD only (LIST and NLST answered with 502), a full
// disk or quota, a data connection that stands still. Each against
// pyftpdlib (tests/transfer/peers/ftp_server.py), through the whole engine.
#include "EngineTestSupport.h"
#include "PeerServers.h"

#include "transfer/FtpWorkerBase.h"
#include "transfer/ftpWorkerCmdBase.h"
#include "transfer/folderHelper.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <pwd.h>
#include <sys/stat.h>
#include <set>
#include <unistd.h>

namespace vostrell {
namespace test {
namespace {

class Facade : public FtpWorkerBase {
public:
    Facade() : FtpWorkerBase(nullptr, 1) { SetMaxThreads(1); }
    ~Facade() override { DeleteThreadPool(); }
    bool NeedsConflictCheck(ftpWorkerMsg*) override { return false; }
};

class ServerReasonPeersTest : public ::testing::Test {
protected:
    // The folder for this test on the kind's server, made afresh.
    wxString Folder(PeerServers::Kind kind, const wxString& name) {
        const wxString folder = PeerServers::Get().LocalFolder(kind) + wxT("/") + name;
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        EXPECT_TRUE(wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL));
        return folder;
    }
    // Pumps until the job ended; its final state, -1 when it did not end.
    int Final(uint32_t id, std::chrono::seconds deadline = std::chrono::seconds(60)) {
        int state = -1;
        PumpUntil(
            [&] {
                ftpWorkerMsg* job = facade.getJob(id);
                if (job && IsFinalJobState(job->GetState())) state = job->GetState();
                return state != -1;
            },
            deadline);
        return state;
    }
    ftpWorkerMsg& Job(uint32_t id) { return *facade.getJob(id); }
    // Whether the kind's server is there for a case of a table: one that is
    // not fails that case, and the table goes on.
    static bool ServerThere(PeerServers::Kind kind) {
        const wxString why = PeerServers::Get().Unavailable(kind);
        if (why.empty()) return true;
        ADD_FAILURE() << why.utf8_str().data();
        return false;
    }
    // The SFTP server writes as the test login; the FTP servers as root.
    void OwnByLogin(const wxString& path) {
        struct passwd* pw = getpwnam(PeerServers::Get().User().c_str());
        ASSERT_NE(pw, nullptr);
        ASSERT_EQ(chown(path.utf8_str().data(), pw->pw_uid, pw->pw_gid), 0);
    }

    EventRecorder events;
    Facade facade;
};

// The names of a listing job's entries.
std::set<wxString> Names(const wxString& listing) {
    FolderHelper* helper = FolderHelper::GetInstance();
    helper->showHidden = true;
    FolderEntryList entries;
    EXPECT_TRUE(helper->parseFtp(listing, entries)) << listing.utf8_str().data();
    std::set<wxString> names;
    for (const FolderEntry& entry : entries) names.insert(entry.GetName() + (entry.IsDir() ? wxT("/") : wxT("")));
    return names;
}

// The server answers LIST and NLST with "502 Command not implemented." and
// lists by MLSD: folders are listed, files renamed, deleted and made, and
// names with blanks and beyond ASCII come back whole.
TEST_F(ServerReasonPeersTest, AServerThatListsByMlsdOnlyIsWorkedWith) {
    const wxString why = PeerServers::Get().Unavailable(PeerServers::PYFTPD_MLSD_ONLY);
    if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
    const wxString folder = Folder(PeerServers::PYFTPD_MLSD_ONLY, wxT("mlsd-only"));
    ASSERT_TRUE(WriteFile(folder + wxT("/name with blanks.txt"), "12"));
    ASSERT_TRUE(WriteFile(folder + wxString::FromUTF8("/grüße.txt"), "345"));
    ASSERT_TRUE(WriteFile(folder + wxT("/old.php"), "<?php"));
    ASSERT_TRUE(wxFileName::Mkdir(folder + wxT("/images")));
    const wxString url = PeerServers::Get().FolderUrl(PeerServers::PYFTPD_MLSD_ONLY) + wxT("mlsd-only/");

    const uint32_t list = facade.getDirListing(url, PROTOCOL_FTP, &events, wxString(), true, wxString(), 0,
                                               nullptr, TRANSFER_BINARY, nullptr);
    ASSERT_EQ(STATE_FINISHED, Final(list)) << Job(list).message.utf8_str().data();
    EXPECT_EQ((std::set<wxString>{wxT("name with blanks.txt"), wxString::FromUTF8("grüße.txt"), wxT("old.php"),
                                  wxT("images/")}),
              Names(Job(list).message));
    facade.SafeCleanUp(list, false, false);

    // The commands that ride behind a name listing elsewhere.
    const uint32_t renamed = facade.rename(url, PROTOCOL_FTP, wxT("old.php"), wxT("new name.php"), wxString(),
                                           &events, true, nullptr);
    EXPECT_EQ(STATE_FINISHED, Final(renamed)) << Job(renamed).message.utf8_str().data();
    const uint32_t made = facade.putNewDir(url + wxT("new folder/"), PROTOCOL_FTP, wxString(), &events, true,
                                           nullptr, 0, TRANSFER_BINARY);
    EXPECT_EQ(STATE_FINISHED, Final(made)) << Job(made).message.utf8_str().data();
    const uint32_t deleted =
        facade.delFile(url, PROTOCOL_FTP, wxT("name with blanks.txt"), wxString(), &events, true, nullptr);
    EXPECT_EQ(STATE_FINISHED, Final(deleted)) << Job(deleted).message.utf8_str().data();
    TempDir local;
    ASSERT_TRUE(WriteFile(local.File(wxT("up.php")), "<?php $up = 1;"));
    const uint32_t put = facade.putFile(local.File(wxT("up.php")), PROTOCOL_FTP, url, wxString::FromUTF8("grüße.txt"),
                                        wxString(), &events, true, nullptr, false, 0, TRANSFER_BINARY, true);
    EXPECT_EQ(STATE_FINISHED, Final(put)) << Job(put).message.utf8_str().data();
    EXPECT_FALSE(wxFileExists(folder + wxT("/old.php")));
    EXPECT_EQ("<?php", ReadFile(folder + wxT("/new name.php")));
    EXPECT_TRUE(wxFileName::DirExists(folder + wxT("/new folder")));
    EXPECT_FALSE(wxFileExists(folder + wxT("/name with blanks.txt")));
    EXPECT_EQ("<?php $up = 1;", ReadFile(folder + wxString::FromUTF8("/grüße.txt")));
}

// A listing the server refuses (LIST with 502, then MLSD with its own
// refusal) is told as a refused listing with the server's reply, not as a
// download that went wrong.
TEST_F(ServerReasonPeersTest, ARefusedListingIsToldAsSuch) {
    const wxString why = PeerServers::Get().Unavailable(PeerServers::PYFTPD_MLSD_ONLY);
    if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
    const wxString folder = Folder(PeerServers::PYFTPD_MLSD_ONLY, wxT("mlsd-refused"));
    ASSERT_TRUE(WriteFile(folder + wxT("/.refuse-list"), ""));
    const wxString url = PeerServers::Get().FolderUrl(PeerServers::PYFTPD_MLSD_ONLY) + wxT("mlsd-refused/");
    const uint32_t list = facade.getDirListing(url, PROTOCOL_FTP, &events, wxString(), true, wxString(), 0,
                                               nullptr, TRANSFER_BINARY, nullptr);
    ASSERT_EQ(STATE_FAILED, Final(list));
    EXPECT_EQ(wxT("The server refused to list the folder: [451] Requested action aborted: local error in "
                  "processing."),
              Job(list).message);
    EXPECT_TRUE(Job(list).messageExplains);
}

// A server that answers the listing of an empty folder with "550 No files
// found." (as inetutils' ftpd does): such a folder lists as empty, and a
// folder with nothing in it can be removed with its content. A folder that
// is not there and a listing the server really refuses stay failures.
TEST_F(ServerReasonPeersTest, AnEmptyFolderAnsweredWith550ListsAsEmpty) {
    const wxString why = PeerServers::Get().Unavailable(PeerServers::PYFTPD);
    if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
    Folder(PeerServers::PYFTPD, wxT("empty550"));
    const wxString refused = Folder(PeerServers::PYFTPD, wxT("refused550"));
    ASSERT_TRUE(WriteFile(refused + wxT("/.refuse-list"), ""));
    wxFileName::Rmdir(PeerServers::Get().LocalFolder(PeerServers::PYFTPD) + wxT("/missing550"),
                      wxPATH_RMDIR_RECURSIVE);
    const wxString root = PeerServers::Get().FolderUrl(PeerServers::PYFTPD);
    struct Case {
        const wchar_t* folder;
        int state;
        int curlResult;
        const wchar_t* message;  // null: not checked
    };
    const Case cases[] = {
        {L"empty550/", STATE_FINISHED, CURLE_OK, L""},
        {L"missing550/", STATE_FAILED, CURLE_REMOTE_ACCESS_DENIED, nullptr},
        {L"refused550/", STATE_FAILED, CURLE_FTP_COULDNT_RETR_FILE,
         L"The server refused to list the folder: [451] Requested action aborted: local error in processing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.folder).utf8_str().data());
        const uint32_t list = facade.getDirListing(root + c.folder, PROTOCOL_FTP, &events, wxString(), true,
                                                   wxString(), 0, nullptr, TRANSFER_BINARY, nullptr);
        EXPECT_EQ(c.state, Final(list)) << Job(list).message.utf8_str().data();
        EXPECT_EQ(c.curlResult, Job(list).curlResult);
        if (c.message) {
            EXPECT_EQ(wxString(c.message), Job(list).message);
        }
        facade.SafeCleanUp(list, false, false);
    }

    const uint32_t removed = facade.delFolderWithContent(root, PROTOCOL_FTP, wxT("empty550"), wxString(), &events,
                                                         true, nullptr);
    EXPECT_EQ(STATE_FINISHED, Final(removed)) << Job(removed).message.utf8_str().data();
    EXPECT_FALSE(wxFileName::DirExists(PeerServers::Get().LocalFolder(PeerServers::PYFTPD) + wxT("/empty550")));
}

// A refused deletion counts as done only where a listing that shows the
// folder's content leaves the file out: one that names other entries, or an
// MLSD listing (a server answers MLSD of a folder it cannot read with an
// error); a folder said to be missing, where its parent's listing leaves it
// out. A listing answered "550 Can't open directory." or "550 No files
// found." shows nothing, so the refusal stands with the server's reason.
TEST_F(ServerReasonPeersTest, ARefusedDeletionCountsAsDoneOnlyWhereAListingShowsTheFileGone) {
    for (PeerServers::Kind kind : {PeerServers::PYFTPD, PeerServers::PYFTPD_MLSD_ONLY}) {
        const wxString why = PeerServers::Get().Unavailable(kind);
        if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
    }
    const wxString unreadable = Folder(PeerServers::PYFTPD, wxT("dele-unreadable"));
    ASSERT_TRUE(WriteFile(unreadable + wxT("/p1.php"), "<?php"));
    ASSERT_TRUE(WriteFile(unreadable + wxT("/.unreadable"), ""));
    const wxString others = Folder(PeerServers::PYFTPD, wxT("dele-others"));
    ASSERT_TRUE(WriteFile(others + wxT("/prices.php"), "<?php"));
    Folder(PeerServers::PYFTPD, wxT("dele-empty"));
    Folder(PeerServers::PYFTPD_MLSD_ONLY, wxT("dele-mlsd-empty"));
    struct Case {
        PeerServers::Kind kind;
        const wchar_t* folder;
        const wchar_t* name;
        int state;
        const wchar_t* message;  // null: not checked
    };
    const Case cases[] = {
        {PeerServers::PYFTPD, L"dele-unreadable", L"p1.php", STATE_FAILED,
         L"The server refused to delete /dele-unreadable/p1.php: [550] Operation not permitted."},
        {PeerServers::PYFTPD, L"dele-others", L"p1.php", STATE_FINISHED, nullptr},
        // A folder that is not there: its parent's listing leaves it out.
        {PeerServers::PYFTPD, L"dele-others/gone", L"p1.php", STATE_FINISHED, nullptr},
        {PeerServers::PYFTPD, L"dele-empty", L"p1.php", STATE_FAILED, nullptr},
        {PeerServers::PYFTPD_MLSD_ONLY, L"dele-mlsd-empty", L"p1.php", STATE_FINISHED, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.folder).utf8_str().data());
        const wxString url = PeerServers::Get().FolderUrl(c.kind) + c.folder + wxT("/");
        const uint32_t deleted = facade.delFile(url, PROTOCOL_FTP, c.name, wxString(), &events, true, nullptr);
        EXPECT_EQ(c.state, Final(deleted)) << Job(deleted).message.utf8_str().data();
        if (c.message) {
            EXPECT_EQ(wxString(c.message), Job(deleted).message);
            EXPECT_TRUE(Job(deleted).messageExplains);
        }
        facade.SafeCleanUp(deleted, false, false);
    }
    EXPECT_TRUE(wxFileExists(unreadable + wxT("/p1.php")));
}

// The connection test lists the login's home folder: on a new hosting
// account it is empty, and the server's "550 No files found." for it is
// no refusal of the login.
TEST_F(ServerReasonPeersTest, AnEmptyHomeFolderAnsweredWith550ListsAsEmpty) {
    const wxString why = PeerServers::Get().Unavailable(PeerServers::PYFTPD_OWN_HOME);
    if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
    const wxString home = PeerServers::Get().LocalFolder(PeerServers::PYFTPD_OWN_HOME);
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
    ASSERT_TRUE(wxFileName::Mkdir(home, 0755, wxPATH_MKDIR_FULL));
    const uint32_t list = facade.getDirListing(PeerServers::Get().FolderUrl(PeerServers::PYFTPD_OWN_HOME),
                                               PROTOCOL_FTP, &events, wxString(), true, wxString(), 0, nullptr,
                                               TRANSFER_BINARY, nullptr);
    EXPECT_EQ(STATE_FINISHED, Final(list)) << Job(list).message.utf8_str().data();
    EXPECT_EQ(wxString(), Job(list).message);
}

// A full disk (552 "Exceeded storage allocation") is told with the file and
// the server's reply, never as a matter of the login; the live file stays.
TEST_F(ServerReasonPeersTest, AFullDiskIsToldWithTheFileAndTheReply) {
    const wxString why = PeerServers::Get().Unavailable(PeerServers::PYFTPD);
    if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
    const wxString folder = Folder(PeerServers::PYFTPD, wxT("full-disk"));
    ASSERT_TRUE(WriteFile(folder + wxT("/live.png"), "old"));
    ASSERT_TRUE(WriteFile(folder + wxT("/.refuse-store"), ""));
    TempDir local;
    ASSERT_TRUE(WriteFile(local.File(wxT("live.png")), "new"));
    const wxString url = PeerServers::Get().FolderUrl(PeerServers::PYFTPD) + wxT("full-disk/");
    const uint32_t put = facade.putFile(local.File(wxT("live.png")), PROTOCOL_FTP, url, wxT("live.png"), wxString(),
                                        &events, true, nullptr, false, 0, TRANSFER_BINARY, false);
    ASSERT_EQ(STATE_FAILED, Final(put));
    EXPECT_EQ(wxT("The server has no room left for /full-disk/live.png: [552] Requested file action aborted. "
                  "Exceeded storage allocation."),
              Job(put).message);
    EXPECT_TRUE(Job(put).messageExplains);
    EXPECT_EQ("old", ReadFile(folder + wxT("/live.png")));
}

// A server that renames over no file and refuses the rename that would set
// the new file aside for the replacement as well (pyftpdlib that allows no
// renaming; OpenSSH's SFTP server with a folder of the second temporary
// name in the way, which no deletion of a file removes) and an SFTP server
// that refuses a deletion: the owner reads which file and the server's own
// answer, never libcurl's text about "custom QUOTE commands", and the live
// file stays whole.
TEST_F(ServerReasonPeersTest, ARefusedReplacementOrDeletionIsToldInTheServersWords) {
    const struct {
        const char* name;
        PeerServers::Kind kind;
        int protocol;
        const wchar_t* answer;
    } cases[] = {
        {"FTP", PeerServers::PYFTPD, PROTOCOL_FTP, L"[550] Renaming is not allowed here."},
        {"SFTP", PeerServers::SFTP, PROTOCOL_SFTP, L"Operation failed."},
    };
    TempDir local;
    ASSERT_TRUE(WriteFile(local.File(wxT("live.php")), "<?php $live = 2;"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!ServerThere(c.kind)) continue;
        PeerServers::Get().TrustHostKeys();
        const wxString folder = Folder(c.kind, wxT("refused-replacement"));
        ASSERT_NO_FATAL_FAILURE(OwnByLogin(folder));
        ASSERT_TRUE(WriteFile(folder + wxT("/live.php"), "<?php $live = 1;"));
        if (c.kind == PeerServers::PYFTPD) {
            ASSERT_TRUE(WriteFile(folder + wxT("/.refuse-rename"), ""));
        } else {
            ASSERT_TRUE(wxFileName::Mkdir(folder + wxT("/live.vostrell-part.vostrell-part.php")));
            ASSERT_TRUE(WriteFile(folder + wxT("/live.vostrell-part.vostrell-part.php/kept"), "x"));
        }
        const wxString url = PeerServers::Get().FolderUrl(c.kind) + wxT("refused-replacement/");
        const uint32_t put = facade.putFile(local.File(wxT("live.php")), c.protocol, url, wxT("live.php"), wxString(),
                                            &events, true, nullptr, false, 0, TRANSFER_BINARY, false);
        ASSERT_EQ(STATE_FAILED, Final(put));
        const wxString shown = c.kind == PeerServers::SFTP ? PeerServers::Get().LocalFolder(c.kind) : wxString();
        EXPECT_EQ(wxT("The server refused ") + shown + wxT("/refused-replacement/live.php: ") + c.answer,
                  Job(put).message);
        EXPECT_TRUE(Job(put).messageExplains);
        EXPECT_FALSE(Job(put).connectionLost);
        EXPECT_FALSE(Job(put).liveFileAtRisk);
        EXPECT_EQ("<?php $live = 1;", ReadFile(folder + wxT("/live.php")));
        facade.SafeCleanUp(put, false, false);
    }

    // The login may not change a folder of root's.
    const wxString why = PeerServers::Get().Unavailable(PeerServers::SFTP);
    if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
    const wxString folder = Folder(PeerServers::SFTP, wxT("refused-deletion"));
    ASSERT_EQ(chmod(folder.utf8_str().data(), 0755), 0);
    ASSERT_TRUE(WriteFile(folder + wxT("/p1.php"), "<?php"));
    const uint32_t deleted =
        facade.delFile(PeerServers::Get().FolderUrl(PeerServers::SFTP) + wxT("refused-deletion/"), PROTOCOL_SFTP,
                       wxT("p1.php"), wxString(), &events, true, nullptr);
    ASSERT_EQ(STATE_FAILED, Final(deleted));
    EXPECT_EQ(wxT("The server refused to delete ") + PeerServers::Get().LocalFolder(PeerServers::SFTP) +
                  wxT("/refused-deletion/p1.php: Permission denied."),
              Job(deleted).message);
    EXPECT_TRUE(Job(deleted).messageExplains);
    EXPECT_FALSE(Job(deleted).connectionLost);
    EXPECT_TRUE(wxFileExists(folder + wxT("/p1.php")));
}

// rclone's WebDAV over HTTPS speaks HTTP/2 to a client that offers it, and
// now and then ends the stream of a PROPFIND it answers with 404 before
// libcurl has read the answer (curl's error 92, a broken connection): the
// listing of a missing folder then failed as a lost connection, which costs
// a new one, instead of saying that the folder is not there. Over HTTP/1.1
// every answer is read.
TEST_F(ServerReasonPeersTest, MissingFoldersOverHttpsAreToldAsMissing) {
    const wxString why = PeerServers::Get().Unavailable(PeerServers::RCLONE_WEBDAV_HTTPS);
    if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
    ftpWorkerCmdBase::SetCertificateAuthorityFile(PeerServers::Get().CertificateFile());
    const wxString root = PeerServers::Get().FolderUrl(PeerServers::RCLONE_WEBDAV_HTTPS);
    // Enough folders that the stream's end meets some of them.
    for (int i = 0; i < 20; ++i) {
        const uint32_t list =
            facade.getDirListing(root + wxString::Format(wxT("missing-over-https-%d/"), i), PROTOCOL_HTTPS, &events,
                                 wxString(), true, wxString(), 0, nullptr, TRANSFER_BINARY, nullptr);
        EXPECT_EQ(STATE_FAILED, Final(list));
        EXPECT_TRUE(Job(list).remoteMissing) << i << ": " << Job(list).message.utf8_str().data();
        facade.SafeCleanUp(list, false, false);
    }
    ftpWorkerCmdBase::SetCertificateAuthorityFile(wxString());
}

// A server that stops reading an upload (pyftpdlib's data connection, the
// SFTP relay's session after the first write): the transfer ends with a
// time-out once nothing moved for the stall limit, instead of holding the
// worker (and every job queued behind it) for ever, and the job says the
// server went away (a publication tells it as a lost connection). Over SFTP
// the session is cut before it is closed: libcurl's farewell to a server that
// no longer reads gave up after a second and left the whole SSH session
// allocated (which the AddressSanitizer run reports at the program's end).
TEST_F(ServerReasonPeersTest, AStalledUploadEndsTheTransfer) {
    const struct {
        const char* name;
        PeerServers::Kind kind;
        int protocol;
    } cases[] = {
        {"FTP", PeerServers::PYFTPD, PROTOCOL_FTP},
        {"SFTP", PeerServers::SFTP, PROTOCOL_SFTP},
    };
    TempDir local;
    // More than the sockets' buffers on both sides hold.
    ASSERT_TRUE(WriteFile(local.File(wxT("big.bin")), std::string(64 << 20, 'x')));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!ServerThere(c.kind)) continue;
        PeerServers::Get().TrustHostKeys();
        const wxString folder = Folder(c.kind, wxT("stalled"));
        ASSERT_NO_FATAL_FAILURE(OwnByLogin(folder));
        ASSERT_TRUE(WriteFile(folder + wxT("/.stall-store"), ""));
        ftpWorkerCmdBase::SetStallLimitSeconds(3);
        const uint32_t put = facade.putFile(local.File(wxT("big.bin")), c.protocol,
                                            PeerServers::Get().FolderUrl(c.kind) + wxT("stalled/"), wxT("big.bin"),
                                            wxString(), &events, true, nullptr, false, 0, TRANSFER_BINARY, false);
        const int state = Final(put, std::chrono::seconds(90));
        ftpWorkerCmdBase::SetStallLimitSeconds(60);
        ASSERT_EQ(STATE_FAILED, state);
        EXPECT_EQ(CURLE_OPERATION_TIMEDOUT, Job(put).curlResult);
        EXPECT_TRUE(Job(put).connectionLost);
        EXPECT_NE(wxNOT_FOUND, Job(put).message.Find(wxT("The transfer stood still for too long.")))
            << Job(put).message.utf8_str().data();
        ASSERT_TRUE(wxRemoveFile(folder + wxT("/.stall-store")));
    }
}

// The owner cancels an SFTP upload that the server stopped reading: the job
// ends cancelled, the worker is free at once for the next job, which goes
// through, and the session of the stalled upload was cut and freed rather
// than left behind by a farewell the server never read.
TEST_F(ServerReasonPeersTest, AStalledSftpUploadCancelledReleasesItsSession) {
    const wxString why = PeerServers::Get().Unavailable(PeerServers::SFTP);
    if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
    PeerServers::Get().TrustHostKeys();
    const wxString folder = Folder(PeerServers::SFTP, wxT("stalled-cancelled"));
    ASSERT_NO_FATAL_FAILURE(OwnByLogin(folder));
    ASSERT_TRUE(WriteFile(folder + wxT("/.stall-store"), "big.bin\n"));
    TempDir local;
    ASSERT_TRUE(WriteFile(local.File(wxT("big.bin")), std::string(64 << 20, 'x')));
    ASSERT_TRUE(WriteFile(local.File(wxT("small.bin")), "small"));
    const wxString url = PeerServers::Get().FolderUrl(PeerServers::SFTP) + wxT("stalled-cancelled/");
    const uint32_t put = facade.putFile(local.File(wxT("big.bin")), PROTOCOL_SFTP, url, wxT("big.bin"), wxString(),
                                        &events, true, nullptr, false, 0, TRANSFER_BINARY, false);
    // The relay passes the first write on and stalls the rest: the upload is
    // under way and stands there.
    ASSERT_TRUE(PumpUntil(
        [&] {
            ftpWorkerMsg* job = facade.getJob(put);
            return job && job->GetState() == STATE_TRANSFERRING && job->doneBytes > 0;
        },
        std::chrono::seconds(60)));
    facade.cancelJob(static_cast<int>(put), false);
    EXPECT_EQ(STATE_CANCELLED, Final(put)) << Job(put).message.utf8_str().data() << " " << Job(put).curlResult;
    const uint32_t next = facade.putFile(local.File(wxT("small.bin")), PROTOCOL_SFTP, url, wxT("small.bin"),
                                         wxString(), &events, true, nullptr, false, 0, TRANSFER_BINARY, false);
    EXPECT_EQ(STATE_FINISHED, Final(next)) << Job(next).message.utf8_str().data();
    EXPECT_EQ("small", ReadFile(folder + wxT("/small.bin")));
    ASSERT_TRUE(wxRemoveFile(folder + wxT("/.stall-store")));
}

// A server that refuses a login says why. Where its reason is other than a
// wrong user name or password (vsftpd whose user's home folder is gone
// answers the password with "500 OOPS: cannot change directory:..."), the
// owner reads the server's own words and is not sent to change a password
// that is right; a wrong password (FTP's 530, a web server's 401) is still
// told as one.
TEST_F(ServerReasonPeersTest, ARefusedLoginIsToldInTheServersWords) {
    PeerServers& peers = PeerServers::Get();
    const wxString passwordText = wxGetTranslation(wxT("The remote server denied login. Your username and/or password is "
                                                      "not correct, or attempting more concurrent connections than the "
                                                      "server allows."));
    const struct {
        const char* what;
        PeerServers::Kind kind;
        bool rightPassword;
        int protocol;
        bool passwordBlamed;
    } cases[] = {
        {"home folder gone", PeerServers::VSFTPD_NO_HOME, true, PROTOCOL_FTP, false},
        {"wrong password over FTP (530)", PeerServers::FTP, false, PROTOCOL_FTP, true},
        {"wrong password over WebDAV (401)", PeerServers::HTTP_LOGIN, false, PROTOCOL_HTTP, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!ServerThere(c.kind)) continue;
        const wxString url = c.rightPassword ? peers.FolderUrl(c.kind) : peers.WrongPasswordUrl(c.kind);
        const uint32_t list = facade.getDirListing(url, c.protocol, &events, wxString(), true, wxString(), 0, nullptr,
                                                   TRANSFER_BINARY, nullptr);
        ASSERT_EQ(STATE_FAILED, Final(list));
        const ftpWorkerMsg& job = Job(list);
        EXPECT_EQ(CURLE_LOGIN_DENIED, job.curlResult);
        EXPECT_EQ(c.passwordBlamed, job.message.Contains(passwordText)) << job.message.utf8_str().data();
        if (!c.passwordBlamed) {
            EXPECT_EQ(wxT("The server refused the login: [500] OOPS: cannot change directory:") +
                          peers.LocalFolder(PeerServers::FTP).BeforeLast(wxT('/')) + wxT("/no-such-home."),
                      job.message);
            EXPECT_TRUE(job.messageExplains);
        }
        facade.SafeCleanUp(list, false, false);
    }
}

}  // namespace
}  // namespace test
}  // namespace vostrell
