// A shop file with more products than a shop holds: its opening takes the
// file's first products up to the limit and counts the others, which the
// file keeps until a save here replaces it; while a shop is read, nothing is
// written of the half of it the model holds.
#include "FilesFixture.h"

#include "foundation/Platform.h"
#include "foundation/TextHelpers.h"

#include <wx/dir.h>

#include <list>

using namespace vostrell;
using namespace vostrell::test;

namespace {

class FullShopTest : public FilesFixture {
protected:
    // A new shop of `count` products ("Product 0", "Product 1" ...) in two
    // groups, saved under its name and left for a new shop; the shop file.
    wxString SaveShopOf(int count, const wxString& name) {
        EXPECT_EQ(0L, pm->NewProject(true));
        const int32_t first = AddGroup(wxT("First"));
        const int32_t second = AddGroup(wxT("Second"));
        for (int i = 0; i < count; ++i)
            AddProduct(i < count / 2 ? first : second, wxString::Format(wxT("Product %d"), i), 100 + i);
        StoreData store = Store();
        store.name = name;
        EXPECT_EQ(0L, pm->SetProject(store));
        const wxString file = projects.File(name + wxT(".vlo"));
        EXPECT_EQ(0L, pm->SaveProject(file));
        EXPECT_EQ(0L, pm->NewProject(true));
        return file;
    }
    // The titles of the shop's products, in its groups' order.
    static std::vector<wxString> Titles() {
        ProductsOrder order;
        products()->GetProductsOrder(order);
        std::list<int32_t> groups;
        categories()->GetCategoriesOrder(groups);
        std::vector<wxString> titles;
        for (int32_t group : groups)
            for (int32_t id : order[group]) {
                ProductData product;
                products()->GetProduct(group, id, product);
                titles.push_back(product.mainHeader);
            }
        return titles;
    }
    static std::vector<wxString> Numbered(int from, int to) {
        std::vector<wxString> titles;
        for (int i = from; i < to; ++i) titles.push_back(wxString::Format(wxT("Product %d"), i));
        return titles;
    }
    // Every auto-saved copy below the test's folders (the shop's, the
    // temporary and the settings folder).
    std::vector<wxString> CopiesWritten() {
        std::vector<wxString> found;
        for (const wxString& root : {projects.Path(), m_cacheDir.Path(), m_settingsDir.Path()}) {
            wxArrayString files;
            wxDir::GetAllFiles(root, &files, wxT("AutoSave.vlo"), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
            found.insert(found.end(), files.begin(), files.end());
        }
        return found;
    }
};

// At the limit every product is opened; past it the first ones of the file
// (in its groups' order) are, each with its thumbnail, and the rest is
// counted for the file it came from.
TEST_F(FullShopTest, TheFileFirstProductsUpToTheLimitAreOpenedAndTheOthersCounted) {
    const struct {
        int inFile;
        int leftOut;
    } cases[] = {{kShopProductLimit, 0}, {kShopProductLimit + 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inFile);
        const wxString file = SaveShopOf(c.inFile, wxString::Format(wxT("Shop of %d"), c.inFile));
        ASSERT_EQ(0L, pm->LoadProject(file));
        EXPECT_EQ(Numbered(0, kShopProductLimit), Titles());
        ASSERT_EQ(size_t(kShopProductLimit), loading.thumbnails.size());
        for (const LoadedThumbnail& thumbnail : loading.thumbnails) EXPECT_TRUE(thumbnail.modelHadProduct);
        int32_t inFile = -1;
        EXPECT_EQ(c.leftOut, pm->ProductsLeftOutOf(file, &inFile));
        EXPECT_EQ(c.leftOut ? c.inFile : 0, inFile);
        EXPECT_EQ(wxString::Format(wxT("Shop of %d"), c.inFile), Store().name);
        EXPECT_EQ(file, Store().projectPath);
        EXPECT_EQ(0, pm->ProductsLeftOutOf(projects.File(wxT("other.vlo"))));
        ASSERT_EQ(0L, pm->NewProject(true));
    }
}

// The products left out stay in their file until a save here replaces it:
// a save elsewhere leaves the file (and the count) as it was, a save into it
// holds the shop as shown, and opening another shop forgets the count.
TEST_F(FullShopTest, OnlyASaveIntoTheFileDropsTheProductsLeftOut) {
    const wxString file = SaveShopOf(kShopProductLimit + 2, wxT("Full Shop"));
    const std::string whole = ReadFile(projects.File(wxT("Full Shop_files/products.xml")));
    ASSERT_EQ(0L, pm->LoadProject(file));
    ASSERT_EQ(2, pm->ProductsLeftOutOf(file));

    const wxString elsewhere = projects.File(wxT("Elsewhere.vlo"));
    ASSERT_EQ(0L, pm->SaveProject(elsewhere));
    EXPECT_EQ(2, pm->ProductsLeftOutOf(file));
    EXPECT_EQ(0, pm->ProductsLeftOutOf(elsewhere));
    EXPECT_EQ(whole, ReadFile(projects.File(wxT("Full Shop_files/products.xml"))));

    ASSERT_EQ(0L, pm->SaveProject(file));
    EXPECT_EQ(0, pm->ProductsLeftOutOf(file));
    ASSERT_EQ(0L, pm->LoadProject(file));
    EXPECT_EQ(Numbered(0, kShopProductLimit), Titles());
    EXPECT_EQ(0, pm->ProductsLeftOutOf(file));

    // Opened again over the limit, then another shop: nothing is counted.
    const wxString again = SaveShopOf(kShopProductLimit + 1, wxT("Again"));
    ASSERT_EQ(0L, pm->LoadProject(again));
    ASSERT_EQ(1, pm->ProductsLeftOutOf(again));
    ASSERT_EQ(0L, pm->LoadProject(elsewhere));
    EXPECT_EQ(0, pm->ProductsLeftOutOf(again));
}

// An auto-saved copy of a shop opened with its first products holds none of
// the others: opened, it counts them for the shop file it was made from (it
// counted them for its own file, which holds none, so that a save of the
// copy over its shop dropped them unasked). A save into that file replaces
// them; a copy of a shop at the limit counts nothing.
TEST_F(FullShopTest, AnOpenedCopyCountsTheProductsItsShopFileHoldsPastTheLimit) {
    const struct {
        int inFile;
        int leftOut;
    } cases[] = {{kShopProductLimit, 0}, {kShopProductLimit + 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inFile);
        const wxString name = wxString::Format(wxT("Shop of %d"), c.inFile);
        const wxString file = SaveShopOf(c.inFile, name);
        ASSERT_EQ(0L, pm->LoadProject(file));
        ASSERT_EQ(0L, pm->AutoSaveProject());
        const wxString copy = projects.File(wxT("AutoSave_") + name + wxT("/AutoSave.vlo"));
        ASSERT_TRUE(wxFileName::FileExists(copy));
        ASSERT_EQ(0L, pm->NewProject(true));

        ASSERT_EQ(0L, pm->LoadProject(copy));
        ASSERT_TRUE(pm->IsOpenShopACopy());
        EXPECT_EQ(Numbered(0, kShopProductLimit), Titles());
        int32_t inFile = -1;
        EXPECT_EQ(c.leftOut, pm->ProductsLeftOutOf(file, &inFile));
        EXPECT_EQ(c.leftOut ? c.inFile : 0, inFile);
        EXPECT_EQ(0, pm->ProductsLeftOutOf(copy));

        // Replaced by the copy (the owner was asked), the file holds the
        // shop as shown.
        ASSERT_EQ(0L, pm->SaveProject(file));
        EXPECT_EQ(0, pm->ProductsLeftOutOf(file));
        ASSERT_EQ(0L, pm->NewProject(true));
    }
}

// While a shop is read the model holds part of it under no name: an
// auto-save then (a timer's tick while the load waited on a message) wrote
// a copy of a "New Shop", offered at the next start, and a save would have
// put half the shop in place of the whole. Both write nothing now; once the
// shop is open, its copy is made under its name.
TEST_F(FullShopTest, NothingIsWrittenOfAShopWhileItIsRead) {
    const wxString file = SaveShopOf(6, wxT("Read Shop"));
    const std::string before = ReadFile(projects.File(wxT("Read Shop_files/products.xml")));
    std::vector<long> autoSaves, saves;
    loading.onLoadProduct = [&] {
        EXPECT_TRUE(pm->IsLoading());
        autoSaves.push_back(pm->AutoSaveProject());
        saves.push_back(pm->SaveProject(file));
    };
    ASSERT_EQ(0L, pm->LoadProject(file));
    loading.onLoadProduct = nullptr;
    ASSERT_EQ(6u, autoSaves.size());
    for (long result : autoSaves) EXPECT_LT(result, 0);
    for (long result : saves) EXPECT_LT(result, 0);
    EXPECT_EQ(std::vector<wxString>(), CopiesWritten());
    EXPECT_EQ(before, ReadFile(projects.File(wxT("Read Shop_files/products.xml"))));
    EXPECT_EQ(6u, Titles().size());

    EXPECT_FALSE(pm->IsLoading());
    ASSERT_EQ(0L, pm->AutoSaveProject());
    EXPECT_EQ(std::vector<wxString>{projects.File(wxT("AutoSave_Read Shop/AutoSave.vlo"))}, CopiesWritten());
}

}  // namespace
