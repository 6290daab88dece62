#include "foundation/RegionalForms.h"
#include "foundation/TextHelpers.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace vostrell {
namespace {

// The window's money: the whole part grouped in threes from the right with
// the regional thousands separator, the decimals as they stand (also while
// a price is still being typed), the sign of a negative amount in front of
// the currency, the currency where the regional settings place it.
TEST(ShownMoneyTest, GroupsTheWholePartAndPlacesTheCurrency) {
    const struct {
        wxChar decimal, thousands;
        CurrencyPlacement placement;
        const wchar_t* text;
        const wchar_t* shown;
    } cases[] = {
        {',', '.', {false, true}, L"1234,50", L"1.234,50\u00A0\u20AC"},
        {',', '.', {false, true}, L"1234567,00", L"1.234.567,00\u00A0\u20AC"},
        {',', '.', {false, true}, L"123,00", L"123,00\u00A0\u20AC"},
        {',', '.', {false, true}, L"-1234,50", L"-1.234,50\u00A0\u20AC"},
        {',', '.', {false, true}, L"12,5", L"12,5\u00A0\u20AC"},        // being typed
        {',', '.', {false, true}, L"1.234,50", L"1.234,50\u00A0\u20AC"}, // grouped already
        {'.', ',', {true, false}, L"999999.99", L"\u20AC999,999.99"},
        {'.', ',', {true, false}, L"-10.00", L"-\u20AC10.00"},
        {'.', 0, {true, false}, L"1234.50", L"\u20AC1234.50"},          // no grouping (C)
        {'.', ',', {true, false}, L"", L"\u20AC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.text).utf8_str().data());
        SetDecimalCharacterProvider([&c] { return c.decimal; });
        SetThousandsCharacterProvider([&c] { return c.thousands; });
        SetCurrencyPlacementProvider([&c] { return c.placement; });
        EXPECT_EQ(wxString(c.shown), ShownMoney(c.text, wxT("\u20AC")));
    }
    SetDecimalCharacterProvider({});
    SetThousandsCharacterProvider({});
    SetCurrencyPlacementProvider({});
    EXPECT_EQ(wxT("$1234.50"), ShownMoney(MoneyAmount(123450), wxT("$")));
}

// Every currency of the shop under regional settings that put it in front
// (C, Swiss German with a space) and after the number (German with a space,
// Greek without): a sign ("$", "€", "AU$") keeps to the placement, a word or
// a code ("CHF", "zł", "kr") stands apart from the number on either side,
// as the themes write prices in the preview. '_' stands for the no-break
// space.
TEST(ShownMoneyTest, ACurrencyWrittenAsAWordStandsApartFromTheNumber) {
    const struct {
        const wchar_t* region;
        wxChar decimal;
    } regions[] = {{L"C.UTF-8", '.'}, {L"de_DE.UTF-8", ','}, {L"el_GR.UTF-8", ','}, {L"de_CH.UTF-8", '.'}};
    const struct {
        const char* code;
        const wchar_t* shown[4];  // in the regions' order
    } currencies[] = {
        {"USD", {L"$8.95", L"8,95_$", L"8,95$", L"$_8.95"}},
        {"EUR", {L"\u20AC8.95", L"8,95_\u20AC", L"8,95\u20AC", L"\u20AC_8.95"}},
        {"GBP", {L"\u00A38.95", L"8,95_\u00A3", L"8,95\u00A3", L"\u00A3_8.95"}},
        {"JPY", {L"\u00A58.95", L"8,95_\u00A5", L"8,95\u00A5", L"\u00A5_8.95"}},
        {"CAD", {L"$C_8.95", L"8,95_$C", L"8,95$C", L"$C_8.95"}},
        {"AUD", {L"AU$8.95", L"8,95_AU$", L"8,95_AU$", L"AU$_8.95"}},
        {"NZD", {L"NZ$8.95", L"8,95_NZ$", L"8,95_NZ$", L"NZ$_8.95"}},
        {"CHF", {L"CHF_8.95", L"8,95_CHF", L"8,95_CHF", L"CHF_8.95"}},
        {"HKD", {L"HK$8.95", L"8,95_HK$", L"8,95_HK$", L"HK$_8.95"}},
        {"SGD", {L"S$8.95", L"8,95_S$", L"8,95_S$", L"S$_8.95"}},
        {"SEK", {L"kr_8.95", L"8,95_kr", L"8,95_kr", L"kr_8.95"}},
        {"DKK", {L"Dkr_8.95", L"8,95_Dkr", L"8,95_Dkr", L"Dkr_8.95"}},
        {"PLN", {L"z\u0142_8.95", L"8,95_z\u0142", L"8,95_z\u0142", L"z\u0142_8.95"}},
        {"NOK", {L"kr_8.95", L"8,95_kr", L"8,95_kr", L"kr_8.95"}},
        {"HUF", {L"Ft_8.95", L"8,95_Ft", L"8,95_Ft", L"Ft_8.95"}},
        {"CZK", {L"K\u010D_8.95", L"8,95_K\u010D", L"8,95_K\u010D", L"K\u010D_8.95"}},
        {"ILS", {L"\u20AA8.95", L"8,95_\u20AA", L"8,95\u20AA", L"\u20AA_8.95"}},
        {"MXN", {L"Mex$8.95", L"8,95_Mex$", L"8,95_Mex$", L"Mex$_8.95"}},
    };
    SetThousandsCharacterProvider({});
    for (size_t r = 0; r < sizeof(regions) / sizeof(regions[0]); ++r) {
        SCOPED_TRACE(wxString(regions[r].region).utf8_str().data());
        test::ScopedEnv region(wxT("LC_ALL"), regions[r].region);
        const CurrencyPlacement placement = ReadRegionalCurrencyPlacement();
        const wxChar decimal = regions[r].decimal;
        SetDecimalCharacterProvider([decimal] { return decimal; });
        SetCurrencyPlacementProvider([placement] { return placement; });
        for (size_t index = 0; index < sizeof(currencies) / sizeof(currencies[0]); ++index) {
            SCOPED_TRACE(currencies[index].code);
            ASSERT_EQ(wxString(currencies[index].code), GetCurrencyCode(int(index)));
            wxString expected(currencies[index].shown[r]);
            expected.Replace(wxT("_"), wxString(wxChar(0x00A0)));
            EXPECT_EQ(expected, ShownMoney(MoneyAmount(895), GetCurrencySymbol(int(index))));
        }
    }
    // A minus sign stands in front of the word and its space; a symbol that
    // brings its own space gets no second one.
    SetDecimalCharacterProvider({});
    SetCurrencyPlacementProvider({});
    EXPECT_EQ(wxT("-CHF\u00A08.95"), ShownMoney(MoneyAmount(-895), wxT("CHF")));
    EXPECT_EQ(wxT("CHF 8.95"), ShownMoney(MoneyAmount(895), wxT("CHF ")));
    SetCurrencyPlacementProvider([] { return CurrencyPlacement{false, false}; });
    EXPECT_EQ(wxT("-8.95\u00A0z\u0142"), ShownMoney(MoneyAmount(-895), wxT("z\u0142")));
    SetCurrencyPlacementProvider({});
}

TEST(RegionalFormsTest, CurrencyPlacementAndDatesFollowTheEnvironment) {
    const struct {
        const wchar_t* region;
        bool before, spaced;
        const wchar_t* date;  // 14 December 2026, 09:32:57 local time
    } cases[] = {
        {L"de_DE.UTF-8", false, true, L"14.12.2026 09:32:57"},
        {L"es_ES.UTF-8", false, true, L"14/12/26 09:32:57"},
        {L"en_US.UTF-8", true, false, L"12/14/2026 09:32:57 AM"},
        {L"C.UTF-8", true, false, L"12/14/26 09:32:57"},
    };
    struct tm when = {};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 14;
    when.tm_hour = 9;
    when.tm_min = 32;
    when.tm_sec = 57;
    when.tm_isdst = -1;
    const time_t at = mktime(&when);
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.region).utf8_str().data());
        test::ScopedEnv region(wxT("LC_ALL"), c.region);
        const CurrencyPlacement placement = ReadRegionalCurrencyPlacement();
        EXPECT_EQ(c.before, placement.before);
        EXPECT_EQ(c.spaced, placement.spaced);
        EXPECT_EQ(wxString(c.date), FormatRegionalDateTime(at));
    }
}

}  // namespace
}  // namespace vostrell
