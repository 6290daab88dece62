#include "controls/NumberEntryRules.h"

#include "controls/TextControlRules.h"
#include "foundation/MoneyHelpers.h"

#include <wx/defs.h>
#include <wx/intl.h>

#include <limits>

namespace vostrell {

namespace {

const int64_t kLargestPort = 65535;

bool IsDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

// Characters that stand between digits as separators somewhere: typed
// where they are none, the owner meant a decimal point or a grouping.
bool LooksLikeSeparator(wxUniChar c) {
    return c == '.' || c == ',' || c == '\'' || c == ' ' || c == 0x00A0 || c == 0x202F || c == 0x066B ||
           c == 0x066C;
}

bool IsSpace(wxUniChar c) { return c == ' ' || c == 0x00A0 || c == 0x202F; }

wxString CharacterText(wxChar c) { return wxString(c); }

// A thousand in units of the last of `digits` decimals.
int64_t Thousand(int digits) {
    int64_t units = 1000;
    for (int i = 0; i < digits && units < std::numeric_limits<int64_t>::max() / 10; ++i) units *= 10;
    return units;
}

}  // namespace

NumberEntryRules::NumberEntryRules(NumberKind kind, int digits, int64_t maximum, int maxChars,
                                   const NumberSeparators& separators)
    : m_kind(kind), m_digits(0), m_maximum(maximum), m_maxChars(maxChars), m_separators(separators) {
    switch (kind) {
        case NumberKind::Money:
            m_digits = 2;
            break;
        case NumberKind::Decimal:
            m_digits = digits > 0 ? digits : 0;
            break;
        case NumberKind::Whole:
            m_digits = 0;
            break;
        case NumberKind::Port:
            m_digits = 0;
            if (m_maximum < 0 || m_maximum > kLargestPort) m_maximum = kLargestPort;
            break;
    }
    if (!m_separators.decimal) m_separators.decimal = wxT('.');
    // A thousands separator that is the decimal character, a digit or a
    // sign would make numbers ambiguous.
    const wxChar t = m_separators.thousands;
    if (t == m_separators.decimal || IsDigit(t) || t == '-' || t == '+') m_separators.thousands = 0;
}

NumberSeparators NumberEntryRules::CurrentSeparators() {
    NumberSeparators separators;
    separators.decimal = GetDecimalCharacter();
    separators.thousands = GetThousandsCharacter();
    separators.interfaceDecimal = GetInterfaceDecimalCharacter();
    return separators;
}

NumberEntryRules NumberEntryRules::ForKind(NumberKind kind, int digits, int64_t maximum, int maxChars) {
    return NumberEntryRules(kind, digits, maximum, maxChars, CurrentSeparators());
}

bool NumberEntryRules::IsAlternativeDecimal(wxUniChar c) const {
    const wxChar alternative = m_separators.interfaceDecimal;
    return alternative && c == alternative && alternative != m_separators.decimal &&
           alternative != m_separators.thousands;
}

bool NumberEntryRules::GroupsWithSpace() const {
    return m_kind != NumberKind::Port && m_separators.thousands && IsSpace(m_separators.thousands);
}

wxString NumberEntryRules::Canonical(const wxString& text) const {
    wxString canonical;
    canonical.reserve(text.length());
    const bool spaceGroups = GroupsWithSpace();
    for (wxUniChar c : text) {
        if (IsAlternativeDecimal(c))
            canonical += wxUniChar(m_separators.decimal);
        else if (spaceGroups && IsSpace(c))
            canonical += wxUniChar(m_separators.thousands);
        else
            canonical += c;
    }
    return canonical;
}

NumberCheck NumberEntryRules::Check(const wxString& original) const {
    const wxString text = Canonical(original);
    const wxChar decimal = m_separators.decimal;
    const wxChar thousands = m_kind == NumberKind::Port ? wxChar(0) : m_separators.thousands;
    const bool whole = m_digits == 0;
    auto refused = [](NumberNotice notice) { return NumberCheck{NumberCheck::Refused, notice}; };
    if (!whole && text.Freq(decimal) > 1) return refused(NumberNotice::SecondDecimal);
    bool decimalSeen = false;
    int decimals = 0;
    int leading = 0;  // digits before the first thousands separator
    int group = -1;   // digits after the last one; -1 before the first
    for (wxUniChar c : text) {
        if (c == decimal && !whole) {
            // "1,95." under en_US: the comma was meant as the decimal point.
            if (group >= 0 && group != 3) return refused(NumberNotice::UseDecimalCharacter);
            decimalSeen = true;
            continue;
        }
        if (thousands && c == thousands) {
            if (decimalSeen) return refused(NumberNotice::UseDecimalCharacter);
            // A field whose numbers stay below a thousand groups none: the
            // owner meant a decimal point ("1.5" minutes under de_DE), and
            // is told so, not that "1.5xx" would be too large.
            if (m_maximum >= 0 && m_maximum < Thousand(m_digits)) {
                if (IsSpace(c)) return refused(NumberNotice::Space);
                return refused(whole ? NumberNotice::WholeOnly : NumberNotice::UseDecimalCharacter);
            }
            if (group < 0 ? leading < 1 || leading > 3 : group != 3) return refused(NumberNotice::Thousands);
            group = 0;
            continue;
        }
        if (IsDigit(c)) {
            if (decimalSeen) {
                if (++decimals > m_digits) return refused(NumberNotice::TooManyDecimals);
            } else if (group >= 0) {
                if (++group > 3) return refused(NumberNotice::Thousands);
            } else {
                ++leading;
            }
            continue;
        }
        if (c == '-' || c == 0x2212) return refused(NumberNotice::Negative);
        // A space that groups no thousands here: neither a decimal point nor
        // a grouping the owner can be told to type otherwise.
        if (IsSpace(c)) return refused(NumberNotice::Space);
        if (whole && (c == decimal || IsAlternativeDecimal(c) || LooksLikeSeparator(c)))
            return refused(m_kind == NumberKind::Port ? NumberNotice::PortRange : NumberNotice::WholeOnly);
        if (LooksLikeSeparator(c)) return refused(NumberNotice::UseDecimalCharacter);
        return refused(NumberNotice::DigitsOnly);
    }
    if (m_maxChars > 0 && text.length() > static_cast<size_t>(m_maxChars)) return refused(NumberNotice::TooLarge);
    if (m_maximum >= 0 &&
        ParseNumericText(text, m_digits, decimal, thousands) > static_cast<int64_t>(m_maximum))
        return refused(m_kind == NumberKind::Port ? NumberNotice::PortRange : NumberNotice::TooLarge);
    if (!decimalSeen && group >= 0 && group < 3) return NumberCheck{NumberCheck::Unfinished, NumberNotice::None};
    return NumberCheck{};
}

bool NumberEntryRules::Read(const wxString& text, int64_t& value) const {
    if (Check(text).verdict != NumberCheck::Accepted) return false;
    const wxChar thousands = m_kind == NumberKind::Port ? wxChar(0) : m_separators.thousands;
    const int64_t read = ParseNumericText(Canonical(text), m_digits, m_separators.decimal, thousands);
    if (m_kind == NumberKind::Port && read < 1) return false;
    value = read;
    return true;
}

wxString NumberEntryRules::Format(int64_t value) const {
    if (m_digits == 0) return wxString::Format(wxT("%lld"), static_cast<long long>(value));
    return FormatDecimalValue(DecimalValue{value, m_digits}, m_separators.decimal);
}

wxString NumberEntryRules::Written(int64_t value) const {
    wxString text = Format(value);
    const wxChar thousands = m_separators.thousands;
    if ((m_kind != NumberKind::Money && m_kind != NumberKind::Decimal) || !thousands) return text;
    size_t end = text.find(m_separators.decimal);
    if (end == wxString::npos) end = text.length();
    const size_t first = text.StartsWith(wxT("-")) ? 1 : 0;  // no separator after a sign
    for (size_t at = end; at > first + 3; at -= 3) text.insert(at - 3, 1, thousands);
    return text;
}

NumberEntryRules::Leaving NumberEntryRules::Leave(const wxString& text, const wxString& earlier,
                                                  NumberNotice refused) const {
    int64_t value = 0;
    if (refused == NumberNotice::None) {
        if (Read(text, value)) return Leaving{Written(value), NumberNotice::None, NumberNotice::None};
        // A text the owner did not change is left alone (several products'
        // different weights show as "#.##").
        if (text == earlier) return Leaving{text, NumberNotice::None, NumberNotice::None};
    }
    // The earlier text is written out in full as well, when it is a number.
    Leaving leaving{earlier, NumberNotice::PutBack, refused};
    if (refused == NumberNotice::None) {
        const NumberCheck check = Check(text);
        if (m_kind == NumberKind::Port && check.verdict == NumberCheck::Accepted)
            leaving.notice = NumberNotice::PortRange;
        // The rule the text broke, as the owner was told while typing: a
        // group short of its three digits ("12 50") is no decimal typed.
        else if (check.verdict == NumberCheck::Unfinished)
            leaving.reason = NumberNotice::Thousands;
        else if (check.verdict == NumberCheck::Refused)
            leaving.reason = check.notice;
    }
    // In the form the field writes a number it keeps (Written, grouped): the
    // field's owner rewrites any other form of it once the field is left,
    // and that change of text would end the note that the value came back.
    if (Read(earlier, value)) leaving.text = Written(value);
    return leaving;
}

bool NumberEntryRules::GroupsThousands() const {
    if (m_kind == NumberKind::Port || !m_separators.thousands) return false;
    // A field whose numbers stay below a thousand takes no grouping (Check).
    return m_maximum < 0 || m_maximum >= Thousand(m_digits);
}

wxString NumberEntryRules::MarkName(wxChar mark) {
    // Named with its article: a bare mark in the middle of the sentence is
    // easily missed, and a space cannot be seen at all.
    if (mark == wxT(',')) return _("the comma");
    if (mark == wxT('.')) return _("the full stop");
    if (IsSpace(mark)) return _("spaces");
    return CharacterText(mark);
}

wxString NumberEntryRules::Message(NumberNotice notice) const {
    const wxString decimal = CharacterText(m_separators.decimal);
    switch (notice) {
        case NumberNotice::None:
            return wxString();
        case NumberNotice::UseDecimalCharacter:
            return wxString::Format(_("Use %s for decimals"), decimal);
        case NumberNotice::Negative:
            return m_kind == NumberKind::Money ? _("Prices cannot be negative") : _("This value cannot be negative");
        case NumberNotice::TooManyDecimals:
            if (m_digits == 2) return _("At most two decimals");
            return wxString::Format(_("At most %d decimals"), m_digits);
        case NumberNotice::WholeOnly:
            return _("Whole numbers only");
        case NumberNotice::DigitsOnly: {
            // A field that reads grouped thousands says so: "1.234,75" is
            // taken under German regional settings, and a note naming only
            // the decimal mark would tell the owner the full stop is wrong.
            // So does one that reads the interface language's decimal mark
            // as well (a German interface's comma under C.UTF-8).
            const bool twoDecimalMarks = m_digits > 0 && IsAlternativeDecimal(m_separators.interfaceDecimal);
            if (GroupsThousands()) {
                const wxString thousands = MarkName(m_separators.thousands);
                if (m_digits == 0)
                    return wxString::Format(_("Only digits and %s for thousands are allowed"), thousands);
                if (twoDecimalMarks)
                    return wxString::Format(_("Only digits, %s or %s for decimals and %s for thousands are allowed"),
                                            MarkName(m_separators.decimal), MarkName(m_separators.interfaceDecimal),
                                            thousands);
                return wxString::Format(_("Only digits, %s for decimals and %s for thousands are allowed"),
                                        MarkName(m_separators.decimal), thousands);
            }
            if (m_digits == 0) return _("Only digits are allowed");
            if (twoDecimalMarks)
                return wxString::Format(_("Only digits and %s or %s for decimals are allowed"),
                                        MarkName(m_separators.decimal), MarkName(m_separators.interfaceDecimal));
            // Named, as the thousands mark is: a bare comma or full stop would
            // end the sentence before the put-back's own full stop.
            if (m_separators.decimal == wxT(',')) return _("Only digits and the comma are allowed");
            if (m_separators.decimal == wxT('.')) return _("Only digits and the full stop are allowed");
            return wxString::Format(_("Only digits and %s are allowed"), decimal);
        }
        case NumberNotice::TooLarge:
            if (m_maximum < 0) return _("The number is too long");
            // Grouped as the field shows its numbers ("At most 9.999,9999").
            return wxString::Format(_("At most %s"), Written(m_maximum));
        case NumberNotice::SecondDecimal:
            return _("Only one decimal separator");
        case NumberNotice::Thousands:
            // The mark is named: a space of any kind cannot be seen quoted,
            // and a bare full stop or comma would begin the sentence.
            if (IsSpace(m_separators.thousands)) return _("A space separates thousands: three digits follow it");
            if (m_separators.thousands == wxT('.')) return _("A full stop separates thousands: three digits follow it");
            if (m_separators.thousands == wxT(',')) return _("A comma separates thousands: three digits follow it");
            return wxString::Format(_("The mark %s separates thousands: three digits follow it"),
                                    CharacterText(m_separators.thousands));
        case NumberNotice::PutBack:
            if (m_digits == 0) return _("Not a number: the earlier value is back");
            return wxString::Format(_("Not a number: the earlier value is back. Use %s for decimals"), decimal);
        case NumberNotice::PortRange:
            return _("A port is a number from 1 to 65535");
        case NumberNotice::Space:
            return _("Spaces cannot be typed in this number");
        case NumberNotice::Empty:
            return _("A number is needed here");
    }
    return wxString();
}

wxString NumberEntryRules::Message(const Leaving& leaving) const {
    if (leaving.notice != NumberNotice::PutBack || leaving.reason == NumberNotice::None ||
        leaving.reason == NumberNotice::PutBack)
        return Message(leaving.notice);
    return wxString::Format(_("%s. The earlier value is back"), Message(leaving.reason));
}

void RefusalHold::Refused(NumberNotice notice) {
    if (notice == NumberNotice::None || notice == NumberNotice::PutBack) return;
    m_notice = notice;
}

bool RefusalHold::Holds(int keyCode, int unicodeKey, bool controlDown, bool altDown, NumberNotice& notice) {
    if (m_notice == NumberNotice::None) return false;
    switch (keyCode) {
        // A modifier alone changes nothing yet; Tab, Enter and Escape leave
        // the field or set its text, which ends the hold by itself.
        case WXK_SHIFT:
        case WXK_CONTROL:
        case WXK_ALT:
        case WXK_WINDOWS_LEFT:
        case WXK_WINDOWS_RIGHT:
        case WXK_WINDOWS_MENU:
        case WXK_MENU:
        case WXK_CAPITAL:
        case WXK_NUMLOCK:
        case WXK_SCROLL:
        case WXK_TAB:
        case WXK_NUMPAD_TAB:
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
        case WXK_ESCAPE:
            return false;
        default:
            break;
    }
    // A shortcut (Ctrl+A, Ctrl+V, Ctrl+Z) is an edit command.
    if (controlDown) {
        m_notice = NumberNotice::None;
        return false;
    }
    // Alt with a key is a menu's or a button's (Alt+O for OK): it edits
    // nothing, and what it starts meets the hold as it stands.
    if (altDown) return false;
    const bool numberPad = (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9) || keyCode == WXK_NUMPAD_DECIMAL ||
                           keyCode == WXK_NUMPAD_SEPARATOR || keyCode == WXK_NUMPAD_SPACE ||
                           keyCode == WXK_NUMPAD_ADD || keyCode == WXK_NUMPAD_SUBTRACT ||
                           keyCode == WXK_NUMPAD_MULTIPLY || keyCode == WXK_NUMPAD_DIVIDE ||
                           keyCode == WXK_NUMPAD_EQUAL;
    if (numberPad || (unicodeKey >= 32 && unicodeKey != 127)) {
        notice = m_notice;
        return true;
    }
    // Backspace, Delete, the caret keys: the owner edits the text.
    m_notice = NumberNotice::None;
    return false;
}

}  // namespace vostrell
