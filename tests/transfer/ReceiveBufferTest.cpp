// The system code page of the transfer engine: text sent to libcurl and the
// answers kept as text.
#include "transfer/ReceiveBuffer.h"

#include <gtest/gtest.h>

#include <string>

using namespace vostrell;

namespace {

struct CodePageCase {
    const char* name;
    std::string bytes;
    wxString text;
};

TEST(SystemCodePageTest, EveryByteDecodesAndEncodesBackToItself) {
    const CodePageCase cases[] = {
        {"ascii", "index.html", wxT("index.html")},
        {"latin-1 range", "Gr\xfc\xdf" "e \xa0\xff", wxString(L"Gr\u00fc\u00dfe \u00a0\u00ff")},
        {"euro and quotes", "\x80 \x84\x93\x94", wxString(L"\u20ac \u201e\u201c\u201d")},
        // The five bytes the code page leaves undefined: the control
        // characters of the same number, never "?".
        {"undefined bytes", "\x81\x8d\x8f\x90\x9d", wxString(L"\u0081\u008d\u008f\u0090\u009d")},
        {"undefined among text", "a\x81z", wxString(L"a\u0081z")},
        {"zero byte inside", std::string("a\0b", 3), wxString(L"a\u0000b", 3)},
    };
    for (const CodePageCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, FromSystemCodePage(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(c.bytes, ToSystemCodePage(c.text));
    }
    // All 256 bytes in one text.
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    const wxString decoded = FromSystemCodePage(all.data(), all.size());
    EXPECT_EQ(all.size(), decoded.length());
    EXPECT_EQ(wxString::npos, decoded.find(wxT('?'), 0x40));
    EXPECT_EQ(all, ToSystemCodePage(decoded));
}

TEST(SystemCodePageTest, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ("a?b?", ToSystemCodePage(wxString(L"a\u0416b\u4e2d")));
    EXPECT_EQ("", ToSystemCodePage(wxString()));
    EXPECT_TRUE(FromSystemCodePage(nullptr, 3).empty());
}

TEST(SystemCodePageTest, TakeTextDecodesAndFreesTheBuffer) {
    ReceiveBuffer buffer;
    ASSERT_TRUE(buffer.Append("caf\xe9 \x9d", 6));
    wxString text;
    buffer.TakeText(text);
    EXPECT_EQ(wxString(L"caf\u00e9 \u009d"), text);
    EXPECT_EQ(nullptr, buffer.data);
    EXPECT_EQ(0u, buffer.size);
}

}  // namespace
