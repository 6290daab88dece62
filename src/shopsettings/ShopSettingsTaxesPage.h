// The Taxes page of the shop settings: the taxes grid (a rate per location
// and tax category, and per location for shipping), the switch between all
// locations and only the taxed ones, and the tax rates dialog.
//
// Tax edits do not wait for OK: the grid and the tax dialogs change the
// project's tax tables at once. The page therefore keeps a copy of every tax
// field when the dialog is filled and puts it back on Cancel (the location
// list and the default category included, so that no location is left
// without its rates); on OK the products follow renamed and removed
// categories. Below the grid the owner chooses the location a customer's
// cart starts with.
#pragma once

#include "shopsettings/ShopSettingsPage.h"
#include "shopsettings/TaxEdits.h"

class wxButton;
class wxComboBox;

namespace vostrell {

class TaxesGrid;

class CShopSettingsTaxesPage : public CShopSettingsPage {
public:
    CShopSettingsTaxesPage(CShopSettings* dialog, wxWindow* parent);

    wxString GetPageLabel() const override;
    wxString GetPictureName() const override { return wxT("Taxes.png"); }
    bool InitPage() override;
    bool FillPage(const StoreData& store, wxString& error) override;
    bool SavePage(StoreData& store, wxString& error) override;
    // The products follow the confirmed category edits.
    void ApplyPage(const StoreData& store) override;
    void CancelPage() override;
    void TranslatePage() override;

    TaxesGrid* GetTaxesGrid() const { return m_taxesGrid; }
    wxButton* GetShowAllButton() const { return m_showAllButton; }
    wxButton* GetEditRatesButton() const { return m_editRatesButton; }
    wxButton* GetLaunchWizardButton() const { return m_launchWizardButton; }
    wxBitmapButton* GetHelpButton() const { return m_helpButton; }
    // The location a customer's cart starts with, among the shop's locations.
    wxComboBox* GetCartLocationList() const { return m_cartLocation; }
    // The tax tables as the dialog was filled with them.
    const TaxTables& GetSavedTables() const { return m_saved; }

    // The button names the state it switches to.
    static wxString ShowAllLabel(bool showingAll);

private:
    void OnShowAllTaxes(wxCommandEvent& event);
    void OnEditTaxRates(wxCommandEvent& event);
    void OnLaunchWizard(wxCommandEvent& event);
    void OnTaxHelp(wxCommandEvent& event);
    void OnCartLocation(wxCommandEvent& event);
    // The list of the cart's locations as the project holds them now.
    void ShowCartLocations();
    void FitCartLocationList();
    bool IsShowingAll() const;
    void FitShowAllButton();

    wxStaticText* m_heading = nullptr;
    wxBitmapButton* m_helpButton = nullptr;
    TaxesGrid* m_taxesGrid = nullptr;
    wxButton* m_showAllButton = nullptr;
    wxButton* m_editRatesButton = nullptr;
    wxButton* m_launchWizardButton = nullptr;
    wxStaticText* m_cartLocationLabel = nullptr;
    wxComboBox* m_cartLocation = nullptr;
    TaxTables m_saved;
    TaxCategoryRenames m_renames;
    bool m_filled = false;
};

}  // namespace vostrell
