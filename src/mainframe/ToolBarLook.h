// How the main tool bar sits in the frame's width.
#pragma once

class wxToolBar;

namespace vostrell {

// GTK makes every tool button of a bar as wide as the widest one and pads
// each label and button generously. With the labels under the pictures the
// main tool bar then needs more than the frame's least width, and its last
// tools (Preview and Publish among them) go behind the overflow arrow. This
// gives each tool the width of its own picture and label with a slim
// padding, and narrows the separators. Call it after the tools are added
// (again after the tools are rebuilt); a bar that is not GTK's is left as it
// is.
void FitToolsToTheirContents(wxToolBar* toolBar);

}  // namespace vostrell
