#include "controls/CustomNoteBook.h"

#include "foundation/Trace.h"
#include "model/Core.h"
#include "model/MainWindow.h"

#include <wx/intl.h>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\Interface\\CustomNoteBook";

wxString Message(const wchar_t* traceName, const wxString& text) {
    return wxString(traceName) + wxT(" -> ") + text;
}

}  // namespace

CCustomNoteBook::CCustomNoteBook(wxWindow* parent, wxWindowID id, const wxString& name) {
    Create(parent, id, name);
}

// The undo side frees its records before the toolkit notebook goes.
CCustomNoteBook::~CCustomNoteBook() { CUndoRedoBase::Reset(); }

wxString CCustomNoteBook::PageDescription(int page) const {
    if (page < 0 || static_cast<size_t>(page) >= GetPageCount()) return _("Set page -1");
    return wxString::Format(_("Set page \"%s\""), GetPageText(page));
}

bool CCustomNoteBook::Create(wxWindow* parent, wxWindowID id, const wxString& name) {
    const wchar_t* trace = L"CCustomNoteBook::Create";
    VTRACE_SCOPE(kSource, trace);
    if (m_bInitialized) VTRACE_RETURN_MSG(false, Message(trace, wxT("The Object is now initialized")));
    if (!parent) VTRACE_RETURN_MSG(false, Message(trace, wxT("Parent can't be NULL")));
    if (!wxNotebook::Create(parent, id, wxDefaultPosition, wxDefaultSize, 0, name))
        VTRACE_RETURN_MSG(false, Message(trace, wxT("Calling to the method wxNotebook::Create")));

    const int page = GetSelection();
    CCustomNoteBookUndoRedoInfo* initial = new CCustomNoteBookUndoRedoInfo(page);
    initial->SetDescription(PageDescription(page));
    if (CUndoRedoBase::Init(true, initial, GetName()) < 0) delete initial;

    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CCustomNoteBook::OnTabChanged, this, wxID_ANY);
    m_bInitialized = true;
    VTRACE_RETURN_MSG(true, wxString());
}

long CCustomNoteBook::ChangeInitialValue() {
    const wchar_t* trace = L"CCustomNoteBook::ChangeInitialValue";
    VTRACE_SCOPE(kSource, trace);
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, Message(trace, VOSTRELL_MSG_NOT_INITIALIZED));
    if (GetPageCount() > 0) ChangeSelection(0);
    CCustomNoteBookUndoRedoInfo* initial = new CCustomNoteBookUndoRedoInfo(0);
    initial->SetDescription(PageDescription(0));
    if (SetInitialValue(initial) < 0) delete initial;
    VTRACE_RETURN(0);
}

long CCustomNoteBook::ChangeName(const wxString& text) {
    const wchar_t* trace = L"CCustomNoteBook::ChangeName";
    VTRACE_SCOPE(kSource, trace);
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, Message(trace, VOSTRELL_MSG_NOT_INITIALIZED));
    SetName(text);
    SetObjectName(text);
    VTRACE_RETURN(0);
}

void CCustomNoteBook::OnTabChanged(wxBookCtrlEvent& event) {
    VTRACE_SCOPE(kSource, L"CCustomNoteBook::OnTabChanged");
    // Other handlers of the page change still run.
    event.Skip();
    // Only the notebook's own page changes, not those of notebooks inside it.
    if (event.GetEventObject() && event.GetEventObject() != this) VTRACE_RETURN_VOID();
    const int page = event.GetSelection();
    if (!m_bRecordsPageChanges || event.GetOldSelection() == -1 || event.GetOldSelection() == page)
        VTRACE_RETURN_VOID();
    CCustomNoteBookUndoRedoInfo* record = new CCustomNoteBookUndoRedoInfo(page);
    const wxString description = PageDescription(page);
    if (RegisterActionAbsolute(this, record, description) < 0) delete record;
    VTRACE_RETURN_VOID();
}

long CCustomNoteBook::ApplyRecord(const wchar_t* trace, CUndoRedoInfoBase* record) {
    VTRACE_SCOPE(kSource, trace);
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, Message(trace, VOSTRELL_MSG_NOT_INITIALIZED));
    CCustomNoteBookUndoRedoInfo* info = dynamic_cast<CCustomNoteBookUndoRedoInfo*>(record);
    if (!info) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, Message(trace, VOSTRELL_MSG_BAD_PARAMS));
    // A silent switch: no page events, so nothing is recorded.
    const int page = info->GetPage();
    if (page >= 0 && static_cast<size_t>(page) < GetPageCount()) ChangeSelection(page);
    // The main frame learns of the switch through its page-changing handler.
    if (wxEvtHandler* frame = dynamic_cast<wxEvtHandler*>(CCore::Frame())) {
        wxBookCtrlEvent changing(wxEVT_NOTEBOOK_PAGE_CHANGING, GetId(), -1, -1);
        changing.SetEventObject(this);
        wxPostEvent(frame, changing);
    }
    VTRACE_RETURN(0);
}

long CCustomNoteBook::UndoAction(CUndoRedoInfoBase* record) {
    return ApplyRecord(L"CCustomNoteBook::UndoAction", record);
}

long CCustomNoteBook::RedoAction(CUndoRedoInfoBase* record) {
    return ApplyRecord(L"CCustomNoteBook::RedoAction", record);
}

}  // namespace vostrell
