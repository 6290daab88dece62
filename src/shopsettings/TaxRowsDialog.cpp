#include "shopsettings/TaxRowsDialog.h"

#include "shopsettings/TaxDialogSupport.h"

#include "controls/FieldNotice.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace vostrell {

namespace {

// The list's room before it has rows enough to need more.
const wxSize kLeastPanelSize(400, 300);

}  // namespace

wxIMPLEMENT_ABSTRACT_CLASS(TaxRowsDialog, wxDialog);

bool TaxRowsDialog::CreateRowsDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxSize& size) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    return wxDialog::Create(parent, id, caption, wxDefaultPosition, size,
                            wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL, wxT("dialog"));
}

void TaxRowsDialog::BeginFrame(wxWindowID panelId, const wxString& heading, wxWindowID helpId,
                               const wxString& introduction) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // The heading with its help and the introduction stand above the list:
    // however many rows it holds, only the list scrolls.
    top->Add(MakeTaxHeading(this, heading, helpId, &m_helpButton), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    if (!introduction.empty()) {
        auto* hint = new wxStaticText(this, wxID_STATIC, introduction);
        // Longer translations wrap rather than widen the dialog.
        hint->Wrap(330);
        top->Add(hint, 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 10);
    }
    m_panel = new wxScrolledWindow(this, panelId, wxDefaultPosition, kLeastPanelSize, wxVSCROLL | wxBORDER_NONE,
                                   wxT("panel"));
    // A scroll unit of a line of text: a wheel notch (three units) moves the
    // list by about a row, not by a few pixels.
    m_panel->SetScrollRate(0, std::max(10, m_panel->GetCharHeight()));
    KeepNotesAtRows(m_panel);
    top->Add(m_panel, 1, wxEXPAND | wxALL, 5);
    m_panel->SetSizer(new wxBoxSizer(wxVERTICAL));
}

void TaxRowsDialog::FinishFrame(wxSizer* rows, wxWindowID addMoreId) {
    wxSizer* panelSizer = m_panel->GetSizer();
    panelSizer->Add(rows, 0, wxEXPAND | wxALL, 5);
    panelSizer->Add(new wxButton(m_panel, addMoreId, _("Add More")), 0, wxALIGN_LEFT | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    GetSizer()->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    Relayout();
}

void TaxRowsDialog::Relayout() {
    // The dialog grows with its rows, so that every row and "Add More" are in
    // sight; only a list taller than the screen can hold scrolls (a scrolled
    // window would otherwise keep its first size and cut the list).
    const wxSize content = m_panel->GetSizer()->CalcMin();
    const wxSize decorations = GetSize() - GetClientSize();
    const int others = GetSizer()->CalcMin().y - m_panel->GetMinSize().y + decorations.y;
    const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND
                                        ? 0u
                                        : static_cast<unsigned>(wxDisplay::GetFromWindow(this)))
                              .GetClientArea();
    const int room = std::max(kLeastPanelSize.y, screen.height - others - 20);
    const int height = std::clamp(content.y, kLeastPanelSize.y, room);
    const int scrollbar = content.y > height ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_panel) : 0;
    m_panel->SetMinSize(wxSize(std::max(kLeastPanelSize.x, content.x + scrollbar), height));
    m_panel->SetVirtualSize(content);
    GetSizer()->SetSizeHints(this);
    Layout();
    m_panel->Layout();
    m_panel->FitInside();
    // A dialog grown while it is shown stays on the screen.
    if (IsShown()) {
        wxRect frame = GetScreenRect();
        if (frame.GetBottom() > screen.GetBottom()) frame.y = std::max(screen.y, screen.GetBottom() - frame.height);
        if (frame.GetPosition() != GetScreenPosition()) Move(frame.GetPosition());
    }
    Refresh();
}

void TaxRowsDialog::ShowLastRow() {
    // A row added to a list that scrolls is scrolled into sight, with "Add
    // More" below it.
    int unitX = 0, unitY = 0;
    m_panel->GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitY > 0) m_panel->Scroll(-1, m_panel->GetVirtualSize().y / unitY);
}

bool TaxRowsDialog::SetHelpPicture() {
    wxBitmap help;
    if (!LoadTaxHelpBitmap(help)) return false;
    m_helpButton->SetBitmapLabel(help);
    return true;
}

bool TaxRowsDialog::AcceptOK(bool accepted, const wxString& error) {
    if (!accepted) ShowTaxWarning(this, wxT("\n") + error, false);
    return accepted;
}

}  // namespace vostrell
