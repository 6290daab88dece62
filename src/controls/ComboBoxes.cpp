#include "controls/ComboBoxes.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>

namespace vostrell {

// ---------------------------------------------------------------------------
// RightBitmapComboBox

namespace {

// Room left between a row's picture and the row's right end.
const int kBitmapRightGap = 4;
// The selection bar reaches this far past the row's text.
const int kHighlightExtra = 10;

}  // namespace

RightBitmapComboBox::RightBitmapComboBox(wxWindow* parent, wxWindowID id, const wxString& value,
                                         const wxArrayString& choices, long style,
                                         const wxString& name) {
    // The items are appended one by one, not handed to Create, so that each
    // gets its picture slot.
    wxOwnerDrawnComboBox::Create(parent, id, value, wxDefaultPosition, wxDefaultSize,
                                 wxArrayString(), style, wxDefaultValidator, name);
    if (!choices.IsEmpty()) wxOwnerDrawnComboBox::Append(choices);
    if (!value.empty()) SetValue(value);
}

wxPoint RightBitmapComboBox::BitmapPosition(const wxRect& row, const wxSize& bitmap) {
    return wxPoint(row.x + row.width - bitmap.x - kBitmapRightGap,
                   row.y + (row.height - bitmap.y) / 2);
}

wxRect RightBitmapComboBox::HighlightRect(const wxRect& row, int textWidth) {
    return wxRect(row.x + 2, row.y + 1, textWidth + kHighlightExtra, row.height - 2);
}

void RightBitmapComboBox::SetItemBitmap(unsigned int item, const wxBitmap& bitmap) {
    if (item >= GetCount()) return;
    if (m_bitmaps.size() < GetCount()) m_bitmaps.resize(GetCount());
    m_bitmaps[item] = bitmap;
    // A read-only combo paints its whole field itself; the width tells the
    // toolkit that the selection bar is ours to draw.
    if (bitmap.IsOk() && HasFlag(wxCB_READONLY) && GetCustomPaintWidth() == 0)
        SetCustomPaintWidth(bitmap.GetWidth() + kBitmapRightGap);
    Refresh();
}

void RightBitmapComboBox::SetValue(const wxString& value) {
    if (HasFlag(wxCB_READONLY) && FindString(value, true) == wxNOT_FOUND) {
        m_valueString = value;
        Refresh();
        return;
    }
    wxOwnerDrawnComboBox::SetValue(value);
}

wxBitmap RightBitmapComboBox::GetItemBitmap(unsigned int item) const {
    return item < m_bitmaps.size() ? m_bitmaps[item] : wxBitmap();
}

int RightBitmapComboBox::Append(const wxString& item, const wxBitmap& bitmap) {
    int at = wxOwnerDrawnComboBox::Append(item);
    if (at >= 0) SetItemBitmap(static_cast<unsigned int>(at), bitmap);
    return at;
}

int RightBitmapComboBox::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos,
                                       void** clientData, wxClientDataType type) {
    const unsigned int before = GetCount();
    int last = wxOwnerDrawnComboBox::DoInsertItems(items, pos, clientData, type);
    if (last < 0) return last;
    const unsigned int added = GetCount() - before;
    // A sorted combo places one item where it belongs; unsorted ones insert
    // the whole run at pos.
    unsigned int at = IsSorted() && added == 1 ? static_cast<unsigned int>(last) : pos;
    if (at > m_bitmaps.size()) at = static_cast<unsigned int>(m_bitmaps.size());
    m_bitmaps.insert(m_bitmaps.begin() + at, added, wxBitmap());
    return last;
}

void RightBitmapComboBox::DoDeleteOneItem(unsigned int item) {
    wxOwnerDrawnComboBox::DoDeleteOneItem(item);
    if (item < m_bitmaps.size()) m_bitmaps.erase(m_bitmaps.begin() + item);
}

void RightBitmapComboBox::DoClear() {
    wxOwnerDrawnComboBox::DoClear();
    m_bitmaps.clear();
}

wxCoord RightBitmapComboBox::OnMeasureItem(size_t item) const {
    int height = GetCharHeight() + 6;
    if (item < m_bitmaps.size() && m_bitmaps[item].IsOk())
        height = std::max(height, m_bitmaps[item].GetHeight() + 2);
    return height;
}

void RightBitmapComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (item < 0) return;
    const bool field = (flags & wxODCB_PAINTING_CONTROL) != 0;
    // An editable combo's field shows its own text control; a read-only one
    // is painted entirely here.
    const bool drawText = field ? HasFlag(wxCB_READONLY) : true;
    if (static_cast<size_t>(item) < m_bitmaps.size() && m_bitmaps[item].IsOk()) {
        const wxBitmap& bitmap = m_bitmaps[item];
        dc.DrawBitmap(bitmap, BitmapPosition(rect, bitmap.GetSize()), true);
    }
    if (drawText) {
        // The field shows the combo's text, which the owner may have set to
        // a value that is not among the items.
        const wxString text = field ? GetValue() : GetString(static_cast<unsigned int>(item));
        dc.DrawText(text, TextLeft(rect), rect.y + (rect.height - dc.GetCharHeight()) / 2);
    }
}

void RightBitmapComboBox::OnDrawBackground(wxDC& dc, const wxRect& rect, int item,
                                           int flags) const {
    if (GetCustomPaintWidth() == 0 || !(flags & wxODCB_PAINTING_SELECTED) || item < 0) {
        wxOwnerDrawnComboBox::OnDrawBackground(dc, rect, item, flags);
        return;
    }
    const wxString text = (flags & wxODCB_PAINTING_CONTROL)
                              ? GetValue()
                              : GetString(static_cast<unsigned int>(item));
    const wxSize extent = dc.GetTextExtent(text);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    dc.SetPen(wxPen(highlight));
    dc.SetBrush(wxBrush(highlight));
    dc.DrawRectangle(HighlightRect(rect, extent.x));
}

// ---------------------------------------------------------------------------
// ListViewNumericComboPopup

ListViewNumericComboPopup::~ListViewNumericComboPopup() = default;

bool ListViewNumericComboPopup::Create(wxWindow* parent) {
    m_combo = dynamic_cast<wxComboCtrl*>(parent);
    if (!m_combo || !m_combo->GetParent()) return false;
    if (!wxListBox::Create(m_combo->GetParent(), 1, wxPoint(0, 0), wxDefaultSize, 0, nullptr,
                           wxLB_SINGLE, wxDefaultValidator, wxT("listBox")))
        return false;
    Bind(wxEVT_MOTION, &ListViewNumericComboPopup::OnMouseMove, this);
    Bind(wxEVT_LEFT_UP, &ListViewNumericComboPopup::OnMouseClick, this);
    return true;
}

void ListViewNumericComboPopup::SetStringValue(const wxString& value) {
    int found = FindString(value, false);
    if (found != wxNOT_FOUND) SetSelection(found);
}

wxString ListViewNumericComboPopup::GetStringValue() const {
    if (m_value < 0 || static_cast<unsigned int>(m_value) >= GetCount()) return wxString();
    return GetString(static_cast<unsigned int>(m_value));
}

void ListViewNumericComboPopup::OnMouseMove(wxMouseEvent& event) {
    int item = HitTest(event.GetPosition());
    if (item != wxNOT_FOUND && item != GetSelection()) SetSelection(item);
}

void ListViewNumericComboPopup::OnMouseClick(wxMouseEvent& event) {
    if (!m_combo || !m_combo->IsShown()) {
        event.Skip();
        return;
    }
    m_value = GetSelection();
    if (m_value == wxNOT_FOUND) return;
    // SetValue sends the text-changed event, so the field checks the value
    // as if it had been typed and keeps its text when it refuses it.
    m_combo->SetValue(GetString(static_cast<unsigned int>(m_value)));
    m_combo->SelectAll();
    m_combo->HidePopup();
}

// ---------------------------------------------------------------------------
// NumericComboExtraInputHandler

wxBEGIN_EVENT_TABLE(NumericComboExtraInputHandler, wxEvtHandler)
    EVT_KEY_DOWN(NumericComboExtraInputHandler::OnKey)
    EVT_SET_FOCUS(NumericComboExtraInputHandler::OnFocus)
wxEND_EVENT_TABLE()

void NumericComboExtraInputHandler::OnKey(wxKeyEvent& event) {
    wxObject* object = event.GetEventObject();
    const int id = event.GetId();
    event.SetEventObject(m_combo);
    event.SetId(m_combo->GetId());
    // The combo (and a grid editor's handler pushed onto it) sees the key
    // first; the field gets it only when the combo passes it on.
    const bool handled = m_combo->GetEventHandler()->ProcessEvent(event);
    event.SetEventObject(object);
    event.SetId(id);
    event.Skip(!handled);
}

void NumericComboExtraInputHandler::OnFocus(wxFocusEvent& event) {
    // The field itself notes the text the focus found: what leaving it with
    // no number gives back.
    event.Skip();
    if (!(m_combo->GetInternalFlags() & wxCC_NO_TEXT_AUTO_SELECT)) {
        if (wxTextCtrl* text = m_combo->GetTextCtrl())
            text->SelectAll();
        else
            m_combo->SelectAll();
    }
    wxFocusEvent forwarded(wxEVT_SET_FOCUS, m_combo->GetId());
    forwarded.SetEventObject(m_combo);
    m_combo->GetEventHandler()->ProcessEvent(forwarded);
}

// ---------------------------------------------------------------------------
// NumericalComboBox

NumericalComboBox::NumericalComboBox(wxWindow* parent, wxWindowID id, const wxString& value,
                                     const wxString& name) {
    Create(parent, id, value, name);
}

bool NumericalComboBox::Create(wxWindow* parent, wxWindowID id, const wxString& value,
                               const wxString& name) {
    // GTK draws the combo in the theme's way: neither the combo nor its
    // field takes a border of its own.
    const long border = wxBORDER_NONE;
    if (!wxComboCtrl::Create(parent, id, value, wxDefaultPosition, wxDefaultSize,
                             border | wxCC_STD_BUTTON | wxTE_PROCESS_ENTER |
                                 wxFULL_REPAINT_ON_RESIZE,
                             wxDefaultValidator, name))
        return false;

    if (!HasFlag(wxCB_READONLY)) {
        // The toolkit's own field is the combo's main window too; neither
        // pointer may outlive it.
        if (m_text) {
            if (m_mainWindow == m_text) m_mainWindow = nullptr;
            m_text->Destroy();
            m_text = nullptr;
        }
        DecimalValue zero;
        zero.value = 0;
        zero.digits = 4;
        m_text = new numeric_combo::Field(this, wxID_ANY, zero, 99999999, 12, wxSize(10, -1),
                                          border | wxTE_RIGHT | wxTE_PROCESS_ENTER |
                                              wxTE_PROCESS_TAB,
                                          wxT("text"));
        m_mainWindow = m_text;
        m_inputHandler = new NumericComboExtraInputHandler(this);
        m_text->PushEventHandler(m_inputHandler);
        // The field's text events reach the combo after the field has
        // checked them; the combo sends them on as its own.
        Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            if (m_text && event.GetEventObject() == m_text)
                OnTextCtrlEvent(event);
            else
                event.Skip();
        });
        Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent& event) {
            if (m_text && event.GetEventObject() == m_text)
                OnTextCtrlEvent(event);
            else
                event.Skip();
        });
        // Let the combo lay out the new field.
        SetSize(GetSize());
        Refresh();
    }

    wxWindow* host = GetParent();
    host->Freeze();
    ListViewNumericComboPopup* list = new ListViewNumericComboPopup();
    list->Init();
    if (list->Create(this)) {
        m_popupList = list;
        list->Hide();
    } else {
        delete list;
    }
    host->Thaw();
    return true;
}

NumericalComboBox::~NumericalComboBox() {
    if (m_text && m_inputHandler) m_text->RemoveEventHandler(m_inputHandler);
    delete m_inputHandler;
    m_inputHandler = nullptr;
    // The list lives in the parent and must not outlive the combo it reports
    // to. It goes once the current event is over: the combo may be destroyed
    // by its owner's hide callback while the list is handling the click that
    // hid it. A parent being destroyed takes the list with it.
    if (ListViewNumericComboPopup* list = m_popupList.get()) {
        list->ForgetCombo();
        list->Hide();
        wxWindow* host = list->GetParent();
        if (host && !host->IsBeingDeleted()) {
            wxWeakRef<wxWindow> doomed(list);
            host->CallAfter([doomed] {
                if (wxWindow* window = doomed.get()) window->Destroy();
            });
        }
    }
}

numeric_combo::Field* NumericalComboBox::GetNumericField() const {
    return dynamic_cast<numeric_combo::Field*>(m_text);
}

int NumericalComboBox::ListRowHeight() const {
    // A GTK list row is its text plus the cell's padding and the rows'
    // separation; 15 pixels where text is small.
    ListViewNumericComboPopup* list = m_popupList.get();
    const int text = list ? list->GetCharHeight() : GetCharHeight();
    return std::max(15, text + 6);
}

void NumericalComboBox::OnButtonClick() {
    ListViewNumericComboPopup* list = m_popupList.get();
    if (!list) return;
    const int count = static_cast<int>(m_choices.GetCount());
    const wxRect r = GetRect();
    list->SetSize(r.x, r.y + r.height - 1, r.width, ListRowHeight() * count + 2);
    list->Clear();
    if (count) list->Append(m_choices);
    list->Show();
    list->Raise();
}

void NumericalComboBox::HideListQuietly() {
    if (ListViewNumericComboPopup* list = m_popupList.get()) list->Hide();
}

void NumericalComboBox::HidePopup(bool) {
    HideListQuietly();
    if (m_onHide && m_userData) m_onHide(m_userData);
}

wxString NumericalComboBox::GetValue() const {
    return m_text ? m_text->GetValue() : m_valueString;
}

}  // namespace vostrell
