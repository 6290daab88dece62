// The frame's menu bar, pop-up menus and accelerators as the start-up builds
// them.
#include "FrameSetUpFixture.h"

#include "mainframe/FrameMenus.h"

#include <wx/accel.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

namespace vostrell {
namespace test {
namespace {

// One row per menu entry: the menu it belongs to, its id (-1: separator),
// its label with the accelerator, whether it shows a picture, whether it is
// enabled after start-up and whether it opens a sub-menu.
struct Row {
    const wchar_t* menu;
    int id;
    const wchar_t* label;
    bool picture;
    bool enabled;
    bool subMenu;
};

const Row kMenuBar[] = {
    {L"&File", 12, L"New Shop\tCtrl+N", false, true, false},
    {L"&File", 13, L"Open Shop\tCtrl+O", false, true, false},
    {L"&File", 14, L"Save Shop\tCtrl+S", false, true, false},
    {L"&File", 30, L"Save Shop As...\tCtrl+Shift+S", false, true, false},
    {L"&File", 100, L"Export to XLS", false, true, false},
    {L"&File", 51, L"Export Shop for Upload", false, true, false},
    {L"&File", 22, L"Recent Shops", false, false, true},  // a first start has no shop to offer
    {L"&File", -1, L"", false, true, false},
    {L"&File", 9, L"Exit\tAlt+X", false, true, false},
    {L"&Edit", 15, L"Copy Product\tCtrl+C", true, false, false},
    {L"&Edit", 16, L"Paste Product\tCtrl+V", true, false, false},
    {L"&Edit", -1, L"", false, true, false},
    {L"&Edit", 53, L"Help Dialogs\tCtrl+H", false, true, false},
    {L"&Edit", 29, L"Settings...\tCtrl+E", false, true, false},
    {L"&Actions", 34, L"Add Product\tCtrl+I", true, true, false},
    {L"&Actions", 35, L"Add Category\tCtrl+G", true, true, false},
    {L"&Actions", 10, L"Delete Product/Category\tShift+Del", true, true, false},
    {L"&Actions", 96, L"Undo\tCtrl+Z", true, true, false},
    {L"&Actions", 97, L"Redo\tCtrl+Y", true, true, false},
    {L"&Web Shop", 11, L"Your Shop...\tCtrl+U", false, true, false},
    {L"&Web Shop", 17, L"Themes...\tCtrl+T", false, true, false},
    {L"&Web Shop", 40, L"Payment...\tCtrl+M", false, true, false},
    {L"&Web Shop", 60, L"Shipping...\tCtrl+K", false, true, false},
    {L"&Web Shop", 61, L"Taxes...\tCtrl+F", false, true, false},
    {L"&Web Shop", 62, L"Server...\tCtrl+J", false, true, false},
    {L"&Web Shop", -1, L"", false, true, false},
    {L"&Web Shop", 19, L"Publish\tCtrl+B", false, true, false},
    {L"&Web Shop", 18, L"Preview Shop", false, true, true},
    {L"&Web Shop", 75, L"Preview Product", false, true, true},
    {L"&View", 99, L"Switch View\tCtrl+R", false, true, false},
    {L"&View", 20, L"Product List\tCtrl+L", false, true, false},
    {L"&View", 21, L"Product Detail\tCtrl+D", false, true, false},
    {L"&View", 47, L"Basic Info\tCtrl+Q", false, true, false},
    {L"&View", 48, L"More Options\tCtrl+W", false, true, false},
    {L"&View", 36, L"First Product\tAlt+Up", false, true, false},
    {L"&View", 37, L"Previous Product\tAlt+Left", false, true, false},
    {L"&View", 38, L"Next Product\tAlt+Right", false, true, false},
    {L"&View", 39, L"Last Product\tAlt+Down", false, true, false},
    {L"&Help", 41, L"Help (PDF)\tF1", false, true, false},
    {L"&Help", 63, L"Show Daily Tips\tF2", false, true, false},
    {L"&Help", 42, L"About Vostrell\tF3", false, true, false},
    {L"&Help", 43, L"About Tambrel Software\tF4", false, true, false},
    {L"&Help", -1, L"", false, true, false},
    {L"&Help", 98, L"Check for Updates", false, true, false},
    {L"background", 31, L"Add Product\tCtrl+I", true, true, false},
    {L"background", 32, L"Add Category\tCtrl+G", true, true, false},
    {L"background", 59, L"Paste Product\tCtrl+V", true, false, false},
    {L"category", 44, L"Delete Category\tShift+Del", true, true, false},
    {L"category", 45, L"Rename Category", true, true, false},
    {L"category", 46, L"Expand Category", true, true, false},
    {L"product", 54, L"Copy Product\tCtrl+C", true, true, false},
    {L"product", 55, L"Delete Product\tShift+Del", true, true, false},
    {L"product", 56, L"Show Detail\tCtrl+D", true, true, false},
    {L"product", 57, L"Set/Unset Feature Product", true, true, false},
    {L"product", 58, L"Set/Unset Uploading Product", true, true, false},
    {L"product", 101, L"Move to Category", true, true, true},
};

std::string Line(const wxString& menu, int id, const wxString& label, bool picture, bool enabled, bool subMenu) {
    wxString shown = label;
    shown.Replace(wxT("\t"), wxT("\\t"));
    return wxString::Format(wxT("%s | %d | %s | picture %d | enabled %d | sub-menu %d"), menu, id, shown, int(picture),
                            int(enabled), int(subMenu))
        .utf8_string();
}

// The menu's entries as lines of the form of the table.
std::vector<std::string> LinesOf(const wxString& title, wxMenu* menu) {
    std::vector<std::string> lines;
    for (wxMenuItem* item : menu->GetMenuItems())
        lines.push_back(Line(title, item->IsSeparator() ? -1 : item->GetId(), item->GetItemLabel(),
                             item->GetBitmap().IsOk(), item->IsSeparator() || item->IsEnabled(), item->IsSubMenu()));
    return lines;
}

std::vector<std::string> Lines(const std::vector<Row>& rows) {
    std::vector<std::string> lines;
    for (const Row& row : rows) lines.push_back(Line(row.menu, row.id, row.label, row.picture, row.enabled, row.subMenu));
    return lines;
}

class FrameMenusTest : public FrameSetUpFixture {};

TEST_F(FrameMenusTest, MenuBarAndPopupsCarryTheirIdsLabelsPicturesAndStates) {
    CInterfaz* frame = MakeFrame();
    ASSERT_FALSE(frame->m_bFirstSkinSetup) << "the start-up did not complete";
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(frame->m_pMenuBar, bar);

    std::vector<std::string> built;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        const std::vector<std::string> lines = LinesOf(bar->GetMenuLabel(i), bar->GetMenu(i));
        built.insert(built.end(), lines.begin(), lines.end());
    }
    for (auto popup : {std::make_pair(wxT("background"), frame->m_pBackgroundPopupMenu),
                       std::make_pair(wxT("category"), frame->m_pCategoryPopupMenu),
                       std::make_pair(wxT("product"), frame->m_pProductPopupMenu)}) {
        ASSERT_NE(nullptr, popup.second) << popup.first;
        const std::vector<std::string> lines = LinesOf(popup.first, popup.second);
        built.insert(built.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(Lines(std::vector<Row>(std::begin(kMenuBar), std::end(kMenuBar))), built);

    // The sub-menus are the frame's own.
    EXPECT_EQ(frame->m_pRecentShopsMenu, bar->FindItem(22)->GetSubMenu());
    EXPECT_EQ(frame->m_pPreviewShopMenu, bar->FindItem(18)->GetSubMenu());
    EXPECT_EQ(frame->m_pPreviewProductMenu, bar->GetMenu(3)->FindItemByPosition(9)->GetSubMenu());
    EXPECT_EQ(frame->m_pMoveToCategoryMenu, frame->m_pProductPopupMenu->FindItem(101)->GetSubMenu());
    EXPECT_EQ(0u, frame->m_pMoveToCategoryMenu->GetMenuItemCount());
}

// The ids of a menu's items, -1 for a separator.
std::vector<int> IdsOf(wxMenu* menu) {
    std::vector<int> ids;
    for (wxMenuItem* item : menu->GetMenuItems()) ids.push_back(item->IsSeparator() ? -1 : item->GetId());
    return ids;
}

TEST_F(FrameMenusTest, PreviewSubMenusListTheDetectedBrowsersUpToTen) {
    TempDir data;
    ScopedEnv home(wxT("XDG_DATA_HOME"), data.File(wxT("user")));
    ScopedEnv dirs(wxT("XDG_DATA_DIRS"), data.File(wxT("system")));
    ASSERT_TRUE(wxFileName::Mkdir(data.File(wxT("user/applications")), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const struct {
        int browsers;
        std::vector<int> shopIds, productIds;
    } cases[] = {
        {0, {85, -1}, {86, -1}},
        {3, {85, -1, 65, 66, 67}, {86, -1, 75, 76, 77}},
        // Ten fill each range; the eleventh would take the other menu's ids.
        {11,
         {85, -1, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74},
         {86, -1, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84}},
    };
    int written = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.browsers);
        for (; written < c.browsers; ++written) {
            const wxString text = wxString::Format(
                wxT("[Desktop Entry]\nType=Application\nName=Browser %02d\nExec=sh --flag%d %%u\n")
                wxT("Categories=Network;WebBrowser;\n"),
                written, written);
            ASSERT_TRUE(WriteFile(data.File(wxString::Format(wxT("user/applications/b%02d.desktop"), written)),
                                  std::string(text.utf8_str())));
        }
        ASSERT_EQ(0L, WebManager::GetInstance()->InitBrowsers());
        CInterfaz* frame = MakeFrame();
        ASSERT_NE(nullptr, frame->m_pPreviewShopMenu);
        EXPECT_EQ(c.shopIds, IdsOf(frame->m_pPreviewShopMenu));
        EXPECT_EQ(c.productIds, IdsOf(frame->m_pPreviewProductMenu));
        EXPECT_EQ(wxT("Default Browser\tCtrl+P"), frame->m_pPreviewShopMenu->FindItemByPosition(0)->GetItemLabel());
        EXPECT_EQ(wxT("Default Browser\tCtrl+Shift+P"),
                  frame->m_pPreviewProductMenu->FindItemByPosition(0)->GetItemLabel());
        if (c.browsers > 0) {
            EXPECT_EQ(wxT("Browser 00"), frame->m_pPreviewShopMenu->FindItemByPosition(2)->GetItemLabel());
            EXPECT_EQ(wxT("Browser 02"), frame->m_pPreviewProductMenu->FindItemByPosition(4)->GetItemLabel());
        }
        DestroyFrame();
    }
}

TEST_F(FrameMenusTest, MenuLabelsBindTheirAccelerators) {
    CInterfaz* frame = MakeFrame();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(nullptr, bar);
    const struct {
        int id;
        int flags;
        int key;
    } cases[] = {
        {12, wxACCEL_CTRL, 'N'},  {13, wxACCEL_CTRL, 'O'}, {14, wxACCEL_CTRL, 'S'},
        {30, wxACCEL_CTRL | wxACCEL_SHIFT, 'S'},           {9, wxACCEL_ALT, 'X'},
        {15, wxACCEL_CTRL, 'C'},  {16, wxACCEL_CTRL, 'V'}, {53, wxACCEL_CTRL, 'H'},
        {29, wxACCEL_CTRL, 'E'},  {34, wxACCEL_CTRL, 'I'}, {35, wxACCEL_CTRL, 'G'},
        {10, wxACCEL_SHIFT, WXK_DELETE},                   {96, wxACCEL_CTRL, 'Z'},
        {97, wxACCEL_CTRL, 'Y'},  {11, wxACCEL_CTRL, 'U'}, {17, wxACCEL_CTRL, 'T'},
        {40, wxACCEL_CTRL, 'M'},  {60, wxACCEL_CTRL, 'K'}, {61, wxACCEL_CTRL, 'F'},
        {62, wxACCEL_CTRL, 'J'},  {19, wxACCEL_CTRL, 'B'}, {99, wxACCEL_CTRL, 'R'},
        {20, wxACCEL_CTRL, 'L'},  {21, wxACCEL_CTRL, 'D'}, {47, wxACCEL_CTRL, 'Q'},
        {48, wxACCEL_CTRL, 'W'},  {36, wxACCEL_ALT, WXK_UP}, {37, wxACCEL_ALT, WXK_LEFT},
        {38, wxACCEL_ALT, WXK_RIGHT}, {39, wxACCEL_ALT, WXK_DOWN}, {41, wxACCEL_NORMAL, WXK_F1},
        {63, wxACCEL_NORMAL, WXK_F2}, {42, wxACCEL_NORMAL, WXK_F3}, {43, wxACCEL_NORMAL, WXK_F4},
        {85, wxACCEL_CTRL, 'P'},  {86, wxACCEL_CTRL | wxACCEL_SHIFT, 'P'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        wxMenuItem* item = bar->FindItem(c.id);
        ASSERT_NE(nullptr, item);
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        ASSERT_NE(nullptr, accel) << item->GetItemLabel();
        EXPECT_EQ(c.flags, accel->GetFlags());
        EXPECT_EQ(c.key, accel->GetKeyCode());
    }
    for (int id : {100, 51, 98, 22, 18}) EXPECT_EQ(nullptr, std::unique_ptr<wxAcceleratorEntry>(bar->FindItem(id)->GetAccel()));
}

TEST_F(FrameMenusTest, FrameAcceleratorsSendTheirCommandsWithNoMenuOpen) {
    CInterfaz* frame = MakeFrame();
    std::vector<int> commands;
    for (int id : {10, 36, 37, 38, 39})
        frame->Bind(wxEVT_MENU, [&commands](wxCommandEvent& event) { commands.push_back(event.GetId()); }, id);
    ShowFrame();
    frame->m_pItemListWindow->SetFocus();
    PumpFor(std::chrono::milliseconds(100));

    wxUIActionSimulator keys;
    const struct {
        int key;
        int modifiers;
    } presses[] = {{WXK_DELETE, wxMOD_SHIFT}, {WXK_UP, wxMOD_ALT}, {WXK_LEFT, wxMOD_ALT},
                   {WXK_RIGHT, wxMOD_ALT},    {WXK_DOWN, wxMOD_ALT}};
    for (const auto& press : presses) {
        keys.Char(press.key, press.modifiers);
        PumpFor(std::chrono::milliseconds(100));
    }
    PumpUntil([&commands] { return commands.size() >= 5; }, std::chrono::seconds(30));
    EXPECT_EQ((std::vector<int>{10, 36, 37, 38, 39}), commands);
}

TEST_F(FrameMenusTest, MissingMenuPictureStopsTheStartAfterTheFileMenu) {
    const auto data = DataWithout({wxT("StaticImages/CopyItem.png")});
    ASSERT_TRUE(data->ok);
    UseDataFolder(data->Path());
    AnsweredMessageBoxes failureBoxes;
    CInterfaz* frame = MakeFrame();

    EXPECT_TRUE(frame->m_bFirstSkinSetup);
    EXPECT_TRUE(Logged(wxT("Error cargando la imagen: CopyItem.png")));
    EXPECT_EQ(1, failureBoxes.shown);
    ASSERT_NE(nullptr, frame->m_pMenuBar);
    EXPECT_EQ(nullptr, frame->GetMenuBar());
    ASSERT_EQ(1u, frame->m_pMenuBar->GetMenuCount());
    EXPECT_EQ(wxT("&File"), frame->m_pMenuBar->GetMenuLabel(0));
    // Nothing after the menu bar was set up.
    EXPECT_EQ(nullptr, frame->m_pToolBar);
    EXPECT_EQ(nullptr, frame->m_pBackgroundPopupMenu);
    EXPECT_EQ(nullptr, frame->m_pGaugeDialog);

    // The frame takes the menu bar it never attached with it.
    const wxWeakRef<wxMenuBar> menuBar(frame->m_pMenuBar);
    DestroyFrame();
    EXPECT_FALSE(menuBar) << "the unattached menu bar outlived its frame";
}

}  // namespace
}  // namespace test
}  // namespace vostrell
