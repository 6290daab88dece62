// The items grid over a small catalogue: one row per product, 15 columns,
// placeholder texts, and a row count that follows the catalogue only when
// the grid is updated.
#include "GridTestSupport.h"
#include "controls/ItemsGrid.h"
#include "model/ProductManager.h"
#include "support/EventWaits.h"
#include "support/PointerMoves.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace vostrell {
namespace test {
namespace {

class ItemsGrids : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0L, products()->Init());
        ASSERT_EQ(0L, products()->AddCategory(1));
        ASSERT_EQ(0L, products()->AddCategory(2));
        grid = new ItemsGrid(window.frame, wxT("panel"));
        window.frame->SendSizeEvent();
        Settle();
    }
    void TearDown() override { delete CProductManager::GetInstance(); }

    static CProductManager* products() { return CProductManager::GetInstance(); }
    void AddProducts(int32_t category, int count) {
        for (int i = 0; i < count; ++i) {
            int32_t id = -1;
            ASSERT_EQ(0L, products()->GetNextFreeId(id));
            ProductData product;
            product.id = id;
            ASSERT_EQ(0L, products()->AddProduct(category, id, product));
        }
    }

    TestFrame window{wxSize(900, 300)};
    ItemsGrid* grid = nullptr;
};

TEST_F(ItemsGrids, EmptyCatalogueShowsTheColumnsOnly) {
    EXPECT_EQ(wxT("panel"), grid->GetName());
    EXPECT_EQ(0, grid->UpdateGrid());
    EXPECT_EQ(0, grid->GetNumberRows());
    ASSERT_EQ(15, grid->GetNumberCols());
    for (int col = 0; col < 15; ++col) EXPECT_EQ(wxT("column"), grid->GetColLabelValue(col));
    Screenshot(window.frame, wxT("ItemsGrid-empty"));
}

TEST_F(ItemsGrids, RowsFollowTheCatalogueWhenUpdated) {
    AddProducts(1, 2);
    AddProducts(2, 1);
    EXPECT_EQ(3, grid->UpdateGrid());
    EXPECT_EQ(3, grid->GetNumberRows());
    EXPECT_EQ(15, grid->GetNumberCols());
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(wxT("row"), grid->GetRowLabelValue(row));
        for (int col = 0; col < 15; ++col) {
            EXPECT_EQ(wxT("values"), grid->GetCellValue(row, col));
            EXPECT_EQ(*wxWHITE, grid->GetCellBackgroundColour(row, col));
        }
    }
    Screenshot(window.frame, wxT("ItemsGrid-three-products"));

    // New products wait for the next update; fewer products shrink the grid.
    AddProducts(1, 2);
    EXPECT_EQ(5, grid->GetTable()->GetNumberRows());
    EXPECT_EQ(3, grid->GetNumberRows());
    EXPECT_EQ(5, grid->UpdateGrid());
    EXPECT_EQ(5, grid->GetNumberRows());
    products()->Clear();
    ASSERT_EQ(0L, products()->AddCategory(1));
    AddProducts(1, 1);
    EXPECT_EQ(1, grid->UpdateGrid());
    EXPECT_EQ(1, grid->GetNumberRows());
}

TEST_F(ItemsGrids, EditingChangesNothing) {
    AddProducts(1, 2);
    grid->UpdateGrid();
    grid->SetGridCursor(1, 4);
    grid->EnableCellEditControl();
    Settle();
    ASSERT_TRUE(grid->IsCellEditControlShown());
    wxGridCellEditorPtr editor(grid->GetCellEditor(1, 4));
    ASSERT_NE(nullptr, dynamic_cast<wxGridCellTextEditor*>(editor.get()));
    wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(editor->GetWindow());
    ASSERT_NE(nullptr, text);
    text->SetValue(wxT("new text"));
    grid->DisableCellEditControl();
    Settle();
    EXPECT_EQ(wxT("values"), grid->GetCellValue(1, 4));
    EXPECT_EQ(0, grid->GetTable()->GetValueAsLong(1, 4));
    EXPECT_FALSE(grid->GetTable()->GetValueAsBool(1, 4));
    EXPECT_FALSE(grid->GetTable()->IsEmptyCell(1, 4));
}

// The key that opens a cell's editor is the first character of what is
// typed there, as in every grid of the program.
TEST_F(ItemsGrids, TheKeyThatOpensACellIsTheFirstTyped) {
    AddProducts(1, 2);
    grid->UpdateGrid();
    grid->SetGridCursor(1, 4);
    const wxRect cell = grid->CellToRect(1, 4);
    MovePointerInto(grid->GetGridWindow(), grid->CalcScrolledPosition(cell.GetPosition() + wxPoint(5, 5)));
    grid->SetFocus();
    ASSERT_TRUE(PumpUntil(
        [this] { return wxWindow::FindFocus() == grid || wxWindow::FindFocus() == grid->GetGridWindow(); },
        std::chrono::seconds(30)))
        << "the grid never had the keyboard";
    for (const char key : {'a', 'b'}) {
        EventsSeen released(nullptr, wxEVT_KEY_UP);
        wxUIActionSimulator().Char(key);
        ASSERT_TRUE(PumpUntil([&released] { return released.count > 0; }, std::chrono::seconds(30)))
            << "the key " << key << " never came";
    }
    HandleTheQueue();
    ASSERT_TRUE(grid->IsCellEditControlShown()) << "the first key opened no editor";
    wxGridCellEditorPtr editor(grid->GetCellEditor(1, 4));
    auto* text = dynamic_cast<wxTextCtrl*>(editor->GetWindow());
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(wxT("ab"), text->GetValue());
    Screenshot(window.frame, wxT("ItemsGrid-first-key-kept"));
    grid->DisableCellEditControl();
}

TEST_F(ItemsGrids, LooksAndDraggingAsSet) {
    EXPECT_TRUE(grid->CanDragColSize(0));
    EXPECT_FALSE(grid->CanDragRowSize(0));
    EXPECT_FALSE(grid->CanDragGridSize());
    EXPECT_FALSE(grid->CanDragColMove());
    EXPECT_EQ(115, grid->GetRowLabelSize());
    EXPECT_GE(grid->GetColLabelSize(), 20);
    EXPECT_EQ(100, grid->GetDefaultColSize());
    EXPECT_EQ(grid->GetCharHeight() + 7, grid->GetDefaultRowSize());
    EXPECT_EQ(wxColour(192, 192, 192), grid->GetGridLineColour());
    int h = 0, v = 0;
    grid->GetColLabelAlignment(&h, &v);
    EXPECT_EQ(wxALIGN_RIGHT, h);
    grid->GetRowLabelAlignment(&h, &v);
    EXPECT_EQ(wxALIGN_LEFT, h);
    EXPECT_EQ(wxGrid::wxGridSelectCells, grid->GetSelectionMode());
    // The first column's right edge dragged 80 pixels to the right.
    AddProducts(1, 1);
    grid->UpdateGrid();
    Settle();
    wxWindow* labels = grid->GetGridColLabelWindow();
    const wxPoint edge = labels->ClientToScreen(wxPoint(grid->GetColSize(0) - 1, 10));
    wxUIActionSimulator mouse;
    mouse.MouseMove(edge);
    Settle(100);
    mouse.MouseDown();
    Settle(100);
    for (int step = 1; step <= 8; ++step) {
        mouse.MouseMove(edge + wxPoint(10 * step, 0));
        Settle(30);
    }
    mouse.MouseUp();
    Settle();
    EXPECT_NEAR(180, grid->GetColSize(0), 3);
    EXPECT_EQ(100, grid->GetColSize(1));
    Screenshot(window.frame, wxT("ItemsGrid-wide-column"));
}

TEST_F(ItemsGrids, WithoutAProductManagerTheGridIsEmpty) {
    delete CProductManager::GetInstance();
    EXPECT_EQ(0, grid->UpdateGrid());
    // Destroying the grid with a shown editor leaves nothing behind.
    products()->Init();
    products()->AddCategory(1);
    AddProducts(1, 1);
    grid->UpdateGrid();
    grid->SetGridCursor(0, 0);
    grid->EnableCellEditControl();
    Settle();
    grid->Destroy();
    Settle(50);
}

}  // namespace
}  // namespace test
}  // namespace vostrell
