// Recording fakes of the windows the model talks to: the main window, the
// item list's collection of group panes and the owner's questions. The
// collection behaves like the real one: it changes its panes first and then
// calls the category manager, so undo and redo can be followed end to end.
#pragma once

#include "model/CatalogueViews.h"
#include "model/MainWindow.h"
#include "model/OwnerQuestions.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vostrell {
namespace test {

// One group pane as the fake item list shows it.
struct FakePane {
    wxString label;
    bool expanded = true;
    bool selected = false;
    bool highlighted = false;
    int32_t productCount = 0;
};

class FakeCategoriesCollection;

// The pane object of one group: deletes a product the way the real pane
// does (thumbnail first, then CProductManager::DelProduct).
class FakeCategoryPane : public ICategoryPane {
public:
    FakeCategoryPane(FakeCategoriesCollection* owner, int32_t categoryId)
        : m_owner(owner), m_categoryId(categoryId) {}
    long DelProduct(int32_t productId) override;

private:
    FakeCategoriesCollection* m_owner;
    int32_t m_categoryId;
};

class FakeCategoriesCollection : public ICategoriesCollection {
public:
    // Owner actions, done the way the item list does them: the pane first,
    // then the model.
    long UserAddCategory(const wxString& label, int32_t* newId = nullptr);
    long UserDeleteCategory(int32_t id) { return DelCategory(id); }
    long UserRenameCategory(int32_t id, const wxString& label);
    long UserToggleCategory(int32_t id) { return CollapseCategory(id); }

    // ICategoriesCollection.
    long DelCategory(int32_t categoryId) override;
    bool OnLoadCategory(int32_t categoryId, const CategoryData& category,
                        int32_t productCount) override;
    long PlaceCategory(int32_t categoryId, int32_t position) override;
    long SelectCategory(int32_t categoryId) override;
    long UnSelectCategory(int32_t categoryId) override;
    long HighLightCat(int32_t categoryId, bool on) override;
    long ChangeLabelCategory(int32_t categoryId, const wxString& label) override;
    long CollapseCategory(int32_t categoryId) override;
    long AddProduct(int32_t categoryId, int32_t& productId) override;
    long ActivateProduct(int32_t categoryId, int32_t productId) override;
    long UnActivateAllProducts() override;
    ICategoryPane* GetCategory(int32_t categoryId) override;

    std::map<int32_t, FakePane> panes;
    std::vector<wxString> calls;  // "Name(id)" of every call, in order

private:
    std::map<int32_t, std::unique_ptr<FakeCategoryPane>> m_paneObjects;
};

class RecordingMainWindow : public IMainWindow {
public:
    void OnLanguageChanged() override;
    bool SetProductProperties(const ProductData& product, bool severalSelected,
                              bool noneSelected) override;
    bool ShowProductDetail(int32_t categoryId, int32_t productId) override;
    bool SetProductDetailIds() override;
    bool AddDefaultCategory() override;
    bool OnLoadProduct(int32_t categoryId, int32_t productId, const ProductData& product,
                       bool flag, int32_t shownPosition,
                       const std::vector<int32_t>& relayoutIds) override;
    bool AddCopyProduct(int32_t categoryId, const ProductData& product) override;
    bool SetTitleField(const wxString& text) override;
    bool SetShortDescriptionField(const wxString& text) override;
    bool RefreshTitleRemaining() override;
    bool RefreshDescriptionRemaining() override;
    bool SetMainHeaderProduct(int32_t categoryId, int32_t productId, const wxString& text) override;
    bool SetSecondaryHeaderProduct(int32_t categoryId, int32_t productId,
                                   const wxString& text) override;
    bool SetPriceProduct(int32_t categoryId, int32_t productId, const wxString& priceText) override;
    bool SetYourPriceProduct(int32_t categoryId, int32_t productId, const wxString& text,
                             bool discounted) override;
    bool SetStarProduct(int32_t categoryId, int32_t productId, bool star) override;
    bool SetUploadProduct(int32_t categoryId, int32_t productId, bool upload) override;
    bool SetRefCodeProduct(int32_t categoryId, int32_t productId, const wxString& text) override;
    bool SetMainHeaderProductList(int32_t categoryId, int32_t productId,
                                  const wxString& text) override;
    bool SetMainHeaderProductDetail(int32_t categoryId, int32_t productId,
                                    const wxString& text) override;
    bool SetSecondaryHeaderProductList(int32_t categoryId, int32_t productId,
                                       const wxString& text) override;
    bool SetSecondaryHeaderProductDetail(int32_t categoryId, int32_t productId,
                                         const wxString& text) override;
    bool SetPriceProductList(int32_t categoryId, int32_t productId, const wxString& priceText,
                             bool replaceField) override;
    bool SetPriceProductDetail(int32_t categoryId, int32_t productId, const wxString& priceText,
                               bool replaceField) override;
    bool SetYourPriceProductList(int32_t categoryId, int32_t productId, const wxString& text,
                                 bool discounted) override;
    bool SetYourPriceProductDetail(int32_t categoryId, int32_t productId, const wxString& text,
                                   bool discounted) override;
    bool SetImageProduct(int32_t categoryId, int32_t productId, int32_t slot,
                         const wxString& path, const wxImage& picture) override;
    bool SetMainImageProduct(int32_t categoryId, int32_t productId, const wxString& path,
                             const wxImage& picture, int32_t target) override;
    bool SetUpArrows() override;
    bool CalculateProductsPositions(int32_t categoryId, int32_t firstShownPosition,
                                    const std::vector<int32_t>& productIds) override;
    bool SetUpInterface() override;
    bool FillTaxCombo() override;
    bool AddStaticPage(int32_t pageId, const wxString& pageName, int32_t viewKind) override;
    bool RemoveStaticPage(int32_t orderPosition) override;
    bool OnLoadPage(int32_t pageId, const PageData& page, int32_t viewKind) override;
    void SetPropertiesPriceField(const wxString& text) override;
    void SetPropertiesYourPriceField(const wxString& text) override;
    void SetPropertiesYourPriceColour(const wxColour& colour) override;
    ICategoriesCollection* GetCategoriesCollection() override { return &collection; }
    ISkinImageSource* GetSkinClient() override { return nullptr; }

    // How many calls of that name were made.
    int Count(const wxString& name) const;

    FakeCategoriesCollection collection;
    std::vector<wxString> calls;  // "Name(arguments)" of every call, in order
    bool answer = true;           // what the operations return
    // The last product properties shown.
    ProductData lastProperties;
    bool lastSeveral = false;
    bool lastNone = false;
};

// Answers every warning with a fixed answer and keeps the requests.
class FakeOwnerQuestions : public IOwnerQuestions {
public:
    int ShowWarning(const WarningRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    int answer = wxYES;
    std::vector<WarningRequest> requests;
};

}  // namespace test
}  // namespace vostrell
