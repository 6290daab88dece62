// How the settings store asks the owner for the master password at start.
// The store creates no windows: the program installs a prompt that shows
// the master password dialogs, and tests install one that answers.
#pragma once

#include <wx/string.h>

namespace vostrell {

class IMasterPasswordPrompt {
public:
    virtual ~IMasterPasswordPrompt() = default;
    // Returns wxID_OK (password filled), wxID_RESET or wxID_CANCEL.
    virtual int AskMasterPassword(wxString& password) = 0;
    // A message that ends the start or a reset (an error box, no parent).
    virtual void ShowError(const wxString& caption, const wxString& text) = 0;
};

}  // namespace vostrell
