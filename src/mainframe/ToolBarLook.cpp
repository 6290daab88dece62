#include "mainframe/ToolBarLook.h"

#include <wx/toolbar.h>

#include <gtk/gtk.h>

namespace vostrell {

namespace {

const char kStyleClass[] = "vostrell-fitted-tools";

// The look of a fitted bar, for the whole screen but only for bars that
// carry the class; installed once.
void InstallLook() {
    static bool installed = false;
    if (installed) return;
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen) return;
    GtkCssProvider* css = gtk_css_provider_new();
    const char rules[] =
        "toolbar.vostrell-fitted-tools button { padding-left: 2px; padding-right: 2px; }\n"
        "toolbar.vostrell-fitted-tools button label { padding-left: 0; padding-right: 0; }\n"
        "toolbar.vostrell-fitted-tools separator { margin-left: 3px; margin-right: 3px; }\n";
    if (gtk_css_provider_load_from_data(css, rules, -1, nullptr)) {
        gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(css),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        installed = true;
    }
    g_object_unref(css);
}

// The toolkit's bar inside the window that wx hands out (wx wraps it in an
// event box).
GtkToolbar* NativeBar(wxToolBar* toolBar) {
    GtkWidget* widget = static_cast<GtkWidget*>(toolBar->GetHandle());
    while (widget && !GTK_IS_TOOLBAR(widget) && GTK_IS_BIN(widget)) widget = gtk_bin_get_child(GTK_BIN(widget));
    return widget && GTK_IS_TOOLBAR(widget) ? GTK_TOOLBAR(widget) : nullptr;
}

}  // namespace

void FitToolsToTheirContents(wxToolBar* toolBar) {
    if (!toolBar) return;
    GtkToolbar* bar = NativeBar(toolBar);
    if (!bar) return;
    InstallLook();
    gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(bar)), kStyleClass);
    const int count = gtk_toolbar_get_n_items(bar);
    for (int i = 0; i < count; ++i) gtk_tool_item_set_homogeneous(gtk_toolbar_get_nth_item(bar, i), FALSE);
    gtk_widget_queue_resize(GTK_WIDGET(bar));
}

}  // namespace vostrell
