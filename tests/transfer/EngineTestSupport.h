// Shared pieces of the transfer engine's tests: a trace log started into a
// recording target, and a handler that records every job event it receives.
#pragma once

#include "foundation/Trace.h"
#include "support/TestEnv.h"
#include "transfer/FtpWorkerMessages.h"

#include <gtest/gtest.h>
#include <wx/event.h>

#include <functional>
#include <memory>
#include <vector>

namespace vostrell {
namespace test {

// Starts the trace log (verbose) into a recording target for one test.
class TraceLogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_log.reset(new ScopedRecordingLog);
        TraceSystem::GetInstance()->Start(wxT("Tambrel Vostrell"), wxString());
        TraceSystem::GetInstance()->EnableVerbose();
        wxLog::FlushActive();
        m_log->Log().Clear();
    }
    void TearDown() override {
        TraceSystem::GetInstance()->Stop();
        m_log.reset();
    }
    std::vector<wxString> LogLines() {
        wxLog::FlushActive();
        return m_log->Log().Texts();
    }
    bool Logged(const wxString& fragment) {
        wxLog::FlushActive();
        return m_log->Log().Contains(fragment);
    }
    size_t CountLogged(const wxString& fragment) {
        size_t n = 0;
        for (const wxString& line : LogLines())
            if (line.Contains(fragment)) ++n;
        return n;
    }
    void ClearLog() {
        wxLog::FlushActive();
        m_log->Log().Clear();
    }

    std::unique_ptr<ScopedRecordingLog> m_log;
};

// Records the job events delivered to it on the GUI thread.
class EventRecorder : public wxEvtHandler {
public:
    struct Seen {
        wxEventType type;
        int jobId;
        long state;
    };
    EventRecorder() {
        Bind(wxEVT_FTPJOB_STATE, &EventRecorder::OnEvent, this);
        Bind(wxEVT_FTPJOB_PROGRESS, &EventRecorder::OnEvent, this);
        Bind(wxEVT_FTPJOB_FOLDER_CREATED, &EventRecorder::OnEvent, this);
    }
    std::vector<Seen> events;
    std::function<void(const Seen&)> onEvent;

    // The states the job's events carried, in order of delivery.
    std::vector<long> StatesOf(int jobId, bool withProgress = false) const {
        std::vector<long> out;
        for (const Seen& s : events)
            if (s.jobId == jobId && (withProgress || s.type != wxEVT_FTPJOB_PROGRESS))
                out.push_back(s.state);
        return out;
    }
    bool HasState(int jobId, long state) const {
        for (const Seen& s : events)
            if (s.jobId == jobId && s.state == state && s.type == wxEVT_FTPJOB_STATE) return true;
        return false;
    }

private:
    void OnEvent(wxCommandEvent& event) {
        Seen s{event.GetEventType(), event.GetInt(), event.GetExtraLong()};
        events.push_back(s);
        if (onEvent) onEvent(s);
    }
};

}  // namespace test
}  // namespace vostrell
