#include "controls/ItemsGrid.h"

#include "controls/GridCells.h"

#include "model/ProductManager.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>

namespace vostrell {

// ---------------------------------------------------------------------------
// ItemsGridTable

int ItemsGridTable::GetNumberRows() {
    int32_t count = 0;
    CProductManager* products = CProductManager::GetInstance();
    if (!products || !products->IsInitialized() || products->GetTotalNumProducts(count) < 0)
        return 0;
    return count;
}

wxString ItemsGridTable::GetValue(int, int) {
    return _("values");
}

bool ItemsGridTable::AppendRows(size_t numRows) {
    if (GetView()) {
        wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED,
                                   static_cast<int>(numRows));
        GetView()->ProcessTableMessage(message);
    }
    return true;
}

bool ItemsGridTable::AppendCols(size_t numCols) {
    if (GetView()) {
        wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_COLS_APPENDED,
                                   static_cast<int>(numCols));
        GetView()->ProcessTableMessage(message);
    }
    return true;
}

wxString ItemsGridTable::GetRowLabelValue(int) {
    return _("row");
}

wxString ItemsGridTable::GetColLabelValue(int) {
    return _("column");
}

// ---------------------------------------------------------------------------
// ItemsGrid

wxBEGIN_EVENT_TABLE(ItemsGrid, wxGrid)
    EVT_GRID_COL_SIZE(ItemsGrid::OnColumnResized)
    EVT_GRID_EDITOR_CREATED(ItemsGrid::OnEditorCreated)
wxEND_EVENT_TABLE()

ItemsGrid::ItemsGrid(wxWindow* parent, const wxString& name)
    : wxGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, name) {
    SetLabelTextColour(*wxBLACK);
    SetLabelFont(wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false));
    SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    SetColLabelAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    SetColLabelTextOrientation(wxHORIZONTAL);
    // 20 pixels where the label font fits; a larger system font gets the
    // room it needs.
    int labelHeight = 0;
    const wxFont labelFont = GetLabelFont();
    GetTextExtent(wxT("Xg"), nullptr, &labelHeight, nullptr, nullptr, &labelFont);
    SetColLabelSize(std::max(20, labelHeight + 6));
    SetRowLabelSize(115);

    SetDefaultColSize(100);
    SetDefaultRowSize(GetCharHeight() + 7);
    SetColMinimalAcceptableWidth(20);
    SetRowMinimalAcceptableHeight(15);
    EnableGridLines(true);
    SetGridLineColour(wxColour(192, 192, 192));
    ShowGridCursor(*this);
    SetDefaultCellAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    SetDefaultRenderer(new wxGridCellStringRenderer);
    SetDefaultEditor(new wxGridCellTextEditor);

    EnableDragColSize(true);
    EnableDragRowSize(false);
    EnableDragGridSize(false);
    EnableDragColMove(false);

    SetTable(new ItemsGridTable, false, wxGridSelectCells);
    SetMargins(5, 5);
    AdjustScrollbars();
}

ItemsGrid::~ItemsGrid() {
    // The grid does not own its table: detach it first, so nothing in the
    // grid's own destruction reaches a deleted table.
    wxGridTableBase* table = GetTable();
    SetTable(nullptr, false);
    delete table;
}

int ItemsGrid::UpdateGrid() {
    ClearGrid();
    wxGridTableBase* table = GetTable();
    if (!table) return 0;

    const int rows = table->GetNumberRows();
    const int cols = table->GetNumberCols();
    BeginBatch();
    if (rows > GetNumberRows()) {
        wxGridTableMessage added(table, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, rows - GetNumberRows());
        ProcessTableMessage(added);
    } else if (rows < GetNumberRows()) {
        wxGridTableMessage removed(table, wxGRIDTABLE_NOTIFY_ROWS_DELETED, rows,
                                   GetNumberRows() - rows);
        ProcessTableMessage(removed);
    }
    if (cols > GetNumberCols()) {
        wxGridTableMessage added(table, wxGRIDTABLE_NOTIFY_COLS_APPENDED, cols - GetNumberCols());
        ProcessTableMessage(added);
    } else if (cols < GetNumberCols()) {
        wxGridTableMessage removed(table, wxGRIDTABLE_NOTIFY_COLS_DELETED, cols,
                                   GetNumberCols() - cols);
        ProcessTableMessage(removed);
    }
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            SetCellRenderer(row, col, new wxGridCellStringRenderer);
            SetCellEditor(row, col, new wxGridCellTextEditor);
            SetCellBackgroundColour(row, col, *wxWHITE);
        }
    }
    EndBatch();
    AdjustScrollbars();
    return rows;
}

void ItemsGrid::DrawColLabel(wxDC& dc, int col) {
    const int w = GetColWidth(col);
    const int h = GetColLabelSize();
    if (w <= 0 || h <= 0) return;
    const int l = GetColLeft(col);
    const int r = GetColRight(col);

    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), 1, wxPENSTYLE_SOLID));
    dc.DrawLine(r - 1, 0, r - 1, h - 1);
    dc.DrawLine(l, 0, r - 1, 0);
    dc.DrawLine(l, h - 1, r, h - 1);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(l, 1, l, h - 1);
    dc.DrawLine(l, 1, r - 1, 1);

    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(GetLabelTextColour());
    dc.SetFont(GetLabelFont());
    int hAlign = wxALIGN_RIGHT, vAlign = wxALIGN_CENTRE;
    GetColLabelAlignment(&hAlign, &vAlign);
    DrawTextRectangle(dc, GetColLabelValue(col), wxRect(l + 5, 2, w - 10, h - 4), hAlign, vAlign,
                      GetColLabelTextOrientation());
}

void ItemsGrid::DrawRowLabel(wxDC& dc, int row) {
    const int rh = GetRowHeight(row);
    const int W = GetRowLabelSize();
    if (rh <= 0 || W <= 0) return;
    const int t = GetRowTop(row);
    const int b = GetRowBottom(row) - 1;

    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), 1, wxPENSTYLE_SOLID));
    dc.DrawLine(W - 1, t, W - 1, b);
    dc.DrawLine(0, t, 0, b);
    dc.DrawLine(0, b, W, b);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(1, t, 1, b);
    dc.DrawLine(1, t, W - 1, t);

    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(GetLabelTextColour());
    dc.SetFont(GetLabelFont());
    int hAlign = wxALIGN_LEFT, vAlign = wxALIGN_CENTRE;
    GetRowLabelAlignment(&hAlign, &vAlign);
    DrawTextRectangle(dc, GetRowLabelValue(row), wxRect(5, t + 2, W - 10, rh - 4), hAlign, vAlign,
                      wxHORIZONTAL);
}

void ItemsGrid::OnColumnResized(wxGridSizeEvent& event) {
    if (GetParent()) GetParent()->FitInside();
    FitInside();
    Refresh(true);
    event.Skip();
}

void ItemsGrid::OnEditorCreated(wxGridEditorCreatedEvent& event) {
    const int row = event.GetRow();
    const int col = event.GetCol();
    const int cols = GetNumberCols();
    // These cells' editors are the grid's own business; the others are
    // offered to whoever listens.
    if (row == GetNumberRows() - 1 || col == cols - 1 || col == cols - 3) return;
    event.Skip();
}

}  // namespace vostrell
