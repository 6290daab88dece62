#include "project/SafeFile.h"

#include "foundation/TextHelpers.h"
#include "foundation/FileCopy.h"

#include <wx/filename.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vostrell {
namespace safefile {

namespace {

// The permissions of the file that is replaced, else those of a new file.
// A link under the name is replaced, not followed: the mode of whatever it
// leads to is nobody's wish for this file.
mode_t TargetMode(const wxString& path) {
    struct stat info;
    if (::lstat(path.fn_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    return 0666 & ~CurrentUmask();
}

}  // namespace

wxString CreateTemporaryBeside(const wxString& path, wxFile& file) {
    const wxFileName target(path);
    const wxString prefix = target.GetPathWithSep() + wxT(".") + target.GetFullName() + wxT(".");
    return wxFileName::CreateTempFileName(prefix, &file);
}

bool CompleteTemporary(wxFile& file, const wxString& /*temporary*/, const wxString& path,
                       const std::function<bool(wxFile&)>& write) {
    bool written = write(file);
    written = written && file.Flush();
    // Given through the open file, never by its name: in a folder others may
    // write, the name may lead to another file by now (a link put in its
    // place), whose mode this run must not change.
    written = written && ::fchmod(file.fd(), TargetMode(path)) == 0;
    written = file.Close() && written;
    return written;
}

void SyncFolderOf(const wxString& path) {
    const wxString folder = wxFileName(path).GetPath();
    const int fd = ::open(folder.empty() ? "." : static_cast<const char*>(folder.fn_str()), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

wxString ErrnoText() { return SystemErrorText(errno); }

}  // namespace safefile
}  // namespace vostrell
