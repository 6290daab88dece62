// The shop-wide record and its parts. ProjectManager holds the current one;
// the generator works on a copy taken when a generation starts.
#pragma once

#include "foundation/MoneyHelpers.h"

#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <vector>

namespace vostrell {

// One additional shipping method of the shop.
struct ExtraShipping {
    wxString description;
    int64_t amount = 0;
    int32_t type = 0;  // entry of the "How to Apply Shipping:" list
};

// One card logo offered by the shop.
struct CreditCard {
    wxString image;  // archive path of the logo
    bool accepted = false;
};

// The category of untaxed goods. It is stored under one name, "None",
// whatever the language of the interface that made the shop, and shown in
// the interface's language.
extern const wxChar* const kNoTaxCategory;
// Whether the name stands for the untaxed category: "None", or the name a
// shop made in German or Spanish stored for it ("Keine", "Ninguno"), or its
// name in the interface's language.
bool IsNoTaxCategory(const wxString& name);
// The name a category is kept under: kNoTaxCategory for the untaxed one,
// any other name unchanged.
wxString StoredTaxCategory(const wxString& name);
// The name the windows show: the untaxed category translated.
wxString TaxCategoryLabel(const wxString& name);

// The shop-wide record.
struct StoreData {
    StoreData();

    // The cart's starting location: the chosen one while the list holds
    // it, else the first of the list (empty without locations).
    wxString CartLocation() const;

    wxString name;
    int32_t currency = 0;  // index into the currency table, 0 USD
    wxString payPalEmail;
    wxString payPalPassword;
    wxString payPalCredentials;
    wxImage logo;
    wxString logoFile;  // empty: no logo
    wxString footer;
    wxString style;  // chosen template
    wxString projectPath;
    wxString keywords;
    wxString description;
    wxString weightUnit;
    wxString hostingProvider;
    int32_t shopPageOption = 0;
    int32_t shopPageListItems = 0;
    int32_t listedCategory = -1;
    int32_t shopPageListCategories = 0;
    int32_t categoryPageOption = 0;
    int32_t homePageOption = 0;
    wxString website;
    bool staticPagesHome = false;
    wxString headerText;
    std::map<wxString, std::map<wxString, DecimalValue>> taxes;  // location -> category -> rate
    std::vector<wxString> locations;
    std::vector<wxString> taxCategories;
    std::vector<DecimalValue> taxRates;
    std::map<wxString, DecimalValue> shippingTaxes;  // location -> rate
    wxString defaultTaxCategory;
    // The location the live shop's cart starts with until the customer
    // chooses one; the owner picks it (a new shop: "International").
    wxString defaultLocation;
    std::vector<ExtraShipping> extraShippings;
    wxString defaultShippingName;
    int64_t defaultShipProd = 0;
    int64_t defaultHandProd = 0;
    int64_t defaultShipAmount = 0;
    bool forceShipping = false;
    std::map<int32_t, CreditCard> creditCards;
    bool navigateStayOnPage = false;
    wxString applicationName;
    wxString applicationVersion;
    wxString homeText;
    bool showStarredGroups = false;
    wxString outputMode;  // "php" or "html"
    std::vector<DecimalValue> legacyTaxAmounts;
};

}  // namespace vostrell
