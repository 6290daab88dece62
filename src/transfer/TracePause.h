// Pauses all trace output for the life of the object, so that long listings
// are not slowed down by one log write per line. Only a pause that this
// object started is lifted again: a second pause (another thread, a nested
// operation) neither fails loudly nor ends the first one early.
#pragma once

#include "foundation/Trace.h"

namespace vostrell {

class TracePause {
public:
    TracePause() : m_paused(TraceSystem::GetInstance()->EnableOutput(false) == 0) {}
    ~TracePause() { Resume(); }
    TracePause(const TracePause&) = delete;
    TracePause& operator=(const TracePause&) = delete;

    void Resume() {
        if (!m_paused) return;
        m_paused = false;
        TraceSystem::GetInstance()->EnableOutput(true);
    }

private:
    bool m_paused;
};

}  // namespace vostrell
