// The text a failed transfer shows the owner: the code's explanation and
// what the command or the server added, each once.
#include "generator/NetManager.h"
#include "transfer/FtpWorkerBase.h"
#include "transfer/FtpWorkerMessages.h"

#include <gtest/gtest.h>

namespace vostrell {
namespace test {
namespace {

TEST(NetMessagesTest, EachTextOnce) {
    const wxString code78 = FtpWorkerBase::errorMessage(78);
    const wxString code21 = FtpWorkerBase::errorMessage(21);
    struct Case {
        int task;
        long code;
        wxString message;
        wxString expected;
    };
    const Case cases[] = {
        // The command's text starts with the code's own and adds more.
        {TASK_DIR_LISTING, 78, code78 + wxT(" Additional information: No files found."),
         code78 + wxT(" Additional information: No files found.")},
        {TASK_PUT_FILE, 78, code78, code78},
        {TASK_PUT_FILE, 78, wxString(), code78},
        // A text of its own follows the code's.
        {TASK_DELETE_FILE, 21, wxT("Ftp response 550 on delete."), code21 + wxT(" Ftp response 550 on delete.")},
        // A refused folder says so alone.
        {TASK_PUT_NEW_DIR, 9, wxT("The folder \"b\" could not be created on the server."),
         wxT("The folder \"b\" could not be created on the server.")},
        {TASK_PUT_NEW_DIR, 9, wxString(), FtpWorkerBase::errorMessage(9)},
        // A transfer whose libraries could not be loaded names them alone,
        // without the internal error's advice to restart.
        {TASK_PUT_FILE, 2, wxT("The transfer library libcurl.so.4 could not be loaded:\nNo such file or directory"),
         wxT("The transfer library libcurl.so.4 could not be loaded:\nNo such file or directory")},
        {TASK_PUT_FILE, 2, wxString(), FtpWorkerBase::errorMessage(2)},
    };
    for (const Case& c : cases) {
        ftpWorkerMsg job(1, nullptr, false);
        job.taskType = c.task;
        job.curlResult = c.code;
        job.message = c.message;
        EXPECT_EQ(FtpWorkerMessageFor(job), c.expected) << c.message.utf8_str().data();
    }
    // A command that told the server's reason in full: the code's text
    // (which sends the owner to check the login) stays away.
    ftpWorkerMsg refused(1, nullptr, false);
    refused.taskType = TASK_PUT_FILE;
    refused.curlResult = 25;
    refused.message = wxT("The server has no room left for /shop/a.png: [552] Exceeded storage allocation.");
    refused.messageExplains = true;
    EXPECT_EQ(FtpWorkerMessageFor(refused), refused.message);
}

TEST(NetMessagesTest, AddressesOfTheProgressLines) {
    const struct {
        const wchar_t* url;
        const wchar_t* shown;
    } cases[] = {
        {L"ftp://user:secret@127.0.0.1:2121/shop/tbdata/a.png", L"ftp://127.0.0.1:2121/shop/tbdata/a.png"},
        {L"ftp://user:secret@127.0.0.1:21/shop/a.png", L"ftp://127.0.0.1/shop/a.png"},
        {L"ftp://Shop.Example.com/shop/a b.png", L"ftp://shop.example.com/shop/a b.png"},
        {L"ftps://u:p@host:990/x", L"ftps://host/x"},
        {L"ftps://u:p@host:21/x", L"ftps://host:21/x"},
        {L"sftp://u:p@host:22/var/www/x", L"sftp://host/var/www/x"},
        {L"sftp://u:p@host:2222/var/www/x", L"sftp://host:2222/var/www/x"},
        {L"http://host:80/x", L"http://host/x"},
        {L"https://u:p@[::1]:8443/dav/x", L"https://[::1]:8443/dav/x"},
        {L"https://[::1]/dav/x", L"https://[::1]/dav/x"},
        {L"ftp://u:p%40x@host:2121", L"ftp://host:2121/"},
        {L"tbdata/a.png", L"tbdata/a.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(wxString(c.shown), ShownServerAddress(c.url)) << wxString(c.url);
}

}  // namespace
}  // namespace test
}  // namespace vostrell
