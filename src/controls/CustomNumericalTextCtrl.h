// A right-aligned entry field for a fixed-point number (tax rates, the text
// of the numerical combo box). The value is kept twice: as text and as a
// whole number of 10^-digits units, the form of DecimalValue. Every change
// is checked (one decimal character, at most `digits` decimals, digits
// only, a maximum value, a maximum length) and a refused change is taken
// back; leaving the field normalises the text ("007.5" becomes "7.5000").
//
// The decimal character is the interface language's
// (foundation/MoneyHelpers); the process locale is never touched.
#pragma once

#include "controls/CustomTextCtrlThreeClick.h"
#include "controls/NumberEntryRules.h"
#include "controls/NumberFieldTyping.h"
#include "foundation/MoneyHelpers.h"

namespace vostrell {

class CCustomNumericalTextCtrl : public CCustomTextCtrlThreeClick {
public:
    // The owner's callbacks; each runs only when both it and the user data
    // are set.
    typedef void (*ChangeCallback)(void* userData, const wxString& text, int64_t value);
    typedef void (*NotifyCallback)(void* userData);

    CCustomNumericalTextCtrl();
    // `maximum` is in units of the value's decimals (99999999 with four
    // decimals is 9999.9999).
    CCustomNumericalTextCtrl(wxWindow* parent, wxWindowID id, const DecimalValue& value,
                             int64_t maximum, int32_t maxChars, const wxSize& size = wxDefaultSize,
                             long style = 0, const wxString& name = wxTextCtrlNameStr);

    bool Create(wxWindow* parent, wxWindowID id, const DecimalValue& value, int64_t maximum,
                int32_t maxChars, const wxSize& size, long style, const wxString& name);

    bool SetNumericalValue(const DecimalValue& value);
    bool SetCallbacks(ChangeCallback onChange, NotifyCallback onKillFocus, NotifyCallback onTab,
                      void* userData);

    // Sets the text as it is, without the placeholder rule or an event.
    void ChangeValue(const wxString& value) override;

    // Ends the entry as leaving the field does, for a dialog's OK or a
    // wizard's Next, which the focus may never leave the field for. False
    // when the field put an earlier value back for a text that was no number,
    // now or when the owner last left it without typing since: the owner is
    // to see that value and its notice before the dialog goes on. The field
    // then has the focus again.
    bool CommitEntry();

    // The value of the last accepted text.
    DecimalValue GetNumericalValue() const { return DecimalValue{m_value, m_digits}; }
    wxString GetAcceptedText() const { return m_text; }
    wxString GetCommittedText() const { return m_committedText; }
    wxChar GetDecimalChar() const { return m_decimalChar; }
    // The rules the field applies, with the separators of now.
    NumberEntryRules Rules() const;

private:
    void OnTextChanged(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    // What leaving the field does to its text; true when it put back an earlier one.
    bool ApplyLeave();
    void OnChar(wxKeyEvent& event);
    void NotifyChange();
    int64_t ReadValue(const wxString& text) const;
    // The keys, typed changes and leaving, as every number field has them.
    NumberFieldTyping m_typing;
    bool m_toldOnTab = false;  // Tab has left the field and said what it put back

    bool m_ready = false;
    wxString m_text;
    wxString m_committedText;
    int64_t m_value = 0;
    int32_t m_digits = 0;
    int64_t m_maximum = 0;
    int32_t m_maxChars = 0;
    wxChar m_decimalChar = wxT('.');
    wxChar m_thousandsChar = 0;
    ChangeCallback m_onChange = nullptr;
    NotifyCallback m_onKillFocus = nullptr;
    NotifyCallback m_onTab = nullptr;
    void* m_userData = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CCustomNumericalTextCtrl);
};

}  // namespace vostrell
