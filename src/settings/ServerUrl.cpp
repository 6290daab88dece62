#include "settings/ServerUrl.h"

#include "transfer/Protocol.h"

#include <wx/intl.h>

namespace vostrell {

namespace {
ICredentialsPrompt* g_prompt = nullptr;
}

void SetCredentialsPrompt(ICredentialsPrompt* prompt) { g_prompt = prompt; }

ICredentialsPrompt* GetCredentialsPrompt() { return g_prompt; }

wxString BuildServerUrl(ServerRecord& record, int& protocol) {
    protocol = record.Protocol;
    if (record.Url.empty()) return wxString();

    if (!record.savePassword && (record.ServerUser.empty() || record.ServerPass.empty()) && g_prompt) {
        wxString user = record.ServerUser;
        wxString password;
        if (g_prompt->AskCredentials(_("Username and Password"), wxSize(400, 300), record.ServerName, user,
                                     password)) {
            record.ServerUser = user;
            record.ServerPass = password;
        }
    }

    wxString userInfo;
    if (!record.ServerUser.empty()) {
        userInfo = EscapeUrlUserInfo(record.ServerUser) + wxT(":") + EscapeUrlUserInfo(record.ServerPass) +
                   wxT("@");
    }
    wxString host = record.Url;
    if (host.EndsWith(wxT("/"))) host.RemoveLast();

    return FtpWorkerProtocols::GetProtocolScheme(record.Protocol) + wxT("://") + userInfo + host +
           wxString::Format(wxT(":%d"), record.port) + record.currentPath;
}

}  // namespace vostrell
