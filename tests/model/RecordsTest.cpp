#include "model/CatalogueRecords.h"

#include <gtest/gtest.h>

namespace vostrell {
namespace {

TEST(CatalogueRecords, NewProductStartsFromTheDefaults) {
    ProductData p;
    EXPECT_EQ(-1, p.id);
    EXPECT_EQ(PRODUCT_STATUS_EMPTY, p.status);
    EXPECT_EQ(PRODUCT_STATUS_EMPTY, p.previousStatus);
    ASSERT_EQ(5u, p.images.size());
    for (const ImageData& slot : p.images) {
        EXPECT_FALSE(slot.isSet);
        EXPECT_FALSE(slot.image.IsOk());
        EXPECT_TRUE(slot.originalImagePath.empty());
    }
    EXPECT_EQ(1, p.defaultQuantity);
    EXPECT_EQ(1, p.minRangeQuantity);
    EXPECT_EQ(5, p.maxRangeQuantity);
    EXPECT_EQ(QUANTITY_DEFAULT, p.typeQuantity);
    EXPECT_TRUE(p.defaultShipping);
    EXPECT_TRUE(p.show);
    EXPECT_EQ(wxString("None"), p.tax);
    EXPECT_EQ(wxString("lbs"), p.weightUnits);
    EXPECT_EQ(0, p.flags);
    EXPECT_EQ(0, p.price);
    EXPECT_FALSE(p.anyFieldNotDefault);
    EXPECT_FALSE(p.mainHeaderIsSet);
    EXPECT_TRUE(p.mainHeader.empty());
}

TEST(CatalogueRecords, NewCategoryIsExpandedPublishedUnselectedAndUnnamed) {
    CategoryData c;
    EXPECT_EQ(CATEGORY_EXPANDED, c.expandCollapse);
    EXPECT_TRUE(c.upload);
    EXPECT_FALSE(c.selected);
    EXPECT_FALSE(c.highlighted);
    EXPECT_FALSE(c.labelIsSet);
    EXPECT_TRUE(c.label.empty());
}

TEST(CatalogueRecords, CopiedProductKeepsItsCommittedFieldsAndPictures) {
    ProductData p;
    p.mainHeader = "Teapot";
    p.committedMainHeader = "Tea pot";
    p.committedPrice = 1250;
    p.committedPriceIsSet = true;
    p.images[2].image = wxImage(4, 3);
    p.images[2].isSet = true;
    p.option1List.Add("Red");

    ProductData copy(p);
    ProductData assigned;
    assigned = p;
    for (const ProductData* q : {&copy, &assigned}) {
        EXPECT_EQ(wxString("Tea pot"), q->committedMainHeader);
        EXPECT_EQ(1250, q->committedPrice);
        EXPECT_TRUE(q->committedPriceIsSet);
        ASSERT_EQ(5u, q->images.size());
        EXPECT_TRUE(q->images[2].isSet);
        EXPECT_EQ(4, q->images[2].image.GetWidth());
        ASSERT_EQ(1u, q->option1List.size());
    }
    // A copy is independent of its source.
    copy.option1List.Add("Blue");
    copy.images[2].image.SetRGB(0, 0, 9, 9, 9);
    EXPECT_EQ(1u, p.option1List.size());
    EXPECT_NE(9, p.images[2].image.GetRed(0, 0));
}

TEST(CatalogueRecords, PageIsBuiltFromItsSixValuesInOrder) {
    PageData page(PAGE_TYPE_STATICPAGE, "About us", "About_us", "desc", "keys", "<p>x</p>");
    EXPECT_EQ(PAGE_TYPE_STATICPAGE, page.type);
    EXPECT_EQ(wxString("About us"), page.name);
    EXPECT_EQ(wxString("About_us"), page.fileName);
    EXPECT_EQ(wxString("desc"), page.metaDescription);
    EXPECT_EQ(wxString("keys"), page.metaKeywords);
    EXPECT_EQ(wxString("<p>x</p>"), page.content);
}

}  // namespace
}  // namespace vostrell
