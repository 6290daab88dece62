// The library's text fields driven as the owner drives them: typed and
// pasted through the UI simulator under Xvfb, the edit menu popped up with
// the right button, and a gallery screenshot for a person to look at.
#include "controls/ComboBoxes.h"
#include "controls/CustomNumericalTextCtrl.h"
#include "controls/CustomTextCtrl.h"
#include "controls/FieldNotice.h"
#include "controls/PasswordCtrl.h"
#include "controls/SpellingService.h"
#include "controls/TypingUndo.h"
#include "controls/UnsignedSpin.h"
#include "foundation/MoneyHelpers.h"
#include "support/EventWaits.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/translation.h>
#include <wx/uiaction.h>
#include <gtk/gtk.h>

#include <clocale>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace vostrell {
namespace test {
namespace {

void Pump(int millis = 120) { PumpFor(std::chrono::milliseconds(millis)); }

void SetClipboardText(const wxString& text) {
    wxClipboardLocker locker;
    ASSERT_TRUE(!!locker);
    wxTheClipboard->SetData(new wxTextDataObject(text));
}

// A frame with a column of fields and one plain field to move the focus to.
class TextFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Text fields"), wxPoint(40, 40), wxSize(520, 420));
        m_panel = new wxPanel(m_frame);
        m_sizer = new wxBoxSizer(wxVERTICAL);
        m_panel->SetSizer(m_sizer);
        m_sizer->Add(new wxStaticText(m_panel, wxID_ANY, wxT("Toolkit field (takes the focus)")), 0,
                     wxLEFT | wxTOP, 4);
        m_other = new wxTextCtrl(m_panel, wxID_ANY);
        m_sizer->Add(m_other, 0, wxEXPAND | wxALL, 4);
    }
    void TearDown() override {
        SetDecimalCharacterProvider(DecimalCharacterProvider());
        SetSpellingService(nullptr);
        if (m_frame) m_frame->Destroy();
        Pump(50);
    }

    template <class Field>
    Field* Add(Field* field, const wxString& label = wxString()) {
        if (!label.empty()) m_sizer->Add(new wxStaticText(m_panel, wxID_ANY, label), 0, wxLEFT | wxTOP, 4);
        m_sizer->Add(field, 0, wxEXPAND | wxALL, 4);
        return field;
    }
    void ShowFrame() {
        m_panel->Layout();
        m_frame->Show();
        m_frame->Raise();
        Pump(300);
    }
    void Focus(wxWindow* window) {
        window->SetFocus();
        PumpUntil([window] { return wxWindow::FindFocus() == window; }, std::chrono::seconds(30));
        Pump(30);
    }
    void Type(const char* text) {
        m_sim.Text(text);
        Pump();
    }
    void Key(int key, int modifiers = wxMOD_NONE) {
        m_sim.Char(key, modifiers);
        Pump();
    }
    void ClickAt(wxWindow* window, wxPoint point, int button = wxMOUSE_BTN_LEFT) {
        m_sim.MouseMove(window->ClientToScreen(point));
        Pump(30);
        m_sim.MouseClick(button);
    }
    wxPoint Middle(wxWindow* window) {
        const wxSize size = window->GetClientSize();
        return wxPoint(size.x / 2, size.y / 2);
    }
    // Keeps a picture of the frame beside the tests.
    void Screenshot(const wxString& name) {
        Pump(200);
        const wxSize size = m_panel->GetClientSize();
        wxBitmap bitmap(size);
        wxMemoryDC memory(bitmap);
        wxClientDC screen(m_panel);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
        // A field's note is a window of its own over the panel: read
        // through the panel it shows as a black box.
        if (wxWindow* note = FieldNoticeWindow(); note && note->IsShown()) {
            const wxPoint at = note->GetScreenPosition() - m_panel->GetScreenPosition();
            const wxSize noteSize = note->GetClientSize();
            wxClientDC noteDC(note);
            memory.Blit(at.x, at.y, noteSize.x, noteSize.y, &noteDC, 0, 0);
        }
        memory.SelectObject(wxNullBitmap);
        const wxString folder = wxGetCwd() + wxT("/artifacts");
        wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
        bitmap.ConvertToImage().SaveFile(folder + wxT("/") + name + wxT(".png"), wxBITMAP_TYPE_PNG);
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    wxBoxSizer* m_sizer = nullptr;
    wxTextCtrl* m_other = nullptr;
    wxUIActionSimulator m_sim;
};

// The shared edit menu, created once per run with recognisable pictures.
wxBitmap MenuPicture(const wxArtID& id) { return wxArtProvider::GetBitmap(id, wxART_MENU, wxSize(16, 16)); }

void EnsureEditMenu() {
    CCustomTextCtrlThreeClick::InitPopupMenu(MenuPicture(wxART_CUT), MenuPicture(wxART_COPY),
                                             MenuPicture(wxART_PASTE), MenuPicture(wxART_DELETE),
                                             MenuPicture(wxART_TICK_MARK));
}

// Runs `check` once the menu that a right click opens is on the screen,
// then closes the menu with the given keys (Escape when none). The menu is
// watched rather than waited for by the clock: on a loaded machine the click
// can take longer to arrive than any fixed delay, and keys sent before the
// menu is mapped are lost, leaving it open for ever. Escape follows while
// the menu is still up after the keys.
class WhileMenuIsOpen {
public:
    WhileMenuIsOpen(wxMenu* menu, std::function<void()> check, std::vector<int> keys = {})
        : m_menu(menu), m_check(std::move(check)), m_keys(std::move(keys)) {
        if (m_keys.empty()) m_keys.push_back(WXK_ESCAPE);
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
        m_timer.Start(50);
    }
    ~WhileMenuIsOpen() { m_timer.Stop(); }
    bool ran = false;

private:
    bool Shown() const { return m_menu->m_popupShown && m_menu->m_menu && gtk_widget_get_mapped(m_menu->m_menu); }
    void Step() {
        if (!ran) {
            if (!Shown()) return;
            if (++m_seen < 3) return;  // mapped: let it take the keyboard
            m_check();
            wxUIActionSimulator sim;
            for (int key : m_keys) {
                sim.Char(key);
                wxMilliSleep(20);
            }
            ran = true;
            m_seen = 0;
            return;
        }
        if (!m_menu->m_popupShown) {
            m_timer.Stop();
            return;
        }
        if (++m_seen % 10 == 0) wxUIActionSimulator().Char(WXK_ESCAPE);
    }
    wxMenu* m_menu;
    std::function<void()> m_check;
    std::vector<int> m_keys;
    wxTimer m_timer;
    int m_seen = 0;
};

// A spell checker that knows a handful of words and records what it is told.
class FakeSpeller : public ISpellingService {
public:
    std::set<wxString> known = {wxT("hello"), wxT("world"), wxT("help")};
    std::map<wxString, wxArrayString> suggestions;
    std::vector<wxString> ignored, added;

    bool IsWordCorrect(const wxString& word) override { return known.count(word.Lower()) > 0; }
    bool GetSuggestions(const wxString& word, wxArrayString& out) override {
        if (IsWordCorrect(word) || !suggestions.count(word)) return false;
        out = suggestions[word];
        return true;
    }
    void IgnoreWord(const wxString& word) override { ignored.push_back(word); known.insert(word.Lower()); }
    void AddWord(const wxString& word) override { added.push_back(word); known.insert(word.Lower()); }
    bool IsWordCorrectAt(const wxString& text, long position) override { return IsWordCorrect(WordAt(text, position)); }
    bool GetSuggestionsAt(const wxString& text, long position, wxArrayString& out) override {
        return GetSuggestions(WordAt(text, position), out);
    }
    void IgnoreWordAt(const wxString& text, long position) override { IgnoreWord(WordAt(text, position)); }
    void AddWordAt(const wxString& text, long position) override { AddWord(WordAt(text, position)); }

    static wxString WordAt(const wxString& text, long position) {
        long from = position, to = position;
        while (from > 0 && wxIsalpha(text[from - 1])) --from;
        while (to < static_cast<long>(text.length()) && wxIsalpha(text[to])) ++to;
        return text.Mid(from, to - from);
    }
};

struct ChangeLog {
    std::vector<wxString> texts;
    std::vector<int64_t> values;
    int killFocus = 0;
    int tabs = 0;
    static void OnChange(void* data, const wxString& text) { static_cast<ChangeLog*>(data)->texts.push_back(text); }
    static void OnNumber(void* data, const wxString& text, int64_t value) {
        static_cast<ChangeLog*>(data)->texts.push_back(text);
        static_cast<ChangeLog*>(data)->values.push_back(value);
    }
    static void OnKillFocus(void* data) { ++static_cast<ChangeLog*>(data)->killFocus; }
    static void OnTab(void* data) { ++static_cast<ChangeLog*>(data)->tabs; }
};

// ---------------------------------------------------------------------------
// Placeholder, select-all rules and the edit menu

TEST_F(TextFieldsTest, PlaceholderFollowsTheValueAndTheFocus) {
    CCustomTextCtrlThreeClick* search = Add(new CCustomTextCtrlThreeClick(m_panel, wxID_ANY));
    wxString empty, special;
    EXPECT_FALSE(search->GetSpecialText(empty, special));
    EXPECT_TRUE(search->SetSpecialText(wxEmptyString, wxT("Type to search...")));
    ShowFrame();

    EXPECT_TRUE(search->IsSpecialTextShown());
    EXPECT_EQ(wxString(wxT("Type to search...")), search->GetValue());
    EXPECT_EQ(wxString(), search->GetRealValue());
    EXPECT_EQ(wxColour(180, 180, 180), search->GetForegroundColour());
    ASSERT_TRUE(search->GetSpecialText(empty, special));
    EXPECT_EQ(wxString(wxT("Type to search...")), special);

    // Focusing empties the field and turns it black; leaving it empty
    // brings the placeholder back.
    Focus(search);
    EXPECT_FALSE(search->IsSpecialTextShown());
    EXPECT_EQ(wxString(), search->GetValue());
    EXPECT_EQ(*wxBLACK, search->GetForegroundColour());
    Focus(m_other);
    EXPECT_TRUE(search->IsSpecialTextShown());
    EXPECT_EQ(wxString(), search->GetRealValue());

    // Leaving it with text keeps the text in black.
    Focus(search);
    Type("rose");
    Focus(m_other);
    EXPECT_FALSE(search->IsSpecialTextShown());
    EXPECT_EQ(wxString(wxT("rose")), search->GetRealValue());
    EXPECT_EQ(*wxBLACK, search->GetForegroundColour());

    // ChangeValue with the empty value shows the placeholder at once, even
    // with the focus; SetValue sends the change event with it.
    Focus(search);
    search->ChangeValue(wxEmptyString);
    EXPECT_TRUE(search->IsSpecialTextShown());
    EXPECT_EQ(wxString(wxT("Type to search...")), search->GetValue());
    int events = 0;
    search->Bind(wxEVT_TEXT, [&](wxCommandEvent& e) { ++events; e.Skip(); });
    search->SetValue(wxT("tulip"));
    EXPECT_EQ(1, events);
    EXPECT_FALSE(search->IsSpecialTextShown());
    EXPECT_EQ(wxString(wxT("tulip")), search->GetRealValue());

    // A second Create fails and changes nothing.
    EXPECT_FALSE(search->Create(m_panel, wxID_ANY, wxT("x"), wxDefaultPosition, wxDefaultSize, 0, wxT("text")));
    EXPECT_EQ(wxString(wxT("tulip")), search->GetRealValue());

    // Another placeholder (a language change) replaces the shown one and
    // leaves a typed value alone; the focus still empties the field once.
    Focus(m_other);
    search->SetSpecialText(wxEmptyString, wxT("Suchbegriff eingeben..."));
    EXPECT_EQ(wxString(wxT("tulip")), search->GetValue());
    search->ChangeValue(wxEmptyString);
    search->SetSpecialText(wxEmptyString, wxT("Escriba para buscar..."));
    EXPECT_TRUE(search->IsSpecialTextShown());
    EXPECT_EQ(wxString(wxT("Escriba para buscar...")), search->GetValue());
    EXPECT_EQ(wxString(), search->GetRealValue());
    Focus(search);
    EXPECT_EQ(wxString(), search->GetValue());
    Type("x");
    Focus(m_other);
    EXPECT_EQ(wxString(wxT("x")), search->GetValue());
}

// A field whose special value is a real text (a shop named "New Shop" until
// the owner names it) with a character limit shorter than its hint: the hint
// shows whole, and however the field takes the focus, the first key typed
// replaces the special value instead of joining it.
TEST_F(TextFieldsTest, SpecialValueShowsItsHintAndTypingReplacesIt) {
    CCustomTextCtrlThreeClick* name = Add(new CCustomTextCtrlThreeClick(m_panel, wxID_ANY));
    name->SetMaxLength(20);
    const wxString hint = wxT("Appears in the browser titlebar and at the top of the shop.");
    ASSERT_GT(hint.length(), 20u);
    name->SetSpecialText(wxT("New Shop"), hint);
    name->ChangeValue(wxT("New Shop"));
    ShowFrame();
    EXPECT_TRUE(name->IsSpecialTextShown());
    EXPECT_EQ(hint, name->GetValue());
    EXPECT_EQ(wxString(wxT("New Shop")), name->GetRealValue());

    const struct {
        const char* gesture;
        std::function<void()> focus;
    } gestures[] = {
        {"Tab", [&] { Key(WXK_TAB); }},
        {"click", [&] { ClickAt(name, Middle(name)); }},
        {"program", [&] { Focus(name); }},
    };
    for (const auto& g : gestures) {
        name->ChangeValue(wxT("New Shop"));
        Focus(m_other);
        EXPECT_EQ(hint, name->GetValue()) << g.gesture;
        g.focus();
        Pump();
        ASSERT_EQ(name, wxWindow::FindFocus()) << g.gesture;
        EXPECT_EQ(wxString(wxT("New Shop")), name->GetValue()) << g.gesture;
        Type("Test Shop");
        EXPECT_EQ(wxString(wxT("Test Shop")), name->GetRealValue()) << g.gesture;
        Focus(m_other);
        EXPECT_FALSE(name->IsSpecialTextShown()) << g.gesture;
        EXPECT_EQ(wxString(wxT("Test Shop")), name->GetValue()) << g.gesture;
    }

    // Wherever the caret ends up in the special value (a click's release can
    // move it after the focus selected everything), the first key typed
    // replaces the whole value.
    name->ChangeValue(wxT("New Shop"));
    Focus(m_other);
    ClickAt(name, Middle(name));
    Pump();
    ASSERT_EQ(name, wxWindow::FindFocus());
    name->SetInsertionPoint(4);
    Type("Rosa");
    EXPECT_EQ(wxString(wxT("Rosa")), name->GetRealValue());
    EXPECT_FALSE(name->IsSpecialTextShown());

    // The owner may put the special value back while the field has the
    // focus, so the grey hint shows in a focused field: a click puts the
    // caret into the hint, and typing there still replaces the whole value,
    // never the middle of the hint.
    name->ChangeValue(wxT("New Shop"));
    ASSERT_EQ(name, wxWindow::FindFocus());
    ClickAt(name, Middle(name));
    Pump();
    name->SetInsertionPoint(hint.length() / 2);
    Type("Rosa");
    EXPECT_FALSE(name->IsSpecialTextShown());
    EXPECT_EQ(wxString(wxT("Rosa")), name->GetRealValue());
    EXPECT_EQ(wxString(wxT("Rosa")), name->GetValue());
    Focus(m_other);
    EXPECT_EQ(wxString(wxT("Rosa")), name->GetValue());
    // A paste into the hint replaces it the same way.
    name->ChangeValue(wxT("New Shop"));
    Focus(name);
    name->ChangeValue(wxT("New Shop"));
    ASSERT_TRUE(name->IsSpecialTextShown());
    name->SetInsertionPoint(hint.length() / 2);
    SetClipboardText(wxT("Pasted"));
    Key('V', wxMOD_CONTROL);
    EXPECT_EQ(wxString(wxT("Pasted")), name->GetRealValue());
    EXPECT_FALSE(name->IsSpecialTextShown());
    Focus(m_other);

    // The limit still holds for what the owner types.
    Focus(name);
    name->SelectAll();
    Type("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(wxString(wxT("abcdefghijklmnopqrst")), name->GetRealValue());
    // A value the owner typed is not selected by the focus.
    Focus(m_other);
    Focus(name);
    name->SetInsertionPointEnd();
    Key(WXK_BACK);
    EXPECT_EQ(wxString(wxT("abcdefghijklmnopqrs")), name->GetRealValue());
}

// A field whose clock the test sets, to place a press exactly after a
// double click.
class ClockedField : public CCustomTextCtrlThreeClick {
public:
    ClockedField(wxWindow* parent) : CCustomTextCtrlThreeClick(parent, wxID_ANY, wxT("one two three")) {}
    int64_t now = 1000000;

protected:
    int64_t Now() const override { return now; }
};

TEST_F(TextFieldsTest, TripleClickSelectsAllWithinAHundredMilliseconds) {
    ClockedField* field = Add(new ClockedField(m_panel));
    ShowFrame();
    Focus(field);
    struct Case {
        int64_t delay;
        bool selectsAll;
    } cases[] = {{0, true}, {99, true}, {100, false}, {500, false}};
    for (const Case& c : cases) {
        field->SetInsertionPoint(1);
        wxMouseEvent doubleClick(wxEVT_LEFT_DCLICK);
        doubleClick.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(doubleClick);
        field->now += c.delay;
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetEventObject(field);
        const bool handled = field->GetEventHandler()->ProcessEvent(press);
        long from = 0, to = 0;
        field->GetSelection(&from, &to);
        EXPECT_EQ(c.selectsAll, from == 0 && to == field->GetLastPosition()) << c.delay;
        // A press that selects everything goes no further.
        EXPECT_EQ(c.selectsAll, handled) << c.delay;
        field->SetSelection(1, 1);
    }

    // And with the real mouse: a double click and a quick third click.
    field->SetInsertionPoint(0);
    m_sim.MouseMove(field->ClientToScreen(Middle(field)));
    Pump(30);
    m_sim.MouseDblClick();
    m_sim.MouseClick();
    Pump();
    long from = 0, to = 0;
    field->GetSelection(&from, &to);
    EXPECT_EQ(0, from);
    EXPECT_EQ(field->GetLastPosition(), to);
}

TEST_F(TextFieldsTest, CtrlASelectsAllAndDeleteKeyRemovesTheNextCharacter) {
    CCustomTextCtrlThreeClick* field = Add(new CCustomTextCtrlThreeClick(m_panel, wxID_ANY, wxT("garden")));
    ShowFrame();
    Focus(field);
    for (int modifiers : {int(wxMOD_CONTROL), int(wxMOD_CONTROL | wxMOD_SHIFT)}) {
        field->SetInsertionPoint(2);
        Key('A', modifiers);
        long from = 0, to = 0;
        field->GetSelection(&from, &to);
        EXPECT_EQ(0, from) << modifiers;
        EXPECT_EQ(6, to) << modifiers;
    }
    // Delete with nothing selected removes the character after the caret,
    // and nothing at the end.
    field->SetInsertionPoint(1);
    Key(WXK_DELETE);
    EXPECT_EQ(wxString(wxT("grden")), field->GetValue());
    field->SetInsertionPointEnd();
    Key(WXK_DELETE);
    EXPECT_EQ(wxString(wxT("grden")), field->GetValue());
}

TEST_F(TextFieldsTest, EditMenuEntriesAndTheirCommands) {
    EnsureEditMenu();
    wxMenu* menu = CCustomTextCtrlThreeClick::GetEditMenu();
    ASSERT_NE(nullptr, menu);
    // A second creation keeps the first pictures.
    const wxSize cutSize = menu->FindItem(ID_EDIT_CUT)->GetBitmap().GetSize();
    CCustomTextCtrlThreeClick::InitPopupMenu(wxBitmap(32, 32), wxBitmap(32, 32), wxBitmap(32, 32),
                                             wxBitmap(32, 32), wxBitmap(32, 32));
    EXPECT_EQ(menu, CCustomTextCtrlThreeClick::GetEditMenu());
    EXPECT_EQ(cutSize, menu->FindItem(ID_EDIT_CUT)->GetBitmap().GetSize());

    const int ids[] = {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, wxID_SEPARATOR, ID_EDIT_SELECT_ALL};
    const wchar_t* labels[] = {L"Cut\tCtrl+X", L"Copy\tCtrl+C", L"Paste\tCtrl+V", L"Delete\tDel", L"", L"Select All\tCtrl+A"};
    ASSERT_EQ(6u, menu->GetMenuItemCount());
    for (size_t i = 0; i < 6; ++i) {
        wxMenuItem* item = menu->FindItemByPosition(i);
        EXPECT_EQ(ids[i], item->GetId()) << i;
        if (!item->IsSeparator()) {
            EXPECT_EQ(wxString(labels[i]), item->GetItemLabel()) << i;
            EXPECT_TRUE(item->GetBitmap().IsOk()) << i;
        }
    }

    // The commands, as the menu or the shortcuts send them.
    CCustomTextCtrlThreeClick* field = Add(new CCustomTextCtrlThreeClick(m_panel, wxID_ANY, wxT("abcdef")));
    ShowFrame();
    Focus(field);
    auto command = [field](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(event);
        Pump(80);
    };
    field->SetSelection(1, 3);
    command(ID_EDIT_COPY);
    field->SetSelection(4, 6);
    command(ID_EDIT_CUT);
    EXPECT_EQ(wxString(wxT("abcd")), field->GetValue());
    field->SetInsertionPoint(0);
    command(ID_EDIT_PASTE);
    PumpUntil([field] { return field->GetValue() == wxT("efabcd"); }, std::chrono::seconds(30));
    EXPECT_EQ(wxString(wxT("efabcd")), field->GetValue());
    field->SetSelection(0, 2);
    command(ID_EDIT_DELETE);
    EXPECT_EQ(wxString(wxT("abcd")), field->GetValue());
    field->SetInsertionPoint(1);
    command(ID_EDIT_DELETE);
    EXPECT_EQ(wxString(wxT("acd")), field->GetValue());
    field->SetInsertionPointEnd();
    command(ID_EDIT_DELETE);
    EXPECT_EQ(wxString(wxT("acd")), field->GetValue());
    command(ID_EDIT_SELECT_ALL);
    long from = 0, to = 0;
    field->GetSelection(&from, &to);
    EXPECT_EQ(0, from);
    EXPECT_EQ(3, to);
}

TEST_F(TextFieldsTest, RightClickOpensTheEditMenuForThePlaceUnderThePointer) {
    EnsureEditMenu();
    wxMenu* menu = CCustomTextCtrlThreeClick::GetEditMenu();
    CCustomTextCtrlThreeClick* field = Add(new CCustomTextCtrlThreeClick(m_panel, wxID_ANY, wxT("abc")));
    ShowFrame();
    Focus(field);
    field->SetInsertionPoint(1);

    // Past the end of the text: the caret goes to the end; with nothing
    // selected Cut, Copy and Delete are off.
    std::map<int, bool> enabled;
    long caret = -1;
    {
        WhileMenuIsOpen open(menu, [&] {
            for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, ID_EDIT_SELECT_ALL})
                enabled[id] = menu->IsEnabled(id);
            caret = field->GetInsertionPoint();
        });
        ClickAt(field, wxPoint(field->GetClientSize().x - 10, field->GetClientSize().y / 2), wxMOUSE_BTN_RIGHT);
        EXPECT_TRUE(PumpUntil([&] { return open.ran; }, std::chrono::seconds(30)));
        Pump();
    }
    EXPECT_EQ(3, caret);
    EXPECT_FALSE(enabled[ID_EDIT_CUT]);
    EXPECT_FALSE(enabled[ID_EDIT_COPY]);
    EXPECT_FALSE(enabled[ID_EDIT_DELETE]);
    EXPECT_TRUE(enabled[ID_EDIT_SELECT_ALL]);
    EXPECT_EQ(wxString(wxT("abc")), field->GetValue());

    // On a selection: it stays, and the menu's Delete removes it (Down
    // four times reaches Delete, the fourth entry).
    field->SetSelection(0, 3);
    {
        WhileMenuIsOpen open(menu, [&] { enabled[ID_EDIT_DELETE] = menu->IsEnabled(ID_EDIT_DELETE); },
                            {WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RETURN});
        ClickAt(field, wxPoint(6, field->GetClientSize().y / 2), wxMOUSE_BTN_RIGHT);
        EXPECT_TRUE(PumpUntil([&] { return open.ran; }, std::chrono::seconds(30)));
        Pump();
    }
    EXPECT_TRUE(enabled[ID_EDIT_DELETE]);
    EXPECT_EQ(wxString(), field->GetValue());
}

// A catalogue loader that reads the build's compiled catalogues.
class FolderLoader : public wxTranslationsLoader {
public:
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override {
        return wxMsgCatalog::CreateFromFile(DataDir() + wxT("/Languages/") + domain + wxT(".mo"), domain);
    }
    wxArrayString GetAvailableTranslations(const wxString&) const override { return wxArrayString(); }
};

TEST_F(TextFieldsTest, ChangeLanguageRelabelsInPlace) {
    EnsureEditMenu();
    wxMenu* menu = CCustomTextCtrlThreeClick::GetEditMenu();
    menu->Enable(ID_EDIT_COPY, false);
    const wxSize pictureSize = menu->FindItem(ID_EDIT_PASTE)->GetBitmap().GetSize();

    ASSERT_EQ(nullptr, wxTranslations::Get());
    // Checked first: a catalogue that fails to load logs an error, which the
    // toolkit would show in a dialog that nobody closes at the end of the run.
    ASSERT_TRUE(wxFileExists(DataDir() + wxT("/Languages/German.mo"))) << "run through ctest";
    wxTranslations* german = new wxTranslations;
    german->SetLoader(new FolderLoader);
    german->SetLanguage(wxT("de"));
    ASSERT_TRUE(german->AddCatalog(wxT("German")));
    wxTranslations::Set(german);
    EXPECT_TRUE(CCustomTextCtrlThreeClick::ChangeLanguage());
    EXPECT_EQ(wxString(wxT("Ausschneiden\tCtrl+X")), menu->FindItemByPosition(0)->GetItemLabel());
    EXPECT_EQ(wxString(wxT("Alles auswählen\tCtrl+A")), menu->FindItemByPosition(5)->GetItemLabel());
    EXPECT_TRUE(menu->FindItemByPosition(4)->IsSeparator());
    EXPECT_FALSE(menu->IsEnabled(ID_EDIT_COPY));
    EXPECT_EQ(pictureSize, menu->FindItem(ID_EDIT_PASTE)->GetBitmap().GetSize());

    // A spelling submenu stays in the menu after it was shown; the entries
    // keep their places behind it.
    CCustomTextCtrl* field = Add(new CCustomTextCtrl(m_panel, wxID_ANY, false, false, false, wxT("abc")));
    ASSERT_TRUE(field->AddSpellMenu());
    wxTranslations::Set(nullptr);
    EXPECT_TRUE(CCustomTextCtrlThreeClick::ChangeLanguage());
    const int ids[] = {ID_SPELL_SUBMENU, wxID_SEPARATOR, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                       ID_EDIT_DELETE, wxID_SEPARATOR, ID_EDIT_SELECT_ALL};
    ASSERT_EQ(8u, menu->GetMenuItemCount());
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(ids[i], menu->FindItemByPosition(i)->GetId()) << i;
    EXPECT_EQ(wxString(wxT("Cut\tCtrl+X")), menu->FindItemByPosition(2)->GetItemLabel());
    EXPECT_FALSE(menu->IsEnabled(ID_EDIT_COPY));
    field->Destroy();
    Pump(50);
    EXPECT_EQ(wxString(wxT("Cut\tCtrl+X")), menu->FindItemByPosition(0)->GetItemLabel());
    menu->Enable(ID_EDIT_COPY, true);
}

// ---------------------------------------------------------------------------
// Custom text control

TEST_F(TextFieldsTest, CharacterLimitHoldsForTypingAndPasting) {
    CCustomTextCtrl* field = Add(new CCustomTextCtrl(m_panel, wxID_ANY));
    ChangeLog log;
    ASSERT_TRUE(field->SetCallbacks(&ChangeLog::OnChange, nullptr, nullptr, &log));
    ASSERT_TRUE(field->SetManageWith());
    ASSERT_TRUE(field->SetWithInChars(5));
    int32_t width = 0;
    ASSERT_TRUE(field->GetWithInChars(width));
    EXPECT_EQ(5, width);
    ShowFrame();
    Focus(field);

    Type("abcdef");
    EXPECT_EQ(wxString(wxT("abcde")), field->GetValue());
    EXPECT_EQ(5, field->GetInsertionPoint());
    ASSERT_FALSE(log.texts.empty());
    EXPECT_EQ(wxString(wxT("abcde")), log.texts.back());  // the refused key reports the kept text

    // A paste of ten characters into an empty field keeps the first five.
    field->ChangeValue(wxEmptyString);
    SetClipboardText(wxT("0123456789"));
    Key('V', wxMOD_CONTROL);
    PumpUntil([field] { return !field->GetValue().empty(); }, std::chrono::seconds(30));
    EXPECT_EQ(wxString(wxT("01234")), field->GetValue());

    // So does one through the menu command.
    field->ChangeValue(wxT("ab"));
    field->SetInsertionPointEnd();
    wxCommandEvent paste(wxEVT_MENU, ID_EDIT_PASTE);
    field->GetEventHandler()->ProcessEvent(paste);
    PumpUntil([field] { return field->GetValue() != wxT("ab"); }, std::chrono::seconds(30));
    EXPECT_EQ(wxString(wxT("ab012")), field->GetValue());

    // The placeholder is no text of the field: it is not cut to the limit.
    ASSERT_TRUE(field->SetSpecialText(wxEmptyString, wxT("Type to search...")));
    Focus(m_other);
    field->SetValue(wxEmptyString);
    EXPECT_TRUE(field->IsSpecialTextShown());
    EXPECT_EQ(wxString(wxT("Type to search...")), field->GetValue());
    EXPECT_EQ(wxString(), field->GetLastValue());

    // A numeric field with a limit keeps no part of a refused paste.
    CCustomTextCtrl* number = Add(new CCustomTextCtrl(m_panel, wxID_ANY, true, false, false, wxT("7")));
    number->SetManageWith();
    number->SetWithInChars(3);
    m_panel->Layout();
    Focus(number);
    number->SetInsertionPointEnd();
    SetClipboardText(wxT("ab12345"));
    Key('V', wxMOD_CONTROL);
    Pump(300);
    EXPECT_EQ(wxString(wxT("7")), number->GetValue());
    SetClipboardText(wxT("12345"));
    Key('V', wxMOD_CONTROL);
    PumpUntil([number] { return number->GetValue() != wxT("7"); }, std::chrono::seconds(30));
    EXPECT_EQ(wxString(wxT("712")), number->GetValue());
}

// The short description and the page keywords are multi-line fields with
// a limit; GTK's text buffer must not be changed while it inserts.
TEST_F(TextFieldsTest, CharacterLimitHoldsInMultiLineFields) {
    for (long style : {long(wxTE_MULTILINE), long(wxTE_MULTILINE | wxTE_RICH)}) {
        CCustomTextCtrl* field = Add(new CCustomTextCtrl(m_panel, wxID_ANY, false, true, true, wxEmptyString,
                                                         wxDefaultPosition, wxSize(-1, 60), style));
        ChangeLog log;
        field->SetCallbacks(&ChangeLog::OnChange, nullptr, nullptr, &log);
        field->SetManageWith();
        field->SetWithInChars(5);
        ShowFrame();
        Focus(field);

        Type("abcdef");
        PumpUntil([&] { return !log.texts.empty() && log.texts.back() == wxT("abcde"); },
                  std::chrono::seconds(30));
        EXPECT_EQ(wxString(wxT("abcde")), field->GetValue()) << style;
        EXPECT_EQ(5, field->GetInsertionPoint()) << style;

        field->ChangeValue(wxT("ab"));
        field->SetInsertionPointEnd();
        SetClipboardText(wxT("0123456789"));
        Key('V', wxMOD_CONTROL);
        PumpUntil([field] { return field->GetValue() != wxT("ab"); }, std::chrono::seconds(30));
        Pump();
        EXPECT_EQ(wxString(wxT("ab012")), field->GetValue()) << style;
        ASSERT_FALSE(log.texts.empty());
        EXPECT_EQ(wxString(wxT("ab012")), log.texts.back()) << style;

        // One character over the limit, pasted, is refused as a whole.
        field->ChangeValue(wxT("abc"));
        field->SetInsertionPointEnd();
        SetClipboardText(wxT("xyz"));
        Key('V', wxMOD_CONTROL);
        Pump(300);
        EXPECT_EQ(wxString(wxT("abc")), field->GetValue()) << style;

        field->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
        Focus(m_other);
    }
}

// A key the field refuses changes nothing: not the text, not the caret, not
// the selection, so the next key goes where the owner meant it to.
TEST_F(TextFieldsTest, RefusedKeyKeepsTextAndSelection) {
    CCustomTextCtrl* price = Add(new CCustomTextCtrl(m_panel, wxID_ANY, true, true, true, wxT("12.50")));
    CCustomTextCtrl* quantity = Add(new CCustomTextCtrl(m_panel, wxID_ANY, true, true, true, wxT("9")));
    CCustomTextCtrl* limited = Add(new CCustomTextCtrl(m_panel, wxID_ANY, false, true, true, wxT("abcde")));
    limited->SetManageWith();
    limited->SetWithInChars(5);
    CCustomNumericalTextCtrl* rate =
        Add(new CCustomNumericalTextCtrl(m_panel, wxID_ANY, DecimalValue{72500, 4}, 99999999, 12));
    ChangeLog log;
    ASSERT_TRUE(price->SetCallbacks(&ChangeLog::OnChange, nullptr, nullptr, &log));
    ShowFrame();
    const struct {
        const char* what;
        wxTextCtrl* field;
        const wxChar* initial;
        long from, to;        // the selection before the keys (the caret when equal)
        const char* refused;  // typed first, refused
        const char* then;     // typed next
        const wxChar* expected;
    } cases[] = {
        // The digits after a refused minus are refused too: "-75" is no 75.
        {"minus over a selected price", price, wxT("12.50"), 0, 5, "-", "75", wxT("12.50")},
        {"plus over a selected price", price, wxT("12.50"), 0, 5, "+", "8", wxT("12.50")},
        {"letter in the middle of a price", price, wxT("12.50"), 2, 2, "x", "9", wxT("12.50")},
        {"second decimal point in a price's whole part", price, wxT("12.50"), 1, 1, ".", "5", wxT("12.50")},
        {"second decimal point over a selected digit", price, wxT("12.50"), 0, 1, ".", "", wxT("12.50")},
        {"second decimal point in a rate", rate, wxT("7.2500"), 2, 2, ".", "9", wxT("7.2500")},
        {"third decimal at the end", price, wxT("12.50"), 5, 5, "9", "", wxT("12.50")},
        {"minus over a selected quantity", quantity, wxT("9"), 0, 1, "-", "2", wxT("9")},
        {"a sixth character at the start", limited, wxT("abcde"), 0, 0, "Z", "", wxT("abcde")},
        {"a character over a selection at the limit", limited, wxT("abcde"), 1, 2, "", "X", wxT("aXcde")},
        {"minus over a selected rate", rate, wxT("7.2500"), 0, 6, "-", "3", wxT("7.2500")},
    };
    for (const auto& c : cases) {
        c.field->ChangeValue(c.initial);
        Focus(c.field);
        c.field->SetSelection(c.from, c.to);
        Pump(30);
        const long caret = c.field->GetInsertionPoint();
        if (*c.refused) {
            Type(c.refused);
            EXPECT_EQ(wxString(c.initial), c.field->GetValue()) << c.what;
            long from = -1, to = -1;
            c.field->GetSelection(&from, &to);
            EXPECT_EQ(c.from, from) << c.what;
            EXPECT_EQ(c.to, to) << c.what;
            EXPECT_EQ(caret, c.field->GetInsertionPoint()) << c.what;
        }
        if (*c.then) Type(c.then);
        EXPECT_EQ(wxString(c.expected), c.field->GetValue()) << c.what;
        Focus(m_other);
    }
    // An edit command ends the hold: after Ctrl+A the digits typed are the
    // new number.
    for (wxTextCtrl* field : std::initializer_list<wxTextCtrl*>{price, rate}) {
        field->ChangeValue(wxT("12.50"));
        Focus(field);
        field->SelectAll();
        Type("-");
        Key('A', wxMOD_CONTROL);
        Type("4");
        EXPECT_EQ(wxString(wxT("4")), field->GetValue());
        Focus(m_other);
    }
    // The owner still hears of the kept value when a key is refused.
    price->ChangeValue(wxT("3.10"));
    Focus(price);
    price->SelectAll();
    log.texts.clear();
    Type("-");
    ASSERT_FALSE(log.texts.empty());
    EXPECT_EQ(wxString(wxT("3.10")), log.texts.back());
}

TEST_F(TextFieldsTest, NumericModeTakesDigitsWithTwoDecimalsUpToTheMaximum) {
    CCustomTextCtrl* field = Add(new CCustomTextCtrl(m_panel, wxID_ANY, true));
    EXPECT_NE(0, field->GetWindowStyleFlag() & wxTE_RIGHT);
    ShowFrame();
    Focus(field);
    Type("12.345");
    EXPECT_EQ(wxString(wxT("12.34")), field->GetValue());
    // A second decimal point changes nothing, the caret included.
    Key(WXK_BACK);
    Type(".");
    EXPECT_EQ(wxString(wxT("12.3")), field->GetValue());
    EXPECT_EQ(4, field->GetInsertionPoint());

    // No sign, and nothing typed after a refused minus: "-5" is no 5.
    field->ChangeValue(wxEmptyString);
    Type("-5+");
    EXPECT_EQ(wxString(), field->GetValue());
    Key(WXK_BACK);
    Type("5");
    EXPECT_EQ(wxString(wxT("5")), field->GetValue());

    ASSERT_TRUE(field->SetMaxValue(100));
    field->ChangeValue(wxEmptyString);
    Type("100");
    EXPECT_EQ(wxString(wxT("100")), field->GetValue());
    field->ChangeValue(wxEmptyString);
    Type("101");
    EXPECT_EQ(wxString(wxT("10")), field->GetValue());

    // A text field is no numeric field.
    CCustomTextCtrl plain(m_panel, wxID_ANY);
    EXPECT_FALSE(plain.SetMaxValue(5));
    CCustomTextCtrl unborn;
    EXPECT_FALSE(unborn.SetMaxValue(5));
    EXPECT_FALSE(unborn.SetManageWith());
    EXPECT_FALSE(unborn.SetCallbacks(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(TextFieldsTest, NumericModeUsesTheLanguagesDecimalCharacter) {
    SetDecimalCharacterProvider([] { return wxChar(','); });
    CCustomTextCtrl* field = Add(new CCustomTextCtrl(m_panel, wxID_ANY, true));
    ShowFrame();
    Focus(field);
    // Settings that group no thousands: the English interface's full stop is
    // the decimal point too, and the field shows its own character.
    Type("3.5");
    EXPECT_EQ(wxString(wxT("3,5")), field->GetValue());
    field->ChangeValue(wxEmptyString);
    Type("3,567");
    EXPECT_EQ(wxString(wxT("3,56")), field->GetValue());
    // The process's own number format stays the C one.
    EXPECT_STREQ("C", setlocale(LC_NUMERIC, nullptr));
    EXPECT_EQ(0.5, wxAtof(wxT("0.5")));
}

// Typed one key at a time as the owner types: a refused key leaves the text
// and the caret as they were, and whatever would add to the number after it
// is refused with the note standing, until the owner edits the text. No typed
// text ever becomes a number of another magnitude.
TEST_F(TextFieldsTest, ARefusalHoldsUntilTheOwnerMendsTheText) {
    struct Separators {
        wxChar decimal, thousands, interfaceDecimal;
    };
    const Separators german{wxT(','), wxT('.'), wxT(',')};           // de_DE, German interface
    const Separators cEnglish{wxT('.'), 0, wxT('.')};                // C.UTF-8, English interface
    const Separators cGerman{wxT('.'), 0, wxT(',')};                 // C.UTF-8, German interface
    const struct {
        const char* what;
        Separators separators;
        bool rate;              // the four-decimal field, else a price
        const char* typed;      // one key at a time
        const wxChar* shown;    // and the note stands
        const char* mended;     // typed after a Backspace
        const wxChar* after;
    } cases[] = {
        {"19,5,5 in a rate", german, true, "19,5,5", wxT("19,5"), "7", wxT("19,7")},
        {"7,2,5 in a rate", german, true, "7,2,5", wxT("7,2"), "4", wxT("7,4")},
        {"12,5,5 in a price", german, false, "12,5,5", wxT("12,5"), "75", wxT("12,75")},
        {"7.2.5 in a price", cEnglish, false, "7.2.5", wxT("7.2"), "5", wxT("7.5")},
        {"1,234.5 in a price", cEnglish, false, "1,234.5", wxT("1"), "2", wxT("2")},
        {"1,234.5 in a rate, German interface", cGerman, true, "1,234.5", wxT("1.234"), "", wxT("1.23")},
        {"-3 in a price", german, false, "-3", wxT(""), "3", wxT("3")},
        {"a third decimal, then more digits", german, false, "4,567.8", wxT("4,56"), "", wxT("4,5")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Separators separators = c.separators;
        SetDecimalCharacterProvider([separators] { return separators.decimal; });
        SetThousandsCharacterProvider([separators] { return separators.thousands; });
        SetInterfaceDecimalCharacterProvider([separators] { return separators.interfaceDecimal; });
        wxTextCtrl* field = nullptr;
        if (c.rate)
            field = Add(new CCustomNumericalTextCtrl(m_panel, wxID_ANY, DecimalValue{0, 4}, 99999999, 12));
        else
            field = Add(new CCustomTextCtrl(m_panel, wxID_ANY, true, true, true));
        ShowFrame();
        Focus(field);
        field->ChangeValue(wxEmptyString);
        for (const char* key = c.typed; *key; ++key) {
            const wxString before = field->GetValue();
            const long caret = field->GetInsertionPoint();
            Type(std::string(1, *key).c_str());
            // A key the field refuses changes neither the text nor the caret.
            if (field->GetValue() == before) {
                EXPECT_EQ(caret, field->GetInsertionPoint()) << *key;
            }
        }
        EXPECT_EQ(wxString(c.shown), field->GetValue());
        EXPECT_EQ(wxString(c.shown).length(), static_cast<size_t>(field->GetInsertionPoint()));
        EXPECT_FALSE(ShownFieldNotice().empty());
        EXPECT_EQ(static_cast<const wxWindow*>(field), LastFieldNoticeField());
        // Backspace mends the text: what is typed next is taken again.
        Key(WXK_BACK);
        Type(c.mended);
        EXPECT_EQ(wxString(c.after), field->GetValue());
        Focus(m_other);
        field->Destroy();
        Pump(30);
    }
    // A click in the field ends the hold as well.
    SetDecimalCharacterProvider([] { return wxChar('.'); });
    SetThousandsCharacterProvider(DecimalCharacterProvider());
    SetInterfaceDecimalCharacterProvider(DecimalCharacterProvider());
    CCustomTextCtrl* price = Add(new CCustomTextCtrl(m_panel, wxID_ANY, true, true, true));
    ShowFrame();
    Focus(price);
    Type("12-3");
    EXPECT_EQ(wxString(wxT("12")), price->GetValue());
    ClickAt(price, Middle(price));
    Pump();
    price->SetInsertionPointEnd();
    Type("3");
    EXPECT_EQ(wxString(wxT("123")), price->GetValue());
    SetThousandsCharacterProvider(DecimalCharacterProvider());
}

// Every kind of number field ends a hold the same way: after "2-" (the minus
// refused, and the "5" after it with it) a click in the field or a pasted
// text ends it, and the digits typed then are taken: "25", and "23" then
// "235" after a paste of "3". Before, the port boxes held on after a click
// and a paste, and the combo box's field after a paste. A paste the field
// refuses ("-3" with Ctrl+V over the whole text) ends the hold too and starts
// none: the key typed over the selection it leaves is taken. Before, the
// price and rate fields took the refused paste for a typed key and refused
// the "8" after it with the paste's reason. Whatever ends the hold, the note
// of the refusal goes with it and is not left over the number taken (the
// port boxes kept it over "25" for seconds).
TEST_F(TextFieldsTest, AClickOrAPasteEndsAHoldInEveryKindOfNumberField) {
    SetDecimalCharacterProvider([] { return wxChar('.'); });
    SetThousandsCharacterProvider([] { return wxChar(0); });
    SetInterfaceDecimalCharacterProvider([] { return wxChar('.'); });
    auto* price = Add(new CCustomTextCtrl(m_panel, wxID_ANY, true, true, true), wxT("Price"));
    auto* rate = Add(new CCustomNumericalTextCtrl(m_panel, wxID_ANY, DecimalValue{0, 4}, 99999999, 12), wxT("Rate"));
    auto* combo = Add(new NumericalComboBox(m_panel, wxID_ANY, wxT("5"), wxT("NumericalComboBox")), wxT("Combo"));
    auto* port = Add(new wxSpinCtrl(m_panel, wxID_ANY, wxT("21"), wxDefaultPosition, wxDefaultSize, 0, 1, 65535, 21),
                     wxT("Port"));
    RefuseSignKeys(port);
    ShowFrame();
    const struct {
        const char* what;
        wxWindow* field;
        wxString (*text)(wxWindow*);
    } fields[] = {
        {"price", price, [](wxWindow* w) { return static_cast<wxTextCtrl*>(w)->GetValue(); }},
        {"rate", rate, [](wxWindow* w) { return static_cast<wxTextCtrl*>(w)->GetValue(); }},
        {"combo", combo->GetNumericField(), [](wxWindow* w) { return static_cast<wxTextCtrl*>(w)->GetValue(); }},
        {"port", port, [](wxWindow* w) { return static_cast<wxSpinCtrl*>(w)->GetTextValue(); }},
    };
    enum class Ending { Click, Paste, RefusedPaste };
    for (const auto& f : fields) {
        for (const Ending ending : {Ending::Click, Ending::Paste, Ending::RefusedPaste}) {
            SCOPED_TRACE(std::string(f.what) + (ending == Ending::Click   ? ", a click"
                                                : ending == Ending::Paste ? ", a paste"
                                                                          : ", a refused paste"));
            GtkEditable* entry = GTK_EDITABLE(f.field->GetHandle());
            Focus(f.field);
            gtk_editable_select_region(entry, 0, -1);
            ForgetFieldNotices();
            Type("2-5");
            EXPECT_EQ(wxString(wxT("2")), f.text(f.field));
            EXPECT_EQ(f.field, LastFieldNoticeField());
            wxString expected = wxT("25");
            if (ending == Ending::Click) {
                {
                    EventsSeen released(f.field, wxEVT_LEFT_UP);
                    ClickAt(f.field, wxPoint(8, f.field->GetClientSize().y / 2));
                    ASSERT_TRUE(PumpUntil([&] { return released.count > 0; }, std::chrono::seconds(30)));
                    HandleTheQueue();
                }
                // The click ended the hold, and the note of it goes.
                EXPECT_EQ(wxString(), ShownFieldNotice());
            } else if (ending == Ending::RefusedPaste) {
                SetClipboardText(wxT("-3"));
                gtk_editable_select_region(entry, 0, -1);
                ForgetFieldNotices();
                Key('V', wxMOD_CONTROL);
                ASSERT_TRUE(PumpUntil([&] { return LastFieldNoticeField() == f.field && f.text(f.field) == wxT("2"); },
                                      std::chrono::seconds(30)))
                    << f.text(f.field);
                // The whole text selected again, as the refused paste met it:
                // the next digit replaces it.
                HandleTheQueue();
                gtk_editable_select_region(entry, 0, -1);
                Type("8");
                EXPECT_EQ(wxString(wxT("8")), f.text(f.field));
                expected = wxT("85");
            } else {
                SetClipboardText(wxT("3"));
                gtk_editable_set_position(entry, -1);
                g_signal_emit_by_name(entry, "paste-clipboard");
                ASSERT_TRUE(PumpUntil([&] { return f.text(f.field) == wxT("23"); }, std::chrono::seconds(30)))
                    << f.text(f.field);
                expected = wxT("235");
            }
            // The caret goes back to the end without a key that would end
            // the hold by itself.
            gtk_editable_set_position(entry, -1);
            Type("5");
            EXPECT_EQ(expected, f.text(f.field));
            // The note of the refusal no longer holds: it has gone.
            EXPECT_EQ(wxString(), ShownFieldNotice());
            Focus(m_other);
        }
    }
    SetThousandsCharacterProvider(DecimalCharacterProvider());
    SetInterfaceDecimalCharacterProvider(DecimalCharacterProvider());
}

// Every kind of number field left while the keys after a refused one are
// held back keeps the value it had when it was entered: "2-5" over a
// selected value shows "2", which is not the number typed, and a click
// elsewhere took it (the price stored 2.00, the combo's rate 2, the port 2).
// "-5" over the selection changes nothing shown, and is still said on
// leaving. The note names the refusal and says the earlier value is back.
TEST_F(TextFieldsTest, LeavingWhileKeysAreHeldKeepsTheEarlierValueInEveryKindOfNumberField) {
    SetDecimalCharacterProvider([] { return wxChar('.'); });
    SetThousandsCharacterProvider([] { return wxChar(0); });
    SetInterfaceDecimalCharacterProvider([] { return wxChar('.'); });
    auto* price = Add(new CCustomTextCtrl(m_panel, wxID_ANY, true, true, true), wxT("Price"));
    auto* rate =
        Add(new CCustomNumericalTextCtrl(m_panel, wxID_ANY, DecimalValue{75000, 4}, 99999999, 12), wxT("Rate"));
    auto* combo = Add(new NumericalComboBox(m_panel, wxID_ANY, wxT("5"), wxT("NumericalComboBox")), wxT("Combo"));
    auto* port = Add(new wxSpinCtrl(m_panel, wxID_ANY, wxT("21"), wxDefaultPosition, wxDefaultSize, 0, 1, 65535, 21),
                     wxT("Port"));
    RefuseSignKeys(port);
    price->ChangeValue(wxT("7.50"));
    combo->GetNumericField()->ChangeValue(wxT("5.0000"));
    ShowFrame();
    const wxString negative = wxT("This value cannot be negative. The earlier value is back");
    const struct {
        const char* what;
        wxWindow* field;
        wxString (*text)(wxWindow*);
        const wxChar* earlier;
        const wxChar* notice;  // once left
    } fields[] = {
        {"price", price, [](wxWindow* w) { return static_cast<wxTextCtrl*>(w)->GetValue(); }, wxT("7.50"),
         wxT("Prices cannot be negative. The earlier value is back")},
        {"rate", rate, [](wxWindow* w) { return static_cast<wxTextCtrl*>(w)->GetValue(); }, wxT("7.5000"),
         negative},
        {"combo", combo->GetNumericField(), [](wxWindow* w) { return static_cast<wxTextCtrl*>(w)->GetValue(); },
         wxT("5.0000"), negative},
        {"port", port, [](wxWindow* w) { return static_cast<wxSpinCtrl*>(w)->GetTextValue(); }, wxT("21"), negative},
    };
    for (const auto& f : fields) {
        for (const char* typed : {"2-5", "-5"}) {
            SCOPED_TRACE(std::string(f.what) + " " + typed);
            Focus(f.field);
            gtk_editable_select_region(GTK_EDITABLE(f.field->GetHandle()), 0, -1);
            ForgetFieldNotices();
            Type(typed);
            EXPECT_EQ(*typed == '2' ? wxString(wxT("2")) : wxString(f.earlier), f.text(f.field));
            {
                EventsSeen released(m_other, wxEVT_LEFT_UP);
                ClickAt(m_other, Middle(m_other));
                ASSERT_TRUE(PumpUntil([&] { return released.count > 0; }, std::chrono::seconds(30)));
                HandleTheQueue();
            }
            EXPECT_EQ(wxString(f.earlier), f.text(f.field));
            EXPECT_EQ(wxString(f.notice), LastFieldNotice());
            EXPECT_EQ(f.field, LastFieldNoticeField());
        }
    }
    EXPECT_EQ(75000, rate->GetNumericalValue().value);
    EXPECT_EQ(50000, combo->GetNumericField()->GetNumericValue());
    EXPECT_EQ(21, port->GetValue());
    Screenshot(wxT("held_keys_left_every_number_field"));
    SetThousandsCharacterProvider(DecimalCharacterProvider());
    SetInterfaceDecimalCharacterProvider(DecimalCharacterProvider());
}

// Where no place is free (a window filled with fields), the note a field
// shows after putting its earlier value back lies over another field for a
// while: a click there still reaches that field, and the key typed next
// lands in it.
TEST_F(TextFieldsTest, AClickOnTheFieldBeneathANoteReachesIt) {
    SetThousandsCharacterProvider([] { return wxChar(','); });
    CCustomTextCtrl* express = Add(new CCustomTextCtrl(m_panel, wxID_ANY, true, true, true, wxT("12.50")));
    CCustomTextCtrl* pallet = Add(new CCustomTextCtrl(m_panel, wxID_ANY, true, true, true, wxT("3.00")));
    // The rest of the window is one more field, and the caption at its top goes.
    auto* notes = new wxTextCtrl(m_panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    m_sizer->Add(notes, 1, wxEXPAND | wxALL, 4);
    m_sizer->GetItem(size_t(0))->GetWindow()->Hide();
    ShowFrame();
    Focus(express);
    express->SelectAll();
    Type("1,95");  // a thousands group left short: no number to leave with
    Focus(m_other);
    EXPECT_EQ(wxString(wxT("12.50")), express->GetValue());
    ASSERT_TRUE(PumpUntil([] { return FieldNoticeWindow() != nullptr; }, std::chrono::seconds(30)));
    const wxRect note = FieldNoticeWindow()->GetScreenRect();
    wxTextCtrl* under = nullptr;
    for (wxTextCtrl* field : {static_cast<wxTextCtrl*>(pallet), notes})
        if (!under && note.Intersects(field->GetScreenRect())) under = field;
    ASSERT_NE(nullptr, under) << "the note lies over no field";
    EXPECT_FALSE(note.Intersects(express->GetScreenRect()));
    EXPECT_FALSE(note.Intersects(m_other->GetScreenRect()));
    const wxRect beneath = note.Intersect(under->GetScreenRect());
    Screenshot(wxT("notice_over_the_next_field"));
    m_sim.MouseMove(beneath.GetPosition() + wxPoint(beneath.width / 2, beneath.height / 2));
    Pump(30);
    m_sim.MouseClick();
    EXPECT_TRUE(PumpUntil([under] { return wxWindow::FindFocus() == under; }, std::chrono::seconds(30)));
    m_other->ChangeValue(wxEmptyString);
    Type("8");
    EXPECT_TRUE(under->GetValue().Contains(wxT("8"))) << under->GetValue();
    EXPECT_EQ(wxString(), m_other->GetValue());
    EXPECT_EQ(wxString(wxT("12.50")), express->GetValue());
    SetThousandsCharacterProvider(DecimalCharacterProvider());
}

// Where there is room, a note covers nothing the owner works in: not its
// field, not the field Tab took the focus to (below it, where a note used
// to stand), nor any other field, and it stays inside its window. A window
// that opens over its own (a message box) takes it away.
TEST_F(TextFieldsTest, ANoteStandsWhereItCoversNoFieldAndGoesWithAWindowOpenedOverIt) {
    SetThousandsCharacterProvider([] { return wxChar(','); });
    // A form of narrow fields with room beside them, as the properties panel has.
    std::vector<wxWindow*> fields;
    auto narrow = [&](wxWindow* field, const wxString& label) {
        m_sizer->Add(new wxStaticText(m_panel, wxID_ANY, label), 0, wxLEFT | wxTOP, 4);
        m_sizer->Add(field, 0, wxALL, 4);
        field->SetMinSize(wxSize(120, -1));
        fields.push_back(field);
        return field;
    };
    auto* price = static_cast<CCustomTextCtrl*>(narrow(new CCustomTextCtrl(m_panel, wxID_ANY, true, true, true, wxT("12.50")), wxT("Price")));
    auto* discount = static_cast<CCustomTextCtrl*>(narrow(new CCustomTextCtrl(m_panel, wxID_ANY, true, true, true, wxT("0.00")), wxT("Discount")));
    narrow(new wxTextCtrl(m_panel, wxID_ANY), wxT("Shipping"));
    fields.push_back(m_other);
    ShowFrame();
    Focus(price);
    price->SelectAll();
    Type("1,95");  // a thousands group left short: put back on leaving, with a note
    Key(WXK_TAB);
    ASSERT_TRUE(PumpUntil([discount] { return wxWindow::FindFocus() == discount; }, std::chrono::seconds(30)));
    ASSERT_TRUE(PumpUntil([] { return FieldNoticeWindow() != nullptr; }, std::chrono::seconds(30)));
    EXPECT_EQ(wxString(wxT("12.50")), price->GetValue());
    // Placed once the focus has arrived (a note placed while it was leaving
    // the price moves away from the field it went to).
    ASSERT_TRUE(PumpUntil([discount] { return !FieldNoticeWindow()->GetScreenRect().Intersects(discount->GetScreenRect()); },
                          std::chrono::seconds(30)))
        << "the note covers the field the owner types in";
    Screenshot(wxT("notice_beside_its_field"));
    const wxRect note = FieldNoticeWindow()->GetScreenRect();
    for (wxWindow* field : fields)
        EXPECT_FALSE(note.Intersects(field->GetScreenRect())) << "the note covers a field";
    wxRect inside = m_frame->GetClientRect();
    inside.SetPosition(m_frame->ClientToScreen(wxPoint(0, 0)));
    EXPECT_TRUE(inside.Contains(note)) << "the note leaves its window";
    // Near its field, so that it reads as the price's.
    EXPECT_LT(std::abs(note.GetLeft() - price->GetScreenRect().GetRight()) +
                  std::abs(note.GetTop() - price->GetScreenRect().GetTop()),
              60);

    // A dialog over the frame takes the note away.
    wxDialog* box = new wxDialog(m_frame, wxID_ANY, wxT("The price is negative."));
    box->Show();
    EXPECT_TRUE(PumpUntil([] { return FieldNoticeWindow() == nullptr; }, std::chrono::seconds(30)))
        << "the note stays over the window opened over its own";
    box->Destroy();
    SetThousandsCharacterProvider(DecimalCharacterProvider());
}

// The tax rate dialogs' fields and others whose owner takes no Tab: Tab moves
// on, also while a refused key's note stands; the 19.5 that the refusal left
// of "19.5.5" is not the rate typed, and the rate there was stays.
TEST_F(TextFieldsTest, TabMovesOnFromAFieldWhoseOwnerTakesNoTab) {
    CCustomNumericalTextCtrl* rate =
        Add(new CCustomNumericalTextCtrl(m_panel, wxID_ANY, DecimalValue{70000, 4}, 99999999, 12));
    CCustomTextCtrl* name = Add(new CCustomTextCtrl(m_panel, wxID_ANY, false, true, true));
    wxTextCtrl* last = Add(new wxTextCtrl(m_panel, wxID_ANY));
    ShowFrame();
    Focus(rate);
    rate->SelectAll();
    Type("19.5.5");
    EXPECT_EQ(wxString(wxT("19.5")), rate->GetValue());
    Key(WXK_TAB);
    EXPECT_TRUE(PumpUntil([name] { return wxWindow::FindFocus() == name; }, std::chrono::seconds(30)));
    EXPECT_EQ(70000, rate->GetNumericalValue().value);
    EXPECT_EQ(wxString(wxT("7.0000")), rate->GetValue());
    EXPECT_EQ(wxString(wxT("Only one decimal separator. The earlier value is back")), LastFieldNotice());
    Key(WXK_TAB);
    EXPECT_TRUE(PumpUntil([last] { return wxWindow::FindFocus() == last; }, std::chrono::seconds(30)));
}

TEST_F(TextFieldsTest, EnterTrimsAndEscapeRestoresTheCommittedText) {
    CCustomTextCtrl* field = Add(new CCustomTextCtrl(m_panel, wxID_ANY, false, true, true));
    ChangeLog log;
    field->SetCallbacks(&ChangeLog::OnChange, &ChangeLog::OnKillFocus, &ChangeLog::OnTab, &log);
    std::vector<wxString> entered;
    field->Bind(wxEVT_TEXT_ENTER, [&](wxCommandEvent& e) {
        entered.push_back(e.GetString());
        e.Skip();
    });
    ShowFrame();
    Focus(field);
    Type("  rose  ");
    Key(WXK_RETURN);
    EXPECT_EQ(wxString(wxT("rose")), field->GetValue());
    EXPECT_EQ(1u, entered.size());

    Focus(m_other);
    EXPECT_EQ(1, log.killFocus);
    EXPECT_EQ(wxString(wxT("rose")), field->GetReferenceValue());
    Focus(field);
    field->SetInsertionPointEnd();
    Type("bud");
    EXPECT_EQ(wxString(wxT("rosebud")), field->GetValue());
    entered.clear();
    Key(WXK_ESCAPE);
    EXPECT_EQ(wxString(wxT("rose")), field->GetValue());
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(wxString(wxT("rose")), entered.back());

    Key(WXK_TAB);
    EXPECT_EQ(1, log.tabs);
    EXPECT_EQ(field, wxWindow::FindFocus());  // Tab is the owner's to act on
}

TEST_F(TextFieldsTest, SpellingSubmenuMarksAndReplacesWords) {
    EnsureEditMenu();
    wxMenu* menu = CCustomTextCtrlThreeClick::GetEditMenu();
    FakeSpeller speller;
    speller.suggestions[wxT("helo")] = wxArrayString();
    for (const wxChar* s : {wxT("hello"), wxT("help"), wxT("halo"), wxT("hero"), wxT("held"), wxT("helot")})
        speller.suggestions[wxT("helo")].Add(s);
    SetSpellingService(&speller);

    CCustomTextCtrl* field = Add(new CCustomTextCtrl(m_panel, wxID_ANY));
    ShowFrame();
    Focus(field);
    Type("helo");
    field->SetInsertionPoint(2);
    ASSERT_TRUE(field->AddSpellMenu());

    // Spelling, separator, then the edit entries.
    wxMenuItem* spelling = menu->FindItemByPosition(0);
    ASSERT_EQ(ID_SPELL_SUBMENU, spelling->GetId());
    EXPECT_TRUE(menu->FindItemByPosition(1)->IsSeparator());
    EXPECT_EQ(ID_EDIT_CUT, menu->FindItemByPosition(2)->GetId());
    wxMenu* sub = spelling->GetSubMenu();
    ASSERT_NE(nullptr, sub);
    EXPECT_EQ(wxString(wxT("Check Spelling")), sub->GetLabel(ID_SPELL_TOGGLE));
    // At most five suggestions.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(sub->FindItem(ID_SPELL_SUGGESTION_FIRST + i)) << i;
    EXPECT_EQ(wxString(wxT("hello")), sub->GetLabel(ID_SPELL_SUGGESTION_FIRST));
    EXPECT_EQ(10u, sub->GetMenuItemCount());  // toggle, sep, 5, sep, add, ignore
    EXPECT_TRUE(sub->IsEnabled(ID_SPELL_ADD_WORD));

    // Spell-check mode on: typing a blank after a misspelt word marks it.
    sub->SendEvent(ID_SPELL_TOGGLE);
    EXPECT_TRUE(field->IsSpellCheckOn());
    field->SetInsertionPointEnd();
    Type(" wrld ");
    ASSERT_EQ(2u, field->GetMisspeltRanges().size());
    EXPECT_EQ(std::make_pair(0L, 4L), field->GetMisspeltRanges()[0]);
    EXPECT_EQ(std::make_pair(5L, 9L), field->GetMisspeltRanges()[1]);

    // A suggestion replaces the word under the caret.
    field->SetInsertionPoint(1);
    ASSERT_TRUE(field->AddSpellMenu());
    sub = menu->FindItemByPosition(0)->GetSubMenu();
    EXPECT_EQ(wxString(wxT("Done")), sub->GetLabel(ID_SPELL_TOGGLE));
    sub->SendEvent(ID_SPELL_SUGGESTION_FIRST + 1);
    EXPECT_EQ(wxString(wxT("help wrld ")), field->GetValue());
    // With the caret at the very end nothing is replaced.
    field->ChangeValue(wxT("helo"));
    field->SetInsertionPointEnd();
    ASSERT_TRUE(field->AddSpellMenu());
    menu->FindItemByPosition(0)->GetSubMenu()->SendEvent(ID_SPELL_SUGGESTION_FIRST);
    EXPECT_EQ(wxString(wxT("helo")), field->GetValue());

    // Ignore Word and Add Word go to the spell checker and clear the mark.
    field->ChangeValue(wxT("wrld zorp"));
    field->SetInsertionPoint(1);
    ASSERT_TRUE(field->AddSpellMenu());
    sub = menu->FindItemByPosition(0)->GetSubMenu();
    EXPECT_EQ(wxString(wxT("No spell suggestions")), sub->GetLabel(ID_SPELL_SUGGESTION_FIRST));
    EXPECT_FALSE(sub->IsEnabled(ID_SPELL_SUGGESTION_FIRST));
    sub->SendEvent(ID_SPELL_IGNORE_WORD);
    ASSERT_EQ(1u, speller.ignored.size());
    EXPECT_EQ(wxString(wxT("wrld")), speller.ignored[0]);
    field->SetSelection(5, 9);
    ASSERT_TRUE(field->AddSpellMenu());
    menu->FindItemByPosition(0)->GetSubMenu()->SendEvent(ID_SPELL_ADD_WORD);
    ASSERT_EQ(1u, speller.added.size());
    EXPECT_EQ(wxString(wxT("zorp")), speller.added[0]);
    EXPECT_TRUE(field->GetMisspeltRanges().empty());

    // A correct word: Add and Ignore are off.
    field->ChangeValue(wxT("hello"));
    field->SetInsertionPoint(1);
    ASSERT_TRUE(field->AddSpellMenu());
    sub = menu->FindItemByPosition(0)->GetSubMenu();
    EXPECT_FALSE(sub->IsEnabled(ID_SPELL_ADD_WORD));
    EXPECT_FALSE(sub->IsEnabled(ID_SPELL_IGNORE_WORD));

    // Mode off again: no marks.
    sub->SendEvent(ID_SPELL_TOGGLE);
    EXPECT_FALSE(field->IsSpellCheckOn());
    EXPECT_TRUE(field->GetMisspeltRanges().empty());

    // The field that owns the submenu takes it along when it goes.
    field->Destroy();
    Pump(50);
    EXPECT_EQ(nullptr, menu->FindItem(ID_SPELL_SUBMENU));
    EXPECT_EQ(ID_EDIT_CUT, menu->FindItemByPosition(0)->GetId());
    EXPECT_EQ(6u, menu->GetMenuItemCount());
}

TEST_F(TextFieldsTest, NumericAndPlainFieldsShowNoSpellingSubmenu) {
    EnsureEditMenu();
    wxMenu* menu = CCustomTextCtrlThreeClick::GetEditMenu();
    CCustomTextCtrl* words = Add(new CCustomTextCtrl(m_panel, wxID_ANY, false, false, false, wxT("abc")));
    CCustomTextCtrl* number = Add(new CCustomTextCtrl(m_panel, wxID_ANY, true, false, false, wxT("12")));
    CCustomTextCtrlThreeClick* plain = Add(new CCustomTextCtrlThreeClick(m_panel, wxID_ANY, wxT("x")));
    ShowFrame();
    ASSERT_TRUE(words->AddSpellMenu());
    EXPECT_NE(nullptr, menu->FindItem(ID_SPELL_SUBMENU));
    EXPECT_FALSE(number->AddSpellMenu());
    EXPECT_EQ(nullptr, menu->FindItem(ID_SPELL_SUBMENU));
    EXPECT_EQ(6u, menu->GetMenuItemCount());

    // A plain field popping the menu up clears a submenu left by another.
    ASSERT_TRUE(words->AddSpellMenu());
    bool spellingShown = true;
    {
        WhileMenuIsOpen open(menu, [&] { spellingShown = menu->FindItem(ID_SPELL_SUBMENU) != nullptr; });
        Focus(plain);
        ClickAt(plain, Middle(plain), wxMOUSE_BTN_RIGHT);
        EXPECT_TRUE(PumpUntil([&] { return open.ran; }, std::chrono::seconds(30)));
        Pump();
    }
    EXPECT_FALSE(spellingShown);
}

// A field that has the focus as its window closes loses it then, but calls
// its owner back no more: what the owner gave it (here the log on the
// test's stack) may be gone before the window is.
TEST_F(TextFieldsTest, ClosingTheWindowCallsNoOwnerBack) {
    for (bool numerical : {false, true}) {
        SCOPED_TRACE(numerical ? "numerical field" : "text field");
        ChangeLog log;
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxT("Closing"), wxPoint(60, 60), wxSize(300, 120));
        wxPanel* panel = new wxPanel(frame);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        panel->SetSizer(sizer);
        wxTextCtrl* field;
        if (numerical) {
            auto* rate = new CCustomNumericalTextCtrl(panel, wxID_ANY, DecimalValue{0, 4}, 99999999, 12);
            rate->SetCallbacks(&ChangeLog::OnNumber, &ChangeLog::OnKillFocus, &ChangeLog::OnTab, &log);
            field = rate;
        } else {
            auto* text = new CCustomTextCtrl(panel, wxID_ANY, false, true, true);
            text->SetCallbacks(&ChangeLog::OnChange, &ChangeLog::OnKillFocus, &ChangeLog::OnTab, &log);
            field = text;
        }
        sizer->Add(field, 0, wxEXPAND | wxALL, 4);
        wxTextCtrl* other = new wxTextCtrl(panel, wxID_ANY);
        sizer->Add(other, 0, wxEXPAND | wxALL, 4);
        panel->Layout();
        frame->Show();
        frame->Raise();
        Pump(300);
        Focus(field);
        Type("12");
        // While the window stays, leaving the field is reported.
        Focus(other);
        EXPECT_EQ(1, log.killFocus);
        Focus(field);
        frame->Destroy();
        Pump(100);
        EXPECT_EQ(1, log.killFocus);
    }
}

// A grey hint is only a look: the owner of a field that shows one still
// hears of the focus leaving it (the title's undo step is made there),
// whether the owner typed or left the field empty.
TEST_F(TextFieldsTest, AFieldWithAHintStillReportsLeaving) {
    ChangeLog log;
    auto* title = Add(new CCustomTextCtrl(m_panel, wxID_ANY, false, true, true));
    title->SetCallbacks(&ChangeLog::OnChange, &ChangeLog::OnKillFocus, &ChangeLog::OnTab, &log);
    ASSERT_TRUE(title->SetSpecialText(wxEmptyString, wxT("Title")));
    ShowFrame();
    ASSERT_TRUE(title->IsSpecialTextShown());

    Focus(title);
    EXPECT_EQ(wxString(), title->GetValue());
    Focus(m_other);
    EXPECT_EQ(1, log.killFocus);
    EXPECT_TRUE(title->IsSpecialTextShown());

    Focus(title);
    Type("Vase");
    Focus(m_other);
    EXPECT_EQ(2, log.killFocus);
    const std::vector<wxString> typed = {wxT("V"), wxT("Va"), wxT("Vas"), wxT("Vase")};
    EXPECT_EQ(typed, log.texts);
    EXPECT_EQ(wxString(wxT("Vase")), title->GetValue());
    EXPECT_FALSE(title->IsSpecialTextShown());

    // Emptied by its owner while the owner is in it, the field shows the
    // hint at once; leaving it then keeps the hint a hint, not the text.
    Focus(title);
    title->ChangeValue(wxEmptyString);
    EXPECT_TRUE(title->IsSpecialTextShown());
    Focus(m_other);
    EXPECT_TRUE(title->IsSpecialTextShown());
    EXPECT_EQ(wxString(), title->GetRealValue());
    EXPECT_EQ(kPlaceholderColour, title->GetForegroundColour());
}

// The toolkit selects the text of a field it gives the focus to. A field
// showing its hint is emptied before that, however the focus comes: given
// again to a field that has it (a refill put the hint in), or asked for in a
// window that is not active yet, where it arrives late or not at all. A hint
// is never selected text, and it comes back when the focus went elsewhere.
TEST_F(TextFieldsTest, AHintIsNeverSelectedWhenTheFieldIsGivenTheFocus) {
    auto* title = Add(new CCustomTextCtrl(m_panel, wxID_ANY, false, true, true));
    ASSERT_TRUE(title->SetSpecialText(wxEmptyString, wxT("Title")));
    ShowFrame();

    // Refilled while it has the focus, then given the focus again.
    Focus(title);
    title->ChangeValue(wxEmptyString);
    ASSERT_TRUE(title->IsSpecialTextShown());
    title->SetFocus();
    Pump();
    EXPECT_EQ(wxString(), title->GetStringSelection());
    EXPECT_EQ(wxString(), title->GetValue());
    // Ctrl+A on a shown hint finds nothing to select.
    title->ChangeValue(wxEmptyString);
    ASSERT_TRUE(title->IsSpecialTextShown());
    Key('A', wxMOD_CONTROL);
    EXPECT_EQ(wxString(), title->GetStringSelection());
    Type("Mug");
    EXPECT_EQ(wxString(wxT("Mug")), title->GetRealValue());
    Focus(m_other);

    // A window not shown yet: the focus asked for cannot arrive.
    wxFrame* later = new wxFrame(nullptr, wxID_ANY, wxT("Not shown yet"), wxPoint(600, 40), wxSize(300, 160));
    auto* first = new CCustomTextCtrlThreeClick(later, wxID_ANY, wxEmptyString, wxSize(200, -1));
    auto* second = new CCustomTextCtrlThreeClick(later, wxID_ANY, wxEmptyString, wxSize(200, -1));
    second->Move(0, 60);
    ASSERT_TRUE(first->SetSpecialText(wxEmptyString, wxT("Title")));
    ASSERT_TRUE(second->SetSpecialText(wxEmptyString, wxT("Short Description")));
    first->SetFocus();
    Pump();
    EXPECT_EQ(wxString(), first->GetStringSelection());
    EXPECT_EQ(wxString(), first->GetValue());
    // Handed on before it arrived: the first field's hint is back, unselected.
    second->SetFocus();
    Pump();
    EXPECT_TRUE(first->IsSpecialTextShown());
    EXPECT_EQ(wxString(wxT("Title")), first->GetValue());
    EXPECT_EQ(wxString(), first->GetStringSelection());
    EXPECT_EQ(wxString(), second->GetStringSelection());
    EXPECT_EQ(wxString(), second->GetRealValue());
    later->Destroy();
    Pump(50);
}

// ---------------------------------------------------------------------------
// Numeric text control

TEST_F(TextFieldsTest, NumericalFieldChecksEveryKeystroke) {
    CCustomNumericalTextCtrl* rate =
        Add(new CCustomNumericalTextCtrl(m_panel, wxID_ANY, DecimalValue{0, 4}, 99999999, 12));
    ChangeLog log;
    rate->SetCallbacks(&ChangeLog::OnNumber, &ChangeLog::OnKillFocus, &ChangeLog::OnTab, &log);
    EXPECT_EQ(wxString(wxT("0.0000")), rate->GetValue());
    EXPECT_NE(0, rate->GetWindowStyleFlag() & wxTE_RIGHT);
    ShowFrame();
    Focus(rate);

    struct Case {
        const char* typed;
        const wchar_t* shown;
        int64_t value;
    } cases[] = {
        {"9999.9999", L"9999.9999", 99999999},
        {"9999.99999", L"9999.9999", 99999999},  // a fifth decimal
        {"10000", L"1000", 10000000},            // above the maximum
        {"00000001.0001", L"00000001.000", 10000},  // a thirteenth character
        {"-12", L"", 0},                         // no sign, nor the digits after it
        {"1.2.", L"1.2", 12000},                 // a second decimal point
        {"7.2.5", L"7.2", 72000},                // nor the digit after it
    };
    for (const Case& c : cases) {
        rate->ChangeValue(wxEmptyString);
        Type(c.typed);
        EXPECT_EQ(wxString(c.shown), rate->GetValue()) << c.typed;
        EXPECT_EQ(c.value, rate->GetNumericalValue().value) << c.typed;
        ASSERT_FALSE(log.values.empty());
        EXPECT_EQ(c.value, log.values.back()) << c.typed;
    }

    // Leaving the field normalises it and commits the text for Escape.
    rate->ChangeValue(wxEmptyString);
    Type("00.5");
    Focus(m_other);
    EXPECT_EQ(wxString(wxT("0.5000")), rate->GetValue());
    EXPECT_EQ(1, log.killFocus);
    Focus(rate);
    rate->ChangeValue(wxEmptyString);
    Focus(m_other);
    EXPECT_EQ(wxString(wxT("0.0000")), rate->GetValue());
    Focus(rate);
    rate->SetValue(wxT("7.25"));
    Focus(m_other);
    Focus(rate);
    rate->SetInsertionPointEnd();
    Type("99");
    Key(WXK_ESCAPE);
    EXPECT_EQ(wxString(wxT("7.2500")), rate->GetValue());
    EXPECT_EQ(72500, rate->GetNumericalValue().value);
    Key(WXK_TAB);
    EXPECT_EQ(1, log.tabs);
}

TEST_F(TextFieldsTest, NumericalFieldValueAndDecimalCharacter) {
    SetDecimalCharacterProvider([] { return wxChar(','); });
    CCustomNumericalTextCtrl* rate =
        Add(new CCustomNumericalTextCtrl(m_panel, wxID_ANY, DecimalValue{75, 2}, 99999999, 12));
    EXPECT_EQ(wxString(wxT("0,75")), rate->GetValue());
    ASSERT_TRUE(rate->SetNumericalValue(DecimalValue{123456, 4}));
    EXPECT_EQ(wxString(wxT("12,3456")), rate->GetValue());
    EXPECT_EQ(wxString(wxT("12,3456")), rate->GetCommittedText());
    EXPECT_EQ(4, rate->GetNumericalValue().digits);
    ShowFrame();
    Focus(rate);
    rate->ChangeValue(wxEmptyString);
    Type("3.5");
    EXPECT_EQ(wxString(wxT("3,5")), rate->GetValue());
    rate->SetInsertionPointEnd();
    Type("25");
    EXPECT_EQ(wxString(wxT("3,525")), rate->GetValue());
    EXPECT_EQ(35250, rate->GetNumericalValue().value);

    CCustomNumericalTextCtrl unborn;
    EXPECT_FALSE(unborn.SetNumericalValue(DecimalValue{1, 4}));
    EXPECT_FALSE(rate->Create(m_panel, wxID_ANY, DecimalValue{1, 4}, 5, 5, wxDefaultSize, 0, wxT("x")));
}

// ---------------------------------------------------------------------------
// Password control

TEST_F(TextFieldsTest, PasswordTypedMaskedAndShown) {
    tbPasswordCtrl* password = Add(new tbPasswordCtrl(m_panel, wxID_ANY));
    ShowFrame();
    Focus(password);
    Type("abc");
    EXPECT_EQ(wxString(wxT("***")), password->GetValue());
    EXPECT_EQ(wxString(wxT("abc")), password->GetPassword());

    password->ShowPassword(true);
    EXPECT_EQ(wxString(wxT("abc")), password->GetValue());
    password->SetInsertionPointEnd();
    Type("d");
    password->ShowPassword(false);
    EXPECT_EQ(wxString(wxT("****")), password->GetValue());
    EXPECT_EQ(wxString(wxT("abcd")), password->GetPassword());

    // Keys without a character, and Enter, Tab and Escape, type nothing.
    password->SetInsertionPoint(2);
    for (int key : {int(WXK_UP), int(WXK_DOWN), int(WXK_F5), int(WXK_INSERT), int(WXK_RETURN),
                    int(WXK_TAB), int(WXK_ESCAPE), int(WXK_PAGEUP)})
        Key(key);
    Key('C', wxMOD_CONTROL);
    Key('A', wxMOD_CONTROL);
    EXPECT_EQ(wxString(wxT("abcd")), password->GetPassword());
    EXPECT_EQ(wxString(wxT("****")), password->GetValue());
    EXPECT_EQ(password, wxWindow::FindFocus());

    // Arrows, Home and End move the caret over the mask.
    Key(WXK_HOME);
    Key(WXK_RIGHT);
    Type("X");
    Key(WXK_END);
    Type("Y");
    Key(WXK_LEFT);
    Key(WXK_LEFT);
    Type("Z");
    EXPECT_EQ(wxString(wxT("aXbcZdY")), password->GetPassword());

    // Backspace at the start and Delete at the end change nothing; inside,
    // they remove one character.
    Key(WXK_HOME);
    Key(WXK_BACK);
    Key(WXK_END);
    Key(WXK_DELETE);
    EXPECT_EQ(wxString(wxT("aXbcZdY")), password->GetPassword());
    Key(WXK_BACK);
    Key(WXK_HOME);
    Key(WXK_DELETE);
    EXPECT_EQ(wxString(wxT("XbcZd")), password->GetPassword());
    EXPECT_EQ(wxString(wxT("*****")), password->GetValue());

    // Typing over a selection replaces it; Shift+Right grows it.
    password->SetInsertionPoint(1);
    Key(WXK_RIGHT, wxMOD_SHIFT);
    Key(WXK_RIGHT, wxMOD_SHIFT);
    long from = 0, to = 0;
    password->GetSelection(&from, &to);
    EXPECT_EQ(1, from);
    EXPECT_EQ(3, to);
    Type("q");
    EXPECT_EQ(wxString(wxT("XqZd")), password->GetPassword());
}

TEST_F(TextFieldsTest, PasswordKeepsBlanksAndTakesPastes) {
    tbPasswordCtrl* password = Add(new tbPasswordCtrl(m_panel, wxID_ANY, wxT("shown only")));
    ShowFrame();
    EXPECT_EQ(wxString(), password->GetPassword());
    Focus(password);
    password->SetValue(wxT("abcd"));
    EXPECT_EQ(wxString(wxT("****")), password->GetValue());
    password->SetInsertionPoint(2);
    SetClipboardText(wxT("XY"));
    Key('V', wxMOD_CONTROL);
    EXPECT_EQ(wxString(wxT("abXYcd")), password->GetPassword());
    EXPECT_EQ(wxString(wxT("******")), password->GetValue());
    EXPECT_EQ(4, password->GetInsertionPoint());

    // Line breaks and tabs of a pasted text do not become part of it.
    password->SetValue(wxEmptyString);
    SetClipboardText(wxT(" pass word \r\n"));
    Key('V', wxMOD_CONTROL);
    EXPECT_EQ(wxString(wxT(" pass word ")), password->GetPassword());

    // Blanks at the end stay, masked and shown.
    Type("  ");
    EXPECT_EQ(wxString(wxT(" pass word   ")), password->GetPassword());
    password->ShowPassword(true);
    EXPECT_EQ(wxString(wxT(" pass word   ")), password->GetPassword());
    password->ShowPassword(false);
    EXPECT_EQ(wxString(wxT(" pass word   ")), password->GetPassword());
    EXPECT_EQ(wxString(wxT('*'), 13), password->GetValue());

    // Shift+Insert is a key without a character: nothing. A paste through
    // the toolkit (its own menu) goes to the clear text; the display stays
    // masked.
    password->SetValue(wxT("ab"));
    password->SetInsertionPointEnd();
    SetClipboardText(wxT("cd"));
    Key(WXK_INSERT, wxMOD_SHIFT);
    EXPECT_EQ(wxString(wxT("ab")), password->GetPassword());
    password->Paste();
    PumpUntil([password] { return password->GetPassword() != wxT("ab"); }, std::chrono::seconds(30));
    EXPECT_EQ(wxString(wxT("abcd")), password->GetPassword());
    EXPECT_EQ(wxString(wxT("****")), password->GetValue());

    // Shown in clear, a paste keeps only the printable characters too.
    password->SetValue(wxT("ab"));
    password->ShowPassword(true);
    password->SetInsertionPoint(1);
    SetClipboardText(wxT("x\ty\r\n"));
    Key('V', wxMOD_CONTROL);
    PumpUntil([password] { return password->GetValue() != wxT("ab"); }, std::chrono::seconds(30));
    EXPECT_EQ(wxString(wxT("axyb")), password->GetPassword());
    EXPECT_EQ(3, password->GetInsertionPoint());
    password->ShowPassword(false);
    EXPECT_EQ(wxString(wxT("axyb")), password->GetPassword());
}

// Every gesture that selects in a text field selects in the masked one too,
// and a password that was there when the field took the focus is replaced
// by what is typed, never extended ("anonymous" + "pw").
TEST_F(TextFieldsTest, PasswordIsSelectedAndReplacedAsInAnyField) {
    tbPasswordCtrl* password = Add(new tbPasswordCtrl(m_panel, wxID_ANY));
    ShowFrame();
    const wxString kept = wxT("anonymous");
    const struct {
        const char* gesture;
        std::function<void()> select;
        const wxChar* expected;
    } cases[] = {
        {"Tab into the field", [&] { Key(WXK_TAB); }, wxT("pw")},
        {"click into the field", [&] { ClickAt(password, Middle(password)); Pump(); }, wxT("pw")},
        {"Ctrl+A, caret at the end",
         [&] {
             Focus(password);
             password->SetInsertionPointEnd();
             Key('A', wxMOD_CONTROL);
         },
         wxT("pw")},
        {"Shift+Home from the end",
         [&] {
             Focus(password);
             password->SetInsertionPointEnd();
             Key(WXK_HOME, wxMOD_SHIFT);
         },
         wxT("pw")},
        {"Shift+Home from the fifth character",
         [&] {
             Focus(password);
             password->SetInsertionPoint(4);
             Key(WXK_HOME, wxMOD_SHIFT);
         },
         wxT("pwymous")},
        {"Shift+End from the fifth character",
         [&] {
             Focus(password);
             password->SetInsertionPoint(4);
             Key(WXK_END, wxMOD_SHIFT);
         },
         wxT("anonpw")},
        {"mouse drag over the whole mask",
         [&] {
             Focus(password);
             password->SetInsertionPoint(4);
             // From inside the text area (GTK ignores presses on the
             // entry's frame) past the mask's end, to the field's left edge.
             const wxSize size = password->GetClientSize();
             m_sim.MouseMove(password->ClientToScreen(wxPoint(size.x - 24, size.y / 2)));
             Pump(30);
             m_sim.MouseDown();
             Pump(30);
             for (int x = size.x - 44; x > 12; x -= 20) {
                 m_sim.MouseMove(password->ClientToScreen(wxPoint(x, size.y / 2)));
                 Pump(20);
             }
             m_sim.MouseMove(password->ClientToScreen(wxPoint(1, size.y / 2)));
             Pump(30);
             m_sim.MouseUp();
             Pump();
         },
         wxT("pw")},
    };
    for (const auto& c : cases) {
        password->SetValue(kept);
        Focus(m_other);
        c.select();
        ASSERT_EQ(password, wxWindow::FindFocus()) << c.gesture;
        Type("pw");
        EXPECT_EQ(wxString(c.expected), password->GetPassword()) << c.gesture;
        EXPECT_EQ(wxString(wxT('*'), wxString(c.expected).length()), password->GetValue()) << c.gesture;
    }
}

// ---------------------------------------------------------------------------
// The owner's own Undo and Redo

// In every kind of field the owner types into, the keys that remove text
// (the toolkit's Ctrl+BackSpace and Ctrl+Delete take a word) are given back
// by Ctrl+Z and again by Ctrl+Y, and Ctrl+U (the toolkit's "delete before
// the caret") removes nothing. Typed key by key, the caret placed with the
// arrows.
TEST_F(TextFieldsTest, TheKeysThatRemoveTextAreUndoneInEveryKindOfField) {
    auto* plain = Add(new wxTextCtrl(m_panel, wxID_ANY), wxT("toolkit field with a history"));
    KeepTypingHistory(plain);
    auto* plainLines = Add(new wxTextCtrl(m_panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 44),
                                          wxTE_MULTILINE));
    KeepTypingHistory(plainLines);
    auto* library = Add(new CCustomTextCtrlThreeClick(m_panel, wxID_ANY), wxT("library fields"));
    auto* hinted = Add(new CCustomTextCtrlThreeClick(m_panel, wxID_ANY));
    hinted->SetSpecialText(wxEmptyString, wxT("Type a name"));
    auto* libraryLines = Add(new CCustomTextCtrlThreeClick(m_panel, wxID_ANY, wxEmptyString, wxSize(-1, 44),
                                                           wxTE_MULTILINE));
    auto* custom = Add(new CCustomTextCtrl(m_panel, wxID_ANY, false, true, false));
    auto* shown = Add(new tbPasswordCtrl(m_panel, wxID_ANY), wxT("passwords"));
    shown->ShowPassword(true);
    auto* masked = Add(new tbPasswordCtrl(m_panel, wxID_ANY));
    ShowFrame();

    struct Case {
        const char* kind;
        wxTextCtrl* field;
        // What Ctrl+BackSpace with the caret before "hop" and Ctrl+Delete at
        // the start leave (a hidden password takes one character).
        const wxChar* afterWordBack;
        const wxChar* afterWordDelete;
    };
    const Case cases[] = {
        {"toolkit field", plain, wxT("My hop"), wxT(" Shop")},
        {"toolkit lines", plainLines, wxT("My hop"), wxT(" Shop")},
        {"library field", library, wxT("My hop"), wxT(" Shop")},
        {"field with a hint", hinted, wxT("My hop"), wxT(" Shop")},
        {"library lines", libraryLines, wxT("My hop"), wxT(" Shop")},
        {"main window field", custom, wxT("My hop"), wxT(" Shop")},
        {"password shown", shown, wxT("My hop"), wxT(" Shop")},
        {"password hidden", masked, wxT("My hop"), wxT("y Shop")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto text = [&c] {
            auto* password = dynamic_cast<tbPasswordCtrl*>(c.field);
            return password ? password->GetPassword() : c.field->GetValue();
        };
        Focus(c.field);
        ASSERT_EQ(c.field, wxWindow::FindFocus()) << "the field did not get the keyboard";
        Type("My Shop");
        ASSERT_TRUE(PumpUntil([&] { return text() == wxT("My Shop"); }, std::chrono::seconds(30))) << text();
        for (int i = 0; i < 3; ++i) Key(WXK_LEFT);
        Key('U', wxMOD_CONTROL);
        EXPECT_EQ(wxString(wxT("My Shop")), text()) << "Ctrl+U";
        Key(WXK_BACK, wxMOD_CONTROL);
        EXPECT_EQ(wxString(c.afterWordBack), text()) << "Ctrl+BackSpace";
        Key('Z', wxMOD_CONTROL);
        EXPECT_EQ(wxString(wxT("My Shop")), text()) << "Ctrl+Z after Ctrl+BackSpace";
        Key(WXK_HOME);
        Key(WXK_DELETE, wxMOD_CONTROL);
        EXPECT_EQ(wxString(c.afterWordDelete), text()) << "Ctrl+Delete";
        Key('Z', wxMOD_CONTROL);
        EXPECT_EQ(wxString(wxT("My Shop")), text()) << "Ctrl+Z after Ctrl+Delete";
        Key('Y', wxMOD_CONTROL);
        EXPECT_EQ(wxString(c.afterWordDelete), text()) << "Ctrl+Y";
        Key('Z', wxMOD_CONTROL);
        EXPECT_EQ(wxString(wxT("My Shop")), text()) << "Ctrl+Z after Ctrl+Y";
        // The typing itself goes back word by word, and comes again.
        Key('Z', wxMOD_CONTROL);
        EXPECT_EQ(wxString(wxT("My ")), text()) << "Ctrl+Z of the last word";
        Key('Z', wxMOD_CONTROL);
        EXPECT_EQ(wxString(wxT("")), text()) << "Ctrl+Z of the first word";
        Key('Z', wxMOD_CONTROL | wxMOD_SHIFT);
        Key('Z', wxMOD_CONTROL | wxMOD_SHIFT);
        EXPECT_EQ(wxString(wxT("My Shop")), text()) << "Ctrl+Shift+Z";
    }
    Screenshot(wxT("TextFieldsUndoTyping"));
}

// A port box is typed into as any field is: the entry's Ctrl+BackSpace takes
// the digits before the caret and Ctrl+Z gives them back, Ctrl+Y takes them
// again, the typing goes back a step at a time, and Ctrl+U removes nothing.
TEST_F(TextFieldsTest, APortBoxGivesBackWhatItsKeysRemoved) {
    auto* port = Add(new wxSpinCtrl(m_panel, wxID_ANY, wxT("21"), wxDefaultPosition, wxDefaultSize, 0, 1, 65535, 21),
                     wxT("Port"));
    RefuseSignKeys(port);
    ShowFrame();
    auto text = [port] { return port->GetTextValue(); };
    Focus(port);
    ASSERT_EQ(port, wxWindow::FindFocus()) << "the box did not get the keyboard";
    gtk_editable_set_position(GTK_EDITABLE(port->GetHandle()), -1);
    Type("22");
    ASSERT_TRUE(PumpUntil([&] { return text() == wxT("2122"); }, std::chrono::seconds(30))) << text();
    Key('U', wxMOD_CONTROL);
    EXPECT_EQ(wxString(wxT("2122")), text()) << "Ctrl+U";
    Key(WXK_BACK, wxMOD_CONTROL);
    EXPECT_EQ(wxString(), text()) << "Ctrl+BackSpace";
    Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(wxString(wxT("2122")), text()) << "Ctrl+Z after Ctrl+BackSpace";
    Key('Y', wxMOD_CONTROL);
    EXPECT_EQ(wxString(), text()) << "Ctrl+Y";
    Key('Z', wxMOD_CONTROL);
    Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(wxString(wxT("21")), text()) << "Ctrl+Z of the typing";
    Key('Z', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(wxString(wxT("2122")), text()) << "Ctrl+Shift+Z";
    // What the box holds is what it shows.
    Focus(m_other);
    EXPECT_EQ(2122, port->GetValue());
    Screenshot(wxT("TextFieldsPortUndo"));
}

// A default password ("anonymous" of a new server profile) shows in grey
// while the field is left; however the owner enters the field (Tab, a click
// past the end of the text) and whether it is shown or hidden, the first
// key replaces it whole, and Ctrl+Z brings it back.
TEST_F(TextFieldsTest, ADefaultPasswordIsReplacedByTheFirstKeyShownOrHidden) {
    auto* password = Add(new tbPasswordCtrl(m_panel, wxID_ANY), wxT("password with a default"));
    password->SetDefaultPassword(wxT("anonymous"));
    ShowFrame();
    for (const bool show : {false, true}) {
        for (const bool byClick : {false, true}) {
            SCOPED_TRACE(std::string(show ? "shown" : "hidden") + (byClick ? ", a click" : ", Tab"));
            password->ShowPassword(show);
            password->SetValue(wxT("anonymous"));
            Focus(m_other);
            EXPECT_TRUE(password->IsDefaultShown());
            EXPECT_EQ(kPlaceholderColour, password->GetForegroundColour());
            if (byClick) {
                const wxSize size = password->GetClientSize();
                ClickAt(password, wxPoint(size.x - 12, size.y / 2));
            } else {
                Key(WXK_TAB);
            }
            ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == password; }, std::chrono::seconds(30)))
                << "the field did not get the keyboard";
            HandleTheQueue();
            EXPECT_FALSE(password->IsDefaultShown());
            Type("secret");
            EXPECT_EQ(wxString(wxT("secret")), password->GetPassword());
            for (int i = 0; i < 3 && password->GetPassword() != wxT("anonymous"); ++i) Key('Z', wxMOD_CONTROL);
            EXPECT_EQ(wxString(wxT("anonymous")), password->GetPassword());
        }
    }
    // A caret moved into the default edits it; Backspace right after the
    // focus came takes it whole.
    password->ShowPassword(true);
    password->SetValue(wxT("anonymous"));
    Focus(m_other);
    Key(WXK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == password; }, std::chrono::seconds(30)));
    HandleTheQueue();
    Key(WXK_END);
    Type("2");
    EXPECT_EQ(wxString(wxT("anonymous2")), password->GetPassword());
    password->SetValue(wxT("anonymous"));
    Focus(m_other);
    Key(WXK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == password; }, std::chrono::seconds(30)));
    HandleTheQueue();
    Key(WXK_BACK);
    EXPECT_EQ(wxString(wxT("")), password->GetPassword());
}

// ---------------------------------------------------------------------------
// Creation by name

TEST_F(TextFieldsTest, FieldsCanBeMadeByNameAndCreatedOnce) {
    for (const wxChar* name : {wxT("CCustomTextCtrlThreeClick"), wxT("CCustomTextCtrl"),
                               wxT("CCustomNumericalTextCtrl"), wxT("tbPasswordCtrl")}) {
        wxObject* made = wxCreateDynamicObject(name);
        ASSERT_NE(nullptr, made) << wxString(name);
        EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(wxTextCtrl))) << wxString(name);
        EXPECT_EQ(nullptr, static_cast<wxWindow*>(made)->GetHandle()) << wxString(name);
        delete made;
    }
    CCustomTextCtrl* field = new CCustomTextCtrl;
    int32_t width = 0;
    EXPECT_FALSE(field->GetWithInChars(width));
    ASSERT_TRUE(field->Create(m_panel, wxID_ANY, false, false, false, wxT("x"), wxDefaultPosition,
                              wxSize(70, 32), 0, wxT("text")));
    ASSERT_TRUE(field->GetWithInChars(width));
    EXPECT_EQ(70 * 32 / 112, width);
    EXPECT_FALSE(field->Create(m_panel, wxID_ANY, false, false, false, wxT("y"), wxDefaultPosition,
                               wxDefaultSize, 0, wxT("text")));
    EXPECT_EQ(wxString(wxT("x")), field->GetValue());
    Add(field);
}

// ---------------------------------------------------------------------------
// Gallery

TEST_F(TextFieldsTest, GalleryScreenshot) {
    FakeSpeller speller;
    SetSpellingService(&speller);
    CCustomTextCtrlThreeClick* search = Add(new CCustomTextCtrlThreeClick(m_panel, wxID_ANY), wxT("Search field with placeholder"));
    search->SetSpecialText(wxEmptyString, wxT("Type to search..."));
    CCustomTextCtrl* title = Add(new CCustomTextCtrl(m_panel, wxID_ANY, false, false, false, wxT("Helo wrld, hello world")),
                                 wxT("Custom text control, spell check on"));
    CCustomTextCtrl* price = Add(new CCustomTextCtrl(m_panel, wxID_ANY, true, false, false, wxT("12.50")),
                                 wxT("Numeric custom text control"));
    CCustomNumericalTextCtrl* rate = Add(new CCustomNumericalTextCtrl(m_panel, wxID_ANY, DecimalValue{72500, 4}, 99999999, 12),
                                         wxT("Numeric text control (4 decimals)"));
    tbPasswordCtrl* masked = Add(new tbPasswordCtrl(m_panel, wxID_ANY), wxT("Password, masked"));
    tbPasswordCtrl* shown = Add(new tbPasswordCtrl(m_panel, wxID_ANY), wxT("Password, shown"));
    masked->SetValue(wxT("secret"));
    shown->SetValue(wxT("secret"));
    shown->ShowPassword(true);
    ShowFrame();
    EnsureEditMenu();
    ASSERT_TRUE(title->AddSpellMenu());
    CCustomTextCtrlThreeClick::GetEditMenu()->FindItemByPosition(0)->GetSubMenu()->SendEvent(ID_SPELL_TOGGLE);
    EXPECT_EQ(2u, title->GetMisspeltRanges().size());
    Focus(m_other);
    (void)price;
    (void)rate;
    Screenshot(wxT("TextFieldsGallery"));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
