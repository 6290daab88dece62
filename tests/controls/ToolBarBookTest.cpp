// The tool-bar book: pages made from the owner's sizer, tab clicks, the page
// change event and the layout around the tabs.
#include "ControlsFixture.h"
#include "controls/ToolBarBook.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <vector>

namespace vostrell {
namespace {

using test::ControlsTest;
using test::SolidPicture;

class ToolBarBookTest : public ControlsTest {
protected:
    // A book laid out as its owner does: one group per page, the first of
    // three pages without a label.
    tbToolBarBook* MakeBook(int orientation) {
        tbToolBarBook* book = new tbToolBarBook(m_panel, wxSize(500, 360), wxT("book"), wxNullColour);
        book->SetBackgroundColour(wxColour(220, 226, 236));
        book->CreateToolBar(orientation, *wxWHITE);
        book->m_ButtonSize = wxSize(70, 70);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        const wxColour colours[] = {*wxRED, *wxGREEN, *wxBLUE};
        const wxString labels[] = {wxEmptyString, wxT("&Payment"), wxT("Ship&ping\nand taxes")};
        for (int i = 0; i < 3; ++i) {
            wxBoxSizer* group = new wxBoxSizer(wxVERTICAL);
            group->Add(new wxStaticBitmap(book, wxID_ANY, SolidPicture(32, 32, colours[i])));
            if (!labels[i].empty()) group->Add(new wxStaticText(book, wxID_ANY, labels[i]));
            wxPanel* page = new wxPanel(book, wxID_ANY);
            page->SetBackgroundColour(colours[i].ChangeLightness(180));
            group->Add(page);
            pages.push_back(page);
            sizer->Add(group);
        }
        book->SetSizer(sizer);
        book->Bind(wxEVT_TOOLBARBOOK_PAGE_CHANGED, [](wxCommandEvent& e) { e.Skip(); });
        m_panel->Bind(wxEVT_TOOLBARBOOK_PAGE_CHANGED, [this](wxCommandEvent& e) {
            changes.push_back(e.GetInt());
            EXPECT_EQ(0, e.GetId());
            EXPECT_EQ(nullptr, e.GetEventObject());
        });
        m_panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { parentClicks.push_back(e.GetId()); });
        book->CreatePagesFromSizer();
        return book;
    }
    static void Click(CCustomToolBarBtn* tab) {
        wxCommandEvent click(wxEVT_BUTTON, tab->GetId());
        click.SetEventObject(tab);
        tab->ProcessWindowEvent(click);
    }
    int Shown() const {
        int shown = -1;
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i]->IsShown()) {
                EXPECT_EQ(-1, shown) << "two pages shown";
                shown = static_cast<int>(i);
            }
        return shown;
    }
    std::vector<wxWindow*> pages;
    std::vector<int> changes;
    std::vector<int> parentClicks;
};

TEST_F(ToolBarBookTest, PagesComeFromTheSizerWithTheirTabsAndLabels) {
    tbToolBarBook* book = MakeBook(TOOLBAR_HORIZONTAL);
    EXPECT_EQ(ID_TOOLBARBOOK, book->GetId());
    ASSERT_EQ(3u, book->GetPageCount());
    EXPECT_EQ(wxEmptyString, book->GetPageRecord(0)->label);
    EXPECT_EQ(wxT("Payment"), book->GetPageRecord(1)->label);
    EXPECT_EQ(wxT("Shipping\nand taxes"), book->GetPageRecord(2)->label);
    for (size_t i = 0; i < 3; ++i) {
        const ToolBarBookPage* record = book->GetPageRecord(i);
        EXPECT_EQ(pages[i], record->page);
        EXPECT_EQ(record->button->GetId(), record->buttonId);
        EXPECT_NE(nullptr, dynamic_cast<MyHorizontalButton*>(record->button));
        EXPECT_EQ(wxSize(70, 70), record->button->GetSize());
        EXPECT_EQ(wxColour(*wxWHITE), record->button->GetParent()->GetBackgroundColour());
    }
    // Nothing is shown until the owner chooses a page.
    EXPECT_EQ(-1, Shown());
    // The groups' pictures and labels stay behind hidden.
    for (wxWindow* child : book->GetChildren()) {
        if (dynamic_cast<wxStaticBitmap*>(child) || dynamic_cast<wxStaticText*>(child)) {
            EXPECT_FALSE(child->IsShown());
        }
    }

    book->SetSelection(1);
    EXPECT_EQ(1, Shown());
    EXPECT_EQ(1, book->GetSelection());
    EXPECT_FALSE(book->GetPageRecord(1)->button->IsEnabled());
    EXPECT_TRUE(book->GetPageRecord(0)->button->IsEnabled());
    Pump();
    EXPECT_TRUE(changes.empty());  // a selection by the owner announces nothing
}

TEST_F(ToolBarBookTest, ClickingAnotherTabShowsItsPageAndAnnouncesTheChangeOnce) {
    tbToolBarBook* book = MakeBook(TOOLBAR_HORIZONTAL);
    book->SetSelection(0);
    Click(book->GetPageRecord(2)->button);
    EXPECT_EQ(2, Shown());
    EXPECT_EQ(2, book->GetSelection());
    EXPECT_EQ(std::vector<int>{2}, changes);
    EXPECT_FALSE(book->GetPageRecord(2)->button->IsEnabled());
    EXPECT_TRUE(book->GetPageRecord(0)->button->IsEnabled());
    EXPECT_TRUE(book->GetPageRecord(1)->button->IsEnabled());
    Pump();
    EXPECT_TRUE(parentClicks.empty());  // the click stops at the book
}

TEST_F(ToolBarBookTest, FirstClickWithNothingShownShowsPageZeroWithoutAChangeEvent) {
    tbToolBarBook* book = MakeBook(TOOLBAR_HORIZONTAL);
    const int id = book->GetPageRecord(0)->buttonId;
    Click(book->GetPageRecord(0)->button);
    EXPECT_EQ(0, Shown());
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(parentClicks.empty());  // posted, so it comes later
    Pump();
    EXPECT_EQ(std::vector<int>{id}, parentClicks);
}

TEST_F(ToolBarBookTest, OtherButtonsPassThroughAndUnknownTabsHideEveryPage) {
    tbToolBarBook* book = MakeBook(TOOLBAR_HORIZONTAL);
    book->SetSelection(1);
    wxCommandEvent other(wxEVT_BUTTON, 4242);
    book->ProcessWindowEvent(other);
    EXPECT_EQ(std::vector<int>{4242}, parentClicks);
    EXPECT_EQ(1, Shown());

    book->SelectPage(4243);
    EXPECT_EQ(-1, Shown());
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(book->GetPageRecord(i)->button->IsEnabled());
}

TEST_F(ToolBarBookTest, PagesSitTenPixelsBelowAHorizontalTabRowAndTouchAVerticalOne) {
    tbToolBarBook* book = MakeBook(TOOLBAR_HORIZONTAL);
    book->SetSelection(0);
    book->SetSize(500, 360);
    book->Layout();
    const wxRect bar = book->m_pToolBar->GetRect();
    const wxRect page = pages[0]->GetRect();
    EXPECT_EQ(bar.GetBottom() + 1 + 10, page.y);
    EXPECT_EQ(5, page.x);
    EXPECT_EQ(500 - 5, page.GetRight() + 1);
    EXPECT_EQ(360 - 5, page.GetBottom() + 1);

    tbToolBarBook* vertical = MakeBook(TOOLBAR_VERTICAL);
    vertical->SetSelection(0);
    vertical->SetSize(500, 360);
    vertical->Layout();
    const wxRect column = vertical->m_pToolBar->GetRect();
    const wxRect shown = pages[3]->GetRect();
    EXPECT_NE(nullptr, dynamic_cast<MyVerticalButton*>(vertical->GetPageRecord(0)->button));
    EXPECT_EQ(column.GetRight() + 1, shown.x);
    EXPECT_EQ(0, shown.y);
    EXPECT_EQ(360, shown.height);
    EXPECT_EQ(500, shown.GetRight() + 1);
}

TEST_F(ToolBarBookTest, ANewToolBarAfterThePagesGivesThemNewTabs) {
    tbToolBarBook* book = MakeBook(TOOLBAR_HORIZONTAL);
    book->SetSelection(2);
    book->CreateToolBar(TOOLBAR_VERTICAL, wxNullColour);
    ASSERT_EQ(3u, book->GetPageCount());
    EXPECT_EQ(-1, Shown());
    for (size_t i = 0; i < 3; ++i) {
        const ToolBarBookPage* record = book->GetPageRecord(i);
        EXPECT_EQ(book->m_pToolBar, record->button->GetParent());
        EXPECT_NE(nullptr, dynamic_cast<MyVerticalButton*>(record->button));
        EXPECT_EQ(record->button->GetId(), record->buttonId);
    }
    EXPECT_EQ(wxT("Payment"), book->GetPageRecord(1)->button->GetLabel());
    book->SetSelection(0);
    Click(book->GetPageRecord(1)->button);
    EXPECT_EQ(1, Shown());
    EXPECT_EQ(std::vector<int>{1}, changes);
}

TEST_F(ToolBarBookTest, LayingThePagesOutAgainKeepsTheToolBarInOneSizer) {
    tbToolBarBook* book = MakeBook(TOOLBAR_HORIZONTAL);
    // A second turn finds no groups left: the pages stay as they are, and
    // the tool bar moves to the new layout instead of sitting in two.
    book->CreatePagesFromSizer();
    ASSERT_EQ(3u, book->GetPageCount());
    EXPECT_EQ(book->GetSizer(), book->m_pToolBar->GetContainingSizer());
    // Replacing the tool bar then must not leave the layout pointing at it.
    book->CreateToolBar(TOOLBAR_VERTICAL, wxNullColour);
    book->SetSelection(1);
    book->SetSize(500, 360);
    book->Layout();
    Pump();
    EXPECT_EQ(1, Shown());
    EXPECT_EQ(book->m_pToolBar->GetRect().GetRight() + 1, pages[1]->GetRect().x);
}

TEST_F(ToolBarBookTest, RealClicksOnTheTabs) {
    tbToolBarBook* book = MakeBook(TOOLBAR_HORIZONTAL);
    book->SetSelection(0);
    book->SetSize(500, 360);
    book->Layout();
    Pump(200);
    wxUIActionSimulator sim;
    for (int target : {1, 2, 0}) {
        sim.MouseMove(book->GetPageRecord(target)->button->GetScreenRect().GetPosition() +
                      wxPoint(35, 30));
        Pump(100);
        sim.MouseClick();
        ASSERT_TRUE(test::PumpUntil([&] { return Shown() == target; }, std::chrono::seconds(30)))
            << target;
    }
    EXPECT_EQ((std::vector<int>{1, 2, 0}), changes);
    // Tabs that were disabled while the pointer left them are not left
    // hovered once they are enabled again.
    EXPECT_FALSE(book->GetPageRecord(1)->button->GetState().hovered);
    EXPECT_FALSE(book->GetPageRecord(2)->button->GetState().hovered);
    // Back over such a tab, it is hovered again, not the other way round.
    sim.MouseMove(book->GetPageRecord(1)->button->GetScreenRect().GetPosition() + wxPoint(35, 30));
    ASSERT_TRUE(test::PumpUntil([&] { return book->GetPageRecord(1)->button->GetState().hovered; },
                                std::chrono::seconds(30)));
    // Clicking the shown (disabled) tab does nothing.
    sim.MouseMove(book->GetPageRecord(0)->button->GetScreenRect().GetPosition() + wxPoint(35, 30));
    Pump(100);
    sim.MouseClick();
    Pump(200);
    EXPECT_EQ(3u, changes.size());
    EXPECT_TRUE(parentClicks.empty());
    EXPECT_TRUE(test::SaveArtifact(test::Grab(m_panel), wxT("toolbarbook-clicked")));
}

}  // namespace
}  // namespace vostrell
