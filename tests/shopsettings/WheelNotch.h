// A notch of the mouse wheel turned where the pointer is, through the X
// server's test extension, as a person's wheel sends it (the toolkit's
// action simulator has no wheel).
#pragma once

namespace vostrell {
namespace test {

// One notch towards the user (the list below comes into sight), or away.
// False when the display cannot be reached.
bool TurnWheelOneNotch(bool down);

}  // namespace test
}  // namespace vostrell
