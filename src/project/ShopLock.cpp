#include "project/ShopLock.h"

#include "project/AutoSaveCopies.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vostrell {
namespace shoplock {

namespace {

wxString ThisHost() {
    char name[256] = {0};
    if (::gethostname(name, sizeof name - 1) != 0) return wxString();
    return wxString::FromUTF8(name);
}

wxString ThisUser() {
    const wxString user = wxGetUserId();
    return user.empty() ? wxString(wxT("?")) : user;
}

// A field never holds a tab or a line end.
wxString Field(const wxString& text) {
    wxString out = text;
    out.Replace(wxT("\t"), wxT(" "));
    out.Replace(wxT("\n"), wxT(" "));
    out.Replace(wxT("\r"), wxT(" "));
    return out;
}

std::vector<Holder> Parse(const std::string& bytes) {
    std::vector<Holder> holders;
    wxStringTokenizer lines(wxString::FromUTF8(bytes.data(), bytes.size()), wxT("\n"), wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        const wxArrayString fields = wxSplit(lines.GetNextToken(), '\t', '\0');
        if (fields.size() < 4 || fields[0].empty()) continue;
        Holder holder;
        holder.session = fields[0];
        holder.user = fields[1];
        holder.host = fields[2];
        long long since = 0;
        if (fields[3].ToLongLong(&since)) holder.since = time_t(since);
        holders.push_back(holder);
    }
    return holders;
}

std::string Text(const std::vector<Holder>& holders) {
    wxString text;
    for (const Holder& holder : holders)
        text += Field(holder.session) + wxT("\t") + Field(holder.user) + wxT("\t") + Field(holder.host) + wxT("\t") +
                wxString::Format(wxT("%lld"), static_cast<long long>(holder.since)) + wxT("\n");
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// Whether the line stands for a run that may still have the shop open.
bool Counts(const Holder& holder) {
    if (holder.host != ThisHost()) return true;  // not ours to tell
    return autosave::CopyRegistry::SessionAlive(holder.session);
}

// The lock file, open and locked (shared or exclusive); -1 when it cannot
// be had. The file is checked to be the one under the name once locked: a
// run that removed it meanwhile took its lines with it.
int OpenLocked(const wxString& shopFile, bool create, int how) {
    const wxCharBuffer path = LockFileOf(shopFile).fn_str();
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = ::open(path, (create ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC, 0644);
        if (fd < 0) return -1;
        if (::flock(fd, how) != 0) {
            ::close(fd);
            return -1;
        }
        struct stat opened, named;
        if (::fstat(fd, &opened) == 0 && ::stat(path, &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    return -1;
}

std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer, size_t(got));
    }
    return bytes;
}

bool WriteAll(int fd, const std::string& bytes) {
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) return false;
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

wxString LockFileOf(const wxString& shopFile) {
    wxFileName file(shopFile);
    file.MakeAbsolute();
    return file.GetPathWithSep() + wxT(".") + file.GetFullName() + wxT(".lock");
}

std::vector<Holder> Hold(const wxString& shopFile) {
    std::vector<Holder> others;
    if (shopFile.empty()) return others;
    const int fd = OpenLocked(shopFile, true, LOCK_EX);
    if (fd < 0) return Others(shopFile);
    const wxString me = autosave::CopyRegistry::ThisSession();
    std::vector<Holder> kept;
    for (const Holder& holder : Parse(ReadAll(fd))) {
        if (holder.session == me && holder.host == ThisHost()) continue;
        if (!Counts(holder)) continue;
        kept.push_back(holder);
        others.push_back(holder);
    }
    Holder mine;
    mine.session = me;
    mine.user = ThisUser();
    mine.host = ThisHost();
    mine.since = time(nullptr);
    kept.push_back(mine);
    WriteAll(fd, Text(kept));
    ::close(fd);
    return others;
}

void Release(const wxString& shopFile) {
    if (shopFile.empty() || !wxFileName::FileExists(LockFileOf(shopFile))) return;
    const int fd = OpenLocked(shopFile, true, LOCK_EX);
    if (fd < 0) return;
    const wxString me = autosave::CopyRegistry::ThisSession();
    std::vector<Holder> kept;
    for (const Holder& holder : Parse(ReadAll(fd)))
        if (!(holder.session == me && holder.host == ThisHost()) && Counts(holder)) kept.push_back(holder);
    // The last run leaves no file behind. Removed while locked: a run
    // waiting for the lock sees that the name has gone and opens anew.
    if (kept.empty())
        ::unlink(LockFileOf(shopFile).fn_str());
    else
        WriteAll(fd, Text(kept));
    ::close(fd);
}

std::vector<Holder> Others(const wxString& shopFile) {
    std::vector<Holder> others;
    if (shopFile.empty()) return others;
    const int fd = OpenLocked(shopFile, false, LOCK_SH);
    if (fd < 0) return others;
    const wxString me = autosave::CopyRegistry::ThisSession();
    for (const Holder& holder : Parse(ReadAll(fd)))
        if (!(holder.session == me && holder.host == ThisHost()) && Counts(holder)) others.push_back(holder);
    ::close(fd);
    return others;
}

bool FileStamp::operator==(const FileStamp& other) const {
    return present == other.present && device == other.device && inode == other.inode && size == other.size &&
           seconds == other.seconds && nanoseconds == other.nanoseconds;
}

FileStamp StampOf(const wxString& path) {
    FileStamp stamp;
    struct stat info;
    if (path.empty() || ::stat(path.fn_str(), &info) != 0) return stamp;
    stamp.present = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.seconds = info.st_mtim.tv_sec;
    stamp.nanoseconds = info.st_mtim.tv_nsec;
    return stamp;
}

}  // namespace shoplock
}  // namespace vostrell
