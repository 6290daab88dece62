#include "mainframe/NoSashSplitterWindow.h"

#include <algorithm>

namespace vostrell {

NoSashSplitterWindow::NoSashSplitterWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size, long style)
    : wxSplitterWindow(parent, id, pos, size, style, wxT("splitter")) {}

bool NoSashSplitterWindow::OnSashPositionChange(int) { return false; }

void NoSashSplitterWindow::OnDoubleClickSash(int, int) {}

void NoSashSplitterWindow::KeepSecondPaneWidth(int width) {
    // Counted from the right edge: the splitter converts the position with
    // the width it has when it is laid out, so the pane is as wide when the
    // window opens at another size as in the last run; the gravity of 1
    // keeps it so while the window is resized. A position counted from the
    // left left the pane as wide as the window happened to be at that
    // moment, and the owner cannot move the sash to mend it.
    SetSashPosition(-(std::max(width, GetMinimumPaneSize()) + GetSashSize()), true);
}

}  // namespace vostrell
