// The main frame's windows: status bar, search bar, pages bar and the two
// splitters with their notebooks.
#include "mainframe/Interfaz.h"

#include "mainframe/NoSashSplitterWindow.h"

#include <wx/msgdlg.h>

namespace vostrell {

bool CInterfaz::CreateControls() {
    if (!Init()) {
        wxMessageBox(wxT("Fail the initializations"), wxT("CInterfaz::CreateControls"),
                     wxOK | wxICON_ERROR, nullptr);
    }
    return true;
}

void CInterfaz::CreateSearchBar(wxBoxSizer*) {}
void CInterfaz::CreatePagesBar(wxBoxSizer*) {}
void CInterfaz::CreateProductsSplitter() {}
void CInterfaz::CreatePagesSplitter() {}

}  // namespace vostrell
