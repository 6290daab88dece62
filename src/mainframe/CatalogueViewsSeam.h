// Where the main window attaches the catalogue views (the item list, the
// product detail view and the static pages view). The views are not part of
// this build yet: until they are linked in, each function here reports that
// there is no view, and the frame runs without it (every user of the
// frame's view pointers checks for null). Linking the views in means filling
// these functions and nothing else in the frame's set-up.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <array>

class wxBoxSizer;
class wxListBox;
class wxNotebook;
class wxScrolledWindow;
class wxWindow;

namespace vostrell {

class CCategoriesCollection;
class CCustomTextCtrl;
class CProductDetail;
class CStaticPagesCollection;
class CShopSettings;

// The product detail view in the item detail page, built with its twenty
// pictures in the view's order and added to the page's sizer (proportion 0,
// expanded, no border: it fills the width and keeps its own height). Null:
// no view.
CProductDetail* CreateProductDetailView(wxScrolledWindow* parent, wxBoxSizer* sizer,
                                        const std::array<wxBitmap, 20>& pictures);

// The item list, created and initialised over the item list window, the
// detail page and its sizer and the three fields it mirrors. Null: no view.
CCategoriesCollection* CreateCategoriesCollectionView(wxScrolledWindow* itemList, wxScrolledWindow* itemDetail,
                                                      wxBoxSizer* itemDetailSizer, CCustomTextCtrl* title,
                                                      CCustomTextCtrl* shortDescription,
                                                      CCustomTextCtrl* retailPrice);

// The static pages view over the pages list and the pages notebook; the
// editors' tool bars go into toolbarHolder (the pages bar). Null: no view.
CStaticPagesCollection* CreateStaticPagesView(wxListBox* pagesList, wxNotebook* pagesNotebook,
                                              wxWindow* toolbarHolder);

// Hands a new skin to the views and the shop settings dialog that exist
// (each pointer may be null).
void ChangeCatalogueViewsSkin(CCategoriesCollection* itemList, CProductDetail* detail,
                              CStaticPagesCollection* pages, CShopSettings* shopSettings);

// The shop settings dialog, owned by the frame. Null: no dialog.
CShopSettings* CreateShopSettingsDialog(wxWindow* parent, const wxString& caption, const wxSize& size);

}  // namespace vostrell
