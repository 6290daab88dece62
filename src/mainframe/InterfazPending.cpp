// Stand-ins for the frame's initialisation steps, menus, tool bars, skin
// operations, field callbacks and command handlers that are still being
// written. Each does nothing and reports success, so the frame builds and
// runs with its bare windows; each is removed from here as its real
// definition lands in a file of its own.
#include "mainframe/Interfaz.h"

namespace vostrell {

wxBEGIN_EVENT_TABLE(CInterfaz, wxFrame)
wxEND_EVENT_TABLE()

void CloseProgressTimerCallback(void*) {}

bool CInterfaz::SetPageListButtons() { return true; }
bool CInterfaz::UpdateRecentShopsMenu() { return true; }

void CInterfaz::OnTitleKey(void*, const wxString&) {}
void CInterfaz::OnDescriptionKey(void*, const wxString&) {}
void CInterfaz::OnRetailPriceKey(void*, const wxString&) {}
void CInterfaz::OnDiscountKey(void*, const wxString&) {}
void CInterfaz::OnShippingKey(void*, const wxString&) {}
void CInterfaz::OnHandlingKey(void*, const wxString&) {}
void CInterfaz::OnWeightKey(void*, const wxString&) {}
void CInterfaz::OnOption1Key(void*, const wxString&) {}
void CInterfaz::OnOption2Key(void*, const wxString&) {}
void CInterfaz::OnDefaultQuantityKey(void*, const wxString&) {}
void CInterfaz::OnMinRangeQuantityKey(void*, const wxString&) {}
void CInterfaz::OnMaxRangeQuantityKey(void*, const wxString&) {}
void CInterfaz::OnRefCodeKey(void*, const wxString&) {}
void CInterfaz::OnFileNameKey(void*, const wxString&) {}
void CInterfaz::OnMetaKeyKey(void*, const wxString&) {}
void CInterfaz::OnMetaDescKey(void*, const wxString&) {}
void CInterfaz::OnSearchTextKey(void*, const wxString&) {}
void CInterfaz::OnTitleLostFocus(void*) {}
void CInterfaz::OnDescriptionLostFocus(void*) {}
void CInterfaz::OnRetailPriceLostFocus(void*) {}
void CInterfaz::OnDiscountLostFocus(void*) {}
void CInterfaz::OnRefCodeLostFocus(void*) {}
void CInterfaz::OnShippingLostFocus(void*) {}
void CInterfaz::OnHandlingLostFocus(void*) {}
void CInterfaz::OnWeightLostFocus(void*) {}
void CInterfaz::OnDefaultQuantityLostFocus(void*) {}
void CInterfaz::OnMinRangeQuantityLostFocus(void*) {}
void CInterfaz::OnMaxRangeQuantityLostFocus(void*) {}

void CInterfaz::OnAddProductTool(wxCommandEvent&) {}
void CInterfaz::OnAddCategoryTool(wxCommandEvent&) {}
void CInterfaz::OnEraseTool(wxCommandEvent&) {}
void CInterfaz::OnOpenProject(wxCommandEvent&) {}

}  // namespace vostrell
