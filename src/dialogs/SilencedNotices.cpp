#include "dialogs/SilencedNotices.h"

#include "foundation/Trace.h"
#include "settings/ConfigVLO.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\SilencedNotices";

const long kNoticeStyle = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;

// "Don’t show this message again" with the typographic apostrophe U+2019,
// translated as one text (written out here, since the source's literal is
// not read in the locale's encoding).
wxString TypographicDontShowLabel() {
    return wxGetTranslation(wxString(wxT("Don")) + wxUniChar(0x2019) + wxT("t show this message again"));
}

}  // namespace

wxIMPLEMENT_ABSTRACT_CLASS(SilenceableNotice, wxDialog);
wxIMPLEMENT_DYNAMIC_CLASS(OtherHostingWarning, SilenceableNotice);
wxIMPLEMENT_DYNAMIC_CLASS(PreviewWarningDlg, SilenceableNotice);
wxIMPLEMENT_DYNAMIC_CLASS(PriceWarning, SilenceableNotice);
wxIMPLEMENT_DYNAMIC_CLASS(PublishWarning, SilenceableNotice);

wxBEGIN_EVENT_TABLE(SilenceableNotice, wxDialog)
    EVT_CHECKBOX(ID_NOTICE_DONTSHOW, SilenceableNotice::OnDontShowAgain)
    EVT_CLOSE(SilenceableNotice::OnClose)
wxEND_EVENT_TABLE()

bool SilenceableNotice::Create(wxWindow* parent, const wxString& caption, const wxSize& size) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, ID_NOTICE_DIALOG, caption, wxDefaultPosition, size, kNoticeStyle))
        return false;
    CreateControls();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void SilenceableNotice::CreateControls() {
    const Design design = GetDesign();
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxBoxSizer* message = new wxBoxSizer(wxHORIZONTAL);
    top->Add(message, 0, wxEXPAND | wxALL, 5);
    m_bitmap = new wxStaticBitmap(this, wxID_STATIC, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_OTHER));
    message->Add(m_bitmap, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    message->Add(new wxStaticText(this, wxID_STATIC, design.text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    top->Add(buttons, 0, wxALIGN_RIGHT | design.buttonRowBorder, 5);
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    buttons->AddButton(ok);
    if (design.hasCancel) buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    // Enter goes on with the action the notice stands before: OK is the
    // default button and holds the keys when the notice opens (the toolkit
    // would give them to Cancel, the first button of its row).
    ok->SetDefault();
    ok->SetFocus();

    m_dontShowAgain = new wxCheckBox(this, ID_NOTICE_DONTSHOW, design.checkLabel);
    top->Add(m_dontShowAgain, 0, design.checkBoxBorder, 5);
    m_dontShowAgain->SetValue(false);
}

void SilenceableNotice::OnDontShowAgain(wxCommandEvent& event) {
    const bool show = !m_dontShowAgain->GetValue();
    const Design design = GetDesign();
    ConfigVLO* config = ConfigVLO::GetInstance();
    if (!config || !design.setter || !(config->*design.setter)(show))
        VTRACE_LOG(kSource, L"SilenceableNotice::OnDontShowAgain", TS_ERROR,
                   wxString::Format(wxT("The notice \"%s\" could not store its setting"), GetTitle()));
    event.Skip();
}

void SilenceableNotice::OnClose(wxCloseEvent&) {
    // The close box stops the action, also in the notice without Cancel
    // (where the toolkit would press OK instead).
    if (IsModal()) {
        EndModal(wxID_CANCEL);
    } else {
        SetReturnCode(wxID_CANCEL);
        Hide();
    }
}

SilenceableNotice::Design OtherHostingWarning::GetDesign() const {
    Design design;
    design.text = _("Please be aware that PHP 7.4 or higher, with its XML extension, needs to be\n installed by your hosting provider for Vostrell to work properly.");
    design.checkLabel = _("Don't show again");
    design.setter = &ConfigVLO::SetShowHostingWarnings;
    return design;
}

SilenceableNotice::Design PreviewWarningDlg::GetDesign() const {
    Design design;
    design.text = _("When previewing your shop, functions like calculations, add to cart, checkout, etc. will not work locally.\n\nYou must upload your shop to test these functions.");
    design.checkLabel = _("Don't show this message again");
    design.buttonRowBorder = wxLEFT | wxRIGHT | wxTOP;
    design.checkBoxBorder = wxLEFT | wxRIGHT | wxBOTTOM;
    design.setter = &ConfigVLO::SetShowPreviewWarnings;
    return design;
}

SilenceableNotice::Design PriceWarning::GetDesign() const {
    Design design;
    design.text = _("The price you have set can cause problems with some payment gateways.\nPlease check the maximum amount allowed for your account.");
    design.checkLabel = TypographicDontShowLabel();
    design.hasCancel = false;
    design.buttonRowBorder = wxLEFT | wxRIGHT | wxTOP;
    design.checkBoxBorder = wxLEFT | wxRIGHT | wxBOTTOM;
    design.setter = &ConfigVLO::SetShowPriceWarning;
    return design;
}

SilenceableNotice::Design PublishWarning::GetDesign() const {
    Design design;
    design.text = _("Your shop needs to be saved before you can publish it to your server.");
    design.checkLabel = TypographicDontShowLabel();
    design.setter = &ConfigVLO::SetShowPublishWarnings;
    return design;
}

}  // namespace vostrell
