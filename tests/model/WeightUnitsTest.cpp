// The weight units: stored as their fixed texts, shown in the interface
// language, and what the owner reads maps back to the same stored text.
#include "FakeViews.h"
#include "ModelFixture.h"
#include "foundation/Platform.h"
#include "model/LanguageManager.h"
#include "model/WeightUnits.h"

#include <gtest/gtest.h>

namespace vostrell {
namespace {

class WeightUnitsTest : public test::TracedTest {
protected:
    void TearDown() override {
        delete CLanguageManager::GetInstance();
        TracedTest::TearDown();
    }
    void UseLanguage(const wxString& language) {
        ASSERT_EQ(0L, CLanguageManager::GetInstance()->Init(platform::DataPath(wxT("Languages")), language, &m_frame));
    }
    test::RecordingMainWindow m_frame;
};

TEST_F(WeightUnitsTest, KnownUnitsAreShownInTheLanguageAndStoredAsTheirFixedText) {
    // The order the windows offer them and the texts files carry.
    EXPECT_EQ((std::vector<wxString>{wxT("kg"), wxT("lbs"), wxT("oz"), wxT("g"), wxT("tons"), wxT("l"), wxT("cl"),
                                     wxT("ml")}),
              WeightUnits::Stored());
    const struct {
        const wchar_t* stored;
        const wchar_t* english;
        const wchar_t* german;
        const wchar_t* spanish;
    } units[] = {
        {L"kg", L"kg", L"kg", L"kg"}, {L"lbs", L"lbs", L"lb", L"lb"}, {L"oz", L"oz", L"oz", L"oz"},
        {L"g", L"g", L"g", L"g"},     {L"tons", L"tons", L"t", L"t"}, {L"l", L"l", L"l", L"l"},
        {L"cl", L"cl", L"cl", L"cl"}, {L"ml", L"ml", L"ml", L"ml"},
    };
    for (const wxString language : {wxT("English"), wxT("German"), wxT("Spanish"), wxT("English")}) {
        SCOPED_TRACE(language.utf8_string());
        UseLanguage(language);
        for (const auto& unit : units) {
            SCOPED_TRACE(wxString(unit.stored).utf8_string());
            const wxString shown = language == wxT("German")    ? unit.german
                                   : language == wxT("Spanish") ? unit.spanish
                                                                : unit.english;
            EXPECT_TRUE(WeightUnits::IsKnown(unit.stored));
            EXPECT_EQ(shown, WeightUnits::Label(unit.stored));
        }
    }
}

TEST_F(WeightUnitsTest, UnknownUnitsAreShownAndKeptAsTheyAre) {
    UseLanguage(wxT("German"));
    // An older file's unit, another spelling, a unit's label typed as a
    // stored text: none is a known unit, each stays as it is.
    for (const wxString unit : {wxT("Stück"), wxT("KG"), wxT("lb"), wxT("t"), wxT(" kg"), wxT("")}) {
        SCOPED_TRACE(unit.utf8_string());
        EXPECT_FALSE(WeightUnits::IsKnown(unit));
        EXPECT_EQ(unit, WeightUnits::Label(unit));
    }
}

}  // namespace
}  // namespace vostrell
