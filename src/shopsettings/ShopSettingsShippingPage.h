// The Shipping page of the shop settings: the default shipping and handling charges and three further shipping options.
#pragma once

#include "shopsettings/ShopSettingsPage.h"

#include <array>

class wxCheckBox;
class wxComboBox;

namespace vostrell {

class CCustomTextCtrl;
class CCustomTextCtrlThreeClick;

// How a shipping option's amount applies, in the order of the stored type.
std::vector<wxString> ShippingApplyModes();

class CShopSettingsShippingPage : public CShopSettingsPage {
public:
    CShopSettingsShippingPage(CShopSettings* dialog, wxWindow* parent);

    wxString GetPageLabel() const override;
    wxString GetPictureName() const override { return wxT("Shipping.png"); }
    bool InitPage() override;
    bool FillPage(const StoreData& store, wxString& error) override;
    bool SavePage(StoreData& store, wxString& error) override;
    // Products that use the default shipping take the new charges.
    void ApplyPage(const StoreData& store) override;
    void TranslatePage() override;

    // The controls, for the dialog's tests.
    wxStaticText* m_defaultHeading = nullptr;
    wxBitmapButton* m_defaultHelpButton = nullptr;
    CCustomTextCtrlThreeClick* m_defaultName = nullptr;
    CCustomTextCtrl* m_minimumCharge = nullptr;
    CCustomTextCtrl* m_shippingPerProduct = nullptr;
    CCustomTextCtrl* m_handlingPerProduct = nullptr;
    wxStaticText* m_defaultNote = nullptr;
    wxStaticText* m_optionsHeading = nullptr;
    wxBitmapButton* m_optionsHelpButton = nullptr;
    std::array<CCustomTextCtrlThreeClick*, 3> m_optionNames{};
    std::array<CCustomTextCtrl*, 3> m_optionAmounts{};
    std::array<wxComboBox*, 3> m_optionModes{};
    wxCheckBox* m_requireOption = nullptr;
    // The numbers of the rows under the name fields that tell how many
    // characters each still takes.
    wxStaticText* m_defaultNameCount = nullptr;
    std::array<wxStaticText*, 3> m_optionNameCounts{};

private:
    void CreateControls();
    void SetTexts();
    void FillModes();
    // The naming rules over the page's name fields.
    template <typename Rule>
    void ApplyNames(Rule rule);

    void OnDefaultNameKillFocus(wxFocusEvent& event);
    void OnOptionNameKillFocus(wxFocusEvent& event);
    void OnRequireShippingOption(wxCommandEvent& event);
    void OnDefaultShippingHelp(wxCommandEvent& event);
    void OnShippingOptionsHelp(wxCommandEvent& event);

    // The captions above the fields.
    wxStaticText* m_descriptionLabel = nullptr;
    wxStaticText* m_minimumLabel = nullptr;
    wxStaticText* m_shippingLabel = nullptr;
    wxStaticText* m_handlingLabel = nullptr;
    wxStaticText* m_optionDescriptionLabel = nullptr;
    wxStaticText* m_amountLabel = nullptr;
    wxStaticText* m_applyLabel = nullptr;
};

}  // namespace vostrell
