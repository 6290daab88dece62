// The editor view with its tool bar, the insert-HTML dialog and spell
// checking in the editor, driven under Xvfb: tools and the size box as the
// owner uses them, the dialog answered through the toolkit's modal hook,
// misspelt words marked over Debian's English dictionary.
#include "controls/GridTestSupport.h"
#include "dialogs/HTMLDialog.h"
#include "dialogs/WarningDialog.h"
#include "foundation/UndoRedoManager.h"
#include "richtext/RichEditorView.h"
#include "richtext/SpellChecker.h"
#include "support/EventWaits.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/textfile.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <cstring>
#include <functional>
#include <vector>

namespace vostrell {
namespace test {
namespace {

void Pump(int millis = 80) { PumpFor(std::chrono::milliseconds(millis)); }

// A right click at `screen` opens the editor's pop-up menu, which runs a loop
// of its own; once the menu shows, `onShown` runs and `keys` are typed into
// it one by one, then Escapes until it has closed. The keys wait for the
// menu: on a slow machine (sanitizers) the menu shows late, and a key typed
// before it went to the editor and left the menu open for ever.
void RightClickAndType(wxWindow* editor, const wxPoint& screen, const std::vector<int>& keys,
                       const std::function<void()>& onShown = {}) {
    bool shown = false, closed = false;
    size_t next = 0;
    int escapes = 0;
    auto onOpen = [&](wxMenuEvent& event) {
        shown = true;
        event.Skip();
    };
    auto onClose = [&](wxMenuEvent& event) {
        // The spelling sub-menu closes too: only the pop-up's own counts.
        if (event.GetMenu() && !event.GetMenu()->GetParent()) closed = true;
        event.Skip();
    };
    editor->Bind(wxEVT_MENU_OPEN, onOpen);
    editor->Bind(wxEVT_MENU_CLOSE, onClose);
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!shown || closed) return;
        if (next == 0 && onShown) onShown();
        if (next < keys.size()) {
            wxUIActionSimulator().Char(keys[next++]);
        } else if (escapes < 10) {
            ++next;
            ++escapes;
            wxUIActionSimulator().Char(WXK_ESCAPE);
        }
    });
    timer.Start(150);
    wxUIActionSimulator mouse;
    mouse.MouseMove(screen);
    PumpFor(std::chrono::milliseconds(50));
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(PumpUntil([&] { return closed; }, std::chrono::seconds(60))) << "the pop-up menu never closed";
    timer.Stop();
    editor->Unbind(wxEVT_MENU_OPEN, onOpen);
    editor->Unbind(wxEVT_MENU_CLOSE, onClose);
    PumpFor(std::chrono::milliseconds(200));
}

int UndoSteps() {
    int undo = -1, redo = 0;
    wxArrayString undos, redos;
    CUndoRedoManager::GetInstance()->GetActionsDescriptions(undo, undos, redo, redos, false);
    return undo;
}

// Types the HTML into the dialog and closes it with the given button.
class TypedHtml : public wxExpectModalBase<HTMLDialog, TypedHtml> {
public:
    TypedHtml(const wxString& html, int button) : m_html(html), m_button(button) {}

protected:
    int OnInvoked(HTMLDialog* dialog) const override {
        dialog->GetTextField()->SetValue(m_html);
        return m_button;
    }

private:
    wxString m_html;
    int m_button;
};

class SeenWarning : public wxExpectModalBase<WarningDialog, SeenWarning> {
public:
    explicit SeenWarning(wxString* message) : m_message(message) {}

protected:
    int OnInvoked(WarningDialog* dialog) const override {
        *m_message = dialog->m_messageText->GetLabelText();
        return wxYES;
    }

private:
    wxString* m_message;
};

// Answers the link tool's question with an address.
class AnsweredAddress : public wxExpectModalBase<wxTextEntryDialog, AnsweredAddress> {
public:
    explicit AnsweredAddress(const wxString& address) : m_address(address) {}

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override {
        dialog->SetValue(m_address);
        return wxID_OK;
    }

private:
    wxString m_address;
};

class RichEditorViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        CUndoRedoManager* manager = CUndoRedoManager::GetInstance();
        manager->Init(nullptr, nullptr);
        manager->EnableRegisterActions(true);
        SpellChecker* checker = SpellChecker::GetInstance();
        checker->SetFolders(m_dir.File(wxT("dict")), {wxT("/usr/share/hunspell")}, Personal());
        checker->Init();

        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Editor view"), wxPoint(30, 30), wxSize(700, 420));
        m_frame->Bind(wxEVT_MENU, [](wxCommandEvent&) { CUndoRedoManager::GetInstance()->Undo(); },
                      CustomRichEditorControl::ID_FRAME_UNDO);
        std::vector<wxBitmap> popup(7, wxBitmap(16, 16)), tools(12, wxBitmap(16, 16));
        m_view = new CRichEditorView(m_frame, nullptr, wxPoint(0, 0), wxSize(660, 360), wxEmptyString, 15000,
                                     popup, tools, nullptr, nullptr);
        m_frame->Show();
        m_view->LayoutControls();
        Pump(300);
        m_prompts.reset(new CHtmlDialogPrompts);
        Editor()->SetPrompts(m_prompts.get());
    }
    void TearDown() override {
        m_frame->Destroy();
        Pump(50);
        delete SpellChecker::GetInstance();
        CUndoRedoManager::GetInstance()->Done();
    }

    wxString Personal() const { return m_dir.File(wxT("Tester.dic")); }
    CustomRichEditorControl* Editor() const { return m_view->GetEditor(); }
    // The editor's window as it is drawn now, read back through its DC.
    wxBitmap EditorAsDrawn() const {
        Editor()->Update();
        const wxSize size = Editor()->GetClientSize();
        wxBitmap bitmap(size);
        wxMemoryDC memory(bitmap);
        wxClientDC screen(Editor());
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
        memory.SelectObject(wxNullBitmap);
        return bitmap;
    }
    CRichEditorToolbar* Bar() const { return m_view->GetToolbar(); }
    // A click on the tool, where GTK placed it on the bar.
    void Click(int tool) {
        GtkWidget* widget = static_cast<GtkWidget*>(Bar()->GetHandle());
        GtkWidget* bar = widget;
        while (bar && !GTK_IS_TOOLBAR(bar) && GTK_IS_BIN(bar)) bar = gtk_bin_get_child(GTK_BIN(bar));
        ASSERT_TRUE(bar && GTK_IS_TOOLBAR(bar));
        GtkWidget* item = GTK_WIDGET(gtk_toolbar_get_nth_item(GTK_TOOLBAR(bar), Bar()->GetToolPos(tool)));
        ASSERT_NE(nullptr, item);
        GtkAllocation box;
        gtk_widget_get_allocation(item, &box);
        int x = 0, y = 0;
        ASSERT_TRUE(gtk_widget_translate_coordinates(item, widget, box.width / 2, box.height / 2, &x, &y));
        wxUIActionSimulator mouse;
        mouse.MouseMove(Bar()->GetScreenPosition() + wxPoint(x, y));
        Pump(50);
        mouse.MouseClick();
        Pump(200);
    }
    void ChooseSize(const wxString& size) {
        wxComboBox* box = Bar()->GetFontSizeBox();
        box->SetStringSelection(size);
        wxCommandEvent event(wxEVT_COMBOBOX, CRichEditorToolbar::ID_FONT_SIZE);
        event.SetEventObject(box);
        event.SetString(size);
        box->ProcessWindowEvent(event);
        Pump();
    }
    // Picks an entry of the pop-up menu as a person does once it is open.
    void Choose(int id) {
        wxMenu* menu = Editor()->GetPopupMenu();
        ASSERT_NE(nullptr, menu->FindItem(id));
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(menu);
        menu->ProcessEvent(event);
        Pump();
    }
    wxColour Background(long position) {
        wxRichTextAttr attr;
        Editor()->GetStyle(position, attr);
        return attr.HasBackgroundColour() ? attr.GetBackgroundColour() : *wxWHITE;
    }

    TempDir m_dir;
    wxFrame* m_frame = nullptr;
    CRichEditorView* m_view = nullptr;
    std::unique_ptr<CHtmlDialogPrompts> m_prompts;
};

TEST_F(RichEditorViewTest, TheEditorSitsUnderTheBarOrFillsTheViewWhenTheBarLivesElsewhere) {
    const wxSize client = m_view->GetClientSize();
    EXPECT_EQ(wxPoint(0, 30), Editor()->GetPosition());
    EXPECT_EQ(wxSize(client.x, client.y - 30), Editor()->GetSize());
    EXPECT_EQ(Bar()->GetParent(), m_view);

    wxWindow* holder = new wxWindow(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(660, 30));
    auto* other = new CRichEditorView(m_frame, holder, wxPoint(0, 40), wxSize(400, 200), wxEmptyString, 15000,
                                      {}, {}, nullptr, nullptr);
    other->LayoutControls();
    EXPECT_EQ(holder, other->GetToolbar()->GetParent());
    EXPECT_EQ(wxPoint(0, 0), other->GetEditor()->GetPosition());
    EXPECT_EQ(other->GetClientSize(), other->GetEditor()->GetSize());
    EXPECT_TRUE(other->ShowToolbar(false));
    EXPECT_FALSE(other->GetEditor()->IsEnabled());
    EXPECT_FALSE(other->GetToolbar()->IsShown());
    other->Destroy();  // takes its bar out of the holder
    EXPECT_EQ(0u, holder->GetChildren().GetCount());
    holder->Destroy();
}

TEST_F(RichEditorViewTest, ToolsFormatTheSelectionAndShowItsState) {
    Editor()->SetEditorHtml(wxT("<span>plain bold</span>"));
    Editor()->SetSelection(6, 10);
    Click(CRichEditorToolbar::ID_BOLD);
    EXPECT_TRUE(Bar()->GetToolState(CRichEditorToolbar::ID_BOLD));
    EXPECT_EQ(1, UndoSteps());
    // A mixed selection is not bold throughout.
    Editor()->SetSelection(0, 10);
    Bar()->UpdateToolStates();
    EXPECT_FALSE(Bar()->GetToolState(CRichEditorToolbar::ID_BOLD));
    Editor()->SetSelection(6, 10);
    Bar()->UpdateToolStates();
    EXPECT_TRUE(Bar()->GetToolState(CRichEditorToolbar::ID_BOLD));
    EXPECT_TRUE(Bar()->GetToolEnabled(CRichEditorToolbar::ID_CUT));

    // Size 18 on the selection; the box shows the size at the caret.
    ChooseSize(wxT("18"));
    wxRichTextAttr attr;
    Editor()->GetStyle(7, attr);
    EXPECT_EQ(18, attr.GetFontSize());
    EXPECT_EQ(2, UndoSteps());
    Editor()->SelectNone();
    Editor()->SetInsertionPoint(8);
    Bar()->UpdateToolStates();
    EXPECT_EQ(wxT("18"), Bar()->GetFontSizeBox()->GetValue());
    EXPECT_FALSE(Bar()->GetToolEnabled(CRichEditorToolbar::ID_CUT));
    test::Screenshot(m_frame, wxT("editor_view_bold_18"));
}

// The Paste tool keeps the clipboard's last answer instead of asking it on
// every change of the text; each change of the clipboard, by another field's
// Copy or by the editor's own tools, must still reach the tool.
TEST_F(RichEditorViewTest, ThePasteToolFollowsEveryChangeOfTheClipboard) {
    auto setClipboard = [](const wxChar* text) {
        wxClipboardLocker locker;
        ASSERT_TRUE(!!locker);
        if (text)
            wxTheClipboard->SetData(new wxTextDataObject(text));
        else
            wxTheClipboard->Clear();
    };
    auto pasteEnabled = [this] {
        Pump(200);
        Bar()->UpdateToolStates();
        return Bar()->GetToolEnabled(CRichEditorToolbar::ID_PASTE);
    };
    Editor()->SetEditorHtml(wxT("<span>some words</span>"));
    setClipboard(nullptr);
    EXPECT_FALSE(pasteEnabled()) << "an empty clipboard";
    setClipboard(wxT("copied elsewhere"));
    EXPECT_TRUE(pasteEnabled()) << "text copied in another field";
    setClipboard(nullptr);
    EXPECT_FALSE(pasteEnabled()) << "the clipboard emptied again";

    // The owner selects a word and clicks Copy: Paste can take it at once.
    Editor()->SetSelection(0, 4);
    Bar()->UpdateToolStates();
    Click(CRichEditorToolbar::ID_COPY);
    EXPECT_TRUE(Bar()->GetToolEnabled(CRichEditorToolbar::ID_PASTE));
    Editor()->SelectNone();
    Editor()->SetInsertionPoint(Editor()->GetLastPosition());
    Click(CRichEditorToolbar::ID_PASTE);
    EXPECT_EQ(wxT("some wordssome"), Editor()->GetValue());
    test::Screenshot(m_frame, wxT("editor_view_pasted"));
}

// Each answer of the dialog: what the editor inserts and whether the owner
// is warned of unbalanced angle brackets.
TEST_F(RichEditorViewTest, InsertHtmlWarnsOfUnbalancedBracketsAndInsertsTheTextAnyway) {
    struct Case {
        const char* name;
        wxString typed;
        int button;
        bool warned;
        wxString inserted;
    };
    const Case cases[] = {
        {"balanced", wxT("<b>bold</b>"), wxID_OK, false, wxT("[[[<b>bold</b>]]]")},
        {"one <", wxT("a < b"), wxID_OK, true, wxT("[[[a < b]]]")},
        {"mismatched tags", wxT("<b>x</i>"), wxID_OK, false, wxT("[[[<b>x</i>]]]")},
        {"empty", wxEmptyString, wxID_OK, false, wxEmptyString},
        {"cancelled", wxT("<i>typed</i>"), wxID_CANCEL, false, wxEmptyString},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor()->SetEditorHtml(wxString());
        wxString warning;
        if (c.warned) {
            wxTEST_DIALOG(Click(CRichEditorToolbar::ID_HTML), TypedHtml(c.typed, c.button),
                          SeenWarning(&warning));
        } else {
            wxTEST_DIALOG(Click(CRichEditorToolbar::ID_HTML), TypedHtml(c.typed, c.button));
        }
        EXPECT_EQ(c.inserted, Editor()->GetValue());
        EXPECT_EQ(c.warned, warning.Contains(wxT("You have some unclosed tags. Please check your source.")));
    }
    // The raw block is stored as written.
    Editor()->SetEditorHtml(wxString());
    wxString warning;
    wxTEST_DIALOG(Click(CRichEditorToolbar::ID_HTML), TypedHtml(wxT("a < b"), wxID_OK), SeenWarning(&warning));
    EXPECT_TRUE(Editor()->GetEditorHtml().Contains(wxT("[[[a < b]]]"))) << Editor()->GetEditorHtml();
}

TEST_F(RichEditorViewTest, MisspeltWordsAreMarkedAndTheMarksNeverStored) {
    ASSERT_TRUE(SpellChecker::GetInstance()->IsWordCorrect(wxT("cat"))) << "install hunspell-en-us";
    Editor()->SetEditorHtml(wxT("<span>teh cat</span>"));
    const wxString stored = Editor()->GetEditorHtml();
    Click(CRichEditorToolbar::ID_SPELLING);
    ASSERT_TRUE(Editor()->IsSpellCheckOn());
    EXPECT_TRUE(Bar()->GetToolState(CRichEditorToolbar::ID_SPELLING));
    for (long i = 0; i < 3; ++i) EXPECT_EQ(wxColour(255, 255, 0), Background(i)) << i;
    EXPECT_EQ(*wxWHITE, Background(3));
    for (long i = 4; i < 7; ++i) EXPECT_EQ(*wxWHITE, Background(i)) << i;
    // Neither the stored HTML nor the undo history sees a mark.
    EXPECT_EQ(stored, Editor()->GetEditorHtml());
    EXPECT_EQ(0, UndoSteps());

    // Typing a separator checks again: a new misspelt word is marked.
    Editor()->SetInsertionPointEnd();
    Editor()->WriteText(wxT(" wrod"));
    wxKeyEvent key(wxEVT_KEY_UP);
    key.m_keyCode = ',';
    key.m_uniChar = ',';
    Editor()->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(wxColour(255, 255, 0), Background(9));
    EXPECT_FALSE(Editor()->GetEditorHtml().Contains(wxT("background")));

    // Off: every character white again.
    Editor()->AppendSpellMenu();
    Choose(CustomRichEditorControl::ID_SPELL_TOGGLE);
    EXPECT_FALSE(Editor()->IsSpellCheckOn());
    for (long i = 0; i < 11; ++i) EXPECT_EQ(*wxWHITE, Background(i)) << i;
}

// What is no word (an emoji, a bullet, an arrow, a lone unit) is passed
// over: only the misspelt word is marked.
TEST_F(RichEditorViewTest, TheSpellingCheckPassesOverWhatIsNoWord) {
    ASSERT_TRUE(SpellChecker::GetInstance()->IsWordCorrect(wxT("cat"))) << "install hunspell-en-us";
    const wxString text = wxString::FromUTF8("\xF0\x9F\x8C\xB1 cat \xE2\x80\xA2 2 m long, 5 m\xC2\xB2 \xE2\x86\x92 teh");
    Editor()->SetEditorHtml(wxT("<span>") + text + wxT("</span>"));
    Click(CRichEditorToolbar::ID_SPELLING);
    ASSERT_TRUE(Editor()->IsSpellCheckOn());
    const long misspelt = long(text.Find(wxT("teh")));
    for (long i = 0; i < long(text.length()); ++i) {
        const bool marked = i >= misspelt && i < misspelt + 3;
        EXPECT_EQ(marked ? wxColour(255, 255, 0) : *wxWHITE, Background(i)) << i << " '" << wxString(text[i]) << "'";
    }
}

// Words as owners write them in English and Spanish, beside emoji, the
// quotation marks of either language, "¡", "¿", the ellipsis and dashes, and
// inside HTML inserted with the tool: only the misspelt words are marked,
// never a correct word for the mark beside it and never a tag name.
TEST_F(RichEditorViewTest, OnlyMisspeltWordsAreMarkedBesideMarksOfEveryLanguageAndInsideMarkup) {
    ASSERT_TRUE(SpellChecker::GetInstance()->IsWordCorrect(wxT("hello"))) << "install hunspell-en-us";
    struct Case {
        const char* name;
        const wchar_t* language;
        const char* text;  // UTF-8, shown as the owner typed it
        const char* html;  // inserted with the HTML tool after it
        std::vector<const char*> misspelt;
    };
    const Case cases[] = {
        {"English marks", L"en_US",
         "hello\xF0\x9F\x8C\xB1 \xF0\x9F\x8C\xB1hello \xC2\xABhello\xC2\xBB \xC2\xA1hello! hello\xE2\x80\xA6 "
         "\xE2\x80\x9Chello\xE2\x80\x9D hello\xE2\x80\x94world don\xE2\x80\x99t well-known 500ml teh",
         "", {"teh"}},
        {"Spanish marks", L"es_ES",
         "\xC2\xA1Hola! \xC2\xBFQu\xC3\xA9 tal? \xC2\xAB" "Caf\xC3\xA9 de siempre\xC2\xBB, molido para cafetera "
         "\xE2\x80\x94 tueste natural\xE2\x80\xA6 \xE2\x80\x9C" "cafetra\xE2\x80\x9D",
         "", {"cafetra"}},
        {"inserted HTML", L"en_US", "hello ",
         "<ul class=\"list\"><li>hello</li><li>teh</li></ul><!-- wrod --><p>world&nbsp;shop</p>", {"teh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SpellChecker::GetInstance()->SetLanguage(c.language));
        Editor()->SetEditorHtml(wxT("<span>") + wxString::FromUTF8(c.text) + wxT("</span>"));
        if (*c.html) {
            Editor()->SetFocus();
            Editor()->SetInsertionPointEnd();
            wxTEST_DIALOG(Click(CRichEditorToolbar::ID_HTML), TypedHtml(wxString::FromUTF8(c.html), wxID_OK));
        }
        if (!Editor()->IsSpellCheckOn()) Click(CRichEditorToolbar::ID_SPELLING);
        ASSERT_TRUE(Editor()->IsSpellCheckOn());
        Editor()->CheckSpelling();
        const wxString text = Editor()->GetValue();
        std::vector<bool> marked(text.length(), false);
        for (const char* word : c.misspelt) {
            const wxString misspelt = wxString::FromUTF8(word);
            const size_t at = text.find(misspelt);
            ASSERT_NE(wxString::npos, at) << misspelt;
            for (size_t i = at; i < at + misspelt.length(); ++i) marked[i] = true;
        }
        for (size_t i = 0; i < text.length(); ++i)
            EXPECT_EQ(marked[i] ? wxColour(255, 255, 0) : *wxWHITE, Background(long(i)))
                << i << " '" << wxString(text[i]) << "' in " << text;
        test::Screenshot(m_frame, wxString(wxT("editor_spelling_")) + c.language + wxT("_") + (*c.html ? wxT("html") : wxT("text")));
    }
}

// A line that holds a link: the address the link tool writes is no text to
// check, nor are the addresses typed beside it (e-mail, "www." and without a
// scheme); the misspelt words around them are marked, and the spelling menu
// on an address offers nothing to change, add or ignore.
TEST_F(RichEditorViewTest, AddressesAreNoTextToCheck) {
    ASSERT_TRUE(SpellChecker::GetInstance()->IsWordCorrect(wxT("cat"))) << "install hunspell-en-us";
    ASSERT_FALSE(SpellChecker::GetInstance()->IsWordCorrect(wxT("https")));
    Editor()->SetEditorHtml(wxT("<span>Our teh: </span>"));
    Editor()->SetFocus();
    Pump();
    Editor()->SetInsertionPointEnd();
    wxTEST_DIALOG(Click(CRichEditorToolbar::ID_URL_ADD), AnsweredAddress(wxT("https://example.com/cafe?a=1&b=2")));
    // The rest of the line typed after the link.
    Editor()->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == Editor(); }, std::chrono::seconds(30)));
    Editor()->SetInsertionPointEnd();
    const wxString typed = wxT(". Mail ana@tienda-verde.es, see www.tienda-verde.es/te or tienda-verde.es/cafe wrod");
    {
        EventsSeen released(Editor(), wxEVT_KEY_UP);
        wxUIActionSimulator().Text(typed.utf8_str());
        ASSERT_TRUE(PumpUntil([&] { return released.count >= typed.length(); }, std::chrono::seconds(30)))
            << "only " << released.count << " keys reached the editor";
        HandleTheQueue();
    }
    const wxString text = Editor()->GetValue();
    ASSERT_EQ(wxT("Our teh: https://example.com/cafe?a=1&b=2. Mail ana@tienda-verde.es, see www.tienda-verde.es/te or "
                  "tienda-verde.es/cafe wrod"),
              text);
    wxRichTextAttr link;
    ASSERT_TRUE(Editor()->GetStyle(long(text.Find(wxT("example"))), link));
    EXPECT_EQ(wxT("https://example.com/cafe?a=1&b=2"), link.GetURL());
    ASSERT_TRUE(Editor()->GetStyle(long(text.Find(wxT("Mail"))), link));
    EXPECT_FALSE(link.HasURL());
    Click(CRichEditorToolbar::ID_SPELLING);
    ASSERT_TRUE(Editor()->IsSpellCheckOn());
    std::vector<bool> marked(text.length(), false);
    for (const wxChar* word : {wxT("teh"), wxT("wrod")})
        for (size_t i = text.find(word); i < text.find(word) + wxStrlen(word); ++i) marked[i] = true;
    for (size_t i = 0; i < text.length(); ++i)
        EXPECT_EQ(marked[i] ? wxColour(255, 255, 0) : *wxWHITE, Background(long(i)))
            << i << " '" << wxString(text[i]) << "' in " << text;
    test::Screenshot(m_frame, wxT("editor_spelling_addresses"));

    // A right click on the address's "https": nothing to offer.
    Editor()->SetInsertionPointEnd();
    const long scheme = long(text.Find(wxT("https"))) + 2;
    wxRect before;
    ASSERT_TRUE(Editor()->GetCaretPositionForIndex(scheme - 1, before));
    const wxPoint screen =
        Editor()->ClientToScreen(Editor()->GetPhysicalPoint(wxPoint(before.x + 1, before.y + before.height / 2)));
    bool looked = false;
    RightClickAndType(Editor(), screen, {}, [&] {
        wxMenuItem* spelling = Editor()->GetPopupMenu()->FindItem(CustomRichEditorControl::ID_SPELL_MENU);
        ASSERT_TRUE(spelling && spelling->GetSubMenu());
        wxMenu* menu = spelling->GetSubMenu();
        ASSERT_NE(nullptr, menu->FindItem(CustomRichEditorControl::ID_SPELL_SUGGESTION));
        EXPECT_EQ(_("No spell suggestions"),
                  menu->FindItem(CustomRichEditorControl::ID_SPELL_SUGGESTION)->GetItemLabelText());
        EXPECT_FALSE(menu->IsEnabled(CustomRichEditorControl::ID_SPELL_SUGGESTION));
        EXPECT_FALSE(menu->IsEnabled(CustomRichEditorControl::ID_SPELL_ADD));
        EXPECT_FALSE(menu->IsEnabled(CustomRichEditorControl::ID_SPELL_IGNORE));
        looked = true;
    });
    EXPECT_TRUE(looked) << "the pop-up menu never showed";
}

// A marked word sits on the line like the words around it: its letters
// start and end on the same rows as the same letters unmarked, inside its
// mark.
TEST_F(RichEditorViewTest, AMarkedWordIsDrawnOnTheLineOfItsNeighbours) {
    ASSERT_TRUE(SpellChecker::GetInstance()->IsWordCorrect(wxT("cat"))) << "install hunspell-en-us";
    ASSERT_FALSE(SpellChecker::GetInstance()->IsWordCorrect(wxT("cta")));
    Editor()->SetEditorHtml(wxT("<span>cat cta</span>"));
    Click(CRichEditorToolbar::ID_SPELLING);
    ASSERT_TRUE(Editor()->IsSpellCheckOn());
    Pump(200);
    const wxBitmap bitmap = EditorAsDrawn();
    const wxSize size = bitmap.GetSize();
    const wxImage image = bitmap.ConvertToImage();
    SaveBitmap(bitmap, wxT("editor-spell-mark"));
    // The mark's columns and rows, and the dark rows of the letters inside
    // and to the left of it.
    int markLeft = size.x, markRight = -1, markTop = size.y, markBottom = -1;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200 && image.GetBlue(x, y) < 100) {
                markLeft = std::min(markLeft, x);
                markRight = std::max(markRight, x);
                markTop = std::min(markTop, y);
                markBottom = std::max(markBottom, y);
            }
    ASSERT_GE(markRight, markLeft) << "no mark drawn";
    int plainTop = size.y, plainBottom = -1, markedTop = size.y, markedBottom = -1;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) > 300) continue;
            if (x >= markLeft && x <= markRight) {
                markedTop = std::min(markedTop, y);
                markedBottom = std::max(markedBottom, y);
            } else if (x < markLeft) {
                plainTop = std::min(plainTop, y);
                plainBottom = std::max(plainBottom, y);
            }
        }
    ASSERT_GE(plainBottom, plainTop);
    EXPECT_EQ(plainTop, markedTop);
    EXPECT_EQ(plainBottom, markedBottom);
    EXPECT_LT(markTop, markedTop);
    EXPECT_GE(markBottom, markedBottom);
}

// A mark is the spelling check's word, never a look of the text: what the
// owner writes right after a marked word (letters, a new line, raw HTML from
// the dialog) shows no mark until the check reads it, and once checking is
// off nothing in the editor is yellow, neither a character nor a paragraph
// nor a pixel of the window.
TEST_F(RichEditorViewTest, WhatIsWrittenAfterAMarkedWordTakesNoMarkAndNoneStaysWhenCheckingIsOff) {
    ASSERT_TRUE(SpellChecker::GetInstance()->IsWordCorrect(wxT("honey"))) << "install hunspell-en-us";
    ASSERT_FALSE(SpellChecker::GetInstance()->IsWordCorrect(wxT("xyzzq")));
    const wxColour yellow(255, 255, 0);
    auto focusEditor = [this] {
        Editor()->SetFocus();
        ASSERT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == Editor(); }));
    };
    // Each returns once the editor has had the release of every key and what
    // the keys queued has run.
    auto keys = [this](int key, int modifiers = wxMOD_NONE) {
        EventsSeen released(Editor(), wxEVT_KEY_UP);
        wxUIActionSimulator().Char(key, modifiers);
        ASSERT_TRUE(PumpUntil([&] { return released.count >= 1; }));
        HandleTheQueue();
    };
    auto type = [this](const char* text) {
        EventsSeen released(Editor(), wxEVT_KEY_UP);
        wxUIActionSimulator().Text(text);
        ASSERT_TRUE(PumpUntil([&] { return released.count >= strlen(text); }));
        HandleTheQueue();
    };
    // Where the editor holds a background: a character's look as shown
    // (its paragraph's included) or a paragraph's own. A paragraph's end is
    // no character: it reads as the look of the character before it.
    auto yellowAt = [&](long position) {
        if (Editor()->GetRange(position, position + 1) != wxT("\n") && Background(position) == yellow) return true;
        wxRichTextParagraph* paragraph = Editor()->GetFocusObject()->GetParagraphAtPosition(position);
        return paragraph && paragraph->GetAttributes().HasBackgroundColour() &&
               paragraph->GetAttributes().GetBackgroundColour() == yellow;
    };
    auto yellowPixels = [this] {
        Editor()->Refresh();
        const wxImage image = EditorAsDrawn().ConvertToImage();
        const wxSize size = image.GetSize();
        int count = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200 && image.GetBlue(x, y) < 100) ++count;
        return count;
    };

    struct Case {
        const char* name;
        std::vector<int> keys;  // after Ctrl+Home, End: the caret behind the marked word
        const char* typed;      // then typed
        const char* html;       // or inserted with the HTML tool
        const char* written;    // what the text holds after the marked word
        const char* picture;
    };
    const Case cases[] = {
        {"letters typed onto the word", {}, "ab", "", "ab", "letters"},
        {"a new line typed", {WXK_RETURN}, "more", "", "\nmore", "line"},
        {"HTML on a new line", {WXK_RETURN}, "", "<ul><li>honey</li></ul>", "\n[[[<ul><li>honey</li></ul>]]]",
         "html_line"},
        {"HTML right after the word", {}, "", "<b>honey</b>", "[[[<b>honey</b>]]]", "html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor()->SetEditorHtml(wxString());
        if (Editor()->IsSpellCheckOn()) Click(CRichEditorToolbar::ID_SPELLING);
        ASSERT_FALSE(Editor()->IsSpellCheckOn());
        focusEditor();
        type("Fine honey xyzzq");
        ASSERT_EQ(wxT("Fine honey xyzzq"), Editor()->GetValue());
        Click(CRichEditorToolbar::ID_SPELLING);
        ASSERT_TRUE(Editor()->IsSpellCheckOn());
        const long marked = 11, behind = 16;
        ASSERT_EQ(yellow, Background(marked));
        ASSERT_EQ(yellow, Background(behind - 1));

        focusEditor();
        keys(WXK_HOME, wxMOD_CONTROL);
        keys(WXK_END);
        ASSERT_EQ(behind, Editor()->GetInsertionPoint());
        for (int key : c.keys) keys(key);
        if (*c.typed) type(c.typed);
        if (*c.html) wxTEST_DIALOG(Click(CRichEditorToolbar::ID_HTML), TypedHtml(wxString::FromUTF8(c.html), wxID_OK));
        const wxString text = Editor()->GetValue();
        ASSERT_EQ(wxT("Fine honey xyzzq") + wxString::FromUTF8(c.written), text);
        test::Screenshot(m_frame, wxT("editor_written_after_mark_") + wxString(c.picture));
        // The marked word keeps its mark; nothing written after it has one.
        EXPECT_EQ(yellow, Background(marked));
        for (long i = behind; i < long(text.length()); ++i)
            EXPECT_FALSE(yellowAt(i)) << i << " '" << wxString(text[i]) << "' in " << text;

        Click(CRichEditorToolbar::ID_SPELLING);
        ASSERT_FALSE(Editor()->IsSpellCheckOn());
        for (long i = 0; i < long(text.length()); ++i)
            EXPECT_FALSE(yellowAt(i)) << i << " '" << wxString(text[i]) << "' in " << text << " with checking off";
        int yellowLeft = -1;
        PumpUntil([&] { return (yellowLeft = yellowPixels()) == 0; });
        EXPECT_EQ(0, yellowLeft) << "yellow left on screen with checking off";
        test::Screenshot(m_frame, wxT("editor_written_after_mark_") + wxString(c.picture) + wxT("_off"));
        EXPECT_FALSE(Editor()->GetEditorHtml().Contains(wxT("background"))) << Editor()->GetEditorHtml();
    }
}

// A misspelt word deleted while it was marked and brought back by Undo
// after checking was turned off comes back unmarked; with checking still on
// it is marked again.
TEST_F(RichEditorViewTest, UndoBringsBackAWordMarkedOnlyWhileCheckingIsOn) {
    ASSERT_FALSE(SpellChecker::GetInstance()->IsWordCorrect(wxT("xyzzq"))) << "install hunspell-en-us";
    const wxColour yellow(255, 255, 0);
    for (bool offBeforeUndo : {true, false}) {
        SCOPED_TRACE(offBeforeUndo ? "checking off before Undo" : "checking on");
        Editor()->SetEditorHtml(wxT("<span>Fine xyzzq</span>"));
        if (!Editor()->IsSpellCheckOn()) Click(CRichEditorToolbar::ID_SPELLING);
        ASSERT_EQ(yellow, Background(5));
        Editor()->SetFocus();
        ASSERT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == Editor(); }));
        wxUIActionSimulator keys;
        keys.Char(WXK_END);
        for (int i = 0; i < 5; ++i) keys.Char(WXK_LEFT, wxMOD_SHIFT);
        keys.Char(WXK_DELETE);
        ASSERT_TRUE(PumpUntil([this] { return Editor()->GetValue() == wxT("Fine "); })) << Editor()->GetValue();
        if (offBeforeUndo) {
            Click(CRichEditorToolbar::ID_SPELLING);
            ASSERT_FALSE(Editor()->IsSpellCheckOn());
            Editor()->SetFocus();
            ASSERT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == Editor(); }));
        }
        keys.Char('z', wxMOD_CONTROL);
        ASSERT_TRUE(PumpUntil([this] { return Editor()->GetValue() == wxT("Fine xyzzq"); })) << Editor()->GetValue();
        Pump();
        for (long i = 5; i < 10; ++i) EXPECT_EQ(offBeforeUndo ? *wxWHITE : yellow, Background(i)) << i;
    }
}

TEST_F(RichEditorViewTest, ASuggestionReplacesTheWordItWasOfferedForAsOneStep) {
    Editor()->SetEditorHtml(wxT("<span>teh cat</span>"));
    Editor()->SetSpellCheck(true);
    // The caret right behind "teh": the menu offers its suggestions.
    Editor()->SetInsertionPoint(3);
    ASSERT_EQ(0, Editor()->AppendSpellMenu());
    wxMenu* menu = Editor()->GetPopupMenu();
    ASSERT_NE(nullptr, menu->FindItem(CustomRichEditorControl::ID_SPELL_MENU));
    EXPECT_EQ(CustomRichEditorControl::ID_SPELL_MENU, menu->FindItemByPosition(0)->GetId());
    EXPECT_TRUE(menu->FindItemByPosition(1)->IsSeparator());
    int theId = -1;
    for (int id = CustomRichEditorControl::ID_SPELL_SUGGESTION; id <= CustomRichEditorControl::ID_SPELL_SUGGESTION_LAST;
         ++id)
        if (menu->FindItem(id) && menu->FindItem(id)->GetItemLabelText() == wxT("the")) theId = id;
    ASSERT_NE(-1, theId);
    EXPECT_TRUE(menu->IsEnabled(CustomRichEditorControl::ID_SPELL_ADD));

    // The caret moves on before the choice: the offered word is replaced,
    // not the word at the caret.
    Editor()->SetInsertionPoint(5);
    Choose(theId);
    EXPECT_EQ(wxT("the cat"), Editor()->GetValue());
    EXPECT_EQ(1, UndoSteps());
    EXPECT_EQ(*wxWHITE, Background(0));
    CUndoRedoManager::GetInstance()->Undo();
    Pump();
    EXPECT_EQ(wxT("teh cat"), Editor()->GetValue());

    // Built again, the menu keeps one sub-menu and one separator above it.
    Editor()->SetInsertionPoint(6);
    Editor()->AppendSpellMenu();
    Editor()->AppendSpellMenu();
    EXPECT_EQ(11u, menu->GetMenuItemCount());
    // A correct word offers nothing and cannot be added or ignored.
    EXPECT_EQ(_("No spell suggestions"), menu->FindItem(CustomRichEditorControl::ID_SPELL_SUGGESTION)->GetItemLabelText());
    EXPECT_FALSE(menu->IsEnabled(CustomRichEditorControl::ID_SPELL_SUGGESTION));
    EXPECT_FALSE(menu->IsEnabled(CustomRichEditorControl::ID_SPELL_ADD));
    EXPECT_FALSE(menu->IsEnabled(CustomRichEditorControl::ID_SPELL_IGNORE));
    EXPECT_EQ(0, Editor()->EraseSpellMenu());
    EXPECT_EQ(9u, menu->GetMenuItemCount());
}

TEST_F(RichEditorViewTest, AddWordPersistsAndIgnoreWordClearsTheMark) {
    Editor()->SetEditorHtml(wxT("<span>Vostrellish qzxw</span>"));
    Editor()->SetSpellCheck(true);
    ASSERT_EQ(wxColour(255, 255, 0), Background(0));
    Editor()->SetSelection(0, 11);
    Editor()->AppendSpellMenu();
    Choose(CustomRichEditorControl::ID_SPELL_ADD);
    EXPECT_EQ(*wxWHITE, Background(0));
    wxTextFile personal(Personal());
    ASSERT_TRUE(personal.Open());
    bool found = false;
    for (wxString line = personal.GetFirstLine(); !personal.Eof(); line = personal.GetNextLine())
        found = found || line == wxT("Vostrellish");
    found = found || personal.GetLastLine() == wxT("Vostrellish");
    EXPECT_TRUE(found);

    Editor()->SelectNone();
    Editor()->SetInsertionPoint(14);
    Editor()->AppendSpellMenu();
    Choose(CustomRichEditorControl::ID_SPELL_IGNORE);
    EXPECT_EQ(*wxWHITE, Background(13));
    Editor()->CheckSpelling();
    EXPECT_EQ(*wxWHITE, Background(13));
}

TEST_F(RichEditorViewTest, ASkinRebuildWithAPictureMissingLeavesNoSizeBoxBehind) {
    // No main window: no skin picture at all. The bar keeps no pointer to
    // the size box its tools took with them, and the view goes on working.
    EXPECT_FALSE(Bar()->SetSkinToolbar());
    EXPECT_EQ(nullptr, Bar()->GetFontSizeBox());
    EXPECT_EQ(0u, Bar()->GetToolsCount());
    Editor()->SetEditorHtml(wxT("<span>text</span>"));
    Editor()->SetSelection(0, 4);
    Bar()->UpdateToolStates();
    Bar()->UpdateFontSizeBox();
    Editor()->ApplyBoldToSelection();
    EXPECT_TRUE(Editor()->IsSelectionBold());
}

// The owner's way: a right click on the misspelt word opens the pop-up menu,
// the keys walk into "Spelling" and pick the first suggestion.
TEST_F(RichEditorViewTest, ARightClickOffersTheSuggestionsOfTheWordUnderThePointer) {
    Editor()->SetEditorHtml(wxT("<span>teh cat</span>"));
    Editor()->SetSpellCheck(true);
    Editor()->SetFocus();
    Pump(200);
    wxArrayString expected;
    ASSERT_TRUE(SpellChecker::GetInstance()->GetSuggestions(wxT("teh"), expected));
    // Where the middle of "teh" shows.
    wxRichTextLine* line = Editor()->GetFocusObject()->GetLineAtPosition(1);
    ASSERT_NE(nullptr, line);
    const wxPoint middle = Editor()->GetPhysicalPoint(line->GetAbsolutePosition()) + wxPoint(8, line->GetSize().y / 2);
    RightClickAndType(Editor(), Editor()->ClientToScreen(middle), {WXK_DOWN, WXK_RIGHT, WXK_DOWN, WXK_RETURN});
    EXPECT_EQ(expected[0] + wxT(" cat"), Editor()->GetValue());
    EXPECT_EQ(1, UndoSteps());
}

// Wherever the caret or a selection is, a right click on a word offers the
// suggestions for that word: on its first letter, its middle or its last
// letter, with the caret elsewhere or another word selected.
TEST_F(RichEditorViewTest, TheSpellingMenuIsForTheWordUnderThePointerWhereverTheCaretIs) {
    Editor()->SetEditorHtml(wxT("<span>good teh cat wrod</span>"));
    Editor()->SetSpellCheck(true);
    Editor()->SetFocus();
    Pump(200);
    // The screen point over the character at a position: its left or right
    // edge, a pixel inside.
    auto pointAt = [&](long position, bool right) {
        // The caret before the character and the caret after it.
        wxRect before, after;
        EXPECT_TRUE(Editor()->GetCaretPositionForIndex(position - 1, before));
        EXPECT_TRUE(Editor()->GetCaretPositionForIndex(position, after));
        const int x = right ? after.x - 2 : before.x + 1;
        return Editor()->ClientToScreen(Editor()->GetPhysicalPoint(wxPoint(x, before.y + before.height / 2)));
    };
    // The suggestions of the spelling menu a right click opens; Escape
    // closes it.
    auto suggestionsAfterRightClick = [&](const wxPoint& screen) {
        wxArrayString offered;
        RightClickAndType(Editor(), screen, {}, [&] {
            wxMenu* menu = Editor()->GetPopupMenu();
            wxMenuItem* spelling = menu->FindItem(CustomRichEditorControl::ID_SPELL_MENU);
            if (spelling && spelling->GetSubMenu())
                for (wxMenuItem* item : spelling->GetSubMenu()->GetMenuItems())
                    if (item->GetId() >= CustomRichEditorControl::ID_SPELL_SUGGESTION &&
                        item->GetId() <= CustomRichEditorControl::ID_SPELL_SUGGESTION_LAST && item->IsEnabled())
                        offered.Add(item->GetItemLabelText());
        });
        return offered;
    };
    wxArrayString forTeh, forWrod;
    ASSERT_TRUE(SpellChecker::GetInstance()->GetSuggestions(wxT("teh"), forTeh));
    ASSERT_TRUE(SpellChecker::GetInstance()->GetSuggestions(wxT("wrod"), forWrod));
    struct Case {
        const char* what;
        long position;  // the character clicked
        bool rightEdge;
        const wxArrayString* expected;
    };
    const Case cases[] = {
        {"first letter of teh", 5, false, &forTeh},
        {"middle of teh", 6, false, &forTeh},
        {"last letter of teh", 7, true, &forTeh},
        {"first letter of wrod", 13, false, &forWrod},
        {"last letter of wrod", 16, true, &forWrod},
    };
    for (const Case& c : cases) {
        for (bool caretAtEnd : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (caretAtEnd ? ", caret at the end" : ", caret at the start"));
            Editor()->SelectNone();
            Editor()->SetInsertionPoint(caretAtEnd ? Editor()->GetLastPosition() : 0);
            const wxArrayString offered = suggestionsAfterRightClick(pointAt(c.position, c.rightEdge));
            EXPECT_FALSE(offered.empty());
            if (!offered.empty()) { EXPECT_EQ((*c.expected)[0], offered[0]); }
        }
    }
    // With a selection the menu is for the selected text, wherever the click.
    Editor()->SetSelection(13, 17);
    const wxArrayString offered = suggestionsAfterRightClick(pointAt(5, false));
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(forWrod[0], offered[0]);
    EXPECT_TRUE(Editor()->HasSelection());

    // A suggestion chosen from the menu replaces the word that was clicked.
    Editor()->SelectNone();
    Editor()->SetInsertionPointEnd();
    suggestionsAfterRightClick(pointAt(5, false));
    int first = -1;
    for (int id = CustomRichEditorControl::ID_SPELL_SUGGESTION; id <= CustomRichEditorControl::ID_SPELL_SUGGESTION_LAST; ++id)
        if (Editor()->GetPopupMenu()->FindItem(id) && first < 0) first = id;
    ASSERT_GE(first, 0);
    Choose(first);
    EXPECT_EQ(wxT("good ") + forTeh[0] + wxT(" cat wrod"), Editor()->GetValue());
}

}  // namespace
}  // namespace test
}  // namespace vostrell
