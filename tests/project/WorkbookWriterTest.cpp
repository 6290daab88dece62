// The workbook writer on its own: what it saves, an independent reader
// (python3-xlrd) reads back cell by cell; the format's limits on sheet names,
// rows, columns and cell texts hold; a failed save leaves nothing behind.
#include "FolderHelpers.h"
#include "WorkbookReader.h"
#include "project/xls/CompoundFile.h"
#include "project/xls/Workbook.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <set>

using namespace vostrell;
using namespace vostrell::test;

namespace {

// A text of n characters from a repeating alphabet that mixes Latin, Greek,
// Chinese and one character beyond U+FFFF, so that every cut shows.
wxString MixedText(size_t n, int seed) {
    static const wxString alphabet = wxString::FromUTF8("abcXYZ <p>&amp; ΑβγΔ 中文字 \xF0\x9F\x8C\xB1 ");
    wxString text;
    for (size_t i = 0; text.length() < n; ++i) text += alphabet[(i + seed) % alphabet.length()];
    return text;
}

size_t Utf16Length(const wxString& text) { return xls::ToUtf16(text).size(); }

}  // namespace

// Many strings of many lengths, so that the shared string table runs over
// several continuation records and its breaks fall at every kind of place:
// inside a string's characters, right after a string, where only the count
// of the next string would fit. Every cell, width and name comes back.
TEST(WorkbookWriterTest, EveryCellComesBackThroughAnIndependentReader) {
    TempDir folder;
    std::unique_ptr<xls::Book> book = xls::Book::Create();
    xls::Sheet* first = book->AddSheet(wxT("First"));
    xls::Sheet* second = book->AddSheet(wxString::FromUTF8("Ελληνικά 中文"));
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->SetCol(1, 1, 20));
    ASSERT_TRUE(first->SetCol(2, 6, 30));
    ASSERT_TRUE(second->SetCol(3, 4, 12.5));

    std::map<std::pair<int, int>, wxString> expectedFirst, expectedSecond;
    int row = 0;
    for (size_t length = 0; length < 9000; length += 1 + length / 3) {
        const wxString text = MixedText(length, static_cast<int>(length));
        ASSERT_TRUE(first->WriteStr(row, 2, text));
        expectedFirst[{row, 2}] = text;
        ++row;
    }
    // Repeated texts share one entry of the table; the cells all stay.
    for (int i = 0; i < 300; ++i) {
        const wxString text = wxString::Format(wxT("%d"), i % 7);
        first->WriteStr(row + i, 0, text);
        expectedFirst[{row + i, 0}] = text;
    }
    // A cell written twice holds the later text.
    first->WriteStr(0, 5, wxT("earlier"));
    first->WriteStr(0, 5, wxT("later"));
    expectedFirst[{0, 5}] = wxT("later");
    // The last row and column of a sheet.
    second->WriteStr(xls::kMaxRows - 1, xls::kMaxColumns - 1, wxT("corner"));
    expectedSecond[{xls::kMaxRows - 1, xls::kMaxColumns - 1}] = wxT("corner");
    second->WriteStr(0, 0, wxString::FromUTF8("Γειά σου κόσμε, 你好世界"));
    expectedSecond[{0, 0}] = wxString::FromUTF8("Γειά σου κόσμε, 你好世界");
    book->AddSheet(wxT("Empty"));

    const wxString path = folder.File(wxT("book.xls"));
    ASSERT_TRUE(book->Save(path)) << book->LastError();
    const ReadWorkbook read = ReadBack(path, folder.Path());
    ASSERT_TRUE(read.ok) << read.failure;
    EXPECT_TRUE(read.complaints.empty()) << wxJoin(read.complaints, wxT('\n'));
    ASSERT_EQ((std::vector<wxString>{wxT("First"), wxString::FromUTF8("Ελληνικά 中文"), wxT("Empty")}),
              read.Names());

    const std::map<std::pair<int, int>, wxString>* expected[] = {&expectedFirst, &expectedSecond};
    for (int s = 0; s < 2; ++s) {
        const ReadSheet& sheet = read.sheets[s];
        EXPECT_EQ(expected[s]->size(), sheet.cells.size()) << sheet.name;
        for (const auto& cell : *expected[s]) {
            SCOPED_TRACE(wxString::Format(wxT("%s row %d column %d"), sheet.name, cell.first.first,
                                          cell.first.second).utf8_str().data());
            EXPECT_EQ(1, sheet.types.count(cell.first) ? sheet.types.at(cell.first) : -1);  // text
            EXPECT_TRUE(sheet.Cell(cell.first.first, cell.first.second) == cell.second)
                << "length " << Utf16Length(cell.second) << " read "
                << Utf16Length(sheet.Cell(cell.first.first, cell.first.second));
        }
    }
    EXPECT_EQ((std::map<int, int>{{1, 20 * 256}, {2, 30 * 256}, {3, 30 * 256}, {4, 30 * 256},
                                  {5, 30 * 256}, {6, 30 * 256}}),
              read.sheets[0].widths);
    EXPECT_EQ((std::map<int, int>{{3, 3200}, {4, 3200}}), read.sheets[1].widths);
    EXPECT_TRUE(read.sheets[2].cells.empty());
}

// A tiny book is still a valid file (the stream is padded up to where the
// compound document keeps it in ordinary sectors), and a large one needs
// the extra FAT sectors that the header cannot list.
TEST(WorkbookWriterTest, SmallAndLargeBooksAreValidDocuments) {
    TempDir folder;
    {
        std::unique_ptr<xls::Book> book = xls::Book::Create();
        book->AddSheet(wxT("Only"))->WriteStr(0, 0, wxT("x"));
        ASSERT_TRUE(book->Save(folder.File(wxT("small.xls"))));
        const ReadWorkbook read = ReadBack(folder.File(wxT("small.xls")), folder.Path());
        ASSERT_TRUE(read.ok) << read.failure;
        EXPECT_TRUE(read.complaints.empty()) << wxJoin(read.complaints, wxT('\n'));
        ASSERT_EQ(1u, read.sheets.size());
        EXPECT_EQ(wxT("x"), read.sheets[0].Cell(0, 0));
    }
    {
        // About 8 MB of distinct texts: more FAT sectors than the header's 109.
        std::unique_ptr<xls::Book> book = xls::Book::Create();
        xls::Sheet* sheet = book->AddSheet(wxT("Big"));
        const wxString filler(wxT('q'), 1000);
        const int rows = 4100;
        for (int r = 0; r < rows; ++r) sheet->WriteStr(r, 0, wxString::Format(wxT("%d "), r) + filler);
        const std::string stream = book->BuildStream();
        ASSERT_GT(stream.size(), 109u * 128u * 512u);
        ASSERT_TRUE(book->Save(folder.File(wxT("large.xls"))));
        const ReadWorkbook read = ReadBack(folder.File(wxT("large.xls")), folder.Path());
        ASSERT_TRUE(read.ok) << read.failure;
        EXPECT_TRUE(read.complaints.empty()) << wxJoin(read.complaints, wxT('\n'));
        ASSERT_EQ(1u, read.sheets.size());
        EXPECT_EQ(static_cast<size_t>(rows), read.sheets[0].cells.size());
        EXPECT_EQ(wxString::Format(wxT("%d "), rows - 1) + filler, read.sheets[0].Cell(rows - 1, 0));
    }
}

// A character beyond U+FFFF (two UTF-16 units) that falls where the shared
// string table's first record ends goes whole into the next record: half a
// pair in each made the reader refuse the whole workbook. The first record
// holds 4106 units of the first string, so its pair starts at the last unit,
// right after it, or one before.
TEST(WorkbookWriterTest, CharacterBeyondBmpIsNotSplitAcrossRecords) {
    TempDir folder;
    const wxString plant = wxString::FromUTF8("\xF0\x9F\x8C\xB1");
    for (size_t before : {4104u, 4105u, 4106u}) {
        SCOPED_TRACE(before);
        const wxString text = wxString(wxT('a'), before) + plant + wxT("end");
        std::unique_ptr<xls::Book> book = xls::Book::Create();
        book->AddSheet(wxT("S"))->WriteStr(0, 0, text);
        ASSERT_TRUE(book->Save(folder.File(wxT("plant.xls"))));
        const ReadWorkbook read = ReadBack(folder.File(wxT("plant.xls")), folder.Path());
        ASSERT_TRUE(read.ok) << read.failure;
        ASSERT_EQ(1u, read.sheets.size());
        EXPECT_TRUE(read.sheets[0].Cell(0, 0) == text) << read.sheets[0].Cell(0, 0).length();
    }
}

TEST(WorkbookWriterTest, CellsOutsideTheSheetAreRefusedAndCounted) {
    std::unique_ptr<xls::Book> book = xls::Book::Create();
    xls::Sheet* sheet = book->AddSheet(wxT("S"));
    EXPECT_TRUE(sheet->WriteStr(xls::kMaxRows - 1, 0, wxT("last row")));
    const std::pair<int, int> outside[] = {{xls::kMaxRows, 0}, {-1, 0}, {0, xls::kMaxColumns}, {0, -1}};
    for (const auto& at : outside) EXPECT_FALSE(sheet->WriteStr(at.first, at.second, wxT("x")));
    EXPECT_EQ(4u, sheet->RefusedCells());
    EXPECT_FALSE(sheet->SetCol(0, xls::kMaxColumns, 10));
    EXPECT_FALSE(sheet->SetCol(3, 2, 10));
    EXPECT_FALSE(sheet->SetCol(0, 0, 256));
}

// A text longer than a cell holds is cut at the format's 32767 characters
// (UTF-16 units), never in the middle of a character beyond U+FFFF.
TEST(WorkbookWriterTest, LongTextsAreCutAtTheCellLimit) {
    TempDir folder;
    std::unique_ptr<xls::Book> book = xls::Book::Create();
    xls::Sheet* sheet = book->AddSheet(wxT("S"));
    const wxString exact(wxT('a'), xls::kMaxCellText);
    const wxString longer = exact + wxT("beyond");
    // 32766 units, then a character of two units that does not fit whole.
    const wxString split = wxString(wxT('b'), xls::kMaxCellText - 1) + wxString::FromUTF8("\xF0\x9F\x8C\xB1");
    sheet->WriteStr(0, 0, exact);
    sheet->WriteStr(1, 0, longer);
    sheet->WriteStr(2, 0, split);
    ASSERT_TRUE(book->Save(folder.File(wxT("long.xls"))));
    const ReadWorkbook read = ReadBack(folder.File(wxT("long.xls")), folder.Path());
    ASSERT_TRUE(read.ok) << read.failure;
    ASSERT_EQ(1u, read.sheets.size());
    EXPECT_TRUE(read.sheets[0].Cell(0, 0) == exact);
    EXPECT_TRUE(read.sheets[0].Cell(1, 0) == exact);
    EXPECT_TRUE(read.sheets[0].Cell(2, 0) == wxString(wxT('b'), xls::kMaxCellText - 1));
}

TEST(WorkbookWriterTest, SheetNamesFollowTheFormatsRules) {
    std::unique_ptr<xls::Book> book = xls::Book::Create();
    const wxString refused[] = {wxT(""), wxT("a:b"), wxT("a\\b"), wxT("a/b"), wxT("a?b"), wxT("a*b"),
                                wxT("a[b"), wxT("a]b"), wxT("'quoted"), wxT("quoted'"), wxT("tab\there"),
                                wxString(wxT('x'), 32)};
    for (const wxString& name : refused) EXPECT_EQ(nullptr, book->AddSheet(name)) << name;
    EXPECT_NE(nullptr, book->AddSheet(wxString(wxT('x'), 31)));
    EXPECT_NE(nullptr, book->AddSheet(wxT("it's fine")));
    EXPECT_NE(nullptr, book->AddSheet(wxT("Tools")));
    EXPECT_EQ(nullptr, book->AddSheet(wxT("TOOLS")));  // names differ in more than letter case

    struct Case {
        const char* wanted;
        std::vector<const char*> taken;
        const char* made;
    };
    const Case cases[] = {
        {"Seeds", {}, "Seeds"},
        {"Sale/Clearance?", {}, "Sale_Clearance_"},
        {"[a:b*c\\d]", {}, "_a_b_c_d_"},
        {"A label of forty characters, give or tak", {}, "A label of forty characters, gi"},
        {"'Quoted'", {}, "_Quoted_"},
        {"", {}, "Group 7"},
        {"Tools", {"Shop Header", "tools"}, "Tools (2)"},
        {"Tools", {"Tools", "Tools (2)"}, "Tools (3)"},
        {"Static Pages", {"Shop Header", "Static Pages"}, "Static Pages (2)"},
        {"A label of forty characters, give or tak", {"A label of forty characters, gi"}, "A label of forty characters (2)"},
        {"Ελληνικά προϊόντα και κήπος για όλους", {}, "Ελληνικά προϊόντα και κήπος για"},
        {"花园 工具", {"花园 工具"}, "花园 工具 (2)"},
    };
    for (const Case& c : cases) {
        std::vector<wxString> taken;
        for (const char* name : c.taken) taken.push_back(wxString::FromUTF8(name));
        const wxString made = xls::MakeSheetName(wxString::FromUTF8(c.wanted), taken, wxT("Group 7"));
        EXPECT_EQ(wxString::FromUTF8(c.made), made) << c.wanted;
        EXPECT_TRUE(xls::IsValidSheetName(made)) << c.wanted;
    }
    // A character beyond U+FFFF counts twice and is never split.
    const wxString plants = wxString(wxT('p'), 30) + wxString::FromUTF8("\xF0\x9F\x8C\xB1");
    EXPECT_EQ(wxString(wxT('p'), 30), xls::MakeSheetName(plants, {}, wxT("x")));
}

// The file appears under its name only once it is whole: a save that
// cannot put it in place leaves no temporary file and the folder as it was.
TEST(WorkbookWriterTest, AFailedSaveLeavesNothingBehind) {
    TempDir folder;
    std::unique_ptr<xls::Book> book = xls::Book::Create();
    book->AddSheet(wxT("S"))->WriteStr(0, 0, wxT("x"));
    // The target is a folder: the rename cannot replace it.
    ASSERT_TRUE(wxMkdir(folder.File(wxT("taken.xls"))));
    EXPECT_FALSE(book->Save(folder.File(wxT("taken.xls"))));
    EXPECT_FALSE(book->LastError().empty());
    EXPECT_EQ((std::vector<wxString>{wxT("taken.xls")}), FilesIn(folder.Path()));
    EXPECT_TRUE(wxDirExists(folder.File(wxT("taken.xls"))));
    // The folder does not exist.
    EXPECT_FALSE(book->Save(folder.File(wxT("missing/book.xls"))));
    EXPECT_EQ((std::vector<wxString>{wxT("taken.xls")}), FilesIn(folder.Path()));
    // A good save replaces an older file and keeps its permissions.
    WriteFile(folder.File(wxT("book.xls")), "older");
    ::chmod(folder.File(wxT("book.xls")).fn_str(), 0640);
    ASSERT_TRUE(book->Save(folder.File(wxT("book.xls")))) << book->LastError();
    EXPECT_EQ((std::vector<wxString>{wxT("book.xls"), wxT("taken.xls")}), FilesIn(folder.Path()));
    wxStructStat info;
    wxStat(folder.File(wxT("book.xls")), &info);
    EXPECT_EQ(0640u, info.st_mode & 0777u);
    EXPECT_GT(wxFileName::GetSize(folder.File(wxT("book.xls"))), 4096u);
}
