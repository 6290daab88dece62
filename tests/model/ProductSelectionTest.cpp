// Selection, the current and detail products, blank products, copy and
// paste, and the agreement asked before an edit of all selected products.
#include "ProductFixture.h"

#include <gtest/gtest.h>

namespace vostrell {
namespace test {
namespace {

class ProductSelectionTest : public ProductFixture {
protected:
    void SetUp() override {
        ProductFixture::SetUp();
        shirts = AddGroup("Shirts");
        hats = AddGroup("Hats");
        std::vector<int32_t> ids = AddProducts(shirts, {"Blue shirt", "Red shirt"});
        blue = ids[0];
        red = ids[1];
        cap = AddProduct(hats, "Cap");
        ClearCalls();
    }
    int32_t SelectedCount() {
        int32_t count = -1;
        pm()->GetNumSelectedProducts(count);
        return count;
    }

    int32_t shirts = -1, hats = -1, blue = -1, red = -1, cap = -1;
};

TEST_F(ProductSelectionTest, TheSelectedProductIsTheOnlyOneOfTheFirstGroupHoldingOne) {
    struct Case {
        std::vector<std::pair<int32_t*, int32_t*>> select;  // (group, product)
        int32_t* expectedGroup;                             // null: none
        int32_t* expectedProduct;
    } cases[] = {
        {{}, nullptr, nullptr},
        {{{&hats, &cap}}, &hats, &cap},
        {{{&hats, &cap}, {&shirts, &red}}, &shirts, &red},        // smaller group id first
        {{{&shirts, &blue}, {&shirts, &red}}, nullptr, nullptr},  // two in one group
        {{{&shirts, &blue}, {&shirts, &red}, {&hats, &cap}}, &hats, &cap},
        {{{&shirts, &blue}, {&shirts, &blue}}, nullptr, nullptr},  // the same one twice
    };
    for (const Case& c : cases) {
        pm()->ClearSelectedProducts(shirts);
        pm()->ClearSelectedProducts(hats);
        for (const auto& s : c.select) ASSERT_EQ(0L, pm()->AddSelectedProduct(*s.first, *s.second));
        int32_t group = -1, product = -1;
        ProductData record;
        const long result = pm()->GetTheSelectedProduct(group, product);
        const long recordResult = pm()->GetTheSelectedProduct(record);
        EXPECT_EQ(int32_t(c.select.size()), SelectedCount());
        if (!c.expectedGroup) {
            EXPECT_EQ(RESULT_FAILED, result) << c.select.size();
            EXPECT_EQ(RESULT_FAILED, recordResult);
            continue;
        }
        EXPECT_EQ(0L, result);
        EXPECT_EQ(*c.expectedGroup, group);
        EXPECT_EQ(*c.expectedProduct, product);
        EXPECT_EQ(0L, recordResult);
        EXPECT_EQ(Stored(group, product).mainHeader, record.mainHeader);
    }
}

TEST_F(ProductSelectionTest, SelectingMakesTheCurrentProductAndRefreshesTheProperties) {
    ASSERT_EQ(0L, pm()->AddSelectedProduct(shirts, red));
    EXPECT_EQ(shirts, ProductManagerTestPeer::CurrentCategory(pm()));
    EXPECT_EQ(red, ProductManagerTestPeer::CurrentProduct(pm()));
    EXPECT_EQ(wxString("Red shirt"), products.lastProperties.mainHeader);
    EXPECT_FALSE(products.lastNone);
    ASSERT_FALSE(UndoTexts().empty());
    EXPECT_EQ(wxString("Deselect product \"Red shirt\""), UndoTexts()[0]);
    EXPECT_EQ(PM_UNDO_SELECT, Records().back()->kind);

    // Two selected: the panel shows that several are.
    ASSERT_EQ(0L, pm()->AddSelectedProduct(hats, cap));
    EXPECT_TRUE(products.lastSeveral);
    EXPECT_EQ(cap, ProductManagerTestPeer::CurrentProduct(pm()));

    // Unknown groups and products are refused and change nothing.
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->AddSelectedProduct(99, red));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->AddSelectedProduct(shirts, cap));
    EXPECT_EQ(2, SelectedCount());
    EXPECT_TRUE(Logged("CProductManager::AddSelectedProduct -> Bad Params"));
}

TEST_F(ProductSelectionTest, SelectingForgetsTheSelectionASearchHides) {
    ASSERT_EQ(0L, pm()->AddHiddedSelectedProduct(hats, cap));
    bool hidden = false;
    pm()->IsHiddenHiddedSelectedProduct(hats, cap, hidden);
    ASSERT_TRUE(hidden);
    ASSERT_EQ(0L, pm()->AddSelectedProduct(shirts, blue));
    pm()->IsHiddenHiddedSelectedProduct(hats, cap, hidden);
    EXPECT_FALSE(hidden);

    // A deleted group takes its hidden selection with it, counts included.
    ASSERT_EQ(0L, pm()->AddHiddedSelectedProduct(hats, cap));
    ASSERT_EQ(0L, cm()->DelCategory(hats));
    EXPECT_EQ(0, ProductManagerTestPeer::HiddenSelectedCount(pm()));
    EXPECT_FALSE(ProductManagerTestPeer::HiddenSelectionPresent(pm()));
}

TEST_F(ProductSelectionTest, ClearingAGroupRecordsOneStepAndEmptiesTheDetailView) {
    // Nothing selected: nothing recorded, yet the current product goes and
    // the panel is refreshed.
    const size_t before = Records().size();
    ASSERT_EQ(0L, pm()->ClearSelectedProducts(shirts));
    EXPECT_EQ(before, Records().size());
    EXPECT_EQ(1, products.Count("SetProductProperties"));
    EXPECT_TRUE(products.lastNone);
    EXPECT_EQ(1, products.Count("SetProductDetailIds"));

    // The detail product of the cleared group is forgotten; another group's stays.
    pm()->AddSelectedProduct(shirts, red);
    pm()->AddSelectedProduct(shirts, blue);
    ASSERT_EQ(0L, pm()->SetShowedProductDetail(shirts, red));
    ASSERT_EQ(0L, pm()->ClearSelectedProducts(hats));
    EXPECT_EQ(red, ProductManagerTestPeer::DetailProduct(pm()));
    ASSERT_EQ(0L, pm()->ClearSelectedProducts(shirts));
    EXPECT_EQ(-1, ProductManagerTestPeer::DetailProduct(pm()));
    EXPECT_EQ(-1, ProductManagerTestPeer::DetailCategory(pm()));
    EXPECT_EQ(-1, ProductManagerTestPeer::CurrentProduct(pm()));
    EXPECT_EQ(0, SelectedCount());

    // Several were selected: the record names the first of them.
    auto records = Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(PM_UNDO_DESELECT, records.back()->kind);
    EXPECT_EQ(red, records.back()->productId);
    EXPECT_EQ(wxString("Select product \"Red shirt\""), UndoTexts()[0]);
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->ClearSelectedProducts(77));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->SetShowedProductDetail(shirts, cap));
}

TEST_F(ProductSelectionTest, ErasingOneSelectedProduct) {
    pm()->AddSelectedProduct(shirts, blue);
    pm()->AddSelectedProduct(shirts, blue);
    ClearCalls();
    const size_t before = Records().size();

    // Not selected: no count changes, the current product stays, the panel
    // is refreshed all the same.
    ASSERT_EQ(0L, pm()->EraseSelectedProduct(shirts, red));
    EXPECT_EQ(2, SelectedCount());
    EXPECT_EQ(blue, ProductManagerTestPeer::CurrentProduct(pm()));
    EXPECT_EQ(1, products.Count("SetProductProperties"));

    // Selected twice, erased once: one occurrence goes.
    ASSERT_EQ(0L, pm()->EraseSelectedProduct(shirts, blue));
    EXPECT_EQ(1, SelectedCount());
    EXPECT_EQ(-1, ProductManagerTestPeer::CurrentProduct(pm()));
    int32_t only = -1;
    EXPECT_EQ(0L, pm()->GetTheSelectedProductsInCategory(shirts, only));
    EXPECT_EQ(blue, only);
    EXPECT_EQ(before, Records().size());
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->EraseSelectedProduct(77, blue));
}

TEST_F(ProductSelectionTest, OnlyOneBlankProductPerGroup) {
    const int32_t blank = AddProduct(hats, "", PRODUCT_STATUS_EMPTY);
    int32_t size = -1;
    EXPECT_EQ(RESULT_FAILED, pm()->AddEmptyProduct(hats, cap));
    EXPECT_TRUE(Logged("CProductManager::AddEmptyProduct -> Empty products size must be zero"));
    pm()->GetEmptyProductSize(hats, size);
    EXPECT_EQ(1, size);
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->DelEmptyProduct(hats, cap));
    EXPECT_EQ(0L, pm()->DelEmptyProduct(hats, blank));
    pm()->GetEmptyProductSize(hats, size);
    EXPECT_EQ(0, size);
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->GetEmptyProductSize(55, size));
}

TEST_F(ProductSelectionTest, CopyingTakesTheSelectionAndForgetsDeletedProducts) {
    int32_t copied = 5;
    bool isEmpty = true;
    // Nothing selected: an empty copy pastes nothing.
    ASSERT_EQ(0L, pm()->CopySelectedProducts());
    EXPECT_EQ(RESULT_FAILED, pm()->GetTheCopiedProduct(copied, isEmpty));
    EXPECT_EQ(-1, copied);
    EXPECT_FALSE(isEmpty);
    ASSERT_EQ(0L, cm()->AddSelectedCategory(hats));
    EXPECT_EQ(0L, pm()->PasteCopiedProducts());
    EXPECT_EQ(0, products.Count("AddCopyProduct"));

    pm()->AddSelectedProduct(shirts, blue);
    pm()->AddSelectedProduct(shirts, red);
    ASSERT_EQ(0L, pm()->CopySelectedProducts());
    EXPECT_EQ(RESULT_FAILED, pm()->GetTheCopiedProduct(copied, isEmpty));
    int32_t position = -1;
    std::vector<int32_t> following;
    ASSERT_EQ(0L, pm()->DelProduct(shirts, blue, position, following));
    EXPECT_EQ(0L, pm()->GetTheCopiedProduct(copied, isEmpty));
    EXPECT_EQ(red, copied);
    EXPECT_FALSE(isEmpty);

    // A blank copied product is reported as such.
    pm()->ClearSelectedProducts(shirts);
    const int32_t blank = AddProduct(hats, "", PRODUCT_STATUS_EMPTY);
    pm()->AddSelectedProduct(hats, blank);
    pm()->SetStatus(hats, blank, PRODUCT_STATUS_ACTIVE);
    pm()->CopySelectedProducts();
    EXPECT_EQ(0L, pm()->GetTheCopiedProduct(copied, isEmpty));
    EXPECT_EQ(blank, copied);
    EXPECT_TRUE(isEmpty);
}

TEST_F(ProductSelectionTest, PasteWithoutASelectedOrHighlightedGroupWarnsAndFails) {
    pm()->AddSelectedProduct(shirts, blue);
    pm()->CopySelectedProducts();
    int32_t before = 0;
    pm()->GetTotalNumProducts(before);

    EXPECT_EQ(RESULT_FAILED, pm()->PasteCopiedProducts());
    ASSERT_EQ(1u, questions.requests.size());
    const WarningRequest& warning = questions.requests[0];
    EXPECT_EQ(wxString("\nYou only can paste product if there is a selected or highlighted group"),
              warning.message);
    EXPECT_EQ(wxString("Warning"), warning.caption);
    EXPECT_EQ(wxString("OK"), warning.yesLabel);
    EXPECT_FALSE(warning.showNo);
    EXPECT_EQ(-1, warning.id);
    EXPECT_EQ(500, warning.size.GetHeight());
    EXPECT_EQ(wxDefaultCoord, warning.size.GetWidth());
    ASSERT_TRUE(warning.picture.IsOk());
    EXPECT_EQ(3, warning.picture.GetWidth());  // the skin's "Alert.png"

    int32_t after = 0;
    pm()->GetTotalNumProducts(after);
    EXPECT_EQ(before, after);
    EXPECT_EQ(0, products.Count("AddCopyProduct"));
}

TEST_F(ProductSelectionTest, PasteGoesToTheSelectedElseTheHighlightedGroup) {
    pm()->SetMainHeader(shirts, red, "Red shirt, large", EDIT_FROM_LIST);
    pm()->AddSelectedProduct(shirts, red);
    pm()->CopySelectedProducts();
    // Values are taken when pasting, not when copying.
    pm()->SetPrice(shirts, red, 1250, EDIT_FROM_LIST);

    ASSERT_EQ(0L, cm()->SetHighLightCategory(hats));
    ASSERT_EQ(0L, pm()->PasteCopiedProducts());
    ASSERT_EQ(1u, products.pasted.size());
    EXPECT_EQ(1, products.Count("AddCopyProduct"));
    EXPECT_EQ(red, products.pasted[0].id);
    EXPECT_EQ(1250, products.pasted[0].price);
    int32_t count = 0;
    pm()->GetNumProducts(hats, count);
    EXPECT_EQ(2, count);

    // A selected group wins over the highlighted one.
    ASSERT_EQ(0L, cm()->AddSelectedCategory(shirts));
    ASSERT_EQ(0L, pm()->PasteCopiedProducts());
    pm()->GetNumProducts(shirts, count);
    EXPECT_EQ(3, count);
    EXPECT_TRUE(questions.requests.empty());
}

TEST_F(ProductSelectionTest, PasteHandsTheStoredTextsNotThePlaceholders) {
    const int32_t untitled = AddProduct(shirts, "");
    pm()->AddSelectedProduct(shirts, untitled);
    pm()->CopySelectedProducts();
    ASSERT_EQ(0L, cm()->SetHighLightCategory(hats));
    ASSERT_EQ(0L, pm()->PasteCopiedProducts());
    ASSERT_EQ(1u, products.pasted.size());
    EXPECT_EQ(wxString(), products.pasted[0].mainHeader);
    EXPECT_FALSE(products.pasted[0].mainHeaderIsSet);
    ProductsOrder order;
    pm()->GetProductsOrder(order);
    const int32_t copy = order[hats].back();
    EXPECT_EQ(wxString(), Stored(hats, copy).mainHeader);
    EXPECT_EQ(wxString(), Stored(hats, copy).secondaryHeader);
}

TEST_F(ProductSelectionTest, EditsOfSeveralSelectedProductsAskFirst) {
    // One selected: no question.
    pm()->AddSelectedProduct(shirts, blue);
    EXPECT_TRUE(pm()->CheckSelectedProducts());
    EXPECT_TRUE(questions.requests.empty());

    pm()->AddSelectedProduct(hats, cap);
    struct Case {
        int answer;
        bool agreed;
    } cases[] = {{wxYES, true}, {wxNO, false}, {wxCANCEL, false}};
    for (const Case& c : cases) {
        questions.answer = c.answer;
        EXPECT_EQ(c.agreed, pm()->CheckSelectedProducts()) << c.answer;
    }
    ASSERT_EQ(3u, questions.requests.size());
    const WarningRequest& question = questions.requests[0];
    EXPECT_EQ(wxString("These changes will be applied to all the selected products\nDo you agree?"),
              question.message);
    EXPECT_TRUE(question.showNo);
    EXPECT_EQ(10000, question.id);
    EXPECT_EQ(wxString("Warning"), question.caption);

    // Nobody to ask: the cautious answer.
    CCore::GetInstance()->SetOwnerQuestions(nullptr);
    EXPECT_FALSE(pm()->CheckSelectedProducts());
}

TEST_F(ProductSelectionTest, SingleFieldWritersTouchOnlyTheirFields) {
    ASSERT_EQ(0L, pm()->PutSecondaryHeader(shirts, blue, "Cotton"));
    ASSERT_EQ(0L, pm()->PutTax(shirts, blue, "Goods"));
    ASSERT_EQ(0L, pm()->PutWeight(shirts, blue, 250));
    ASSERT_EQ(0L, pm()->PutRefCode(shirts, blue, "B-1"));
    const ProductData product = Stored(shirts, blue);
    EXPECT_EQ(wxString("Cotton"), product.secondaryHeader);
    EXPECT_TRUE(product.secondaryHeaderIsSet);
    EXPECT_TRUE(product.anyFieldNotDefault);
    EXPECT_EQ(wxString("Goods"), product.tax);
    EXPECT_EQ(250, product.weight);
    EXPECT_EQ(wxString("B-1"), product.refCode);
    EXPECT_FALSE(product.mainHeaderIsSet && product.committedMainHeaderIsSet);
    // An unknown product is never created by a writer.
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->PutTax(shirts, 999, "Goods"));
    int32_t count = 0;
    pm()->GetNumProducts(shirts, count);
    EXPECT_EQ(2, count);
}

}  // namespace
}  // namespace test
}  // namespace vostrell
