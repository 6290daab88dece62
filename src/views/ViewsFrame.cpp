#include "views/ViewsFrame.h"

#include "model/Core.h"
#include "model/MainWindow.h"

namespace vostrell {

IViewsFrame* GetViewsFrame() {
    IMainWindow* frame = CCore::Frame();
    return frame ? dynamic_cast<IViewsFrame*>(frame) : nullptr;
}

static void EnableOnEverySurface(int32_t tool, int32_t menu, int32_t popup, bool enable) {
    IViewsFrame* frame = GetViewsFrame();
    if (!frame) return;
    frame->EnableCommand(FrameCommandSurface::SearchBarTool, tool, enable);
    frame->EnableCommand(FrameCommandSurface::MenuBarItem, menu, enable);
    frame->EnableCommand(FrameCommandSurface::ItemListPopupItem, popup, enable);
}

void EnableAddProductCommands(bool enable) {
    EnableOnEverySurface(kToolAddProduct, kMenuAddProduct, kPopupAddProduct, enable);
}

void EnableAddCategoryCommands(bool enable) {
    EnableOnEverySurface(kToolAddCategory, kMenuAddCategory, kPopupAddCategory, enable);
}

bool GetViewsSkinImage(const wxString& name, wxBitmap& picture) {
    IViewsFrame* frame = GetViewsFrame();
    return frame && frame->GetSkinImage(name, picture);
}

bool ViewsValidationWarningPending() {
    CCore* core = CCore::GetInstance();
    return core && core->IsInitialized() && (core->RefCodeWarningShown || core->LabelWarningShown);
}

}  // namespace vostrell
