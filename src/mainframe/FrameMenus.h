// The main window's menus as data: the menu bar, the three pop-up menus and
// the accelerator table, each item with its command id, its label (accelerator
// included), its picture and its state after building. The frame builds its
// menus from these tables and a language change re-labels them from the same
// tables, so an id, a label and a picture are written down once.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class wxMenu;
class wxMenuBar;

namespace vostrell {

// Command ids of the menu bar, the pop-ups and the tools. Several commands
// are reachable from a menu item and a tool under different ids.
enum FrameCommandId : int {
    ID_TOOL_OPEN_SHOP = 0,
    ID_TOOL_SAVE_SHOP = 1,
    ID_TOOL_ADD_PRODUCT = 2,
    ID_TOOL_ADD_CATEGORY = 3,
    ID_TOOL_ERASE = 4,
    ID_TOOL_THEMES = 5,
    ID_TOOL_PREVIEW = 6,
    ID_TOOL_PUBLISH = 7,
    ID_TOOL_PAYMENT = 8,
    ID_MENU_EXIT = 9,
    ID_MENU_DELETE = 10,
    ID_MENU_YOUR_SHOP = 11,
    ID_MENU_NEW_SHOP = 12,
    ID_MENU_OPEN_SHOP = 13,
    ID_MENU_SAVE_SHOP = 14,
    ID_MENU_COPY_PRODUCT = 15,
    ID_MENU_PASTE_PRODUCT = 16,
    ID_MENU_THEMES = 17,
    ID_MENU_PREVIEW_SHOP = 18,
    ID_MENU_PUBLISH = 19,
    ID_MENU_PRODUCT_LIST = 20,
    ID_MENU_PRODUCT_DETAIL = 21,
    ID_MENU_RECENT_SHOPS = 22,
    ID_MENU_RECENT_SHOP_FIRST = 23,
    ID_MENU_RECENT_SHOP_LAST = 27,
    ID_MENU_SETTINGS = 29,
    ID_MENU_SAVE_SHOP_AS = 30,
    ID_POPUP_ADD_PRODUCT = 31,
    ID_POPUP_ADD_CATEGORY = 32,
    ID_TOOL_YOUR_SHOP = 33,
    ID_MENU_ADD_PRODUCT = 34,
    ID_MENU_ADD_CATEGORY = 35,
    ID_MENU_FIRST_PRODUCT = 36,
    ID_MENU_PREVIOUS_PRODUCT = 37,
    ID_MENU_NEXT_PRODUCT = 38,
    ID_MENU_LAST_PRODUCT = 39,
    ID_MENU_PAYMENT = 40,
    ID_MENU_HELP_PDF = 41,
    ID_MENU_ABOUT = 42,
    ID_MENU_ABOUT_MAKER = 43,
    ID_POPUP_DELETE_CATEGORY = 44,
    ID_POPUP_RENAME_CATEGORY = 45,
    ID_POPUP_EXPAND_CATEGORY = 46,
    ID_MENU_BASIC_INFO = 47,
    ID_MENU_MORE_OPTIONS = 48,
    ID_MENU_EXPORT_SHOP = 51,
    ID_MENU_HELP_DIALOGS = 53,
    ID_POPUP_COPY_PRODUCT = 54,
    ID_POPUP_DELETE_PRODUCT = 55,
    ID_POPUP_SHOW_DETAIL = 56,
    ID_POPUP_FEATURE_PRODUCT = 57,
    ID_POPUP_UPLOAD_PRODUCT = 58,
    ID_POPUP_PASTE_PRODUCT = 59,
    ID_MENU_SHIPPING = 60,
    ID_MENU_TAXES = 61,
    ID_MENU_SERVER = 62,
    ID_MENU_DAILY_TIPS = 63,
    ID_MENU_PREVIEW_SHOP_BROWSER_FIRST = 65,
    ID_MENU_PREVIEW_PRODUCT = 75,
    ID_MENU_PREVIEW_PRODUCT_BROWSER_FIRST = 75,
    ID_MENU_PREVIEW_SHOP_DEFAULT = 85,
    ID_MENU_PREVIEW_PRODUCT_DEFAULT = 86,
    ID_TOOL_SHIPPING = 87,
    ID_TOOL_TAXES = 88,
    ID_TOOL_SERVER = 89,
    // Shift+Del: the delete command, or Cut in the text field that has the
    // focus (the frame's accelerators come before the field's own keys).
    ID_KEY_DELETE = 90,
    ID_TOOL_UNDO = 91,
    ID_TOOL_REDO = 92,
    ID_MAIN_TOOLBAR = 95,
    ID_MENU_UNDO = 96,
    ID_MENU_REDO = 97,
    ID_MENU_CHECK_UPDATES = 98,
    ID_MENU_SWITCH_VIEW = 99,
    ID_MENU_EXPORT_XLS = 100,
    ID_POPUP_MOVE_TO_CATEGORY = 101,
};

// Each preview sub-menu numbers its browsers from its first id; ten fit
// before the next range starts, so browsers after the tenth are left out of
// the menus (their ids would answer to the other sub-menu's commands).
const int kMaxPreviewBrowsers = 10;

// Where an item's picture comes from.
enum class MenuPictureSource {
    None,
    Archive,  // a "StaticImages" entry of the data archive
    Skin,     // a picture of the frame's skin client
};

enum class MenuEntryKind {
    Item,
    Separator,
    SubMenu,  // opens one of the frame's sub-menus (which one: the id)
};

struct MenuEntry {
    MenuEntryKind kind = MenuEntryKind::Item;
    int id = -1;
    wxString label;  // translated, tab and accelerator included
    MenuPictureSource source = MenuPictureSource::None;
    wxString picture;  // the archive entry ("StaticImages\X.png") or the skin file name
    bool enabled = true;
};

struct MenuTable {
    wxString title;  // translated ("&File" ...); empty for a pop-up
    std::vector<MenuEntry> entries;
};

// The six menus of the menu bar, in order. The labels are translated at
// the call, so a call after a language change gives the new texts.
std::vector<MenuTable> FrameMenuBarTables();
// The pop-up of the item list's background, of a category and of a product.
MenuTable BackgroundPopupTable();
MenuTable CategoryPopupTable();
MenuTable ProductPopupTable();

// The labels of the two preview sub-menus' first item.
wxString PreviewShopDefaultLabel();
wxString PreviewProductDefaultLabel();

struct FrameAccelerator {
    int flags;    // wxACCEL_*
    int keyCode;  // WXK_* or a character
    int command;
};
// Whether a menu-bar command run from its key while a text field or editor
// has the focus leaves the field's edit as it is: the file commands (New,
// Open, Save, Save As) end it themselves, and the view commands change only
// what is shown. Every other command (adding, publishing, previewing,
// the commands that open a dialog) ends the field's typing for the product
// it was typed for first, as leaving the field does.
bool MenuKeyLeavesTheFieldAsItIs(int command);

// The frame's own accelerator table, set after the menu bar.
const std::vector<FrameAccelerator>& FrameAccelerators();

// The file name of a picture entry without its folder, as the error texts
// name it: "StaticImages\CopyItem.png" -> "CopyItem.png".
wxString PictureFileName(const wxString& picture);

// Reads an entry's picture; false when it cannot be had.
using MenuPictureLoader = std::function<bool(const MenuEntry& entry, wxBitmap& picture)>;
// Gives the sub-menu that an entry of kind SubMenu opens (null: left out).
using SubMenuProvider = std::function<wxMenu*(const MenuEntry& entry)>;

// Appends the table's entries to menu in order: loads each picture first,
// then creates the item with its id and label, sets the picture and appends
// it. Stops at the first picture that cannot be loaded, with false and
// failedPicture set to the picture's file name; the entries appended so far
// stay. Every item is appended enabled: the caller applies the entries'
// `enabled` state once the menu is where it belongs.
bool AppendMenuEntries(wxMenu* menu, const MenuTable& table, const MenuPictureLoader& loader,
                       const SubMenuProvider& subMenus, wxString& failedPicture);

}  // namespace vostrell
