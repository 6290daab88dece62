// Which products "products.xml" holds, which of them are starred or shown
// on their group's page, and which groups "groups.xml" lists.
#include "GeneratorFixture.h"

#include "foundation/KryptoXml.h"
#include "model/CategoriesManager.h"
#include "model/ProductManager.h"
#include "project/ProjectXml.h"

using namespace vostrell;
using namespace vostrell::test;

namespace {

struct Written {
    int group, id;
    wxString starred, inCategory;
    bool operator==(const Written& o) const {
        return group == o.group && id == o.id && starred == o.starred && inCategory == o.inCategory;
    }
};

std::ostream& operator<<(std::ostream& os, const Written& w) {
    return os << "{" << w.group << "," << w.id << "," << w.starred.utf8_str().data() << ","
              << w.inCategory.utf8_str().data() << "}";
}

wxString Text(const KryptoXmlNode* node, const wxString& a, const wxString& b) {
    wxString text;
    projectxml::ValueText(projectxml::FindChild(projectxml::FindChild(node, a), b), text);
    return text;
}

class SelectionTest : public GeneratorFixture {
protected:
    void SetUp() override {
        GeneratorFixture::SetUp();
        folder = work.File(wxT("xml"));
        wxMkdir(folder);
        HandOverShop(true);
    }
    void AddGroup(int32_t id, bool labelSet = true, bool upload = true) {
        CategoryData c;
        c.label = wxString::Format(wxT("Group %d"), int(id));
        c.labelIsSet = labelSet;
        c.upload = upload;
        ASSERT_EQ(0L, CCategoriesManager::GetInstance()->OnLoadCategory(id, c));
    }
    void AddProduct(int32_t group, int32_t id, int32_t status = PRODUCT_STATUS_POPULATED,
                    int32_t previous = PRODUCT_STATUS_POPULATED, uint16_t flags = PRODUCT_FLAG_UPLOAD) {
        ProductData p;
        p.mainHeader = wxString::Format(wxT("Product %d"), int(id));
        p.status = status;
        p.previousStatus = previous;
        p.flags = flags;
        p.images[0].isSet = false;
        ASSERT_EQ(0L, CProductManager::GetInstance()->AddProduct(group, id, p));
    }
    std::vector<Written> Products(int32_t group = -1, int32_t id = -1) {
        EXPECT_EQ(0L, web->SaveProducts(folder, folder, work.Path(), true, group, id));
        KryptoXmlDoc document;
        EXPECT_TRUE(document.LoadFile(folder + wxT("/products.xml")));
        std::vector<Written> written;
        for (const KryptoXmlNode* p = document.GetRoot()->GetChildren(); p; p = p->GetNext()) {
            written.push_back({wxAtoi(Text(p, wxT("internal"), wxT("groupid"))),
                               wxAtoi(Text(p, wxT("internal"), wxT("id"))),
                               Text(p, wxT("information"), wxT("isstarred")),
                               Text(p, wxT("information"), wxT("showincategory"))});
        }
        return written;
    }
    std::vector<int> Groups() {
        EXPECT_EQ(0L, web->SaveCategories(folder + wxT("/groups.xml")));
        KryptoXmlDoc document;
        EXPECT_TRUE(document.LoadFile(folder + wxT("/groups.xml")));
        std::vector<int> ids;
        for (const KryptoXmlNode* g = document.GetRoot()->GetChildren(); g; g = g->GetNext()) {
            wxString id;
            projectxml::ValueText(projectxml::FindChild(g, wxT("id")), id);
            ids.push_back(wxAtoi(id));
        }
        return ids;
    }
    wxString folder;
};

TEST_F(SelectionTest, TheOnlyProductOfAShopIsAlwaysPublished) {
    AddGroup(7, false, true);
    AddProduct(7, 1, PRODUCT_STATUS_EMPTY, PRODUCT_STATUS_EMPTY, 0);
    EXPECT_EQ(1u, Products().size());
    EXPECT_EQ(std::vector<int>{7}, Groups());
}

TEST_F(SelectionTest, WholeShopTakesCompletePublishedProductsOfPublishedGroups) {
    web->GetShop().shopPageOption = 2;
    web->GetShop().categoryPageOption = 2;
    AddGroup(1);
    AddProduct(1, 10);                                                            // Populated
    AddProduct(1, 11, PRODUCT_STATUS_ACTIVE, PRODUCT_STATUS_POPULATED);           // selected, complete
    AddProduct(1, 12, PRODUCT_STATUS_ACTIVE, PRODUCT_STATUS_SEMIPOPULATED);       // selected, incomplete
    AddProduct(1, 13, PRODUCT_STATUS_SEMIPOPULATED);
    AddProduct(1, 14, PRODUCT_STATUS_POPULATED, PRODUCT_STATUS_POPULATED, 0);      // not to publish
    AddGroup(2, true, false);                                                     // group not published
    AddProduct(2, 20);
    AddGroup(3, false, true);                                                     // label never set
    AddProduct(3, 30);
    AddGroup(4);                                                                  // only incomplete products
    AddProduct(4, 40, PRODUCT_STATUS_EMPTY);
    const std::vector<Written> expected = {{1, 10, "0", "0"}, {1, 11, "0", "0"}, {3, 30, "0", "0"}};
    EXPECT_EQ(expected, Products());
    // The label rule keeps group 3 out of the list while its product is written.
    EXPECT_EQ(std::vector<int>{1}, Groups());
}

TEST_F(SelectionTest, OneProductAskedForFollowsItsOwnFlagsOnly) {
    AddGroup(2, true, false);
    AddProduct(2, 20);
    AddProduct(2, 21, PRODUCT_STATUS_ACTIVE, PRODUCT_STATUS_SEMIPOPULATED);
    AddProduct(2, 22, PRODUCT_STATUS_EMPTY);
    AddProduct(2, 23, PRODUCT_STATUS_ACTIVE, PRODUCT_STATUS_EMPTY);
    EXPECT_EQ(1u, Products(2, 20).size());
    EXPECT_TRUE(Products(2, 21).empty());
    EXPECT_TRUE(Products(2, 22).empty());
    EXPECT_TRUE(Products(2, 23).empty());
    wxRemoveFile(folder + wxT("/products.xml"));
    EXPECT_EQ(-14999L, web->SaveProducts(folder, folder, work.Path(), true, 2, 99));
    EXPECT_FALSE(wxFileExists(folder + wxT("/products.xml")));
    EXPECT_TRUE(Logged(wxT("Couldn't get the prodcut from the idCat and idProd ")));
}

TEST_F(SelectionTest, StarsAndGroupPagesFollowTheShopsOptions) {
    // Groups 1 and 2: seven products each, the second featured.
    for (int32_t group = 1; group <= 2; ++group) {
        AddGroup(group);
        for (int32_t i = 0; i < 7; ++i)
            AddProduct(group, group * 100 + i, PRODUCT_STATUS_POPULATED, PRODUCT_STATUS_POPULATED,
                       PRODUCT_FLAG_UPLOAD | (i == 1 ? PRODUCT_FLAG_STAR : 0));
    }
    // Group 3 brings the shop past twenty products.
    AddGroup(3);
    for (int32_t i = 0; i < 8; ++i) AddProduct(3, 300 + i);

    const auto starredIds = [&]() {
        std::vector<int> ids;
        for (const Written& w : Products())
            if (w.starred == wxT("1")) ids.push_back(w.id);
        return ids;
    };
    const auto shownIds = [&]() {
        std::vector<int> ids;
        for (const Written& w : Products())
            if (w.inCategory == wxT("1")) ids.push_back(w.id);
        return ids;
    };
    StoreData& shop = web->GetShop();
    shop.shopPageOption = 0;
    shop.shopPageListItems = 0;  // featured
    EXPECT_EQ((std::vector<int>{101, 201}), starredIds());
    shop.shopPageListItems = 1;  // the first twenty: the 21st product is not starred
    const std::vector<int> firstTwenty = starredIds();
    ASSERT_EQ(20u, firstTwenty.size());
    EXPECT_EQ(305, firstTwenty.back());
    shop.shopPageListItems = 2;  // all
    EXPECT_EQ(22u, starredIds().size());
    shop.shopPageListItems = 3;  // one group
    shop.listedCategory = 3;
    EXPECT_EQ(8u, starredIds().size());
    shop.shopPageOption = 1;     // starred groups
    shop.shopPageListCategories = 0;  // the first five of each group
    EXPECT_EQ(15u, starredIds().size());
    shop.shopPageListCategories = 1;
    EXPECT_EQ((std::vector<int>{101, 201}), starredIds());
    shop.shopPageListCategories = 2;
    EXPECT_TRUE(starredIds().empty());
    shop.shopPageOption = 2;
    EXPECT_TRUE(starredIds().empty());

    shop.categoryPageOption = 0;  // the first five of the group
    const std::vector<int> shown = shownIds();
    EXPECT_EQ(15u, shown.size());
    EXPECT_EQ(0, std::count(shown.begin(), shown.end(), 105));
    shop.categoryPageOption = 1;
    EXPECT_EQ((std::vector<int>{101, 201}), shownIds());
    shop.categoryPageOption = 2;
    EXPECT_TRUE(shownIds().empty());
}

TEST_F(SelectionTest, GroupsKeepTheirDisplayOrder) {
    AddGroup(9);
    AddProduct(9, 1);
    AddGroup(2);
    AddProduct(2, 2);
    EXPECT_EQ((std::vector<int>{9, 2}), Groups());
}

}  // namespace
