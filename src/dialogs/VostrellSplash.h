// The start-up window: a borderless picture that stays on top, with the
// version, a status line that the start-up steps write into and a bar that
// advances one step per message. It stays at least two seconds: a hide
// asked for sooner is carried out when the time is up. Once really hidden it
// calls its callback (the main window opens the daily tips through it).
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/gauge.h>

namespace vostrell {

class CCustomTimer;

enum {
    ID_VOSTRELLSPLASH = 10000,
    ID_VOSTRELLSPLASH_GAUGE = 10001,
};

// The least time the splash window stays, in milliseconds.
constexpr int kSplashMinimumMillis = 2000;

class VostrellSplash : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(VostrellSplash);
    wxDECLARE_EVENT_TABLE();

public:
    VostrellSplash();
    VostrellSplash(wxWindow* parent, const wxString& caption, const wxSize& size);
    ~VostrellSplash() override;

    bool Create(wxWindow* parent, const wxString& caption, const wxSize& size);
    void CreateControls();

    // Takes a status message (kept when empty) and advances the bar by the
    // steps given, up to its end.
    void Step(const wxString& message, int steps = 1);
    // Showing starts the minimum time. Hiding waits for it: false while it
    // runs (the window goes when it is over), else the window goes at once
    // and the callback runs.
    bool Show(bool show = true) override;

    wxBitmap m_bitmap;
    wxFont m_font;
    wxRect m_versionRect;
    wxString m_versionText;
    wxRect m_statusRect;
    wxString m_statusText;
    wxGauge* m_gauge = nullptr;
    CCustomTimer* m_timer = nullptr;
    bool m_minimumElapsed = false;
    bool m_hideRequested = false;
    void (*m_callback)(void* data) = nullptr;
    void* m_callbackData = nullptr;

private:
    static void OnMinimumTime(void* data);
    void MinimumTimeElapsed();
    // Hides the window for good and tells the callback.
    bool HideNow();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
};

}  // namespace vostrell
