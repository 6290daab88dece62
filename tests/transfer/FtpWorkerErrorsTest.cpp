#include "EngineTestSupport.h"

#include "transfer/FtpWorkerBase.h"

#include <wx/filename.h>
#include <wx/translation.h>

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
        {79, L"An unspecified error occurred during the SSH session. Restart the program and try "
             L"again. [79]"},
        {34, L"An error occurred that was probably caused by an internal mix-up. Please restart Vostrell "
             L"and try again. [34]"},
        {52, L"The program expected a response from your server, but your server did not respond. This "
             L"could be caused by a communication problem. Reconnect to your server and try again. [52]"},
        {19, L"Received an abnormal reply to a RETR command. This happens e.g. when the server "
             L"sends fewer bytes than expected. Typical situations are listings of empty "
             L"directories or downloads of hidden file (filename starting with a '.'). [19]"},
    };
    for (const Case& c : cases) EXPECT_EQ(wxString(c.text), FtpWorkerBase::errorMessage(c.code));
}

// A server's reply that ends its own sentence is not given a second stop.
TEST_F(ErrorTextTest, AReplyEndsWithOneStop) {
    const struct {
        const wchar_t* reply;
        const wchar_t* text;
    } cases[] = {
        {L"[530] Login incorrect.", L"\n Server has replied: [530] Login incorrect."},
        {L"[530] Login incorrect", L"\n Server has replied: [530] Login incorrect."},
        {L"[550] Permission denied!", L"\n Server has replied: [550] Permission denied!"},
        {L"[421] Too many users, try later?", L"\n Server has replied: [421] Too many users, try later?"},
        {L"[451] Aborted...", L"\n Server has replied: [451] Aborted..."},
        {L"[530] Login incorrect.\r\n", L"\n Server has replied: [530] Login incorrect."},
        {L"[500] 'QUIT.' not understood", L"\n Server has replied: [500] 'QUIT.' not understood."},
        {L"", L"\n Server has replied: ."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxString(c.text), FtpWorkerBase::SentenceWith(wxT("\n Server has replied: %s."), c.reply))
            << wxString(c.reply);
    // A format whose stop is not at its end is left as it is.
    EXPECT_EQ(wxT("Refused (No.). Retry."), FtpWorkerBase::SentenceWith(wxT("Refused (%s.). Retry."), wxT("No.")));
}

TEST_F(ErrorTextTest, EveryCodeEndsWithItsNumberAndIsLogged) {
    for (long code = 0; code <= 81; ++code) {
        wxString text = FtpWorkerBase::errorMessage(code);
        EXPECT_TRUE(text.EndsWith(wxString::Format(wxT(" [%ld]"), code))) << code;
    }
    EXPECT_TRUE(Logged(wxT("Message to user: \"The URL is not properly formatted. [3]\".")));
}

// Loads the build's compiled German catalogue as the program's translations.
class CatalogueLoader : public wxTranslationsLoader {
public:
    explicit CatalogueLoader(const wxString& path) : m_path(path) {}
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override {
        return wxMsgCatalog::CreateFromFile(m_path, domain);
    }
    wxArrayString GetAvailableTranslations(const wxString&) const override { return {}; }

private:
    wxString m_path;
};

TEST_F(ErrorTextTest, TextAndSuffixComeFromTheCatalogue) {
    const wxString mo = vostrell::test::DataDir() + wxT("/Languages/German.mo");
    ASSERT_TRUE(wxFileName::FileExists(mo)) << mo;
    auto* german = new wxTranslations;  // owned by the toolkit once set
    german->SetLoader(new CatalogueLoader(mo));
    german->SetLanguage(wxT("de"));
    wxTranslations::Set(german);
    ASSERT_TRUE(german->AddCatalog(wxT("vostrell")));
    EXPECT_EQ(wxString(wxT("Die URL ist nicht richtig aufgebaut. [3]")),
              FtpWorkerBase::errorMessage(3));
    EXPECT_EQ(wxString::FromUTF8("Ein unerwarteter Fehler ist aufgetreten: 80. [80]"),
              FtpWorkerBase::errorMessage(80));
    // Texts whose English was mended are still translated.
    EXPECT_EQ(wxString::FromUTF8("Ein Fehler ist aufgetreten, der wahrscheinlich auf eine interne Verwechslung "
                                 "zurückgeht. Bitte starten Sie Vostrell neu und versuchen Sie es erneut. [34]"),
              FtpWorkerBase::errorMessage(34));
    EXPECT_TRUE(FtpWorkerBase::errorMessage(52).StartsWith(wxT("Das Programm hat eine Antwort")));
    EXPECT_TRUE(FtpWorkerBase::errorMessage(79).StartsWith(wxString::FromUTF8("Während der SSH-Sitzung")));
    wxTranslations::Set(nullptr);
}

}  // namespace
