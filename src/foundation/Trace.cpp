#include "foundation/Trace.h"

#include "foundation/Platform.h"

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/platinfo.h>
#include <wx/utils.h>

#include <cstring>
#include <cwchar>

namespace vostrell {

namespace {

TraceSystem* g_instance = nullptr;
std::mutex g_instanceMutex;

using Lock = std::lock_guard<std::recursive_mutex>;

wxString DiskSpaceLine(const wxString& what, const wxString& folder) {
    wxLongLong total = 0, free = 0;
    wxGetDiskSpace(folder, &total, &free);
    const wxLongLong mb = 1048576;
    return wxString::Format(wxT("Free disk space for %s (%s) is %lldMB (of a total of %lldMB)"),
                            what, folder, (long long)(free / mb).GetValue(),
                            (long long)(total / mb).GetValue());
}

void LogAt(int level, const wxString& text) {
    switch (level) {
        case TS_ERROR: wxLogError(wxT("%s"), text); break;
        case TS_WARNING: wxLogWarning(wxT("%s"), text); break;
        case TS_MESSAGE: wxLogMessage(wxT("%s"), text); break;
        case TS_VERBOSE: wxLogVerbose(wxT("%s"), text); break;
        default: break;
    }
}

void FlushActive() {
    if (wxLog* target = wxLog::GetActiveTarget()) target->Flush();
}

}  // namespace

TraceSystem* TraceSystem::GetInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) g_instance = new TraceSystem();
    return g_instance;
}

void TraceSystem::DestroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

TraceSystem::TraceSystem() = default;

TraceSystem::~TraceSystem() {
    if (m_pauseRecord) {
        wxLog::EnableLogging(*m_pauseRecord);
        delete m_pauseRecord;
        m_pauseRecord = nullptr;
    }
}

long TraceSystem::BuildNumber() {
    static const char* months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* date = __DATE__;  // "Mmm dd yyyy"
    char mon[4] = {date[0], date[1], date[2], 0};
    const char* pos = std::strstr(months, mon);
    long month = pos ? (pos - months) / 3 + 1 : 1;
    long day = std::atol(date + 4);
    long year = std::atol(date + 7);
    return year * 10000 + month * 100 + day;
}

long TraceSystem::Start(const wxString& appName, const wxString& logPath) {
    Lock lock(m_lock);
    if (m_started) Stop();

    // A restart while paused drops the pause; the logging switch it holds
    // must come back, or every later line would be lost with no way to resume.
    if (m_pauseRecord) wxLog::EnableLogging(*m_pauseRecord);
    delete m_pauseRecord;
    m_pauseRecord = nullptr;
    m_pausedTarget = nullptr;
    m_previousTarget = nullptr;
    m_started = true;
    m_appName.clear();

    wxLog::DontCreateOnDemand();
    m_previousTarget = wxLog::GetActiveTarget();

    m_appName = appName.empty() ? wxString(wxT("Undefined app")) : appName;
    m_buildNumber = BuildNumber();
    m_tracing = false;
    wxLog::SetVerbose(false);

    platform::KeyState keys = platform::GetKeyState();
    if (keys.shift && !keys.alt && !keys.control) {
        wxString path = !logPath.empty()
                            ? logPath
                            : platform::DocumentsDir() + wxT("/") + m_appName + wxT(" log.txt");
        bool verbose = platform::AskYesNo(
            _("Saving Log"), _("Saving log file at: ") + path +
                                 _("\n\nRemember this location. Do you want the log to be verbose?"));
        wxLog::SetVerbose(verbose);
        m_file = std::fopen(path.fn_str(), "w");
        if (m_file) {
            m_fileTarget = new wxLogStderr(m_file);
            m_logFilePath = path;
            wxLog::SetActiveTarget(m_fileTarget);
        }
    }

    WriteHeader();
    return 0;
}

long TraceSystem::Stop() {
    if (!m_started) return RESULT_NOT_INITIALIZED;
    FlushActive();
    wxLog::SetActiveTarget(m_previousTarget);
    if (m_fileTarget) {
        delete m_fileTarget;
        m_fileTarget = nullptr;
    }
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_logFilePath.clear();
    m_started = false;
    return 0;
}

long TraceSystem::IsStarted() {
    Lock lock(m_lock);
    return m_started ? 0L : long(RESULT_NOT_INITIALIZED);
}

long TraceSystem::WriteHeader() {
    Lock lock(m_lock);
    if (!m_started) return RESULT_NOT_INITIALIZED;
    // Nobody would read the header: no log file and no other target. Its
    // host name lookup alone can hold the program's start for a second.
    if (!wxLog::GetActiveTarget()) return 0;
    auto onOff = [](bool on) { return wxString(on ? wxT("enabled") : wxT("disabled")); };

    wxLogMessage(wxT("%s"), m_appName + wxString::Format(wxT(" build%ld"), m_buildNumber) +
                                wxT(" log started"));
    wxLogMessage(wxT("%s"), wxT("Verbose output is ") + onOff(wxLog::GetVerbose()));
    wxLogMessage(wxT("%s"), wxT("Tracing output is ") + onOff(m_tracing));

    wxPlatformInfo info;
    wxLogMessage(wxT("%s"), m_appName + wxT(" is running on ") + wxGetOsDescription() + wxT(" (") +
                                info.GetBitnessName() + wxT(", ") + info.GetEndiannessName() + wxT(")"));

    int width = 0, height = 0, depth = 0;
    if (platform::CanShowWindows()) {
        wxDisplaySize(&width, &height);
        depth = wxDisplayDepth();
    }
    wxLogMessage(wxT("%s"), wxString::Format(wxT("Screen resolution is %dx%d@%d"), width, height, depth));
    wxLogMessage(wxT("%s"), DiskSpaceLine(wxT("working directory"), wxGetCwd()));
    wxLogMessage(wxT("%s"), DiskSpaceLine(wxT("user home directory"), wxGetHomeDir()));
    wxLogMessage(wxT("%s"), wxT("FQDN is ") + wxGetFullHostName());
    wxLogMessage(wxT("%s"), wxT("================"));
    wxLogError(wxT("%s"), wxT("This is a TS_ERROR or a TS_FATALERROR"));
    wxLogWarning(wxT("%s"), wxT("This is a TS_WARNING"));
    wxLogMessage(wxT("%s"), wxT("This is a TS_MESSAGE"));
    wxLogVerbose(wxT("%s"), wxT("This is a TS_VERBOSE"));
    wxLogMessage(wxT("%s"), wxT("================"));
    return 0;
}

wxString TraceSystem::ShrinkTraceName(const wxString& traceName) {
    wxString name = traceName;
    int paren = name.Find(wxT('('));
    if (paren != wxNOT_FOUND) name = name.Left(paren);
    int blank = name.Find(wxT(' '), true);
    if (blank != wxNOT_FOUND) name = name.Mid(blank + 1);
    return name;
}

wxString TraceSystem::FormatPrefix(unsigned long threadId, const wxString& sourceFile,
                                   const wxString& traceName, unsigned line) {
    wxString file = sourceFile;
    int slash = file.Find(wxT('\\'), true);
    if (slash != wxNOT_FOUND) file = file.Mid(slash + 1);
    return wxString::Format(wxT("[%lu:"), threadId & 0xFFFFFFFFul) + file + wxT(":") +
           ShrinkTraceName(traceName) + wxString::Format(wxT(":%u]"), line);
}

long TraceSystem::Write(unsigned long threadId, const wxString& sourceFile,
                        const wxString& traceName, unsigned line, int level,
                        const wxString& message) {
    Lock lock(m_lock);
    if (!m_started) return RESULT_NOT_INITIALIZED;
    // Trace lines go nowhere: not even their prefix is built (every traced
    // operation passes here twice).
    if (level != TS_ERROR && level != TS_WARNING && level != TS_MESSAGE && level != TS_VERBOSE &&
        level != TS_FATALERROR)
        return 0;
    wxString prefix = FormatPrefix(threadId, sourceFile, traceName, line);
    switch (level) {
        case TS_ERROR:
        case TS_WARNING:
        case TS_MESSAGE:
        case TS_VERBOSE: LogAt(level, prefix + wxT(": ") + message); break;
        case TS_FATALERROR: FatalReport(prefix, message); break;
        default: break;
    }
    return 0;
}

void TraceSystem::FatalReport(const wxString& prefix, const wxString& message) {
    wxString stacks;
    DumpCallStacks(stacks);
    wxString report = wxT("Aborting due to faltal error at ") + prefix + wxT("\nError message: ") +
                      message + wxT("\nThread call stacks:\n") + stacks;
    wxLogError(wxT("%s"), report);
    FlushActive();
    // Only the GUI thread of a GUI application may open the message box.
    platform::ShowErrorBox(_("Aborting"), message);
    wxLogFatalError(wxT("%s"), message);
}

long TraceSystem::DumpCallStacks(wxString& out) {
    Lock lock(m_lock);
    if (!m_started) return RESULT_NOT_INITIALIZED;
    out.clear();
    for (const auto& entry : m_callStacks) {
        out << wxString::Format(wxT("\tThread id %lu stack:"), entry.first & 0xFFFFFFFFul);
        for (auto it = entry.second.rbegin(); it != entry.second.rend(); ++it)
            out << wxT("\n\t\t") << it->Name();
        out << wxT("\n");
    }
    return 0;
}

std::deque<TraceSystem::StackEntry>& TraceSystem::GetThreadStack(unsigned long threadId) {
    return m_callStacks[threadId];
}

void TraceSystem::Push(unsigned long threadId, const wchar_t* literal, const wxString& copy) {
    GetThreadStack(threadId).push_back(StackEntry{literal, copy});
}

void TraceSystem::Pop(unsigned long threadId, const wchar_t* traceName) {
    auto found = m_callStacks.find(threadId);
    if (found == m_callStacks.end()) return;
    std::deque<StackEntry>& stack = found->second;
    // Names above ours belong to operations that returned without an exit
    // record; they go with it. A name that is not on the stack at all
    // empties it.
    while (!stack.empty()) {
        const StackEntry& top = stack.back();
        const bool ours = top.literal == traceName || std::wcscmp(top.Name(), traceName) == 0;
        stack.pop_back();
        if (ours) break;
    }
    if (stack.empty()) m_callStacks.erase(found);
}

// The log line of an exit, empty for a plain return (a trace line, which
// is written nowhere: nothing is formatted for it).
wxString TraceSystem::ExitText(long result, const wxString& message, int& level) const {
    level = TS_MESSAGE;
    wxString text;
    if (result == RESULT_VOID) {
        if (!message.empty()) text = wxT("Returning void with message: ") + message;
    } else if (result >= 0) {
        if (!message.empty())
            text = wxString::Format(wxT("Returning successfully with value %ld"), result) +
                   wxT(" and message: ") + message;
    } else {
        level = TS_ERROR;
        text = wxString::Format(wxT("Returning with error %ld"), result);
        if (!message.empty()) text += wxT(" and message: ") + message;
    }
    return text;
}

long TraceSystem::Entry(unsigned long threadId, const wxString& sourceFile,
                        const wxString& traceName, unsigned line) {
    Lock lock(m_lock);
    if (!m_started) return RESULT_NOT_INITIALIZED;
    if (m_tracing) Write(threadId, sourceFile, traceName, line, TS_TRACE, wxT("Entry point"));
    Push(threadId, nullptr, traceName);
    return 0;
}

long TraceSystem::EntryOf(unsigned long threadId, const wchar_t* sourceFile, const wchar_t* traceName,
                          unsigned line) {
    Lock lock(m_lock);
    if (!m_started) return RESULT_NOT_INITIALIZED;
    if (m_tracing) Write(threadId, sourceFile, traceName, line, TS_TRACE, wxT("Entry point"));
    Push(threadId, traceName, wxString());
    return 0;
}

long TraceSystem::Exit(long result, unsigned line, unsigned long threadId,
                       const wxString& sourceFile, const wxString& traceName,
                       const wxString& message) {
    Lock lock(m_lock);
    if (!m_started) return RESULT_NOT_INITIALIZED;
    int level = TS_MESSAGE;
    const wxString text = ExitText(result, message, level);
    if (!text.empty()) Write(threadId, sourceFile, traceName, line, level, text);
    Pop(threadId, traceName.wc_str());
    return 0;
}

long TraceSystem::ExitOf(long result, unsigned line, unsigned long threadId, const wchar_t* sourceFile,
                         const wchar_t* traceName, const wxString& message) {
    Lock lock(m_lock);
    if (!m_started) return RESULT_NOT_INITIALIZED;
    int level = TS_MESSAGE;
    const wxString text = ExitText(result, message, level);
    if (!text.empty()) Write(threadId, sourceFile, traceName, line, level, text);
    Pop(threadId, traceName);
    return 0;
}

long TraceSystem::EnableVerbose() {
    Lock lock(m_lock);
    if (!m_started) return RESULT_NOT_INITIALIZED;
    FlushActive();
    wxLog::SetVerbose(true);
    wxLogMessage(wxT("%s"), wxT("Verbose output set to enabled"));
    return 0;
}

long TraceSystem::EnableOutput(bool enable) {
    Lock lock(m_lock);
    if (!m_started) return RESULT_NOT_INITIALIZED;
    FlushActive();
    if (enable) {
        if (!m_pauseRecord) {
            wxLogError(wxT("%s"), wxT("Unable to enable log output (already enabled?)"));
            return RESULT_FAILED;
        }
        wxLog::SetActiveTarget(m_pausedTarget);
        wxLog::EnableLogging(*m_pauseRecord);
        delete m_pauseRecord;
        m_pauseRecord = nullptr;
        m_pausedTarget = nullptr;
        wxLogMessage(wxT("%s"), wxT("Log output has been reenabled"));
        return 0;
    }
    if (m_pauseRecord) {
        wxLogError(wxT("%s"), wxT("Unable to pause log output (already paused?)"));
        return RESULT_FAILED;
    }
    wxLogMessage(wxT("%s"), wxT("All log output has been paused"));
    FlushActive();
    m_pausedTarget = wxLog::GetActiveTarget();
    m_pauseRecord = new bool(wxLog::IsEnabled());
    wxLog::EnableLogging(false);
    return 0;
}

TraceScope::TraceScope(const wchar_t* sourceFile, const wchar_t* traceName, unsigned line)
    : m_source(sourceFile), m_name(traceName) {
    TraceSystem::GetInstance()->EntryOf(platform::CurrentThreadId(), m_source, m_name, line);
}

TraceScope::~TraceScope() {
    if (!m_exited)
        TraceSystem::GetInstance()->ExitOf(RESULT_VOID, 0, platform::CurrentThreadId(), m_source,
                                           m_name, wxString());
}

long TraceScope::Return(long result, unsigned line, const wxString& message) {
    if (!m_exited) {
        m_exited = true;
        TraceSystem::GetInstance()->ExitOf(result, line, platform::CurrentThreadId(), m_source,
                                           m_name, message);
    }
    return result;
}

void TraceScope::ReturnVoid(unsigned line, const wxString& message) {
    Return(RESULT_VOID, line, message);
}

void TraceScope::Write(unsigned line, int level, const wxString& message) const {
    TraceSystem::GetInstance()->Write(platform::CurrentThreadId(), m_source, m_name, line, level,
                                      message);
}

void TraceWrite(const wxString& sourceFile, const wxString& traceName, unsigned line, int level,
                const wxString& message) {
    TraceSystem::GetInstance()->Write(platform::CurrentThreadId(), sourceFile, traceName, line,
                                      level, message);
}

}  // namespace vostrell
