// The master password prompt of the running program: the settings store
// asks through it, and it shows the master password dialogs. The program
// installs one with CDataBaseManager::SetMasterPasswordPrompt before it
// opens the settings.
#pragma once

#include "settings/MasterPasswordPrompt.h"

namespace vostrell {

class MasterPasswordDialogPrompt : public IMasterPasswordPrompt {
public:
    // Shows MasterPasswordDlg: wxID_OK with the typed password, wxID_RESET
    // or wxID_CANCEL.
    int AskMasterPassword(wxString& password) override;
    // An error message box without a parent.
    void ShowError(const wxString& caption, const wxString& text) override;
};

}  // namespace vostrell
