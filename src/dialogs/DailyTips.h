// The tips of the day: a borderless picture on which one tip at a time is
// drawn as wrapped text, with Previous, Next and Close and a "Don't show
// again" box tied to the setting ShowDailyTips. The first tip is followed by
// a link to the video tutorial. The tips come from the file "Tips.xml".
#pragma once

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>

#include <functional>
#include <vector>

class wxDC;

namespace vostrell {

enum {
    ID_DAILYTIPS_DONTSHOW = 25000,
    ID_DAILYTIPS_PREVIOUS = 25001,
    ID_DAILYTIPS_NEXT = 25002,
    ID_DAILYTIPS_CLOSE = 25003,
};

// The page of the video tutorial that the first tip links to.
extern const wchar_t* const kVideoTutorialUrl;

// Reads the tips of a "Tips.xml" document: the root must be "tips"; each
// child "tip" gives one tip per child node (its text), in document order.
// White space inside a tip is run together, and tips left empty are
// skipped. False, and tips emptied, when the file cannot be read or its root
// is not "tips".
bool ReadTipsFile(const wxString& path, std::vector<wxString>& tips);
// The tips file for an interface language ("German", "Spanish"), or the
// English one when that language has none.
wxString TipsFilePath(const wxString& language);

class CDailyTips : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CDailyTips);
    wxDECLARE_EVENT_TABLE();

public:
    using CloseCallback = void (*)(void* data);
    using CheckCallback = void (*)(void* data, bool show);

    CDailyTips() = default;
    CDailyTips(const wxBitmap& bitmap, const std::vector<wxString>& tips, bool startAtFirst);

    bool Create(const wxBitmap& bitmap, const std::vector<wxString>& tips, bool startAtFirst);
    // The check callback is told the new show flag (the negation of the box).
    bool SetUpCallbacks(CloseCallback closeCallback, CheckCallback checkCallback, void* data);
    bool SetUpCheckBoxState(bool checked);
    bool UpdateTips();

    // The tip after the current one, or before it, wrapping round.
    void ShowNextTip();
    void ShowPreviousTip();

    // Lays the current tip out for the device context: its lines, the line
    // height and, on the first tip, the link line and its area.
    void LayoutTip(wxDC& dc);
    // Where the check box's label is drawn (8 point), beside the box.
    wxRect DontShowAgainLabelRect() const;
    // Where the heading is drawn: above the picture's line, over the tip.
    wxRect HeadingRect() const;
    static wxFont HeadingFont();

    bool m_created = false;
    wxBitmap m_bitmap;
    wxCheckBox* m_dontShowAgain = nullptr;
    wxString m_dontShowAgainLabel;
    wxString m_headingText;  // "Tips Of The Day", drawn by OnPaint
    wxButton* m_previousButton = nullptr;
    wxButton* m_nextButton = nullptr;
    wxButton* m_closeButton = nullptr;
    std::vector<wxString> m_tips;
    // -1 when there are no tips.
    int m_currentTip = -1;
    // Opened at the first tip (the welcome) because it was asked to, not by
    // the random start.
    bool m_startAtFirst = false;
    wxRect m_linkRect;
    int m_textX = 0;
    int m_textWidth = 0;
    int m_textY = 0;
    CloseCallback m_closeCallback = nullptr;
    CheckCallback m_checkCallback = nullptr;
    void* m_callbackData = nullptr;

    // The laid-out tip.
    std::vector<wxString> m_lines;
    int m_lineHeight = 0;
    wxPoint m_linkIntroPosition = wxDefaultPosition;

    // Opens the link; tests put their own in place of the browser.
    std::function<bool(const wxString& url)> m_openUrl;

private:
    void OnCheckBox(wxCommandEvent& event);
    void OnLeftButton(wxCommandEvent& event);
    void OnMiddleButton(wxCommandEvent& event);
    void OnRightButton(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void CloseTips();
};

}  // namespace vostrell
