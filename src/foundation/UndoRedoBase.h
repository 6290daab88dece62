// Undoable objects and their undo records.
//
// Every object whose changes can be undone derives from CUndoRedoBase and
// keeps its own list of records and its own position in it; the undo/redo
// manager only remembers which objects took part in which action. An
// absolute object stores whole states (undo returns to the previous state),
// a relative object stores changes (undo reverses the change, redo repeats
// it). Only relative objects can bracket several records into one grouped
// action.
#pragma once

#include "foundation/ResultCodes.h"
#include "foundation/StepName.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <vector>

namespace vostrell {

// The base of every undo record. Subclasses add the kind of change and its
// values. A record belongs to the object whose list holds it.
class CUndoRedoInfoBase {
public:
    CUndoRedoInfoBase() = default;
    virtual ~CUndoRedoInfoBase() = default;

    // The record's text when it belongs to an absolute object, in the
    // interface language of now.
    wxString GetDescription() const { return m_description.Shown(); }
    void SetDescription(const StepName& text) { m_description = text; }
    // What undoing and redoing this record do (relative objects; for the
    // opening record of a group, the group's texts).
    wxString GetUndoDescription() const { return m_undoDescription.Shown(); }
    void SetUndoDescription(const StepName& text) { m_undoDescription = text; }
    wxString GetRedoDescription() const { return m_redoDescription.Shown(); }
    void SetRedoDescription(const StepName& text) { m_redoDescription = text; }

private:
    StepName m_description;
    StepName m_undoDescription;
    StepName m_redoDescription;
};

class CUndoRedoBase {
public:
    CUndoRedoBase() = default;
    virtual ~CUndoRedoBase();
    CUndoRedoBase(const CUndoRedoBase&) = delete;
    CUndoRedoBase& operator=(const CUndoRedoBase&) = delete;

    // Apply one of this object's own records. The manager switches its
    // recording off around these calls, so applying records nothing.
    virtual long UndoAction(CUndoRedoInfoBase* record) = 0;
    virtual long RedoAction(CUndoRedoInfoBase* record) = 0;

    // --- Set-up and names -------------------------------------------------
    // An absolute object needs an initial record (its current state); a
    // relative object passes none. The object takes the initial record.
    long Init(bool absolute, CUndoRedoInfoBase* initialRecord, const wxString& objectName);
    // Replaces (and destroys) the initial record.
    long SetInitialValue(CUndoRedoInfoBase* record);
    long SetObjectName(const wxString& name);
    long GetObjectName(wxString& name);
    // Destroys every record and returns to the not-initialised state.
    void Reset();

    // --- Registering (the object passes itself) ------------------------------
    // On success the object owns the record; on failure it stays the caller's.
    long RegisterActionAbsolute(CUndoRedoBase* object, CUndoRedoInfoBase* record,
                                const StepName& description);
    long RegisterActionRelative(CUndoRedoBase* object, CUndoRedoInfoBase* record,
                                const StepName& undoDescription, const StepName& redoDescription);
    long RegisterAction(CUndoRedoBase* object, CUndoRedoInfoBase* record);
    // Brackets the records that follow, of any object, into one action
    // whose texts are the two given. Does nothing (and succeeds) when the
    // manager is not recording or a group is already open.
    long BeginGroupActions(const StepName& undoDescription, const StepName& redoDescription);
    // Closes the open group, whoever opened it; does nothing without one.
    long EndGroupActions();
    // The inner steps: open or close the manager's group and register the
    // opening or closing record (which the object takes on success).
    long BeginGroupActions(CUndoRedoInfoBase* record);
    long EndGroupActions(CUndoRedoInfoBase* record);

    // --- Called by the manager -------------------------------------------------
    long ClearActions();
    long DelFirstAction();
    long DelNextAction();
    long IncreaseItr();
    long DecreaseItr();
    // The record to apply; the object's position moves with it. The record
    // stays owned by the object.
    long GetUndoInfo(CUndoRedoInfoBase*& record);
    long GetRedoInfo(CUndoRedoInfoBase*& record);
    long StartQueryDescriptions();
    long IncreaseDescItr();
    long DecreaseDescItr();
    long GetUndoDescription(wxArrayString& descriptions, bool full);
    long GetRedoDescription(wxArrayString& descriptions, bool full);
    long LogInternalInfo();

protected:
    bool IsInitialized() const { return m_initialized; }
    bool IsAbsolute() const { return m_absolute; }
    // Whether a record registered now would be kept: lets a caller skip
    // building a costly record while nothing records (a project loading).
    bool WouldRegister() const;
    // The records, the initial one first, and the index of the one that
    // reflects the current state.
    size_t GetRecordCount() const { return m_records.size(); }
    size_t GetPositionIndex() const { return m_position; }
    CUndoRedoInfoBase* GetRecord(size_t index) const {
        return index < m_records.size() ? m_records[index].get() : nullptr;
    }

private:
    bool IsStored(const CUndoRedoInfoBase* record) const;
    // The checks before either group bracket. Below 0 the bracket is
    // refused, with the reason in error; 0 when the manager records no
    // actions (nothing to bracket); 1 when it does, with groupOpen telling
    // whether a group is open.
    long CheckGroupBracket(bool& groupOpen, wxString& error);

    bool m_initialized = false;
    bool m_recording = false;
    bool m_absolute = true;
    wxString m_objectName;
    std::vector<std::unique_ptr<CUndoRedoInfoBase>> m_records;
    size_t m_position = 0;
    size_t m_descCursor = 0;
};

}  // namespace vostrell
