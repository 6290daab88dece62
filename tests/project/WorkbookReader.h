// A workbook as an independent reader sees it: tests/project/read_workbook.py
// opens the file with Debian's python3-xlrd and lists its sheets, column
// widths and cells, which are read back here.
#pragma once

#include "support/TestEnv.h"

#include <wx/file.h>
#include <wx/string.h>
#include <wx/tokenzr.h>

#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

extern char** environ;

namespace vostrell {
namespace test {

struct ReadSheet {
    wxString name;
    std::map<int, int> widths;                        // column -> 1/256 of a character
    std::map<std::pair<int, int>, wxString> cells;    // (row, column) -> text
    std::map<std::pair<int, int>, int> types;         // (row, column) -> xlrd's cell type
    wxString Cell(int row, int column) const {
        auto found = cells.find({row, column});
        return found == cells.end() ? wxString() : found->second;
    }
};

struct ReadWorkbook {
    bool ok = false;      // the reader ran and opened the file
    wxString failure;     // why not
    wxArrayString complaints;  // what xlrd logged about the file
    std::vector<ReadSheet> sheets;
    std::vector<wxString> Names() const {
        std::vector<wxString> names;
        for (const ReadSheet& sheet : sheets) names.push_back(sheet.name);
        return names;
    }
};

inline wxString Unescape(const wxString& text) {
    wxString out;
    for (size_t i = 0; i < text.length(); ++i) {
        if (text[i] != wxT('\\') || i + 1 == text.length()) {
            out += text[i];
            continue;
        }
        const wxChar next = text[++i];
        out += next == wxT('t') ? wxT('\t') : next == wxT('n') ? wxT('\n') : next == wxT('r') ? wxT('\r') : next;
    }
    return out;
}

inline ReadWorkbook ReadBack(const wxString& workbook, const wxString& scratchFolder) {
    ReadWorkbook result;
    const wxString output = scratchFolder + wxT("/read-back.txt");
    if (wxFileExists(output)) wxRemoveFile(output);
    const std::string python = VOSTRELL_PYTHON3;
    const std::string script = (SourceDir() + wxT("/tests/project/read_workbook.py")).utf8_str().data();
    const std::string in = workbook.utf8_str().data(), out = output.utf8_str().data();
    char* argv[] = {const_cast<char*>(python.c_str()), const_cast<char*>(script.c_str()),
                    const_cast<char*>(in.c_str()), const_cast<char*>(out.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, python.c_str(), nullptr, nullptr, argv, environ) != 0) {
        result.failure = wxT("cannot start ") + wxString::FromUTF8(python.c_str());
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.failure = wxT("the reader refused the workbook (see its output above)");
        return result;
    }
    wxFile file(output);
    std::string bytes(file.IsOpened() ? static_cast<size_t>(file.Length()) : 0, '\0');
    if (!file.IsOpened() || file.Read(&bytes[0], bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        result.failure = wxT("no output from the reader");
        return result;
    }
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    wxStringTokenizer lines(text, wxT("\n"), wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        const wxArrayString fields = wxSplit(lines.GetNextToken(), wxT('\t'), wxT('\0'));
        if (fields.empty()) continue;
        if (fields[0] == wxT("L")) {
            result.complaints.Add(fields.size() > 1 ? Unescape(fields[1]) : wxString());
        } else if (fields[0] == wxT("S")) {
            result.sheets.push_back(ReadSheet());
            result.sheets.back().name = Unescape(fields.size() > 1 ? fields[1] : wxString());
        } else if (fields[0] == wxT("W") && fields.size() == 3 && !result.sheets.empty()) {
            result.sheets.back().widths[wxAtoi(fields[1])] = wxAtoi(fields[2]);
        } else if (fields[0] == wxT("C") && fields.size() >= 4 && !result.sheets.empty()) {
            const std::pair<int, int> at(wxAtoi(fields[1]), wxAtoi(fields[2]));
            result.sheets.back().types[at] = wxAtoi(fields[3]);
            result.sheets.back().cells[at] = fields.size() > 4 ? Unescape(fields[4]) : wxString();
        }
    }
    result.ok = true;
    return result;
}

}  // namespace test
}  // namespace vostrell
