// Web addresses that the windows open (the maker's pages, the payment
// providers' sign-up pages, the links of notices and of the update and tip
// dialogs) go through one opener. The main window installs the program's:
// the same browser start as the preview, which also works where the
// desktop's own browser cannot start (a Chromium run as root). Without one
// installed (a dialog on its own), the toolkit's default browser opens it.
#pragma once

#include <wx/string.h>

#include <functional>

class wxHyperlinkCtrl;

namespace vostrell {

using WebAddressOpener = std::function<void(const wxString& address)>;

// Installs the opener (an empty one takes the toolkit's back).
void SetWebAddressOpener(WebAddressOpener opener);
// Opens the address with the installed opener; does not wait for the browser.
void OpenWebAddress(const wxString& address);
// A click on the link opens its address through OpenWebAddress instead of
// the toolkit's own start.
void OpenLinkThroughProgram(wxHyperlinkCtrl* link);

}  // namespace vostrell
