// The owner's gestures on the item list: clicks on a group header, a
// thumbnail or free space, presses on the list window, the pop-up request,
// drops of a dragged thumbnail and moves through the product pop-up menu.
// Each gesture that changes the selection or moves a product is one undo
// group, closed on every path.
#include "views/CategoriesCollection.h"

#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "model/CategoriesManager.h"
#include "model/ProductManager.h"
#include "settings/ConfigVLO.h"
#include "views/CategoryPanel.h"
#include "views/ItemListFrame.h"
#include "views/ViewsFrame.h"

#include <wx/scrolwin.h>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\CategoriesCollection";

CCategoriesManager* Categories() { return CCategoriesManager::GetInstance(); }
CProductManager* Products() { return CProductManager::GetInstance(); }

bool AutogenerationEnabled() {
    ConfigVLO* config = ConfigVLO::GetInstance();
    return config && config->IsAutogenerationEnabled();
}

bool IsBlank(const ProductData& product) {
    return product.status == PRODUCT_STATUS_EMPTY ||
           (product.status == PRODUCT_STATUS_ACTIVE &&
            product.previousStatus == PRODUCT_STATUS_EMPTY);
}

void LogError(const wchar_t* name, const wxString& message) {
    VTRACE_LOG(kSource, name, TS_ERROR, message);
}

// Closes the undo group of a product gesture on every path.
class DropActions {
public:
    DropActions(int32_t productId, int32_t source, int32_t target) {
        Products()->DropProductBeginActions(productId, source, target);
    }
    ~DropActions() { Products()->DropProductEndActions(); }
    DropActions(const DropActions&) = delete;
    DropActions& operator=(const DropActions&) = delete;
};

}  // namespace

// --- Selection helpers ---------------------------------------------------------------

void CCategoriesCollection::DeselectAllProducts() {
    ProductIdsByCategory selection;
    if (Products()->GetSelectedProducts(selection) < 0) return;
    for (const auto& group : selection) {
        if (CCategory* panel = GetPanel(group.first))
            for (int32_t id : group.second) panel->UnActivate(id);
        if (!group.second.empty()) Products()->ClearSelectedProducts(group.first);
    }
}

void CCategoriesCollection::UnselectSelectedCategory() {
    int32_t selected = -1;
    if (Categories()->GetTheSelectedCategory(selected) >= 0)
        if (CCategory* panel = GetPanel(selected)) panel->UnSelectCategory();
}

void CCategoriesCollection::RemoveHighlight() {
    int32_t highlighted = -1;
    if (Categories()->GetTheHighLightCategory(highlighted) >= 0)
        if (CCategory* panel = GetPanel(highlighted)) panel->HighLighting(false);
}

bool CCategoriesCollection::BlankOntoBlank(const ProductData& product, int32_t targetCategoryId) {
    if (!IsBlank(product)) return false;
    int32_t blanks = 0;
    return Products()->GetEmptyProductSize(targetCategoryId, blanks) >= 0 && blanks > 0;
}

long CCategoriesCollection::ActivateProduct(int32_t categoryId, int32_t productId) {
    VTRACE_SCOPE(kSource, L"CCategoriesCollection::ActivateProduct");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("CCategoriesCollection::ActivateProduct -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    CCategory* panel = GetPanel(categoryId);
    if (!panel)
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("CCategoriesCollection::ActivateProduct -> Bad Params"));
    panel->Activate(productId);
    VTRACE_RETURN(0);
}

long CCategoriesCollection::UnActivateAllProducts() {
    VTRACE_SCOPE(kSource, L"CCategoriesCollection::UnActivateAllProducts");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("CCategoriesCollection::UnActivateAllProducts -> ") VOSTRELL_MSG_NOT_INITIALIZED);
    DeselectAllProducts();
    VTRACE_RETURN(0);
}

// --- A click on a group header -------------------------------------------------------------

void CCategoriesCollection::OnSelectCategory(void* userData, int32_t categoryId) {
    if (auto* self = static_cast<CCategoriesCollection*>(userData))
        self->SelectCategoryGesture(categoryId);
}

void CCategoriesCollection::SelectCategoryGesture(int32_t categoryId) {
    CCategoriesManager* categories = Categories();
    categories->SelectCategoryBeginActions(categoryId);
    UnselectSelectedCategory();
    DeselectAllProducts();
    Products()->ClearAllHiddedSelectedProducts();
    RemoveHighlight();
    if (CCategory* panel = GetPanel(categoryId)) panel->SelectCategory();
    categories->SelectCategoryEndActions();

    itemcommands::Copy(false);
    int32_t count = 0;
    categories->GetNumCategories(count);
    itemcommands::Delete(count != 1);
    SetUpFrameArrows();
}

// --- A click on a thumbnail ------------------------------------------------------------------

void CCategoriesCollection::OnSelectProduct(void* userData, int32_t categoryId,
                                            int32_t productId, int32_t /*status*/) {
    if (auto* self = static_cast<CCategoriesCollection*>(userData))
        self->SelectProductGesture(categoryId, productId);
}

void CCategoriesCollection::SelectProductGesture(int32_t categoryId, int32_t productId) {
    CProductManager* products = Products();
    int32_t alreadySelected = -1;
    if (products->GetTheSelectedProductsInCategory(categoryId, alreadySelected) >= 0 &&
        alreadySelected == productId)
        return;

    products->SelectProductBeginActions(categoryId, productId);
    UnselectSelectedCategory();
    DeselectAllProducts();
    RemoveHighlight();
    CCategory* panel = GetPanel(categoryId);
    if (panel) {
        panel->HighLighting(true);
        panel->Activate(productId);
    }
    products->AddSelectedProduct(categoryId, productId);
    products->SelectProductEndActions();

    // The thumbnail is Active now; a blank product's record keeps Empty as
    // the state it had reached.
    ProductData product;
    const bool blankProduct =
        products->GetProduct(categoryId, productId, product) >= 0 && IsBlank(product);
    const bool commandsOn = !(AutogenerationEnabled() && blankProduct);
    itemcommands::Copy(commandsOn);
    itemcommands::Delete(commandsOn);
    itemcommands::ProductViews(true);
    if (IItemListFrame* frame = GetItemListFrame()) frame->SetUpArrows(categoryId, productId);
}

// --- A click on the free area of a pane --------------------------------------------------------

void CCategoriesCollection::OnClickWhiteSpace(void* userData, int32_t categoryId) {
    if (auto* self = static_cast<CCategoriesCollection*>(userData))
        self->ClickWhiteSpaceGesture(categoryId);
}

void CCategoriesCollection::ClickWhiteSpaceGesture(int32_t categoryId) {
    CProductManager* products = Products();
    int32_t highlighted = -1, selectedCount = 0;
    if (Categories()->GetTheHighLightCategory(highlighted) >= 0 && highlighted == categoryId &&
        products->GetNumSelectedProductsInCategory(categoryId, selectedCount) >= 0 &&
        selectedCount == 0)
        return;

    products->WhiteSpaceBeginActions(categoryId);
    UnselectSelectedCategory();
    DeselectAllProducts();
    RemoveHighlight();
    if (CCategory* panel = GetPanel(categoryId)) panel->HighLighting(true);
    products->WhiteSpaceEndActions();

    itemcommands::Delete(false);
    itemcommands::Copy(false);
    itemcommands::ProductViews(false);
    int32_t copiedId = -1;
    bool copiedBlank = false;
    if (products->GetTheCopiedProduct(copiedId, copiedBlank) >= 0) {
        int32_t blanks = 0;
        const bool groupHasBlank =
            products->GetEmptyProductSize(categoryId, blanks) >= 0 && blanks > 0;
        itemcommands::Paste(!(copiedBlank && groupHasBlank));
    }
    if (IItemListFrame* frame = GetItemListFrame()) frame->DisableAllArrows();
}

// --- Presses on the list window's free area ------------------------------------------------------

void CCategoriesCollection::OnLeftDown(wxMouseEvent&) { PressOnFreeArea(false); }

void CCategoriesCollection::OnRightDown(wxMouseEvent&) { PressOnFreeArea(true); }

void CCategoriesCollection::PressOnFreeArea(bool rightButton) {
    if (m_panels.empty()) return;
    // The group with the largest id, which need not be the last pane shown.
    const int32_t categoryId = m_panels.rbegin()->first;
    m_panels.rbegin()->second->SetFocusToCollapsabelPanel();
    if (ViewsValidationWarningPending()) return;
    ClickWhiteSpaceGesture(categoryId);
    if (rightButton) OnPopUpMenu(this, categoryId);
}

void CCategoriesCollection::OnPopUpMenu(void* /*userData*/, int32_t categoryId) {
    if (IItemListFrame* frame = GetItemListFrame()) frame->PopupVLOMenu(categoryId);
}

// --- Dropping a product on a pane --------------------------------------------------------------------

void CCategoriesCollection::OnDropProduct(void* userData, int32_t sourceCategoryId,
                                          int32_t productId, int32_t targetCategoryId, int32_t x,
                                          int32_t y) {
    if (auto* self = static_cast<CCategoriesCollection*>(userData))
        self->DropProductGesture(sourceCategoryId, productId, targetCategoryId, x, y);
}

void CCategoriesCollection::DropProductGesture(int32_t sourceCategoryId, int32_t productId,
                                               int32_t targetCategoryId, int32_t x, int32_t y) {
    // The drop target accepts any text; only a reference to a product this
    // list shows may move anything. Anything else (text dragged from another
    // program, a product deleted meanwhile) is refused here.
    CCategory* source = GetPanel(sourceCategoryId);
    CCategory* target = GetPanel(targetCategoryId);
    if (!source || !target || productId < 0 || !source->GetProduct(productId)) {
        LogError(L"CCategoriesCollection::OnDropProduct",
                 wxString::Format(wxT("The dropped text names no product of the list (%d-%d)"),
                                  sourceCategoryId, productId));
        return;
    }
    CProductManager* products = Products();
    ProductData product;
    if (products->GetProduct(sourceCategoryId, productId, product) < 0) {
        LogError(L"CCategoriesCollection::OnDropProduct",
                 wxT("CCategoriesCollection::OnDropProduct -> Calling to the method CProductManager::GetProduct"));
        return;
    }

    const wxPoint point(x, y);
    if (sourceCategoryId == targetCategoryId) {
        source->ReArrangeProducts(point, productId);
        return;
    }
    if (BlankOntoBlank(product, targetCategoryId)) return;

    DropActions actions(productId, sourceCategoryId, targetCategoryId);
    if (!target->AddCopyProduct(product)) return;
    int32_t nextId = -1;
    if (products->GetNextFreeId(nextId) < 0) {
        LogError(L"CCategoriesCollection::OnDropProduct",
                 wxT("CCategoriesCollection::OnDropProduct -> Calling to the method CProductManager::GetNextFreeId"));
        return;
    }
    target->ReArrangeProducts(point, nextId - 1);

    source->UnActivate(productId);
    products->EraseSelectedProduct(sourceCategoryId, productId);
    if (!platform::GetKeyState().control) source->DelProduct(productId);
    SetUpFrameArrows();
}

// --- Moving a product through the pop-up menu ------------------------------------------------------------

bool CCategoriesCollection::MoveProductToCategory(int32_t sourceCategoryId,
                                                  int32_t targetCategoryId, int32_t productId,
                                                  const ProductData& product) {
    CCategory* source = GetPanel(sourceCategoryId);
    CCategory* target = GetPanel(targetCategoryId);
    if (!m_bInitialized || !source || !target || !source->GetProduct(productId)) return false;
    if (BlankOntoBlank(product, targetCategoryId)) return false;
    {
        DropActions actions(productId, sourceCategoryId, targetCategoryId);
        ProductData copy = product;
        if (!target->AddCopyProduct(copy)) return false;
        source->UnActivate(productId);
        Products()->EraseSelectedProduct(sourceCategoryId, productId);
        source->DelProduct(productId);
    }
    SetUpFrameArrows();
    if (IItemListFrame* frame = GetItemListFrame()) frame->RefreshFrame();
    return true;
}

}  // namespace vostrell
