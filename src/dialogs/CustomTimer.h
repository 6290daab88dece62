// A toolkit timer that calls a plain function with a data pointer when it
// fires, in the callback style of the program's controls. The main window's
// auto-save and the splash window's minimum display time run on it.
#pragma once

#include <wx/timer.h>

namespace vostrell {

using TimerCallback = void (*)(void* data);

class CCustomTimer : public wxTimer {
public:
    CCustomTimer(TimerCallback callback, void* data) : m_callback(callback), m_callbackData(data) {}

    // Calls the callback when both it and its data are set.
    void Notify() override;

    TimerCallback m_callback;
    void* m_callbackData;
};

}  // namespace vostrell
