// The rich-text editor in which the owner writes product descriptions and
// page contents: the toolkit's rich-text control with a length limit, its
// own pop-up menu, the editing actions of the editor's tool bar, its content
// as stored HTML, and every change one step of the program's undo history.
#pragma once

#include "foundation/UndoRedoBase.h"
#include "richtext/RichTextHtml.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

class wxMenu;

namespace vostrell {

// The tool bar whose tools follow the editor's selection and typing style.
class IRichEditorToolbar {
public:
    virtual ~IRichEditorToolbar() = default;
    virtual void UpdateToolStates() = 0;
};

// The questions the editing actions ask the owner. The editor's default
// asks with the toolkit's dialogs; a view may give its own (the insert-HTML
// dialog), and tests answer them without a window.
class IRichEditorPrompts {
public:
    virtual ~IRichEditorPrompts() = default;
    // The text colour chosen, starting from `initial`; false when cancelled.
    virtual bool ChooseColour(wxWindow* parent, const wxColour& initial, wxColour& chosen) = 0;
    // The answer of a one-line prompt; empty when cancelled.
    virtual wxString AskText(wxWindow* parent, const wxString& caption, const wxString& message,
                             const wxString& initial) = 0;
    // Raw HTML to insert; empty when cancelled.
    virtual wxString AskHtml(wxWindow* parent) = 0;
    // Tells the owner that an insertion does not fit the length limit.
    virtual void ShowNotice(wxWindow* parent, const wxString& message) = 0;
};

// The toolkit's dialogs; a view that brings its own dialog for one of the
// questions derives from it.
class CToolkitRichEditorPrompts : public IRichEditorPrompts {
public:
    bool ChooseColour(wxWindow* parent, const wxColour& initial, wxColour& chosen) override;
    wxString AskText(wxWindow* parent, const wxString& caption, const wxString& message,
                     const wxString& initial) override;
    wxString AskHtml(wxWindow* parent) override;
    void ShowNotice(wxWindow* parent, const wxString& message) override;
};

class CustomRichEditorControl : public wxRichTextCtrl, public CUndoRedoBase {
public:
    typedef void (*NotifyCallback)(void* userData);

    enum {
        ID_EDITOR = 1501,
        ID_POPUP_UNDO = 1000,
        ID_POPUP_REDO = 1001,
        ID_POPUP_CUT = 1002,
        ID_POPUP_COPY = 1003,
        ID_POPUP_PASTE = 1004,
        ID_POPUP_DELETE = 1005,
        ID_POPUP_SELECT_ALL = 1006,
    };
    // The main window's Undo and Redo commands, which the editor's own
    // Undo and Redo send to its top-level window.
    enum { ID_FRAME_UNDO = 96, ID_FRAME_REDO = 97 };
    // The spelling sub-menu at the top of the pop-up menu.
    enum {
        ID_SPELL_MENU = 1008,
        ID_SPELL_TOGGLE = 1007,
        ID_SPELL_SUGGESTION = 900,  // up to five: 900 to 904
        ID_SPELL_SUGGESTION_LAST = 904,
        ID_SPELL_ADD = 1010,
        ID_SPELL_IGNORE = 1009,
    };
    // Ctrl+B, Ctrl+I and Ctrl+U: the look of the selection (or of what is
    // typed next), as the tool bar's Bold, Italic and Underline.
    enum { ID_KEY_BOLD = 1011, ID_KEY_ITALIC = 1012, ID_KEY_UNDERLINE = 1013 };

    // images: the pictures of the seven pop-up entries (Undo, Redo, Cut,
    // Copy, Paste, Delete, Select All); missing ones leave an entry plain.
    CustomRichEditorControl(wxWindow* parent, const wxString& value, const wxPoint& position,
                            const wxSize& size, const wxString& name,
                            const std::vector<wxBitmap>& images = std::vector<wxBitmap>());
    ~CustomRichEditorControl() override;

    // --- What the view sets ------------------------------------------------
    void SetToolbar(IRichEditorToolbar* toolbar) { m_toolbar = toolbar; }
    // Called when the editor loses the focus (the view stores the HTML then).
    void SetLostFocusCallback(NotifyCallback callback, void* userData);
    // Called instead of inserting a tab when Tab is pressed.
    void SetTabCallback(NotifyCallback callback, void* userData);
    // The most characters the owner can bring the text to (typing, pasting,
    // inserting); a longer text that was loaded is kept whole.
    void SetMaxLength(int maxLength) { m_maxLength = maxLength; }
    // The toolkit's own limit (a no-op in its rich-text control) stays
    // reachable under its name rather than hidden.
    using wxRichTextCtrl::SetMaxLength;
    int GetMaxLength() const { return m_maxLength; }
    // Not owned; null goes back to the toolkit's dialogs.
    void SetPrompts(IRichEditorPrompts* prompts);

    // --- Content -----------------------------------------------------------
    // Replaces the text by the stored HTML; false when no visible text is
    // left (the editor is then empty). Starts a new text for undo: steps of
    // the text shown before are never applied to this one.
    bool SetEditorHtml(const wxString& html);
    // The stored HTML of the text; the HTML as it was loaded while the text
    // is still what was loaded (so opening and leaving an editor changes
    // nothing stored); empty for an empty editor.
    wxString GetEditorHtml() const;
    RichTextContent GetContent() const;
    // The stored HTML of what the editor shows now, block elements of the
    // loaded HTML kept.
    wxString WriteHtml() const;

    // --- Pop-up menu ---------------------------------------------------------
    long ModifyPoPUpMenu(int id, bool enable);
    long ChangeLanguage();
    long ShowPopupMenu(int x, int y);
    // Enables Cut, Copy, Paste and Delete by what can be done now.
    void UpdatePopupMenuStates();
    wxMenu* GetPopupMenu() const { return m_popupMenu; }

    // --- Spelling --------------------------------------------------------------
    // Marks misspelt words yellow while checking is on, clears every mark
    // when it is off. Marks are no part of the stored HTML nor of undo.
    long CheckSpelling();
    // Puts a fresh "Spelling" sub-menu at the top of the pop-up menu, for the
    // selection or the word at the caret.
    long AppendSpellMenu();
    long EraseSpellMenu();
    bool IsSpellCheckOn() const { return m_spellCheckOn; }
    // Switches checking on or off and renews the marks.
    void SetSpellCheck(bool on);

    // --- Undo ----------------------------------------------------------------
    // Registers the changes made since the last step as one step of the
    // program's undo history (nothing when there are none). Typing is
    // grouped as editors do: the characters of a word and the blanks or
    // punctuation after it are one step, which a pause, a caret move, any
    // other change or formatting ends.
    long RegisterGenericAction();
    // How long typing may pause and still go on in the same step.
    static const int kTypingPauseMs = 1000;
    long UndoAction(CUndoRedoInfoBase* record) override;
    long RedoAction(CUndoRedoInfoBase* record) override;

    // --- Editing actions (the tool bar and the pop-up menu) ------------------
    void ApplyTextColour();
    void ApplyTextColour(const wxColour& colour);
    void ApplyFontSize(int points);
    void InsertUrl();
    bool InsertUrl(const wxString& address);
    void RemoveUrl();
    void InsertHtml();
    // Writes "[[[" html "]]]" at the caret; false when it does not fit.
    bool InsertHtml(const wxString& html);
    void DeleteSelectionOrNext();

    void Cut() override;
    void Copy() override;
    void Paste() override;
    // Asks the clipboard now (the pop-up menu); the tool bar goes by the
    // answer kept in ClipboardText.h.
    bool CanPaste() const override;
    // Editable, and the clipboard offers text as far as last known.
    bool CanPasteKept() const;
    bool ApplyBoldToSelection() override;
    bool ApplyItalicToSelection() override;
    bool ApplyUnderlineToSelection() override;

private:
    void BuildPopupMenu(const std::vector<wxBitmap>& images);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnCharacterTyped(wxRichTextEvent& event);
    void OnTypingPause(wxTimerEvent& event);
    void OnUrlClicked(wxTextUrlEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnUndoMenu(wxCommandEvent& event);
    void OnRedoMenu(wxCommandEvent& event);
    void OnCutMenu(wxCommandEvent& event);
    void OnCopyMenu(wxCommandEvent& event);
    void OnPasteMenu(wxCommandEvent& event);
    void OnDeleteMenu(wxCommandEvent& event);
    void OnSelectAllMenu(wxCommandEvent& event);
    void OnLookKey(wxCommandEvent& event);

    void OnSpellingToggle(wxCommandEvent& event);
    void OnSuggestionChosen(wxCommandEvent& event);
    void OnAddWord(wxCommandEvent& event);
    void OnIgnoreWord(wxCommandEvent& event);
    // The word the spelling sub-menu is about: the selection, or the word
    // around the character at `position` (the character just before the
    // caret when negative); false when there is none.
    bool SpellWord(long& from, long& to, wxString& word, long position = -1) const;

    void UpdateToolbar();
    // One of the toolkit's style toggles on the selection, as one step.
    bool ApplyToSelection(const std::function<bool()>& apply);
    void SendFrameCommand(int id);
    // A batch of the control's history that styles the selection.
    void StyleSelection(const wxRichTextAttr& attr, const wxString& batchName);
    static wxRichTextAttr LinkAttributes(const wxString& address);
    // Colour or size: on the selection as one step, else for what is typed
    // next.
    void ApplyCharacterStyle(const wxRichTextAttr& attr, const wxString& batchName);
    long TextLength() const;
    long SelectionLength() const;
    // Room left for an insertion that replaces the selection (or not).
    long Room(bool replacesSelection) const;
    // Cuts text that grew past the limit by a way the editor does not
    // control (a drop from another program).
    void EnforceLimit();
    // Raises the longest allowed length to the text that undo or redo put
    // back.
    void KeepRestoredText();
    // Marks the text that undo or redo put back as checking stands now.
    void RenewMarksOfRestoredText();
    // The number of the control's own undo steps that are done.
    size_t DoneSteps() const;
    // Begins a change of the control's text: the changes before it become
    // their own step.
    void BeginChange() { RegisterGenericAction(); }
    // The changes since the last step as a new step; null when there are
    // none. Ends the typing step.
    CUndoRedoInfoBase* RegisterStep();
    // A character typed: it joins the typing step before it while that goes
    // on (no pause, nothing else done, the same word or what ends it), else
    // it begins a new one.
    void RegisterTyped(wxUniChar typed);
    // The typing step that the next character typed may join, else null.
    CUndoRedoInfoBase* OpenTypingStep() const;
    // The next character typed begins a step of its own.
    void EndTyping();
    wxRichTextAttr AttributesAtCaret() const;
    // Before a character is typed: at the end of a link, what is typed
    // next is no part of it.
    void LeaveLinkAtItsEnd();
    // Before a character or a Return is typed: what is typed next carries
    // no spell mark.
    void LeaveMarkBehind();
    void TooLong();
    IRichEditorPrompts& Prompts();

    IRichEditorToolbar* m_toolbar = nullptr;
    NotifyCallback m_lostFocusCallback = nullptr;
    void* m_lostFocusData = nullptr;
    NotifyCallback m_tabCallback = nullptr;
    void* m_tabData = nullptr;
    int m_maxLength = 15000;
    wxMenu* m_popupMenu = nullptr;
    bool m_spellCheckOn = false;
    // The word the spelling sub-menu was built for: its range in the text
    // and the text it was in, so that a suggestion replaces that word.
    struct SpellTarget {
        bool valid = false;
        unsigned long generation = 0;
        long from = 0, to = 0;
        wxString word;
    } m_spellTarget;
    // The character under the pointer at the right click that opens the
    // menu, -1 when the menu opens otherwise: the spelling sub-menu is for
    // the word clicked, even when the caret lands in front of it.
    long m_pointerPosition = -1;

    IRichEditorPrompts* m_prompts = nullptr;
    // The text shown: its number (a new one for every load), the HTML it
    // was loaded from and what the editor writes for it unchanged.
    unsigned long m_generation = 0;
    wxString m_loadedHtml;
    wxString m_loadedWritten;
    // The block elements of the loaded HTML, and the text as first shown:
    // a block still as shown then is written back as it was stored.
    RichTextBlocks m_blocks;
    RichTextContent m_loadedContent;
    // The longest the text may be: the limit, or a longer text as loaded
    // until the owner shortens it.
    long m_ceiling = 15000;
    size_t m_registeredSteps = 0;  // the control's steps covered by registered ones
    bool m_applyingUndo = false;
    // The step that typing is going on in (null: none), whether it holds a
    // word character yet and whether the last character typed ended a word.
    CUndoRedoInfoBase* m_typingStep = nullptr;
    bool m_typingHasWord = false;
    bool m_typedWordEnd = false;
    wxTimer m_typingPause;

    wxDECLARE_EVENT_TABLE();
};

// Stored HTML to and from an editor; the editor keeps no state of it.
class CRichTextHtmlConverter {
public:
    static CRichTextHtmlConverter* GetInstance();
    wxString GetEditorHtml(const CustomRichEditorControl* editor) const;
    bool SetEditorHtml(CustomRichEditorControl* editor, const wxString& html) const;
};

}  // namespace vostrell
