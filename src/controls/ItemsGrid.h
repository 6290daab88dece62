// The grid page of the main window's item area: one row per product of the
// catalogue and 15 columns. Its cells are placeholders for now (every cell
// reads "values", every label "row" or "column"); only the number of rows
// follows the catalogue, and only when UpdateGrid runs.
#pragma once

#include <wx/grid.h>

namespace vostrell {

class ItemsGridTable : public wxGridTableBase {
public:
    static const int kColumns = 15;

    // The catalogue's product count, asked anew at every call (0 when the
    // product manager cannot tell).
    int GetNumberRows() override;
    int GetNumberCols() override { return kColumns; }
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetValue(int row, int col) override;
    void SetValue(int, int, const wxString&) override {}
    long GetValueAsLong(int, int) override { return 0; }
    bool GetValueAsBool(int, int) override { return false; }
    void SetValueAsLong(int, int, long) override {}
    void SetValueAsBool(int, int, bool) override {}
    bool AppendRows(size_t numRows = 1) override;
    bool AppendCols(size_t numCols = 1) override;
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override;
};

class ItemsGrid : public wxGrid {
public:
    ItemsGrid(wxWindow* parent, const wxString& name);
    ~ItemsGrid() override;

    // Ends any editing, takes the catalogue's row count again and gives
    // every cell a fresh string renderer, text editor and white background.
    // Returns the number of rows.
    int UpdateGrid();

protected:
    void DrawRowLabel(wxDC& dc, int row) override;
    void DrawColLabel(wxDC& dc, int col) override;

private:
    void OnColumnResized(wxGridSizeEvent& event);
    void OnEditorCreated(wxGridEditorCreatedEvent& event);

    wxDECLARE_EVENT_TABLE();
};

}  // namespace vostrell
