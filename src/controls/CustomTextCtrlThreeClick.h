// The single-line text field of the control library. On top of the
// toolkit's text control it shows a grey placeholder while the value equals
// a designated empty value, selects everything on a triple click and on
// Ctrl+A, has its own shortcuts for Cut, Copy, Paste, Delete and Select All,
// and shows a right-click edit menu that every field of the program shares.
// It keeps its own history of what the owner typed since the focus came:
// Ctrl+Z and Ctrl+Y (Ctrl+Shift+Z) undo and redo it step by step, whatever
// key or paste made the change (the toolkit's Ctrl+BackSpace and
// Ctrl+Delete remove a word), and Ctrl+U removes nothing.
//
// Everything runs on the GUI thread.
#pragma once

#include "controls/TextControlRules.h"

#include <wx/bitmap.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <cstdint>

namespace vostrell {

// Commands of the shared edit menu and of the fields' shortcuts.
enum EditMenuId {
    ID_EDIT_CUT = 2002,
    ID_EDIT_COPY = 2003,
    ID_EDIT_PASTE = 2004,
    ID_EDIT_DELETE = 2005,
    ID_EDIT_SELECT_ALL = 2006,
};

// The spelling submenu that the custom text control puts into the edit menu.
enum SpellMenuId {
    ID_SPELL_SUGGESTION_FIRST = 1900,  // 1900-1904; 1900 is also "No spell suggestions"
    ID_SPELL_SUGGESTION_LAST = 1904,
    ID_SPELL_TOGGLE = 3001,
    ID_SPELL_SUBMENU = 3002,
    ID_SPELL_IGNORE_WORD = 3003,
    ID_SPELL_ADD_WORD = 3004,
};

extern const wxColour kPlaceholderColour;  // 180, 180, 180
extern const wxColour kNormalTextColour;   // black

class CCustomTextCtrlThreeClick : public wxTextCtrl {
public:
    // No window; Create makes it.
    CCustomTextCtrlThreeClick();
    // Creates the window at once, at the toolkit's default position.
    CCustomTextCtrlThreeClick(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                              const wxSize& size = wxDefaultSize, long style = 0,
                              const wxString& name = wxTextCtrlNameStr);
    ~CCustomTextCtrlThreeClick() override;

    // False on a control that is already created.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                const wxSize& size, long style, const wxString& name);

    // Shows `specialText` in grey whenever the value equals `emptyValue`
    // and the field does not have the focus. Taking the focus puts the
    // empty value back in black, selected whole, so that the first key
    // typed replaces it. The placeholder is shown whole even when it is
    // longer than the field's character limit. A later call replaces the
    // placeholder (another language) and keeps the value.
    bool SetSpecialText(const wxString& emptyValue, const wxString& specialText);
    // False, outputs untouched, when no placeholder is defined.
    bool GetSpecialText(wxString& emptyValue, wxString& specialText) const;
    bool IsSpecialTextShown() const { return m_specialShown; }
    // For a field opened for a text never set, just given the focus: once
    // the toolkit has reported the focus (GTK does so late), the field,
    // still empty and focused, shows its placeholder in grey until the first
    // key replaces it. Nothing happens when the focus went elsewhere or
    // something was typed meanwhile.
    void ShowHintOnceFocused();
    // True while the next character typed or pasted replaces the whole
    // value: the placeholder shows, or the field still holds the empty value
    // it was given when it took the focus. The caret and the selection do
    // not matter then (a click's release may have moved them).
    bool TypingReplacesValue() const;

    // The value without the placeholder: the empty value while it shows.
    virtual wxString GetRealValue() const;
    // The toolkit's operations with the placeholder rule applied; SetValue
    // sends the text-changed event, ChangeValue does not.
    void SetValue(const wxString& value) override;
    void ChangeValue(const wxString& value) override;
    // The limit applies to what the owner types, never to the placeholder.
    void SetMaxLength(unsigned long length) override;
    // The placeholder gives way to the empty value before the focus is
    // asked for: the toolkit selects the text of a field given the focus,
    // and the placeholder would read (and be copied) as selected text. The
    // focus may arrive long after the call (the window is not active), or
    // not at all; the placeholder then comes back.
    void SetFocus() override;
    // Nothing to select while the placeholder shows.
    void SelectAll() override;

    // Shows the shared edit menu at a point in client coordinates.
    virtual bool ShowPopupMenu(int x, int y);

    // Ctrl+Z and Ctrl+Y while the field has the focus: undoes (redoes) a step
    // of what the owner typed since the focus came, with the change event
    // the typing itself sent; false when there is none (or the program set
    // the text since, which starts the history anew).
    virtual bool StepTyping(bool undo);

    // Creates the shared edit menu once, with a picture on each entry; a
    // second call changes nothing.
    static bool InitPopupMenu(const wxBitmap& cut, const wxBitmap& copy, const wxBitmap& paste,
                              const wxBitmap& del, const wxBitmap& selectAll);
    // Re-translates the shared menu's labels after a language change.
    static bool ChangeLanguage();
    // The shared edit menu; null until InitPopupMenu.
    static wxMenu* GetEditMenu() { return s_editMenu; }

protected:
    // The focus came to the field (called before the placeholder gives way):
    // the history of the typing starts anew.
    virtual void FocusArrived();
    // A field that records its typing itself (it refuses and puts back
    // texts, which are no steps of their own) says so; the others have every
    // change of their text recorded.
    virtual bool KeepsOwnTypingHistory() const { return false; }
    // What the owner typed since the focus came.
    TypingHistory m_typing;
    // Set while ChangeValue puts back a text the field refused or cut: a
    // step of the typing, not a text of the program's, which would start the
    // history anew.
    bool m_valueIsTyping = false;
    // Enables Cut, Copy, Paste and Delete for this control's state.
    void UpdateEditMenuStates();
    // Removes the spelling submenu (and the separator after it) from the
    // shared menu, whichever control put it there.
    static void RemoveSpellMenu();
    // The control whose spelling submenu is in the shared menu, if any.
    static wxEvtHandler* s_spellMenuOwner;

    // Milliseconds of local time; tests replace the clock.
    virtual int64_t Now() const;

    // The toolkit's value operations, without the placeholder rule.
    void ChangeToolkitValue(const wxString& value) { wxTextCtrl::ChangeValue(value); }
    void SetToolkitValue(const wxString& value) { wxTextCtrl::SetValue(value); }

private:
    void InitShortCuts();
    void PutValue(const wxString& value, bool sendEvent);
    // Puts the placeholder (grey) or a value (black) into the toolkit's
    // control, lifting the character limit while the placeholder shows.
    void ShowPlaceholder(bool sendEvent);
    void ShowValue(const wxString& value, bool sendEvent);
    // The empty value in black in place of the placeholder, for the owner
    // to type over.
    void ShowEmptyForTyping(bool sendEvent);

    void OnTypingSetFocus(wxFocusEvent& event);
    void OnTypingChanged(wxCommandEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnPlaceholderTextChanged(wxCommandEvent& event);
    // Empties the field (black, no placeholder) for what is typed next.
    void ClearForTyping(bool sendEvent);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnDeleteCommand(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnClipboardPaste(wxClipboardTextEvent& event);
    void OnPlaceholderSetFocus(wxFocusEvent& event);
    void OnPlaceholderKillFocus(wxFocusEvent& event);
    void OnPlaceholderIdle(wxIdleEvent& event);

    bool m_initialised = false;
    bool m_doubleClicked = false;
    int64_t m_doubleClickTime = 0;
    bool m_hasSpecialText = false;
    bool m_specialShown = false;
    bool m_replaceOnType = false;  // the empty value put in by the focus is untouched
    bool m_hasFocus = false;        // between the focus events the toolkit sent
    bool m_awaitingFocus = false;   // the placeholder gave way to a focus not yet arrived
    bool m_steppingTyping = false;  // an undo or redo puts its text in
    wxString m_emptyValue;
    wxString m_specialText;
    unsigned long m_maxLength = 0;  // 0: no limit

    static wxMenu* s_editMenu;
    friend class EditMenuModule;

    wxDECLARE_DYNAMIC_CLASS(CCustomTextCtrlThreeClick);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace vostrell
