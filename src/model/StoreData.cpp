#include "model/StoreData.h"

#include <wx/intl.h>

namespace vostrell {

namespace {

// Every rate of a new shop: zero with four decimals.
DecimalValue ZeroRate() {
    DecimalValue rate;
    rate.value = 0;
    rate.digits = 4;
    return rate;
}

}  // namespace

StoreData::StoreData()
    : weightUnit(wxT("lbs")),
      hostingProvider(_("Other")),
      website(wxT("http://")),
      defaultTaxCategory(_("None")),
      defaultShippingName(_("Normal Shipping")),
      outputMode(wxT("php")) {
    // The tax table is keyed by the same (translated) names that the
    // location and category lists show, so that a new shop's lists and
    // rates agree in every language.
    const wxString international = _("International");
    const wxString merchandise = _("Merchandise");
    const wxString none = _("None");
    taxes[international][merchandise] = ZeroRate();
    taxes[international][none] = ZeroRate();
    locations.push_back(international);
    defaultLocation = international;
    taxCategories.push_back(merchandise);
    taxCategories.push_back(none);
    taxRates.push_back(ZeroRate());
    shippingTaxes[international] = ZeroRate();
    extraShippings.resize(3);

    static const wxChar* const cardImages[] = {
        wxT("tbdata/images/Visa.png"),          wxT("tbdata/images/MasterCard.png"),
        wxT("tbdata/images/AmericanExpress.png"), wxT("tbdata/images/Discover.png"),
        wxT("tbdata/images/DinnersClub.png"),   wxT("tbdata/images/JCB.png"),
        wxT("tbdata/images/echeck.png"),        wxT("tbdata/images/Maestro.png")};
    int32_t index = 0;
    for (const wxChar* image : cardImages) {
        CreditCard card;
        card.image = image;
        card.accepted = false;
        creditCards[index++] = card;
    }
}

wxString StoreData::CartLocation() const {
    for (const wxString& location : locations) {
        if (location == defaultLocation) return location;
    }
    return locations.empty() ? wxString() : locations.front();
}

}  // namespace vostrell
