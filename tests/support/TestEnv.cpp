#include "support/TestEnv.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace vostrell {
namespace test {

namespace {
std::atomic<int> g_counter{0};

wxString RunRoot() {
    wxString root;
    wxGetEnv(wxT("VOSTRELL_TEST_ROOT"), &root);
    return root.empty() ? wxString(wxT("/tmp")) : root;
}
}  // namespace

TempDir::TempDir() {
    m_path = wxString::Format(wxT("%s/tmp-%d-%d"), RunRoot(), (int)getpid(), g_counter++);
    wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(m_path, 0700, wxPATH_MKDIR_FULL);
}

TempDir::~TempDir() {
    if (!getenv("VOSTRELL_KEEP_TEMP")) wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
}

ScopedEnv::ScopedEnv(const wxString& name, const wxString& value) : m_name(name) {
    m_had = wxGetEnv(name, &m_old);
    wxSetEnv(name, value);
}

ScopedEnv::~ScopedEnv() {
    if (m_had)
        wxSetEnv(m_name, m_old);
    else
        wxUnsetEnv(m_name);
}

namespace {

// Pumps until the condition holds or the time is up, the time as given.
bool PumpWhile(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (wxAppConsole* app = wxAppConsole::GetInstance()) {
            app->ProcessPendingEvents();
            if (app->IsGUI()) app->Yield(true);
        }
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

int WaitScale() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return 4;
#else
    return 1;
#endif
#else
    return 1;
#endif
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    // A deadline is a give-up time, not a measure of speed: a sanitizer's
    // build runs several times slower, and more so beside other work.
    return PumpWhile(condition, timeout * WaitScale());
}

void PumpFor(std::chrono::milliseconds duration) {
    // A settling pause stays as long as asked: it ends by time, not by a
    // condition, and growing it would only make every run slower.
    PumpWhile([] { return false; }, duration);
}

wxString SourceDir() {
    wxString dir;
    wxGetEnv(wxT("VOSTRELL_SOURCE_DIR"), &dir);
    return dir;
}

wxString DataDir() {
    wxString dir;
    wxGetEnv(wxT("VOSTRELL_DATA_DIR"), &dir);
    return dir;
}

bool WriteFile(const wxString& path, const std::string& bytes) {
    std::ofstream out(path.fn_str(), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), (std::streamsize)bytes.size());
    return (bool)out;
}

std::string ReadFile(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<RecordingLog::Line> RecordingLog::Lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

std::vector<wxString> RecordingLog::Texts() const {
    std::vector<wxString> out;
    for (const auto& line : Lines()) out.push_back(line.text);
    return out;
}

bool RecordingLog::Contains(const wxString& fragment) const {
    for (const auto& line : Lines())
        if (line.text.Contains(fragment)) return true;
    return false;
}

void RecordingLog::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

void RecordingLog::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back({level, msg});
}

ScopedRecordingLog::ScopedRecordingLog() : m_log(new RecordingLog) {
    m_previous = wxLog::SetActiveTarget(m_log);
}

ScopedRecordingLog::~ScopedRecordingLog() {
    wxLog::FlushActive();
    wxLog::SetActiveTarget(m_previous);
    delete m_log;
}

std::string MappedFiles(const std::vector<std::string>& words) {
    std::string found, last;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string file = line.substr(slash);
        if (file == last) continue;
        for (const std::string& word : words)
            if (file.find(word) != std::string::npos) {
                found += file + "\n";
                last = file;
                break;
            }
    }
    return found;
}

int RunThisTestProgram(const std::string& assignments, const std::string& filter, std::string& output) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return -1;
    self[length] = 0;
    const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX " + assignments + " '" + self +
                                "' --gtest_color=no --gtest_filter=" + filter + " 2>&1";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return -1;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, child)) > 0) output.append(buffer, got);
    return pclose(child);
}

}  // namespace test
}  // namespace vostrell
