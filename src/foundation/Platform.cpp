#include "foundation/Platform.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>

#ifndef VOSTRELL_BUILD_DATA_DIR
#define VOSTRELL_BUILD_DATA_DIR ""
#endif
#ifndef VOSTRELL_INSTALL_DATA_DIR
#define VOSTRELL_INSTALL_DATA_DIR ""
#endif

namespace vostrell {
namespace platform {

namespace {

const wxString kMakerFolder = wxT("Tambrel");

std::mutex g_hooksMutex;
KeyStateProvider g_keyProvider;
YesNoAsker g_asker;

wxString EnvOr(const char* name, const wxString& fallback) {
    wxString value;
    if (wxGetEnv(wxString::FromUTF8(name), &value) && !value.empty()) return value;
    return fallback;
}

wxString HomeDir() { return wxGetHomeDir(); }

bool EnsureDir(const wxString& path, int perm) {
    if (wxFileName::DirExists(path)) return true;
    return wxFileName::Mkdir(path, perm, wxPATH_MKDIR_FULL);
}

}  // namespace

bool CanShowWindows() {
    // wxAppConsole::GetInstance, not wxTheApp: the latter casts a console
    // application object to the GUI class.
    wxAppConsole* app = wxAppConsole::GetInstance();
    return app != nullptr && app->IsGUI() && wxThread::IsMain();
}

wxString AppDataDir() {
    return EnvOr("XDG_CONFIG_HOME", HomeDir() + wxT("/.config"));
}

wxString MakerConfigDir() {
    wxString dir = AppDataDir() + wxT("/") + kMakerFolder;
    EnsureDir(dir, 0700);
    return dir;
}

wxString TempDir() {
    wxString cache = EnvOr("XDG_CACHE_HOME", HomeDir() + wxT("/.cache"));
    wxString dir = cache + wxT("/") + kMakerFolder + wxT("/tempDir");
    if (!EnsureDir(dir, 0700)) return wxString();
    // The folder holds the owner's generated shop and downloaded listings:
    // keep it private even when it already existed with wider rights.
    chmod(dir.fn_str(), 0700);
    return dir;
}

wxString DocumentsDir() {
    wxString docs = wxStandardPaths::Get().GetDocumentsDir();
    if (docs.empty()) docs = HomeDir();
    return docs;
}

wxString DataDir() {
    wxString env = EnvOr("VOSTRELL_DATA_DIR", wxString());
    if (!env.empty()) return env;
    wxString build = wxString::FromUTF8(VOSTRELL_BUILD_DATA_DIR);
    if (!build.empty() && wxFileName::DirExists(build)) return build;
    return wxString::FromUTF8(VOSTRELL_INSTALL_DATA_DIR);
}

wxString DataPath(const wxString& relative) {
    wxString rel = relative;
    rel.Replace(wxT("\\"), wxT("/"));
    while (rel.StartsWith(wxT("/"))) rel.Remove(0, 1);
    return DataDir() + wxT("/") + rel;
}

unsigned long CurrentThreadId() {
    // Asked of the system once per thread: every traced call needs it.
    thread_local const unsigned long id = static_cast<unsigned long>(syscall(SYS_gettid));
    return id;
}

KeyState GetKeyState() {
    KeyStateProvider provider;
    {
        std::lock_guard<std::mutex> lock(g_hooksMutex);
        provider = g_keyProvider;
    }
    if (provider) return provider();
    KeyState state;
    if (CanShowWindows()) {
        wxMouseState mouse = wxGetMouseState();
        state.shift = mouse.ShiftDown();
        state.alt = mouse.AltDown();
        state.control = mouse.ControlDown();
    }
    return state;
}

void SetKeyStateProvider(KeyStateProvider provider) {
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    g_keyProvider = std::move(provider);
}

bool AskYesNo(const wxString& caption, const wxString& text) {
    YesNoAsker asker;
    {
        std::lock_guard<std::mutex> lock(g_hooksMutex);
        asker = g_asker;
    }
    if (asker) return asker(caption, text);
    if (!CanShowWindows()) return false;
    return wxMessageBox(text, caption, wxYES_NO | wxICON_QUESTION) == wxYES;
}

void SetYesNoAsker(YesNoAsker asker) {
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    g_asker = std::move(asker);
}

void ShowErrorBox(const wxString& caption, const wxString& text) {
    if (!CanShowWindows()) return;
    wxMessageBox(text, caption, wxOK | wxICON_ERROR);
}

}  // namespace platform
}  // namespace vostrell
