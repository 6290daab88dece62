// The collapsible pane: expanding and collapsing through the header's
// button, the model's record of it, the container's height, clicks on the
// free area and products dropped on it.
#include "ViewsFixture.h"

#include "controls/SimpleButton.h"
#include "views/CollapsableHeaderForVLO.h"
#include "views/MiCollapsablePane.h"

namespace vostrell {
namespace test {
namespace {

// What the pane hands on to the item list.
struct PaneCalls {
    std::vector<wxString> calls;
    static bool Erase(void* self, int32_t id) {
        static_cast<PaneCalls*>(self)->calls.push_back(wxString::Format(wxT("Erase(%d)"), id));
        return true;
    }
    static void Drop(void* self, int32_t source, int32_t product, int32_t target, int32_t x,
                     int32_t y) {
        static_cast<PaneCalls*>(self)->calls.push_back(
            wxString::Format(wxT("Drop(%d,%d,%d,%d,%d)"), source, product, target, x, y));
    }
    static void Left(void* self, int32_t id) {
        static_cast<PaneCalls*>(self)->calls.push_back(wxString::Format(wxT("Left(%d)"), id));
    }
    static void Right(void* self, int32_t id) {
        static_cast<PaneCalls*>(self)->calls.push_back(wxString::Format(wxT("Right(%d)"), id));
    }
};

class PaneTest : public ViewsTest {
protected:
    CCollapsable* MakePane(int32_t id, const wxString& label) {
        AddGroup(id, label);
        CCollapsable* pane = new CCollapsable;
        EXPECT_TRUE(pane->Create(m_list, id, label, &owner, &PaneCalls::Erase, &PaneCalls::Drop,
                                 &PaneCalls::Left, &PaneCalls::Right, &calls, wxPoint(0, 0),
                                 wxSize(725, 0), wxSize(600, 238)));
        m_list->GetSizer()->Add(pane, 0, wxEXPAND);
        m_list->Layout();
        Pump();
        return pane;
    }
    wxWindow* Container(CCollapsable* pane) {
        wxWindow* container = nullptr;
        EXPECT_TRUE(pane->GetInternalWindow(container));
        return container;
    }
    PaneCalls calls;
};

TEST_F(PaneTest, DroppedTextReachesTheItemListWithThePanesGroup) {
    CCollapsable* pane = MakePane(8, wxT("Teas"));
    wxDropTarget* target = Container(pane)->GetDropTarget();
    ASSERT_NE(nullptr, target);
    auto* text = dynamic_cast<CCollapsableDropTarget*>(target);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(wxDragMove, text->OnDragOver(5, 6, wxDragMove));
    EXPECT_TRUE(text->OnDropText(5, 6, wxT("3-15")));
    EXPECT_TRUE(text->OnDropText(7, 8, wxT("0-0")));
    // Text that no thumbnail carries is refused and reaches no one: read
    // loosely, "abc" would name product 0 of group 0, which a new shop has.
    EXPECT_FALSE(text->OnDropText(40, 50, wxT("abc")));
    EXPECT_FALSE(text->OnDropText(1, 2, wxT("12-34-56")));
    const std::vector<wxString> expected = {wxT("Drop(3,15,8,5,6)"), wxT("Drop(0,0,8,7,8)")};
    EXPECT_EQ(expected, calls.calls);

    // A thumbnail's target has no owner: drags over it are refused.
    CCollapsableDropTarget ownerless(nullptr, nullptr);
    EXPECT_EQ(wxDragNone, ownerless.OnDragOver(1, 1, wxDragMove));
    EXPECT_FALSE(ownerless.OnDropText(1, 1, wxT("3-15")));
}

TEST_F(PaneTest, ExpandButtonCollapsesAndTheModelRecordsIt) {
    CCollapsable* pane = MakePane(8, wxT("Teas"));
    CCollapsableHeaderForVLO* header = pane->GetHeader();
    ASSERT_NE(nullptr, header);
    ASSERT_TRUE(pane->IsExpanded());
    const int expandedHeight = pane->GetSize().y;
    Screenshot(m_window, wxT("pane_expanded"));

    CSimpleButton* button = header->GetExpandButton();
    ASSERT_NE(nullptr, button);
    ClickAt(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
    Pump(150);
    EXPECT_EQ(0, header->GetState());
    EXPECT_FALSE(pane->IsExpanded());
    int32_t state = -1;
    ASSERT_GE(cm()->GetExpandCollapse(8, state), 0);
    EXPECT_EQ(0, state);
    EXPECT_LT(pane->GetSize().y, expandedHeight);
    Screenshot(m_window, wxT("pane_collapsed"));

    // Toggle back without argument; a state other than 0 or 1 changes nothing.
    EXPECT_TRUE(pane->Collapse());
    EXPECT_TRUE(pane->IsExpanded());
    EXPECT_TRUE(pane->Collapse(2));
    EXPECT_TRUE(pane->IsExpanded());
    EXPECT_EQ(1, header->GetState());
    header->SetState(5);
    EXPECT_FALSE(pane->Collapse());
    EXPECT_TRUE(pane->IsExpanded());
}

TEST_F(PaneTest, TheHeaderCallbackHearsTheNewStateBeforeTheHeaderShowsIt) {
    FakeViewsFrame& skin = frame;
    wxBitmap p[9];
    const wchar_t* names[] = {L"enabledHeader.png",   L"disabledHeader.png",
                              L"selectedHeader.png",  L"highLightedHeader.png",
                              L"enabledPulldown.png", L"disabledPulldown.png",
                              L"enabledPullRight.png", L"disabledPullRight.png",
                              L"SelectedBorder.png"};
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(skin.GetSkinImage(names[i], p[i]));
    CCollapsableHeader* header = new CCollapsableHeader;
    ASSERT_TRUE(header->Create(m_list, wxID_ANY, wxT("Generic strip"), p[0], p[1], p[2], p[3],
                               p[4], p[5], p[6], p[7], p[8], wxDefaultPosition, wxSize(400, -1)));
    m_list->GetSizer()->Add(header, 0, wxEXPAND | wxALL, 10);
    m_list->Layout();
    static std::vector<std::pair<int32_t, int32_t>> heard;  // (new state, state shown then)
    heard.clear();
    ASSERT_TRUE(header->SetCallback(
        [](int32_t newState, void* data) {
            heard.push_back({newState, static_cast<CCollapsableHeader*>(data)->GetState()});
        },
        header));
    CCollapsableHeader::OnButtonClick(header, 0);
    ASSERT_EQ(1u, heard.size());
    EXPECT_EQ(0, heard[0].first);
    EXPECT_EQ(1, heard[0].second);
    EXPECT_EQ(0, header->GetState());

    // The disabled look ignores the button but still paints its label.
    ASSERT_TRUE(header->Enable(false));
    EXPECT_TRUE(header->IsEnabled());  // the window itself stays enabled
    CCollapsableHeader::OnButtonClick(header, 0);
    EXPECT_EQ(1u, heard.size());
    EXPECT_EQ(0, header->GetState());
    Pump(100);
    Screenshot(m_window, wxT("header_generic_disabled_look"));

    // Without pictures there is no header.
    CCollapsableHeader* bare = new CCollapsableHeader;
    EXPECT_FALSE(bare->Create(m_list, wxID_ANY, wxT("x"), wxNullBitmap, p[1], p[2], p[3], p[4],
                              p[5], p[6], p[7], p[8]));
    EXPECT_FALSE(bare->SetCallback(nullptr, nullptr));
    delete bare;
}

TEST_F(PaneTest, SettingTheSameHeightLeavesTheParentAlone) {
    CCollapsable* pane = MakePane(8, wxT("Teas"));
    int sizeEvents = 0;
    m_list->Bind(wxEVT_SIZE, [&](wxSizeEvent& e) {
        ++sizeEvents;
        e.Skip();
    });
    pane->SetInternalHeight(238);
    EXPECT_EQ(0, sizeEvents);
    pane->SetInternalHeight(420);
    EXPECT_GT(sizeEvents, 0);
    EXPECT_EQ(420, Container(pane)->GetMinSize().y);
}

TEST_F(PaneTest, APaneFollowsAListNarrowerThanItsCreationWidthAndKeepsTheHeaderToolsInSight) {
    // The item list at the frame's least width is about 700 pixels wide; the
    // pane is made 725 wide.
    m_window->SetClientSize(wxSize(680, 560));
    Pump();
    CCollapsable* pane = MakePane(8, wxT("Teas"));
    m_list->Layout();
    Pump();
    ASSERT_EQ(680, m_list->GetClientSize().x);
    // The item list is a scrolled window whose width is what its panes ask
    // for at least: a pane asking for more than the list has is cut off.
    EXPECT_LE(pane->GetBestSize().x, 680);
    EXPECT_EQ(680, pane->GetSize().x);
    CCollapsableHeaderForVLO* header = pane->GetHeader();
    const wxRect inside(wxPoint(0, 0), m_list->GetClientSize());
    for (wxWindow* child : header->GetChildren()) {
        if (!child->IsShown()) continue;
        const wxRect box(m_list->ScreenToClient(child->GetScreenPosition()), child->GetSize());
        EXPECT_TRUE(inside.Contains(box)) << child->GetName() << " at " << box.x << "+" << box.width;
    }
    // A new height keeps the width free.
    pane->SetInternalHeight(420);
    EXPECT_EQ(0, Container(pane)->GetMinSize().x);
}

TEST_F(PaneTest, ClicksOnTheFreeAreaReachTheItemListUnlessAWarningIsPending) {
    CCollapsable* pane = MakePane(8, wxT("Teas"));
    wxWindow* container = Container(pane);
    ClickAt(container, wxPoint(300, 100));
    ClickAt(container, wxPoint(300, 100), wxMOUSE_BTN_RIGHT);
    const std::vector<wxString> expected = {wxT("Left(8)"), wxT("Left(8)"), wxT("Right(8)")};
    EXPECT_EQ(expected, calls.calls);

    for (bool* flag : {&core()->LabelWarningShown, &core()->RefCodeWarningShown}) {
        calls.calls.clear();
        *flag = true;
        m_list->SetFocus();
        Pump();
        ClickAt(container, wxPoint(300, 100));
        ClickAt(container, wxPoint(300, 100), wxMOUSE_BTN_RIGHT);
        EXPECT_TRUE(calls.calls.empty());
        EXPECT_EQ(container, wxWindow::FindFocus());  // only the focus moved
        *flag = false;
    }
}

TEST_F(PaneTest, AnUncreatedPaneRefusesAndSaysSo) {
    CCollapsable pane;
    wxWindow* window = nullptr;
    EXPECT_FALSE(pane.Collapse(0));
    EXPECT_FALSE(pane.Collapse());
    EXPECT_FALSE(pane.SelectLabelField());
    EXPECT_FALSE(pane.GetInternalWindow(window));
    EXPECT_FALSE(pane.SetFocusToContainer());
    EXPECT_TRUE(Logged(wxT("CCollapsable::Collapse -> The Object is not initialized")));
    EXPECT_TRUE(Logged(wxT("CCollapsable::GetInternalWindow -> The Object is not initialized")));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
