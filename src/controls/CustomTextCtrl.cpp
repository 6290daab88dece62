#include "controls/CustomTextCtrl.h"

#include "controls/FieldNotice.h"
#include "controls/SpellingService.h"
#include "controls/TextControlRules.h"
#include "controls/TextMarks.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/Trace.h"

#include <wx/intl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\CustomControls\\CustomTextCtrl";

ISpellingService*& SpellingServiceSlot() {
    static ISpellingService* service = nullptr;
    return service;
}

// The maximum in units of the field's last decimal, so that values compare
// as whole numbers and no locale takes part in reading the text.
int64_t MaxUnits(double maxValue, int digits) {
    const double units = std::floor(maxValue * std::pow(10.0, digits) + 0.5);
    if (units >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (units < 0) return -1;
    return static_cast<int64_t>(units);
}

const wxColour kMisspeltBackground(255, 255, 0);

}  // namespace

void SetSpellingService(ISpellingService* service) { SpellingServiceSlot() = service; }
ISpellingService* GetSpellingService() { return SpellingServiceSlot(); }

wxIMPLEMENT_DYNAMIC_CLASS(CCustomTextCtrl, CCustomTextCtrlThreeClick);

wxBEGIN_EVENT_TABLE(CCustomTextCtrl, CCustomTextCtrlThreeClick)
    EVT_KEY_UP(CCustomTextCtrl::OnKeyUpSpell)
wxEND_EVENT_TABLE()

CCustomTextCtrl::CCustomTextCtrl() {}

CCustomTextCtrl::CCustomTextCtrl(wxWindow* parent, wxWindowID id, bool numerical,
                                 bool watchFocusLoss, bool filterKeys, const wxString& value,
                                 const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name) {
    Create(parent, id, numerical, watchFocusLoss, filterKeys, value, pos, size, style, name);
}

CCustomTextCtrl::~CCustomTextCtrl() {
    // The spelling submenu speaks for this control only.
    if (s_spellMenuOwner == this) RemoveSpellMenu();
}

bool CCustomTextCtrl::Create(wxWindow* parent, wxWindowID id, bool numerical, bool watchFocusLoss,
                             bool filterKeys, const wxString& value, const wxPoint& pos,
                             const wxSize& size, long style, const wxString& name) {
    VTRACE_SCOPE(kSource, L"CCustomTextCtrl::Create");
    if (m_ready)
        VTRACE_RETURN_MSG(false, wxT("CCustomTextCtrl::Create -> The Object is now initialized"));
    if (numerical) style |= wxTE_RIGHT;
    // Enter is handled (trimming), then passed on to the owner and the
    // dialog's default button.
    style |= wxTE_PROCESS_ENTER;
    if (!CCustomTextCtrlThreeClick::Create(parent, id, value, pos, size, style, name))
        VTRACE_RETURN_MSG(false, wxT("CCustomTextCtrl::Create -> The window could not be created"));
    m_numerical = numerical;
    m_manageWidth = false;
    // One character per 7 x 16 pixels of the size asked for.
    m_widthInChars = size.GetWidth() > 0 && size.GetHeight() > 0
                         ? size.GetWidth() * size.GetHeight() / 112
                         : 0;
    m_maxValue = 99999999.99;
    m_lastValue = value;
    m_referenceValue = value;
    m_decimalChar = GetDecimalCharacter();
    m_thousandsChar = GetThousandsCharacter();
    m_spellCheck = false;
    m_onChange = nullptr;
    m_onKillFocus = nullptr;
    m_onTab = nullptr;
    m_userData = nullptr;
    Bind(wxEVT_TEXT_ENTER, &CCustomTextCtrl::OnTextEnter, this);
    Bind(wxEVT_TEXT, &CCustomTextCtrl::OnTextChanged, this);
    m_watchFocusLoss = watchFocusLoss;
    // A numeric field puts back a text that is no number when it is left,
    // whether or not its owner hears of the focus loss.
    if (watchFocusLoss || numerical) Bind(wxEVT_KILL_FOCUS, &CCustomTextCtrl::OnKillFocus, this);
    if (numerical) {
        RefusedKeys::Field keys;
        keys.rules = [this] { return Rules(); };
        keys.text = [this](long& from, long& to) {
            // A character typed now replaces the whole value, wherever the caret is.
            const wxString text = GetRealValue();
            GetSelection(&from, &to);
            if (TypingReplacesValue()) {
                from = 0;
                to = static_cast<long>(text.length());
            }
            return text;
        };
        keys.say = [this](NumberNotice notice) { Notice(notice); };
        m_keys.Attach(this, keys);
    }
    if (filterKeys) Bind(wxEVT_CHAR, &CCustomTextCtrl::OnChar, this);
    Bind(wxEVT_KEY_DOWN, &CCustomTextCtrl::OnKeyDownRefuse, this);
    Bind(wxEVT_KEY_UP, &CCustomTextCtrl::OnKeyUpForget, this);
    m_typing.Reset(GetRealValue());
    m_ready = true;
    VTRACE_RETURN(true);
}

bool CCustomTextCtrl::SetCallbacks(ChangeCallback onChange, NotifyCallback onKillFocus,
                                   NotifyCallback onTab, void* userData) {
    VTRACE_SCOPE(kSource, L"CCustomTextCtrl::SetCallbacks");
    if (!m_ready)
        VTRACE_RETURN_MSG(false, wxT("CCustomTextCtrl::SetCallback -> The Object is not initialized"));
    m_onChange = onChange;
    m_onKillFocus = onKillFocus;
    m_onTab = onTab;
    m_userData = userData;
    VTRACE_RETURN(true);
}

bool CCustomTextCtrl::SetMaxValue(double maxValue) {
    VTRACE_SCOPE(kSource, L"CCustomTextCtrl::SetMaxValue");
    if (!m_ready)
        VTRACE_RETURN_MSG(false, wxT("CCustomTextCtrl::SetMaxValue -> The Object is not initialized"));
    if (!m_numerical)
        VTRACE_RETURN_MSG(false,
                          wxT("CCustomTextCtrl::SetMaxValue -> The control is not a numerical control"));
    m_maxValue = maxValue;
    VTRACE_RETURN(true);
}

bool CCustomTextCtrl::SetNumberKind(NumberKind kind, int digits) {
    if (!m_ready || !m_numerical) return false;
    m_kind = kind;
    m_digits = kind == NumberKind::Money ? 2 : kind == NumberKind::Decimal ? digits : 0;
    return true;
}

NumberEntryRules CCustomTextCtrl::Rules() const {
    NumberSeparators separators;
    separators.decimal = m_decimalChar;
    separators.thousands = m_thousandsChar;
    separators.interfaceDecimal = GetInterfaceDecimalCharacter();
    return NumberEntryRules(m_kind, m_digits, MaxUnits(m_maxValue, m_digits), 0, separators);
}

bool CCustomTextCtrl::GetNumber(int64_t& value) const {
    return m_numerical && Rules().Read(GetRealValue(), value);
}

bool CCustomTextCtrl::SetManageWith() {
    VTRACE_SCOPE(kSource, L"CCustomTextCtrl::SetManageWith");
    if (!m_ready)
        VTRACE_RETURN_MSG(false, wxT("CCustomTextCtrl::SetManageWith -> The Object is not initialized"));
    m_manageWidth = true;
    VTRACE_RETURN(true);
}

bool CCustomTextCtrl::SetWithInChars(int32_t widthInChars) {
    VTRACE_SCOPE(kSource, L"CCustomTextCtrl::SetWithInChars");
    if (!m_ready)
        VTRACE_RETURN_MSG(false, wxT("CCustomTextCtrl::SetWithInChars -> The Object is not initialized"));
    m_widthInChars = widthInChars;
    VTRACE_RETURN(true);
}

bool CCustomTextCtrl::GetWithInChars(int32_t& widthInChars) const {
    VTRACE_SCOPE(kSource, L"CCustomTextCtrl::GetWithInChars");
    if (!m_ready)
        VTRACE_RETURN_MSG(false, wxT("CCustomTextCtrl::GetWithInChars -> The Object is not initialized"));
    widthInChars = m_widthInChars;
    VTRACE_RETURN(true);
}

bool CCustomTextCtrl::SetDecimalCharacter(wxChar decimalChar) {
    VTRACE_SCOPE(kSource, L"CCustomTextCtrl::SetDecimalCharacter");
    if (!m_ready)
        VTRACE_RETURN_MSG(
            false, wxT("CCustomTextCtrl::SetDecimalPointCharacter -> The Object is not initialized"));
    m_decimalChar = decimalChar;
    const wxChar thousands = GetThousandsCharacter();
    m_thousandsChar = thousands == decimalChar ? wxChar(0) : thousands;
    VTRACE_RETURN(true);
}

void CCustomTextCtrl::ChangeValue(const wxString& value) {
    // A text set anew ends what the keys before it began.
    m_keys.End();
    m_lastValue = value;
    m_referenceValue = value;
    CCustomTextCtrlThreeClick::ChangeValue(value);
    if (m_spellCheck) CheckSpelling();
}

void CCustomTextCtrl::NotifyChange() {
    if (!m_onChange || !m_userData) return;
    if (!m_numerical) {
        m_onChange(m_userData, m_lastValue);
        return;
    }
    // The owner hears of readable numbers only, without their thousands
    // separators: "1,9" on its way to "1,950" is no price yet, nor is the
    // "1" a refused comma left of "1,95" while the keys after it are held.
    const NumberNotice held = m_keys.HeldNotice();
    if (held == NumberNotice::None && CheckNumber(m_lastValue).verdict != NumberCheck::Unfinished) {
        m_onChange(m_userData, WithoutThousands(Rules().Canonical(m_lastValue), m_thousandsChar));
        return;
    }
    // Meanwhile the owner holds the number that leaving the field now would
    // keep (the one it held when it was entered), not one of a shorter
    // text typed on the way: what is shown from it ("Your Price") is the
    // price the product has until the field's text is taken.
    const wxString kept = Rules().Leave(m_lastValue, m_referenceValue, held).text;
    int64_t value = 0;
    if ((held != NumberNotice::None || kept != m_lastValue) && Rules().Read(kept, value))
        m_onChange(m_userData, WithoutThousands(Rules().Canonical(kept), m_thousandsChar));
}

NumberCheck CCustomTextCtrl::CheckNumber(const wxString& text) const { return Rules().Check(text); }

void CCustomTextCtrl::Notice(NumberNotice notice) {
    if (notice == NumberNotice::None) return;
    ShowFieldNotice(this, Rules().Message(notice));
}

void CCustomTextCtrl::OnTextChanged(wxCommandEvent& event) {
    // The owner's own handlers of the toolkit event still run.
    event.Skip();
    CheckChange();
}

void CCustomTextCtrl::TakeBack(const std::function<void()>& restore) {
    if (!IsMultiLine()) {
        restore();
        return;
    }
    // A multi-line field reports the change while GTK's text buffer is
    // still inserting; changing the buffer then breaks the insertion (a
    // paste over the limit crashed). The text goes back right after it;
    // the decision stands already, so quick keystrokes are judged one by one.
    if (m_restorePending) return;
    m_restorePending = true;
    CallAfter([this, restore] {
        m_restorePending = false;
        restore();
    });
}

void CCustomTextCtrl::CheckChange() {
    // While the placeholder shows, the field holds the empty value.
    wxString newText = GetRealValue();
    bool accepted = true;
    NumberNotice notice = NumberNotice::None;
    if (m_numerical) {
        const NumberCheck check = CheckNumber(newText);
        accepted = check.verdict != NumberCheck::Refused;
        notice = check.notice;
        const wxString canonical = Rules().Canonical(newText);
        if (accepted && canonical != newText && !IsMultiLine()) {
            // The interface's decimal character typed for the point: the
            // field shows its own.
            const long caret = GetInsertionPoint();
            ChangeToolkitValue(canonical);
            SetInsertionPoint(caret);
            newText = canonical;
        }
    }
    bool truncated = false;
    if (m_manageWidth) {
        switch (CheckCharacterLimit(newText.length(), m_widthInChars)) {
            case LimitCheck::Within:
                break;
            case LimitCheck::Refused:
                accepted = false;
                break;
            case LimitCheck::Truncated:
                // A paste over the limit keeps as much as fits. A text that
                // failed the numeric checks is not kept in part either.
                if (accepted) m_lastValue = newText.Left(m_widthInChars);
                accepted = false;
                truncated = true;
                break;
        }
    }
    if (accepted) {
        m_lastValue = newText;
        m_typing.Changed(newText);
        if (m_numerical) {
            m_putBack = false;
            // A text the owner changed ends a hold (a paste, the middle button).
            m_keys.Took(newText);
            HideFieldNotice(this);
        }
        NotifyChange();
        return;
    }
    // Typed, not pasted: the digits that follow are held back too (set
    // once the text is back, which forgets any hold).
    const bool typed = m_keyDown;
    Notice(notice);
    if (m_keyDown && m_keyFrom != m_keyTo && !truncated && !IsMultiLine()) {
        // A key typed over a selection and refused: the toolkit removed the
        // selection before the character came (and that change was taken).
        // The text goes back as it was, and the selection with it once the
        // toolkit has placed its caret.
        m_keyDown = false;
        m_lastValue = m_keyText;
        const wxString reference = m_referenceValue;
        PutBack(m_keyText);
        m_referenceValue = reference;
        const long from = m_keyFrom, to = m_keyTo;
        CallAfter([this, from, to] { SetSelection(from, to); });
        if (typed) m_keys.RefusedTyped(notice);
        NotifyChange();
        return;
    }
    TakeBack([this] { Restore(GetInsertionPoint(), GetRealValue().length()); });
    if (typed) {
        m_keys.RefusedTyped(notice);
        // What the owner holds while the keys are held is the earlier number.
        if (m_keys.Holding()) NotifyChange();
    }
    if (truncated) {
        // What was left out is said, as the toolkit says a full field: the
        // owner hears it once the field is done with the change.
        wxCommandEvent full(wxEVT_TEXT_MAXLEN, GetId());
        full.SetEventObject(this);
        full.SetInt(m_widthInChars);
        wxPostEvent(this, full);
    }
}

void CCustomTextCtrl::Restore(long caret, size_t refusedLength) {
    const wxString restored = m_lastValue;
    // The text of the entry's start stays what leaving the field puts back.
    const wxString reference = m_referenceValue;
    PutBack(restored);
    m_referenceValue = reference;
    long position = RestoredCaret(caret, refusedLength, restored.length());
    if (position > GetLastPosition()) position = GetLastPosition();
    SetInsertionPoint(position);
    NotifyChange();
}

void CCustomTextCtrl::OnTextEnter(wxCommandEvent& event) {
    event.Skip();
    if (m_numerical) {
        // Enter ends the entry as leaving the field does, while the focus
        // stays: a number the field cannot keep comes back with its note here,
        // and the owner's own checks of a left field run now, not when the
        // focus goes on to a field of another product.
        if (!m_ready || !IsEditable() || IsBeingDeleted()) return;
        HideFieldNotice(this);
        ApplyLeave();
        if (m_watchFocusLoss && m_onKillFocus && m_userData) m_onKillFocus(m_userData);
        return;
    }
    const wxString text = GetRealValue();
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    if (trimmed == text) return;
    SetToolkitValue(trimmed);
    SetInsertionPointEnd();
    event.SetString(trimmed);
}

void CCustomTextCtrl::ApplyLeave() {
    // Keys held back after a refused one: the text shown is not the number
    // the owner typed ("1" of "1,95" with a refused comma).
    const NumberNotice held = m_keys.EndEntry();
    if (!m_numerical || IsBeingDeleted()) return;
    const wxString text = GetRealValue();
    const NumberEntryRules rules = Rules();
    const NumberEntryRules::Leaving leaving = rules.Leave(text, m_referenceValue, held);
    if (leaving.notice != NumberNotice::None) {
        // No number to leave the field with ("1,95" where the comma groups
        // thousands, or typed while its keys were held): the field takes back
        // the one it held when it was entered, rather than read another, and
        // says so.
        wxBell();
        m_putBack = true;
        m_putBackMessage = rules.Message(leaving);
        ChangeValue(leaving.text);
        m_lastValue = leaving.text;
        ShowFieldNotice(this, m_putBackMessage);
        NotifyChange();
    } else {
        // An amount or a weight is written out in the one form such numbers
        // have in the window ("7,5" becomes "7,50", "1234,5" becomes
        // "1.234,50" under German settings); a whole number is read without
        // its separators.
        // A text left as it was entered is no number to rewrite ("#.##",
        // which several selected products show, is not "###" under German
        // settings).
        int64_t value = 0;
        wxString shown = text;
        if ((m_kind == NumberKind::Money || m_kind == NumberKind::Decimal) && !text.empty() && rules.Read(text, value))
            shown = rules.Written(value);
        else if (m_thousandsChar && text.find(m_thousandsChar) != wxString::npos && leaving.text != text)
            shown = WithoutThousands(text, m_thousandsChar);
        if (shown != text) {
            m_lastValue = shown;
            ChangeValue(m_lastValue);
            NotifyChange();
        }
    }
    m_referenceValue = GetRealValue();
}

bool CCustomTextCtrl::CommitEntry() {
    if (!m_ready || !m_numerical) return true;
    ApplyLeave();
    return HoldFieldAfterPutBack(this, m_putBack, m_putBackMessage);
}

bool CCustomTextCtrl::HoldAfterPutBack() { return HoldFieldAfterPutBack(this, m_putBack, m_putBackMessage); }

void CCustomTextCtrl::OnKillFocus(wxFocusEvent&) {
    // A note about the typing ("Prices cannot be negative") is about a field
    // the owner has left; what leaving itself puts back is said anew.
    if (!m_toldOnTab) HideFieldNotice(this);
    m_toldOnTab = false;
    ApplyLeave();
    m_referenceValue = GetRealValue();
    if (!m_watchFocusLoss) return;
    // The focus leaves the field too while its window is being destroyed
    // (IsBeingDeleted looks at the parents): what the owner gave to be
    // called back with may be gone by then.
    if (IsEditable() && m_onKillFocus && m_userData && !IsBeingDeleted()) m_onKillFocus(m_userData);
}

void CCustomTextCtrl::OnChar(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_TAB:
            // A field whose owner takes no Tab leaves it to the dialog's
            // navigation, as any other field does.
            if (!m_onTab || !m_userData) {
                event.Skip();
                return;
            }
            m_onTab(m_userData);
            return;
        case WXK_ESCAPE: {
            SetToolkitValue(m_referenceValue);
            SetInsertionPointEnd();
            // Behaves like Enter afterwards, for this control and its owner.
            wxCommandEvent enter(wxEVT_TEXT_ENTER, GetId());
            enter.SetEventObject(this);
            enter.SetString(m_lastValue);
            wxPostEvent(this, enter);
            return;
        }
        default:
            event.Skip();
    }
}

bool CCustomTextCtrl::WouldRefuse(const wxString& text, NumberNotice& notice) const {
    if (m_numerical) {
        const NumberCheck check = CheckNumber(text);
        if (check.verdict == NumberCheck::Refused) {
            notice = check.notice;
            return true;
        }
    }
    return m_manageWidth && CheckCharacterLimit(text.length(), m_widthInChars) != LimitCheck::Within;
}

void CCustomTextCtrl::PutBack(const wxString& value) {
    m_valueIsTyping = true;
    ChangeValue(value);
    m_valueIsTyping = false;
}

bool CCustomTextCtrl::StepTyping(bool undo) {
    if (!IsEditable()) return false;
    TypingHistory::State shown;
    if (!(undo ? m_typing.Undo(shown) : m_typing.Redo(shown))) return false;
    m_lastValue = shown.text;
    ChangeToolkitValue(shown.text);
    SetInsertionPoint(std::min(shown.caret, GetLastPosition()));
    if (m_spellCheck) CheckSpelling();
    NotifyChange();
    return true;
}

void CCustomTextCtrl::OnKeyDownRefuse(wxKeyEvent& event) {
    // Undo and redo take back the field's own typing first; with nothing of
    // it left, the key goes on to the program's Undo and Redo.
    if (event.ControlDown() && !event.AltDown() && IsEditable()) {
        const int key = wxToupper(event.GetKeyCode());
        const bool undo = key == 'Z' && !event.ShiftDown();
        const bool redo = key == 'Y' || (key == 'Z' && event.ShiftDown());
        if ((undo || redo) && StepTyping(undo)) return;
    }
    event.Skip();
    m_keyDown = false;
    if (m_numerical && m_ready && IsEditable() && event.GetKeyCode() == WXK_TAB && !event.ControlDown() &&
        !event.AltDown() && (!m_onTab || !m_userData)) {
        // Tab leaves the field for the dialog's navigation: the number is
        // read now, not only when the focus change is reported, which a
        // dialog the desktop has not made active yet never gets (the text
        // would stay unread). What it puts back is said now; the late report
        // of the focus change keeps the note.
        ApplyLeave();
        m_toldOnTab = m_putBack;
        return;
    }
    if ((!m_numerical && !m_manageWidth) || !IsEditable()) return;
    GetSelection(&m_keyFrom, &m_keyTo);
    m_keyText = GetRealValue();
    // A character typed now replaces the whole value, wherever the caret is.
    if (TypingReplacesValue()) {
        m_keyFrom = 0;
        m_keyTo = static_cast<long>(m_keyText.length());
    }
    m_keyDown = true;
    const wxChar c = CertainTypedCharacter(event.GetKeyCode(), event.GetUnicodeKey(), event.ShiftDown(),
                                           event.ControlDown(), event.AltDown());
    if (m_numerical) {
        const RefusedKeys::Verdict verdict = m_keys.Judge(event, c);
        if (verdict != RefusedKeys::Pass) {
            event.Skip(false);
            m_keyDown = false;
            // The owner still hears of the (unchanged) value.
            if (verdict == RefusedKeys::Refused) NotifyChange();
            return;
        }
    }
    // The character limit.
    NumberNotice notice = NumberNotice::None;
    if (!c || !WouldRefuse(TextAfterTypedCharacter(m_keyText, m_keyFrom, m_keyTo, c), notice)) return;
    event.Skip(false);
    m_keyDown = false;
    NotifyChange();
}

void CCustomTextCtrl::OnKeyUpForget(wxKeyEvent& event) {
    event.Skip();
    m_keyDown = false;
}

void CCustomTextCtrl::OnKeyUpSpell(wxKeyEvent& event) {
    event.Skip();
    if (!m_spellCheck) return;
    const wxChar c = event.GetUnicodeKey();
    if (c != WXK_NONE && IsWordDelimiter(c)) CheckSpelling();
}

bool CCustomTextCtrl::ShowPopupMenu(int x, int y) {
    VTRACE_SCOPE(kSource, L"CCustomTextCtrl::ShowPopupMenu");
    wxMenu* menu = GetEditMenu();
    if (!menu) VTRACE_RETURN(true);
    UpdateEditMenuStates();
    AddSpellMenu();
    if (!PopupMenu(menu, x, y)) VTRACE_RETURN_MSG(false, wxT("Couldn't Pop Up the right click menu"));
    VTRACE_RETURN(true);
}

bool CCustomTextCtrl::WordCorrect(bool& hasSelection, wxString& word, long& caret) {
    long from = 0, to = 0;
    GetSelection(&from, &to);
    hasSelection = from != to;
    caret = GetInsertionPoint();
    ISpellingService* speller = GetSpellingService();
    if (hasSelection) {
        word = GetStringSelection();
        return !speller || speller->IsWordCorrect(word);
    }
    word = GetRealValue();
    return !speller || speller->IsWordCorrectAt(word, caret);
}

bool CCustomTextCtrl::AddSpellMenu() {
    wxMenu* menu = GetEditMenu();
    if (!menu) return false;
    RemoveSpellMenu();
    if (m_numerical) return false;

    wxMenu* spelling = new wxMenu;
    spelling->Append(ID_SPELL_TOGGLE, m_spellCheck ? _("Done") : _("Check Spelling"));
    spelling->AppendSeparator();

    bool hasSelection = false;
    wxString word;
    long caret = 0;
    const bool correct = WordCorrect(hasSelection, word, caret);
    wxArrayString suggestions;
    bool suggested = false;
    if (ISpellingService* speller = GetSpellingService())
        suggested = hasSelection ? speller->GetSuggestions(word, suggestions)
                                 : speller->GetSuggestionsAt(word, caret, suggestions);
    m_suggestions.clear();
    if (suggested && !suggestions.empty()) {
        for (size_t i = 0; i < suggestions.size() && i < 5; ++i) {
            m_suggestions.push_back(suggestions[i]);
            // A word is shown as it is, never as a mnemonic.
            wxString label = suggestions[i];
            label.Replace(wxT("&"), wxT("&&"));
            spelling->Append(ID_SPELL_SUGGESTION_FIRST + static_cast<int>(i), label);
        }
    } else {
        spelling->Append(ID_SPELL_SUGGESTION_FIRST, _("No spell suggestions"));
        spelling->Enable(ID_SPELL_SUGGESTION_FIRST, false);
    }
    spelling->AppendSeparator();
    spelling->Append(ID_SPELL_ADD_WORD, _("Add Word"));
    spelling->Append(ID_SPELL_IGNORE_WORD, _("Ignore Word"));
    spelling->Enable(ID_SPELL_ADD_WORD, !correct);
    spelling->Enable(ID_SPELL_IGNORE_WORD, !correct);

    // Bound on the submenu, so the bindings go when it is destroyed.
    spelling->Bind(wxEVT_MENU, &CCustomTextCtrl::OnToggleSpellCheck, this, ID_SPELL_TOGGLE);
    for (size_t i = 0; i < m_suggestions.size(); ++i)
        spelling->Bind(wxEVT_MENU, &CCustomTextCtrl::OnSuggestion, this,
                       ID_SPELL_SUGGESTION_FIRST + static_cast<int>(i));
    if (!correct) {
        spelling->Bind(wxEVT_MENU, &CCustomTextCtrl::OnAddWord, this, ID_SPELL_ADD_WORD);
        spelling->Bind(wxEVT_MENU, &CCustomTextCtrl::OnIgnoreWord, this, ID_SPELL_IGNORE_WORD);
    }

    menu->InsertSeparator(0);
    menu->Insert(0, ID_SPELL_SUBMENU, _("Spelling"), spelling);
    s_spellMenuOwner = this;
    return true;
}

void CCustomTextCtrl::OnToggleSpellCheck(wxCommandEvent&) {
    m_spellCheck = !m_spellCheck;
    CheckSpelling();
}

void CCustomTextCtrl::OnIgnoreWord(wxCommandEvent&) {
    if (ISpellingService* speller = GetSpellingService()) {
        long from = 0, to = 0;
        GetSelection(&from, &to);
        if (from != to)
            speller->IgnoreWord(GetStringSelection());
        else
            speller->IgnoreWordAt(GetRealValue(), GetInsertionPoint());
    }
    CheckSpelling();
}

void CCustomTextCtrl::OnAddWord(wxCommandEvent&) {
    if (ISpellingService* speller = GetSpellingService()) {
        long from = 0, to = 0;
        GetSelection(&from, &to);
        if (from != to)
            speller->AddWord(GetStringSelection());
        else
            speller->AddWordAt(GetRealValue(), GetInsertionPoint());
    }
    CheckSpelling();
}

void CCustomTextCtrl::OnSuggestion(wxCommandEvent& event) {
    event.Skip();
    const size_t index = static_cast<size_t>(event.GetId() - ID_SPELL_SUGGESTION_FIRST);
    if (index >= m_suggestions.size()) return;
    const wxString text = GetRealValue();
    long from = 0, to = 0;
    if (!FindWordAround(text, GetInsertionPoint(), from, to)) return;
    Remove(from, to);
    SetInsertionPoint(from);
    WriteText(m_suggestions[index]);
}

void CCustomTextCtrl::CheckSpelling() {
    VTRACE_SCOPE(kSource, L"CCustomTextCtrl::CheckSpelling");
    Freeze();
    m_misspelt.clear();
    if (m_spellCheck) {
        const wxString text = GetRealValue();
        ISpellingService* speller = GetSpellingService();
        for (const auto& piece : SplitAtDelimiters(text)) {
            if (piece.first == piece.second || !speller) continue;
            if (!speller->IsWordCorrect(text.Mid(piece.first, piece.second - piece.first)))
                m_misspelt.push_back(piece);
        }
    }
    if (!SetBackgroundMarks(this, m_misspelt, kMisspeltBackground))
        VTRACE_WRITE(TS_MESSAGE, wxT("The field cannot mark misspelt words"));
    Refresh(true);
    Thaw();
    VTRACE_RETURN_VOID();
}

}  // namespace vostrell
