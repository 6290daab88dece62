#include "dialogs/UsernamePasswordDlg.h"

#include "controls/PasswordCtrl.h"
#include "controls/TypingUndo.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace vostrell {

wxIMPLEMENT_DYNAMIC_CLASS(UsernamePasswordDlg, wxDialog);

wxBEGIN_EVENT_TABLE(UsernamePasswordDlg, wxDialog)
    EVT_BUTTON(wxID_OK, UsernamePasswordDlg::OnOk)
    EVT_CHECKBOX(ID_USERNAMEPASSWORD_SHOW, UsernamePasswordDlg::OnShowPassword)
    EVT_CHAR_HOOK(UsernamePasswordDlg::OnCharHook)
wxEND_EVENT_TABLE()

UsernamePasswordDlg::UsernamePasswordDlg(wxWindow* parent, const wxString& caption, const wxSize& size) {
    Create(parent, caption, size);
}

bool UsernamePasswordDlg::Create(wxWindow* parent, const wxString& caption, const wxSize& size) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, ID_USERNAMEPASSWORD_DIALOG, caption, wxDefaultPosition, size,
                          wxCAPTION | wxSYSTEM_MENU | wxTAB_TRAVERSAL))
        return false;
    // The dialog has no Cancel button: Escape would otherwise click OK and
    // send an empty password. It cancels instead (OnCharHook).
    SetEscapeId(wxID_NONE);
    CreateControls();
    GetSizer()->SetMinSize(size);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void UsernamePasswordDlg::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->Add(new wxStaticText(this, wxID_STATIC, _("Please enter username and password.")), 0,
             wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    const int label = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Server:")), 0, label | wxALL, 5);
    m_serverLabel = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    grid->Add(m_serverLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Username:")), 0, label | wxALL, 5);
    m_userText = new wxTextCtrl(this, ID_USERNAMEPASSWORD_USER, wxEmptyString);
    KeepTypingHistory(m_userText);
    grid->Add(m_userText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Password:")), 0, label | wxLEFT | wxRIGHT | wxTOP, 5);
    m_passwordCtrl = new tbPasswordCtrl(this, ID_USERNAMEPASSWORD_PASSWORD, wxEmptyString);
    grid->Add(m_passwordCtrl, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP, 5);
    grid->Add(5, 5, 0, wxALIGN_CENTER | wxALL, 5);
    m_showPassword = new wxCheckBox(this, ID_USERNAMEPASSWORD_SHOW, _("Show Password"));
    m_showPassword->SetValue(false);
    grid->Add(m_showPassword, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxBOTTOM, 5);

    top->Add(new wxButton(this, wxID_OK, _("OK")), 0, wxALIGN_RIGHT | wxALL, 5);
}

void UsernamePasswordDlg::GetCredentials(wxString& user, wxString& password) {
    user = m_userText->GetValue();
    password = m_passwordCtrl->GetPassword();
}

void UsernamePasswordDlg::OnOk(wxCommandEvent&) { EndModal(wxID_OK); }

void UsernamePasswordDlg::OnShowPassword(wxCommandEvent& event) { m_passwordCtrl->ShowPassword(event.IsChecked()); }

void UsernamePasswordDlg::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && IsModal()) {
        EndModal(wxID_CANCEL);
        return;
    }
    event.Skip();
}

bool CredentialsDialogPrompt::AskCredentials(const wxString& caption, const wxSize& size,
                                             const wxString& serverName, wxString& user, wxString& password) {
    auto* dialog = new UsernamePasswordDlg(m_parent, caption, size);
    dialog->m_serverLabel->SetLabelText(serverName);
    dialog->m_userText->SetValue(user);
    dialog->Fit();
    const bool accepted = dialog->ShowModal() == wxID_OK;
    if (accepted) dialog->GetCredentials(user, password);
    dialog->Destroy();
    return accepted;
}

}  // namespace vostrell
