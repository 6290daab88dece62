// What tells one version of a file from another: its device and inode (a
// file put in its place), its size, and the times of its last change of
// content and of status to the nanosecond (a rewrite, also one within the
// same second). Whoever keeps something made from a file keeps the stamp
// it was made from, and makes it anew once the stamp differs.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>

namespace vostrell {

struct FileStamp {
    bool exists = false;  // a regular file was there
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modified = 0, changed = 0;  // nanoseconds since the epoch

    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The stamp of the file at the path; one that does not exist for anything
// but a regular file that can be asked.
FileStamp StampOfFile(const wxString& path);
// The same for a path given as its bytes.
FileStamp StampOfFile(const std::string& path);

}  // namespace vostrell
