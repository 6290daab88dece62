// The catalogue views in real windows over a started model: the core facade
// initialised over fake services, a recording main window that also serves
// the views (skin pictures from the source tree's default skin), a private
// settings file, the undo history recording, and a shown frame whose panel
// stands for the item list.
#pragma once

#include "dialogs/DialogTestSupport.h"
#include "model/FakeServices.h"
#include "model/FakeViews.h"
#include "model/ModelFixture.h"

#include "foundation/UndoRedoManager.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/ProductManager.h"
#include "views/ViewOwners.h"
#include "views/ViewsFrame.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <map>
#include <set>

namespace vostrell {
namespace test {

class FakeViewsFrame : public RecordingMainWindow, public IViewsFrame {
public:
    bool GetSkinImage(const wxString& name, wxBitmap& picture) override {
        if (missing.count(name)) return false;
        auto found = m_cache.find(name);
        if (found == m_cache.end()) {
            wxBitmap loaded;
            const wxString path = SourceDir() + wxT("/data/archive/Skins/Default/") + name;
            if (!wxFileExists(path) || !loaded.LoadFile(path, wxBITMAP_TYPE_PNG)) return false;
            found = m_cache.emplace(name, loaded).first;
        }
        picture = found->second;
        return true;
    }
    void EnableCommand(FrameCommandSurface surface, int32_t id, bool enable) override {
        commands[{static_cast<int>(surface), id}] = enable;
    }
    wxWindow* GetFrameWindow() override { return frameWindow; }
    wxWindow* GetItemListWindow() override { return itemList; }
    void ReArrangeCategories(int32_t categoryId, int32_t direction) override {
        viewCalls.push_back(wxString::Format(wxT("ReArrangeCategories(%d,%d)"), categoryId,
                                             direction));
    }
    void PopupVLOMenuForGroups(int32_t categoryId) override {
        viewCalls.push_back(wxString::Format(wxT("PopupVLOMenuForGroups(%d)"), categoryId));
    }
    void PopupVLOMenuForProducts(int32_t categoryId, int32_t productId) override {
        viewCalls.push_back(
            wxString::Format(wxT("PopupVLOMenuForProducts(%d,%d)"), categoryId, productId));
    }
    void ChangeStarValue() override { viewCalls.push_back(wxT("ChangeStarValue()")); }
    void ChangeUploadingValue() override { viewCalls.push_back(wxT("ChangeUploadingValue()")); }
    void OnDetailMenu(wxCommandEvent&) override { viewCalls.push_back(wxT("OnDetailMenu()")); }

    // The state of a command on a surface: 1 on, 0 off, -1 never switched.
    int Command(FrameCommandSurface surface, int32_t id) const {
        auto found = commands.find({static_cast<int>(surface), id});
        return found == commands.end() ? -1 : (found->second ? 1 : 0);
    }
    // Add Product (tool 2, menu 34, pop-up 31) or Add Category (3, 35, 32)
    // on all three surfaces: 1 all on, 0 all off, -1 otherwise.
    int AllThree(int32_t tool, int32_t menu, int32_t popup) const {
        const int a = Command(FrameCommandSurface::SearchBarTool, tool);
        const int b = Command(FrameCommandSurface::MenuBarItem, menu);
        const int c = Command(FrameCommandSurface::ItemListPopupItem, popup);
        return (a == b && b == c) ? a : -1;
    }
    int AddProduct() const { return AllThree(2, 34, 31); }
    int AddCategory() const { return AllThree(3, 35, 32); }
    int ViewCount(const wxString& prefix) const {
        int n = 0;
        for (const wxString& call : viewCalls)
            if (call.StartsWith(prefix)) ++n;
        return n;
    }

    std::set<wxString> missing;  // pictures the skin pretends not to have
    std::map<std::pair<int, int32_t>, bool> commands;
    std::vector<wxString> viewCalls;
    wxWindow* frameWindow = nullptr;
    wxWindow* itemList = nullptr;

private:
    std::map<wxString, wxBitmap> m_cache;
};

// The category panel as the views see it: counts what it is told.
class RecordingOwner : public ICategoryHeaderOwner, public IProductOwner {
public:
    void OnLabelCommitted() override { ++labelCommitted; }
    void OnHeaderSelect(int32_t categoryId) override { headerSelects.push_back(categoryId); }
    void OnBlankProductFilled() override { ++blankFilled; }
    bool OnProductSelect(int32_t productId, int32_t status) override {
        productSelects.push_back({productId, status});
        if (activateOnSelect && onSelect) onSelect();
        return selectAnswer;
    }

    int labelCommitted = 0;
    std::vector<int32_t> headerSelects;
    int blankFilled = 0;
    std::vector<std::pair<int32_t, int32_t>> productSelects;
    bool selectAnswer = true;
    bool activateOnSelect = false;
    std::function<void()> onSelect;
};

class ViewsTest : public TracedTest {
protected:
    void SetUp() override {
        TracedTest::SetUp();
        m_settings.reset(new ScopedEnv(wxT("XDG_CONFIG_HOME"), m_settingsDir.Path()));
        ASSERT_TRUE(ConfigVLO::GetInstance()->Init());
        ResetFakeServices();
        CCore* core = CCore::GetInstance();
        core->SetServiceProviders(FakeServiceProviders());
        ASSERT_EQ(0L, core->Init());
        ASSERT_EQ(0L, core->SetInterfacePointer(&frame));
        CUndoRedoManager::GetInstance()->Init(&frame, &ViewsTest::OnActionRegistered);
        CUndoRedoManager::GetInstance()->EnableRegisterActions(true);

        m_window = new wxFrame(nullptr, wxID_ANY, wxT("views"), wxPoint(20, 20), wxSize(800, 560));
        m_list = new wxPanel(m_window, wxID_ANY);
        m_list->SetBackgroundColour(wxColour(255, 255, 255));
        m_list->SetSizer(new wxBoxSizer(wxVERTICAL));
        frame.frameWindow = m_window;
        frame.itemList = m_list;
        m_window->Show();
        m_window->Raise();
        Pump();
    }
    void TearDown() override {
        m_window->Destroy();
        Pump();
        delete CUndoRedoManager::GetInstance();
        delete CCore::GetInstance();
        ResetFakeServices();
        ConfigVLO::DestroyInstance();
        CDataBaseManager::DestroyInstance();
        m_settings.reset();
        TracedTest::TearDown();
    }

    static void OnActionRegistered(void*) {}
    static void Pump(int ms = 60) { PumpFor(std::chrono::milliseconds(ms)); }
    static CCategoriesManager* cm() { return CCategoriesManager::GetInstance(); }
    static CProductManager* pm() { return CProductManager::GetInstance(); }
    static CCore* core() { return CCore::GetInstance(); }

    // Adds a named group to the model.
    void AddGroup(int32_t id, const wxString& label) { ASSERT_GE(cm()->AddCategory(id, label), 0); }
    // Adds a blank product to a group of the model.
    void AddBlankProduct(int32_t categoryId, int32_t productId) {
        ProductData blank;
        blank.id = productId;
        ASSERT_GE(pm()->AddProduct(categoryId, productId, blank), 0);
    }
    ProductData ModelProduct(int32_t categoryId, int32_t productId) {
        ProductData product;
        EXPECT_GE(pm()->GetProduct(categoryId, productId, product), 0);
        return product;
    }
    void SetAutogeneration(bool on) {
        ConfigVLO* config = ConfigVLO::GetInstance();
        bool autogeneration = false, loadLast = false, autoSave = false;
        int millis = 0;
        wxString skin, language;
        ASSERT_TRUE(config->GetGeneralSettings(autogeneration, loadLast, autoSave, millis, skin,
                                               language));
        ASSERT_TRUE(config->SetGeneralSettings(on, loadLast, autoSave, millis, skin, language));
    }

    // Moves the pointer to a point of a window and clicks there.
    static void ClickAt(wxWindow* window, const wxPoint& point, int button = wxMOUSE_BTN_LEFT) {
        wxUIActionSimulator sim;
        sim.MouseMove(window->ClientToScreen(point));
        Pump(40);
        sim.MouseClick(button);
        Pump(80);
    }

    FakeViewsFrame frame;
    RecordingOwner owner;
    wxFrame* m_window = nullptr;
    wxPanel* m_list = nullptr;

private:
    TempDir m_settingsDir;
    std::unique_ptr<ScopedEnv> m_settings;
};

}  // namespace test
}  // namespace vostrell
