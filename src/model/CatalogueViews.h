// What the model needs of the catalogue views: the item list's collection of
// group panes, one group pane, and the picture slots of the product detail
// view. The views implement these; the undo appliers of the model call them
// first and the model's restoring operations second, the way the views do
// when the owner changes something.
#pragma once

#include "model/CatalogueRecords.h"

#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>

namespace vostrell {

// One group pane of the item list.
class ICategoryPane {
public:
    virtual ~ICategoryPane() = default;

    // Removes the product's thumbnail, deletes the product with
    // CProductManager::DelProduct and lays the pane out again.
    virtual long DelProduct(int32_t productId) = 0;
};

// The item list's collection of group panes. Unless said otherwise an
// operation fails with RESULT_NOT_INITIALIZED when the collection is not set
// up and with RESULT_BAD_PARAMS for a group it has no pane of; the model does
// not examine the results.
class ICategoriesCollection {
public:
    virtual ~ICategoriesCollection() = default;

    // Removes the group's pane, then calls CCategoriesManager::DelCategory.
    virtual long DelCategory(int32_t categoryId) = 0;
    // Creates and lays out the pane of a group from its record, sized for the
    // given number of products; does not touch the model.
    virtual bool OnLoadCategory(int32_t categoryId, const CategoryData& category,
                                int32_t productCount) = 0;
    // Moves the group's pane to the given place among the panes (0: first),
    // the place the model's display order gives it; the model is not touched.
    // A collection whose panes follow no order has nothing to move.
    virtual long PlaceCategory(int32_t /*categoryId*/, int32_t /*position*/) { return 0; }
    // Show the pane's header as selected or not; the model is not touched.
    virtual long SelectCategory(int32_t categoryId) = 0;
    virtual long UnSelectCategory(int32_t categoryId) = 0;
    // Shows the pane's header highlighted or not; the model is not touched.
    virtual long HighLightCat(int32_t categoryId, bool on) = 0;
    // Shows the new label in the pane's header; the model is not touched.
    virtual long ChangeLabelCategory(int32_t categoryId, const wxString& label) = 0;
    // Switches the pane between open and closed; the pane then reports its
    // new state through CCategoriesManager::SetExpandCollapse.
    virtual long CollapseCategory(int32_t categoryId) = 0;
    // Adds a new empty product to the group's pane (a thumbnail and, through
    // the product manager, a product); gives its identifier.
    virtual long AddProduct(int32_t categoryId, int32_t& productId) = 0;
    // Shows the product's thumbnail as selected.
    virtual long ActivateProduct(int32_t categoryId, int32_t productId) = 0;
    // Shows every selected thumbnail as not selected and clears the product
    // manager's selection of every group that has selected products.
    virtual long UnActivateAllProducts() = 0;
    // The pane of one group; null when there is none.
    virtual ICategoryPane* GetCategory(int32_t categoryId) = 0;
};

// One picture slot of the product detail view's picture strip.
class IImageProduct {
public:
    virtual ~IImageProduct() = default;

    // Each copies into its output and returns true; false, with the output
    // unchanged, when the slot is not set up.
    virtual bool GetImage(wxImage& image) const = 0;
    virtual bool GetPath(wxString& path) const = 0;
    virtual bool IsLoaded(bool& loaded) const = 0;
    // The copy kept of the slot's picture when it was added (empty when
    // none is); a slot that knows of none leaves the output empty.
    virtual bool GetKeptCopy(wxString& copy) const {
        copy.clear();
        return true;
    }
};

}  // namespace vostrell
