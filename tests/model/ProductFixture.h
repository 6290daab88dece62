// A started model with groups and products ready for the product manager's
// tests, a main window whose item list adds pasted copies the way the real
// one does, and a look into the product manager's undo records.
#pragma once

#include "ModelFixture.h"
#include "model/CatalogueViews.h"
#include "model/MainWindow.h"
#include "model/ProductManager.h"
#include "model/ProductUndoRecords.h"

#include <initializer_list>
#include <list>
#include <map>
#include <vector>

namespace vostrell {

// Reads what the product manager keeps to itself.
struct ProductManagerTestPeer {
    static std::vector<const CProductManagerUndoRedoInfo*> Records(CProductManager* pm) {
        std::vector<const CProductManagerUndoRedoInfo*> records;
        for (size_t i = 1; i < pm->GetRecordCount(); ++i)
            records.push_back(dynamic_cast<const CProductManagerUndoRedoInfo*>(pm->GetRecord(i)));
        return records;
    }
    static int32_t CurrentCategory(CProductManager* pm) { return pm->m_currentCategoryId; }
    static int32_t CurrentProduct(CProductManager* pm) { return pm->m_currentProductId; }
    static int32_t DetailCategory(CProductManager* pm) { return pm->m_detailCategoryId; }
    static int32_t DetailProduct(CProductManager* pm) { return pm->m_detailProductId; }
    static int32_t HiddenSelectedCount(CProductManager* pm) { return pm->m_hiddenSelectedCount; }
    static bool HiddenSelectionPresent(CProductManager* pm) { return pm->m_hiddenSelectionPresent; }
    static const ProductData* Stored(CProductManager* pm, int32_t categoryId, int32_t productId) {
        return pm->Find(categoryId, productId);
    }
};

namespace test {

// The frame's skin pictures: "Alert.png" only.
class FakeSkin : public ISkinImageSource {
public:
    FakeSkin() : alert(3, 2) {}
    bool FindSkinImage(const wxString& name, const wxImage*& picture) const override {
        if (name != "Alert.png") return false;
        picture = &alert;
        return true;
    }
    bool GetSkinImage(const wxString& name, wxImage& picture) const override {
        if (name != "Alert.png") return false;
        picture = alert;
        return true;
    }
    wxImage alert;
};

// A main window whose item list adds a pasted copy as the real group pane
// does: a new id from the counter, Active replaced by the previous status, a
// second blank product in one group refused.
class ProductsMainWindow : public RecordingMainWindow {
public:
    bool AddCopyProduct(int32_t categoryId, const ProductData& product) override;
    bool SetMainImageProduct(int32_t categoryId, int32_t productId, const wxString& path,
                             const wxImage& picture, int32_t target) override {
        lastMainPicture = picture;
        return RecordingMainWindow::SetMainImageProduct(categoryId, productId, path, picture,
                                                        target);
    }
    ISkinImageSource* GetSkinClient() override { return &skin; }

    FakeSkin skin;
    wxImage lastMainPicture;
    std::vector<ProductData> pasted;  // the records as the pane received them
};

// One picture slot of the detail view's strip.
class FakeImageSlot : public IImageProduct {
public:
    bool GetImage(wxImage& image) const override {
        if (!ready) return false;
        image = picture;
        return true;
    }
    bool GetPath(wxString& out) const override {
        if (!ready) return false;
        out = path;
        return true;
    }
    bool IsLoaded(bool& loaded) const override {
        if (!ready) return false;
        loaded = picture.IsOk();
        return true;
    }
    bool ready = true;
    wxImage picture;
    wxString path;
};

class ProductFixture : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ASSERT_EQ(0L, CCore::GetInstance()->SetInterfacePointer(&products));
        CCore::GetInstance()->SetOwnerQuestions(&questions);
    }
    void TearDown() override {
        CCore::GetInstance()->SetOwnerQuestions(nullptr);
        ModelFixture::TearDown();
    }

    static CProductManager* pm() { return CProductManager::GetInstance(); }

    // A named group through the category manager (which gives the product
    // manager its structures).
    int32_t AddGroup(const wxString& label) {
        int32_t id = -1;
        cm()->GetNextFreeId(id);
        EXPECT_EQ(0L, cm()->AddCategory(id, label));
        return id;
    }
    // A product with a title and a status, under the next id of the counter.
    int32_t AddProduct(int32_t categoryId, const wxString& title,
                       int32_t status = PRODUCT_STATUS_POPULATED) {
        int32_t id = -1;
        EXPECT_EQ(0L, pm()->GetNextFreeId(id));
        ProductData product;
        product.id = id;
        product.status = status;
        product.previousStatus = status == PRODUCT_STATUS_ACTIVE ? PRODUCT_STATUS_POPULATED : status;
        if (!title.empty()) {
            product.mainHeader = title;
            product.mainHeaderIsSet = true;
        }
        EXPECT_EQ(0L, pm()->AddProduct(categoryId, id, product));
        return id;
    }
    // Products with the given titles, in that order.
    std::vector<int32_t> AddProducts(int32_t categoryId, std::initializer_list<const char*> titles) {
        std::vector<int32_t> ids;
        for (const char* title : titles) ids.push_back(AddProduct(categoryId, title));
        return ids;
    }
    ProductData Stored(int32_t categoryId, int32_t productId) {
        const ProductData* product = ProductManagerTestPeer::Stored(pm(), categoryId, productId);
        EXPECT_TRUE(product != nullptr);
        return product ? *product : ProductData();
    }
    std::list<int32_t> OrderOf(int32_t categoryId) {
        ProductsOrder order;
        pm()->GetProductsOrder(order);
        return order[categoryId];
    }
    std::vector<const CProductManagerUndoRedoInfo*> Records() {
        return ProductManagerTestPeer::Records(pm());
    }
    void ClearCalls() {
        products.calls.clear();
        products.collection.calls.clear();
    }

    ProductsMainWindow products;
    FakeOwnerQuestions questions;
};

}  // namespace test
}  // namespace vostrell
