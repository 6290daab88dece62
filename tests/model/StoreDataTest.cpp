#include "foundation/MoneyHelpers.h"
#include "foundation/Platform.h"
#include "model/CatalogueRecords.h"
#include "model/LanguageManager.h"
#include "model/StoreData.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace vostrell {
namespace {

TEST(StoreData, NewShopStartsFromTheDefaults) {
    StoreData s;
    EXPECT_EQ(0, s.currency);
    EXPECT_EQ(wxString("lbs"), s.weightUnit);
    EXPECT_EQ(wxString("Other"), s.hostingProvider);
    EXPECT_EQ(wxString("http://"), s.website);
    EXPECT_EQ(wxString("php"), s.outputMode);
    EXPECT_EQ(-1, s.listedCategory);
    EXPECT_EQ(wxString("None"), s.defaultTaxCategory);
    EXPECT_EQ(wxString("Normal Shipping"), s.defaultShippingName);
    EXPECT_FALSE(s.logo.IsOk());

    ASSERT_EQ(1u, s.locations.size());
    EXPECT_EQ(wxString("International"), s.locations[0]);
    ASSERT_EQ(2u, s.taxCategories.size());
    EXPECT_EQ(wxString("Merchandise"), s.taxCategories[0]);
    EXPECT_EQ(wxString("None"), s.taxCategories[1]);
    ASSERT_EQ(1u, s.taxRates.size());
    EXPECT_EQ(0, s.taxRates[0].value);
    EXPECT_EQ(4, s.taxRates[0].digits);
    ASSERT_EQ(1u, s.taxes.size());
    const auto& rates = s.taxes.at("International");
    ASSERT_EQ(2u, rates.size());
    EXPECT_EQ(4, rates.at("Merchandise").digits);
    EXPECT_EQ(0, rates.at("None").value);
    ASSERT_EQ(1u, s.shippingTaxes.size());
    EXPECT_EQ(4, s.shippingTaxes.at("International").digits);

    ASSERT_EQ(3u, s.extraShippings.size());
    for (const ExtraShipping& row : s.extraShippings) {
        EXPECT_TRUE(row.description.empty());
        EXPECT_EQ(0, row.amount);
        EXPECT_EQ(0, row.type);
    }
    const char* cards[] = {"Visa", "MasterCard", "AmericanExpress", "Discover",
                           "DinnersClub", "Visa", "echeck", "Maestro"};
    cards[5] = "JCB";
    ASSERT_EQ(8u, s.creditCards.size());
    int32_t index = 0;
    for (const auto& card : s.creditCards) {
        EXPECT_EQ(index, card.first);
        EXPECT_EQ(wxString("tbdata/images/") + cards[index] + ".png", card.second.image);
        EXPECT_FALSE(card.second.accepted);
        ++index;
    }
    EXPECT_TRUE(s.legacyTaxAmounts.empty());
}

TEST(StoreData, AssignmentReplacesMapsAndSequences) {
    StoreData a;
    StoreData b;
    b.locations.push_back("Europe");
    b.taxes["Europe"]["Merchandise"] = DecimalValue{1900, 2};
    b.creditCards.erase(3);
    b.name = "Tea shop";
    a = b;
    EXPECT_EQ(2u, a.locations.size());
    EXPECT_EQ(1900, a.taxes.at("Europe").at("Merchandise").value);
    EXPECT_EQ(7u, a.creditCards.size());
    EXPECT_EQ(wxString("Tea shop"), a.name);
    b.locations.clear();
    EXPECT_EQ(2u, a.locations.size());
}

class TranslatedRecordsTest : public ::testing::Test {
protected:
    void TearDown() override { delete CLanguageManager::GetInstance(); }
};

TEST_F(TranslatedRecordsTest, DefaultTextsTakeTheLanguageLoadedAtConstruction) {
    StoreData english;
    ASSERT_EQ(0L, CLanguageManager::GetInstance()->Init(platform::DataPath("Languages"),
                                                         "Spanish", nullptr));
    StoreData spanish;
    ProductData product;
    // The untaxed category keeps its one stored name; only its label is
    // translated.
    EXPECT_EQ(wxString("None"), product.tax);
    EXPECT_EQ(wxString("Ninguno"), TaxCategoryLabel(product.tax));
    EXPECT_EQ(wxString("Otro"), spanish.hostingProvider);
    EXPECT_EQ(wxString::FromUTF8("Envío normal"), spanish.defaultShippingName);
    EXPECT_EQ(wxString("None"), spanish.defaultTaxCategory);
    ASSERT_EQ(1u, spanish.locations.size());
    EXPECT_EQ(wxString("Internacional"), spanish.locations[0]);
    EXPECT_EQ(wxString::FromUTF8("Mercancía"), spanish.taxCategories[0]);
    // The tax table is keyed by the same names its lists show.
    ASSERT_EQ(1u, spanish.taxes.count(spanish.locations[0]));
    EXPECT_EQ(1u, spanish.taxes.at(spanish.locations[0]).count(spanish.taxCategories[0]));
    EXPECT_EQ(1u, spanish.taxes.at(spanish.locations[0]).count(product.tax));
    EXPECT_EQ(1u, spanish.shippingTaxes.count(spanish.locations[0]));
    // A record built before keeps its English texts.
    EXPECT_EQ(wxString("Other"), english.hostingProvider);
}

// The untaxed category has one stored name in every interface language; the
// names shops made in German or Spanish stored for it are read as that name,
// and only the label shown is translated.
TEST_F(TranslatedRecordsTest, TheUntaxedCategoryKeepsOneStoredNameInEveryLanguage) {
    const struct {
        const char* language;
        const char* label;
    } languages[] = {{"English", "None"}, {"German", "Keine"}, {"Spanish", "Ninguno"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.language);
        ASSERT_EQ(0L, CLanguageManager::GetInstance()->Init(platform::DataPath("Languages"), language.language,
                                                             nullptr));
        StoreData store;
        EXPECT_EQ(wxString("None"), store.taxCategories.back());
        EXPECT_EQ(wxString("None"), store.defaultTaxCategory);
        EXPECT_EQ(wxString("None"), ProductData().tax);
        const struct {
            const char* name;
            bool untaxed;
        } names[] = {{"None", true}, {"Keine", true}, {"Ninguno", true}, {"none", false}, {"Food", false}, {"", false}};
        for (const auto& name : names) {
            SCOPED_TRACE(name.name);
            EXPECT_EQ(name.untaxed, IsNoTaxCategory(name.name));
            EXPECT_EQ(wxString(name.untaxed ? "None" : name.name), StoredTaxCategory(name.name));
            EXPECT_EQ(wxString(name.untaxed ? language.label : name.name), TaxCategoryLabel(name.name));
        }
        delete CLanguageManager::GetInstance();
    }
}

// Sets LC_ALL for the lifetime of the object.
class ScopedLcAll {
public:
    explicit ScopedLcAll(const char* value) {
        if (const char* old = std::getenv("LC_ALL")) {
            m_had = true;
            m_old = old;
        }
        setenv("LC_ALL", value, 1);
    }
    ~ScopedLcAll() {
        if (m_had)
            setenv("LC_ALL", m_old.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    bool m_had = false;
    std::string m_old;
};

TEST_F(TranslatedRecordsTest, GermanRegionalSettingsShowACommaWhileFilesKeepThePoint) {
    ScopedLcAll german("de_DE.UTF-8");
    // Before the language manager starts, the money helpers use '.'.
    EXPECT_EQ(wxString("12.50"), FormatPrice(1250));
    ASSERT_EQ(0L, CLanguageManager::GetInstance()->Init(platform::DataPath("Languages"),
                                                         "German", nullptr));
    EXPECT_EQ(wxString("12,50"), FormatPrice(1250));
    EXPECT_EQ(wxString("0,05"), FormatPrice(5));
    EXPECT_EQ(1250, ParsePrice("12,5"));
    EXPECT_EQ(wxString("7,25"), FormatDecimalValue(DecimalValue{725, 2}));
    // What goes into files names its separator and is not affected.
    EXPECT_EQ(wxString("12.50"), FormatPrice(1250, wxT('.')));
    EXPECT_EQ(wxString("725"), DecimalValueToRawString(DecimalValue{725, 2}));
    EXPECT_STREQ("C", std::setlocale(LC_NUMERIC, nullptr));
    EXPECT_EQ(wxString("1.5"), wxString::FromCDouble(1.5));
    // The interface language does not change the separator.
    CLanguageManager::GetInstance()->ChangeLanguage("Spanish");
    EXPECT_EQ(wxString("12,50"), FormatPrice(1250));
    // Gone with the manager.
    delete CLanguageManager::GetInstance();
    EXPECT_EQ(wxString("12.50"), FormatPrice(1250));
}

}  // namespace
}  // namespace vostrell
