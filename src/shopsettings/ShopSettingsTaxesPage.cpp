#include "shopsettings/ShopSettingsTaxesPage.h"

#include "model/ProductManager.h"
#include "model/StoreData.h"
#include "project/ProjectManager.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsIds.h"
#include "shopsettings/TaxRatesDlg.h"
#include "shopsettings/TaxesGrid.h"
#include "shopsettings/TaxesWizard.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace vostrell {

namespace {

enum {
    ID_TAXES_HELP = 10065,
    ID_TAXES_INNER_PANEL = 10086,
    ID_TAXES_GRID_PANEL = 10125,
    ID_TAXES_SHOW_ALL = 10126,
    ID_TAXES_EDIT_RATES = 10058,
    ID_TAXES_LAUNCH_WIZARD = 10127,
    ID_TAXES_CART_LOCATION = 10128,
};

// The cart location list's least width.
const int kCartListWidth = 220;

}  // namespace

CShopSettingsTaxesPage::CShopSettingsTaxesPage(CShopSettings* dialog, wxWindow* parent)
    : CShopSettingsPage(dialog, parent, ID_SHOPSETTINGS_TAXES_PAGE, wxSize(600, -1)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(MakeHeadingRow(this, _("Tax Preferences"), &m_heading, ID_TAXES_HELP, &m_helpButton), 0, wxEXPAND);

    auto* inner = new wxPanel(this, ID_TAXES_INNER_PANEL, wxDefaultPosition, wxDefaultSize,
                              wxNO_BORDER | wxTAB_TRAVERSAL);
    sizer->Add(inner, 1, wxEXPAND | wxALL, 5);
    auto* innerSizer = new wxBoxSizer(wxVERTICAL);
    inner->SetSizer(innerSizer);

    auto* gridPanel = new wxPanel(inner, ID_TAXES_GRID_PANEL, wxDefaultPosition, wxDefaultSize,
                                  wxBORDER_SIMPLE | wxTAB_TRAVERSAL);
    innerSizer->Add(gridPanel, 1, wxEXPAND | wxALL, 5);
    auto* gridSizer = new wxBoxSizer(wxVERTICAL);
    gridPanel->SetSizer(gridSizer);
    m_taxesGrid = new TaxesGrid(gridPanel, wxT("panel"));
    m_taxesGrid->SetMargins(5, 5);
    m_taxesGrid->AdjustScrollbars();
    m_taxesGrid->SetMinSize(wxSize(575, 275));
    m_taxesGrid->SetCategoryRenames(&m_renames);
    gridSizer->Add(m_taxesGrid, 1, wxEXPAND);

    // Where a customer's cart starts until the customer chooses a location.
    auto* cartRow = new wxBoxSizer(wxHORIZONTAL);
    m_cartLocationLabel = new wxStaticText(inner, wxID_STATIC, _("Location a new cart starts with:"));
    cartRow->Add(m_cartLocationLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_cartLocation = new wxComboBox(inner, ID_TAXES_CART_LOCATION, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    0, nullptr, wxCB_READONLY);
    m_cartLocation->SetMinSize(wxSize(kCartListWidth, -1));
    // The list takes the row's spare width; FitCartLocationList widens the
    // page when a name needs more.
    cartRow->Add(m_cartLocation, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    innerSizer->Add(cartRow, 0, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_showAllButton = new wxButton(inner, ID_TAXES_SHOW_ALL, ShowAllLabel(false));
    FitShowAllButton();
    buttons->Add(m_showAllButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->AddStretchSpacer(1);
    m_launchWizardButton = new wxButton(inner, ID_TAXES_LAUNCH_WIZARD, _("Launch wizard"));
    wxFont bold = m_launchWizardButton->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_launchWizardButton->SetFont(bold);
    buttons->Add(m_launchWizardButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_editRatesButton = new wxButton(inner, ID_TAXES_EDIT_RATES, _("Edit Tax Rates"));
    buttons->Add(m_editRatesButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    innerSizer->Add(buttons, 0, wxEXPAND);

    m_showAllButton->Bind(wxEVT_BUTTON, &CShopSettingsTaxesPage::OnShowAllTaxes, this);
    m_editRatesButton->Bind(wxEVT_BUTTON, &CShopSettingsTaxesPage::OnEditTaxRates, this);
    m_launchWizardButton->Bind(wxEVT_BUTTON, &CShopSettingsTaxesPage::OnLaunchWizard, this);
    m_helpButton->Bind(wxEVT_BUTTON, &CShopSettingsTaxesPage::OnTaxHelp, this);
    m_cartLocation->Bind(wxEVT_COMBOBOX, &CShopSettingsTaxesPage::OnCartLocation, this);
    m_taxesGrid->SetLocationsChanged([this] { ShowCartLocations(); });
}

void CShopSettingsTaxesPage::ShowCartLocations() {
    StoreData store;
    if (ProjectManager::GetInstance()->GetProject(store) < 0) return;
    wxArrayString names;
    for (const wxString& location : store.locations) names.Add(location);
    m_cartLocation->Set(names);
    const int chosen = m_cartLocation->FindString(store.CartLocation(), true);
    if (chosen != wxNOT_FOUND) m_cartLocation->SetSelection(chosen);
    FitCartLocationList();
}

void CShopSettingsTaxesPage::FitCartLocationList() {
    // Whichever location is chosen shows whole in the list's field, with
    // its arrow beside it: the list is as wide as its longest name needs.
    int widest = 0;
    for (unsigned i = 0; i < m_cartLocation->GetCount(); ++i)
        widest = std::max(widest, m_cartLocation->GetTextExtent(m_cartLocation->GetString(i)).x);
    // (A name too long for half the screen is left to the list's pop-up.)
    const int most = std::max(kCartListWidth, wxSystemSettings::GetMetric(wxSYS_SCREEN_X) / 2);
    const int width = std::clamp(m_cartLocation->GetSizeFromTextSize(widest).x, kCartListWidth, most);
    if (width == m_cartLocation->GetMinSize().x) return;
    m_cartLocation->SetMinSize(wxSize(width, -1));
    Layout();
    // A wider page widens the dialog, which keeps one width for all pages.
    if (m_dialog && m_dialog->IsShown()) m_dialog->FitToPage();
}

void CShopSettingsTaxesPage::OnCartLocation(wxCommandEvent& event) {
    event.Skip();
    // Like every tax edit, the choice goes to the project at once; Cancel
    // takes it back with the rest of the tables.
    ProjectManager* project = ProjectManager::GetInstance();
    StoreData store;
    if (m_cartLocation->GetSelection() == wxNOT_FOUND || project->GetProject(store) < 0) return;
    store.defaultLocation = m_cartLocation->GetStringSelection();
    project->SetProject(store);
}

wxString CShopSettingsTaxesPage::GetPageLabel() const { return _("Taxes"); }

wxString CShopSettingsTaxesPage::ShowAllLabel(bool showingAll) {
    return showingAll ? _("Hide Unused Taxes") : _("Show All");
}

void CShopSettingsTaxesPage::FitShowAllButton() {
    // At least 110 pixels, and wide enough for either label in the language.
    const wxString shown = m_showAllButton->GetLabel();
    int width = 110;
    for (bool state : {false, true}) {
        m_showAllButton->SetLabel(ShowAllLabel(state));
        m_showAllButton->SetMinSize(wxDefaultSize);
        width = std::max(width, m_showAllButton->GetBestSize().x);
    }
    m_showAllButton->SetLabel(shown);
    m_showAllButton->SetMinSize(wxSize(width, -1));
}

bool CShopSettingsTaxesPage::InitPage() {
    // The dialog reads the help picture after the pages are built.
    if (m_dialog && m_dialog->GetHelpBitmap().IsOk()) m_helpButton->SetBitmapLabel(m_dialog->GetHelpBitmap());
    return true;
}

bool CShopSettingsTaxesPage::IsShowingAll() const { return m_taxesGrid && m_taxesGrid->IsShowingAll(); }

bool CShopSettingsTaxesPage::FillPage(const StoreData& store, wxString&) {
    m_saved = TaxTables::From(store);
    m_renames.Reset(store.taxCategories);
    m_filled = true;
    // The switch keeps its state from one opening to the next.
    m_showAllButton->SetLabel(ShowAllLabel(IsShowingAll()));
    if (m_taxesGrid) {
        m_taxesGrid->UpdateGrid(IsShowingAll());
        m_taxesGrid->StartAtFirstRate();
    }
    ShowCartLocations();
    return true;
}

bool CShopSettingsTaxesPage::SavePage(StoreData& store, wxString&) {
    // The tax edits are in the project already; a rate still in the grid's
    // open editor reaches the project only now, after the dialog took its
    // copy of the record, so the copy takes the tables again.
    if (m_taxesGrid && m_taxesGrid->IsCellEditControlEnabled()) {
        m_taxesGrid->SaveEditControlValue();
        StoreData current;
        if (ProjectManager::GetInstance()->GetProject(current) >= 0) TaxTables::From(current).Into(store);
    }
    return true;
}

void CShopSettingsTaxesPage::ApplyPage(const StoreData&) {
    if (!m_filled) return;
    // Each product goes where its own category went ("None" for a removed
    // one), by the name it had when the dialog opened: a name another
    // category took over (a swap, a reused name) does not catch it.
    CProductManager::GetInstance()->FollowTaxCategoryEdits(m_renames.OldNames(), m_renames.NewNames());
    m_renames.Reset(ProjectManager::GetInstance()->GetTaxCategories());
    m_filled = false;
}

void CShopSettingsTaxesPage::CancelPage() {
    if (!m_filled) return;
    if (m_taxesGrid && m_taxesGrid->IsCellEditControlEnabled()) m_taxesGrid->DisableCellEditControl();
    ProjectManager* project = ProjectManager::GetInstance();
    StoreData store;
    if (project->GetProject(store) >= 0) {
        m_saved.Into(store);
        project->SetProject(store);
    }
    m_filled = false;
}

void CShopSettingsTaxesPage::TranslatePage() {
    m_heading->SetLabel(_("Tax Preferences"));
    m_showAllButton->SetLabel(ShowAllLabel(IsShowingAll()));
    FitShowAllButton();
    m_editRatesButton->SetLabel(_("Edit Tax Rates"));
    m_launchWizardButton->SetLabel(_("Launch wizard"));
    m_cartLocationLabel->SetLabel(_("Location a new cart starts with:"));
    FitCartLocationList();
    Layout();
    // The grid's own headings ("Shipping", the edit labels) follow too.
    if (m_filled && m_taxesGrid) m_taxesGrid->UpdateGrid(IsShowingAll());
}

void CShopSettingsTaxesPage::OnShowAllTaxes(wxCommandEvent& event) {
    const bool showAll = !IsShowingAll();
    m_showAllButton->SetLabel(ShowAllLabel(showAll));
    if (m_taxesGrid) m_taxesGrid->UpdateGrid(showAll);
    event.Skip();
}

void CShopSettingsTaxesPage::OnEditTaxRates(wxCommandEvent& event) {
    if (m_taxesGrid && m_taxesGrid->IsCellEditControlEnabled()) m_taxesGrid->SaveEditControlValue();
    TaxRatesDlg rates(m_dialog ? static_cast<wxWindow*>(m_dialog) : this, _("Tax Rates"), wxSize(400, 300));
    if (rates.ShowModal() == wxID_OK) {
        ProjectManager* project = ProjectManager::GetInstance();
        StoreData store;
        if (project->GetProject(store) >= 0) {
            ApplyTaxRateEdits(store, rates.GetEdits());
            project->SetProject(store);
        }
    }
    if (m_taxesGrid) m_taxesGrid->UpdateGrid(IsShowingAll());
    event.Skip();
}

void CShopSettingsTaxesPage::OnLaunchWizard(wxCommandEvent& event) {
    if (m_taxesGrid && m_taxesGrid->IsCellEditControlEnabled()) m_taxesGrid->SaveEditControlValue();
    bool finished = false;
    {
        TaxesWizard wizard(m_dialog ? static_cast<wxWindow*>(m_dialog) : this);
        // The products follow renamed categories when the settings are kept.
        if (wizard.Run()) {
            m_renames.Apply(wizard.CategoryRenames());
            finished = true;
        }
    }
    // The wizard's locations have no rate yet: the grid shows every
    // location, or the new ones would look lost.
    const bool showAll = finished || IsShowingAll();
    m_showAllButton->SetLabel(ShowAllLabel(showAll));
    if (m_taxesGrid) m_taxesGrid->UpdateGrid(showAll);
    ShowCartLocations();
    event.Skip();
}

void CShopSettingsTaxesPage::OnTaxHelp(wxCommandEvent& event) {
    const wxString text =
        _(L"\u2022 Edit Tax Rates: \n\tUse this area to define the various tax rates you want to apply to your cart. Once "
          "you\n \thave added one or more locations using the Edit Location tool, you can select the desired\n \trate "
          "from the drop-down list in the tax table\n\n") +
        _(L"\u2022 Edit Location: \n\tUse this area to set up individual locations that you need to define a tax for. "
          "For\n \texample, you can add all states in the U.S.A. or all the countries in Europe.\n \tOnce your "
          "locations are added, you can then click on any column to change the\n \tappropriate rate.\n") +
        _("\tNote: You must first enter one or more tax rates using the Edit Tax Rates tool before you\n \tcan select "
          "a rate for a location.\n\n") +
        _(L"\u2022 Edit Category: \n\tUse this area to configure additional tax specifications. For instance, if your "
          "location\n \tcharges multiple tax rates, such as GST, PST, etc., you can configure these rates here.\n\n") +
        _(L"\u2022 Hide Unused Taxes: \n\tThis button automatically hides all locations not configured with a tax. These "
          "locations will\n \tnot be removed from your cart. If you no longer want to list a particular region, you "
          "must\n \tremove it from the Tax Location manager using the Edit Location tool.\n\n") +
        _(L"\u2022 Tip: \n\tAfter you have configured your tax locations and categories, click any column to manually\n "
          "\tenter a tax rate or select one of the rates added with the Edit Tax Rates tool from the\n \tdrop-down "
          "list.");
    ShowHelp(_("Tax Help"), text, _("Click here for more information"), wxT("/vostrell/help"), wxSize(500, 600),
             wxPoint(30, 420), wxSize(550, 450));
    event.Skip();
}

}  // namespace vostrell
