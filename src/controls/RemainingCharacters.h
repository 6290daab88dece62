// The row under a field with a character limit that tells how many
// characters it still takes ("Remaining characters: 25"), as under the
// product's title. The row follows the field's text and the interface
// language by itself (as the window updates its controls when idle), so a
// value set by the program is counted as one typed. Any field of the control
// library will do: it counts the value without the grey placeholder.
#pragma once

class wxFont;
class wxSizer;
class wxStaticText;
class wxWindow;

namespace vostrell {

class CCustomTextCtrlThreeClick;

// The row's sizer; `count`, when given, receives the window of the number.
wxSizer* RemainingCharactersRow(wxWindow* parent, CCustomTextCtrlThreeClick* field, int limit, const wxFont& font,
                                wxStaticText** count = nullptr);

}  // namespace vostrell
