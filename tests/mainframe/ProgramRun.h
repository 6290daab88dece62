// Runs the built program as a child process on the test's X display and
// watches its top-level windows from outside, as a user would see them:
// titles, pictures of the screen and the close button (the window manager's
// close request).
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

// Xlib stays out of the tests' headers: its macros clash with other headers.
struct _XDisplay;

namespace vostrell {
namespace test {

// An X window id.
using XWindow = unsigned long;

class ProgramRun {
public:
    // Starts the program with the arguments and the test's environment
    // changed by `env`; its standard error goes to `stderrPath`.
    ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
               const std::map<std::string, std::string>& env, const std::string& stderrPath);
    // A program still running is killed.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    bool Running();
    // Waits for the program to end; false when it still runs after the
    // timeout. On true, the exit status as waitpid gives it.
    bool WaitForExit(std::chrono::milliseconds timeout, int& status);
    // The most memory the program held at once, once it has ended; 0 before.
    long PeakKilobytes() const { return m_peakKilobytes; }

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_status = 0;
    long m_peakKilobytes = 0;
};

// The top-level windows of a process on the display.
class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    bool Opened() const { return m_display != nullptr; }
    // The shown top-level windows of the process.
    std::vector<XWindow> Shown(pid_t pid);
    wxString Title(XWindow window);
    wxRect Rect(XWindow window);
    // A picture of the window as it is on the screen.
    wxImage Picture(XWindow window);
    // What the close box of the title bar does.
    void RequestClose(XWindow window);
    // Whether the program has handled every event the display gave it
    // before the call: a ping sent to its window (as a window manager asks
    // whether a program still answers) came back within the timeout.
    bool Answers(XWindow window, std::chrono::milliseconds timeout);

    // Under a window manager, which frames the program's windows (they are
    // no children of the root then): the process's windows it manages, the
    // lowest first, as its stacking list on the root tells
    // (_NET_CLIENT_LIST_STACKING).
    std::vector<XWindow> Managed(pid_t pid);
    // Whether the X server draws the frame around `upper` over the one around
    // `lower`: what a click where both lie reaches.
    bool FramedOver(XWindow upper, XWindow lower);
    // The root window: its picture is the whole screen as drawn.
    XWindow Root();

private:
    _XDisplay* m_display = nullptr;
};

// Waits until the predicate holds, checking every 10 ms.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

}  // namespace test
}  // namespace vostrell
