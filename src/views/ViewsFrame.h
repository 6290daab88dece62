// What the catalogue views need of the main frame. The frame implements this
// interface beside the model's IMainWindow; the views reach it only through
// the core facade's frame pointer, so only while the core is initialised
// (GetViewsFrame). Tests hand the core a recording fake that implements both.
#pragma once

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>

class wxWindow;

namespace vostrell {

// Where a command of the frame appears; each is switched by its own id.
enum class FrameCommandSurface {
    SearchBarTool,     // the search bar's tool bar (2 Add Product, 3 Add Category, 4 Delete)
    MenuBarItem,       // the menu bar (34 Add Product, 35 Add Category, ...)
    ItemListPopupItem  // the item list's background pop-up (31, 32, 59)
};

// Ids of the frame's item commands on each surface.
enum : int32_t {
    kToolAddProduct = 2,
    kToolAddCategory = 3,
    kMenuAddProduct = 34,
    kMenuAddCategory = 35,
    kPopupAddProduct = 31,
    kPopupAddCategory = 32
};

class IViewsFrame {
public:
    virtual ~IViewsFrame() = default;

    // A copy of the current skin's picture of that file name; false when
    // the skin has none.
    virtual bool GetSkinImage(const wxString& name, wxBitmap& picture) = 0;

    // Switches one command on or off; a surface the frame does not have is
    // skipped.
    virtual void EnableCommand(FrameCommandSurface surface, int32_t id, bool enable) = 0;

    // The frame window itself and its item-list window (the scrolled window
    // that holds the group panes); either may be null.
    virtual wxWindow* GetFrameWindow() = 0;
    virtual wxWindow* GetItemListWindow() = 0;

    // Moves the group one place in the display order (0 up, 1 down).
    virtual void ReArrangeCategories(int32_t categoryId, int32_t direction) = 0;
    // The pop-up menus of a group header and of a product thumbnail.
    virtual void PopupVLOMenuForGroups(int32_t categoryId) = 0;
    virtual void PopupVLOMenuForProducts(int32_t categoryId, int32_t productId) = 0;
    // Flip the properties panel's "show on shop homepage" or publish box;
    // the new flag comes back through the thumbnail's SetStar or SetUpload.
    virtual void ChangeStarValue() = 0;
    virtual void ChangeUploadingValue() = 0;
    // Shows the product detail view.
    virtual void OnDetailMenu(wxCommandEvent& event) = 0;
};

// The frame as the views see it: null while the core is not initialised or
// has no frame, or when the frame does not serve the views.
IViewsFrame* GetViewsFrame();

// The item commands of the frame: Add Product and Add Category on the search
// bar, the menu bar and the item list's pop-up. No-ops without a frame.
void EnableAddProductCommands(bool enable);
void EnableAddCategoryCommands(bool enable);

// A skin picture through the frame; false without a frame or picture.
bool GetViewsSkinImage(const wxString& name, wxBitmap& picture);

// True when a refused reference code or group name is waiting for the owner
// (the core facade's RefCodeWarningShown or LabelWarningShown): clicks in the
// views then start nothing. False while the core is not initialised.
bool ViewsValidationWarningPending();

}  // namespace vostrell
