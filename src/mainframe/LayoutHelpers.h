// Small helpers of the frame's layout code: sizer entries whose alignment
// flags the sizer can honour, spacers, labels and fonts.
#pragma once

#include <algorithm>

#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/window.h>

namespace vostrell {
namespace layout {

// The toolkit ignores alignment that a sizer cannot apply (any alignment of
// an expanded item, alignment along a box sizer's own direction) and
// complains about it; such flags are dropped so that only what takes effect
// is asked for.
inline int UsableFlags(const wxSizer* sizer, int flags) {
    const int horizontal = wxALIGN_CENTER_HORIZONTAL | wxALIGN_RIGHT;
    const int vertical = wxALIGN_CENTER_VERTICAL | wxALIGN_BOTTOM;
    if (flags & wxEXPAND) return flags & ~(horizontal | vertical);
    if (const wxBoxSizer* box = dynamic_cast<const wxBoxSizer*>(sizer)) {
        if (box->GetOrientation() == wxVERTICAL) return flags & ~vertical;
        return flags & ~horizontal;
    }
    return flags;
}

inline wxSizerItem* Add(wxSizer* sizer, wxWindow* window, int proportion, int flags, int border) {
    return sizer->Add(window, proportion, UsableFlags(sizer, flags), border);
}

inline wxSizerItem* Add(wxSizer* sizer, wxSizer* child, int proportion, int flags, int border) {
    return sizer->Add(child, proportion, UsableFlags(sizer, flags), border);
}

// An empty item of a fixed size.
inline wxSizerItem* Spacer(wxSizer* sizer, int width, int height, int flags = 0, int border = 0) {
    return sizer->Add(width, height, 0, UsableFlags(sizer, flags), border);
}

// The frame's fonts: Tahoma of the swiss family (the toolkit takes the
// desktop's sans serif where Tahoma is not installed).
inline wxFont TahomaFont(int points, wxFontWeight weight = wxFONTWEIGHT_NORMAL) {
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight, false, wxT("Tahoma"));
}

// A choice at least as wide as its creation width and wide enough for its
// longest entry: a translated entry ("Todos los campos") must not be cut.
inline void FitChoiceToEntries(wxWindow* choice, int leastWidth) {
    // The toolkit's best width keeps what the window was given last: from
    // nothing, so that shorter entries (back to English) narrow it again.
    choice->SetMinSize(wxDefaultSize);
    choice->SetSize(wxSize(leastWidth, -1));
    choice->InvalidateBestSize();
    const int width = std::max(leastWidth, choice->GetBestSize().x);
    choice->SetMinSize(wxSize(width, -1));
    choice->SetSize(wxSize(width, -1));
}

inline wxStaticText* Label(wxWindow* parent, const wxString& text, const wxFont& font) {
    wxStaticText* label = new wxStaticText(parent, wxID_STATIC, text, wxDefaultPosition,
                                           wxDefaultSize, 0, wxT("staticText"));
    label->SetFont(font);
    return label;
}

}  // namespace layout
}  // namespace vostrell
