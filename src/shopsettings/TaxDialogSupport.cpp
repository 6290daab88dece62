#include "shopsettings/TaxDialogSupport.h"

#include "controls/CustomNumericalTextCtrl.h"
#include "controls/SkinManager.h"
#include "dialogs/WarningDialog.h"
#include "foundation/ArchiveHelpers.h"
#include "settings/ConfigVLO.h"
#include "shopsettings/TaxEdits.h"
#include "shopsettings/ShopSettingsPage.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <map>

namespace vostrell {

bool GetTaxSkinBitmap(const wxWindow* window, const wxString& name, wxBitmap& picture) {
    for (const wxWindow* w = window; w; w = w->GetParent()) {
        if (const auto* client = dynamic_cast<const ISkinClient*>(w)) return client->GetSkinImage(name, picture);
    }
    return false;
}

bool LoadTaxHelpBitmap(wxBitmap& picture) {
    return LoadBitmapFromZip(ConfigVLO::GetInstance()->GetDataFilePath(), wxT("StaticImages\\help.png"),
                             wxBITMAP_TYPE_PNG, picture) &&
           picture.IsOk();
}

wxWindow* MakeTaxRemoveButton(wxWindow* parent, wxWindowID id) {
    wxBitmap minus;
    if (GetTaxSkinBitmap(parent, wxT("Minus.png"), minus))
        return new wxBitmapButton(parent, id, minus, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator,
                                  wxT("button"));
    return new wxButton(parent, id, wxT("-"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator,
                        wxT("button"));
}

void RemoveTaxRowWindows(wxWindow* owner, wxSizer* sizer, const std::vector<wxWindow*>& windows) {
    for (wxWindow* window : windows) {
        sizer->Detach(window);
        window->Hide();
        owner->CallAfter([window]() { window->Destroy(); });
    }
}

wxSizer* MakeTaxHeading(wxWindow* parent, const wxString& text, wxWindowID helpId, wxBitmapButton** help) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* heading = new wxStaticText(parent, wxID_STATIC, text);
    heading->SetFont(ShopSettingsHeadingFont());
    row->Add(heading, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxStaticLine(parent, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The picture is set by the dialog once it has read it.
    *help = new wxBitmapButton(parent, helpId, wxBitmap(16, 16), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    row->Add(*help, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return row;
}

bool ShowTaxWarning(wxWindow* parent, const wxString& message, bool question) {
    WarningDialog box(parent, wxID_ANY, _("Warning"), wxSize(-1, 500));
    wxBitmap alert;
    if (GetTaxSkinBitmap(parent, wxT("Alert.png"), alert)) box.SetWarningBitmap(alert);
    if (!question) box.m_yesButton->SetLabel(_("OK"));
    box.ShowNoButton(question);
    // The one question deletes locations: Enter by habit keeps them.
    box.FocusNoFirst(question);
    box.ShowCancelButton(false);
    box.ShowDontShowAgain(false);
    box.SetMessage(message);
    return box.ShowModal() == wxYES && question;
}

void ShowTaxHelp(wxWindow* parent, const wxString& caption, const wxString& text, const wxPoint& linkPosition,
                 const wxSize& finalSize) {
    wxBitmap info;
    GetTaxSkinBitmap(parent, wxT("Info.png"), info);
    ShowShopSettingsHelpBox(parent, info, caption, text, _("Click here for more information"),
                            wxT("/vostrell/help"), wxSize(500, 600), linkPosition, finalSize);
}

CCustomNumericalTextCtrl* MakeTaxRateEntry(wxWindow* parent, wxWindowID id, const DecimalValue& rate) {
    auto* entry = new CCustomNumericalTextCtrl(parent, id, DecimalValue{0, kTaxRateDigits}, kMaxTaxRate, 12,
                                               wxDefaultSize, wxTE_RIGHT, wxT("text"));
    DecimalValue shown = rate;
    while (shown.digits < kTaxRateDigits) {
        shown.value *= 10;
        ++shown.digits;
    }
    entry->SetNumericalValue(shown);
    return entry;
}

wxString LocationListLabel(const wxString& listName) {
    // The lists installed with the program; a list the owner added keeps its
    // own name.
    const std::map<wxString, wxString> installed = {
        {wxT("Australian States"), _("Australian States")},
        {wxT("Canadian Provinces"), _("Canadian Provinces")},
        {wxT("EU Countries"), _("EU Countries")},
        {wxT("German States"), _("German States")},
        {wxT("Spanish Autonomous Communities"), _("Spanish Autonomous Communities")},
        {wxT("US States"), _("US States")},
    };
    const auto found = installed.find(listName);
    return found == installed.end() ? listName : found->second;
}

}  // namespace vostrell
