// The painted tool bar and its buttons in real windows: sizes, placement,
// the looks they paint and the click events they send.
#include "ControlsFixture.h"
#include "controls/CustomToolBar.h"

#include <wx/uiaction.h>

#include <vector>

namespace vostrell {
namespace {

using test::ControlsTest;
using test::PixelOf;
using test::SolidPicture;

class ToolBarTest : public ControlsTest {
protected:
    CCustomToolBarBtn* AddBase(CCustomToolBar* bar, int placement, const wxString& label = wxT("Go"),
                               const wxSize& size = wxDefaultSize) {
        return CCustomToolBar::AddButton(bar, new CCustomToolBarBtn, SolidPicture(32, 32, *wxBLUE),
                                         label, placement, wxNullBitmap,
                                         SolidPicture(32, 32, *wxGREEN), size, true);
    }
    // Where the picture's left edge is on a buffer row: the first pixel of
    // the picture's dark frame (backgrounds and fills are all light).
    static int PictureLeft(const wxBitmap& buffer, int y) {
        wxImage image = buffer.ConvertToImage();
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 200) return x;
        return -1;
    }
    std::vector<int> clicks;
};

TEST_F(ToolBarTest, ButtonsTakeTheirDefaultSizeAndGroupsTheirOrder) {
    CCustomToolBar* bar = new CCustomToolBar(m_panel, wxT("bar"), TOOLBAR_HORIZONTAL);
    EXPECT_EQ(TOOLBAR_HORIZONTAL, bar->GetOrientation());
    CCustomToolBarBtn* big = CCustomToolBar::AddButton(bar, new CCustomToolBarBtn,
                                                       SolidPicture(45, 45, *wxRED), wxT("Big"), 0,
                                                       wxNullBitmap, wxNullBitmap, wxDefaultSize, true);
    ASSERT_NE(nullptr, big);
    EXPECT_EQ(wxSize(68, 68), big->GetSize());
    EXPECT_LT(big->GetId(), 0);  // the toolkit gave it an identifier of its own
    EXPECT_EQ(wxT("button"), big->GetName());

    // Right-hand buttons come out in the reverse order of their addition.
    CCustomToolBarBtn* first = AddBase(bar, 1);
    CCustomToolBarBtn* second = AddBase(bar, 1);
    CCustomToolBarBtn* third = AddBase(bar, 1);
    EXPECT_EQ(wxSize(68, 55), first->GetSize());
    EXPECT_EQ(4, bar->GetButtonCount());
    ASSERT_EQ(3u, bar->GetGroup2()->GetItemCount());
    EXPECT_EQ(third, bar->GetGroup2()->GetItem(size_t(0))->GetWindow());
    EXPECT_EQ(second, bar->GetGroup2()->GetItem(size_t(1))->GetWindow());
    EXPECT_EQ(first, bar->GetGroup2()->GetItem(size_t(2))->GetWindow());
    EXPECT_EQ(big, bar->GetGroup1()->GetItem(size_t(0))->GetWindow());

    bar->SetSize(500, 80);
    bar->Layout();
    EXPECT_GT(first->GetPosition().x, second->GetPosition().x);
    EXPECT_GT(second->GetPosition().x, third->GetPosition().x);
    EXPECT_GE(third->GetPosition().x, 250);  // all three in the right half
    EXPECT_EQ(500, first->GetRect().GetRight() + 1);

    EXPECT_EQ(second, CCustomToolBar::FindButton(bar, second->GetId()));
    EXPECT_EQ(big, CCustomToolBar::FindButton(bar, big->GetId()));
    EXPECT_EQ(nullptr, CCustomToolBar::FindButton(bar, 4711));

    // A second Init changes nothing.
    wxSizer* sizer = bar->GetSizer();
    bar->Init(TOOLBAR_VERTICAL);
    EXPECT_EQ(TOOLBAR_HORIZONTAL, bar->GetOrientation());
    EXPECT_EQ(sizer, bar->GetSizer());
}

TEST_F(ToolBarTest, AButtonThatCannotBeCreatedIsDeletedAndNotCounted) {
    CCustomToolBar* bar = new CCustomToolBar(m_panel, wxT("bar"), TOOLBAR_VERTICAL);
    EXPECT_EQ(nullptr, CCustomToolBar::AddButton(bar, new CCustomToolBarBtn, wxNullBitmap,
                                                 wxT("x"), 2, wxNullBitmap, wxNullBitmap,
                                                 wxDefaultSize, true));
    EXPECT_EQ(0, bar->GetButtonCount());
    EXPECT_EQ(nullptr, CCustomToolBar::AddButton(nullptr, new CCustomToolBarBtn,
                                                 SolidPicture(8, 8, *wxRED), wxT("x"), 2,
                                                 wxNullBitmap, wxNullBitmap, wxDefaultSize, true));
    EXPECT_TRUE(bar->GetChildren().IsEmpty());
}

TEST_F(ToolBarTest, PressingShiftsThePictureOnePixelOnlyWhenEnabled) {
    CCustomToolBar* bar = new CCustomToolBar(m_panel, wxT("bar"), TOOLBAR_HORIZONTAL);
    CCustomToolBarBtn* button = AddBase(bar, 0);
    button->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { clicks.push_back(e.GetId()); e.Skip(); });
    const int row = 16;
    const int rest = PictureLeft(button->GetBuffer(), row);
    EXPECT_EQ(18, rest);  // (68 - 32) / 2

    wxMouseEvent enter(wxEVT_ENTER_WINDOW), down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(10, 10));
    button->OnMouseEnterLeave(enter);
    // Hovered: the rounded frame and the hover picture (green).
    const wxColour edge = PixelOf(button->GetBuffer(), 34, 0);
    EXPECT_LT(edge.Red(), 200) << edge.GetAsString().utf8_str().data();
    EXPECT_GT(PixelOf(button->GetBuffer(), 34, 16).Green(), 200);
    button->OnLeftDown(down);
    EXPECT_EQ(rest + 1, PictureLeft(button->GetBuffer(), row));
    // The pressed accent line on the second row.
    EXPECT_EQ(wxColour(203, 203, 197), PixelOf(button->GetBuffer(), 10, 1));
    button->OnLeftUp(up);
    EXPECT_EQ(rest, PictureLeft(button->GetBuffer(), row));
    EXPECT_EQ(std::vector<int>{button->GetId()}, clicks);

    // Disabled: no shift, the grey copy, no click.
    button->Disable();
    button->OnLeftDown(down);
    EXPECT_EQ(rest, PictureLeft(button->GetBuffer(), row));
    const wxColour grey = PixelOf(button->GetBuffer(), 34, 16);
    EXPECT_EQ(grey.Red(), grey.Green());
    EXPECT_EQ(grey.Green(), grey.Blue());
    button->OnLeftUp(up);
    EXPECT_EQ(1u, clicks.size());
}

TEST_F(ToolBarTest, ARealClickSendsOneButtonEventToTheParents) {
    CCustomToolBar* bar = new CCustomToolBar(m_panel, wxT("bar"), TOOLBAR_HORIZONTAL);
    CCustomToolBarBtn* button = AddBase(bar, 0, wxT("Click me"));
    m_panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { clicks.push_back(e.GetId()); });
    bar->SetSize(300, 70);
    Pump(200);

    wxUIActionSimulator sim;
    const wxPoint centre = button->GetScreenRect().GetPosition() + wxPoint(30, 20);
    sim.MouseMove(centre);
    Pump(150);
    sim.MouseClick();
    ASSERT_TRUE(test::PumpUntil([this] { return !clicks.empty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(std::vector<int>{button->GetId()}, clicks);
    EXPECT_FALSE(button->GetState().pressed);
    // Pressed outside and released elsewhere is no click: only a press and
    // a release over the button count.
    sim.MouseMove(bar->GetScreenRect().GetPosition() + wxPoint(250, 20));
    Pump(100);
    sim.MouseClick();
    Pump(150);
    EXPECT_EQ(1u, clicks.size());
}

TEST_F(ToolBarTest, TabLooksFollowTheirVariantStateAndGradientFlag) {
    // The book (the tool bar's parent) in a colour of its own, the tool bar
    // in another, so that each fill can be told apart.
    const wxColour book(100, 150, 200), bar(250, 230, 200);
    m_panel->SetBackgroundColour(book);
    PaintableCustomToolBar* toolBar = new PaintableCustomToolBar(m_panel, wxT("tabs"), TOOLBAR_VERTICAL);
    toolBar->SetOwnBackgroundColour(bar);
    const wxColour line(157, 157, 157), edge(200, 200, 200);
    enum Probe { Left, Right, Top, Bottom, LeftEdge, RightEdge, TopEdge, BottomEdge };
    const wxPoint at[] = {{3, 35}, {66, 35}, {35, 3}, {35, 66}, {0, 35}, {69, 35}, {35, 0}, {35, 69}};
    const struct {
        bool vertical, selected, gradient;
        std::vector<std::pair<Probe, wxColour>> expected;
    } cases[] = {
        {true, false, true, {{Left, bar}, {Right, bar}, {RightEdge, line}, {BottomEdge, bar}}},
        {true, true, true, {{Left, edge}, {Right, *wxWHITE}, {RightEdge, edge}, {LeftEdge, line},
                            {TopEdge, line}, {BottomEdge, line}}},
        {true, true, false, {{Left, bar}, {Right, bar}, {RightEdge, edge}, {LeftEdge, line}}},
        {false, false, true, {{Top, bar}, {Bottom, bar}, {BottomEdge, line}, {RightEdge, bar}}},
        {false, true, true, {{Top, *wxWHITE}, {Bottom, book}, {BottomEdge, edge}, {LeftEdge, line},
                             {RightEdge, line}, {TopEdge, line}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "vertical " << c.vertical << " selected " << c.selected
                                        << " gradient " << c.gradient);
        const wxBitmap picture = SolidPicture(32, 32, *wxBLUE);
        CCustomToolBarBtn* tab =
            c.vertical ? MyVerticalButton::New(toolBar, picture, wxEmptyString, picture, picture,
                                               wxSize(70, 70), c.gradient)
                       : MyHorizontalButton::New(toolBar, picture, wxEmptyString, picture, picture,
                                                 wxSize(70, 70));
        ASSERT_NE(nullptr, tab);
        tab->Enable(!c.selected);  // the book disables the tab of the shown page
        wxBitmap painted(70, 70, 24);
        {
            wxMemoryDC dc(painted);
            tab->Draw(dc);
        }
        for (const auto& probe : c.expected) {
            const wxColour got = PixelOf(painted, at[probe.first].x, at[probe.first].y);
            const wxColour& want = probe.second;
            // Gradients are measured a few pixels in from their ends.
            EXPECT_NEAR(want.Red(), got.Red(), 12) << "probe " << probe.first;
            EXPECT_NEAR(want.Green(), got.Green(), 12) << "probe " << probe.first;
            EXPECT_NEAR(want.Blue(), got.Blue(), 12) << "probe " << probe.first;
        }
        tab->Destroy();
    }
}

TEST_F(ToolBarTest, SetLabelKeepsTheTextWithoutRedrawing) {
    CCustomToolBar* bar = new CCustomToolBar(m_panel, wxT("bar"), TOOLBAR_HORIZONTAL);
    CCustomToolBarBtn* button = AddBase(bar, 0, wxT("Old"));
    const wxImage before = button->GetBuffer().ConvertToImage();
    button->SetLabel(wxT("New"));
    EXPECT_EQ(wxT("New"), button->GetLabel());
    const wxImage after = button->GetBuffer().ConvertToImage();
    EXPECT_EQ(0, memcmp(before.GetData(), after.GetData(), before.GetWidth() * before.GetHeight() * 3));
}

}  // namespace
}  // namespace vostrell
