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

#include <functional>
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

// The argument vector that opens page (a full path, or an "http://" or
// "https://" address) in the browser.
std::vector<wxString> BrowserCommandLine(const BrowserRecord& browser, const wxString& page);

// A local path as a "file://" URL, every character that URLs do not allow
// as it is percent-encoded in UTF-8.
wxString FileUrl(const wxString& path);

// True for the browsers built on Chromium (Chromium, Chrome, Edge, Brave,
// Vivaldi, Opera), named by their program's path or name.
bool IsChromiumFamily(const wxString& program);

// The argument vector as it must be started by this process: a browser of
// the Chromium family refuses to run as root unless its sandbox is switched
// off, so for root (and only then) "--no-sandbox" follows the program.
std::vector<wxString> ArgumentsForUser(const std::vector<wxString>& argv, bool runningAsRoot);

// How a program went in its first moments after the start.
struct StartOutcome {
    long pid = 0;      // 0 when it could not be started
    bool failed = false;
    // When it failed: what it wrote (standard output and error), or why it
    // could not be started.
    wxString said;
};

// Starts argv[0] (a full path) with the rest as its arguments, never through
// a shell, its output kept in a private file, and watches it for watchMs:
// a program that cannot be started, or that ends within that time with a
// status other than 0 (or by a signal), failed. One that ends well at once
// (a browser handing the page to its running window) or that still runs
// succeeded; the latter is reaped when it ends. A caller that wants to hear
// of a failure after the watch uses StartWatchedThen, which tells it on the
// main thread.
StartOutcome StartWatched(const std::vector<wxString>& argv, int watchMs);

// The same start and watch, without keeping the caller waiting: the watch
// runs on a thread of its own, and done gets the outcome on the main thread
// (foundation/HandBack.h), so that windows go on answering while a browser
// is being watched; endedBadlyLater is called on the main thread too. The
// callbacks are never copied or destroyed on another thread. When no thread
// can be started, done gets a failed outcome at once that says why.
void StartWatchedThen(const std::vector<wxString>& argv, int watchMs, std::function<void(const StartOutcome&)> done,
                      std::function<void(const wxString& said)> endedBadlyLater = {});

// Starts browsers. The generator calls it for every preview; tests put a
// recording one in its place.
class IBrowserLauncher {
public:
    virtual ~IBrowserLauncher() = default;
    // Starts argv[0] with the rest as its arguments, without waiting;
    // returns the process id, or 0 when it could not be started or ended at
    // once with a failure.
    virtual long StartBrowser(const std::vector<wxString>& argv) = 0;
    // Opens the URL in the desktop's default browser; false when that fails.
    virtual bool OpenDefaultBrowser(const wxString& url) = 0;
    // After a failed start: what the program said, or why it could not be
    // started; empty when nothing is known.
    virtual wxString LastFailure() const { return wxString(); }

    // StartBrowser and OpenDefaultBrowser for a caller that must not wait for
    // the watch: done gets the process id (0 for a failure) or whether the
    // page opened, and what the program said when it failed. A launcher that
    // knows at once (these defaults) calls done before returning; one that
    // watches calls it later, on the main thread. An opener may end only
    // after its start was taken for a success: such a later failure calls
    // endedBadlyLater with what it said, on the main thread too; a launcher
    // that cannot tell (these defaults) calls it never.
    virtual void StartBrowserThen(const std::vector<wxString>& argv,
                                  std::function<void(long pid, const wxString& said)> done) {
        const long pid = StartBrowser(argv);
        done(pid, pid != 0 ? wxString() : LastFailure());
    }
    virtual void OpenDefaultBrowserThen(const wxString& url, std::function<void(bool opened, const wxString& said)> done,
                                        std::function<void(const wxString& said)> endedBadlyLater) {
        (void)endedBadlyLater;
        const bool opened = OpenDefaultBrowser(url);
        done(opened, opened ? wxString() : LastFailure());
    }
};

// The real one: the program started and watched (StartWatched), the Chromium
// family with "--no-sandbox" when the program runs as root; the default
// browser through the desktop's opener (xdg-open).
class SystemBrowserLauncher : public IBrowserLauncher {
public:
    long StartBrowser(const std::vector<wxString>& argv) override;
    bool OpenDefaultBrowser(const wxString& url) override;
    wxString LastFailure() const override { return m_lastFailure; }
    void StartBrowserThen(const std::vector<wxString>& argv,
                          std::function<void(long pid, const wxString& said)> done) override;
    void OpenDefaultBrowserThen(const wxString& url, std::function<void(bool opened, const wxString& said)> done,
                                std::function<void(const wxString& said)> endedBadlyLater) override;

    // How long a start is watched for an early failure.
    int m_watchMs = 1500;

private:
    wxString m_lastFailure;
};

}  // namespace vostrell
