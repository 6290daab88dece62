// The main window's file, publish, preview, export, undo and redo commands
// as the owner reaches them (keys, menu items, tools, answered message boxes
// and choosers) over the sample shop; the checks before a publication and
// the event table that routes every menu item and tool.
#include "FrameAnswers.h"
#include "support/RegionalNumbers.h"
#include "SampleShopFixture.h"

#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "dialogs/GaugeDialog.h"
#include "dialogs/SilencedNotices.h"
#include "foundation/FileCopy.h"
#include "generator/WebManager.h"
#include "mainframe/FrameMenus.h"
#include "mainframe/PublishChecks.h"
#include "shopsettings/ShopSettings.h"
#include "views/ProductDetail.h"

#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/regex.h>
#include <wx/file.h>
#include <wx/generic/stattextg.h>
#include <wx/statusbr.h>
#include <wx/weakref.h>

#include <filesystem>
#include <functional>
#include <map>

namespace vostrell {
namespace test {
namespace {

// ---- Plain decisions -------------------------------------------------------------

TEST(PublishChecksTest, PaymentProvidersAreCompleteIncompleteOrNone) {
    struct Row {
        const char* what;
        std::function<void(PaymentProviders&)> set;
        PaymentState expected;
    };
    const Row rows[] = {
        {"nothing enabled", [](PaymentProviders&) {}, PaymentState::NoneEnabled},
        {"fields filled but nothing enabled",
         [](PaymentProviders& p) { p.payPalEmail = p.payPalPassword = p.payPalCredentials = wxT("x"); },
         PaymentState::NoneEnabled},
        {"PayPal complete",
         [](PaymentProviders& p) {
             p.payPalEnabled = true;
             p.payPalEmail = p.payPalPassword = p.payPalCredentials = wxT("x");
         },
         PaymentState::Complete},
        {"PayPal without its password",
         [](PaymentProviders& p) {
             p.payPalEnabled = true;
             p.payPalEmail = p.payPalCredentials = wxT("x");
         },
         PaymentState::Incomplete},
        {"Website Payments Standard without an account", [](PaymentProviders& p) { p.payPalWpsEnabled = true; },
         PaymentState::Incomplete},
        {"Google without its key",
         [](PaymentProviders& p) {
             p.googleEnabled = true;
             p.googleId = wxT("id");
         },
         PaymentState::Incomplete},
        {"Authorize.Net complete beside an incomplete Google",
         [](PaymentProviders& p) {
             p.authorizeEnabled = true;
             p.authorizeUserName = p.authorizeKey = wxT("x");
             p.googleEnabled = true;
         },
         PaymentState::Incomplete},
        {"Authorize.Net complete",
         [](PaymentProviders& p) {
             p.authorizeEnabled = true;
             p.authorizeUserName = p.authorizeKey = wxT("x");
         },
         PaymentState::Complete},
    };
    for (const Row& row : rows) {
        PaymentProviders providers;
        row.set(providers);
        EXPECT_EQ(row.expected, CheckPaymentState(providers)) << row.what;
    }
}

TEST(PublishChecksTest, AQuestionListsTheFirstTenProductsThenDots) {
    auto names = [](int count) {
        wxArrayString list;
        for (int i = 1; i <= count; ++i) list.push_back(wxString::Format(wxT("P%d"), i));
        return list;
    };
    EXPECT_EQ(wxT("head:\nP1\ntail"), ListedProductsMessage(wxT("head:\n"), names(1), wxT("tail")));
    EXPECT_EQ(wxT("h\nP1\nP2\nP3\nP4\nP5\nP6\nP7\nP8\nP9\nP10\nt"),
              ListedProductsMessage(wxT("h\n"), names(10), wxT("t")));
    EXPECT_EQ(wxT("h\nP1\nP2\nP3\nP4\nP5\nP6\nP7\nP8\nP9\nP10\n...\nt"),
              ListedProductsMessage(wxT("h\n"), names(12), wxT("t")));
}

TEST(PublishChecksTest, ThePreviewCommandNamesTheBrowserAndThePage) {
    const struct {
        int id;
        int browser;
        bool product;
    } rows[] = {
        {ID_TOOL_PREVIEW, -1, false},         {ID_MENU_PREVIEW_SHOP_DEFAULT, -1, false},
        {ID_MENU_PREVIEW_PRODUCT_DEFAULT, -1, true}, {65, 0, false},
        {74, 9, false},                       {75, 0, true},
        {84, 9, true},                        {ID_MENU_PUBLISH, -1, false},
    };
    for (const auto& row : rows) {
        const PreviewRequest request = PreviewRequestFor(row.id);
        EXPECT_EQ(row.browser, request.browserIndex) << row.id;
        EXPECT_EQ(row.product, request.selectedProduct) << row.id;
    }
}

// ---- The event table -------------------------------------------------------------

// Reads the frame's own event table.
struct FrameEventTable : CInterfaz {
    static const wxEventTable& Table() { return sm_eventTable; }
};

struct Route {
    int id;
    wxObjectEventFunction handler;
    const char* handlerName;
};

#define ROUTE(id, handler) {id, wxCommandEventHandler(CInterfaz::handler), #handler}

// Every menu item and tool of the frame and the handler that its command
// reaches, written down from the commands' descriptions.
const Route kMenuRoutes[] = {
    ROUTE(17, OnStyleChooser),      ROUTE(40, OnPayPalSettings),     ROUTE(60, OnShopShipping),
    ROUTE(61, OnShopTaxes),         ROUTE(62, OnShopServer),         ROUTE(85, OnPreview),
    ROUTE(65, OnPreview),           ROUTE(70, OnPreview),            ROUTE(74, OnPreview),
    ROUTE(86, OnPreview),           ROUTE(75, OnPreview),            ROUTE(84, OnPreview),
    ROUTE(19, OnPublish),           ROUTE(12, OnNewProject),         ROUTE(14, OnSaveProject),
    ROUTE(13, OnOpenProject),       ROUTE(9, OnExit),                ROUTE(34, OnAddProductMenu),
    ROUTE(35, OnAddCategoryMenu),   ROUTE(10, OnDeleteMenu),         ROUTE(96, OnUndoMenu),
    ROUTE(97, OnRedoMenu),          ROUTE(11, OnShopCustomize),      ROUTE(15, OnCopyProduct),
    ROUTE(16, OnPasteProduct),      ROUTE(99, OnSwapViewMenu),       ROUTE(20, OnMinimalMenu),
    ROUTE(21, OnDetailMenu),        ROUTE(47, OnBasicInfo),          ROUTE(48, OnMoreOptions),
    ROUTE(36, OnFirstProduct),      ROUTE(37, OnPreviousProduct),    ROUTE(38, OnNextProduct),
    ROUTE(39, OnLastProduct),       ROUTE(41, OnHelp),               ROUTE(63, OnShowDailyTips),
    ROUTE(42, OnAbout),             ROUTE(43, OnMakerPage),          ROUTE(98, OnCheckForUpdates),
    ROUTE(23, OnRecentProject),     ROUTE(25, OnRecentProject),      ROUTE(27, OnRecentProject),
    ROUTE(29, OnSettingsMenu),      ROUTE(30, OnSaveProjectAs),      ROUTE(100, OnExportToXLS),
    ROUTE(51, OnExportPHP),         ROUTE(53, OnHelpDialogs),        ROUTE(31, OnPopupAddProduct),
    ROUTE(32, OnAddCategoryTool),   ROUTE(59, OnPasteProduct),       ROUTE(44, OnPopupDeleteCategory),
    ROUTE(45, OnPopupRenameCategory), ROUTE(46, OnPopupExpandCategory), ROUTE(54, OnPopupCopyProduct),
    ROUTE(55, OnDeleteMenu),        ROUTE(56, OnPopupShowDetail),    ROUTE(57, OnPopupFeatured),
    ROUTE(58, OnPopupPublish),      ROUTE(0, OnOpenTool),            ROUTE(1, OnSaveProject),
    ROUTE(91, OnUndo),              ROUTE(92, OnRedo),               ROUTE(2, OnAddProductTool),
    ROUTE(3, OnAddCategoryTool),    ROUTE(4, OnEraseTool),           ROUTE(8, OnPayPalSettings),
    ROUTE(5, OnStyleChooser),       ROUTE(87, OnShippingChooser),    ROUTE(88, OnTaxesChooser),
    ROUTE(89, OnServerChooser),     ROUTE(7, OnPublish),             ROUTE(6, OnPreview),
    ROUTE(33, OnShopCustomize),     ROUTE(90, OnDeleteKey),
};

#undef ROUTE

// The first entry of the table that takes the event, as the toolkit
// searches it.
const wxEventTableEntry* FirstEntry(wxEventType type, int id) {
    for (const wxEventTableEntry* entry = FrameEventTable::Table().entries; entry->m_fn; ++entry) {
        if (entry->m_eventType != type) continue;
        const int last = entry->m_lastId == wxID_ANY ? entry->m_id : entry->m_lastId;
        if (entry->m_id == wxID_ANY || (id >= entry->m_id && id <= last)) return entry;
    }
    return nullptr;
}

TEST(FrameEventTableTest, EveryMenuItemAndToolReachesItsHandler) {
    for (const Route& route : kMenuRoutes) {
        const wxEventTableEntry* entry = FirstEntry(wxEVT_MENU, route.id);
        ASSERT_NE(nullptr, entry) << "nothing takes menu id " << route.id;
        EXPECT_TRUE(entry->m_fn->GetEvtMethod() == route.handler)
            << "menu id " << route.id << " should reach " << route.handlerName;
    }
    // The hover over the main tool bar and the close of the window.
    const wxEventTableEntry* enter = FirstEntry(wxEVT_TOOL_ENTER, ID_MAIN_TOOLBAR);
    ASSERT_NE(nullptr, enter);
    EXPECT_TRUE(enter->m_fn->GetEvtMethod() == wxCommandEventHandler(CInterfaz::OnToolBarEnter));
    const wxEventTableEntry* close = FirstEntry(wxEVT_CLOSE_WINDOW, ID_INTERFAZ);
    ASSERT_NE(nullptr, close);
    EXPECT_TRUE(close->m_fn->GetEvtMethod() == wxCloseEventHandler(CInterfaz::OnCloseWindow));

    // No menu entry of the table is missing from the list: every id a
    // menu entry names (ranges counted by their ends) is listed.
    std::set<int> listed;
    for (const Route& route : kMenuRoutes) listed.insert(route.id);
    for (const wxEventTableEntry* entry = FrameEventTable::Table().entries; entry->m_fn; ++entry) {
        if (entry->m_eventType != wxEVT_MENU) continue;
        EXPECT_TRUE(listed.count(entry->m_id)) << "menu id " << entry->m_id << " is routed but not listed";
        if (entry->m_lastId != wxID_ANY) {
            EXPECT_TRUE(listed.count(entry->m_lastId)) << "menu id " << entry->m_lastId << " is routed but not listed";
        }
    }
}

// ---- The real frame over the sample shop ----------------------------------------------

class FrameFileCommandsTest : public SampleShopFixture {
protected:
    void SetUp() override {
        SampleShopFixture::SetUp();
        LoadSampleShop();
        m_plants = Group(wxT("Plants"));
        m_lavender = Product(m_plants, wxT("Lavender"));
    }
    void TearDown() override {
        WebManager::GetInstance()->SetBrowserLauncher(nullptr);
        SampleShopFixture::TearDown();
    }

    // Keys typed where the focus is now.
    void Keys(int key, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator keys;
        keys.Char(key, modifiers);
        PumpFor(std::chrono::milliseconds(250));
    }
    // A key pressed while the item list has the focus.
    void Press(int key, int modifiers = wxMOD_NONE) {
        m_frame->m_pItemListWindow->SetFocus();
        PumpFor(std::chrono::milliseconds(50));
        Keys(key, modifiers);
    }
    // A menu item chosen (one without a key).
    void Choose(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
        PumpFor(std::chrono::milliseconds(150));
    }
    // The thumbnail's title opened for editing and text typed after it (or
    // over it); the field keeps the focus.
    void TypeIntoTitle(int32_t group, int32_t product, const char* text, bool replace = false) {
        CProduct* thumbnail = Thumbnail(group, product);
        ASSERT_NE(nullptr, thumbnail);
        thumbnail->LDMainHeaderText();
        PumpFor(std::chrono::milliseconds(150));
        CCustomTextCtrl* field = thumbnail->GetTitleControl();
        ASSERT_TRUE(field && field->IsShown());
        field->SetFocus();
        if (replace)
            field->SelectAll();
        else
            field->SetInsertionPointEnd();
        PumpFor(std::chrono::milliseconds(100));
        wxUIActionSimulator keys;
        keys.Text(text);
        PumpFor(std::chrono::milliseconds(250));
    }
    bool ProgressShown() const { return m_frame->m_pGaugeDialog && m_frame->m_pGaugeDialog->IsShown(); }
    // The progress dialog is gone shortly after the command ended.
    void ExpectProgressClosed() {
        EXPECT_TRUE(PumpUntil([this] { return !ProgressShown(); }, std::chrono::seconds(30)));
    }
    static wxString ShopPath() {
        StoreData store;
        ProjectManager::GetInstance()->GetProject(store);
        return store.projectPath;
    }
    static int UndoSteps() {
        int undoCount = -1, redoCount = 0;
        wxArrayString undoTexts, redoTexts;
        CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
        return int(undoTexts.size());
    }
    static std::string UndoTexts() {
        int undoCount = -1, redoCount = 0;
        wxArrayString undoTexts, redoTexts;
        CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
        std::string all;
        for (const wxString& t : undoTexts) all += t.utf8_string() + " | ";
        return all;
    }
    // Every group's product titles, in order.
    static std::map<wxString, std::vector<wxString>> Catalogue() {
        std::map<wxString, std::vector<wxString>> titles;
        std::map<int32_t, CategoryData> groups;
        CCategoriesManager::GetInstance()->GetAllCategories(groups);
        for (const auto& group : groups)
            for (int32_t id : ProductsOf(group.first)) titles[group.second.label].push_back(Title(group.first, id));
        return titles;
    }
    std::vector<wxString> RecentItems() {
        std::vector<wxString> items;
        for (wxMenuItem* item : m_frame->m_pRecentShopsMenu->GetMenuItems())
            items.push_back(wxString::Format(wxT("%d %s"), item->GetId(), item->GetItemLabelText()));
        return items;
    }
    void SetStyle(const wxString& style) {
        StoreData store;
        ProjectManager::GetInstance()->GetProject(store);
        store.style = style;
        ProjectManager::GetInstance()->SetProject(store);
    }
    // The frame closed itself: it is gone once the program was idle.
    void ExpectFrameGone(wxWeakRef<wxWindow>& frame) {
        // A closed frame is deleted when the program is next idle.
        EXPECT_TRUE(PumpUntil(
            [&frame] {
                wxTheApp->ProcessIdle();
                return !frame;
            },
            std::chrono::seconds(30)));
        if (!frame) m_frame = nullptr;
    }

    int32_t m_plants = -1, m_lavender = -1;
    ScriptedChooser m_chooser;
    TempDir m_saveDir;
};

TEST_F(FrameFileCommandsTest, SaveAsUnderANameWhoseShopExistsAsksAgainAndKeepsThatShop) {
    // The chooser confirmed "Other", not "Other.vlo": the shop of that name
    // is offered again instead of being replaced without a question.
    const wxString other = m_saveDir.File(wxT("Other.vlo"));
    {
        wxFile file(other, wxFile::write);
        ASSERT_TRUE(file.IsOpened());
        file.Write(wxT("another shop"));
    }
    const wxString before = ShopPath();
    m_chooser.answers.push_back(m_saveDir.File(wxT("Other")));
    m_chooser.answers.push_back(wxString());
    Keys('S', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_EQ(2u, m_chooser.asked.size());
    EXPECT_EQ(wxT("save | Save File As | ") + m_saveDir.Path() + wxT(" | Other.vlo | Shops (*.vlo)|*.vlo|All files (*.*)|*.*"), m_chooser.asked[1]);
    EXPECT_EQ(12ul, wxFileName::GetSize(other).ToULong());
    EXPECT_EQ(before, ShopPath());
}

TEST_F(FrameFileCommandsTest, SaveAsNewAndARecentShopBringTheSameCatalogueBack) {
    // The title being typed is part of what is saved: its edit ends first.
    TypeIntoTitle(m_plants, m_lavender, " Blue");
    const int steps = UndoSteps();
    // Nothing was saved from here yet: the chooser starts in the shop's folder.
    ASSERT_TRUE(ConfigVLO::GetInstance()->GetFolderForProjects().empty());
    const wxString folder = m_shopDir.Path();
    const wxString chosen = m_saveDir.File(wxT("My Garden"));
    m_chooser.answers.push_back(chosen);
    Keys('S', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_EQ(1u, m_chooser.asked.size());
    EXPECT_EQ(wxT("save | Save File As | ") + folder + wxT(" | Garden Shop.vlo | Shops (*.vlo)|*.vlo|All files (*.*)|*.*"),
              m_chooser.asked[0]);
    EXPECT_FALSE(Thumbnail(m_plants, m_lavender)->GetTitleControl()->IsShown());
    EXPECT_EQ(steps + 1, UndoSteps()) << UndoTexts();
    const wxString saved = chosen + wxT(".vlo");
    EXPECT_TRUE(wxFileName::FileExists(saved));
    EXPECT_EQ(saved, ShopPath());
    EXPECT_EQ(m_saveDir.Path(), ConfigVLO::GetInstance()->GetFolderForProjects());
    EXPECT_EQ(wxT("Tambrel Vostrell - Garden Shop"), m_frame->GetTitle());
    ASSERT_FALSE(RecentItems().empty());
    EXPECT_EQ(wxT("23 ") + saved, RecentItems()[0]);
    ExpectProgressClosed();
    const auto before = Catalogue();
    EXPECT_EQ(wxT("Lavender Blue"), Title(m_plants, m_lavender));
    Screenshot(wxT("file_commands_saved_as"));

    // A new shop: nothing changed since the save, so nothing is asked; the
    // catalogue is empty.
    {
        AnsweredMessageBoxes none;
        Press('n', wxMOD_CONTROL);
        EXPECT_EQ(0, none.shown);
    }
    EXPECT_TRUE(ShopPath().empty());
    EXPECT_NE(before, Catalogue());
    // The title edit was the old shop's: the new one has nothing to undo,
    // and Undo is grey in the menu and the tool bar alike.
    PumpUntil(
        [this] {
            return UndoSteps() == 0 && !m_frame->m_pMenuBar->IsEnabled(ID_MENU_UNDO) &&
                   !m_frame->GetToolBar()->GetToolEnabled(ID_TOOL_UNDO) && !m_frame->m_pMenuBar->IsEnabled(ID_MENU_REDO);
        },
        std::chrono::seconds(30));
    EXPECT_EQ(0, UndoSteps()) << UndoTexts();
    EXPECT_FALSE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_UNDO));
    EXPECT_FALSE(m_frame->GetToolBar()->GetToolEnabled(ID_TOOL_UNDO));
    EXPECT_FALSE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_REDO));
    Screenshot(wxT("file_commands_new_shop"));

    // The recent shop brings it back as it was saved (the new shop was
    // left untouched: no question).
    Choose(ID_MENU_RECENT_SHOP_FIRST);
    EXPECT_EQ(saved, ShopPath());
    EXPECT_EQ(before, Catalogue());
    EXPECT_EQ(wxT("Tambrel Vostrell - Garden Shop"), m_frame->GetTitle());
    ExpectProgressClosed();
    // Loading records nothing to undo.
    EXPECT_FALSE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_UNDO));
    EXPECT_FALSE(m_frame->GetToolBar()->GetToolEnabled(ID_TOOL_UNDO));
    Screenshot(wxT("file_commands_recent_shop_loaded"));
}

TEST_F(FrameFileCommandsTest, OpenSaveAndTheirFailures) {
    // Open through the tool bar's tool: the chooser is asked in the
    // projects folder for shop files.
    ConfigVLO::GetInstance()->SetFolderForProjects(m_shopDir.Path());
    m_chooser.answers.push_back(m_saveDir.File(wxT("missing.vlo")));
    wxString failed;
    wxTEST_DIALOG(ClickToolAt(m_frame->GetToolBar(), m_frame->GetToolBar()->GetToolPos(ID_TOOL_OPEN_SHOP)),
                  AnsweredWarning(wxYES, &failed));
    ASSERT_EQ(1u, m_chooser.asked.size());
    EXPECT_EQ(wxT("open | Choose a File to Open | ") + m_shopDir.Path() +
                  wxT(" |  | Shops (*.vlo)|*.vlo|All files (*.*)|*.*"),
              m_chooser.asked[0]);
    EXPECT_EQ(wxT("Error: Failed while trying to load"), failed);
    // An empty shop stands in for the one that could not be read.
    EXPECT_TRUE(ShopPath().empty());
    ExpectProgressClosed();

    // The sample shop opened with Ctrl+O.
    m_chooser.answers.push_back(m_shopDir.File(wxT("Garden Shop.vlo")));
    Press('o', wxMOD_CONTROL);
    EXPECT_EQ(m_shopDir.File(wxT("Garden Shop.vlo")), ShopPath());
    EXPECT_EQ(wxT("Tambrel Vostrell - Garden Shop"), m_frame->GetTitle());
    EXPECT_EQ(wxT("23 ") + m_shopDir.File(wxT("Garden Shop.vlo")), RecentItems().at(0));

    // Save with its tool writes the shop where it came from; a folder that
    // cannot be written to says so and changes nothing.
    const int32_t plants = Group(wxT("Plants"));
    const int32_t lavender = Product(plants, wxT("Lavender"));
    ASSERT_GE(CProductManager::GetInstance()->SetMainHeader(plants, lavender, wxT("Lavender Hidcote"), EDIT_FROM_LIST), 0);
    ClickToolAt(m_frame->GetToolBar(), m_frame->GetToolBar()->GetToolPos(ID_TOOL_SAVE_SHOP));
    EXPECT_TRUE(m_chooser.answers.empty());
    wxFFile products(m_shopDir.File(wxT("Garden Shop_files/products.xml")));
    wxString text;
    ASSERT_TRUE(products.ReadAll(&text));
    EXPECT_TRUE(text.Contains(wxT("Lavender Hidcote")));
    ExpectProgressClosed();

    // A name inside a plain file, where no folder can be made: the box
    // names the folder and gives the system's reason.
    const wxString notAFolder = m_saveDir.File(wxT("plain"));
    wxFFile(notAFolder, wxT("w")).Write(wxT("x"));
    m_chooser.answers.push_back(notAFolder + wxT("/Shop.vlo"));
    wxString refused;
    wxTEST_DIALOG(Press('s', wxMOD_CONTROL | wxMOD_SHIFT), AnsweredWarning(wxYES, &refused));
    EXPECT_EQ(wxT("Warning: Failed while trying to save\nThe folder \"") + notAFolder +
                  wxT("/Shop_files\" cannot be made: Not a directory\n\nYour work is still open in this window, "
                      "unsaved.\nChoose Save Shop As... in the File menu (Ctrl+Shift+S)\nto save it in another "
                      "folder or on another disk."),
              refused);
    EXPECT_FALSE(refused.Contains(wxT("support")));
    EXPECT_EQ(m_shopDir.File(wxT("Garden Shop.vlo")), ShopPath());
    EXPECT_EQ(m_shopDir.Path(), ConfigVLO::GetInstance()->GetFolderForProjects());
}

// The owner keeps files of their own in the shop's pictures folder, some
// named like the program's logo or pictures: Ctrl+S leaves every one as it
// was, and so the logo the shop came with.
TEST_F(FrameFileCommandsTest, SaveLeavesTheOwnersFilesInThePicturesFolder) {
    const wxString images = m_shopDir.File(wxT("Garden Shop_files/images"));
    std::map<wxString, std::string> owners;
    for (const char* name : {"logo.svg", "logo_2.txt", "logo.xcf", "logo.png.bak", "image3_1_2.png"}) {
        const wxString path = images + wxT("/") + wxString::FromUTF8(name);
        ASSERT_TRUE(WriteFile(path, std::string("the owner's ") + name));
        owners[path] = ReadFile(path);
    }
    owners[images + wxT("/logo.png")] = ReadFile(images + wxT("/logo.png"));
    FileIdentity before, now;
    ASSERT_TRUE(IdentityOf(ShopPath(), before));
    Press('s', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return IdentityOf(ShopPath(), now) && now != before && !ProgressShown(); },
                          std::chrono::seconds(30)))
        << "Ctrl+S did not save the shop";
    for (const auto& file : owners) EXPECT_TRUE(file.second == ReadFile(file.first)) << file.first;
    Screenshot(wxT("file_commands_saved_beside_the_owners_files"));
}

TEST_F(FrameFileCommandsTest, ExitAsksAndOnlyCancelKeepsTheWindow) {
    TypeIntoTitle(m_plants, m_lavender, " Blue");
    // Cancel keeps the window and the question, even with the box ticked.
    wxString asked;
    wxTEST_DIALOG(Keys('x', wxMOD_ALT), AnsweredWarning(wxCANCEL, &asked, true));
    EXPECT_EQ(wxT("Warning: Do you want to save the current shop?"), asked);
    ASSERT_TRUE(m_frame && m_frame->IsShown());
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(m_frame));
    EXPECT_TRUE(ConfigVLO::GetInstance()->GetShowSaveProject());

    // Yes with the box ticked saves, and from now on the shop is saved
    // without a question.
    wxTEST_DIALOG(Press('n', wxMOD_CONTROL), AnsweredWarning(wxYES, nullptr, true));
    EXPECT_EQ(ConfigVLO::SaveAnswerSave, ConfigVLO::GetInstance()->GetSaveProjectAnswer());
    EXPECT_FALSE(ConfigVLO::GetInstance()->GetShowSaveProject());
    wxFFile products(m_shopDir.File(wxT("Garden Shop_files/products.xml")));
    wxString text;
    ASSERT_TRUE(products.ReadAll(&text));
    EXPECT_TRUE(text.Contains(wxT("Lavender Blue")));
    ASSERT_TRUE(ShopPath().empty());

    // A new shop that was never saved and holds work: saving it needs a
    // name; without one the question comes back rather than the work being
    // dropped; No then closes.
    Press('g', wxMOD_CONTROL);
    ASSERT_GT(UndoSteps(), 0);
    wxWeakRef<wxWindow> frame(m_frame);
    m_chooser.answers.push_back(wxString());
    wxTEST_DIALOG(Press('x', wxMOD_ALT), AnsweredWarning(wxNO, &asked));
    ASSERT_EQ(1u, m_chooser.asked.size());
    EXPECT_TRUE(m_chooser.asked[0].StartsWith(wxT("save | Save File As | ")));
    EXPECT_EQ(wxT("Warning: Do you want to save the current shop?"), asked);
    ExpectFrameGone(frame);
}

TEST_F(FrameFileCommandsTest, TheSaveQuestionWithAShopNeverSavedAsksForAFile) {
    Press('n', wxMOD_CONTROL);
    Press('g', wxMOD_CONTROL);
    // Yes opens Save As; its cancel cancels the command that asked.
    m_chooser.answers.push_back(wxString());
    wxTEST_DIALOG(Choose(ID_MENU_OPEN_SHOP), AnsweredWarning(wxYES));
    ASSERT_EQ(1u, m_chooser.asked.size());
    EXPECT_TRUE(m_chooser.asked[0].StartsWith(wxT("save | Save File As | ")));
    EXPECT_TRUE(m_chooser.asked[0].Contains(wxT(" | New Shop.vlo | ")));
    // Save of a shop without a file is Save As.
    m_chooser.answers.push_back(m_saveDir.File(wxT("Fresh.vlo")));
    Press('s', wxMOD_CONTROL);
    EXPECT_EQ(m_saveDir.File(wxT("Fresh.vlo")), ShopPath());
    EXPECT_TRUE(wxFileName::FileExists(m_saveDir.File(wxT("Fresh.vlo"))));
}

TEST_F(FrameFileCommandsTest, RecentShopsListTheNewestFiveThatStillExist) {
    ConfigVLO* config = ConfigVLO::GetInstance();
    std::vector<wxString> paths;
    for (int i = 1; i <= 7; ++i) {
        paths.push_back(m_saveDir.File(wxString::Format(wxT("Shop%d.vlo"), i)));
        wxFFile(paths.back(), wxT("w")).Write(wxT("x"));
    }
    // Oldest first: 1 .. 7, then 5 again; 6 is gone and 4 was never made.
    for (int i : {0, 1, 2, 3, 5, 6}) ASSERT_TRUE(config->AddRecentProject(wxT("Shop"), paths[size_t(i)]));
    wxRemoveFile(paths[5]);
    ASSERT_TRUE(config->AddRecentProject(wxT("Shop"), m_saveDir.File(wxT("Shop4-never.vlo"))));
    ASSERT_TRUE(m_frame->UpdateRecentShopsMenu());
    EXPECT_TRUE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_RECENT_SHOPS));
    // Examined: never(4), 7, 6(gone), 4, 3; shown: 7, 4, 3.
    EXPECT_EQ((std::vector<wxString>{wxT("23 ") + paths[6], wxT("24 ") + paths[3], wxT("25 ") + paths[2]}),
              RecentItems());

    // A recent shop that has gone since: the box says so and an empty shop
    // stands in; the entry goes with the next refill.
    wxRemoveFile(paths[6]);
    wxString failed;
    wxTEST_DIALOG(Choose(ID_MENU_RECENT_SHOP_FIRST), AnsweredWarning(wxYES, &failed));
    EXPECT_EQ(wxT("Warning: Failed while trying to load"), failed);
    EXPECT_TRUE(ShopPath().empty());
}

TEST_F(FrameFileCommandsTest, PublishChecksAskInOrderAndCancelStops) {
    // No provider and no server: each question stops the command on Cancel.
    wxString first, second, third, fourth;
    wxTEST_DIALOG(Press('b', wxMOD_CONTROL), AnsweredWarning(wxCANCEL, &first));
    EXPECT_EQ(wxT("Warning: You don't have a payment provider activated. Are you sure you want to upload your shop?"),
              first);
    SetStyle(wxT("Meadow"));
    // OK goes on to the server; its page closed without a server asks again.
    wxTEST_DIALOG(Press('b', wxMOD_CONTROL), AnsweredWarning(wxYES), AnsweredWarning(wxYES, &second),
                  AnsweredDialog<CShopSettings>(wxID_CANCEL), AnsweredWarning(wxCANCEL, &third));
    EXPECT_EQ(wxT("Warning: You must define a server for the shop."), second);
    EXPECT_EQ(second, third);

    // PayPal on without its password: only the first question of the two.
    ASSERT_TRUE(ConfigVLO::GetInstance()->SavePayPalSettings(wxT("shop@example.com"), wxT(""), wxT("sig"), true, 0, -1,
                                                              wxT(""), false));
    wxTEST_DIALOG(ClickToolAt(m_frame->GetToolBar(), m_frame->GetToolBar()->GetToolPos(ID_TOOL_PUBLISH)),
                  AnsweredWarning(wxYES, &fourth), AnsweredWarning(wxCANCEL));
    EXPECT_TRUE(fourth.StartsWith(wxT("Warning: Some information regarding your payment provider might be missing")))
        << fourth;
    EXPECT_FALSE(ProgressShown());
}

TEST_F(FrameFileCommandsTest, UnfinishedAndUnpricedProductsAreNamedBeforeAnythingIsMade) {
    // Payment, theme and server in order: the product checks come next.
    ConfigVLO* config = ConfigVLO::GetInstance();
    ServerRecord server;
    server.ServerName = wxT("Garden server");
    server.Url = wxT("127.0.0.1");
    const int id = config->SaveServer(server);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(config->SavePayPalSettings(wxT("shop@example.com"), wxT("secret"), wxT("sig"), true, 0, id, wxT(""),
                                           false));
    SetStyle(wxT("Meadow"));
    // A new product with only its title typed.
    const std::vector<int32_t> before = ProductsOf(m_plants);
    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, m_plants, m_lavender, 0);
    wxTEST_DIALOG(Press('i', wxMOD_CONTROL), AnsweredWarning(wxYES));
    std::vector<int32_t> after = ProductsOf(m_plants);
    ASSERT_EQ(before.size() + 1, after.size());
    int32_t added = -1;
    for (int32_t product : after)
        if (std::find(before.begin(), before.end(), product) == before.end()) added = product;
    TypeIntoTitle(m_plants, added, "Mystery Seeds", true);
    m_frame->CommitFocusedEdit();

    // The preview leaves it out after asking; Cancel makes nothing.
    RecordingLauncher launcher;
    WebManager::GetInstance()->SetBrowserLauncher(&launcher);
    wxString unfinished, unpriced;
    wxTEST_DIALOG(Press('p', wxMOD_CONTROL), AnsweredWarning(wxCANCEL, &unfinished));
    EXPECT_TRUE(unfinished.StartsWith(wxT("Warning: The following products will not be generated:\nMystery Seeds\n")))
        << unfinished;
    EXPECT_TRUE(unfinished.Contains(wxT("Do you wish to continue without these products?")));
    EXPECT_TRUE(launcher.opened.empty());

    // Publish asks both, in order; No to the price question stops it before
    // anything is saved.
    const wxString saved = m_shopDir.File(wxT("Garden Shop_files/products.xml"));
    const time_t savedAt = wxFileModificationTime(saved);
    wxTEST_DIALOG(Press('b', wxMOD_CONTROL), AnsweredWarning(wxYES), AnsweredWarning(wxNO, &unpriced));
    EXPECT_TRUE(unpriced.StartsWith(wxT("Warning: The following products have no price:\nMystery Seeds\n"))) << unpriced;
    EXPECT_TRUE(unpriced.Contains(wxT("These products couldn't be sold.")));
    EXPECT_EQ(savedAt, wxFileModificationTime(saved));
    EXPECT_FALSE(ProgressShown());
}

TEST_F(FrameFileCommandsTest, WithoutAThemeTheCommandsOpenTheThemesPageAndStop) {
    // The sample shop comes with a theme; an older shop may have none.
    SetStyle(wxEmptyString);
    wxString said;
    // The owner reads why before the Themes page opens, and nothing follows
    // it when none is chosen there.
    wxTEST_DIALOG(Press('p', wxMOD_CONTROL), AnsweredWarning(wxYES, &said), AnsweredDialog<CShopSettings>(wxID_CANCEL));
    EXPECT_EQ(wxT("Warning: \nPlease choose a theme for your shop first."), said);
    EXPECT_FALSE(ProgressShown());
}

// A new shop's untouched blank product is its only one: the preview asks
// before it shows it without a title or a price; Cancel makes nothing.
TEST_F(FrameFileCommandsTest, ANewShopsOnlyBlankProductIsAskedAboutBeforeAPreview) {
    Press('n', wxMOD_CONTROL);
    int32_t total = 0;
    CProductManager::GetInstance()->GetTotalNumProducts(total);
    ASSERT_EQ(1, total);
    SetStyle(wxT("Meadow"));
    RecordingLauncher launcher;
    WebManager::GetInstance()->SetBrowserLauncher(&launcher);
    wxString unfinished;
    wxTEST_DIALOG(Press('p', wxMOD_CONTROL), AnsweredWarning(wxCANCEL, &unfinished));
    EXPECT_TRUE(unfinished.Contains(wxT("only product is not fully defined"))) << unfinished;
    EXPECT_TRUE(launcher.opened.empty() && launcher.started.empty());
    EXPECT_FALSE(ProgressShown());
    WebManager::GetInstance()->SetBrowserLauncher(nullptr);
}

TEST_F(FrameFileCommandsTest, AThemeThatIsNotInstalledIsNamedBeforePreviewAndPublishStop) {
    // A complete payment account, so that Publish asks nothing before the theme.
    ASSERT_TRUE(ConfigVLO::GetInstance()->SavePayPalSettings(wxT("shop@example.com"), wxT("secret"), wxT("sig"), true,
                                                             0, -1, wxT(""), false));
    SetStyle(wxT("Vanished Theme"));
    RecordingLauncher launcher;
    WebManager::GetInstance()->SetBrowserLauncher(&launcher);
    const wxString expected = wxT("Warning: The theme \"Vanished Theme\" of your shop is not installed.\n"
                                  "Please choose another theme for your shop.");
    // Preview and Publish each say which theme is missing, open the Themes
    // page, and stop when no other theme is chosen there.
    for (int key : {'p', 'b'}) {
        SCOPED_TRACE(static_cast<char>(key));
        wxString said;
        wxTEST_DIALOG(Press(key, wxMOD_CONTROL), AnsweredWarning(wxYES, &said),
                      AnsweredDialog<CShopSettings>(wxID_CANCEL));
        EXPECT_EQ(expected, said);
    }
    EXPECT_TRUE(launcher.opened.empty());
    EXPECT_FALSE(ProgressShown());
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    EXPECT_EQ(wxT("Vanished Theme"), store.style);
}

TEST_F(FrameFileCommandsTest, PreviewHandsThePageToTheBrowserAndExportsWriteWhereAsked) {
    RecordingLauncher launcher;
    WebManager::GetInstance()->SetBrowserLauncher(&launcher);
    SetStyle(wxT("Meadow"));
    // The whole shop in the default browser, after the preview notice.
    wxTEST_DIALOG(Press('p', wxMOD_CONTROL), AnsweredDialog<PreviewWarningDlg>(wxID_OK));
    ASSERT_EQ(1u, launcher.opened.size());
    EXPECT_TRUE(launcher.opened[0].StartsWith(wxT("file://")));
    EXPECT_TRUE(launcher.opened[0].EndsWith(wxT("/index.html")));
    const wxString site = WebManager::GetInstance()->GetLastSite();
    EXPECT_TRUE(wxFileName::FileExists(site + wxT("/index.html"))) << site;
    ExpectProgressClosed();

    // One product's page, the notice silenced.
    ConfigVLO::GetInstance()->SetShowPreviewWarnings(false);
    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, m_plants, m_lavender, 0);
    PumpFor(std::chrono::milliseconds(100));
    Press('p', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_EQ(2u, launcher.opened.size());
    EXPECT_TRUE(launcher.opened[1].EndsWith(wxString::Format(wxT("/product%d.html"), m_lavender))) << launcher.opened[1];
    // The whole shop's pages stay beside it (a browser may still show them),
    // and every page the product page links to is there.
    EXPECT_TRUE(wxFileName::FileExists(site + wxT("/index.html")));
    wxString productPage;
    ASSERT_TRUE(wxFFile(site + wxString::Format(wxT("/product%d.html"), m_lavender)).ReadAll(&productPage));
    wxRegEx link(wxT("href=\"([^\"#:?]+\\.html)\""));
    int links = 0;
    for (wxString rest = productPage; link.Matches(rest); ++links) {
        size_t start = 0, length = 0;
        link.GetMatch(&start, &length, 0);
        EXPECT_TRUE(wxFileName::FileExists(site + wxT("/") + link.GetMatch(rest, 1))) << link.GetMatch(rest, 1);
        rest = rest.Mid(start + length);
    }
    EXPECT_GT(links, 2);

    // The server files into the chosen folder, and the owner is told where.
    m_chooser.answers.push_back(m_saveDir.Path());
    wxString exported;
    wxTEST_DIALOG(Choose(ID_MENU_EXPORT_SHOP), AnsweredWarning(wxYES, &exported));
    EXPECT_EQ(wxT("Attention: The shop has been exported to:\n") + m_saveDir.File(wxT("Garden Shop-server")), exported);
    ASSERT_EQ(1u, m_chooser.asked.size());
    EXPECT_EQ(wxT("folder | Select a directory where you would like to export your shop files. |  |  | "),
              m_chooser.asked[0]);
    EXPECT_TRUE(wxFileName::FileExists(m_saveDir.File(wxT("Garden Shop-server/index.php"))));
    ExpectProgressClosed();

    // The workbook beside the saved shop, and the owner is told.
    wxString told;
    wxTEST_DIALOG(Choose(ID_MENU_EXPORT_XLS), AnsweredWarning(wxYES, &told));
    const wxString workbook = m_shopDir.File(wxT("Garden Shop.xls"));
    EXPECT_EQ(wxT("Attention: The shop has been exported to:\n") + workbook, told);
    const wxString listing = m_saveDir.File(wxT("workbook.txt"));
    ASSERT_EQ(0, wxExecute(wxT("/usr/bin/python3 ") + SourceDir() + wxT("/tests/project/read_workbook.py \"") +
                               workbook + wxT("\" \"") + listing + wxT("\""),
                           wxEXEC_SYNC));
    wxString sheets;
    ASSERT_TRUE(wxFFile(listing).ReadAll(&sheets));
    EXPECT_TRUE(sheets.Contains(wxT("S\tShop Header")));
    EXPECT_TRUE(sheets.Contains(wxT("S\tPlants")));
    EXPECT_TRUE(sheets.Contains(wxT("Lavender")));
    Screenshot(wxT("file_commands_after_exports"));
}

// The product selected when the shop was saved is selected again when it is
// opened, and Preview Product shows its page at once.
TEST_F(FrameFileCommandsTest, PreviewProductOfTheProductSelectedAtTheSaveRightAfterOpening) {
    RecordingLauncher launcher;
    WebManager::GetInstance()->SetBrowserLauncher(&launcher);
    SetStyle(wxT("Meadow"));
    ConfigVLO::GetInstance()->SetShowPreviewWarnings(false);
    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, m_plants, m_lavender, 0);
    PumpFor(std::chrono::milliseconds(100));
    Press('s', wxMOD_CONTROL);
    m_chooser.answers.push_back(m_shopDir.File(wxT("Garden Shop.vlo")));
    Press('o', wxMOD_CONTROL);
    ASSERT_EQ(m_shopDir.File(wxT("Garden Shop.vlo")), ShopPath());
    int32_t group = -1, product = -1;
    ASSERT_GE(CProductManager::GetInstance()->GetTheSelectedProduct(group, product), 0);
    ASSERT_EQ(m_lavender, product);
    {
        AnsweredMessageBoxes none;
        Press('p', wxMOD_CONTROL | wxMOD_SHIFT);
        EXPECT_EQ(0, none.shown);
    }
    ASSERT_EQ(1u, launcher.opened.size());
    EXPECT_TRUE(launcher.opened[0].EndsWith(wxString::Format(wxT("/product%d.html"), m_lavender))) << launcher.opened[0];
    Screenshot(wxT("file_commands_preview_product_after_opening"));
}

// The grey words an empty field shows are no data: a title the owner
// emptied is not published as "Title", and a short description never typed
// is not written into the workbook as "Short Description".
// File > New Shop over a shop with edits, the save question answered "No"
// (and with a title still being typed): the new shop has nothing to undo.
TEST_F(FrameFileCommandsTest, UndoIsGreyRightAfterNewShop) {
    TypeIntoTitle(m_plants, m_lavender, " Blue");
    wxTEST_DIALOG(Choose(ID_MENU_NEW_SHOP), AnsweredWarning(wxNO));
    PumpUntil(
        [this] {
            return ShopPath().empty() && UndoSteps() == 0 && !m_frame->m_pMenuBar->IsEnabled(ID_MENU_UNDO) &&
                   !m_frame->GetToolBar()->GetToolEnabled(ID_TOOL_UNDO);
        },
        std::chrono::seconds(30));
    EXPECT_TRUE(ShopPath().empty());
    EXPECT_EQ(0, UndoSteps()) << UndoTexts();
    EXPECT_FALSE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_UNDO));
    EXPECT_FALSE(m_frame->GetToolBar()->GetToolEnabled(ID_TOOL_UNDO));
    Screenshot(wxT("file_commands_new_shop_after_no"));
}

TEST_F(FrameFileCommandsTest, PlaceholdersAreNeitherPublishedNorExported) {
    SetStyle(wxT("Meadow"));
    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, m_plants, m_lavender, 0);
    PumpFor(std::chrono::milliseconds(100));
    CCustomTextCtrl* title = m_frame->m_pTitleText;
    title->SetFocus();
    PumpFor(std::chrono::milliseconds(100));
    title->SelectAll();
    Keys(WXK_DELETE);
    m_frame->m_pRetailPriceText->SetFocus();
    PumpFor(std::chrono::milliseconds(200));
    ProductData lavender;
    CProductManager::GetInstance()->GetProduct(m_plants, m_lavender, lavender);
    EXPECT_FALSE(lavender.mainHeaderIsSet);
    Screenshot(wxT("file_commands_title_emptied"));

    // A new product named and priced, its short description never typed.
    wxTEST_DIALOG(ClickToolAt(m_frame->m_pSearchToolBar, 0), AnsweredWarning(wxYES));
    int32_t added = -1;
    ASSERT_GE(CProductManager::GetInstance()->GetTheSelectedProduct(m_plants, added), 0);
    m_frame->m_pTitleText->SetFocus();
    PumpFor(std::chrono::milliseconds(100));
    wxUIActionSimulator keys;
    keys.Text("Hedge Shears");
    PumpFor(std::chrono::milliseconds(150));
    m_frame->m_pRetailPriceText->SetFocus();
    PumpFor(std::chrono::milliseconds(100));
    m_frame->m_pRetailPriceText->SelectAll();
    keys.Text(InRegion(wxT("19.90")).utf8_str());
    PumpFor(std::chrono::milliseconds(150));
    m_frame->m_pTitleText->SetFocus();
    PumpFor(std::chrono::milliseconds(200));

    // The live shop's data.
    m_chooser.answers.push_back(m_saveDir.Path());
    wxTEST_DIALOG(Choose(ID_MENU_EXPORT_SHOP), AnsweredWarning(wxYES));
    std::map<wxString, wxString> files;
    wxArrayString names;
    wxDir::GetAllFiles(m_saveDir.File(wxT("Garden Shop-server")), &names);
    bool named = false;
    for (const wxString& name : names) {
        const wxString extension = wxFileName(name).GetExt().Lower();
        if (extension != wxT("xml") && extension != wxT("php") && extension != wxT("html")) continue;
        wxString text;
        wxFFile(name).ReadAll(&text, wxConvUTF8);
        EXPECT_FALSE(text.Contains(wxT("<title>Title</title>"))) << name;
        EXPECT_FALSE(text.Contains(wxT("Short Description"))) << name;
        named = named || text.Contains(wxT("Hedge Shears"));
    }
    EXPECT_TRUE(named);

    // The workbook.
    wxTEST_DIALOG(Choose(ID_MENU_EXPORT_XLS), AnsweredWarning(wxYES));
    const wxString listing = m_saveDir.File(wxT("workbook.txt"));
    ASSERT_EQ(0, wxExecute(wxT("/usr/bin/python3 ") + SourceDir() + wxT("/tests/project/read_workbook.py \"") +
                               m_shopDir.File(wxT("Garden Shop.xls")) + wxT("\" \"") + listing + wxT("\""),
                           wxEXEC_SYNC));
    wxString sheets;
    ASSERT_TRUE(wxFFile(listing).ReadAll(&sheets));
    EXPECT_TRUE(sheets.Contains(wxT("\tHedge Shears\n")));
    EXPECT_FALSE(sheets.Contains(wxT("\tShort Description\n")));
    EXPECT_FALSE(sheets.Contains(wxT("\tTitle\n")));
}

TEST_F(FrameFileCommandsTest, UndoAndRedoOfAPriceEditFromTheMenuAndTheTools) {
    wxToolBar* tools = m_frame->GetToolBar();
    auto states = [&] {
        return std::vector<bool>{tools->GetToolEnabled(ID_TOOL_UNDO), m_frame->m_pMenuBar->IsEnabled(ID_MENU_UNDO),
                                 tools->GetToolEnabled(ID_TOOL_REDO), m_frame->m_pMenuBar->IsEnabled(ID_MENU_REDO)};
    };
    auto status = [&] { return m_frame->m_pStatusBar->GetStatusText(0); };
    // The product in the detail view too, then a history that starts here.
    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, m_plants, m_lavender, 0);
    Press('d', wxMOD_CONTROL);
    Press('l', wxMOD_CONTROL);
    CUndoRedoManager::GetInstance()->ClearActions();
    m_frame->SetUpInterface();
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), states());
    // GTK sends no crossing events to a disabled tool: the tool bar's own
    // report of the pointer stands in for the hover here.
    auto hover = [&](int tool) {
        wxCommandEvent enter(wxEVT_TOOL_ENTER, ID_MAIN_TOOLBAR);
        enter.SetEventObject(tools);
        enter.SetInt(tool);
        tools->HandleWindowEvent(enter);
        return status();
    };
    EXPECT_EQ(wxT("No actions to undo"), hover(ID_TOOL_UNDO));
    EXPECT_EQ(wxT("No actions to redo"), hover(ID_TOOL_REDO));
    EXPECT_EQ(wxString(), hover(-1));

    // A price typed into the thumbnail; Undo chosen from the menu while it
    // is still being typed (the field keeps Ctrl+Z for itself) ends the edit
    // as a step of its own and takes it back.
    ProductData before;
    ASSERT_GE(CProductManager::GetInstance()->GetProduct(m_plants, m_lavender, before), 0);
    const wxString oldField = m_frame->m_pRetailPriceText->GetValue();
    const wxString oldDetail = m_frame->m_pProductDetail->GetPriceLabel()->GetLabel();
    const wxString oldThumbnail = Thumbnail(m_plants, m_lavender)->GetPriceDisplayText();
    CProduct* thumbnail = Thumbnail(m_plants, m_lavender);
    thumbnail->LDPrizeText();
    PumpFor(std::chrono::milliseconds(150));
    CCustomTextCtrl* price = thumbnail->GetPriceControl();
    ASSERT_TRUE(price && price->IsShown());
    price->SetFocus();
    price->SelectAll();
    PumpFor(std::chrono::milliseconds(100));
    wxUIActionSimulator keys;
    keys.Text(InRegion(wxT("42.50")).utf8_str());
    PumpFor(std::chrono::milliseconds(250));
    Choose(ID_MENU_UNDO);
    ProductData product;
    ASSERT_GE(CProductManager::GetInstance()->GetProduct(m_plants, m_lavender, product), 0);
    EXPECT_EQ(before.price, product.price);
    EXPECT_EQ(oldField, m_frame->m_pRetailPriceText->GetValue());
    EXPECT_EQ(oldDetail, m_frame->m_pProductDetail->GetPriceLabel()->GetLabel());
    EXPECT_EQ(oldThumbnail, Thumbnail(m_plants, m_lavender)->GetPriceDisplayText());
    EXPECT_EQ((std::vector<bool>{false, false, true, true}), states());
    // The menu leaves the status bar alone.
    EXPECT_EQ(wxString(), status());

    // The pointer over the Redo tool names the step; off the bar the text goes.
    wxUIActionSimulator mouse;
    mouse.MouseMove(ToolCentre(tools, tools->GetToolPos(ID_TOOL_REDO)));
    PumpFor(std::chrono::milliseconds(250));
    const wxString redoText = status();
    EXPECT_FALSE(redoText.empty());
    EXPECT_NE(wxT("No actions to redo"), redoText);
    mouse.MouseMove(m_frame->m_pItemListWindow->GetScreenRect().GetPosition() + wxPoint(300, 300));
    PumpFor(std::chrono::milliseconds(250));
    EXPECT_EQ(wxString(), status());

    // Redo from the tool brings the new price back everywhere.
    ClickToolAt(tools, tools->GetToolPos(ID_TOOL_REDO));
    ASSERT_GE(CProductManager::GetInstance()->GetProduct(m_plants, m_lavender, product), 0);
    EXPECT_EQ(4250, product.price);
    EXPECT_TRUE(m_frame->m_pRetailPriceText->GetValue().Contains(wxT("42"))) << m_frame->m_pRetailPriceText->GetValue();
    EXPECT_TRUE(m_frame->m_pProductDetail->GetPriceLabel()->GetLabel().Contains(wxT("42")));
    EXPECT_TRUE(Thumbnail(m_plants, m_lavender)->GetPriceDisplayText().Contains(wxT("42")));
    EXPECT_EQ(wxT("No actions to redo"), status());
    EXPECT_EQ((std::vector<bool>{true, true, false, false}), states());
    Screenshot(wxT("file_commands_price_redone"));

    // Undo from the tool: nothing further to undo, and the bar says so.
    ClickToolAt(tools, tools->GetToolPos(ID_TOOL_UNDO));
    EXPECT_EQ(wxT("No actions to undo"), status());
    EXPECT_EQ((std::vector<bool>{false, false, true, true}), states());
    // Redo from the Edit menu's key.
    Press('y', wxMOD_CONTROL);
    ASSERT_GE(CProductManager::GetInstance()->GetProduct(m_plants, m_lavender, product), 0);
    EXPECT_EQ(4250, product.price);
}

TEST_F(FrameFileCommandsTest, TheProgressDialogClosesAfterAnOperationUnlessItListsMessages) {
    m_frame->ShowProgress(wxT("Working"), wxT("Progress"), 10, -1, false);
    ASSERT_TRUE(ProgressShown());
    m_frame->StartCloseProgressTimer();
    ExpectProgressClosed();
    m_frame->ShowProgress(wxT("Uploading"), wxT("Upload"), 10, wxID_CANCEL, true);
    m_frame->StartCloseProgressTimer();
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(ProgressShown());
    EXPECT_TRUE(m_frame->m_pGaugeDialog->m_okButton->IsEnabled());
    m_frame->m_pGaugeDialog->HideProgress();
}

TEST_F(FrameFileCommandsTest, ThePropertiesPanelKeepsItsWidthAcrossReopeningsLanguagesAndRestarts) {
    // The owner cannot move the sash: whatever came before, the same shop
    // in the same window gets the same panel.
    // The panel's width once the splitter has laid it out as `wanted`
    // says (or after 30 s); its page shows all it holds across, nothing to
    // scroll sideways.
    const auto panel = [this](const std::function<bool(int)>& wanted) {
        PumpUntil([&] { return wanted(m_frame->m_pPropertiesNotebook->GetSize().x); }, std::chrono::seconds(30));
        wxScrolledWindow* page = m_frame->m_pBasicInfoWindow;
        EXPECT_LE(page->GetVirtualSize().x, page->GetClientSize().x);
        return m_frame->m_pPropertiesNotebook->GetSize().x;
    };
    const auto open = [this](const wxString& file) {
        m_chooser.answers.push_back(m_shopDir.File(file));
        Press('o', wxMOD_CONTROL);
        ASSERT_EQ(m_shopDir.File(file), ShopPath());
    };
    const int width = panel([](int shown) { return shown > 0; });
    const auto same = [&width](int shown) { return shown == width; };
    EXPECT_GE(width, m_frame->m_pPropertiesNotebook->GetBestSize().x);

    // Another shop whose tax category has a long name: the panel makes room
    // for the whole name, and gives it back when the garden shop is opened
    // again.
    wxString shop;
    ASSERT_TRUE(wxFFile(m_shopDir.File(wxT("Garden Shop.vlo"))).ReadAll(&shop));
    const wxString longName = wxT("Plants, seeds and bulbs at the reduced rate");
    ASSERT_GT(shop.Replace(wxT("name=\"Plants\""), wxT("name=\"") + longName + wxT("\"")), 0u);
    ASSERT_TRUE(wxFFile(m_shopDir.File(wxT("Long Taxes.vlo")), wxT("w")).Write(shop));
    std::filesystem::copy(std::string(m_shopDir.File(wxT("Garden Shop_files")).utf8_str()),
                          std::string(m_shopDir.File(wxT("Long Taxes_files")).utf8_str()),
                          std::filesystem::copy_options::recursive);
    open(wxT("Long Taxes.vlo"));
    const int longWidth = panel([&width](int shown) { return shown > width; });
    EXPECT_GT(longWidth, width);
    ASSERT_NE(wxNOT_FOUND, m_frame->m_pTaxCombo->FindString(longName));
    m_frame->m_pTaxCombo->InvalidateBestSize();
    EXPECT_GE(m_frame->m_pTaxCombo->GetSize().x, m_frame->m_pTaxCombo->GetBestSize().x);
    Screenshot(wxT("file_commands_panel_long_tax_name"));
    open(wxT("Garden Shop.vlo"));
    EXPECT_EQ(width, panel(same)) << "reopened";
    Press('n', wxMOD_CONTROL);
    EXPECT_EQ(width, panel(same)) << "new shop";
    open(wxT("Garden Shop.vlo"));

    for (const wxString language : {wxT("German"), wxT("Spanish"), wxT("English")}) {
        ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(language), 0);
        PumpUntil([this] { return !ProgressShown(); }, std::chrono::seconds(30));
        EXPECT_LE(m_frame->m_pBasicInfoWindow->GetSizer()->GetMinSize().x,
                  m_frame->m_pBasicInfoWindow->GetClientSize().x)
            << language;
    }
    EXPECT_EQ(width, panel(same)) << "after German and Spanish";

    // The window made wider and narrower again, then wider and closed; the
    // next start opens it at that size and the shop from Recent Shops.
    m_frame->SetSize(wxSize(1300, 800));
    EXPECT_EQ(width, panel(same)) << "wider";
    m_frame->SetSize(wxSize(1025, 740));
    EXPECT_EQ(width, panel(same)) << "narrower";
    m_frame->SetSize(wxSize(1300, 800));
    PumpUntil([this] { return m_frame->GetSize().x == 1300; }, std::chrono::seconds(30));
    DestroyFrame();
    ASSERT_EQ(1300, ConfigVLO::GetInstance()->GetWindowSettings().width);
    // The program started with the shop of the long name, opened before
    // its window is first shown.
    MakeFrame();
    ASSERT_EQ(0L, CCore::GetInstance()->SetInterfacePointer(m_frame));
    ASSERT_EQ(0L, ProjectManager::GetInstance()->LoadProject(m_shopDir.File(wxT("Long Taxes.vlo"))));
    ShowFrame();
    EXPECT_EQ(longWidth, panel([&longWidth](int shown) { return shown == longWidth; })) << "started with the long name";
    Choose(ID_MENU_RECENT_SHOP_FIRST);
    ASSERT_EQ(m_shopDir.File(wxT("Garden Shop.vlo")), ShopPath());
    EXPECT_EQ(width, panel(same)) << "reopened after the restart";
    Screenshot(wxT("file_commands_panel_after_restart"));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
