// The rules of the library's text fields that need no window: select-all
// timing, the Delete command's range, how a fixed-point text is read, the
// character limit, the word bounds of the spelling support and the
// characters a password may hold. The controls apply them to their windows;
// tests check them as tables.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace vostrell {

// A left press that follows a double click by less than this many
// milliseconds selects the whole text.
const int64_t kTripleClickMillis = 100;

// True when a left press at `now` completes a triple click begun by the
// double click at `doubleClickTime` (a clock that went back counts too).
bool IsTripleClick(int64_t doubleClickTime, int64_t now);

// Ctrl+A selects everything; Shift and Alt do not matter.
bool IsSelectAllKey(int keyCode, bool controlDown);

// What a key going down means to a text field's own history of the owner's
// typing: Ctrl+Z undoes a step, Ctrl+Y and Ctrl+Shift+Z redo one. Ctrl+U
// does nothing: the toolkit's entry would delete everything before the
// caret with it, while the owner means the main window's Your Shop key or,
// from a description, underline. Every other key is left to the field.
enum class TypingKey { Other, Undo, Redo, Ignored };
TypingKey TypingKeyOf(int keyCode, bool controlDown, bool shiftDown, bool altDown);

// The range [from, to) that the Delete command removes: the selection when
// there is one, else the character after the caret. False at the end of
// the text, where nothing is removed.
bool DeleteCommandRange(long selectionFrom, long selectionTo, long caret, long length, long& from,
                        long& to);

// The text without its thousands separators (none when thousandsChar is 0).
wxString WithoutThousands(const wxString& text, wxChar thousandsChar);

// Reads a fixed-point text as a whole number of 10^-digits units: "12.5"
// with 4 digits is 125000. Thousands separators are left out first; the
// text is split at the first decimal character; the fraction is padded (or
// cut) to `digits` digits, and reading stops at the first character that is
// not a digit. An empty text reads as 0; a value beyond 64 bits reads as the
// largest 64-bit value.
int64_t ParseNumericText(const wxString& text, int digits, wxChar decimalChar, wxChar thousandsChar = 0);

// The text a field would hold once the typed character `c` replaced the
// selection [from, to) (or went in at the caret, from == to). Positions
// outside the text are brought into it.
wxString TextAfterTypedCharacter(const wxString& text, long from, long to, wxUniChar c);

// The character a key going down will type, when that is certain: a
// printable ASCII key pressed without Shift, Ctrl or Alt (with a modifier the
// layout decides, and the toolkit reports the unshifted key). 0 otherwise:
// modifiers, keys without a character, the numeric pad.
wxChar CertainTypedCharacter(int keyCode, int unicodeKey, bool shiftDown, bool controlDown, bool altDown);

// Where the caret goes when a refused change is taken back: to 0 when the
// refused text was one character long, else one step back when the
// restored text is shorter than the refused one, else one step on; never
// beyond the restored text.
long RestoredCaret(long caret, size_t refusedLength, size_t restoredLength);

// The character limit of a text field: a text of at most `limit` characters
// is kept; one character over refuses the change (a typed character);
// more than one over (a paste) keeps the first `limit` characters.
enum class LimitCheck { Within, Refused, Truncated };
LimitCheck CheckCharacterLimit(size_t length, int limit);

// Words for the spelling support, in every language: a word is a run of
// letters and digits of any script (with the marks that belong to them), and
// an apostrophe, a hyphen or a middle dot between two of those stays inside it
// ("don't", "l'eau", "well-known", "col·lecció"). Everything else separates
// words: blanks and line breaks, punctuation of every language (quotation
// marks such as « » „ “ " ‹ ›, "¡" and "¿", the ellipsis, dashes), symbols
// and emoji, and an apostrophe or hyphen at either end of a word.
//
// A character that always ends the word before it (the apostrophes and
// hyphens only end a word where they stand at its edge, which the text
// around them tells).
bool IsWordDelimiter(wxUniChar c);

// Whether the character at `position` of `text` is part of a word; false
// outside the text.
bool IsWordCharacterAt(const wxString& text, long position);

// Whether a piece between delimiters is a word the spelling check looks at:
// it holds at least two letters. An emoji, a bullet, an arrow or a lone unit
// ("m" of "2 m", "m²") is no word and is never marked as a mistake.
bool IsSpellableWord(const wxString& piece);

// The addresses in `text`, which are no words to check, as [start, end)
// ranges in order, as word processors pass over them: web addresses with a
// scheme ("https://…", "ftp://…"), "www." forms, a host followed by its path
// ("example.com/cafe") or a host of a well-known top-level domain written
// alone ("example.com", "tienda.es"), and e-mail addresses ("ana@example.com",
// "mailto:…"). An address ends at a blank, a quotation mark or an angle
// bracket; a full stop, comma, colon or closing bracket that only ends the
// sentence around it is no part of it.
std::vector<std::pair<long, long>> AddressRanges(const wxString& text);

// The word of `text` around `caret`: from the separator before the caret to
// the next one (or the end). False when the caret is not on a character of
// the text (at the very end, for example) or is inside an address: nothing to
// replace then. The characters of an address are separators.
bool FindWordAround(const wxString& text, long caret, long& from, long& to);

// The pieces of `text` between separators, empty ones included (two
// separators side by side give an empty piece), as [start, end) ranges. The
// characters of an address are separators: its parts are never words.
std::vector<std::pair<long, long>> SplitAtDelimiters(const wxString& text);

// A character that may become part of a password: printable, no control
// character (tab, line breaks, Ctrl shortcuts) and no key without a
// character (arrows, function keys).
bool IsPasswordCharacter(wxUniChar c);
// The printable characters of a pasted text, in order.
wxString PasswordCharacters(const wxString& text);

// A field's own undo history of what the owner typed since it took the focus:
// each change is a step, except that the characters typed one after the other
// make one step a word at a time (a word with the blanks after it). Undo and
// Redo give the text to show and where the caret goes.
class TypingHistory {
public:
    struct State {
        wxString text;
        long caret = 0;
    };
    // Starts anew from text (the focus came, or the program set the text).
    void Reset(const wxString& text);
    // The text the field holds now, after a change of the owner's.
    void Changed(const wxString& text);
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    // False when there is nothing to undo (redo); else shown is the state to
    // put into the field.
    bool Undo(State& shown);
    bool Redo(State& shown);
    const wxString& Current() const { return m_current.text; }

private:
    std::vector<State> m_undo;
    std::vector<State> m_redo;
    State m_current;
    bool m_typing = false;     // the current step is characters typed in a row
    wxUniChar m_lastTyped = 0;
};

}  // namespace vostrell
