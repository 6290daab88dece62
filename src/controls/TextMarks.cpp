#include "controls/TextMarks.h"

#include <gtk/gtk.h>

#include <cstring>

namespace vostrell {

namespace {

// Pango counts in bytes of UTF-8.
guint ByteIndex(const wxString& text, long character) {
    if (character <= 0) return 0;
    return static_cast<guint>(strlen(text.Left(static_cast<size_t>(character)).utf8_str()));
}

guint16 Channel(unsigned char value) { return static_cast<guint16>(value * 257); }

}  // namespace

bool SetBackgroundMarks(wxTextCtrl* field, const std::vector<std::pair<long, long>>& ranges,
                        const wxColour& colour) {
    if (!field) return false;
    if (field->IsMultiLine()) {
        const long length = field->GetLastPosition();
        bool done = true;
        if (length > 0) done = field->SetStyle(0, length, wxTextAttr(wxNullColour, field->GetBackgroundColour()));
        const wxTextAttr mark(wxNullColour, colour);
        for (const auto& range : ranges) done = field->SetStyle(range.first, range.second, mark) && done;
        return done;
    }
    GtkWidget* widget = static_cast<GtkWidget*>(field->GetHandle());
    if (!widget || !GTK_IS_ENTRY(widget)) return false;
    if (ranges.empty()) {
        gtk_entry_set_attributes(GTK_ENTRY(widget), nullptr);
        return true;
    }
    const wxString text = field->GetValue();
    PangoAttrList* list = pango_attr_list_new();
    for (const auto& range : ranges) {
        PangoAttribute* background = pango_attr_background_new(
            Channel(colour.Red()), Channel(colour.Green()), Channel(colour.Blue()));
        background->start_index = ByteIndex(text, range.first);
        background->end_index = ByteIndex(text, range.second);
        pango_attr_list_insert(list, background);
    }
    gtk_entry_set_attributes(GTK_ENTRY(widget), list);
    pango_attr_list_unref(list);
    return true;
}

}  // namespace vostrell
