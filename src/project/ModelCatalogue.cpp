#include "project/ProjectCatalogue.h"

#include "model/CategoriesManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "settings/ConfigVLO.h"

namespace vostrell {

namespace {

CProductManager* Products() { return CProductManager::GetInstance(); }
CCategoriesManager* Categories() { return CCategoriesManager::GetInstance(); }
CPagesManager* Pages() { return CPagesManager::GetInstance(); }

bool AutogenerationEnabled() {
    ConfigVLO* config = ConfigVLO::GetInstance();
    return config && config->IsAutogenerationEnabled();
}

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
    return Products() ? Products()->GetAllProducts(products) : RESULT_FAILED;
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

long ModelCatalogue::ApplyDefaultShipping(int64_t shipping, int64_t handling) {
    return Products() ? Products()->UpdateDefaultShipping(shipping, handling) : RESULT_FAILED;
}

long ModelCatalogue::ConvertProductsProject() {
    return Products() ? Products()->ConvertProductsProject(AutogenerationEnabled()) : RESULT_FAILED;
}

long ModelCatalogue::ConvertCategoriesProject() {
    if (!Categories()) return RESULT_FAILED;
    return Categories()->ConvertCategoriesProject(AutogenerationEnabled());
}

}  // namespace vostrell
