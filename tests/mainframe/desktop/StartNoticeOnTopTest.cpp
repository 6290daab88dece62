// The program as the owner starts it on a desktop with a window manager
// (openbox): a notice the start gives shows over the main window, where the
// owner's clicks reach it, however long the shop took to open. A program of
// its own: the window manager is started once for it, before any window.
#include "ProgramHome.h"
#include "ProgramRun.h"

#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"
#include "support/HeldLock.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>
#include <sys/wait.h>

// Last: it brings Xlib.
#include "support/WindowManagerRun.h"

namespace vostrell {
namespace test {
namespace {

using namespace std::chrono_literals;

// Minutes, for a machine as busy as a shared CI runner.
constexpr auto kStartTimeout = 180s;
constexpr auto kExitTimeout = 90s;

// The tips of the day off in the run's settings: the notice is the only
// window beside the main one.
void NoTipsAtStart(const ProgramHome& home) {
    WithSettings(home, [](ConfigVLO& config) { EXPECT_TRUE(config.SetShowDailyTips(false)); });
}

// The program's managed window with the title; 0 while there is none.
XWindow Titled(ProgramWindows& windows, ProgramRun& program, const wxString& title) {
    for (XWindow w : windows.Managed(program.Pid()))
        if (windows.Title(w) == title) return w;
    return 0;
}

// The window the window manager has made active.
XWindow ActiveWindow() {
    Display* display = gdk_x11_get_default_xdisplay();
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XWindow window = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), active, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == 0 &&
        data && count == 1 && format == 32)
        window = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return window;
}

void KeepPicture(const wxImage& picture, const wxString& name) {
    const wxString folder = wxGetCwd() + wxT("/artifacts");
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    if (picture.IsOk()) picture.SaveFile(folder + wxT("/") + name + wxT(".png"), wxBITMAP_TYPE_PNG);
}

// Another program holds the lock of the file beside the shop, so that the
// opening waits for it past the splash window's least time and then says
// that it cannot mark the shop as open. The notice is the active window,
// over the main window in the window manager's order and on the screen; it
// closes, and so does the program.
TEST(StartNoticeOnTop, TheNoticeOfAShopThatCannotBeMarkedShowsOverTheMainWindow) {
    WindowManagerRun manager;
    ASSERT_GT(manager.Pid(), 0);
    ASSERT_TRUE(WaitFor([] { return WindowManagerRun::Running(); }, 30s)) << "openbox did not start";

    ProgramHome home;
    ASSERT_NO_FATAL_FAILURE(NoTipsAtStart(home));
    TempDir shopFolder;
    const wxString shop = CopySampleShop(shopFolder.Path());
    HeldLock held(shopFolder.File(wxT(".Garden Shop.vlo.lock")));
    ASSERT_TRUE(held.Held());
    const std::string errors = Utf8(home.dir.File(wxT("stderr.txt")));
    ProgramWindows windows;
    ASSERT_TRUE(windows.Opened());
    wxUIActionSimulator().MouseMove(wxPoint(1590, 1190));
    ProgramRun program(VOSTRELL_PROGRAM, {Utf8(shop)}, home.Env(), errors);
    ASSERT_TRUE(program.Started());

    const wxString frameTitle = wxT("Tambrel Vostrell - Garden Shop");
    XWindow box = 0, frame = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            box = Titled(windows, program, wxT("Warning"));
            frame = Titled(windows, program, frameTitle);
            return (box && frame) || !program.Running();
        },
        kStartTimeout))
        << "no notice beside the main window " << ReadFile(wxString::FromUTF8(errors));
    ASSERT_TRUE(box && frame) << ReadFile(wxString::FromUTF8(errors));
    EXPECT_TRUE(windows.Answers(box, kStartTimeout));
    // The window manager settles the two windows in its own time: the notice
    // on top is what it ends with (the window given the keyboard last).
    const auto onTop = [&] {
        const std::vector<XWindow> order = windows.Managed(program.Pid());
        const auto at = [&order](XWindow w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
        return ActiveWindow() == box && at(box) > at(frame) && windows.FramedOver(box, frame);
    };
    const bool settled = WaitFor(onTop, 30s);
    EXPECT_TRUE(windows.Answers(box, kStartTimeout));
    KeepPicture(windows.Picture(windows.Root()), wxT("StartNotice-over-the-main-window"));
    EXPECT_TRUE(settled) << "the notice is not over the main window (active: " << ActiveWindow()
                         << ", notice: " << box << ", main window: " << frame << ")";

    // Closed, the main window is left alone, and closes the program.
    windows.RequestClose(box);
    ASSERT_TRUE(WaitFor([&] { return !Titled(windows, program, wxT("Warning")) || !program.Running(); },
                        kStartTimeout));
    int status = -1;
    bool ended = false;
    const auto until = std::chrono::steady_clock::now() + kExitTimeout;
    while (!ended && std::chrono::steady_clock::now() < until) {
        const std::vector<XWindow> shown = windows.Managed(program.Pid());
        if (program.Running() && shown.size() == 1 && shown[0] == frame) windows.RequestClose(frame);
        ended = program.WaitForExit(2s, status);
    }
    ASSERT_TRUE(ended) << "still running after close " << ReadFile(wxString::FromUTF8(errors));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(wxString::FromUTF8(errors));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
