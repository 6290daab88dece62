#include "project/ShopLock.h"

#include "project/AutoSaveCopies.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <cerrno>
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
// their lock.
std::mutex g_mutex;
std::chrono::milliseconds g_renewal = std::chrono::minutes(2);
// Five renewals missed: a run that is merely busy, or a share that was
// slow for a while, keeps its line.
long g_expiry = 10 * 60;
wxString g_host;
std::function<int(int, int)> g_lockCall;
std::set<wxString> g_undetected;
std::set<wxString> g_told;

wxString ThisHost() {
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        if (!g_host.empty()) return g_host;
    }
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
        // A line of an earlier version has no renewal: it was written when
        // the run took the shop.
        long long renewed = 0;
        holder.renewed = fields.size() > 4 && fields[4].ToLongLong(&renewed) ? time_t(renewed) : holder.since;
        holders.push_back(holder);
    }
    return holders;
}

std::string Text(const std::vector<Holder>& holders) {
    wxString text;
    for (const Holder& holder : holders)
        text += Field(holder.session) + wxT("\t") + Field(holder.user) + wxT("\t") + Field(holder.host) + wxT("\t") +
                wxString::Format(wxT("%lld\t%lld"), static_cast<long long>(holder.since),
                                 static_cast<long long>(holder.renewed ? holder.renewed : holder.since)) +
                wxT("\n");
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// Whether the line stands for a run that may still have the shop open.
bool Counts(const Holder& holder) {
    // A run of this computer is asked; one of another computer counts
    // while it renews its line (a crashed one stops renewing).
    if (holder.host == ThisHost()) return autosave::CopyRegistry::SessionAlive(holder.session);
    const time_t renewed = holder.renewed ? holder.renewed : holder.since;
    // A stamp further ahead than the expiry comes from a clock that is off by
    // more than the expiry: it can no more be told from a crashed run than a
    // stale one, and counting it would hold the shop until that time came.
    const time_t now = time(nullptr);
    return now - renewed < ExpiryTime() && renewed - now < ExpiryTime();
}

int LockCall(int fd, int how) {
    std::function<int(int, int)> call;
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        call = g_lockCall;
    }
    for (;;) {
        const int result = call ? call(fd, how) : ::flock(fd, how);
        if (result == 0 || errno != EINTR) return result;
    }
}

// The lock file, open and locked (shared or exclusive); -1 when it cannot
// be had, `refused` then telling whether the file was there but its file
// system refused the lock. The file is checked to be the one under the
// name once locked: a run that removed it meanwhile took its lines with it.
int OpenLocked(const wxString& shopFile, bool create, int how, bool* refused = nullptr) {
    if (refused) *refused = false;
    const wxCharBuffer path = LockFileOf(shopFile).fn_str();
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = ::open(path, (create ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC, 0644);
        if (fd < 0) return -1;
        if (LockCall(fd, how) != 0) {
            ::close(fd);
            if (refused) *refused = true;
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
        while (!m_stop) {
            m_wake.wait_for(guard, RenewalPeriod());
            if (m_stop) break;
            guard.unlock();
            {
                std::lock_guard<std::mutex> renewing(m_renewing);
                std::map<wxString, Holder> held;
                {
                    std::lock_guard<std::mutex> copying(m_mutex);
                    held = m_held;
                }
                for (const auto& shop : held) Renew(shop.first, shop.second);
            }
            guard.lock();
        }
    }
    // Puts the run's line back with the time now; a run that judged the
    // line stale (this computer asleep for a while) took it out.
    static void Renew(const wxString& shopFile, Holder mine) {
        const int fd = OpenLocked(shopFile, true, LOCK_EX);
        if (fd < 0) return;
        std::vector<Holder> lines;
        for (const Holder& holder : Parse(ReadAll(fd)))
            if (!(holder.session == mine.session && holder.host == mine.host)) lines.push_back(holder);
        mine.renewed = time(nullptr);
        lines.push_back(mine);
        WriteAll(fd, Text(lines));
        ::close(fd);
    }

    std::mutex m_mutex;
    std::mutex m_renewing;
    std::condition_variable m_wake;
    std::map<wxString, Holder> m_held;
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

// The lines of a lock file read without its lock (one that cannot be had):
// what they tell may be half written, but may still name another run.
std::vector<Holder> ReadUnlocked(const wxString& shopFile) {
    std::vector<Holder> lines;
    const int fd = ::open(LockFileOf(shopFile).fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return lines;
    lines = Parse(ReadAll(fd));
    ::close(fd);
    return lines;
}

wxString Absolute(const wxString& shopFile) {
    wxFileName file(shopFile);
    file.MakeAbsolute();
    return file.GetFullPath();
}

}  // namespace

std::chrono::milliseconds RenewalPeriod() {
    std::lock_guard<std::mutex> guard(g_mutex);
    return g_renewal;
}

long ExpiryTime() {
    std::lock_guard<std::mutex> guard(g_mutex);
    return g_expiry;
}

void SetTimingForTests(std::chrono::milliseconds renewal, long expirySeconds) {
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        g_renewal = renewal;
        g_expiry = expirySeconds;
    }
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

bool Undetected(const wxString& shopFile) {
    std::lock_guard<std::mutex> guard(g_mutex);
    return g_undetected.count(Absolute(shopFile)) > 0;
}

bool FirstTellingOfUndetected(const wxString& shopFile) {
    const wxString file = Absolute(shopFile);
    std::lock_guard<std::mutex> guard(g_mutex);
    return g_undetected.count(file) > 0 && g_told.insert(file).second;
}

bool OthersMayHold(const wxString& shopFile) {
    if (shopFile.empty()) return false;
    if (Undetected(shopFile)) return true;
    bool refused = false;
    const int fd = OpenLocked(shopFile, false, LOCK_SH, &refused);
    if (refused) return true;
    if (fd < 0) return false;
    const wxString me = autosave::CopyRegistry::ThisSession();
    bool other = false;
    for (const Holder& holder : Parse(ReadAll(fd)))
        if (!(holder.session == me && holder.host == ThisHost()) && Counts(holder)) other = true;
    ::close(fd);
    return other;
}

wxString LockFileOf(const wxString& shopFile) {
    wxFileName file(shopFile);
    file.MakeAbsolute();
    return file.GetPathWithSep() + wxT(".") + file.GetFullName() + wxT(".lock");
}

std::vector<Holder> Hold(const wxString& shopFile) {
    std::vector<Holder> others;
    if (shopFile.empty()) return others;
    bool refused = false;
    const int fd = OpenLocked(shopFile, true, LOCK_EX, &refused);
    const wxString me = autosave::CopyRegistry::ThisSession();
    if (refused) {
        {
            std::lock_guard<std::mutex> guard(g_mutex);
            g_undetected.insert(Absolute(shopFile));
        }
        for (const Holder& holder : ReadUnlocked(shopFile))
            if (!(holder.session == me && holder.host == ThisHost()) && Counts(holder)) others.push_back(holder);
        return others;
    }
    if (fd < 0) return Others(shopFile);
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
    mine.renewed = mine.since;
    kept.push_back(mine);
    WriteAll(fd, Text(kept));
    ::close(fd);
    Renewer::Get().Add(Absolute(shopFile), mine);
    return others;
}

void Release(const wxString& shopFile) {
    if (shopFile.empty()) return;
    Renewer::Get().Remove(Absolute(shopFile));
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        g_undetected.erase(Absolute(shopFile));
    }
    if (!wxFileName::FileExists(LockFileOf(shopFile))) return;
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
    bool refused = false;
    const int fd = OpenLocked(shopFile, false, LOCK_SH, &refused);
    const wxString me = autosave::CopyRegistry::ThisSession();
    if (refused) {
        for (const Holder& holder : ReadUnlocked(shopFile))
            if (!(holder.session == me && holder.host == ThisHost()) && Counts(holder)) others.push_back(holder);
        return others;
    }
    if (fd < 0) return others;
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
