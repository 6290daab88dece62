#include "dialogs/MasterPasswordPrompt.h"

#include "dialogs/MasterPasswordDlg.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace vostrell {

int MasterPasswordDialogPrompt::AskMasterPassword(wxString& password) {
    MasterPasswordDlg* dialog = new MasterPasswordDlg(_("Master Password"), wxSize(400, 300));
    int answer = dialog->ShowModal();
    if (answer == wxID_OK) password = dialog->GetPassword();
    dialog->Destroy();
    if (answer == wxID_OK || answer == wxID_RESET) return answer;
    return wxID_CANCEL;
}

void MasterPasswordDialogPrompt::ShowError(const wxString& caption, const wxString& text) {
    wxMessageBox(text, caption, wxOK | wxICON_ERROR | wxCENTRE, nullptr);
}

}  // namespace vostrell
