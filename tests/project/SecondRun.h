// A second run of the program on the same shop, a process of its own: forked
// before the test's run opens anything, so that it carries none of that
// run's memory (no history, no lock lines, no copies), it does the steps it
// was given one at a time, when the test asks, in its own process.
#pragma once

#include <wx/string.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vostrell {
namespace test {

class SecondRun {
public:
    // Each step says whether it went as it should.
    explicit SecondRun(std::vector<std::function<bool()>> steps) {
        int toRun[2] = {-1, -1}, fromRun[2] = {-1, -1};
        if (::pipe(toRun) != 0 || ::pipe(fromRun) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(toRun[1]);
            ::close(fromRun[0]);
            unsigned char step = 0;
            while (::read(toRun[0], &step, 1) == 1) {
                const unsigned char done = step < steps.size() && steps[step]() ? 1 : 0;
                if (::write(fromRun[1], &done, 1) != 1) break;
            }
            // Nothing of the test program's own ending (its reports, its
            // fixtures' folders) is this run's.
            ::_exit(0);
        }
        ::close(toRun[0]);
        ::close(fromRun[1]);
        m_to = toRun[1];
        m_from = fromRun[0];
    }
    ~SecondRun() {
        if (m_to >= 0) ::close(m_to);
        if (m_from >= 0) ::close(m_from);
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    SecondRun(const SecondRun&) = delete;
    SecondRun& operator=(const SecondRun&) = delete;

    // Runs the step and waits for it to end (two minutes at most: a step is
    // a save or an opening of a small shop); false when it failed.
    bool Run(unsigned char step) {
        if (m_pid <= 0 || ::write(m_to, &step, 1) != 1) return false;
        pollfd answer{m_from, POLLIN, 0};
        if (::poll(&answer, 1, 120 * 1000) != 1) return false;
        unsigned char done = 0;
        return ::read(m_from, &done, 1) == 1 && done == 1;
    }

private:
    pid_t m_pid = -1;
    int m_to = -1;
    int m_from = -1;
};

}  // namespace test
}  // namespace vostrell
