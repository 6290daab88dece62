// Every skin picture the program shows: the main frame asks the skin manager
// for these names (all other windows read their pictures from the frame), so
// each must be in the "Default" skin of the data archive.
#pragma once

#include <wx/string.h>

#include <vector>

namespace vostrell {
namespace test {

inline const std::vector<wxString>& FrameSkinPictureNames() {
    static const std::vector<wxString> names = {
        wxT("arrow_down.png"), wxT("arrow_up.png"), wxT("Minus.png"),
        wxT("More.png"), wxT("StarEnabled.png"), wxT("Refresh.png"),
        wxT("OpenShop.png"), wxT("SaveShop.png"), wxT("Undo.png"),
        wxT("Redo.png"), wxT("Test.png"), wxT("AddGroupTiny.png"),
        wxT("AddGroupTinyDisabled.png"), wxT("AddItemTiny.png"), wxT("AddItemTinyDisabled.png"),
        wxT("EraseTiny.png"), wxT("EraseTinyDisabled.png"), wxT("Settings.png"),
        wxT("Styles.png"), wxT("Payment.png"), wxT("Shipping.png"),
        wxT("Taxes.png"), wxT("Server.png"), wxT("Preview.png"),
        wxT("Publish.png"), wxT("SwapViewEnabled.png"), wxT("SwapViewDisabled.png"),
        wxT("SwapViewEnabledOver.png"), wxT("SwapViewDisabledOver.png"), wxT("ArrowFirst.png"),
        wxT("ArrowFirstClick.png"), wxT("ArrowFirstDisabled.png"), wxT("ArrowFirstHover.png"),
        wxT("ArrowLast.png"), wxT("ArrowLastClick.png"), wxT("ArrowLastDisabled.png"),
        wxT("ArrowLastHover.png"), wxT("ArrowNext.png"), wxT("ArrowNextClick.png"),
        wxT("ArrowNextDisabled.png"), wxT("ArrowNextHover.png"), wxT("ArrowPrev.png"),
        wxT("ArrowPrevClick.png"), wxT("ArrowPrevDisabled.png"), wxT("ArrowPrevHover.png"),
        wxT("ActiveProduct.png"), wxT("PopulatedProduct.png"), wxT("SemiPopulatedProduct.png"),
        wxT("EmptyProduct.png"), wxT("StarDisabled.png"), wxT("NoImageNormal.png"),
        wxT("NoImageLarge.png"), wxT("NoImageSmall.png"), wxT("MiniProduct.png"),
        wxT("MiniProductPlus.png"), wxT("UploadProduct.png"), wxT("UploadProductDisabled.png"),
        wxT("enabledHeader.png"), wxT("disabledHeader.png"), wxT("selectedHeader.png"),
        wxT("highLightedHeader.png"), wxT("enabledPulldown.png"), wxT("disabledPulldown.png"),
        wxT("enabledPullRight.png"), wxT("disabledPullRight.png"), wxT("SelectedBorder.png"),
        wxT("GroupUp.png"), wxT("GroupDown.png"), wxT("UploadGroup.png"),
        wxT("UploadGroupDisabled.png"), wxT("ArrowUndo.png"), wxT("ArrowRedo.png"),
        wxT("cut_red.png"), wxT("page_paste.png"), wxT("page_copy.png"),
        wxT("text_bold.png"), wxT("text_italic.png"), wxT("text_underline.png"),
        wxT("color_wheel.png"), wxT("link_add.png"), wxT("link_delete.png"),
        wxT("html.png"), wxT("Rubber.png"), wxT("TextSelect.png"),
        wxT("spellcheck.png"), wxT("Trash.png"), wxT("TrashOver.png"),
        wxT("Info.png"), wxT("Alert.png"), wxT("Cross.png"),
        wxT("Help.png"),
    };
    return names;
}

}  // namespace test
}  // namespace vostrell
