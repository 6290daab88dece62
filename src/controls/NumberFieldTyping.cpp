#include "controls/NumberFieldTyping.h"

#include "controls/FieldNotice.h"
#include "controls/TextControlRules.h"
#include "controls/TypingUndo.h"

#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

namespace vostrell {

void NumberFieldTyping::Attach(wxTextCtrl* window, Field field) {
    m_window = window;
    m_field = std::move(field);
    // First: the history takes the text the number's rules leave, so its
    // handlers run after the ones bound below.
    KeepTypingHistory(window);
    window->Bind(wxEVT_KEY_DOWN, &NumberFieldTyping::OnKeyDown, this);
    window->Bind(wxEVT_KEY_UP, &NumberFieldTyping::OnKeyUp, this);
    RefusedKeys::Field keys;
    keys.rules = m_field.rules;
    keys.text = [this](long& from, long& to) {
        m_window->GetSelection(&from, &to);
        return m_field.text();
    };
    keys.say = [this](NumberNotice notice) { Say(notice); };
    m_keys.Attach(window, keys);
}

void NumberFieldTyping::Say(NumberNotice notice) {
    if (notice != NumberNotice::None && m_window) ShowFieldNotice(m_window, m_field.rules().Message(notice));
}

void NumberFieldTyping::OnKeyDown(wxKeyEvent& event) {
    event.Skip();
    m_keyDown = false;
    if (!m_window->IsEditable()) return;
    m_window->GetSelection(&m_keyFrom, &m_keyTo);
    m_keyText = m_field.text();
    m_keyDown = true;
    const wxChar c = CertainTypedCharacter(event.GetKeyCode(), event.GetUnicodeKey(), event.ShiftDown(),
                                           event.ControlDown(), event.AltDown());
    const RefusedKeys::Verdict verdict = m_keys.Judge(event, c);
    if (verdict == RefusedKeys::Pass) return;
    // Stopped before the toolkit removes the selection: text, caret and
    // selection stay as they were.
    event.Skip(false);
    m_keyDown = false;
    if (verdict == RefusedKeys::Refused && m_field.refused) m_field.refused();
}

void NumberFieldTyping::OnKeyUp(wxKeyEvent& event) {
    event.Skip();
    m_keyDown = false;
}

NumberFieldTyping::Typed NumberFieldTyping::Changed(const wxString& typed, const wxString& accepted) {
    const NumberEntryRules rules = m_field.rules();
    Typed result;
    result.check = rules.Check(typed);
    if (result.check.verdict != NumberCheck::Refused) {
        const wxString canonical = rules.Canonical(typed);
        if (canonical != typed) {
            // The interface's decimal character typed for the point: the
            // field shows its own.
            const long caret = m_window->GetInsertionPoint();
            m_field.show(canonical);
            m_window->SetInsertionPoint(caret);
        }
        // A text the owner changed ends a hold (a paste, the middle button).
        m_keys.Took(canonical);
        HideFieldNotice(m_window);
        result.taken = true;
        result.text = canonical;
        return result;
    }
    if (m_keyDown && m_keyFrom != m_keyTo) {
        // Typed over a selection and refused: the toolkit removed the
        // selection first, and that empty text was taken. The text comes
        // back as it was, with its selection, so that the next key still
        // replaces it.
        m_keyDown = false;
        m_field.put(m_keyText);
        const long from = m_keyFrom, to = m_keyTo;
        wxTextCtrl* window = m_window;
        window->CallAfter([window, from, to] { window->SetSelection(from, to); });
        m_keys.RefusedTyped(result.check.notice);
        Say(result.check.notice);
        result.text = m_keyText;
        return result;
    }
    const long caret = m_window->GetInsertionPoint();
    m_field.put(accepted);
    m_window->SetInsertionPoint(std::min(RestoredCaret(caret, typed.length(), accepted.length()),
                                         m_window->GetLastPosition()));
    if (m_keyDown) m_keys.RefusedTyped(result.check.notice);
    Say(result.check.notice);
    result.text = accepted;
    return result;
}

bool NumberFieldTyping::Leave(const wxString& text, const wxString& earlier, bool emptyIsRefused) {
    // A text that is no number ("1,95" where the comma groups thousands), or
    // one typed while the keys after a refused one were held back ("1" of
    // "1,95" with a refused comma), brings back the one the field held,
    // rather than read another.
    NumberNotice refused = m_keys.EndEntry();
    if (emptyIsRefused && refused == NumberNotice::None && text.empty() && !earlier.empty())
        refused = NumberNotice::Empty;
    const NumberEntryRules rules = m_field.rules();
    const NumberEntryRules::Leaving leaving = rules.Leave(text, earlier, refused);
    if (leaving.notice != NumberNotice::None) {
        wxBell();
        m_putBack = true;
        m_putBackMessage = rules.Message(leaving);
        ShowFieldNotice(m_window, m_putBackMessage);
    }
    m_field.put(leaving.text);
    return leaving.notice != NumberNotice::None;
}

}  // namespace vostrell
