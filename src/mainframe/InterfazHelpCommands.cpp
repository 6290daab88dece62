// Help, daily tips, about boxes, the update check and the help dialogs.
// Stand-ins until the commands land: each does nothing.
#include "mainframe/Interfaz.h"

namespace vostrell {

void CInterfaz::OnHelp(wxCommandEvent&) {}
void CInterfaz::OnShowDailyTips(wxCommandEvent&) {}
void CInterfaz::OnAbout(wxCommandEvent&) {}
void CInterfaz::OnMakerPage(wxCommandEvent&) {}
void CInterfaz::OnCheckForUpdates(wxCommandEvent&) {}
void CInterfaz::OnHelpDialogs(wxCommandEvent&) {}

}  // namespace vostrell
