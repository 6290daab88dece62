// The item list and its group panels: the thumbnail grid, a new shop, the
// group and product limits, groups deleted and moved, model changes
// mirrored into the thumbnails.
#include "ItemListFixture.h"

#include "views/ThumbnailGrid.h"

#include <wx/sizer.h>

namespace vostrell {
namespace test {

TEST(ThumbnailGrid, ColumnsCellsAndHeights) {
    struct ColumnsCase {
        int width, columns;
    };
    // A list narrower than one column (186 pixels) still has one column.
    for (const ColumnsCase& c : std::vector<ColumnsCase>{
             {600, 3}, {186, 1}, {185, 1}, {47, 1}, {0, 1}, {-20, 1}, {324, 1}, {325, 2}, {1024, 7}})
        EXPECT_EQ(c.columns, grid::Columns(c.width)) << "width " << c.width;

    struct CellCase {
        int index, columns, x, y;
    };
    for (const CellCase& c : std::vector<CellCase>{{0, 3, 20, 15},
                                                   {1, 3, 159, 15},
                                                   {2, 3, 298, 15},
                                                   {3, 3, 20, 197},
                                                   {7, 3, 159, 379},
                                                   {2, 1, 20, 379},
                                                   {2, 0, 20, 379}})
        EXPECT_EQ(wxPoint(c.x, c.y), grid::CellPosition(c.index, c.columns))
            << "index " << c.index << " of " << c.columns << " columns";

    struct HeightCase {
        int shown, columns, height;
    };
    for (const HeightCase& c : std::vector<HeightCase>{{1, 3, 238},
                                                       {3, 3, 238},
                                                       {4, 3, 420},
                                                       {7, 3, 602},
                                                       {2, 1, 420},
                                                       {2, 0, 420}})
        EXPECT_EQ(c.height, grid::ContainerHeight(c.shown, c.columns))
            << c.shown << " thumbnails in " << c.columns << " columns";
}

TEST_F(ItemListTest, ThumbnailsFillTheGridRowByRowAndThePaneGrows) {
    const int32_t group = AddGroup(wxT("Tea"));
    std::vector<int32_t> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(AddFilled(group, wxString::Format("Tea %d", i)));

    EXPECT_EQ(wxPoint(20, 15), Cell(group, ids[0]));
    EXPECT_EQ(wxPoint(159, 15), Cell(group, ids[1]));
    EXPECT_EQ(wxPoint(298, 15), Cell(group, ids[2]));
    EXPECT_EQ(wxPoint(20, 197), Cell(group, ids[3]));
    wxWindow* container = nullptr;
    ASSERT_TRUE(frame.items.GetPanel(group)->GetPane()->GetInternalWindow(container));
    EXPECT_EQ(420, container->GetMinSize().GetHeight());

    // Deleting the second moves the two after it one cell back.
    EXPECT_EQ(0L, frame.items.GetPanel(group)->DelProduct(ids[1]));
    EXPECT_EQ(wxPoint(159, 15), Cell(group, ids[2]));
    EXPECT_EQ(wxPoint(298, 15), Cell(group, ids[3]));
    EXPECT_EQ(238, container->GetMinSize().GetHeight());
    Screenshot(wxT("itemlist_grid"));
}

TEST_F(ItemListTest, AListNarrowerThanOneColumnStacksTheThumbnails) {
    SetListWidth(150);
    const int32_t group = AddGroup(wxT("Narrow"));
    const int32_t first = AddFilled(group, wxT("One"));
    const int32_t second = AddFilled(group, wxT("Two"));
    EXPECT_EQ(wxPoint(20, 15), Cell(group, first));
    EXPECT_EQ(wxPoint(20, 197), Cell(group, second));
    int32_t columns = 0;
    ASSERT_TRUE(frame.items.GetPanel(group)->GetWithInProducts(columns));
    EXPECT_EQ(1, columns);
    EXPECT_TRUE(frame.items.CalculateProductsPositions());
    EXPECT_EQ(wxPoint(20, 197), Cell(group, second));
}

TEST_F(ItemListTest, ANewShopWithAutogenerationHasANamedGroupWithABlankProductAndABlankGroup) {
    SetAutogeneration(true);
    ASSERT_TRUE(frame.items.CreateNewShop());

    EXPECT_EQ(std::list<int32_t>({0, 1}), GroupOrder());
    ASSERT_EQ(2u, frame.items.GetPanelCount());
    EXPECT_EQ(2u, frame.items.GetPaneSizer()->GetItemCount());
    CCollapsableHeaderForVLO* first = frame.items.GetPanel(0)->GetPane()->GetHeader();
    CCollapsableHeaderForVLO* second = frame.items.GetPanel(1)->GetPane()->GetHeader();
    EXPECT_EQ(HEADER_HIGHLIGHTED, first->GetHeaderState());
    EXPECT_EQ(HEADER_UNNAMED, second->GetHeaderState());
    int32_t highlighted = -1, blanks = 0, count = 0;
    EXPECT_EQ(0L, cm()->GetTheHighLightCategory(highlighted));
    EXPECT_EQ(0, highlighted);

    // The first group holds one blank product, shown and selected.
    EXPECT_EQ(1u, frame.items.GetPanel(0)->GetProductCount());
    EXPECT_EQ(0u, frame.items.GetPanel(1)->GetProductCount());
    ASSERT_EQ(0L, pm()->GetEmptyProductSize(0, blanks));
    EXPECT_EQ(1, blanks);
    ASSERT_EQ(0L, pm()->GetNumProducts(0, count));
    EXPECT_EQ(1, count);
    int32_t status = -1;
    frame.items.GetPanel(0)->GetProduct(ProductOrder(0).front())->GetStatus(status);
    EXPECT_EQ(PRODUCT_STATUS_ACTIVE, status);

    // A second set-up is refused and changes nothing.
    EXPECT_FALSE(frame.items.CreateNewShop());
    EXPECT_TRUE(Logged(wxT("CCategoriesCollection::CreateNewShop -> The first empty category exists now")));
    EXPECT_EQ(2u, frame.items.GetPanelCount());
    Screenshot(wxT("itemlist_new_shop"));
}

TEST_F(ItemListTest, ANewShopWithoutAutogenerationHasOneGroup) {
    ASSERT_TRUE(frame.items.CreateNewShop());
    EXPECT_EQ(std::list<int32_t>({0}), GroupOrder());
    EXPECT_EQ(1u, frame.items.GetPanelCount());
    EXPECT_EQ(1u, frame.items.GetPanel(0)->GetProductCount());
}

TEST_F(ItemListTest, WithAutogenerationNamingAndFillingKeepOneBlankGroupAndProduct) {
    SetAutogeneration(true);
    ASSERT_TRUE(frame.items.CreateNewShop());
    // The blank group is named: it gets its first blank product and a new
    // blank group follows it; adding by hand is switched off.
    CCategory* second = frame.items.GetPanel(1);
    ASSERT_NE(nullptr, second);
    second->OnLabelCommitted();
    EXPECT_EQ(1u, second->GetProductCount());
    EXPECT_EQ(std::list<int32_t>({0, 1, 2}), GroupOrder());
    EXPECT_FALSE(frame.Command(CommandSurface::SearchBarTool, CMD_TOOL_ADD_PRODUCT, true));
    EXPECT_FALSE(frame.Command(CommandSurface::ListPopup, CMD_POPUP_ADD_CATEGORY, true));

    // Filling the first group's blank product appends the next blank one.
    CCategory* first = frame.items.GetPanel(0);
    first->OnBlankProductFilled();
    EXPECT_EQ(2u, first->GetProductCount());
    EXPECT_TRUE(frame.Command(CommandSurface::MenuBar, CMD_MENU_COPY, false));
    EXPECT_TRUE(frame.Command(CommandSurface::GroupPopup, CMD_POPUP_DELETE_CATEGORY, false));
}

TEST_F(ItemListTest, WithoutAutogenerationFillingABlankProductSwitchesAddProductOn) {
    const int32_t group = AddGroup(wxT("Tea"));
    int32_t id = -1;
    ASSERT_EQ(0L, frame.items.AddProduct(group, id));
    EXPECT_FALSE(frame.Command(CommandSurface::MenuBar, CMD_MENU_ADD_PRODUCT, true));
    frame.items.GetPanel(group)->OnBlankProductFilled();
    EXPECT_TRUE(frame.Command(CommandSurface::MenuBar, CMD_MENU_ADD_PRODUCT, false));
    EXPECT_EQ(1u, frame.items.GetPanel(group)->GetProductCount());

    // A pasted blank product is refused where a blank product is already.
    ProductData blank;
    EXPECT_FALSE(frame.items.AddCopyProduct(group, blank));
    const int32_t other = AddGroup(wxT("Cups"));
    EXPECT_TRUE(frame.items.AddCopyProduct(other, blank));
    EXPECT_EQ(1u, frame.items.GetPanel(other)->GetProductCount());
    EXPECT_FALSE(frame.Command(CommandSurface::ListPopup, CMD_POPUP_ADD_PRODUCT, true));
}

TEST_F(ItemListTest, TheFiftyFirstGroupIsRefusedWithTheLimitMessage) {
    for (int i = 0; i < 49; ++i) ASSERT_TRUE(frame.items.AddCategory(wxString::Format("G%d", i), false));
    {
        WarningCatcher catcher;
        EXPECT_TRUE(frame.items.AddCategory(wxT("Fiftieth"), false));
        EXPECT_TRUE(catcher.messages.empty());
    }
    WarningCatcher catcher;
    EXPECT_FALSE(frame.items.AddCategory(wxT("Fifty-first"), false));
    ASSERT_EQ(1u, catcher.messages.size());
    EXPECT_EQ(wxT("Maximum number of groups reached. Only 50 groups can be added in this version."),
              catcher.messages[0]);
    EXPECT_EQ(wxT("Warning"), catcher.captions[0]);
    int32_t count = 0;
    cm()->GetNumCategories(count);
    EXPECT_EQ(50, count);
    EXPECT_EQ(50u, frame.items.GetPanelCount());
}

TEST_F(ItemListTest, AtFifteenHundredProductsNoThumbnailIsCreated) {
    const int32_t full = AddGroup(wxT("Full"));
    const int32_t other = AddGroup(wxT("Other"));
    // The model alone: the limit counts the products of the whole shop.
    for (int i = 0; i < kMaxProducts; ++i) {
        ProductData product;
        const int32_t id = NextProductId();
        product.id = id;
        product.status = PRODUCT_STATUS_POPULATED;
        ASSERT_EQ(0L, pm()->AddProduct(full, id, product));
    }
    const int32_t nextId = NextProductId();
    ProductData copy;
    copy.status = PRODUCT_STATUS_POPULATED;
    copy.mainHeader = wxT("Copy");

    WarningCatcher catcher;
    int32_t newId = -1;
    EXPECT_LT(frame.items.AddProduct(other, newId), 0);
    EXPECT_FALSE(frame.items.AddCopyProduct(other, copy));
    EXPECT_FALSE(frame.items.OnLoadProduct(other, nextId + 100, copy, true, -1));
    ASSERT_EQ(3u, catcher.messages.size());
    for (const wxString& message : catcher.messages)
        EXPECT_EQ(wxT("Maximum number of products reached. Only 1500 products can be added in this version."),
                  message);
    EXPECT_EQ(0u, frame.items.GetPanel(other)->GetProductCount());
    int32_t total = 0;
    pm()->GetTotalNumProducts(total);
    EXPECT_EQ(kMaxProducts, total);
}

// A loaded product (and one an undo gives back) is in the model before its
// thumbnail is made: it is one of the shop's products, not one more. The
// shop's last product was refused as the one past the limit, with its
// message, so a full shop opened one product short.
TEST_F(ItemListTest, TheLastProductOfAFullShopTheModelHoldsGetsItsThumbnail) {
    const int32_t group = AddGroup(wxT("Full"));
    ProductData product;
    product.status = PRODUCT_STATUS_POPULATED;
    product.mainHeader = wxT("Last");
    product.mainHeaderIsSet = true;
    int32_t last = -1;
    for (int i = 0; i < kMaxProducts; ++i) {
        last = NextProductId();
        product.id = last;
        ASSERT_EQ(0L, pm()->AddProduct(group, last, product));
    }
    WarningCatcher catcher;
    EXPECT_TRUE(frame.items.OnLoadProduct(group, last, product, true, -1));
    EXPECT_TRUE(catcher.messages.empty());
    EXPECT_EQ(1u, frame.items.GetPanel(group)->GetProductCount());
    // One more is still refused.
    EXPECT_FALSE(frame.items.OnLoadProduct(group, NextProductId() + 1, product, true, -1));
    EXPECT_EQ(1u, catcher.messages.size());
}

TEST_F(ItemListTest, ALoadedGroupTakesItsFlagsAndIsSizedForItsProducts) {
    CategoryData record;
    record.label = wxT("Loaded");
    record.labelIsSet = true;
    record.expandCollapse = CATEGORY_COLLAPSED;
    record.upload = false;
    ASSERT_TRUE(frame.items.OnLoadCategory(4, record, 7));
    CCollapsable* pane = frame.items.GetPanel(4)->GetPane();
    wxWindow* container = nullptr;
    ASSERT_TRUE(pane->GetInternalWindow(container));
    EXPECT_EQ(602, container->GetMinSize().GetHeight());
    EXPECT_FALSE(pane->IsExpanded());
    EXPECT_FALSE(pane->GetHeader()->GetPublish());
    EXPECT_EQ(HEADER_NAMED, pane->GetHeader()->GetHeaderState());

    EXPECT_FALSE(frame.items.OnLoadCategory(4, record, 0));
    EXPECT_FALSE(frame.items.OnLoadCategory(-1, record, 0));
    EXPECT_TRUE(Logged(wxT("CCategoriesCollection::OnLoadCategory -> Bad Params")));
    EXPECT_EQ(1u, frame.items.GetPanelCount());
}

TEST_F(ItemListTest, TheLastGroupIsNeverDeleted) {
    const int32_t first = AddGroup(wxT("First"));
    const int32_t second = AddGroup(wxT("Second"));
    AddFilled(second, wxT("Cup"));

    EXPECT_EQ(0L, frame.items.DelCategory(second));
    EXPECT_EQ(std::list<int32_t>({first}), GroupOrder());
    EXPECT_EQ(nullptr, frame.items.GetPanel(second));
    EXPECT_LT(frame.items.DelCategory(first), 0);
    EXPECT_EQ(std::list<int32_t>({first}), GroupOrder());
    EXPECT_EQ(1u, frame.items.GetPaneSizer()->GetItemCount());
    EXPECT_EQ(RESULT_BAD_PARAMS, frame.items.DelCategory(-1));
    EXPECT_EQ(RESULT_BAD_PARAMS, frame.items.DelCategory(77));

    // Undo brings the deleted group's pane and product back.
    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(std::list<int32_t>({first, second}), GroupOrder());
    ASSERT_NE(nullptr, frame.items.GetPanel(second));
    EXPECT_EQ(1u, frame.items.GetPanel(second)->GetProductCount());
}

TEST_F(ItemListTest, GroupsMoveOnePlaceInTheSizerAndTheModelAlike) {
    const int32_t a = AddGroup(wxT("A"));
    const int32_t b = AddGroup(wxT("B"));
    const int32_t c = AddGroup(wxT("C"));
    auto paneOrder = [&] {
        std::list<int32_t> order;
        for (wxSizerItem* item : frame.items.GetPaneSizer()->GetChildren())
            order.push_back(static_cast<CCollapsable*>(item->GetWindow())->GetCategoryId());
        return order;
    };

    EXPECT_FALSE(frame.items.ReArrangeCategories(a, 0));
    EXPECT_FALSE(frame.items.ReArrangeCategories(c, 1));
    EXPECT_EQ(std::list<int32_t>({a, b, c}), GroupOrder());
    EXPECT_EQ(std::list<int32_t>({a, b, c}), paneOrder());

    EXPECT_TRUE(frame.items.ReArrangeCategories(c, 0));
    EXPECT_EQ(std::list<int32_t>({a, c, b}), GroupOrder());
    EXPECT_EQ(std::list<int32_t>({a, c, b}), paneOrder());
    int32_t selected = -1;
    EXPECT_EQ(0L, cm()->GetTheSelectedCategory(selected));
    EXPECT_EQ(c, selected);
}

TEST_F(ItemListTest, ModelEditsReachTheRightThumbnail) {
    const int32_t group = AddGroup(wxT("Mugs"));
    const int32_t id = AddFilled(group, wxT("Blue mug"));
    CProduct* thumbnail = frame.items.GetPanel(group)->GetProduct(id);
    ASSERT_NE(nullptr, thumbnail);

    EXPECT_TRUE(frame.items.SetMainHeaderProductList(group, id, wxT("Red mug"), false));
    EXPECT_EQ(wxT("Red mug"), thumbnail->GetTitleDisplayText());
    EXPECT_TRUE(frame.items.SetStarProduct(group, id, true));
    EXPECT_TRUE(thumbnail->GetStar());

    struct BadCase {
        int32_t group, product;
        const wchar_t* log;
    };
    for (const BadCase& c : std::vector<BadCase>{
             {-1, id, L"CCategoriesCollection::SetMainHeaderProductList -> Bad Params"},
             {group, -1, L"CCategoriesCollection::SetMainHeaderProductList -> Bad Params"},
             {group + 5, id, L"CCategoriesCollection::SetMainHeaderProductList -> Bad Params"},
             {group, id + 5, L"CCategoriesCollection::SetMainHeaderProductList -> Calling to the method SetMainHeaderProductList"}}) {
        EXPECT_FALSE(frame.items.SetMainHeaderProductList(c.group, c.product, wxT("X"), false));
        EXPECT_TRUE(Logged(c.log)) << c.log;
    }
    EXPECT_EQ(wxT("Red mug"), thumbnail->GetTitleDisplayText());
}

}  // namespace test
}  // namespace vostrell
