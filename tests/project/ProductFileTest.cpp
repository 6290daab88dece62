// The product file and the picture copies of a saved project.
#include "FilesFixture.h"

#include "foundation/TextHelpers.h"
#include "model/LanguageManager.h"

using namespace vostrell;
using namespace vostrell::test;

namespace {

class ProductFileTest : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        ASSERT_TRUE(wxFileName::Mkdir(Images(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    }
    wxString Folder() { return projects.File(wxT("Shop_files")); }
    wxString Images() { return projects.File(wxT("Shop_files/images")); }
    wxString ProductsFile() { return Folder() + wxT("/products.xml"); }
    void SaveAll(bool autoSave = false) {
        ASSERT_EQ(0L, pm->SaveProducts(Folder(), autoSave));
        ASSERT_EQ(0L, pm->SaveCategories(Folder() + wxT("/categories.xml")));
    }
    // A fresh model read from the files saved.
    void Reload() {
        ASSERT_EQ(0L, pm->NewProject(false));
        ASSERT_EQ(0L, pm->LoadCategories(Folder() + wxT("/categories.xml")));
    }
    void SetPicture(int32_t group, int32_t product, int slot, const wxString& path) {
        ASSERT_EQ(0L, products()->SetOriginalImagePath(group, product, path, slot));
    }
    std::vector<wxString> ImageFiles() {
        std::vector<wxString> names;
        wxDir dir(Images());
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name))
            names.push_back(name);
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ProductFileTest, WritesFilledInProductsInGroupAndProductOrder) {
    const int32_t roses = AddGroup(wxT("Roses"));
    const int32_t tools = AddGroup(wxT("Tools"));
    const int32_t spade = AddProduct(tools, wxT("Spade"), 1999);
    const int32_t rose = AddProduct(roses, wxT("Rose"), 5);
    const int32_t tulip = AddProduct(roses, wxT("Tulip"), 42);
    // Never filled in: a blank product and one selected right after it was blank.
    int32_t blank = 0, touched = 0;
    products()->GetNextFreeId(blank);
    ProductData empty;
    ASSERT_EQ(0L, products()->AddProduct(roses, blank, empty));
    products()->GetNextFreeId(touched);
    ProductData selected;
    selected.status = PRODUCT_STATUS_ACTIVE;
    selected.previousStatus = PRODUCT_STATUS_EMPTY;
    ASSERT_EQ(0L, products()->AddProduct(tools, touched, selected));
    SaveAll();

    KryptoXmlDoc doc;
    KryptoXmlNode* root = Parse(doc, ProductsFile());
    ASSERT_TRUE(root);
    std::vector<wxString> ids;
    for (KryptoXmlNode* product = root->GetChildren(); product; product = product->GetNext())
        ids.push_back(TextAt(product, wxT("internal/id")));
    EXPECT_EQ((std::vector<wxString>{IntToString(rose), IntToString(tulip), IntToString(spade)}), ids);

    KryptoXmlNode* first = root->GetChildren();
    EXPECT_EQ((std::vector<wxString>{wxT("information"), wxT("pricing"), wxT("charging"), wxT("extraoptions"),
                                     wxT("quantity"), wxT("internal"), wxT("images")}),
              ChildNames(first));
    EXPECT_EQ((std::vector<wxString>{wxT("title"), wxT("shortdescription"), wxT("longdescription"), wxT("weight"),
                                     wxT("weightunits"), wxT("isstarred"), wxT("metakeywords"),
                                     wxT("metadescription"), wxT("isuploaded"), wxT("refcode")}),
              ChildNames(projectxml::FindChild(first, wxT("information"))));
    EXPECT_EQ((std::vector<wxString>{wxT("id"), wxT("status"), wxT("catid"), wxT("anyfieldnotdefault"),
                                     wxT("mainheaderisset"), wxT("secondaryheaderisset"), wxT("priceisset"),
                                     wxT("prevstatus")}),
              ChildNames(projectxml::FindChild(first, wxT("internal"))));
    EXPECT_EQ(wxT("005"), TextAt(first, wxT("pricing/retailprice")));
    EXPECT_EQ(wxT("042"), TextAt(first->GetNext(), wxT("pricing/retailprice")));
    EXPECT_EQ(wxT("000"), TextAt(first, wxT("charging/shipping")));
    EXPECT_EQ(wxT("Populated"), TextAt(first, wxT("internal/status")));
    EXPECT_EQ(wxT("SemiPopulated"), TextAt(first, wxT("internal/prevstatus")));
    EXPECT_EQ(IntToString(roses), TextAt(first, wxT("internal/catid")));
    EXPECT_EQ(wxT("default_quantity"), TextAt(first, wxT("quantity/typequantity")));
    // No picture: an empty "images".
    EXPECT_TRUE(ChildNames(projectxml::FindChild(first, wxT("images"))).empty());
}

TEST_F(ProductFileTest, EveryFieldComesBack) {
    const int32_t group = AddGroup(wxT("Roses"));
    const int32_t id = AddProduct(group, wxT("Rose"), 1999);
    ProductData product;
    ASSERT_TRUE(TakeProduct(group, id, product));
    product.refCode = wxT("R-1");
    product.fullDescription = wxT("<p>Red &amp; fragrant ]]> thorny</p>");
    product.weight = 150;
    product.weightUnits = wxT("kg");
    product.flags = PRODUCT_FLAG_STAR | PRODUCT_FLAG_UPLOAD;
    product.metaKeywords = wxT("rose, red");
    product.metaDescription = wxT("A red rose");
    product.yourPrice = 1799;
    product.discount = 1000;
    product.applyAsPercent = true;
    product.tax = wxT("Merchandise");
    product.shipping = 300;
    product.handling = 50;
    product.defaultShipping = false;
    product.option1 = wxT("Colour");
    product.option1List.Add(wxT("Red"));
    product.option1List.Add(wxT("White"));
    product.option2 = wxT("Size");
    product.option2List.Add(wxT("Small"));
    product.typeQuantity = QUANTITY_RANGE;
    product.defaultQuantity = 2;
    product.minRangeQuantity = 2;
    product.maxRangeQuantity = 12;
    product.anyFieldNotDefault = true;
    ASSERT_EQ(0L, products()->AddProduct(group, id, product));
    SaveAll();
    Reload();

    const ProductData read = Product(group, id);
    EXPECT_EQ(product.mainHeader, read.mainHeader);
    EXPECT_EQ(product.secondaryHeader, read.secondaryHeader);
    EXPECT_EQ(product.refCode, read.refCode);
    EXPECT_EQ(product.fullDescription, read.fullDescription);
    EXPECT_EQ(150, read.weight);
    EXPECT_EQ(wxT("kg"), read.weightUnits);
    EXPECT_EQ(product.flags, read.flags);
    EXPECT_EQ(product.metaKeywords, read.metaKeywords);
    EXPECT_EQ(product.metaDescription, read.metaDescription);
    EXPECT_EQ(1999, read.price);
    EXPECT_EQ(1799, read.yourPrice);
    EXPECT_EQ(1000, read.discount);
    EXPECT_TRUE(read.applyAsPercent);
    EXPECT_EQ(wxT("Merchandise"), read.tax);
    EXPECT_EQ(300, read.shipping);
    EXPECT_EQ(50, read.handling);
    EXPECT_FALSE(read.defaultShipping);
    EXPECT_EQ(product.option1, read.option1);
    EXPECT_EQ(product.option1List, read.option1List);
    EXPECT_EQ(product.option2, read.option2);
    EXPECT_EQ(product.option2List, read.option2List);
    EXPECT_EQ(QUANTITY_RANGE, read.typeQuantity);
    EXPECT_EQ(2, read.defaultQuantity);
    EXPECT_EQ(2, read.minRangeQuantity);
    EXPECT_EQ(12, read.maxRangeQuantity);
    EXPECT_EQ(PRODUCT_STATUS_POPULATED, read.status);
    EXPECT_EQ(PRODUCT_STATUS_SEMIPOPULATED, read.previousStatus);
    EXPECT_TRUE(read.anyFieldNotDefault);
    EXPECT_TRUE(read.mainHeaderIsSet);
    EXPECT_TRUE(read.secondaryHeaderIsSet);
    EXPECT_TRUE(read.priceIsSet);
    EXPECT_EQ(read.mainHeader, read.committedMainHeader);
    EXPECT_EQ(1999, read.committedPrice);
}

// What the owner never set stays not set in every language: the stored flags
// count, the file holds no placeholder as text, and a product opened in
// another language shows that language's placeholder.
TEST_F(ProductFileTest, PlaceholdersStayUnsetAcrossLanguages) {
    const int32_t group = AddGroup(wxT("Roses"));
    const int32_t blank = AddProduct(group, wxT("Rose"), 100);
    const int32_t titled = AddProduct(group, wxT("Tulip"), 200);
    ProductData product;
    ASSERT_TRUE(TakeProduct(group, blank, product));
    product.mainHeaderIsSet = false;
    product.secondaryHeaderIsSet = false;
    ASSERT_EQ(0L, products()->AddProduct(group, blank, product));
    ASSERT_TRUE(TakeProduct(group, titled, product));
    product.secondaryHeaderIsSet = false;
    ASSERT_EQ(0L, products()->AddProduct(group, titled, product));
    SaveAll();
    const std::string saved = ReadFile(ProductsFile());
    for (const char* placeholder : {"Title", "Short Description", "Rose in short", "Tulip in short"})
        EXPECT_EQ(std::string::npos, saved.find(std::string(">") + placeholder + "<")) << placeholder;

    CLanguageManager* languages = CLanguageManager::GetInstance();
    const struct {
        const char* language;
        const wchar_t* title;
        const wchar_t* shortDescription;
    } cases[] = {{"German", L"Titel", L"Kurzbeschreibung"},
                 {"Spanish", nullptr, nullptr},
                 {"English", L"Title", L"Short Description"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_EQ(0L, languages->Init(DataDir() + wxT("/Languages"), c.language, nullptr));
        Reload();
        const ProductData a = Product(group, blank), b = Product(group, titled);
        EXPECT_FALSE(a.mainHeaderIsSet);
        EXPECT_FALSE(a.secondaryHeaderIsSet);
        EXPECT_TRUE(b.mainHeaderIsSet);
        EXPECT_FALSE(b.secondaryHeaderIsSet);
        EXPECT_EQ(wxT("Tulip"), b.mainHeader);
        EXPECT_EQ(_("Title"), a.mainHeader);
        EXPECT_EQ(_("Short Description"), a.secondaryHeader);
        EXPECT_EQ(_("Short Description"), b.secondaryHeader);
        if (c.title) {
            EXPECT_EQ(wxString(c.title), a.mainHeader);
            EXPECT_EQ(wxString(c.shortDescription), b.secondaryHeader);
        } else {
            EXPECT_NE(wxT("Title"), a.mainHeader);  // the catalogue's word
        }
        // Saved again in this language, nothing of the placeholder is kept.
        SaveAll();
        EXPECT_EQ(saved, ReadFile(ProductsFile()));
    }
    delete languages;

    // A file of a program that stored the English placeholder as text with
    // its flag cleared reads as not set in German as well; one without the
    // flag reads the text as the owner's unless it is a placeholder.
    ASSERT_TRUE(WriteFile(ProductsFile(),
                          "<root><product><information><title>Title</title>"
                          "<shortdescription>Short Description</shortdescription></information>"
                          "<internal><id>1</id><catid>" + std::string(IntToString(group).utf8_str()) +
                              "</catid><mainheaderisset>0</mainheaderisset>"
                              "<secondaryheaderisset>0</secondaryheaderisset></internal></product>"
                              "<product><information><title>A</title><shortdescription>Fresh</shortdescription>"
                              "</information><internal><id>2</id><catid>" + std::string(IntToString(group).utf8_str()) +
                              "</catid><mainheaderisset>1</mainheaderisset></internal></product>"
                              "<product><information><title>B</title><shortdescription>Short Description"
                              "</shortdescription></information><internal><id>3</id><catid>" +
                              std::string(IntToString(group).utf8_str()) +
                              "</catid><mainheaderisset>1</mainheaderisset></internal></product></root>"));
    languages = CLanguageManager::GetInstance();
    ASSERT_EQ(0L, languages->Init(DataDir() + wxT("/Languages"), wxT("German"), nullptr));
    Reload();
    EXPECT_FALSE(Product(group, 1).secondaryHeaderIsSet);
    EXPECT_EQ(wxT("Kurzbeschreibung"), Product(group, 1).secondaryHeader);
    EXPECT_TRUE(Product(group, 2).secondaryHeaderIsSet);
    EXPECT_EQ(wxT("Fresh"), Product(group, 2).secondaryHeader);
    EXPECT_FALSE(Product(group, 3).secondaryHeaderIsSet);
    delete languages;
}

TEST_F(ProductFileTest, ReaderRulesForFlagsAmountsAndOlderForms) {
    ASSERT_TRUE(WriteFile(Folder() + wxT("/categories.xml"),
                          "<root><category><name>G</name><labelisset>1</labelisset><id>3</id></category></root>"));
    ASSERT_TRUE(WriteFile(ProductsFile(),
                          "<root><item>"
                          "<information><title>T</title><isstarred>true</isstarred><isuploaded>1</isuploaded>"
                          "<weight>1,999.00</weight><longdescription><![CDATA[<p>x</p>\n\n  ]]></longdescription>"
                          "</information>"
                          "<pricing><retailprice>19.99</retailprice><applypercent>true</applypercent></pricing>"
                          "<charging><tax><description>Food</description></tax></charging>"
                          "<quantity><typequantity>whatever</typequantity></quantity>"
                          "<internal><id>7</id><catid>3</catid><status>Nonsense</status>"
                          "<mainheaderisset>0</mainheaderisset></internal>"
                          "</item></root>"));
    ASSERT_EQ(0L, pm->NewProject(false));
    ASSERT_EQ(0L, pm->LoadCategories(Folder() + wxT("/categories.xml")));
    const ProductData read = Product(3, 7);
    EXPECT_EQ(0, read.flags & PRODUCT_FLAG_STAR);  // "true" is not "1"
    EXPECT_NE(0, read.flags & PRODUCT_FLAG_UPLOAD);
    EXPECT_TRUE(read.applyAsPercent);               // anything but "0"
    EXPECT_EQ(199900, read.weight);
    EXPECT_EQ(1999, read.price);
    EXPECT_EQ(wxT("<p>x</p>"), read.fullDescription);
    EXPECT_EQ(wxT("Food"), read.tax);
    EXPECT_EQ(QUANTITY_DEFAULT, read.typeQuantity);
    EXPECT_EQ(PRODUCT_STATUS_ACTIVE, read.status);
    // The title was never set by the owner; no "defaultshipping" reads as off.
    EXPECT_EQ(wxT("Title"), read.mainHeader);
    EXPECT_FALSE(read.defaultShipping);
    // The counts were missing from the group file.
    ASSERT_EQ(1u, loading.thumbnails.size());
    EXPECT_TRUE(loading.thumbnails[0].noCounts);
}

TEST_F(ProductFileTest, ModelTakesAProductBeforeTheItemListAndRefusalsLeaveNothingBehind) {
    const int32_t roses = AddGroup(wxT("Roses"));
    const int32_t tools = AddGroup(wxT("Tools"));
    const int32_t rose = AddProduct(roses, wxT("Rose"), 100);
    const int32_t spade = AddProduct(tools, wxT("Spade"), 100);
    const int32_t rake = AddProduct(tools, wxT("Rake"), 100);
    SaveAll();

    // The item list takes one group only and refuses the rake.
    loading.itemList.limit = 1;
    loading.refusedProducts.insert(rake);
    Reload();
    EXPECT_EQ(std::vector<int32_t>{roses}, loading.itemList.panes);
    ASSERT_EQ(1u, loading.thumbnails.size());
    EXPECT_EQ(rose, loading.thumbnails[0].productId);
    EXPECT_TRUE(loading.thumbnails[0].modelHadProduct);
    EXPECT_TRUE(loading.itemList.modelHadGroup[roses]);
    EXPECT_FALSE(loading.thumbnails[0].noCounts);
    EXPECT_EQ(1, loading.itemList.paneCounts[roses]);
    // The refused group and its products are not in the model either.
    std::list<int32_t> order;
    categories()->GetCategoriesOrder(order);
    EXPECT_EQ(std::list<int32_t>{roses}, order);
    int32_t total = -1;
    products()->GetTotalNumProducts(total);
    EXPECT_EQ(1, total);
    ProductData gone;
    EXPECT_LT(products()->GetProduct(tools, spade, gone), 0);
    // The largest product id counts every product read.
    EXPECT_EQ(rake, pm->GetLargestProductId());

    // A product the item list refuses is taken out of the model again.
    loading.itemList.limit = 1000;
    Reload();
    products()->GetTotalNumProducts(total);
    EXPECT_EQ(2, total);
    EXPECT_LT(products()->GetProduct(tools, rake, gone), 0);
}

TEST_F(ProductFileTest, PicturesAreCopiedUnderTheirSlotNames) {
    const int32_t group = AddGroup(wxT("Roses"));
    const int32_t product = AddProduct(group, wxT("Rose"), 100);
    // Slots 0 and 1 are empty; 2 holds a large PNG, 3 a small GIF, 4 a
    // JPEG named ".jpeg".
    const wxString large = projects.File(wxT("large.png"));
    const wxString gif = projects.File(wxT("small.gif"));
    const wxString jpeg = projects.File(wxT("photo.jpeg"));
    ASSERT_TRUE(TwoColourPicture(1000, 800, *wxGREEN, *wxRED).SaveFile(large, wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(SaveGif(TwoColourPicture(300, 200, *wxBLUE, *wxRED), gif));
    ASSERT_TRUE(TwoColourPicture(300, 200, *wxRED, *wxBLUE).SaveFile(jpeg, wxBITMAP_TYPE_JPEG));
    SetPicture(group, product, 2, large);
    SetPicture(group, product, 3, gif);
    SetPicture(group, product, 4, jpeg);
    SaveAll();

    const wxString stem = wxString::Format(wxT("_%d_%d"), group, product);
    EXPECT_EQ((std::vector<wxString>{wxT("image2") + stem + wxT(".png"), wxT("image3") + stem + wxT(".jpg"),
                                     wxT("image4") + stem + wxT(".jpg")}),
              ImageFiles());
    wxImage scaled(Images() + wxT("/image2") + stem + wxT(".png"));
    EXPECT_EQ(600, scaled.GetWidth());
    EXPECT_EQ(480, scaled.GetHeight());
    // The GIF stored under ".jpg" is a JPEG; the JPEG is copied as it was.
    EXPECT_TRUE(IsJpegFile(Images() + wxT("/image3") + stem + wxT(".jpg")));
    EXPECT_EQ(ReadFile(jpeg), ReadFile(Images() + wxT("/image4") + stem + wxT(".jpg")));

    // The file names them relative to the project's folder; the model now
    // points at the copies.
    KryptoXmlDoc doc;
    KryptoXmlNode* images = projectxml::FindChild(Parse(doc, ProductsFile())->GetChildren(), wxT("images"));
    ASSERT_EQ(3u, ChildNames(images).size());
    EXPECT_EQ(wxT("Shop_files/images/image2") + stem + wxT(".png"), TextAt(images, wxT("image/full")));
    EXPECT_EQ(Images() + wxT("/image2") + stem + wxT(".png"), Product(group, product).images[2].originalImagePath);

    // Saving again copies nothing: every slot holds its own copy (the
    // sources may even be gone).
    const std::vector<wxString> before = ImageFiles();
    const std::string copy = ReadFile(Images() + wxT("/image3") + stem + wxT(".jpg"));
    ASSERT_TRUE(wxRemoveFile(gif) && wxRemoveFile(large) && wxRemoveFile(jpeg));
    SaveAll();
    EXPECT_EQ(before, ImageFiles());
    EXPECT_EQ(copy, ReadFile(Images() + wxT("/image3") + stem + wxT(".jpg")));
    KryptoXmlDoc again;
    EXPECT_EQ(3u, ChildNames(projectxml::FindChild(Parse(again, ProductsFile())->GetChildren(), wxT("images"))).size());

    // Read back, the pictures fill the slots from the first on.
    Reload();
    const ProductData read = Product(group, product);
    EXPECT_EQ(Images() + wxT("/image2") + stem + wxT(".png"), read.images[0].originalImagePath);
    EXPECT_EQ(Images() + wxT("/image3") + stem + wxT(".jpg"), read.images[1].originalImagePath);
    EXPECT_EQ(Images() + wxT("/image4") + stem + wxT(".jpg"), read.images[2].originalImagePath);
    EXPECT_TRUE(read.images[3].originalImagePath.empty());
}

TEST_F(ProductFileTest, SlotsWhoseSourcesShareAFileNameKeepTheirOwnPictures) {
    const int32_t group = AddGroup(wxT("Roses"));
    const int32_t product = AddProduct(group, wxT("Rose"), 100);
    ASSERT_TRUE(wxMkdir(projects.File(wxT("a"))) && wxMkdir(projects.File(wxT("b"))));
    const wxString green = projects.File(wxT("green.png"));
    const wxString red = projects.File(wxT("a/photo.png"));
    const wxString blue = projects.File(wxT("b/photo.png"));
    ASSERT_TRUE(TwoColourPicture(60, 40, *wxGREEN, *wxGREEN).SaveFile(green, wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(TwoColourPicture(60, 40, *wxRED, *wxRED).SaveFile(red, wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(TwoColourPicture(60, 40, *wxBLUE, *wxBLUE).SaveFile(blue, wxBITMAP_TYPE_PNG));
    // Saved once, both slots have their copies.
    SetPicture(group, product, 0, green);
    SetPicture(group, product, 1, green);
    SaveAll();
    const wxString first = Images() + wxString::Format(wxT("/image0_%d_%d.png"), group, product);
    const wxString second = Images() + wxString::Format(wxT("/image1_%d_%d.png"), group, product);
    EXPECT_EQ(first, Product(group, product).images[0].originalImagePath);
    EXPECT_EQ(second, Product(group, product).images[1].originalImagePath);

    // New pictures of the same file name: each gets a file of its own, and
    // the files the slots had stay as they were (something may name them).
    SetPicture(group, product, 0, red);
    SetPicture(group, product, 1, blue);
    SaveAll();
    const wxString redCopy = Product(group, product).images[0].originalImagePath;
    const wxString blueCopy = Product(group, product).images[1].originalImagePath;
    EXPECT_EQ(Images() + wxString::Format(wxT("/image0_%d_%d_2.png"), group, product), redCopy);
    EXPECT_EQ(Images() + wxString::Format(wxT("/image1_%d_%d_2.png"), group, product), blueCopy);
    EXPECT_EQ(255, wxImage(redCopy).GetRed(0, 0));
    EXPECT_EQ(255, wxImage(blueCopy).GetBlue(0, 0));
    EXPECT_EQ(0, wxImage(blueCopy).GetRed(0, 0));
    EXPECT_EQ(255, wxImage(first).GetGreen(0, 0));
    EXPECT_EQ(255, wxImage(second).GetGreen(0, 0));

    // Swapped: each slot names the other's file, which stays as it is.
    const std::vector<wxString> before = ImageFiles();
    SetPicture(group, product, 0, blueCopy);
    SetPicture(group, product, 1, redCopy);
    SaveAll();
    EXPECT_EQ(before, ImageFiles());
    EXPECT_EQ(blueCopy, Product(group, product).images[0].originalImagePath);
    EXPECT_EQ(redCopy, Product(group, product).images[1].originalImagePath);
    EXPECT_EQ(255, wxImage(blueCopy).GetBlue(0, 0));
    EXPECT_EQ(255, wxImage(redCopy).GetRed(0, 0));
}

TEST_F(ProductFileTest, TransparentColourTurnsWhite) {
    const int32_t group = AddGroup(wxT("Roses"));
    const int32_t product = AddProduct(group, wxT("Rose"), 100);
    const wxString gif = projects.File(wxT("clear.gif"));
    ASSERT_TRUE(SaveGif(TwoColourPicture(300, 200, *wxBLUE, *wxRED), gif, true));
    SetPicture(group, product, 0, gif);
    SaveAll();
    const wxString copy = Images() + wxString::Format(wxT("/image0_%d_%d.jpg"), group, product);
    ASSERT_TRUE(IsJpegFile(copy));
    wxImage stored(copy);
    ASSERT_TRUE(stored.IsOk());
    EXPECT_GT(stored.GetRed(2, 2), 240);  // the transparent ground
    EXPECT_GT(stored.GetBlue(2, 2), 240);
    EXPECT_GT(stored.GetRed(150, 100), 200);  // the red square
    EXPECT_LT(stored.GetBlue(150, 100), 60);
}

TEST_F(ProductFileTest, APictureThatCannotBeReadFailsTheSaveNamingTheProductAndKeepsItsReference) {
    const int32_t group = AddGroup(wxT("Roses"));
    const int32_t product = AddProduct(group, wxT("Rose"), 100);
    const wxString red = projects.File(wxT("red.png"));
    const wxString blue = projects.File(wxT("blue.png"));
    ASSERT_TRUE(TwoColourPicture(60, 40, *wxRED, *wxRED).SaveFile(red, wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(TwoColourPicture(60, 40, *wxBLUE, *wxBLUE).SaveFile(blue, wxBITMAP_TYPE_PNG));
    SetPicture(group, product, 0, red);
    SaveAll();
    const wxString first = Images() + wxString::Format(wxT("/image0_%d_%d.png"), group, product);
    const std::string before = ReadFile(ProductsFile());
    const std::string firstBefore = ReadFile(first);
    // A new first picture, whose copy must wait for its place, and a second
    // one on a stick that was pulled out.
    const wxString missing = projects.File(wxT("unplugged/photo.jpg"));
    SetPicture(group, product, 0, blue);
    SetPicture(group, product, 1, missing);
    EXPECT_LT(pm->SaveProducts(Folder(), false), 0);
    EXPECT_TRUE(pm->GetSaveFailure().Contains(wxT("\"Rose\""))) << pm->GetSaveFailure();
    EXPECT_TRUE(pm->GetSaveFailure().Contains(missing)) << pm->GetSaveFailure();
    // The saved shop as it was, its pictures included; the product still
    // names what the owner chose, and nothing is lost when the file comes
    // back.
    EXPECT_EQ(before, ReadFile(ProductsFile()));
    EXPECT_TRUE(firstBefore == ReadFile(first));
    EXPECT_EQ(blue, Product(group, product).images[0].originalImagePath);
    EXPECT_EQ(missing, Product(group, product).images[1].originalImagePath);
}

TEST_F(ProductFileTest, AutoSaveNamesPicturesByTheirPathsAndCopiesNothing) {
    const int32_t group = AddGroup(wxT("Roses"));
    const int32_t product = AddProduct(group, wxT("Rose"), 100);
    const wxString source = projects.File(wxT("rose.png"));
    ASSERT_TRUE(TwoColourPicture(60, 40, *wxRED, *wxRED).SaveFile(source, wxBITMAP_TYPE_PNG));
    SetPicture(group, product, 1, source);
    SaveAll(true);
    EXPECT_TRUE(ImageFiles().empty());
    KryptoXmlDoc doc;
    KryptoXmlNode* images = projectxml::FindChild(Parse(doc, ProductsFile())->GetChildren(), wxT("images"));
    EXPECT_EQ(5u, ChildNames(images).size());
    Reload();
    EXPECT_EQ(source, Product(group, product).images[1].originalImagePath);
}

TEST_F(ProductFileTest, WindowsMadePathsLoad) {
    ASSERT_TRUE(WriteFile(Folder() + wxT("/categories.xml"),
                          "<root><productsamount>1</productsamount><category><name>G</name><labelisset>1</labelisset>"
                          "<id>0</id><productsincategory>1</productsincategory></category></root>"));
    ASSERT_TRUE(WriteFile(ProductsFile(),
                          "<root><product><internal><id>1</id><catid>0</catid><mainheaderisset>1</mainheaderisset>"
                          "</internal><information><title>T</title></information><images>"
                          "<image><full>Shop_files\\images\\image0_0_1.jpg</full><isset>1</isset></image>"
                          "<image><full>C:\\Shops\\x.jpg</full><isset>1</isset></image>"
                          "</images></product></root>"));
    ASSERT_EQ(0L, pm->NewProject(false));
    ASSERT_EQ(0L, pm->LoadCategories(Folder() + wxT("/categories.xml")));
    const ProductData read = Product(0, 1);
    EXPECT_EQ(Images() + wxT("/image0_0_1.jpg"), read.images[0].originalImagePath);
    EXPECT_TRUE(read.images[0].isSet);
    EXPECT_EQ(wxT("C:\\Shops\\x.jpg"), read.images[1].originalImagePath);
}

TEST_F(ProductFileTest, DamagedProductFilesFailWithoutChangingTheModel) {
    ASSERT_TRUE(WriteFile(ProductsFile(), "<products/>"));
    EXPECT_EQ(long(RESULT_FAILED), pm->LoadProducts(ProductsFile(), false));
    EXPECT_TRUE(Logged(wxT("Failed when checking the root is not named root the product file")));
    EXPECT_EQ(long(RESULT_FAILED), pm->LoadProducts(Folder() + wxT("/none.xml"), false));
    EXPECT_TRUE(Logged(wxT("Failed when checking the root is not NULL the product file")));
    // An empty catalogue writes an empty root and reads back as nothing.
    SaveAll();
    KryptoXmlDoc doc;
    EXPECT_TRUE(ChildNames(Parse(doc, ProductsFile())).empty());
    EXPECT_EQ(0L, pm->LoadProducts(ProductsFile(), false));
}

TEST_F(ProductFileTest, ProductsWithoutIdsGetFreshOnes) {
    ASSERT_TRUE(WriteFile(Folder() + wxT("/categories.xml"),
                          "<root><category><name>G</name><labelisset>1</labelisset><id>2</id></category></root>"));
    ASSERT_TRUE(WriteFile(ProductsFile(),
                          "<root><product><information><title>No id</title></information><internal><catid>2</catid>"
                          "</internal></product><product><internal><id>5</id><catid>2</catid></internal></product>"
                          "<product><information><title>No group</title></information></product></root>"));
    ASSERT_EQ(0L, pm->NewProject(false));
    ASSERT_EQ(0L, pm->LoadCategories(Folder() + wxT("/categories.xml")));
    int32_t count = 0;
    products()->GetNumProducts(2, count);
    EXPECT_EQ(2, count);
    ProductData fresh;
    EXPECT_EQ(0L, products()->GetProduct(2, 6, fresh));
    EXPECT_EQ(6, pm->GetLargestProductId());
}

// A reference code or weight unit pasted with a control character in it
// leaves that character out of the file; the products still load.
TEST_F(ProductFileTest, CharactersXmlCannotCarryNeverCostTheProducts) {
    const int32_t group = AddGroup(wxT("Roses"));
    const int32_t id = AddProduct(group, wxT("Rose"), 1999);
    ProductData product;
    ASSERT_TRUE(TakeProduct(group, id, product));
    product.refCode = wxT("R\x01-1");
    product.weightUnits = wxT("k\x0bg");
    ASSERT_EQ(0L, products()->AddProduct(group, id, product));
    SaveAll();
    Reload();
    const ProductData read = Product(group, id);
    EXPECT_EQ(wxT("R-1"), read.refCode);
    EXPECT_EQ(wxT("kg"), read.weightUnits);
}

// Tax category names lose their double quotes in the project file; a
// product's category loses them the same way, so after a reload it still
// names one of the shop's categories.
TEST_F(ProductFileTest, AProductsTaxCategoryStillMatchesAfterItsQuotesAreDropped) {
    const int32_t group = AddGroup(wxT("Pots"));
    const int32_t id = AddProduct(group, wxT("Clay pot"), 1999);
    ProductData product;
    ASSERT_TRUE(TakeProduct(group, id, product));
    product.tax = wxT("12\" pots");
    ASSERT_EQ(0L, products()->AddProduct(group, id, product));
    StoreData store = Store();
    ASSERT_EQ(0L, pm->SetProject(store));
    ASSERT_EQ(0L, pm->UpdateTaxCategory({wxT("12\" pots")}));
    const wxString projectFile = projects.File(wxT("Shop.vlo"));
    ASSERT_EQ(0L, pm->SaveProjectFile(projectFile, Images(), false));
    SaveAll();

    Reload();
    ASSERT_EQ(0L, pm->LoadProjectFile(projectFile));
    const std::vector<wxString> categories = pm->GetTaxCategories();
    const wxString tax = Product(group, id).tax;
    EXPECT_EQ(wxT("12 pots"), tax);
    EXPECT_NE(categories.end(), std::find(categories.begin(), categories.end(), tax));
}

}  // namespace
