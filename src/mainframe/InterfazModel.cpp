// What the model, the project files and the catalogue views ask of the frame
// to show their changes. Every operation here only mirrors: values go to the
// item list, the detail view and the frame's own fields with the views'
// write-back switched off, so that a mirrored value never returns to the
// model as a new edit or undo step.
#include "mainframe/Interfaz.h"

#include "controls/ControlSwitch.h"
#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/RegionalForms.h"
#include "foundation/Trace.h"
#include "mainframe/FrameMenus.h"
#include "model/CategoriesManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"
#include "views/CategoriesCollection.h"
#include "views/ProductDetail.h"
#include "views/StaticPage.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/generic/statbmpg.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\Interface\\InterfazModel";

const int kTitleLimit = 50;
const int kShortDescriptionLimit = 75;

wxString NullText(const wxString& prefix) { return prefix + wxT(" -> m_pCategoriesCollection is NULL"); }
wxString BadParamsText(const wxString& prefix) { return prefix + wxT(" -> Bad Params"); }

void EnableMenuItem(wxMenuBar* bar, int id, bool enable) {
    if (bar && bar->FindItem(id)) bar->Enable(id, enable);
}
void EnableMenuItem(wxMenu* menu, int id, bool enable) {
    if (menu && menu->FindItem(id)) menu->Enable(id, enable);
}
void EnableTool(wxToolBar* bar, int id, bool enable) {
    if (bar && bar->FindById(id)) bar->EnableTool(id, enable);
}

// The visible length of a field: its placeholder counts as empty.
int TextLength(CCustomTextCtrl* field) {
    if (!field) return 0;
    return int(field->GetRealValue().length());
}

}  // namespace

// ---- Helpers of the frame ---------------------------------------------------------

void CInterfaz::ReEnableAddProduct() {
    if (ConfigVLO::GetInstance()->IsAutogenerationEnabled()) return;
    EnableTool(m_pSearchToolBar, ID_TOOL_ADD_PRODUCT, true);
    EnableMenuItem(m_pMenuBar, ID_MENU_ADD_PRODUCT, true);
    EnableMenuItem(m_pBackgroundPopupMenu, ID_POPUP_ADD_PRODUCT, true);
}

bool CInterfaz::RefreshTitleRemaining() {
    if (!m_pTitleRemainingCount) return false;
    m_pTitleRemainingCount->SetLabel(wxString::Format(wxT("%d"), kTitleLimit - TextLength(m_pTitleText)));
    return true;
}

bool CInterfaz::RefreshDescriptionRemaining() {
    if (!m_pShortDescriptionRemainingCount) return false;
    m_pShortDescriptionRemainingCount->SetLabel(
        wxString::Format(wxT("%d"), kShortDescriptionLimit - TextLength(m_pShortDescriptionText)));
    return true;
}

// ---- Static pages -----------------------------------------------------------------

bool CInterfaz::AddStaticPage(int32_t pageId, const wxString& pageName, int32_t viewKind) {
    VTRACE_SCOPE(kSource, L"CInterfaz::AddStaticPage");
    if (!m_pStaticPagesCollection || !m_pStaticPagesCollection->AddStaticPage(pageId, pageName, viewKind))
        VTRACE_RETURN_MSG(false, wxT("Calling to the method AddStaticPage"));
    VTRACE_RETURN(true);
}

bool CInterfaz::RemoveStaticPage(int32_t orderPosition) {
    VTRACE_SCOPE(kSource, L"CInterfaz::RemoveStaticPage");
    // The model has dropped the page already: its editor tells its id.
    CStaticPage* page = m_pStaticPagesCollection ? m_pStaticPagesCollection->GetPageAt(orderPosition) : nullptr;
    if (!page || !m_pStaticPagesCollection->DelStaticPage(page->GetPageId(), orderPosition))
        VTRACE_RETURN_MSG(false, wxT("Calling to the method Remove Static Page"));
    VTRACE_RETURN(true);
}

bool CInterfaz::OnLoadPage(int32_t pageId, const PageData& page, int32_t viewKind) {
    VTRACE_SCOPE(kSource, L"CInterfaz::OnLoadPage");
    if (!m_pStaticPagesCollection || !m_pStaticPagesCollection->OnLoadStaticPage(pageId, page, viewKind))
        VTRACE_RETURN_MSG(false, wxT("Calling to the method OnLoadStaticPage"));
    VTRACE_RETURN(true);
}

void CInterfaz::SetPageContent(int32_t pageId, const wxString& html) {
    if (m_pStaticPagesCollection) m_pStaticPagesCollection->SetPageContent(pageId, html);
}

// ---- Products in both views ---------------------------------------------------------

bool CInterfaz::SetMainHeaderProduct(int32_t categoryId, int32_t productId, const wxString& text) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetMainHeaderProduct");
    const wxString prefix = wxT("CInterfaz::SetMainHeader");
    if (!m_pCategoriesCollection) VTRACE_RETURN_MSG(false, NullText(prefix));
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, BadParamsText(prefix));
    if (!m_pCategoriesCollection->SetMainHeaderProductList(categoryId, productId, text, false))
        VTRACE_RETURN_MSG(false, wxT("Calling to the method SetMainHeaderProduct"));
    SetMainHeaderProductDetail(categoryId, productId, text);
    RefreshTitleRemaining();
    VTRACE_RETURN(true);
}

bool CInterfaz::SetSecondaryHeaderProduct(int32_t categoryId, int32_t productId, const wxString& text) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetSecondaryHeaderProduct");
    const wxString prefix = wxT("CInterfaz::SetSecondaryHeaderProduct");
    if (!m_pCategoriesCollection) VTRACE_RETURN_MSG(false, NullText(prefix));
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, BadParamsText(prefix));
    if (!m_pCategoriesCollection->SetSecondaryHeaderProductList(categoryId, productId, text, false))
        VTRACE_RETURN_MSG(false, wxT("Calling to the method SetSecondaryHeaderProduct"));
    SetSecondaryHeaderProductDetail(categoryId, productId, text);
    RefreshDescriptionRemaining();
    VTRACE_RETURN(true);
}

bool CInterfaz::SetPriceProduct(int32_t categoryId, int32_t productId, const wxString& priceText) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetPriceProduct");
    const wxString prefix = wxT("CInterfaz::SetPrice");
    if (!m_pCategoriesCollection) VTRACE_RETURN_MSG(false, NullText(prefix));
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, BadParamsText(prefix));
    if (!m_pCategoriesCollection->SetPriceProductList(categoryId, productId, priceText, false, true))
        VTRACE_RETURN_MSG(false, wxT("Calling to the method SetPriceProduct"));
    SetPriceProductDetail(categoryId, productId, priceText, true);
    VTRACE_RETURN(true);
}

bool CInterfaz::SetYourPriceProduct(int32_t categoryId, int32_t productId, const wxString& text,
                                    bool discounted) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetYourPriceProduct");
    const wxString prefix = wxT("CInterfaz::SetYourPriceProduct");
    if (!m_pCategoriesCollection) VTRACE_RETURN_MSG(false, NullText(prefix));
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, BadParamsText(prefix));
    if (!m_pCategoriesCollection->SetYourPriceProductList(categoryId, productId, text, discounted))
        VTRACE_RETURN_MSG(false, wxT("Calling to the method SetYourPriceProduct"));
    SetYourPriceProductDetail(categoryId, productId, text, discounted);
    VTRACE_RETURN(true);
}

bool CInterfaz::SetStarProduct(int32_t categoryId, int32_t productId, bool star) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetStarProduct");
    const wxString prefix = wxT("CInterfaz::SetStarProduct");
    if (!m_pCategoriesCollection) VTRACE_RETURN_MSG(false, NullText(prefix));
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, BadParamsText(prefix));
    if (!m_pCategoriesCollection->SetStarProduct(categoryId, productId, star))
        VTRACE_RETURN_MSG(false, wxT("CInterfaz::SetStarProduct -> Calling to the method SetStarProduct"));
    VTRACE_RETURN(true);
}

bool CInterfaz::SetUploadProduct(int32_t categoryId, int32_t productId, bool upload) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetUploadProduct");
    const wxString prefix = wxT("CInterfaz::SetUploadProduct");
    if (!m_pCategoriesCollection) VTRACE_RETURN_MSG(false, NullText(prefix));
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, BadParamsText(prefix));
    if (!m_pCategoriesCollection->SetUploadProduct(categoryId, productId, upload))
        VTRACE_RETURN_MSG(false, wxT("CInterfaz::SetUploadProduct -> Calling to the method SetUploadProduct of "
                                     "The CategoriesCollection"));
    VTRACE_RETURN(true);
}

bool CInterfaz::SetRefCodeProduct(int32_t categoryId, int32_t productId, const wxString& text) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetRefCodeProduct");
    const wxString prefix = wxT("CInterfaz::SetRefCodeProduct");
    if (!m_pCategoriesCollection) VTRACE_RETURN_MSG(false, NullText(prefix));
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, BadParamsText(prefix));
    // A detail view built on first use is told then.
    if (!m_pProductDetail) {
        m_detailRefCode = text;
        m_detailRefCodeGiven = true;
    }
    if (DetailShows(categoryId, productId) && !m_pProductDetail->SetRefCode(text))
        VTRACE_RETURN_MSG(false, wxT("Calling to the method SetRefCode"));
    VTRACE_RETURN(true);
}

bool CInterfaz::SetMainImageProduct(int32_t categoryId, int32_t productId, const wxString& path,
                                    const wxImage& picture, int32_t target) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetMainImageProduct");
    const wxString prefix = wxT("CInterfaz::SetMainImageProduct");
    if (!m_pCategoriesCollection) VTRACE_RETURN_MSG(false, NullText(prefix));
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, BadParamsText(prefix));
    if (target == MAIN_IMAGE_DETAIL) {
        // Before its first use the detail view shows no product.
        if (DetailShows(categoryId, productId) && !m_pProductDetail->SetImage(0, path, picture))
            VTRACE_RETURN_MSG(false, wxT("Calling to the method SetImage"));
    } else if (target == MAIN_IMAGE_THUMBNAIL) {
        ReEnableAddProduct();
        if (!m_pCategoriesCollection->SetMainImageProduct(categoryId, productId, picture, path))
            VTRACE_RETURN_MSG(false, wxT("Calling to the method SetMainImageProduct"));
    }
    VTRACE_RETURN(true);
}

bool CInterfaz::SetImageProduct(int32_t categoryId, int32_t productId, int32_t slot, const wxString& path,
                                const wxImage& picture) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetImageProduct");
    if (!m_pCategoriesCollection) VTRACE_RETURN_MSG(false, wxT("m_pCategoriesCollection is NULL"));
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, wxT("Bad Params"));
    if (DetailShows(categoryId, productId) && !m_pProductDetail->SetImage(slot, path, picture))
        VTRACE_RETURN_MSG(false, wxT("Calling to the method SetImage"));
    VTRACE_RETURN(true);
}

// ---- Products in the item list only -------------------------------------------------

bool CInterfaz::SetMainHeaderProductList(int32_t categoryId, int32_t productId, const wxString& text) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetMainHeaderProductList");
    const wxString prefix = wxT("CInterfaz::SetMainHeaderProductList");
    if (!m_pCategoriesCollection) VTRACE_RETURN_MSG(false, NullText(prefix));
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, BadParamsText(prefix));
    if (!m_pCategoriesCollection->SetMainHeaderProductList(categoryId, productId, text, false))
        VTRACE_RETURN_MSG(false, prefix + wxT(" -> Calling to the method SetMainHeaderProductList"));
    ReEnableAddProduct();
    VTRACE_RETURN(true);
}

bool CInterfaz::SetSecondaryHeaderProductList(int32_t categoryId, int32_t productId, const wxString& text) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetSecondaryHeaderProductList");
    const wxString prefix = wxT("CInterfaz::SetSecondaryHeaderProductList");
    if (!m_pCategoriesCollection) VTRACE_RETURN_MSG(false, NullText(prefix));
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, BadParamsText(prefix));
    if (!m_pCategoriesCollection->SetSecondaryHeaderProductList(categoryId, productId, text, false))
        VTRACE_RETURN_MSG(false, prefix + wxT(" -> Calling to the method SetSecondaryHeaderProductList"));
    ReEnableAddProduct();
    VTRACE_RETURN(true);
}

bool CInterfaz::SetPriceProductList(int32_t categoryId, int32_t productId, const wxString& priceText,
                                    bool replaceField) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetPriceProductList");
    const wxString prefix = wxT("CInterfaz::SetPriceProductList");
    if (!m_pCategoriesCollection) VTRACE_RETURN_MSG(false, NullText(prefix));
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, BadParamsText(prefix));
    if (!m_pCategoriesCollection->SetPriceProductList(categoryId, productId, priceText, false, replaceField))
        VTRACE_RETURN_MSG(false, prefix + wxT(" -> Calling to the method SetPriceProductList"));
    ReEnableAddProduct();
    VTRACE_RETURN(true);
}

bool CInterfaz::SetYourPriceProductList(int32_t categoryId, int32_t productId, const wxString& text,
                                        bool discounted) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetYourPriceProductList");
    const wxString prefix = wxT("CInterfaz::SetYourPriceProductList");
    if (!m_pCategoriesCollection) VTRACE_RETURN_MSG(false, NullText(prefix));
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, BadParamsText(prefix));
    if (!m_pCategoriesCollection->SetYourPriceProductList(categoryId, productId, text, discounted))
        VTRACE_RETURN_MSG(false, prefix + wxT(" -> Calling to the method SetYourPriceProductList"));
    VTRACE_RETURN(true);
}

// ---- Products in the detail view only -----------------------------------------------
// The detail view shows one product: it takes the values of that product
// only (a change of another one, say one more of several selected, or of a
// product it showed before, is no text of the product it shows). Its own
// result does not matter to the caller.

bool CInterfaz::DetailShows(int32_t categoryId, int32_t productId) const {
    return m_pProductDetail && categoryId >= 0 && productId >= 0 &&
           m_pProductDetail->GetCategoryId() == categoryId && m_pProductDetail->GetProductId() == productId;
}

bool CInterfaz::SetMainHeaderProductDetail(int32_t categoryId, int32_t productId, const wxString& text) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetMainHeaderProductDetail");
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, wxT("Bad Params"));
    if (DetailShows(categoryId, productId)) m_pProductDetail->SetMainHeader(text);
    VTRACE_RETURN(true);
}

bool CInterfaz::SetSecondaryHeaderProductDetail(int32_t categoryId, int32_t productId, const wxString& text) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetSecondaryHeaderProductDetail");
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, wxT("Bad Params"));
    if (DetailShows(categoryId, productId)) m_pProductDetail->SetSecondaryHeader(text);
    VTRACE_RETURN(true);
}

bool CInterfaz::SetPriceProductDetail(int32_t categoryId, int32_t productId, const wxString& priceText,
                                      bool replaceField) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetPriceProductDetail");
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, wxT("Bad Params"));
    if (DetailShows(categoryId, productId)) m_pProductDetail->SetPrice(priceText, replaceField);
    VTRACE_RETURN(true);
}

bool CInterfaz::SetYourPriceProductDetail(int32_t categoryId, int32_t productId, const wxString& text,
                                          bool discounted) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetYourPriceProductDetail");
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, wxT("Bad Params"));
    if (DetailShows(categoryId, productId)) m_pProductDetail->SetYourPrice(text, discounted);
    VTRACE_RETURN(true);
}

// ---- Single operations -----------------------------------------------------------------

bool CInterfaz::ShowProductDetail(int32_t categoryId, int32_t productId) {
    VTRACE_SCOPE(kSource, L"CInterfaz::ShowProductDetail");
    if (categoryId < 0 || productId < 0) VTRACE_RETURN_MSG(false, wxT("Bad Params"));
    if (!ProductDetail()) VTRACE_RETURN_MSG(false, wxT("CInterfaz::ShowProductDetail -> There is no detail view"));
    m_pProductDetail->SetIds(categoryId, productId);
    // A product that does not exist shows the default record.
    ProductData product;
    CProductManager::GetInstance()->GetProduct(categoryId, productId, product);
    // A main picture whose file cannot be read now (gone since, or its way
    // leads through a link another user put there) shows as the list shows
    // it: the card's picture was read in this run, and follows every change
    // of the main picture, which the model's picture of the slot does not.
    wxImage listed;
    if (!product.images.empty() && product.images[0].isSet &&
        m_pCategoriesCollection->GetShownPicture(categoryId, productId, listed))
        product.images[0].image = listed;
    m_pProductDetail->SetAllImages(product.images);
    m_pProductDetail->SetMainHeader(product.mainHeader);
    m_pProductDetail->SetSecondaryHeader(product.secondaryHeader);
    m_pProductDetail->SetDescription(product.fullDescription);
    m_pProductDetail->SetPrice(FormatPrice(product.price), true);
    m_pProductDetail->SetYourPrice(FormatPrice(product.yourPrice), product.discount != 0);
    m_pProductDetail->SetRefCode(product.refCode);
    VTRACE_RETURN(true);
}

bool CInterfaz::SetProductDetailIds() {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetProductDetailIds");
    if (m_pProductDetail) m_pProductDetail->SetIds(-1, -1);
    VTRACE_RETURN(true);
}

bool CInterfaz::AddCopyProduct(int32_t categoryId, const ProductData& product) {
    VTRACE_SCOPE(kSource, L"CInterfaz::AddCopyProduct");
    if (!m_pCategoriesCollection) VTRACE_RETURN_MSG(false, NullText(wxT("CInterfaz::AddCopyProduct")));
    ProductData copy = product;
    if (!m_pCategoriesCollection->AddCopyProduct(categoryId, copy))
        VTRACE_RETURN_MSG(false, wxT("CInterfaz::AddCopyProduct -> Calling to the method AddCopyProduct"));
    VTRACE_RETURN(true);
}

bool CInterfaz::OnLoadProduct(int32_t categoryId, int32_t productId, const ProductData& product, bool flag,
                              int32_t shownPosition, const std::vector<int32_t>& relayoutIds) {
    VTRACE_SCOPE(kSource, L"CInterfaz::OnLoadProduct");
    if (!m_pCategoriesCollection) VTRACE_RETURN_MSG(false, NullText(wxT("CInterfaz::OnLoadProduct")));
    if (!m_pCategoriesCollection->OnLoadProduct(categoryId, productId, product, flag, shownPosition,
                                                relayoutIds.empty() ? nullptr : &relayoutIds))
        VTRACE_RETURN_MSG(false, wxT("Calling to the method OnLoadProduct"));
    VTRACE_RETURN(true);
}

bool CInterfaz::CalculateProductsPositions(int32_t categoryId, int32_t firstShownPosition,
                                           const std::vector<int32_t>& productIds) {
    if (!m_pCategoriesCollection) return false;
    return m_pCategoriesCollection->CalculateProductsPositions(categoryId, productIds, firstShownPosition);
}

bool CInterfaz::SetTitleField(const wxString& text) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetTitleField");
    if (m_pTitleText) m_pTitleText->ChangeValue(text);
    RefreshTitleRemaining();
    VTRACE_RETURN(true);
}

bool CInterfaz::SetShortDescriptionField(const wxString& text) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetShortDescriptionField");
    if (m_pShortDescriptionText) m_pShortDescriptionText->ChangeValue(text);
    RefreshDescriptionRemaining();
    VTRACE_RETURN(true);
}

// The model hands amounts in the fields' plain form ("1234,50"); the panel
// groups them as the product cards do.
void CInterfaz::SetPropertiesPriceField(const wxString& text) {
    if (m_pRetailPriceText) m_pRetailPriceText->ChangeValue(ShownMoney(text, wxEmptyString));
}

void CInterfaz::SetPropertiesYourPriceField(const wxString& text) {
    if (m_pYourPriceText) m_pYourPriceText->ChangeValue(ShownMoney(text, wxEmptyString));
}

void CInterfaz::SetPropertiesYourPriceColour(const wxColour& colour) {
    if (!m_pYourPriceText) return;
    m_pYourPriceText->SetForegroundColour(colour);
    m_pYourPriceText->Refresh();
}

wxString CInterfaz::TaxComboName(int index) const {
    if (!m_pTaxCombo || index < 0 || unsigned(index) >= m_pTaxCombo->GetCount()) return wxString();
    const auto* name = dynamic_cast<wxStringClientData*>(m_pTaxCombo->GetClientObject(unsigned(index)));
    return name ? name->GetData() : m_pTaxCombo->GetString(unsigned(index));
}

bool CInterfaz::FillTaxCombo() {
    VTRACE_SCOPE(kSource, L"CInterfaz::FillTaxCombo");
    if (!m_pTaxCombo) VTRACE_RETURN(true);
    StoreData store;
    if (ProjectManager* project = ProjectManager::GetInstance()) project->GetProject(store);
    // Filled again for a new language or a new list: the product shown
    // keeps its category.
    const wxString selected = TaxComboName(m_pTaxCombo->GetSelection());
    m_pTaxCombo->Clear();
    // Each entry shows its name in the interface's language and keeps the
    // name the shop stores, which the products are given.
    for (const wxString& name : store.taxCategories)
        if (!name.empty()) m_pTaxCombo->Append(TaxCategoryLabel(name), new wxStringClientData(name));
    for (unsigned int i = 0; !selected.empty() && i < m_pTaxCombo->GetCount(); ++i)
        if (TaxComboName(int(i)) == selected) {
            m_pTaxCombo->SetSelection(int(i));
            break;
        }
    FitTaxComboWidth();
    VTRACE_RETURN(true);
}

void CInterfaz::FitTaxComboWidth() {
    if (!m_pTaxCombo) return;
    // Wide enough for its longest name: GTK keeps the width the box was
    // made with and cuts the chosen name otherwise. Measured from the names
    // it holds now: the toolkit's own request stays at the widest list the
    // box ever held, and would keep a long name's room after it is gone.
    int longest = 0;
    for (unsigned int i = 0; i < m_pTaxCombo->GetCount(); ++i)
        longest = std::max(longest, m_pTaxCombo->GetTextExtent(m_pTaxCombo->GetString(i)).x);
    const int width = std::max(83, m_pTaxCombo->GetSizeFromTextSize(longest).x);
    if (width != m_pTaxCombo->GetMinSize().x) {
        m_pTaxCombo->SetMinSize(wxSize(width, -1));
        if (wxWindow* page = m_pTaxCombo->GetParent()) {
            page->Layout();
            page->FitInside();
        }
    }
    // The pane makes room for a wider box instead of hiding the fields'
    // right edges behind a sideways scroll, and gives it back after; it is
    // measured at each shop opened, when the fields hold their real sizes.
    FitPropertiesNotebookWidth();
}

ICategoriesCollection* CInterfaz::GetCategoriesCollection() { return m_pCategoriesCollection; }

// ---- New shop, clearing, loading ---------------------------------------------------------

bool CInterfaz::ClearInterface() {
    VTRACE_SCOPE(kSource, L"CInterfaz::ClearInterface");
    if (m_pCategoriesCollection) m_pCategoriesCollection->Clear();
    if (m_pStaticPagesCollection) m_pStaticPagesCollection->Clear();
    // No product is shown any more: the detail view must not keep the ids
    // of a product of the project that is going.
    if (m_pProductDetail) m_pProductDetail->SetIds(-1, -1);
    for (CCustomTextCtrl* field : {m_pTitleText, m_pShortDescriptionText, m_pRetailPriceText, m_pDiscountText})
        if (field) field->ChangeValue(wxEmptyString);
    if (m_pApplyAsPercentCheck) m_pApplyAsPercentCheck->SetValue(false);
    if (m_pYourPriceText) m_pYourPriceText->ChangeValue(wxEmptyString);
    for (CCustomTextCtrl* field : {m_pShippingText, m_pHandlingText, m_pWeightText, m_pOption1NameText})
        if (field) field->ChangeValue(wxEmptyString);
    if (m_pOption1ValuesList) m_pOption1ValuesList->Clear();
    if (m_pOption2NameText) m_pOption2NameText->ChangeValue(wxEmptyString);
    if (m_pOption2ValuesList) m_pOption2ValuesList->Clear();
    if (m_pTaxCombo) m_pTaxCombo->Clear();
    VTRACE_RETURN(true);
}

void CInterfaz::SetUpInterfaceForNew() {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetUpInterfaceForNew");
    // The tabs first: a notebook turned takes the focus, and the new
    // product's title, opened next, is where the owner's first keys go. The
    // commands' states are set for the new shop below.
    ShowMainTabs();
    if (m_pCategoriesCollection) m_pCategoriesCollection->CreateNewShop();
    // The shop's tax names set the properties panel's width.
    FillTaxCombo();
    ResetSearchBar();
    SetUpArrows();

    EnableMenuItem(m_pMenuBar, ID_MENU_COPY_PRODUCT, true);
    EnableMenuItem(m_pMenuBar, ID_MENU_PASTE_PRODUCT, false);
    EnableMenuItem(m_pBackgroundPopupMenu, ID_POPUP_PASTE_PRODUCT, false);
    EnableMenuItem(m_pMenuBar, ID_MENU_PRODUCT_LIST, false);
    EnableMenuItem(m_pMenuBar, ID_MENU_PRODUCT_DETAIL, true);
    EnableMenuItem(m_pMenuBar, ID_MENU_BASIC_INFO, false);
    EnableMenuItem(m_pMenuBar, ID_MENU_MORE_OPTIONS, true);

    // The page buttons: adding a page works, removing one does nothing
    // until a static page is selected.
    EnableAddPageButton(true);
    EnableDeletePageButton(false);

    if (ConfigVLO::GetInstance()->IsAutogenerationEnabled()) {
        // Groups and products appear by themselves; only deleting is asked for.
        EnableTool(m_pSearchToolBar, ID_TOOL_ADD_PRODUCT, false);
        EnableMenuItem(m_pMenuBar, ID_MENU_ADD_PRODUCT, false);
        EnableMenuItem(m_pBackgroundPopupMenu, ID_POPUP_ADD_PRODUCT, false);
        EnableTool(m_pSearchToolBar, ID_TOOL_ADD_CATEGORY, false);
        EnableMenuItem(m_pMenuBar, ID_MENU_ADD_CATEGORY, false);
        EnableMenuItem(m_pBackgroundPopupMenu, ID_POPUP_ADD_CATEGORY, false);
        EnableTool(m_pSearchToolBar, ID_TOOL_ERASE, true);
        EnableMenuItem(m_pMenuBar, ID_MENU_DELETE, true);
        EnableMenuItem(m_pCategoryPopupMenu, ID_POPUP_DELETE_CATEGORY, true);
        EnableMenuItem(m_pProductPopupMenu, ID_POPUP_DELETE_PRODUCT, true);
    } else {
        SetAddDeleteStates(1, 1, 1);
    }
    if (m_pStatusBar) m_pStatusBar->SetStatusText(wxEmptyString, 0);
    EnableUndoRedo(false, false);
    VTRACE_RETURN_VOID();
}

bool CInterfaz::AddDefaultCategory() {
    VTRACE_SCOPE(kSource, L"CInterfaz::AddDefaultCategory");
    wxString label;
    CCategoriesManager::GetInstance()->GetNextDefaultName(label);
    if (m_pCategoriesCollection) m_pCategoriesCollection->AddCategory(label, false);
    VTRACE_RETURN(true);
}

long CInterfaz::SetUpInterfaceForLoad() {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetUpInterfaceForLoad");
    ResetScrollRates();
    ResetSearchBar();
    if (m_pCategoriesCollection) m_pCategoriesCollection->CalculateProductsPositions();
    // The shop's tax names set the properties panel's width.
    FillTaxCombo();
    SetUpInterface();
    // A loaded shop may hold its five static pages already.
    int32_t staticPages = 0;
    if (CPagesManager* pages = CPagesManager::GetInstance(); pages && pages->GetStaticPagesAmount(staticPages) >= 0)
        EnableAddPageButton(staticPages < 5);
    // The loaded editors came in with their tool bars shown: the page the
    // notebook shows is the one selected everywhere, with its tool bar alone.
    if (m_pPagesNotebook && m_pPagesNotebook->GetSelection() != wxNOT_FOUND) ChangeStaticPage(false);
    if (m_pItemListWindow) {
        m_pItemListWindow->FitInside();
        m_pItemListWindow->SetFocus();
    }
    VTRACE_RETURN(0);
}

void CInterfaz::ShowMainTabs() {
    // The notebooks first, so that the view's command states follow the
    // pages that are shown.
    // A notebook hands the focus to the page it is turned to, even to the
    // page it already shows: only those that show another page are turned.
    for (wxNotebook* notebook : {static_cast<wxNotebook*>(m_pItemNotebook),
                                 static_cast<wxNotebook*>(m_pPropertiesNotebook), m_pPagePropertiesNotebook})
        if (notebook && notebook->GetPageCount() > 0 && notebook->GetSelection() != 0) notebook->ChangeSelection(0);
    ShowSelectedView();
}

void CInterfaz::ResetSearchBar() {
    if (m_pClearSearchButton) m_pClearSearchButton->Disable();
    if (m_pSearchInLabel) m_pSearchInLabel->Enable();
    if (m_pSearchForLabel) m_pSearchForLabel->Enable();
    if (m_pSearchText) {
        m_pSearchText->ChangeValue(wxEmptyString);
        m_pSearchText->Enable();
    }
    if (m_pSearchInChoice) {
        m_pSearchInChoice->Enable();
        if (m_pSearchInChoice->GetCount() > 0) m_pSearchInChoice->SetSelection(0);
    }
}

void CInterfaz::SetAddDeleteStates(int addProduct, int erase, int addCategory) {
    // 1 enables, 2 disables, anything else leaves the command as it is.
    auto apply = [](int state, const std::function<void(bool)>& set) {
        if (state == 1) set(true);
        if (state == 2) set(false);
    };
    apply(addProduct, [this](bool on) {
        EnableTool(m_pSearchToolBar, ID_TOOL_ADD_PRODUCT, on);
        EnableMenuItem(m_pMenuBar, ID_MENU_ADD_PRODUCT, on);
        EnableMenuItem(m_pBackgroundPopupMenu, ID_POPUP_ADD_PRODUCT, on);
    });
    apply(addCategory, [this](bool on) {
        EnableTool(m_pSearchToolBar, ID_TOOL_ADD_CATEGORY, on);
        EnableMenuItem(m_pMenuBar, ID_MENU_ADD_CATEGORY, on);
        EnableMenuItem(m_pBackgroundPopupMenu, ID_POPUP_ADD_CATEGORY, on);
    });
    apply(erase, [this](bool on) {
        EnableTool(m_pSearchToolBar, ID_TOOL_ERASE, on);
        EnableMenuItem(m_pMenuBar, ID_MENU_DELETE, on);
        EnableMenuItem(m_pCategoryPopupMenu, ID_POPUP_DELETE_CATEGORY, on);
        EnableMenuItem(m_pProductPopupMenu, ID_POPUP_DELETE_PRODUCT, on);
    });
}

void CInterfaz::EnableUndoRedo(bool undo, bool redo) {
    if (m_pToolBar) {
        EnableTool(m_pToolBar, ID_TOOL_UNDO, undo);
        EnableTool(m_pToolBar, ID_TOOL_REDO, redo);
    }
    EnableMenuItem(m_pMenuBar, ID_MENU_UNDO, undo);
    EnableMenuItem(m_pMenuBar, ID_MENU_REDO, redo);
    // The description editor's and the page editors' own menus offer the
    // same two steps.
    m_detailUndo = undo;
    m_detailRedo = redo;
    m_detailUndoRedoGiven = true;
    if (m_pProductDetail) {
        m_pProductDetail->ModifyPoPUpMenu(1000, undo);
        m_pProductDetail->ModifyPoPUpMenu(1001, redo);
    }
    if (m_pStaticPagesCollection) {
        m_pStaticPagesCollection->ModifyPoPUpMenu(1000, undo);
        m_pStaticPagesCollection->ModifyPoPUpMenu(1001, redo);
    }
    // What the status bar says of the next step follows the states.
    RefreshNextStepStatus();
}

}  // namespace vostrell
