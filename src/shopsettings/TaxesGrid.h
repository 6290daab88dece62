// The shop's tax table as one editable grid: a row per tax location, a
// column per tax category, then a narrow gap, the "Shipping" column (the
// shipping tax of each location) and the "Add Category" column, whose label
// reads " + Edit Category"; the last row's label reads " + Edit Location".
// A cell holds a rate in per cent.
//
// The grid keeps no tax data of its own: its table reads every value from
// the project (ProjectManager) when a cell is drawn and writes every edit
// straight back. Clicking " + Edit Category" or " + Edit Location" opens the
// tax categories or locations dialog; a right click offers the rates for all
// selected cells.
#pragma once

#include "foundation/MoneyHelpers.h"

#include <wx/grid.h>
#include <wx/menu.h>

#include <functional>
#include <vector>

namespace vostrell {

class TaxCategoryRenames;

class TaxesTable : public wxGridTableBase {
public:
    TaxesTable() = default;

    // Rebuilds both label lists from the project's tax data.
    void Update(bool showAll);
    bool IsShowingAll() const { return m_showAll; }

    int GetNumberRows() override { return static_cast<int>(m_rowLabels.size()); }
    int GetNumberCols() override { return static_cast<int>(m_colLabels.size()); }
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetValue(int row, int col) override;
    // A rate written as a rate field takes it ("7", "7.25", "7,2500 %" under
    // German regional settings); text that is not a rate is refused and the
    // cell keeps its value.
    void SetValue(int row, int col, const wxString& value) override;
    // The cell editor hands over the rate it read (kGridDecimalValueType).
    bool CanSetValueAs(int row, int col, const wxString& typeName) override;
    void SetValueAsCustom(int row, int col, const wxString& typeName, void* value) override;
    bool GetValueAsBool(int, int) override { return false; }
    // The rate at that index of the project's rate list.
    void SetValueAsLong(int row, int col, long index) override;
    bool AppendRows(size_t count = 1) override;
    bool AppendCols(size_t count = 1) override;
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override;

    // The kinds of columns and rows.
    int CategoryCount() const { return static_cast<int>(m_colLabels.size()) - 3; }
    bool IsSpacerCol(int col) const { return col == CategoryCount(); }
    bool IsShippingCol(int col) const { return col == CategoryCount() + 1; }
    bool IsAddCategoryCol(int col) const { return col == CategoryCount() + 2; }
    bool IsAddLocationRow(int row) const { return row == GetRowCount() - 1; }
    // A cell that holds a rate.
    bool IsRateCell(int row, int col) const;

private:
    int GetRowCount() const { return static_cast<int>(m_rowLabels.size()); }
    // Stores a rate in a rate cell; false when the cell has no entry.
    bool StoreRate(int row, int col, const DecimalValue& rate);
    // A rate typed into a cell: stored, and offered in every cell's list.
    void TakeRate(int row, int col, const DecimalValue& rate);

    bool m_showAll = false;
    wxArrayString m_rowLabels;
    wxArrayString m_colLabels;
};

class TaxesGrid : public wxGrid {
public:
    TaxesGrid(wxWindow* parent, const wxString& name);
    ~TaxesGrid() override;

    // Rebuilds rows, columns and cells from the project; the number of rows
    // (the "Add Location" row included).
    int UpdateGrid(bool showAll);
    bool IsShowingAll() const { return m_table && m_table->IsShowingAll(); }
    // Where every opening of the page begins, whatever the last one left:
    // the cursor on the first rate, in sight, nothing selected.
    void StartAtFirstRate();
    TaxesTable* GetTaxesTable() const { return m_table; }

    // Where confirmed category edits are also recorded (for the products).
    void SetCategoryRenames(TaxCategoryRenames* renames) { m_renames = renames; }
    // Called after the locations dialog changed the list.
    void SetLocationsChanged(std::function<void()> changed) { m_locationsChanged = std::move(changed); }

    // The two dialogs behind the special labels; true when they ended with OK.
    bool EditCategories();
    bool EditLocations();
    // Fills the rate menu and shows it at the position.
    bool ShowPopupMenu(const wxPoint& position);
    // Gives every selected rate cell the rate at that index of the list.
    void ApplyRateToSelection(size_t index);
    // The rate texts the menu and the drop-down lists offer.
    static wxArrayString RateChoices();

    // The labels of the two special headings.
    static wxString EditCategoryLabel();
    static wxString EditLocationLabel();

protected:
    // Narrows the rate columns when all columns would not fit the grid.
    void FitRateColumns(wxDC& dc);
    void FitRateColumnWidths(wxDC& dc);
    void DrawRowLabel(wxDC& dc, int row) override;
    void DrawColLabel(wxDC& dc, int col) override;
    void DrawRowLabels(wxDC& dc, const wxArrayInt& rows) override;
    void DrawColLabels(wxDC& dc, const wxArrayInt& cols) override;

private:
    void OnCellLeftClick(wxGridEvent& event);
    void OnCellRightClick(wxGridEvent& event);
    void OnLabelLeftClick(wxGridEvent& event);
    void OnLabelRightClick(wxGridEvent& event);
    void OnEditorCreated(wxGridEditorCreatedEvent& event);
    void OnEditorShown(wxGridEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // The cursor moves only between cells a key can open.
    void OnSelectCell(wxGridEvent& event);
    void OnTabbing(wxGridEvent& event);
    void PutCursorOnARate();
    // The first rate in reading order; false when there is none.
    bool FirstRate(int& row, int& col) const;
    void OnPopupMenu(wxCommandEvent& event);
    void OnColLabelMotion(wxMouseEvent& event);
    void OnColLabelLeave(wxMouseEvent& event);
    void OnRowLabelMotion(wxMouseEvent& event);
    void OnRowLabelLeave(wxMouseEvent& event);
    static void OnRateListClosed(void* grid);

    void DrawLabelFrame(wxDC& dc, const wxRect& rect, bool special);
    // Paints a part of a label window in the cells' background.
    void FillBeyondLabels(wxDC& dc, const wxRect& rect);

    TaxesTable* m_table = nullptr;
    wxMenu* m_popupMenu = nullptr;
    TaxCategoryRenames* m_renames = nullptr;
    std::function<void()> m_locationsChanged;
    bool m_rowLabelHover = false;
    int m_rowLabelsWanted = 0;  // the locations' names whole
    bool m_colLabelHover = false;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace vostrell
