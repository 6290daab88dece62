// The arithmetic and state rules of the painted controls, without a window.
#include "controls/ControlSwitch.h"
#include "controls/CustomToolBar.h"
#include "controls/SimpleButton.h"

#include <gtest/gtest.h>

namespace vostrell {
namespace {

TEST(ToolBarButtonGeometry, DefaultSizeIs68WideAndThePictureHeightPlus23) {
    EXPECT_EQ(wxSize(68, 68), ToolBarButtonDefaultSize(wxSize(45, 45)));
    EXPECT_EQ(wxSize(68, 55), ToolBarButtonDefaultSize(wxSize(32, 32)));
}

TEST(ToolBarButtonGeometry, PictureIsCentredLosingAnOddHalfPixelToTheLeft) {
    ToolBarButtonLayout layout;
    EXPECT_EQ(18, layout.PictureX(68, 32));
    EXPECT_EQ(17, layout.PictureX(68, 33));
    // A picture wider than the button starts left of it, rounded down.
    EXPECT_EQ(-1, layout.PictureX(68, 69));
    EXPECT_EQ(wxRect(0, 36, 68, 8), layout.LabelRect(68, 32));
}

TEST(ToolBarButtonGeometry, TabPictureIsCentredWithItsLabelBlock) {
    ToolBarButtonLayout layout;
    const struct {
        wxString label;
        int lines;
        int y;
    } cases[] = {{wxT("Shop"), 1, 13}, {wxT("Shop\nSettings"), 2, 9}, {wxEmptyString, 0, 19}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.lines, ToolBarButtonLayout::LabelLines(c.label)) << c.label;
        EXPECT_EQ(c.y, layout.TabPictureY(70, 32, c.label)) << c.label;
    }
    // The label starts below the picture, after the gap.
    EXPECT_EQ(wxRect(0, 49, 70, 8), layout.TabLabelRect(70, 13, 32));
    // A picture taller than the room left is pinned to the top, never above.
    EXPECT_EQ(0, layout.TabPictureY(40, 32, wxT("Shop")));
    EXPECT_EQ(0, layout.TabPictureY(32, 33, wxEmptyString));
}

TEST(ToolBarButtonColoursTest, AccentStepsAndAccentLines) {
    const wxColour frame = ToolBarButtonColours::Frame();
    const wxColour pressedStep = ToolBarButtonColours::AccentStep(ToolBarButtonColours::PressedFill(), frame);
    const wxColour hoverStep = ToolBarButtonColours::AccentStep(ToolBarButtonColours::HoverFill(), frame);
    EXPECT_EQ(wxColour(44, 44, 38), pressedStep);
    EXPECT_EQ(wxColour(56, 56, 51), hoverStep);
    EXPECT_EQ(wxColour(203, 203, 197), ToolBarButtonColours::Accent(frame, pressedStep));
    EXPECT_EQ(wxColour(215, 215, 210), ToolBarButtonColours::Accent(frame, hoverStep));
    // The step is a distance either way; the sum wraps per channel.
    EXPECT_EQ(wxColour(100, 0, 2), ToolBarButtonColours::AccentStep(wxColour(0, 10, 3), wxColour(150, 10, 0)));
    EXPECT_EQ(wxColour(4, 0, 255), ToolBarButtonColours::Accent(wxColour(250, 0, 255), wxColour(10, 0, 0)));
}

TEST(ToolBarButtonStateTest, EnterAndLeaveInvertTheHoverFlag) {
    ToolBarButtonState state;
    state.EnterOrLeave();
    EXPECT_TRUE(state.hovered);
    state.EnterOrLeave();  // a second enter without a leave
    EXPECT_FALSE(state.hovered);
    state.EnterOrLeave();
    state.LeftDown();
    EXPECT_TRUE(state.pressed);
    EXPECT_EQ(1, state.PressShift(true));
    EXPECT_EQ(0, state.PressShift(false));
    state.LeftUp();
    EXPECT_EQ(0, state.PressShift(true));
}

TEST(ToolBarButtonStateTest, PictureAndLabelColourByState) {
    const struct {
        bool hovered, pressed, enabled;
        ToolBarPicture base;
        wxColour label;
        ToolBarPicture tab;
        int shift;
    } cases[] = {
        {false, false, true, ToolBarPicture::Normal, *wxBLACK, ToolBarPicture::Disabled, 0},
        {true, false, true, ToolBarPicture::Hover, *wxBLACK, ToolBarPicture::Disabled, 0},
        {true, true, true, ToolBarPicture::Selected, wxColour(192, 192, 192), ToolBarPicture::Disabled, 1},
        {false, true, true, ToolBarPicture::Normal, *wxBLACK, ToolBarPicture::Disabled, 0},
        {false, false, false, ToolBarPicture::Disabled, wxColour(128, 128, 128), ToolBarPicture::Hover, 0},
        {true, true, false, ToolBarPicture::Disabled, wxColour(128, 128, 128), ToolBarPicture::Selected, 0},
    };
    for (const auto& c : cases) {
        ToolBarButtonState state;
        state.hovered = c.hovered;
        state.pressed = c.pressed;
        SCOPED_TRACE(testing::Message() << c.hovered << c.pressed << c.enabled);
        EXPECT_EQ(c.base, state.BasePicture(c.enabled));
        EXPECT_EQ(c.label, state.BaseLabelColour(c.enabled));
        EXPECT_EQ(c.tab, state.TabPicture(c.enabled));
        EXPECT_EQ(c.shift, state.PressShift(c.enabled));
    }
}

TEST(ControlSwitchLabels, CentredOverEachHalfOrAtItsEdgeWhenTooWide) {
    const wxString thirty(wxT('x'), 30);
    const struct {
        int width;
        wxString first, second;
        wxPoint firstAt, secondAt;
    } cases[] = {
        {200, wxT("Products"), wxT("Pages"), wxPoint(30, 45), wxPoint(138, 45)},
        {200, thirty, thirty, wxPoint(0, 45), wxPoint(100, 45)},
        {200, wxEmptyString, wxEmptyString, wxPoint(50, 45), wxPoint(150, 45)},
        // Exactly half wide is still centred; an odd width drops the odd pixel.
        {201, wxString(wxT('x'), 20), wxT("Seiten"), wxPoint(0, 45), wxPoint(135, 45)},
    };
    for (const auto& c : cases) {
        SwitchLabelPositions at = ComputeSwitchLabelPositions(c.width, c.first, c.second);
        EXPECT_EQ(c.firstAt, at.first) << c.first;
        EXPECT_EQ(c.secondAt, at.second) << c.second;
    }
}

TEST(SimpleButtonPlacement, CornerIsCentreLessHalfTheSizeWithMinusOneTakenAsZero) {
    const wxSize size(16, 12);
    EXPECT_EQ(wxPoint(0, 0), SimpleButtonCorner(wxPoint(7, 5), size));     // (w/2-1, h/2-1)
    EXPECT_EQ(wxPoint(-2, -2), SimpleButtonCorner(wxPoint(6, 4), size));   // (w/2-2, h/2-2)
    EXPECT_EQ(wxPoint(12, 24), SimpleButtonCorner(wxPoint(20, 30), size));
    // Odd sizes: half the extent truncated toward zero.
    EXPECT_EQ(wxPoint(8, 8), SimpleButtonCorner(wxPoint(16, 16), wxSize(17, 17)));
}

}  // namespace
}  // namespace vostrell
