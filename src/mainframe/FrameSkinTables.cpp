#include "mainframe/FrameSkinTables.h"

#include "mainframe/FrameMenus.h"

#include <wx/intl.h>

namespace vostrell {

const std::vector<wxString>& FrameSkinImageNames() {
    static const std::vector<wxString> names = {
        wxT("arrow_down.png"), wxT("arrow_up.png"), wxT("Minus.png"), wxT("More.png"),
        wxT("StarEnabled.png"), wxT("Refresh.png"), wxT("OpenShop.png"), wxT("SaveShop.png"),
        wxT("Undo.png"), wxT("Redo.png"), wxT("Test.png"), wxT("AddGroupTiny.png"),
        wxT("AddGroupTinyDisabled.png"), wxT("AddItemTiny.png"), wxT("AddItemTinyDisabled.png"),
        wxT("EraseTiny.png"), wxT("EraseTinyDisabled.png"), wxT("Settings.png"), wxT("Styles.png"),
        wxT("Payment.png"), wxT("Shipping.png"), wxT("Taxes.png"), wxT("Server.png"),
        wxT("Preview.png"), wxT("Publish.png"), wxT("SwapViewEnabled.png"),
        wxT("SwapViewDisabled.png"), wxT("SwapViewEnabledOver.png"), wxT("SwapViewDisabledOver.png"),
        wxT("ArrowFirst.png"), wxT("ArrowFirstClick.png"), wxT("ArrowFirstDisabled.png"),
        wxT("ArrowFirstHover.png"), wxT("ArrowLast.png"), wxT("ArrowLastClick.png"),
        wxT("ArrowLastDisabled.png"), wxT("ArrowLastHover.png"), wxT("ArrowNext.png"),
        wxT("ArrowNextClick.png"), wxT("ArrowNextDisabled.png"), wxT("ArrowNextHover.png"),
        wxT("ArrowPrev.png"), wxT("ArrowPrevClick.png"), wxT("ArrowPrevDisabled.png"),
        wxT("ArrowPrevHover.png"), wxT("ActiveProduct.png"), wxT("PopulatedProduct.png"),
        wxT("SemiPopulatedProduct.png"), wxT("EmptyProduct.png"), wxT("StarDisabled.png"),
        wxT("NoImageNormal.png"), wxT("NoImageLarge.png"), wxT("NoImageSmall.png"),
        wxT("MiniProduct.png"), wxT("MiniProductPlus.png"), wxT("UploadProduct.png"),
        wxT("UploadProductDisabled.png"), wxT("enabledHeader.png"), wxT("disabledHeader.png"),
        wxT("selectedHeader.png"), wxT("highLightedHeader.png"), wxT("enabledPulldown.png"),
        wxT("disabledPulldown.png"), wxT("enabledPullRight.png"), wxT("disabledPullRight.png"),
        wxT("SelectedBorder.png"), wxT("GroupUp.png"), wxT("GroupDown.png"), wxT("UploadGroup.png"),
        wxT("UploadGroupDisabled.png"), wxT("ArrowUndo.png"), wxT("ArrowRedo.png"),
        wxT("cut_red.png"), wxT("page_paste.png"), wxT("page_copy.png"), wxT("text_bold.png"),
        wxT("text_italic.png"), wxT("text_underline.png"), wxT("color_wheel.png"),
        wxT("link_add.png"), wxT("link_delete.png"), wxT("html.png"), wxT("Rubber.png"),
        wxT("TextSelect.png"), wxT("spellcheck.png"), wxT("Trash.png"), wxT("TrashOver.png"),
        wxT("Info.png"), wxT("Alert.png"), wxT("Cross.png"), wxT("Help.png"),
    };
    return names;
}

std::vector<SkinToolEntry> MainToolBarTable() {
    return {
        {ID_TOOL_OPEN_SHOP, _("Open Shop"), wxT("OpenShop.png"), wxString()},
        {ID_TOOL_SAVE_SHOP, _("Save Shop"), wxT("SaveShop.png"), wxString()},
        {kToolSeparator, wxString(), wxString(), wxString()},
        {ID_TOOL_UNDO, _("Undo"), wxT("Undo.png"), wxString()},
        {ID_TOOL_REDO, _("Redo"), wxT("Redo.png"), wxString()},
        {kToolSeparator, wxString(), wxString(), wxString()},
        {ID_TOOL_YOUR_SHOP, _("Your Shop"), wxT("Settings.png"), wxString()},
        {ID_TOOL_THEMES, _("Themes"), wxT("Styles.png"), wxString()},
        {ID_TOOL_PAYMENT, _("Payment"), wxT("Payment.png"), wxString()},
        {ID_TOOL_SHIPPING, _("Shipping"), wxT("Shipping.png"), wxString()},
        {ID_TOOL_TAXES, _("Taxes"), wxT("Taxes.png"), wxString()},
        {ID_TOOL_SERVER, _("Server"), wxT("Server.png"), wxString()},
        {kToolSeparator, wxString(), wxString(), wxString()},
        {kToolViewSwitch, _("Switch View"), wxString(), wxString()},
        {kToolSeparator, wxString(), wxString(), wxString()},
        {ID_TOOL_PREVIEW, _("Preview"), wxT("Preview.png"), wxString()},
        {ID_TOOL_PUBLISH, _("Publish"), wxT("Publish.png"), wxString()},
    };
}

std::vector<SkinToolEntry> SearchToolBarTable() {
    return {
        {ID_TOOL_ADD_PRODUCT, _("Add Product"), wxT("AddItemTiny.png"), wxT("AddItemTinyDisabled.png")},
        {ID_TOOL_ADD_CATEGORY, _("Add Category"), wxT("AddGroupTiny.png"), wxT("AddGroupTinyDisabled.png")},
        {ID_TOOL_ERASE, _("Delete Product/Category"), wxT("EraseTiny.png"), wxT("EraseTinyDisabled.png")},
    };
}

const std::array<wxString, 4>& ViewSwitchPictures() {
    // The switch's "on" state is the pages view, whose label is on the
    // right: its pictures are those with the knob on the right
    // ("SwapViewDisabled"); the products view shows the knob on the left.
    static const std::array<wxString, 4> names = {
        wxT("SwapViewDisabled.png"), wxT("SwapViewEnabled.png"), wxT("SwapViewDisabledOver.png"),
        wxT("SwapViewEnabledOver.png")};
    return names;
}

const std::array<std::array<wxString, 4>, 4>& NavigationPictures() {
    static const std::array<std::array<wxString, 4>, 4> names = {{
        {wxT("ArrowFirst.png"), wxT("ArrowPrev.png"), wxT("ArrowNext.png"), wxT("ArrowLast.png")},
        {wxT("ArrowFirstClick.png"), wxT("ArrowPrevClick.png"), wxT("ArrowNextClick.png"),
         wxT("ArrowLastClick.png")},
        {wxT("ArrowFirstHover.png"), wxT("ArrowPrevHover.png"), wxT("ArrowNextHover.png"),
         wxT("ArrowLastHover.png")},
        {wxT("ArrowFirstDisabled.png"), wxT("ArrowPrevDisabled.png"), wxT("ArrowNextDisabled.png"),
         wxT("ArrowLastDisabled.png")},
    }};
    return names;
}

const std::vector<wxString>& ProductDetailPictureFiles() {
    static const std::vector<wxString> names = {
        wxT("NoImageLarge.png"), wxT("NoImageSmall.png"), wxT("Trash.png"), wxT("TrashOver.png"),
        wxT("ArrowUndo.png"), wxT("ArrowRedo.png"), wxT("cut_red.png"), wxT("page_copy.png"),
        wxT("page_paste.png"), wxT("text_bold.png"), wxT("text_italic.png"),
        wxT("text_underline.png"), wxT("color_wheel.png"), wxT("link_add.png"),
        wxT("link_delete.png"), wxT("html.png"), wxT("Rubber.png"), wxT("TextSelect.png"),
        wxT("spellcheck.png"),
    };
    return names;
}

const std::array<int, 20>& ProductDetailPictureOrder() {
    // Positions in ProductDetailPictureFiles(): the rubber (16) serves the
    // editor's "remove format" tool and its "clear" tool.
    static const std::array<int, 20> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 16,
                                              9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    return order;
}

const std::array<wxString, 6>& PropertiesPanelPictures() {
    static const std::array<wxString, 6> names = {wxT("StarEnabled.png"), wxT("More.png"),
                                                  wxT("Minus.png"),       wxT("arrow_up.png"),
                                                  wxT("arrow_down.png"),  wxT("UploadProduct.png")};
    return names;
}

const std::array<wxString, 5>& EditMenuPictures() {
    static const std::array<wxString, 5> names = {wxT("cut_red.png"), wxT("page_copy.png"),
                                                  wxT("page_paste.png"), wxT("Rubber.png"),
                                                  wxT("TextSelect.png")};
    return names;
}

}  // namespace vostrell
