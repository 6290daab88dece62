#include "FakeViews.h"

#include "model/CategoriesManager.h"
#include "model/ProductManager.h"

#include <algorithm>

namespace vostrell {
namespace test {

namespace {

wxString Call(const wxString& name, int32_t a) { return wxString::Format("%s(%d)", name, a); }
wxString Call(const wxString& name, int32_t a, int32_t b) {
    return wxString::Format("%s(%d,%d)", name, a, b);
}

CCategoriesManager* Categories() { return CCategoriesManager::GetInstance(); }

}  // namespace

// --- The item list ---------------------------------------------------------------

long FakeCategoriesCollection::UserAddCategory(const wxString& label, int32_t* newId) {
    int32_t id = -1;
    long result = Categories()->GetNextFreeId(id);
    if (result < 0) return result;
    FakePane pane;
    pane.label = label;
    panes[id] = pane;
    result = Categories()->AddCategory(id, label);
    if (result < 0) panes.erase(id);  // the real pane is taken away again as well
    if (newId) *newId = id;
    return result;
}

long FakeCategoriesCollection::UserRenameCategory(int32_t id, const wxString& label) {
    auto it = panes.find(id);
    if (it == panes.end()) return RESULT_BAD_PARAMS;
    it->second.label = label;
    return Categories()->SetCategoryLabel(id, label);
}

long FakeCategoriesCollection::PlaceCategory(int32_t categoryId, int32_t position) {
    calls.push_back(Call("PlaceCategory", categoryId, position));
    return panes.count(categoryId) ? 0L : long(RESULT_BAD_PARAMS);
}

long FakeCategoriesCollection::DelCategory(int32_t categoryId) {
    calls.push_back(Call("DelCategory", categoryId));
    if (!panes.erase(categoryId)) return RESULT_BAD_PARAMS;
    return Categories()->DelCategory(categoryId);
}

bool FakeCategoriesCollection::OnLoadCategory(int32_t categoryId, const CategoryData& category,
                                              int32_t productCount) {
    calls.push_back(Call("OnLoadCategory", categoryId, productCount));
    FakePane pane;
    pane.label = category.label;
    pane.expanded = category.expandCollapse == CATEGORY_EXPANDED;
    pane.selected = category.selected;
    pane.highlighted = category.highlighted;
    pane.productCount = productCount;
    panes[categoryId] = pane;
    return true;
}

long FakeCategoriesCollection::SelectCategory(int32_t categoryId) {
    calls.push_back(Call("SelectCategory", categoryId));
    auto it = panes.find(categoryId);
    if (it == panes.end()) return RESULT_BAD_PARAMS;
    it->second.selected = true;
    return 0;
}

long FakeCategoriesCollection::UnSelectCategory(int32_t categoryId) {
    calls.push_back(Call("UnSelectCategory", categoryId));
    auto it = panes.find(categoryId);
    if (it == panes.end()) return RESULT_BAD_PARAMS;
    it->second.selected = false;
    return 0;
}

long FakeCategoriesCollection::HighLightCat(int32_t categoryId, bool on) {
    calls.push_back(Call("HighLightCat", categoryId, on ? 1 : 0));
    auto it = panes.find(categoryId);
    if (it == panes.end()) return RESULT_BAD_PARAMS;
    it->second.highlighted = on;
    return 0;
}

long FakeCategoriesCollection::ChangeLabelCategory(int32_t categoryId, const wxString& label) {
    calls.push_back(wxString::Format("ChangeLabelCategory(%d,%s)", categoryId, label));
    auto it = panes.find(categoryId);
    if (it == panes.end()) return RESULT_BAD_PARAMS;
    it->second.label = label;
    return 0;
}

long FakeCategoriesCollection::CollapseCategory(int32_t categoryId) {
    calls.push_back(Call("CollapseCategory", categoryId));
    auto it = panes.find(categoryId);
    if (it == panes.end()) return RESULT_BAD_PARAMS;
    it->second.expanded = !it->second.expanded;
    // The pane reports its new state to the model, as the real one does.
    return Categories()->SetExpandCollapse(
        categoryId, it->second.expanded ? CATEGORY_EXPANDED : CATEGORY_COLLAPSED);
}

long FakeCategoriesCollection::AddProduct(int32_t categoryId, int32_t& productId) {
    calls.push_back(Call("AddProduct", categoryId));
    auto pane = panes.find(categoryId);
    if (pane == panes.end()) return RESULT_BAD_PARAMS;
    CProductManager* products = CProductManager::GetInstance();
    int32_t id = -1;
    long result = products->GetNextFreeId(id);
    if (result < 0) return result;
    ProductData product;
    product.id = id;
    result = products->AddProduct(categoryId, id, product);
    if (result < 0) return result;
    ++pane->second.productCount;
    productId = id;
    return 0;
}

long FakeCategoriesCollection::ActivateProduct(int32_t categoryId, int32_t productId) {
    calls.push_back(Call("ActivateProduct", categoryId, productId));
    return panes.count(categoryId) ? 0 : long(RESULT_BAD_PARAMS);
}

long FakeCategoriesCollection::UnActivateAllProducts() {
    calls.push_back("UnActivateAllProducts()");
    return 0;
}

ICategoryPane* FakeCategoriesCollection::GetCategory(int32_t categoryId) {
    if (!panes.count(categoryId)) return nullptr;
    std::unique_ptr<FakeCategoryPane>& pane = m_paneObjects[categoryId];
    if (!pane) pane.reset(new FakeCategoryPane(this, categoryId));
    return pane.get();
}

long FakeCategoryPane::DelProduct(int32_t productId) {
    m_owner->calls.push_back(Call("DelProduct", m_categoryId, productId));
    auto pane = m_owner->panes.find(m_categoryId);
    if (pane == m_owner->panes.end()) return RESULT_BAD_PARAMS;
    int32_t position = -1;
    std::vector<int32_t> following;
    long result =
        CProductManager::GetInstance()->DelProduct(m_categoryId, productId, position, following);
    if (result >= 0) --pane->second.productCount;
    return result;
}

// --- The main window -------------------------------------------------------------

int RecordingMainWindow::Count(const wxString& name) const {
    return int(std::count_if(calls.begin(), calls.end(), [&](const wxString& call) {
        return call == name || call.StartsWith(name + "(");
    }));
}

void RecordingMainWindow::OnLanguageChanged() { calls.push_back("OnLanguageChanged()"); }

bool RecordingMainWindow::SetProductProperties(const ProductData& product, bool severalSelected,
                                               bool noneSelected) {
    calls.push_back(wxString::Format("SetProductProperties(%d,%d,%d)", product.id,
                                     severalSelected ? 1 : 0, noneSelected ? 1 : 0));
    lastProperties = product;
    lastSeveral = severalSelected;
    lastNone = noneSelected;
    return answer;
}

bool RecordingMainWindow::ShowProductDetail(int32_t categoryId, int32_t productId) {
    calls.push_back(Call("ShowProductDetail", categoryId, productId));
    return answer;
}

bool RecordingMainWindow::SetProductDetailIds() {
    calls.push_back("SetProductDetailIds()");
    return answer;
}

bool RecordingMainWindow::AddDefaultCategory() {
    calls.push_back("AddDefaultCategory()");
    wxString label;
    Categories()->GetNextDefaultName(label);
    collection.UserAddCategory(label);
    return true;
}

bool RecordingMainWindow::OnLoadProduct(int32_t categoryId, int32_t productId,
                                        const ProductData& product, bool flag,
                                        int32_t shownPosition,
                                        const std::vector<int32_t>& relayoutIds) {
    calls.push_back(wxString::Format("OnLoadProduct(%d,%d,%d,%d,%d)", categoryId, productId,
                                     flag ? 1 : 0, shownPosition, int(relayoutIds.size())));
    return answer;
}

bool RecordingMainWindow::AddCopyProduct(int32_t categoryId, const ProductData& product) {
    calls.push_back(Call("AddCopyProduct", categoryId, product.id));
    return answer;
}

bool RecordingMainWindow::SetTitleField(const wxString& text) {
    calls.push_back("SetTitleField(" + text + ")");
    return answer;
}

bool RecordingMainWindow::SetShortDescriptionField(const wxString& text) {
    calls.push_back("SetShortDescriptionField(" + text + ")");
    return answer;
}

bool RecordingMainWindow::RefreshTitleRemaining() {
    calls.push_back("RefreshTitleRemaining()");
    return answer;
}

bool RecordingMainWindow::RefreshDescriptionRemaining() {
    calls.push_back("RefreshDescriptionRemaining()");
    return answer;
}

#define RECORD_TEXT_SETTER(Name)                                                              \
    bool RecordingMainWindow::Name(int32_t categoryId, int32_t productId, const wxString& text) { \
        calls.push_back(wxString::Format(#Name "(%d,%d,%s)", categoryId, productId, text));    \
        return answer;                                                                        \
    }
RECORD_TEXT_SETTER(SetMainHeaderProduct)
RECORD_TEXT_SETTER(SetSecondaryHeaderProduct)
RECORD_TEXT_SETTER(SetPriceProduct)
RECORD_TEXT_SETTER(SetRefCodeProduct)
RECORD_TEXT_SETTER(SetMainHeaderProductList)
RECORD_TEXT_SETTER(SetMainHeaderProductDetail)
RECORD_TEXT_SETTER(SetSecondaryHeaderProductList)
RECORD_TEXT_SETTER(SetSecondaryHeaderProductDetail)
#undef RECORD_TEXT_SETTER

#define RECORD_TEXT_FLAG_SETTER(Name)                                                          \
    bool RecordingMainWindow::Name(int32_t categoryId, int32_t productId, const wxString& text, \
                                   bool flag) {                                                \
        calls.push_back(wxString::Format(#Name "(%d,%d,%s,%d)", categoryId, productId, text,   \
                                         flag ? 1 : 0));                                       \
        return answer;                                                                         \
    }
RECORD_TEXT_FLAG_SETTER(SetYourPriceProduct)
RECORD_TEXT_FLAG_SETTER(SetPriceProductList)
RECORD_TEXT_FLAG_SETTER(SetPriceProductDetail)
RECORD_TEXT_FLAG_SETTER(SetYourPriceProductList)
RECORD_TEXT_FLAG_SETTER(SetYourPriceProductDetail)
#undef RECORD_TEXT_FLAG_SETTER

bool RecordingMainWindow::SetStarProduct(int32_t categoryId, int32_t productId, bool star) {
    calls.push_back(wxString::Format("SetStarProduct(%d,%d,%d)", categoryId, productId, star ? 1 : 0));
    return answer;
}

bool RecordingMainWindow::SetUploadProduct(int32_t categoryId, int32_t productId, bool upload) {
    calls.push_back(
        wxString::Format("SetUploadProduct(%d,%d,%d)", categoryId, productId, upload ? 1 : 0));
    return answer;
}

bool RecordingMainWindow::SetImageProduct(int32_t categoryId, int32_t productId, int32_t slot,
                                          const wxString& path, const wxImage& picture) {
    calls.push_back(
        wxString::Format("SetImageProduct(%d,%d,%d,%s)", categoryId, productId, slot, path));
    return answer;
}

bool RecordingMainWindow::SetMainImageProduct(int32_t categoryId, int32_t productId,
                                              const wxString& path, const wxImage& picture,
                                              int32_t target) {
    calls.push_back(
        wxString::Format("SetMainImageProduct(%d,%d,%s,%d)", categoryId, productId, path, target));
    return answer;
}

bool RecordingMainWindow::SetUpArrows() {
    calls.push_back("SetUpArrows()");
    return answer;
}

bool RecordingMainWindow::CalculateProductsPositions(int32_t categoryId, int32_t firstShownPosition,
                                                     const std::vector<int32_t>& productIds) {
    calls.push_back(wxString::Format("CalculateProductsPositions(%d,%d,%d)", categoryId,
                                     firstShownPosition, int(productIds.size())));
    return answer;
}

bool RecordingMainWindow::SetUpInterface() {
    calls.push_back("SetUpInterface()");
    return answer;
}

bool RecordingMainWindow::FillTaxCombo() {
    calls.push_back("FillTaxCombo()");
    return answer;
}

bool RecordingMainWindow::AddStaticPage(int32_t pageId, const wxString& pageName, int32_t viewKind) {
    calls.push_back(wxString::Format("AddStaticPage(%d,%s,%d)", pageId, pageName, viewKind));
    return answer;
}

bool RecordingMainWindow::RemoveStaticPage(int32_t orderPosition) {
    calls.push_back(Call("RemoveStaticPage", orderPosition));
    return answer;
}

bool RecordingMainWindow::OnLoadPage(int32_t pageId, const PageData& page, int32_t viewKind) {
    calls.push_back(wxString::Format("OnLoadPage(%d,%s,%d)", pageId, page.name, viewKind));
    return answer;
}

void RecordingMainWindow::SetPropertiesPriceField(const wxString& text) {
    calls.push_back("SetPropertiesPriceField(" + text + ")");
}

void RecordingMainWindow::SetPropertiesYourPriceField(const wxString& text) {
    calls.push_back("SetPropertiesYourPriceField(" + text + ")");
}

void RecordingMainWindow::SetPropertiesYourPriceColour(const wxColour& colour) {
    calls.push_back(wxString::Format("SetPropertiesYourPriceColour(%d,%d,%d)", colour.Red(),
                                     colour.Green(), colour.Blue()));
}

}  // namespace test
}  // namespace vostrell
