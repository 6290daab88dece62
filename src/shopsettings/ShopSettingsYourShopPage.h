// The Your Shop page of the shop settings: name, logo, weight unit, cart navigation, currency, what the shop's home and categories pages show, the homepage and the footer.
#pragma once

#include "shopsettings/ShopSettingsPage.h"
#include "shopsettings/ShopSettingsPaymentPage.h"

#include <cstdint>
#include <vector>

class wxBitmapButton;
class wxCheckBox;
class wxComboBox;
class wxNotebook;
class wxRadioButton;
class wxTextCtrl;

namespace vostrell {

class CCustomTextCtrlThreeClick;

// The currencies the shop can take, in the order of the stored index.
std::vector<wxString> ShopCurrencyNames();

class CShopSettingsYourShopPage : public CShopSettingsPage {
public:
    CShopSettingsYourShopPage(CShopSettings* dialog, wxWindow* parent);

    wxString GetPageLabel() const override;
    wxString GetPictureName() const override { return wxT("Settings.png"); }
    bool InitPage() override;
    bool FillPage(const StoreData& store, wxString& error) override;
    bool SavePage(StoreData& store, wxString& error) override;
    // The currency into the settings; the homepage follows in ApplyPage.
    bool CommitPage(const StoreData& store, wxString& error) override;
    void RevokePage() override { m_backup.Restore(); }
    void ApplyPage(const StoreData& store) override;
    void TranslatePage() override;

    // The currency chosen on the page (the index kept in the settings).
    int GetCurrencyIndex() const;
    void SetCurrencyIndex(int index);

    // The controls, for the dialog's tests.
    wxNotebook* m_notebook = nullptr;
    wxStaticText* m_generalHeading = nullptr;
    wxBitmapButton* m_generalHelpButton = nullptr;
    wxStaticText* m_shopNameLabel = nullptr;
    CCustomTextCtrlThreeClick* m_shopNameText = nullptr;
    wxStaticText* m_shopNameCountLabel = nullptr;
    wxStaticText* m_shopNameCount = nullptr;
    wxStaticText* m_logoLabel = nullptr;
    CCustomTextCtrlThreeClick* m_logoText = nullptr;
    wxBitmapButton* m_logoButton = nullptr;
    wxStaticText* m_weightUnitLabel = nullptr;
    wxComboBox* m_weightUnitCombo = nullptr;
    wxStaticText* m_weightUnitNote = nullptr;
    wxStaticText* m_cartNavigationLabel = nullptr;
    wxRadioButton* m_showCartRadio = nullptr;
    wxRadioButton* m_continueShoppingRadio = nullptr;
    wxStaticText* m_currencyHeading = nullptr;
    wxBitmapButton* m_currencyHelpButton = nullptr;
    wxStaticText* m_currencyLabel = nullptr;
    wxComboBox* m_currencyCombo = nullptr;
    wxStaticText* m_currencyNote = nullptr;
    wxStaticText* m_shopHomeHeading = nullptr;
    wxRadioButton* m_productListRadio = nullptr;
    wxStaticText* m_productListCaption = nullptr;
    wxComboBox* m_productListCombo = nullptr;
    wxRadioButton* m_categoryListRadio = nullptr;
    wxStaticText* m_categoryListCaption = nullptr;
    wxComboBox* m_categoryListCombo = nullptr;
    wxRadioButton* m_noProductsRadio = nullptr;
    wxStaticText* m_noProductsCaption = nullptr;
    wxStaticText* m_categoriesPageHeading = nullptr;
    wxRadioButton* m_firstFiveRadio = nullptr;
    wxStaticText* m_firstFiveCaption = nullptr;
    wxRadioButton* m_featuredRadio = nullptr;
    wxStaticText* m_featuredCaption = nullptr;
    wxRadioButton* m_namesOnlyRadio = nullptr;
    wxStaticText* m_namesOnlyCaption = nullptr;
    wxStaticText* m_homepageHeading = nullptr;
    wxRadioButton* m_useShopHomeRadio = nullptr;
    wxStaticText* m_useShopHomeCaption = nullptr;
    wxRadioButton* m_usePagesRadio = nullptr;
    wxStaticText* m_usePagesCaption = nullptr;
    wxRadioButton* m_linkRadio = nullptr;
    wxStaticText* m_linkCaption = nullptr;
    CCustomTextCtrlThreeClick* m_linkText = nullptr;
    wxCheckBox* m_secondaryLinksCheck = nullptr;
    wxStaticText* m_secondaryLinksCaption = nullptr;
    wxStaticText* m_footerHeading = nullptr;
    wxTextCtrl* m_footerText = nullptr;
    wxStaticText* m_footerCountLabel = nullptr;
    wxStaticText* m_footerCount = nullptr;

private:
    // The grey hints of the shop name and logo fields, in the interface's
    // language, and the same texts as their tool tips.
    void ApplyHints();
    void CreateControls();
    void SetTexts();
    void FillProductList();
    void FillCategoryList();
    std::vector<int32_t> GroupOrder() const;

    // The three option groups of the Pages tab: the chosen radio on, the
    // others off, and the controls that depend on them.
    void ChooseShopHome(int radioId);
    void ChooseCategoriesPage(int radioId);
    void ChooseHomepage(int radioId);
    void ChooseOption(int radioId);

    void OnShopNameChanged(wxCommandEvent& event);
    void OnFooterChanged(wxCommandEvent& event);
    void OnChooseLogo(wxCommandEvent& event);
    void OnProductListSelected(wxCommandEvent& event);
    void OnOptionRadio(wxCommandEvent& event);
    void OnOptionLabelClicked(wxMouseEvent& event);
    void OnSecondaryLinksLabelClicked(wxMouseEvent& event);
    void OnGeneralSettingsHelp(wxCommandEvent& event);
    void OnCurrencyOptionsHelp(wxCommandEvent& event);

    wxWindow* m_generalTab = nullptr;
    wxWindow* m_pagesTab = nullptr;
    wxWindow* m_footerTab = nullptr;
    int m_productListEntry = 0;  // the product list's last accepted entry
    int m_homePageOption = 0;    // what ApplyPage does with the page model
    PaymentSettingsBackup m_backup;
};

}  // namespace vostrell
