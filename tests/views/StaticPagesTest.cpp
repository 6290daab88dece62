// The page editors and their collection over a real list box and notebook:
// layout, the selection after adds, removals and moves, refusals of unknown
// pages, the one shown tool bar, content written when the editor loses the
// focus, and an editor that lacks a skin picture.
#include "ViewsFixture.h"

#include "model/PagesManager.h"
#include "richtext/RichEditorView.h"
#include "views/StaticPage.h"

#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

namespace vostrell {
namespace test {
namespace {

class StaticPagesTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        m_list->GetSizer()->Add(m_listBox = new wxListBox(m_list, wxID_ANY), 0, wxEXPAND);
        m_list->GetSizer()->Add(m_notebook = new wxNotebook(m_list, wxID_ANY), 1, wxEXPAND);
        m_list->GetSizer()->Add(m_other = new wxListBox(m_list, wxID_ANY), 0, wxEXPAND);
        // The frame marks each kind of page with its picture: four of them.
        m_images.reset(new wxImageList(16, 16));
        for (int i = 0; i < 4; ++i) m_images->Add(wxBitmap(16, 16));
        m_notebook->SetImageList(m_images.get());
        m_window->Layout();
        m_pages.reset(new CStaticPagesCollection());
        ASSERT_TRUE(m_pages->Init(m_listBox, m_notebook));
        Pump();
    }
    void TearDown() override {
        // The editors go while their notebook stands.
        m_pages.reset();
        ViewsTest::TearDown();
    }
    // Pages in the model and in the view, in one order.
    void AddPages(std::initializer_list<const wxChar*> names) {
        for (const wxChar* name : names) {
            int32_t id = -1;
            ASSERT_GE(CPagesManager::GetInstance()->AddStaticPage(name, id), 0) << name;
            ASSERT_TRUE(m_pages->AddStaticPage(id, name, 3));
            m_ids.push_back(id);
        }
        Pump();
    }
    std::vector<wxString> Titles() const {
        std::vector<wxString> titles;
        for (size_t i = 0; i < m_notebook->GetPageCount(); ++i) titles.push_back(m_notebook->GetPageText(i));
        return titles;
    }
    wxString Content(int32_t id) {
        PageData page(PAGE_TYPE_STATICPAGE, wxString(), wxString(), wxString(), wxString(), wxString());
        EXPECT_GE(CPagesManager::GetInstance()->GetPageById(id, page), 0);
        return page.content;
    }

    std::unique_ptr<wxImageList> m_images;
    std::unique_ptr<CStaticPagesCollection> m_pages;
    wxListBox* m_listBox = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxListBox* m_other = nullptr;
    std::vector<int32_t> m_ids;
};

TEST_F(StaticPagesTest, AnEditorFillsItsPageWithMarginsAndTheNoteBelow) {
    wxPanel* parent = new wxPanel(m_window, wxID_ANY, wxDefaultPosition, wxSize(680, 500));
    CStaticPage* page = new CStaticPage(parent, 7);
    ASSERT_TRUE(page->IsInitialized());
    page->ResizeStaticPage(680, 500);
    EXPECT_EQ(wxPoint(20, 30), page->GetEditorView()->GetPosition());
    EXPECT_EQ(wxSize(640, 430), page->GetEditorView()->GetSize());
    EXPECT_EQ(wxPoint(20, 480), page->GetLengthNote()->GetPosition());
    EXPECT_EQ(wxT("Maximum 15000 characters"), page->GetLengthNote()->GetLabel());
    parent->Destroy();
}

TEST_F(StaticPagesTest, TheSelectionFollowsAddsRemovalsAndMoves) {
    AddPages({wxT("One"), wxT("Two"), wxT("Three & Four")});
    // A new page is selected in both.
    EXPECT_EQ(2, m_listBox->GetSelection());
    EXPECT_EQ(2, m_notebook->GetSelection());
    EXPECT_EQ((std::vector<wxString>{wxT("One"), wxT("Two"), wxT("Three & Four")}), Titles());

    // Moving up keeps the editor with its text, its title and picture.
    ASSERT_TRUE(m_pages->SetPageContent(m_ids[2], wxT("Third page")));
    CStaticPage* third = m_pages->GetPage(m_ids[2]);
    ASSERT_GE(CPagesManager::GetInstance()->MovePageUp(2), 0);
    ASSERT_TRUE(m_pages->MovePageUp(2));
    EXPECT_EQ(third, m_pages->GetPageAt(1));
    EXPECT_EQ(wxT("Third page"), third->GetEditorView()->GetEditor()->GetValue());
    EXPECT_EQ((std::vector<wxString>{wxT("One"), wxT("Three & Four"), wxT("Two")}), Titles());
    EXPECT_EQ(3, m_notebook->GetPageImage(1));
    EXPECT_EQ(1, m_listBox->GetSelection());
    EXPECT_EQ(1, m_notebook->GetSelection());

    // Removing the last page selects the one before; the only page, none.
    ASSERT_TRUE(m_pages->DelStaticPage(m_ids[1], 2));
    EXPECT_EQ(1, m_listBox->GetSelection());
    EXPECT_EQ(nullptr, m_pages->GetPage(m_ids[1]));
    ASSERT_TRUE(m_pages->DelStaticPage(m_ids[2], 1));
    ASSERT_TRUE(m_pages->DelStaticPage(m_ids[0], 0));
    EXPECT_EQ(wxNOT_FOUND, m_listBox->GetSelection());
    EXPECT_EQ(0u, m_notebook->GetPageCount());
}

TEST_F(StaticPagesTest, UnknownPagesAndPositionsAreRefusedWithoutAChange) {
    AddPages({wxT("One"), wxT("Two")});
    ASSERT_TRUE(m_pages->ShowToolbar(1));
    struct Case {
        const char* what;
        std::function<bool()> call;
    } const cases[] = {
        {"notebook -1", [&] { return m_pages->SetSelectedNotebookPage(-1); }},
        {"list -1", [&] { return m_pages->SetSelectedListBoxPage(-1); }},
        {"content of an unknown id", [&] { return m_pages->SetPageContent(99, wxT("x")); }},
        {"tool bar of a position without a page", [&] { return m_pages->ShowToolbar(5); }},
        {"rename past the end", [&] { return m_pages->ChangePageName(2, wxT("x")); }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(1, m_listBox->GetSelection()) << c.what;
        EXPECT_EQ(1, m_notebook->GetSelection()) << c.what;
        EXPECT_FALSE(m_pages->GetPage(m_ids[0])->GetEditorView()->GetToolbar()->IsShown()) << c.what;
        EXPECT_TRUE(m_pages->GetPage(m_ids[1])->GetEditorView()->GetToolbar()->IsShown()) << c.what;
    }
    // An uninitialised collection does nothing.
    CStaticPagesCollection idle;
    EXPECT_FALSE(idle.AddStaticPage(9, wxT("x"), 3));
    EXPECT_FALSE(idle.Clear());
}

TEST_F(StaticPagesTest, ContentReachesTheModelWhenTheEditorLosesTheFocus) {
    AddPages({wxT("About")});
    CustomRichEditorControl* editor = m_pages->GetPage(m_ids[0])->GetEditorView()->GetEditor();
    editor->SetFocus();
    PumpUntil([editor] { return wxWindow::FindFocus() == editor; }, std::chrono::seconds(30));
    wxUIActionSimulator keys;
    keys.Text("Hello there");
    PumpUntil([editor] { return editor->GetValue() == wxT("Hello there"); }, std::chrono::seconds(30));
    // Typing alone writes nothing.
    EXPECT_EQ(wxString(), Content(m_ids[0]));
    m_other->SetFocus();
    PumpUntil([this] { return !Content(m_ids[0]).empty(); }, std::chrono::seconds(30));
    EXPECT_TRUE(Content(m_ids[0]).Contains(wxT(">Hello there<"))) << Content(m_ids[0]);

    // An emptied editor writes an empty page.
    editor->SetFocus();
    PumpUntil([editor] { return wxWindow::FindFocus() == editor; }, std::chrono::seconds(30));
    editor->SelectAll();
    keys.Char(WXK_DELETE);
    Pump(150);
    m_other->SetFocus();
    PumpUntil([this] { return Content(m_ids[0]).empty(); }, std::chrono::seconds(30));
    EXPECT_EQ(wxString(), Content(m_ids[0]));
    // An empty page loads like any other.
    EXPECT_TRUE(m_pages->SetPageContent(m_ids[0], wxString()));
}

TEST_F(StaticPagesTest, AnEditorWithoutItsSkinPictureIsListedButTakesNoContent) {
    frame.missing.insert(wxT("html.png"));
    AddPages({wxT("Broken")});
    CStaticPage* page = m_pages->GetPage(m_ids[0]);
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(page->IsInitialized());
    EXPECT_EQ(1u, m_listBox->GetCount());
    EXPECT_EQ(1u, m_notebook->GetPageCount());
    EXPECT_FALSE(m_pages->SetPageContent(m_ids[0], wxT("text")));
    EXPECT_FALSE(m_pages->ShowToolbar(0) && page->IsInitialized());
}

}  // namespace
}  // namespace test
}  // namespace vostrell
