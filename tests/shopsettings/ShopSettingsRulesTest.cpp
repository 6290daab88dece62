// The pages' decisions that need no window: the home page's product list,
// the grouping of the themes and the shipping naming rules.
#include "model/StoreData.h"
#include "shopsettings/ShippingNames.h"
#include "shopsettings/ThemeGroups.h"
#include "shopsettings/YourShopOptions.h"

#include <gtest/gtest.h>

namespace vostrell {
namespace {

TEST(YourShopOptionsTest, ProductListEntryStandsForTheRecordsChoiceAndBack) {
    const std::vector<int32_t> groups = {7, 3, 12};
    const struct {
        int32_t listItems, listed;
        int entry;
    } shown[] = {
        {0, -1, PRODUCT_LIST_FEATURED}, {1, -1, PRODUCT_LIST_FIRST_20}, {2, -1, PRODUCT_LIST_ALL},
        {3, 7, 4},  {3, 12, 6},
        {3, 99, PRODUCT_LIST_FEATURED},  // the listed group was deleted
        {-2, -1, PRODUCT_LIST_FEATURED},
    };
    for (const auto& c : shown) {
        StoreData store;
        store.shopPageListItems = c.listItems;
        store.listedCategory = c.listed;
        EXPECT_EQ(c.entry, ProductListEntryFor(store, groups)) << c.listItems << "/" << c.listed;
    }

    const struct {
        int entry;
        bool names;
        int32_t listItems, listed;
    } stored[] = {
        {0, true, 0, -1}, {2, true, 2, -1}, {4, true, 3, 7}, {6, true, 3, 12},
        {PRODUCT_LIST_SEPARATOR, false, 1, -1},  // no group there: the first 20 products
        {7, false, 1, -1},
    };
    for (const auto& c : stored) {
        StoreData store;
        store.listedCategory = 55;
        EXPECT_EQ(c.names, StoreProductListEntry(c.entry, groups, store)) << c.entry;
        EXPECT_EQ(c.listItems, store.shopPageListItems) << c.entry;
        EXPECT_EQ(c.listed, store.listedCategory) << c.entry;
    }
}

TEST(YourShopOptionsTest, TheSeparatorNeverSelectsAnEntryThatIsNotThere) {
    const struct {
        int chosen, count, previous, result;
    } cases[] = {
        {PRODUCT_LIST_SEPARATOR, 6, 1, PRODUCT_LIST_FIRST_GROUP},  // on to the first group
        {PRODUCT_LIST_SEPARATOR, 4, 2, 2},                         // no group: back where it was
        {PRODUCT_LIST_SEPARATOR, 4, PRODUCT_LIST_SEPARATOR, 0},
        {PRODUCT_LIST_SEPARATOR, 4, 9, 0},
        {1, 4, 0, 1},
        {5, 6, 0, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, ProductListChoice(c.chosen, c.count, c.previous)) << c.count << "/" << c.previous;
    EXPECT_EQ(6u, ProductListEntries({wxT("Seeds"), wxT("Tools")}).size());
    EXPECT_EQ(wxString(wxT("   \u2022  Tools")), ProductListEntries({wxT("Seeds"), wxT("Tools")})[5]);
}

TEST(ThemeGroupsTest, ThemesGroupByBaseNameSortedWithTheCataloguesOrderReversed) {
    const std::vector<ThemeEntry> catalogue = {
        {wxT("Meadow"), wxT("Meadow")},      {wxT("Harbour"), wxT("Harbour")},
        {wxT("Meadow Dusk"), wxT("Meadow")}, {wxT(""), wxT("Broken")},
        {wxT("Harbour Fog"), wxT("Harbour")}, {wxT("Atelier"), wxT("Atelier")},
    };
    const std::vector<ThemeGroup> groups = GroupThemes(catalogue);
    ASSERT_EQ(3u, groups.size());
    EXPECT_EQ(wxT("Atelier"), groups[0].baseName);
    EXPECT_EQ(wxT("Harbour"), groups[1].baseName);
    EXPECT_EQ((std::vector<wxString>{wxT("Harbour Fog"), wxT("Harbour")}), groups[1].themes);
    EXPECT_EQ(wxT("Meadow"), groups[2].baseName);
    EXPECT_EQ((std::vector<wxString>{wxT("Meadow Dusk"), wxT("Meadow")}), groups[2].themes);
    EXPECT_TRUE(GroupThemes({}).empty());
}

TEST(ShippingNamesTest, DefaultAndFirstOptionGetTheirNamesWhenLeftEmpty) {
    const wxString normal = wxT("Normal Shipping"), option = wxT("Default Shipping Option");
    struct Case {
        const char* what;
        void (*rule)(ShippingNames&);
        ShippingNames before, after;
    };
    const Case cases[] = {
        {"default left empty", DefaultNameLeft, {wxT(""), {}, false}, {normal, {}, false}},
        {"default left empty, option required", DefaultNameLeft, {wxT(""), {}, true}, {wxT(""), {}, true}},
        {"default left named", DefaultNameLeft, {wxT("Post"), {}, false}, {wxT("Post"), {}, false}},
        {"option left, required, none named", OptionNameLeft, {wxT("Post"), {}, true},
         {wxT("Post"), {option, wxT(""), wxT("")}, true}},
        {"option left, required, one named", OptionNameLeft, {wxT(""), {wxT(""), wxT("Air"), wxT("")}, true},
         {wxT(""), {wxT(""), wxT("Air"), wxT("")}, true}},
        {"option left, not required", OptionNameLeft, {wxT(""), {wxT("Air"), wxT(""), wxT("")}, false},
         {normal, {wxT("Air"), wxT(""), wxT("")}, false}},
        {"require switched on", RequireOptionSwitched, {wxT("Post"), {wxT(""), wxT("Air"), wxT("")}, true},
         {wxT("Post"), {option, wxT("Air"), wxT("")}, true}},
        {"require switched off, no option named", RequireOptionSwitched, {wxT("Post"), {}, false}, {normal, {}, false}},
        {"require switched off, an option named", RequireOptionSwitched,
         {wxT("Post"), {wxT(""), wxT(""), wxT("Air")}, false}, {wxT("Post"), {wxT(""), wxT(""), wxT("Air")}, false}},
    };
    for (const Case& c : cases) {
        ShippingNames names = c.before;
        c.rule(names);
        EXPECT_EQ(c.after.defaultName, names.defaultName) << c.what;
        EXPECT_EQ(c.after.optionNames, names.optionNames) << c.what;
    }
}

}  // namespace
}  // namespace vostrell
