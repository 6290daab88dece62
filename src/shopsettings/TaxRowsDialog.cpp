#include "shopsettings/TaxRowsDialog.h"

#include "shopsettings/TaxDialogSupport.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

namespace vostrell {

wxIMPLEMENT_ABSTRACT_CLASS(TaxRowsDialog, wxDialog);

bool TaxRowsDialog::CreateRowsDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxSize& size) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    return wxDialog::Create(parent, id, caption, wxDefaultPosition, size,
                            wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL, wxT("dialog"));
}

void TaxRowsDialog::BeginFrame(wxWindowID panelId, const wxString& heading, wxWindowID helpId) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_panel = new wxScrolledWindow(this, panelId, wxDefaultPosition, wxSize(400, 300), wxVSCROLL | wxBORDER_NONE,
                                   wxT("panel"));
    m_panel->SetScrollRate(1, 1);
    top->Add(m_panel, 1, wxEXPAND | wxALL, 5);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    m_panel->SetSizer(panelSizer);
    panelSizer->Add(MakeTaxHeading(m_panel, heading, helpId, &m_helpButton), 0, wxEXPAND);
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
    GetSizer()->SetSizeHints(this);
}

void TaxRowsDialog::Relayout() {
    m_panel->Layout();
    m_panel->FitInside();
    Layout();
    Refresh();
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
