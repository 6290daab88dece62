// The text field of the numeric combo box: a right-aligned entry for a
// fixed-point number (a tax rate). Every change of the text is checked
// against the field's limits and a refused change puts the last accepted text
// back; leaving the field writes the number out in full ("7.5" becomes
// "7.5000"); Escape brings back the text the field had when it was last left.
//
// The number rules are the library's (NumberEntryRules), and what the field
// does with the keys, typed changes, leaving and the owner's typing history is
// CCustomNumericalTextCtrl's (NumberFieldTyping); this class only applies them
// the way the combo needs (the focus change goes on to the toolkit, a tab is
// left to the combo). The decimal character is the interface's
// (GetDecimalCharacter).
#pragma once

#include "controls/NumberEntryRules.h"
#include "controls/NumberFieldTyping.h"
#include "controls/TextControlRules.h"
#include "foundation/MoneyHelpers.h"

#include <wx/textctrl.h>

#include <cstdint>

namespace vostrell {
namespace numeric_combo {

class Field : public wxTextCtrl {
public:
    Field(wxWindow* parent, wxWindowID id, const DecimalValue& initial, int64_t maximum,
          int32_t maxChars, const wxSize& size, long style, const wxString& name);

    // Shows the text without a change event and takes it as the last
    // accepted text.
    void ChangeValue(const wxString& text) override;

    int64_t GetNumericValue() const { return m_value; }
    // An entry starts: a text left unreadable goes back to the one shown now.
    void BeginEntry() {
        m_enteredText = m_text;
        m_typing.ForgetPutBack();
    }
    // Ends the entry as leaving the field does, for the grid, which may end
    // its edit (Enter, a click on another cell) before the field hears that
    // it lost the focus. A text that is no number, one typed while the keys
    // after a refused one were held back ("1" of "1,95" with a refused
    // comma) and an empty one give the entered text back. True when it did.
    bool EndEntry();
    // The key that opened a grid cell's editor on this field: the focus
    // comes and the key is typed over the whole text as the first of the
    // entry, or refused there with its reason as a key typed into the field
    // is.
    void TypeOpeningKey(const wxKeyEvent& event);
    // True when leaving the field since the entry began put the entered
    // text back (the owner left a text that was no number).
    bool PutBackOnLeaving() const { return m_typing.PutBack(); }
    // What the field said when it put the entered text back.
    wxString PutBackMessage() const { return m_typing.PutBackMessage(); }
    // The rules the field applies, with the separators of now.
    NumberEntryRules Rules() const;

private:
    void OnTextChanged(wxCommandEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnChar(wxKeyEvent& event);
    int64_t ReadValue(const wxString& text) const;

    // The field's limits and the separators it was made with.
    struct Limits {
        int digits = 4;
        int64_t maximum = 99999999;  // in units of 10^-digits
        int maxChars = 12;
        wxChar decimalChar = wxT('.');
        wxChar thousandsChar = 0;
    } m_limits;
    wxString m_text;           // the last accepted text
    wxString m_committedText;  // what Escape brings back
    wxString m_enteredText;    // the text when the field took the focus
    int64_t m_value = 0;       // m_text's value
    bool m_restoring = false;  // true while a refused text is being put back
    // The keys, typed changes, leaving and typing history, as every number
    // field has them.
    NumberFieldTyping m_typing;
};

}  // namespace numeric_combo
}  // namespace vostrell
