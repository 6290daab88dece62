// Each product's description starts in the editor's own look: the bold,
// italic, underline, colour or link of what the owner last typed into one
// product's description never reaches the next product's, however the detail
// view is brought to it (the navigation bar, the list, a search result,
// Undo), neither on the screen nor in the stored and published HTML.
#include "FrameAnswers.h"
#include "SampleShopFixture.h"

#include "dialogs/DialogTestSupport.h"
#include "generator/WebManager.h"
#include "mainframe/FrameMenus.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "support/PointerMoves.h"
#include "views/DescriptionEditor.h"
#include "views/ProductDetail.h"

#include <wx/bmpbuttn.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/ffile.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include <functional>

namespace vostrell {
namespace test {
namespace {

// The desktop's colour chooser, answered with one colour.
class ColourChooser : public ScriptedChooser {
public:
    explicit ColourChooser(const wxColour& colour) : m_colour(colour) {}
    bool ChooseColour(wxWindow*, const wxColour&, wxColour& colour) override {
        ++asked;
        colour = m_colour;
        return true;
    }
    int asked = 0;

private:
    wxColour m_colour;
};

// How the owner gives the words typed last a look of their own.
enum class Look { Bold, Italic, Underline, Colour, Link };

const char* Name(Look look) {
    switch (look) {
        case Look::Bold: return "bold";
        case Look::Italic: return "italic";
        case Look::Underline: return "underline";
        case Look::Colour: return "colour";
        default: return "link";
    }
}

// How the detail view comes to show another product.
enum class Way { NavigationBar, List, SearchResult, Undo };

std::string WayName(const ::testing::TestParamInfo<Way>& info) {
    switch (info.param) {
        case Way::NavigationBar: return "NavigationBar";
        case Way::List: return "List";
        case Way::SearchResult: return "SearchResult";
        default: return "Undo";
    }
}

class FrameDescriptionLookTest : public OpenedSampleShopFixture {
protected:
    void SetUp() override {
        OpenedSampleShopFixture::SetUp();
        m_rose = Product(m_plants, wxT("Red Rose"));
        m_lavender = Product(m_plants, wxT("Lavender"));
        m_tomato = Product(m_plants, wxT("Tomato Plant"));
    }

    CProductDetail* Detail() const { return m_frame->m_pProductDetail; }
    CRichDescriptionEditor* View() const {
        return Detail() ? dynamic_cast<CRichDescriptionEditor*>(Detail()->GetEditor()) : nullptr;
    }
    CustomRichEditorControl* Editor() const { return View() ? View()->GetEditor() : nullptr; }
    bool DetailShows(int32_t product) const {
        return Detail() && Detail()->IsShownOnScreen() && Detail()->GetProductId() == product &&
               Detail()->GetCategoryId() == m_plants;
    }

    // A menu command of the frame, as the menu sends it.
    void Menu(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(command);
        HandleTheQueue();
    }
    void Click(wxWindow* window, wxPoint at = wxDefaultPosition) {
        if (at == wxDefaultPosition) at = wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2);
        MovePointerInto(window, at);
        EventsSeen pressed(window, wxEVT_LEFT_DOWN);
        wxUIActionSimulator().MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return pressed.count > 0; }, std::chrono::seconds(30)))
            << "the click never reached " << window->GetName();
        HandleTheQueue();
    }
    // A click on a thumbnail of the list, beside its picture.
    void ClickThumbnail(int32_t product) {
        CProduct* thumbnail = Thumbnail(m_plants, product);
        ASSERT_NE(nullptr, thumbnail);
        ASSERT_TRUE(PumpUntil([&] { return thumbnail->IsShownOnScreen(); }, std::chrono::seconds(30)));
        Click(thumbnail, wxPoint(4, thumbnail->GetClientSize().y - 4));
        int32_t group = -1, selected = -1;
        ASSERT_GE(CProductManager::GetInstance()->GetTheSelectedProduct(group, selected), 0);
        ASSERT_EQ(product, selected) << "the click did not select " << Title(m_plants, product);
    }
    // The product shown in the detail view as the owner opens it from the
    // list.
    void OpenInDetail(int32_t product) {
        Menu(ID_MENU_PRODUCT_LIST);
        ClickThumbnail(product);
        Menu(ID_MENU_PRODUCT_DETAIL);
        ASSERT_TRUE(PumpUntil([&] { return DetailShows(product); }, std::chrono::seconds(30)))
            << Title(m_plants, product) << " is not shown in the detail view";
    }
    // A click into the description at the end of its text.
    void ClickIntoTheEditor() {
        CustomRichEditorControl* editor = Editor();
        ASSERT_NE(nullptr, editor);
        Click(editor, wxPoint(editor->GetClientSize().x - 20, 8));
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == editor; }, std::chrono::seconds(30)))
            << "the click gave the editor no keyboard focus";
        ASSERT_EQ(editor->GetLastPosition(), editor->GetInsertionPoint());
    }
    void TypeInTheEditor(const wxString& text) {
        CustomRichEditorControl* editor = Editor();
        ASSERT_EQ(editor, wxWindow::FindFocus());
        EventsSeen released(editor, wxEVT_KEY_UP);
        wxUIActionSimulator().Text(text.utf8_str());
        ASSERT_TRUE(PumpUntil([&] { return released.count >= text.length(); }, std::chrono::seconds(30)))
            << "only " << released.count << " keys of \"" << text << "\" reached the editor";
        HandleTheQueue();
        ASSERT_TRUE(editor->GetValue().EndsWith(text)) << editor->GetValue();
    }
    void Key(int key, int modifiers = wxMOD_NONE) {
        // A letter's key is released under its capital's code.
        EventsSeen released(Editor(), wxEVT_KEY_UP, key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
        wxUIActionSimulator().Char(key, modifiers);
        ASSERT_TRUE(PumpUntil([&] { return released.count > 0; }, std::chrono::seconds(30)));
        HandleTheQueue();
    }
    void ClickTool(int id) {
        CRichEditorToolbar* bar = View()->GetToolbar();
        ClickToolAt(bar, bar->GetToolPos(id));
        HandleTheQueue();
    }
    // A click on the detail view beside its fields: the editor loses the
    // focus and the description is stored.
    void LeaveTheEditor() {
        CProductDetail* detail = Detail();
        wxPoint empty = wxDefaultPosition;
        const wxSize size = detail->GetClientSize();
        for (int y = 20; y < size.y - 20 && empty == wxDefaultPosition; y += 10)
            for (int x = 20; x < size.x - 20 && empty == wxDefaultPosition; x += 10) {
                bool covered = false;
                for (wxWindow* child : detail->GetChildren())
                    covered = covered || (child->IsShown() && child->GetRect().Inflate(5).Contains(x, y));
                if (!covered) empty = wxPoint(x, y);
            }
        ASSERT_NE(wxDefaultPosition, empty);
        Click(detail, empty);
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() != Editor(); }, std::chrono::seconds(30)));
    }

    // " Try it" typed at the end of the description shown, in the look
    // (the link on its last word); the description is stored with it.
    void TypeWith(Look look) {
        ClickIntoTheEditor();
        switch (look) {
            case Look::Bold: ClickTool(CRichEditorToolbar::ID_BOLD); break;
            case Look::Italic: ClickTool(CRichEditorToolbar::ID_ITALIC); break;
            case Look::Underline: ClickTool(CRichEditorToolbar::ID_UNDERLINE); break;
            case Look::Colour: {
                const int asked = m_chooser.asked;
                ClickTool(CRichEditorToolbar::ID_FONT_COLOUR);
                ASSERT_EQ(asked + 1, m_chooser.asked) << "the colour tool asked for no colour";
                break;
            }
            default: break;
        }
        TypeInTheEditor(wxT(" Try it"));
        if (look == Look::Link) {
            // The word typed last made a link, the caret behind it.
            Key(WXK_LEFT, wxMOD_CONTROL | wxMOD_SHIFT);
            ASSERT_EQ(wxT("it"), Editor()->GetStringSelection());
            ModalScript answer;
            answer.Then([](wxDialog* dialog) {
                auto* prompt = dynamic_cast<wxTextEntryDialog*>(dialog);
                ASSERT_NE(nullptr, prompt);
                prompt->SetValue(wxT("https://example.com/cafe?a=1&b=2"));
                ClickId(dialog, wxID_OK);
            });
            ClickTool(CRichEditorToolbar::ID_URL_ADD);
            Key(WXK_END);
        }
        LeaveTheEditor();
        const wxString stored = Stored(m_plants, Detail()->GetProductId()).fullDescription;
        const wxString expected[] = {wxT("font-weight:bold"), wxT("font-style:italic"),
                                     wxT("text-decoration:underline"), wxT("color:#FF0000"), wxT("href=")};
        ASSERT_TRUE(stored.Contains(expected[static_cast<int>(look)])) << stored;
    }

    // Typed into the description shown, which was empty: the text has the
    // editor's own look on the screen and is stored without any look.
    void ExpectPlainTextTyped(int32_t product) {
        ASSERT_TRUE(DetailShows(product));
        ASSERT_EQ(wxEmptyString, Editor()->GetValue());
        ClickIntoTheEditor();
        // A word copied elsewhere is pasted first, then the owner types on.
        {
            wxClipboardLocker clipboard;
            ASSERT_TRUE(!!clipboard);
            wxTheClipboard->SetData(new wxTextDataObject(wxT("Fresh")));
        }
        Key('v', wxMOD_CONTROL);
        ASSERT_EQ(wxT("Fresh"), Editor()->GetValue());
        TypeInTheEditor(wxT(" leaves"));
        for (long position : {2L, 8L}) {
            SCOPED_TRACE(position);
            wxRichTextAttr attr;
            ASSERT_TRUE(Editor()->GetStyle(position, attr));
            EXPECT_NE(wxFONTWEIGHT_BOLD, attr.GetFontWeight());
            EXPECT_NE(wxFONTSTYLE_ITALIC, attr.GetFontStyle());
            EXPECT_FALSE(attr.GetFontUnderlined());
            EXPECT_EQ(wxT("#000000"), attr.GetTextColour().GetAsString(wxC2S_HTML_SYNTAX));
            EXPECT_FALSE(attr.HasURL()) << attr.GetURL();
        }
        LeaveTheEditor();
        EXPECT_EQ(wxT("<span>Fresh leaves</span>"), Stored(m_plants, product).fullDescription);
    }

    void EmptyDescriptionOf(int32_t product) {
        ASSERT_GE(CProductManager::GetInstance()->SetFullDescription(m_plants, product, wxEmptyString), 0);
    }

    // The product entries of products.xml as a publication writes them.
    wxString PublishedProducts() {
        WebManager* web = WebManager::GetInstance();
        StoreData store;
        EXPECT_EQ(0L, ProjectManager::GetInstance()->GetProject(store));
        EXPECT_EQ(0L, web->SetProject(store));
        EXPECT_EQ(0L, web->SaveProducts(m_site.Path(), m_site.Path(), m_site.Path(), true, -1, -1));
        wxString xml;
        wxFFile file(m_site.File(wxT("products.xml")));
        EXPECT_TRUE(file.IsOpened() && file.ReadAll(&xml, wxConvUTF8));
        return xml;
    }
    // The part of products.xml from the product's title to the next one's.
    static wxString EntryOf(const wxString& xml, const wxString& title) {
        const int start = xml.Find(wxT(">") + title + wxT("<"));
        if (start == wxNOT_FOUND) return wxString();
        const wxString rest = xml.Mid(start);
        const int end = rest.Find(wxT("</product>"));
        return end == wxNOT_FOUND ? rest : rest.Left(end);
    }

    ColourChooser m_chooser{wxColour(255, 0, 0)};
    TempDir m_site;
    int32_t m_rose = -1, m_lavender = -1, m_tomato = -1;
};

// Red Rose's description ends in a red run; the next products' are empty:
// what is typed into them is black on the screen and plain in the product
// file, the next product after that too.
TEST_F(FrameDescriptionLookTest, ARedRunStaysInItsProductThroughTheNavigationBar) {
    EmptyDescriptionOf(m_lavender);
    EmptyDescriptionOf(m_tomato);
    OpenInDetail(m_rose);
    ASSERT_NO_FATAL_FAILURE(TypeWith(Look::Colour));

    Click(m_frame->m_pNextButton);
    ASSERT_TRUE(PumpUntil([&] { return DetailShows(m_lavender); }, std::chrono::seconds(30)));
    ASSERT_NO_FATAL_FAILURE(ExpectPlainTextTyped(m_lavender));
    Screenshot(wxT("description_plain_after_red"));

    Click(m_frame->m_pNextButton);
    ASSERT_TRUE(PumpUntil([&] { return DetailShows(m_tomato); }, std::chrono::seconds(30)));
    ASSERT_NO_FATAL_FAILURE(ExpectPlainTextTyped(m_tomato));

    const wxString xml = PublishedProducts();
    EXPECT_TRUE(EntryOf(xml, wxT("Red Rose")).Contains(wxT("color:#FF0000"))) << EntryOf(xml, wxT("Red Rose"));
    for (const wxString title : {wxT("Lavender"), wxT("Tomato Plant")}) {
        const wxString entry = EntryOf(xml, title);
        EXPECT_TRUE(entry.Contains(wxT("Fresh leaves"))) << entry;
        EXPECT_FALSE(entry.Contains(wxT("color"))) << entry;
    }
}

// Every look the owner can give typed words, and every way to the next
// product.
class FrameDescriptionLookWaysTest : public FrameDescriptionLookTest,
                                     public ::testing::WithParamInterface<Way> {
protected:
    // From Red Rose's description, its last words typed in the look, to
    // Lavender's (empty) as the way goes.
    void GoToLavender(Way way) {
        switch (way) {
            case Way::NavigationBar:
                Click(m_frame->m_pNextButton);
                break;
            case Way::List:
                OpenInDetail(m_lavender);
                break;
            case Way::SearchResult: {
                Menu(ID_MENU_PRODUCT_LIST);
                ASSERT_TRUE(TypeInto(m_frame->m_pSearchText, wxT("Lavender")));
                ASSERT_TRUE(PumpUntil([&] { return !Thumbnail(m_plants, m_rose)->IsShownOnScreen(); },
                                      std::chrono::seconds(30)))
                    << "the search left Red Rose in the list";
                ClickThumbnail(m_lavender);
                Menu(ID_MENU_PRODUCT_DETAIL);
                break;
            }
            case Way::Undo:
                // Lavender was shown before Red Rose: Undo goes back to it.
                for (int step = 0; step < 20 && !DetailShows(m_lavender); ++step) Menu(ID_MENU_UNDO);
                break;
        }
        ASSERT_TRUE(PumpUntil([&] { return DetailShows(m_lavender); }, std::chrono::seconds(30)))
            << "the detail view did not come to Lavender";
    }
    // Back to where the next look starts.
    void StartOver(Way way) {
        if (way == Way::SearchResult && m_frame->m_pClearSearchButton->IsEnabled())
            Click(m_frame->m_pClearSearchButton);
        EmptyDescriptionOf(m_lavender);
        if (way == Way::Undo) OpenInDetail(m_lavender);
        OpenInDetail(m_rose);
    }
};

TEST_P(FrameDescriptionLookWaysTest, NoLookOfTheWordsTypedLastReachesTheNextProduct) {
    const Way way = GetParam();
    for (Look look : {Look::Colour, Look::Bold, Look::Italic, Look::Underline, Look::Link}) {
        SCOPED_TRACE(Name(look));
        ASSERT_NO_FATAL_FAILURE(StartOver(way));
        ASSERT_NO_FATAL_FAILURE(TypeWith(look));
        ASSERT_NO_FATAL_FAILURE(GoToLavender(way));
        ASSERT_NO_FATAL_FAILURE(ExpectPlainTextTyped(m_lavender));
    }
    Screenshot(wxT("description_plain_after_") + WayName(::testing::TestParamInfo<Way>(way, 0)));
}

INSTANTIATE_TEST_SUITE_P(Ways, FrameDescriptionLookWaysTest,
                         ::testing::Values(Way::NavigationBar, Way::List, Way::SearchResult, Way::Undo), WayName);

}  // namespace
}  // namespace test
}  // namespace vostrell
