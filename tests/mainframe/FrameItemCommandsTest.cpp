// The product and group commands of the main window as the owner reaches
// them (keys, tools, buttons, pop-up items, answered message boxes) over the
// sample shop: the command states on every surface, the search bar, the
// arrows with their counter, the detail page's guard, adding, deleting and
// moving with undo, the pop-up menus and the item grid.
#include "FrameAnswers.h"
#include "SampleShopFixture.h"

#include "controls/ControlSwitch.h"
#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "controls/ItemsGrid.h"
#include "dialogs/OwnerQuestionsDialog.h"
#include "dialogs/WarningDialog.h"
#include "foundation/Platform.h"
#include "mainframe/FrameMenus.h"
#include "mainframe/ProductCommandStates.h"
#include "mainframe/VostrellApp.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "views/CategoriesCollection.h"
#include "views/CategoryPanel.h"
#include "views/CollapsableHeaderForVLO.h"
#include "views/Product.h"
#include "views/ProductDetail.h"

#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>

namespace vostrell {
namespace test {
namespace {

// ---- The decision, case by case -------------------------------------------------------

TEST(ProductCommandStatesTest, TheSelectionDecidesWhichCommandsAreEnabled) {
    using Ids = std::set<int>;
    const Ids list = {ID_MENU_MORE_OPTIONS};  // the first page of each notebook is shown
    auto with = [](Ids ids, std::initializer_list<int> more) {
        ids.insert(more);
        return ids;
    };
    const Ids addProduct = {2, 34, 31}, addCategory = {3, 35, 32}, erase = {4, 10, 44, 55};
    auto join = [](std::initializer_list<Ids> sets) {
        Ids all;
        for (const Ids& set : sets) all.insert(set.begin(), set.end());
        return all;
    };
    CatalogueSelection product;  // one filled product of a group of three, owner-made products
    product.productSelected = true;
    product.productsInCategory = 3;
    product.categoryCount = 2;
    product.targetCategory = true;

    struct Row {
        const char* what;
        std::function<void(CatalogueSelection&)> change;
        Ids enabled;
    };
    const Row rows[] = {
        {"one product, owner adds products", [](CatalogueSelection&) {},
         join({addProduct, addCategory, erase, with(list, {15, 21})})},
        {"created by the program: one filled product of three",
         [](CatalogueSelection& s) { s.autogeneration = true; }, join({erase, with(list, {15, 21})})},
        {"created by the program: the blank product",
         [](CatalogueSelection& s) {
             s.autogeneration = true;
             s.productBlank = true;
             s.blankProductsInTarget = 1;
         },
         with(list, {21})},
        {"created by the program: the only product of its group",
         [](CatalogueSelection& s) {
             s.autogeneration = true;
             s.productsInCategory = 1;
         },
         with(list, {15, 21})},
        {"one of two groups selected, nothing blank",
         [](CatalogueSelection& s) {
             s.productSelected = false;
             s.categorySelected = true;
         },
         join({addProduct, addCategory, erase, list})},
        {"the only group selected",
         [](CatalogueSelection& s) {
             s.productSelected = false;
             s.categorySelected = true;
             s.categoryCount = 1;
         },
         join({addProduct, addCategory, list})},
        {"the only group selected, created by the program",
         [](CatalogueSelection& s) {
             s.autogeneration = true;
             s.productSelected = false;
             s.categorySelected = true;
             s.categoryCount = 1;
         },
         list},
        {"a blank group and a blank product exist",
         [](CatalogueSelection& s) {
             s.blankCategories = 1;
             s.blankProductsInTarget = 1;
         },
         join({erase, with(list, {15, 21})})},
        {"nothing selected or highlighted",
         [](CatalogueSelection& s) {
             s.productSelected = false;
             s.targetCategory = false;
             s.copied = CopiedProduct::Filled;
         },
         join({addCategory, with(list, {16})})},
        {"one filled product copied", [](CatalogueSelection& s) { s.copied = CopiedProduct::Filled; },
         join({addProduct, addCategory, erase, with(list, {15, 16, 21})})},
        {"one blank product copied, the group holds a blank one",
         [](CatalogueSelection& s) {
             s.copied = CopiedProduct::Blank;
             s.blankProductsInTarget = 1;
         },
         join({addCategory, erase, with(list, {15, 21})})},
        {"one blank product copied, the group holds none",
         [](CatalogueSelection& s) { s.copied = CopiedProduct::Blank; },
         join({addProduct, addCategory, erase, with(list, {15, 16, 21})})},
        {"the detail page shown", [](CatalogueSelection& s) { s.itemPage = 1; },
         join({addProduct, addCategory, erase, with(list, {15, 20})})},
        {"the grid page and More Options shown",
         [](CatalogueSelection& s) {
             s.itemPage = 2;
             s.propertiesPage = 1;
         },
         join({addProduct, addCategory, erase, Ids{15, 20, 47}})},
    };
    for (const Row& row : rows) {
        CatalogueSelection selection = product;
        row.change(selection);
        EXPECT_EQ(row.enabled, EnabledCommandIds(DecideProductCommandStates(selection))) << row.what;
    }
    EXPECT_EQ(wxT(" 001 / 003 "), ArrowCounterText(1, 3));
    EXPECT_EQ(wxT(" 007 / 012 "), ArrowCounterText(7, 12));
    EXPECT_EQ(wxT(" 1000 / 1200 "), ArrowCounterText(1000, 1200));
    // No product shown (a shop just opened, an empty group): no count.
    EXPECT_EQ(wxT(""), ArrowCounterText(0, 0));
    EXPECT_EQ(wxT(""), ArrowCounterText(0, 3));
}

// ---- The real frame over the sample shop -------------------------------------------------

class FrameItemCommandsTest : public SampleShopFixture {
protected:
    void SetUp() override {
        SampleShopFixture::SetUp();
        // The owner is asked as the program asks them.
        AskAsTheProgramDoes();
        LoadSampleShop();
    }

    static int Shown(int32_t group) {
        int32_t shown = 0;
        CProductManager::GetInstance()->GetShowedProductAmount(group, shown);
        return shown;
    }

    // A click on a thumbnail.
    void Select(int32_t group, int32_t product) {
        CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, group, product, 0);
        PumpFor(std::chrono::milliseconds(100));
    }
    // One more product selected beside the selection (the item list has no
    // gesture for it yet; the model has).
    void AddToSelection(int32_t group, int32_t product) {
        ASSERT_GE(CProductManager::GetInstance()->AddSelectedProduct(group, product), 0);
        PumpFor(std::chrono::milliseconds(50));
    }
    void SelectGroup(int32_t group) {
        CCategoriesCollection::OnSelectCategory(m_frame->m_pCategoriesCollection, group);
        PumpFor(std::chrono::milliseconds(100));
    }

    // A key pressed while the item list has the focus.
    void Press(int key, int modifiers = wxMOD_NONE) {
        m_frame->m_pItemListWindow->SetFocus();
        PumpFor(std::chrono::milliseconds(50));
        wxUIActionSimulator keys;
        keys.Char(key, modifiers);
        PumpFor(std::chrono::milliseconds(200));
    }
    void Click(wxWindow* window) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
        PumpFor(std::chrono::milliseconds(50));
        mouse.MouseClick();
        PumpFor(std::chrono::milliseconds(200));
    }
    // A click on the tool at a position of a native tool bar.
    void ClickTool(wxToolBar* toolBar, int position) { ClickToolAt(toolBar, position); }
    // A click on a tab of the item notebook.
    void ClickTab(int page) {
        wxNotebook* notebook = m_frame->m_pItemNotebook;
        wxPoint at(-1, -1);
        for (int y = 2; y < 60 && at.x < 0; y += 3)
            for (int x = 2; x < notebook->GetSize().x && at.x < 0; x += 5)
                if (notebook->HitTest(wxPoint(x, y)) == page) at = wxPoint(x + 10, y + 6);
        ASSERT_GE(at.x, 0) << "no tab " << page;
        wxUIActionSimulator mouse;
        mouse.MouseMove(notebook->ClientToScreen(at));
        PumpFor(std::chrono::milliseconds(50));
        mouse.MouseClick();
        PumpFor(std::chrono::milliseconds(200));
    }
    // A pop-up item chosen: its menu prepared for the target as a right
    // click prepares it, then the item's command.
    void Choose(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
        PumpFor(std::chrono::milliseconds(150));
    }

    // The enabled state of an id on each surface that carries it.
    std::map<wxString, bool> SurfaceStates(int id) {
        std::map<wxString, bool> states;
        if (m_frame->m_pSearchToolBar->FindById(id))
            states[wxT("tool")] = m_frame->m_pSearchToolBar->GetToolEnabled(id);
        if (m_frame->m_pMenuBar->FindItem(id)) states[wxT("menu")] = m_frame->m_pMenuBar->IsEnabled(id);
        for (wxMenu* popup : {m_frame->m_pBackgroundPopupMenu, m_frame->m_pCategoryPopupMenu,
                              m_frame->m_pProductPopupMenu})
            if (popup->FindItem(id)) states[wxT("pop-up")] = popup->IsEnabled(id);
        return states;
    }
    // Every product command's surfaces agree with the decision for the
    // selection the frame shows now.
    void ExpectSurfacesFollowTheDecision(const char* what) {
        const std::set<int> enabled = EnabledCommandIds(DecideProductCommandStates(ReadCatalogueSelection(
            m_frame->m_pItemNotebook->GetSelection(), m_frame->m_pPropertiesNotebook->GetSelection())));
        for (int id : ProductCommandIds())
            for (const auto& surface : SurfaceStates(id))
                EXPECT_EQ(enabled.count(id) != 0, surface.second) << what << ": id " << id << " on the " << surface.first;
    }

    std::vector<bool> Arrows() {
        std::vector<bool> states;
        for (wxBitmapButton* arrow :
             {m_frame->m_pFirstButton, m_frame->m_pPrevButton, m_frame->m_pNextButton, m_frame->m_pLastButton})
            states.push_back(arrow->IsEnabled());
        for (int id : {ID_MENU_FIRST_PRODUCT, ID_MENU_PREVIOUS_PRODUCT, ID_MENU_NEXT_PRODUCT, ID_MENU_LAST_PRODUCT})
            EXPECT_EQ(states[id - ID_MENU_FIRST_PRODUCT], m_frame->m_pMenuBar->IsEnabled(id)) << id;
        return states;
    }
    wxString Counter() { return m_frame->m_pCounterLabel->GetLabel(); }

    static int UndoSteps() {
        int undoCount = -1, redoCount = 0;
        wxArrayString undoTexts, redoTexts;
        CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
        return int(undoTexts.size());
    }
    void Undo() {
        ASSERT_GE(CUndoRedoManager::GetInstance()->Undo(), 0);
        PumpFor(std::chrono::milliseconds(200));
    }

};

TEST_F(FrameItemCommandsTest, EveryProductCommandFollowsTheSelectionOnEverySurface) {
    const int32_t plants = Group(wxT("Plants"));
    // A product: the decision holds on the tools, the menus and the pop-ups.
    Select(plants, Product(plants, wxT("Lavender")));
    Press('r', wxMOD_CONTROL);  // to the pages view and back
    ASSERT_TRUE(m_frame->m_pViewSwitch->GetState());
    for (int id : ProductCommandIds())
        for (const auto& surface : SurfaceStates(id))
            EXPECT_FALSE(surface.second) << "pages view: id " << id << " on the " << surface.first;
    for (int id : {ID_MENU_FIRST_PRODUCT, ID_MENU_PREVIOUS_PRODUCT, ID_MENU_NEXT_PRODUCT, ID_MENU_LAST_PRODUCT})
        EXPECT_FALSE(m_frame->m_pMenuBar->IsEnabled(id)) << id;
    Screenshot(wxT("item_commands_pages_view"));
    Press('r', wxMOD_CONTROL);
    ASSERT_FALSE(m_frame->m_pViewSwitch->GetState());
    EXPECT_TRUE(m_frame->m_pSearchBarPanel->IsShown());
    ExpectSurfacesFollowTheDecision("one product");
    EXPECT_TRUE(m_frame->m_pSearchToolBar->GetToolEnabled(ID_TOOL_ERASE));
    EXPECT_TRUE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_PRODUCT_DETAIL));

    // A group: Delete stays, Copy and Product Detail go.
    SelectGroup(Group(wxT("Garden Tools")));
    m_frame->SetUpInterface();
    ExpectSurfacesFollowTheDecision("one group");
    EXPECT_FALSE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_COPY_PRODUCT));

    // Turning the properties notebook flips its two menu items.
    Press('w', wxMOD_CONTROL);
    EXPECT_EQ(1, m_frame->m_pPropertiesNotebook->GetSelection());
    EXPECT_TRUE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_BASIC_INFO));
    EXPECT_FALSE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_MORE_OPTIONS));
    Press('q', wxMOD_CONTROL);
    EXPECT_EQ(0, m_frame->m_pPropertiesNotebook->GetSelection());
    EXPECT_FALSE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_BASIC_INFO));
    EXPECT_TRUE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_MORE_OPTIONS));
    Screenshot(wxT("item_commands_group_selected"));
}

TEST_F(FrameItemCommandsTest, SearchForRoseFindsTheRoseAndClearShowsAllAgain) {
    const int32_t plants = Group(wxT("Plants")), tools = Group(wxT("Garden Tools"));
    ASSERT_EQ(4, Shown(plants));
    // Typed while the detail page is shown: the list comes back to show
    // the results, and the typing goes on in the search field.
    Select(plants, Product(plants, wxT("Lavender")));
    Press('d', wxMOD_CONTROL);
    ASSERT_EQ(1, m_frame->m_pItemNotebook->GetSelection());
    m_frame->m_pSearchInChoice->SetSelection(1);  // Title
    m_frame->m_pSearchText->SetFocus();
    PumpFor(std::chrono::milliseconds(100));
    wxUIActionSimulator keys;
    keys.Text("Rose");
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(0, m_frame->m_pItemNotebook->GetSelection());
    EXPECT_EQ(m_frame->m_pSearchText, wxWindow::FindFocus());
    EXPECT_EQ(wxT("Rose"), m_frame->m_pSearchText->GetRealValue());
    EXPECT_EQ(1, Shown(plants));
    EXPECT_EQ(0, Shown(tools));
    EXPECT_TRUE(Thumbnail(plants, Product(plants, wxT("Red Rose")))->IsShown());
    EXPECT_FALSE(Thumbnail(plants, Product(plants, wxT("Lavender")))->IsShown());
    EXPECT_TRUE(m_frame->m_pClearSearchButton->IsEnabled());
    Screenshot(wxT("item_commands_search_rose"));

    Click(m_frame->m_pClearSearchButton);
    EXPECT_EQ(4, Shown(plants));
    EXPECT_EQ(4, Shown(tools));
    EXPECT_TRUE(m_frame->m_pSearchText->GetRealValue().empty());
    EXPECT_FALSE(m_frame->m_pClearSearchButton->IsEnabled());
    EXPECT_TRUE(Thumbnail(plants, Product(plants, wxT("Lavender")))->IsShown());
}

TEST_F(FrameItemCommandsTest, MainPageProductsNeedsNoTextAndClearGoesBackToAllFields) {
    m_frame->m_pSearchText->ChangeValue(wxT("Spade"));
    m_frame->m_pSearchInChoice->SetSelection(6);
    wxCommandEvent chosen(wxEVT_CHOICE, ID_INTERFAZ_SEARCH_IN);
    chosen.SetEventObject(m_frame->m_pSearchInChoice);
    chosen.SetInt(6);
    m_frame->m_pSearchInChoice->ProcessWindowEvent(chosen);
    PumpFor(std::chrono::milliseconds(150));
    EXPECT_FALSE(m_frame->m_pSearchText->IsEnabled());
    EXPECT_TRUE(m_frame->m_pSearchText->GetRealValue().empty());
    EXPECT_TRUE(m_frame->m_pClearSearchButton->IsEnabled());
    // Only the products on the homepage stay.
    ProductStore all;
    CProductManager::GetInstance()->GetAllProducts(all);
    int featured = 0, shown = 0;
    for (const auto& group : all)
        for (const auto& product : group.second) {
            if (product.second.flags & PRODUCT_FLAG_STAR) ++featured;
            if (product.second.show) ++shown;
        }
    EXPECT_GT(featured, 0);
    EXPECT_EQ(featured, shown);
    Screenshot(wxT("item_commands_main_page_products"));

    Click(m_frame->m_pClearSearchButton);
    EXPECT_EQ(0, m_frame->m_pSearchInChoice->GetSelection());
    EXPECT_TRUE(m_frame->m_pSearchText->IsEnabled());
    EXPECT_EQ(4, Shown(Group(wxT("Plants"))));
}

TEST_F(FrameItemCommandsTest, ArrowsAndCounterInAGroupOfThreeAndTheDeletionAsksAndUndoes) {
    const int32_t tools = Group(wxT("Garden Tools"));
    const int32_t rake = Product(tools, wxT("Rake"));
    ASSERT_TRUE(Thumbnail(tools, rake)->HasImage());
    // The shop just opened: no product is shown, none is counted.
    EXPECT_EQ(wxT(""), Counter());
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), Arrows());

    // No leaves the product, and so does Enter pressed by habit (No has the
    // focus); Yes deletes it, as one step.
    Select(tools, rake);
    wxString asked;
    wxTEST_DIALOG(Press(WXK_DELETE, wxMOD_SHIFT), AnsweredWarning(wxNO, &asked));
    EXPECT_EQ(wxT("Warning: Are you sure you want to delete this item?"), asked);
    ASSERT_EQ(4u, ProductsOf(tools).size());
    int byEnter = 0;
    wxTEST_DIALOG(Press(WXK_DELETE, wxMOD_SHIFT), AnsweredByEnter(&byEnter));
    EXPECT_EQ(wxNO, byEnter);
    ASSERT_EQ(4u, ProductsOf(tools).size());
    const int steps = UndoSteps();
    wxTEST_DIALOG(ClickTool(m_frame->m_pSearchToolBar, 2), AnsweredWarning(wxYES));
    ASSERT_EQ(3u, ProductsOf(tools).size());
    EXPECT_EQ(steps + 1, UndoSteps());
    EXPECT_FALSE(m_frame->m_pSearchToolBar->GetToolEnabled(ID_TOOL_ERASE));
    EXPECT_FALSE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_COPY_PRODUCT));

    // Three products: the counter counts within the group.
    const std::vector<int32_t> three = ProductsOf(tools);
    Select(tools, three[0]);
    EXPECT_EQ(wxT(" 001 / 003 "), Counter());
    EXPECT_EQ((std::vector<bool>{false, false, true, true}), Arrows());
    Screenshot(wxT("item_commands_counter_first_of_three"));
    Press(WXK_RIGHT, wxMOD_ALT);
    EXPECT_EQ(wxT(" 002 / 003 "), Counter());
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), Arrows());
    EXPECT_EQ(Title(tools, three[1]), m_frame->m_pTitleText->GetValue());
    Press(WXK_DOWN, wxMOD_ALT);
    EXPECT_EQ(wxT(" 003 / 003 "), Counter());
    EXPECT_EQ((std::vector<bool>{true, true, false, false}), Arrows());
    Click(m_frame->m_pFirstButton);
    EXPECT_EQ(wxT(" 001 / 003 "), Counter());
    int32_t group = -1, selected = -1;
    ASSERT_GE(CProductManager::GetInstance()->GetTheSelectedProduct(group, selected), 0);
    EXPECT_EQ(three[0], selected);

    // Undo brings the rake back with its picture.
    Undo();
    while (ProductsOf(tools).size() == 3u && UndoSteps() > steps) Undo();
    ASSERT_EQ(4u, ProductsOf(tools).size());
    ProductData restored;
    ASSERT_GE(CProductManager::GetInstance()->GetProduct(tools, rake, restored), 0);
    EXPECT_EQ(wxT("Rake"), restored.mainHeader);
    EXPECT_TRUE(restored.images[0].isSet);
    ASSERT_NE(nullptr, Thumbnail(tools, rake));
    EXPECT_TRUE(Thumbnail(tools, rake)->HasImage());
}

// Selects the first two characters of the field that has the keys and
// presses Shift+Del, as an owner cutting them would; the question it
// brought, if any (answered Yes), else empty.
wxString CutTwoCharactersWithShiftDel() {
    wxUIActionSimulator keys;
    keys.Char(WXK_HOME);
    keys.Char(WXK_RIGHT, wxMOD_SHIFT);
    keys.Char(WXK_RIGHT, wxMOD_SHIFT);
    PumpFor(std::chrono::milliseconds(150));
    wxString asked;
    wxTEST_DIALOG(
        {
            keys.Char(WXK_DELETE, wxMOD_SHIFT);
            PumpFor(std::chrono::milliseconds(300));
        },
        AnsweredWarning(wxYES, &asked).Optional());
    return asked;
}

// Shift+Del is the usual "cut" key of a text field. With the caret in the
// product's title or price it cuts there: no deletion question, no product
// gone.
TEST_F(FrameItemCommandsTest, ShiftDelInATextFieldCutsThereAndDeletesNothing) {
    const int32_t tools = Group(wxT("Garden Tools"));
    const int32_t rake = Product(tools, wxT("Rake"));
    Select(tools, rake);
    const size_t products = ProductsOf(tools).size();
    const struct {
        const char* what;
        CCustomTextCtrl* field;
    } fields[] = {{"title", m_frame->m_pTitleText}, {"retail price", m_frame->m_pRetailPriceText}};
    for (const auto& f : fields) {
        Click(f.field);
        ASSERT_EQ(f.field, wxWindow::FindFocus()) << f.what;
        const wxString before = f.field->GetValue();
        ASSERT_GE(before.length(), 2u) << f.what;
        const wxString asked = CutTwoCharactersWithShiftDel();
        EXPECT_TRUE(asked.empty()) << f.what << " asked: " << asked;
        EXPECT_EQ(products, ProductsOf(tools).size()) << f.what;
        EXPECT_EQ(before.Mid(2), f.field->GetValue()) << f.what;
        wxString clipboard;
        {
            wxClipboardLocker locker;
            wxTextDataObject data;
            if (!!locker && wxTheClipboard->GetData(data)) clipboard = data.GetText();
        }
        EXPECT_EQ(before.Left(2), clipboard) << f.what;
    }
}

// The same key right after another window had the keyboard (the browser
// of Preview came in front and went away): the toolkit then knows no
// focused window while the title still gets the keys, and Shift+Del must
// still cut there instead of asking to delete the product.
TEST_F(FrameItemCommandsTest, ShiftDelCutsInTheTitleAfterAnotherWindowHadTheKeyboard) {
    const int32_t tools = Group(wxT("Garden Tools"));
    const int32_t rake = Product(tools, wxT("Rake"));
    Select(tools, rake);
    const size_t products = ProductsOf(tools).size();
    CCustomTextCtrl* title = m_frame->m_pTitleText;
    Click(title);
    ASSERT_EQ(title, wxWindow::FindFocus());
    const wxString before = title->GetValue();
    ASSERT_GE(before.length(), 2u);

    // A browser's window takes the keyboard and closes again.
    auto* browser = new wxFrame(nullptr, wxID_ANY, wxT("Browser"), wxPoint(1200, 900), wxSize(300, 200));
    auto* page = new wxTextCtrl(browser, wxID_ANY, wxT("preview"));
    browser->Show();
    PumpFor(std::chrono::milliseconds(300));
    page->SetFocus();
    PumpFor(std::chrono::milliseconds(300));
    ASSERT_EQ(page, wxWindow::FindFocus());
    browser->Destroy();
    PumpFor(std::chrono::milliseconds(300));
    // Back in the title, the owner cuts two characters.
    const wxString asked = CutTwoCharactersWithShiftDel();
    EXPECT_TRUE(asked.empty()) << "asked: " << asked;
    EXPECT_EQ(products, ProductsOf(tools).size());
    EXPECT_EQ(before.Mid(2), title->GetValue());
    wxString clipboard;
    {
        wxClipboardLocker locker;
        wxTextDataObject data;
        if (!!locker && wxTheClipboard->GetData(data)) clipboard = data.GetText();
    }
    EXPECT_EQ(before.Left(2), clipboard);
    Screenshot(wxT("item_commands_shift_del_after_browser"));
}

// Clicks on thumbnails, and the products shown one after the other in the
// detail page (their descriptions loaded into the editor), record only
// selection and page steps (a selection is undoable): no edit of a product,
// and no product changes.
TEST_F(FrameItemCommandsTest, ClickingThroughProductsRecordsNoEdit) {
    const int32_t plants = Group(wxT("Plants"));
    std::vector<ProductData> before;
    for (int32_t id : ProductsOf(plants)) {
        before.emplace_back();
        ASSERT_GE(CProductManager::GetInstance()->GetProduct(plants, id, before.back()), 0);
    }
    m_frame->m_pItemListWindow->Scroll(0, 0);
    PumpFor(std::chrono::milliseconds(100));
    for (int32_t id : ProductsOf(plants)) {
        CProduct* thumbnail = Thumbnail(plants, id);
        ASSERT_NE(nullptr, thumbnail);
        Click(thumbnail);
        int32_t group = -1, selected = -1;
        ASSERT_GE(CProductManager::GetInstance()->GetTheSelectedProduct(group, selected), 0);
        EXPECT_EQ(id, selected);
    }
    Choose(ID_MENU_PRODUCT_DETAIL);
    ASSERT_EQ(1, m_frame->m_pItemNotebook->GetSelection());
    Click(m_frame->m_pFirstButton);
    for (size_t k = 1; k < ProductsOf(plants).size(); ++k) Click(m_frame->m_pNextButton);
    Press('l', wxMOD_CONTROL);

    int undoCount = -1, redoCount = 0;
    wxArrayString undoTexts, redoTexts;
    CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
    EXPECT_FALSE(undoTexts.empty());
    for (const wxString& text : undoTexts)
        EXPECT_TRUE(text.StartsWith(wxT("Select product")) || text.StartsWith(wxT("Deselect product")) ||
                    text.StartsWith(wxT("Set page")))
            << text;
    const std::vector<int32_t> ids = ProductsOf(plants);
    ASSERT_EQ(before.size(), ids.size());
    for (size_t k = 0; k < ids.size(); ++k) {
        ProductData now;
        ASSERT_GE(CProductManager::GetInstance()->GetProduct(plants, ids[k], now), 0);
        EXPECT_EQ(before[k].fullDescription, now.fullDescription) << before[k].mainHeader;
        EXPECT_EQ(before[k].mainHeader, now.mainHeader);
        EXPECT_EQ(before[k].price, now.price) << before[k].mainHeader;
    }
}

TEST_F(FrameItemCommandsTest, DeletingSeveralProductsIsOneStepAndUndoBringsAllBack) {
    const int32_t plants = Group(wxT("Plants"));
    const std::vector<int32_t> before = ProductsOf(plants);
    Select(plants, before[0]);
    AddToSelection(plants, before[2]);
    const int steps = UndoSteps();
    wxTEST_DIALOG(Press(WXK_DELETE, wxMOD_SHIFT), AnsweredWarning(wxYES));
    ASSERT_EQ(2u, ProductsOf(plants).size());
    EXPECT_EQ(steps + 1, UndoSteps());
    Undo();
    EXPECT_EQ(before, ProductsOf(plants));
    for (int32_t id : {before[0], before[2]}) {
        ASSERT_NE(nullptr, Thumbnail(plants, id));
        EXPECT_TRUE(Thumbnail(plants, id)->HasImage()) << Title(plants, id);
    }
}

TEST_F(FrameItemCommandsTest, ProductDetailOpensForOneProductOnly) {
    const int32_t plants = Group(wxT("Plants"));
    const int32_t rose = Product(plants, wxT("Red Rose")), fern = Product(plants, wxT("Boston Fern"));
    const wxString refused = wxT("Warning: \nYou must select a product to view the Product Detail tab.");

    // None selected: the menu item is off and a click on the tab is refused.
    EXPECT_FALSE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_PRODUCT_DETAIL));
    wxString shown;
    wxTEST_DIALOG(ClickTab(1), AnsweredWarning(wxYES, &shown));
    EXPECT_EQ(refused, shown);
    EXPECT_EQ(0, m_frame->m_pItemNotebook->GetSelection());

    // Two selected: Show Detail of the product menu is refused too.
    Select(plants, rose);
    AddToSelection(plants, fern);
    ASSERT_TRUE(m_frame->PrepareProductPopup(plants, fern));
    shown.clear();
    wxTEST_DIALOG(Choose(ID_POPUP_SHOW_DETAIL), AnsweredWarning(wxYES, &shown));
    EXPECT_EQ(refused, shown);
    EXPECT_EQ(0, m_frame->m_pItemNotebook->GetSelection());

    // One selected: the page opens on it.
    Select(plants, rose);
    ASSERT_TRUE(m_frame->PrepareProductPopup(plants, rose));
    Choose(ID_POPUP_SHOW_DETAIL);
    EXPECT_EQ(1, m_frame->m_pItemNotebook->GetSelection());
    EXPECT_EQ(wxT(" 001 / 004 "), Counter());
    for (int id : {ID_MENU_COPY_PRODUCT, ID_MENU_PASTE_PRODUCT, ID_MENU_ADD_CATEGORY, ID_MENU_PRODUCT_DETAIL})
        EXPECT_FALSE(m_frame->m_pMenuBar->IsEnabled(id)) << id;
    EXPECT_FALSE(m_frame->m_pSearchToolBar->GetToolEnabled(ID_TOOL_ADD_CATEGORY));
    EXPECT_TRUE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_PRODUCT_LIST));
    Screenshot(wxT("item_commands_product_detail"));

    // Back to the list: Copy and Product Detail return.
    Press('l', wxMOD_CONTROL);
    EXPECT_EQ(0, m_frame->m_pItemNotebook->GetSelection());
    EXPECT_TRUE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_COPY_PRODUCT));
    EXPECT_TRUE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_PRODUCT_DETAIL));
    EXPECT_FALSE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_PRODUCT_LIST));
}

TEST_F(FrameItemCommandsTest, MoveToCategoryListsTheOtherGroupsInOrderAndUndoes) {
    const int32_t plants = Group(wxT("Plants"));
    const int32_t lavender = Product(plants, wxT("Lavender"));
    Select(plants, lavender);
    ASSERT_TRUE(m_frame->PrepareProductPopup(plants, lavender));
    wxMenu* sub = m_frame->m_pMoveToCategoryMenu;
    ASSERT_EQ(3u, sub->GetMenuItemCount());
    const wxString expected[] = {wxT("Seeds & Bulbs"), wxT("Garden Tools"), wxT("Pots & Planters")};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(102 + int(i), sub->FindItemByPosition(i)->GetId());
        EXPECT_EQ(expected[i], sub->FindItemByPosition(i)->GetItemLabelText());
    }

    Choose(103);
    const int32_t tools = Group(wxT("Garden Tools"));
    EXPECT_EQ(3u, ProductsOf(plants).size());
    ASSERT_EQ(5u, ProductsOf(tools).size());
    EXPECT_NE(nullptr, Thumbnail(tools, ProductsOf(tools).back()));

    // Built again for a product of another group, with fewer items.
    const int32_t seeds = Group(wxT("Seeds & Bulbs"));
    ASSERT_TRUE(m_frame->PrepareProductPopup(seeds, ProductsOf(seeds).front()));
    EXPECT_EQ(3u, sub->GetMenuItemCount());
    EXPECT_EQ(wxT("Plants"), sub->FindItemByPosition(0)->GetItemLabelText());

    Undo();
    EXPECT_EQ(4u, ProductsOf(plants).size());
    EXPECT_EQ(4u, ProductsOf(tools).size());
    EXPECT_NE(nullptr, Thumbnail(plants, lavender));
}

TEST_F(FrameItemCommandsTest, PopupLabelsFlipWithTheTargetsState) {
    const int32_t plants = Group(wxT("Plants"));
    auto label = [](wxMenu* menu, int id) { return menu->FindItem(id)->GetItemLabelText(); };

    ASSERT_TRUE(m_frame->PrepareCategoryPopup(plants));
    EXPECT_EQ(wxT("Collapse Category"), label(m_frame->m_pCategoryPopupMenu, ID_POPUP_EXPAND_CATEGORY));
    EXPECT_EQ(ID_POPUP_EXPAND_CATEGORY, m_frame->m_pCategoryPopupMenu->FindItemByPosition(2)->GetId());
    Choose(ID_POPUP_EXPAND_CATEGORY);
    ASSERT_TRUE(m_frame->PrepareCategoryPopup(plants));
    EXPECT_EQ(wxT("Expand Category"), label(m_frame->m_pCategoryPopupMenu, ID_POPUP_EXPAND_CATEGORY));
    Choose(ID_POPUP_EXPAND_CATEGORY);
    ASSERT_TRUE(m_frame->PrepareCategoryPopup(plants));
    EXPECT_EQ(wxT("Collapse Category"), label(m_frame->m_pCategoryPopupMenu, ID_POPUP_EXPAND_CATEGORY));

    // The rose is featured and published: both items offer the opposite.
    const int32_t rose = Product(plants, wxT("Red Rose")), lavender = Product(plants, wxT("Lavender"));
    Select(plants, rose);
    AddToSelection(plants, lavender);
    ASSERT_TRUE(m_frame->PrepareProductPopup(plants, rose));
    bool star = false, upload = false;
    CProductManager::GetInstance()->GetStar(plants, rose, star);
    CProductManager::GetInstance()->GetUpload(plants, rose, upload);
    ASSERT_TRUE(star);
    EXPECT_EQ(star ? wxT("Don't Show on Shop Homepage") : wxT("Show on Shop Homepage"),
              label(m_frame->m_pProductPopupMenu, ID_POPUP_FEATURE_PRODUCT));
    EXPECT_EQ(upload ? wxT("Don't Publish Product") : wxT("Publish Product"),
              label(m_frame->m_pProductPopupMenu, ID_POPUP_UPLOAD_PRODUCT));
    EXPECT_EQ(ID_POPUP_FEATURE_PRODUCT, m_frame->m_pProductPopupMenu->FindItemByPosition(3)->GetId());
    EXPECT_EQ(ID_POPUP_UPLOAD_PRODUCT, m_frame->m_pProductPopupMenu->FindItemByPosition(4)->GetId());

    // Don't Show clears the flag of both selected products, after the
    // owner agreed to change several, and the box.
    wxString asked;
    wxTEST_DIALOG(Choose(ID_POPUP_FEATURE_PRODUCT), AnsweredWarning(wxYES, &asked));
    EXPECT_TRUE(asked.Contains(wxT("applied to all the selected products"))) << asked;
    for (int32_t id : {rose, lavender}) {
        CProductManager::GetInstance()->GetStar(plants, id, star);
        EXPECT_FALSE(star) << Title(plants, id);
        EXPECT_FALSE(Thumbnail(plants, id)->GetStar());
    }
    EXPECT_FALSE(m_frame->m_pFeaturedCheck->GetValue());
    ASSERT_TRUE(m_frame->PrepareProductPopup(plants, rose));
    EXPECT_EQ(wxT("Show on Shop Homepage"), label(m_frame->m_pProductPopupMenu, ID_POPUP_FEATURE_PRODUCT));

    // Declined, nothing changes, the box included.
    wxTEST_DIALOG(Choose(ID_POPUP_UPLOAD_PRODUCT), AnsweredWarning(wxNO));
    CProductManager::GetInstance()->GetUpload(plants, lavender, star);
    EXPECT_EQ(upload, star);
    EXPECT_EQ(upload, m_frame->m_pPublishCheck->GetValue());
    // Publish flips the same way.
    wxTEST_DIALOG(Choose(ID_POPUP_UPLOAD_PRODUCT), AnsweredWarning(wxYES));
    CProductManager::GetInstance()->GetUpload(plants, lavender, star);
    EXPECT_EQ(!upload, star);
    EXPECT_EQ(!upload, m_frame->m_pPublishCheck->GetValue());
    ASSERT_TRUE(m_frame->PrepareProductPopup(plants, rose));
    EXPECT_EQ(upload ? wxT("Publish Product") : wxT("Don't Publish Product"),
              label(m_frame->m_pProductPopupMenu, ID_POPUP_UPLOAD_PRODUCT));
}

TEST_F(FrameItemCommandsTest, ARightClickOnAThumbnailOffersItsMenuAndAKeyChoosesAnItem) {
    const int32_t plants = Group(wxT("Plants"));
    const int32_t lavender = Product(plants, wxT("Lavender"));
    bool star = true;
    CProductManager::GetInstance()->GetStar(plants, lavender, star);
    ASSERT_FALSE(star);
    CProduct* thumbnail = Thumbnail(plants, lavender);
    ASSERT_NE(nullptr, thumbnail);
    m_frame->m_pItemListWindow->Scroll(0, 0);
    PumpFor(std::chrono::milliseconds(100));

    // While the menu is open: what it offers, then Down to its fourth item
    // and Return, as the owner would.
    wxString featuredLabel;
    size_t moveTargets = 0;
    // Keys are sent once the menu is on the screen, however long the click
    // takes to arrive: keys sent before are lost and leave the menu open.
    wxTimer keys;
    int mappedTicks = 0;
    keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxMenu* popup = m_frame->m_pProductPopupMenu;
        if (!popup->m_popupShown || !popup->m_menu || !gtk_widget_get_mapped(popup->m_menu) || ++mappedTicks < 3)
            return;
        keys.Stop();
        featuredLabel = m_frame->m_pProductPopupMenu->FindItem(ID_POPUP_FEATURE_PRODUCT)->GetItemLabelText();
        moveTargets = m_frame->m_pMoveToCategoryMenu->GetMenuItemCount();
        wxUIActionSimulator sim;
        for (int i = 0; i < 4; ++i) {
            sim.Char(WXK_DOWN);
            wxMilliSleep(50);
        }
        sim.Char(WXK_RETURN);
    });
    keys.Start(50);
    wxUIActionSimulator mouse;
    mouse.MouseMove(thumbnail->GetScreenPosition() + wxPoint(60, 40));
    PumpFor(std::chrono::milliseconds(50));
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    PumpUntil([&] { return !featuredLabel.empty(); }, std::chrono::seconds(30));
    PumpFor(std::chrono::milliseconds(400));

    EXPECT_EQ(wxT("Show on Shop Homepage"), featuredLabel);
    EXPECT_EQ(3u, moveTargets);
    EXPECT_EQ(plants, m_frame->m_nPopupCategoryId);
    EXPECT_EQ(lavender, m_frame->m_nPopupProductId);
    CProductManager::GetInstance()->GetStar(plants, lavender, star);
    EXPECT_TRUE(star);
    EXPECT_TRUE(thumbnail->GetStar());
    EXPECT_TRUE(m_frame->m_pFeaturedCheck->GetValue());
}

// A new product's title in the detail view reads "Title" until the owner
// names it; clicking it opens an empty field with that word as a grey hint,
// and what is typed is the whole title.
TEST_F(FrameItemCommandsTest, TypingOverANewProductsTitleInTheDetailViewReplacesIt) {
    const int32_t pots = Group(wxT("Pots & Planters"));
    const std::vector<int32_t> before = ProductsOf(pots);
    Select(pots, before.front());
    wxTEST_DIALOG(ClickTool(m_frame->m_pSearchToolBar, 0), AnsweredWarning(wxYES));
    int32_t blank = -1;
    for (int32_t id : ProductsOf(pots))
        if (std::find(before.begin(), before.end(), id) == before.end()) blank = id;
    ASSERT_NE(-1, blank);
    Select(pots, blank);
    Press('d', wxMOD_CONTROL);
    ASSERT_EQ(1, m_frame->m_pItemNotebook->GetSelection());
    CProductDetail* detail = m_frame->m_pProductDetail;
    Click(detail->GetTitleLabel());
    CCustomTextCtrl* title = detail->GetTitleField();
    ASSERT_EQ(title, wxWindow::FindFocus());
    ASSERT_TRUE(PumpUntil([&] { return title->IsSpecialTextShown(); }, std::chrono::seconds(30)));
    EXPECT_EQ(wxString(), title->GetRealValue());
    EXPECT_EQ(wxString(), title->GetStringSelection());
    wxUIActionSimulator keys;
    keys.Text("Hedge Shears");
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(wxT("Hedge Shears"), title->GetValue());
    EXPECT_EQ(wxT("Hedge Shears"), Title(pots, blank));
}

TEST_F(FrameItemCommandsTest, AddingProductsAndGroupsWithTheirNotices) {
    const int32_t pots = Group(wxT("Pots & Planters"));
    Select(pots, ProductsOf(pots).front());
    Press('d', wxMOD_CONTROL);
    ASSERT_EQ(1, m_frame->m_pItemNotebook->GetSelection());
    ASSERT_TRUE(m_frame->m_pSearchToolBar->GetToolEnabled(ID_TOOL_ADD_PRODUCT));

    // The tool adds a blank product to the product's group, in the list it
    // turns back to, and says so; the box turns the notice off.
    wxString notice;
    wxTEST_DIALOG(ClickTool(m_frame->m_pSearchToolBar, 0), AnsweredWarning(wxYES, &notice, true));
    EXPECT_TRUE(notice.StartsWith(wxT("Attention: You have just added a blank product to your catalogue."))) << notice;
    // It names the tool as the tool bar shows it.
    const wxToolBarToolBase* addTool = m_frame->m_pSearchToolBar->FindById(ID_TOOL_ADD_PRODUCT);
    ASSERT_NE(nullptr, addTool);
    EXPECT_NE(wxNOT_FOUND, notice.Find(wxT("\"") + addTool->GetShortHelp() + wxT("\""))) << notice;
    EXPECT_EQ(wxNOT_FOUND, notice.Find(wxT("Add Item"))) << notice;
    EXPECT_EQ(0, m_frame->m_pItemNotebook->GetSelection());
    EXPECT_EQ(3u, ProductsOf(pots).size());
    EXPECT_FALSE(ConfigVLO::GetInstance()->GetAddItemWarning());
    EXPECT_FALSE(m_frame->m_pSearchToolBar->GetToolEnabled(ID_TOOL_ADD_PRODUCT));
    Screenshot(wxT("item_commands_blank_product_added"));

    // A second one in the same group, from the key or the background menu:
    // nothing is added and nothing is announced.
    ConfigVLO::GetInstance()->SetAddItemWarning(true);
    AnsweredMessageBoxes none;
    Press('i', wxMOD_CONTROL);
    m_frame->m_nPopupCategoryId = pots;
    Choose(ID_POPUP_ADD_PRODUCT);
    EXPECT_EQ(0, none.shown);
    EXPECT_EQ(3u, ProductsOf(pots).size());

    // Add Category: a new group whose label is open for typing.
    std::list<int32_t> order;
    const size_t groups = m_frame->m_pCategoriesCollection->GetPanelCount();
    ClickTool(m_frame->m_pSearchToolBar, 1);
    EXPECT_EQ(groups + 1, m_frame->m_pCategoriesCollection->GetPanelCount());
    const int32_t added = CCategoriesManager::GetInstance()->GetCategoriesOrder(order) >= 0 ? order.back() : -1;
    ASSERT_NE(nullptr, m_frame->m_pCategoriesCollection->GetPanel(added));
    EXPECT_TRUE(m_frame->m_pCategoriesCollection->GetPanel(added)->GetPane()->GetHeader()->IsLabelFieldShown());
    EXPECT_FALSE(m_frame->m_pSearchToolBar->GetToolEnabled(ID_TOOL_ADD_CATEGORY));
    // While it is unnamed, no other group can be added.
    Press('g', wxMOD_CONTROL);
    EXPECT_EQ(groups + 1, m_frame->m_pCategoriesCollection->GetPanelCount());
    EXPECT_EQ(0, none.shown);
}

// Add Product selects the new product alone: what the owner types next goes
// into it, never into the product selected before; and once it is a product
// of its own (a title and a price), Add Product is offered again at once.
TEST_F(FrameItemCommandsTest, AddProductSelectsTheNewProductAloneAndTheCommandsFollowIt) {
    const int32_t plants = Group(wxT("Plants"));
    const int32_t lavender = Product(plants, wxT("Lavender"));
    const std::vector<int32_t> before = ProductsOf(plants);
    Select(plants, lavender);
    ASSERT_TRUE(m_frame->m_pSearchToolBar->GetToolEnabled(ID_TOOL_ADD_PRODUCT));
    wxTEST_DIALOG(ClickTool(m_frame->m_pSearchToolBar, 0), AnsweredWarning(wxYES));
    int32_t added = -1;
    for (int32_t id : ProductsOf(plants))
        if (std::find(before.begin(), before.end(), id) == before.end()) added = id;
    ASSERT_NE(-1, added);
    std::vector<int32_t> selected;
    CProductManager::GetInstance()->GetSelectedProducts(plants, selected);
    EXPECT_EQ(std::vector<int32_t>{added}, selected);
    EXPECT_FALSE(m_frame->m_pSearchToolBar->GetToolEnabled(ID_TOOL_ADD_PRODUCT));

    // Typed into the properties' title and price.
    Click(m_frame->m_pTitleText);
    wxUIActionSimulator keys;
    keys.Text("Hedge Shears");
    PumpFor(std::chrono::milliseconds(150));
    Click(m_frame->m_pRetailPriceText);
    m_frame->m_pRetailPriceText->SelectAll();
    keys.Text("19.90");
    PumpFor(std::chrono::milliseconds(150));
    Click(m_frame->m_pTitleText);
    EXPECT_EQ(wxT("Lavender"), Title(plants, lavender));
    EXPECT_EQ(wxT("Hedge Shears"), Title(plants, added));
    Screenshot(wxT("item_commands_added_product_named"));
    for (const auto& surface : SurfaceStates(ID_TOOL_ADD_PRODUCT))
        EXPECT_TRUE(surface.second) << "Add Product on the " << surface.first;
    for (const auto& surface : SurfaceStates(ID_MENU_ADD_PRODUCT))
        EXPECT_TRUE(surface.second) << "Add Product on the " << surface.first;
}

// A group name refused (taken by another group), then Escape: the group
// keeps the name it had before the edit (a new group its default name), the
// field closes, and nothing warns again.
TEST_F(FrameItemCommandsTest, EscapeAfterARefusedGroupNameGivesBackTheNameItHad) {
    struct Case {
        const char* what;
        bool added;
    } cases[] = {{"a new group", true}, {"a renamed group", false}};
    for (const Case& c : cases) {
        int32_t group = -1;
        wxString before;
        if (c.added) {
            ClickTool(m_frame->m_pSearchToolBar, 1);
            std::list<int32_t> order;
            CCategoriesManager::GetInstance()->GetCategoriesOrder(order);
            group = order.back();
        } else {
            group = Group(wxT("Garden Tools"));
        }
        CCollapsableHeaderForVLO* header = m_frame->m_pCategoriesCollection->GetPanel(group)->GetPane()->GetHeader();
        header->GetLabel(before);
        if (!c.added) {
            // The group's menu: Rename.
            ASSERT_TRUE(m_frame->PrepareCategoryPopup(group));
            Choose(ID_POPUP_RENAME_CATEGORY);
        }
        ASSERT_TRUE(header->IsLabelFieldShown()) << c.what;
        CCustomTextCtrl* field = header->GetLabelField();
        field->SetFocus();
        field->SelectAll();
        PumpFor(std::chrono::milliseconds(100));
        wxUIActionSimulator keys;
        keys.Text("Plants");
        PumpFor(std::chrono::milliseconds(100));
        wxString refused;
        wxTEST_DIALOG(keys.Char(WXK_RETURN); PumpFor(std::chrono::milliseconds(300)),
                      AnsweredWarning(wxYES, &refused));
        EXPECT_TRUE(refused.Contains(wxT("already in use"))) << c.what << ": " << refused;
        ASSERT_TRUE(header->IsLabelFieldShown()) << c.what;
        {
            AnsweredMessageBoxes none;
            field->SetFocus();
            PumpFor(std::chrono::milliseconds(100));
            keys.Char(WXK_ESCAPE);
            PumpFor(std::chrono::milliseconds(200));
            EXPECT_FALSE(header->IsLabelFieldShown()) << c.what;
            // A click elsewhere raises no warning and opens no second editor.
            Select(Group(wxT("Plants")), Product(Group(wxT("Plants")), wxT("Lavender")));
            Click(m_frame->m_pTitleText);
            EXPECT_EQ(0, none.shown) << c.what;
        }
        std::map<int32_t, CategoryData> all;
        CCategoriesManager::GetInstance()->GetAllCategories(all);
        EXPECT_EQ(before, all[group].label) << c.what;
        EXPECT_FALSE(header->IsLabelFieldShown()) << c.what;
        EXPECT_TRUE(m_frame->m_pSearchToolBar->GetToolEnabled(ID_TOOL_ADD_CATEGORY)) << c.what;
    }
    Screenshot(wxT("item_commands_group_name_escaped"));
}

TEST_F(FrameItemCommandsTest, WithProductsCreatedByTheProgramTheAddCommandsDoNothing) {
    ConfigVLO* config = ConfigVLO::GetInstance();
    bool autogeneration = false, loadLast = false, autoSave = false;
    int millis = 120000;
    wxString skin, language;
    config->GetGeneralSettings(autogeneration, loadLast, autoSave, millis, skin, language);
    ASSERT_TRUE(config->SetGeneralSettings(true, loadLast, autoSave, millis, skin, language));

    const int32_t tools = Group(wxT("Garden Tools"));
    Select(tools, ProductsOf(tools).front());
    m_frame->SetUpInterface();
    ExpectSurfacesFollowTheDecision("products created by the program");
    EXPECT_FALSE(m_frame->m_pSearchToolBar->GetToolEnabled(ID_TOOL_ADD_PRODUCT));
    EXPECT_FALSE(m_frame->m_pSearchToolBar->GetToolEnabled(ID_TOOL_ADD_CATEGORY));
    EXPECT_TRUE(m_frame->m_pSearchToolBar->GetToolEnabled(ID_TOOL_ERASE));

    // Even reached directly, the commands add nothing.
    AnsweredMessageBoxes none;
    const size_t groups = m_frame->m_pCategoriesCollection->GetPanelCount();
    m_frame->m_nPopupCategoryId = tools;
    for (int id : {ID_POPUP_ADD_PRODUCT, ID_POPUP_ADD_CATEGORY, ID_TOOL_ADD_PRODUCT, ID_TOOL_ADD_CATEGORY}) Choose(id);
    EXPECT_EQ(4u, ProductsOf(tools).size());
    EXPECT_EQ(groups, m_frame->m_pCategoriesCollection->GetPanelCount());
    EXPECT_EQ(0, none.shown);
}

TEST_F(FrameItemCommandsTest, BackgroundMenuAnnouncesOnlyAProductThatWasAdded) {
    // A group the item list does not know: the add fails and says nothing.
    AnsweredMessageBoxes boxes;
    m_frame->m_nPopupCategoryId = 9999;
    Choose(ID_POPUP_ADD_PRODUCT);
    EXPECT_EQ(0, boxes.shown);

    m_frame->m_nPopupCategoryId = Group(wxT("Seeds & Bulbs"));
    Choose(ID_POPUP_ADD_PRODUCT);
    EXPECT_EQ(1, boxes.shown);
    EXPECT_EQ(3u, ProductsOf(m_frame->m_nPopupCategoryId).size());
}

TEST_F(FrameItemCommandsTest, GroupMenuDeletesAfterYesInOneStepAndRenames) {
    const int32_t seeds = Group(wxT("Seeds & Bulbs"));
    const std::vector<int32_t> products = ProductsOf(seeds);
    ASSERT_TRUE(m_frame->PrepareCategoryPopup(seeds));
    wxString asked;
    wxTEST_DIALOG(Choose(ID_POPUP_DELETE_CATEGORY), AnsweredWarning(wxNO, &asked));
    EXPECT_EQ(wxT("Warning: \nAre you sure you want to delete the group and all its items?"), asked);
    EXPECT_NE(nullptr, m_frame->m_pCategoriesCollection->GetPanel(seeds));
    // Enter pressed by habit keeps the group: No has the focus.
    int byEnter = 0;
    wxTEST_DIALOG(Choose(ID_POPUP_DELETE_CATEGORY), AnsweredByEnter(&byEnter));
    EXPECT_EQ(wxNO, byEnter);
    EXPECT_NE(nullptr, m_frame->m_pCategoriesCollection->GetPanel(seeds));

    const int steps = UndoSteps();
    wxTEST_DIALOG(Choose(ID_POPUP_DELETE_CATEGORY), AnsweredWarning(wxYES));
    EXPECT_EQ(nullptr, m_frame->m_pCategoriesCollection->GetPanel(seeds));
    EXPECT_EQ(steps + 1, UndoSteps());
    Undo();
    ASSERT_NE(nullptr, m_frame->m_pCategoriesCollection->GetPanel(seeds));
    EXPECT_EQ(products, ProductsOf(seeds));
    for (int32_t id : products) {
        ASSERT_NE(nullptr, Thumbnail(seeds, id));
        EXPECT_TRUE(Thumbnail(seeds, id)->HasImage()) << Title(seeds, id);
    }

    // Rename opens the header's label for typing.
    ASSERT_TRUE(m_frame->PrepareCategoryPopup(seeds));
    Choose(ID_POPUP_RENAME_CATEGORY);
    CCollapsableHeaderForVLO* header = m_frame->m_pCategoriesCollection->GetPanel(seeds)->GetPane()->GetHeader();
    ASSERT_NE(nullptr, header);
    EXPECT_TRUE(header->IsLabelFieldShown());
}

TEST_F(FrameItemCommandsTest, TheItemGridListsTheShopsProducts) {
    ClickTab(2);
    ASSERT_EQ(2, m_frame->m_pItemNotebook->GetSelection());
    int32_t total = 0;
    CProductManager::GetInstance()->GetTotalNumProducts(total);
    EXPECT_EQ(12, total);
    EXPECT_EQ(12, m_frame->m_pItemsGrid->GetNumberRows());
    EXPECT_TRUE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_PRODUCT_LIST));
    Screenshot(wxT("item_commands_item_grid"));

    // Kept current while it is shown: a deletion and its undo.
    const int32_t tools = Group(wxT("Garden Tools"));
    Select(tools, ProductsOf(tools).front());
    wxTEST_DIALOG(ClickTool(m_frame->m_pSearchToolBar, 2), AnsweredWarning(wxYES));
    EXPECT_EQ(11, m_frame->m_pItemsGrid->GetNumberRows());
    Undo();
    m_frame->SetUpInterface();  // as the Undo command does after the manager's undo
    EXPECT_EQ(12, m_frame->m_pItemsGrid->GetNumberRows());
}

// Deleted from its pop-up menu, undone from the Edit menu and saved: the
// group is back at its place, on the screen and in the saved shop (whose
// order the live shop's menu follows), not last.
TEST_F(FrameItemCommandsTest, AnUndoneGroupDeletionPutsTheGroupBackAtItsPlace) {
    const wxString categoriesFile = m_shopDir.Path() + wxT("/Garden Shop_files/categories.xml");
    auto savedOrder = [&] {
        std::vector<std::string> names;
        const std::string text = ReadFile(categoriesFile);
        for (size_t at = text.find("<name>"); at != std::string::npos; at = text.find("<name>", at + 1))
            names.push_back(text.substr(at + 6, text.find("</name>", at) - at - 6));
        return names;
    };
    const std::vector<std::string> before = savedOrder();
    ASSERT_EQ(4u, before.size());
    const std::vector<int32_t> groups = {Group(wxT("Seeds & Bulbs")), Group(wxT("Plants")),
                                         Group(wxT("Garden Tools")), Group(wxT("Pots & Planters"))};
    // Top to bottom on the screen.
    auto shownOrder = [&] {
        std::vector<std::pair<int, int32_t>> shown;
        for (int32_t id : groups)
            if (CCategory* panel = m_frame->m_pCategoriesCollection->GetPanel(id))
                shown.emplace_back(panel->GetPane()->GetPosition().y, id);
        std::sort(shown.begin(), shown.end());
        std::vector<int32_t> ids;
        for (const auto& entry : shown) ids.push_back(entry.second);
        return ids;
    };
    ASSERT_EQ(groups, shownOrder());

    for (size_t deleted : {size_t(1), size_t(0)}) {
        SCOPED_TRACE(before[deleted]);
        ASSERT_TRUE(m_frame->PrepareCategoryPopup(groups[deleted]));
        wxTEST_DIALOG(Choose(ID_POPUP_DELETE_CATEGORY), AnsweredWarning(wxYES));
        ASSERT_EQ(nullptr, m_frame->m_pCategoriesCollection->GetPanel(groups[deleted]));
        Choose(ID_MENU_UNDO);
        ASSERT_NE(nullptr, m_frame->m_pCategoriesCollection->GetPanel(groups[deleted]));
        std::list<int32_t> order;
        CCategoriesManager::GetInstance()->GetCategoriesOrder(order);
        EXPECT_EQ(groups, std::vector<int32_t>(order.begin(), order.end()));
        m_frame->m_pItemListWindow->Layout();
        PumpUntil([&] { return shownOrder() == groups; }, std::chrono::seconds(30));
        EXPECT_EQ(groups, shownOrder());
        Choose(ID_MENU_SAVE_SHOP);
        EXPECT_EQ(before, savedOrder());
    }
    Screenshot(wxT("item_list_group_deletion_undone"));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
