// The platform layer: where the program keeps its files on this system, the
// calling thread's id and the keyboard state at start. Every folder can be
// redirected by the environment, which is how tests keep away from the
// user's real folders.
#pragma once

#include <wx/string.h>
#include <functional>

namespace vostrell {
namespace platform {

// Roaming application data: $XDG_CONFIG_HOME (default ~/.config). The
// settings database lives in the maker's folder below it.
wxString AppDataDir();

// The maker's folder inside AppDataDir(), created on demand.
wxString MakerConfigDir();

// The maker's temporary folder: a private per-user folder (mode 0700) under
// $XDG_CACHE_HOME (default ~/.cache). Created on demand; empty on failure.
wxString TempDir();

// The user's documents folder (the log file goes there).
wxString DocumentsDir();

// The folder of the data installed beside the program (the data archive,
// themes, location lists, dictionaries, translation catalogues, tips):
// $VOSTRELL_DATA_DIR, else the build tree's data folder, else the install
// prefix's share folder.
wxString DataDir();

// A file or folder inside DataDir().
wxString DataPath(const wxString& relative);

// The calling thread's id as the kernel numbers it.
unsigned long CurrentThreadId();

// Keyboard modifiers; by default read from the toolkit when a GUI
// application runs, otherwise all up. Tests install their own provider.
struct KeyState {
    bool shift = false;
    bool alt = false;
    bool control = false;
};
using KeyStateProvider = std::function<KeyState()>;
KeyState GetKeyState();
void SetKeyStateProvider(KeyStateProvider provider);  // empty restores the default

// A Yes/No question without a parent window. Returns true for Yes. By default
// it shows a message box on the GUI thread of a GUI application and answers
// No everywhere else (never opening a window from another thread).
using YesNoAsker = std::function<bool(const wxString& caption, const wxString& text)>;
bool AskYesNo(const wxString& caption, const wxString& text);
void SetYesNoAsker(YesNoAsker asker);  // empty restores the default

// True when a window may be opened from the calling thread: a GUI
// application runs and this is its GUI thread.
bool CanShowWindows();

// Shows an error message box when a window may be opened from here (GUI
// application, GUI thread); does nothing otherwise.
void ShowErrorBox(const wxString& caption, const wxString& text);

}  // namespace platform
}  // namespace vostrell
