#include "foundation/RegionalForms.h"

#include <wx/strconv.h>
#include <wx/wxcrt.h>

#include <clocale>
#include <langinfo.h>
#include <locale.h>
#include <utility>

namespace vostrell {

namespace {

wxString LocaleText(const char* text, const char* codeset) {
    if (!text || !*text) return wxString();
    wxString converted;
    if (codeset && *codeset) converted = wxString(text, wxCSConv(codeset));
    if (converted.empty()) converted = wxString(text, wxConvUTF8);
    return converted;
}

// The signs that stand for a currency by themselves ("$", "€", "£", "¥"):
// the Unicode currency symbols, the same set the shipped themes use.
bool IsCurrencySign(wxUniChar c) {
    static const wchar_t kSigns[] = L"$\u00A2\u00A3\u00A4\u00A5\u058F\u060B\u09F2\u09F3\u09FB\u0AF1\u0BF9\u0E3F\u17DB"
                                    L"\uFDFC\uFE69\uFF04\uFFE0\uFFE1\uFFE5\uFFE6";
    const wxUint32 code = c.GetValue();
    if (code >= 0x20A0 && code <= 0x20BF) return true;
    for (const wchar_t* sign = kSigns; *sign; ++sign)
        if (wxUint32(*sign) == code) return true;
    return false;
}

CurrencyPlacementProvider& PlacementProvider() {
    static CurrencyPlacementProvider provider;
    return provider;
}

}  // namespace

CurrencyPlacement ReadRegionalCurrencyPlacement() {
    CurrencyPlacement place;
    locale_t regional = newlocale(LC_MONETARY_MASK, "", (locale_t)0);
    if (!regional) return place;
    const char* precedes = nl_langinfo_l(P_CS_PRECEDES, regional);
    const char* space = nl_langinfo_l(P_SEP_BY_SPACE, regional);
    // CHAR_MAX stands for "unknown" (the C locale): in front, as ever.
    if (precedes && (*precedes == 0 || *precedes == 1)) place.before = *precedes == 1;
    if (space && (*space == 1 || *space == 2)) place.spaced = true;
    freelocale(regional);
    return place;
}

void SetCurrencyPlacementProvider(CurrencyPlacementProvider provider) { PlacementProvider() = std::move(provider); }

CurrencyPlacement GetCurrencyPlacement() {
    const CurrencyPlacementProvider& provider = PlacementProvider();
    return provider ? provider() : CurrencyPlacement();
}

wxString FormatRegionalDateTime(time_t when) {
    struct tm local;
    if (!localtime_r(&when, &local)) return wxString();
    locale_t regional = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", (locale_t)0);
    if (!regional) regional = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "C", (locale_t)0);
    if (!regional) return wxString();
    char buffer[256];
    const size_t length = strftime_l(buffer, sizeof(buffer), "%x %X", &local, regional);
    const wxString text = length ? LocaleText(buffer, nl_langinfo_l(CODESET, regional)) : wxString();
    freelocale(regional);
    return text;
}

wxString ShownMoney(const wxString& priceText, const wxString& symbol) {
    wxString text = priceText;
    const bool negative = text.StartsWith(wxT("-"));
    if (negative) text.erase(0, 1);
    const wxChar decimal = GetDecimalCharacter();
    const wxChar thousands = GetThousandsCharacter();
    const size_t at = text.find(decimal);
    wxString whole = at == wxString::npos ? text : text.substr(0, at);
    const wxString rest = at == wxString::npos ? wxString() : text.substr(at);
    if (thousands) {
        whole.Replace(wxString(thousands), wxString());
        bool digits = !whole.empty();
        for (wxUniChar c : whole) digits = digits && c >= '0' && c <= '9';
        if (digits)
            for (size_t i = whole.length(); i > 3; i -= 3) whole.insert(i - 3, 1, thousands);
    }
    const wxString number = whole + rest;
    wxString shown;
    if (symbol.empty()) {
        shown = number;
    } else {
        // A sign touches the number where the regional settings let it
        // ("$8.95", "AU$8.95", "8,95€"); a currency written as a word or a
        // code ("CHF", "zł", "kr", "$C") never runs into it, on either side.
        const CurrencyPlacement place = GetCurrencyPlacement();
        const wxUniChar touching = place.before ? symbol.Last() : symbol[0];
        const bool apart = place.spaced || !IsCurrencySign(touching);
        const wxString space = apart && !wxIsspace(touching) ? wxString(wxChar(0x00A0)) : wxString();
        shown = place.before ? symbol + space + number : number + space + symbol;
    }
    return negative ? wxT("-") + shown : shown;
}

wxString ShownMoney(MoneyAmount amount, const wxString& symbol) { return ShownMoney(FormatPrice(amount), symbol); }

}  // namespace vostrell
