// The shop's products in memory: every product under its group ("category")
// id and its product id, the display order of each group, the selection and
// the current and detail products, each group's blank (empty) product, the
// clipboard of copied products, and the counter from which new product ids
// are taken. Adding, deleting, selecting, moving products and changing a
// picture are recorded for undo.
//
// Positions: a product's shown position is the number of products before it
// in its group's display order whose `show` flag is true (the search hides
// the others). Deleting, restoring and moving products count this way.
#pragma once

#include "foundation/TipicalSingleton.h"
#include "foundation/UndoRedoBase.h"
#include "model/CatalogueRecords.h"

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vostrell {

class CProductManagerUndoRedoInfo;
class IImageProduct;

// Group id → product id → product.
typedef std::map<int32_t, std::map<int32_t, ProductData>> ProductStore;
// Group id → product ids in display order.
typedef std::map<int32_t, std::list<int32_t>> ProductsOrder;
// Group id → product ids (selection, copied products).
typedef std::map<int32_t, std::vector<int32_t>> ProductIdsByCategory;

// The fields of the main window's search bar (their names are
// GetSearchFieldName's).
enum ProductSearchField : int32_t {
    SEARCH_ALL_FIELDS = 0,        // title, short and long description, option labels, reference code
    SEARCH_TITLE = 1,
    SEARCH_SHORT_DESCRIPTION = 2,
    SEARCH_LONG_DESCRIPTION = 3,  // the stored HTML, tags included
    SEARCH_OPTION1 = 4,           // the label of the first option list
    SEARCH_OPTION2 = 5,
    SEARCH_MAIN_PAGE_PRODUCTS = 6,  // no text: the featured (starred) products
    SEARCH_REFERENCE_CODE = 7
};

// Group id → (product id, found) for every product of the group in display order.
typedef std::map<int32_t, std::vector<std::pair<int32_t, bool>>> ProductSearchResults;

// Where a typed title, short description or price comes from; the setter
// mirrors the edit into the other view.
enum ProductEditSource : int32_t {
    EDIT_FROM_LIST = 0,   // the product's thumbnail in the item list
    EDIT_FROM_DETAIL = 1  // the product detail view
};

// The most products a shop holds, counted over all its groups: the item
// list refuses a product beyond them, and the opening of a shop file takes
// the file's first ones up to them.
constexpr int32_t kShopProductLimit = 1500;

// The largest box a product picture is fitted into.
constexpr int PRODUCT_PICTURE_MAX_WIDTH = 640;
constexpr int PRODUCT_PICTURE_MAX_HEIGHT = 480;

// The price after discount. A money discount is taken off the price; a
// percentage discount (hundredths of a percent, 1000 is 10 %) takes
// price × discount / 10000 off, the result truncated toward zero. Exact in
// 64-bit integers for every price; results beyond the 64-bit range are
// clamped. No bound otherwise: a discount above the price gives a negative
// result.
int64_t PriceAfterDiscount(int64_t price, int64_t discount, bool applyAsPercent);

class CProductManager : public CTipicalSingleton<CProductManager>, public CUndoRedoBase {
public:
    ~CProductManager() override;

    // --- Life cycle --------------------------------------------------------
    // Initialises the undo base and empties the manager (an initialised
    // manager is emptied first).
    long Init();
    // Empties the manager for a new project; the counter restarts at 0. The
    // undo history is left alone.
    long Clear();
    bool IsInitialized() const { return m_initialized; }

    // --- Groups ------------------------------------------------------------
    // Called by the category manager for every group it adds or deletes.
    long AddCategory(int32_t categoryId);
    // Deletes every product of the group (one undo record each), deselects
    // them and forgets the group.
    long DelCategory(int32_t categoryId);

    // --- Identifiers -------------------------------------------------------
    long GetNextFreeId(int32_t& id);
    // The counter never falls to an id in use: it becomes the larger of the
    // value and the largest stored id plus one.
    long SetNextFreeId(int32_t id);

    // --- Products ------------------------------------------------------------
    // Stores a copy of the record under the two ids and appends it to the
    // group's order; a product id already used anywhere in the shop is
    // refused. The caller shows the product.
    long AddProduct(int32_t categoryId, int32_t productId, const ProductData& product);
    // Deletes the product. position receives its shown position; the shown
    // products that followed it are appended to followingIds.
    long DelProduct(int32_t categoryId, int32_t productId, int32_t& position,
                    std::vector<int32_t>& followingIds);
    // A copy of the product; an unset title or short description comes back
    // as the translated placeholder ("Title", "Short Description").
    long GetProduct(int32_t categoryId, int32_t productId, ProductData& product);
    // Whether the product is stored (untraced: asked for every thumbnail).
    bool HasProduct(int32_t categoryId, int32_t productId) const;

    // --- Counts ----------------------------------------------------------------
    long GetNumProducts(int32_t categoryId, int32_t& count);
    long GetNumProductsForUpload(int32_t categoryId, int32_t& count);
    long GetTotalNumProducts(int32_t& count);
    // Products flagged for publishing in published groups.
    long GetTotalNumProductsForUpload(int32_t& count);

    // unique is false when two or more products carry the code (the product
    // being edited carries it already).
    long CheckRefCode(const wxString& refCode, bool& unique);
    long GetStar(int32_t categoryId, int32_t productId, bool& star);
    long GetUpload(int32_t categoryId, int32_t productId, bool& upload);

    // --- Display order, positions and navigation ----------------------------
    // The product's shown position plus one.
    long GetProductPosition(int32_t categoryId, int32_t productId, int32_t& position);
    // The product's place, from 1, among the shown products of the whole
    // shop, groups in ascending id.
    long GetProductGlobalPosition(int32_t productId, int32_t& position);
    // The next shown product (-1 when none) and whether it is the last one.
    long GetNextProductId(int32_t categoryId, int32_t productId, int32_t& nextId, bool& last);
    // The previous shown product (-1 when none) and whether it is the first.
    long GetPrevProductId(int32_t categoryId, int32_t productId, int32_t& prevId, bool& first);
    // The last or first shown product; -1 and RESULT_BAD_PARAMS when the group
    // shows none.
    long GetLastProductId(int32_t categoryId, int32_t& productId);
    long GetFirstProductId(int32_t categoryId, int32_t& productId);
    long GetProductsOrder(ProductsOrder& order);
    // Moves a product dropped on its own group's pane at the point (pane
    // pixels; columns thumbnails a row). The pane moves the thumbnails listed
    // in ids, starting at shown position first.
    long ReArrangeProducts(const wxPoint& point, int32_t categoryId, int32_t productId,
                           int32_t columns, int32_t& first, std::vector<int32_t>& ids);

    // --- Selection ---------------------------------------------------------------
    long GetSelectedProducts(ProductIdsByCategory& selection);
    long GetSelectedProducts(int32_t categoryId, std::vector<int32_t>& productIds);
    // The selected product: that of the first group (ascending id) holding
    // exactly one selected product; RESULT_FAILED when there is none.
    long GetTheSelectedProduct(ProductData& product);
    long GetTheSelectedProduct(int32_t& categoryId, int32_t& productId);
    long GetTheSelectedProductsInCategory(int32_t categoryId, int32_t& productId);
    long GetNumSelectedProducts(int32_t& count);
    long GetNumSelectedProductsInCategory(int32_t categoryId, int32_t& count);
    // Selects the product and makes it the current product (undo kind 3).
    long AddSelectedProduct(int32_t categoryId, int32_t productId);
    // Deselects every product of the group (undo kind 4 when any was).
    long ClearSelectedProducts(int32_t categoryId);
    // Deselects one product without an undo record.
    long EraseSelectedProduct(int32_t categoryId, int32_t productId);
    // Remembers the product that the detail view shows.
    long SetShowedProductDetail(int32_t categoryId, int32_t productId);

    // --- Empty products ----------------------------------------------------------
    long AddEmptyProduct(int32_t categoryId, int32_t productId);
    long DelEmptyProduct(int32_t categoryId, int32_t productId);
    long GetEmptyProductSize(int32_t categoryId, int32_t& size);

    // --- Copy and paste ---------------------------------------------------------
    long CopySelectedProducts();
    // Pastes the copied products into the selected, else the highlighted,
    // group; warns and fails when there is neither.
    long PasteCopiedProducts();
    long EraseCopiedProduct(int32_t categoryId, int32_t productId);
    // The only copied product and whether it is a blank one; RESULT_FAILED
    // when none or several are copied.
    long GetTheCopiedProduct(int32_t& productId, bool& isEmpty);

    // Whether the owner agrees to an edit of all selected products (asked
    // only when two or more are selected).
    bool CheckSelectedProducts();
    // Unchecked single-field writers for the edits of all selected products.
    long PutSecondaryHeader(int32_t categoryId, int32_t productId, const wxString& text);
    long PutTax(int32_t categoryId, int32_t productId, const wxString& tax);
    long PutWeight(int32_t categoryId, int32_t productId, int64_t weight);
    long PutRefCode(int32_t categoryId, int32_t productId, const wxString& refCode);

    // --- Field setters and pictures -----------------------------------------------
    long SetStatus(int32_t categoryId, int32_t productId, int32_t status);
    long SetPreviousStatus(int32_t categoryId, int32_t productId, int32_t status);
    long SetImage(int32_t categoryId, int32_t productId, const wxImage& picture, int32_t slot);
    // Puts the picture into all five slots (the skin's placeholder).
    long ChangeDefaultImages(int32_t categoryId, int32_t productId, const wxImage& picture);
    // The owner chose the file for the slot (undo kind 8). The picture,
    // fitted into 640 × 480, goes to the main window for slot 0; target is a
    // MainImageTarget. The file is copied as it is now (the product keeps
    // that copy, whatever becomes of the file): when no copy can be made
    // the product stays as it was and the call fails, with the reason in
    // PictureFailure().
    long SetOriginalImage(int32_t categoryId, int32_t productId, const wxString& path,
                          const wxImage& picture, int32_t slot, int32_t target);
    // Why the last picture added could not be kept, in the owner's language.
    const wxString& PictureFailure() const { return m_pictureFailure; }
    long SetOriginalImagePath(int32_t categoryId, int32_t productId, const wxString& path,
                              int32_t slot);
    long RemoveImage(int32_t categoryId, int32_t productId, int32_t slot);
    // Every picture file the catalogue names now, or that an undo or redo
    // step of this run can give back: the files the slots name and the
    // copies kept of them. What a save may remove is what none of them is.
    // (Appended to `files`, as often as they are named.)
    void NamedPictureFiles(std::vector<wxString>& files) const;
    // Takes all five slots from the detail view's picture strip, slot 0 first.
    long ReArrangeImages(int32_t categoryId, int32_t productId,
                         const std::vector<const IImageProduct*>& strip);
    // source is a ProductEditSource.
    long SetMainHeader(int32_t categoryId, int32_t productId, const wxString& text,
                       int32_t source);
    long SetSecondaryHeader(int32_t categoryId, int32_t productId, const wxString& text,
                            int32_t source);
    // The price in hundredths, the number the owner's field read: the model
    // reads no typed text again.
    long SetPrice(int32_t categoryId, int32_t productId, int64_t price, int32_t source);
    long SetFullDescription(int32_t categoryId, int32_t productId, const wxString& text);
    long SetShow(int32_t categoryId, int32_t productId, bool show);
    long SetMetaKeywords(int32_t categoryId, int32_t productId, const wxString& text);
    long SetMetaDescription(int32_t categoryId, int32_t productId, const wxString& text);
    long SetUpload(int32_t categoryId, int32_t productId, bool upload);

    // --- Shown amounts and hidden selection ---------------------------------------
    long SetShowedProductAmount(int32_t categoryId, int32_t count);
    long GetShowedProductAmount(int32_t categoryId, int32_t& count);
    long IncShowedProductAmount(int32_t categoryId);
    long DecShowedProductAmount(int32_t categoryId);
    long AddHiddedSelectedProduct(int32_t categoryId, int32_t productId);
    long ClearAllHiddedSelectedProducts();
    long ClearHiddedSelectedProducts(int32_t categoryId);
    long IsHiddenHiddedSelectedProduct(int32_t categoryId, int32_t productId, bool& hidden);

    // --- Whole-catalogue queries, search and shop-wide updates -------------------
    // A copy of every product, groups and products in ascending id.
    long GetAllProducts(ProductStore& products);
    // The stored titles of the partly filled products, and of the products
    // whose price after discount is 0 (groups, then products, in ascending id).
    long GetSemiPopulatedNames(wxArrayString& names);
    long GetZeroPricesNames(wxArrayString& names);
    // The stored titles of the products a publication would sell at a price
    // below 0 after discount: filled or partly filled, flagged for
    // publishing, in a published group; in the order the catalogue shows.
    long GetNegativePriceNames(wxArrayString& names);
    // Whether the group is published and holds a filled product flagged for
    // publishing.
    long HasProductsToUpload(int32_t categoryId, bool& hasProducts);
    // After an older project was converted: when products are created
    // automatically, every group that is neither an empty group nor holds a
    // blank product gets one through the item list.
    long ConvertProductsProject(bool autogenerationEnabled);
    // Tests every product of every group, in display order, for the text in
    // the field (a ProductSearchField) and appends (product id, found) to the
    // group's list. The products themselves are not changed.
    long SearchProducts(const wxString& text, int32_t field, ProductSearchResults& results,
                        bool matchCase);
    // The shop's tax categories changed from oldNames to newNames: each
    // product keeps its tax category, takes the one that replaced it at the
    // same place, or "None".
    long UpdateProductTaxes(const std::vector<wxString>& newNames,
                            const std::vector<wxString>& oldNames);
    // The tax categories were edited as a list of confirmed changes: the
    // product taxed as oldNames[j] takes newNames[j] ("None" when that is
    // empty, the category was removed), even when another category now
    // carries its old name (two names swapped, a name reused). Each product
    // moves once. A category outside oldNames stays when newNames holds it,
    // else becomes "None". Refreshes the panel like UpdateProductTaxes.
    long FollowTaxCategoryEdits(const std::vector<wxString>& oldNames,
                                const std::vector<wxString>& newNames);
    // The products that use the shop's default shipping take its amounts.
    long UpdateDefaultShipping(int64_t shipping, int64_t handling);

    // --- Edits of all selected products -----------------------------------------
    // Each writes one value into every selected product once the owner
    // agrees (asked only when two or more are selected), mirrors what the
    // views show, and records nothing for undo. A declined question or an
    // empty selection changes nothing and is not a failure.
    // An empty text becomes the translated placeholder, in the caller's text
    // too, once the edit goes ahead.
    long SetMainHeaderToAllSelectedProducts(wxString& text);
    long SetDescriptionToAllSelectedProducts(wxString& text);
    // Amounts are in hundredths, the numbers the owner's fields read.
    long SetPriceToAllSelectedProducts(int64_t price);
    long SetDiscountToAllSelectedProducts(int64_t discount);
    long SetApplyAsPercentToAllSelectedProducts(bool applyAsPercent);
    // Each selected product named in `kept` (by category and product id)
    // gets back the discount and its kind kept there; the others keep theirs.
    // Asks nothing: it takes back an edit the owner just made.
    struct DiscountKept {
        int64_t discount = 0;
        bool applyAsPercent = false;
    };
    typedef std::map<std::pair<int32_t, int32_t>, DiscountKept> DiscountsKept;
    DiscountsKept SelectedDiscounts();
    long PutDiscountsBack(const DiscountsKept& kept);
    long SetTaxToAllSelectedProducts(const wxString& tax);
    // Sets the product's own shipping and stops using the shop's default.
    long SetShippingToAllSelectedProducts(int64_t shipping);
    long SetDefaultShippingToAllSelected(int64_t shipping, int64_t handling, bool useDefault);
    long SetHandlingToAllSelectedProducts(int64_t handling);
    long SetStarToAllSelectedProducts(bool star);
    long SetUploadToAllSelectedProducts(bool upload);
    // The weight in hundredths of the unit.
    long SetWeightToAllSelectedProducts(int64_t weight);
    long SetWeightUnitsToAllSelectedProducts(const wxString& units);
    long SetOption1ToAllSelectedProducts(const wxString& label);
    long SetOption1ListToSelectedProducts(const wxArrayString& entries);
    long SetOption2ToAllSelectedProducts(const wxString& label);
    long SetOption2ListToSelectedProducts(const wxArrayString& entries);
    // Quantities are truncated toward zero.
    long SetDefaultQuantityToSelectedProducts(float quantity);
    long SetMinRangeQuantityToSelectedProducts(float quantity);
    long SetMaxRangeQuantityToSelectedProducts(float quantity);
    // The quantities of each selected product, and the same handed back
    // (the selected products named in `kept` only). Asks nothing: it takes
    // back an entry the owner just made.
    typedef std::map<std::pair<int32_t, int32_t>, ProductQuantities> QuantitiesKept;
    QuantitiesKept SelectedQuantities();
    long PutQuantitiesBack(const QuantitiesKept& kept);
    long SetTypeQuantityToSelectedProducts(int32_t typeQuantity);
    long SetRefCodeToAllSelectedProducts(const wxString& refCode);
    long SetMetaKeywordsToAllSelected(const wxString& text);
    long SetMetaDescriptionToAllSelected(const wxString& text);

    // --- Undo: typed edits and gestures -------------------------------------------
    // The field lost the focus: one undo step from the value last committed
    // to the current one, when they differ; then the current value is the
    // committed one.
    long MainHeaderLostFocus(int32_t categoryId, int32_t productId);
    long SecondaryHeaderLostFocus(int32_t categoryId, int32_t productId);
    long PriceLostFocus(int32_t categoryId, int32_t productId);
    // The item list brackets each gesture with a pair, so that everything
    // the gesture changes undoes and redoes as one step: a click on a
    // product, a drop of a product on another group, a click on the empty
    // space of a group pane.
    long SelectProductBeginActions(int32_t categoryId, int32_t productId);
    long SelectProductEndActions();
    long DropProductBeginActions(int32_t productId, int32_t fromCategoryId,
                                 int32_t toCategoryId);
    long DropProductEndActions();
    long WhiteSpaceBeginActions(int32_t categoryId);
    long WhiteSpaceEndActions();

    // --- Restoring operations used by undo and redo; none records anything ----------
    // Stores the product and puts it at the shown position (-1: at the end);
    // the shown products from it to the end of the order are appended to ids.
    long AddProductForUndo(int32_t categoryId, int32_t productId, const ProductData& product,
                           int32_t position, std::vector<int32_t>& ids);
    // These also set the committed copies, so that leaving the field
    // afterwards records nothing.
    long SetMainHeaderForUndo(int32_t categoryId, int32_t productId, const wxString& text,
                              bool anyFieldNotDefault, bool isSet);
    long SetSecondaryHeaderForUndo(int32_t categoryId, int32_t productId, const wxString& text,
                                   bool anyFieldNotDefault, bool isSet);
    long SetPriceForUndo(int32_t categoryId, int32_t productId, int64_t price,
                         bool anyFieldNotDefault, bool isSet);
    long SetOriginalImageUndo(int32_t categoryId, int32_t productId, const wxString& path,
                              const wxString& keptCopy, int32_t slot, bool anyFieldNotDefault, bool isSet);
    // Moves the product to the shown position; the pane lays out the
    // thumbnails listed in ids from shown position first on.
    long ReArrangeProductsForUndo(int32_t categoryId, int32_t productId, int32_t position,
                                  int32_t& first, std::vector<int32_t>& ids);

    // --- Undo and redo of this manager's own records ----------------------------
    long UndoAction(CUndoRedoInfoBase* record) override;
    long RedoAction(CUndoRedoInfoBase* record) override;

private:
    friend class CTipicalSingleton<CProductManager>;
    friend struct ProductManagerTestPeer;
    CProductManager() = default;

    // The stored product, null when the group or the product is unknown.
    ProductData* Find(int32_t categoryId, int32_t productId);
    bool HasCategory(int32_t categoryId) const { return m_products.count(categoryId) != 0; }
    // A blank product is one whose status is Empty, or Active after Empty.
    static bool IsBlank(const ProductData& product);
    // Registers the record with the two descriptions; a refused record is
    // destroyed and the caller goes on.
    void Register(CProductManagerUndoRedoInfo* record, const StepName& undoDescription,
                  const StepName& redoDescription);
    // A product just stored joins the selection when its status is Active,
    // becomes the group's blank product when it is Empty, and is counted as
    // shown.
    void JoinStored(int32_t categoryId, int32_t productId, int32_t status);
    // The shown position of the product in its group's order (products
    // before it whose show flag is true).
    int32_t ShownPosition(int32_t categoryId, int32_t productId) const;
    // The place before which a product moved to shown position p goes: walk
    // the order counting shown products, stop right after the p-th; the end
    // of the order when the walk runs out.
    std::list<int32_t>::iterator TargetPlace(int32_t categoryId, std::list<int32_t>& order,
                                             int32_t position);
    bool IsShown(int32_t categoryId, int32_t productId) const;
    // After a product was taken out of the order before following and put
    // back at moved: whether it went towards the start. The shown products
    // whose thumbnails the pane lays out again are appended to ids: from the
    // product up to its old follower when it went towards the start, else
    // from its old follower up to the product.
    bool MovedThumbnails(int32_t categoryId, const std::list<int32_t>& order,
                         std::list<int32_t>::const_iterator moved,
                         std::list<int32_t>::const_iterator following,
                         std::vector<int32_t>& ids) const;
    // Applies one of this manager's records (undo or redo).
    long ApplyRecord(CUndoRedoInfoBase* record, bool undo);
    // The group that holds the product, or -1.
    int32_t GroupOfProduct(int32_t productId) const;
    void ForgetGroupOfProduct(int32_t categoryId, int32_t productId);
    // The stored title of the product; empty when it is unknown.
    StepName StoredTitle(int32_t categoryId, int32_t productId) const;
    // The lost-focus commit of the field that the undo kind (5, 6 or 7) names.
    long CommitTypedEdit(int32_t categoryId, int32_t productId, int32_t kind);
    // Calls edit for every selected product, groups in ascending id and each
    // group's products in selection order.
    void ForEachSelected(const std::function<void(int32_t categoryId, int32_t productId,
                                                  ProductData& product)>& edit);

    bool m_initialized = false;
    int32_t m_nextFreeId = 0;
    ProductStore m_products;
    // The group of every stored product, for the shop-wide uniqueness of ids.
    std::unordered_map<int32_t, int32_t> m_groupOfProduct;
    ProductsOrder m_order;
    ProductIdsByCategory m_selected;
    ProductIdsByCategory m_hiddenSelected;
    int32_t m_currentCategoryId = -1;
    int32_t m_currentProductId = -1;
    int32_t m_selectedCount = 0;
    int32_t m_hiddenSelectedCount = 0;
    bool m_hiddenSelectionPresent = false;
    int32_t m_detailCategoryId = -1;
    int32_t m_detailProductId = -1;
    std::map<int32_t, std::map<int32_t, int32_t>> m_emptyProducts;
    ProductIdsByCategory m_copiedProducts;
    std::map<int32_t, int32_t> m_shownAmounts;
    wxString m_pictureFailure;
};

}  // namespace vostrell
