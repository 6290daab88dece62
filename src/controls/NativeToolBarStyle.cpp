#include "controls/NativeToolBarStyle.h"

#include <wx/toolbar.h>

#include <gtk/gtk.h>

#include <algorithm>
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

int NativeToolAt(wxToolBar* toolBar, const wxPoint& point) {
    if (!toolBar) return wxID_NONE;
    GtkToolbar* bar = NativeBar(toolBar);
    if (!bar) return wxID_NONE;
    GtkWidget* window = static_cast<GtkWidget*>(toolBar->GetHandle());
    // The toolkit's items stand in the order of the tools, separators included.
    const int count = std::min<int>(gtk_toolbar_get_n_items(bar), int(toolBar->GetToolsCount()));
    for (int i = 0; i < count; ++i) {
        GtkWidget* item = GTK_WIDGET(gtk_toolbar_get_nth_item(bar, i));
        if (!item || !gtk_widget_get_visible(item)) continue;
        GtkAllocation box;
        gtk_widget_get_allocation(item, &box);
        int x = 0, y = 0;
        if (!gtk_widget_translate_coordinates(item, window, 0, 0, &x, &y)) continue;
        if (wxRect(x, y, box.width, box.height).Contains(point)) {
            const wxToolBarToolBase* tool = toolBar->GetToolByPos(i);
            return tool && !tool->IsSeparator() ? tool->GetId() : wxID_NONE;
        }
    }
    return wxID_NONE;
}

}  // namespace vostrell
