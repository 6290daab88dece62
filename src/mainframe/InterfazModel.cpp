// What the model and the project files ask of the frame to mirror their
// changes. The catalogue views that would show them are not part of the
// program yet, so these operations have nothing to show: they change no
// window and answer false where a result is asked for, so that no caller
// takes a change as shown.
#include "mainframe/Interfaz.h"

namespace vostrell {

void CInterfaz::OnLanguageChanged() {}
bool CInterfaz::SetProductProperties(const ProductData&, bool, bool) { return false; }
bool CInterfaz::ShowProductDetail(int32_t, int32_t) { return false; }
bool CInterfaz::SetProductDetailIds() { return false; }
bool CInterfaz::AddDefaultCategory() { return false; }
bool CInterfaz::OnLoadProduct(int32_t, int32_t, const ProductData&, bool, int32_t,
                              const std::vector<int32_t>&) {
    return false;
}
bool CInterfaz::AddCopyProduct(int32_t, const ProductData&) { return false; }
bool CInterfaz::SetTitleField(const wxString&) { return false; }
bool CInterfaz::SetShortDescriptionField(const wxString&) { return false; }
bool CInterfaz::RefreshTitleRemaining() { return false; }
bool CInterfaz::RefreshDescriptionRemaining() { return false; }
bool CInterfaz::SetMainHeaderProduct(int32_t, int32_t, const wxString&) { return false; }
bool CInterfaz::SetSecondaryHeaderProduct(int32_t, int32_t, const wxString&) { return false; }
bool CInterfaz::SetPriceProduct(int32_t, int32_t, const wxString&) { return false; }
bool CInterfaz::SetYourPriceProduct(int32_t, int32_t, const wxString&, bool) { return false; }
bool CInterfaz::SetStarProduct(int32_t, int32_t, bool) { return false; }
bool CInterfaz::SetUploadProduct(int32_t, int32_t, bool) { return false; }
bool CInterfaz::SetRefCodeProduct(int32_t, int32_t, const wxString&) { return false; }
bool CInterfaz::SetMainHeaderProductList(int32_t, int32_t, const wxString&) { return false; }
bool CInterfaz::SetMainHeaderProductDetail(int32_t, int32_t, const wxString&) { return false; }
bool CInterfaz::SetSecondaryHeaderProductList(int32_t, int32_t, const wxString&) { return false; }
bool CInterfaz::SetSecondaryHeaderProductDetail(int32_t, int32_t, const wxString&) {
    return false;
}
bool CInterfaz::SetPriceProductList(int32_t, int32_t, const wxString&, bool) { return false; }
bool CInterfaz::SetPriceProductDetail(int32_t, int32_t, const wxString&, bool) { return false; }
bool CInterfaz::SetYourPriceProductList(int32_t, int32_t, const wxString&, bool) { return false; }
bool CInterfaz::SetYourPriceProductDetail(int32_t, int32_t, const wxString&, bool) {
    return false;
}
bool CInterfaz::SetImageProduct(int32_t, int32_t, int32_t, const wxString&, const wxImage&) {
    return false;
}
bool CInterfaz::SetMainImageProduct(int32_t, int32_t, const wxString&, const wxImage&, int32_t) {
    return false;
}
bool CInterfaz::SetUpArrows() { return false; }
bool CInterfaz::CalculateProductsPositions(int32_t, int32_t, const std::vector<int32_t>&) {
    return false;
}
bool CInterfaz::SetUpInterface() { return false; }
bool CInterfaz::FillTaxCombo() { return false; }
bool CInterfaz::AddStaticPage(int32_t, const wxString&, int32_t) { return false; }
bool CInterfaz::RemoveStaticPage(int32_t) { return false; }
bool CInterfaz::OnLoadPage(int32_t, const PageData&, int32_t) { return false; }
void CInterfaz::SetPropertiesPriceField(const wxString&) {}
void CInterfaz::SetPropertiesYourPriceField(const wxString&) {}
void CInterfaz::SetPropertiesYourPriceColour(const wxColour&) {}
ICategoriesCollection* CInterfaz::GetCategoriesCollection() { return nullptr; }

bool CInterfaz::ClearInterface() { return true; }
void CInterfaz::SetUpInterfaceForNew() {}
long CInterfaz::SetUpInterfaceForLoad() { return 0; }
void CInterfaz::ShowMainTabs() {}
void CInterfaz::SetPageContent(int32_t, const wxString&) {}
void CInterfaz::SetSelectedStaticPage(int32_t) {}

}  // namespace vostrell
