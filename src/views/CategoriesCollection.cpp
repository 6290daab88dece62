#include "views/CategoriesCollection.h"

#include "foundation/Trace.h"
#include "model/CategoriesManager.h"
#include "model/ProductManager.h"
#include "settings/ConfigVLO.h"
#include "views/CategoryPanel.h"
#include "views/ItemListFrame.h"
#include "views/Product.h"
#include "views/ThumbnailGrid.h"

#include <wx/intl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <algorithm>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\CategoriesCollection";

#define COL_SCOPE(op) VTRACE_SCOPE(kSource, L"CCategoriesCollection::" op)
#define COL_FAIL(text) VTRACE_RETURN_MSG(false, (text))
#define COL_FAIL_CODE(code, text) VTRACE_RETURN_MSG((code), (text))

CCategoriesManager* Categories() { return CCategoriesManager::GetInstance(); }
CProductManager* Products() { return CProductManager::GetInstance(); }

bool AutogenerationEnabled() {
    ConfigVLO* config = ConfigVLO::GetInstance();
    return config && config->IsAutogenerationEnabled();
}

}  // namespace

CCategoriesCollection::CCategoriesCollection() = default;

CCategoriesCollection::~CCategoriesCollection() { Release(); }

bool CCategoriesCollection::Init(wxScrolledWindow* listWindow, wxWindow* detailWindow,
                                 wxSizer* detailSizer, CCustomTextCtrl* titleField,
                                 CCustomTextCtrl* shortDescriptionField,
                                 CCustomTextCtrl* priceField) {
    COL_SCOPE(L"Init");
    Release();
    if (!listWindow) COL_FAIL(wxT("CCategoriesCollection::Init -> The parent can't be NULL"));
    if (!detailWindow) VTRACE_RETURN(false);
    m_pListWindow = listWindow;
    m_pDetailWindow = detailWindow;
    m_pDetailSizer = detailSizer;
    m_pTitleField = titleField;
    m_pShortDescriptionField = shortDescriptionField;
    m_pPriceField = priceField;
    m_pPaneSizer = new wxBoxSizer(wxVERTICAL);
    m_pListWindow->Bind(wxEVT_LEFT_DOWN, &CCategoriesCollection::OnLeftDown, this);
    m_pListWindow->Bind(wxEVT_RIGHT_DOWN, &CCategoriesCollection::OnRightDown, this);
    m_pListWindow->SetSizer(m_pPaneSizer, true);
    m_bInitialized = true;
    VTRACE_RETURN(true);
}

void CCategoriesCollection::DeletePanels() {
    // Deleting a panel destroys its pane window; the pane sizer loses the
    // item with it.
    std::map<int32_t, CCategory*> panels;
    panels.swap(m_panels);
    for (auto& entry : panels) delete entry.second;
}

bool CCategoriesCollection::Release() {
    COL_SCOPE(L"Release");
    if (m_bInitialized) {
        DeletePanels();
        if (m_pListWindow) {
            m_pListWindow->Unbind(wxEVT_LEFT_DOWN, &CCategoriesCollection::OnLeftDown, this);
            m_pListWindow->Unbind(wxEVT_RIGHT_DOWN, &CCategoriesCollection::OnRightDown, this);
        }
        m_bInitialized = false;
    }
    VTRACE_RETURN(true);
}

bool CCategoriesCollection::Clear() {
    COL_SCOPE(L"Clear");
    if (!m_bInitialized) COL_FAIL(wxT("CCategoriesCollection::Clear -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    DeletePanels();
    Relayout();
    VTRACE_RETURN(true);
}

CCategory* CCategoriesCollection::GetPanel(int32_t categoryId) const {
    auto found = m_panels.find(categoryId);
    return found == m_panels.end() ? nullptr : found->second;
}

bool CCategoriesCollection::GetShownPicture(int32_t categoryId, int32_t productId, wxImage& picture) const {
    CCategory* panel = GetPanel(categoryId);
    CProduct* card = panel && productId >= 0 ? panel->GetProduct(productId) : nullptr;
    return card && card->GetShownPicture(picture);
}

ICategoryPane* CCategoriesCollection::GetCategory(int32_t categoryId) {
    return GetPanel(categoryId);
}

void CCategoriesCollection::Relayout() {
    if (!m_pListWindow) return;
    // The panes' heights changed: the sizer places them again and the
    // scrolled window takes the new virtual size, so scroll positions set
    // afterwards apply to the new range.
    m_pListWindow->Layout();
    m_pListWindow->FitInside();
}

bool CCategoriesCollection::CreateNewShop() {
    COL_SCOPE(L"CreateNewShop");
    if (!m_bInitialized)
        COL_FAIL(wxT("CCategoriesCollection::CreateNewShop -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    if (!m_panels.empty())
        COL_FAIL(wxT("CCategoriesCollection::CreateNewShop -> The first empty category exists now"));
    CCategoriesManager* categories = Categories();
    wxString name;
    int32_t firstId = -1;
    categories->GetNextDefaultName(name);
    categories->GetNextFreeId(firstId);
    if (!AddCategory(name, false))
        COL_FAIL(wxT("CCategoriesCollection::CreateNewShop -> Calling to the method AddCAtegory"));
    if (CCategory* first = GetPanel(firstId)) {
        first->SetFlags(CATEGORY_EXPANDED, true, false, true, true);
        categories->SetFlags();
        first->CreateNewShop();
    }
    if (AutogenerationEnabled()) {
        categories->GetNextDefaultName(name);
        if (!AddCategory(name, false))
            COL_FAIL(wxT("CCategoriesCollection::CreateNewShop -> Calling to the method AddCAtegory"));
    }
    VTRACE_RETURN(true);
}

bool CCategoriesCollection::ChangeSkin() {
    COL_SCOPE(L"ChangeSkin");
    for (auto& entry : m_panels) entry.second->ChangeSkin();
    VTRACE_RETURN(true);
}

bool CCategoriesCollection::ChangeLanguage() {
    COL_SCOPE(L"ChangeLanguage");
    for (auto& entry : m_panels) entry.second->ChangeLanguage();
    VTRACE_RETURN(true);
}

bool CCategoriesCollection::SetCurrency(const wxString& currency) {
    COL_SCOPE(L"SetCurrency");
    if (!m_bInitialized)
        COL_FAIL(wxT("CCategoriesCollection::SetCurrency -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    for (auto& entry : m_panels) entry.second->SetCurrency(currency);
    VTRACE_RETURN(true);
}

// --- Groups -----------------------------------------------------------------------

bool CCategoriesCollection::AddCategory(const wxString& label, bool selectLabel) {
    COL_SCOPE(L"AddCategory");
    CCategoriesManager* categories = Categories();
    int32_t id = -1;
    if (!categories || categories->GetNextFreeId(id) < 0)
        COL_FAIL(wxT("CCategoriesCollection::AddCategorie ->Calling to the method CCategoriesManager::GetNextFreeId"));
    if (!AddCategory(id, label, selectLabel))
        COL_FAIL(wxT("CCategoriesCollection::AddCategory -> Calling to the method AddCategory"));
    if (categories->AddCategory(id, label) < 0)
        COL_FAIL(wxT("CCategoriesCollection::AddCategorie ->Calling to the method CCategoriesManager::AddCategory"));
    VTRACE_RETURN(true);
}

bool CCategoriesCollection::AddCategory(int32_t categoryId, const wxString& label,
                                        bool selectLabel) {
    COL_SCOPE(L"AddCategory");
    if (!m_bInitialized)
        COL_FAIL(wxT("CCategoriesCollection::AddCategory -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    if (categoryId < 0 || m_panels.count(categoryId))
        COL_FAIL(wxT("CCategoriesCollection::AddCategorie -> Bad Params"));
    int32_t count = 0;
    if (CCategoriesManager* categories = Categories()) categories->GetNumCategories(count);
    if (count >= kMaxCategories) {
        ShowItemListWarning(wxString::Format(
            _("Maximum number of groups reached. Only %d groups can be added in this version."),
            kMaxCategories));
        COL_FAIL(wxT("CCategoriesCollection::AddCategory -> The maximum number of groups is reached"));
    }

    CCategory* panel = new CCategory();
    m_panels[categoryId] = panel;
    panel->Init(categoryId, m_pListWindow, m_pDetailWindow, m_pDetailSizer, m_pPaneSizer, label,
                m_pTitleField, m_pShortDescriptionField, m_pPriceField,
                &CCategoriesCollection::OnSetLabel, &CCategoriesCollection::OnSelectCategory,
                &CCategoriesCollection::OnSelectProduct, &CCategoriesCollection::OnEraseCategory,
                &CCategoriesCollection::OnDropProduct, &CCategoriesCollection::OnClickWhiteSpace,
                &CCategoriesCollection::OnPopUpMenu, this);
    Relayout();
    const int range = m_pListWindow->GetScrollRange(wxVERTICAL);
    m_pListWindow->Scroll(0, std::max(0, range - 37));

    if (selectLabel)
        panel->SelectLabelField();
    else if (CCategoriesManager* categories = Categories())
        categories->UpdateDefaultGroupName();
    itemcommands::AddCategory(false);
    VTRACE_RETURN(true);
}

bool CCategoriesCollection::OnLoadCategory(int32_t categoryId, const CategoryData& category,
                                           int32_t productCount) {
    COL_SCOPE(L"OnLoadCategory");
    if (!m_bInitialized)
        COL_FAIL(wxT("CCategoriesCollection::OnLoadCategory -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    if (categoryId < 0 || m_panels.count(categoryId))
        COL_FAIL(wxT("CCategoriesCollection::OnLoadCategory -> Bad Params"));
    if (!AddCategory(categoryId, category.label, false))
        COL_FAIL(wxT("CCategoriesCollection::OnLoadCategory -> Calling to the method AddCategory"));
    CCategory* panel = GetPanel(categoryId);
    if (productCount != -1 && productCount != 0) {
        int32_t columns = 1;
        panel->GetWithInProducts(columns);
        panel->GetPane()->SetInternalHeight(grid::ContainerHeight(productCount, columns));
    }
    m_pListWindow->Scroll(0, 0);
    if (!panel->SetFlags(category.expandCollapse, category.labelIsSet, category.selected,
                         category.highlighted, category.upload))
        COL_FAIL(wxT("CCategoriesCollection::OnLoadCategory -> Calling to the method CCategory::SetFlags"));
    VTRACE_RETURN(true);
}

long CCategoriesCollection::DelCategory(int32_t categoryId) {
    COL_SCOPE(L"DelCategory");
    if (!m_bInitialized)
        COL_FAIL_CODE(RESULT_NOT_INITIALIZED,
                      wxT("CCategoriesCollection::DelCategory -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    if (categoryId < 0 || !m_panels.count(categoryId))
        COL_FAIL_CODE(RESULT_BAD_PARAMS, wxT("CCategoriesCollection::DelCategory -> Bad Params"));
    VTRACE_RETURN(EraseCategory(categoryId) ? 0L : static_cast<long>(RESULT_FAILED));
}

long CCategoriesCollection::PlaceCategory(int32_t categoryId, int32_t position) {
    COL_SCOPE(L"PlaceCategory");
    if (!m_bInitialized)
        COL_FAIL_CODE(RESULT_NOT_INITIALIZED,
                      wxT("CCategoriesCollection::PlaceCategory -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    CCategory* panel = GetPanel(categoryId);
    if (!panel || position < 0)
        COL_FAIL_CODE(RESULT_BAD_PARAMS, wxT("CCategoriesCollection::PlaceCategory -> Bad Params"));
    CCollapsable* pane = panel->GetPane();
    const size_t count = m_pPaneSizer->GetItemCount();
    const size_t target = std::min(static_cast<size_t>(position), count == 0 ? 0 : count - 1);
    if (m_pPaneSizer->GetItem(pane) && m_pPaneSizer->GetItem(target)->GetWindow() != pane) {
        m_pPaneSizer->Detach(pane);
        m_pPaneSizer->Insert(target, pane, 0, wxEXPAND, 0);
        m_pPaneSizer->Layout();
        Relayout();
    }
    VTRACE_RETURN(0L);
}

bool CCategoriesCollection::OnEraseCategory(void* userData, int32_t categoryId) {
    auto* self = static_cast<CCategoriesCollection*>(userData);
    return self && self->EraseCategory(categoryId);
}

bool CCategoriesCollection::EraseCategory(int32_t categoryId) {
    // The last group is never removed.
    if (m_panels.size() <= 1) return false;
    auto found = m_panels.find(categoryId);
    if (found != m_panels.end()) {
        delete found->second;
        m_panels.erase(found);
        CCategoriesManager* categories = Categories();
        if (!categories || categories->DelCategory(categoryId) < 0) {
            VTRACE_LOG(kSource, L"CCategoriesCollection::OnEraseCategory", TS_ERROR,
                       wxT("CCategoriesCollection::OnEraseCategory -> Calling to the method CCategoriesManager::DelCategory"));
            Relayout();
            return false;
        }
    }
    Relayout();
    return true;
}

long CCategoriesCollection::ChangeLabelCategory(int32_t categoryId, const wxString& label) {
    COL_SCOPE(L"ChangeLabelCategory");
    if (!m_bInitialized) COL_FAIL_CODE(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED);
    CCategory* panel = categoryId < 0 ? nullptr : GetPanel(categoryId);
    if (!panel) COL_FAIL_CODE(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    VTRACE_RETURN(panel->ChangeLabel(label) ? 0L : static_cast<long>(RESULT_FAILED));
}

bool CCategoriesCollection::SelectLabelField(int32_t categoryId) {
    COL_SCOPE(L"SelectLabelField");
    if (!m_bInitialized)
        COL_FAIL(wxT("CCategoriesCollection::SelectLabelField -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    CCategory* panel = categoryId < 0 ? nullptr : GetPanel(categoryId);
    if (!panel) COL_FAIL(wxT("CCategoriesCollection::SelectLabelField -> Bad Params"));
    if (!panel->SelectLabelField())
        COL_FAIL(wxT("CCategoriesCollection::SelectLabelField -> Calling to the method SelectLabelField"));
    VTRACE_RETURN(true);
}

long CCategoriesCollection::CollapseCategory(int32_t categoryId) {
    COL_SCOPE(L"CollapseCategory");
    if (!m_bInitialized)
        COL_FAIL_CODE(RESULT_NOT_INITIALIZED,
                      wxT("CCategoriesCollection::CollapseCategory -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    CCategory* panel = categoryId < 0 ? nullptr : GetPanel(categoryId);
    if (!panel)
        COL_FAIL_CODE(RESULT_BAD_PARAMS, wxT("CCategoriesCollection::CollapseCategory -> Bad Params"));
    if (!panel->CollapseCategory())
        COL_FAIL_CODE(RESULT_FAILED,
                      wxT("CCategoriesCollection::CollapseCategory -> Calling to the method CollapseCategory"));
    VTRACE_RETURN(0);
}

long CCategoriesCollection::SelectCategory(int32_t categoryId) {
    COL_SCOPE(L"SelectCategory");
    if (!m_bInitialized) COL_FAIL_CODE(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED);
    CCategory* panel = GetPanel(categoryId);
    if (!panel) COL_FAIL_CODE(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    panel->SelectCategory();
    VTRACE_RETURN(0);
}

long CCategoriesCollection::UnSelectCategory(int32_t categoryId) {
    COL_SCOPE(L"UnSelectCategory");
    if (!m_bInitialized) COL_FAIL_CODE(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED);
    CCategory* panel = GetPanel(categoryId);
    if (!panel) COL_FAIL_CODE(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    panel->UnSelectCategory();
    VTRACE_RETURN(0);
}

long CCategoriesCollection::HighLightCat(int32_t categoryId, bool on) {
    COL_SCOPE(L"HighLightCat");
    if (!m_bInitialized) COL_FAIL_CODE(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED);
    CCategory* panel = GetPanel(categoryId);
    if (!panel) COL_FAIL_CODE(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    panel->HighLighting(on);
    VTRACE_RETURN(0);
}

bool CCategoriesCollection::ReArrangeCategories(int32_t categoryId, int32_t direction) {
    COL_SCOPE(L"ReArrangeCategories");
    if (!m_bInitialized)
        COL_FAIL(wxT("CCategoriesCollection::ReArrangeCategories -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    CCategory* panel = GetPanel(categoryId);
    if (!panel) COL_FAIL(wxT("CCategoriesCollection::ReArrangeCategories -> Bad Params"));

    CCategoriesManager* categories = Categories();
    int32_t position = 0, count = 0;
    categories->GetCategoryPosition(categoryId, position);
    categories->GetNumCategories(count);
    const int step = m_pListWindow->GetScrollRange(wxVERTICAL) /
                     std::max<int>(1, static_cast<int>(m_panels.size()));
    int scroll = m_pListWindow->GetScrollPos(wxVERTICAL);
    int32_t target = position;
    if (direction == 0) {
        if (position <= 0) VTRACE_RETURN(false);
        target = position - 1;
        scroll -= step;
    } else if (direction == 1) {
        if (position >= count - 1) VTRACE_RETURN(false);
        target = position + 1;
        scroll += step;
    }

    CCollapsable* pane = panel->GetPane();
    m_pPaneSizer->Detach(pane);
    m_pPaneSizer->Insert(static_cast<size_t>(target), pane, 0, wxEXPAND, 0);
    categories->ReArrangeCategories(categoryId, direction);

    m_pListWindow->Scroll(0, std::max(0, scroll));
    SelectCategoryGesture(categoryId);
    m_pPaneSizer->Layout();
    Relayout();
    m_pListWindow->Refresh(true);
    VTRACE_RETURN(true);
}

// --- Products ------------------------------------------------------------------------

void CCategoriesCollection::ScrollProductIntoView(int32_t categoryId, int32_t productId) {
    CCategory* panel = GetPanel(categoryId);
    CProduct* product = panel ? panel->GetProduct(productId) : nullptr;
    if (!m_pListWindow || !product) return;
    Relayout();
    int unitX = 1, unitY = 1;
    m_pListWindow->GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitY <= 0) return;
    int viewX = 0, viewY = 0;
    m_pListWindow->GetViewStart(&viewX, &viewY);
    const int shownTop = viewY * unitY;
    const int shownHeight = m_pListWindow->GetClientSize().y;
    // The thumbnail's place in the list's whole (scrolled) area.
    const int top = product->GetScreenPosition().y - m_pListWindow->ClientToScreen(wxPoint(0, 0)).y + shownTop;
    const int bottom = top + product->GetSize().y;
    int wanted = shownTop;
    if (bottom > shownTop + shownHeight) wanted = bottom - shownHeight;
    if (top < wanted) wanted = top;
    if (wanted == shownTop) return;
    m_pListWindow->Scroll(-1, std::max(0, (wanted + (wanted > shownTop ? unitY - 1 : 0)) / unitY));
}

long CCategoriesCollection::AddProduct(int32_t categoryId, int32_t& productId) {
    COL_SCOPE(L"AddProduct");
    if (!m_bInitialized)
        COL_FAIL_CODE(RESULT_NOT_INITIALIZED,
                      wxT("CCategoriesCollection::AddProduct -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    CCategory* panel = categoryId < 0 ? nullptr : GetPanel(categoryId);
    if (!panel) COL_FAIL_CODE(RESULT_BAD_PARAMS, wxT("CCategoriesCollection::AddProduct -> Bad Params"));
    if (!panel->AddProduct(productId))
        COL_FAIL_CODE(RESULT_FAILED,
                      wxT("CCategoriesCollection::AddProduct -> Calling to the method AddProduct"));
    itemcommands::AddProduct(false);
    int32_t selected = 0;
    if (Products()->GetNumSelectedProductsInCategory(categoryId, selected) >= 0 && selected == 1)
        itemcommands::Delete(true);
    VTRACE_RETURN(0);
}

bool CCategoriesCollection::AddCopyProduct(int32_t categoryId, ProductData& product) {
    COL_SCOPE(L"AddCopyProduct");
    if (!m_bInitialized)
        COL_FAIL(wxT("CCategoriesCollection::AddCopyProduct -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    CCategory* panel = categoryId < 0 ? nullptr : GetPanel(categoryId);
    if (!panel) COL_FAIL(wxT("CCategoriesCollection::AddCopyProduct -> Bad Params"));
    if (!panel->AddCopyProduct(product))
        COL_FAIL(wxT("CCategoriesCollection::AddCopyProduct -> Calling to the method AddCopyProduct"));
    VTRACE_RETURN(true);
}

bool CCategoriesCollection::EraseProducts() {
    COL_SCOPE(L"EraseProducts");
    if (!m_bInitialized) VTRACE_RETURN(false);
    // Deleting may call back into the list (undo records, arrows): walk a
    // copy of the ids.
    std::vector<int32_t> ids;
    for (const auto& entry : m_panels) ids.push_back(entry.first);
    for (int32_t id : ids) {
        int32_t count = 0;
        if (Products()->GetNumSelectedProductsInCategory(id, count) < 0)
            COL_FAIL(wxT("CCategoriesCollection::EraseProducts -> Calling to the method CProductManager::GetNumSelectedProducts"));
        CCategory* panel = GetPanel(id);
        if (panel && count > 0) panel->DelAllSelectedProducts();
    }
    VTRACE_RETURN(true);
}

bool CCategoriesCollection::OnLoadProduct(int32_t categoryId, int32_t productId,
                                          const ProductData& product, bool grow, int32_t index,
                                          const std::vector<int32_t>* order) {
    COL_SCOPE(L"OnLoadProduct");
    if (!m_bInitialized)
        COL_FAIL(wxT("CCategoriesCollection::OnLoadProduct -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    CCategory* panel = categoryId < 0 ? nullptr : GetPanel(categoryId);
    if (!panel) COL_FAIL(wxT("CCategoriesCollection::OnLoadProduct -> Bad Params"));
    if (!panel->OnLoadProduct(productId, product, grow, index, order))
        COL_FAIL(wxT("Calling to the method OnLoadProduct"));
    VTRACE_RETURN(true);
}

#define COL_SETTER(name, call)                                                              \
    COL_SCOPE(L"" name);                                                                   \
    if (!m_bInitialized)                                                                   \
        COL_FAIL(wxT("CCategoriesCollection::" name " -> ") VOSTRELL_MSG_NOT_INITIALIZED);  \
    if (categoryId < 0 || productId < 0)                                                   \
        COL_FAIL(wxT("CCategoriesCollection::" name " -> Bad Params"));                   \
    CCategory* panel = GetPanel(categoryId);                                               \
    if (!panel) COL_FAIL(wxT("CCategoriesCollection::" name " -> Bad Params"));           \
    if (!panel->call)                                                                      \
        COL_FAIL(wxT("CCategoriesCollection::" name " -> Calling to the method " name));  \
    VTRACE_RETURN(true)

bool CCategoriesCollection::SetMainImageProduct(int32_t categoryId, int32_t productId,
                                                const wxImage& picture, const wxString& path) {
    COL_SETTER("SetMainImageProduct", SetMainImageProduct(productId, picture, path));
}

bool CCategoriesCollection::SetStarProduct(int32_t categoryId, int32_t productId, bool star) {
    COL_SETTER("SetStarProduct", SetStarProduct(productId, star));
}

bool CCategoriesCollection::SetUploadProduct(int32_t categoryId, int32_t productId,
                                             bool upload) {
    COL_SETTER("SetUploadProduct", SetUploadProduct(productId, upload));
}

bool CCategoriesCollection::SetMainHeaderProductList(int32_t categoryId, int32_t productId,
                                                     const wxString& text, bool notify) {
    COL_SETTER("SetMainHeaderProductList", SetMainHeaderProductList(productId, text, notify));
}

bool CCategoriesCollection::SetSecondaryHeaderProductList(int32_t categoryId,
                                                          int32_t productId,
                                                          const wxString& text, bool notify) {
    COL_SETTER("SetSecondaryHeaderProductList",
               SetSecondaryHeaderProductList(productId, text, notify));
}

bool CCategoriesCollection::SetPriceProductList(int32_t categoryId, int32_t productId,
                                                const wxString& text, bool notify,
                                                bool setControl) {
    COL_SETTER("SetPriceProductList", SetPriceProductList(productId, text, notify, setControl));
}

bool CCategoriesCollection::SetYourPriceProductList(int32_t categoryId, int32_t productId,
                                                    const wxString& text, bool shown) {
    COL_SETTER("SetYourPriceProductList", SetYourPriceProductList(productId, text, shown));
}

#undef COL_SETTER

// --- Layout and search -------------------------------------------------------------------

bool CCategoriesCollection::CalculateProductsPositions() {
    COL_SCOPE(L"CalculateProductsPositions");
    if (!m_bInitialized) COL_FAIL(VOSTRELL_MSG_NOT_INITIALIZED);
    if (m_panels.empty()) COL_FAIL(wxT("There are not categories"));
    ProductsOrder order;
    Products()->GetProductsOrder(order);
    int32_t columns = 1;
    m_panels.begin()->second->GetWithInProducts(columns);
    for (const auto& group : order) {
        CCategory* panel = GetPanel(group.first);
        if (!panel) continue;
        int32_t shown = 0;
        for (int32_t id : group.second) {
            bool isShown = false;
            if (!panel->IsShown(id, isShown) || !isShown) continue;
            panel->SetPosition(id, grid::CellPosition(shown, columns));
            ++shown;
        }
        if (!group.second.empty() && shown > 0) {
            PaneResizingScope resizing;
            int32_t ownColumns = columns;
            panel->GetWithInProducts(ownColumns);
            panel->GetPane()->SetInternalHeight(grid::ContainerHeight(shown, ownColumns));
        }
    }
    VTRACE_RETURN(true);
}

bool CCategoriesCollection::CalculateProductsPositions(int32_t categoryId,
                                                       const std::vector<int32_t>& order,
                                                       int32_t startIndex) {
    COL_SCOPE(L"CalculateProductsPositions");
    if (!m_bInitialized) COL_FAIL(VOSTRELL_MSG_NOT_INITIALIZED);
    CCategory* panel = GetPanel(categoryId);
    if (!panel) COL_FAIL(VOSTRELL_MSG_BAD_PARAMS);
    VTRACE_RETURN(panel->CalculateProductsPositions(order, startIndex));
}

bool CCategoriesCollection::FilterProducts(const ProductSearchResults& results) {
    COL_SCOPE(L"FilterProducts");
    if (!m_bInitialized)
        COL_FAIL(wxT("CCategoriesCollection::FilterProducts -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    for (const auto& group : results)
        if (CCategory* panel = GetPanel(group.first)) panel->FilterProducts(group.second);
    Relayout();
    VTRACE_RETURN(true);
}

bool CCategoriesCollection::ShowAllCategories() {
    COL_SCOPE(L"ShowAllCategories");
    if (!m_bInitialized)
        COL_FAIL(wxT("CCategoriesCollection::ShowAllCategories -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    for (auto& entry : m_panels) entry.second->ShowAllProducts();
    Relayout();
    VTRACE_RETURN(true);
}

// --- The automatic blank group ------------------------------------------------------------

void CCategoriesCollection::OnSetLabel(void* userData) {
    COL_SCOPE(L"OnSetLabel");
    auto* self = static_cast<CCategoriesCollection*>(userData);
    if (!self || !AutogenerationEnabled()) VTRACE_RETURN_VOID();
    wxString name;
    Categories()->GetNextDefaultName(name);
    if (!self->AddCategory(name, false))
        VTRACE_WRITE(TS_ERROR, wxT("CCategoriesCollection::OnSetLabel -> Calling to the method AddCategory"));
    VTRACE_RETURN_VOID();
}

}  // namespace vostrell
