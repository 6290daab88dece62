// The product store: groups, identifiers, adding, deleting and reading
// products, counts, the reference-code check and the star and publish flags.
#include "model/ProductManager.h"
#include "model/ProductNames.h"

#include "foundation/Trace.h"
#include "model/ProductManagerInternal.h"
#include "model/ProductUndoRecords.h"

#include <wx/intl.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace vostrell {

int64_t PriceAfterDiscount(int64_t price, int64_t discount, bool applyAsPercent) {
    // 128-bit intermediates: price × (10000 − discount) needs more than 64
    // bits for large prices, and a money discount may be as large as a price.
    __int128 result;
    if (applyAsPercent)
        result = static_cast<__int128>(price) * (10000 - static_cast<__int128>(discount)) / 10000;
    else
        result = static_cast<__int128>(price) - discount;
    const __int128 lowest = std::numeric_limits<int64_t>::min();
    const __int128 highest = std::numeric_limits<int64_t>::max();
    if (result < lowest) return std::numeric_limits<int64_t>::min();
    if (result > highest) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(result);
}

// --- Life cycle ----------------------------------------------------------------

CProductManager::~CProductManager() {
    if (m_initialized) {
        Clear();
        m_initialized = false;
    }
}

long CProductManager::Init() {
    if (m_initialized) {
        Clear();
        m_initialized = false;
    }
    CUndoRedoBase::Init(false, nullptr, wxT("PM"));
    Clear();
    m_initialized = true;
    return 0;
}

long CProductManager::Clear() {
    m_nextFreeId = 0;
    m_products.clear();
    m_groupOfProduct.clear();
    m_order.clear();
    m_selected.clear();
    m_hiddenSelected.clear();
    m_currentCategoryId = -1;
    m_currentProductId = -1;
    m_selectedCount = 0;
    m_hiddenSelectedCount = 0;
    m_hiddenSelectionPresent = false;
    m_detailCategoryId = -1;
    m_detailProductId = -1;
    m_emptyProducts.clear();
    m_copiedProducts.clear();
    m_shownAmounts.clear();
    return 0;
}

// --- Helpers ---------------------------------------------------------------------

ProductData* CProductManager::Find(int32_t categoryId, int32_t productId) {
    auto category = m_products.find(categoryId);
    if (category == m_products.end()) return nullptr;
    auto product = category->second.find(productId);
    return product == category->second.end() ? nullptr : &product->second;
}

bool CProductManager::HasProduct(int32_t categoryId, int32_t productId) const {
    auto category = m_products.find(categoryId);
    return category != m_products.end() && category->second.count(productId) != 0;
}

bool CProductManager::IsBlank(const ProductData& product) {
    return product.status == PRODUCT_STATUS_EMPTY ||
           (product.status == PRODUCT_STATUS_ACTIVE &&
            product.previousStatus == PRODUCT_STATUS_EMPTY);
}

void CProductManager::Register(CProductManagerUndoRedoInfo* record,
                               const StepName& undoDescription,
                               const StepName& redoDescription) {
    // A refused record (recording off, as while a project loads or a record
    // is applied) stays ours and is destroyed; the change itself stands.
    std::unique_ptr<CProductManagerUndoRedoInfo> owned(record);
    if (RegisterActionRelative(this, record, undoDescription, redoDescription) >= 0)
        owned.release();
}

void CProductManager::JoinStored(int32_t categoryId, int32_t productId, int32_t status) {
    if (status == PRODUCT_STATUS_ACTIVE)
        AddSelectedProduct(categoryId, productId);
    else if (status == PRODUCT_STATUS_EMPTY)
        AddEmptyProduct(categoryId, productId);
    IncShowedProductAmount(categoryId);
}

bool CProductManager::IsShown(int32_t categoryId, int32_t productId) const {
    auto category = m_products.find(categoryId);
    if (category == m_products.end()) return false;
    auto product = category->second.find(productId);
    return product != category->second.end() && product->second.show;
}

// --- Groups ------------------------------------------------------------------------

long CProductManager::AddCategory(int32_t categoryId) {
    PM_SCOPE(L"AddCategory");
    PM_REQUIRE_INIT();
    if (HasCategory(categoryId) || m_selected.count(categoryId) ||
        m_emptyProducts.count(categoryId))
        PM_RETURN_BAD_PARAMS();
    m_products[categoryId];
    m_order[categoryId];
    m_selected[categoryId];
    m_hiddenSelected[categoryId];
    m_emptyProducts[categoryId];
    m_shownAmounts[categoryId] = 0;
    VTRACE_RETURN(0);
}

int32_t CProductManager::GroupOfProduct(int32_t productId) const {
    auto found = m_groupOfProduct.find(productId);
    return found == m_groupOfProduct.end() ? -1 : found->second;
}

void CProductManager::ForgetGroupOfProduct(int32_t categoryId, int32_t productId) {
    auto found = m_groupOfProduct.find(productId);
    if (found != m_groupOfProduct.end() && found->second == categoryId) m_groupOfProduct.erase(found);
}

long CProductManager::DelCategory(int32_t categoryId) {
    PM_SCOPE(L"DelCategory");
    PM_REQUIRE_INIT();
    if (!HasCategory(categoryId) || !m_selected.count(categoryId) ||
        !m_emptyProducts.count(categoryId))
        PM_RETURN_BAD_PARAMS();

    m_copiedProducts.erase(categoryId);

    // One deletion record per product, the last of the display order first,
    // each with its place in that order: undoing the group's deletion
    // applies them in reverse, so the products come back in the order the
    // owner had given them.
    const std::map<int32_t, ProductData>& products = m_products[categoryId];
    const std::list<int32_t>& order = m_order[categoryId];
    int32_t position = static_cast<int32_t>(order.size());
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        --position;
        auto stored = products.find(*it);
        if (stored == products.end()) continue;
        const StepName title = ProductStepName(stored->second);
        Register(new CPMDelProductUndoRedoInfo(*it, categoryId, stored->second, position),
                 StepText("Add product \"") + title + StepText("\""),
                 StepText("Delete product \"") + title + StepText("\""));
    }
    m_order.erase(categoryId);

    ClearSelectedProducts(categoryId);
    // Its hidden selection leaves the counts too.
    ClearHiddedSelectedProducts(categoryId);

    m_selected.erase(categoryId);
    m_hiddenSelected.erase(categoryId);
    m_emptyProducts.erase(categoryId);
    m_shownAmounts.erase(categoryId);
    for (const auto& entry : products) ForgetGroupOfProduct(categoryId, entry.first);
    m_products.erase(categoryId);
    VTRACE_RETURN(0);
}

// --- Identifiers -------------------------------------------------------------------

long CProductManager::GetNextFreeId(int32_t& id) {
    PM_SCOPE(L"GetNextFreeId");
    PM_REQUIRE_INIT();
    id = m_nextFreeId;
    // The counter stops at the largest id, which no product may have; from
    // there on (or on an id in use) the lowest id no product has is taken.
    if (id < 0 || id == std::numeric_limits<int32_t>::max() || GroupOfProduct(id) >= 0) {
        id = 0;
        while (GroupOfProduct(id) >= 0 && id < std::numeric_limits<int32_t>::max()) ++id;
    }
    VTRACE_RETURN(0);
}

long CProductManager::SetNextFreeId(int32_t id) {
    PM_SCOPE(L"SetNextFreeId");
    PM_REQUIRE_INIT();
    if (id < 0) PM_RETURN_BAD_PARAMS();
    // A counter at or below an id in use would hand that id out again.
    int32_t largest = -1;
    for (const auto& category : m_products)
        if (!category.second.empty()) largest = std::max(largest, category.second.rbegin()->first);
    if (largest >= id) {
        VTRACE_WRITE(TS_WARNING, wxString::Format(wxT("The next free id %d is in use; %d taken instead"),
                                                  id, largest + 1));
        id = largest + 1;
    }
    m_nextFreeId = id;
    VTRACE_RETURN(0);
}

// --- Products ------------------------------------------------------------------------

long CProductManager::AddProduct(int32_t categoryId, int32_t productId, const ProductData& product) {
    PM_SCOPE(L"AddProduct");
    PM_REQUIRE_INIT();
    if (!HasCategory(categoryId) || productId < 0 ||
        productId == std::numeric_limits<int32_t>::max())
        PM_RETURN_BAD_PARAMS();
    // Ids are unique in the whole shop, not only in the group.
    if (GroupOfProduct(productId) >= 0) PM_RETURN_BAD_PARAMS();

    ProductData& stored = m_products[categoryId][productId] = product;
    m_groupOfProduct[productId] = categoryId;
    // The counter counts additions and never falls to an id in use.
    m_nextFreeId = static_cast<int32_t>(std::min<int64_t>(
        std::max<int64_t>(int64_t(m_nextFreeId) + 1, int64_t(productId) + 1),
        std::numeric_limits<int32_t>::max()));
    m_order[categoryId].push_back(productId);

    JoinStored(categoryId, productId, stored.status);

    // The record copies the whole product: not built while nothing records.
    if (WouldRegister())
        Register(new CPMAddProductUndoRedoInfo(productId, categoryId, stored),
                 StepText("Delete product \"") + ProductStepName(stored) + StepText("\""),
                 StepText("Add product \"") + ProductStepName(stored) + StepText("\""));
    VTRACE_RETURN(0);
}

long CProductManager::DelProduct(int32_t categoryId, int32_t productId, int32_t& position,
                                 std::vector<int32_t>& followingIds) {
    PM_SCOPE(L"DelProduct");
    PM_REQUIRE_INIT();
    const ProductData* found = Find(categoryId, productId);
    if (!found) PM_RETURN_BAD_PARAMS();

    const ProductData copy = *found;
    if (IsBlank(copy)) DelEmptyProduct(categoryId, productId);
    m_products[categoryId].erase(productId);
    ForgetGroupOfProduct(categoryId, productId);

    std::list<int32_t>& order = m_order[categoryId];
    auto place = std::find(order.begin(), order.end(), productId);
    position = 0;
    for (auto it = order.begin(); it != place; ++it)
        if (IsShown(categoryId, *it)) ++position;
    if (place != order.end()) {
        for (auto it = order.erase(place); it != order.end(); ++it)
            if (IsShown(categoryId, *it)) followingIds.push_back(*it);
    }

    EraseCopiedProduct(categoryId, productId);
    DecShowedProductAmount(categoryId);
    const long deselected = EraseSelectedProduct(categoryId, productId);

    Register(new CPMDelProductUndoRedoInfo(productId, categoryId, copy, position),
             StepText("Add product \"") + ProductStepName(copy) + StepText("\""),
             StepText("Delete product \"") + ProductStepName(copy) + StepText("\""));
    if (deselected < 0)
        VTRACE_RETURN_MSG(deselected,
                          wxT("CProductManager::DelProduct -> Calling to the method CProductManager::EraseSelectedProduct"));
    VTRACE_RETURN(0);
}

long CProductManager::GetProduct(int32_t categoryId, int32_t productId, ProductData& product) {
    PM_SCOPE(L"GetProduct");
    PM_REQUIRE_INIT();
    const ProductData* found = Find(categoryId, productId);
    if (!found) PM_RETURN_BAD_PARAMS();
    product = *found;
    if (!product.mainHeaderIsSet) product.mainHeader = _("Title");
    if (!product.secondaryHeaderIsSet) product.secondaryHeader = _("Short Description");
    VTRACE_RETURN(0);
}

// --- Counts ------------------------------------------------------------------------------

long CProductManager::GetNumProducts(int32_t categoryId, int32_t& count) {
    PM_SCOPE(L"GetNumProducts");
    PM_REQUIRE_INIT();
    auto category = m_products.find(categoryId);
    if (category == m_products.end()) PM_RETURN_BAD_PARAMS();
    count = static_cast<int32_t>(category->second.size());
    VTRACE_RETURN(0);
}

long CProductManager::GetNumProductsForUpload(int32_t categoryId, int32_t& count) {
    PM_SCOPE(L"GetNumProductsForUpload");
    PM_REQUIRE_INIT();
    auto category = m_products.find(categoryId);
    if (category == m_products.end()) PM_RETURN_BAD_PARAMS();
    count = 0;
    for (const auto& product : category->second)
        if (product.second.flags & PRODUCT_FLAG_UPLOAD) ++count;
    VTRACE_RETURN(0);
}

long CProductManager::GetTotalNumProducts(int32_t& count) {
    PM_SCOPE(L"GetTotalNumProducts");
    PM_REQUIRE_INIT();
    count = 0;
    for (const auto& category : m_products) count += static_cast<int32_t>(category.second.size());
    VTRACE_RETURN(0);
}

long CProductManager::CheckRefCode(const wxString& refCode, bool& unique) {
    PM_SCOPE(L"CheckRefCode");
    PM_REQUIRE_INIT();
    if (refCode.empty())
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS,
                          wxT("CProductManager::CheckRefCode -> The reference code is empty"));
    int matches = 0;
    for (const auto& category : m_products) {
        for (const auto& product : category.second) {
            if (product.second.refCode == refCode && ++matches >= 2) {
                unique = false;
                VTRACE_RETURN(0);
            }
        }
    }
    unique = true;
    VTRACE_RETURN(0);
}

long CProductManager::GetStar(int32_t categoryId, int32_t productId, bool& star) {
    PM_SCOPE(L"GetStar");
    PM_REQUIRE_INIT();
    const ProductData* product = Find(categoryId, productId);
    if (!product) PM_RETURN_BAD_PARAMS();
    star = (product->flags & PRODUCT_FLAG_STAR) != 0;
    VTRACE_RETURN(0);
}

long CProductManager::GetUpload(int32_t categoryId, int32_t productId, bool& upload) {
    PM_SCOPE(L"GetUpload");
    PM_REQUIRE_INIT();
    const ProductData* product = Find(categoryId, productId);
    if (!product) PM_RETURN_BAD_PARAMS();
    upload = (product->flags & PRODUCT_FLAG_UPLOAD) != 0;
    VTRACE_RETURN(0);
}

}  // namespace vostrell
