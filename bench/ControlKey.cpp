#include "ControlKey.h"

#include <chrono>
#include <string>
#include <thread>

// X11's headers define None, Bool and Status as macros: they stay out of
// the benchmark files.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace vostrell {
namespace bench {

bool PressControlKey(unsigned long window, char letter) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    // Without a window manager the focus is the server's to give at once;
    // with one it may take a moment.
    bool focused = false;
    for (int i = 0; i < 500 && !focused; ++i) {
        Window has = 0;
        int revert = 0;
        XGetInputFocus(display, &has, &revert);
        focused = has == window;
        if (!focused) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(std::string(1, letter).c_str()));
    const bool sent = focused && control && key && XTestFakeKeyEvent(display, control, True, CurrentTime) &&
                      XTestFakeKeyEvent(display, key, True, CurrentTime) &&
                      XTestFakeKeyEvent(display, key, False, CurrentTime) &&
                      XTestFakeKeyEvent(display, control, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

}  // namespace bench
}  // namespace vostrell
