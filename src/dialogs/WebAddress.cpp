#include "dialogs/WebAddress.h"

#include <wx/hyperlink.h>
#include <wx/utils.h>

namespace vostrell {

namespace {

WebAddressOpener& Installed() {
    static WebAddressOpener opener;
    return opener;
}

}  // namespace

void SetWebAddressOpener(WebAddressOpener opener) { Installed() = std::move(opener); }

void OpenWebAddress(const wxString& address) {
    if (address.empty()) return;
    if (Installed())
        Installed()(address);
    else
        wxLaunchDefaultBrowser(address);
}

void OpenLinkThroughProgram(wxHyperlinkCtrl* link) {
    if (!link) return;
    // Handled here, the event never reaches the toolkit's own start.
    link->Bind(wxEVT_HYPERLINK, [](wxHyperlinkEvent& event) { OpenWebAddress(event.GetURL()); });
}

}  // namespace vostrell
