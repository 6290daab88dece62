#include "shopsettings/TaxesGrid.h"

#include "controls/ComboBoxes.h"
#include "controls/NumericComboField.h"
#include "controls/GridCells.h"
#include "controls/NumberEntryRules.h"
#include "foundation/ArchiveHelpers.h"
#include "foundation/ResultCodes.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"
#include "shopsettings/TaxCategoriesDlg.h"
#include "shopsettings/TaxEdits.h"
#include "shopsettings/TaxLocationsDlg.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\TaxesGrid";
const int kFirstRateItem = 1100;
const int kSpacerWidth = 10;
const int kRowLabelWidth = 115;
const wxColour kHoverText(100, 100, 100);
const wxColour kSpecialText(153, 153, 153);

// A heading broken at its blanks into lines no wider than `width` (a word
// wider than that stays whole on its line).
std::vector<wxString> HeadingLines(wxDC& dc, const wxString& text, int width) {
    wxArrayInt widths;
    dc.GetPartialTextExtents(text, widths);
    const std::vector<int> extents(widths.begin(), widths.end());
    return WrapAtBlanks(text, extents, std::max(1, width));
}

// The widest word of a heading, which no line break makes narrower.
int WidestWord(wxDC& dc, const wxString& text) {
    int widest = 0;
    for (const wxString& word : wxSplit(text, wxT(' '), wxT('\0'))) widest = std::max(widest, dc.GetTextExtent(word).x);
    return widest;
}

// The gap that sets the shipping column apart from the categories: the
// grid's own background, with no outline, so that it reads as space between
// two blocks and not as an empty column.
class GapRenderer : public wxGridCellRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr&, wxDC& dc, const wxRect& rect, int, int, bool) override {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(grid.GetDefaultCellBackgroundColour()));
        dc.DrawRectangle(rect);
    }
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr&, wxDC&, int row, int col) override {
        return wxSize(grid.GetColSize(col), grid.GetRowSize(row));
    }
    wxGridCellRenderer* Clone() const override { return new GapRenderer; }
};

}  // namespace

// ---------------------------------------------------------------------------
// TaxesTable

void TaxesTable::Update(bool showAll) {
    m_showAll = showAll;
    m_rowLabels.clear();
    m_colLabels.clear();
    ProjectManager* project = ProjectManager::GetInstance();
    const TaxGridLabels labels = BuildTaxGridLabels(project->GetTaxCategories(), project->GetLocations(),
                                                    project->GetTaxValues(), showAll);
    for (const wxString& name : labels.missing) {
        VTRACE_LOG(kSource, L"TaxesTable::Update", TS_MESSAGE, wxT("Couldn't find location in the data grid") + name);
    }
    for (const wxString& name : labels.categories) m_colLabels.Add(name);
    m_colLabels.Add(wxString());
    m_colLabels.Add(_("Shipping"));
    m_colLabels.Add(_("Add Category"));
    for (const wxString& name : labels.locations) m_rowLabels.Add(name);
    m_rowLabels.Add(wxT("Add Location"));
}

bool TaxesTable::IsRateCell(int row, int col) const {
    return row >= 0 && row < GetRowCount() - 1 && col >= 0 && col <= CategoryCount() + 1 && !IsSpacerCol(col);
}

wxString TaxesTable::GetValue(int row, int col) {
    if (!IsRateCell(row, col)) return wxString();
    ProjectManager* project = ProjectManager::GetInstance();
    DecimalValue rate;
    const long result = IsShippingCol(col) ? project->GetShippingTaxValue(m_rowLabels[row], rate)
                                           : project->GetTaxValue(m_rowLabels[row], m_colLabels[col], rate);
    return result < 0 ? wxString() : FormatTaxCell(rate);
}

bool TaxesTable::StoreRate(int row, int col, const DecimalValue& rate) {
    ProjectManager* project = ProjectManager::GetInstance();
    const long result = IsShippingCol(col) ? project->SetShippingTaxValue(m_rowLabels[row], rate)
                                           : project->SetTaxValue(m_rowLabels[row], m_colLabels[col], rate);
    return result >= 0;
}

void TaxesTable::SetValue(int row, int col, const wxString& value) {
    if (!IsRateCell(row, col)) return;
    // Read by the rules of the rate field, as the cell shows it ("7,2500 %"
    // under German regional settings).
    wxString text = value;
    text.Trim(true).Trim(false);
    if (text.EndsWith(wxT("%"))) {
        text.RemoveLast();
        text.Trim(true);
    }
    int64_t units = 0;
    const NumberEntryRules rules = NumberEntryRules::ForKind(NumberKind::Decimal, kTaxRateDigits, kMaxTaxRate);
    // A text that is no rate leaves the cell as it was.
    if (text.empty() || !rules.Read(text, units)) return;
    TakeRate(row, col, DecimalValue{units, kTaxRateDigits});
}

bool TaxesTable::CanSetValueAs(int row, int col, const wxString& typeName) {
    if (typeName == kGridDecimalValueType) return IsRateCell(row, col);
    return wxGridTableBase::CanSetValueAs(row, col, typeName);
}

void TaxesTable::SetValueAsCustom(int row, int col, const wxString& typeName, void* value) {
    // The rate the cell's editor read: it is not read a second time.
    if (typeName != kGridDecimalValueType || !value || !IsRateCell(row, col)) return;
    const DecimalValue typed = *static_cast<const DecimalValue*>(value);
    if (typed.value < 0 || typed.digits != kTaxRateDigits || typed.value > kMaxTaxRate) return;
    TakeRate(row, col, typed);
}

void TaxesTable::TakeRate(int row, int col, const DecimalValue& rate) {
    // A new rate joins the list that every cell offers; a known one is
    // refused by the list and that is fine.
    ProjectManager::GetInstance()->AddTaxRate(rate);
    StoreRate(row, col, rate);
}

void TaxesTable::SetValueAsLong(int row, int col, long index) {
    if (!IsRateCell(row, col) || index < 0) return;
    const std::vector<DecimalValue> rates = ProjectManager::GetInstance()->GetTaxRates();
    if (static_cast<size_t>(index) < rates.size()) StoreRate(row, col, rates[index]);
}

bool TaxesTable::AppendRows(size_t count) {
    if (GetView()) {
        wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(count));
        GetView()->ProcessTableMessage(message);
    }
    return true;
}

bool TaxesTable::AppendCols(size_t count) {
    if (GetView()) {
        wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_COLS_APPENDED, static_cast<int>(count));
        GetView()->ProcessTableMessage(message);
    }
    return true;
}

wxString TaxesTable::GetRowLabelValue(int row) {
    return row >= 0 && row < GetRowCount() ? m_rowLabels[row] : wxString();
}

wxString TaxesTable::GetColLabelValue(int col) {
    return col >= 0 && col < GetNumberCols() ? m_colLabels[col] : wxString();
}

// ---------------------------------------------------------------------------
// TaxesGrid

wxBEGIN_EVENT_TABLE(TaxesGrid, wxGrid)
    EVT_GRID_CELL_LEFT_CLICK(TaxesGrid::OnCellLeftClick)
    EVT_GRID_CELL_RIGHT_CLICK(TaxesGrid::OnCellRightClick)
    EVT_GRID_LABEL_RIGHT_CLICK(TaxesGrid::OnLabelRightClick)
    EVT_GRID_EDITOR_CREATED(TaxesGrid::OnEditorCreated)
    EVT_GRID_LABEL_LEFT_CLICK(TaxesGrid::OnLabelLeftClick)
    EVT_GRID_EDITOR_SHOWN(TaxesGrid::OnEditorShown)
    EVT_GRID_SELECT_CELL(TaxesGrid::OnSelectCell)
    EVT_GRID_TABBING(TaxesGrid::OnTabbing)
wxEND_EVENT_TABLE()

TaxesGrid::TaxesGrid(wxWindow* parent, const wxString& name)
    : wxGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxWANTS_CHARS, name) {
    SetLabelTextColour(*wxBLACK);
    SetLabelFont(wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    SetColLabelAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    SetColLabelTextOrientation(wxHORIZONTAL);
    SetDefaultColSize(100);
    SetDefaultRowSize(GetCharHeight() + 7);
    SetRowMinimalAcceptableHeight(15);
    SetColMinimalAcceptableWidth(10);
    SetGridLineColour(GridCellFrameColour());
    SetColLabelSize(20);
    SetRowLabelSize(kRowLabelWidth);

    m_table = new TaxesTable;
    SetTable(m_table, false, wxGridSelectCells);
    SetDefaultRenderer(new GridCellComboBoxRenderer);
    SetDefaultEditor(new GridCellComboBoxEditor(wxArrayString(), false));

    DisableDragRowSize();
    DisableDragColSize();
    DisableDragGridSize();
    EnableGridLines(false);
    SetDefaultCellAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    ShowGridCursor(*this);
    SetMargins(5, 5);

    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (GetNumberCols() == 0) return;
        wxClientDC dc(GetGridWindow());
        FitRateColumns(dc);
    });
    GetGridColLabelWindow()->Bind(wxEVT_MOTION, &TaxesGrid::OnColLabelMotion, this);
    GetGridColLabelWindow()->Bind(wxEVT_LEAVE_WINDOW, &TaxesGrid::OnColLabelLeave, this);
    GetGridRowLabelWindow()->Bind(wxEVT_MOTION, &TaxesGrid::OnRowLabelMotion, this);
    GetGridRowLabelWindow()->Bind(wxEVT_LEAVE_WINDOW, &TaxesGrid::OnRowLabelLeave, this);
    m_popupMenu = new wxMenu;
    m_popupMenu->Bind(wxEVT_MENU, &TaxesGrid::OnPopupMenu, this);
    Bind(wxEVT_CHAR_HOOK, &TaxesGrid::OnCharHook, this);
}

void TaxesGrid::OnCharHook(wxKeyEvent& event) {
    // The rate is typed into a field inside the editor's combo, which the
    // grid's own key handling never sees: without this, Escape would reach
    // the dialog and cancel every setting instead of the cell's edit.
    if (event.GetKeyCode() == WXK_ESCAPE && IsCellEditControlShown()) {
        if (wxGridCellEditor* editor = GetCellEditor(GetGridCursorRow(), GetGridCursorCol())) {
            editor->Reset();
            editor->DecRef();
        }
        DisableCellEditControl();
        SetFocus();
        return;
    }
    event.Skip();
}

void TaxesGrid::OnSelectCell(wxGridEvent& event) {
    const int row = event.GetRow(), col = event.GetCol();
    if (m_table->IsRateCell(row, col)) {
        event.Skip();
        return;
    }
    // The gap, "Add Category" and the last row take no key: an arrow (or
    // Enter, Home, End) that would leave the cursor there goes on in its
    // direction to the next rate, else to the last rate before that cell,
    // else the cursor stays where it is. A key typed on such a cell would go
    // nowhere, unseen.
    event.Veto();
    const int fromRow = GetGridCursorRow(), fromCol = GetGridCursorCol();
    const int down = (row > fromRow) - (row < fromRow), right = (col > fromCol) - (col < fromCol);
    if (fromRow >= 0 && fromCol >= 0 && (down != 0 || right != 0)) {
        for (int r = row + down, c = col + right; r >= 0 && c >= 0 && r < GetNumberRows() && c < GetNumberCols();
             r += down, c += right) {
            if (m_table->IsRateCell(r, c)) {
                GoToCell(r, c);
                return;
            }
        }
        // Nothing beyond (End, or Ctrl+Right to "Add Category"): the last
        // rate on the way there.
        for (int r = row - down, c = col - right; r != fromRow || c != fromCol; r -= down, c -= right) {
            if (m_table->IsRateCell(r, c)) {
                GoToCell(r, c);
                return;
            }
        }
    }
    // The key meant to leave the cell: its edit ends as it would have.
    if (IsCellEditControlEnabled()) DisableCellEditControl();
}

void TaxesGrid::OnTabbing(wxGridEvent& event) {
    // Tab goes from rate to rate in reading order, over the gap and the
    // "Add Category" column, on to the next location's first rate; past the
    // last rate (or before the first) it leaves the grid as it leaves any
    // field.
    const bool forward = !event.ShiftDown();
    const int rows = GetNumberRows(), cols = GetNumberCols();
    int row = GetGridCursorRow(), col = GetGridCursorCol();
    if (row >= 0 && col >= 0 && cols > 0) {
        while (true) {
            if (forward ? ++col >= cols : --col < 0) {
                col = forward ? 0 : cols - 1;
                row += forward ? 1 : -1;
                if (row < 0 || row >= rows) break;
            }
            if (m_table->IsRateCell(row, col)) {
                GoToCell(row, col);
                return;
            }
        }
    }
    if (IsCellEditControlEnabled()) DisableCellEditControl();
    Navigate(forward ? wxNavigationKeyEvent::IsForward : wxNavigationKeyEvent::IsBackward);
}

bool TaxesGrid::FirstRate(int& row, int& col) const {
    for (row = 0; row < GetNumberRows(); ++row)
        for (col = 0; col < GetNumberCols(); ++col)
            if (m_table->IsRateCell(row, col)) return true;
    return false;
}

void TaxesGrid::PutCursorOnARate() {
    int row = GetGridCursorRow(), col = GetGridCursorCol();
    if (m_table->IsRateCell(row, col)) return;
    if (FirstRate(row, col)) SetGridCursor(row, col);
}

void TaxesGrid::StartAtFirstRate() {
    // The dialog is kept from one opening to the next, and so is its grid:
    // the cursor stood on the cell last edited, perhaps in a cancelled
    // opening, and the first key of this one would change that rate.
    ClearSelection();
    int row = 0, col = 0;
    if (!FirstRate(row, col)) return;
    SetGridCursor(row, col);
    MakeCellVisible(row, col);
}

TaxesGrid::~TaxesGrid() {
    m_popupMenu->Unbind(wxEVT_MENU, &TaxesGrid::OnPopupMenu, this);
    delete m_popupMenu;
    // The toolkit's grid does not own the table; it forgets it first.
    SetTable(nullptr);
    delete m_table;
}

wxString TaxesGrid::EditCategoryLabel() { return _(" + Edit Category"); }

wxString TaxesGrid::EditLocationLabel() { return _(" + Edit Location"); }

int TaxesGrid::UpdateGrid(bool showAll) {
    ClearGrid();
    if (IsCellEditControlEnabled()) DisableCellEditControl();
    m_table->Update(showAll);

    const int rows = m_table->GetNumberRows(), cols = m_table->GetNumberCols();
    const int oldRows = GetNumberRows(), oldCols = GetNumberCols();
    BeginBatch();
    if (rows > oldRows) {
        wxGridTableMessage message(m_table, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, rows - oldRows);
        ProcessTableMessage(message);
    } else if (rows < oldRows) {
        wxGridTableMessage message(m_table, wxGRIDTABLE_NOTIFY_ROWS_DELETED, rows, oldRows - rows);
        ProcessTableMessage(message);
    }
    if (cols > oldCols) {
        wxGridTableMessage message(m_table, wxGRIDTABLE_NOTIFY_COLS_APPENDED, cols - oldCols);
        ProcessTableMessage(message);
    } else if (cols < oldCols) {
        wxGridTableMessage message(m_table, wxGRIDTABLE_NOTIFY_COLS_DELETED, cols, oldCols - cols);
        ProcessTableMessage(message);
    }
    // Every cell gets its kind afresh: the attributes of the last layout
    // belonged to other locations and categories.
    m_table->SetAttrProvider(new wxGridCellAttrProvider);
    ClearAttrCache();
    for (int col = 0; col < cols; ++col) SetColSize(col, GetDefaultColSize());

    auto* rateRenderer = new GridCellNumericalComboRenderer;
    auto* rateEditor = new GridCellNumericalComboEditor;
    auto* emptyRenderer = new GridCellEmptyRenderer;
    auto* emptyEditor = new GridCellEmptyEditor;
    auto* gapRenderer = new GapRenderer;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            auto* attr = new wxGridCellAttr;
            const bool rate = m_table->IsRateCell(row, col);
            if (rate) {
                rateRenderer->IncRef();
                rateEditor->IncRef();
                attr->SetRenderer(rateRenderer);
                attr->SetEditor(rateEditor);
            } else {
                wxGridCellRenderer* renderer =
                    m_table->IsSpacerCol(col) ? static_cast<wxGridCellRenderer*>(gapRenderer) : emptyRenderer;
                renderer->IncRef();
                emptyEditor->IncRef();
                attr->SetRenderer(renderer);
                attr->SetEditor(emptyEditor);
                attr->SetReadOnly(true);
            }
            attr->SetBackgroundColour(*wxWHITE);
            SetAttr(row, col, attr);
        }
    }
    rateRenderer->DecRef();
    rateEditor->DecRef();
    emptyRenderer->DecRef();
    emptyEditor->DecRef();
    gapRenderer->DecRef();

    const int spacer = m_table->CategoryCount();
    SetColSize(spacer, kSpacerWidth);
    // The special headings are drawn in full, in every language.
    wxClientDC dc(GetGridColLabelWindow());
    dc.SetFont(GetLabelFont());
    SetColSize(spacer + 2, std::max(GetDefaultColSize(), dc.GetTextExtent(EditCategoryLabel()).x + 10));
    // The locations' names are shown whole: the label column is as wide as
    // the longest (FitRateColumns keeps it to two fifths of the grid).
    int rowLabels = std::max(kRowLabelWidth, dc.GetTextExtent(EditLocationLabel()).x + 10);
    for (int row = 0; row < rows; ++row)
        if (!m_table->IsAddLocationRow(row))
            rowLabels = std::max(rowLabels, dc.GetTextExtent(m_table->GetRowLabelValue(row)).x + 12);
    m_rowLabelsWanted = rowLabels;
    SetRowLabelSize(rowLabels);
    FitRateColumns(dc);
    // The cursor starts on a rate, and stays on one when the rows and
    // columns it stood on are gone.
    PutCursorOnARate();
    EndBatch();
    ForceRefresh();
    return rows;
}

void TaxesGrid::FitRateColumns(wxDC& dc) {
    FitRateColumnWidths(dc);
    // A heading wider than its column goes on as many lines as it needs,
    // and the headings' row is as tall as the tallest of them.
    dc.SetFont(GetLabelFont());
    const int spacer = m_table->CategoryCount();
    size_t lines = 1;
    for (int col = 0; col < GetNumberCols(); ++col) {
        if (col == spacer || col == spacer + 2) continue;
        lines = std::max(lines, HeadingLines(dc, GetColLabelValue(col), GetColSize(col) - 10).size());
    }
    const int height = std::max(20, int(lines) * dc.GetCharHeight() + 6);
    if (height != GetColLabelSize()) SetColLabelSize(height);
}

void TaxesGrid::FitRateColumnWidths(wxDC& dc) {
    // Several categories and a long "+ Edit Category" in German or Spanish
    // would push the last column past the grid's edge: the rate columns
    // give up width first, down to what a rate and its list arrow need.
    const int available = GetClientSize().x;
    // Long location names take at most two fifths of the grid.
    if (m_rowLabelsWanted > 0 && available >= 200)
        SetRowLabelSize(std::min(m_rowLabelsWanted, std::max(kRowLabelWidth, available * 2 / 5)));
    const int spacer = m_table->CategoryCount();
    const int rateCols = spacer + 1;  // the categories and "Shipping"
    // Each pass starts from the full width (the grid may have grown).
    for (int col = 0; col < GetNumberCols(); ++col)
        if (col != spacer && col != spacer + 2) SetColSize(col, GetDefaultColSize());
    // Not laid out yet: the size event fits the columns later.
    if (available < 200) return;
    int total = GetRowLabelSize();
    for (int col = 0; col < GetNumberCols(); ++col) total += GetColSize(col);
    if (total <= available || rateCols <= 0) return;
    // What each rate column needs: a rate with its arrow, and its heading
    // (drawn 5 pixels in from each side) where that is wider.
    dc.SetFont(GetDefaultCellFont());
    const int least = dc.GetTextExtent(wxT("00.0000 %")).x + 24;
    dc.SetFont(GetLabelFont());
    std::vector<int> rateColumns, needs;
    int needed = 0, spare = 0;
    for (int col = 0; col < GetNumberCols(); ++col) {
        if (col == spacer || col == spacer + 2) continue;
        // A heading may take a second line; its widest word may not.
        const wxString heading = GetColLabelValue(col);
        const int need = std::max(WidestWord(dc, heading) + 12,
                                  std::min(GetDefaultColSize(), std::max(least, dc.GetTextExtent(heading).x + 12)));
        rateColumns.push_back(col);
        needs.push_back(need);
        needed += need;
        spare += GetDefaultColSize() - need;
    }
    // The room left after the needs is shared in proportion to what each
    // column gave up; without room each column keeps just its need.
    // (A few pixels kept back: the client area may lose one to a border
    // when the grid lays itself out again.)
    const int forRates = available - 4 - (total - int(rateColumns.size()) * GetDefaultColSize());
    if (needed > forRates) {
        // Not even the headings fit: they give up width, the rates never.
        int above = 0;
        for (int need : needs) above += need - least;
        const int deficit = needed - forRates;
        for (size_t k = 0; k < rateColumns.size(); ++k) {
            const int over = needs[k] - least;
            const int cut = above > 0 ? int((int64_t(deficit) * over + above - 1) / above) : 0;
            SetColSize(rateColumns[k], needs[k] - std::min(over, cut));
        }
        return;
    }
    const int room = forRates - needed;
    for (size_t k = 0; k < rateColumns.size(); ++k) {
        const int gaveUp = GetDefaultColSize() - needs[k];
        const int share = spare > 0 ? int(int64_t(room) * gaveUp / spare) : 0;
        SetColSize(rateColumns[k], needs[k] + std::min(gaveUp, share));
    }
}

wxArrayString TaxesGrid::RateChoices() {
    wxArrayString choices;
    for (const DecimalValue& rate : ProjectManager::GetInstance()->GetTaxRates()) choices.Add(FormatTaxRate(rate));
    return choices;
}

void TaxesGrid::OnCellLeftClick(wxGridEvent& event) {
    const int row = event.GetRow(), col = event.GetCol();
    // The spacer, the "Add Category" column and the last row are neither
    // selected nor edited.
    if (!m_table->IsRateCell(row, col)) return;
    // With the clicked cell current, the button's release opens its editor:
    // one click edits a rate.
    if (GetGridCursorRow() != row || GetGridCursorCol() != col) SetGridCursor(row, col);
    if (wxGridCellEditor* editor = GetCellEditor(row, col)) {
        if (auto* numeric = dynamic_cast<GridCellNumericalComboEditor*>(editor)) numeric->SetChoices(RateChoices());
        editor->DecRef();
    }
    event.Skip();
}

void TaxesGrid::OnEditorCreated(wxGridEditorCreatedEvent& event) {
    if (!m_table->IsRateCell(event.GetRow(), event.GetCol())) return;
    if (auto* combo = dynamic_cast<NumericalComboBox*>(event.GetControl())) {
        combo->m_onHide = &TaxesGrid::OnRateListClosed;
        combo->m_userData = this;
        combo->m_choices = RateChoices();
    }
    event.Skip();
}

void TaxesGrid::OnEditorShown(wxGridEvent& event) {
    // The rate field takes the keys at once, its text selected, so that the
    // owner types the rate after one click. An editor a typed key opened has
    // them already, with that key in the field: selected, it would be
    // replaced by the next one.
    CallAfter([this]() {
        if (!IsCellEditControlShown()) return;
        wxGridCellEditor* editor = GetCellEditor(GetGridCursorRow(), GetGridCursorCol());
        if (!editor) return;
        if (auto* numeric = dynamic_cast<GridCellNumericalComboEditor*>(editor)) {
            if (!numeric->OpenedByKey() && numeric->Combo() && numeric->Combo()->GetNumericField()) {
                numeric->Combo()->GetNumericField()->SetFocus();
                numeric->Combo()->GetNumericField()->SelectAll();
            }
        }
        editor->DecRef();
    });
    event.Skip();
}

void TaxesGrid::OnRateListClosed(void* data) {
    auto* grid = static_cast<TaxesGrid*>(data);
    // The list is still closing: the value is taken once it is gone.
    grid->CallAfter([grid]() {
        if (grid->IsCellEditControlEnabled()) grid->SaveEditControlValue();
        grid->UpdateGrid(grid->IsShowingAll());
    });
}

void TaxesGrid::OnCellRightClick(wxGridEvent& event) {
    if (m_table->IsRateCell(event.GetRow(), event.GetCol()) && !IsInSelection(event.GetRow(), event.GetCol())) {
        // The rate goes to the clicked cell when it is not part of the
        // selection.
        ClearSelection();
        SetGridCursor(event.GetRow(), event.GetCol());
        SelectBlock(event.GetRow(), event.GetCol(), event.GetRow(), event.GetCol());
    }
    ShowPopupMenu(ScreenToClient(wxGetMousePosition()));
    event.Skip();
}

void TaxesGrid::OnLabelRightClick(wxGridEvent& event) {
    if (event.GetRow() >= 0)
        SelectRow(event.GetRow());
    else if (event.GetCol() >= 0)
        SelectCol(event.GetCol());
    ShowPopupMenu(ScreenToClient(wxGetMousePosition()));
    event.Skip();
}

bool TaxesGrid::ShowPopupMenu(const wxPoint& position) {
    VTRACE_SCOPE(kSource, L"TaxesGrid::ShowPopupMenu");
    if (IsCellEditControlEnabled()) {
        SaveEditControlValue();
        DisableCellEditControl();
    }
    while (m_popupMenu->GetMenuItemCount() > 0) m_popupMenu->Destroy(m_popupMenu->FindItemByPosition(0));
    // Without its picture the menu still offers the rates.
    wxBitmap picture;
    if (!LoadBitmapFromZip(ConfigVLO::GetInstance()->GetDataFilePath(), wxT("StaticImages\\taxes.png"),
                           wxBITMAP_TYPE_PNG, picture)) {
        VTRACE_WRITE(TS_ERROR, wxT("Error loading image: taxes.png"));
    }
    const std::vector<DecimalValue> rates = ProjectManager::GetInstance()->GetTaxRates();
    for (size_t i = 0; i < rates.size(); ++i) {
        auto* item = new wxMenuItem(m_popupMenu, kFirstRateItem + static_cast<int>(i), FormatTaxRate(rates[i]));
        if (picture.IsOk()) item->SetBitmap(picture);
        m_popupMenu->Append(item);
    }
    PopupMenu(m_popupMenu, position);
    VTRACE_RETURN(true);
}

void TaxesGrid::OnPopupMenu(wxCommandEvent& event) {
    const int index = event.GetId() - kFirstRateItem;
    if (index >= 0) ApplyRateToSelection(static_cast<size_t>(index));
    event.Skip();
}

void TaxesGrid::ApplyRateToSelection(size_t index) {
    const std::vector<DecimalValue> rates = ProjectManager::GetInstance()->GetTaxRates();
    if (index >= rates.size()) return;
    for (const wxGridBlockCoords& block : GetSelectedBlocks()) {
        for (int row = block.GetTopRow(); row <= block.GetBottomRow(); ++row) {
            for (int col = block.GetLeftCol(); col <= block.GetRightCol(); ++col) {
                if (m_table->IsRateCell(row, col)) m_table->SetValueAsLong(row, col, static_cast<long>(index));
            }
        }
    }
    ForceRefresh();
}

void TaxesGrid::OnLabelLeftClick(wxGridEvent& event) {
    if (event.GetRow() < 0 && m_table->IsAddCategoryCol(event.GetCol())) {
        EditCategories();
        return;
    }
    if (event.GetCol() < 0 && event.GetRow() >= 0 && m_table->IsAddLocationRow(event.GetRow())) {
        EditLocations();
        return;
    }
    event.Skip();
}

bool TaxesGrid::EditCategories() {
    if (IsCellEditControlEnabled()) SaveEditControlValue();
    TaxCategoriesDlg dialog(this, _("Tax Categories"), wxSize(400, 300));
    if (dialog.ShowModal() != wxID_OK) return false;
    ProjectManager* project = ProjectManager::GetInstance();
    StoreData store;
    if (project->GetProject(store) < 0) return false;
    const std::vector<TaxCategoryEdit> rows = dialog.GetEdits();
    ApplyTaxCategoryEdits(store, rows, dialog.GetDefaultCategory());
    project->SetProject(store);
    if (m_renames) m_renames->Apply(rows);
    UpdateGrid(IsShowingAll());
    return true;
}

bool TaxesGrid::EditLocations() {
    if (IsCellEditControlEnabled()) SaveEditControlValue();
    TaxLocationsDlg dialog(this, _("Tax Locations"), wxSize(400, 300));
    if (dialog.ShowModal() != wxID_OK) return false;
    ProjectManager* project = ProjectManager::GetInstance();
    StoreData store;
    if (project->GetProject(store) < 0) return false;
    ApplyTaxLocationEdits(store, dialog.GetEntries());
    project->SetProject(store);
    UpdateGrid(IsShowingAll());
    if (m_locationsChanged) m_locationsChanged();
    return true;
}

void TaxesGrid::DrawLabelFrame(wxDC& dc, const wxRect& rect, bool special) {
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), 1, wxPENSTYLE_SOLID));
    dc.DrawLine(rect.GetRight(), rect.GetTop(), rect.GetRight(), rect.GetBottom() + 1);
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetTop());
    dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight() + 1, rect.GetBottom());
    if (special) return;
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(rect.GetLeft() + 1, rect.GetTop() + 1, rect.GetLeft() + 1, rect.GetBottom());
    dc.DrawLine(rect.GetLeft() + 1, rect.GetTop() + 1, rect.GetRight(), rect.GetTop() + 1);
}

void TaxesGrid::FillBeyondLabels(wxDC& dc, const wxRect& rect) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetDefaultCellBackgroundColour()));
    dc.DrawRectangle(rect);
}

void TaxesGrid::DrawColLabels(wxDC& dc, const wxArrayInt& cols) {
    wxGrid::DrawColLabels(dc, cols);
    // The headings end with the last column: past it the grid shows its
    // background, as below the cells, and no strip of empty heading.
    const int count = GetNumberCols();
    if (count == 0) return;
    const int right = GetColRight(count - 1) + 1;
    const wxSize window = GetGridColLabelWindow()->GetClientSize();
    int scrolled = 0;
    CalcUnscrolledPosition(0, 0, &scrolled, nullptr);
    const int end = scrolled + window.x;
    if (right < end) FillBeyondLabels(dc, wxRect(right, 0, end - right, window.y));
}

void TaxesGrid::DrawRowLabels(wxDC& dc, const wxArrayInt& rows) {
    wxGrid::DrawRowLabels(dc, rows);
    const int count = GetNumberRows();
    if (count == 0) return;
    const int bottom = GetRowBottom(count - 1) + 1;
    const wxSize window = GetGridRowLabelWindow()->GetClientSize();
    int scrolled = 0;
    CalcUnscrolledPosition(0, 0, nullptr, &scrolled);
    const int end = scrolled + window.y;
    if (bottom < end) FillBeyondLabels(dc, wxRect(0, bottom, window.x, end - bottom));
}

void TaxesGrid::DrawColLabel(wxDC& dc, int col) {
    const int width = GetColWidth(col), height = GetColLabelSize();
    if (width <= 0 || height <= 0) return;
    const int left = GetColLeft(col);
    if (m_table->IsSpacerCol(col)) {
        // The gap runs through the headings too.
        FillBeyondLabels(dc, wxRect(left, 0, width, height));
        return;
    }
    const bool special = m_table->IsAddCategoryCol(col);
    DrawLabelFrame(dc, wxRect(left, 0, width, height), special);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetFont(GetLabelFont());
    if (special) {
        dc.SetTextForeground(m_colLabelHover ? kHoverText : kSpecialText);
        dc.DrawText(EditCategoryLabel(), left + 3, 3);
        return;
    }
    dc.SetTextForeground(GetLabelTextColour());
    int horizontal = 0, vertical = 0;
    GetColLabelAlignment(&horizontal, &vertical);
    const std::vector<wxString> lines = HeadingLines(dc, GetColLabelValue(col), width - 10);
    wxString text;
    for (const wxString& line : lines) text += (text.empty() ? wxString() : wxString(wxT("\n"))) + line;
    DrawTextRectangle(dc, text, wxRect(left + 5, 2, width - 10, height - 4), horizontal, vertical);
}

void TaxesGrid::DrawRowLabel(wxDC& dc, int row) {
    const int height = GetRowHeight(row), width = GetRowLabelSize();
    if (height <= 0 || width <= 0) return;
    const int top = GetRowTop(row);
    const bool special = m_table->IsAddLocationRow(row);
    DrawLabelFrame(dc, wxRect(0, top, width, height), special);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetFont(GetLabelFont());
    if (special) {
        dc.SetTextForeground(m_rowLabelHover ? kHoverText : kSpecialText);
        dc.DrawText(EditLocationLabel(), 3, top + 3);
        return;
    }
    dc.SetTextForeground(GetLabelTextColour());
    int horizontal = 0, vertical = 0;
    GetRowLabelAlignment(&horizontal, &vertical);
    DrawTextRectangle(dc, GetRowLabelValue(row), wxRect(5, top + 2, width - 10, height - 4), horizontal, vertical);
}

void TaxesGrid::OnColLabelMotion(wxMouseEvent& event) {
    const int last = GetNumberCols() - 1;
    int x = 0;
    CalcUnscrolledPosition(event.GetX(), 0, &x, nullptr);
    const bool over = last >= 0 && x >= GetColLeft(last) && x < GetColRight(last);
    if (over != m_colLabelHover) {
        m_colLabelHover = over;
        GetGridColLabelWindow()->Refresh();
    }
    event.Skip();
}

void TaxesGrid::OnColLabelLeave(wxMouseEvent& event) {
    if (m_colLabelHover) {
        m_colLabelHover = false;
        GetGridColLabelWindow()->Refresh();
    }
    event.Skip();
}

void TaxesGrid::OnRowLabelMotion(wxMouseEvent& event) {
    const int last = GetNumberRows() - 1;
    int y = 0;
    CalcUnscrolledPosition(0, event.GetY(), nullptr, &y);
    const bool over = last >= 0 && y >= GetRowTop(last) && y < GetRowBottom(last);
    if (over != m_rowLabelHover) {
        m_rowLabelHover = over;
        GetGridRowLabelWindow()->Refresh();
    }
    event.Skip();
}

void TaxesGrid::OnRowLabelLeave(wxMouseEvent& event) {
    if (m_rowLabelHover) {
        m_rowLabelHover = false;
        GetGridRowLabelWindow()->Refresh();
    }
    event.Skip();
}

}  // namespace vostrell
