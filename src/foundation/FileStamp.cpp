#include "foundation/FileStamp.h"

#include <sys/stat.h>

namespace vostrell {

bool FileStamp::operator==(const FileStamp& other) const {
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modified == other.modified && changed == other.changed;
}

FileStamp StampOfFile(const std::string& path) {
    FileStamp stamp;
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
    stamp.exists = true;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changed = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

FileStamp StampOfFile(const wxString& path) {
    const wxCharBuffer bytes = path.fn_str();
    return StampOfFile(std::string(bytes.data() ? bytes.data() : ""));
}

}  // namespace vostrell
