#include "controls/TextControlRules.h"

#include <glib.h>
#include <wx/defs.h>

#include <algorithm>
#include <limits>

namespace vostrell {

namespace {

// Splits at the first decimal character; the fraction is empty without one.
void SplitNumber(const wxString& text, wxChar decimalChar, wxString& whole, wxString& fraction) {
    const int at = text.Find(decimalChar);
    if (at == wxNOT_FOUND) {
        whole = text;
        fraction.clear();
    } else {
        whole = text.Left(at);
        fraction = text.Mid(at + 1);
    }
}

}  // namespace

bool IsTripleClick(int64_t doubleClickTime, int64_t now) {
    return now - doubleClickTime < kTripleClickMillis;
}

bool IsSelectAllKey(int keyCode, bool controlDown) { return controlDown && keyCode == 'A'; }

TypingKey TypingKeyOf(int keyCode, bool controlDown, bool shiftDown, bool altDown) {
    // AltGr comes as Ctrl+Alt: a character of the layout, not a command.
    if (!controlDown || altDown) return TypingKey::Other;
    const int key = keyCode >= 'a' && keyCode <= 'z' ? keyCode - 'a' + 'A' : keyCode;
    if (key == 'Z') return shiftDown ? TypingKey::Redo : TypingKey::Undo;
    if (key == 'Y') return TypingKey::Redo;
    if (key == 'U' && !shiftDown) return TypingKey::Ignored;
    return TypingKey::Other;
}

bool DeleteCommandRange(long selectionFrom, long selectionTo, long caret, long length, long& from,
                        long& to) {
    if (selectionFrom != selectionTo) {
        from = selectionFrom < selectionTo ? selectionFrom : selectionTo;
        to = selectionFrom < selectionTo ? selectionTo : selectionFrom;
        return true;
    }
    if (caret < 0 || caret >= length) return false;
    from = caret;
    to = caret + 1;
    return true;
}

wxString WithoutThousands(const wxString& text, wxChar thousandsChar) {
    if (!thousandsChar || text.find(thousandsChar) == wxString::npos) return text;
    wxString plain = text;
    plain.Replace(wxString(thousandsChar), wxEmptyString);
    return plain;
}

int64_t ParseNumericText(const wxString& text, int digits, wxChar decimalChar, wxChar thousandsChar) {
    wxString whole, fraction;
    SplitNumber(WithoutThousands(text, thousandsChar), decimalChar, whole, fraction);
    const size_t wanted = digits > 0 ? static_cast<size_t>(digits) : 0;
    // A fraction with more digits than the field holds would shift the whole
    // value by powers of ten; the extra digits are cut instead.
    if (fraction.length() > wanted) fraction.Truncate(wanted);
    while (fraction.length() < wanted) fraction += wxT('0');
    const wxString number = whole + fraction;
    const int64_t limit = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (wxUniChar c : number) {
        if (c < '0' || c > '9') break;
        const int digit = static_cast<int>(c.GetValue() - '0');
        if (value > (limit - digit) / 10) return limit;
        value = value * 10 + digit;
    }
    return value;
}

long RestoredCaret(long caret, size_t refusedLength, size_t restoredLength) {
    long at;
    if (refusedLength == 1)
        at = 0;
    else if (restoredLength < refusedLength)
        at = caret > 0 ? caret - 1 : 0;
    else
        at = caret + 1;
    const long end = static_cast<long>(restoredLength);
    return at > end ? end : at;
}

LimitCheck CheckCharacterLimit(size_t length, int limit) {
    const size_t allowed = limit > 0 ? static_cast<size_t>(limit) : 0;
    if (length <= allowed) return LimitCheck::Within;
    if (length == allowed + 1) return LimitCheck::Refused;
    return LimitCheck::Truncated;
}

namespace {

// The character classes come from the Unicode tables GLib carries, never from
// the process's locale (whose classes change with LC_CTYPE).
GUnicodeType TypeOf(wxUniChar c) { return g_unichar_type(static_cast<gunichar>(c.GetValue())); }

// A letter or a digit of any script: what words are made of.
bool IsWordCore(wxUniChar c) {
    switch (TypeOf(c)) {
        case G_UNICODE_LOWERCASE_LETTER:
        case G_UNICODE_UPPERCASE_LETTER:
        case G_UNICODE_TITLECASE_LETTER:
        case G_UNICODE_MODIFIER_LETTER:
        case G_UNICODE_OTHER_LETTER:
        case G_UNICODE_DECIMAL_NUMBER:
        case G_UNICODE_LETTER_NUMBER:
        case G_UNICODE_OTHER_NUMBER:
            return true;
        default:
            return false;
    }
}

// An accent or vowel sign written after its letter; after a separator (the
// variation selector of an emoji) it belongs to no word.
bool IsMark(wxUniChar c) {
    switch (TypeOf(c)) {
        case G_UNICODE_NON_SPACING_MARK:
        case G_UNICODE_SPACING_MARK:
        case G_UNICODE_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

// Apostrophes, hyphens, the Catalan middle dot and the zero-width joiners:
// inside a word between two of its letters, a separator anywhere else.
bool IsJoiner(wxUniChar c) {
    switch (c.GetValue()) {
        case 0x27:    // apostrophe
        case 0x2019:  // right single quotation mark, the typographic apostrophe
        case 0x2D:    // hyphen-minus
        case 0x2010:  // hyphen
        case 0x2011:  // non-breaking hyphen
        case 0xB7:    // middle dot (l·l)
        case 0x200C:  // zero-width non-joiner
        case 0x200D:  // zero-width joiner
            return true;
        default:
            return false;
    }
}

// The letter or digit a mark at `position` belongs to: the last character
// before it that is no mark; -1 when there is none.
long BaseBefore(const wxString& text, long position) {
    long at = position - 1;
    while (at >= 0 && IsMark(text[at])) --at;
    return at;
}

}  // namespace

bool IsWordDelimiter(wxUniChar c) { return !IsWordCore(c) && !IsMark(c) && !IsJoiner(c); }

bool IsWordCharacterAt(const wxString& text, long position) {
    const long length = static_cast<long>(text.length());
    if (position < 0 || position >= length) return false;
    const wxUniChar c = text[position];
    if (IsWordCore(c)) return true;
    const long base = BaseBefore(text, position);
    const bool afterLetter = base >= 0 && IsWordCore(text[base]);
    if (IsMark(c)) return afterLetter;
    if (IsJoiner(c)) return afterLetter && position + 1 < length && IsWordCore(text[position + 1]);
    return false;
}

bool IsSpellableWord(const wxString& piece) {
    int letters = 0;
    for (wxUniChar c : piece)
        if (g_unichar_isalpha(static_cast<gunichar>(c.GetValue())) && ++letters >= 2) return true;
    return false;
}

namespace {

bool IsAsciiLetter(wxUniChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

// What ends an address however it goes on: blanks and line breaks, quotation
// marks and angle brackets (a web address holds none of them unescaped).
bool EndsAddress(wxUniChar c) {
    switch (c.GetValue()) {
        case '"': case '<': case '>': case '`':
        case 0xAB: case 0xBB:                  // « »
        case 0x2018: case 0x2019:              // ‘ ’
        case 0x201C: case 0x201D: case 0x201E:  // “ ” „
        case 0x2039: case 0x203A:              // ‹ ›
        case 0x300C: case 0x300D:              // 「 」
            return true;
        default:
            return g_unichar_isspace(static_cast<gunichar>(c.GetValue())) || c.GetValue() < 0x20;
    }
}

// A character of a host name: letters and digits of any script (addresses
// of other alphabets), the hyphen and the dots between its labels.
bool IsHostCharacter(wxUniChar c) { return IsWordCore(c) || c == '-' || c == '.'; }

// The characters a scheme is written with ("https", "svn+ssh").
bool IsSchemeCharacter(wxUniChar c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '+' || c == '-' || c == '.'; }

// What an e-mail address's own part holds besides letters and digits.
bool IsMailboxCharacter(wxUniChar c) {
    return IsWordCore(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}

// The top-level domains written alone in shop texts often enough that a host
// of one is an address without its scheme or path; the program's languages'
// countries and their neighbours among them.
bool IsWellKnownTopLevelDomain(const wxString& label) {
    static const wxChar* const kDomains[] = {
        wxT("com"), wxT("net"), wxT("org"), wxT("info"), wxT("biz"), wxT("edu"), wxT("gov"), wxT("eu"),
        wxT("shop"), wxT("store"), wxT("online"), wxT("site"), wxT("web"), wxT("io"),
        wxT("es"), wxT("de"), wxT("at"), wxT("ch"), wxT("fr"), wxT("it"), wxT("pt"), wxT("nl"), wxT("be"),
        wxT("uk"), wxT("ie"), wxT("us"), wxT("ca"), wxT("mx"), wxT("ar"), wxT("cl"), wxT("co"), wxT("pe"),
        wxT("br"), wxT("au"), wxT("cat"), wxT("gal"), wxT("eus"),
    };
    for (const wxChar* domain : kDomains)
        if (label == domain) return true;
    return false;
}

// The end of a host name of at least two labels starting at `from`, whose
// last label (the top-level domain, returned in `tld`) is written in small
// letters; `from` when there is none.
long HostEnd(const wxString& text, long from, long end, wxString& tld) {
    long at = from;
    while (at < end && IsHostCharacter(text[at])) ++at;
    // A full stop after the host ends the sentence.
    while (at > from && text[at - 1] == '.') --at;
    const wxString host = text.Mid(from, at - from);
    const int dot = host.Find('.', true);
    if (dot == wxNOT_FOUND || dot == 0) return from;
    tld = host.Mid(dot + 1);
    if (tld.length() < 2) return from;
    for (wxUniChar c : tld)
        if (!(c >= 'a' && c <= 'z')) return from;
    return at;
}

// The end of the address that runs to `end` (the next character that ends
// every address), less the punctuation of the sentence around it: a final
// full stop, comma, colon, semicolon, mark or apostrophe, and a closing
// bracket that the address did not open.
long TrimmedAddressEnd(const wxString& text, long start, long end) {
    const wxString brackets = wxT("()[]{}");
    long opened[3] = {0, 0, 0}, closed[3] = {0, 0, 0};
    for (long i = start; i < end; ++i) {
        const int kind = brackets.Find(text[i]);
        if (kind == wxNOT_FOUND) continue;
        if (kind % 2 == 0)
            ++opened[kind / 2];
        else
            ++closed[kind / 2];
    }
    while (end > start) {
        const wxUniChar c = text[end - 1];
        if (c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == '\'' || c == 0xBF ||
            c == 0xA1 || c == 0x2026) {
            --end;
            continue;
        }
        const int kind = brackets.Find(c);
        if (kind == wxNOT_FOUND || kind % 2 == 0 || closed[kind / 2] <= opened[kind / 2]) break;
        --closed[kind / 2];
        --end;
    }
    return end;
}

// The address in the piece [from, end) of text between characters that end
// addresses; false when the piece holds none.
bool AddressIn(const wxString& text, long from, long end, long& start, long& stop) {
    const wxString piece = text.Mid(from, end - from);
    // With a scheme: "https://", "ftp://", "mailto:".
    const int slashes = piece.Find(wxT("://"));
    if (slashes != wxNOT_FOUND) {
        long scheme = from + slashes;
        while (scheme > from && IsSchemeCharacter(text[scheme - 1])) --scheme;
        while (scheme < from + slashes && !IsAsciiLetter(text[scheme])) ++scheme;
        if (from + slashes - scheme >= 2) {
            start = scheme;
            stop = TrimmedAddressEnd(text, start, end);
            return stop > from + slashes + 3;
        }
    }
    const wxString lower = piece.Lower();
    const int mailto = lower.Find(wxT("mailto:"));
    if (mailto != wxNOT_FOUND && (mailto == 0 || !IsWordCore(piece[mailto - 1]))) {
        start = from + mailto;
        stop = TrimmedAddressEnd(text, start, end);
        return stop > start + 7;
    }
    // "www." at the start of a word.
    for (size_t at = lower.find(wxT("www.")); at != wxString::npos; at = lower.find(wxT("www."), at + 1)) {
        if ((at == 0 || !IsHostCharacter(piece[at - 1])) && at + 4 < piece.length() && IsWordCore(piece[at + 4])) {
            start = from + static_cast<long>(at);
            stop = TrimmedAddressEnd(text, start, end);
            return true;
        }
    }
    // An e-mail address: its own part, "@" and a host.
    const int atSign = piece.Find('@');
    if (atSign != wxNOT_FOUND) {
        long mailbox = from + atSign;
        while (mailbox > from && IsMailboxCharacter(text[mailbox - 1])) --mailbox;
        while (mailbox < from + atSign && !IsWordCore(text[mailbox])) ++mailbox;
        wxString tld;
        const long host = HostEnd(text, from + atSign + 1, end, tld);
        if (mailbox < from + atSign && host > from + atSign + 1) {
            start = mailbox;
            stop = host;
            return true;
        }
    }
    // A host without its scheme: followed by its path or port, or of a
    // well-known top-level domain.
    long first = from;
    while (first < end && !IsWordCore(text[first])) ++first;
    wxString tld;
    const long host = HostEnd(text, first, end, tld);
    if (host == first) return false;
    const bool path = host < end && (text[host] == '/' || (text[host] == ':' && host + 1 < end &&
                                                           IsAsciiDigit(text[host + 1])));
    if (path) {
        start = first;
        stop = TrimmedAddressEnd(text, start, end);
        return true;
    }
    if (!IsWellKnownTopLevelDomain(tld)) return false;
    start = first;
    stop = host;
    return true;
}

// Whether each character of the text belongs to an address.
std::vector<bool> AddressMask(const wxString& text) {
    std::vector<bool> mask(text.length(), false);
    for (const std::pair<long, long>& address : AddressRanges(text))
        for (long i = address.first; i < address.second; ++i) mask[i] = true;
    return mask;
}

}  // namespace

std::vector<std::pair<long, long>> AddressRanges(const wxString& text) {
    std::vector<std::pair<long, long>> addresses;
    const long length = static_cast<long>(text.length());
    long i = 0;
    while (i < length) {
        if (EndsAddress(text[i])) {
            ++i;
            continue;
        }
        long end = i;
        while (end < length && !EndsAddress(text[end])) ++end;
        long start = 0, stop = 0;
        if (AddressIn(text, i, end, start, stop) && stop > start) addresses.emplace_back(start, stop);
        i = end;
    }
    return addresses;
}

bool FindWordAround(const wxString& text, long caret, long& from, long& to) {
    const long length = static_cast<long>(text.length());
    if (caret < 0 || caret >= length) return false;
    const std::vector<bool> address = AddressMask(text);
    if (address[caret]) return false;
    auto inWord = [&](long at) { return !address[at] && IsWordCharacterAt(text, at); };
    to = caret;
    while (to < length && inWord(to)) ++to;
    from = caret;
    while (from > 0 && inWord(from - 1)) --from;
    return true;
}

std::vector<std::pair<long, long>> SplitAtDelimiters(const wxString& text) {
    std::vector<std::pair<long, long>> pieces;
    long start = 0;
    const long length = static_cast<long>(text.length());
    const std::vector<bool> address = AddressMask(text);
    for (long i = 0; i < length; ++i) {
        if (address[i] || !IsWordCharacterAt(text, i)) {
            pieces.emplace_back(start, i);
            start = i + 1;
        }
    }
    if (start < length) pieces.emplace_back(start, length);
    return pieces;
}

bool IsPasswordCharacter(wxUniChar c) {
    const wxUint32 code = c.GetValue();
    if (code < 0x20 || code == 0x7F) return false;
    if (code >= 0x80 && code < 0xA0) return false;  // C1 control characters
    if (code >= 0xD800 && code < 0xE000) return false;
    return code <= 0x10FFFF;
}

wxString PasswordCharacters(const wxString& text) {
    wxString kept;
    for (wxUniChar c : text)
        if (IsPasswordCharacter(c)) kept += c;
    return kept;
}

wxString TextAfterTypedCharacter(const wxString& text, long from, long to, wxUniChar c) {
    const long length = static_cast<long>(text.length());
    if (from > to) std::swap(from, to);
    from = std::max(0L, std::min(from, length));
    to = std::max(from, std::min(to, length));
    return text.Left(static_cast<size_t>(from)) + wxString(c) + text.Mid(static_cast<size_t>(to));
}

wxChar CertainTypedCharacter(int keyCode, int unicodeKey, bool shiftDown, bool controlDown, bool altDown) {
    if (shiftDown || controlDown || altDown) return 0;
    if (keyCode < 32 || keyCode > 126 || unicodeKey != keyCode) return 0;
    // Letters go down as capitals; unshifted, they type small ones.
    if (keyCode >= 'A' && keyCode <= 'Z') return wxChar(keyCode - 'A' + 'a');
    return wxChar(keyCode);
}

void TypingHistory::Reset(const wxString& text) {
    m_undo.clear();
    m_redo.clear();
    m_current.text = text;
    m_current.caret = long(text.length());
    m_typing = false;
    m_lastTyped = 0;
}

void TypingHistory::Changed(const wxString& text) {
    const wxString& before = m_current.text;
    if (text == before) return;
    // What changed: the part between the common start and the common end.
    size_t prefix = 0;
    const size_t shorter = std::min(text.length(), before.length());
    while (prefix < shorter && text[prefix] == before[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix && text[text.length() - 1 - suffix] == before[before.length() - 1 - suffix])
        ++suffix;
    const size_t inserted = text.length() - prefix - suffix;
    const size_t removed = before.length() - prefix - suffix;
    const bool oneTyped = inserted == 1 && removed == 0;
    const long caret = long(prefix + inserted);
    const wxUniChar typed = oneTyped ? text[prefix] : wxUniChar(0);
    // A character typed right after the last one goes on with its step,
    // unless it starts a new word.
    const bool goesOn = oneTyped && m_typing && long(prefix) == m_current.caret &&
                        !(IsWordDelimiter(m_lastTyped) && !IsWordDelimiter(typed));
    if (!goesOn) m_undo.push_back(m_current);
    m_redo.clear();
    m_current.text = text;
    m_current.caret = caret;
    m_typing = oneTyped;
    m_lastTyped = typed;
}

bool TypingHistory::Undo(State& shown) {
    if (m_undo.empty()) return false;
    m_redo.push_back(m_current);
    m_current = m_undo.back();
    m_undo.pop_back();
    m_typing = false;
    shown = m_current;
    return true;
}

bool TypingHistory::Redo(State& shown) {
    if (m_redo.empty()) return false;
    m_undo.push_back(m_current);
    m_current = m_redo.back();
    m_redo.pop_back();
    m_typing = false;
    shown = m_current;
    return true;
}

}  // namespace vostrell
