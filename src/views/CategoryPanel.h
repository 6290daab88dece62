// The view of one product group inside the item list: it owns the group's
// collapsible pane and one thumbnail per product, places the thumbnails in
// the pane's grid, keeps the pane's height fitted to the shown thumbnails
// and keeps the thumbnails in step with the catalogue model. A plain class,
// not a window: the item list creates one per group, calls it and deletes it.
//
// Together with the model it keeps the rule that a group holds at most one
// blank product (status Empty); the setting AutogenerationEnabled decides
// whether blank products and groups are created automatically.
#pragma once

#include "model/CatalogueRecords.h"
#include "model/CatalogueViews.h"
#include "model/ProductManager.h"
#include "views/MiCollapsablePane.h"
#include "views/ViewOwners.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class wxSizer;
class wxWindow;

namespace vostrell {

class CCustomTextCtrl;
class CProduct;

// The most products the whole shop may hold.
constexpr int32_t kMaxProducts = kShopProductLimit;

class CCategory : public ICategoryHeaderOwner, public IProductOwner, public ICategoryPane {
public:
    // Callbacks to the owner (the item list), each with the owner's data.
    typedef void (*LabelSetCallback)(void* userData);
    typedef void (*CategorySelectCallback)(void* userData, int32_t categoryId);
    typedef void (*ProductSelectCallback)(void* userData, int32_t categoryId, int32_t productId,
                                          int32_t status);

    CCategory();
    ~CCategory() override;
    CCategory(const CCategory&) = delete;
    CCategory& operator=(const CCategory&) = delete;

    // Creates the pane in the list window and appends it to the pane sizer.
    // The erase and drop callbacks and, as the pane's left and right click
    // callbacks, the white-space and pop-up callbacks go to the pane.
    bool Init(int32_t categoryId, wxWindow* listWindow, wxWindow* detailWindow,
              wxSizer* detailSizer, wxSizer* paneSizer, const wxString& label,
              CCustomTextCtrl* titleField, CCustomTextCtrl* shortDescriptionField,
              CCustomTextCtrl* priceField, LabelSetCallback labelSetCallback,
              CategorySelectCallback categorySelectCallback,
              ProductSelectCallback productSelectCallback,
              CCollapsable::EraseCallback eraseCallback, CCollapsable::DropCallback dropCallback,
              CCollapsable::ClickCallback whiteSpaceCallback,
              CCollapsable::ClickCallback popUpMenuCallback, void* userData);
    bool SetFlags(int32_t expandState, bool enabled, bool selected, bool highlighted,
                  bool published);

    // --- Products ------------------------------------------------------------
    // A new blank product, in the view and in the model.
    bool AddProduct(int32_t& newProductId);
    // The thumbnail alone, at the end (index -1) or at the index among the
    // shown thumbnails, the products of order from there on moved one cell
    // further; with grow the pane is fitted. The record is filled from the
    // new thumbnail and the detail view's defaults.
    bool AddProduct(int32_t productId, ProductData& product, bool grow, int32_t index,
                    const std::vector<int32_t>* order);
    // A thumbnail for a product that the model holds already.
    bool OnLoadProduct(int32_t productId, const ProductData& product, bool grow, int32_t index,
                       const std::vector<int32_t>* order);
    // A copy of the record under a new id, in the model and the view; the
    // record takes the new id.
    bool AddCopyProduct(ProductData& product);
    // Removes the thumbnail and deletes the product from the model; 0, or
    // RESULT_BAD_PARAMS for an id that is not the group's, RESULT_FAILED when
    // the model refuses.
    long DelProduct(int32_t productId) override;
    bool DelAllSelectedProducts();
    bool CreateFirstProduct();
    bool CreateNewShop();
    // A product dropped inside its own group moves to the cell under point.
    bool ReArrangeProducts(const wxPoint& point, int32_t productId);
    // Moves the shown products of order to the cells from startIndex on.
    bool CalculateProductsPositions(const std::vector<int32_t>& order, int32_t startIndex);
    bool SetPosition(int32_t productId, const wxPoint& point);
    bool GetWithInProducts(int32_t& columns);
    bool IsShown(int32_t productId, bool& shown);

    // --- Per-product setters (the model's mirror calls) -----------------------
    bool SetMainImageProduct(int32_t productId, const wxImage& picture, const wxString& path);
    bool SetStarProduct(int32_t productId, bool star);
    bool SetUploadProduct(int32_t productId, bool upload);
    bool SetMainHeaderProductList(int32_t productId, const wxString& text, bool notify);
    bool SetSecondaryHeaderProductList(int32_t productId, const wxString& text, bool notify);
    bool SetPriceProductList(int32_t productId, const wxString& text, bool notify,
                             bool setControl);
    bool SetYourPriceProductList(int32_t productId, const wxString& text, bool shown);
    bool SetCurrency(const wxString& currency);
    bool ChangeSkin();
    bool ChangeLanguage();
    bool Activate(int32_t productId);
    bool UnActivate(int32_t productId);

    // --- Search ----------------------------------------------------------------
    // Shows the found products packed from cell 0 in the order of the
    // results and hides the others; a group with nothing found is collapsed.
    // What the search collapses or expands is not recorded for undo.
    bool FilterProducts(const std::vector<std::pair<int32_t, bool>>& results);
    bool ShowAllProducts();
    bool ProductFoundInSearch(int32_t productId, int32_t index);
    bool ProductNotFoundInSearch(int32_t productId);

    // --- Group look --------------------------------------------------------------
    bool CollapseCategory();
    bool SelectCategory();
    bool UnSelectCategory();
    bool HighLighting(bool on);
    bool SelectLabelField();
    bool ChangeLabel(const wxString& label);
    bool SetFocusToCollapsabelPanel();

    // --- Hooks of the header and the thumbnails -----------------------------------
    void OnLabelCommitted() override;
    void OnHeaderSelect(int32_t categoryId) override;
    void OnBlankProductFilled() override;
    bool OnProductSelect(int32_t productId, int32_t status) override;

    // Read-outs for the owner and for tests.
    bool IsInitialized() const { return m_bInitialized; }
    int32_t GetId() const { return m_id; }
    CCollapsable* GetPane() const { return m_pPane; }
    // The thumbnail of the product, null when the group has none.
    CProduct* GetProduct(int32_t productId) const;
    size_t GetProductCount() const { return m_products.size(); }

private:
    wxPoint GetCellPosition(int32_t index);
    void FitPaneToProducts(int32_t shownCount);
    void DestroyProducts();
    // Shows a record on a thumbnail; statusFirst puts status and previous
    // status before the fields, and commit makes the shown texts the last
    // committed ones.
    void ShowRecord(CProduct* product, const ProductData& record, bool statusFirst, bool commit);
    // Sets the core facade's pane-resizing flag while the pane is refitted.
    void FitPaneWhileResizing(int32_t shownCount);

    bool m_bInitialized = false;
    int32_t m_id = -1;
    std::map<int32_t, CProduct*> m_products;
    wxWindow* m_pListWindow = nullptr;
    wxWindow* m_pDetailWindow = nullptr;
    wxSizer* m_pDetailSizer = nullptr;
    CCustomTextCtrl* m_pTitleField = nullptr;
    CCustomTextCtrl* m_pShortDescriptionField = nullptr;
    CCustomTextCtrl* m_pPriceField = nullptr;
    wxSizer* m_pPaneSizer = nullptr;
    CCollapsable* m_pPane = nullptr;
    LabelSetCallback m_labelSetCallback = nullptr;
    CategorySelectCallback m_categorySelectCallback = nullptr;
    ProductSelectCallback m_productSelectCallback = nullptr;
    void* m_userData = nullptr;
};

// Shows the program's warning box without a parent: "Warning", the skin's
// alert picture, an OK button and the message; modal.
void ShowItemListWarning(const wxString& message);

}  // namespace vostrell
