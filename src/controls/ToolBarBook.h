// A book of pages switched by a tool bar of picture tabs: one tab per page,
// the tab of the shown page disabled and drawn as selected. The owner lays
// the pages out in an ordinary sizer (a group per page: its tab picture, an
// optional label control and the page) and the book turns that layout into
// pages. A page change made by the user is announced with the book's own
// command event wxEVT_TOOLBARBOOK_PAGE_CHANGED (identifier 0, the new page
// index as the event's integer); nothing else is traced or reported.
#pragma once

#include "controls/CustomToolBar.h"

#include <wx/event.h>
#include <wx/panel.h>

#include <memory>
#include <vector>

namespace vostrell {

enum : int { ID_TOOLBARBOOK = 10027 };

wxDECLARE_EVENT(wxEVT_TOOLBARBOOK_PAGE_CHANGED, wxCommandEvent);

// One page of the book.
struct ToolBarBookPage {
    int buttonId = 0;                      // the window identifier of its tab
    wxWindow* page = nullptr;              // a child of the book
    CCustomToolBarBtn* button = nullptr;   // a child of the tool bar
    wxString label;
};

class tbToolBarBook : public wxPanel {
public:
    // A book with no window, tool bar or pages (for the class factory).
    tbToolBarBook();
    // A book with a vertical tool bar in the given colour (an invalid colour
    // keeps the book's).
    tbToolBarBook(wxWindow* parent, const wxSize& size, const wxString& name,
                  const wxColour& toolBarColour);
    ~tbToolBarBook() override;

    // Replaces the tool bar (orientation 1 horizontal above the pages, 2
    // vertical beside them). Pages that exist already get new tabs and are
    // hidden until one is selected again.
    void CreateToolBar(int orientation, const wxColour& colour);
    // Turns the book's sizer (one group per page) into pages and lays the
    // book out anew. Groups of another shape are left out.
    void CreatePagesFromSizer();
    // The new page's index; -1 when its tab cannot be created (the page is
    // then left as it was).
    int AddPage(wxWindow* page, const wxBitmap& picture, const wxString& label, bool gradient);
    // Shows the page of the tab and hides the others; the index of the page
    // shown before (0 when none was).
    int SelectPage(int buttonId);
    // Shows the page without announcing a page change.
    void SetSelection(int index);

    int GetSelection() const { return m_nCurrent; }
    size_t GetPageCount() const { return m_pages.size(); }
    const ToolBarBookPage* GetPageRecord(size_t index) const {
        return index < m_pages.size() ? m_pages[index].get() : nullptr;
    }

    // Owner-set fields: the size of new tabs ((-1, -1) lets the tab take its
    // default size) and the tool bar itself.
    wxSize m_ButtonSize;
    PaintableCustomToolBar* m_pToolBar = nullptr;

    int GetOrientation() const { return m_nOrientation; }
    bool GetGradient() const { return m_bGradient; }

private:
    void LayoutPages();
    CCustomToolBarBtn* MakeTab(const wxBitmap& picture, const wxString& label, bool gradient);
    void OnButton(wxCommandEvent& event);

    std::vector<std::unique_ptr<ToolBarBookPage>> m_pages;
    int m_nCurrent = 0;
    int m_nOrientation = TOOLBAR_UNSET;
    bool m_bGradient = true;

    wxDECLARE_DYNAMIC_CLASS(tbToolBarBook);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace vostrell
