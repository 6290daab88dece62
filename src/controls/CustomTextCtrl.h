// The entry field of the product and shop forms: the library's single-line
// field with an optional numeric mode (right-aligned, digits with at most
// two decimals, a maximum value), an optional character limit, three owner
// callbacks, Escape to undo the edits since the last commit, trimming on
// Enter and an interactive spell check with a "Spelling" submenu in the
// shared edit menu.
//
// The limits are enforced by the control itself on every change of the
// text, typed or pasted. The decimal character is the interface language's
// (foundation/MoneyHelpers); the process locale is never touched.
#pragma once

#include "controls/CustomTextCtrlThreeClick.h"
#include "controls/NumberEntryRules.h"
#include "controls/RefusedKeys.h"
#include "controls/TextControlRules.h"

#include <functional>
#include <utility>
#include <vector>

namespace vostrell {

class CCustomTextCtrl : public CCustomTextCtrlThreeClick {
public:
    // The owner's callbacks; each runs only when both it and the user data
    // are set.
    typedef void (*ChangeCallback)(void* userData, const wxString& text);
    typedef void (*NotifyCallback)(void* userData);

    CCustomTextCtrl();
    CCustomTextCtrl(wxWindow* parent, wxWindowID id, bool numerical = false,
                    bool watchFocusLoss = false, bool filterKeys = false,
                    const wxString& value = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = 0,
                    const wxString& name = wxTextCtrlNameStr);
    ~CCustomTextCtrl() override;

    // `watchFocusLoss` reports focus loss to the owner and commits the text
    // for Escape; `filterKeys` handles Tab and Escape.
    bool Create(wxWindow* parent, wxWindowID id, bool numerical, bool watchFocusLoss,
                bool filterKeys, const wxString& value, const wxPoint& pos, const wxSize& size,
                long style, const wxString& name);

    bool SetCallbacks(ChangeCallback onChange, NotifyCallback onKillFocus, NotifyCallback onTab,
                      void* userData);
    // Numeric mode only.
    bool SetMaxValue(double maxValue);
    // Numeric mode only: what the field holds (money by default; a whole
    // number, a port, a decimal with `digits` decimals).
    bool SetNumberKind(NumberKind kind, int digits = 2);
    // Numeric mode: the rules the field applies, with the separators of now.
    NumberEntryRules Rules() const;
    // Numeric mode: the field's text read as a number of units of its last
    // decimal (hundredths for money); false when it is no number.
    bool GetNumber(int64_t& value) const;
    // Numeric mode: ends the entry as leaving the field does, for a dialog's
    // OK, which the focus may never leave the field for. False when the field
    // put an earlier value back for a text that was no number, now or when
    // the owner last left it without typing since: the owner is to see that
    // value and its notice first. The field then has the focus again.
    bool CommitEntry();
    // Numeric mode: true when the last leave put an earlier value back and no
    // OK or command has held for it yet; HoldAfterPutBack then gives the
    // field the focus again with its notice and returns false (once).
    bool PutBackOnLeaving() const { return m_putBack; }
    bool HoldAfterPutBack();
    // Switches the character limit on; it cannot be switched off. A paste
    // over the limit keeps what fits and then sends wxEVT_TEXT_MAXLEN, its
    // int the limit.
    bool SetManageWith();
    bool SetWithInChars(int32_t widthInChars);
    bool GetWithInChars(int32_t& widthInChars) const;
    bool SetDecimalCharacter(wxChar decimalChar);

    // Sets the committed text too (the one Escape brings back).
    void ChangeValue(const wxString& value) override;
    bool ShowPopupMenu(int x, int y) override;

    // Marks misspelt words yellow while spell-check mode is on; clears the
    // marks when it is off.
    void CheckSpelling();
    bool IsSpellCheckOn() const { return m_spellCheck; }
    // The [start, end) ranges of the words marked by the last check.
    const std::vector<std::pair<long, long>>& GetMisspeltRanges() const { return m_misspelt; }

    // Puts the "Spelling" submenu for the word under the caret (or the
    // selection) at the top of the shared edit menu; false for a numeric
    // control, which gets none.
    bool AddSpellMenu();

    wxString GetLastValue() const { return m_lastValue; }
    // Also tells the owner of the text shown.
    bool StepTyping(bool undo) override;

    wxString GetReferenceValue() const { return m_referenceValue; }

protected:
    // Refused texts are put back here, and only what the field took is a step.
    bool KeepsOwnTypingHistory() const override { return true; }

private:
    // Puts a text back that the field refused or cut short: a change of the
    // typing, not a text of the program's.
    void PutBack(const wxString& value);
    void NotifyChange();
    // Applies the numeric rules and the character limit to the text now in
    // the field: keeps it, or puts the last accepted text back.
    void CheckChange();
    // Runs `restore`, which puts the last accepted text back: at once, or in
    // a multi-line field once the toolkit has finished the change.
    void TakeBack(const std::function<void()>& restore);
    void Restore(long caret, size_t refusedLength);
    bool WordCorrect(bool& hasSelection, wxString& word, long& caret);

    void OnTextChanged(wxCommandEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnChar(wxKeyEvent& event);
    // A key the field would refuse is stopped as it goes down, before the
    // toolkit removes the selection: the text, the caret and the selection
    // stay. The text and selection of that moment are kept for the keys
    // whose character is only known later.
    void OnKeyDownRefuse(wxKeyEvent& event);
    void OnKeyUpForget(wxKeyEvent& event);
    bool WouldRefuse(const wxString& text, NumberNotice& notice) const;
    NumberCheck CheckNumber(const wxString& text) const;
    void Notice(NumberNotice notice);
    void OnKeyUpSpell(wxKeyEvent& event);
    void OnToggleSpellCheck(wxCommandEvent& event);
    void OnIgnoreWord(wxCommandEvent& event);
    void OnAddWord(wxCommandEvent& event);
    void OnSuggestion(wxCommandEvent& event);

    bool m_ready = false;
    bool m_numerical = false;
    bool m_watchFocusLoss = false;
    bool m_putBack = false;  // the last leave put an earlier text back, unseen by OK yet
    wxString m_putBackMessage;  // and what it said
    bool m_toldOnTab = false;  // Tab has left the field and said what it put back
    // What leaving a numeric field does to its text.
    void ApplyLeave();
    NumberKind m_kind = NumberKind::Money;
    int m_digits = 2;
    RefusedKeys m_keys;
    bool m_manageWidth = false;
    int32_t m_widthInChars = 0;
    double m_maxValue = 99999999.99;
    wxString m_lastValue;
    wxString m_referenceValue;
    wxChar m_decimalChar = wxT('.');
    wxChar m_thousandsChar = 0;
    bool m_spellCheck = false;
    ChangeCallback m_onChange = nullptr;
    NotifyCallback m_onKillFocus = nullptr;
    NotifyCallback m_onTab = nullptr;
    void* m_userData = nullptr;
    std::vector<wxString> m_suggestions;  // of the spelling submenu on show
    std::vector<std::pair<long, long>> m_misspelt;
    bool m_restorePending = false;
    // The text and selection when the key now being typed went down.
    bool m_keyDown = false;
    wxString m_keyText;
    long m_keyFrom = 0;
    long m_keyTo = 0;

    wxDECLARE_DYNAMIC_CLASS(CCustomTextCtrl);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace vostrell
