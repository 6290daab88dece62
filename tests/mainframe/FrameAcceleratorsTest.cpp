// The menus' keys pressed while the caret is in one of the frame's text
// fields or editors: none of them changes the text being typed. Cut, copy,
// paste, undo and redo are the field's own editing keys (undo and redo of its
// own typing first), bold, italic and underline the rich-text editor's; every
// other Ctrl key gives the typing to its product and runs its command; the
// file commands replace or write the shop and are tested elsewhere.
#include "FrameAnswers.h"
#include "SampleShopFixture.h"

#include "controls/ControlSwitch.h"
#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "mainframe/FrameMenus.h"
#include "support/EventWaits.h"
#include "support/PointerMoves.h"
#include "support/RegionalNumbers.h"
#include "views/DescriptionEditor.h"
#include "views/Product.h"
#include "views/ProductDetail.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>

#include <functional>
#include <cstring>
#include <set>

namespace vostrell {
namespace test {
namespace {

// Every dialog a key opens is seen and cancelled.
class CancelEveryDialog : public wxModalDialogHook {
public:
    CancelEveryDialog() { Register(); }
    ~CancelEveryDialog() override { Unregister(); }
    std::vector<wxString> seen;

protected:
    int Enter(wxDialog* dialog) override {
        seen.push_back(dialog->GetTitle());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

struct MenuKey {
    wxString label;
    int id;
    int flags;
    int key;
};

class FrameAcceleratorsTest : public SampleShopFixture {
protected:
    void SetUp() override {
        SampleShopFixture::SetUp();
        LoadSampleShop();
        WebManager::GetInstance()->SetBrowserLauncher(&m_launcher);
        m_plants = Group(wxT("Plants"));
        m_lavender = Product(m_plants, wxT("Lavender"));
    }
    void TearDown() override {
        WebManager::GetInstance()->SetBrowserLauncher(nullptr);
        SampleShopFixture::TearDown();
    }

    static bool IsFunctionKey(int key) { return key >= WXK_F1 && key <= WXK_F24; }
    // A letter's key as the release reports it; other keys as they are.
    static int KeyCodeOf(int key) { return key < 128 ? static_cast<int>(wxToupper(key)) : key; }
    // Every key of the menu bar that holds Ctrl, and the function keys (the
    // Help menu's F1 to F4, which open windows too), but the ones left to the
    // field and the file commands.
    std::vector<MenuKey> MenuKeys() {
        const std::set<int> notHere = {ID_MENU_COPY_PRODUCT, ID_MENU_PASTE_PRODUCT, ID_MENU_UNDO,
                                       ID_MENU_REDO,         ID_MENU_NEW_SHOP,      ID_MENU_OPEN_SHOP,
                                       ID_MENU_SAVE_SHOP,    ID_MENU_SAVE_SHOP_AS};
        std::vector<MenuKey> keys;
        std::function<void(wxMenu*)> walk = [&](wxMenu* menu) {
            for (wxMenuItem* item : menu->GetMenuItems()) {
                if (item->IsSubMenu()) {
                    walk(item->GetSubMenu());
                    continue;
                }
                std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
                if (!accel || notHere.count(item->GetId())) continue;
                if (!(accel->GetFlags() & wxACCEL_CTRL) && !IsFunctionKey(accel->GetKeyCode())) continue;
                keys.push_back({item->GetItemLabelText(), item->GetId(), accel->GetFlags(), accel->GetKeyCode()});
            }
        };
        for (size_t i = 0; i < m_frame->m_pMenuBar->GetMenuCount(); ++i) walk(m_frame->m_pMenuBar->GetMenu(i));
        return keys;
    }

    // The products view, the list and the basic page, Lavender selected.
    void BackToLavender() {
        auto choose = [this](int id) {
            wxCommandEvent event(wxEVT_MENU, id);
            event.SetEventObject(m_frame);
            m_frame->ProcessWindowEvent(event);
        };
        if (m_frame->m_pViewSwitch->GetState()) choose(ID_MENU_SWITCH_VIEW);
        if (m_frame->m_pItemNotebook->GetSelection() != 0) choose(ID_MENU_PRODUCT_LIST);
        if (m_frame->m_pPropertiesNotebook->GetSelection() != 0) choose(ID_MENU_BASIC_INFO);
        CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, m_plants, m_lavender, 0);
        PumpUntil(
            [this] {
                int32_t group = -1, product = -1;
                CProductManager::GetInstance()->GetTheSelectedProduct(group, product);
                return product == m_lavender && m_frame->m_pTitleText->GetValue() == Title(m_plants, m_lavender);
            },
            std::chrono::seconds(30));
    }
    // Ctrl and the key pressed with the focus given to window; returns once
    // the key's release has reached the program and what the key queued has
    // been handled, so that what it did (or did not do) can be checked.
    static void PressCtrl(wxWindow* window, int key) {
        window->SetFocus();
        PressAndHandle(key, wxMOD_CONTROL);
    }
    // The key pressed with the modifiers where the focus is; returns as
    // PressCtrl does.
    static void PressAndHandle(int key, int modifiers) {
        EventsSeen released(nullptr, wxEVT_KEY_UP, KeyCodeOf(key));
        wxWindow* const focused = wxWindow::FindFocus();
        wxUIActionSimulator keyboard;
        keyboard.Char(key, modifiers);
        // A key that hides the focused window (a view switched) has its
        // release go to no window of the program.
        ASSERT_TRUE(PumpUntil([&released, focused] { return released.count > 0 || (focused && !wxWindow::FindFocus()); },
                              std::chrono::seconds(30)))
            << "the key's release";
        HandleTheQueue();
    }
    // Lavender's description editor view, shown by View → Product Detail;
    // null when it does not come.
    CRichDescriptionEditor* LavendersDescriptionEditor() {
        BackToLavender();
        wxCommandEvent showDetail(wxEVT_MENU, ID_MENU_PRODUCT_DETAIL);
        m_frame->ProcessWindowEvent(showDetail);
        PumpUntil([this] { return dynamic_cast<CRichDescriptionEditor*>(m_frame->m_pProductDetail->GetEditor()); },
                  std::chrono::seconds(30));
        return dynamic_cast<CRichDescriptionEditor*>(m_frame->m_pProductDetail->GetEditor());
    }
    // The field's text replaced by typing, the caret left in it.
    static void TypeInto(CCustomTextCtrl* field, const char* text) {
        field->SetFocus();
        PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30));
        field->SelectAll();
        // Typed once the field has had the release of each character's key.
        EventsSeen released(field, wxEVT_KEY_UP);
        wxUIActionSimulator keys;
        keys.Text(text);
        PumpUntil([&released, text] { return released.count >= strlen(text); }, std::chrono::seconds(30));
        HandleTheQueue();
    }

    RecordingLauncher m_launcher;
    int32_t m_plants = -1, m_lavender = -1;
};

// A menu key pressed while typing keeps what was typed for the product it was
// typed for, and then does what its menu item does: adds, asks (each dialog
// is cancelled) or opens the browser. The help menu's function keys, which
// would open a window over the typing, do nothing there.
TEST_F(FrameAcceleratorsTest, AMenuKeyKeepsTheTypingAndRunsItsCommand) {
    const std::vector<MenuKey> keys = MenuKeys();
    ASSERT_GE(keys.size(), 15u);
    // Ctrl+U's field was emptied by the toolkit's own binding of that key.
    ASSERT_TRUE(std::any_of(keys.begin(), keys.end(), [](const MenuKey& k) { return k.id == ID_MENU_YOUR_SHOP; }));
    struct Field {
        const char* kind;
        CCustomTextCtrl* control;
        // Typed as the owner under the regional settings types it.
        wxString typed;
        // What the shop holds of it (a price in the files' number form).
        wxString heldAs;
        // What the shop holds of the field now.
        std::function<wxString()> held;
    };
    const Field fields[] = {
        {"single-line title", m_frame->m_pTitleText, wxT("Blue Sage"), wxT("Blue Sage"),
         [this] { return Title(m_plants, m_lavender); }},
        {"multi-line short description", m_frame->m_pShortDescriptionText, wxT("Fragrant"), wxT("Fragrant"),
         [this] {
             ProductData product;
             CProductManager::GetInstance()->GetProduct(m_plants, m_lavender, product);
             return product.secondaryHeader;
         }},
        {"numeric price", m_frame->m_pRetailPriceText, TypedInRegion(wxT("12.50")), wxT("12.50"),
         [this] {
             ProductData product;
             CProductManager::GetInstance()->GetProduct(m_plants, m_lavender, product);
             return wxString::FromCDouble(product.price / 100.0, 2);
         }},
        {"search text", m_frame->m_pSearchText, wxT("sage"), wxT("sage"),
         [this] { return m_frame->m_pSearchText->GetValue(); }},
    };
    for (const Field& field : fields) {
        for (const MenuKey& key : keys) {
            BackToLavender();
            TypeInto(field.control, field.typed.utf8_str());
            const wxString before = field.held();
            ASSERT_TRUE(before.StartsWith(field.heldAs))
                << field.kind << " before " << key.label << ": " << before;
            const size_t groups = m_frame->m_pCategoriesCollection->GetPanelCount();
            const size_t products = ProductsOf(m_plants).size();
            const size_t launched = m_launcher.started.size() + m_launcher.opened.size();
            CancelEveryDialog dialogs;
            int modifiers = (key.flags & wxACCEL_CTRL) ? wxMOD_CONTROL : wxMOD_NONE;
            if (key.flags & wxACCEL_SHIFT) modifiers |= wxMOD_SHIFT;
            if (key.flags & wxACCEL_ALT) modifiers |= wxMOD_ALT;
            PressAndHandle(IsFunctionKey(key.key) ? key.key : static_cast<int>(wxTolower(key.key)), modifiers);
            const wxString what = wxString::Format(wxT("%s, %s (%s)"), field.kind, key.label,
                                                   IsFunctionKey(key.key) ? wxString::Format(wxT("F%d"), key.key - WXK_F1 + 1)
                                                                          : wxString(wxUniChar(key.key)));
            EXPECT_EQ(before, field.held()) << what;
            const bool added = m_frame->m_pCategoriesCollection->GetPanelCount() > groups ||
                               ProductsOf(m_plants).size() > products;
            const bool opened = launched < m_launcher.started.size() + m_launcher.opened.size();
            if (IsFunctionKey(key.key)) {
                EXPECT_TRUE(dialogs.seen.empty())
                    << what << " opened " << (dialogs.seen.empty() ? wxString() : dialogs.seen[0]);
                EXPECT_FALSE(added || opened) << what;
            } else if (!MenuKeyLeavesTheFieldAsItIs(key.id)) {
                EXPECT_TRUE(added || opened || !dialogs.seen.empty()) << what << " did nothing";
            }
            // What Add Product and Add Category made is taken back for the
            // next key.
            for (int undo = 0; undo < 3 && (m_frame->m_pCategoriesCollection->GetPanelCount() > groups ||
                                            ProductsOf(m_plants).size() > products);
                 ++undo) {
                CUndoRedoManager::GetInstance()->Undo();
                HandleTheQueue();
            }
        }
        if (std::string(field.kind) == "single-line title") {
            BackToLavender();
            Screenshot(wxT("accelerators_title_kept"));
        }
    }
}

// Ctrl+I with the caret in the title or in the discount: what was typed
// stays on the product it was typed for, a new product is added and shown
// with its title taking the keys, and what is typed next names the new
// product, not the one typed before.
TEST_F(FrameAcceleratorsTest, CtrlIWhileTypingAddsAProductAndKeepsTheTyping) {
    struct Field {
        const char* kind;
        CCustomTextCtrl* control;
        wxString typed;
        // What the field shows of it (the regional decimal character).
        wxString shown;
        std::function<wxString()> held;
    };
    const Field fields[] = {
        {"title", m_frame->m_pTitleText, wxT("Blue Sage"), wxT("Blue Sage"), [this] { return Title(m_plants, m_lavender); }},
        {"discount", m_frame->m_pDiscountText, TypedInRegion(wxT("1.25")), InRegion(wxT("1.25")),
         [this] { return wxString::Format(wxT("%lld"), static_cast<long long>(Stored(m_plants, m_lavender).discount)); }},
    };
    const wxString expected[] = {wxT("Blue Sage"), wxT("125")};
    for (size_t i = 0; i < 2; ++i) {
        const Field& field = fields[i];
        SCOPED_TRACE(field.kind);
        BackToLavender();
        TypeInto(field.control, field.typed.utf8_str());
        ASSERT_TRUE(PumpUntil([&] { return field.control->GetValue() == field.shown; }, std::chrono::seconds(30)))
            << field.control->GetValue();
        const std::vector<int32_t> before = ProductsOf(m_plants);
        // The notice after adding a product, if any, is closed.
        CancelEveryDialog dialogs;
        PressAndHandle('i', wxMOD_CONTROL);
        ASSERT_TRUE(PumpUntil([&] { return ProductsOf(m_plants).size() == before.size() + 1; }, std::chrono::seconds(30)))
            << "no product added";
        EXPECT_EQ(expected[i], field.held());
        int32_t added = -1;
        for (int32_t id : ProductsOf(m_plants))
            if (std::find(before.begin(), before.end(), id) == before.end()) added = id;
        ASSERT_TRUE(PumpUntil(
            [&] {
                int32_t group = -1, product = -1;
                CProductManager::GetInstance()->GetTheSelectedProduct(group, product);
                return product == added && wxWindow::FindFocus() == m_frame->m_pTitleText;
            },
            std::chrono::seconds(30)))
            << "the new product is not shown with its title to type";
        // The next typed keys name the new product.
        EventsSeen released(m_frame->m_pTitleText, wxEVT_KEY_UP);
        wxUIActionSimulator().Text("Thyme");
        ASSERT_TRUE(PumpUntil([&] { return released.count >= 5; }, std::chrono::seconds(30)));
        HandleTheQueue();
        EXPECT_TRUE(PumpUntil([&] { return Title(m_plants, added) == wxT("Thyme"); }, std::chrono::seconds(30)))
            << Title(m_plants, added);
        EXPECT_EQ(expected[i], field.held());
        if (i == 0) Screenshot(wxT("accelerators_ctrl_i_from_the_title"));
        for (int undo = 0; undo < 4 && ProductsOf(m_plants).size() > before.size(); ++undo) {
            CUndoRedoManager::GetInstance()->Undo();
            HandleTheQueue();
        }
    }
}

// The menus' keys that publish, add or open a window do so from the list.
TEST_F(FrameAcceleratorsTest, TheHeldBackKeysStillWorkOutsideTheFields) {
    BackToLavender();
    m_frame->m_pItemListWindow->SetFocus();
    PumpUntil([this] { return !dynamic_cast<wxTextEntryBase*>(wxWindow::FindFocus()); }, std::chrono::seconds(30));
    CancelEveryDialog dialogs;
    wxUIActionSimulator keyboard;
    keyboard.Char('u', wxMOD_CONTROL);
    PumpUntil([&dialogs] { return !dialogs.seen.empty(); }, std::chrono::seconds(30));
    EXPECT_FALSE(dialogs.seen.empty()) << "Ctrl+U from the list opened no dialog";
}

// A menu key pressed while a control of the window that is no text field has
// the keyboard runs its command as its menu item does: Ctrl+I (a Tab's
// character) adds a product and its title takes the keys, Ctrl+G adds a
// group and its name takes them. The key never moves the keyboard on to the
// next control, and what the owner types next names what was added, never
// the product shown. The price field is among them: the key went by it now
// and then.
TEST_F(FrameAcceleratorsTest, AMenuKeyRunsItsCommandFromEveryControl) {
    struct Control {
        const char* what;
        // Shows the control (its page turned) and returns it.
        std::function<wxWindow*()> show;
    };
    const auto basic = [this](wxWindow* control) {
        BackToLavender();
        return control;
    };
    // The More Options page builds its controls when it is first shown.
    const auto moreOptions = [this](const std::function<wxWindow*()>& control) {
        BackToLavender();
        wxCommandEvent page(wxEVT_MENU, ID_MENU_MORE_OPTIONS);
        m_frame->ProcessWindowEvent(page);
        HandleTheQueue();
        return control();
    };
    const Control controls[] = {
        {"Show on shop homepage", [&] { return basic(m_frame->m_pFeaturedCheck); }},
        {"Publish", [&] { return basic(m_frame->m_pPublishCheck); }},
        {"Apply as %", [&] { return basic(m_frame->m_pApplyAsPercentCheck); }},
        {"tax choice", [&] { return basic(m_frame->m_pTaxCombo); }},
        {"price field", [&] { return basic(m_frame->m_pRetailPriceText); }},
        {"weight unit choice", [&] { return moreOptions([this] { return m_frame->m_pWeightUnitChoice; }); }},
        {"quantity radio button", [&] { return moreOptions([this] { return m_frame->m_pDefaultQuantityRadio; }); }},
        {"option values list", [&] { return moreOptions([this] { return m_frame->m_pOption1ValuesList; }); }},
        {"Lavender's card", [&] { return basic(Thumbnail(m_plants, m_lavender)); }},
        {"item list", [&] { return basic(m_frame->m_pItemListWindow); }},
        {"products notebook", [&] { return basic(m_frame->m_pItemNotebook); }},
        {"detail view",
         [&]() -> wxWindow* {
             BackToLavender();
             wxCommandEvent detail(wxEVT_MENU, ID_MENU_PRODUCT_DETAIL);
             m_frame->ProcessWindowEvent(detail);
             HandleTheQueue();
             return m_frame->m_pProductDetail;
         }},
    };
    struct Key {
        char key;
        const char* typed;
    };
    const Key keys[] = {{'i', "thyme"}, {'g', "bulbs"}};
    const wxString lavender = Title(m_plants, m_lavender);
    for (const Control& control : controls) {
        for (const Key& key : keys) {
            SCOPED_TRACE(std::string(control.what) + ", Ctrl+" + key.key);
            wxWindow* window = control.show();
            ASSERT_NE(nullptr, window);
            ASSERT_TRUE(PumpUntil([window] { return window->IsShownOnScreen(); }, std::chrono::seconds(30)));
            // (The list hands the focus on to a pane of it.)
            window->SetFocus();
            ASSERT_TRUE(PumpUntil(
                [window] {
                    wxWindow* focus = wxWindow::FindFocus();
                    return focus == window ||
                           (focus && window->IsDescendant(focus) && !dynamic_cast<wxTextEntryBase*>(focus));
                },
                std::chrono::seconds(30)))
                << "the control never had the keyboard";
            std::map<int32_t, CategoryData> groupsBefore;
            CCategoriesManager::GetInstance()->GetAllCategories(groupsBefore);
            const std::vector<int32_t> productsBefore = ProductsOf(m_plants);
            // A greyed command (Add Category beside the detail view) does
            // nothing, as its menu item, and the keyboard stays.
            const bool enabled = m_frame->m_pMenuBar->IsEnabled(key.key == 'i' ? ID_MENU_ADD_PRODUCT : ID_MENU_ADD_CATEGORY);
            wxWindow* const focused = wxWindow::FindFocus();
            // The notice after adding a product, if any, is closed.
            CancelEveryDialog dialogs;
            PressAndHandle(key.key, wxMOD_CONTROL);
            if (!enabled) {
                EXPECT_EQ(productsBefore.size(), ProductsOf(m_plants).size());
                EXPECT_EQ(groupsBefore.size(), m_frame->m_pCategoriesCollection->GetPanelCount());
                EXPECT_EQ(focused, wxWindow::FindFocus()) << "a greyed command's key moved the keyboard";
            } else if (key.key == 'i') {
                ASSERT_TRUE(PumpUntil([&] { return ProductsOf(m_plants).size() == productsBefore.size() + 1; },
                                      std::chrono::seconds(30)))
                    << "no product added; the keyboard is with "
                    << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : wxString(wxT("nobody")));
                int32_t added = -1;
                for (int32_t id : ProductsOf(m_plants))
                    if (std::find(productsBefore.begin(), productsBefore.end(), id) == productsBefore.end()) added = id;
                ASSERT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == m_frame->m_pTitleText; },
                                      std::chrono::seconds(30)))
                    << "the new product's title does not have the keyboard";
                TypeKeyByKey(key.typed);
                EXPECT_TRUE(PumpUntil([&] { return Title(m_plants, added) == key.typed; }, std::chrono::seconds(30)))
                    << Title(m_plants, added);
            } else {
                std::map<int32_t, CategoryData> groups;
                ASSERT_TRUE(PumpUntil(
                    [&] {
                        CCategoriesManager::GetInstance()->GetAllCategories(groups);
                        return groups.size() == groupsBefore.size() + 1;
                    },
                    std::chrono::seconds(30)))
                    << "no group added; the keyboard is with "
                    << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : wxString(wxT("nobody")));
                int32_t added = -1;
                for (const auto& group : groups)
                    if (!groupsBefore.count(group.first)) added = group.first;
                ASSERT_TRUE(PumpUntil([] { return dynamic_cast<wxTextEntryBase*>(wxWindow::FindFocus()) != nullptr; },
                                      std::chrono::seconds(30)))
                    << "the new group's name does not have the keyboard";
                TypeKeyByKey(key.typed);
                PressKey(WXK_RETURN);
                EXPECT_TRUE(PumpUntil(
                    [&] {
                        CCategoriesManager::GetInstance()->GetAllCategories(groups);
                        return groups[added].label == key.typed;
                    },
                    std::chrono::seconds(30)))
                    << groups[added].label;
            }
            EXPECT_EQ(lavender, Title(m_plants, m_lavender));
            if (key.key == 'i' && std::string(control.what) == "Show on shop homepage")
                Screenshot(wxT("accelerators_ctrl_i_from_a_check_box"));
            for (int undo = 0; undo < 6 && (ProductsOf(m_plants).size() > productsBefore.size() ||
                                            m_frame->m_pCategoriesCollection->GetPanelCount() > groupsBefore.size());
                 ++undo) {
                CUndoRedoManager::GetInstance()->Undo();
                HandleTheQueue();
            }
            ASSERT_EQ(productsBefore.size(), ProductsOf(m_plants).size());
            ASSERT_EQ(groupsBefore.size(), m_frame->m_pCategoriesCollection->GetPanelCount());
        }
    }
}

// In the description editor Ctrl+B, Ctrl+I and Ctrl+U make the selection
// bold, italic and underlined, as the tool bar's tools do, and nothing else;
// the other menu keys leave the text to the product it was typed for.
TEST_F(FrameAcceleratorsTest, TheDescriptionEditorsFormatKeysStayWithTheEditor) {
    CRichDescriptionEditor* view = LavendersDescriptionEditor();
    ASSERT_NE(nullptr, view);
    CustomRichEditorControl* editor = view->GetEditor();
    editor->SetFocus();
    ASSERT_TRUE(PumpUntil([editor] { return wxWindow::FindFocus() == editor; }, std::chrono::seconds(30)));
    editor->SetInsertionPointEnd();
    wxUIActionSimulator keyboard;
    keyboard.Text(" Frost hardy");
    ASSERT_TRUE(PumpUntil([editor] { return editor->GetValue().EndsWith(wxT("Frost hardy")); },
                          std::chrono::seconds(30)))
        << editor->GetValue();
    const wxString text = editor->GetValue();
    const long end = editor->GetLastPosition();
    editor->SetSelection(end - 5, end);

    CancelEveryDialog dialogs;
    const size_t groups = m_frame->m_pCategoriesCollection->GetPanelCount();
    const size_t products = ProductsOf(m_plants).size();
    for (const char key : {'b', 'i', 'u'}) PressAndHandle(key, wxMOD_CONTROL);
    wxRichTextAttr look;
    ASSERT_TRUE(editor->GetStyle(end - 3, look));
    EXPECT_EQ(wxFONTWEIGHT_BOLD, look.GetFontWeight());
    EXPECT_EQ(wxFONTSTYLE_ITALIC, look.GetFontStyle());
    EXPECT_TRUE(look.GetFontUnderlined());
    EXPECT_TRUE(view->GetToolbar()->GetToolState(CRichEditorToolbar::ID_BOLD));
    Screenshot(wxT("accelerators_description_formatted"));

    // Every other menu key leaves the editor's text as it was and gives it to
    // the product it was typed for; what the keys then do is checked with
    // the fields.
    EXPECT_TRUE(dialogs.seen.empty()) << dialogs.seen.size() << " opened, the first "
                                      << (dialogs.seen.empty() ? wxString() : dialogs.seen[0]);
    EXPECT_EQ(groups, m_frame->m_pCategoriesCollection->GetPanelCount());
    EXPECT_EQ(products, ProductsOf(m_plants).size());
    for (const MenuKey& key : MenuKeys()) {
        if (MenuKeyLeavesTheFieldAsItIs(key.id)) continue;
        const int lower = IsFunctionKey(key.key) ? key.key : static_cast<int>(wxTolower(key.key));
        if (!(key.flags & (wxACCEL_SHIFT | wxACCEL_ALT)) && (lower == 'b' || lower == 'i' || lower == 'u')) continue;
        view = LavendersDescriptionEditor();
        ASSERT_NE(nullptr, view);
        editor = view->GetEditor();
        editor->SetFocus();
        PumpUntil([editor] { return wxWindow::FindFocus() == editor; }, std::chrono::seconds(30));
        ASSERT_EQ(text, editor->GetValue()) << key.label;
        int modifiers = (key.flags & wxACCEL_CTRL) ? wxMOD_CONTROL : wxMOD_NONE;
        if (key.flags & wxACCEL_SHIFT) modifiers |= wxMOD_SHIFT;
        if (key.flags & wxACCEL_ALT) modifiers |= wxMOD_ALT;
        CancelEveryDialog asked;
        PressAndHandle(lower, modifiers);
        EXPECT_TRUE(Stored(m_plants, m_lavender).fullDescription.Contains(wxT("Frost")))
            << key.label << ": " << Stored(m_plants, m_lavender).fullDescription;
        for (int undo = 0; undo < 3 && (m_frame->m_pCategoriesCollection->GetPanelCount() > groups ||
                                        ProductsOf(m_plants).size() > products);
             ++undo) {
            CUndoRedoManager::GetInstance()->Undo();
            HandleTheQueue();
        }
    }
}

// A click on the detail view's empty area left the keyboard in the
// description editor: Ctrl+I then made the text italic and the next keys
// went into the shown product's description. The view itself takes the
// keyboard: Ctrl+I adds a product, the description stays as it was.
TEST_F(FrameAcceleratorsTest, AClickBesideTheDetailViewsEditorsTakesTheKeysOutOfThem) {
    CRichDescriptionEditor* view = LavendersDescriptionEditor();
    ASSERT_NE(nullptr, view);
    CustomRichEditorControl* editor = view->GetEditor();
    CProductDetail* detail = m_frame->m_pProductDetail;
    EventsSeen clicked(editor, wxEVT_LEFT_UP);
    MovePointerInto(editor, wxPoint(editor->GetClientSize().x / 2, 10));
    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return clicked.count > 0 && detail->EditorHasFocus(); }, std::chrono::seconds(30)))
        << "the editor never had the keyboard";
    HandleTheQueue();
    const wxString description = Stored(m_plants, m_lavender).fullDescription;

    // A spot of the view that no window of it covers.
    wxPoint spot(-1, -1);
    const wxSize size = detail->GetClientSize();
    for (int y = 20; y < size.y - 20 && spot.x < 0; y += 10)
        for (int x = 20; x < size.x - 20 && spot.x < 0; x += 10) {
            bool covered = false;
            for (wxWindow* child : detail->GetChildren())
                if (child->IsShown() && child->GetRect().Inflate(5).Contains(x, y)) covered = true;
            if (!covered) spot = wxPoint(x, y);
        }
    ASSERT_GE(spot.x, 0) << "the view has no empty spot";
    EventsSeen released(detail, wxEVT_LEFT_UP);
    MovePointerInto(detail, spot);
    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return released.count > 0; }, std::chrono::seconds(30)));
    HandleTheQueue();
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == detail; }, std::chrono::seconds(30)))
        << "the keyboard is with "
        << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName() : wxT("nobody"));
    EXPECT_FALSE(detail->EditorHasFocus());
    Screenshot(wxT("accelerators_detail_view_clicked_beside_the_editors"));

    const std::vector<int32_t> before = ProductsOf(m_plants);
    CancelEveryDialog dialogs;
    PressAndHandle('i', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return ProductsOf(m_plants).size() == before.size() + 1; }, std::chrono::seconds(30)))
        << "Ctrl+I added no product";
    EXPECT_EQ(description, Stored(m_plants, m_lavender).fullDescription);
    for (int undo = 0; undo < 3 && ProductsOf(m_plants).size() > before.size(); ++undo) {
        CUndoRedoManager::GetInstance()->Undo();
        HandleTheQueue();
    }
}

// Ctrl+Z and Ctrl+Y in the title undo and redo its own typing first: the
// field keeps the focus and the catalogue is not undone.
TEST_F(FrameAcceleratorsTest, UndoAndRedoInATitleAreTheFieldsOwnFirst) {
    BackToLavender();
    CCustomTextCtrl* title = m_frame->m_pTitleText;
    TypeInto(title, "Garden Hose");
    ASSERT_TRUE(PumpUntil([title] { return title->GetValue() == wxT("Garden Hose"); }, std::chrono::seconds(30)))
        << title->GetValue();
    int catalogueSteps = 0;
    {
        int undoCount = 100, redoCount = 0;
        wxArrayString undoTexts, redoTexts;
        CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
        catalogueSteps = int(undoTexts.size());
    }
    title->SetSelection(7, 11);
    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_DELETE, wxMOD_SHIFT);
    ASSERT_TRUE(PumpUntil([title] { return title->GetValue() == wxT("Garden "); }, std::chrono::seconds(30)))
        << title->GetValue();
    keyboard.Char('v', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([title] { return title->GetValue() == wxT("Garden Hose"); }, std::chrono::seconds(30)))
        << title->GetValue();
    struct Key {
        char key;
        const wxChar* shown;
    };
    const Key keys[] = {{'z', wxT("Garden ")}, {'z', wxT("Garden Hose")}, {'z', wxT("Garden ")},
                        {'y', wxT("Garden Hose")}, {'y', wxT("Garden ")}, {'y', wxT("Garden Hose")}};
    for (const Key& key : keys) {
        keyboard.Char(key.key, wxMOD_CONTROL);
        PumpUntil([title, &key] { return title->GetValue() == key.shown; }, std::chrono::seconds(30));
        EXPECT_EQ(wxString(key.shown), title->GetValue()) << "Ctrl+" << key.key;
        EXPECT_EQ(title, wxWindow::FindFocus()) << "Ctrl+" << key.key;
    }
    int undoCount = 100, redoCount = 0;
    wxArrayString undoTexts, redoTexts;
    CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
    EXPECT_EQ(catalogueSteps, int(undoTexts.size()));
    int32_t selectedGroup = -1, selectedProduct = -1;
    CProductManager::GetInstance()->GetTheSelectedProduct(selectedGroup, selectedProduct);
    EXPECT_EQ(m_lavender, selectedProduct);
    Screenshot(wxT("accelerators_title_own_undo"));
}

// Looking at the pages and back is no undo step and keeps what can be
// redone: Undo twice, switch to Pages and back, and Redo redoes.
TEST_F(FrameAcceleratorsTest, SwitchingBetweenProductsAndPagesIsNoUndoStepAndKeepsRedo) {
    BackToLavender();
    const int32_t rose = ProductsOf(m_plants).front() == m_lavender ? ProductsOf(m_plants).back()
                                                                    : ProductsOf(m_plants).front();
    ASSERT_NE(rose, m_lavender);
    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, m_plants, rose, 0);
    PumpUntil(
        [rose] {
            int32_t group = -1, product = -1;
            CProductManager::GetInstance()->GetTheSelectedProduct(group, product);
            return product == rose;
        },
        std::chrono::seconds(30));
    const auto steps = [](bool undo) {
        int undoCount = 100, redoCount = 100;
        wxArrayString undoTexts, redoTexts;
        CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
        return int(undo ? undoTexts.size() : redoTexts.size());
    };
    ASSERT_GE(steps(true), 2);
    // Each key's work is waited for where it is checked.
    const auto press = [this](int key) {
        m_frame->m_pItemListWindow->SetFocus();
        wxUIActionSimulator keyboard;
        keyboard.Char(key, wxMOD_CONTROL);
    };
    const int redoBefore = steps(false);
    press('z');
    press('z');
    PumpUntil([&] { return steps(false) == redoBefore + 2; }, std::chrono::seconds(30));
    ASSERT_EQ(redoBefore + 2, steps(false));
    const int undoLeft = steps(true);

    press('r');
    ASSERT_TRUE(PumpUntil([this] { return m_frame->m_pViewSwitch->GetState(); }, std::chrono::seconds(30)));
    EXPECT_EQ(redoBefore + 2, steps(false));
    EXPECT_EQ(undoLeft, steps(true));
    EXPECT_TRUE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_REDO));
    Screenshot(wxT("accelerators_pages_redo_kept"));
    press('r');
    ASSERT_TRUE(PumpUntil([this] { return !m_frame->m_pViewSwitch->GetState(); }, std::chrono::seconds(30)));
    EXPECT_EQ(redoBefore + 2, steps(false));
    EXPECT_EQ(undoLeft, steps(true));

    // Redo redoes the catalogue's step, and the view stays.
    press('y');
    PumpUntil([&] { return steps(false) == redoBefore + 1; }, std::chrono::seconds(30));
    EXPECT_EQ(redoBefore + 1, steps(false));
    EXPECT_FALSE(m_frame->m_pViewSwitch->GetState());
}

// Turning the tabs of the products view (list, detail, grid) and of the
// properties (basic, more options) by clicks on them is no undo step and
// keeps what can be redone: in a new shop, a title typed and undone stays
// the one step to redo, and there is still nothing to undo.
TEST_F(FrameAcceleratorsTest, ClickingTheProductTabsIsNoUndoStepAndKeepsRedo) {
    {
        wxCommandEvent event(wxEVT_MENU, ID_MENU_NEW_SHOP);
        event.SetEventObject(m_frame);
        wxTEST_DIALOG(m_frame->ProcessWindowEvent(event), AnsweredWarning(wxNO).Optional());
    }
    int32_t group = -1, product = -1;
    PumpUntil([&] { return CProductManager::GetInstance()->GetTheSelectedProduct(group, product) >= 0 && product >= 0; },
              std::chrono::seconds(30));
    ASSERT_GE(CProductManager::GetInstance()->GetTheSelectedProduct(group, product), 0);
    ASSERT_GE(product, 0);
    const auto texts = [] {
        int undoCount = -1, redoCount = -1;
        wxArrayString undoTexts, redoTexts;
        CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
        return std::make_pair(undoTexts, redoTexts);
    };
    const auto press = [this](int key) { PressCtrl(m_frame->m_pItemListWindow, key); };
    TypeInto(m_frame->m_pTitleText, "Spades");
    press('z');
    ASSERT_TRUE(PumpUntil([&] { return Title(group, product) != wxT("Spades"); }, std::chrono::seconds(30)));
    ASSERT_TRUE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_REDO));
    const auto before = texts();
    ASSERT_EQ(1u, before.second.size());
    const bool undoBefore = m_frame->m_pMenuBar->IsEnabled(ID_MENU_UNDO);

    // The point of a notebook's tab, found as the toolkit places it.
    const auto clickTab = [](CCustomNoteBook* book, int page) {
        wxPoint at = wxDefaultPosition;
        for (int y = 2; y < 40 && at == wxDefaultPosition; y += 3)
            for (int x = 2; x < book->GetClientSize().x && at == wxDefaultPosition; x += 3)
                if (book->HitTest(wxPoint(x, y)) == page) at = wxPoint(x + 6, y + 4);
        ASSERT_NE(wxDefaultPosition, at) << "tab " << page;
        MovePointerInto(book, at);
        wxUIActionSimulator().MouseClick();
        ASSERT_TRUE(PumpUntil([book, page] { return book->GetSelection() == page; }, std::chrono::seconds(30)))
            << "tab " << page;
        // What the turn queued (a page built, the frame's follow-up) is
        // handled before the steps are counted.
        bool handled = false;
        book->CallAfter([&handled] { handled = true; });
        ASSERT_TRUE(PumpUntil([&handled] { return handled; }, std::chrono::seconds(30)));
    };
    CancelEveryDialog dialogs;
    const std::pair<CCustomNoteBook*, int> tabs[] = {{m_frame->m_pItemNotebook, 1},       {m_frame->m_pItemNotebook, 0},
                                                     {m_frame->m_pItemNotebook, 2},       {m_frame->m_pItemNotebook, 0},
                                                     {m_frame->m_pPropertiesNotebook, 1}, {m_frame->m_pPropertiesNotebook, 0}};
    for (const auto& tab : tabs) {
        clickTab(tab.first, tab.second);
        EXPECT_TRUE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_REDO)) << "tab " << tab.second;
        EXPECT_EQ(undoBefore, m_frame->m_pMenuBar->IsEnabled(ID_MENU_UNDO)) << "tab " << tab.second;
        if (tab.first == m_frame->m_pItemNotebook && tab.second == 1) Screenshot(wxT("accelerators_detail_tab_redo_kept"));
    }
    EXPECT_TRUE(dialogs.seen.empty());
    EXPECT_EQ(before, texts());

    // Undo does what it did before the clicks; Redo brings the title back.
    press('z');
    EXPECT_EQ(before, texts());
    press('y');
    EXPECT_TRUE(PumpUntil([&] { return Title(group, product) == wxT("Spades"); }, std::chrono::seconds(30)));
    EXPECT_TRUE(texts().second.empty());
}

// A product added to a group low in the list is scrolled into view, and its
// title takes the focus.
TEST_F(FrameAcceleratorsTest, AProductAddedLowInTheListIsShownAndItsTitleTyped) {
    std::vector<int32_t> groups;
    {
        std::list<int32_t> order;
        CCategoriesManager::GetInstance()->GetCategoriesOrder(order);
        groups.assign(order.begin(), order.end());
    }
    ASSERT_GE(groups.size(), 2u);
    const int32_t last = groups.back();
    // A short list, so that the last group lies below what it shows.
    m_frame->SetSize(m_frame->GetMinSize());
    PumpFor(std::chrono::milliseconds(300));
    CCategoriesCollection::OnSelectCategory(m_frame->m_pCategoriesCollection, last);
    PumpFor(std::chrono::milliseconds(150));
    wxScrolledWindow* list = m_frame->m_pCategoriesCollection->GetListWindow();
    list->Scroll(0, 0);
    PumpUntil([list] { return list->GetViewStart() == wxPoint(0, 0); }, std::chrono::seconds(30));
    list->SetFocus();
    PumpUntil([] { return !dynamic_cast<wxTextEntryBase*>(wxWindow::FindFocus()); }, std::chrono::seconds(30));
    const std::vector<int32_t> before = ProductsOf(last);
    CancelEveryDialog dialogs;
    wxUIActionSimulator keyboard;
    keyboard.Char('i', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return ProductsOf(last).size() == before.size() + 1; }, std::chrono::seconds(30)));
    int32_t added = -1;
    for (int32_t id : ProductsOf(last))
        if (std::find(before.begin(), before.end(), id) == before.end()) added = id;
    const auto findThumbnail = [&]() -> wxWindow* {
        std::function<wxWindow*(wxWindow*)> find = [&](wxWindow* window) -> wxWindow* {
            int32_t id = -1;
            if (auto* product = dynamic_cast<CProduct*>(window))
                if (product->GetId(id) && id == added) return window;
            for (wxWindow* inner : window->GetChildren())
                if (wxWindow* found = find(inner)) return found;
            return nullptr;
        };
        for (wxWindow* child : list->GetChildren())
            if (wxWindow* found = find(child)) return found;
        return nullptr;
    };
    const auto listRect = [list] { return wxRect(list->ClientToScreen(wxPoint(0, 0)), list->GetClientSize()); };
    // Shown in the list, its title typed.
    PumpUntil(
        [&] {
            wxWindow* found = findThumbnail();
            return found && listRect().Contains(found->GetScreenRect()) &&
                   wxWindow::FindFocus() == m_frame->m_pTitleText;
        },
        std::chrono::seconds(30));
    wxWindow* thumbnail = findThumbnail();
    ASSERT_NE(nullptr, thumbnail);
    const wxRect shown = listRect();
    EXPECT_TRUE(shown.Contains(thumbnail->GetScreenRect()))
        << "list " << shown.y << "+" << shown.height << ", product " << thumbnail->GetScreenRect().y << "+"
        << thumbnail->GetScreenRect().height;
    EXPECT_EQ(m_frame->m_pTitleText, wxWindow::FindFocus());
    Screenshot(wxT("accelerators_product_added_low"));
}

// Shift+Del in a text field cuts its selection there, whatever is selected
// in the catalogue: the field keeps the rest, the clipboard has the cut
// text, and nobody is asked to delete a group or a product. The search
// field with a group selected, the short description and the description
// editor, each given the keyboard by a click.
TEST_F(FrameAcceleratorsTest, ShiftDelCutsInEveryKindOfTextField) {
    struct Field {
        const char* what;
        std::function<wxTextEntryBase*()> open;
        const char* typed;
        const char* left;
    };
    const Field fields[] = {
        {"search field",
         [this]() -> wxTextEntryBase* {
             // The group, not a product, selected, as the deletion asks about.
             CCategoriesCollection::OnSelectCategory(m_frame->m_pCategoriesCollection, m_plants);
             HandleTheQueue();
             return m_frame->m_pSearchText;
         },
         "Rose", "Ro"},
        {"short description",
         [this]() -> wxTextEntryBase* {
             BackToLavender();
             return m_frame->m_pShortDescriptionText;
         },
         "Fragrant", "Fragra"},
        {"description editor",
         [this]() -> wxTextEntryBase* {
             CRichDescriptionEditor* view = LavendersDescriptionEditor();
             return view ? view->GetEditor() : nullptr;
         },
         "Hardy", "Har"},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.what);
        wxTextEntryBase* entry = field.open();
        ASSERT_NE(nullptr, entry);
        auto* window = dynamic_cast<wxWindow*>(entry);
        ASSERT_NE(nullptr, window);
        PumpUntil([window] { return window->IsShownOnScreen(); }, std::chrono::seconds(30));
        MovePointerInto(window, wxPoint(std::min(40, window->GetClientSize().x / 2), window->GetClientSize().y / 2));
        wxUIActionSimulator().MouseClick();
        ASSERT_TRUE(PumpUntil([window] { return wxWindow::FindFocus() == window; }, std::chrono::seconds(30)));
        entry->SelectAll();
        wxUIActionSimulator keys;
        keys.Text(field.typed);
        const wxString typed = wxString::FromUTF8(field.typed);
        ASSERT_TRUE(PumpUntil([&] { return entry->GetValue() == typed; }, std::chrono::seconds(30))) << entry->GetValue();
        HandleTheQueue();
        // The last two characters selected from the keyboard.
        keys.Char(WXK_END);
        keys.Char(WXK_LEFT, wxMOD_SHIFT);
        keys.Char(WXK_LEFT, wxMOD_SHIFT);
        ASSERT_TRUE(PumpUntil([&] { return entry->GetStringSelection() == typed.Right(2); }, std::chrono::seconds(30)));
        const size_t groups = m_frame->m_pCategoriesCollection->GetPanelCount();
        const size_t products = ProductsOf(m_plants).size();
        CancelEveryDialog dialogs;
        PressAndHandle(WXK_DELETE, wxMOD_SHIFT);
        EXPECT_TRUE(PumpUntil([&] { return entry->GetValue() == wxString::FromUTF8(field.left); }, std::chrono::seconds(30)))
            << entry->GetValue();
        EXPECT_TRUE(dialogs.seen.empty()) << dialogs.seen.front();
        EXPECT_EQ(groups, m_frame->m_pCategoriesCollection->GetPanelCount());
        EXPECT_EQ(products, ProductsOf(m_plants).size());
        wxString clipboard;
        {
            wxClipboardLocker locker;
            wxTextDataObject data;
            if (!!locker && wxTheClipboard->GetData(data)) clipboard = data.GetText();
        }
        EXPECT_EQ(typed.Right(2), clipboard);
        if (std::string(field.what) == "search field") Screenshot(wxT("accelerators_search_field_cut"));
        // The search emptied for the next field.
        if (entry == m_frame->m_pSearchText) {
            m_frame->m_pSearchText->ChangeValue(wxEmptyString);
            m_frame->RunSearch();
        }
    }
}

// Right after File > New Shop, before any click, every menu key works: the
// new shop's page, turned to in the pages notebook out of sight, must not
// keep the keyboard on a hidden window where the keys go nowhere.
TEST_F(FrameAcceleratorsTest, TheMenuKeysWorkFromTheMomentANewShopShows) {
    struct Key {
        const char* what;
        int key;
        int modifiers;
        // Whether the key's command has run.
        std::function<bool(const ScriptedChooser&, int closes)> ran;
    };
    const Key keys[] = {
        {"Ctrl+O asks for the shop to open", 'o', wxMOD_CONTROL,
         [](const ScriptedChooser& chooser, int) { return !chooser.asked.empty() && chooser.asked[0].StartsWith(wxT("open")); }},
        {"Ctrl+S asks where to save the new shop", 's', wxMOD_CONTROL,
         [](const ScriptedChooser& chooser, int) { return !chooser.asked.empty() && chooser.asked[0].StartsWith(wxT("save")); }},
        {"Alt+X closes the window", 'x', wxMOD_ALT, [](const ScriptedChooser&, int closes) { return closes > 0; }},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.what);
        m_frame->m_pTitleText->SetFocus();
        {
            wxCommandEvent event(wxEVT_MENU, ID_MENU_NEW_SHOP);
            event.SetEventObject(m_frame);
            wxTEST_DIALOG(m_frame->ProcessWindowEvent(event), AnsweredWarning(wxNO).Optional());
        }
        HandleTheQueue();
        // The keyboard is on a window the owner sees.
        wxWindow* focused = wxWindow::FindFocus();
        ASSERT_NE(nullptr, focused);
        EXPECT_TRUE(focused->IsShownOnScreen()) << focused->GetName();
        if (std::string(key.what).rfind("Ctrl+O", 0) == 0) Screenshot(wxT("accelerators_new_shop_keys"));

        ScriptedChooser chooser;
        chooser.answers.push_back(wxString());  // cancelled
        CancelEveryDialog dialogs;
        int closes = 0;
        auto veto = [&closes](wxCloseEvent& event) {
            ++closes;
            if (event.CanVeto()) event.Veto();
        };
        m_frame->Bind(wxEVT_CLOSE_WINDOW, veto);
        wxUIActionSimulator().Char(key.key, key.modifiers);
        EXPECT_TRUE(PumpUntil([&] { return key.ran(chooser, closes); }, std::chrono::seconds(30)));
        HandleTheQueue();
        m_frame->Unbind(wxEVT_CLOSE_WINDOW, veto);
    }
}

}  // namespace
}  // namespace test
}  // namespace vostrell
