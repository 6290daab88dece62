#include "WheelNotch.h"

// X11's headers define None, Bool and Status as macros: they stay out of
// the test files.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace vostrell {
namespace test {

bool TurnWheelOneNotch(bool down) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    // X buttons 4 and 5 are the wheel's two directions.
    const unsigned int button = down ? 5 : 4;
    const bool sent = XTestFakeButtonEvent(display, button, True, CurrentTime) &&
                      XTestFakeButtonEvent(display, button, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

}  // namespace test
}  // namespace vostrell
