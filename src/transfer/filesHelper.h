// Listings outside the server protocols: local folders (FilesHelper), the
// compact tab-separated listing text that the tree walks read (ListingText),
// and writing a text into a local file.
#pragma once

#include "transfer/folderHelper.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>
#include <wx/tokenzr.h>

#include <cstdint>

namespace vostrell {

// Lists folders of the local disk. A missing or unreadable folder is
// reported to the user (a message box on the GUI thread) and gives false.
class FilesHelper {
public:
    // Names (without path) in the folder, in the order the system gives
    // them; flags are the toolkit's wxDIR_FILES, wxDIR_DIRS, wxDIR_HIDDEN.
    // An empty path stands for the current working folder (and is set to
    // it).
    static bool getDirListing(wxString& path, wxArrayString& names, int flags);
    // The folder's files and folders as entries; folderPath ends with its
    // separator (one is added when it does not).
    static bool parseLocal(const wxString& folderPath, FolderEntryList& entries, bool withHidden);
};

// One record per entry: name, permissions, size in bytes, modification time
// in seconds since 1970 UTC (-1 before 1970 or from 2147483647 on), each
// field followed by a tab. Reading splits at tabs and skips empty pieces.
class ListingText {
public:
    // Writing form: appends to *output.
    explicit ListingText(wxString* output);
    // Reading form.
    explicit ListingText(const wxString& text);

    void AddEntry(const wxString& name, const wxString& permissions, uint64_t size,
                  const wxDateTime& date);

    // The next record; false when none is left.
    bool ReadNext(wxString& name);
    bool ReadNext(wxString& name, bool& dirOut, uint64_t& sizeOut, int64_t& dateOut);
    // The last record's link target as a relative path: count receives the
    // number of leading "../" removed. False for no link or an absolute
    // target.
    bool GetRelativeLinkTarget(int& count, wxString& target) const;

    bool isDir = false;
    bool isLink = false;
    wxString leafName;  // link: its target; file: the name after its last "/"
    uint64_t size = 0;
    int64_t date = -1;  // milliseconds since 1970

private:
    wxStringTokenizer tokens;
    wxString* output = nullptr;
};

// Writes the text as UTF-8 (no byte-order mark) into the file, replacing
// what it held.
bool SaveTextFile(const wxString& path, const wxString& text);

}  // namespace vostrell
