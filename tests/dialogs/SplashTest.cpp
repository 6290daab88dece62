// The callback timer, the splash window's minimum time, and the about box.
#include "dialogs/AboutDialog.h"
#include "dialogs/CustomTimer.h"
#include "dialogs/VostrellSplash.h"
#include "DialogTestSupport.h"
#include "foundation/ArchiveHelpers.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "model/LanguageManager.h"
#include "settings/ConfigVLO.h"

#include <chrono>
#include <cstdlib>

namespace vostrell {
namespace test {
namespace {

using Clock = std::chrono::steady_clock;

struct HideCalls {
    int count = 0;
    Clock::time_point at;
    static void Record(void* data) {
        HideCalls* calls = static_cast<HideCalls*>(data);
        ++calls->count;
        calls->at = Clock::now();
    }
};

long long MillisBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
}

TEST(CustomTimer, CallsItsFunctionOnlyWithData) {
    int fired = 0;
    CCustomTimer timer([](void* data) { ++*static_cast<int*>(data); }, &fired);
    timer.Start(10, wxTIMER_ONE_SHOT);
    EXPECT_TRUE(PumpUntil([&] { return fired == 1; }, std::chrono::seconds(30)));
    CCustomTimer withoutData([](void*) { ADD_FAILURE() << "called without data"; }, nullptr);
    withoutData.Start(10, wxTIMER_ONE_SHOT);
    PumpFor(std::chrono::milliseconds(100));
    withoutData.Notify();
}

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override { m_splash = new VostrellSplash(nullptr, wxT("VostrellSplash"), wxSize(600, 350)); }
    void TearDown() override {
        m_splash->Destroy();
        PumpFor(std::chrono::milliseconds(20));
        ConfigVLO::DestroyInstance();
    }
    VostrellSplash* m_splash = nullptr;
};

TEST_F(SplashTest, PlacedBelowTheMiddleWithItsParts) {
    const wxSize display = wxGetDisplaySize();
    EXPECT_EQ(wxPoint((display.x - 600) / 2, (display.y - 350) / 2 + 10), m_splash->GetPosition());
    EXPECT_EQ(wxSize(600, 350), m_splash->GetSize());
    ASSERT_TRUE(m_splash->m_bitmap.IsOk());
    ASSERT_NE(nullptr, m_splash->m_gauge);
    EXPECT_EQ(25, m_splash->m_gauge->GetRange());
    EXPECT_EQ(GetVersionString(false), m_splash->m_versionText);
    EXPECT_EQ(wxRect(0, 300, 601, 21), m_splash->m_statusRect);

    m_splash->Step(wxT("Initializing Vostrell"));
    m_splash->Step(wxString());
    EXPECT_EQ(wxT("Initializing Vostrell"), m_splash->m_statusText);
    EXPECT_EQ(2, m_splash->m_gauge->GetValue());
    m_splash->Show();
    Screenshot(m_splash, wxT("VostrellSplash"));
    // The bar lies inside the window, below the status line.
    EXPECT_TRUE(wxRect(wxPoint(0, 0), m_splash->GetClientSize()).Contains(m_splash->m_gauge->GetRect()))
        << m_splash->m_gauge->GetRect().y << " " << m_splash->m_gauge->GetRect().height;
    EXPECT_GE(m_splash->m_gauge->GetRect().y, 305);
    // Several steps at once (products opened since the bar last moved),
    // never past the end.
    m_splash->Step(wxT("Loading Product: Rose"), 20);
    EXPECT_EQ(wxT("Loading Product: Rose"), m_splash->m_statusText);
    EXPECT_EQ(22, m_splash->m_gauge->GetValue());
    m_splash->Step(wxString(), 7);
    EXPECT_EQ(25, m_splash->m_gauge->GetValue());
    for (int i = 0; i < 30; ++i) m_splash->Step(wxString());
    EXPECT_EQ(25, m_splash->m_gauge->GetValue());
}

TEST_F(SplashTest, AnEarlyHideWaitsForTheMinimumTime) {
    HideCalls calls;
    m_splash->m_callback = &HideCalls::Record;
    m_splash->m_callbackData = &calls;
    const Clock::time_point shown = Clock::now();
    m_splash->Show();
    PumpFor(std::chrono::milliseconds(500));
    EXPECT_FALSE(m_splash->Show(false));
    EXPECT_TRUE(m_splash->IsShown());
    EXPECT_EQ(0, calls.count);
    ASSERT_TRUE(PumpUntil([&] { return calls.count > 0; }, std::chrono::seconds(30)));
    EXPECT_GE(MillisBetween(shown, calls.at), kSplashMinimumMillis);
    EXPECT_FALSE(m_splash->IsShown());
    EXPECT_EQ(1, calls.count);
    EXPECT_FALSE(m_splash->m_hideRequested);
    EXPECT_FALSE(m_splash->m_minimumElapsed);

    // A late hide goes at once; a second cycle behaves like the first (and
    // no second call of the first cycle comes in between: the count below
    // would be three).
    m_splash->Show();
    ASSERT_TRUE(PumpUntil([&] { return m_splash->m_minimumElapsed; }, std::chrono::seconds(30)));
    EXPECT_TRUE(m_splash->IsShown());
    EXPECT_TRUE(m_splash->Show(false));
    EXPECT_FALSE(m_splash->IsShown());
    EXPECT_EQ(2, calls.count);
}

TEST_F(SplashTest, AHideAskedBeforeShowingIsRemembered) {
    HideCalls calls;
    m_splash->m_callback = &HideCalls::Record;
    m_splash->m_callbackData = &calls;
    EXPECT_FALSE(m_splash->Show(false));
    const Clock::time_point shown = Clock::now();
    m_splash->Show();
    ASSERT_TRUE(PumpUntil([&] { return calls.count > 0; }, std::chrono::seconds(30)));
    EXPECT_GE(MillisBetween(shown, calls.at), kSplashMinimumMillis);
    EXPECT_FALSE(m_splash->IsShown());
    EXPECT_EQ(1, calls.count);
}

TEST(SplashWithoutPicture, StillShowsHidesAndCallsBack) {
    TempDir empty;
    ScopedEnv data(wxT("VOSTRELL_DATA_DIR"), empty.Path());
    // The trace log's lines go to the recording target, never to a message box.
    ScopedRecordingLog log;
    platform::SetKeyStateProvider([] { return platform::KeyState{}; });
    TraceSystem::GetInstance()->Start(wxT("Tambrel Vostrell"), wxString());
    VostrellSplash* splash = new VostrellSplash(nullptr, wxT("VostrellSplash"), wxSize(600, 350));
    wxLog::FlushActive();
    EXPECT_TRUE(log.Log().Contains(wxT("Error loading image: About&SplashImage.png")));
    EXPECT_EQ(nullptr, splash->m_gauge);
    EXPECT_EQ(nullptr, splash->m_timer);
    HideCalls calls;
    splash->m_callback = &HideCalls::Record;
    splash->m_callbackData = &calls;
    splash->Step(wxT("Loading"));
    splash->Show();
    EXPECT_TRUE(splash->IsShown());
    splash->Show(false);
    EXPECT_FALSE(splash->IsShown());
    EXPECT_EQ(1, calls.count);
    // A hide asked before the show ends it at once.
    splash->Show(false);
    splash->Show();
    EXPECT_FALSE(splash->IsShown());
    EXPECT_EQ(2, calls.count);
    splash->Destroy();
    ConfigVLO::DestroyInstance();
    TraceSystem::GetInstance()->Stop();
    platform::SetKeyStateProvider({});
}

// ---- About box ----

// The picture's bottom band (below its rule) is the button row: Close sits
// inside it, about as much band above it as below, and no empty strip is
// left under it.
void ExpectCloseInTheBottomBand(CAboutDialog* about, const char* language) {
    const wxImage image = about->m_bitmap.ConvertToImage();
    auto colourAt = [&image](int y) {
        return wxColour(image.GetRed(5, y), image.GetGreen(5, y), image.GetBlue(5, y));
    };
    int bandTop = image.GetHeight() - 5;
    while (bandTop > 0 && colourAt(bandTop - 1) == colourAt(image.GetHeight() - 5)) --bandTop;
    const wxRect button = about->m_closeButton->GetRect();
    EXPECT_TRUE(wxRect(wxPoint(0, 0), about->GetClientSize()).Contains(button)) << language;
    EXPECT_GE(button.GetTop(), bandTop) << language;
    const int above = button.GetTop() - bandTop, below = image.GetHeight() - 1 - button.GetBottom();
    EXPECT_LE(std::abs(above - below), 4) << language << ": " << above << " above, " << below << " below";
}

TEST(AboutDialog, CloseSitsInTheBottomBandInEveryLanguage) {
    wxBitmap picture;
    ASSERT_TRUE(LoadBitmapFromZip(ConfigVLO::GetInstance()->GetDataFilePath(),
                                  wxT("StaticImages\\About&SplashImage.png"), wxBITMAP_TYPE_PNG, picture));
    for (const char* language : {"English", "German", "Spanish"}) {
        CLanguageManager* languages = CLanguageManager::GetInstance();
        ASSERT_EQ(0, languages->Init(platform::DataPath(wxT("Languages")), wxString::FromUTF8(language), nullptr));
        {
            CAboutDialog about(picture, GetVersionString(false));
            about.Show();
            PumpFor(std::chrono::milliseconds(100));
            EXPECT_EQ(picture.GetSize(), about.GetClientSize()) << language;
            ExpectCloseInTheBottomBand(&about, language);
            Screenshot(&about, wxString(wxT("CAboutDialog-")) + wxString::FromUTF8(language));
            about.Hide();
        }
        delete languages;
    }
    ConfigVLO::DestroyInstance();
}

TEST(AboutDialog, ShowsTheVersionAndClosesThroughItsButton) {
    wxBitmap picture;
    ASSERT_TRUE(LoadBitmapFromZip(ConfigVLO::GetInstance()->GetDataFilePath(),
                                  wxT("StaticImages\\About&SplashImage.png"), wxBITMAP_TYPE_PNG, picture));
    {
        // Callbacks before Create: refused, and logged as an error.
        ScopedRecordingLog log;
        platform::SetKeyStateProvider([] { return platform::KeyState{}; });
        TraceSystem::GetInstance()->Start(wxT("Tambrel Vostrell"), wxString());
        CAboutDialog before;
        EXPECT_FALSE(before.SetUpCallbacks([](void*) {}, &before));
        wxLog::FlushActive();
        bool loggedAsError = false;
        for (const RecordingLog::Line& line : log.Log().Lines())
            loggedAsError |= line.level == wxLOG_Error &&
                             line.text.Contains(wxT("CAboutDialog::SetUpCallbacks -> The Object is not initialized"));
        EXPECT_TRUE(loggedAsError);
        TraceSystem::GetInstance()->Stop();
        platform::SetKeyStateProvider({});
    }

    int closed = 0;
    {
        ModalScript script;
        script.Then([](wxDialog* dialog) {
            CAboutDialog* about = static_cast<CAboutDialog*>(dialog);
            const wxRect client(wxPoint(0, 0), about->GetClientSize());
            EXPECT_TRUE(client.Contains(about->m_closeButton->GetRect()));
            ExpectCloseInTheBottomBand(about, "English");
            Screenshot(about, wxT("CAboutDialog"));
            ClickId(about, ID_ABOUT_CLOSE);
        });
        CAboutDialog about(picture, GetVersionString(false));
        EXPECT_TRUE(about.m_created);
        EXPECT_FALSE(about.Create(picture, wxT("again")));
        EXPECT_EQ(picture.GetSize(), about.GetClientSize());
        EXPECT_EQ(nullptr, about.GetParent());
        EXPECT_FALSE(about.m_versionText->IsShown());
        EXPECT_EQ(GetVersionString(false), about.m_versionText->GetLabel());
        EXPECT_TRUE(about.SetUpCallbacks([](void* data) { ++*static_cast<int*>(data); }, &closed));
        EXPECT_EQ(wxID_CANCEL, about.ShowModal());
    }
    EXPECT_EQ(1, closed);
    ConfigVLO::DestroyInstance();
}

}  // namespace
}  // namespace test
}  // namespace vostrell
