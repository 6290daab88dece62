// Pages mode: the pages list, its buttons, the page fields and the page editors.
// Stand-ins until the commands land: each does nothing.
#include "mainframe/Interfaz.h"

namespace vostrell {

bool CInterfaz::SetPageListButtons() { return true; }

void CInterfaz::OnFileNameKey(void*, const wxString&) {}
void CInterfaz::OnMetaKeyKey(void*, const wxString&) {}
void CInterfaz::OnMetaDescKey(void*, const wxString&) {}

void CInterfaz::OnPageListSelected(wxCommandEvent&) {}
void CInterfaz::OnPageListDoubleClicked(wxCommandEvent&) {}
void CInterfaz::OnStaticPagesChanged(wxBookCtrlEvent& event) { event.Skip(); }

}  // namespace vostrell
