// A splitter whose sash only the program places: dragging it is refused and
// a double click on it does nothing, so neither pane can be squeezed or
// closed by the owner.
#pragma once

#include <wx/splitter.h>

namespace vostrell {

class NoSashSplitterWindow : public wxSplitterWindow {
public:
    NoSashSplitterWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize,
                         long style = wxSP_PERMIT_UNSPLIT | wxBORDER_NONE);

    bool OnSashPositionChange(int newSashPosition) override;
    void OnDoubleClickSash(int x, int y) override;

    // Places the sash so that the second (right-hand) pane is the given
    // width, at least the least pane size, whatever width the splitter has
    // now or gets when it is first laid out.
    void KeepSecondPaneWidth(int width);
};

}  // namespace vostrell
