// The product the owner sees is the product the owner edits: the properties
// panel, the item list and the detail view show the same product after every
// step that changes the selection, done, undone or redone; a card shows the
// title as it was typed; what is typed after Add Product goes into the new
// product's title whole.
#include "FrameAnswers.h"
#include "SampleShopFixture.h"

#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "dialogs/WarningDialog.h"
#include "settings/ConfigVLO.h"
#include "foundation/UndoRedoManager.h"
#include "mainframe/FrameMenus.h"
#include "support/EventWaits.h"
#include "support/PointerMoves.h"
#include "views/ImageSlots.h"
#include "views/ProductDetail.h"

#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>
#include <wx/generic/stattextg.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>

namespace vostrell {
namespace test {
namespace {

// What the detail view shows of its product.
struct DetailShown {
    wxString title, price, picture, description;
    bool operator==(const DetailShown& other) const {
        return title == other.title && price == other.price && picture == other.picture &&
               description == other.description;
    }
};

std::ostream& operator<<(std::ostream& out, const DetailShown& shown) {
    return out << "{" << shown.title.utf8_string() << " | " << shown.price.utf8_string() << " | "
               << shown.picture.utf8_string() << " | " << shown.description.Left(40).utf8_string() << "}";
}

class FrameShownProductTest : public SampleShopFixture {
protected:
    void SetUp() override {
        SampleShopFixture::SetUp();
        AskAsTheProgramDoes();
        LoadSampleShop();
    }

    void TearDown() override {
        // The pointer leaves the tool bar it clicked: a test after this one
        // hovers over its tools and reads what their arrival shows.
        if (m_frame && m_frame->m_pItemListWindow) {
            wxWindow* list = m_frame->m_pItemListWindow;
            const wxPoint away = list->GetScreenPosition() + wxPoint(list->GetSize().x / 2, list->GetSize().y / 2);
            wxUIActionSimulator().MouseMove(away);
            PumpUntil([&] { return wxGetMousePosition() == away; }, std::chrono::seconds(30));
            HandleTheQueue();
        }
        SampleShopFixture::TearDown();
    }

    DetailShown Detail() const {
        DetailShown shown;
        CProductDetail* detail = m_frame->m_pProductDetail;
        if (!detail) return shown;
        shown.title = detail->GetTitleLabel()->GetLabelText();
        shown.price = detail->GetPriceLabel()->GetLabelText();
        detail->GetImageStrip()->GetSlots()[0]->GetPath(shown.picture);
        detail->GetEditor()->GetHtml(shown.description);
        return shown;
    }

    static bool Selected(int32_t group, int32_t product) {
        int32_t selectedGroup = -1, selected = -1, count = 0;
        CProductManager* products = CProductManager::GetInstance();
        return products->GetNumSelectedProducts(count) >= 0 && count == 1 &&
               products->GetTheSelectedProduct(selectedGroup, selected) >= 0 && selectedGroup == group &&
               selected == product;
    }

    // A click on the card's picture, which selects the product.
    void ClickCard(int32_t group, int32_t product) {
        CProduct* card = Thumbnail(group, product);
        ASSERT_NE(nullptr, card);
        m_frame->m_pCategoriesCollection->ScrollProductIntoView(group, product);
        EventsSeen released(card, wxEVT_LEFT_UP);
        MovePointerInto(card, wxPoint(70, 40));
        wxUIActionSimulator().MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return released.count > 0 && Selected(group, product); },
                              std::chrono::seconds(30)));
    }
    // A click in the middle of a window; waits for its release.
    static void Click(wxWindow* window) {
        EventsSeen released(window, wxEVT_LEFT_UP);
        MovePointerInto(window, wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
        wxUIActionSimulator().MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return released.count > 0; }, std::chrono::seconds(30)));
        HandleTheQueue();
    }
    // A key typed where the keyboard is (the card just clicked).
    void PressKey(int key, int modifiers) {
        EventsSeen released(nullptr, wxEVT_KEY_UP, wxToupper(key));
        wxUIActionSimulator().Char(key, modifiers);
        ASSERT_TRUE(PumpUntil([&] { return released.count > 0; }, std::chrono::seconds(30)));
        HandleTheQueue();
    }
    // A click on the Undo (or Redo) tool of the main tool bar.
    void ClickUndoTool(bool undo) {
        wxToolBar* bar = m_frame->m_pToolBar;
        const int id = undo ? ID_TOOL_UNDO : ID_TOOL_REDO;
        ASSERT_TRUE(PumpUntil([&] { return bar->GetToolEnabled(id); }, std::chrono::seconds(30)));
        int steps = 0;
        auto count = [&] {
            int undoCount = -1, redoCount = -1;
            wxArrayString undoTexts, redoTexts;
            CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
            return int(undoTexts.size());
        };
        steps = count();
        ClickToolAt(bar, bar->GetToolPos(id));
        ASSERT_TRUE(PumpUntil([&] { return count() == steps + (undo ? -1 : 1); }, std::chrono::seconds(30)));
        HandleTheQueue();
    }
    wxString Counter() const { return m_frame->m_pCounterLabel->GetLabel(); }
};

// The detail view open on one product, another one chosen with the first
// product button, its title changed there; Undo twice takes the title back
// and then the choice: the detail view shows the first product again with
// its picture, price and description, as the panel and the counter do, and
// what is typed next into the panel goes into that product and shows there.
// Redo and Undo of the choice move all of them together.
TEST_F(FrameShownProductTest, UndoAndRedoOfAChoiceOfProductMoveTheDetailViewWithThePanel) {
    const int32_t plants = Group(wxT("Plants"));
    const int32_t rose = Product(plants, wxT("Red Rose")), fern = Product(plants, wxT("Boston Fern"));
    ClickCard(plants, fern);
    PressKey('d', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->m_pItemNotebook->GetSelection() == 1; }, std::chrono::seconds(30)));
    ASSERT_NE(nullptr, m_frame->m_pProductDetail);
    const DetailShown fernShown = Detail();
    ASSERT_EQ(wxT("Boston Fern"), fernShown.title);
    ASSERT_FALSE(fernShown.picture.empty());
    EXPECT_EQ(wxT(" 004 / 004 "), Counter());

    Click(m_frame->m_pFirstButton);
    ASSERT_TRUE(PumpUntil([&] { return Selected(plants, rose) && Detail().title == wxT("Red Rose"); },
                          std::chrono::seconds(30)));
    const DetailShown roseShown = Detail();
    ASSERT_NE(fernShown.picture, roseShown.picture);

    // The title typed over in the detail view, Tab to the short description.
    CProductDetail* detail = m_frame->m_pProductDetail;
    Click(detail->GetTitleLabel());
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == detail->GetTitleField(); }, std::chrono::seconds(30)));
    detail->GetTitleField()->SelectAll();
    wxUIActionSimulator keys;
    keys.Text("Climbing Rose");
    ASSERT_TRUE(PumpUntil([&] { return Title(plants, rose) == wxT("Climbing Rose"); }, std::chrono::seconds(30)));
    keys.Char(WXK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == detail->GetShortField(); }, std::chrono::seconds(30)));
    EXPECT_EQ(wxT("Climbing Rose"), m_frame->m_pTitleText->GetValue());

    ClickUndoTool(true);
    EXPECT_EQ(wxT("Red Rose"), Title(plants, rose));
    EXPECT_EQ(roseShown, Detail());

    ClickUndoTool(true);
    ASSERT_TRUE(Selected(plants, fern));
    EXPECT_EQ(1, m_frame->m_pItemNotebook->GetSelection());
    EXPECT_EQ(wxT("Boston Fern"), m_frame->m_pTitleText->GetValue());
    EXPECT_EQ(wxT(" 004 / 004 "), Counter());
    EXPECT_EQ(fernShown, Detail());
    Screenshot(wxT("shown_product_detail_after_undo_of_a_choice"));

    ClickUndoTool(false);
    ASSERT_TRUE(Selected(plants, rose));
    EXPECT_EQ(wxT("Red Rose"), m_frame->m_pTitleText->GetValue());
    EXPECT_EQ(wxT(" 001 / 004 "), Counter());
    EXPECT_EQ(roseShown, Detail());
    ClickUndoTool(true);
    ASSERT_TRUE(Selected(plants, fern));
    EXPECT_EQ(fernShown, Detail());

    // Typed into the panel: the fern changes, in the panel and the detail
    // view alike; the rose keeps its title.
    Click(m_frame->m_pTitleText);
    m_frame->m_pTitleText->SelectAll();
    keys.Text("Sword Fern");
    ASSERT_TRUE(PumpUntil([&] { return Title(plants, fern) == wxT("Sword Fern"); }, std::chrono::seconds(30)));
    EXPECT_EQ(wxT("Red Rose"), Title(plants, rose));
    DetailShown typed = fernShown;
    typed.title = wxT("Sword Fern");
    EXPECT_EQ(typed, Detail());
    Screenshot(wxT("shown_product_typed_into_the_panel"));

    // A change of another product never reaches the view: it shows the fern.
    m_frame->SetMainHeaderProductDetail(plants, rose, wxT("Red Rose"));
    m_frame->SetPriceProductDetail(plants, rose, wxT("1.00"), true);
    EXPECT_EQ(typed, Detail());
}

// Undone back to no product chosen, the detail page shows none: the list
// returns, as it does whenever no single product is selected.
TEST_F(FrameShownProductTest, UndoneToNoChoiceTheListReturns) {
    const int32_t tools = Group(wxT("Garden Tools"));
    const int32_t rake = Product(tools, wxT("Rake"));
    ClickCard(tools, rake);
    PressKey('d', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->m_pItemNotebook->GetSelection() == 1; }, std::chrono::seconds(30)));
    EXPECT_EQ(wxT("Rake"), Detail().title);
    ClickUndoTool(true);
    int32_t count = -1;
    ASSERT_GE(CProductManager::GetInstance()->GetNumSelectedProducts(count), 0);
    EXPECT_EQ(0, count);
    EXPECT_EQ(0, m_frame->m_pItemNotebook->GetSelection());
    EXPECT_EQ(wxString(), m_frame->m_pTitleText->GetValue());
    // Redone, the product is chosen again and the detail page may open on it.
    ClickUndoTool(false);
    EXPECT_TRUE(Selected(tools, rake));
    EXPECT_TRUE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_PRODUCT_DETAIL));
}

// A title with "&" typed into the panel shows on the card as typed, with one
// "&", as the panel and the detail view show it: the card's title ends where
// the typed text ends, not one "&" further.
TEST_F(FrameShownProductTest, ACardShowsTheAmpersandOfATitleOnce) {
    const int32_t pots = Group(wxT("Pots & Planters"));
    const int32_t pot = Product(pots, wxT("Terracotta Pot"));
    ClickCard(pots, pot);
    Click(m_frame->m_pTitleText);
    m_frame->m_pTitleText->SelectAll();
    wxUIActionSimulator keys;
    keys.Text("Salt & Pepper");
    ASSERT_TRUE(PumpUntil([&] { return Title(pots, pot) == wxT("Salt & Pepper"); }, std::chrono::seconds(30)));
    keys.Char(WXK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() != m_frame->m_pTitleText; }, std::chrono::seconds(30)));
    CProduct* card = Thumbnail(pots, pot);
    EXPECT_EQ(wxT("Salt & Pepper"), card->GetTitlePaintedText());

    // Where the ink of the card's title row ends, and where that of the
    // text painted alone in the card's title font ends.
    auto inkEnd = [](const wxImage& image, int top, int bottom) {
        int end = -1;
        // The title's room: the card's edge and its marks are beyond it.
        for (int x = 8; x < 124 && x < image.GetWidth(); ++x)
            for (int y = top; y < bottom && y < image.GetHeight(); ++y)
                if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 384) end = x;
        return end;
    };
    card->Refresh();
    card->Update();
    HandleTheQueue();
    wxBitmap shot(card->GetClientSize());
    {
        wxMemoryDC memory(shot);
        wxClientDC source(card);
        memory.Blit(0, 0, card->GetClientSize().x, card->GetClientSize().y, &source, 0, 0);
    }
    const int cardEnd = inkEnd(shot.ConvertToImage(), 80, 96);
    wxBitmap alone(card->GetClientSize());
    {
        wxMemoryDC memory(alone);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        memory.SetFont(wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false));
        memory.SetTextForeground(*wxBLACK);
        memory.DrawText(wxT("Salt & Pepper"), 10, 80);
    }
    const int typedEnd = inkEnd(alone.ConvertToImage(), 80, 96);
    ASSERT_GT(typedEnd, 40);
    EXPECT_NEAR(typedEnd, cardEnd, 2);
    shot.ConvertToImage().SaveFile(wxGetCwd() + wxT("/artifacts/shown_product_card_with_ampersand.png"),
                                   wxBITMAP_TYPE_PNG);
    Screenshot(wxT("shown_product_card_with_ampersand_in_the_list"));
}

// The notice of a blank product comes as the owner starts typing its title
// after Ctrl+I: what is typed is the title, never an answer to the notice
// (a Space pressed its button and the word before it was lost). Typed at
// once, the keys all reach the title; a Space that only closed the notice
// begins no title; typed after the notice was answered with Enter, the keys
// reach the title too.
TEST_F(FrameShownProductTest, WhatIsTypedAfterAddProductIsTheNewTitleWhole) {
    const int32_t plants = Group(wxT("Plants"));
    const int32_t lavender = Product(plants, wxT("Lavender"));
    // A notice still up after 30 s is a failure, not a hang.
    struct Watch : wxEventFilter {
        Watch() { wxEvtHandler::AddFilter(this); }
        ~Watch() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent& event) override {
            auto* notice = dynamic_cast<WarningDialog*>(event.GetEventObject());
            if (!notice || event.GetEventType() != wxEVT_SHOW) return Event_Skip;
            if (static_cast<wxShowEvent&>(event).IsShown()) {
                ++shown;
                open = notice;
                timer.StartOnce(30000);
                if (answer) answerer.Start(20);
            } else if (notice == open) {
                open = nullptr;
                timer.Stop();
                answerer.Stop();
            }
            return Event_Skip;
        }
        // While the notice is up (the test waits outside its modal run):
        // once it shows with its button focused, Enter answers it.
        wxTimer timer, answerer;
        bool answer = false;
        WarningDialog* open = nullptr;
        int shown = 0;
    } watch;
    watch.timer.Bind(wxEVT_TIMER, [&watch](wxTimerEvent&) {
        if (watch.open && watch.open->IsModal()) {
            ADD_FAILURE() << "the notice took the keys and stayed open";
            watch.open->EndModal(wxYES);
        }
    });
    watch.answerer.Bind(wxEVT_TIMER, [&watch](wxTimerEvent&) {
        if (!watch.open || !watch.open->IsShownOnScreen() || wxWindow::FindFocus() != watch.open->m_yesButton) return;
        watch.answerer.Stop();
        watch.answer = false;
        wxUIActionSimulator().Char(WXK_RETURN);
    });
    ConfigVLO::GetInstance()->SetAddItemWarning(true);
    const struct {
        const char* what;
        bool answerFirst;
        const char* typed;
    } cases[] = {{"typed at once", false, "Hedge Shears"},
                 {"a Space to close the notice, then the title", false, " Hedge Shears"},
                 {"typed after Enter answered the notice", true, "Hedge Shears"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int32_t> before = ProductsOf(plants);
        ClickCard(plants, lavender);
        const int notices = watch.shown;
        wxUIActionSimulator keys;
        watch.answer = c.answerFirst;
        keys.Char('i', wxMOD_CONTROL);
        if (c.answerFirst) {
            ASSERT_TRUE(PumpUntil([&] { return watch.shown > notices && !watch.open; }, std::chrono::seconds(30)));
        }
        keys.Text(c.typed);
        int32_t added = -1;
        ASSERT_TRUE(PumpUntil(
            [&] {
                for (int32_t id : ProductsOf(plants))
                    if (std::find(before.begin(), before.end(), id) == before.end()) added = id;
                return added >= 0 && Title(plants, added) == wxT("Hedge Shears") &&
                       m_frame->m_pTitleText->GetValue() == wxT("Hedge Shears");
            },
            std::chrono::seconds(30)))
            << (added >= 0 ? Title(plants, added).utf8_string() : std::string("no product added"));
        EXPECT_EQ(notices + 1, watch.shown);
        EXPECT_EQ(wxT("Lavender"), Title(plants, lavender));
        if (!c.answerFirst) Screenshot(wxT("shown_product_title_typed_after_add_product"));
        // The keys are the title's still: Tab twice reaches the price, which
        // the new product gets, so that another one may be added.
        keys.Char(WXK_TAB);
        keys.Char(WXK_TAB);
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_frame->m_pRetailPriceText; },
                              std::chrono::seconds(30)));
        m_frame->m_pRetailPriceText->SelectAll();
        keys.Text("9");
        keys.Char(WXK_TAB);
        ASSERT_TRUE(PumpUntil([&] { return Stored(plants, added).price == 900 && wxWindow::FindFocus() != m_frame->m_pRetailPriceText; },
                              std::chrono::seconds(30)));
    }
}

}  // namespace
}  // namespace test
}  // namespace vostrell
