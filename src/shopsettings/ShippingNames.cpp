#include "shopsettings/ShippingNames.h"

#include <wx/intl.h>

namespace vostrell {

namespace {
bool NoOptionNamed(const ShippingNames& names) {
    for (const wxString& name : names.optionNames)
        if (!name.empty()) return false;
    return true;
}
}  // namespace

void DefaultNameLeft(ShippingNames& names) {
    if (names.defaultName.empty() && !names.requireOption) names.defaultName = _("Normal Shipping");
}

void OptionNameLeft(ShippingNames& names) {
    if (names.requireOption) {
        if (NoOptionNamed(names)) names.optionNames[0] = _("Default Shipping Option");
    } else if (names.defaultName.empty()) {
        names.defaultName = _("Normal Shipping");
    }
}

void RequireOptionSwitched(ShippingNames& names) {
    if (names.requireOption) {
        if (names.optionNames[0].empty()) names.optionNames[0] = _("Default Shipping Option");
    } else if (NoOptionNamed(names)) {
        names.defaultName = _("Normal Shipping");
    }
}

}  // namespace vostrell
