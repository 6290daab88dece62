// Stand-ins for the frame's initialisation steps, menus, tool bars, skin
// operations, field callbacks and command handlers that are still being
// written. Each does nothing and reports success, so the frame builds and
// runs with its bare windows; each is removed from here as its real
// definition lands in a file of its own.
#include "mainframe/Interfaz.h"

namespace vostrell {

wxBEGIN_EVENT_TABLE(CInterfaz, wxFrame)
wxEND_EVENT_TABLE()

void AutoSaveTimerCallback(void*) {}
void CloseProgressTimerCallback(void*) {}

bool CInterfaz::Init() {
    m_bFirstSkinSetup = false;
    return true;
}
bool CInterfaz::InitSkinManager() { return true; }
bool CInterfaz::InitAutoSave() { return true; }
bool CInterfaz::InitIconApplication() { return true; }
bool CInterfaz::InitMenuBar() { return true; }
bool CInterfaz::InitTextControls() { return true; }
bool CInterfaz::InitPropertiesPanel() { return true; }
bool CInterfaz::InitSearchBar() { return true; }
bool CInterfaz::InitNoteBooks() { return true; }
bool CInterfaz::InitToolBar() { return true; }
bool CInterfaz::InitItemViews() { return true; }
bool CInterfaz::InitStaticPages() { return true; }
bool CInterfaz::InitDialogs() { return true; }
bool CInterfaz::InitMenuPopUp() { return true; }
bool CInterfaz::InitMenuPopUpForGroups() { return true; }
bool CInterfaz::InitMenuPopUpForProducts() { return true; }

bool CInterfaz::InitItemDetailPanel() { return true; }
bool CInterfaz::CreateItemDetail() { return true; }
bool CInterfaz::InitItemGridPanel() { return true; }
bool CInterfaz::CreateGridPanel() { return true; }
bool CInterfaz::SetSkinPropertiesPanel() { return true; }
bool CInterfaz::EnableOptionControls(bool enable) {
    m_bOptionControlsEnabled = enable;
    return true;
}
bool CInterfaz::SetPageListButtons() { return true; }
bool CInterfaz::UpdateRecentShopsMenu() { return true; }

void CInterfaz::SetSkinImages(const SkinImageMap& images) {
    if (&images != &m_Images) m_Images = images;
}
bool CInterfaz::GetSkinImageNames(std::vector<wxString>&) { return true; }
bool CInterfaz::ChangeSkin(const wxString&) { return m_pSkinManager != nullptr; }
bool CInterfaz::SetSkinToolBar() { return true; }
bool CInterfaz::SetSkinSwitch() { return true; }
bool CInterfaz::SetSkinSearchBar() { return true; }

void CInterfaz::StopAutoSaveTimer() {}
void CInterfaz::StartAutoSaveTimer(int) {}

void CInterfaz::OnActionRegistered(void*) {}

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

void CInterfaz::OnItemListSize(wxSizeEvent& event) { event.Skip(); }
void CInterfaz::OnItemDetailSize(wxSizeEvent& event) { event.Skip(); }
void CInterfaz::OnExit(wxCommandEvent&) { Close(false); }
void CInterfaz::OnAddProductMenu(wxCommandEvent&) {}
void CInterfaz::OnAddCategoryMenu(wxCommandEvent&) {}
void CInterfaz::OnDeleteMenu(wxCommandEvent&) {}
void CInterfaz::OnCopyProductMenu(wxCommandEvent& event) { event.Skip(); }
void CInterfaz::OnPasteProductMenu(wxCommandEvent&) {}
void CInterfaz::OnOpenShopTool(wxCommandEvent&) {}
void CInterfaz::OnAddProductTool(wxCommandEvent&) {}
void CInterfaz::OnAddCategoryTool(wxCommandEvent&) {}
void CInterfaz::OnEraseTool(wxCommandEvent&) {}
void CInterfaz::OnOpenProject(wxCommandEvent&) {}

}  // namespace vostrell
