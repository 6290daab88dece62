// The pointer moved as a person moves it, for window tests that click next:
// the move is done once the window under the pointer has handled it, not
// once the display server has it (which is at once). A click sent before
// that may reach a window that is not yet drawn where the pointer is.
#pragma once

#include "support/TestEnv.h"

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>

namespace vostrell {
namespace test {

// Moves the pointer to the point of the window (in its client coordinates)
// and waits, 30 s at most, until the window has seen the pointer there. A
// window only just shown may miss the first motion: the pointer is moved
// again, a pixel off and back, until the window sees it.
inline void MovePointerInto(wxWindow* window, const wxPoint& point) {
    struct Seen : wxEventFilter {
        explicit Seen(wxWindow* target) : target(target) { wxEvtHandler::AddFilter(this); }
        ~Seen() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent& event) override {
            const wxEventType type = event.GetEventType();
            if ((type == wxEVT_MOTION || type == wxEVT_ENTER_WINDOW) && event.GetEventObject() == target) seen = true;
            return Event_Skip;
        }
        wxWindow* target;
        bool seen = false;
    } seen(window);
    const wxPoint at = window->ClientToScreen(point);
    wxUIActionSimulator mouse;
    bool off = wxGetMousePosition() == at;  // no motion would come of a move onto the same point
    mouse.MouseMove(off ? at + wxPoint(1, 1) : at);
    auto moved = std::chrono::steady_clock::now();
    PumpUntil([&] {
        if (seen.seen && !off) return true;
        if (std::chrono::steady_clock::now() - moved >= std::chrono::milliseconds(100) || off) {
            seen.seen = false;
            off = !off;
            mouse.MouseMove(off ? at + wxPoint(1, 1) : at);
            moved = std::chrono::steady_clock::now();
        }
        return false;
    }, std::chrono::seconds(30));
}

}  // namespace test
}  // namespace vostrell
