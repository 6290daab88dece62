// The Shipping page's naming rules, without windows: when the default
// shipping and the first shipping option get a name of their own.
#pragma once

#include <wx/string.h>

#include <array>

namespace vostrell {

struct ShippingNames {
    wxString defaultName;                 // of the default shipping
    std::array<wxString, 3> optionNames;  // of the three shipping options
    bool requireOption = false;           // customers must pick an option
};

// The default name has lost the focus.
void DefaultNameLeft(ShippingNames& names);
// An option's name has lost the focus.
void OptionNameLeft(ShippingNames& names);
// The "require an option" box has just been switched to names.requireOption.
void RequireOptionSwitched(ShippingNames& names);

}  // namespace vostrell
