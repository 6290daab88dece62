// The moment after which a test may say that something did not happen: the
// transfer engine has run every job it was given and this thread has handled
// every event the engine's threads posted. Anything the work so far could
// still bring would have arrived by then, so the test needs no fixed pause.
#pragma once

#include "support/TestEnv.h"
#include "transfer/FtpWorkerBase.h"

#include <wx/app.h>

#include <chrono>

namespace vostrell {
namespace test {

// True when nothing is queued, no worker thread runs a job, and no posted
// event waits to be handled.
inline bool EngineIsQuiet(FtpWorkerBase& worker) {
    // The worker posts a job's last event before it counts as idle, so a
    // worker seen idle has nothing more on its way but what is already queued.
    // The application may be a console one: ask it as such, never as a wxApp.
    wxAppConsole* app = wxAppConsole::GetInstance();
    return worker.GetQueuedJobCount() == 0 && worker.GetBusyThreadCount() == 0 &&
           !(app && app->HasPendingEvents());
}

// Handles events until the engine is quiet; false when it is not within the
// deadline.
inline bool WaitUntilEngineIsQuiet(FtpWorkerBase& worker,
                                   std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
    return PumpUntil([&] { return EngineIsQuiet(worker); }, deadline);
}

}  // namespace test
}  // namespace vostrell
