// The update check against a web server of the test's own on 127.0.0.1,
// through the real transfer engine: the answers the dialog shows, the
// question it asks, and a dialog closed while its request runs.
#include "DialogTestSupport.h"

#include "LoopbackWebServer.h"
#include "dialogs/CheckUpdateDialog.h"
#include "support/QuietEngine.h"
#include "transfer/FtpWorkerBase.h"

#include <wx/frame.h>
#include <wx/hyperlink.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>


namespace vostrell {
namespace test {
namespace {

using TestEngine = LoopbackEngine;

std::vector<wxString> g_opened;
bool RecordLink(const wxString& url) {
    g_opened.push_back(url);
    return true;
}

const char kPath[] = "/api/software/update.xml";

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dialog = new CheckUpdateDialog(nullptr, wxT("Check for Updates"));
        m_dialog->m_serviceAddress = m_server.Address();
        m_dialog->m_notesView->m_openLink = &RecordLink;
        g_opened.clear();
        m_query.app = wxT("VLO");
        m_query.version_major = 3;
        m_query.version_minor = 5;
        m_query.version_build = 2357;
        m_query.lang = wxT("Español & more");
    }
    void TearDown() override {
        m_dialog->Destroy();
        PumpFor(std::chrono::milliseconds(50));
    }

    // Runs one check and waits for its answer to be shown.
    void Check(TestEngine* engine) {
        m_dialog->Show();
        m_dialog->CheckForUpdates(engine, m_query);
        ASSERT_TRUE(PumpUntil([&] { return !m_dialog->m_checker->IsWaiting(); }));
        PumpFor(std::chrono::milliseconds(20));
    }
    wxString Status() const { return m_dialog->m_statusText->GetLabel(); }
    wxString Notes() const { return m_dialog->m_notesView->ToText(); }
    bool Bold() const { return m_dialog->m_statusText->GetFont().GetWeight() == wxFONTWEIGHT_BOLD; }

    LoopbackWebServer m_server;
    CheckUpdateDialog* m_dialog = nullptr;
    UpdateQuery m_query;
};

TEST_F(UpdateCheckTest, ShowsEachKindOfAnswer) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        wxString shownStatus;
        wxString notesLabel;
        wxString notesContain;
        bool bold;
        wxString link;  // empty: no link shown
    };
    const wxString failed = wxT("Check for software updates failed.");
    const wxString info = wxT("Additional information:");
    const wxString unexpected = wxT("Received unexpected response from from the server.");
    const Case cases[] = {
        {"update", 200,
         "<response status=\"success\"><message>Version 3.6 is out.</message><software><update>"
         "<url>https://example.com/download</url><release_notes>&lt;b&gt;Faster&lt;/b&gt; previews"
         "</release_notes></update></software></response>",
         wxT("Version 3.6 is out."), wxT("Release Notes:"), wxT("Faster previews"), true,
         wxT("https://example.com/download")},
        {"no update", 200, "<response status=\"success\"><message>You are up to date.</message><software/></response>",
         wxT("You are up to date."), wxT("Release Notes:"), wxT(""), false, wxT("")},
        {"error answer", 200,
         "<response status=\"fail\"><errors><error code=\"7\">first</error><error code=\"12\">Unknown "
         "app</error></errors></response>",
         failed, info, wxT("[12] Unknown app"), false, wxT("")},
        {"status in another case", 200, "<response status=\"Success\"><software/></response>", failed, info, wxT(""),
         false, wxT("")},
        {"not XML", 200, "Service Temporarily Unavailable", failed, info, unexpected, false, wxT("")},
        {"other root", 200, "<answer status=\"success\"><software/></answer>", failed, info, unexpected, false,
         wxT("")},
        {"message only", 200, "<response status=\"success\"><message>hi</message></response>", failed, info,
         unexpected, false, wxT("")},
        {"empty answer", 200, "", failed, info, unexpected, false, wxT("")},
        {"not found", 404, "<response status=\"success\"><software/></response>", failed, info,
         wxT("Communication with the server failed."), false, wxT("")},
        {"server error", 500, "oops", failed, info, wxT("Communication with the server failed."), false, wxT("")},
        {"file link refused", 200,
         "<response status=\"success\"><message>m</message><software><update><url>file:///etc/passwd</url>"
         "</update></software></response>",
         wxT("m"), wxT("Release Notes:"), wxT(""), true, wxT("")},
    };
    TestEngine engine;
    // An update shown first: the later answers must not keep its link or weight.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.Set(kPath, {c.status, c.body, 0});
        Check(&engine);
        EXPECT_EQ(c.shownStatus, Status());
        EXPECT_EQ(c.notesLabel, m_dialog->m_notesLabel->GetLabel());
        if (!c.notesContain.empty()) {
            EXPECT_TRUE(Notes().Contains(c.notesContain)) << Notes();
        }
        EXPECT_EQ(c.bold, Bold());
        EXPECT_EQ(!c.link.empty(), m_dialog->m_downloadLink->IsShown());
        if (!c.link.empty()) {
            EXPECT_EQ(c.link, m_dialog->m_downloadLink->GetURL());
            EXPECT_EQ(wxT("Take me to the download page."), m_dialog->m_downloadLink->GetLabel());
            Screenshot(m_dialog, wxT("CheckUpdateDialog"));
        }
    }
}

TEST_F(UpdateCheckTest, AsksWithTheProgramsIdentityEncoded) {
    TestEngine engine;
    m_server.Set(kPath, {200, "<response status=\"success\"><software/></response>", 0});
    Check(&engine);
    const std::vector<std::string> requests = m_server.Requests();
    ASSERT_EQ(1u, requests.size());
    const std::string& line = requests[0];
    EXPECT_EQ(0u, line.find("GET /api/software/update.xml?app=VLO&version_major=3&version_minor=5&version_build=2357"
                            "&platform="))
        << line;
    EXPECT_NE(std::string::npos, line.find("&lang=Espa%C3%B1ol%20%26%20more HTTP/1.1")) << line;
}

TEST_F(UpdateCheckTest, RefusedPortAndNoEngineAreFailures) {
    {
        TestEngine engine;
        const int closed = [] {
            const int s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t l = sizeof(a);
            bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a));
            getsockname(s, reinterpret_cast<sockaddr*>(&a), &l);
            close(s);
            return int(ntohs(a.sin_port));
        }();
        m_dialog->m_serviceAddress = wxString::Format(wxT("http://127.0.0.1:%d"), closed);
        Check(&engine);
        EXPECT_EQ(wxT("Check for software updates failed."), Status());
        EXPECT_TRUE(Notes().Contains(wxT("Communication with the server failed.")));
    }
    // A dialog of its own: the first check's object keeps its engine.
    CheckUpdateDialog lonely(nullptr, wxT("Check for Updates"));
    lonely.CheckForUpdates(nullptr, m_query);
    EXPECT_EQ(wxT("Check for software updates failed."), lonely.m_statusText->GetLabel());
    EXPECT_FALSE(lonely.m_checker->IsWaiting());
}

TEST_F(UpdateCheckTest, OnlyTheLatestRequestsAnswerIsShown) {
    TestEngine engine;
    m_server.Set(kPath, {200, "<response status=\"success\"><message>old</message><software/></response>", 600});
    m_dialog->Show();
    m_dialog->CheckForUpdates(&engine, m_query);
    PumpFor(std::chrono::milliseconds(100));
    // Closed and asked again: the slow first answer must not replace the second.
    ClickId(m_dialog, wxID_CLOSE);
    EXPECT_FALSE(m_dialog->IsShown());
    m_server.Set(kPath, {200, "<response status=\"success\"><message>new</message><software/></response>", 0});
    m_dialog->Show();
    m_dialog->CheckForUpdates(&engine, m_query);
    EXPECT_EQ(wxT("Checking for available updates, please wait..."), Status());
    ASSERT_TRUE(PumpUntil([&] { return m_server.Requests().size() == 2 && !m_dialog->m_checker->IsWaiting(); }));
    // The first request has ended too, however slowly, once the engine runs
    // nothing more.
    ASSERT_TRUE(WaitUntilEngineIsQuiet(engine));
    EXPECT_EQ(wxT("new"), Status());
}

TEST_F(UpdateCheckTest, ClosingWhileTheRequestRunsCancelsIt) {
    TestEngine engine;
    m_server.Set(kPath, {200, "<response status=\"success\"><software/></response>", 1500});
    auto* dialog = new CheckUpdateDialog(nullptr, wxT("Check for Updates"));
    dialog->m_serviceAddress = m_server.Address();
    dialog->Show();
    dialog->CheckForUpdates(&engine, m_query);
    ASSERT_TRUE(PumpUntil([&] { return !m_server.Requests().empty(); }));
    // The program goes away with the question still open: the job is
    // cancelled and the engine posts nothing to the dead dialog.
    delete dialog;
    ASSERT_TRUE(WaitUntilEngineIsQuiet(engine));
}

TEST(UpdateNotes, FollowOnlyWebLinksAndLoadNothing) {
    wxFrame frame(nullptr, wxID_ANY, wxT("notes"));
    UpdateNotesView view(&frame, wxID_ANY, wxSize(350, 150));
    g_opened.clear();
    view.m_openLink = &RecordLink;
    const struct {
        const char* href;
        bool followed;
    } links[] = {{"https://example.com/a", true}, {"http://example.com/b", true}, {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},  {"FILE:/x", false},             {"mailto:a@b", false}};
    for (const auto& link : links) {
        view.m_lastOpened.clear();
        view.OnHTMLLinkClicked(wxHtmlLinkInfo(wxString::FromUTF8(link.href)));
        EXPECT_EQ(link.followed, !view.m_lastOpened.empty()) << link.href;
    }
    EXPECT_EQ(2u, g_opened.size());
    EXPECT_EQ(wxHTML_BLOCK, view.OnHTMLOpeningURL(wxHTML_URL_IMAGE, wxT("file:///etc/hostname"), nullptr));
    EXPECT_EQ(wxHTML_BLOCK, view.OnHTMLOpeningURL(wxHTML_URL_IMAGE, wxT("http://example.com/x.png"), nullptr));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
