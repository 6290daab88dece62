#include "controls/FieldNotice.h"

#include <gtk/gtk.h>
#include <wx/intl.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <set>

namespace vostrell {

namespace {

// Long enough to read a short sentence while typing goes on.
const int kShownMillis = 6000;

class NoticePopup : public wxPopupWindow {
public:
    explicit NoticePopup(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_SIMPLE), m_timer(this) {
        // Pale yellow with dark text, so that it reads as a remark about the
        // field, not as a part of the form (the desktop's tool-tip colours
        // may be light text on a dark ground that a label does not follow).
        SetBackgroundColour(wxColour(255, 250, 205));
        m_label = new wxStaticText(this, wxID_ANY, wxEmptyString);
        m_label->SetForegroundColour(wxColour(40, 40, 40));
        m_label->SetBackgroundColour(wxColour(255, 250, 205));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_label, 0, wxALL, 4);
        SetSizer(sizer);
        // The note may lie over the next field for its few seconds: clicks
        // go through it to what lies beneath, so that a click on that field
        // gives it the focus and the keys after it.
        if (GtkWidget* widget = static_cast<GtkWidget*>(GetHandle())) {
            cairo_region_t* nothing = cairo_region_create();
            gtk_widget_input_shape_combine_region(widget, nothing);
            cairo_region_destroy(nothing);
        }
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Hide(); });
    }

    void ShowFor(wxWindow* field, const wxString& message) {
        m_field = field;
        m_label->SetLabel(message);
        GetSizer()->Fit(this);
        const wxRect box = field->GetScreenRect();
        // Below the field, from its left edge; a note wider than the field
        // ends at the field's right edge when it would leave the window.
        int x = box.x;
        if (wxWindow* top = wxGetTopLevelParent(field)) {
            const wxRect window = top->GetScreenRect();
            if (x + GetSize().x > window.GetRight()) x = std::max(window.x, box.GetRight() - GetSize().x);
        }
        SetPosition(wxPoint(x, box.GetBottom() + 3));
        Show();
        Raise();
        m_timer.StartOnce(kShownMillis);
    }

    wxString Text() const { return IsShown() ? m_label->GetLabel() : wxString(); }
    wxWindow* Field() const { return m_field; }
    void Forget() {
        m_timer.Stop();
        Hide();
        m_field = nullptr;
    }

private:
    wxStaticText* m_label = nullptr;
    wxWindow* m_field = nullptr;
    wxTimer m_timer;
};

NoticePopup* g_popup = nullptr;
wxString g_lastText;
const wxWindow* g_lastField = nullptr;
std::set<wxWindow*> g_watchedFields;  // whose destruction takes their notice away

void DestroyPopup() {
    if (!g_popup) return;
    NoticePopup* popup = g_popup;
    g_popup = nullptr;
    popup->Forget();
    popup->Destroy();
}

}  // namespace

void NoticeCutPastes(wxWindow* field) {
    if (!field) return;
    field->Bind(wxEVT_TEXT_MAXLEN, [field](wxCommandEvent& event) {
        ShowFieldNotice(field, wxString::Format(_("This field takes at most %d characters: the rest of the pasted "
                                                  "text was left out."),
                                                event.GetInt()));
    });
}

void ShowFieldNotice(wxWindow* field, const wxString& message) {
    if (!field || message.empty() || field->IsBeingDeleted()) return;
    g_lastText = message;
    g_lastField = field;
    wxWindow* top = wxGetTopLevelParent(field);
    if (!top) return;
    // One notice at a time, owned by the window of its field.
    if (g_popup && g_popup->GetParent() != top) DestroyPopup();
    if (!g_popup) {
        g_popup = new NoticePopup(top);
        g_popup->Bind(wxEVT_DESTROY, [](wxWindowDestroyEvent& event) {
            event.Skip();
            if (event.GetEventObject() == g_popup) g_popup = nullptr;
        });
    }
    if (g_watchedFields.insert(field).second) {
        // The notice goes with its field.
        field->Bind(wxEVT_DESTROY, [field](wxWindowDestroyEvent& event) {
            event.Skip();
            if (event.GetEventObject() != field) return;
            g_watchedFields.erase(field);
            if (g_lastField == field) g_lastField = nullptr;
            if (g_popup && g_popup->Field() == field) DestroyPopup();
        });
    }
    g_popup->ShowFor(field, message);
}

bool HoldFieldAfterPutBack(wxWindow* field, bool& putBack, const wxString& message) {
    if (!putBack) return true;
    putBack = false;
    field->SetFocus();
    ShowFieldNotice(field, message);
    return false;
}

void HideFieldNotice(wxWindow* field) {
    if (!g_popup || (field && g_popup->Field() != field)) return;
    g_popup->Hide();
}

wxString ShownFieldNotice() { return g_popup ? g_popup->Text() : wxString(); }

wxWindow* FieldNoticeWindow() { return g_popup && g_popup->IsShown() ? g_popup : nullptr; }

wxString LastFieldNotice() { return g_lastText; }

const wxWindow* LastFieldNoticeField() { return g_lastField; }

void ForgetFieldNotices() {
    g_lastText.clear();
    g_lastField = nullptr;
}

}  // namespace vostrell
