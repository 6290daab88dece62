// The user name and password prompt as publishing meets it: a stored server
// profile keeps no password, the connection test that starts a publication
// builds the server's address, the prompt asks, and what the owner types is
// what logs in to a real FTP server on 127.0.0.1. Nothing typed reaches the
// settings file in clear. Needs root for the server (skips without).
#include "DialogTestSupport.h"
#include "PeerServerRecords.h"

#include "controls/PasswordCtrl.h"
#include "dialogs/UsernamePasswordDlg.h"
#include "generator/NetManager.h"
#include "settings/ServerUrl.h"
#include "transfer/Protocol.h"

#include <wx/stattext.h>

namespace vostrell {
namespace test {
namespace {

struct Outcome {
    bool arrived = false;
    int failed = -1;
    static void Callback(ServerRecord*, const wxString&, int, int failed, const wxString&, void* context) {
        auto* outcome = static_cast<Outcome*>(context);
        outcome->arrived = true;
        outcome->failed = failed;
    }
};

class LoginPromptPeerTest : public SettingsFixture {
protected:
    void SetUp() override {
        const wxString why = PeerServers::Get().Unavailable(PeerServers::FTP);
        if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
        SettingsFixture::SetUp();
        SetCredentialsPrompt(&m_prompt);
    }
    void TearDown() override {
        SetCredentialsPrompt(nullptr);
        if (CVLONetManager* net = CVLONetManager::GetInstance()) net->Done();
        SettingsFixture::TearDown();
    }
    CredentialsDialogPrompt m_prompt;
};

TEST_F(LoginPromptPeerTest, TypedCredentialsLogInAndStayOutOfTheSettingsFile) {
    PeerServers& peers = PeerServers::Get();
    const wxString user = wxString::FromUTF8(peers.User().c_str());
    const wxString password = wxString::FromUTF8(peers.Password().c_str());
    ServerRecord profile = MakePeerTarget(PeerServers::FTP, PROTOCOL_FTP, wxT("prompt")).record;
    profile.IDServer = -1;
    profile.ServerName = wxT("Peer without password");
    profile.savePassword = false;
    profile.ServerPass.clear();
    const int id = Config()->SaveServer(profile);
    ASSERT_GE(id, 1);

    // The right password logs in; a wrong one is refused: what was typed is used.
    struct Case {
        const char* what;
        wxString typed;
        bool loggedIn;
    };
    const Case cases[] = {{"right password", password, true}, {"wrong password", wxT("not-") + password, false}};
    for (const Case& c : cases) {
        ServerRecord stored = Config()->GetServerById(id);
        ASSERT_FALSE(stored.savePassword);
        ModalScript script;
        script.Then([&](wxDialog* shown) {
            auto* prompt = dynamic_cast<UsernamePasswordDlg*>(shown);
            ASSERT_NE(nullptr, prompt);
            EXPECT_EQ(wxT("Peer without password"), prompt->m_serverLabel->GetLabelText());
            EXPECT_EQ(user, prompt->m_userText->GetValue());
            TypeInto(prompt->m_passwordCtrl, c.typed);
            EXPECT_EQ(c.typed, prompt->m_passwordCtrl->GetPassword());
            ClickId(prompt, wxID_OK);
        });
        CVLONetManager* net = CVLONetManager::GetInstance();
        ASSERT_TRUE(net->Init());
        Outcome outcome;
        net->SetCallback(&Outcome::Callback, &outcome);
        ASSERT_TRUE(net->TestServer(&stored)) << c.what;
        ASSERT_TRUE(PumpUntil([&] { return outcome.arrived; }, std::chrono::seconds(60))) << c.what;
        EXPECT_EQ(c.loggedIn, outcome.failed == 0) << c.what;
        net->Done();
    }

    // The profile still keeps no password, and the file holds neither the
    // user name (an enciphered column) nor anything typed in clear.
    EXPECT_FALSE(Config()->GetServerById(id).savePassword);
    const std::string bytes = ReadFile(Config()->GetConfigFile().GetFullPath());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(std::string::npos, bytes.find(peers.Password()));
    EXPECT_EQ(std::string::npos, bytes.find(peers.User()));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
