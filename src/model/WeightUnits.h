// The weight units a product and the shop carry. Project files, products.xml,
// the live shop's data and the generated pages keep a unit as its fixed text
// ("kg", "lbs", ...); the windows show it in the interface language and store
// what the owner picks as that fixed text again. A unit this list does not
// know (an older file, a hand-edited one) is shown and kept as it is.
#pragma once

#include <wx/string.h>

#include <vector>

namespace vostrell {

class WeightUnits {
public:
    // The fixed texts, in the order the windows offer them.
    static const std::vector<wxString>& Stored();
    // Whether the text is one of them (exactly: files compare it so).
    static bool IsKnown(const wxString& stored);
    // What the owner reads for a stored unit: its name in the interface
    // language; an unknown unit as it is.
    static wxString Label(const wxString& stored);
};

}  // namespace vostrell
