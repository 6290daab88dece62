// Two drop-down controls used as in-cell editors of the tax grid.
//
// RightBitmapComboBox: an owner-drawn combo box whose items may carry a
// picture, drawn at the right end of the row with the text at the left; the
// selection highlight is only as wide as the text. (GTK's own bitmap combo
// box cannot be painted by the program, so this one is drawn entirely here.)
//
// NumericalComboBox: a combo whose text field takes fixed-point numbers (see
// NumericComboField.h) and whose drop-down button shows a plain list of
// values (ListViewNumericComboPopup) just below the combo, in the combo's own
// parent window; the toolkit's pop-up window is not used. Picking a value
// puts it into the field, where it is checked like typed text.
#pragma once

#include "controls/NumericComboField.h"

#include <wx/combo.h>
#include <wx/listbox.h>
#include <wx/odcombo.h>
#include <wx/weakref.h>

#include <vector>

namespace vostrell {

class RightBitmapComboBox : public wxOwnerDrawnComboBox {
public:
    RightBitmapComboBox(wxWindow* parent, wxWindowID id, const wxString& value,
                        const wxArrayString& choices, long style, const wxString& name);

    // The picture of an item; an item without one draws its text only.
    void SetItemBitmap(unsigned int item, const wxBitmap& bitmap);
    wxBitmap GetItemBitmap(unsigned int item) const;
    int Append(const wxString& item, const wxBitmap& bitmap);
    using wxOwnerDrawnComboBox::Append;

    // A read-only combo may still be given a text that is none of its items
    // (a cell whose value is not among the choices): the field shows it and
    // the selection stays where it was.
    void SetValue(const wxString& value) override;

    // Where a row's parts go, for a row rectangle (list rows and the field).
    static wxPoint BitmapPosition(const wxRect& row, const wxSize& bitmap);
    static int TextLeft(const wxRect& row) { return row.x + 5; }
    // The selection bar of a row whose text is textWidth wide.
    static wxRect HighlightRect(const wxRect& row, int textWidth);

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override;
    void DoDeleteOneItem(unsigned int item) override;
    void DoClear() override;

private:
    std::vector<wxBitmap> m_bitmaps;  // one per item, invalid when none
};

class NumericalComboBox;

// The value list of a NumericalComboBox: a list box placed under the combo
// in the combo's parent. Moving the pointer over it selects the row under
// the pointer; releasing the left button there takes that value.
class ListViewNumericComboPopup : public wxListBox, public wxComboPopup {
public:
    ListViewNumericComboPopup() = default;
    ~ListViewNumericComboPopup() override;

    void Init() override { m_value = -1; }
    // parent is the combo; the list becomes a child of the combo's parent.
    bool Create(wxWindow* parent) override;
    wxWindow* GetControl() override { return this; }
    void OnPopup() override {}
    void OnDismiss() override {}
    void SetStringValue(const wxString& value) override;
    wxString GetStringValue() const override;
    void OnComboDoubleClick() override {}

    // The combo is going away: the list no longer reports to it.
    void ForgetCombo() { m_combo = nullptr; }
    int ChosenIndex() const { return m_value; }

private:
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseClick(wxMouseEvent& event);

    int m_value = -1;  // the chosen item, -1 for none
};

// Forwards the text field's key presses and focus to its combo, which
// decides (pop-up key, navigation) whether the key reaches the field.
class NumericComboExtraInputHandler : public wxEvtHandler {
public:
    explicit NumericComboExtraInputHandler(NumericalComboBox* combo) : m_combo(combo) {}

private:
    void OnKey(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);

    NumericalComboBox* m_combo;

    wxDECLARE_EVENT_TABLE();
};

class NumericalComboBox : public wxComboCtrl {
public:
    typedef void (*HideCallback)(void* userData);

    NumericalComboBox(wxWindow* parent, wxWindowID id, const wxString& value,
                      const wxString& name);
    ~NumericalComboBox() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxString& name);

    // Shows the value list under the combo, filled anew from m_choices; a
    // second press fills and shows it again.
    void OnButtonClick() override;
    // Hides the value list and tells the owner (m_onHide with m_userData).
    void HidePopup(bool generateEvent = false) override;
    // Hides the value list without telling the owner.
    void HideListQuietly();
    wxString GetValue() const override;

    // The row height the value list is sized with.
    int ListRowHeight() const;
    ListViewNumericComboPopup* GetPopupList() const { return m_popupList.get(); }
    numeric_combo::Field* GetNumericField() const;

    // Filled by the owner.
    wxArrayString m_choices;
    HideCallback m_onHide = nullptr;
    void* m_userData = nullptr;

protected:
    // The toolkit's pop-up window is never made.
    void DoSetPopupControl(wxComboPopup*) override {}

private:
    wxWeakRef<ListViewNumericComboPopup> m_popupList;
    NumericComboExtraInputHandler* m_inputHandler = nullptr;

    friend class NumericComboExtraInputHandler;
};

}  // namespace vostrell
