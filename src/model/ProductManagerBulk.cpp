// Edits of all selected products: a field changed in the main window's
// properties panel is written into every selected product once the owner
// agrees, and mirrored into the item list and the detail view where they show
// it. These edits are not recorded for undo; they leave the committed copies
// of title, short description and price alone, so the next focus loss of one
// of those fields in a thumbnail or the detail view still records its step.
#include "model/ProductManager.h"

#include "foundation/MoneyHelpers.h"
#include "model/Core.h"
#include "model/MainWindow.h"
#include "model/ProductManagerInternal.h"

#include <wx/colour.h>
#include <wx/intl.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace vostrell {

namespace {

// The price-after-discount field of the properties panel: red while a
// discount applies.
const wxColour kDiscountedColour(220, 60, 50, 255);
const wxColour kUndiscountedColour(0, 0, 0, 255);

// Truncated toward zero; values beyond the 32-bit range are clamped and a
// value that is not a number is 0.
int32_t TruncatedQuantity(float quantity) {
    if (std::isnan(quantity)) return 0;
    if (quantity >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (quantity <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(quantity);
}

// Whether the edit goes ahead: something is selected and, when two or more
// products are, the owner agrees.
bool Agreed(CProductManager* products) {
    int32_t count = 0;
    return products->GetNumSelectedProducts(count) >= 0 && count > 0 &&
           products->CheckSelectedProducts();
}

// Shows a product's new price after discount in the list, in red while a
// discount applies, and in the panel when it is the product shown there.
void ShowDiscountedPrice(IMainWindow* frame, int32_t categoryId, int32_t productId, const ProductData& product,
                         bool shownInPanel) {
    const wxString yourText = FormatPrice(product.yourPrice);
    const bool discounted = product.discount != 0;
    if (!frame) return;
    frame->SetYourPriceProduct(categoryId, productId, yourText, discounted);
    frame->SetPropertiesYourPriceColour(discounted ? kDiscountedColour : kUndiscountedColour);
    if (shownInPanel) frame->SetPropertiesYourPriceField(yourText);
}

}  // namespace

// Entry checks of every member: the initialised flag, then the owner's
// agreement (a declined edit is no failure).
#define PM_BULK_BEGIN(name)                  \
    PM_SCOPE(name);                          \
    PM_REQUIRE_INIT();                       \
    if (!Agreed(this)) VTRACE_RETURN(0)
#define PM_BULK_BEGIN_PLAIN(name)            \
    PM_SCOPE(name);                          \
    PM_REQUIRE_INIT_PLAIN();                 \
    if (!Agreed(this)) VTRACE_RETURN(0)

void CProductManager::ForEachSelected(
    const std::function<void(int32_t, int32_t, ProductData&)>& edit) {
    for (const auto& selected : m_selected) {
        for (int32_t productId : selected.second) {
            if (ProductData* product = Find(selected.first, productId))
                edit(selected.first, productId, *product);
        }
    }
}

// --- Texts shown in the thumbnails --------------------------------------------------

long CProductManager::SetMainHeaderToAllSelectedProducts(wxString& text) {
    PM_BULK_BEGIN(L"SetMainHeaderToAllSelectedProducts");
    // An emptied title shows what it stands for, but is no title of the
    // owner's: it is neither published nor exported.
    const bool given = !text.empty();
    if (!given) text = _("Title");
    IMainWindow* frame = CCore::Frame();
    ForEachSelected([&](int32_t categoryId, int32_t productId, ProductData& product) {
        product.mainHeader = text;
        product.anyFieldNotDefault = true;
        product.mainHeaderIsSet = given;
        if (frame) frame->SetMainHeaderProduct(categoryId, productId, text);
    });
    VTRACE_RETURN(0);
}

long CProductManager::SetDescriptionToAllSelectedProducts(wxString& text) {
    PM_BULK_BEGIN(L"SetDescriptionToAllSelectedProducts");
    const bool given = !text.empty();
    if (!given) text = _("Short Description");
    IMainWindow* frame = CCore::Frame();
    ForEachSelected([&](int32_t categoryId, int32_t productId, ProductData& product) {
        PutSecondaryHeader(categoryId, productId, text);
        product.secondaryHeaderIsSet = given;
        if (frame) frame->SetSecondaryHeaderProduct(categoryId, productId, text);
    });
    VTRACE_RETURN(0);
}

long CProductManager::SetRefCodeToAllSelectedProducts(const wxString& refCode) {
    PM_BULK_BEGIN(L"SetRefCodeToAllSelectedProducts");
    IMainWindow* frame = CCore::Frame();
    ForEachSelected([&](int32_t categoryId, int32_t productId, ProductData&) {
        PutRefCode(categoryId, productId, refCode);
        if (frame) frame->SetRefCodeProduct(categoryId, productId, refCode);
    });
    VTRACE_RETURN(0);
}

// --- Price, discount and the price after discount -------------------------------------

long CProductManager::SetPriceToAllSelectedProducts(int64_t price) {
    PM_BULK_BEGIN(L"SetPriceToAllSelectedProducts");
    const wxString priceText = FormatPrice(price);
    IMainWindow* frame = CCore::Frame();
    ForEachSelected([&](int32_t categoryId, int32_t productId, ProductData& product) {
        product.price = price;
        product.anyFieldNotDefault = true;
        product.priceIsSet = true;
        RecomputeYourPrice(product);
        const wxString yourText = FormatPrice(product.yourPrice);
        if (!frame) return;
        frame->SetPriceProduct(categoryId, productId, priceText);
        frame->SetYourPriceProduct(categoryId, productId, yourText, product.discount != 0);
        if (productId == m_currentProductId) frame->SetPropertiesYourPriceField(yourText);
    });
    VTRACE_RETURN(0);
}

long CProductManager::SetDiscountToAllSelectedProducts(int64_t discount) {
    PM_BULK_BEGIN(L"SetDiscountToAllSelectedProducts");
    IMainWindow* frame = CCore::Frame();
    ForEachSelected([&](int32_t categoryId, int32_t productId, ProductData& product) {
        product.discount = discount;
        RecomputeYourPrice(product);
        ShowDiscountedPrice(frame, categoryId, productId, product, productId == m_currentProductId);
    });
    VTRACE_RETURN(0);
}

long CProductManager::SetApplyAsPercentToAllSelectedProducts(bool applyAsPercent) {
    PM_BULK_BEGIN(L"SetApplyAsPercentToAllSelectedProducts");
    IMainWindow* frame = CCore::Frame();
    ForEachSelected([&](int32_t categoryId, int32_t productId, ProductData& product) {
        product.applyAsPercent = applyAsPercent;
        RecomputeYourPrice(product);
        const wxString yourText = FormatPrice(product.yourPrice);
        if (!frame) return;
        frame->SetYourPriceProduct(categoryId, productId, yourText, product.discount != 0);
        if (productId == m_currentProductId) frame->SetPropertiesYourPriceField(yourText);
    });
    VTRACE_RETURN(0);
}

CProductManager::DiscountsKept CProductManager::SelectedDiscounts() {
    DiscountsKept kept;
    if (!m_initialized) return kept;
    ForEachSelected([&](int32_t categoryId, int32_t productId, ProductData& product) {
        kept[{categoryId, productId}] = DiscountKept{product.discount, product.applyAsPercent};
    });
    return kept;
}

long CProductManager::PutDiscountsBack(const DiscountsKept& kept) {
    PM_SCOPE(L"PutDiscountsBack");
    PM_REQUIRE_INIT();
    IMainWindow* frame = CCore::Frame();
    ForEachSelected([&](int32_t categoryId, int32_t productId, ProductData& product) {
        const auto found = kept.find({categoryId, productId});
        if (found == kept.end()) return;
        product.discount = found->second.discount;
        product.applyAsPercent = found->second.applyAsPercent;
        RecomputeYourPrice(product);
        ShowDiscountedPrice(frame, categoryId, productId, product, productId == m_currentProductId);
    });
    VTRACE_RETURN(0);
}

// --- Tax, shipping and handling --------------------------------------------------------

long CProductManager::SetTaxToAllSelectedProducts(const wxString& tax) {
    PM_BULK_BEGIN(L"SetTaxToAllSelectedProducts");
    ForEachSelected([&](int32_t categoryId, int32_t productId, ProductData&) {
        PutTax(categoryId, productId, tax);
    });
    VTRACE_RETURN(0);
}

long CProductManager::SetShippingToAllSelectedProducts(int64_t shipping) {
    PM_BULK_BEGIN(L"SetShippingToAllSelectedProducts");
    ForEachSelected([&](int32_t, int32_t, ProductData& product) {
        product.shipping = shipping;
        product.defaultShipping = false;
    });
    VTRACE_RETURN(0);
}

long CProductManager::SetDefaultShippingToAllSelected(int64_t shipping, int64_t handling, bool useDefault) {
    PM_BULK_BEGIN(L"SetDefaultShippingToAllSelected");
    ForEachSelected([&](int32_t, int32_t, ProductData& product) {
        product.shipping = shipping;
        product.defaultShipping = useDefault;
        product.handling = handling;
    });
    VTRACE_RETURN(0);
}

long CProductManager::SetHandlingToAllSelectedProducts(int64_t handling) {
    PM_BULK_BEGIN(L"SetHandlingToAllSelectedProducts");
    ForEachSelected([&](int32_t, int32_t, ProductData& product) { product.handling = handling; });
    VTRACE_RETURN(0);
}

// --- Flags ---------------------------------------------------------------------------

long CProductManager::SetStarToAllSelectedProducts(bool star) {
    PM_BULK_BEGIN(L"SetStarToAllSelectedProducts");
    IMainWindow* frame = CCore::Frame();
    ForEachSelected([&](int32_t categoryId, int32_t productId, ProductData& product) {
        SetProductFlag(product, PRODUCT_FLAG_STAR, star);
        if (frame) frame->SetStarProduct(categoryId, productId, star);
    });
    VTRACE_RETURN(0);
}

long CProductManager::SetUploadToAllSelectedProducts(bool upload) {
    PM_BULK_BEGIN(L"SetUploadToAllSelectedProducts");
    IMainWindow* frame = CCore::Frame();
    ForEachSelected([&](int32_t categoryId, int32_t productId, ProductData& product) {
        SetProductFlag(product, PRODUCT_FLAG_UPLOAD, upload);
        if (frame) frame->SetUploadProduct(categoryId, productId, upload);
    });
    VTRACE_RETURN(0);
}

// --- Weight, options and quantities ------------------------------------------------------

long CProductManager::SetWeightToAllSelectedProducts(int64_t weight) {
    PM_BULK_BEGIN(L"SetWeightToAllSelectedProducts");
    ForEachSelected([&](int32_t categoryId, int32_t productId, ProductData&) {
        PutWeight(categoryId, productId, weight);
    });
    VTRACE_RETURN(0);
}

long CProductManager::SetWeightUnitsToAllSelectedProducts(const wxString& units) {
    PM_BULK_BEGIN(L"SetWeightUnitsToAllSelectedProducts");
    ForEachSelected([&](int32_t, int32_t, ProductData& product) { product.weightUnits = units; });
    VTRACE_RETURN(0);
}

long CProductManager::SetOption1ToAllSelectedProducts(const wxString& label) {
    PM_BULK_BEGIN(L"SetOption1ToAllSelectedProducts");
    ForEachSelected([&](int32_t, int32_t, ProductData& product) { product.option1 = label; });
    VTRACE_RETURN(0);
}

long CProductManager::SetOption1ListToSelectedProducts(const wxArrayString& entries) {
    PM_BULK_BEGIN(L"SetOption1ListToSelectedProducts");
    ForEachSelected([&](int32_t, int32_t, ProductData& product) { product.option1List = entries; });
    VTRACE_RETURN(0);
}

long CProductManager::SetOption2ToAllSelectedProducts(const wxString& label) {
    PM_BULK_BEGIN(L"SetOption2ToAllSelectedProducts");
    ForEachSelected([&](int32_t, int32_t, ProductData& product) { product.option2 = label; });
    VTRACE_RETURN(0);
}

long CProductManager::SetOption2ListToSelectedProducts(const wxArrayString& entries) {
    PM_BULK_BEGIN(L"SetOption2ListToSelectedProducts");
    ForEachSelected([&](int32_t, int32_t, ProductData& product) { product.option2List = entries; });
    VTRACE_RETURN(0);
}

long CProductManager::SetDefaultQuantityToSelectedProducts(float quantity) {
    PM_BULK_BEGIN(L"SetDefaultQuantityToSelectedProducts");
    const int32_t value = TruncatedQuantity(quantity);
    ForEachSelected([&](int32_t, int32_t, ProductData& product) { product.defaultQuantity = value; });
    VTRACE_RETURN(0);
}

long CProductManager::SetMinRangeQuantityToSelectedProducts(float quantity) {
    PM_BULK_BEGIN(L"SetMinRangeQuantityToSelectedProducts");
    const int32_t value = TruncatedQuantity(quantity);
    ForEachSelected([&](int32_t, int32_t, ProductData& product) { product.minRangeQuantity = value; });
    VTRACE_RETURN(0);
}

long CProductManager::SetMaxRangeQuantityToSelectedProducts(float quantity) {
    PM_BULK_BEGIN(L"SetMaxRangeQuantityToSelectedProducts");
    const int32_t value = TruncatedQuantity(quantity);
    ForEachSelected([&](int32_t, int32_t, ProductData& product) { product.maxRangeQuantity = value; });
    VTRACE_RETURN(0);
}

CProductManager::QuantitiesKept CProductManager::SelectedQuantities() {
    QuantitiesKept kept;
    if (!m_initialized) return kept;
    ForEachSelected([&](int32_t categoryId, int32_t productId, ProductData& product) {
        kept[{categoryId, productId}] =
            ProductQuantities{product.defaultQuantity, product.minRangeQuantity, product.maxRangeQuantity};
    });
    return kept;
}

long CProductManager::PutQuantitiesBack(const QuantitiesKept& kept) {
    PM_SCOPE(L"PutQuantitiesBack");
    PM_REQUIRE_INIT();
    ForEachSelected([&](int32_t categoryId, int32_t productId, ProductData& product) {
        const auto found = kept.find({categoryId, productId});
        if (found == kept.end()) return;
        product.defaultQuantity = found->second.defaultQuantity;
        product.minRangeQuantity = found->second.minRangeQuantity;
        product.maxRangeQuantity = found->second.maxRangeQuantity;
    });
    VTRACE_RETURN(0);
}

long CProductManager::SetTypeQuantityToSelectedProducts(int32_t typeQuantity) {
    PM_BULK_BEGIN(L"SetTypeQuantityToSelectedProducts");
    ForEachSelected([&](int32_t, int32_t, ProductData& product) { product.typeQuantity = typeQuantity; });
    VTRACE_RETURN(0);
}

// --- Meta texts ----------------------------------------------------------------------------

long CProductManager::SetMetaKeywordsToAllSelected(const wxString& text) {
    PM_BULK_BEGIN_PLAIN(L"SetMetaKeywordsToAllSelected");
    ForEachSelected([&](int32_t categoryId, int32_t productId, ProductData&) {
        SetMetaKeywords(categoryId, productId, text);
    });
    VTRACE_RETURN(0);
}

long CProductManager::SetMetaDescriptionToAllSelected(const wxString& text) {
    PM_BULK_BEGIN_PLAIN(L"SetMetaDescriptionToAllSelected");
    ForEachSelected([&](int32_t categoryId, int32_t productId, ProductData&) {
        SetMetaDescription(categoryId, productId, text);
    });
    VTRACE_RETURN(0);
}

}  // namespace vostrell
