// Views, search, product navigation, item commands and the pop-up menus.
// Stand-ins until the commands land: each does nothing.
#include "mainframe/Interfaz.h"

namespace vostrell {

void CInterfaz::OnSearchTextKey(void*, const wxString&) {}

void CInterfaz::OnSwapViewMenu(wxCommandEvent&) {}
void CInterfaz::OnMinimalMenu(wxCommandEvent&) {}
void CInterfaz::OnBasicInfo(wxCommandEvent&) {}
void CInterfaz::OnMoreOptions(wxCommandEvent&) {}
void CInterfaz::OnFirstProduct(wxCommandEvent&) {}
void CInterfaz::OnPreviousProduct(wxCommandEvent&) {}
void CInterfaz::OnNextProduct(wxCommandEvent&) {}
void CInterfaz::OnLastProduct(wxCommandEvent&) {}
void CInterfaz::OnClearSearch(wxCommandEvent&) {}
void CInterfaz::OnSearchFieldChoice(wxCommandEvent&) {}
void CInterfaz::OnPageChanging(wxBookCtrlEvent& event) { event.Skip(); }
void CInterfaz::OnPropertiesPageChanging(wxBookCtrlEvent& event) { event.Skip(); }
void CInterfaz::OnAddProductTool(wxCommandEvent&) {}
void CInterfaz::OnAddCategoryTool(wxCommandEvent&) {}
void CInterfaz::OnEraseTool(wxCommandEvent&) {}
void CInterfaz::OnPopupAddProduct(wxCommandEvent&) {}
void CInterfaz::OnPopupDeleteCategory(wxCommandEvent&) {}
void CInterfaz::OnPopupRenameCategory(wxCommandEvent&) {}
void CInterfaz::OnPopupExpandCategory(wxCommandEvent&) {}
void CInterfaz::OnPopupCopyProduct(wxCommandEvent&) {}
void CInterfaz::OnPopupShowDetail(wxCommandEvent&) {}
void CInterfaz::OnPopupFeatured(wxCommandEvent&) {}
void CInterfaz::OnPopupPublish(wxCommandEvent&) {}
void CInterfaz::OnMoveToCategory(wxCommandEvent&) {}

}  // namespace vostrell
