// The frame's menu bar, its accelerator table and its three pop-up menus,
// built from the tables of FrameMenus.
#include "mainframe/Interfaz.h"

#include "controls/CustomTextCtrl.h"

#include "foundation/ArchiveHelpers.h"
#include "foundation/Trace.h"
#include "generator/WebManager.h"
#include "mainframe/FrameMenus.h"
#include "settings/ConfigVLO.h"

#include <wx/accel.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/textentry.h>

#include <memory>
#include <vector>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\Interfaz\\InterfazMenus";

// Archive pictures come from the data archive, skin pictures from the
// frame's own skin client.
MenuPictureLoader PictureLoader(const ISkinClient& skin) {
    const wxString archive = ConfigVLO::GetInstance()->GetDataFilePath();
    return [archive, &skin](const MenuEntry& entry, wxBitmap& picture) {
        if (entry.source == MenuPictureSource::Skin) return skin.GetSkinImage(entry.picture, picture);
        return LoadBitmapFromZip(archive, entry.picture, wxBITMAP_TYPE_PNG, picture);
    };
}

// A preview sub-menu: its default-browser item, a separator and one item
// per detected browser, numbered from firstId.
wxMenu* NewPreviewMenu(int defaultId, const wxString& defaultLabel, int firstId,
                       const std::vector<BrowserRecord>& browsers) {
    auto* menu = new wxMenu();
    menu->Append(defaultId, defaultLabel);
    menu->AppendSeparator();
    const size_t count = std::min(browsers.size(), size_t(kMaxPreviewBrowsers));
    for (size_t i = 0; i < count; ++i) {
        auto* item = new wxMenuItem(menu, firstId + int(i), browsers[i].name);
        if (browsers[i].icon.IsOk()) item->SetBitmap(wxBitmap(browsers[i].icon));
        menu->Append(item);
    }
    return menu;
}

std::vector<BrowserRecord> DetectedBrowsers() {
    std::vector<BrowserRecord> browsers;
    if (WebManager* web = WebManager::GetInstance()) web->GetBrowsers(browsers);
    return browsers;
}

}  // namespace

bool CInterfaz::InitMenuBar() {
    VTRACE_SCOPE(kSource, L"CInterfaz::InitMenuBar");
    m_pMenuBar = new wxMenuBar();
    const std::vector<BrowserRecord> browsers = DetectedBrowsers();
    const SubMenuProvider subMenus = [this, &browsers](const MenuEntry& entry) -> wxMenu* {
        switch (entry.id) {
            case ID_MENU_RECENT_SHOPS:
                m_pRecentShopsMenu = new wxMenu();
                UpdateRecentShopsMenu();
                return m_pRecentShopsMenu;
            case ID_MENU_PREVIEW_SHOP:
                m_pPreviewShopMenu = NewPreviewMenu(ID_MENU_PREVIEW_SHOP_DEFAULT, PreviewShopDefaultLabel(),
                                                    ID_MENU_PREVIEW_SHOP_BROWSER_FIRST, browsers);
                return m_pPreviewShopMenu;
            case ID_MENU_PREVIEW_PRODUCT:
                m_pPreviewProductMenu = NewPreviewMenu(ID_MENU_PREVIEW_PRODUCT_DEFAULT,
                                                       PreviewProductDefaultLabel(),
                                                       ID_MENU_PREVIEW_PRODUCT_BROWSER_FIRST, browsers);
                return m_pPreviewProductMenu;
            default:
                return nullptr;
        }
    };
    const MenuPictureLoader loader = PictureLoader(*this);
    for (const MenuTable& table : FrameMenuBarTables()) {
        auto* menu = new wxMenu();
        wxString failed;
        if (!AppendMenuEntries(menu, table, loader, subMenus, failed)) {
            delete menu;
            VTRACE_RETURN_MSG(false, wxT("Error cargando la imagen: ") + failed);
        }
        if (!m_pMenuBar->Append(menu, table.title)) {
            delete menu;
            VTRACE_RETURN_MSG(false, wxT("CInterfaz::InitMenuBar -> Calling to the method wxMenuBar::Append"));
        }
    }
    SetMenuBar(m_pMenuBar);
    for (const MenuTable& table : FrameMenuBarTables())
        for (const MenuEntry& entry : table.entries)
            if (entry.kind == MenuEntryKind::Item && !entry.enabled) m_pMenuBar->Enable(entry.id, false);
    EnableRecentShops();

    std::vector<wxAcceleratorEntry> entries;
    for (const FrameAccelerator& accelerator : FrameAccelerators())
        entries.emplace_back(accelerator.flags, accelerator.keyCode, accelerator.command);
    SetAcceleratorTable(wxAcceleratorTable(int(entries.size()), entries.data()));
    VTRACE_RETURN(true);
}

namespace {

// Builds a pop-up menu from its table into menu; the entries' initial
// states are applied once it is complete.
bool BuildPopup(wxMenu* menu, const MenuTable& table, const MenuPictureLoader& loader,
                const SubMenuProvider& subMenus, wxString& failed) {
    if (!AppendMenuEntries(menu, table, loader, subMenus, failed)) return false;
    for (const MenuEntry& entry : table.entries)
        if (entry.kind == MenuEntryKind::Item && !entry.enabled) menu->Enable(entry.id, false);
    return true;
}

}  // namespace

bool CInterfaz::InitMenuPopUp() {
    VTRACE_SCOPE(kSource, L"CInterfaz::InitMenuPopUp");
    m_pBackgroundPopupMenu = new wxMenu();
    wxString failed;
    if (!BuildPopup(m_pBackgroundPopupMenu, BackgroundPopupTable(), PictureLoader(*this), nullptr, failed))
        VTRACE_RETURN_MSG(false, wxT("Error cargando la imagen: ") + failed);
    VTRACE_RETURN(true);
}

bool CInterfaz::InitMenuPopUpForGroups() {
    VTRACE_SCOPE(kSource, L"CInterfaz::InitMenuPopUpForGroups");
    m_pCategoryPopupMenu = new wxMenu();
    wxString failed;
    if (!BuildPopup(m_pCategoryPopupMenu, CategoryPopupTable(), PictureLoader(*this), nullptr, failed))
        VTRACE_RETURN_MSG(false, wxT("Error cargando la imagen: ") + failed);
    VTRACE_RETURN(true);
}

bool CInterfaz::InitMenuPopUpForProducts() {
    VTRACE_SCOPE(kSource, L"CInterfaz::InitMenuPopUpForProducts");
    m_pProductPopupMenu = new wxMenu();
    const SubMenuProvider subMenus = [this](const MenuEntry& entry) -> wxMenu* {
        if (entry.id != ID_POPUP_MOVE_TO_CATEGORY) return nullptr;
        m_pMoveToCategoryMenu = new wxMenu();
        return m_pMoveToCategoryMenu;
    };
    wxString failed;
    if (!BuildPopup(m_pProductPopupMenu, ProductPopupTable(), PictureLoader(*this), subMenus, failed))
        VTRACE_RETURN_MSG(false, wxT("Error cargando la imagen: ") + failed);
    VTRACE_RETURN(true);
}

// ---- Menu keys in the window's controls ---------------------------------------

namespace {

// The menu item (searched through the sub-menus) whose key is the one
// pressed; wxID_NONE when none is.
int MenuItemOfKey(const wxMenu* menu, int flags, int key) {
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
            const int id = MenuItemOfKey(item->GetSubMenu(), flags, key);
            if (id != wxID_NONE) return id;
            continue;
        }
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel && accel->GetFlags() == flags && wxToupper(accel->GetKeyCode()) == key) return item->GetId();
    }
    return wxID_NONE;
}

}  // namespace

void CInterfaz::OnCharHook(wxKeyEvent& event) {
    event.Skip();
    // The menus' Ctrl keys run their commands from every control of the
    // window. GTK hands a key to the control that has the keyboard before the
    // menus see it, and some take a menu's key for one of their own: Ctrl+I
    // is the character of Tab, which moved a check box's or a field's keyboard
    // on to the next control, and the owner's next keys then went over the
    // product shown. So a menu's key is taken here and runs its command as
    // its menu item would.
    // A text field keeps some Ctrl keys as its own: copy, cut, paste, select
    // all, undo and redo of its typing, and in a rich-text editor bold,
    // italic and underline. Those stay with the field. Every other Ctrl key
    // of the menus runs its command after the field's typing went to the
    // product it was typed for (GTK's entry would empty itself on Ctrl+U).
    // Otherwise Add Product would leave the caret where it was and the next
    // keys would overwrite the product still shown.
    // The function keys of the Help menu (F1 to F4) open a window that would
    // take the next typed keys: in a field they are held back.
    const int code = event.GetKeyCode();
    const bool functionKey = code >= WXK_F1 && code <= WXK_F24;
    if (!m_pMenuBar || !(event.ControlDown() || functionKey)) return;
    // The window the key came to. The toolkit's record of the focus may still
    // name another one while a focus change is on its way (a window asked to
    // take the focus that could not), and the key would pass by the menus
    // to the field, as a Tab.
    wxWindow* focused = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!focused || focused == this) focused = wxWindow::FindFocus();
    if (!focused || wxGetTopLevelParent(focused) != this) return;
    // A read-only combo box is a text entry to the toolkit, but nothing is
    // typed into it.
    auto* combo = dynamic_cast<wxComboBox*>(focused);
    const bool field = dynamic_cast<wxTextEntryBase*>(focused) && !(combo && combo->HasFlag(wxCB_READONLY));
    // Outside the fields the Help menu's keys open their windows as before.
    if (functionKey && !field) return;
    const int key = functionKey ? code : static_cast<int>(wxToupper(code));
    if (field && (key == 'C' || key == 'V' || key == 'X' || key == 'A' || key == 'Z' || key == 'Y')) return;
    const bool richText = dynamic_cast<wxRichTextCtrl*>(focused) != nullptr;
    if (richText && !event.ShiftDown() && !event.AltDown() && (key == 'B' || key == 'I' || key == 'U')) return;
    int flags = event.ControlDown() ? wxACCEL_CTRL : wxACCEL_NORMAL;
    if (event.ShiftDown()) flags |= wxACCEL_SHIFT;
    if (event.AltDown()) flags |= wxACCEL_ALT;
    int id = wxID_NONE;
    for (size_t i = 0; i < m_pMenuBar->GetMenuCount() && id == wxID_NONE; ++i)
        id = MenuItemOfKey(m_pMenuBar->GetMenu(i), flags, key);
    if (id == wxID_NONE) return;
    event.Skip(false);
    // A greyed command does nothing, as its menu item would.
    if (functionKey || !m_pMenuBar->IsEnabled(id)) return;
    if (field) {
        auto* number = dynamic_cast<CCustomTextCtrl*>(focused);
        const bool putBackBefore = number && number->PutBackOnLeaving();
        if (!MenuKeyLeavesTheFieldAsItIs(id)) CommitFocusedEdit();
        // A number the field could not read was put back: the owner is told
        // at the field, while it still shows the product it was typed for,
        // and the command waits for the next key. Run now, it would show
        // another product in the panel (or open a notice that takes the note
        // away) and the note would seem to speak of that one.
        if (number && !putBackBefore && number->PutBackOnLeaving() && !number->HoldAfterPutBack()) return;
    }
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}

}  // namespace vostrell
