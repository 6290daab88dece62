// A list of weight units on a window (the product's unit choice, the shop's
// default unit): each entry shows the unit in the interface language and
// carries the text the unit is stored as, so that what the owner picks is
// stored exactly as files and the shop expect it.
#pragma once

#include <wx/string.h>

class wxItemContainer;

namespace vostrell {
namespace weightunits {

// Empties the list and gives it the known units, the first selected.
void Fill(wxItemContainer* list);
// Selects the stored unit. A unit the list does not know gets an entry of
// its own at the end, showing its text as it is, in place of an earlier one.
void Select(wxItemContainer* list, const wxString& stored);
// The stored text of the selected entry; empty when none is selected.
wxString Selected(const wxItemContainer* list);
// Shows the entries in the interface language again (after a change of the
// language); the selection and an unknown unit's entry stay.
void Relabel(wxItemContainer* list);

}  // namespace weightunits
}  // namespace vostrell
