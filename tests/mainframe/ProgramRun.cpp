#include "ProgramRun.h"

#include <wx/app.h>

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "support/XStacking.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vostrell {
namespace test {

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        // An earlier test may have left this process owning the clipboard
        // or the selection, which the started program asks for as it
        // starts: keep answering the display while waiting.
        if (wxTheApp) wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
                       const std::map<std::string, std::string>& env,
                       const std::string& stderrPath) {
    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& item : env) merged[item.first] = item.second;
    std::vector<std::string> envStrings;
    for (const auto& item : merged) envStrings.push_back(item.first + "=" + item.second);
    std::vector<char*> envp;
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);

    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0)
        m_pid = pid;
    posix_spawn_file_actions_destroy(&actions);
}

ProgramRun::~ProgramRun() {
    if (m_pid > 0 && !m_reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool ProgramRun::Running() {
    if (m_pid <= 0 || m_reaped) return false;
    int status = 0;
    struct rusage usage {};
    const pid_t done = wait4(m_pid, &status, WNOHANG, &usage);
    if (done == m_pid) {
        m_reaped = true;
        m_status = status;
        m_peakKilobytes = usage.ru_maxrss;
        return false;
    }
    return true;
}

bool ProgramRun::WaitForExit(std::chrono::milliseconds timeout, int& status) {
    if (!WaitFor([this] { return !Running(); }, timeout)) return false;
    status = m_status;
    return m_reaped;
}

ProgramWindows::ProgramWindows() { m_display = XOpenDisplay(nullptr); }

ProgramWindows::~ProgramWindows() {
    if (m_display) XCloseDisplay(m_display);
}

namespace {

bool WindowPid(Display* display, Window window, pid_t& pid) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1 && format == 32) {
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        found = true;
    }
    if (data) XFree(data);
    return found;
}

}  // namespace

std::vector<XWindow> ProgramWindows::Shown(pid_t pid) {
    std::vector<XWindow> shown;
    if (!m_display) return shown;
    XSync(m_display, False);
    Window root = DefaultRootWindow(m_display), parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, root, &root, &parent, &children, &count)) return shown;
    for (unsigned int i = 0; i < count; ++i) {
        pid_t owner = -1;
        if (!WindowPid(m_display, children[i], owner) || owner != pid) continue;
        XWindowAttributes attributes;
        if (XGetWindowAttributes(m_display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            shown.push_back(children[i]);
    }
    if (children) XFree(children);
    return shown;
}

wxString ProgramWindows::Title(XWindow window) {
    const Atom nameAtom = XInternAtom(m_display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    wxString title;
    if (XGetWindowProperty(m_display, window, nameAtom, 0, 1024, False, utf8, &type, &format,
                           &count, &after, &data) == Success &&
        data)
        title = wxString::FromUTF8(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return title;
}

wxRect ProgramWindows::Rect(XWindow window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, window, &attributes)) return wxRect();
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return wxRect(x, y, attributes.width, attributes.height);
}

wxImage ProgramWindows::Picture(XWindow window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, window, &attributes)) return wxImage();
    XImage* shot = XGetImage(m_display, window, 0, 0, attributes.width, attributes.height,
                             AllPlanes, ZPixmap);
    if (!shot) return wxImage();
    wxImage picture(attributes.width, attributes.height);
    auto channel = [](unsigned long pixel, unsigned long mask) {
        if (!mask) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const unsigned long value = (pixel & mask) >> shift;
        const unsigned long top = mask >> shift;
        return static_cast<int>(value * 255 / top);
    };
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            picture.SetRGB(x, y, channel(pixel, shot->red_mask), channel(pixel, shot->green_mask),
                           channel(pixel, shot->blue_mask));
        }
    }
    XDestroyImage(shot);
    return picture;
}

void ProgramWindows::RequestClose(XWindow window) {
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XFlush(m_display);
}

bool ProgramWindows::Answers(XWindow window, std::chrono::milliseconds timeout) {
    if (!m_display) return false;
    const Window root = DefaultRootWindow(m_display);
    const Atom protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(m_display, "_NET_WM_PING", False);
    // The toolkit sends the ping back to the root window, to whoever
    // listens to its children's changes.
    XSelectInput(m_display, root, SubstructureNotifyMask);
    static long serial = 0;
    const long mine = ++serial;
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = mine;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XFlush(m_display);
    const bool answered = WaitFor(
        [&] {
            XSync(m_display, False);
            XEvent got;
            while (XCheckTypedWindowEvent(m_display, root, ClientMessage, &got))
                if (got.xclient.message_type == protocols && Atom(got.xclient.data.l[0]) == ping &&
                    got.xclient.data.l[1] == mine)
                    return true;
            return false;
        },
        timeout);
    XSelectInput(m_display, root, NoEventMask);
    // The other changes of the root's children seen meanwhile are of no use.
    XSync(m_display, True);
    return answered;
}

std::vector<XWindow> ProgramWindows::Managed(pid_t pid) {
    std::vector<XWindow> managed;
    if (!m_display) return managed;
    XSync(m_display, False);
    const Atom stacking = XInternAtom(m_display, "_NET_CLIENT_LIST_STACKING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, DefaultRootWindow(m_display), stacking, 0, 4096, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data && type == XA_WINDOW && format == 32) {
        const unsigned long* windows = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            pid_t owner = -1;
            if (WindowPid(m_display, windows[i], owner) && owner == pid) managed.push_back(windows[i]);
        }
    }
    if (data) XFree(data);
    return managed;
}

namespace {

// The root's child that holds the window (its frame under a window
// manager), or 0.
Window TopOf(Display* display, Window window) {
    const Window root = DefaultRootWindow(display);
    while (window) {
        Window rootOf = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &rootOf, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        if (parent == root) return window;
        window = parent;
    }
    return 0;
}

}  // namespace

XWindow ProgramWindows::Root() { return m_display ? DefaultRootWindow(m_display) : 0; }

bool ProgramWindows::FramedOver(XWindow upper, XWindow lower) {
    if (!m_display) return false;
    XSync(m_display, False);
    const Window above = TopOf(m_display, upper), below = TopOf(m_display, lower);
    if (!above || !below || above == below) return false;
    return StackedOver(m_display, above, below);
}

}  // namespace test
}  // namespace vostrell
