// What Undo and Redo say they do, read where the owner reads it: the status
// bar while the pointer is over the Undo tool, and what it still says once the
// pointer has gone. A step is named by what it
// changes (a short description's step by the product's title, with the value
// the field then holds, never the grey hint shown in an empty field), and in
// the language the window shows, also for a step recorded before a switch.
#include "FrameAnswers.h"
#include "SampleShopFixture.h"
#include "support/RegionalNumbers.h"

#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "foundation/UndoRedoManager.h"
#include "mainframe/FrameMenus.h"
#include "views/CategoryPanel.h"
#include "views/MiCollapsablePane.h"

#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <cstring>

namespace vostrell {
namespace test {
namespace {

class FrameUndoStepNamesTest : public LanguageSwitchFixture {
protected:
    // The field given the keyboard and its text typed over.
    static void TypeInto(CCustomTextCtrl* field, const char* text) {
        field->SetFocus();
        ASSERT_TRUE(PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30)));
        field->SelectAll();
        wxUIActionSimulator().Text(text);
        ASSERT_TRUE(PumpUntil([&] { return field->GetRealValue() == wxString::FromUTF8(text); },
                              std::chrono::seconds(30)))
            << field->GetRealValue();
    }
    // The pointer on the Undo tool; returns the status bar's text once it
    // names the next step (or the text it shows after 30 s).
    wxString HoverUndo(const wxString& expected) {
        wxToolBar* bar = m_frame->m_pToolBar;
        const wxPoint at = ToolCentre(bar, bar->GetToolPos(ID_TOOL_UNDO));
        EXPECT_NE(wxDefaultPosition, at);
        wxUIActionSimulator mouse;
        mouse.MouseMove(at - wxPoint(0, 6));
        // The pointer arrives at the tool from beside it, as a hand moves it.
        PumpUntil([&] { return wxGetMousePosition() == at - wxPoint(0, 6); }, std::chrono::seconds(30));
        mouse.MouseMove(at);
        PumpUntil([&] { return m_frame->m_pStatusBar->GetStatusText(0) == expected; }, std::chrono::seconds(30));
        return m_frame->m_pStatusBar->GetStatusText(0);
    }
    // In the language given, File → New Shop (No to saving the sample
    // shop): the new shop's blank product is selected.
    void NewShopIn(const wxString& language, int32_t& group, int32_t& product) {
        SwitchLanguageTo(language);
        wxCommandEvent event(wxEVT_MENU, ID_MENU_NEW_SHOP);
        event.SetEventObject(m_frame);
        wxTEST_DIALOG(m_frame->ProcessWindowEvent(event), AnsweredWarning(wxNO).Optional());
        ASSERT_TRUE(PumpUntil([&] { return CProductManager::GetInstance()->GetTheSelectedProduct(group, product) >= 0 &&
                                           product >= 0; },
                              std::chrono::seconds(30)));
    }
    // The pointer moved to `at`; returns the status bar's text once it reads
    // `expected` (or the text it shows after 30 s).
    wxString PointerTo(const wxPoint& at, const wxString& expected) {
        EXPECT_NE(wxDefaultPosition, at);
        wxUIActionSimulator().MouseMove(at);
        PumpUntil([&] { return wxGetMousePosition() == at; }, std::chrono::seconds(30));
        PumpUntil([&] { return m_frame->m_pStatusBar->GetStatusText(0) == expected; }, std::chrono::seconds(30));
        return m_frame->m_pStatusBar->GetStatusText(0);
    }
    wxPoint Tool(int id) const { return ToolCentre(m_frame->m_pToolBar, m_frame->m_pToolBar->GetToolPos(id)); }
    // The next step to undo as the manager names it (empty for none).
    static wxString NextUndo() {
        int undoCount = 1, redoCount = 0;
        wxArrayString undoTexts, redoTexts;
        CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
        return undoTexts.empty() ? wxString() : undoTexts[0];
    }
    // The pointer away from the tool bar, over the item list.
    void LeaveToolBar() {
        wxWindow* list = m_frame->m_pItemListWindow;
        wxUIActionSimulator().MouseMove(list->GetScreenPosition() + wxPoint(list->GetSize().x / 2, list->GetSize().y / 2));
        PumpUntil([&] { return m_frame->m_pStatusBar->GetStatusText(0).empty(); }, std::chrono::seconds(30));
    }
};

TEST_F(FrameUndoStepNamesTest, AShortDescriptionsStepNamesTheProductAndItsValueInTheLanguageShown) {
    int32_t group = -1, product = -1;
    ASSERT_NO_FATAL_FAILURE(NewShopIn(wxT("Spanish"), group, product));
    // The new shop's blank product named, then its short description typed;
    // leaving the field for the price makes the step.
    TypeInto(m_frame->m_pTitleText, "Miel de romero");
    TypeInto(m_frame->m_pShortDescriptionText, "Tarro de 500 g");
    m_frame->m_pRetailPriceText->SetFocus();
    ASSERT_TRUE(PumpUntil(
        [&] {
            ProductData stored;
            CProductManager::GetInstance()->GetProduct(group, product, stored);
            return stored.secondaryHeaderIsSet && m_frame->m_pMenuBar->IsEnabled(ID_MENU_UNDO);
        },
        std::chrono::seconds(30)));
    // Undone, the field is empty again: the step says so. The field's loss
    // of the focus, which records the step, may come late.
    const wxString spanish = wxString::FromUTF8("Cambiar la descripción corta del producto \"Miel de romero\" a \"\"");
    ASSERT_TRUE(PumpUntil(
        [&] {
            int undoCount = 1, redoCount = 0;
            wxArrayString undoTexts, redoTexts;
            CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
            return !undoTexts.empty() && undoTexts[0] == spanish;
        },
        std::chrono::seconds(30)));

    EXPECT_EQ(spanish, HoverUndo(spanish));
    Screenshot(wxT("undo_step_short_description_spanish"));
    LeaveToolBar();

    // Recorded in Spanish, named in English once the window is.
    SwitchLanguageTo(wxT("English"));
    const wxString english = wxT("Change the short description of product \"Miel de romero\" to \"\"");
    EXPECT_EQ(english, HoverUndo(english));
    Screenshot(wxT("undo_step_short_description_english"));
    LeaveToolBar();

    // Undo takes the text away; Redo is then named with what it puts back.
    wxCommandEvent undo(wxEVT_MENU, ID_MENU_UNDO);
    undo.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(undo);
    int undoCount = 0, redoCount = 1;
    wxArrayString undoTexts, redoTexts;
    CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
    ASSERT_EQ(1u, redoTexts.size());
    EXPECT_EQ(wxT("Change the short description of product \"Miel de romero\" to \"Tarro de 500 g\""), redoTexts[0]);
}

// A product never given a title is named by words for an untitled product
// in the language shown, never by the grey hint of its empty title field.
TEST_F(FrameUndoStepNamesTest, AnUntitledProductIsNamedAsUntitledInTheLanguageShown) {
    int32_t group = -1, product = -1;
    ASSERT_NO_FATAL_FAILURE(NewShopIn(wxT("German"), group, product));
    TypeInto(m_frame->m_pShortDescriptionText, "Wildblumen");
    m_frame->m_pRetailPriceText->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return m_frame->m_pMenuBar->IsEnabled(ID_MENU_UNDO); }, std::chrono::seconds(30)));

    // The field was empty before the step: the undo puts "" back.
    const wxString german = wxString::FromUTF8("Kurzbeschreibung des Produkts ändern \"(ohne Titel)\" in \"\"");
    EXPECT_EQ(german, HoverUndo(german));
    Screenshot(wxT("undo_step_untitled_german"));
    LeaveToolBar();

    // In Spanish now, the same step.
    SwitchLanguageTo(wxT("Spanish"));
    const wxString spanish =
        wxString::FromUTF8("Cambiar la descripción corta del producto \"(sin título)\" a \"\"");
    EXPECT_EQ(spanish, HoverUndo(spanish));
    LeaveToolBar();
}

// A disabled Undo or Redo tool says why it is disabled while the pointer is
// over it, as an enabled one names its step: the toolkit tells nothing of a
// disabled tool, and the bar stayed empty. The words go when the pointer
// goes on to another tool or leaves the bar, whichever way.
TEST_F(FrameUndoStepNamesTest, DisabledUndoAndRedoToolsSayThereIsNothingToUndoOrRedo) {
    int32_t group = -1, product = -1;
    ASSERT_NO_FATAL_FAILURE(NewShopIn(wxT("English"), group, product));
    wxToolBar* bar = m_frame->m_pToolBar;
    ASSERT_FALSE(bar->GetToolEnabled(ID_TOOL_UNDO));
    ASSERT_FALSE(bar->GetToolEnabled(ID_TOOL_REDO));
    const wxString noUndo = _("No actions to undo"), noRedo = _("No actions to redo");
    wxWindow* list = m_frame->m_pItemListWindow;
    const wxPoint overTheList = list->GetScreenPosition() + list->GetSize() / 2;
    // Above the bar, over the menu bar's empty end.
    const wxPoint overTheMenus = bar->GetScreenPosition() + wxPoint(bar->GetSize().x - 40, -8);
    ASSERT_FALSE(bar->GetScreenRect().Contains(overTheMenus));
    const wxPoint besideTheTool(Tool(ID_TOOL_UNDO).x, Tool(ID_TOOL_UNDO).y - 6);

    // Where the pointer goes, and what the status bar then says.
    struct Pointing {
        const char* where;
        wxPoint at;
        wxString said;
    };
    // An empty history: both tools disabled.
    const Pointing emptyHistory[] = {
        {"on Undo", Tool(ID_TOOL_UNDO), noUndo},
        {"on Undo still", besideTheTool, noUndo},
        {"on Redo", Tool(ID_TOOL_REDO), noRedo},
        {"off the bar to the list", overTheList, wxString()},
        {"back on Redo", Tool(ID_TOOL_REDO), noRedo},
        {"on Save, another tool", Tool(ID_TOOL_SAVE_SHOP), wxString()},
        {"on Undo again", Tool(ID_TOOL_UNDO), noUndo},
        {"off the bar to the menus", overTheMenus, wxString()},
    };
    for (const auto& c : emptyHistory) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(c.said, PointerTo(c.at, c.said));
        if (c.at == Tool(ID_TOOL_REDO)) Screenshot(wxT("undo_status_disabled_redo_empty_history"));
    }

    // A step recorded: Undo names it, the disabled Redo says there is none.
    TypeInto(m_frame->m_pTitleText, "Honey");
    wxUIActionSimulator().Char(WXK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return bar->GetToolEnabled(ID_TOOL_UNDO); }, std::chrono::seconds(30)));
    ASSERT_FALSE(bar->GetToolEnabled(ID_TOOL_REDO));
    const wxString step = NextUndo();
    ASSERT_FALSE(step.empty());
    const Pointing afterAStep[] = {
        {"on Redo", Tool(ID_TOOL_REDO), noRedo},
        {"on Undo", Tool(ID_TOOL_UNDO), step},
        {"on Redo from Undo", Tool(ID_TOOL_REDO), noRedo},
        {"off the bar to the menus", overTheMenus, wxString()},
        {"back on Redo", Tool(ID_TOOL_REDO), noRedo},
        {"off the bar to the list", overTheList, wxString()},
    };
    for (const auto& c : afterAStep) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(c.said, PointerTo(c.at, c.said));
        if (c.said == noRedo) Screenshot(wxT("undo_status_disabled_redo_after_a_step"));
    }
}

// Undo clicked until nothing was left made the status bar say "No actions to
// undo" with the pointer on the disabled tool; once the pointer has left the
// bar, the bar is empty through the edits that follow (the weight, no step;
// the price, which turns Undo on again), and the tool names the new step
// when pointed at again. The bar never says anything about Undo that the
// menu contradicts, by the tool, the menu or an edit.
TEST_F(FrameUndoStepNamesTest, TheStatusBarAgreesWithTheMenuAfterEveryStep) {
    int32_t group = -1, product = -1;
    ASSERT_NO_FATAL_FAILURE(NewShopIn(wxT("English"), group, product));
    const auto stored = [&] {
        ProductData data;
        CProductManager::GetInstance()->GetProduct(group, product, data);
        return data;
    };
    // With the pointer on the Undo tool the bar names the step Undo takes
    // back while the menu offers Undo, and says there is none while it does
    // not; with the pointer elsewhere it says nothing. The tool agrees with
    // the menu.
    const auto expectAgreement = [this](const char* after, bool pointerOnTheTool) {
        SCOPED_TRACE(after);
        const bool offered = m_frame->m_pMenuBar->IsEnabled(ID_MENU_UNDO);
        EXPECT_EQ(offered, m_frame->m_pToolBar->GetToolEnabled(ID_TOOL_UNDO));
        EXPECT_EQ(offered, !NextUndo().empty());
        const wxString said = !pointerOnTheTool ? wxString() : offered ? NextUndo() : wxString(_("No actions to undo"));
        EXPECT_EQ(said, m_frame->m_pStatusBar->GetStatusText(0));
    };
    const auto leave = [](CCustomTextCtrl* field) {
        wxUIActionSimulator().Char(WXK_TAB);
        ASSERT_TRUE(PumpUntil([field] { return wxWindow::FindFocus() != field; }, std::chrono::seconds(30)));
    };

    TypeInto(m_frame->m_pTitleText, "Honey");
    leave(m_frame->m_pTitleText);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->m_pMenuBar->IsEnabled(ID_MENU_UNDO); }, std::chrono::seconds(30)));
    ClickToolAt(m_frame->m_pToolBar, m_frame->m_pToolBar->GetToolPos(ID_TOOL_UNDO));
    ASSERT_TRUE(PumpUntil([&] { return m_frame->m_pMenuBar->IsEnabled(ID_MENU_REDO); }, std::chrono::seconds(30)));
    expectAgreement("the Undo tool took the title back", true);
    // The pointer goes on to the panel: the words go with it.
    const wxPoint away = m_frame->m_pItemListWindow->GetScreenRect().GetPosition() + wxPoint(200, 200);
    EXPECT_EQ(wxString(), PointerTo(away, wxString()));

    m_frame->m_pPropertiesNotebook->SetSelection(1);  // as a click on its tab
    TypeInto(m_frame->m_pWeightText, TypedInRegion(wxT("2.5")).utf8_str());
    leave(m_frame->m_pWeightText);
    ASSERT_TRUE(PumpUntil([&] { return stored().weight == 250; }, std::chrono::seconds(30)));
    expectAgreement("the weight, which is no step", false);

    m_frame->m_pPropertiesNotebook->SetSelection(0);
    TypeInto(m_frame->m_pRetailPriceText, "12");
    leave(m_frame->m_pRetailPriceText);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->m_pMenuBar->IsEnabled(ID_MENU_UNDO); }, std::chrono::seconds(30)));
    EXPECT_EQ(1200, stored().price);
    expectAgreement("the price, a step", false);
    // Pointed at again, the tool names the price's step.
    const wxPoint tool = Tool(ID_TOOL_UNDO);
    EXPECT_EQ(NextUndo(), PointerTo(tool, NextUndo()));
    expectAgreement("the pointer back on the tool", true);
    Screenshot(wxT("undo_status_after_a_step_since_the_tool"));

    // The menu's Undo and Redo (which show no step themselves) with the
    // pointer resting on the tool leave no word behind that their states
    // contradict; the tool disabled under the pointer may have let its words
    // go, and tells them again as soon as the pointer moves on it.
    for (int command : {ID_MENU_UNDO, ID_MENU_REDO}) {
        const char* what = command == ID_MENU_UNDO ? "the menu's Undo" : "the menu's Redo";
        wxCommandEvent event(wxEVT_MENU, command);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
        const wxString said = m_frame->m_pStatusBar->GetStatusText(0);
        if (!said.empty()) expectAgreement(what, true);
        const wxPoint nudged = wxGetMousePosition() == tool ? tool + wxPoint(2, 2) : tool;
        const wxString named = m_frame->m_pMenuBar->IsEnabled(ID_MENU_UNDO) ? NextUndo() : wxString(_("No actions to undo"));
        EXPECT_EQ(named, PointerTo(nudged, named)) << what;
        expectAgreement(what, true);
    }
    EXPECT_EQ(1200, stored().price);
}

// A click on the empty space of a group's pane highlights the group: with
// nothing highlighted or selected before, Undo was named by an empty group
// ("HighLight group \"\""). It names the group whose highlight it takes
// away, in the language shown, and Redo the group it highlights again.
TEST_F(FrameUndoStepNamesTest, AClickOnAGroupsEmptySpaceNamesTheGroup) {
    LoadSampleShop();
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    CProductManager* products = CProductManager::GetInstance();
    const int32_t seeds = Group(wxT("Seeds & Bulbs"));
    int32_t any = -1, product = -1;
    ASSERT_LT(categories->GetTheHighLightCategory(any), 0);
    ASSERT_LT(categories->GetTheSelectedCategory(any), 0);
    ASSERT_LT(products->GetTheSelectedProduct(any, product), 0);

    // The pane's empty space right of its cards.
    CCategory* pane = m_frame->m_pCategoriesCollection->GetPanel(seeds);
    ASSERT_NE(nullptr, pane);
    wxWindow* space = nullptr;
    ASSERT_TRUE(pane->GetPane()->GetInternalWindow(space));
    const wxPoint at = space->GetScreenPosition() + wxPoint(space->GetSize().x - 40, space->GetSize().y / 2);
    ASSERT_EQ(space, wxFindWindowAtPoint(at));
    wxUIActionSimulator mouse;
    mouse.MouseMove(at);
    PumpUntil([&] { return wxGetMousePosition() == at; }, std::chrono::seconds(30));
    mouse.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return categories->GetTheHighLightCategory(any) >= 0 && any == seeds; },
                          std::chrono::seconds(30)));
    ASSERT_TRUE(PumpUntil([&] { return m_frame->m_pToolBar->GetToolEnabled(ID_TOOL_UNDO); }, std::chrono::seconds(30)));

    const wxString english = wxT("DeHighLight group \"Seeds & Bulbs\"");
    EXPECT_EQ(english, HoverUndo(english));
    Screenshot(wxT("undo_step_group_highlight_english"));
    LeaveToolBar();
    SwitchLanguageTo(wxT("German"));
    const wxString german = wxT("Hervorhebung der Gruppe aufheben \"Seeds & Bulbs\"");
    EXPECT_EQ(german, HoverUndo(german));
    Screenshot(wxT("undo_step_group_highlight_german"));

    // Undone, the group is no longer highlighted; Redo highlights it again.
    ClickToolAt(m_frame->m_pToolBar, m_frame->m_pToolBar->GetToolPos(ID_TOOL_UNDO));
    ASSERT_TRUE(PumpUntil([&] { return categories->GetTheHighLightCategory(any) < 0; }, std::chrono::seconds(30)));
    int undoCount = 0, redoCount = 1;
    wxArrayString undoTexts, redoTexts;
    CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
    ASSERT_EQ(1u, redoTexts.size());
    EXPECT_EQ(wxT("Gruppe hervorheben \"Seeds & Bulbs\""), redoTexts[0]);
}

}  // namespace
}  // namespace test
}  // namespace vostrell
