#include "controls/NumericComboField.h"

#include "controls/FieldNotice.h"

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
    m_text = m_committedText = m_enteredText = Rules().Written(initial.value);
    m_value = initial.value;
    wxTextCtrl::Create(parent, id, m_text, wxDefaultPosition, size, style | wxTE_RIGHT,
                       wxDefaultValidator, name);
    NumberFieldTyping::Field typing;
    typing.rules = [this] { return Rules(); };
    typing.text = [this] { return GetValue(); };
    typing.put = [this](const wxString& text) {
        m_restoring = true;
        ChangeValue(text);
        m_restoring = false;
    };
    typing.show = [this](const wxString& text) {
        m_restoring = true;
        wxTextCtrl::ChangeValue(text);
        m_restoring = false;
    };
    m_typing.Attach(this, typing);
    Bind(wxEVT_TEXT, &Field::OnTextChanged, this);
    Bind(wxEVT_SET_FOCUS, &Field::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &Field::OnKillFocus, this);
    Bind(wxEVT_CHAR, &Field::OnChar, this);
}

NumberEntryRules Field::Rules() const {
    NumberSeparators separators;
    separators.decimal = m_limits.decimalChar;
    separators.thousands = m_limits.thousandsChar;
    separators.interfaceDecimal = GetInterfaceDecimalCharacter();
    return NumberEntryRules(NumberKind::Decimal, m_limits.digits, m_limits.maximum, m_limits.maxChars, separators);
}

int64_t Field::ReadValue(const wxString& text) const {
    int64_t value = 0;
    return Rules().Read(text, value) ? value : 0;
}

void Field::ChangeValue(const wxString& text) {
    // A text set anew ends what the keys before it began.
    m_typing.End();
    m_text = text;
    wxTextCtrl::ChangeValue(text);
}

void Field::OnTextChanged(wxCommandEvent& event) {
    // The owner (the combo box) hears of every change, refused ones too.
    event.Skip();
    if (m_restoring) return;
    // An unfinished group is kept while it is typed; the value stays the
    // last readable one.
    const wxString before = m_text;
    const NumberFieldTyping::Typed typed = m_typing.Changed(event.GetString(), m_text);
    m_text = typed.text;
    if (typed.taken ? typed.check.verdict == NumberCheck::Accepted : typed.text != before)
        m_value = ReadValue(m_text);
}

void Field::OnSetFocus(wxFocusEvent& event) {
    m_enteredText = m_text;
    event.Skip();
}

bool Field::EndEntry() {
    // A rate is never left empty: that would be read as 0.
    const bool putBack = m_typing.Leave(m_text, m_enteredText, true);
    m_value = ReadValue(m_text);
    m_committedText = GetValue();
    // What is left now is the text a later leaving keeps.
    m_enteredText = m_text;
    return putBack;
}

void Field::OnKillFocus(wxFocusEvent& event) {
    // The note about the typing goes with the focus; leaving says its own.
    HideFieldNotice(this);
    EndEntry();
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
            m_value = ReadValue(m_committedText);
            return;
        default:
            break;
    }
    // A character the number cannot take (a sign, a letter, a misplaced
    // separator) is stopped before it reaches the text: the text, the caret
    // and the selection stay, so the next key still replaces what was
    // selected (a cell's whole rate).
    const int c = event.ControlDown() || event.AltDown() ? 0 : event.GetUnicodeKey();
    if (m_typing.JudgeCharacter(event, c >= 32 && c != 127 ? wxUniChar(c) : wxUniChar(0)) != RefusedKeys::Pass)
        return;
    event.Skip();
}

void Field::TypeOpeningKey(const wxKeyEvent& event) {
    SetFocus();
    SelectAll();
    const int c = event.ControlDown() || event.AltDown() ? 0 : event.GetUnicodeKey();
    if (c < WXK_SPACE || c == WXK_DELETE) return;
    if (m_typing.JudgeCharacter(event, wxUniChar(c)) != RefusedKeys::Pass) return;
    WriteText(wxString(wxUniChar(c)));
}

}  // namespace numeric_combo
}  // namespace vostrell
