// The rich-text editor control driven under Xvfb as the owner drives it:
// typed text, keys, the editing actions, paste, the program's undo, and the
// stored HTML read from and written into the real control.
#include "foundation/UndoRedoManager.h"
#include "richtext/CustomRichEditorControl.h"
#include "richtext/RichTextControlContent.h"
#include "controls/GridTestSupport.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/regex.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/uiaction.h>

#include <functional>
#include <vector>

namespace vostrell {
namespace test {
namespace {

void Pump(int millis = 120) { PumpFor(std::chrono::milliseconds(millis)); }

void SetClipboardText(const wxString& text) {
    wxClipboardLocker locker;
    ASSERT_TRUE(!!locker);
    wxTheClipboard->SetData(new wxTextDataObject(text));
}

void ClearClipboard() {
    wxClipboardLocker locker;
    if (!!locker) wxTheClipboard->Clear();
}

void ClearPrimarySelection() {
    wxTheClipboard->UsePrimarySelection(true);
    ClearClipboard();
    wxTheClipboard->UsePrimarySelection(false);
}

// Answers the editor's questions without a window and records them.
class FakePrompts : public IRichEditorPrompts {
public:
    bool ChooseColour(wxWindow*, const wxColour&, wxColour& chosen) override {
        ++asked;
        chosen = colour;
        return colour.IsOk();
    }
    wxString AskText(wxWindow*, const wxString& caption, const wxString&, const wxString& initial) override {
        ++asked;
        captions.push_back(caption);
        initials.push_back(initial);
        return answer;
    }
    wxString AskHtml(wxWindow*) override {
        ++asked;
        return html;
    }
    void ShowNotice(wxWindow*, const wxString& message) override { notices.push_back(message); }

    wxColour colour;
    wxString answer;
    wxString html;
    int asked = 0;
    std::vector<wxString> captions, initials, notices;
};

// The number of steps the program can undo.
int UndoSteps() {
    int undo = -1, redo = 0;
    wxArrayString undos, redos;
    CUndoRedoManager::GetInstance()->GetActionsDescriptions(undo, undos, redo, redos, false);
    return undo;
}

void Callback(void* data) { ++*static_cast<int*>(data); }

// A frame standing in for the main window: its Undo (96) and Redo (97)
// commands run the program's undo history, as the main window's do.
class RichEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        CUndoRedoManager* manager = CUndoRedoManager::GetInstance();
        manager->Init(nullptr, nullptr);
        manager->EnableRegisterActions(true);
        ClearClipboard();

        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Editor"), wxPoint(30, 30), wxSize(640, 420));
        m_frame->Bind(wxEVT_MENU, [](wxCommandEvent&) { CUndoRedoManager::GetInstance()->Undo(); },
                      CustomRichEditorControl::ID_FRAME_UNDO);
        m_frame->Bind(wxEVT_MENU, [](wxCommandEvent&) { CUndoRedoManager::GetInstance()->Redo(); },
                      CustomRichEditorControl::ID_FRAME_REDO);
        wxPanel* panel = new wxPanel(m_frame);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        m_other = new wxTextCtrl(panel, wxID_ANY);
        sizer->Add(m_other, 0, wxEXPAND | wxALL, 4);
        m_editor = new CustomRichEditorControl(panel, wxEmptyString, wxDefaultPosition, wxSize(600, 320),
                                               wxT("text"));
        m_editor->SetPrompts(&m_prompts);
        sizer->Add(m_editor, 1, wxEXPAND | wxALL, 4);
        panel->SetSizer(sizer);
        m_frame->Show();
        m_frame->Raise();
        Pump(300);
    }
    void TearDown() override {
        m_frame->Destroy();
        Pump(50);
        CUndoRedoManager::GetInstance()->Done();
        // A selection made with the mouse is offered as the display's
        // primary selection, whose copy the toolkit frees when that
        // selection is cleared, not when the program ends.
        ClearPrimarySelection();
    }

    void Focus(wxWindow* window) {
        window->SetFocus();
        PumpUntil([window] { return wxWindow::FindFocus() == window; }, std::chrono::seconds(30));
        Pump(30);
    }
    void Type(const char* text) {
        wxUIActionSimulator sim;
        sim.Text(text);
        Pump();
    }
    void Key(int key, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator sim;
        sim.Char(key, modifiers);
        Pump();
    }
    void Screenshot(const wxString& name) { test::Screenshot(m_frame, name); }

    wxFrame* m_frame = nullptr;
    wxTextCtrl* m_other = nullptr;
    CustomRichEditorControl* m_editor = nullptr;
    FakePrompts m_prompts;
};

TEST_F(RichEditorTest, TypedTextFormattedByKeysIsStoredInTheStoredForms) {
    Focus(m_editor);
    Type("Hello world");
    EXPECT_EQ(wxT("Hello world"), m_editor->GetValue());
    // "Hello" selected with the keyboard, then made bold and italic as the
    // tool bar does.
    Key(WXK_HOME);
    for (int i = 0; i < 5; ++i) Key(WXK_RIGHT, wxMOD_SHIFT);
    EXPECT_EQ(wxT("Hello"), m_editor->GetStringSelection());
    EXPECT_TRUE(m_editor->ApplyBoldToSelection());
    EXPECT_TRUE(m_editor->ApplyItalicToSelection());
    Key(WXK_END);
    Key(WXK_RETURN);
    Type("a<b & \"c\"");
    Screenshot(wxT("editor-typed"));
    EXPECT_EQ(wxT("<span><span style=\"font-weight:bold; font-style:italic; \">Hello</span>"
                  " world<br />a&lt;b &amp; \"c\"</span>"),
              m_editor->GetEditorHtml());

    // Read back into a fresh text, the same characters and looks.
    const wxString stored = m_editor->GetEditorHtml();
    ASSERT_TRUE(m_editor->SetEditorHtml(stored));
    EXPECT_EQ(wxT("Hello world\na<b & \"c\""), m_editor->GetValue());
    EXPECT_EQ(stored, RichTextToHtml(m_editor->GetContent()));
}

// The editor shows text in its own 10-point font; the shop shows it in the
// theme's size unless the owner chose one.
TEST_F(RichEditorTest, TextTheOwnerDidNotSizeIsStoredWithoutASize) {
    Focus(m_editor);
    Type("Hello");
    Key(WXK_RETURN);
    Type("world");
    EXPECT_EQ(wxT("<span>Hello<br />world</span>"), m_editor->GetEditorHtml());
    // A colour chosen for what is typed next brings no size with it.
    m_prompts.colour = wxColour(200, 0, 0);
    m_editor->ApplyTextColour();
    Type(" red");
    // Sizes the owner chose are stored, the editor's own one too.
    m_editor->SetSelection(0, 5);
    m_editor->ApplyFontSize(10);
    m_editor->SetSelection(6, 11);
    m_editor->ApplyFontSize(14);
    EXPECT_EQ(wxT("<span><span style=\"font-size:10px;\">Hello<br /></span><span style=\"font-size:14px;\">world"
                  "</span><span style=\"color:#C80000;\"> red</span></span>"),
              m_editor->GetEditorHtml());

    // A page: text typed outside its heading and paragraph.
    ASSERT_TRUE(m_editor->SetEditorHtml(wxT("<h2>News</h2><p>Open daily.</p>Intro")));
    Focus(m_editor);
    m_editor->SetInsertionPointEnd();
    Type(" text");
    Focus(m_other);
    EXPECT_EQ(wxT("<h2>News</h2><p>Open daily.</p><span>Intro text</span>"), m_editor->GetEditorHtml());
}

TEST_F(RichEditorTest, TheControlKeepsEveryStoredForm) {
    const wxChar* const forms[] = {
        wxT("<span><span style=\"font-size:10px;\">Hi</span></span>"),
        wxT("<span><span style=\"font-weight:bold; font-size:12px;\">one<br />two</span></span>"),
        wxT("<span><span style=\"font-size:10px;\"><br /><br />middle<br /><br />end</span></span>"),
        wxT("<span><span style=\"font-size:18px;color:#C00000;\">red</span><a href=\"http://a/?x=1&amp;y=&quot;2&quot;\">"
            "<span style=\"text-decoration:underline; font-size:10px;color:#0000FF;\">one</span></a>"
            "<a href=\"http://b/\"><span style=\"text-decoration:underline; font-size:10px;color:#0000FF;\">two</span></a></span>"),
        wxT("<span><span style=\"font-size:10px;\">before </span>[[[<table>\n<tr><td>1</td></tr>\n</table>]]]"
            "<span style=\"font-size:10px;\"> after &lt;&amp;&gt;</span></span>"),
        wxT("<span><span style=\"font-style:italic; text-decoration:underline; font-size:22px;\">")
            wxT("\u00DCn\u00EFc\u00F6d\u00E9 \u65E5\u672C \U0001F600</span></span>"),
    };
    for (const wxChar* form : forms) {
        const wxString html(form);
        ASSERT_TRUE(m_editor->SetEditorHtml(html)) << html;
        // What the control holds writes back exactly, not merely the
        // loaded text handed back.
        EXPECT_EQ(html, RichTextToHtml(m_editor->GetContent())) << html;
    }
    // Blanks only: loaded, then cleared; nothing visible.
    EXPECT_FALSE(m_editor->SetEditorHtml(wxT("<span><span style=\"font-size:10px;\">   </span></span>")));
    EXPECT_EQ(wxString(), m_editor->GetValue());
    EXPECT_FALSE(m_editor->SetEditorHtml(wxT("<span></span>")));
    EXPECT_EQ(wxString(), m_editor->GetEditorHtml());
}

// Stored HTML the reader does not understand (the sample shop's) comes
// back unchanged when the owner only passes through the editor.
TEST_F(RichEditorTest, SampleShopTextsUnchangedAfterFocusInAndOut) {
    std::vector<wxString> texts;
    for (const wxChar* file : {wxT("products.xml"), wxT("pages.xml")}) {
        const std::string xml = ReadFile(SourceDir() + wxT("/examples/Garden Shop_files/") + file);
        wxString rest = wxString::FromUTF8(xml);
        wxRegEx cdata(wxT("<!\\[CDATA\\[(.*?)\\]\\]>"), wxRE_ADVANCED);
        while (cdata.Matches(rest)) {
            if (!cdata.GetMatch(rest, 1).empty()) texts.push_back(cdata.GetMatch(rest, 1));
            size_t start = 0, length = 0;
            cdata.GetMatch(&start, &length, 0);
            rest = rest.Mid(start + length);
        }
    }
    ASSERT_GE(texts.size(), 10u);
    int lost = 0;
    m_editor->SetLostFocusCallback(&Callback, &lost);
    for (const wxString& text : texts) {
        m_editor->SetEditorHtml(text);
        Focus(m_editor);
        Focus(m_other);
        EXPECT_EQ(text, m_editor->GetEditorHtml());
        // Not one of its tags shows as text: each is a raw block.
        EXPECT_EQ(wxString::npos, m_editor->GetValue().find(wxT("&lt;"))) << text;
    }
    EXPECT_EQ(static_cast<int>(texts.size()), lost);
    m_editor->SetEditorHtml(texts.front());
    Screenshot(wxT("editor-sample-description"));
}

TEST_F(RichEditorTest, EachFormattingActionIsOneUndoStep) {
    m_editor->SetEditorHtml(wxT("<span>One two three</span>"));
    Focus(m_editor);
    SetClipboardText(wxT("pasted"));
    m_prompts.colour = wxColour(200, 0, 0);
    m_prompts.answer = wxT("http://example.com/");
    m_prompts.html = wxT("<b>raw</b>");
    struct Action {
        const char* what;
        int steps;
        std::function<void(CustomRichEditorControl*)> run;
    };
    auto selectFirstWord = [](CustomRichEditorControl* e) { e->SetSelection(0, 3); };
    const Action actions[] = {
        {"bold", 1, [&](CustomRichEditorControl* e) { selectFirstWord(e); e->ApplyBoldToSelection(); }},
        {"italic", 1, [&](CustomRichEditorControl* e) { selectFirstWord(e); e->ApplyItalicToSelection(); }},
        {"underline", 1, [&](CustomRichEditorControl* e) { selectFirstWord(e); e->ApplyUnderlineToSelection(); }},
        {"colour", 1, [&](CustomRichEditorControl* e) { selectFirstWord(e); e->ApplyTextColour(); }},
        {"size", 1, [&](CustomRichEditorControl* e) { selectFirstWord(e); e->ApplyFontSize(18); }},
        {"link", 1, [&](CustomRichEditorControl* e) { selectFirstWord(e); e->InsertUrl(); }},
        {"link removed", 1, [&](CustomRichEditorControl* e) { selectFirstWord(e); e->RemoveUrl(); }},
        {"raw HTML", 1, [&](CustomRichEditorControl* e) { e->SetInsertionPointEnd(); e->InsertHtml(); }},
        {"paste", 1, [&](CustomRichEditorControl* e) { e->SetInsertionPointEnd(); e->Paste(); }},
        {"cut", 1, [&](CustomRichEditorControl* e) { selectFirstWord(e); e->Cut(); }},
        {"delete", 1, [&](CustomRichEditorControl* e) { e->SetInsertionPoint(0); e->DeleteSelectionOrNext(); }},
        {"copy", 0, [&](CustomRichEditorControl* e) { selectFirstWord(e); e->Copy(); }},
        {"select all", 0, [&](CustomRichEditorControl* e) { e->SelectAll(); }},
        {"colour with no selection", 0, [&](CustomRichEditorControl* e) { e->SetInsertionPoint(2); e->ApplyTextColour(); }},
        {"delete at the end", 0, [&](CustomRichEditorControl* e) { e->SetInsertionPointEnd(); e->DeleteSelectionOrNext(); }},
    };
    for (const Action& action : actions) {
        const int before = UndoSteps();
        const wxString htmlBefore = RichTextToHtml(m_editor->GetContent());
        action.run(m_editor);
        Pump(30);
        EXPECT_EQ(before + action.steps, UndoSteps()) << action.what;
        if (action.steps == 0) continue;
        // The program's Undo, by the editor's Ctrl+Z, takes back exactly
        // that action; its Redo (Ctrl+Y) does it again.
        const wxString htmlAfter = RichTextToHtml(m_editor->GetContent());
        EXPECT_NE(htmlBefore, htmlAfter) << action.what;
        Focus(m_editor);
        Key('Z', wxMOD_CONTROL);
        EXPECT_EQ(htmlBefore, RichTextToHtml(m_editor->GetContent())) << action.what;
        Key('Y', wxMOD_CONTROL);
        EXPECT_EQ(htmlAfter, RichTextToHtml(m_editor->GetContent())) << action.what;
    }
}

// Typing is undone a word at a time, as editors do: a word with the blanks
// or punctuation after it is one step, and a pause, a caret move, a paste or
// formatting ends a step.
TEST_F(RichEditorTest, TypingIsUndoneAWordAtATime) {
    struct Case {
        const char* what;
        std::function<void()> type;
        std::vector<const wxChar*> undone;  // the text after each undo, in order
    };
    const Case cases[] = {
        {"words", [&] { Type("Plant in autumn, sow."); },
         {wxT("Plant in autumn, "), wxT("Plant in "), wxT("Plant "), wxT("")}},
        {"a pause inside a word",
         [&] {
             Type("Gard");
             Pump(CustomRichEditorControl::kTypingPauseMs + 400);
             Type("en");
         },
         {wxT("Gard"), wxT("")}},
        {"a caret move",
         [&] {
             Type("ac");
             Key(WXK_LEFT);
             Type("b");
         },
         {wxT("ac"), wxT("")}},
        {"a paste",
         [&] {
             SetClipboardText(wxT("pasted"));
             Type("one");
             Key('V', wxMOD_CONTROL);
             Type("two");
         },
         {wxT("onepasted"), wxT("one"), wxT("")}},
        {"bold for what is typed next",
         [&] {
             Type("thin");
             m_editor->ApplyBoldToSelection();
             Type("bold");
         },
         {wxT("thin"), wxT("")}},
    };
    for (const Case& c : cases) {
        m_editor->SetEditorHtml(wxString());
        CUndoRedoManager::GetInstance()->ClearActions();
        Focus(m_editor);
        c.type();
        const wxString typed = m_editor->GetValue();
        EXPECT_EQ(static_cast<int>(c.undone.size()), UndoSteps()) << c.what;
        for (const wxChar* text : c.undone) {
            Key('Z', wxMOD_CONTROL);
            EXPECT_EQ(wxString(text), m_editor->GetValue()) << c.what;
        }
        // Redo brings each step back whole.
        for (size_t k = 0; k < c.undone.size(); ++k) Key('Y', wxMOD_CONTROL);
        EXPECT_EQ(typed, m_editor->GetValue()) << c.what;
    }
    // Typing goes on after an undo in a step of its own.
    m_editor->SetEditorHtml(wxString());
    CUndoRedoManager::GetInstance()->ClearActions();
    Focus(m_editor);
    Type("red ");
    Key('Z', wxMOD_CONTROL);
    Type("blue");
    Screenshot(wxT("editor-typing-undone"));
    EXPECT_EQ(1, UndoSteps());
    Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(wxT(""), m_editor->GetValue());
}

TEST_F(RichEditorTest, KeysTheToolkitHandlesAloneAreStepsToo) {
    Focus(m_editor);
    Type("ab");
    Key(WXK_RETURN);
    Key(WXK_BACK);
    Key(WXK_BACK);
    EXPECT_EQ(wxT("a"), m_editor->GetValue());
    EXPECT_EQ(4, UndoSteps());
    // Each program undo takes back one key, in order, and the typed word
    // before them.
    const wxChar* const expected[] = {wxT("ab"), wxT("ab\n"), wxT("ab"), wxT("")};
    for (const wxChar* text : expected) {
        Key('Z', wxMOD_CONTROL);
        EXPECT_EQ(wxString(text), m_editor->GetValue());
    }
}

// The program's undo history outlives the text shown: a step of one
// product's description must never undo anything of the next one's.
TEST_F(RichEditorTest, UndoNeverReachesIntoAnotherText) {
    m_editor->SetEditorHtml(wxT("<span>first product</span>"));
    Focus(m_editor);
    m_editor->SetInsertionPointEnd();
    Type("!!");
    Key(WXK_BACK);
    EXPECT_EQ(2, UndoSteps());
    m_editor->SetEditorHtml(wxT("<span>second product</span>"));
    m_editor->SetInsertionPointEnd();
    Focus(m_editor);
    Type("?");
    EXPECT_EQ(3, UndoSteps());
    Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(wxT("second product"), m_editor->GetValue());
    // The first product's steps pass without touching the second text.
    Key('Z', wxMOD_CONTROL);
    Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(wxT("second product"), m_editor->GetValue());
    EXPECT_EQ(0, UndoSteps());
}

// The look of the words typed last in one text (the typing style the
// toolkit keeps, and the caret's look behind them) is no part of the next
// text loaded: what is pasted and typed into an empty one has the editor's
// own look and is stored without any.
TEST_F(RichEditorTest, ANewTextStartsInTheEditorsOwnLook) {
    struct Row {
        const char* look;
        std::function<void()> giveBeforeTyping;
        const wxChar* stored;  // what the words typed carry then
    };
    const Row rows[] = {
        {"bold", [this] { m_editor->ApplyBoldToSelection(); }, wxT("font-weight:bold")},
        {"italic", [this] { m_editor->ApplyItalicToSelection(); }, wxT("font-style:italic")},
        {"underline", [this] { m_editor->ApplyUnderlineToSelection(); }, wxT("text-decoration:underline")},
        {"colour",
         [this] {
             m_prompts.colour = wxColour(255, 0, 0);
             m_editor->ApplyTextColour();
         },
         wxT("color:#FF0000")},
        {"size", [this] { m_editor->ApplyFontSize(18); }, wxT("font-size:18px")},
        // The word typed last made a link, the caret left behind it.
        {"link", nullptr, wxT("href=\"http://example.com/\"")},
    };
    for (const Row& row : rows) {
        for (const wxChar* next : {wxT(""), wxT("   "), wxT("<span></span>")}) {
            SCOPED_TRACE(wxString(row.look) + wxT(" then \"") + next + wxT("\""));
            ASSERT_TRUE(m_editor->SetEditorHtml(wxT("<p>Plant in autumn.</p>")));
            Focus(m_editor);
            m_editor->SetInsertionPointEnd();
            if (row.giveBeforeTyping) row.giveBeforeTyping();
            Type(" Try it");
            if (!row.giveBeforeTyping) {
                Key(WXK_LEFT, wxMOD_CONTROL | wxMOD_SHIFT);
                ASSERT_EQ(wxT("it"), m_editor->GetStringSelection());
                ASSERT_TRUE(m_editor->InsertUrl(wxT("http://example.com/")));
                Key(WXK_END);
            }
            ASSERT_TRUE(m_editor->GetEditorHtml().Contains(row.stored)) << m_editor->GetEditorHtml();
            Focus(m_other);

            EXPECT_FALSE(m_editor->SetEditorHtml(next));
            Focus(m_editor);
            SetClipboardText(wxT("Fresh"));
            Key('V', wxMOD_CONTROL);
            Type(" leaves");
            EXPECT_EQ(wxT("<span>Fresh leaves</span>"), m_editor->GetEditorHtml());
            Focus(m_other);
        }
    }
}

TEST_F(RichEditorTest, TheLengthLimitHoldsForTypingPastingAndInserting) {
    m_editor->SetMaxLength(15000);
    Focus(m_editor);
    SetClipboardText(wxString(wxT('x'), 20000));
    Key('V', wxMOD_CONTROL);
    EXPECT_EQ(15000u, m_editor->GetValue().length());
    Type("yz");
    Key(WXK_RETURN);
    EXPECT_EQ(15000u, m_editor->GetValue().length());
    EXPECT_EQ(wxString::npos, m_editor->GetValue().find(wxT('y')));
    // Raw HTML that does not fit is not cut (that would break it): it is
    // refused, and the owner is told.
    EXPECT_FALSE(m_editor->InsertHtml(wxT("<b>x</b>")));
    EXPECT_EQ(1u, m_prompts.notices.size());
    EXPECT_EQ(15000u, m_editor->GetValue().length());
    // A selection replaced by a paste makes room for it.
    m_editor->SetSelection(0, 10);
    SetClipboardText(wxT("0123456789ABCDEF"));
    m_editor->Paste();
    EXPECT_EQ(15000u, m_editor->GetValue().length());
    EXPECT_TRUE(m_editor->GetValue().StartsWith(wxT("0123456789x")));

    // A longer text that was stored loads whole and is not cut at the next
    // key; it only cannot grow.
    const wxString longer(wxT('w'), 15100);
    m_editor->SetEditorHtml(wxT("<span>") + longer + wxT("</span>"));
    Focus(m_editor);
    m_editor->SetInsertionPointEnd();
    Key(WXK_LEFT);
    Type("k");
    EXPECT_EQ(longer, m_editor->GetValue());
    Key(WXK_BACK);
    EXPECT_EQ(15099u, m_editor->GetValue().length());
}

// Redo answers Ctrl+Y and Ctrl+Shift+Z, as in the title field, each taking
// one step again.
TEST_F(RichEditorTest, CtrlYAndCtrlShiftZBothRedo) {
    const std::pair<const char*, int> redoKeys[] = {
        {"Ctrl+Y", 'Y'},
        {"Ctrl+Shift+Z", 'Z'},
    };
    for (const auto& redo : redoKeys) {
        SCOPED_TRACE(redo.first);
        const int modifiers = redo.second == 'Z' ? wxMOD_CONTROL | wxMOD_SHIFT : wxMOD_CONTROL;
        m_editor->SetEditorHtml(wxString());
        CUndoRedoManager::GetInstance()->ClearActions();
        Focus(m_editor);
        Type("sow seeds");
        Key('Z', wxMOD_CONTROL);
        Key('Z', wxMOD_CONTROL);
        EXPECT_EQ(wxString(), m_editor->GetValue());
        Key(redo.second, modifiers);
        EXPECT_EQ(wxString(wxT("sow ")), m_editor->GetValue());
        Key(redo.second, modifiers);
        EXPECT_EQ(wxString(wxT("sow seeds")), m_editor->GetValue());
    }
}

// Undo puts back what the owner removed from a text longer than the limit:
// the release of Z must not cut as many characters from its end.
TEST_F(RichEditorTest, UndoRestoresALongTextWhole) {
    m_editor->SetMaxLength(15000);
    const wxString longer = wxString(wxT('w'), 15098) + wxT("ab");
    // The length and the end of a text, readable in a failure.
    auto shape = [](const wxString& text) { return wxString::Format(wxT("%zu ...%s"), text.length(), text.Right(3)); };
    m_editor->SetEditorHtml(wxT("<span>") + longer + wxT("</span>"));
    Focus(m_editor);
    m_editor->SetInsertionPointEnd();
    Key(WXK_BACK);
    Key(WXK_BACK);
    EXPECT_EQ(shape(longer.Left(15098)), shape(m_editor->GetValue()));
    Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(shape(longer.Left(15099)), shape(m_editor->GetValue()));
    Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(shape(longer), shape(m_editor->GetValue()));
    // Redo and undo again, and further keys: nothing the owner did not
    // remove goes, and the text still cannot grow.
    Key('Y', wxMOD_CONTROL);
    EXPECT_EQ(shape(longer.Left(15099)), shape(m_editor->GetValue()));
    Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(shape(longer), shape(m_editor->GetValue()));
    Key(WXK_LEFT);
    Type("k");
    EXPECT_TRUE(longer == m_editor->GetValue()) << shape(m_editor->GetValue());
}

// A page stored as headings and paragraphs, one typo fixed with the keys:
// the elements stay, so the theme's styles still apply to them.
TEST_F(RichEditorTest, AFixedTypoKeepsThePagesHeadingsAndParagraphs) {
    const std::string xml = ReadFile(SourceDir() + wxT("/examples/Garden Shop_files/pages.xml"));
    const wxString stored = wxT("<h2>About Us</h2><p>A family garden centre since 1987.</p>");
    ASSERT_NE(std::string::npos, xml.find(std::string(stored.utf8_str()))) << "the sample shop's About Us page";
    ASSERT_TRUE(m_editor->SetEditorHtml(stored));
    EXPECT_EQ(wxString(wxT("About Us\n\nA family garden centre since 1987.")), m_editor->GetValue());
    Focus(m_editor);
    m_editor->SetInsertionPoint(m_editor->GetValue().find(wxT("centre")) + 6);
    Key(WXK_BACK);
    Key(WXK_BACK);
    Type("er");
    // A second line in the paragraph, typed at its end.
    Key(WXK_END);
    Key(WXK_RETURN);
    Type("Open daily");
    Screenshot(wxT("editor-page-blocks"));
    Focus(m_other);
    EXPECT_EQ(wxString(wxT("<h2>About Us</h2><p>A family garden center since 1987.<br />Open daily</p>")),
              m_editor->GetEditorHtml());
    // The heading edited, spelling marks on: it stays a heading, without
    // the editor's sizes.
    m_editor->SetEditorHtml(stored);
    m_editor->SetSpellCheck(true);
    Focus(m_editor);
    m_editor->SetInsertionPoint(6);
    Type("all of ");
    Focus(m_other);
    EXPECT_EQ(wxString(wxT("<h2>About all of Us</h2><p>A family garden centre since 1987.</p>")),
              m_editor->GetEditorHtml());
}

TEST_F(RichEditorTest, PopupMenuEnablesWhatCanBeDone) {
    struct Case {
        const char* what;
        bool select;
        const wxChar* clipboard;
        bool cut, copy, paste, del;
    };
    const Case cases[] = {
        {"nothing selected, empty clipboard", false, nullptr, false, false, false, false},
        {"nothing selected, text on the clipboard", false, wxT("t"), false, false, true, false},
        {"a selection", true, nullptr, true, true, false, true},
    };
    m_editor->SetEditorHtml(wxT("<span>Some text</span>"));
    for (const Case& c : cases) {
        if (c.clipboard)
            SetClipboardText(c.clipboard);
        else
            ClearClipboard();
        if (c.select)
            m_editor->SetSelection(0, 4);
        else
            m_editor->SelectNone();
        m_editor->UpdatePopupMenuStates();
        wxMenu* menu = m_editor->GetPopupMenu();
        EXPECT_EQ(c.cut, menu->IsEnabled(CustomRichEditorControl::ID_POPUP_CUT)) << c.what;
        EXPECT_EQ(c.copy, menu->IsEnabled(CustomRichEditorControl::ID_POPUP_COPY)) << c.what;
        EXPECT_EQ(c.paste, menu->IsEnabled(CustomRichEditorControl::ID_POPUP_PASTE)) << c.what;
        EXPECT_EQ(c.del, menu->IsEnabled(CustomRichEditorControl::ID_POPUP_DELETE)) << c.what;
    }
    // Undo and Redo follow the main window's commands only.
    m_editor->ModifyPoPUpMenu(CustomRichEditorControl::ID_POPUP_UNDO, false);
    m_editor->UpdatePopupMenuStates();
    EXPECT_FALSE(m_editor->GetPopupMenu()->IsEnabled(CustomRichEditorControl::ID_POPUP_UNDO));
}

TEST_F(RichEditorTest, LinksAreInsertedEditedAndRemoved) {
    m_editor->SetEditorHtml(wxT("<span>Visit </span>"));
    Focus(m_editor);
    m_editor->SetInsertionPointEnd();
    m_prompts.answer = wxT("http://example.com/\"x\"");
    m_editor->InsertUrl();
    EXPECT_EQ(wxT("Insert URL"), m_prompts.captions.back());
    EXPECT_EQ(wxT("http://"), m_prompts.initials.back());
    EXPECT_EQ(wxT("Visit http://example.com/\"x\""), m_editor->GetValue());
    EXPECT_EQ(wxT("<span>Visit <a href=\"http://example.com/&quot;x&quot;\">"
                  "<span style=\"text-decoration:underline; color:#0000FF;\">http://example.com/\"x\"</span>"
                  "</a></span>"),
              m_editor->GetEditorHtml());
    Screenshot(wxT("editor-link"));

    // A click on the link asks for its new target with the old one.
    m_prompts.answer = wxT("http://other.example/");
    wxRect caret;
    ASSERT_TRUE(m_editor->GetCaretPositionForIndex(9, caret));
    const wxPoint onLink = m_editor->GetPhysicalPoint(caret.GetPosition());
    wxUIActionSimulator mouse;
    mouse.MouseMove(m_editor->ClientToScreen(onLink + wxPoint(2, 6)));
    Pump();
    m_editor->SelectNone();
    mouse.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return m_prompts.captions.back() == wxT("Edit URL"); }, std::chrono::seconds(30)));
    EXPECT_EQ(wxT("http://example.com/\"x\""), m_prompts.initials.back());
    // The whole link has the new target, its first character included.
    for (long position : {6L, 10L, 27L}) {
        wxRichTextAttr attr;
        m_editor->GetStyle(position, attr);
        EXPECT_EQ(wxT("http://other.example/"), attr.GetURL()) << position;
    }

    m_editor->SetSelection(6, static_cast<long>(m_editor->GetValue().length()));
    m_editor->RemoveUrl();
    EXPECT_EQ(wxT("<span>Visit http://example.com/\"x\"</span>"),
              m_editor->GetEditorHtml());
}

// Text typed at a link's end, on its line and on the next, is plain text;
// inside the link it stays part of it.
TEST_F(RichEditorTest, TextTypedAfterALinkIsNoPartOfIt) {
    Focus(m_editor);
    Type("Enlace");
    Key(WXK_HOME, wxMOD_SHIFT);
    ASSERT_EQ(wxT("Enlace"), m_editor->GetStringSelection());
    m_prompts.answer = wxT("http://example.com/");
    ASSERT_TRUE(m_editor->InsertUrl(m_prompts.answer));
    Key(WXK_END);
    Key(WXK_RETURN);
    Type("Texto normal");
    Screenshot(wxT("editor-text-after-link"));
    const wxString link = wxT("<a href=\"http://example.com/\"><span style=\"text-decoration:underline; "
                              "color:#0000FF;\">Enlace</span></a>");
    EXPECT_EQ(wxT("<span>") + link + wxT("<br />Texto normal</span>"), m_editor->GetEditorHtml());

    // On the link's own line too, and typed inside the link it joins it.
    ASSERT_TRUE(m_editor->SetEditorHtml(wxT("<span>") + link + wxT("</span>")));
    Focus(m_editor);
    m_editor->SetInsertionPointEnd();
    Type(" y mas");
    m_editor->SetInsertionPoint(3);
    Type("-");
    EXPECT_EQ(wxT("<span><a href=\"http://example.com/\"><span style=\"text-decoration:underline; "
                  "color:#0000FF;\">Enl-ace</span></a> y mas</span>"),
              m_editor->GetEditorHtml());
}

TEST_F(RichEditorTest, TabAndFocusLossReachTheView) {
    int tabs = 0, lost = 0;
    m_editor->SetEditorHtml(wxT("<span>x</span>"));
    m_editor->SetLostFocusCallback(&Callback, &lost);
    Focus(m_editor);
    Key(WXK_TAB);
    // Without a Tab callback the toolkit inserts the tab.
    EXPECT_NE(wxString::npos, m_editor->GetValue().find(wxT('\t')));
    m_editor->SetEditorHtml(wxT("<span>x</span>"));
    m_editor->SetTabCallback(&Callback, &tabs);
    Focus(m_editor);
    Key(WXK_TAB);
    EXPECT_EQ(1, tabs);
    EXPECT_EQ(wxT("x"), m_editor->GetValue());
    const int lostBefore = lost;
    Focus(m_other);
    EXPECT_EQ(lostBefore + 1, lost);
}

// Reads the build's compiled catalogues.
class FolderLoader : public wxTranslationsLoader {
public:
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override {
        return wxMsgCatalog::CreateFromFile(DataDir() + wxT("/Languages/") + domain + wxT(".mo"), domain);
    }
    wxArrayString GetAvailableTranslations(const wxString&) const override { return wxArrayString(); }
};

TEST_F(RichEditorTest, ChangeLanguageRelabelsThePopupInPlace) {
    m_editor->ModifyPoPUpMenu(CustomRichEditorControl::ID_POPUP_REDO, false);
    ASSERT_TRUE(wxFileExists(DataDir() + wxT("/Languages/German.mo"))) << "run through ctest";
    wxTranslations* german = new wxTranslations;
    german->SetLoader(new FolderLoader);
    german->SetLanguage(wxT("de"));
    ASSERT_TRUE(german->AddCatalog(wxT("German")));
    wxTranslations::Set(german);
    EXPECT_EQ(0, m_editor->ChangeLanguage());
    // A step made now is described in the new language.
    m_editor->SetEditorHtml(wxT("<span>x</span>"));
    Focus(m_editor);
    Type("y");
    int undo = -1, redo = 0;
    wxArrayString undos, redos;
    CUndoRedoManager::GetInstance()->GetActionsDescriptions(undo, undos, redo, redos, false);
    wxTranslations::Set(nullptr);

    wxMenu* menu = m_editor->GetPopupMenu();
    const struct {
        size_t position;
        const wxChar* label;
    } expected[] = {{0, wxT("Rückgängig\tCtrl+Z")}, {3, wxT("Ausschneiden\tCtrl+X")},
                    {8, wxT("Alles auswählen\tCtrl+A")}};
    for (const auto& entry : expected)
        EXPECT_EQ(wxString(entry.label), menu->FindItemByPosition(entry.position)->GetItemLabel());
    EXPECT_TRUE(menu->FindItemByPosition(2)->IsSeparator());
    EXPECT_FALSE(menu->IsEnabled(CustomRichEditorControl::ID_POPUP_REDO));
    ASSERT_EQ(1u, undos.size());
    EXPECT_EQ(wxT("Rückgängig/Wiederholen im Editor"), undos[0]);
}

}  // namespace
}  // namespace test
}  // namespace vostrell
