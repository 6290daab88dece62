// What the main window does not show at start is built when the owner first
// needs it: it is not there after the sample shop opened, and when it is
// first reached after a change of the interface language it speaks that
// language and shows the data in force then.
#include "dialogs/DialogTestSupport.h"
#include "dialogs/LoopbackWebServer.h"
#include "mainframe/SampleShopFixture.h"

#include "dialogs/CheckUpdateDialog.h"
#include "dialogs/GaugeDialog.h"
#include "dialogs/GeneralSettingsDlg.h"
#include "dialogs/HelpDialogs.h"
#include "mainframe/FrameMenus.h"
#include "model/LanguageManager.h"
#include "settings/ConfigVLO.h"

#include <functional>

namespace vostrell {
namespace test {
namespace {

class FrameLazyWindowsTest : public SampleShopFixture {
protected:
    void TearDown() override {
        // The next test starts in English whatever this one chose.
        if (CLanguageManager* languages = CLanguageManager::GetInstance())
            if (m_switched) languages->ChangeLanguage(wxT("English"));
        SampleShopFixture::TearDown();
    }

    void Command(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        m_frame->GetEventHandler()->ProcessEvent(command);
    }

    // The interface switched to German as the general settings do it; the
    // switch's own progress window is let close.
    void SwitchToGerman() {
        ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("German")), 0);
        m_switched = true;
        PumpUntil([&] { return !m_frame->m_pGaugeDialog || !m_frame->m_pGaugeDialog->IsShown(); },
                  std::chrono::seconds(3));
        ASSERT_NE(wxT("&Cancel"), _("&Cancel")) << "no German catalogue";
    }

    ModalScript m_script;
    bool m_switched = false;
};

TEST_F(FrameLazyWindowsTest, WindowsNotSeenAtStartAreNotBuiltBeforeTheirFirstUse) {
    LoadSampleShop();
    const struct {
        const char* what;
        std::function<wxWindow*()> window;
    } cases[] = {
        {"progress", [&] { return m_frame->m_pGaugeDialog; }},
        {"general settings", [&] { return m_frame->m_pGeneralSettingsDialog; }},
        {"help and warning dialogs", [&] { return m_frame->m_pHelpDialogs; }},
        {"check for updates", [&] { return m_frame->m_pCheckUpdateDialog; }},
        {"shop settings", [&] { return reinterpret_cast<wxWindow*>(m_frame->m_pShopSettingsDialog); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nullptr, c.window());
    }
}

TEST_F(FrameLazyWindowsTest, TheProgressWindowFirstShownByALanguageSwitchSpeaksTheNewLanguage) {
    LoadSampleShop();
    ASSERT_EQ(nullptr, m_frame->m_pGaugeDialog);
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("German")), 0);
    m_switched = true;
    CVLOGaugeDlg* gauge = m_frame->m_pGaugeDialog;
    ASSERT_NE(nullptr, gauge);
    EXPECT_EQ(m_frame, gauge->GetParent());
    EXPECT_NE(wxT("&Cancel"), _("&Cancel")) << "no German catalogue";
    EXPECT_EQ(_("&Cancel"), gauge->m_cancelButton->GetLabel());
    EXPECT_EQ(_("&OK"), gauge->m_okButton->GetLabel());
    EXPECT_EQ(_("Loading Themes"), gauge->GetTitle());
    // It closes by itself after the switch, as it did when built at start.
    EXPECT_TRUE(PumpUntil([&] { return !gauge->IsShown(); }, std::chrono::seconds(3)));
    EXPECT_TRUE(m_frame->IsEnabled());
}

TEST_F(FrameLazyWindowsTest, SettingsFirstOpenedAfterASwitchToGermanSpeakGermanAndShowTheSettings) {
    LoadSampleShop();
    SwitchToGerman();
    ConfigVLO* config = ConfigVLO::GetInstance();
    config->SetShowDailyTips(false);
    bool autogeneration = false, loadLastShop = false, autoSave = false;
    int autoSaveMillis = 0;
    wxString skin, language;
    ASSERT_TRUE(config->GetGeneralSettings(autogeneration, loadLastShop, autoSave, autoSaveMillis, skin, language));
    ASSERT_TRUE(config->SetGeneralSettings(autogeneration, loadLastShop, true, 7 * 60 * 1000, skin, language));

    // Edit > Settings: the language in force is the one chosen.
    wxString title, minutes, cancel;
    m_script.Then([&](wxDialog* dialog) {
        auto* settings = dynamic_cast<CGeneralSettings*>(dialog);
        ASSERT_NE(nullptr, settings);
        PumpFor(std::chrono::milliseconds(200));
        test::Screenshot(dialog, wxT("general_settings_first_opened_in_german"));
        title = dialog->GetTitle();
        minutes = settings->GetAutoSaveMinutes()->GetValue();
        cancel = dialog->FindWindow(wxID_CANCEL) ? dialog->FindWindow(wxID_CANCEL)->GetLabel() : wxString();
        dialog->EndModal(wxID_CANCEL);
    });
    Command(ID_MENU_SETTINGS);
    EXPECT_EQ(_("General Settings"), title);
    EXPECT_NE(wxT("General Settings"), title);
    EXPECT_EQ(wxT("7"), minutes);
    EXPECT_EQ(_("&Cancel"), cancel);

    // Help > Help Dialogs: the boxes follow the settings stored.
    bool tipsTicked = true;
    wxString helpTitle, tipsLabel;
    m_script.Then([&](wxDialog* dialog) {
        auto* help = dynamic_cast<HelpDialogs*>(dialog);
        ASSERT_NE(nullptr, help);
        PumpFor(std::chrono::milliseconds(200));
        test::Screenshot(dialog, wxT("help_dialogs_first_opened_in_german"));
        helpTitle = dialog->GetTitle();
        tipsTicked = help->m_showTipsCheck->GetValue();
        tipsLabel = help->m_cancelButton->GetLabel();
        dialog->EndModal(wxID_CANCEL);
    });
    Command(ID_MENU_HELP_DIALOGS);
    EXPECT_EQ(_("Help and Warning Dialogs"), helpTitle);
    EXPECT_NE(wxT("Help and Warning Dialogs"), helpTitle);
    EXPECT_FALSE(tipsTicked);
    EXPECT_EQ(_("&Cancel"), tipsLabel);
}

TEST_F(FrameLazyWindowsTest, CheckForUpdatesFirstOpenedAfterASwitchToGermanSpeaksGerman) {
    LoadSampleShop();
    SwitchToGerman();
    LoopbackWebServer server;
    server.Set("/api/software/update.xml",
               {200,
                "<response status=\"success\"><message>Vostrell 3.6 is available.</message><software><update>"
                "<url>https://example.com/get</url><release_notes>Faster publishing.</release_notes></update>"
                "</software></response>",
                0});
    // The window asks the test's own server: it is made (in German) before
    // the menu opens it, as the menu would make it.
    ASSERT_EQ(nullptr, m_frame->m_pCheckUpdateDialog);
    CheckUpdateDialog* dialog = m_frame->CheckForUpdatesDialog();
    ASSERT_NE(nullptr, dialog);
    dialog->m_serviceAddress = server.Address();
    Command(ID_MENU_CHECK_UPDATES);
    EXPECT_EQ(dialog, m_frame->m_pCheckUpdateDialog);
    EXPECT_TRUE(dialog->IsShown());
    ASSERT_TRUE(PumpUntil([&] { return dialog->m_statusText->GetLabel() == wxT("Vostrell 3.6 is available."); }));
    EXPECT_EQ(_("Check for Updates"), dialog->GetTitle());
    EXPECT_NE(wxT("Check for Updates"), dialog->GetTitle());
    EXPECT_EQ(_("Release Notes:"), dialog->m_notesLabel->GetLabel());
    test::Screenshot(dialog, wxT("check_updates_first_opened_in_german"));
    wxWindow* close = dialog->FindWindow(wxID_CLOSE);
    ASSERT_NE(nullptr, close);
    Click(close);
    EXPECT_FALSE(dialog->IsShown());
}

}  // namespace
}  // namespace test
}  // namespace vostrell
