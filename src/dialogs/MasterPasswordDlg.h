// The two dialogs of the master password check at start: one asks for the
// master password and offers a way out when it is forgotten, the other
// explains what a reset destroys and asks for confirmation. Both appear
// before the main window exists.
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

namespace vostrell {

// Window identifiers of the two dialogs.
enum {
    ID_MASTERPASSWORDDLG = 10000,
    ID_MASTERPASSWORD_TEXT = 10001,
    ID_MASTERPASSWORD_HELP = 10003,
    ID_MASTERPASSWORDRESETDLG = 10001,
    ID_MASTERPASSWORDRESET_TEXT = 10001,
};

class MasterPasswordDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(MasterPasswordDlg);
    wxDECLARE_EVENT_TABLE();

public:
    MasterPasswordDlg() = default;
    MasterPasswordDlg(const wxString& title, const wxSize& size);
    bool Create(const wxString& title, const wxSize& size);
    void CreateControls();

    wxString GetPassword() const;
    wxTextCtrl* GetPasswordCtrl() const { return m_password; }

private:
    void OnHelp(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    wxTextCtrl* m_password = nullptr;
};

class MasterPasswordResetDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(MasterPasswordResetDlg);
    wxDECLARE_EVENT_TABLE();

public:
    MasterPasswordResetDlg() = default;
    MasterPasswordResetDlg(wxWindow* parent, const wxString& title, const wxSize& size);
    bool Create(wxWindow* parent, const wxString& title, const wxSize& size);
    void CreateControls();

private:
    void OnReset(wxCommandEvent& event);
};

}  // namespace vostrell
