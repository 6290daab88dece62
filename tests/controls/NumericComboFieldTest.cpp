// The input rules of the numeric combo's text field: what it takes, what it
// refuses, how it reads and writes out numbers, as tables of typed texts.
#include "controls/TextControlRules.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <limits>

namespace vostrell {
namespace test {
namespace {

// The combo's field applies the library's numeric entry rules with a tax
// rate's limits.
using FieldLimits = NumericFieldLimits;
using TextVerdict = NumericTextCheck;

TextVerdict CheckText(const wxString& text, const FieldLimits& limits) {
    return CheckNumericEntry(text, limits);
}

long CaretAfterRefusal(long caret, const wxString& refused, const wxString& restored) {
    return RestoredCaret(caret, refused.length(), restored.length());
}

struct TextCase {
    const char* text;
    TextVerdict verdict;
};

TEST(NumericComboInput, TakesAndRefusesTexts) {
    const FieldLimits limits;  // 4 decimals, at most 9999.9999, 12 characters, '.'
    const TextCase cases[] = {
        {"", TextVerdict::Accepted},
        {"0", TextVerdict::Accepted},
        {"7.25", TextVerdict::Accepted},
        {".5", TextVerdict::Accepted},
        {"12.", TextVerdict::Accepted},
        {"9999.9999", TextVerdict::Accepted},       // the maximum itself
        {"0009999.9999", TextVerdict::Accepted},    // twelve characters
        {"9999.99999", TextVerdict::Refused},       // a fifth decimal
        {"10000", TextVerdict::Refused},            // above the maximum
        {"00009999.9999", TextVerdict::Refused},    // thirteen characters, value below maximum
        {"-5", TextVerdict::Refused},
        {"+5", TextVerdict::Refused},
        {"5 %", TextVerdict::Refused},
        {"1e3", TextVerdict::Refused},
        {"7,25", TextVerdict::Refused},             // not the decimal character here
        {"1.2.3", TextVerdict::SecondDecimal},
        {"..", TextVerdict::SecondDecimal},
        {"99999999999999999999999", TextVerdict::Refused},  // beyond 64 bits
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.verdict, CheckText(wxString::FromUTF8(c.text), limits)) << c.text;

    FieldLimits comma;
    comma.decimalChar = wxT(',');
    EXPECT_EQ(TextVerdict::Accepted, CheckText(wxT("7,25"), comma));
    EXPECT_EQ(TextVerdict::Refused, CheckText(wxT("7.25"), comma));
}

TEST(NumericComboInput, ReadsAndWritesOutNumbers) {
    struct Case {
        const char* text;
        int64_t value;
        const char* normalised;
    };
    const Case cases[] = {
        {"12", 120000, "12.0000"},   {"12.5", 125000, "12.5000"}, {"0.0001", 1, "0.0001"},
        {"", 0, "0.0000"},           {"007.5", 75000, "7.5000"},  {"00.5", 5000, "0.5000"},
        {".25", 2500, "0.2500"},     {"000", 0, "0.0000"},        {"9999.9999", 99999999, "9999.9999"},
    };
    for (const Case& c : cases) {
        const wxString text = wxString::FromUTF8(c.text);
        EXPECT_EQ(c.value, ParseNumericText(text, 4, wxT('.'))) << c.text;
        EXPECT_EQ(wxString::FromUTF8(c.normalised), NormalizeText(text, 4, wxT('.')))
            << c.text;
    }
    EXPECT_EQ(std::numeric_limits<int64_t>::max(),
              ParseNumericText(wxT("99999999999999999999"), 4, wxT('.')));
}

TEST(NumericComboInput, CaretAfterARefusedKey) {
    // A fifth decimal typed at the end: the caret stays at the end.
    EXPECT_EQ(9, CaretAfterRefusal(10, wxT("9999.99999"), wxT("9999.9999")));
    // A letter as the only character: the caret goes to the start.
    EXPECT_EQ(0, CaretAfterRefusal(1, wxT("x"), wxT("")));
    // A refused deletion: one to the right, never past the text.
    EXPECT_EQ(3, CaretAfterRefusal(2, wxT("12"), wxT("123")));
    EXPECT_EQ(3, CaretAfterRefusal(5, wxT("12"), wxT("123")));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
