// What a numeric field takes and how it reads it, without a window: which
// typed or pasted text a field of a kind (a price, an amount with its
// decimals, a whole number, a port) accepts, how that text is read into a
// value, what is put back when the owner leaves a text that is no number,
// and the message the owner sees at the field whenever a key is refused, a
// text is cut or an earlier value comes back. Every numeric field (the
// library's text fields, the numeric combo box, the grid cell editors) takes
// its value through these rules, so that a number is read the same way
// everywhere.
//
// The field shows numbers with the decimal character of the regional
// settings. The owner may also type the decimal character of the interface
// language where the regional settings cannot take it for a thousands
// separator: it is read as the decimal point (a German interface's comma
// under C.UTF-8, which groups no thousands). A thousands separator is taken
// only where it groups three digits. Where the regional settings group
// thousands with a space of any kind (fr_FR's narrow no-break space), every
// space the owner types (the space bar's, a no-break one) is that separator.
#pragma once

#include <wx/string.h>

#include <cstdint>

namespace vostrell {

enum class NumberKind {
    Money,    // an amount of money: no sign, two decimals
    Decimal,  // a fixed-point number (a weight, a rate): no sign, `digits` decimals
    Whole,    // a whole number (a quantity): no sign, no decimals
    Port,     // a network port: digits only, 1 to 65535
};

// The separators a field works with.
struct NumberSeparators {
    wxChar decimal = wxT('.');           // the regional settings' one, which fields show
    wxChar thousands = 0;                // the regional settings' one; 0 for none
    wxChar interfaceDecimal = wxT('.');  // the interface language's
};

// Why a text was refused, cut or put back; None when all is well.
enum class NumberNotice {
    None,
    UseDecimalCharacter,  // a separator that is no decimal character here
    Negative,             // a minus sign
    TooManyDecimals,      // more decimals than the field keeps
    WholeOnly,            // a decimal character in a whole-number field
    DigitsOnly,           // a letter or another sign
    TooLarge,             // above the field's largest value, or longer than it holds
    SecondDecimal,        // a second decimal character
    Thousands,            // a thousands separator that groups no three digits
    PutBack,              // no number when the field was left: the earlier value is back
    PortRange,            // a port outside 1 to 65535
    Space,                // a space where the regional settings group no thousands with one
    Empty,                // nothing where a number must stand (a rate cell)
};

struct NumberCheck {
    enum Verdict {
        Accepted,
        Unfinished,  // a thousands group still short ("1,95"): more may come, but it is
                     // no number to leave the field with
        Refused,
    };
    Verdict verdict = Accepted;
    NumberNotice notice = NumberNotice::None;
};

class NumberEntryRules {
public:
    // `digits` counts for Decimal only (Money keeps two, Whole and Port
    // none); `maximum` is in units of the last decimal (99999999 with two
    // decimals is 999999.99), below 0 for none; `maxChars` below 1 for none.
    NumberEntryRules(NumberKind kind, int digits, int64_t maximum, int maxChars,
                     const NumberSeparators& separators);
    // A field of the kind with the separators of this moment (the
    // regional settings' and the interface language's).
    static NumberEntryRules ForKind(NumberKind kind, int digits = 2, int64_t maximum = -1, int maxChars = 0);
    static NumberSeparators CurrentSeparators();

    NumberKind Kind() const { return m_kind; }
    int Digits() const { return m_digits; }
    const NumberSeparators& Separators() const { return m_separators; }

    // The text with every character the owner may type for the decimal
    // point written as the field's own.
    wxString Canonical(const wxString& text) const;
    // What the field thinks of a text it would hold (canonical or not).
    NumberCheck Check(const wxString& text) const;
    // The one reader: a text (typed or pasted) as a whole number of units
    // of the last decimal ("12,5" is 1250 for money under de_DE). An empty
    // text is 0. False, with `value` untouched, for a text that is no
    // number of this field (unfinished, refused, a port out of range).
    bool Read(const wxString& text, int64_t& value) const;
    // A value as the field shows it: "12.50", "7.2500", "12".
    wxString Format(int64_t value) const;
    // A value as the field shows it once the owner has left it: an amount
    // of money or a number with decimals (a weight, a rate) is written out
    // with its thousands grouped as the regional settings group them, the
    // way the product cards show prices ("1.234,50" under de_DE); whole
    // numbers as Format writes them.
    wxString Written(int64_t value) const;

    // What the field holds once the owner leaves it: the number written out
    // in full (as Written writes it), or, when the text is no number, `earlier` (the text the field
    // held when it was entered, written out the same way when it is a number:
    // "1.234,50", never "1234,50") with the notice PutBack and the rule the text
    // broke (a thousands group of the wrong length). A text equal to
    // `earlier` stays as it is.
    //
    // `refused` is a reason the text cannot stand whatever it reads as: the
    // typing was held after a key refused for it ("1,95" with a refused comma
    // shows "1", which is not the number typed), or the field may not be left
    // empty. Then `earlier` comes back with that reason, also when the text is
    // `earlier` itself ("-3" typed over a selected "7,5"): the number kept is
    // the one typed or the earlier one, never a third.
    struct Leaving {
        wxString text;
        NumberNotice notice = NumberNotice::None;  // PutBack or PortRange when `earlier` came back
        NumberNotice reason = NumberNotice::None;  // for PutBack: the rule broken; None for no number at all
    };
    Leaving Leave(const wxString& text, const wxString& earlier,
                  NumberNotice refused = NumberNotice::None) const;

    // The owner's message for a notice, in the interface's language.
    wxString Message(NumberNotice notice) const;
    // What leaving said: the earlier value is back, and why.
    wxString Message(const Leaving& leaving) const;

private:
    bool IsAlternativeDecimal(wxUniChar c) const;
    // True when the field groups thousands with a space, so that any typed
    // space stands for its separator.
    bool GroupsWithSpace() const;
    // True when typed text may group thousands here.
    bool GroupsThousands() const;
    // A separator as a note names it ("the comma").
    static wxString MarkName(wxChar mark);

    NumberKind m_kind;
    int m_digits;
    int64_t m_maximum;
    int m_maxChars;
    NumberSeparators m_separators;
};

// After a refused key, every key that would add to the number (a digit, a
// decimal character, any other character) is refused too, with the same
// notice, until the owner edits the text: "1,234.5" with a refused comma must
// not become 1.5, nor "19,5,5" become 19.55, nor "-3" become 3. Backspace,
// Delete, a caret key, a selection, an edit command, a click or leaving the
// field end the hold; Shift and the other modifiers alone do not, nor do Tab,
// Enter and Escape (which leave or set the text and end it that way), nor a
// mnemonic with Alt (OK's Alt+O ends the entry as OK does).
// Every kind of number field applies it through RefusedKeys.
class RefusalHold {
public:
    // A typed key was refused with `notice` (None and PutBack start nothing).
    void Refused(NumberNotice notice);
    // A key going down (or its character arriving) while the hold may last:
    // true, with the notice to show again, when the key would add to the
    // number and is refused; a key that edits the text ends the hold.
    bool Holds(int keyCode, int unicodeKey, bool controlDown, bool altDown, NumberNotice& notice);
    void Clear() { m_notice = NumberNotice::None; }
    bool Active() const { return m_notice != NumberNotice::None; }
    NumberNotice Notice() const { return m_notice; }

private:
    NumberNotice m_notice = NumberNotice::None;
};

}  // namespace vostrell
