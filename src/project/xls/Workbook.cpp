// The workbook stream: the globals (BOF, window, fonts, cell formats, one
// BOUNDSHEET per sheet with the stream offset of the sheet's BOF, the shared
// string table and its index, EOF), then each sheet (BOF, column widths,
// DIMENSIONS, ROW records and LABELSST cells in blocks of 32 rows, WINDOW2,
// EOF). Every number is little-endian; a record carries at most 8224 bytes,
// longer shared string tables go on in CONTINUE records.
#include "project/xls/Workbook.h"

#include "project/SafeFile.h"
#include "project/xls/CompoundFile.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>

namespace vostrell {
namespace xls {

using safefile::ErrnoText;

namespace {

constexpr size_t kMaxRecordData = 8224;
constexpr uint16_t kDefaultCellFormat = 15;  // the first cell XF, after the 15 style XFs

enum RecordType : uint16_t {
    kBof = 0x0809,
    kEof = 0x000A,
    kCodePage = 0x0042,
    kWindow1 = 0x003D,
    kDateMode = 0x0022,
    kFont = 0x0031,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kBoundSheet = 0x0085,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kExtSst = 0x00FF,
    kDefColWidth = 0x0055,
    kColInfo = 0x007D,
    kDimensions = 0x0200,
    kRow = 0x0208,
    kLabelSst = 0x00FD,
    kWindow2 = 0x023E,
};

class Bytes {
public:
    Bytes& U8(uint8_t v) {
        m_data += static_cast<char>(v);
        return *this;
    }
    Bytes& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
    Bytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Bytes& Chars(const std::u16string& text, size_t from, size_t count) {
        for (size_t i = from; i < from + count; ++i) U16(static_cast<uint16_t>(text[i]));
        return *this;
    }
    // A name of at most 255 characters: count, option byte, UTF-16.
    Bytes& ShortString(const std::u16string& text) {
        U8(static_cast<uint8_t>(text.size())).U8(0x01);
        return Chars(text, 0, text.size());
    }
    const std::string& Data() const { return m_data; }
    size_t Size() const { return m_data.size(); }

private:
    std::string m_data;
};

void PutRecord(std::string& out, uint16_t type, const Bytes& data) {
    Bytes header;
    header.U16(type).U16(static_cast<uint16_t>(data.Size()));
    out += header.Data();
    out += data.Data();
}

void PutBof(std::string& out, uint16_t kind) {
    Bytes bof;
    bof.U16(0x0600).U16(kind).U16(0x0DBB).U16(0x07CC).U32(0).U32(0x00000006);
    PutRecord(out, kBof, bof);
}

// Globals between BOF and the sheets: code page, window, date system, the
// fonts (index 4 does not exist in the format, so five records make 0 to 3
// and 5), the 15 style formats, the default cell format and the style
// "Normal".
void PutGlobalsHead(std::string& out) {
    PutRecord(out, kCodePage, Bytes().U16(1200));  // texts are UTF-16
    Bytes window;
    window.U16(0).U16(0).U16(0x4000).U16(0x2000).U16(0x0038).U16(0).U16(0).U16(1).U16(0x0258);
    PutRecord(out, kWindow1, window);
    PutRecord(out, kDateMode, Bytes().U16(0));
    for (int i = 0; i < 5; ++i) {
        Bytes font;
        font.U16(200).U16(0).U16(0x7FFF).U16(400).U16(0).U8(0).U8(0).U8(0).U8(0);
        font.ShortString(u"Arial");
        PutRecord(out, kFont, font);
    }
    for (int i = 0; i <= kDefaultCellFormat; ++i) {
        const bool style = i < kDefaultCellFormat;
        Bytes xf;
        xf.U16(0).U16(0);
        xf.U16(style ? 0xFFF5 : 0x0001);  // locked; style formats have no parent
        xf.U8(0x20).U8(0);                 // bottom aligned, not rotated
        xf.U8(0).U8(style && i > 0 ? 0xF4 : 0);
        xf.U32(0).U32(0).U16(0x20C0);  // no borders, no fill, default colours
        PutRecord(out, kXf, xf);
    }
    PutRecord(out, kStyle, Bytes().U16(0x8000).U8(0).U8(0xFF));
}

// The shared string table in SST and CONTINUE records. A string's count and
// option byte never part; where the characters of a string run on into a
// CONTINUE record, that record starts with the option byte again. The index
// EXTSST points at every bucket's first string.
void PutSharedStrings(std::string& out, const std::vector<std::u16string>& strings,
                      uint32_t references) {
    const uint32_t perBucket =
        std::max<uint32_t>(8, static_cast<uint32_t>((strings.size() + 127) / 128));
    std::vector<std::pair<uint32_t, uint16_t>> buckets;  // stream position, offset in record

    uint16_t type = kSst;
    Bytes record;
    size_t recordStart = out.size();
    auto next = [&](bool continuedString) {
        PutRecord(out, type, record);
        type = kContinue;
        record = Bytes();
        recordStart = out.size();
        if (continuedString) record.U8(0x01);
    };

    record.U32(references).U32(static_cast<uint32_t>(strings.size()));
    for (size_t i = 0; i < strings.size(); ++i) {
        const std::u16string& text = strings[i];
        if (record.Size() + 3 + (text.empty() ? 0 : 4) > kMaxRecordData) next(false);
        if (i % perBucket == 0)
            buckets.emplace_back(static_cast<uint32_t>(recordStart + 4 + record.Size()),
                                 static_cast<uint16_t>(4 + record.Size()));
        record.U16(static_cast<uint16_t>(text.size())).U8(0x01);
        size_t done = 0;
        while (done < text.size()) {
            const size_t left = text.size() - done;
            size_t count = std::min((kMaxRecordData - record.Size()) / 2, left);
            // A surrogate pair stays in one record: readers that decode each
            // record's characters on their own refuse half a pair.
            if (count > 0 && count < left && text[done + count - 1] >= 0xD800 &&
                text[done + count - 1] <= 0xDBFF)
                --count;
            if (count == 0) {
                next(true);
                continue;
            }
            record.Chars(text, done, count);
            done += count;
        }
    }
    PutRecord(out, type, record);

    Bytes index;
    index.U16(static_cast<uint16_t>(perBucket));
    for (const auto& bucket : buckets) index.U32(bucket.first).U16(bucket.second).U16(0);
    PutRecord(out, kExtSst, index);
}

int NameCompare(const wxString& a, const wxString& b) { return a.Lower().compare(b.Lower()); }

bool IsForbiddenInName(wxUniChar c) {
    const wxUint32 v = c.GetValue();
    return v < 0x20 || wxString(wxT(":\\/?*[]")).Find(c) != wxNOT_FOUND;
}

}  // namespace

// ---- Texts and names -----------------------------------------------------------

std::u16string ToUtf16(const wxString& text) {
    std::u16string out;
    out.reserve(text.length());
    for (wxUniChar c : text) {
        wxUint32 v = c.GetValue();
        if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) v = 0xFFFD;
        if (v >= 0x10000) {
            v -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(v);
        }
    }
    return out;
}

bool IsValidSheetName(const wxString& name) {
    const size_t units = ToUtf16(name).size();
    if (units == 0 || units > kMaxSheetName) return false;
    if (name[0] == wxT('\'') || name.Last() == wxT('\'')) return false;
    for (wxUniChar c : name)
        if (IsForbiddenInName(c)) return false;
    return true;
}

namespace {

// The longest start of text that has at most units UTF-16 code units.
wxString CutToUnits(const wxString& text, size_t units) {
    wxString out;
    size_t used = 0;
    for (wxUniChar c : text) {
        const size_t width = c.GetValue() >= 0x10000 ? 2 : 1;
        if (used + width > units) break;
        out += c;
        used += width;
    }
    return out;
}

}  // namespace

wxString MakeSheetName(const wxString& wanted, const std::vector<wxString>& taken,
                       const wxString& fallback) {
    wxString base;
    for (wxUniChar c : wanted) base += IsForbiddenInName(c) ? wxUniChar(wxT('_')) : c;
    base = CutToUnits(base, kMaxSheetName);
    if (base.empty()) base = CutToUnits(fallback, kMaxSheetName);
    if (base.empty()) base = wxT("Sheet");
    auto clean = [](wxString name) {
        if (!name.empty() && name[0] == wxT('\'')) name[0] = wxT('_');
        if (!name.empty() && name.Last() == wxT('\'')) name.Last() = wxT('_');
        return name;
    };
    auto isTaken = [&](const wxString& name) {
        for (const wxString& other : taken)
            if (NameCompare(name, other) == 0) return true;
        return false;
    };
    wxString name = clean(base);
    for (int n = 2; isTaken(name); ++n) {
        const wxString suffix = wxString::Format(wxT(" (%d)"), n);
        name = clean(CutToUnits(base, kMaxSheetName - suffix.length()).Trim() + suffix);
    }
    return name;
}

// ---- Sheet ---------------------------------------------------------------------------

bool Sheet::SetCol(int first, int last, double width) {
    if (first < 0 || last < first || last >= kMaxColumns || !(width >= 0 && width <= 255)) return false;
    m_columns.push_back({first, last, static_cast<uint16_t>(width * 256 + 0.5)});
    return true;
}

bool Sheet::WriteStr(int row, int column, const wxString& text) {
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) {
        ++m_refused;
        return false;
    }
    std::u16string units = ToUtf16(text);
    if (units.size() > kMaxCellText) {
        units.resize(kMaxCellText);
        if (units.back() >= 0xD800 && units.back() <= 0xDBFF) units.pop_back();
    }
    m_cells[row][column] = m_book.Intern(units);
    return true;
}

// ---- Book ----------------------------------------------------------------------------

std::unique_ptr<Book> Book::Create() { return std::unique_ptr<Book>(new Book()); }

Book::~Book() = default;

uint32_t Book::Intern(const std::u16string& text) {
    auto found = m_stringIndex.find(text);
    if (found != m_stringIndex.end()) return found->second;
    const uint32_t index = static_cast<uint32_t>(m_strings.size());
    m_strings.push_back(text);
    m_stringIndex.emplace(text, index);
    return index;
}

bool Book::HasSheet(const wxString& name) const {
    for (const auto& sheet : m_sheets)
        if (NameCompare(sheet->Name(), name) == 0) return true;
    return false;
}

Sheet* Book::AddSheet(const wxString& name) {
    if (!IsValidSheetName(name) || HasSheet(name) || m_sheets.size() >= 0xFFFF) return nullptr;
    m_sheets.emplace_back(new Sheet(*this, name));
    return m_sheets.back().get();
}

void Book::Release() {
    m_sheets.clear();
    m_strings.clear();
    m_stringIndex.clear();
}

std::string Book::BuildStream() const {
    std::string out;
    PutBof(out, 0x0005);
    PutGlobalsHead(out);
    std::vector<size_t> sheetOffsetFields;
    for (const auto& sheet : m_sheets) {
        sheetOffsetFields.push_back(out.size() + 4);
        Bytes bound;
        bound.U32(0).U8(0).U8(0).ShortString(ToUtf16(sheet->Name()));
        PutRecord(out, kBoundSheet, bound);
    }
    uint32_t references = 0;
    for (const auto& sheet : m_sheets)
        for (const auto& row : sheet->m_cells) references += static_cast<uint32_t>(row.second.size());
    PutSharedStrings(out, m_strings, references);
    PutRecord(out, kEof, Bytes());

    for (size_t s = 0; s < m_sheets.size(); ++s) {
        const Sheet& sheet = *m_sheets[s];
        const uint32_t offset = static_cast<uint32_t>(out.size());
        for (int i = 0; i < 4; ++i) out[sheetOffsetFields[s] + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);

        PutBof(out, 0x0010);
        PutRecord(out, kDefColWidth, Bytes().U16(8));
        // Later widths win over earlier ones; equal neighbours share a record.
        std::vector<int> widths(kMaxColumns, -1);
        for (const Sheet::Column& column : sheet.m_columns)
            for (int c = column.first; c <= column.last; ++c) widths[c] = column.width;
        for (int c = 0; c < kMaxColumns;) {
            if (widths[c] < 0) {
                ++c;
                continue;
            }
            int last = c;
            while (last + 1 < kMaxColumns && widths[last + 1] == widths[c]) ++last;
            Bytes info;
            info.U16(c).U16(last).U16(static_cast<uint16_t>(widths[c])).U16(kDefaultCellFormat).U16(0).U16(0);
            PutRecord(out, kColInfo, info);
            c = last + 1;
        }

        int firstRow = 0, lastRow = -1, firstColumn = kMaxColumns, lastColumn = -1;
        if (!sheet.m_cells.empty()) {
            firstRow = sheet.m_cells.begin()->first;
            lastRow = sheet.m_cells.rbegin()->first;
            for (const auto& row : sheet.m_cells) {
                firstColumn = std::min(firstColumn, row.second.begin()->first);
                lastColumn = std::max(lastColumn, row.second.rbegin()->first);
            }
        } else {
            firstColumn = 0;
        }
        Bytes dimensions;
        dimensions.U32(firstRow).U32(lastRow + 1).U16(firstColumn).U16(lastColumn + 1).U16(0);
        PutRecord(out, kDimensions, dimensions);

        for (auto block = sheet.m_cells.begin(); block != sheet.m_cells.end();) {
            auto end = block;
            while (end != sheet.m_cells.end() && end->first / 32 == block->first / 32) ++end;
            for (auto row = block; row != end; ++row) {
                Bytes record;
                record.U16(row->first).U16(row->second.begin()->first).U16(row->second.rbegin()->first + 1);
                record.U16(0x00FF).U16(0).U16(0).U16(0x0100).U16(kDefaultCellFormat);
                PutRecord(out, kRow, record);
            }
            for (auto row = block; row != end; ++row) {
                for (const auto& cell : row->second) {
                    Bytes label;
                    label.U16(row->first).U16(cell.first).U16(kDefaultCellFormat).U32(cell.second);
                    PutRecord(out, kLabelSst, label);
                }
            }
            block = end;
        }

        Bytes window;
        window.U16(s == 0 ? 0x06B6 : 0x00B6).U16(0).U16(0).U16(0x40).U16(0).U16(0).U16(0).U32(0);
        PutRecord(out, kWindow2, window);
        PutRecord(out, kEof, Bytes());
    }
    return out;
}

bool Book::Save(const wxString& path) {
    wxLogNull quiet;
    m_error.clear();
    const std::string document = BuildCompoundDocument(u"Workbook", BuildStream());

    wxFile file;
    const wxString temporary = safefile::CreateTemporaryBeside(path, file);
    if (temporary.empty() || !file.IsOpened()) {
        m_error = wxT("Cannot create a temporary file beside ") + path + wxT(": ") + ErrnoText();
        return false;
    }
    if (!safefile::CompleteTemporary(file, temporary, path, [&document](wxFile& out) {
            return out.Write(document.data(), document.size()) == document.size();
        })) {
        m_error = wxT("Cannot write ") + path + wxT(": ") + ErrnoText();
        wxRemoveFile(temporary);
        return false;
    }
    if (std::rename(temporary.fn_str(), path.fn_str()) != 0) {
        m_error = wxT("Cannot put the workbook in place as ") + path + wxT(": ") + ErrnoText();
        wxRemoveFile(temporary);
        return false;
    }
    safefile::SyncFolderOf(path);
    return true;
}

}  // namespace xls
}  // namespace vostrell
