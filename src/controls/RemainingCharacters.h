// The row under a field with a character limit that tells how many
// characters it still takes ("Remaining characters: 25"), as under the
// product's title. The row follows the field's text and the interface
// language by itself (as the window updates its controls when idle), so a
// value set by the program is counted as one typed. Any field of the control
// library will do: it counts the value without the grey placeholder.
#pragma once

#include <functional>

class wxFont;
class wxSizer;
class wxStaticText;
class wxWindow;

namespace vostrell {

class CCustomTextCtrlThreeClick;

// The row's sizer; `count`, when given, receives the window of the number.
wxSizer* RemainingCharactersRow(wxWindow* parent, CCustomTextCtrlThreeClick* field, int limit, const wxFont& font,
                                wxStaticText** count = nullptr);
// The same row over a count of its own: `remaining` is asked whenever the
// window updates its controls (a field whose limit holds for each of several
// values counts the value at its caret).
wxSizer* RemainingCharactersRow(wxWindow* parent, const std::function<int()>& remaining, int limit,
                                const wxFont& font, wxStaticText** count = nullptr);

}  // namespace vostrell
