// The web browsers installed on this computer, as the desktop records them,
// and the one way the program starts them.
//
// A browser is an application entry (a ".desktop" file) in one of the XDG
// application folders whose categories include "WebBrowser". The user's
// folder ($XDG_DATA_HOME/applications) comes first, then the system's
// ($XDG_DATA_DIRS, each followed by "/applications"); an entry of the same
// file id in an earlier folder replaces the later ones, so a user can hide or
// change a system browser. Entries that are hidden, not meant for menus,
// whose TryExec program is missing, or whose command cannot be read or found
// are left out without a message.
//
// A browser is always started with an argument vector (program, its own
// arguments, the page), never through a shell, so no character of a shop's
// name or path can become a command.
#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <vector>

namespace vostrell {

// One detected browser.
struct BrowserRecord {
    wxString name;     // the entry's display name
    wxString command;  // full path of the program (found on PATH)
    // The entry's own arguments after the program, field codes removed.
    std::vector<wxString> arguments;
    // Where the page goes among the arguments: its index in arguments
    // (where the entry had %u, %U, %f or %F), or -1 for after the last one.
    int pagePosition = -1;
    bool pageAsFile = false;  // %f or %F: a local path rather than a URL
    wxString entryId;         // the desktop file id ("org.example.Browser.desktop")
    wxImage icon;             // 16 x 16; empty when the entry's icon cannot be found
};

// Splits the Exec value of a desktop entry into its program and arguments
// (the unescaping and quoting of the desktop entry format) and removes the
// field codes. Fills record.command with the program as written (not yet
// resolved) and the argument fields. False when the value is malformed
// (an unterminated quote, an unknown field code, no program).
bool ParseDesktopExec(const wxString& exec, BrowserRecord& record);

// The full path of a program: an absolute path is taken when it names an
// executable file; a bare name is looked up on PATH. Empty when not found.
// A relative path with a folder in it is never resolved (it would depend on
// the current folder).
wxString FindProgram(const wxString& program);

// The application folders in order of precedence (user first).
std::vector<wxString> ApplicationFolders();

// Every browser of the application folders, sorted by name (then by file
// id). Entries that start the same program with the same arguments are
// listed once.
std::vector<BrowserRecord> FindBrowsers();

// The argument vector that opens page (a full path) in the browser.
std::vector<wxString> BrowserCommandLine(const BrowserRecord& browser, const wxString& page);

// A local path as a "file://" URL, every character that URLs do not allow
// as it is percent-encoded in UTF-8.
wxString FileUrl(const wxString& path);

// Starts browsers. The generator calls it for every preview; tests put a
// recording one in its place.
class IBrowserLauncher {
public:
    virtual ~IBrowserLauncher() = default;
    // Starts argv[0] with the rest as its arguments, without waiting;
    // returns the process id, or 0 when it could not be started.
    virtual long StartBrowser(const std::vector<wxString>& argv) = 0;
    // Opens the URL in the desktop's default browser; false when that fails.
    virtual bool OpenDefaultBrowser(const wxString& url) = 0;
};

// The real one: wxExecute with an argument vector, and the toolkit's
// default-browser call (xdg-open).
class SystemBrowserLauncher : public IBrowserLauncher {
public:
    long StartBrowser(const std::vector<wxString>& argv) override;
    bool OpenDefaultBrowser(const wxString& url) override;
};

}  // namespace vostrell
