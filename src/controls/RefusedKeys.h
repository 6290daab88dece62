// The one rule every kind of number field applies to typed keys (the
// library's text fields, the numeric combo box's field, the number boxes of a
// port or a count): a key whose character would make a text the field's
// rules refuse is stopped before it reaches the text, with the reason at the
// field, and whatever the owner types right after it that would add to the
// number is refused too, with the same reason, until the owner edits the
// text (RefusalHold): "1,234.5" with a refused comma never becomes 1.5, nor
// "-31999" the port 31999. Backspace, Delete, a caret key, an edit command, a
// click in the field, a text the field takes otherwise than by
// a typed key (a paste, a drop, the program's own) and leaving the field end
// the hold. A field left while the hold lasts keeps the value it had before
// that typing (EndEntry tells it so): what it shows then ("1" of "1,95") is
// not the number the owner typed.
//
// A field keeps one RefusedKeys, attaches it to its window and asks it about
// each key; it tells it of the texts it takes and of a typed change it could
// judge only once the toolkit made it.
#pragma once

#include "controls/NumberEntryRules.h"

#include <wx/event.h>
#include <wx/string.h>

#include <functional>

class wxWindow;

namespace vostrell {

class RefusedKeys {
public:
    // What the keys meet in a field.
    struct Field {
        // The field's rules, with the separators of now.
        std::function<NumberEntryRules()> rules;
        // The text now, with its selection (the caret twice when none).
        std::function<wxString(long& from, long& to)> text;
        // Says why a key was refused, at the field.
        std::function<void(NumberNotice)> say;
    };

    enum Verdict {
        Pass,     // the key goes on to the toolkit
        Held,     // refused because an earlier key was: the hold lasts
        Refused,  // refused by the rules: a hold starts
    };

    // Binds the ends of a hold that come as events of the window: the left
    // or middle mouse button going down in it, an edit command of the shared
    // edit menu. Each event goes on to the window's other handlers. Leaving
    // the field is the field's own step, which asks EndEntry.
    void Attach(wxWindow* window, Field field);

    // A key going down, or its character arriving. `typed` is the character
    // the key types when it is known now, 0 otherwise (the field then judges
    // the text the toolkit makes of it). A verdict other than Pass has said
    // its reason: the field stops the event.
    Verdict Judge(const wxKeyEvent& event, wxUniChar typed);
    // The same for a character whose key is given by its codes (a key the
    // toolkit reports in another form, such as the number pad's minus).
    Verdict Judge(int keyCode, int unicodeKey, bool controlDown, bool altDown, wxUniChar typed);

    // A change made while a key was down that the field refused once the
    // toolkit had made it (the field shows its earlier text again). It
    // starts a hold only when that key types: a paste by its shortcut
    // (Ctrl+V, Shift+Insert) is an edit command, not the start of a number
    // that the next keys would add to.
    void RefusedTyped(NumberNotice notice);
    // The field took this text as the owner's (typed, pasted, dropped): a
    // text other than the one the refused key met ends the hold. The
    // toolkit's late report of that same text (a selection it removed as the
    // key came) does not.
    void Took(const wxString& text);
    // The field's text was set anew: the hold ends.
    void End() { m_hold.Clear(); }
    // The entry ends (the field is left, a command or the grid ends its
    // edit): the notice of the refusal that held the typing back until then,
    // None when nothing was held. The hold ends.
    NumberNotice EndEntry() {
        const NumberNotice held = m_hold.Notice();
        m_hold.Clear();
        return held;
    }
    bool Holding() const { return m_hold.Active(); }
    NumberNotice HeldNotice() const { return m_hold.Notice(); }

private:
    Field m_field;
    RefusalHold m_hold;
    // The owner ended the hold (a click, an edit command, a key that edits,
    // a text taken): the note of the refusal goes with it.
    void EndByOwner();

    wxWindow* m_window = nullptr;
    wxString m_heldText;  // the text the refused key met
    bool m_lastKeyTypes = false;  // the last key judged was no edit command
};

}  // namespace vostrell
