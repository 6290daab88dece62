#include "views/Product.h"

#include "controls/CustomTextCtrl.h"

namespace vostrell {

namespace thumbnail {
int32_t FieldCapacity(const wxSize& size) { return size.x * size.y / 112; }
wxString TitleDisplayText(const wxString& text, int32_t) { return text; }
wxRect PriceTextRect(int32_t, int32_t, int32_t) { return wxRect(); }
wxRect PriceControlRect(int32_t, int32_t) { return wxRect(); }
void WrapShortDescription(const wxString&, int32_t, int32_t, MeasureText, void*, wxString& line1,
                          wxString& line2) {
    line1.clear();
    line2.clear();
}
int32_t NextStatus(int32_t, bool, bool, bool) { return -1; }
}  // namespace thumbnail

wxBEGIN_EVENT_TABLE(CProduct, wxPanel)
    EVT_PAINT(CProduct::OnPaint)
    EVT_LEFT_DOWN(CProduct::OnLeftDown)
    EVT_LEFT_UP(CProduct::OnLeftUp)
    EVT_LEFT_DCLICK(CProduct::OnLeftDoubleClick)
    EVT_RIGHT_DOWN(CProduct::OnRightDown)
    EVT_MOTION(CProduct::OnMouseMove)
    EVT_TEXT_ENTER(ID_PRODUCT_TITLE, CProduct::OnMainHeaderEnter)
    EVT_TEXT_ENTER(ID_PRODUCT_SHORT, CProduct::OnSecondaryHeaderEnter)
    EVT_TEXT_ENTER(ID_PRODUCT_PRICE, CProduct::OnPriceEnter)
wxEND_EVENT_TABLE()

CProduct::CProduct() = default;
CProduct::CProduct(wxWindow* parent, int32_t productId, int32_t categoryId, const wxPoint& pos,
                   const wxColour& background, IProductOwner* owner) {
    Create(parent, productId, categoryId, pos, background, owner);
}
CProduct::~CProduct() {}
bool CProduct::Create(wxWindow*, int32_t, int32_t, const wxPoint&, const wxColour&,
                      IProductOwner*) {
    return false;
}
bool CProduct::ChangeSkin() { return false; }
bool CProduct::ChangeLanguage() { return false; }
bool CProduct::CreateNewShop() { return false; }
bool CProduct::Activate() { return false; }
bool CProduct::UnActivate() { return false; }
bool CProduct::HideMainHeaderField() { return false; }
bool CProduct::HideSecondaryHeaderField() { return false; }
bool CProduct::HidePriceField() { return false; }
bool CProduct::SetPosition(const wxPoint&) { return false; }
bool CProduct::GetProduct(ProductData&) const { return false; }
bool CProduct::GetId(int32_t&) const { return false; }
bool CProduct::GetStatus(int32_t&) const { return false; }
bool CProduct::GetPreviousStatus(int32_t&) const { return false; }
bool CProduct::GetMainHeader(wxString&) const { return false; }
bool CProduct::GetSecondaryHeader(wxString&) const { return false; }
bool CProduct::GetPrice(int64_t&) const { return false; }
bool CProduct::GetFlags(bool&, bool&, bool&, bool&) const { return false; }
bool CProduct::GetRealFlags(uint16_t&) const { return false; }
bool CProduct::SetFlags(bool, bool, bool, bool) { return false; }
bool CProduct::SetStatus(int32_t, bool) { return false; }
bool CProduct::SetPreviousStatus(int32_t, bool) { return false; }
bool CProduct::SetMainHeader(const wxString&, bool) { return false; }
bool CProduct::SetSecondaryHeader(const wxString&, bool) { return false; }
bool CProduct::SetPrice(const wxString&, bool, bool) { return false; }
bool CProduct::SetYourPrice(const wxString&, bool) { return false; }
bool CProduct::SetCurrency(const wxString&, const wxString&) { return false; }
bool CProduct::SetStar(bool) { return false; }
bool CProduct::SetUpload(bool) { return false; }
bool CProduct::SetOriginalImage(const wxImage&, const wxString&, bool) { return false; }
bool CProduct::LoadMainImage() { return false; }
bool CProduct::LoadMainImageFromPath(const wxString&) { return false; }
bool CProduct::SetLostFocusInfo() { return false; }
void CProduct::LDMainHeaderText() {}
void CProduct::LDSecondaryHeaderText() {}
void CProduct::LDPrizeText() {}
void CProduct::OnPaint(wxPaintEvent&) {}
void CProduct::OnLeftDown(wxMouseEvent&) {}
void CProduct::OnLeftUp(wxMouseEvent&) {}
void CProduct::OnLeftDoubleClick(wxMouseEvent&) {}
void CProduct::OnRightDown(wxMouseEvent&) {}
void CProduct::OnMouseMove(wxMouseEvent&) {}
void CProduct::OnMainHeaderEnter(wxCommandEvent&) {}
void CProduct::OnSecondaryHeaderEnter(wxCommandEvent&) {}
void CProduct::OnPriceEnter(wxCommandEvent&) {}
void CProduct::OnMainHeaderKey(void*, const wxString&) {}
void CProduct::OnSecondaryHeaderKey(void*, const wxString&) {}
void CProduct::OnPriceKey(void*, const wxString&) {}
void CProduct::OnMainHeaderLostFocus(void*) {}
void CProduct::OnSecondaryHeaderLostFocus(void*) {}
void CProduct::OnPriceLostFocus(void*) {}
void CProduct::OnMainHeaderTab(void*) {}
void CProduct::OnSecondaryHeaderTab(void*) {}
void CProduct::OnPriceTab(void*) {}
int32_t CProduct::HitZone(const wxPoint&) const { return ZONE_ELSEWHERE; }
bool CProduct::LoadSkinPictures() { return false; }
void CProduct::UpdateStatusFromFields() {}
void CProduct::PlacePrices() {}
void CProduct::RebuildShortLines(const wxString&) {}
void CProduct::SetZoneTooltip(int32_t) {}
bool CProduct::OnLoadImage(const wxImage&, const wxImage&, const wxString&) { return false; }
void CProduct::StartDrag() {}
void CProduct::CheckPriceAfterDiscount() {}

}  // namespace vostrell
