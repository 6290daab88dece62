// A lock another program holds: `flock -s <path> sleep 600` (or -x), a
// process of its own in a process group of its own, as anyone who may read a
// shop's folder may start it. Made once the lock is held; the group is
// ended when the test lets go (or ends, or is killed).
#pragma once

#include <wx/string.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vostrell {
namespace test {

class HeldLock {
public:
    explicit HeldLock(const wxString& path, bool exclusive = false) {
        const std::string file(path.fn_str());
        // Each ends with the one that started it: a test killed on the way
        // leaves no lock held.
        std::vector<std::string> arguments = {"setpriv", "--pdeathsig", "KILL", "flock",   exclusive ? "-x" : "-s",
                                              file,      "setpriv",     "--pdeathsig", "KILL", "sleep",
                                              "600"};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(&argument[0]);
        argv.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        if (::posix_spawnp(&m_pid, "setpriv", nullptr, &attributes, argv.data(), environ) != 0) m_pid = -1;
        posix_spawnattr_destroy(&attributes);
        // Held once a lock that it excludes cannot be had.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_pid > 0 && std::chrono::steady_clock::now() < deadline) {
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            if (fd >= 0) ::close(fd);
            if (held) {
                m_held = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~HeldLock() { LetGo(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool Held() const { return m_held; }
    // Ends the program (its group: flock and the command it runs).
    void LetGo() {
        if (m_pid <= 0) return;
        ::kill(-m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        m_held = false;
    }

private:
    pid_t m_pid = -1;
    bool m_held = false;
};

}  // namespace test
}  // namespace vostrell
