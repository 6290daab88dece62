#include "foundation/ProcessSpace.h"

#include <wx/tokenzr.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace vostrell {
namespace processspace {

namespace {

const wxChar kUnknown[] = wxT("?");

// What this process found, made once a process: a process forked from
// this one is another run (in a namespace of its own, perhaps) and finds
// its own. Read without a lock, so that no thread holding one across a fork
// leaves the child waiting for it.
struct Found {
    pid_t pid;
    wxString space;
    wxString folderName;
};
std::atomic<const Found*> g_found{nullptr};
// A parent's, replaced in a forked process (kept: it is small).
std::atomic<const Found*> g_parents{nullptr};
std::atomic<const wxString*> g_testSpace{nullptr};
// The test spaces set, kept while a renewing thread may read one.
std::mutex g_testMutex;
std::vector<std::unique_ptr<wxString>> g_testSpaces;

// Five renewals missed: a run that is merely busy, or a share that was slow
// for a while, still counts.
std::atomic<long long> g_renewalMilliseconds{2 * 60 * 1000};
std::atomic<long> g_expirySeconds{10 * 60};

std::string ReadWhole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string FirstLine(const char* path) {
    std::string line;
    std::ifstream in(path);
    std::getline(in, line);
    return line;
}

bool AllDigits(const wxString& text) {
    return !text.empty() && text.find_first_not_of(wxT("0123456789")) == wxString::npos;
}

// The identity of this computer, kept by the system across its boots (empty
// when it has none: a fresh system not yet given one says "uninitialized").
wxString FindMachine() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        const wxString id = wxString::FromUTF8(FirstLine(path).c_str()).Trim().Trim(false).Lower();
        if (id.length() == 32 && id.find_first_not_of(wxT("0123456789abcdef")) == wxString::npos) return id;
    }
    return wxString();
}

wxString Find() {
    const wxString bootId = wxString::FromUTF8(FirstLine("/proc/sys/kernel/random/boot_id").c_str()).Trim().Trim(false);
    if (bootId.empty() || bootId.Contains(wxT("/")) || bootId.Contains(wxT("_"))) return kUnknown;
    const wxString machine = FindMachine();
    const wxString computer = machine.empty() ? wxString() : wxT("/") + machine;
    char ns[256] = {0};
    const ssize_t length = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
    // A /proc of another namespace (mounted before this one was made) names
    // processes by numbers other than their own: nothing could be asked.
    char self[64] = {0};
    const ssize_t selfLength = ::readlink("/proc/self", self, sizeof self - 1);
    const wxString nsText = wxString::FromUTF8(std::string(ns, size_t(length > 0 ? length : 0)).c_str());
    if (length <= 0 || selfLength <= 0 || std::to_string(::getpid()) != std::string(self, size_t(selfLength)) ||
        nsText.Contains(wxT("/")))
        return bootId + wxT("/") + kUnknown + computer;
    return bootId + wxT("/") + nsText + computer;
}

// A space's parts: the boot, the namespace as written ("?" when not told)
// and the computer (empty in a space of an earlier version, or of a
// computer without an identity).
struct Parts {
    wxString boot;
    wxString ns;
    wxString machine;
};

Parts PartsOf(const wxString& space) {
    Parts parts;
    const int slash = space.Find('/');
    if (slash == wxNOT_FOUND) return parts;
    parts.boot = space.Left(size_t(slash));
    const wxString rest = space.Mid(size_t(slash) + 1);
    const int second = rest.Find('/');
    parts.ns = second == wxNOT_FOUND ? rest : rest.Left(size_t(second));
    if (second != wxNOT_FOUND) parts.machine = rest.Mid(size_t(second) + 1);
    return parts;
}

// The namespace's number ("pid:[4026531836]" gives 4026531836); empty when
// the space does not name it.
wxString NamespaceNumberOf(const Parts& parts) {
    if (parts.boot.empty() || parts.ns.empty() || parts.ns == kUnknown) return wxString();
    wxString digits;
    for (wxUniChar c : parts.ns)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

// How a run of the boot, namespace number and computer given (each empty
// when not told) is judged from this run.
Judgement Judge(const wxString& boot, const wxString& ns, const wxString& machine) {
    const Parts mine = PartsOf(ThisSpace());
    if (!boot.empty() && !mine.boot.empty()) {
        if (boot == mine.boot) {
            const wxString myNs = NamespaceNumberOf(mine);
            return !ns.empty() && ns == myNs ? Judgement::AskTheProcess : Judgement::Goes;
        }
        // The computer started again since: whatever ran before has ended.
        if (!machine.empty() && machine == mine.machine) return Judgement::Ended;
    }
    return Judgement::ByItsRenewal;
}

// The start time in a stat line of /proc: the 22nd field, counted after the
// name in brackets (which may hold blanks).
wxString StartIn(const std::string& stat) {
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return wxString();
    wxStringTokenizer fields(wxString::FromUTF8(stat.substr(close + 1)), wxT(" "));
    for (int field = 3; fields.HasMoreTokens(); ++field) {
        const wxString value = fields.GetNextToken();
        if (field == 22) return value;
    }
    return wxString();
}

wxString ThisRunIn(const std::string& stat) {
    return wxString::Format(wxT("%ld:"), long(::getpid())) + StartIn(stat);
}

const Found& ThisProcess() {
    const pid_t pid = ::getpid();
    const Found* found = g_found.load();
    if (found && found->pid == pid) return *found;
    Found* made = new Found{pid, Find(), wxString()};
    wxString run = ThisRunIn(ReadWhole("/proc/self/stat"));
    run.Replace(wxT(":"), wxT("_"));
    const Parts parts = PartsOf(made->space);
    wxString ns = NamespaceNumberOf(parts);
    // A namespace that cannot be told: a number of this run's own keeps two
    // such runs of one process number apart.
    if (ns.empty()) ns = wxString::Format(wxT("u%08x"), unsigned(std::random_device()()));
    made->folderName = run + wxT("_") + ns + wxT("_") + (parts.boot.empty() ? wxString(wxT("x")) : parts.boot) +
                       wxT("_") + (parts.machine.empty() ? wxString(wxT("x")) : parts.machine);
    // Another thread may have found it first: one of them is kept for good
    // (a parent's that was replaced is left as it is, as small as it is).
    const Found* replaced = found;
    if (g_found.compare_exchange_strong(found, made)) {
        if (replaced) g_parents.store(replaced);
        return *made;
    }
    delete made;
    return *found;
}

}  // namespace

wxString ThisSpace() {
    if (const wxString* test = g_testSpace.load()) return *test;
    return ThisProcess().space;
}

bool ToldInFull(const wxString& space) { return !NamespaceNumberOf(PartsOf(space)).empty(); }

bool CanAsk(const wxString& space) { return JudgementOf(space) == Judgement::AskTheProcess; }

bool OfAnotherBoot(const wxString& space) {
    const wxString boot = PartsOf(space).boot;
    const wxString thisBoot = PartsOf(ThisSpace()).boot;
    return !boot.empty() && !thisBoot.empty() && boot != thisBoot;
}

bool OfThisComputer(const wxString& space) {
    const wxString machine = PartsOf(space).machine;
    return !machine.empty() && machine == PartsOf(ThisSpace()).machine;
}

Judgement JudgementOf(const wxString& space) {
    const Parts parts = PartsOf(space);
    return Judge(parts.boot, NamespaceNumberOf(parts), parts.machine);
}

wxString ProcessStart(const wxString& pid) {
    if (!AllDigits(pid)) return wxString();
    return StartIn(ReadWhole((wxT("/proc/") + pid + wxT("/stat")).fn_str()));
}

bool ProcessNumberTaken(long pid) {
    if (pid <= 0 || pid > 0x7fffffffL) return false;
    // EPERM: a process of another user, which a /proc with hidepid hides.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

wxString ThisRun() {
    // Read through /proc/self: a /proc of an outer namespace names this
    // process by another number.
    return ThisRunIn(ReadWhole("/proc/self/stat"));
}

bool RunAlive(const wxString& run) {
    const wxString pid = run.BeforeFirst(':');
    const wxString start = run.AfterFirst(':');
    long number = 0;
    if (!AllDigits(pid) || start.empty() || !pid.ToLong(&number)) return false;
    const wxString now = ProcessStart(pid);
    if (!now.empty()) return now == start;
    // No start to compare: no process of that number, or one this run may
    // not read, which counts.
    return ProcessNumberTaken(number);
}

wxString RunFolderName() { return ThisProcess().folderName; }

bool RunOfFolderEnded(const wxString& name, const wxString& path) {
    if (name.empty() || name == RunFolderName()) return false;
    // An earlier version's name of the process alone may be of a run on
    // another computer: it stays.
    if (AllDigits(name)) return false;
    const wxArrayString fields = wxSplit(name, '_', '\0');
    if ((fields.size() != 4 && fields.size() != 5) || !AllDigits(fields[0]) || !AllDigits(fields[1]) ||
        fields[2].empty() || fields[3].empty())
        return false;
    const wxString run = fields[0] + wxT(":") + fields[1];
    const wxString boot = fields[3] == wxT("x") ? wxString() : fields[3];
    const wxString ns = AllDigits(fields[2]) ? fields[2] : wxString();
    if (fields.size() == 4) {
        // An earlier version's name tells no computer: only a run of this
        // boot can be placed.
        const Judgement judgement = Judge(boot, ns, wxString());
        return judgement == Judgement::AskTheProcess && !RunAlive(run);
    }
    if (fields[4].empty()) return false;
    switch (Judge(boot, ns, fields[4] == wxT("x") ? wxString() : fields[4])) {
        case Judgement::AskTheProcess:
            return !RunAlive(run);
        case Judgement::Goes:
            return false;
        case Judgement::Ended:
            return true;
        case Judgement::ByItsRenewal:
            break;
    }
    return !PathRenewedLately(path);
}

std::chrono::milliseconds RenewalPeriod() { return std::chrono::milliseconds(g_renewalMilliseconds.load()); }

long ExpiryTime() { return g_expirySeconds.load(); }

bool RenewedLately(time_t renewed) {
    const time_t now = time(nullptr);
    return now - renewed < ExpiryTime() && renewed - now < ExpiryTime();
}

bool PathRenewedLately(const wxString& path) {
    struct stat info;
    if (path.empty() || ::lstat(path.fn_str(), &info) != 0) return false;
    return RenewedLately(info.st_mtime);
}

bool Renew(const wxString& path) {
    return !path.empty() && ::utimensat(AT_FDCWD, path.fn_str(), nullptr, AT_SYMLINK_NOFOLLOW) == 0;
}

namespace {

// What this run renews, on a thread of its own: a run busy with a long save
// or a modal dialog still renews, and a folder on a network share that
// hangs holds up no window. Made once and never freed: the thread is never
// joined (a renewal may hang on such a share), and may outlive every other
// object of the program.
struct Renewals {
    std::mutex mutex;
    std::condition_variable wake;
    std::set<std::string> folders;
    std::map<wxString, std::function<void()>> others;
    bool running = false;
    bool stopping = false;
    // A renewal is under way (the end of the program waits for it a little).
    bool renewing = false;
    std::condition_variable renewed;
};

Renewals& TheRenewals() {
    static Renewals* renewals = [] {
        Renewals* made = new Renewals();
        // A forked process (a program started for the owner) is another
        // run: it renews nothing of this one's, and has no thread.
        ::pthread_atfork([] { TheRenewals().mutex.lock(); }, [] { TheRenewals().mutex.unlock(); },
                         [] {
                             Renewals& child = TheRenewals();
                             child.folders.clear();
                             child.others.clear();
                             child.running = false;
                             child.renewing = false;
                             child.mutex.unlock();
                         });
        return made;
    }();
    return *renewals;
}

void RenewAll(Renewals& renewals) {
    std::unique_lock<std::mutex> guard(renewals.mutex);
    auto last = std::chrono::steady_clock::now();
    while (!renewals.stopping) {
        renewals.wake.wait_until(guard, last + RenewalPeriod());
        if (renewals.stopping) break;
        // Woken before its time (a new period): the period counts from the
        // last renewal.
        if (std::chrono::steady_clock::now() < last + RenewalPeriod()) continue;
        last = std::chrono::steady_clock::now();
        const std::set<std::string> folders = renewals.folders;
        std::vector<std::function<void()>> others;
        for (const auto& other : renewals.others) others.push_back(other.second);
        renewals.renewing = true;
        guard.unlock();
        std::vector<std::string> gone;
        for (const std::string& folder : folders)
            if (::utimensat(AT_FDCWD, folder.c_str(), nullptr, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
                gone.push_back(folder);
        for (const auto& renew : others) renew();
        guard.lock();
        for (const std::string& folder : gone) renewals.folders.erase(folder);
        renewals.renewing = false;
        renewals.renewed.notify_all();
    }
}

// Called with the mutex held.
void StartRenewing(Renewals& renewals) {
    if (renewals.running) return;
    renewals.running = true;
    std::thread(RenewAll, std::ref(renewals)).detach();
}

// At the program's end the thread stops; a renewal under way is waited for
// a little (it may read what the program's end takes down), never for long.
struct StopAtTheEnd {
    ~StopAtTheEnd() {
        Renewals& renewals = TheRenewals();
        std::unique_lock<std::mutex> guard(renewals.mutex);
        renewals.stopping = true;
        renewals.wake.notify_all();
        renewals.renewed.wait_for(guard, std::chrono::seconds(2), [&] { return !renewals.renewing; });
    }
} g_stopAtTheEnd;

}  // namespace

void KeepRenewing(const wxString& folder) {
    if (folder.empty()) return;
    Renewals& renewals = TheRenewals();
    std::lock_guard<std::mutex> guard(renewals.mutex);
    if (renewals.stopping) return;
    renewals.folders.insert(std::string(folder.fn_str()));
    StartRenewing(renewals);
}

void KeepRenewingWith(const wxString& key, std::function<void()> renew) {
    Renewals& renewals = TheRenewals();
    std::lock_guard<std::mutex> guard(renewals.mutex);
    if (renewals.stopping) return;
    if (!renew) {
        renewals.others.erase(key);
        return;
    }
    renewals.others[key] = std::move(renew);
    StartRenewing(renewals);
}

void SetSpaceForTests(const wxString& space) {
    // The one replaced may still be read by a renewing thread: it stays.
    std::lock_guard<std::mutex> guard(g_testMutex);
    if (!space.empty()) g_testSpaces.push_back(std::make_unique<wxString>(space));
    g_testSpace.store(space.empty() ? nullptr : g_testSpaces.back().get());
}

void SetTimingForTests(std::chrono::milliseconds renewal, long expirySeconds) {
    g_renewalMilliseconds.store(renewal.count());
    g_expirySeconds.store(expirySeconds);
    Renewals& renewals = TheRenewals();
    std::lock_guard<std::mutex> guard(renewals.mutex);
    renewals.wake.notify_all();
}

}  // namespace processspace
}  // namespace vostrell
