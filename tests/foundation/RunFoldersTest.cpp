// The private folders of a run in a temporary folder that runs of other
// process spaces or computers may share (a sandbox keeping the home folder,
// a home folder shared over the network): named so that no two runs that go
// share one, and judged gone only when their run has certainly ended; a run
// that cannot be asked counts while it renews its folder.
#include "foundation/ProcessSpace.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vostrell;
using namespace vostrell::test;

namespace {

// A process that goes until it is ended.
struct Sleeper {
    pid_t pid = ::fork();
    Sleeper() {
        if (pid == 0)
            for (;;) ::pause();
    }
    ~Sleeper() { End(); }
    void End() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

pid_t EndedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// Gives the path the modification time `when`.
bool Stamp(const wxString& path, time_t when) {
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    return ::utimensat(AT_FDCWD, path.fn_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

struct Space {
    wxString boot, ns, machine;
};

Space ThisSpaceParts() {
    const wxString space = processspace::ThisSpace();
    Space parts;
    parts.boot = space.BeforeFirst('/');
    for (wxUniChar c : space.AfterFirst('/').BeforeFirst('/'))
        if (c >= '0' && c <= '9') parts.ns += c;
    parts.machine = space.AfterFirst('/').AfterFirst('/');
    return parts;
}

class RunFolders : public ::testing::Test {
protected:
    void TearDown() override { processspace::SetTimingForTests(std::chrono::minutes(2), 10 * 60); }
    TempDir folders;
};

TEST_F(RunFolders, AFolderIsTakenForGoneOnlyWhenItsRunHasCertainlyEnded) {
    ASSERT_TRUE(processspace::ToldInFull(processspace::ThisSpace())) << processspace::ThisSpace();
    const Space mine = ThisSpaceParts();
    ASSERT_EQ(32u, mine.machine.length()) << "this computer tells no identity: " << processspace::ThisSpace();
    Sleeper live;
    const wxString livePid = wxString::Format(wxT("%d"), int(live.pid));
    const wxString liveStart = processspace::ProcessStart(livePid);
    ASSERT_FALSE(liveStart.empty());
    const wxString ended = wxString::Format(wxT("%d"), int(EndedProcess()));
    const auto name = [](const wxString& pid, const wxString& start, const wxString& ns, const wxString& boot,
                         const wxString& machine) {
        return pid + wxT("_") + start + wxT("_") + ns + wxT("_") + boot + wxT("_") + machine;
    };
    // An earlier version's name: no computer.
    const auto earlier = [](const wxString& pid, const wxString& start, const wxString& ns, const wxString& boot) {
        return pid + wxT("_") + start + wxT("_") + ns + wxT("_") + boot;
    };
    const wxString otherBoot = wxT("a1b2c3d4-0000-4000-8000-000000000001");
    const wxString otherComputer = wxT("0123456789abcdef0123456789abcdef");
    const time_t now = time(nullptr);
    const time_t lately = now - 30;
    const time_t longAgo = now - processspace::ExpiryTime() - 60;
    const time_t farAhead = now + 30 * 24 * 3600;
    const struct {
        const char* what;
        wxString name;
        time_t renewed;  // the folder's last change
        bool ended;
    } rows[] = {
        {"this run's own", processspace::RunFolderName(), longAgo, false},
        {"a run of this space that goes", name(livePid, liveStart, mine.ns, mine.boot, mine.machine), longAgo, false},
        {"a run of this space that ended", name(ended, liveStart, mine.ns, mine.boot, mine.machine), lately, true},
        {"another process under the number of a run that ended",
         name(livePid, liveStart + wxT("1"), mine.ns, mine.boot, mine.machine), lately, true},
        {"a run of another namespace of this boot", name(ended, wxT("5"), wxT("4026532999"), mine.boot, mine.machine),
         longAgo, false},
        {"a run whose namespace could not be told", name(ended, wxT("5"), wxT("u1234abcd"), mine.boot, mine.machine),
         longAgo, false},
        {"a run of another boot of this computer", name(livePid, liveStart, mine.ns, otherBoot, mine.machine), lately,
         true},
        // Another computer sharing the folder: its processes and boots are
        // its own; it renews its folder while it goes.
        {"a run of another computer, renewed lately", name(livePid, liveStart, mine.ns, otherBoot, otherComputer),
         lately, false},
        {"a run of another computer, its number that of no run here",
         name(ended, liveStart, mine.ns, otherBoot, otherComputer), lately, false},
        {"a run of another computer, not renewed for long", name(livePid, liveStart, mine.ns, otherBoot, otherComputer),
         longAgo, true},
        {"a run of another computer, a clock far ahead", name(livePid, liveStart, mine.ns, otherBoot, otherComputer),
         farAhead, true},
        {"a run of another boot whose computer could not be told, renewed lately",
         name(ended, wxT("5"), mine.ns, otherBoot, wxT("x")), lately, false},
        {"a run of another boot whose computer could not be told, not renewed for long",
         name(ended, wxT("5"), mine.ns, otherBoot, wxT("x")), longAgo, true},
        {"a run whose boot could not be told, renewed lately", name(ended, wxT("5"), mine.ns, wxT("x"), wxT("x")),
         lately, false},
        {"a run whose boot could not be told, not renewed for long",
         name(ended, wxT("5"), mine.ns, wxT("x"), wxT("x")), longAgo, true},
        // An earlier version's names: what cannot be placed on this boot
        // may be another computer's, and stays.
        {"an earlier version's run of this space that ended", earlier(ended, liveStart, mine.ns, mine.boot), longAgo,
         true},
        {"an earlier version's run of this space that goes", earlier(livePid, liveStart, mine.ns, mine.boot), longAgo,
         false},
        {"an earlier version's run of another boot", earlier(livePid, liveStart, mine.ns, otherBoot), longAgo, false},
        {"an earlier version's run of the process alone, no such process here", ended, longAgo, false},
        {"an earlier version's run of the process alone that goes", livePid, longAgo, false},
        {"an earlier version's name of this process", wxString::Format(wxT("%d"), int(::getpid())), longAgo, false},
        {"no name of the program's", wxT("notes"), longAgo, false},
        {"three parts", wxT("1_2_3"), longAgo, false},
        {"six parts", name(ended, wxT("5"), mine.ns, otherBoot, otherComputer) + wxT("_7"), longAgo, false},
        {"empty", wxString(), longAgo, false},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const wxString folder = folders.File(wxString::Format(wxT("run%d"), ++n));
        ASSERT_EQ(0, ::mkdir(folder.fn_str(), 0700));
        ASSERT_TRUE(Stamp(folder, row.renewed));
        EXPECT_EQ(row.ended, processspace::RunOfFolderEnded(row.name, folder)) << row.name;
    }
    live.End();
    EXPECT_TRUE(processspace::RunOfFolderEnded(name(livePid, liveStart, mine.ns, mine.boot, mine.machine),
                                               folders.File(wxT("run2"))));
}

// How a run's process space is judged: asked here, going until this
// computer starts again, ended with its boot, or judged by its renewal.
TEST_F(RunFolders, ARunOfAnotherComputerIsJudgedByItsRenewalAndOneOfAnEarlierBootOfThisOneHasEnded) {
    const Space mine = ThisSpaceParts();
    ASSERT_FALSE(mine.machine.empty()) << processspace::ThisSpace();
    const wxString otherBoot = wxT("a1b2c3d4-0000-4000-8000-000000000001");
    const wxString ns = wxT("pid:[") + mine.ns + wxT("]");
    using J = processspace::Judgement;
    const struct {
        const char* what;
        wxString space;
        J judgement;
    } rows[] = {
        {"this space", processspace::ThisSpace(), J::AskTheProcess},
        {"this space as an earlier version wrote it", mine.boot + wxT("/") + ns, J::AskTheProcess},
        {"another namespace of this boot", mine.boot + wxT("/pid:[4026532999]/") + mine.machine, J::Goes},
        {"this boot, its namespace not told", mine.boot + wxT("/?/") + mine.machine, J::Goes},
        {"another boot of this computer", otherBoot + wxT("/") + ns + wxT("/") + mine.machine, J::Ended},
        {"another boot of this computer, its namespace not told", otherBoot + wxT("/?/") + mine.machine, J::Ended},
        {"another computer", otherBoot + wxT("/") + ns + wxT("/0123456789abcdef0123456789abcdef"), J::ByItsRenewal},
        {"another boot, as an earlier version wrote it", otherBoot + wxT("/") + ns, J::ByItsRenewal},
        {"nothing told", wxT("?"), J::ByItsRenewal},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(int(row.judgement), int(processspace::JudgementOf(row.space))) << row.space;
        EXPECT_EQ(row.judgement == J::AskTheProcess, processspace::CanAsk(row.space));
    }
    // A run that cannot tell its own computer places no other boot on it.
    processspace::SetSpaceForTests(mine.boot + wxT("/") + ns);
    EXPECT_EQ(int(J::ByItsRenewal),
              int(processspace::JudgementOf(otherBoot + wxT("/") + ns + wxT("/") + mine.machine)));
    processspace::SetSpaceForTests(wxString());
}

// A run renews its folders while it goes, and forgets one that is gone.
TEST_F(RunFolders, ARunRenewsItsFoldersWhileItGoes) {
    processspace::SetTimingForTests(std::chrono::milliseconds(50), 2);
    const wxString kept = folders.File(wxT("kept"));
    const wxString gone = folders.File(wxT("gone"));
    ASSERT_EQ(0, ::mkdir(kept.fn_str(), 0700));
    ASSERT_EQ(0, ::mkdir(gone.fn_str(), 0700));
    const time_t longAgo = time(nullptr) - 3600;
    ASSERT_TRUE(Stamp(kept, longAgo));
    ASSERT_FALSE(processspace::PathRenewedLately(kept));
    std::atomic<int> calls{0};
    processspace::KeepRenewingWith(wxT("RunFoldersTest"), [&calls] { ++calls; });
    processspace::KeepRenewing(gone);
    ASSERT_EQ(0, ::rmdir(gone.fn_str()));
    processspace::KeepRenewing(kept);
    EXPECT_TRUE(PumpUntil([&] { return processspace::PathRenewedLately(kept) && calls.load() >= 2; }));
    processspace::KeepRenewingWith(wxT("RunFoldersTest"), nullptr);
    // A folder gone is not made again by a renewal.
    EXPECT_FALSE(wxFileName::DirExists(gone));
    // Renewed again after it was set back.
    ASSERT_TRUE(Stamp(kept, longAgo));
    EXPECT_TRUE(PumpUntil([&] { return processspace::PathRenewedLately(kept); }));
}

// This run's name tells its process, start, namespace, boot and computer; a
// process forked from it is another run with a name of its own.
TEST_F(RunFolders, EachRunHasANameOfItsOwn) {
    const wxString mine = processspace::RunFolderName();
    const wxString run = processspace::ThisRun();
    const Space parts = ThisSpaceParts();
    EXPECT_TRUE(mine.StartsWith(run.BeforeFirst(':') + wxT("_") + run.AfterFirst(':') + wxT("_"))) << mine;
    EXPECT_TRUE(mine.EndsWith(wxT("_") + parts.ns + wxT("_") + parts.boot + wxT("_") + parts.machine)) << mine;
    int pipeEnds[2];
    ASSERT_EQ(0, ::pipe(pipeEnds));
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string name(processspace::RunFolderName().utf8_str());
        const bool written = ::write(pipeEnds[1], name.data(), name.size()) == ssize_t(name.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    char buffer[256] = {0};
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer - 1);
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    ASSERT_GT(got, 0);
    const wxString childs = wxString::FromUTF8(buffer, size_t(got));
    EXPECT_NE(mine, childs);
    EXPECT_TRUE(childs.StartsWith(wxString::Format(wxT("%d_"), int(child)))) << childs;
}

}  // namespace
