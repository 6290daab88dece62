#include "controls/ControlSwitch.h"

#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>

#include <algorithm>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\Interface\\ControlSwitch";
const int kLabelY = 45;
const int kCharWidth = 5;
// The least room between the two labels, and the smallest size their font
// steps down to when a translation is too long for its half.
const int kLabelGap = 4;
const int kLeastLabelPoints = 6;

wxString Message(const wchar_t* traceName, const wxString& text) {
    return wxString(traceName) + wxT(" -> ") + text;
}

// The description of every flip, as the undo menu shows it.
StepName FlipDescription() { return StepText("Change current view"); }

}  // namespace

SwitchLabelPositions ComputeSwitchLabelPositions(int clientWidth, const wxString& first,
                                                 const wxString& second) {
    const int half = clientWidth / 2;
    // A half pixel is rounded up.
    auto offset = [half](const wxString& label) {
        const int width = kCharWidth * static_cast<int>(label.length());
        return width > half ? 0 : (half - width + 1) / 2;
    };
    SwitchLabelPositions positions;
    positions.first = wxPoint(offset(first), kLabelY);
    positions.second = wxPoint(half + offset(second), kLabelY);
    return positions;
}

wxBEGIN_EVENT_TABLE(CControlSwitch, wxControl)
    EVT_PAINT(CControlSwitch::OnPaint)
    EVT_LEFT_UP(CControlSwitch::OnLeftUp)
    EVT_ENTER_WINDOW(CControlSwitch::OnMouseEnter)
    EVT_LEAVE_WINDOW(CControlSwitch::OnMouseLeave)
wxEND_EVENT_TABLE()

CControlSwitch::CControlSwitch(wxWindow* parent, wxBitmap* image, wxBitmap* imageDisabled,
                               wxBitmap* imageOver, wxBitmap* imageDisabledOver,
                               const wxString& firstLabel, const wxString& secondLabel,
                               const wxString& tooltip, ControlSwitchCallback callback,
                               void* callbackData) {
    Create(parent, image, imageDisabled, imageOver, imageDisabledOver, firstLabel, secondLabel,
           tooltip, callback, callbackData);
}

// The pictures stay the caller's; the undo side frees its records.
CControlSwitch::~CControlSwitch() = default;

bool CControlSwitch::CheckImages(const wchar_t* traceName, wxBitmap* image,
                                 wxBitmap* imageDisabled, wxBitmap* imageOver,
                                 wxBitmap* imageDisabledOver, wxString& error) const {
    const struct {
        wxBitmap* picture;
        const wchar_t* text;
    } pictures[] = {{image, L"pImage can't be NULL"},
                    {imageDisabled, L"pImageDisabled can't be NULL"},
                    {imageOver, L"pImageOver can't be NULL"},
                    {imageDisabledOver, L"pImageDisabledOver can't be NULL"}};
    for (const auto& entry : pictures) {
        if (!entry.picture) {
            error = Message(traceName, entry.text);
            return false;
        }
    }
    for (wxBitmap* other : {imageDisabled, imageOver, imageDisabledOver}) {
        if (other->GetWidth() != image->GetWidth() || other->GetHeight() != image->GetHeight()) {
            error = Message(traceName, wxT("All images should have the same size"));
            return false;
        }
    }
    return true;
}

bool CControlSwitch::Create(wxWindow* parent, wxBitmap* image, wxBitmap* imageDisabled,
                            wxBitmap* imageOver, wxBitmap* imageDisabledOver,
                            const wxString& firstLabel, const wxString& secondLabel,
                            const wxString& tooltip, ControlSwitchCallback callback,
                            void* callbackData) {
    const wchar_t* name = L"CControlSwitch::Create";
    VTRACE_SCOPE(kSource, name);
    if (m_bInitialized) VTRACE_RETURN_MSG(false, Message(name, wxT("The Object is now initialized")));
    if (!parent) VTRACE_RETURN_MSG(false, Message(name, wxT("Parent can't be NULL")));
    wxString error;
    if (!CheckImages(name, image, imageDisabled, imageOver, imageDisabledOver, error))
        VTRACE_RETURN_MSG(false, error);
    // The control paints its whole background.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, ID_CONTROLSWITCH, wxPoint(0, 0), image->GetSize(),
                           wxBORDER_NONE, wxDefaultValidator, wxT("control")))
        VTRACE_RETURN_MSG(false, Message(name, wxT("Calling to the method wxControl::Create")));

    CCustomSwitchUndoRedoInfo* initial = new CCustomSwitchUndoRedoInfo(false);
    initial->SetDescription(FlipDescription());
    if (CUndoRedoBase::Init(true, initial, wxEmptyString) < 0) delete initial;

    m_bState = false;
    m_bHovered = false;
    m_bBackgroundCaptured = false;
    m_pImage = image;
    m_pImageDisabled = imageDisabled;
    m_pImageOver = imageOver;
    m_pImageDisabledOver = imageDisabledOver;

    m_font = wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS).FaceName(wxT("Tahoma")));
    m_firstLabel = firstLabel;
    m_secondLabel = secondLabel;
    FitLabels();
    SetToolTip(tooltip);
    m_callback = callback;
    m_callbackData = callbackData;
    m_bInitialized = true;
    VTRACE_RETURN_MSG(true, wxString());
}

wxSize CControlSwitch::DoGetBestSize() const {
    return m_pImage && m_pImage->IsOk() ? m_pImage->GetSize() : wxControl::DoGetBestSize();
}

bool CControlSwitch::Enable(bool state) {
    const wchar_t* name = L"CControlSwitch::Enable";
    VTRACE_SCOPE(kSource, name);
    if (!m_bInitialized) VTRACE_RETURN_MSG(false, Message(name, VOSTRELL_MSG_NOT_INITIALIZED));
    m_bState = state;
    VTRACE_RETURN_MSG(true, wxString());
}

bool CControlSwitch::IsEnable(bool& state) {
    const wchar_t* name = L"CControlSwitch::IsEnable";
    VTRACE_SCOPE(kSource, name);
    if (!m_bInitialized) VTRACE_RETURN_MSG(false, Message(name, VOSTRELL_MSG_NOT_INITIALIZED));
    state = m_bState;
    VTRACE_RETURN_MSG(true, wxString());
}

bool CControlSwitch::SetTexts(const wxString& firstLabel, const wxString& secondLabel) {
    const wchar_t* name = L"CControlSwitch::SetTexts";
    VTRACE_SCOPE(kSource, name);
    if (!m_bInitialized) VTRACE_RETURN_MSG(false, Message(name, VOSTRELL_MSG_NOT_INITIALIZED));
    m_firstLabel = firstLabel;
    m_secondLabel = secondLabel;
    FitLabels();
    Refresh();
    VTRACE_RETURN_MSG(true, wxString());
}

// The positions follow the five-pixels-a-character rule while the real text
// fits its half. A longer translation ("Productos", "Páginas") would run into
// the other label, so the font steps down until both fit, and a label moves
// left only as far as it must to end inside its half.
void CControlSwitch::FitLabels() {
    const int width = GetClientSize().x;
    const int half = width / 2;
    m_labels = ComputeSwitchLabelPositions(width, m_firstLabel, m_secondLabel);
    m_labelFont = m_font;
    auto measured = [this](const wxString& label) {
        int w = 0, h = 0;
        GetTextExtent(label, &w, &h, nullptr, nullptr, &m_labelFont);
        return w;
    };
    const int room = half - kLabelGap / 2;
    while (m_labelFont.GetPointSize() > kLeastLabelPoints &&
           (measured(m_firstLabel) > room || measured(m_secondLabel) > room))
        m_labelFont.SetPointSize(m_labelFont.GetPointSize() - 1);
    m_labels.first.x = std::max(0, std::min(m_labels.first.x, room - measured(m_firstLabel)));
    m_labels.second.x = std::max(half, std::min(m_labels.second.x, width - measured(m_secondLabel)));
}

bool CControlSwitch::SetImages(wxBitmap* image, wxBitmap* imageDisabled, wxBitmap* imageOver,
                               wxBitmap* imageDisabledOver) {
    const wchar_t* name = L"CControlSwitch::SetImages";
    VTRACE_SCOPE(kSource, name);
    if (!m_bInitialized) VTRACE_RETURN_MSG(false, Message(name, VOSTRELL_MSG_NOT_INITIALIZED));
    wxString error;
    if (!CheckImages(name, image, imageDisabled, imageOver, imageDisabledOver, error))
        VTRACE_RETURN_MSG(false, error);
    m_pImage = image;
    m_pImageDisabled = imageDisabled;
    m_pImageOver = imageOver;
    m_pImageDisabledOver = imageDisabledOver;
    VTRACE_RETURN_MSG(true, wxString());
}

bool CControlSwitch::Switch() {
    const wchar_t* name = L"CControlSwitch::Switch";
    VTRACE_SCOPE(kSource, name);
    if (!m_bInitialized) VTRACE_RETURN_MSG(false, Message(name, VOSTRELL_MSG_NOT_INITIALIZED));
    // Looking at the other view changes nothing the owner could want back:
    // it is no undo step, and what could be redone stays so.
    m_bState = !m_bState;
    if (m_callback && m_callbackData) m_callback(m_callbackData);
    VTRACE_RETURN_MSG(true, wxString());
}

long CControlSwitch::ChangeName(const wxString& text) {
    const wchar_t* name = L"CControlSwitch::ChangeName";
    VTRACE_SCOPE(kSource, name);
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, Message(name, VOSTRELL_MSG_NOT_INITIALIZED));
    SetName(text);
    SetObjectName(text);
    VTRACE_RETURN(0);
}

long CControlSwitch::UndoAction(CUndoRedoInfoBase*) {
    const wchar_t* name = L"CControlSwitch::UndoAction";
    VTRACE_SCOPE(kSource, name);
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, Message(name, VOSTRELL_MSG_NOT_INITIALIZED));
    // The flip back is no new action; recording returns to what it was.
    CUndoRedoRecordingPause pause;
    Switch();
    VTRACE_RETURN(0);
}

long CControlSwitch::RedoAction(CUndoRedoInfoBase*) {
    const wchar_t* name = L"CControlSwitch::RedoAction";
    VTRACE_SCOPE(kSource, name);
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, Message(name, VOSTRELL_MSG_NOT_INITIALIZED));
    CUndoRedoRecordingPause pause;
    Switch();
    VTRACE_RETURN(0);
}

const wxBitmap* CControlSwitch::CurrentImage() const {
    if (m_bHovered) return m_bState ? m_pImageOver : m_pImageDisabledOver;
    return m_bState ? m_pImage : m_pImageDisabled;
}

void CControlSwitch::CaptureBackground() {
    // A one-pixel column of the parent's background, repeated across the
    // control, so that the parent's vertical pattern runs on behind it.
    const int height = GetClientSize().y;
    wxWindow* parent = GetParent();
    wxBitmap column;
    // Under the control itself the parent shows nothing of its own: its
    // colour is all there is to take then.
    const bool covered = GetRect().Intersects(wxRect(1, 1, 1, height));
    if (parent && height > 0 && !covered) {
        column.Create(1, height);
        wxMemoryDC memory(column);
        // Rows below the parent's client area are not the parent's: they
        // keep its colour.
        memory.SetBackground(wxBrush(parent->GetBackgroundColour()));
        memory.Clear();
        const int rows = std::min(height, parent->GetClientSize().y - 1);
        wxClientDC source(parent);
        if (rows > 0 && !memory.Blit(0, 0, 1, rows, &source, 1, 1)) column = wxBitmap();
        memory.SelectObject(wxNullBitmap);
    }
    if (column.IsOk())
        m_backgroundBrush = wxBrush(column);
    else
        m_backgroundBrush = wxBrush(parent ? parent->GetBackgroundColour() : *wxWHITE);
    m_bBackgroundCaptured = true;
}

void CControlSwitch::PaintOn(wxDC& dc) {
    if (!m_bBackgroundCaptured) CaptureBackground();
    const wxSize client = GetClientSize();
    dc.SetBrush(m_backgroundBrush);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, client.x, client.y);
    const wxBitmap* picture = CurrentImage();
    if (picture && picture->IsOk()) dc.DrawBitmap(*picture, 0, 0, true);
    dc.SetFont(m_labelFont);
    dc.DrawText(m_firstLabel, m_labels.first);
    dc.DrawText(m_secondLabel, m_labels.second);
}

void CControlSwitch::OnPaint(wxPaintEvent& event) {
    wxAutoBufferedPaintDC dc(this);
    if (m_bInitialized) PaintOn(dc);
    event.Skip();
}

void CControlSwitch::OnLeftUp(wxMouseEvent&) { Switch(); }

void CControlSwitch::OnMouseEnter(wxMouseEvent&) {
    m_bHovered = true;
    Refresh(true);
}

void CControlSwitch::OnMouseLeave(wxMouseEvent&) {
    m_bHovered = false;
    Refresh(true);
}

}  // namespace vostrell
