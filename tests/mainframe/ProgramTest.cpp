// The program as the shop owner starts it: its own process, a fresh settings
// folder, the sample shop on the command line.
#include "ProgramHome.h"
#include "ProgramRun.h"

#include "foundation/ProcessSpace.h"
#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"
#include "support/HeldLock.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace vostrell {
namespace {

using namespace std::chrono_literals;
using test::CopySampleShop;
using test::ProgramHome;
using test::ProgramRun;
using test::ProgramWindows;
using test::TempDir;
using test::Utf8;
using test::WaitFor;
using test::WithSettings;

// Long enough for a build with the address sanitizer, and for a machine as
// busy as a shared CI runner (a load of 30 to 50 on 8 cores gives the
// program's session a fraction of a core): a step that takes seconds alone
// then takes a minute. A wait ends as soon as its condition holds.
constexpr auto kStartTimeout = 180s;
constexpr auto kExitTimeout = 90s;
// The program answers a ping once it has handled everything before it.
constexpr auto kAnswerTimeout = kStartTimeout;

std::string StandardError(const std::string& path) { return test::ReadFile(wxString::FromUTF8(path)); }

void KeepPicture(const wxImage& picture, const wxString& name) {
    const wxString folder = wxGetCwd() + wxT("/artifacts");
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    ASSERT_TRUE(picture.IsOk()) << name;
    picture.SaveFile(folder + wxT("/") + name + wxT(".png"), wxBITMAP_TYPE_PNG);
}

bool MentionsAssert(const std::string& text) {
    return wxString::FromUTF8(text).Lower().Contains(wxT("assert"));
}

// The program's shown window with the title, once it shows; 0 when the
// program ends first or the time runs out.
test::XWindow WaitForTitle(ProgramWindows& windows, ProgramRun& program, const wxString& title) {
    test::XWindow found = 0;
    WaitFor(
        [&] {
            for (test::XWindow w : windows.Shown(program.Pid()))
                if (windows.Title(w) == title) found = w;
            return found != 0 || !program.Running();
        },
        kStartTimeout);
    return found;
}

// The frame with the title once it is the program's only shown window (a
// progress or a question has gone); else 0.
test::XWindow WaitForFrameAlone(ProgramWindows& windows, ProgramRun& program, const wxString& title) {
    const test::XWindow frame = WaitForTitle(windows, program, title);
    const bool alone = frame && WaitFor([&] { return windows.Shown(program.Pid()).size() == 1; }, kStartTimeout);
    return alone ? frame : test::XWindow(0);
}

// The window's picture once it is drawn: two pictures in a row the same,
// and more than the background in it.
wxImage SettledPicture(ProgramWindows& windows, test::XWindow window) {
    wxImage last, settled;
    WaitFor(
        [&] {
            const wxImage now = windows.Picture(window);
            if (!now.IsOk()) return false;
            const unsigned char* data = now.GetData();
            const size_t bytes = size_t(now.GetWidth()) * now.GetHeight() * 3;
            bool drawn = false;
            for (size_t i = 3; i < bytes && !drawn; ++i) drawn = data[i] != data[i % 3];
            const bool same = last.IsOk() && last.GetSize() == now.GetSize() &&
                              std::equal(data, data + bytes, last.GetData());
            last = now;
            if (drawn && same) settled = now;
            return settled.IsOk();
        },
        30s);
    return settled.IsOk() ? settled : last;
}

// A window closed as its close box does: asked again while it stays (a
// window that is not yet ready for the request lets it pass); true once it
// has gone.
bool CloseUntilGone(ProgramWindows& windows, ProgramRun& program, test::XWindow window) {
    const auto shown = [&] {
        for (test::XWindow w : windows.Shown(program.Pid()))
            if (w == window) return true;
        return false;
    };
    const auto until = std::chrono::steady_clock::now() + kExitTimeout;
    while (std::chrono::steady_clock::now() < until) {
        if (!program.Running() || !shown()) return true;
        windows.RequestClose(window);
        if (WaitFor([&] { return !program.Running() || !shown(); }, 2s)) return true;
    }
    return false;
}

// Closes the frame as its close box does and expects the program to end
// cleanly; whatever keeps it open (a question nobody answers) is kept to be
// seen under `picture`.
void CloseAndExpectCleanExit(ProgramWindows& windows, ProgramRun& program, test::XWindow frame,
                             const wxString& picture, const std::string& errors) {
    // The request is made again while the frame stays alone: one made while
    // the frame still ended a save (its progress just gone) may pass.
    const auto until = std::chrono::steady_clock::now() + kExitTimeout;
    int status = -1;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < until) {
        const std::vector<test::XWindow> shown = windows.Shown(program.Pid());
        if (program.Running() && shown.size() == 1 && shown[0] == frame) windows.RequestClose(frame);
        ended = program.WaitForExit(2s, status);
    }
    if (!ended) {
        for (test::XWindow w : windows.Shown(program.Pid())) {
            KeepPicture(windows.Picture(w), picture);
            ADD_FAILURE() << "still shown: " << windows.Title(w).utf8_string();
        }
        FAIL() << "still running after close" << StandardError(errors);
    }
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << StandardError(errors);
}

// The notice a start on a shop gives before anything else: a box titled
// "Warning", drawn once the program answers (its picture kept under
// `picture`) and closed by its close box; then the frame titled
// `frameTitle` shows alone, in `frame`.
void CloseTheNoticeAtStart(ProgramWindows& windows, ProgramRun& program, const wxString& picture,
                           const wxString& frameTitle, const std::string& errors, test::XWindow& frame) {
    const test::XWindow box = WaitForTitle(windows, program, wxT("Warning"));
    ASSERT_TRUE(box) << "not told at start (" << picture.utf8_string() << ") " << StandardError(errors);
    EXPECT_TRUE(windows.Answers(box, kAnswerTimeout));
    KeepPicture(SettledPicture(windows, box), picture);
    ASSERT_TRUE(CloseUntilGone(windows, program, box));
    frame = WaitForFrameAlone(windows, program, frameTitle);
    ASSERT_TRUE(frame) << "no frame \"" << frameTitle.utf8_string() << "\" after the notice " << StandardError(errors);
}

// The program started on the shop with its own settings (the tips of the
// day off): it tells a notice first (CloseTheNoticeAtStart), then shows the
// frame titled `frameTitle`, and ends cleanly when that is closed.
void ExpectANoticeAtStartThenACleanEnd(const ProgramHome& home, const wxString& shop, const wxString& picture,
                                       const wxString& frameTitle) {
    WithSettings(home, [](ConfigVLO& config) { EXPECT_TRUE(config.SetShowDailyTips(false)); });
    const std::string errors = Utf8(home.dir.File(wxT("stderr.txt")));
    ProgramWindows windows;
    ASSERT_TRUE(windows.Opened());
    // The pointer rests off the program's window, where no tool shows its tip.
    wxUIActionSimulator().MouseMove(wxPoint(1590, 1190));
    ProgramRun program(VOSTRELL_PROGRAM, {Utf8(shop)}, home.Env(), errors);
    ASSERT_TRUE(program.Started());
    test::XWindow frame = 0;
    ASSERT_NO_FATAL_FAILURE(CloseTheNoticeAtStart(windows, program, picture, frameTitle, errors, frame));
    ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit(windows, program, frame, picture + wxT("-not-ended"), errors));
}

TEST(Program, StartsWithTheSampleShopAndEndsCleanlyWhenClosed) {
    ProgramHome home;
    // The tips of the day would wait for a click; this run goes without.
    // The question whether to save stays on: a shop closed as it was opened
    // has nothing to save, and nothing is asked.
    WithSettings(home, [](ConfigVLO& config) { EXPECT_TRUE(config.SetShowDailyTips(false)); });
    TempDir shopFolder;
    const wxString shop = CopySampleShop(shopFolder.Path());
    const std::filesystem::path products = Utf8(shopFolder.File(wxT("Garden Shop_files/products.xml")));
    const auto copied = std::filesystem::last_write_time(products);
    const std::string errors = Utf8(home.dir.File(wxT("stderr.txt")));
    // The pictures a crashed run kept: a run that is gone, and one that still runs.
    const pid_t gonePid = fork();
    if (gonePid == 0) _exit(0);
    ASSERT_GT(gonePid, 0);
    ASSERT_EQ(gonePid, waitpid(gonePid, nullptr, 0));
    const wxString tempDir = home.dir.Path() + wxT("/home/.cache/Tambrel/tempDir/");
    // Runs of this computer's process space are named "<pid>_<start>_<namespace>_<boot>_<computer>".
    const wxString mine = processspace::RunFolderName();
    const wxString space = mine.AfterFirst('_').AfterFirst('_');
    const wxString goneRun = tempDir + wxString::Format(wxT("KeptPictures_%d_1_"), int(gonePid)) + space;
    const wxString liveRun = tempDir + wxT("KeptPictures_") + mine;
    // An earlier version's name, of the process alone: it may be of a run on
    // another computer that shares the home folder, and stays.
    const wxString earlierRun = tempDir + wxString::Format(wxT("KeptPictures_%d"), int(gonePid));
    for (const wxString& folder : {goneRun, liveRun, earlierRun}) {
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL));
        wxFile(folder + wxT("/1.png"), wxFile::write).Write("picture");
    }

    ProgramWindows windows;
    ASSERT_TRUE(windows.Opened());
    // The pointer rests off the program's window: left over a tool by an
    // earlier test, it would show the tool's tip as a second window.
    wxUIActionSimulator().MouseMove(wxPoint(1590, 1190));
    const auto started = std::chrono::steady_clock::now();
    ProgramRun program(VOSTRELL_PROGRAM, {Utf8(shop)}, home.Env(), errors);
    ASSERT_TRUE(program.Started());

    // The frame shows with the shop's name in its title.
    const test::XWindow frame = WaitForTitle(windows, program, wxT("Tambrel Vostrell - Garden Shop"));
    ASSERT_TRUE(frame) << StandardError(errors);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    std::printf("main window shown after %lld ms\n", static_cast<long long>(elapsed.count()));

    // Once the splash window has gone, only the frame is shown; it is at
    // least its minimum size.
    EXPECT_TRUE(WaitFor([&] { return windows.Shown(program.Pid()).size() == 1; }, kStartTimeout));
    const wxRect rect = windows.Rect(frame);
    EXPECT_GE(rect.width, 1025);
    EXPECT_GE(rect.height, 740);
    KeepPicture(SettledPicture(windows, frame), wxT("Program-started"));
    // The start removed what the crashed run kept, and left the running one's.
    EXPECT_FALSE(wxFileName::DirExists(goneRun));
    EXPECT_TRUE(wxFileName::FileExists(liveRun + wxT("/1.png")));
    EXPECT_TRUE(wxFileName::FileExists(earlierRun + wxT("/1.png")));

    ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit(windows, program, frame, wxT("Program-not-ended"), errors));
    EXPECT_FALSE(MentionsAssert(StandardError(errors))) << StandardError(errors);

    // The untouched shop was left as it was, with no auto-saved copy beside
    // it, and the frame stored its place.
    EXPECT_EQ(std::filesystem::last_write_time(products), copied);
    EXPECT_FALSE(wxFileName::DirExists(shopFolder.File(wxT("AutoSave_Garden Shop"))));
    WithSettings(home, [&](ConfigVLO& config) {
        const WindowRecord stored = config.GetWindowSettings();
        EXPECT_EQ(rect.width, stored.width);
        EXPECT_EQ(rect.height, stored.height);
    });
}

TEST(Program, AShopOpenedAtStartWhoseThemeIsNotInstalledIsToldAboutAndKeepsIt) {
    ProgramHome home;
    TempDir shopFolder;
    const wxString shop = CopySampleShop(shopFolder.Path());
    wxString text = wxString::FromUTF8(test::ReadFile(shop));
    ASSERT_EQ(1, text.Replace(wxT("<style>Meadow</style>"), wxT("<style>Vanished Theme</style>")));
    ASSERT_TRUE(test::WriteFile(shop, std::string(text.utf8_str())));

    // The notice comes once the program has started with the shop.
    ASSERT_NO_FATAL_FAILURE(ExpectANoticeAtStartThenACleanEnd(home, shop, wxT("Program-missing-theme"),
                                                              wxT("Tambrel Vostrell - Garden Shop")));
    // The shop still names its theme.
    EXPECT_TRUE(wxString::FromUTF8(test::ReadFile(shop)).Contains(wxT("<style>Vanished Theme</style>")));
}

// A shop opened at start that this run cannot mark as open (the lock file's
// name is taken by a folder, as another user of a shared folder may leave
// it): the owner hears so as soon as the shop is shown, as after an Open,
// not first at a save; and what is under the name stays.
TEST(Program, AShopOpenedAtStartThatCannotBeMarkedAsOpenSaysSoAtOnce) {
    ProgramHome home;
    TempDir shopFolder;
    const wxString shop = CopySampleShop(shopFolder.Path());
    const wxString lockFolder = shopFolder.File(wxT(".Garden Shop.vlo.lock"));
    ASSERT_TRUE(wxFileName::Mkdir(lockFolder, 0755));

    ASSERT_NO_FATAL_FAILURE(ExpectANoticeAtStartThenACleanEnd(home, shop, wxT("Program-shop-not-marked"),
                                                              wxT("Tambrel Vostrell - Garden Shop")));
    EXPECT_TRUE(wxFileName::DirExists(lockFolder));
}

// The shop named at start, whose folder another user replaced by a link to
// another shop's folder: the program says so once its window shows (which
// folder, whose link, where it leads: the box's picture), opens a new shop
// instead, and the other shop is left as it was.
TEST(Program, AShopWhoseFolderIsAnotherUsersLinkIsToldAtStartAndNotOpened) {
    ProgramHome home;
    TempDir shopFolder, otherFolder;
    const wxString shop = CopySampleShop(shopFolder.Path());
    const wxString other = CopySampleShop(otherFolder.Path());
    const wxString companion = shopFolder.File(wxT("Garden Shop_files"));
    const wxString otherCompanion = otherFolder.File(wxT("Garden Shop_files"));
    ASSERT_EQ(0, ::rename(companion.fn_str(), shopFolder.File(wxT("moved away")).fn_str()));
    ASSERT_EQ(0, ::symlink(otherCompanion.fn_str(), companion.fn_str()));
    ASSERT_EQ(0, ::lchown(companion.fn_str(), 65534, 65534));
    const std::string otherProducts = test::ReadFile(otherCompanion + wxT("/products.xml"));

    // A new shop instead: the frame's title names none.
    ASSERT_NO_FATAL_FAILURE(ExpectANoticeAtStartThenACleanEnd(
        home, shop, wxT("Program-shop-folder-another-users-link"), wxT("Tambrel Vostrell")));
    EXPECT_TRUE(otherProducts == test::ReadFile(otherCompanion + wxT("/products.xml")));
    EXPECT_TRUE(test::ReadFile(other) == test::ReadFile(shop));
}

// The program killed, as a crash ends it.
void Kill(ProgramRun& program) {
    ASSERT_EQ(0, ::kill(program.Pid(), SIGKILL));
    int status = -1;
    ASSERT_TRUE(program.WaitForExit(kExitTimeout, status));
}

// How many groups a groups file holds.
int GroupCount(const wxString& file) {
    wxString text = wxString::FromUTF8(test::ReadFile(file));
    return int(text.Replace(wxT("<category>"), wxT("<category>")));
}

// Keys typed into the program's window: the pointer rests over it (the
// display has no window manager, so the keyboard follows the pointer).
// The key goes once the program has handled the pointer's arrival; what
// the key does is waited for by the caller (the key may close the window).
void TypeInto(ProgramWindows& windows, test::XWindow window, int key, int modifiers) {
    const wxRect rect = windows.Rect(window);
    wxUIActionSimulator input;
    input.MouseMove(wxPoint(rect.x + rect.width / 2, rect.y + 12));
    EXPECT_TRUE(windows.Answers(window, kAnswerTimeout));
    input.Char(key, modifiers);
}

// The program started on the shop: Ctrl+G adds a group to it, and once the
// auto-saved copy's groups file holds `groups` groups the program is killed.
void AddAGroupAndCrash(ProgramWindows& windows, const ProgramHome& home, const wxString& shop,
                       const std::string& errors, const wxString& copyGroups, int groups) {
    ProgramRun program(VOSTRELL_PROGRAM, {Utf8(shop)}, home.Env(), errors);
    ASSERT_TRUE(program.Started());
    const test::XWindow frame = WaitForFrameAlone(windows, program, wxT("Tambrel Vostrell - Garden Shop"));
    ASSERT_TRUE(frame) << StandardError(errors);
    TypeInto(windows, frame, 'g', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return GroupCount(copyGroups) == groups; }, kStartTimeout)) << StandardError(errors);
    ASSERT_NO_FATAL_FAILURE(Kill(program));
}

// The program killed after an auto-save: the next start says that a copy
// of the shop exists and opens it, the copy says what it is, and its save
// replaces the shop it was made from.
TEST(Program, TheStartAfterACrashOffersTheCopyWhoseSaveReplacesTheShop) {
    ProgramHome home;
    WithSettings(home, [](ConfigVLO& config) {
        EXPECT_TRUE(config.SetShowDailyTips(false));
        bool autogeneration = false, loadLastShop = false, autoSave = false;
        int millis = 0;
        wxString skin, language;
        ASSERT_TRUE(config.GetGeneralSettings(autogeneration, loadLastShop, autoSave, millis, skin, language));
        ASSERT_TRUE(config.SetGeneralSettings(autogeneration, loadLastShop, true, 300, skin, language));
    });
    TempDir shopFolder;
    const wxString shop = CopySampleShop(shopFolder.Path());
    const wxString groups = shopFolder.File(wxT("Garden Shop_files/categories.xml"));
    const wxString copy = shopFolder.File(wxT("AutoSave_Garden Shop/AutoSave.vlo"));
    const wxString copyGroups = shopFolder.File(wxT("AutoSave_Garden Shop/AutoSave_files/categories.xml"));
    const int groupsBefore = GroupCount(groups);
    ASSERT_GT(groupsBefore, 0);
    const std::string errors = Utf8(home.dir.File(wxT("stderr.txt")));
    ProgramWindows windows;
    ASSERT_TRUE(windows.Opened());

    {
        ProgramRun program(VOSTRELL_PROGRAM, {Utf8(shop)}, home.Env(), errors);
        ASSERT_TRUE(program.Started());
        const test::XWindow frame = WaitForTitle(windows, program, wxT("Tambrel Vostrell - Garden Shop"));
        ASSERT_TRUE(frame) << StandardError(errors);
        ASSERT_TRUE(WaitFor([&] { return windows.Shown(program.Pid()).size() == 1; }, kStartTimeout));
        // A new category (Ctrl+G), then the auto-save's copy, then a kill.
        TypeInto(windows, frame, 'g', wxMOD_CONTROL);
        ASSERT_TRUE(WaitFor([&] { return GroupCount(copyGroups) > groupsBefore; }, kStartTimeout))
            << StandardError(errors);
        ASSERT_EQ(0, ::kill(program.Pid(), SIGKILL));
        int status = -1;
        ASSERT_TRUE(program.WaitForExit(kExitTimeout, status));
    }
    ASSERT_EQ(groupsBefore, GroupCount(groups));

    ProgramRun program(VOSTRELL_PROGRAM, {Utf8(shop)}, home.Env(), errors);
    ASSERT_TRUE(program.Started());
    const test::XWindow offer = WaitForTitle(windows, program, wxT("Auto-saved copy"));
    ASSERT_TRUE(offer) << StandardError(errors);
    KeepPicture(SettledPicture(windows, offer), wxT("Program-copy-offered"));
    // Yes is the default: Enter opens the copy.
    TypeInto(windows, offer, WXK_RETURN, wxMOD_NONE);
    const test::XWindow frame = WaitForTitle(windows, program, wxT("Tambrel Vostrell - Garden Shop (auto-saved copy)"));
    ASSERT_TRUE(frame) << StandardError(errors);
    ASSERT_TRUE(WaitFor([&] { return windows.Shown(program.Pid()).size() == 1; }, kStartTimeout));
    KeepPicture(windows.Picture(frame), wxT("Program-copy-opened"));
    // Ctrl+S asks whether the copy replaces its shop; Enter says yes.
    TypeInto(windows, frame, 's', wxMOD_CONTROL);
    const test::XWindow question = WaitForTitle(windows, program, wxT("Warning"));
    ASSERT_TRUE(question) << StandardError(errors);
    TypeInto(windows, question, WXK_RETURN, wxMOD_NONE);
    EXPECT_TRUE(WaitFor([&] { return GroupCount(groups) == groupsBefore + 1; }, kStartTimeout));
    EXPECT_TRUE(WaitForTitle(windows, program, wxT("Tambrel Vostrell - Garden Shop")));
    EXPECT_FALSE(wxFileName::Exists(copy));

    // The save's progress has gone (while it shows, the window takes no close).
    EXPECT_TRUE(WaitFor([&] { return windows.Shown(program.Pid()).size() == 1; }, kStartTimeout));
    ASSERT_NO_FATAL_FAILURE(
        CloseAndExpectCleanExit(windows, program, frame, wxT("Program-copy-not-ended"), errors));
    // GTK's note on the allocation of a hidden widget comes with the copy's
    // new, empty category's panel and is no assertion of the program's.
    wxString said = wxString::FromUTF8(StandardError(errors));
    wxArrayString lines = wxSplit(said, '\n');
    said.clear();
    for (const wxString& line : lines)
        if (!line.Contains(wxT("gtk_widget_set_allocation: assertion"))) said += line + wxT("\n");
    EXPECT_FALSE(MentionsAssert(std::string(said.utf8_str()))) << said;
    EXPECT_FALSE(wxFileName::DirExists(shopFolder.File(wxT("AutoSave_Garden Shop"))));
}

// A crash's copy the owner does not open when it is offered stays as it is:
// the shop resumed at the next start (the one the crashed run had opened from
// the command line) auto-saves beside it, a save of the shop leaves it, and
// the start after offers it again. Opened, its own copies go beside the shop
// file, not into the copy's folder.
TEST(Program, ACrashCopyNotOpenedStaysOfferedAndTheCopiesOfAnOpenedOneGoBesideTheShop) {
    ProgramHome home;
    TempDir shopFolder, earlierFolder;
    const wxString shop = CopySampleShop(shopFolder.Path());
    const wxString earlierShop = CopySampleShop(earlierFolder.Path());
    WithSettings(home, [&](ConfigVLO& config) {
        EXPECT_TRUE(config.SetShowDailyTips(false));
        bool autogeneration = false, loadLastShop = false, autoSave = false;
        int millis = 0;
        wxString skin, language;
        ASSERT_TRUE(config.GetGeneralSettings(autogeneration, loadLastShop, autoSave, millis, skin, language));
        ASSERT_TRUE(config.SetGeneralSettings(autogeneration, true, true, 300, skin, language));
        // The shop worked on before the crashed run.
        ASSERT_TRUE(config.AddRecentProject(wxT("Garden Shop"), earlierShop));
    });
    const wxString crashCopy = shopFolder.File(wxT("AutoSave_Garden Shop/"));
    const wxString crashGroups = crashCopy + wxT("AutoSave_files/categories.xml");
    const wxString nextGroups = shopFolder.File(wxT("AutoSave_Garden Shop_2/AutoSave_files/categories.xml"));
    const int groupsInShop = GroupCount(shopFolder.File(wxT("Garden Shop_files/categories.xml")));
    ASSERT_GT(groupsInShop, 0);
    const std::string errors = Utf8(home.dir.File(wxT("stderr.txt")));
    ProgramWindows windows;
    ASSERT_TRUE(windows.Opened());
    wxUIActionSimulator().MouseMove(wxPoint(1590, 1190));

    // The shop named on the command line gets a new group and is auto-saved;
    // then the program is killed.
    ASSERT_NO_FATAL_FAILURE(AddAGroupAndCrash(windows, home, shop, errors, crashGroups, groupsInShop + 1));
    // It was listed among the recent shops as it opened.
    WithSettings(home, [&](ConfigVLO& config) { EXPECT_EQ(shop, config.GetLastProjectPath()); });

    // Started again without a shop named: the crashed run's shop is resumed
    // and its copy offered. The copy is not opened (the box's close button
    // answers No); a new group, auto-saved, then Ctrl+S.
    {
        ProgramRun program(VOSTRELL_PROGRAM, {}, home.Env(), errors);
        ASSERT_TRUE(program.Started());
        const test::XWindow offer = WaitForTitle(windows, program, wxT("Auto-saved copy"));
        ASSERT_TRUE(offer) << StandardError(errors);
        ASSERT_TRUE(CloseUntilGone(windows, program, offer));
        const test::XWindow frame = WaitForFrameAlone(windows, program, wxT("Tambrel Vostrell - Garden Shop"));
        ASSERT_TRUE(frame) << StandardError(errors);
        TypeInto(windows, frame, 'g', wxMOD_CONTROL);
        EXPECT_TRUE(WaitFor([&] { return GroupCount(nextGroups) == groupsInShop + 1; }, kStartTimeout))
            << GroupCount(nextGroups) << " " << GroupCount(crashGroups) << StandardError(errors);
        EXPECT_EQ(groupsInShop + 1, GroupCount(crashGroups));
        TypeInto(windows, frame, 's', wxMOD_CONTROL);
        EXPECT_TRUE(WaitFor(
            [&] { return GroupCount(shopFolder.File(wxT("Garden Shop_files/categories.xml"))) == groupsInShop + 1; },
            kStartTimeout));
        ASSERT_TRUE(WaitForFrameAlone(windows, program, wxT("Tambrel Vostrell - Garden Shop")));
        ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit(windows, program, frame, wxT("Program-declined-not-ended"),
                                                        errors));
    }
    // The crash's work is still there, whole.
    EXPECT_EQ(groupsInShop + 1, GroupCount(crashGroups));
    EXPECT_FALSE(wxFileName::DirExists(shopFolder.File(wxT("AutoSave_Garden Shop_2"))));

    // The next start offers it again; opened (Enter), a new group is
    // auto-saved beside the shop file, not into the copy's folder.
    ProgramRun program(VOSTRELL_PROGRAM, {}, home.Env(), errors);
    ASSERT_TRUE(program.Started());
    const test::XWindow offer = WaitForTitle(windows, program, wxT("Auto-saved copy"));
    ASSERT_TRUE(offer) << StandardError(errors);
    KeepPicture(SettledPicture(windows, offer), wxT("Program-copy-offered-again"));
    TypeInto(windows, offer, WXK_RETURN, wxMOD_NONE);
    const test::XWindow frame = WaitForFrameAlone(windows, program, wxT("Tambrel Vostrell - Garden Shop (auto-saved copy)"));
    ASSERT_TRUE(frame) << StandardError(errors);
    TypeInto(windows, frame, 'g', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return GroupCount(nextGroups) == groupsInShop + 2; }, kStartTimeout))
        << StandardError(errors);
    EXPECT_FALSE(wxFileName::DirExists(crashCopy + wxT("AutoSave_Garden Shop")));
    EXPECT_EQ(groupsInShop + 1, GroupCount(crashGroups));
    ASSERT_NO_FATAL_FAILURE(Kill(program));
}

// The General Settings' auto-save (every `millis` ms, 0: off) and the
// resumption of the last shop at start.
void SetAutoSave(const ProgramHome& home, int millis) {
    WithSettings(home, [&](ConfigVLO& config) {
        EXPECT_TRUE(config.SetShowDailyTips(false));
        bool autogeneration = false, loadLastShop = false, autoSave = false;
        int period = 0;
        wxString skin, language;
        ASSERT_TRUE(config.GetGeneralSettings(autogeneration, loadLastShop, autoSave, period, skin, language));
        ASSERT_TRUE(
            config.SetGeneralSettings(autogeneration, true, millis > 0, millis > 0 ? millis : period, skin, language));
    });
}

// A copy opened after a crash holds work found nowhere else until a copy of
// it is auto-saved or it is saved: the program killed again before that, the
// next start offers it once more, and the shop resumed then auto-saves
// beside it, never over it. Every copy waiting is offered at a start, one
// after the other, also after the owner opened one of them.
TEST(Program, AnOpenedCopyOutlivesASecondCrashAndEveryWaitingCopyIsOfferedAtTheStart) {
    ProgramHome home;
    TempDir shopFolder;
    const wxString shop = CopySampleShop(shopFolder.Path());
    const wxString crashGroups = shopFolder.File(wxT("AutoSave_Garden Shop/AutoSave_files/categories.xml"));
    const wxString nextGroups = shopFolder.File(wxT("AutoSave_Garden Shop_2/AutoSave_files/categories.xml"));
    const int groupsInShop = GroupCount(shopFolder.File(wxT("Garden Shop_files/categories.xml")));
    ASSERT_GT(groupsInShop, 0);
    const std::string errors = Utf8(home.dir.File(wxT("stderr.txt")));
    ProgramWindows windows;
    ASSERT_TRUE(windows.Opened());
    wxUIActionSimulator().MouseMove(wxPoint(1590, 1190));

    // A new group auto-saved, then a crash.
    SetAutoSave(home, 300);
    ASSERT_NO_FATAL_FAILURE(AddAGroupAndCrash(windows, home, shop, errors, crashGroups, groupsInShop + 1));

    // The copy opened when offered (Enter), and the program killed again
    // before a copy of it was auto-saved.
    SetAutoSave(home, 0);
    {
        ProgramRun program(VOSTRELL_PROGRAM, {}, home.Env(), errors);
        ASSERT_TRUE(program.Started());
        const test::XWindow offer = WaitForTitle(windows, program, wxT("Auto-saved copy"));
        ASSERT_TRUE(offer) << StandardError(errors);
        TypeInto(windows, offer, WXK_RETURN, wxMOD_NONE);
        ASSERT_TRUE(WaitForFrameAlone(windows, program, wxT("Tambrel Vostrell - Garden Shop (auto-saved copy)")))
            << StandardError(errors);
        ASSERT_NO_FATAL_FAILURE(Kill(program));
    }

    // Offered again; not opened this time. The shop resumed gets a new
    // group, auto-saved beside the crash's copy, which stays as it was.
    const std::filesystem::path crashCopy = Utf8(shopFolder.File(wxT("AutoSave_Garden Shop/AutoSave.vlo")));
    const auto crashWritten = std::filesystem::last_write_time(crashCopy);
    SetAutoSave(home, 300);
    {
        ProgramRun program(VOSTRELL_PROGRAM, {}, home.Env(), errors);
        ASSERT_TRUE(program.Started());
        const test::XWindow offer = WaitForTitle(windows, program, wxT("Auto-saved copy"));
        ASSERT_TRUE(offer) << "the opened copy was not offered again " << StandardError(errors);
        ASSERT_TRUE(CloseUntilGone(windows, program, offer));
        const test::XWindow frame = WaitForFrameAlone(windows, program, wxT("Tambrel Vostrell - Garden Shop"));
        ASSERT_TRUE(frame) << StandardError(errors);
        TypeInto(windows, frame, 'g', wxMOD_CONTROL);
        EXPECT_TRUE(WaitFor([&] { return GroupCount(nextGroups) == groupsInShop + 1; }, kStartTimeout))
            << GroupCount(nextGroups) << " " << GroupCount(crashGroups) << StandardError(errors);
        ASSERT_NO_FATAL_FAILURE(Kill(program));
    }
    EXPECT_EQ(groupsInShop + 1, GroupCount(crashGroups));
    EXPECT_TRUE(crashWritten == std::filesystem::last_write_time(crashCopy));

    // Two copies wait: the newest is offered and opened (Enter); the older
    // one is offered too, and stays where it is (its close box).
    SetAutoSave(home, 0);
    ProgramRun program(VOSTRELL_PROGRAM, {}, home.Env(), errors);
    ASSERT_TRUE(program.Started());
    const test::XWindow first = WaitForTitle(windows, program, wxT("Auto-saved copy"));
    ASSERT_TRUE(first) << StandardError(errors);
    TypeInto(windows, first, WXK_RETURN, wxMOD_NONE);
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::vector<test::XWindow> shown = windows.Shown(program.Pid());
            return std::find(shown.begin(), shown.end(), first) == shown.end();
        },
        kStartTimeout));
    const test::XWindow second = WaitForTitle(windows, program, wxT("Auto-saved copy"));
    ASSERT_TRUE(second) << "the older copy was not offered " << StandardError(errors);
    KeepPicture(SettledPicture(windows, second), wxT("Program-second-copy-offered"));
    ASSERT_TRUE(CloseUntilGone(windows, program, second));
    EXPECT_TRUE(WaitForFrameAlone(windows, program, wxT("Tambrel Vostrell - Garden Shop (auto-saved copy)")))
        << StandardError(errors);
    EXPECT_TRUE(crashWritten == std::filesystem::last_write_time(crashCopy));
    EXPECT_EQ(groupsInShop + 1, GroupCount(nextGroups));
    ASSERT_NO_FATAL_FAILURE(Kill(program));
}

// A copy opened after a crash is left only with the owner's own answer: with
// "Don't save" remembered for shops, New Shop (Ctrl+N) still asks; the
// question closed (Cancel), the copy stays open, and a second crash leaves it
// to be offered at the next start.
TEST(Program, AnOpenedCopyLeftWithoutAnAnswerIsOfferedAgainAfterTheNextCrash) {
    ProgramHome home;
    TempDir shopFolder;
    const wxString shop = CopySampleShop(shopFolder.Path());
    const wxString crashGroups = shopFolder.File(wxT("AutoSave_Garden Shop/AutoSave_files/categories.xml"));
    const int groupsInShop = GroupCount(shopFolder.File(wxT("Garden Shop_files/categories.xml")));
    const std::string errors = Utf8(home.dir.File(wxT("stderr.txt")));
    ProgramWindows windows;
    ASSERT_TRUE(windows.Opened());
    wxUIActionSimulator().MouseMove(wxPoint(1590, 1190));
    SetAutoSave(home, 300);
    ASSERT_NO_FATAL_FAILURE(AddAGroupAndCrash(windows, home, shop, errors, crashGroups, groupsInShop + 1));
    SetAutoSave(home, 0);
    WithSettings(home, [](ConfigVLO& config) {
        EXPECT_TRUE(config.SetShowSaveProject(false));
        EXPECT_TRUE(config.SetSaveProjectAnswer(ConfigVLO::SaveAnswerDontSave));
    });
    {
        ProgramRun program(VOSTRELL_PROGRAM, {}, home.Env(), errors);
        ASSERT_TRUE(program.Started());
        const test::XWindow offer = WaitForTitle(windows, program, wxT("Auto-saved copy"));
        ASSERT_TRUE(offer) << StandardError(errors);
        TypeInto(windows, offer, WXK_RETURN, wxMOD_NONE);
        const test::XWindow frame =
            WaitForFrameAlone(windows, program, wxT("Tambrel Vostrell - Garden Shop (auto-saved copy)"));
        ASSERT_TRUE(frame) << StandardError(errors);
        TypeInto(windows, frame, 'n', wxMOD_CONTROL);
        const test::XWindow question = WaitForTitle(windows, program, wxT("Warning"));
        ASSERT_TRUE(question) << "leaving the copy asked nothing " << StandardError(errors);
        KeepPicture(SettledPicture(windows, question), wxT("Program-copy-left-asks"));
        ASSERT_TRUE(CloseUntilGone(windows, program, question));
        EXPECT_TRUE(WaitForFrameAlone(windows, program, wxT("Tambrel Vostrell - Garden Shop (auto-saved copy)")))
            << StandardError(errors);
        ASSERT_NO_FATAL_FAILURE(Kill(program));
    }
    ProgramRun program(VOSTRELL_PROGRAM, {}, home.Env(), errors);
    ASSERT_TRUE(program.Started());
    const test::XWindow offer = WaitForTitle(windows, program, wxT("Auto-saved copy"));
    ASSERT_TRUE(offer) << "the opened copy was not offered again " << StandardError(errors);
    EXPECT_EQ(groupsInShop + 1, GroupCount(crashGroups));
    ASSERT_NO_FATAL_FAILURE(Kill(program));
}

// The display's primary selection: the text last selected in any window,
// which a middle click pastes.
wxString PrimarySelection() {
    wxString text;
    wxTheClipboard->UsePrimarySelection(true);
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data)) text = data.GetText();
        wxTheClipboard->Close();
    }
    wxTheClipboard->UsePrimarySelection(false);
    return text;
}

void SetPrimarySelection(const wxString& text) {
    wxTheClipboard->UsePrimarySelection(true);
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
    wxTheClipboard->UsePrimarySelection(false);
}

// The very first start (a fresh settings folder, a new shop, the tips of the
// day over the window), and File > New Shop answered "No": the blank
// product's title field is given the focus before the window has it. Its
// grey hint never becomes selected text, which would read as the owner's
// text and be what a middle click pastes.
TEST(Program, TheFirstStartAndANewShopLeaveNoHintSelected) {
    ProgramHome home;
    const std::string errors = Utf8(home.dir.File(wxT("stderr.txt")));
    ProgramWindows windows;
    ASSERT_TRUE(windows.Opened());
    wxUIActionSimulator().MouseMove(wxPoint(1590, 1190));
    const wxString before = wxT("selected before the start");
    SetPrimarySelection(before);
    ASSERT_EQ(before, PrimarySelection());

    ProgramRun program(VOSTRELL_PROGRAM, {}, home.Env(), errors);
    ASSERT_TRUE(program.Started());
    test::XWindow frame = 0, tips = 0;
    WaitFor(
        [&] {
            for (test::XWindow w : windows.Shown(program.Pid())) {
                const wxString title = windows.Title(w);
                if (title.StartsWith(wxT("Tambrel Vostrell"))) frame = w;
                if (title == wxT("Tips Of The Day")) tips = w;
            }
            return (frame && tips) || !program.Running();
        },
        kStartTimeout);
    ASSERT_TRUE(frame && tips) << StandardError(errors);
    // Checked once the program has handled everything up to now.
    ASSERT_TRUE(windows.Answers(frame, kAnswerTimeout));
    EXPECT_EQ(before, PrimarySelection());

    ASSERT_TRUE(CloseUntilGone(windows, program, tips));
    ASSERT_TRUE(WaitFor([&] { return windows.Shown(program.Pid()).size() == 1; }, kStartTimeout));
    ASSERT_TRUE(windows.Answers(frame, kAnswerTimeout));
    EXPECT_EQ(before, PrimarySelection());
    KeepPicture(SettledPicture(windows, frame), wxT("Program-first-start"));

    // A click into the title (at the top of the properties on the right)
    // and a name typed; File > New Shop (Ctrl+N) asks whether to save, and
    // the owner answers "No" (Right, Enter).
    const wxRect rect = windows.Rect(frame);
    wxUIActionSimulator input;
    input.MouseMove(wxPoint(rect.GetRight() - 160, rect.y + 242));
    ASSERT_TRUE(windows.Answers(frame, kAnswerTimeout));
    input.MouseClick();
    ASSERT_TRUE(windows.Answers(frame, kAnswerTimeout));
    input.Text("Mug");
    ASSERT_TRUE(windows.Answers(frame, kAnswerTimeout));
    SetPrimarySelection(before);
    TypeInto(windows, frame, 'n', wxMOD_CONTROL);
    const test::XWindow question = WaitForTitle(windows, program, wxT("Warning"));
    // Asked only because "Mug" went into the title.
    ASSERT_TRUE(question) << "no question whether to save " << StandardError(errors);
    TypeInto(windows, question, WXK_RIGHT, wxMOD_NONE);
    TypeInto(windows, question, WXK_RETURN, wxMOD_NONE);
    ASSERT_TRUE(WaitFor([&] { return windows.Shown(program.Pid()).size() == 1; }, kStartTimeout));
    ASSERT_TRUE(windows.Answers(frame, kAnswerTimeout));
    EXPECT_EQ(before, PrimarySelection());
    KeepPicture(SettledPicture(windows, frame), wxT("Program-new-shop-after-no"));

    CloseAndExpectCleanExit(windows, program, frame, wxT("Program-first-start-not-ended"), errors);
}

// A new owner's first opening of Shop Settings (a fresh settings folder, the
// tips of the day closed, a new shop, Ctrl+U in the window) is as large as
// every later opening, in each language of the program: the first dialog of
// a run was seen shorter, the currency's note under its list cut.
TEST(Program, ShopSettingsFirstOpensAsLargeAsLater) {
    const std::pair<const wchar_t*, const wchar_t*> languages[] = {
        {L"English", L"Tips Of The Day"}, {L"German", L"Tipps des Tages"}, {L"Spanish", L"Consejos del d\u00eda"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(wxString(language.first).utf8_string());
        ProgramHome home;
        WithSettings(home, [&](ConfigVLO& config) {
            bool autogeneration = false, loadLastShop = false, autoSave = false;
            int millis = 0;
            wxString skin, stored;
            ASSERT_TRUE(config.GetGeneralSettings(autogeneration, loadLastShop, autoSave, millis, skin, stored));
            ASSERT_TRUE(
                config.SetGeneralSettings(autogeneration, loadLastShop, autoSave, millis, skin, language.first));
        });
        const std::string errors = Utf8(home.dir.File(wxT("stderr.txt")));
        ProgramWindows windows;
        ASSERT_TRUE(windows.Opened());
        wxUIActionSimulator().MouseMove(wxPoint(1590, 1190));
        ProgramRun program(VOSTRELL_PROGRAM, {}, home.Env(), errors);
        ASSERT_TRUE(program.Started());
        // The tips of the day come first; the owner closes them.
        test::XWindow frame = 0, tips = 0;
        WaitFor(
            [&] {
                for (test::XWindow w : windows.Shown(program.Pid())) {
                    const wxString title = windows.Title(w);
                    if (title.StartsWith(wxT("Tambrel Vostrell"))) frame = w;
                    if (title == language.second) tips = w;
                }
                return (frame && tips) || !program.Running();
            },
            kStartTimeout);
        ASSERT_TRUE(frame && tips) << StandardError(errors);
        ASSERT_TRUE(CloseUntilGone(windows, program, tips));
        ASSERT_TRUE(WaitFor([&] { return windows.Shown(program.Pid()).size() == 1; }, kStartTimeout));
        std::vector<wxSize> openings;
        for (int opening = 1; opening <= 2; ++opening) {
            TypeInto(windows, frame, 'u', wxMOD_CONTROL);
            test::XWindow dialog = 0;
            ASSERT_TRUE(WaitFor(
                [&] {
                    for (test::XWindow w : windows.Shown(program.Pid()))
                        if (w != frame) dialog = w;
                    return dialog != 0 || !program.Running();
                },
                kStartTimeout))
                << StandardError(errors);
            ASSERT_TRUE(dialog) << StandardError(errors);
            KeepPicture(SettledPicture(windows, dialog),
                        wxString::Format(wxT("Program-shop-settings-%s-%d"), wxString(language.first).Lower(), opening));
            openings.push_back(windows.Rect(dialog).GetSize());
            ASSERT_TRUE(CloseUntilGone(windows, program, dialog));
        }
        EXPECT_EQ(openings[1], openings[0]) << openings[0].x << "x" << openings[0].y << " at first, then "
                                            << openings[1].x << "x" << openings[1].y;
        ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit(
            windows, program, frame, wxT("Program-shop-settings-not-ended-") + wxString(language.first), errors));
    }
}

TEST(Program, AStartWithoutUsableTemplatesShowsItsErrorAndEnds) {
    ProgramHome home;
    // The installed data without any template folder.
    TempDir data;
    const wxString installed = test::DataDir();
    wxDir dir(installed);
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) {
        if (name == wxT("themes") || name.StartsWith(wxT("styles_"))) continue;
        std::filesystem::create_symlink(Utf8(installed + wxT("/") + name),
                                        Utf8(data.Path() + wxT("/") + name));
    }
    std::map<std::string, std::string> env = home.Env();
    env["VOSTRELL_DATA_DIR"] = Utf8(data.Path());
    const std::string errors = Utf8(home.dir.File(wxT("stderr.txt")));

    ProgramWindows windows;
    ASSERT_TRUE(windows.Opened());
    ProgramRun program(VOSTRELL_PROGRAM, {}, env, errors);
    ASSERT_TRUE(program.Started());

    // Every message is an error box; each is answered, and no main window
    // ever opens.
    int errorBoxes = 0;
    bool mainWindow = false;
    WaitFor(
        [&] {
            for (test::XWindow w : windows.Shown(program.Pid())) {
                const wxString title = windows.Title(w);
                if (title.Contains(wxT("Vostrell"))) mainWindow = true;
                if (title == wxT("Error")) {
                    if (errorBoxes == 0) KeepPicture(SettledPicture(windows, w), wxT("Program-no-templates"));
                    ++errorBoxes;
                    EXPECT_TRUE(CloseUntilGone(windows, program, w));
                }
            }
            return !program.Running();
        },
        kStartTimeout);
    int status = -1;
    ASSERT_TRUE(program.WaitForExit(kExitTimeout, status)) << "still running";
    EXPECT_GE(errorBoxes, 1);
    EXPECT_FALSE(mainWindow);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(0, WEXITSTATUS(status));
    EXPECT_FALSE(MentionsAssert(StandardError(errors))) << StandardError(errors);
}


// Where the next run's main window comes up: two runs on one display must
// not cover each other's title bar, which the keys are typed over.
void PlaceNextWindow(const ProgramHome& home, int left, int top) {
    WithSettings(home, [&](ConfigVLO& config) {
        WindowRecord window;
        window.wxID = 10007;  // the main frame's record
        window.leftPos = left;
        window.topPos = top;
        window.width = 1050;
        window.height = 750;
        EXPECT_TRUE(config.SetWindowSettings(window));
    });
}

// The names in a folder.
std::vector<wxString> Entries(const wxString& folder) {
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name); more; more = dir.GetNext(&name)) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// Two runs of the program on one shop, each its own process. Run 1 opens
// the copy a crash left (its pictures in the copy's own folder) and
// auto-saves; run 2 opens the shop itself and is told that run 1 has it
// open. Run 2's copies go elsewhere: the copy run 1 shows keeps every
// picture, and run 1's save of it over the shop succeeds. Run 2's save is
// asked about first, the shop having been saved by run 1 since run 2
// opened it; its close box keeps run 1's work.
TEST(Program, TwoRunsOnOneShopNeitherTakeTheOthersPicturesNorSaveOverItsWorkUnasked) {
    ProgramHome home;
    TempDir shopFolder;
    const wxString shop = CopySampleShop(shopFolder.Path());
    const wxString crashCopy = shopFolder.File(wxT("AutoSave_Garden Shop/"));
    const wxString crashGroups = crashCopy + wxT("AutoSave_files/categories.xml");
    const wxString run1Groups = shopFolder.File(wxT("AutoSave_Garden Shop_2/AutoSave_files/categories.xml"));
    const wxString shopGroups = shopFolder.File(wxT("Garden Shop_files/categories.xml"));
    const int groupsInShop = GroupCount(shopGroups);
    ASSERT_GT(groupsInShop, 0);
    const std::string errors = Utf8(home.dir.File(wxT("stderr.txt")));
    const std::string errors2 = Utf8(home.dir.File(wxT("stderr2.txt")));
    ProgramWindows windows;
    ASSERT_TRUE(windows.Opened());
    wxUIActionSimulator().MouseMove(wxPoint(1590, 1190));

    SetAutoSave(home, 300);
    PlaceNextWindow(home, 0, 0);
    ASSERT_NO_FATAL_FAILURE(AddAGroupAndCrash(windows, home, shop, errors, crashGroups, groupsInShop + 1));
    const std::vector<wxString> crashPictures = Entries(crashCopy + wxT("AutoSave_files/pictures"));
    ASSERT_FALSE(crashPictures.empty()) << "the copy carries no picture";

    // Run 1 opens the copy when offered (Enter) and gets a group more.
    PlaceNextWindow(home, 0, 0);
    ProgramRun run1(VOSTRELL_PROGRAM, {Utf8(shop)}, home.Env(), errors);
    ASSERT_TRUE(run1.Started());
    const test::XWindow offer = WaitForTitle(windows, run1, wxT("Auto-saved copy"));
    ASSERT_TRUE(offer) << StandardError(errors);
    TypeInto(windows, offer, WXK_RETURN, wxMOD_NONE);
    const test::XWindow frame1 =
        WaitForFrameAlone(windows, run1, wxT("Tambrel Vostrell - Garden Shop (auto-saved copy)"));
    ASSERT_TRUE(frame1) << StandardError(errors);
    TypeInto(windows, frame1, 'g', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return GroupCount(run1Groups) == groupsInShop + 2; }, kStartTimeout))
        << StandardError(errors);
    const std::string crashProducts = test::ReadFile(crashCopy + wxT("AutoSave_files/products.xml"));

    // Run 2 opens the shop itself, beside run 1's window: it says that run
    // 1 has the shop open.
    PlaceNextWindow(home, 550, 440);
    ProgramRun run2(VOSTRELL_PROGRAM, {Utf8(shop)}, home.Env(), errors2);
    ASSERT_TRUE(run2.Started());
    test::XWindow frame2 = 0;
    ASSERT_NO_FATAL_FAILURE(CloseTheNoticeAtStart(windows, run2, wxT("Program-shop-open-in-another-run"),
                                                  wxT("Tambrel Vostrell - Garden Shop"), errors2, frame2));
    // Its own work auto-saved: into a folder of its own.
    TypeInto(windows, frame2, 'g', wxMOD_CONTROL);
    const wxString run2Groups = shopFolder.File(wxT("AutoSave_Garden Shop_3/AutoSave_files/categories.xml"));
    ASSERT_TRUE(WaitFor([&] { return GroupCount(run2Groups) == groupsInShop + 1; }, kStartTimeout))
        << StandardError(errors2);
    EXPECT_EQ(crashProducts, test::ReadFile(crashCopy + wxT("AutoSave_files/products.xml")));
    EXPECT_EQ(crashPictures, Entries(crashCopy + wxT("AutoSave_files/pictures")));
    EXPECT_EQ(groupsInShop + 2, GroupCount(run1Groups));

    // Run 1 saves the copy over its shop (Ctrl+S, Enter): saved whole.
    TypeInto(windows, frame1, 's', wxMOD_CONTROL);
    const test::XWindow replace = WaitForTitle(windows, run1, wxT("Warning"));
    ASSERT_TRUE(replace) << StandardError(errors);
    TypeInto(windows, replace, WXK_RETURN, wxMOD_NONE);
    EXPECT_TRUE(WaitFor([&] { return GroupCount(shopGroups) == groupsInShop + 2; }, kStartTimeout))
        << StandardError(errors);
    EXPECT_TRUE(WaitForFrameAlone(windows, run1, wxT("Tambrel Vostrell - Garden Shop")))
        << "the save of the copy did not end well " << StandardError(errors);

    // Run 2's Ctrl+S asks first; its close box saves nothing.
    TypeInto(windows, frame2, 's', wxMOD_CONTROL);
    const test::XWindow question = WaitForTitle(windows, run2, wxT("Warning"));
    ASSERT_TRUE(question) << StandardError(errors2);
    KeepPicture(SettledPicture(windows, question), wxT("Program-shop-saved-elsewhere"));
    ASSERT_TRUE(CloseUntilGone(windows, run2, question));
    EXPECT_TRUE(WaitForFrameAlone(windows, run2, wxT("Tambrel Vostrell - Garden Shop")));
    EXPECT_EQ(groupsInShop + 2, GroupCount(shopGroups));

    ASSERT_NO_FATAL_FAILURE(Kill(run2));
    ASSERT_NO_FATAL_FAILURE(Kill(run1));
    EXPECT_FALSE(MentionsAssert(StandardError(errors2))) << StandardError(errors2);
}

// Another program holds the lock of the file beside the shop (anyone who may
// read the shop's folder may, for as long as they like): the window opens
// after a short wait and says once that it cannot mark the shop as open;
// the auto-save keeps writing, the window answers, Ctrl+S saves and says
// nothing more, and the close ends the program.
TEST(Program, AShopWhoseLockAnotherProgramHoldsOpensSavesAndAutoSaves) {
    ProgramHome home;
    SetAutoSave(home, 300);
    TempDir shopFolder;
    const wxString shop = CopySampleShop(shopFolder.Path());
    const wxString copyGroups = shopFolder.File(wxT("AutoSave_Garden Shop/AutoSave_files/categories.xml"));
    const wxString shopGroups = shopFolder.File(wxT("Garden Shop_files/categories.xml"));
    const int groupsInShop = GroupCount(shopGroups);
    test::HeldLock held(shopFolder.File(wxT(".Garden Shop.vlo.lock")));
    ASSERT_TRUE(held.Held());
    const std::string errors = Utf8(home.dir.File(wxT("stderr.txt")));
    ProgramWindows windows;
    ASSERT_TRUE(windows.Opened());
    wxUIActionSimulator().MouseMove(wxPoint(1590, 1190));
    ProgramRun program(VOSTRELL_PROGRAM, {Utf8(shop)}, home.Env(), errors);
    ASSERT_TRUE(program.Started());

    // The notice is drawn between two auto-saves.
    test::XWindow frame = 0;
    ASSERT_NO_FATAL_FAILURE(CloseTheNoticeAtStart(windows, program, wxT("Program-shop-lock-held-elsewhere"),
                                                  wxT("Tambrel Vostrell - Garden Shop"), errors, frame));

    TypeInto(windows, frame, 'g', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return GroupCount(copyGroups) == groupsInShop + 1; }, kStartTimeout))
        << "no auto-save" << StandardError(errors);
    TypeInto(windows, frame, 's', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return GroupCount(shopGroups) == groupsInShop + 1; }, kStartTimeout))
        << "not saved" << StandardError(errors);
    // The save's progress goes, and no notice follows it.
    EXPECT_TRUE(WaitForFrameAlone(windows, program, wxT("Tambrel Vostrell - Garden Shop")));
    EXPECT_TRUE(windows.Answers(frame, kAnswerTimeout));
    for (test::XWindow w : windows.Shown(program.Pid()))
        EXPECT_NE(wxT("Warning"), windows.Title(w)) << "told again at the save";
    ASSERT_NO_FATAL_FAILURE(
        CloseAndExpectCleanExit(windows, program, frame, wxT("Program-shop-lock-held-not-ended"), errors));
    EXPECT_FALSE(MentionsAssert(StandardError(errors))) << StandardError(errors);
}

}  // namespace
}  // namespace vostrell
