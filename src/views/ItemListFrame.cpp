#include "views/ItemListFrame.h"

#include "model/Core.h"
#include "model/MainWindow.h"

namespace vostrell {

IItemListFrame* GetItemListFrame() {
    IMainWindow* frame = CCore::Frame();
    return frame ? dynamic_cast<IItemListFrame*>(frame) : nullptr;
}

void SetUpFrameArrows() {
    if (IMainWindow* frame = CCore::Frame()) frame->SetUpArrows();
}

PaneResizingScope::PaneResizingScope() : m_previous(IsPaneResizing()) {
    if (CCore* core = CCore::GetInstance()) core->PaneResizing = true;
}

PaneResizingScope::~PaneResizingScope() {
    if (CCore* core = CCore::GetInstance()) core->PaneResizing = m_previous;
}

bool IsPaneResizing() {
    CCore* core = CCore::GetInstance();
    return core && core->PaneResizing;
}

namespace itemcommands {

namespace {
void Switch(CommandSurface surface, int id, bool enable) {
    if (IItemListFrame* frame = GetItemListFrame()) frame->EnableCommand(surface, id, enable);
}
}  // namespace

void AddProduct(bool enable) {
    Switch(CommandSurface::SearchBarTool, CMD_TOOL_ADD_PRODUCT, enable);
    Switch(CommandSurface::MenuBar, CMD_MENU_ADD_PRODUCT, enable);
    Switch(CommandSurface::ListPopup, CMD_POPUP_ADD_PRODUCT, enable);
}

void AddCategory(bool enable) {
    Switch(CommandSurface::SearchBarTool, CMD_TOOL_ADD_CATEGORY, enable);
    Switch(CommandSurface::MenuBar, CMD_MENU_ADD_CATEGORY, enable);
    Switch(CommandSurface::ListPopup, CMD_POPUP_ADD_CATEGORY, enable);
}

void Delete(bool enable) {
    Switch(CommandSurface::SearchBarTool, CMD_TOOL_DELETE, enable);
    Switch(CommandSurface::MenuBar, CMD_MENU_DELETE, enable);
    Switch(CommandSurface::GroupPopup, CMD_POPUP_DELETE_CATEGORY, enable);
    Switch(CommandSurface::ProductPopup, CMD_POPUP_DELETE_PRODUCT, enable);
}

void Copy(bool enable) { Switch(CommandSurface::MenuBar, CMD_MENU_COPY, enable); }

void Paste(bool enable) {
    Switch(CommandSurface::MenuBar, CMD_MENU_PASTE, enable);
    Switch(CommandSurface::ListPopup, CMD_POPUP_PASTE, enable);
}

void ProductViews(bool productSelected) {
    Switch(CommandSurface::MenuBar, CMD_MENU_PRODUCT_LIST, false);
    Switch(CommandSurface::MenuBar, CMD_MENU_PRODUCT_DETAIL, productSelected);
    Switch(CommandSurface::MenuBar, CMD_MENU_PREVIEW_PRODUCT, productSelected);
    Switch(CommandSurface::MenuBar, CMD_MENU_PREVIEW_PRODUCT_DEFAULT, productSelected);
}

}  // namespace itemcommands
}  // namespace vostrell
