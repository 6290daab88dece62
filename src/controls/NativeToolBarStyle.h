// A style sheet for one kind of tool bar under GTK: the bars that carry a
// style class get the rules, installed once for the screen, and each tool
// takes the width of its own contents instead of the widest tool's; and
// which tool of such a bar lies under a point.
#pragma once

class wxToolBar;
class wxPoint;

namespace vostrell {

// Adds the class to the bar's native GTK tool bar (installing the rules the
// first time the class is used) and makes its tools non-homogeneous. Call it
// after the tools are added, and again after they are rebuilt. False when the
// bar is not GTK's or the rules cannot be read; the bar is then left as it is.
bool StyleNativeToolBar(wxToolBar* toolBar, const char* styleClass, const char* rules);

// The identifier of the tool whose place on the bar holds `point` (in the
// bar's window), enabled or not; wxID_NONE between and beside the tools. The
// toolkit's own enter and leave reports skip a disabled tool: the bar's
// pointer motion asks this instead.
int NativeToolAt(wxToolBar* toolBar, const wxPoint& point);

}  // namespace vostrell
