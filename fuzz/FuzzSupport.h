// What every fuzz target shares: the toolkit started once, a private scratch
// folder, and a check that stops the run when an invariant breaks (libFuzzer
// keeps the input that did it).
#pragma once

#include "foundation/Trace.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace vostrell {
namespace fuzz {

// Starts the toolkit's base (no display) and silences its log: the targets
// feed it broken input on purpose, millions of times. VOSTRELL_FUZZ_LOG=1
// keeps the log and the program's trace on the error output, to see why an
// input did what it did.
inline void StartToolkit() {
    static wxInitializer* initializer = new wxInitializer();
    (void)initializer;
    if (wxGetEnv(wxT("VOSTRELL_FUZZ_LOG"), nullptr)) {
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxLog::SetVerbose(true);
        TraceSystem::GetInstance()->Start(wxT("Tambrel Vostrell"), wxString());
    } else {
        wxLog::EnableLogging(false);
    }
}

// A folder of the process's own below the system's temporary folder, made
// once and removed when the process ends normally (a run that aborts keeps
// it, to look at). HOME and the XDG folders point inside it so that nothing
// the code under test saves reaches the user's folders.
inline const wxString& ScratchDir() {
    static const wxString dir = [] {
        static char pattern[] = "/tmp/vostrell-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(pattern, ignored);
        });
        const wxString path = wxString::FromUTF8(made);
        wxSetEnv(wxT("HOME"), path);
        wxSetEnv(wxT("XDG_CONFIG_HOME"), path + wxT("/config"));
        wxSetEnv(wxT("XDG_CACHE_HOME"), path + wxT("/cache"));
        wxSetEnv(wxT("XDG_DATA_HOME"), path + wxT("/data"));
        return path;
    }();
    return dir;
}

// Writes bytes to a file, replacing it.
inline bool WriteBytes(const wxString& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.utf8_str(), "wb");
    if (!file) return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// Stops the run with a message: an invariant of the code under test broke.
[[noreturn]] inline void Fail(const char* what, const wxString& detail = wxString()) {
    std::fprintf(stderr, "fuzz invariant broken: %s %s\n", what,
                 static_cast<const char*>(detail.utf8_str()));
    std::abort();
}

}  // namespace fuzz
}  // namespace vostrell
