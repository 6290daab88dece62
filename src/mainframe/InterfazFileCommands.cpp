// File commands (new, open, save, recent shops, close), publish, preview, export, undo and redo; the close-progress timer.
// Stand-ins until the commands land: each does nothing.
#include "mainframe/Interfaz.h"

namespace vostrell {

void CloseProgressTimerCallback(void*) {}

bool CInterfaz::UpdateRecentShopsMenu() { return true; }

void CInterfaz::OnNewProject(wxCommandEvent&) {}
void CInterfaz::OnOpenProject(wxCommandEvent&) {}
void CInterfaz::OnSaveProject(wxCommandEvent&) {}
void CInterfaz::OnSaveProjectAs(wxCommandEvent&) {}
void CInterfaz::OnRecentProject(wxCommandEvent&) {}
void CInterfaz::OnCloseWindow(wxCloseEvent& event) { event.Skip(); }
void CInterfaz::OnPublish(wxCommandEvent&) {}
void CInterfaz::OnPreview(wxCommandEvent&) {}
void CInterfaz::OnExportPHP(wxCommandEvent&) {}
void CInterfaz::OnExportToXLS(wxCommandEvent&) {}
void CInterfaz::OnUndoMenu(wxCommandEvent&) {}
void CInterfaz::OnRedoMenu(wxCommandEvent&) {}
void CInterfaz::OnUndo(wxCommandEvent&) {}
void CInterfaz::OnRedo(wxCommandEvent&) {}
void CInterfaz::OnToolBarEnter(wxCommandEvent&) {}

}  // namespace vostrell
