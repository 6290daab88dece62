// Dates and money as the owner reads them in the window: in the form of the
// regional settings (the environment's LC_TIME and LC_MONETARY, read without
// changing the process's locale). Files, SQL and URLs never use these.
#pragma once

#include "foundation/MoneyHelpers.h"

#include <wx/string.h>

#include <ctime>
#include <functional>

namespace vostrell {

// The date and the time of day as the regional settings write them
// ("14.12.2026 09:32:57" under de_DE, "14/12/26 09:32:57" under es_ES).
wxString FormatRegionalDateTime(time_t when);

// Where the currency sign stands beside an amount.
struct CurrencyPlacement {
    bool before = true;   // in front of the number
    bool spaced = false;  // a no-break space between them
};
// The regional settings' placement as the environment names it (as
// setlocale(LC_ALL, "") would read it; the process's locale stays as it is).
// Unknown (the C locale): in front, without a space.
CurrencyPlacement ReadRegionalCurrencyPlacement();
// The placement ShownMoney uses, asked at every call (the language manager
// installs the regional one when it starts); empty: in front, no space.
typedef std::function<CurrencyPlacement()> CurrencyPlacementProvider;
void SetCurrencyPlacementProvider(CurrencyPlacementProvider provider);
CurrencyPlacement GetCurrencyPlacement();

// A price as the window shows it with the shop's currency sign: the whole
// part grouped with the regional settings' thousands separator
// (GetThousandsCharacter), and the sign placed as they place it
// (GetCurrencyPlacement: after the number, beyond a no-break space, under
// de_DE: "1.234,50 €"; in front under en_US and C: "€1,234.50"). A symbol
// whose character next to the number is no currency sign (a word or a code:
// "CHF", "zł", "$C") stands beyond a no-break space wherever it is placed
// ("CHF 8.95" under C), as the shipped themes write it; a sign keeps to the
// placement ("AU$8.95"). A minus sign stands in front of both. `priceText`
// is a price in the fields' form ("1234,50", also as far as it is typed:
// "12,5"); it is shown, never read.
wxString ShownMoney(const wxString& priceText, const wxString& symbol);
wxString ShownMoney(MoneyAmount amount, const wxString& symbol);

}  // namespace vostrell
