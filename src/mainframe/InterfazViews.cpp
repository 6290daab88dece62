// What the catalogue views ask of the frame: its skin pictures, its commands
// switched on and off, its windows, its pop-up menus and the product arrows.
#include "mainframe/Interfaz.h"

#include "controls/CustomNoteBook.h"
#include "mainframe/FrameMenus.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/ProductManager.h"
#include "views/CategoriesCollection.h"
#include "views/ProductDetail.h"

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/toolbar.h>

namespace vostrell {

namespace {

void EnableIn(wxMenu* menu, int id, bool enable) {
    if (menu && menu->FindItem(id)) menu->Enable(id, enable);
}

}  // namespace

bool CInterfaz::GetSkinImage(const wxString& name, wxBitmap& picture) {
    return ISkinClient::GetSkinImage(name, picture);
}

void CInterfaz::EnableCommand(FrameCommandSurface surface, int32_t id, bool enable) {
    switch (surface) {
        case FrameCommandSurface::SearchBarTool:
            EnableCommand(CommandSurface::SearchBarTool, id, enable);
            break;
        case FrameCommandSurface::MenuBarItem:
            EnableCommand(CommandSurface::MenuBar, id, enable);
            break;
        case FrameCommandSurface::ItemListPopupItem:
            EnableCommand(CommandSurface::ListPopup, id, enable);
            break;
    }
}

void CInterfaz::EnableCommand(CommandSurface surface, int id, bool enable) {
    switch (surface) {
        case CommandSurface::SearchBarTool:
            if (m_pSearchToolBar && m_pSearchToolBar->FindById(id)) m_pSearchToolBar->EnableTool(id, enable);
            break;
        case CommandSurface::MenuBar:
            if (m_pMenuBar && m_pMenuBar->FindItem(id)) m_pMenuBar->Enable(id, enable);
            break;
        case CommandSurface::ListPopup:
            EnableIn(m_pBackgroundPopupMenu, id, enable);
            break;
        case CommandSurface::GroupPopup:
            EnableIn(m_pCategoryPopupMenu, id, enable);
            break;
        case CommandSurface::ProductPopup:
            EnableIn(m_pProductPopupMenu, id, enable);
            break;
    }
}

wxWindow* CInterfaz::GetFrameWindow() { return this; }

wxWindow* CInterfaz::GetItemListWindow() { return m_pItemListWindow; }

void CInterfaz::ReArrangeCategories(int32_t categoryId, int32_t direction) {
    if (m_pCategoriesCollection) m_pCategoriesCollection->ReArrangeCategories(categoryId, direction);
}

void CInterfaz::ChangeStarValue() {
    if (!m_pFeaturedCheck) return;
    m_pFeaturedCheck->SetValue(!m_pFeaturedCheck->GetValue());
    CProductManager::GetInstance()->SetStarToAllSelectedProducts(m_pFeaturedCheck->GetValue());
}

void CInterfaz::ChangeUploadingValue() {
    if (!m_pPublishCheck) return;
    m_pPublishCheck->SetValue(!m_pPublishCheck->GetValue());
    CProductManager::GetInstance()->SetUploadToAllSelectedProducts(m_pPublishCheck->GetValue());
}

void CInterfaz::GetDefaultProductDetailInfo(ProductData& product) {
    // The placeholders of the detail view's five slots, taken from the
    // skin without the view: the item list asks for them for every
    // product it adds, also while a shop loads. The pictures are converted
    // once and shared by every product until the skin changes.
    ISkinImageSource* skin = GetSkinClient();
    product.images.assign(kImageSlotCount, ImageData());
    for (int i = 0; i < kImageSlotCount; ++i)
        if (skin) skin->GetSkinImage(i == 0 ? wxT("NoImageLarge.png") : wxT("NoImageSmall.png"), product.images[i].image);
}

void CInterfaz::RefreshFrame() { Refresh(true); }

void CInterfaz::OnItemListSize(wxSizeEvent& event) {
    event.Skip();
    // A pane that changes its own height lays its thumbnails out itself.
    if (m_pCategoriesCollection && !IsPaneResizing()) m_pCategoriesCollection->CalculateProductsPositions();
}

void CInterfaz::OnItemDetailSize(wxSizeEvent& event) {
    event.Skip();
    if (m_pProductDetail) m_pProductDetail->ResizeItemDetail(event.GetSize());
}

void CInterfaz::OnActionRegistered(void* frame) {
    if (frame) static_cast<CInterfaz*>(frame)->EnableUndoRedo(true, false);
}

}  // namespace vostrell
