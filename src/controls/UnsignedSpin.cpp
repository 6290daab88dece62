#include "controls/UnsignedSpin.h"

#include "controls/FieldNotice.h"
#include "controls/TextControlRules.h"

#include <gtk/gtk.h>
#include <wx/spinctrl.h>

#include <memory>

namespace vostrell {

namespace {

// What the box's entry holds now, with its selection (or caret).
wxString EntryText(wxSpinCtrl* spin, long& from, long& to) {
    GtkWidget* widget = static_cast<GtkWidget*>(spin->GetHandle());
    if (!widget || !GTK_IS_ENTRY(widget)) {
        from = to = 0;
        return wxString::Format(wxT("%d"), spin->GetValue());
    }
    gint start = 0, end = 0;
    if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(widget), &start, &end))
        start = end = gtk_editable_get_position(GTK_EDITABLE(widget));
    from = start;
    to = end;
    return wxString::FromUTF8(gtk_entry_get_text(GTK_ENTRY(widget)));
}

void SetEntryText(wxSpinCtrl* spin, const wxString& text) {
    GtkWidget* widget = static_cast<GtkWidget*>(spin->GetHandle());
    if (!widget || !GTK_IS_ENTRY(widget)) return;
    gtk_entry_set_text(GTK_ENTRY(widget), text.utf8_str());
    gtk_editable_set_position(GTK_EDITABLE(widget), -1);
}

NumberEntryRules RulesOf(wxSpinCtrl* spin, NumberKind kind) {
    return NumberEntryRules::ForKind(kind, 0, spin->GetMax() > 0 ? spin->GetMax() : -1);
}

struct SpinState {
    RefusalHold hold;
    wxString accepted;  // the last text the rules took
    bool restoring = false;
};

}  // namespace

void RefuseSignKeys(wxSpinCtrl* spin, NumberKind kind) {
    if (!spin) return;
    auto state = std::make_shared<SpinState>();
    long from = 0, to = 0;
    state->accepted = EntryText(spin, from, to);
    spin->Bind(wxEVT_CHAR, [spin, kind, state](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        int c = event.ControlDown() || event.AltDown() ? 0 : event.GetUnicodeKey();
        if (key == WXK_NUMPAD_SUBTRACT) c = '-';
        if (key == WXK_NUMPAD_ADD) c = '+';
        const NumberEntryRules rules = RulesOf(spin, kind);
        NumberNotice notice = NumberNotice::None;
        if (state->hold.Holds(key, c, event.ControlDown(), event.AltDown(), notice)) {
            // What follows a refused key would make another number than the
            // one meant: it waits until the owner mends the text.
            ShowFieldNotice(spin, rules.Message(notice));
            return;
        }
        if (c < 32 || c == 127) {
            event.Skip();
            return;
        }
        long from = 0, to = 0;
        const wxString text = EntryText(spin, from, to);
        const NumberCheck check = rules.Check(TextAfterTypedCharacter(text, from, to, wxUniChar(c)));
        if (check.verdict == NumberCheck::Refused) {
            state->hold.Refused(check.notice);
            ShowFieldNotice(spin, rules.Message(check.notice));
            return;
        }
        event.Skip();
    });
    // A pasted text the rules refuse is taken back as a whole.
    spin->Bind(wxEVT_TEXT, [spin, kind, state](wxCommandEvent& event) {
        event.Skip();
        if (state->restoring) return;
        long from = 0, to = 0;
        const wxString text = EntryText(spin, from, to);
        const NumberEntryRules rules = RulesOf(spin, kind);
        const NumberCheck check = rules.Check(text);
        if (check.verdict != NumberCheck::Refused) {
            state->accepted = text;
            return;
        }
        ShowFieldNotice(spin, rules.Message(check.notice));
        // Not inside the entry's own change: right after it.
        spin->CallAfter([spin, state] {
            state->restoring = true;
            SetEntryText(spin, state->accepted);
            state->restoring = false;
        });
    });
    spin->Bind(wxEVT_KILL_FOCUS, [spin, state](wxFocusEvent& event) {
        state->hold.Clear();
        HideFieldNotice(spin);
        event.Skip();
    });
}

}  // namespace vostrell
