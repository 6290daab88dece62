// What the X display draws over what: the stacking order of two windows'
// top-level X windows (no window manager runs under Xvfb, so they are
// children of the root window, listed from the bottom up).
#pragma once

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <wx/window.h>
#include <X11/Xlib.h>

#include "support/XStacking.h"

namespace vostrell {
namespace test {

inline Window XWindowOf(wxWindow* window) {
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    if (!top) return 0;
    GtkWidget* widget = static_cast<GtkWidget*>(top->GetHandle());
    GdkWindow* drawn = widget ? gtk_widget_get_window(widget) : nullptr;
    return drawn && GDK_IS_X11_WINDOW(drawn) ? gdk_x11_window_get_xid(drawn) : 0;
}

// True when `upper` is drawn over `lower` where they overlap.
inline bool DrawnOver(wxWindow* upper, wxWindow* lower) {
    GdkDisplay* gdk = gdk_display_get_default();
    if (!gdk || !GDK_IS_X11_DISPLAY(gdk)) return false;
    Display* display = gdk_x11_display_get_xdisplay(gdk);
    const Window above = XWindowOf(upper), below = XWindowOf(lower);
    if (!above || !below) return false;
    XSync(display, False);
    return StackedOver(display, above, below);
}

}  // namespace test
}  // namespace vostrell

// Xlib's macros would take the names of the program's own enumerations.
#undef None
#undef Success
#undef Status
#undef Bool
