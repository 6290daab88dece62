#include "richtext/ClipboardText.h"

#include <wx/clipbrd.h>

#include <gtk/gtk.h>

namespace vostrell {

namespace {

struct KeptAnswer {
    bool watching = false;  // the display reports changes of the clipboard
    bool known = false;
    bool text = false;
};

KeptAnswer& Kept() {
    static KeptAnswer kept;
    return kept;
}

void OnOwnerChange(GtkClipboard*, GdkEvent*, gpointer) { Kept().known = false; }

void WatchClipboard() {
    KeptAnswer& kept = Kept();
    if (kept.watching) return;
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !gdk_display_supports_selection_notification(display)) return;
    GtkClipboard* clipboard = gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD);
    if (!clipboard) return;
    g_signal_connect(clipboard, "owner-change", G_CALLBACK(OnOwnerChange), nullptr);
    kept.watching = true;
}

bool AskClipboard() {
    bool text = false;
    if (wxTheClipboard->Open()) {
        text = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
        wxTheClipboard->Close();
    }
    return text;
}

}  // namespace

bool ClipboardOffersText() {
    // A test or a caller working on the primary selection gets the plain answer.
    if (wxTheClipboard->IsUsingPrimarySelection()) return AskClipboard();
    WatchClipboard();
    KeptAnswer& kept = Kept();
    if (kept.watching && kept.known) return kept.text;
    kept.text = AskClipboard();
    kept.known = kept.watching;
    return kept.text;
}

void ForgetClipboardText() { Kept().known = false; }

}  // namespace vostrell
