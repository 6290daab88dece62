#include "foundation/MoneyHelpers.h"
#include "foundation/TextHelpers.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/translation.h>

#include <climits>
#include <vector>

using namespace vostrell;

namespace {

TEST(TextHelpers, CurrencyCodesAndSymbols) {
    struct Case {
        int index;
        const wchar_t* code;
        const wchar_t* symbol;
    };
    const Case cases[] = {
        {0, L"USD", L"$"},        {1, L"EUR", L"\u20AC"},  {2, L"GBP", L"\u00A3"},
        {3, L"JPY", L"\u00A5"},   {4, L"CAD", L"$C"},      {5, L"AUD", L"AU$"},
        {6, L"NZD", L"NZ$"},      {7, L"CHF", L"CHF"},     {8, L"HKD", L"HK$"},
        {9, L"SGD", L"S$"},       {10, L"SEK", L"kr"},     {11, L"DKK", L"Dkr"},
        {12, L"PLN", L"z\u0142"}, {13, L"NOK", L"kr"},     {14, L"HUF", L"Ft"},
        {15, L"CZK", L"K\u010D"}, {16, L"ILS", L"\u20AA"}, {17, L"MXN", L"Mex$"},
        {18, L"USD", L"$"},       {-1, L"USD", L"$"},      {INT_MIN, L"USD", L"$"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wxString(c.code), GetCurrencyCode(c.index)) << c.index;
        EXPECT_EQ(wxString(c.symbol), GetCurrencySymbol(c.index)) << c.index;
    }
}

TEST(TextHelpers, EnumerationWordsBothWays) {
    const wchar_t* status[] = {L"Active", L"Populated", L"SemiPopulated", L"Empty", L"LastStatus"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(wxString(status[i]), ProductStatusToString(i));
        EXPECT_EQ(i, StringToProductStatus(status[i]));
    }
    EXPECT_EQ(wxT("Active"), ProductStatusToString(5));
    EXPECT_EQ(wxT("Active"), ProductStatusToString(-1));
    EXPECT_EQ(0, StringToProductStatus(wxT("")));
    EXPECT_EQ(0, StringToProductStatus(wxT("empty")));

    const wchar_t* pages[] = {L"home", L"shophome", L"category", L"cart", L"staticpage"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(wxString(pages[i]), PageTypeToString(i));
        EXPECT_EQ(i, StringToPageType(pages[i]));
    }
    EXPECT_EQ(wxT("staticpage"), PageTypeToString(-1));
    EXPECT_EQ(wxT("staticpage"), PageTypeToString(9));
    EXPECT_EQ(4, StringToPageType(wxT("Home")));  // case-sensitive
    EXPECT_EQ(4, StringToPageType(wxT("")));

    EXPECT_EQ(wxT("cch_expand"), ExpandStateToString(1));
    EXPECT_EQ(wxT("cch_collapse"), ExpandStateToString(0));
    EXPECT_EQ(wxT("cch_collapse"), ExpandStateToString(2));

    EXPECT_EQ(wxT("default_quantity"), QuantityTypeToString(0));
    EXPECT_EQ(wxT("range_quantity"), QuantityTypeToString(1));
    EXPECT_EQ(wxT("choose_quantity"), QuantityTypeToString(2));
    EXPECT_EQ(wxT(""), QuantityTypeToString(3));
    EXPECT_EQ(wxT(""), QuantityTypeToString(-1));
}

TEST(TextHelpers, EscapingHelpers) {
    struct Case {
        const wchar_t* input;
        const wchar_t* expected;
    };
    const Case xml[] = {
        {L"", L""},
        {L"plain text 1", L"plain text 1"},
        {L"a;b&c", L"a&amp;#59;b&amp;c"},  // ';' first, so its '&' is escaped again
        {L"'\"\\", L"&#39;&#34;&#92;"},  // escaped after '&', so kept whole
        {L"http://x/y?a*b", L"http&#58;&#47;&#47;x&#47;y&#63;a&#42;b"},
        {L"<b>", L"&lt;b&gt;"},
        {L"&amp;", L"&amp;amp&amp;#59;"},
    };
    for (const Case& c : xml) EXPECT_EQ(wxString(c.expected), EscapeXmlEntities(c.input)) << c.input;

    const Case identifiers[] = {
        {L"Page 1 (new)", L"Page_1_new"},
        {L"  ", L"__"},
        {L"\u00DCber uns", L"ber_uns"},
        {L"a-b.c\td", L"abcd"},
        {L"", L""},
    };
    for (const Case& c : identifiers)
        EXPECT_EQ(wxString(c.expected), MakeIdentifier(c.input)) << c.input;

    const Case filtered[] = {
        {L"  \t\r\n ", L""},
        {L" \x01\x02 \x1F ", L""},
        {L"  a\x01" L"b\tc\r\nd  ", L"ab\tc\r\nd"},
        {L"x\uFFFEy\uFFFFz\uFFFD", L"xyz\uFFFD"},
        {L"\uD7FF\uE000", L"\uD7FF\uE000"},
    };
    for (const Case& c : filtered)
        EXPECT_EQ(wxString(c.expected), FilterXmlChars(c.input)) << c.expected;
    // Characters beyond U+FFFF are kept whole; a stray surrogate half (which
    // no valid text holds) and anything beyond Unicode are dropped.
    struct CodeCase {
        std::vector<wxUint32> input, expected;
    };
    const CodeCase codes[] = {
        {{'a', 0x1F600, 'b'}, {'a', 0x1F600, 'b'}},
        {{0x10000, 0x1F335, 0x10FFFF}, {0x10000, 0x1F335, 0x10FFFF}},
        {{'x', 0xD83C, 'y', 0xDF35, 'z'}, {'x', 'y', 'z'}},
        {{'x', 0x110000, 'y'}, {'x', 'y'}},
    };
    for (const CodeCase& c : codes) {
        wxString input, expected;
        for (wxUint32 code : c.input) input += wxUniChar(code);
        for (wxUint32 code : c.expected) expected += wxUniChar(code);
        EXPECT_EQ(expected, FilterXmlChars(input)) << expected.utf8_str().data();
    }
}

TEST(TextHelpers, NumbersFromAndToText) {
    struct Case {
        const wchar_t* text;
        int expected;
    };
    const Case longs[] = {
        {L"", 0},           {L"abc", 0},       {L"  42", 42},     {L"-17x", -17},
        {L"+8", 8},         {L"- 8", 0},       {L"12.9", 12},     {L"\t\n7", 7},
        {L"2147483647", INT_MAX}, {L"2147483648", INT_MAX}, {L"99999999999999999999", INT_MAX},
        {L"-2147483648", INT_MIN}, {L"-2147483649", INT_MIN},
    };
    for (const Case& c : longs) EXPECT_EQ(c.expected, StringToLong(c.text)) << c.text;

    const Case versions[] = {
        {L"3.5.2", 350002},  {L"3.5", 350000},    {L"1.10.0", 200000}, {L"2.0.0", 200000},
        {L"3", 300000},      {L"", 0},            {L"x.y.z", 0},       {L"3.5.2.7", 350002},
        {L" 4.1.12", 410012}, {L"99999.0.0", INT_MAX},
    };
    for (const Case& c : versions) EXPECT_EQ(c.expected, ParseVersionNumber(c.text)) << c.text;

    EXPECT_EQ(wxT("005"), ZeroPad3(5));
    EXPECT_EQ(wxT("007"), ZeroPad3(7));
    EXPECT_EQ(wxT("000"), ZeroPad3(0));
    EXPECT_EQ(wxT("042"), ZeroPad3(42));
    EXPECT_EQ(wxT("100"), ZeroPad3(100));
    EXPECT_EQ(wxT("1234"), ZeroPad3(1234));
    EXPECT_EQ(wxT("-12"), IntToString(-12));
    EXPECT_EQ(wxT("1"), BoolToString(true));
    EXPECT_EQ(wxT("0"), BoolToString(false));
}

// Loads one compiled catalogue of the build's data folder.
class CatalogueLoader : public wxTranslationsLoader {
public:
    explicit CatalogueLoader(const wxString& path) : m_path(path) {}
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override {
        return wxMsgCatalog::CreateFromFile(m_path, domain);
    }
    wxArrayString GetAvailableTranslations(const wxString&) const override { return {}; }

private:
    wxString m_path;
};

TEST(TextHelpers, SearchFieldNamesAndVersionAreTranslated) {
    const wchar_t* english[] = {L"All Fields",     L"Title",          L"Short Description",
                                L"Long Description", L"Label Option 1", L"Label Option 2",
                                L"Main Page Products", L"Reference Code"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(wxString(english[i]), GetSearchFieldName(i));
    EXPECT_EQ(wxT("All Fields"), GetSearchFieldName(8));
    EXPECT_EQ(wxT("All Fields"), GetSearchFieldName(-1));

    const wxString mo = test::DataDir() + wxT("/Languages/Spanish.mo");
    ASSERT_TRUE(wxFileName::FileExists(mo)) << mo;
    auto* spanish = new wxTranslations;  // the toolkit owns it
    spanish->SetLoader(new CatalogueLoader(mo));
    spanish->SetLanguage(wxT("es"));
    wxTranslations::Set(spanish);
    ASSERT_TRUE(spanish->AddCatalog(wxT("vostrell")));
    EXPECT_EQ(wxString::FromUTF8("Todos los campos"), GetSearchFieldName(0));
    EXPECT_EQ(wxString::FromUTF8("C\xC3\xB3" "digo de referencia"), GetSearchFieldName(7));
    EXPECT_EQ(wxString::FromUTF8("Versi\xC3\xB3n 3.5, Build 2357"), GetVersionString(false));
    EXPECT_EQ(wxT("3.5.2357"), GetVersionString(true));
    wxTranslations::Set(nullptr);
}

// Extents of a text whose every character is 10 pixels wide.
std::vector<int> EvenExtents(const wxString& text) {
    std::vector<int> extents;
    for (size_t i = 0; i < text.length(); ++i) extents.push_back(10 * static_cast<int>(i + 1));
    return extents;
}

// Text drawn in a width (a tip, a line of the progress list) and text shown
// as it is (a message box): both broken at blanks the same way.
TEST(TextHelpers, WrapsAtBlanks) {
    struct Case {
        const char* text;
        int width;
        std::vector<wxString> lines;
    };
    const Case cases[] = {
        {"one line", 20, {wxT("one line")}},
        {"aaa bbb ccc", 7, {wxT("aaa bbb"), wxT("ccc")}},
        {"aaa bbb ccc", 3, {wxT("aaa"), wxT("bbb"), wxT("ccc")}},
        {"aaa bbb ccc", 11, {wxT("aaa bbb ccc")}},
        // A word wider than the line keeps a line of its own, whole.
        {"a verylongword b", 5, {wxT("a"), wxT("verylongword"), wxT("b")}},
        {"verylongword", 5, {wxT("verylongword")}},
        {"", 5, {wxT("")}},
    };
    for (const Case& c : cases) {
        const wxString text = wxString::FromUTF8(c.text);
        // Measured in pixels, ten a character.
        EXPECT_EQ(c.lines, WrapAtBlanks(text, EvenExtents(text), c.width * 10)) << c.text;
        // Counted in characters, and the lines of a text each on its own.
        wxString joined;
        for (const wxString& line : c.lines) joined << line << wxT("\n");
        joined.RemoveLast();
        EXPECT_EQ(joined + wxT("\n\n") + joined, WrapAtBlanks(text + wxT("\n\n") + text, c.width)) << c.text;
    }
}

}  // namespace

namespace vostrell {
namespace {

TEST(TextHelpersEmail, WhatReadsAsOneEmailAddress) {
    const struct {
        const wchar_t* text;
        bool address;
    } rows[] = {
        {L"owner@garden.example", true},  {L" owner@garden.example ", true}, {L"a.b+c@shop.co.uk", true},
        {L"not an email", false},         {L"", false},                      {L"owner@", false},
        {L"@garden.example", false},      {L"owner@garden", false},          {L"owner@@garden.example", false},
        {L"own er@garden.example", false}, {L"owner@garden.example.", false}, {L"owner@.garden.example", false},
        {L"owner@garden..example", false}, {L"a@b@c.example", false},       {L"owner@garden.example\t", true},
    };
    for (const auto& row : rows) EXPECT_EQ(row.address, IsEmailAddress(row.text)) << wxString(row.text);
}

}  // namespace
}  // namespace vostrell

namespace vostrell {
namespace {

// Where a right-to-left run is set apart from the text around it; in the
// expected column "[" and "]" stand for the isolates U+2068 and U+2069.
TEST(TextHelpersDirection, RightToLeftRunsOfALeftToRightTextAreIsolated) {
    const struct {
        const char* text;  // UTF-8
        const char* shown;
    } rows[] = {
        // Nothing to do: left to right only, accents, emoji, empty.
        {"Garden hose 25 m", "Garden hose 25 m"},
        {"Caf\xC3\xA9 cr\xC3\xA8me \xE2\x80\x94 12,50 \xE2\x82\xAC", "Caf\xC3\xA9 cr\xC3\xA8me \xE2\x80\x94 12,50 \xE2\x82\xAC"},
        {"\xF0\x9F\x8C\xB5 Cactus \xF0\x9F\x8C\xB8", "\xF0\x9F\x8C\xB5 Cactus \xF0\x9F\x8C\xB8"},
        {"", ""},
        // The reported title: the number after the Hebrew word stays outside it.
        {"Taza \xC2\xAB\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\xC2\xBB 350 ml",
         "Taza \xC2\xAB[\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D]\xC2\xBB 350 ml"},
        // Two Hebrew words and a number between them make one run.
        {"Mug \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 2 \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D 350 ml",
         "Mug [\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 2 \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D] 350 ml"},
        // Two runs parted by a Latin word.
        {"A \xD7\x90 B \xD7\x91 C", "A [\xD7\x90] B [\xD7\x91] C"},
        // Arabic with digits inside and a run at the very end.
        {"Cup \xD9\x83\xD9\x88\xD8\xA8 350 \xD9\x85\xD9\x84", "Cup [\xD9\x83\xD9\x88\xD8\xA8 350 \xD9\x85\xD9\x84]"},
        // Emoji next to a Hebrew word in a Latin text.
        {"\xF0\x9F\x8C\xB5 Cactus \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xF0\x9F\x8C\xB8 3",
         "\xF0\x9F\x8C\xB5 Cactus [\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D] \xF0\x9F\x8C\xB8 3"},
        // Right to left from its first letter: shown as a whole right to left.
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 350 ml", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 350 ml"},
        {"\xD9\x83\xD9\x88\xD8\xA8 350 \xD9\x85\xD9\x84", "\xD9\x83\xD9\x88\xD8\xA8 350 \xD9\x85\xD9\x84"},
        {"2 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "2 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
    };
    for (const auto& row : rows) {
        wxString expected = wxString::FromUTF8(row.shown);
        expected.Replace(wxT("["), wxString(wxUniChar(0x2068)));
        expected.Replace(wxT("]"), wxString(wxUniChar(0x2069)));
        EXPECT_EQ(expected, IsolateRightToLeftRuns(wxString::FromUTF8(row.text))) << row.text;
    }
}

}  // namespace
}  // namespace vostrell
