// The stacking order of top-level X windows: the root window lists its
// children from the bottom up. Xlib alone, for files that keep its macros.
#pragma once

#include <X11/Xlib.h>

namespace vostrell {
namespace test {

// True when the root's child `upper` stands over the root's child `lower`;
// false when either is no child of the root.
inline bool StackedOver(Display* display, Window upper, Window lower) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
    int upperAt = -1, lowerAt = -1;
    for (unsigned int i = 0; i < count; ++i) {
        if (children[i] == upper) upperAt = int(i);
        if (children[i] == lower) lowerAt = int(i);
    }
    if (children) XFree(children);
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

}  // namespace test
}  // namespace vostrell
