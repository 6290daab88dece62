#include "foundation/ProcessSpace.h"

#include <wx/tokenzr.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>
#include <random>
#include <string>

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

std::string ReadWhole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

wxString Find() {
    std::string boot;
    {
        std::ifstream in("/proc/sys/kernel/random/boot_id");
        std::getline(in, boot);
    }
    const wxString bootId = wxString::FromUTF8(boot.c_str()).Trim().Trim(false);
    if (bootId.empty() || bootId.Contains(wxT("/"))) return kUnknown;
    char ns[256] = {0};
    const ssize_t length = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
    // A /proc of another namespace (mounted before this one was made) names
    // processes by numbers other than their own: nothing could be asked.
    char self[64] = {0};
    const ssize_t selfLength = ::readlink("/proc/self", self, sizeof self - 1);
    if (length <= 0 || selfLength <= 0 || std::to_string(::getpid()) != std::string(self, size_t(selfLength)))
        return bootId + wxT("/") + kUnknown;
    return bootId + wxT("/") + wxString::FromUTF8(std::string(ns, size_t(length)).c_str());
}

wxString BootOf(const wxString& space) {
    const int slash = space.Find('/');
    return slash == wxNOT_FOUND ? wxString() : space.Left(size_t(slash));
}

// The namespace's number ("pid:[4026531836]" gives 4026531836); empty when
// the space does not name it.
wxString NamespaceNumberOf(const wxString& space) {
    if (!ToldInFull(space)) return wxString();
    const wxString ns = space.Mid(BootOf(space).length() + 1);
    wxString digits;
    for (wxUniChar c : ns)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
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

bool AllDigits(const wxString& text) {
    return !text.empty() && text.find_first_not_of(wxT("0123456789")) == wxString::npos;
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
    wxString ns = NamespaceNumberOf(made->space);
    // A namespace that cannot be told: a number of this run's own keeps two
    // such runs of one process number apart.
    if (ns.empty()) ns = wxString::Format(wxT("u%08x"), unsigned(std::random_device()()));
    const wxString boot = BootOf(made->space);
    made->folderName = run + wxT("_") + ns + wxT("_") + (boot.empty() ? wxString(wxT("x")) : boot);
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

bool ToldInFull(const wxString& space) {
    const wxString boot = BootOf(space);
    return !boot.empty() && space.length() > boot.length() + 1 && space.Mid(boot.length() + 1) != kUnknown;
}

bool CanAsk(const wxString& space) { return ToldInFull(space) && space == ThisSpace(); }

bool OfAnotherBoot(const wxString& space) {
    const wxString boot = BootOf(space);
    const wxString thisBoot = BootOf(ThisSpace());
    return !boot.empty() && !thisBoot.empty() && boot != thisBoot;
}

wxString ProcessStart(const wxString& pid) {
    if (!AllDigits(pid)) return wxString();
    return StartIn(ReadWhole((wxT("/proc/") + pid + wxT("/stat")).fn_str()));
}

wxString ThisRun() {
    // Read through /proc/self: a /proc of an outer namespace names this
    // process by another number.
    return ThisRunIn(ReadWhole("/proc/self/stat"));
}

bool RunAlive(const wxString& run) {
    const wxString pid = run.BeforeFirst(':');
    const wxString start = run.AfterFirst(':');
    if (pid.empty() || start.empty()) return false;
    return ProcessStart(pid) == start;
}

wxString RunFolderName() { return ThisProcess().folderName; }

bool RunOfFolderEnded(const wxString& name) {
    if (name == RunFolderName()) return false;
    if (AllDigits(name)) {
        unsigned long pid = 0;
        if (!name.ToULong(&pid) || pid == 0 || pid > 0x7fffffffUL || pid == static_cast<unsigned long>(::getpid()))
            return false;
        return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    }
    const wxArrayString fields = wxSplit(name, '_', '\0');
    if (fields.size() != 4 || !AllDigits(fields[0]) || !AllDigits(fields[1]) || fields[2].empty() ||
        fields[3].empty())
        return false;
    const wxString space = ThisSpace();
    const wxString boot = BootOf(space);
    if (fields[3] != wxT("x") && !boot.empty() && fields[3] != boot) return true;
    if (fields[3] != boot || !AllDigits(fields[2]) || fields[2] != NamespaceNumberOf(space)) return false;
    return ProcessStart(fields[0]) != fields[1];
}

void SetSpaceForTests(const wxString& space) {
    // The one replaced may still be read by a renewing thread: it stays.
    std::lock_guard<std::mutex> guard(g_testMutex);
    if (!space.empty()) g_testSpaces.push_back(std::make_unique<wxString>(space));
    g_testSpace.store(space.empty() ? nullptr : g_testSpaces.back().get());
}

}  // namespace processspace
}  // namespace vostrell
