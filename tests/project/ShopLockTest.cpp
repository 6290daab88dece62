// The lines beside a shop file that tell which runs have it open: a run of
// this process space counts while it goes, any other (another computer, a
// sandbox here) while it renews its line, and a run renews its own while it
// holds the shop. Every one who may write the shop's folder may write a line,
// and a run whose line cannot be written says so.
#include "LiveRun.h"
#include "support/HeldLock.h"
#include "support/TestEnv.h"

#include "foundation/BoundedLock.h"
#include "project/AutoSaveCopies.h"
#include "foundation/ProcessSpace.h"
#include "project/ShopLock.h"
#include "foundation/TextHelpers.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <cerrno>
#include <csignal>
#include <ctime>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vostrell;
using namespace vostrell::test;
using vostrell::autosave::CopyRegistry;

namespace {

wxString ThisComputer() {
    char name[256] = {0};
    ::gethostname(name, sizeof name - 1);
    return wxString::FromUTF8(name);
}

class ShopLockTest : public ::testing::Test {
protected:
    void TearDown() override {
        shoplock::SetHostForTests(wxString());
        processspace::SetSpaceForTests(wxString());
        shoplock::SetLockCallForTests(nullptr);
        shoplock::SetWriteCallForTests(nullptr);
        shoplock::SetTimingForTests(std::chrono::minutes(2), 10 * 60);
        CopyRegistry::SetSessionForTests(wxString());
        boundedlock::SetLimitForTests(std::chrono::seconds(2));
    }
    // A line as this version writes it, or as an earlier one did (no
    // process space).
    wxString Line(const wxString& session, const wxString& host, time_t since, time_t renewed,
                  const wxString& space = kElsewhere) {
        return session + wxT("\towner\t") + host +
               wxString::Format(wxT("\t%lld\t%lld"), (long long)since, (long long)renewed) +
               (space.empty() ? wxString() : wxT("\t") + space) + wxT("\n");
    }
    // The process space of another computer, or of a sandbox here.
    static constexpr const wxChar* kElsewhere = wxT("a1b2c3d4-0000-4000-8000-000000000001/pid:[4026532999]");
    TempDir folder;
    const wxString shop = folder.File(wxT("Garden Shop.vlo"));
};

// Which lines of a lock file count as runs that have the shop open.
TEST_F(ShopLockTest, ALineCountsWhileItsRunGoesOrWhileItIsRenewed) {
    LiveRun live;
    const time_t now = time(nullptr);
    const time_t stale = now - shoplock::ExpiryTime() - 60;
    const struct {
        const char* what;
        wxString line;
        bool counts;
    } rows[] = {
        {"another computer, renewed a moment ago", Line(wxT("100:1"), wxT("far-away"), stale, now - 5), true},
        {"another computer, not renewed for long", Line(wxT("100:1"), wxT("far-away"), stale, stale), false},
        {"another computer, an earlier version's line of long ago",
         wxString(wxT("100:1\towner\tfar-away\t")) + wxString::Format(wxT("%lld\n"), (long long)stale), false},
        {"another computer, an earlier version's line of now",
         wxString(wxT("100:1\towner\tfar-away\t")) + wxString::Format(wxT("%lld\n"), (long long)now), true},
        {"another computer, a clock a little ahead", Line(wxT("100:1"), wxT("far-away"), now + 60, now + 60), true},
        {"another computer, a clock far ahead", Line(wxT("100:1"), wxT("far-away"), now + 30 * 24 * 3600,
                                                     now + 30 * 24 * 3600),
         false},
        {"this process space, a run that is gone",
         Line(wxT("999999999:1"), ThisComputer(), now, now, processspace::ThisSpace()), false},
        // A run of this process space is asked, whatever its line says.
        {"this process space, a run that goes, not renewed",
         Line(live.Session(), ThisComputer(), stale, stale, processspace::ThisSpace()), true},
        // This computer's name says nothing of the process: a sandbox, or a
        // computer that goes by the same name.
        {"another process space of this name, renewed a moment ago",
         Line(wxT("1:5"), ThisComputer(), stale, now - 5), true},
        {"another process space of this name, not renewed for long", Line(wxT("1:5"), ThisComputer(), stale, stale),
         false},
        {"another process space, its number that of a run here, not renewed",
         Line(live.Session(), ThisComputer(), stale, stale), false},
        // An earlier version's line of this computer's name counts while its
        // run here goes or while it is renewed.
        {"an earlier version's line of this name, its run here goes",
         Line(live.Session(), ThisComputer(), stale, stale, wxString()), true},
        {"an earlier version's line of this name, renewed a moment ago",
         Line(wxT("1:5"), ThisComputer(), stale, now - 5, wxString()), true},
        {"an earlier version's line of this name, neither",
         Line(wxT("999999999:1"), ThisComputer(), stale, stale, wxString()), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(WriteFile(shoplock::LockFileOf(shop), std::string(row.line.utf8_str())));
        const std::vector<shoplock::Holder> others = shoplock::Others(shop);
        EXPECT_EQ(row.counts ? 1u : 0u, others.size());
        EXPECT_EQ(row.counts, shoplock::OthersMayHold(shop));
        // A run that takes the shop, and one that leaves it, drop what does
        // not count, and only that.
        EXPECT_EQ(row.counts ? 1u : 0u, shoplock::Hold(shop).size());
        EXPECT_EQ(row.counts ? 1u : 0u, shoplock::Others(shop).size());
        shoplock::Release(shop);
        EXPECT_EQ(row.counts, wxFileName::FileExists(shoplock::LockFileOf(shop)));
        EXPECT_EQ(row.counts ? 1u : 0u, shoplock::Others(shop).size());
    }
}

// A run on another computer that holds the shop longer than the expiry
// still counts: it renews its line.
TEST_F(ShopLockTest, ARunThatHoldsTheShopRenewsItsLineAndStaysCountedPastTheExpiry) {
    shoplock::SetTimingForTests(std::chrono::milliseconds(100), 2);
    // The other computer's run (a process never asks the other computer).
    shoplock::SetHostForTests(wxT("far-away"));
    processspace::SetSpaceForTests(kElsewhere);
    CopyRegistry::SetSessionForTests(wxT("4242:7"));
    ASSERT_TRUE(shoplock::Hold(shop).empty());
    shoplock::SetHostForTests(wxString());
    processspace::SetSpaceForTests(wxString());
    CopyRegistry::SetSessionForTests(wxString());

    std::vector<shoplock::Holder> others = shoplock::Others(shop);
    ASSERT_EQ(1u, others.size());
    const time_t since = others[0].since;
    EXPECT_EQ(wxT("far-away"), others[0].host);
    // Well past the expiry since the line was written.
    ASSERT_TRUE(PumpUntil([&] {
        others = shoplock::Others(shop);
        return time(nullptr) > since + 2 * shoplock::ExpiryTime() || others.empty();
    }));
    ASSERT_EQ(1u, others.size());
    EXPECT_EQ(since, others[0].since) << "the notice says since when the run has the shop open";
    EXPECT_GT(others[0].renewed, since + shoplock::ExpiryTime());

    // Once it leaves the shop, its line is gone and renewed no more.
    shoplock::SetHostForTests(wxT("far-away"));
    processspace::SetSpaceForTests(kElsewhere);
    CopyRegistry::SetSessionForTests(wxT("4242:7"));
    shoplock::Release(shop);
    shoplock::SetHostForTests(wxString());
    processspace::SetSpaceForTests(wxString());
    CopyRegistry::SetSessionForTests(wxString());
    EXPECT_FALSE(wxFileName::FileExists(shoplock::LockFileOf(shop)));
}

// A file system that refuses the lock: the run cannot see other runs, says
// so once, and counts as if another run might hold the shop.
TEST_F(ShopLockTest, AShopWhoseFolderRefusesTheLockIsUndetectedAndToldOnce) {
    shoplock::SetLockCallForTests([](int, int) {
        errno = ENOLCK;
        return -1;
    });
    EXPECT_TRUE(shoplock::Hold(shop).empty());
    EXPECT_TRUE(shoplock::Undetected(shop));
    EXPECT_TRUE(shoplock::OthersMayHold(shop));
    EXPECT_TRUE(shoplock::FirstTellingOfUndetected(shop));
    EXPECT_FALSE(shoplock::FirstTellingOfUndetected(shop));
    shoplock::Hold(shop);
    EXPECT_FALSE(shoplock::FirstTellingOfUndetected(shop));
    shoplock::Release(shop);
    EXPECT_FALSE(shoplock::Undetected(shop));
    // A shop that allows the lock again is seen as before.
    shoplock::SetLockCallForTests(nullptr);
    shoplock::Hold(shop);
    EXPECT_FALSE(shoplock::Undetected(shop));
    EXPECT_FALSE(shoplock::OthersMayHold(shop));
    shoplock::Release(shop);
}

// Whoever may write the shop's folder may write a line: the lock file is
// made so, and a file an earlier version made for its maker alone is
// replaced with the lines it holds (never widened: its mode is its owner's).
TEST_F(ShopLockTest, ALockFileCanBeWrittenByWhoeverMayWriteTheShopsFolder) {
    const struct {
        mode_t folder;
        mode_t file;
    } rows[] = {{0700, 0644}, {0755, 0644}, {0775, 0664}, {0777, 0666}, {01777, 0666}, {0757, 0646}};
    for (const auto& row : rows) {
        SCOPED_TRACE(wxString::Format(wxT("folder %o"), unsigned(row.folder)).utf8_string());
        ASSERT_EQ(0, ::chmod(folder.Path().fn_str(), row.folder));
        ASSERT_TRUE(shoplock::Hold(shop).empty());
        struct stat info;
        ASSERT_EQ(0, ::stat(shoplock::LockFileOf(shop).fn_str(), &info));
        EXPECT_EQ(row.file, info.st_mode & 07777);
        shoplock::Release(shop);
    }
    // An earlier version's file, only its maker may write: another run's
    // line stays, this run's joins it, and every one may write it now.
    LiveRun live;
    const time_t now = time(nullptr);
    const wxString theirs = Line(live.Session(), ThisComputer(), now, now, wxString());
    ASSERT_TRUE(WriteFile(shoplock::LockFileOf(shop), std::string(theirs.utf8_str())));
    ASSERT_EQ(0, ::chmod(shoplock::LockFileOf(shop).fn_str(), 0644));
    struct stat info;
    ASSERT_EQ(0, ::stat(shoplock::LockFileOf(shop).fn_str(), &info));
    const ino_t earlier = info.st_ino;
    ASSERT_EQ(1u, shoplock::Hold(shop).size());
    ASSERT_EQ(0, ::stat(shoplock::LockFileOf(shop).fn_str(), &info));
    EXPECT_EQ(0646u, info.st_mode & 07777);
    EXPECT_NE(earlier, info.st_ino) << "the earlier file was widened in place";
    EXPECT_TRUE(wxString::FromUTF8(ReadFile(shoplock::LockFileOf(shop))).StartsWith(theirs));
    EXPECT_FALSE(shoplock::Undetected(shop));
    shoplock::Release(shop);
    EXPECT_EQ(theirs, wxString::FromUTF8(ReadFile(shoplock::LockFileOf(shop))));
}

// A full disk: this run's line cannot be written. The other runs' lines stay
// as they were, the run says once why other runs cannot see it, and counts
// as if another run might hold the shop.
TEST_F(ShopLockTest, ARunWhoseLineCannotBeWrittenIsUndetectedAndTheOtherLinesStay) {
    LiveRun live;
    const time_t now = time(nullptr);
    const std::string theirs(Line(live.Session(), ThisComputer(), now, now, processspace::ThisSpace()).utf8_str());
    ASSERT_TRUE(WriteFile(shoplock::LockFileOf(shop), theirs));
    // The disk takes nothing beyond what the file holds already.
    shoplock::SetWriteCallForTests([](int fd, const void* data, size_t size, off_t offset) -> ssize_t {
        struct stat info;
        if (::fstat(fd, &info) != 0) return -1;
        if (offset >= info.st_size) {
            errno = ENOSPC;
            return -1;
        }
        return ::pwrite(fd, data, std::min<off_t>(off_t(size), info.st_size - offset), offset);
    });
    EXPECT_EQ(1u, shoplock::Hold(shop).size());
    EXPECT_EQ(theirs, ReadFile(shoplock::LockFileOf(shop)));
    EXPECT_TRUE(shoplock::Undetected(shop));
    EXPECT_EQ(SystemErrorText(ENOSPC), shoplock::WhyUnseen(shop));
    EXPECT_TRUE(shoplock::OthersMayHold(shop));
    EXPECT_TRUE(shoplock::FirstTellingOfUndetected(shop));
    EXPECT_FALSE(shoplock::FirstTellingOfUndetected(shop));
    live.End();
    EXPECT_TRUE(shoplock::OthersMayHold(shop)) << "other runs cannot see this one";
    shoplock::Release(shop);
    EXPECT_FALSE(shoplock::Undetected(shop));
    EXPECT_TRUE(shoplock::WhyUnseen(shop).empty());

    // With room again, the run is seen as before.
    shoplock::SetWriteCallForTests(nullptr);
    ASSERT_TRUE(shoplock::Hold(shop).empty());
    EXPECT_FALSE(shoplock::Undetected(shop));
    EXPECT_FALSE(shoplock::OthersMayHold(shop));
    shoplock::Release(shop);
    EXPECT_FALSE(wxFileName::FileExists(shoplock::LockFileOf(shop)));
}

// An earlier version that rewrote the file kept this run's line without its
// process space: it is still this run's, not another's.
TEST_F(ShopLockTest, ThisRunsLineRewrittenByAnEarlierVersionIsStillItsOwn) {
    ASSERT_TRUE(shoplock::Hold(shop).empty());
    wxString text = wxString::FromUTF8(ReadFile(shoplock::LockFileOf(shop)));
    ASSERT_TRUE(text.EndsWith(wxT("\t") + processspace::ThisSpace() + wxT("\n"))) << text;
    text = text.BeforeLast('\t') + wxT("\n");
    ASSERT_TRUE(WriteFile(shoplock::LockFileOf(shop), std::string(text.utf8_str())));
    EXPECT_TRUE(shoplock::Others(shop).empty());
    EXPECT_FALSE(shoplock::OthersMayHold(shop));
    shoplock::Release(shop);
    EXPECT_FALSE(wxFileName::FileExists(shoplock::LockFileOf(shop)));
}

// A process forked while the run renews its lines (a second run the tests
// start, a program run for the owner) holds and leaves a shop of its own,
// and the run goes on renewing: neither waits for a renewal the other copied
// half done.
TEST_F(ShopLockTest, AProcessForkedWhileTheRunRenewsHoldsAndLeavesAShopOfItsOwn) {
    // Renewals one after the other, so that most forks fall into one.
    shoplock::SetTimingForTests(std::chrono::milliseconds(1), 10 * 60);
    ASSERT_TRUE(shoplock::Hold(shop).empty());
    const wxString otherShop = folder.File(wxT("Corner Shop.vlo"));
    for (int child = 0; child < 200; ++child) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const bool alone = shoplock::Hold(otherShop).empty() && !shoplock::Undetected(otherShop);
            shoplock::Release(otherShop);
            ::_exit(alone && !wxFileName::FileExists(shoplock::LockFileOf(otherShop)) ? 0 : 1);
        }
        ASSERT_GT(pid, 0);
        int status = -1;
        const bool ended = PumpUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ASSERT_TRUE(ended) << "fork " << child << " hung";
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "fork " << child;
    }
    // The run still renews its own line and leaves the shop as before.
    std::vector<shoplock::Holder> mine;
    const time_t before = time(nullptr);
    ASSERT_TRUE(PumpUntil([&] {
        processspace::SetSpaceForTests(kElsewhere);
        mine = shoplock::Others(shop);
        processspace::SetSpaceForTests(wxString());
        return mine.size() == 1 && mine[0].renewed > before;
    }));
    shoplock::Release(shop);
    EXPECT_FALSE(wxFileName::FileExists(shoplock::LockFileOf(shop)));
}

// Anything else than a plain file of one name under the lock file's name,
// as another user who may write the shop's folder can put there (a link to
// a file of root's, a second name of one, a folder, a pipe): this run never
// writes, follows, cuts, widens or removes it, reads nothing through it,
// holds the shop as one it cannot mark, and says why.
TEST_F(ShopLockTest, ALockFileThatIsNoPlainFileIsNeverWrittenFollowedOrWidened) {
    ASSERT_EQ(0, ::chmod(folder.Path().fn_str(), 0777));
    TempDir elsewhere;
    const wxString decoy = elsewhere.File(wxT("precious.txt"));
    // It reads as a line of a run elsewhere: a run that followed the link
    // would tell the owner of it.
    const time_t now = time(nullptr);
    const std::string precious(Line(wxT("7:7"), wxT("secret-host"), now, now).utf8_str());
    const wxString lockFile = shoplock::LockFileOf(shop);
    enum Kind { Link, SecondName, Folder, Pipe };
    const struct {
        const char* what;
        Kind kind;
    } rows[] = {{"a link to another file", Link},
                {"a second name of another file", SecondName},
                {"a folder", Folder},
                {"a pipe", Pipe}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(WriteFile(decoy, precious));
        ASSERT_EQ(0, ::chmod(decoy.fn_str(), 0600));
        switch (row.kind) {
            case Link:
                ASSERT_EQ(0, ::symlink(decoy.fn_str(), lockFile.fn_str()));
                break;
            case SecondName:
                ASSERT_EQ(0, ::link(decoy.fn_str(), lockFile.fn_str()));
                break;
            case Folder:
                ASSERT_EQ(0, ::mkdir(lockFile.fn_str(), 0777));
                break;
            case Pipe:
                ASSERT_EQ(0, ::mkfifo(lockFile.fn_str(), 0666));
                break;
        }
        struct stat before;
        ASSERT_EQ(0, ::lstat(lockFile.fn_str(), &before));

        EXPECT_TRUE(shoplock::Hold(shop).empty());
        EXPECT_TRUE(shoplock::Others(shop).empty());
        EXPECT_TRUE(shoplock::Undetected(shop));
        EXPECT_TRUE(shoplock::OthersMayHold(shop));
        EXPECT_TRUE(shoplock::WhyUnseen(shop).Contains(wxT("is not an ordinary file"))) << shoplock::WhyUnseen(shop);
        EXPECT_TRUE(shoplock::FirstTellingOfUndetected(shop));
        // A save puts the line in anew: still not there, and not told again.
        EXPECT_TRUE(shoplock::PutLineNow(shop).empty());
        EXPECT_FALSE(shoplock::FirstTellingOfUndetected(shop));
        shoplock::Release(shop);

        struct stat decoyNow, after;
        ASSERT_EQ(0, ::stat(decoy.fn_str(), &decoyNow));
        EXPECT_EQ(0600u, decoyNow.st_mode & 07777);
        EXPECT_EQ(precious, ReadFile(decoy));
        ASSERT_EQ(0, ::lstat(lockFile.fn_str(), &after)) << "what was under the name was removed";
        EXPECT_EQ(before.st_ino, after.st_ino);
        EXPECT_EQ(before.st_mode, after.st_mode);
        if (row.kind == Folder)
            EXPECT_TRUE(wxFileName::Rmdir(lockFile));
        else
            EXPECT_EQ(0, ::unlink(lockFile.fn_str()));
    }
}

// A run that could not put its line in (a full disk) is seen again once a
// renewal or a save puts it in: no longer undetected, saves remove pictures
// again, and a later failure is told once more.
TEST_F(ShopLockTest, AnUnseenRunIsSeenOnceItsLineGoesInAndToldAgainWhenItFailsAgain) {
    std::atomic<bool> full{true};
    shoplock::SetWriteCallForTests([&full](int fd, const void* data, size_t size, off_t offset) -> ssize_t {
        if (full) {
            errno = ENOSPC;
            return -1;
        }
        return ::pwrite(fd, data, size, offset);
    });
    ASSERT_TRUE(shoplock::Hold(shop).empty());
    ASSERT_TRUE(shoplock::Undetected(shop));
    EXPECT_TRUE(shoplock::FirstTellingOfUndetected(shop));

    // Room again: a save puts the line in.
    full = false;
    EXPECT_TRUE(shoplock::PutLineNow(shop).empty());
    EXPECT_FALSE(shoplock::Undetected(shop));
    EXPECT_TRUE(shoplock::WhyUnseen(shop).empty());
    EXPECT_FALSE(shoplock::OthersMayHold(shop));
    EXPECT_FALSE(shoplock::FirstTellingOfUndetected(shop));
    EXPECT_EQ(1, wxString::FromUTF8(ReadFile(shoplock::LockFileOf(shop))).Freq('\n'));

    // Full again: the next renewal fails and is told once more; the one
    // after room came back puts the line in again.
    full = true;
    shoplock::SetTimingForTests(std::chrono::milliseconds(50), 10 * 60);
    ASSERT_TRUE(PumpUntil([&] { return shoplock::Undetected(shop); }));
    EXPECT_EQ(SystemErrorText(ENOSPC), shoplock::WhyUnseen(shop));
    EXPECT_TRUE(shoplock::FirstTellingOfUndetected(shop));
    EXPECT_FALSE(shoplock::FirstTellingOfUndetected(shop));
    full = false;
    ASSERT_TRUE(PumpUntil([&] { return !shoplock::Undetected(shop); }));
    EXPECT_FALSE(shoplock::OthersMayHold(shop));
    EXPECT_FALSE(shoplock::FirstTellingOfUndetected(shop));
    shoplock::SetTimingForTests(std::chrono::minutes(2), 10 * 60);
    shoplock::Release(shop);
    shoplock::SetWriteCallForTests(nullptr);
    EXPECT_FALSE(wxFileName::FileExists(shoplock::LockFileOf(shop)));
}

// Anyone who may read the shop's folder may hold the lock of the file beside
// it, for as long as they like (`flock -s ".Garden Shop.vlo.lock" sleep
// 600`), shared or not: the run waits a short while only and holds the shop
// as one it cannot mark (told once, with the reason; others may hold it);
// the renewer puts its line in once the lock is free. A run that leaves the
// shop meanwhile takes its line out once it can.
TEST_F(ShopLockTest, ALockAnotherProgramHoldsLeavesTheShopUnmarkedUntilItIsFree) {
    boundedlock::SetLimitForTests(std::chrono::milliseconds(300));
    for (const bool exclusive : {false, true}) {
        SCOPED_TRACE(exclusive ? "held alone" : "held shared");
        ASSERT_TRUE(WriteFile(shoplock::LockFileOf(shop), ""));
        auto held = std::make_unique<HeldLock>(shoplock::LockFileOf(shop), exclusive);
        ASSERT_TRUE(held->Held());
        EXPECT_TRUE(shoplock::Hold(shop).empty());
        EXPECT_TRUE(shoplock::Undetected(shop));
        EXPECT_TRUE(shoplock::WhyUnseen(shop).Contains(wxT("\".Garden Shop.vlo.lock\""))) << shoplock::WhyUnseen(shop);
        EXPECT_TRUE(shoplock::OthersMayHold(shop));
        EXPECT_TRUE(shoplock::FirstTellingOfUndetected(shop));
        EXPECT_FALSE(shoplock::FirstTellingOfUndetected(shop));
        EXPECT_TRUE(shoplock::PutLineNow(shop).empty());
        EXPECT_FALSE(shoplock::FirstTellingOfUndetected(shop)) << "told again while nothing changed";

        // The lock let go: the next renewal puts the line in.
        held->LetGo();
        shoplock::SetTimingForTests(std::chrono::milliseconds(50), 10 * 60);
        ASSERT_TRUE(PumpUntil([&] { return !shoplock::Undetected(shop); }));
        shoplock::SetTimingForTests(std::chrono::minutes(2), 10 * 60);
        EXPECT_FALSE(shoplock::OthersMayHold(shop));
        EXPECT_TRUE(wxString::FromUTF8(ReadFile(shoplock::LockFileOf(shop))).StartsWith(CopyRegistry::ThisSession()));

        // Held again while this run leaves: its line stays until the lock
        // is free, then goes with the file.
        held = std::make_unique<HeldLock>(shoplock::LockFileOf(shop), exclusive);
        ASSERT_TRUE(held->Held());
        shoplock::Release(shop);
        EXPECT_TRUE(wxString::FromUTF8(ReadFile(shoplock::LockFileOf(shop))).StartsWith(CopyRegistry::ThisSession()));
        held->LetGo();
        shoplock::SetTimingForTests(std::chrono::milliseconds(50), 10 * 60);
        EXPECT_TRUE(PumpUntil([&] { return !wxFileName::FileExists(shoplock::LockFileOf(shop)); }));
        shoplock::SetTimingForTests(std::chrono::minutes(2), 10 * 60);
    }
}

// A lock call that does not come back (a network share whose lock service
// hangs) holds up neither the opening nor a save: the shop is one this run
// cannot mark, and is marked once the call answers again.
TEST_F(ShopLockTest, ALockCallThatHangsHoldsUpNoOne) {
    boundedlock::SetLimitForTests(std::chrono::milliseconds(300));
    // Kept by the calls still hanging after the test.
    const auto hanging = std::make_shared<std::atomic<bool>>(true);
    shoplock::SetLockCallForTests([hanging](int fd, int how) {
        while (hanging->load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ::flock(fd, how);
    });
    EXPECT_TRUE(shoplock::Hold(shop).empty());
    EXPECT_TRUE(shoplock::Undetected(shop));
    EXPECT_FALSE(shoplock::WhyUnseen(shop).empty());
    EXPECT_TRUE(shoplock::OthersMayHold(shop));
    EXPECT_TRUE(shoplock::PutLineNow(shop).empty());
    EXPECT_TRUE(shoplock::Undetected(shop));
    hanging->store(false);
    EXPECT_TRUE(shoplock::PutLineNow(shop).empty());
    EXPECT_FALSE(shoplock::Undetected(shop));
    shoplock::Release(shop);
    EXPECT_FALSE(wxFileName::FileExists(shoplock::LockFileOf(shop)));
}

// Where a run that has the shop open goes, for the owner: only a run of
// this process space has a process number that means something here.
TEST_F(ShopLockTest, TheRunOfALineIsPlacedWhereTheOwnerCanFindIt) {
    LiveRun live;
    const wxString here = processspace::ThisSpace();
    const wxString boot = here.BeforeFirst('/');
    using shoplock::Place;
    const struct {
        const char* what;
        wxString session, host, space;
        Place place;
    } rows[] = {
        {"this process space", live.Session(), ThisComputer(), here, Place::ThisSpace},
        {"another namespace of this boot", wxT("1:5"), ThisComputer(), boot + wxT("/pid:[4026532999]"),
         Place::OtherSpaceHere},
        {"a namespace that could not be told, this boot", wxT("1:5"), ThisComputer(), boot + wxT("/?"),
         Place::OtherSpaceHere},
        {"another boot of the same name", wxT("1:5"), ThisComputer(), kElsewhere, Place::Elsewhere},
        {"a space not told at all", wxT("1:5"), wxT("far-away"), wxT("?"), Place::Elsewhere},
        {"an earlier version's line of a run here", live.Session(), ThisComputer(), wxString(), Place::ThisSpace},
        {"an earlier version's line no run here has", wxT("999999:5"), ThisComputer(), wxString(), Place::Elsewhere},
        {"an earlier version's line of another computer", live.Session(), wxT("far-away"), wxString(),
         Place::Elsewhere},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        shoplock::Holder holder;
        holder.session = row.session;
        holder.host = row.host;
        holder.space = row.space;
        EXPECT_EQ(int(row.place), int(shoplock::PlaceOf(holder)));
    }
}

// Anybody who may write the shop's folder may write the lock file: a line
// that is no text (bytes that are no UTF-8, a NUL, empty fields) hides no
// other run, and a line of a run whose names are no UTF-8 still counts.
TEST_F(ShopLockTest, BytesThatAreNoTextHideNoRun) {
    const time_t now = time(nullptr);
    const std::string counting(Line(wxT("100:1"), wxT("far-away"), now - 100, now - 100).utf8_str());
    const struct {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"a line with a Latin-1 letter after it", counting + "note caf\xe9\n"},
        {"a line with a Latin-1 letter before it", "caf\xe9\n" + counting},
        {"a line of bytes, a NUL among them", counting + std::string("\x01\xff\xfe\0\x80\t\t\n", 9)},
        {"empty lines and a line of empty fields", "\n\n\t\t\t\t\t\n" + counting + "\n"},
        {"the counting line's user and host in Latin-1",
         "100:1\tb\xe9" "a\tcaf\xe9\t" + std::to_string(now - 100) + "\t" + std::to_string(now - 100) + "\t" +
             std::string(wxString(kElsewhere).utf8_str()) + "\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(WriteFile(shoplock::LockFileOf(shop), row.bytes));
        EXPECT_EQ(1u, shoplock::Others(shop).size());
        EXPECT_TRUE(shoplock::OthersMayHold(shop));
        // Taking the shop and leaving it keep the other run's line.
        EXPECT_EQ(1u, shoplock::Hold(shop).size());
        shoplock::Release(shop);
        EXPECT_EQ(1u, shoplock::Others(shop).size());
    }
}

}  // namespace
