#include "foundation/UndoRedoBase.h"

#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\Sources\\UndoRedoManager";
}

#define UNDO_SCOPE(name) VTRACE_SCOPE(kSource, name)
#define UNDO_CHECK_INIT()                                              \
    do {                                                               \
        if (!m_initialized)                                            \
            VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED); \
    } while (0)

CUndoRedoBase::~CUndoRedoBase() {
    UNDO_SCOPE(L"CUndoRedoBase::~CUndoRedoBase");
    Reset();
    VTRACE_RETURN_VOID();
}

long CUndoRedoBase::Init(bool absolute, CUndoRedoInfoBase* initialRecord,
                         const wxString& objectName) {
    UNDO_SCOPE(L"CUndoRedoBase::Init");
    if (absolute && !initialRecord)
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Absolute and NULL initial value are not compatible"));
    Reset();
    m_recording = true;
    m_absolute = absolute;
    m_objectName = objectName;
    m_records.clear();
    m_records.emplace_back(initialRecord);
    m_position = 0;
    m_descCursor = 0;
    m_initialized = true;
    VTRACE_RETURN(0);
}

long CUndoRedoBase::SetInitialValue(CUndoRedoInfoBase* record) {
    UNDO_SCOPE(L"CUndoRedoBase::SetInitialValue");
    UNDO_CHECK_INIT();
    if (m_records.empty())
        m_records.emplace_back(record);
    else
        m_records.front().reset(record);
    VTRACE_RETURN(0);
}

long CUndoRedoBase::SetObjectName(const wxString& name) {
    UNDO_SCOPE(L"CUndoRedoBase::SetObjectName");
    UNDO_CHECK_INIT();
    m_objectName = name;
    VTRACE_RETURN(0);
}

long CUndoRedoBase::GetObjectName(wxString& name) {
    UNDO_SCOPE(L"CUndoRedoBase::GetObjectName");
    UNDO_CHECK_INIT();
    name = m_objectName;
    VTRACE_RETURN(0);
}

void CUndoRedoBase::Reset() {
    UNDO_SCOPE(L"CUndoRedoBase::Reset");
    if (m_initialized) {
        CUndoRedoManager::ObjectGone(this);
        m_records.clear();
        m_position = 0;
        m_descCursor = 0;
        m_recording = false;
        m_absolute = true;
        m_objectName.clear();
        m_initialized = false;
    }
    VTRACE_RETURN_VOID();
}

long CUndoRedoBase::RegisterActionAbsolute(CUndoRedoBase* object, CUndoRedoInfoBase* record,
                                           const StepName& description) {
    UNDO_SCOPE(L"CUndoRedoBase::RegisterActionAbsolute");
    UNDO_CHECK_INIT();
    if (!m_absolute)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("This is a relative object, use RegisterActionRelative"));
    if (record) record->SetDescription(description);
    if (RegisterAction(object, record) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CUndoRedoBase::RegisterAction fail"));
    VTRACE_RETURN(0);
}

long CUndoRedoBase::RegisterActionRelative(CUndoRedoBase* object, CUndoRedoInfoBase* record,
                                           const StepName& undoDescription,
                                           const StepName& redoDescription) {
    UNDO_SCOPE(L"CUndoRedoBase::RegisterActionRelative");
    UNDO_CHECK_INIT();
    if (m_absolute)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("This is a absolute object, use RegisterActionAbsolute"));
    if (record) {
        record->SetUndoDescription(undoDescription);
        record->SetRedoDescription(redoDescription);
    }
    if (RegisterAction(object, record) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CUndoRedoBase::RegisterAction fail"));
    VTRACE_RETURN(0);
}

bool CUndoRedoBase::WouldRegister() const {
    if (!m_initialized || !m_recording) return false;
    bool managerRecording = false;
    CUndoRedoManager* manager = CUndoRedoManager::GetInstance();
    return manager && manager->IsEnabledRegisterActions(managerRecording) >= 0 && managerRecording;
}

long CUndoRedoBase::RegisterAction(CUndoRedoBase* object, CUndoRedoInfoBase* record) {
    UNDO_SCOPE(L"CUndoRedoBase::RegisterAction");
    UNDO_CHECK_INIT();
    if (!m_recording)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Object has disabled the actions register"));
    if (!object) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Object can't be NULL"));
    if (!record) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("NewAction can't be NULL"));

    CUndoRedoManager* manager = CUndoRedoManager::GetInstance();
    bool managerRecording = false;
    if (manager->IsEnabledRegisterActions(managerRecording) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Undo/Redo manager does not register actions"));
    if (!managerRecording)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Undo/Redo manager does not accept register actions"));

    // The manager drops its redo tail (and may trim its oldest action) here,
    // calling back into the objects before the new record is stored.
    if (manager->RegisterAction(object) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Error calling to CUndoRedoManager::RegisterAction"));

    // Records after the position can no longer be redone once a new action
    // exists; the manager has dropped them already, this keeps the list tidy
    // should an object have been left out of step.
    if (m_position + 1 < m_records.size())
        m_records.erase(m_records.begin() + m_position + 1, m_records.end());
    m_records.emplace_back(record);
    m_position = m_records.size() - 1;

    // The record is stored and the action exists: report a failed callback
    // in the log only, so that a failure always means the record is still
    // the caller's (a caller freeing a stored record would corrupt the list).
    if (manager->CallbackOnRegisterAction() < 0)
        VTRACE_WRITE(TS_ERROR, wxT("Error calling to CUndoRedoManager::CallbackOnRegisterAction"));
    VTRACE_RETURN(0);
}

long CUndoRedoBase::BeginGroupActions(const StepName& undoDescription,
                                      const StepName& redoDescription) {
    UNDO_SCOPE(L"CUndoRedoBase::BeginGroupActions");
    UNDO_CHECK_INIT();
    bool groupOpen = false;
    wxString error;
    const long state = CheckGroupBracket(groupOpen, error);
    if (state < 0) VTRACE_RETURN_MSG(state, error);
    // Records that follow join the group already open.
    if (state == 0 || groupOpen) VTRACE_RETURN(0);

    std::unique_ptr<CUndoRedoInfoBase> opening(new CUndoRedoInfoBase);
    opening->SetUndoDescription(undoDescription);
    opening->SetRedoDescription(redoDescription);
    if (BeginGroupActions(opening.get()) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CUndoRedoBase::BeginGroupActions fail"));
    opening.release();  // stored in the list now
    VTRACE_RETURN(0);
}

long CUndoRedoBase::EndGroupActions() {
    UNDO_SCOPE(L"CUndoRedoBase::EndGroupActions");
    UNDO_CHECK_INIT();
    bool groupOpen = false;
    wxString error;
    const long state = CheckGroupBracket(groupOpen, error);
    if (state < 0) VTRACE_RETURN_MSG(state, error);
    if (state == 0 || !groupOpen) VTRACE_RETURN(0);

    std::unique_ptr<CUndoRedoInfoBase> closing(new CUndoRedoInfoBase);
    closing->SetUndoDescription(wxT("End Group Actions"));
    closing->SetRedoDescription(wxT("End Group Actions"));
    CUndoRedoInfoBase* closingRecord = closing.get();
    const long result = EndGroupActions(closingRecord);
    if (IsStored(closingRecord)) closing.release();  // even when only the manager's end failed
    if (result < 0) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CUndoRedoBase::EndGroupActions fail"));
    VTRACE_RETURN(0);
}

long CUndoRedoBase::CheckGroupBracket(bool& groupOpen, wxString& error) {
    auto refuse = [&error](const wxChar* reason) -> long {
        error = reason;
        return RESULT_FAILED;
    };
    if (m_absolute) return refuse(wxT("Only for relative objects"));
    if (!m_recording) return refuse(wxT("Object has disabled the actions register"));
    CUndoRedoManager* manager = CUndoRedoManager::GetInstance();
    bool managerRecording = false;
    if (manager->IsEnabledRegisterActions(managerRecording) < 0)
        return refuse(wxT("Undo/Redo manager does not register actions"));
    if (!managerRecording) return 0;
    if (manager->IsEnabledGroupActions(groupOpen) < 0)
        return refuse(wxT("Undo/Redo manager does not register actions"));
    return 1;
}

long CUndoRedoBase::BeginGroupActions(CUndoRedoInfoBase* record) {
    UNDO_SCOPE(L"CUndoRedoBase::BeginGroupActions");
    UNDO_CHECK_INIT();
    CUndoRedoManager* manager = CUndoRedoManager::GetInstance();
    if (manager->BeginGroupActions() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CUndoRedoManager::BeginGroupActions Fails"));
    if (RegisterAction(this, record) < 0) {
        // A group without its opening record would make the first change of
        // the group be skipped on undo: close the empty group again.
        manager->EndGroupActions();
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CUndoRedoBase::RegisterAction fail"));
    }
    VTRACE_RETURN(0);
}

long CUndoRedoBase::EndGroupActions(CUndoRedoInfoBase* record) {
    UNDO_SCOPE(L"CUndoRedoBase::EndGroupActions");
    UNDO_CHECK_INIT();
    if (RegisterAction(this, record) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CUndoRedoBase::RegisterAction fail"));
    if (CUndoRedoManager::GetInstance()->EndGroupActions() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CUndoRedoManager::EndGroupActions Fails"));
    VTRACE_RETURN(0);
}

long CUndoRedoBase::ClearActions() {
    UNDO_SCOPE(L"CUndoRedoBase::ClearActions");
    UNDO_CHECK_INIT();
    if (m_records.size() > 1) m_records.erase(m_records.begin() + 1, m_records.end());
    m_position = 0;
    m_descCursor = 0;
    VTRACE_RETURN(0);
}

long CUndoRedoBase::DelFirstAction() {
    UNDO_SCOPE(L"CUndoRedoBase::DelFirstAction");
    UNDO_CHECK_INIT();
    // An absolute object loses its initial state (the next record becomes
    // the state a full undo returns to); a relative one keeps its empty
    // initial record and loses the oldest change after it. With nothing
    // but the initial record there is nothing to remove.
    if (m_records.size() > 1) {
        const size_t removed = m_absolute ? 0 : 1;
        m_records.erase(m_records.begin() + removed);
        if (m_position == removed)
            m_position = 0;
        else if (m_position > removed)
            --m_position;
        if (m_descCursor > removed) --m_descCursor;
        if (m_descCursor >= m_records.size()) m_descCursor = m_records.size() - 1;
    }
    VTRACE_RETURN(0);
}

long CUndoRedoBase::DelNextAction() {
    UNDO_SCOPE(L"CUndoRedoBase::DelNextAction");
    UNDO_CHECK_INIT();
    if (m_position + 1 < m_records.size()) {
        m_records.erase(m_records.begin() + m_position + 1);
        if (m_descCursor >= m_records.size()) m_descCursor = m_records.size() - 1;
    }
    VTRACE_RETURN(0);
}

long CUndoRedoBase::IncreaseItr() {
    UNDO_SCOPE(L"CUndoRedoBase::IncreaseItr");
    UNDO_CHECK_INIT();
    if (m_position + 1 >= m_records.size())
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Can't increase iterator"));
    ++m_position;
    VTRACE_RETURN(0);
}

long CUndoRedoBase::DecreaseItr() {
    UNDO_SCOPE(L"CUndoRedoBase::DecreaseItr");
    UNDO_CHECK_INIT();
    if (m_position == 0) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Can't decrese iterator"));
    --m_position;
    VTRACE_RETURN(0);
}

long CUndoRedoBase::GetUndoInfo(CUndoRedoInfoBase*& record) {
    UNDO_SCOPE(L"CUndoRedoBase::GetUndoInfo");
    UNDO_CHECK_INIT();
    if (m_position == 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("There are not more actions to undo"));
    // Absolute: the previous state. Relative: the change to reverse.
    CUndoRedoInfoBase* found =
        m_absolute ? m_records[m_position - 1].get() : m_records[m_position].get();
    if (!found) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Returning a invalid pointer"));
    --m_position;
    record = found;
    VTRACE_RETURN(0);
}

long CUndoRedoBase::GetRedoInfo(CUndoRedoInfoBase*& record) {
    UNDO_SCOPE(L"CUndoRedoBase::GetRedoInfo");
    UNDO_CHECK_INIT();
    if (m_position + 1 >= m_records.size())
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("There are not more actions to redo"));
    CUndoRedoInfoBase* found = m_records[m_position + 1].get();
    if (!found) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Returning a invalid pointer"));
    ++m_position;
    record = found;
    VTRACE_RETURN(0);
}

long CUndoRedoBase::StartQueryDescriptions() {
    UNDO_SCOPE(L"CUndoRedoBase::StartQueryDescriptions");
    UNDO_CHECK_INIT();
    m_descCursor = m_position;
    VTRACE_RETURN(0);
}

long CUndoRedoBase::IncreaseDescItr() {
    UNDO_SCOPE(L"CUndoRedoBase::IncreaseDescItr");
    UNDO_CHECK_INIT();
    if (m_descCursor + 1 < m_records.size()) ++m_descCursor;
    VTRACE_RETURN(0);
}

long CUndoRedoBase::DecreaseDescItr() {
    UNDO_SCOPE(L"CUndoRedoBase::DecreaseDescItr");
    UNDO_CHECK_INIT();
    if (m_descCursor > 0) --m_descCursor;
    VTRACE_RETURN(0);
}

long CUndoRedoBase::GetUndoDescription(wxArrayString& descriptions, bool full) {
    UNDO_SCOPE(L"CUndoRedoBase::GetUndoDescription");
    UNDO_CHECK_INIT();
    if (m_descCursor == 0 || m_descCursor >= m_records.size()) VTRACE_RETURN(0);
    const CUndoRedoInfoBase* record;
    wxString text;
    if (m_absolute) {
        // The state that undo returns to.
        --m_descCursor;
        record = m_records[m_descCursor].get();
        if (record) text = record->GetDescription();
    } else {
        record = m_records[m_descCursor].get();
        if (record) text = record->GetUndoDescription();
        --m_descCursor;
    }
    if (record) {
        if (full)
            text = wxT("UNDO -> Object \"") + m_objectName + wxT("\" will ") + text;
        descriptions.Add(text);
    }
    VTRACE_RETURN(0);
}

long CUndoRedoBase::GetRedoDescription(wxArrayString& descriptions, bool full) {
    UNDO_SCOPE(L"CUndoRedoBase::GetRedoDescription");
    UNDO_CHECK_INIT();
    if (m_descCursor + 1 >= m_records.size()) VTRACE_RETURN(0);
    ++m_descCursor;
    const CUndoRedoInfoBase* record = m_records[m_descCursor].get();
    if (record) {
        wxString text = m_absolute ? record->GetDescription() : record->GetRedoDescription();
        if (full)
            text = wxT("REDO -> Object \"") + m_objectName + wxT("\" will ") + text;
        descriptions.Add(text);
    }
    VTRACE_RETURN(0);
}

long CUndoRedoBase::LogInternalInfo() {
    UNDO_SCOPE(L"CUndoRedoBase::LogInternalInfo");
    UNDO_CHECK_INIT();
    VTRACE_RETURN(0);
}

bool CUndoRedoBase::IsStored(const CUndoRedoInfoBase* record) const {
    for (const auto& stored : m_records)
        if (stored.get() == record) return true;
    return false;
}

}  // namespace vostrell
