// A small painted picture button: one picture, drawn grey while the window is
// disabled, over a solid colour or a tiled pattern. A release of the left
// mouse button over it calls its owner's callback; it sends no window events.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/window.h>

#include <cstdint>

namespace vostrell {

// The owner's click callback: (owner, data value).
typedef void (*SimpleButtonCallback)(void* owner, int32_t data);

// The top-left corner of a window of the given size centred on centre; a
// coordinate of exactly -1 becomes 0, other negative ones stay.
wxPoint SimpleButtonCorner(const wxPoint& centre, const wxSize& size);

class CSimpleButton : public wxWindow {
public:
    CSimpleButton(wxWindow* parent, const wxPoint& centre, const wxBitmap& image,
                  const wxColour& background, SimpleButtonCallback callback, void* owner,
                  int32_t data);
    ~CSimpleButton() override;

    bool Create(wxWindow* parent, const wxPoint& centre, const wxBitmap& image,
                const wxColour& background, SimpleButtonCallback callback, void* owner,
                int32_t data);
    // Replaces the picture and its grey copy; the window keeps its size and
    // is not repainted.
    bool SetImage(const wxBitmap& image);
    // Tiles the background with the pattern (an empty one: the solid colour).
    bool SetBackgroundImage(const wxBitmap& pattern);

    bool IsInitialized() const { return m_bInitialized; }
    const wxBitmap& GetImage() const { return m_image; }
    const wxBitmap& GetGreyImage() const { return m_greyImage; }

    // Paints the button onto dc (the paint handler's work).
    void PaintOn(wxDC& dc);
    void OnLeftUp(wxMouseEvent& event);

private:
    void OnPaint(wxPaintEvent& event);

    bool m_bInitialized = false;
    wxBitmap m_image;
    wxBitmap m_greyImage;
    wxColour m_background;
    SimpleButtonCallback m_callback = nullptr;
    void* m_owner = nullptr;
    int32_t m_data = 0;
    wxBitmap m_pattern;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace vostrell
