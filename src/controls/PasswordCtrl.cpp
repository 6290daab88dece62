#include "controls/PasswordCtrl.h"

#include "controls/CustomTextCtrlThreeClick.h"
#include "controls/TextControlRules.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>

namespace vostrell {

wxIMPLEMENT_DYNAMIC_CLASS(tbPasswordCtrl, wxTextCtrl);

wxBEGIN_EVENT_TABLE(tbPasswordCtrl, wxTextCtrl)
    EVT_KEY_DOWN(tbPasswordCtrl::OnKeyDown)
    EVT_SET_FOCUS(tbPasswordCtrl::OnSetFocus)
    EVT_KILL_FOCUS(tbPasswordCtrl::OnKillFocus)
    EVT_LEFT_DOWN(tbPasswordCtrl::OnLeftDown)
    EVT_CHAR(tbPasswordCtrl::OnChar)
    EVT_KEY_UP(tbPasswordCtrl::OnKeyUp)
    EVT_TEXT_PASTE(wxID_ANY, tbPasswordCtrl::OnPasteEvent)
    EVT_TEXT_CUT(wxID_ANY, tbPasswordCtrl::OnCutEvent)
    EVT_TEXT_COPY(wxID_ANY, tbPasswordCtrl::OnCopyEvent)
    EVT_MIDDLE_DOWN(tbPasswordCtrl::OnMiddleDown)
    EVT_TEXT(wxID_ANY, tbPasswordCtrl::OnTextChanged)
wxEND_EVENT_TABLE()

tbPasswordCtrl::tbPasswordCtrl() {}

tbPasswordCtrl::tbPasswordCtrl(wxWindow* parent, wxWindowID id, const wxString& value)
    : wxTextCtrl(parent, id, value, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                 wxT("text")) {}

void tbPasswordCtrl::SetValue(const wxString& value) {
    if (m_showPassword) {
        wxTextCtrl::ChangeValue(value);
    } else {
        m_password = value;
        RefreshMask(-1);
    }
    // The program's password starts the history anew.
    m_typing.Reset(value);
    m_replaceOnType = m_hasFocus && m_hasDefault && value == m_default;
    UpdateLook();
}

void tbPasswordCtrl::ChangeValue(const wxString& value) { SetValue(value); }

void tbPasswordCtrl::ShowPassword(bool show) {
    if (show == m_showPassword) return;
    if (show) {
        wxTextCtrl::ChangeValue(m_password);
    } else {
        GetPassword();
        RefreshMask(-1);
    }
    m_showPassword = show;
}

wxString tbPasswordCtrl::GetPassword() {
    if (m_showPassword) m_password = wxTextCtrl::GetValue();
    return m_password;
}

wxString tbPasswordCtrl::Current() const { return m_showPassword ? wxTextCtrl::GetValue() : m_password; }

void tbPasswordCtrl::SetDefaultPassword(const wxString& value) {
    m_default = value;
    m_hasDefault = true;
    UpdateLook();
}

bool tbPasswordCtrl::IsDefaultShown() const { return m_hasDefault && !m_hasFocus && Current() == m_default; }

void tbPasswordCtrl::UpdateLook() {
    const wxColour colour = IsDefaultShown() ? kPlaceholderColour : kNormalTextColour;
    if (GetForegroundColour() == colour) return;
    SetForegroundColour(colour);
    Refresh();
}

void tbPasswordCtrl::Typed() {
    m_typing.Changed(Current());
    m_replaceOnType = false;
    UpdateLook();
}

void tbPasswordCtrl::ClearDefault() {
    m_replaceOnType = false;
    m_keySelection = false;
    m_selectionEnd = -1;
    m_password.clear();
    if (m_showPassword)
        wxTextCtrl::ChangeValue(wxEmptyString);
    else
        RefreshMask(0);
}

bool tbPasswordCtrl::StepTyping(bool undo) {
    if (!IsEditable() || !IsEnabled()) return false;
    // A password the program put in since is where the history starts again.
    if (Current() != m_typing.Current()) {
        m_typing.Reset(Current());
        return false;
    }
    TypingHistory::State shown;
    if (!(undo ? m_typing.Undo(shown) : m_typing.Redo(shown))) return false;
    m_replaceOnType = false;
    m_selectionEnd = -1;
    if (m_showPassword) {
        // With the change event that typing in the shown text sends.
        m_stepping = true;
        wxTextCtrl::SetValue(shown.text);
        m_stepping = false;
        SetInsertionPoint(std::min(shown.caret, GetLastPosition()));
    } else {
        m_password = shown.text;
        RefreshMask(std::min<long>(shown.caret, static_cast<long>(m_password.length())));
    }
    UpdateLook();
    return true;
}

void tbPasswordCtrl::RefreshMask(long caret) {
    wxTextCtrl::ChangeValue(wxString(wxT('*'), m_password.length()));
    if (caret != -1) SetInsertionPoint(caret);
}

void tbPasswordCtrl::CurrentSelection(long& from, long& to) const {
    if (m_keySelection) {
        from = m_keyFrom;
        to = m_keyTo;
    } else {
        GetSelection(&from, &to);
    }
}

bool tbPasswordCtrl::DeleteSelection(long* position) {
    long from = 0, to = 0;
    CurrentSelection(from, to);
    m_keySelection = false;
    if (from == to) return false;
    m_password.erase(from, to - from);
    RefreshMask(from);
    if (position) *position = from;
    return true;
}

void tbPasswordCtrl::Insert(const wxString& text, long caret) {
    long at = caret;
    DeleteSelection(&at);
    if (at > static_cast<long>(m_password.length())) at = m_password.length();
    m_password.insert(at, text);
    RefreshMask(at + static_cast<long>(text.length()));
}

void tbPasswordCtrl::PasteFromClipboard(long caret) {
    const wxString text = ClipboardText();
    if (text.empty()) return;
    if (ReplacesDefault()) {
        ClearDefault();
        caret = 0;
    }
    Insert(PasswordCharacters(text), caret);
    Typed();
}

void tbPasswordCtrl::ExtendSelection(bool toLeft, long caret) {
    long from = 0, to = 0;
    CurrentSelection(from, to);
    if (toLeft) {
        m_selectionEnd = m_selectionEnd < 0 ? caret - 1 : m_selectionEnd - 1;
        if (m_selectionEnd >= 0 && m_selectionEnd < from) SetSelection(m_selectionEnd, to);
    } else {
        m_selectionEnd = m_selectionEnd < 0 ? caret + 1 : m_selectionEnd + 1;
        if (m_selectionEnd > to && m_selectionEnd <= static_cast<long>(m_password.length()))
            SetSelection(from, m_selectionEnd);
    }
}

void tbPasswordCtrl::SelectToEdge(bool toStart, long from, long to) {
    m_selectionEnd = -1;
    const long length = static_cast<long>(m_password.length());
    // The end away from the key stays where it is; the caret goes to the
    // edge (the toolkit puts it at the second position given).
    if (toStart)
        SetSelection(std::max(from, to), 0);
    else
        SetSelection(std::min(from, to), length);
}

void tbPasswordCtrl::OnSetFocus(wxFocusEvent& event) {
    event.Skip();
    m_hasFocus = true;
    m_typing.Reset(Current());
    // A default is replaced by the first key, shown or masked.
    m_replaceOnType = m_hasDefault && Current() == m_default;
    UpdateLook();
    if (m_showPassword && !m_replaceOnType) return;
    // Only when the focus comes from another control: a window raised or
    // activated again gives it back to the field the owner was typing in,
    // whose caret stays where it was.
    if (!event.GetWindow() || event.GetWindow() == this) return;
    // After the toolkit has placed the caret for the click or key that
    // brought the focus: a mask cannot be read, so whatever it hides is
    // selected and the first key typed replaces it.
    CallAfter([this] {
        if ((m_showPassword && !ReplacesDefault()) || !HasFocus()) return;
        long from = 0, to = 0;
        GetSelection(&from, &to);
        if (from == to) SelectAll();
    });
}

void tbPasswordCtrl::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    m_hasFocus = false;
    m_replaceOnType = false;
    UpdateLook();
}

void tbPasswordCtrl::OnLeftDown(wxMouseEvent& event) {
    // A click into the field that has the focus already places the caret on
    // purpose: the default is then edited like any text.
    if (m_hasFocus) m_replaceOnType = false;
    event.Skip();
}

void tbPasswordCtrl::OnKeyDown(wxKeyEvent& event) {
    if (!m_showPassword && IsSelectAllKey(event.GetKeyCode(), event.ControlDown())) {
        m_selectionEnd = -1;
        SelectAll();
        return;
    }
    const TypingKey typing = TypingKeyOf(event.GetKeyCode(), event.ControlDown(), event.ShiftDown(), event.AltDown());
    if (typing == TypingKey::Ignored) return;
    if ((typing == TypingKey::Undo || typing == TypingKey::Redo) && StepTyping(typing == TypingKey::Undo)) return;
    if (typing == TypingKey::Other) {
        if (Current() != m_typing.Current()) m_typing.Reset(Current());
        switch (event.GetKeyCode()) {
            case WXK_LEFT: case WXK_RIGHT: case WXK_HOME: case WXK_END:
            case WXK_NUMPAD_LEFT: case WXK_NUMPAD_RIGHT: case WXK_NUMPAD_HOME: case WXK_NUMPAD_END:
                // Moving the caret means to edit the default.
                m_replaceOnType = false;
                break;
            default:
                break;
        }
    }
    // The native entry removes a selection before it hands a typed
    // character on, so the selection is taken here, while it still stands.
    GetSelection(&m_keyFrom, &m_keyTo);
    m_keySelection = !m_showPassword;
    event.Skip();
}

void tbPasswordCtrl::OnKeyUp(wxKeyEvent& event) {
    m_keySelection = false;
    event.Skip();
}

void tbPasswordCtrl::OnChar(wxKeyEvent& event) {
    SetModified(true);
    if (ReplacesDefault()) {
        const int code = event.GetKeyCode();
        const wxChar c = event.GetUnicodeKey();
        if (code == WXK_BACK || code == WXK_DELETE) {
            // Erasing the default erases it whole.
            ClearDefault();
            Typed();
            return;
        }
        // A character goes into the emptied field instead of beside the default.
        if (c != WXK_NONE && IsPasswordCharacter(c) && !(event.ControlDown() && !event.AltDown())) ClearDefault();
    }
    if (m_showPassword) {
        m_keySelection = false;
        event.Skip();
        return;
    }
    long from = 0, to = 0;
    CurrentSelection(from, to);
    HandleMaskedKey(event, from, to);
    m_keySelection = false;
    if (m_password != m_typing.Current()) Typed();
}

void tbPasswordCtrl::HandleMaskedKey(wxKeyEvent& event, long from, long to) {
    const long caret = from != to ? from : GetInsertionPoint();
    const long length = static_cast<long>(m_password.length());
    switch (event.GetKeyCode()) {
        case WXK_BACK:
            if (DeleteSelection()) return;
            if (caret > 0) {
                m_password.erase(caret - 1, 1);
                RefreshMask(caret - 1);
            }
            return;
        case WXK_DELETE:
            if (DeleteSelection()) return;
            if (caret < length) {
                m_password.erase(caret, 1);
                RefreshMask(caret);
            }
            return;
        case WXK_TAB:
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
        case WXK_ESCAPE:
            return;
        case WXK_CONTROL_V:
            PasteFromClipboard(caret);
            return;
        case WXK_END:
            if (event.ShiftDown())
                SelectToEdge(false, from != to ? from : caret, from != to ? to : caret);
            else
                SetInsertionPoint(length);
            return;
        case WXK_HOME:
            if (event.ShiftDown())
                SelectToEdge(true, from != to ? from : caret, from != to ? to : caret);
            else
                SetInsertionPoint(0);
            return;
        case WXK_LEFT:
        case WXK_RIGHT: {
            const bool left = event.GetKeyCode() == WXK_LEFT;
            if (event.ShiftDown()) {
                ExtendSelection(left, caret);
            } else if (m_selectionEnd > 0) {
                SetInsertionPoint(std::min<long>(m_selectionEnd, length));
                m_selectionEnd = -1;
            } else if (left) {
                SetInsertionPoint(caret > 0 ? caret - 1 : 0);
            } else {
                SetInsertionPoint(caret < length ? caret + 1 : length);
            }
            return;
        }
        default:
            break;
    }
    // Only a key that stands for a printable character, without Ctrl, is
    // typed into the password; everything else is swallowed so that the
    // toolkit does not edit the mask behind the control's back.
    const wxChar c = event.GetUnicodeKey();
    if (c == WXK_NONE || !IsPasswordCharacter(c)) return;
    if (event.ControlDown() && !event.AltDown()) return;
    Insert(wxString(c), caret);
}

wxString tbPasswordCtrl::ClipboardText() {
    wxClipboardLocker locker;
    if (!locker) return wxString();
    if (!wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && !wxTheClipboard->IsSupported(wxDF_TEXT))
        return wxString();
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data)) return wxString();
    return data.GetText();
}

void tbPasswordCtrl::OnPasteEvent(wxClipboardTextEvent&) {
    // Every paste, masked or shown, takes only the printable characters: a
    // password copied with its line break must not end in one.
    if (m_showPassword) {
        const wxString text = PasswordCharacters(ClipboardText());
        if (text.empty()) return;
        if (ReplacesDefault()) ClearDefault();
        WriteText(text);
        return;
    }
    // Pastes that do not come as Ctrl+V (the toolkit's own menu).
    long from = 0, to = 0;
    GetSelection(&from, &to);
    PasteFromClipboard(from != to ? from : GetInsertionPoint());
}

void tbPasswordCtrl::OnCutEvent(wxClipboardTextEvent& event) {
    // The mask is worth nothing on the clipboard; cutting only deletes.
    if (m_showPassword) {
        event.Skip();
        return;
    }
    if (DeleteSelection()) Typed();
}

void tbPasswordCtrl::OnCopyEvent(wxClipboardTextEvent& event) {
    if (m_showPassword) event.Skip();
}

void tbPasswordCtrl::OnMiddleDown(wxMouseEvent& event) {
    // The middle button pastes the primary selection straight into the
    // mask; while masked it does nothing.
    if (m_showPassword) event.Skip();
}

void tbPasswordCtrl::OnTextChanged(wxCommandEvent& event) {
    // Whatever reached the masked display by another road (a dropped text)
    // is taken out again: the display only ever shows the mask.
    if (!m_showPassword && wxTextCtrl::GetValue() != wxString(wxT('*'), m_password.length()))
        RefreshMask(std::min<long>(GetInsertionPoint(), m_password.length()));
    // Shown in clear, a dropped text or the middle button's paste may bring
    // line breaks or tabs; only the printable characters stay.
    if (m_showPassword) {
        const wxString shown = wxTextCtrl::GetValue();
        const wxString kept = PasswordCharacters(shown);
        if (kept != shown) {
            const long caret = GetInsertionPoint();
            const long before = static_cast<long>(
                PasswordCharacters(shown.Left(static_cast<size_t>(std::max(0L, caret)))).length());
            wxTextCtrl::ChangeValue(kept);
            SetInsertionPoint(std::min<long>(before, static_cast<long>(kept.length())));
        }
        // What was typed or pasted into the shown text is a step.
        if (!m_stepping && event.GetEventObject() == this) Typed();
    }
    event.Skip();
}

}  // namespace vostrell
