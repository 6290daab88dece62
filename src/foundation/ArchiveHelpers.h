// Helpers over zip archives: the data archive beside the program, template
// archives and their folders. Entry names always use '/' inside an archive;
// a '\' that a caller writes (as in "StaticImages\CopyItem.png") is taken as '/'.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

#include <vector>

namespace vostrell {

// Opens an entry: false when the archive or the entry cannot be opened, or
// when its data cannot be read whole or expands to more than 64 MB (a
// crafted archive would fill the memory). Otherwise size is the entry's size
// in bytes and, when buffer is given, it receives the whole entry.
bool ReadZipEntry(size_t& size, const wxString& archivePath, const wxString& entryPath,
                  std::vector<unsigned char>* buffer = nullptr);

// An entry's name in archive form ('/' separators, no trailing '/').
struct ZipEntryName {
    wxString name;
    bool isDir = false;
};

// Every entry of the archive in stored order; false when it cannot be read.
// A small archive is read whole once and kept while the file stays the same,
// so that many look-ups in it (the start-up's pictures) cost one read; one
// that expands to more than 64 MB in all is never kept.
bool ListZipEntries(const wxString& archivePath, std::vector<ZipEntryName>& entries);

// Reads an entry as a picture of the given type (wxBITMAP_TYPE_ANY for any).
// False, and out unchanged, when the entry cannot be opened or is no picture.
bool LoadBitmapFromZip(const wxString& archivePath, const wxString& entryPath, wxBitmapType type,
                       wxImage& out);
// The same for a window's bitmap.
bool LoadBitmapFromZip(const wxString& archivePath, const wxString& entryPath, wxBitmapType type,
                       wxBitmap& out);

// Writes every entry below folder (a path prefix inside the archive; empty
// for the whole archive) to destination + "/" + its path below the folder,
// or its whole path when keepFolder is set, creating folders as needed. An
// entry whose name is absolute or climbs out with ".." is refused and never
// written. False when the archive cannot be read, an entry is refused or a
// file cannot be written; the other entries are still extracted when an
// entry is refused.
bool ExtractZipFolder(const wxString& archivePath, const wxString& folder,
                      const wxString& destination, bool keepFolder);

// Writes one entry to a file, replacing it. 0, or -14999 with an exit
// message when the entry cannot be read or the file cannot be written.
long DecompressFileZippedToFile(const wxString& entryPath, const wxString& archivePath,
                                const wxString& destinationFile);

}  // namespace vostrell
