// Completion of projects written by older versions of the program.
#include "ProjectFixture.h"

using namespace vostrell;
using namespace vostrell::test;

namespace {

DecimalValue Rate(int64_t value, int32_t digits) {
    DecimalValue rate;
    rate.value = value;
    rate.digits = digits;
    return rate;
}

class LegacyProjectTest : public ProjectFixture {
protected:
    // The shop record as an older project file leaves it, then the
    // completion.
    StoreData Complete(const wxString& version, const std::function<void(StoreData&)>& edit = {}) {
        StoreData store = Store();
        store.applicationVersion = version;
        if (edit) edit(store);
        pm->SetProject(store);
        catalogue.calls.clear();
        EXPECT_EQ(0L, pm->BackwardsProjectConsistency());
        return Store();
    }
    static ProductData Product(const wxString& title, const wxString& shortText, uint16_t flags,
                               bool defaultShipping) {
        ProductData p;
        p.mainHeader = title;
        p.secondaryHeader = shortText;
        p.flags = flags;
        p.defaultShipping = defaultShipping;
        p.shipping = 111;
        p.handling = 222;
        return p;
    }
};

TEST_F(LegacyProjectTest, VersionThresholds) {
    struct Case {
        const wchar_t* version;
        bool completed;     // pages, taxes and catalogue completed
        int32_t listItems;  // shopPageListItems after completion (1 before)
    };
    const Case cases[] = {
        {L"", true, 1},           {L"3.1.0", true, 1},      {L"3.1.1", false, 0},
        {L"3.5.2304", false, 0},  {L"3.5.2305", false, 1},  {L"3.5.2357", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.version).utf8_str().data());
        const StoreData store = Complete(c.version, [](StoreData& s) { s.shopPageListItems = 1; });
        EXPECT_EQ(c.completed, catalogue.Called(wxT("CreateDefaultPages")));
        EXPECT_EQ(c.listItems, store.shopPageListItems);
    }
    // The inversion swaps 0 and 1 only.
    EXPECT_EQ(1, Complete(wxT("3.5.2304"), [](StoreData& s) { s.shopPageListItems = 0; }).shopPageListItems);
    EXPECT_EQ(2, Complete(wxT("3.5.2304"), [](StoreData& s) { s.shopPageListItems = 2; }).shopPageListItems);
}

TEST_F(LegacyProjectTest, HomeTextFooterAndStarredGroups) {
    const StoreData store = Complete(wxT("3.1.0"), [](StoreData& s) {
        s.homeText = wxT("<p>Welcome</p>");
        s.footer = wxT(" 1 ");
        s.showStarredGroups = true;
    });
    EXPECT_TRUE(catalogue.Called(wxT("SetPageContent 1 <p>Welcome</p>")));
    EXPECT_EQ(wxT("<p>Welcome</p>"), frame.pageContents[1]);
    EXPECT_TRUE(store.footer.Contains(wxT("rel=\"external\">Vostrell</a> by Tambrel Software")));
    EXPECT_EQ(1, store.shopPageOption);
    EXPECT_EQ(1, store.shopPageListCategories);

    struct FooterCase {
        const wchar_t* footer;
        bool credit;
    };
    const FooterCase footers[] = {{L"", true}, {L"0", true}, {L"  ", true}, {L"(c) Garden", false}};
    for (const FooterCase& f : footers) {
        const StoreData done = Complete(wxT("3.1.0"), [&](StoreData& s) {
            s.footer = f.footer;
            s.homeText.clear();
        });
        EXPECT_EQ(f.credit, done.footer.Contains(wxT("Tambrel Software"))) << done.footer;
    }
    EXPECT_FALSE(catalogue.Called(wxT("SetPageContent")));  // no home text, no content
}

TEST_F(LegacyProjectTest, SingleRateTaxesBecomeTheLocationInternational) {
    const StoreData store = Complete(wxT("3.1.0"), [](StoreData& s) {
        s.taxCategories = {wxT("Books"), wxT("Food"), wxT(""), wxT("None"), wxT("Toys")};
        // 8.25 %, a zero rate, a rate without a name, a rate of "None";
        // "Toys" has no rate at all.
        s.legacyTaxAmounts = {Rate(825, 2), Rate(0, 2), Rate(300, 2), Rate(400, 2)};
        s.locations = {wxT("Old")};
        s.taxes.clear();
    });
    EXPECT_EQ((std::vector<wxString>{wxT("Books"), wxT("None")}), store.taxCategories);
    ASSERT_EQ(2u, store.taxRates.size());
    EXPECT_TRUE(SameRate(Rate(82500, 4), store.taxRates[0]));
    EXPECT_TRUE(SameRate(ZeroRate(), store.taxRates[1]));
    EXPECT_EQ((std::vector<wxString>{wxT("International")}), store.locations);
    ASSERT_EQ(1u, store.taxes.size());
    const auto& row = store.taxes.at(wxT("International"));
    ASSERT_EQ(1u, row.size());
    EXPECT_TRUE(SameRate(Rate(82500, 4), row.at(wxT("Books"))));
}

TEST_F(LegacyProjectTest, NoUsableRateGivesMerchandiseAtZero) {
    const StoreData store = Complete(wxT("3.1.0"), [](StoreData& s) {
        s.taxCategories = {wxT("Books")};
        s.legacyTaxAmounts.clear();
    });
    EXPECT_EQ((std::vector<wxString>{wxT("Merchandise"), wxT("None")}), store.taxCategories);
    ASSERT_EQ(1u, store.taxRates.size());
    EXPECT_TRUE(SameRate(ZeroRate(), store.taxes.at(wxT("International")).at(wxT("Merchandise"))));
}

TEST_F(LegacyProjectTest, GroupAndProductMetaTextsPublishFlagsAndShipping) {
    catalogue.labels[1] = wxT("Roses");
    catalogue.products[1][10] = Product(wxT("Red rose"), wxT("A red one"), PRODUCT_FLAG_UPLOAD, true);
    catalogue.products[1][11] = Product(wxT("White rose"), wxT("A white one"), PRODUCT_FLAG_STAR, false);
    catalogue.products[1][11].metaDescription = wxT("Kept");
    catalogue.products[1][11].metaKeywords = wxT("kept");

    Complete(wxT("3.1.0"), [](StoreData& s) {
        s.defaultShipProd = 500;
        s.defaultHandProd = 50;
    });
    EXPECT_EQ(wxT("Roses"), catalogue.categoryKeywords[1]);
    EXPECT_EQ(wxT("Roses"), catalogue.categoryDescriptions[1]);

    const ProductData& red = catalogue.products[1][10];
    EXPECT_EQ(0, red.flags & PRODUCT_FLAG_UPLOAD);  // stored inverted by older versions
    EXPECT_FALSE(frame.uploads[std::make_pair(1, 10)]);
    EXPECT_EQ(wxT("Red rose"), red.metaDescription);
    EXPECT_EQ(wxT("A red one"), red.metaKeywords);
    EXPECT_EQ(500, red.shipping);
    EXPECT_EQ(50, red.handling);

    const ProductData& white = catalogue.products[1][11];
    EXPECT_NE(0, white.flags & PRODUCT_FLAG_UPLOAD);
    EXPECT_TRUE(frame.uploads[std::make_pair(1, 11)]);
    EXPECT_EQ(wxT("Kept"), white.metaDescription);
    EXPECT_EQ(wxT("kept"), white.metaKeywords);
    EXPECT_EQ(111, white.shipping);  // its own charges stay
}

TEST_F(LegacyProjectTest, LoadingAnOlderFileCompletesIt) {
    const wxString file = MakeLoadableProject(wxT("Old"));
    files.onLoadProjectFile = [this] {
        StoreData s = Store();
        s.name = wxT("Old Shop");
        s.applicationVersion = wxT("3.1.0");
        s.homeText = wxT("Hello");
        pm->SetProject(s);
    };
    ASSERT_EQ(0L, pm->LoadProject(file));
    EXPECT_TRUE(catalogue.Called(wxT("CreateDefaultPages")));
    EXPECT_EQ(wxT("Hello"), frame.pageContents[1]);
    EXPECT_EQ((std::vector<wxString>{wxT("International")}), Store().locations);
}

}  // namespace
