// A tool bar of the program's own painted picture buttons.
//
// CCustomToolBar arranges its buttons in two groups (left and right in a
// horizontal bar, top and bottom in a vertical one); PaintableCustomToolBar
// adds the bar's border line. CCustomToolBarBtn is a picture button with a
// label under the picture, hover and pressed looks and a one-pixel press
// shift; MyVerticalButton and MyHorizontalButton are the two tab looks that
// the tool-bar book gives its pages.
//
// GTK has no owner-drawn native button, so the button is a generic painted
// control that produces the toolkit's button-click command event itself. The
// family reports clicks only through that event and writes no trace records.
//
// The arithmetic and the state rules live in the plain helpers at the top so
// that they can be checked without a window.
#pragma once

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/control.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/pen.h>
#include <wx/sizer.h>

namespace vostrell {

// ------------------------------------------------------------ plain helpers

// Tool bar orientations.
enum ToolBarOrientation : int {
    TOOLBAR_UNSET = 0,
    TOOLBAR_HORIZONTAL = 1,
    TOOLBAR_VERTICAL = 2,
};

// The size a button takes when it is created with the default size.
wxSize ToolBarButtonDefaultSize(const wxSize& pictureSize);

// What a button shows, derived from its flags.
enum class ToolBarPicture { Normal, Selected, Hover, Disabled };

// Hover and press state of a tool-bar button. Enter and leave both invert the
// hover flag, the way the button has always followed the pointer.
struct ToolBarButtonState {
    bool hovered = false;
    bool pressed = false;

    void EnterOrLeave() { hovered = !hovered; }
    void LeftDown() { pressed = true; }
    void LeftUp() { pressed = false; }
    // The picture moves one pixel to the right while pressed under the pointer.
    int PressShift(bool enabled) const { return hovered && pressed && enabled ? 1 : 0; }
    // The picture and label colour of the base look.
    ToolBarPicture BasePicture(bool enabled) const;
    wxColour BaseLabelColour(bool enabled) const;
    // The picture of the tab looks: a selected (disabled) tab shows its
    // hover or, under the pointer, its selected picture; the other tabs their
    // disabled picture.
    ToolBarPicture TabPicture(bool enabled) const;
};

// Colours of the base look.
struct ToolBarButtonColours {
    static wxColour PressedFill() { return wxColour(226, 225, 217); }
    static wxColour HoverFill() { return wxColour(243, 243, 236); }
    static wxColour Frame() { return wxColour(159, 159, 159); }
    // Per channel |fill - frame| / 1.5, truncated toward zero.
    static wxColour AccentStep(const wxColour& fill, const wxColour& frame);
    // The frame colour plus the step, per channel modulo 256.
    static wxColour Accent(const wxColour& frame, const wxColour& step);
};

// The cached geometry of the base look.
struct ToolBarButtonLayout {
    int pictureTop = 0;
    int extraHeight = 0;
    int labelHeight = 8;
    int gap = 4;

    // (client width - picture width) / 2, an odd difference losing its half
    // pixel toward minus infinity.
    int PictureX(int clientWidth, int pictureWidth) const;
    wxRect LabelRect(int clientWidth, int pictureHeight) const;
    // The tab looks centre picture and label block vertically.
    static int LabelLines(const wxString& label);
    int TabPictureY(int clientHeight, int pictureHeight, const wxString& label) const;
    wxRect TabLabelRect(int clientWidth, int pictureY, int pictureHeight) const;
};

// ------------------------------------------------------------ the tool bar

class CCustomToolBarBtn;

class CCustomToolBar : public wxPanel {
public:
    // A tool bar with no window and no orientation yet (for the class
    // factory); Init gives it its orientation and sizers.
    CCustomToolBar();
    CCustomToolBar(wxWindow* parent, const wxString& name, int orientation);
    ~CCustomToolBar() override;

    // Builds the sizers for the orientation; a second call does nothing.
    void Init(int orientation);

    // Creates the allocated button inside the tool bar and places it:
    // horizontal bars put placement 0 at the end of the left group and any
    // other placement at the front of the right group; vertical bars append
    // to the first group with the placement as sizer flags. Null (and the
    // button deleted) when the button cannot be created.
    static CCustomToolBarBtn* AddButton(CCustomToolBar* toolBar, CCustomToolBarBtn* button,
                                        const wxBitmap& normal, const wxString& label,
                                        int placement, const wxBitmap& disabled,
                                        const wxBitmap& hover, const wxSize& size, bool gradient);
    // The button of either group with the identifier, group 1 first; null.
    static CCustomToolBarBtn* FindButton(CCustomToolBar* toolBar, int id);

    int GetOrientation() const { return m_nOrientation; }
    int GetButtonCount() const { return m_nButtons; }
    wxSizer* GetGroup1() const { return m_pGroup1; }
    wxSizer* GetGroup2() const { return m_pGroup2; }

protected:
    wxGridSizer* m_pOuter = nullptr;
    wxBoxSizer* m_pGroup1 = nullptr;
    wxBoxSizer* m_pGroup2 = nullptr;
    int m_nOrientation = TOOLBAR_UNSET;
    int m_nButtons = 0;

private:
    wxDECLARE_DYNAMIC_CLASS(CCustomToolBar);
};

// The tool bar with its border: white with a grey bottom line when
// horizontal, its own background with a grey right line when vertical.
class PaintableCustomToolBar : public CCustomToolBar {
public:
    PaintableCustomToolBar() = default;
    PaintableCustomToolBar(wxWindow* parent, const wxString& name, int orientation);

private:
    void OnPaint(wxPaintEvent& event);
    wxDECLARE_EVENT_TABLE();
};

// ------------------------------------------------------------ the buttons

class CCustomToolBarBtn : public wxControl {
public:
    CCustomToolBarBtn();
    ~CCustomToolBarBtn() override;

    bool Create(wxWindow* parent, const wxBitmap& normal, const wxString& label,
                const wxSize& size, const wxString& name);

    // The pictures of the four looks; an invalid one falls back to the
    // normal picture when drawn.
    void SetBitmapLabel(const wxBitmap& bitmap);
    void SetBitmapSelected(const wxBitmap& bitmap) { m_bmpSelected = bitmap; }
    void SetBitmapDisabled(const wxBitmap& bitmap) { m_bmpDisabled = bitmap; }
    void SetBitmapHover(const wxBitmap& bitmap) { m_bmpHover = bitmap; }
    const wxBitmap& GetBitmapLabel() const { return m_bmpNormal; }
    const wxBitmap& GetBitmapSelected() const { return m_bmpSelected; }
    const wxBitmap& GetBitmapDisabled() const { return m_bmpDisabled; }
    const wxBitmap& GetBitmapHover() const { return m_bmpHover; }
    const wxBitmap& GetGreyBitmap() const { return m_bmpGrey; }

    // Stores the label text only: nothing is redrawn.
    void SetLabel(const wxString& label) override { m_label = label; }
    wxString GetLabel() const override { return m_label; }
    bool Show(bool show = true) override;
    bool Enable(bool enable = true) override;
    // Always the whole window, background included.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

    void SetGradient(bool gradient) { m_bGradient = gradient; }
    bool GetGradient() const { return m_bGradient; }
    const ToolBarButtonState& GetState() const { return m_state; }
    const ToolBarButtonLayout& GetLayout() const { return m_layout; }
    int GetPictureX() const { return m_nPictureX; }
    const wxBitmap& GetBuffer() const { return m_buffer; }

    // Paints the button's look onto dc. The base look shows the buffer.
    virtual void Draw(wxDC& dc);
    // Renders the base look into the buffer.
    void UpdateBuffer();

    // The mouse handlers, public so that they can be driven directly.
    void OnMouseEnterLeave(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

protected:
    wxSize DoGetBestSize() const override { return m_createSize; }
    // The picture to draw for a look, falling back to the normal picture.
    const wxBitmap& PictureFor(ToolBarPicture which) const;
    // Shared by the tab looks: draws picture and label at their place.
    void DrawTab(wxDC& dc, bool vertical);
    // Redraws after a change of state, when enabled.
    void StateChanged();

    ToolBarButtonLayout m_layout;
    ToolBarButtonState m_state;
    bool m_bGradient = true;
    wxString m_label;
    wxFont m_font;
    wxBitmap m_bmpNormal, m_bmpSelected, m_bmpDisabled, m_bmpHover;
    wxBitmap m_bmpGrey;
    wxSize m_createSize;
    int m_nClientWidth = 0;
    int m_nClientHeight = 0;
    wxBrush m_backgroundBrush;
    wxPen m_backgroundPen;
    int m_nPictureWidth = 0;
    int m_nPictureHeight = 0;
    int m_nPictureX = 0;
    wxRect m_labelRect;
    wxBrush m_pressedBrush;
    wxBrush m_hoverBrush;
    wxColour m_pressedStep;
    wxColour m_hoverStep;
    wxPen m_framePen;
    wxBitmap m_buffer;

private:
    void OnPaint(wxPaintEvent& event);

    wxDECLARE_DYNAMIC_CLASS(CCustomToolBarBtn);
    wxDECLARE_EVENT_TABLE();
};

// The tab of a vertical tool-bar book: a grey-to-white gradient and bold label
// when selected, a right border line otherwise.
class MyVerticalButton : public CCustomToolBarBtn {
public:
    static CCustomToolBarBtn* New(CCustomToolBar* toolBar, const wxBitmap& normal,
                                  const wxString& label, const wxBitmap& disabled,
                                  const wxBitmap& hover, const wxSize& size, bool gradient);
    void Draw(wxDC& dc) override;

private:
    wxDECLARE_DYNAMIC_CLASS(MyVerticalButton);
};

// The tab of a horizontal tool-bar book: a gradient from the book's colour
// up to white and bold label when selected, a bottom border line otherwise.
class MyHorizontalButton : public CCustomToolBarBtn {
public:
    static CCustomToolBarBtn* New(CCustomToolBar* toolBar, const wxBitmap& normal,
                                  const wxString& label, const wxBitmap& disabled,
                                  const wxBitmap& hover, const wxSize& size);
    void Draw(wxDC& dc) override;

private:
    wxDECLARE_DYNAMIC_CLASS(MyHorizontalButton);
};

}  // namespace vostrell
