// Finding the installed browsers in the desktop's application folders, and
// the argument vector a browser is started with.
#include "generator/Browsers.h"
#include "ResourceLimits.h"
#include "foundation/HandBack.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <sys/stat.h>

#include <csignal>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

using namespace vostrell;
using namespace vostrell::test;

namespace {

TEST(DesktopExecTest, SplitsQuotesAndRemovesFieldCodes) {
    const struct {
        const char* exec;
        const char* command;
        std::vector<wxString> arguments;
        int pagePosition;
        bool pageAsFile;
    } cases[] = {
        {"/usr/bin/chromium %U", "/usr/bin/chromium", {}, 0, false},
        {"firefox-esr %u", "firefox-esr", {}, 0, false},
        {"\"/opt/My Browser/browser\" --new-window %u --private", "/opt/My Browser/browser",
         {wxT("--new-window"), wxT("--private")}, 1, false},
        {"browser %i %k %c %F", "browser", {}, 0, true},
        {"browser --window=%c", "browser", {wxT("--window=")}, -1, false},
        {"browser --title=\"100%%\" %f %u", "browser", {wxT("--title=100%")}, 1, true},
        // "\s" is a blank, which separates unless quoted.
        {"my\\sbrowser \"a\\sb\"", "my", {wxT("browser"), wxT("a b")}, -1, false},
        // Escapes inside quotes; shell characters stay plain text.
        {"browser \"a \\\\\"b\\\\\" \\\\$c `d`\" ;rm -rf", "browser",
         {wxT("a \"b\" $c `d`"), wxT(";rm"), wxT("-rf")}, -1, false},
        {"  browser\t  --flag  ", "browser", {wxT("--flag")}, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        BrowserRecord record;
        ASSERT_TRUE(ParseDesktopExec(wxString::FromUTF8(c.exec), record));
        EXPECT_EQ(wxString::FromUTF8(c.command), record.command);
        EXPECT_EQ(c.arguments, record.arguments);
        EXPECT_EQ(c.pagePosition, record.pagePosition);
        EXPECT_EQ(c.pageAsFile, record.pageAsFile);
    }
}

TEST(DesktopExecTest, RefusesMalformedValues) {
    const char* const cases[] = {
        "",                       // no program
        "   ",                    // no program
        "%u",                     // a field code for a program
        "browser \"--unclosed",   // unterminated quote
        "browser %z",             // unknown field code
        "browser 50%",            // a lone percent sign
        "\"\" %u",                // an empty program
    };
    for (const char* exec : cases) {
        SCOPED_TRACE(exec);
        BrowserRecord record;
        EXPECT_FALSE(ParseDesktopExec(wxString::FromUTF8(exec), record));
    }
}

TEST(BrowserCommandLineTest, PutsThePageWhereTheEntryAsksForIt) {
    const wxString page = wxT("/tmp/run 1/Tom's \"Shop\"/shop_files/index.html");
    const wxString url = wxT("file:///tmp/run%201/Tom%27s%20%22Shop%22/shop_files/index.html");
    BrowserRecord appended;
    appended.command = wxT("/usr/bin/b");
    appended.arguments = {wxT("--new-window")};
    BrowserRecord middle = appended;
    middle.arguments = {wxT("--a"), wxT("--b")};
    middle.pagePosition = 1;
    BrowserRecord asFile = appended;
    asFile.pagePosition = 0;
    asFile.pageAsFile = true;
    EXPECT_EQ((std::vector<wxString>{wxT("/usr/bin/b"), wxT("--new-window"), url}),
              BrowserCommandLine(appended, page));
    EXPECT_EQ((std::vector<wxString>{wxT("/usr/bin/b"), wxT("--a"), url, wxT("--b")}),
              BrowserCommandLine(middle, page));
    EXPECT_EQ((std::vector<wxString>{wxT("/usr/bin/b"), page, wxT("--new-window")}),
              BrowserCommandLine(asFile, page));
    EXPECT_EQ(wxT("file:///caf%C3%A9/%23a%3Fb%25.html"), FileUrl(wxString::FromUTF8("/café/#a?b%.html")));
    // A web address goes as it is, whatever the entry takes.
    for (const wxChar* address : {wxT("http://www.tambrel.com/about"), wxT("HTTPS://www.paypal.com/?a=1&b=%20")}) {
        EXPECT_EQ((std::vector<wxString>{wxT("/usr/bin/b"), wxT("--new-window"), address}),
                  BrowserCommandLine(appended, address));
        EXPECT_EQ((std::vector<wxString>{wxT("/usr/bin/b"), address, wxT("--new-window")}),
                  BrowserCommandLine(asFile, address));
    }
}

TEST(BrowserCommandLineTest, OnlyTheChromiumFamilyRunningAsRootLosesItsSandbox) {
    const struct {
        const char* program;
        bool chromium;
    } cases[] = {
        {"/usr/bin/chromium", true},          {"/usr/bin/chromium-browser", true},
        {"/opt/google/chrome/google-chrome", true}, {"google-chrome-stable", true},
        {"/usr/bin/microsoft-edge-stable", true}, {"/usr/bin/brave-browser", true},
        {"/usr/bin/vivaldi-stable", true},    {"/usr/bin/opera", true},
        {"/usr/bin/firefox", false},          {"/usr/bin/epiphany", false},
        {"/usr/bin/chromiumfan", false},      {"/home/chromium/bin/links", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const wxString program = wxString::FromUTF8(c.program);
        EXPECT_EQ(c.chromium, IsChromiumFamily(program));
        const std::vector<wxString> argv{program, wxT("--new-window"), wxT("file:///shop/index.html")};
        EXPECT_EQ(argv, ArgumentsForUser(argv, false));
        const std::vector<wxString> asRoot = ArgumentsForUser(argv, true);
        if (c.chromium) {
            EXPECT_EQ((std::vector<wxString>{program, wxT("--no-sandbox"), wxT("--new-window"),
                                             wxT("file:///shop/index.html")}),
                      asRoot);
            EXPECT_EQ(asRoot, ArgumentsForUser(asRoot, true));  // never twice
        } else {
            EXPECT_EQ(argv, asRoot);
        }
    }
}

// Programs that start and go on, hand over and end, fail with a message,
// or cannot be started at all.
TEST(StartWatchedTest, TellsAnEarlyFailureWithWhatTheProgramSaid) {
    TempDir bin;
    const auto script = [&bin](const wxString& name, const std::string& body) {
        const wxString path = bin.File(name);
        WriteFile(path, "#!/bin/sh\n" + body);
        chmod(path.fn_str(), 0700);
        return path;
    };
    const struct {
        wxString program;
        bool failed;
        const char* said;  // a part of what it said
    } cases[] = {
        {script(wxT("hands-over"), "exit 0\n"), false, ""},
        {script(wxT("refuses"), "echo 'Running as root without --no-sandbox is not supported.' >&2\nexit 1\n"), true,
         "Running as root without --no-sandbox is not supported."},
        {script(wxT("quiet-failure"), "exit 3\n"), true, "exit status 3"},
        {script(wxT("killed"), "kill -9 $$\n"), true, "signal 9"},
        {bin.File(wxT("missing")), true, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.utf8_string());
        const StartOutcome outcome = StartWatched({c.program, wxT("file:///shop/index.html")}, 3000);
        EXPECT_EQ(c.failed, outcome.failed);
        EXPECT_EQ(c.failed, outcome.pid == 0);
        EXPECT_NE(wxNOT_FOUND, outcome.said.Find(wxString::FromUTF8(c.said))) << outcome.said.utf8_string();
    }

    // One that keeps running is up: the watch ends, the program goes on.
    const wxString running = script(wxT("running"), "exec sleep 30\n");
    const StartOutcome outcome = StartWatched({running}, 200);
    EXPECT_FALSE(outcome.failed);
    ASSERT_GT(outcome.pid, 0);
    EXPECT_EQ(0, kill(static_cast<pid_t>(outcome.pid), 0));
    kill(static_cast<pid_t>(outcome.pid), SIGKILL);
}

// A program that ends only after the watch: a failure then reaches the
// caller that asked for it, on the application's thread, with what the
// program said; a good end does not.
TEST(StartWatchedThenTest, TellsAFailureAfterTheWatchAndNotAGoodEnd) {
    TempDir bin;
    const wxString late = bin.File(wxT("gives-up-late"));
    WriteFile(late, "#!/bin/sh\nsleep 1\necho \"no method available for opening '$1'\" >&2\nexit 3\n");
    chmod(late.fn_str(), 0700);
    const wxString fine = bin.File(wxT("hands-over-late"));
    WriteFile(fine, "#!/bin/sh\nsleep 1\nexit 0\n");
    chmod(fine.fn_str(), 0700);

    std::vector<wxString> told;
    int started = 0;
    for (const wxString& program : {late, fine}) {
        StartWatchedThen(
            {program, wxT("/guide/Help.pdf")}, 100,
            [&started](const StartOutcome& outcome) {
                EXPECT_FALSE(outcome.failed);
                ++started;
            },
            [&told](const wxString& said) { told.push_back(said); });
    }
    // Both watches end, and so do the waits for both programs' ends.
    ASSERT_TRUE(PumpUntil([&] { return started == 2 && AwaitedHandBacks() == 0; }, std::chrono::seconds(30)));
    ASSERT_EQ(1u, told.size());
    EXPECT_EQ(wxT("no method available for opening '/guide/Help.pdf'"), told[0]);
}

// What a watch's callbacks hold is made, called and destroyed on the
// application's thread only, never on the watching threads: a window's weak
// reference kept there would be edited from two threads at once.
struct ThreadOfDeath {
    explicit ThreadOfDeath(std::thread::id* died) : m_died(died) {}
    ~ThreadOfDeath() { *m_died = std::this_thread::get_id(); }
    std::thread::id* m_died;
};

TEST(StartWatchedThenTest, TheCallbacksLiveAndEndOnTheApplicationsThread) {
    TempDir bin;
    const wxString late = bin.File(wxT("gives-up-late"));
    WriteFile(late, "#!/bin/sh\nsleep 1\necho \"gave up on '$1'\" >&2\nexit 3\n");
    chmod(late.fn_str(), 0700);
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id doneDied, laterDied, doneRan, laterRan;
    wxString said;
    bool done = false;
    {
        auto doneHolds = std::make_shared<ThreadOfDeath>(&doneDied);
        auto laterHolds = std::make_shared<ThreadOfDeath>(&laterDied);
        StartWatchedThen(
            {late, wxT("/guide/Help.pdf")}, 100,
            [doneHolds, &done, &doneRan](const StartOutcome& outcome) {
                EXPECT_FALSE(outcome.failed);
                doneRan = std::this_thread::get_id();
                done = true;
            },
            [laterHolds, &said, &laterRan](const wxString& text) {
                laterRan = std::this_thread::get_id();
                said = text;
            });
    }
    ASSERT_TRUE(PumpUntil([&] { return done && !said.empty(); }, std::chrono::seconds(30)));
    PumpUntil([] { return AwaitedHandBacks() == 0; }, std::chrono::seconds(30));
    EXPECT_EQ(wxT("gave up on '/guide/Help.pdf'"), said);
    EXPECT_EQ(main, doneRan);
    EXPECT_EQ(main, laterRan);
    EXPECT_EQ(main, doneDied);
    EXPECT_EQ(main, laterDied);
}

#ifdef VOSTRELL_TEST_ADDRESS_LIMIT
// A thread that cannot be started is a failed start, told with why; the
// program goes on.
TEST(StartWatchedThenTest, ARefusedThreadIsAFailedStart) {
    bool done = false;
    StartOutcome outcome;
    {
        NoNewThreads noThreads;
        if (!noThreads.IsSet()) GTEST_SKIP() << "the limits could not be set";
        StartWatchedThen({wxT("/bin/true")}, 100, [&](const StartOutcome& given) {
            outcome = given;
            done = true;
        });
    }
    ASSERT_TRUE(done);
    EXPECT_TRUE(outcome.failed);
    EXPECT_FALSE(outcome.said.empty());
    EXPECT_EQ(0u, AwaitedHandBacks());
}
#endif

// The application ends while a watch runs: what waited for it is released
// then, on the application's thread, and the watch's late answer touches
// neither the callbacks nor the application object, which is gone by then.
TEST(StartWatchedThenTest, TheApplicationEndsWhileAWatchRuns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::thread::id died;
            bool called = false;
            {
                auto holds = std::make_shared<ThreadOfDeath>(&died);
                StartWatchedThen({wxT("/bin/sleep"), wxT("1")}, 400,
                                 [holds, &called](const StartOutcome&) { called = true; });
            }
            EndHandBacks();
            const bool released = died == std::this_thread::get_id();
            wxAppConsole* app = wxAppConsole::GetInstance();
            wxAppConsole::SetInstance(nullptr);
            delete app;
            // The watch ends after the application and tries to hand back.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30) * WaitScale();
            while (RunningHandBackWorkers() != 0 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const bool handedBack = RunningHandBackWorkers() == 0;
            std::exit(released && !called && handedBack ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Application folders of a user and two system data folders, with programs
// in a private PATH.
class BrowserDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        user = root.File(wxT("user"));
        system1 = root.File(wxT("sys1"));
        system2 = root.File(wxT("sys2"));
        bin = root.File(wxT("bin"));
        for (const wxString& folder : {user + wxT("/applications"), system1 + wxT("/applications"),
                                       system2 + wxT("/applications"), bin})
            ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        m_env.emplace_back(new ScopedEnv(wxT("XDG_DATA_HOME"), user));
        m_env.emplace_back(new ScopedEnv(wxT("XDG_DATA_DIRS"), system1 + wxT(":relative/share:") + system2));
        m_env.emplace_back(new ScopedEnv(wxT("PATH"), bin + wxT("::relative-bin")));
    }

    wxString Program(const wxString& name, mode_t mode = 0755) {
        const wxString path = bin + wxT("/") + name;
        EXPECT_TRUE(WriteFile(path, "#!/bin/sh\nexit 0\n"));
        chmod(path.fn_str(), mode);
        return path;
    }
    void Entry(const wxString& dataFolder, const wxString& relative, const std::string& text) {
        const wxString path = dataFolder + wxT("/applications/") + relative;
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(WriteFile(path, text)) << path;
    }
    static std::string Browser(const std::string& name, const std::string& exec, const std::string& extra = "") {
        return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec +
               "\nCategories=Network;WebBrowser;\n" + extra;
    }

    TempDir root;
    wxString user, system1, system2, bin;

private:
    std::vector<std::unique_ptr<ScopedEnv>> m_env;
};

TEST_F(BrowserDiscoveryTest, ListsUsableBrowsersOnceByName) {
    const wxString alpha = Program(wxT("alpha"));
    const wxString beta = Program(wxT("beta"));
    const wxString zeta = Program(wxT("zeta"));
    Program(wxT("not-executable"), 0644);

    // The user's entry replaces the system one of the same file id.
    Entry(user, wxT("alpha.desktop"), Browser("Alpha", "alpha %u"));
    Entry(system1, wxT("alpha.desktop"), Browser("Alpha System", "alpha --system %u"));
    // A hidden user entry takes a system browser away.
    Entry(user, wxT("gone.desktop"), "[Desktop Entry]\nHidden=true\n");
    Entry(system1, wxT("gone.desktop"), Browser("Gone", "alpha --gone"));
    // In a sub-folder: the file id carries the folder; the icon comes from the theme.
    Entry(system1, wxT("vendor/beta.desktop"),
          "# comment\n[Other Group]\nName=Wrong\n[Desktop Entry]\nName[de]=Beta DE\nName=Beta\n"
          "Type=Application\nIcon=beta\nExec=beta --new-window %U\nCategories=WebBrowser\n"
          "[Desktop Action new]\nName=New window\nExec=beta --other\n");
    wxImage icon(32, 32);
    icon.SetRGB(wxRect(0, 0, 32, 32), 200, 10, 10);
    ASSERT_TRUE(wxFileName::Mkdir(system1 + wxT("/icons/hicolor/32x32/apps"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(icon.SaveFile(system1 + wxT("/icons/hicolor/32x32/apps/beta.png"), wxBITMAP_TYPE_PNG));
    // The same command under another id is the same browser.
    Entry(system2, wxT("beta-copy.desktop"), Browser("Beta Copy", "beta --new-window %U"));
    // An absolute program path; a broken icon file only costs the icon.
    ASSERT_TRUE(WriteFile(root.File(wxT("broken.png")), "not a picture"));
    Entry(system2, wxT("zeta.desktop"), Browser("zeta", (zeta + wxT(" %u")).ToStdString(),
                                                ("Icon=" + root.File(wxT("broken.png"))).ToStdString() + "\n"));
    // Left out: not a browser, not shown, program or TryExec missing,
    // malformed command, no entry group, not an application, no name.
    Entry(system1, wxT("editor.desktop"),
          "[Desktop Entry]\nType=Application\nName=Editor\nExec=alpha\nCategories=Utility;WebBrowsers;\n");
    Entry(system1, wxT("quiet.desktop"), Browser("Quiet", "alpha", "NoDisplay=true\n"));
    Entry(system1, wxT("missing.desktop"), Browser("Missing", "not-installed %u"));
    Entry(system1, wxT("plainfile.desktop"), Browser("Plain", "not-executable %u"));
    Entry(system1, wxT("relative.desktop"), Browser("Relative", "bin/alpha %u"));
    Entry(system1, wxT("tryexec.desktop"), Browser("Try", "alpha", "TryExec=absent-program\n"));
    Entry(system1, wxT("unclosed.desktop"), Browser("Unclosed", "alpha \"%u"));
    Entry(system1, wxT("badcode.desktop"), Browser("Bad code", "alpha %x"));
    Entry(system1, wxT("noexec.desktop"), "[Desktop Entry]\nType=Application\nName=No Exec\nCategories=WebBrowser;\n");
    Entry(system1, wxT("nogroup.desktop"), "Type=Application\nName=No group\nExec=alpha\nCategories=WebBrowser;\n");
    Entry(system1, wxT("link.desktop"),
          "[Desktop Entry]\nType=Link\nName=Link\nURL=http://x/\nExec=alpha\nCategories=WebBrowser;\n");
    Entry(system1, wxT("noname.desktop"), Browser("", "alpha --noname"));
    Entry(system1, wxT("readme.txt"), Browser("Not an entry", "alpha --txt"));

    const std::vector<BrowserRecord> browsers = FindBrowsers();
    std::vector<wxString> names, commands, ids;
    for (const BrowserRecord& b : browsers) {
        names.push_back(b.name);
        commands.push_back(b.command);
        ids.push_back(b.entryId);
    }
    EXPECT_EQ((std::vector<wxString>{wxT("Alpha"), wxT("Beta"), wxT("zeta")}), names);
    EXPECT_EQ((std::vector<wxString>{alpha, beta, zeta}), commands);
    EXPECT_EQ((std::vector<wxString>{wxT("alpha.desktop"), wxT("vendor-beta.desktop"), wxT("zeta.desktop")}), ids);
    ASSERT_EQ(3u, browsers.size());
    EXPECT_EQ(std::vector<wxString>{wxT("--new-window")}, browsers[1].arguments);
    ASSERT_TRUE(browsers[1].icon.IsOk());
    EXPECT_EQ(16, browsers[1].icon.GetWidth());
    EXPECT_EQ(16, browsers[1].icon.GetHeight());
    EXPECT_EQ(200, browsers[1].icon.GetRed(8, 8));
    EXPECT_FALSE(browsers[0].icon.IsOk());
    EXPECT_FALSE(browsers[2].icon.IsOk());
}

TEST_F(BrowserDiscoveryTest, NoBrowserAndNoFoldersAreAnEmptyList) {
    EXPECT_TRUE(FindBrowsers().empty());
    ScopedEnv noUser(wxT("XDG_DATA_HOME"), root.File(wxT("absent")));
    ScopedEnv noSystem(wxT("XDG_DATA_DIRS"), root.File(wxT("absent-too")));
    EXPECT_TRUE(FindBrowsers().empty());
}

TEST_F(BrowserDiscoveryTest, ProgramsAreFoundOnlyInAbsolutePathFolders) {
    const wxString alpha = Program(wxT("alpha"));
    Program(wxT("plain"), 0644);
    EXPECT_EQ(alpha, FindProgram(wxT("alpha")));
    EXPECT_EQ(alpha, FindProgram(alpha));
    EXPECT_EQ(wxString(), FindProgram(wxT("plain")));
    EXPECT_EQ(wxString(), FindProgram(wxT("absent")));
    EXPECT_EQ(wxString(), FindProgram(bin));  // a folder
    EXPECT_EQ(wxString(), FindProgram(wxT("bin/alpha")));
    // An empty or relative PATH entry would mean the current folder.
    const wxString here = root.File(wxT("here"));
    ASSERT_TRUE(wxFileName::Mkdir(here + wxT("/relative-bin"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    for (const wxString& path : {here + wxT("/local"), here + wxT("/relative-bin/local")}) {
        ASSERT_TRUE(WriteFile(path, "#!/bin/sh\nexit 0\n"));
        chmod(path.fn_str(), 0755);
    }
    const wxString previous = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(here));
    EXPECT_EQ(wxString(), FindProgram(wxT("local")));
    wxSetWorkingDirectory(previous);
}

}  // namespace
