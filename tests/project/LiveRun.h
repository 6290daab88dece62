// Another run of the program that is still going, as the record of copies
// and the lines beside a shop file name it ("<process id>:<start time>"): a
// child process that waits until the test ends it.
#pragma once

#include <wx/string.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace vostrell {
namespace test {

class LiveRun {
public:
    LiveRun() {
        m_pid = ::fork();
        if (m_pid == 0) {
            for (;;) ::pause();
        }
    }
    ~LiveRun() { End(); }
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    // The run's name, as the run itself would write it.
    wxString Session() const {
        std::ifstream in("/proc/" + std::to_string(m_pid) + "/stat");
        const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t close = stat.rfind(')');
        if (m_pid <= 0 || close == std::string::npos) return wxString();
        std::istringstream fields(stat.substr(close + 1));
        std::string field;
        // After the name: the state is the third field, the start time the 22nd.
        for (int number = 3; fields >> field; ++number)
            if (number == 22) return wxString::Format(wxT("%d:"), int(m_pid)) + wxString::FromUTF8(field);
        return wxString();
    }
    // The run ends (as a crash ends it).
    void End() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

}  // namespace test
}  // namespace vostrell
