#include "foundation/MoneyHelpers.h"

#include "foundation/TextHelpers.h"

#include <wx/intl.h>

namespace vostrell {

namespace {

DecimalCharacterProvider& Provider() {
    static DecimalCharacterProvider provider;
    return provider;
}

DecimalCharacterProvider& ThousandsProvider() {
    static DecimalCharacterProvider provider;
    return provider;
}

DecimalCharacterProvider& InterfaceDecimalProvider() {
    static DecimalCharacterProvider provider;
    return provider;
}

// Splits a price text at the first separator. The fraction keeps its
// leading digits only and is brought to exactly two: none become "00", one
// gets a "0" appended, further digits are cut off (hundredths are all a
// price holds).
void SplitPrice(const wxString& text, wxChar separator, wxString& whole, wxString& fraction) {
    const int at = text.Find(separator);
    wxString rest;
    if (at == wxNOT_FOUND) {
        whole = text;
    } else {
        whole = text.Left(at);
        rest = text.Mid(at + 1);
    }
    fraction.clear();
    for (wxUniChar c : rest) {
        if (c < '0' || c > '9' || fraction.length() == 2) break;
        fraction += c;
    }
    while (fraction.length() < 2) fraction += '0';
}

wxString Magnitude(int64_t value) {
    // Through unsigned so that the smallest 64-bit value has a magnitude too.
    const uint64_t magnitude =
        value < 0 ? static_cast<uint64_t>(0) - static_cast<uint64_t>(value) : value;
    return wxString::Format(wxT("%llu"), static_cast<unsigned long long>(magnitude));
}

}  // namespace

void SetDecimalCharacterProvider(DecimalCharacterProvider provider) {
    Provider() = std::move(provider);
}

wxChar GetDecimalCharacter() {
    const DecimalCharacterProvider& provider = Provider();
    if (!provider) return wxT('.');
    const wxChar c = provider();
    return c ? c : wxT('.');
}

void SetThousandsCharacterProvider(DecimalCharacterProvider provider) {
    ThousandsProvider() = std::move(provider);
}

wxChar GetThousandsCharacter() {
    const DecimalCharacterProvider& provider = ThousandsProvider();
    if (!provider) return 0;
    const wxChar c = provider();
    // A separator that reads as a digit, a sign or the decimal character
    // would make numbers ambiguous.
    if (c == GetDecimalCharacter() || (c >= '0' && c <= '9') || c == '-' || c == '+') return 0;
    return c;
}

void SetInterfaceDecimalCharacterProvider(DecimalCharacterProvider provider) {
    InterfaceDecimalProvider() = std::move(provider);
}

wxChar GetInterfaceDecimalCharacter() {
    const DecimalCharacterProvider& provider = InterfaceDecimalProvider();
    const wxChar c = provider ? provider() : wxChar(0);
    return c ? c : wxT('.');
}

MoneyAmount ParsePrice(const wxString& text) { return ParsePrice(text, GetDecimalCharacter()); }

MoneyAmount ParsePrice(const wxString& text, wxChar separator) {
    wxString whole, fraction;
    SplitPrice(text, separator, whole, fraction);
    return StringToInt64(whole + fraction);
}

wxString FormatPrice(MoneyAmount amount) { return FormatPrice(amount, GetDecimalCharacter()); }

wxString FormatPrice(MoneyAmount amount, wxChar separator) {
    wxString digits = Magnitude(amount);
    while (digits.length() < 3) digits.Prepend(wxT("0"));
    digits.insert(digits.length() - 2, 1, separator);
    if (amount < 0) digits.Prepend(wxT("-"));
    return digits;
}

wxString FormatDecimalValue(const DecimalValue& value) {
    return FormatDecimalValue(value, GetDecimalCharacter());
}

wxString FormatDecimalValue(const DecimalValue& value, wxChar separator) {
    const size_t decimals = value.digits > 0 ? static_cast<size_t>(value.digits) : 0;
    wxString digits = Magnitude(value.value);
    // At least one digit stands before the separator.
    if (decimals >= digits.length()) digits.Prepend(wxString(wxT('0'), decimals - digits.length() + 1));
    digits.insert(digits.length() - decimals, 1, separator);
    if (value.value < 0) digits.Prepend(wxT("-"));
    return digits;
}

wxString DecimalValueToRawString(const DecimalValue& value) {
    return wxString::Format(wxT("%lld"), static_cast<long long>(value.value));
}

wxString EscapeAmpersands(const wxString& text) {
    wxString result = text;
    result.Replace(wxT("&"), wxT("&&"));
    return result;
}

wxString GetVersionString(bool shortForm) {
    if (shortForm)
        return wxString::Format(wxT("%d.%d.%d"), kVersionMajor, kVersionMinor, kVersionBuild);
    return _("Version") + _(" ") +
           wxString::Format(wxT("%d.%d, Build %d"), kVersionMajor, kVersionMinor, kVersionBuild);
}

}  // namespace vostrell
