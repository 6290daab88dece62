// Single-field setters of one product and its five pictures. The typed
// title, short description and price change the product at every keystroke
// and are committed to the undo history when their field loses the focus;
// a picture change is recorded here.
#include "model/ProductManager.h"
#include "model/ProductNames.h"

#include "foundation/ImageHelpers.h"
#include "foundation/MoneyHelpers.h"
#include "model/CatalogueViews.h"
#include "model/Core.h"
#include "model/KeptPictures.h"
#include "model/MainWindow.h"
#include "model/ProductManagerInternal.h"
#include "model/ProductUndoRecords.h"

#include <wx/colour.h>
#include <wx/filefn.h>
#include <wx/intl.h>

namespace vostrell {

namespace {

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < PRODUCT_IMAGE_SLOTS; }

// The picture fitted into the box without fill: scaled down, proportions
// kept, when it is larger, else itself. An empty picture has nothing to fit
// and is handed on as it is.
bool FitPicture(const wxImage& picture, int width, int height, wxImage& fitted) {
    if (!picture.IsOk()) {
        fitted = picture;
        return width > 0 && height > 0;
    }
    wxPoint offset, end;
    return FitImageInRect(picture, fitted, width, height, offset, end,
                          wxColour(255, 255, 255, 255), false, wxIMAGE_QUALITY_NORMAL);
}

}  // namespace

// The checks every setter starts with, with the traced texts prefixed by the
// operation's name, or plain.
#define PM_FIND_PRODUCT(product)                                  \
    PM_REQUIRE_INIT();                                            \
    ProductData* product = Find(categoryId, productId);           \
    if (!product) PM_RETURN_BAD_PARAMS();
#define PM_FIND_PRODUCT_PLAIN(product)                            \
    PM_REQUIRE_INIT_PLAIN();                                      \
    ProductData* product = Find(categoryId, productId);           \
    if (!product) PM_RETURN_BAD_PARAMS_PLAIN();

// --- Status ------------------------------------------------------------------------

long CProductManager::SetStatus(int32_t categoryId, int32_t productId, int32_t status) {
    PM_SCOPE(L"SetStatus");
    PM_FIND_PRODUCT_PLAIN(product);
    const int32_t old = product->status;
    // A blank product that becomes Active stays the group's blank product.
    if (old == PRODUCT_STATUS_EMPTY && status != PRODUCT_STATUS_EMPTY &&
        status != PRODUCT_STATUS_ACTIVE)
        DelEmptyProduct(categoryId, productId);
    if (old != PRODUCT_STATUS_EMPTY && status == PRODUCT_STATUS_EMPTY)
        AddEmptyProduct(categoryId, productId);
    product->status = status;
    VTRACE_RETURN(0);
}

long CProductManager::SetPreviousStatus(int32_t categoryId, int32_t productId, int32_t status) {
    PM_SCOPE(L"SetPreviousStatus");
    PM_FIND_PRODUCT_PLAIN(product);
    if (product->status == PRODUCT_STATUS_ACTIVE &&
        product->previousStatus == PRODUCT_STATUS_EMPTY && status != PRODUCT_STATUS_EMPTY)
        DelEmptyProduct(categoryId, productId);
    product->previousStatus = status;
    VTRACE_RETURN(0);
}

// --- Pictures ------------------------------------------------------------------------------

long CProductManager::SetImage(int32_t categoryId, int32_t productId, const wxImage& picture,
                               int32_t slot) {
    PM_SCOPE(L"SetImage");
    PM_FIND_PRODUCT(product);
    if (!ValidSlot(slot)) PM_RETURN_BAD_PARAMS();
    product->images[slot].image = picture;
    product->anyFieldNotDefault = true;
    VTRACE_RETURN(0);
}

long CProductManager::ChangeDefaultImages(int32_t categoryId, int32_t productId,
                                          const wxImage& picture) {
    PM_SCOPE(L"ChangeDefaultImages");
    PM_FIND_PRODUCT_PLAIN(product);
    for (ImageData& slot : product->images) slot.image = picture;
    VTRACE_RETURN(0);
}

long CProductManager::SetOriginalImage(int32_t categoryId, int32_t productId,
                                       const wxString& path, const wxImage& picture,
                                       int32_t slot, int32_t target) {
    PM_SCOPE(L"SetOriginalImage");
    PM_FIND_PRODUCT(product);
    if (!ValidSlot(slot)) PM_RETURN_BAD_PARAMS();

    // Fitted before anything is recorded, so the history never holds a
    // change that was not made.
    wxImage fitted;
    if (!FitPicture(picture, PRODUCT_PICTURE_MAX_WIDTH, PRODUCT_PICTURE_MAX_HEIGHT, fitted))
        PM_RETURN_WITH(RESULT_BAD_PARAMS, wxT("Failed when esacling"));
    // The picture is the shop's from now on, whatever becomes of its file
    // before the next save: the product keeps the copy read now. Without
    // one, a later save would read whatever the file then holds (or
    // nothing), so the addition is refused and the owner told why.
    m_pictureFailure.clear();
    wxString kept;
    // (A path whose file is not there, as a product copied from another
    // shop may name, has nothing to keep.)
    if (!path.empty() && wxFileExists(path)) {
        wxString reason;
        kept = keptpictures::Keep(path, &reason);
        if (kept.empty()) {
            m_pictureFailure = wxString::Format(
                _("The picture \"%s\" cannot be added: the program cannot keep a copy of it (%s). The product "
                  "keeps the picture it had."),
                path, reason);
            PM_RETURN_WITH(RESULT_FAILED, m_pictureFailure);
        }
    }

    auto* record = new CPMModifImageUndoRedoInfo(productId, categoryId, slot);
    record->newData.images[slot].originalImagePath = path;
    record->newData.images[slot].keptCopy = kept;
    record->newData.images[slot].isSet = true;
    record->newData.anyFieldNotDefault = true;
    record->oldData.images[slot].originalImagePath = product->images[slot].originalImagePath;
    record->oldData.images[slot].keptCopy = product->images[slot].keptCopy;
    record->oldData.images[slot].isSet = product->images[slot].isSet;
    record->oldData.anyFieldNotDefault = product->anyFieldNotDefault;
    const StepName description = StepText("Change image ") + wxString::Format(wxT("%d"), slot) +
                                 StepText(" Of product \"") + ProductStepName(*product) + StepText("\"");
    Register(record, description, description);

    product->images[slot].originalImagePath = path;
    product->images[slot].keptCopy = kept;
    product->images[slot].isSet = true;
    product->anyFieldNotDefault = true;

    if (slot == 0) {
        if (IMainWindow* frame = CCore::Frame())
            frame->SetMainImageProduct(categoryId, productId, path, fitted, target);
    }
    VTRACE_RETURN(0);
}

long CProductManager::SetOriginalImagePath(int32_t categoryId, int32_t productId,
                                           const wxString& path, int32_t slot) {
    PM_SCOPE(L"SetOriginalImagePath");
    PM_FIND_PRODUCT(product);
    if (!ValidSlot(slot)) PM_RETURN_BAD_PARAMS();
    product->images[slot].originalImagePath = path;
    // The shop's own copy now: the one kept when it was added is no longer read.
    product->images[slot].keptCopy.clear();
    product->anyFieldNotDefault = true;
    VTRACE_RETURN(0);
}

long CProductManager::RemoveImage(int32_t categoryId, int32_t productId, int32_t slot) {
    PM_SCOPE(L"RemoveImage");
    PM_FIND_PRODUCT(product);
    if (!ValidSlot(slot)) PM_RETURN_BAD_PARAMS();
    product->images[slot].originalImagePath.clear();
    product->images[slot].keptCopy.clear();
    product->images[slot].isSet = false;
    VTRACE_RETURN(0);
}

long CProductManager::ReArrangeImages(int32_t categoryId, int32_t productId,
                                      const std::vector<const IImageProduct*>& strip) {
    PM_SCOPE(L"ReArrangeImages");
    PM_FIND_PRODUCT(product);
    if (strip.size() != static_cast<size_t>(PRODUCT_IMAGE_SLOTS)) PM_RETURN_BAD_PARAMS();
    for (const IImageProduct* slot : strip)
        if (!slot) PM_RETURN_BAD_PARAMS();
    // Read the whole strip first: a slot that is not set up leaves its own
    // values as they were.
    std::vector<ImageData> images = product->images;
    for (int i = 0; i < PRODUCT_IMAGE_SLOTS; ++i) {
        strip[i]->GetImage(images[i].image);
        strip[i]->GetPath(images[i].originalImagePath);
        strip[i]->GetKeptCopy(images[i].keptCopy);
        strip[i]->IsLoaded(images[i].isSet);
    }
    product->images = images;
    if (IMainWindow* frame = CCore::Frame())
        frame->SetMainImageProduct(categoryId, productId, images[0].originalImagePath,
                                   images[0].image, MAIN_IMAGE_THUMBNAIL);
    VTRACE_RETURN(0);
}

// --- Title, short description and price ------------------------------------------------

long CProductManager::SetMainHeader(int32_t categoryId, int32_t productId, const wxString& text,
                                    int32_t source) {
    PM_SCOPE(L"SetMainHeader");
    PM_FIND_PRODUCT(product);
    product->mainHeader = text;
    product->anyFieldNotDefault = true;
    product->mainHeaderIsSet = true;
    if (IMainWindow* frame = CCore::Frame()) {
        if (source == EDIT_FROM_DETAIL)
            frame->SetMainHeaderProductList(categoryId, productId, text);
        else
            frame->SetMainHeaderProductDetail(categoryId, productId, text);
        if (productId == m_currentProductId) frame->SetTitleField(text);
    }
    VTRACE_RETURN(0);
}

long CProductManager::SetSecondaryHeader(int32_t categoryId, int32_t productId,
                                         const wxString& text, int32_t source) {
    PM_SCOPE(L"SetSecondaryHeader");
    PM_FIND_PRODUCT(product);
    product->secondaryHeader = text;
    product->anyFieldNotDefault = true;
    product->secondaryHeaderIsSet = true;
    if (IMainWindow* frame = CCore::Frame()) {
        if (source == EDIT_FROM_DETAIL)
            frame->SetSecondaryHeaderProductList(categoryId, productId, text);
        else
            frame->SetSecondaryHeaderProductDetail(categoryId, productId, text);
        if (productId == m_currentProductId) frame->SetShortDescriptionField(text);
    }
    VTRACE_RETURN(0);
}

long CProductManager::SetPrice(int32_t categoryId, int32_t productId, int64_t price, int32_t source) {
    PM_SCOPE(L"SetPrice");
    PM_FIND_PRODUCT(product);
    product->price = price;
    // The other views show the price written out, as they show any other.
    const wxString priceText = FormatPrice(price);
    RecomputeYourPrice(*product);
    const wxString yourText = FormatPrice(product->yourPrice);
    const bool discounted = product->discount != 0;
    product->anyFieldNotDefault = true;
    product->priceIsSet = true;

    if (IMainWindow* frame = CCore::Frame()) {
        // The view the owner types in keeps its own price field; the other
        // view receives the text too.
        if (source == EDIT_FROM_DETAIL) {
            frame->SetPriceProductDetail(categoryId, productId, priceText, false);
            frame->SetYourPriceProductDetail(categoryId, productId, yourText, discounted);
            frame->SetPriceProductList(categoryId, productId, priceText, true);
            frame->SetYourPriceProductList(categoryId, productId, yourText, discounted);
        } else {
            frame->SetPriceProductList(categoryId, productId, priceText, false);
            frame->SetYourPriceProductList(categoryId, productId, yourText, discounted);
            frame->SetPriceProductDetail(categoryId, productId, priceText, true);
            frame->SetYourPriceProductDetail(categoryId, productId, yourText, discounted);
        }
        if (productId == m_currentProductId) {
            frame->SetPropertiesPriceField(priceText);
            frame->SetPropertiesYourPriceField(yourText);
        }
    }
    VTRACE_RETURN(0);
}

// --- Other fields ----------------------------------------------------------------------------

long CProductManager::SetFullDescription(int32_t categoryId, int32_t productId,
                                         const wxString& text) {
    PM_SCOPE(L"SetFullDescription");
    PM_FIND_PRODUCT(product);
    product->fullDescription = text;
    VTRACE_RETURN(0);
}

long CProductManager::SetShow(int32_t categoryId, int32_t productId, bool show) {
    PM_SCOPE(L"SetShow");
    PM_FIND_PRODUCT(product);
    product->show = show;
    VTRACE_RETURN(0);
}

long CProductManager::SetMetaKeywords(int32_t categoryId, int32_t productId,
                                      const wxString& text) {
    PM_SCOPE(L"SetMetaKeywords");
    PM_REQUIRE_INIT_PLAIN();
    if (!HasCategory(categoryId))
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params. Couldn't find the category ID"));
    ProductData* product = Find(categoryId, productId);
    if (!product)
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params. Cosuldn't find the product ID"));
    product->metaKeywords = text;
    // Set beside a committed title (loading, an edit put back), the
    // keywords are committed too; set by typing, the title's step commits them.
    if (product->mainHeader == product->committedMainHeader &&
        product->mainHeaderIsSet == product->committedMainHeaderIsSet)
        product->committedMetaKeywords = text;
    VTRACE_RETURN(0);
}

long CProductManager::SetMetaDescription(int32_t categoryId, int32_t productId,
                                         const wxString& text) {
    PM_SCOPE(L"SetMetaDescription");
    PM_REQUIRE_INIT_PLAIN();
    if (!HasCategory(categoryId))
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params. Couldn't find the category ID"));
    ProductData* product = Find(categoryId, productId);
    if (!product)
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params. Couldn't find the product ID"));
    product->metaDescription = text;
    // As the keywords, beside the short description.
    if (product->secondaryHeader == product->committedSecondaryHeader &&
        product->secondaryHeaderIsSet == product->committedSecondaryHeaderIsSet)
        product->committedMetaDescription = text;
    VTRACE_RETURN(0);
}

long CProductManager::SetUpload(int32_t categoryId, int32_t productId, bool upload) {
    PM_SCOPE(L"SetUpload");
    PM_FIND_PRODUCT(product);
    SetProductFlag(*product, PRODUCT_FLAG_UPLOAD, upload);
    VTRACE_RETURN(0);
}

}  // namespace vostrell
