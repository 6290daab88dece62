#include "ItemListFixture.h"

#include "dialogs/WarningDialog.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/utils.h>

namespace vostrell {
namespace test {

// --- The frame ----------------------------------------------------------------------

bool ItemListTestFrame::AddDefaultCategory() {
    calls.push_back("AddDefaultCategory()");
    wxString label;
    CCategoriesManager::GetInstance()->GetNextDefaultName(label);
    return items.AddCategory(label, false);
}

bool ItemListTestFrame::OnLoadProduct(int32_t categoryId, int32_t productId,
                                      const ProductData& product, bool flag,
                                      int32_t shownPosition,
                                      const std::vector<int32_t>& relayoutIds) {
    calls.push_back(wxString::Format("OnLoadProduct(%d, %d)", categoryId, productId));
    return items.OnLoadProduct(categoryId, productId, product, flag, shownPosition,
                               &relayoutIds);
}

bool ItemListTestFrame::AddCopyProduct(int32_t categoryId, const ProductData& product) {
    ProductData copy = product;
    return items.AddCopyProduct(categoryId, copy);
}

bool ItemListTestFrame::SetMainHeaderProductList(int32_t categoryId, int32_t productId,
                                                 const wxString& text) {
    return items.SetMainHeaderProductList(categoryId, productId, text, false);
}

bool ItemListTestFrame::SetSecondaryHeaderProductList(int32_t categoryId, int32_t productId,
                                                      const wxString& text) {
    return items.SetSecondaryHeaderProductList(categoryId, productId, text, false);
}

bool ItemListTestFrame::SetPriceProductList(int32_t categoryId, int32_t productId,
                                            const wxString& priceText, bool replaceField) {
    return items.SetPriceProductList(categoryId, productId, priceText, false, replaceField);
}

bool ItemListTestFrame::SetYourPriceProductList(int32_t categoryId, int32_t productId,
                                                const wxString& text, bool discounted) {
    return items.SetYourPriceProductList(categoryId, productId, text, discounted);
}

bool ItemListTestFrame::SetStarProduct(int32_t categoryId, int32_t productId, bool star) {
    return items.SetStarProduct(categoryId, productId, star);
}

bool ItemListTestFrame::SetUploadProduct(int32_t categoryId, int32_t productId, bool upload) {
    return items.SetUploadProduct(categoryId, productId, upload);
}

bool ItemListTestFrame::CalculateProductsPositions(int32_t categoryId,
                                                   int32_t firstShownPosition,
                                                   const std::vector<int32_t>& productIds) {
    return items.CalculateProductsPositions(categoryId, productIds, firstShownPosition);
}

bool ItemListTestFrame::GetSkinImage(const wxString& name, wxBitmap& picture) {
    auto found = m_skin.find(name);
    if (found == m_skin.end()) {
        wxImage image;
        const wxString path = SourceDir() + wxT("/data/archive/Skins/Default/") + name;
        if (!wxFileExists(path) || !image.LoadFile(path, wxBITMAP_TYPE_PNG)) return false;
        found = m_skin.emplace(name, wxBitmap(image)).first;
    }
    picture = found->second;
    return true;
}

void ItemListTestFrame::EnableCommand(FrameCommandSurface surface, int32_t id, bool enable) {
    // The views' three surfaces are the first three of the item list's.
    commands[{static_cast<int>(surface), id}] = enable;
}

void ItemListTestFrame::ReArrangeCategories(int32_t categoryId, int32_t direction) {
    calls.push_back(wxString::Format("ReArrangeCategories(%d, %d)", categoryId, direction));
    items.ReArrangeCategories(categoryId, direction);
}

void ItemListTestFrame::PopupVLOMenuForGroups(int32_t categoryId) {
    calls.push_back(wxString::Format("PopupVLOMenuForGroups(%d)", categoryId));
}

void ItemListTestFrame::PopupVLOMenuForProducts(int32_t categoryId, int32_t productId) {
    calls.push_back(wxString::Format("PopupVLOMenuForProducts(%d, %d)", categoryId, productId));
}

void ItemListTestFrame::EnableCommand(CommandSurface surface, int id, bool enable) {
    commands[{static_cast<int>(surface), id}] = enable;
}

void ItemListTestFrame::SetUpArrows(int32_t categoryId, int32_t productId) {
    calls.push_back(wxString::Format("SetUpArrows(%d, %d)", categoryId, productId));
}

void ItemListTestFrame::PopupVLOMenu(int32_t categoryId) {
    calls.push_back(wxString::Format("PopupVLOMenu(%d)", categoryId));
}

bool ItemListTestFrame::Command(CommandSurface surface, int id, bool fallback) const {
    auto found = commands.find({static_cast<int>(surface), id});
    return found == commands.end() ? fallback : found->second;
}

// --- Message boxes -------------------------------------------------------------------

int WarningCatcher::Enter(wxDialog* dialog) {
    captions.push_back(dialog->GetTitle());
    if (auto* warning = dynamic_cast<WarningDialog*>(dialog))
        messages.push_back(warning->m_messageText ? warning->m_messageText->GetLabelText()
                                                  : wxString());
    else
        messages.push_back(wxString());
    // Answered at once: the box never runs its own loop.
    return wxID_OK;
}

// --- The fixture ----------------------------------------------------------------------

void ItemListTest::SetUp() {
    platform::SetKeyStateProvider([this] {
        platform::KeyState state;
        state.control = m_control;
        return state;
    });
    m_log.reset(new ScopedRecordingLog);
    TraceSystem::GetInstance()->Start(wxT("Vostrell test"), wxString());
    m_dir.reset(new TempDir);
    m_config.reset(new ScopedEnv(wxT("XDG_CONFIG_HOME"), m_dir->Path()));
    ASSERT_TRUE(ConfigVLO::GetInstance()->Init());
    SetAutogeneration(false);

    ResetFakeServices();
    CCore* core = CCore::GetInstance();
    core->SetServiceProviders(FakeServiceProviders());
    ASSERT_EQ(0L, core->Init());
    ASSERT_EQ(0L, core->SetInterfacePointer(&frame));
    undo()->Init(nullptr, nullptr);
    undo()->EnableRegisterActions(true);

    frame.window = new wxFrame(nullptr, wxID_ANY, wxT("Item list"));
    frame.window->SetBackgroundColour(*wxWHITE);
    frame.list = new wxScrolledWindow(frame.window, 10004, wxDefaultPosition, wxDefaultSize,
                                      wxVSCROLL);
    frame.list->SetScrollRate(15, 15);
    frame.list->SetBackgroundColour(*wxWHITE);
    frame.detail = new wxWindow(frame.window, 10041);
    frame.detail->Hide();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(frame.list, 1, wxEXPAND);
    frame.window->SetSizer(sizer);
    SetListWidth(600);
    frame.window->Show();
    ASSERT_TRUE(frame.items.Init(frame.list, frame.detail, nullptr, nullptr, nullptr, nullptr));
    PumpFor(std::chrono::milliseconds(50));
}

void ItemListTest::TearDown() {
    frame.items.Release();
    if (frame.window) frame.window->Destroy();
    frame.window = nullptr;
    PumpFor(std::chrono::milliseconds(20));
    delete CUndoRedoManager::GetInstance();
    delete CCore::GetInstance();
    ResetFakeServices();
    delete ProjectManager::GetInstance();
    ConfigVLO::DestroyInstance();
    CDataBaseManager::DestroyInstance();
    m_config.reset();
    m_dir.reset();
    TraceSystem::GetInstance()->Stop();
    m_log.reset();
    platform::SetKeyStateProvider({});
}

void ItemListTest::SetAutogeneration(bool on) {
    ConfigVLO* config = ConfigVLO::GetInstance();
    bool autogeneration = false, loadLast = false, autoSave = false;
    int millis = 120000;
    wxString skin, language;
    config->GetGeneralSettings(autogeneration, loadLast, autoSave, millis, skin, language);
    ASSERT_TRUE(config->SetGeneralSettings(on, loadLast, autoSave, millis, skin, language));
    ASSERT_EQ(on, config->IsAutogenerationEnabled());
}

void ItemListTest::SetListWidth(int width) {
    frame.window->SetClientSize(width, 720);
    frame.window->Layout();
    frame.list->SetSize(width, 720);
}

int32_t ItemListTest::AddGroup(const wxString& label) {
    int32_t id = -1;
    cm()->GetNextFreeId(id);
    EXPECT_TRUE(frame.items.AddCategory(label, false));
    CCategory* panel = frame.items.GetPanel(id);
    EXPECT_NE(nullptr, panel);
    if (panel) panel->SetFlags(CATEGORY_EXPANDED, true, false, false, true);
    return id;
}

int32_t ItemListTest::AddFilled(int32_t categoryId, const wxString& title, int32_t status) {
    const int32_t id = NextProductId();
    ProductData product;
    product.id = id;
    product.status = status;
    product.previousStatus = status;
    product.mainHeader = product.committedMainHeader = title;
    product.mainHeaderIsSet = product.committedMainHeaderIsSet = true;
    product.price = product.yourPrice = product.committedPrice = 1250;
    product.priceIsSet = product.committedPriceIsSet = true;
    product.anyFieldNotDefault = product.committedAnyFieldNotDefault = true;
    product.flags = PRODUCT_FLAG_UPLOAD;
    EXPECT_TRUE(frame.items.OnLoadProduct(categoryId, id, product, true, -1));
    EXPECT_EQ(0L, pm()->AddProduct(categoryId, id, product));
    return id;
}

wxArrayString ItemListTest::UndoTexts() {
    int undoCount = -1, redoCount = 0;
    wxArrayString undoTexts, redoTexts;
    undo()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
    return undoTexts;
}

void ItemListTest::ForgetHistory() {
    undo()->ClearActions();
    frame.calls.clear();
    frame.commands.clear();
}

bool ItemListTest::Logged(const wxString& text) {
    wxLog::FlushActive();
    return m_log->Log().Contains(text);
}

std::list<int32_t> ItemListTest::GroupOrder() {
    std::list<int32_t> order;
    cm()->GetCategoriesOrder(order);
    return order;
}

std::list<int32_t> ItemListTest::ProductOrder(int32_t categoryId) {
    ProductsOrder order;
    pm()->GetProductsOrder(order);
    return order[categoryId];
}

wxPoint ItemListTest::Cell(int32_t categoryId, int32_t productId) {
    CCategory* panel = frame.items.GetPanel(categoryId);
    CProduct* thumbnail = panel ? panel->GetProduct(productId) : nullptr;
    return thumbnail ? thumbnail->GetPosition() : wxPoint(-1, -1);
}

bool ItemListTest::HasThumbnail(int32_t categoryId, int32_t productId) {
    CCategory* panel = frame.items.GetPanel(categoryId);
    return panel && panel->GetProduct(productId);
}

int32_t ItemListTest::NextProductId() {
    int32_t id = -1;
    pm()->GetNextFreeId(id);
    return id;
}

void ItemListTest::Screenshot(const wxString& name) {
    wxWindow* window = frame.window;
    window->Raise();
    PumpFor(std::chrono::milliseconds(200));
    window->Update();
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxClientDC screen(window);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    memory.SelectObject(wxNullBitmap);
    const wxString folder = wxGetCwd() + wxT("/artifacts");
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    bitmap.ConvertToImage().SaveFile(folder + wxT("/") + name + wxT(".png"), wxBITMAP_TYPE_PNG);
}

}  // namespace test
}  // namespace vostrell
