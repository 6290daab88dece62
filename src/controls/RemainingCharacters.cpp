#include "controls/RemainingCharacters.h"

#include "controls/CustomTextCtrlThreeClick.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

namespace vostrell {

namespace {

// A text in a font of its own is as large as the font draws it. GTK
// measures a label in a new font only once it has shown it, so a dialog
// fitted before that would make room for the text in the window's font.
void FitText(wxStaticText* text) {
    const wxSize drawn = text->GetTextExtent(text->GetLabel());
    text->SetMinSize(wxSize(drawn.x + 2, drawn.y));
}

void ShowText(wxStaticText* text, const wxString& wanted, bool ownFont) {
    if (text->GetLabel() == wanted) return;
    text->SetLabel(wanted);
    if (ownFont) FitText(text);
    if (wxWindow* parent = text->GetParent()) parent->Layout();
}

}  // namespace

wxSizer* RemainingCharactersRow(wxWindow* parent, const std::function<int()>& remaining, int limit,
                                const wxFont& font, wxStaticText** count) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* label = new wxStaticText(parent, wxID_ANY, _("Remaining characters:"));
    auto* number = new wxStaticText(parent, wxID_ANY, wxString::Format(wxT("%d"), limit));
    const bool ownFont = font.IsOk();
    if (ownFont)
        for (wxStaticText* text : {label, number}) {
            text->SetFont(font);
            FitText(text);
        }
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    row->Add(number, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    label->Bind(wxEVT_UPDATE_UI,
                [label, ownFont](wxUpdateUIEvent&) { ShowText(label, _("Remaining characters:"), ownFont); });
    number->Bind(wxEVT_UPDATE_UI, [number, remaining, ownFont](wxUpdateUIEvent&) {
        const int left = remaining();
        ShowText(number, wxString::Format(wxT("%d"), left < 0 ? 0 : left), ownFont);
    });
    if (count) *count = number;
    return row;
}

wxSizer* RemainingCharactersRow(wxWindow* parent, CCustomTextCtrlThreeClick* field, int limit, const wxFont& font,
                                wxStaticText** count) {
    wxWeakRef<CCustomTextCtrlThreeClick> watched(field);
    return RemainingCharactersRow(
        parent,
        [watched, limit] { return watched ? limit - int(watched->GetRealValue().length()) : limit; },
        limit, font, count);
}

}  // namespace vostrell
