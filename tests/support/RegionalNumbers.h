// Numbers as the owner types and sees them in a field, for tests that type
// them: "7.25" with the decimal character of the regional settings now in
// force ("7,25" under de_DE), so that a test types what the owner there types.
#pragma once

#include "foundation/MoneyHelpers.h"
#include "foundation/RegionalForms.h"

#include <wx/string.h>

namespace vostrell {
namespace test {

inline wxString InRegion(const wxString& number) {
    wxString text = number;
    text.Replace(wxT("."), wxString(GetDecimalCharacter()));
    return text;
}

// An amount as a field shows it once left: with its thousands grouped as the
// regional settings group them ("1.234,50" under de_DE, as the cards show it).
inline wxString AmountInRegion(const wxString& number) { return ShownMoney(InRegion(number), wxString()); }

// What the owner types for it: the regional decimal character, or the
// interface language's where the regional settings group no thousands (a
// German interface on C.UTF-8: "7,25"), which the fields take as the point.
inline wxString TypedInRegion(const wxString& number) {
    wxString text = number;
    const wxChar decimal = GetThousandsCharacter() ? GetDecimalCharacter() : GetInterfaceDecimalCharacter();
    text.Replace(wxT("."), wxString(decimal));
    return text;
}

}  // namespace test
}  // namespace vostrell
