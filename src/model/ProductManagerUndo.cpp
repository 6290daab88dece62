// Undo and redo of the product manager's own records, the commits of typed
// edits when their field loses the focus, the grouped actions that make one
// gesture of the item list one undo step, and the restoring operations the
// records are applied with.
//
// A record is applied the way the owner's own change is made: through the
// views first (the group pane, the main window) and the model second.
// Recording is paused while a record is applied, so that nothing the
// application calls is recorded, and left as it was found afterwards.
#include "model/ProductManager.h"
#include "model/KeptPictures.h"
#include "model/ProductNames.h"

#include "foundation/ImageHelpers.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/UndoRedoManager.h"
#include "model/CatalogueViews.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/MainWindow.h"
#include "model/ProductManagerInternal.h"
#include "model/ProductUndoRecords.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <memory>

namespace vostrell {

namespace {

// The placeholder picture of a slot that holds no picture of its own.
const wxChar* const kNoImagePicture = wxT("NoImageLarge.png");

// piece + value + the closing quotation mark, every literal translated when shown.
StepName Quoted(const StepName& piece, const StepName& value) { return piece + value + StepText("\""); }

wxString GroupLabel(int32_t categoryId) {
    wxString label;
    if (CCategoriesManager* categories = CCategoriesManager::GetInstance())
        categories->GetLabel(categoryId, label);
    return label;
}

}  // namespace

StepName CProductManager::StoredTitle(int32_t categoryId, int32_t productId) const {
    auto category = m_products.find(categoryId);
    if (category == m_products.end()) return StepName();
    auto product = category->second.find(productId);
    return product == category->second.end() ? StepName() : ProductStepName(product->second);
}

// --- Applying records ----------------------------------------------------------------

long CProductManager::UndoAction(CUndoRedoInfoBase* record) {
    PM_SCOPE(L"UndoAction");
    PM_REQUIRE_INIT_PLAIN();
    CUndoRedoRecordingPause pause;
    ApplyRecord(record, true);
    VTRACE_RETURN(0);
}

long CProductManager::RedoAction(CUndoRedoInfoBase* record) {
    PM_SCOPE(L"RedoAction");
    PM_REQUIRE_INIT_PLAIN();
    CUndoRedoRecordingPause pause;
    ApplyRecord(record, false);
    VTRACE_RETURN(0);
}

long CProductManager::ApplyRecord(CUndoRedoInfoBase* base, bool undo) {
    auto* record = dynamic_cast<CProductManagerUndoRedoInfo*>(base);
    if (!record) return 0;
    IMainWindow* frame = CCore::Frame();
    ICategoriesCollection* views = frame ? frame->GetCategoriesCollection() : nullptr;
    const int32_t categoryId = record->categoryId;
    const int32_t productId = record->productId;

    auto refreshTools = [&] {
        if (!frame) return;
        frame->SetUpInterface();
        frame->SetUpArrows();
    };
    // The pane removes the thumbnail and deletes the product through this
    // manager; without a pane the model alone is changed.
    auto remove = [&] {
        ICategoryPane* pane = views ? views->GetCategory(categoryId) : nullptr;
        if (pane) {
            pane->DelProduct(productId);
        } else {
            int32_t position = 0;
            std::vector<int32_t> following;
            DelProduct(categoryId, productId, position, following);
        }
        refreshTools();
    };
    auto restoreAt = [&](const ProductData& product, int32_t position) {
        std::vector<int32_t> ids;
        AddProductForUndo(categoryId, productId, product, position, ids);
        if (frame) frame->OnLoadProduct(categoryId, productId, product, true, position, ids);
        refreshTools();
    };
    auto addAtEnd = [&](const ProductData& product) {
        if (frame) frame->OnLoadProduct(categoryId, productId, product, true, -1, {});
        std::vector<int32_t> ids;
        AddProductForUndo(categoryId, productId, product, -1, ids);
        refreshTools();
    };
    auto deselectAll = [&] {
        if (views) {
            views->UnActivateAllProducts();
            return;
        }
        for (const auto& selected : ProductIdsByCategory(m_selected))
            if (!selected.second.empty()) ClearSelectedProducts(selected.first);
    };
    auto select = [&] {
        if (views) views->ActivateProduct(categoryId, productId);
        AddSelectedProduct(categoryId, productId);
    };
    auto setTitle = [&](const ProductData& from) {
        SetMainHeaderForUndo(categoryId, productId, from.mainHeader, from.anyFieldNotDefault,
                             from.mainHeaderIsSet);
        if (ProductData* product = Find(categoryId, productId))
            product->metaKeywords = product->committedMetaKeywords = from.metaKeywords;
        if (!frame) return;
        frame->SetMainHeaderProductList(categoryId, productId, from.mainHeader);
        frame->SetMainHeaderProductDetail(categoryId, productId, from.mainHeader);
        if (productId == m_currentProductId) {
            frame->SetTitleField(from.mainHeaderIsSet ? from.mainHeader : wxString());
            frame->RefreshTitleRemaining();
        }
    };
    auto setShortDescription = [&](const ProductData& from) {
        SetSecondaryHeaderForUndo(categoryId, productId, from.secondaryHeader,
                                  from.anyFieldNotDefault, from.secondaryHeaderIsSet);
        if (ProductData* product = Find(categoryId, productId))
            product->metaDescription = product->committedMetaDescription = from.metaDescription;
        if (!frame) return;
        frame->SetSecondaryHeaderProductList(categoryId, productId, from.secondaryHeader);
        frame->SetSecondaryHeaderProductDetail(categoryId, productId, from.secondaryHeader);
        if (productId == m_currentProductId) {
            frame->SetShortDescriptionField(from.secondaryHeaderIsSet ? from.secondaryHeader : wxString());
            frame->RefreshDescriptionRemaining();
        }
    };
    auto moveTo = [&](int32_t position) {
        int32_t first = 0;
        std::vector<int32_t> ids;
        ReArrangeProductsForUndo(categoryId, productId, position, first, ids);
        if (frame) frame->CalculateProductsPositions(categoryId, first, ids);
    };

    switch (record->kind) {
        case PM_UNDO_ADD_PRODUCT: {
            const auto* add = static_cast<CPMAddProductUndoRedoInfo*>(record);
            if (undo)
                remove();
            else
                addAtEnd(add->product);
            break;
        }
        case PM_UNDO_DEL_PRODUCT: {
            const auto* del = static_cast<CPMDelProductUndoRedoInfo*>(record);
            if (undo)
                restoreAt(del->product, del->position);
            else
                remove();
            break;
        }
        case PM_UNDO_SELECT:
            if (undo)
                deselectAll();
            else
                select();
            break;
        case PM_UNDO_DESELECT:
            if (undo)
                select();
            else
                deselectAll();
            break;
        case PM_UNDO_MAIN_HEADER: {
            const auto* fields = static_cast<CPMModifFieldsUndoRedoInfo*>(record);
            setTitle(undo ? fields->oldData : fields->newData);
            break;
        }
        case PM_UNDO_SECONDARY_HEADER: {
            const auto* fields = static_cast<CPMModifFieldsUndoRedoInfo*>(record);
            setShortDescription(undo ? fields->oldData : fields->newData);
            break;
        }
        case PM_UNDO_PRICE: {
            const auto* fields = static_cast<CPMModifFieldsUndoRedoInfo*>(record);
            const ProductData& from = undo ? fields->oldData : fields->newData;
            SetPriceForUndo(categoryId, productId, from.price, from.anyFieldNotDefault,
                            from.priceIsSet);
            break;
        }
        case PM_UNDO_IMAGE: {
            const auto* image = static_cast<CPMModifImageUndoRedoInfo*>(record);
            const ProductData& from = undo ? image->oldData : image->newData;
            const int32_t slot = image->imageIndex;
            if (slot >= 0 && slot < static_cast<int32_t>(from.images.size()))
                SetOriginalImageUndo(categoryId, productId, from.images[slot].originalImagePath,
                                     from.images[slot].keptCopy, slot, from.anyFieldNotDefault,
                                     from.images[slot].isSet);
            break;
        }
        case PM_UNDO_REARRANGE: {
            const auto* move = static_cast<CPMRearrangeUndoRedoInfo*>(record);
            moveTo(undo ? move->fromPosition : move->toPosition);
            break;
        }
        default:
            break;
    }
    return 0;
}

// --- Typed edits committed when their field loses the focus ------------------------------

long CProductManager::CommitTypedEdit(int32_t categoryId, int32_t productId, int32_t kind) {
    ProductData* product = Find(categoryId, productId);
    if (!product) return RESULT_BAD_PARAMS;

    bool changed = false;
    std::unique_ptr<CPMModifFieldsUndoRedoInfo> record(
        new CPMModifFieldsUndoRedoInfo(kind, productId, categoryId));
    ProductData& newData = record->newData;
    ProductData& oldData = record->oldData;
    newData.anyFieldNotDefault = product->anyFieldNotDefault;
    oldData.anyFieldNotDefault = product->committedAnyFieldNotDefault;
    StepName undoText, redoText;

    switch (kind) {
        case PM_UNDO_MAIN_HEADER:
            changed = product->mainHeader != product->committedMainHeader;
            newData.mainHeader = product->mainHeader;
            newData.mainHeaderIsSet = product->mainHeaderIsSet;
            oldData.mainHeader = product->committedMainHeader;
            oldData.mainHeaderIsSet = product->committedMainHeaderIsSet;
            newData.metaKeywords = product->metaKeywords;
            oldData.metaKeywords = product->committedMetaKeywords;
            undoText = StepText("Change main header product \"") + ProductStepName(newData) + StepText("\" to \"") +
                       (oldData.mainHeaderIsSet ? oldData.mainHeader : wxString()) + StepText("\"");
            redoText = StepText("Change main header product \"") + ProductStepName(oldData) + StepText("\" to \"") +
                       (newData.mainHeaderIsSet ? newData.mainHeader : wxString()) + StepText("\"");
            product->committedMainHeader = product->mainHeader;
            product->committedMainHeaderIsSet = product->mainHeaderIsSet;
            product->committedMetaKeywords = product->metaKeywords;
            break;
        case PM_UNDO_SECONDARY_HEADER:
            changed = product->secondaryHeader != product->committedSecondaryHeader;
            newData.secondaryHeader = product->secondaryHeader;
            newData.secondaryHeaderIsSet = product->secondaryHeaderIsSet;
            oldData.secondaryHeader = product->committedSecondaryHeader;
            oldData.secondaryHeaderIsSet = product->committedSecondaryHeaderIsSet;
            newData.metaDescription = product->metaDescription;
            oldData.metaDescription = product->committedMetaDescription;
            // The product is named by its title, and the value is the one the
            // field holds after the step: empty where no text was ever set,
            // never the grey hint shown in its place.
            undoText = StepText("Change the short description of product \"") + ProductStepName(*product) +
                       StepText("\" to \"") + (oldData.secondaryHeaderIsSet ? oldData.secondaryHeader : wxString()) +
                       StepText("\"");
            redoText = StepText("Change the short description of product \"") + ProductStepName(*product) +
                       StepText("\" to \"") + (newData.secondaryHeaderIsSet ? newData.secondaryHeader : wxString()) +
                       StepText("\"");
            product->committedSecondaryHeader = product->secondaryHeader;
            product->committedSecondaryHeaderIsSet = product->secondaryHeaderIsSet;
            product->committedMetaDescription = product->metaDescription;
            break;
        case PM_UNDO_PRICE:
            changed = product->price != product->committedPrice;
            newData.price = product->price;
            newData.priceIsSet = product->priceIsSet;
            oldData.price = product->committedPrice;
            oldData.priceIsSet = product->committedPriceIsSet;
            undoText = StepText("Change price product \"") + ProductStepName(*product) + StepText("\" to ") +
                       FormatPrice(oldData.price);
            redoText = StepText("Change price product \"") + ProductStepName(*product) + StepText("\" to ") +
                       FormatPrice(newData.price);
            product->committedPrice = product->price;
            product->committedPriceIsSet = product->priceIsSet;
            break;
        default:
            return RESULT_BAD_PARAMS;
    }
    product->committedAnyFieldNotDefault = product->anyFieldNotDefault;
    // However many keystrokes the edit took, one step from the committed
    // value; none when the value is back where it was.
    if (changed) Register(record.release(), undoText, redoText);
    return 0;
}

long CProductManager::MainHeaderLostFocus(int32_t categoryId, int32_t productId) {
    PM_SCOPE(L"MainHeaderLostFocus");
    PM_REQUIRE_INIT_PLAIN();
    if (CommitTypedEdit(categoryId, productId, PM_UNDO_MAIN_HEADER) < 0)
        PM_RETURN_BAD_PARAMS_PLAIN();
    VTRACE_RETURN(0);
}

long CProductManager::SecondaryHeaderLostFocus(int32_t categoryId, int32_t productId) {
    PM_SCOPE(L"SecondaryHeaderLostFocus");
    PM_REQUIRE_INIT_PLAIN();
    if (CommitTypedEdit(categoryId, productId, PM_UNDO_SECONDARY_HEADER) < 0)
        PM_RETURN_BAD_PARAMS_PLAIN();
    VTRACE_RETURN(0);
}

long CProductManager::PriceLostFocus(int32_t categoryId, int32_t productId) {
    PM_SCOPE(L"PriceLostFocus");
    PM_REQUIRE_INIT_PLAIN();
    if (CommitTypedEdit(categoryId, productId, PM_UNDO_PRICE) < 0) PM_RETURN_BAD_PARAMS_PLAIN();
    VTRACE_RETURN(0);
}

// --- Gestures of the item list as one step --------------------------------------------------

long CProductManager::SelectProductBeginActions(int32_t categoryId, int32_t productId) {
    PM_SCOPE(L"SelectProductBeginActions");
    PM_REQUIRE_INIT_PLAIN();
    const StepName redo = Quoted(StepText("Select product \""), StoredTitle(categoryId, productId));
    StepName undoText;
    int32_t selectedCategory = -1, selectedProduct = -1, selectedGroup = -1;
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    if (GetTheSelectedProduct(selectedCategory, selectedProduct) >= 0)
        undoText = Quoted(StepText("Select product \""), StoredTitle(selectedCategory, selectedProduct));
    else if (categories && categories->GetTheSelectedCategory(selectedGroup) >= 0)
        undoText = Quoted(StepText("Select group \""), GroupLabel(selectedGroup));
    else
        undoText = Quoted(StepText("Deselect product \""), StoredTitle(categoryId, productId));
    BeginGroupActions(undoText, redo);
    VTRACE_RETURN(0);
}

long CProductManager::SelectProductEndActions() {
    PM_SCOPE(L"SelectProductEndActions");
    PM_REQUIRE_INIT_PLAIN();
    EndGroupActions();
    VTRACE_RETURN(0);
}

long CProductManager::DropProductBeginActions(int32_t productId, int32_t fromCategoryId,
                                              int32_t toCategoryId) {
    PM_SCOPE(L"DropProductBeginActions");
    PM_REQUIRE_INIT_PLAIN();
    const StepName title = StoredTitle(fromCategoryId, productId);
    const wxString from = GroupLabel(fromCategoryId);
    const wxString to = GroupLabel(toCategoryId);
    auto describe = [&](const wxString& a, const wxString& b) -> StepName {
        return StepText("Move product \"") + title + StepText("\" from \"") + a + StepText("\" group to \"") + b +
               StepText("\" group");
    };
    BeginGroupActions(describe(to, from), describe(from, to));
    VTRACE_RETURN(0);
}

long CProductManager::DropProductEndActions() {
    PM_SCOPE(L"DropProductEndActions");
    PM_REQUIRE_INIT_PLAIN();
    EndGroupActions();
    VTRACE_RETURN(0);
}

long CProductManager::WhiteSpaceBeginActions(int32_t categoryId) {
    PM_SCOPE(L"WhiteSpaceBeginActions");
    PM_REQUIRE_INIT_PLAIN();
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    int32_t highlighted = -1, selectedGroup = -1, selectedCategory = -1, selectedProduct = -1;
    const bool hasHighlight = categories && categories->GetTheHighLightCategory(highlighted) >= 0;
    const bool hasGroup = categories && categories->GetTheSelectedCategory(selectedGroup) >= 0;
    const bool hasProduct = GetTheSelectedProduct(selectedCategory, selectedProduct) >= 0;
    const StepName productTitle =
        hasProduct ? StoredTitle(selectedCategory, selectedProduct) : StepName();

    StepName undoText, redoText;
    if (hasHighlight && highlighted == categoryId) {
        if (hasProduct) {
            undoText = Quoted(StepText("Select product \""), productTitle);
            redoText = Quoted(StepText("Deselect product \""), productTitle);
        }
        // Otherwise the click changes nothing that has a name.
    } else if (hasGroup && selectedGroup == categoryId) {
        undoText = Quoted(StepText("Select group \""), GroupLabel(categoryId));
        redoText = Quoted(StepText("Deselect group \""), GroupLabel(categoryId));
    } else if (hasProduct) {
        undoText = Quoted(StepText("Select product \""), productTitle);
        redoText = Quoted(StepText("HighLight group \""), GroupLabel(categoryId));
    } else if (hasGroup) {
        undoText = Quoted(StepText("Select group \""), GroupLabel(selectedGroup));
        redoText = Quoted(StepText("HighLight group \""), GroupLabel(categoryId));
    } else if (hasHighlight) {
        undoText = Quoted(StepText("HighLight group \""), GroupLabel(highlighted));
        redoText = Quoted(StepText("HighLight group \""), GroupLabel(categoryId));
    } else {
        // Nothing was highlighted: Undo takes the group's highlight away.
        undoText = Quoted(StepText("DeHighLight group \""), GroupLabel(categoryId));
        redoText = Quoted(StepText("HighLight group \""), GroupLabel(categoryId));
    }
    BeginGroupActions(undoText, redoText);
    VTRACE_RETURN(0);
}

long CProductManager::WhiteSpaceEndActions() {
    PM_SCOPE(L"WhiteSpaceEndActions");
    PM_REQUIRE_INIT_PLAIN();
    EndGroupActions();
    VTRACE_RETURN(0);
}

// --- Restoring operations ---------------------------------------------------------------------

long CProductManager::AddProductForUndo(int32_t categoryId, int32_t productId,
                                        const ProductData& product, int32_t position,
                                        std::vector<int32_t>& ids) {
    PM_SCOPE(L"AddProductForUndo");
    PM_REQUIRE_INIT_PLAIN();
    auto category = m_products.find(categoryId);
    if (category == m_products.end() || category->second.count(productId))
        PM_RETURN_BAD_PARAMS_PLAIN();

    category->second.emplace(productId, product);
    m_groupOfProduct[productId] = categoryId;
    JoinStored(categoryId, productId, product.status);

    std::list<int32_t>& order = m_order[categoryId];
    if (position == -1) {
        order.push_back(productId);
        VTRACE_RETURN(0);
    }
    // A position beyond the shown products (a search hides some since the
    // record was made) puts the product last.
    auto placed = order.insert(TargetPlace(categoryId, order, position), productId);
    for (auto it = placed; it != order.end(); ++it)
        if (IsShown(categoryId, *it)) ids.push_back(*it);
    VTRACE_RETURN(0);
}

long CProductManager::SetMainHeaderForUndo(int32_t categoryId, int32_t productId,
                                           const wxString& text, bool anyFieldNotDefault,
                                           bool isSet) {
    PM_SCOPE(L"SetMainHeaderForUndo");
    PM_REQUIRE_INIT_PLAIN();
    ProductData* product = Find(categoryId, productId);
    if (!product) PM_RETURN_BAD_PARAMS_PLAIN();
    product->mainHeader = product->committedMainHeader = text;
    product->anyFieldNotDefault = product->committedAnyFieldNotDefault = anyFieldNotDefault;
    product->mainHeaderIsSet = product->committedMainHeaderIsSet = isSet;
    VTRACE_RETURN(0);
}

long CProductManager::SetSecondaryHeaderForUndo(int32_t categoryId, int32_t productId,
                                                const wxString& text, bool anyFieldNotDefault,
                                                bool isSet) {
    PM_SCOPE(L"SetSecondaryHeaderForUndo");
    PM_REQUIRE_INIT_PLAIN();
    ProductData* product = Find(categoryId, productId);
    if (!product) PM_RETURN_BAD_PARAMS_PLAIN();
    product->secondaryHeader = product->committedSecondaryHeader = text;
    product->anyFieldNotDefault = product->committedAnyFieldNotDefault = anyFieldNotDefault;
    product->secondaryHeaderIsSet = product->committedSecondaryHeaderIsSet = isSet;
    VTRACE_RETURN(0);
}

long CProductManager::SetPriceForUndo(int32_t categoryId, int32_t productId, int64_t price,
                                      bool anyFieldNotDefault, bool isSet) {
    PM_SCOPE(L"SetPriceForUndo");
    PM_REQUIRE_INIT_PLAIN();
    ProductData* product = Find(categoryId, productId);
    if (!product) PM_RETURN_BAD_PARAMS_PLAIN();
    product->price = price;
    RecomputeYourPrice(*product);
    const wxString priceText = FormatPrice(product->price);
    const wxString yourText = FormatPrice(product->yourPrice);
    const bool discounted = product->discount != 0;
    product->anyFieldNotDefault = anyFieldNotDefault;
    product->priceIsSet = isSet;
    if (IMainWindow* frame = CCore::Frame()) {
        frame->SetPriceProductList(categoryId, productId, priceText, true);
        frame->SetYourPriceProductList(categoryId, productId, yourText, discounted);
        frame->SetPriceProductDetail(categoryId, productId, priceText, true);
        frame->SetYourPriceProductDetail(categoryId, productId, yourText, discounted);
        if (productId == m_currentProductId) {
            frame->SetPropertiesPriceField(priceText);
            frame->SetPropertiesYourPriceField(yourText);
        }
    }
    product->committedPrice = price;
    product->committedAnyFieldNotDefault = anyFieldNotDefault;
    product->committedPriceIsSet = isSet;
    VTRACE_RETURN(0);
}

long CProductManager::SetOriginalImageUndo(int32_t categoryId, int32_t productId,
                                           const wxString& path, const wxString& keptCopy, int32_t slot,
                                           bool anyFieldNotDefault, bool isSet) {
    PM_SCOPE(L"SetOriginalImageUndo");
    PM_REQUIRE_INIT_PLAIN();
    ProductData* product = Find(categoryId, productId);
    if (!product || slot < 0 || slot >= PRODUCT_IMAGE_SLOTS) PM_RETURN_BAD_PARAMS_PLAIN();
    product->images[slot].originalImagePath = path;
    product->images[slot].keptCopy = keptCopy;
    product->images[slot].isSet = isSet;
    product->anyFieldNotDefault = anyFieldNotDefault;

    IMainWindow* frame = CCore::Frame();
    wxImage picture;
    long result = 0;
    wxString message;
    if (isSet && !path.empty()) {
        wxImage loaded;
        wxPoint offset, end;
        bool read = false;
        // The picture as it was added, while its copy is kept.
        const wxString source = keptpictures::PictureFile(product->images[slot]);
        if (wxFileExists(source)) {
            // A damaged file is reported here, not in a message box of the toolkit.
            wxLogNull quiet;
            read = loaded.LoadFile(source, wxBITMAP_TYPE_ANY);
        }
        if (!read) {
            result = RESULT_FAILED;
            message = wxT("Calling to the method wxImage::LoadFile");
        } else if (!FitImageInRect(loaded, picture, PRODUCT_PICTURE_MAX_WIDTH,
                                   PRODUCT_PICTURE_MAX_HEIGHT, offset, end,
                                   wxColour(255, 255, 255, 255), false, wxIMAGE_QUALITY_NORMAL)) {
            result = RESULT_BAD_PARAMS;
            message = wxT("Failed when escaling");
        }
    }
    // A slot without a picture of its own, or whose file is gone, shows the
    // placeholder: the views never keep showing a picture the model no
    // longer names.
    if (result < 0 || !isSet || path.empty()) {
        picture = wxImage();
        const wxImage* placeholder = nullptr;
        ISkinImageSource* skin = frame ? frame->GetSkinClient() : nullptr;
        if (skin && skin->FindSkinImage(kNoImagePicture, placeholder) && placeholder)
            picture = *placeholder;
    }
    if (frame) {
        if (slot == 0) {
            frame->SetMainImageProduct(categoryId, productId, path, picture, MAIN_IMAGE_DETAIL);
            frame->SetMainImageProduct(categoryId, productId, path, picture, MAIN_IMAGE_THUMBNAIL);
        } else {
            frame->SetImageProduct(categoryId, productId, slot, path, picture);
        }
    }
    if (result < 0) VTRACE_RETURN_MSG(result, message);
    VTRACE_RETURN(0);
}

long CProductManager::ReArrangeProductsForUndo(int32_t categoryId, int32_t productId,
                                               int32_t position, int32_t& first,
                                               std::vector<int32_t>& ids) {
    PM_SCOPE(L"ReArrangeProductsForUndo");
    PM_REQUIRE_INIT_PLAIN();
    if (!Find(categoryId, productId)) PM_RETURN_BAD_PARAMS_PLAIN();
    first = 0;
    ids.clear();
    std::list<int32_t>& order = m_order[categoryId];
    auto current = std::find(order.begin(), order.end(), productId);
    if (current == order.end()) PM_RETURN_BAD_PARAMS_PLAIN();

    const int32_t old = ShownPosition(categoryId, productId);
    auto place = TargetPlace(categoryId, order, position);
    // Before itself or before its own follower: the product stays where it is.
    if (place == current || place == std::next(current)) VTRACE_RETURN(0);

    auto following = order.erase(current);
    auto moved = order.insert(place, productId);
    const bool towardsStart = MovedThumbnails(categoryId, order, moved, following, ids);
    first = towardsStart ? ShownPosition(categoryId, productId) : old;
    VTRACE_RETURN(0);
}

void CProductManager::NamedPictureFiles(std::vector<wxString>& files) const {
    auto add = [&files](const ProductData& product) {
        for (const ImageData& image : product.images) {
            if (!image.originalImagePath.empty()) files.push_back(image.originalImagePath);
            if (!image.keptCopy.empty()) files.push_back(image.keptCopy);
        }
    };
    for (const auto& group : m_products)
        for (const auto& product : group.second) add(product.second);
    // The records of every step the history still holds, undone or not.
    for (size_t index = 0; index < GetRecordCount(); ++index) {
        const CUndoRedoInfoBase* record = GetRecord(index);
        if (const auto* added = dynamic_cast<const CPMAddProductUndoRedoInfo*>(record)) {
            add(added->product);
        } else if (const auto* deleted = dynamic_cast<const CPMDelProductUndoRedoInfo*>(record)) {
            add(deleted->product);
        } else if (const auto* fields = dynamic_cast<const CPMModifFieldsUndoRedoInfo*>(record)) {
            add(fields->newData);
            add(fields->oldData);
        } else if (const auto* image = dynamic_cast<const CPMModifImageUndoRedoInfo*>(record)) {
            add(image->newData);
            add(image->oldData);
        }
    }
}

}  // namespace vostrell
