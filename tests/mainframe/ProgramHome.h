// The private folders of one run of the built program (its home, settings,
// cache and documents, removed with the test), the run's settings opened in
// this process, and the sample shop to start it with.
#pragma once

#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <filesystem>
#include <map>
#include <string>

namespace vostrell {
namespace test {

inline std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

struct ProgramHome {
    TempDir dir;
    ProgramHome() {
        for (const wchar_t* sub : {L"/home/.config", L"/home/.cache", L"/home/Documents"})
            wxFileName::Mkdir(dir.Path() + sub, 0700, wxPATH_MKDIR_FULL);
    }
    // The run's environment beside the test's own.
    std::map<std::string, std::string> Env() const {
        const std::string root = Utf8(dir.Path());
        return {{"HOME", root + "/home"},
                {"XDG_CONFIG_HOME", root + "/home/.config"},
                {"XDG_CACHE_HOME", root + "/home/.cache"},
                {"XDG_DOCUMENTS_DIR", root + "/home/Documents"},
                {"NO_AT_BRIDGE", "1"}};
    }
    wxString Config() const { return dir.Path() + wxT("/home/.config"); }
};

// Opens the run's settings in this process for the duration of a call.
template <class F>
void WithSettings(const ProgramHome& home, F f) {
    ScopedEnv config(wxT("XDG_CONFIG_HOME"), home.Config());
    ASSERT_TRUE(ConfigVLO::GetInstance()->Init());
    f(*ConfigVLO::GetInstance());
    ConfigVLO::DestroyInstance();
    CDataBaseManager::DestroyInstance();
}

// The sample shop copied into the folder; its project file.
inline wxString CopySampleShop(const wxString& folder) {
    std::filesystem::copy(Utf8(SourceDir() + wxT("/examples")), Utf8(folder),
                          std::filesystem::copy_options::recursive);
    return folder + wxT("/Garden Shop.vlo");
}

}  // namespace test
}  // namespace vostrell
