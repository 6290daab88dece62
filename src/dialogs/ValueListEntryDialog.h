// The question for values typed in one line and separated by "|" (the values
// of a product's option: "Mocha|Espresso|Cappuccino"), each taking at most a
// number of characters. Under the field the characters still free in the
// value at the caret are counted as under the title; a typed character that
// would make a value too long is refused, a paste or a change that would is
// kept as far as it fits, and a notice at the field says so. So the field
// always holds the values as they will be kept.
#pragma once

#include <wx/string.h>
#include <wx/textdlg.h>

class wxStaticText;

namespace vostrell {

// What a change of the field leaves: `text` with each value at most `limit`
// characters long, the caret behind what the change put in, and whether
// anything was left out.
struct FittedValues {
    wxString text;
    long caret = 0;
    bool cut = false;
    bool typed = false;  // the change put in one character at most (typed, not pasted)
};

// The field's text changed from `before` to `after`. What the change put in
// is kept from its start as far as each value it falls into has room (the
// characters around it keep theirs); a change that leaves a value too long
// without putting anything in (two values joined by deleting the "|"
// between them) is refused: `before` comes back.
FittedValues FitValuesToLimit(const wxString& before, const wxString& after, size_t limit);

// The characters still free in the value of `text` that holds `caret`.
int RemainingInValue(const wxString& text, long caret, int limit);

class ValueListEntryDialog : public wxTextEntryDialog {
public:
    ValueListEntryDialog(wxWindow* parent, const wxString& message, const wxString& caption, int limit);

    // What the field holds.
    wxString GetValue() const;
    int GetLimit() const { return m_limit; }
    wxTextCtrl* GetField() const { return m_textctrl; }
    wxStaticText* GetRemainingCount() const { return m_remaining; }

private:
    void OnText(wxCommandEvent& event);

    int m_limit;
    wxString m_kept;  // the text last taken
    wxStaticText* m_remaining = nullptr;
};

}  // namespace vostrell
