#include "foundation/MoneyHelpers.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/translation.h>

#include <clocale>
#include <cstring>

using namespace vostrell;

namespace {

// Runs the helpers with the given decimal character, as the language
// manager would report it.
class MoneyHelpers : public ::testing::TestWithParam<wxChar> {
protected:
    void SetUp() override {
        const wxChar separator = GetParam();
        SetDecimalCharacterProvider([separator] { return separator; });
    }
    void TearDown() override { SetDecimalCharacterProvider({}); }
    // The examples are written with '.', replaced by the separator in use.
    wxString L10n(const wchar_t* text) {
        wxString s(text);
        s.Replace(wxT("."), wxString(GetParam()));
        return s;
    }
};

TEST_P(MoneyHelpers, ParsePrice) {
    struct Case {
        const wchar_t* text;
        MoneyAmount expected;
    };
    const Case cases[] = {
        {L"12.5", 1250},  {L"12", 1200},     {L"12.50", 1250},   {L".5", 50},
        {L"-3.25", -325}, {L"abc", 0},       {L"", 0},           {L"0.05", 5},
        {L"-0.05", -5},   {L"-.5", -50},     {L" 7.1", 710},     {L"12.", 1200},
        {L"12.5 ", 1250}, {L"12.345", 1234}, {L"12.999", 1299},  {L"1234567.89", 123456789},
        {L"92233720368547758.07", INT64_MAX}, {L"99999999999999999999", INT64_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, ParsePrice(L10n(c.text))) << c.text;
}

TEST_P(MoneyHelpers, FormatPrice) {
    struct Case {
        MoneyAmount amount;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {0, L"0.00"},         {5, L"0.05"},      {50, L"0.50"},         {1250, L"12.50"},
        {123400, L"1234.00"}, {-5, L"-0.05"},    {-1250, L"-12.50"},    {100, L"1.00"},
        {INT64_MIN, L"-92233720368547758.08"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(L10n(c.expected), FormatPrice(c.amount)) << c.amount;
        if (c.amount != INT64_MIN) {
            EXPECT_EQ(c.amount, ParsePrice(FormatPrice(c.amount)));
        }
    }
}

TEST_P(MoneyHelpers, DecimalValues) {
    struct Case {
        int64_t value;
        int32_t digits;
        const wchar_t* text;
        const wchar_t* raw;
    };
    const Case cases[] = {
        {725, 2, L"7.25", L"725"},   {5, 2, L"0.05", L"5"},        {-5, 3, L"-0.005", L"-5"},
        {12, 0, L"12.", L"12"},      {0, 2, L"0.00", L"0"},        {100, 2, L"1.00", L"100"},
        {-1250, 2, L"-12.50", L"-1250"}, {7, 1, L"0.7", L"7"},     {12345, 4, L"1.2345", L"12345"},
    };
    for (const Case& c : cases) {
        DecimalValue value;
        value.value = c.value;
        value.digits = c.digits;
        EXPECT_EQ(L10n(c.text), FormatDecimalValue(value)) << c.value << "/" << c.digits;
        EXPECT_EQ(wxString(c.raw), DecimalValueToRawString(value));
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, MoneyHelpers, ::testing::Values(wxT('.'), wxT(',')));

TEST(MoneyHelpersSeparator, OtherSeparatorIsNotRecognised) {
    SetDecimalCharacterProvider({});
    EXPECT_EQ(wxT('.'), GetDecimalCharacter());
    // No separator in the text: "00" is appended to the whole text and the
    // reading of "1,500" stops at the comma.
    EXPECT_EQ(1, ParsePrice(wxT("1,5")));
    SetDecimalCharacterProvider([] { return wxT(','); });
    EXPECT_EQ(wxT("0,00"), FormatPrice(0));
    EXPECT_EQ(1250, ParsePrice(wxT("12,5")));
    // The separator is asked at every call.
    wxChar current = wxT(',');
    SetDecimalCharacterProvider([&current] { return current; });
    EXPECT_EQ(wxT("1,50"), FormatPrice(150));
    current = wxT('.');
    EXPECT_EQ(wxT("1.50"), FormatPrice(150));
    // Texts for files name their separator whatever the language says.
    current = wxT(',');
    EXPECT_EQ(wxT("1.50"), FormatPrice(150, wxT('.')));
    EXPECT_EQ(150, ParsePrice(wxT("1.5"), wxT('.')));
    SetDecimalCharacterProvider({});
}

TEST(MoneyHelpersSeparator, TheCLocaleIsLeftAlone) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    SetDecimalCharacterProvider([] { return wxT(','); });
    FormatPrice(1250);
    ParsePrice(wxT("3,5"));
    FormatDecimalValue(DecimalValue{725, 2});
    SetDecimalCharacterProvider({});
    EXPECT_EQ(before, std::setlocale(LC_NUMERIC, nullptr));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", 1.5);
    EXPECT_STREQ("1.50", buffer);
}

TEST(MoneyHelpersText, AmpersandsAndVersion) {
    EXPECT_EQ(wxT("A&&B"), EscapeAmpersands(wxT("A&B")));
    EXPECT_EQ(wxT("&&&&x&&"), EscapeAmpersands(wxT("&&x&")));
    EXPECT_EQ(wxT("plain"), EscapeAmpersands(wxT("plain")));
    EXPECT_EQ(wxT("3.5.2357"), GetVersionString(true));
    EXPECT_EQ(wxT("Version 3.5, Build 2357"), GetVersionString(false));
}

}  // namespace
