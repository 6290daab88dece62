// The display order: shown positions, navigation and the move of a dropped
// product inside its group.
#include "ProductFixture.h"

#include <gtest/gtest.h>

namespace vostrell {
namespace test {
namespace {

class ProductOrderTest : public ProductFixture {
protected:
    void SetUp() override {
        ProductFixture::SetUp();
        group = AddGroup("Shirts");
        std::vector<int32_t> ids = AddProducts(group, {"W", "X", "Y", "Z"});
        W = ids[0];
        X = ids[1];
        Y = ids[2];
        Z = ids[3];
    }
    // A drop point inside the grid cell of shown position `cell`.
    static wxPoint CellPoint(int32_t cell, int32_t columns) {
        const int row = cell / columns, column = cell % columns;
        return wxPoint(column == 0 ? 20 : 147 + 139 * (column - 1) + 20,
                       row == 0 ? 20 : 187 + 182 * (row - 1) + 20);
    }
    struct Move {
        long result = -1;
        int32_t first = -99;
        std::vector<int32_t> ids;
    };
    Move MoveTo(int32_t product, int32_t cell, int32_t columns = 4) {
        Move move;
        move.result = pm()->ReArrangeProducts(CellPoint(cell, columns), group, product, columns,
                                              move.first, move.ids);
        return move;
    }
    const CPMRearrangeUndoRedoInfo* LastMoveRecord() {
        auto records = Records();
        return records.empty() ? nullptr
                               : dynamic_cast<const CPMRearrangeUndoRedoInfo*>(records.back());
    }

    int32_t group = -1, W = -1, X = -1, Y = -1, Z = -1;
};

TEST_F(ProductOrderTest, PositionsCountOnlyShownProducts) {
    int32_t position = 0;
    EXPECT_EQ(0L, pm()->GetProductPosition(group, Y, position));
    EXPECT_EQ(3, position);
    pm()->SetShow(group, X, false);
    pm()->GetProductPosition(group, Y, position);
    EXPECT_EQ(2, position);
    pm()->GetProductPosition(group, X, position);
    EXPECT_EQ(2, position);  // a hidden product gets the next shown one's place
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->GetProductPosition(group, 999, position));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->GetProductPosition(999, Y, position));
}

TEST_F(ProductOrderTest, GlobalPositionWalksTheGroupsInIdOrder) {
    // Products of a later group (id 1) come after all four of group 0.
    const int32_t later = AddGroup("Hats");
    const int32_t S = AddProduct(later, "S");
    int32_t position = 0;
    EXPECT_EQ(0L, pm()->GetProductGlobalPosition(S, position));
    EXPECT_EQ(5, position);
    pm()->SetShow(group, W, false);
    pm()->GetProductGlobalPosition(S, position);
    EXPECT_EQ(4, position);
    EXPECT_EQ(0L, pm()->GetProductGlobalPosition(12345, position));
    EXPECT_EQ(5, position);  // in no group: one after every shown product
}

TEST_F(ProductOrderTest, NavigationSkipsHiddenProducts) {
    pm()->SetShow(group, X, false);
    struct Case {
        bool next;
        int32_t* from;
        int32_t* expected;  // null: -1
        bool edge;          // last for next, first for previous
    } cases[] = {
        {true, &W, &Y, false}, {true, &Y, &Z, true},  {true, &Z, nullptr, true},
        {false, &Y, &W, true}, {false, &W, nullptr, true}, {false, &Z, &Y, false},
        {true, &X, &Y, false},
    };
    for (const Case& c : cases) {
        int32_t id = 77;
        bool edge = !c.edge;
        long result = c.next ? pm()->GetNextProductId(group, *c.from, id, edge)
                             : pm()->GetPrevProductId(group, *c.from, id, edge);
        EXPECT_EQ(0L, result);
        EXPECT_EQ(c.expected ? *c.expected : -1, id) << (c.next ? "next of " : "previous of ") << *c.from;
        EXPECT_EQ(c.edge, edge) << *c.from;
    }
    int32_t id = -1;
    bool edge = false;
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->GetNextProductId(group, 999, id, edge));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->GetPrevProductId(999, W, id, edge));
}

TEST_F(ProductOrderTest, FirstAndLastShownProduct) {
    int32_t id = -1;
    pm()->SetShow(group, W, false);
    EXPECT_EQ(0L, pm()->GetFirstProductId(group, id));
    EXPECT_EQ(X, id);
    EXPECT_EQ(0L, pm()->GetLastProductId(group, id));
    EXPECT_EQ(Z, id);
    for (int32_t product : {X, Y, Z}) pm()->SetShow(group, product, false);
    id = 5;
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->GetFirstProductId(group, id));
    EXPECT_EQ(-1, id);
    id = 5;
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->GetLastProductId(group, id));
    EXPECT_EQ(-1, id);
}

TEST_F(ProductOrderTest, DropPointsGiveTheirTargetPositions) {
    // Six products, four columns: cells 0..3 on the first row, 4..5 below.
    AddProducts(group, {"U", "V"});
    struct Case {
        wxPoint point;
        std::list<int32_t> expected;  // the order after moving W
    } cases[] = {
        {wxPoint(300, 100), {X, W, Y, Z}},  // column 2 of row 0: T = 2
        {wxPoint(700, 100), {X, Y, Z, W}},  // column 4 wraps to row 1: T = 4
        {wxPoint(10, 400), {X, Y, Z, W}},   // row 2 is past the last row: T = 6, the end
    };
    for (const Case& c : cases) {
        ASSERT_EQ(0L, pm()->Clear());
        group = AddGroup("Again");
        std::vector<int32_t> ids = AddProducts(group, {"W", "X", "Y", "Z", "U", "V"});
        W = ids[0], X = ids[1], Y = ids[2], Z = ids[3];
        int32_t first = -1;
        std::vector<int32_t> moved;
        ASSERT_EQ(0L, pm()->ReArrangeProducts(c.point, group, W, 4, first, moved));
        std::list<int32_t> order = OrderOf(group);
        std::list<int32_t> firstFour(order.begin(), std::next(order.begin(), 4));
        if (c.point.y == 400) {
            EXPECT_EQ(W, order.back());
        } else {
            EXPECT_EQ(c.expected, firstFour) << c.point.x << "," << c.point.y;
        }
    }
}

TEST_F(ProductOrderTest, MovingTowardsTheEndAndTheStart) {
    Move move = MoveTo(W, 2);
    ASSERT_EQ(0L, move.result);
    EXPECT_EQ((std::list<int32_t>{X, W, Y, Z}), OrderOf(group));
    EXPECT_EQ(0, move.first);
    EXPECT_EQ((std::vector<int32_t>{X, W}), move.ids);
    const CPMRearrangeUndoRedoInfo* record = LastMoveRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(0, record->fromPosition);
    EXPECT_EQ(2, record->toPosition);
    EXPECT_EQ(W, record->productId);
    EXPECT_EQ(wxString("Change position of product \"W\""), UndoTexts()[0]);

    // Back to the order W, X, Y, Z, then Z to position 1.
    ASSERT_EQ(0L, pm()->Clear());
    group = AddGroup("Again");
    std::vector<int32_t> ids = AddProducts(group, {"W", "X", "Y", "Z"});
    W = ids[0], X = ids[1], Y = ids[2], Z = ids[3];
    move = MoveTo(Z, 1);
    ASSERT_EQ(0L, move.result);
    EXPECT_EQ((std::list<int32_t>{W, Z, X, Y}), OrderOf(group));
    EXPECT_EQ(1, move.first);
    EXPECT_EQ((std::vector<int32_t>{Z, X, Y}), move.ids);
    record = LastMoveRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(4, record->fromPosition);
    EXPECT_EQ(1, record->toPosition);
}

TEST_F(ProductOrderTest, DroppingOnItselfOrRightBehindChangesAndRecordsNothing) {
    const size_t before = Records().size();
    Move move = MoveTo(X, 1);
    EXPECT_EQ(0L, move.result);
    EXPECT_EQ(-99, move.first);
    EXPECT_TRUE(move.ids.empty());

    move = MoveTo(X, 2);
    EXPECT_EQ(0L, move.result);
    EXPECT_EQ(1, move.first);
    EXPECT_TRUE(move.ids.empty());
    EXPECT_EQ((std::list<int32_t>{W, X, Y, Z}), OrderOf(group));
    EXPECT_EQ(before, Records().size());
}

TEST_F(ProductOrderTest, HiddenProductsAndBadDrops) {
    // With Y hidden a drop past the shown products puts W last.
    pm()->SetShow(group, Y, false);
    Move move = MoveTo(W, 3);
    ASSERT_EQ(0L, move.result);
    EXPECT_EQ((std::list<int32_t>{X, Y, Z, W}), OrderOf(group));
    EXPECT_EQ(0, move.first);
    EXPECT_EQ((std::vector<int32_t>{X, Z, W}), move.ids);

    int32_t first = -1;
    std::vector<int32_t> ids;
    EXPECT_EQ(RESULT_BAD_PARAMS,
              pm()->ReArrangeProducts(wxPoint(10, 10), 999, W, 4, first, ids));
    EXPECT_EQ(RESULT_BAD_PARAMS,
              pm()->ReArrangeProducts(wxPoint(10, 10), group, 999, 4, first, ids));
    // A grid without columns has no cell: refused, not divided by.
    EXPECT_EQ(RESULT_BAD_PARAMS,
              pm()->ReArrangeProducts(wxPoint(10, 10), group, W, 0, first, ids));
    EXPECT_EQ((std::list<int32_t>{X, Y, Z, W}), OrderOf(group));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
