// The owner's gestures on the item list: each click is one undo group, drops
// and moves between groups give the product a new id and undo as one step,
// and drops that name no product of the list are refused.
#include "ItemListFixture.h"

namespace vostrell {
namespace test {

class GesturesTest : public ItemListTest {
protected:
    void SetUp() override {
        ItemListTest::SetUp();
        tea = AddGroup(wxT("Tea"));
        cups = AddGroup(wxT("Cups"));
        green = AddFilled(tea, wxT("Green"));
        black = AddFilled(tea, wxT("Black"));
        mug = AddFilled(cups, wxT("Mug"));
        ForgetHistory();
    }
    int32_t Selected(int32_t group) {
        int32_t id = -1;
        return pm()->GetTheSelectedProductsInCategory(group, id) >= 0 ? id : -1;
    }
    int32_t Highlighted() {
        int32_t id = -1;
        return cm()->GetTheHighLightCategory(id) >= 0 ? id : -1;
    }
    int32_t SelectedGroup() {
        int32_t id = -1;
        return cm()->GetTheSelectedCategory(id) >= 0 ? id : -1;
    }
    int32_t StatusOf(int32_t group, int32_t product) {
        int32_t status = -1;
        frame.items.GetPanel(group)->GetProduct(product)->GetStatus(status);
        return status;
    }
    void* list() { return &frame.items; }

    int32_t tea = -1, cups = -1, green = -1, black = -1, mug = -1;
};

TEST_F(GesturesTest, EachClickIsOneUndoGroupAndUndoRestoresTheSelectionBefore) {
    CCategoriesCollection::OnSelectProduct(list(), tea, green, PRODUCT_STATUS_POPULATED);
    EXPECT_EQ(1, ActionCount());
    EXPECT_EQ(green, Selected(tea));
    EXPECT_EQ(tea, Highlighted());
    EXPECT_EQ(PRODUCT_STATUS_ACTIVE, StatusOf(tea, green));

    // Another product of another group: the first is released, one more step.
    CCategoriesCollection::OnSelectProduct(list(), cups, mug, PRODUCT_STATUS_POPULATED);
    EXPECT_EQ(2, ActionCount());
    EXPECT_EQ(-1, Selected(tea));
    EXPECT_EQ(mug, Selected(cups));
    EXPECT_EQ(cups, Highlighted());
    EXPECT_EQ(PRODUCT_STATUS_POPULATED, StatusOf(tea, green));

    // The selected product again: nothing happens, nothing is recorded.
    CCategoriesCollection::OnSelectProduct(list(), cups, mug, PRODUCT_STATUS_ACTIVE);
    EXPECT_EQ(2, ActionCount());

    // A header click, then a click on free space: one step each.
    CCategoriesCollection::OnSelectCategory(list(), tea);
    EXPECT_EQ(3, ActionCount());
    EXPECT_EQ(tea, SelectedGroup());
    EXPECT_EQ(-1, Highlighted());
    EXPECT_EQ(-1, Selected(cups));
    CCategoriesCollection::OnClickWhiteSpace(list(), cups);
    EXPECT_EQ(4, ActionCount());
    EXPECT_EQ(-1, SelectedGroup());
    EXPECT_EQ(cups, Highlighted());
    // Free space of the highlighted group without a selected product: nothing.
    CCategoriesCollection::OnClickWhiteSpace(list(), cups);
    EXPECT_EQ(4, ActionCount());

    // Each Undo takes back exactly one click.
    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(tea, SelectedGroup());
    EXPECT_EQ(-1, Highlighted());
    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(-1, SelectedGroup());
    EXPECT_EQ(mug, Selected(cups));
    EXPECT_EQ(PRODUCT_STATUS_ACTIVE, StatusOf(cups, mug));
    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(green, Selected(tea));
    EXPECT_EQ(-1, Selected(cups));
    EXPECT_EQ(PRODUCT_STATUS_ACTIVE, StatusOf(tea, green));
    EXPECT_EQ(PRODUCT_STATUS_POPULATED, StatusOf(cups, mug));
}

TEST_F(GesturesTest, ClicksSwitchTheFrameCommands) {
    CCategoriesCollection::OnSelectProduct(list(), tea, green, PRODUCT_STATUS_POPULATED);
    EXPECT_TRUE(frame.Command(CommandSurface::MenuBar, CMD_MENU_COPY, false));
    EXPECT_TRUE(frame.Command(CommandSurface::SearchBarTool, CMD_TOOL_DELETE, false));
    EXPECT_TRUE(frame.Command(CommandSurface::ProductPopup, CMD_POPUP_DELETE_PRODUCT, false));
    EXPECT_TRUE(frame.Command(CommandSurface::MenuBar, CMD_MENU_PRODUCT_DETAIL, false));
    EXPECT_FALSE(frame.Command(CommandSurface::MenuBar, CMD_MENU_PRODUCT_LIST, true));
    EXPECT_EQ(1, frame.Count(wxString::Format("SetUpArrows(%d, %d)", tea, green)));

    CCategoriesCollection::OnClickWhiteSpace(list(), cups);
    EXPECT_FALSE(frame.Command(CommandSurface::MenuBar, CMD_MENU_COPY, true));
    EXPECT_FALSE(frame.Command(CommandSurface::MenuBar, CMD_MENU_DELETE, true));
    EXPECT_FALSE(frame.Command(CommandSurface::MenuBar, CMD_MENU_PRODUCT_DETAIL, true));
    EXPECT_EQ(1, frame.Count("DisableAllArrows()"));

    // A header click: Delete is on while two groups exist.
    CCategoriesCollection::OnSelectCategory(list(), tea);
    EXPECT_TRUE(frame.Command(CommandSurface::GroupPopup, CMD_POPUP_DELETE_CATEGORY, false));
    EXPECT_EQ(0L, frame.items.DelCategory(cups));
    CCategoriesCollection::OnSelectCategory(list(), tea);
    EXPECT_FALSE(frame.Command(CommandSurface::GroupPopup, CMD_POPUP_DELETE_CATEGORY, true));
}

TEST_F(GesturesTest, WithAutogenerationABlankProductClickLeavesCopyAndDeleteOff) {
    SetAutogeneration(true);
    const int32_t blank = AddFilled(cups, wxT("Title"), PRODUCT_STATUS_EMPTY);
    CCategoriesCollection::OnSelectProduct(list(), cups, blank, PRODUCT_STATUS_EMPTY);
    EXPECT_FALSE(frame.Command(CommandSurface::MenuBar, CMD_MENU_COPY, true));
    EXPECT_FALSE(frame.Command(CommandSurface::SearchBarTool, CMD_TOOL_DELETE, true));
    CCategoriesCollection::OnSelectProduct(list(), cups, mug, PRODUCT_STATUS_POPULATED);
    EXPECT_TRUE(frame.Command(CommandSurface::MenuBar, CMD_MENU_COPY, false));
    EXPECT_TRUE(frame.Command(CommandSurface::SearchBarTool, CMD_TOOL_DELETE, false));
}

TEST_F(GesturesTest, ADropOnAnotherGroupMovesTheProductUnderANewIdAndOneUndoTakesItBack) {
    CCategoriesCollection::OnSelectProduct(list(), tea, green, PRODUCT_STATUS_POPULATED);
    ForgetHistory();
    const int32_t copyId = NextProductId();

    // Dropped on the first cell of the other group.
    CCategoriesCollection::OnDropProduct(list(), tea, green, cups, 30, 30);
    EXPECT_EQ(std::list<int32_t>({black}), ProductOrder(tea));
    EXPECT_EQ(std::list<int32_t>({copyId, mug}), ProductOrder(cups));
    EXPECT_FALSE(HasThumbnail(tea, green));
    ASSERT_TRUE(HasThumbnail(cups, copyId));
    EXPECT_EQ(wxPoint(20, 15), Cell(cups, copyId));
    EXPECT_EQ(wxPoint(159, 15), Cell(cups, mug));
    EXPECT_EQ(wxPoint(20, 15), Cell(tea, black));
    ProductData moved;
    ASSERT_EQ(0L, pm()->GetProduct(cups, copyId, moved));
    EXPECT_EQ(wxT("Green"), moved.mainHeader);
    EXPECT_EQ(1, ActionCount());

    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(std::list<int32_t>({green, black}), ProductOrder(tea));
    EXPECT_EQ(std::list<int32_t>({mug}), ProductOrder(cups));
    EXPECT_TRUE(HasThumbnail(tea, green));
    EXPECT_FALSE(HasThumbnail(cups, copyId));
    EXPECT_EQ(wxPoint(20, 15), Cell(tea, green));
    EXPECT_EQ(wxPoint(159, 15), Cell(tea, black));
    EXPECT_EQ(wxPoint(20, 15), Cell(cups, mug));
}

TEST_F(GesturesTest, ADropWithControlCopiesAndLeavesTheSourceInPlace) {
    m_control = true;
    const int32_t copyId = NextProductId();
    CCategoriesCollection::OnDropProduct(list(), tea, black, cups, 300, 30);
    EXPECT_EQ(std::list<int32_t>({green, black}), ProductOrder(tea));
    EXPECT_EQ(std::list<int32_t>({mug, copyId}), ProductOrder(cups));
    EXPECT_TRUE(HasThumbnail(tea, black));
    EXPECT_EQ(wxPoint(159, 15), Cell(cups, copyId));
    EXPECT_EQ(1, ActionCount());
}

TEST_F(GesturesTest, ADropOnItsOwnGroupOnlyReorders) {
    const int32_t third = AddFilled(tea, wxT("White"));
    ForgetHistory();
    const int32_t nextId = NextProductId();
    // The last thumbnail dropped on the first cell.
    CCategoriesCollection::OnDropProduct(list(), tea, third, tea, 25, 25);
    EXPECT_EQ(std::list<int32_t>({third, green, black}), ProductOrder(tea));
    EXPECT_EQ(wxPoint(20, 15), Cell(tea, third));
    EXPECT_EQ(wxPoint(159, 15), Cell(tea, green));
    EXPECT_EQ(wxPoint(298, 15), Cell(tea, black));
    EXPECT_EQ(nextId, NextProductId());
}

TEST_F(GesturesTest, ADropThatNamesNoProductOfTheListIsRefused) {
    struct Case {
        int32_t source, product, target;
        const char* what;
    };
    for (const Case& c : std::vector<Case>{{99, green, cups, "no such group"},
                                           {tea, 999, cups, "no such product"},
                                           {cups, green, tea, "a product of another group"},
                                           {tea, -5, cups, "a negative product id"},
                                           {0, 0, 77, "no such target group"},
                                           {tea, mug, tea, "a foreign product dropped on its group"}}) {
        const int32_t nextId = NextProductId();
        CCategoriesCollection::OnDropProduct(list(), c.source, c.product, c.target, 30, 30);
        EXPECT_EQ(std::list<int32_t>({green, black}), ProductOrder(tea)) << c.what;
        EXPECT_EQ(std::list<int32_t>({mug}), ProductOrder(cups)) << c.what;
        EXPECT_EQ(nextId, NextProductId()) << c.what;
        EXPECT_EQ(0, ActionCount()) << c.what;
    }
    EXPECT_TRUE(Logged(wxT("The dropped text names no product of the list")));
}

TEST_F(GesturesTest, ABlankProductIsNeitherDroppedNorMovedOntoAGroupWithABlankOne) {
    const int32_t blankTea = AddFilled(tea, wxT("Title"), PRODUCT_STATUS_EMPTY);
    const int32_t blankCups = AddFilled(cups, wxT("Title"), PRODUCT_STATUS_EMPTY);
    ForgetHistory();
    ProductData record;
    ASSERT_EQ(0L, pm()->GetProduct(tea, blankTea, record));

    CCategoriesCollection::OnDropProduct(list(), tea, blankTea, cups, 30, 30);
    EXPECT_FALSE(frame.items.MoveProductToCategory(tea, cups, blankTea, record));
    EXPECT_EQ(std::list<int32_t>({green, black, blankTea}), ProductOrder(tea));
    EXPECT_EQ(std::list<int32_t>({mug, blankCups}), ProductOrder(cups));
    EXPECT_EQ(0, ActionCount());
}

TEST_F(GesturesTest, MovingThroughThePopUpMenuAppendsUnderANewIdAndUndoesAsOne) {
    ProductData record;
    ASSERT_EQ(0L, pm()->GetProduct(tea, green, record));
    const int32_t copyId = NextProductId();
    EXPECT_TRUE(frame.items.MoveProductToCategory(tea, cups, green, record));
    EXPECT_EQ(std::list<int32_t>({black}), ProductOrder(tea));
    EXPECT_EQ(std::list<int32_t>({mug, copyId}), ProductOrder(cups));
    EXPECT_EQ(wxPoint(159, 15), Cell(cups, copyId));
    EXPECT_EQ(1, frame.Count("RefreshFrame()"));
    EXPECT_EQ(1, ActionCount());
    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(std::list<int32_t>({green, black}), ProductOrder(tea));
    EXPECT_EQ(std::list<int32_t>({mug}), ProductOrder(cups));
}

TEST_F(GesturesTest, APressOnTheFreeListAreaActsOnTheGroupWithTheLargestId) {
    // The group with the largest id is moved to the top: still the one
    // acted on.
    ASSERT_TRUE(frame.items.ReArrangeCategories(cups, 0));
    ForgetHistory();
    wxMouseEvent press(wxEVT_RIGHT_DOWN);
    frame.items.OnRightDown(press);
    EXPECT_EQ(cups, Highlighted());
    EXPECT_EQ(1, frame.Count(wxString::Format("PopupVLOMenu(%d)", cups)));
    EXPECT_EQ(1, ActionCount());
}

}  // namespace test
}  // namespace vostrell
