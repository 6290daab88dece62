#include "mainframe/CatalogueViewsSeam.h"

namespace vostrell {

CProductDetail* CreateProductDetailView(wxScrolledWindow*, wxBoxSizer*, const std::array<wxBitmap, 20>&) {
    return nullptr;
}

CCategoriesCollection* CreateCategoriesCollectionView(wxScrolledWindow*, wxScrolledWindow*, wxBoxSizer*,
                                                      CCustomTextCtrl*, CCustomTextCtrl*, CCustomTextCtrl*) {
    return nullptr;
}

CStaticPagesCollection* CreateStaticPagesView(wxListBox*, wxNotebook*) { return nullptr; }

void ChangeCatalogueViewsSkin(CCategoriesCollection*, CProductDetail*, CStaticPagesCollection*, CShopSettings*) {}

CShopSettings* CreateShopSettingsDialog(wxWindow*, const wxString&, const wxSize&) { return nullptr; }

}  // namespace vostrell
