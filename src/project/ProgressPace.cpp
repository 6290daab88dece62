#include "project/ProgressPace.h"

#include <utility>

namespace vostrell {

namespace {

std::function<ProgressPace::Clock::time_point()>& TestClock() {
    static std::function<ProgressPace::Clock::time_point()> clock;
    return clock;
}

ProgressPace::Clock::time_point Now() { return TestClock() ? TestClock()() : ProgressPace::Clock::now(); }

}  // namespace

ProgressPace::ProgressPace(std::function<void(int steps, const wxString& message)> tell) : m_tell(std::move(tell)) {}

void ProgressPace::Step(const wxString& message) {
    ++m_pending;
    m_message = message;
    const Clock::time_point now = Now();
    if (m_toldOnce && now - m_lastTold < kPeriod) return;
    m_toldOnce = true;
    m_lastTold = now;
    const int steps = m_pending;
    m_pending = 0;
    if (m_tell) m_tell(steps, message);
}

void ProgressPace::Finish() {
    if (m_pending == 0) return;
    const int steps = m_pending;
    m_pending = 0;
    m_lastTold = Now();
    if (m_tell) m_tell(steps, m_message);
}

void ProgressPace::SetClockForTests(std::function<Clock::time_point()> clock) { TestClock() = std::move(clock); }

}  // namespace vostrell
