// The single-product setters, their mirror into the views, the price after
// discount and the five pictures.
#include "ProductFixture.h"

#include <gtest/gtest.h>

namespace vostrell {
namespace test {
namespace {

class ProductFieldsTest : public ProductFixture {
protected:
    void SetUp() override {
        ProductFixture::SetUp();
        group = AddGroup("Shirts");
        std::vector<int32_t> ids = AddProducts(group, {"Blue shirt", "Red shirt"});
        blue = ids[0];
        red = ids[1];
        ClearCalls();
    }
    // The calls made on the frame since the last ClearCalls, of these names.
    std::vector<wxString> CallsOf(std::initializer_list<const char*> names) {
        std::vector<wxString> out;
        for (const wxString& call : products.calls)
            for (const char* name : names)
                if (call.StartsWith(wxString(name) + "(")) out.push_back(call);
        return out;
    }

    int32_t group = -1, blue = -1, red = -1;
};

TEST_F(ProductFieldsTest, PriceSetsThePriceAfterDiscountAndMirrorsIntoTheOtherView) {
    struct Case {
        const char* text;
        int64_t discount;
        bool percent;
        int64_t price;
        int64_t yourPrice;
        const char* yourText;
    } cases[] = {
        {"19.99", 1000, true, 1999, 1799, "17.99"},
        {"10", 3333, true, 1000, 666, "6.66"},
        {"1", 1250, true, 100, 87, "0.87"},
        {"25", 3000, false, 2500, -500, "-5.00"},
        {"167772.17", 0, true, 16777217, 16777217, "167772.17"},
        {"92233720368547.75", 5000, true, 9223372036854775, 4611686018427387, "46116860184273.87"},
    };
    for (const Case& c : cases) {
        ProductData* stored = const_cast<ProductData*>(ProductManagerTestPeer::Stored(pm(), group, blue));
        stored->discount = c.discount;
        stored->applyAsPercent = c.percent;
        ASSERT_EQ(0L, pm()->SetPrice(group, blue, c.price, EDIT_FROM_LIST));
        const ProductData product = Stored(group, blue);
        EXPECT_EQ(c.price, product.price) << c.text;
        EXPECT_EQ(c.yourPrice, product.yourPrice) << c.text;
        EXPECT_TRUE(product.priceIsSet);
        EXPECT_TRUE(product.anyFieldNotDefault);
        EXPECT_EQ(0, product.committedPrice);  // committed only when the field loses the focus
        const wxString expected = wxString::Format("SetYourPriceProductDetail(%d,%d,%s,%d)", group,
                                                   blue, c.yourText, c.discount != 0 ? 1 : 0);
        EXPECT_EQ(expected, products.calls.back()) << c.text;
    }
}

TEST_F(ProductFieldsTest, PriceFromEitherViewFillsTheOtherViewsField) {
    pm()->SetPrice(group, blue, 550, EDIT_FROM_LIST);
    EXPECT_EQ((std::vector<wxString>{
                  wxString::Format("SetPriceProductList(%d,%d,5.50,0)", group, blue),
                  wxString::Format("SetYourPriceProductList(%d,%d,5.50,0)", group, blue),
                  wxString::Format("SetPriceProductDetail(%d,%d,5.50,1)", group, blue),
                  wxString::Format("SetYourPriceProductDetail(%d,%d,5.50,0)", group, blue)}),
              products.calls);
    ClearCalls();
    pm()->SetPrice(group, blue, 700, EDIT_FROM_DETAIL);
    EXPECT_EQ((std::vector<wxString>{
                  wxString::Format("SetPriceProductDetail(%d,%d,7.00,0)", group, blue),
                  wxString::Format("SetYourPriceProductDetail(%d,%d,7.00,0)", group, blue),
                  wxString::Format("SetPriceProductList(%d,%d,7.00,1)", group, blue),
                  wxString::Format("SetYourPriceProductList(%d,%d,7.00,0)", group, blue)}),
              products.calls);

    // The current product's properties panel follows too.
    pm()->AddSelectedProduct(group, red);
    ClearCalls();
    pm()->SetPrice(group, red, 310, EDIT_FROM_LIST);
    EXPECT_EQ(1, products.Count("SetPropertiesPriceField"));
    EXPECT_EQ(1, products.Count("SetPropertiesYourPriceField"));
    ClearCalls();
    pm()->SetPrice(group, blue, 310, EDIT_FROM_LIST);
    EXPECT_EQ(0, products.Count("SetPropertiesPriceField"));
}

TEST_F(ProductFieldsTest, TitleAndShortDescriptionMirrorAndFillTheCurrentProductsPanel) {
    pm()->AddSelectedProduct(group, red);
    ClearCalls();
    ASSERT_EQ(0L, pm()->SetMainHeader(group, red, "Red shirt XL", EDIT_FROM_LIST));
    ASSERT_EQ(0L, pm()->SetSecondaryHeader(group, red, "Cotton", EDIT_FROM_DETAIL));
    ASSERT_EQ(0L, pm()->SetMainHeader(group, blue, "Blue shirt XL", EDIT_FROM_DETAIL));
    EXPECT_EQ((std::vector<wxString>{
                  wxString::Format("SetMainHeaderProductDetail(%d,%d,Red shirt XL)", group, red),
                  "SetTitleField(Red shirt XL)",
                  wxString::Format("SetSecondaryHeaderProductList(%d,%d,Cotton)", group, red),
                  "SetShortDescriptionField(Cotton)",
                  wxString::Format("SetMainHeaderProductList(%d,%d,Blue shirt XL)", group, blue)}),
              products.calls);
    const ProductData product = Stored(group, red);
    EXPECT_TRUE(product.mainHeaderIsSet);
    EXPECT_TRUE(product.secondaryHeaderIsSet);
    EXPECT_TRUE(product.anyFieldNotDefault);
    EXPECT_EQ(wxString("Cotton"), product.secondaryHeader);
    EXPECT_EQ(wxString(), product.committedSecondaryHeader);
}

TEST_F(ProductFieldsTest, StatusChangesKeepTheBlankProduct) {
    const int32_t other = AddGroup("Hats");
    const int32_t hat = AddProduct(other, "", PRODUCT_STATUS_EMPTY);
    struct Case {
        int32_t status;
        int32_t blankCount;
    } steps[] = {
        {PRODUCT_STATUS_ACTIVE, 1},         // Empty to Active: still the blank one
        {PRODUCT_STATUS_EMPTY, 1},          // back to Empty: nothing to add, it is filed
        {PRODUCT_STATUS_POPULATED, 0},      // Empty to Populated: filled in
        {PRODUCT_STATUS_SEMIPOPULATED, 0},
        {PRODUCT_STATUS_EMPTY, 1},          // emptied again
    };
    for (const auto& step : steps) {
        ASSERT_EQ(0L, pm()->SetStatus(other, hat, step.status));
        int32_t size = -1;
        pm()->GetEmptyProductSize(other, size);
        EXPECT_EQ(step.blankCount, size) << step.status;
        EXPECT_EQ(step.status, Stored(other, hat).status);
    }
    // Populated to Empty while the group has another blank product: refused filing.
    const int32_t second = AddProduct(other, "Filled");
    ASSERT_EQ(0L, pm()->SetStatus(other, second, PRODUCT_STATUS_EMPTY));
    int32_t size = -1;
    pm()->GetEmptyProductSize(other, size);
    EXPECT_EQ(1, size);

    // Active after Empty: setting the previous status to a filled one unfiles it.
    ASSERT_EQ(0L, pm()->SetStatus(other, hat, PRODUCT_STATUS_ACTIVE));
    ASSERT_EQ(0L, pm()->SetPreviousStatus(other, hat, PRODUCT_STATUS_EMPTY));
    pm()->GetEmptyProductSize(other, size);
    EXPECT_EQ(1, size);
    ASSERT_EQ(0L, pm()->SetPreviousStatus(other, hat, PRODUCT_STATUS_POPULATED));
    pm()->GetEmptyProductSize(other, size);
    EXPECT_EQ(0, size);
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->SetStatus(other, 999, PRODUCT_STATUS_EMPTY));
}

TEST_F(ProductFieldsTest, OriginalImageIsRecordedFittedAndShownForTheMainSlotOnly) {
    struct Case {
        int width, height;
        int fittedWidth, fittedHeight;
    } cases[] = {
        {1280, 960, 640, 480},
        {1000, 200, 640, 128},
        {300, 1200, 120, 480},
        {50, 40, 50, 40},
        {640, 480, 640, 480},
    };
    for (const Case& c : cases) {
        ClearCalls();
        ASSERT_EQ(0L, pm()->SetOriginalImage(group, blue, "/pictures/a.png",
                                              wxImage(c.width, c.height), 0, MAIN_IMAGE_THUMBNAIL));
        ASSERT_EQ(1, products.Count("SetMainImageProduct"));
        EXPECT_EQ(wxString::Format("SetMainImageProduct(%d,%d,/pictures/a.png,1)", group, blue),
                  products.calls.back());
        EXPECT_EQ(c.fittedWidth, products.lastMainPicture.GetWidth()) << c.width << "x" << c.height;
        EXPECT_EQ(c.fittedHeight, products.lastMainPicture.GetHeight()) << c.width << "x" << c.height;
    }
    const ProductData product = Stored(group, blue);
    EXPECT_EQ(wxString("/pictures/a.png"), product.images[0].originalImagePath);
    EXPECT_TRUE(product.images[0].isSet);
    EXPECT_FALSE(product.images[0].image.IsOk());  // the caller sets the picture itself
    EXPECT_TRUE(product.anyFieldNotDefault);

    // Another slot: recorded, not shown.
    ClearCalls();
    ASSERT_EQ(0L, pm()->SetOriginalImage(group, red, "/pictures/b.jpg", wxImage(10, 10), 3,
                                         MAIN_IMAGE_DETAIL));
    EXPECT_EQ(0, products.Count("SetMainImageProduct"));
    auto record = dynamic_cast<const CPMModifImageUndoRedoInfo*>(Records().back());
    ASSERT_TRUE(record);
    EXPECT_EQ(3, record->imageIndex);
    EXPECT_EQ(wxString("/pictures/b.jpg"), record->newData.images[3].originalImagePath);
    EXPECT_TRUE(record->newData.images[3].isSet);
    EXPECT_EQ(wxString(), record->oldData.images[3].originalImagePath);
    EXPECT_FALSE(record->oldData.images[3].isSet);
    EXPECT_FALSE(record->oldData.anyFieldNotDefault);
    EXPECT_EQ(wxString("Change image 3 Of product \"Red shirt\""), UndoTexts()[0]);

    // A picture that could not be read has nothing to fit: the path is kept
    // and the main window receives the empty picture.
    ClearCalls();
    ASSERT_EQ(0L, pm()->SetOriginalImage(group, red, "/pictures/broken.png", wxImage(), 0,
                                         MAIN_IMAGE_DETAIL));
    EXPECT_EQ(1, products.Count("SetMainImageProduct"));
    EXPECT_FALSE(products.lastMainPicture.IsOk());
    EXPECT_EQ(wxString("/pictures/broken.png"), Stored(group, red).images[0].originalImagePath);

    EXPECT_EQ(RESULT_BAD_PARAMS,
              pm()->SetOriginalImage(group, red, "x", wxImage(1, 1), 5, MAIN_IMAGE_DETAIL));
    EXPECT_EQ(RESULT_BAD_PARAMS,
              pm()->SetOriginalImage(group, 999, "x", wxImage(1, 1), 0, MAIN_IMAGE_DETAIL));
}

TEST_F(ProductFieldsTest, PictureSlotsSetRemovedAndReplaced) {
    const wxImage placeholder(4, 4);
    ASSERT_EQ(0L, pm()->SetOriginalImage(group, blue, "/p/two.png", wxImage(8, 8), 2, 0));
    ASSERT_EQ(0L, pm()->SetImage(group, blue, wxImage(8, 8), 2));

    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->RemoveImage(group, blue, 5));
    EXPECT_TRUE(Logged("CProductManager::RemoveImage -> Bad Params"));
    ASSERT_EQ(0L, pm()->RemoveImage(group, blue, 2));
    ProductData product = Stored(group, blue);
    EXPECT_EQ(wxString(), product.images[2].originalImagePath);
    EXPECT_FALSE(product.images[2].isSet);
    EXPECT_EQ(8, product.images[2].image.GetWidth());  // the picture stays

    ASSERT_EQ(0L, pm()->ChangeDefaultImages(group, blue, placeholder));
    product = Stored(group, blue);
    for (const ImageData& slot : product.images) EXPECT_EQ(4, slot.image.GetWidth());

    ASSERT_EQ(0L, pm()->SetOriginalImagePath(group, red, "/project/images/r.jpg", 1));
    EXPECT_EQ(wxString("/project/images/r.jpg"), Stored(group, red).images[1].originalImagePath);
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->SetImage(group, blue, placeholder, -1));
}

TEST_F(ProductFieldsTest, ReorderedStripReplacesAllSlotsAndTheThumbnail) {
    FakeImageSlot slots[PRODUCT_IMAGE_SLOTS];
    slots[0].picture = wxImage(6, 6);
    slots[0].path = "/p/first.png";
    slots[1].picture = wxImage(7, 7);
    slots[1].path = "/p/second.png";
    slots[4].ready = false;  // a slot not set up keeps what the product had
    pm()->SetOriginalImagePath(group, blue, "/p/old.png", 4);
    std::vector<const IImageProduct*> strip;
    for (const FakeImageSlot& slot : slots) strip.push_back(&slot);

    ClearCalls();
    ASSERT_EQ(0L, pm()->ReArrangeImages(group, blue, strip));
    const ProductData product = Stored(group, blue);
    EXPECT_EQ(wxString("/p/first.png"), product.images[0].originalImagePath);
    EXPECT_TRUE(product.images[0].isSet);
    EXPECT_EQ(7, product.images[1].image.GetWidth());
    EXPECT_FALSE(product.images[2].isSet);
    EXPECT_EQ(wxString("/p/old.png"), product.images[4].originalImagePath);
    EXPECT_EQ((std::vector<wxString>{
                  wxString::Format("SetMainImageProduct(%d,%d,/p/first.png,1)", group, blue)}),
              products.calls);
    strip.pop_back();
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->ReArrangeImages(group, blue, strip));
}

TEST_F(ProductFieldsTest, OtherFieldsAndTheirMessages) {
    ASSERT_EQ(0L, pm()->SetFullDescription(group, blue, "<p>Long</p>"));
    ASSERT_EQ(0L, pm()->SetMetaKeywords(group, blue, "shirt, blue"));
    ASSERT_EQ(0L, pm()->SetMetaDescription(group, blue, "A blue shirt"));
    ProductData* stored = const_cast<ProductData*>(ProductManagerTestPeer::Stored(pm(), group, blue));
    stored->flags = PRODUCT_FLAG_STAR | PRODUCT_FLAG_UPLOAD;
    ASSERT_EQ(0L, pm()->SetUpload(group, blue, false));
    const ProductData product = Stored(group, blue);
    EXPECT_EQ(wxString("<p>Long</p>"), product.fullDescription);
    EXPECT_EQ(wxString("shirt, blue"), product.metaKeywords);
    EXPECT_EQ(wxString("A blue shirt"), product.metaDescription);
    EXPECT_EQ(PRODUCT_FLAG_STAR, product.flags);
    EXPECT_FALSE(product.anyFieldNotDefault);

    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->SetMetaKeywords(99, blue, "x"));
    EXPECT_TRUE(Logged("Bad Params. Couldn't find the category ID"));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->SetMetaKeywords(group, 999, "x"));
    EXPECT_TRUE(Logged("Bad Params. Cosuldn't find the product ID"));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->SetMetaDescription(group, 999, "x"));
    EXPECT_TRUE(Logged("Bad Params. Couldn't find the product ID"));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->SetShow(group, 999, false));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->SetFullDescription(99, blue, "x"));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
