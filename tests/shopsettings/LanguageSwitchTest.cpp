// The shop settings after the interface language changes while the program
// runs: the dialog, built in one language, is laid out again for the texts
// of the next, as a fresh start in that language lays it out.
#include "SampleShopFixture.h"

#include "DialogTestSupport.h"
#include "ShopSettingsByMenu.h"

#include "controls/ToolBarBook.h"
#include "dialogs/FTPSettingsDlg.h"
#include "mainframe/FrameMenus.h"
#include "model/LanguageManager.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsServerPage.h"
#include "shopsettings/ShopSettingsYourShopPage.h"

#include <wx/bookctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/filefn.h>

#include <functional>
#include <utility>

namespace vostrell {
namespace test {
namespace {

class LanguageSwitchTest : public SampleShopFixture {
protected:
    void SetUp() override {
        SampleShopFixture::SetUp();
        LoadSampleShop();
    }
    void TearDown() override {
        CLanguageManager::GetInstance()->ChangeLanguage(wxT("English"));
        PumpFor(std::chrono::milliseconds(100));
        SampleShopFixture::TearDown();
    }
    void Switch(const wxString& language) {
        ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(language), 0) << language;
        PumpFor(std::chrono::milliseconds(100));
    }
    // Opens the shop settings through a menu command of the frame; `body`
    // drives the dialog and must end it.
    void Open(int menuId, std::function<void(CShopSettings*)> body) {
        OpenShopSettingsByMenu(m_frame, menuId, m_script, std::move(body));
    }
    ModalScript m_script;
};

// No two controls of a window lie over each other, none runs out of the
// window and no caption is cut short of its text; the pages of a book are
// checked where they show.
void ExpectLaidOut(wxWindow* window, const wxString& where) {
    std::vector<wxWindow*> shown;
    for (wxWindow* child : window->GetChildren())
        if (child->IsShown() && !child->IsTopLevel()) shown.push_back(child);
    const bool book = dynamic_cast<wxBookCtrlBase*>(window) != nullptr;
    const wxRect room(wxPoint(0, 0), window->GetClientSize());
    for (size_t i = 0; i < shown.size(); ++i) {
        const wxRect a = shown[i]->GetRect();
        EXPECT_TRUE(book || room.Contains(a)) << where << ": " << shown[i]->GetClassInfo()->GetClassName() << " \""
                                      << shown[i]->GetLabel() << "\" " << a.x << "," << a.y << " " << a.width << "x"
                                      << a.height << " out of " << room.width << "x" << room.height;
        if (auto* text = dynamic_cast<wxStaticText*>(shown[i])) {
            EXPECT_GE(a.width, text->GetBestSize().x) << where << ": \"" << text->GetLabel() << "\" cut short";
        }
        if (book) continue;
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const wxRect b = shown[j]->GetRect();
            EXPECT_FALSE(a.Intersects(b))
                << where << ": " << shown[i]->GetClassInfo()->GetClassName() << " \"" << shown[i]->GetLabel()
                << "\" " << a.x << "," << a.y << " " << a.width << "x" << a.height << " over "
                << shown[j]->GetClassInfo()->GetClassName() << " \"" << shown[j]->GetLabel() << "\" " << b.x << ","
                << b.y << " " << b.width << "x" << b.height;
        }
    }
    for (wxWindow* child : shown) ExpectLaidOut(child, where);
}

// The program starts in English, the dialog is first opened and looked
// through in German, then the language becomes Spanish and the dialog is
// opened again: every page and tab is laid out for the Spanish texts.
TEST_F(LanguageSwitchTest, ShopSettingsAreLaidOutAgainForTheNextLanguage) {
    for (const wxString language : {wxT("German"), wxT("Spanish"), wxT("English")}) {
        Switch(language);
        if (language != wxT("English")) {
            ASSERT_NE(wxT("Shop Settings"), _("Shop Settings")) << "no catalogue";
        }
        Open(ID_MENU_YOUR_SHOP, [&](CShopSettings* dialog) {
            for (int page = 0; page < SHOPSETTINGS_PAGE_COUNT; ++page) {
                dialog->ShowPage(page);
                PumpFor(std::chrono::milliseconds(100));
                const int tabs = page == SHOPSETTINGS_YOURSHOP ? 3 : 1;
                for (int tab = 0; tab < tabs; ++tab) {
                    if (page == SHOPSETTINGS_YOURSHOP) {
                        dialog->GetYourShopPage()->m_notebook->SetSelection(tab);
                        PumpFor(std::chrono::milliseconds(150));
                    }
                    const wxString where = wxString::Format(wxT("%s page %d tab %d"), language, page, tab);
                    ExpectLaidOut(dialog->GetPage(page), where);
                    if (page == SHOPSETTINGS_YOURSHOP && tab == 1)
                        test::Screenshot(dialog, wxT("shopsettings_pages_after_switch_to_") + language.Lower());
                }
            }
            ClickId(dialog, wxID_CANCEL);
        });
    }
}

// "My Servers", made when the shop settings are first opened, takes the title
// of the language chosen later.
TEST_F(LanguageSwitchTest, MyServersTitleFollowsTheLanguage) {
    Open(ID_MENU_SERVER, [](CShopSettings* dialog) { ClickId(dialog, wxID_CANCEL); });
    for (const wxString language : {wxT("German"), wxT("Spanish"), wxT("English")}) {
        Switch(language);
        wxString title;
        Open(ID_MENU_SERVER, [&](CShopSettings* dialog) {
            m_script.Then([&](wxDialog* shown) {
                auto* servers = dynamic_cast<FTPSettingsDlg*>(shown);
                ASSERT_NE(nullptr, servers);
                PumpFor(std::chrono::milliseconds(150));
                title = servers->GetTitle();
                // The name the window system shows, as the owner reads it.
                if (wxFileExists(wxT("/usr/bin/xdotool"))) {
                    wxArrayString found, errors;
                    wxExecute(wxT("xdotool search --onlyvisible --name \"^") + _("My Servers") + wxT("$\""), found,
                              errors, wxEXEC_BLOCK);
                    EXPECT_FALSE(found.empty()) << language << ": no window named " << _("My Servers");
                }
                test::Screenshot(servers, wxT("myservers_after_switch_to_") + language.Lower());
                ClickId(servers, wxID_CANCEL);
            });
            Click(dialog->GetServerPage()->m_addEdit);
            ClickId(dialog, wxID_CANCEL);
        });
        EXPECT_EQ(_("My Servers"), title) << language;
    }
    EXPECT_EQ(wxT("My Servers"), _("My Servers"));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
