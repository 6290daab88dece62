// The tax editors' logic without windows: typed rates, the grid's rows and
// columns, and the edits of the categories, locations and rates dialogs
// applied to a shop record.
#include "model/StoreData.h"
#include "shopsettings/TaxEdits.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace vostrell {
namespace {

DecimalValue Rate(int64_t value) { return DecimalValue{value, 4}; }

// Categories Merchandise, Food (and None); locations International and
// Texas; rates 5 % and 7.25 %.
StoreData TwoCategoryShop() {
    StoreData store;
    store.taxCategories = {wxT("Merchandise"), wxT("Food"), wxT("None")};
    store.taxRates = {Rate(50000), Rate(72500), Rate(0)};
    store.locations = {wxT("International"), wxT("Texas")};
    store.taxes[wxT("International")] = {
        {wxT("Merchandise"), Rate(0)}, {wxT("Food"), Rate(0)}, {wxT("None"), Rate(0)}};
    store.taxes[wxT("Texas")] = {
        {wxT("Merchandise"), Rate(72500)}, {wxT("Food"), Rate(50000)}, {wxT("None"), Rate(0)}};
    store.shippingTaxes = {{wxT("International"), Rate(0)}, {wxT("Texas"), Rate(50000)}};
    store.defaultTaxCategory = wxT("None");
    return store;
}

int64_t Cell(const StoreData& store, const wxString& location, const wxString& category) {
    auto row = store.taxes.find(location);
    if (row == store.taxes.end()) return -1;
    auto cell = row->second.find(category);
    return cell == row->second.end() ? -1 : cell->second.value;
}

TEST(TaxRateText, GridTextOfAStoredRate) {
    const struct {
        int64_t value;
        const wxChar* cell;
    } cases[] = {{75000, wxT("7.5000 %")}, {72500, wxT("7.2500 %")}, {0, wxT("0.0000 %")}, {7, wxT("0.0007 %")},
                 {1000000, wxT("100.0000 %")}};
    for (const auto& c : cases) EXPECT_EQ(c.cell, FormatTaxCell(Rate(c.value)));
}

TEST(TaxGridLabels, ShowsTaxedLocationsOrAllAndNeverTheNoneCategory) {
    TaxTable taxes;
    taxes[wxT("International")] = {{wxT("Merchandise"), Rate(0)}};
    taxes[wxT("Texas")] = {{wxT("Merchandise"), Rate(62500)}};
    taxes[wxT("Shipping only")] = {{wxT("Merchandise"), Rate(0)}};
    taxes[wxT("Empty row")] = {};
    taxes[wxT("")] = {{wxT("Merchandise"), Rate(10000)}};
    // Rates with other decimals count by their value alone.
    taxes[wxT("Old file")] = {{wxT("Merchandise"), DecimalValue{5, 0}}};
    // The untaxed category under its name in any of the program's languages
    // (a shop made in English shown in German keeps "None").
    const std::vector<wxString> categories = {wxT("Merchandise"), wxT(""), wxT("none"), wxT("Keine"),
                                              wxT("Ninguno"), wxT("None")};
    const std::vector<wxString> locations = {wxT("International"), wxT("Texas"), wxT("Missing"),
                                             wxT("Shipping only"), wxT("Empty row"), wxT(""), wxT("Old file")};

    const TaxGridLabels all = BuildTaxGridLabels(categories, locations, taxes, true);
    EXPECT_EQ((std::vector<wxString>{wxT("Merchandise"), wxT("none")}), all.categories);
    EXPECT_EQ((std::vector<wxString>{wxT("International"), wxT("Texas"), wxT("Shipping only"), wxT("Empty row"),
                                     wxT("Old file")}),
              all.locations);
    EXPECT_EQ((std::vector<wxString>{wxT("Missing")}), all.missing);

    const TaxGridLabels used = BuildTaxGridLabels(categories, locations, taxes, false);
    EXPECT_EQ((std::vector<wxString>{wxT("Texas"), wxT("Old file")}), used.locations);
}

TEST(TaxCategoryEdits, RatesFollowTheCategoryTheyBelongToWhateverItsPlace) {
    struct Case {
        const char* what;
        std::vector<TaxCategoryEdit> rows;
        wxString defaultName;
        std::vector<wxString> list;
        int64_t texasFirst;   // Texas's rate under the first row's name
        int64_t texasSecond;  // and under the second's (-1: no second row)
        wxString expectedDefault;
    };
    const Case cases[] = {
        {"rename keeps the rates",
         {{wxT("Merchandise"), wxT("Goods")}, {wxT("Food"), wxT("Food")}},
         wxT("Food"), {wxT("Goods"), wxT("Food"), wxT("None")}, 72500, 50000, wxT("Food")},
        {"removing the first does not move its rates onto the second",
         {{wxT("Food"), wxT("Food")}},
         wxT("None"), {wxT("Food"), wxT("None")}, 50000, -1, wxT("None")},
        {"a new category starts at zero",
         {{wxT("Merchandise"), wxT("Merchandise")}, {wxT(""), wxT("Alcohol")}},
         wxT("Alcohol"), {wxT("Merchandise"), wxT("Alcohol"), wxT("None")}, 72500, 0, wxT("Alcohol")},
        {"swapped names swap their rates",
         {{wxT("Merchandise"), wxT("Food")}, {wxT("Food"), wxT("Merchandise")}},
         wxT("None"), {wxT("Food"), wxT("Merchandise"), wxT("None")}, 72500, 50000, wxT("None")},
        {"a removed default falls back to None; names are trimmed",
         {{wxT("Merchandise"), wxT("  Goods ")}},
         wxT("Food"), {wxT("Goods"), wxT("None")}, 72500, -1, wxT("None")},
    };
    for (const Case& c : cases) {
        StoreData store = TwoCategoryShop();
        ApplyTaxCategoryEdits(store, c.rows, c.defaultName);
        EXPECT_EQ(c.list, store.taxCategories) << c.what;
        EXPECT_EQ(c.texasFirst, Cell(store, wxT("Texas"), c.list[0])) << c.what;
        if (c.texasSecond >= 0) {
            EXPECT_EQ(c.texasSecond, Cell(store, wxT("Texas"), c.list[1])) << c.what;
        }
        EXPECT_EQ(c.expectedDefault, store.defaultTaxCategory) << c.what;
        // Every location holds exactly the listed categories.
        for (const auto& location : store.taxes) EXPECT_EQ(c.list.size(), location.second.size()) << c.what;
        EXPECT_EQ(store.locations, TwoCategoryShop().locations) << c.what;
    }
}

TEST(TaxCategoryEdits, EmptyReservedAndRepeatedNamesAreRefused) {
    const struct {
        std::vector<TaxCategoryEdit> rows;
        bool accepted;
    } cases[] = {
        {{{wxT(""), wxT("Food")}, {wxT(""), wxT("Alcohol")}}, true},
        {{{wxT(""), wxT("none")}}, true},
        {{{wxT(""), wxT("")}}, false},
        {{{wxT("Food"), wxT("   ")}}, false},
        {{{wxT(""), wxT("None")}}, false},
        {{{wxT(""), wxT("Keine")}}, false},
        {{{wxT(""), wxT("Food")}, {wxT(""), wxT("Food ")}}, false},
        {{{wxT(""), wxT("")}, {wxT(""), wxT("")}}, false},
    };
    for (const auto& c : cases) {
        wxString error;
        EXPECT_EQ(c.accepted, CheckTaxCategoryEdits(c.rows, error)) << (c.rows.empty() ? wxString() : c.rows[0].name);
        EXPECT_EQ(c.accepted, error.empty());
    }
}

TEST(TaxCategoryRenames, ProductsFollowEveryConfirmedEditOfOneSession) {
    TaxCategoryRenames renames;
    renames.Reset({wxT("Merchandise"), wxT("Food"), wxT("None")});
    renames.Apply({{wxT("Merchandise"), wxT("Goods")}, {wxT("Food"), wxT("Food")}, {wxT(""), wxT("Alcohol")}});
    renames.Apply({{wxT("Goods"), wxT("Wares")}, {wxT("Alcohol"), wxT("Alcohol")}});
    EXPECT_EQ((std::vector<wxString>{wxT("Wares"), wxT(""), wxT("None")}), renames.NewNames());
    EXPECT_EQ((std::vector<wxString>{wxT("Merchandise"), wxT("Food"), wxT("None")}), renames.OldNames());
}

TEST(TaxLocationList, TypedNamesAreCleanedAndNeverRepeated) {
    const wxString sixty(wxT('x'), 60);
    struct Case {
        const char* what;
        std::vector<wxString> start;
        wxString typed;
        int before;
        std::vector<wxString> result;
    };
    const Case cases[] = {
        {"several names go to the top in their order",
         {wxT("International")}, wxT("Alabama|Other State|Outside USA"), -1,
         {wxT("Alabama"), wxT("Other State"), wxT("Outside USA"), wxT("International")}},
        {"before the first selected entry",
         {wxT("A"), wxT("B"), wxT("C")}, wxT("X|Y"), 2, {wxT("A"), wxT("B"), wxT("X"), wxT("Y"), wxT("C")}},
        {"a known name in other capitals adds nothing",
         {wxT("Alabama")}, wxT("alabama"), -1, {wxT("Alabama")}},
        {"a name typed twice is added once",
         {wxT("A")}, wxT("Texas|TEXAS"), -1, {wxT("Texas"), wxT("A")}},
        {"empty and blank pieces are left out; trailing blanks go, leading stay",
         {wxT("A")}, wxT("||   | Ohio  |"), -1, {wxT(" Ohio"), wxT("A")}},
        {"long names are cut to 50 characters",
         {}, sixty, -1, {wxString(wxT('x'), 50)}},
    };
    for (const Case& c : cases) {
        TaxLocationList list(c.start);
        list.AddNames(c.typed, c.before);
        EXPECT_EQ(c.result, list.Names()) << c.what;
    }
}

// A name cut to its 50 characters is named, as kept, so that the owner can
// be told; a name left out (known already, or empty) is not.
TEST(TaxLocationList, NamesCutToTheirLengthAreNamedAsKept) {
    const wxString fifty(wxT('x'), 50);
    const wxString sixty = wxString(wxT('y'), 50) + wxT("0123456789");
    // Cut in the middle of blanks: the kept name loses them too.
    const wxString blanks = wxString(wxT('z'), 48) + wxT("   tail");
    struct Case {
        const char* what;
        std::vector<wxString> start;
        wxString typed;
        std::vector<wxString> names;
        std::vector<wxString> cut;
    };
    const Case cases[] = {
        {"nothing long, nothing cut", {}, wxT("Alabama|Texas"), {wxT("Alabama"), wxT("Texas")}, {}},
        {"exactly 50 characters and trailing blanks are not cut", {}, fifty + wxT("   "), {fifty}, {}},
        {"one of several pieces cut", {wxT("A")}, wxT("Ohio|") + sixty + wxT("|Utah"),
         {wxT("Ohio"), sixty.Left(50), wxT("Utah"), wxT("A")}, {sixty.Left(50)}},
        {"the kept name loses the blanks the cut left at its end", {}, blanks,
         {wxString(wxT('z'), 48)}, {wxString(wxT('z'), 48)}},
        {"a cut name the list holds already is not added and not named", {sixty.Left(50)}, sixty,
         {sixty.Left(50)}, {}},
        {"a long name typed twice is added and named once", {}, sixty + wxT("|") + sixty,
         {sixty.Left(50)}, {sixty.Left(50)}},
    };
    for (const Case& c : cases) {
        TaxLocationList list(c.start);
        std::vector<wxString> cut;
        list.AddNames(c.typed, -1, &cut);
        EXPECT_EQ(c.names, list.Names()) << c.what;
        EXPECT_EQ(c.cut, cut) << c.what;
    }

    // An edit names what it cut, in the entry and among the appended names.
    TaxLocationList list({wxT("International"), wxT("Texas")});
    std::vector<wxString> cut;
    EXPECT_TRUE(list.Edit(1, sixty + wxT("|Ohio|") + fifty + wxT("!"), &cut));
    EXPECT_EQ((std::vector<wxString>{wxT("International"), sixty.Left(50), wxT("Ohio"), fifty}), list.Names());
    EXPECT_EQ((std::vector<wxString>{sixty.Left(50), fifty}), cut);

    EXPECT_EQ(wxString(wxT("A location name takes at most 50 characters: \"")) + fifty + wxT("\" was kept.\n") +
                  wxT("A location name takes at most 50 characters: \"Ohio\" was kept."),
              CutLocationNamesMessage({fifty, wxT("Ohio")}));
}

TEST(TaxLocationList, EditingPredefinedListsAndMoves) {
    TaxLocationList list({wxT("International"), wxT("Texas")});
    // The first piece renames, the others are appended; the entry keeps
    // what it started as.
    EXPECT_TRUE(list.Edit(1, wxT("Tejas|Ohio")));
    EXPECT_EQ((std::vector<wxString>{wxT("International"), wxT("Tejas"), wxT("Ohio")}), list.Names());
    EXPECT_EQ(wxT("Texas"), list.Entry(1).original);
    EXPECT_EQ(wxT(""), list.Entry(2).original);
    // Another entry's name, or nothing, is refused.
    EXPECT_FALSE(list.Edit(1, wxT("ohio")));
    EXPECT_FALSE(list.Edit(1, wxT(" | ")));
    EXPECT_EQ(wxT("Tejas"), list.Entry(1).name);

    wxArrayString predefined;
    for (const wxChar* name : {wxT("Alabama"), wxT(""), wxT("Ohio"), wxT("Utah")}) predefined.Add(name);
    EXPECT_EQ(2, list.AddPredefined(predefined));
    EXPECT_EQ(0, list.AddPredefined(predefined));
    EXPECT_EQ((std::vector<wxString>{wxT("International"), wxT("Tejas"), wxT("Ohio"), wxT("Alabama"), wxT("Utah")}),
              list.Names());

    struct Move {
        bool up;
        std::vector<int> selected;
        std::vector<int> selection;
        std::vector<wxString> names;
    };
    const std::vector<wxString> start = {wxT("A"), wxT("B"), wxT("C"), wxT("D")};
    const Move moves[] = {
        {true, {0, 1}, {0, 1}, start},
        {true, {2, 3}, {1, 2}, {wxT("A"), wxT("C"), wxT("D"), wxT("B")}},
        {true, {1, 3}, {0, 2}, {wxT("B"), wxT("A"), wxT("D"), wxT("C")}},
        {false, {2, 3}, {2, 3}, start},
        {false, {0, 1}, {1, 2}, {wxT("C"), wxT("A"), wxT("B"), wxT("D")}},
    };
    for (const Move& m : moves) {
        TaxLocationList moving(start);
        const std::vector<int> selection = m.up ? moving.MoveUp(m.selected) : moving.MoveDown(m.selected);
        EXPECT_EQ(m.selection, selection);
        EXPECT_EQ(m.names, moving.Names());
    }
}

TEST(TaxLocationList, ThePictureNeverEmptiesTheList) {
    const TaxLocationList one({wxT("A")});
    const TaxLocationList three({wxT("A"), wxT("B"), wxT("C")});
    EXPECT_FALSE(one.CanRemoveByPicture({0}));
    EXPECT_FALSE(three.CanRemoveByPicture({}));
    EXPECT_FALSE(three.CanRemoveByPicture({0, 1, 2}));
    EXPECT_TRUE(three.CanRemoveByPicture({0, 2}));
    TaxLocationList list({wxT("A"), wxT("B"), wxT("C")});
    list.Remove({2, 0});
    EXPECT_EQ((std::vector<wxString>{wxT("B")}), list.Names());
}

TEST(TaxLocationEdits, RenamedLocationsKeepTheirRatesAndNewOnesStartAtZero) {
    StoreData store = TwoCategoryShop();
    ApplyTaxLocationEdits(store, {{wxT(""), wxT("Alabama")}, {wxT("Texas"), wxT("Tejas")}});
    EXPECT_EQ((std::vector<wxString>{wxT("Alabama"), wxT("Tejas")}), store.locations);
    EXPECT_EQ(72500, Cell(store, wxT("Tejas"), wxT("Merchandise")));
    EXPECT_EQ(50000, Cell(store, wxT("Tejas"), wxT("Food")));
    EXPECT_EQ(50000, store.shippingTaxes[wxT("Tejas")].value);
    for (const wxChar* category : {wxT("Merchandise"), wxT("Food"), wxT("None")})
        EXPECT_EQ(0, Cell(store, wxT("Alabama"), category)) << category;
    EXPECT_EQ(0, store.shippingTaxes[wxT("Alabama")].value);
    // The removed location's entries are gone.
    EXPECT_EQ(2u, store.taxes.size());
    EXPECT_EQ(2u, store.shippingTaxes.size());
}

TEST(TaxLocationEdits, TheCartsLocationIsTheChosenOneWhereverNewLocationsGo) {
    struct Case {
        const char* what;
        const wxChar* chosen;
        std::vector<TaxLocationEntry> entries;
        const wxChar* cart;
    };
    const Case cases[] = {
        {"new locations before it", wxT("International"),
         {{wxT(""), wxT("Alabama")}, {wxT("International"), wxT("International")}, {wxT("Texas"), wxT("Texas")}},
         wxT("International")},
        {"a chosen location further down", wxT("Texas"),
         {{wxT(""), wxT("Austria")}, {wxT("International"), wxT("International")}, {wxT("Texas"), wxT("Texas")}},
         wxT("Texas")},
        {"renamed", wxT("Texas"), {{wxT("International"), wxT("International")}, {wxT("Texas"), wxT("Tejas")}},
         wxT("Tejas")},
        {"moved down", wxT("International"),
         {{wxT("Texas"), wxT("Texas")}, {wxT("International"), wxT("International")}}, wxT("International")},
        {"removed: the first of the list", wxT("International"), {{wxT(""), wxT("Alabama")}, {wxT("Texas"), wxT("Texas")}},
         wxT("Alabama")},
        {"a new entry taking the removed one's name is another location", wxT("Texas"),
         {{wxT("International"), wxT("International")}, {wxT(""), wxT("Texas")}}, wxT("International")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreData store = TwoCategoryShop();
        store.defaultLocation = c.chosen;
        ApplyTaxLocationEdits(store, c.entries);
        EXPECT_EQ(wxString(c.cart), store.CartLocation());
    }
    // A record whose choice names no location of its list starts at its first.
    StoreData stale = TwoCategoryShop();
    stale.defaultLocation = wxT("Atlantis");
    EXPECT_EQ(wxT("International"), stale.CartLocation());
    stale.locations.clear();
    EXPECT_EQ(wxT(""), stale.CartLocation());
}

TEST(TaxRateEdits, CellsFollowTheirRateAndNeverAnotherRowsPlace) {
    struct Case {
        const char* what;
        std::vector<TaxRateEdit> rows;
        std::vector<int64_t> list;  // without the final zero
        int64_t merchandise;        // Texas, was 7.25
        int64_t food;               // Texas, was 5
        int64_t shipping;           // Texas, was 5
    };
    const Case cases[] = {
        {"unchanged", {{true, Rate(50000), Rate(50000)}, {true, Rate(72500), Rate(72500)}},
         {50000, 72500}, 72500, 50000, 50000},
        {"an edited rate replaces the old one everywhere",
         {{true, Rate(50000), Rate(60000)}, {true, Rate(72500), Rate(72500)}}, {60000, 72500}, 72500, 60000, 60000},
        {"a removed row's cells fall to zero", {{true, Rate(72500), Rate(72500)}}, {72500}, 72500, 0, 0},
        {"a row cleared in the middle moves no later rate",
         {{true, Rate(50000), Rate(0)}, {true, Rate(72500), Rate(72500)}, {false, Rate(0), Rate(80000)}},
         {72500, 80000}, 72500, 0, 0},
        {"swapped rates swap their cells",
         {{true, Rate(50000), Rate(72500)}, {true, Rate(72500), Rate(50000)}}, {72500, 50000}, 50000, 72500, 72500},
    };
    for (const Case& c : cases) {
        StoreData store = TwoCategoryShop();
        ApplyTaxRateEdits(store, c.rows);
        std::vector<int64_t> list;
        for (const DecimalValue& rate : store.taxRates) list.push_back(rate.value);
        std::vector<int64_t> expected = c.list;
        expected.push_back(0);
        EXPECT_EQ(expected, list) << c.what;
        EXPECT_EQ(4, store.taxRates.back().digits) << c.what;
        EXPECT_EQ(c.merchandise, Cell(store, wxT("Texas"), wxT("Merchandise"))) << c.what;
        EXPECT_EQ(c.food, Cell(store, wxT("Texas"), wxT("Food"))) << c.what;
        EXPECT_EQ(c.shipping, store.shippingTaxes[wxT("Texas")].value) << c.what;
    }
}

TEST(TaxRateEdits, EqualRatesAreRefusedTwoZerosIncluded) {
    wxString error;
    EXPECT_TRUE(CheckTaxRateEdits({{false, Rate(0), Rate(50000)}, {false, Rate(0), Rate(80000)}}, error));
    EXPECT_FALSE(CheckTaxRateEdits({{false, Rate(0), Rate(50000)}, {true, Rate(1), Rate(50000)}}, error));
    EXPECT_EQ(wxT("Equal values are not allowed."), error);
    EXPECT_FALSE(CheckTaxRateEdits({{false, Rate(0), Rate(0)}, {false, Rate(0), Rate(0)}}, error));
    EXPECT_EQ((std::vector<int64_t>{50000, 80000}), [] {
        std::vector<int64_t> values;
        for (const DecimalValue& rate :
             TaxRatesOf({{false, Rate(0), Rate(50000)}, {false, Rate(0), Rate(0)}, {false, Rate(0), Rate(80000)}}))
            values.push_back(rate.value);
        return values;
    }());
}

TEST(TaxTablesCopy, EverySixFieldsGoBackAsTheyWere) {
    const StoreData before = TwoCategoryShop();
    const TaxTables saved = TaxTables::From(before);
    StoreData after = before;
    ApplyTaxLocationEdits(after, {{wxT(""), wxT("Alabama")}});
    ApplyTaxCategoryEdits(after, {{wxT(""), wxT("Alcohol")}}, wxT("Alcohol"));
    ApplyTaxRateEdits(after, {});
    after.defaultLocation = wxT("Alabama");
    after.name = wxT("kept");
    saved.Into(after);
    EXPECT_EQ(before.defaultLocation, after.defaultLocation);
    EXPECT_EQ(before.locations, after.locations);
    EXPECT_EQ(before.taxCategories, after.taxCategories);
    EXPECT_EQ(before.defaultTaxCategory, after.defaultTaxCategory);
    EXPECT_EQ(before.taxes.size(), after.taxes.size());
    EXPECT_EQ(72500, Cell(after, wxT("Texas"), wxT("Merchandise")));
    EXPECT_EQ(before.taxRates.size(), after.taxRates.size());
    EXPECT_EQ(50000, after.shippingTaxes[wxT("Texas")].value);
    EXPECT_EQ(wxT("kept"), after.name);
}

}  // namespace
}  // namespace vostrell
