// A window manager of its own on the test's display, as an owner's desktop
// has one: it frames the windows, keeps them on the screen and answers their
// size requests in its own time, which plain Xvfb never does, and it hands the
// keyboard to the window it activates (a dialog as it opens, its parent once
// it is gone), where plain Xvfb sends the keys to the window under the
// pointer. Stopped with the object. Last among the includes: it brings Xlib.
#pragma once

#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace vostrell {
namespace test {

class WindowManagerRun {
public:
    WindowManagerRun() {
        char name[] = "openbox";
        char* argv[] = {name, nullptr};
        if (posix_spawnp(&m_pid, "openbox", nullptr, nullptr, argv, environ) != 0) m_pid = -1;
    }
    ~WindowManagerRun() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    WindowManagerRun(const WindowManagerRun&) = delete;
    WindowManagerRun& operator=(const WindowManagerRun&) = delete;

    // True once a window manager has announced itself on the root window
    // and the window it names is there (one that went leaves the root's
    // property behind, naming a window that is gone).
    static bool Running() {
        GdkDisplay* gdk = gdk_display_get_default();
        Display* display = gdk_x11_get_default_xdisplay();
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        const Window named = WindowProperty(display, DefaultRootWindow(display), check);
        if (!named) return false;
        gdk_x11_display_error_trap_push(gdk);
        const Window self = WindowProperty(display, named, check);
        const bool failed = gdk_x11_display_error_trap_pop(gdk) != 0;
        return !failed && self == named;
    }
    pid_t Pid() const { return m_pid; }

private:
    static Window WindowProperty(Display* display, Window window, Atom property) {
        Atom type = 0;  // None (support/WindowStacking.h undefines the macro)
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window value = 0;
        if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                               &data) == 0 /* Success */ &&
            type == XA_WINDOW && format == 32 && count == 1 && data)
            value = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
        if (data) XFree(data);
        return value;
    }

    pid_t m_pid = -1;
};

}  // namespace test
}  // namespace vostrell
