// Names on servers are UTF-8: what the engine sends (URLs, commands) is the
// names' UTF-8, and what it reads (listings, index pages, replies) is decoded
// from UTF-8, a byte sequence that is not UTF-8 being read as Windows-1252.
// Index pages give their names percent-encoded in links; the engine decodes
// them so that a listed name is the file's name.
#include "transfer/ReceiveBuffer.h"
#include "transfer/folderHelper.h"
#include "transfer/ftpWorkerCmdBase.h"

#include <gtest/gtest.h>

#include <string>

namespace vostrell {
namespace {

wxString U(const char* text) { return wxString::FromUTF8(text); }
std::string U8(const wxString& text) { return std::string(text.utf8_str().data()); }

TEST(RemoteNames, ReceivedBytesAreUtf8WithWindows1252ForTheRest) {
    struct Row {
        std::string bytes;
        const char* text;  // UTF-8
    } rows[] = {
        {"caf\xC3\xA9 menu.txt", "caf\u00e9 menu.txt"},
        {"d\xC3\xA9j\xC3\xA0 vu.txt", "d\u00e9j\u00e0 vu.txt"},
        // An old Windows program's name, and both kinds on one line.
        {"d\xE9j\xE0 vu.txt", "d\u00e9j\u00e0 vu.txt"},
        {"\xC3\xA9 and \xE9", "\u00e9 and \u00e9"},
        {"\x80 5", "\u20ac 5"},
        // No valid sequence: a cut one, an overlong form, a surrogate.
        {"end\xC3", "end\u00c3"},
        {"\xC0\xAF", "\u00c0\u00af"},
        {"\xED\xA0\x80", "\u00ed\u00a0\u20ac"},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(U8(FromSystemCodePage(row.bytes.data(), row.bytes.size())), std::string(row.text));
    }
    EXPECT_EQ(ToSystemCodePage(U("caf\u00e9 \u20ac")), "caf\xC3\xA9 \xE2\x82\xAC");
    // A URL carries the UTF-8 bytes, escaped.
    EXPECT_EQ(ftpWorkerCmdBase::EscapeUrlPath(U("caf\u00e9 menu.txt")), wxT("caf%C3%A9%20menu.txt"));
    EXPECT_EQ(ftpWorkerCmdBase::BuildEscapedUrl(U("ftp://u:p@host/shop/d\u00e9j\u00e0 vu.txt")),
              wxT("ftp://u:p@host/shop/d%C3%A9j%C3%A0%20vu.txt"));
}

TEST(RemoteNames, IndexLinksAreDecoded) {
    struct Row {
        const char* link;
        const char* name;
    } rows[] = {
        {"menu%20card.txt", "menu card.txt"},
        {"caf%C3%A9.txt", "caf\u00e9.txt"},
        {"caf%c3%a9.txt", "caf\u00e9.txt"},
        {"d%E9j%E0.txt", "d\u00e9j\u00e0.txt"},  // not UTF-8: Windows-1252
        {"salt&amp;pepper.txt", "salt&pepper.txt"},
        {"&#233;t&#xE9;.txt", "\u00e9t\u00e9.txt"},
        {"100%25.txt", "100%.txt"},
        // Not an escape: kept as it stands.
        {"100%.txt", "100%.txt"},
        {"50%2.txt", "50%2.txt"},
        {"a%zz&unknown;.txt", "a%zz&unknown;.txt"},
        {"&#xD800;&#0;&#x110000;.txt", "&#xD800;&#0;&#x110000;.txt"},
        {"docs/", "docs/"},
    };
    for (const Row& row : rows) EXPECT_EQ(U8(DecodeIndexLink(U(row.link))), std::string(row.name)) << row.link;
}

// Lines as servers send them, decoded as the engine decodes received bytes:
// the names come out as the files' names, whatever letters they hold.
TEST(RemoteNames, ListingsGiveTheNamesAsThemselves) {
    FolderHelper* helper = FolderHelper::GetInstance();
    helper->showHidden = false;
    const std::string ftp =
        "-rw-r--r--    1 1001     1001           24 Dec 12 08:33 d\xC3\xA9j\xC3\xA0 vu.txt\r\n"
        "-rw-r--r--    1 1001     1001           24 Dec 12 08:33 old \xE9t\xE9.txt\r\n";
    FolderEntryList entries;
    EXPECT_TRUE(helper->parseFtp(FromSystemCodePage(ftp.data(), ftp.size()), entries));
    ASSERT_EQ(entries.GetCount(), 2u);
    EXPECT_EQ(U8(entries[0].GetName()), "d\u00e9j\u00e0 vu.txt");
    EXPECT_EQ(U8(entries[1].GetName()), "old \u00e9t\u00e9.txt");

    const std::string page =
        "<html><body><pre><a href=\"../\">../</a>\n"
        "<a href=\"d%C3%A9j%C3%A0%20vu.txt\">d\xC3\xA9j\xC3\xA0 vu.txt</a>      12-Dec-2026 08:33       24\n"
        "<a href=\"menu%20card.txt\">menu card.txt</a>        12-Dec-2026 08:33       24\n"
        "</pre></body></html>\n";
    ASSERT_TRUE(helper->parseHttp(FromSystemCodePage(page.data(), page.size()), entries));
    ASSERT_EQ(entries.GetCount(), 2u);
    EXPECT_EQ(U8(entries[0].GetName()), "d\u00e9j\u00e0 vu.txt");
    EXPECT_EQ(U8(entries[1].GetName()), "menu card.txt");
}

}  // namespace
}  // namespace vostrell
