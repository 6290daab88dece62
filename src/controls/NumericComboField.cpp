#include "controls/NumericComboField.h"

#include <limits>

namespace vostrell {
namespace numeric_combo {

namespace {

void SplitAtDecimal(const wxString& text, wxChar decimalChar, wxString& integer,
                    wxString& fraction) {
    int at = text.Find(decimalChar);
    if (at == wxNOT_FOUND) {
        integer = text;
        fraction.clear();
    } else {
        integer = text.Left(at);
        fraction = text.Mid(at + 1);
    }
}

}  // namespace

TextVerdict CheckText(const wxString& text, const FieldLimits& limits) {
    if (text.Freq(limits.decimalChar) >= 2) return TextVerdict::SecondDecimal;
    bool seenDecimal = false;
    int32_t decimals = 0;
    for (wxChar c : text) {
        if (c == limits.decimalChar) {
            seenDecimal = true;
            continue;
        }
        if (c < wxT('0') || c > wxT('9')) return TextVerdict::Refused;
        if (seenDecimal && ++decimals > limits.digits) return TextVerdict::Refused;
    }
    if (ParseText(text, limits.digits, limits.decimalChar) > limits.maximum)
        return TextVerdict::Refused;
    if (static_cast<int64_t>(text.length()) > limits.maxChars) return TextVerdict::Refused;
    return TextVerdict::Accepted;
}

int64_t ParseText(const wxString& text, int32_t digits, wxChar decimalChar) {
    wxString integer, fraction;
    SplitAtDecimal(text, decimalChar, integer, fraction);
    if (static_cast<int32_t>(fraction.length()) < digits)
        fraction.append(static_cast<size_t>(digits) - fraction.length(), wxT('0'));
    const int64_t most = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (wxChar c : integer + fraction) {
        if (c < wxT('0') || c > wxT('9')) break;
        int digit = c - wxT('0');
        if (value > (most - digit) / 10) return most;
        value = value * 10 + digit;
    }
    return value;
}

wxString NormalizeText(const wxString& text, int32_t digits, wxChar decimalChar) {
    wxString integer, fraction;
    SplitAtDecimal(text, decimalChar, integer, fraction);
    size_t firstNonZero = integer.find_first_not_of(wxT('0'));
    integer = firstNonZero == wxString::npos ? wxString(wxT("0")) : integer.Mid(firstNonZero);
    if (static_cast<int32_t>(fraction.length()) < digits)
        fraction.append(static_cast<size_t>(digits) - fraction.length(), wxT('0'));
    return integer + decimalChar + fraction;
}

long CaretAfterRefusal(long caret, const wxString& refused, const wxString& restored) {
    long at;
    if (refused.length() == 1)
        at = 0;
    else if (restored.length() < refused.length())
        at = caret - 1;
    else
        at = caret + 1;
    if (at < 0) at = 0;
    if (at > static_cast<long>(restored.length())) at = static_cast<long>(restored.length());
    return at;
}

Field::Field(wxWindow* parent, wxWindowID id, const DecimalValue& initial, int64_t maximum,
             int32_t maxChars, const wxSize& size, long style, const wxString& name) {
    m_limits.digits = initial.digits;
    m_limits.maximum = maximum;
    m_limits.maxChars = maxChars;
    m_limits.decimalChar = GetDecimalCharacter();
    m_text = m_committedText = FormatDecimalValue(initial, m_limits.decimalChar);
    m_value = initial.value;
    wxTextCtrl::Create(parent, id, m_text, wxDefaultPosition, size, style | wxTE_RIGHT,
                       wxDefaultValidator, name);
    Bind(wxEVT_TEXT, &Field::OnTextChanged, this);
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
    const TextVerdict verdict = CheckText(typed, m_limits);
    if (verdict == TextVerdict::SecondDecimal) {
        ChangeValue(m_text);
        int first = m_text.Find(m_limits.decimalChar);
        SetInsertionPoint(first == wxNOT_FOUND ? 0 : first + 1);
        return;
    }
    if (verdict == TextVerdict::Accepted) {
        m_text = typed;
        m_value = ParseText(typed, m_limits.digits, m_limits.decimalChar);
        return;
    }
    const long caret = GetInsertionPoint();
    m_restoring = true;
    ChangeValue(m_text);
    m_restoring = false;
    SetInsertionPoint(CaretAfterRefusal(caret, typed, m_text));
}

void Field::OnKillFocus(wxFocusEvent& event) {
    ChangeValue(NormalizeText(m_text, m_limits.digits, m_limits.decimalChar));
    m_value = ParseText(m_text, m_limits.digits, m_limits.decimalChar);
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
            m_value = ParseText(m_committedText, m_limits.digits, m_limits.decimalChar);
            return;
        default:
            event.Skip();
    }
}

}  // namespace numeric_combo
}  // namespace vostrell
