#include "support/ScreenGrab.h"

#include <cairo.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/graphics.h>

namespace vostrell {
namespace test {

wxBitmap GrabScreen(const wxRect& area) {
    wxBitmap bitmap(area.GetSize());
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    // The toolkit keeps the screen's drawing surface from one grab to the
    // next and does not know what the display drew since: untold, a later
    // grab reads the pixels of the first.
    if (wxGraphicsContext* context = screen.GetGraphicsContext())
        if (auto* cairo = static_cast<cairo_t*>(context->GetNativeContext()))
            cairo_surface_mark_dirty(cairo_get_target(cairo));
    memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    memory.SelectObject(wxNullBitmap);
    return bitmap;
}

}  // namespace test
}  // namespace vostrell
