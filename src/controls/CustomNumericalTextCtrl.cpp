#include "controls/CustomNumericalTextCtrl.h"

#include "controls/TextControlRules.h"
#include "foundation/Trace.h"

#include <wx/utils.h>

namespace vostrell {

namespace {
const wchar_t kSource[] = L".\\Sources\\CustomControls\\CustomNumericalTextCtrl";
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CCustomNumericalTextCtrl, CCustomTextCtrlThreeClick);

CCustomNumericalTextCtrl::CCustomNumericalTextCtrl() {}

CCustomNumericalTextCtrl::CCustomNumericalTextCtrl(wxWindow* parent, wxWindowID id,
                                                   const DecimalValue& value, int64_t maximum,
                                                   int32_t maxChars, const wxSize& size,
                                                   long style, const wxString& name) {
    Create(parent, id, value, maximum, maxChars, size, style, name);
}

bool CCustomNumericalTextCtrl::Create(wxWindow* parent, wxWindowID id, const DecimalValue& value,
                                      int64_t maximum, int32_t maxChars, const wxSize& size,
                                      long style, const wxString& name) {
    VTRACE_SCOPE(kSource, L"CCustomNumericalTextCtrl::Create");
    if (m_ready) VTRACE_RETURN_MSG(false, wxT("The Object is now initialized"));
    m_decimalChar = GetDecimalCharacter();
    m_thousandsChar = GetThousandsCharacter();
    const wxString text = FormatDecimalValue(value, m_decimalChar);
    if (!CCustomTextCtrlThreeClick::Create(parent, id, text, wxDefaultPosition, size,
                                           style | wxTE_RIGHT, name))
        VTRACE_RETURN_MSG(false, wxT("The window could not be created"));
    m_text = text;
    m_committedText = text;
    m_value = value.value;
    m_digits = value.digits;
    m_maximum = maximum;
    m_maxChars = maxChars;
    m_onChange = nullptr;
    m_onKillFocus = nullptr;
    m_onTab = nullptr;
    m_userData = nullptr;
    Bind(wxEVT_TEXT, &CCustomNumericalTextCtrl::OnTextChanged, this);
    Bind(wxEVT_KILL_FOCUS, &CCustomNumericalTextCtrl::OnKillFocus, this);
    Bind(wxEVT_CHAR, &CCustomNumericalTextCtrl::OnChar, this);
    Bind(wxEVT_KEY_DOWN, &CCustomNumericalTextCtrl::OnKeyDownRefuse, this);
    Bind(wxEVT_KEY_UP, &CCustomNumericalTextCtrl::OnKeyUpForget, this);
    m_ready = true;
    VTRACE_RETURN(true);
}

bool CCustomNumericalTextCtrl::SetNumericalValue(const DecimalValue& value) {
    VTRACE_SCOPE(kSource, L"CCustomNumericalTextCtrl::SetNumericalValue");
    if (!m_ready) VTRACE_RETURN_MSG(false, VOSTRELL_MSG_NOT_INITIALIZED);
    ChangeValue(FormatDecimalValue(value, m_decimalChar));
    m_committedText = m_text;
    m_value = value.value;
    m_digits = value.digits;
    VTRACE_RETURN(true);
}

bool CCustomNumericalTextCtrl::SetCallbacks(ChangeCallback onChange, NotifyCallback onKillFocus,
                                            NotifyCallback onTab, void* userData) {
    if (!m_ready) return false;
    m_onChange = onChange;
    m_onKillFocus = onKillFocus;
    m_onTab = onTab;
    m_userData = userData;
    return true;
}

void CCustomNumericalTextCtrl::ChangeValue(const wxString& value) {
    m_text = value;
    ChangeToolkitValue(value);
}

void CCustomNumericalTextCtrl::NotifyChange() {
    if (m_onChange && m_userData) m_onChange(m_userData, m_text, m_value);
}

void CCustomNumericalTextCtrl::OnTextChanged(wxCommandEvent& event) {
    event.Skip();
    const wxString newText = GetRealValue();
    const NumericTextCheck check = CheckText(newText);
    if (check == NumericTextCheck::SecondDecimal) {
        ChangeValue(m_text);
        const int at = m_text.Find(m_decimalChar);
        SetInsertionPoint(at == wxNOT_FOUND ? GetLastPosition() : at + 1);
        return;
    }
    if (check == NumericTextCheck::Accepted) {
        m_text = newText;
        m_value = ParseNumericText(newText, m_digits, m_decimalChar, m_thousandsChar);
    } else if (check == NumericTextCheck::Unfinished) {
        // Kept while the group is typed; the value stays the last readable one.
        m_text = newText;
    } else if (m_keyDown && m_keyFrom != m_keyTo) {
        // Typed over a selection and refused: the toolkit removed the
        // selection first (and that change was taken). Both come back.
        m_keyDown = false;
        ChangeValue(m_keyText);
        m_value = ParseNumericText(m_keyText, m_digits, m_decimalChar);
        const long from = m_keyFrom, to = m_keyTo;
        CallAfter([this, from, to] { SetSelection(from, to); });
    } else {
        const long caret = GetInsertionPoint();
        ChangeValue(m_text);
        long position = RestoredCaret(caret, newText.length(), m_text.length());
        if (position > GetLastPosition()) position = GetLastPosition();
        SetInsertionPoint(position);
    }
    NotifyChange();
}

void CCustomNumericalTextCtrl::OnKillFocus(wxFocusEvent&) {
    // A thousands separator without its three digits ("1,95") leaves no
    // number: the field takes back the one it held, rather than read another.
    if (CheckText(m_text) == NumericTextCheck::Unfinished) {
        wxBell();
        ChangeValue(m_committedText);
    }
    ChangeValue(NormalizeText(m_text, m_digits, m_decimalChar, m_thousandsChar));
    m_value = ParseNumericText(m_text, m_digits, m_decimalChar);
    m_committedText = GetRealValue();
    // Not while the window is being destroyed: the owner's data may be gone.
    if (IsEditable() && m_onKillFocus && m_userData && !IsBeingDeleted()) m_onKillFocus(m_userData);
}

void CCustomNumericalTextCtrl::OnChar(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_TAB:
            if (m_onTab && m_userData) m_onTab(m_userData);
            return;
        case WXK_ESCAPE:
            ChangeValue(m_committedText);
            m_value = ParseNumericText(m_committedText, m_digits, m_decimalChar);
            SetInsertionPointEnd();
            return;
        default:
            event.Skip();
    }
}

NumericFieldLimits CCustomNumericalTextCtrl::Limits() const {
    return NumericFieldLimits{m_digits, m_maximum, m_maxChars, m_decimalChar, m_thousandsChar};
}

NumericTextCheck CCustomNumericalTextCtrl::CheckText(const wxString& text) const {
    return CheckNumericEntry(text, Limits());
}

void CCustomNumericalTextCtrl::OnKeyDownRefuse(wxKeyEvent& event) {
    event.Skip();
    m_keyDown = false;
    if (!IsEditable()) return;
    GetSelection(&m_keyFrom, &m_keyTo);
    m_keyText = GetRealValue();
    m_keyDown = true;
    const wxChar c = CertainTypedCharacter(event.GetKeyCode(), event.GetUnicodeKey(), event.ShiftDown(),
                                           event.ControlDown(), event.AltDown());
    if (!c || CheckText(TextAfterTypedCharacter(m_keyText, m_keyFrom, m_keyTo, c)) != NumericTextCheck::Refused)
        return;
    // Stopped before the toolkit removes the selection: text, caret and
    // selection stay as they were.
    event.Skip(false);
    m_keyDown = false;
    NotifyChange();
}

void CCustomNumericalTextCtrl::OnKeyUpForget(wxKeyEvent& event) {
    event.Skip();
    m_keyDown = false;
}

}  // namespace vostrell
