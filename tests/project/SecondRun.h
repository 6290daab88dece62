// A second run of the program on the same shop, a process of its own: this
// test program started again (exec'd, so that it carries none of the first
// run's memory: no history, no lock lines, no copies, no threads), running
// the same test, whose body makes the second run serve its steps when it
// comes to the SecondRun. It does the steps it was given one at a time,
// when the test asks, in its own process, with settings and temporary
// folders of its own.
//
// The test body runs in the second run up to the SecondRun, which is best
// made first thing. Values the first run makes after it that the steps need
// (a shop's path) are named to the SecondRun: the second run takes them as
// they are when the first step is asked for.
//
// `start` runs it another way: the command and its arguments before the
// program (another user, a process space of its own).
#pragma once

#include "support/TestRoot.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vostrell {
namespace test {

class SecondRun {
public:
    // Each step says whether it went as it should.
    SecondRun(std::vector<wxString*> shared, std::vector<std::function<bool()>> steps,
              std::vector<std::string> start = {}) {
        if (const char* serving = std::getenv(kServe)) Serve(serving, shared, steps);
        m_shared = shared;
        Start(start);
    }
    ~SecondRun() { End(); }
    SecondRun(const SecondRun&) = delete;
    SecondRun& operator=(const SecondRun&) = delete;

    // Closes its steps and waits until the run has ended, without leaving
    // what it holds (as a crash leaves it). The test's end does it too.
    void End() {
        if (m_to >= 0) ::close(m_to);
        if (m_from >= 0) ::close(m_from);
        m_to = m_from = -1;
        if (m_pid <= 0) return;
        const pid_t pid = m_pid;
        m_pid = -1;
        // With its steps closed, the run ends by itself; one that hangs is
        // ended.
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the second run did not end";
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Whether the run was started.
    bool Started() const { return m_pid > 0; }

    // Runs the step and waits for it to end (two minutes at most: a step is
    // a save or an opening of a small shop); false when it failed.
    bool Run(unsigned char step) {
        if (m_pid <= 0) return false;
        if (!m_valuesGiven) {
            // Each value as its length (four bytes) and its UTF-8 bytes.
            std::string values;
            for (const wxString* value : m_shared) {
                const wxScopedCharBuffer utf8 = value->utf8_str();
                const uint32_t length = uint32_t(utf8.length());
                values.append(reinterpret_cast<const char*>(&length), sizeof length);
                values.append(utf8.data(), utf8.length());
            }
            if (!WriteAll(m_to, values)) return false;
            m_valuesGiven = true;
        }
        if (::write(m_to, &step, 1) != 1) return false;
        pollfd answer{m_from, POLLIN, 0};
        if (::poll(&answer, 1, 120 * 1000) != 1) return false;
        unsigned char done = 0;
        return ::read(m_from, &done, 1) == 1 && done == 1;
    }

private:
    // The second run's ends of the pipes ("<steps in>,<answers out>"), under
    // known numbers.
    static constexpr const char* kServe = "VOSTRELL_SECOND_RUN";
    static constexpr int kStepsIn = 200;
    static constexpr int kAnswersOut = 201;

    static bool WriteAll(int fd, const std::string& bytes) {
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }
    static bool ReadAll(int fd, char* into, size_t size) {
        for (size_t done = 0; done < size;) {
            const ssize_t n = ::read(fd, into + done, size - done);
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }

    // This process is the second run: it takes the first run's values, does
    // the steps asked for until the first run closes them, and ends without
    // running the rest of the test.
    [[noreturn]] static void Serve(const char* ends, const std::vector<wxString*>& shared,
                                   const std::vector<std::function<bool()>>& steps) {
        int in = -1, out = -1;
        // A first run that is gone (a test that failed) does not end this
        // one before its folders are removed.
        std::signal(SIGPIPE, SIG_IGN);
        if (std::sscanf(ends, "%d,%d", &in, &out) == 2) {
            bool given = true;
            for (wxString* value : shared) {
                uint32_t length = 0;
                std::string bytes;
                given = given && ReadAll(in, reinterpret_cast<char*>(&length), sizeof length);
                if (given) bytes.resize(length);
                given = given && (length == 0 || ReadAll(in, &bytes[0], length));
                if (given) *value = wxString::FromUTF8(bytes.data(), bytes.size());
            }
            unsigned char step = 0;
            while (given && ::read(in, &step, 1) == 1) {
                const unsigned char done = step < steps.size() && steps[step]() ? 1 : 0;
                if (::write(out, &done, 1) != 1) break;
            }
        }
        // Nothing of the test program's own ending (its reports, its
        // fixtures' teardown) is this run's; its own folders go.
        std::fflush(nullptr);
        if (const char* root = std::getenv("VOSTRELL_TEST_ROOT")) RemoveTestRoot(root);
        ::_exit(0);
    }

    void Start(const std::vector<std::string>& start) {
        char self[4096];
        const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (length <= 0 || !test) return;
        self[length] = 0;
        int toRun[2] = {-1, -1}, fromRun[2] = {-1, -1};
        if (::pipe2(toRun, O_CLOEXEC) != 0) return;
        if (::pipe2(fromRun, O_CLOEXEC) != 0) {
            ::close(toRun[0]);
            ::close(toRun[1]);
            return;
        }
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            // One test of its own, whole, without the first run's reports.
            if (text.rfind("GTEST_", 0) == 0 || text.rfind(kServe, 0) == 0) continue;
            environment.push_back(text);
        }
        environment.push_back(std::string(kServe) + "=" + std::to_string(kStepsIn) + "," + std::to_string(kAnswersOut));
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(&entry[0]);
        envp.push_back(nullptr);

        std::vector<std::string> arguments = start;
        arguments.push_back(self);
        arguments.push_back(std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name());
        arguments.push_back("--gtest_color=no");
        // Only what fails in it is told.
        arguments.push_back("--gtest_brief=1");
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(&argument[0]);
        argv.push_back(nullptr);

        // Its ends under known numbers (a descriptor duplicated so is kept
        // open across the exec); every other descriptor of this run closes.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toRun[0], kStepsIn);
        posix_spawn_file_actions_adddup2(&actions, fromRun[1], kAnswersOut);
        if (::posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(toRun[0]);
        ::close(fromRun[1]);
        m_to = toRun[1];
        m_from = fromRun[0];
    }

    std::vector<wxString*> m_shared;
    bool m_valuesGiven = false;
    pid_t m_pid = -1;
    int m_to = -1;
    int m_from = -1;
};

}  // namespace test
}  // namespace vostrell
