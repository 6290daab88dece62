#include "controls/NumericComboField.h"

#include <wx/utils.h>

namespace vostrell {
namespace numeric_combo {

Field::Field(wxWindow* parent, wxWindowID id, const DecimalValue& initial, int64_t maximum,
             int32_t maxChars, const wxSize& size, long style, const wxString& name) {
    m_limits.digits = initial.digits;
    m_limits.maximum = maximum;
    m_limits.maxChars = maxChars;
    m_limits.decimalChar = GetDecimalCharacter();
    m_limits.thousandsChar = GetThousandsCharacter();
    m_text = m_committedText = m_enteredText = FormatDecimalValue(initial, m_limits.decimalChar);
    m_value = initial.value;
    wxTextCtrl::Create(parent, id, m_text, wxDefaultPosition, size, style | wxTE_RIGHT,
                       wxDefaultValidator, name);
    Bind(wxEVT_TEXT, &Field::OnTextChanged, this);
    Bind(wxEVT_SET_FOCUS, &Field::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &Field::OnKillFocus, this);
    Bind(wxEVT_CHAR, &Field::OnChar, this);
}

void Field::ChangeValue(const wxString& text) {
    m_text = text;
    wxTextCtrl::ChangeValue(text);
}

void Field::OnTextChanged(wxCommandEvent& event) {
    // The owner (the combo box) hears of every change, refused ones too.
    event.Skip();
    if (m_restoring) return;
    const wxString typed = event.GetString();
    const NumericTextCheck verdict = CheckNumericEntry(typed, m_limits);
    if (verdict == NumericTextCheck::SecondDecimal) {
        ChangeValue(m_text);
        int first = m_text.Find(m_limits.decimalChar);
        SetInsertionPoint(first == wxNOT_FOUND ? 0 : first + 1);
        return;
    }
    if (verdict == NumericTextCheck::Accepted) {
        m_text = typed;
        m_value = ParseNumericText(typed, m_limits.digits, m_limits.decimalChar, m_limits.thousandsChar);
        return;
    }
    if (verdict == NumericTextCheck::Unfinished) {
        // Kept while the group is typed; the value stays the last readable one.
        m_text = typed;
        return;
    }
    const long caret = GetInsertionPoint();
    m_restoring = true;
    ChangeValue(m_text);
    m_restoring = false;
    SetInsertionPoint(RestoredCaret(caret, typed.length(), m_text.length()));
}

void Field::OnSetFocus(wxFocusEvent& event) {
    m_enteredText = m_text;
    event.Skip();
}

void Field::OnKillFocus(wxFocusEvent& event) {
    // A thousands separator without its three digits ("1,5") leaves no
    // number: the field takes back the one it held, rather than read another.
    if (CheckNumericEntry(m_text, m_limits) == NumericTextCheck::Unfinished) {
        wxBell();
        ChangeValue(m_enteredText);
    }
    ChangeValue(NormalizeText(m_text, m_limits.digits, m_limits.decimalChar, m_limits.thousandsChar));
    m_value = ParseNumericText(m_text, m_limits.digits, m_limits.decimalChar);
    m_committedText = GetValue();
    // The toolkit still needs the focus change itself.
    event.Skip();
}

void Field::OnChar(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_TAB:
            // A tab is no part of a number; moving on is the owner's business.
            return;
        case WXK_ESCAPE:
            ChangeValue(m_committedText);
            m_value = ParseNumericText(m_committedText, m_limits.digits, m_limits.decimalChar);
            return;
        default:
            break;
    }
    // A character the number cannot take (a sign, a letter, a misplaced
    // separator) is stopped before it reaches the text: the text, the caret
    // and the selection stay, so the next key still replaces what was
    // selected (a cell's whole rate).
    const int c = event.ControlDown() || event.AltDown() ? 0 : event.GetUnicodeKey();
    if (c >= 32 && c != 127) {
        long from = 0, to = 0;
        GetSelection(&from, &to);
        if (CheckNumericEntry(TextAfterTypedCharacter(GetValue(), from, to, wxUniChar(c)), m_limits) ==
            NumericTextCheck::Refused)
            return;
    }
    event.Skip();
}

}  // namespace numeric_combo
}  // namespace vostrell
