#include "controls/ShortcutNames.h"

#include <wx/menu.h>

#include <gtk/gtk.h>

namespace vostrell {

namespace {

// GTK's own catalogue and the context its key names are translated in.
const char kToolkitDomain[] = "gtk30";
const char kKeyContext[] = "keyboard label";

void Replace(gchar*& name, const char* english) {
    gchar* translated = g_strdup(g_dpgettext2(kToolkitDomain, kKeyContext, english));
    g_free(name);
    name = translated;
}

}  // namespace

void FollowLanguageInShortcutNames() {
    gpointer type = g_type_class_ref(GTK_TYPE_ACCEL_LABEL);
    GtkAccelLabelClass* labels = GTK_ACCEL_LABEL_CLASS(type);
    if (labels) {
        Replace(labels->mod_name_shift, "Shift");
        Replace(labels->mod_name_control, "Ctrl");
        Replace(labels->mod_name_alt, "Alt");
    }
    g_type_class_unref(type);
}

void ShowShortcutNamesAnew(wxMenu* menu) {
    if (!menu) return;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
            ShowShortcutNamesAnew(item->GetSubMenu());
            continue;
        }
        GtkWidget* widget = item->GetMenuItem();
        GtkWidget* child = widget && GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
        if (child && GTK_IS_ACCEL_LABEL(child)) gtk_accel_label_refetch(GTK_ACCEL_LABEL(child));
    }
}

}  // namespace vostrell
