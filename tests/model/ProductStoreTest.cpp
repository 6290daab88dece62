// The product store: identifiers, adding and deleting, counts, the
// reference-code check and the price after discount.
#include "ProductFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace vostrell {
namespace test {
namespace {

using ProductStoreTest = ProductFixture;
using UninitialisedProductManagerTest = TracedTest;

TEST(PriceAfterDiscountTest, BothDiscountKindsAndLargePrices) {
    const int64_t maxAmount = std::numeric_limits<int64_t>::max();
    const int64_t minAmount = std::numeric_limits<int64_t>::min();
    struct Case {
        int64_t price;
        int64_t discount;
        bool percent;
        int64_t expected;
    } cases[] = {
        // Ordinary prices: truncated toward zero, never rounded.
        {1999, 1000, true, 1799},
        {1000, 3333, true, 666},
        {100, 1250, true, 87},
        {1999, 0, true, 1999},
        {-1999, 1000, true, -1799},
        // Beyond single precision every cent is kept.
        {16777217, 0, true, 16777217},
        {123456789012345, 1500, true, 104938270660493},
        {900000000000000001, 1000, true, 810000000000000000},
        {maxAmount, 5000, true, maxAmount / 2},
        {maxAmount, 0, true, maxAmount},
        // No bound: more than the price or more than 100 %.
        {2500, 20000, true, -2500},
        {2500, 3000, false, -500},
        {1999, 1000, false, 999},
        // Money discounts beyond the 64-bit range are clamped, not wrapped.
        {minAmount, 1, false, minAmount},
        {maxAmount, -1, false, maxAmount},
        {maxAmount, -10000, true, maxAmount},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, PriceAfterDiscount(c.price, c.discount, c.percent))
            << c.price << " less " << c.discount << (c.percent ? " (percent)" : " (money)");
}

TEST_F(ProductStoreTest, CounterOnlyGrowsAndNeverHandsOutAnIdInUse) {
    const int32_t group = AddGroup("Shirts");
    const int32_t other = AddGroup("Hats");
    int32_t next = -1;
    ASSERT_EQ(0L, pm()->GetNextFreeId(next));
    EXPECT_EQ(0, next);

    AddProducts(group, {"A", "B", "C"});
    pm()->GetNextFreeId(next);
    EXPECT_EQ(3, next);

    // An id given from outside (a loaded product) moves the counter past it.
    ProductData loaded;
    EXPECT_EQ(0L, pm()->AddProduct(other, 7, loaded));
    pm()->GetNextFreeId(next);
    EXPECT_EQ(8, next);

    // Deleting never lowers it.
    int32_t position = -1;
    std::vector<int32_t> following;
    EXPECT_EQ(0L, pm()->DelProduct(other, 7, position, following));
    pm()->GetNextFreeId(next);
    EXPECT_EQ(8, next);

    // Set from a project: kept, unless it would hand out a stored id.
    EXPECT_EQ(0L, pm()->SetNextFreeId(10));
    pm()->GetNextFreeId(next);
    EXPECT_EQ(10, next);
    EXPECT_EQ(0L, pm()->SetNextFreeId(1));
    pm()->GetNextFreeId(next);
    EXPECT_EQ(3, next);
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->SetNextFreeId(-4));
    pm()->GetNextFreeId(next);
    EXPECT_EQ(3, next);

    // Clear starts a new shop at 0.
    EXPECT_EQ(0L, pm()->Clear());
    pm()->GetNextFreeId(next);
    EXPECT_EQ(0, next);
}

TEST_F(ProductStoreTest, AddingIsRefusedForUnknownGroupsAndIdsInUseAnywhere) {
    const int32_t group = AddGroup("Shirts");
    const int32_t other = AddGroup("Hats");
    const int32_t id = AddProduct(group, "Blue shirt");
    ProductData record;
    record.mainHeader = "Intruder";

    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->AddProduct(99, 50, record));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->AddProduct(group, id, record));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->AddProduct(other, id, record));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->AddProduct(other, -1, record));
    EXPECT_TRUE(Logged("CProductManager::AddProduct -> Bad Params"));

    int32_t total = 0;
    pm()->GetTotalNumProducts(total);
    EXPECT_EQ(1, total);
    EXPECT_EQ(wxString("Blue shirt"), Stored(group, id).mainHeader);
    EXPECT_EQ((std::list<int32_t>{}), OrderOf(other));
}

TEST_F(ProductStoreTest, AnIdIsFreeAgainOnceItsProductOrItsGroupIsGone) {
    const int32_t group = AddGroup("Shirts");
    const int32_t other = AddGroup("Hats");
    const int32_t third = AddGroup("Socks");
    const int32_t deleted = AddProduct(group, "Blue shirt");
    const int32_t kept = AddProduct(group, "Red shirt");
    ProductData record;
    record.mainHeader = "Newcomer";
    int32_t position = 0;
    std::vector<int32_t> following;

    ASSERT_EQ(0L, pm()->DelProduct(group, deleted, position, following));
    EXPECT_EQ(0L, pm()->AddProduct(other, deleted, record));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->AddProduct(third, deleted, record));

    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->AddProduct(third, kept, record));
    ASSERT_EQ(0L, pm()->DelCategory(group));
    EXPECT_EQ(0L, pm()->AddProduct(third, kept, record));

    // A product put back by an undo holds its id again.
    ASSERT_EQ(0L, pm()->DelProduct(third, kept, position, following));
    std::vector<int32_t> shown;
    ASSERT_EQ(0L, pm()->AddProductForUndo(other, kept, record, -1, shown));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->AddProduct(third, kept, record));
}

TEST_F(ProductStoreTest, DeletingGivesTheShownPositionAndTheShownProductsAfterIt) {
    const int32_t group = AddGroup("Shirts");
    std::vector<int32_t> ids = AddProducts(group, {"W", "X", "Y", "Z"});

    int32_t position = -1;
    std::vector<int32_t> following = {42};  // appended to, not emptied
    ASSERT_EQ(0L, pm()->DelProduct(group, ids[1], position, following));
    EXPECT_EQ(1, position);
    EXPECT_EQ((std::vector<int32_t>{42, ids[2], ids[3]}), following);
    EXPECT_EQ((std::list<int32_t>{ids[0], ids[2], ids[3]}), OrderOf(group));
    int32_t shown = 0;
    pm()->GetShowedProductAmount(group, shown);
    EXPECT_EQ(3, shown);

    // With the first product hidden by a search it does not count, and a
    // hidden follower is not laid out again.
    ASSERT_EQ(0L, pm()->SetShow(group, ids[0], false));
    ASSERT_EQ(0L, pm()->SetShow(group, ids[3], false));
    following.clear();
    ASSERT_EQ(0L, pm()->DelProduct(group, ids[2], position, following));
    EXPECT_EQ(0, position);
    EXPECT_TRUE(following.empty());

    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->DelProduct(group, ids[2], position, following));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->DelProduct(77, ids[0], position, following));
}

TEST_F(ProductStoreTest, AddAndDeleteRecordUndoStepsWithTheStoredTitle) {
    const int32_t group = AddGroup("Shirts");
    const int32_t id = AddProduct(group, "Blue shirt");
    const int32_t untitled = AddProduct(group, "");
    int32_t position = -1;
    std::vector<int32_t> following;
    ASSERT_EQ(0L, pm()->DelProduct(group, id, position, following));

    wxArrayString texts = UndoTexts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(wxString("Add product \"Blue shirt\""), texts[0]);
    EXPECT_EQ(wxString("Delete product \"(untitled)\""), texts[1]);  // a title never set is named as untitled
    EXPECT_EQ(wxString("Delete product \"Blue shirt\""), texts[2]);

    auto records = Records();
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(PM_UNDO_ADD_PRODUCT, records[1]->kind);
    EXPECT_EQ(untitled, records[1]->productId);
    auto deleted = dynamic_cast<const CPMDelProductUndoRedoInfo*>(records[2]);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(group, deleted->categoryId);
    EXPECT_EQ(0, deleted->position);
    EXPECT_EQ(wxString("Blue shirt"), deleted->product.mainHeader);

    // With recording off (a project being loaded) nothing enters the history.
    undo()->EnableRegisterActions(false);
    AddProduct(group, "Loaded");
    undo()->EnableRegisterActions(true);
    EXPECT_EQ(3u, Records().size());
}

TEST_F(ProductStoreTest, BlankAndActiveProductsOnAddingAndDeleting) {
    const int32_t group = AddGroup("Shirts");
    const int32_t blank = AddProduct(group, "", PRODUCT_STATUS_EMPTY);
    int32_t size = -1;
    pm()->GetEmptyProductSize(group, size);
    EXPECT_EQ(1, size);

    // A second blank product is stored and shown but not filed as the blank one.
    const int32_t second = AddProduct(group, "", PRODUCT_STATUS_EMPTY);
    int32_t count = 0, shown = 0;
    pm()->GetNumProducts(group, count);
    pm()->GetShowedProductAmount(group, shown);
    EXPECT_EQ(2, count);
    EXPECT_EQ(2, shown);
    int32_t position;
    std::vector<int32_t> following;
    pm()->DelProduct(group, second, position, following);
    pm()->GetEmptyProductSize(group, size);
    EXPECT_EQ(1, size);

    // An Active product is selected and becomes the current product.
    ClearCalls();
    const int32_t active = AddProduct(group, "Chosen", PRODUCT_STATUS_ACTIVE);
    int32_t selectedGroup = -1, selectedId = -1;
    EXPECT_EQ(0L, pm()->GetTheSelectedProduct(selectedGroup, selectedId));
    EXPECT_EQ(group, selectedGroup);
    EXPECT_EQ(active, selectedId);
    EXPECT_EQ(active, ProductManagerTestPeer::CurrentProduct(pm()));
    EXPECT_EQ(wxString("Chosen"), products.lastProperties.mainHeader);

    // Deleting the blank product, and an Active one that was blank, unfiles them.
    pm()->DelProduct(group, blank, position, following);
    pm()->GetEmptyProductSize(group, size);
    EXPECT_EQ(0, size);
    const int32_t clicked = AddProduct(group, "", PRODUCT_STATUS_EMPTY);
    ASSERT_EQ(0L, pm()->SetStatus(group, clicked, PRODUCT_STATUS_ACTIVE));
    pm()->GetEmptyProductSize(group, size);
    EXPECT_EQ(1, size);
    pm()->DelProduct(group, clicked, position, following);
    pm()->GetEmptyProductSize(group, size);
    EXPECT_EQ(0, size);
    pm()->DelProduct(group, active, position, following);
    // Deleting the selected product leaves nothing selected.
    int32_t selected = -1;
    pm()->GetNumSelectedProducts(selected);
    EXPECT_EQ(0, selected);
    EXPECT_EQ(-1, ProductManagerTestPeer::CurrentProduct(pm()));
}

TEST_F(ProductStoreTest, DeletingAGroupRecordsEveryProductAtItsPlaceInTheOrder) {
    const int32_t group = AddGroup("Shirts");
    ProductData record;
    record.status = PRODUCT_STATUS_POPULATED;
    for (int32_t id : {4, 9, 12}) {
        record.mainHeader = wxString::Format("P%d", id);
        ASSERT_EQ(0L, pm()->AddProduct(group, id, record));
    }
    ASSERT_EQ(0L, pm()->AddSelectedProduct(group, 9));
    pm()->CopySelectedProducts();
    const size_t before = Records().size();

    ASSERT_EQ(0L, pm()->DelCategory(group));

    auto records = Records();
    ASSERT_EQ(before + 4, records.size());
    const int32_t expectedIds[] = {12, 9, 4};
    for (int i = 0; i < 3; ++i) {
        auto deleted = dynamic_cast<const CPMDelProductUndoRedoInfo*>(records[before + i]);
        ASSERT_TRUE(deleted) << i;
        EXPECT_EQ(expectedIds[i], deleted->productId);
        EXPECT_EQ(2 - i, deleted->position);
        EXPECT_EQ(group, deleted->categoryId);
    }
    EXPECT_EQ(PM_UNDO_DESELECT, records[before + 3]->kind);
    EXPECT_EQ(9, records[before + 3]->productId);

    // The group is gone from every structure: it can be added afresh.
    int32_t count = 0, selected = -1, copied = -1;
    bool isEmpty = true;
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->GetNumProducts(group, count));
    pm()->GetNumSelectedProducts(selected);
    EXPECT_EQ(0, selected);
    EXPECT_EQ(RESULT_FAILED, pm()->GetTheCopiedProduct(copied, isEmpty));
    EXPECT_EQ(0L, pm()->AddCategory(group));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->AddCategory(group));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->DelCategory(404));
}

TEST_F(ProductStoreTest, DeletingAGroupKeepsTheOwnersOrderForItsRestore) {
    const int32_t group = AddGroup("Shirts");
    std::vector<int32_t> ids = AddProducts(group, {"W", "X", "Y"});
    // Y moved to the front: the order is Y, W, X.
    int32_t first = -1;
    std::vector<int32_t> moved;
    ASSERT_EQ(0L, pm()->ReArrangeProducts(wxPoint(10, 10), group, ids[2], 4, first, moved));
    ASSERT_EQ((std::list<int32_t>{ids[2], ids[0], ids[1]}), OrderOf(group));
    const size_t before = Records().size();

    ASSERT_EQ(0L, pm()->DelCategory(group));

    // Restoring applies the records backwards: Y at 0, W at 1, X at 2.
    auto records = Records();
    ASSERT_EQ(before + 3, records.size());
    const int32_t expectedIds[] = {ids[1], ids[0], ids[2]};
    for (int i = 0; i < 3; ++i) {
        auto deleted = dynamic_cast<const CPMDelProductUndoRedoInfo*>(records[before + i]);
        ASSERT_TRUE(deleted);
        EXPECT_EQ(expectedIds[i], deleted->productId);
        EXPECT_EQ(2 - i, deleted->position);
    }
}

TEST_F(ProductStoreTest, GetProductGivesPlaceholdersForUnsetTextsAndStoresNone) {
    const int32_t group = AddGroup("Shirts");
    const int32_t id = AddProduct(group, "");
    ProductData product;
    ASSERT_EQ(0L, pm()->GetProduct(group, id, product));
    EXPECT_EQ(wxString("Title"), product.mainHeader);
    EXPECT_EQ(wxString("Short Description"), product.secondaryHeader);
    EXPECT_EQ(wxString(), Stored(group, id).mainHeader);
    EXPECT_EQ(wxString(), Stored(group, id).secondaryHeader);

    ASSERT_EQ(0L, pm()->SetMainHeader(group, id, "Blue", EDIT_FROM_LIST));
    ASSERT_EQ(0L, pm()->GetProduct(group, id, product));
    EXPECT_EQ(wxString("Blue"), product.mainHeader);
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->GetProduct(group, id + 1, product));
}

TEST_F(ProductStoreTest, ReferenceCodeIsTakenOnlyWhenTwoProductsCarryIt) {
    const int32_t group = AddGroup("Shirts");
    const int32_t other = AddGroup("Hats");
    std::vector<int32_t> ids = AddProducts(group, {"A", "B"});
    const int32_t hat = AddProduct(other, "C");
    pm()->PutRefCode(group, ids[0], "SKU-1");
    pm()->PutRefCode(group, ids[1], "sku-2");
    pm()->PutRefCode(other, hat, "SKU-2");

    struct Case {
        const char* code;
        bool unique;
    } cases[] = {{"SKU-1", true}, {"SKU-2", true}, {"sku-2", true}, {"SKU", true}};
    for (const Case& c : cases) {
        bool unique = !c.unique;
        EXPECT_EQ(0L, pm()->CheckRefCode(c.code, unique)) << c.code;
        EXPECT_EQ(c.unique, unique) << c.code;
    }
    pm()->PutRefCode(other, hat, "SKU-1");
    bool unique = true;
    EXPECT_EQ(0L, pm()->CheckRefCode("SKU-1", unique));
    EXPECT_FALSE(unique);
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->CheckRefCode("", unique));
    EXPECT_TRUE(Logged("CProductManager::CheckRefCode -> The reference code is empty"));
}

TEST_F(ProductStoreTest, CountsOfProductsToPublishFollowThePublishedGroups) {
    const int32_t group = AddGroup("Shirts");
    const int32_t hidden = AddGroup("Drafts");
    std::vector<int32_t> ids = AddProducts(group, {"A", "B", "C"});
    std::vector<int32_t> drafts = AddProducts(hidden, {"D", "E"});
    pm()->SetUpload(group, ids[0], true);
    pm()->SetUpload(group, ids[2], true);
    for (int32_t id : drafts) pm()->SetUpload(hidden, id, true);
    ASSERT_EQ(0L, cm()->SetUpload(hidden, false));

    int32_t count = 0;
    EXPECT_EQ(0L, pm()->GetNumProductsForUpload(group, count));
    EXPECT_EQ(2, count);
    EXPECT_EQ(0L, pm()->GetNumProductsForUpload(hidden, count));
    EXPECT_EQ(2, count);
    EXPECT_EQ(0L, pm()->GetTotalNumProductsForUpload(count));
    EXPECT_EQ(2, count);
    EXPECT_EQ(0L, pm()->GetTotalNumProducts(count));
    EXPECT_EQ(5, count);

    bool star = true, upload = false;
    EXPECT_EQ(0L, pm()->GetStar(group, ids[0], star));
    EXPECT_EQ(0L, pm()->GetUpload(group, ids[0], upload));
    EXPECT_FALSE(star);
    EXPECT_TRUE(upload);
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->GetStar(group, drafts[0], star));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->GetNumProductsForUpload(55, count));
}

TEST_F(ProductStoreTest, ClearKeepsTheManagerWorkingOnAnEmptyModel) {
    const int32_t group = AddGroup("Shirts");
    AddProducts(group, {"A", "B"});
    pm()->AddSelectedProduct(group, 0);
    ASSERT_EQ(0L, pm()->Clear());
    EXPECT_TRUE(pm()->IsInitialized());
    int32_t count = -1;
    EXPECT_EQ(0L, pm()->GetTotalNumProducts(count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(0L, pm()->GetNumSelectedProducts(count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(-1, ProductManagerTestPeer::CurrentProduct(pm()));
    EXPECT_EQ(0L, pm()->AddCategory(group));
    ProductData record;
    EXPECT_EQ(0L, pm()->AddProduct(group, 0, record));
}

TEST_F(UninitialisedProductManagerTest, RefusesEverything) {
    CProductManager* fresh = CProductManager::GetInstance();
    ASSERT_FALSE(fresh->IsInitialized());
    ProductData record;
    std::vector<int32_t> ids;
    int32_t value = 0;
    bool flag = false;
    ProductsOrder order;
    const long results[] = {
        fresh->AddCategory(1),
        fresh->DelCategory(1),
        fresh->GetNextFreeId(value),
        fresh->SetNextFreeId(3),
        fresh->AddProduct(1, 1, record),
        fresh->DelProduct(1, 1, value, ids),
        fresh->GetProduct(1, 1, record),
        fresh->GetTotalNumProducts(value),
        fresh->CheckRefCode("x", flag),
        fresh->GetProductsOrder(order),
        fresh->AddSelectedProduct(1, 1),
        fresh->SetPrice(1, 1, 100, EDIT_FROM_LIST),
        fresh->SetStatus(1, 1, PRODUCT_STATUS_EMPTY),
        fresh->PasteCopiedProducts(),
    };
    for (long result : results) EXPECT_EQ(RESULT_NOT_INITIALIZED, result);
    EXPECT_FALSE(fresh->CheckSelectedProducts());
    EXPECT_TRUE(Logged("CProductManager::AddProduct -> The Object is not initialized"));
    delete fresh;
}

}  // namespace
}  // namespace test
}  // namespace vostrell
