// The frame over the real model with the sample shop loaded: what the model
// mirrors shows in the item list and the detail view and never comes back as
// an edit; the properties pages follow the selection; a language change
// re-labels the frame.
#include "SampleShopFixture.h"
#include "support/RegionalNumbers.h"

#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/TextHelpers.h"
#include "mainframe/FrameMenus.h"
#include "mainframe/VostrellApp.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "views/CategoriesCollection.h"
#include "views/CategoryPanel.h"
#include "views/Product.h"
#include "views/ProductDetail.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <filesystem>
#include <functional>

namespace vostrell {
namespace test {
namespace {

class FrameModelTest : public SampleShopFixture {
protected:
    // The first product of the first group that has one.
    bool FirstProduct(int32_t& categoryId, int32_t& productId) {
        ProductsOrder order;
        CProductManager::GetInstance()->GetProductsOrder(order);
        for (const auto& group : order)
            if (!group.second.empty()) {
                categoryId = group.first;
                productId = group.second.front();
                return true;
            }
        return false;
    }

    CProduct* Thumbnail(int32_t categoryId, int32_t productId) {
        CCategory* panel = m_frame->m_pCategoriesCollection->GetPanel(categoryId);
        return panel ? panel->GetProduct(productId) : nullptr;
    }

    // Selects the product as a click on its thumbnail does.
    void Select(int32_t categoryId, int32_t productId) {
        CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, categoryId, productId, 0);
        PumpFor(std::chrono::milliseconds(100));
    }

    static int UndoSteps() {
        int undoCount = -1, redoCount = 0;
        wxArrayString undoTexts, redoTexts;
        CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
        return int(undoTexts.size());
    }

    // A picture of what the frame shows inside its borders.
    void ClientScreenshot(const wxString& name) {
        m_frame->Raise();
        m_frame->Refresh();
        PumpFor(std::chrono::milliseconds(300));
        m_frame->Update();
        const wxSize size = m_frame->GetClientSize();
        wxBitmap bitmap(size);
        wxMemoryDC memory(bitmap);
        wxClientDC screen(m_frame);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
        memory.SelectObject(wxNullBitmap);
        const wxString folder = wxGetCwd() + wxT("/artifacts");
        wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
        bitmap.ConvertToImage().SaveFile(folder + wxT("/") + name + wxT(".png"), wxBITMAP_TYPE_PNG);
    }

};

bool SameColour(const wxColour& a, const wxColour& b) {
    return a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue();
}

TEST_F(FrameModelTest, ModelChangesShowInTheViewsAndNeverComeBackAsEdits) {
    LoadSampleShop();
    int32_t group = -1, product = -1;
    ASSERT_TRUE(FirstProduct(group, product));
    ASSERT_TRUE(m_frame->ShowProductDetail(group, product));
    CProductDetail* detail = m_frame->m_pProductDetail;
    ASSERT_NE(nullptr, detail);

    struct Row {
        const char* what;
        std::function<bool(CInterfaz*)> mirror;
        std::function<bool(CProduct*, CProductDetail*)> shown;
    };
    const Row rows[] = {
        {"title", [&](CInterfaz* f) { return f->SetMainHeaderProduct(group, product, wxT("Copper lamp")); },
         [](CProduct* t, CProductDetail* d) {
             wxString title;
             return t->GetMainHeader(title) && title == wxT("Copper lamp") &&
                    d->GetTitleLabel()->GetLabel().Contains(wxT("Copper lamp"));
         }},
        {"short description",
         [&](CInterfaz* f) { return f->SetSecondaryHeaderProduct(group, product, wxT("Warm light")); },
         [](CProduct* t, CProductDetail* d) {
             wxString text;
             return t->GetSecondaryHeader(text) && text == wxT("Warm light") &&
                    d->GetShortLabel()->GetLabel().Contains(wxT("Warm light"));
         }},
        {"price", [&](CInterfaz* f) { return f->SetPriceProduct(group, product, InRegion(wxT("12.50"))); },
         [](CProduct* t, CProductDetail* d) {
             return t->GetPriceDisplayText().Contains(InRegion(wxT("12.50"))) &&
                    d->GetPriceLabel()->GetLabel().Contains(InRegion(wxT("12.50")));
         }},
        {"price after discount",
         [&](CInterfaz* f) { return f->SetYourPriceProduct(group, product, InRegion(wxT("9.75")), true); },
         [](CProduct* t, CProductDetail* d) {
             return t->GetSecondPriceDisplayText().Contains(InRegion(wxT("9.75"))) &&
                    d->GetYourPriceLabel()->IsShown() &&
                    d->GetYourPriceLabel()->GetLabel().Contains(InRegion(wxT("9.75")));
         }},
        {"featured", [&](CInterfaz* f) { return f->SetStarProduct(group, product, true); },
         [](CProduct* t, CProductDetail*) { return t->GetStar(); }},
        {"not published", [&](CInterfaz* f) { return f->SetUploadProduct(group, product, false); },
         [](CProduct* t, CProductDetail*) { return !t->GetUpload(); }},
        {"reference code", [&](CInterfaz* f) { return f->SetRefCodeProduct(group, product, wxT("AB12")); },
         [](CProduct*, CProductDetail* d) { return d->GetRefCodeLabel()->GetLabel().Contains(wxT("AB12")); }},
        {"title in the list only",
         [&](CInterfaz* f) { return f->SetMainHeaderProductList(group, product, wxT("Brass lamp")); },
         [](CProduct* t, CProductDetail* d) {
             wxString title;
             return t->GetMainHeader(title) && title == wxT("Brass lamp") &&
                    !d->GetTitleLabel()->GetLabel().Contains(wxT("Brass lamp"));
         }},
        {"price in the detail view only",
         [&](CInterfaz* f) { return f->SetPriceProductDetail(group, product, InRegion(wxT("77.00")), true); },
         [](CProduct* t, CProductDetail* d) {
             return !t->GetPriceDisplayText().Contains(InRegion(wxT("77.00"))) &&
                    d->GetPriceLabel()->GetLabel().Contains(InRegion(wxT("77.00")));
         }},
    };

    ProductData before;
    ASSERT_GE(CProductManager::GetInstance()->GetProduct(group, product, before), 0);
    const int stepsBefore = UndoSteps();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(row.mirror(m_frame));
        CProduct* thumbnail = Thumbnail(group, product);
        ASSERT_NE(nullptr, thumbnail);
        EXPECT_TRUE(row.shown(thumbnail, detail));
        // What is shown is not handed back to the model.
        ProductData after;
        ASSERT_GE(CProductManager::GetInstance()->GetProduct(group, product, after), 0);
        EXPECT_EQ(before.mainHeader, after.mainHeader);
        EXPECT_EQ(before.secondaryHeader, after.secondaryHeader);
        EXPECT_EQ(before.price, after.price);
        EXPECT_EQ(before.yourPrice, after.yourPrice);
        EXPECT_EQ(before.flags, after.flags);
        EXPECT_EQ(before.refCode, after.refCode);
        EXPECT_EQ(stepsBefore, UndoSteps());
    }

    // Refused calls change nothing: an id that is negative or unknown to the
    // item list.
    EXPECT_FALSE(m_frame->SetMainHeaderProduct(group, -1, wxT("Lost")));
    EXPECT_FALSE(m_frame->SetPriceProduct(-1, product, wxT("1.00")));
    EXPECT_FALSE(m_frame->SetMainHeaderProduct(group, 999999, wxT("Lost")));
    EXPECT_FALSE(detail->GetTitleLabel()->GetLabel().Contains(wxT("Lost")));
    EXPECT_FALSE(m_frame->ShowProductDetail(-1, product));
    // Picture targets other than the detail view and the thumbnail are no
    // error and change nothing.
    EXPECT_TRUE(m_frame->SetMainImageProduct(group, product, wxT("x.png"), wxImage(4, 4), 2));

    // Without an item list nothing is shown and the caller is told.
    CCategoriesCollection* list = m_frame->m_pCategoriesCollection;
    m_frame->m_pCategoriesCollection = nullptr;
    EXPECT_FALSE(m_frame->SetMainHeaderProduct(group, product, wxT("Lost")));
    EXPECT_TRUE(Logged(wxT("CInterfaz::SetMainHeader -> m_pCategoriesCollection is NULL")));
    m_frame->m_pCategoriesCollection = list;

    // Clearing the detail view's ids leaves it without a product.
    EXPECT_TRUE(m_frame->SetProductDetailIds());
    EXPECT_EQ(-1, detail->GetProductId());
    EXPECT_EQ(-1, detail->GetCategoryId());
}

TEST_F(FrameModelTest, PropertiesPagesShowOneProductSeveralOrNone) {
    LoadSampleShop();
    // The More Options page built first: later selections reach its fields.
    ASSERT_NE(nullptr, m_frame->MoreOptionsPage());
    // One product with a discount, a tax category the shop no longer has,
    // the shop's default charges and a quantity rule out of range.
    ProductData one;
    one.mainHeader = wxT("Garden lamp");
    one.mainHeaderIsSet = true;
    one.secondaryHeader = wxT("Solar, 2 m cable");
    one.secondaryHeaderIsSet = true;
    one.price = 2450;
    one.discount = 450;
    one.yourPrice = 2000;
    one.tax = wxT("Gone category");
    one.shipping = 300;
    one.handling = 150;
    one.defaultShipping = true;
    one.flags = PRODUCT_FLAG_STAR;
    one.weight = 125;
    one.weightUnits = wxT("lbs");
    one.option1 = wxT("Colour");
    one.option1List.Add(wxT("Green"));
    one.option1List.Add(wxT("Red"));
    one.typeQuantity = 3;
    one.defaultQuantity = 4;
    one.refCode = wxT("GL1");
    ASSERT_TRUE(m_frame->SetProductProperties(one, false, false));

    CInterfaz& f = *m_frame;
    EXPECT_EQ(wxT("Garden lamp"), f.m_pTitleText->GetValue());
    EXPECT_EQ(wxT("39"), f.m_pTitleRemainingCount->GetLabel());
    EXPECT_EQ(FormatPrice(2450), f.m_pRetailPriceText->GetValue());
    EXPECT_EQ(FormatPrice(2000), f.m_pYourPriceText->GetValue());
    EXPECT_TRUE(SameColour(wxColour(50, 80, 220), f.m_pRetailPriceText->GetForegroundColour()));
    EXPECT_TRUE(SameColour(wxColour(220, 80, 50), f.m_pYourPriceText->GetForegroundColour()));
    EXPECT_TRUE(f.m_pTitleText->IsEnabled());
    // The shop's charges apply: the product's own are shown, not editable.
    EXPECT_FALSE(f.m_pShippingText->IsEnabled());
    EXPECT_EQ(FormatPrice(300), f.m_pShippingText->GetValue());
    EXPECT_TRUE(f.m_pApplyDefaultCheck->GetValue());
    // A tax category the shop no longer has shows the first one.
    ASSERT_GT(f.m_pTaxCombo->GetCount(), 0u);
    EXPECT_EQ(0, f.m_pTaxCombo->GetSelection());
    EXPECT_TRUE(f.m_pFeaturedCheck->GetValue());
    EXPECT_FALSE(f.m_pPublishCheck->GetValue());
    EXPECT_EQ(wxT("lbs"), f.m_pWeightUnitChoice->GetStringSelection());
    EXPECT_EQ(2u, f.m_pOption1ValuesList->GetCount());
    EXPECT_EQ(wxT("4"), f.m_pDefaultQuantityText->GetValue());
    EXPECT_FALSE(f.m_pQuantityRangeRadio->GetValue());
    EXPECT_FALSE(f.m_pBuyerChoosesRadio->GetValue());
    EXPECT_EQ(wxT("GL1"), f.m_pReferenceCodeText->GetValue());
    Screenshot(wxT("properties_one_product"));

    // Several: placeholders on grey, the enabled state and the fields that
    // have no placeholder stay.
    ASSERT_TRUE(m_frame->SetProductProperties(ProductData(), true, false));
    EXPECT_EQ(_("multiple products selected"), f.m_pTitleText->GetValue());
    EXPECT_EQ(wxT("#.##"), f.m_pRetailPriceText->GetValue());
    EXPECT_EQ(wxT("#.##"), f.m_pWeightText->GetValue());
    EXPECT_EQ(_("multiple products"), f.m_pOption1NameText->GetValue());
    EXPECT_EQ(0u, f.m_pOption1ValuesList->GetCount());
    EXPECT_EQ(wxT("##"), f.m_pQuantityToText->GetValue());
    EXPECT_FALSE(f.m_pFeaturedCheck->GetValue());
    EXPECT_TRUE(SameColour(wxColour(8, 114, 0), f.m_pRetailPriceText->GetForegroundColour()));
    EXPECT_TRUE(SameColour(wxColour(230, 230, 230), f.m_pTitleText->GetBackgroundColour()));
    EXPECT_TRUE(f.m_pTitleText->IsEnabled());
    EXPECT_FALSE(f.m_pShippingText->IsEnabled());
    EXPECT_EQ(wxT("GL1"), f.m_pReferenceCodeText->GetValue());
    Screenshot(wxT("properties_several_products"));

    // None: empty and disabled, no grey left from before.
    ASSERT_TRUE(m_frame->SetProductProperties(ProductData(), false, true));
    EXPECT_EQ(wxString(), f.m_pTitleText->GetValue());
    EXPECT_EQ(wxString(), f.m_pRetailPriceText->GetValue());
    EXPECT_EQ(wxString(), f.m_pReferenceCodeText->GetValue());
    EXPECT_EQ(0u, f.m_pOption1ValuesList->GetCount());
    EXPECT_EQ(wxT("50"), f.m_pTitleRemainingCount->GetLabel());
    EXPECT_TRUE(SameColour(wxColour(0, 35, 255), f.m_pRetailPriceText->GetForegroundColour()));
    EXPECT_FALSE(SameColour(wxColour(230, 230, 230), f.m_pTitleText->GetBackgroundColour()));
    for (wxWindow* field : std::initializer_list<wxWindow*>{
             f.m_pTitleText, f.m_pRetailPriceText, f.m_pFeaturedCheck, f.m_pWeightUnitChoice,
             f.m_pOption2ValuesList, f.m_pQuantityRangeRadio, f.m_pTaxCombo, f.m_pApplyDefaultCheck})
        EXPECT_FALSE(field->IsEnabled()) << field->GetName();
    Screenshot(wxT("properties_no_product"));
}

// Every label of the menu bar, pop-ups included, against the tables the
// frame is built from, translated by the catalogue now current.
void ExpectMenusMatchCatalogue(CInterfaz& frame) {
    const std::vector<MenuTable> tables = FrameMenuBarTables();
    ASSERT_EQ(tables.size(), frame.m_pMenuBar->GetMenuCount());
    for (size_t position = 0; position < tables.size(); ++position) {
        EXPECT_EQ(tables[position].title, frame.m_pMenuBar->GetMenuLabel(position));
        for (const MenuEntry& entry : tables[position].entries) {
            if (entry.kind == MenuEntryKind::Separator) continue;
            wxMenuItem* item = frame.m_pMenuBar->FindItem(entry.id);
            ASSERT_NE(nullptr, item) << entry.id;
            EXPECT_EQ(entry.label, item->GetItemLabel()) << entry.id;
        }
    }
    EXPECT_EQ(PreviewShopDefaultLabel(), frame.m_pMenuBar->FindItem(ID_MENU_PREVIEW_SHOP_DEFAULT)->GetItemLabel());
    const std::pair<wxMenu*, MenuTable> popups[] = {{frame.m_pBackgroundPopupMenu, BackgroundPopupTable()},
                                                    {frame.m_pCategoryPopupMenu, CategoryPopupTable()},
                                                    {frame.m_pProductPopupMenu, ProductPopupTable()}};
    for (const auto& popup : popups)
        for (const MenuEntry& entry : popup.second.entries) {
            if (entry.id == ID_POPUP_EXPAND_CATEGORY || entry.id == ID_POPUP_FEATURE_PRODUCT ||
                entry.id == ID_POPUP_UPLOAD_PRODUCT)
                continue;
            wxMenuItem* item = popup.first->FindItem(entry.id);
            ASSERT_NE(nullptr, item) << entry.id;
            EXPECT_EQ(entry.label, item->GetItemLabel()) << entry.id;
        }
}

TEST_F(FrameModelTest, SwitchingToGermanAndBackRelabelsTheFrame) {
    CLanguageManager* languages = CLanguageManager::GetInstance();
    const wxString englishFile = m_frame->m_pMenuBar->GetMenuLabel(0);
    m_frame->m_pSearchInChoice->SetSelection(3);
    ASSERT_FALSE(m_frame->m_pBackgroundPopupMenu->IsEnabled(ID_POPUP_PASTE_PRODUCT));

    ASSERT_GE(languages->ChangeLanguage(wxT("German")), 0);
    PumpFor(std::chrono::milliseconds(100));
    // The catalogue is there and translates: the labels are not English.
    ASSERT_NE(englishFile, _("&File"));
    ExpectMenusMatchCatalogue(*m_frame);
    EXPECT_EQ(_("Product List"), m_frame->m_pItemNotebook->GetPageText(0));
    EXPECT_EQ(_("More Options"), m_frame->m_pPropertiesNotebook->GetPageText(1));
    EXPECT_EQ(_("Title:"), m_frame->m_pTitleLabel->GetLabel());
    EXPECT_EQ(_("Clear"), m_frame->m_pClearSearchButton->GetLabel());
    EXPECT_EQ(GetSearchFieldName(3), m_frame->m_pSearchInChoice->GetString(3));
    // The search field goes back to "All Fields"; a disabled pop-up item
    // stays disabled.
    EXPECT_EQ(0, m_frame->m_pSearchInChoice->GetSelection());
    EXPECT_FALSE(m_frame->m_pBackgroundPopupMenu->IsEnabled(ID_POPUP_PASTE_PRODUCT));
    Screenshot(wxT("frame_german"));

    ASSERT_GE(languages->ChangeLanguage(wxT("English")), 0);
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(englishFile, m_frame->m_pMenuBar->GetMenuLabel(0));
    ExpectMenusMatchCatalogue(*m_frame);
    EXPECT_EQ(wxT("Product List"), m_frame->m_pItemNotebook->GetPageText(0));
}

// The properties pages keep their width whatever the language, so their
// longest texts must fit it there rather than run off either side.
TEST_F(FrameModelTest, TheLongestPropertyTextsFitTheirPageInEveryLanguage) {
    CLanguageManager* languages = CLanguageManager::GetInstance();
    m_frame->SetSize(0, 0, 1050, 750);
    wxWindow* page = m_frame->m_pBasicInfoWindow;
    for (const wxString language : {wxT("English"), wxT("German"), wxT("Spanish"), wxT("English")}) {
        ASSERT_GE(languages->ChangeLanguage(language), 0) << language;
        m_frame->Layout();
        page->Layout();
        PumpFor(std::chrono::milliseconds(200));
        const int pageLeft = page->GetScreenPosition().x;
        const int pageWidth = page->GetClientSize().x;
        for (wxWindow* text : {static_cast<wxWindow*>(m_frame->m_pChargesNoteLabel),
                               static_cast<wxWindow*>(m_frame->m_pFeaturedCheck),
                               static_cast<wxWindow*>(m_frame->m_pPublishCheck)}) {
            const int left = text->GetScreenPosition().x - pageLeft;
            EXPECT_GE(left, 0) << language << ": " << text->GetLabel();
            EXPECT_LE(left + text->GetBestSize().x, pageWidth)
                << language << ": " << text->GetLabel() << " from " << left << " of " << pageWidth;
        }
    }
}

TEST_F(FrameModelTest, SampleShopAsItsOwnerSeesIt) {
    LoadSampleShop();
    int32_t group = -1, product = -1;
    ASSERT_TRUE(FirstProduct(group, product));
    Select(group, product);
    CProduct* thumbnail = Thumbnail(group, product);
    ASSERT_NE(nullptr, thumbnail);
    EXPECT_TRUE(thumbnail->IsShownOnScreen());
    // Show Detail, as the thumbnail's double click asks for it.
    wxCommandEvent showDetail;
    m_frame->OnDetailMenu(showDetail);
    ProductData record;
    ASSERT_GE(CProductManager::GetInstance()->GetProduct(group, product, record), 0);
    // The selection reached the properties pages and the detail view.
    EXPECT_EQ(record.mainHeader, m_frame->m_pTitleText->GetValue());
    EXPECT_TRUE(m_frame->m_pTitleText->IsEnabled());
    EXPECT_EQ(product, m_frame->m_pProductDetail->GetProductId());
    EXPECT_EQ(record.mainHeader, m_frame->m_pProductDetail->GetTitleLabel()->GetLabel());
    // The first product of a group with more: only the forward arrows.
    EXPECT_FALSE(m_frame->m_pPrevButton->IsEnabled());
    EXPECT_TRUE(m_frame->m_pNextButton->IsEnabled());
    EXPECT_TRUE(m_frame->m_pLastButton->IsEnabled());
    EXPECT_TRUE(m_frame->m_pCounterLabel->GetLabel().Contains(wxT("001 /")));

    for (const wxSize& size : {wxSize(1050, 750), wxSize(1600, 1000)}) {
        // All of it on the screen, or the picture misses what is off it.
        m_frame->SetSize(0, 0, size.x, size.y);
        PumpFor(std::chrono::milliseconds(300));
        const wxString name = wxString::Format(wxT("sample_shop_%dx%d"), size.x, size.y);
        m_frame->m_pItemNotebook->SetSelection(0);
        PumpFor(std::chrono::milliseconds(300));
        ClientScreenshot(name + wxT("_list"));
        m_frame->m_pItemNotebook->SetSelection(1);
        PumpFor(std::chrono::milliseconds(300));
        ClientScreenshot(name + wxT("_detail"));
    }
}

}  // namespace
}  // namespace test
}  // namespace vostrell
