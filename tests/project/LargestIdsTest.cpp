// Ids at the end of their range in a shop's files: a group, product or page
// file naming the largest id there is (or a larger one, read as the
// largest), or an item without an id beside it, opens without arithmetic
// past the range; every item of the file is there with an id of its own,
// and every group, product and page made afterwards gets an id no other has.
#include "FilesFixture.h"
#include "FolderHelpers.h"

#include "project/StyleManager.h"

#include <algorithm>
#include <limits>
#include <list>

using namespace vostrell;
using namespace vostrell::test;

namespace {

const wxString kShop = wxT("Garden Shop");

class LargestIdsTest : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        ASSERT_EQ(0L, StyleManager::GetInstance()->Init());
        ASSERT_NO_FATAL_FAILURE(FreshCopy());
    }
    // The sample shop afresh.
    void FreshCopy() { ASSERT_FALSE(CopySampleShop(projects.Path()).empty()); }
    void TearDown() override {
        delete StyleManager::GetInstance();
        FilesFixture::TearDown();
    }
    // Replaces `from` in one of the shop's files: its first occurrence, or
    // every one.
    void Change(const wxString& file, const std::string& from, const std::string& to, bool every) {
        const wxString path = projects.File(kShop + wxT("_files/") + file);
        std::string text = ReadFile(path);
        size_t at = text.find(from);
        ASSERT_NE(std::string::npos, at) << from;
        while (at != std::string::npos) {
            text.replace(at, from.size(), to);
            at = every ? text.find(from, at + to.size()) : std::string::npos;
        }
        ASSERT_TRUE(WriteFile(path, text));
    }
    std::vector<int32_t> GroupIds() {
        std::list<int32_t> order;
        categories()->GetCategoriesOrder(order);
        return std::vector<int32_t>(order.begin(), order.end());
    }
    std::vector<int32_t> ProductIds() {
        std::vector<int32_t> ids;
        ProductStore all;
        products()->GetAllProducts(all);
        for (const auto& group : all)
            for (const auto& product : group.second) ids.push_back(product.first);
        return ids;
    }
    std::vector<int32_t> PageIds() {
        std::vector<int32_t> ids;
        PagesOrder order;
        pages()->GetOrderedPages(order);
        for (const auto& entry : order) ids.push_back(entry.second);
        return ids;
    }
    static void ExpectOwnIds(std::vector<int32_t> ids, size_t count) {
        EXPECT_EQ(count, ids.size());
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids.end(), std::adjacent_find(ids.begin(), ids.end())) << "two items share an id";
        for (int32_t id : ids) EXPECT_GE(id, 0);
    }
};

TEST_F(LargestIdsTest, ItemsAtTheLargestIdOpenAndEveryNewItemGetsAnIdOfItsOwn) {
    const wxString project = projects.File(kShop + wxT(".vlo"));
    ASSERT_EQ(0L, pm->LoadProject(project));
    const size_t groupCount = GroupIds().size(), productCount = ProductIds().size(), pageCount = PageIds().size();
    ASSERT_GT(groupCount, 3u);
    ASSERT_GT(productCount, 2u);
    ASSERT_GT(pageCount, 4u);

    struct Change {
        const wchar_t* file;
        std::string from, to;
        bool every;
    };
    const struct {
        const char* what;
        std::vector<Change> changes;
    } cases[] = {
        // A group at the largest id, with its products.
        {"groups",
         {{L"categories.xml", "<id>3</id>", "<id>2147483647</id>", false},
          {L"products.xml", "<catid>3</catid>", "<catid>2147483647</catid>", true}}},
        // Products at the largest id, past it, and without one.
        {"products",
         {{L"products.xml", "<id>0</id>", "<id>2147483647</id>", false},
          {L"products.xml", "<id>1</id>", "<id>99999999999</id>", false},
          {L"products.xml", "<id>2</id>", "", false}}},
        // A page past the largest id, and one without an id.
        {"pages", {{L"pages.xml", "<id>4</id>", "<id>99999999999</id>", false}, {L"pages.xml", "<id>5</id>", "", false}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(FreshCopy());
        for (const Change& change : row.changes)
            ASSERT_NO_FATAL_FAILURE(this->Change(change.file, change.from, change.to, change.every));
        ASSERT_EQ(0L, pm->LoadProject(project));
        ExpectOwnIds(GroupIds(), groupCount);
        ExpectOwnIds(ProductIds(), productCount);
        ExpectOwnIds(PageIds(), pageCount);

        // New items afterwards: ids nobody has.
        int32_t group = -1;
        ASSERT_EQ(0L, categories()->GetNextFreeId(group));
        const std::vector<int32_t> groupsBefore = GroupIds();
        EXPECT_EQ(groupsBefore.end(), std::find(groupsBefore.begin(), groupsBefore.end(), group));
        ASSERT_EQ(0L, categories()->AddCategory(group, wxT("New one")));
        ExpectOwnIds(GroupIds(), groupsBefore.size() + 1);
        int32_t nextGroup = -1;
        ASSERT_EQ(0L, categories()->GetNextFreeId(nextGroup));
        EXPECT_NE(group, nextGroup);

        const std::vector<int32_t> productsBefore = ProductIds();
        for (int added = 0; added < 2; ++added) {
            int32_t product = -1;
            ASSERT_EQ(0L, products()->GetNextFreeId(product));
            ProductData data;
            data.mainHeader = wxT("New product");
            data.mainHeaderIsSet = true;
            data.status = PRODUCT_STATUS_SEMIPOPULATED;
            EXPECT_EQ(0L, products()->AddProduct(group, product, data)) << product;
        }
        ExpectOwnIds(ProductIds(), productsBefore.size() + 2);

        const std::vector<int32_t> pagesBefore = PageIds();
        int32_t page = -1;
        ASSERT_EQ(0L, pages()->GetFreeId(page));
        EXPECT_GE(page, 0);
        EXPECT_EQ(pagesBefore.end(), std::find(pagesBefore.begin(), pagesBefore.end(), page));
    }
}

}  // namespace
