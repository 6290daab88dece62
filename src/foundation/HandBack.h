// Work that must not hold the window thread (a pause, a watch over a started
// program) runs on a thread of its own, and its result is handed back to the
// application's thread. What the result is handed to (`then`, with whatever
// it holds: window references, the caller's callbacks) is made, kept, called
// and destroyed on the application's thread only; the worker holds nothing
// but `work` and a number, and hands back a plain value.
//
// The application ends the hand-backs before its object goes (EndHandBacks):
// a worker that finishes later drops its result without touching the
// application, and what still waited for one is released then.
#pragma once

#include <wx/string.h>

#include <any>
#include <cstddef>
#include <functional>
#include <utility>

namespace vostrell {

namespace handback {
bool Start(std::function<std::any()> work, std::function<void(std::any&)> then, wxString* why);
}

// Runs work on a new thread and then(result) on the application's thread.
// False when no thread could be started (why, when given, says why); then
// is not called. Without an application object both run here, one after
// the other.
template <class Result>
bool RunThenHandBack(std::function<Result()> work, std::function<void(const Result&)> then,
                     wxString* why = nullptr) {
    return handback::Start([work = std::move(work)]() -> std::any { return std::any(work()); },
                           [then = std::move(then)](std::any& result) { then(std::any_cast<const Result&>(result)); },
                           why);
}

// From the application's end (its OnExit): results that arrive later are
// dropped, the hand-backs still awaited are released, and no worker reads
// the application object any more.
void EndHandBacks();

// The hand-backs started and not yet handed back or ended.
size_t AwaitedHandBacks();

// The workers started and not yet done: a worker is done once its result
// was handed to the application's thread or dropped. Lets a program (or a
// test) that ends the hand-backs see the late ones reach that point.
size_t RunningHandBackWorkers();

}  // namespace vostrell
