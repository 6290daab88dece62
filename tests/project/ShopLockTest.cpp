// The lines beside a shop file that tell which runs have it open: a run of
// this computer counts while it goes, one of another computer while it
// renews its line, and a run renews its own while it holds the shop.
#include "LiveRun.h"
#include "support/TestEnv.h"

#include "project/AutoSaveCopies.h"
#include "project/ShopLock.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <csignal>
#include <ctime>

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
        shoplock::SetLockCallForTests(nullptr);
        shoplock::SetTimingForTests(std::chrono::minutes(2), 10 * 60);
        CopyRegistry::SetSessionForTests(wxString());
    }
    wxString Line(const wxString& session, const wxString& host, time_t since, time_t renewed) {
        return session + wxT("\towner\t") + host + wxString::Format(wxT("\t%lld\t%lld\n"), (long long)since,
                                                                        (long long)renewed);
    }
    TempDir folder;
    const wxString shop = folder.File(wxT("Garden Shop.vlo"));
};

// Which lines of a lock file count as runs that have the shop open.
TEST_F(ShopLockTest, ALineCountsWhileItsRunGoesOrItsComputerRenewsIt) {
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
        {"this computer, a run that is gone", Line(wxT("999999999:1"), ThisComputer(), now, now), false},
        // A run of this computer is asked, whatever its line says.
        {"this computer, a run that goes, not renewed", Line(live.Session(), ThisComputer(), stale, stale), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(WriteFile(shoplock::LockFileOf(shop), std::string(row.line.utf8_str())));
        const std::vector<shoplock::Holder> others = shoplock::Others(shop);
        EXPECT_EQ(row.counts ? 1u : 0u, others.size());
        EXPECT_EQ(row.counts, shoplock::OthersMayHold(shop));
        // A run that takes the shop drops what does not count.
        EXPECT_EQ(row.counts ? 1u : 0u, shoplock::Hold(shop).size());
        shoplock::Release(shop);
        EXPECT_EQ(row.counts, wxFileName::FileExists(shoplock::LockFileOf(shop)));
    }
}

// A run on another computer that holds the shop longer than the expiry
// still counts: it renews its line.
TEST_F(ShopLockTest, ARunThatHoldsTheShopRenewsItsLineAndStaysCountedPastTheExpiry) {
    shoplock::SetTimingForTests(std::chrono::milliseconds(100), 2);
    // The other computer's run (a process never asks the other computer).
    shoplock::SetHostForTests(wxT("far-away"));
    CopyRegistry::SetSessionForTests(wxT("4242:7"));
    ASSERT_TRUE(shoplock::Hold(shop).empty());
    shoplock::SetHostForTests(wxString());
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
    CopyRegistry::SetSessionForTests(wxT("4242:7"));
    shoplock::Release(shop);
    shoplock::SetHostForTests(wxString());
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
        shoplock::SetHostForTests(wxT("elsewhere"));
        mine = shoplock::Others(shop);
        shoplock::SetHostForTests(wxString());
        return mine.size() == 1 && mine[0].renewed > before;
    }));
    shoplock::Release(shop);
    EXPECT_FALSE(wxFileName::FileExists(shoplock::LockFileOf(shop)));
}

}  // namespace
