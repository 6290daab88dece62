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
}

}  // namespace
}  // namespace test
}  // namespace vostrell
