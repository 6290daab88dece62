// What the item list and its group panels need of the main frame: switching
// the frame's commands on and off, the product arrows, the list pop-up menu
// and the detail view's defaults for a new product. The main frame
// implements this interface beside the model's IMainWindow; the views reach
// it only through the core facade's frame pointer, so only while the core is
// initialised. Tests hand the core a recording fake.
#pragma once

#include "model/CatalogueRecords.h"

#include <wx/string.h>

#include <cstdint>

namespace vostrell {

// Where a command lives in the frame: each surface finds its item by id and
// skips an id (or a whole bar or menu) that it does not have.
enum class CommandSurface {
    SearchBarTool,  // the search bar's tool bar
    MenuBar,
    ListPopup,      // the pop-up menu of the item list's free area
    GroupPopup,     // the pop-up menu of a group
    ProductPopup    // the pop-up menu of a product
};

// The ids of the frame's commands that the item list switches.
enum ItemCommandId : int {
    CMD_TOOL_ADD_PRODUCT = 2,
    CMD_TOOL_ADD_CATEGORY = 3,
    CMD_TOOL_DELETE = 4,
    CMD_MENU_DELETE = 10,
    CMD_MENU_COPY = 15,
    CMD_MENU_PASTE = 16,
    CMD_MENU_PRODUCT_LIST = 20,
    CMD_MENU_PRODUCT_DETAIL = 21,
    CMD_MENU_ADD_PRODUCT = 34,
    CMD_MENU_ADD_CATEGORY = 35,
    CMD_MENU_PREVIEW_PRODUCT = 75,
    CMD_MENU_PREVIEW_PRODUCT_DEFAULT = 86,
    CMD_POPUP_ADD_PRODUCT = 31,
    CMD_POPUP_ADD_CATEGORY = 32,
    CMD_POPUP_PASTE = 59,
    CMD_POPUP_DELETE_CATEGORY = 44,
    CMD_POPUP_DELETE_PRODUCT = 55
};

class IItemListFrame {
public:
    virtual ~IItemListFrame() = default;

    // Enables or disables the item of that id on that surface.
    virtual void EnableCommand(CommandSurface surface, int id, bool enable) = 0;
    // The product arrows and their counter for one selected product, or all
    // off. (For the current selection the views call the model's
    // IMainWindow::SetUpArrows, see SetUpFrameArrows.)
    virtual void SetUpArrows(int32_t categoryId, int32_t productId) = 0;
    virtual void DisableAllArrows() = 0;
    // Shows the pop-up menu of the item list's free area for the group.
    virtual void PopupVLOMenu(int32_t categoryId) = 0;
    // Completes a new product's record with the detail view's placeholder
    // pictures.
    virtual void GetDefaultProductDetailInfo(ProductData& product) = 0;
    // Repaints the whole frame, its background erased.
    virtual void RefreshFrame() = 0;
};

// The frame as the item list sees it: null while the core is not initialised
// or has no frame, or when the frame does not serve the item list; every
// frame step is then skipped.
IItemListFrame* GetItemListFrame();
// The frame's product arrows for the current selection; nothing without a
// frame.
void SetUpFrameArrows();

// While a pane's height changes, the list window's size handler must not
// lay every thumbnail out again (it is called back synchronously by the
// resize). Sets the core facade's PaneResizing flag for the lifetime of this
// object and puts back what it found.
class PaneResizingScope {
public:
    PaneResizingScope();
    ~PaneResizingScope();
    PaneResizingScope(const PaneResizingScope&) = delete;
    PaneResizingScope& operator=(const PaneResizingScope&) = delete;

private:
    bool m_previous;
};
bool IsPaneResizing();

// The groups of commands that the item list switches together; each is a
// no-op without a frame.
namespace itemcommands {
// Search-bar tool 2, menu item 34, list pop-up item 31.
void AddProduct(bool enable);
// Search-bar tool 3, menu item 35, list pop-up item 32.
void AddCategory(bool enable);
// Search-bar tool 4, menu item 10, group pop-up item 44, product pop-up item 55.
void Delete(bool enable);
// Menu item 15.
void Copy(bool enable);
// Menu item 16, list pop-up item 59.
void Paste(bool enable);
// Menu item 20 (Product List) off; menu items 21 (Product Detail), 75
// (Preview Product) and 86 (its Default Browser) on while a product is
// selected, off otherwise.
void ProductViews(bool productSelected);
}  // namespace itemcommands

}  // namespace vostrell
