// The Help menu as the owner uses it: the user guide and the maker's page
// handed to the desktop's opener, the about box, the tips of the day, the
// update check against a web server of the test's own, and a change of the
// interface language while Shop Settings is open.
#include "dialogs/DialogTestSupport.h"
#include "dialogs/LoopbackWebServer.h"
#include "mainframe/SampleShopFixture.h"

#include "dialogs/AboutDialog.h"
#include "dialogs/CheckUpdateDialog.h"
#include "dialogs/DailyTips.h"
#include "dialogs/GaugeDialog.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/Platform.h"
#include "generator/NetManager.h"
#include "mainframe/FrameMenus.h"
#include "model/LanguageManager.h"
#include "settings/ConfigVLO.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsTaxesPage.h"
#include "support/QuietEngine.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

#include <cstdlib>

namespace vostrell {
namespace test {
namespace {

class FrameHelpCommandsTest : public SampleShopFixture {
protected:
    void Command(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        m_frame->GetEventHandler()->ProcessEvent(command);
    }

    // A stand-in for the desktop's opener first on the PATH: it writes each
    // argument it gets on a line of its own.
    wxString FakeOpener() {
        const wxString bin = m_bin.Path();
        const wxString record = bin + wxT("/opened.txt");
        const wxString script = bin + wxT("/xdg-open");
        WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                              std::string(record.utf8_str()) + "'; done\n");
        wxFileName(script).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
        m_path.reset(new ScopedEnv(wxT("PATH"), bin + wxT(":") + wxGetenv(wxT("PATH"))));
        return record;
    }
    static wxString ReadAll(const wxString& path) {
        wxString text;
        wxFFile file(path);
        if (file.IsOpened()) file.ReadAll(&text);
        return text;
    }

    TempDir m_bin;
    std::unique_ptr<ScopedEnv> m_path;
    ModalScript m_script;
};

TEST_F(FrameHelpCommandsTest, TheGuideAndTheMakersPageGoToTheDesktopAsOneArgumentEach) {
    const wxString record = FakeOpener();
    const wxString guide = platform::DataPath(wxT("Help.pdf"));
    ASSERT_TRUE(wxFileName::FileExists(guide)) << "the build prints the guide";
    // F1, as the owner presses it.
    m_frame->Raise();
    m_frame->m_pItemListWindow->SetFocus();
    PumpFor(std::chrono::milliseconds(200));
    wxUIActionSimulator keys;
    keys.Char(WXK_F1);
    ASSERT_TRUE(PumpUntil([&] { return !ReadAll(record).empty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(guide + wxT("\n"), ReadAll(record));

    wxRemoveFile(record);
    Command(ID_MENU_ABOUT_MAKER);
    ASSERT_TRUE(PumpUntil([&] { return !ReadAll(record).empty(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(ReadAll(record).StartsWith(wxT("http://"))) << ReadAll(record);
    EXPECT_EQ(1, ReadAll(record).Freq('\n'));
}

TEST_F(FrameHelpCommandsTest, AboutShowsTheVersionAndTheTipsFollowTheirSetting) {
    wxString version;
    m_script.Then([&](wxDialog* dialog) {
        auto* about = dynamic_cast<CAboutDialog*>(dialog);
        ASSERT_NE(nullptr, about);
        version = about->m_versionText->GetLabel();
        dialog->EndModal(wxID_CANCEL);
    });
    Command(ID_MENU_ABOUT);
    EXPECT_EQ(wxT("Version 3.5, Build 2357"), version);

    // Switched off: not after start-up, but the menu shows them with the box
    // ticked; unticking it switches them on again.
    ConfigVLO::GetInstance()->SetShowDailyTips(false);
    EXPECT_TRUE(m_frame->ShowDailyTips(true));
    bool ticked = false;
    m_script.Then([&](wxDialog* dialog) {
        auto* tips = dynamic_cast<CDailyTips*>(dialog);
        ASSERT_NE(nullptr, tips);
        ticked = tips->m_dontShowAgain->GetValue();
        Tick(tips->m_dontShowAgain, false);
        ClickId(tips, ID_DAILYTIPS_CLOSE);
    });
    Command(ID_MENU_DAILY_TIPS);
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(ConfigVLO::GetInstance()->GetShowDailyTips());
}

// The first time the tips are shown for a settings folder they start at
// the first tip (the welcome) and leave their marker there, a plain text
// file; later they start anywhere, and the marker is never read back nor
// written again. The marker of earlier versions counts the same.
TEST_F(FrameHelpCommandsTest, TheFirstTipsOfASettingsFolderStartAtTheWelcomeAndLeaveTheMarker) {
    const wxString marker = platform::MakerConfigDir() + wxT("/TipsShown.txt");
    const wxString earlier = platform::MakerConfigDir() + wxT("/Config.dat");
    wxRemoveFile(marker);
    wxRemoveFile(earlier);
    // Help → Tips of the Day: whether it was opened at the welcome as the
    // first tips of the folder (a later start is random, and may be the
    // welcome too).
    const auto openedAsFirst = [this] {
        bool first = false;
        m_script.Then([&first](wxDialog* dialog) {
            auto* tips = dynamic_cast<CDailyTips*>(dialog);
            ASSERT_NE(nullptr, tips);
            first = tips->m_startAtFirst;
            EXPECT_TRUE(!first || tips->m_currentTip == 0);
            ClickId(tips, ID_DAILYTIPS_CLOSE);
        });
        Command(ID_MENU_DAILY_TIPS);
        return first;
    };
    EXPECT_TRUE(openedAsFirst());
    std::string text = ReadFile(marker);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ('\n', text.back());
    for (char c : text) EXPECT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << text;
    EXPECT_FALSE(wxFileName::FileExists(earlier));

    // Later: not the first tips any more, and the marker stays as it is,
    // whatever it holds.
    ASSERT_TRUE(WriteFile(marker, "kept"));
    EXPECT_FALSE(openedAsFirst());
    EXPECT_EQ("kept", ReadFile(marker));

    // An owner of an earlier version, whose folder has its marker only.
    ASSERT_TRUE(wxRemoveFile(marker));
    ASSERT_TRUE(WriteFile(earlier, "\x1b\x0e"));
    EXPECT_FALSE(openedAsFirst());
    EXPECT_FALSE(wxFileName::FileExists(marker));
    ASSERT_TRUE(wxRemoveFile(earlier));

    // A folder where the marker belongs: the tips open all the same, at the
    // welcome, and nothing else asks the owner anything.
    ASSERT_TRUE(wxFileName::Mkdir(marker));
    EXPECT_TRUE(openedAsFirst());
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(nullptr, dynamic_cast<wxDialog*>(wxGetActiveWindow()));
    wxFileName::Rmdir(marker);
}

TEST_F(FrameHelpCommandsTest, WithoutTipsToShowTheTipsWindowIsNotShown) {
    const struct {
        const char* what;
        const char* file;  // the English Tips.xml; none when null
    } cases[] = {
        {"missing", nullptr},
        {"unreadable", "<tips><tip>Half a tip"},
        {"another document", "<hints><tip>A tip</tip></hints>"},
        {"without tips", "<tips><tip> </tip></tips>"},
    };
    ConfigVLO::GetInstance()->SetShowDailyTips(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto data = DataWithout({});
        ASSERT_TRUE(data->ok);
        const wxString tips = data->Path() + wxT("/tips");
        ASSERT_TRUE(wxRemoveFile(tips));  // the link to the build's tips
        if (c.file) {
            ASSERT_TRUE(wxFileName::Mkdir(tips + wxT("/English"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
            WriteFile(tips + wxT("/English/Tips.xml"), c.file);
        }
        UseDataFolder(data->Path());
        // Neither the menu nor the start-up shows a window (the script has
        // no step for one).
        Command(ID_MENU_DAILY_TIPS);
        EXPECT_FALSE(m_frame->ShowDailyTips(true));
        PumpFor(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(0, m_script.shown);
}

TEST_F(FrameHelpCommandsTest, CheckForUpdatesAsksTheServiceAndShowsItsAnswer) {
    LoopbackWebServer server;
    server.Set("/api/software/update.xml",
               {200,
                "<response status=\"success\"><message>Vostrell 3.6 is available.</message><software><update>"
                "<url>https://example.com/get</url><release_notes>Faster publishing.</release_notes></update>"
                "</software></response>",
                0});
    // Made before the menu opens it, so that it asks the test's own server.
    CheckUpdateDialog* dialog = m_frame->CheckForUpdatesDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(dialog, dynamic_cast<CheckUpdateDialog*>(wxWindow::FindWindowById(ID_CHECKUPDATE_DIALOG, m_frame)));
    dialog->m_serviceAddress = server.Address();
    Command(ID_MENU_CHECK_UPDATES);
    EXPECT_TRUE(dialog->IsShown());
    ASSERT_TRUE(PumpUntil([&] { return dialog->m_statusText->GetLabel() == wxT("Vostrell 3.6 is available."); }));
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    // The program's own version, as its about box shows it.
    const wxString version = wxString::Format(wxT("app=VLO&version_major=%d&version_minor=%d&version_build=%d"),
                                              kVersionMajor, kVersionMinor, kVersionBuild);
    EXPECT_NE(std::string::npos, requests[0].find(std::string(version.utf8_str())));
    EXPECT_TRUE(dialog->m_downloadLink->IsShown());
    Screenshot(wxT("main-window"));

    // Asked again and the program closed while the slow answer is on its way.
    server.Set("/api/software/update.xml", {200, "<response status=\"success\"><software/></response>", 1500});
    Command(ID_MENU_CHECK_UPDATES);
    ASSERT_TRUE(PumpUntil([&] { return server.Requests().size() == 2; }));
    DestroyFrame();
    // The slow answer reaches nothing of the frame that is gone: the engine
    // ends the request and every event it posted is handled meanwhile.
    CVLONetManager* net = CVLONetManager::GetInstance();
    ASSERT_TRUE(net && net->IsInitialized());
    ASSERT_TRUE(WaitUntilEngineIsQuiet(*net->GetWorker()));
}

TEST_F(FrameHelpCommandsTest, GermanRelabelsTheOpenShopSettingsAndFinishes) {
    CLanguageManager* languages = CLanguageManager::GetInstance();
    wxString finished;
    bool closedAfterwards = false;
    wxString germanTaxes, germanMenu;
    m_script.Then([&](wxDialog* dialog) {
        auto* settings = dynamic_cast<CShopSettings*>(dialog);
        ASSERT_NE(nullptr, settings);
        PumpFor(std::chrono::milliseconds(300));
        CShopSettingsTaxesPage* page = settings->GetTaxesPage();
        const wxString english = page->GetEditRatesButton()->GetLabel();
        ASSERT_GE(languages->ChangeLanguage(wxT("German")), 0);
        CVLOGaugeDlg* gauge = m_frame->m_pGaugeDialog;
        finished = gauge->m_messageLabel->GetLabel();
        closedAfterwards = PumpUntil([&] { return !gauge->IsShown(); }, std::chrono::seconds(30));
        germanTaxes = page->GetEditRatesButton()->GetLabel();
        EXPECT_NE(english, germanTaxes);
        EXPECT_EQ(_("Edit Tax Rates"), germanTaxes);
        germanMenu = m_frame->m_pMenuBar->GetMenuLabel(0);
        test::Screenshot(settings, wxT("shop-settings-german"));
        ASSERT_GE(languages->ChangeLanguage(wxT("English")), 0);
        PumpUntil([&] { return !gauge->IsShown(); }, std::chrono::seconds(30));
        Click(settings->GetCancelButton());
    });
    Command(ID_MENU_TAXES);
    EXPECT_EQ(wxT("Finished"), finished);
    EXPECT_TRUE(closedAfterwards);
    EXPECT_EQ(wxT("&Datei"), germanMenu);
    EXPECT_EQ(wxT("&File"), m_frame->m_pMenuBar->GetMenuLabel(0));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
