// The progress of a long loop over the shop's products (a save, an
// auto-save, a load), told to the window at a pace the eye can follow: the
// window is repainted and the progress advanced at the first product and
// then once a period is over, with the products done since counted in. A
// repaint of the whole main window for each product made the save of a
// large shop take seconds of drawing alone.
#pragma once

#include <wx/string.h>

#include <chrono>
#include <functional>

namespace vostrell {

class ProgressPace {
public:
    using Clock = std::chrono::steady_clock;
    // How often at most the window is told.
    static constexpr std::chrono::milliseconds kPeriod{100};

    // `tell` repaints the window and advances the progress by the steps
    // given, showing the message.
    explicit ProgressPace(std::function<void(int steps, const wxString& message)> tell);
    ~ProgressPace() = default;
    ProgressPace(const ProgressPace&) = delete;
    ProgressPace& operator=(const ProgressPace&) = delete;

    // One product done, named by the message.
    void Step(const wxString& message);
    // Tells the steps counted since the last told (the loop is over).
    void Finish();

    // The clock the pace reads, for tests; null puts the steady clock back.
    static void SetClockForTests(std::function<Clock::time_point()> clock);

private:
    std::function<void(int, const wxString&)> m_tell;
    int m_pending = 0;
    wxString m_message;
    bool m_toldOnce = false;
    Clock::time_point m_lastTold;
};

}  // namespace vostrell
