#include "mainframe/NoSashSplitterWindow.h"

namespace vostrell {

NoSashSplitterWindow::NoSashSplitterWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size, long style)
    : wxSplitterWindow(parent, id, pos, size, style, wxT("splitter")) {}

bool NoSashSplitterWindow::OnSashPositionChange(int) { return false; }

void NoSashSplitterWindow::OnDoubleClickSash(int, int) {}

}  // namespace vostrell
