#include "dialogs/GaugeDialog.h"

#include "foundation/TextHelpers.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <algorithm>

namespace vostrell {

namespace {

const long kGaugeStyle = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;
const int kLabelModeWidth = 350;
const int kListModeWidth = 600;
// The list's own space left and right of a row's text.
const int kListTextMargin = 16;

// Enables the parent a run disabled (not one on its way out).
void GiveParentBack(wxWindow* dialog) {
    wxWindow* parent = dialog->GetParent();
    if (parent && !parent->IsBeingDeleted() && !parent->IsEnabled()) parent->Enable();
}

// Fits the dialog to its sizer, then gives it at least the width.
void FitToWidth(wxDialog* dialog, int width) {
    dialog->Layout();
    dialog->GetSizer()->SetSizeHints(dialog);
    wxSize size = dialog->GetSize();
    size.x = std::max(size.x, width);
    dialog->SetSize(size);
    dialog->Layout();
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CGaugeDialog, wxDialog);
wxIMPLEMENT_DYNAMIC_CLASS(CVLOGaugeDlg, CGaugeDialog);

bool CGaugeDialog::Create(wxWindow* parent, const wxString& caption) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, ID_GAUGEDIALOG, caption, wxDefaultPosition, wxDefaultSize, kGaugeStyle))
        return false;
    CGaugeDialog::CreateControls();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void CGaugeDialog::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_messageLabel = new wxStaticText(this, wxID_STATIC, _("Default Text"));
    top->Add(m_messageLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_gauge = new wxGauge(this, ID_GAUGEDIALOG_GAUGE, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    top->Add(m_gauge, 0, wxEXPAND | wxALL, 5);
    top->Add(250, 1, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxBOTTOM, 5);
    m_gauge->SetValue(1);
}

void CGaugeDialog::SetGaugeValue(int value) {
    // The toolkit refuses a value outside the range.
    m_gauge->SetValue(std::clamp(value, 0, std::max(0, m_gauge->GetRange())));
}

wxBEGIN_EVENT_TABLE(CVLOGaugeDlg, CGaugeDialog)
    EVT_BUTTON(wxID_OK, CVLOGaugeDlg::OnButton)
    EVT_BUTTON(wxID_CANCEL, CVLOGaugeDlg::OnButton)
    EVT_CLOSE(CVLOGaugeDlg::OnClose)
wxEND_EVENT_TABLE()

CVLOGaugeDlg::CVLOGaugeDlg(wxWindow* parent, const wxString& caption) { Create(parent, caption); }

bool CVLOGaugeDlg::Create(wxWindow* parent, const wxString& caption) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!CGaugeDialog::Create(parent, caption)) return false;
    CreateControls();
    Centre(wxBOTH);
    return true;
}

void CVLOGaugeDlg::CreateControls() {
    // The base's sizer goes; its label and bar are placed anew.
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_mainSizer);
    m_mainSizer->Add(m_messageLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_mainSizer->Add(m_gauge, 0, wxEXPAND | wxALL, 10);
    m_mainSizer->Add(kLabelModeWidth, 1, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxBOTTOM, 5);

    m_listSizer = new wxBoxSizer(wxVERTICAL);
    m_mainSizer->Add(m_listSizer, 1, wxEXPAND, 0);
    m_listRowSizer = new wxBoxSizer(wxHORIZONTAL);
    m_listSizer->Add(m_listRowSizer, 1, wxEXPAND | wxALL, 5);
    m_messageList = new wxListCtrl(this, ID_GAUGEDIALOG_LIST, wxDefaultPosition, wxSize(-1, 200),
                                   wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER);
    m_listRowSizer->Add(m_messageList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    m_buttonSizer = new wxStdDialogButtonSizer;
    m_mainSizer->Add(m_buttonSizer, 0, wxEXPAND | wxALL, 5);
    m_cancelButton = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    m_buttonSizer->AddButton(m_cancelButton);
    m_okButton = new wxButton(this, wxID_OK, _("&OK"));
    m_buttonSizer->AddButton(m_okButton);
    m_buttonSizer->Realize();

    ResetList();
    m_messageList->Hide();
    m_mainSizer->Show(m_listSizer, false, true);
    m_mainSizer->Show(m_buttonSizer, false, true);
    m_listMode = false;
    FitToWidth(this, kLabelModeWidth);
}

void CVLOGaugeDlg::ResetList() {
    m_messageList->ClearAll();
    m_messageList->InsertColumn(0, _("Message"), wxLIST_FORMAT_LEFT);
}

bool CVLOGaugeDlg::ShowProgress(const wxString& message, const wxString& title, int range, int buttons,
                                bool listMode) {
    if (range < 0) {
        m_hasRange = false;
    } else {
        m_hasRange = true;
        m_gauge->SetRange(range);
        m_gauge->SetValue(0);
    }
    SetButtons(buttons);
    SetListMode(listMode);
    ResetList();
    m_messageLabel->SetLabel(message);
    SetTitle(title);
    Relayout();
    Update();
    wxWindow* parent = GetParent();
    if (parent && parent->IsEnabled()) parent->Disable();
    if (Show()) return true;
    // Shown already, by an earlier run: brought to the front, and back on
    // the screen should the toolkit have taken it off meanwhile, since the
    // parent it has just locked can be given back only through it.
    Raise();
    return false;
}

bool CVLOGaugeDlg::Show(bool show) {
    // The run locked the parent; a dialog that goes away without giving it
    // back would leave the main window locked with nothing to unlock it.
    if (!show && IsShown()) GiveParentBack(this);
    return CGaugeDialog::Show(show);
}

void CVLOGaugeDlg::SetButtons(int buttons) {
    // The ids are taken as bit masks, so either id shows both buttons.
    const bool ok = buttons != -1 && (buttons & wxID_OK) != 0;
    const bool cancel = buttons != -1 && (buttons & wxID_CANCEL) != 0;
    const bool any = ok || cancel;
    m_mainSizer->Show(m_buttonSizer, any, true);
    m_okButton->Show(ok);
    m_cancelButton->Show(cancel);
    // Esc cannot end a run that offers no button to end it.
    SetEscapeId(any ? wxID_ANY : wxID_NONE);
}

void CVLOGaugeDlg::SetListMode(bool listMode) {
    m_messageList->Show(listMode);
    m_mainSizer->Show(m_listSizer, listMode, true);
    FitToWidth(this, listMode ? kListModeWidth : kLabelModeWidth);
    m_listMode = listMode;
}

void CVLOGaugeDlg::Relayout() {
    Layout();
    const wxSize least = GetSizer()->ComputeFittingWindowSize(this);
    wxSize size = GetSize();
    if (least.x > size.x || least.y > size.y) {
        size.IncTo(least);
        SetMinSize(least);
        SetSize(size);
        Layout();
    }
}

void CVLOGaugeDlg::WriteMessage(const wxString& message) {
    if (message.empty()) return;
    if (m_listMode) {
        long row = m_messageList->GetItemCount();
        for (const wxString& line : ListLines(message)) m_messageList->InsertItem(row++, line);
        m_messageList->SetColumnWidth(0, wxLIST_AUTOSIZE);
        m_messageList->EnsureVisible(row - 1);
        Update();
    } else {
        m_messageLabel->SetLabel(message);
        Relayout();
    }
}

std::vector<wxString> CVLOGaugeDlg::ListLines(const wxString& message) const {
    // A server's error text is often longer than the list is wide: it is
    // broken at blanks into rows the list shows whole, so that nothing of it
    // lies beyond the edge. Only a single word wider than the list (a long
    // path) still needs the list's scroll bar.
    int width = m_messageList->GetClientSize().x;
    if (width < 100) width = kListModeWidth - 40;  // not laid out yet
    width -= kListTextMargin;
    wxClientDC dc(m_messageList);
    dc.SetFont(m_messageList->GetFont());
    std::vector<wxString> lines;
    wxStringTokenizer paragraphs(message, wxT("\n"), wxTOKEN_RET_EMPTY_ALL);
    while (paragraphs.HasMoreTokens()) {
        const wxString paragraph = paragraphs.GetNextToken();
        if (paragraph.empty()) {
            if (!lines.empty() && paragraphs.HasMoreTokens()) lines.push_back(wxString());
            continue;
        }
        wxArrayInt extents;
        dc.GetPartialTextExtents(paragraph, extents);
        for (const wxString& line : WrapAtBlanks(paragraph, std::vector<int>(extents.begin(), extents.end()), width))
            lines.push_back(line);
    }
    if (lines.empty()) lines.push_back(message);
    return lines;
}

void CVLOGaugeDlg::Pulse(const wxString& message) {
    WriteMessage(message);
    if (m_hasRange)
        SetGaugeValue(m_gauge->GetValue() + 1);
    else
        m_gauge->Pulse();
}

bool CVLOGaugeDlg::Step(int count, const wxString& message) {
    if (!m_hasRange) return false;
    WriteMessage(message);
    SetGaugeValue(m_gauge->GetValue() + count);
    return true;
}

bool CVLOGaugeDlg::HideProgress() {
    GiveParentBack(this);
    bool calledBack = false;
    if (!m_listMode && m_callback) {
        // A run that ends without a button counts as cancelled.
        GaugeCallback callback = m_callback;
        m_callback = nullptr;
        callback(wxID_CANCEL, m_callbackData);  // the run ends whatever it answers
        calledBack = true;
    }
    const bool hidden = Hide();
    return calledBack || hidden;
}

bool CVLOGaugeDlg::SetMainMessage(const wxString& message) {
    m_messageLabel->SetLabel(message);
    Relayout();
    return true;
}

bool CVLOGaugeDlg::ChangeLanguage() {
    m_okButton->SetLabel(_("&OK"));
    m_cancelButton->SetLabel(_("&Cancel"));
    if (m_messageList->GetColumnCount() > 0) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        column.SetText(_("Message"));
        m_messageList->SetColumn(0, column);
    }
    Relayout();
    return true;
}

void CVLOGaugeDlg::EndRun(int buttonId) {
    // The callback is forgotten before it runs, so it is told only once even
    // when it starts another run.
    GaugeCallback callback = m_callback;
    m_callback = nullptr;
    if (callback && callback(buttonId, m_callbackData)) {
        // Kept: unless the callback started another run with a callback of
        // its own, the same one answers the next press.
        if (!m_callback) m_callback = callback;
        return;
    }
    HideProgress();
}

void CVLOGaugeDlg::OnButton(wxCommandEvent& event) {
    EndRun(event.GetId());
    // The toolkit's own handling of OK and Cancel hides the dialog: only
    // for a run that has ended, not for one the callback keeps.
    if (!IsShown()) event.Skip();
}

void CVLOGaugeDlg::OnClose(wxCloseEvent& event) {
    const bool offersButton = m_mainSizer && m_mainSizer->IsShown(m_buttonSizer) &&
                              (m_okButton->IsShown() || m_cancelButton->IsShown());
    if (!offersButton && event.CanVeto()) {
        // A run without buttons cannot be cut short.
        event.Veto();
        return;
    }
    EndRun(wxID_CANCEL);
}

}  // namespace vostrell
