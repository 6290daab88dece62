#include "project/ProcessSpace.h"

#include <fstream>
#include <mutex>
#include <string>

#include <pthread.h>
#include <unistd.h>

namespace vostrell {
namespace processspace {

namespace {

const wxChar kUnknown[] = wxT("?");

std::mutex g_mutex;
wxString g_testSpace;
wxString g_space;  // found once a process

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

// A process forked into a process-id namespace of its own is in another
// process space than its parent: a child finds its own.
struct ForkHandlers {
    static void Before() { g_mutex.lock(); }
    static void InParent() { g_mutex.unlock(); }
    static void InChild() {
        g_space.clear();
        g_mutex.unlock();
    }
    ForkHandlers() { ::pthread_atfork(&Before, &InParent, &InChild); }
} g_forkHandlers;

}  // namespace

wxString ThisSpace() {
    std::lock_guard<std::mutex> guard(g_mutex);
    if (!g_testSpace.empty()) return g_testSpace;
    if (g_space.empty()) g_space = Find();
    return g_space;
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

void SetSpaceForTests(const wxString& space) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_testSpace = space;
}

}  // namespace processspace
}  // namespace vostrell
