// The progress of a save, an auto-save and a load of many products: the
// window is repainted and the progress told at a pace the eye can follow,
// not once for every product, and every product is still counted.
#include "FilesFixture.h"

#include "project/ProgressPace.h"

#include <utility>
#include <vector>

using namespace vostrell;
using namespace vostrell::test;

namespace {

using Clock = ProgressPace::Clock;

// A clock the test moves by hand.
class HandClock {
public:
    HandClock() {
        ProgressPace::SetClockForTests([this] { return now; });
    }
    ~HandClock() { ProgressPace::SetClockForTests(nullptr); }
    HandClock(const HandClock&) = delete;
    HandClock& operator=(const HandClock&) = delete;
    Clock::time_point now = Clock::time_point() + std::chrono::hours(1);
};

// Steps made at the given milliseconds (each named after its time), then
// the end of the loop: what is told, and when (steps, the message named).
TEST(ProgressPace, TellsTheFirstStepThenAtMostOnceAPeriodWithTheStepsMadeSince) {
    const struct {
        const char* name;
        std::vector<int> at;
        std::vector<std::pair<int, wxString>> told;
    } cases[] = {
        {"one step", {0}, {{1, wxT("0")}}},
        {"steps within the first period, told at the end", {0, 10, 99}, {{1, wxT("0")}, {2, wxT("99")}}},
        {"a period over", {0, 50, 99, 100, 150, 260}, {{1, wxT("0")}, {3, wxT("100")}, {2, wxT("260")}}},
        {"the end right after a told step", {0, 100}, {{1, wxT("0")}, {1, wxT("100")}}},
        {"a long pause", {0, 1, 5000, 5001}, {{1, wxT("0")}, {2, wxT("5000")}, {1, wxT("5001")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HandClock clock;
        const Clock::time_point start = clock.now;
        std::vector<std::pair<int, wxString>> told;
        {
            ProgressPace pace([&told](int steps, const wxString& message) { told.emplace_back(steps, message); });
            for (int ms : c.at) {
                clock.now = start + std::chrono::milliseconds(ms);
                pace.Step(wxString::Format(wxT("%d"), ms));
            }
            pace.Finish();
            pace.Finish();  // nothing more to tell
        }
        EXPECT_EQ(c.told, told);
    }
}

class ProgressOfManyProductsTest : public FilesFixture {
protected:
    // The steps told through the call ("RefreshPulse", "SplashStep") with
    // products' names ("Saving Product: ...", "Loading Product: ..."), all
    // together.
    int StepsTold(const wxString& call, const wxString& doing) const {
        int steps = 0;
        const wxString prefix = call + wxT(" ");
        for (const wxString& made : loading.calls) {
            if (!made.StartsWith(prefix) || !made.Contains(doing + wxT(" Product: "))) continue;
            long count = 0;
            steps += made.Mid(prefix.length()).BeforeFirst(wxT(' ')).ToLong(&count) ? int(count) : 1;
        }
        return steps;
    }
    void ForgetProgress() {
        loading.calls.clear();
        loading.repaints = 0;
    }
};

// A shop of 300 products saved, auto-saved and opened (with the progress
// box, and at the start behind the splash window) while the clock stands
// still: the window is repainted at the first product and at the end only,
// and the progress still counts every product.
TEST_F(ProgressOfManyProductsTest, ASaveAnAutoSaveAndALoadRepaintTheWindowAtAPaceNotForEveryProduct) {
    const int count = 300;
    const int32_t group = AddGroup(wxT("Group"));
    for (int i = 0; i < count; ++i) AddProduct(group, wxString::Format(wxT("Product %d"), i), 100 + i);
    const wxString shop = projects.File(wxT("Many.vlo"));
    HandClock clock;

    ForgetProgress();
    ASSERT_EQ(0L, pm->SaveProject(shop)) << pm->GetSaveFailure();
    EXPECT_EQ(2, loading.repaints) << "saved";
    EXPECT_EQ(count, StepsTold(wxT("RefreshPulse"), wxT("Saving"))) << "saved";
    EXPECT_TRUE(loading.Called(wxT("RefreshPulse 1 Saving Product: Product 0"))) << "saved";
    EXPECT_TRUE(loading.Called(wxT("RefreshPulse 299 Saving Product: Product 299"))) << "saved";

    ForgetProgress();
    ASSERT_EQ(0L, pm->AutoSaveProject());
    EXPECT_EQ(2, loading.repaints) << "auto-saved";
    EXPECT_EQ(count, StepsTold(wxT("RefreshPulse"), wxT("Saving"))) << "auto-saved";

    for (const bool splash : {false, true}) {
        SCOPED_TRACE(splash ? "opened at the start" : "opened");
        ASSERT_EQ(0L, pm->NewProject(false));
        loading.thumbnails.clear();
        loading.splashShown = splash;
        ForgetProgress();
        ASSERT_EQ(0L, pm->LoadProject(shop));
        EXPECT_EQ(2, loading.repaints);
        EXPECT_EQ(splash ? 0 : count, StepsTold(wxT("RefreshPulse"), wxT("Loading")));
        EXPECT_EQ(splash ? count : 0, StepsTold(wxT("SplashStep"), wxT("Loading")));
        EXPECT_EQ(size_t(count), loading.thumbnails.size());
    }
    loading.splashShown = false;
}

}  // namespace
