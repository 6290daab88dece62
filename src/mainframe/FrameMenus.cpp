#include "mainframe/FrameMenus.h"

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/menu.h>

namespace vostrell {

namespace {

MenuEntry Item(int id, const wxString& label, bool enabled = true) {
    MenuEntry entry;
    entry.id = id;
    entry.label = label;
    entry.enabled = enabled;
    return entry;
}

MenuEntry Archive(int id, const wxString& label, const wxString& picture, bool enabled = true) {
    MenuEntry entry = Item(id, label, enabled);
    entry.source = MenuPictureSource::Archive;
    entry.picture = picture;
    return entry;
}

MenuEntry Skin(int id, const wxString& label, const wxString& picture) {
    MenuEntry entry = Item(id, label);
    entry.source = MenuPictureSource::Skin;
    entry.picture = picture;
    return entry;
}

MenuEntry Separator() {
    MenuEntry entry;
    entry.kind = MenuEntryKind::Separator;
    return entry;
}

MenuEntry SubMenu(int id, const wxString& label, const wxString& picture = wxString()) {
    MenuEntry entry = Item(id, label);
    entry.kind = MenuEntryKind::SubMenu;
    if (!picture.empty()) {
        entry.source = MenuPictureSource::Archive;
        entry.picture = picture;
    }
    return entry;
}

}  // namespace

std::vector<MenuTable> FrameMenuBarTables() {
    std::vector<MenuTable> menus;
    menus.push_back({_("&File"),
                     {
                         Item(ID_MENU_NEW_SHOP, _("New Shop\tCtrl+N")),
                         Item(ID_MENU_OPEN_SHOP, _("Open Shop\tCtrl+O")),
                         Item(ID_MENU_SAVE_SHOP, _("Save Shop\tCtrl+S")),
                         Item(ID_MENU_SAVE_SHOP_AS, _("Save Shop As...\tCtrl+Shift+S")),
                         Item(ID_MENU_EXPORT_XLS, _("Export to XLS")),
                         Item(ID_MENU_EXPORT_SHOP, _("Export Shop for Upload")),
                         SubMenu(ID_MENU_RECENT_SHOPS, _("Recent Shops")),
                         Separator(),
                         Item(ID_MENU_EXIT, _("Exit\tAlt+X")),
                     }});
    menus.push_back({_("&Edit"),
                     {
                         Archive(ID_MENU_COPY_PRODUCT, _("Copy Product\tCtrl+C"),
                                 wxT("StaticImages\\CopyItem.png"), false),
                         Archive(ID_MENU_PASTE_PRODUCT, _("Paste Product\tCtrl+V"),
                                 wxT("StaticImages\\PasteItem.png"), false),
                         Separator(),
                         Item(ID_MENU_HELP_DIALOGS, _("Help Dialogs\tCtrl+H")),
                         Item(ID_MENU_SETTINGS, _("Settings...\tCtrl+E")),
                     }});
    menus.push_back({_("&Actions"),
                     {
                         Archive(ID_MENU_ADD_PRODUCT, _("Add Product\tCtrl+I"),
                                 wxT("StaticImages\\AddItem.png")),
                         Archive(ID_MENU_ADD_CATEGORY, _("Add Category\tCtrl+G"),
                                 wxT("StaticImages\\AddGroup.png")),
                         Archive(ID_MENU_DELETE, _("Delete Product/Category\tShift+Del"),
                                 wxT("StaticImages\\Erase.png")),
                         Skin(ID_MENU_UNDO, _("Undo\tCtrl+Z"), wxT("ArrowUndo.png")),
                         Skin(ID_MENU_REDO, _("Redo\tCtrl+Y"), wxT("ArrowRedo.png")),
                     }});
    menus.push_back({_("&Web Shop"),
                     {
                         Item(ID_MENU_YOUR_SHOP, _("Your Shop...\tCtrl+U")),
                         Item(ID_MENU_THEMES, _("Themes...\tCtrl+T")),
                         Item(ID_MENU_PAYMENT, _("Payment...\tCtrl+M")),
                         Item(ID_MENU_SHIPPING, _("Shipping...\tCtrl+K")),
                         Item(ID_MENU_TAXES, _("Taxes...\tCtrl+F")),
                         Item(ID_MENU_SERVER, _("Server...\tCtrl+J")),
                         Separator(),
                         Item(ID_MENU_PUBLISH, _("Publish\tCtrl+B")),
                         SubMenu(ID_MENU_PREVIEW_SHOP, _("Preview Shop")),
                         SubMenu(ID_MENU_PREVIEW_PRODUCT, _("Preview Product")),
                     }});
    menus.push_back({_("&View"),
                     {
                         Item(ID_MENU_SWITCH_VIEW, _("Switch View\tCtrl+R")),
                         Item(ID_MENU_PRODUCT_LIST, _("Product List\tCtrl+L")),
                         Item(ID_MENU_PRODUCT_DETAIL, _("Product Detail\tCtrl+D")),
                         Item(ID_MENU_BASIC_INFO, _("Basic Info\tCtrl+Q")),
                         Item(ID_MENU_MORE_OPTIONS, _("More Options\tCtrl+W")),
                         Item(ID_MENU_FIRST_PRODUCT, _("First Product\tAlt+Up")),
                         Item(ID_MENU_PREVIOUS_PRODUCT, _("Previous Product\tAlt+Left")),
                         Item(ID_MENU_NEXT_PRODUCT, _("Next Product\tAlt+Right")),
                         Item(ID_MENU_LAST_PRODUCT, _("Last Product\tAlt+Down")),
                     }});
    menus.push_back({_("&Help"),
                     {
                         Item(ID_MENU_HELP_PDF, _("Help (PDF)\tF1")),
                         Item(ID_MENU_DAILY_TIPS, _("Show Daily Tips\tF2")),
                         Item(ID_MENU_ABOUT, _("About Vostrell\tF3")),
                         Item(ID_MENU_ABOUT_MAKER, _("About Tambrel Software\tF4")),
                         Separator(),
                         Item(ID_MENU_CHECK_UPDATES, _("Check for Updates")),
                     }});
    return menus;
}

MenuTable BackgroundPopupTable() {
    return {wxString(),
            {
                Archive(ID_POPUP_ADD_PRODUCT, _("Add Product\tCtrl+I"), wxT("StaticImages\\AddItem.png")),
                Archive(ID_POPUP_ADD_CATEGORY, _("Add Category\tCtrl+G"), wxT("StaticImages\\AddGroup.png")),
                Archive(ID_POPUP_PASTE_PRODUCT, _("Paste Product\tCtrl+V"), wxT("StaticImages\\PasteItem.png"),
                        false),
            }};
}

MenuTable CategoryPopupTable() {
    return {wxString(),
            {
                Archive(ID_POPUP_DELETE_CATEGORY, _("Delete Category\tShift+Del"),
                        wxT("StaticImages\\DeleteItem.png")),
                Archive(ID_POPUP_RENAME_CATEGORY, _("Rename Category"), wxT("StaticImages\\RenameGroup.png")),
                Archive(ID_POPUP_EXPAND_CATEGORY, _("Expand Category"), wxT("StaticImages\\ExpanGroup.png")),
            }};
}

MenuTable ProductPopupTable() {
    return {wxString(),
            {
                Archive(ID_POPUP_COPY_PRODUCT, _("Copy Product\tCtrl+C"), wxT("StaticImages\\CopyItem.png")),
                Archive(ID_POPUP_DELETE_PRODUCT, _("Delete Product\tShift+Del"), wxT("StaticImages\\Erase.png")),
                Archive(ID_POPUP_SHOW_DETAIL, _("Show Detail\tCtrl+D"), wxT("StaticImages\\ItemDetail.png")),
                Skin(ID_POPUP_FEATURE_PRODUCT, _("Set/Unset Feature Product"), wxT("StarEnabled.png")),
                Skin(ID_POPUP_UPLOAD_PRODUCT, _("Set/Unset Uploading Product"), wxT("UploadProductDisabled.png")),
                SubMenu(ID_POPUP_MOVE_TO_CATEGORY, _("Move to Category"), wxT("StaticImages\\MoveItem.png")),
            }};
}

wxString PreviewShopDefaultLabel() { return _("Default Browser\tCtrl+P"); }
wxString PreviewProductDefaultLabel() { return _("Default Browser\tCtrl+Shift+P"); }

bool MenuKeyLeavesTheFieldAsItIs(int command) {
    switch (command) {
        case ID_MENU_NEW_SHOP:
        case ID_MENU_OPEN_SHOP:
        case ID_MENU_SAVE_SHOP:
        case ID_MENU_SAVE_SHOP_AS:
        case ID_MENU_SWITCH_VIEW:
        case ID_MENU_PRODUCT_LIST:
        case ID_MENU_PRODUCT_DETAIL:
        case ID_MENU_BASIC_INFO:
        case ID_MENU_MORE_OPTIONS:
            return true;
        default:
            return false;
    }
}

const std::vector<FrameAccelerator>& FrameAccelerators() {
    static const std::vector<FrameAccelerator> table = {
        {wxACCEL_SHIFT, WXK_DELETE, ID_KEY_DELETE},
        {wxACCEL_ALT, WXK_UP, ID_MENU_FIRST_PRODUCT},
        {wxACCEL_ALT, WXK_LEFT, ID_MENU_PREVIOUS_PRODUCT},
        {wxACCEL_ALT, WXK_RIGHT, ID_MENU_NEXT_PRODUCT},
        {wxACCEL_ALT, WXK_DOWN, ID_MENU_LAST_PRODUCT},
    };
    return table;
}

wxString PictureFileName(const wxString& picture) {
    const int slash = picture.find_last_of(wxT("\\/"));
    return slash == wxNOT_FOUND ? picture : picture.Mid(slash + 1);
}

bool AppendMenuEntries(wxMenu* menu, const MenuTable& table, const MenuPictureLoader& loader,
                       const SubMenuProvider& subMenus, wxString& failedPicture) {
    if (!menu) return false;
    for (const MenuEntry& entry : table.entries) {
        if (entry.kind == MenuEntryKind::Separator) {
            menu->AppendSeparator();
            continue;
        }
        wxBitmap picture;
        if (entry.source != MenuPictureSource::None && !(loader && loader(entry, picture) && picture.IsOk())) {
            failedPicture = PictureFileName(entry.picture);
            return false;
        }
        wxMenu* subMenu = nullptr;
        if (entry.kind == MenuEntryKind::SubMenu) {
            subMenu = subMenus ? subMenus(entry) : nullptr;
            if (!subMenu) continue;
        }
        auto* item = new wxMenuItem(menu, entry.id, entry.label, wxEmptyString, wxITEM_NORMAL, subMenu);
        if (picture.IsOk()) item->SetBitmap(picture);
        menu->Append(item);
    }
    return true;
}

}  // namespace vostrell
