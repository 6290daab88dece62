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
    m_text = m_committedText = m_enteredText = FormatDecimalValue(initial, m_limits.decimalChar);
    m_value = initial.value;
    wxTextCtrl::Create(parent, id, m_text, wxDefaultPosition, size, style | wxTE_RIGHT,
                       wxDefaultValidator, name);
    Bind(wxEVT_TEXT, &Field::OnTextChanged, this);
    Bind(wxEVT_SET_FOCUS, &Field::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &Field::OnKillFocus, this);
    Bind(wxEVT_CHAR, &Field::OnChar, this);
    Bind(wxEVT_KEY_DOWN, &Field::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &Field::OnKeyUp, this);
    RefusedKeys::Field keys;
    keys.rules = [this] { return Rules(); };
    keys.text = [this](long& from, long& to) {
        GetSelection(&from, &to);
        return GetValue();
    };
    keys.say = [this](NumberNotice notice) { Notice(notice); };
    m_keys.Attach(this, keys);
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

void Field::Notice(NumberNotice notice) {
    if (notice != NumberNotice::None) ShowFieldNotice(this, Rules().Message(notice));
}

void Field::ChangeValue(const wxString& text) {
    // A text set anew ends what the keys before it began.
    m_keys.End();
    m_text = text;
    wxTextCtrl::ChangeValue(text);
}

void Field::OnTextChanged(wxCommandEvent& event) {
    // The owner (the combo box) hears of every change, refused ones too.
    event.Skip();
    if (m_restoring) return;
    const wxString typed = event.GetString();
    const NumberCheck verdict = Rules().Check(typed);
    if (verdict.verdict != NumberCheck::Refused) {
        const wxString canonical = Rules().Canonical(typed);
        if (canonical != typed) {
            // The interface's decimal character typed for the point: the
            // field shows its own.
            const long caret = GetInsertionPoint();
            m_restoring = true;
            ChangeValue(canonical);
            m_restoring = false;
            SetInsertionPoint(caret);
        }
        // An unfinished group is kept while it is typed; the value stays the
        // last readable one.
        m_text = canonical;
        if (verdict.verdict == NumberCheck::Accepted) m_value = ReadValue(canonical);
        // A text the owner changed ends a hold (a paste, the middle button).
        m_keys.Took(canonical);
        HideFieldNotice(this);
        return;
    }
    if (m_keyDown && m_keyFrom != m_keyTo) {
        // Typed over a selection and refused: the toolkit removed the
        // selection first, and that empty text was taken. The text comes
        // back as it was, with its selection, so that the next key still
        // replaces it.
        m_keyDown = false;
        m_restoring = true;
        ChangeValue(m_keyText);
        m_restoring = false;
        m_value = ReadValue(m_keyText);
        const long from = m_keyFrom, to = m_keyTo;
        CallAfter([this, from, to] { SetSelection(from, to); });
        m_keys.RefusedTyped(verdict.notice);
        Notice(verdict.notice);
        return;
    }
    const long caret = GetInsertionPoint();
    m_restoring = true;
    ChangeValue(m_text);
    m_restoring = false;
    SetInsertionPoint(RestoredCaret(caret, typed.length(), m_text.length()));
    if (m_keyDown) m_keys.RefusedTyped(verdict.notice);
    Notice(verdict.notice);
}

void Field::OnSetFocus(wxFocusEvent& event) {
    m_enteredText = m_text;
    event.Skip();
}

bool Field::EndEntry() {
    const NumberNotice held = m_keys.EndEntry();
    // A text that is no number ("1,5" where the comma groups thousands), or
    // one typed while the keys after a refused one were held back, brings
    // back the one the field held, rather than read another. A rate is never
    // left empty: that would be read as 0.
    NumberNotice refused = held;
    if (refused == NumberNotice::None && m_text.empty() && !m_enteredText.empty()) refused = NumberNotice::Empty;
    const NumberEntryRules rules = Rules();
    const NumberEntryRules::Leaving leaving = rules.Leave(m_text, m_enteredText, refused);
    const bool putBack = leaving.notice != NumberNotice::None;
    if (putBack) {
        wxBell();
        m_putBack = true;
        m_putBackMessage = rules.Message(leaving);
        ShowFieldNotice(this, m_putBackMessage);
    }
    ChangeValue(leaving.text);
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

void Field::OnKeyDown(wxKeyEvent& event) {
    event.Skip();
    m_keyDown = false;
    if (!IsEditable()) return;
    GetSelection(&m_keyFrom, &m_keyTo);
    m_keyText = GetValue();
    m_keyDown = true;
    const wxChar c = CertainTypedCharacter(event.GetKeyCode(), event.GetUnicodeKey(), event.ShiftDown(),
                                           event.ControlDown(), event.AltDown());
    if (!c || m_keys.Judge(event, c) == RefusedKeys::Pass) return;
    // Stopped before the toolkit removes the selection: text, caret and
    // selection stay as they were.
    event.Skip(false);
    m_keyDown = false;
}

void Field::OnKeyUp(wxKeyEvent& event) {
    event.Skip();
    m_keyDown = false;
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
    if (m_keys.Judge(event, c >= 32 && c != 127 ? wxUniChar(c) : wxUniChar(0)) != RefusedKeys::Pass) return;
    event.Skip();
}

}  // namespace numeric_combo
}  // namespace vostrell
