// The pages view as the owner uses it: pages added with the add picture and
// a typed name, refused past the limit, deleted, moved and renamed; page
// contents typed into the page editors, saved with Ctrl+S from the editor,
// reopened and previewed; pictures of the view in three languages.
#include "SampleShopFixture.h"

#include "FrameAnswers.h"
#include "controls/CustomTextCtrl.h"
#include "controls/FieldNotice.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/LimitedTextEntryDialog.h"
#include "dialogs/SilencedNotices.h"
#include "generator/WebManager.h"
#include "model/LanguageManager.h"
#include "mainframe/FrameMenus.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "views/CategoriesCollection.h"
#include "richtext/RichEditorView.h"
#include "views/StaticPage.h"
#include "support/EventWaits.h"
#include "support/PointerMoves.h"

#include <wx/clipbrd.h>
#include <wx/ffile.h>
#include <wx/stattext.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

namespace vostrell {
namespace test {
namespace {

// The text-entry dialog answered with a text typed into it (or cancelled).
class EnteredText : public wxExpectModalBase<wxTextEntryDialog, EnteredText> {
public:
    explicit EnteredText(const wxString& text, int answer = wxID_OK, wxString* asked = nullptr)
        : m_text(text), m_answer(answer), m_asked(asked) {}

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override {
        if (m_asked) *m_asked = dialog->GetTitle() + wxT(": ") + dialog->GetValue();
        dialog->SetValue(m_text);
        return m_answer;
    }

private:
    wxString m_text;
    int m_answer;
    wxString* m_asked;
};

class FramePagesTest : public SampleShopFixture {
protected:
    void TearDown() override {
        WebManager::GetInstance()->SetBrowserLauncher(nullptr);
        SampleShopFixture::TearDown();
    }

    void Keys(int key, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator keys;
        keys.Char(key, modifiers);
        PumpFor(std::chrono::milliseconds(250));
    }
    // Ctrl+R from the item list: the pages view.
    void ShowPagesView() {
        m_frame->m_pItemListWindow->SetFocus();
        PumpFor(std::chrono::milliseconds(50));
        Keys('r', wxMOD_CONTROL);
        ASSERT_TRUE(m_frame->m_pPagesSplitter->IsShown());
        PumpFor(std::chrono::milliseconds(200));
    }
    // A click on one of the page pictures.
    void Click(wxWindow* picture) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(picture->GetScreenRect().GetPosition() + wxPoint(8, 8));
        PumpFor(std::chrono::milliseconds(50));
        mouse.MouseClick();
        PumpFor(std::chrono::milliseconds(250));
    }
    // A row of the pages list chosen.
    void ChooseRow(int row) {
        wxListBox* list = m_frame->m_pPagesListBox;
        list->SetSelection(row);
        wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
        event.SetEventObject(list);
        event.SetInt(row);
        list->ProcessWindowEvent(event);
        PumpFor(std::chrono::milliseconds(150));
    }
    // The pages list takes the keys the test presses.
    void GiveTheListTheKeys() {
        wxListBox* list = m_frame->m_pPagesListBox;
        // The display has no window manager: the keys go where the pointer is.
        MovePointerInto(list, wxPoint(list->GetClientSize().x - 8, list->GetClientSize().y - 8));
        list->SetFocus();
        ASSERT_TRUE(PumpUntil([list] { return wxWindow::FindFocus() == list; }, std::chrono::seconds(30)))
            << "the pages list got no keyboard focus, so no key could reach it";
    }
    void DoubleClickRow(int row) {
        wxListBox* list = m_frame->m_pPagesListBox;
        wxCommandEvent event(wxEVT_LISTBOX_DCLICK, list->GetId());
        event.SetEventObject(list);
        event.SetInt(row);
        list->ProcessWindowEvent(event);
        PumpFor(std::chrono::milliseconds(150));
    }
    static PageData PageAt(int32_t position) {
        PageData page(PAGE_TYPE_STATICPAGE, wxString(), wxString(), wxString(), wxString(), wxString());
        EXPECT_GE(CPagesManager::GetInstance()->GetPage(position, page), 0) << position;
        return page;
    }
    static int32_t ModelSelection() {
        int32_t position = -1, id = -1;
        CPagesManager::GetInstance()->GetSelectedPage(position, id);
        return position;
    }
    // List, notebook and model show the same page at every position, and
    // the same one is selected in all three.
    void ExpectInStep(int32_t selected) {
        PagesOrder order;
        CPagesManager::GetInstance()->GetOrderedPages(order);
        wxListBox* list = m_frame->m_pPagesListBox;
        wxNotebook* book = m_frame->m_pPagesNotebook;
        ASSERT_EQ(order.size(), list->GetCount());
        ASSERT_EQ(order.size(), book->GetPageCount());
        for (const auto& entry : order) {
            const PageData page = PageAt(entry.first);
            EXPECT_EQ(page.name, list->GetString(entry.first)) << entry.first;
            EXPECT_EQ(page.name, book->GetPageText(entry.first)) << entry.first;
            auto* editor = dynamic_cast<CStaticPage*>(book->GetPage(entry.first));
            ASSERT_NE(nullptr, editor);
            EXPECT_EQ(entry.second, editor->GetPageId()) << entry.first;
        }
        EXPECT_EQ(selected, list->GetSelection());
        EXPECT_EQ(selected, book->GetSelection());
        EXPECT_EQ(selected, ModelSelection());
        EXPECT_EQ(PageAt(selected).fileName, m_frame->m_pPageFileNameText->GetValue());
    }
    CStaticPage* EditorAt(int32_t position) {
        return dynamic_cast<CStaticPage*>(m_frame->m_pPagesNotebook->GetPage(position));
    }
    // The list's row of the page with the name, -1 when there is none.
    int32_t RowOf(const wxString& name) {
        int32_t found = -1;
        for (int32_t row = 0; row < int32_t(m_frame->m_pPagesListBox->GetCount()); ++row)
            if (PageAt(row).name == name) found = row;
        return found;
    }
    // The editor of the row's page, with the focus given to it as a click would.
    CustomRichEditorControl* FocusedEditorAt(int32_t row) {
        CustomRichEditorControl* editor = EditorAt(row)->GetEditorView()->GetEditor();
        editor->SetFocus();
        PumpUntil([editor] { return wxWindow::FindFocus() == editor; }, std::chrono::seconds(30));
        return editor;
    }
    void NewShop() {
        ASSERT_GE(ProjectManager::GetInstance()->NewProject(true), 0);
        PumpFor(std::chrono::milliseconds(200));
    }
};

TEST_F(FramePagesTest, PagesAreAddedUpToTheLimitAndOnlyTheOwnersPagesAreDeleted) {
    NewShop();
    ShowPagesView();
    ASSERT_EQ(3u, m_frame->m_pPagesListBox->GetCount());

    wxString asked;
    wxTEST_DIALOG(Click(m_frame->m_pPageAddBitmap), EnteredText(wxT("About Us"), wxID_OK, &asked));
    EXPECT_EQ(wxT("Enter Value: "), asked);
    ExpectInStep(3);
    EXPECT_EQ(wxT("About Us"), PageAt(3).name);
    EXPECT_EQ(wxT("About_Us"), m_frame->m_pPageFileNameText->GetValue());
    EXPECT_TRUE(m_frame->m_bDeletePageEnabled);

    // A name in use is refused and asked again; a long one is taken as far as
    // the field holds it (25 characters), and spaces around it go.
    wxString refused;
    wxTEST_DIALOG(Click(m_frame->m_pPageAddBitmap), EnteredText(wxT("About Us")),
                  AnsweredWarning(wxYES, &refused), EnteredText(wxT("  Shipping terms and all the small print  ")));
    EXPECT_EQ(wxT("Warning: \nA page already exists with that name. Please use another name."), refused);
    EXPECT_EQ(wxT("Shipping terms and all"), PageAt(4).name);
    ExpectInStep(4);

    for (const wxChar* name : {wxT("Contact"), wxT("Imprint")})
        wxTEST_DIALOG(Click(m_frame->m_pPageAddBitmap), EnteredText(name));
    wxString limit;
    wxTEST_DIALOG(Click(m_frame->m_pPageAddBitmap), EnteredText(wxT("Privacy")), AnsweredWarning(wxYES, &limit));
    EXPECT_EQ(wxT("Warning: \nMaximum number of static pages reached. Only 5 static pages can be added in this "
                  "version."),
              limit);
    ExpectInStep(7);
    EXPECT_FALSE(m_frame->m_bAddPageEnabled);
    // The grey picture asks nothing and adds nothing.
    Click(m_frame->m_pPageAddBitmap);
    EXPECT_EQ(8u, m_frame->m_pPagesListBox->GetCount());

    // Deleting the last page shows the one before it everywhere.
    wxString question;
    wxTEST_DIALOG(Click(m_frame->m_pPageRemoveBitmap), AnsweredWarning(wxYES, &question));
    EXPECT_EQ(wxT("Warning: \nAre you sure you want to delete this page?"), question);
    ExpectInStep(6);
    EXPECT_EQ(wxT("Imprint"), PageAt(6).name);
    EXPECT_TRUE(m_frame->m_bAddPageEnabled);
    // No keeps it, and so does Enter pressed by habit (No has the focus).
    wxTEST_DIALOG(Click(m_frame->m_pPageRemoveBitmap), AnsweredWarning(wxNO));
    EXPECT_EQ(7u, m_frame->m_pPagesListBox->GetCount());
    int byEnter = 0;
    wxTEST_DIALOG(Click(m_frame->m_pPageRemoveBitmap), AnsweredByEnter(&byEnter));
    EXPECT_EQ(wxNO, byEnter);
    EXPECT_EQ(7u, m_frame->m_pPagesListBox->GetCount());

    // The fixed pages cannot be deleted: the picture is grey and silent.
    ChooseRow(2);
    ExpectInStep(2);
    EXPECT_FALSE(m_frame->m_bDeletePageEnabled);
    Click(m_frame->m_pPageRemoveBitmap);
    EXPECT_EQ(7u, m_frame->m_pPagesListBox->GetCount());
    EXPECT_EQ(wxT("View Cart"), PageAt(2).name);
    Screenshot(wxT("pages_after_add_and_delete"));
}

// A new page whose name only makes the file name of another page is refused
// with that page and the file name, not as a name already in use.
TEST_F(FramePagesTest, APageNameRefusedForItsFileNameSaysWhichPageHasIt) {
    NewShop();
    ShowPagesView();
    wxTEST_DIALOG(Click(m_frame->m_pPageAddBitmap), EnteredText(wxT("Delivery & Returns")));
    ASSERT_EQ(wxT("Delivery & Returns"), PageAt(3).name);
    // The owner gave that page a short file name of its own.
    ASSERT_EQ(0L, CPagesManager::GetInstance()->SetFileName(3, wxT("delivery")));

    wxString said;
    wxTEST_DIALOG(Click(m_frame->m_pPageAddBitmap), EnteredText(wxT("Delivery")), AnsweredWarning(wxYES, &said),
                  EnteredText(wxT("Delivery times")));
    EXPECT_EQ(wxT("Warning: \nThe page \"Delivery\" would be published as \"Delivery.html\", the file of the page "
                  "\"Delivery & Returns\". Please use another name."),
              said);
    EXPECT_EQ(wxT("Delivery times"), PageAt(4).name);
    ExpectInStep(4);
    Screenshot(wxT("pages_file_name_refused"));
}

TEST_F(FramePagesTest, ResettingTheMainTabsLeavesThePageBeingEditedShown) {
    LoadSampleShop();
    ShowPagesView();
    const int32_t last = int32_t(m_frame->m_pPagesListBox->GetCount()) - 1;
    ASSERT_GT(last, 0);
    ChooseRow(last);
    ExpectInStep(last);
    // What the project asks of the window before it loads a shop: the item
    // and properties notebooks go to their first page, the page editors
    // stay with the list and the model.
    m_frame->ShowMainTabs();
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(0, m_frame->m_pPagePropertiesNotebook->GetSelection());
    ExpectInStep(last);
}

TEST_F(FramePagesTest, RenamingAPageFollowsTheManagersChecks) {
    NewShop();
    ShowPagesView();
    wxTEST_DIALOG(Click(m_frame->m_pPageAddBitmap), EnteredText(wxT("About Us")));
    wxTEST_DIALOG(Click(m_frame->m_pPageAddBitmap), EnteredText(wxT("Contact")));

    // Keeping the name, or changing only its case, is no conflict with the
    // page itself.
    wxString asked;
    wxTEST_DIALOG(DoubleClickRow(3), EnteredText(wxT("About Us"), wxID_OK, &asked));
    EXPECT_EQ(wxT("Enter Value: About Us"), asked);
    wxTEST_DIALOG(DoubleClickRow(3), EnteredText(wxT("About us")));
    EXPECT_EQ(wxT("About us"), PageAt(3).name);
    EXPECT_EQ(wxT("About_us"), PageAt(3).fileName);

    // Another page's name, or one made of punctuation only, is refused and
    // asked again; Cancel ends it.
    struct Refused {
        const wxChar* name;
        const wxChar* warning;
    } const refused[] = {
        {wxT("Contact"), wxT("Warning: \nA page already exists with that name. Please use another name.")},
        {wxT("?!*"), wxT("Warning: \nThe name for the page could not be empty, or only contains invalid characters.")},
        {wxT("   "), wxT("Warning: \nThe name for the page could not be empty, or only contains invalid characters.")},
        {wxT("contact"), wxT("Warning: \nThe page \"contact\" would be published as \"contact.html\", the file of the "
                             "page \"Contact\". Please use another name.")},
        {wxT("Cart"), wxT("Warning: \nThe page \"Cart\" would be published as \"Cart.html\", the file of the page "
                          "\"View Cart\". Please use another name.")},
        {wxT("Controller"), wxT("Warning: \nThe page \"Controller\" would be published as \"Controller.html\", a page "
                                "the shop makes itself. Please use another name.")},
    };
    for (const Refused& row : refused) {
        wxString said;
        wxTEST_DIALOG(DoubleClickRow(3), EnteredText(row.name), AnsweredWarning(wxYES, &said),
                      EnteredText(wxString(), wxID_CANCEL));
        EXPECT_EQ(row.warning, said) << row.name;
        EXPECT_EQ(wxT("About us"), PageAt(3).name) << row.name;
    }

    // The shop home keeps its file name when renamed.
    ChooseRow(0);
    wxTEST_DIALOG(DoubleClickRow(0), EnteredText(wxT("  Welcome  ")));
    EXPECT_EQ(wxT("Welcome"), PageAt(0).name);
    EXPECT_EQ(wxT("index"), PageAt(0).fileName);
    ExpectInStep(0);
}

TEST_F(FramePagesTest, MovingAPageUpKeepsItsTextAndTitle) {
    LoadSampleShop();
    ShowPagesView();
    // After the load one page is shown everywhere, with its tool bar alone
    // in the pages bar.
    const int32_t shown = m_frame->m_pPagesNotebook->GetSelection();
    ASSERT_NE(wxNOT_FOUND, shown);
    ExpectInStep(shown);
    for (size_t i = 0; i < m_frame->m_pPagesNotebook->GetPageCount(); ++i)
        EXPECT_EQ(int(i) == shown, EditorAt(int(i))->GetEditorView()->GetToolbar()->IsShown()) << i;
    const int32_t last = int32_t(m_frame->m_pPagesListBox->GetCount()) - 1;
    ChooseRow(last);
    CStaticPage* moved = EditorAt(last);
    ASSERT_NE(nullptr, moved);
    const wxString title = m_frame->m_pPagesNotebook->GetPageText(last);
    const wxString text = moved->GetEditorView()->GetEditor()->GetValue();
    ASSERT_FALSE(text.empty());

    Click(m_frame->m_pPageUpBitmap);
    EXPECT_EQ(moved, EditorAt(last - 1));
    EXPECT_EQ(title, m_frame->m_pPagesNotebook->GetPageText(last - 1));
    EXPECT_EQ(text, moved->GetEditorView()->GetEditor()->GetValue());
    EXPECT_EQ(3, m_frame->m_pPagesNotebook->GetPageImage(last - 1));
    ExpectInStep(last - 1);

    // Down brings it back; the last page goes no further.
    Click(m_frame->m_pPageDownBitmap);
    Click(m_frame->m_pPageDownBitmap);
    EXPECT_EQ(moved, EditorAt(last));
    ExpectInStep(last);
    // The first page goes no higher.
    ChooseRow(0);
    const wxString first = PageAt(0).name;
    Click(m_frame->m_pPageUpBitmap);
    EXPECT_EQ(first, PageAt(0).name);
    ExpectInStep(0);
}

// In the pages view the products are out of sight and Delete is disabled:
// Shift+Del asks nothing and deletes no product, and in a page editor it
// cuts the selected text.
TEST_F(FramePagesTest, ShiftDelInThePagesViewDeletesNoProduct) {
    LoadSampleShop();
    ProductsOrder order;
    CProductManager::GetInstance()->GetProductsOrder(order);
    ASSERT_FALSE(order.empty());
    const int32_t group = order.begin()->first;
    ASSERT_FALSE(order.begin()->second.empty());
    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, group, order.begin()->second.front(), 0);
    PumpFor(std::chrono::milliseconds(100));
    const size_t products = order.begin()->second.size();
    ShowPagesView();
    EXPECT_FALSE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_DELETE));

    const int32_t about = RowOf(wxT("About Us"));
    ASSERT_GE(about, 0);
    ChooseRow(about);
    CustomRichEditorControl* editor = EditorAt(about)->GetEditorView()->GetEditor();
    const struct {
        const char* where;
        wxWindow* focus;
    } places[] = {{"pages list", m_frame->m_pPagesListBox}, {"page editor", editor}};
    for (const auto& place : places) {
        place.focus->SetFocus();
        PumpUntil([&] { return wxWindow::FindFocus() == place.focus; }, std::chrono::seconds(30));
        if (place.focus == editor) {
            editor->SetInsertionPointEnd();
            wxUIActionSimulator keys;
            keys.Text("xyz");
            PumpUntil([editor] { return editor->GetValue().EndsWith(wxT("xyz")); }, std::chrono::seconds(30));
            Keys(WXK_LEFT, wxMOD_SHIFT);
            Keys(WXK_LEFT, wxMOD_SHIFT);
        }
        const wxString text = editor->GetValue();
        wxString asked;
        wxTEST_DIALOG(Keys(WXK_DELETE, wxMOD_SHIFT), AnsweredWarning(wxYES, &asked).Optional());
        EXPECT_TRUE(asked.empty()) << place.where << " asked: " << asked;
        ProductsOrder after;
        CProductManager::GetInstance()->GetProductsOrder(after);
        EXPECT_EQ(products, after[group].size()) << place.where;
        if (place.focus == editor) {
            EXPECT_TRUE(editor->GetValue().EndsWith(wxT("x"))) << editor->GetValue();
            EXPECT_EQ(text.length() - 2, editor->GetValue().length());
        }
    }
    Screenshot(wxT("pages_view_shift_del"));
}

TEST_F(FramePagesTest, TypedContentIsSavedWithCtrlSReopenedAndPreviewedInTheShopsMenu) {
    LoadSampleShop();
    ShowPagesView();
    const int32_t about = RowOf(wxT("About Us"));
    ASSERT_GE(about, 0);
    ChooseRow(about);
    const int32_t pageId = EditorAt(about)->GetPageId();
    CustomRichEditorControl* editor = EditorAt(about)->GetEditorView()->GetEditor();
    ASSERT_TRUE(editor->IsShownOnScreen());
    // Only the shown page's tool bar is there.
    for (size_t i = 0; i < m_frame->m_pPagesNotebook->GetPageCount(); ++i)
        EXPECT_EQ(int(i) == about, EditorAt(int(i))->GetEditorView()->GetToolbar()->IsShown()) << i;

    editor->SetFocus();
    PumpUntil([editor] { return wxWindow::FindFocus() == editor; }, std::chrono::seconds(30));
    editor->SetInsertionPointEnd();
    wxUIActionSimulator keys;
    keys.Text(" Family run since 1999");
    PumpUntil([editor] { return editor->GetValue().EndsWith(wxT("1999")); }, std::chrono::seconds(30));
    ASSERT_TRUE(editor->GetValue().EndsWith(wxT("since 1999"))) << editor->GetValue();
    const wxString typed = editor->GetValue();

    // Saved straight from the editor: the content reaches the model first.
    Keys('s', wxMOD_CONTROL);
    PageData page(PAGE_TYPE_STATICPAGE, wxString(), wxString(), wxString(), wxString(), wxString());
    ASSERT_GE(CPagesManager::GetInstance()->GetPageById(pageId, page), 0);
    EXPECT_TRUE(page.content.Contains(wxT("Family run since 1999"))) << page.content;
    wxString xml;
    ASSERT_TRUE(wxFFile(m_shopDir.File(wxT("Garden Shop_files/pages.xml"))).ReadAll(&xml, wxConvUTF8));
    EXPECT_TRUE(xml.Contains(wxT("Family run since 1999")));

    // Reopened: the same text in the same page's editor.
    ASSERT_EQ(0L, ProjectManager::GetInstance()->LoadProject(m_shopDir.File(wxT("Garden Shop.vlo"))));
    PumpFor(std::chrono::milliseconds(200));
    ASSERT_NE(nullptr, m_frame->m_pStaticPagesCollection->GetPage(pageId));
    EXPECT_EQ(typed, m_frame->m_pStaticPagesCollection->GetPage(pageId)->GetEditorView()->GetEditor()->GetValue());

    // The preview lists the page in the shop's menu.
    RecordingLauncher browser;
    WebManager::GetInstance()->SetBrowserLauncher(&browser);
    m_frame->m_pItemListWindow->SetFocus();
    PumpFor(std::chrono::milliseconds(50));
    wxTEST_DIALOG(Keys('p', wxMOD_CONTROL), AnsweredDialog<PreviewWarningDlg>(wxID_OK));
    ASSERT_EQ(1u, browser.opened.size());
    const wxString site = WebManager::GetInstance()->GetLastSite();
    wxString home, aboutPage;
    ASSERT_TRUE(wxFFile(site + wxT("/index.html")).ReadAll(&home, wxConvUTF8));
    EXPECT_TRUE(home.Contains(wxT("About Us")));
    EXPECT_TRUE(home.Contains(page.fileName + wxT(".html"))) << page.fileName;
    ASSERT_TRUE(wxFFile(site + wxT("/") + page.fileName + wxT(".html")).ReadAll(&aboutPage, wxConvUTF8));
    EXPECT_TRUE(aboutPage.Contains(wxT("Family run since 1999")));
}

// Page text typed while the editor keeps the focus is in the copy the
// auto-save makes a moment later, and the owner types on where the caret was.
TEST_F(FramePagesTest, TheAutoSaveTakesThePageTextBeingTypedAndLeavesTheEditorItsFocus) {
    LoadSampleShop();
    ShowPagesView();
    const int32_t about = RowOf(wxT("About Us"));
    ASSERT_GE(about, 0);
    ChooseRow(about);
    CustomRichEditorControl* editor = FocusedEditorAt(about);
    editor->SetInsertionPointEnd();
    wxUIActionSimulator keys;
    keys.Text(" Sat 9-12.");
    PumpUntil([editor] { return editor->GetValue().EndsWith(wxT("9-12.")); }, std::chrono::seconds(30));
    ASSERT_TRUE(editor->GetValue().EndsWith(wxT(" Sat 9-12."))) << editor->GetValue();

    // The auto-save's timer ticks while the owner is still in the editor.
    const wxString copy = m_shopDir.File(wxT("AutoSave_Garden Shop/AutoSave_files/pages.xml"));
    m_frame->StartAutoSaveTimer(200);
    const bool copied = PumpUntil([&copy] { return wxString::FromUTF8(ReadFile(copy)).Contains(wxT("Sat 9-12.")); },
                                  std::chrono::seconds(60));
    m_frame->StopAutoSaveTimer();
    EXPECT_TRUE(copied) << ReadFile(copy);
    EXPECT_EQ(editor, wxWindow::FindFocus());
    keys.Text(" Sun");
    PumpUntil([editor] { return editor->GetValue().EndsWith(wxT("Sun")); }, std::chrono::seconds(30));
    EXPECT_TRUE(editor->GetValue().EndsWith(wxT(" Sat 9-12. Sun"))) << editor->GetValue();
}

// The sample shop's About Us page with one typo fixed by keys: the page
// keeps its heading and paragraph, and so the theme's look, in the stored
// content and in the generated page.
TEST_F(FramePagesTest, AFixedTypoKeepsThePagesHeadingInTheGeneratedPage) {
    LoadSampleShop();
    ShowPagesView();
    const int32_t about = RowOf(wxT("About Us"));
    ASSERT_GE(about, 0);
    ASSERT_EQ(wxT("<h2>About Us</h2><p>A family garden centre since 1987.</p>"), PageAt(about).content);
    ChooseRow(about);
    const int32_t pageId = EditorAt(about)->GetPageId();
    CustomRichEditorControl* editor = FocusedEditorAt(about);
    editor->SetInsertionPoint(editor->GetValue().find(wxT("centre")) + 6);
    Keys(WXK_BACK);
    Keys(WXK_BACK);
    wxUIActionSimulator keys;
    keys.Text("er");
    PumpUntil([editor] { return editor->GetValue().Contains(wxT("center")); }, std::chrono::seconds(30));
    Screenshot(wxT("pages_about_us_typo_fixed"));

    Keys('s', wxMOD_CONTROL);
    PageData page(PAGE_TYPE_STATICPAGE, wxString(), wxString(), wxString(), wxString(), wxString());
    ASSERT_GE(CPagesManager::GetInstance()->GetPageById(pageId, page), 0);
    EXPECT_EQ(wxT("<h2>About Us</h2><p>A family garden center since 1987.</p>"), page.content);

    RecordingLauncher browser;
    WebManager::GetInstance()->SetBrowserLauncher(&browser);
    m_frame->m_pItemListWindow->SetFocus();
    PumpFor(std::chrono::milliseconds(50));
    wxTEST_DIALOG(Keys('p', wxMOD_CONTROL), AnsweredDialog<PreviewWarningDlg>(wxID_OK));
    ASSERT_EQ(1u, browser.opened.size());
    wxString generated;
    ASSERT_TRUE(wxFFile(WebManager::GetInstance()->GetLastSite() + wxT("/") + page.fileName + wxT(".html"))
                    .ReadAll(&generated, wxConvUTF8));
    EXPECT_TRUE(generated.Contains(wxT("<h2>About Us</h2><p>A family garden center since 1987.</p>"))) << generated;
    EXPECT_FALSE(generated.Contains(wxT("font-size:"))) << generated;
}

TEST_F(FramePagesTest, OpeningAShopTellsWhichPageFileNamesWereReplacedAndLoadsEmptyPages) {
    LoadSampleShop();
    // A page that would overwrite the shop's own home page, and one with no
    // content at all.
    const wxString pagesFile = m_shopDir.File(wxT("Garden Shop_files/pages.xml"));
    wxString xml;
    ASSERT_TRUE(wxFFile(pagesFile).ReadAll(&xml, wxConvUTF8));
    ASSERT_EQ(1, xml.Replace(wxT("<filename>delivery</filename>"), wxT("<filename>index</filename>")));
    const size_t content = xml.rfind(wxT("<content>"));
    const size_t end = xml.find(wxT("</content>"), content);
    ASSERT_NE(wxString::npos, end);
    xml = xml.Left(content) + wxT("<content></content>") + xml.Mid(end + 10);
    ASSERT_TRUE(wxFFile(pagesFile, wxT("w")).Write(xml, wxConvUTF8));

    ScriptedChooser chooser;
    chooser.answers.push_back(m_shopDir.File(wxT("Garden Shop.vlo")));
    wxString told;
    m_frame->m_pItemListWindow->SetFocus();
    PumpFor(std::chrono::milliseconds(50));
    wxTEST_DIALOG(Keys('o', wxMOD_CONTROL), AnsweredWarning(wxYES, &told));
    EXPECT_EQ(wxT("Warning: These pages had a file name that cannot be used. They are kept under a new one:\n"
                  "Delivery & Returns: index_2"),
              told);
    // The empty page is a page like the others, with its editor and its
    // place in the list.
    ShowPagesView();
    const int32_t last = int32_t(m_frame->m_pPagesListBox->GetCount()) - 1;
    ASSERT_EQ(4, last);
    EXPECT_EQ(wxT("index_2"), PageAt(last).fileName);
    ASSERT_NE(nullptr, EditorAt(last));
    EXPECT_TRUE(EditorAt(last)->GetEditorView()->GetEditor()->GetValue().empty());
    ChooseRow(last);
    ExpectInStep(last);
}

TEST_F(FramePagesTest, PagesViewInEveryLanguage) {
    LoadSampleShop();
    ShowPagesView();
    ChooseRow(3);
    CLanguageManager* languages = CLanguageManager::GetInstance();
    for (const wxString language : {wxT("English"), wxT("German"), wxT("Spanish")}) {
        ASSERT_GE(languages->ChangeLanguage(language), 0) << language;
        ASSERT_TRUE(m_frame->GetStaticPagesCollection()->ChangeLanguage());
        m_frame->Layout();
        PumpFor(std::chrono::milliseconds(300));
        EXPECT_EQ(_("Maximum 15000 characters"), EditorAt(3)->GetLengthNote()->GetLabel()) << language;
        // The labels beside the pages list speak the language too.
        const std::pair<wxStaticText*, const char*> labels[] = {
            {m_frame->m_pPagesListLabel, "Pages and Menu:"},
            {m_frame->m_pPageFileNameLabel, "File name:"},
            {m_frame->m_pPageMetaKeywordsLabel, "Meta Keywords:"},
            {m_frame->m_pPageMetaDescriptionLabel, "Meta Description:"}};
        for (const auto& label : labels) {
            ASSERT_NE(nullptr, label.first);
            EXPECT_EQ(wxGetTranslation(label.second), label.first->GetLabel()) << language;
            if (language != wxT("English")) {
                EXPECT_NE(wxString(label.second), label.first->GetLabel()) << language;
            }
        }
        Screenshot(wxT("pages_view_") + language);
    }
    ASSERT_GE(languages->ChangeLanguage(wxT("English")), 0);
}

// The rename box opens for a double click on a page and for Enter in the
// list, never for a Space (one typed on the way to the page's text would
// send the next words into the box), and speaks the interface's language.
TEST_F(FramePagesTest, OnlyADoubleClickAndEnterRenameAPage) {
    // The box in German.
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("German")), 0);
    PumpUntil([&] { return !m_frame->m_pGaugeDialog || !m_frame->m_pGaugeDialog->IsShown(); },
              std::chrono::seconds(30));
    NewShop();
    ShowPagesView();
    wxTEST_DIALOG(Click(m_frame->m_pPageAddBitmap), EnteredText(wxT("About Us")));
    const int row = RowOf(wxT("About Us"));
    ASSERT_GE(row, 0);
    ChooseRow(row);
    wxListBox* list = m_frame->m_pPagesListBox;
    ASSERT_NO_FATAL_FAILURE(GiveTheListTheKeys());
    // A key as the owner presses it: the arrows and Space reach the list;
    // Enter, the toolkit's activation, reaches only the list's own handling.
    auto press = [list](int key) {
        EventsSeen released(list, wxEVT_KEY_UP, key);
        wxUIActionSimulator().Char(key);
        EXPECT_TRUE(PumpUntil([&] { return released.count > 0; }, std::chrono::seconds(30)))
            << "the key " << key << " did not reach the list";
        HandleTheQueue();
    };
    wxString title, message;
    {
        ModalScript script;
        // The arrows choose the page (Up to the row above and back).
        press(WXK_UP);
        press(WXK_DOWN);
        ASSERT_EQ(row, list->GetSelection());
        press(WXK_SPACE);
        EXPECT_EQ(0, script.shown) << "a Space opened the rename box";
        script.Then([&](wxDialog* shown) {
            auto* ask = dynamic_cast<LimitedTextEntryDialog*>(shown);
            ASSERT_NE(nullptr, ask);
            title = ask->GetTitle();
            for (wxWindow* child : ask->GetChildren())
                if (auto* text = dynamic_cast<wxStaticText*>(child); text && !text->GetLabel().empty() && message.empty())
                    message = text->GetLabel();
            test::Screenshot(ask, wxT("pages_rename_box_German"));
            ClickId(ask, wxID_CANCEL);
        });
        wxUIActionSimulator().Char(WXK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return script.shown == 1; }, std::chrono::seconds(30)))
            << "Enter opened no rename box";
        HandleTheQueue();
    }
    EXPECT_EQ(wxT("Wert eingeben"), title);
    EXPECT_EQ(wxT("Wert f\u00fcr die Seite bearbeiten"), message);
    // A double click with the mouse renames.
    {
        ModalScript script;
        wxString asked;
        script.Then([&](wxDialog* shown) {
            auto* ask = dynamic_cast<LimitedTextEntryDialog*>(shown);
            ASSERT_NE(nullptr, ask);
            asked = ask->GetValue();
            ClickId(ask, wxID_CANCEL);
        });
        MovePointerInto(list, wxPoint(24, 8));
        wxUIActionSimulator().MouseDblClick();
        EXPECT_TRUE(PumpUntil([&] { return script.shown == 1; }, std::chrono::seconds(30)))
            << "a double click opened no rename box";
        EXPECT_EQ(PageAt(0).name, asked);
    }
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
    EXPECT_EQ(wxT("About Us"), PageAt(row).name);
}

// A page renamed to a name with "&" (Enter in the list, the name typed in
// the box) shows it on its tab as the list does: the tab showed "&&".
TEST_F(FramePagesTest, ANameWithAnAmpersandShowsOnItsTabAsInTheList) {
    NewShop();
    ShowPagesView();
    wxTEST_DIALOG(Click(m_frame->m_pPageAddBitmap), EnteredText(wxT("About Us")));
    const int row = RowOf(wxT("About Us"));
    ASSERT_GE(row, 0);
    ChooseRow(row);
    ASSERT_NO_FATAL_FAILURE(GiveTheListTheKeys());
    wxTEST_DIALOG(
        {
            wxUIActionSimulator().Char(WXK_RETURN);
            EXPECT_TRUE(PumpUntil([&] { return PageAt(row).name == wxT("Tips & Tricks"); },
                                  std::chrono::seconds(30)))
                << "Enter renamed nothing";
        },
        EnteredText(wxT("Tips & Tricks")));
    ExpectInStep(row);
    Screenshot(wxT("pages_tab_with_ampersand"));
}

// A name pasted into the question is cut where the field ends, and the
// question says so: the characters left are counted under the field as under
// the title, and a notice at the field tells that the rest was left out.
TEST_F(FramePagesTest, APageNamePastedTooLongIsCutWithAWord) {
    NewShop();
    ShowPagesView();
    const wxString pasted = wxString::FromUTF8("Env\xC3\xADos y devoluciones \xE2\x80\x94 nuestra promesa");
    const wxString kept = pasted.Left(25);
    ForgetFieldNotices();
    ModalScript script;
    wxString counted, afterTwoKeys, notice;
    const wxWindow* noticeField = nullptr;
    wxString emptyCount;
    script.Then([&](wxDialog* shown) {
        auto* ask = dynamic_cast<LimitedTextEntryDialog*>(shown);
        ASSERT_NE(nullptr, ask);
        PumpUntil([&] { return wxWindow::FindFocus() == ask->GetField(); }, std::chrono::seconds(30));
        emptyCount = ask->GetRemainingCount()->GetLabel();
        {
            wxClipboardLocker locker;
            ASSERT_TRUE(!!locker);
            wxTheClipboard->SetData(new wxTextDataObject(pasted));
        }
        wxUIActionSimulator keys;
        keys.Char('v', wxMOD_CONTROL);
        PumpUntil([&] { return !LastFieldNotice().empty() && ask->GetField()->GetValue() == kept; },
                  std::chrono::seconds(30));
        counted = ask->GetRemainingCount()->GetLabel();
        notice = LastFieldNotice();
        noticeField = LastFieldNoticeField();
        EXPECT_EQ(kept, ask->GetField()->GetValue());
        test::Screenshot(ask, wxT("pages_name_pasted_too_long"));
        keys.Char(WXK_BACK);
        keys.Char(WXK_BACK);
        PumpUntil([&] { return ask->GetRemainingCount()->GetLabel() == wxT("2"); }, std::chrono::seconds(30));
        afterTwoKeys = ask->GetRemainingCount()->GetLabel();
        ClickId(ask, wxID_OK);
    });
    Click(m_frame->m_pPageAddBitmap);
    EXPECT_EQ(1, script.shown);
    EXPECT_EQ(wxT("25"), emptyCount);
    EXPECT_EQ(wxT("0"), counted);
    EXPECT_EQ(wxT("This field takes at most 25 characters: the rest of the pasted text was left out."), notice);
    EXPECT_NE(nullptr, noticeField);
    EXPECT_EQ(wxT("2"), afterTwoKeys);
    ASSERT_EQ(4u, m_frame->m_pPagesListBox->GetCount());
    EXPECT_EQ(kept.Left(23).Trim(), PageAt(3).name);

    // The page's meta keywords count down from 300 as they are typed.
    auto shows = [&](const wxString& number) {
        for (wxWindow* child : m_frame->m_pPageMetaKeywordsText->GetParent()->GetChildren())
            if (dynamic_cast<wxStaticText*>(child) && child->IsShown() && child->GetLabel() == number) return true;
        return false;
    };
    EXPECT_TRUE(PumpUntil([&] { return shows(wxT("300")); }, std::chrono::seconds(30)));
    m_frame->m_pPageMetaKeywordsText->SetFocus();
    PumpUntil([&] { return wxWindow::FindFocus() == m_frame->m_pPageMetaKeywordsText; }, std::chrono::seconds(30));
    wxUIActionSimulator keys;
    keys.Text("roses");
    EXPECT_TRUE(PumpUntil([&] { return shows(wxT("295")); }, std::chrono::seconds(30)));
    Screenshot(wxT("pages_meta_keywords_counted"));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
