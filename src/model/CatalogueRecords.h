// The value records that carry the shop through the program: one product,
// one picture slot, one product group (a "category" in the code), one page
// and the shop-wide record. Everybody exchanges them by value; nobody keeps
// a pointer into a manager's record. The shop record is in StoreData.h. Pictures are wxImage so that the model
// runs with no display.
#pragma once

#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <vector>

namespace vostrell {

// Product status (stored as a plain int in ProductData::status).
enum ProductStatus : int32_t {
    PRODUCT_STATUS_ACTIVE = 0,         // the product is selected
    PRODUCT_STATUS_POPULATED = 1,      // filled in
    PRODUCT_STATUS_SEMIPOPULATED = 2,  // partly filled in
    PRODUCT_STATUS_EMPTY = 3,          // every field still at its default
    PRODUCT_STATUS_LASTSTATUS = 4      // end marker, never stored
};

// Page type (PageData::type).
enum PageType : int32_t {
    PAGE_TYPE_HOME = 0,
    PAGE_TYPE_SHOPHOME = 1,
    PAGE_TYPE_CATEGORY = 2,
    PAGE_TYPE_CART = 3,
    PAGE_TYPE_STATICPAGE = 4
};

// How the buyer gives the quantity (ProductData::typeQuantity).
enum QuantityType : int32_t {
    QUANTITY_DEFAULT = 0,  // "default_quantity": defaultQuantity applies
    QUANTITY_RANGE = 1,    // "range_quantity": minRangeQuantity..maxRangeQuantity
    QUANTITY_CHOOSE = 2    // "choose_quantity": the buyer chooses
};

// Whether a group's pane is open (CategoryData::expandCollapse); any value
// other than CATEGORY_EXPANDED reads as collapsed.
enum CategoryExpandState : int32_t {
    CATEGORY_COLLAPSED = 0,
    CATEGORY_EXPANDED = 1
};

// Bits of ProductData::flags.
enum ProductFlag : uint16_t {
    PRODUCT_FLAG_STAR = 0x0001,    // featured
    PRODUCT_FLAG_UPLOAD = 0x0002   // published
};

// Number of picture slots of every product; slot 0 is the main picture.
constexpr int PRODUCT_IMAGE_SLOTS = 5;

// One picture slot of a product.
struct ImageData {
    wxImage image;               // the picture shown for the slot; empty by default
    wxString originalImagePath;  // the file the picture was taken from
    wxString keptCopy;           // the copy read when the owner added it, until a save places it
    bool isSet = false;          // the owner chose a picture for this slot
};

// One product.
struct ProductData {
    ProductData();

    int32_t id = -1;  // -1: not yet assigned
    wxString refCode;
    int32_t status = PRODUCT_STATUS_EMPTY;
    int32_t previousStatus = PRODUCT_STATUS_EMPTY;
    std::vector<ImageData> images;  // always PRODUCT_IMAGE_SLOTS slots
    wxString mainHeader;            // title
    wxString secondaryHeader;       // short description
    int64_t price = 0;              // hundredths
    wxString fullDescription;       // long description, HTML
    int64_t discount = 0;           // money, or hundredths of a percent when applyAsPercent
    int64_t yourPrice = 0;          // price after discount
    bool applyAsPercent = false;
    int64_t weight = 0;  // hundredths of weightUnits
    wxString weightUnits;
    wxString option1;
    wxArrayString option1List;
    wxString option2;
    wxArrayString option2List;
    int32_t defaultQuantity = 1;
    int32_t minRangeQuantity = 1;
    int32_t maxRangeQuantity = 5;
    int32_t typeQuantity = QUANTITY_DEFAULT;
    uint16_t flags = 0;  // ProductFlag bits
    wxString tax;        // tax category name
    int64_t shipping = 0;
    int64_t handling = 0;
    bool defaultShipping = true;  // use the shop's default shipping and handling
    wxString metaKeywords;
    wxString metaDescription;
    bool anyFieldNotDefault = false;
    bool mainHeaderIsSet = false;
    bool secondaryHeaderIsSet = false;
    bool priceIsSet = false;
    // The values last committed to the undo history: typed edits of title,
    // short description and price are recorded once their field loses the
    // focus, from these values to the new ones.
    wxString committedMainHeader;
    wxString committedSecondaryHeader;
    int64_t committedPrice = 0;
    bool committedAnyFieldNotDefault = false;
    bool committedMainHeaderIsSet = false;
    bool committedSecondaryHeaderIsSet = false;
    bool committedPriceIsSet = false;
    // The title sets the keywords and the short description the meta
    // description as they are typed: their undo step puts these back too.
    wxString committedMetaKeywords;
    wxString committedMetaDescription;
    bool show = true;  // passes the current search filter
};

// A product's quantities that the properties panel ties together: what a
// range entry began with, to be handed back when the entry cannot be kept.
struct ProductQuantities {
    int32_t defaultQuantity = 1;
    int32_t minRangeQuantity = 1;
    int32_t maxRangeQuantity = 5;
};

// One product group.
struct CategoryData {
    int32_t expandCollapse = CATEGORY_EXPANDED;
    bool labelIsSet = false;  // an unnamed group is an empty group
    wxString label;
    bool selected = false;
    // What a loaded project said; consulted only when undo restores a
    // deleted group. The category manager keeps the current highlight itself.
    bool highlighted = false;
    bool upload = true;  // published
    wxString metaKeywords;
    wxString metaDescription;
};

// One page of the shop; always built from all six values.
struct PageData {
    PageData(int32_t type, const wxString& name, const wxString& fileName,
             const wxString& metaDescription, const wxString& metaKeywords,
             const wxString& content);

    int32_t type;  // PageType
    wxString name;
    wxString fileName;  // generated file name without extension
    wxString metaDescription;
    wxString metaKeywords;
    wxString content;  // HTML, static pages only
};

}  // namespace vostrell
