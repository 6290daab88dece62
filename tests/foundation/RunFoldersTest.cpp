// The private folders of a run in a temporary folder that runs of other
// process spaces may share (a sandbox keeping the home folder): named so
// that no two runs that go share one, and judged gone only when their run
// has certainly ended.
#include "foundation/ProcessSpace.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

using namespace vostrell;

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

TEST(RunFolders, AFolderIsTakenForGoneOnlyWhenItsRunHasCertainlyEnded) {
    const wxString space = processspace::ThisSpace();
    ASSERT_TRUE(processspace::ToldInFull(space)) << space;
    const wxString boot = space.BeforeFirst('/');
    wxString ns;
    for (wxUniChar c : space.AfterFirst('/'))
        if (c >= '0' && c <= '9') ns += c;
    Sleeper live;
    const wxString livePid = wxString::Format(wxT("%d"), int(live.pid));
    const wxString liveStart = processspace::ProcessStart(livePid);
    ASSERT_FALSE(liveStart.empty());
    const wxString ended = wxString::Format(wxT("%d"), int(EndedProcess()));
    const auto name = [](const wxString& pid, const wxString& start, const wxString& nsPart, const wxString& bootPart) {
        return pid + wxT("_") + start + wxT("_") + nsPart + wxT("_") + bootPart;
    };
    const wxString otherBoot = wxT("a1b2c3d4-0000-4000-8000-000000000001");
    const struct {
        const char* what;
        wxString name;
        bool ended;
    } rows[] = {
        {"this run's own", processspace::RunFolderName(), false},
        {"a run of this space that goes", name(livePid, liveStart, ns, boot), false},
        {"a run of this space that ended", name(ended, liveStart, ns, boot), true},
        {"another process under the number of a run that ended", name(livePid, liveStart + wxT("1"), ns, boot), true},
        {"a run of another namespace of this boot", name(ended, wxT("5"), wxT("4026532999"), boot), false},
        {"a run whose namespace could not be told", name(ended, wxT("5"), wxT("u1234abcd"), boot), false},
        {"a run of another boot", name(livePid, liveStart, ns, otherBoot), true},
        {"a run whose boot could not be told", name(ended, wxT("5"), ns, wxT("x")), false},
        {"an earlier version's run that ended", ended, true},
        {"an earlier version's run that goes", livePid, false},
        {"an earlier version's name of this process", wxString::Format(wxT("%d"), int(::getpid())), false},
        {"no name of the program's", wxT("notes"), false},
        {"three parts", wxT("1_2_3"), false},
        {"empty", wxString(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.ended, processspace::RunOfFolderEnded(row.name)) << row.name;
    }
    live.End();
    EXPECT_TRUE(processspace::RunOfFolderEnded(name(livePid, liveStart, ns, boot)));
}

// This run's name tells its process, start, namespace and boot; a process
// forked from it is another run with a name of its own.
TEST(RunFolders, EachRunHasANameOfItsOwn) {
    const wxString mine = processspace::RunFolderName();
    const wxString run = processspace::ThisRun();
    EXPECT_TRUE(mine.StartsWith(run.BeforeFirst(':') + wxT("_") + run.AfterFirst(':') + wxT("_"))) << mine;
    EXPECT_TRUE(mine.EndsWith(wxT("_") + processspace::ThisSpace().BeforeFirst('/'))) << mine;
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
