// Waits of window tests for what the toolkit has delivered, instead of
// pauses: the events of one kind that reached a window, and the calls queued
// before now.
#pragma once

#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/window.h>

#include <chrono>
#include <cstddef>

namespace vostrell {
namespace test {

// Counts, while it lives, the events of one type that reach the window (any
// window when none is given). For key releases, those of Shift do not count
// (typed capitals bring them), and with a key code only that key's count.
class EventsSeen : public wxEventFilter {
public:
    EventsSeen(wxWindow* window, wxEventType type, int keyCode = 0)
        : m_window(window), m_type(type), m_keyCode(keyCode) {
        wxEvtHandler::AddFilter(this);
    }
    ~EventsSeen() override { wxEvtHandler::RemoveFilter(this); }
    EventsSeen(const EventsSeen&) = delete;
    EventsSeen& operator=(const EventsSeen&) = delete;

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != m_type || (m_window && event.GetEventObject() != m_window)) return Event_Skip;
        if (m_type == wxEVT_KEY_UP || m_type == wxEVT_KEY_DOWN) {
            const int code = static_cast<wxKeyEvent&>(event).GetKeyCode();
            if (code == WXK_SHIFT || (m_keyCode && code != m_keyCode)) return Event_Skip;
        }
        ++count;
        return Event_Skip;
    }

    size_t count = 0;

private:
    wxWindow* m_window;
    wxEventType m_type;
    int m_keyCode;
};

// Returns once what was queued before (the program's calls after, events
// posted) has run; a test failure after 30 s.
inline void HandleTheQueue() {
    bool handled = false;
    wxTheApp->CallAfter([&handled] { handled = true; });
    ASSERT_TRUE(PumpUntil([&handled] { return handled; }, std::chrono::seconds(30)));
}

}  // namespace test
}  // namespace vostrell
