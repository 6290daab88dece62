// A two-state picture control with a label over each half, which the main
// frame uses to switch between its products and pages views. A click flips
// the state, records the flip as an undoable action and calls the owner's
// callback; undo and redo flip it back with recording paused.
#pragma once

#include "foundation/UndoRedoBase.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/control.h>
#include <wx/font.h>

namespace vostrell {

enum : int { ID_CONTROLSWITCH = 90 };

// Called after every flip of the state with the owner's data.
typedef void (*ControlSwitchCallback)(void* data);

// The undo record of a switch: the state it stands for.
class CCustomSwitchUndoRedoInfo : public CUndoRedoInfoBase {
public:
    explicit CCustomSwitchUndoRedoInfo(bool state) : m_bState(state) {}
    bool GetState() const { return m_bState; }

private:
    bool m_bState;
};

// Where the two labels go in a switch of the given client width: each label
// centred over its half (5 pixels a character), or at the half's left edge
// when it is wider than the half; both at y 45.
struct SwitchLabelPositions {
    wxPoint first;
    wxPoint second;
};
SwitchLabelPositions ComputeSwitchLabelPositions(int clientWidth, const wxString& first,
                                                 const wxString& second);

class CControlSwitch : public wxControl, public CUndoRedoBase {
public:
    // The callback is fixed at creation: the switch tells only the window
    // that made it.
    CControlSwitch(wxWindow* parent, wxBitmap* image, wxBitmap* imageDisabled,
                   wxBitmap* imageOver, wxBitmap* imageDisabledOver, const wxString& firstLabel,
                   const wxString& secondLabel, const wxString& tooltip,
                   ControlSwitchCallback callback, void* callbackData);
    ~CControlSwitch() override;

    bool Create(wxWindow* parent, wxBitmap* image, wxBitmap* imageDisabled, wxBitmap* imageOver,
                wxBitmap* imageDisabledOver, const wxString& firstLabel,
                const wxString& secondLabel, const wxString& tooltip,
                ControlSwitchCallback callback, void* callbackData);

    // Sets the state (true: the enabled side). Leaves the window's real
    // enabled state alone, records nothing, redraws nothing, calls nobody.
    bool Enable(bool state = true) override;
    bool IsEnable(bool& state);
    bool SetTexts(const wxString& firstLabel, const wxString& secondLabel);
    bool SetImages(wxBitmap* image, wxBitmap* imageDisabled, wxBitmap* imageOver,
                   wxBitmap* imageDisabledOver);
    // The user's flip.
    bool Switch();
    long ChangeName(const wxString& name);

    long UndoAction(CUndoRedoInfoBase* record) override;
    long RedoAction(CUndoRedoInfoBase* record) override;

    bool IsInitialized() const { return m_bInitialized; }
    bool GetState() const { return m_bState; }
    bool IsHovered() const { return m_bHovered; }
    const SwitchLabelPositions& GetLabelPositions() const { return m_labels; }
    const wxString& GetFirstLabel() const { return m_firstLabel; }
    const wxString& GetSecondLabel() const { return m_secondLabel; }
    // The font the labels are drawn in: smaller than the switch's own when a
    // label would not fit its half.
    const wxFont& GetLabelFont() const { return m_labelFont; }
    // The picture the switch shows now.
    const wxBitmap* CurrentImage() const;

    // Paints the switch onto dc (the paint handler's work).
    void PaintOn(wxDC& dc);
    void OnLeftUp(wxMouseEvent& event);
    void OnMouseEnter(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void CaptureBackground();
    void FitLabels();
    bool CheckImages(const wchar_t* traceName, wxBitmap* image, wxBitmap* imageDisabled,
                     wxBitmap* imageOver, wxBitmap* imageDisabledOver, wxString& error) const;

    bool m_bInitialized = false;
    bool m_bState = false;
    bool m_bHovered = false;
    bool m_bBackgroundCaptured = false;
    wxBitmap* m_pImage = nullptr;
    wxBitmap* m_pImageDisabled = nullptr;
    wxBitmap* m_pImageOver = nullptr;
    wxBitmap* m_pImageDisabledOver = nullptr;
    wxBrush m_backgroundBrush;
    wxFont m_font;
    wxFont m_labelFont;
    wxString m_firstLabel;
    wxString m_secondLabel;
    SwitchLabelPositions m_labels;
    ControlSwitchCallback m_callback = nullptr;
    void* m_callbackData = nullptr;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace vostrell
