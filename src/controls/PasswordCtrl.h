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
#pragma once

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

private:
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

    wxDECLARE_DYNAMIC_CLASS(tbPasswordCtrl);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace vostrell
