// Selection, the current and detail products, each group's blank product,
// copy and paste, and the agreement asked before an edit of all selected
// products.
#include "model/ProductManager.h"
#include "model/ProductNames.h"

#include "model/Core.h"
#include "model/MainWindow.h"
#include "model/OwnerQuestions.h"
#include "model/ProductManagerInternal.h"
#include "model/ProductUndoRecords.h"

#include <wx/intl.h>

#include <algorithm>

namespace vostrell {

// --- Queries --------------------------------------------------------------------

long CProductManager::GetSelectedProducts(ProductIdsByCategory& selection) {
    PM_SCOPE(L"GetSelectedProducts");
    PM_REQUIRE_INIT();
    selection = m_selected;
    VTRACE_RETURN(0);
}

long CProductManager::GetSelectedProducts(int32_t categoryId, std::vector<int32_t>& productIds) {
    PM_SCOPE(L"GetSelectedProducts");
    PM_REQUIRE_INIT();
    auto selected = m_selected.find(categoryId);
    if (selected == m_selected.end()) PM_RETURN_BAD_PARAMS();
    productIds = selected->second;
    VTRACE_RETURN(0);
}

long CProductManager::GetTheSelectedProduct(int32_t& categoryId, int32_t& productId) {
    PM_SCOPE(L"GetTheSelectedProduct");
    PM_REQUIRE_INIT();
    for (const auto& selected : m_selected) {
        if (selected.second.size() == 1) {
            categoryId = selected.first;
            productId = selected.second.front();
            VTRACE_RETURN(0);
        }
    }
    VTRACE_RETURN(RESULT_FAILED);
}

long CProductManager::GetTheSelectedProduct(ProductData& product) {
    PM_SCOPE(L"GetTheSelectedProduct");
    PM_REQUIRE_INIT();
    for (const auto& selected : m_selected) {
        if (selected.second.size() == 1) {
            GetProduct(selected.first, selected.second.front(), product);
            VTRACE_RETURN(0);
        }
    }
    VTRACE_RETURN(RESULT_FAILED);
}

long CProductManager::GetTheSelectedProductsInCategory(int32_t categoryId, int32_t& productId) {
    PM_SCOPE(L"GetTheSelectedProductsInCategory");
    PM_REQUIRE_INIT();
    auto selected = m_selected.find(categoryId);
    if (selected == m_selected.end()) PM_RETURN_BAD_PARAMS();
    if (selected->second.size() != 1)
        PM_RETURN_WITH(RESULT_FAILED, wxT("There is not a only selected product in this category"));
    productId = selected->second.front();
    VTRACE_RETURN(0);
}

long CProductManager::GetNumSelectedProducts(int32_t& count) {
    PM_SCOPE(L"GetNumSelectedProducts");
    PM_REQUIRE_INIT();
    count = m_selectedCount;
    VTRACE_RETURN(0);
}

long CProductManager::GetNumSelectedProductsInCategory(int32_t categoryId, int32_t& count) {
    PM_SCOPE(L"GetNumSelectedProductsInCategory");
    PM_REQUIRE_INIT();
    auto selected = m_selected.find(categoryId);
    if (selected == m_selected.end()) PM_RETURN_BAD_PARAMS();
    count = static_cast<int32_t>(selected->second.size());
    VTRACE_RETURN(0);
}

// --- Selecting and deselecting -----------------------------------------------------

long CProductManager::AddSelectedProduct(int32_t categoryId, int32_t productId) {
    PM_SCOPE(L"AddSelectedProduct");
    PM_REQUIRE_INIT();
    auto selected = m_selected.find(categoryId);
    // The selection holds stored products only.
    const ProductData* product = Find(categoryId, productId);
    if (selected == m_selected.end() || !product) PM_RETURN_BAD_PARAMS();

    Register(new CPMSelectUnselectUndoRedoInfo(PM_UNDO_SELECT, productId, categoryId),
             StepText("Deselect product \"") + ProductStepName(*product) + StepText("\""),
             StepText("Select product \"") + ProductStepName(*product) + StepText("\""));
    selected->second.push_back(productId);
    ++m_selectedCount;
    m_currentCategoryId = categoryId;
    m_currentProductId = productId;
    // The owner chose a product: the selection that a search hides is gone.
    if (m_hiddenSelectionPresent) ClearAllHiddedSelectedProducts();

    if (RefreshProductProperties() < 0)
        PM_RETURN_WITH(RESULT_FAILED, wxT("Calling to the method CCore::SetProductProperties"));
    VTRACE_RETURN(0);
}

long CProductManager::ClearSelectedProducts(int32_t categoryId) {
    PM_SCOPE(L"ClearSelectedProducts");
    PM_REQUIRE_INIT();
    auto selected = m_selected.find(categoryId);
    if (selected == m_selected.end()) PM_RETURN_BAD_PARAMS();

    std::vector<int32_t>& ids = selected->second;
    if (!ids.empty()) {
        // With several selected the record can name one: the first selected.
        const int32_t named = ids.front();
        const ProductData* product = Find(categoryId, named);
        const StepName title = product ? ProductStepName(*product) : StepName();
        Register(new CPMSelectUnselectUndoRedoInfo(PM_UNDO_DESELECT, named, categoryId),
                 StepText("Select product \"") + title + StepText("\""), StepText("Deselect all products"));
    }
    m_selectedCount -= static_cast<int32_t>(ids.size());
    ids.clear();
    m_currentCategoryId = -1;
    m_currentProductId = -1;

    if (RefreshProductProperties() < 0)
        PM_RETURN_WITH(RESULT_FAILED, wxT("Calling to the method CCore::SetProductProperties"));
    if (IMainWindow* frame = CCore::Frame()) frame->SetProductDetailIds();
    if (categoryId == m_detailCategoryId) {
        m_detailCategoryId = -1;
        m_detailProductId = -1;
    }
    VTRACE_RETURN(0);
}

long CProductManager::EraseSelectedProduct(int32_t categoryId, int32_t productId) {
    PM_SCOPE(L"EraseSelectedProduct");
    PM_REQUIRE_INIT();
    auto selected = m_selected.find(categoryId);
    if (selected == m_selected.end()) PM_RETURN_BAD_PARAMS();
    std::vector<int32_t>& ids = selected->second;
    auto found = std::find(ids.begin(), ids.end(), productId);
    if (found != ids.end()) {
        ids.erase(found);
        --m_selectedCount;
        m_currentCategoryId = -1;
        m_currentProductId = -1;
    }
    if (RefreshProductProperties() < 0)
        PM_RETURN_WITH(RESULT_FAILED, wxT("Calling to the method CCore::SetProductProperties"));
    VTRACE_RETURN(0);
}

long CProductManager::SetShowedProductDetail(int32_t categoryId, int32_t productId) {
    PM_SCOPE(L"SetShowedProductDetail");
    PM_REQUIRE_INIT();
    if (!Find(categoryId, productId)) PM_RETURN_BAD_PARAMS();
    m_detailCategoryId = categoryId;
    m_detailProductId = productId;
    VTRACE_RETURN(0);
}

// --- Empty products -------------------------------------------------------------------

long CProductManager::AddEmptyProduct(int32_t categoryId, int32_t productId) {
    PM_SCOPE(L"AddEmptyProduct");
    PM_REQUIRE_INIT();
    auto empty = m_emptyProducts.find(categoryId);
    if (empty == m_emptyProducts.end() || !Find(categoryId, productId)) PM_RETURN_BAD_PARAMS();
    if (!empty->second.empty())
        PM_RETURN_WITH(RESULT_FAILED, wxT("Empty products size must be zero"));
    empty->second[productId] = productId;
    VTRACE_RETURN(0);
}

long CProductManager::DelEmptyProduct(int32_t categoryId, int32_t productId) {
    PM_SCOPE(L"DelEmptyProduct");
    PM_REQUIRE_INIT();
    auto empty = m_emptyProducts.find(categoryId);
    if (empty == m_emptyProducts.end() || !empty->second.count(productId))
        PM_RETURN_BAD_PARAMS();
    empty->second.erase(productId);
    VTRACE_RETURN(0);
}

long CProductManager::GetEmptyProductSize(int32_t categoryId, int32_t& size) {
    PM_SCOPE(L"GetEmptyProductSize");
    PM_REQUIRE_INIT_PLAIN();
    auto empty = m_emptyProducts.find(categoryId);
    if (empty == m_emptyProducts.end()) PM_RETURN_BAD_PARAMS_PLAIN();
    size = empty->second.empty() ? 0 : 1;
    VTRACE_RETURN(0);
}

// --- Copy and paste ----------------------------------------------------------------------

long CProductManager::CopySelectedProducts() {
    PM_SCOPE(L"CopySelectedProducts");
    PM_REQUIRE_INIT();
    // Only the ids: a paste takes the products' values at the time of the paste.
    m_copiedProducts = m_selected;
    VTRACE_RETURN(0);
}

long CProductManager::EraseCopiedProduct(int32_t categoryId, int32_t productId) {
    PM_SCOPE(L"EraseCopiedProduct");
    PM_REQUIRE_INIT();
    auto copied = m_copiedProducts.find(categoryId);
    if (copied == m_copiedProducts.end()) PM_RETURN_BAD_PARAMS();
    auto found = std::find(copied->second.begin(), copied->second.end(), productId);
    if (found != copied->second.end()) copied->second.erase(found);
    VTRACE_RETURN(0);
}

long CProductManager::GetTheCopiedProduct(int32_t& productId, bool& isEmpty) {
    PM_SCOPE(L"GetTheCopiedProduct");
    PM_REQUIRE_INIT();
    productId = -1;
    isEmpty = false;
    size_t count = 0;
    int32_t categoryId = -1, only = -1;
    for (const auto& category : m_copiedProducts) {
        count += category.second.size();
        if (category.second.size() == 1) {
            categoryId = category.first;
            only = category.second.front();
        }
    }
    if (count != 1) VTRACE_RETURN(RESULT_FAILED);
    productId = only;
    const ProductData* product = Find(categoryId, only);
    isEmpty = product && IsBlank(*product);
    VTRACE_RETURN(0);
}

// --- Edits of all selected products ---------------------------------------------------

bool CProductManager::CheckSelectedProducts() {
    PM_SCOPE(L"CheckSelectedProducts");
    if (!m_initialized) {
        vtrace_.Return(RESULT_NOT_INITIALIZED, __LINE__,
                       wxT("CProductManager::CheckSelectedProducts -> The Object is not initialized"));
        return false;
    }
    if (m_selectedCount < 2) {
        vtrace_.Return(1, __LINE__);
        return true;
    }
    WarningRequest question;
    question.id = 10000;
    question.caption = _("Warning");
    question.message = _("These changes will be applied to all the selected products\nDo you agree?");
    question.size = wxSize(wxDefaultCoord, kProductWarningHeight);
    question.showNo = true;
    IOwnerQuestions* questions = ProductOwnerQuestions();
    // Nobody to ask: the cautious answer.
    const bool agreed = questions && questions->ShowWarning(question) == wxYES;
    vtrace_.Return(agreed ? 1 : 0, __LINE__);
    return agreed;
}

long CProductManager::PutSecondaryHeader(int32_t categoryId, int32_t productId,
                                         const wxString& text) {
    ProductData* product = Find(categoryId, productId);
    if (!product) return RESULT_BAD_PARAMS;
    product->secondaryHeader = text;
    product->anyFieldNotDefault = true;
    product->secondaryHeaderIsSet = true;
    return 0;
}

long CProductManager::PutTax(int32_t categoryId, int32_t productId, const wxString& tax) {
    ProductData* product = Find(categoryId, productId);
    if (!product) return RESULT_BAD_PARAMS;
    product->tax = tax;
    return 0;
}

long CProductManager::PutWeight(int32_t categoryId, int32_t productId, int64_t weight) {
    ProductData* product = Find(categoryId, productId);
    if (!product) return RESULT_BAD_PARAMS;
    product->weight = weight;
    return 0;
}

long CProductManager::PutRefCode(int32_t categoryId, int32_t productId, const wxString& refCode) {
    ProductData* product = Find(categoryId, productId);
    if (!product) return RESULT_BAD_PARAMS;
    product->refCode = refCode;
    return 0;
}

}  // namespace vostrell
