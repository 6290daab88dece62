#include "EngineTestSupport.h"

#include "transfer/FtpWorkerBase.h"
#include "transfer/ftpWorkerCmdBase.h"

#include <curl/curl.h>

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

// libcurl's own English texts, as met in the field, each told in a sentence
// of the catalogue; a text that adds nothing to the server's reply, or one
// not known, is left to the trace log.
TEST_F(ErrorTextTest, LibraryTextsAreToldInTheCataloguesWords) {
    const struct {
        const wchar_t* libcurl;
        const wchar_t* told;
    } cases[] = {
        {L"Failed to connect to 127.0.0.1 port 2121 after 0 ms: Connection refused",
         L"The server refused the connection."},
        {L"Failed to connect to shop.example port 21 after 130001 ms: Connection timed out",
         L"The server did not answer in time."},
        {L"Send failure: Broken pipe", L"The server closed the connection."},
        {L"Recv failure: Connection reset by peer", L"The server broke off the connection."},
        {L"Operation too slow. Less than 1 bytes/sec transferred the last 60 seconds",
         L"The transfer stood still for too long."},
        {L"Could not resolve host: shop.example", L"The server's name could not be found."},
        {L"Could not resolve proxy: proxy.example", L"The proxy's name could not be found."},
        {L"SSL certificate problem: self-signed certificate", L"The server's certificate could not be trusted."},
        {L"OpenSSL SSL_connect: SSL_ERROR_SYSCALL in connection to host:990", L"The secure connection could not be set up."},
        {L"Access denied: 530", L"The server refused the login."},
        {L"Server denied you to change to the given directory", L"The server refused to open the folder."},
        {L"The requested URL returned error: 507", L"The web server answered with the error status 507."},
        {L"Server returned nothing (no headers, no data)", L"The server closed the connection without an answer."},
        {L"Failed to connect to host port 21 after 1 ms: Couldn't connect to server",
         L"No connection to the server could be made."},
        {L"Failed FTP upload: 552", L""},
        {L"RETR response: 502", L""},
        {L"Quote command returned error", L""},
        {L"Something libcurl says one day", L""},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(wxString(c.told), FtpWorkerBase::LibraryDetail(c.libcurl)) << wxString(c.libcurl);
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
    EXPECT_EQ(wxString(wxT("Die URL ist nicht richtig aufgebaut. (Fehlercode 3)")),
              FtpWorkerBase::errorMessage(3));
    EXPECT_EQ(wxString::FromUTF8("Ein unerwarteter Fehler ist aufgetreten: 80. (Fehlercode 80)"),
              FtpWorkerBase::errorMessage(80));
    // libcurl's own English text comes in the owner's language.
    EXPECT_EQ(wxString(wxT("Der Server hat die Verbindung abgelehnt.")),
              FtpWorkerBase::LibraryDetail(wxT("Failed to connect to 127.0.0.1 port 21 after 0 ms: Connection refused")));
    EXPECT_EQ(wxString(wxT("Der Server hat die Verbindung geschlossen.")),
              FtpWorkerBase::LibraryDetail(wxT("Send failure: Broken pipe")));
    // Texts whose English was mended are still translated.
    EXPECT_EQ(wxString::FromUTF8("Ein Fehler ist aufgetreten, der wahrscheinlich auf eine interne Verwechslung "
                                 "zurückgeht. Bitte starten Sie Vostrell neu und versuchen Sie es erneut. (Fehlercode 34)"),
              FtpWorkerBase::errorMessage(34));
    EXPECT_TRUE(FtpWorkerBase::errorMessage(52).StartsWith(wxT("Das Programm hat eine Antwort")));
    EXPECT_TRUE(FtpWorkerBase::errorMessage(79).StartsWith(wxString::FromUTF8("Während der SSH-Sitzung")));
    wxTranslations::Set(nullptr);
}

// Which failures are a server that went away (told to the owner as a lost
// connection) and which a refusal the owner may act on, by libcurl's code and
// text as they came from real sessions.
TEST(LostConnection, FailuresByCodeAndText) {
    struct Case {
        int code;
        const char* text;
        bool lost;
    } cases[] = {
        {CURLE_RECV_ERROR, "Recv failure: Connection reset by peer", true},
        {CURLE_SEND_ERROR, "Send failure: Broken pipe", true},
        {CURLE_GOT_NOTHING, "", true},
        {CURLE_COULDNT_CONNECT, "Failed to connect to 127.0.0.1 port 2121", true},
        // A server that stopped answering mid-transfer.
        {CURLE_OPERATION_TIMEDOUT, "Operation too slow. Less than 1 bytes/sec transferred the last 60 seconds", true},
        {CURLE_OPERATION_TIMEDOUT, "Operation timed out after 15000 milliseconds with 0 bytes received", true},
        // SFTP: the session's socket failed while a file was being opened
        // or written, or the session closed.
        {CURLE_SSH, "Upload failed: ssh error (0/-43)", true},
        {CURLE_SSH, "Upload failed: ssh error (0/-7)", true},
        {CURLE_SSH, "Upload failed: ssh error (0/-13)", true},
        {CURLE_SSH, "", true},
        // ... but what the server answered is no lost session.
        {CURLE_SSH, "Upload failed: Permission denied (3/-31)", false},
        {CURLE_SSH, "Upload failed: Operation failed (4/-31)", false},
        // A rename or deletion that got no answer, and ones that got one.
        {CURLE_QUOTE_ERROR, "rename command failed: Unknown error in libssh2", true},
        {CURLE_QUOTE_ERROR, "rename command failed: Operation failed", false},
        {CURLE_QUOTE_ERROR, "rm command failed: Permission denied", false},
        {CURLE_QUOTE_ERROR, "QUOT command failed with 550", false},
        // An FTP server that closes the connection with its answer (a
        // shutdown, an idle limit) refused nothing.
        {CURLE_QUOTE_ERROR, "QUOT command failed with 421", true},
        // Refusals and this computer's own failures.
        {CURLE_LOGIN_DENIED, "Access denied: 530", false},
        {CURLE_UPLOAD_FAILED, "Failed FTP upload: 552", false},
        {CURLE_REMOTE_ACCESS_DENIED, "Access denied: 550", false},
        {CURLE_READ_ERROR, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lost, ftpWorkerCmdBase::IsLostConnection(c.code, wxString::FromUTF8(c.text)))
            << c.code << " " << c.text;
}

}  // namespace
