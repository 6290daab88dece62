#include "dialogs/WarningDialog.h"

#include "controls/FieldNotice.h"
#include "dialogs/WebAddress.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace vostrell {

namespace {

// Room kept free between the box and the edges of the screen.
constexpr int kScreenMargin = 16;
// The window manager's frame where the toolkit does not know it yet (before
// the first window was framed): a title bar and thin borders.
constexpr int kFrameGuessWidth = 10;
constexpr int kFrameGuessHeight = 40;
// Lines of text are at most this many average characters wide, for reading;
// the program's texts that carry line breaks of their own keep them.
constexpr int kReadingCharacters = 90;
// The least of the text a box short of room still shows: a few lines, a few
// words wide.
constexpr int kLeastLines = 3;
constexpr int kLeastCharacters = 20;

// The message's room: it never takes the keyboard focus (which stays on
// the buttons, where the box's keys act).
class MessageArea : public wxScrolledWindow {
public:
    explicit MessageArea(wxWindow* parent)
        : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxBORDER_NONE) {}
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

// The height the toolkit lays the label's text out in at a width.
int HeightAtWidth(wxStaticText* label, int width) {
    GtkWidget* widget = static_cast<GtkWidget*>(label->GetHandle());
    int least = 0, natural = 0;
    gtk_widget_get_preferred_height_for_width(widget, std::max(width, 1), &least, &natural);
    return std::max(least, natural);
}

}  // namespace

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
    m_created = true;
    Arrange();
    Centre(wxBOTH);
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
    m_messageArea = new MessageArea(this);
    m_messageText = new wxStaticText(m_messageArea, wxID_STATIC, _("Warning Label"), wxDefaultPosition,
                                     wxDefaultSize, wxST_NO_AUTORESIZE);
    // Wrapped by the toolkit at the width the box gives it; a word longer
    // than a line (a path, an address) is broken rather than cut.
    GtkLabel* label = GTK_LABEL(m_messageText->GetHandle());
    gtk_label_set_line_wrap(label, TRUE);
    gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
    // A text that scrolls shows its bar beside it at once, not only when the
    // pointer comes near, and the bar covers none of it.
    if (GTK_IS_SCROLLED_WINDOW(m_messageArea->GetHandle()))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(m_messageArea->GetHandle()), FALSE);
    m_messageArea->Bind(wxEVT_SIZE, &WarningDialog::OnMessageAreaSized, this);
    grid->Add(m_messageArea, 1, wxEXPAND | wxALL, 5);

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

wxSize WarningDialog::ClientRoom() const {
    const wxWindow* over = GetParent() ? GetParent() : this;
    int index = wxDisplay::GetFromWindow(over);
    if (index == wxNOT_FOUND) index = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    wxSize frame = GetSize() - GetClientSize();
    frame.IncTo(wxSize(kFrameGuessWidth, kFrameGuessHeight));
    return wxSize(area.width - 2 * kScreenMargin - frame.x, area.height - 2 * kScreenMargin - frame.y);
}

void WarningDialog::Arrange() {
    if (!m_created) return;
    m_buttonPanel->Layout();
    const wxSize room = ClientRoom();
    const int lineHeight = m_messageText->GetCharHeight();
    const int leastWidth = kLeastCharacters * m_messageText->GetCharWidth();

    // The text's own width (its longest line unbroken), within a width for
    // reading and the screen's.
    m_messageText->InvalidateBestSize();
    const int natural = m_messageText->GetBestSize().x;
    int width = std::min(natural, kReadingCharacters * m_messageText->GetCharWidth());
    m_messageArea->SetMinSize(wxSize(width, lineHeight));
    wxSize fit = GetSizer()->CalcMin();
    if (fit.x > room.x) width = std::max(width - (fit.x - room.x), std::min(natural, leastWidth));

    // As tall as the text at that width, unless the screen is shorter: then
    // the text scrolls, with its bar beside it.
    const int height = HeightAtWidth(m_messageText, width);
    m_messageArea->SetMinSize(wxSize(width, height));
    fit = GetSizer()->CalcMin();
    int areaWidth = width;
    int shown = height;
    if (fit.y > room.y) {
        shown = std::max(height - (fit.y - room.y), kLeastLines * lineHeight);
        const int bar = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_messageArea), 0);
        areaWidth = std::max(width + std::min(bar, room.x - fit.x), std::min(natural, leastWidth) + bar);
    }
    m_messageArea->SetMinSize(wxSize(areaWidth, shown));
    wxSize client = GetSizer()->CalcMin();
    if (m_askedSize != wxDefaultSize) client.IncTo(m_askedSize - (GetSize() - GetClientSize()));
    client.DecTo(room);

    // A window manager may give the box less than it asks for: the text's
    // room then gives way (and scrolls), never the buttons.
    m_messageArea->SetMinSize(wxSize(std::min(areaWidth, leastWidth), std::min(shown, kLeastLines * lineHeight)));
    SetMinClientSize(GetSizer()->CalcMin());
    SetClientSize(client);
    Layout();
    WrapMessage();
}

void WarningDialog::WrapMessage() {
    if (!m_messageArea || m_wrapping) return;
    // Showing or hiding the scroll bar changes the room's width again.
    m_wrapping = true;
    m_messageArea->SetScrollRate(0, m_messageText->GetCharHeight());
    for (int pass = 0; pass < 3; ++pass) {
        const wxSize room = m_messageArea->GetClientSize();
        if (room.x <= 0) break;
        const int height = HeightAtWidth(m_messageText, room.x);
        const wxPoint origin = m_messageArea->CalcScrolledPosition(wxPoint(0, 0));
        m_messageText->SetSize(origin.x, origin.y, room.x, height);
        m_messageArea->SetVirtualSize(room.x, height);
        if (m_messageArea->GetClientSize().x == room.x) break;
    }
    m_wrapping = false;
}

void WarningDialog::OnMessageAreaSized(wxSizeEvent& event) {
    event.Skip();
    WrapMessage();
}

void WarningDialog::SetMessage(const wxString& message, const wxSize& size) {
    if (!m_created) return;
    const wxRect before = GetRect();
    // A label takes '&' as the mark of a key; the owner's shop names and
    // paths ("Tienda & Café") keep theirs.
    m_messageText->SetLabelText(message);
    m_messageArea->Scroll(0, 0);
    m_askedSize = size == wxDefaultSize ? wxDefaultSize
                                        : wxSize(size.x == wxDefaultCoord ? before.width : size.x,
                                                 size.y == wxDefaultCoord ? before.height : size.y);
    Arrange();
    if (size != wxDefaultSize) Move(before.GetPosition());
}

void WarningDialog::SetWarningBitmap(const wxBitmap& bitmap) {
    if (!m_created) return;
    m_warningBitmap->SetBitmap(bitmap);
    Arrange();
}

bool WarningDialog::ShowDontShowAgain(bool show) {
    const bool changed = m_dontShowAgain->Show(show);
    Arrange();
    return changed;
}

bool WarningDialog::ShowNoButton(bool show) {
    m_noButton->Show(show);
    Arrange();
    return true;
}

bool WarningDialog::ShowCancelButton(bool show) {
    m_cancelButton->Show(show);
    Arrange();
    return true;
}

bool WarningDialog::ShowHyperlink(bool show) {
    m_hyperlink->Show(show);
    Arrange();
    return true;
}

bool WarningDialog::SetHyperlinkPosition(const wxPoint& point) {
    m_hyperlink->Move(point);
    return true;
}

bool WarningDialog::Show(bool show) {
    // Labels and the parent's screen may have changed since the last
    // arrangement (a caller relabels the buttons directly).
    if (show) {
        Arrange();
        Centre(wxBOTH);
    }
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
    if (m_messageArea) m_messageArea->SetBackgroundColour(colour);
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
