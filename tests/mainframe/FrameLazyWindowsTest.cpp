// What the main window does not show at start is built when the owner first
// needs it: it is not there after the sample shop opened, and when it is
// first reached after a change of the interface language it speaks that
// language and shows the data in force then.
#include "dialogs/DialogTestSupport.h"
#include "dialogs/LoopbackWebServer.h"
#include "mainframe/SampleShopFixture.h"
#include "support/RegionalNumbers.h"

#include "dialogs/CheckUpdateDialog.h"
#include "dialogs/GaugeDialog.h"
#include "dialogs/GeneralSettingsDlg.h"
#include "dialogs/HelpDialogs.h"
#include "foundation/RegionalForms.h"
#include "model/StoreData.h"
#include "model/WeightUnits.h"
#include "project/ProjectManager.h"
#include "foundation/TextHelpers.h"
#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "foundation/MoneyHelpers.h"
#include "mainframe/FrameMenus.h"
#include "model/LanguageManager.h"
#include "model/PagesManager.h"
#include "richtext/CustomRichEditorControl.h"
#include "richtext/RichEditorView.h"
#include "views/ImageSlots.h"
#include "views/ProductDetail.h"
#include "views/StaticPage.h"
#include "settings/ConfigVLO.h"

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/uiaction.h>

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
                  std::chrono::seconds(30));
        ASSERT_NE(wxT("&Cancel"), _("&Cancel")) << "no German catalogue";
    }

    // The first product, group by group, for which `wanted` holds; false
    // when none does.
    static bool FirstProduct(const std::function<bool(int32_t group, int32_t id, const ProductData&)>& wanted,
                             int32_t& group, int32_t& id) {
        std::map<int32_t, CategoryData> groups;
        CCategoriesManager::GetInstance()->GetAllCategories(groups);
        for (const auto& g : groups)
            for (int32_t product : ProductsOf(g.first)) {
                ProductData data;
                if (CProductManager::GetInstance()->GetProduct(g.first, product, data) >= 0 &&
                    wanted(g.first, product, data)) {
                    group = g.first;
                    id = product;
                    return true;
                }
            }
        return false;
    }

    // The first page whose rich-text editor is built; null when none is.
    CStaticPage* BuiltPageEditor() const {
        CStaticPagesCollection* pages = m_frame->m_pStaticPagesCollection;
        for (size_t i = 0; pages && i < pages->GetCount(); ++i)
            if (CStaticPage* page = pages->GetPageAt(int32_t(i)))
                if (page->IsEditorBuilt()) return page;
        return nullptr;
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
        // The More Options tab is there, its fields are not.
        {"more options' fields", [&] { return m_frame->FindWindow(ID_INTERFAZ_WEIGHT); }},
        // The pages are listed, their editors wait for the Pages view.
        {"page editors", [&]() -> wxWindow* { return BuiltPageEditor(); }},
        // The item list is shown; the detail view waits for a product.
        {"product detail", [&] { return m_frame->m_pProductDetail; }},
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
    EXPECT_TRUE(PumpUntil([&] { return !gauge->IsShown(); }, std::chrono::seconds(30)));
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

// Help Dialogs in a shop whose currency is the euro tells the price
// notice's limit in euros.
TEST_F(FrameLazyWindowsTest, HelpDialogsTellThePriceLimitInTheShopsCurrency) {
    LoadSampleShop();
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    store.currency = 1;  // EUR
    ProjectManager::GetInstance()->SetProject(store);
    ASSERT_EQ(wxT("EUR"), GetCurrencyCode(1));
    wxString price;
    m_script.Then([&](wxDialog* dialog) {
        auto* help = dynamic_cast<HelpDialogs*>(dialog);
        ASSERT_NE(nullptr, help);
        PumpUntil(
            [help] {
                return help->IsShownOnScreen() &&
                       help->m_priceCheck->GetSize().x >= help->m_priceCheck->GetBestSize().x;
            },
            std::chrono::seconds(30));
        price = help->m_priceCheck->GetLabel();
        EXPECT_GE(help->m_priceCheck->GetSize().x, help->m_priceCheck->GetBestSize().x);
        test::Screenshot(dialog, wxT("help_dialogs_in_euros"));
        dialog->EndModal(wxID_CANCEL);
    });
    Command(ID_MENU_HELP_DIALOGS);
    // In the shop's currency, written as the window writes every price.
    EXPECT_EQ(wxT("Show warning for prices over ") + ShownMoney(MoneyAmount(999999), wxT("\u20AC")) + wxT("."), price);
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

// The owner switches to German, clicks a product with option lists and
// opens More Options from the menu: the page, built then, speaks German,
// shows that product, and what is typed there reaches the product.
TEST_F(FrameLazyWindowsTest, MoreOptionsFirstOpenedAfterASwitchToGermanShowsTheProductAndTakesEdits) {
    LoadSampleShop();
    ASSERT_FALSE(m_frame->IsMoreOptionsPageBuilt());
    // A product with a list of option values and a weight unit of its own.
    int32_t group = -1, id = -1;
    ASSERT_TRUE(FirstProduct([](int32_t, int32_t, const ProductData& data) { return !data.option1List.empty(); },
                             group, id))
        << "the sample shop has a product with option values";

    SwitchToGerman();
    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, group, id, 0);
    PumpFor(std::chrono::milliseconds(150));
    EXPECT_FALSE(m_frame->IsMoreOptionsPageBuilt());
    Command(ID_MENU_MORE_OPTIONS);
    PumpFor(std::chrono::milliseconds(300));
    ASSERT_TRUE(m_frame->IsMoreOptionsPageBuilt());
    EXPECT_EQ(1, m_frame->m_pPropertiesNotebook->GetSelection());
    test::Screenshot(m_frame, wxT("more_options_first_opened_in_german"));

    ProductData product;
    ASSERT_GE(CProductManager::GetInstance()->GetProduct(group, id, product), 0);
    EXPECT_EQ(_(" Weight "), m_frame->m_pWeightSizer->GetStaticBox()->GetLabel());
    EXPECT_NE(wxT(" Weight "), m_frame->m_pWeightSizer->GetStaticBox()->GetLabel());
    EXPECT_EQ(_("Use quantity range:"), m_frame->m_pQuantityRangeRadio->GetLabel());
    EXPECT_EQ(FormatPrice(product.weight), m_frame->m_pWeightText->GetValue());
    EXPECT_EQ(WeightUnits::Label(product.weightUnits), m_frame->m_pWeightUnitChoice->GetStringSelection());
    EXPECT_EQ(product.option1, m_frame->m_pOption1NameText->GetValue());
    EXPECT_EQ(product.option1List, m_frame->m_pOption1ValuesList->GetStrings());
    EXPECT_EQ(product.option2List, m_frame->m_pOption2ValuesList->GetStrings());
    EXPECT_EQ(wxString::Format(wxT("%d"), product.defaultQuantity), m_frame->m_pDefaultQuantityText->GetValue());
    EXPECT_EQ(product.typeQuantity == QUANTITY_DEFAULT, m_frame->m_pDefaultQuantityRadio->GetValue());
    EXPECT_EQ(product.typeQuantity == QUANTITY_RANGE, m_frame->m_pQuantityRangeRadio->GetValue());
    EXPECT_TRUE(m_frame->m_pWeightText->IsEnabled());
    EXPECT_TRUE(m_frame->m_pOption1UpBitmap->GetBitmap().IsOk());

    // A weight typed as the regional settings write it ("2,75" under
    // German ones) and left with Tab is the product's.
    m_frame->Raise();
    m_frame->m_pWeightText->SetFocus();
    PumpFor(std::chrono::milliseconds(100));
    m_frame->m_pWeightText->SelectAll();
    wxUIActionSimulator keys;
    keys.Text(TypedInRegion(wxT("2.75")).utf8_str());
    PumpFor(std::chrono::milliseconds(200));
    keys.Char(WXK_TAB);
    PumpFor(std::chrono::milliseconds(300));
    ASSERT_GE(CProductManager::GetInstance()->GetProduct(group, id, product), 0);
    EXPECT_EQ(275, product.weight);
    EXPECT_EQ(AmountInRegion(wxT("2.75")), m_frame->m_pWeightText->GetValue());
}

// Several products selected before the page is first opened: it shows
// their placeholders on grey, and nothing selected leaves it disabled.
TEST_F(FrameLazyWindowsTest, MoreOptionsFirstOpenedShowsSeveralOrNoProductsAsTheOtherPageDoes) {
    LoadSampleShop();
    std::map<int32_t, CategoryData> groups;
    CCategoriesManager::GetInstance()->GetAllCategories(groups);
    int32_t group = -1;
    for (const auto& g : groups)
        if (group < 0 && ProductsOf(g.first).size() >= 2) group = g.first;
    ASSERT_GE(group, 0);
    const std::vector<int32_t> products = ProductsOf(group);
    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, group, products[0], 0);
    ASSERT_GE(CProductManager::GetInstance()->AddSelectedProduct(group, products[1]), 0);
    ASSERT_GE(CCore::GetInstance()->SetProductProperties(), 0);
    PumpFor(std::chrono::milliseconds(150));
    ASSERT_FALSE(m_frame->IsMoreOptionsPageBuilt());
    Command(ID_MENU_MORE_OPTIONS);
    PumpFor(std::chrono::milliseconds(300));
    ASSERT_TRUE(m_frame->IsMoreOptionsPageBuilt());
    test::Screenshot(m_frame, wxT("more_options_first_opened_several"));
    EXPECT_EQ(wxT("#.##"), m_frame->m_pWeightText->GetValue());
    EXPECT_EQ(_("multiple products"), m_frame->m_pOption1NameText->GetValue());
    EXPECT_EQ(wxT("##"), m_frame->m_pQuantityToText->GetValue());
    EXPECT_FALSE(m_frame->m_pDefaultQuantityRadio->GetValue());
    EXPECT_EQ(m_frame->m_pTitleText->GetBackgroundColour(), m_frame->m_pWeightText->GetBackgroundColour());
    EXPECT_EQ(m_frame->m_pTitleText->IsEnabled(), m_frame->m_pWeightText->IsEnabled());

    // Nothing selected: the page empties and disables like Basic Info.
    ASSERT_GE(CProductManager::GetInstance()->ClearSelectedProducts(group), 0);
    ASSERT_GE(CCore::GetInstance()->SetProductProperties(), 0);
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(wxString(), m_frame->m_pWeightText->GetValue());
    EXPECT_FALSE(m_frame->m_pWeightText->IsEnabled());
    EXPECT_FALSE(m_frame->m_pTitleText->IsEnabled());
}

// The owner switches to German and then to the Pages view (Ctrl+R): the
// shown page's editor, built then, has its tool bar in German and the
// page's text, and what is typed into it reaches the page.
TEST_F(FrameLazyWindowsTest, ThePagesViewFirstShownAfterASwitchToGermanShowsThePageAndTakesEdits) {
    LoadSampleShop();
    ASSERT_GT(m_frame->m_pStaticPagesCollection->GetCount(), 1u);
    ASSERT_EQ(nullptr, BuiltPageEditor());
    SwitchToGerman();
    EXPECT_EQ(nullptr, BuiltPageEditor());

    m_frame->Raise();
    m_frame->m_pItemListWindow->SetFocus();
    PumpFor(std::chrono::milliseconds(50));
    wxUIActionSimulator keys;
    keys.Char('r', wxMOD_CONTROL);
    PumpFor(std::chrono::milliseconds(300));
    ASSERT_TRUE(m_frame->m_pPagesSplitter->IsShown());

    int32_t position = -1, pageId = -1;
    ASSERT_GE(CPagesManager::GetInstance()->GetSelectedPage(position, pageId), 0);
    PageData stored(PAGE_TYPE_STATICPAGE, wxString(), wxString(), wxString(), wxString(), wxString());
    ASSERT_GE(CPagesManager::GetInstance()->GetPage(position, stored), 0);
    CStaticPage* shown = m_frame->m_pStaticPagesCollection->GetPage(pageId);
    ASSERT_NE(nullptr, shown);
    ASSERT_TRUE(shown->IsEditorBuilt());
    // Only the page in sight has its editor.
    for (size_t i = 0; i < m_frame->m_pStaticPagesCollection->GetCount(); ++i) {
        CStaticPage* page = m_frame->m_pStaticPagesCollection->GetPageAt(int32_t(i));
        EXPECT_EQ(page == shown, page->IsEditorBuilt()) << i;
    }
    test::Screenshot(m_frame, wxT("pages_view_first_shown_in_german"));

    CRichEditorView* view = shown->GetEditorView();
    ASSERT_NE(nullptr, view->GetToolbar());
    EXPECT_TRUE(view->GetToolbar()->IsShown());
    ASSERT_NE(nullptr, view->GetToolbar()->GetFontSizeLabel());
    EXPECT_EQ(_("Font Size: "), view->GetToolbar()->GetFontSizeLabel()->GetLabel());
    EXPECT_NE(wxT("Font Size: "), view->GetToolbar()->GetFontSizeLabel()->GetLabel());
    EXPECT_TRUE(view->GetEditor()->IsEnabled());
    wxString html;
    ASSERT_TRUE(shown->GetContent(html));
    EXPECT_EQ(stored.content, html);
    EXPECT_FALSE(view->GetEditor()->GetValue().empty());

    // Typed at the end and left for the pages list: the page has it.
    CustomRichEditorControl* editor = view->GetEditor();
    editor->SetFocus();
    PumpUntil([&] { return wxWindow::FindFocus() == editor; }, std::chrono::seconds(30));
    editor->SetInsertionPointEnd();
    keys.Text("xyz");
    PumpFor(std::chrono::milliseconds(200));
    m_frame->m_pPagesListBox->SetFocus();
    PumpFor(std::chrono::milliseconds(300));
    ASSERT_GE(CPagesManager::GetInstance()->GetPage(position, stored), 0);
    EXPECT_NE(wxNOT_FOUND, stored.content.Find(wxT("xyz"))) << stored.content;
}

// The owner gives a product a reference code, switches to German and
// double-clicks the product's thumbnail: the detail view, built then,
// speaks German and shows the product with its pictures, the shop's
// currency and that code, and a title typed there reaches the product.
// The products the item list showed before got their placeholder pictures
// without the view.
TEST_F(FrameLazyWindowsTest, TheDetailViewFirstShownAfterASwitchToGermanShowsTheProductAndTakesEdits) {
    LoadSampleShop();
    ASSERT_FALSE(m_frame->IsProductDetailBuilt());
    wxImage large, small;
    ASSERT_TRUE(m_frame->GetSkinClient()->GetSkinImage(wxT("NoImageLarge.png"), large));
    ASSERT_TRUE(m_frame->GetSkinClient()->GetSkinImage(wxT("NoImageSmall.png"), small));
    ASSERT_NE(large.GetSize(), small.GetSize());

    // A product in sight with a picture of its own and an empty slot.
    int32_t group = -1, id = -1;
    ASSERT_TRUE(FirstProduct(
        [this](int32_t inGroup, int32_t product, const ProductData& data) {
            CProduct* thumbnail = Thumbnail(inGroup, product);
            return thumbnail && thumbnail->IsShownOnScreen() &&
                   m_frame->m_pItemListWindow->GetScreenRect().Contains(thumbnail->GetScreenRect()) &&
                   data.images.size() == size_t(kImageSlotCount) && data.images[0].isSet && !data.images[4].isSet;
        },
        group, id))
        << "the sample shop shows a product with a picture and an empty slot";
    ProductData product;
    ASSERT_GE(CProductManager::GetInstance()->GetProduct(group, id, product), 0);
    // A new product's slots hold the skin's placeholders, as the view gave.
    ProductData blank;
    m_frame->GetDefaultProductDetailInfo(blank);
    ASSERT_EQ(size_t(kImageSlotCount), blank.images.size());
    EXPECT_EQ(large.GetSize(), blank.images[0].image.GetSize());
    EXPECT_EQ(small.GetSize(), blank.images[1].image.GetSize());
    EXPECT_FALSE(blank.images[0].isSet);
    EXPECT_FALSE(m_frame->IsProductDetailBuilt());

    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, group, id, 0);
    PumpFor(std::chrono::milliseconds(100));
    ASSERT_GE(CProductManager::GetInstance()->SetRefCodeToAllSelectedProducts(wxT("GS-042")), 0);
    SwitchToGerman();
    EXPECT_FALSE(m_frame->IsProductDetailBuilt());

    // The double click on the thumbnail, left of its picture (a double
    // click on the picture chooses another one).
    m_frame->Raise();
    CProduct* thumbnail = Thumbnail(group, id);
    ASSERT_NE(nullptr, thumbnail);
    wxUIActionSimulator mouse;
    mouse.MouseMove(thumbnail->GetScreenRect().GetPosition() + wxPoint(12, 40));
    PumpFor(std::chrono::milliseconds(80));
    mouse.MouseDblClick();
    PumpFor(std::chrono::milliseconds(400));
    ASSERT_TRUE(m_frame->IsProductDetailBuilt());
    EXPECT_EQ(1, m_frame->m_pItemNotebook->GetSelection());
    CProductDetail* detail = m_frame->m_pProductDetail;
    EXPECT_TRUE(detail->IsShownOnScreen());
    test::Screenshot(m_frame, wxT("product_detail_first_shown_in_german"));

    EXPECT_EQ(id, detail->GetProductId());
    EXPECT_EQ(group, detail->GetCategoryId());
    // Long titles are cut to the label's width.
    EXPECT_TRUE(detail->GetTitleLabel()->GetLabel().StartsWith(product.mainHeader.Left(8)))
        << detail->GetTitleLabel()->GetLabel();
    wxString hint = detail->GetHintLabel()->GetLabel();
    hint.Replace(wxT("\n"), wxT(" "));
    EXPECT_EQ(_("Double-click to add/change. Drag to reorder."), hint);
    EXPECT_NE(wxT("Maximum 15000 characters"), detail->GetLengthNote()->GetLabel());
    EXPECT_EQ(_("Maximum 15000 characters"), detail->GetLengthNote()->GetLabel());
    EXPECT_EQ(_("Drag an image here to delete it"), detail->GetBin()->GetToolTipText());
    wxString currency;
    ProjectManager::GetInstance()->GetActualCurrency(currency);
    ASSERT_FALSE(currency.empty());
    EXPECT_EQ(currency, detail->GetCurrency());
    // Written as the regional settings write money ("8,95 $" under German ones).
    EXPECT_EQ(ShownMoney(product.price, currency), detail->GetPriceLabel()->GetLabel());
    EXPECT_EQ(wxT("GS-042"), detail->GetRefCodeLabel()->GetLabel());
    std::vector<ImageData> shown;
    ASSERT_TRUE(detail->GetImageStrip()->GetAllImages(shown));
    ASSERT_EQ(size_t(kImageSlotCount), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(product.images[i].isSet, shown[i].isSet);
        EXPECT_EQ(product.images[i].originalImagePath, shown[i].originalImagePath);
    }
    EXPECT_EQ(small.GetSize(), shown[4].image.GetSize());
    EXPECT_TRUE(shown[0].image.IsOk());
    // The description editor came with the view, sized for the page as a
    // later change of the page's size sizes it.
    ASSERT_NE(nullptr, detail->GetEditor());
    wxWindow* editor = detail->GetEditor()->GetWindow();
    EXPECT_TRUE(editor->IsShownOnScreen());
    const wxSize editorSize = editor->GetSize();
    wxSizeEvent sized(m_frame->m_pItemDetailWindow->GetSize());
    sized.SetEventObject(m_frame->m_pItemDetailWindow);
    m_frame->m_pItemDetailWindow->GetEventHandler()->ProcessEvent(sized);
    EXPECT_EQ(editorSize, editor->GetSize());

    // A title typed over the label and ended with Enter is the product's.
    mouse.MouseMove(detail->GetTitleLabel()->GetScreenRect().GetPosition() + wxPoint(8, 8));
    PumpFor(std::chrono::milliseconds(80));
    mouse.MouseClick();
    PumpFor(std::chrono::milliseconds(250));
    ASSERT_EQ(detail->GetTitleField(), wxWindow::FindFocus());
    detail->GetTitleField()->SelectAll();
    wxUIActionSimulator keys;
    keys.Text("Gartenschere");
    PumpFor(std::chrono::milliseconds(200));
    keys.Char(WXK_RETURN);
    PumpFor(std::chrono::milliseconds(300));
    ASSERT_GE(CProductManager::GetInstance()->GetProduct(group, id, product), 0);
    EXPECT_EQ(wxT("Gartenschere"), product.mainHeader);
    EXPECT_EQ(wxT("Gartenschere"), detail->GetTitleLabel()->GetLabel());
    EXPECT_EQ(wxT("Gartenschere"), Thumbnail(group, id)->GetTitleDisplayText());
}

}  // namespace
}  // namespace test
}  // namespace vostrell
