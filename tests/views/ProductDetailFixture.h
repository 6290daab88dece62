// The product detail view in a real frame over a started model: the core
// facade initialised over services that do nothing, a group with one
// product, the undo history recording, a private settings file, and a
// recording main window that hands the model's mirror calls to the view as
// the frame will.
#pragma once

#include "dialogs/DialogTestSupport.h"
#include "foundation/UndoRedoManager.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/MainWindow.h"
#include "model/ProductManager.h"
#include "views/ProductDetail.h"
#include "views/ViewsFrame.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <map>
#include <memory>
#include <vector>

namespace vostrell {
namespace test {

// A picture of one colour.
inline wxImage Plain(int width, int height, const wxColour& colour) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return image;
}

inline bool SameColour(const wxImage& image, int x, int y, const wxColour& colour) {
    return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
           image.GetBlue(x, y) == colour.Blue();
}

// The main window as the detail view sees it: skin pictures by name, the
// model's mirror calls passed to the view, every call recorded.
class DetailFrame : public IMainWindow, public IViewsFrame {
public:
    CProductDetail* detail = nullptr;
    std::map<wxString, wxBitmap> skin;
    std::vector<wxString> calls;

    bool Record(const wxString& call) {
        calls.push_back(call);
        return true;
    }
    int Count(const wxString& prefix) const {
        int n = 0;
        for (const wxString& call : calls)
            if (call.StartsWith(prefix)) ++n;
        return n;
    }

    // IViewsFrame.
    bool GetSkinImage(const wxString& name, wxBitmap& picture) override {
        auto found = skin.find(name);
        if (found == skin.end()) return false;
        picture = found->second;
        return true;
    }
    void EnableCommand(FrameCommandSurface, int32_t, bool) override {}
    wxWindow* GetFrameWindow() override { return nullptr; }
    wxWindow* GetItemListWindow() override { return nullptr; }
    void ReArrangeCategories(int32_t, int32_t) override {}
    void PopupVLOMenuForGroups(int32_t) override {}
    void PopupVLOMenuForProducts(int32_t, int32_t) override {}
    void ChangeStarValue() override {}
    void ChangeUploadingValue() override {}
    void OnDetailMenu(wxCommandEvent&) override {}

    // IMainWindow: the detail setters reach the view, the rest is recorded.
    void OnLanguageChanged() override {}
    bool SetProductProperties(const ProductData&, bool, bool) override { return true; }
    bool ShowProductDetail(int32_t, int32_t) override { return true; }
    bool SetProductDetailIds() override { return true; }
    bool AddDefaultCategory() override { return true; }
    bool OnLoadProduct(int32_t, int32_t, const ProductData&, bool, int32_t,
                       const std::vector<int32_t>&) override {
        return true;
    }
    bool AddCopyProduct(int32_t, const ProductData&) override { return true; }
    bool SetTitleField(const wxString&) override { return true; }
    bool SetShortDescriptionField(const wxString&) override { return true; }
    bool RefreshTitleRemaining() override { return true; }
    bool RefreshDescriptionRemaining() override { return true; }
    // The thumbnail and the detail view together.
    bool SetMainHeaderProduct(int32_t, int32_t, const wxString& text) override {
        return detail && detail->SetMainHeader(text);
    }
    bool SetSecondaryHeaderProduct(int32_t, int32_t, const wxString& text) override {
        return detail && detail->SetSecondaryHeader(text);
    }
    bool SetPriceProduct(int32_t, int32_t, const wxString& text) override {
        return detail && detail->SetPrice(text, true);
    }
    bool SetYourPriceProduct(int32_t, int32_t, const wxString& text, bool shown) override {
        return detail && detail->SetYourPrice(text, shown);
    }
    bool SetStarProduct(int32_t, int32_t, bool) override { return true; }
    bool SetUploadProduct(int32_t, int32_t, bool) override { return true; }
    bool SetRefCodeProduct(int32_t, int32_t, const wxString& text) override {
        return detail && detail->SetRefCode(text);
    }
    bool SetMainHeaderProductList(int32_t, int32_t, const wxString& text) override {
        return Record(wxT("SetMainHeaderProductList(") + text + wxT(")"));
    }
    bool SetMainHeaderProductDetail(int32_t, int32_t, const wxString& text) override {
        return detail && detail->SetMainHeader(text);
    }
    bool SetSecondaryHeaderProductList(int32_t, int32_t, const wxString& text) override {
        return Record(wxT("SetSecondaryHeaderProductList(") + text + wxT(")"));
    }
    bool SetSecondaryHeaderProductDetail(int32_t, int32_t, const wxString& text) override {
        return detail && detail->SetSecondaryHeader(text);
    }
    bool SetPriceProductList(int32_t, int32_t, const wxString& text, bool) override {
        return Record(wxT("SetPriceProductList(") + text + wxT(")"));
    }
    bool SetPriceProductDetail(int32_t, int32_t, const wxString& text, bool field) override {
        return detail && detail->SetPrice(text, field);
    }
    bool SetYourPriceProductList(int32_t, int32_t, const wxString& text, bool) override {
        return Record(wxT("SetYourPriceProductList(") + text + wxT(")"));
    }
    bool SetYourPriceProductDetail(int32_t, int32_t, const wxString& text, bool shown) override {
        return detail && detail->SetYourPrice(text, shown);
    }
    bool SetImageProduct(int32_t, int32_t, int32_t slot, const wxString& path,
                         const wxImage& picture) override {
        return detail && detail->SetImage(slot, path, picture);
    }
    bool SetMainImageProduct(int32_t, int32_t, const wxString& path, const wxImage&,
                             int32_t target) override {
        return Record(wxString::Format(wxT("SetMainImageProduct(%s,%d)"), path, target));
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

// Services of the facade that start and do nothing.
struct IdleStyles : IStyleManager { long Init() override { return 0; } };
struct IdleProject : IProjectManager { long Init() override { return 0; } };
struct IdleWeb : IWebManager { long Init() override { return 0; } };
struct IdleNet : INetManager { bool Init() override { return true; } };
struct IdleXslt : IXsltTransform { bool Initialize() override { return true; } };
struct IdleSpelling : ISpellChecker { bool Init() override { return true; } };

class ProductDetailFixture : public SettingsFixture {
protected:
    static constexpr int32_t kGroup = 0;
    static constexpr int32_t kProduct = 0;

    void SetUp() override {
        SettingsFixture::SetUp();
        CoreServiceProviders providers;
        providers.styleManager = [] { return new IdleStyles; };
        providers.projectManager = [] { return new IdleProject; };
        providers.webManager = [] { return new IdleWeb; };
        providers.netManager = [] { return new IdleNet; };
        providers.xsltTransform = [] { return new IdleXslt; };
        providers.spellChecker = [] { return new IdleSpelling; };
        CCore* core = CCore::GetInstance();
        core->SetServiceProviders(providers);
        ASSERT_EQ(0L, core->Init());
        ASSERT_EQ(0L, core->SetInterfacePointer(&m_frame));
        CUndoRedoManager::GetInstance()->Init(this, &ProductDetailFixture::OnActionRegistered);
        CUndoRedoManager::GetInstance()->EnableRegisterActions(true);
        ASSERT_GE(CCategoriesManager::GetInstance()->AddCategory(kGroup, wxT("Lamps")), 0);
        ASSERT_GE(Products()->AddProduct(kGroup, kProduct, ProductData()), 0);

        m_frame.skin[wxT("NoImageLarge.png")] = wxBitmap(Plain(248, 248, kLargePlaceholder));
        m_frame.skin[wxT("NoImageSmall.png")] = wxBitmap(Plain(56, 56, kSmallPlaceholder));
        m_frame.skin[wxT("Trash.png")] = wxBitmap(Plain(32, 32, wxColour(120, 120, 120)));
        m_frame.skin[wxT("TrashOver.png")] = wxBitmap(Plain(32, 32, wxColour(200, 40, 40)));
        m_frame.skin[wxT("Alert.png")] = wxBitmap(Plain(48, 48, wxColour(240, 180, 0)));

        m_window = new wxFrame(nullptr, wxID_ANY, wxT("Product detail"), wxDefaultPosition,
                               wxSize(900, 620));
        m_window->Show();
        m_detail = new CProductDetail(m_window, m_frame.skin[wxT("NoImageLarge.png")],
                                      m_frame.skin[wxT("NoImageSmall.png")],
                                      m_frame.skin[wxT("Trash.png")],
                                      m_frame.skin[wxT("TrashOver.png")],
                                      std::vector<wxBitmap>(16));
        ASSERT_TRUE(m_detail->IsInitialized());
        m_detail->SetCurrency(wxT("$"));
        m_detail->SetIds(kGroup, kProduct);
        m_frame.detail = m_detail;
        m_undoBase = UndoTotal();
        PumpFor(std::chrono::milliseconds(50));
    }

    void TearDown() override {
        m_frame.detail = nullptr;
        if (m_window) m_window->Destroy();
        PumpFor(std::chrono::milliseconds(20));
        delete CUndoRedoManager::GetInstance();
        delete CCore::GetInstance();
        SettingsFixture::TearDown();
    }

    static void OnActionRegistered(void*) {}
    static CProductManager* Products() { return CProductManager::GetInstance(); }
    ProductData Product() {
        ProductData product;
        EXPECT_GE(Products()->GetProduct(kGroup, kProduct, product), 0);
        return product;
    }
    CThumbManager* Strip() { return m_detail->GetImageStrip(); }
    CImageProduct* Slot(int index) { return Strip()->GetSlots()[index]; }
    bool Loaded(int index) {
        bool loaded = false;
        EXPECT_TRUE(Slot(index)->IsLoaded(loaded));
        return loaded;
    }
    wxString PathOf(int index) {
        wxString path;
        EXPECT_TRUE(Slot(index)->GetPath(path));
        return path;
    }
    wxImage Painted(int index) {
        wxImage image;
        EXPECT_TRUE(Slot(index)->GetImage(image));
        return image;
    }
    // The undo steps recorded since the set-up.
    int UndoCount() { return UndoTotal() - m_undoBase; }
    int UndoTotal() {
        int undoCount = -1, redoCount = 0;
        wxArrayString undoTexts, redoTexts;
        CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount,
                                                                redoTexts, false);
        return static_cast<int>(undoTexts.size());
    }

    // A PNG file of one colour in the test's folder.
    wxString PictureFile(const wxString& name, int width, int height, const wxColour& colour) {
        const wxString path = m_pictures.File(name);
        EXPECT_TRUE(Plain(width, height, colour).SaveFile(path, wxBITMAP_TYPE_PNG));
        return path;
    }
    // Five pictures of five colours, loaded into the five slots.
    std::vector<wxString> FillStrip() {
        std::vector<wxString> paths;
        for (int i = 0; i < kImageSlotCount; ++i) {
            paths.push_back(PictureFile(wxString::Format(wxT("p%d.png"), i), 400, 300,
                                        kColours[i]));
            EXPECT_TRUE(Slot(i)->LoadImageFromPath(paths.back()));
        }
        return paths;
    }

    const wxColour kLargePlaceholder{230, 230, 236};
    const wxColour kSmallPlaceholder{200, 200, 210};
    const wxColour kColours[kImageSlotCount] = {wxColour(200, 30, 30), wxColour(30, 160, 40),
                                                wxColour(30, 60, 200), wxColour(230, 170, 20),
                                                wxColour(140, 40, 170)};
    int m_undoBase = 0;
    TempDir m_pictures;
    DetailFrame m_frame;
    wxFrame* m_window = nullptr;
    CProductDetail* m_detail = nullptr;
};

}  // namespace test
}  // namespace vostrell
