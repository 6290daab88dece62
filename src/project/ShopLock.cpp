#include "project/ShopLock.h"

#include "foundation/BoundedLock.h"
#include "foundation/ProcessSpace.h"
#include "foundation/TextHelpers.h"
#include "project/AutoSaveCopies.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/strconv.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstring>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vostrell {
namespace shoplock {

namespace {

// The settings tests may change, and which shops this run holds without
// their lock or without its line.
std::mutex g_mutex;
wxString g_host;
std::function<int(int, int)> g_lockCall;
std::function<ssize_t(int, const void*, size_t, off_t)> g_writeCall;
std::set<wxString> g_undetected;
// Of those, the shops whose line could not be written, and why.
std::map<wxString, wxString> g_unseen;
std::set<wxString> g_told;

// Text of a lock file's line. Anybody who may write the shop's folder may
// write the file, so a byte that is no UTF-8 may stand anywhere in it: it is
// read as an escape, which keeps the line (and the run it stands for) and
// reads the same each time.
wxString LineText(const char* bytes, size_t length) {
    const wxString text = wxString::FromUTF8(bytes, length);
    if (!text.empty() || length == 0) return text;
    static const wxMBConvUTF8 lenient(wxMBConvUTF8::MAP_INVALID_UTF8_TO_OCTAL);
    return wxString(bytes, lenient, length);
}

wxString ThisHost() {
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        if (!g_host.empty()) return g_host;
    }
    char name[256] = {0};
    if (::gethostname(name, sizeof name - 1) != 0) return wxString();
    return LineText(name, strlen(name));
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

// Lines: run, user, host, since, renewed, process space; lines of earlier
// versions end after the renewal (or after since), and are read as such.
std::vector<Holder> Parse(const std::string& bytes) {
    std::vector<Holder> holders;
    // Line by line: what one line holds says nothing of the others.
    for (size_t start = 0; start < bytes.size();) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const wxString line = LineText(bytes.data() + start, end - start);
        start = end + 1;
        const wxArrayString fields = wxSplit(line, '\t', '\0');
        if (fields.size() < 4 || fields[0].empty()) continue;
        Holder holder;
        holder.session = fields[0];
        holder.user = fields[1];
        holder.host = fields[2];
        long long since = 0;
        if (fields[3].ToLongLong(&since)) holder.since = time_t(since);
        // A line of an earlier version has no renewal: it was written when
        // the run took the shop.
        long long renewed = 0;
        holder.renewed = fields.size() > 4 && fields[4].ToLongLong(&renewed) ? time_t(renewed) : holder.since;
        if (fields.size() > 5) holder.space = fields[5];
        holders.push_back(holder);
    }
    return holders;
}

std::string Text(const std::vector<Holder>& holders) {
    wxString text;
    for (const Holder& holder : holders) {
        text += Field(holder.session) + wxT("\t") + Field(holder.user) + wxT("\t") + Field(holder.host) + wxT("\t") +
                wxString::Format(wxT("%lld\t%lld"), static_cast<long long>(holder.since),
                                 static_cast<long long>(holder.renewed ? holder.renewed : holder.since));
        // An earlier version's line is kept as it was written.
        if (!holder.space.empty()) text += wxT("\t") + Field(holder.space);
        text += wxT("\n");
    }
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// Whether two lines are of one run. An earlier version that rewrote the
// file took the process space out of the lines it kept, and a space not told
// in full does not tell its runs apart: the host tells then.
bool SameRun(const Holder& a, const Holder& b) {
    if (a.session != b.session) return false;
    if (a.space.empty() || b.space.empty()) return a.host == b.host;
    return a.space == b.space && (processspace::ToldInFull(a.space) || a.host == b.host);
}

// This run's line as it would write it now.
Holder MyLine() {
    Holder mine;
    mine.session = autosave::CopyRegistry::ThisSession();
    mine.user = ThisUser();
    mine.host = ThisHost();
    mine.space = processspace::ThisSpace();
    mine.since = time(nullptr);
    mine.renewed = mine.since;
    return mine;
}

// Whether the line stands for a run that may still have the shop open.
bool Counts(const Holder& holder) {
    // A run of this process space is asked; any other counts while it
    // renews its line (a crashed one stops renewing).
    if (processspace::CanAsk(holder.space))
        return autosave::CopyRegistry::SessionAlive(holder.session);
    // An earlier version's line of this computer's name may be of a run here
    // or of a run elsewhere under that name: it counts while either may go.
    if (holder.space.empty() && holder.host == ThisHost() && autosave::CopyRegistry::SessionAlive(holder.session))
        return true;
    // A stamp further ahead than the expiry comes from a clock that is off by
    // more than the expiry: it can no more be told from a crashed run than a
    // stale one, and counting it would hold the shop until that time came.
    return processspace::RenewedLately(holder.renewed ? holder.renewed : holder.since);
}

// The lines of runs other than this one (whose line is `mine`) that still
// count.
std::vector<Holder> OtherRunsIn(const std::vector<Holder>& lines, const Holder& mine) {
    std::vector<Holder> others;
    for (const Holder& holder : lines)
        if (!SameRun(holder, mine) && Counts(holder)) others.push_back(holder);
    return others;
}

std::vector<Holder> OtherRunsIn(const std::vector<Holder>& lines) { return OtherRunsIn(lines, MyLine()); }

// The lock, waited for a short while only: anyone who may read the shop's
// folder may hold it as long as they like, and the lock call of a network
// share may hang.
int LockCall(int fd, int how) {
    std::function<int(int, int)> call;
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        call = g_lockCall;
    }
    return boundedlock::Take(fd, how, call);
}

bool WriteAt(int fd, const std::string& bytes, off_t offset) {
    std::function<ssize_t(int, const void*, size_t, off_t)> call;
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        call = g_writeCall;
    }
    for (size_t done = 0; done < bytes.size();) {
        const char* data = bytes.data() + done;
        const size_t size = bytes.size() - done;
        const off_t at = offset + off_t(done);
        const ssize_t n = call ? call(fd, data, size, at) : ::pwrite(fd, data, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// The lock file open and locked (shared or exclusive). The file is checked
// to be the one under the name once locked: a run that removed or replaced
// it meanwhile took its lines with it.
struct LockFile {
    int fd = -1;
    // Open for writing (else only for reading: another user's file).
    bool writable = false;
    // Made by this run just now.
    bool created = false;
    // The file was there, but its file system refused the lock.
    bool refused = false;
    // The file was there, but its lock could not be had in time (another
    // program holds it, or the call hangs).
    bool busy = false;
    // Something else than a plain file is under the name (a link, a folder,
    // a pipe, a device, a file of more names than one): never this run's to
    // read, write, follow or remove.
    bool notPlain = false;
    // Why it could not be had.
    int error = 0;
};

// A plain file of one name: anything else under the lock file's name may
// have been put there by another user who may write the folder, to have
// this run write into a file of theirs choosing (a link to another file,
// a second name of one) or hang on opening it (a pipe).
bool IsPlain(const struct stat& info) { return S_ISREG(info.st_mode) && info.st_nlink == 1; }

// Opens never follow a link at the name, nor wait on a pipe.
const int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

LockFile OpenLocked(const wxString& shopFile, bool forWriting, int how) {
    LockFile file;
    const wxCharBuffer path = LockFileOf(shopFile).fn_str();
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Looked at before it is opened: opening a device may do something.
        struct stat named;
        if (::lstat(path, &named) == 0 && !IsPlain(named)) {
            file.notPlain = true;
            file.error = EINVAL;
            return file;
        }
        bool writable = false;
        bool created = false;
        int fd = -1;
        if (!forWriting) {
            fd = ::open(path, O_RDONLY | kOpenFlags);
        } else if ((fd = ::open(path, O_RDWR | kOpenFlags)) >= 0) {
            writable = true;
        } else if (errno == ENOENT) {
            // Made only where there is none: an open that may create is
            // refused for another user's file in a sticky world-writable
            // folder (fs.protected_regular), and must not stand in the way.
            fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0644);
            if (fd < 0 && errno == EEXIST) continue;
            writable = created = fd >= 0;
        } else if (errno == EACCES || errno == EPERM || errno == EROFS) {
            // Another user's file: read, and replaced whole where the folder
            // allows it.
            fd = ::open(path, O_RDONLY | kOpenFlags);
        }
        if (fd < 0) {
            // A link put there since it was looked at.
            if (errno == ELOOP) {
                file.notPlain = true;
                errno = EINVAL;
            }
            file.error = errno;
            return file;
        }
        struct stat opened;
        if (::fstat(fd, &opened) != 0 || !IsPlain(opened)) {
            ::close(fd);
            file.notPlain = true;
            file.error = EINVAL;
            return file;
        }
        if (LockCall(fd, how) != 0) {
            file.error = errno;
            ::close(fd);
            if (boundedlock::NotInTime(file.error))
                file.busy = true;
            else
                file.refused = true;
            return file;
        }
        if (::fstat(fd, &opened) == 0 && IsPlain(opened) && ::lstat(path, &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            file.fd = fd;
            file.writable = writable;
            file.created = created;
            return file;
        }
        ::close(fd);
    }
    file.error = EAGAIN;
    return file;
}

std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer, size_t(got));
        at += got;
    }
    return bytes;
}

// The mode a lock file needs in the shop's folder: whoever may write the
// folder (and so open and save the shop) may write a line into it.
mode_t ModeFor(const wxString& shopFile) {
    mode_t mode = 0644;
    struct stat folder;
    if (::stat(wxFileName(LockFileOf(shopFile)).GetPath().fn_str(), &folder) == 0) {
        if (folder.st_mode & S_IWGRP) mode |= 0060;
        if (folder.st_mode & S_IWOTH) mode |= 0006;
    }
    return mode;
}

// The lines written over those of the file, which stays the same file.
// A write that fails puts the earlier lines back: they are other runs'.
bool WriteInPlace(int fd, const std::string& before, const std::string& bytes) {
    if (WriteAt(fd, bytes, 0) && ::ftruncate(fd, off_t(bytes.size())) == 0) return true;
    const int why = errno;
    // Where even that fails, nothing more can be done: the run says that
    // others cannot see it, and a torn line is read as no line.
    const bool restored = WriteAt(fd, before, 0) && ::ftruncate(fd, off_t(before.size())) == 0;
    static_cast<void>(restored);
    errno = why;
    return false;
}

// The lock file replaced by a new one with the lines, written beside and
// renamed over it while the old one's lock is held: runs waiting for that
// lock see that the name has moved on and open the new file.
bool Replace(const wxString& shopFile, const std::string& bytes, mode_t mode) {
    const wxString lockFile = LockFileOf(shopFile);
    wxCharBuffer temporary = (lockFile + wxT(".XXXXXX")).fn_str();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool written = WriteAt(fd, bytes, 0) && ::fchmod(fd, mode) == 0;
    int why = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        why = errno;
    }
    if (written && ::rename(temporary, lockFile.fn_str()) == 0) return true;
    if (written) why = errno;
    ::unlink(temporary);
    errno = why;
    return false;
}

// Puts the lines into the locked file (whose lines were `before`); false,
// with errno telling why, when they could not be put in. The file is left
// writable for every one who may write the folder: one this run just made
// is given the mode; any other (an earlier version's, another user's of a
// stricter mask) is replaced by one of this run's, never widened: its mode
// is its owner's.
bool PutLines(const wxString& shopFile, const LockFile& file, const std::string& before, const std::string& bytes) {
    const mode_t wanted = ModeFor(shopFile);
    struct stat info;
    bool inPlace = file.writable && ::fstat(file.fd, &info) == 0;
    if (inPlace && (info.st_mode & wanted) != wanted &&
        (!file.created || ::fchmod(file.fd, (info.st_mode & 07777) | wanted) != 0))
        inPlace = false;
    if (inPlace) return WriteInPlace(file.fd, before, bytes);
    if (Replace(shopFile, bytes, wanted)) return true;
    // A folder that does not let this run replace the file (a sticky one):
    // written in place where it may.
    const int why = errno;
    if (file.writable && WriteInPlace(file.fd, before, bytes)) return true;
    errno = why;
    return false;
}

wxString Absolute(const wxString& shopFile) {
    wxFileName file(shopFile);
    file.MakeAbsolute();
    return file.GetFullPath();
}

// The lines of a lock file read without its lock (one that cannot be had):
// what they tell may be half written, but may still name another run. Only
// a plain file is read.
std::vector<Holder> ReadUnlocked(const wxString& shopFile) {
    std::vector<Holder> lines;
    const int fd = ::open(LockFileOf(shopFile).fn_str(), O_RDONLY | kOpenFlags);
    if (fd < 0) return lines;
    struct stat info;
    if (::fstat(fd, &info) == 0 && IsPlain(info)) lines = Parse(ReadAll(fd));
    ::close(fd);
    return lines;
}

// Why the lock file could not be had, for the owner.
wxString Why(const wxString& shopFile, const LockFile& file, int error) {
    if (file.notPlain)
        return wxString::Format(_("\"%s\" is not an ordinary file"), wxFileName(LockFileOf(shopFile)).GetFullName());
    if (file.busy)
        return wxString::Format(_("another program holds the lock of \"%s\", or its file system does not answer"),
                                wxFileName(LockFileOf(shopFile)).GetFullName());
    return SystemErrorText(error);
}

// This run could not put its line beside the shop: other runs do not see it.
// The owner is told anew if it was seen meanwhile.
void MarkUnseen(const wxString& shopFile, const wxString& why) {
    const wxString shop = Absolute(shopFile);
    std::lock_guard<std::mutex> guard(g_mutex);
    g_undetected.insert(shop);
    g_unseen[shop] = why;
}

// The file system refused the lock: this run cannot see the others.
void MarkRefused(const wxString& shopFile) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_undetected.insert(Absolute(shopFile));
}

// This run's line is in the lock: it is seen, and sees the others. A later
// failure is told again.
void MarkSeen(const wxString& shopFile) {
    const wxString shop = Absolute(shopFile);
    std::lock_guard<std::mutex> guard(g_mutex);
    g_undetected.erase(shop);
    g_unseen.erase(shop);
    g_told.erase(shop);
}

// Puts this run's line in anew (`mine` with the time now), keeping the lines
// of the others, and notes whether it is seen; the other runs, or nothing
// when the file could not be had (`refused` or `gone` say why). `read`
// tells whether the lines of the others were read (else only a folder that
// refuses this run kept them from it).
std::vector<Holder> PutMyLine(const wxString& shopFile, Holder mine, bool& gone, bool* read = nullptr) {
    gone = false;
    const LockFile file = OpenLocked(shopFile, true, LOCK_EX);
    if (read) *read = file.refused || file.busy || file.fd >= 0;
    if (file.refused) {
        MarkRefused(shopFile);
        return OtherRunsIn(ReadUnlocked(shopFile), mine);
    }
    if (file.busy) {
        // Nothing could be put in: other runs do not see this one, and what
        // it reads of theirs may be half written. The renewer tries again.
        MarkUnseen(shopFile, Why(shopFile, file, file.error));
        return OtherRunsIn(ReadUnlocked(shopFile), mine);
    }
    if (file.fd < 0) {
        // A folder that is gone holds nothing another run could remove.
        gone = file.error == ENOENT;
        if (!gone) MarkUnseen(shopFile, Why(shopFile, file, file.error));
        return std::vector<Holder>();
    }
    const std::string before = ReadAll(file.fd);
    std::vector<Holder> others = OtherRunsIn(Parse(before), mine);
    // Lines that do not count (runs that are gone) go; a line of this run's
    // own (a renewal) is put in with the time now.
    std::vector<Holder> kept = others;
    mine.renewed = time(nullptr);
    kept.push_back(mine);
    if (PutLines(shopFile, file, before, Text(kept)))
        MarkSeen(shopFile);
    else
        MarkUnseen(shopFile, SystemErrorText(errno));
    ::close(file.fd);
    return others;
}

// Takes this run's line out of the lock file; false when its lock could not
// be had in time (the line stays until it can).
bool TakeLineOut(const wxString& shopFile) {
    if (!wxFileName::FileExists(LockFileOf(shopFile))) return true;
    const LockFile file = OpenLocked(shopFile, true, LOCK_EX);
    if (file.busy) return false;
    if (file.fd < 0) return true;
    const std::string before = ReadAll(file.fd);
    const std::vector<Holder> kept = OtherRunsIn(Parse(before));
    // The last run leaves no file behind. Removed while locked: a run
    // waiting for the lock sees that the name has gone and opens anew. A
    // folder that lets this run write the file but not remove it (a sticky
    // one) keeps it empty.
    const std::string after = Text(kept);
    if ((!kept.empty() || ::unlink(LockFileOf(shopFile).fn_str()) != 0) && after != before)
        PutLines(shopFile, file, before, after);
    ::close(file.fd);
    return true;
}

// Renews the lines of the shops this run holds, on a thread of its own:
// a run busy with a long save or a modal dialog still renews.
class Renewer {
public:
    static Renewer& Get();
    ~Renewer() {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }
    void Add(const wxString& shopFile, const Holder& mine) {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_held[shopFile] = mine;
        m_leaving.erase(shopFile);
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
        m_wake.notify_all();
    }
    // Once it returns, no renewal of the shop is under way: the caller
    // may take the line out for good.
    void Remove(const wxString& shopFile) {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_held.erase(shopFile);
        }
        std::lock_guard<std::mutex> renewing(m_renewing);
    }
    // A shop left whose line could not be taken out yet: tried at each
    // renewal until it goes.
    void Leave(const wxString& shopFile) {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_held.count(shopFile)) return;
        m_leaving.insert(shopFile);
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    }
    // The shop is held again: a line of this run's put in from now on is
    // never taken out by a leaving under way.
    void StopLeaving(const wxString& shopFile) {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (!m_leaving.erase(shopFile)) return;
        }
        std::lock_guard<std::mutex> renewing(m_renewing);
    }
    // A new period takes effect at once.
    void Wake() { m_wake.notify_all(); }

    // Taken before a fork, so that the child copies no renewal half done (nor
    // a lock file's descriptor that would keep the lock after the renewal).
    void LockForFork() {
        m_renewing.lock();
        m_mutex.lock();
    }
    void UnlockAfterFork() {
        m_mutex.unlock();
        m_renewing.unlock();
    }

private:
    Renewer() = default;
    void Run() {
        std::unique_lock<std::mutex> guard(m_mutex);
        auto last = std::chrono::steady_clock::now();
        while (!m_stop) {
            m_wake.wait_until(guard, last + RenewalPeriod());
            if (m_stop) break;
            // Woken before its time (a shop just held, whose line is new; a
            // new period): the period counts from the last renewal.
            if (std::chrono::steady_clock::now() < last + RenewalPeriod()) continue;
            last = std::chrono::steady_clock::now();
            guard.unlock();
            {
                std::lock_guard<std::mutex> renewing(m_renewing);
                std::map<wxString, Holder> held;
                std::set<wxString> leaving;
                {
                    std::lock_guard<std::mutex> copying(m_mutex);
                    held = m_held;
                    leaving = m_leaving;
                }
                for (const auto& shop : held) Renew(shop.first, shop.second);
                for (const wxString& shop : leaving) {
                    {
                        std::lock_guard<std::mutex> copying(m_mutex);
                        if (!m_leaving.count(shop)) continue;
                    }
                    if (!TakeLineOut(shop)) continue;
                    std::lock_guard<std::mutex> copying(m_mutex);
                    m_leaving.erase(shop);
                }
            }
            guard.lock();
        }
    }
public:
    // This run's line of a shop it holds.
    bool Mine(const wxString& shopFile, Holder& mine) {
        std::lock_guard<std::mutex> guard(m_mutex);
        const auto found = m_held.find(shopFile);
        if (found == m_held.end()) return false;
        mine = found->second;
        return true;
    }

private:
    // Puts the run's line back with the time now; a run that judged the
    // line stale (this computer asleep for a while) took it out. A line that
    // cannot be put back leaves the shop undetected: other runs stop seeing
    // this one once it expires; one put back ends that.
    static void Renew(const wxString& shopFile, const Holder& mine) {
        bool gone = false;
        PutMyLine(shopFile, mine, gone);
    }

    std::mutex m_mutex;
    std::mutex m_renewing;
    std::condition_variable m_wake;
    std::map<wxString, Holder> m_held;
    std::set<wxString> m_leaving;
    bool m_stop = false;
    std::thread m_thread;
};

// The renewer of this run, made when the run first holds a shop. A process
// forked from the run has no renewer thread and holds no shop: it gets a
// renewer of its own when it takes one, and the parent's (whose locks it
// copied taken) is left untouched.
std::mutex g_renewerMutex;
Renewer* g_renewer = nullptr;

struct RenewerInstance {
    // The renewer goes (its thread stopped) before the settings it reads.
    ~RenewerInstance() {
        delete g_renewer;
        g_renewer = nullptr;
    }
    static void BeforeFork() {
        g_renewerMutex.lock();
        if (g_renewer) g_renewer->LockForFork();
        g_mutex.lock();
    }
    static void AfterForkInParent() {
        g_mutex.unlock();
        if (g_renewer) g_renewer->UnlockAfterFork();
        g_renewerMutex.unlock();
    }
    static void AfterForkInChild() {
        g_renewer = nullptr;
        g_undetected.clear();
        g_unseen.clear();
        g_told.clear();
        g_mutex.unlock();
        g_renewerMutex.unlock();
    }
    RenewerInstance() { ::pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild); }
} g_renewerInstance;

Renewer& Renewer::Get() {
    std::lock_guard<std::mutex> guard(g_renewerMutex);
    if (!g_renewer) g_renewer = new Renewer();
    return *g_renewer;
}

}  // namespace

std::chrono::milliseconds RenewalPeriod() { return processspace::RenewalPeriod(); }

long ExpiryTime() { return processspace::ExpiryTime(); }

void SetTimingForTests(std::chrono::milliseconds renewal, long expirySeconds) {
    processspace::SetTimingForTests(renewal, expirySeconds);
    Renewer::Get().Wake();
}

void SetHostForTests(const wxString& host) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_host = host;
}

void SetLockCallForTests(std::function<int(int fd, int how)> lock) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_lockCall = std::move(lock);
}

void SetWriteCallForTests(std::function<ssize_t(int fd, const void* data, size_t size, off_t offset)> write) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_writeCall = std::move(write);
}

bool Undetected(const wxString& shopFile) {
    std::lock_guard<std::mutex> guard(g_mutex);
    return g_undetected.count(Absolute(shopFile)) > 0;
}

wxString WhyUnseen(const wxString& shopFile) {
    std::lock_guard<std::mutex> guard(g_mutex);
    const auto found = g_unseen.find(Absolute(shopFile));
    return found == g_unseen.end() ? wxString() : found->second;
}

bool FirstTellingOfUndetected(const wxString& shopFile) {
    const wxString file = Absolute(shopFile);
    std::lock_guard<std::mutex> guard(g_mutex);
    return g_undetected.count(file) > 0 && g_told.insert(file).second;
}

bool OthersMayHold(const wxString& shopFile) {
    if (shopFile.empty()) return false;
    if (Undetected(shopFile)) return true;
    const LockFile file = OpenLocked(shopFile, false, LOCK_SH);
    if (file.refused || file.busy) return true;
    if (file.fd < 0) return false;
    const bool other = !OtherRunsIn(Parse(ReadAll(file.fd))).empty();
    ::close(file.fd);
    return other;
}

wxString LockFileOf(const wxString& shopFile) {
    wxFileName file(shopFile);
    file.MakeAbsolute();
    return file.GetPathWithSep() + wxT(".") + file.GetFullName() + wxT(".lock");
}

std::vector<Holder> Hold(const wxString& shopFile) {
    if (shopFile.empty()) return std::vector<Holder>();
    Renewer::Get().StopLeaving(Absolute(shopFile));
    const Holder mine = MyLine();
    bool gone = false;
    bool read = false;
    std::vector<Holder> others = PutMyLine(shopFile, mine, gone, &read);
    if (gone) MarkUnseen(shopFile, SystemErrorText(ENOENT));
    // No line could be put in (a folder that refuses this run): the others
    // that can be read are told of all the same.
    if (others.empty() && Undetected(shopFile) && !read) others = Others(shopFile);
    // Renewed from now on; a line that could not be written is tried again
    // then, so that other runs see this one as soon as they can.
    Renewer::Get().Add(Absolute(shopFile), mine);
    return others;
}

std::vector<Holder> PutLineNow(const wxString& shopFile) {
    if (shopFile.empty()) return std::vector<Holder>();
    Holder mine;
    if (!Renewer::Get().Mine(Absolute(shopFile), mine)) return Others(shopFile);
    bool gone = false;
    bool read = false;
    std::vector<Holder> others = PutMyLine(shopFile, mine, gone, &read);
    if (others.empty() && Undetected(shopFile) && !read) others = Others(shopFile);
    return others;
}

void Release(const wxString& shopFile) {
    if (shopFile.empty()) return;
    Renewer::Get().Remove(Absolute(shopFile));
    // Left, it is told anew when opened again.
    MarkSeen(shopFile);
    // A lock another program holds now: the renewer takes the line out
    // once it can.
    if (!TakeLineOut(shopFile)) Renewer::Get().Leave(Absolute(shopFile));
}

Place PlaceOf(const Holder& holder) {
    if (processspace::CanAsk(holder.space)) return Place::ThisSpace;
    // An earlier version's line: its process is named where it runs here.
    if (holder.space.empty())
        return holder.host == ThisHost() && autosave::CopyRegistry::SessionAlive(holder.session) ? Place::ThisSpace
                                                                                                 : Place::Elsewhere;
    const wxString thisSpace = processspace::ThisSpace();
    const wxString boot = holder.space.BeforeFirst('/');
    if (holder.space.Contains(wxT("/")) && boot == thisSpace.BeforeFirst('/')) return Place::OtherSpaceHere;
    return Place::Elsewhere;
}

std::vector<Holder> Others(const wxString& shopFile) {
    if (shopFile.empty()) return std::vector<Holder>();
    const LockFile file = OpenLocked(shopFile, false, LOCK_SH);
    if (file.refused || file.busy) return OtherRunsIn(ReadUnlocked(shopFile));
    if (file.fd < 0) return std::vector<Holder>();
    const std::vector<Holder> others = OtherRunsIn(Parse(ReadAll(file.fd)));
    ::close(file.fd);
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
