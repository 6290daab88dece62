#include "dialogs/VostrellSplash.h"

#include "dialogs/CustomTimer.h"
#include "foundation/ArchiveHelpers.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/Trace.h"
#include "settings/ConfigVLO.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/intl.h>

#include <algorithm>

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\Sources\\Interface\\vostrellsplash";
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(VostrellSplash, wxDialog);

wxBEGIN_EVENT_TABLE(VostrellSplash, wxDialog)
    EVT_PAINT(VostrellSplash::OnPaint)
    EVT_SIZE(VostrellSplash::OnSize)
wxEND_EVENT_TABLE()

VostrellSplash::VostrellSplash() = default;

VostrellSplash::VostrellSplash(wxWindow* parent, const wxString& caption, const wxSize& size) {
    Create(parent, caption, size);
}

VostrellSplash::~VostrellSplash() {
    delete m_timer;
    m_timer = nullptr;
}

bool VostrellSplash::Create(wxWindow* parent, const wxString& caption, const wxSize& size) {
    const wxSize display = wxGetDisplaySize();
    // Centred, 10 pixels below the middle of the display.
    const wxPoint position((display.x - size.x) / 2, (display.y - size.y) / 2 + 10);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxDialog::Create(parent, ID_VOSTRELLSPLASH, caption, position, size, wxSTAY_ON_TOP)) return false;
    SetBackgroundColour(wxColour(255, 255, 255, wxALPHA_OPAQUE));
    CreateControls();
    return true;
}

void VostrellSplash::CreateControls() {
    VTRACE_SCOPE(kSource, L"VostrellSplash::CreateControls");
    if (!LoadBitmapFromZip(ConfigVLO::GetInstance()->GetDataFilePath(), wxT("StaticImages\\About&SplashImage.png"),
                           wxBITMAP_TYPE_PNG, m_bitmap) ||
        !m_bitmap.IsOk()) {
        VTRACE_WRITE(TS_ERROR, wxT("VostrellSplash::CreateControls -> Error loading image: About&SplashImage.png"));
        VTRACE_RETURN_VOID();
    }
    m_gauge = new wxGauge(this, ID_VOSTRELLSPLASH_GAUGE, 25, wxPoint(5, 325), wxSize(590, 20), wxGA_HORIZONTAL);
    m_gauge->SetValue(0);
    m_font = wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString);
    m_versionRect = wxRect(187, 60, 124, 16);
    m_versionText = GetVersionString(false);
    m_statusRect = wxRect(wxPoint(0, 300), wxPoint(600, 320));
    m_statusText.clear();
    m_timer = new CCustomTimer(&VostrellSplash::OnMinimumTime, this);
    m_minimumElapsed = false;
    m_hideRequested = false;
    m_callback = nullptr;
    m_callbackData = nullptr;
    VTRACE_RETURN_VOID();
}

void VostrellSplash::Step(const wxString& message, int steps) {
    if (!message.empty()) m_statusText = message;
    if (m_gauge) m_gauge->SetValue(std::min(m_gauge->GetValue() + std::max(steps, 0), m_gauge->GetRange()));
    RefreshRect(m_statusRect, true);
    // The version text is drawn a little wider than its area on some fonts.
    RefreshRect(wxRect(m_versionRect.GetPosition(), wxSize(GetClientSize().x - m_versionRect.x, 24)), true);
    Update();
}

bool VostrellSplash::Show(bool show) {
    if (IsBeingDeleted()) return wxDialog::Show(show);
    if (show) {
        if (m_timer)
            m_timer->Start(kSplashMinimumMillis, wxTIMER_ONE_SHOT);
        else
            m_minimumElapsed = true;  // no picture: nothing worth waiting for
        const bool result = wxDialog::Show(true);
        SetFocus();
        Update();
        if (!m_timer && m_hideRequested) HideNow();
        return result;
    }
    m_hideRequested = true;
    if (!m_minimumElapsed) return false;
    return HideNow();
}

bool VostrellSplash::HideNow() {
    m_minimumElapsed = false;
    m_hideRequested = false;
    const bool result = wxDialog::Show(false);
    if (m_callback && m_callbackData) m_callback(m_callbackData);
    return result;
}

void VostrellSplash::OnMinimumTime(void* data) { static_cast<VostrellSplash*>(data)->MinimumTimeElapsed(); }

void VostrellSplash::MinimumTimeElapsed() {
    m_timer->Stop();
    m_minimumElapsed = true;
    if (m_hideRequested) HideNow();
}

void VostrellSplash::OnSize(wxSizeEvent&) {
    // Everything keeps its fixed place on the picture; the toolkit would
    // otherwise stretch the bar, the only child, over the whole window.
}

void VostrellSplash::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (m_bitmap.IsOk()) dc.DrawBitmap(m_bitmap, 0, 0, true);
    if (m_font.IsOk()) dc.SetFont(m_font);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(m_statusText, 5, 305);
    dc.DrawText(m_versionText, 187, 65);
}

}  // namespace vostrell
