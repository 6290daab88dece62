#include "project/ProjectCatalogue.h"

#include "foundation/Trace.h"
#include "model/CategoriesManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "settings/ConfigVLO.h"

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\ProjectManager";

long Unavailable(const wchar_t* traceName, const wchar_t* what) {
    VTRACE_LOG(kSource, traceName, TS_WARNING, wxString(what) + wxT(" is not available in the model"));
    return RESULT_FAILED;
}

CProductManager* Products() { return CProductManager::GetInstance(); }
CCategoriesManager* Categories() { return CCategoriesManager::GetInstance(); }
CPagesManager* Pages() { return CPagesManager::GetInstance(); }

}  // namespace

long ModelCatalogue::ClearProducts() { return Products() ? Products()->Clear() : RESULT_FAILED; }

long ModelCatalogue::ClearCategories() {
    return Categories() ? Categories()->Clear() : RESULT_FAILED;
}

long ModelCatalogue::ClearPages() { return Pages() ? Pages()->Clear() : RESULT_FAILED; }

long ModelCatalogue::CreateDefaultPages() {
    return Pages() ? Pages()->CreateNewShop() : RESULT_FAILED;
}

long ModelCatalogue::SetPageContent(int32_t pageId, const wxString& html) {
    return Pages() ? Pages()->SetContentById(pageId, html) : RESULT_FAILED;
}

long ModelCatalogue::GetTotalNumProducts(int32_t& count) {
    return Products() ? Products()->GetTotalNumProducts(count) : RESULT_FAILED;
}

long ModelCatalogue::GetAllProducts(ProductStore& products) {
    products.clear();
    CProductManager* manager = Products();
    if (!manager) return RESULT_FAILED;
    ProductsOrder order;
    const long result = manager->GetProductsOrder(order);
    if (result < 0) return result;
    for (const auto& group : order) {
        std::map<int32_t, ProductData>& stored = products[group.first];
        for (int32_t productId : group.second) {
            ProductData product;
            if (manager->GetProduct(group.first, productId, product) < 0) continue;
            // GetProduct shows unset texts as their placeholders; the stored
            // texts are empty.
            if (!product.mainHeaderIsSet) product.mainHeader.clear();
            if (!product.secondaryHeaderIsSet) product.secondaryHeader.clear();
            stored[productId] = product;
        }
    }
    return 0;
}

long ModelCatalogue::GetCategoryLabel(int32_t categoryId, wxString& label) {
    return Categories() ? Categories()->GetLabel(categoryId, label) : RESULT_FAILED;
}

long ModelCatalogue::SetCategoryMetaKeywords(int32_t categoryId, const wxString& text) {
    return Categories() ? Categories()->SetMetaKeywords(categoryId, text) : RESULT_FAILED;
}

long ModelCatalogue::SetCategoryMetaDescription(int32_t categoryId, const wxString& text) {
    return Categories() ? Categories()->SetMetaDescription(categoryId, text) : RESULT_FAILED;
}

long ModelCatalogue::SetProductUpload(int32_t categoryId, int32_t productId, bool upload) {
    return Products() ? Products()->SetUpload(categoryId, productId, upload) : RESULT_FAILED;
}

long ModelCatalogue::SetProductMetaKeywords(int32_t categoryId, int32_t productId,
                                            const wxString& text) {
    return Products() ? Products()->SetMetaKeywords(categoryId, productId, text) : RESULT_FAILED;
}

long ModelCatalogue::SetProductMetaDescription(int32_t categoryId, int32_t productId,
                                               const wxString& text) {
    return Products() ? Products()->SetMetaDescription(categoryId, productId, text) : RESULT_FAILED;
}

long ModelCatalogue::SetProductDefaultShipping(int32_t, int32_t, int64_t, int64_t) {
    return Unavailable(L"CProductManager::SetDefaultShipping", L"Setting a product's stored charges");
}

// The blank products that the views expect are not yet made by the model:
// nothing is added, which leaves the catalogue as it was loaded.
long ModelCatalogue::ConvertProductsProject() { return 0; }

long ModelCatalogue::ConvertCategoriesProject() {
    if (!Categories()) return RESULT_FAILED;
    ConfigVLO* config = ConfigVLO::GetInstance();
    return Categories()->ConvertCategoriesProject(config && config->IsAutogenerationEnabled());
}

}  // namespace vostrell
