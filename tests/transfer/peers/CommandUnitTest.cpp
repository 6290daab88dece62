// The command base's text rules, reply log, form bodies and the listing
// reader of the recursive deletion, without a server.
#include "transfer/FtpWorkerBase.h"
#include "transfer/FtpWorkerMessages.h"
#include "transfer/ftpWorkerCommands.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vostrell {
namespace {

TEST(CommandTextTest, EscapeUrlPath) {
    EXPECT_EQ(ftpWorkerCmdBase::EscapeUrlPath(wxT("dir/a b-c.txt")), wxT("dir/a%20b%2Dc.txt"));
    EXPECT_EQ(ftpWorkerCmdBase::EscapeUrlPath(wxT("Az09._~/")), wxT("Az09._~/"));
    EXPECT_EQ(ftpWorkerCmdBase::EscapeUrlPath(wxT("100%?#")), wxT("100%25%3F%23"));
    // Names reach the server as UTF-8, as in quote commands.
    EXPECT_EQ(ftpWorkerCmdBase::EscapeUrlPath(wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC")),
              wxT("Gr%C3%BC%C3%9F%E2%82%AC"));
}

TEST(CommandTextTest, BuildEscapedUrl) {
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"ftp://user:pw@host:21/shop/my page.html", "ftp://user:pw@host:21/shop/my%20page.html"},
        {"ftp://host/a?b.txt", "ftp://host/a%3Fb.txt"},
        {"http://host/check update.php?v=1&x=2#top", "http://host/check%20update.php?v=1&x=2"},
        {"https://host:8443/", "https://host:8443/"},
        {"sftp://u:p%40w@host/var/www/", "sftp://u:p%40w@host/var/www/"},
        {"http://host", "http://host"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ftpWorkerCmdBase::BuildEscapedUrl(wxString::FromUTF8(row.in)), wxString::FromUTF8(row.out)) << row.in;
}

TEST(CommandTextTest, HasOption) {
    EXPECT_FALSE(ftpWorkerCmdBase::HasOption(wxString(), wxT("--head")));
    EXPECT_TRUE(ftpWorkerCmdBase::HasOption(wxT("--basic --insecure"), wxT("--insecure")));
    EXPECT_TRUE(ftpWorkerCmdBase::HasOption(wxT("--digest"), wxT("digest")));
}

// The part of an upload keeps the target's extension last, so a part left on
// a web server is handled as the target would be (a script runs, its source
// is never served as text).
TEST(CommandTextTest, UploadTempNameStaysBesideTheTargetAndVisible) {
    const struct {
        const wchar_t* target;
        const wchar_t* part;
    } cases[] = {
        {L"index.php", L"index.vostrell-part.php"},
        {L"pay/notify.php", L"pay/notify.vostrell-part.php"},
        {L"site.tar.gz", L"site.tar.vostrell-part.gz"},
        {L"img/.htaccess", L"img/.htaccess.vostrell-part"},
        {L"README", L"README.vostrell-part"},
        {L"dir.v2/README", L"dir.v2/README.vostrell-part"},
        // The second name a part takes where the server renames nothing
        // over an existing file: a part as well, removed by the next run.
        {L"index.vostrell-part.php", L"index.vostrell-part.vostrell-part.php"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ftpWorkerCmdBase::UploadTempName(c.target), wxString(c.part)) << c.target;
        const wxString part(c.part);
        EXPECT_TRUE(ftpWorkerCmdBase::IsUploadTempName(part.AfterLast(wxT('/')))) << c.part;
    }
    // What a leftover clean-up must never take for a part of its own.
    const wchar_t* const notParts[] = {
        L"index.php", L"vostrell-part.php", L".vostrell-part", L".vostrell-part.php",
        L"a.b.vostrell-part", L"a.vostrell-part.b.c", L"a.vostrell-parts.php",
        L"pay/notify.vostrell-part.php", L"",
    };
    for (const wchar_t* name : notParts) EXPECT_FALSE(ftpWorkerCmdBase::IsUploadTempName(name)) << name;
}

TEST(CommandReplyTest, HeaderCallbackAndFirstErrorReply) {
    FtpReplyLog log;
    auto feed = [&](const char* line) {
        char buffer[256];
        std::strcpy(buffer, line);
        EXPECT_EQ(ftpWorkerCmdBase::HeaderCallback(buffer, 1, std::strlen(line), &log), std::strlen(line));
    };
    feed("220 (vsFTPd 3.0.3)\r\n");
    feed("331 Please specify the password.\r\n");
    feed("550-First line\r\n");
    feed("550 Second line\r\n");
    feed("HTTP/1.1 200 OK\r\n");
    feed("ab\r\n");  // too short: ignored
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[550], wxT("First line\r\nSecond line\r\n"));
    EXPECT_EQ(log[0], wxT("/1.1 200 OK\r\n"));
    EXPECT_EQ(log[331], wxT("Please specify the password.\r\n"));
}

// The server's first refusal says why; what it said after (a lower code, a
// code that came earlier for another command and again later) does not.
TEST(CommandReplyTest, TheFirstRefusalIsTheOneTold) {
    struct Case {
        std::vector<const char*> lines;
        int code;
        const char* told;
    } cases[] = {
        {{"220 ready\r\n", "331 Password?\r\n", "530 Login incorrect.\r\n", "421 Too many connections.\r\n"},
         530, "[530] Login incorrect."},
        {{"220 ready\r\n", "550 No such file.\r\n", "452 Quota exceeded.\r\n", "550 Still no file.\r\n"},
         550, "[550] No such file.\r\nStill no file."},
        {{"220 ready\r\n", "227 Entering Passive Mode.\r\n", "150 Ok to send data.\r\n"}, -1, ""},
    };
    for (const Case& c : cases) {
        FtpReplyLog log;
        for (const char* line : c.lines) {
            std::string bytes(line);
            ftpWorkerCmdBase::HeaderCallback(&bytes[0], 1, bytes.size(), &log);
        }
        wxString told;
        EXPECT_EQ(ftpWorkerCmdBase::FirstErrorReply(log, &told), c.code) << c.told;
        EXPECT_EQ(told, wxString::FromUTF8(c.told));
    }
}

TEST(PostFieldListTest, BodyInNameOrderUnescaped) {
    PostFieldList empty;
    EXPECT_STREQ(empty.BuildBody(), "");
    PostFieldList list;
    list.Add(PostField(wxT("b"), wxT("2")));
    list.Add(PostField(wxT("a"), wxT("1")));
    EXPECT_STREQ(list.BuildBody(), "a=1&b=2&");
    list.Add(PostField(wxT("a"), std::string("x y&z")));
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_STREQ(list.BuildBody(), "a=x y&z&b=2&");
    PostFieldList copy(list);
    list.Clear();
    EXPECT_STREQ(copy.BuildBody(), "a=x y&z&b=2&");
}


// A local port that nothing listens on: connecting to it is refused at once.
int ClosedLocalPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// "RDIR" asks an upload to list its folder afterwards; it is a request
// word, not a message. When the upload fails, the user must get the
// explanation of the failure, not the word.
TEST(CommandFeedbackTest, FailedUploadThatAskedForAListingExplainsTheFailure) {
    const wxString file = wxFileName::CreateTempFileName(wxT("vostrell-rdir"));
    {
        wxFFile out(file, wxT("w"));
        out.Write(wxT("x"));
    }
    const wxString folderUrl = wxString::Format(wxT("ftp://u:p@127.0.0.1:%d/shop/"), ClosedLocalPort());
    const int tasks[] = {TASK_PUT_FILE, TASK_PUT_FOLDER};
    for (int task : tasks) {
        ftpWorkerMsg job(1, nullptr, false);
        job.taskType = task;
        job.protocol = PROTOCOL_FTP;
        job.localPath = task == TASK_PUT_FILE ? file : wxFileName(file).GetPath();
        job.SetRemoteFolderUrl(folderUrl);
        job.remoteName = wxT("page.html");
        job.message = wxT("RDIR");
        FtpCurlInfo holder;
        std::unique_ptr<ftpWorkerCmdBase> command;
        if (task == TASK_PUT_FILE)
            command.reset(new ftpWorkerCmdPut(&holder));
        else
            command.reset(new ftpWorkerCmdPutFolder(&holder));
        EXPECT_FALSE(command->Run(&job)) << task;
        command.reset();
        EXPECT_EQ(job.GetState(), STATE_FAILED) << task;
        EXPECT_EQ(job.curlResult, CURLE_COULDNT_CONNECT) << task;
        EXPECT_TRUE(job.message.StartsWith(FtpWorkerBase::errorMessage(CURLE_COULDNT_CONNECT)))
            << task << ": " << job.message.utf8_str().data();
    }
    wxRemoveFile(file);
}

}  // namespace
}  // namespace vostrell
