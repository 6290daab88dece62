#include "controls/UnsignedSpin.h"

#include "controls/FieldNotice.h"
#include "controls/RefusedKeys.h"
#include "controls/TextControlRules.h"

#include <gtk/gtk.h>
#include <wx/anybutton.h>
#include <wx/eventfilter.h>
#include <wx/intl.h>
#include <wx/spinctrl.h>

#include <algorithm>
#include <map>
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
    RefusedKeys keys;
    wxString accepted;  // the last text the rules took
    wxString entered;   // the text when the focus came
    // The last text the box showed that it can hold: what a text it cannot
    // hold gives way to (the owner saw it last, not the one the focus found).
    wxString shown;
    bool restoring = false;
    bool saidOnLeaving = false;  // the notice shown now is the leaving's own
    // A click took the focus out of the box, putting back an earlier value:
    // the command of that click (OK pressed over a "0") waits until the
    // owner has seen it. The click's press time tells it from later ones.
    bool heldForCommand = false;
    uint32_t heldPress = 0;
    // The owner's own Undo and Redo of the typing since the focus came, as
    // every text field has: the entry's Ctrl+BackSpace and Ctrl+Delete take
    // a word that Ctrl+Z gives back.
    TypingHistory history;
    bool stepping = false;  // an undo or redo puts its text in
};

// True when the text is a number the box can hold.
bool Holds(wxSpinCtrl* spin, const wxString& text) {
    int64_t value = 0;
    return NumberEntryRules::ForKind(NumberKind::Whole, 0).Read(text, value) && value >= spin->GetMin() &&
           value <= spin->GetMax();
}

// What leaving the box does to a text it cannot hold ("0" in a box that
// starts at 1): the toolkit would put the nearest value in without a word,
// which is another number than the one typed. The value the box held when it
// was entered comes back instead, with the reason; false when the text stands.
// So does a text typed while the keys after a refused one were held back: the
// "12" of "12,5" is not the number typed.
bool PutBackOnLeaving(wxSpinCtrl* spin, NumberKind kind, SpinState& state) {
    const NumberNotice held = state.keys.EndEntry();
    long from = 0, to = 0;
    const wxString text = EntryText(spin, from, to);
    int64_t value = 0;
    const bool number = NumberEntryRules::ForKind(NumberKind::Whole, 0).Read(text, value);
    if (held == NumberNotice::None) {
        if (number && value >= spin->GetMin() && value <= spin->GetMax()) return false;
        if (text == state.entered) return false;
    }
    // Held keys give back the value of the entry's start; a text the box
    // cannot hold, the last one it showed that it could.
    const bool enteredHolds = Holds(spin, state.entered);
    const wxString earlier = held != NumberNotice::None && enteredHolds ? state.entered
                             : Holds(spin, state.shown)                 ? state.shown
                                                                        : state.entered;
    const bool portBox = kind == NumberKind::Port && spin->GetMin() == 1 && spin->GetMax() == 65535;
    wxString message;
    if (held == NumberNotice::PortRange && portBox) {
        message = _("A port is a number from 1 to 65535: the earlier value is back");
    } else if (held != NumberNotice::None) {
        NumberEntryRules::Leaving leaving;
        leaving.text = earlier;
        leaving.notice = NumberNotice::PutBack;
        leaving.reason = held;
        message = RulesOf(spin, kind).Message(leaving);
    } else if (!number || text.empty())
        message = RulesOf(spin, kind).Message(NumberNotice::PutBack);
    else if (portBox)
        message = _("A port is a number from 1 to 65535: the earlier value is back");
    else
        message = wxString::Format(_("A number from %d to %d: the earlier value is back"), spin->GetMin(),
                                   spin->GetMax());
    state.restoring = true;
    SetEntryText(spin, earlier);
    state.restoring = false;
    state.accepted = earlier;
    ShowFieldNotice(spin, message);
    state.saidOnLeaving = true;
    return true;
}

// The boxes watched, for their owners' OK.
struct Watched {
    NumberKind kind;
    std::weak_ptr<SpinState> state;
};
std::map<wxSpinCtrl*, Watched>& WatchedBoxes() {
    static std::map<wxSpinCtrl*, Watched> boxes;
    return boxes;
}

struct FocusWatch {
    wxSpinCtrl* spin;
    NumberKind kind;
    std::shared_ptr<SpinState> state;
};

gboolean OnGtkFocusIn(GtkWidget*, GdkEvent*, gpointer data) {
    auto* watch = static_cast<FocusWatch*>(data);
    long from = 0, to = 0;
    watch->state->entered = EntryText(watch->spin, from, to);
    watch->state->history.Reset(watch->state->entered);
    if (Holds(watch->spin, watch->state->entered)) watch->state->shown = watch->state->entered;
    watch->state->heldForCommand = false;
    return FALSE;
}

// The time of the latest mouse press or key press the program saw.
uint32_t g_lastPress = 0;

gboolean OnGtkFocusOut(GtkWidget*, GdkEvent*, gpointer data) {
    auto* watch = static_cast<FocusWatch*>(data);
    if (watch->spin->IsBeingDeleted() || !PutBackOnLeaving(watch->spin, watch->kind, *watch->state)) return FALSE;
    // Left by a click: what the click does next (a dialog's OK) would go on
    // with a value the owner has not seen come back. Left with a key (Tab),
    // the owner sees the note before anything else is pressed.
    GdkEvent* current = gtk_get_current_event();
    if (current) {
        if (gdk_event_get_event_type(current) == GDK_BUTTON_PRESS) {
            watch->state->heldForCommand = true;
            watch->state->heldPress = gdk_event_get_time(current);
        }
        gdk_event_free(current);
    }
    return FALSE;
}

// Notes the presses, so that a command knows whether a press came after the
// one that left a box.
class PutBackSeen : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_LEFT_DOWN || type == wxEVT_MIDDLE_DOWN || type == wxEVT_RIGHT_DOWN ||
            type == wxEVT_KEY_DOWN)
            g_lastPress = std::max(g_lastPress, static_cast<uint32_t>(event.GetTimestamp()));
        return Event_Skip;
    }
};

// The filter lives while a box is watched. It is made on the heap: a box
// still there when the program ends leaves it to the toolkit's list, where a
// static one would be destroyed while still listed.
PutBackSeen* g_putBackSeen = nullptr;

void WatchFocusForPutBacks(bool on) {
    if (on == (g_putBackSeen != nullptr)) return;
    if (on) {
        g_putBackSeen = new PutBackSeen;
        wxEvtHandler::AddFilter(g_putBackSeen);
    } else {
        wxEvtHandler::RemoveFilter(g_putBackSeen);
        delete g_putBackSeen;
        g_putBackSeen = nullptr;
    }
}

// Ctrl+Z (undo) or Ctrl+Y (redo) in the box; false when there was no step.
bool StepTyping(wxSpinCtrl* spin, SpinState& state, bool undo) {
    long from = 0, to = 0;
    const wxString now = EntryText(spin, from, to);
    // A value the program put in since is where the history starts again.
    if (now != state.history.Current()) {
        state.history.Reset(now);
        return false;
    }
    TypingHistory::State shown;
    if (!(undo ? state.history.Undo(shown) : state.history.Redo(shown))) return false;
    state.stepping = true;
    SetEntryText(spin, shown.text);
    state.stepping = false;
    if (auto* widget = static_cast<GtkWidget*>(spin->GetHandle()); widget && GTK_IS_ENTRY(widget))
        gtk_editable_set_position(GTK_EDITABLE(widget), int(std::min<long>(shown.caret, long(shown.text.length()))));
    return true;
}

}  // namespace

void RefuseSignKeys(wxSpinCtrl* spin, NumberKind kind) {
    if (!spin) return;
    auto state = std::make_shared<SpinState>();
    long from = 0, to = 0;
    state->accepted = EntryText(spin, from, to);
    if (Holds(spin, state->accepted)) state->shown = state->accepted;
    WatchFocusForPutBacks(true);
    RefusedKeys::Field keys;
    keys.rules = [spin, kind] { return RulesOf(spin, kind); };
    keys.text = [spin](long& from, long& to) { return EntryText(spin, from, to); };
    keys.say = [spin, kind](NumberNotice notice) { ShowFieldNotice(spin, RulesOf(spin, kind).Message(notice)); };
    state->keys.Attach(spin, keys);
    WatchedBoxes()[spin] = Watched{kind, state};
    spin->Bind(wxEVT_DESTROY, [spin](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() != spin) return;
        WatchedBoxes().erase(spin);
        if (WatchedBoxes().empty()) WatchFocusForPutBacks(false);
    });
    // Ctrl+Z and Ctrl+Y step through the owner's typing; Ctrl+U, which the
    // entry would take as "delete before the caret", removes nothing.
    // GTK reads the text into the box's value at Enter too, before any
    // handler of its own activation: "0" would become 1 without a word. The
    // text is judged as the key goes down, as leaving the box judges it.
    spin->Bind(wxEVT_KEY_DOWN, [spin, kind, state](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        const TypingKey typing = TypingKeyOf(key, event.ControlDown(), event.ShiftDown(), event.AltDown());
        switch (typing) {
            case TypingKey::Undo:
            case TypingKey::Redo:
                if (StepTyping(spin, *state, typing == TypingKey::Undo)) return;
                break;
            case TypingKey::Ignored:
                return;
            case TypingKey::Other:
                break;
        }
        event.Skip();
        if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) return;
        if (PutBackOnLeaving(spin, kind, *state)) return;
        // The box takes the text: it is what a later text that is no port
        // gives way to.
        long from = 0, to = 0;
        state->entered = EntryText(spin, from, to);
    });
    spin->Bind(wxEVT_CHAR, [state](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        int c = event.ControlDown() || event.AltDown() ? 0 : event.GetUnicodeKey();
        if (key == WXK_NUMPAD_SUBTRACT) c = '-';
        if (key == WXK_NUMPAD_ADD) c = '+';
        const wxUniChar typed = c >= 32 && c != 127 ? wxUniChar(c) : wxUniChar(0);
        if (state->keys.Judge(key, c, event.ControlDown(), event.AltDown(), typed) != RefusedKeys::Pass) return;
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
            // A note about an earlier text goes once the box takes another
            // one, as in every other number field.
            if (text != state->accepted) HideFieldNotice(spin);
            if (!state->stepping) state->history.Changed(text);
            state->accepted = text;
            if (Holds(spin, text)) state->shown = text;
            // A text the owner changed ends a hold (a paste, the middle
            // button, the arrows).
            state->keys.Took(text);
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
        // A note about the typing goes with the focus; what leaving put
        // back is said after it.
        if (!state->saidOnLeaving) HideFieldNotice(spin);
        state->saidOnLeaving = false;
        event.Skip();
    });
    // GTK reads the text into the box's value as the focus leaves it, before
    // the toolkit's own focus events come: the text is judged at GTK's.
    GtkWidget* widget = static_cast<GtkWidget*>(spin->GetHandle());
    if (!widget || !GTK_IS_ENTRY(widget)) return;
    auto* watch = new FocusWatch{spin, kind, state};
    g_signal_connect_data(widget, "focus-in-event", G_CALLBACK(OnGtkFocusIn), watch, nullptr, GConnectFlags(0));
    g_signal_connect_data(
        widget, "focus-out-event", G_CALLBACK(OnGtkFocusOut), watch,
        [](gpointer data, GClosure*) { delete static_cast<FocusWatch*>(data); }, GConnectFlags(0));
}

bool CommitSpinEntry(wxSpinCtrl* spin) {
    const auto found = WatchedBoxes().find(spin);
    if (found == WatchedBoxes().end()) return true;
    const std::shared_ptr<SpinState> state = found->second.state.lock();
    if (!state) return true;
    // A command of a later press (or of a button the focus does not have)
    // comes after the owner saw the note.
    if (state->heldForCommand &&
        (g_lastPress > state->heldPress || !dynamic_cast<wxAnyButton*>(wxWindow::FindFocus())))
        state->heldForCommand = false;
    if (state->heldForCommand) {
        // The click on the command's button took the focus out of the box
        // and the earlier value came back just then: the owner sees it, with
        // why, in the box before the command goes on.
        state->heldForCommand = false;
        const wxString said = LastFieldNoticeField() == spin ? LastFieldNotice() : wxString();
        spin->SetFocus();
        if (!said.empty()) ShowFieldNotice(spin, said);
        return false;
    }
    if (!PutBackOnLeaving(spin, found->second.kind, *state)) return true;
    // The owner is to see the earlier value and why before the command goes on.
    spin->SetFocus();
    return false;
}

}  // namespace vostrell
