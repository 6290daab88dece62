// The workbook export of the whole shop, read back by an independent reader
// (python3-xlrd): the layout of the shop header cell by cell, the sample
// shop's sheets, group labels the format refuses as sheet names, long and
// non-Latin texts, and exports that must fail without leaving a file.
#include "FilesFixture.h"
#include "FolderHelpers.h"
#include "WorkbookReader.h"
#include "foundation/TextHelpers.h"

#include <wx/dir.h>

using namespace vostrell;
using namespace vostrell::test;

namespace {

typedef std::map<std::pair<int, int>, wxString> Cells;

const wxString kShop = wxT("Garden Shop");

// Every difference between the expected cells and the sheet's, one a line.
wxString CellDifferences(const Cells& expected, const ReadSheet& sheet) {
    wxString differences;
    for (const auto& cell : expected)
        if (sheet.Cell(cell.first.first, cell.first.second) != cell.second)
            differences += wxString::Format(wxT("row %d column %d: expected \"%s\", read \"%s\"\n"),
                                            cell.first.first, cell.first.second, cell.second,
                                            sheet.Cell(cell.first.first, cell.first.second));
    for (const auto& cell : sheet.cells)
        if (!expected.count(cell.first))
            differences += wxString::Format(wxT("row %d column %d: unexpected \"%s\"\n"), cell.first.first,
                                            cell.first.second, cell.second);
    return differences;
}

class WorkbookExportTest : public FilesFixture {
protected:
    // Exports and reads the workbook back; fails the test when either fails.
    ReadWorkbook Export(const wxString& name = wxT("shop.xls")) {
        const wxString path = projects.File(name);
        EXPECT_EQ(0L, pm->ExportToXLS(path));
        ReadWorkbook read = ReadBack(path, m_scratch.Path());
        EXPECT_TRUE(read.ok) << read.failure;
        EXPECT_TRUE(read.complaints.empty()) << wxJoin(read.complaints, wxT('\n'));
        for (const ReadSheet& sheet : read.sheets)
            for (const auto& type : sheet.types)
                EXPECT_EQ(1, type.second) << "not a text cell: " << sheet.name << " row " << type.first.first
                                          << " column " << type.first.second;
        return read;
    }
    const ReadSheet* Sheet(const ReadWorkbook& read, const wxString& name) {
        for (const ReadSheet& sheet : read.sheets)
            if (sheet.name == name) return &sheet;
        ADD_FAILURE() << "no sheet " << name;
        return nullptr;
    }
    wxString SampleProject() { return CopySampleShop(projects.File(wxT("sample"))); }
    TempDir m_scratch;
};

}  // namespace

// The shop header of a new shop, every cell at its place: the program, the
// shop, shipping with its three extra options, the tax table of a new shop
// (whose missing shipping rate the export adds at zero) and the cards.
TEST_F(WorkbookExportTest, ShopHeaderIsLaidOutCellByCell) {
    StoreData store = Store();
    store.name = wxT("My Shop!");
    store.footer = wxT("<b>Footer</b>");
    store.logoFile = wxT("/shops/logo.png");
    store.extraShippings[0] = {wxT(" Express "), 1250, 2};
    store.defaultShipAmount = 5;
    store.defaultShipProd = 42;
    store.shippingTaxes.clear();
    store.creditCards[1].accepted = true;
    store.creditCards[4].accepted = true;
    ASSERT_EQ(0L, pm->SetProject(store));
    loading.scrollPosition = 7;

    const ReadWorkbook read = Export();
    ASSERT_EQ((std::vector<wxString>{wxT("Shop Header"), wxT("Static Pages")}), read.Names());
    const ReadSheet& header = read.sheets[0];
    EXPECT_EQ((std::map<int, int>{{1, 20 * 256}, {2, 30 * 256}, {3, 30 * 256}}), header.widths);

    Cells expected;
    auto put = [&](int row, std::vector<wxString> texts) {
        for (size_t c = 0; c < texts.size(); ++c)
            if (!texts[c].empty()) expected[{row, static_cast<int>(c) + 1}] = texts[c];
    };
    put(2, {wxT("Application:"), wxT("Name:"), wxT("Tambrel Vostrell")});
    put(3, {wxT(""), wxT("Version:"), GetVersionString(true)});
    const wxString shop[][2] = {{wxT("Name:"), wxT("My Shop!")},
                                {wxT("Currency:"), GetCurrencyCode(store.currency)},
                                {wxT("Weight Unit:"), wxT("lbs")},
                                {wxT("Navigate Stayonpage:"), wxT("0")},
                                {wxT("Shop Page Option:"), wxT("0")},
                                {wxT("Shop Page List Items:"), wxT("0")},
                                {wxT("Id Category Item List:"), wxString::Format(wxT("%d"), store.listedCategory)},
                                {wxT("Shop Page List Categories:"), wxT("0")},
                                {wxT("Category Page Option:"), wxT("0")},
                                {wxT("Home Page Option:"), wxT("0")},
                                {wxT("Website:"), wxT("http://")},
                                {wxT("Static Pages Home:"), wxT("0")},
                                {wxT("Footer:"), wxT("<b>Footer</b>")},
                                {wxT("Theme:"), store.style},
                                {wxT("Products Amount:"), wxT("0")},
                                {wxT("Product Free Id:"), wxT("0")},
                                {wxT("Category Free Id:"), wxT("0")},
                                {wxT("Scrollbar Position:"), wxT("7")},
                                {wxT("Product Selected:"), wxT("-1")},
                                {wxT("Category Selected:"), wxT("-1")},
                                {wxT("Selected Page:"), wxT("-1")}};
    for (int i = 0; i < 21; ++i) put(5 + i, {i == 0 ? wxT("Shop:") : wxT(""), shop[i][0], shop[i][1]});
    put(26, {wxT(""), wxT("Header:"), wxT("Logo"), wxT("/shops/logo.png")});
    put(27, {wxT(""), wxT("Hosting Provider:"), wxT("Name:"), store.hostingProvider});
    put(29, {wxT("Shippings:"), wxT("Default Name:"), store.defaultShippingName});
    put(30, {wxT(""), wxT("Default Ship Amount:"), wxT("005")});
    put(31, {wxT(""), wxT("Default Shipprod:"), wxT("042")});
    put(32, {wxT(""), wxT("Default Hand Prod:"), wxT("000")});
    put(33, {wxT(""), wxT("Force Shipping:"), wxT("0")});
    const wxString extras[3][3] = {{wxT("Express"), wxT("1250"), wxT("2")},
                                   {wxT(""), wxT("000"), wxT("0")},
                                   {wxT(""), wxT("000"), wxT("0")}};
    for (int i = 0; i < 3; ++i) {
        const int o = 35 + 4 * i;
        put(o, {wxT(""), wxT("Extra Shipping:"), wxT("Description:"), extras[i][0]});
        put(o + 1, {wxT(""), wxT(""), wxT("Amount:"), extras[i][1]});
        put(o + 2, {wxT(""), wxT(""), wxT("Type:"), extras[i][2]});
    }
    put(47, {wxT("Taxes:"), wxT("Location Name:"), wxT("International")});
    int row = 49;
    for (const wxChar* category : {wxT("Merchandise"), wxT("None")}) {
        put(row, {wxT(""), wxT(""), wxT("Category Name:"), category});
        put(row + 1, {wxT(""), wxT(""), wxT("Value:"), wxT("0")});
        put(row + 2, {wxT(""), wxT(""), wxT("Digits:"), wxT("4")});
        row += 4;
    }
    put(57, {wxT(""), wxT(""), wxT("Shipping")});
    put(58, {wxT(""), wxT(""), wxT("Value:"), wxT("0")});
    put(59, {wxT(""), wxT(""), wxT("Digits:"), wxT("4")});
    put(61, {wxT("Credit Cards:"), wxT("Card:"), wxT("1")});
    // Empty texts are written too (as empty text cells).
    expected[{18, 3}] = store.style;
    expected[{39, 4}] = expected[{43, 4}] = wxString();
    put(62, {wxT(""), wxT("Card:"), wxT("4")});

    EXPECT_EQ(wxString(), CellDifferences(expected, header));
    // The export gave the location its shipping rate.
    ASSERT_EQ(1u, Store().shippingTaxes.count(wxT("International")));
    EXPECT_TRUE(SameRate(ZeroRate(), Store().shippingTaxes[wxT("International")]));
}

// Without any tax location the cards do not overwrite the "Taxes:" title.
TEST_F(WorkbookExportTest, ShopWithoutTaxLocationsKeepsTheTaxTitle) {
    StoreData store = Store();
    store.locations.clear();
    store.extraShippings.clear();
    ASSERT_EQ(0L, pm->SetProject(store));
    const ReadWorkbook read = Export();
    ASSERT_FALSE(read.sheets.empty());
    // No extra shipping: one empty row after "Force Shipping:" (row 33).
    EXPECT_EQ(wxT("Taxes:"), read.sheets[0].Cell(35, 1));
    EXPECT_EQ(wxT("Credit Cards:"), read.sheets[0].Cell(37, 1));
}

// A group sheet cell by cell: the group section and one product with every
// field set and option values in both lists (50 rows and one a value); an
// active product that was empty before is left out, one that was filled in
// before follows right after the first.
TEST_F(WorkbookExportTest, GroupSheetIsLaidOutCellByCell) {
    const int32_t group = AddGroup(wxT(" Bulbs "));
    const int32_t full = AddProduct(group, wxT("Tulip"), 1250);
    const int32_t fresh = AddProduct(group, wxT("Just touched"), 100);
    const int32_t active = AddProduct(group, wxT("Crocus"), 300);
    ProductData product;
    ASSERT_TRUE(TakeProduct(group, full, product));
    product.mainHeader = wxT(" Tulip\x01 ");
    product.secondaryHeader = wxT("Red tulip");
    product.fullDescription = wxT("<p>Long & red</p>");
    product.weight = 5;
    product.weightUnits = wxT("kg");
    product.flags = PRODUCT_FLAG_STAR | PRODUCT_FLAG_UPLOAD;
    product.metaKeywords = wxT("tulip");
    product.metaDescription = wxT("A tulip");
    product.yourPrice = 1000;
    product.discount = 42;
    product.applyAsPercent = true;
    product.tax = wxT("Merchandise");
    product.shipping = 7;
    product.defaultShipping = false;
    product.handling = 99;
    product.option1 = wxT("Size");
    product.option1List.Add(wxT("S"));
    product.option1List.Add(wxT("L"));
    product.option2 = wxT("Colour");
    product.option2List.Add(wxT("Red"));
    product.typeQuantity = QUANTITY_RANGE;
    product.defaultQuantity = 2;
    product.minRangeQuantity = 3;
    product.maxRangeQuantity = 9;
    product.anyFieldNotDefault = true;
    product.images[0].originalImagePath = wxT("/pictures/tulip.png");
    product.images[0].isSet = true;
    product.images[3].originalImagePath = wxT("/pictures/bulb.jpg");
    ASSERT_EQ(0L, products()->AddProduct(group, full, product));
    ASSERT_TRUE(TakeProduct(group, fresh, product));
    product.status = PRODUCT_STATUS_ACTIVE;
    product.previousStatus = PRODUCT_STATUS_EMPTY;
    ASSERT_EQ(0L, products()->AddProduct(group, fresh, product));
    ASSERT_TRUE(TakeProduct(group, active, product));
    product.status = PRODUCT_STATUS_ACTIVE;
    product.previousStatus = PRODUCT_STATUS_POPULATED;
    ASSERT_EQ(0L, products()->AddProduct(group, active, product));
    ASSERT_EQ(0L, categories()->SetHighLightCategory(group));

    const ReadWorkbook read = Export();
    ASSERT_EQ(3u, read.sheets.size());
    const ReadSheet& sheet = read.sheets[1];
    EXPECT_EQ(wxT(" Bulbs "), sheet.name);

    const wxString id = wxString::Format(wxT("%d"), group);
    const wxString rows[][6] = {
        // row, columns 1 to 5
        {wxT("2"), wxT("Category Header:"), wxT("Name:"), wxT("Bulbs")},
        {wxT("3"), wxT(""), wxT("Meta Keywords:"), wxT("")},
        {wxT("4"), wxT(""), wxT("Meta Description:"), wxT("")},
        {wxT("5"), wxT(""), wxT("Label Is Set:"), wxT("1")},
        {wxT("6"), wxT(""), wxT("Category Upload:"), wxT("1")},
        {wxT("7"), wxT(""), wxT("Category Selected:"), wxT("0")},
        {wxT("8"), wxT(""), wxT("Category Highlighted:"), wxT("1")},
        {wxT("9"), wxT(""), wxT("Collapse:"), wxT("cch_expand")},
        {wxT("10"), wxT(""), wxT("Category Id:"), id},
        {wxT("11"), wxT(""), wxT("Products In Category:"), wxT("3")},
        {wxT("13"), wxT("Products:"), wxT("Product:"), wxT("Information:"), wxT("Title:"), wxT("Tulip")},
        {wxT("14"), wxT(""), wxT(""), wxT(""), wxT("Short Description:"), wxT("Red tulip")},
        {wxT("15"), wxT(""), wxT(""), wxT(""), wxT("Long Description:"), wxT("<p>Long & red</p>")},
        {wxT("16"), wxT(""), wxT(""), wxT(""), wxT("Weight:"), wxT("005")},
        {wxT("17"), wxT(""), wxT(""), wxT(""), wxT("Weight Units:"), wxT("kg")},
        {wxT("18"), wxT(""), wxT(""), wxT(""), wxT("Is Starred:"), wxT("1")},
        {wxT("19"), wxT(""), wxT(""), wxT(""), wxT("Meta Keywords:"), wxT("tulip")},
        {wxT("20"), wxT(""), wxT(""), wxT(""), wxT("Meta Description:"), wxT("A tulip")},
        {wxT("21"), wxT(""), wxT(""), wxT(""), wxT("Is Uploaded:"), wxT("1")},
        {wxT("23"), wxT(""), wxT(""), wxT("Pricing:"), wxT("Retail Price:"), wxT("1250")},
        {wxT("24"), wxT(""), wxT(""), wxT(""), wxT("Your Price:"), wxT("1000")},
        {wxT("25"), wxT(""), wxT(""), wxT(""), wxT("Discount:"), wxT("042")},
        {wxT("26"), wxT(""), wxT(""), wxT(""), wxT("Apply Percent:"), wxT("1")},
        {wxT("28"), wxT(""), wxT(""), wxT("Charging:"), wxT("Tax:"), wxT("Merchandise")},
        {wxT("29"), wxT(""), wxT(""), wxT(""), wxT("Shipping:"), wxT("007")},
        {wxT("30"), wxT(""), wxT(""), wxT(""), wxT("Default Shipping:"), wxT("0")},
        {wxT("31"), wxT(""), wxT(""), wxT(""), wxT("Handling:"), wxT("099")},
        {wxT("33"), wxT(""), wxT(""), wxT("Extra Options:"), wxT("Option 1, Label:"), wxT("Size")},
        {wxT("34"), wxT(""), wxT(""), wxT(""), wxT("Option 1, Values Amount:"), wxT("2")},
        {wxT("35"), wxT(""), wxT(""), wxT(""), wxT("Option 1 Value:"), wxT("S")},
        {wxT("36"), wxT(""), wxT(""), wxT(""), wxT("Option 1 Value:"), wxT("L")},
        {wxT("37"), wxT(""), wxT(""), wxT(""), wxT("Option 2, Label:"), wxT("Colour")},
        {wxT("38"), wxT(""), wxT(""), wxT(""), wxT("Option 2, Values Amount:"), wxT("1")},
        {wxT("39"), wxT(""), wxT(""), wxT(""), wxT("Option 2 Value:"), wxT("Red")},
        {wxT("41"), wxT(""), wxT(""), wxT("Quantity:"), wxT("Type Quantity:"), wxT("range_quantity")},
        {wxT("42"), wxT(""), wxT(""), wxT(""), wxT("Default Quantity:"), wxT("2")},
        {wxT("43"), wxT(""), wxT(""), wxT(""), wxT("Min Range Quantity:"), wxT("3")},
        {wxT("44"), wxT(""), wxT(""), wxT(""), wxT("Max Range Quantity:"), wxT("9")},
        {wxT("46"), wxT(""), wxT(""), wxT("Internal Information:"), wxT("Id:"), wxString::Format(wxT("%d"), full)},
        {wxT("47"), wxT(""), wxT(""), wxT(""), wxT("Status:"), wxT("Populated")},
        {wxT("48"), wxT(""), wxT(""), wxT(""), wxT("Group:"), id},
        {wxT("49"), wxT(""), wxT(""), wxT(""), wxT("Any Field Not Default:"), wxT("1")},
        {wxT("50"), wxT(""), wxT(""), wxT(""), wxT("Main Header Is Set:"), wxT("1")},
        {wxT("51"), wxT(""), wxT(""), wxT(""), wxT("Secondary Header Is Set:"), wxT("1")},
        {wxT("52"), wxT(""), wxT(""), wxT(""), wxT("Price Is Set:"), wxT("1")},
        {wxT("53"), wxT(""), wxT(""), wxT(""), wxT("Prev Status:"), wxT("SemiPopulated")},
    };
    Cells expected;
    for (const auto& row : rows)
        for (int column = 1; column <= 5; ++column)
            if (!row[column].empty()) expected[{wxAtoi(row[0]), column}] = row[column];
    // Empty texts are written too.
    expected[{3, 3}] = expected[{4, 3}] = wxString();
    // The image section: column 4 names the slot, 5 and 6 hold the rest.
    expected[{55, 3}] = wxT("Images:");
    for (int slot = 0; slot < 5; ++slot) {
        const int row = 55 + 2 * slot;
        expected[{row, 4}] = wxString::Format(wxT("Image %d:"), slot);
        expected[{row, 5}] = wxT("Full Path:");
        expected[{row, 6}] =
            slot == 0 ? wxT("/pictures/tulip.png") : slot == 3 ? wxT("/pictures/bulb.jpg") : wxT("");
        expected[{row + 1, 5}] = wxT("Image Is Set:");
        expected[{row + 1, 6}] = slot == 0 ? wxT("1") : wxT("0");
    }
    // Row 65 stays empty; the active product that was filled in before
    // starts on row 66.
    Cells first;
    for (const auto& cell : sheet.cells)
        if (cell.first.first < 66) first[cell.first] = cell.second;
    ReadSheet upper;
    upper.cells = first;
    EXPECT_EQ(wxString(), CellDifferences(expected, upper));
    EXPECT_EQ(wxT("Product:"), sheet.Cell(66, 2));
    EXPECT_EQ(wxT("Crocus"), sheet.Cell(66, 5));
    EXPECT_EQ(wxT("Active"), sheet.Cell(66 + 31, 5));
    EXPECT_EQ(wxT("Populated"), sheet.Cell(66 + 37, 5));
    EXPECT_EQ(66 + 50 - 2, sheet.cells.rbegin()->first.first);
}

// "Product Selected:" and "Category Selected:" name the only selected
// product and group, and show -1 as soon as there is more than one, also
// when the selected products lie in different groups; "Selected Page:" is
// the selected page's order position.
TEST_F(WorkbookExportTest, SelectionCellsNameTheOnlySelection) {
    const int32_t seeds = AddGroup(wxT("Seeds"));
    const int32_t tools = AddGroup(wxT("Tools"));
    const int32_t tulip = AddProduct(seeds, wxT("Tulip"), 100);
    const int32_t spade = AddProduct(tools, wxT("Spade"), 900);
    ASSERT_EQ(0L, pages()->CreateNewShop());
    PagesOrder pageOrder;
    pages()->GetOrderedPages(pageOrder);
    ASSERT_GE(pageOrder.size(), 2u);
    const int32_t pagePosition = std::next(pageOrder.begin())->first;

    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> selectedProducts;  // group, product
        std::vector<int32_t> selectedGroups;
        wxString product, group;
    };
    const Case cases[] = {
        {"one of each", {{tools, spade}}, {seeds}, wxString::Format(wxT("%d"), spade),
         wxString::Format(wxT("%d"), seeds)},
        {"one product in each of two groups", {{seeds, tulip}, {tools, spade}}, {seeds, tools}, wxT("-1"),
         wxT("-1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t group : {seeds, tools}) {
            ASSERT_EQ(0L, products()->ClearSelectedProducts(group));
            categories()->EraseSelectedCategory(group);
        }
        for (const auto& selected : c.selectedProducts)
            ASSERT_EQ(0L, products()->AddSelectedProduct(selected.first, selected.second));
        for (int32_t group : c.selectedGroups) ASSERT_EQ(0L, categories()->AddSelectedCategory(group));
        ASSERT_EQ(0L, pages()->SetSelectedPage(pagePosition));

        const ReadWorkbook read = Export();
        ASSERT_FALSE(read.sheets.empty());
        EXPECT_EQ(wxT("Product Selected:"), read.sheets[0].Cell(23, 2));
        EXPECT_EQ(c.product, read.sheets[0].Cell(23, 3));
        EXPECT_EQ(c.group, read.sheets[0].Cell(24, 3));
        EXPECT_EQ(wxString::Format(wxT("%d"), pagePosition), read.sheets[0].Cell(25, 3));
    }
}

// A location of the list without rates (as a loaded project can have) is
// skipped; names lose their double quotes; categories come in name order;
// a location without a shipping rate gets the zero rate.
TEST_F(WorkbookExportTest, TaxSectionSkipsLocationsWithoutRates) {
    StoreData store = Store();
    store.extraShippings.clear();
    store.locations = {wxT("\"North\" Side"), wxT("Ghost"), wxT("South")};
    store.taxes.clear();
    store.taxes[wxT("\"North\" Side")][wxT("Food")] = DecimalValue{75, 1};
    store.taxes[wxT("South")][wxT("B")] = ZeroRate();
    store.taxes[wxT("South")][wxT("A \"x\"")] = DecimalValue{123, 2};
    store.shippingTaxes.clear();
    store.shippingTaxes[wxT("South")] = DecimalValue{5, 1};
    ASSERT_EQ(0L, pm->SetProject(store));

    const ReadWorkbook read = Export();
    ASSERT_FALSE(read.sheets.empty());
    const wxString rows[][5] = {
        // row, columns 1 to 4
        {wxT("35"), wxT("Taxes:"), wxT("Location Name:"), wxT("North Side")},
        {wxT("37"), wxT(""), wxT(""), wxT("Category Name:"), wxT("Food")},
        {wxT("38"), wxT(""), wxT(""), wxT("Value:"), wxT("75")},
        {wxT("39"), wxT(""), wxT(""), wxT("Digits:"), wxT("1")},
        {wxT("41"), wxT(""), wxT(""), wxT("Shipping")},
        {wxT("42"), wxT(""), wxT(""), wxT("Value:"), wxT("0")},
        {wxT("43"), wxT(""), wxT(""), wxT("Digits:"), wxT("4")},
        {wxT("45"), wxT(""), wxT("Location Name:"), wxT("South")},
        {wxT("47"), wxT(""), wxT(""), wxT("Category Name:"), wxT("A x")},
        {wxT("48"), wxT(""), wxT(""), wxT("Value:"), wxT("123")},
        {wxT("49"), wxT(""), wxT(""), wxT("Digits:"), wxT("2")},
        {wxT("51"), wxT(""), wxT(""), wxT("Category Name:"), wxT("B")},
        {wxT("52"), wxT(""), wxT(""), wxT("Value:"), wxT("0")},
        {wxT("53"), wxT(""), wxT(""), wxT("Digits:"), wxT("4")},
        {wxT("55"), wxT(""), wxT(""), wxT("Shipping")},
        {wxT("56"), wxT(""), wxT(""), wxT("Value:"), wxT("5")},
        {wxT("57"), wxT(""), wxT(""), wxT("Digits:"), wxT("1")},
        {wxT("59"), wxT("Credit Cards:")},
    };
    Cells expected;
    for (const auto& row : rows)
        for (int column = 1; column <= 4; ++column)
            if (!row[column].empty()) expected[{wxAtoi(row[0]), column}] = row[column];
    ReadSheet taxes;
    for (const auto& cell : read.sheets[0].cells)
        if (cell.first.first >= 35) taxes.cells[cell.first] = cell.second;
    EXPECT_EQ(wxString(), CellDifferences(expected, taxes));
}

// The sample shop: the sheets in order, every group's section, each of its
// products at its place (50 rows each, one more per option value), the
// static pages, and nothing else on the sheets.
TEST_F(WorkbookExportTest, SampleShopExportsWhole) {
    ASSERT_EQ(0L, pm->LoadProject(SampleProject()));
    const wxString file = ShopFileName(Store().name) + wxT(".xls");
    EXPECT_EQ(wxT("Garden Shop.xls"), file);
    const ReadWorkbook read = Export(file);

    std::list<int32_t> groups;
    categories()->GetCategoriesOrder(groups);
    std::vector<wxString> names = {wxT("Shop Header")};
    for (int32_t id : groups) {
        wxString label;
        categories()->GetLabel(id, label);
        names.push_back(label);
    }
    names.push_back(wxT("Static Pages"));
    ASSERT_EQ(names, read.Names());
    EXPECT_EQ(kShop, read.sheets[0].Cell(5, 3));
    EXPECT_EQ(wxT("12"), read.sheets[0].Cell(19, 3));  // products of all groups

    ProductsOrder order;
    products()->GetProductsOrder(order);
    size_t sheetIndex = 1;
    for (int32_t id : groups) {
        const ReadSheet& sheet = read.sheets[sheetIndex++];
        SCOPED_TRACE(sheet.name.utf8_str().data());
        CategoryData group;
        ASSERT_EQ(0L, categories()->GetCategory(id, group));
        EXPECT_EQ((std::map<int, int>{{1, 5120}, {2, 7680}, {3, 7680}, {4, 7680}, {5, 7680}, {6, 7680}}),
                  sheet.widths);
        Cells expected;
        const wxString section[][2] = {{wxT("Name:"), group.label},
                                       {wxT("Meta Keywords:"), FilterXmlChars(group.metaKeywords)},
                                       {wxT("Meta Description:"), FilterXmlChars(group.metaDescription)},
                                       {wxT("Label Is Set:"), BoolToString(group.labelIsSet)},
                                       {wxT("Category Upload:"), BoolToString(group.upload)},
                                       {wxT("Category Selected:"), BoolToString(group.selected)},
                                       {wxT("Category Highlighted:"), BoolToString(group.highlighted)},
                                       {wxT("Collapse:"), ExpandStateToString(group.expandCollapse)},
                                       {wxT("Category Id:"), wxString::Format(wxT("%d"), id)},
                                       {wxT("Products In Category:"),
                                        wxString::Format(wxT("%d"), static_cast<int>(order[id].size()))}};
        expected[{2, 1}] = wxT("Category Header:");
        for (int i = 0; i < 10; ++i) {
            if (!section[i][1].empty()) expected[{2 + i, 3}] = section[i][1];
            expected[{2 + i, 2}] = section[i][0];
        }
        expected[{13, 1}] = wxT("Products:");
        // Each product: its first rows and its last cell, which place all
        // the rows between them.
        int row = 13;
        for (int32_t productId : order[id]) {
            const ProductData product = Product(id, productId);
            if (product.status == PRODUCT_STATUS_EMPTY) continue;
            EXPECT_EQ(wxT("Product:"), sheet.Cell(row, 2));
            EXPECT_EQ(wxT("Information:"), sheet.Cell(row, 3));
            EXPECT_EQ(FilterXmlChars(product.mainHeader), sheet.Cell(row, 5));
            EXPECT_EQ(FilterXmlChars(product.fullDescription), sheet.Cell(row + 2, 5));
            EXPECT_EQ(projectxml::MoneyText(product.price), sheet.Cell(row + 10, 5));
            const int values = static_cast<int>(product.option1List.size() + product.option2List.size());
            EXPECT_EQ(wxString::Format(wxT("%d"), productId), sheet.Cell(row + 30 + values, 5));
            EXPECT_EQ(wxT("Images:"), sheet.Cell(row + 39 + values, 3));
            EXPECT_EQ(product.images[4].originalImagePath, sheet.Cell(row + 47 + values, 6));
            row += 50 + values;
        }
        // Nothing below the last product, nothing beyond column 6.
        for (const auto& cell : sheet.cells) {
            EXPECT_LT(cell.first.first, row);
            EXPECT_LE(cell.first.second, 6);
        }
        for (const auto& cell : expected)
            EXPECT_EQ(cell.second, sheet.Cell(cell.first.first, cell.first.second))
                << "row " << cell.first.first << " column " << cell.first.second;
    }

    const ReadSheet& pagesSheet = read.sheets.back();
    EXPECT_EQ((std::map<int, int>{{3, 7680}, {4, 7680}}), pagesSheet.widths);
    EXPECT_EQ(wxT("Pages:"), pagesSheet.Cell(2, 1));
    PagesOrder pageOrder;
    pages()->GetOrderedPages(pageOrder);
    int row = 2;
    for (const auto& entry : pageOrder) {
        PageData page(0, wxString(), wxString(), wxString(), wxString(), wxString());
        ASSERT_EQ(0L, pages()->GetPage(entry.first, page));
        EXPECT_EQ(wxT("Page:"), pagesSheet.Cell(row, 2));
        EXPECT_EQ(PageTypeToString(page.type), pagesSheet.Cell(row, 4));
        EXPECT_EQ(wxString::Format(wxT("%d"), entry.second), pagesSheet.Cell(row + 1, 4));
        EXPECT_EQ(FilterXmlChars(EscapeXmlEntities(page.name)), pagesSheet.Cell(row + 2, 4));
        EXPECT_EQ(FilterXmlChars(page.content), pagesSheet.Cell(row + 6, 4));
        row += 8;
    }
    EXPECT_EQ(row - 1, pagesSheet.cells.rbegin()->first.first + 1);
}

// Group labels that the format refuses as sheet names are made into names
// it takes, unique in the book, the fixed sheets keeping theirs; the group
// section still shows the label as it is. Greek and Chinese come back, and
// a group whose products are all empty has its section and title only.
TEST_F(WorkbookExportTest, GroupLabelsBecomeValidUniqueSheetNames) {
    const wxString forty = wxT("Seeds, bulbs and tubers for every season");
    ASSERT_EQ(40u, forty.length());
    const wxString labels[] = {wxT("Sale/Clearance?"), forty, wxT("Tools"), wxT("tools"), wxT("Static Pages"),
                               wxT(""), wxString::FromUTF8("Ελληνικά φυτά"), wxString::FromUTF8("中文商品")};
    std::vector<int32_t> ids;
    for (const wxString& label : labels) ids.push_back(AddGroup(label));
    ProductData empty;  // a blank product: status Empty
    int32_t blankId = 0;
    products()->GetNextFreeId(blankId);
    empty.id = blankId;
    ASSERT_EQ(0L, products()->AddProduct(ids[2], blankId, empty));

    const ReadWorkbook read = Export();
    EXPECT_EQ((std::vector<wxString>{wxT("Shop Header"), wxT("Sale_Clearance_"), wxT("Seeds, bulbs and tubers for eve"),
                                     wxT("Tools"), wxT("tools (2)"), wxT("Static Pages (2)"),
                                     wxString::Format(_("Group %d"), ids[5]), wxString::FromUTF8("Ελληνικά φυτά"),
                                     wxString::FromUTF8("中文商品"), wxT("Static Pages")}),
              read.Names());
    ASSERT_EQ(10u, read.sheets.size());
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(labels[i], read.sheets[i + 1].Cell(2, 3)) << i;
    const ReadSheet& tools = read.sheets[3];
    EXPECT_EQ(wxT("1"), tools.Cell(11, 3));  // the blank product counts
    EXPECT_EQ(wxT("Products:"), tools.Cell(13, 1));
    EXPECT_EQ(13, tools.cells.rbegin()->first.first);
}

// A long HTML description in Greek and Chinese runs over the shared string
// table's record boundary and comes back whole; one beyond a cell's limit
// is cut there; titles in both scripts come back.
TEST_F(WorkbookExportTest, LongAndNonLatinTextsComeBack) {
    const int32_t group = AddGroup(wxString::FromUTF8("Κήπος 花园"));
    const int32_t first = AddProduct(group, wxString::FromUTF8("Τριαντάφυλλο 玫瑰"), 1250);
    const int32_t second = AddProduct(group, wxT("Long"), 5);
    ProductData product;
    wxString html = wxT("<html><body>");
    for (int i = 0; html.length() < 12000; ++i)
        html += wxString::Format(wxString::FromUTF8("<p class=\"x%d\">Ανθίζει την άνοιξη &amp; 春天开花。</p>\n"), i);
    html += wxT("</body></html>");
    ASSERT_TRUE(TakeProduct(group, first, product));
    product.fullDescription = html;
    ASSERT_EQ(0L, products()->AddProduct(group, first, product));
    ASSERT_TRUE(TakeProduct(group, second, product));
    product.fullDescription = wxString(wxT('z'), 40000);
    product.weight = 5;
    ASSERT_EQ(0L, products()->AddProduct(group, second, product));

    const ReadWorkbook read = Export();
    ASSERT_EQ(3u, read.sheets.size());
    const ReadSheet& sheet = read.sheets[1];
    EXPECT_EQ(wxString::FromUTF8("Κήπος 花园"), sheet.name);
    EXPECT_EQ(wxString::FromUTF8("Τριαντάφυλλο 玫瑰"), sheet.Cell(13, 5));
    EXPECT_TRUE(sheet.Cell(15, 5) == FilterXmlChars(html)) << sheet.Cell(15, 5).length() << " characters read";
    EXPECT_EQ(wxT("1250"), sheet.Cell(23, 5));
    EXPECT_TRUE(sheet.Cell(63 + 2, 5) == wxString(wxT('z'), 32767)) << sheet.Cell(65, 5).length();
    EXPECT_EQ(wxT("005"), sheet.Cell(63 + 3, 5));
}

// A group with more rows than a sheet has (13 + 50 a product, one more per
// option value) ends the export with a failure: no workbook is written, and
// one from an earlier export stays as it was. One row fewer fits exactly.
TEST_F(WorkbookExportTest, TooManyRowsFailAndLeaveTheOldWorkbook) {
    const int32_t group = AddGroup(wxT("Everything"));
    int32_t last = 0;
    for (int i = 0; i < 1310; ++i) last = AddProduct(group, wxString::Format(wxT("Item %d"), i), 100);
    // The last product's rows end at 13 + 50 * 1309 + 48 = 65511, plus one
    // a value: 24 values reach the sheet's last row, 25 go beyond it.
    auto setValues = [&](int count) {
        ProductData product;
        ASSERT_TRUE(TakeProduct(group, last, product));
        product.option1List.clear();
        for (int v = 0; v < count; ++v) product.option1List.Add(wxString::Format(wxT("Size %d"), v));
        ASSERT_EQ(0L, products()->AddProduct(group, last, product));
    };
    setValues(25);
    const wxString path = projects.File(wxT("shop.xls"));
    ASSERT_TRUE(WriteFile(path, "the workbook of yesterday"));
    const std::vector<wxString> before = FilesIn(projects.Path());

    EXPECT_EQ(RESULT_FAILED, pm->ExportToXLS(path));
    EXPECT_TRUE(Logged(wxT("the sheet \"Everything\" needs more than 65536 rows")));
    EXPECT_EQ(before, FilesIn(projects.Path()));
    EXPECT_EQ(25, wxFile(path).Length());

    setValues(24);
    ClearLog();
    const ReadWorkbook read = Export();
    EXPECT_FALSE(Logged(wxT("needs more than")));
    ASSERT_EQ(3u, read.sheets.size());
    EXPECT_EQ(wxT("Image Is Set:"), read.sheets[1].Cell(65535, 5));
    EXPECT_EQ(wxT("Product:"), read.sheets[1].Cell(13 + 50 * 1309, 2));
}

// A workbook that cannot be put in place fails the export and leaves
// neither a partial file nor a temporary one.
TEST_F(WorkbookExportTest, FailedSaveLeavesNothing) {
    ASSERT_TRUE(wxMkdir(projects.File(wxT("shop.xls"))));
    const std::vector<wxString> before = FilesIn(projects.Path());
    EXPECT_EQ(RESULT_FAILED, pm->ExportToXLS(projects.File(wxT("shop.xls"))));
    EXPECT_TRUE(Logged(wxT("Can't save the XLS document")));
    EXPECT_EQ(before, FilesIn(projects.Path()));
    EXPECT_EQ(RESULT_FAILED, pm->ExportToXLS(projects.File(wxT("missing/shop.xls"))));
    EXPECT_EQ(before, FilesIn(projects.Path()));
}
