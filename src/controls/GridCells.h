// Cell renderers and editors of the tax grid, in three pairs:
// - a drop-down choice cell whose renderer may show a picture at the right;
//   its editor stores the chosen item's index in the table;
// - a numeric cell that offers a list of rates while accepting typed ones;
//   its editor stores the text when it changed;
// - an inert cell that only paints its background and is never edited.
//
// The grid reference-counts these objects and clones them when it needs a
// copy. Each also carries the toolkit's client-data pointer: a combo
// renderer's points at its picture (the owner assigns the picture through
// it), a combo editor's at its owner-cell pair, for the owner's use.
#pragma once

#include "controls/ComboBoxes.h"

#include <wx/bitmap.h>
#include <wx/grid.h>

#include <cstdint>
#include <utility>

namespace vostrell {

// The frame around combo and numeric cells, and the outline of an empty
// white cell.
const wxColour& GridCellFrameColour();       // 192, 192, 192
const wxColour& GridCellLightGreyColour();   // 234, 234, 234

// Draws the grid's cursor, so that the owner sees which cell the next key
// opens: a frame in the desktop's selection colour around a cell a key can
// edit, none around a read-only one (the cursor never rests there). The frame
// shows while the grid has the keyboard, however the keyboard came to it.
void ShowGridCursor(wxGrid& grid);

class GridCellComboBoxRenderer : public wxGridCellStringRenderer {
public:
    GridCellComboBoxRenderer();

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row,
              int col, bool isSelected) override;
    // A new renderer without the picture.
    wxGridCellRenderer* Clone() const override;

    wxBitmap m_bitmap;  // drawn at the cell's right end when valid
};

class GridCellComboBoxEditor : public wxGridCellEditor {
public:
    GridCellComboBoxEditor(const wxArrayString& choices, bool allowOthers);

    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    void SetSize(const wxRect& rect) override;
    void BeginEdit(int row, int col, wxGrid* grid) override;
    // Always reports a change: the chosen item's index, as text.
    bool EndEdit(int row, int col, const wxGrid* grid, const wxString& oldval,
                 wxString* newval) override;
    // Stores the index in the table as a long integer.
    void ApplyEdit(int row, int col, wxGrid* grid) override;
    void Reset() override;
    wxGridCellEditor* Clone() const override;
    wxString GetValue() const override;

    RightBitmapComboBox* Combo() const { return static_cast<RightBitmapComboBox*>(m_control); }

    std::pair<int32_t, int32_t> m_ownerCell{-1, -1};
    wxString m_startValue;
    wxArrayString m_choices;
    bool m_allowOthers;

private:
    long m_chosen = -1;  // what EndEdit read, for ApplyEdit
};

class GridCellNumericalComboRenderer : public wxGridCellStringRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row,
              int col, bool isSelected) override;
    wxGridCellRenderer* Clone() const override { return new GridCellNumericalComboRenderer; }
};

// The type name under which a table takes a fixed-point number from the
// numeric cell editor as a DecimalValue (SetValueAsCustom), read once by the
// field's rules: a table that offers it never reads the typed text again.
extern const wxChar kGridDecimalValueType[];

class GridCellNumericalComboEditor : public wxGridCellEditor {
public:
    GridCellNumericalComboEditor() = default;

    // Replaces the combo's values; does nothing and returns false before
    // the combo exists.
    bool SetChoices(const wxArrayString& choices);

    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    void SetSize(const wxRect& rect) override;
    // Shows the cell's rate without " %" in the field; the focus stays.
    void BeginEdit(int row, int col, wxGrid* grid) override;
    // The key that opened the editor is the first character of the rate
    // typed (the grid drops it otherwise, and "7.5" would be ".5"): the
    // field takes the focus and the key replaces the cell's rate, or is
    // refused there with its reason.
    void StartingKey(wxKeyEvent& event) override;
    // Whether a typed key opened the editor: the field has the focus and the
    // owner's caret, which nothing selects away. Until the next BeginEdit.
    bool OpenedByKey() const { return m_openedByKey; }
    // A change only when the field's text differs from the starting text,
    // and not merely by how the number is written out.
    bool EndEdit(int row, int col, const wxGrid* grid, const wxString& oldval,
                 wxString* newval) override;
    void ApplyEdit(int row, int col, wxGrid* grid) override;
    void Reset() override;
    void Destroy() override;
    // A fresh numeric editor; its owner fills its values when it is created.
    wxGridCellEditor* Clone() const override { return new GridCellNumericalComboEditor; }
    wxString GetValue() const override;

    NumericalComboBox* Combo() const { return static_cast<NumericalComboBox*>(m_control); }

    wxWindow* m_parentWindow = nullptr;
    wxString m_startValue;

private:
    wxString m_newValue;     // what EndEdit read, for ApplyEdit
    DecimalValue m_newRate;  // and its value
    bool m_openedByKey = false;
};

class GridCellEmptyRenderer : public wxGridCellRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row,
              int col, bool isSelected) override;
    // The cell's present size.
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
    wxGridCellRenderer* Clone() const override { return new GridCellEmptyRenderer; }
};

// Cells with this editor are kept read-only by their owner. Should the grid
// still try to edit one, nothing opens and nothing is stored.
class GridCellEmptyEditor : public wxGridCellEditor {
public:
    wxGridActivationResult TryActivate(int row, int col, wxGrid* grid,
                                       const wxGridActivationSource& source) override;
    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    void BeginEdit(int, int, wxGrid*) override {}
    bool EndEdit(int row, int col, const wxGrid* grid, const wxString& oldval,
                 wxString* newval) override;
    void ApplyEdit(int, int, wxGrid*) override {}
    void Reset() override {}
    wxGridCellEditor* Clone() const override { return new GridCellEmptyEditor; }
    wxString GetValue() const override { return wxString(); }
};

}  // namespace vostrell
