#include "controls/WeightUnitList.h"

#include "model/WeightUnits.h"

#include <wx/clntdata.h>
#include <wx/ctrlsub.h>

namespace vostrell {
namespace weightunits {

namespace {

wxString StoredAt(const wxItemContainer* list, unsigned int entry) {
    if (entry >= list->GetCount() || !list->HasClientObjectData()) return wxString();
    const auto* data = dynamic_cast<const wxStringClientData*>(list->GetClientObject(entry));
    return data ? data->GetData() : wxString();
}

// A combo box shows its selection's text apart from its entries, and the
// toolkit redraws it only when the selection changes: selecting the same
// entry again would leave a relabelled entry's old text in sight.
void ShowSelection(wxItemContainer* list, int entry) {
    if (list->GetSelection() == entry) list->SetSelection(wxNOT_FOUND);
    list->SetSelection(entry);
}

}  // namespace

void Fill(wxItemContainer* list) {
    if (!list) return;
    list->Clear();
    for (const wxString& unit : WeightUnits::Stored())
        list->Append(WeightUnits::Label(unit), new wxStringClientData(unit));
    list->SetSelection(0);
}

void Select(wxItemContainer* list, const wxString& stored) {
    if (!list) return;
    const unsigned int known = unsigned(WeightUnits::Stored().size());
    // An unknown unit shown before goes: only the selected one is offered.
    while (list->GetCount() > known) list->Delete(list->GetCount() - 1);
    for (unsigned int entry = 0; entry < list->GetCount(); ++entry) {
        if (StoredAt(list, entry) == stored) {
            ShowSelection(list, int(entry));
            return;
        }
    }
    if (stored.empty()) return;
    list->SetSelection(list->Append(stored, new wxStringClientData(stored)));
}

wxString Selected(const wxItemContainer* list) {
    if (!list) return wxString();
    const int selected = list->GetSelection();
    return selected == wxNOT_FOUND ? wxString() : StoredAt(list, unsigned(selected));
}

void Relabel(wxItemContainer* list) {
    if (!list) return;
    const int selected = list->GetSelection();
    for (unsigned int entry = 0; entry < list->GetCount(); ++entry)
        list->SetString(entry, WeightUnits::Label(StoredAt(list, entry)));
    if (selected != wxNOT_FOUND) ShowSelection(list, selected);
}

}  // namespace weightunits
}  // namespace vostrell
