// The password field of the server, proxy and password dialogs. It keeps
// the clear text itself and shows one "*" per character, so the owner can
// switch between the masked and the clear display without losing what was
// typed. The system's password style is not used: while masked, the control
// interprets every key itself and edits the clear text.
//
// Selecting works as in any text field: Ctrl+A, Shift+Home, Shift+End and a
// mouse drag select, and taking the focus selects the whole mask while it is
// masked, so the first key typed replaces a password that was already there
// (a default "anonymous" is never silently extended).
//
// The password comes back exactly as typed (blanks at either end kept), and
// only printable characters become part of it: arrows, function keys,
// Enter, Tab, Escape and Ctrl shortcuts never do, typed or pasted.
//
// Like the library's text fields it keeps the owner's typing since the focus
// came (Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z undo and redo it, masked or shown),
// and Ctrl+U removes nothing. A default password (a new server profile's
// "anonymous") shows in grey while the field is left, and the first key
// typed or the first paste after the focus came replaces it whole, masked
// or shown, wherever a click put the caret.
#pragma once

#include "controls/TextControlRules.h"

#include <wx/textctrl.h>

#include <cstdint>

namespace vostrell {

class tbPasswordCtrl : public wxTextCtrl {
public:
    tbPasswordCtrl();
    // The initial value is only displayed; owners set the password with
    // SetValue or ChangeValue.
    tbPasswordCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString);

    // Masked: becomes the password and the mask is redrawn. Shown: put into
    // the control as it is. Neither sends a change event.
    void SetValue(const wxString& value) override;
    void ChangeValue(const wxString& value) override;

    // Switches between the clear text (true) and the mask (false).
    void ShowPassword(bool show);
    bool IsPasswordShown() const { return m_showPassword; }
    // The password exactly as typed.
    wxString GetPassword();

    // Whenever the password equals `value`, it is a default: grey while the
    // field is left, replaced whole by the first key typed (or paste) once
    // the focus came, unless the owner moved the caret in it first.
    void SetDefaultPassword(const wxString& value);
    bool IsDefaultShown() const;
    // Undoes (redoes) a step of the typing since the focus came; false when
    // there is none.
    bool StepTyping(bool undo);

private:
    // The password as it stands, without reading the shown text into it.
    wxString Current() const;
    // Grey for a default while the field is left, black otherwise.
    void UpdateLook();
    // A change of the owner's: a step of the typing, and no default any more.
    void Typed();
    // The first key or paste after the focus came to a default: the
    // password is emptied first.
    bool ReplacesDefault() const { return m_replaceOnType && m_hasDefault && Current() == m_default; }
    void ClearDefault();
    void RefreshMask(long caret);
    bool DeleteSelection(long* position = nullptr);
    void Insert(const wxString& text, long caret);
    void PasteFromClipboard(long caret);
    // The clipboard's text; empty when it cannot be opened or holds none.
    static wxString ClipboardText();
    void ExtendSelection(bool toLeft, long caret);
    // Shift+Home and Shift+End: the selection reaches the start or the end.
    void SelectToEdge(bool toStart, long from, long to);

    void CurrentSelection(long& from, long& to) const;
    void HandleMaskedKey(wxKeyEvent& event, long from, long to);

    void OnKeyDown(wxKeyEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnPasteEvent(wxClipboardTextEvent& event);
    void OnCutEvent(wxClipboardTextEvent& event);
    void OnCopyEvent(wxClipboardTextEvent& event);
    void OnMiddleDown(wxMouseEvent& event);
    void OnTextChanged(wxCommandEvent& event);

    wxString m_password;
    bool m_showPassword = false;
    int32_t m_selectionEnd = -1;
    // The selection when the key now being typed went down.
    bool m_keySelection = false;
    long m_keyFrom = 0;
    long m_keyTo = 0;
    TypingHistory m_typing;
    bool m_stepping = false;  // an undo or redo puts its text in
    wxString m_default;
    bool m_hasDefault = false;
    bool m_hasFocus = false;
    bool m_replaceOnType = false;  // the focus came to the default, untouched since

    wxDECLARE_DYNAMIC_CLASS(tbPasswordCtrl);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace vostrell
