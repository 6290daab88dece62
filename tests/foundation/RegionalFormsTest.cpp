#include "foundation/RegionalForms.h"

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
