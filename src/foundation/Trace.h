// The process-wide trace log. Every operation of the program's own classes
// announces its entry and its result; any thread may write lines at a level.
// The log keeps, per thread, the stack of the operations that are running so
// that a fatal error can say what every thread was doing.
#pragma once

#include "foundation/ResultCodes.h"

#include <wx/string.h>
#include <wx/thread.h>

#include <cstdio>
#include <deque>
#include <map>
#include <mutex>

class wxLog;

namespace vostrell {

class TraceSystem {
public:
    static TraceSystem* GetInstance();
    // Destroys the singleton (the application calls Stop first).
    static void DestroyInstance();

    long Start(const wxString& appName, const wxString& logPath);
    long Stop();
    long IsStarted();
    long EnableVerbose();
    long EnableOutput(bool enable);
    long Entry(unsigned long threadId, const wxString& sourceFile, const wxString& traceName,
               unsigned line);
    long Exit(long result, unsigned line, unsigned long threadId, const wxString& sourceFile,
              const wxString& traceName, const wxString& message);
    // The same for names that stay valid while the operation runs (the
    // string literals of TraceScope): the stacks keep the pointer, so a
    // traced call costs no copy of its names.
    long EntryOf(unsigned long threadId, const wchar_t* sourceFile, const wchar_t* traceName,
                 unsigned line);
    long ExitOf(long result, unsigned line, unsigned long threadId, const wchar_t* sourceFile,
                const wchar_t* traceName, const wxString& message);
    long Write(unsigned long threadId, const wxString& sourceFile, const wxString& traceName,
               unsigned line, int level, const wxString& message);
    long DumpCallStacks(wxString& out);
    long WriteHeader();

    // The prefix of a log line: "[thread:file:name:line]", with the trace name
    // shrunk to "Class::Operation" and the file reduced to its last part.
    static wxString FormatPrefix(unsigned long threadId, const wxString& sourceFile,
                                 const wxString& traceName, unsigned line);
    static wxString ShrinkTraceName(const wxString& traceName);
    // yyyymmdd of the build date.
    static long BuildNumber();

    const wxString& GetAppName() const { return m_appName; }
    // The file that Start opened, empty when none.
    const wxString& GetLogFilePath() const { return m_logFilePath; }

private:
    TraceSystem();
    ~TraceSystem();
    TraceSystem(const TraceSystem&) = delete;
    TraceSystem& operator=(const TraceSystem&) = delete;

    // One running operation: a name kept by pointer, or a copy of it.
    struct StackEntry {
        const wchar_t* literal;
        wxString copy;
        const wchar_t* Name() const { return literal ? literal : copy.wc_str(); }
    };
    std::deque<StackEntry>& GetThreadStack(unsigned long threadId);
    void Push(unsigned long threadId, const wchar_t* literal, const wxString& copy);
    void Pop(unsigned long threadId, const wchar_t* traceName);
    wxString ExitText(long result, const wxString& message, int& level) const;
    void FatalReport(const wxString& prefix, const wxString& message);

    bool m_started = false;
    wxLog* m_previousTarget = nullptr;
    bool* m_pauseRecord = nullptr;  // logging switch as it was when paused
    wxLog* m_pausedTarget = nullptr;
    wxString m_appName;
    long m_buildNumber = 0;
    std::map<unsigned long, std::deque<StackEntry>> m_callStacks;
    std::recursive_mutex m_lock;
    bool m_tracing = false;
    wxLog* m_fileTarget = nullptr;
    FILE* m_file = nullptr;
    wxString m_logFilePath;
};

// Entry and exit records of one operation. The destructor closes an
// operation that returned without an exit record, so the stacks stay right.
// Its names are kept by pointer and must stay valid while it runs (string
// literals).
class TraceScope {
public:
    TraceScope(const wchar_t* sourceFile, const wchar_t* traceName, unsigned line);
    ~TraceScope();
    long Return(long result, unsigned line, const wxString& message = wxString());
    void ReturnVoid(unsigned line, const wxString& message = wxString());
    void Write(unsigned line, int level, const wxString& message) const;
    const wchar_t* Name() const { return m_name; }

private:
    const wchar_t* m_source;
    const wchar_t* m_name;
    bool m_exited = false;
};

// A plain log line from code that keeps no entry record (free helpers,
// the transfer engine).
void TraceWrite(const wxString& sourceFile, const wxString& traceName, unsigned line, int level,
                const wxString& message);

}  // namespace vostrell

#define VTRACE_SCOPE(source, name) ::vostrell::TraceScope vtrace_(source, name, __LINE__)
#define VTRACE_RETURN(result) return vtrace_.Return((result), __LINE__)
#define VTRACE_RETURN_MSG(result, msg) return vtrace_.Return((result), __LINE__, (msg))
#define VTRACE_RETURN_VOID()          \
    do {                              \
        vtrace_.ReturnVoid(__LINE__); \
        return;                       \
    } while (0)
#define VTRACE_WRITE(level, msg) vtrace_.Write(__LINE__, (level), (msg))
#define VTRACE_LOG(source, name, level, msg) \
    ::vostrell::TraceWrite((source), (name), __LINE__, (level), (msg))
