#include "dialogs/WarningDialog.h"

#include "controls/FieldNotice.h"
#include "dialogs/WebAddress.h"

#include <wx/intl.h>
#include <wx/sizer.h>

namespace vostrell {

WarningKeyAction DecideWarningKey(int keyCode, bool controlDown, WarningFocus focused, bool noShown,
                                  bool cancelShown) {
    WarningKeyAction action;
    if (controlDown) return action;
    switch (keyCode) {
    case WXK_ESCAPE:
        // The most cautious answer the box offers.
        action.answer = cancelShown ? wxCANCEL : noShown ? wxNO : wxYES;
        break;
    case 'Y':
    case 'y':
        action.answer = wxYES;
        break;
    case 'N':
    case 'n':
        if (noShown) action.answer = wxNO;
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (focused == WarningFocus::Yes) action.answer = wxYES;
        else if (focused == WarningFocus::No && noShown) action.answer = wxNO;
        else if (focused == WarningFocus::Cancel && cancelShown) action.answer = wxCANCEL;
        break;
    case WXK_TAB:
        if (focused == WarningFocus::Yes)
            action.focus = noShown ? WarningFocus::No : cancelShown ? WarningFocus::Cancel : WarningFocus::None;
        else if (focused == WarningFocus::No)
            action.focus = cancelShown ? WarningFocus::Cancel : WarningFocus::Yes;
        else if (focused == WarningFocus::Cancel)
            action.focus = WarningFocus::Yes;
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        if (focused == WarningFocus::Yes)
            action.focus = noShown ? WarningFocus::No : cancelShown ? WarningFocus::Cancel : WarningFocus::None;
        else if (focused == WarningFocus::No && cancelShown)
            action.focus = WarningFocus::Cancel;
        break;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        if (focused == WarningFocus::No)
            action.focus = WarningFocus::Yes;
        else if (focused == WarningFocus::Cancel)
            action.focus = noShown ? WarningFocus::No : WarningFocus::Yes;
        break;
    default:
        break;
    }
    return action;
}

wxIMPLEMENT_DYNAMIC_CLASS(WarningDialog, wxDialog);

wxBEGIN_EVENT_TABLE(WarningDialog, wxDialog)
    EVT_BUTTON(ID_WARNING_YES, WarningDialog::OnYes)
    EVT_BUTTON(ID_WARNING_NO, WarningDialog::OnNo)
    EVT_BUTTON(ID_WARNING_CANCEL, WarningDialog::OnCancel)
    EVT_KEY_DOWN(WarningDialog::OnKey)
wxEND_EVENT_TABLE()

WarningDialog::WarningDialog() = default;

WarningDialog::WarningDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxSize& size,
                             long style) {
    Create(parent, id, caption, size, style);
}

WarningDialog::~WarningDialog() = default;

bool WarningDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxSize& size,
                           long style) {
    if (!wxDialog::Create(parent, id, caption, wxDefaultPosition, size, style)) return false;
    // A field's note speaks of a field the box now stands before: it goes.
    HideFieldNotice();
    // Esc is answered by the key handler, which knows which buttons are shown.
    SetEscapeId(wxID_NONE);
    CreateControls();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    m_created = true;
    return true;
}

void WarningDialog::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 2, 0, 0);
    grid->AddGrowableCol(1, 1);
    grid->AddGrowableRow(0, 1);
    top->Add(grid, 1, wxEXPAND | wxALL, 5);

    m_warningBitmap = new wxStaticBitmap(this, wxID_STATIC, wxNullBitmap);
    grid->Add(m_warningBitmap, 0, wxALIGN_TOP | wxALIGN_LEFT | wxALL, 5);
    m_messageText = new wxStaticText(this, wxID_STATIC, _("Warning Label"));
    grid->Add(m_messageText, 1, wxEXPAND | wxALL, 5);

    m_hyperlink = new wxHyperlinkCtrl(this, ID_WARNING_HYPERLINK, wxT(" "), wxT(" "), wxDefaultPosition,
                                      wxDefaultSize, wxHL_DEFAULT_STYLE);
    OpenLinkThroughProgram(m_hyperlink);
    top->Add(m_hyperlink, 0, wxALL, 5);

    m_buttonPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL);
    top->Add(m_buttonPanel, 0, wxEXPAND, 0);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    m_buttonPanel->SetSizer(row);
    row->Add(5, 5, 1, wxTOP | wxBOTTOM, 10);
    m_yesButton = new wxButton(m_buttonPanel, ID_WARNING_YES, _("Yes"), wxDefaultPosition, wxDefaultSize,
                               wxWANTS_CHARS);
    row->Add(m_yesButton, 0, wxALL, 5);
    m_noButton = new wxButton(m_buttonPanel, ID_WARNING_NO, _("No"), wxDefaultPosition, wxDefaultSize,
                              wxWANTS_CHARS);
    row->Add(m_noButton, 0, wxALL, 5);
    m_cancelButton = new wxButton(m_buttonPanel, ID_WARNING_CANCEL, _("Cancel"), wxDefaultPosition,
                                  wxDefaultSize, wxWANTS_CHARS);
    row->Add(m_cancelButton, 0, wxALL, 5);
    for (wxButton* button : {m_yesButton, m_noButton, m_cancelButton}) {
        button->Bind(wxEVT_KEY_UP, &WarningDialog::OnKey, this);
        // The focus keys act when released; pressed, the toolkit would move
        // the focus a step of its own first (and onto buttons the key table
        // does not visit).
        button->Bind(wxEVT_KEY_DOWN, &WarningDialog::OnButtonKeyDown, this);
    }

    m_dontShowAgain = new wxCheckBox(this, ID_WARNING_DONTSHOW, _("Don't show this message again"));
    m_dontShowAgain->SetValue(false);
    top->Add(m_dontShowAgain, 0, wxALIGN_LEFT | wxALL, 5);

    m_dontShowAgain->Hide();
    m_yesButton->SetFocus();
    m_cancelButton->Hide();
    m_noButton->Hide();
    m_hyperlink->Hide();
}

void WarningDialog::FitToContents() {
    Layout();
    GetSizer()->SetSizeHints(this);
}

void WarningDialog::GrowToContents() {
    const wxSize least = GetSizer()->ComputeFittingWindowSize(this);
    SetMinSize(least);
    wxSize size = GetSize();
    size.IncTo(least);
    SetSize(size);
    Layout();
}

void WarningDialog::SetMessage(const wxString& message, const wxSize& size) {
    if (!m_created) return;
    const wxRect before = GetRect();
    // A label takes '&' as the mark of a key; the owner's shop names and
    // paths ("Tienda & Café") keep theirs.
    m_messageText->SetLabelText(message);
    FitToContents();
    if (size == wxDefaultSize) return;
    // A size smaller than the contents would clip the text or the buttons.
    const wxSize least = GetMinSize();
    wxSize target(size.x == wxDefaultCoord ? before.width : size.x,
                  size.y == wxDefaultCoord ? before.height : size.y);
    target.IncTo(least);
    SetSize(before.x, before.y, target.x, target.y);
}

void WarningDialog::SetWarningBitmap(const wxBitmap& bitmap) {
    if (!m_created) return;
    m_warningBitmap->SetBitmap(bitmap);
    FitToContents();
}

bool WarningDialog::ShowDontShowAgain(bool show) {
    const bool changed = m_dontShowAgain->Show(show);
    FitToContents();
    return changed;
}

bool WarningDialog::ShowNoButton(bool show) {
    m_noButton->Show(show);
    m_buttonPanel->Layout();
    GrowToContents();
    return true;
}

bool WarningDialog::ShowCancelButton(bool show) {
    m_cancelButton->Show(show);
    m_buttonPanel->Layout();
    GrowToContents();
    return true;
}

bool WarningDialog::ShowHyperlink(bool show) {
    m_hyperlink->Show(show);
    FitToContents();
    return true;
}

bool WarningDialog::SetHyperlinkPosition(const wxPoint& point) {
    m_hyperlink->Move(point);
    return true;
}

bool WarningDialog::Show(bool show) {
    if (m_buttonPanel) {
        m_buttonPanel->Layout();
        GrowToContents();
    }
    Centre(wxBOTH);
    const bool result = wxDialog::Show(show);
    if (show && m_noFirst && m_noButton && m_noButton->IsShown())
        m_noButton->SetFocus();
    else if (show && m_yesButton)
        m_yesButton->SetFocus();
    return result;
}

bool WarningDialog::SetBackgroundColour(const wxColour& colour) {
    const wxColour former = GetBackgroundColour();
    wxDialog::SetBackgroundColour(colour);
    if (m_buttonPanel) m_buttonPanel->SetBackgroundColour(former);
    return true;
}

void WarningDialog::Answer(int answer) {
    if (IsModal()) EndModal(answer);
}

void WarningDialog::OnYes(wxCommandEvent& event) {
    Answer(wxYES);
    event.Skip();
}

void WarningDialog::OnNo(wxCommandEvent& event) {
    Answer(wxNO);
    event.Skip();
}

void WarningDialog::OnCancel(wxCommandEvent& event) {
    Answer(wxCANCEL);
    event.Skip();
}

void WarningDialog::OnButtonKeyDown(wxKeyEvent& event) {
    m_pressedKey = event.GetKeyCode();
    switch (event.GetKeyCode()) {
    case WXK_TAB:
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_NUMPAD_LEFT:
    case WXK_NUMPAD_RIGHT:
        break;  // consumed: the key-up moves the focus
    default:
        event.Skip();
    }
}

void WarningDialog::OnKey(wxKeyEvent& event) {
    if (event.GetEventType() == wxEVT_KEY_UP) {
        // A release acts only when the key was pressed in the box: the
        // shortcut that opened it (Ctrl+N, with Ctrl let go before the N) is
        // still being released and must not answer No for the owner.
        const bool pressedHere = m_pressedKey == event.GetKeyCode();
        m_pressedKey = 0;
        if (!pressedHere) {
            event.Skip();
            return;
        }
    }
    // Nothing acts while Ctrl is held; the key is consumed.
    if (event.ControlDown()) return;
    if (!m_created) {
        event.Skip();
        return;
    }
    const wxWindow* focus = wxWindow::FindFocus();
    WarningFocus focused = WarningFocus::None;
    if (focus == m_yesButton) focused = WarningFocus::Yes;
    else if (focus == m_noButton) focused = WarningFocus::No;
    else if (focus == m_cancelButton) focused = WarningFocus::Cancel;

    const WarningKeyAction action = DecideWarningKey(event.GetKeyCode(), false, focused,
                                                     m_noButton->IsShown(), m_cancelButton->IsShown());
    if (action.answer) Answer(action.answer);
    switch (action.focus) {
    case WarningFocus::Yes: m_yesButton->SetFocus(); break;
    case WarningFocus::No: m_noButton->SetFocus(); break;
    case WarningFocus::Cancel: m_cancelButton->SetFocus(); break;
    case WarningFocus::None: break;
    }
    event.Skip();
}

}  // namespace vostrell
