#include "views/CollapsableHeaderForVLO.h"

#include "controls/CustomTextCtrl.h"

namespace vostrell {

wxBEGIN_EVENT_TABLE(CCollapsableHeaderForVLO, CCollapsableHeader)
    EVT_TEXT_ENTER(ID_HEADER_LABEL_FIELD, CCollapsableHeaderForVLO::OnLabelEnterEvent)
    EVT_LEFT_DOWN(CCollapsableHeaderForVLO::OnLeftDownEvent)
    EVT_LEFT_DCLICK(CCollapsableHeaderForVLO::OnLeftDoubleClickEvent)
    EVT_RIGHT_DOWN(CCollapsableHeaderForVLO::OnRightDownEvent)
    EVT_TEXT_MAXLEN(ID_HEADER_LABEL_FIELD, CCollapsableHeaderForVLO::OnLabelMaxLengthEvent)
wxEND_EVENT_TABLE()

CCollapsableHeaderForVLO::CCollapsableHeaderForVLO() = default;
CCollapsableHeaderForVLO::CCollapsableHeaderForVLO(wxWindow* parent, wxWindowID id,
                                                   int32_t categoryId, const wxString& label,
                                                   ICategoryHeaderOwner* owner,
                                                   CCollapsable::EraseCallback eraseCallback,
                                                   void* userData, const wxPoint& pos,
                                                   const wxSize& size) {
    Create(parent, id, categoryId, label, owner, eraseCallback, userData, pos, size);
}
CCollapsableHeaderForVLO::~CCollapsableHeaderForVLO() {}
bool CCollapsableHeaderForVLO::Enable(bool) { return false; }
void CCollapsableHeaderForVLO::Release() {}
void CCollapsableHeaderForVLO::SetState(int32_t state) { m_state = state; }
void CCollapsableHeaderForVLO::OnPaint(wxPaintEvent&) {}
void CCollapsableHeaderForVLO::OnSize(wxSizeEvent&) {}
bool CCollapsableHeaderForVLO::Create(wxWindow*, wxWindowID, int32_t, const wxString&,
                                      ICategoryHeaderOwner*, CCollapsable::EraseCallback, void*,
                                      const wxPoint&, const wxSize&) {
    return false;
}
bool CCollapsableHeaderForVLO::SetFlags(bool, bool, bool, bool) { return true; }
void CCollapsableHeaderForVLO::SetLabel(const wxString&) {}
bool CCollapsableHeaderForVLO::Select(bool) { return false; }
bool CCollapsableHeaderForVLO::HighLighting(bool) { return false; }
void CCollapsableHeaderForVLO::GetLabel(wxString& label) const { label = m_label; }
bool CCollapsableHeaderForVLO::CheckLabel(const wxString&) { return false; }
void CCollapsableHeaderForVLO::CloseLabelField(const wxString&) {}
void CCollapsableHeaderForVLO::SelectLabelField() {}
bool CCollapsableHeaderForVLO::IsNamed() const { return m_headerState != HEADER_UNNAMED; }
void CCollapsableHeaderForVLO::OnLeftDown(wxMouseEvent&) {}
void CCollapsableHeaderForVLO::OnLeftDoubleClick(wxMouseEvent&) {}
void CCollapsableHeaderForVLO::OnRightDown(wxMouseEvent&) {}
void CCollapsableHeaderForVLO::GetExpandButtonPosition(wxPoint&) {}
void CCollapsableHeaderForVLO::GetTrailingPosition(wxPoint&) {}
void CCollapsableHeaderForVLO::OnLabelClick(wxMouseEvent&) {}
void CCollapsableHeaderForVLO::OnLabelEnter(wxCommandEvent&) {}
void CCollapsableHeaderForVLO::OnLabelMaxLength(wxCommandEvent&) {}
bool CCollapsableHeaderForVLO::ChangeSkin() { return false; }
bool CCollapsableHeaderForVLO::ChangeLanguage() { return true; }
void CCollapsableHeaderForVLO::OnLabelKey(void*, const wxString&) {}
void CCollapsableHeaderForVLO::OnLabelLostFocus(void*) {}
void CCollapsableHeaderForVLO::OnMoveUpClick(void*, int32_t) {}
void CCollapsableHeaderForVLO::OnMoveDownClick(void*, int32_t) {}
void CCollapsableHeaderForVLO::OnPublishClick(void*, int32_t) {}
bool CCollapsableHeaderForVLO::IsLabelFieldShown() const { return false; }
void CCollapsableHeaderForVLO::SetHeaderState(int32_t) {}
bool CCollapsableHeaderForVLO::LoadSkinPictures() { return false; }
void CCollapsableHeaderForVLO::ApplyLook() {}
void CCollapsableHeaderForVLO::UpdatePublishButton() {}
void CCollapsableHeaderForVLO::ShowWarning(const wxString&) {}

}  // namespace vostrell
