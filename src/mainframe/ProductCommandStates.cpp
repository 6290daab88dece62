#include "mainframe/ProductCommandStates.h"

#include "mainframe/FrameMenus.h"
#include "model/CategoriesManager.h"
#include "model/ProductManager.h"
#include "settings/ConfigVLO.h"

#include <list>

namespace vostrell {

namespace {

// The surfaces of each command.
const int kAddProductIds[] = {ID_TOOL_ADD_PRODUCT, ID_MENU_ADD_PRODUCT, ID_POPUP_ADD_PRODUCT};
const int kAddCategoryIds[] = {ID_TOOL_ADD_CATEGORY, ID_MENU_ADD_CATEGORY, ID_POPUP_ADD_CATEGORY};
const int kEraseIds[] = {ID_TOOL_ERASE, ID_MENU_DELETE, ID_POPUP_DELETE_CATEGORY, ID_POPUP_DELETE_PRODUCT};

}  // namespace

bool IsBlankProduct(const ProductData& product) {
    return product.status == PRODUCT_STATUS_EMPTY ||
           (product.status == PRODUCT_STATUS_ACTIVE && product.previousStatus == PRODUCT_STATUS_EMPTY);
}

ProductCommandStates DecideProductCommandStates(const CatalogueSelection& s) {
    ProductCommandStates states;
    const bool deletableGroup = s.categorySelected && s.categoryCount > 1;
    if (s.autogeneration) {
        // Groups and products appear by themselves; the last product of a
        // group and a blank one are the program's own and stay.
        states.erase = (s.productSelected && s.productsInCategory > 1 && !s.productBlank) || deletableGroup;
        states.copy = s.productSelected && !s.productBlank;
    } else {
        // Without a targeted group there is nowhere to add a product to.
        states.addProduct = s.targetCategory && s.blankProductsInTarget == 0;
        states.addCategory = s.blankCategories == 0;
        states.erase = s.productSelected || deletableGroup;
        states.copy = s.productSelected;
    }
    switch (s.copied) {
        case CopiedProduct::None:
            states.paste = false;
            break;
        case CopiedProduct::Blank:
            // A group holds one blank product at most.
            states.paste = s.targetCategory && s.blankProductsInTarget == 0;
            break;
        case CopiedProduct::Filled:
            states.paste = true;
            break;
    }
    states.productList = s.itemPage != 0;
    states.productDetail = s.itemPage == 0 && s.productSelected;
    states.basicInfo = s.propertiesPage != 0;
    states.moreOptions = s.propertiesPage == 0;
    return states;
}

std::set<int> EnabledCommandIds(const ProductCommandStates& states) {
    std::set<int> ids;
    if (states.addProduct) ids.insert(std::begin(kAddProductIds), std::end(kAddProductIds));
    if (states.addCategory) ids.insert(std::begin(kAddCategoryIds), std::end(kAddCategoryIds));
    if (states.erase) ids.insert(std::begin(kEraseIds), std::end(kEraseIds));
    const std::pair<bool, int> menuItems[] = {
        {states.copy, ID_MENU_COPY_PRODUCT},        {states.paste, ID_MENU_PASTE_PRODUCT},
        {states.productList, ID_MENU_PRODUCT_LIST}, {states.productDetail, ID_MENU_PRODUCT_DETAIL},
        {states.basicInfo, ID_MENU_BASIC_INFO},     {states.moreOptions, ID_MENU_MORE_OPTIONS}};
    for (const auto& item : menuItems)
        if (item.first) ids.insert(item.second);
    return ids;
}

std::set<int> ProductCommandIds() {
    ProductCommandStates all;
    all.addProduct = all.addCategory = all.erase = all.copy = all.paste = true;
    all.productList = all.productDetail = all.basicInfo = all.moreOptions = true;
    return EnabledCommandIds(all);
}

CatalogueSelection ReadCatalogueSelection(int itemPage, int propertiesPage) {
    CatalogueSelection s;
    s.itemPage = itemPage;
    s.propertiesPage = propertiesPage;
    s.autogeneration = ConfigVLO::GetInstance()->IsAutogenerationEnabled();
    CProductManager* products = CProductManager::GetInstance();
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    if (!products || !categories) return s;

    int32_t target = -1, productId = -1, selectedCount = 0;
    if (products->GetNumSelectedProducts(selectedCount) >= 0 && selectedCount == 1 &&
        products->GetTheSelectedProduct(target, productId) >= 0) {
        s.productSelected = true;
        int32_t count = 0;
        if (products->GetNumProducts(target, count) >= 0) s.productsInCategory = count;
        ProductData product;
        if (products->GetProduct(target, productId, product) >= 0) s.productBlank = IsBlankProduct(product);
    } else if (categories->GetTheSelectedCategory(target) >= 0) {
        s.categorySelected = true;
        int32_t count = 0;
        if (categories->GetNumCategories(count) >= 0) s.categoryCount = count;
    } else if (categories->GetTheHighLightCategory(target) < 0) {
        target = -1;
    }
    s.targetCategory = target >= 0;

    int32_t blank = 0;
    if (categories->GetEmptyCategorySize(blank) >= 0) s.blankCategories = blank;
    blank = 0;
    if (s.targetCategory && products->GetEmptyProductSize(target, blank) >= 0) s.blankProductsInTarget = blank;

    int32_t copiedId = -1;
    bool copiedBlank = false;
    if (products->GetTheCopiedProduct(copiedId, copiedBlank) >= 0)
        s.copied = copiedBlank ? CopiedProduct::Blank : CopiedProduct::Filled;
    return s;
}

wxString ArrowCounterText(int position, int total) {
    // No product shown: nothing to count.
    if (position <= 0 || total <= 0) return wxString();
    return wxString::Format(wxT(" %03d / %03d "), position, total);
}

std::vector<std::pair<int32_t, wxString>> MoveTargets(int32_t productCategoryId) {
    std::vector<std::pair<int32_t, wxString>> targets;
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    std::list<int32_t> order;
    if (!categories || categories->GetCategoriesOrder(order) < 0) return targets;
    for (int32_t id : order) {
        CategoryData category;
        if (id == productCategoryId || categories->GetCategory(id, category) < 0) continue;
        targets.emplace_back(id, category.label);
    }
    return targets;
}

}  // namespace vostrell
