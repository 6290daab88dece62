// The command base's text rules, reply log, form bodies and the listing
// reader of the recursive deletion, without a server.
#include "transfer/FtpWorkerMessages.h"
#include "transfer/ftpWorkerCommands.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vostrell {
namespace {

TEST(CommandTextTest, EscapeUrlPath) {
    EXPECT_EQ(ftpWorkerCmdBase::EscapeUrlPath(wxT("dir/a b-c.txt")), wxT("dir/a%20b%2Dc.txt"));
    EXPECT_EQ(ftpWorkerCmdBase::EscapeUrlPath(wxT("Az09._~/")), wxT("Az09._~/"));
    EXPECT_EQ(ftpWorkerCmdBase::EscapeUrlPath(wxT("100%?#")), wxT("100%25%3F%23"));
    // Names reach the server in the same code page as in quote commands.
    EXPECT_EQ(ftpWorkerCmdBase::EscapeUrlPath(wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC")),
              wxT("Gr%FC%DF%80"));
}

TEST(CommandTextTest, BuildEscapedUrl) {
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"ftp://user:pw@host:21/shop/my page.html", "ftp://user:pw@host:21/shop/my%20page.html"},
        {"ftp://host/a?b.txt", "ftp://host/a%3Fb.txt"},
        {"http://host/check update.php?v=1&x=2#top", "http://host/check%20update.php?v=1&x=2"},
        {"https://host:8443/", "https://host:8443/"},
        {"sftp://u:p%40w@host/var/www/", "sftp://u:p%40w@host/var/www/"},
        {"http://host", "http://host"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ftpWorkerCmdBase::BuildEscapedUrl(wxString::FromUTF8(row.in)), wxString::FromUTF8(row.out)) << row.in;
}

TEST(CommandTextTest, HasOption) {
    EXPECT_FALSE(ftpWorkerCmdBase::HasOption(wxString(), wxT("--head")));
    EXPECT_TRUE(ftpWorkerCmdBase::HasOption(wxT("--basic --insecure"), wxT("--insecure")));
    EXPECT_TRUE(ftpWorkerCmdBase::HasOption(wxT("--digest"), wxT("digest")));
}

TEST(CommandTextTest, UploadTempNameStaysBesideTheTargetAndVisible) {
    EXPECT_EQ(ftpWorkerCmdBase::UploadTempName(wxT("index.php")), wxT("index.php.vostrell-part"));
    EXPECT_EQ(ftpWorkerCmdBase::UploadTempName(wxT("img/.htaccess")), wxT("img/.htaccess.vostrell-part"));
}

TEST(CommandReplyTest, HeaderCallbackAndFirstErrorReply) {
    FtpReplyLog log;
    auto feed = [&](const char* line) {
        char buffer[256];
        std::strcpy(buffer, line);
        EXPECT_EQ(ftpWorkerCmdBase::HeaderCallback(buffer, 1, std::strlen(line), &log), std::strlen(line));
    };
    feed("220 (vsFTPd 3.0.3)\r\n");
    feed("331 Please specify the password.\r\n");
    feed("550-First line\r\n");
    feed("550 Second line\r\n");
    feed("HTTP/1.1 200 OK\r\n");
    feed("ab\r\n");  // too short: ignored
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[550], wxT("First line\r\nSecond line\r\n"));
    EXPECT_EQ(log[0], wxT("/1.1 200 OK\r\n"));
    EXPECT_EQ(log[331], wxT("Please specify the password.\r\n"));
}

TEST(PostFieldListTest, BodyInNameOrderUnescaped) {
    PostFieldList empty;
    EXPECT_STREQ(empty.BuildBody(), "");
    PostFieldList list;
    list.Add(PostField(wxT("b"), wxT("2")));
    list.Add(PostField(wxT("a"), wxT("1")));
    EXPECT_STREQ(list.BuildBody(), "a=1&b=2&");
    list.Add(PostField(wxT("a"), std::string("x y&z")));
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_STREQ(list.BuildBody(), "a=x y&z&b=2&");
    PostFieldList copy(list);
    list.Clear();
    EXPECT_STREQ(copy.BuildBody(), "a=x y&z&b=2&");
}

TEST(ListingReaderTest, UnixLinesAndHostileNames) {
    const wxString listing = wxT(
        "total 12\r\n"
        "drwxr-xr-x    2 1000     1000         4096 Jan 01 12:00 .\r\n"
        "drwxr-xr-x    3 1000     1000         4096 Jan 01 12:00 ..\r\n"
        "-rw-r--r--    1 1000     1000        12345 Mar 03  2021 my page.html\r\n"
        "drwxr-xr-x    2 web      web          4096 Feb 11 09:30 images\r\n"
        "lrwxrwxrwx    1 web      web             9 Feb 11 09:30 current -> release-2\r\n"
        "-rw-r--r--    1 web      web    5000000000 Feb 11 09:30 big.zip\r\n"
        "-rw-r--r--    1 web      web            10 Feb 11 09:30 .htaccess\r\n"
        "-rw-r--r--    1 web      web            10 Feb 11 09:30 ../escape\r\n"
        "-rw-r--r--    1 owner           10 Feb 11 09:30 nogroup.txt\r\n");
    std::vector<CmdListingEntry> entries;
    EXPECT_TRUE(ParseUnixListing(listing, false, entries));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].name, wxT("my page.html"));
    EXPECT_EQ(entries[0].size, 12345u);
    EXPECT_EQ(entries[0].modified.GetYear(), 2021);
    EXPECT_TRUE(entries[1].isDir);
    EXPECT_TRUE(entries[2].isLink);
    EXPECT_EQ(entries[2].name, wxT("current"));
    EXPECT_EQ(entries[3].size, 5000000000ull);
    EXPECT_EQ(entries[4].name, wxT("nogroup.txt"));
    EXPECT_TRUE(ParseUnixListing(listing, true, entries));
    EXPECT_EQ(entries.size(), 6u);  // .htaccess; never ".", ".." or a path
    EXPECT_FALSE(ParseUnixListing(wxT("this is no listing line\n"), true, entries));
}

}  // namespace
}  // namespace vostrell
