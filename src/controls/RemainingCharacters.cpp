#include "controls/RemainingCharacters.h"

#include "controls/CustomTextCtrl.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

namespace vostrell {

namespace {

void ShowText(wxStaticText* text, const wxString& wanted) {
    if (text->GetLabel() == wanted) return;
    text->SetLabel(wanted);
    if (wxWindow* parent = text->GetParent()) parent->Layout();
}

}  // namespace

wxSizer* RemainingCharactersRow(wxWindow* parent, CCustomTextCtrl* field, int limit, const wxFont& font,
                                wxStaticText** count) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* label = new wxStaticText(parent, wxID_ANY, _("Remaining characters:"));
    auto* number = new wxStaticText(parent, wxID_ANY, wxString::Format(wxT("%d"), limit));
    for (wxStaticText* text : {label, number})
        if (font.IsOk()) text->SetFont(font);
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    row->Add(number, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    label->Bind(wxEVT_UPDATE_UI, [label](wxUpdateUIEvent&) { ShowText(label, _("Remaining characters:")); });
    wxWeakRef<CCustomTextCtrl> watched(field);
    number->Bind(wxEVT_UPDATE_UI, [number, watched, limit](wxUpdateUIEvent&) {
        if (!watched) return;
        const int left = limit - int(watched->GetRealValue().length());
        ShowText(number, wxString::Format(wxT("%d"), left < 0 ? 0 : left));
    });
    if (count) *count = number;
    return row;
}

}  // namespace vostrell
