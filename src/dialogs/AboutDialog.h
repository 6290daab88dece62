// The about box: the start-up picture with the program's version drawn over
// it and a Close button. No parent, stays on top, as large as the picture.
#pragma once

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

namespace vostrell {

enum { ID_ABOUT_CLOSE = 25010 };

class CAboutDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CAboutDialog);
    wxDECLARE_EVENT_TABLE();

public:
    CAboutDialog() = default;
    CAboutDialog(const wxBitmap& bitmap, const wxString& versionText);

    // False when already created or the window cannot be made.
    bool Create(const wxBitmap& bitmap, const wxString& versionText);
    bool SetUpCallbacks(void (*closeCallback)(void* data), void* data);

    bool m_created = false;
    wxBitmap m_bitmap;
    // Hidden: it holds the text, font and place that the paint handler uses.
    wxStaticText* m_versionText = nullptr;
    wxButton* m_closeButton = nullptr;
    void (*m_closeCallback)(void* data) = nullptr;
    void* m_callbackData = nullptr;

private:
    void OnCloseButton(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnCharHook(wxKeyEvent& event);
};

}  // namespace vostrell
