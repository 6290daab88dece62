#include "controls/CustomTextCtrlThreeClick.h"

#include "controls/TextControlRules.h"
#include "foundation/Trace.h"

#include <wx/accel.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/module.h>
#include <wx/time.h>
#include <wx/weakref.h>

#include <algorithm>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\CustomControls\\CustomTextCtrlThreeClick";

struct EditEntry {
    int id;
    int position;
};

// The entries of the shared menu; the separator stands at position 4.
const EditEntry kEditEntries[] = {
    {ID_EDIT_CUT, 0}, {ID_EDIT_COPY, 1}, {ID_EDIT_PASTE, 2}, {ID_EDIT_DELETE, 3},
    {ID_EDIT_SELECT_ALL, 5},
};

// The labels go through the catalogue here so that the extractor sees them.
wxString TranslatedLabel(int id) {
    switch (id) {
        case ID_EDIT_CUT: return _("Cut\tCtrl+X");
        case ID_EDIT_COPY: return _("Copy\tCtrl+C");
        case ID_EDIT_PASTE: return _("Paste\tCtrl+V");
        case ID_EDIT_DELETE: return _("Delete\tDel");
        default: return _("Select All\tCtrl+A");
    }
}

}  // namespace

const wxColour kPlaceholderColour(180, 180, 180);
const wxColour kNormalTextColour(0, 0, 0);

wxMenu* CCustomTextCtrlThreeClick::s_editMenu = nullptr;
wxEvtHandler* CCustomTextCtrlThreeClick::s_spellMenuOwner = nullptr;

// The shared menu lives for the whole run; it goes with the toolkit.
class EditMenuModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override {
        delete CCustomTextCtrlThreeClick::s_editMenu;
        CCustomTextCtrlThreeClick::s_editMenu = nullptr;
        CCustomTextCtrlThreeClick::s_spellMenuOwner = nullptr;
    }

private:
    wxDECLARE_DYNAMIC_CLASS(EditMenuModule);
};
wxIMPLEMENT_DYNAMIC_CLASS(EditMenuModule, wxModule);

wxIMPLEMENT_DYNAMIC_CLASS(CCustomTextCtrlThreeClick, wxTextCtrl);

wxBEGIN_EVENT_TABLE(CCustomTextCtrlThreeClick, wxTextCtrl)
    EVT_LEFT_DCLICK(CCustomTextCtrlThreeClick::OnLeftDoubleClick)
    EVT_LEFT_DOWN(CCustomTextCtrlThreeClick::OnLeftDown)
    EVT_KEY_DOWN(CCustomTextCtrlThreeClick::OnKeyDown)
    EVT_CHAR(CCustomTextCtrlThreeClick::OnChar)
    EVT_RIGHT_DOWN(CCustomTextCtrlThreeClick::OnRightDown)
    EVT_RIGHT_UP(CCustomTextCtrlThreeClick::OnRightUp)
    EVT_MENU(ID_EDIT_CUT, CCustomTextCtrlThreeClick::OnCut)
    EVT_MENU(ID_EDIT_COPY, CCustomTextCtrlThreeClick::OnCopy)
    EVT_MENU(ID_EDIT_PASTE, CCustomTextCtrlThreeClick::OnPaste)
    EVT_MENU(ID_EDIT_DELETE, CCustomTextCtrlThreeClick::OnDeleteCommand)
    EVT_MENU(ID_EDIT_SELECT_ALL, CCustomTextCtrlThreeClick::OnSelectAll)
    EVT_TEXT_PASTE(wxID_ANY, CCustomTextCtrlThreeClick::OnClipboardPaste)
    // In the static table, so that it runs after the handlers a derived
    // field binds: a text refused and put back there is no step.
    EVT_TEXT(wxID_ANY, CCustomTextCtrlThreeClick::OnTypingChanged)
wxEND_EVENT_TABLE()

CCustomTextCtrlThreeClick::CCustomTextCtrlThreeClick() : m_doubleClickTime(wxGetLocalTimeMillis().GetValue()) {}

CCustomTextCtrlThreeClick::CCustomTextCtrlThreeClick(wxWindow* parent, wxWindowID id,
                                                     const wxString& value, const wxSize& size,
                                                     long style, const wxString& name)
    : m_doubleClickTime(wxGetLocalTimeMillis().GetValue()) {
    Create(parent, id, value, wxDefaultPosition, size, style, name);
}

CCustomTextCtrlThreeClick::~CCustomTextCtrlThreeClick() {
    // A spelling submenu bound to this control must not outlive it.
    if (s_spellMenuOwner == this) RemoveSpellMenu();
}

bool CCustomTextCtrlThreeClick::Create(wxWindow* parent, wxWindowID id, const wxString& value,
                                       const wxPoint& pos, const wxSize& size, long style,
                                       const wxString& name) {
    VTRACE_SCOPE(kSource, L"CCustomTextCtrlThreeClick::Create");
    if (m_initialised)
        VTRACE_RETURN_MSG(false, wxT("CCustomTextCtrlThreeClick::Create -> The Object is now initialized"));
    if (!wxTextCtrl::Create(parent, id, value, pos, size, style, wxDefaultValidator, name))
        VTRACE_RETURN_MSG(false, wxT("CCustomTextCtrlThreeClick::Create -> The window could not be created"));
    m_initialised = false;
    m_doubleClicked = false;
    m_hasSpecialText = false;
    m_specialShown = false;
    m_doubleClickTime = Now();
    InitShortCuts();
    Bind(wxEVT_SET_FOCUS, &CCustomTextCtrlThreeClick::OnTypingSetFocus, this);
    m_typing.Reset(GetRealValue());
    m_initialised = true;
    VTRACE_RETURN(true);
}

void CCustomTextCtrlThreeClick::InitShortCuts() {
    VTRACE_SCOPE(kSource, L"CCustomTextCtrlThreeClick::InitShortCuts");
    wxAcceleratorEntry entries[5];
    entries[0].Set(wxACCEL_CTRL, 'X', ID_EDIT_CUT);
    entries[1].Set(wxACCEL_CTRL, 'C', ID_EDIT_COPY);
    entries[2].Set(wxACCEL_CTRL, 'V', ID_EDIT_PASTE);
    entries[3].Set(wxACCEL_NORMAL, WXK_DELETE, ID_EDIT_DELETE);
    entries[4].Set(wxACCEL_CTRL, 'A', ID_EDIT_SELECT_ALL);
    SetAcceleratorTable(wxAcceleratorTable(5, entries));
    VTRACE_RETURN_VOID();
}

int64_t CCustomTextCtrlThreeClick::Now() const { return wxGetLocalTimeMillis().GetValue(); }

bool CCustomTextCtrlThreeClick::SetSpecialText(const wxString& emptyValue,
                                               const wxString& specialText) {
    VTRACE_SCOPE(kSource, L"CCustomTextCtrlThreeClick::SetSpecialText");
    // A second call (the placeholder in another language) replaces the
    // first: the value is what the owner typed, not the old placeholder.
    const bool first = !m_hasSpecialText;
    const wxString value = m_specialShown ? m_emptyValue : wxTextCtrl::GetValue();
    m_hasSpecialText = true;
    m_emptyValue = emptyValue;
    m_specialText = specialText;
    if (value == m_emptyValue) {
        ShowPlaceholder(false);
    } else {
        if (m_specialShown) {
            ShowValue(value, false);
        } else {
            SetForegroundColour(kNormalTextColour);
        }
        m_specialShown = false;
    }
    if (first) {
        Bind(wxEVT_SET_FOCUS, &CCustomTextCtrlThreeClick::OnPlaceholderSetFocus, this);
        Bind(wxEVT_KILL_FOCUS, &CCustomTextCtrlThreeClick::OnPlaceholderKillFocus, this);
        Bind(wxEVT_TEXT, &CCustomTextCtrlThreeClick::OnPlaceholderTextChanged, this);
        Bind(wxEVT_IDLE, &CCustomTextCtrlThreeClick::OnPlaceholderIdle, this);
    }
    VTRACE_RETURN(true);
}

bool CCustomTextCtrlThreeClick::GetSpecialText(wxString& emptyValue, wxString& specialText) const {
    VTRACE_SCOPE(kSource, L"CCustomTextCtrlThreeClick::GetSpecialText");
    if (!m_hasSpecialText) VTRACE_RETURN_MSG(false, wxT("Special text is not definde"));
    emptyValue = m_emptyValue;
    specialText = m_specialText;
    VTRACE_RETURN(true);
}

wxString CCustomTextCtrlThreeClick::GetRealValue() const {
    if (m_hasSpecialText && m_specialShown) return m_emptyValue;
    return wxTextCtrl::GetValue();
}

void CCustomTextCtrlThreeClick::ShowPlaceholder(bool sendEvent) {
    // The flag goes up first, so a handler of the change event that reads
    // the real value sees the empty value, not the placeholder.
    m_specialShown = true;
    SetForegroundColour(kPlaceholderColour);
    // A limited field refuses a longer text as a whole: the placeholder
    // would not show at all and the field would look empty.
    if (m_maxLength > 0) wxTextCtrl::SetMaxLength(0);
    if (sendEvent)
        wxTextCtrl::SetValue(m_specialText);
    else
        wxTextCtrl::ChangeValue(m_specialText);
}

void CCustomTextCtrlThreeClick::ShowValue(const wxString& value, bool sendEvent) {
    m_specialShown = false;
    SetForegroundColour(kNormalTextColour);
    if (sendEvent)
        wxTextCtrl::SetValue(value);
    else
        wxTextCtrl::ChangeValue(value);
    if (m_maxLength > 0) wxTextCtrl::SetMaxLength(m_maxLength);
}

void CCustomTextCtrlThreeClick::ShowEmptyForTyping(bool sendEvent) {
    ShowValue(m_emptyValue, sendEvent);
    // After the value is in: its change event would end the replacing.
    m_replaceOnType = true;
    // A focus asked for may never come (it was given on to another control
    // first, and no focus event tells this one): the placeholder then comes
    // back once the program is idle.
    if (!m_hasFocus) m_awaitingFocus = true;
}

void CCustomTextCtrlThreeClick::OnPlaceholderIdle(wxIdleEvent& event) {
    event.Skip();
    if (!m_awaitingFocus || HasFocus()) return;
    m_awaitingFocus = false;
    if (!m_specialShown && wxTextCtrl::GetValue() == m_emptyValue) ShowPlaceholder(false);
}

void CCustomTextCtrlThreeClick::SetFocus() {
    if (m_hasSpecialText && m_specialShown) ShowEmptyForTyping(false);
    wxTextCtrl::SetFocus();
}

void CCustomTextCtrlThreeClick::SelectAll() {
    if (m_hasSpecialText && m_specialShown) return;
    wxTextCtrl::SelectAll();
}

void CCustomTextCtrlThreeClick::SetMaxLength(unsigned long length) {
    m_maxLength = length;
    if (!(m_hasSpecialText && m_specialShown)) wxTextCtrl::SetMaxLength(length);
}

void CCustomTextCtrlThreeClick::PutValue(const wxString& value, bool sendEvent) {
    if (m_hasSpecialText && value == m_emptyValue) {
        ShowPlaceholder(sendEvent);
        return;
    }
    if (m_hasSpecialText) {
        ShowValue(value, sendEvent);
        return;
    }
    if (sendEvent)
        wxTextCtrl::SetValue(value);
    else
        wxTextCtrl::ChangeValue(value);
}

void CCustomTextCtrlThreeClick::SetValue(const wxString& value) {
    PutValue(value, true);
    m_typing.Reset(value);
}

void CCustomTextCtrlThreeClick::ChangeValue(const wxString& value) {
    PutValue(value, false);
    // The program's text starts the history anew; a text the field puts
    // back itself is a change of the owner's typing.
    if (m_valueIsTyping)
        m_typing.Changed(value);
    else
        m_typing.Reset(value);
}

void CCustomTextCtrlThreeClick::FocusArrived() { m_typing.Reset(GetRealValue()); }

void CCustomTextCtrlThreeClick::OnTypingSetFocus(wxFocusEvent& event) {
    event.Skip();
    FocusArrived();
}

void CCustomTextCtrlThreeClick::OnTypingChanged(wxCommandEvent& event) {
    event.Skip();
    if (event.GetEventObject() != this || m_steppingTyping || KeepsOwnTypingHistory()) return;
    // Whatever made the change (a key, a paste, the toolkit's word deletion)
    // is a step that Undo gives back.
    m_typing.Changed(GetRealValue());
}

bool CCustomTextCtrlThreeClick::StepTyping(bool undo) {
    if (!IsEditable()) return false;
    // A text the program put in without telling (the toolkit's own value
    // operations) is where the history starts again.
    const wxString now = GetRealValue();
    if (now != m_typing.Current()) {
        m_typing.Reset(now);
        return false;
    }
    TypingHistory::State shown;
    if (!(undo ? m_typing.Undo(shown) : m_typing.Redo(shown))) return false;
    m_replaceOnType = false;
    // With the change event, as the typing had: the owner's handlers (a
    // counter of characters left, a dialog's mark of a change) follow.
    m_steppingTyping = true;
    if (m_hasSpecialText)
        ShowValue(shown.text, true);
    else
        wxTextCtrl::SetValue(shown.text);
    m_steppingTyping = false;
    SetInsertionPoint(std::min(shown.caret, GetLastPosition()));
    return true;
}

void CCustomTextCtrlThreeClick::OnPlaceholderSetFocus(wxFocusEvent& event) {
    // The field's other focus handlers (a derived control's, its owner's)
    // still run: the placeholder is only a look.
    event.Skip();
    m_hasFocus = true;
    m_awaitingFocus = false;
    FocusArrived();
    if (!m_hasSpecialText) return;
    if (m_specialShown) {
        ShowEmptyForTyping(false);
        // The field holds its special value: selected whole, the first key
        // typed replaces it ("New Shop" never becomes "New ShopTest Shop").
        // A click places the caret after the focus arrived, hence one turn
        // of the event loop later.
        if (!m_emptyValue.empty()) {
            SelectAll();
            CallAfter([this] {
                if (HasFocus() && !m_specialShown && wxTextCtrl::GetValue() == m_emptyValue) SelectAll();
            });
        }
    }
}

void CCustomTextCtrlThreeClick::OnPlaceholderKillFocus(wxFocusEvent& event) {
    // The owner's handler of the focus loss (a commit, an undo step) runs too.
    event.Skip();
    m_hasFocus = false;
    m_awaitingFocus = false;
    m_replaceOnType = false;
    // A hint that shows already stays a hint: read as text it would become
    // the field's value.
    if (!m_hasSpecialText || m_specialShown) return;
    if (wxTextCtrl::GetValue() == m_emptyValue) {
        ShowPlaceholder(false);
    } else {
        m_specialShown = false;
    }
}

void CCustomTextCtrlThreeClick::OnPlaceholderTextChanged(wxCommandEvent& event) {
    // Any change of the text (typed, pasted, or put in by the owner) ends
    // the replacing; the placeholder, when it shows again, brings it back.
    m_replaceOnType = false;
    event.Skip();
}

void CCustomTextCtrlThreeClick::ShowHintOnceFocused() {
    wxWeakRef<CCustomTextCtrlThreeClick> weak(this);
    CallAfter([weak] {
        if (weak && weak->IsShown() && weak->HasFocus() && !weak->IsSpecialTextShown() &&
            weak->GetRealValue().empty())
            weak->ChangeValue(wxEmptyString);
    });
}

bool CCustomTextCtrlThreeClick::TypingReplacesValue() const {
    if (!m_hasSpecialText || !IsEditable()) return false;
    return m_specialShown || (m_replaceOnType && wxTextCtrl::GetValue() == m_emptyValue);
}

void CCustomTextCtrlThreeClick::ClearForTyping(bool sendEvent) {
    m_replaceOnType = false;
    ShowValue(wxEmptyString, sendEvent);
    SetInsertionPoint(0);
}

void CCustomTextCtrlThreeClick::OnChar(wxKeyEvent& event) {
    event.Skip();
    if (!TypingReplacesValue()) return;
    const int key = event.GetKeyCode();
    if (key == WXK_BACK) {
        // Erasing the special value (or its placeholder) erases it whole.
        ClearForTyping(true);
        event.Skip(false);
        return;
    }
    const wxChar c = event.GetUnicodeKey();
    // A character that the toolkit will insert (AltGr reports Ctrl+Alt).
    if (c == WXK_NONE || c < WXK_SPACE || c == WXK_DELETE) return;
    if (event.ControlDown() && !event.AltDown()) return;
    // The placeholder is never edited; the empty value goes first, and the
    // toolkit puts the character into the field emptied here.
    ClearForTyping(false);
}

void CCustomTextCtrlThreeClick::OnLeftDoubleClick(wxMouseEvent& event) {
    m_doubleClicked = true;
    m_doubleClickTime = Now();
    event.Skip();
}

void CCustomTextCtrlThreeClick::OnLeftDown(wxMouseEvent& event) {
    // A click into a field that already has the focus places the caret on
    // purpose: the empty value shown in black is then edited like any text.
    if (m_replaceOnType && !m_specialShown && HasFocus()) m_replaceOnType = false;
    if (!m_doubleClicked) {
        event.Skip();
        return;
    }
    m_doubleClicked = false;
    if (IsTripleClick(m_doubleClickTime, Now())) {
        SelectAll();
        return;
    }
    event.Skip();
}

void CCustomTextCtrlThreeClick::OnKeyDown(wxKeyEvent& event) {
    if (IsSelectAllKey(event.GetKeyCode(), event.ControlDown())) {
        SelectAll();
        return;
    }
    const TypingKey typing = TypingKeyOf(event.GetKeyCode(), event.ControlDown(), event.ShiftDown(), event.AltDown());
    switch (typing) {
        case TypingKey::Undo:
        case TypingKey::Redo:
            // With nothing of the typing left, the key goes on (to the
            // program's Undo and Redo in the main window).
            if (StepTyping(typing == TypingKey::Undo)) return;
            break;
        case TypingKey::Ignored:
            return;
        case TypingKey::Other:
            // A text the program put in without telling starts the history
            // anew, before the key changes it.
            if (!KeepsOwnTypingHistory() && GetRealValue() != m_typing.Current()) m_typing.Reset(GetRealValue());
            break;
    }
    // Moving the caret with the keys means to edit the empty value shown in
    // black rather than to replace it.
    switch (event.GetKeyCode()) {
        case WXK_LEFT: case WXK_RIGHT: case WXK_HOME: case WXK_END:
        case WXK_NUMPAD_LEFT: case WXK_NUMPAD_RIGHT: case WXK_NUMPAD_HOME: case WXK_NUMPAD_END:
            if (!m_specialShown) m_replaceOnType = false;
            break;
        default:
            break;
    }
    event.Skip();
}

void CCustomTextCtrlThreeClick::OnRightDown(wxMouseEvent& event) {
    // Consumed so that the toolkit's own context menu does not open; the
    // shared edit menu opens on release. The field still takes the focus.
    if (!HasFocus()) SetFocus();
    (void)event;
}

void CCustomTextCtrlThreeClick::OnRightUp(wxMouseEvent& event) {
    long position = 0;
    const wxTextCtrlHitTestResult hit = HitTest(event.GetPosition(), &position);
    if (hit == wxTE_HT_UNKNOWN) position = GetLastPosition();
    if (position < 0) position = 0;
    if (position > GetLastPosition()) position = GetLastPosition();
    // A click on the selection keeps it, so that the menu can cut, copy or
    // delete what the owner selected; elsewhere the caret moves there.
    long from = 0, to = 0;
    GetSelection(&from, &to);
    if (from == to || position < from || position >= to) SetInsertionPoint(position);
    ShowPopupMenu(event.GetX(), event.GetY());
}

void CCustomTextCtrlThreeClick::OnCut(wxCommandEvent&) { Cut(); }
void CCustomTextCtrlThreeClick::OnCopy(wxCommandEvent&) { Copy(); }
void CCustomTextCtrlThreeClick::OnPaste(wxCommandEvent&) {
    if (!IsEditable()) return;
    // A paste replaces the special value (or its placeholder) whole.
    if (TypingReplacesValue()) ClearForTyping(false);
    Paste();
}
void CCustomTextCtrlThreeClick::OnSelectAll(wxCommandEvent&) { SelectAll(); }

void CCustomTextCtrlThreeClick::OnClipboardPaste(wxClipboardTextEvent& event) {
    // The toolkit refuses a paste longer than a limited field has room for
    // as a whole, without a word. The field takes what fits instead and
    // says that the rest was left out, as a full field does.
    event.Skip();
    if (m_maxLength == 0 || m_specialShown || !IsEditable()) return;
    wxString pasted;
    {
        wxClipboardLocker locker;
        if (!locker) return;
        if (!wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && !wxTheClipboard->IsSupported(wxDF_TEXT)) return;
        wxTextDataObject data;
        if (!wxTheClipboard->GetData(data)) return;
        pasted = data.GetText();
    }
    long from = 0, to = 0;
    GetSelection(&from, &to);
    const size_t kept = wxTextCtrl::GetValue().length() - size_t(to - from);
    const size_t room = kept < m_maxLength ? m_maxLength - kept : 0;
    if (pasted.length() <= room) return;
    event.Skip(false);
    if (room > 0) WriteText(pasted.Left(room));
    wxCommandEvent full(wxEVT_TEXT_MAXLEN, GetId());
    full.SetEventObject(this);
    full.SetInt(int(m_maxLength));
    wxPostEvent(this, full);
}

void CCustomTextCtrlThreeClick::OnDeleteCommand(wxCommandEvent&) {
    if (!IsEditable()) return;
    if (TypingReplacesValue()) {
        ClearForTyping(true);
        return;
    }
    long selectionFrom = 0, selectionTo = 0;
    GetSelection(&selectionFrom, &selectionTo);
    long from = 0, to = 0;
    if (DeleteCommandRange(selectionFrom, selectionTo, GetInsertionPoint(), GetLastPosition(), from,
                           to))
        Remove(from, to);
}

void CCustomTextCtrlThreeClick::UpdateEditMenuStates() {
    if (!s_editMenu) return;
    long from = 0, to = 0;
    GetSelection(&from, &to);
    s_editMenu->Enable(ID_EDIT_CUT, CanCut());
    s_editMenu->Enable(ID_EDIT_COPY, CanCopy());
    s_editMenu->Enable(ID_EDIT_PASTE, CanPaste());
    s_editMenu->Enable(ID_EDIT_DELETE, from != to);
}

bool CCustomTextCtrlThreeClick::ShowPopupMenu(int x, int y) {
    VTRACE_SCOPE(kSource, L"CCustomTextCtrlThreeClick::ShowPopupMenu");
    if (!s_editMenu) VTRACE_RETURN(true);
    // A spelling submenu left by a custom text control belongs to that
    // control; this one offers none.
    RemoveSpellMenu();
    UpdateEditMenuStates();
    if (!PopupMenu(s_editMenu, x, y))
        VTRACE_RETURN_MSG(false, wxT("Couldn't Pop Up the right click menu"));
    VTRACE_RETURN(true);
}

void CCustomTextCtrlThreeClick::RemoveSpellMenu() {
    if (!s_editMenu) return;
    s_spellMenuOwner = nullptr;
    wxMenuItem* spelling = s_editMenu->FindChildItem(ID_SPELL_SUBMENU);
    if (!spelling || !spelling->IsSubMenu()) return;
    // The submenu's handlers are bound on the submenu itself, so they go
    // with it.
    s_editMenu->Destroy(spelling);
    if (s_editMenu->GetMenuItemCount() > 0) {
        wxMenuItem* first = s_editMenu->FindItemByPosition(0);
        if (first && first->IsSeparator()) s_editMenu->Destroy(first);
    }
}

bool CCustomTextCtrlThreeClick::InitPopupMenu(const wxBitmap& cut, const wxBitmap& copy,
                                              const wxBitmap& paste, const wxBitmap& del,
                                              const wxBitmap& selectAll) {
    if (s_editMenu) return true;
    const wxBitmap* bitmaps[] = {&cut, &copy, &paste, &del, &selectAll};
    wxMenu* menu = new wxMenu;
    for (int i = 0; i < 5; ++i) {
        if (i == 4) menu->AppendSeparator();
        wxMenuItem* item = new wxMenuItem(menu, kEditEntries[i].id,
                                          TranslatedLabel(kEditEntries[i].id), wxEmptyString,
                                          wxITEM_NORMAL);
        if (bitmaps[i]->IsOk()) item->SetBitmap(*bitmaps[i]);
        menu->Append(item);
    }
    s_editMenu = menu;
    return true;
}

bool CCustomTextCtrlThreeClick::ChangeLanguage() {
    VTRACE_SCOPE(kSource, L"CCustomTextCtrlThreeClick::ChangeLanguage");
    if (!s_editMenu) VTRACE_RETURN(true);
    // Positions count from the first edit entry: a spelling submenu in front
    // of it moves them all.
    int offset = 0;
    size_t at = 0;
    if (s_editMenu->FindChildItem(ID_SPELL_SUBMENU, &at)) offset = static_cast<int>(at) + 2;
    for (const EditEntry& entry : kEditEntries) {
        wxMenuItem* item = s_editMenu->FindChildItem(entry.id);
        if (!item) continue;
        const wxBitmap bitmap = item->GetBitmap();
        const bool enabled = item->IsEnabled();
        s_editMenu->Remove(item);
        item->SetItemLabel(TranslatedLabel(entry.id));
        if (bitmap.IsOk()) item->SetBitmap(bitmap);
        s_editMenu->Insert(entry.position + offset, item);
        item->Enable(enabled);
    }
    VTRACE_RETURN(true);
}

}  // namespace vostrell
