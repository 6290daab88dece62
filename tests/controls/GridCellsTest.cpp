// The tax grid's cells in a real grid: editing a combo cell and a numeric
// cell end to end (what reaches the table, and when), the inert cell that
// never opens, and where the renderers draw their frames and pictures.
#include "GridTestSupport.h"
#include "controls/FieldNotice.h"
#include "controls/GridCells.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <vector>

namespace vostrell {
namespace test {
namespace {

// A table that keeps its texts and records every write.
class RecordingTable : public wxGridTableBase {
public:
    RecordingTable(int rows, int cols) : m_values(rows, std::vector<wxString>(cols)) {}

    struct TextWrite {
        int row, col;
        wxString text;
    };
    struct LongWrite {
        int row, col;
        long value;
    };

    int GetNumberRows() override { return static_cast<int>(m_values.size()); }
    int GetNumberCols() override { return static_cast<int>(m_values[0].size()); }
    wxString GetValue(int row, int col) override { return m_values[row][col]; }
    void SetValue(int row, int col, const wxString& value) override {
        textWrites.push_back({row, col, value});
        m_values[row][col] = value;
    }
    bool CanSetValueAs(int, int, const wxString& type) override {
        return type == wxGRID_VALUE_STRING || type == wxGRID_VALUE_NUMBER;
    }
    void SetValueAsLong(int row, int col, long value) override {
        longWrites.push_back({row, col, value});
    }
    void Put(int row, int col, const wxString& value) { m_values[row][col] = value; }

    std::vector<TextWrite> textWrites;
    std::vector<LongWrite> longWrites;

private:
    std::vector<std::vector<wxString>> m_values;
};

const int kComboCol = 0, kRateCol = 1, kEmptyCol = 2;

class GridCells : public ::testing::Test {
protected:
    void SetUp() override {
        grid = new wxGrid(window.frame, wxID_ANY);
        table = new RecordingTable(3, 3);
        grid->SetTable(table, true);
        grid->SetColSize(kComboCol, 160);
        grid->SetColSize(kRateCol, 120);

        wxGridCellAttr* combo = new wxGridCellAttr;
        combo->SetEditor(new GridCellComboBoxEditor(Choices(), false));
        combo->SetRenderer(new GridCellComboBoxRenderer);
        grid->SetColAttr(kComboCol, combo);

        wxGridCellAttr* rate = new wxGridCellAttr;
        rate->SetEditor(new GridCellNumericalComboEditor);
        rate->SetRenderer(new GridCellNumericalComboRenderer);
        grid->SetColAttr(kRateCol, rate);

        // Not made read-only: the empty editor must hold on its own.
        wxGridCellAttr* empty = new wxGridCellAttr;
        empty->SetEditor(new GridCellEmptyEditor);
        empty->SetRenderer(new GridCellEmptyRenderer);
        grid->SetColAttr(kEmptyCol, empty);

        table->Put(0, kComboCol, wxT("Reduced"));
        table->Put(1, kComboCol, wxT("Custom"));
        table->Put(0, kRateCol, wxT("7.25 %"));
        table->Put(1, kRateCol, wxT("19 %"));

        // The owner fills a numeric editor's values when its combo is made.
        grid->Bind(wxEVT_GRID_EDITOR_CREATED, [this](wxGridEditorCreatedEvent& event) {
            ++editorsCreated;
            wxGridCellEditorPtr editor(grid->GetCellEditor(event.GetRow(), event.GetCol()));
            if (auto* numeric = dynamic_cast<GridCellNumericalComboEditor*>(editor.get())) {
                EXPECT_TRUE(
                    numeric->SetChoices(Strings({wxT("7.0000"), wxT("16.0000"), wxT("19.0000")})));
            }
        });
        grid->Bind(wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& event) {
            ++changed;
            event.Skip();
        });
        window.frame->SendSizeEvent();
        Settle();
    }

    static wxArrayString Choices() {
        wxArrayString choices;
        for (const wxChar* c : {wxT("Standard"), wxT("Reduced"), wxT("Zero")}) choices.Add(c);
        return choices;
    }

    void Open(int row, int col) {
        grid->SetGridCursor(row, col);
        grid->EnableCellEditControl();
        Settle();
    }
    void Close() {
        grid->DisableCellEditControl();
        Settle();
    }
    template <class Editor>
    Editor* EditorOf(int row, int col) {
        wxGridCellEditorPtr editor(grid->GetCellEditor(row, col));
        return dynamic_cast<Editor*>(editor.get());
    }

    TestFrame window{wxSize(600, 300)};
    wxGrid* grid = nullptr;
    RecordingTable* table = nullptr;
    int editorsCreated = 0;
    int changed = 0;
};

TEST_F(GridCells, ComboCellStoresTheChosenIndexThroughTheTable) {
    // A value that is not among the choices: the first choice is selected,
    // the cell's own text is shown.
    Open(1, kComboCol);
    auto* editor = EditorOf<GridCellComboBoxEditor>(1, kComboCol);
    ASSERT_NE(nullptr, editor);
    RightBitmapComboBox* combo = editor->Combo();
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(wxT("bitmapComboBox"), combo->GetName());
    EXPECT_TRUE(combo->HasFlag(wxCB_READONLY));
    EXPECT_TRUE(combo->IsShown());
    EXPECT_EQ(0, combo->GetSelection());
    EXPECT_EQ(wxT("Custom"), combo->GetValue());
    EXPECT_EQ(wxT("Custom"), editor->m_startValue);
    // GTK's combo keeps the height it needs, whatever the row's height.
    EXPECT_GE(combo->GetSize().y, combo->GetBestSize().y);
    Screenshot(window.frame, wxT("GridCells-combo-editor"));

    combo->SetSelection(2);
    Close();
    ASSERT_EQ(1u, table->longWrites.size());
    EXPECT_EQ(1, table->longWrites[0].row);
    EXPECT_EQ(kComboCol, table->longWrites[0].col);
    EXPECT_EQ(2, table->longWrites[0].value);
    EXPECT_TRUE(table->textWrites.empty());

    // Closing with nothing changed still reports and stores a change. The
    // choice is found whatever its case; the control made for the first edit
    // serves the next one.
    table->Put(0, kComboCol, wxT("reduced"));
    Open(0, kComboCol);
    EXPECT_EQ(combo, EditorOf<GridCellComboBoxEditor>(0, kComboCol)->Combo());
    EXPECT_EQ(1, combo->GetSelection());
    Close();
    ASSERT_EQ(2u, table->longWrites.size());
    EXPECT_EQ(1, table->longWrites[1].value);
    EXPECT_EQ(2, changed);
    EXPECT_EQ(1, editorsCreated);
}

TEST_F(GridCells, ComboCellKeepsAPickMadeWithTheMouse) {
    // GTK's drop-down takes the focus from the combo while it is open; the
    // edit must outlive that, or the pick is lost and the cell keeps the
    // index it had when the list opened.
    Open(0, kComboCol);
    RightBitmapComboBox* combo = EditorOf<GridCellComboBoxEditor>(0, kComboCol)->Combo();
    ASSERT_NE(nullptr, combo);
    ASSERT_EQ(1, combo->GetSelection());
    wxUIActionSimulator mouse;
    const wxRect field = combo->GetScreenRect();
    mouse.MouseMove(wxPoint(field.GetRight() - 8, field.y + field.height / 2));
    Settle(100);
    mouse.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return combo->IsPopupShown(); }));
    Settle();
    EXPECT_TRUE(grid->IsCellEditControlShown());
    EXPECT_TRUE(table->longWrites.empty());

    const wxRect list = combo->GetPopupControl()->GetControl()->GetScreenRect();
    mouse.MouseMove(wxPoint(list.x + 20, list.y + list.height * 5 / 6));  // "Zero"
    Settle(100);
    mouse.MouseClick();
    Settle(300);
    EXPECT_FALSE(combo->IsPopupShown());
    EXPECT_EQ(2, combo->GetSelection());

    // Leaving the cell stores the pick.
    const wxRect other = grid->CellToRect(2, kRateCol);
    mouse.MouseMove(grid->GetGridWindow()->ClientToScreen(other.GetPosition() + wxPoint(10, 5)));
    Settle(100);
    mouse.MouseClick();
    Settle(300);
    EXPECT_FALSE(grid->IsCellEditControlShown());
    ASSERT_EQ(1u, table->longWrites.size());
    EXPECT_EQ(0, table->longWrites[0].row);
    EXPECT_EQ(2, table->longWrites[0].value);
}

TEST_F(GridCells, NumericCellWritesOnlyAChangedRate) {
    Open(0, kRateCol);
    auto* editor = EditorOf<GridCellNumericalComboEditor>(0, kRateCol);
    ASSERT_NE(nullptr, editor);
    NumericalComboBox* combo = editor->Combo();
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(wxT("NumericalComboBox"), combo->GetName());
    EXPECT_EQ(grid->GetGridWindow(), editor->m_parentWindow);
    EXPECT_TRUE(combo->IsShown());
    EXPECT_EQ(wxT("7.25"), combo->GetValue());
    EXPECT_EQ(wxT("7.25"), editor->m_startValue);
    ASSERT_EQ(3u, combo->m_choices.GetCount());
    combo->OnButtonClick();
    Settle();
    EXPECT_TRUE(combo->GetPopupList()->IsShown());
    Screenshot(window.frame, wxT("GridCells-numeric-editor"));

    // Closed unchanged: nothing written, list and combo hidden.
    Close();
    EXPECT_TRUE(table->textWrites.empty());
    EXPECT_TRUE(table->longWrites.empty());
    EXPECT_FALSE(combo->GetPopupList()->IsShown());
    EXPECT_FALSE(combo->IsShown());
    EXPECT_TRUE(editor->m_startValue.empty());
    EXPECT_EQ(0, changed);

    // A typed rate is written as the field holds it, in full; a refused key is not.
    Open(1, kRateCol);
    EXPECT_EQ(wxT("19"), combo->GetValue());
    combo->SetValue(wxT("8.5"));
    combo->SetValue(wxT("8.5x"));
    Close();
    ASSERT_EQ(1u, table->textWrites.size());
    EXPECT_EQ(1, table->textWrites[0].row);
    EXPECT_EQ(kRateCol, table->textWrites[0].col);
    EXPECT_EQ(wxT("8.5000"), table->textWrites[0].text);
    EXPECT_EQ(1, changed);
}

TEST_F(GridCells, NumericCellNeverTakesAnotherCellsRate) {
    // A stored rate the field would refuse as typed text (above the largest
    // rate, or with more decimals, as a hand-edited project may hold) still
    // shows as it is, and closing the cell untouched stores nothing; it must
    // not pick up the rate the field showed for the previous cell.
    table->Put(2, kRateCol, wxT("12345.5 %"));
    table->Put(0, kRateCol, wxT("2.123456 %"));
    struct Case {
        int row;
        const wxChar* shown;
    };
    for (const Case& c : {Case{1, wxT("19")}, Case{2, wxT("12345.5")}, Case{0, wxT("2.123456")}}) {
        Open(c.row, kRateCol);
        EXPECT_EQ(wxString(c.shown),
                  EditorOf<GridCellNumericalComboEditor>(c.row, kRateCol)->GetValue());
        Close();
    }
    EXPECT_TRUE(table->textWrites.empty());
    EXPECT_EQ(0, changed);
}

TEST_F(GridCells, NumericCellEditedByKeyboard) {
    Open(1, kRateCol);
    auto* editor = EditorOf<GridCellNumericalComboEditor>(1, kRateCol);
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(wxT("19"), editor->GetValue());
    numeric_combo::Field* field = editor->Combo()->GetNumericField();
    field->SetFocus();
    field->SelectAll();
    Settle();
    wxUIActionSimulator sim;
    // A second decimal point is refused and so is the digit after it: the
    // field shows 16.5, never 16.55. Enter reaches the grid through the
    // combo and ends the edit: the 16.5 the refusal left is not the rate
    // typed, and the cell keeps its own with the reason.
    ForgetFieldNotices();
    sim.Text("16.5.5");
    Settle();
    EXPECT_EQ(wxT("16.5"), editor->GetValue());
    sim.Char(WXK_RETURN);
    Settle();
    EXPECT_FALSE(grid->IsCellEditControlShown());
    EXPECT_TRUE(table->textWrites.empty());
    EXPECT_EQ(wxT("19 %"), table->GetValue(1, kRateCol));
    EXPECT_EQ(wxT("Only one decimal separator. The earlier value is back"), LastFieldNotice());
    // A rate typed whole is written out in full.
    Open(1, kRateCol);
    field->SetFocus();
    field->SelectAll();
    Settle();
    sim.Text("16.5");
    Settle();
    sim.Char(WXK_RETURN);
    Settle();
    EXPECT_FALSE(grid->IsCellEditControlShown());
    ASSERT_EQ(1u, table->textWrites.size());
    EXPECT_EQ(wxT("16.5000"), table->textWrites[0].text);

    // Entering the field and leaving it untouched writes nothing, though the
    // field writes "7.25" out as "7.2500" when it loses the focus.
    Open(0, kRateCol);
    field->SetFocus();
    Settle();
    sim.Char(WXK_RETURN);
    Settle();
    EXPECT_FALSE(grid->IsCellEditControlShown());
    EXPECT_EQ(1u, table->textWrites.size());

    // Escape reaches the grid too: the edit ends and nothing is written.
    Open(0, kRateCol);
    field->SetFocus();
    field->SelectAll();
    Settle();
    sim.Text("3");
    Settle();
    EXPECT_EQ(wxT("3"), editor->GetValue());
    sim.Char(WXK_ESCAPE);
    Settle();
    EXPECT_FALSE(grid->IsCellEditControlShown());
    EXPECT_EQ(1u, table->textWrites.size());
    EXPECT_EQ(wxT("7.25 %"), table->GetValue(0, kRateCol));
}

// A text that is no rate (a thousands group left short) keeps the cell's
// rate, and the owner is told so rather than left to wonder.
TEST_F(GridCells, ARateCellLeftWithNoNumberSaysSo) {
    SetThousandsCharacterProvider([] { return wxChar(','); });
    ForgetFieldNotices();
    Open(1, kRateCol);
    auto* editor = EditorOf<GridCellNumericalComboEditor>(1, kRateCol);
    ASSERT_NE(nullptr, editor);
    numeric_combo::Field* field = editor->Combo()->GetNumericField();
    field->SetFocus();
    field->SelectAll();
    Settle();
    wxUIActionSimulator sim;
    sim.Text("1,95");
    Settle();
    EXPECT_EQ(wxT("1,95"), editor->GetValue());
    sim.Char(WXK_RETURN);
    Settle();
    EXPECT_FALSE(grid->IsCellEditControlShown());
    EXPECT_TRUE(table->textWrites.empty());
    EXPECT_EQ(wxT("19 %"), table->GetValue(1, kRateCol));
    NumberEntryRules::Leaving shortGroup;
    shortGroup.notice = NumberNotice::PutBack;
    shortGroup.reason = NumberNotice::Thousands;
    EXPECT_EQ(field->Rules().Message(shortGroup), LastFieldNotice());
    EXPECT_EQ(wxT("A comma separates thousands: three digits follow it. The earlier value is back"), LastFieldNotice());
    SetThousandsCharacterProvider(DecimalCharacterProvider());
}

TEST_F(GridCells, EmptyCellNeverOpens) {
    Open(0, kEmptyCol);
    EXPECT_FALSE(grid->IsCellEditControlShown());
    Close();
    EXPECT_TRUE(table->textWrites.empty());
    EXPECT_TRUE(table->longWrites.empty());
    EXPECT_EQ(0, editorsCreated);
    auto* editor = EditorOf<GridCellEmptyEditor>(0, kEmptyCol);
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(wxString(), editor->GetValue());
    wxString newValue;
    EXPECT_TRUE(editor->EndEdit(0, kEmptyCol, grid, wxT("x"), &newValue));
}

TEST_F(GridCells, ClonesAreOfTheirOwnKind) {
    GridCellComboBoxRenderer renderer;
    EXPECT_EQ(&renderer.m_bitmap, renderer.GetClientData());
    *static_cast<wxBitmap*>(renderer.GetClientData()) = wxBitmap(16, 16);
    wxGridCellRendererPtr rendererCopy(renderer.Clone());
    auto* comboCopy = dynamic_cast<GridCellComboBoxRenderer*>(rendererCopy.get());
    ASSERT_NE(nullptr, comboCopy);
    EXPECT_FALSE(comboCopy->m_bitmap.IsOk());
    EXPECT_EQ(&comboCopy->m_bitmap, comboCopy->GetClientData());

    wxGridCellEditorPtr combo(new GridCellComboBoxEditor(Choices(), true));
    wxGridCellEditorPtr comboClone(combo->Clone());
    auto* comboEditor = dynamic_cast<GridCellComboBoxEditor*>(comboClone.get());
    ASSERT_NE(nullptr, comboEditor);
    EXPECT_EQ(Choices(), comboEditor->m_choices);
    EXPECT_TRUE(comboEditor->m_allowOthers);
    EXPECT_EQ(&comboEditor->m_ownerCell, comboEditor->GetClientData());
    EXPECT_EQ(-1, comboEditor->m_ownerCell.first);
    EXPECT_EQ(-1, comboEditor->m_ownerCell.second);

    wxGridCellEditorPtr numeric(new GridCellNumericalComboEditor);
    wxGridCellEditorPtr numericClone(numeric->Clone());
    EXPECT_NE(nullptr, dynamic_cast<GridCellNumericalComboEditor*>(numericClone.get()));
    // Values offered before the combo exists go nowhere.
    EXPECT_FALSE(
        static_cast<GridCellNumericalComboEditor*>(numeric.get())->SetChoices(Strings({wxT("1")})));
    EXPECT_FALSE(numeric->IsCreated());

    wxGridCellEditorPtr empty(new GridCellEmptyEditor);
    wxGridCellEditorPtr emptyClone(empty->Clone());
    EXPECT_NE(nullptr, dynamic_cast<GridCellEmptyEditor*>(emptyClone.get()));
}

// Draws one cell with a renderer into a white picture.
wxImage DrawCell(wxGrid* grid, wxGridCellRenderer* renderer, const wxRect& rect, int row,
                 int col, const wxString& name) {
    wxBitmap picture(rect.x + rect.width + 10, rect.y + rect.height + 10);
    wxMemoryDC dc(picture);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxGridCellAttrPtr attr = grid->GetOrCreateCellAttrPtr(row, col);
    renderer->Draw(*grid, *attr, dc, rect, row, col, false);
    dc.SelectObject(wxNullBitmap);
    SaveBitmap(picture, name);
    return picture.ConvertToImage();
}

TEST_F(GridCells, RenderersDrawFramesAndPictureWhereTheyBelong) {
    const wxRect rect(10, 5, 100, 20);
    const wxColour red(255, 0, 0), frame(192, 192, 192);

    // A 16-pixel picture in a 100-pixel cell starts at x + 78.
    GridCellComboBoxRenderer* combo = new GridCellComboBoxRenderer;
    wxImage redImage(16, 16);
    redImage.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
    combo->m_bitmap = wxBitmap(redImage);
    wxImage drawn = DrawCell(grid, combo, rect, 0, kComboCol, wxT("GridCells-combo-renderer"));
    combo->DecRef();
    EXPECT_EQ(red, PixelAt(drawn, rect.x + 78, rect.y));
    EXPECT_EQ(red, PixelAt(drawn, rect.x + 93, rect.y + 15));
    EXPECT_NE(red, PixelAt(drawn, rect.x + 77, rect.y + 5));
    EXPECT_NE(red, PixelAt(drawn, rect.x + 94, rect.y + 5));
    // (Corners are left out: the toolkit smooths them.)
    EXPECT_EQ(frame, PixelAt(drawn, rect.x - 1, rect.y + 10));
    EXPECT_EQ(frame, PixelAt(drawn, rect.x + 40, rect.y - 1));

    GridCellNumericalComboRenderer* numeric = new GridCellNumericalComboRenderer;
    drawn = DrawCell(grid, numeric, rect, 0, kRateCol, wxT("GridCells-numeric-renderer"));
    numeric->DecRef();
    EXPECT_EQ(frame, PixelAt(drawn, rect.x + 40, rect.y - 1));
    EXPECT_EQ(frame, PixelAt(drawn, rect.x - 1, rect.y + 10));

    // The empty cell: a light-grey outline on white, its own colour else.
    GridCellEmptyRenderer* empty = new GridCellEmptyRenderer;
    grid->SetCellBackgroundColour(0, kEmptyCol, *wxWHITE);
    drawn = DrawCell(grid, empty, rect, 0, kEmptyCol, wxT("GridCells-empty-white"));
    EXPECT_EQ(wxColour(234, 234, 234), PixelAt(drawn, rect.x + 50, rect.y));
    EXPECT_EQ(wxColour(234, 234, 234), PixelAt(drawn, rect.x + rect.width - 1, rect.y + 10));
    EXPECT_EQ(*wxWHITE, PixelAt(drawn, rect.x + 50, rect.y + 10));
    const wxColour blue(200, 220, 255);
    grid->SetCellBackgroundColour(1, kEmptyCol, blue);
    drawn = DrawCell(grid, empty, rect, 1, kEmptyCol, wxT("GridCells-empty-coloured"));
    EXPECT_EQ(blue, PixelAt(drawn, rect.x + 50, rect.y));
    EXPECT_EQ(blue, PixelAt(drawn, rect.x + 50, rect.y + 10));
    wxMemoryDC dc;
    wxGridCellAttrPtr attr = grid->GetOrCreateCellAttrPtr(1, kEmptyCol);
    EXPECT_EQ(wxSize(grid->GetColSize(kEmptyCol), grid->GetRowSize(1)),
              empty->GetBestSize(*grid, *attr, dc, 1, kEmptyCol));
    empty->DecRef();
}

}  // namespace
}  // namespace test
}  // namespace vostrell
