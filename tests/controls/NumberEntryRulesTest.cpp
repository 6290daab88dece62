// The numeric fields' one rule and one reader, as tables over every
// interface language (English, German, Spanish) and regional settings
// (en_US, de_DE, es_ES, C.UTF-8).
#include "controls/NumberEntryRules.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/translation.h>

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace vostrell {
namespace {

struct Region {
    const char* name;
    wxChar decimal;
    wxChar thousands;
};
const Region kRegions[] = {
    {"en_US.UTF-8", '.', ','},
    {"de_DE.UTF-8", ',', '.'},
    {"es_ES.UTF-8", ',', '.'},
    {"C.UTF-8", '.', 0},
};

struct Language {
    const char* name;
    wxChar decimal;
};
const Language kLanguages[] = {{"English", '.'}, {"German", ','}, {"Spanish", ','}};

NumberSeparators SeparatorsOf(const Region& region, const Language& language) {
    NumberSeparators separators;
    separators.decimal = region.decimal;
    separators.thousands = region.thousands;
    separators.interfaceDecimal = language.decimal;
    return separators;
}

// The table's regions are those the system reports.
TEST(NumberEntryRules, RegionsAreTheSystemsOwn) {
    for (const Region& region : kRegions) {
        locale_t regional = newlocale(LC_NUMERIC_MASK, region.name, (locale_t)0);
        ASSERT_TRUE(regional) << region.name << " is not generated";
        const char* decimal = nl_langinfo_l(RADIXCHAR, regional);
        const char* thousands = nl_langinfo_l(THOUSEP, regional);
        EXPECT_EQ(region.decimal, wxChar(decimal[0])) << region.name;
        EXPECT_EQ(region.thousands, wxChar(thousands[0])) << region.name;
        freelocale(regional);
    }
}

// What a field makes of a text: Value (read), Unfinished (kept while
// typing, put back when left) or Refused with a notice.
struct Outcome {
    NumberCheck::Verdict verdict;
    NumberNotice notice;
    int64_t value;
};
Outcome Value(int64_t value) { return Outcome{NumberCheck::Accepted, NumberNotice::None, value}; }
Outcome Unfinished() { return Outcome{NumberCheck::Unfinished, NumberNotice::None, 0}; }
Outcome Refused(NumberNotice notice) { return Outcome{NumberCheck::Refused, notice, 0}; }

struct Row {
    NumberKind kind;
    int digits;
    int64_t maximum;
    const wchar_t* text;
    // en_US, de_DE, es_ES, C.UTF-8 with an English interface, C.UTF-8 with a
    // German or Spanish one. The interface's comma under en_US, and its full
    // stop under de_DE and es_ES, is the thousands separator there: the
    // language changes nothing.
    Outcome outcome[5];
};

TEST(NumberEntryRules, EveryLanguageOnEveryRegion) {
    using N = NumberNotice;
    const Outcome useDecimal = Refused(N::UseDecimalCharacter);
    const Row rows[] = {
        {NumberKind::Money, 2, -1, L"12", {Value(1200), Value(1200), Value(1200), Value(1200), Value(1200)}},
        {NumberKind::Money, 2, -1, L"", {Value(0), Value(0), Value(0), Value(0), Value(0)}},
        {NumberKind::Money, 2, -1, L"12.5", {Value(1250), Unfinished(), Unfinished(), Value(1250), Value(1250)}},
        // "1,95" in Retail Price: under C.UTF-8 a German or Spanish owner's
        // comma is the decimal point, an English owner's is refused (and not
        // left out, which made 195.00).
        {NumberKind::Money, 2, -1, L"1,95", {Unfinished(), Value(195), Value(195), useDecimal, Value(195)}},
        {NumberKind::Money, 2, -1, L"1,950", {Value(195000), Refused(N::TooManyDecimals), Refused(N::TooManyDecimals),
                                              useDecimal, Refused(N::TooManyDecimals)}},
        {NumberKind::Money, 2, -1, L"1.950,00", {Refused(N::TooManyDecimals), Value(195000), Value(195000),
                                                 Refused(N::TooManyDecimals), Refused(N::SecondDecimal)}},
        {NumberKind::Money, 2, -1, L"1,234.5", {Value(123450), Refused(N::TooManyDecimals),
                                                Refused(N::TooManyDecimals), useDecimal, Refused(N::SecondDecimal)}},
        {NumberKind::Money, 2, -1, L"-3", {Refused(N::Negative), Refused(N::Negative), Refused(N::Negative),
                                           Refused(N::Negative), Refused(N::Negative)}},
        {NumberKind::Money, 2, -1, L"12.345", {Refused(N::TooManyDecimals), Value(1234500), Value(1234500),
                                               Refused(N::TooManyDecimals), Refused(N::TooManyDecimals)}},
        {NumberKind::Money, 2, -1, L"1,2,3", {Refused(N::Thousands), Refused(N::SecondDecimal),
                                              Refused(N::SecondDecimal), useDecimal, Refused(N::SecondDecimal)}},
        {NumberKind::Money, 2, -1, L"12a", {Refused(N::DigitsOnly), Refused(N::DigitsOnly), Refused(N::DigitsOnly),
                                           Refused(N::DigitsOnly), Refused(N::DigitsOnly)}},
        {NumberKind::Money, 2, 99999, L"1000", {Refused(N::TooLarge), Refused(N::TooLarge), Refused(N::TooLarge),
                                                Refused(N::TooLarge), Refused(N::TooLarge)}},
        // A discount of 2,5 is two and a half, not 25.
        {NumberKind::Money, 2, -1, L"2,5", {Unfinished(), Value(250), Value(250), useDecimal, Value(250)}},
        // Whole numbers refuse a decimal character at the key.
        {NumberKind::Whole, 0, -1, L"7,5", {Unfinished(), Refused(N::WholeOnly), Refused(N::WholeOnly),
                                            Refused(N::WholeOnly), Refused(N::WholeOnly)}},
        {NumberKind::Whole, 0, -1, L"7.5", {Refused(N::WholeOnly), Unfinished(), Unfinished(), Refused(N::WholeOnly),
                                            Refused(N::WholeOnly)}},
        {NumberKind::Whole, 0, -1, L"1.234,5", {Refused(N::WholeOnly), Refused(N::WholeOnly), Refused(N::WholeOnly),
                                                Refused(N::WholeOnly), Refused(N::WholeOnly)}},
        {NumberKind::Whole, 0, -1, L"1.234", {Refused(N::WholeOnly), Value(1234), Value(1234), Refused(N::WholeOnly),
                                              Refused(N::WholeOnly)}},
        {NumberKind::Whole, 0, -1, L"-3", {Refused(N::Negative), Refused(N::Negative), Refused(N::Negative),
                                           Refused(N::Negative), Refused(N::Negative)}},
        // Ports: digits only, never grouped, 1 to 65535.
        {NumberKind::Port, 0, -1, L"2121", {Value(2121), Value(2121), Value(2121), Value(2121), Value(2121)}},
        {NumberKind::Port, 0, -1, L"1,95", {Refused(N::PortRange), Refused(N::PortRange), Refused(N::PortRange),
                                            Refused(N::PortRange), Refused(N::PortRange)}},
        {NumberKind::Port, 0, -1, L"2.121", {Refused(N::PortRange), Refused(N::PortRange), Refused(N::PortRange),
                                             Refused(N::PortRange), Refused(N::PortRange)}},
        {NumberKind::Port, 0, -1, L"65536", {Refused(N::PortRange), Refused(N::PortRange), Refused(N::PortRange),
                                             Refused(N::PortRange), Refused(N::PortRange)}},
        {NumberKind::Port, 0, -1, L"-21", {Refused(N::Negative), Refused(N::Negative), Refused(N::Negative),
                                           Refused(N::Negative), Refused(N::Negative)}},
        // A tax rate with four decimals: "7.25" under de_DE is no rate (the
        // full stop groups thousands there), nor is "1,234.5".
        {NumberKind::Decimal, 4, 99999999, L"7.25", {Value(72500), Unfinished(), Unfinished(), Value(72500),
                                                     Value(72500)}},
        {NumberKind::Decimal, 4, 99999999, L"8,75", {Unfinished(), Value(87500), Value(87500), useDecimal,
                                                     Value(87500)}},
        {NumberKind::Decimal, 4, 99999999, L"1,234.5", {Value(12345000), Refused(N::UseDecimalCharacter),
                                                        Refused(N::UseDecimalCharacter), useDecimal,
                                                        Refused(N::SecondDecimal)}},
        {NumberKind::Decimal, 4, 99999999, L"7.12345", {Refused(N::TooManyDecimals), Refused(N::Thousands),
                                                        Refused(N::Thousands), Refused(N::TooManyDecimals),
                                                        Refused(N::TooManyDecimals)}},
    };
    for (const Row& row : rows) {
        for (size_t r = 0; r < 4; ++r) {
            for (const Language& language : kLanguages) {
                const size_t column = r == 3 && language.decimal == ',' ? 4 : r;
                const Outcome& expected = row.outcome[column];
                const NumberEntryRules rules(row.kind, row.digits, row.maximum, 0,
                                             SeparatorsOf(kRegions[r], language));
                SCOPED_TRACE(wxString::Format(wxT("\"%s\" kind %d under %s with %s"), row.text,
                                              static_cast<int>(row.kind), kRegions[r].name, language.name)
                                 .utf8_str()
                                 .data());
                const NumberCheck check = rules.Check(row.text);
                EXPECT_EQ(expected.verdict, check.verdict);
                EXPECT_EQ(expected.notice, check.notice);
                int64_t value = -1;
                EXPECT_EQ(expected.verdict == NumberCheck::Accepted, rules.Read(row.text, value));
                if (expected.verdict == NumberCheck::Accepted) {
                    EXPECT_EQ(expected.value, value);
                }
            }
        }
    }
}

// A fixed-point field character by character, with the decimal character of
// each case (and the interface's the same): what it takes, why it refuses.
TEST(NumberEntryRules, WhatADecimalFieldTakes) {
    using N = NumberNotice;
    struct Case {
        const wchar_t* text;
        int digits;
        wxChar decimal;
        NumberCheck::Verdict verdict;
        NumberNotice notice;
    } cases[] = {
        {L"12.34", 2, '.', NumberCheck::Accepted, N::None},
        {L"12.345", 2, '.', NumberCheck::Refused, N::TooManyDecimals},
        {L"9999.9999", 4, '.', NumberCheck::Accepted, N::None},
        {L"9999.99999", 4, '.', NumberCheck::Refused, N::TooManyDecimals},
        {L"1.2.", 2, '.', NumberCheck::Refused, N::SecondDecimal},
        {L"..", 2, '.', NumberCheck::Refused, N::SecondDecimal},
        {L"-5", 2, '.', NumberCheck::Refused, N::Negative},
        {L"+5", 2, '.', NumberCheck::Refused, N::DigitsOnly},
        {L"1e5", 2, '.', NumberCheck::Refused, N::DigitsOnly},
        {L"1 5", 2, '.', NumberCheck::Refused, N::Space},
        {L"", 2, '.', NumberCheck::Accepted, N::None},
        {L".", 2, '.', NumberCheck::Accepted, N::None},
        {L"12,5", 2, ',', NumberCheck::Accepted, N::None},
        {L"12.5", 2, ',', NumberCheck::Refused, N::UseDecimalCharacter},
        {L"\u0661\u0662", 2, '.', NumberCheck::Refused, N::DigitsOnly},  // Arabic-Indic digits
    };
    for (const Case& c : cases) {
        NumberSeparators separators;
        separators.decimal = separators.interfaceDecimal = c.decimal;
        const NumberEntryRules rules(NumberKind::Decimal, c.digits, -1, 0, separators);
        const NumberCheck check = rules.Check(c.text);
        EXPECT_EQ(c.verdict, check.verdict) << wxString(c.text);
        EXPECT_EQ(c.notice, check.notice) << wxString(c.text);
    }
}

// A thousands separator counts only where it can be one: before a group of
// exactly three digits of the whole part. Typed on its own it waits for its
// group; anything else that would make it no separator is refused, and a
// text still waiting is no number to leave with. The separators are left out
// when the number is read, and written where they group thousands.
TEST(NumberEntryRules, ThousandsSeparatorsOnlyWhereTheyCanBeOne) {
    const NumberCheck::Verdict A = NumberCheck::Accepted, R = NumberCheck::Refused, U = NumberCheck::Unfinished;
    struct Case {
        const wchar_t* text;
        wxChar decimal, thousands;
        NumberCheck::Verdict expected;
        int64_t hundredths;   // read, where accepted
        const wchar_t* left;  // written out when the field is left, where accepted
    } cases[] = {
        {L"1,950", '.', ',', A, 195000, L"1,950.00"},
        {L"1,950.5", '.', ',', A, 195050, L"1,950.50"},
        {L"12,345,678.25", '.', ',', A, 1234567825, L"12,345,678.25"},
        {L"1.950,75", ',', '.', A, 195075, L"1.950,75"},  // German regional settings
        {L"1,", '.', ',', U, 0, L""},
        {L"1,95", '.', ',', U, 0, L""},  // the German price typed on English settings
        {L"1,95.", '.', ',', R, 0, L""},
        {L"1,9500", '.', ',', R, 0, L""},
        {L"1,950,", '.', ',', U, 0, L""},
        {L"1,950,1", '.', ',', U, 0, L""},
        {L"1,,950", '.', ',', R, 0, L""},
        {L",950", '.', ',', R, 0, L""},
        {L"1234,567", '.', ',', R, 0, L""},
        {L"1.95,0", '.', ',', R, 0, L""},  // never in the fraction
        {L"-1,950", '.', ',', R, 0, L""},
        {L"1,950", '.', 0, R, 0, L""},     // no separator in the C settings
        {L"1950", '.', ',', A, 195000, L"1,950.00"},
        {L"99,999", '.', ',', A, 9999900, L"99,999.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.text).utf8_str().data());
        NumberSeparators separators;
        separators.decimal = separators.interfaceDecimal = c.decimal;
        separators.thousands = c.thousands;
        const NumberEntryRules rules(NumberKind::Money, 2, -1, 0, separators);
        EXPECT_EQ(c.expected, rules.Check(c.text).verdict);
        if (c.expected != A) continue;
        int64_t value = -1;
        EXPECT_TRUE(rules.Read(c.text, value));
        EXPECT_EQ(c.hundredths, value);
        EXPECT_EQ(wxString(c.left), rules.Leave(c.text, wxT("0.00")).text);
    }
    // A largest value keeps a text waiting for its group, and refuses one above it.
    const NumberEntryRules capped(NumberKind::Money, 2, 999999, 0, NumberSeparators{'.', ',', '.'});
    EXPECT_EQ(U, capped.Check(L"1,95").verdict);
    EXPECT_EQ(R, capped.Check(L"99,999").verdict);
}

// What leaving a field writes out: leading zeros dropped, the fraction
// padded to the field's decimals.
TEST(NumberEntryRules, LeavingWritesTheNumberOutInFull) {
    struct Case {
        const wchar_t* text;
        int digits;
        wxChar decimal;
        const wchar_t* expected;
    } cases[] = {
        {L"007.5", 4, '.', L"7.5000"},  {L"", 4, '.', L"0.0000"},
        {L".25", 4, '.', L"0.2500"},    {L"00.5", 4, '.', L"0.5000"},
        {L"000", 4, '.', L"0.0000"},    {L"12", 2, '.', L"12.00"},
        {L"100", 4, '.', L"100.0000"},  {L"9999.9999", 4, '.', L"9999.9999"},
        {L"0012,3", 4, ',', L"12,3000"}, {L"5", 0, '.', L"5"},
    };
    for (const Case& c : cases) {
        NumberSeparators separators;
        separators.decimal = separators.interfaceDecimal = c.decimal;
        const NumberEntryRules rules(NumberKind::Decimal, c.digits, -1, 0, separators);
        const NumberEntryRules::Leaving leaving = rules.Leave(c.text, wxT("1"));
        EXPECT_EQ(wxString(c.expected), leaving.text) << wxString(c.text);
        EXPECT_EQ(NumberNotice::None, leaving.notice) << wxString(c.text);
    }
}

// An amount left in a field is written as the product cards write money,
// with its thousands grouped, and so is a weight or a rate (whole numbers
// stay without separators); each is read back as the same number.
TEST(NumberEntryRules, AmountsAreWrittenWithTheirThousandsGrouped) {
    struct Case {
        NumberKind kind;
        wxChar decimal, thousands;
        int64_t value;
        const wchar_t* written;
    } cases[] = {
        {NumberKind::Money, ',', '.', 123450, L"1.234,50"},
        {NumberKind::Money, ',', '.', 0, L"0,00"},
        {NumberKind::Money, ',', '.', 99999, L"999,99"},
        {NumberKind::Money, ',', '.', 1234567825, L"12.345.678,25"},
        {NumberKind::Money, '.', ',', 100000, L"1,000.00"},
        {NumberKind::Money, '.', 0, 123450, L"1234.50"},  // the C settings group nothing
        {NumberKind::Decimal, ',', '.', 123450, L"1.234,50"},  // a weight, as prices
        {NumberKind::Decimal, ',', '.', 99999, L"999,99"},
        {NumberKind::Decimal, '.', ',', 1234567, L"12,345.67"},
        {NumberKind::Decimal, '.', 0, 123450, L"1234.50"},
        {NumberKind::Whole, ',', '.', 12345, L"12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.written).utf8_str().data());
        NumberSeparators separators;
        separators.decimal = separators.interfaceDecimal = c.decimal;
        separators.thousands = c.thousands;
        const NumberEntryRules rules(c.kind, 2, -1, 0, separators);
        EXPECT_EQ(wxString(c.written), rules.Written(c.value));
        int64_t read = -1;
        EXPECT_TRUE(rules.Read(c.written, read));
        EXPECT_EQ(c.value, read);
    }
    // A negative amount (a price after too large a discount) is only shown:
    // no separator follows its sign.
    NumberSeparators german;
    german.decimal = german.interfaceDecimal = ',';
    german.thousands = '.';
    const NumberEntryRules money(NumberKind::Money, 2, -1, 0, german);
    EXPECT_EQ(wxT("-1.234,50"), money.Written(-123450));
    EXPECT_EQ(wxT("-123,45"), money.Written(-12345));
}

// Where the regional settings group thousands with a space (fr_FR: the
// narrow no-break space), every space the owner can type (the space bar's,
// the no-break ones) is that separator, held to its groups of three like any
// other, and the field shows the region's own. Where they group otherwise, a
// space is refused for what it is, not as a wrong decimal character.
TEST(NumberEntryRules, ASpaceGroupsThousandsWhereTheRegionGroupsWithOne) {
    locale_t french = newlocale(LC_NUMERIC_MASK, "fr_FR.UTF-8", (locale_t)0);
    ASSERT_TRUE(french) << "fr_FR.UTF-8 is not generated";
    EXPECT_EQ(wxString(wxT("\u202F")), wxString::FromUTF8(nl_langinfo_l(THOUSEP, french)));
    freelocale(french);

    const wxChar narrow = 0x202F;
    const NumberSeparators fr{',', narrow, '.'};  // English interface on fr_FR
    const NumberSeparators de{',', '.', ','};
    const NumberSeparators c{'.', 0, ','};
    using N = NumberNotice;
    const NumberCheck::Verdict A = NumberCheck::Accepted, R = NumberCheck::Refused, U = NumberCheck::Unfinished;
    struct Case {
        NumberSeparators separators;
        NumberKind kind;
        int digits;
        const wchar_t* text;
        NumberCheck::Verdict verdict;
        NumberNotice notice;
        int64_t value;  // where accepted
    } cases[] = {
        {fr, NumberKind::Money, 2, L"1 234,5", A, N::None, 123450},
        {fr, NumberKind::Money, 2, L"12 500", A, N::None, 1250000},
        {fr, NumberKind::Money, 2, L"1\u00A0234,50", A, N::None, 123450},
        {fr, NumberKind::Money, 2, L"1\u202F234,50", A, N::None, 123450},
        {fr, NumberKind::Money, 2, L"1 ", U, N::None, 0},
        {fr, NumberKind::Money, 2, L"1 23", U, N::None, 0},
        {fr, NumberKind::Money, 2, L"1 2345", R, N::Thousands, 0},
        {fr, NumberKind::Money, 2, L"1  234", R, N::Thousands, 0},
        {fr, NumberKind::Decimal, 4, L"1 234,5", A, N::None, 12345000},
        {fr, NumberKind::Whole, 0, L"12 500", A, N::None, 12500},
        {fr, NumberKind::Port, 0, L"2 121", R, N::Space, 0},
        {de, NumberKind::Money, 2, L"1 234", R, N::Space, 0},
        {de, NumberKind::Whole, 0, L"1 234", R, N::Space, 0},
        {c, NumberKind::Decimal, 4, L"7 5", R, N::Space, 0},
        {c, NumberKind::Money, 2, L"1\u00A0234", R, N::Space, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(wxString(k.text).utf8_str().data());
        const NumberEntryRules rules(k.kind, k.digits, -1, 0, k.separators);
        const NumberCheck check = rules.Check(k.text);
        EXPECT_EQ(k.verdict, check.verdict);
        EXPECT_EQ(k.notice, check.notice);
        if (k.verdict != A) continue;
        int64_t value = -1;
        EXPECT_TRUE(rules.Read(k.text, value));
        EXPECT_EQ(k.value, value);
        // Shown with the region's own separator.
        EXPECT_EQ(wxString::npos, rules.Canonical(k.text).find(wxT(' ')));
    }
    // A field below a thousand groups nothing: a space there is a space.
    const NumberEntryRules minutes(NumberKind::Whole, 0, 10, 0, fr);
    EXPECT_EQ(N::Space, minutes.Check(wxT("1 ")).notice);
    // The reasons name the space, which cannot be seen quoted.
    const NumberEntryRules money(NumberKind::Money, 2, -1, 0, fr);
    EXPECT_EQ(wxT("A space separates thousands: three digits follow it"), money.Message(N::Thousands));
    EXPECT_EQ(wxT("Spaces cannot be typed in this number"), money.Message(N::Space));
}

// A field whose numbers stay below a thousand (the auto-save interval, up
// to 10 minutes) groups no thousands: the regional thousands separator is
// refused at once with the reason the owner needs ("1.5" minutes under
// de_DE is no whole number), never taken as a group that is later "too
// large" or left behind as "1.".
TEST(NumberEntryRules, AFieldBelowAThousandTakesNoThousandsSeparator) {
    const NumberSeparators german{',', '.', ','};
    const NumberEntryRules minutes(NumberKind::Whole, 0, 10, 0, german);
    EXPECT_EQ(NumberCheck::Refused, minutes.Check(wxT("1.")).verdict);
    EXPECT_EQ(NumberNotice::WholeOnly, minutes.Check(wxT("1.")).notice);
    EXPECT_EQ(NumberNotice::WholeOnly, minutes.Check(wxT("1,")).notice);
    EXPECT_EQ(NumberCheck::Accepted, minutes.Check(wxT("10")).verdict);
    const NumberEntryRules percent(NumberKind::Decimal, 2, 10000, 0, german);
    EXPECT_EQ(NumberNotice::UseDecimalCharacter, percent.Check(wxT("12.")).notice);
    // A larger field still waits for the group.
    const NumberEntryRules quantity(NumberKind::Whole, 0, 100000, 0, german);
    EXPECT_EQ(NumberCheck::Unfinished, quantity.Check(wxT("1.")).verdict);
}

// Leaving a field: a number is written out in full in the field's own form
// (amounts and decimals with their thousands grouped);
// anything else brings back the text of the entry's start, itself written
// out, with the notice that says so and the rule the text broke; an
// unchanged text stays as it is. Typing held back after a refused key, or an
// empty rate cell, gives the earlier text back whatever the field shows: the
// number kept is the one typed or the earlier one, never a third.
TEST(NumberEntryRules, LeavingPutsBackWhatIsNoNumber) {
    const NumberEntryRules germanOnC(NumberKind::Money, 2, -1, 0, SeparatorsOf(kRegions[3], kLanguages[1]));
    const NumberEntryRules english(NumberKind::Money, 2, -1, 0, SeparatorsOf(kRegions[0], kLanguages[0]));
    const NumberEntryRules germanMoney(NumberKind::Money, 2, -1, 0, SeparatorsOf(kRegions[1], kLanguages[1]));
    const NumberEntryRules englishOnC(NumberKind::Money, 2, -1, 0, SeparatorsOf(kRegions[3], kLanguages[0]));
    const NumberEntryRules german(NumberKind::Decimal, 4, 99999999, 0, SeparatorsOf(kRegions[1], kLanguages[1]));
    const NumberEntryRules french(NumberKind::Decimal, 4, 99999999, 0, NumberSeparators{',', 0x202F, '.'});
    const NumberEntryRules port(NumberKind::Port, 0, -1, 0, SeparatorsOf(kRegions[3], kLanguages[0]));
    using N = NumberNotice;
    const struct {
        const NumberEntryRules& rules;
        const wchar_t* text;
        const wchar_t* earlier;
        N refused;  // the field's own reason the text cannot stand
        const wchar_t* left;
        N notice;
        N reason;
    } cases[] = {
        {germanOnC, L"1,95", L"19.99", N::None, L"1.95", N::None, N::None},
        {english, L"1,950", L"19.99", N::None, L"1,950.00", N::None, N::None},
        // A group short of its three digits is no number: the rule it broke.
        {english, L"1,95", L"19.99", N::None, L"19.99", N::PutBack, N::Thousands},
        {english, L"1,95", L"19.9", N::None, L"19.90", N::PutBack, N::Thousands},
        {french, L"12 50", L"7,5000", N::None, L"7,5000", N::PutBack, N::Thousands},
        {german, L"7.25", L"7,0000", N::None, L"7,0000", N::PutBack, N::Thousands},
        {english, L"", L"19.99", N::None, L"0.00", N::None, N::None},
        {english, L"#.##", L"#.##", N::None, L"#.##", N::None, N::None},
        {german, L"8,75", L"7,0000", N::None, L"8,7500", N::None, N::None},
        {port, L"0", L"21", N::None, L"21", N::PortRange, N::None},
        {port, L"", L"21", N::None, L"21", N::PortRange, N::None},
        {port, L"2121", L"21", N::None, L"2121", N::None, N::None},
        // What the keys held back left: "1" of "1,95" (C.UTF-8, English), "1,23"
        // of "1,234.5" (de_DE), "1,234" of "1,234.5" (fr_FR), "7,5" kept under "-3".
        {englishOnC, L"1", L"19.99", N::UseDecimalCharacter, L"19.99", N::PutBack, N::UseDecimalCharacter},
        {german, L"1,23", L"7,0000", N::TooManyDecimals, L"7,0000", N::PutBack, N::TooManyDecimals},
        {french, L"1,234", L"7,0000", N::UseDecimalCharacter, L"7,0000", N::PutBack, N::UseDecimalCharacter},
        {german, L"7,5000", L"7,5000", N::Negative, L"7,5000", N::PutBack, N::Negative},
        {port, L"2", L"21", N::WholeOnly, L"21", N::PutBack, N::WholeOnly},
        // An empty rate cell is no rate of 0.
        {german, L"", L"7,5", N::Empty, L"7,5000", N::PutBack, N::Empty},
        // An earlier number of a thousand or more comes back grouped, as the
        // field shows it once left (a field rewritten after the put-back
        // lost its note).
        {germanMoney, L"1,23", L"1.234,50", N::TooManyDecimals, L"1.234,50", N::PutBack, N::TooManyDecimals},
        {germanMoney, L"1,23", L"1234,5", N::TooManyDecimals, L"1.234,50", N::PutBack, N::TooManyDecimals},
        {english, L"7,5", L"1,234.50", N::None, L"1,234.50", N::PutBack, N::Thousands},
        {german, L"7.25", L"1.234,5", N::None, L"1.234,5000", N::PutBack, N::Thousands},
        {french, L"12 50", L"2345,5", N::None, L"2\u202F345,5000", N::PutBack, N::Thousands},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.text).utf8_str().data());
        const NumberEntryRules::Leaving leaving = c.rules.Leave(c.text, c.earlier, c.refused);
        EXPECT_EQ(wxString(c.left), leaving.text);
        EXPECT_EQ(c.notice, leaving.notice);
        EXPECT_EQ(c.reason, leaving.reason);
    }
    EXPECT_EQ(wxT("1.95"), germanOnC.Canonical(wxT("1,95")));
    EXPECT_EQ(wxT("1,95"), english.Canonical(wxT("1,95")));
    // The owner is told the rule, not a decimal character they never typed.
    const NumberEntryRules::Leaving grouped = french.Leave(wxT("12 50"), wxT("7,5000"));
    EXPECT_EQ(wxT("A space separates thousands: three digits follow it. The earlier value is back"),
              french.Message(grouped));
    EXPECT_EQ(wxT("Use . for decimals. The earlier value is back"),
              englishOnC.Message(englishOnC.Leave(wxT("1"), wxT("19.99"), N::UseDecimalCharacter)));
    EXPECT_EQ(wxT("A port is a number from 1 to 65535"), port.Message(port.Leave(wxT("0"), wxT("21"))));
}

// After any refused key, whatever would add to the number is refused with
// the same notice until the owner edits the text: "1,234.5" with a refused
// comma is no 1.5, "19,5,5" no 19.55. Keys are as they go down.
TEST(NumberEntryRules, ARefusalHoldsUntilTheOwnerEditsTheText) {
    NumberNotice notice = NumberNotice::None;
    RefusalHold idle;
    EXPECT_FALSE(idle.Holds('3', '3', false, false, notice));

    struct Key {
        const char* what;
        int code, unicode;
        bool control;
        bool refused;  // refused with the held notice
        bool holdsOn;  // the hold lasts after the key
    };
    const Key keys[] = {
        {"a digit", '5', '5', false, true, true},
        {"the decimal point", '.', '.', false, true, true},
        {"a comma", ',', ',', false, true, true},
        {"a letter", 'A', 'a', false, true, true},
        {"a digit of the number pad", WXK_NUMPAD5, '5', false, true, true},
        {"the number pad's decimal key", WXK_NUMPAD_DECIMAL, 0, false, true, true},
        {"Shift alone", WXK_SHIFT, 0, false, false, true},
        {"Control alone", WXK_CONTROL, 0, false, false, true},
        {"Tab (leaving ends it)", WXK_TAB, WXK_TAB, false, false, true},
        {"Escape (the text set anew ends it)", WXK_ESCAPE, WXK_ESCAPE, false, false, true},
        {"Backspace", WXK_BACK, WXK_BACK, false, false, false},
        {"Delete", WXK_DELETE, WXK_DELETE, false, false, false},
        {"an arrow", WXK_LEFT, 0, false, false, false},
        {"End", WXK_END, 0, false, false, false},
        {"Ctrl+A", 'A', 'A', true, false, false},
        {"Ctrl+V", 'V', 'V', true, false, false},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.what);
        RefusalHold hold;
        hold.Refused(NumberNotice::SecondDecimal);
        notice = NumberNotice::None;
        EXPECT_EQ(key.refused, hold.Holds(key.code, key.unicode, key.control, false, notice));
        EXPECT_EQ(key.refused ? NumberNotice::SecondDecimal : NumberNotice::None, notice);
        EXPECT_EQ(key.holdsOn, hold.Active());
    }

    // A mnemonic (Alt+O for OK) edits nothing: the hold lasts for the
    // command it starts to find.
    {
        RefusalHold hold;
        hold.Refused(NumberNotice::SecondDecimal);
        EXPECT_FALSE(hold.Holds('O', 'O', false, true, notice));
        EXPECT_TRUE(hold.Active());
    }

    // Every refusal holds, not only a sign's or a separator's; what leaving
    // puts back holds nothing.
    for (NumberNotice refused : {NumberNotice::Negative, NumberNotice::UseDecimalCharacter,
                                 NumberNotice::TooManyDecimals, NumberNotice::DigitsOnly, NumberNotice::TooLarge,
                                 NumberNotice::SecondDecimal, NumberNotice::Thousands}) {
        RefusalHold hold;
        hold.Refused(refused);
        EXPECT_TRUE(hold.Holds('7', '7', false, false, notice));
        EXPECT_EQ(refused, notice);
    }
    RefusalHold putBack;
    putBack.Refused(NumberNotice::PutBack);
    EXPECT_FALSE(putBack.Active());
}

class CatalogueLoader : public wxTranslationsLoader {
public:
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override {
        return wxMsgCatalog::CreateFromFile(test::DataDir() + wxT("/Languages/") + domain + wxT(".mo"), domain);
    }
    wxArrayString GetAvailableTranslations(const wxString&) const override { return wxArrayString(); }
};

// The owner reads why in the interface's language, with the decimal
// character of the regional settings.
TEST(NumberEntryRules, MessagesInEveryLanguage) {
    using N = NumberNotice;
    const struct {
        const char* language;
        size_t region;
        NumberKind kind;
        int digits;
        N notice;
        const wchar_t* message;
        N reason;  // for PutBack: what leaving said, with the rule broken
    } cases[] = {
        {"English", 0, NumberKind::Money, 2, N::UseDecimalCharacter, L"Use . for decimals", N::None},
        {"English", 1, NumberKind::Money, 2, N::UseDecimalCharacter, L"Use , for decimals", N::None},
        {"English", 0, NumberKind::Money, 2, N::Negative, L"Prices cannot be negative", N::None},
        {"English", 0, NumberKind::Whole, 0, N::Negative, L"This value cannot be negative", N::None},
        {"English", 0, NumberKind::Money, 2, N::TooManyDecimals, L"At most two decimals", N::None},
        {"English", 0, NumberKind::Decimal, 4, N::TooManyDecimals, L"At most 4 decimals", N::None},
        {"English", 0, NumberKind::Whole, 0, N::WholeOnly, L"Whole numbers only", N::None},
        {"English", 0, NumberKind::Money, 2, N::Thousands, L"A comma separates thousands: three digits follow it", N::None},
        {"English", 0, NumberKind::Money, 2, N::PutBack,
         L"Not a number: the earlier value is back. Use . for decimals", N::None},
        {"German", 1, NumberKind::Money, 2, N::UseDecimalCharacter, L"Verwenden Sie , für Dezimalstellen", N::None},
        {"German", 3, NumberKind::Money, 2, N::Negative, L"Preise können nicht negativ sein", N::None},
        {"German", 1, NumberKind::Money, 2, N::TooManyDecimals, L"Höchstens zwei Dezimalstellen", N::None},
        {"German", 1, NumberKind::Whole, 0, N::WholeOnly, L"Nur ganze Zahlen", N::None},
        {"German", 1, NumberKind::Decimal, 4, N::PutBack,
         L"Keine Zahl: Der vorige Wert ist wieder da. Verwenden Sie , für Dezimalstellen", N::None},
        {"German", 3, NumberKind::Port, 0, N::PortRange, L"Ein Port ist eine Zahl von 1 bis 65535", N::None},
        {"German", 1, NumberKind::Money, 2, N::Space, L"In diese Zahl können keine Leerzeichen eingegeben werden",
         N::None},
        {"Spanish", 2, NumberKind::Money, 2, N::UseDecimalCharacter, L"Use , para los decimales", N::None},
        {"Spanish", 2, NumberKind::Money, 2, N::Negative, L"Los precios no pueden ser negativos", N::None},
        {"Spanish", 2, NumberKind::Money, 2, N::TooManyDecimals, L"Como máximo dos decimales", N::None},
        {"Spanish", 2, NumberKind::Whole, 0, N::WholeOnly, L"Solo números enteros", N::None},
        {"Spanish", 2, NumberKind::Money, 2, N::Space, L"En este número no se pueden escribir espacios", N::None},
        {"Spanish", 0, NumberKind::Money, 2, N::PutBack,
         L"No es un número: se ha restablecido el valor anterior. Use . para los decimales", N::None},
        {"English", 3, NumberKind::Decimal, 4, N::PutBack, L"A number is needed here. The earlier value is back",
         N::Empty},
        {"German", 1, NumberKind::Money, 2, N::PutBack,
         L"Höchstens zwei Dezimalstellen. Der vorige Wert ist wieder da", N::TooManyDecimals},
        // The mark that groups thousands is named, never a bare one opening the sentence.
        {"German", 1, NumberKind::Money, 2, N::PutBack,
         L"Ein Punkt trennt Tausender: Es folgen drei Ziffern. Der vorige Wert ist wieder da", N::Thousands},
        {"Spanish", 2, NumberKind::Decimal, 4, N::Thousands, L"Un punto separa los miles: le siguen tres dígitos",
         N::None},
        {"English", 1, NumberKind::Money, 2, N::Thousands, L"A full stop separates thousands: three digits follow it",
         N::None},
        // So is the decimal mark a put-back names last.
        {"Spanish", 2, NumberKind::Money, 2, N::PutBack,
         L"Solo se permiten dígitos, la coma para los decimales y el punto para los miles. Se ha restablecido el "
         L"valor anterior",
         N::DigitsOnly},
        {"German", 1, NumberKind::Money, 2, N::PutBack,
         L"Nur Ziffern, das Komma für Dezimalstellen und der Punkt für Tausender sind erlaubt. Der vorige Wert ist "
         L"wieder da",
         N::DigitsOnly},
        // A field that reads grouped thousands names that mark too ("1.234,75" is taken under de_DE).
        {"English", 0, NumberKind::Money, 2, N::DigitsOnly,
         L"Only digits, the full stop for decimals and the comma for thousands are allowed", N::None},
        {"English", 3, NumberKind::Money, 2, N::DigitsOnly, L"Only digits and the full stop are allowed", N::None},
        {"German", 1, NumberKind::Whole, 0, N::DigitsOnly, L"Nur Ziffern und der Punkt für Tausender sind erlaubt",
         N::None},
        {"German", 3, NumberKind::Whole, 0, N::DigitsOnly, L"Nur Ziffern sind erlaubt", N::None},
        // A German or Spanish interface's comma is read as the decimal point
        // under C.UTF-8, beside the regional full stop: the note names both.
        {"German", 3, NumberKind::Money, 2, N::DigitsOnly,
         L"Nur Ziffern und der Punkt oder das Komma für Dezimalstellen sind erlaubt", N::None},
        {"German", 3, NumberKind::Decimal, 4, N::PutBack,
         L"Nur Ziffern und der Punkt oder das Komma für Dezimalstellen sind erlaubt. Der vorige Wert ist wieder da",
         N::DigitsOnly},
        {"Spanish", 3, NumberKind::Money, 2, N::DigitsOnly,
         L"Solo se permiten dígitos y el punto o la coma para los decimales", N::None},
        {"Spanish", 3, NumberKind::Whole, 0, N::DigitsOnly, L"Solo se permiten dígitos", N::None},
        {"Spanish", 0, NumberKind::Decimal, 4, N::DigitsOnly,
         L"Solo se permiten dígitos, el punto para los decimales y la coma para los miles", N::None},
        {"German", 1, NumberKind::Decimal, 4, N::PutBack,
         L"Hier wird eine Zahl gebraucht. Der vorige Wert ist wieder da", N::Empty},
        {"Spanish", 2, NumberKind::Money, 2, N::PutBack,
         L"Los precios no pueden ser negativos. Se ha restablecido el valor anterior", N::Negative},
        {"Spanish", 2, NumberKind::Decimal, 4, N::PutBack,
         L"Aquí hace falta un número. Se ha restablecido el valor anterior", N::Empty},
    };
    ASSERT_TRUE(wxFileExists(test::DataDir() + wxT("/Languages/German.mo"))) << "run through ctest";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        wxTranslations* translations = nullptr;
        if (wxString(c.language) != wxT("English")) {
            translations = new wxTranslations;
            translations->SetLoader(new CatalogueLoader);
            translations->SetLanguage(c.language);
            ASSERT_TRUE(translations->AddCatalog(c.language));
        }
        wxTranslations::Set(translations);
        const Language& language = wxString(c.language) == wxT("German")    ? kLanguages[1]
                                   : wxString(c.language) == wxT("Spanish") ? kLanguages[2]
                                                                            : kLanguages[0];
        const NumberEntryRules rules(c.kind, c.digits, -1, 0, SeparatorsOf(kRegions[c.region], language));
        NumberEntryRules::Leaving leaving;
        leaving.notice = c.notice;
        leaving.reason = c.reason;
        EXPECT_EQ(wxString(c.message), rules.Message(leaving));
        if (c.reason == N::None) {
            EXPECT_EQ(wxString(c.message), rules.Message(c.notice));
        }
        wxTranslations::Set(nullptr);
    }
}

// A limit is written as the field writes its numbers, grouped where the regional
// settings group thousands; a field below a thousand groups nothing and says so.
TEST(NumberEntryRules, LimitsAndMarksAreNamedInTheRegionalForm) {
    const Language& english = kLanguages[0];
    const struct {
        size_t region;
        NumberKind kind;
        int digits;
        int64_t maximum;
        NumberNotice notice;
        const wchar_t* message;
    } cases[] = {
        {1, NumberKind::Decimal, 4, 99999999, NumberNotice::TooLarge, L"At most 9.999,9999"},
        {0, NumberKind::Decimal, 4, 99999999, NumberNotice::TooLarge, L"At most 9,999.9999"},
        {3, NumberKind::Decimal, 4, 99999999, NumberNotice::TooLarge, L"At most 9999.9999"},
        {1, NumberKind::Money, 2, 99999999, NumberNotice::TooLarge, L"At most 999.999,99"},
        {1, NumberKind::Whole, 0, 99999, NumberNotice::TooLarge, L"At most 99999"},
        {1, NumberKind::Port, 0, 65535, NumberNotice::DigitsOnly, L"Only digits are allowed"},
        // Minutes stay below a thousand: a full stop there is no grouping.
        {1, NumberKind::Whole, 0, 999, NumberNotice::DigitsOnly, L"Only digits are allowed"},
        {1, NumberKind::Decimal, 2, 99999, NumberNotice::DigitsOnly, L"Only digits and the comma are allowed"},
    };
    for (const auto& c : cases) {
        const NumberEntryRules rules(c.kind, c.digits, c.maximum, 0, SeparatorsOf(kRegions[c.region], english));
        EXPECT_EQ(wxString(c.message), rules.Message(c.notice)) << kRegions[c.region].name;
    }
}

}  // namespace
}  // namespace vostrell
