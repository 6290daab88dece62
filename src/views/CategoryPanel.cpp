#include "views/CategoryPanel.h"

#include "dialogs/WarningDialog.h"
#include "model/KeptPictures.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"
#include "model/CategoriesManager.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"
#include "views/CollapsableHeaderForVLO.h"
#include "views/ItemListFrame.h"
#include "views/Product.h"
#include "views/ThumbnailGrid.h"
#include "views/ViewsFrame.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/window.h>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\Categorie";

#define CAT_SCOPE(op) VTRACE_SCOPE(kSource, L"CCategory::" op)
#define CAT_FAIL(text) VTRACE_RETURN_MSG(false, (text))

bool AutogenerationEnabled() {
    ConfigVLO* config = ConfigVLO::GetInstance();
    return config && config->IsAutogenerationEnabled();
}

CProductManager* Products() { return CProductManager::GetInstance(); }

// A record is blank when its status is Empty, or Active over Empty.
bool IsBlankRecord(const ProductData& product) {
    return product.status == PRODUCT_STATUS_EMPTY ||
           (product.status == PRODUCT_STATUS_ACTIVE &&
            product.previousStatus == PRODUCT_STATUS_EMPTY);
}

}  // namespace

void ShowItemListWarning(const wxString& message) {
    WarningDialog dialog(nullptr, wxID_ANY, _("Warning"), wxSize(-1, 500), kWarningDialogStyle);
    wxBitmap alert;
    if (GetViewsSkinImage(wxT("Alert.png"), alert)) dialog.SetWarningBitmap(alert);
    if (dialog.m_yesButton) dialog.m_yesButton->SetLabel(_("OK"));
    dialog.SetMessage(message);
    dialog.ShowModal();
}

CCategory::CCategory() = default;

CCategory::~CCategory() {
    if (m_bInitialized) DestroyProducts();
}

bool CCategory::Init(int32_t categoryId, wxWindow* listWindow, wxWindow* detailWindow,
                     wxSizer* detailSizer, wxSizer* paneSizer, const wxString& label,
                     CCustomTextCtrl* titleField, CCustomTextCtrl* shortDescriptionField,
                     CCustomTextCtrl* priceField, LabelSetCallback labelSetCallback,
                     CategorySelectCallback categorySelectCallback,
                     ProductSelectCallback productSelectCallback,
                     CCollapsable::EraseCallback eraseCallback,
                     CCollapsable::DropCallback dropCallback,
                     CCollapsable::ClickCallback whiteSpaceCallback,
                     CCollapsable::ClickCallback popUpMenuCallback, void* userData) {
    CAT_SCOPE(L"Init");
    if (m_bInitialized) {
        DestroyProducts();
        m_bInitialized = false;
    }
    if (!listWindow || !detailWindow) CAT_FAIL(wxT("CCategorie::Init -> The parent can't be NULL"));

    m_id = categoryId;
    m_products.clear();
    m_pListWindow = listWindow;
    m_pDetailWindow = detailWindow;
    m_pDetailSizer = detailSizer;
    m_pPaneSizer = paneSizer;
    m_pTitleField = titleField;
    m_pShortDescriptionField = shortDescriptionField;
    m_pPriceField = priceField;
    m_labelSetCallback = labelSetCallback;
    m_categorySelectCallback = categorySelectCallback;
    m_productSelectCallback = productSelectCallback;
    m_userData = userData;

    m_pPane = new CCollapsable();
    m_pPane->Create(listWindow, categoryId, label, this, eraseCallback, dropCallback,
                    whiteSpaceCallback, popUpMenuCallback, userData, wxPoint(0, 0),
                    wxSize(grid::kPaneWidth, 0),
                    wxSize(grid::kContainerWidth, grid::kEmptyContainerHeight));
    // The pane is created 0 pixels high; its height in the list is that of
    // its header and container, which its own sizer gives.
    m_pPane->SetMinSize(wxDefaultSize);
    if (m_pPaneSizer) m_pPaneSizer->Add(m_pPane, 0, wxEXPAND, 0);
    m_bInitialized = true;
    VTRACE_RETURN(true);
}

bool CCategory::SetFlags(int32_t expandState, bool enabled, bool selected, bool highlighted,
                         bool published) {
    CAT_SCOPE(L"SetFlags");
    if (!m_bInitialized) CAT_FAIL(wxT("CCategory::SetFlags -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    VTRACE_RETURN(m_pPane->SetFlags(expandState, enabled, selected, highlighted, published));
}

// --- Grid ---------------------------------------------------------------------

bool CCategory::GetWithInProducts(int32_t& columns) {
    CAT_SCOPE(L"GetWithInProducts");
    if (!m_bInitialized) CAT_FAIL(VOSTRELL_MSG_NOT_INITIALIZED);
    columns = grid::Columns(m_pListWindow->GetSize().GetWidth());
    VTRACE_RETURN(true);
}

wxPoint CCategory::GetCellPosition(int32_t index) {
    const int columns = m_pListWindow ? grid::Columns(m_pListWindow->GetSize().GetWidth()) : 1;
    return grid::CellPosition(index, columns);
}

void CCategory::FitPaneToProducts(int32_t shownCount) {
    if (shownCount <= 0 || !m_pPane) return;
    const int columns = grid::Columns(m_pListWindow->GetSize().GetWidth());
    m_pPane->SetInternalHeight(grid::ContainerHeight(shownCount, columns));
}

void CCategory::FitPaneWhileResizing(int32_t shownCount) {
    PaneResizingScope resizing;
    FitPaneToProducts(shownCount);
}

CProduct* CCategory::GetProduct(int32_t productId) const {
    auto found = m_products.find(productId);
    return found == m_products.end() ? nullptr : found->second;
}

// --- Products -------------------------------------------------------------------

bool CCategory::AddProduct(int32_t& newProductId) {
    CAT_SCOPE(L"AddProduct");
    CProductManager* products = Products();
    int32_t id = -1;
    if (!products || products->GetNextFreeId(id) < 0)
        CAT_FAIL(wxT("CCategory::AddProduct ->Calling to the method CProductManager::GetNextFreeId"));

    ProductData record;
    if (ProjectManager* project = ProjectManager::GetInstance()) {
        record.weightUnits = project->GetWeightUnit();
        record.tax = project->GetDefaultCategoryName();
        if (record.defaultShipping) {
            StoreData store;
            project->GetProject(store);
            record.shipping = store.defaultShipProd;
            record.handling = store.defaultHandProd;
        }
    }
    if (!AddProduct(id, record, true, -1, nullptr))
        CAT_FAIL(wxT("CCategory::AddProduct ->Calling to the method AddProduct"));
    record.id = id;
    if (products->AddProduct(m_id, id, record) < 0)
        CAT_FAIL(wxT("CCategory::AddProduct -> Calling to the method CProductManager::AddProduct"));
    newProductId = id;
    SetUpFrameArrows();
    VTRACE_RETURN(true);
}

bool CCategory::AddProduct(int32_t productId, ProductData& product, bool grow, int32_t index,
                           const std::vector<int32_t>* order) {
    CAT_SCOPE(L"AddProduct");
    if (!m_bInitialized) CAT_FAIL(wxT("CCategory::AddProduct -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    if (productId < 0 || m_products.count(productId))
        CAT_FAIL(wxT("CCategorie::AddProduct -> Bad Params"));

    CProductManager* products = Products();
    int32_t total = 0;
    if (products) products->GetTotalNumProducts(total);
    // A product the model holds already (a loaded one, one an undo gives
    // back) is one of the shop's: only the others count against the limit.
    if (products && products->HasProduct(m_id, productId)) --total;
    if (total >= kMaxProducts) {
        ShowItemListWarning(wxString::Format(
            _("Maximum number of products reached. Only %d products can be added in this version."),
            kMaxProducts));
        CAT_FAIL(wxT("CCategory::AddProduct -> The maximum number of products is reached"));
    }

    int32_t shown = 0;
    if (products) products->GetShowedProductAmount(m_id, shown);
    const wxPoint position = GetCellPosition(index == -1 ? shown : index);

    wxWindow* container = nullptr;
    if (!m_pPane->GetInternalWindow(container) || !container)
        CAT_FAIL(wxT("CCategory::AddProduct -> Calling to the method GetInternalWindow"));
    CProduct* thumbnail =
        new CProduct(container, productId, m_id, position, wxColour(255, 255, 255), this);
    if (!thumbnail->IsInitialized()) {
        thumbnail->Destroy();
        CAT_FAIL(wxT("CCategory::AddProduct -> Calling to the method CProduct::Create"));
    }
    m_products[productId] = thumbnail;

    if (index != -1 && order) CalculateProductsPositions(*order, index);
    if (grow) FitPaneWhileResizing(shown + 1);

    thumbnail->GetProduct(product);
    if (IItemListFrame* frame = GetItemListFrame()) frame->GetDefaultProductDetailInfo(product);
    VTRACE_RETURN(true);
}

void CCategory::ShowRecord(CProduct* product, const ProductData& record, bool statusFirst,
                           bool commit) {
    if (statusFirst) {
        product->SetStatus(record.status, false);
        product->SetPreviousStatus(record.previousStatus, false);
    }
    if (!record.images.empty() && record.images[0].isSet) {
        const ImageData& slot = record.images[0];
        wxImage picture;
        // The picture file may have gone since; the record's own picture
        // is shown then rather than the placeholder.
        const wxString source = keptpictures::PictureFile(slot);
        if (source.empty() || !wxFileExists(source) || !picture.LoadFile(source, wxBITMAP_TYPE_ANY))
            picture = slot.image;
        if (picture.IsOk()) product->SetOriginalImage(picture, slot.originalImagePath, false);
    }
    product->SetMainHeader(record.mainHeader, false);
    product->SetSecondaryHeader(record.secondaryHeader, false);
    product->SetPrice(FormatPrice(record.price), false, true);
    product->SetYourPrice(FormatPrice(record.yourPrice), record.discount != 0);
    if (!statusFirst) {
        product->SetStatus(record.status, false);
        product->SetPreviousStatus(record.previousStatus, false);
    }
    product->SetFlags(record.anyFieldNotDefault, record.mainHeaderIsSet,
                      record.secondaryHeaderIsSet, record.priceIsSet);
    product->SetStar((record.flags & PRODUCT_FLAG_STAR) != 0);
    product->SetUpload((record.flags & PRODUCT_FLAG_UPLOAD) != 0);
    if (commit) product->SetLostFocusInfo();
}

bool CCategory::OnLoadProduct(int32_t productId, const ProductData& product, bool grow,
                              int32_t index, const std::vector<int32_t>* order) {
    CAT_SCOPE(L"OnLoadProduct");
    if (!m_bInitialized) CAT_FAIL(wxT("CCategory::OnLoadProduct -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    if (productId < 0 || m_products.count(productId))
        CAT_FAIL(wxT("CCategory::OnLoadProduct -> Bad Params"));
    ProductData scratch;
    if (!AddProduct(productId, scratch, grow, index, order))
        CAT_FAIL(wxT("Calling to the method AddProduct"));
    ShowRecord(m_products[productId], product, false, true);
    VTRACE_RETURN(true);
}

bool CCategory::AddCopyProduct(ProductData& product) {
    CAT_SCOPE(L"AddCopyProduct");
    if (!m_bInitialized) CAT_FAIL(wxT("CCategory::AddCopyProduct -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    CProductManager* products = Products();
    int32_t id = -1;
    if (!products || products->GetNextFreeId(id) < 0)
        CAT_FAIL(wxT("CCategory::AddCopyProduct -> Calling to the method CProductManager::GetNextFreeId"));

    const bool blank = IsBlankRecord(product);
    int32_t blanks = 0;
    if (blank && products->GetEmptyProductSize(m_id, blanks) >= 0 && blanks != 0)
        CAT_FAIL(wxT("CCategory::AddCopyProduct -> The group holds a blank product already"));

    ProductData scratch;
    if (!AddProduct(id, scratch, true, -1, nullptr))
        CAT_FAIL(wxT("CCategory::AddCopyProduct ->Calling to the method AddProduct"));
    if (blank) itemcommands::AddProduct(false);

    if (product.status == PRODUCT_STATUS_ACTIVE) product.status = product.previousStatus;
    product.id = id;
    if (products->AddProduct(m_id, id, product) < 0)
        CAT_FAIL(wxT("CCategory::AddCopyProduct -> Calling to the method CProductManager::AddProduct"));
    if (product.status != PRODUCT_STATUS_EMPTY) ShowRecord(m_products[id], product, true, false);
    SetUpFrameArrows();
    VTRACE_RETURN(true);
}

long CCategory::DelProduct(int32_t productId) {
    CAT_SCOPE(L"DelProduct");
    auto found = m_products.find(productId);
    if (productId < 0 || found == m_products.end())
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("CCategorie::DelProduct -> Bad Params"));
    CProduct* thumbnail = found->second;
    m_products.erase(found);
    // A product dragged onto another group is deleted from inside the drag
    // that its own thumbnail started: the window is still on the call stack.
    thumbnail->DestroyWhenUnused();

    int32_t start = 0;
    std::vector<int32_t> following;
    CProductManager* products = Products();
    if (!products || products->DelProduct(m_id, productId, start, following) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CCategory::DelProduct -> CProductManager::DelProduct"));
    CalculateProductsPositions(following, start);
    int32_t shown = 0;
    products->GetShowedProductAmount(m_id, shown);
    FitPaneWhileResizing(shown);
    SetUpFrameArrows();
    if (m_pListWindow) m_pListWindow->Refresh(true);
    VTRACE_RETURN(0);
}

bool CCategory::DelAllSelectedProducts() {
    CAT_SCOPE(L"DelAllSelectedProducts");
    if (!m_bInitialized)
        CAT_FAIL(wxT("CCategory::DelAllSelectedProducts -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    std::vector<int32_t> selected;
    CProductManager* products = Products();
    if (!products || products->GetSelectedProducts(m_id, selected) < 0)
        CAT_FAIL(wxT("CCategory::DelAllSelectedProducts -> Calling to the method CProductManager::GetSelectedProducts"));
    for (int32_t id : selected) DelProduct(id);
    VTRACE_RETURN(true);
}

bool CCategory::CreateFirstProduct() {
    CAT_SCOPE(L"CreateFirstProduct");
    if (!m_products.empty())
        CAT_FAIL(wxT("CCategorie::CreateFirstProduct -> The first empty category exists now"));
    int32_t id = -1;
    AddProduct(id);
    VTRACE_RETURN(true);
}

bool CCategory::CreateNewShop() {
    CAT_SCOPE(L"CreateNewShop");
    if (!m_bInitialized) CAT_FAIL(wxT("CCategory::CreateNewShop -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    if (!m_products.empty())
        CAT_FAIL(wxT("CCategory::CreateNewShop -> The first empty category exists now"));
    int32_t id = -1;
    if (AddProduct(id)) {
        if (CProduct* thumbnail = GetProduct(id)) thumbnail->CreateNewShop();
    }
    VTRACE_RETURN(true);
}

bool CCategory::ReArrangeProducts(const wxPoint& point, int32_t productId) {
    CAT_SCOPE(L"ReArrangeProducts");
    if (!m_bInitialized)
        CAT_FAIL(wxT("CCategory::ReArrangeProducts -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    int32_t columns = 1;
    GetWithInProducts(columns);
    int32_t start = 0;
    std::vector<int32_t> order;
    if (CProductManager* products = Products())
        products->ReArrangeProducts(point, m_id, productId, columns, start, order);
    CalculateProductsPositions(order, start);
    SetUpFrameArrows();
    VTRACE_RETURN(true);
}

bool CCategory::CalculateProductsPositions(const std::vector<int32_t>& order,
                                           int32_t startIndex) {
    CAT_SCOPE(L"CalculateProductsPositions");
    if (!m_bInitialized)
        CAT_FAIL(wxT("CCategory::CalculateProductsPositions -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    const int columns = grid::Columns(m_pListWindow->GetSize().GetWidth());
    int32_t index = startIndex;
    for (int32_t id : order) {
        CProduct* thumbnail = GetProduct(id);
        if (!thumbnail || !thumbnail->IsShown()) continue;
        thumbnail->SetPosition(grid::CellPosition(index, columns));
        ++index;
    }
    VTRACE_RETURN(true);
}

bool CCategory::SetPosition(int32_t productId, const wxPoint& point) {
    CAT_SCOPE(L"SetPosition");
    if (!m_bInitialized) CAT_FAIL(wxT("CCategory::SetPosition -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    CProduct* thumbnail = GetProduct(productId);
    if (!thumbnail) CAT_FAIL(wxT("CCategorie::SetPosition -> Bad Params"));
    thumbnail->SetPosition(point);
    VTRACE_RETURN(true);
}

bool CCategory::IsShown(int32_t productId, bool& shown) {
    CAT_SCOPE(L"IsShown");
    if (!m_bInitialized) CAT_FAIL(wxT("CCategory::IsShown -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    CProduct* thumbnail = GetProduct(productId);
    if (!thumbnail) CAT_FAIL(wxT("CCategorie::IsShown -> Bad Params"));
    shown = thumbnail->IsShown();
    VTRACE_RETURN(true);
}

// --- Per-product setters ------------------------------------------------------------

#define CAT_SETTER_CHECKS(name)                                                          \
    if (!m_bInitialized) CAT_FAIL(wxT("CCategory::" name " -> ") VOSTRELL_MSG_NOT_INITIALIZED); \
    CProduct* thumbnail = productId < 0 ? nullptr : GetProduct(productId);              \
    if (!thumbnail) CAT_FAIL(wxT("CCategory::" name " -> Bad Params"))

bool CCategory::SetMainImageProduct(int32_t productId, const wxImage& picture,
                                    const wxString& path) {
    CAT_SCOPE(L"SetMainImageProduct");
    CAT_SETTER_CHECKS("SetMainImageProduct");
    thumbnail->SetOriginalImage(picture, path, false);
    VTRACE_RETURN(true);
}

bool CCategory::SetStarProduct(int32_t productId, bool star) {
    CAT_SCOPE(L"SetStarProduct");
    CAT_SETTER_CHECKS("SetStarProduct");
    if (!thumbnail->SetStar(star))
        CAT_FAIL(wxT("CCategory::SetStarProduct -> Calling to the method SetStar"));
    VTRACE_RETURN(true);
}

bool CCategory::SetUploadProduct(int32_t productId, bool upload) {
    CAT_SCOPE(L"SetUploadProduct");
    CAT_SETTER_CHECKS("SetUploadProduct");
    if (!thumbnail->SetUpload(upload))
        CAT_FAIL(wxT("CCategory::SetUploadProduct -> Calling to the method SetUpload"));
    VTRACE_RETURN(true);
}

bool CCategory::SetMainHeaderProductList(int32_t productId, const wxString& text, bool notify) {
    CAT_SCOPE(L"SetMainHeaderProductList");
    CAT_SETTER_CHECKS("SetMainHeaderProductList");
    if (!thumbnail->SetMainHeader(text, notify))
        CAT_FAIL(wxT("CCategory::SetMainHeaderProductList -> Calling to the method SetMainHeader"));
    VTRACE_RETURN(true);
}

bool CCategory::SetSecondaryHeaderProductList(int32_t productId, const wxString& text,
                                              bool notify) {
    CAT_SCOPE(L"SetSecondaryHeaderProductList");
    CAT_SETTER_CHECKS("SetSecondaryHeaderProductList");
    const wxString copy = text;
    thumbnail->SetSecondaryHeader(copy, notify);
    VTRACE_RETURN(true);
}

bool CCategory::SetPriceProductList(int32_t productId, const wxString& text, bool notify,
                                    bool setControl) {
    CAT_SCOPE(L"SetPriceProductList");
    CAT_SETTER_CHECKS("SetPriceProductList");
    if (!thumbnail->SetPrice(text, notify, setControl))
        CAT_FAIL(wxT("CCategory::SetPriceProductList -> Calling to the method SetPrice"));
    VTRACE_RETURN(true);
}

bool CCategory::SetYourPriceProductList(int32_t productId, const wxString& text, bool shown) {
    CAT_SCOPE(L"SetYourPriceProductList");
    CAT_SETTER_CHECKS("SetYourPriceProductList");
    if (!thumbnail->SetYourPrice(text, shown))
        CAT_FAIL(wxT("CCategory::SetYourPriceProductList -> Calling to the method SetYourPrice"));
    VTRACE_RETURN(true);
}

bool CCategory::Activate(int32_t productId) {
    CAT_SCOPE(L"Activate");
    CAT_SETTER_CHECKS("Activate");
    VTRACE_RETURN(thumbnail->Activate());
}

bool CCategory::UnActivate(int32_t productId) {
    CAT_SCOPE(L"UnActivate");
    CAT_SETTER_CHECKS("UnActivate");
    VTRACE_RETURN(thumbnail->UnActivate());
}

#undef CAT_SETTER_CHECKS

bool CCategory::SetCurrency(const wxString& currency) {
    CAT_SCOPE(L"SetCurrency");
    if (!m_bInitialized) CAT_FAIL(wxT("CCategory::SetCurrency -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    CProductManager* products = Products();
    for (auto& entry : m_products) {
        ProductData record;
        if (products) products->GetProduct(m_id, entry.first, record);
        entry.second->SetCurrency(currency, FormatPrice(record.yourPrice));
    }
    VTRACE_RETURN(true);
}

bool CCategory::ChangeSkin() {
    CAT_SCOPE(L"ChangeSkin");
    if (m_pPane) m_pPane->SkinChange();
    for (auto& entry : m_products) entry.second->ChangeSkin();
    VTRACE_RETURN(true);
}

bool CCategory::ChangeLanguage() {
    CAT_SCOPE(L"ChangeLanguage");
    if (m_pPane) m_pPane->LanguageChange();
    for (auto& entry : m_products) entry.second->ChangeLanguage();
    VTRACE_RETURN(true);
}

// --- Search ------------------------------------------------------------------------

bool CCategory::FilterProducts(const std::vector<std::pair<int32_t, bool>>& results) {
    CAT_SCOPE(L"FilterProducts");
    if (!m_bInitialized) CAT_FAIL(wxT("CCategory::FilterProducts -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    int32_t found = 0, missing = 0;
    for (const auto& result : results) {
        if (result.second) {
            ProductFoundInSearch(result.first, found);
            ++found;
        } else {
            ProductNotFoundInSearch(result.first);
            ++missing;
        }
    }
    if (CProductManager* products = Products()) products->SetShowedProductAmount(m_id, found);
    if (found != 0) FitPaneToProducts(found);
    // The search shows or hides groups; that is not an edit of the owner's,
    // so it leaves no step in the undo history.
    CUndoRedoRecordingPause pause;
    m_pPane->Collapse(missing == static_cast<int32_t>(m_products.size()) ? 0 : 1);
    VTRACE_RETURN(true);
}

bool CCategory::ShowAllProducts() {
    CAT_SCOPE(L"ShowAllProducts");
    if (!m_bInitialized) CAT_FAIL(wxT("CCategory::ShowAllProducts -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    ProductsOrder order;
    CProductManager* products = Products();
    if (products) products->GetProductsOrder(order);
    int32_t index = 0;
    auto group = order.find(m_id);
    if (group != order.end())
        for (int32_t id : group->second) ProductFoundInSearch(id, index++);
    const int32_t count = static_cast<int32_t>(m_products.size());
    if (products) products->SetShowedProductAmount(m_id, count);
    if (count != 0) FitPaneToProducts(count);
    CUndoRedoRecordingPause pause;
    m_pPane->Collapse(1);
    VTRACE_RETURN(true);
}

bool CCategory::ProductFoundInSearch(int32_t productId, int32_t index) {
    CAT_SCOPE(L"ProductFoundInSearch");
    if (!m_bInitialized)
        CAT_FAIL(wxT("CCategory::ProductFoundInSearch -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    CProduct* thumbnail = GetProduct(productId);
    if (!thumbnail) CAT_FAIL(wxT("CCategory::ProductFoundInSearch -> Bad Params"));
    thumbnail->SetPosition(GetCellPosition(index));
    thumbnail->Show();
    CProductManager* products = Products();
    products->SetShow(m_id, productId, true);
    bool wasSelected = false;
    if (products->IsHiddenHiddedSelectedProduct(m_id, productId, wasSelected) >= 0 &&
        wasSelected) {
        thumbnail->Activate();
        products->AddSelectedProduct(m_id, productId);
        itemcommands::Delete(true);
    }
    VTRACE_RETURN(true);
}

bool CCategory::ProductNotFoundInSearch(int32_t productId) {
    CAT_SCOPE(L"ProductNotFoundInSearch");
    if (!m_bInitialized)
        CAT_FAIL(wxT("CCategory::ProductNotFoundInSearch -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    CProduct* thumbnail = GetProduct(productId);
    if (!thumbnail) CAT_FAIL(wxT("CCategory::ProductNotFoundInSearch -> Bad Params"));
    thumbnail->Hide();
    CProductManager* products = Products();
    products->SetShow(m_id, productId, false);
    int32_t status = -1;
    thumbnail->GetStatus(status);
    if (status == PRODUCT_STATUS_ACTIVE) {
        thumbnail->UnActivate();
        products->EraseSelectedProduct(m_id, productId);
        products->AddHiddedSelectedProduct(m_id, productId);
        itemcommands::Delete(false);
    }
    VTRACE_RETURN(true);
}

// --- Group look ------------------------------------------------------------------------

bool CCategory::CollapseCategory() {
    CAT_SCOPE(L"CollapseCategory");
    if (!m_bInitialized) CAT_FAIL(wxT("CCategory::CollapseCategory -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    if (!m_pPane->Collapse())
        CAT_FAIL(wxT("CCategory::CollapseCategory -> Failed calling to the Collapse method"));
    VTRACE_RETURN(true);
}

bool CCategory::SelectCategory() {
    CAT_SCOPE(L"SelectCategory");
    if (!m_bInitialized) CAT_FAIL(wxT("CCategory::SelectCategory -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    VTRACE_RETURN(m_pPane->GetHeader() && m_pPane->GetHeader()->Select(true));
}

bool CCategory::UnSelectCategory() {
    CAT_SCOPE(L"UnSelectCategory");
    if (!m_bInitialized) CAT_FAIL(wxT("CCategory::UnSelectCategory -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    VTRACE_RETURN(m_pPane->GetHeader() && m_pPane->GetHeader()->Select(false));
}

bool CCategory::HighLighting(bool on) {
    CAT_SCOPE(L"HighLighting");
    if (!m_bInitialized) CAT_FAIL(wxT("CCategory::HighLighting -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    VTRACE_RETURN(m_pPane->GetHeader() && m_pPane->GetHeader()->HighLighting(on));
}

bool CCategory::SelectLabelField() {
    CAT_SCOPE(L"SelectLabelField");
    if (!m_bInitialized) CAT_FAIL(wxT("CCategory::SelectLabelField -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    VTRACE_RETURN(m_pPane->SelectLabelField());
}

bool CCategory::ChangeLabel(const wxString& label) {
    CAT_SCOPE(L"ChangeLabel");
    if (!m_bInitialized) CAT_FAIL(VOSTRELL_MSG_NOT_INITIALIZED);
    VTRACE_RETURN(m_pPane->ChangeLabel(label));
}

bool CCategory::SetFocusToCollapsabelPanel() {
    CAT_SCOPE(L"SetFocusToCollapsabelPanel");
    if (!m_bInitialized)
        CAT_FAIL(wxT("CCategory::SetFocusToCollapsabelPanel -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    VTRACE_RETURN(m_pPane->SetFocusToContainer());
}

// --- Hooks ---------------------------------------------------------------------------------

void CCategory::OnLabelCommitted() {
    if (!AutogenerationEnabled()) return;
    CreateFirstProduct();
    if (m_labelSetCallback) m_labelSetCallback(m_userData);
    itemcommands::AddProduct(false);
    itemcommands::AddCategory(false);
}

void CCategory::OnHeaderSelect(int32_t categoryId) {
    if (m_categorySelectCallback && m_userData) m_categorySelectCallback(m_userData, categoryId);
}

void CCategory::OnBlankProductFilled() {
    const bool autogeneration = AutogenerationEnabled();
    if (!autogeneration) itemcommands::AddProduct(true);

    CProductManager* products = Products();
    int32_t copiedId = -1;
    bool copiedBlank = false;
    if (products && products->GetTheCopiedProduct(copiedId, copiedBlank) >= 0) {
        int32_t highlighted = -1, blanks = 0;
        CCategoriesManager* categories = CCategoriesManager::GetInstance();
        const bool targetHasBlank =
            categories && categories->GetTheHighLightCategory(highlighted) >= 0 &&
            products->GetEmptyProductSize(highlighted, blanks) >= 0 && blanks > 0;
        itemcommands::Paste(!(copiedBlank && targetHasBlank));
    }

    if (autogeneration) {
        int32_t id = -1;
        AddProduct(id);
        itemcommands::Delete(true);
        itemcommands::Copy(true);
    }
}

bool CCategory::OnProductSelect(int32_t productId, int32_t status) {
    if (m_productSelectCallback && m_userData)
        m_productSelectCallback(m_userData, m_id, productId, status);
    return true;
}

void CCategory::DestroyProducts() {
    // The thumbnails live in the pane's container and go with the pane.
    m_products.clear();
    if (m_pPane) {
        if (m_pPaneSizer) m_pPaneSizer->Detach(m_pPane);
        // A group is deleted from its header's pop-up menu, which runs inside
        // the header's own mouse handler: the pane goes once the event loop
        // is idle, hidden until then.
        m_pPane->Hide();
        if (wxTheApp)
            wxTheApp->ScheduleForDestruction(m_pPane);
        else
            m_pPane->Destroy();
        m_pPane = nullptr;
    }
}

}  // namespace vostrell
