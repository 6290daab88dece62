#include "controls/RefusedKeys.h"

#include "controls/CustomTextCtrlThreeClick.h"
#include "controls/FieldNotice.h"
#include "controls/TextControlRules.h"

#include <wx/window.h>

namespace vostrell {

void RefusedKeys::Attach(wxWindow* window, Field field) {
    m_field = std::move(field);
    m_window = window;
    auto end = [this](wxEvent& event) {
        event.Skip();
        EndByOwner();
    };
    // A click moves the caret or the selection: the digits typed after it
    // make the number the owner now means.
    window->Bind(wxEVT_LEFT_DOWN, end);
    window->Bind(wxEVT_MIDDLE_DOWN, end);
    // An edit command (its shortcut, such as Ctrl+A, or the edit menu).
    window->Bind(wxEVT_MENU, end, ID_EDIT_CUT, ID_EDIT_SELECT_ALL);
}

void RefusedKeys::EndByOwner() {
    if (!m_hold.Active()) return;
    m_hold.Clear();
    // The note said why the keys were refused; what the owner types now is
    // judged anew, so the note no longer holds.
    if (m_window) HideFieldNotice(m_window);
}

RefusedKeys::Verdict RefusedKeys::Judge(const wxKeyEvent& event, wxUniChar typed) {
    return Judge(event.GetKeyCode(), event.GetUnicodeKey(), event.ControlDown(), event.AltDown(), typed);
}

RefusedKeys::Verdict RefusedKeys::Judge(int keyCode, int unicodeKey, bool controlDown, bool altDown,
                                        wxUniChar typed) {
    // A shortcut, or a key of the clipboard's own (Shift+Insert), edits the
    // text as a command does; what it changes is no typing.
    m_lastKeyTypes = !(controlDown || altDown) && keyCode != WXK_INSERT && keyCode != WXK_NUMPAD_INSERT;
    NumberNotice notice = NumberNotice::None;
    const bool held = m_hold.Active();
    if (m_hold.Holds(keyCode, unicodeKey, controlDown, altDown, notice)) {
        // What follows a refused key would make another number than the
        // one meant: it waits until the owner mends the text.
        if (m_field.say) m_field.say(notice);
        return Held;
    }
    // A key that edits the text (a caret key, Backspace, a shortcut) ended it.
    if (held && !m_hold.Active() && m_window) HideFieldNotice(m_window);
    if (!typed || !m_field.rules || !m_field.text) return Pass;
    long from = 0, to = 0;
    const wxString text = m_field.text(from, to);
    const NumberCheck check = m_field.rules().Check(TextAfterTypedCharacter(text, from, to, typed));
    if (check.verdict != NumberCheck::Refused) return Pass;
    m_hold.Refused(check.notice);
    m_heldText = text;
    if (m_field.say) m_field.say(check.notice);
    return Refused;
}

void RefusedKeys::RefusedTyped(NumberNotice notice) {
    if (!m_lastKeyTypes) return;
    m_hold.Refused(notice);
    long from = 0, to = 0;
    if (m_field.text) m_heldText = m_field.text(from, to);
}

void RefusedKeys::Took(const wxString& text) {
    if (text != m_heldText) EndByOwner();
}

}  // namespace vostrell
