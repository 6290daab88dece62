// A small writer of Excel 97-2003 workbooks (".xls": BIFF8 records in a
// compound document) that offers what the workbook export needs and no
// more: sheets of text cells and column widths. The file holds one shared
// string table, one font and the default cell format; every cell is a text
// cell without a format of its own.
//
// The format's limits are enforced here, not left to the reader: a sheet
// name has 1 to 31 characters, none of : \ / ? * [ ], does not start or end
// with an apostrophe and is unique in the book (letter case aside); a sheet
// has 65536 rows and 256 columns; a cell holds at most 32767 characters.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vostrell {
namespace xls {

constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;
// UTF-16 code units, as the format counts them.
constexpr size_t kMaxCellText = 32767;
constexpr size_t kMaxSheetName = 31;

class Book;

class Sheet {
public:
    // The width of the columns first to last (counted from 0), in characters
    // of the default font. False (nothing changed) for a column outside the
    // sheet or a width outside 0 to 255.
    bool SetCol(int first, int last, double width);
    // The cell (counted from 0) holds the text; a text longer than a cell
    // holds is cut at kMaxCellText. False, and the cell refused, outside the
    // sheet's rows and columns; the refusal is remembered (RefusedCells).
    bool WriteStr(int row, int column, const wxString& text);

    const wxString& Name() const { return m_name; }
    // The cells that fell outside the sheet; 0 while everything fitted.
    size_t RefusedCells() const { return m_refused; }

private:
    friend class Book;
    struct Column {
        int first;
        int last;
        uint16_t width;  // 1/256 of a character
    };
    Sheet(Book& book, const wxString& name) : m_book(book), m_name(name) {}
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    Book& m_book;
    wxString m_name;
    // row -> column -> index into the book's string table
    std::map<int, std::map<int, uint32_t>> m_cells;
    std::vector<Column> m_columns;
    size_t m_refused = 0;
};

class Book {
public:
    // A new, empty book.
    static std::unique_ptr<Book> Create();
    ~Book();

    // A new sheet after the existing ones; null when the name is not one the
    // format accepts (see above) or another sheet has it. The book owns it.
    Sheet* AddSheet(const wxString& name);
    // Writes the workbook to a temporary file beside path, then puts it in
    // place with a rename, so a failure never leaves a partial workbook
    // under path nor destroys a file that was there. False on failure, with
    // the reason in LastError.
    bool Save(const wxString& path);
    // Frees the book and its sheets (the book must not be used afterwards);
    // destroying the book does the same.
    void Release();

    const std::vector<std::unique_ptr<Sheet>>& Sheets() const { return m_sheets; }
    const wxString& LastError() const { return m_error; }
    // Whether a sheet of that name exists (letter case aside).
    bool HasSheet(const wxString& name) const;

    // The workbook stream as it goes into the file (for tests).
    std::string BuildStream() const;

private:
    friend class Sheet;
    Book() = default;
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    uint32_t Intern(const std::u16string& text);

    std::vector<std::unique_ptr<Sheet>> m_sheets;
    std::vector<std::u16string> m_strings;
    std::map<std::u16string, uint32_t> m_stringIndex;
    wxString m_error;
};

// Whether the format accepts the name for a sheet (uniqueness aside).
bool IsValidSheetName(const wxString& name);
// A name the format accepts, made from wanted: each of : \ / ? * [ ] and
// each control character becomes "_", as does an apostrophe at either end;
// the name is cut to 31 characters; an empty one becomes fallback; and when
// the result equals (letter case aside) a name in taken, " (2)", " (3)" ...
// is added, shortening the name to make room.
wxString MakeSheetName(const wxString& wanted, const std::vector<wxString>& taken,
                       const wxString& fallback);

// UTF-16 of a text (characters beyond U+FFFF as surrogate pairs).
std::u16string ToUtf16(const wxString& text);

}  // namespace xls
}  // namespace vostrell
