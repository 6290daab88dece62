#include "settings/ConfigRecords.h"
#include "settings/ServerUrl.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vostrell;

namespace {

TEST(ServerRecord, ConstructionGivesAnUnstoredProfile) {
    ServerRecord r;
    EXPECT_EQ(-1, r.IDServer);
    EXPECT_EQ(wxString(wxT("/")), r.currentPath);
    EXPECT_EQ(1, r.connections);
    EXPECT_EQ(-1, r.IDProxy);
    EXPECT_TRUE(r.ServerName.empty() && r.Url.empty() && r.ServerUser.empty() && r.ServerPass.empty() &&
                r.localDir.empty() && r.remoteDir.empty() && r.comment.empty());
}

TEST(ServerRecord, SetFillsDefaultPortsPerProtocol) {
    struct Case {
        int protocol;
        int port;
        int expected;
    };
    const Case cases[] = {
        {0, -1, 21},  {1, -1, 22},  {2, -1, 990}, {3, -1, 21}, {4, -1, 21},   {5, -1, 80},
        {6, -1, 443}, {9, -1, 443}, {-3, -7, 443}, {1, 0, 0},  {5, 8080, 8080},
    };
    for (const Case& c : cases) {
        ServerRecord r;
        r.Set(4, wxT("s"), wxT("h"), wxT("u"), wxT("p"), c.protocol, true, wxT("l"), wxT("r"), c.port, wxT("c"));
        EXPECT_EQ(c.expected, r.port) << "protocol " << c.protocol << " port " << c.port;
        EXPECT_EQ(c.protocol, r.Protocol);
    }
}

TEST(ServerRecord, SetKeepsThePasswordOnlyWhenSavedAndLeavesTheRestAlone) {
    ServerRecord r;
    r.connections = 5;
    r.IDProxy = 3;
    r.PassiveMode = false;
    r.Set(7, wxT("Shop"), wxT("ftp.example.com"), wxT("owner"), wxT("secret"), 0, false, wxT("/home/o"),
          wxT("shop"), 21, wxT("note"));
    EXPECT_EQ(7, r.IDServer);
    EXPECT_EQ(wxString(wxT("owner")), r.ServerUser);
    EXPECT_TRUE(r.ServerPass.empty());
    EXPECT_FALSE(r.savePassword);
    EXPECT_EQ(wxString(wxT("shop")), r.currentPath);  // a plain copy, not normalised
    EXPECT_EQ(5, r.connections);
    EXPECT_EQ(3, r.IDProxy);
    EXPECT_FALSE(r.PassiveMode);

    r.Set(7, wxT("Shop"), wxT("h"), wxT("owner"), wxT("secret"), 0, true, wxT(""), wxT(""), 21, wxT(""));
    EXPECT_EQ(wxString(wxT("secret")), r.ServerPass);
    EXPECT_TRUE(r.savePassword);
}

TEST(ServerRecord, NormalizeRemotePathGivesOneLeadingAndTrailingSlash) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"", L"/"}, {L"/", L"/"}, {L"shop", L"/shop/"}, {L"/shop", L"/shop/"}, {L"/shop/", L"/shop/"},
        {L"a/b", L"/a/b/"}, {L"/a/b/", L"/a/b/"},
    };
    for (const auto& c : cases) {
        ServerRecord r;
        r.remoteDir = c.first;
        r.currentPath = wxT("unchanged?");
        r.NormalizeRemotePath();
        EXPECT_EQ(wxString(c.second), r.currentPath) << c.first;
        EXPECT_EQ(wxString(c.first), r.remoteDir);
    }
}

TEST(ServerRecord, ServersSortByNameWithoutRegardToCase) {
    ServerRecord alpha, beta, upper, lower;
    alpha.ServerName = wxT("alpha");
    beta.ServerName = wxT("Beta");
    upper.ServerName = wxT("Server");
    lower.ServerName = wxT("server");
    EXPECT_LT(CompareServersByName(alpha, beta), 0);
    EXPECT_GT(CompareServersByName(beta, alpha), 0);
    EXPECT_EQ(0, CompareServersByName(upper, lower));
}

TEST(ServerRecord, RecordsCopyIndependently) {
    ServerRecord a;
    a.ServerName = wxT("one");
    ServerRecordList list{a};
    ServerRecordList copy = list;
    copy[0].ServerName = wxT("two");
    EXPECT_EQ(wxString(wxT("one")), list[0].ServerName);
    EXPECT_EQ(wxString(wxT("one")), a.GetName());
}

TEST(WindowPlacement, FitsStoredGeometryToTheDisplaysThereAre) {
    const std::vector<DisplayArea> one = {{0, 0, 1920, 1080}};
    // A second monitor left of the first: negative positions are real places.
    const std::vector<DisplayArea> two = {{0, 0, 1920, 1080}, {-1280, 0, 1280, 1024}};
    struct Case {
        const char* what;
        WindowRecord stored;
        std::vector<DisplayArea> displays;
        WindowRecord expected;
    };
    const Case cases[] = {
        {"inside stays", {10007, 100, 100, 867, 746}, one, {10007, 100, 100, 867, 746}},
        {"left monitor kept", {10007, -1200, 50, 800, 600}, two, {10007, -1200, 50, 800, 600}},
        {"left monitor gone", {10007, -1200, 50, 800, 600}, one, {10007, 0, 50, 800, 600}},
        {"partly off the right edge", {10007, 1500, 100, 800, 600}, one, {10007, 1120, 100, 800, 600}},
        {"above the top", {10007, 100, -300, 800, 600}, one, {10007, 100, 0, 800, 600}},
        {"larger than the display", {10007, -50, -50, 3000, 2000}, one, {10007, 0, 0, 1920, 1080}},
        {"far away", {10007, 50000, 50000, 800, 600}, two, {10007, 1120, 480, 800, 600}},
        {"nothing stored", {-1, 0, 0, 0, 0}, one, {-1, 0, 0, 0, 0}},
        {"no size", {10007, 5000, 5000, 0, 0}, one, {10007, 5000, 5000, 0, 0}},
        {"no displays known", {10007, -1200, 50, 800, 600}, {}, {10007, -1200, 50, 800, 600}},
    };
    for (const Case& c : cases) {
        const WindowRecord got = FitWindowToDisplays(c.stored, c.displays);
        EXPECT_EQ(c.expected.wxID, got.wxID) << c.what;
        EXPECT_EQ(c.expected.leftPos, got.leftPos) << c.what;
        EXPECT_EQ(c.expected.topPos, got.topPos) << c.what;
        EXPECT_EQ(c.expected.width, got.width) << c.what;
        EXPECT_EQ(c.expected.height, got.height) << c.what;
    }
}

// Answers the credentials question as told and counts the questions.
class FakePrompt : public ICredentialsPrompt {
public:
    bool AskCredentials(const wxString& caption, const wxSize& size, const wxString& serverName, wxString& user,
                        wxString& password) override {
        ++asked;
        lastCaption = caption;
        lastSize = size;
        lastServer = serverName;
        lastPrefill = user;
        if (!accept) return false;
        user = typedUser;
        password = typedPassword;
        return true;
    }
    int asked = 0;
    bool accept = true;
    wxString typedUser = wxT("typed");
    wxString typedPassword = wxT("pw");
    wxString lastCaption, lastServer, lastPrefill;
    wxSize lastSize;
};

class BuildServerUrlTest : public ::testing::Test {
protected:
    void SetUp() override { SetCredentialsPrompt(&prompt); }
    void TearDown() override { SetCredentialsPrompt(nullptr); }

    static ServerRecord Server(int protocol, int port, const wxString& user, const wxString& pass, bool save,
                               const wxString& remoteDir = wxT("shop")) {
        ServerRecord r;
        r.Set(1, wxT("My shop"), wxT("example.com"), user, pass, protocol, save, wxString(), remoteDir, port,
              wxString());
        r.NormalizeRemotePath();
        return r;
    }
    FakePrompt prompt;
};

TEST_F(BuildServerUrlTest, BuildsTheUrlOfEveryProtocol) {
    struct Case {
        int protocol;
        int port;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {0, -1, L"ftp://owner:secret@example.com:21/shop/"},
        {1, -1, L"sftp://owner:secret@example.com:22/shop/"},
        {2, -1, L"ftps://owner:secret@example.com:990/shop/"},
        {3, -1, L"ftp://owner:secret@example.com:21/shop/"},
        {4, 2121, L"ftp://owner:secret@example.com:2121/shop/"},
        {5, -1, L"http://owner:secret@example.com:80/shop/"},
        {6, -1, L"https://owner:secret@example.com:443/shop/"},
        {9, -1, L"://owner:secret@example.com:443/shop/"},
    };
    for (const Case& c : cases) {
        ServerRecord r = Server(c.protocol, c.port, wxT("owner"), wxT("secret"), true);
        int protocol = -5;
        EXPECT_EQ(wxString(c.expected), BuildServerUrl(r, protocol)) << c.protocol;
        EXPECT_EQ(c.protocol, protocol);
    }
    EXPECT_EQ(0, prompt.asked);
}

TEST_F(BuildServerUrlTest, EscapesUserAndPasswordButNotHostOrPath) {
    ServerRecord r = Server(0, 21, wxT("owner@shop.com"), wxString::FromUTF8("p:ss w\xC3\xB6rd/#?%"), true,
                            wxT("/my shop/"));
    r.Url = wxT("example.com/");  // a trailing slash of the host is dropped
    int protocol = 0;
    EXPECT_EQ(wxString(wxT("ftp://owner%40shop.com:p%3Ass%20w%C3%B6rd%2F%23%3F%25@example.com:21/my shop/")),
              BuildServerUrl(r, protocol));
}

TEST_F(BuildServerUrlTest, WithoutUserNameTheUrlHasNoUserInformation) {
    ServerRecord r = Server(5, 80, wxString(), wxString(), true, wxString());
    int protocol = 0;
    EXPECT_EQ(wxString(wxT("http://example.com:80/")), BuildServerUrl(r, protocol));
}

TEST_F(BuildServerUrlTest, EmptyHostGivesEmptyUrlWithoutAsking) {
    ServerRecord r = Server(0, 21, wxString(), wxString(), false);
    r.Url.clear();
    int protocol = -1;
    EXPECT_TRUE(BuildServerUrl(r, protocol).empty());
    EXPECT_EQ(0, protocol);
    EXPECT_EQ(0, prompt.asked);
}

TEST_F(BuildServerUrlTest, AsksOnceForAPasswordThatIsNotSaved) {
    ServerRecord r = Server(0, 21, wxT("owner"), wxT("ignored"), false);
    ASSERT_TRUE(r.ServerPass.empty());
    int protocol = 0;
    EXPECT_EQ(wxString(wxT("ftp://typed:pw@example.com:21/shop/")), BuildServerUrl(r, protocol));
    EXPECT_EQ(1, prompt.asked);
    EXPECT_EQ(wxString(wxT("Username and Password")), prompt.lastCaption);
    EXPECT_EQ(wxSize(400, 300), prompt.lastSize);
    EXPECT_EQ(wxString(wxT("My shop")), prompt.lastServer);
    EXPECT_EQ(wxString(wxT("owner")), prompt.lastPrefill);
    // The caller's record keeps what was typed, so the next URL needs no question.
    EXPECT_EQ(wxString(wxT("typed")), r.ServerUser);
    EXPECT_EQ(wxString(wxT("pw")), r.ServerPass);
    EXPECT_EQ(wxString(wxT("ftp://typed:pw@example.com:21/shop/")), BuildServerUrl(r, protocol));
    EXPECT_EQ(1, prompt.asked);
}

TEST_F(BuildServerUrlTest, AnEmptyAnswerIsAskedAgainNextTime) {
    prompt.typedPassword.clear();
    ServerRecord r = Server(0, 21, wxT("owner"), wxString(), false);
    int protocol = 0;
    EXPECT_EQ(wxString(wxT("ftp://typed:@example.com:21/shop/")), BuildServerUrl(r, protocol));
    BuildServerUrl(r, protocol);
    EXPECT_EQ(2, prompt.asked);
}

TEST_F(BuildServerUrlTest, ACancelledQuestionChangesNothing) {
    prompt.accept = false;
    ServerRecord r = Server(0, 21, wxString(), wxString(), false);
    int protocol = 0;
    EXPECT_EQ(wxString(wxT("ftp://example.com:21/shop/")), BuildServerUrl(r, protocol));
    EXPECT_EQ(1, prompt.asked);
    EXPECT_TRUE(r.ServerUser.empty());

    ServerRecord named = Server(0, 21, wxT("owner"), wxString(), false);
    EXPECT_EQ(wxString(wxT("ftp://owner:@example.com:21/shop/")), BuildServerUrl(named, protocol));
}

TEST_F(BuildServerUrlTest, WithoutAPromptNothingIsAsked) {
    SetCredentialsPrompt(nullptr);
    ServerRecord r = Server(1, 22, wxT("owner"), wxString(), false);
    int protocol = 0;
    EXPECT_EQ(wxString(wxT("sftp://owner:@example.com:22/shop/")), BuildServerUrl(r, protocol));
    EXPECT_EQ(0, prompt.asked);
}

}  // namespace
