#include "shopsettings/ShopSettingsPage.h"

#include "dialogs/WarningDialog.h"
#include "foundation/ArchiveHelpers.h"
#include "settings/ConfigVLO.h"
#include "shopsettings/ShopSettings.h"

#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace vostrell {

namespace {
// The maker's site, which holds the help pages the pages link to.
const wchar_t* const kMakerSite = L"https://www.tambrel.com";
}  // namespace

wxFont ShopSettingsHeadingFont() {
    return wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxT("Tahoma"));
}

wxFont ShopSettingsCounterFont() {
    return wxFont(7, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxT("Tahoma"));
}

CShopSettingsPage::CShopSettingsPage(CShopSettings* dialog, wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxPanel(parent, id, wxDefaultPosition, size, wxTAB_TRAVERSAL | wxNO_BORDER), m_dialog(dialog) {}

wxSizer* CShopSettingsPage::MakeHeadingRow(wxWindow* parent, const wxString& text, wxStaticText** heading,
                                           int helpId, wxBitmapButton** help) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* label = new wxStaticText(parent, wxID_STATIC, text);
    label->SetFont(ShopSettingsHeadingFont());
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxStaticLine(parent, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    if (heading) *heading = label;
    if (helpId) {
        wxBitmap picture = m_dialog ? m_dialog->GetHelpBitmap() : wxBitmap();
        if (!picture.IsOk()) picture = wxBitmap(16, 16);
        auto* button = new wxBitmapButton(parent, helpId, picture, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
        row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        if (help) *help = button;
    }
    return row;
}

void CShopSettingsPage::ShowHelp(const wxString& caption, const wxString& text, const wxString& linkCaption,
                                 const wxString& linkPath, const wxSize& constructionSize,
                                 const wxPoint& linkPosition, const wxSize& finalSize) {
    wxBitmap info;
    GetSkinBitmap(wxT("Info.png"), info);
    ShowShopSettingsHelpBox(m_dialog ? static_cast<wxWindow*>(m_dialog) : this, info, caption, text, linkCaption,
                            linkPath, constructionSize, linkPosition, finalSize);
}

void ShowShopSettingsHelpBox(wxWindow* parent, const wxBitmap& info, const wxString& caption, const wxString& text,
                             const wxString& linkCaption, const wxString& linkPath, const wxSize& constructionSize,
                             const wxPoint& linkPosition, const wxSize& finalSize) {
    WarningDialog box(parent, wxID_ANY, caption, constructionSize);
    box.m_yesButton->SetLabel(_("OK"));
    box.ShowNoButton(false);
    box.ShowCancelButton(false);
    box.ShowDontShowAgain(false);
    box.m_hyperlink->SetLabel(linkCaption);
    box.m_hyperlink->SetURL(wxString(kMakerSite) + linkPath);
    box.ShowHyperlink(true);
    if (linkPosition != wxDefaultPosition) box.SetHyperlinkPosition(linkPosition);
    if (info.IsOk()) box.SetWarningBitmap(info);
    box.SetMessage(text, finalSize);
    box.SetBackgroundColour(*wxWHITE);
    box.ShowModal();
}

bool CShopSettingsPage::GetSkinBitmap(const wxString& name, wxBitmap& picture) const {
    return m_dialog && m_dialog->GetSkinBitmap(name, picture);
}

void CShopSettingsPage::ShowRefusedField() {
    if (!m_refusedField) return;
    m_refusedField->SetFocus();
    if (auto* text = dynamic_cast<wxTextCtrl*>(m_refusedField)) text->SelectAll();
}

}  // namespace vostrell
