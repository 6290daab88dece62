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

const wxChar* const kNoTaxCategory = wxT("None");

bool IsNoTaxCategory(const wxString& name) {
    for (const wxChar* stored : {kNoTaxCategory, wxT("Keine"), wxT("Ninguno")})
        if (name == stored) return true;
    return name == _("None");
}

wxString StoredTaxCategory(const wxString& name) { return IsNoTaxCategory(name) ? wxString(kNoTaxCategory) : name; }

wxString TaxCategoryLabel(const wxString& name) { return IsNoTaxCategory(name) ? _("None") : name; }

StoreData::StoreData()
    : weightUnit(wxT("lbs")),
      hostingProvider(_("Other")),
      website(wxT("http://")),
      defaultTaxCategory(kNoTaxCategory),
      defaultShippingName(_("Normal Shipping")),
      outputMode(wxT("php")) {
    // The tax table is keyed by the same names that the location and
    // category lists hold, so that a new shop's lists and rates agree in
    // every language.
    const wxString international = _("International");
    const wxString merchandise = _("Merchandise");
    const wxString none = kNoTaxCategory;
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
