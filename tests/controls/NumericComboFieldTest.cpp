// The input rules of the numeric combo's text field, asked of a real field
// (what it takes, what it refuses, how it reads a text and writes the number
// out when it is left), as tables of texts; the field's typing itself is
// driven in ComboBoxesTest and GridCellsTest.
#include "GridTestSupport.h"
#include "controls/ComboBoxes.h"
#include "controls/TextControlRules.h"

#include <gtest/gtest.h>

namespace vostrell {
namespace test {
namespace {

class NumericComboInput : public ::testing::Test {
protected:
    // A tax rate's combo: 4 decimals, at most 9999.9999, 12 characters.
    numeric_combo::Field* MakeField() {
        auto* combo = new NumericalComboBox(window.frame, wxID_ANY, wxT("5"), wxT("NumericalComboBox"));
        return combo->GetNumericField();
    }
    void TearDown() override {
        SetDecimalCharacterProvider(DecimalCharacterProvider());
        SetThousandsCharacterProvider(DecimalCharacterProvider());
    }
    TestFrame window;
};

TEST_F(NumericComboInput, TakesAndRefusesTexts) {
    using N = NumberNotice;
    const NumberCheck accepted{NumberCheck::Accepted, N::None};
    auto refused = [](N notice) { return NumberCheck{NumberCheck::Refused, notice}; };
    numeric_combo::Field* field = MakeField();
    ASSERT_NE(nullptr, field);
    const struct {
        const char* text;
        NumberCheck expected;
    } cases[] = {
        {"", accepted},
        {"0", accepted},
        {"7.25", accepted},
        {".5", accepted},
        {"12.", accepted},
        {"9999.9999", accepted},                         // the maximum itself
        {"0009999.9999", accepted},                      // twelve characters
        {"9999.99999", refused(N::TooManyDecimals)},     // a fifth decimal
        {"10000", refused(N::TooLarge)},                 // above the maximum
        {"00009999.9999", refused(N::TooLarge)},         // thirteen characters, value below maximum
        {"-5", refused(N::Negative)},
        {"+5", refused(N::DigitsOnly)},
        {"5 %", refused(N::Space)},                  // a space, said as one
        {"1e3", refused(N::DigitsOnly)},
        {"7,25", refused(N::UseDecimalCharacter)},       // not the decimal character here
        {"1.2.3", refused(N::SecondDecimal)},
        {"..", refused(N::SecondDecimal)},
        {"99999999999999999999999", refused(N::TooLarge)},  // beyond 64 bits
    };
    for (const auto& c : cases) {
        const NumberCheck check = field->Rules().Check(wxString::FromUTF8(c.text));
        EXPECT_EQ(c.expected.verdict, check.verdict) << c.text;
        EXPECT_EQ(c.expected.notice, check.notice) << c.text;
    }

    // A field made under German regional settings takes the comma and groups
    // thousands with the full stop.
    SetDecimalCharacterProvider([] { return wxChar(','); });
    SetThousandsCharacterProvider([] { return wxChar('.'); });
    numeric_combo::Field* comma = MakeField();
    EXPECT_EQ(NumberCheck::Accepted, comma->Rules().Check(wxT("7,25")).verdict);
    EXPECT_EQ(NumberCheck::Unfinished, comma->Rules().Check(wxT("7.25")).verdict);
    EXPECT_EQ(NumberCheck::Accepted, comma->Rules().Check(wxT("1.234,5")).verdict);
}

TEST_F(NumericComboInput, ReadsAndWritesOutNumbers) {
    numeric_combo::Field* field = MakeField();
    ASSERT_NE(nullptr, field);
    const NumberEntryRules rules = field->Rules();
    struct Case {
        const char* text;
        int64_t value;
        const char* left;  // the text once the field is left
    };
    const Case cases[] = {
        {"12", 120000, "12.0000"},   {"12.5", 125000, "12.5000"}, {"0.0001", 1, "0.0001"},
        {"", 0, "0.0000"},           {"007.5", 75000, "7.5000"},  {"00.5", 5000, "0.5000"},
        {".25", 2500, "0.2500"},     {"000", 0, "0.0000"},        {"9999.9999", 99999999, "9999.9999"},
    };
    for (const Case& c : cases) {
        const wxString text = wxString::FromUTF8(c.text);
        int64_t value = -1;
        EXPECT_TRUE(rules.Read(text, value)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
        EXPECT_EQ(wxString::FromUTF8(c.left), rules.Leave(text, wxT("5.0000")).text) << c.text;
    }
    // What is no rate is not read; leaving puts the entry's text back.
    int64_t value = -1;
    EXPECT_FALSE(rules.Read(wxT("7.2.5"), value));
    EXPECT_EQ(-1, value);
    const NumberEntryRules::Leaving leaving = rules.Leave(wxT("1,95"), wxT("5.0000"));
    EXPECT_EQ(wxT("5.0000"), leaving.text);
    EXPECT_EQ(NumberNotice::PutBack, leaving.notice);
}

TEST(NumericComboCaret, CaretAfterARefusedPaste) {
    auto caretAfterRefusal = [](long caret, const wxString& refused, const wxString& restored) {
        return RestoredCaret(caret, refused.length(), restored.length());
    };
    // A fifth decimal pasted at the end: the caret stays at the end.
    EXPECT_EQ(9, caretAfterRefusal(10, wxT("9999.99999"), wxT("9999.9999")));
    // A letter as the only character: the caret goes to the start.
    EXPECT_EQ(0, caretAfterRefusal(1, wxT("x"), wxT("")));
    // A refused deletion: one to the right, never past the text.
    EXPECT_EQ(3, caretAfterRefusal(2, wxT("12"), wxT("123")));
    EXPECT_EQ(3, caretAfterRefusal(5, wxT("12"), wxT("123")));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
