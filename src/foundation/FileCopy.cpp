#include "foundation/FileCopy.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace vostrell {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool CopyBytes(int in, int out) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        if (!WriteAll(out, buffer, static_cast<size_t>(got))) return false;
    }
}

std::function<void(const wxString&)>& SyncHook() {
    static std::function<void(const wxString&)> hook;
    return hook;
}

void Synced(const wxString& path) {
    if (SyncHook()) SyncHook()(path);
}

// The copy itself; `exclusive` refuses an existing target.
bool Copy(const wxString& from, const wxString& to, FileSync sync, bool exclusive) {
    const wxCharBuffer source = from.fn_str();
    const wxCharBuffer target = to.fn_str();
    Descriptor in(::open(source, O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0) return false;
    struct stat sourceInfo, targetInfo;
    if (::fstat(in.Get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) return false;
    // Opening the source itself for writing would empty it.
    if (!exclusive && ::stat(target, &targetInfo) == 0 && targetInfo.st_dev == sourceInfo.st_dev &&
        targetInfo.st_ino == sourceInfo.st_ino)
        return true;
    Descriptor out(::open(target, O_WRONLY | O_CREAT | (exclusive ? O_EXCL : O_TRUNC) | O_CLOEXEC, 0666));
    if (out.Get() < 0) return false;
    bool copied = CopyBytes(in.Get(), out.Get());
    // A power cut after the caller moves on must not find the name without
    // the bytes.
    if (copied && sync == FileSync::Durable) copied = ::fsync(out.Get()) == 0;
    const int kept = errno;
    const bool closed = out.Close();
    if (copied && closed) {
        if (sync == FileSync::Durable) Synced(to);
        return true;
    }
    ::unlink(target);
    errno = kept;
    return false;
}

bool Sync(const wxString& path, int flags) {
    const wxCharBuffer name = path.fn_str();
    Descriptor fd(::open(name, flags | O_CLOEXEC));
    if (fd.Get() < 0) return false;
    const bool synced = ::fsync(fd.Get()) == 0;
    if (synced) Synced(path);
    return synced;
}

}  // namespace

bool CopyFileContents(const wxString& from, const wxString& to, FileSync sync) {
    return Copy(from, to, sync, false);
}

bool CopyToNewFile(const wxString& from, const wxString& to, FileSync sync) { return Copy(from, to, sync, true); }

bool LinkOrCopyFile(const wxString& from, const wxString& to, bool* linked) {
    if (linked) *linked = false;
    if (::link(from.fn_str(), to.fn_str()) == 0) {
        if (linked) *linked = true;
        return true;
    }
    // A name that is taken stays as it is; a file system without hard
    // links (or another one) gets the bytes.
    if (errno == EEXIST || errno == ENOENT) return false;
    return Copy(from, to, FileSync::Durable, true);
}

void SetSyncHook(std::function<void(const wxString&)> hook) { SyncHook() = std::move(hook); }

bool SyncFile(const wxString& path) { return Sync(path, O_RDONLY); }

bool SyncFolder(const wxString& folder) { return Sync(folder.empty() ? wxString(wxT(".")) : folder, O_RDONLY | O_DIRECTORY); }

bool IdentityOf(const wxString& path, FileIdentity& identity) {
    struct stat info;
    if (::stat(path.fn_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    return true;
}

mode_t CurrentUmask() {
    // Linux reports it in the process status; reading it there does not
    // open the window in which the umask would be 0.
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned int mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask & 0777);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

}  // namespace vostrell
