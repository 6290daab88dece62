#include "controls/NativeToolBarStyle.h"

#include <wx/toolbar.h>

#include <gtk/gtk.h>

#include <set>
#include <string>

namespace vostrell {

namespace {

bool InstallRules(const char* styleClass, const char* rules) {
    static std::set<std::string> installed;
    if (installed.count(styleClass)) return true;
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen) return false;
    GtkCssProvider* css = gtk_css_provider_new();
    const bool loaded = gtk_css_provider_load_from_data(css, rules, -1, nullptr);
    if (loaded) {
        gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(css),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        installed.insert(styleClass);
    }
    g_object_unref(css);
    return loaded;
}

// The toolkit's bar inside the window that wx hands out (wx wraps it in an
// event box).
GtkToolbar* NativeBar(wxToolBar* toolBar) {
    GtkWidget* widget = static_cast<GtkWidget*>(toolBar->GetHandle());
    while (widget && !GTK_IS_TOOLBAR(widget) && GTK_IS_BIN(widget)) widget = gtk_bin_get_child(GTK_BIN(widget));
    return widget && GTK_IS_TOOLBAR(widget) ? GTK_TOOLBAR(widget) : nullptr;
}

}  // namespace

bool StyleNativeToolBar(wxToolBar* toolBar, const char* styleClass, const char* rules) {
    if (!toolBar) return false;
    GtkToolbar* bar = NativeBar(toolBar);
    if (!bar || !InstallRules(styleClass, rules)) return false;
    gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(bar)), styleClass);
    const int count = gtk_toolbar_get_n_items(bar);
    for (int i = 0; i < count; ++i) gtk_tool_item_set_homogeneous(gtk_toolbar_get_nth_item(bar, i), FALSE);
    gtk_widget_queue_resize(GTK_WIDGET(bar));
    return true;
}

}  // namespace vostrell
