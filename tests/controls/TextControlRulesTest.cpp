// The text fields' rules that need no window, as tables.
#include "controls/TextControlRules.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vostrell {
namespace {

TEST(NumericText, ParseNumericTextTable) {
    struct Case {
        const wchar_t* text;
        int digits;
        wxChar decimal;
        int64_t expected;
    } cases[] = {
        {L"12", 4, '.', 120000},
        {L"12.5", 4, '.', 125000},
        {L"0.0001", 4, '.', 1},
        {L"9999.9999", 4, '.', 99999999},
        {L"10000", 4, '.', 100000000},
        {L"", 4, '.', 0},
        {L".", 4, '.', 0},
        {L".25", 4, '.', 2500},
        {L"12.", 2, '.', 1200},
        {L"12,5", 4, ',', 125000},
        // With a comma as the decimal character a full stop is no separator:
        // reading stops there.
        {L"12.5", 4, ',', 12},
        {L"7", 0, '.', 7},
        // Extra decimals are cut, not turned into a value ten times as big.
        {L"1.23456", 4, '.', 12345},
        {L"12a4", 2, '.', 12},
        // Beyond 64 bits the value is the largest one, so it is over any maximum.
        {L"99999999999999999999", 0, '.', std::numeric_limits<int64_t>::max()},
        {L"922337203685477.5808", 4, '.', std::numeric_limits<int64_t>::max()},
        {L"922337203685477.5807", 4, '.', std::numeric_limits<int64_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ParseNumericText(c.text, c.digits, c.decimal))
            << wxString(c.text) << " digits " << c.digits;
}

TEST(TextLimits, CharacterLimitAndRestoredCaret) {
    EXPECT_EQ(LimitCheck::Within, CheckCharacterLimit(0, 5));
    EXPECT_EQ(LimitCheck::Within, CheckCharacterLimit(5, 5));
    EXPECT_EQ(LimitCheck::Refused, CheckCharacterLimit(6, 5));
    EXPECT_EQ(LimitCheck::Truncated, CheckCharacterLimit(10, 5));
    EXPECT_EQ(LimitCheck::Refused, CheckCharacterLimit(1, 0));
    EXPECT_EQ(LimitCheck::Truncated, CheckCharacterLimit(2, -3));

    // caret, refused length, restored length -> caret
    struct Case {
        long caret;
        size_t refused, restored;
        long expected;
    } cases[] = {
        {1, 1, 0, 0},  // a lone refused character: back to the start
        {6, 6, 5, 5},  // a sixth typed character: one step back
        {3, 4, 5, 4},  // a deletion refused: one step on
        {0, 4, 3, 0},  // never before the start
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, RestoredCaret(c.caret, c.refused, c.restored)) << c.caret;
}

// What a typed key would leave in a field, judged before the key reaches it.
TEST(TypedKeys, TextAfterATypedCharacterAndWhichKeysType) {
    struct Case {
        const wchar_t* text;
        long from, to;
        wxChar typed;
        const wchar_t* expected;
    } cases[] = {
        {L"12.50", 0, 5, '-', L"-"},        // over the whole selection
        {L"12.50", 5, 5, '9', L"12.509"},   // at the end
        {L"12.50", 2, 2, 'x', L"12x.50"},   // at the caret
        {L"12.50", 5, 0, '7', L"7"},        // a selection made leftwards
        {L"9", 0, 1, '-', L"-"},
        {L"abc", 1, 99, 'Z', L"aZ"},        // a selection past the end
        {L"", 0, 0, 'a', L"a"},
        {L"abc", -3, 1, 'Z', L"Zbc"},       // a position before the start
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxString(c.expected), TextAfterTypedCharacter(c.text, c.from, c.to, c.typed))
            << c.text << " " << c.from << "-" << c.to;

    // Only an unshifted printable key is certain of its character as it
    // goes down; with a modifier the layout decides.
    struct Key {
        int code, unicode;
        bool shift, control, alt;
        wxChar typed;
    } keys[] = {
        {'-', '-', false, false, false, '-'},
        {'7', '7', false, false, false, '7'},
        {'A', 'A', false, false, false, 'a'},
        {'.', '.', false, false, false, '.'},
        {'=', '=', true, false, false, 0},     // Shift+= is "+" here, something else elsewhere
        {'7', '7', true, false, false, 0},     // AZERTY types the digit with Shift
        {'A', 'A', false, true, false, 0},     // Ctrl+A
        {'Q', 'Q', false, false, true, 0},     // AltGr+Q
        {WXK_BACK, WXK_BACK, false, false, false, 0},
        {WXK_DELETE, WXK_DELETE, false, false, false, 0},
        {WXK_NUMPAD7, '7', false, false, false, 0},
        {WXK_LEFT, WXK_NONE, false, false, false, 0},
    };
    for (const Key& k : keys)
        EXPECT_EQ(k.typed, CertainTypedCharacter(k.code, k.unicode, k.shift, k.control, k.alt)) << k.code;
}

TEST(SelectAllRules, TripleClickWindowAndCtrlA) {
    EXPECT_TRUE(IsTripleClick(1000, 1000));
    EXPECT_TRUE(IsTripleClick(1000, 1099));
    EXPECT_FALSE(IsTripleClick(1000, 1100));
    EXPECT_FALSE(IsTripleClick(1000, 5000));
    EXPECT_TRUE(IsTripleClick(1000, 900));  // the clock went back

    EXPECT_TRUE(IsSelectAllKey('A', true));
    EXPECT_FALSE(IsSelectAllKey('A', false));
    EXPECT_FALSE(IsSelectAllKey('B', true));
}

TEST(SelectAllRules, DeleteCommandRange) {
    struct Case {
        long selFrom, selTo, caret, length;
        bool removes;
        long from, to;
    } cases[] = {
        {1, 3, 3, 5, true, 1, 3},    // the selection
        {2, 2, 2, 5, true, 2, 3},    // the character after the caret
        {5, 5, 5, 5, false, 0, 0},   // at the end nothing
        {0, 0, 0, 0, false, 0, 0},   // empty text
    };
    for (const Case& c : cases) {
        long from = 0, to = 0;
        EXPECT_EQ(c.removes, DeleteCommandRange(c.selFrom, c.selTo, c.caret, c.length, from, to));
        if (c.removes) {
            EXPECT_EQ(c.from, from);
            EXPECT_EQ(c.to, to);
        }
    }
}

TEST(SpellingWords, WordAroundTheCaretAndPieces) {
    const wxString text = wxT("Helo wrld, 2nd.");
    long from = -1, to = -1;
    ASSERT_TRUE(FindWordAround(text, 2, from, to));
    EXPECT_EQ(0, from);
    EXPECT_EQ(4, to);
    ASSERT_TRUE(FindWordAround(text, 5, from, to));  // on the first letter
    EXPECT_EQ(5, from);
    EXPECT_EQ(9, to);
    ASSERT_TRUE(FindWordAround(text, 4, from, to));  // on the blank: an empty word after "Helo"
    EXPECT_EQ(0, from);
    EXPECT_EQ(4, to);
    // Digits belong to the word: "2nd" is one.
    ASSERT_TRUE(FindWordAround(text, 12, from, to));
    EXPECT_EQ(11, from);
    EXPECT_EQ(14, to);
    EXPECT_FALSE(FindWordAround(text, static_cast<long>(text.length()), from, to));
    EXPECT_FALSE(FindWordAround(text, -1, from, to));

    const auto pieces = SplitAtDelimiters(wxT("ab, cd"));
    ASSERT_EQ(3u, pieces.size());
    EXPECT_EQ(std::make_pair(0L, 2L), pieces[0]);
    EXPECT_EQ(std::make_pair(3L, 3L), pieces[1]);  // between ',' and ' '
    EXPECT_EQ(std::make_pair(4L, 6L), pieces[2]);
    EXPECT_TRUE(SplitAtDelimiters(wxT("")).empty());
}

// The texts of a case (UTF-8).
std::vector<wxString> FromUtf8(const std::vector<const char*>& texts) {
    std::vector<wxString> converted;
    for (const char* text : texts) converted.push_back(wxString::FromUTF8(text));
    return converted;
}

// The words the splitter finds in the text, in their order.
std::vector<wxString> WordsOf(const wxString& text) {
    std::vector<wxString> words;
    for (const auto& piece : SplitAtDelimiters(text))
        if (piece.second > piece.first) words.push_back(text.Mid(piece.first, piece.second - piece.first));
    return words;
}

// The word around each character of a piece the splitter gives is that
// piece.
void ExpectEachWordFoundAroundItsCharacters(const wxString& text) {
    for (const auto& piece : SplitAtDelimiters(text)) {
        long from = -1, to = -1;
        for (long at = piece.first; at < piece.second; ++at) {
            ASSERT_TRUE(FindWordAround(text, at, from, to)) << "@ " << at;
            EXPECT_EQ(piece, std::make_pair(from, to)) << "@ " << at;
        }
    }
}

// The words of texts as owners write them in every language: the marks of
// each language separate words, the apostrophes and hyphens inside a word
// stay in it.
TEST(SpellingWords, WordsAreSplitAtTheSeparatorsOfEveryLanguage) {
    struct Case {
        const char* text;  // UTF-8
        std::vector<const char*> words;
    };
    const Case cases[] = {
        {"hello\xF0\x9F\x8C\xB1", {"hello"}},                      // an emoji after
        {"\xF0\x9F\x8C\xB1hello", {"hello"}},                      // and before
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDhello", {"hello"}},      // with its skin tone
        {"hello\xE2\x9D\xA4\xEF\xB8\x8Fworld", {"hello", "world"}},  // a heart with its variation selector
        {"\xC2\xABhello\xC2\xBB", {"hello"}},                      // guillemets
        {"\xE2\x80\x9Ehello\xE2\x80\x9C \xE2\x80\x9Chello\xE2\x80\x9D \xE2\x80\xB9hi\xE2\x80\xBA", {"hello", "hello", "hi"}},
        {"\xC2\xA1hello! \xC2\xBFqu\xC3\xA9 tal?", {"hello", "qu\xC3\xA9", "tal"}},
        {"hello\xE2\x80\xA6", {"hello"}},                           // the ellipsis
        {"caf\xC3\xA9\xE2\x80\x94t\xC3\xA9 \xE2\x80\x93 leche", {"caf\xC3\xA9", "t\xC3\xA9", "leche"}},  // dashes
        {"\"hello\" 'hello' \xE2\x80\x98hello\xE2\x80\x99", {"hello", "hello", "hello"}},
        {"don't l'eau dell\xE2\x80\x99Italia", {"don't", "l'eau", "dell\xE2\x80\x99Italia"}},
        {"well-known x-ray -hello- a--b", {"well-known", "x-ray", "hello", "a", "b"}},
        {"col\xC2\xB7lecci\xC3\xB3", {"col\xC2\xB7lecci\xC3\xB3"}},                  // the Catalan l·l
        {"2nd 500ml MP3 12,50 \xE2\x82\xAC", {"2nd", "500ml", "MP3", "12", "50"}},
        {"m\xC2\xB2 cafe\xCC\x81", {"m\xC2\xB2", "cafe\xCC\x81"}},                  // ² and a combining accent
        {"\xD0\xBC\xD0\xB8\xD1\x80, \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D. \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85\xD8\x9F", {"\xD0\xBC\xD0\xB8\xD1\x80", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"}},
        {"\xE3\x80\x8C\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x80\x8D\xE3\x80\x82", {"\xE6\x9D\xB1\xE4\xBA\xAC"}},  // 「東京」。
        {"a\tb\r\nc (d) [e] {f} <g> h/i_j", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const wxString text = wxString::FromUTF8(c.text);
        EXPECT_EQ(FromUtf8(c.words), WordsOf(text)) << c.text;
        // The word around each character of a word is that word.
        ASSERT_NO_FATAL_FAILURE(ExpectEachWordFoundAroundItsCharacters(text));
    }
    // What ends the word typed before it: the separators, never a letter, a
    // digit, an accent or the apostrophes and hyphens that may stand inside.
    for (const wxChar c : {wxChar(' '), wxChar('!'), wxChar(0xA1), wxChar(0xBF), wxChar(0xAB), wxChar(0xBB),
                           wxChar(0x2026), wxChar(0x2014), wxChar(0x201E), wxChar(0x1F331)})
        EXPECT_TRUE(IsWordDelimiter(c)) << int(c);
    for (const wxChar c : {wxChar('a'), wxChar(0xF1), wxChar('7'), wxChar(0x301), wxChar('\''), wxChar('-'),
                           wxChar(0x2019)})
        EXPECT_FALSE(IsWordDelimiter(c)) << int(c);
}

// Lines of shop texts that hold addresses: the parts of an address are no
// words for the spelling check, the words around it are; what only looks
// like an address (a sentence missing its blank, a price, an abbreviation)
// stays words.
TEST(SpellingWords, AddressesAreNoWords) {
    struct Case {
        const char* line;  // UTF-8
        std::vector<const char*> words;
        std::vector<const char*> addresses;
    };
    const Case cases[] = {
        {"Pruebe el caf\xC3\xA9: https://example.com/cafe?a=1&b=2.",
         {"Pruebe", "el", "caf\xC3\xA9"}, {"https://example.com/cafe?a=1&b=2"}},
        {"See example.com/cafe?a=1&b=2 for details", {"See", "for", "details"}, {"example.com/cafe?a=1&b=2"}},
        {"M\xC3\xA1s en www.tienda-verde.es/te o escriba a pedidos@tienda-verde.es.",
         {"M\xC3\xA1s", "en", "o", "escriba", "a"}, {"www.tienda-verde.es/te", "pedidos@tienda-verde.es"}},
        {"Visit example.com or tienda.es today!", {"Visit", "or", "today"}, {"example.com", "tienda.es"}},
        {"WWW.EXAMPLE.COM, ftp://files.example.com/list.txt and http://localhost:8080/admin",
         {"and"}, {"WWW.EXAMPLE.COM", "ftp://files.example.com/list.txt", "http://localhost:8080/admin"}},
        {"Tea (https://en.wikipedia.org/wiki/Tea_(drink)), then more", {"Tea", "then", "more"},
         {"https://en.wikipedia.org/wiki/Tea_(drink)"}},
        {"Write to mailto:ana.lopez@example.com, please", {"Write", "to", "please"},
         {"mailto:ana.lopez@example.com"}},
        {"Link: <https://example.com/cafe> \xC2\xABwww.ejemplo.es\xC2\xBB \xE2\x80\x9C" "example.org\xE2\x80\x9D",
         {"Link"}, {"https://example.com/cafe", "www.ejemplo.es", "example.org"}},
        {"Bestellung an ana.m\xC3\xBCller@beispiel.de senden", {"Bestellung", "an", "senden"},
         {"ana.m\xC3\xBCller@beispiel.de"}},
        {"https://ejemplo.es/caf\xC3\xA9-con-leche?az\xC3\xBA" "car=s\xC3\xAD", {},
         {"https://ejemplo.es/caf\xC3\xA9-con-leche?az\xC3\xBA" "car=s\xC3\xAD"}},
        // Words, not addresses.
        {"Plant in autumn.Bloom in spring, tall.the end", {"Plant", "in", "autumn", "Bloom", "in", "spring", "tall",
                                                           "the", "end"}, {}},
        {"Price 3.50 or 12.5kg, e.g. and/or km/h i.e. U.S.A.",
         {"Price", "3", "50", "or", "12", "5kg", "e", "g", "and", "or", "km", "h", "i", "e", "U", "S", "A"}, {}},
        {"@tiendaverde on social media, ana@ or @ alone", {"tiendaverde", "on", "social", "media", "ana", "or",
                                                           "alone"}, {}},
        {"Read: http:// and www. alone", {"Read", "http", "and", "www", "alone"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const wxString text = wxString::FromUTF8(c.line);
        EXPECT_EQ(FromUtf8(c.words), WordsOf(text)) << c.line;
        std::vector<wxString> foundAddresses;
        for (const auto& range : AddressRanges(text))
            foundAddresses.push_back(text.Mid(range.first, range.second - range.first));
        EXPECT_EQ(FromUtf8(c.addresses), foundAddresses) << c.line;
        // The word around each character: none inside an address, else the
        // word the splitter gives.
        for (const auto& range : AddressRanges(text)) {
            long from = -1, to = -1;
            for (long at = range.first; at < range.second; ++at)
                EXPECT_FALSE(FindWordAround(text, at, from, to)) << c.line << " @ " << at;
        }
        ASSERT_NO_FATAL_FAILURE(ExpectEachWordFoundAroundItsCharacters(text));
    }
    // The caret on the blank right behind an address finds no word in it.
    const wxString line = wxT("Go to www.example.com now");
    long from = -1, to = -1;
    ASSERT_TRUE(FindWordAround(line, 21, from, to));
    EXPECT_EQ(21, from);
    EXPECT_EQ(21, to);
}

TEST(PasswordCharacters, OnlyPrintableCharacters) {
    for (wxChar c : {wxChar('a'), wxChar(' '), wxChar('~'), wxChar(0xE9), wxChar(0x20AC)})
        EXPECT_TRUE(IsPasswordCharacter(c)) << int(c);
    for (wxChar c : {wxChar(3), wxChar(8), wxChar('\t'), wxChar('\n'), wxChar('\r'), wxChar(22),
                     wxChar(27), wxChar(0x7F), wxChar(0x85)})
        EXPECT_FALSE(IsPasswordCharacter(c)) << int(c);
    EXPECT_EQ(wxString(wxT("se cret ")), PasswordCharacters(wxT("se cret \r\n")));
    EXPECT_EQ(wxString(wxT("ab")), PasswordCharacters(wxT("\ta\x7f" "b")));
}

}  // namespace
}  // namespace vostrell

namespace vostrell {
namespace {

// The field's own history: typed characters are a step a word at a time,
// a cut or a paste a step of its own; undo and redo walk them both ways and
// a new change after an undo drops what could be redone.
TEST(TypingHistoryRules, WordsCutsAndPastesAreStepsBothWays) {
    TypingHistory history;
    history.Reset(wxEmptyString);
    wxString typed;
    for (const wxChar c : wxString(wxT("Garden Hose"))) {
        typed += c;
        history.Changed(typed);
    }
    history.Changed(wxT("Garden "));      // "Hose" cut
    history.Changed(wxT("Garden Hose"));  // and pasted back
    struct Step {
        bool undo;
        bool done;
        const wxChar* shown;
        long caret;
    };
    const Step steps[] = {
        {true, true, wxT("Garden "), 7},      {true, true, wxT("Garden Hose"), 11},
        {true, true, wxT("Garden "), 7},      {true, true, wxT(""), 0},
        {true, false, wxT(""), 0},            {false, true, wxT("Garden "), 7},
        {false, true, wxT("Garden Hose"), 11}, {false, true, wxT("Garden "), 7},
        {false, true, wxT("Garden Hose"), 11}, {false, false, wxT("Garden Hose"), 11},
    };
    int row = 0;
    for (const Step& step : steps) {
        TypingHistory::State shown;
        const bool done = step.undo ? history.Undo(shown) : history.Redo(shown);
        EXPECT_EQ(step.done, done) << "row " << row;
        if (done) {
            EXPECT_EQ(wxString(step.shown), shown.text) << "row " << row;
            EXPECT_EQ(step.caret, shown.caret) << "row " << row;
        }
        EXPECT_EQ(wxString(step.shown), history.Current()) << "row " << row;
        ++row;
    }
    // A change after two undos: Redo has nothing left.
    TypingHistory::State shown;
    ASSERT_TRUE(history.Undo(shown));
    ASSERT_TRUE(history.Undo(shown));
    history.Changed(wxT("Garden Tap"));
    EXPECT_FALSE(history.CanRedo());
    ASSERT_TRUE(history.Undo(shown));
    EXPECT_EQ(wxT("Garden Hose"), shown.text);
    // Typing in the middle is a step of its own, and so is a text the
    // program set.
    history.Reset(wxT("ab"));
    history.Changed(wxT("axb"));
    history.Changed(wxT("axyb"));
    ASSERT_TRUE(history.Undo(shown));
    EXPECT_EQ(wxT("ab"), shown.text);
    EXPECT_FALSE(history.CanUndo());
}

}  // namespace
}  // namespace vostrell
