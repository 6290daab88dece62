// What the model needs of the main window. The main frame implements this
// interface and hands itself to the core facade (CCore::SetInterfacePointer);
// every manager that mirrors a change takes it from there. Category and
// product identifiers are signed 32-bit; an identifier that is negative or
// unknown to the views is ignored. Results are success flags that the model
// does not examine unless its own description says so. Pictures travel as
// wxImage; the window side turns them into bitmaps.
#pragma once

#include "model/CatalogueRecords.h"

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace vostrell {

class ICategoriesCollection;
class ISkinImageSource;

// The view kinds of the pages of the pages mode (AddStaticPage, OnLoadPage).
enum PageViewKind : int32_t {
    PAGE_VIEW_HOME = 0,  // home or shop home
    PAGE_VIEW_CATEGORIES = 1,
    PAGE_VIEW_CART = 2,
    PAGE_VIEW_STATIC = 3
};

// Targets of SetMainImageProduct.
enum MainImageTarget : int32_t {
    MAIN_IMAGE_DETAIL = 0,    // the main picture of the detail view
    MAIN_IMAGE_THUMBNAIL = 1  // the product's thumbnail in the item list
};

class IMainWindow {
public:
    virtual ~IMainWindow() = default;

    // Called by the language manager after it has loaded another language's
    // catalogue: reload the template catalogue and re-label every window.
    virtual void OnLanguageChanged() = 0;

    // Product properties panels and detail view.
    virtual bool SetProductProperties(const ProductData& product, bool severalSelected,
                                      bool noneSelected) = 0;
    virtual bool ShowProductDetail(int32_t categoryId, int32_t productId) = 0;
    virtual bool SetProductDetailIds() = 0;

    // Adds a group named CCategoriesManager::GetNextDefaultName through the
    // item list (which adds it to the model). Always true.
    virtual bool AddDefaultCategory() = 0;

    // Has the group's pane create the product's thumbnail at the shown
    // position (-1: at the end) and re-lay out the listed thumbnails.
    virtual bool OnLoadProduct(int32_t categoryId, int32_t productId, const ProductData& product,
                               bool flag, int32_t shownPosition,
                               const std::vector<int32_t>& relayoutIds) = 0;
    // Has the group's pane add a copy of the record as a new product.
    virtual bool AddCopyProduct(int32_t categoryId, const ProductData& product) = 0;

    // Fields of the properties panel and their counts of remaining characters.
    virtual bool SetTitleField(const wxString& text) = 0;
    virtual bool SetShortDescriptionField(const wxString& text) = 0;
    virtual bool RefreshTitleRemaining() = 0;
    virtual bool RefreshDescriptionRemaining() = 0;

    // Thumbnail and detail view together.
    virtual bool SetMainHeaderProduct(int32_t categoryId, int32_t productId,
                                      const wxString& text) = 0;
    virtual bool SetSecondaryHeaderProduct(int32_t categoryId, int32_t productId,
                                           const wxString& text) = 0;
    virtual bool SetPriceProduct(int32_t categoryId, int32_t productId,
                                 const wxString& priceText) = 0;
    virtual bool SetYourPriceProduct(int32_t categoryId, int32_t productId, const wxString& text,
                                     bool discounted) = 0;
    virtual bool SetStarProduct(int32_t categoryId, int32_t productId, bool star) = 0;
    virtual bool SetUploadProduct(int32_t categoryId, int32_t productId, bool upload) = 0;
    virtual bool SetRefCodeProduct(int32_t categoryId, int32_t productId,
                                   const wxString& text) = 0;

    // Thumbnail only (List) or detail view only (Detail).
    virtual bool SetMainHeaderProductList(int32_t categoryId, int32_t productId,
                                          const wxString& text) = 0;
    virtual bool SetMainHeaderProductDetail(int32_t categoryId, int32_t productId,
                                            const wxString& text) = 0;
    virtual bool SetSecondaryHeaderProductList(int32_t categoryId, int32_t productId,
                                               const wxString& text) = 0;
    virtual bool SetSecondaryHeaderProductDetail(int32_t categoryId, int32_t productId,
                                                 const wxString& text) = 0;
    virtual bool SetPriceProductList(int32_t categoryId, int32_t productId,
                                     const wxString& priceText, bool replaceField) = 0;
    virtual bool SetPriceProductDetail(int32_t categoryId, int32_t productId,
                                       const wxString& priceText, bool replaceField) = 0;
    virtual bool SetYourPriceProductList(int32_t categoryId, int32_t productId,
                                         const wxString& text, bool discounted) = 0;
    virtual bool SetYourPriceProductDetail(int32_t categoryId, int32_t productId,
                                           const wxString& text, bool discounted) = 0;

    // Pictures.
    virtual bool SetImageProduct(int32_t categoryId, int32_t productId, int32_t slot,
                                 const wxString& path, const wxImage& picture) = 0;
    virtual bool SetMainImageProduct(int32_t categoryId, int32_t productId, const wxString& path,
                                     const wxImage& picture, int32_t target) = 0;

    // Navigation arrows, thumbnail layout and the enabled state of the tools.
    virtual bool SetUpArrows() = 0;
    virtual bool CalculateProductsPositions(int32_t categoryId, int32_t firstShownPosition,
                                            const std::vector<int32_t>& productIds) = 0;
    virtual bool SetUpInterface() = 0;
    virtual bool FillTaxCombo() = 0;

    // Pages mode.
    virtual bool AddStaticPage(int32_t pageId, const wxString& pageName, int32_t viewKind) = 0;
    virtual bool RemoveStaticPage(int32_t orderPosition) = 0;
    virtual bool OnLoadPage(int32_t pageId, const PageData& page, int32_t viewKind) = 0;

    // The properties panel's text fields that the product manager writes
    // directly for the current product.
    virtual void SetPropertiesPriceField(const wxString& text) = 0;
    virtual void SetPropertiesYourPriceField(const wxString& text) = 0;
    // Colours the price-after-discount field and repaints it.
    virtual void SetPropertiesYourPriceColour(const wxColour& colour) = 0;

    // The item list and the skin pictures; null when the frame has none.
    virtual ICategoriesCollection* GetCategoriesCollection() = 0;
    virtual ISkinImageSource* GetSkinClient() = 0;
};

// The frame's skin pictures as the model sees them (wxImage, no display
// needed). The window side's skin client (controls/SkinManager.h) holds the
// pictures; the frame answers these lookups from it.
class ISkinImageSource {
public:
    virtual ~ISkinImageSource() = default;

    // Looks the name up among the skin pictures; false when the client holds
    // none or the name is not among them. On success the pointer gives the
    // stored picture without copying it.
    virtual bool FindSkinImage(const wxString& name, const wxImage*& picture) const = 0;
    // The same lookup, copying the picture; the output is untouched on failure.
    virtual bool GetSkinImage(const wxString& name, wxImage& picture) const = 0;
};

}  // namespace vostrell
