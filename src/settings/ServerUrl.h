// The transfer URL of a stored server, and the question for credentials that
// building it may need. The prompt window belongs to the application's
// dialogs; they install an implementation of ICredentialsPrompt at start.
#pragma once

#include "settings/ConfigRecords.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

namespace vostrell {

class ICredentialsPrompt {
public:
    virtual ~ICredentialsPrompt() = default;
    // Shows the modal user-name and password prompt with the given caption
    // and size for the named server, its user-name field pre-filled with
    // user. True when the owner accepted it; user and password then hold
    // what was typed. False when the owner cancelled.
    virtual bool AskCredentials(const wxString& caption, const wxSize& size, const wxString& serverName,
                                wxString& user, wxString& password) = 0;
};

// Installs the prompt that BuildServerUrl uses (not owned; null removes it).
// Without a prompt a question for credentials counts as cancelled.
void SetCredentialsPrompt(ICredentialsPrompt* prompt);
ICredentialsPrompt* GetCredentialsPrompt();

// The URL of a server for the transfer engine: scheme "://" [user ":"
// password "@"] host ":" port currentPath, with the user name and password
// escaped for the user-information part. When the password is not saved and
// the user name or the password is empty, the owner is asked first and what
// they type is kept in the record. An empty host gives an empty text. The
// record's protocol is handed back in protocol. The result holds the
// password in clear: log it only through MaskUrlPassword.
wxString BuildServerUrl(ServerRecord& record, int& protocol);

}  // namespace vostrell
