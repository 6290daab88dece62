// The shop's tax model: rates by location and category, the rate list, the
// shipping rates, renaming by position, and the predefined location lists.
#include "ProjectFixture.h"

#include <wx/filename.h>

using namespace vostrell;
using namespace vostrell::test;

namespace {

DecimalValue Rate(int64_t value, int32_t digits = 4) {
    DecimalValue rate;
    rate.value = value;
    rate.digits = digits;
    return rate;
}

const DecimalValue kFive = Rate(50000);
const DecimalValue kSix = Rate(60000);
const DecimalValue kEight = Rate(80000);

::testing::AssertionResult RatesAre(const std::vector<DecimalValue>& actual,
                                    const std::vector<DecimalValue>& expected) {
    if (actual.size() == expected.size() &&
        std::equal(actual.begin(), actual.end(), expected.begin(), SameRate))
        return ::testing::AssertionSuccess();
    wxString text;
    for (const DecimalValue& r : actual) text += wxString::Format(wxT("%lld/%d "), (long long)r.value, r.digits);
    return ::testing::AssertionFailure() << "rates are " << text;
}

class TaxTablesTest : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        ASSERT_EQ(0L, pm->NewProject(true));
    }
    DecimalValue Cell(const wxString& location, const wxString& category) {
        DecimalValue rate = Rate(-1, -1);
        EXPECT_EQ(0L, pm->GetTaxValue(location, category, rate));
        return rate;
    }
    DecimalValue Shipping(const wxString& location) {
        DecimalValue rate = Rate(-1, -1);
        EXPECT_EQ(0L, pm->GetShippingTaxValue(location, rate));
        return rate;
    }
    static std::vector<wxString> Names(std::initializer_list<const wchar_t*> names) {
        std::vector<wxString> out;
        for (const wchar_t* n : names) out.push_back(n);
        return out;
    }
};

TEST_F(TaxTablesTest, NewShopHasOneLocationTwoCategoriesAndOnlyTheZeroRate) {
    EXPECT_EQ(Names({L"International"}), pm->GetLocations());
    EXPECT_EQ(Names({L"Merchandise", L"None"}), pm->GetTaxCategories());
    EXPECT_TRUE(RatesAre(pm->GetTaxRates(), {ZeroRate()}));
    EXPECT_TRUE(SameRate(ZeroRate(), Cell(wxT("International"), wxT("Merchandise"))));
    EXPECT_TRUE(SameRate(ZeroRate(), Cell(wxT("International"), wxT("None"))));
    EXPECT_TRUE(SameRate(ZeroRate(), Shipping(wxT("International"))));
    EXPECT_EQ(wxT("None"), pm->GetDefaultCategoryName());
}

TEST_F(TaxTablesTest, SetAndGetNeverCreateCells) {
    EXPECT_EQ(long(RESULT_FAILED), pm->SetTaxValue(wxT("Mars"), wxT("Merchandise"), kFive));
    EXPECT_TRUE(Logged(wxT("Couldn't find the location")));
    EXPECT_EQ(long(RESULT_FAILED), pm->SetTaxValue(wxT("International"), wxT("Food"), kFive));
    EXPECT_TRUE(Logged(wxT("Couldn't find the category name for this location")));
    EXPECT_EQ(long(RESULT_FAILED), pm->SetShippingTaxValue(wxT("Mars"), kFive));
    DecimalValue rate;
    EXPECT_EQ(long(RESULT_FAILED), pm->GetTaxValue(wxT("International"), wxT("Food"), rate));
    EXPECT_EQ(1u, pm->GetTaxValues().size());
    EXPECT_EQ(2u, pm->GetTaxValues()[wxT("International")].size());
    EXPECT_EQ(1u, pm->GetShippingTaxValues().size());

    EXPECT_EQ(0L, pm->SetTaxValue(wxT("International"), wxT("Merchandise"), kFive));
    EXPECT_TRUE(SameRate(kFive, Cell(wxT("International"), wxT("Merchandise"))));
}

TEST_F(TaxTablesTest, AddTaxRateKeepsTheZeroRateLastAndRefusesDuplicates) {
    EXPECT_EQ(0L, pm->AddTaxRate(kFive));
    EXPECT_TRUE(RatesAre(pm->GetTaxRates(), {kFive, ZeroRate()}));
    EXPECT_EQ(long(RESULT_TAX_RATE_EXISTS), pm->AddTaxRate(kFive));
    EXPECT_EQ(0L, pm->AddTaxRate(Rate(500, 2)));  // the same percentage, another rate
    EXPECT_EQ(long(RESULT_TAX_RATE_EXISTS), pm->AddTaxRate(ZeroRate()));
    EXPECT_TRUE(RatesAre(pm->GetTaxRates(), {kFive, Rate(500, 2), ZeroRate()}));
}

TEST_F(TaxTablesTest, AddTaxRateToAnEmptyListAppendsIt) {
    StoreData store = Store();
    store.taxRates.clear();
    pm->SetProject(store);
    EXPECT_EQ(0L, pm->AddTaxRate(kFive));
    EXPECT_TRUE(RatesAre(pm->GetTaxRates(), {kFive}));
}

TEST_F(TaxTablesTest, UpdateTaxRatesCarriesChangedRatesIntoTheTables) {
    ASSERT_EQ(0L, pm->AddTaxRate(kFive));
    ASSERT_EQ(0L, pm->AddLocation(wxT("Texas")));
    ASSERT_EQ(0L, pm->SetTaxValue(wxT("International"), wxT("Merchandise"), kFive));
    ASSERT_EQ(0L, pm->SetShippingTaxValue(wxT("Texas"), kFive));

    // [5 %, zero] with [5 %, 8 %]: nothing changes in the tables.
    ASSERT_EQ(0L, pm->UpdateTaxRates({kFive, kEight}));
    EXPECT_TRUE(RatesAre(pm->GetTaxRates(), {kFive, kEight, ZeroRate()}));
    EXPECT_TRUE(SameRate(kFive, Cell(wxT("International"), wxT("Merchandise"))));

    // [5 %, 8 %, zero] with [6 %, 8 %]: every 5 % becomes 6 %, zeros stay.
    ASSERT_EQ(0L, pm->UpdateTaxRates({kSix, kEight}));
    EXPECT_TRUE(RatesAre(pm->GetTaxRates(), {kSix, kEight, ZeroRate()}));
    EXPECT_TRUE(SameRate(kSix, Cell(wxT("International"), wxT("Merchandise"))));
    EXPECT_TRUE(SameRate(kSix, Shipping(wxT("Texas"))));
    EXPECT_TRUE(SameRate(ZeroRate(), Cell(wxT("Texas"), wxT("Merchandise"))));
    EXPECT_TRUE(SameRate(ZeroRate(), Shipping(wxT("International"))));
}

TEST_F(TaxTablesTest, RemoveTaxRateResetsItsCellsEvenWhenNotListed) {
    ASSERT_EQ(0L, pm->AddTaxRate(kFive));
    ASSERT_EQ(0L, pm->SetTaxValue(wxT("International"), wxT("Merchandise"), kFive));
    ASSERT_EQ(0L, pm->SetShippingTaxValue(wxT("International"), kEight));
    EXPECT_EQ(0L, pm->RemoveTaxRate(kFive));
    EXPECT_TRUE(RatesAre(pm->GetTaxRates(), {ZeroRate()}));
    EXPECT_TRUE(SameRate(ZeroRate(), Cell(wxT("International"), wxT("Merchandise"))));

    // 8 % was typed into a cell but never offered in the list.
    EXPECT_EQ(long(RESULT_EMPTY_OR_NOT_FOUND), pm->RemoveTaxRate(kEight));
    EXPECT_TRUE(SameRate(ZeroRate(), Shipping(wxT("International"))));
}

TEST_F(TaxTablesTest, TheZeroRateThatEndsTheListCannotBeRemoved) {
    ASSERT_EQ(0L, pm->AddTaxRate(kFive));
    EXPECT_EQ(long(RESULT_BAD_PARAMS), pm->RemoveTaxRate(ZeroRate()));
    EXPECT_TRUE(RatesAre(pm->GetTaxRates(), {kFive, ZeroRate()}));
    // Adding afterwards still keeps it last.
    ASSERT_EQ(0L, pm->AddTaxRate(kEight));
    EXPECT_TRUE(RatesAre(pm->GetTaxRates(), {kFive, kEight, ZeroRate()}));
}

TEST_F(TaxTablesTest, AddLocationStartsAtZeroAndLeavesAnExistingOneAlone) {
    ASSERT_EQ(0L, pm->SetTaxValue(wxT("International"), wxT("Merchandise"), kFive));
    ASSERT_EQ(0L, pm->AddLocation(wxT("Texas")));
    EXPECT_EQ(Names({L"International", L"Texas"}), pm->GetLocations());
    EXPECT_TRUE(SameRate(ZeroRate(), Cell(wxT("Texas"), wxT("Merchandise"))));
    EXPECT_TRUE(SameRate(ZeroRate(), Cell(wxT("Texas"), wxT("None"))));
    EXPECT_TRUE(SameRate(ZeroRate(), Shipping(wxT("Texas"))));

    const TaxTable before = pm->GetTaxValues();
    EXPECT_EQ(0L, pm->AddLocation(wxT("International")));
    EXPECT_EQ(Names({L"International", L"Texas"}), pm->GetLocations());
    EXPECT_TRUE(SameRate(kFive, Cell(wxT("International"), wxT("Merchandise"))));
    EXPECT_EQ(before.size(), pm->GetTaxValues().size());
}

TEST_F(TaxTablesTest, UpdateLocationsKeepsStayingRatesAndDropsTheRest) {
    ASSERT_EQ(0L, pm->AddLocation(wxT("Texas")));
    ASSERT_EQ(0L, pm->SetTaxValue(wxT("International"), wxT("Merchandise"), kFive));
    ASSERT_EQ(0L, pm->SetShippingTaxValue(wxT("International"), kSix));
    ASSERT_EQ(0L, pm->SetTaxValue(wxT("Texas"), wxT("Merchandise"), kEight));

    ASSERT_EQ(0L, pm->UpdateLocations(Names({L"International", L"Ohio"})));
    EXPECT_EQ(Names({L"International", L"Ohio"}), pm->GetLocations());
    EXPECT_TRUE(SameRate(kFive, Cell(wxT("International"), wxT("Merchandise"))));
    EXPECT_TRUE(SameRate(kSix, Shipping(wxT("International"))));
    EXPECT_TRUE(SameRate(ZeroRate(), Cell(wxT("Ohio"), wxT("Merchandise"))));
    EXPECT_TRUE(SameRate(ZeroRate(), Shipping(wxT("Ohio"))));
    EXPECT_EQ(0u, pm->GetTaxValues().count(wxT("Texas")));
    EXPECT_EQ(0u, pm->GetShippingTaxValues().count(wxT("Texas")));
}

TEST_F(TaxTablesTest, ReorderingLocationsKeepsEachLocationsRates) {
    ASSERT_EQ(0L, pm->AddLocation(wxT("Texas")));
    ASSERT_EQ(0L, pm->SetTaxValue(wxT("International"), wxT("Merchandise"), kFive));
    ASSERT_EQ(0L, pm->SetTaxValue(wxT("Texas"), wxT("Merchandise"), kEight));
    ASSERT_EQ(0L, pm->UpdateLocations(Names({L"Texas", L"International"})));
    EXPECT_EQ(Names({L"Texas", L"International"}), pm->GetLocations());
    EXPECT_TRUE(SameRate(kFive, Cell(wxT("International"), wxT("Merchandise"))));
    EXPECT_TRUE(SameRate(kEight, Cell(wxT("Texas"), wxT("Merchandise"))));
}

TEST_F(TaxTablesTest, UpdateTaxCategoryRenamesKeepsAndAddsByPosition) {
    ASSERT_EQ(0L, pm->SetTaxValue(wxT("International"), wxT("Merchandise"), kFive));
    ASSERT_EQ(0L, pm->SetTaxValue(wxT("International"), wxT("None"), kSix));

    // Renamed: the rate follows the new name, "None" is carried over.
    ASSERT_EQ(0L, pm->UpdateTaxCategory(Names({L"Goods"})));
    EXPECT_EQ(Names({L"Goods", L"None"}), pm->GetTaxCategories());
    EXPECT_TRUE(SameRate(kFive, Cell(wxT("International"), wxT("Goods"))));
    EXPECT_TRUE(SameRate(kSix, Cell(wxT("International"), wxT("None"))));
    EXPECT_EQ(0u, pm->GetTaxValues()[wxT("International")].count(wxT("Merchandise")));

    // Kept and appended: the new one starts at zero everywhere.
    ASSERT_EQ(0L, pm->UpdateTaxCategory(Names({L"Goods", L"Food"})));
    EXPECT_EQ(Names({L"Goods", L"Food", L"None"}), pm->GetTaxCategories());
    EXPECT_TRUE(SameRate(kFive, Cell(wxT("International"), wxT("Goods"))));
    EXPECT_TRUE(SameRate(ZeroRate(), Cell(wxT("International"), wxT("Food"))));
    EXPECT_EQ(3u, pm->GetTaxValues()[wxT("International")].size());
}

TEST_F(TaxTablesTest, SwappingTwoCategoriesSwapsTheirRates) {
    ASSERT_EQ(0L, pm->UpdateTaxCategory(Names({L"Books", L"Food"})));
    ASSERT_EQ(0L, pm->AddLocation(wxT("Texas")));
    ASSERT_EQ(0L, pm->SetTaxValue(wxT("International"), wxT("Books"), kFive));
    ASSERT_EQ(0L, pm->SetTaxValue(wxT("International"), wxT("Food"), kEight));
    ASSERT_EQ(0L, pm->SetTaxValue(wxT("Texas"), wxT("Food"), kSix));

    ASSERT_EQ(0L, pm->UpdateTaxCategory(Names({L"Food", L"Books"})));
    EXPECT_EQ(Names({L"Food", L"Books", L"None"}), pm->GetTaxCategories());
    EXPECT_TRUE(SameRate(kFive, Cell(wxT("International"), wxT("Food"))));
    EXPECT_TRUE(SameRate(kEight, Cell(wxT("International"), wxT("Books"))));
    EXPECT_TRUE(SameRate(ZeroRate(), Cell(wxT("Texas"), wxT("Food"))));
    EXPECT_TRUE(SameRate(kSix, Cell(wxT("Texas"), wxT("Books"))));
}

TEST_F(TaxTablesTest, RemoveTaxCategoryRemovesCellsEvenWhenNotListed) {
    ASSERT_EQ(0L, pm->SetDefaultCategoryName(wxT("Merchandise")));
    EXPECT_EQ(0L, pm->RemoveTaxCategory(wxT("Merchandise")));
    EXPECT_EQ(Names({L"None"}), pm->GetTaxCategories());
    EXPECT_EQ(0u, pm->GetTaxValues()[wxT("International")].count(wxT("Merchandise")));
    EXPECT_EQ(wxT("Merchandise"), pm->GetDefaultCategoryName());  // left alone

    StoreData store = Store();
    store.taxes[wxT("International")][wxT("Ghost")] = kFive;
    pm->SetProject(store);
    EXPECT_EQ(long(RESULT_EMPTY_OR_NOT_FOUND), pm->RemoveTaxCategory(wxT("Ghost")));
    EXPECT_EQ(0u, pm->GetTaxValues()[wxT("International")].count(wxT("Ghost")));
}

// The predefined location lists, read from a data folder of the test's own.
class LocationListsTest : public ProjectFixture {
protected:
    void UseDataFolder(const wxString& folder) {
        m_dataEnv.reset();  // the previous value comes back first
        m_dataEnv.reset(new ScopedEnv(wxT("VOSTRELL_DATA_DIR"), folder));
    }
    void TearDown() override {
        m_dataEnv.reset();
        ProjectFixture::TearDown();
    }
    std::unique_ptr<ScopedEnv> m_dataEnv;
    TempDir data;
};

TEST_F(LocationListsTest, ShippedListsAreLoadedAtStart) {
    const LocationLists lists = pm->GetLocationLists();
    ASSERT_EQ(1u, lists.count(wxT("US States")));
    EXPECT_NE(wxNOT_FOUND, lists.at(wxT("US States")).Index(wxT("California")));
    ASSERT_EQ(1u, lists.count(wxT("German States")));
    EXPECT_NE(wxNOT_FOUND, lists.at(wxT("German States")).Index(wxString::FromUTF8("Baden-Württemberg")));
    EXPECT_EQ(1u, lists.count(wxT("EU Countries")));
    EXPECT_EQ(1u, lists.count(wxT("Canadian Provinces")));
}

TEST_F(LocationListsTest, FilesAreTrimmedDecodedAndNamedAfterTheFile) {
    const wxString folder = data.File(wxT("locations"));
    ASSERT_TRUE(wxMkdir(folder));
    ASSERT_TRUE(WriteFile(folder + wxT("/EU_Countries.txt"), "  Austria \r\n\r\n\tBelgium\n"));
    // UTF-16 little-endian with its byte-order mark.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("Bayern\r\nHessen")) {
        utf16 += c;
        utf16 += '\0';
    }
    ASSERT_TRUE(WriteFile(folder + wxT("/German_States.txt"), utf16));
    ASSERT_TRUE(WriteFile(folder + wxT("/Shouting.TXT"), "Ignored\n"));
    ASSERT_TRUE(WriteFile(folder + wxT("/Empty.txt"), ""));
    ASSERT_TRUE(WriteFile(folder + wxT("/notes.csv"), "Ignored\n"));
    UseDataFolder(data.Path());
    delete CCore::GetInstance();  // a fresh start with this data folder
    CCore::GetInstance()->SetServiceProviders(QuietProviders(true));
    ASSERT_EQ(0L, CCore::GetInstance()->Init());
    ProjectManager* manager = ProjectManager::GetInstance();

    const LocationLists lists = manager->GetLocationLists();
    ASSERT_EQ(2u, lists.size());
    const wxArrayString eu = lists.at(wxT("EU Countries"));
    ASSERT_EQ(3u, eu.size());
    EXPECT_EQ(wxT("Austria"), eu[0]);
    EXPECT_EQ(wxT(""), eu[1]);
    EXPECT_EQ(wxT("Belgium"), eu[2]);
    const wxArrayString german = lists.at(wxT("German States"));
    ASSERT_EQ(2u, german.size());
    EXPECT_EQ(wxT("Bayern"), german[0]);
    EXPECT_EQ(wxT("Hessen"), german[1]);
}

TEST_F(LocationListsTest, AnEmptyFolderStartsWithoutListsAMissingOneStopsStartUp) {
    ASSERT_TRUE(wxMkdir(data.File(wxT("locations"))));
    UseDataFolder(data.Path());
    delete CCore::GetInstance();
    CCore::GetInstance()->SetServiceProviders(QuietProviders(true));
    ASSERT_EQ(0L, CCore::GetInstance()->Init());
    EXPECT_TRUE(ProjectManager::GetInstance()->GetLocationLists().empty());

    TempDir bare;
    UseDataFolder(bare.Path());
    delete CCore::GetInstance();
    ClearLog();
    CCore::GetInstance()->SetServiceProviders(QuietProviders(true));
    EXPECT_EQ(long(RESULT_FAILED), CCore::GetInstance()->Init());
    EXPECT_TRUE(Logged(wxT("The directory for locations doesn't exist: ") + bare.Path() + wxT("/locations")));
    EXPECT_TRUE(Logged(wxT("Couldn't load any location from the folder")));
    // The facade frees what the failed start created (the fixture deletes
    // the facade).
}

}  // namespace
