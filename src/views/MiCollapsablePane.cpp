#include "views/MiCollapsablePane.h"

#include "views/CollapsableHeaderForVLO.h"

#include <climits>
#include <cstdlib>

namespace vostrell {

wxString MakeProductReference(int32_t categoryId, int32_t productId) {
    return wxString::Format(wxT("%d-%d"), categoryId, productId);
}

void ParseProductReference(const wxString&, int32_t& categoryId, int32_t& productId) {
    categoryId = 0;
    productId = 0;
}

CCollapsableDropTarget::CCollapsableDropTarget(DropCallback callback, void* userData)
    : m_callback(callback), m_userData(userData) {}

wxDragResult CCollapsableDropTarget::OnDragOver(wxCoord, wxCoord, wxDragResult proposed) {
    return (m_callback && m_userData) ? proposed : wxDragNone;
}

bool CCollapsableDropTarget::OnDropText(wxCoord, wxCoord, const wxString&) { return false; }

wxBEGIN_EVENT_TABLE(CCollapsableHeader, wxPanel)
    EVT_PAINT(CCollapsableHeader::OnPaintEvent)
    EVT_SIZE(CCollapsableHeader::OnSizeEvent)
wxEND_EVENT_TABLE()

CCollapsableHeader::CCollapsableHeader() = default;
CCollapsableHeader::~CCollapsableHeader() {}
bool CCollapsableHeader::Enable(bool) { return true; }
bool CCollapsableHeader::Create(wxWindow*, wxWindowID, const wxString&, const wxBitmap&,
                                const wxBitmap&, const wxBitmap&, const wxBitmap&,
                                const wxBitmap&, const wxBitmap&, const wxBitmap&,
                                const wxBitmap&, const wxBitmap&, const wxPoint&, const wxSize&) {
    return false;
}
void CCollapsableHeader::Release() {}
bool CCollapsableHeader::SetCallback(StateCallback, void*) { return false; }
int32_t CCollapsableHeader::GetState() const { return m_state; }
void CCollapsableHeader::SetState(int32_t state) { m_state = state; }
void CCollapsableHeader::OnPaint(wxPaintEvent&) {}
void CCollapsableHeader::OnSize(wxSizeEvent&) {}
void CCollapsableHeader::GetButtonPosition(wxPoint&) {}
void CCollapsableHeader::OnButtonClick(void*, int32_t) {}
void CCollapsableHeader::PaintHeader(wxDC&) {}

CCollapsable::CCollapsable() = default;
CCollapsable::~CCollapsable() {}
bool CCollapsable::Create(wxWindow*, int32_t, const wxString&, ICategoryHeaderOwner*,
                          EraseCallback, DropCallback, ClickCallback, ClickCallback, void*,
                          const wxPoint&, const wxSize&, const wxSize&) {
    return false;
}
bool CCollapsable::Collapse(int32_t) { return false; }
bool CCollapsable::Collapse() { return false; }
void CCollapsable::SetInternalHeight(int32_t) {}
bool CCollapsable::SelectLabelField() { return false; }
bool CCollapsable::SkinChange() { return true; }
bool CCollapsable::LanguageChange() { return true; }
bool CCollapsable::SetFlags(int32_t, bool, bool, bool, bool) { return false; }
bool CCollapsable::ChangeLabel(const wxString&) { return false; }
bool CCollapsable::GetInternalWindow(wxWindow*&) { return false; }
bool CCollapsable::SetFocusToContainer() { return false; }
bool CCollapsable::Enable(bool) { return true; }
bool CCollapsable::IsExpanded() const { return false; }
void CCollapsable::OnHeaderToggle(int32_t, void*) {}
void CCollapsable::OnDropForward(void*, int32_t, int32_t, int32_t, int32_t) {}
void CCollapsable::OnContainerLeftDown(wxMouseEvent&) {}
void CCollapsable::OnContainerRightDown(wxMouseEvent&) {}
void CCollapsable::NudgeParentSize() {}

}  // namespace vostrell
