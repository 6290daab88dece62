// Operations over the whole catalogue: the copy of every product, the lists
// checked before a publication, whether a group has something to publish,
// the completion of an older project with blank products, the search behind
// the main window's search bar, and the updates the shop settings make after
// the tax categories or the default shipping changed.
#include "model/ProductManager.h"
#include "model/ProductNames.h"

#include "model/CatalogueViews.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/MainWindow.h"
#include "model/ProductManagerInternal.h"
#include "model/StoreData.h"

#include <wx/intl.h>

#include <algorithm>

namespace vostrell {

namespace {

bool IsSemiPopulated(const ProductData& product) {
    return product.status == PRODUCT_STATUS_SEMIPOPULATED ||
           (product.status == PRODUCT_STATUS_ACTIVE &&
            product.previousStatus == PRODUCT_STATUS_SEMIPOPULATED);
}

bool IsPopulated(const ProductData& product) {
    return product.status == PRODUCT_STATUS_POPULATED ||
           (product.status == PRODUCT_STATUS_ACTIVE &&
            product.previousStatus == PRODUCT_STATUS_POPULATED);
}

// Whether the (already lower-cased when the case does not matter) text
// occurs in the field.
bool Holds(const wxString& field, const wxString& text, bool matchCase) {
    return (matchCase ? field : field.Lower()).Find(text) != wxNOT_FOUND;
}

bool Found(const ProductData& product, int32_t field, const wxString& text, bool matchCase) {
    switch (field) {
        case SEARCH_ALL_FIELDS:
            return Holds(product.mainHeader, text, matchCase) ||
                   Holds(product.secondaryHeader, text, matchCase) ||
                   Holds(product.fullDescription, text, matchCase) ||
                   Holds(product.option1, text, matchCase) ||
                   Holds(product.option2, text, matchCase) ||
                   Holds(product.refCode, text, matchCase);
        case SEARCH_TITLE:
            return Holds(product.mainHeader, text, matchCase);
        case SEARCH_SHORT_DESCRIPTION:
            return Holds(product.secondaryHeader, text, matchCase);
        case SEARCH_LONG_DESCRIPTION:
            return Holds(product.fullDescription, text, matchCase);
        case SEARCH_OPTION1:
            return Holds(product.option1, text, matchCase);
        case SEARCH_OPTION2:
            return Holds(product.option2, text, matchCase);
        case SEARCH_REFERENCE_CODE:
            return Holds(product.refCode, text, matchCase);
        default:
            return false;
    }
}

}  // namespace

long CProductManager::GetAllProducts(ProductStore& products) {
    PM_SCOPE(L"GetAllProducts");
    PM_REQUIRE_INIT();
    products = m_products;
    VTRACE_RETURN(0);
}

long CProductManager::GetSemiPopulatedNames(wxArrayString& names) {
    PM_SCOPE(L"GetSemiPopulatedNames");
    PM_REQUIRE_INIT();
    names.clear();
    for (const auto& category : m_products)
        for (const auto& product : category.second)
            if (IsSemiPopulated(product.second)) names.push_back(ProductShownName(product.second));
    VTRACE_RETURN(0);
}

long CProductManager::GetZeroPricesNames(wxArrayString& names) {
    PM_SCOPE(L"GetZeroPricesNames");
    PM_REQUIRE_INIT();
    names.clear();
    for (const auto& category : m_products)
        for (const auto& product : category.second)
            if (product.second.yourPrice == 0) names.push_back(ProductShownName(product.second));
    VTRACE_RETURN(0);
}

long CProductManager::GetNegativePriceNames(wxArrayString& names) {
    PM_SCOPE(L"GetNegativePriceNames");
    PM_REQUIRE_INIT();
    names.clear();
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    std::list<int32_t> groups;
    if (!categories || categories->GetCategoriesOrder(groups) < 0) VTRACE_RETURN(0);
    for (int32_t group : groups) {
        bool published = false;
        if (categories->GetUpload(group, published) < 0 || !published) continue;
        const auto ids = m_order.find(group);
        const auto stored = m_products.find(group);
        if (ids == m_order.end() || stored == m_products.end()) continue;
        for (int32_t id : ids->second) {
            const auto found = stored->second.find(id);
            if (found == stored->second.end()) continue;
            const ProductData& product = found->second;
            // Blank products and those kept out of the shop are not sold.
            if (product.status == PRODUCT_STATUS_EMPTY || !(product.flags & PRODUCT_FLAG_UPLOAD)) continue;
            if (product.yourPrice < 0) names.push_back(product.mainHeader);
        }
    }
    VTRACE_RETURN(0);
}

long CProductManager::HasProductsToUpload(int32_t categoryId, bool& hasProducts) {
    PM_SCOPE(L"HasProductsToUpload");
    PM_REQUIRE_INIT();
    hasProducts = false;
    auto category = m_products.find(categoryId);
    if (category == m_products.end()) PM_RETURN_BAD_PARAMS();
    bool published = false;
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    if (!categories || categories->GetUpload(categoryId, published) < 0 || !published)
        VTRACE_RETURN(0);
    // Partly filled and blank products are never published.
    for (const auto& product : category->second) {
        if ((product.second.flags & PRODUCT_FLAG_UPLOAD) && IsPopulated(product.second)) {
            hasProducts = true;
            break;
        }
    }
    VTRACE_RETURN(0);
}

long CProductManager::ConvertProductsProject(bool autogenerationEnabled) {
    PM_SCOPE(L"ConvertProductsProject");
    PM_REQUIRE_INIT();
    if (!autogenerationEnabled) VTRACE_RETURN(0);
    IMainWindow* frame = CCore::Frame();
    ICategoriesCollection* views = frame ? frame->GetCategoriesCollection() : nullptr;
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    // The groups are taken first: the item list adds the products through
    // this manager.
    std::vector<int32_t> needing;
    for (const auto& empty : m_emptyProducts) {
        bool emptyGroup = false;
        if (categories) categories->IsEmptyCategory(empty.first, emptyGroup);
        if (!emptyGroup && empty.second.empty()) needing.push_back(empty.first);
    }
    if (views) {
        for (int32_t categoryId : needing) {
            // A full shop takes no blank product: the item list would refuse
            // each one with the limit's message, group after group (a full
            // shop opened with automatic products gave one message a group).
            int32_t total = 0;
            GetTotalNumProducts(total);
            if (total >= kShopProductLimit) break;
            int32_t productId = -1;
            views->AddProduct(categoryId, productId);
        }
    }
    VTRACE_RETURN(0);
}

long CProductManager::SearchProducts(const wxString& text, int32_t field,
                                     ProductSearchResults& results, bool matchCase) {
    PM_SCOPE(L"SearchProducts");
    PM_REQUIRE_INIT();
    if (field == SEARCH_MAIN_PAGE_PRODUCTS) {
        // The featured products, whatever the text.
        for (const auto& order : m_order) {
            for (int32_t productId : order.second) {
                const ProductData* product = Find(order.first, productId);
                if (product)
                    results[order.first].emplace_back(productId,
                                                      (product->flags & PRODUCT_FLAG_STAR) != 0);
            }
        }
        VTRACE_RETURN(0);
    }
    if (text.empty()) VTRACE_RETURN(0);
    const wxString wanted = matchCase ? text : text.Lower();
    // Every product, shown or not, in its group's display order.
    for (const auto& order : m_order) {
        for (int32_t productId : order.second) {
            const ProductData* product = Find(order.first, productId);
            if (product)
                results[order.first].emplace_back(productId,
                                                  Found(*product, field, wanted, matchCase));
        }
    }
    VTRACE_RETURN(0);
}

long CProductManager::UpdateProductTaxes(const std::vector<wxString>& newNames,
                                         const std::vector<wxString>& oldNames) {
    PM_SCOPE(L"UpdateProductTaxes");
    PM_REQUIRE_INIT();
    const wxString none = kNoTaxCategory;
    for (auto& category : m_products) {
        for (auto& product : category.second) {
            wxString& tax = product.second.tax;
            if (std::find(newNames.begin(), newNames.end(), tax) != newNames.end()) continue;
            // The tax category that took the old one's place in the list.
            auto old = std::find(oldNames.begin(), oldNames.end(), tax);
            const size_t place = static_cast<size_t>(old - oldNames.begin());
            if (old != oldNames.end() && place < newNames.size() && !newNames[place].empty())
                tax = newNames[place];
            else
                tax = none;
        }
    }
    if (IMainWindow* frame = CCore::Frame()) frame->FillTaxCombo();
    RefreshProductProperties();
    VTRACE_RETURN(0);
}

long CProductManager::FollowTaxCategoryEdits(const std::vector<wxString>& oldNames,
                                             const std::vector<wxString>& newNames) {
    PM_SCOPE(L"FollowTaxCategoryEdits");
    PM_REQUIRE_INIT();
    const wxString none = kNoTaxCategory;
    for (auto& category : m_products) {
        for (auto& product : category.second) {
            wxString& tax = product.second.tax;
            // By the name the product had, never by the name it has after
            // another category took it over.
            auto old = std::find(oldNames.begin(), oldNames.end(), tax);
            if (old != oldNames.end()) {
                const size_t place = static_cast<size_t>(old - oldNames.begin());
                tax = place < newNames.size() && !newNames[place].empty() ? newNames[place] : none;
            } else if (std::find(newNames.begin(), newNames.end(), tax) == newNames.end()) {
                tax = none;
            }
        }
    }
    if (IMainWindow* frame = CCore::Frame()) frame->FillTaxCombo();
    RefreshProductProperties();
    VTRACE_RETURN(0);
}

long CProductManager::UpdateDefaultShipping(int64_t shipping, int64_t handling) {
    PM_SCOPE(L"UpdateDefaultShipping");
    PM_REQUIRE_INIT();
    for (auto& category : m_products) {
        for (auto& product : category.second) {
            if (!product.second.defaultShipping) continue;
            product.second.shipping = shipping;
            product.second.handling = handling;
        }
    }
    VTRACE_RETURN(0);
}

}  // namespace vostrell
