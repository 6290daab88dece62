// A window manager of its own on the test's display, as an owner's desktop
// has one: it answers size requests in its own time, which plain Xvfb never
// does, and it hands the keyboard to the window it activates (a dialog as it
// opens, its parent once it is gone), where plain Xvfb sends the keys to the
// window under the pointer. Started by the test that needs it, stopped by its
// process id when the test ends. Last among the includes: it brings Xlib.
#pragma once

#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vostrell {
namespace test {

class WindowManagerRun {
public:
    WindowManagerRun() {
        m_pid = fork();
        if (m_pid == 0) {
            execlp("openbox", "openbox", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~WindowManagerRun() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    WindowManagerRun(const WindowManagerRun&) = delete;
    WindowManagerRun& operator=(const WindowManagerRun&) = delete;
    // True once the window manager has announced itself on the root window.
    static bool Running() {
        Display* display = gdk_x11_get_default_xdisplay();
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = 0;  // None
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                              AnyPropertyType, &type, &format, &count, &after, &data);
        if (data) XFree(data);
        return status == 0 /* Success */ && type != 0 && count > 0;
    }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

}  // namespace test
}  // namespace vostrell
