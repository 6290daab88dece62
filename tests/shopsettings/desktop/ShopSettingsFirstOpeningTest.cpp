// The shop settings dialog opened by its key right after the program's first
// start, under a window manager as on the owner's desktop: the keys the owner
// presses next reach the dialog, Tab draws its way from control to control and
// a typed value lands in a field. A program of its own: the toolkit keeps the
// window manager's frame sizes for the rest of the process.
#include "controls/GridCells.h"
#include "dialogs/DailyTips.h"
#include "mainframe/Interfaz.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsTaxesPage.h"
#include "shopsettings/TaxesGrid.h"
#include "support/EventWaits.h"
#include "support/PointerMoves.h"

#include <wx/button.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <vector>

// Last: it brings Xlib.
#include "mainframe/DesktopShopFixture.h"

namespace vostrell {
namespace test {
namespace {

using ShopSettingsFirstOpeningTest = DesktopShopFixture;

// The deepest window of `window` (itself included) whose toolkit widget holds
// `widget`: the control owning a part such as a list's drop-down button.
wxWindow* OwnerOf(GtkWidget* widget, wxWindow* window) {
    GtkWidget* own = static_cast<GtkWidget*>(window->GetHandle());
    if (!own || (own != widget && !gtk_widget_is_ancestor(widget, own))) return nullptr;
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            if (wxWindow* deeper = OwnerOf(widget, child)) return deeper;
    return window;
}

// Where the keyboard is in the dialog, as the toolkit sees it: the control
// holding it when the dialog is the window the keys go to and the control is
// drawn, else null.
wxWindow* KeyboardHolder(wxDialog* dialog) {
    GtkWindow* window = GTK_WINDOW(dialog->GetHandle());
    if (!gtk_window_has_toplevel_focus(window)) return nullptr;
    GtkWidget* widget = gtk_window_get_focus(window);
    if (!widget || !gtk_widget_has_focus(widget) || !gtk_widget_is_drawable(widget)) return nullptr;
    wxWindow* holder = OwnerOf(widget, dialog);
    return holder && holder != dialog && holder->IsShownOnScreen() ? holder : nullptr;
}

wxString Describe(wxDialog* dialog) {
    GtkWindow* window = GTK_WINDOW(dialog->GetHandle());
    GtkWidget* widget = gtk_window_get_focus(window);
    wxWindow* focus = wxWindow::FindFocus();
    return wxString::Format(wxT("the dialog %s the keyboard's window; its focus widget: %s%s; wx's focus: %s%s"),
                            gtk_window_has_toplevel_focus(window) ? wxT("is") : wxT("is not"),
                            widget ? G_OBJECT_TYPE_NAME(widget) : "none",
                            widget && !gtk_widget_is_drawable(widget) ? " (not drawn)" : "",
                            focus ? focus->GetClassInfo()->GetClassName() : wxT("none"),
                            focus && !focus->IsShownOnScreen() ? wxT(" (not shown)") : wxT(""));
}

// A click in the middle of the button, the pointer moved there first.
void ClickButton(wxWindow* button) {
    MovePointerInto(button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
    wxUIActionSimulator().MouseClick();
}

bool Inside(wxWindow* window, wxWindow* container) {
    for (; window; window = window->GetParent())
        if (window == container) return true;
    return false;
}

// At the first start (the tips of the day closed by their own button) Ctrl+F
// opens the dialog on its taxes, and so it does again: at each opening the
// keyboard is at a drawn control of the shown page (not at the page tabs,
// which draw no focus and take no key), every Tab moves it to another drawn
// control with its mark shown, and a digit typed on the grid's first rate
// opens the rate's field with it.
TEST_F(ShopSettingsFirstOpeningTest, TheKeysReachTheDialogAtEveryOpeningByItsKey) {
    LoadSampleShop();
    ModalScript script;
    bool tipsClosed = false;
    script.Then([&tipsClosed](wxDialog* dialog) {
        auto* tips = dynamic_cast<CDailyTips*>(dialog);
        ASSERT_NE(nullptr, tips);
        ASSERT_TRUE(PumpUntil([tips] { return tips->IsActive() && tips->m_closeButton->IsShownOnScreen(); },
                              std::chrono::seconds(30)))
            << "the tips never had the keyboard";
        ClickButton(tips->m_closeButton);
        tipsClosed = PumpUntil([tips] { return !tips->IsModal(); }, std::chrono::seconds(30));
    });
    // The splash window gone, the tips of the day come.
    SplashClosedCallback(m_frame);
    ASSERT_TRUE(PumpUntil([&] { return script.shown == 1 && tipsClosed; }, std::chrono::seconds(60)))
        << "the tips did not close by their button";

    for (const char* opening : {"the first opening, which makes the dialog", "an opening of the kept dialog"}) {
        SCOPED_TRACE(opening);
        bool typed = false;
        script.Then([&typed, opening](wxDialog* shown) {
            auto* dialog = dynamic_cast<CShopSettings*>(shown);
            ASSERT_NE(nullptr, dialog);
            CShopSettingsTaxesPage* page = dialog->GetTaxesPage();
            TaxesGrid* grid = page->GetTaxesGrid();
            wxWindow* holder = nullptr;
            EXPECT_TRUE(PumpUntil([&] { return (holder = KeyboardHolder(dialog)) != nullptr && Inside(holder, page); },
                                  std::chrono::seconds(30)))
                << "the keyboard is not at a control of the shown page: " << Describe(dialog);
            // A whole round of Tab, back to where it began, then on to the
            // grid: each Tab moves the keyboard on (the grid takes Tab from
            // rate to rate, a list from its field to its button), with its
            // mark shown, within the page and the dialog's buttons.
            wxWindow* const start = holder;
            bool round = false;
            std::vector<wxString> unseen;
            for (int tabs = 0; holder && !(round && Inside(holder, grid)) && tabs < 40; ++tabs) {
                wxWindow* before = holder;
                GtkWidget* const part = gtk_window_get_focus(GTK_WINDOW(dialog->GetHandle()));
                const int row = grid->GetGridCursorRow(), col = grid->GetGridCursorCol();
                KeyPressesSeen pressed(WXK_TAB);
                wxUIActionSimulator().Char(WXK_TAB);
                EXPECT_TRUE(PumpUntil([&] { return pressed.count > 0; }, std::chrono::seconds(30)))
                    << "Tab did not reach the program";
                HandleTheQueue();
                const auto moved = [&] {
                    holder = KeyboardHolder(dialog);
                    return holder && (gtk_window_get_focus(GTK_WINDOW(dialog->GetHandle())) != part || (Inside(holder, grid) && (grid->GetGridCursorRow() != row ||
                                                                                    grid->GetGridCursorCol() != col)));
                };
                EXPECT_TRUE(PumpUntil(moved, std::chrono::seconds(30)))
                    << "Tab did not move the keyboard on from " << before->GetClassInfo()->GetClassName() << ": "
                    << Describe(dialog);
                if (!holder) break;
                GtkWidget* widget = gtk_window_get_focus(GTK_WINDOW(dialog->GetHandle()));
                EXPECT_TRUE(widget && gtk_widget_has_visible_focus(widget))
                    << "the focus on " << holder->GetClassInfo()->GetClassName() << " is not drawn";
                if (!Inside(holder, page) && holder != dialog->GetOkButton() && holder != dialog->GetCancelButton())
                    unseen.push_back(holder->GetClassInfo()->GetClassName());
                if (holder == start) round = true;
            }
            EXPECT_TRUE(round) << "Tab never came back to where it began";
            EXPECT_TRUE(unseen.empty()) << "Tab stopped outside the page and the buttons: "
                                        << ::testing::PrintToString(unseen);
            if (!holder || !Inside(holder, grid)) {
                ADD_FAILURE() << "Tab never reached the taxes' grid: " << Describe(dialog);
            } else {
                TypeKeyByKey("5");
                EXPECT_TRUE(PumpUntil([grid] { return grid->IsCellEditControlShown(); }, std::chrono::seconds(30)))
                    << "the typed digit opened no rate";
                if (grid->IsCellEditControlShown()) {
                    wxGridCellEditor* editor = grid->GetCellEditor(grid->GetGridCursorRow(), grid->GetGridCursorCol());
                    auto* numeric = dynamic_cast<GridCellNumericalComboEditor*>(editor);
                    typed = numeric && numeric->Combo()->GetNumericField()->GetValue() == wxT("5");
                    editor->DecRef();
                }
                if (typed && wxString(opening).StartsWith(wxT("the first")))
                    ScreenshotAsShown(dialog, wxT("shopsettings_first_opening_by_key_typed"));
            }
            ClickButton(dialog->GetCancelButton());
            EXPECT_TRUE(PumpUntil([dialog] { return !dialog->IsModal(); }, std::chrono::seconds(30)))
                << "Cancel did not close the dialog";
        });
        ASSERT_TRUE(PumpUntil([this] { return m_frame->IsActive(); }, std::chrono::seconds(30)))
            << "the window manager never gave the window back";
        const int before = script.shown;
        wxUIActionSimulator().Char('f', wxMOD_CONTROL);
        EXPECT_TRUE(PumpUntil([&] { return script.shown == before + 1 && !m_frame->m_pShopSettingsDialog->IsModal(); },
                              std::chrono::seconds(60)))
            << "Ctrl+F opened no shop settings";
        EXPECT_TRUE(typed) << "the typed digit did not land in the rate's field";
    }
}

}  // namespace
}  // namespace test
}  // namespace vostrell
