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

// Bytes that are no UTF-8 are read as Windows-1252 without the locale.
TEST(SystemCodePageTest, BytesThatAreNoUtf8DecodeThroughWindows1252WithoutTheLocale) {
    const CodePageCase cases[] = {
        {"ascii", "index.html", wxT("index.html")},
        {"latin-1 range", "Gr\xfc\xdf" "e \xa0\xff", wxString(L"Gr\u00fc\u00dfe \u00a0\u00ff")},
        {"euro and quotes", "\x80 \x84\x93\x94", wxString(L"\u20ac \u201e\u201c\u201d")},
        // The five bytes the code page leaves undefined: the control
        // characters of the same number, never "?".
        {"undefined bytes", "\x81\x8d\x8f\x90\x9d", wxString(L"\u0081\u008d\u008f\u0090\u009d")},
        {"undefined among text", "a\x81z", wxString(L"a\u0081z")},
        {"undefined beside UTF-8", "\x9d\xc3\xa9\x8f", wxString(L"\u009d\u00e9\u008f")},
        {"zero byte inside", std::string("a\0b", 3), wxString(L"a\u0000b", 3)},
    };
    for (const CodePageCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, FromSystemCodePage(c.bytes.data(), c.bytes.size()));
    }
    // Every byte in one text (no two of them form a UTF-8 sequence): each
    // becomes one character, none of them "?".
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    const wxString decoded = FromSystemCodePage(all.data(), all.size());
    EXPECT_EQ(all.size(), decoded.length());
    EXPECT_EQ(wxString::npos, decoded.find(wxT('?'), 0x40));
    EXPECT_EQ(wxString(L"\u20ac\u0081\u201a"), decoded.Mid(0x7f, 3));
}

// What travels to the server is UTF-8, so any text comes back as itself,
// the control characters of the undefined bytes included.
TEST(SystemCodePageTest, SentTextIsUtf8AndReadsBackAsItself) {
    const wxString texts[] = {
        wxString(L"caf\u00e9 \u20ac"),
        wxString(L"\u0081\u008d\u008f\u0090\u009d"),
        wxString(L"a\u0416b\u4e2d \U0001F600"),
        wxString(L"a\u0000b", 3),
    };
    for (const wxString& text : texts) {
        const std::string bytes = ToSystemCodePage(text);
        EXPECT_EQ(std::string(text.utf8_str().data(), text.utf8_str().length()), bytes);
        EXPECT_EQ(text, FromSystemCodePage(bytes.data(), bytes.size()));
    }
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
