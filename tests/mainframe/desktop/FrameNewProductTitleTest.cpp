// A new shop's first product is shown with the title editor of its card open,
// its grey hint inside: the keys the owner types right away name the product,
// without a click into the editor first. At the very first start, once the
// tips of the day are closed with their own button, and after File > New Shop
// answered "No". Under a window manager, as on the owner's desktop: it hands
// the keyboard to the dialog that opens and back to the window when it goes
// (a program of its own: the toolkit keeps the window manager's frame sizes).
#include "FrameAnswers.h"

#include "controls/CustomTextCtrl.h"
#include "dialogs/DailyTips.h"
#include "mainframe/FrameMenus.h"
#include "support/EventWaits.h"
#include "support/PointerMoves.h"

#include <wx/button.h>
#include <wx/uiaction.h>

// Last: it brings Xlib.
#include "DesktopShopFixture.h"

namespace vostrell {
namespace test {
namespace {

class FrameNewProductTitleTest : public DesktopShopFixture {
protected:
    // The new shop's blank product, the only one.
    static bool TheBlankProduct(int32_t& group, int32_t& product) {
        group = product = -1;
        ProductsOrder order;
        CProductManager::GetInstance()->GetProductsOrder(order);
        for (const auto& entry : order)
            for (int32_t id : entry.second) {
                if (product >= 0) return false;
                group = entry.first;
                product = id;
            }
        return product >= 0;
    }

    // The card's title editor, drawn open; null while it is not.
    CCustomTextCtrl* OpenTitleEditor(int32_t group, int32_t product) {
        CProduct* card = Thumbnail(group, product);
        if (!card || !card->HasEditors()) return nullptr;
        CCustomTextCtrl* editor = card->GetTitleControl();
        return editor && editor->IsShownOnScreen() ? editor : nullptr;
    }

    // A click on the button, the pointer moved there first.
    static void ClickButton(wxWindow* button) {
        MovePointerInto(button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
        wxUIActionSimulator().MouseClick();
    }

    // The new product's card shows its title editor open, the window is
    // back in the owner's hands, and the owner types at once: the product
    // is named so.
    void ExpectTheTypedTitle(const char* typed, const wxString& screenshot) {
        int32_t group = -1, product = -1;
        ASSERT_TRUE(PumpUntil([&] { return TheBlankProduct(group, product) && OpenTitleEditor(group, product); },
                              std::chrono::seconds(30)))
            << "the new product's title editor is not drawn open";
        ASSERT_TRUE(PumpUntil([this] { return m_frame->IsActive(); }, std::chrono::seconds(30)))
            << "the window manager never gave the window back";
        CCustomTextCtrl* editor = OpenTitleEditor(group, product);
        EXPECT_TRUE(PumpUntil([editor] { return wxWindow::FindFocus() == editor; }, std::chrono::seconds(30)))
            << "the open title editor does not have the keyboard; it is with "
            << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName() : L"nobody");
        TypeKeyByKey(typed);
        EXPECT_TRUE(PumpUntil([&] { return Title(group, product) == wxString(typed); }, std::chrono::seconds(30)))
            << "the product is named \"" << Title(group, product) << "\"";
        Screenshot(screenshot);
    }
};

TEST_F(FrameNewProductTitleTest, AtTheFirstStartTheTitleTakesTheKeysOnceTheTipsAreClosed) {
    // No shop to open: the start makes a new one.
    ASSERT_GE(ProjectManager::GetInstance()->LoadOrNewManagement(), 0);
    CUndoRedoManager::GetInstance()->EnableRegisterActions(true);
    bool closed = false;
    ModalScript script;
    script.Then([&closed](wxDialog* dialog) {
        auto* tips = dynamic_cast<CDailyTips*>(dialog);
        ASSERT_NE(nullptr, tips);
        ASSERT_TRUE(PumpUntil([tips] { return tips->IsActive() && tips->m_closeButton->IsShownOnScreen(); },
                              std::chrono::seconds(30)))
            << "the tips never had the keyboard";
        ClickButton(tips->m_closeButton);
        closed = PumpUntil([tips] { return !tips->IsModal(); }, std::chrono::seconds(30));
    });
    // The splash window gone, the tips of the day come.
    SplashClosedCallback(m_frame);
    ASSERT_TRUE(PumpUntil([&] { return script.shown == 1 && closed; }, std::chrono::seconds(60)))
        << "the tips did not close by their button";
    ExpectTheTypedTitle("mug", wxT("new_title_typed_after_the_tips"));
}

TEST_F(FrameNewProductTitleTest, AfterNewShopAnsweredNoTheTitleTakesTheKeys) {
    LoadSampleShop();
    // A change, so that New Shop asks whether to save it.
    const int32_t plants = Group(wxT("Plants"));
    const int32_t lavender = Product(plants, wxT("Lavender"));
    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, plants, lavender, 0);
    HandleTheQueue();
    ASSERT_GE(CProductManager::GetInstance()->SetMainHeader(plants, lavender, wxT("Lavender Blue"), EDIT_FROM_LIST), 0);
    bool answered = false;
    ModalScript script;
    script.Then([&answered](wxDialog* dialog) {
        auto* question = dynamic_cast<WarningDialog*>(dialog);
        ASSERT_NE(nullptr, question);
        ASSERT_TRUE(PumpUntil([question] { return question->IsActive() && question->m_noButton->IsShownOnScreen(); },
                              std::chrono::seconds(30)))
            << "the question never had the keyboard";
        ClickButton(question->m_noButton);
        answered = PumpUntil([question] { return !question->IsModal(); }, std::chrono::seconds(30));
    });
    wxCommandEvent command(wxEVT_MENU, ID_MENU_NEW_SHOP);
    command.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(command);
    ASSERT_TRUE(answered) << "New Shop asked nothing";
    ExpectTheTypedTitle("mug", wxT("new_title_typed_after_new_shop"));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
