#include "dialogs/HTMLDialog.h"

#include "dialogs/FileChooser.h"
#include "dialogs/WarningDialog.h"
#include "controls/TypingUndo.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace vostrell {

wxIMPLEMENT_DYNAMIC_CLASS(HTMLDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(HTMLDialog, wxDialog)
wxEND_EVENT_TABLE()
// clang-format on

HTMLDialog::HTMLDialog() = default;

HTMLDialog::HTMLDialog(wxWindow* parent, const wxString& caption, const wxSize& size) {
    Create(parent, caption, size);
}

HTMLDialog::~HTMLDialog() = default;

bool HTMLDialog::Create(wxWindow* parent, const wxString& caption, const wxSize& size) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, ID_HTMLDIALOG, caption, wxDefaultPosition, size,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL, wxT("dialog"));
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void HTMLDialog::CreateControls() {
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    wxStaticText* label = new wxStaticText(this, wxID_STATIC, _("Insert your HTML code here:"), wxDefaultPosition,
                                           wxDefaultSize, 0, wxT("staticText"));
    sizer->Add(label, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    m_htmlText = new wxTextCtrl(this, ID_HTMLDIALOG_TEXT, wxEmptyString, wxDefaultPosition, wxSize(400, 200),
                                wxTE_MULTILINE, wxDefaultValidator, wxT("text"));
    KeepTypingHistory(m_htmlText);
    sizer->Add(m_htmlText, 0, wxEXPAND | wxALL, 10);
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK"), wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, wxT("button")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, wxT("button")));
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 5);
}

bool HtmlAnglesBalanced(const wxString& html) {
    long opening = 0, closing = 0;
    for (wxChar c : html) {
        if (c == wxT('<')) ++opening;
        if (c == wxT('>')) ++closing;
    }
    return opening == closing;
}

wxString HTMLDialog::GetHtml() {
    if (!m_htmlText || ShowModal() != wxID_OK) return wxString();
    const wxString html = m_htmlText->GetValue();
    if (!HtmlAnglesBalanced(html)) {
        WarningDialog warning(this, wxID_ANY, _("Warning"), wxSize(-1, 500), kWarningDialogStyle);
        warning.m_yesButton->SetLabel(_("OK"));
        warning.SetMessage(wxT("\n") + _("You have some unclosed tags. Please check your source."),
                           wxSize(-1, -1));
        warning.ShowModal();
    }
    return html;
}

bool CHtmlDialogPrompts::ChooseColour(wxWindow* parent, const wxColour& initial, wxColour& chosen) {
    wxColour colour;
    if (!FileChooser().ChooseColour(parent, initial, colour) || !colour.IsOk()) return false;
    chosen = colour;
    return true;
}

wxString CHtmlDialogPrompts::AskHtml(wxWindow* parent) {
    HTMLDialog dialog(parent, _("HTML"), wxSize(400, 300));
    return dialog.GetHtml();
}

}  // namespace vostrell
