// The item list in a plain test frame: a started model (core facade over
// fake services, undo recording on, a private settings file), a window with
// the scrolled item-list window the frame would give, and a recording frame
// that routes the model's mirror calls to the real item list and serves the
// views' skin pictures from the default skin's sources.
#pragma once

#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/FakeServices.h"
#include "model/FakeViews.h"
#include "model/ProductManager.h"
#include "support/TestEnv.h"
#include "views/CategoriesCollection.h"
#include "views/CategoryPanel.h"
#include "views/CollapsableHeaderForVLO.h"
#include "views/ItemListFrame.h"
#include "views/Product.h"
#include "views/ViewsFrame.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/scrolwin.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>

class wxDialog;

namespace vostrell {
namespace test {

// The main frame as the item list and the model see it.
class ItemListTestFrame : public RecordingMainWindow, public IViewsFrame, public IItemListFrame {
public:
    // The model's mirror calls, routed to the item list.
    bool AddDefaultCategory() override;
    bool OnLoadProduct(int32_t categoryId, int32_t productId, const ProductData& product,
                       bool flag, int32_t shownPosition,
                       const std::vector<int32_t>& relayoutIds) override;
    bool AddCopyProduct(int32_t categoryId, const ProductData& product) override;
    bool SetMainHeaderProductList(int32_t categoryId, int32_t productId,
                                  const wxString& text) override;
    bool SetSecondaryHeaderProductList(int32_t categoryId, int32_t productId,
                                       const wxString& text) override;
    bool SetPriceProductList(int32_t categoryId, int32_t productId, const wxString& priceText,
                             bool replaceField) override;
    bool SetYourPriceProductList(int32_t categoryId, int32_t productId, const wxString& text,
                                 bool discounted) override;
    bool SetStarProduct(int32_t categoryId, int32_t productId, bool star) override;
    bool SetUploadProduct(int32_t categoryId, int32_t productId, bool upload) override;
    bool CalculateProductsPositions(int32_t categoryId, int32_t firstShownPosition,
                                    const std::vector<int32_t>& productIds) override;
    ICategoriesCollection* GetCategoriesCollection() override { return &items; }

    // The views' frame.
    bool GetSkinImage(const wxString& name, wxBitmap& picture) override;
    void EnableCommand(FrameCommandSurface surface, int32_t id, bool enable) override;
    wxWindow* GetFrameWindow() override { return window; }
    wxWindow* GetItemListWindow() override { return list; }
    void ReArrangeCategories(int32_t categoryId, int32_t direction) override;
    void PopupVLOMenuForGroups(int32_t categoryId) override;
    void PopupVLOMenuForProducts(int32_t categoryId, int32_t productId) override;
    void ChangeStarValue() override { calls.push_back("ChangeStarValue()"); }
    void ChangeUploadingValue() override { calls.push_back("ChangeUploadingValue()"); }
    void OnDetailMenu(wxCommandEvent&) override { calls.push_back("OnDetailMenu()"); }

    // The item list's frame.
    void EnableCommand(CommandSurface surface, int id, bool enable) override;
    void SetUpArrows(int32_t categoryId, int32_t productId) override;
    void DisableAllArrows() override { calls.push_back("DisableAllArrows()"); }
    void PopupVLOMenu(int32_t categoryId) override;
    void GetDefaultProductDetailInfo(ProductData&) override {
        calls.push_back("GetDefaultProductDetailInfo()");
    }
    void RefreshFrame() override { calls.push_back("RefreshFrame()"); }

    // The last state each command was switched to; absent when never
    // switched.
    std::map<std::pair<int, int>, bool> commands;
    bool Command(CommandSurface surface, int id, bool fallback) const;

    CCategoriesCollection items;
    wxFrame* window = nullptr;
    wxScrolledWindow* list = nullptr;
    wxWindow* detail = nullptr;

private:
    std::map<wxString, wxBitmap> m_skin;
};

// Answers the message boxes in the order they show and keeps their texts.
class WarningCatcher : public wxModalDialogHook {
public:
    WarningCatcher() { Register(); }
    ~WarningCatcher() override { Unregister(); }
    std::vector<wxString> messages;
    std::vector<wxString> captions;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};

class ItemListTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Switches automatic blank products and groups on or off.
    void SetAutogeneration(bool on);
    // A named, expanded group with its pane, as a loaded project has it.
    int32_t AddGroup(const wxString& label);
    // A filled product shown at the end of the group, the thumbnail first and
    // the model second, as a loaded project's products arrive.
    int32_t AddFilled(int32_t categoryId, const wxString& title,
                      int32_t status = PRODUCT_STATUS_POPULATED);
    // The list window's width, the frame fitted around it.
    void SetListWidth(int width);

    // The undo history, newest first.
    wxArrayString UndoTexts();
    int ActionCount() { return static_cast<int>(UndoTexts().size()); }
    void ForgetHistory();
    bool Logged(const wxString& text);

    std::list<int32_t> GroupOrder();
    std::list<int32_t> ProductOrder(int32_t categoryId);
    // The thumbnail's position in its pane's container, (-1, -1) when the
    // group has no such thumbnail.
    wxPoint Cell(int32_t categoryId, int32_t productId);
    bool HasThumbnail(int32_t categoryId, int32_t productId);
    int32_t NextProductId();

    // Keeps a picture of the test window in artifacts/.
    void Screenshot(const wxString& name);

    static CCategoriesManager* cm() { return CCategoriesManager::GetInstance(); }
    static CProductManager* pm() { return CProductManager::GetInstance(); }
    static CUndoRedoManager* undo() { return CUndoRedoManager::GetInstance(); }

    ItemListTestFrame frame;
    bool m_control = false;  // the Control key as the drop sees it

private:
    std::unique_ptr<ScopedRecordingLog> m_log;
    std::unique_ptr<TempDir> m_dir;
    std::unique_ptr<ScopedEnv> m_config;
};

}  // namespace test
}  // namespace vostrell
