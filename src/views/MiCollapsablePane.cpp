#include "views/MiCollapsablePane.h"

#include "controls/SimpleButton.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "model/CategoriesManager.h"
#include "views/CollapsableHeaderForVLO.h"
#include "views/ViewsFrame.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <cstdint>
#include <limits>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Interface\\MiCollapsablePane";

// Reads a part of a product reference as strtol does in base 10: leading
// blanks, one sign, then digits up to the first other character; nothing
// read gives 0, and values beyond 32 bits are clamped.
int32_t ReadReferenceNumber(const wxString& part) {
    size_t i = 0;
    const size_t n = part.length();
    while (i < n && wxIsspace(part[i])) ++i;
    bool negative = false;
    if (i < n && (part[i] == wxT('+') || part[i] == wxT('-'))) {
        negative = part[i] == wxT('-');
        ++i;
    }
    int64_t value = 0;
    const int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < n && part[i] >= wxT('0') && part[i] <= wxT('9'); ++i) {
        value = value * 10 + (part[i] - wxT('0'));
        if (value > limit) value = limit;  // saturated; the rest cannot bring it back
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

wxColour CentreColour(const wxBitmap& picture) {
    if (!picture.IsOk()) return wxColour();
    const wxImage image = picture.ConvertToImage();
    const int x = static_cast<int>(image.GetWidth() * 0.5);
    const int y = static_cast<int>(image.GetHeight() * 0.5);
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

wxString MakeProductReference(int32_t categoryId, int32_t productId) {
    return wxString::Format(wxT("%d-%d"), categoryId, productId);
}

void ParseProductReference(const wxString& text, int32_t& categoryId, int32_t& productId) {
    const int dash = text.Find(wxT('-'));
    if (dash == wxNOT_FOUND) {
        categoryId = ReadReferenceNumber(text);
        productId = 0;
        return;
    }
    categoryId = ReadReferenceNumber(text.Left(dash));
    productId = ReadReferenceNumber(text.Mid(dash + 1));
}

bool IsProductReference(const wxString& text) {
    const int dash = text.Find(wxT('-'));
    if (dash == wxNOT_FOUND) return false;
    const auto isId = [](const wxString& part) {
        if (part.empty() || part.length() > 10) return false;
        for (const wxUniChar c : part)
            if (c < wxT('0') || c > wxT('9')) return false;
        unsigned long long value = 0;
        return part.ToULongLong(&value) && value <= std::numeric_limits<int32_t>::max();
    };
    return isId(text.Left(dash)) && isId(text.Mid(dash + 1));
}

// ---------------------------------------------------------------------------
// Drop target

CCollapsableDropTarget::CCollapsableDropTarget(DropCallback callback, void* userData)
    : m_callback(callback), m_userData(userData) {}

wxDragResult CCollapsableDropTarget::OnDragOver(wxCoord, wxCoord, wxDragResult proposed) {
    return (m_callback && m_userData) ? proposed : wxDragNone;
}

bool CCollapsableDropTarget::OnDropText(wxCoord x, wxCoord y, const wxString& text) {
    if (!m_callback || !m_userData) return false;
    // Text dragged in from elsewhere is not taken for a product.
    if (!IsProductReference(text)) return false;
    int32_t categoryId = 0, productId = 0;
    ParseProductReference(text, categoryId, productId);
    m_callback(m_userData, categoryId, productId, x, y);
    return true;
}

// ---------------------------------------------------------------------------
// Generic header strip

wxBEGIN_EVENT_TABLE(CCollapsableHeader, wxPanel)
    EVT_PAINT(CCollapsableHeader::OnPaintEvent)
    EVT_SIZE(CCollapsableHeader::OnSizeEvent)
wxEND_EVENT_TABLE()

CCollapsableHeader::CCollapsableHeader() = default;

CCollapsableHeader::~CCollapsableHeader() { CCollapsableHeader::Release(); }

bool CCollapsableHeader::Enable(bool enable) {
    m_bDisabledLook = !enable;
    SetState(m_state);
    Refresh();
    return true;
}

bool CCollapsableHeader::Create(wxWindow* parent, wxWindowID id, const wxString& label,
                                const wxBitmap& enabledBackground,
                                const wxBitmap& disabledBackground,
                                const wxBitmap& selectedBackground,
                                const wxBitmap& highlightedBackground,
                                const wxBitmap& expandedEnabled, const wxBitmap& expandedDisabled,
                                const wxBitmap& collapsedEnabled,
                                const wxBitmap& collapsedDisabled, const wxBitmap& borderPicture,
                                const wxPoint& pos, const wxSize& size) {
    Release();
    if (!enabledBackground.IsOk() || !disabledBackground.IsOk() || !expandedEnabled.IsOk() ||
        !expandedDisabled.IsOk() || !collapsedEnabled.IsOk() || !collapsedDisabled.IsOk())
        return false;
    // Painted whole in OnPaint: no system background erase.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!GetHandle() &&
        !wxPanel::Create(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER, wxT("panel")))
        return false;
    const wxSize strip(GetSize().x, enabledBackground.GetHeight());
    SetSize(strip);
    SetMinSize(strip);

    m_callback = nullptr;
    m_callbackData = nullptr;
    m_pLabelFont = new wxFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD,
                              false, wxEmptyString);
    m_label = label;
    m_enabledBackground = enabledBackground;
    m_disabledBackground = disabledBackground;
    m_selectedBackground = selectedBackground;
    m_highlightedBackground = highlightedBackground;
    m_expandedEnabled = expandedEnabled;
    m_expandedDisabled = expandedDisabled;
    m_collapsedEnabled = collapsedEnabled;
    m_collapsedDisabled = collapsedDisabled;
    m_currentButton = expandedEnabled;
    m_enabledColour = CentreColour(enabledBackground);
    m_disabledColour = CentreColour(disabledBackground);
    m_selectedColour = CentreColour(selectedBackground);
    m_highlightedColour = CentreColour(highlightedBackground);
    m_borderColour = CentreColour(borderPicture);

    wxPoint corner(0, 0);
    GetButtonPosition(corner);
    if (!m_pButton) {
        m_pButton = new CSimpleButton(this, wxPoint(0, 0), m_currentButton,
                                      wxColour(255, 0, 255), &CCollapsableHeader::OnButtonClick,
                                      this, 0);
    } else {
        m_pButton->SetImage(m_currentButton);
        m_pButton->SetSize(m_currentButton.GetSize());
    }
    m_pButton->Move(corner);

    m_bDisabledLook = false;
    SetState(1);
    m_bHeaderInitialized = true;
    return true;
}

void CCollapsableHeader::Release() {
    m_bHeaderInitialized = false;
    m_callback = nullptr;
    m_callbackData = nullptr;
    delete m_pLabelFont;
    m_pLabelFont = nullptr;
}

bool CCollapsableHeader::SetCallback(StateCallback callback, void* userData) {
    if (!m_bHeaderInitialized) return false;
    m_callback = callback;
    m_callbackData = userData;
    return true;
}

int32_t CCollapsableHeader::GetState() const { return m_state; }

void CCollapsableHeader::SetState(int32_t state) {
    m_state = state;
    const wxBitmap& picture =
        state == 1 ? (m_bDisabledLook ? m_expandedDisabled : m_expandedEnabled)
                   : (m_bDisabledLook ? m_collapsedDisabled : m_collapsedEnabled);
    m_currentButton = picture;
    if (m_pButton) {
        m_pButton->SetImage(m_currentButton);
        m_pButton->SetBackgroundImage(m_bDisabledLook ? m_disabledBackground
                                                      : m_enabledBackground);
        m_pButton->Refresh();
    }
    Refresh();
}

void CCollapsableHeader::OnButtonClick(void* data, int32_t) {
    CCollapsableHeader* header = static_cast<CCollapsableHeader*>(data);
    if (!header || header->m_bDisabledLook) return;
    const int32_t newState = header->m_state == 1 ? 0 : 1;
    if (header->m_callback) header->m_callback(newState, header->m_callbackData);
    header->SetState(newState);
}

void CCollapsableHeader::PaintHeader(wxDC& dc) {
    const wxSize size = GetSize();
    wxWindow* parent = GetParent();
    dc.SetBackground(parent ? wxBrush(parent->GetBackgroundColour()) : *wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(m_bDisabledLook ? m_disabledColour : m_enabledColour, 1));
    dc.SetBrush(wxBrush(m_bDisabledLook ? m_disabledBackground : m_enabledBackground));
    dc.DrawRoundedRectangle(0, 0, size.x, size.y, 4.0);
    if (m_pLabelFont) dc.SetFont(*m_pLabelFont);
    dc.SetTextForeground(m_bDisabledLook ? m_enabledColour : wxColour(9, 0, 0));
    // A Hebrew or Arabic word in a Latin name keeps the number after it in place.
    dc.DrawLabel(IsolateRightToLeftRuns(m_label), wxRect(10, 0, size.x - 19, size.y + 1),
                 wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}

void CCollapsableHeader::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    if (!m_bHeaderInitialized) return;
    PaintHeader(dc);
}

void CCollapsableHeader::OnSize(wxSizeEvent&) {
    if (!m_bHeaderInitialized) return;
    wxPoint corner(0, 0);
    GetButtonPosition(corner);
    if (m_pButton) m_pButton->Move(corner);
    Refresh();
}

void CCollapsableHeader::GetButtonPosition(wxPoint& position) {
    if (!m_currentButton.IsOk()) return;
    const wxSize size = GetSize();
    position.x = size.x - m_currentButton.GetWidth() - 10;
    position.y = size.y / 2 - m_currentButton.GetHeight() / 2;
}

// ---------------------------------------------------------------------------
// Pane

CCollapsable::CCollapsable() = default;

CCollapsable::~CCollapsable() {
    if (m_bInitialized) {
        if (m_pHeader) m_pHeader->Destroy();
        if (m_pContainer) {
            // The thumbnails first, oldest first, each found at the head of
            // the list: the toolkit's own teardown of a window's children
            // walks the whole list after each one, quadratic for a group of
            // 1,500 products.
            while (!m_pContainer->GetChildren().empty())
                m_pContainer->GetChildren().front()->Destroy();
            m_pContainer->Destroy();
        }
    }
}

bool CCollapsable::Create(wxWindow* parent, int32_t categoryId, const wxString& label,
                          ICategoryHeaderOwner* categoryPanel, EraseCallback eraseCallback,
                          DropCallback dropCallback, ClickCallback leftClickCallback,
                          ClickCallback rightClickCallback, void* userData, const wxPoint& pos,
                          const wxSize& size, const wxSize& containerSize) {
    if (m_bInitialized) {
        if (m_pHeader) m_pHeader->Destroy();
        if (m_pContainer) m_pContainer->Destroy();
        m_pHeader = nullptr;
        m_pContainer = nullptr;
        m_bInitialized = false;
    }
    if (!GetHandle()) wxPanel::Create(parent, wxID_ANY, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER,
                                      wxT("panel"));
    SetBackgroundColour(wxColour(255, 255, 255));
    // The height follows the header and the container (a size of 0 given at
    // creation would otherwise pin it in the item list's sizer).
    SetMinSize(wxDefaultSize);
    m_categoryId = categoryId;
    m_pParent = parent;

    m_pOuterSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_pOuterSizer);  // deletes a former one

    m_pHeader = new CCollapsableHeaderForVLO(this, wxID_ANY, categoryId, label, categoryPanel,
                                             eraseCallback, userData);
    m_pHeader->SetCallback(&CCollapsable::OnHeaderToggle, this);
    m_pHeader->Enable(false);
    m_pOuterSizer->Add(m_pHeader, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

    m_pInnerSizer = new wxBoxSizer(wxVERTICAL);
    m_pOuterSizer->Add(m_pInnerSizer, 0, wxEXPAND, 0);

    m_pContainer = new wxWindow(this, wxID_ANY, pos, size, 0, wxT("panel"));
    m_pContainer->Bind(wxEVT_LEFT_DOWN, &CCollapsable::OnContainerLeftDown, this);
    m_pContainer->Bind(wxEVT_RIGHT_DOWN, &CCollapsable::OnContainerRightDown, this);
    m_pContainer->SetDropTarget(new CCollapsableDropTarget(&CCollapsable::OnDropForward, this));
    m_pInnerSizer->Add(m_pContainer, 0, wxEXPAND, 0);

    SetInternalHeight(containerSize.y);

    m_dropCallback = dropCallback;
    m_leftClickCallback = leftClickCallback;
    m_rightClickCallback = rightClickCallback;
    m_userData = userData;
    m_bInitialized = true;
    return true;
}

void CCollapsable::SetInternalHeight(int32_t height) {
    if (!m_pContainer) return;
    const wxSize minimum = m_pContainer->GetMinSize();
    if (minimum.y == height && minimum.x == 0) return;
    // No width of its own: the list's width decides how many thumbnails a
    // row holds. Left unset, the container would ask for the width it was
    // created with, wider than the list at the frame's least width, and the
    // header's tools at its right end would be cut off.
    m_pContainer->SetMinSize(wxSize(0, height));
    InvalidateBestSize();
    NudgeParentSize();
}

void CCollapsable::NudgeParentSize() {
    // Growing the parent by a pixel and back makes it lay its children out
    // again with the pane's new height.
    wxWindow* parent = m_pParent ? m_pParent : GetParent();
    if (!parent) return;
    const wxSize size = parent->GetSize();
    parent->SetSize(wxSize(size.x + 1, size.y + 1));
    const wxSize grown = parent->GetSize();
    parent->SetSize(wxSize(grown.x - 1, grown.y - 1));
    // A top-level parent takes its new size from the window manager later;
    // lay it out now so the pane does not wait for it.
    if (parent->GetSizer()) parent->Layout();
}

bool CCollapsable::Collapse(int32_t state) {
    VTRACE_SCOPE(kSource, L"CCollapsable::Collapse");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CCollapsable::Collapse -> The Object is not initialized"));
    if (state == 0 || state == 1) {
        m_pOuterSizer->Show(m_pInnerSizer, state == 1, state == 0);
        InvalidateBestSize();
        Layout();
        NudgeParentSize();
        m_pHeader->SetState(state);
        CCategoriesManager::GetInstance()->SetExpandCollapse(m_categoryId, state);
    }
    VTRACE_RETURN(true);
}

bool CCollapsable::Collapse() {
    VTRACE_SCOPE(kSource, L"CCollapsable::Collapse");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CCollapsable::Collapse -> The Object is not initialized"));
    switch (m_pHeader->GetState()) {
        case 0:
            VTRACE_RETURN(Collapse(1));
        case 1:
            VTRACE_RETURN(Collapse(0));
        default:
            VTRACE_RETURN(false);
    }
}

bool CCollapsable::IsExpanded() const {
    return m_bInitialized && m_pContainer && m_pContainer->IsShown();
}

bool CCollapsable::SelectLabelField() {
    VTRACE_SCOPE(kSource, L"CCollapsable::SelectLabelField");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false,
                          wxT("CCollapsable::SelectLabelField -> The Object is not initialized"));
    m_pHeader->SelectLabelField();
    VTRACE_RETURN(true);
}

bool CCollapsable::SkinChange() {
    VTRACE_SCOPE(kSource, L"CCollapsable::SkinChange");
    if (m_pHeader) m_pHeader->ChangeSkin();
    VTRACE_RETURN(true);
}

bool CCollapsable::LanguageChange() {
    VTRACE_SCOPE(kSource, L"CCollapsable::LanguageChange");
    if (m_pHeader) m_pHeader->ChangeLanguage();
    VTRACE_RETURN(true);
}

bool CCollapsable::SetFlags(int32_t expandState, bool enabled, bool selected, bool highlighted,
                            bool published) {
    VTRACE_SCOPE(kSource, L"CCollapsable::SetFlags");
    Collapse(expandState);
    if (!m_pHeader || !m_pHeader->SetFlags(enabled, selected, highlighted, published))
        VTRACE_RETURN_MSG(false, wxT("CCollapsable::SetFlags -> Calling to the method SetFlags"));
    VTRACE_RETURN(true);
}

bool CCollapsable::ChangeLabel(const wxString& label) {
    VTRACE_SCOPE(kSource, L"CCollapsable::ChangeLabel");
    if (!m_pHeader)
        VTRACE_RETURN_MSG(false, wxT("CCollapsable::ChangeLabel -> Calling to the method SetLabel"));
    m_pHeader->SetLabel(label);
    VTRACE_RETURN(true);
}

bool CCollapsable::GetInternalWindow(wxWindow*& window) {
    VTRACE_SCOPE(kSource, L"CCollapsable::GetInternalWindow");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false,
                          wxT("CCollapsable::GetInternalWindow -> The Object is not initialized"));
    window = m_pContainer;
    VTRACE_RETURN(true);
}

bool CCollapsable::SetFocusToContainer() {
    VTRACE_SCOPE(kSource, L"CCollapsable::SetFocusToContainer");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false,
                          wxT("CCollapsable::SetFocusToContainer -> The Object is not initialized"));
    m_pContainer->SetFocus();
    VTRACE_RETURN(true);
}

bool CCollapsable::Enable(bool enable) {
    if (m_pHeader) m_pHeader->Enable(enable);
    return true;
}

void CCollapsable::OnHeaderToggle(int32_t newState, void* pane) {
    if (pane) static_cast<CCollapsable*>(pane)->Collapse(newState);
}

void CCollapsable::OnDropForward(void* data, int32_t categoryId, int32_t productId, int32_t x,
                                 int32_t y) {
    CCollapsable* pane = static_cast<CCollapsable*>(data);
    if (pane && pane->m_dropCallback && pane->m_userData)
        pane->m_dropCallback(pane->m_userData, categoryId, productId, pane->m_categoryId, x, y);
}

void CCollapsable::OnContainerLeftDown(wxMouseEvent&) {
    m_pContainer->SetFocus();
    if (ViewsValidationWarningPending()) return;
    if (m_leftClickCallback && m_userData) m_leftClickCallback(m_userData, m_categoryId);
}

void CCollapsable::OnContainerRightDown(wxMouseEvent&) {
    m_pContainer->SetFocus();
    if (ViewsValidationWarningPending()) return;
    if (m_leftClickCallback && m_userData) m_leftClickCallback(m_userData, m_categoryId);
    if (m_rightClickCallback && m_userData) m_rightClickCallback(m_userData, m_categoryId);
}

}  // namespace vostrell
