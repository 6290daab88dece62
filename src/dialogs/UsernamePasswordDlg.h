// The question for a server's user name and password when the profile keeps
// no password: the settings store asks it (through CredentialsDialogPrompt,
// which the program installs at start) while it builds the server's
// transfer address. OK takes what was typed; Escape cancels, and then the
// caller keeps what it had.
#pragma once

#include "settings/ServerUrl.h"

#include <wx/dialog.h>

class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

namespace vostrell {

class tbPasswordCtrl;

enum {
    ID_USERNAMEPASSWORD_DIALOG = 10000,
    ID_USERNAMEPASSWORD_USER = 10014,
    ID_USERNAMEPASSWORD_PASSWORD = 10033,
    ID_USERNAMEPASSWORD_SHOW = 10118,
};

class UsernamePasswordDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(UsernamePasswordDlg);
    wxDECLARE_EVENT_TABLE();

public:
    UsernamePasswordDlg() = default;
    UsernamePasswordDlg(wxWindow* parent, const wxString& caption, const wxSize& size);

    bool Create(wxWindow* parent, const wxString& caption, const wxSize& size);
    // The typed user name and the clear password.
    void GetCredentials(wxString& user, wxString& password);

    wxStaticText* m_serverLabel = nullptr;
    wxTextCtrl* m_userText = nullptr;
    tbPasswordCtrl* m_passwordCtrl = nullptr;
    wxCheckBox* m_showPassword = nullptr;

private:
    void CreateControls();
    void OnOk(wxCommandEvent& event);
    void OnShowPassword(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
};

// The prompt the program installs with SetCredentialsPrompt.
class CredentialsDialogPrompt : public ICredentialsPrompt {
public:
    // The dialogs' parent (the main window); null shows them without one.
    explicit CredentialsDialogPrompt(wxWindow* parent = nullptr) : m_parent(parent) {}
    bool AskCredentials(const wxString& caption, const wxSize& size, const wxString& serverName, wxString& user,
                        wxString& password) override;

private:
    wxWindow* m_parent;
};

}  // namespace vostrell
