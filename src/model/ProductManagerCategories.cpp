// The product operations that ask the category manager: the count of the
// products to publish in published groups, and the paste into the selected
// or highlighted group.
#include "model/ProductManager.h"

#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/MainWindow.h"
#include "model/OwnerQuestions.h"
#include "model/ProductManagerInternal.h"

#include <wx/intl.h>

namespace vostrell {

long CProductManager::GetTotalNumProductsForUpload(int32_t& count) {
    PM_SCOPE(L"GetTotalNumProductsForUpload");
    PM_REQUIRE_INIT();
    count = 0;
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    for (const auto& category : m_products) {
        bool published = false;
        if (!categories || categories->GetUpload(category.first, published) < 0 || !published)
            continue;
        int32_t inCategory = 0;
        if (GetNumProductsForUpload(category.first, inCategory) >= 0) count += inCategory;
    }
    VTRACE_RETURN(0);
}

long CProductManager::PasteCopiedProducts() {
    PM_SCOPE(L"PasteCopiedProducts");
    PM_REQUIRE_INIT();
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    int32_t target = -1;
    if (!categories || (categories->GetTheSelectedCategory(target) < 0 &&
                        categories->GetTheHighLightCategory(target) < 0)) {
        WarningRequest warning;
        warning.id = -1;
        warning.caption = _("Warning");
        warning.message =
            wxT("\n") + _("You only can paste product if there is a selected or highlighted group");
        warning.size = wxSize(wxDefaultCoord, kProductWarningHeight);
        warning.yesLabel = _("OK");
        IMainWindow* frame = CCore::Frame();
        if (ISkinImageSource* skin = frame ? frame->GetSkinClient() : nullptr)
            skin->GetSkinImage(wxT("Alert.png"), warning.picture);
        if (IOwnerQuestions* questions = ProductOwnerQuestions())
            questions->ShowWarning(warning);
        else
            VTRACE_WRITE(TS_WARNING, warning.message);
        PM_RETURN_WITH(RESULT_FAILED, wxT("There is not a selected or highlighted group"));
    }

    IMainWindow* frame = CCore::Frame();
    // The pane adds each copy as a new product through AddProduct, so the
    // copied products are walked from a snapshot.
    const ProductIdsByCategory copied = m_copiedProducts;
    for (const auto& category : copied) {
        for (int32_t productId : category.second) {
            const ProductData* product = Find(category.first, productId);
            if (!product) continue;
            // The stored record: an unset title or short description stays
            // empty in the copy rather than becoming a stored placeholder.
            const ProductData copy = *product;
            if (frame) frame->AddCopyProduct(target, copy);
        }
    }
    VTRACE_RETURN(0);
}

}  // namespace vostrell
