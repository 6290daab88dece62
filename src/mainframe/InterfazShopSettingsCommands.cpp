// The commands that open the shop settings dialog on one of its pages, and the program settings.
// Stand-ins until the commands land: each does nothing.
#include "mainframe/Interfaz.h"

namespace vostrell {

void CInterfaz::OnShopCustomize(wxCommandEvent&) {}
void CInterfaz::OnStyleChooser(wxCommandEvent&) {}
void CInterfaz::OnPayPalSettings(wxCommandEvent&) {}
void CInterfaz::OnShopShipping(wxCommandEvent&) {}
void CInterfaz::OnShopTaxes(wxCommandEvent&) {}
void CInterfaz::OnShopServer(wxCommandEvent&) {}
void CInterfaz::OnShippingChooser(wxCommandEvent&) {}
void CInterfaz::OnTaxesChooser(wxCommandEvent&) {}
void CInterfaz::OnServerChooser(wxCommandEvent&) {}
void CInterfaz::OnSettingsMenu(wxCommandEvent&) {}

}  // namespace vostrell
