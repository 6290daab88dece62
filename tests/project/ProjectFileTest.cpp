// The project file: what it holds, in which order and form, and what the
// reader makes of current, older and damaged files.
#include "FilesFixture.h"

#include "foundation/TextHelpers.h"
#include "project/StyleManager.h"

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

using namespace vostrell;
using namespace vostrell::test;

namespace {

class ProjectFileTest : public FilesFixture {
protected:
    wxString Path() { return projects.File(wxT("Garden.vlo")); }
    wxString Images() { return projects.File(wxT("Garden_files/images")); }
    void SetUp() override {
        FilesFixture::SetUp();
        ASSERT_TRUE(wxFileName::Mkdir(Images(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    }
    void Save(const StoreData& store, bool autoSave = false) {
        ASSERT_EQ(0L, pm->SetProject(store));
        ASSERT_EQ(0L, pm->SaveProjectFile(Path(), autoSave ? wxString() : Images(), autoSave));
    }
    // Writes a project file by hand around the given "shop" children.
    wxString WriteShop(const std::string& shopChildren, const std::string& version = "3.5.2357") {
        const wxString path = projects.File(wxT("Hand.vlo"));
        EXPECT_TRUE(WriteFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><application><name>Tambrel "
                                    "Vostrell</name><version>" + version + "</version></application><shop>" +
                                    shopChildren + "</shop></root>"));
        return path;
    }
    StoreData Load(const wxString& path) {
        EXPECT_EQ(0L, pm->NewProject(false));
        EXPECT_EQ(0L, pm->LoadProjectFile(path));
        return Store();
    }
};

TEST_F(ProjectFileTest, WritesTheShopInItsOrderAndForms) {
    StoreData store;
    store.name = wxT("  Garden\x07 Shop ");
    store.shopPageListItems = 2;
    store.defaultShipAmount = 5;
    store.defaultShipProd = 42;
    store.defaultHandProd = 123456;
    store.extraShippings[0].description = wxT("Express");
    store.extraShippings[0].amount = 1999;
    store.extraShippings[0].type = 2;
    store.creditCards[3].accepted = true;
    store.creditCards[0].accepted = true;
    store.website = wxT("http://garden.example/");
    Save(store);

    KryptoXmlDoc doc;
    KryptoXmlNode* root = Parse(doc, Path());
    ASSERT_TRUE(root);
    EXPECT_EQ((std::vector<wxString>{wxT("application"), wxT("shop")}), ChildNames(root));
    EXPECT_EQ(wxT("Tambrel Vostrell"), TextAt(root, wxT("application/name")));
    EXPECT_GT(ParseVersionNumber(TextAt(root, wxT("application/version"))), 352304);

    KryptoXmlNode* shop = projectxml::FindChild(root, wxT("shop"));
    const std::vector<wxString> order = {
        wxT("name"), wxT("currency"), wxT("weightunit"), wxT("navigate_stayonpage"), wxT("header"),
        wxT("shoppageoption"), wxT("shoppagelistitems"), wxT("shoppagelistcategories"),
        wxT("categorypageoption"), wxT("homepageoption"), wxT("website"), wxT("staticpageshome"),
        wxT("footer"), wxT("style"), wxT("extrashippings"), wxT("hostingprovider"), wxT("texts"),
        wxT("taxes"), wxT("defaultcategory"), wxT("defaultlocation"), wxT("creditcards"), wxT("productfreeid"),
        wxT("categoryfreeid"), wxT("scrollbarposition"), wxT("productsselections"),
        wxT("categoriesselections")};
    EXPECT_EQ(order, ChildNames(shop));
    EXPECT_EQ(wxT("Garden Shop"), TextAt(shop, wxT("name")));
    EXPECT_EQ(wxT("USD"), TextAt(shop, wxT("currency")));
    // No logo: the header holds the texts only.
    EXPECT_EQ((std::vector<wxString>{wxT("keywords"), wxT("description")}),
              ChildNames(projectxml::FindChild(shop, wxT("header"))));
    EXPECT_EQ(wxT("005"), TextAt(shop, wxT("extrashippings/defaultshipamount")));
    EXPECT_EQ(wxT("042"), TextAt(shop, wxT("extrashippings/defaultshipprod")));
    EXPECT_EQ(wxT("123456"), TextAt(shop, wxT("extrashippings/defaulthandprod")));
    EXPECT_EQ(wxT("1999"), TextAt(shop, wxT("extrashippings/extrashipping/amount")));
    EXPECT_EQ(wxT("http://garden.example/"), TextAt(shop, wxT("website")));
    EXPECT_EQ(wxT("0"), TextAt(shop, wxT("creditcards/card")));
    EXPECT_EQ((std::vector<wxString>{wxT("card"), wxT("card")}),
              ChildNames(projectxml::FindChild(shop, wxT("creditcards"))));

    // The listed group is written only for the list of one group's items.
    store.shopPageListItems = 3;
    store.listedCategory = 7;
    Save(store);
    KryptoXmlDoc again;
    EXPECT_EQ(wxT("7"), TextAt(Parse(again, Path()), wxT("shop/idcategoryitemlist")));
}

TEST_F(ProjectFileTest, ReadsBackWhatItWrote) {
    StoreData store;
    store.name = wxT("Garden Shop");
    store.weightUnit = wxT("kg");
    store.navigateStayOnPage = true;
    store.keywords = wxT("roses, tulips");
    store.description = wxT("Plants & tools");
    store.shopPageOption = 1;
    store.shopPageListItems = 3;
    store.listedCategory = 4;
    store.shopPageListCategories = 2;
    store.categoryPageOption = 1;
    store.homePageOption = 2;
    store.website = wxT("http://garden.example/");
    store.staticPagesHome = true;
    store.footer = wxT("<p>Since 1990 <b>&amp;</b> ]]> more</p>");
    store.hostingProvider = wxT("Acme Hosting");
    store.headerText = wxT("Welcome!");
    store.defaultShippingName = wxT("Parcel");
    store.defaultShipAmount = 495;
    store.defaultShipProd = 100;
    store.defaultHandProd = 50;
    store.forceShipping = true;
    for (int i = 0; i < 3; ++i) {
        store.extraShippings[i].description = wxString::Format(wxT("Row %d"), i);
        store.extraShippings[i].amount = 100 * (i + 1);
        store.extraShippings[i].type = i;
    }
    store.creditCards[1].accepted = true;
    store.creditCards[7].accepted = true;
    DecimalValue vat;
    vat.value = 190000;
    vat.digits = 4;
    store.taxRates.insert(store.taxRates.begin(), vat);
    store.taxes[wxT("International")][wxT("Merchandise")] = vat;
    store.shippingTaxes[wxT("International")] = vat;
    store.defaultTaxCategory = wxT("Merchandise");
    Save(store);

    const StoreData read = Load(Path());
    EXPECT_EQ(store.name, read.name);
    EXPECT_EQ(store.weightUnit, read.weightUnit);
    EXPECT_TRUE(read.navigateStayOnPage);
    EXPECT_EQ(store.keywords, read.keywords);
    EXPECT_EQ(store.description, read.description);
    EXPECT_EQ(1, read.shopPageOption);
    EXPECT_EQ(3, read.shopPageListItems);
    EXPECT_EQ(4, read.listedCategory);
    EXPECT_EQ(2, read.shopPageListCategories);
    EXPECT_EQ(1, read.categoryPageOption);
    EXPECT_EQ(2, read.homePageOption);
    EXPECT_EQ(store.website, read.website);
    EXPECT_TRUE(read.staticPagesHome);
    EXPECT_EQ(store.footer, read.footer);
    EXPECT_EQ(store.hostingProvider, read.hostingProvider);
    EXPECT_EQ(store.headerText, read.headerText);
    EXPECT_EQ(store.defaultShippingName, read.defaultShippingName);
    EXPECT_EQ(495, read.defaultShipAmount);
    EXPECT_EQ(100, read.defaultShipProd);
    EXPECT_EQ(50, read.defaultHandProd);
    EXPECT_TRUE(read.forceShipping);
    ASSERT_EQ(3u, read.extraShippings.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store.extraShippings[i].description, read.extraShippings[i].description);
        EXPECT_EQ(store.extraShippings[i].amount, read.extraShippings[i].amount);
        EXPECT_EQ(store.extraShippings[i].type, read.extraShippings[i].type);
    }
    for (const auto& card : read.creditCards)
        EXPECT_EQ(card.first == 1 || card.first == 7, card.second.accepted) << card.first;
    EXPECT_EQ(store.locations, read.locations);
    EXPECT_EQ(store.taxCategories, read.taxCategories);
    ASSERT_EQ(2u, read.taxRates.size());
    EXPECT_TRUE(SameRate(vat, read.taxRates[0]));
    EXPECT_TRUE(SameRate(ZeroRate(), read.taxRates[1]));
    EXPECT_TRUE(SameRate(vat, read.taxes.at(wxT("International")).at(wxT("Merchandise"))));
    EXPECT_TRUE(SameRate(vat, read.shippingTaxes.at(wxT("International"))));
    EXPECT_EQ(wxT("Merchandise"), read.defaultTaxCategory);
    EXPECT_EQ(wxT("Tambrel Vostrell"), read.applicationName);
    EXPECT_EQ(GetVersionString(true), read.applicationVersion);
}

TEST_F(ProjectFileTest, ValueFormsAsTheReaderTakesThem) {
    struct Case {
        const char* text;
        int64_t amount;
    };
    const Case cases[] = {{"005", 5}, {"0.05", 5}, {"5", 5}, {"1,234.50", 123450}, {"12,50", 1250},
                          {"abc", 0}, {"", 0}, {"-3", -3}, {"4294967296", 4294967296LL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const StoreData read =
            Load(WriteShop(std::string("<extrashippings><defaultshipamount>") + c.text +
                           "</defaultshipamount></extrashippings>"));
        // An element without content leaves the new shop's value.
        EXPECT_EQ(c.amount, read.defaultShipAmount);
    }
    // The money form round-trips amounts beyond 32 bits instead of cutting them.
    EXPECT_EQ(wxT("005"), projectxml::MoneyText(5));
    EXPECT_EQ(wxT("000"), projectxml::MoneyText(0));
    EXPECT_EQ(wxT("6000000000"), projectxml::MoneyText(6000000000LL));
    EXPECT_EQ(6000000000LL, projectxml::ReadMoney(projectxml::MoneyText(6000000000LL)));

    // Flags: anything but "0" is true.
    for (const char* text : {"1", "true", "yes", "0"}) {
        SCOPED_TRACE(text);
        const StoreData read = Load(WriteShop(std::string("<staticpageshome>") + text + "</staticpageshome>"));
        EXPECT_EQ(std::string(text) != "0", read.staticPagesHome);
    }

    // A rate written with separators reads as the same digits.
    const StoreData read = Load(WriteShop(
        "<taxes><location name=\"Europe\"><category name=\"Food\"><value>7.2500</value><digits>4</digits>"
        "</category><shipping><digits>4</digits><value>72500</value></shipping></location></taxes>"));
    EXPECT_EQ(72500, read.taxes.at(wxT("Europe")).at(wxT("Food")).value);
    EXPECT_TRUE(SameRate(read.taxes.at(wxT("Europe")).at(wxT("Food")), read.shippingTaxes.at(wxT("Europe"))));
}

// Whatever amount the shop holds, the file gives it back: the padded form
// for 0 to 2147483647 hundredths, the plain signed number otherwise.
TEST_F(ProjectFileTest, MoneyAmountsComeBackAsTheyWere) {
    struct Case {
        int64_t amount;
        const wchar_t* text;
    };
    const Case cases[] = {{0, L"000"},        {5, L"005"},          {42, L"042"},
                          {2147483647, L"2147483647"},               {-5, L"-5"},
                          {-42, L"-42"},      {-123456, L"-123456"}, {6000000000LL, L"6000000000"},
                          {-6000000000LL, L"-6000000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(wxString(c.text), projectxml::MoneyText(c.amount));
        StoreData store;
        store.defaultShipAmount = c.amount;
        store.extraShippings[1].amount = c.amount;
        Save(store);
        const StoreData read = Load(Path());
        EXPECT_EQ(c.amount, read.defaultShipAmount);
        EXPECT_EQ(c.amount, read.extraShippings[1].amount);
    }
}

TEST_F(ProjectFileTest, TaxesOfTheFileReplaceTheNewShopsWhole) {
    // The file lists Europe only: the new shop's "International" does not
    // linger as a row without cells.
    const StoreData read = Load(WriteShop(
        "<taxes><location name=\"Europe\"><category name=\"Food\"><value>70000</value><digits>4</digits>"
        "</category><category name=\"None\"><value>0</value><digits>4</digits></category>"
        "<shipping><value>0</value><digits>4</digits></shipping></location>"
        "<location name=\"Islands\"><shipping><value>10000</value><digits>4</digits></shipping></location>"
        "</taxes>"));
    // A location with its shipping rate only keeps its place too.
    EXPECT_EQ((std::vector<wxString>{wxT("Europe"), wxT("Islands")}), read.locations);
    EXPECT_EQ(2u, read.taxes.size());
    EXPECT_EQ((std::vector<wxString>{wxT("Food"), wxT("None")}), read.taxCategories);
    ASSERT_EQ(2u, read.taxRates.size());
    EXPECT_EQ(70000, read.taxRates[0].value);
    EXPECT_EQ(10000, read.shippingTaxes.at(wxT("Islands")).value);
    EXPECT_EQ(0u, read.shippingTaxes.count(wxT("International")));
    // A file that names no cart location keeps the one its cart started
    // with: the first of its list.
    EXPECT_EQ(wxT("Europe"), read.CartLocation());

    // Saved again, nothing is skipped and no location is missing a row.
    ClearLog();
    StoreData chosen = read;
    chosen.defaultLocation = wxT("Islands");
    Save(chosen);
    EXPECT_FALSE(Logged(wxT("Couldn't find this location in data grid")));
    const StoreData again = Load(Path());
    EXPECT_EQ((std::vector<wxString>{wxT("Europe"), wxT("Islands")}), again.locations);
    EXPECT_EQ(wxT("Islands"), again.CartLocation());

    // Without a "taxes" element the new shop's tables stand.
    const StoreData plain = Load(WriteShop("<name>Plain</name>"));
    EXPECT_EQ(StoreData().locations, plain.locations);
    EXPECT_EQ(StoreData().taxCategories, plain.taxCategories);
    EXPECT_EQ(wxT("International"), plain.CartLocation());
}

TEST_F(ProjectFileTest, TaxNamesLoseTheirQuotesAndUnknownLocationsAreLogged) {
    StoreData store;
    store.locations.push_back(wxT("The \"Isles\""));
    store.taxes[wxT("The \"Isles\"")][wxT("Merchandise")] = ZeroRate();
    store.locations.push_back(wxT("Nowhere"));  // no row in the table
    Save(store);
    EXPECT_TRUE(Logged(wxT("Couldn't find this location in data grid")));
    const StoreData read = Load(Path());
    EXPECT_EQ((std::vector<wxString>{wxT("International"), wxT("The Isles")}), read.locations);
    // The location written without its shipping rate got the zero rate.
    EXPECT_TRUE(SameRate(ZeroRate(), read.shippingTaxes.at(wxT("The Isles"))));
}

TEST_F(ProjectFileTest, ExtraShippingsStopAfterTheThirdRow) {
    std::string rows;
    for (int i = 1; i <= 4; ++i)
        rows += "<extrashipping><description>Row " + std::to_string(i) + "</description><amount>00" +
                std::to_string(i) + "</amount><type>1</type></extrashipping>";
    const StoreData read = Load(WriteShop("<extrashippings><defaultname>First</defaultname>" + rows +
                                          "<defaultname>After</defaultname></extrashippings>"));
    ASSERT_EQ(3u, read.extraShippings.size());
    EXPECT_EQ(wxT("Row 3"), read.extraShippings[2].description);
    EXPECT_EQ(3, read.extraShippings[2].amount);
    EXPECT_EQ(wxT("First"), read.defaultShippingName);
}

TEST_F(ProjectFileTest, NextFreeIdsNeverMeetALoadedId) {
    const int32_t group = AddGroup(wxT("Roses"));
    for (int i = 0; i < 15; ++i) AddProduct(group, wxString::Format(wxT("Rose %d"), i), 100);
    const wxString folder = projects.File(wxT("Garden_files"));
    ASSERT_EQ(0L, pm->SaveProducts(folder, false));
    ASSERT_EQ(0L, pm->SaveCategories(folder + wxT("/categories.xml")));

    struct Case {
        const char* shop;
        int32_t product, group;
    };
    // Products up to id 14 and the group 0 were read.
    const Case cases[] = {{"<productfreeid>10</productfreeid><categoryfreeid>0</categoryfreeid>", 15, 1},
                          {"<productfreeid>20</productfreeid><categoryfreeid>9</categoryfreeid>", 20, 9},
                          {"<name>No ids</name>", 15, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shop);
        ASSERT_EQ(0L, pm->NewProject(false));
        ASSERT_EQ(0L, pm->LoadCategories(folder + wxT("/categories.xml")));
        EXPECT_EQ(14, pm->GetLargestProductId());
        ASSERT_EQ(0L, pm->LoadProjectFile(WriteShop(c.shop)));
        int32_t next = 0;
        products()->GetNextFreeId(next);
        EXPECT_EQ(c.product, next);
        categories()->GetNextFreeId(next);
        EXPECT_EQ(c.group, next);
    }
}

TEST_F(ProjectFileTest, CurrencyComesFromThePaymentSettingsNotTheFile) {
    const StoreData read = Load(WriteShop("<currency>EUR</currency>"));
    EXPECT_EQ(StoreData().currency, read.currency);
}

TEST_F(ProjectFileTest, FooterAndWebsiteAreTrimmed) {
    const StoreData read = Load(WriteShop(
        "<website><![CDATA[http://x.example/   ]]></website><footer><![CDATA[  <b>Foot</b>\n ]]></footer>"));
    EXPECT_EQ(wxT("http://x.example/"), read.website);
    EXPECT_EQ(wxT("<b>Foot</b>"), read.footer);
}

TEST_F(ProjectFileTest, OlderFilesKeepTheirLegacyParts) {
    const StoreData read = Load(WriteShop(
        "<texts><hometext>Hello</hometext></texts><showstarredgroups>1</showstarredgroups>"
        "<extrashippings><defaultamount>2.50</defaultamount></extrashippings>"
        "<taxes><tax><amount>8.25</amount><description>Food</description></tax></taxes>",
        "3.1.0"));
    EXPECT_EQ(wxT("Hello"), read.homeText);
    EXPECT_TRUE(read.showStarredGroups);
    EXPECT_EQ(250, read.defaultShipProd);
    ASSERT_EQ(1u, read.legacyTaxAmounts.size());
    EXPECT_EQ(825, read.legacyTaxAmounts[0].value);
    EXPECT_EQ(wxT("3.1.0"), read.applicationVersion);
}

// An older file read by the real reader and then completed: its location
// "International" is whole, shipping rate included, so the tax editors can
// read and set every cell of it.
TEST_F(ProjectFileTest, AnOlderFilesTaxesBecomeAWholeLocation) {
    struct Case {
        const char* name;
        const char* taxes;
        std::vector<wxString> categories;
    };
    const Case cases[] = {
        {"single rates", "<taxes><tax><amount>8.25</amount><description>Food</description></tax></taxes>",
         {wxT("Food"), wxT("None")}},
        {"empty taxes", "<taxes/>", {wxT("Merchandise"), wxT("None")}},
        {"no taxes", "<name>Old</name>", {wxT("Merchandise"), wxT("None")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(WriteShop(c.taxes, "3.1.0"));
        ASSERT_EQ(0L, pm->BackwardsProjectConsistency());
        EXPECT_EQ(c.categories, pm->GetTaxCategories());
        ASSERT_EQ((std::vector<wxString>{wxT("International")}), pm->GetLocations());
        DecimalValue rate;
        rate.value = -1;
        EXPECT_EQ(0L, pm->GetShippingTaxValue(wxT("International"), rate));
        EXPECT_TRUE(SameRate(ZeroRate(), rate));
        DecimalValue vat;
        vat.value = 70000;
        vat.digits = 4;
        EXPECT_EQ(0L, pm->SetShippingTaxValue(wxT("International"), vat));
        // The rated categories (or "Merchandise") have their cells; "None"
        // has none in a completed older project.
        EXPECT_EQ(0L, pm->GetTaxValue(wxT("International"), c.categories[0], rate));
    }
}

// Texts stored unfiltered (the CDATA footer and website, plain texts such as
// the hosting provider) may hold characters that XML cannot carry, as text
// pasted from a word processor does (vertical tab, form feed): the file is
// still one the reader can open, those characters left out and the rest of
// the text unchanged.
TEST_F(ProjectFileTest, CharactersXmlCannotCarryNeverMakeTheFileUnreadable) {
    StoreData store;
    store.footer = wxT("<p>Garden\x0b Shop</p>\x0c");
    store.website = wxT("http://garden.example/\x01");
    store.hostingProvider = wxT("Acme\x1f Hosting");
    store.weightUnit = wxT("k\x02g");
    Save(store);
    ASSERT_EQ(0L, pm->NewProject(false));
    ASSERT_EQ(0L, pm->LoadProjectFile(Path()));
    const StoreData read = Store();
    EXPECT_EQ(wxT("<p>Garden Shop</p>"), read.footer);
    EXPECT_EQ(wxT("http://garden.example/"), read.website);
    EXPECT_EQ(wxT("Acme Hosting"), read.hostingProvider);
    EXPECT_EQ(wxT("kg"), read.weightUnit);
}

TEST_F(ProjectFileTest, DamagedFilesFailTheLoad) {
    struct Case {
        const char* content;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"not xml at all", L"The root node is NULL"},
        {"<?xml version=\"1.0\"?><project><shop/></project>", L"The root node is not named root"},
        {"<?xml version=\"1.0\"?><root><application/></root>", L"Thers is no shopinfo node"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const wxString path = projects.File(wxT("Bad.vlo"));
        ASSERT_TRUE(WriteFile(path, c.content));
        ClearLog();
        EXPECT_EQ(long(RESULT_FAILED), pm->LoadProjectFile(path));
        EXPECT_TRUE(Logged(c.message));
    }
    EXPECT_EQ(long(RESULT_FAILED), pm->LoadProjectFile(projects.File(wxT("Missing.vlo"))));
}

TEST_F(ProjectFileTest, LogoIsCopiedOnASaveAndNamedByPathInTheAutoSavedCopy) {
    // A GIF logo is stored as logo.jpg in JPEG form.
    const wxImage picture = TwoColourPicture(40, 30, wxColour(200, 40, 40), *wxWHITE);
    const wxString source = projects.File(wxT("Shop.GIF"));
    ASSERT_TRUE(SaveGif(picture, source));
    StoreData store;
    store.logo = picture;
    store.logoFile = source;
    Save(store);

    const wxString copy = projects.File(wxT("Garden_files/images/logo.jpg"));
    EXPECT_TRUE(IsJpegFile(copy));
    EXPECT_EQ(copy, Store().logoFile);
    KryptoXmlDoc doc;
    EXPECT_EQ(wxT("Garden_files/images/logo.jpg"), TextAt(Parse(doc, Path()), wxT("shop/header/logo")));
    const StoreData read = Load(Path());
    EXPECT_EQ(copy, read.logoFile);
    ASSERT_TRUE(read.logo.IsOk());
    EXPECT_EQ(40, read.logo.GetWidth());

    // The auto-saved copy names the logo by its absolute path, and reading it
    // takes that path as it is.
    Save(read, true);
    KryptoXmlDoc autoDoc;
    EXPECT_EQ(copy, TextAt(Parse(autoDoc, Path()), wxT("shop/header/logo")));
    const StoreData autoRead = Load(Path());
    EXPECT_EQ(copy, autoRead.logoFile);
    EXPECT_TRUE(autoRead.logo.IsOk());

    // A Windows-made file names it with "\".
    const StoreData windows = Load(WriteShop("<header><logo>Garden_files\\images\\logo.jpg</logo></header>"));
    EXPECT_EQ(copy, windows.logoFile);
    EXPECT_TRUE(windows.logo.IsOk());
}

TEST_F(ProjectFileTest, ViewStateIsWrittenAndRestored) {
    const int32_t roses = AddGroup(wxT("Roses"));
    const int32_t tulips = AddGroup(wxT("Tulips"));
    categories()->AddSelectedCategory(tulips);
    const int32_t rose = AddProduct(roses, wxT("Red rose"), 250);
    products()->AddSelectedProduct(roses, rose);
    loading.scrollPosition = 12;
    Save(StoreData());

    KryptoXmlDoc doc;
    KryptoXmlNode* shop = projectxml::FindChild(Parse(doc, Path()), wxT("shop"));
    EXPECT_EQ(wxT("12"), TextAt(shop, wxT("scrollbarposition")));
    KryptoXmlNode* selection = projectxml::FindChild(projectxml::FindChild(shop, wxT("productsselections")), wxT("category"));
    ASSERT_TRUE(selection);
    EXPECT_EQ(IntToString(roses), selection->GetAttribute(wxT("id")));
    EXPECT_EQ(IntToString(rose), TextAt(selection, wxT("id")));
    EXPECT_EQ(IntToString(tulips), TextAt(shop, wxT("categoriesselections/category")));

    categories()->EraseSelectedCategory(tulips);
    loading.calls.clear();
    ASSERT_EQ(0L, pm->LoadProjectFile(Path()));
    std::set<int32_t> selected;
    categories()->GetCategoriesSelected(selected);
    EXPECT_EQ(std::set<int32_t>{tulips}, selected);
    EXPECT_EQ(12, loading.scrollPosition);
    EXPECT_TRUE(loading.Called(wxT("ShowProductDetail -1 -1")));

    // -1 scrolls to the top.
    ASSERT_EQ(0L, pm->LoadProjectFile(WriteShop("<scrollbarposition>-1</scrollbarposition>")));
    EXPECT_EQ(0, loading.scrollPosition);
}

TEST_F(ProjectFileTest, TheThemesNameIsKeptWhetherOrNotTheThemeIsInstalled) {
    // A templates folder with the one style "Meadow".
    TempDir data;
    ASSERT_TRUE(wxMkdir(data.File(wxT("themes"))));
    {
        wxFFileOutputStream file(data.File(wxT("themes/meadow.vlt")));
        wxZipOutputStream zip(file);
        zip.PutNextEntry(wxT("descriptor.xml"));
        const std::string descriptor =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><application><name>Vostrell</name><version>1.5"
            "</version></application><basestyle><name>Meadow</name><basename>Meadow</basename></basestyle></root>";
        zip.Write(descriptor.data(), descriptor.size());
        ASSERT_TRUE(zip.Close() && file.Close());
    }
    ScopedEnv dataDir(wxT("VOSTRELL_DATA_DIR"), data.Path());
    ASSERT_EQ(0L, StyleManager::GetInstance()->Init());

    StoreData store;
    store.style = wxT("Meadow");
    Save(store);
    EXPECT_EQ(wxT("Meadow"), Load(Path()).style);
    // A theme that is not installed (removed, or the shop made elsewhere)
    // keeps its name through load and save, so that the owner can be told
    // which theme it is and no other takes its place unseen.
    const StoreData missing = Load(WriteShop("<style>Vanished Theme</style>"));
    EXPECT_EQ(wxT("Vanished Theme"), missing.style);
    Save(missing);
    EXPECT_TRUE(wxString::FromUTF8(ReadFile(Path())).Contains(wxT("<style>Vanished Theme</style>")));
    EXPECT_EQ(wxT("Vanished Theme"), Load(Path()).style);
    delete StyleManager::GetInstance();
}

}  // namespace
