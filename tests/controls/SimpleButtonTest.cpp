// The painted simple button: placement, grey picture while disabled, tiled
// background and the owner's click callback.
#include "ControlsFixture.h"
#include "controls/SimpleButton.h"

#include <wx/uiaction.h>

#include <utility>
#include <vector>

namespace vostrell {
namespace {

using test::ControlsTest;
using test::PixelOf;
using test::SolidPicture;

struct Owner {
    std::vector<int32_t> clicks;
};

void OnClick(void* owner, int32_t data) { static_cast<Owner*>(owner)->clicks.push_back(data); }

// A picture with a transparent corner, so that the background shows there.
wxBitmap MaskedPicture() {
    wxImage image = SolidPicture(20, 20, *wxRED).ConvertToImage();
    image.SetMaskColour(1, 2, 3);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) image.SetRGB(x, y, 1, 2, 3);
    return wxBitmap(image);
}

// What the button paints, drawn into a bitmap.
wxBitmap Painted(CSimpleButton* button) {
    wxBitmap bitmap(button->GetClientSize().x, button->GetClientSize().y, 24);
    wxMemoryDC dc(bitmap);
    button->PaintOn(dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

class SimpleButtonTest : public ControlsTest {
protected:
    Owner owner;
};

TEST_F(SimpleButtonTest, CreatedCentredOnThePointWithThePicturesSize) {
    CSimpleButton* button = new CSimpleButton(m_panel, wxPoint(40, 30), MaskedPicture(),
                                              *wxWHITE, &OnClick, &owner, 7);
    EXPECT_TRUE(button->IsInitialized());
    EXPECT_EQ(wxRect(30, 20, 20, 20), button->GetRect());
    EXPECT_EQ(wxT("panel"), button->GetName());
    EXPECT_EQ(wxBG_STYLE_PAINT, button->GetBackgroundStyle());

    // A second Create fails and changes nothing.
    EXPECT_FALSE(button->Create(m_panel, wxPoint(5, 5), SolidPicture(8, 8, *wxBLUE), *wxBLACK,
                                nullptr, nullptr, 0));
    EXPECT_TRUE(Logged(wxT("CSimpleButton::Create -> The Object is now initialized")));
    EXPECT_EQ(wxRect(30, 20, 20, 20), button->GetRect());

    CSimpleButton orphan(nullptr, wxPoint(5, 5), MaskedPicture(), *wxWHITE, &OnClick, &owner, 1);
    EXPECT_FALSE(orphan.IsInitialized());
    EXPECT_TRUE(Logged(wxT("CSimpleButton::Create -> The parent can't be NULL")));
    EXPECT_FALSE(orphan.SetImage(MaskedPicture()));
    EXPECT_TRUE(Logged(wxT("CSimpleButton::SetImage -> The Object is not initialized")));
}

TEST_F(SimpleButtonTest, DisabledPaintsGreyOnTheSameBackgroundAndPatternsTile) {
    CSimpleButton* button = new CSimpleButton(m_panel, wxPoint(10, 10), MaskedPicture(),
                                              wxColour(0, 128, 255), &OnClick, &owner, 1);
    wxBitmap shown = Painted(button);
    EXPECT_EQ(wxColour(0, 128, 255), PixelOf(shown, 1, 1));  // through the mask
    EXPECT_EQ(wxColour(255, 0, 0), PixelOf(shown, 10, 10));

    button->Disable();
    shown = Painted(button);
    EXPECT_EQ(wxColour(0, 128, 255), PixelOf(shown, 1, 1));
    const wxColour grey = PixelOf(shown, 10, 10);
    EXPECT_EQ(wxColour(76, 76, 76), grey);  // 0.299 x 255
    button->Enable();
    EXPECT_EQ(wxColour(255, 0, 0), PixelOf(Painted(button), 10, 10));

    // A 2 x 2 checker pattern repeats across the background.
    wxImage checker(2, 2);
    checker.SetRGB(0, 0, 0, 200, 0);
    checker.SetRGB(1, 1, 0, 200, 0);
    checker.SetRGB(1, 0, 200, 0, 200);
    checker.SetRGB(0, 1, 200, 0, 200);
    EXPECT_TRUE(button->SetBackgroundImage(wxBitmap(checker)));
    shown = Painted(button);
    EXPECT_NE(PixelOf(shown, 0, 0), PixelOf(shown, 1, 0));
    EXPECT_EQ(PixelOf(shown, 0, 0), PixelOf(shown, 2, 2));
    EXPECT_EQ(PixelOf(shown, 1, 0), PixelOf(shown, 3, 2));
    // An empty pattern leaves the solid colour.
    EXPECT_TRUE(button->SetBackgroundImage(wxNullBitmap));
    EXPECT_EQ(wxColour(0, 128, 255), PixelOf(Painted(button), 1, 1));
}

TEST_F(SimpleButtonTest, ANewPictureKeepsTheWindowSize) {
    CSimpleButton* button = new CSimpleButton(m_panel, wxPoint(10, 10), MaskedPicture(),
                                              *wxWHITE, &OnClick, &owner, 1);
    EXPECT_TRUE(button->SetImage(SolidPicture(40, 8, *wxGREEN)));
    EXPECT_EQ(wxSize(20, 20), button->GetSize());
    EXPECT_EQ(40, button->GetImage().GetWidth());
    EXPECT_EQ(40, button->GetGreyImage().GetWidth());
    // Setting the stored picture again is harmless.
    EXPECT_TRUE(button->SetImage(button->GetImage()));
    EXPECT_TRUE(button->GetImage().IsOk());
}

TEST_F(SimpleButtonTest, ReleaseOverTheButtonCallsTheOwnerWhenBothAreSet) {
    CSimpleButton* button = new CSimpleButton(m_panel, wxPoint(60, 60), MaskedPicture(),
                                              *wxWHITE, &OnClick, &owner, 42);
    Pump(150);
    wxUIActionSimulator sim;
    sim.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(10, 10));
    Pump(100);
    sim.MouseClick();
    ASSERT_TRUE(test::PumpUntil([&] { return !owner.clicks.empty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(std::vector<int32_t>{42}, owner.clicks);

    // No callback or no owner: nothing happens, and the event stops here.
    bool reachedParent = false;
    m_panel->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent&) { reachedParent = true; });
    CSimpleButton* noOwner = new CSimpleButton(m_panel, wxPoint(10, 10), MaskedPicture(),
                                               *wxWHITE, &OnClick, nullptr, 1);
    CSimpleButton* noCallback = new CSimpleButton(m_panel, wxPoint(30, 10), MaskedPicture(),
                                                  *wxWHITE, nullptr, &owner, 2);
    for (CSimpleButton* b : {noOwner, noCallback}) {
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetEventObject(b);
        EXPECT_TRUE(b->ProcessWindowEvent(up));
    }
    EXPECT_EQ(1u, owner.clicks.size());
    EXPECT_FALSE(reachedParent);
}

}  // namespace
}  // namespace vostrell
