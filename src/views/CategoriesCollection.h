// The item list: one collapsible pane per product group, stacked top to
// bottom in display order inside the main frame's item-list window. It
// creates and destroys the group panels, keeps them in step with the
// catalogue model, forwards every per-product display change to the right
// panel, lays out the thumbnails of all panels, moves panes up and down,
// filters them for a search, and turns the owner's gestures (clicks, drops,
// moves) into one undo group each.
//
// The display order lives in two places that stay equal: the order of the
// pane sizer's items and the category order of CCategoriesManager. Panes are
// appended when created; ReArrangeCategories moves one, and PlaceCategory puts
// a group that undo restored back at its place.
#pragma once

#include "model/CatalogueViews.h"
#include "model/ProductManager.h"

#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <vector>

class wxScrolledWindow;
class wxBoxSizer;
class wxSizer;
class wxWindow;

namespace vostrell {

class CCategory;
class CCustomTextCtrl;

// The most groups a shop may hold.
constexpr int32_t kMaxCategories = 50;

class CCategoriesCollection : public wxEvtHandler, public ICategoriesCollection {
public:
    CCategoriesCollection();
    ~CCategoriesCollection() override;
    CCategoriesCollection(const CCategoriesCollection&) = delete;
    CCategoriesCollection& operator=(const CCategoriesCollection&) = delete;

    // --- Lifetime and set-up ------------------------------------------------
    bool Init(wxScrolledWindow* listWindow, wxWindow* detailWindow, wxSizer* detailSizer,
              CCustomTextCtrl* titleField, CCustomTextCtrl* shortDescriptionField,
              CCustomTextCtrl* priceField);
    bool Release();
    // Deletes every panel; stays initialised.
    bool Clear();
    // A new shop's first group (named, highlighted, with its first product)
    // and, with AutogenerationEnabled, a blank group after it.
    bool CreateNewShop();
    bool ChangeSkin();
    bool ChangeLanguage();
    bool SetCurrency(const wxString& currency);

    // --- Groups ---------------------------------------------------------------
    // A new group: the pane, then the model. With selectLabel the new
    // header's name is opened for editing.
    bool AddCategory(const wxString& label, bool selectLabel);
    // The pane of a group alone; refused at the group limit.
    bool AddCategory(int32_t categoryId, const wxString& label, bool selectLabel);
    bool OnLoadCategory(int32_t categoryId, const CategoryData& category,
                        int32_t productCount) override;
    long DelCategory(int32_t categoryId) override;
    long PlaceCategory(int32_t categoryId, int32_t position) override;
    long ChangeLabelCategory(int32_t categoryId, const wxString& label) override;
    bool SelectLabelField(int32_t categoryId);
    long CollapseCategory(int32_t categoryId) override;
    long SelectCategory(int32_t categoryId) override;
    long UnSelectCategory(int32_t categoryId) override;
    long HighLightCat(int32_t categoryId, bool on) override;
    // Moves the group one place up (0) or down (1), in the view and the model.
    bool ReArrangeCategories(int32_t categoryId, int32_t direction);

    // --- Products ---------------------------------------------------------------
    long AddProduct(int32_t categoryId, int32_t& productId) override;
    // Scrolls the list the least that shows the product's thumbnail whole.
    void ScrollProductIntoView(int32_t categoryId, int32_t productId);
    bool AddCopyProduct(int32_t categoryId, ProductData& product);
    bool EraseProducts();
    bool OnLoadProduct(int32_t categoryId, int32_t productId, const ProductData& product,
                       bool grow, int32_t index, const std::vector<int32_t>* order = nullptr);
    bool SetMainImageProduct(int32_t categoryId, int32_t productId, const wxImage& picture,
                             const wxString& path);
    bool SetStarProduct(int32_t categoryId, int32_t productId, bool star);
    bool SetUploadProduct(int32_t categoryId, int32_t productId, bool upload);
    bool SetMainHeaderProductList(int32_t categoryId, int32_t productId, const wxString& text,
                                  bool notify);
    bool SetSecondaryHeaderProductList(int32_t categoryId, int32_t productId,
                                       const wxString& text, bool notify);
    bool SetPriceProductList(int32_t categoryId, int32_t productId, const wxString& text,
                             bool notify, bool setControl);
    bool SetYourPriceProductList(int32_t categoryId, int32_t productId, const wxString& text,
                                 bool shown);

    // --- Layout and search ---------------------------------------------------------
    // Places every shown thumbnail of every group and fits each pane.
    bool CalculateProductsPositions();
    // Places the shown products of order from the start index on.
    bool CalculateProductsPositions(int32_t categoryId, const std::vector<int32_t>& order,
                                    int32_t startIndex = 0);
    bool FilterProducts(const ProductSearchResults& results);
    bool ShowAllCategories();

    // --- Selection and moves (the owner's gestures) -------------------------------
    long ActivateProduct(int32_t categoryId, int32_t productId) override;
    long UnActivateAllProducts() override;
    // Moves the product to the end of another group (a new id); false when
    // refused.
    bool MoveProductToCategory(int32_t sourceCategoryId, int32_t targetCategoryId,
                               int32_t productId, const ProductData& product);
    ICategoryPane* GetCategory(int32_t categoryId) override;

    // The callbacks handed to every panel; userData is the collection.
    static void OnSetLabel(void* userData);
    static bool OnEraseCategory(void* userData, int32_t categoryId);
    static void OnSelectCategory(void* userData, int32_t categoryId);
    static void OnSelectProduct(void* userData, int32_t categoryId, int32_t productId,
                                int32_t status);
    static void OnDropProduct(void* userData, int32_t sourceCategoryId, int32_t productId,
                              int32_t targetCategoryId, int32_t x, int32_t y);
    static void OnClickWhiteSpace(void* userData, int32_t categoryId);
    static void OnPopUpMenu(void* userData, int32_t categoryId);

    // Presses on the free area of the list window.
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);

    // Read-outs for the frame and for tests.
    bool IsInitialized() const { return m_bInitialized; }
    CCategory* GetPanel(int32_t categoryId) const;
    // The picture the product's card shows (CProduct::GetShownPicture).
    bool GetShownPicture(int32_t categoryId, int32_t productId, wxImage& picture) const;
    size_t GetPanelCount() const { return m_panels.size(); }
    wxBoxSizer* GetPaneSizer() const { return m_pPaneSizer; }
    wxScrolledWindow* GetListWindow() const { return m_pListWindow; }

private:
    // The gestures behind the static callbacks.
    void SelectCategoryGesture(int32_t categoryId);
    void SelectProductGesture(int32_t categoryId, int32_t productId);
    void DropProductGesture(int32_t sourceCategoryId, int32_t productId,
                            int32_t targetCategoryId, int32_t x, int32_t y);
    void ClickWhiteSpaceGesture(int32_t categoryId);
    void PressOnFreeArea(bool rightButton);
    bool EraseCategory(int32_t categoryId);
    // Shows every selected thumbnail inactive and clears the model's
    // selection of each group that had one.
    void DeselectAllProducts();
    // The selected group's header unselected; the highlighted group's
    // header without highlight.
    void UnselectSelectedCategory();
    void RemoveHighlight();
    // Whether the product is blank and the group holds a blank product.
    bool BlankOntoBlank(const ProductData& product, int32_t targetCategoryId);
    void Relayout();
    void DeletePanels();

    bool m_bInitialized = false;
    std::map<int32_t, CCategory*> m_panels;
    wxScrolledWindow* m_pListWindow = nullptr;
    wxWindow* m_pDetailWindow = nullptr;
    wxSizer* m_pDetailSizer = nullptr;
    CCustomTextCtrl* m_pTitleField = nullptr;
    CCustomTextCtrl* m_pShortDescriptionField = nullptr;
    CCustomTextCtrl* m_pPriceField = nullptr;
    wxBoxSizer* m_pPaneSizer = nullptr;
};

}  // namespace vostrell
