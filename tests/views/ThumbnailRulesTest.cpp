// The thumbnail's layout rules and the product reference format, on their
// own: title capacity and cutting, price placement, the status rule, the
// two-line wrap of the short description and the reading of dropped text.
#include "model/CatalogueRecords.h"
#include "support/TestEnv.h"
#include "views/MiCollapsablePane.h"
#include "views/Product.h"

#include <gtest/gtest.h>

namespace vostrell {
namespace {

using namespace thumbnail;

TEST(ThumbnailRules, TitleCapacityAndCutting) {
    const int32_t capacity = FieldCapacity(wxSize(113, 16));
    ASSERT_EQ(16, capacity);
    EXPECT_EQ(33, FieldCapacity(wxSize(113, 33)));

    struct Case {
        const wchar_t* text;
        const wchar_t* shown;
    } cases[] = {
        {L"", L""},
        {L"Teapot", L"Teapot"},
        {L"Exactly16Chars!!", L"Exactly16Chars!!"},        // at the capacity: whole
        {L"Seventeen chars!!", L"Seventeen char..."},       // one over: 14 + "..."
        {L"Salt & Pepper", L"Salt && Pepper"},              // fits: "&" doubled
        {L"Salt & Pepper & Oil", L"Salt & Pepper ..."},     // cut: not doubled
        {L"&&&&&&&&&&&&&&&&", L"&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&"},
        {L"Ölmühle Käsestraße", L"Ölmühle Käsest..."},     // characters, not bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxString(c.shown), TitleDisplayText(c.text, capacity)) << wxString(c.text);
}

TEST(ThumbnailRules, PricePlacementEndsNearX122) {
    // Seven pixels a character, text ending near x = 122; width to the
    // thumbnail's right edge less 2.
    struct Case {
        int32_t length, y, thumbWidth;
        wxRect rect;
    } cases[] = {
        {5, 150, 130, wxRect(87, 150, 41, 15)},   // "$0.00"
        {5, 135, 130, wxRect(87, 135, 41, 15)},   // moved up by a second price
        {10, 150, 130, wxRect(52, 150, 76, 15)},  // "$123456.78"
        {1, 150, 130, wxRect(115, 150, 13, 15)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rect, PriceTextRect(c.length, c.y, c.thumbWidth)) << c.length << " " << c.y;

    // The control for a text of A characters: (100 - 7A, y - 2), 7A + 25 x 17.
    EXPECT_EQ(wxRect(72, 148, 53, 17), PriceControlRect(4, 150));  // "0.00", as created
    EXPECT_EQ(wxRect(72, 133, 53, 17), PriceControlRect(4, 135));
    EXPECT_EQ(wxRect(30, 148, 95, 17), PriceControlRect(10, 150));
}

TEST(ThumbnailRules, StatusOnlyMovesForward) {
    const int32_t E = PRODUCT_STATUS_EMPTY, S = PRODUCT_STATUS_SEMIPOPULATED,
                  P = PRODUCT_STATUS_POPULATED, A = PRODUCT_STATUS_ACTIVE;
    struct Case {
        int32_t status;
        bool changed, title, price;
        int32_t next;
    } cases[] = {
        {E, false, false, false, -1},
        {E, true, false, false, S},
        {E, true, true, true, S},  // one step per run
        {S, true, true, false, -1},
        {S, true, false, true, -1},
        {S, true, true, true, P},
        {S, false, true, true, P},  // the short description plays no part
        {P, false, false, false, -1},  // never back
        {P, true, true, true, -1},
        {A, true, true, true, -1},  // Active is the caller's business
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.next, NextStatus(c.status, c.changed, c.title, c.price))
            << c.status << c.changed << c.title << c.price;
}

// Ten pixels a character, so the wrap is easy to follow.
int32_t TenPerChar(const wxString& text, void*) { return 10 * static_cast<int32_t>(text.length()); }

TEST(ThumbnailRules, ShortDescriptionWrapsToTwoLines) {
    struct Case {
        const wchar_t* text;
        const wchar_t* line1;
        const wchar_t* line2;
    } cases[] = {
        {L"", L"", L""},
        {L"Green tea", L"Green tea", L""},
        {L"Fine green tea leaves", L"Fine green", L"tea leaves"},
        // A third line: line 2 gets "..." (cut to the capacity less 2).
        {L"Fine green tea from the hills", L"Fine green", L"tea from..."},
        // A word wider than a line breaks where it stops fitting.
        {L"Unbreakablewordhere", L"Unbreakabl", L"ewordhere"},
        {L"One\nTwo\nThree", L"One", L"Two..."},
    };
    for (const Case& c : cases) {
        wxString line1, line2;
        WrapShortDescription(c.text, 100, 33, &TenPerChar, nullptr, line1, line2);
        EXPECT_EQ(wxString(c.line1), line1) << wxString(c.text);
        EXPECT_EQ(wxString(c.line2), line2) << wxString(c.text);
    }
    wxString line1, line2;
    WrapShortDescription(wxT("aaaa bbbb cccc dddd"), 40, 5, &TenPerChar, nullptr, line1, line2);
    EXPECT_EQ(wxT("aaaa"), line1);
    EXPECT_EQ(wxT("bbb..."), line2);  // capacity 5: three characters and "..."
}

TEST(ProductReference, WrittenAndRead) {
    EXPECT_EQ(wxT("7-42"), MakeProductReference(7, 42));
    struct Case {
        const wchar_t* text;
        int32_t category, product;
    } cases[] = {
        {L"7-42", 7, 42},
        {L"3-15", 3, 15},
        {L"abc", 0, 0},
        {L"12-34-56", 12, 34},       // split at the first minus
        {L"25", 25, 0},              // no minus: the product is 0
        {L"-5", 0, 5},               // a leading minus: category 0
        {L" 8- 9", 8, 9},            // leading blanks allowed
        {L"8x-9y", 8, 9},            // stops at the first non-digit
        {L"+4-+6", 4, 6},
        {L"3--6", 3, -6},
        {L"99999999999-1", 2147483647, 1},  // clamped to 32 bits
        {L"1--99999999999", 1, -2147483647 - 1},
        {L"", 0, 0},
    };
    for (const Case& c : cases) {
        int32_t category = -1, product = -1;
        ParseProductReference(c.text, category, product);
        EXPECT_EQ(c.category, category) << wxString(c.text);
        EXPECT_EQ(c.product, product) << wxString(c.text);
    }
}

}  // namespace
}  // namespace vostrell
