// The listing parsers: FTP LIST replies and web servers' folder index pages
// read into directory entries. The FTP lines and the index pages were
// captured once from real servers (vsftpd 3.0.3, nginx 1.22 autoindex,
// Apache 2.4 mod_autoindex in its preformatted and table forms, lighttpd
// 1.4 mod_dirlisting, Python's http.server) over the same folder; the
// regular expressions run on the parsers' own linear-time engine
// (LineExpression), so these tables are what proves that each expression
// still means what it meant.
#include "EngineTestSupport.h"
#include "support/TestEnv.h"
#include "transfer/FtpWorkerMessages.h"
#include "transfer/MlsdListing.h"
#include "transfer/filesHelper.h"
#include "transfer/folderHelper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <time.h>

namespace vostrell {
namespace {

using test::TraceLogFixture;

const uint64_t kUnknown = FolderEntry::UNKNOWN_SIZE;

struct Expected {
    const char* name;  // GetName()
    const char* permissions;
    uint64_t size;  // GetSize()
    int year, month, day, hour, minute;  // year 0: no date
};

// A line that gives no entry.
const Expected kNoEntry = {nullptr, nullptr, 0, 0, 0, 0, 0, 0};

wxString U(const char* text) { return wxString::FromUTF8(text); }

// Compares one entry with the expected values; the message names the line.
void ExpectEntry(const FolderEntry& entry, const Expected& want, const wxString& where) {
    SCOPED_TRACE(std::string(where.utf8_str()));
    EXPECT_EQ(U(want.name), entry.GetName());
    EXPECT_EQ(U(want.permissions), entry.permissions);
    EXPECT_EQ(want.size, entry.GetSize());
    if (want.year == 0) {
        EXPECT_EQ(entry.noDate, entry.modified);
        EXPECT_EQ(wxString(), entry.GetDateText(0));
    } else {
        const wxDateTime when(static_cast<wxDateTime::wxDateTime_t>(want.day),
                              static_cast<wxDateTime::Month>(want.month - 1), want.year,
                              static_cast<wxDateTime::wxDateTime_t>(want.hour),
                              static_cast<wxDateTime::wxDateTime_t>(want.minute));
        EXPECT_EQ(when.Format(wxT("%Y-%m-%d %H:%M")), entry.modified.Format(wxT("%Y-%m-%d %H:%M")));
    }
}

wxString ReadListing(const char* file) {
    const std::string bytes =
        test::ReadFile(test::SourceDir() + wxT("/tests/transfer/listings/") + U(file));
    EXPECT_FALSE(bytes.empty()) << file;
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

class ListingParsers : public TraceLogFixture {
protected:
    void SetUp() override {
        TraceLogFixture::SetUp();
        helper = FolderHelper::GetInstance();
        ASSERT_NE(nullptr, helper);
        // "Current year" of Unix listings: the capture was made in
        // December 2026.
        helper->SetReferenceDate(wxDateTime(20, wxDateTime::Dec, 2026, 12, 0));
        helper->showHidden = false;
    }
    void TearDown() override {
        delete helper;  // the next test gets a fresh instance
        TraceLogFixture::TearDown();
    }
    FolderHelper* helper = nullptr;
};

// One line of an FTP listing and what it becomes. A null name means the
// line gives no entry.
struct FtpCase {
    const char* line;
    bool showHidden;
    Expected want;
};

TEST_F(ListingParsers, FtpLinesBecomeEntries) {
    const FtpCase cases[] = {
        // vsftpd 3.0.3, "LIST -a", captured
        {"drwxr-xr-x    5 0        0            4096 Dec 12 03:15 .", true, kNoEntry},
        {"drwxr-xr-x    5 0        0            4096 Dec 12 03:15 ..", true, kNoEntry},
        {"drwxr-xr-x    2 0        0            4096 Dec 12 03:15 .hiddendir", false, kNoEntry},
        {"drwxr-xr-x    2 0        0            4096 Dec 12 03:15 .hiddendir", true,
         {".hiddendir", "drwxr-xr-x", 0, 2026, 12, 12, 3, 15}},
        {"-rw-r--r--    1 0        0               7 Dec 12 03:15 .htaccess", true,
         {".htaccess", "-rw-r--r--", 7, 2026, 12, 12, 3, 15}},
        {"-rw-r--r--    1 0        0        5000000000 Dec 12 03:15 big.iso", false,
         {"big.iso", "-rw-r--r--", 5000000000ull, 2026, 12, 12, 3, 15}},
        {"drwxr-xr-x    2 0        0            4096 Dec 12 03:15 docs", false,
         {"docs", "drwxr-xr-x", 0, 2026, 12, 12, 3, 15}},
        {"-rw-r--r--    1 0        0               3 Dec 12 03:15 grüße.txt", false,
         {"grüße.txt", "-rw-r--r--", 3, 2026, 12, 12, 3, 15}},
        {"drwxr-xr-x    2 0        0            4096 Dec 12 03:15 my folder", false,
         {"my folder", "drwxr-xr-x", 0, 2026, 12, 12, 3, 15}},
        {"-rw-r--r--    1 0        0               2 Dec 12 03:15 name with blanks.txt", false,
         {"name with blanks.txt", "-rw-r--r--", 2, 2026, 12, 12, 3, 15}},
        {"-rw-r--r--    1 0        0               4 Mar 03  2009 old.txt", false,
         {"old.txt", "-rw-r--r--", 4, 2009, 3, 3, 0, 0}},
        {"lrwxrwxrwx    1 0        0              18 Dec 12 03:15 rel.link -> ../root/readme.txt", false,
         {"rel.link -> ../root/readme.txt", "lrwxrwxrwx", 18, 2026, 12, 12, 3, 15}},
        {"lrwxrwxrwx    1 0        0               4 Dec 12 03:15 site -> docs", false,
         {"site -> docs", "lrwxrwxrwx", 4, 2026, 12, 12, 3, 15}},
        // a month later than the current one lies in the previous year
        {"drwxr-xr-x   2 owner group   4096 Jan 15 10:30 docs", false,
         {"docs", "drwxr-xr-x", 0, 2026, 1, 15, 10, 30}},
        // an empty file has size 0, not an unknown size
        {"-rw-r--r--   1 owner group      0 Jun  1 09:05 empty.txt", false,
         {"empty.txt", "-rw-r--r--", 0, 2026, 6, 1, 9, 5}},
        // a carriage return stays at the end of the line and is no part of the name
        {"-rw-r--r--   1 owner group     12 Nov 30 23:59 crlf.txt\r", false,
         {"crlf.txt", "-rw-r--r--", 12, 2026, 11, 30, 23, 59}},
        // blanks inside a name stay, trailing blanks go
        {"-rw-r--r--   1 owner group     12 Nov 30 23:59   two  blanks.txt  ", false,
         {"two  blanks.txt", "-rw-r--r--", 12, 2026, 11, 30, 23, 59}},
        // month names are looked up case-sensitively: anything else is January
        {"-rw-r--r--   1 owner group      5 JUL 04  2010 upper.txt", false,
         {"upper.txt", "-rw-r--r--", 5, 2010, 1, 4, 0, 0}},
        // no group column (and the owner may hold blanks)
        {"-rw-r--r--  1 owner  1234 Jan 15 10:30 nogroup.txt", false,
         {"nogroup.txt", "-rw-r--r--", 1234, 2026, 1, 15, 10, 30}},
        {"-rw-r--r--  1 web master  77 Feb 28  2011 owner-with-blank", false,
         {"owner-with-blank", "-rw-r--r--", 77, 2011, 2, 28, 0, 0}},
        // the no-group form keeps dot names whatever showHidden says
        {"-rw-r--r--  1 owner  1234 Jan 15 10:30 .profile", false,
         {".profile", "-rw-r--r--", 1234, 2026, 1, 15, 10, 30}},
        // names beyond ASCII in every form
        {"-rw-r--r--  1 jörg  12 Jan 15 10:30 ärger.txt", false,
         {"ärger.txt", "-rw-r--r--", 12, 2026, 1, 15, 10, 30}},
        {"01-15-09  10:30AM                 5 señal.txt", false,
         {"señal.txt", "----------", 5, 2009, 1, 15, 10, 30}},
        // Windows / IIS form (MM-DD-YY dates)
        {"01-15-09  10:30AM       <DIR>          images", false,
         {"images", "d---------", 0, 2009, 1, 15, 10, 30}},
        {"12-31-99  03:45PM                 1,234 my file.txt", false,
         {"my file.txt", "----------", 1234, 1999, 12, 31, 15, 45}},
        {"03-04-2011  11:00PM           4294967296 four-gib.bin", false,
         {"four-gib.bin", "----------", 4294967296ull, 2011, 3, 4, 23, 0}},
    };
    for (const FtpCase& c : cases) {
        helper->showHidden = c.showHidden;
        FolderEntryList entries;
        const wxString line = U(c.line);
        EXPECT_TRUE(helper->parseFtp(line, entries)) << c.line;
        if (!c.want.name) {
            EXPECT_EQ(0u, entries.GetCount()) << c.line;
            continue;
        }
        ASSERT_EQ(1u, entries.GetCount()) << c.line;
        ExpectEntry(entries[0], c.want, line);
    }
}

TEST_F(ListingParsers, UnixDatesFollowTheReferenceMonth) {
    // Read in June: January is this year, December the year before.
    helper->SetReferenceDate(wxDateTime(10, wxDateTime::Jun, 2024));
    FolderEntryList entries;
    ASSERT_TRUE(helper->parseFtp(wxT("drwxr-xr-x 2 owner group 4096 Jan 15 10:30 docs\n")
                                 wxT("drwxr-xr-x 2 owner group 4096 Dec 15 10:30 docs\n"),
                                 entries));
    ASSERT_EQ(2u, entries.GetCount());
    EXPECT_EQ(wxT("2024-01-15 10:30"), entries[0].modified.Format(wxT("%Y-%m-%d %H:%M")));
    EXPECT_EQ(wxT("2023-12-15 10:30"), entries[1].modified.Format(wxT("%Y-%m-%d %H:%M")));
    EXPECT_TRUE(entries[0].IsDir());
}

// MLSD (RFC 3659): the facts of each line in the forms pyftpdlib, ProFTPD
// and Pure-FTPd write them; the time is UTC. A null name: no entry.
TEST_F(ListingParsers, MachineListingLinesBecomeEntries) {
    struct MlsdCase {
        const char* line;
        bool showHidden;
        const char* name;         // GetName()
        const char* permissions;  // the kind and unix.mode
        uint64_t size;
        const char* utc;  // "%Y-%m-%d %H:%M:%S", empty: no date
        const char* owner;
        const char* extra;
    } cases[] = {
        // pyftpdlib
        {"type=file;size=5120;modify=20261213104512;perm=radfwMT;unix.mode=0644;unix.uid=0;unix.gid=0;"
         "unique=803g5c1a; prices.php",
         false, "prices.php", "-rw-r--r--", 5120, "2026-12-13 10:45:12", "0", "unique=803g5c1a"},
        {"type=dir;size=4096;modify=20261213104512;perm=elcdfmp;unix.mode=0755;unix.uid=0;unix.gid=0;"
         "unique=803g5c1b; tbdata",
         false, "tbdata", "drwxr-xr-x", 0, "2026-12-13 10:45:12", "0", "unique=803g5c1b"},
        // names with blanks (leading ones too), semicolons and beyond ASCII
        {"type=file;size=2;modify=20261213104512; name with blanks.txt", false, "name with blanks.txt",
         "----------", 2, "2026-12-13 10:45:12", "", ""},
        {"type=file;size=2;modify=20261213104512;  lead.txt", false, " lead.txt", "----------", 2,
         "2026-12-13 10:45:12", "", ""},
        {"type=file;size=3;modify=20261213104512; a;b=c.txt", false, "a;b=c.txt", "----------", 3,
         "2026-12-13 10:45:12", "", ""},
        {"type=file;size=3;modify=20261213104512; grüße señal.txt", false, "grüße señal.txt", "----------", 3,
         "2026-12-13 10:45:12", "", ""},
        // ProFTPD: fact names in capitals, owner names, fractions of a second
        {"modify=20090303120102.123;perm=adfrw;size=4;type=file;unique=FD01U1A;UNIX.group=33;"
         "UNIX.groupname=www-data;UNIX.mode=0640;UNIX.owner=1000;UNIX.ownername=shop; old.txt",
         false, "old.txt", "-rw-r-----", 4, "2009-03-03 12:01:02", "shop", "unique=FD01U1A"},
        // Type in capitals, a link with its target, a link without one
        {"Type=File;Size=5000000000;Modify=20261213104512; big.iso", false, "big.iso", "----------",
         5000000000ull, "2026-12-13 10:45:12", "", ""},
        {"modify=20261213104512;perm=adfr;size=4;type=OS.unix=slink:/var/www/docs;UNIX.mode=0777; site", false,
         "site -> /var/www/docs", "lrwxrwxrwx", 4, "2026-12-13 10:45:12", "", ""},
        {"type=OS.unix=symlink;modify=20261213104512; link", false, "link", "l---------", kUnknown,
         "2026-12-13 10:45:12", "", ""},
        // Pure-FTPd: the folder itself and its parent are no entries
        {"type=cdir;sizd=4096;modify=20261213104512;UNIX.mode=0755;UNIX.uid=0;UNIX.gid=0;unique=803g2; .", true,
         nullptr, "", 0, "", "", ""},
        {"type=pdir;sizd=4096;modify=20261213104512;UNIX.mode=0755;UNIX.uid=0;UNIX.gid=0;unique=803g1; ..", true,
         nullptr, "", 0, "", "", ""},
        {"type=cdir;modify=20261213104512; /shop", true, nullptr, "", 0, "", "", ""},
        // hidden names follow showHidden, as the long listing's do
        {"type=file;size=7;modify=20261213104512; .htaccess", false, nullptr, "", 0, "", "", ""},
        {"type=file;size=7;modify=20261213104512; .htaccess\r", true, ".htaccess", "----------", 7,
         "2026-12-13 10:45:12", "", ""},
        // facts that cannot be read leave the entry without them
        {"type=file;size=12x;modify=20261332104512;unix.mode=9999; odd.txt", false, "odd.txt", "----------",
         kUnknown, "", "", ""},
        {"type=file;modify=2026121310; short-date.txt", false, "short-date.txt", "----------", kUnknown, "", "",
         ""},
        // an unknown type is a file; a folder's size is no file size
        {"type=OS.unix=chr-13/29;size=0; tty", false, "tty", "----------", 0, "", "", ""},
    };
    for (const MlsdCase& c : cases) {
        SCOPED_TRACE(c.line);
        helper->showHidden = c.showHidden;
        FolderEntryList entries;
        EXPECT_TRUE(helper->parseFtp(U(c.line), entries));
        if (!c.name) {
            EXPECT_EQ(0u, entries.GetCount());
            continue;
        }
        ASSERT_EQ(1u, entries.GetCount());
        const FolderEntry& entry = entries[0];
        EXPECT_EQ(U(c.name), entry.GetName());
        EXPECT_EQ(U(c.permissions), entry.permissions);
        EXPECT_EQ(c.size, entry.GetSize());
        EXPECT_EQ(U(c.utc), entry.modified.IsValid() && entry.modified != entry.noDate
                                ? entry.modified.Format(wxT("%Y-%m-%d %H:%M:%S"), wxDateTime::UTC)
                                : wxString());
        EXPECT_EQ(U(c.owner), entry.owner);
        EXPECT_EQ(U(c.extra), entry.extra);
    }
}

// Lines that are not a machine listing's fall through to the long
// listing's reader; a whole MLSD reply is read line by line.
TEST_F(ListingParsers, MachineListingBesideOtherForms) {
    for (const char* line : {"-rw-r--r--    1 0        0               7 Dec 12 03:15 a=b;c.txt",
                             "type=file size=3; no-semicolon-before-blank", "=file; no-fact-name", "type=file;",
                             "type=file;nameless", "total 12"}) {
        FolderEntry entry;
        EXPECT_EQ(MlsdLine::NotMlsd, ReadMlsdLine(U(line), entry)) << line;
    }
    FolderEntryList entries;
    helper->showHidden = true;
    EXPECT_TRUE(helper->parseFtp(U("type=cdir;modify=20261213104512; .\r\n"
                                   "type=pdir;modify=20261213104512; ..\r\n"
                                   "type=dir;modify=20261213104512; images\r\n"
                                   "type=file;size=0;modify=20261213104512; empty.txt\r\n"
                                   "type=file;size=9;modify=20261213104512; index.vostrell-part.php\r\n"),
                                 entries));
    ASSERT_EQ(3u, entries.GetCount());
    EXPECT_TRUE(entries[0].IsDir());
    EXPECT_EQ(wxT("empty.txt"), entries[1].GetName());
    EXPECT_EQ(0u, entries[1].GetSize());
    EXPECT_TRUE(entries[1].IsSizeKnown());
    EXPECT_EQ(wxT("index.vostrell-part.php"), entries[2].GetName());
    // The conflict check finds a file of the folder by its name.
    ftpWorkerMsg job(1, nullptr, false);
    job.remoteName = wxT("empty.txt");
    uint32_t size = 7;
    EXPECT_TRUE(helper->GetEntryInfo(&job, U("type=file;size=0;modify=20261213104512; empty.txt\r\n"), true, &size));
    EXPECT_EQ(0u, size);
    EXPECT_EQ(CONFLICT_TARGET_INFO, job.conflictResult);
}

TEST_F(ListingParsers, ImpossibleDatesLeaveTheEntryWithoutDate) {
    FolderEntryList entries;
    ASSERT_TRUE(helper->parseFtp(wxT("-rw-r--r-- 1 o g 1 Feb 31 2010 a\n")
                                 wxT("-rw-r--r-- 1 o g 1 Feb 0 2010 b\n")
                                 wxT("-rw-r--r-- 1 o g 1 Feb 3 99:99 c\n"),
                                 entries));
    ASSERT_EQ(3u, entries.GetCount());
    for (const FolderEntry& e : entries) EXPECT_EQ(e.noDate, e.modified) << e.GetName();
}

TEST_F(ListingParsers, WholeVsftpdListing) {
    // The capture as the server sent it, with its CR LF line ends.
    wxString listing = ReadListing("vsftpd-list-a.txt");
    listing.Replace(wxT("\n"), wxT("\r\n"));
    FolderEntryList entries;
    EXPECT_TRUE(helper->parseFtp(listing, entries));
    // "." and ".." and the two hidden names are skipped
    ASSERT_EQ(10u, entries.GetCount());
    EXPECT_EQ(wxT("big.iso"), entries[0].GetName());
    EXPECT_EQ(wxT("twohalf.bin"), entries[9].GetName());
    EXPECT_TRUE(Logged(wxT("FTP parsing used expression: RX_LINUX on 14 lines in")));
    EXPECT_FALSE(Logged(wxT("WARNING no directory lines matched")));

    helper->showHidden = true;
    EXPECT_TRUE(helper->parseFtp(listing, entries));
    EXPECT_EQ(12u, entries.GetCount());
}

TEST_F(ListingParsers, TotalLineDotsAndUnreadableLines) {
    FolderEntryList entries;
    entries.Add(FolderEntry());  // the parser empties the list first

    // The total line alone: nothing unread, but nothing matched either.
    EXPECT_TRUE(helper->parseFtp(wxT("total 44\r\n"), entries));
    EXPECT_TRUE(entries.IsEmpty());
    EXPECT_TRUE(Logged(wxT("WARNING no directory lines matched, check RegEx.")));

    // Only "." and "..": empty, and no warning.
    ClearLog();
    EXPECT_TRUE(helper->parseFtp(wxT("drwxr-xr-x 5 0 0 4096 Dec 12 03:15 .\n")
                                 wxT("drwxr-xr-x 5 0 0 4096 Dec 12 03:15 ..\n"),
                                 entries));
    EXPECT_TRUE(entries.IsEmpty());
    EXPECT_FALSE(Logged(wxT("WARNING no directory lines matched")));

    // An unreadable line in the middle fails the parse and reaches the
    // callback; a cut-off last line does not.
    struct Seen {
        int calls = 0;
        wxString text;
    } seen;
    helper->SetUnparsedCallback(
        [](const wxString& text, void* data) {
            Seen* s = static_cast<Seen*>(data);
            ++s->calls;
            s->text = text;
            return true;
        },
        &seen);
    const wxString broken = wxT("-rw-r--r-- 1 o g 1 Jan 1 2010 a\n")
                            wxT("this is no listing line\n")
                            wxT("-rw-r--r-- 1 o g 2 Jan 1 2010 b\n");
    ClearLog();
    EXPECT_FALSE(helper->parseFtp(broken, entries));
    EXPECT_EQ(2u, entries.GetCount());
    EXPECT_EQ(1, seen.calls);
    EXPECT_EQ(broken, seen.text);
    EXPECT_TRUE(Logged(wxT("Some lines could not be parsed in this buffer by parseFtp:")));

    EXPECT_TRUE(helper->parseFtp(wxT("-rw-r--r-- 1 o g 1 Jan 1 2010 a\n-rw-r--r-- 1 o g 2 Ja"),
                                 entries));
    EXPECT_EQ(1, seen.calls);

    // Empty input: true, empty list, for both parsers.
    entries.Add(FolderEntry());
    ClearLog();
    EXPECT_TRUE(helper->parseFtp(wxString(), entries));
    EXPECT_TRUE(entries.IsEmpty());
    entries.Add(FolderEntry());
    EXPECT_TRUE(helper->parseHttp(wxString(), entries));
    EXPECT_TRUE(entries.IsEmpty());
    EXPECT_EQ(2u, CountLogged(wxT("Empty buffer received.")));
    helper->SetUnparsedCallback(nullptr, nullptr);
}

TEST_F(ListingParsers, HostileNamesAreParsedButNeverSafeToJoin) {
    helper->showHidden = true;  // else "../x" goes as a hidden name
    FolderEntryList entries;
    ASSERT_TRUE(helper->parseFtp(wxT("-rw-r--r-- 1 o g 6 Jan 1 2010 ../x\n")
                                 wxT("-rw-r--r-- 1 o g 6 Jan 1 2010 /etc/x\n")
                                 wxT("drwxr-xr-x 2 o g 6 Jan 1 2010 a\\b\n")
                                 wxT("01-15-09  10:30AM       <DIR>          ..\n")
                                 wxT("-rw-r--r-- 1 o g 6 Jan 1 2010 fine.txt\n"),
                                 entries));
    ASSERT_EQ(5u, entries.GetCount());
    // The names are kept as listed, so that the places that join them to a
    // folder see what the server sent.
    EXPECT_EQ(wxT("../x"), entries[0].GetName());
    EXPECT_EQ(wxT("/etc/x"), entries[1].GetName());
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(IsSafeEntryName(entries[i].GetName())) << i;
    EXPECT_TRUE(IsSafeEntryName(entries[4].GetName()));

    const char* unsafe[] = {"", ".", "..", "../x", "/etc/x", "a/b", "a\\b", "C:", "c:x", "x\ny"};
    for (const char* name : unsafe) EXPECT_FALSE(IsSafeEntryName(U(name))) << name;
    const char* safe[] = {"a", ".htaccess", "..x", "x..", "name with blanks.txt", "grüße"};
    for (const char* name : safe) EXPECT_TRUE(IsSafeEntryName(U(name))) << name;
    EXPECT_TRUE(IsSafeRelativePath(wxT("docs/a b.html")));
    const char* unsafePaths[] = {"", "/docs/a", "docs/../../x", "docs//a", "docs/./a", "docs\\a",
                                 "../x"};
    for (const char* path : unsafePaths) EXPECT_FALSE(IsSafeRelativePath(U(path))) << path;
}

// An index page and the entries it must give, in page order.
struct PageCase {
    const char* file;
    const char* expression;
    std::vector<Expected> entries;
};

TEST_F(ListingParsers, IndexPagesOfRealWebServers) {
    const uint64_t G = 1024ull * 1024ull * 1024ull;
    // Both of Apache's index styles list the same folder with the same figures.
    const std::vector<Expected> apache = {
        {".hiddendir", "d---------", 0, 2026, 12, 12, 3, 15},
        {".htaccess", "----------", 7, 2026, 12, 12, 3, 15},
        {"big.iso", "----------", static_cast<uint64_t>(4.7 * G), 2026, 12, 12, 3, 15},
        {"docs", "d---------", 0, 2026, 12, 12, 3, 15},
        {"gr\u00fc\u00dfe.txt", "----------", 3, 2026, 12, 12, 3, 15},
        {"my folder", "d---------", 0, 2026, 12, 12, 3, 15},
        {"name with blanks.txt", "----------", 2, 2026, 12, 12, 3, 15},
        {"old.txt", "----------", 4, 2009, 3, 3, 12, 0},
        {"readme.txt", "----------", 6, 2026, 12, 12, 3, 15},
        {"rel.link", "----------", 6, 2026, 12, 12, 3, 15},
        {"site", "d---------", 0, 2026, 12, 12, 3, 15},
        {"twohalf.bin", "----------", 2457, 2026, 12, 12, 3, 15},
    };
    const std::vector<PageCase> pages = {
        // nginx writes exact byte counts
        {"nginx-autoindex.html",
         "RX_SIMPLELINK",
         {
             {"docs", "d---------", 0, 2026, 12, 12, 3, 15},
             {"my folder", "d---------", 0, 2026, 12, 12, 3, 15},
             {"site", "d---------", 0, 2026, 12, 12, 3, 15},
             {"big.iso", "----------", 5000000000ull, 2026, 12, 12, 3, 15},
             {"gr\u00fc\u00dfe.txt", "----------", 3, 2026, 12, 12, 3, 15},
             {"name with blanks.txt", "----------", 2, 2026, 12, 12, 3, 15},
             {"old.txt", "----------", 4, 2009, 3, 3, 12, 0},
             {"readme.txt", "----------", 6, 2026, 12, 12, 3, 15},
             {"rel.link", "----------", 6, 2026, 12, 12, 3, 15},
             {"twohalf.bin", "----------", 2500, 2026, 12, 12, 3, 15},
         }},
        // Apache writes bytes below 1 kB and a unit letter above
        {"apache-fancy.html", "RX_HTML", apache},
        {"apache-htmltable.html", "RX_HTMLTABLE", apache},
        // rclone: a table whose rows spread over several lines each; the
        // size cell says -1 for a folder, the time cell an ISO date
        {"rclone-index.html",
         "RX_RCLONE",
         {
             {"tbdata", "d---------", 0, 2026, 12, 12, 20, 3},
             {"a b&c.php.vostrell-part", "----------", 2, 2026, 12, 12, 20, 3},
             {"gr\u00fc\u00dfe.txt", "----------", 3, 2026, 12, 12, 20, 3},
             {"index.php", "----------", 4, 2026, 12, 1, 10, 0},
         }},
        // lighttpd: the type column's "Directory" is read as "irectory"
        {"lighttpd-dirlisting.html",
         "RX_LIGHTTPD",
         {
             {".hiddendir", "d---------", 0, 2026, 12, 12, 3, 15},
             {"docs", "d---------", 0, 2026, 12, 12, 3, 15},
             {"my folder", "d---------", 0, 2026, 12, 12, 3, 15},
             {"site", "d---------", 0, 2026, 12, 12, 3, 15},
             {".htaccess", "----------", 102, 2026, 12, 12, 3, 15},
             {"big.iso", "----------", static_cast<uint64_t>(4.6 * G), 2026, 12, 12, 3, 15},
             {"gr\u00fc\u00dfe.txt", "----------", 102, 2026, 12, 12, 3, 15},
             {"name with blanks.txt", "----------", 102, 2026, 12, 12, 3, 15},
             {"old.txt", "----------", 102, 2009, 3, 3, 12, 0},
             {"readme.txt", "----------", 102, 2026, 12, 12, 3, 15},
             {"rel.link", "----------", 102, 2026, 12, 12, 3, 15},
             {"twohalf.bin", "----------", 2457, 2026, 12, 12, 3, 15},
         }},
    };
    for (const PageCase& page : pages) {
        SCOPED_TRACE(page.file);
        FolderEntryList entries;
        ClearLog();
        EXPECT_TRUE(helper->parseHttp(ReadListing(page.file), entries));
        EXPECT_TRUE(Logged(wxString::Format(wxT("HTTP parsing used expression: %s and on"),
                                            U(page.expression))));
        ASSERT_EQ(page.entries.size(), entries.GetCount());
        for (size_t i = 0; i < entries.GetCount(); ++i)
            ExpectEntry(entries[i], page.entries[i], wxString::Format(wxT("entry %zu"), i));
    }
}

// WebDAV listings (the answer to PROPFIND with depth 1): the folder's own
// response is left out, wherever it stands; names are decoded; folders are
// told by their resource type.
TEST_F(ListingParsers, WebDavListings) {
    struct DavCase {
        const char* what;
        std::string page;
        std::vector<Expected> entries;
    };
    const std::string apacheStyle =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<D:multistatus xmlns:D=\"DAV:\" xmlns:ns0=\"DAV:\">\n"
        "<D:response xmlns:lp1=\"DAV:\">\n<D:href>http://127.0.0.1:8080/shop/tbdata/</D:href>\n"
        "<D:propstat><D:prop><lp1:resourcetype><D:collection/></lp1:resourcetype>"
        "<lp1:getlastmodified>Tue, 01 Dec 2026 10:00:00 GMT</lp1:getlastmodified></D:prop></D:propstat>\n"
        "</D:response>\n"
        "<D:response xmlns:lp1=\"DAV:\">\n<D:href>http://127.0.0.1:8080/shop/</D:href>\n"
        "<D:propstat><D:prop><lp1:resourcetype><D:collection/></lp1:resourcetype></D:prop></D:propstat>\n"
        "</D:response>\n"
        "<D:response>\n<D:href>http://127.0.0.1:8080/shop/gr%C3%BC%C3%9Fe.txt</D:href>\n"
        "<D:propstat><D:prop><lp1:resourcetype xmlns:lp1=\"DAV:\" />"
        "<lp1:getcontentlength xmlns:lp1=\"DAV:\">5000000000</lp1:getcontentlength>"
        "<lp1:getlastmodified xmlns:lp1=\"DAV:\">Thu, 03 Mar 2009 12:00:00 GMT</lp1:getlastmodified>"
        "</D:prop></D:propstat>\n</D:response>\n"
        // A path below the folder is no entry of it.
        "<D:response><D:href>/shop/tbdata/x.php</D:href><D:propstat><D:prop><D:resourcetype/>"
        "</D:prop></D:propstat></D:response>\n"
        "</D:multistatus>\n";
    const std::vector<DavCase> cases = {
        {"rclone",
         std::string(ReadListing("rclone-propfind.xml").utf8_str()),
         {
             {"a b&c.php.vostrell-part", "----------", 2, 2026, 12, 12, 20, 3},
             {"index.php", "----------", 4, 2026, 12, 1, 10, 0},
             {"tbdata", "d---------", 0, 2026, 12, 12, 20, 3},
         }},
        {"Apache style",
         apacheStyle,
         {
             {"tbdata", "d---------", 0, 2026, 12, 1, 10, 0},
             {"gr\u00fc\u00dfe.txt", "----------", 5000000000ull, 2009, 3, 3, 12, 0},
         }},
        {"only the folder itself",
         "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\"><response><href>/empty/</href>"
         "<propstat><prop><resourcetype><collection/></resourcetype></prop></propstat></response></multistatus>",
         {}},
    };
    for (const DavCase& c : cases) {
        SCOPED_TRACE(c.what);
        FolderEntryList entries;
        EXPECT_TRUE(helper->parseHttp(wxString::FromUTF8(c.page.c_str()), entries));
        ASSERT_EQ(c.entries.size(), entries.GetCount());
        for (size_t i = 0; i < entries.GetCount(); ++i)
            ExpectEntry(entries[i], c.entries[i], wxString::Format(wxT("entry %zu"), i));
    }
    FolderEntryList entries;
    EXPECT_FALSE(helper->parseHttp(wxT("<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\"></D:multistatus>"),
                                   entries));
}

TEST_F(ListingParsers, PageWithoutDatesGivesNothing) {
    // Python's http.server lists bare links without date or size; no
    // expression reads them.
    int calls = 0;
    helper->SetUnparsedCallback(
        [](const wxString&, void* data) {
            ++*static_cast<int*>(data);
            return true;
        },
        &calls);
    FolderEntryList entries;
    EXPECT_FALSE(helper->parseHttp(ReadListing("python-http-server.html"), entries));
    EXPECT_TRUE(entries.IsEmpty());
    EXPECT_EQ(1, calls);
    EXPECT_TRUE(Logged(wxT("FolderHelper::parseHttp: WARNING no directory lines matched, check RegEx")));
    helper->SetUnparsedCallback(nullptr, nullptr);
}

TEST_F(ListingParsers, HandWrittenIndexLines) {
    struct LineCase {
        const char* line;
        Expected want;  // null name: no entry
    };
    const LineCase cases[] = {
        // old Apache: icon inside the link, sizes in k with the unit letter
        {"<a href=\"docs/\"><img src=\"/icons/folder.gif\" alt=\"[DIR]\"></a> <a href=\"docs/\">docs/</a>"
         "                   15-Jan-2009 10:30      -  ",
         {"docs", "d---------", 0, 2009, 1, 15, 10, 30}},
        {"<a href=\"a.zip\"><img src=\"/icons/compressed.gif\" alt=\"[   ]\"></a> <a href=\"a.zip\">a.zip</a>"
         "                  15-Jan-2009 10:30    12k  ",
         {"a.zip", "----------", 12 * 1024, 2009, 1, 15, 10, 30}},
        // old Apache in capitals with a width attribute after the icon text
        {"<IMG SRC=\"/icons/folder.gif\" ALT=\"[DIR]\" WIDTH=20> <A HREF=\"pics/\">pics/</A>"
         "   15-Jan-2009 10:30      -  ",
         {"pics", "d---------", 0, 2009, 1, 15, 10, 30}},
        // Apache writes a name holding ":" as "./name", so that it does not
        // read as a scheme: the entry is the plain name
        {"<img src=\"/icons/text.gif\" alt=\"[TXT]\"> <a href=\"./a:b.txt\">a:b.txt</a>"
         "   2026-12-12 03:15    6   ",
         {"a:b.txt", "----------", 6, 2026, 12, 12, 3, 15}},
        {"<tr><td valign=\"top\"><img src=\"/icons/folder.gif\" alt=\"[DIR]\"></td><td><a href=\"./c:d/\">c:d/</a>"
         "</td><td align=\"right\">2026-12-12 03:15  </td><td align=\"right\">  - </td><td>&nbsp;</td></tr>",
         {"c:d", "d---------", 0, 2026, 12, 12, 3, 15}},
        // sizes: a unit letter multiplies, plain numbers are bytes, "-" and
        // "1,234" are no size
        {"<a href=\"k.bin\">k.bin</a>  15-Jan-2009 10:30  2.5K", {"k.bin", "----------", 2560, 2009, 1, 15, 10, 30}},
        {"<a href=\"m.bin\">m.bin</a>  15-Jan-2009 10:30  1.5M",
         {"m.bin", "----------", 1572864, 2009, 1, 15, 10, 30}},
        {"<a href=\"b.bin\">b.bin</a>  15-Jan-2009 10:30  2.5", {"b.bin", "----------", 2, 2009, 1, 15, 10, 30}},
        {"<a href=\"n.bin\">n.bin</a>  15-Jan-2009 10:30  -", {"n.bin", "----------", kUnknown, 2009, 1, 15, 10, 30}},
        {"<a href=\"c.bin\">c.bin</a>  15-Jan-2009 10:30  1,234",
         {"c.bin", "----------", kUnknown, 2009, 1, 15, 10, 30}},
        // the parent link "/" is dropped where an icon or a type tells the kind
        {"<img src=\"/icons/back.gif\" alt=\"[DIR]\"> <a href=\"/\">Parent Directory</a>   15-Jan-2009 10:30  -",
         kNoEntry},
        // ... but a bare link to "/" gives an entry with an empty name
        {"<a href=\"/\">top</a>  15-Jan-2009 10:30  -", {"", "d---------", 0, 2009, 1, 15, 10, 30}},
    };
    for (const LineCase& c : cases) {
        FolderEntryList entries;
        helper->parseHttp(U(c.line), entries);
        if (!c.want.name) {
            EXPECT_EQ(0u, entries.GetCount()) << c.line;
            continue;
        }
        ASSERT_EQ(1u, entries.GetCount()) << c.line;
        ExpectEntry(entries[0], c.want, U(c.line));
    }
}

TEST_F(ListingParsers, IndexPageWithLongLines) {
    // Lines of many thousand characters that almost match every form (on
    // which a backtracking engine works for seconds), and long lines that do
    // match: the page reads as its short lines do. (bench_listings shows the
    // time growing with the line.)
    wxString page;
    page << wxT("<img src=\"") << wxString('x', 16000) << wxT("\" alt=\"") << wxString('y', 16000)
         << wxT("\">\n");
    for (int i = 0; i < 3000; ++i) page << wxT("<a href=\"");
    page << wxT("\n<tr><td valign=\"top\"><img src=\"/icons/") << wxString('i', 8000)
         << wxT(".gif\" alt=\"[DIR]\"></td><td><a href=\"pics/\">pics/</a></td><td align=\"right\">")
            wxT("2026-12-12 03:15  </td><td align=\"right\">  - </td><td>&nbsp;</td></tr>\n");
    page << wxT("<a href=\"k.bin\">k.bin</a>") << wxString(' ', 8000) << wxT("15-Jan-2009 10:30  2.5K\n");
    FolderEntryList entries;
    EXPECT_TRUE(helper->parseHttp(page, entries));
    ASSERT_EQ(2u, entries.GetCount());
    ExpectEntry(entries[0], {"pics", "d---------", 0, 2026, 12, 12, 3, 15}, wxT("long icon"));
    ExpectEntry(entries[1], {"k.bin", "----------", 2560, 2009, 1, 15, 10, 30}, wxT("long gap"));
}

TEST_F(ListingParsers, EntryInfoSizeAndListingText) {
    const wxString listing = wxT("total 3\r\n")
                             wxT("-rw-r--r-- 1 o g 5000000000 Mar 03  2009 big.iso\r\n")
                             wxT("-rw-r--r-- 1 o g 0 Mar 03  2009 empty.txt\r\n")
                             wxT("drwxr-xr-x 2 o g 4096 Mar 03  2009 Docs\r\n")
                             wxT("lrwxrwxrwx 1 o g 4 Mar 03  2009 site -> Docs\r\n");
    ftpWorkerMsg job(7, nullptr, false);
    job.remoteName = wxT("big.iso");
    uint32_t size32 = 1;
    wxDateTime when;
    EXPECT_TRUE(helper->GetEntryInfo(&job, listing, true, &size32, &when));
    EXPECT_EQ(CONFLICT_TARGET_INFO, job.conflictResult);
    EXPECT_EQ(5000000000ull, job.fileSize);
    // The 32-bit form of a size beyond its range is its largest value.
    EXPECT_EQ(4294967295u, size32);
    EXPECT_EQ(wxT("2009-03-03"), job.remoteTime.Format(wxT("%Y-%m-%d")));

    // An empty remote file is 0 bytes, not "unknown".
    job.remoteName = wxT("empty.txt");
    EXPECT_TRUE(helper->GetEntryInfo(&job, listing, true));
    EXPECT_EQ(0u, job.fileSize);

    // Names compare case-sensitively; a miss leaves "target missing".
    job.remoteName = wxT("docs");
    job.fileSize = 99;
    EXPECT_FALSE(helper->GetEntryInfo(&job, listing, true));
    EXPECT_EQ(CONFLICT_TARGET_MISSING, job.conflictResult);
    EXPECT_EQ(99u, job.fileSize);

    EXPECT_TRUE(helper->GetEntrySize(wxT("big.iso"), listing, &size32));
    EXPECT_EQ(4294967295u, size32);
    EXPECT_TRUE(helper->GetEntrySize(wxT("Docs"), listing, &size32));
    EXPECT_EQ(0u, size32);
    EXPECT_FALSE(helper->GetEntrySize(wxT("Doc"), listing, &size32));

    const wxString text = helper->ListingToText(listing, wxT("ftp://h/pub/"));
    ListingText reader(text);
    wxString name;
    ASSERT_TRUE(reader.ReadNext(name));
    EXPECT_EQ(wxT("ftp://h/pub/big.iso"), name);
    EXPECT_EQ(5000000000ull, reader.size);
    EXPECT_EQ(wxT("big.iso"), reader.leafName);
    ASSERT_TRUE(reader.ReadNext(name));
    ASSERT_TRUE(reader.ReadNext(name));
    EXPECT_TRUE(reader.isDir);
    ASSERT_TRUE(reader.ReadNext(name));
    EXPECT_TRUE(reader.isLink);
    EXPECT_EQ(wxT("ftp://h/pub/site -> Docs"), name);
    EXPECT_EQ(wxT("Docs"), reader.leafName);
    EXPECT_FALSE(reader.ReadNext(name));
    EXPECT_EQ(wxString(), helper->ListingToText(wxT("total 0\n"), wxT("x")));
}

TEST_F(ListingParsers, FailedExpressionIsReportedOnceAndSkipped) {
    helper->SetPatternText(RX_LINUX, wxT("([unclosed"));
    FolderEntryList entries;
    const wxString listing = wxT("-rw-r--r--  1 owner  1234 Jan 15 10:30 nogroup.txt\n")
                             wxT("01-15-09  10:30AM       <DIR>          images\n");
    EXPECT_TRUE(helper->parseFtp(listing, entries));
    EXPECT_EQ(2u, entries.GetCount());
    EXPECT_TRUE(helper->parseFtp(listing, entries));
    EXPECT_EQ(2u, entries.GetCount());
    EXPECT_EQ(1u, CountLogged(wxT("Can't create RE number: 1!")));
}

TEST_F(ListingParsers, ExpressionsHoldOnLongLines) {
    // A backtracking engine must not choke on long lines that almost match.
    wxString line = wxT("-rw-r--r--  1 ");
    for (int i = 0; i < 400; ++i) line << wxT("owner ");
    line << wxT("x");
    wxString page;
    for (int i = 0; i < 10; ++i) page << wxT("<a href=\"") << wxString('a', 300) << wxT("\">x</a>") << line << wxT("\n");
    // The same amount of text in lines that match at once: the yardstick.
    const wxString plain = wxT("-rw-r--r--  1 owner group 12 Jan 15 10:30 ") + wxString('n', line.length() - 43);
    wxString plainPage;
    for (int i = 0; i < 10; ++i)
        plainPage << wxT("<a href=\"") << wxString('a', 300) << wxT("\">x</a>") << wxString('t', line.length()) << wxT("\n");
    // The processor time of this thread, not the time on the clock: other
    // programs busy on the machine must not make the parse look slow. And a
    // bound relative to the yardstick's time, not a fixed one: a sanitizer
    // build runs the same code several times slower.
    auto cpuMs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
    };
    FolderEntryList entries;
    long long start = cpuMs();
    helper->parseFtp(plain + wxT("\n") + plain + wxT("\n") + plain, entries);
    helper->parseHttp(plainPage, entries);
    const long long yardstick = cpuMs() - start;
    start = cpuMs();
    helper->parseFtp(line + wxT("\n") + line + wxT("\n") + line, entries);
    helper->parseHttp(page, entries);
    const long long spent = cpuMs() - start;
    std::printf("long lines: %lld us, yardstick %lld us\n", spent, yardstick);
    EXPECT_LT(spent, 10 * yardstick + 50000) << "yardstick " << yardstick << " us";
}

}  // namespace
}  // namespace vostrell
