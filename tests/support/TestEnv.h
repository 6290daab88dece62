// Helpers shared by every test: temporary folders, event pumping, the
// repository and data folders, and a log target that records lines.
#pragma once

#include <wx/log.h>
#include <wx/string.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vostrell {
namespace test {

// A fresh folder below the test run's private root, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const wxString& Path() const { return m_path; }
    wxString File(const wxString& relative) const { return m_path + wxT("/") + relative; }

private:
    wxString m_path;
};

// Sets an environment variable for the lifetime of the object and puts back
// what was there before.
class ScopedEnv {
public:
    ScopedEnv(const wxString& name, const wxString& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    wxString m_name, m_old;
    bool m_had = false;
};

// Processes pending toolkit events (those posted from worker threads
// included) until the condition holds or the timeout passes. Returns the
// condition's last value. The timeout is multiplied by WaitScale(): it
// returns as soon as the condition holds, so only a failing wait grows.
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));
// How many times longer a wait for a condition may take in this build:
// 4 under AddressSanitizer or ThreadSanitizer, 1 otherwise.
int WaitScale();
// Processes pending events for the given time (not scaled).
void PumpFor(std::chrono::milliseconds duration);

// The repository's top folder and the build's data folder.
wxString SourceDir();
wxString DataDir();

// Writes a whole file; returns false on failure.
bool WriteFile(const wxString& path, const std::string& bytes);
std::string ReadFile(const wxString& path);

// The files mapped into this process whose paths hold one of the words, one
// per line, in the order of the mappings.
std::string MappedFiles(const std::vector<std::string>& words);

// Runs this test program again in a process of its own, with the
// environment's assignments ("NAME=value ...") in front and only the tests
// of the filter (outside any sharding): the exit status, and in output what
// it printed. For what a fresh process must show (libraries not yet
// mapped, a failure on first use).
int RunThisTestProgram(const std::string& assignments, const std::string& filter, std::string& output);

// A toolkit log target that keeps every line with its level, for tests that
// check what was logged. Install with wxLog::SetActiveTarget.
class RecordingLog : public wxLog {
public:
    struct Line {
        wxLogLevel level;
        wxString text;
    };
    std::vector<Line> Lines() const;
    std::vector<wxString> Texts() const;
    bool Contains(const wxString& fragment) const;
    void Clear();

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
};

// Installs a RecordingLog for the lifetime of the object and restores the
// previous target afterwards.
class ScopedRecordingLog {
public:
    ScopedRecordingLog();
    ~ScopedRecordingLog();
    RecordingLog& Log() { return *m_log; }

private:
    RecordingLog* m_log;
    wxLog* m_previous;
};

}  // namespace test
}  // namespace vostrell

// Lets GoogleTest print wxString values readably.
#include <ostream>
inline void PrintTo(const wxString& s, std::ostream* os) { *os << '"' << s.utf8_str().data() << '"'; }
