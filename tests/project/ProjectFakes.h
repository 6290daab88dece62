// Recording fakes of what the project manager and the template catalogue
// talk to: the main frame (both its model side and its project side), the
// catalogue model, the project's file readers and writers and the owner's
// questions (the other services the core facade starts are in
// QuietServices.h).
#pragma once

#include "model/MainWindow.h"
#include "model/OwnerQuestions.h"
#include "project/ProjectCatalogue.h"
#include "project/ProjectFiles.h"
#include "project/ProjectWindow.h"

#include <wx/string.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace vostrell {
namespace test {

// The main frame: every call of its project side is written to calls.
class RecordingProjectFrame : public IMainWindow, public IProjectWindow {
public:
    std::vector<wxString> calls;
    bool clearResult = true;
    long setUpForLoadResult = 0;
    bool progressShown = false;
    // Whether the start's splash window shows (its steps are recorded).
    bool splashShown = false;
    // How many times the window was repainted at once (UpdateNow).
    int repaints = 0;
    wxString title;
    std::map<int32_t, wxString> pageContents;
    std::map<std::pair<int32_t, int32_t>, bool> uploads;

    bool Called(const wxString& prefix) const;
    size_t Count(const wxString& prefix) const;

    // IProjectWindow
    bool ClearInterface() override;
    void SetUpInterfaceForNew() override;
    long SetUpInterfaceForLoad() override;
    void ShowMainTabs() override;
    void ResetScrollRates() override;
    void SetWindowTitle(const StoreData& store) override;
    void SetFrameTitle(const wxString& text) override;
    void SetPageContent(int32_t pageId, const wxString& html) override;
    void SetSelectedStaticPage(int32_t orderPosition) override {
        calls.push_back(wxString::Format(wxT("SetSelectedStaticPage(%d)"), int(orderPosition)));
    }
    void ShowProgress(const wxString& message, const wxString& caption, int range, int buttonsMode,
                      bool messageList) override;
    bool RefreshPulse(const wxString& message) override;
    bool RefreshPulse(int steps, const wxString& message) override;
    void SetGaugeRange(int range) override;
    bool IsSplashShown() override { return splashShown; }
    void SplashStep(const wxString& message, int steps) override {
        calls.push_back(wxString::Format(wxT("SplashStep %d "), steps) + message);
    }
    void UpdateNow() override { ++repaints; }
    int GetItemListScrollPosition() override { return 0; }
    void SetItemListScrollPosition(int) override {}

    // IMainWindow: only the publish flag is recorded.
    void OnLanguageChanged() override {}
    bool SetProductProperties(const ProductData&, bool, bool) override { return true; }
    bool ShowProductDetail(int32_t, int32_t) override { return true; }
    bool SetProductDetailIds() override { return true; }
    bool AddDefaultCategory() override { return true; }
    bool OnLoadProduct(int32_t, int32_t, const ProductData&, bool, int32_t,
                       const std::vector<int32_t>&) override { return true; }
    bool AddCopyProduct(int32_t, const ProductData&) override { return true; }
    bool SetTitleField(const wxString&) override { return true; }
    bool SetShortDescriptionField(const wxString&) override { return true; }
    bool RefreshTitleRemaining() override { return true; }
    bool RefreshDescriptionRemaining() override { return true; }
    bool SetMainHeaderProduct(int32_t, int32_t, const wxString&) override { return true; }
    bool SetSecondaryHeaderProduct(int32_t, int32_t, const wxString&) override { return true; }
    bool SetPriceProduct(int32_t, int32_t, const wxString&) override { return true; }
    bool SetYourPriceProduct(int32_t, int32_t, const wxString&, bool) override { return true; }
    bool SetStarProduct(int32_t, int32_t, bool) override { return true; }
    bool SetUploadProduct(int32_t categoryId, int32_t productId, bool upload) override;
    bool SetRefCodeProduct(int32_t, int32_t, const wxString&) override { return true; }
    bool SetMainHeaderProductList(int32_t, int32_t, const wxString&) override { return true; }
    bool SetMainHeaderProductDetail(int32_t, int32_t, const wxString&) override { return true; }
    bool SetSecondaryHeaderProductList(int32_t, int32_t, const wxString&) override { return true; }
    bool SetSecondaryHeaderProductDetail(int32_t, int32_t, const wxString&) override { return true; }
    bool SetPriceProductList(int32_t, int32_t, const wxString&, bool) override { return true; }
    bool SetPriceProductDetail(int32_t, int32_t, const wxString&, bool) override { return true; }
    bool SetYourPriceProductList(int32_t, int32_t, const wxString&, bool) override { return true; }
    bool SetYourPriceProductDetail(int32_t, int32_t, const wxString&, bool) override { return true; }
    bool SetImageProduct(int32_t, int32_t, int32_t, const wxString&, const wxImage&) override {
        return true;
    }
    bool SetMainImageProduct(int32_t, int32_t, const wxString&, const wxImage&, int32_t) override {
        return true;
    }
    bool SetUpArrows() override { return true; }
    bool CalculateProductsPositions(int32_t, int32_t, const std::vector<int32_t>&) override {
        return true;
    }
    bool SetUpInterface() override { return true; }
    bool FillTaxCombo() override { return true; }
    bool AddStaticPage(int32_t, const wxString&, int32_t) override { return true; }
    bool RemoveStaticPage(int32_t) override { return true; }
    bool OnLoadPage(int32_t, const PageData&, int32_t) override { return true; }
    void SetPropertiesPriceField(const wxString&) override {}
    void SetPropertiesYourPriceField(const wxString&) override {}
    void SetPropertiesYourPriceColour(const wxColour&) override {}
    ICategoriesCollection* GetCategoriesCollection() override { return nullptr; }
    ISkinImageSource* GetSkinClient() override { return nullptr; }
};

// The catalogue model: products and labels the test puts in, every call
// written to calls; an operation named in failing answers -14999.
class RecordingCatalogue : public IProjectCatalogue {
public:
    std::vector<wxString> calls;
    std::set<wxString> failing;
    ProductStore products;
    std::map<int32_t, wxString> labels;
    std::map<int32_t, wxString> categoryKeywords, categoryDescriptions;

    long ClearProducts() override { return Record(wxT("ClearProducts")); }
    long ClearCategories() override { return Record(wxT("ClearCategories")); }
    long ClearPages() override { return Record(wxT("ClearPages")); }
    long CreateDefaultPages() override { return Record(wxT("CreateDefaultPages")); }
    long SetPageContent(int32_t pageId, const wxString& html) override;
    long GetTotalNumProducts(int32_t& count) override;
    long GetAllProducts(ProductStore& out) override;
    long GetCategoryLabel(int32_t categoryId, wxString& label) override;
    long SetCategoryMetaKeywords(int32_t categoryId, const wxString& text) override;
    long SetCategoryMetaDescription(int32_t categoryId, const wxString& text) override;
    long SetProductUpload(int32_t categoryId, int32_t productId, bool upload) override;
    long SetProductMetaKeywords(int32_t categoryId, int32_t productId, const wxString& text) override;
    long SetProductMetaDescription(int32_t categoryId, int32_t productId,
                                   const wxString& text) override;
    long ApplyDefaultShipping(int64_t shipping, int64_t handling) override;
    long ConvertProductsProject() override { return Record(wxT("ConvertProductsProject")); }
    long ConvertCategoriesProject() override { return Record(wxT("ConvertCategoriesProject")); }

    bool Called(const wxString& name) const;

private:
    long Record(const wxString& name);
    ProductData* Find(int32_t categoryId, int32_t productId);
};

// The file readers and writers: each call is written to calls with its
// arguments; the writers put a small file where the real one goes, the
// group reader fails when "categories.xml" is missing (as the real one
// does), and an operation named in failing answers -14999.
class RecordingFiles : public IProjectFiles {
public:
    std::vector<wxString> calls;
    std::set<wxString> failing;
    // Runs when the project file is read (a test changes the shop record
    // there as the reader would).
    std::function<void()> onLoadProjectFile;

    long SaveProjectFile(const wxString& projectFile, const wxString& imagesFolder,
                         bool autoSave) override;
    long LoadProjectFile(const wxString& projectFile) override;
    long SaveProducts(const wxString& companionFolder, bool autoSave) override;
    long SaveCategories(const wxString& categoriesFile) override;
    long SavePages(const wxString& pagesFile) override;
    long LoadCategories(const wxString& categoriesFile) override;
    long LoadPages(const wxString& pagesFile) override;

    std::vector<wxString> Names() const;  // the operations called, in order

private:
    long Write(const wxString& name, const wxString& call, const wxString& file);
};

// Owner's questions: every warning is kept, the answer is Yes.
class RecordingQuestions : public IOwnerQuestions {
public:
    std::vector<WarningRequest> warnings;
    int ShowWarning(const WarningRequest& request) override {
        warnings.push_back(request);
        return wxYES;
    }
};

}  // namespace test
}  // namespace vostrell
