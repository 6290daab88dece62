// Undo and redo from the tool bar and the Edit menu, and the status text
// that names the next step while the mouse is over their tools.
#include "mainframe/Interfaz.h"

#include "controls/NativeToolBarStyle.h"
#include "foundation/UndoRedoManager.h"
#include "mainframe/FrameMenus.h"

#include <wx/statusbr.h>
#include <wx/toolbar.h>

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
    // (a menu's help, an emptied bar) is left alone. The pointer may rest on
    // the tool while the states change (a key, a tool clicked until nothing
    // was left): a step recorded or redone since must not find it saying
    // "No actions to undo".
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
            // Also when the tool under the pointer was disabled: the next
            // motion there tells its text again.
            m_pointerOnStepTool = 0;
            m_pStatusBar->SetStatusText(wxEmptyString, 0);
            break;
        default:
            break;
    }
}

void CInterfaz::ClearNextStepStatus() {
    if (m_pStatusBar && m_nextStepStatusOf != 0 && m_pStatusBar->GetStatusText(0) == m_nextStepStatus)
        m_pStatusBar->SetStatusText(wxEmptyString, 0);
}

void CInterfaz::OnToolBarMotion(wxMouseEvent& event) {
    event.Skip();
    if (!m_pToolBar) return;
    // With an empty history both tools are disabled, and the owner who
    // points at them reads that there is nothing to undo or redo: the
    // toolkit says nothing of a disabled tool, its place on the bar does.
    int tool = NativeToolAt(m_pToolBar, event.GetPosition());
    if (tool != ID_TOOL_UNDO && tool != ID_TOOL_REDO) tool = 0;
    if (tool == m_pointerOnStepTool) return;
    m_pointerOnStepTool = tool;
    if (tool)
        ShowNextStepStatus(tool == ID_TOOL_UNDO);
    else
        ClearNextStepStatus();  // as leaving an enabled tool does
}

void CInterfaz::OnToolBarLeave(wxMouseEvent& event) {
    event.Skip();
    // Only a pointer that is off the bar has left it.
    if (m_pToolBar && wxRect(m_pToolBar->GetClientSize()).Contains(event.GetPosition())) return;
    m_pointerOnStepTool = 0;
    ClearNextStepStatus();
}

}  // namespace vostrell
