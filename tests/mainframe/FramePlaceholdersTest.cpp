// A title or short description the owner never set shows the placeholder of
// the language in force ("Title", "Titel", ...), on the thumbnail, in the
// properties and in the detail view; the placeholder is never taken for the
// owner's text, not after a switch of the interface language made through
// Edit > Settings and back, and not in the saved shop.
#include "dialogs/DialogTestSupport.h"
#include "mainframe/SampleShopFixture.h"

#include "FrameAnswers.h"
#include "controls/CustomTextCtrl.h"
#include "dialogs/GaugeDialog.h"
#include "dialogs/GeneralSettingsDlg.h"
#include "mainframe/FrameMenus.h"
#include "model/LanguageManager.h"
#include "views/ProductDetail.h"

#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/generic/stattextg.h>
#include <wx/testing.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

namespace vostrell {
namespace test {
namespace {

class FramePlaceholdersTest : public SampleShopFixture {
protected:
    void TearDown() override {
        // The next test starts in English whatever this one chose.
        if (CLanguageManager* languages = CLanguageManager::GetInstance()) languages->ChangeLanguage(wxT("English"));
        SampleShopFixture::TearDown();
    }

    void Command(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(command);
        PumpFor(std::chrono::milliseconds(150));
    }

    // Edit > Settings, the language chosen in its list (by the name the list
    // shows now) and OK; the switch's progress window is let close.
    void SwitchLanguageTo(const wxString& key) {
        const wxString shown = wxGetTranslation(key);
        bool chosen = false;
        m_script.Then([&](wxDialog* dialog) {
            auto* settings = dynamic_cast<CGeneralSettings*>(dialog);
            ASSERT_NE(nullptr, settings);
            PumpFor(std::chrono::milliseconds(100));
            Choose(settings->GetLanguageCombo(), shown);
            chosen = settings->GetLanguageCombo()->GetValue() == wxGetTranslation(key);
            ClickId(dialog, wxID_OK);
        });
        Command(ID_MENU_SETTINGS);
        EXPECT_TRUE(chosen) << key;
        PumpUntil([&] { return !m_frame->m_pGaugeDialog || !m_frame->m_pGaugeDialog->IsShown(); },
                  std::chrono::seconds(30));
        PumpFor(std::chrono::milliseconds(200));
        wxString current;
        CLanguageManager::GetInstance()->GetCurrentLanguage(current);
        ASSERT_EQ(key, current);
    }

    ProductData Stored(int32_t group, int32_t product) {
        ProductData data;
        EXPECT_GE(CProductManager::GetInstance()->GetProduct(group, product, data), 0);
        return data;
    }

    // What every view shows of the product's title and short description,
    // and what the thumbnail would hand back.
    void ExpectPlaceholdersShown(int32_t group, int32_t product, const std::string& when) {
        SCOPED_TRACE(when);
        const ProductData stored = Stored(group, product);
        EXPECT_FALSE(stored.mainHeaderIsSet);
        EXPECT_FALSE(stored.secondaryHeaderIsSet);
        EXPECT_EQ(_("Title"), stored.mainHeader);
        EXPECT_EQ(_("Short Description"), stored.secondaryHeader);
        CProduct* thumbnail = Thumbnail(group, product);
        ASSERT_NE(nullptr, thumbnail);
        EXPECT_EQ(_("Title"), thumbnail->GetTitleDisplayText());
        EXPECT_EQ(_("Short Description"), thumbnail->GetShortLine1());
        ProductData fromCard;
        ASSERT_TRUE(thumbnail->GetProduct(fromCard));
        EXPECT_FALSE(fromCard.mainHeaderIsSet);
        EXPECT_FALSE(fromCard.secondaryHeaderIsSet);
        EXPECT_EQ(_("Title"), m_frame->m_pTitleText->GetValue());
        EXPECT_EQ(_("Short Description"), m_frame->m_pShortDescriptionText->GetValue());
        if (CProductDetail* detail = m_frame->m_pProductDetail) {
            EXPECT_EQ(_("Title"), detail->GetTitleLabel()->GetLabel());
            EXPECT_EQ(_("Short Description"), detail->GetShortLabel()->GetLabel());
        }
    }

    ModalScript m_script;
};

TEST_F(FramePlaceholdersTest, ASwitchToGermanAndBackLeavesTheUnsetTextsUnset) {
    LoadSampleShop();
    int32_t plants = Group(wxT("Plants"));
    const int32_t lavender = Product(plants, wxT("Lavender"));
    // A new product, only priced: its title and short description are never
    // set. It is shown in the detail view as well.
    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, plants, lavender, 0);
    PumpFor(std::chrono::milliseconds(100));
    wxTEST_DIALOG(ClickToolAt(m_frame->m_pSearchToolBar, 0), AnsweredWarning(wxYES).Optional());
    int32_t added = -1;
    ASSERT_GE(CProductManager::GetInstance()->GetTheSelectedProduct(plants, added), 0);
    m_frame->m_pRetailPriceText->SetFocus();
    PumpFor(std::chrono::milliseconds(100));
    m_frame->m_pRetailPriceText->SelectAll();
    wxUIActionSimulator keys;
    keys.Text("7.50");
    PumpFor(std::chrono::milliseconds(150));
    m_frame->m_pItemListWindow->SetFocus();
    PumpFor(std::chrono::milliseconds(200));
    Command(ID_MENU_PRODUCT_DETAIL);
    ExpectPlaceholdersShown(plants, added, "English");

    SwitchLanguageTo(wxT("German"));
    ASSERT_NE(wxT("Title"), _("Title")) << "no German catalogue";
    ExpectPlaceholdersShown(plants, added, "German");
    Screenshot(wxT("placeholders_after_switch_to_german"));

    // Saved in German: the file holds no placeholder as text, in any language.
    wxTEST_DIALOG(Command(ID_MENU_SAVE_SHOP), AnsweredWarning(wxYES).Optional());
    wxString products;
    ASSERT_TRUE(wxFFile(m_shopDir.File(wxT("Garden Shop_files/products.xml"))).ReadAll(&products, wxConvUTF8));
    for (const wxChar* placeholder : {wxT(">Titel<"), wxT(">Kurzbeschreibung<"), wxT(">Title<"),
                                      wxT(">Short Description<")})
        EXPECT_FALSE(products.Contains(placeholder)) << placeholder;

    SwitchLanguageTo(wxT("English"));
    ExpectPlaceholdersShown(plants, added, "back in English");
    Screenshot(wxT("placeholders_after_switch_back"));

    // Opened again, it is still a product without title or short description.
    ASSERT_EQ(0L, ProjectManager::GetInstance()->LoadProject(m_shopDir.File(wxT("Garden Shop.vlo"))));
    PumpFor(std::chrono::milliseconds(200));
    const ProductData reopened = Stored(plants, added);
    EXPECT_FALSE(reopened.mainHeaderIsSet);
    EXPECT_FALSE(reopened.secondaryHeaderIsSet);
    EXPECT_EQ(750, reopened.price);
}

}  // namespace
}  // namespace test
}  // namespace vostrell
