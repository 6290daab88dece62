// The menus' keys pressed while the caret is in one of the frame's text
// fields: each does what its menu says (or nothing), and none of them changes
// the text being typed. Cut, copy, paste, undo and redo are the field's own
// editing keys, and the file commands replace or write the shop: they are
// tested elsewhere.
#include "FrameAnswers.h"
#include "SampleShopFixture.h"

#include "controls/ControlSwitch.h"
#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "mainframe/FrameMenus.h"

#include <wx/menu.h>

#include <functional>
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

    // Every key of the menu bar that holds Ctrl, but the ones left to the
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
                if (!accel || !(accel->GetFlags() & wxACCEL_CTRL) || notHere.count(item->GetId())) continue;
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
        PumpFor(std::chrono::milliseconds(150));
    }
    // The field's text replaced by typing, the caret left in it.
    static void TypeInto(CCustomTextCtrl* field, const char* text) {
        field->SetFocus();
        PumpFor(std::chrono::milliseconds(80));
        field->SelectAll();
        wxUIActionSimulator keys;
        keys.Text(text);
        PumpFor(std::chrono::milliseconds(150));
    }

    RecordingLauncher m_launcher;
    int32_t m_plants = -1, m_lavender = -1;
};

TEST_F(FrameAcceleratorsTest, NoMenuKeyChangesTheTextFieldBeingTyped) {
    const std::vector<MenuKey> keys = MenuKeys();
    ASSERT_GE(keys.size(), 15u);
    // Ctrl+U's field was emptied by the toolkit's own binding of that key.
    ASSERT_TRUE(std::any_of(keys.begin(), keys.end(), [](const MenuKey& k) { return k.id == ID_MENU_YOUR_SHOP; }));
    struct Field {
        const char* kind;
        CCustomTextCtrl* control;
        const char* typed;
        // What the shop holds of the field now.
        std::function<wxString()> held;
    };
    const Field fields[] = {
        {"single-line title", m_frame->m_pTitleText, "Blue Sage",
         [this] { return Title(m_plants, m_lavender); }},
        {"multi-line short description", m_frame->m_pShortDescriptionText, "Fragrant",
         [this] {
             ProductData product;
             CProductManager::GetInstance()->GetProduct(m_plants, m_lavender, product);
             return product.secondaryHeader;
         }},
        {"numeric price", m_frame->m_pRetailPriceText, "12.50",
         [this] {
             ProductData product;
             CProductManager::GetInstance()->GetProduct(m_plants, m_lavender, product);
             return wxString::Format(wxT("%.2f"), product.price / 100.0);
         }},
        {"search text", m_frame->m_pSearchText, "sage", [this] { return m_frame->m_pSearchText->GetValue(); }},
    };
    bool yourShopOpened = false;
    for (const Field& field : fields) {
        for (const MenuKey& key : keys) {
            BackToLavender();
            TypeInto(field.control, field.typed);
            const wxString before = field.held();
            ASSERT_TRUE(before.StartsWith(wxString::FromUTF8(field.typed)))
                << field.kind << " before " << key.label << ": " << before;
            const size_t groups = m_frame->m_pCategoriesCollection->GetPanelCount();
            const size_t products = ProductsOf(m_plants).size();
            CancelEveryDialog dialogs;
            int modifiers = wxMOD_CONTROL;
            if (key.flags & wxACCEL_SHIFT) modifiers |= wxMOD_SHIFT;
            if (key.flags & wxACCEL_ALT) modifiers |= wxMOD_ALT;
            wxUIActionSimulator keyboard;
            keyboard.Char(wxTolower(key.key), modifiers);
            PumpFor(std::chrono::milliseconds(200));
            EXPECT_EQ(before, field.held()) << field.kind << ", " << key.label << " (" << char(key.key) << ")";
            // What Add Product and Add Category made is taken back for the
            // next key.
            for (int undo = 0; undo < 3 && (m_frame->m_pCategoriesCollection->GetPanelCount() > groups ||
                                            ProductsOf(m_plants).size() > products);
                 ++undo) {
                CUndoRedoManager::GetInstance()->Undo();
                PumpFor(std::chrono::milliseconds(100));
            }
            if (key.id == ID_MENU_YOUR_SHOP) {
                yourShopOpened = yourShopOpened || !dialogs.seen.empty();
                EXPECT_FALSE(dialogs.seen.empty()) << field.kind << ": Ctrl+U opened no dialog";
            }
        }
        if (std::string(field.kind) == "single-line title") {
            BackToLavender();
            Screenshot(wxT("accelerators_title_kept"));
        }
    }
    EXPECT_TRUE(yourShopOpened);
}

}  // namespace
}  // namespace test
}  // namespace vostrell
