// A key pressed with Ctrl in another program's window, as the owner presses
// it: the window is given the keyboard and the key goes through the X
// server's test extension.
#pragma once

namespace vostrell {
namespace bench {

// Gives the top-level window the keyboard focus and presses Ctrl with the
// letter in it; false when the display cannot be opened or the window does
// not take the focus.
bool PressControlKey(unsigned long window, char letter);

}  // namespace bench
}  // namespace vostrell
