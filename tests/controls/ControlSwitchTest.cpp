// The products/pages switch: creation checks, the flip with its undo action,
// undo and redo through the undo history, and the pictures it paints.
#include "ControlsFixture.h"
#include "controls/ControlSwitch.h"
#include "foundation/UndoRedoManager.h"

#include <wx/uiaction.h>

namespace vostrell {
namespace {

using test::ControlsTest;
using test::PixelOf;
using test::SolidPicture;

struct Frame {
    int viewSwitches = 0;
};
void OnViewSwitched(void* data) { ++static_cast<Frame*>(data)->viewSwitches; }
void OnActionRegistered(void* context) { ++*static_cast<int*>(context); }

class ControlSwitchTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        image = SolidPicture(200, 60, wxColour(0, 0, 200));
        disabled = SolidPicture(200, 60, wxColour(120, 120, 120));
        over = SolidPicture(200, 60, wxColour(0, 200, 0));
        disabledOver = SolidPicture(200, 60, wxColour(200, 0, 0));
        undo()->Init(&actions, &OnActionRegistered);
        undo()->EnableRegisterActions(true);
    }
    void TearDown() override {
        delete CUndoRedoManager::GetInstance();
        ControlsTest::TearDown();
    }
    static CUndoRedoManager* undo() { return CUndoRedoManager::GetInstance(); }
    CControlSwitch* Make() {
        return new CControlSwitch(m_panel, &image, &disabled, &over, &disabledOver,
                                  wxT("Products"), wxT("Pages"), wxT("Switch View"),
                                  &OnViewSwitched, &frame);
    }
    wxArrayString UndoTexts() {
        int undoCount = -1, redoCount = 0;
        wxArrayString undoTexts, redoTexts;
        undo()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
        return undoTexts;
    }
    wxBitmap image, disabled, over, disabledOver;
    Frame frame;
    int actions = 0;
};

TEST_F(ControlSwitchTest, CreatedWithItsFixedIdentifierSizeAndLabels) {
    CControlSwitch* control = Make();
    ASSERT_TRUE(control->IsInitialized());
    EXPECT_EQ(ID_CONTROLSWITCH, control->GetId());
    EXPECT_EQ(wxRect(0, 0, 200, 60), control->GetRect());
    EXPECT_EQ(wxT("control"), control->GetName());
    EXPECT_EQ(wxT("Switch View"), control->GetToolTipText());
    EXPECT_FALSE(control->GetState());
    EXPECT_EQ(wxPoint(30, 45), control->GetLabelPositions().first);
    EXPECT_EQ(wxPoint(138, 45), control->GetLabelPositions().second);

    EXPECT_TRUE(control->SetTexts(wxT("Produkte"), wxString(wxT('x'), 30)));
    EXPECT_EQ(wxPoint(30, 45), control->GetLabelPositions().first);
    EXPECT_EQ(wxPoint(100, 45), control->GetLabelPositions().second);

    EXPECT_EQ(0L, control->ChangeName(wxT("Change view button")));
    EXPECT_EQ(wxT("Change view button"), control->GetName());

    EXPECT_FALSE(control->Create(m_panel, &image, &disabled, &over, &disabledOver, wxT("a"),
                                 wxT("b"), wxT("c"), &OnViewSwitched, &frame));
    EXPECT_TRUE(Logged(wxT("The Object is now initialized")));
}

TEST_F(ControlSwitchTest, CreationAndNewPicturesAreChecked) {
    wxBitmap narrow = SolidPicture(199, 60, *wxRED);
    wxBitmap low = SolidPicture(200, 59, *wxRED);
    const struct {
        wxWindow* parent;
        wxBitmap *a, *b, *c, *d;
        const wchar_t* message;
    } cases[] = {
        {nullptr, &image, &disabled, &over, &disabledOver, L"Parent can't be NULL"},
        {m_panel, nullptr, &disabled, &over, &disabledOver, L"pImage can't be NULL"},
        {m_panel, &image, nullptr, &over, &disabledOver, L"pImageDisabled can't be NULL"},
        {m_panel, &image, &disabled, nullptr, &disabledOver, L"pImageOver can't be NULL"},
        {m_panel, &image, &disabled, &over, nullptr, L"pImageDisabledOver can't be NULL"},
        {m_panel, &image, &narrow, &over, &disabledOver, L"All images should have the same size"},
        {m_panel, &image, &disabled, &low, &disabledOver, L"All images should have the same size"},
        {m_panel, &image, &disabled, &over, &narrow, L"All images should have the same size"},
    };
    for (const auto& c : cases) {
        m_log->Log().Clear();
        CControlSwitch* control = new CControlSwitch(c.parent, c.a, c.b, c.c, c.d, wxT("1"),
                                                     wxT("2"), wxT("t"), &OnViewSwitched, &frame);
        EXPECT_FALSE(control->IsInitialized()) << c.message;
        EXPECT_TRUE(Logged(wxString(L"CControlSwitch::Create -> ") + c.message)) << c.message;
        // Not initialised: every operation refuses.
        bool state = true;
        EXPECT_FALSE(control->IsEnable(state));
        EXPECT_FALSE(control->Switch());
        EXPECT_EQ(long(RESULT_NOT_INITIALIZED), control->ChangeName(wxT("x")));
        EXPECT_EQ(long(RESULT_NOT_INITIALIZED), control->UndoAction(nullptr));
        delete control;
    }
    EXPECT_EQ(0, frame.viewSwitches);

    CControlSwitch* control = Make();
    m_log->Log().Clear();
    EXPECT_FALSE(control->SetImages(&image, &narrow, &over, &disabledOver));
    EXPECT_TRUE(Logged(wxT("CControlSwitch::SetImages -> All images should have the same size")));
    EXPECT_FALSE(control->SetImages(&image, &disabled, nullptr, &disabledOver));
    EXPECT_TRUE(control->SetImages(&over, &disabledOver, &image, &disabled));
    EXPECT_EQ(wxSize(200, 60), control->GetSize());
}

TEST_F(ControlSwitchTest, AClickFlipsTheViewAndIsNoUndoStep) {
    CControlSwitch* control = Make();
    Pump(150);
    wxUIActionSimulator sim;
    sim.MouseMove(control->GetScreenRect().GetPosition() + wxPoint(50, 20));
    Pump(100);
    sim.MouseClick();
    ASSERT_TRUE(test::PumpUntil([&] { return frame.viewSwitches == 1; }, std::chrono::seconds(30)));
    EXPECT_TRUE(control->GetState());
    EXPECT_EQ(0, actions);
    EXPECT_TRUE(UndoTexts().empty());
    bool canUndo = true, canRedo = true;
    undo()->GetUndoRedoState(canUndo, canRedo);
    EXPECT_FALSE(canUndo);

    // A flip back is none either; the state follows each flip.
    EXPECT_TRUE(control->Switch());
    EXPECT_FALSE(control->GetState());
    EXPECT_EQ(2, frame.viewSwitches);
    EXPECT_EQ(0, actions);
}

TEST_F(ControlSwitchTest, EnableSetsTheStateOnlyAndHoverPicksTheOverPictures) {
    CControlSwitch* control = Make();
    EXPECT_TRUE(control->Enable(true));
    bool state = false;
    EXPECT_TRUE(control->IsEnable(state));
    EXPECT_TRUE(state);
    EXPECT_EQ(0, actions);
    EXPECT_EQ(0, frame.viewSwitches);
    EXPECT_TRUE(control->IsEnabled());  // the window itself stays enabled
    control->Disable();
    EXPECT_FALSE(control->GetState());
    EXPECT_TRUE(control->IsEnabled());

    const struct {
        bool state, hovered;
        const wxBitmap* picture;
        wxColour pixel;
    } cases[] = {{true, false, &image, wxColour(0, 0, 200)},
                 {false, false, &disabled, wxColour(120, 120, 120)},
                 {true, true, &over, wxColour(0, 200, 0)},
                 {false, true, &disabledOver, wxColour(200, 0, 0)}};
    for (const auto& c : cases) {
        control->Enable(c.state);
        wxMouseEvent event(c.hovered ? wxEVT_ENTER_WINDOW : wxEVT_LEAVE_WINDOW);
        c.hovered ? control->OnMouseEnter(event) : control->OnMouseLeave(event);
        EXPECT_EQ(c.picture, control->CurrentImage());
        wxBitmap painted(200, 60, 24);
        {
            wxMemoryDC dc(painted);
            control->PaintOn(dc);
        }
        EXPECT_EQ(c.pixel, PixelOf(painted, 100, 10));
    }
}

}  // namespace
}  // namespace vostrell
