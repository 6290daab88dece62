#include "controls/GridCells.h"

#include "controls/FieldNotice.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <memory>

namespace vostrell {

const wxChar kGridDecimalValueType[] = wxT("vostrell:decimal");

const wxColour& GridCellFrameColour() {
    static const wxColour colour(192, 192, 192);
    return colour;
}

const wxColour& GridCellLightGreyColour() {
    static const wxColour colour(234, 234, 234);
    return colour;
}

void ShowGridCursor(wxGrid& grid) {
    // Two pixels: one would read as the light frame every cell has.
    grid.SetCellHighlightColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    grid.SetCellHighlightPenWidth(2);
    grid.SetCellHighlightROPenWidth(0);
    // The toolkit's grid draws its cursor only while it has the keyboard,
    // and paints it anew when the keyboard comes or goes only for its cells'
    // window. Tab gives the keyboard to the grid itself: the cursor stayed
    // unpainted while the next key opened its cell. Its cell is painted
    // again whenever the grid itself gains or loses the keyboard.
    const auto repaintCursor = [&grid](wxFocusEvent& event) {
        event.Skip();
        const int row = grid.GetGridCursorRow(), col = grid.GetGridCursorCol();
        if (row >= 0 && col >= 0) grid.RefreshBlock(row, col, row, col);
    };
    grid.Bind(wxEVT_SET_FOCUS, repaintCursor);
    grid.Bind(wxEVT_KILL_FOCUS, repaintCursor);
}

namespace {

void DrawCellFrame(wxDC& dc, const wxRect& rect) {
    dc.SetPen(wxPen(GridCellFrameColour(), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(rect.x - 1, rect.y - 1, rect.width + 1, rect.height + 1);
}

// GTK's entries and combo boxes need more height than a grid row gives
// them: such an editor keeps its own height, centred on the cell.
void PlaceTallEditor(wxWindow* control, const wxRect& cell) {
    wxRect place(cell);
    const int best = control->GetBestSize().y;
    if (best > place.height) {
        place.y -= (best - place.height) / 2;
        place.height = best;
    }
    control->SetSize(place, wxSIZE_ALLOW_MINUS_ONE);
}

}  // namespace

// ---------------------------------------------------------------------------
// GridCellComboBoxRenderer

GridCellComboBoxRenderer::GridCellComboBoxRenderer() {
    SetClientData(&m_bitmap);
}

void GridCellComboBoxRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc,
                                    const wxRect& rect, int row, int col, bool isSelected) {
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    DrawCellFrame(dc, rect);
    int hAlign = wxALIGN_LEFT, vAlign = wxALIGN_CENTRE_VERTICAL;
    attr.GetAlignment(&hAlign, &vAlign);
    grid.DrawTextRectangle(dc, grid.GetCellValue(row, col),
                           wxRect(rect.x + 5, rect.y + 1, rect.width, rect.height), hAlign,
                           vAlign, wxHORIZONTAL);
    if (m_bitmap.IsOk())
        dc.DrawBitmap(m_bitmap, rect.x + rect.width - m_bitmap.GetWidth() - 6, rect.y, false);
}

wxGridCellRenderer* GridCellComboBoxRenderer::Clone() const {
    return new GridCellComboBoxRenderer;
}

// ---------------------------------------------------------------------------
// GridCellComboBoxEditor

GridCellComboBoxEditor::GridCellComboBoxEditor(const wxArrayString& choices, bool allowOthers)
    : m_choices(choices), m_allowOthers(allowOthers) {
    SetClientData(&m_ownerCell);
}

void GridCellComboBoxEditor::Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) {
    m_control = new RightBitmapComboBox(parent, id, wxEmptyString, m_choices,
                                        m_allowOthers ? 0 : wxCB_READONLY,
                                        wxT("bitmapComboBox"));
    wxGridCellEditor::Create(parent, id, evtHandler);

    // The grid ends an edit as soon as its control loses the focus, and the
    // combo's drop-down list takes the focus while it is open: the edit
    // would end, and store the old choice, before the user picked one. So
    // while the list is open, that focus loss is kept from the grid's
    // handler (the first of the control's handlers: one bound to it runs
    // before its own table, and one that does not skip the event ends it
    // there); the edit then ends as any other, when the user leaves the
    // cell. The handler's own switch for this cannot be used: its class is
    // private to the toolkit's library, which exports no type information
    // for it, so no checked cast can reach it.
    if (!evtHandler) return;
    auto listOpen = std::make_shared<bool>(false);
    evtHandler->Bind(wxEVT_KILL_FOCUS, [listOpen](wxFocusEvent& event) {
        if (!*listOpen) event.Skip();
    });
    wxWindow* control = m_control;
    control->Bind(wxEVT_COMBOBOX_DROPDOWN, [listOpen](wxCommandEvent& event) {
        *listOpen = true;
        event.Skip();
    });
    // The focus comes back to the combo after the list has closed; only
    // then may a focus loss end the edit again. (Pending calls die with the
    // control.)
    control->Bind(wxEVT_COMBOBOX_CLOSEUP, [control, listOpen](wxCommandEvent& event) {
        control->CallAfter([listOpen] { *listOpen = false; });
        event.Skip();
    });
}

void GridCellComboBoxEditor::SetSize(const wxRect& rect) {
    wxCHECK_RET(m_control, "the combo cell editor has no control yet");
    PlaceTallEditor(m_control, rect);
}

void GridCellComboBoxEditor::BeginEdit(int row, int col, wxGrid* grid) {
    wxCHECK_RET(m_control && grid && grid->GetTable(), "the combo cell editor is not created");
    RightBitmapComboBox* combo = Combo();
    m_startValue = grid->GetTable()->GetValue(row, col);
    if (m_allowOthers) {
        combo->SetValue(m_startValue);
    } else if (combo->GetCount() > 0) {
        int found = combo->FindString(m_startValue, false);
        combo->SetSelection(found == wxNOT_FOUND ? 0 : found);
    }
    combo->SetFocus();
    // The field shows the cell's own text even when no item matches it.
    combo->SetValue(grid->GetCellValue(row, col));
}

bool GridCellComboBoxEditor::EndEdit(int, int, const wxGrid*, const wxString&,
                                     wxString* newval) {
    m_chosen = m_control ? Combo()->GetSelection() : -1;
    if (newval) *newval = wxString::Format(wxT("%ld"), m_chosen);
    return true;
}

void GridCellComboBoxEditor::ApplyEdit(int row, int col, wxGrid* grid) {
    if (grid && grid->GetTable()) grid->GetTable()->SetValueAsLong(row, col, m_chosen);
}

void GridCellComboBoxEditor::Reset() {
    if (!m_control) return;
    Combo()->SetValue(m_startValue);
    Combo()->SetInsertionPointEnd();
}

wxGridCellEditor* GridCellComboBoxEditor::Clone() const {
    return new GridCellComboBoxEditor(m_choices, m_allowOthers);
}

wxString GridCellComboBoxEditor::GetValue() const {
    return m_control ? Combo()->GetValue() : wxString();
}

// ---------------------------------------------------------------------------
// GridCellNumericalComboRenderer

void GridCellNumericalComboRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc,
                                          const wxRect& rect, int row, int col,
                                          bool isSelected) {
    wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    DrawCellFrame(dc, rect);
}

// ---------------------------------------------------------------------------
// GridCellNumericalComboEditor

bool GridCellNumericalComboEditor::SetChoices(const wxArrayString& choices) {
    if (!m_control) return false;
    Combo()->m_choices = choices;
    return true;
}

void GridCellNumericalComboEditor::Create(wxWindow* parent, wxWindowID id,
                                          wxEvtHandler* evtHandler) {
    m_control = new NumericalComboBox(parent, id, wxT("0"), wxT("NumericalComboBox"));
    wxGridCellEditor::Create(parent, id, evtHandler);
    m_parentWindow = parent;
    m_control->Hide();
}

void GridCellNumericalComboEditor::SetSize(const wxRect& rect) {
    wxCHECK_RET(m_control, "the numeric cell editor has no control yet");
    PlaceTallEditor(m_control, rect);
}

void GridCellNumericalComboEditor::BeginEdit(int row, int col, wxGrid* grid) {
    wxCHECK_RET(m_control && grid && grid->GetTable(), "the numeric cell editor is not created");
    // The tax grid shows its rates followed by " %".
    m_startValue = grid->GetTable()->GetValue(row, col);
    m_startValue.Replace(wxT(" %"), wxEmptyString);
    m_openedByKey = false;
    NumericalComboBox* combo = Combo();
    combo->SetValue(m_startValue);
    // The field checks the text as if typed and keeps what it showed before
    // (another cell's rate) when it refuses it. A stored rate it cannot take
    // (too large, too many decimals) is shown as it is instead, so that
    // closing the cell untouched leaves it alone.
    numeric_combo::Field* field = combo->GetNumericField();
    if (field && combo->GetValue() != m_startValue) field->ChangeValue(m_startValue);
    if (field) field->BeginEntry();
}

void GridCellNumericalComboEditor::StartingKey(wxKeyEvent& event) {
    numeric_combo::Field* field = m_control ? Combo()->GetNumericField() : nullptr;
    if (!field) {
        event.Skip();
        return;
    }
    m_openedByKey = true;
    field->TypeOpeningKey(event);
}

bool GridCellNumericalComboEditor::EndEdit(int row, int col, const wxGrid* grid, const wxString&,
                                           wxString* newval) {
    if (!m_control) return false;
    NumericalComboBox* combo = Combo();
    numeric_combo::Field* field = combo->GetNumericField();
    // The entry ends now, as leaving the field ends it, whether or not the
    // field has heard yet that it lost the focus (Enter ends the edit first):
    // a text that was no rate (a thousands separator without its three
    // digits, the "1" of "1,95" whose comma was refused, an empty cell) gives
    // the cell's own rate back, and the owner is told at the cell.
    if (field) field->EndEntry();
    wxString value = combo->GetValue();
    // The field writes its number out in full when it is left: "7.25" and
    // "7.2500" are the same rate, and a cancelled or untouched edit must not
    // store it.
    bool putBack = field && field->PutBackOnLeaving();
    bool changed = value != m_startValue;
    if (changed && field) {
        const NumberEntryRules rules = field->Rules();
        int64_t rate = 0;
        int64_t start = 0;
        if (!rules.Read(value, rate)) {
            changed = false;
            putBack = true;
        } else {
            m_newRate = DecimalValue{rate, rules.Digits()};
            // The table reads the rate as the field holds it, without
            // thousands separators.
            value = WithoutThousands(rules.Canonical(value), rules.Separators().thousands);
            changed = !rules.Read(m_startValue, start) || start != rate;
        }
    }
    if (changed) {
        m_newValue = value;
        if (newval) *newval = value;
    }
    m_startValue.clear();
    combo->HideListQuietly();
    combo->Hide();
    if (putBack && field && grid) {
        // The editor is put away: the note stands at the cell, once the grid
        // has shown the cell's own rate again.
        wxWindow* cells = grid->GetGridWindow();
        const wxRect cell = grid->CellToRect(row, col);
        const wxRect area(grid->CalcScrolledPosition(cell.GetTopLeft()), cell.GetSize());
        wxString message = field->PutBackMessage();
        if (message.empty()) message = field->Rules().Message(NumberNotice::PutBack);
        cells->CallAfter([cells, area, message] { ShowFieldNotice(cells, message, area); });
    } else if (grid) {
        // A good entry ends what an earlier one put back said at its cell.
        HideFieldNotice(grid->GetGridWindow());
    }
    return changed;
}

void GridCellNumericalComboEditor::ApplyEdit(int row, int col, wxGrid* grid) {
    if (!grid || !grid->GetTable()) return;
    wxGridTableBase* table = grid->GetTable();
    if (table->CanSetValueAs(row, col, kGridDecimalValueType)) {
        DecimalValue rate = m_newRate;
        table->SetValueAsCustom(row, col, kGridDecimalValueType, &rate);
        return;
    }
    table->SetValue(row, col, m_newValue);
}

void GridCellNumericalComboEditor::Reset() {
    if (!m_control) return;
    Combo()->SetValue(m_startValue);
    Combo()->SetInsertionPointEnd();
}

void GridCellNumericalComboEditor::Destroy() {
    if (!m_control) return;
    m_control->PopEventHandler(true);
    m_control->Destroy();
    m_control = nullptr;
}

wxString GridCellNumericalComboEditor::GetValue() const {
    return m_control ? Combo()->GetValue() : wxString();
}

// ---------------------------------------------------------------------------
// GridCellEmptyRenderer and GridCellEmptyEditor

void GridCellEmptyRenderer::Draw(wxGrid&, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
                                 int, int, bool) {
    const wxColour background = attr.GetBackgroundColour();
    const wxColour outline = background == *wxWHITE ? GridCellLightGreyColour() : background;
    dc.SetPen(wxPen(outline, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(rect);
}

wxSize GridCellEmptyRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr&, wxDC&, int row, int col) {
    return wxSize(grid.GetColSize(col), grid.GetRowSize(row));
}

wxGridActivationResult GridCellEmptyEditor::TryActivate(int, int, wxGrid*,
                                                        const wxGridActivationSource&) {
    return wxGridActivationResult::DoNothing();
}

void GridCellEmptyEditor::Create(wxWindow*, wxWindowID, wxEvtHandler* evtHandler) {
    // No control takes the grid's handler, so it is not kept.
    delete evtHandler;
}

bool GridCellEmptyEditor::EndEdit(int, int, const wxGrid*, const wxString& oldval,
                                  wxString* newval) {
    if (newval) *newval = oldval;
    return true;
}

}  // namespace vostrell
