#include "controls/SimpleButton.h"

#include "foundation/ImageHelpers.h"
#include "foundation/Trace.h"

#include <wx/dcbuffer.h>

namespace vostrell {

namespace {
const wchar_t kSource[] = L".\\Library\\CustomControls\\SimpleButton";
}

wxPoint SimpleButtonCorner(const wxPoint& centre, const wxSize& size) {
    // C++ division truncates toward zero, as the placement always has.
    int x = centre.x - size.x / 2;
    int y = centre.y - size.y / 2;
    if (x == -1) x = 0;
    if (y == -1) y = 0;
    return wxPoint(x, y);
}

wxBEGIN_EVENT_TABLE(CSimpleButton, wxWindow)
    EVT_PAINT(CSimpleButton::OnPaint)
    EVT_LEFT_UP(CSimpleButton::OnLeftUp)
wxEND_EVENT_TABLE()

CSimpleButton::CSimpleButton(wxWindow* parent, const wxPoint& centre, const wxBitmap& image,
                             const wxColour& background, SimpleButtonCallback callback,
                             void* owner, int32_t data) {
    Create(parent, centre, image, background, callback, owner, data);
}

CSimpleButton::~CSimpleButton() = default;

bool CSimpleButton::Create(wxWindow* parent, const wxPoint& centre, const wxBitmap& image,
                           const wxColour& background, SimpleButtonCallback callback,
                           void* owner, int32_t data) {
    VTRACE_SCOPE(kSource, L"CSimpleButton::Create");
    if (m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CSimpleButton::Create -> The Object is now initialized"));
    if (!parent)
        VTRACE_RETURN_MSG(false, wxT("CSimpleButton::Create -> The parent can't be NULL"));
    const wxSize size = image.IsOk() ? image.GetSize() : wxSize(0, 0);
    // Painted whole here: no system background erase.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, wxID_ANY, SimpleButtonCorner(centre, size), size, 0,
                          wxT("panel")))
        VTRACE_RETURN_MSG(false,
                          wxT("CSimpleButton::Create -> Calling to the method wxWindow::Create"));
    m_image = image;
    m_greyImage = ConvertBitmapToGrey(image);
    m_background = background;
    m_callback = callback;
    m_owner = owner;
    m_data = data;
    m_bInitialized = true;
    VTRACE_RETURN_MSG(true, wxString());
}

bool CSimpleButton::SetImage(const wxBitmap& image) {
    VTRACE_SCOPE(kSource, L"CSimpleButton::SetImage");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CSimpleButton::SetImage -> The Object is not initialized"));
    if (&image != &m_image) m_image = image;
    m_greyImage = ConvertBitmapToGrey(m_image);
    VTRACE_RETURN_MSG(true, wxString());
}

bool CSimpleButton::SetBackgroundImage(const wxBitmap& pattern) {
    m_pattern = pattern;
    if (m_bInitialized) Refresh(true, nullptr);
    return true;
}

void CSimpleButton::PaintOn(wxDC& dc) {
    const wxSize client = GetClientSize();
    wxBrush brush = m_pattern.IsOk() ? wxBrush(m_pattern) : wxBrush(m_background);
    dc.SetBrush(brush);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, client.x, client.y);
    const wxBitmap& picture = IsEnabled() ? m_image : m_greyImage;
    if (picture.IsOk()) dc.DrawBitmap(picture, 0, 0, true);
}

void CSimpleButton::OnPaint(wxPaintEvent& event) {
    wxAutoBufferedPaintDC dc(this);
    PaintOn(dc);
    event.Skip();
}

void CSimpleButton::OnLeftUp(wxMouseEvent&) {
    // Any release over the window counts as a click; the event stops here.
    if (m_callback && m_owner) m_callback(m_owner, m_data);
}

}  // namespace vostrell
