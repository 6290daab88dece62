#include "model/WeightUnits.h"

#include <wx/translation.h>

namespace vostrell {

namespace {

// The labels, one a stored text, in the same order. The translators see the
// context: "t" and "l" mean units here.
wxString TranslatedLabel(size_t index) {
    switch (index) {
        case 0: return wxGETTEXT_IN_CONTEXT("weight unit", "kg");
        case 1: return wxGETTEXT_IN_CONTEXT("weight unit", "lbs");
        case 2: return wxGETTEXT_IN_CONTEXT("weight unit", "oz");
        case 3: return wxGETTEXT_IN_CONTEXT("weight unit", "g");
        case 4: return wxGETTEXT_IN_CONTEXT("weight unit", "tons");
        case 5: return wxGETTEXT_IN_CONTEXT("weight unit", "l");
        case 6: return wxGETTEXT_IN_CONTEXT("weight unit", "cl");
        default: return wxGETTEXT_IN_CONTEXT("weight unit", "ml");
    }
}

}  // namespace

const std::vector<wxString>& WeightUnits::Stored() {
    static const std::vector<wxString> units = {wxT("kg"), wxT("lbs"), wxT("oz"), wxT("g"),
                                                wxT("tons"), wxT("l"), wxT("cl"), wxT("ml")};
    return units;
}

bool WeightUnits::IsKnown(const wxString& stored) {
    for (const wxString& unit : Stored())
        if (unit == stored) return true;
    return false;
}

wxString WeightUnits::Label(const wxString& stored) {
    const std::vector<wxString>& units = Stored();
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i] == stored) return TranslatedLabel(i);
    return stored;
}

}  // namespace vostrell
