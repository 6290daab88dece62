// The window-free rules of the product properties pages: option value
// lists, quantity corrections and the price and discount notices.
#include "mainframe/PropertyEditRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace vostrell {
namespace test {
namespace {

wxArrayString List(std::initializer_list<const wchar_t*> entries) {
    wxArrayString list;
    for (const wchar_t* entry : entries) list.Add(entry);
    return list;
}

std::vector<wxString> Entries(const wxArrayString& list) { return std::vector<wxString>(list.begin(), list.end()); }

TEST(PropertyEditRulesTest, AddingValuesSplitsTrimsCutsAndSkipsDuplicatesWithoutCase) {
    struct Row {
        const char* what;
        wxArrayString before;
        wxString typed;
        wxArrayString after;
    };
    const Row rows[] = {
        {"empty pieces are skipped", List({}), wxT("Red|Green||Blue"), List({L"Red", L"Green", L"Blue"})},
        {"leading and trailing separators", List({}), wxT("|Red|"), List({L"Red"})},
        {"a value held already, other case", List({L"Red"}), wxT("red"), List({L"Red"})},
        {"a duplicate inside the typed text", List({}), wxT("Big|BIG|big"), List({L"Big"})},
        {"trailing blanks go, leading ones stay", List({}), wxT(" Big  "), List({L" Big"})},
        {"blanks only give no value", List({L"S"}), wxT("   |M"), List({L"S", L"M"})},
        {"30 characters keep their first 25", List({}), wxT("abcdefghijklmnopqrstuvwxyz1234"),
         List({L"abcdefghijklmnopqrstuvwxy"})},
        {"cut before the duplicate test", List({L"ABCDEFGHIJKLMNOPQRSTUVWXY"}), wxT("abcdefghijklmnopqrstuvwxyZZZ"),
         List({L"ABCDEFGHIJKLMNOPQRSTUVWXY"})},
        {"nothing typed", List({L"S"}), wxT(""), List({L"S"})},
    };
    for (const Row& row : rows) {
        wxArrayString values = row.before;
        PropertyEditRules::AddOptionValues(values, row.typed);
        EXPECT_EQ(Entries(row.after), Entries(values)) << row.what;
    }
}

TEST(PropertyEditRulesTest, EditingAValueReplacesItAndAppendsTheFurtherPieces) {
    struct Row {
        const char* what;
        size_t index;
        wxString typed;
        bool trim;
        wxArrayString after;
    };
    const wxArrayString sizes = List({L"Small", L"Large"});
    const Row rows[] = {
        {"Small|Medium keeps Small in place, Medium at the end", 0, wxT("Small|Medium"), false,
         List({L"Small", L"Large", L"Medium"})},
        {"option 1 keeps trailing blanks", 1, wxT("Big  "), false, List({L"Small", L"Big  "})},
        {"option 2 removes them", 1, wxT("Big  "), true, List({L"Small", L"Big"})},
        {"the first non-empty piece replaces", 0, wxT("||Tiny|Huge"), false, List({L"Tiny", L"Large", L"Huge"})},
        {"no cut and no duplicate test", 0, wxT("large|abcdefghijklmnopqrstuvwxyz1234"), false,
         List({L"large", L"Large", L"abcdefghijklmnopqrstuvwxyz1234"})},
        {"nothing typed leaves the entry", 0, wxT("|"), false, List({L"Small", L"Large"})},
    };
    for (const Row& row : rows) {
        wxArrayString values = sizes;
        EXPECT_TRUE(PropertyEditRules::EditOptionValue(values, row.index, row.typed, row.trim)) << row.what;
        EXPECT_EQ(Entries(row.after), Entries(values)) << row.what;
    }
    wxArrayString values = sizes;
    EXPECT_FALSE(PropertyEditRules::EditOptionValue(values, 2, wxT("X"), false));
    EXPECT_EQ(Entries(sizes), Entries(values));
}

TEST(PropertyEditRulesTest, MovingAValueStopsAtTheEndsAndTheSelectionFollows) {
    struct Row {
        int selected, direction;
        bool moved;
        int selectedAfter;
        wxArrayString after;
    };
    const Row rows[] = {
        {1, -1, true, 0, List({L"B", L"A", L"C"})},  {1, 1, true, 2, List({L"A", L"C", L"B"})},
        {0, -1, false, 0, List({L"A", L"B", L"C"})}, {2, 1, false, 2, List({L"A", L"B", L"C"})},
        {-1, 1, false, -1, List({L"A", L"B", L"C"})},
    };
    for (const Row& row : rows) {
        wxArrayString values = List({L"A", L"B", L"C"});
        int selected = row.selected;
        EXPECT_EQ(row.moved, PropertyEditRules::MoveOptionValue(values, selected, row.direction)) << row.selected;
        EXPECT_EQ(row.selectedAfter, selected) << row.selected;
        EXPECT_EQ(Entries(row.after), Entries(values)) << row.selected;
    }
}

TEST(PropertyEditRulesTest, QuantityTextsAreReadByTheirLeadingNumber) {
    const std::pair<const wchar_t*, long> whole[] = {
        {L"", 0}, {L"abc", 0}, {L"12", 12}, {L"7.9", 7}, {L"3x", 3}, {L"  4", 4}, {L"-2", -2},
        {L"99999999999999999999", LONG_MAX},
    };
    for (const auto& row : whole) EXPECT_EQ(row.second, PropertyEditRules::WholeQuantity(row.first)) << row.first;
    const std::pair<const wchar_t*, float> decimal[] = {
        {L"", 0.f}, {L"x1", 0.f}, {L"12", 12.f}, {L"2.5", 2.5f}, {L"3.5.1", 3.5f}, {L"8a", 8.f},
    };
    for (const auto& row : decimal)
        EXPECT_FLOAT_EQ(row.second, PropertyEditRules::QuantityValue(row.first)) << row.first;
}

// A range end left below 1 (or 2) is raised to it; an end that would meet
// or cross the other one asks for its earlier value back rather than moving
// the other end, which the owner typed too.
TEST(PropertyEditRulesTest, QuantityCorrectionsOnLeavingAField) {
    using Texts = PropertyEditRules::QuantityTexts;
    struct Row {
        const char* what;
        Texts corrected;
        Texts expected;  // default, minimum, maximum (empty: unchanged), put back
    };
    const Row rows[] = {
        {"default 0", PropertyEditRules::DefaultQuantityLeft(wxT("0")), {wxT("1"), wxT(""), wxT(""), false}},
        {"default empty", PropertyEditRules::DefaultQuantityLeft(wxT("")), {wxT("1"), wxT(""), wxT(""), false}},
        {"default 3 stays", PropertyEditRules::DefaultQuantityLeft(wxT("3")), {wxT(""), wxT(""), wxT(""), false}},
        {"minimum 5, maximum 3", PropertyEditRules::RangeMinimumLeft(wxT("5"), wxT("3")),
         {wxT(""), wxT(""), wxT(""), true}},
        {"minimum equal to maximum", PropertyEditRules::RangeMinimumLeft(wxT("4"), wxT("4")),
         {wxT(""), wxT(""), wxT(""), true}},
        {"minimum 0 with maximum 1", PropertyEditRules::RangeMinimumLeft(wxT("0"), wxT("1")),
         {wxT(""), wxT(""), wxT(""), true}},
        {"minimum empty with maximum 5", PropertyEditRules::RangeMinimumLeft(wxT(""), wxT("5")),
         {wxT(""), wxT("1"), wxT(""), false}},
        {"minimum 2 below maximum 9", PropertyEditRules::RangeMinimumLeft(wxT("2"), wxT("9")),
         {wxT(""), wxT(""), wxT(""), false}},
        {"minimum 12 with maximum 9 (no digit-wise compare)", PropertyEditRules::RangeMinimumLeft(wxT("12"), wxT("9")),
         {wxT(""), wxT(""), wxT(""), true}},
        {"maximum 1 with minimum 4", PropertyEditRules::RangeMaximumLeft(wxT("4"), wxT("1")),
         {wxT(""), wxT(""), wxT(""), true}},
        {"maximum 0 with minimum 1", PropertyEditRules::RangeMaximumLeft(wxT("1"), wxT("0")),
         {wxT(""), wxT(""), wxT(""), true}},
        {"maximum 1 with minimum 1", PropertyEditRules::RangeMaximumLeft(wxT("1"), wxT("1")),
         {wxT(""), wxT(""), wxT(""), true}},
        {"maximum empty with minimum 1", PropertyEditRules::RangeMaximumLeft(wxT("1"), wxT("")),
         {wxT(""), wxT(""), wxT(""), true}},
        {"maximum 1 where no start is known", PropertyEditRules::RangeMaximumLeft(wxT(""), wxT("1")),
         {wxT(""), wxT(""), wxT("2"), false}},
        {"maximum 3 with minimum 5", PropertyEditRules::RangeMaximumLeft(wxT("5"), wxT("3")),
         {wxT(""), wxT(""), wxT(""), true}},
        {"maximum equal to minimum", PropertyEditRules::RangeMaximumLeft(wxT("7"), wxT("7")),
         {wxT(""), wxT(""), wxT(""), true}},
        {"maximum 10 above minimum 2", PropertyEditRules::RangeMaximumLeft(wxT("2"), wxT("10")),
         {wxT(""), wxT(""), wxT(""), false}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.expected.defaultQuantity, row.corrected.defaultQuantity) << row.what;
        EXPECT_EQ(row.expected.minimum, row.corrected.minimum) << row.what;
        EXPECT_EQ(row.expected.maximum, row.corrected.maximum) << row.what;
        EXPECT_EQ(row.expected.putBack, row.corrected.putBack) << row.what;
    }
}

TEST(PropertyEditRulesTest, PriceAndDiscountNotices) {
    EXPECT_FALSE(PropertyEditRules::NeedsPriceWarning(999999));
    EXPECT_TRUE(PropertyEditRules::NeedsPriceWarning(1000000));
    EXPECT_FALSE(PropertyEditRules::NeedsPriceWarning(-500));
    using Notice = PropertyEditRules::DiscountNotice;
    struct Row {
        MoneyAmount price, discount;
        bool percent;
        Notice expected;
    };
    const Row rows[] = {
        {1000, 15000, true, Notice::DiscountOverWhole}, {1000, 10000, true, Notice::None},
        {1000, 1200, false, Notice::NegativePrice},     {1000, 1200, true, Notice::None},
        {1000, 1000, false, Notice::None},              {0, 0, false, Notice::None},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, PropertyEditRules::CheckDiscount(row.price, row.discount, row.percent))
            << row.price << " " << row.discount << " " << row.percent;
}

}  // namespace
}  // namespace test
}  // namespace vostrell
