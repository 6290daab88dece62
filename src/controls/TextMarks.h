// Background marks on character ranges of a text field. A multi-line field
// takes them as text styles; the toolkit's single-line field has no styles
// of its own, so the marks go to the native entry as text attributes.
#pragma once

#include <wx/colour.h>
#include <wx/textctrl.h>

#include <utility>
#include <vector>

namespace vostrell {

// Replaces every mark of the field by `colour` behind the given [start, end)
// character ranges; no ranges clears the marks. False when the field can
// show no marks.
bool SetBackgroundMarks(wxTextCtrl* field, const std::vector<std::pair<long, long>>& ranges,
                        const wxColour& colour);

}  // namespace vostrell
