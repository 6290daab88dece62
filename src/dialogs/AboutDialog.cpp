#include "dialogs/AboutDialog.h"

#include "foundation/Trace.h"

#include <wx/dcbuffer.h>
#include <wx/intl.h>

#include <algorithm>

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\Sources\\Interface\\AboutDialog";
// The line over the picture's bottom band lies at this share of its height
// (in %).
const double kBandTopPercent = 82.8;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CAboutDialog, wxDialog);

wxBEGIN_EVENT_TABLE(CAboutDialog, wxDialog)
    EVT_BUTTON(ID_ABOUT_CLOSE, CAboutDialog::OnCloseButton)
    EVT_PAINT(CAboutDialog::OnPaint)
    EVT_CHAR_HOOK(CAboutDialog::OnCharHook)
wxEND_EVENT_TABLE()

CAboutDialog::CAboutDialog(const wxBitmap& bitmap, const wxString& versionText) { Create(bitmap, versionText); }

bool CAboutDialog::Create(const wxBitmap& bitmap, const wxString& versionText) {
    VTRACE_SCOPE(kSource, L"CAboutDialog::Create");
    if (m_created) {
        VTRACE_WRITE(TS_ERROR, wxT("CAboutDialog::Create -> The Object is now initialized"));
        VTRACE_RETURN(0);
    }
    const wxSize size = bitmap.IsOk() ? bitmap.GetSize() : wxSize(600, 350);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxDialog::Create(nullptr, wxID_ANY, _("About Tambrel Vostrell"), wxPoint(0, 0), size, wxSTAY_ON_TOP)) {
        VTRACE_WRITE(TS_ERROR, wxT("CAboutDialog::Create -> Calling to the method wxPanel::Create"));
        VTRACE_RETURN(0);
    }
    Centre(wxBOTH);
    m_bitmap = bitmap;
    m_versionText = new wxStaticText(this, wxID_ANY, versionText, wxPoint(187, 65));
    m_versionText->SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    m_versionText->Hide();
    m_closeButton = new wxButton(this, ID_ABOUT_CLOSE, _("Close"), wxPoint(505, 260));
    // The button sits in the picture's bottom band, in the middle of its
    // height, so that the band is the dialog's button row rather than an
    // empty strip under it; a longer translation must not run off the
    // picture.
    const wxSize button = m_closeButton->GetSize();
    const int bandTop = static_cast<int>(size.y * kBandTopPercent / 100.0) + 2;  // below the line
    const int inBand = bandTop + std::max(0, (size.y - bandTop - button.y) / 2);
    m_closeButton->Move(std::min(505, size.x - button.x - 10), std::max(0, std::min(inBand, size.y - button.y)));
    m_closeCallback = nullptr;
    m_callbackData = nullptr;
    m_created = true;
    VTRACE_RETURN(1);
}

bool CAboutDialog::SetUpCallbacks(void (*closeCallback)(void* data), void* data) {
    VTRACE_SCOPE(kSource, L"CAboutDialog::SetUpCallbacks");
    if (!m_created) {
        VTRACE_WRITE(TS_ERROR, wxT("CAboutDialog::SetUpCallbacks -> The Object is not initialized"));
        VTRACE_RETURN(0);
    }
    m_closeCallback = closeCallback;
    m_callbackData = data;
    VTRACE_RETURN(1);
}

void CAboutDialog::OnCloseButton(wxCommandEvent& event) {
    Close();
    if (m_closeCallback && m_callbackData) m_closeCallback(m_callbackData);
    event.Skip();
}

void CAboutDialog::OnCharHook(wxKeyEvent& event) {
    // Esc works like Close: the dialog has no Cancel button for the toolkit to press.
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
        wxCommandEvent close(wxEVT_BUTTON, ID_ABOUT_CLOSE);
        OnCloseButton(close);
    } else {
        event.Skip();
    }
}

void CAboutDialog::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (m_bitmap.IsOk()) dc.DrawBitmap(m_bitmap, 0, 0, true);
    if (m_versionText) {
        dc.SetFont(m_versionText->GetFont());
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(m_versionText->GetLabel(), m_versionText->GetPosition());
    }
}

}  // namespace vostrell
