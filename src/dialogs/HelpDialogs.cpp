#include "dialogs/HelpDialogs.h"

#include "foundation/RegionalForms.h"
#include "foundation/Trace.h"
#include "settings/ConfigVLO.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\HelpDialogs";

const long kHelpDialogsStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;

// The texts, translated whenever they are set.
wxString TitleText() { return _("Help and Warning Dialogs"); }
wxString HeadingText() { return _("Show Dialogs"); }
wxString TipsText() { return _("Show daily tips at startup."); }
wxString SaveProjectText() { return _("Show warning for exiting current shop without saving."); }
wxString PreviewText() { return _("Show warning for limited shop functionality in preview mode."); }
wxString PublishText() { return _("Show warning for saving the shop when publishing."); }
wxString HostingText() { return _("Show warning for \"Other Hosting Provider.\""); }
wxString AddItemText() { return _("Show warning for adding new products."); }
// The limit in the shop's currency ("$" until the frame names it), written
// as the window writes every price.
wxString PriceText(const wxString& currency) {
    return wxString::Format(_("Show warning for prices over %s."), ShownMoney(MoneyAmount(999999), currency));
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(HelpDialogs, wxDialog);

HelpDialogs::HelpDialogs(wxWindow* parent, const wxString& caption) { Create(parent, caption); }

bool HelpDialogs::Create(wxWindow* parent, const wxString& caption) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, ID_HELPDIALOGS, caption, wxDefaultPosition, wxDefaultSize, kHelpDialogsStyle,
                          wxT("dialog")))
        return false;
    CreateControls();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void HelpDialogs::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxBoxSizer* heading = new wxBoxSizer(wxHORIZONTAL);
    top->Add(heading, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 5);
    m_headingText = new wxStaticText(this, wxID_STATIC, HeadingText());
    m_headingText->SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                                  wxT("Tahoma")));
    heading->Add(m_headingText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    heading->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 1,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* boxes = new wxBoxSizer(wxVERTICAL);
    top->Add(boxes, 0, wxEXPAND | wxALL, 5);
    auto add = [this, boxes](wxWindowID id, const wxString& label, bool stretch) {
        wxCheckBox* box = new wxCheckBox(this, id, label);
        box->SetValue(false);
        boxes->Add(box, 0, (stretch ? wxEXPAND : 0) | wxALL, 5);
        return box;
    };
    m_showTipsCheck = add(ID_HELPDIALOGS_TIPS, TipsText(), true);
    m_saveProjectCheck = add(ID_HELPDIALOGS_SAVEPROJECT, SaveProjectText(), true);
    m_previewCheck = add(ID_HELPDIALOGS_PREVIEW, PreviewText(), true);
    m_publishCheck = add(ID_HELPDIALOGS_PUBLISH, PublishText(), true);
    m_hostingCheck = add(ID_HELPDIALOGS_HOSTING, HostingText(), true);
    boxes->Add(400, 0, 0);
    m_addItemCheck = add(ID_HELPDIALOGS_ADDITEM, AddItemText(), false);
    m_priceCheck = add(ID_HELPDIALOGS_PRICE, PriceText(m_currency), false);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    m_okButton = new wxButton(this, wxID_OK, _("&OK"));
    buttons->AddButton(m_okButton);
    m_cancelButton = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    buttons->AddButton(m_cancelButton);
    buttons->Realize();
}

bool HelpDialogs::LoadSettings() {
    VTRACE_SCOPE(kSource, L"HelpDialogs::LoadSettings");
    // Defined values for the boxes whose setting cannot be read.
    bool saveProject = false, dailyTips = false, publish = false, preview = false, hosting = false,
         addItem = false, price = false;
    ConfigVLO* config = ConfigVLO::GetInstance();
    if (!config || !config->GetWarningSettings(saveProject, dailyTips, publish, preview, hosting, addItem, price))
        VTRACE_WRITE(TS_WARNING, wxT("HelpDialogs::LoadSettings -> Not every setting could be read"));
    m_showTipsCheck->SetValue(dailyTips);
    m_saveProjectCheck->SetValue(saveProject);
    m_previewCheck->SetValue(preview);
    m_publishCheck->SetValue(publish);
    m_hostingCheck->SetValue(hosting);
    m_addItemCheck->SetValue(addItem);
    m_priceCheck->SetValue(price);
    VTRACE_RETURN(1);
}

bool HelpDialogs::SaveSettings() {
    VTRACE_SCOPE(kSource, L"HelpDialogs::SaveSettings");
    ConfigVLO* config = ConfigVLO::GetInstance();
    const bool saved = config && config->SetWarningSettings(
                                     m_saveProjectCheck->GetValue(), m_showTipsCheck->GetValue(),
                                     m_publishCheck->GetValue(), m_previewCheck->GetValue(),
                                     m_hostingCheck->GetValue(), m_addItemCheck->GetValue(), m_priceCheck->GetValue());
    VTRACE_RETURN(saved ? 1 : 0);
}

void HelpDialogs::SetCurrency(const wxString& currency) {
    if (currency == m_currency) return;
    m_currency = currency;
    m_priceCheck->SetLabel(PriceText(m_currency));
    Layout();
    GetSizer()->SetSizeHints(this);
}

bool HelpDialogs::ChangeLanguage() {
    SetTitle(TitleText());
    m_headingText->SetLabel(HeadingText());
    m_showTipsCheck->SetLabel(TipsText());
    m_saveProjectCheck->SetLabel(SaveProjectText());
    m_previewCheck->SetLabel(PreviewText());
    m_publishCheck->SetLabel(PublishText());
    m_hostingCheck->SetLabel(HostingText());
    m_addItemCheck->SetLabel(AddItemText());
    m_priceCheck->SetLabel(PriceText(m_currency));
    m_okButton->SetLabel(_("&OK"));
    m_cancelButton->SetLabel(_("&Cancel"));
    Layout();
    GetSizer()->SetSizeHints(this);
    return true;
}

}  // namespace vostrell
