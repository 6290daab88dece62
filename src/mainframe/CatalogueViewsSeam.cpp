#include "mainframe/CatalogueViewsSeam.h"

#include "shopsettings/ShopSettings.h"
#include "views/CategoriesCollection.h"
#include "views/ProductDetail.h"
#include "views/StaticPage.h"

#include <wx/scrolwin.h>
#include <wx/sizer.h>

namespace vostrell {

CProductDetail* CreateProductDetailView(wxScrolledWindow* parent, wxBoxSizer* sizer,
                                        const std::array<wxBitmap, 20>& pictures) {
    if (!parent || !sizer) return nullptr;
    // The view's placeholders and bin first, then its editor's sixteen tools.
    const std::vector<wxBitmap> editorPictures(pictures.begin() + 4, pictures.end());
    auto* detail = new CProductDetail(parent, pictures[0], pictures[1], pictures[2], pictures[3], editorPictures);
    if (!detail->IsInitialized()) {
        detail->Destroy();
        return nullptr;
    }
    sizer->Add(detail, 0, wxEXPAND, 0);
    return detail;
}

CCategoriesCollection* CreateCategoriesCollectionView(wxScrolledWindow* itemList, wxScrolledWindow* itemDetail,
                                                      wxBoxSizer* itemDetailSizer, CCustomTextCtrl* title,
                                                      CCustomTextCtrl* shortDescription,
                                                      CCustomTextCtrl* retailPrice) {
    auto* collection = new CCategoriesCollection();
    collection->Init(itemList, itemDetail, itemDetailSizer, title, shortDescription, retailPrice);
    return collection;
}

CStaticPagesCollection* CreateStaticPagesView(wxListBox* pagesList, wxNotebook* pagesNotebook,
                                              wxWindow* toolbarHolder) {
    auto* collection = new CStaticPagesCollection();
    if (!collection->Init(pagesList, pagesNotebook, toolbarHolder)) {
        delete collection;
        return nullptr;
    }
    return collection;
}

void ChangeCatalogueViewsSkin(CCategoriesCollection* itemList, CProductDetail* detail, CStaticPagesCollection* pages,
                              CShopSettings* shopSettings) {
    if (itemList) itemList->ChangeSkin();
    if (detail) detail->ChangeSkin();
    if (pages) pages->ChangeSkin();
    if (shopSettings) shopSettings->ChangeSkin();
}

CShopSettings* CreateShopSettingsDialog(wxWindow* parent, const wxString& caption, const wxSize& size) {
    return new CShopSettings(parent, caption, size);
}

}  // namespace vostrell
