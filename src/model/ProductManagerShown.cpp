// The number of products each group's pane shows, and the selected products
// that a search currently hides.
#include "model/ProductManager.h"

#include "model/ProductManagerInternal.h"

#include <algorithm>

namespace vostrell {

// --- Shown amounts ----------------------------------------------------------------

long CProductManager::SetShowedProductAmount(int32_t categoryId, int32_t count) {
    PM_SCOPE(L"SetShowedProductAmount");
    PM_REQUIRE_INIT();
    auto amount = m_shownAmounts.find(categoryId);
    if (amount == m_shownAmounts.end()) PM_RETURN_BAD_PARAMS();
    amount->second = count;
    VTRACE_RETURN(0);
}

long CProductManager::GetShowedProductAmount(int32_t categoryId, int32_t& count) {
    PM_SCOPE(L"GetShowedProductAmount");
    PM_REQUIRE_INIT();
    auto amount = m_shownAmounts.find(categoryId);
    if (amount == m_shownAmounts.end()) PM_RETURN_BAD_PARAMS();
    count = amount->second;
    VTRACE_RETURN(0);
}

long CProductManager::IncShowedProductAmount(int32_t categoryId) {
    PM_SCOPE(L"IncShowedProductAmount");
    PM_REQUIRE_INIT();
    auto amount = m_shownAmounts.find(categoryId);
    if (amount == m_shownAmounts.end()) PM_RETURN_BAD_PARAMS();
    ++amount->second;
    VTRACE_RETURN(0);
}

long CProductManager::DecShowedProductAmount(int32_t categoryId) {
    PM_SCOPE(L"DecShowedProductAmount");
    PM_REQUIRE_INIT();
    auto amount = m_shownAmounts.find(categoryId);
    if (amount == m_shownAmounts.end()) PM_RETURN_BAD_PARAMS();
    --amount->second;
    VTRACE_RETURN(0);
}

// --- Hidden selection -------------------------------------------------------------------

long CProductManager::AddHiddedSelectedProduct(int32_t categoryId, int32_t productId) {
    PM_SCOPE(L"AddHiddedSelectedProduct");
    PM_REQUIRE_INIT();
    auto hidden = m_hiddenSelected.find(categoryId);
    if (hidden == m_hiddenSelected.end())
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS,
                          wxT("CProductManager::AddHidedSelectedProduct -> Bad Params"));
    hidden->second.push_back(productId);
    ++m_hiddenSelectedCount;
    m_hiddenSelectionPresent = true;
    VTRACE_RETURN(0);
}

long CProductManager::ClearAllHiddedSelectedProducts() {
    PM_SCOPE(L"ClearAllHiddedSelectedProducts");
    PM_REQUIRE_INIT();
    if (m_hiddenSelectionPresent) {
        for (auto& hidden : m_hiddenSelected) ClearHiddedSelectedProducts(hidden.first);
        m_hiddenSelectedCount = 0;
        m_hiddenSelectionPresent = false;
    }
    VTRACE_RETURN(0);
}

long CProductManager::ClearHiddedSelectedProducts(int32_t categoryId) {
    PM_SCOPE(L"ClearHiddedSelectedProducts");
    PM_REQUIRE_INIT();
    auto hidden = m_hiddenSelected.find(categoryId);
    if (hidden == m_hiddenSelected.end())
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS,
                          wxT("CProductManager::ClearHidedSelectedProducts -> Bad Params"));
    m_hiddenSelectedCount -= static_cast<int32_t>(hidden->second.size());
    hidden->second.clear();
    if (m_hiddenSelectedCount <= 0) m_hiddenSelectionPresent = false;
    VTRACE_RETURN(0);
}

long CProductManager::IsHiddenHiddedSelectedProduct(int32_t categoryId, int32_t productId,
                                                    bool& hiddenOut) {
    PM_SCOPE(L"IsHiddenHiddedSelectedProduct");
    PM_REQUIRE_INIT();
    hiddenOut = false;
    auto hidden = m_hiddenSelected.find(categoryId);
    if (hidden != m_hiddenSelected.end())
        hiddenOut = std::find(hidden->second.begin(), hidden->second.end(), productId) !=
                    hidden->second.end();
    VTRACE_RETURN(0);
}

}  // namespace vostrell
