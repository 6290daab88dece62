#include "richtext/CustomRichEditorControl.h"

#include "richtext/ClipboardText.h"

#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"
#include "controls/ShortcutNames.h"
#include "controls/TextControlRules.h"
#include "controls/TypingUndo.h"
#include "richtext/RichTextControlContent.h"
#include "richtext/SpellChecker.h"

#include <wx/clipbrd.h>
#include <wx/cmdproc.h>
#include <wx/colordlg.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <algorithm>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\CustomRichEditorControl";

// One step of the program's undo history made in the editor: which text it
// belongs to, and how many of the control's own undo steps were done before
// and after it.
class EditorStep : public CUndoRedoInfoBase {
public:
    EditorStep(unsigned long generation, size_t before, size_t after)
        : generation(generation), before(before), after(after) {}
    const unsigned long generation;
    const size_t before;
    size_t after;  // grows while typing goes on in the step
};

// Blanks and punctuation end a word; letters (of any script) and digits are
// in one.
bool EndsTypedWord(wxUniChar c) {
    const wxUint32 u = c.GetValue();
    return u < 128 && !((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'));
}

// Keys whose release leaves a typing step open: those that type a character,
// and modifiers (Shift for a capital).
bool KeepsTyping(const wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_SHIFT:
        case WXK_ALT:
        case WXK_CONTROL:
        case WXK_CAPITAL:
            return true;
        default:
            break;
    }
    const wxChar typed = event.GetUnicodeKey();
    return !event.ControlDown() && !event.AltDown() && typed != WXK_NONE && typed >= 32 && typed != WXK_DELETE;
}

CToolkitRichEditorPrompts& DefaultPrompts() {
    static CToolkitRichEditorPrompts prompts;
    return prompts;
}

StepName UndoText() { return StepText("Undo/Redo in editor"); }

}  // namespace

bool CToolkitRichEditorPrompts::ChooseColour(wxWindow* parent, const wxColour& initial, wxColour& chosen) {
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(initial);
    wxColourDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK) return false;
    chosen = dialog.GetColourData().GetColour();
    return chosen.IsOk();
}

wxString CToolkitRichEditorPrompts::AskText(wxWindow* parent, const wxString& caption, const wxString& message,
                                            const wxString& initial) {
    // The toolkit's question, with the field's own Undo and Redo.
    wxTextEntryDialog dialog(parent, message, caption, initial, wxTextEntryDialogStyle);
    KeepTypingHistory(dialog);
    return dialog.ShowModal() == wxID_OK ? dialog.GetValue() : wxString();
}

wxString CToolkitRichEditorPrompts::AskHtml(wxWindow* parent) {
    wxTextEntryDialog dialog(parent, _("Insert your HTML code here:"), _("HTML"), wxEmptyString,
                             wxOK | wxCANCEL | wxTE_MULTILINE);
    dialog.SetSize(wxSize(400, 300));
    KeepTypingHistory(dialog);
    return dialog.ShowModal() == wxID_OK ? dialog.GetValue() : wxString();
}

void CToolkitRichEditorPrompts::ShowNotice(wxWindow* parent, const wxString& message) {
    wxMessageDialog(parent, message, wxMessageBoxCaptionStr, wxOK | wxICON_INFORMATION).ShowModal();
}

// clang-format off
wxBEGIN_EVENT_TABLE(CustomRichEditorControl, wxRichTextCtrl)
    EVT_MENU(CustomRichEditorControl::ID_POPUP_UNDO, CustomRichEditorControl::OnUndoMenu)
    EVT_MENU(CustomRichEditorControl::ID_POPUP_REDO, CustomRichEditorControl::OnRedoMenu)
    EVT_MENU(CustomRichEditorControl::ID_POPUP_CUT, CustomRichEditorControl::OnCutMenu)
    EVT_MENU(CustomRichEditorControl::ID_POPUP_COPY, CustomRichEditorControl::OnCopyMenu)
    EVT_MENU(CustomRichEditorControl::ID_POPUP_PASTE, CustomRichEditorControl::OnPasteMenu)
    EVT_MENU(CustomRichEditorControl::ID_POPUP_DELETE, CustomRichEditorControl::OnDeleteMenu)
    EVT_MENU(CustomRichEditorControl::ID_POPUP_SELECT_ALL, CustomRichEditorControl::OnSelectAllMenu)
    EVT_MENU(CustomRichEditorControl::ID_KEY_BOLD, CustomRichEditorControl::OnLookKey)
    EVT_MENU(CustomRichEditorControl::ID_KEY_ITALIC, CustomRichEditorControl::OnLookKey)
    EVT_MENU(CustomRichEditorControl::ID_KEY_UNDERLINE, CustomRichEditorControl::OnLookKey)
wxEND_EVENT_TABLE()
// clang-format on

CustomRichEditorControl::CustomRichEditorControl(wxWindow* parent, const wxString& value,
                                                 const wxPoint& position, const wxSize& size,
                                                 const wxString& name, const std::vector<wxBitmap>& images)
    : wxRichTextCtrl(parent, ID_EDITOR, value, position, size, wxVSCROLL | wxWANTS_CHARS | wxRE_MULTILINE,
                     wxDefaultValidator, name) {
    // Explicit black on white: a dark desktop theme must neither hide the
    // text nor be stored as a colour of it.
    SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxT("Tahoma")));
    wxRichTextAttr basic = GetBasicStyle();
    basic.SetTextColour(*wxBLACK);
    basic.SetBackgroundColour(*wxWHITE);
    SetBasicStyle(basic);
    SetBackgroundColour(*wxWHITE);

    // Bound handlers run before the toolkit control's own table.
    Bind(wxEVT_SET_FOCUS, &CustomRichEditorControl::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CustomRichEditorControl::OnKillFocus, this);
    Bind(wxEVT_KEY_DOWN, &CustomRichEditorControl::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CustomRichEditorControl::OnKeyUp, this);
    Bind(wxEVT_CHAR, &CustomRichEditorControl::OnChar, this);
    Bind(wxEVT_RICHTEXT_CHARACTER, &CustomRichEditorControl::OnCharacterTyped, this);
    m_typingPause.SetOwner(this);
    Bind(wxEVT_TIMER, &CustomRichEditorControl::OnTypingPause, this, m_typingPause.GetId());
    Bind(wxEVT_TEXT_URL, &CustomRichEditorControl::OnUrlClicked, this);
    Bind(wxEVT_LEFT_UP, &CustomRichEditorControl::OnLeftUp, this);
    Bind(wxEVT_RIGHT_UP, &CustomRichEditorControl::OnRightUp, this);
    Bind(wxEVT_CONTEXT_MENU, &CustomRichEditorControl::OnContextMenu, this);

    BuildPopupMenu(images);
    // An absolute object's undo text is that of the state it returns to:
    // the initial record carries the step's description too.
    EditorStep* initial = new EditorStep(m_generation, 0, 0);
    initial->SetDescription(UndoText());
    CUndoRedoBase::Init(true, initial, name);
    m_ceiling = std::max<long>(m_maxLength, TextLength());
}

CustomRichEditorControl::~CustomRichEditorControl() {
    m_typingPause.Stop();
    // No step of this editor may be applied once it is gone.
    Reset();
    EraseSpellMenu();
    delete m_popupMenu;
}

void CustomRichEditorControl::SetLostFocusCallback(NotifyCallback callback, void* userData) {
    m_lostFocusCallback = callback;
    m_lostFocusData = userData;
}

void CustomRichEditorControl::SetTabCallback(NotifyCallback callback, void* userData) {
    m_tabCallback = callback;
    m_tabData = userData;
}

void CustomRichEditorControl::SetPrompts(IRichEditorPrompts* prompts) { m_prompts = prompts; }

IRichEditorPrompts& CustomRichEditorControl::Prompts() {
    return m_prompts ? *m_prompts : static_cast<IRichEditorPrompts&>(DefaultPrompts());
}

// ------------------------------------------------------------------ content

bool CustomRichEditorControl::SetEditorHtml(const wxString& html) {
    EndTyping();
    ++m_generation;
    m_blocks.clear();
    WriteRichTextControl(*this, HtmlToRichText(html, &m_blocks));
    wxString shown = GetValue();
    shown.Trim(true);
    const bool visible = !shown.empty();
    if (!visible) {
        WriteRichTextControl(*this, RichTextContent());
        m_blocks.clear();
    }
    m_loadedHtml = html;
    m_loadedContent = ReadRichTextControl(*this);
    m_loadedWritten = WriteHtml();
    m_ceiling = std::max<long>(m_maxLength, TextLength());
    m_registeredSteps = 0;
    UpdateToolbar();
    return visible;
}

wxString CustomRichEditorControl::WriteHtml() const {
    const wxRichTextAttr& basic = GetBasicStyle();
    const int plainSize = basic.HasFontPointSize() ? basic.GetFontSize() : 0;
    return RichTextToHtml(ReadRichTextControl(*this), m_blocks, m_loadedContent, plainSize);
}

wxString CustomRichEditorControl::GetEditorHtml() const {
    const wxString written = WriteHtml();
    // An empty editor is always the empty text.
    return written == m_loadedWritten && !written.empty() ? m_loadedHtml : written;
}

RichTextContent CustomRichEditorControl::GetContent() const { return ReadRichTextControl(*this); }

// ------------------------------------------------------------------ pop-up menu

void CustomRichEditorControl::BuildPopupMenu(const std::vector<wxBitmap>& images) {
    struct Entry {
        int id;
        wxString label;
    };
    const Entry entries[] = {
        {ID_POPUP_UNDO, _("Undo\tCtrl+Z")}, {ID_POPUP_REDO, _("Redo\tCtrl+Y")},
        {wxID_SEPARATOR, wxString()},       {ID_POPUP_CUT, _("Cut\tCtrl+X")},
        {ID_POPUP_COPY, _("Copy\tCtrl+C")}, {ID_POPUP_PASTE, _("Paste\tCtrl+V")},
        {ID_POPUP_DELETE, _("Delete\tDel")}, {wxID_SEPARATOR, wxString()},
        {ID_POPUP_SELECT_ALL, _("Select All\tCtrl+A")},
    };
    m_popupMenu = new wxMenu;
    size_t image = 0;
    for (const Entry& entry : entries) {
        if (entry.id == wxID_SEPARATOR) {
            m_popupMenu->AppendSeparator();
            continue;
        }
        wxMenuItem* item = new wxMenuItem(m_popupMenu, entry.id, entry.label);
        if (image < images.size() && images[image].IsOk()) item->SetBitmap(images[image]);
        ++image;
        m_popupMenu->Append(item);
    }
    wxAcceleratorEntry keys[] = {
        wxAcceleratorEntry(wxACCEL_CTRL, 'Z', ID_POPUP_UNDO),
        wxAcceleratorEntry(wxACCEL_CTRL, 'Y', ID_POPUP_REDO),
        // Redo has both the keys the text fields take.
        wxAcceleratorEntry(wxACCEL_CTRL | wxACCEL_SHIFT, 'Z', ID_POPUP_REDO),
        wxAcceleratorEntry(wxACCEL_CTRL, 'X', ID_POPUP_CUT),
        wxAcceleratorEntry(wxACCEL_CTRL, 'C', ID_POPUP_COPY),
        wxAcceleratorEntry(wxACCEL_CTRL, 'V', ID_POPUP_PASTE),
        wxAcceleratorEntry(wxACCEL_NORMAL, WXK_DELETE, ID_POPUP_DELETE),
        wxAcceleratorEntry(wxACCEL_CTRL, 'A', ID_POPUP_SELECT_ALL),
        wxAcceleratorEntry(wxACCEL_CTRL, 'B', ID_KEY_BOLD),
        wxAcceleratorEntry(wxACCEL_CTRL, 'I', ID_KEY_ITALIC),
        wxAcceleratorEntry(wxACCEL_CTRL, 'U', ID_KEY_UNDERLINE),
    };
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(keys), keys));
}

long CustomRichEditorControl::ModifyPoPUpMenu(int id, bool enable) {
    VTRACE_SCOPE(kSource, L"CustomRichEditorControl::ModifyPoPUpMenu");
    if (m_popupMenu && m_popupMenu->FindItem(id)) m_popupMenu->Enable(id, enable);
    VTRACE_RETURN(0);
}

long CustomRichEditorControl::ChangeLanguage() {
    VTRACE_SCOPE(kSource, L"CustomRichEditorControl::ChangeLanguage");
    if (m_popupMenu) {
        m_popupMenu->SetLabel(ID_POPUP_UNDO, _("Undo\tCtrl+Z"));
        m_popupMenu->SetLabel(ID_POPUP_REDO, _("Redo\tCtrl+Y"));
        m_popupMenu->SetLabel(ID_POPUP_CUT, _("Cut\tCtrl+X"));
        m_popupMenu->SetLabel(ID_POPUP_COPY, _("Copy\tCtrl+C"));
        m_popupMenu->SetLabel(ID_POPUP_PASTE, _("Paste\tCtrl+V"));
        m_popupMenu->SetLabel(ID_POPUP_DELETE, _("Delete\tDel"));
        m_popupMenu->SetLabel(ID_POPUP_SELECT_ALL, _("Select All\tCtrl+A"));
        // A label that reads the same in both languages keeps its shortcut.
        ShowShortcutNamesAnew(m_popupMenu);
    }
    if (CUndoRedoInfoBase* first = GetRecord(0)) first->SetDescription(UndoText());
    VTRACE_RETURN(0);
}

void CustomRichEditorControl::UpdatePopupMenuStates() {
    if (!m_popupMenu) return;
    m_popupMenu->Enable(ID_POPUP_CUT, CanCut());
    m_popupMenu->Enable(ID_POPUP_COPY, CanCopy());
    m_popupMenu->Enable(ID_POPUP_PASTE, CanPaste());
    m_popupMenu->Enable(ID_POPUP_DELETE, CanDeleteSelection());
}

long CustomRichEditorControl::ShowPopupMenu(int x, int y) {
    VTRACE_SCOPE(kSource, L"CustomRichEditorControl::ShowPopupMenu");
    if (!m_popupMenu) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't Pop Up the right click menu"));
    UpdatePopupMenuStates();
    // Without the sub-menu the pop-up still opens (the failure is traced).
    AppendSpellMenu();
    if (!PopupMenu(m_popupMenu, x, y))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't Pop Up the right click menu"));
    VTRACE_RETURN(0);
}

void CustomRichEditorControl::OnUndoMenu(wxCommandEvent&) { SendFrameCommand(ID_FRAME_UNDO); }
void CustomRichEditorControl::OnRedoMenu(wxCommandEvent&) { SendFrameCommand(ID_FRAME_REDO); }
void CustomRichEditorControl::OnCutMenu(wxCommandEvent&) { Cut(); }
void CustomRichEditorControl::OnCopyMenu(wxCommandEvent&) { Copy(); }
void CustomRichEditorControl::OnPasteMenu(wxCommandEvent&) { Paste(); }
void CustomRichEditorControl::OnDeleteMenu(wxCommandEvent&) { DeleteSelectionOrNext(); }

void CustomRichEditorControl::OnLookKey(wxCommandEvent& event) {
    switch (event.GetId()) {
        case ID_KEY_BOLD: ApplyBoldToSelection(); break;
        case ID_KEY_ITALIC: ApplyItalicToSelection(); break;
        default: ApplyUnderlineToSelection(); break;
    }
    UpdateToolbar();
}

void CustomRichEditorControl::OnSelectAllMenu(wxCommandEvent&) {
    SelectAll();
    UpdateToolbar();
}

void CustomRichEditorControl::SendFrameCommand(int id) {
    // The program's Undo and Redo: the editor's own last change is undone
    // only when it was the program's last step.
    wxWindow* top = wxGetTopLevelParent(this);
    if (!top) return;
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    top->GetEventHandler()->ProcessEvent(command);
}

// ------------------------------------------------------------------ undo

size_t CustomRichEditorControl::DoneSteps() const {
    const wxCommandProcessor* history = GetCommandProcessor();
    if (!history) return 0;
    const wxCommand* current = history->GetCurrentCommand();
    if (!current) return 0;
    const wxList& commands = history->GetCommands();
    size_t after = 0;
    for (wxList::compatibility_iterator node = commands.GetLast(); node; node = node->GetPrevious(), ++after)
        if (node->GetData() == current) return commands.GetCount() - after;
    return 0;
}

long CustomRichEditorControl::RegisterGenericAction() {
    VTRACE_SCOPE(kSource, L"CustomRichEditorControl::RegisterGenericAction");
    RegisterStep();
    VTRACE_RETURN(0);
}

CUndoRedoInfoBase* CustomRichEditorControl::RegisterStep() {
    if (m_applyingUndo) return nullptr;
    EndTyping();
    const size_t done = DoneSteps();
    // Every change the control made since the last step (Backspace, Enter
    // and the like that the toolkit handles alone included) is in a step,
    // so the program's undo and the control's history stay in line.
    if (done <= m_registeredSteps) {
        m_registeredSteps = done;
        return nullptr;
    }
    EditorStep* step = new EditorStep(m_generation, m_registeredSteps, done);
    m_registeredSteps = done;
    if (RegisterActionAbsolute(this, step, UndoText()) < 0) {
        delete step;
        return nullptr;
    }
    return step;
}

void CustomRichEditorControl::RegisterTyped(wxUniChar typed) {
    if (m_applyingUndo) return;
    const bool endsWord = EndsTypedWord(typed);
    // A word begins after the blanks or punctuation that ended the one before.
    const bool newWord = !endsWord && m_typedWordEnd && m_typingHasWord;
    EditorStep* open = newWord ? nullptr : static_cast<EditorStep*>(OpenTypingStep());
    const size_t done = DoneSteps();
    if (open && done > m_registeredSteps) {
        open->after = done;
        m_registeredSteps = done;
    } else {
        m_typingStep = RegisterStep();
        if (!m_typingStep) return;
    }
    if (!endsWord) m_typingHasWord = true;
    m_typedWordEnd = endsWord;
    m_typingPause.StartOnce(kTypingPauseMs);
}

CUndoRedoInfoBase* CustomRichEditorControl::OpenTypingStep() const {
    if (!m_typingStep) return nullptr;
    // Still this editor's newest step, of this text, done, with nothing of
    // the control's history after it and no other action of the program.
    if (GetPositionIndex() + 1 != GetRecordCount() || GetRecord(GetPositionIndex()) != m_typingStep) return nullptr;
    const EditorStep* step = static_cast<const EditorStep*>(m_typingStep);
    if (step->generation != m_generation || step->after != m_registeredSteps || DoneSteps() < m_registeredSteps)
        return nullptr;
    if (!CUndoRedoManager::GetInstance()->IsLatestActionOnlyOf(this)) return nullptr;
    return m_typingStep;
}

void CustomRichEditorControl::EndTyping() {
    m_typingStep = nullptr;
    m_typingHasWord = false;
    m_typedWordEnd = false;
    m_typingPause.Stop();
}

void CustomRichEditorControl::OnTypingPause(wxTimerEvent&) { EndTyping(); }

long CustomRichEditorControl::UndoAction(CUndoRedoInfoBase*) {
    VTRACE_SCOPE(kSource, L"CustomRichEditorControl::UndoAction");
    // The record handed over is the state to return to; the step undone is
    // the one after it.
    const EditorStep* step = dynamic_cast<const EditorStep*>(GetRecord(GetPositionIndex() + 1));
    // A step of a text no longer shown (another product or page) went with
    // that text: nothing of the text shown now is undone in its place.
    if (!step || step->generation != m_generation) VTRACE_RETURN(0);
    EndTyping();
    m_applyingUndo = true;
    size_t done = DoneSteps();
    while (done > step->before && CanUndo()) {
        wxRichTextCtrl::Undo();
        const size_t now = DoneSteps();
        if (now >= done) break;
        done = now;
    }
    m_registeredSteps = done;
    m_applyingUndo = false;
    KeepRestoredText();
    RenewMarksOfRestoredText();
    SetFocus();
    UpdateToolbar();
    VTRACE_RETURN(0);
}

void CustomRichEditorControl::RenewMarksOfRestoredText() {
    // The history keeps text with the marks it had when it changed: a word
    // brought back carries its old mark, even once checking is off.
    CheckSpelling();
}

void CustomRichEditorControl::KeepRestoredText() {
    // Text that undo or redo brings back is the owner's own: the limit
    // check at the release of the key must not cut it again.
    m_ceiling = std::max<long>(m_ceiling, TextLength());
}

long CustomRichEditorControl::RedoAction(CUndoRedoInfoBase* record) {
    VTRACE_SCOPE(kSource, L"CustomRichEditorControl::RedoAction");
    const EditorStep* step = dynamic_cast<const EditorStep*>(record);
    if (!step || step->generation != m_generation) VTRACE_RETURN(0);
    EndTyping();
    m_applyingUndo = true;
    size_t done = DoneSteps();
    while (done < step->after && CanRedo()) {
        wxRichTextCtrl::Redo();
        const size_t now = DoneSteps();
        if (now <= done) break;
        done = now;
    }
    m_registeredSteps = done;
    m_applyingUndo = false;
    KeepRestoredText();
    RenewMarksOfRestoredText();
    SetFocus();
    UpdateToolbar();
    VTRACE_RETURN(0);
}

// ------------------------------------------------------------------ length

long CustomRichEditorControl::TextLength() const { return static_cast<long>(GetValue().length()); }

long CustomRichEditorControl::SelectionLength() const {
    long from = 0, to = 0;
    GetSelection(&from, &to);
    return HasSelection() && to > from ? to - from : 0;
}

long CustomRichEditorControl::Room(bool replacesSelection) const {
    return m_maxLength - (TextLength() - (replacesSelection ? SelectionLength() : 0));
}

void CustomRichEditorControl::EnforceLimit() {
    const long length = TextLength();
    if (length <= m_ceiling) {
        // A text loaded longer than the limit may stay so, but once the
        // owner shortens it, it never grows back past the limit.
        m_ceiling = std::max<long>(m_maxLength, length);
        return;
    }
    Freeze();
    Delete(wxRichTextRange(m_ceiling, length));
    Thaw();
}

void CustomRichEditorControl::TooLong() {
    wxBell();
    Prompts().ShowNotice(this, wxString::Format(_("The text can hold at most %d characters: this does not fit."),
                                               m_maxLength));
}

// ------------------------------------------------------------------ keys, focus, mouse

void CustomRichEditorControl::OnKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_TAB && !event.HasAnyModifiers() && m_tabCallback && m_tabData) {
        m_tabCallback(m_tabData);
        return;
    }
    event.Skip();
}

void CustomRichEditorControl::OnChar(wxKeyEvent& event) {
    // A key that would insert a character does nothing at the limit.
    bool inserts = false;
    if (!event.ControlDown() && !event.AltDown()) {
        const int key = event.GetKeyCode();
        const wxChar unicode = event.GetUnicodeKey();
        inserts = key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_TAB ||
                  (unicode != WXK_NONE && unicode >= 32 && unicode != WXK_DELETE);
    }
    if (inserts && IsEditable() && Room(true) < 1) {
        wxBell();
        return;
    }
    if (inserts && IsEditable()) {
        LeaveMarkBehind();
        LeaveLinkAtItsEnd();
    }
    event.Skip();
}

void CustomRichEditorControl::LeaveMarkBehind() {
    // Typed text (and the paragraph a Return begins) takes the look of the
    // character before it, which right after a misspelt word is the word's
    // mark: the typed word is not checked yet, and a new paragraph would be
    // yellow as a whole, past the reach of the check's clearing.
    // The rest of that look (a colour chosen for what is typed next) stays.
    if (!GetDefaultStyleEx().HasBackgroundColour()) return;
    wxRichTextAttr typing(GetDefaultStyleEx());
    typing.SetFlags(typing.GetFlags() & ~wxTEXT_ATTR_BACKGROUND_COLOUR);
    SetDefaultStyle(typing);
}

void CustomRichEditorControl::LeaveLinkAtItsEnd() {
    // Typed text takes the look of the character before it. At a link's
    // end that would make the words typed after it, and the next line,
    // part of the link: there they are plain text, as in every editor.
    // Inside a link (its next character goes to the same address) typed
    // text stays part of it.
    if (HasSelection()) return;
    wxRichTextAttr typing = IsDefaultStyleShowing() ? wxRichTextAttr(GetDefaultStyleEx()) : AttributesAtCaret();
    if (!typing.HasURL()) return;
    const long point = GetInsertionPoint();
    const wxString text = GetValue();
    if (point >= 0 && point < static_cast<long>(text.length()) && text[point] != wxT('\n')) {
        wxRichTextAttr next;
        if (GetStyle(point, next) && next.HasURL() && next.GetURL() == typing.GetURL()) return;
    }
    typing.SetURL(wxEmptyString);
    typing.SetFlags(typing.GetFlags() & ~(wxTEXT_ATTR_URL | wxTEXT_ATTR_TEXT_COLOUR | wxTEXT_ATTR_FONT_UNDERLINE));
    SetAndShowDefaultStyle(typing);
}

void CustomRichEditorControl::OnKeyUp(wxKeyEvent& event) {
    EnforceLimit();
    if (TextLength() == 0) SetDefaultStyle(wxRichTextAttr());
    // A key that moves the caret or selects ends the typing step; a change
    // the toolkit made alone (Backspace, Delete, Enter) is a step of its own.
    if (!KeepsTyping(event)) EndTyping();
    if (DoneSteps() != m_registeredSteps) RegisterGenericAction();
    UpdateToolbar();
    // The marks are renewed at the end of each word.
    const wxChar typed = event.GetUnicodeKey();
    if (m_spellCheckOn && typed != WXK_NONE && IsWordDelimiter(typed)) CheckSpelling();
    event.Skip();
}

void CustomRichEditorControl::OnCharacterTyped(wxRichTextEvent& event) {
    RegisterTyped(event.GetCharacter());
    event.Skip();
}

void CustomRichEditorControl::OnSetFocus(wxFocusEvent& event) {
    UpdateToolbar();
    event.Skip();
}

void CustomRichEditorControl::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    RegisterGenericAction();
    if (m_lostFocusCallback && m_lostFocusData) m_lostFocusCallback(m_lostFocusData);
}

void CustomRichEditorControl::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    // A drag of text ends in the toolkit's handler, after this one.
    CallAfter([this] {
        EnforceLimit();
        RegisterGenericAction();
        UpdateToolbar();
    });
}

void CustomRichEditorControl::OnRightUp(wxMouseEvent& event) {
    long position = 0;
    m_pointerPosition = -1;
    if (!HasSelection()) {
        const wxTextCtrlHitTestResult hit = HitTest(event.GetPosition(), &position);
        if (hit != wxTE_HT_UNKNOWN) {
            position = std::min<long>(position, GetLastPosition());
            SetInsertionPoint(position);
            // The caret goes in front of the character clicked; the word is
            // the one that character belongs to.
            if (hit == wxTE_HT_ON_TEXT) m_pointerPosition = position;
        }
    }
    ShowPopupMenu(event.GetX(), event.GetY());
    m_pointerPosition = -1;
}

void CustomRichEditorControl::OnContextMenu(wxContextMenuEvent&) {
    // The editor's own menu opens on the button's release; the toolkit's
    // menu never opens.
}

void CustomRichEditorControl::UpdateToolbar() {
    if (m_toolbar) m_toolbar->UpdateToolStates();
}

wxRichTextAttr CustomRichEditorControl::AttributesAtCaret() const {
    // What the text there was given, not the editor's basic style (typed
    // text given the editor's font size would be stored with it).
    wxRichTextAttr attr;
    const_cast<CustomRichEditorControl*>(this)->GetUncombinedStyle(GetAdjustedCaretPosition(GetCaretPosition()),
                                                                   attr);
    // A spell mark is no part of what is typed next.
    attr.SetFlags(attr.GetFlags() & ~wxTEXT_ATTR_BACKGROUND_COLOUR);
    return attr;
}

// ------------------------------------------------------------------ editing actions

void CustomRichEditorControl::Cut() {
    if (!HasSelection() || !CanCut()) return;
    BeginChange();
    wxRichTextCtrl::Cut();
    ForgetClipboardText();
    RegisterGenericAction();
    UpdateToolbar();
}

void CustomRichEditorControl::Copy() {
    wxRichTextCtrl::Copy();
    ForgetClipboardText();
}

bool CustomRichEditorControl::CanPasteKept() const { return IsEditable() && ClipboardOffersText(); }

bool CustomRichEditorControl::CanPaste() const {
    if (!IsEditable()) return false;
    bool text = false;
    if (wxTheClipboard->Open()) {
        text = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
        wxTheClipboard->Close();
    }
    return text;
}

void CustomRichEditorControl::Paste() {
    if (!IsEditable()) return;
    // Text only: pictures and formatting from elsewhere have no place in
    // the stored HTML.
    wxString text;
    if (wxTheClipboard->Open()) {
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data)) text = data.GetText();
        }
        wxTheClipboard->Close();
    }
    text.Replace(wxT("\r\n"), wxT("\n"));
    text.Replace(wxT("\r"), wxT("\n"));
    if (text.empty()) return;
    const long room = Room(true);
    if (room < 1) {
        wxBell();
        return;
    }
    if (static_cast<long>(text.length()) > room) text.Truncate(room);
    BeginChange();
    BeginBatchUndo(wxT("Paste"));
    if (HasSelection()) DeleteSelection();
    WriteText(text);
    EndBatchUndo();
    RegisterGenericAction();
    UpdateToolbar();
}

bool CustomRichEditorControl::ApplyToSelection(const std::function<bool()>& apply) {
    // Without a selection only what is typed next changes: no step, but
    // what is typed in the new look is a step of its own.
    if (!HasSelection()) {
        EndTyping();
        return apply();
    }
    BeginChange();
    const bool result = apply();
    RegisterGenericAction();
    UpdateToolbar();
    return result;
}

bool CustomRichEditorControl::ApplyBoldToSelection() {
    return ApplyToSelection([this] { return wxRichTextCtrl::ApplyBoldToSelection(); });
}

bool CustomRichEditorControl::ApplyItalicToSelection() {
    return ApplyToSelection([this] { return wxRichTextCtrl::ApplyItalicToSelection(); });
}

bool CustomRichEditorControl::ApplyUnderlineToSelection() {
    return ApplyToSelection([this] { return wxRichTextCtrl::ApplyUnderlineToSelection(); });
}

void CustomRichEditorControl::DeleteSelectionOrNext() {
    if (HasSelection()) {
        BeginChange();
        DeleteSelection();
        RegisterGenericAction();
    } else {
        const long point = GetInsertionPoint();
        if (point < GetLastPosition()) {
            BeginChange();
            Delete(wxRichTextRange(point, point + 1));
            RegisterGenericAction();
        }
    }
    UpdateToolbar();
}

wxRichTextAttr CustomRichEditorControl::LinkAttributes(const wxString& address) {
    wxRichTextAttr link;
    link.SetTextColour(wxColour(0, 0, 255));
    link.SetFontUnderlined(true);
    link.SetURL(address);
    return link;
}

void CustomRichEditorControl::StyleSelection(const wxRichTextAttr& attr, const wxString& batchName) {
    // Each selected character keeps its other attributes; the caret and the
    // selection stay where they were.
    long from = 0, to = 0;
    GetSelection(&from, &to);
    const long point = GetInsertionPoint();
    BeginChange();
    BeginBatchUndo(batchName);
    SetStyleEx(wxRichTextRange(from, to), attr, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    EndBatchUndo();
    SetInsertionPoint(point);
    SetSelection(from, to);
}

void CustomRichEditorControl::ApplyTextColour() {
    wxColour chosen;
    if (!Prompts().ChooseColour(this, *wxBLACK, chosen)) return;
    ApplyTextColour(chosen);
}

void CustomRichEditorControl::ApplyTextColour(const wxColour& colour) {
    if (!colour.IsOk()) return;
    wxRichTextAttr attr;
    attr.SetTextColour(colour);
    ApplyCharacterStyle(attr, wxT("Appling Color"));
}

void CustomRichEditorControl::ApplyFontSize(int points) {
    if (points <= 0) return;
    wxRichTextAttr attr;
    attr.SetFontPointSize(points);
    ApplyCharacterStyle(attr, wxT("Change size"));
}

void CustomRichEditorControl::ApplyCharacterStyle(const wxRichTextAttr& attr, const wxString& batchName) {
    if (HasSelection()) {
        StyleSelection(attr, batchName);
        SetFocus();
        RegisterGenericAction();
    } else {
        // Only what is typed next; nothing to undo, but what is typed in
        // the new look is a step of its own.
        EndTyping();
        wxRichTextAttr typing = AttributesAtCaret();
        typing.Apply(attr);
        SetDefaultStyle(typing);
        SetFocus();
    }
    UpdateToolbar();
}

void CustomRichEditorControl::InsertUrl() {
    InsertUrl(Prompts().AskText(this, _("Insert URL"), _("URL:"), wxT("http://")));
}

bool CustomRichEditorControl::InsertUrl(const wxString& answer) {
    wxString address = answer;
    address.Replace(wxT("\r"), wxEmptyString);
    address.Replace(wxT("\n"), wxEmptyString);
    if (address.empty()) return false;
    const wxRichTextAttr link = LinkAttributes(address);
    if (HasSelection()) {
        StyleSelection(link, wxT("Inserting URL"));
    } else {
        if (Room(false) < static_cast<long>(address.length())) {
            TooLong();
            return false;
        }
        BeginChange();
        BeginBatchUndo(wxT("Inserting URL"));
        BeginStyle(link);
        WriteText(address);
        EndStyle();
        EndBatchUndo();
    }
    SetFocus();
    RegisterGenericAction();
    UpdateToolbar();
    return true;
}

void CustomRichEditorControl::RemoveUrl() {
    if (!HasSelection()) return;
    long from = 0, to = 0;
    GetSelection(&from, &to);
    const wxRichTextRange range(from, to);
    wxRichTextAttr link;
    link.SetURL(wxT("-"));
    wxRichTextAttr plain;
    plain.SetTextColour(GetBasicStyle().HasTextColour() ? GetBasicStyle().GetTextColour() : *wxBLACK);
    plain.SetFontUnderlined(false);
    BeginChange();
    BeginBatchUndo(wxT("Removing URL"));
    SetStyleEx(range, link,
               wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY | wxRICHTEXT_SETSTYLE_REMOVE);
    SetStyleEx(range, plain, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    EndBatchUndo();
    RegisterGenericAction();
    UpdateToolbar();
}

void CustomRichEditorControl::InsertHtml() { InsertHtml(Prompts().AskHtml(this)); }

bool CustomRichEditorControl::InsertHtml(const wxString& html) {
    // Markers inside the HTML would end the block early; the generator
    // removes them anyway.
    wxString raw = html;
    raw.Replace(wxT("[[["), wxEmptyString);
    raw.Replace(wxT("]]]"), wxEmptyString);
    raw.Replace(wxT("\r\n"), wxT("\n"));
    raw.Replace(wxT("\r"), wxT("\n"));
    if (raw.empty()) return false;
    const wxString block = wxT("[[[") + raw + wxT("]]]");
    if (Room(false) < static_cast<long>(block.length())) {
        TooLong();
        return false;
    }
    BeginChange();
    SetDefaultStyle(wxRichTextAttr());
    BeginBatchUndo(wxT("Insert HTML"));
    WriteText(block);
    EndBatchUndo();
    RegisterGenericAction();
    SetFocus();
    UpdateToolbar();
    return true;
}

void CustomRichEditorControl::OnUrlClicked(wxTextUrlEvent& event) {
    if (HasSelection()) {
        event.Skip();
        return;
    }
    // The link's characters: every neighbour with the same target.
    const long clicked = event.GetURLStart();
    wxRichTextAttr attr;
    GetStyle(clicked, attr);
    const wxString target = attr.GetURL();
    const long last = GetLastPosition();
    long from = clicked, to = clicked + 1;
    auto sameLink = [&](long position) {
        wxRichTextAttr at;
        return GetStyle(position, at) && at.HasURL() && at.GetURL() == target;
    };
    while (from > 0 && sameLink(from - 1)) --from;
    while (to < last && sameLink(to)) ++to;

    const wxString answer = Prompts().AskText(this, _("Edit URL"), _("URL:"), target);
    SetSelection(from, to);
    wxString address = answer;
    address.Replace(wxT("\n"), wxEmptyString);
    if (!address.empty()) {
        StyleSelection(LinkAttributes(address), wxT("Editing URl"));
        RegisterGenericAction();
    }
    SetFocus();
    UpdateToolbar();
    event.Skip();
}

// ------------------------------------------------------------------ spelling

long CustomRichEditorControl::CheckSpelling() {
    VTRACE_SCOPE(kSource, L"CustomRichEditorControl::CheckSpelling");
    // The words as the owner wrote them: the markup of raw HTML is none.
    const wxString text = TextWithoutMarkup(GetValue());
    const long length = static_cast<long>(text.length());
    // Marks are character styles outside the control's history: they never
    // become an undo step, and the stored HTML has no background colours.
    const int flags = wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY;
    wxRichTextAttr white;
    white.SetBackgroundColour(*wxWHITE);
    wxRichTextAttr yellow;
    yellow.SetBackgroundColour(wxColour(255, 255, 0));
    Freeze();
    // Whole ranges, never one character at a time: the text is cleared in
    // one go and only the misspelt words are marked again.
    if (length > 0) SetStyleEx(wxRichTextRange(0, length), white, flags);
    // A paragraph that took a mark as its own look (begun right behind a
    // marked word) draws it under its whole width and under all it holds:
    // no paragraph carries a background, the stored HTML gives it none.
    bool paragraphsCleared = false;
    for (wxRichTextObjectList::compatibility_iterator node = GetBuffer().GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        wxRichTextParagraph* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (!paragraph || !paragraph->GetAttributes().HasBackgroundColour()) continue;
        wxRichTextAttr& look = paragraph->GetAttributes();
        look.SetFlags(look.GetFlags() & ~wxTEXT_ATTR_BACKGROUND_COLOUR);
        paragraphsCleared = true;
    }
    if (m_spellCheckOn) {
        SpellChecker* checker = SpellChecker::GetInstance();
        for (const std::pair<long, long>& word : SplitAtDelimiters(text)) {
            if (word.second > word.first && !checker->IsWordCorrect(text.Mid(word.first, word.second - word.first)))
                SetStyleEx(wxRichTextRange(word.first, word.second), yellow, flags);
        }
    } else {
        SetBackgroundColour(*wxWHITE);
    }
    // Styles set outside the control's history split the text without
    // measuring the new pieces: unmeasured, a marked word would be drawn
    // above its line with its top cut off.
    if (length > 0 || paragraphsCleared) {
        GetBuffer().Invalidate(wxRICHTEXT_ALL);
        LayoutContent();
    }
    Thaw();
    Refresh();
    VTRACE_RETURN(0);
}

void CustomRichEditorControl::SetSpellCheck(bool on) {
    m_spellCheckOn = on;
    CheckSpelling();
    UpdateToolbar();
}

bool CustomRichEditorControl::SpellWord(long& from, long& to, wxString& word, long position) const {
    if (HasSelection()) {
        // What the owner selected is the word, as it stands.
        GetSelection(&from, &to);
        word = GetValue().Mid(from, to - from);
        return to > from;
    }
    // The character just before the caret: the caret behind a word (or on
    // the delimiter after it) finds that word; inside markup there is none.
    const wxString text = TextWithoutMarkup(GetValue());
    if (position < 0) position = GetCaretPosition();
    if (!FindWordAround(text, position, from, to)) return false;
    word = text.Mid(from, to - from);
    return true;
}

long CustomRichEditorControl::AppendSpellMenu() {
    VTRACE_SCOPE(kSource, L"CustomRichEditorControl::AppendSpellMenu");
    if (!m_popupMenu) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Right Click Menu not initialized"));
    if (EraseSpellMenu() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't erase the previous suggestion from menu"));

    wxMenu* menu = new wxMenu;
    menu->Append(ID_SPELL_TOGGLE, m_spellCheckOn ? _("Done") : _("Check Spelling"));
    m_popupMenu->Bind(wxEVT_MENU, &CustomRichEditorControl::OnSpellingToggle, this, ID_SPELL_TOGGLE);
    menu->AppendSeparator();

    SpellChecker* checker = SpellChecker::GetInstance();
    wxArrayString suggestions;
    bool correct = false;
    m_spellTarget = SpellTarget();
    long from = 0, to = 0;
    wxString word;
    if (HasSelection()) {
        SpellWord(from, to, word);
        checker->GetSuggestions(word, suggestions);
        correct = checker->IsWordCorrect(word);
    } else {
        const wxString text = TextWithoutMarkup(GetValue());
        const long position = m_pointerPosition >= 0 ? m_pointerPosition : GetCaretPosition();
        checker->GetSuggestionsAt(text, position, suggestions);
        correct = checker->IsWordCorrectAt(text, position);
        SpellWord(from, to, word, position);
    }
    if (!word.empty()) {
        m_spellTarget.valid = true;
        m_spellTarget.generation = m_generation;
        m_spellTarget.from = from;
        m_spellTarget.to = to;
        m_spellTarget.word = word;
    }

    if (!suggestions.empty()) {
        const size_t shown = std::min<size_t>(suggestions.size(), 5);
        for (size_t i = 0; i < shown; ++i) {
            const int id = ID_SPELL_SUGGESTION + static_cast<int>(i);
            menu->Append(id, suggestions[i]);
            m_popupMenu->Bind(wxEVT_MENU, &CustomRichEditorControl::OnSuggestionChosen, this, id);
        }
    } else {
        menu->Append(ID_SPELL_SUGGESTION, _("No spell suggestions"));
        menu->Enable(ID_SPELL_SUGGESTION, false);
    }
    menu->AppendSeparator();
    menu->Append(ID_SPELL_ADD, _("Add Word"));
    menu->Append(ID_SPELL_IGNORE, _("Ignore Word"));
    if (correct) {
        menu->Enable(ID_SPELL_ADD, false);
        menu->Enable(ID_SPELL_IGNORE, false);
    } else {
        // Bound once: a second binding would add the word twice.
        m_popupMenu->Unbind(wxEVT_MENU, &CustomRichEditorControl::OnAddWord, this, ID_SPELL_ADD);
        m_popupMenu->Unbind(wxEVT_MENU, &CustomRichEditorControl::OnIgnoreWord, this, ID_SPELL_IGNORE);
        m_popupMenu->Bind(wxEVT_MENU, &CustomRichEditorControl::OnAddWord, this, ID_SPELL_ADD);
        m_popupMenu->Bind(wxEVT_MENU, &CustomRichEditorControl::OnIgnoreWord, this, ID_SPELL_IGNORE);
    }
    m_popupMenu->InsertSeparator(0);
    m_popupMenu->Insert(0, ID_SPELL_MENU, _("Spelling"), menu);
    VTRACE_RETURN(0);
}

long CustomRichEditorControl::EraseSpellMenu() {
    VTRACE_SCOPE(kSource, L"CustomRichEditorControl::EraseSpellMenu");
    if (!m_popupMenu) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Right Click Menu not initialized"));
    if (m_popupMenu->FindItem(ID_SPELL_MENU)) {
        for (int id = ID_SPELL_SUGGESTION; id <= ID_SPELL_SUGGESTION_LAST; ++id)
            if (m_popupMenu->FindItem(id))
                m_popupMenu->Unbind(wxEVT_MENU, &CustomRichEditorControl::OnSuggestionChosen, this, id);
        m_popupMenu->Unbind(wxEVT_MENU, &CustomRichEditorControl::OnSpellingToggle, this, ID_SPELL_TOGGLE);
        m_popupMenu->Destroy(ID_SPELL_MENU);
        if (m_popupMenu->GetMenuItemCount() > 0 && m_popupMenu->FindItemByPosition(0)->IsSeparator())
            m_popupMenu->Destroy(m_popupMenu->FindItemByPosition(0));
    }
    VTRACE_RETURN(0);
}

void CustomRichEditorControl::OnSpellingToggle(wxCommandEvent&) { SetSpellCheck(!m_spellCheckOn); }

void CustomRichEditorControl::OnSuggestionChosen(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id < ID_SPELL_SUGGESTION || id > ID_SPELL_SUGGESTION_LAST) {
        event.Skip();
        return;
    }
    wxMenuItem* item = m_popupMenu ? m_popupMenu->FindItem(id) : nullptr;
    if (!item) return;
    const wxString suggestion = item->GetItemLabelText();
    // The word the suggestion was offered for, where it was: never the word
    // the caret happens to be at now, and nothing when the text has changed
    // under it since the menu was built.
    const SpellTarget target = m_spellTarget;
    const wxString text = GetValue();
    if (!target.valid || target.generation != m_generation || target.to > static_cast<long>(text.length()) ||
        text.Mid(target.from, target.to - target.from) != target.word) {
        event.Skip();
        return;
    }
    if (Room(false) < static_cast<long>(suggestion.length()) - (target.to - target.from)) {
        TooLong();
        return;
    }
    BeginChange();
    Freeze();
    BeginBatchUndo(wxT("Spell Correction"));
    // The suggestion takes the look of the word it replaces, without a mark.
    wxRichTextAttr look;
    GetUncombinedStyle(target.from, look);
    look.SetFlags(look.GetFlags() & ~wxTEXT_ATTR_BACKGROUND_COLOUR);
    Delete(wxRichTextRange(target.from, target.to));
    SetInsertionPoint(target.from);
    BeginStyle(look);
    WriteText(suggestion);
    EndStyle();
    EndBatchUndo();
    Thaw();
    m_spellTarget = SpellTarget();
    RegisterGenericAction();
    if (m_spellCheckOn) CheckSpelling();
    UpdateToolbar();
}

// Ignore Word and Add Word act on the word the menu was built for.
void CustomRichEditorControl::OnIgnoreWord(wxCommandEvent&) {
    SpellChecker* checker = SpellChecker::GetInstance();
    if (m_spellTarget.valid && !checker->IsWordCorrect(m_spellTarget.word)) checker->IgnoreWord(m_spellTarget.word);
    CheckSpelling();
}

void CustomRichEditorControl::OnAddWord(wxCommandEvent&) {
    SpellChecker* checker = SpellChecker::GetInstance();
    if (m_spellTarget.valid) checker->AddWord(m_spellTarget.word);
    CheckSpelling();
}

// ------------------------------------------------------------------ converter

CRichTextHtmlConverter* CRichTextHtmlConverter::GetInstance() {
    static CRichTextHtmlConverter converter;
    return &converter;
}

wxString CRichTextHtmlConverter::GetEditorHtml(const CustomRichEditorControl* editor) const {
    return editor ? editor->GetEditorHtml() : wxString();
}

bool CRichTextHtmlConverter::SetEditorHtml(CustomRichEditorControl* editor, const wxString& html) const {
    return editor ? editor->SetEditorHtml(html) : false;
}

}  // namespace vostrell
