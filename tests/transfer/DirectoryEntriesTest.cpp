// Directory entries, the local folder listing, the listing text and the
// local file operations of an entry.
#include "support/TestEnv.h"
#include "transfer/filesHelper.h"
#include "transfer/folderHelper.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vostrell {
namespace {

using test::TempDir;

FolderEntry Listed(const wxString& name, const wxString& permissions) {
    FolderEntry entry;
    entry.SetListedName(name, wxPATH_UNIX);
    entry.permissions = permissions;
    return entry;
}

FolderEntry LocalFile(const wxString& path) {
    FolderEntry entry;
    entry.SetLocalFile(path);
    return entry;
}

TEST(DirectoryEntries, LinksGiveNameTargetAndOwnName) {
    const FolderEntry link = Listed(wxT("site -> public_html"), wxT("lrwxrwxrwx"));
    EXPECT_TRUE(link.IsLink(false));
    EXPECT_FALSE(link.IsDir());
    EXPECT_EQ(wxT("site -> public_html"), link.GetName());
    EXPECT_EQ(wxT("public_html"), link.GetLinkTarget());
    EXPECT_EQ(wxT("site"), link.getLinkToDelete());

    EXPECT_EQ(wxT("dir"), Listed(wxT("x -> ./dir"), wxT("lrwxrwxrwx")).GetLinkTarget());
    EXPECT_EQ(wxT("../lib/x"), Listed(wxT("x -> ../lib/x"), wxT("lrwxrwxrwx")).GetLinkTarget());
    // a link text without arrow has no target and no name to delete
    const FolderEntry bare = Listed(wxT("broken"), wxT("lrwxrwxrwx"));
    EXPECT_EQ(wxString(), bare.GetLinkTarget());
    EXPECT_EQ(wxString(), bare.getLinkToDelete());
    // no link at all
    EXPECT_EQ(wxString(), Listed(wxT("a -> b"), wxT("-rw-r--r--")).getLinkToDelete());
}

TEST(DirectoryEntries, KindOfLocalEntriesComesFromThePath) {
    FolderEntry folder;
    folder.SetLocalFolder(wxT("/tmp/some/folder"));
    EXPECT_TRUE(folder.IsDir());
    const FolderEntry shortcut = LocalFile(wxT("/tmp/x.lnk"));
    EXPECT_FALSE(shortcut.IsDir());
    EXPECT_FALSE(shortcut.IsLink(false));
    EXPECT_TRUE(shortcut.IsLink(true));
    EXPECT_EQ(wxT("x.lnk"), shortcut.GetName());
}

TEST(DirectoryEntries, DateTimeAndSizeTexts) {
    FolderEntry entry = Listed(wxT("a.txt"), wxT("-rw-r--r--"));
    for (int style = 0; style < 10; ++style) EXPECT_EQ(wxString(), entry.GetDateText(style));
    EXPECT_EQ(wxString(), entry.GetTimeText());

    entry.modified = wxDateTime(5, wxDateTime::Mar, 2009, 14, 7);
    EXPECT_EQ(wxT("03/05/2009"), entry.GetDateText(2));
    EXPECT_EQ(wxT("05/03/2009"), entry.GetDateText(3));
    EXPECT_EQ(wxT("05-03-2009"), entry.GetDateText(4));
    EXPECT_EQ(wxT("Mar 05, 2009"), entry.GetDateText(5));
    EXPECT_EQ(wxT("2009-03-05"), entry.GetDateText(9));
    EXPECT_EQ(wxT("2009-03-05"), entry.GetDateText(0));
    EXPECT_EQ(wxT("14:07"), entry.GetTimeText());

    entry.SetSize(1536);
    EXPECT_EQ(wxT("1.5 kB"), entry.GetSizeText());
    entry.SetSize(1023);
    EXPECT_EQ(wxT("1023 B"), entry.GetSizeText());
    entry.SetSize(5000000000ull);
    EXPECT_EQ(wxT("4.7 GB"), entry.GetSizeText());
    EXPECT_EQ(wxString(), Listed(wxT("d"), wxT("drwxr-xr-x")).GetSizeText());
    EXPECT_EQ(wxT("0 B"), LocalFile(wxT("/nonexistent/missing.bin")).GetSizeText());
}

TEST(DirectoryEntries, UnknownSizeIsNeverTakenFromTheLocalDisk) {
    // A remote entry named like a file in the current folder: its size must
    // not be that local file's.
    TempDir dir;
    ASSERT_TRUE(test::WriteFile(dir.File(wxT("same.txt")), "12345"));
    const wxString previous = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(dir.Path()));

    FolderEntry remote = Listed(wxT("same.txt"), wxT("----------"));
    EXPECT_FALSE(remote.IsSizeKnown());
    EXPECT_EQ(FolderEntry::UNKNOWN_SIZE, remote.GetSize());
    remote.SetSize(0);  // a listed size of 0: an empty file
    EXPECT_TRUE(remote.IsSizeKnown());
    EXPECT_EQ(0u, remote.GetSize());

    // A local entry without a stored size asks the disk.
    EXPECT_EQ(5u, LocalFile(dir.File(wxT("same.txt"))).GetSize());
    EXPECT_EQ(FolderEntry::UNKNOWN_SIZE, LocalFile(dir.File(wxT("gone.txt"))).GetSize());
    wxSetWorkingDirectory(previous);
}

TEST(DirectoryEntries, ListOwnsCopies) {
    FolderEntryList list;
    list.Add(Listed(wxT("a"), wxT("-")), 2);
    list.Insert(Listed(wxT("b"), wxT("-")), 1);
    FolderEntryList other = list;
    other.Append(list);
    list.RemoveAt(0);
    list[0].SetName(wxT("changed"));
    ASSERT_EQ(6u, other.GetCount());
    EXPECT_EQ(wxT("a"), other[0].GetName());
    EXPECT_EQ(wxT("b"), other[1].GetName());
    EXPECT_EQ(wxT("b"), other[4].GetName());
    EXPECT_EQ(2u, list.GetCount());
    other.Clear();
    EXPECT_TRUE(other.IsEmpty());

    wxString out;
    EXPECT_EQ(2, StripParentSteps(wxT("../../lib/x"), out));
    EXPECT_EQ(wxT("lib/x"), out);
    EXPECT_EQ(0, StripParentSteps(wxT("./x"), out));
    EXPECT_EQ(wxT("./x"), out);
}

TEST(LocalFolderListing, HiddenEntriesOnlyWhenAsked) {
    TempDir dir;
    ASSERT_TRUE(test::WriteFile(dir.File(wxT("visible.txt")), "abc"));
    ASSERT_TRUE(test::WriteFile(dir.File(wxT(".hidden")), "x"));
    ASSERT_TRUE(wxMkdir(dir.File(wxT("sub"))));

    FolderEntryList entries;
    ASSERT_TRUE(FilesHelper::parseLocal(dir.Path() + wxT("/"), entries, false));
    EXPECT_EQ(2u, entries.GetCount());
    for (const FolderEntry& e : entries) EXPECT_NE(wxT(".hidden"), e.GetName());

    // the separator is added when the caller left it out
    ASSERT_TRUE(FilesHelper::parseLocal(dir.Path(), entries, true));
    ASSERT_EQ(3u, entries.GetCount());
    for (const FolderEntry& e : entries) {
        EXPECT_TRUE(e.permissions.empty());
        EXPECT_NE(e.noDate, e.modified) << e.GetName();
        if (e.GetName() == wxT("sub")) {
            EXPECT_TRUE(e.IsDir());
            EXPECT_EQ(wxT("sub"), e.displayName);
            EXPECT_EQ(0u, e.GetSize());
        } else if (e.GetName() == wxT("visible.txt")) {
            EXPECT_FALSE(e.IsDir());
            EXPECT_EQ(3u, e.GetSize());
        }
    }

    wxString missing = dir.File(wxT("nope"));
    wxArrayString names;
    EXPECT_FALSE(FilesHelper::getDirListing(missing, names, wxDIR_FILES));
    wxString cwd;
    EXPECT_TRUE(FilesHelper::getDirListing(cwd, names, wxDIR_DIRS));
    EXPECT_EQ(wxGetCwd(), cwd);
}

TEST(LocalFolderListing, ListingTextRoundTrip) {
    wxString text;
    ListingText writer(&text);
    const wxDateTime when = wxDateTime(15, wxDateTime::Jan, 2009, 10, 30).FromTimezone(wxDateTime::UTC);
    writer.AddEntry(wxT("docs"), wxT("drwxr-xr-x"), 4096, when);
    EXPECT_EQ(wxT("docs\tdrwxr-xr-x\t4096\t1232015400\t"), text);
    writer.AddEntry(wxT("ftp://h/pub/lib -> ../lib/x"), wxT("lrwxrwxrwx"), 8, when);
    writer.AddEntry(wxT("ftp://h/pub/abs -> /usr/lib"), wxT("lrwxrwxrwx"), 8,
                    wxDateTime(1, wxDateTime::Jan, 1960));
    writer.AddEntry(wxT("ftp://h/pub/big.iso"), wxT("-rw-r--r--"), 5000000000ull,
                    wxDateTime(1, wxDateTime::Jan, 2100));

    ListingText reader(text);
    wxString name;
    bool isDir = false;
    uint64_t size = 0;
    int64_t date = 0;
    ASSERT_TRUE(reader.ReadNext(name, isDir, size, date));
    EXPECT_EQ(wxT("docs"), name);
    EXPECT_TRUE(isDir);
    EXPECT_EQ(4096u, size);
    EXPECT_EQ(1232015400000ll, date);
    int count = 0;
    wxString target;
    EXPECT_FALSE(reader.GetRelativeLinkTarget(count, target));

    ASSERT_TRUE(reader.ReadNext(name));
    EXPECT_TRUE(reader.isLink);
    EXPECT_EQ(wxT("../lib/x"), reader.leafName);
    ASSERT_TRUE(reader.GetRelativeLinkTarget(count, target));
    EXPECT_EQ(wxT("lib/x"), target);
    EXPECT_EQ(1, count);

    ASSERT_TRUE(reader.ReadNext(name));
    EXPECT_FALSE(reader.GetRelativeLinkTarget(count, target));
    EXPECT_EQ(-1000, reader.date);  // before 1970

    ASSERT_TRUE(reader.ReadNext(name));
    EXPECT_EQ(wxT("big.iso"), reader.leafName);
    EXPECT_EQ(5000000000ull, reader.size);
    EXPECT_EQ(-1000, reader.date);  // beyond 2147483647 seconds
    EXPECT_FALSE(reader.ReadNext(name));

    ListingText empty{wxString()};
    EXPECT_FALSE(empty.ReadNext(name));
}

TEST(LocalFolderListing, ListingTextKeepsEveryRecordWhole) {
    // A server's name with a tab would shift the fields of the record and
    // forge the type, size and date of what follows: it gets no record.
    wxString text;
    ListingText writer(&text);
    const wxDateTime when = wxDateTime(15, wxDateTime::Jan, 2009, 10, 30).FromTimezone(wxDateTime::UTC);
    writer.AddEntry(wxT("ftp://h/a\tdrwxr-xr-x\t1\t99999999999999999\tevil"), wxT("-rw-r--r--"), 1,
                    when);
    writer.AddEntry(wxString(), wxT("-rw-r--r--"), 1, when);
    writer.AddEntry(wxT("ftp://h/x"), wxT("-rw\t-r--r--"), 1, when);
    EXPECT_TRUE(text.empty());
    writer.AddEntry(wxT("ftp://h/ok.txt"), wxT("-rw-r--r--"), 7, when);
    ListingText reader(text);
    wxString name;
    ASSERT_TRUE(reader.ReadNext(name));
    EXPECT_EQ(wxT("ftp://h/ok.txt"), name);
    EXPECT_FALSE(reader.isDir);
    EXPECT_EQ(7u, reader.size);
    EXPECT_FALSE(reader.ReadNext(name));

    // A listing text from elsewhere with a time past what milliseconds hold:
    // an unknown time, as before 1970 (and no overflow).
    const struct {
        const char* seconds;
        int64_t date;
    } times[] = {{"1232015400", 1232015400000LL},
                 {"9223372036854775", 9223372036854775000LL},
                 {"9223372036854776", -1000},
                 {"99999999999999999999", -1000},
                 {"-9223372036854776", -1000}};
    for (const auto& t : times) {
        SCOPED_TRACE(t.seconds);
        ListingText one(wxString::Format(wxT("f\t-rw-r--r--\t1\t%s\t"), t.seconds));
        ASSERT_TRUE(one.ReadNext(name));
        EXPECT_EQ(t.date, one.date);
    }
}

TEST(LocalFolderListing, SaveTextFileWritesUtf8) {
    TempDir dir;
    const wxString path = dir.File(wxT("out.txt"));
    ASSERT_TRUE(test::WriteFile(path, "old content that is longer"));
    EXPECT_TRUE(SaveTextFile(path, wxString::FromUTF8("grüße")));
    EXPECT_EQ(std::string("gr\xC3\xBC\xC3\x9F" "e"), test::ReadFile(path));
    EXPECT_FALSE(SaveTextFile(dir.File(wxT("no/such/folder/x.txt")), wxT("x")));
}

TEST(LocalFileOperations, RenameChangesCaseThroughATemporaryName) {
    TempDir dir;
    ASSERT_TRUE(test::WriteFile(dir.File(wxT("readme.txt")), "r"));
    FolderEntry file = LocalFile(dir.File(wxT("readme.txt")));
    EXPECT_TRUE(file.rename(wxT("README.TXT")));
    EXPECT_TRUE(wxFileExists(dir.File(wxT("README.TXT"))));
    EXPECT_FALSE(wxFileExists(dir.File(wxT("readme.txt"))));
    EXPECT_FALSE(wxFileExists(dir.File(wxT("readme.txttbTEMP"))));
    EXPECT_EQ(wxT("README.TXT"), file.GetName());  // the entry follows the file

    // an existing target is not overwritten
    ASSERT_TRUE(test::WriteFile(dir.File(wxT("other.txt")), "o"));
    EXPECT_FALSE(file.rename(wxT("other.txt")));
    EXPECT_EQ("o", test::ReadFile(dir.File(wxT("other.txt"))));

    // names that would leave the folder are refused
    for (const wxChar* bad : {wxT("../escaped.txt"), wxT("/tmp/x"), wxT(""), wxT(".."), wxT("a/b")})
        EXPECT_FALSE(file.rename(bad)) << bad;
    EXPECT_TRUE(wxFileExists(dir.File(wxT("README.TXT"))));

    ASSERT_TRUE(wxMkdir(dir.File(wxT("Pics"))));
    FolderEntry folder;
    folder.SetLocalFolder(dir.File(wxT("Pics")));
    folder.SetName(wxT("Pics"));
    EXPECT_TRUE(folder.rename(wxT("PICS")));
    EXPECT_TRUE(wxDirExists(dir.File(wxT("PICS"))));
    EXPECT_FALSE(wxDirExists(dir.File(wxT("Pics"))));
    EXPECT_EQ(wxT("PICS"), folder.displayName);
    EXPECT_TRUE(folder.rename(wxT("Images")));
    EXPECT_TRUE(wxDirExists(dir.File(wxT("Images"))));
}

TEST(LocalFileOperations, NewFolderFindsAFreeName) {
    TempDir dir;
    ASSERT_TRUE(wxMkdir(dir.File(wxT("New folder"))));
    ASSERT_TRUE(wxMkdir(dir.File(wxT("New folder 1"))));
    FolderEntry parent;
    parent.SetName(dir.Path());
    EXPECT_TRUE(parent.newfolder(wxString()));
    EXPECT_EQ(wxT("New folder 2"), parent.displayName);
    EXPECT_TRUE(wxDirExists(dir.File(wxT("New folder 2"))));
    EXPECT_TRUE(parent.IsDir());

    FolderEntry other;
    other.SetName(dir.Path());
    EXPECT_FALSE(other.newfolder(wxT("../outside")));
    EXPECT_FALSE(wxDirExists(dir.Path() + wxT("/../outside")));
}

TEST(LocalFileOperations, DeleteStopsAtAReadOnlyFileAndNeverFollowsLinks) {
    TempDir dir;
    const wxString tree = dir.File(wxT("tree"));
    ASSERT_TRUE(wxMkdir(tree));
    ASSERT_TRUE(wxMkdir(tree + wxT("/sub")));
    ASSERT_TRUE(test::WriteFile(tree + wxT("/sub/a.txt"), "a"));
    ASSERT_TRUE(test::WriteFile(tree + wxT("/.hidden"), "h"));
    // a link inside the tree to a folder outside it
    const wxString outside = dir.File(wxT("outside"));
    ASSERT_TRUE(wxMkdir(outside));
    ASSERT_TRUE(test::WriteFile(outside + wxT("/keep.txt"), "k"));
    ASSERT_EQ(0, symlink(outside.fn_str(), (tree + wxT("/link")).fn_str()));

    FolderEntry folder;
    folder.SetLocalFolder(tree);
    EXPECT_TRUE(folder.del());
    EXPECT_FALSE(wxDirExists(tree));
    EXPECT_TRUE(wxFileExists(outside + wxT("/keep.txt")));

    // nothing to delete is a success
    EXPECT_TRUE(folder.del());
    EXPECT_TRUE(LocalFile(dir.File(wxT("never.txt"))).del());

    // a read-only file stops the deletion (whoever runs the tests)
    const wxString locked = dir.File(wxT("locked"));
    ASSERT_TRUE(wxMkdir(locked));
    ASSERT_TRUE(test::WriteFile(locked + wxT("/ro.txt"), "r"));
    ASSERT_EQ(0, chmod((locked + wxT("/ro.txt")).fn_str(), 0444));
    FolderEntry lockedFolder;
    lockedFolder.SetLocalFolder(locked);
    EXPECT_FALSE(lockedFolder.del());
    EXPECT_TRUE(wxFileExists(locked + wxT("/ro.txt")));
    chmod((locked + wxT("/ro.txt")).fn_str(), 0644);
}

}  // namespace
}  // namespace vostrell
