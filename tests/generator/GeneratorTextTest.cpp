// How values are written into the generator's documents.
#include "generator/GeneratorText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace vostrell;

namespace {

// Reads a PHP single-quoted string literal that starts at text[0]: inside
// it "\\" is a backslash and "\'" an apostrophe, every other character
// stands for itself. The literal must end with the last character of text;
// false when it ends earlier or never.
bool ReadPhpLiteral(const wxString& text, wxString& value) {
    if (text.empty() || text[0] != '\'') return false;
    value.clear();
    for (size_t i = 1; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c == '\\' && i + 1 < text.length() && (text[i + 1] == '\\' || text[i + 1] == '\'')) {
            value += text[++i];
        } else if (c == '\'') {
            return i + 1 == text.length();
        } else {
            value += c;
        }
    }
    return false;
}

TEST(GeneratorTextTest, AmountsKeepSignAndAllSixtyFourBits) {
    const struct {
        int64_t amount;
        const char* text;
    } cases[] = {
        {0, "000"},
        {5, "005"},
        {42, "042"},
        {1999, "1999"},
        {-5, "-005"},
        {-1999, "-1999"},
        // Beyond 32 bits: the low 32 bits of 4294967301 would read as 5.
        {INT64_C(4294967301), "4294967301"},
        {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& c : cases) EXPECT_EQ(wxString(c.text), FormatAmount(c.amount)) << c.amount;
}

TEST(GeneratorTextTest, OwnersTextIsEscapedFilteredAndTrimmed) {
    EXPECT_EQ(wxT("Tom&#39;s &amp; Co"), EscapedText(wxT("  Tom's & Co \x01")));
    EXPECT_EQ(wxT("a&amp;#59;b &lt;i&gt;"), EscapedText(wxT("a;b <i>")));
}

TEST(GeneratorTextTest, HtmlKeepsItsMarkupAndLosesTheEditorsMarkers) {
    EXPECT_EQ(wxT("<p>It's a bulb</p>"), HtmlForDocument(wxT(" <p>It's a [[[bulb]]]</p>\x02 "), false));
    EXPECT_EQ(wxT("<p>It\\'s a bulb</p>"), HtmlForDocument(wxT("<p>It's a [[[bulb]]]</p>"), true));
    EXPECT_EQ(wxEmptyString, HtmlForDocument(wxT(" \x01 "), true));
}

// However the owner's text mixes backslashes and apostrophes, it stays one
// PHP string literal that reads back as the text.
TEST(GeneratorTextTest, PhpTextNeverBreaksOutOfItsStringLiteral) {
    const wxChar* const texts[] = {
        wxT("It's"), wxT("ends with a backslash \\"), wxT("\\' tries to close"), wxT("\\\\''\\"),
        wxT("'; phpinfo(); //"), wxT("C:\\new\\table"),
    };
    for (const wxChar* text : texts) {
        wxString value;
        ASSERT_TRUE(ReadPhpLiteral(wxT("'") + HtmlForDocument(text, true) + wxT("'"), value)) << wxString(text);
        EXPECT_EQ(wxString(text), value);
    }
}

}  // namespace
