#include "controls/ToolBarBook.h"

#include <wx/statbmp.h>

#include <gtk/gtk.h>

namespace vostrell {

wxDEFINE_EVENT(wxEVT_TOOLBARBOOK_PAGE_CHANGED, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(tbToolBarBook, wxPanel);

wxBEGIN_EVENT_TABLE(tbToolBarBook, wxPanel)
    EVT_BUTTON(wxID_ANY, tbToolBarBook::OnButton)
wxEND_EVENT_TABLE()

tbToolBarBook::tbToolBarBook() : m_ButtonSize(0, 0) {}

tbToolBarBook::tbToolBarBook(wxWindow* parent, const wxSize& size, const wxString& name,
                             const wxColour& toolBarColour)
    : wxPanel(parent, ID_TOOLBARBOOK, wxDefaultPosition, size, wxTAB_TRAVERSAL, name),
      m_ButtonSize(0, 0) {
    CreateToolBar(TOOLBAR_VERTICAL, toolBarColour);
}

// The windows go with their parents; only the records are the book's.
tbToolBarBook::~tbToolBarBook() = default;

void tbToolBarBook::CreateToolBar(int orientation, const wxColour& colour) {
    // Pages made before keep a tab: the new tool bar gets one for each, so
    // that no record points into the tool bar that goes.
    std::vector<wxBitmap> pictures;
    for (const auto& record : m_pages) pictures.push_back(record->button->GetBitmapLabel());
    if (m_pToolBar) {
        if (wxSizer* sizer = m_pToolBar->GetContainingSizer()) sizer->Detach(m_pToolBar);
        m_pToolBar->Destroy();
        m_pToolBar = nullptr;
    }
    m_ButtonSize = wxDefaultSize;
    m_nCurrent = 0;
    m_nOrientation = orientation;
    m_bGradient = true;
    m_pToolBar = new PaintableCustomToolBar(this, wxEmptyString, orientation);
    // The tool bar's own colour: it paints with it and does not hand it on.
    if (colour.IsOk()) m_pToolBar->SetOwnBackgroundColour(colour);

    std::vector<std::unique_ptr<ToolBarBookPage>> kept;
    kept.swap(m_pages);
    for (size_t i = 0; i < kept.size(); ++i) {
        CCustomToolBarBtn* button = MakeTab(pictures[i], kept[i]->label, m_bGradient);
        if (!button) continue;  // the page stays a hidden child of the book
        kept[i]->button = button;
        kept[i]->buttonId = button->GetId();
        kept[i]->page->Hide();
        m_pages.push_back(std::move(kept[i]));
    }
    if (!m_pages.empty()) LayoutPages();
}

CCustomToolBarBtn* tbToolBarBook::MakeTab(const wxBitmap& picture, const wxString& label,
                                          bool gradient) {
    CCustomToolBarBtn* button =
        m_nOrientation == TOOLBAR_VERTICAL
            ? MyVerticalButton::New(m_pToolBar, picture, label, picture, picture, m_ButtonSize,
                                    gradient)
            : MyHorizontalButton::New(m_pToolBar, picture, label, picture, picture,
                                      m_ButtonSize);
    if (button) {
        // A tab draws no focus and takes no key: Tab passes it by, so that
        // the keyboard never stands unseen on the tabs (a click still turns
        // the page).
        button->DisableFocusFromKeyboard();
        m_pToolBar->Layout();
        m_pToolBar->Fit();
    }
    return button;
}

void tbToolBarBook::CreatePagesFromSizer() {
    if (wxSizer* sizer = GetSizer()) {
        for (wxSizerItem* item : sizer->GetChildren()) {
            wxSizer* group = item->GetSizer();
            if (!group) continue;
            std::vector<wxWindow*> windows;
            bool onlyWindows = true;
            for (wxSizerItem* part : group->GetChildren()) {
                if (part->GetWindow())
                    windows.push_back(part->GetWindow());
                else
                    onlyWindows = false;
            }
            wxStaticBitmapBase* picture =
                windows.empty() ? nullptr : dynamic_cast<wxStaticBitmapBase*>(windows[0]);
            if (!onlyWindows || !picture || windows.size() < 2 || windows.size() > 3) continue;
            for (wxWindow* window : windows) window->Hide();
            wxString label;
            wxWindow* page = windows[1];
            if (windows.size() == 3) {
                wxControl* control = dynamic_cast<wxControl*>(windows[1]);
                label = control ? control->GetLabelText()
                                : wxControl::RemoveMnemonics(windows[1]->GetLabel());
                page = windows[2];
            }
            AddPage(page, picture->GetBitmap(), label, m_bGradient);
        }
    }
    LayoutPages();
}

void tbToolBarBook::LayoutPages() {
    if (!m_pToolBar) return;  // a book made by the class factory has no window yet
    // A window sits in one sizer only: a tool bar still in the layout being
    // replaced leaves it first, or the new layout would keep a pointer to it
    // that nobody clears when the tool bar is replaced.
    if (wxSizer* old = m_pToolBar->GetContainingSizer()) old->Detach(m_pToolBar);
    wxBoxSizer* sizer;
    int border;
    if (m_nOrientation == TOOLBAR_VERTICAL) {
        sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(m_pToolBar, 0, wxEXPAND | wxRIGHT, 0);
        border = 0;
    } else {
        sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_pToolBar, 0, 0);
        sizer->Add(5, 5);
        border = 5;
    }
    // The old sizer goes with its groups; the pictures and label controls
    // stay behind as hidden children of the book.
    SetSizer(sizer, true);
    for (const auto& record : m_pages) sizer->Add(record->page, 1, wxEXPAND | wxALL, border);
    Layout();
}

int tbToolBarBook::AddPage(wxWindow* page, const wxBitmap& picture, const wxString& label,
                           bool gradient) {
    if (!page || !m_pToolBar) return -1;
    CCustomToolBarBtn* button = MakeTab(picture, label, gradient);
    if (!button) return -1;
    if (page->GetParent() != this) page->Reparent(this);
    page->Hide();
    auto record = std::make_unique<ToolBarBookPage>();
    record->buttonId = button->GetId();
    record->page = page;
    record->button = button;
    record->label = label;
    m_pages.push_back(std::move(record));
    return static_cast<int>(m_pages.size()) - 1;
}

int tbToolBarBook::SelectPage(int buttonId) {
    int previous = 0;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        ToolBarBookPage& record = *m_pages[i];
        if (record.page->IsShown()) previous = static_cast<int>(i);
        if (record.buttonId == buttonId) {
            record.button->Disable();
            record.page->Show();
            m_nCurrent = static_cast<int>(i);
        } else {
            record.button->Enable();
            record.button->Refresh();
            record.page->Hide();
        }
    }
    Layout();
    // Under a window manager, after the dialog holding the book was closed
    // and opened again on another page, GTK's request to place a page shown
    // here can stop short of the window: GTK never gives the page its room,
    // it stays one pixel small and the book shows empty. The window is asked
    // to lay itself out anew from its top.
    if (IsShownOnScreen()) {
        if (GtkWidget* top = gtk_widget_get_toplevel(GetHandle())) gtk_widget_queue_resize(top);
    }
    Refresh();
    return previous;
}

void tbToolBarBook::SetSelection(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_pages.size()) return;
    m_nCurrent = index;
    SelectPage(m_pages[index]->buttonId);
}

void tbToolBarBook::OnButton(wxCommandEvent& event) {
    const ToolBarBookPage* clicked = nullptr;
    for (const auto& record : m_pages)
        if (record->buttonId == event.GetId()) clicked = record.get();
    if (!clicked) {
        event.Skip();
        return;
    }
    const int previous = SelectPage(clicked->buttonId);
    if (previous != m_nCurrent) {
        wxCommandEvent changed(wxEVT_TOOLBARBOOK_PAGE_CHANGED, 0);
        changed.SetInt(m_nCurrent);
        GetEventHandler()->ProcessEvent(changed);
        return;
    }
    // No change of page: the shown page stays, and the parent hears of the
    // click later.
    m_nCurrent = previous;
    if (static_cast<size_t>(previous) < m_pages.size()) SelectPage(m_pages[previous]->buttonId);
    if (wxWindow* parent = GetParent()) wxPostEvent(parent, event);
}

}  // namespace vostrell
