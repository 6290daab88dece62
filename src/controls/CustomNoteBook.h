// The toolkit's notebook made undoable: every page change that the user makes
// on its tabs is recorded as an action "Set page "<text>"" (unless the
// notebook is told not to), and undo and redo show the recorded page again. After an undo or redo the main frame hears of
// the change through a posted page-changing event (the notebook's identifier,
// selection and old selection -1), as it does not see the silent switch.
#pragma once

#include "foundation/UndoRedoBase.h"

#include <wx/notebook.h>

namespace vostrell {

// The undo record of a notebook: the page it stands for (-1 for none).
class CCustomNoteBookUndoRedoInfo : public CUndoRedoInfoBase {
public:
    explicit CCustomNoteBookUndoRedoInfo(int page) : m_nPage(page) {}
    int GetPage() const { return m_nPage; }

private:
    int m_nPage;
};

class CCustomNoteBook : public wxNotebook, public CUndoRedoBase {
public:
    CCustomNoteBook(wxWindow* parent, wxWindowID id, const wxString& name);
    ~CCustomNoteBook() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& name);
    // Shows the first page without page events and makes it the undo
    // baseline.
    long ChangeInitialValue();
    long ChangeName(const wxString& name);

    long UndoAction(CUndoRedoInfoBase* record) override;
    long RedoAction(CUndoRedoInfoBase* record) override;

    bool IsInitialized() const { return m_bInitialized; }
    // The description of a record for the page (translated).
    wxString PageDescription(int page) const;
    // The handler of the toolkit's page-changed event.
    void OnTabChanged(wxBookCtrlEvent& event);
    // Whether a page change on the tabs is an undo step (it is by default).
    // A notebook whose pages are only views of the same data turns it off:
    // looking at another page then leaves the history, Redo included, alone.
    void SetRecordsPageChanges(bool records) { m_bRecordsPageChanges = records; }

private:
    long ApplyRecord(const wchar_t* traceName, CUndoRedoInfoBase* record);

    bool m_bInitialized = false;
    bool m_bRecordsPageChanges = true;
};

}  // namespace vostrell
