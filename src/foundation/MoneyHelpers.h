// Money amounts and decimal values as the owner types and sees them, the
// program's version text and label ampersands.
//
// The decimal character is the interface language's (the language manager
// installs a provider for it); until one is installed it is '.'. The C
// locale is never consulted or changed. Texts written to files, SQL and
// URLs pass '.' explicitly.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <functional>

namespace vostrell {

// A whole number of hundredths of the currency unit (1250 is 12.50).
// Discounts, shipping and handling charges and weights use the same form.
typedef int64_t MoneyAmount;

// A fixed-point number: all digits in value, the last `digits` of them
// after the separator (7.25 is {725, 2}).
struct DecimalValue {
    int64_t value = 0;
    int32_t digits = 0;
};

const int kVersionMajor = 3;
const int kVersionMinor = 5;
const int kVersionBuild = 2357;

// The decimal character, asked at every call of the helpers below.
typedef std::function<wxChar()> DecimalCharacterProvider;
void SetDecimalCharacterProvider(DecimalCharacterProvider provider);  // empty: '.'
wxChar GetDecimalCharacter();
// The thousands separator of the regional settings, which a typed number may
// group its whole part with; 0 when there is none or it is the decimal
// character.
void SetThousandsCharacterProvider(DecimalCharacterProvider provider);  // empty: none
wxChar GetThousandsCharacter();
// The decimal character the interface language writes numbers with (a comma
// in German and Spanish); the owner may type it for the decimal point where
// the regional settings cannot take it for a thousands separator.
void SetInterfaceDecimalCharacterProvider(DecimalCharacterProvider provider);  // empty: '.'
wxChar GetInterfaceDecimalCharacter();

// "12.5" is 1250, "-3.25" is -325, "abc" is 0. Digits beyond the second
// after the separator are cut off ("12.345" is 1234).
MoneyAmount ParsePrice(const wxString& text);
MoneyAmount ParsePrice(const wxString& text, wxChar separator);
// 1250 is "12.50", 5 is "0.05", -5 is "-0.05"; no digit grouping.
wxString FormatPrice(MoneyAmount amount);
wxString FormatPrice(MoneyAmount amount, wxChar separator);

// {725, 2} is "7.25", {5, 2} is "0.05", {12, 0} is "12.".
wxString FormatDecimalValue(const DecimalValue& value);
wxString FormatDecimalValue(const DecimalValue& value, wxChar separator);
// The value's digits with its sign, as project files store it ("725").
wxString DecimalValueToRawString(const DecimalValue& value);

// Doubles every '&' so a control label shows it instead of a shortcut.
wxString EscapeAmpersands(const wxString& text);

// "3.5.2357", or the translated "Version 3.5, Build 2357".
wxString GetVersionString(bool shortForm);

}  // namespace vostrell
