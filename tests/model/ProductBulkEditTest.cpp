#include "ItemListFixture.h"

#include <cmath>
#include <functional>
#include <limits>

namespace vostrell {
namespace {

using test::ItemListFixture;

class ProductBulkEditTest : public ItemListFixture {
protected:
    // Products priced 19.99 (10 % off), 1.00 and 5.00, in one group.
    void SetUp() override {
        ItemListFixture::SetUp();
        group = AddPane("Shirts");
        for (const char* title : {"A", "B", "C"}) ids.push_back(AddCommitted(group, title));
        Change(ids[0], [](ProductData& p) { p.price = 1999; p.discount = 1000; p.applyAsPercent = true; });
        Change(ids[1], [](ProductData& p) { p.price = 100; });
        Change(ids[2], [](ProductData& p) { p.price = 500; });
        ForgetHistory();
    }
    // Changes the stored product directly, as a loaded project would have it.
    void Change(int32_t productId, const std::function<void(ProductData&)>& change) {
        change(*const_cast<ProductData*>(ProductManagerTestPeer::Stored(pm(), group, productId)));
    }
    void Select(std::initializer_list<int32_t> products) {
        for (int32_t id : products) ASSERT_EQ(0L, pm()->AddSelectedProduct(group, id));
        window.calls.clear();
        questions.requests.clear();
    }

    int32_t group = -1;
    std::vector<int32_t> ids;
};

TEST_F(ProductBulkEditTest, TheOwnerIsAskedOnlyWhenSeveralAreSelected) {
    struct Case {
        const char* what;
        std::vector<int32_t> selected;
        int answer;
        size_t questionsAsked;
        bool changed;
    };
    const Case cases[] = {
        {"nothing selected", {}, wxYES, 0, false},
        {"one selected", {0}, wxNO, 0, true},
        {"three selected, declined", {0, 1, 2}, wxNO, 1, false},
        {"three selected, dialog closed", {0, 1, 2}, wxCANCEL, 1, false},
        {"three selected, agreed", {0, 1, 2}, wxYES, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t id : ids) Change(id, [](ProductData& p) { p.weightUnits = "lbs"; });
        pm()->ClearSelectedProducts(group);
        for (int32_t index : c.selected) pm()->AddSelectedProduct(group, ids[index]);
        questions.requests.clear();
        questions.answer = c.answer;
        ForgetHistory();

        EXPECT_EQ(0L, pm()->SetWeightUnitsToAllSelectedProducts("kg"));
        EXPECT_FALSE(CanUndo());  // never recorded
        ASSERT_EQ(c.questionsAsked, questions.requests.size());
        if (c.questionsAsked) {
            const WarningRequest& asked = questions.requests[0];
            EXPECT_EQ("These changes will be applied to all the selected products\nDo you agree?",
                      asked.message);
            EXPECT_TRUE(asked.showNo);
        }
        for (int32_t index : c.selected)
            EXPECT_EQ(c.changed ? "kg" : "lbs", Stored(group, ids[index]).weightUnits);
        // Whatever is not selected is never touched.
        if (c.selected.empty()) {
            for (int32_t id : ids) EXPECT_EQ("lbs", Stored(group, id).weightUnits);
        }
    }
}

TEST_F(ProductBulkEditTest, AnEmptyTitleBecomesThePlaceholderOnlyWhenTheEditGoesAhead) {
    wxString text;
    EXPECT_EQ(0L, pm()->SetMainHeaderToAllSelectedProducts(text));
    EXPECT_TRUE(text.empty());

    Select({ids[0], ids[1]});
    EXPECT_EQ(0L, pm()->SetMainHeaderToAllSelectedProducts(text));
    EXPECT_EQ("Title", text);
    for (int32_t id : {ids[0], ids[1]}) {
        EXPECT_EQ("Title", Stored(group, id).mainHeader);
        // Shown, but no title of the owner's: never published or exported.
        EXPECT_FALSE(Stored(group, id).mainHeaderIsSet);
        EXPECT_EQ(1, window.Count(wxString::Format("SetMainHeaderProduct(%d,%d,Title)", group, id)));
    }
    EXPECT_EQ("C", Stored(group, ids[2]).mainHeader);
    // The committed title stays: leaving a title field still records a step.
    EXPECT_EQ("A", Stored(group, ids[0]).committedMainHeader);
    ASSERT_EQ(0L, pm()->MainHeaderLostFocus(group, ids[0]));
    EXPECT_TRUE(CanUndo());

    wxString description;
    EXPECT_EQ(0L, pm()->SetDescriptionToAllSelectedProducts(description));
    EXPECT_EQ("Short Description", description);
    EXPECT_FALSE(Stored(group, ids[1]).secondaryHeaderIsSet);
    EXPECT_EQ(1, window.Count(wxString::Format("SetSecondaryHeaderProduct(%d,%d,Short Description)",
                                               group, ids[1])));
}

TEST_F(ProductBulkEditTest, ADiscountRecomputesEachPriceAndColoursTheField) {
    Select({ids[0], ids[1]});  // 19.99 at 10 %, 1.00 with a money discount
    ASSERT_EQ(0L, pm()->SetDiscountToAllSelectedProducts(1000));
    EXPECT_EQ(1000, Stored(group, ids[0]).discount);
    EXPECT_EQ(1799, Stored(group, ids[0]).yourPrice);
    EXPECT_EQ(-900, Stored(group, ids[1]).yourPrice);
    const std::vector<wxString> shown = {
        wxString::Format("SetYourPriceProduct(%d,%d,17.99,1)", group, ids[0]),
        "SetPropertiesYourPriceColour(220,60,50)",
        wxString::Format("SetYourPriceProduct(%d,%d,-9.00,1)", group, ids[1]),
        "SetPropertiesYourPriceColour(220,60,50)",
        "SetPropertiesYourPriceField(-9.00)"};  // the current product: the last selected
    EXPECT_EQ(shown, window.calls);

    window.calls.clear();
    ASSERT_EQ(0L, pm()->SetDiscountToAllSelectedProducts(0));
    EXPECT_EQ(1999, Stored(group, ids[0]).yourPrice);
    EXPECT_EQ(100, Stored(group, ids[1]).yourPrice);
    EXPECT_EQ(2, window.Count("SetPropertiesYourPriceColour(0,0,0)"));
    EXPECT_EQ(1, window.Count(wxString::Format("SetYourPriceProduct(%d,%d,1.00,0)", group, ids[1])));
}

TEST_F(ProductBulkEditTest, ThePercentFlagAndThePriceRecomputeThePriceAfterDiscount) {
    Change(ids[2], [](ProductData& p) {
        p.price = 1000;
        p.discount = 3333;
        p.yourPrice = -2333;
    });
    Select({ids[2]});
    ASSERT_EQ(0L, pm()->SetApplyAsPercentToAllSelectedProducts(true));
    EXPECT_EQ(666, Stored(group, ids[2]).yourPrice);
    EXPECT_EQ(1, window.Count(wxString::Format("SetYourPriceProduct(%d,%d,6.66,1)", group, ids[2])));
    EXPECT_EQ(1, window.Count("SetPropertiesYourPriceField(6.66)"));

    window.calls.clear();
    ASSERT_EQ(0L, pm()->SetPriceToAllSelectedProducts(2000));
    const ProductData priced = Stored(group, ids[2]);
    EXPECT_EQ(2000, priced.price);
    EXPECT_EQ(1333, priced.yourPrice);
    EXPECT_TRUE(priced.priceIsSet);
    EXPECT_EQ(0, priced.committedPrice);  // left for the next focus loss
    const std::vector<wxString> shown = {
        wxString::Format("SetPriceProduct(%d,%d,20.00)", group, ids[2]),
        wxString::Format("SetYourPriceProduct(%d,%d,13.33,1)", group, ids[2]),
        "SetPropertiesYourPriceField(13.33)"};
    EXPECT_EQ(shown, window.calls);
}

TEST_F(ProductBulkEditTest, ShippingAndHandling) {
    Select({ids[0]});
    ASSERT_EQ(0L, pm()->SetHandlingToAllSelectedProducts(125));
    EXPECT_EQ(125, Stored(group, ids[0]).handling);
    EXPECT_TRUE(Stored(group, ids[0]).defaultShipping);
    ASSERT_EQ(0L, pm()->SetShippingToAllSelectedProducts(450));
    EXPECT_EQ(450, Stored(group, ids[0]).shipping);
    EXPECT_FALSE(Stored(group, ids[0]).defaultShipping);
    ASSERT_EQ(0L, pm()->SetDefaultShippingToAllSelected(200, 50, true));
    EXPECT_EQ(200, Stored(group, ids[0]).shipping);
    EXPECT_EQ(50, Stored(group, ids[0]).handling);
    EXPECT_TRUE(Stored(group, ids[0]).defaultShipping);
}

TEST_F(ProductBulkEditTest, QuantitiesAreTruncatedTowardZero) {
    Select({ids[0]});
    const struct {
        float value;
        int32_t stored;
    } cases[] = {{2.9f, 2},
                 {-1.5f, -1},
                 {7.0f, 7},
                 {1e20f, std::numeric_limits<int32_t>::max()},
                 {-1e20f, std::numeric_limits<int32_t>::min()},
                 {std::nanf(""), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(0L, pm()->SetDefaultQuantityToSelectedProducts(c.value));
        ASSERT_EQ(0L, pm()->SetMinRangeQuantityToSelectedProducts(c.value));
        ASSERT_EQ(0L, pm()->SetMaxRangeQuantityToSelectedProducts(c.value));
        const ProductData p = Stored(group, ids[0]);
        EXPECT_EQ(c.stored, p.defaultQuantity);
        EXPECT_EQ(c.stored, p.minRangeQuantity);
        EXPECT_EQ(c.stored, p.maxRangeQuantity);
    }
}

TEST_F(ProductBulkEditTest, FlagsChangeOnlyTheirOwnBit) {
    Change(ids[0], [](ProductData& p) { p.flags = PRODUCT_FLAG_STAR | PRODUCT_FLAG_UPLOAD; });
    Select({ids[0]});
    ASSERT_EQ(0L, pm()->SetStarToAllSelectedProducts(false));
    EXPECT_EQ(PRODUCT_FLAG_UPLOAD, Stored(group, ids[0]).flags);
    ASSERT_EQ(0L, pm()->SetUploadToAllSelectedProducts(false));
    ASSERT_EQ(0L, pm()->SetStarToAllSelectedProducts(true));
    EXPECT_EQ(PRODUCT_FLAG_STAR, Stored(group, ids[0]).flags);
    const std::vector<wxString> shown = {
        wxString::Format("SetStarProduct(%d,%d,0)", group, ids[0]),
        wxString::Format("SetUploadProduct(%d,%d,0)", group, ids[0]),
        wxString::Format("SetStarProduct(%d,%d,1)", group, ids[0])};
    EXPECT_EQ(shown, window.calls);
}

TEST_F(ProductBulkEditTest, EveryOtherFieldReachesEverySelectedProduct) {
    Select({ids[0], ids[2]});
    questions.answer = wxYES;
    const wxArrayString sizes = [] {
        wxArrayString list;
        list.push_back("S");
        list.push_back("M");
        return list;
    }();
    ASSERT_EQ(0L, pm()->SetTaxToAllSelectedProducts("Merchandise"));
    ASSERT_EQ(0L, pm()->SetWeightToAllSelectedProducts(150));
    ASSERT_EQ(0L, pm()->SetOption1ToAllSelectedProducts("Size"));
    ASSERT_EQ(0L, pm()->SetOption1ListToSelectedProducts(sizes));
    ASSERT_EQ(0L, pm()->SetOption2ToAllSelectedProducts("Colour"));
    ASSERT_EQ(0L, pm()->SetOption2ListToSelectedProducts(sizes));
    ASSERT_EQ(0L, pm()->SetTypeQuantityToSelectedProducts(QUANTITY_RANGE));
    ASSERT_EQ(0L, pm()->SetRefCodeToAllSelectedProducts("REF-1"));
    ASSERT_EQ(0L, pm()->SetMetaKeywordsToAllSelected("shirt, cotton"));
    ASSERT_EQ(0L, pm()->SetMetaDescriptionToAllSelected("Soft shirts"));
    for (int32_t id : {ids[0], ids[2]}) {
        const ProductData p = Stored(group, id);
        EXPECT_EQ("Merchandise", p.tax);
        EXPECT_EQ(150, p.weight);
        EXPECT_EQ("Size", p.option1);
        EXPECT_EQ(sizes, p.option1List);
        EXPECT_EQ("Colour", p.option2);
        EXPECT_EQ(sizes, p.option2List);
        EXPECT_EQ(QUANTITY_RANGE, p.typeQuantity);
        EXPECT_EQ("REF-1", p.refCode);
        EXPECT_EQ("shirt, cotton", p.metaKeywords);
        EXPECT_EQ("Soft shirts", p.metaDescription);
        EXPECT_EQ(1, window.Count(wxString::Format("SetRefCodeProduct(%d,%d,REF-1)", group, id)));
    }
    const ProductData untouched = Stored(group, ids[1]);
    EXPECT_TRUE(untouched.option1.empty());
    EXPECT_TRUE(untouched.refCode.empty());
    EXPECT_EQ(10u, questions.requests.size());  // one question per edit
}

using UninitialisedBulkEditTest = test::TracedTest;

TEST_F(UninitialisedBulkEditTest, EveryEditIsRefused) {
    CProductManager* fresh = CProductManager::GetInstance();
    ASSERT_FALSE(fresh->IsInitialized());
    wxString text;
    const std::vector<std::function<long()>> edits = {
        [&] { return fresh->SetMainHeaderToAllSelectedProducts(text); },
        [&] { return fresh->SetDescriptionToAllSelectedProducts(text); },
        [&] { return fresh->SetPriceToAllSelectedProducts(100); },
        [&] { return fresh->SetDiscountToAllSelectedProducts(100); },
        [&] { return fresh->SetApplyAsPercentToAllSelectedProducts(true); },
        [&] { return fresh->SetTaxToAllSelectedProducts("x"); },
        [&] { return fresh->SetShippingToAllSelectedProducts(100); },
        [&] { return fresh->SetDefaultShippingToAllSelected(100, 100, true); },
        [&] { return fresh->SetHandlingToAllSelectedProducts(100); },
        [&] { return fresh->SetStarToAllSelectedProducts(true); },
        [&] { return fresh->SetUploadToAllSelectedProducts(true); },
        [&] { return fresh->SetWeightToAllSelectedProducts(100); },
        [&] { return fresh->SetWeightUnitsToAllSelectedProducts("kg"); },
        [&] { return fresh->SetOption1ToAllSelectedProducts("x"); },
        [&] { return fresh->SetOption1ListToSelectedProducts(wxArrayString()); },
        [&] { return fresh->SetOption2ToAllSelectedProducts("x"); },
        [&] { return fresh->SetOption2ListToSelectedProducts(wxArrayString()); },
        [&] { return fresh->SetDefaultQuantityToSelectedProducts(1); },
        [&] { return fresh->SetMinRangeQuantityToSelectedProducts(1); },
        [&] { return fresh->SetMaxRangeQuantityToSelectedProducts(1); },
        [&] { return fresh->SetTypeQuantityToSelectedProducts(1); },
        [&] { return fresh->SetRefCodeToAllSelectedProducts("x"); },
        [&] { return fresh->SetMetaKeywordsToAllSelected("x"); },
        [&] { return fresh->SetMetaDescriptionToAllSelected("x"); },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(RESULT_NOT_INITIALIZED, edits[i]());
    }
    EXPECT_TRUE(Logged(
        "CProductManager::SetDiscountToAllSelectedProducts -> The Object is not initialized"));
    delete fresh;
}

}  // namespace
}  // namespace vostrell
