#include "dialogs/DailyTips.h"

#include "dialogs/WebAddress.h"
#include "foundation/KryptoXml.h"
#include "foundation/Platform.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"

#include <wx/dcbuffer.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <algorithm>
#include <ctime>

namespace vostrell {

const wchar_t* const kVideoTutorialUrl = L"https://www.tambrel.com/vostrell/video-tutorial/";

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\DailyTips";

// The picture the layout was drawn for, when none is given.
const wxSize kDefaultTipsSize(560, 380);

// Runs of white space (line breaks and indentation of the file included)
// become one blank; the ends are trimmed.
wxString CollapseWhiteSpace(const wxString& text) {
    wxString out;
    bool blank = false;
    for (wxUniChar c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = !out.empty();
        } else {
            if (blank) out += ' ';
            blank = false;
            out += c;
        }
    }
    return out;
}

// The start tip of a random run: the classic generator of the C runtime,
// seeded with the time.
int RandomTipIndex(size_t count) {
    unsigned int state = static_cast<unsigned int>(std::time(nullptr));
    state = state * 214013u + 2531011u;
    const int value = static_cast<int>((state >> 16) & 0x7FFF);
    return static_cast<int>(value % count);
}

int Percent(int whole, double percent) { return static_cast<int>(whole * percent / 100.0); }

// Where the bottom band of the picture begins, right of the strip at its
// left edge (in % of the width).
const double kBandLeftPercent = 29.5;

// The line under the heading lies at this share of the picture's height (in %).
const double kHeadingLinePercent = 18.2;

// How far right of the check box its painted label starts.
int LabelOffset(int boxWidth) { return std::max(20, boxWidth + 2); }

}  // namespace

bool ReadTipsFile(const wxString& path, std::vector<wxString>& tips) {
    tips.clear();
    if (!wxFileName::FileExists(path)) {
        VTRACE_LOG(kSource, L"ReadTipsFile", TS_WARNING, wxT("No tips file ") + path);
        return false;
    }
    KryptoXmlDoc document;
    if (!document.LoadFile(path, wxT("UTF-8")) || !document.GetRoot() || document.GetRoot()->GetName() != wxT("tips")) {
        VTRACE_LOG(kSource, L"ReadTipsFile", TS_WARNING, wxT("The tips file cannot be read: ") + path);
        return false;
    }
    for (KryptoXmlNode* tip = document.GetRoot()->GetChildren(); tip; tip = tip->GetNext()) {
        if (tip->GetType() != wxXML_ELEMENT_NODE || tip->GetName() != wxT("tip")) continue;
        for (KryptoXmlNode* node = tip->GetChildren(); node; node = node->GetNext()) {
            const wxString text = CollapseWhiteSpace(
                node->GetType() == wxXML_ELEMENT_NODE ? node->GetNodeContent() : node->GetContent());
            if (!text.empty()) tips.push_back(text);
        }
    }
    return true;
}

wxString TipsFilePath(const wxString& language) {
    if (!language.empty()) {
        const wxString own = platform::DataPath(wxT("tips/") + language + wxT("/Tips.xml"));
        if (wxFileName::FileExists(own)) return own;
    }
    return platform::DataPath(wxT("tips/English/Tips.xml"));
}

wxIMPLEMENT_DYNAMIC_CLASS(CDailyTips, wxDialog);

wxBEGIN_EVENT_TABLE(CDailyTips, wxDialog)
    EVT_CHECKBOX(ID_DAILYTIPS_DONTSHOW, CDailyTips::OnCheckBox)
    EVT_BUTTON(ID_DAILYTIPS_PREVIOUS, CDailyTips::OnLeftButton)
    EVT_BUTTON(ID_DAILYTIPS_NEXT, CDailyTips::OnMiddleButton)
    EVT_BUTTON(ID_DAILYTIPS_CLOSE, CDailyTips::OnRightButton)
    EVT_PAINT(CDailyTips::OnPaint)
    EVT_LEFT_UP(CDailyTips::OnLeftUp)
    EVT_MOTION(CDailyTips::OnMotion)
    EVT_CHAR_HOOK(CDailyTips::OnCharHook)
wxEND_EVENT_TABLE()

CDailyTips::CDailyTips(const wxBitmap& bitmap, const std::vector<wxString>& tips, bool startAtFirst) {
    Create(bitmap, tips, startAtFirst);
}

bool CDailyTips::Create(const wxBitmap& bitmap, const std::vector<wxString>& tips, bool startAtFirst) {
    VTRACE_SCOPE(kSource, L"CDailyTips::Create");
    if (m_created) {
        VTRACE_WRITE(TS_ERROR, wxT("CDailyTips::Create -> The Object is now initialized"));
        VTRACE_RETURN(0);
    }
    const wxSize size = bitmap.IsOk() ? bitmap.GetSize() : kDefaultTipsSize;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxDialog::Create(nullptr, wxID_ANY, _("Tips Of The Day"), wxPoint(0, 0), size, wxSTAY_ON_TOP)) {
        VTRACE_WRITE(TS_ERROR, wxT("CDailyTips::Create -> Calling to the method wxPanel::Create"));
        VTRACE_RETURN(0);
    }
    Centre(wxBOTH);
    const int W = size.x, H = size.y;
    m_textX = Percent(W, 31);
    m_textWidth = Percent(W, 62);
    m_textY = Percent(H, 27);
    m_bitmap = bitmap;

    m_dontShowAgain = new wxCheckBox(this, ID_DAILYTIPS_DONTSHOW, wxEmptyString,
                                     wxPoint(Percent(W, 31.5), Percent(H, 88.7)));
    m_dontShowAgainLabel = _("Don't show again");
    m_headingText = _("Tips Of The Day");
    // The buttons keep their places on the picture as long as their labels
    // fit; longer labels push them, and then the check box with its label,
    // to the left rather than on each other or off the picture.
    const int gap = 6;
    auto makeButton = [this](wxWindowID id, const wxString& label) {
        wxButton* button = new wxButton(this, id, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        const wxSize best = button->GetBestSize();
        button->SetSize(wxSize(std::max(best.x, 75), best.y));
        return button;
    };
    m_previousButton = makeButton(ID_DAILYTIPS_PREVIOUS, _("Previous"));
    m_nextButton = makeButton(ID_DAILYTIPS_NEXT, _("Next"));
    m_closeButton = makeButton(ID_DAILYTIPS_CLOSE, _("Close"));
    const int y = std::min(Percent(H, 87), H - m_closeButton->GetSize().y - gap);
    int closeX = std::min(Percent(W, 85), W - gap - m_closeButton->GetSize().x);
    int nextX = std::min(Percent(W, 68), closeX - gap - m_nextButton->GetSize().x);
    int previousX = std::min(Percent(W, 55), nextX - gap - m_previousButton->GetSize().x);
    int labelWidth = 0;
    const wxFont labelFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    GetTextExtent(m_dontShowAgainLabel, &labelWidth, nullptr, nullptr, nullptr, &labelFont);
    const wxSize box = m_dontShowAgain->GetSize();
    // The box stays on the picture's bottom band, right of the strip at the
    // left; its label must end before Previous.
    const int leastBoxX = Percent(W, kBandLeftPercent);
    auto boxXBefore = [&](int previous) {
        return std::min(Percent(W, 31.5), previous - 2 * gap - LabelOffset(box.x) - labelWidth);
    };
    if (boxXBefore(previousX) < leastBoxX) {
        // A long label: the buttons move right, against the picture's edge.
        closeX = W - gap - m_closeButton->GetSize().x;
        nextX = closeX - gap - m_nextButton->GetSize().x;
        previousX = nextX - gap - m_previousButton->GetSize().x;
    }
    m_closeButton->Move(closeX, y);
    m_nextButton->Move(nextX, y);
    m_previousButton->Move(previousX, y);
    int boxX = boxXBefore(previousX);
    int boxY = std::min(Percent(H, 88.7), y + (m_closeButton->GetSize().y - box.y) / 2);
    if (boxX < leastBoxX) {
        // Still too long for the button row: the box and its label take the
        // line above the buttons.
        boxX = Percent(W, 31.5);
        boxY = y - gap - box.y;
    }
    m_dontShowAgain->Move(boxX, boxY);

    m_tips = tips;
    m_startAtFirst = startAtFirst;
    if (m_tips.empty())
        m_currentTip = -1;  // nothing to show, nothing to count round
    else
        m_currentTip = startAtFirst ? 0 : RandomTipIndex(m_tips.size());
    m_previousButton->Enable(m_tips.size() > 1);
    m_nextButton->Enable(m_tips.size() > 1);
    m_closeCallback = nullptr;
    m_checkCallback = nullptr;
    m_callbackData = nullptr;
    m_openUrl = [](const wxString& url) {
        OpenWebAddress(url);
        return true;
    };
    m_created = true;
    VTRACE_RETURN(1);
}

bool CDailyTips::SetUpCallbacks(CloseCallback closeCallback, CheckCallback checkCallback, void* data) {
    VTRACE_SCOPE(kSource, L"CDailyTips::SetUpCallbacks");
    if (!m_created) {
        VTRACE_WRITE(TS_ERROR, wxT("CDailyTips::SetCallbacks -> The Object is not initialized"));
        VTRACE_RETURN(0);
    }
    m_closeCallback = closeCallback;
    m_checkCallback = checkCallback;
    m_callbackData = data;
    VTRACE_RETURN(1);
}

bool CDailyTips::SetUpCheckBoxState(bool checked) {
    VTRACE_SCOPE(kSource, L"CDailyTips::SetUpCheckBoxState");
    if (!m_created) {
        VTRACE_WRITE(TS_ERROR, wxT("CDailyTips::SetUpCheckBox -> The Object is not initialized"));
        VTRACE_RETURN(0);
    }
    m_dontShowAgain->SetValue(checked);
    VTRACE_RETURN(1);
}

bool CDailyTips::UpdateTips() {
    Refresh(true);
    return true;
}

void CDailyTips::ShowNextTip() {
    if (m_tips.empty()) return;
    m_currentTip = (m_currentTip + 1) % static_cast<int>(m_tips.size());
    UpdateTips();
}

void CDailyTips::ShowPreviousTip() {
    if (m_tips.empty()) return;
    m_currentTip = (m_currentTip > 0 ? m_currentTip : static_cast<int>(m_tips.size())) - 1;
    UpdateTips();
}

void CDailyTips::LayoutTip(wxDC& dc) {
    dc.SetFont(wxFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    m_lineHeight = dc.GetCharHeight() + 2;
    m_lines.clear();
    if (m_currentTip >= 0 && m_currentTip < static_cast<int>(m_tips.size())) {
        const wxString& tip = m_tips[m_currentTip];
        wxArrayInt widths;
        dc.GetPartialTextExtents(tip, widths);
        m_lines = WrapAtBlanks(tip, std::vector<int>(widths.begin(), widths.end()), m_textWidth);
    }
    m_linkRect = wxRect();
    m_linkIntroPosition = wxDefaultPosition;
    if (m_currentTip != 0) return;
    // One empty line under the tip, then the link line.
    const int lastLine = m_lines.empty() ? 0 : static_cast<int>(m_lines.size()) - 1;
    m_linkIntroPosition = wxPoint(m_textX, m_textY + (lastLine + 2) * m_lineHeight);
    const wxSize intro = dc.GetTextExtent(_("You can find a") + wxT(" "));
    const wxSize link = dc.GetTextExtent(_("video tutorial on how to get started here."));
    wxPoint linkAt(m_linkIntroPosition.x + intro.x, m_linkIntroPosition.y);
    if (intro.x + link.x > m_textWidth) linkAt = wxPoint(m_textX, m_linkIntroPosition.y + m_lineHeight);
    m_linkRect = wxRect(linkAt, link);
}

wxFont CDailyTips::HeadingFont() { return wxFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD); }

wxRect CDailyTips::HeadingRect() const {
    int width = 0, height = 0;
    const wxFont font = HeadingFont();
    GetTextExtent(m_headingText, &width, &height, nullptr, nullptr, &font);
    const wxSize size = GetClientSize();
    // On the space above the line, which lies at this share of the height.
    const int lineY = Percent(size.y, kHeadingLinePercent);
    return wxRect(m_textX, std::max(2, lineY - height - 6), width, height);
}

wxRect CDailyTips::DontShowAgainLabelRect() const {
    if (!m_dontShowAgain) return wxRect();
    int width = 0, height = 0;
    const wxFont font(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    GetTextExtent(m_dontShowAgainLabel, &width, &height, nullptr, nullptr, &font);
    const wxRect box = m_dontShowAgain->GetRect();
    return wxRect(box.x + LabelOffset(box.width), box.y + (box.height - height) / 2, width, height);
}

void CDailyTips::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (m_bitmap.IsOk()) dc.DrawBitmap(m_bitmap, 0, 0, true);
    dc.SetTextForeground(*wxBLACK);

    dc.SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    if (m_dontShowAgain) dc.DrawText(m_dontShowAgainLabel, DontShowAgainLabelRect().GetPosition());

    // The heading over the picture's line, in the colour of the program's
    // name in the about box.
    dc.SetFont(HeadingFont());
    dc.SetTextForeground(wxColour(31, 74, 135));
    dc.DrawText(m_headingText, HeadingRect().GetPosition());
    dc.SetTextForeground(*wxBLACK);

    LayoutTip(dc);
    for (size_t n = 0; n < m_lines.size(); ++n)
        dc.DrawText(m_lines[n], m_textX, m_textY + static_cast<int>(n) * m_lineHeight);
    if (m_currentTip == 0) {
        dc.DrawText(_("You can find a"), m_linkIntroPosition);
        dc.SetTextForeground(wxColour(0, 0, 255));
        dc.DrawText(_("video tutorial on how to get started here."), m_linkRect.GetPosition());
        dc.SetTextForeground(*wxBLACK);
    }
}

void CDailyTips::CloseTips() {
    Close();
    if (m_closeCallback && m_callbackData) m_closeCallback(m_callbackData);
}

void CDailyTips::OnCheckBox(wxCommandEvent& event) {
    if (m_checkCallback && m_callbackData) m_checkCallback(m_callbackData, !m_dontShowAgain->GetValue());
    event.Skip();
}

void CDailyTips::OnLeftButton(wxCommandEvent&) { ShowPreviousTip(); }

void CDailyTips::OnMiddleButton(wxCommandEvent&) { ShowNextTip(); }

void CDailyTips::OnRightButton(wxCommandEvent& event) {
    CloseTips();
    event.Skip();
}

void CDailyTips::OnLeftUp(wxMouseEvent& event) {
    if (m_currentTip == 0 && m_linkRect.Contains(event.GetPosition())) {
        CloseTips();
        if (m_openUrl) m_openUrl(kVideoTutorialUrl);
    }
    event.Skip();
}

void CDailyTips::OnCharHook(wxKeyEvent& event) {
    // Esc works like Close: the dialog has no Cancel button for the toolkit to press.
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers())
        CloseTips();
    else
        event.Skip();
}

void CDailyTips::OnMotion(wxMouseEvent& event) {
    if (m_currentTip == 0)
        SetCursor(wxCursor(m_linkRect.Contains(event.GetPosition()) ? wxCURSOR_HAND : wxCURSOR_ARROW));
    event.Skip();
}

}  // namespace vostrell
