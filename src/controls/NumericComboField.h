// The text field of the numeric combo box: a right-aligned entry for a
// fixed-point number (a tax rate). Every change of the text is checked
// against the field's limits and a refused change puts the last accepted text
// back; leaving the field writes the number out in full ("7.5" becomes
// "7.5000"); Escape brings back the text the field had when it was last left.
//
// The decisions live in free functions so they can be checked without a
// window. The decimal character is the interface's (GetDecimalCharacter).
#pragma once

#include "foundation/MoneyHelpers.h"

#include <wx/textctrl.h>

#include <cstdint>

namespace vostrell {
namespace numeric_combo {

struct FieldLimits {
    int32_t digits = 4;             // decimals after the decimal character
    int64_t maximum = 99999999;     // largest value, in units of 10^-digits
    int32_t maxChars = 12;          // longest text
    wxChar decimalChar = wxT('.');
};

enum class TextVerdict {
    Accepted,
    SecondDecimal,  // a second decimal character: refused, the caret goes after the first
    Refused         // sign, letter, too many decimals, above the maximum or too long
};

// Whether the field takes the text as the owner typed or pasted it.
TextVerdict CheckText(const wxString& text, const FieldLimits& limits);

// The text's value in units of 10^-digits: the integer part and the
// fraction (padded on the right to `digits` digits) read as one number up to
// the first character that is not a digit. An empty text is 0; a number
// beyond the 64-bit range reads as the largest 64-bit value.
int64_t ParseText(const wxString& text, int32_t digits, wxChar decimalChar);

// The text as the field shows it after it is left: no leading zeros ("0"
// when the integer part is empty or all zeros), the fraction padded to
// `digits` digits.
wxString NormalizeText(const wxString& text, int32_t digits, wxChar decimalChar);

// Where the caret goes after a refused change: the start when the refused
// text was one character long, else one to the left of where it stood when
// the refused text was longer than the restored one, one to the right
// otherwise; never beyond the restored text.
long CaretAfterRefusal(long caret, const wxString& refused, const wxString& restored);

class Field : public wxTextCtrl {
public:
    Field(wxWindow* parent, wxWindowID id, const DecimalValue& initial, int64_t maximum,
          int32_t maxChars, const wxSize& size, long style, const wxString& name);

    // Shows the text without a change event and takes it as the last
    // accepted text.
    void ChangeValue(const wxString& text) override;

    int64_t GetNumericValue() const { return m_value; }
    const FieldLimits& Limits() const { return m_limits; }

private:
    void OnTextChanged(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnChar(wxKeyEvent& event);

    FieldLimits m_limits;
    wxString m_text;           // the last accepted text
    wxString m_committedText;  // what Escape brings back
    int64_t m_value = 0;       // m_text's value
    bool m_restoring = false;  // true while a refused text is being put back
};

}  // namespace numeric_combo
}  // namespace vostrell
