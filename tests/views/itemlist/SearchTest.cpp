// Searching the item list: matches are packed from the first cell, groups
// without a match close, a selection hidden by the search comes back when
// the product is found again, and nothing the search opens or closes lands
// in the undo history.
#include "ItemListFixture.h"

namespace vostrell {
namespace test {

class SearchTest : public ItemListTest {
protected:
    void SetUp() override {
        ItemListTest::SetUp();
        tea = AddGroup(wxT("Tea"));
        cups = AddGroup(wxT("Cups"));
        green = AddFilled(tea, wxT("Green tea"));
        black = AddFilled(tea, wxT("Black tea"));
        white = AddFilled(tea, wxT("White tea"));
        mint = AddFilled(tea, wxT("Mint"));
        mug = AddFilled(cups, wxT("Mug"));
        ForgetHistory();
    }
    void Search(const wxString& text) {
        ProductSearchResults results;
        ASSERT_EQ(0L, pm()->SearchProducts(text, SEARCH_TITLE, results, false));
        ASSERT_TRUE(frame.items.FilterProducts(results));
    }
    bool Shown(int32_t group, int32_t product) {
        bool shown = false;
        return frame.items.GetPanel(group)->IsShown(product, shown) && shown;
    }
    bool Expanded(int32_t group) {
        int32_t state = -1;
        cm()->GetExpandCollapse(group, state);
        return state == CATEGORY_EXPANDED && frame.items.GetPanel(group)->GetPane()->IsExpanded();
    }

    int32_t tea = -1, cups = -1, green = -1, black = -1, white = -1, mint = -1, mug = -1;
};

TEST_F(SearchTest, MatchesArePackedFromTheFirstCellAndUnmatchedGroupsClose) {
    Search(wxT("tea"));
    EXPECT_TRUE(Shown(tea, green));
    EXPECT_TRUE(Shown(tea, black));
    EXPECT_TRUE(Shown(tea, white));
    EXPECT_FALSE(Shown(tea, mint));
    EXPECT_EQ(wxPoint(20, 15), Cell(tea, green));
    EXPECT_EQ(wxPoint(159, 15), Cell(tea, black));
    EXPECT_EQ(wxPoint(298, 15), Cell(tea, white));
    int32_t shown = -1;
    pm()->GetShowedProductAmount(tea, shown);
    EXPECT_EQ(3, shown);
    EXPECT_TRUE(Expanded(tea));
    EXPECT_FALSE(Expanded(cups));
    EXPECT_FALSE(Shown(cups, mug));

    // A narrower search packs the rest again.
    Search(wxT("white"));
    EXPECT_EQ(wxPoint(20, 15), Cell(tea, white));
    EXPECT_FALSE(Shown(tea, green));
    Screenshot(wxT("itemlist_search"));

    // Clearing the search shows everything in its own order and opens every
    // group; none of it is an undo step.
    ASSERT_TRUE(frame.items.ShowAllCategories());
    EXPECT_EQ(wxPoint(20, 15), Cell(tea, green));
    EXPECT_EQ(wxPoint(20, 197), Cell(tea, mint));
    EXPECT_TRUE(Expanded(cups));
    EXPECT_TRUE(Shown(cups, mug));
    EXPECT_EQ(0, ActionCount());
}

TEST_F(SearchTest, TheOwnersCollapseIsRecordedAndTheSearchsIsNot) {
    EXPECT_EQ(0L, frame.items.CollapseCategory(cups));
    EXPECT_FALSE(Expanded(cups));
    EXPECT_EQ(1, ActionCount());
    Search(wxT("mug"));
    EXPECT_TRUE(Expanded(cups));
    EXPECT_FALSE(Expanded(tea));
    EXPECT_EQ(1, ActionCount());
}

TEST_F(SearchTest, AProductSelectedWhenHiddenIsSelectedAgainWhenFound) {
    CCategoriesCollection::OnSelectProduct(&frame.items, tea, mint, PRODUCT_STATUS_POPULATED);
    int32_t selected = -1;
    ASSERT_EQ(0L, pm()->GetTheSelectedProductsInCategory(tea, selected));
    ASSERT_EQ(mint, selected);

    Search(wxT("tea"));
    EXPECT_LT(pm()->GetTheSelectedProductsInCategory(tea, selected), 0);
    EXPECT_FALSE(frame.Command(CommandSurface::SearchBarTool, CMD_TOOL_DELETE, true));
    int32_t status = -1;
    frame.items.GetPanel(tea)->GetProduct(mint)->GetStatus(status);
    EXPECT_EQ(PRODUCT_STATUS_POPULATED, status);

    Search(wxT("min"));
    ASSERT_EQ(0L, pm()->GetTheSelectedProductsInCategory(tea, selected));
    EXPECT_EQ(mint, selected);
    frame.items.GetPanel(tea)->GetProduct(mint)->GetStatus(status);
    EXPECT_EQ(PRODUCT_STATUS_ACTIVE, status);
    EXPECT_TRUE(frame.Command(CommandSurface::SearchBarTool, CMD_TOOL_DELETE, false));
    EXPECT_EQ(wxPoint(20, 15), Cell(tea, mint));
}

}  // namespace test
}  // namespace vostrell
