// The notices that can be silenced and the dialog that switches them back
// on, over a private settings file.
#include "dialogs/HelpDialogs.h"
#include "dialogs/SilencedNotices.h"
#include "DialogTestSupport.h"
#include "foundation/Platform.h"
#include "foundation/RegionalForms.h"
#include "model/LanguageManager.h"
#include "settings/SettingsSchema.h"

#include <sqlite3.h>
#include <wx/frame.h>
#include <wx/stattext.h>

namespace vostrell {
namespace test {
namespace {

class NoticesTest : public SettingsFixture {};

// One notice of each kind, with the setting it governs.
struct NoticeKind {
    const char* name;
    std::function<SilenceableNotice*(wxWindow*)> make;
    bool (ConfigVLO::*get)();
    bool hasCancel;
};

std::vector<NoticeKind> Kinds() {
    return {
        {"OtherHostingWarning", [](wxWindow* p) { return new OtherHostingWarning(p, wxT("Warning"), wxSize(400, 300)); },
         &ConfigVLO::GetShowHostingWarnings, true},
        {"PreviewWarningDlg",
         [](wxWindow* p) { return new PreviewWarningDlg(p, wxT("Preview Warning"), wxSize(400, 300)); },
         &ConfigVLO::GetShowPreviewWarnings, true},
        {"PriceWarning", [](wxWindow* p) { return new PriceWarning(p, wxT("Price Warning"), wxSize(400, 300)); },
         &ConfigVLO::GetShowPriceWarning, false},
        {"PublishWarning",
         [](wxWindow* p) { return new PublishWarning(p, wxT("Publish Warning"), wxSize(400, 300)); },
         &ConfigVLO::GetShowPublishWarnings, true},
    };
}

TEST_F(NoticesTest, ATickedBoxSilencesTheNoticeWhateverButtonEndsIt) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxT("Owner"));
    for (const NoticeKind& kind : Kinds()) {
        ASSERT_TRUE((Config()->*kind.get)()) << kind.name;
        // Ticked, then Cancel (or, for the price notice, the close box).
        {
            ModalScript script;
            script.Then([&kind](wxDialog* dialog) {
                SilenceableNotice* notice = static_cast<SilenceableNotice*>(dialog);
                Tick(notice->m_dontShowAgain, true);
                // Written at once, before the dialog ends.
                EXPECT_FALSE((Config()->*kind.get)()) << kind.name;
                Screenshot(notice, wxString(wxT("Notice-")) + kind.name);
                if (kind.hasCancel)
                    ClickId(notice, wxID_CANCEL);
                else
                    notice->Close();
            });
            SilenceableNotice* notice = kind.make(frame);
            EXPECT_EQ(wxID_CANCEL, notice->ShowModal()) << kind.name;
            notice->Destroy();
            EXPECT_FALSE((Config()->*kind.get)()) << kind.name;
        }
        // Ticked and cleared again, then OK: still shown.
        {
            ModalScript script;
            script.Then([](wxDialog* dialog) {
                SilenceableNotice* notice = static_cast<SilenceableNotice*>(dialog);
                Tick(notice->m_dontShowAgain, true);
                Tick(notice->m_dontShowAgain, false);
                ClickId(notice, wxID_OK);
            });
            SilenceableNotice* notice = kind.make(frame);
            EXPECT_EQ(wxID_OK, notice->ShowModal()) << kind.name;
            notice->Destroy();
            EXPECT_TRUE((Config()->*kind.get)()) << kind.name;
        }
    }
    frame->Destroy();
}

TEST_F(NoticesTest, EscapeClicksCancelOrTheOnlyButton) {
    for (const NoticeKind& kind : Kinds()) {
        ModalScript script;
        script.Then([](wxDialog* dialog) {
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = WXK_ESCAPE;
            key.SetEventObject(dialog);
            dialog->GetEventHandler()->ProcessEvent(key);
        });
        SilenceableNotice* notice = kind.make(nullptr);
        EXPECT_EQ(kind.hasCancel, notice->FindWindow(wxID_CANCEL) != nullptr) << kind.name;
        EXPECT_FALSE(notice->m_dontShowAgain->GetValue());
        EXPECT_EQ(ID_NOTICE_DONTSHOW, notice->m_dontShowAgain->GetId());
        // As large as the contents need, not the 400 x 300 asked for.
        EXPECT_NE(wxSize(400, 300), notice->GetSize()) << kind.name;
        EXPECT_EQ(kind.hasCancel ? wxID_CANCEL : wxID_OK, notice->ShowModal()) << kind.name;
        notice->Destroy();
    }
}

// Enter, typed as the owner types it, goes on: the notices stand before an
// action the owner asked for.
TEST_F(NoticesTest, EnterAnswersOk) {
    for (const NoticeKind& kind : Kinds()) {
        ModalScript script;
        wxWindow* focused = nullptr;
        script.Then([&focused, &kind](wxDialog* dialog) {
            PumpFor(std::chrono::milliseconds(300));
            focused = wxWindow::FindFocus();
            Screenshot(dialog, wxString(wxT("Notice-Enter-")) + kind.name);
            wxUIActionSimulator().Char(WXK_RETURN);
            PumpUntil([dialog] { return !dialog->IsModal(); }, std::chrono::seconds(30));
        });
        SilenceableNotice* notice = kind.make(nullptr);
        EXPECT_EQ(wxID_OK, notice->ShowModal()) << kind.name;
        EXPECT_EQ(notice->FindWindow(wxID_OK), focused) << kind.name;
        notice->Destroy();
    }
}

TEST_F(NoticesTest, TextsAndLabelsAreKeptToTheLetter) {
    std::unique_ptr<SilenceableNotice> price(new PriceWarning(nullptr, wxT("Price Warning"), wxSize(400, 300)));
    EXPECT_EQ(wxString(wxT("Don")) + wxUniChar(0x2019) + wxT("t show this message again"),
              price->m_dontShowAgain->GetLabel());
    std::unique_ptr<SilenceableNotice> hosting(new OtherHostingWarning(nullptr, wxT("Warning"), wxSize(400, 300)));
    EXPECT_EQ(wxT("Don't show again"), hosting->m_dontShowAgain->GetLabel());
    bool found = false;
    for (wxWindow* child : hosting->GetChildren())
        if (wxStaticText* text = dynamic_cast<wxStaticText*>(child))
            found |= text->GetLabel() == wxT("Please be aware that PHP 7.4 or higher, with its XML extension, needs to be\n installed by your hosting provider for Vostrell to work properly.");
    EXPECT_TRUE(found);
    // Made by its class name (the object is the caller's to delete).
    std::unique_ptr<wxObject> byName(wxCreateDynamicObject(wxT("PublishWarning")));
    EXPECT_NE(nullptr, dynamic_cast<PublishWarning*>(byName.get()));
}

// ---- The switches ----

class HelpDialogsTest : public SettingsFixture {
protected:
    std::vector<bool> Stored() {
        bool s[7] = {};
        EXPECT_TRUE(Config()->GetWarningSettings(s[0], s[1], s[2], s[3], s[4], s[5], s[6]));
        return std::vector<bool>(s, s + 7);
    }
    static std::vector<bool> Boxes(HelpDialogs& d) {
        // In the store's order: save project, tips, publish, preview, hosting, new products, prices.
        return {d.m_saveProjectCheck->GetValue(), d.m_showTipsCheck->GetValue(), d.m_publishCheck->GetValue(),
                d.m_previewCheck->GetValue(),     d.m_hostingCheck->GetValue(),  d.m_addItemCheck->GetValue(),
                d.m_priceCheck->GetValue()};
    }
    // The main window's sequence: load, run, store on OK.
    int Run(HelpDialogs& dialog) {
        dialog.LoadSettings();
        const int answer = dialog.ShowModal();
        if (answer == wxID_OK) dialog.SaveSettings();
        return answer;
    }
};

TEST_F(HelpDialogsTest, OkStoresEachBoxUnderItsOwnKeyAndCancelNothing) {
    HelpDialogs dialog(nullptr, wxT("Help and Warning Dialogs"));
    EXPECT_EQ(ID_HELPDIALOGS, dialog.GetId());
    EXPECT_EQ(std::vector<bool>(7, false), Boxes(dialog));  // unticked when built
    ASSERT_EQ(std::vector<bool>(7, true), Stored());
    {
        ModalScript script;
        script.Then([](wxDialog* d) {
            HelpDialogs* h = static_cast<HelpDialogs*>(d);
            EXPECT_EQ(std::vector<bool>(7, true), Boxes(*h));
            Screenshot(h, wxT("HelpDialogs"));
            h->m_priceCheck->SetValue(false);
            ClickId(h, wxID_OK);
        });
        EXPECT_EQ(wxID_OK, Run(dialog));
    }
    EXPECT_EQ((std::vector<bool>{true, true, true, true, true, true, false}), Stored());

    // Each box reaches its own key, not the one at its place on the screen.
    {
        ModalScript script;
        script.Then([](wxDialog* d) {
            HelpDialogs* h = static_cast<HelpDialogs*>(d);
            h->m_showTipsCheck->SetValue(false);
            h->m_addItemCheck->SetValue(false);
            h->m_priceCheck->SetValue(true);
            ClickId(h, wxID_OK);
        });
        Run(dialog);
    }
    EXPECT_EQ((std::vector<bool>{true, false, true, true, true, false, true}), Stored());

    // Cancel stores nothing; the next opening shows the stored values.
    {
        ModalScript script;
        script.Then([](wxDialog* d) {
            HelpDialogs* h = static_cast<HelpDialogs*>(d);
            for (wxCheckBox* box : {h->m_saveProjectCheck, h->m_previewCheck, h->m_publishCheck})
                box->SetValue(false);
            ClickId(h, wxID_CANCEL);
        });
        EXPECT_EQ(wxID_CANCEL, Run(dialog));
    }
    EXPECT_EQ((std::vector<bool>{true, false, true, true, true, false, true}), Stored());
    dialog.LoadSettings();
    EXPECT_EQ((std::vector<bool>{true, false, true, true, true, false, true}), Boxes(dialog));
}

TEST_F(HelpDialogsTest, ASilencedNoticeCanBeSwitchedOnAgain) {
    {
        ModalScript script;
        script.Then([](wxDialog* d) {
            Tick(static_cast<SilenceableNotice*>(d)->m_dontShowAgain, true);
            ClickId(d, wxID_OK);
        });
        PreviewWarningDlg notice(nullptr, wxT("Preview Warning"), wxSize(400, 300));
        notice.ShowModal();
    }
    HelpDialogs dialog(nullptr, wxT("Help and Warning Dialogs"));
    dialog.LoadSettings();
    EXPECT_FALSE(dialog.m_previewCheck->GetValue());
    dialog.m_previewCheck->SetValue(true);
    EXPECT_TRUE(dialog.SaveSettings());
    EXPECT_TRUE(Config()->GetShowPreviewWarnings());
}

TEST_F(HelpDialogsTest, ASettingThatCannotBeReadLeavesItsBoxUnticked) {
    // Another program stores ShowPublishWarnings in the wrong format.
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(schema::SharedSettingsFile().GetFullPath().utf8_str(), &db));
    sqlite3_busy_timeout(db, 2000);
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "UPDATE TExtraSettings SET ESFormat = 2 WHERE ESName = 'ShowPublishWarnings'",
                                      nullptr, nullptr, nullptr));
    sqlite3_close(db);
    ASSERT_TRUE(CDataBaseManager::GetInstance()->BeginTransaction());
    ASSERT_TRUE(CDataBaseManager::GetInstance()->CommitTransaction());

    HelpDialogs dialog(nullptr, wxT("Help and Warning Dialogs"));
    for (wxCheckBox* box : {dialog.m_publishCheck, dialog.m_previewCheck, dialog.m_priceCheck}) box->SetValue(true);
    EXPECT_TRUE(dialog.LoadSettings());
    // Read before the failure: ticked; from it on: unticked, not left over.
    EXPECT_EQ((std::vector<bool>{true, true, false, false, false, false, false}), Boxes(dialog));
}

TEST_F(HelpDialogsTest, ChangeLanguageRelabelsEverything) {
    HelpDialogs dialog(nullptr, wxT("Help and Warning Dialogs"));
    CLanguageManager* languages = CLanguageManager::GetInstance();
    ASSERT_EQ(0, languages->Init(platform::DataPath(wxT("Languages")), wxT("German"), nullptr));
    EXPECT_TRUE(dialog.ChangeLanguage());
    EXPECT_EQ(wxT("Hilfe- und Warndialoge"), dialog.GetTitle());
    EXPECT_EQ(wxT("Dialoge anzeigen"), dialog.m_headingText->GetLabel());
    // The amount as the window writes money under the regional settings.
    EXPECT_EQ(wxT("Warnung bei Preisen über ") + ShownMoney(MoneyAmount(999999), wxT("$")) + wxT(" anzeigen."),
              dialog.m_priceCheck->GetLabel());
    EXPECT_EQ(wxT("&Abbrechen"), dialog.m_cancelButton->GetLabel());
    EXPECT_EQ(wxT("Abbrechen"), dialog.m_cancelButton->GetLabelText());
    dialog.LoadSettings();
    dialog.Show();
    Screenshot(&dialog, wxT("HelpDialogs-German"));
    const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
    for (wxWindow* w : {static_cast<wxWindow*>(dialog.m_hostingCheck), static_cast<wxWindow*>(dialog.m_cancelButton)})
        EXPECT_TRUE(client.Contains(w->GetRect()));
    dialog.Hide();
    delete languages;
    dialog.ChangeLanguage();
    EXPECT_EQ(wxT("Show warning for adding new products."), dialog.m_addItemCheck->GetLabel());
}

}  // namespace
}  // namespace test
}  // namespace vostrell
