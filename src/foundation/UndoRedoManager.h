// The program's one undo history. It stores no values: for every user
// action it stores which undoable objects recorded something, in order.
// Undo asks each object of the action, newest first, for its undo record
// and hands it back to be applied; redo walks the other way. At most 30
// actions are kept; a new action drops everything that could be redone.
#pragma once

#include "foundation/ResultCodes.h"

#include <wx/arrstr.h>

#include <map>
#include <set>
#include <vector>

namespace vostrell {

class CUndoRedoBase;

// Called after every newly registered action (the main window enables its
// Undo command and disables Redo). The context is the one given to Init.
typedef void (*UndoRedoActionCallback)(void* context);

class CUndoRedoManager {
public:
    // The singleton, created (not initialised) on first use.
    static CUndoRedoManager* GetInstance();
    // Done, then the singleton pointer is cleared.
    ~CUndoRedoManager();

    // Resets everything (recording off, at most 30 actions) and installs the
    // callback that tells the main window about new actions.
    long Init(void* context, UndoRedoActionCallback callback);
    void Done();

    // Drops the whole history; every object keeps only its initial record.
    long ClearActions();
    long EnableRegisterActions(bool enable);
    long IsEnabledRegisterActions(bool& enabled);
    long IsEnabledGroupActions(bool& open);
    long BeginGroupActions();
    long EndGroupActions();
    long RegisterAction(CUndoRedoBase* object);
    long CallbackOnRegisterAction();

    // A failed undo or redo changes nothing: the history position stays,
    // and entries of the action already applied are put back.
    long Undo();
    long Redo();
    long GetUndoRedoState(bool& canUndo, bool& canRedo);
    // Whether the newest action is done, nothing follows it, no group is
    // open and only `object` recorded it: the object may then let that
    // action take in its next change (typing that goes on).
    bool IsLatestActionOnlyOf(const CUndoRedoBase* object) const;
    // Appends the descriptions of at most undoCount undoable actions (newest
    // first) and redoCount redoable ones (next first); -1 means no limit.
    // Each count is then set to the size of its list.
    long GetActionsDescriptions(int& undoCount, wxArrayString& undoDescriptions, int& redoCount,
                                wxArrayString& redoDescriptions, bool full);
    long LogInternalInfo();

private:
    friend class CUndoRedoBase;

    CUndoRedoManager() = default;
    CUndoRedoManager(const CUndoRedoManager&) = delete;
    CUndoRedoManager& operator=(const CUndoRedoManager&) = delete;

    // One user action: the objects that recorded something for it, in order.
    typedef std::vector<CUndoRedoBase*> Action;

    void ReleaseEntry(CUndoRedoBase* object);
    // An object that is reset or destroyed while actions name it (a page's
    // editor when the page is removed): its entries leave the history, so
    // nothing ever calls it again. Does not create the manager.
    static void ObjectGone(CUndoRedoBase* object);
    void PurgeGoneObjects();
    long ApplyUndo(const Action& action, const wchar_t*& error);
    long ApplyRedo(const Action& action, const wchar_t*& error);

    bool m_initialized = false;
    int m_maxActions = 30;
    bool m_recording = false;
    bool m_groupOpen = false;
    bool m_groupStarting = false;
    // The first action is a placeholder for the state before every stored
    // action; it holds one empty entry and is never undone, redone or trimmed.
    std::vector<Action> m_actions;
    size_t m_position = 0;  // the last action done; 0 is the placeholder
    std::map<CUndoRedoBase*, int> m_refCounts;
    // Objects gone while an action was being applied, purged afterwards.
    std::set<CUndoRedoBase*> m_gone;
    bool m_applying = false;
    UndoRedoActionCallback m_callback = nullptr;
    void* m_context = nullptr;
};

// Switches the manager's recording off for its lifetime and puts back the
// state it found, so that applying a record records nothing and never
// switches on a recording that was off.
class CUndoRedoRecordingPause {
public:
    CUndoRedoRecordingPause();
    ~CUndoRedoRecordingPause();
    CUndoRedoRecordingPause(const CUndoRedoRecordingPause&) = delete;
    CUndoRedoRecordingPause& operator=(const CUndoRedoRecordingPause&) = delete;

private:
    bool m_wasRecording = false;
};

}  // namespace vostrell
