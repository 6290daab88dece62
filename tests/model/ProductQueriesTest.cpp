#include "ItemListFixture.h"

#include <functional>
#include <set>

namespace vostrell {
namespace {

using test::ItemListFixture;

class ProductQueriesTest : public ItemListFixture {
protected:
    void Change(int32_t groupId, int32_t productId,
                const std::function<void(ProductData&)>& change) {
        change(*const_cast<ProductData*>(ProductManagerTestPeer::Stored(pm(), groupId, productId)));
    }
    // The ids that the search found, over all groups.
    std::set<int32_t> FoundIds(const ProductSearchResults& results) {
        std::set<int32_t> found;
        for (const auto& group : results)
            for (const auto& entry : group.second)
                if (entry.second) found.insert(entry.first);
        return found;
    }
};

TEST_F(ProductQueriesTest, SearchTestsTheChosenFieldOfEveryProduct) {
    const int32_t shirts = AddPane("Shirts");
    const int32_t caps = AddPane("Caps");
    const int32_t blue = AddCommitted(shirts, "Blue SHIRT");
    const int32_t tees = AddCommitted(shirts, "T-shirts");
    const int32_t cap = AddCommitted(caps, "Cap");
    Change(shirts, blue, [](ProductData& p) {
        p.secondaryHeader = "Soft cotton";
        p.fullDescription = "<table><tr><td>Sizes</td></tr></table>";
        p.option1 = "Size";
        p.option1List.push_back("Linen");
        p.flags = PRODUCT_FLAG_STAR;
    });
    Change(shirts, tees, [](ProductData& p) {
        p.option2 = "Colour";
        p.show = false;  // hidden by an earlier search: still tested
    });
    Change(caps, cap, [](ProductData& p) { p.refCode = "CAP-77"; });

    const struct {
        const char* what;
        int32_t field;
        const char* text;
        bool matchCase;
        std::set<int32_t> found;
    } cases[] = {
        {"title, any case", SEARCH_TITLE, "shirt", false, {blue, tees}},
        {"title, exact case", SEARCH_TITLE, "shirt", true, {tees}},
        {"short description", SEARCH_SHORT_DESCRIPTION, "COTTON", false, {blue}},
        {"long description: tags too", SEARCH_LONG_DESCRIPTION, "table", false, {blue}},
        {"option 1 label, not its entries", SEARCH_OPTION1, "linen", false, {}},
        {"option 1 label", SEARCH_OPTION1, "size", false, {blue}},
        {"option 2 label", SEARCH_OPTION2, "colour", false, {tees}},
        {"reference code", SEARCH_REFERENCE_CODE, "cap-7", false, {cap}},
        {"all fields: reference code", SEARCH_ALL_FIELDS, "77", false, {cap}},
        {"all fields: an HTML tag", SEARCH_ALL_FIELDS, "<td>", false, {blue}},
        {"all fields: option 2", SEARCH_ALL_FIELDS, "olou", false, {tees}},
        {"all fields: several", SEARCH_ALL_FIELDS, "s", false, {blue, tees}},
        {"starred, whatever the text", SEARCH_MAIN_PAGE_PRODUCTS, "zzz", false, {blue}},
        {"starred, no text", SEARCH_MAIN_PAGE_PRODUCTS, "", false, {blue}},
        {"an unknown field", 8, "Cap", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProductSearchResults results;
        ASSERT_EQ(0L, pm()->SearchProducts(c.text, c.field, results, c.matchCase));
        EXPECT_EQ(c.found, FoundIds(results));
        // Every product is listed, found or not, in its group's display order.
        ASSERT_EQ(2u, results.size());
        ASSERT_EQ(2u, results[shirts].size());
        EXPECT_EQ(blue, results[shirts][0].first);
        EXPECT_EQ(tees, results[shirts][1].first);
        EXPECT_EQ(cap, results[caps].at(0).first);
    }
    // The search changes no product.
    EXPECT_FALSE(Stored(shirts, tees).show);
    EXPECT_TRUE(Stored(shirts, blue).show);
}

TEST_F(ProductQueriesTest, SearchListsInDisplayOrderAndAppendsToWhatItIsGiven) {
    const int32_t g = AddPane("Shirts");
    const std::vector<int32_t> ids = AddAll(g, {"A", "B", "C"});
    int32_t first = 0;
    std::vector<int32_t> relaid;
    ASSERT_EQ(0L, pm()->ReArrangeProducts(wxPoint(10, 10), g, ids[2], 4, first, relaid));

    ProductSearchResults results;
    results[99].emplace_back(5, true);
    ASSERT_EQ(0L, pm()->SearchProducts("B", SEARCH_TITLE, results, true));
    const std::vector<std::pair<int32_t, bool>> expected = {
        {ids[2], false}, {ids[0], false}, {ids[1], true}};
    EXPECT_EQ(expected, results[g]);
    EXPECT_EQ(1u, results[99].size());

    // An empty text adds nothing.
    ProductSearchResults none;
    ASSERT_EQ(0L, pm()->SearchProducts("", SEARCH_ALL_FIELDS, none, false));
    EXPECT_TRUE(none.empty());
}

TEST_F(ProductQueriesTest, PrePublicationListsNameTheStoredTitles) {
    const int32_t shirts = AddPane("Shirts");
    const int32_t caps = AddPane("Caps");
    const int32_t semi = AddCommitted(caps, "Half done", 500, PRODUCT_STATUS_SEMIPOPULATED);
    const int32_t activeSemi = AddCommitted(shirts, "Picked", 700, PRODUCT_STATUS_ACTIVE);
    Change(shirts, activeSemi, [](ProductData& p) { p.previousStatus = PRODUCT_STATUS_SEMIPOPULATED; });
    AddCommitted(shirts, "Free", 0);
    int32_t blank = -1;
    ASSERT_EQ(0L, window.items.AddProduct(shirts, blank));  // no title, no price
    AddCommitted(shirts, "Priced", 900);
    Change(caps, semi, [](ProductData& p) { p.yourPrice = 0; });  // discounted to nothing

    wxArrayString names;
    names.push_back("left over");
    ASSERT_EQ(0L, pm()->GetSemiPopulatedNames(names));
    // Groups in ascending id: Shirts (added first) before Caps.
    EXPECT_EQ((wxArrayString(2, std::vector<wxString>{"Picked", "Half done"}.data())), names);

    ASSERT_EQ(0L, pm()->GetZeroPricesNames(names));
    // A product without a title is named as untitled, never by an empty name.
    const std::vector<wxString> zero = {"Free", "(untitled)", "Half done"};
    EXPECT_EQ(wxArrayString(zero.size(), zero.data()), names);
}

// Before Preview and Publish: what would be sold below nothing after its
// discount. What the publication leaves out (a blank product, one not
// flagged for publishing, every product of a group not published) is not
// listed.
TEST_F(ProductQueriesTest, NegativePricesAreListedForWhatWouldBePublished) {
    const int32_t shirts = AddPane("Shirts");
    const int32_t caps = AddPane("Caps");
    const auto negative = [this](int32_t group, const char* title, uint16_t flags,
                                 int32_t status = PRODUCT_STATUS_POPULATED) {
        const int32_t id = AddCommitted(group, title, 500, status);
        Change(group, id, [flags](ProductData& p) {
            p.yourPrice = -100;
            p.flags = flags;
        });
        return id;
    };
    negative(shirts, "Sale", PRODUCT_FLAG_UPLOAD);
    negative(shirts, "Kept back", PRODUCT_FLAG_STAR);
    negative(shirts, "Half done", PRODUCT_FLAG_UPLOAD | PRODUCT_FLAG_STAR, PRODUCT_STATUS_SEMIPOPULATED);
    negative(shirts, "", PRODUCT_FLAG_UPLOAD, PRODUCT_STATUS_EMPTY);
    const int32_t fine = AddCommitted(shirts, "Fine", 500);
    Change(shirts, fine, [](ProductData& p) { p.flags = PRODUCT_FLAG_UPLOAD; });
    negative(caps, "Cap", PRODUCT_FLAG_UPLOAD);

    wxArrayString names;
    names.push_back("left over");
    ASSERT_EQ(0L, pm()->GetNegativePriceNames(names));
    const std::vector<wxString> both = {"Sale", "Half done", "Cap"};
    EXPECT_EQ(wxArrayString(both.size(), both.data()), names);

    // The caps' group kept out of the shop.
    ASSERT_EQ(0L, cm()->SetUpload(caps, false));
    ASSERT_EQ(0L, pm()->GetNegativePriceNames(names));
    const std::vector<wxString> shirtsOnly = {"Sale", "Half done"};
    EXPECT_EQ(wxArrayString(shirtsOnly.size(), shirtsOnly.data()), names);
}

TEST_F(ProductQueriesTest, OnlyFilledProductsFlaggedForPublishingInPublishedGroupsCount) {
    const int32_t g = AddPane("Shirts");
    const int32_t p = AddCommitted(g, "Shirt", 100, PRODUCT_STATUS_SEMIPOPULATED);
    Change(g, p, [](ProductData& product) { product.flags = PRODUCT_FLAG_UPLOAD; });
    const struct {
        const char* what;
        int32_t status;
        int32_t previousStatus;
        uint16_t flags;
        bool groupPublished;
        bool expected;
    } cases[] = {
        {"populated and flagged", PRODUCT_STATUS_POPULATED, PRODUCT_STATUS_POPULATED,
         PRODUCT_FLAG_UPLOAD, true, true},
        {"selected after populated", PRODUCT_STATUS_ACTIVE, PRODUCT_STATUS_POPULATED,
         PRODUCT_FLAG_UPLOAD, true, true},
        {"not flagged", PRODUCT_STATUS_POPULATED, PRODUCT_STATUS_POPULATED, PRODUCT_FLAG_STAR,
         true, false},
        {"partly filled", PRODUCT_STATUS_SEMIPOPULATED, PRODUCT_STATUS_SEMIPOPULATED,
         PRODUCT_FLAG_UPLOAD, true, false},
        {"selected after partly filled", PRODUCT_STATUS_ACTIVE, PRODUCT_STATUS_SEMIPOPULATED,
         PRODUCT_FLAG_UPLOAD, true, false},
        {"blank", PRODUCT_STATUS_EMPTY, PRODUCT_STATUS_EMPTY, PRODUCT_FLAG_UPLOAD, true, false},
        {"group not published", PRODUCT_STATUS_POPULATED, PRODUCT_STATUS_POPULATED,
         PRODUCT_FLAG_UPLOAD, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Change(g, p, [&](ProductData& product) {
            product.status = c.status;
            product.previousStatus = c.previousStatus;
            product.flags = c.flags;
        });
        ASSERT_EQ(0L, cm()->SetUpload(g, c.groupPublished));
        bool has = !c.expected;
        EXPECT_EQ(0L, pm()->HasProductsToUpload(g, has));
        EXPECT_EQ(c.expected, has);
    }
    bool has = true;
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->HasProductsToUpload(99, has));
    EXPECT_FALSE(has);
    EXPECT_TRUE(Logged("CProductManager::HasProductsToUpload -> Bad Params"));
}

TEST_F(ProductQueriesTest, AConvertedProjectGetsABlankProductInEveryNamedGroup) {
    const int32_t full = AddPane("Shirts");
    AddAll(full, {"A"});
    const int32_t withBlank = AddPane("Caps");
    int32_t blank = -1;
    ASSERT_EQ(0L, window.items.AddProduct(withBlank, blank));
    int32_t unnamed = -1;
    cm()->GetNextFreeId(unnamed);
    ASSERT_TRUE(window.items.OnLoadCategory(unnamed, CategoryData(), 0));
    ASSERT_EQ(0L, cm()->OnLoadCategory(unnamed, CategoryData()));  // an empty group
    window.items.calls.clear();

    ASSERT_EQ(0L, pm()->ConvertProductsProject(false));
    EXPECT_TRUE(window.items.calls.empty());

    ASSERT_EQ(0L, pm()->ConvertProductsProject(true));
    EXPECT_EQ(std::vector<wxString>{wxString::Format("AddProduct(%d)", full)}, window.items.calls);
    int32_t size = 0;
    pm()->GetEmptyProductSize(full, size);
    EXPECT_EQ(1, size);
    // Done once, nothing is left to add.
    window.items.calls.clear();
    ASSERT_EQ(0L, pm()->ConvertProductsProject(true));
    EXPECT_TRUE(window.items.calls.empty());
}

// The blank products stop where the shop is full: the item list would refuse
// each further one with the limit's message, one message a group (a full
// shop opened with automatic products showed them all).
TEST_F(ProductQueriesTest, AConvertedProjectGetsBlankProductsOnlyUpToTheLimit) {
    const int32_t shirts = AddPane("Shirts");
    const int32_t caps = AddPane("Caps");
    AddAll(caps, {"Cap"});
    for (int i = 2; i < kShopProductLimit; ++i) AddCommitted(shirts, wxString::Format("Shirt %d", i));
    int32_t total = 0;
    pm()->GetTotalNumProducts(total);
    ASSERT_EQ(kShopProductLimit - 1, total);
    window.items.calls.clear();

    // Room for one: the first group takes it, the second asks for none.
    ASSERT_EQ(0L, pm()->ConvertProductsProject(true));
    EXPECT_EQ(std::vector<wxString>{wxString::Format("AddProduct(%d)", shirts)}, window.items.calls);
    pm()->GetTotalNumProducts(total);
    EXPECT_EQ(kShopProductLimit, total);
    window.items.calls.clear();
    ASSERT_EQ(0L, pm()->ConvertProductsProject(true));
    EXPECT_TRUE(window.items.calls.empty());
}

TEST_F(ProductQueriesTest, TaxCategoriesFollowTheirReplacementsInTheList) {
    const int32_t g = AddPane("Shirts");
    const struct {
        const char* tax;
        const char* expected;
    } cases[] = {
        {"Merchandise", "Goods"},  // replaced at its place
        {"None", "None"},          // still in the list
        {"Food", "None"},          // gone without a replacement
        {"Books", "None"},         // beyond the end of the new list
        {"Wine", "None"},          // its place left empty
    };
    std::vector<int32_t> ids;
    for (const auto& c : cases) {
        ids.push_back(AddCommitted(g, c.tax));
        Change(g, ids.back(), [&](ProductData& p) { p.tax = c.tax; });
    }
    ASSERT_EQ(0L, pm()->AddSelectedProduct(g, ids[0]));
    ForgetHistory();
    const std::vector<wxString> oldNames = {"Merchandise", "None", "Wine", "Books"};
    const std::vector<wxString> newNames = {"Goods", "None", ""};
    ASSERT_EQ(0L, pm()->UpdateProductTaxes(newNames, oldNames));
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(cases[i].tax);
        EXPECT_EQ(cases[i].expected, Stored(g, ids[i]).tax);
    }
    // The panel's list is refilled and the selected product shown again.
    ASSERT_EQ(2u, window.calls.size());
    EXPECT_EQ("FillTaxCombo()", window.calls[0]);
    EXPECT_TRUE(window.calls[1].StartsWith("SetProductProperties("));
    EXPECT_EQ("Goods", window.lastProperties.tax);
    EXPECT_FALSE(CanUndo());
}

TEST_F(ProductQueriesTest, ProductsFollowTheirOwnCategoryThroughSwapsAndReusedNames) {
    const int32_t g = AddPane("Shirts");
    // At the opening: Food, Wine, Books, Toys, None. Confirmed: Food and Wine
    // swapped their names, Books renamed to Toys while the old Toys was
    // removed.
    const std::vector<wxString> oldNames = {"Food", "Wine", "Books", "Toys", "None"};
    const std::vector<wxString> newNames = {"Wine", "Food", "Toys", "", "None"};
    const struct {
        const char* tax;
        const char* expected;
    } cases[] = {
        {"Food", "Wine"},    // swapped: takes its own category's new name
        {"Wine", "Food"},    // and the other way round, moved only once
        {"Books", "Toys"},   // renamed onto a name that was removed
        {"Toys", "None"},    // removed, although its name lives on
        {"None", "None"},
        {"Stale", "None"},   // a name the shop no longer had
    };
    std::vector<int32_t> ids;
    for (const auto& c : cases) {
        ids.push_back(AddCommitted(g, c.tax));
        Change(g, ids.back(), [&](ProductData& p) { p.tax = c.tax; });
    }
    ForgetHistory();
    ASSERT_EQ(0L, pm()->FollowTaxCategoryEdits(oldNames, newNames));
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(cases[i].tax);
        EXPECT_EQ(cases[i].expected, Stored(g, ids[i]).tax);
    }
    EXPECT_FALSE(CanUndo());
}

TEST_F(ProductQueriesTest, DefaultShippingReachesOnlyTheProductsThatUseIt) {
    const int32_t g = AddPane("Shirts");
    const int32_t shared = AddCommitted(g, "Shared");
    const int32_t own = AddCommitted(g, "Own");
    Change(g, own, [](ProductData& p) {
        p.defaultShipping = false;
        p.shipping = 300;
        p.handling = 20;
    });
    ASSERT_EQ(0L, pm()->UpdateDefaultShipping(500, 75));
    EXPECT_EQ(500, Stored(g, shared).shipping);
    EXPECT_EQ(75, Stored(g, shared).handling);
    EXPECT_EQ(300, Stored(g, own).shipping);
    EXPECT_EQ(20, Stored(g, own).handling);
}

TEST_F(ProductQueriesTest, AllProductsAreCopiedAsStored) {
    const int32_t g = AddPane("Shirts");
    int32_t blank = -1;
    ASSERT_EQ(0L, window.items.AddProduct(g, blank));
    const int32_t named = AddCommitted(g, "Named");
    ProductStore all;
    ASSERT_EQ(0L, pm()->GetAllProducts(all));
    ASSERT_EQ(2u, all[g].size());
    EXPECT_TRUE(all[g][blank].mainHeader.empty());  // no placeholder
    EXPECT_EQ("Named", all[g][named].mainHeader);
    // A copy: changing it changes nothing stored.
    all[g][named].mainHeader = "Changed";
    EXPECT_EQ("Named", Stored(g, named).mainHeader);
}

using UninitialisedQueriesTest = test::TracedTest;

TEST_F(UninitialisedQueriesTest, EveryQueryIsRefused) {
    CProductManager* fresh = CProductManager::GetInstance();
    ASSERT_FALSE(fresh->IsInitialized());
    ProductStore all;
    wxArrayString names;
    bool flag = false;
    ProductSearchResults results;
    const long codes[] = {
        fresh->GetAllProducts(all),
        fresh->GetSemiPopulatedNames(names),
        fresh->GetZeroPricesNames(names),
        fresh->GetNegativePriceNames(names),
        fresh->HasProductsToUpload(1, flag),
        fresh->ConvertProductsProject(true),
        fresh->SearchProducts("x", SEARCH_TITLE, results, false),
        fresh->UpdateProductTaxes({}, {}),
        fresh->FollowTaxCategoryEdits({}, {}),
        fresh->UpdateDefaultShipping(1, 1),
    };
    for (long code : codes) EXPECT_EQ(RESULT_NOT_INITIALIZED, code);
    EXPECT_TRUE(Logged("CProductManager::GetAllProducts -> The Object is not initialized"));
    delete fresh;
}

}  // namespace
}  // namespace vostrell
