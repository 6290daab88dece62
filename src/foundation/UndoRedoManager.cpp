#include "foundation/UndoRedoManager.h"

#include "foundation/Trace.h"
#include "foundation/UndoRedoBase.h"

#include <algorithm>

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\Sources\\UndoRedoManager";
CUndoRedoManager* g_manager = nullptr;

// What one step of applying an action did, so a failure can put it back.
struct AppliedStep {
    CUndoRedoBase* object;
    bool applied;  // false: only the object's position was stepped
};
}  // namespace

#define MANAGER_SCOPE(name) VTRACE_SCOPE(kSource, name)
#define MANAGER_CHECK_INIT()                                                      \
    do {                                                                          \
        if (!m_initialized)                                                       \
            VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED); \
    } while (0)
#define MANAGER_CHECK_RECORDING()                                                 \
    do {                                                                          \
        if (!m_recording)                                                         \
            VTRACE_RETURN_MSG(RESULT_FAILED,                                      \
                              wxT("Undo/Redo manager has disabled the actions register")); \
    } while (0)

CUndoRedoManager* CUndoRedoManager::GetInstance() {
    if (!g_manager) g_manager = new CUndoRedoManager();
    return g_manager;
}

CUndoRedoManager::~CUndoRedoManager() {
    MANAGER_SCOPE(L"CUndoRedoManager::~CUndoRedoManager");
    Done();
    m_actions.clear();
    m_refCounts.clear();
    if (g_manager == this) g_manager = nullptr;
    VTRACE_RETURN_VOID();
}

long CUndoRedoManager::Init(void* context, UndoRedoActionCallback callback) {
    MANAGER_SCOPE(L"CUndoRedoManager::Init");
    m_maxActions = 30;
    m_recording = false;
    m_groupOpen = false;
    m_groupStarting = false;
    m_actions.clear();
    m_actions.push_back(Action(1, nullptr));
    m_position = 0;
    m_refCounts.clear();
    m_gone.clear();
    m_callback = callback;
    m_context = context;
    m_initialized = true;
    VTRACE_RETURN(0);
}

void CUndoRedoManager::Done() {
    MANAGER_SCOPE(L"CUndoRedoManager::Done");
    if (m_initialized) {
        m_actions.clear();
        m_position = 0;
        m_refCounts.clear();
        m_gone.clear();
        m_recording = false;
        m_groupOpen = false;
        m_groupStarting = false;
        m_initialized = false;
    }
    VTRACE_RETURN_VOID();
}

long CUndoRedoManager::ClearActions() {
    MANAGER_SCOPE(L"CUndoRedoManager::ClearActions");
    MANAGER_CHECK_INIT();
    m_actions.clear();
    m_actions.push_back(Action(1, nullptr));
    m_position = 0;
    for (auto& entry : m_refCounts) entry.first->ClearActions();
    m_refCounts.clear();
    // A group left open would otherwise add its next entry to the placeholder.
    m_groupOpen = false;
    m_groupStarting = false;
    VTRACE_RETURN(0);
}

long CUndoRedoManager::EnableRegisterActions(bool enable) {
    MANAGER_SCOPE(L"CUndoRedoManager::EnableRegisterActions");
    MANAGER_CHECK_INIT();
    m_recording = enable;
    VTRACE_RETURN(0);
}

long CUndoRedoManager::IsEnabledRegisterActions(bool& enabled) {
    MANAGER_SCOPE(L"CUndoRedoManager::IsEnabledRegisterActions");
    MANAGER_CHECK_INIT();
    enabled = m_recording;
    VTRACE_RETURN(0);
}

long CUndoRedoManager::IsEnabledGroupActions(bool& open) {
    MANAGER_SCOPE(L"CUndoRedoManager::IsEnabledGroupActions");
    MANAGER_CHECK_INIT();
    open = m_groupOpen;
    VTRACE_RETURN(0);
}

long CUndoRedoManager::BeginGroupActions() {
    MANAGER_SCOPE(L"CUndoRedoManager::BeginGroupActions");
    MANAGER_CHECK_INIT();
    MANAGER_CHECK_RECORDING();
    if (m_groupOpen)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("You can't make a group action inside another one"));
    m_groupOpen = true;
    m_groupStarting = true;
    VTRACE_RETURN(0);
}

long CUndoRedoManager::EndGroupActions() {
    MANAGER_SCOPE(L"CUndoRedoManager::EndGroupActions");
    MANAGER_CHECK_INIT();
    MANAGER_CHECK_RECORDING();
    if (!m_groupOpen) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("There is no group action to end"));
    m_groupOpen = false;
    m_groupStarting = false;
    VTRACE_RETURN(0);
}

void CUndoRedoManager::ObjectGone(CUndoRedoBase* object) {
    CUndoRedoManager* manager = g_manager;
    if (!manager || !manager->m_initialized) return;
    auto found = manager->m_refCounts.find(object);
    if (found == manager->m_refCounts.end()) return;
    manager->m_refCounts.erase(found);
    manager->m_gone.insert(object);
    if (!manager->m_applying) manager->PurgeGoneObjects();
}

void CUndoRedoManager::PurgeGoneObjects() {
    if (m_gone.empty()) return;
    auto gone = [this](CUndoRedoBase* object) { return m_gone.count(object) != 0; };
    bool broken = false;
    for (size_t i = 1; i < m_actions.size() && !broken;) {
        Action& action = m_actions[i];
        // A group is undone by stepping over its first and last records; it
        // cannot lose them (the last may go while the group is still filled).
        const bool filling = i + 1 == m_actions.size() && m_groupOpen && !m_groupStarting;
        if (action.size() > 1 && (gone(action.front()) || (!filling && gone(action.back())))) {
            broken = true;
            break;
        }
        action.erase(std::remove_if(action.begin(), action.end(), gone), action.end());
        if (!action.empty()) {
            ++i;
            continue;
        }
        m_actions.erase(m_actions.begin() + i);
        if (m_position >= i) --m_position;
    }
    m_gone.clear();
    if (!broken) return;
    TraceWrite(kSource, wxT("CUndoRedoManager::PurgeGoneObjects"), __LINE__, TS_WARNING,
               wxT("An object that opened or closed a group action is gone; the history is cleared"));
    for (auto& entry : m_refCounts) entry.first->ClearActions();
    m_refCounts.clear();
    m_actions.clear();
    m_actions.push_back(Action(1, nullptr));
    m_position = 0;
    m_groupOpen = false;
    m_groupStarting = false;
}

void CUndoRedoManager::ReleaseEntry(CUndoRedoBase* object) {
    auto found = m_refCounts.find(object);
    if (found != m_refCounts.end() && --found->second <= 0) m_refCounts.erase(found);
}

long CUndoRedoManager::RegisterAction(CUndoRedoBase* object) {
    MANAGER_SCOPE(L"CUndoRedoManager::RegisterAction");
    MANAGER_CHECK_INIT();
    MANAGER_CHECK_RECORDING();
    if (!object) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("pNewAction can't be NULL"));

    // What could be redone is gone once a new action exists, oldest first.
    while (m_actions.size() > m_position + 1) {
        Action removed = std::move(m_actions[m_position + 1]);
        m_actions.erase(m_actions.begin() + m_position + 1);
        for (CUndoRedoBase* entry : removed) {
            entry->DelNextAction();
            ReleaseEntry(entry);
        }
    }

    ++m_refCounts[object];

    // Keep at most the maximum of stored actions (the placeholder not
    // counted); a group being filled never trims, it is one action.
    const bool groupStarted = m_groupOpen && !m_groupStarting;
    if (!groupStarted && m_actions.size() > static_cast<size_t>(m_maxActions) &&
        m_actions.size() > 1) {
        Action oldest = std::move(m_actions[1]);
        m_actions.erase(m_actions.begin() + 1);
        for (CUndoRedoBase* entry : oldest) {
            entry->DelFirstAction();
            ReleaseEntry(entry);
        }
        if (m_position > 1)
            --m_position;
        else
            m_position = 0;
    }

    if (groupStarted) {
        m_actions.back().push_back(object);
    } else {
        m_actions.push_back(Action(1, object));
        m_position = m_actions.size() - 1;
        m_groupStarting = false;
    }
    VTRACE_RETURN(0);
}

long CUndoRedoManager::CallbackOnRegisterAction() {
    MANAGER_SCOPE(L"CUndoRedoManager::CallbackOnRegisterAction");
    MANAGER_CHECK_INIT();
    if (m_actions.size() > 1 && m_callback && m_context) m_callback(m_context);
    VTRACE_RETURN(0);
}

// Undoes every entry of the action, the newest first. A grouped action's
// first and last entries are its opening and closing records: their objects
// only step over them. On a failure everything done so far is put back.
long CUndoRedoManager::ApplyUndo(const Action& action, const wchar_t*& error) {
    std::vector<AppliedStep> done;
    auto undoEntry = [&](CUndoRedoBase* object) {
        if (m_gone.count(object)) return true;  // destroyed by an earlier entry
        CUndoRedoInfoBase* record = nullptr;
        if (object->GetUndoInfo(record) < 0) {
            error = L"Calling to CUndoRedoBase::GetUndoInfo";
            return false;
        }
        m_recording = false;
        const long applied = object->UndoAction(record);
        m_recording = false;  // whatever the object did with it
        if (applied < 0) {
            object->IncreaseItr();  // the record was not applied
            error = L"Undo fails";
            return false;
        }
        done.push_back({object, true});
        return true;
    };

    bool ok = true;
    if (action.size() == 1) {
        ok = undoEntry(action.front());
    } else {
        if (action.back()->DecreaseItr() >= 0) done.push_back({action.back(), false});
        for (size_t i = action.size() - 2; ok && i >= 1; --i) ok = undoEntry(action[i]);
        if (ok && !m_gone.count(action.front())) action.front()->DecreaseItr();
    }
    if (ok) return 0;

    // Redo what was undone, in the opposite order, so that the model and the
    // objects' positions are back where the history says they are.
    for (auto step = done.rbegin(); step != done.rend(); ++step) {
        if (m_gone.count(step->object)) continue;
        if (!step->applied) {
            step->object->IncreaseItr();
            continue;
        }
        CUndoRedoInfoBase* record = nullptr;
        if (step->object->GetRedoInfo(record) >= 0) {
            m_recording = false;
            step->object->RedoAction(record);
            m_recording = false;
        }
    }
    return RESULT_FAILED;
}

// Redoes every entry of the action, the oldest first; the mirror of ApplyUndo.
long CUndoRedoManager::ApplyRedo(const Action& action, const wchar_t*& error) {
    std::vector<AppliedStep> done;
    auto redoEntry = [&](CUndoRedoBase* object) {
        if (m_gone.count(object)) return true;
        CUndoRedoInfoBase* record = nullptr;
        if (object->GetRedoInfo(record) < 0) {
            error = L"Calling to CUndoRedoBase::GetRedoInfo";
            return false;
        }
        m_recording = false;
        const long applied = object->RedoAction(record);
        m_recording = false;
        if (applied < 0) {
            object->DecreaseItr();
            error = L"Redo fails";
            return false;
        }
        done.push_back({object, true});
        return true;
    };

    bool ok = true;
    if (action.size() == 1) {
        ok = redoEntry(action.front());
    } else {
        if (action.front()->IncreaseItr() >= 0) done.push_back({action.front(), false});
        for (size_t i = 1; ok && i + 1 < action.size(); ++i) ok = redoEntry(action[i]);
        if (ok && !m_gone.count(action.back())) action.back()->IncreaseItr();
    }
    if (ok) return 0;

    for (auto step = done.rbegin(); step != done.rend(); ++step) {
        if (m_gone.count(step->object)) continue;
        if (!step->applied) {
            step->object->DecreaseItr();
            continue;
        }
        CUndoRedoInfoBase* record = nullptr;
        if (step->object->GetUndoInfo(record) >= 0) {
            m_recording = false;
            step->object->UndoAction(record);
            m_recording = false;
        }
    }
    return RESULT_FAILED;
}

long CUndoRedoManager::Undo() {
    MANAGER_SCOPE(L"CUndoRedoManager::Undo");
    MANAGER_CHECK_INIT();
    if (m_position == 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("There are not more actions to undo"));
    // Applying records nothing; afterwards recording is as it was found.
    const bool wasRecording = m_recording;
    const wchar_t* error = L"";
    // A copy: applying may destroy an object, whose entries then leave the list.
    const Action action = m_actions[m_position];
    m_applying = true;
    const long result = ApplyUndo(action, error);
    m_applying = false;
    m_recording = wasRecording;
    if (result >= 0) --m_position;
    PurgeGoneObjects();
    if (result < 0) VTRACE_RETURN_MSG(RESULT_FAILED, error);
    VTRACE_RETURN(0);
}

long CUndoRedoManager::Redo() {
    MANAGER_SCOPE(L"CUndoRedoManager::Redo");
    MANAGER_CHECK_INIT();
    if (m_position + 1 >= m_actions.size())
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("There are not more actions to redo"));
    const bool wasRecording = m_recording;
    const wchar_t* error = L"";
    const Action action = m_actions[m_position + 1];
    m_applying = true;
    const long result = ApplyRedo(action, error);
    m_applying = false;
    m_recording = wasRecording;
    // Only an action that was applied becomes the current one.
    if (result >= 0) ++m_position;
    PurgeGoneObjects();
    if (result < 0) VTRACE_RETURN_MSG(RESULT_FAILED, error);
    VTRACE_RETURN(0);
}

long CUndoRedoManager::GetUndoRedoState(bool& canUndo, bool& canRedo) {
    MANAGER_SCOPE(L"CUndoRedoManager::GetUndoRedoState");
    MANAGER_CHECK_INIT();
    canUndo = m_position != 0;
    canRedo = m_position + 1 < m_actions.size();
    VTRACE_RETURN(0);
}

bool CUndoRedoManager::IsLatestActionOnlyOf(const CUndoRedoBase* object) const {
    return m_initialized && object && !m_groupOpen && !m_applying && m_position > 0 &&
           m_position + 1 == m_actions.size() && m_actions[m_position].size() == 1 &&
           m_actions[m_position][0] == object;
}

long CUndoRedoManager::GetActionsDescriptions(int& undoCount, wxArrayString& undoDescriptions,
                                              int& redoCount, wxArrayString& redoDescriptions,
                                              bool full) {
    MANAGER_SCOPE(L"CUndoRedoManager::GetActionsDescriptions");
    MANAGER_CHECK_INIT();

    for (auto& entry : m_refCounts) entry.first->StartQueryDescriptions();
    int taken = 0;
    for (size_t i = m_position; i > 0 && (undoCount < 0 || taken < undoCount); --i, ++taken) {
        const Action& action = m_actions[i];
        // A group is described by the texts its opening record was given.
        for (size_t e = action.size() - 1; e >= 1; --e) action[e]->DecreaseDescItr();
        action.front()->GetUndoDescription(undoDescriptions, full);
    }
    undoCount = static_cast<int>(undoDescriptions.GetCount());

    for (auto& entry : m_refCounts) entry.first->StartQueryDescriptions();
    taken = 0;
    for (size_t i = m_position + 1; i < m_actions.size() && (redoCount < 0 || taken < redoCount);
         ++i, ++taken) {
        const Action& action = m_actions[i];
        action.front()->GetRedoDescription(redoDescriptions, full);
        for (size_t e = 1; e < action.size(); ++e) action[e]->IncreaseDescItr();
    }
    redoCount = static_cast<int>(redoDescriptions.GetCount());
    VTRACE_RETURN(0);
}

long CUndoRedoManager::LogInternalInfo() {
    MANAGER_SCOPE(L"CUndoRedoManager::LogInternalInfo");
    MANAGER_CHECK_INIT();
    for (auto& entry : m_refCounts) entry.first->LogInternalInfo();
    VTRACE_RETURN(0);
}

CUndoRedoRecordingPause::CUndoRedoRecordingPause() {
    CUndoRedoManager* manager = CUndoRedoManager::GetInstance();
    if (manager->IsEnabledRegisterActions(m_wasRecording) < 0) m_wasRecording = false;
    manager->EnableRegisterActions(false);
}

CUndoRedoRecordingPause::~CUndoRedoRecordingPause() {
    CUndoRedoManager::GetInstance()->EnableRegisterActions(m_wasRecording);
}

}  // namespace vostrell
