// Undo and redo from the tool bar and the Edit menu, and the status text
// that names the next step while the mouse is over their tools.
#include "mainframe/Interfaz.h"

#include "foundation/UndoRedoManager.h"
#include "mainframe/FrameMenus.h"

#include <wx/statusbr.h>

namespace vostrell {

namespace {

// The description of the next step to undo (or redo), or the text for none.
wxString NextStepText(bool undo) {
    int undoCount = undo ? 1 : 0, redoCount = undo ? 0 : 1;
    wxArrayString undoTexts, redoTexts;
    CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
    const wxArrayString& texts = undo ? undoTexts : redoTexts;
    if (!texts.empty()) return texts[0];
    return undo ? _("No actions to undo") : _("No actions to redo");
}

}  // namespace

void CInterfaz::RunUndoStep(bool undo, bool showNext) {
    // The field being edited ends its edit first, so that its change is a
    // step of its own before anything is undone.
    CommitFocusedEdit();
    CUndoRedoManager* manager = CUndoRedoManager::GetInstance();
    if (undo)
        manager->Undo();
    else
        manager->Redo();
    // A step of a selection gesture selected another product: the detail
    // page follows it as the panel and the item list do.
    ShowSelectionInDetail();
    // The step may have brought products back or taken them away.
    SetUpInterface();
    bool canUndo = false, canRedo = false;
    manager->GetUndoRedoState(canUndo, canRedo);
    EnableUndoRedo(canUndo, canRedo);
    // After the states: a tool disabled under the pointer reports that the
    // pointer left it, which empties the status bar.
    if (showNext) ShowNextStepStatus(undo);
}

void CInterfaz::ShowNextStepStatus(bool undo) {
    if (!m_pStatusBar) return;
    m_nextStepStatus = NextStepText(undo);
    m_nextStepStatusOf = undo ? 1 : 2;
    m_pStatusBar->SetStatusText(m_nextStepStatus, 0);
}

void CInterfaz::RefreshNextStepStatus() {
    // Only while the status bar still shows what it was given: another text
    // (a menu's help, an emptied bar) is left alone. A tool disabled under
    // the pointer never reports the pointer leaving it, so the text may stay
    // long after the pointer went: a step recorded or redone since must not
    // find it saying "No actions to undo".
    if (!m_pStatusBar || m_nextStepStatusOf == 0 || m_pStatusBar->GetStatusText(0) != m_nextStepStatus) return;
    ShowNextStepStatus(m_nextStepStatusOf == 1);
}

void CInterfaz::OnUndo(wxCommandEvent&) { RunUndoStep(true, true); }

void CInterfaz::OnRedo(wxCommandEvent&) { RunUndoStep(false, true); }

void CInterfaz::OnUndoMenu(wxCommandEvent&) { RunUndoStep(true, false); }

void CInterfaz::OnRedoMenu(wxCommandEvent&) { RunUndoStep(false, false); }

void CInterfaz::OnToolBarEnter(wxCommandEvent& event) {
    if (!m_pStatusBar) return;
    switch (event.GetSelection()) {
        case ID_TOOL_UNDO:
            ShowNextStepStatus(true);
            break;
        case ID_TOOL_REDO:
            ShowNextStepStatus(false);
            break;
        case -1:
            m_pStatusBar->SetStatusText(wxEmptyString, 0);
            break;
        default:
            break;
    }
}

}  // namespace vostrell
