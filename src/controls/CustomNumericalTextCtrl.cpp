#include "controls/CustomNumericalTextCtrl.h"

#include "controls/FieldNotice.h"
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
    m_digits = value.digits;
    m_maximum = maximum;
    m_maxChars = maxChars;
    const wxString text = Rules().Written(value.value);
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
    NumberFieldTyping::Field typing;
    typing.rules = [this] { return Rules(); };
    typing.text = [this] { return GetRealValue(); };
    typing.put = [this](const wxString& text) { ChangeValue(text); };
    typing.show = [this](const wxString& text) { ChangeToolkitValue(text); };
    typing.refused = [this] { NotifyChange(); };
    m_typing.Attach(this, typing);
    Bind(wxEVT_TEXT, &CCustomNumericalTextCtrl::OnTextChanged, this);
    Bind(wxEVT_KILL_FOCUS, &CCustomNumericalTextCtrl::OnKillFocus, this);
    Bind(wxEVT_CHAR, &CCustomNumericalTextCtrl::OnChar, this);
    m_ready = true;
    VTRACE_RETURN(true);
}

bool CCustomNumericalTextCtrl::SetNumericalValue(const DecimalValue& value) {
    VTRACE_SCOPE(kSource, L"CCustomNumericalTextCtrl::SetNumericalValue");
    if (!m_ready) VTRACE_RETURN_MSG(false, VOSTRELL_MSG_NOT_INITIALIZED);
    m_digits = value.digits;
    // Grouped as the regional settings group thousands ("1.234,5000").
    ChangeValue(Rules().Written(value.value));
    m_committedText = m_text;
    m_typing.ForgetPutBack();
    m_value = value.value;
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
    // A text set anew ends what the keys before it began; its value is the
    // field's value when it is a number.
    m_typing.End();
    m_text = value;
    ChangeToolkitValue(value);
    int64_t number = 0;
    if (m_ready && Rules().Read(value, number)) m_value = number;
}

void CCustomNumericalTextCtrl::NotifyChange() {
    if (m_onChange && m_userData) m_onChange(m_userData, m_text, m_value);
}

void CCustomNumericalTextCtrl::OnTextChanged(wxCommandEvent& event) {
    event.Skip();
    const wxString before = m_text;
    const NumberFieldTyping::Typed typed = m_typing.Changed(GetRealValue(), m_text);
    // An unfinished group is kept while it is typed; the value stays the
    // last readable one.
    m_text = typed.text;
    if (typed.taken) {
        if (typed.check.verdict == NumberCheck::Accepted) m_value = ReadValue(m_text);
        m_typing.ForgetPutBack();
    } else if (typed.text != before) {
        m_value = ReadValue(m_text);
    }
    NotifyChange();
}

bool CCustomNumericalTextCtrl::ApplyLeave() {
    const bool putBack = m_typing.Leave(m_text, m_committedText, false);
    m_value = ReadValue(m_text);
    m_committedText = GetRealValue();
    return putBack;
}

bool CCustomNumericalTextCtrl::CommitEntry() {
    if (!m_ready) return true;
    ApplyLeave();
    bool putBack = m_typing.PutBack();
    const bool kept = HoldFieldAfterPutBack(this, putBack, m_typing.PutBackMessage());
    if (!putBack) m_typing.ForgetPutBack();
    return kept;
}

void CCustomNumericalTextCtrl::OnKillFocus(wxFocusEvent&) {
    // The note about the typing goes with the focus; leaving says its own.
    if (!m_toldOnTab) HideFieldNotice(this);
    m_toldOnTab = false;
    ApplyLeave();
    // Not while the window is being destroyed: the owner's data may be gone.
    if (IsEditable() && m_onKillFocus && m_userData && !IsBeingDeleted()) m_onKillFocus(m_userData);
}

void CCustomNumericalTextCtrl::OnChar(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_TAB:
            // A field whose owner takes no Tab leaves it to the dialog's
            // navigation, as any other field does.
            if (!m_onTab || !m_userData) {
                // Left here, not only when the focus change is reported: a
                // dialog the desktop has not made active yet reports none,
                // and the text would stay unread. What it puts back is said
                // now, and the late report of the focus change keeps the note.
                m_toldOnTab = ApplyLeave();
                event.Skip();
                return;
            }
            m_onTab(m_userData);
            return;
        case WXK_ESCAPE:
            ChangeValue(m_committedText);
            m_value = ReadValue(m_committedText);
            SetInsertionPointEnd();
            return;
        default:
            event.Skip();
    }
}

NumberEntryRules CCustomNumericalTextCtrl::Rules() const {
    NumberSeparators separators;
    separators.decimal = m_decimalChar;
    separators.thousands = m_thousandsChar;
    separators.interfaceDecimal = GetInterfaceDecimalCharacter();
    return NumberEntryRules(NumberKind::Decimal, m_digits, m_maximum, m_maxChars, separators);
}

int64_t CCustomNumericalTextCtrl::ReadValue(const wxString& text) const {
    int64_t value = 0;
    return Rules().Read(text, value) ? value : 0;
}

}  // namespace vostrell
