#include "ProductFixture.h"

namespace vostrell {
namespace test {

bool ProductsMainWindow::AddCopyProduct(int32_t categoryId, const ProductData& product) {
    RecordingMainWindow::AddCopyProduct(categoryId, product);
    pasted.push_back(product);
    CProductManager* pm = CProductManager::GetInstance();
    const bool blank = product.status == PRODUCT_STATUS_EMPTY ||
                       (product.status == PRODUCT_STATUS_ACTIVE &&
                        product.previousStatus == PRODUCT_STATUS_EMPTY);
    int32_t size = 0;
    if (blank && (pm->GetEmptyProductSize(categoryId, size) < 0 || size != 0)) return false;
    int32_t id = -1;
    if (pm->GetNextFreeId(id) < 0) return false;
    ProductData copy = product;
    if (copy.status == PRODUCT_STATUS_ACTIVE) copy.status = copy.previousStatus;
    copy.id = id;
    return pm->AddProduct(categoryId, id, copy) >= 0;
}

}  // namespace test
}  // namespace vostrell
