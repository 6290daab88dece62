#include "controls/CustomToolBar.h"

#include "foundation/ImageHelpers.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/utils.h>

#include <cstdlib>

namespace vostrell {

namespace {

const wxColour kBorderLine(157, 157, 157);
const wxColour kSelectedEdge(200, 200, 200);
const wxColour kDisabledLabel(128, 128, 128);
const wxColour kPressedLabel(192, 192, 192);

// An arithmetic shift: halves toward minus infinity, like the layout always did.
int HalfFloor(int value) { return value >> 1; }

wxColour BackgroundOf(const wxWindow* window) {
    if (!window) return *wxWHITE;
    wxColour colour = window->GetBackgroundColour();
    return colour.IsOk() ? colour : *wxWHITE;
}

}  // namespace

// ------------------------------------------------------------ plain helpers

wxSize ToolBarButtonDefaultSize(const wxSize& pictureSize) {
    return wxSize(68, pictureSize.GetHeight() + 23);
}

ToolBarPicture ToolBarButtonState::BasePicture(bool enabled) const {
    if (!enabled) return ToolBarPicture::Disabled;
    if (hovered && pressed) return ToolBarPicture::Selected;
    if (hovered) return ToolBarPicture::Hover;
    return ToolBarPicture::Normal;
}

wxColour ToolBarButtonState::BaseLabelColour(bool enabled) const {
    if (!enabled) return kDisabledLabel;
    if (hovered && pressed) return kPressedLabel;
    return *wxBLACK;
}

ToolBarPicture ToolBarButtonState::TabPicture(bool enabled) const {
    if (enabled) return ToolBarPicture::Disabled;
    return hovered ? ToolBarPicture::Selected : ToolBarPicture::Hover;
}

wxColour ToolBarButtonColours::AccentStep(const wxColour& fill, const wxColour& frame) {
    auto step = [](int a, int b) { return static_cast<unsigned char>(std::abs(a - b) / 1.5); };
    return wxColour(step(fill.Red(), frame.Red()), step(fill.Green(), frame.Green()),
                    step(fill.Blue(), frame.Blue()));
}

wxColour ToolBarButtonColours::Accent(const wxColour& frame, const wxColour& step) {
    auto add = [](int a, int b) { return static_cast<unsigned char>((a + b) % 256); };
    return wxColour(add(frame.Red(), step.Red()), add(frame.Green(), step.Green()),
                    add(frame.Blue(), step.Blue()));
}

int ToolBarButtonLayout::PictureX(int clientWidth, int pictureWidth) const {
    return HalfFloor(clientWidth - pictureWidth);
}

wxRect ToolBarButtonLayout::LabelRect(int clientWidth, int pictureHeight) const {
    return wxRect(0, gap + pictureTop + pictureHeight, clientWidth, labelHeight);
}

int ToolBarButtonLayout::LabelLines(const wxString& label) {
    if (label.empty()) return 0;
    return 1 + static_cast<int>(label.Freq(wxT('\n')));
}

int ToolBarButtonLayout::TabPictureY(int clientHeight, int pictureHeight,
                                     const wxString& label) const {
    const int lines = LabelLines(label);
    const int block = lines > 0 ? lines * labelHeight + gap : 0;
    const int y = HalfFloor(clientHeight - block - extraHeight - pictureTop - pictureHeight);
    return y > 0 ? y : 0;
}

wxRect ToolBarButtonLayout::TabLabelRect(int clientWidth, int pictureY, int pictureHeight) const {
    return wxRect(0, gap + pictureTop + pictureY + pictureHeight, clientWidth, labelHeight);
}

// ------------------------------------------------------------ the tool bar

wxIMPLEMENT_DYNAMIC_CLASS(CCustomToolBar, wxPanel);

CCustomToolBar::CCustomToolBar() = default;

CCustomToolBar::CCustomToolBar(wxWindow* parent, const wxString& name, int orientation)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, name) {
    Init(orientation);
}

CCustomToolBar::~CCustomToolBar() {
    // The panel destroys its sizers and buttons.
    m_nOrientation = TOOLBAR_UNSET;
}

void CCustomToolBar::Init(int orientation) {
    if (m_nOrientation > 0) return;
    m_nOrientation = orientation;
    if (orientation == TOOLBAR_HORIZONTAL) {
        m_pOuter = new wxGridSizer(1, 2, 0, 0);
        SetSizer(m_pOuter);
        m_pGroup1 = new wxBoxSizer(wxHORIZONTAL);
        m_pOuter->Add(m_pGroup1, 0, 0);
        m_pGroup2 = new wxBoxSizer(wxHORIZONTAL);
        m_pOuter->Add(m_pGroup2, 0, wxALIGN_RIGHT);
    } else if (orientation == TOOLBAR_VERTICAL) {
        wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
        SetSizer(outer);
        m_pGroup1 = new wxBoxSizer(wxVERTICAL);
        outer->Add(m_pGroup1, 0, 0);
        outer->AddStretchSpacer(1);
        m_pGroup2 = new wxBoxSizer(wxVERTICAL);
        outer->Add(m_pGroup2, 0, wxALIGN_RIGHT);
    }
    Fit();
}

CCustomToolBarBtn* CCustomToolBar::AddButton(CCustomToolBar* toolBar, CCustomToolBarBtn* button,
                                             const wxBitmap& normal, const wxString& label,
                                             int placement, const wxBitmap& disabled,
                                             const wxBitmap& hover, const wxSize& size,
                                             bool gradient) {
    if (!button) return nullptr;
    if (!toolBar || !button->Create(toolBar, normal, label, size, wxT("button"))) {
        delete button;
        return nullptr;
    }
    button->SetBitmapDisabled(disabled);
    button->SetBitmapHover(hover);
    button->SetGradient(gradient);
    button->UpdateBuffer();
    if (toolBar->m_nOrientation == TOOLBAR_HORIZONTAL && toolBar->m_pGroup1) {
        if (placement == 0)
            toolBar->m_pGroup1->Add(button, 0, 0);
        else
            toolBar->m_pGroup2->Insert(0, button, 0, 0);  // the group itself sits right
        button->Lower();
    } else if (toolBar->m_pGroup1) {
        // The placement doubles as the item's sizer flags; the bit that now
        // means "reserve room while hidden" was no flag when that was chosen.
        toolBar->m_pGroup1->Add(button, 0, placement & ~wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    }
    ++toolBar->m_nButtons;
    return button;
}

CCustomToolBarBtn* CCustomToolBar::FindButton(CCustomToolBar* toolBar, int id) {
    if (!toolBar) return nullptr;
    for (wxSizer* group : {static_cast<wxSizer*>(toolBar->m_pGroup1),
                           static_cast<wxSizer*>(toolBar->m_pGroup2)}) {
        if (!group) continue;
        for (wxSizerItem* item : group->GetChildren()) {
            wxWindow* window = item->GetWindow();
            if (window && window->GetId() == id) return dynamic_cast<CCustomToolBarBtn*>(window);
        }
    }
    return nullptr;
}

wxBEGIN_EVENT_TABLE(PaintableCustomToolBar, CCustomToolBar)
    EVT_PAINT(PaintableCustomToolBar::OnPaint)
wxEND_EVENT_TABLE()

PaintableCustomToolBar::PaintableCustomToolBar(wxWindow* parent, const wxString& name,
                                               int orientation)
    : CCustomToolBar(parent, name, orientation) {}

void PaintableCustomToolBar::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (m_nOrientation == TOOLBAR_HORIZONTAL) {
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(*wxWHITE_PEN);
        dc.DrawRectangle(0, 0, size.x, size.y);
        dc.SetPen(wxPen(kBorderLine));
        dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
    } else if (m_nOrientation == TOOLBAR_VERTICAL) {
        dc.SetPen(wxPen(kBorderLine));
        dc.DrawLine(size.x - 1, 0, size.x - 1, size.y - 2);
    }
}

// ------------------------------------------------------------ the buttons

wxIMPLEMENT_DYNAMIC_CLASS(CCustomToolBarBtn, wxControl);

wxBEGIN_EVENT_TABLE(CCustomToolBarBtn, wxControl)
    EVT_PAINT(CCustomToolBarBtn::OnPaint)
    EVT_ENTER_WINDOW(CCustomToolBarBtn::OnMouseEnterLeave)
    EVT_LEAVE_WINDOW(CCustomToolBarBtn::OnMouseEnterLeave)
    EVT_LEFT_DOWN(CCustomToolBarBtn::OnLeftDown)
    EVT_LEFT_UP(CCustomToolBarBtn::OnLeftUp)
wxEND_EVENT_TABLE()

CCustomToolBarBtn::CCustomToolBarBtn() = default;

CCustomToolBarBtn::~CCustomToolBarBtn() = default;

bool CCustomToolBarBtn::Create(wxWindow* parent, const wxBitmap& normal, const wxString& label,
                               const wxSize& size, const wxString& name) {
    if (!parent || !normal.IsOk()) return false;
    m_createSize = size == wxDefaultSize ? ToolBarButtonDefaultSize(normal.GetSize()) : size;
    m_state = ToolBarButtonState();
    m_bGradient = true;
    m_layout = ToolBarButtonLayout();

    // The whole window is painted here: no system background erase.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, wxID_ANY, wxDefaultPosition, m_createSize, wxBORDER_NONE,
                           wxDefaultValidator, name))
        return false;
    SetMinSize(m_createSize);

    m_label = label;
    m_bmpNormal = normal;
    m_bmpGrey = ConvertBitmapToGrey(normal);
    m_font = wxFont(wxFontInfo(m_layout.labelHeight).Family(wxFONTFAMILY_SWISS));
    SetFont(m_font);

    const wxSize client = GetClientSize();
    m_nClientWidth = client.x > 0 ? client.x : m_createSize.x;
    m_nClientHeight = client.y > 0 ? client.y : m_createSize.y;
    const wxColour background = BackgroundOf(parent);
    m_backgroundBrush = wxBrush(background, wxBRUSHSTYLE_SOLID);
    m_backgroundPen = wxPen(background, 1, wxPENSTYLE_SOLID);
    m_nPictureWidth = normal.GetWidth();
    m_nPictureHeight = normal.GetHeight();
    m_nPictureX = m_layout.PictureX(m_nClientWidth, m_nPictureWidth);
    m_labelRect = m_layout.LabelRect(m_nClientWidth, m_nPictureHeight);
    m_pressedBrush = wxBrush(ToolBarButtonColours::PressedFill(), wxBRUSHSTYLE_SOLID);
    m_hoverBrush = wxBrush(ToolBarButtonColours::HoverFill(), wxBRUSHSTYLE_SOLID);
    m_framePen = wxPen(ToolBarButtonColours::Frame(), 1, wxPENSTYLE_SOLID);
    m_pressedStep = ToolBarButtonColours::AccentStep(m_pressedBrush.GetColour(), m_framePen.GetColour());
    m_hoverStep = ToolBarButtonColours::AccentStep(m_hoverBrush.GetColour(), m_framePen.GetColour());
    m_buffer = wxBitmap(m_nClientWidth, m_nClientHeight);

    UpdateBuffer();
    return true;
}

void CCustomToolBarBtn::SetBitmapLabel(const wxBitmap& bitmap) {
    m_bmpNormal = bitmap;
    m_bmpGrey = ConvertBitmapToGrey(bitmap);
}

const wxBitmap& CCustomToolBarBtn::PictureFor(ToolBarPicture which) const {
    const wxBitmap* picture = &m_bmpNormal;
    switch (which) {
        case ToolBarPicture::Selected: picture = &m_bmpSelected; break;
        case ToolBarPicture::Hover: picture = &m_bmpHover; break;
        case ToolBarPicture::Disabled: picture = &m_bmpDisabled; break;
        case ToolBarPicture::Normal: break;
    }
    return picture->IsOk() ? *picture : m_bmpNormal;
}

void CCustomToolBarBtn::UpdateBuffer() {
    if (!m_buffer.IsOk()) return;
    wxMemoryDC dc(m_buffer);
    const bool enabled = IsEnabled();
    const int w = m_nClientWidth, h = m_nClientHeight;
    dc.SetBrush(m_backgroundBrush);
    dc.SetPen(m_backgroundPen);
    dc.DrawRectangle(0, 0, w, h);

    if (m_state.hovered && enabled) {
        dc.SetBrush(m_state.pressed ? m_pressedBrush : m_hoverBrush);
        dc.SetPen(m_framePen);
        dc.DrawRoundedRectangle(0, 0, w, h, 5.0);
        const wxColour accent = ToolBarButtonColours::Accent(
            m_framePen.GetColour(), m_state.pressed ? m_pressedStep : m_hoverStep);
        dc.SetPen(wxPen(accent));
        if (m_state.pressed)
            dc.DrawLine(4, 1, w - 4, 1);
        else
            dc.DrawLine(4, h - 2, w - 4, h - 2);  // the second row from the bottom
    }

    const ToolBarPicture which = m_state.BasePicture(enabled);
    const wxBitmap& picture = which == ToolBarPicture::Disabled && !m_bmpDisabled.IsOk() &&
                                      m_bmpGrey.IsOk()
                                  ? m_bmpGrey
                                  : PictureFor(which);
    dc.SetTextForeground(m_state.BaseLabelColour(enabled));
    if (picture.IsOk())
        dc.DrawBitmap(picture, m_nPictureX + m_state.PressShift(enabled), m_layout.pictureTop,
                      true);
    if (!m_label.empty()) {
        dc.SetFont(m_font);
        dc.DrawLabel(m_label, m_labelRect, wxALIGN_CENTER);
    }
    dc.SelectObject(wxNullBitmap);
}

void CCustomToolBarBtn::Draw(wxDC& dc) {
    if (m_buffer.IsOk()) dc.DrawBitmap(m_buffer, 0, 0, false);
}

void CCustomToolBarBtn::DrawTab(wxDC& dc, bool vertical) {
    const wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    const bool enabled = IsEnabled();
    const wxColour background = BackgroundOf(GetParent());
    dc.SetPen(wxPen(background));
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(0, 0, w, h);

    int x = m_layout.PictureX(w, m_nPictureWidth);
    const int y = m_layout.TabPictureY(h, m_nPictureHeight, m_label);
    x += m_state.PressShift(enabled);

    wxFont font = m_font;
    if (enabled) {
        dc.SetPen(wxPen(kBorderLine));
        if (vertical)
            dc.DrawLine(w - 1, 0, w - 1, h);
        else
            dc.DrawLine(0, h - 1, w, h - 1);
        font.SetWeight(wxFONTWEIGHT_NORMAL);
    } else {
        const wxRect client(0, 0, w, h);
        if (vertical) {
            if (m_bGradient) dc.GradientFillLinear(client, kSelectedEdge, *wxWHITE, wxRIGHT);
            dc.SetPen(wxPen(kBorderLine));
            dc.DrawLine(0, 0, w, 0);
            dc.DrawLine(0, 0, 0, h - 1);
            dc.DrawLine(0, h - 1, w, h - 1);
            dc.SetPen(wxPen(kSelectedEdge));
            dc.DrawLine(w - 1, 0, w - 1, h);
        } else {
            const wxWindow* book = GetParent() ? GetParent()->GetParent() : nullptr;
            dc.GradientFillLinear(client, BackgroundOf(book), *wxWHITE, wxUP);
            dc.SetPen(wxPen(kBorderLine));
            dc.DrawLine(0, 0, w, 0);
            dc.DrawLine(0, 0, 0, h - 1);
            dc.DrawLine(w - 1, 0, w - 1, h - 1);
            dc.SetPen(wxPen(kSelectedEdge));
            dc.DrawLine(0, h - 1, w, h - 1);
        }
        font.SetWeight(wxFONTWEIGHT_BOLD);
    }
    dc.SetTextForeground(*wxBLACK);

    const wxBitmap& picture = PictureFor(m_state.TabPicture(enabled));
    if (picture.IsOk()) dc.DrawBitmap(picture, x, y + m_layout.pictureTop, true);
    if (!m_label.empty()) {
        font.SetFamily(wxFONTFAMILY_SWISS);
        dc.SetFont(font);
        dc.DrawLabel(m_label, m_layout.TabLabelRect(w, y, m_nPictureHeight),
                     wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
    }
}

bool CCustomToolBarBtn::Show(bool show) {
    const bool changed = wxControl::Show(show);
    if (show && changed) {
        UpdateBuffer();
        Refresh();
    }
    return changed;
}

bool CCustomToolBarBtn::Enable(bool enable) {
    const bool changed = wxControl::Enable(enable);
    // A disabled window hears of no enter or leave, so the pointer may have
    // come or gone meanwhile: take the hover flag from where it is now, or
    // the inverting enter and leave would keep it the wrong way round.
    if (changed && enable && GetHandle())
        m_state.hovered = GetScreenRect().Contains(wxGetMousePosition());
    UpdateBuffer();
    Refresh();
    return changed;
}

void CCustomToolBarBtn::Refresh(bool, const wxRect*) { wxControl::Refresh(true, nullptr); }

void CCustomToolBarBtn::StateChanged() {
    if (!IsEnabled()) return;
    UpdateBuffer();
    Refresh();
}

void CCustomToolBarBtn::OnMouseEnterLeave(wxMouseEvent& event) {
    m_state.EnterOrLeave();
    StateChanged();
    event.Skip();
}

void CCustomToolBarBtn::OnLeftDown(wxMouseEvent& event) {
    m_state.LeftDown();
    StateChanged();
    event.Skip();
}

void CCustomToolBarBtn::OnLeftUp(wxMouseEvent& event) {
    // A click is a press and a release over the button, as with the
    // toolkit's own buttons.
    const bool click = m_state.pressed && IsEnabled() &&
                       wxRect(GetClientSize()).Contains(event.GetPosition());
    m_state.LeftUp();
    StateChanged();
    event.Skip();
    if (click) {
        wxCommandEvent command(wxEVT_BUTTON, GetId());
        command.SetEventObject(this);
        ProcessWindowEvent(command);
    }
}

void CCustomToolBarBtn::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    Draw(dc);
}

// ------------------------------------------------------------ tab looks

wxIMPLEMENT_DYNAMIC_CLASS(MyVerticalButton, CCustomToolBarBtn);
wxIMPLEMENT_DYNAMIC_CLASS(MyHorizontalButton, CCustomToolBarBtn);

CCustomToolBarBtn* MyVerticalButton::New(CCustomToolBar* toolBar, const wxBitmap& normal,
                                         const wxString& label, const wxBitmap& disabled,
                                         const wxBitmap& hover, const wxSize& size,
                                         bool gradient) {
    return CCustomToolBar::AddButton(toolBar, new MyVerticalButton, normal, label, 2, disabled,
                                     hover, size, gradient);
}

void MyVerticalButton::Draw(wxDC& dc) { DrawTab(dc, true); }

CCustomToolBarBtn* MyHorizontalButton::New(CCustomToolBar* toolBar, const wxBitmap& normal,
                                           const wxString& label, const wxBitmap& disabled,
                                           const wxBitmap& hover, const wxSize& size) {
    return CCustomToolBar::AddButton(toolBar, new MyHorizontalButton, normal, label, 0, disabled,
                                     hover, size, true);
}

void MyHorizontalButton::Draw(wxDC& dc) { DrawTab(dc, false); }

}  // namespace vostrell
