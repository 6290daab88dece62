#include "controls/CustomNumericalTextCtrl.h"

#include "controls/FieldNotice.h"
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
    RefusedKeys::Field keys;
    keys.rules = [this] { return Rules(); };
    keys.text = [this](long& from, long& to) {
        GetSelection(&from, &to);
        return GetRealValue();
    };
    keys.say = [this](NumberNotice notice) { Notice(notice); };
    m_keys.Attach(this, keys);
    m_ready = true;
    VTRACE_RETURN(true);
}

bool CCustomNumericalTextCtrl::SetNumericalValue(const DecimalValue& value) {
    VTRACE_SCOPE(kSource, L"CCustomNumericalTextCtrl::SetNumericalValue");
    if (!m_ready) VTRACE_RETURN_MSG(false, VOSTRELL_MSG_NOT_INITIALIZED);
    ChangeValue(FormatDecimalValue(value, m_decimalChar));
    m_committedText = m_text;
    m_putBack = false;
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
    // A text set anew ends what the keys before it began; its value is the
    // field's value when it is a number.
    m_keys.End();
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
    wxString newText = GetRealValue();
    const NumberCheck check = CheckText(newText);
    if (check.verdict != NumberCheck::Refused) {
        const wxString canonical = Rules().Canonical(newText);
        if (canonical != newText) {
            // The interface's decimal character typed for the point: the
            // field shows its own.
            const long caret = GetInsertionPoint();
            ChangeToolkitValue(canonical);
            SetInsertionPoint(caret);
            newText = canonical;
        }
        // An unfinished group is kept while it is typed; the value stays the
        // last readable one.
        m_text = newText;
        if (check.verdict == NumberCheck::Accepted) m_value = ReadValue(newText);
        m_putBack = false;
        // A text the owner changed ends a hold (a paste, the middle button).
        m_keys.Took(newText);
        HideFieldNotice(this);
    } else if (m_keyDown && m_keyFrom != m_keyTo) {
        // Typed over a selection and refused: the toolkit removed the
        // selection first (and that change was taken). Both come back.
        m_keyDown = false;
        ChangeValue(m_keyText);
        m_value = ReadValue(m_keyText);
        const long from = m_keyFrom, to = m_keyTo;
        CallAfter([this, from, to] { SetSelection(from, to); });
        m_keys.RefusedTyped(check.notice);
        Notice(check.notice);
    } else {
        const long caret = GetInsertionPoint();
        ChangeValue(m_text);
        long position = RestoredCaret(caret, newText.length(), m_text.length());
        if (position > GetLastPosition()) position = GetLastPosition();
        SetInsertionPoint(position);
        if (m_keyDown) m_keys.RefusedTyped(check.notice);
        Notice(check.notice);
    }
    NotifyChange();
}

bool CCustomNumericalTextCtrl::ApplyLeave() {
    // A text that is no number ("1,95" where the comma groups thousands), or
    // one typed while the keys after a refused one were held back ("1,234"
    // of "1,234.5" with a refused full stop), brings back the one the field
    // held, rather than read another.
    const NumberNotice held = m_keys.EndEntry();
    const NumberEntryRules rules = Rules();
    const NumberEntryRules::Leaving leaving = rules.Leave(m_text, m_committedText, held);
    if (leaving.notice != NumberNotice::None) {
        wxBell();
        m_putBack = true;
        m_putBackMessage = rules.Message(leaving);
        ShowFieldNotice(this, m_putBackMessage);
    }
    ChangeValue(leaving.text);
    m_value = ReadValue(m_text);
    m_committedText = GetRealValue();
    return leaving.notice != NumberNotice::None;
}

bool CCustomNumericalTextCtrl::CommitEntry() {
    if (!m_ready) return true;
    ApplyLeave();
    return HoldFieldAfterPutBack(this, m_putBack, m_putBackMessage);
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

NumberCheck CCustomNumericalTextCtrl::CheckText(const wxString& text) const { return Rules().Check(text); }

int64_t CCustomNumericalTextCtrl::ReadValue(const wxString& text) const {
    int64_t value = 0;
    return Rules().Read(text, value) ? value : 0;
}

void CCustomNumericalTextCtrl::Notice(NumberNotice notice) {
    if (notice != NumberNotice::None) ShowFieldNotice(this, Rules().Message(notice));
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
    const RefusedKeys::Verdict verdict = m_keys.Judge(event, c);
    if (verdict == RefusedKeys::Pass) return;
    // Stopped before the toolkit removes the selection: text, caret and
    // selection stay as they were.
    event.Skip(false);
    m_keyDown = false;
    if (verdict == RefusedKeys::Refused) NotifyChange();
}

void CCustomNumericalTextCtrl::OnKeyUpForget(wxKeyEvent& event) {
    event.Skip();
    m_keyDown = false;
}

}  // namespace vostrell
