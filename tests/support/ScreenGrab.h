// What the display shows now in a rectangle of the screen, read afresh.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

namespace vostrell {
namespace test {

wxBitmap GrabScreen(const wxRect& area);

}  // namespace test
}  // namespace vostrell
