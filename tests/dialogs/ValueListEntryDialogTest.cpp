// The rule of the question for values separated by "|": each value keeps at
// most its limit, what a change put in is kept from its start, and the count
// under the field is that of the value at the caret.
#include "dialogs/ValueListEntryDialog.h"

#include <gtest/gtest.h>

namespace vostrell {
namespace test {
namespace {

TEST(ValueListRules, EachValueKeepsAtMostItsLimitAndWhatWasLeftOutIsKnown) {
    struct Case {
        const char* name;
        const char* before;  // UTF-8
        const char* after;
        const char* kept;
        long caret;
        bool cut;
        bool typed;
    };
    // A limit of 5 keeps the cases short.
    const Case cases[] = {
        {"typed within", "Red", "Reds", "Reds", 4, false, true},
        {"typed into a full value", "Moka!", "Moka!s", "Moka!", 5, true, true},
        {"typed in the middle of a full value", "Moka!", "Mo-ka!", "Moka!", 2, true, true},
        {"a full value, then the next one", "Moka!", "Moka!|", "Moka!|", 6, false, true},
        {"typed into the next value", "Moka!|Ta", "Moka!|Tan", "Moka!|Tan", 9, false, true},
        {"pasted, each value cut", "", "Espresso|Red||Cappuccino", "Espre|Red||Cappu", 16, true, false},
        {"pasted within", "", "Red|Green|Blue", "Red|Green|Blue", 14, false, false},
        {"pasted into a value with room for two", "Mok", "MokCappuccino", "MokCa", 5, true, false},
        {"pasted before the rest of a value", "ab|cd", "abXYZW|cd", "abXYZ|cd", 5, true, false},
        {"pasted in the middle, the value's end kept", "abcd", "abXYZcd", "abXcd", 3, true, false},
        {"pasted with its own bar, last piece before the tail", "a|b", "aQRSTUV|WXYZ12|b", "aQRST|WXYZ1|b", 11, true,
         false},
        {"letters of any script count one each",
         "", "\xC2\xAB" "caf\xC3\xA9\xC2\xBB", "\xC2\xAB" "caf\xC3\xA9", 5, true, false},
        {"deleted", "Moka!|Tan", "Moka|Tan", "Moka|Tan", 4, false, true},
        {"two values joined by deleting the bar", "Moka!|Tan", "Moka!Tan", "Moka!|Tan", 5, true, true},
        {"two short values joined", "ab|cd", "abcd", "abcd", 2, false, true},
    };
    for (const Case& c : cases) {
        const FittedValues fitted =
            FitValuesToLimit(wxString::FromUTF8(c.before), wxString::FromUTF8(c.after), 5);
        EXPECT_EQ(wxString::FromUTF8(c.kept), fitted.text) << c.name;
        EXPECT_EQ(c.caret, fitted.caret) << c.name;
        EXPECT_EQ(c.cut, fitted.cut) << c.name;
        if (c.cut) {
            EXPECT_EQ(c.typed, fitted.typed) << c.name;
        }
    }
}

TEST(ValueListRules, TheCountIsThatOfTheValueAtTheCaret) {
    const wxString text = wxT("Red|Cappuccino||");
    EXPECT_EQ(22, RemainingInValue(text, 0, 25));
    EXPECT_EQ(22, RemainingInValue(text, 3, 25));   // behind "Red"
    EXPECT_EQ(15, RemainingInValue(text, 4, 25));   // in front of "Cappuccino"
    EXPECT_EQ(15, RemainingInValue(text, 14, 25));  // behind it
    EXPECT_EQ(25, RemainingInValue(text, 15, 25));  // between the two bars
    EXPECT_EQ(25, RemainingInValue(text, 16, 25));  // at the end
    EXPECT_EQ(25, RemainingInValue(wxString(), 0, 25));
    EXPECT_EQ(0, RemainingInValue(wxString(wxT('x'), 25), 25, 25));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
