// Product tests that go through the item list end to end: groups have panes,
// deselecting every thumbnail clears the product manager's selection as the
// real item list does, and the undo history can be read action by action.
#pragma once

#include "ProductFixture.h"

#include <initializer_list>

namespace vostrell {
namespace test {

// The item list as the real one behaves when every thumbnail is deselected:
// each group that has selected products has them cleared in the model.
class SelectingCollection : public FakeCategoriesCollection {
public:
    long UnActivateAllProducts() override {
        FakeCategoriesCollection::UnActivateAllProducts();
        CProductManager* products = CProductManager::GetInstance();
        ProductIdsByCategory selection;
        products->GetSelectedProducts(selection);
        for (const auto& selected : selection)
            if (!selected.second.empty()) products->ClearSelectedProducts(selected.first);
        return 0;
    }
};

class ItemListWindow : public ProductsMainWindow {
public:
    ICategoriesCollection* GetCategoriesCollection() override { return &items; }
    SelectingCollection items;
};

class ItemListFixture : public ProductFixture {
protected:
    void SetUp() override {
        ProductFixture::SetUp();
        ASSERT_EQ(0L, CCore::GetInstance()->SetInterfacePointer(&window));
    }

    // A named group with its pane in the item list.
    int32_t AddPane(const wxString& label) {
        int32_t id = -1;
        EXPECT_EQ(0L, window.items.UserAddCategory(label, &id));
        return id;
    }
    // A product whose title, short description and price are committed, as
    // a loaded project's are.
    int32_t AddCommitted(int32_t categoryId, const wxString& title, int64_t price = 0,
                         int32_t status = PRODUCT_STATUS_POPULATED) {
        int32_t id = -1;
        EXPECT_EQ(0L, pm()->GetNextFreeId(id));
        ProductData product;
        product.id = id;
        product.status = status;
        product.previousStatus =
            status == PRODUCT_STATUS_ACTIVE ? PRODUCT_STATUS_POPULATED : status;
        product.mainHeader = product.committedMainHeader = title;
        product.mainHeaderIsSet = product.committedMainHeaderIsSet = !title.empty();
        product.price = product.yourPrice = product.committedPrice = price;
        product.priceIsSet = product.committedPriceIsSet = price != 0;
        product.anyFieldNotDefault = product.committedAnyFieldNotDefault = true;
        EXPECT_EQ(0L, pm()->AddProduct(categoryId, id, product));
        return id;
    }
    std::vector<int32_t> AddAll(int32_t categoryId, std::initializer_list<const char*> titles) {
        std::vector<int32_t> ids;
        for (const char* title : titles) ids.push_back(AddCommitted(categoryId, title));
        return ids;
    }
    // Starts the test's own history: what the set-up recorded is dropped.
    void ForgetHistory() {
        undo()->ClearActions();
        window.calls.clear();
        window.items.calls.clear();
    }
    // The newest action's undo description, and its redo description (read
    // by undoing and redoing it).
    wxString NewestUndoText() {
        const wxArrayString texts = UndoTexts();
        return texts.empty() ? wxString("<none>") : texts[0];
    }
    wxString NewestRedoText() {
        EXPECT_EQ(0L, undo()->Undo());
        const wxArrayString texts = RedoTexts();
        EXPECT_EQ(0L, undo()->Redo());
        return texts.empty() ? wxString("<none>") : texts[0];
    }
    int ActionCount() { return int(UndoTexts().size()); }
    std::list<int32_t> Ids(std::initializer_list<int32_t> ids) { return std::list<int32_t>(ids); }

    ItemListWindow window;
};

}  // namespace test
}  // namespace vostrell
