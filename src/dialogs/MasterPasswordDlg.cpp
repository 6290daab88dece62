#include "dialogs/MasterPasswordDlg.h"
#include "controls/TypingUndo.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace vostrell {

namespace {

// A caption and system menu, but no close box and no resizing border.
const long kDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxTAB_TRAVERSAL;
const int kWrapWidth = 275;
const unsigned long kMaxPasswordLength = 64;

// Creates one of the two dialogs with its controls, fitted to them and
// centred.
template <typename Dialog>
bool CreateFitted(Dialog* dialog, wxWindow* parent, wxWindowID id, const wxString& title,
                  const wxSize& size) {
    dialog->SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!dialog->wxDialog::Create(parent, id, title, wxDefaultPosition, size, kDialogStyle,
                                  wxT("dialog")))
        return false;
    dialog->CreateControls();
    dialog->GetSizer()->Fit(dialog);
    dialog->GetSizer()->SetSizeHints(dialog);
    dialog->Centre(wxBOTH);
    return true;
}

// The labelled password field of both dialogs, as a row of the sizer.
wxTextCtrl* AddPasswordRow(wxWindow* dialog, wxSizer* top, wxWindowID id) {
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    row->Add(new wxStaticText(dialog, wxID_STATIC, _("Master password:")), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxTextCtrl* password = new wxTextCtrl(dialog, id, wxEmptyString, wxDefaultPosition,
                                          wxDefaultSize, wxTE_PASSWORD);
    KeepTypingHistory(password);
    row->Add(password, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return password;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(MasterPasswordDlg, wxDialog);

wxBEGIN_EVENT_TABLE(MasterPasswordDlg, wxDialog)
    EVT_BUTTON(ID_MASTERPASSWORD_HELP, MasterPasswordDlg::OnHelp)
    EVT_BUTTON(wxID_OK, MasterPasswordDlg::OnOk)
wxEND_EVENT_TABLE()

MasterPasswordDlg::MasterPasswordDlg(const wxString& title, const wxSize& size) {
    Create(title, size);
}

bool MasterPasswordDlg::Create(const wxString& title, const wxSize& size) {
    return CreateFitted(this, nullptr, ID_MASTERPASSWORDDLG, title, size);
}

void MasterPasswordDlg::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxStaticText* intro = new wxStaticText(this, wxID_STATIC, _("Please enter the master password."));
    intro->Wrap(kWrapWidth);
    top->Add(intro, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);

    m_password = AddPasswordRow(this, top, ID_MASTERPASSWORD_TEXT);
    m_password->SetMaxLength(kMaxPasswordLength);

    top->Add(new wxStaticText(this, wxID_STATIC, _("Forgot your password? Click Help to reset.")),
             0, wxLEFT | wxRIGHT | wxBOTTOM, 10);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    buttons->Add(new wxButton(this, ID_MASTERPASSWORD_HELP, _("Help")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxStdDialogButtonSizer* standard = new wxStdDialogButtonSizer;
    standard->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    standard->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    standard->Realize();
    buttons->Add(standard, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

wxString MasterPasswordDlg::GetPassword() const {
    return m_password ? m_password->GetValue() : wxString();
}

void MasterPasswordDlg::OnHelp(wxCommandEvent& event) {
    MasterPasswordResetDlg* reset =
        new MasterPasswordResetDlg(this, _("Reset Master Password"), wxSize(400, 300));
    int answer = reset->ShowModal();
    reset->Destroy();
    if (answer == wxID_RESET) EndModal(wxID_RESET);
}

void MasterPasswordDlg::OnOk(wxCommandEvent& event) {
    EndModal(wxID_OK);
    event.Skip();
}

wxIMPLEMENT_DYNAMIC_CLASS(MasterPasswordResetDlg, wxDialog);

wxBEGIN_EVENT_TABLE(MasterPasswordResetDlg, wxDialog)
    EVT_BUTTON(wxID_RESET, MasterPasswordResetDlg::OnReset)
wxEND_EVENT_TABLE()

MasterPasswordResetDlg::MasterPasswordResetDlg(wxWindow* parent, const wxString& title,
                                               const wxSize& size) {
    Create(parent, title, size);
}

bool MasterPasswordResetDlg::Create(wxWindow* parent, const wxString& title, const wxSize& size) {
    return CreateFitted(this, parent, ID_MASTERPASSWORDRESETDLG, title, size);
}

void MasterPasswordResetDlg::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    AddPasswordRow(this, top, ID_MASTERPASSWORDRESET_TEXT)->Enable(false);

    wxStaticText* warning = new wxStaticText(
        this, wxID_STATIC,
        _("This password protects credentials for FTP connections that you use in Tambrel programs "
          "with the 'Master Password' feature enabled.\n\nIf you have forgotten your master password, "
          "using this function will reset it to its default value and allow you to start this "
          "application.\n\nPlease note that all data protected by the master password, such as stored "
          "userids and passwords for your FTP connections, will be lost when you reset. You will have "
          "to reenter this information."));
    warning->Wrap(kWrapWidth);
    top->Add(warning, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_RESET, _("Reset Password")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    buttons->Add(cancel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The reset loses every stored password: Enter by habit keeps them.
    cancel->SetDefault();
    cancel->SetFocus();
}

void MasterPasswordResetDlg::OnReset(wxCommandEvent& event) {
    EndModal(wxID_RESET);
    event.Skip();
}

}  // namespace vostrell
