// What the project manager asks of the catalogue model around a new
// project, a load and the completion of older projects: clearing the
// product, group and page models, the default pages, the conversions that
// add what the views expect, and the record edits of an older project.
// ModelCatalogue forwards to the model's managers; tests hand the project
// manager a recording fake.
#pragma once

#include "model/ProductManager.h"

#include <wx/string.h>

#include <cstdint>

namespace vostrell {

class IProjectCatalogue {
public:
    virtual ~IProjectCatalogue() = default;

    // Each 0 or a negative code.
    virtual long ClearProducts() = 0;
    virtual long ClearCategories() = 0;
    virtual long ClearPages() = 0;
    // The pages of a new shop: "Shop Home", "Categories", "View Cart".
    virtual long CreateDefaultPages() = 0;
    virtual long SetPageContent(int32_t pageId, const wxString& html) = 0;

    virtual long GetTotalNumProducts(int32_t& count) = 0;
    // A copy of every stored product, unset titles left empty.
    virtual long GetAllProducts(ProductStore& products) = 0;
    virtual long GetCategoryLabel(int32_t categoryId, wxString& label) = 0;
    virtual long SetCategoryMetaKeywords(int32_t categoryId, const wxString& text) = 0;
    virtual long SetCategoryMetaDescription(int32_t categoryId, const wxString& text) = 0;
    virtual long SetProductUpload(int32_t categoryId, int32_t productId, bool upload) = 0;
    virtual long SetProductMetaKeywords(int32_t categoryId, int32_t productId,
                                        const wxString& text) = 0;
    virtual long SetProductMetaDescription(int32_t categoryId, int32_t productId,
                                           const wxString& text) = 0;
    // Every product that uses the shop's default shipping takes these
    // charges into its stored record; no undo action, no view update.
    virtual long ApplyDefaultShipping(int64_t shipping, int64_t handling) = 0;

    // With the setting AutogenerationEnabled on: a blank product for every
    // group without one, and a default group when there is none.
    virtual long ConvertProductsProject() = 0;
    virtual long ConvertCategoriesProject() = 0;
};

// The model's managers behind IProjectCatalogue.
class ModelCatalogue : public IProjectCatalogue {
public:
    long ClearProducts() override;
    long ClearCategories() override;
    long ClearPages() override;
    long CreateDefaultPages() override;
    long SetPageContent(int32_t pageId, const wxString& html) override;
    long GetTotalNumProducts(int32_t& count) override;
    long GetAllProducts(ProductStore& products) override;
    long GetCategoryLabel(int32_t categoryId, wxString& label) override;
    long SetCategoryMetaKeywords(int32_t categoryId, const wxString& text) override;
    long SetCategoryMetaDescription(int32_t categoryId, const wxString& text) override;
    long SetProductUpload(int32_t categoryId, int32_t productId, bool upload) override;
    long SetProductMetaKeywords(int32_t categoryId, int32_t productId,
                                const wxString& text) override;
    long SetProductMetaDescription(int32_t categoryId, int32_t productId,
                                   const wxString& text) override;
    long ApplyDefaultShipping(int64_t shipping, int64_t handling) override;
    long ConvertProductsProject() override;
    long ConvertCategoriesProject() override;
};

}  // namespace vostrell
