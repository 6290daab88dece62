// The shortcuts the menus show name their keys in the interface language,
// every one the same way, also after the language changed while the program
// runs.
#include "SampleShopFixture.h"

#include "dialogs/GaugeDialog.h"
#include "mainframe/FrameMenus.h"
#include "model/LanguageManager.h"

#include <wx/textentry.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

namespace vostrell {
namespace test {
namespace {

GtkAccelLabel* AccelLabelOf(wxMenuItem* item) {
    GtkWidget* widget = item ? item->GetMenuItem() : nullptr;
    GtkWidget* child = widget && GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
    return child && GTK_IS_ACCEL_LABEL(child) ? GTK_ACCEL_LABEL(child) : nullptr;
}

// The shortcut of a menu item as GTK names it now, and the width of the
// shortcut it has laid out for drawing less the width of that name: the
// same small padding for every item when what is drawn is that name.
struct Shown {
    wxString text;
    int padding = 0;
};

Shown ShownShortcut(wxMenuItem* item) {
    Shown shown;
    GtkAccelLabel* label = AccelLabelOf(item);
    if (!label) return shown;
    guint key = 0;
    GdkModifierType modifiers = GdkModifierType(0);
    GList* closures = gtk_widget_list_accel_closures(item->GetMenuItem());
    for (GList* at = closures; at; at = at->next) {
        GClosure* closure = static_cast<GClosure*>(at->data);
        GtkAccelGroup* group = gtk_accel_group_from_accel_closure(closure);
        GtkAccelKey* found =
            group ? gtk_accel_group_find(
                        group, [](GtkAccelKey*, GClosure* c, gpointer data) -> gboolean { return c == data; }, closure)
                  : nullptr;
        if (found) {
            key = found->accel_key;
            modifiers = found->accel_mods;
        }
    }
    g_list_free(closures);
    gchar* name = gtk_accelerator_get_label(key, modifiers);
    shown.text = wxString::FromUTF8(name);
    g_free(name);

    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(GTK_WIDGET(label), &minimum, &natural);
    PangoLayout* layout = gtk_widget_create_pango_layout(GTK_WIDGET(label), shown.text.utf8_str());
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    shown.padding = int(gtk_accel_label_get_accel_width(label)) - width;
    return shown;
}

// Keeps a picture of an opened menu in artifacts/.
void MenuScreenshot(wxMenu* menu, const wxString& name) {
    GtkWidget* top = gtk_widget_get_toplevel(menu->m_menu);
    GdkWindow* window = top ? gtk_widget_get_window(top) : nullptr;
    ASSERT_NE(nullptr, window);
    GdkPixbuf* picture =
        gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window), gdk_window_get_height(window));
    ASSERT_NE(nullptr, picture);
    const wxString folder = wxGetCwd() + wxT("/artifacts");
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    gdk_pixbuf_save(picture, (folder + wxT("/") + name + wxT(".png")).utf8_str(), "png", nullptr, nullptr);
    g_object_unref(picture);
}

class FrameShortcutNamesTest : public LanguageSwitchFixture {};

TEST_F(FrameShortcutNamesTest, EveryShortcutNamesItsKeysInTheInterfaceLanguage) {
    enum Menu { Bar, Category, Product };
    const struct {
        Menu menu;
        int id;
        const char* english;
        const char* spanish;
        const char* german;
    } items[] = {
        {Bar, ID_MENU_NEW_SHOP, "Ctrl+N", "Ctrl+N", "Strg+N"},
        {Bar, ID_MENU_SAVE_SHOP_AS, "Shift+Ctrl+S", "Mayús+Ctrl+S", "Umschalt+Strg+S"},
        {Bar, ID_MENU_EXIT, "Alt+X", "Alt+X", "Alt+X"},
        {Bar, ID_MENU_DELETE, "Shift+Delete", "Mayús+Supr", "Umschalt+Entf"},
        {Bar, ID_MENU_SERVER, "Ctrl+J", "Ctrl+J", "Strg+J"},  // its German label is the English one
        {Bar, ID_MENU_FIRST_PRODUCT, "Alt+Up", "Alt+Arriba", "Alt+Hoch"},
        {Bar, ID_MENU_PREVIOUS_PRODUCT, "Alt+Left", "Alt+Izquierda", "Alt+Links"},
        {Bar, ID_MENU_HELP_PDF, "F1", "F1", "F1"},
        {Bar, ID_MENU_PREVIEW_PRODUCT_DEFAULT, "Shift+Ctrl+P", "Mayús+Ctrl+P", "Umschalt+Strg+P"},
        {Category, ID_POPUP_DELETE_CATEGORY, "Shift+Delete", "Mayús+Supr", "Umschalt+Entf"},
        {Product, ID_POPUP_SHOW_DETAIL, "Ctrl+D", "Ctrl+D", "Strg+D"},
    };
    // English first: GTK reads some names once, in the language of the
    // first menu it makes.
    for (const wxString language : {wxT("English"), wxT("Spanish"), wxT("German"), wxT("English")}) {
        SCOPED_TRACE(language.utf8_string());
        Switch(language);
        int padding = -1;
        for (const auto& item : items) {
            wxMenuItem* found = item.menu == Bar        ? m_frame->GetMenuBar()->FindItem(item.id)
                                : item.menu == Category ? m_frame->m_pCategoryPopupMenu->FindItem(item.id)
                                                        : m_frame->m_pProductPopupMenu->FindItem(item.id);
            ASSERT_NE(nullptr, found) << item.id;
            const Shown shown = ShownShortcut(found);
            const char* expected = language == wxT("Spanish")  ? item.spanish
                                   : language == wxT("German") ? item.german
                                                               : item.english;
            EXPECT_EQ(wxString::FromUTF8(expected), shown.text) << found->GetItemLabelText();
            if (padding < 0) padding = shown.padding;
            EXPECT_EQ(padding, shown.padding) << found->GetItemLabelText() << ": drawn in other names than "
                                              << shown.text;
        }
    }
}

// The owner opens the Actions menu in Spanish and in German: a picture of
// each, to look at.
TEST_F(FrameShortcutNamesTest, OpenedMenusShowTheShortcutsInTheLanguage) {
    for (const wxString language : {wxT("Spanish"), wxT("German")}) {
        Switch(language);
        m_frame->Raise();
        m_frame->m_pItemListWindow->SetFocus();
        PumpUntil([] { return !dynamic_cast<wxTextEntryBase*>(wxWindow::FindFocus()); }, std::chrono::seconds(30));
        wxMenuBar* bar = m_frame->GetMenuBar();
        const int position = bar->FindMenu(_("&Actions"));
        ASSERT_NE(wxNOT_FOUND, position);
        wxMenu* menu = bar->GetMenu(size_t(position));
        bool opened = false;
        menu->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
            opened = true;
            event.Skip();
        });
        // The menu's mnemonic, as the owner presses it.
        const wxString title = bar->GetMenuLabel(size_t(position));
        const int mnemonic = title.Find(wxT('&'));
        ASSERT_NE(wxNOT_FOUND, mnemonic);
        wxUIActionSimulator keys;
        keys.Char(wxToupper(title[size_t(mnemonic) + 1]), wxMOD_ALT);
        PumpUntil([&] { return opened && gtk_widget_get_mapped(menu->m_menu); }, std::chrono::seconds(30));
        ASSERT_TRUE(opened);
        PumpFor(std::chrono::milliseconds(300));
        MenuScreenshot(menu, wxT("actions_menu_") + language.Lower());
        keys.Char(WXK_ESCAPE);
        PumpUntil([&] { return !gtk_widget_get_mapped(menu->m_menu); }, std::chrono::seconds(30));
        EXPECT_EQ(wxString::FromUTF8(language == wxT("German") ? "Umschalt+Entf" : "Mayús+Supr"),
                  ShownShortcut(menu->FindItem(ID_MENU_DELETE)).text);
    }
}

}  // namespace
}  // namespace test
}  // namespace vostrell
