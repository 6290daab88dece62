// The frame's initialisation as a whole: its end state, a step that fails,
// the application icons and the auto-save timer.
#include "FrameSetUpFixture.h"

#include "dialogs/CustomTimer.h"
#include "mainframe/FrameSkinTables.h"
#include "model/Core.h"
#include "project/ProjectManager.h"
#include "project/QuietServices.h"

#include <wx/iconbndl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

namespace vostrell {
namespace test {
namespace {

class FrameInitTest : public FrameSetUpFixture {
protected:
    void SetAutoSave(bool enabled, int millis) {
        ASSERT_TRUE(ConfigVLO::GetInstance()->SetGeneralSettings(false, false, enabled, millis, wxT("Default"),
                                                                 wxString()));
    }
};

TEST_F(FrameInitTest, StartUpCompletesWithEveryPartInPlace) {
    CInterfaz* frame = MakeFrame();
    EXPECT_FALSE(frame->m_bFirstSkinSetup);
    EXPECT_TRUE(frame->IsSkinRegistered());
    for (const wxString& name : FrameSkinImageNames()) {
        wxBitmap picture;
        EXPECT_TRUE(frame->GetSkinImage(name, picture) && picture.IsOk()) << name;
    }
    ASSERT_NE(nullptr, frame->m_pSkinManager);
    wxString skin;
    EXPECT_TRUE(frame->m_pSkinManager->GetClientSkin(frame, skin));
    // The setting's own default, "default", names no skin of the archive:
    // every picture then comes from "Default".
    EXPECT_EQ(wxT("default"), skin);

    const wxIconBundle icons = frame->GetIcons();
    ASSERT_EQ(3u, icons.GetIconCount());
    EXPECT_EQ(16, icons.GetIconByIndex(0).GetWidth());
    EXPECT_EQ(32, icons.GetIconByIndex(1).GetWidth());
    EXPECT_EQ(24, icons.GetIconByIndex(2).GetWidth());

    EXPECT_EQ(frame->m_pMenuBar, frame->GetMenuBar());
    EXPECT_EQ(frame->m_pToolBar, frame->GetToolBar());
    EXPECT_NE(nullptr, frame->m_pAutoSaveTimer);
    EXPECT_NE(nullptr, frame->m_pCloseProgressTimer);
    EXPECT_NE(nullptr, frame->m_pProductPopupMenu);
    EXPECT_NE(nullptr, CCustomTextCtrlThreeClick::GetEditMenu());
}

TEST_F(FrameInitTest, MissingIconStopsTheStartAtTheIconStep) {
    const auto data = DataWithout({wxT("StaticImages/TB Vostrell App 24x24.png")});
    ASSERT_TRUE(data->ok);
    UseDataFolder(data->Path());
    AnsweredMessageBoxes failureBoxes;
    CInterfaz* frame = MakeFrame();

    EXPECT_EQ(1, failureBoxes.shown);
    EXPECT_TRUE(frame->m_bFirstSkinSetup);
    EXPECT_TRUE(Logged(wxT("CInterfaz::InitIconApplication -> Error loading image: TB Vostrell App.png")));
    // The steps before it ran, none after it.
    EXPECT_NE(nullptr, frame->m_pSkinManager);
    EXPECT_NE(nullptr, frame->m_pAutoSaveTimer);
    EXPECT_EQ(0u, frame->GetIcons().GetIconCount());
    EXPECT_EQ(nullptr, frame->m_pMenuBar);
    EXPECT_EQ(nullptr, frame->GetMenuBar());
    EXPECT_EQ(nullptr, frame->m_pToolBar);
    EXPECT_EQ(nullptr, frame->m_pItemsGrid);
    EXPECT_EQ(nullptr, frame->m_pGaugeDialog);
}

TEST_F(FrameInitTest, AutoSaveTimerSavesTheOpenProjectWhileItRuns) {
    CCore* core = CCore::GetInstance();
    core->SetServiceProviders(QuietProviders(true));
    ASSERT_EQ(0L, core->Init());
    ProjectManager* projects = ProjectManager::GetInstance();
    StoreData store;
    projects->GetProject(store);
    store.name = wxT("Garden Shop");
    projects->SetProject(store);
    SetAutoSave(true, 200);

    CInterfaz* frame = MakeFrame();
    ASSERT_NE(nullptr, frame->m_pAutoSaveTimer);
    EXPECT_TRUE(frame->m_pAutoSaveTimer->IsRunning());
    EXPECT_EQ(200, frame->m_pAutoSaveTimer->GetInterval());
    EXPECT_FALSE(frame->m_pAutoSaveTimer->IsOneShot());

    const wxString copy = projects->GetAutoSaveFolder() + wxT("AutoSave.vlo");
    ASSERT_TRUE(copy.StartsWith(ConfigVLO::GetInstance()->GetTemporaryDirectory())) << copy;
    // Making the window runs the event loop, so on a slow machine the first
    // tick may already have written the copy: the next one writes it again.
    if (wxFileExists(copy)) {
        ASSERT_TRUE(wxRemoveFile(copy));
    }
    EXPECT_TRUE(PumpUntil([&copy] { return wxFileExists(copy); }, std::chrono::seconds(30)));
    // It keeps running: the copy is written again on the next tick.
    ASSERT_TRUE(wxRemoveFile(copy));
    EXPECT_TRUE(PumpUntil([&copy] { return wxFileExists(copy); }, std::chrono::seconds(30)));

    // Stopped (as during a publication), it writes nothing more.
    frame->StopAutoSaveTimer();
    EXPECT_FALSE(frame->m_pAutoSaveTimer->IsRunning());
    PumpFor(std::chrono::milliseconds(100));
    ASSERT_TRUE(wxRemoveFile(copy));
    // Three of its intervals go by without a tick: a timer of the same
    // interval, started after the stop, ticks three times meanwhile.
    wxTimer beside;
    int ticks = 0;
    beside.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
    beside.Start(frame->m_pAutoSaveTimer->GetInterval());
    PumpUntil([&ticks] { return ticks >= 3; }, std::chrono::seconds(30));
    beside.Stop();
    EXPECT_GE(ticks, 3);
    EXPECT_FALSE(wxFileExists(copy));

    DestroyFrame();
    delete core;
}

TEST_F(FrameInitTest, AutoSaveOffLeavesTheTimerStopped) {
    SetAutoSave(false, 60000);
    CInterfaz* frame = MakeFrame();
    ASSERT_NE(nullptr, frame->m_pAutoSaveTimer);
    EXPECT_FALSE(frame->m_pAutoSaveTimer->IsRunning());
    // Started later with a period, it runs continuously.
    frame->StartAutoSaveTimer(60000);
    EXPECT_TRUE(frame->m_pAutoSaveTimer->IsRunning());
    EXPECT_EQ(60000, frame->m_pAutoSaveTimer->GetInterval());
    // A period that is not positive leaves it stopped.
    frame->StartAutoSaveTimer(0);
    EXPECT_FALSE(frame->m_pAutoSaveTimer->IsRunning());
}

}  // namespace
}  // namespace test
}  // namespace vostrell
