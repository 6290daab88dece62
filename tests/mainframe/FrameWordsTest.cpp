// The words of the main window after a switch of the interface language made
// through Edit > Settings: the status bar's texts follow the switch, and each
// language names each thing with one word (the shop, the product group) in
// the menus, the questions and the groups' tool tips.
#include "dialogs/DialogTestSupport.h"
#include "support/PointerMoves.h"
#include "mainframe/SampleShopFixture.h"

#include "FrameAnswers.h"
#include "controls/CustomTextCtrl.h"
#include "controls/SimpleButton.h"
#include "dialogs/GaugeDialog.h"
#include "dialogs/GeneralSettingsDlg.h"
#include "dialogs/WarningDialog.h"
#include "foundation/UndoRedoManager.h"
#include "mainframe/FrameMenus.h"
#include "model/LanguageManager.h"
#include "views/CollapsableHeaderForVLO.h"
#include "views/MiCollapsablePane.h"

#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

namespace vostrell {
namespace test {
namespace {

class FrameWordsTest : public LanguageSwitchFixture {
protected:
    void Command(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(command);
        PumpFor(std::chrono::milliseconds(150));
    }

    // A plant's title in the properties, a word added with the keys.
    void TypeIntoTheTitle(const wxString& plant, const char* added) {
        const int32_t plants = Group(wxT("Plants"));
        CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, plants, Product(plants, plant), 0);
        PumpUntil([&] { return m_frame->m_pTitleText->GetValue() == plant; }, std::chrono::seconds(30));
        wxUIActionSimulator input;
        MovePointerInto(m_frame->m_pTitleText, wxPoint(20, 10));
        input.MouseClick();
        PumpUntil([&] { return wxWindow::FindFocus() == m_frame->m_pTitleText; }, std::chrono::seconds(30));
        input.Char(WXK_END);
        input.Text(added);
        input.Char(WXK_RETURN);
        // The edit is an undo step once Enter has ended it.
        const wxString typed = plant + wxString::FromUTF8(added);
        PumpUntil(
            [&] {
                bool canUndo = false, canRedo = false;
                CUndoRedoManager::GetInstance()->GetUndoRedoState(canUndo, canRedo);
                return canUndo && m_frame->m_pTitleText->GetValue() == typed;
            },
            std::chrono::seconds(30));
    }

    // Every item label of a menu and its submenus.
    static void Labels(wxMenu* menu, std::vector<wxString>& labels) {
        if (!menu) return;
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSeparator()) continue;
            labels.push_back(item->GetItemLabelText());
            Labels(item->GetSubMenu(), labels);
        }
    }
};

// The Redo tool clicked until nothing is left to redo: the status bar says
// so, and after a switch to another language it says so in that language
// while the pointer is on the tool; the words go once it leaves the bar.
TEST_F(FrameWordsTest, TheStatusBarFollowsALanguageSwitch) {
    LoadSampleShop();
    SwitchLanguageTo(wxT("German"));
    // A title typed into the properties, as the one step to undo and redo.
    CUndoRedoManager::GetInstance()->ClearActions();
    m_frame->SetUpInterface();
    TypeIntoTheTitle(wxT("Lavender"), " Blue");

    wxToolBar* tools = m_frame->GetToolBar();
    ClickToolAt(tools, tools->GetToolPos(ID_TOOL_UNDO));
    ClickToolAt(tools, tools->GetToolPos(ID_TOOL_REDO));
    ASSERT_FALSE(tools->GetToolEnabled(ID_TOOL_REDO));
    EXPECT_EQ(wxString(wxT("Keine Aktionen zum Wiederherstellen")), m_frame->m_pStatusBar->GetStatusText(0));

    // Each language labels the tools in words of its own width, so the Redo
    // tool may have moved from under the pointer: the pointer follows it.
    const auto onRedo = [&](const wxString& expected) {
        const wxPoint at = ToolCentre(tools, tools->GetToolPos(ID_TOOL_REDO));
        wxUIActionSimulator().MouseMove(at);
        PumpUntil([&] { return wxGetMousePosition() == at && m_frame->m_pStatusBar->GetStatusText(0) == expected; },
                  std::chrono::seconds(30));
        return m_frame->m_pStatusBar->GetStatusText(0);
    };
    SwitchLanguageTo(wxT("Spanish"));
    EXPECT_EQ(wxString(wxT("No hay acciones para rehacer")), onRedo(wxT("No hay acciones para rehacer")));
    SwitchLanguageTo(wxT("English"));
    EXPECT_EQ(wxString(wxT("No actions to redo")), onRedo(wxT("No actions to redo")));
    Screenshot(wxT("words_status_bar_after_switches"));

    const wxPoint away = m_frame->m_pItemListWindow->GetScreenRect().GetPosition() + wxPoint(300, 300);
    wxUIActionSimulator().MouseMove(away);
    EXPECT_TRUE(PumpUntil([&] { return wxGetMousePosition() == away && m_frame->m_pStatusBar->GetStatusText(0).empty(); },
                          std::chrono::seconds(30)))
        << m_frame->m_pStatusBar->GetStatusText(0);
}

// One word for each thing: the menus, the pop-up menus and the groups' tool
// tips speak of groups as new groups are named, the save question of the
// shop, and a group is moved up with a word that is not the publication's.
TEST_F(FrameWordsTest, EachLanguageHasOneWordForTheShopAndForAGroup) {
    LoadSampleShop();
    struct Case {
        const wchar_t* language;
        const wchar_t* group;              // the word new groups are named with
        std::vector<const wchar_t*> never; // other words for the same things
        const wchar_t* question;
        const wchar_t* upload;             // the publication's verb
        const wchar_t* edited;             // the plant whose title is edited
    };
    const Case cases[] = {
        {L"German", L"Gruppe", {L"Kategorie", L"Projekt"}, L"Möchten Sie den aktuellen Shop speichern?", L"hochladen", L"Lavender"},
        {L"Spanish", L"grupo", {L"categor", L"proyecto"}, L"¿Desea guardar la tienda actual?", L"Subir", L"Boston Fern"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.language).utf8_string());
        SwitchLanguageTo(c.language);
        const wxString group = wxString(c.group).Lower();
        ASSERT_TRUE(wxString(_("New Category")).Lower().Contains(group));

        // The group's pop-up menu as a right click on the group prepares it.
        ASSERT_TRUE(m_frame->PrepareCategoryPopup(Group(wxT("Plants"))));
        std::vector<wxString> labels;
        for (size_t i = 0; i < m_frame->m_pMenuBar->GetMenuCount(); ++i) Labels(m_frame->m_pMenuBar->GetMenu(i), labels);
        for (wxMenu* popup : {m_frame->m_pBackgroundPopupMenu, m_frame->m_pCategoryPopupMenu, m_frame->m_pProductPopupMenu})
            Labels(popup, labels);
        CCollapsableHeaderForVLO* header =
            m_frame->m_pCategoriesCollection->GetPanel(Group(wxT("Plants")))->GetPane()->GetHeader();
        ASSERT_NE(nullptr, header);
        const wxString up = header->GetMoveUpButton()->GetToolTipText();
        labels.push_back(up);
        labels.push_back(header->GetMoveDownButton()->GetToolTipText());
        labels.push_back(header->GetPublishButton()->GetToolTipText());
        size_t groupWords = 0;
        for (const wxString& label : labels) {
            for (const wchar_t* word : c.never)
                EXPECT_FALSE(label.Lower().Contains(wxString(word).Lower())) << label.utf8_string();
            if (label.Lower().Contains(group)) ++groupWords;
        }
        EXPECT_GE(groupWords, 8u);
        EXPECT_FALSE(up.Lower().Contains(wxString(c.upload).Lower())) << up.utf8_string();

        // The question before another shop is started, after an edit.
        TypeIntoTheTitle(c.edited, " Blue");
        wxString asked;
        wxTEST_DIALOG(Command(ID_MENU_NEW_SHOP), AnsweredWarning(wxCANCEL, &asked));
        EXPECT_TRUE(asked.Contains(c.question)) << asked.utf8_string();
    }
}

}  // namespace
}  // namespace test
}  // namespace vostrell
