#include "EngineTestSupport.h"

#include "transfer/FtpWorkerBase.h"

using namespace vostrell;

namespace {

class ErrorTextTest : public vostrell::test::TraceLogFixture {};

TEST_F(ErrorTextTest, TextsByCode) {
    struct Case {
        long code;
        const wchar_t* text;
    } cases[] = {
        {3, L"The URL is not properly formatted. [3]"},
        {78, L"An unexpected error occurred: 78. [78]"},
        {80, L"An unexpected error occurred: 80. [80]"},
        {0, L"An unexpected error occurred: 0. [0]"},
        {-5, L"An unexpected error occurred: -5. [-5]"},
        {24, L" [24]"},
        {4, L" [4]"},
        {42, L"Aborted by callback function. [42]"},
        {12, L"The Program sent the username to your server, but received an abnormal response. "
             L"If this problem persists, contact the server administrator. [12]"},
        {79, L"An unspecified error occurred during the SSH sessoin. Restart the program and try "
             L"again. [79]"},
        {19, L"Received an abnormal reply to a RETR command. This happens e.g. when the server "
             L"sends fewer bytes than expected. Typical situations are listings of empty "
             L"directories or downloads of hidden file (filename starting with a '.'). [19]"},
    };
    for (const Case& c : cases) EXPECT_EQ(wxString(c.text), FtpWorkerBase::errorMessage(c.code));
}

TEST_F(ErrorTextTest, EveryCodeEndsWithItsNumberAndIsLogged) {
    for (long code = 0; code <= 81; ++code) {
        wxString text = FtpWorkerBase::errorMessage(code);
        EXPECT_TRUE(text.EndsWith(wxString::Format(wxT(" [%ld]"), code))) << code;
    }
    EXPECT_TRUE(Logged(wxT("Message to user: \"The URL is not properly formatted. [3]\".")));
}

}  // namespace
