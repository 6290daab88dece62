#include "generator/Browsers.h"

#include <wx/log.h>
#include <wx/utils.h>

#include "foundation/HandBack.h"
#include "foundation/TextHelpers.h"
#include "foundation/Platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <system_error>
#include <thread>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <cstring>
#include <string>

namespace vostrell {

namespace {

wxString Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? wxString::FromUTF8(value) : wxString();
}

std::vector<wxString> SplitList(const wxString& text, wxChar separator) {
    std::vector<wxString> parts;
    wxString part;
    for (wxChar c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// The XDG data folders in order of precedence: the user's, then the system's.
std::vector<wxString> DataFolders() {
    std::vector<wxString> folders;
    wxString home = Env("XDG_DATA_HOME");
    if (home.empty() || !home.StartsWith(wxT("/"))) {
        const wxString user = Env("HOME");
        if (!user.empty()) home = user + wxT("/.local/share");
    }
    if (!home.empty()) folders.push_back(home);
    wxString system = Env("XDG_DATA_DIRS");
    if (system.empty()) system = wxT("/usr/local/share:/usr/share");
    for (const wxString& folder : SplitList(system, wxT(':'))) {
        // Relative entries are ignored: they would depend on the current folder.
        if (folder.StartsWith(wxT("/"))) folders.push_back(folder);
    }
    return folders;
}

bool IsExecutableFile(const wxString& path) {
    struct stat st;
    const wxCharBuffer name = path.fn_str();
    return stat(name, &st) == 0 && S_ISREG(st.st_mode) && access(name, X_OK) == 0;
}

// The general escapes of a desktop entry's string values.
wxString UnescapeValue(const wxString& value) {
    wxString out;
    for (size_t i = 0; i < value.length(); ++i) {
        const wxChar c = value[i];
        if (c != wxT('\\') || i + 1 == value.length()) {
            out += c;
            continue;
        }
        const wxChar next = value[++i];
        switch (next) {
            case wxT('s'): out += wxT(' '); break;
            case wxT('n'): out += wxT('\n'); break;
            case wxT('t'): out += wxT('\t'); break;
            case wxT('r'): out += wxT('\r'); break;
            case wxT('\\'): out += wxT('\\'); break;
            default: out += c; out += next; break;
        }
    }
    return out;
}

// The keys of the "[Desktop Entry]" group, unlocalised ones only. False
// when the file cannot be read or has no such group.
bool ReadDesktopEntry(const wxString& path, std::map<wxString, wxString>& keys) {
    std::ifstream in(static_cast<const char*>(path.fn_str()), std::ios::binary);
    if (!in) return false;
    std::string line;
    bool inGroup = false, found = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const wxString text = wxString::FromUTF8(line.c_str(), line.size()).Strip(wxString::both);
        if (text.empty() || text[0] == wxT('#')) continue;
        if (text[0] == wxT('[')) {
            inGroup = text == wxT("[Desktop Entry]");
            found = found || inGroup;
            continue;
        }
        if (!inGroup) continue;
        const int equals = text.Find(wxT('='));
        if (equals == wxNOT_FOUND) continue;
        const wxString key = text.Left(equals).Strip(wxString::both);
        if (key.empty() || key.Find(wxT('[')) != wxNOT_FOUND) continue;
        // The first occurrence of a key counts.
        keys.emplace(key, text.Mid(equals + 1).Strip(wxString::leading));
    }
    return found;
}

bool IsTrue(const std::map<wxString, wxString>& keys, const wxChar* key) {
    const auto it = keys.find(key);
    return it != keys.end() && (it->second == wxT("true") || it->second == wxT("1"));
}

bool HasCategory(const wxString& categories, const wxString& wanted) {
    for (const wxString& category : SplitList(categories, wxT(';')))
        if (category.Strip(wxString::both) == wanted) return true;
    return false;
}

// The entry's icon at 16 x 16: a file named by its full path, or the icon of
// that name in the hicolor theme or the pixmaps folder of a data folder.
wxImage LoadIcon(const wxString& icon, const std::vector<wxString>& dataFolders) {
    if (icon.empty()) return wxImage();
    std::vector<wxString> candidates;
    if (icon.StartsWith(wxT("/"))) {
        candidates.push_back(icon);
    } else if (icon.Find(wxT('/')) == wxNOT_FOUND) {
        static const int sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
        for (const wxString& folder : dataFolders) {
            for (int size : sizes)
                candidates.push_back(wxString::Format(wxT("%s/icons/hicolor/%dx%d/apps/%s.png"), folder, size,
                                                      size, icon));
            candidates.push_back(folder + wxT("/pixmaps/") + icon + wxT(".png"));
            candidates.push_back(folder + wxT("/pixmaps/") + icon + wxT(".xpm"));
            candidates.push_back(folder + wxT("/pixmaps/") + icon);
        }
    }
    wxLogNull quiet;  // a broken icon file only costs the entry its icon
    for (const wxString& path : candidates) {
        struct stat st;
        if (stat(path.fn_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        wxImage image;
        if (!image.LoadFile(path) || !image.IsOk()) continue;
        if (image.GetWidth() != 16 || image.GetHeight() != 16) image.Rescale(16, 16, wxIMAGE_QUALITY_HIGH);
        return image;
    }
    return wxImage();
}

// Reads one entry; false when it is no usable browser.
bool ReadBrowser(const wxString& path, const std::vector<wxString>& dataFolders, BrowserRecord& browser) {
    std::map<wxString, wxString> keys;
    if (!ReadDesktopEntry(path, keys)) return false;
    const auto value = [&keys](const wxChar* key) {
        const auto it = keys.find(key);
        return it == keys.end() ? wxString() : it->second;
    };
    if (value(wxT("Type")) != wxT("Application")) return false;
    if (IsTrue(keys, wxT("Hidden")) || IsTrue(keys, wxT("NoDisplay"))) return false;
    if (!HasCategory(value(wxT("Categories")), wxT("WebBrowser"))) return false;
    browser.name = UnescapeValue(value(wxT("Name")));
    if (browser.name.empty()) return false;
    const wxString tryExec = UnescapeValue(value(wxT("TryExec")));
    if (!tryExec.empty() && FindProgram(tryExec).empty()) return false;
    if (!ParseDesktopExec(value(wxT("Exec")), browser)) return false;
    browser.command = FindProgram(browser.command);
    if (browser.command.empty()) return false;
    browser.icon = LoadIcon(UnescapeValue(value(wxT("Icon"))), dataFolders);
    return true;
}

// Collects the ".desktop" files below folder by their file id (the relative
// path with '/' turned into '-'); ids already taken by an earlier folder stay.
void CollectEntries(const wxString& folder, const wxString& prefix, int depth,
                    std::map<wxString, wxString>& entries) {
    if (depth > 8) return;
    DIR* dir = opendir(folder.fn_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (struct dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    for (const std::string& raw : names) {
        const wxString name = wxString::FromUTF8(raw.c_str());
        if (name.empty()) continue;  // not UTF-8: no id can be made of it
        const wxString path = folder + wxT("/") + name;
        struct stat st;
        if (stat(path.fn_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            CollectEntries(path, prefix + name + wxT("-"), depth + 1, entries);
        } else if (S_ISREG(st.st_mode) && name.EndsWith(wxT(".desktop"))) {
            entries.emplace(prefix + name, path);
        }
    }
}

wxString Hex(unsigned char byte) { return wxString::Format(wxT("%%%02X"), byte); }

}  // namespace

bool ParseDesktopExec(const wxString& exec, BrowserRecord& record) {
    const wxString text = UnescapeValue(exec);
    // Split into arguments: blanks separate, double quotes group, and inside
    // them a backslash takes the next '"', '`', '$' or '\' literally.
    std::vector<wxString> tokens;
    wxString token;
    bool inToken = false, quoted = false;
    for (size_t i = 0; i < text.length(); ++i) {
        const wxChar c = text[i];
        if (quoted) {
            if (c == wxT('"')) {
                quoted = false;
            } else if (c == wxT('\\') && i + 1 < text.length() &&
                       wxString(wxT("\"`$\\")).Find(text[i + 1]) != wxNOT_FOUND) {
                token += text[++i];
            } else {
                token += c;
            }
        } else if (c == wxT(' ') || c == wxT('\t') || c == wxT('\n')) {
            if (inToken) tokens.push_back(token);
            token.clear();
            inToken = false;
        } else if (c == wxT('"')) {
            quoted = inToken = true;
        } else {
            token += c;
            inToken = true;
        }
    }
    if (quoted) return false;
    if (inToken) tokens.push_back(token);
    if (tokens.empty()) return false;

    // Field codes: the first file or URL code marks where the page goes;
    // every other code is removed, "%%" is a percent sign.
    std::vector<wxString> arguments;
    int pagePosition = -1;
    bool pageAsFile = false;
    for (size_t t = 0; t < tokens.size(); ++t) {
        const wxString& raw = tokens[t];
        if (t > 0 && (raw == wxT("%u") || raw == wxT("%U") || raw == wxT("%f") || raw == wxT("%F"))) {
            if (pagePosition < 0) {
                pagePosition = static_cast<int>(arguments.size());
                pageAsFile = raw == wxT("%f") || raw == wxT("%F");
            }
            continue;
        }
        wxString out;
        bool hadCode = false;
        for (size_t i = 0; i < raw.length(); ++i) {
            if (raw[i] != wxT('%')) {
                out += raw[i];
                continue;
            }
            if (i + 1 == raw.length()) return false;
            const wxChar code = raw[++i];
            if (code == wxT('%')) {
                out += wxT('%');
            } else if (wxString(wxT("fFuUickdDnNvm")).Find(code) != wxNOT_FOUND) {
                hadCode = true;
            } else {
                return false;
            }
        }
        if (t == 0) {
            if (hadCode || out.empty()) return false;
            record.command = out;
        } else if (!(hadCode && out.empty())) {
            arguments.push_back(out);
        }
    }
    record.arguments = arguments;
    record.pagePosition = pagePosition;
    record.pageAsFile = pageAsFile;
    return true;
}

wxString FindProgram(const wxString& program) {
    if (program.empty()) return wxString();
    if (program.Find(wxT('/')) != wxNOT_FOUND)
        return program.StartsWith(wxT("/")) && IsExecutableFile(program) ? program : wxString();
    wxString path = Env("PATH");
    if (path.empty()) path = wxT("/usr/local/bin:/usr/bin:/bin");
    for (const wxString& folder : SplitList(path, wxT(':'))) {
        // Only absolute folders: an empty or relative entry means the current folder.
        if (!folder.StartsWith(wxT("/"))) continue;
        const wxString candidate = folder + (folder.EndsWith(wxT("/")) ? wxT("") : wxT("/")) + program;
        if (IsExecutableFile(candidate)) return candidate;
    }
    return wxString();
}

std::vector<wxString> ApplicationFolders() {
    std::vector<wxString> folders;
    for (const wxString& folder : DataFolders()) folders.push_back(folder + wxT("/applications"));
    return folders;
}

std::vector<BrowserRecord> FindBrowsers() {
    const std::vector<wxString> dataFolders = DataFolders();
    std::map<wxString, wxString> entries;  // file id -> path; the first folder wins
    for (const wxString& folder : ApplicationFolders()) {
        std::map<wxString, wxString> found;
        CollectEntries(folder, wxString(), 0, found);
        for (const auto& entry : found) entries.emplace(entry.first, entry.second);
    }
    std::vector<BrowserRecord> browsers;
    for (const auto& entry : entries) {
        BrowserRecord browser;
        browser.entryId = entry.first;
        if (ReadBrowser(entry.second, dataFolders, browser)) browsers.push_back(browser);
    }
    std::stable_sort(browsers.begin(), browsers.end(), [](const BrowserRecord& a, const BrowserRecord& b) {
        const int byName = a.name.CmpNoCase(b.name);
        return byName != 0 ? byName < 0 : a.entryId < b.entryId;
    });
    // Two entries that start the same thing are one browser for the menu.
    std::vector<BrowserRecord> distinct;
    for (const BrowserRecord& browser : browsers) {
        const bool seen = std::any_of(distinct.begin(), distinct.end(), [&browser](const BrowserRecord& other) {
            return other.command == browser.command && other.arguments == browser.arguments &&
                   other.pagePosition == browser.pagePosition && other.pageAsFile == browser.pageAsFile;
        });
        if (!seen) distinct.push_back(browser);
    }
    return distinct;
}

wxString FileUrl(const wxString& path) {
    static const char* const plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/";
    wxString url = wxT("file://");
    const wxScopedCharBuffer utf8 = path.utf8_str();
    for (size_t i = 0; i < utf8.length(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(utf8.data()[i]);
        if (byte != 0 && std::strchr(plain, byte))
            url += wxChar(byte);
        else
            url += Hex(byte);
    }
    return url;
}

std::vector<wxString> BrowserCommandLine(const BrowserRecord& browser, const wxString& page) {
    std::vector<wxString> argv{browser.command};
    // A web address goes as it is; a local page as a path or a file URL, as
    // the entry asks.
    const wxString lower = page.Lower();
    const bool address = lower.StartsWith(wxT("http://")) || lower.StartsWith(wxT("https://"));
    const wxString target = address || browser.pageAsFile ? page : FileUrl(page);
    const size_t position = browser.pagePosition < 0 ? browser.arguments.size()
                                                     : std::min<size_t>(browser.pagePosition, browser.arguments.size());
    for (size_t i = 0; i < browser.arguments.size(); ++i) {
        if (i == position) argv.push_back(target);
        argv.push_back(browser.arguments[i]);
    }
    if (position == browser.arguments.size()) argv.push_back(target);
    return argv;
}

bool IsChromiumFamily(const wxString& program) {
    const wxString name = program.AfterLast(wxT('/')).Lower();
    static const wxChar* const family[] = {wxT("chromium"), wxT("chrome"),  wxT("google-chrome"),
                                           wxT("microsoft-edge"), wxT("msedge"), wxT("brave"),
                                           wxT("vivaldi"), wxT("opera"), wxT("yandex-browser")};
    for (const wxChar* member : family) {
        const wxString stem(member);
        // "chromium", "chromium-browser", "google-chrome-stable", "brave-browser" ...
        if (name == stem || name.StartsWith(stem + wxT("-")) || name.StartsWith(stem + wxT("_")) ||
            name.StartsWith(stem + wxT(".")))
            return true;
    }
    return false;
}

std::vector<wxString> ArgumentsForUser(const std::vector<wxString>& argv, bool runningAsRoot) {
    if (!runningAsRoot || argv.empty() || !IsChromiumFamily(argv[0])) return argv;
    if (std::find(argv.begin(), argv.end(), wxString(wxT("--no-sandbox"))) != argv.end()) return argv;
    std::vector<wxString> out{argv[0], wxT("--no-sandbox")};
    out.insert(out.end(), argv.begin() + 1, argv.end());
    return out;
}

namespace {

// A started program after its first moments: how it went, and while it still
// runs, the file that keeps what it says.
struct Watch {
    StartOutcome outcome;
    bool running = false;
    std::string outputPath;
    bool hasOutput = false;
};

// What the program wrote, enough to tell the owner why; a browser's full log
// is not read.
wxString ReadOutput(const Watch& watch) {
    wxString text;
    if (!watch.hasOutput) return text;
    std::ifstream in(watch.outputPath, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (content.size() > 4000) content.resize(4000);
    text = wxString::FromUTF8(content.c_str(), content.size());
    if (text.empty() && !content.empty()) text = wxString::From8BitData(content.c_str(), content.size());
    return text.Strip(wxString::both);
}

void Forget(const Watch& watch) {
    if (watch.hasOutput) unlink(watch.outputPath.c_str());
}

wxString EndedBadly(const Watch& watch, int status) {
    wxString said = ReadOutput(watch);
    if (said.empty())
        said = WIFEXITED(status) ? wxString::Format(wxT("exit status %d"), WEXITSTATUS(status))
                                 : wxString::Format(wxT("signal %d"), WTERMSIG(status));
    return said;
}

Watch SpawnAndWatch(const std::vector<wxString>& argv, int watchMs) {
    Watch watch;
    StartOutcome& outcome = watch.outcome;
    if (argv.empty() || argv[0].empty()) {
        outcome.failed = true;
        return watch;
    }
    // The output goes to a file of the program's own temporary folder, not to
    // a pipe: a browser that goes on running must never block on a full pipe
    // nobody reads any more.
    wxString folder = platform::TempDir();
    if (folder.empty()) folder = wxT("/tmp");
    watch.outputPath = std::string((folder + wxT("/started-XXXXXX")).fn_str());
    const int output = mkstemp(&watch.outputPath[0]);
    watch.hasOutput = output >= 0;

    std::vector<std::string> bytes;
    for (const wxString& argument : argv) bytes.emplace_back(argument.fn_str());
    std::vector<char*> pointers;
    for (std::string& argument : bytes) pointers.push_back(&argument[0]);
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output >= 0) {
        posix_spawn_file_actions_adddup2(&actions, output, 1);
        posix_spawn_file_actions_adddup2(&actions, output, 2);
        posix_spawn_file_actions_addclose(&actions, output);
    }
    pid_t pid = 0;
    const int error = posix_spawn(&pid, bytes[0].c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output >= 0) close(output);
    if (error != 0) {
        outcome.failed = true;
        outcome.said = SystemErrorText(error);
        Forget(watch);
        return watch;
    }
    outcome.pid = pid;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, watchMs));
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
                outcome.failed = true;
                outcome.said = EndedBadly(watch, status);
                outcome.pid = 0;
            }
            break;
        }
        if (ended < 0 && errno != EINTR) break;  // reaped elsewhere: nothing more to learn
        if (std::chrono::steady_clock::now() >= until) {
            // Still running: the browser is up; it is reaped when it ends.
            watch.running = true;
            return watch;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Forget(watch);
    return watch;
}

// Waits until the program ends: empty when it ended well, else what it said
// (or its status).
wxString WaitForEnd(const Watch& watch) {
    int status = 0;
    pid_t reaped = 0;
    const pid_t pid = static_cast<pid_t>(watch.outcome.pid);
    while ((reaped = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    wxString said;
    if (reaped == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) said = EndedBadly(watch, status);
    Forget(watch);
    return said;
}

// A program nobody asks about any more is reaped when it ends. Without a
// thread for that it stays a zombie until this program ends.
void ReapWhenEnded(const Watch& watch) {
    Forget(watch);
    const pid_t pid = static_cast<pid_t>(watch.outcome.pid);
    try {
        std::thread([pid] {
            int ignored = 0;
            while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
    }
}

}  // namespace

StartOutcome StartWatched(const std::vector<wxString>& argv, int watchMs) {
    const Watch watch = SpawnAndWatch(argv, watchMs);
    if (watch.running) ReapWhenEnded(watch);
    return watch.outcome;
}

void StartWatchedThen(const std::vector<wxString>& argv, int watchMs, std::function<void(const StartOutcome&)> done,
                      std::function<void(const wxString& said)> endedBadlyLater) {
    // The callbacks (and the windows they name) stay on this thread: the
    // watching threads get the arguments and hand back plain outcomes.
    const auto watched = [done, endedBadlyLater](const Watch& watch) {
        done(watch.outcome);
        if (!watch.running) return;
        if (!endedBadlyLater) {
            ReapWhenEnded(watch);
            return;
        }
        if (!RunThenHandBack<wxString>([watch] { return WaitForEnd(watch); },
                                       [endedBadlyLater](const wxString& said) {
                                           if (!said.empty()) endedBadlyLater(said);
                                       }))
            ReapWhenEnded(watch);
    };
    wxString why;
    if (RunThenHandBack<Watch>([argv, watchMs] { return SpawnAndWatch(argv, watchMs); }, watched, &why)) return;
    // No thread for the watch: the start is reported as failed, with why.
    StartOutcome refused;
    refused.failed = true;
    refused.said = why;
    done(refused);
}

long SystemBrowserLauncher::StartBrowser(const std::vector<wxString>& argv) {
    m_lastFailure.clear();
    const StartOutcome outcome = StartWatched(ArgumentsForUser(argv, geteuid() == 0), m_watchMs);
    if (outcome.failed) {
        m_lastFailure = outcome.said;
        return 0;
    }
    return outcome.pid;
}

bool SystemBrowserLauncher::OpenDefaultBrowser(const wxString& url) {
    m_lastFailure.clear();
    const wxString opener = FindProgram(wxT("xdg-open"));
    if (opener.empty()) {
        m_lastFailure = wxT("xdg-open: not found");
        return false;
    }
    const StartOutcome outcome = StartWatched({opener, url}, m_watchMs);
    if (outcome.failed) m_lastFailure = outcome.said;
    return !outcome.failed;
}

void SystemBrowserLauncher::StartBrowserThen(const std::vector<wxString>& argv,
                                             std::function<void(long pid, const wxString& said)> done) {
    StartWatchedThen(ArgumentsForUser(argv, geteuid() == 0), m_watchMs, [done](const StartOutcome& outcome) {
        done(outcome.failed ? 0 : outcome.pid, outcome.said);
    });
}

void SystemBrowserLauncher::OpenDefaultBrowserThen(const wxString& url,
                                                   std::function<void(bool opened, const wxString& said)> done,
                                                   std::function<void(const wxString& said)> endedBadlyLater) {
    const wxString opener = FindProgram(wxT("xdg-open"));
    if (opener.empty()) {
        done(false, wxT("xdg-open: not found"));
        return;
    }
    StartWatchedThen({opener, url}, m_watchMs,
                     [done](const StartOutcome& outcome) { done(!outcome.failed, outcome.said); },
                     std::move(endedBadlyLater));
}

}  // namespace vostrell
