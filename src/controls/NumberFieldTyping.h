// What a text field for a fixed-point number does with the owner's typing,
// the same in every such field of the library (CCustomNumericalTextCtrl and
// the numeric combo box's field, which the rate cells edit with): a key the
// number cannot take is stopped as it goes down, before the toolkit removes
// the selection (RefusedKeys); a change the rules refuse once the toolkit
// made it puts the earlier text back, with its selection when the key was
// typed over one; the interface's decimal character typed for the point is
// shown as the field's own; leaving the field puts the earlier value back
// when the text is no number, with its reason at the field. A plain toolkit
// field also gets the owner's typing history (Ctrl+Z, Ctrl+Y, Ctrl+U held
// back), which the library's text fields keep themselves.
//
// The field keeps one, attaches it once its window is made and before its
// own handlers are bound, and asks it at each change and when it is left.
#pragma once

#include "controls/NumberEntryRules.h"
#include "controls/RefusedKeys.h"

#include <wx/event.h>
#include <wx/string.h>

#include <functional>

class wxTextCtrl;

namespace vostrell {

class NumberFieldTyping {
public:
    struct Field {
        // The field's rules, with the separators of now.
        std::function<NumberEntryRules()> rules;
        // The text the field shows now (the owner's, never a placeholder).
        std::function<wxString()> text;
        // Puts a text into the field without a change event, as the field's
        // own ChangeValue does (which also ends a hold of the keys).
        std::function<void(const wxString&)> put;
        // Shows a text without a change event and without ending a hold
        // (the canonical form of a typed text).
        std::function<void(const wxString&)> show;
        // A key was refused as it went down (optional).
        std::function<void()> refused;
    };

    // Binds the key handlers to the window, attaches the refused keys and,
    // for a plain toolkit field, the typing history.
    void Attach(wxTextCtrl* window, Field field);

    // A change of the text the owner made (the toolkit's change event):
    // whether the field took it, and the text it shows now (the canonical
    // form of the typed text, or `accepted`, the last text it took, put back).
    struct Typed {
        bool taken = false;
        wxString text;
        NumberCheck check;
    };
    Typed Changed(const wxString& typed, const wxString& accepted);

    // Leaving the field with `text` shown and `earlier` the text it had when
    // the entry began: the field is given the text to keep (the earlier one
    // when the text was no number, or was typed while keys were held back
    // after a refused one; with `emptyIsRefused`, also when it was emptied).
    // True when it put the earlier text back: the field rang and told why,
    // and PutBack() is true until ForgetPutBack().
    bool Leave(const wxString& text, const wxString& earlier, bool emptyIsRefused);

    bool PutBack() const { return m_putBack; }
    const wxString& PutBackMessage() const { return m_putBackMessage; }
    void ForgetPutBack() { m_putBack = false; }

    // The text was set anew by the program: a hold of the keys ends.
    void End() { m_keys.End(); }
    // Judges a character whose key the field hears only as a character
    // (a key typed with a modifier that the layout decides).
    RefusedKeys::Verdict JudgeCharacter(const wxKeyEvent& event, wxUniChar typed) {
        return m_keys.Judge(event, typed);
    }

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void Say(NumberNotice notice);

    wxTextCtrl* m_window = nullptr;
    Field m_field;
    RefusedKeys m_keys;
    bool m_putBack = false;
    wxString m_putBackMessage;
    // The text and selection when the key now being typed went down.
    bool m_keyDown = false;
    wxString m_keyText;
    long m_keyFrom = 0;
    long m_keyTo = 0;
};

}  // namespace vostrell
