#include "shopsettings/ShopSettingsShippingPage.h"

#include "controls/CustomTextCtrl.h"
#include "controls/FieldNotice.h"
#include "controls/RemainingCharacters.h"
#include "foundation/MoneyHelpers.h"
#include "model/ProductManager.h"
#include "model/StoreData.h"
#include "shopsettings/ShippingNames.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsIds.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace vostrell {

namespace {

const int kNameLimit = 50;
// The minimum charge and the options' amounts stay below this; the charges
// per product keep the field's own, larger limit.
const double kAmountLimit = 999999.99;
const int kOptionRows = 3;

const int kOptionIds[kOptionRows][3] = {
    {ID_SHIPPING_OPTION1_NAME, ID_SHIPPING_OPTION1_AMOUNT, ID_SHIPPING_OPTION1_MODE},
    {ID_SHIPPING_OPTION2_NAME, ID_SHIPPING_OPTION2_AMOUNT, ID_SHIPPING_OPTION2_MODE},
    {ID_SHIPPING_OPTION3_NAME, ID_SHIPPING_OPTION3_AMOUNT, ID_SHIPPING_OPTION3_MODE},
};

CCustomTextCtrl* AmountField(wxWindow* parent, int id, int width) {
    auto* field = new CCustomTextCtrl(parent, id, true, false, false, wxEmptyString, wxDefaultPosition,
                                      wxSize(width, -1));
    return field;
}

// An amount as its field reads it. A text that is no number (an unfinished
// thousands group) brings the amount the field held back and keeps the
// dialog open on it, so that OK never stores another number than the one
// the owner sees.
bool ReadAmount(CCustomTextCtrl* field, MoneyAmount& amount) {
    if (!field->CommitEntry()) return false;
    int64_t value = 0;
    if (!field->GetNumber(value)) {
        field->SetFocus();
        return false;
    }
    amount = value;
    return true;
}

}  // namespace

std::vector<wxString> ShippingApplyModes() {
    return {_("Add this amount to the shipping total"), _("Add this percentage to the shipping total"),
            _("Add this amount for each product in the cart"), _("Add this percentage for each product in the cart"),
            _("Increase amount by this % times the number of products")};
}

CShopSettingsShippingPage::CShopSettingsShippingPage(CShopSettings* dialog, wxWindow* parent)
    : CShopSettingsPage(dialog, parent, ID_SHOPSETTINGS_SHIPPING_PAGE, wxSize(600, -1)) {
    CreateControls();
}

wxString CShopSettingsShippingPage::GetPageLabel() const { return _("Shipping"); }

void CShopSettingsShippingPage::CreateControls() {
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(pageSizer);
    auto label = [this] { return new wxStaticText(this, wxID_STATIC, wxEmptyString); };

    // The default shipping: a row of captions over a row of fields.
    pageSizer->Add(MakeHeadingRow(this, wxEmptyString, &m_defaultHeading, ID_SHIPPING_DEFAULT_HELP,
                                  &m_defaultHelpButton),
                   0, wxEXPAND);
    auto* defaults = new wxFlexGridSizer(0, 4, 3, 8);
    defaults->AddGrowableCol(2);
    defaults->AddGrowableCol(3);
    pageSizer->Add(defaults, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    m_descriptionLabel = label();
    m_minimumLabel = label();
    m_shippingLabel = label();
    m_handlingLabel = label();
    for (wxStaticText* caption : {m_descriptionLabel, m_minimumLabel, m_shippingLabel, m_handlingLabel})
        defaults->Add(caption, 0, wxALIGN_BOTTOM);
    m_defaultName = new CCustomTextCtrlThreeClick(this, ID_SHIPPING_DEFAULT_NAME, wxEmptyString, wxSize(150, -1));
    m_defaultName->SetMaxLength(kNameLimit);
    NoticeCutPastes(m_defaultName);
    m_minimumCharge = AmountField(this, ID_SHIPPING_CHARGE, 120);
    m_shippingPerProduct = AmountField(this, ID_SHIPPING_CHARGE, 100);
    m_handlingPerProduct = AmountField(this, ID_SHIPPING_CHARGE, 100);
    defaults->Add(m_defaultName, 0, wxEXPAND);
    for (wxWindow* field : {m_minimumCharge, m_shippingPerProduct, m_handlingPerProduct})
        defaults->Add(field, 0, wxEXPAND);
    // What the name still takes, under it, as under the shop's name.
    defaults->Add(
        RemainingCharactersRow(this, m_defaultName, kNameLimit, ShopSettingsCounterFont(), &m_defaultNameCount));
    for (int column = 1; column < 4; ++column) defaults->AddSpacer(0);
    m_defaultNote = label();
    pageSizer->Add(m_defaultNote, 0, wxEXPAND | wxALL, 10);

    // The further options.
    pageSizer->Add(MakeHeadingRow(this, wxEmptyString, &m_optionsHeading, ID_SHIPPING_OPTIONS_HELP,
                                  &m_optionsHelpButton),
                   0, wxEXPAND);
    // Each row of fields has the count of its name under it; the count may
    // reach under the amount, so that it widens no column. The rows stand
    // far enough apart for an amount's note to fit under its field, beside
    // the count, rather than far off over the other options.
    auto* options = new wxGridBagSizer(8, 8);
    pageSizer->Add(options, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    m_optionDescriptionLabel = label();
    m_amountLabel = label();
    m_applyLabel = label();
    int column = 0;
    for (wxStaticText* caption : {m_optionDescriptionLabel, m_amountLabel, m_applyLabel})
        options->Add(caption, wxGBPosition(0, column++), wxDefaultSpan, wxALIGN_BOTTOM);
    for (int row = 0; row < kOptionRows; ++row) {
        m_optionNames[row] =
            new CCustomTextCtrlThreeClick(this, kOptionIds[row][0], wxEmptyString, wxSize(130, -1));
        m_optionNames[row]->SetMaxLength(kNameLimit);
        NoticeCutPastes(m_optionNames[row]);
        m_optionAmounts[row] = AmountField(this, kOptionIds[row][1], 90);
        m_optionModes[row] = new wxComboBox(this, kOptionIds[row][2], wxEmptyString, wxDefaultPosition,
                                            wxDefaultSize, 0, nullptr, wxCB_READONLY);
        const int fields = 1 + 2 * row;
        options->Add(m_optionNames[row], wxGBPosition(fields, 0), wxDefaultSpan, wxEXPAND);
        options->Add(m_optionAmounts[row], wxGBPosition(fields, 1), wxDefaultSpan, wxEXPAND);
        options->Add(m_optionModes[row], wxGBPosition(fields, 2), wxDefaultSpan, wxEXPAND);
        options->Add(RemainingCharactersRow(this, m_optionNames[row], kNameLimit, ShopSettingsCounterFont(),
                                            &m_optionNameCounts[row]),
                     wxGBPosition(fields + 1, 0), wxGBSpan(1, 2));
    }
    options->AddGrowableCol(2);
    m_requireOption = new wxCheckBox(this, ID_SHIPPING_REQUIRE_OPTION, wxEmptyString);
    pageSizer->Add(m_requireOption, 0, wxALL, 10);

    m_defaultName->Bind(wxEVT_KILL_FOCUS, &CShopSettingsShippingPage::OnDefaultNameKillFocus, this);
    for (CCustomTextCtrlThreeClick* name : m_optionNames)
        name->Bind(wxEVT_KILL_FOCUS, &CShopSettingsShippingPage::OnOptionNameKillFocus, this);
    m_requireOption->Bind(wxEVT_CHECKBOX, &CShopSettingsShippingPage::OnRequireShippingOption, this);
    m_defaultHelpButton->Bind(wxEVT_BUTTON, &CShopSettingsShippingPage::OnDefaultShippingHelp, this);
    m_optionsHelpButton->Bind(wxEVT_BUTTON, &CShopSettingsShippingPage::OnShippingOptionsHelp, this);
    SetTexts();
    // 600 pixels is the least the page takes: GTK's controls may need more.
    SetMinSize(wxDefaultSize);
}

void CShopSettingsShippingPage::SetTexts() {
    const std::pair<wxWindow*, wxString> texts[] = {
        {m_defaultHeading, _("Default Shipping")},
        {m_descriptionLabel, _("Description:")},
        {m_minimumLabel, _("Minimum Charge:")},
        {m_shippingLabel, _("Shipping Per Product:")},
        {m_handlingLabel, _("Handling Per Product:")},
        {m_defaultNote, _("Your default shipping costs as fixed amount to apply in the cart and default setting per product.")},
        {m_optionsHeading, _("Shipping Options")},
        {m_optionDescriptionLabel, _("Description:")},
        {m_amountLabel, _("Amount:")},
        {m_applyLabel, _("How to Apply Shipping:")},
        {m_requireOption, _("Require customers to select a shipping option upon checkout")},
    };
    for (const auto& text : texts) text.first->SetLabel(text.second);
    m_defaultNote->Wrap(560);
}

void CShopSettingsShippingPage::FillModes() {
    // As wide as the longest entry needs, so no choice shows cut.
    int widest = 0;
    for (const wxString& mode : ShippingApplyModes()) widest = std::max(widest, GetTextExtent(mode).x);
    for (wxComboBox* modes : m_optionModes) {
        modes->Clear();
        for (const wxString& mode : ShippingApplyModes()) modes->Append(mode);
        modes->SetMinSize(wxSize(widest + 60, -1));
    }
}

bool CShopSettingsShippingPage::InitPage() {
    const wxChar decimal = GetDecimalCharacter();
    m_minimumCharge->SetDecimalCharacter(decimal);
    m_minimumCharge->SetMaxValue(kAmountLimit);
    for (CCustomTextCtrl* amount : m_optionAmounts) {
        amount->SetDecimalCharacter(decimal);
        amount->SetMaxValue(kAmountLimit);
    }
    FillModes();
    for (wxComboBox* modes : m_optionModes) modes->SetSelection(0);
    return true;
}

bool CShopSettingsShippingPage::FillPage(const StoreData& store, wxString& error) {
    if (store.extraShippings.size() < static_cast<size_t>(kOptionRows)) {
        error = wxT("The shop record holds fewer than three shipping options.");
        return false;
    }
    for (int row = 0; row < kOptionRows; ++row) {
        const ExtraShipping& option = store.extraShippings[row];
        m_optionNames[row]->ChangeValue(option.description);
        m_optionAmounts[row]->ChangeValue(m_optionAmounts[row]->Rules().Written(option.amount));
        if (option.type >= 0 && option.type < static_cast<int>(m_optionModes[row]->GetCount()))
            m_optionModes[row]->SetSelection(option.type);
    }
    m_defaultName->ChangeValue(store.defaultShippingName);
    m_minimumCharge->ChangeValue(m_minimumCharge->Rules().Written(store.defaultShipAmount));
    m_shippingPerProduct->ChangeValue(m_shippingPerProduct->Rules().Written(store.defaultShipProd));
    m_handlingPerProduct->ChangeValue(m_handlingPerProduct->Rules().Written(store.defaultHandProd));
    m_requireOption->SetValue(store.forceShipping);
    return true;
}

bool CShopSettingsShippingPage::SavePage(StoreData& store, wxString& error) {
    if (store.extraShippings.size() < static_cast<size_t>(kOptionRows)) {
        error = _("The shop's shipping options are incomplete; they cannot be stored.");
        return false;
    }
    // Read into a copy first: a field that keeps the dialog open leaves
    // the record untouched.
    std::vector<MoneyAmount> amounts(kOptionRows);
    MoneyAmount minimum = 0, perProduct = 0, handling = 0;
    m_refusedField = nullptr;
    // The field that stops OK is the one the dialog shows, with its note.
    auto read = [this](CCustomTextCtrl* field, MoneyAmount& amount) {
        if (ReadAmount(field, amount)) return true;
        m_refusedField = field;
        return false;
    };
    for (int row = 0; row < kOptionRows; ++row)
        if (!read(m_optionAmounts[row], amounts[row])) return false;
    if (!read(m_minimumCharge, minimum) || !read(m_shippingPerProduct, perProduct) ||
        !read(m_handlingPerProduct, handling))
        return false;
    for (int row = 0; row < kOptionRows; ++row) {
        ExtraShipping& option = store.extraShippings[row];
        option.description = m_optionNames[row]->GetRealValue();
        option.amount = amounts[row];
        option.type = std::max(0, m_optionModes[row]->GetSelection());
    }
    const wxString name = m_defaultName->GetRealValue();
    store.defaultShippingName = name.empty() ? _("Normal Shipping") : name;
    store.defaultShipAmount = minimum;
    store.defaultShipProd = perProduct;
    store.defaultHandProd = handling;
    store.forceShipping = m_requireOption->GetValue();
    return true;
}

void CShopSettingsShippingPage::ApplyPage(const StoreData& store) {
    CProductManager::GetInstance()->UpdateDefaultShipping(store.defaultShipProd, store.defaultHandProd);
}

void CShopSettingsShippingPage::TranslatePage() {
    SetTexts();
    // The lists take the new texts and stay without a choice until the
    // next fill.
    FillModes();
    Layout();
}

template <typename Rule>
void CShopSettingsShippingPage::ApplyNames(Rule rule) {
    ShippingNames names;
    names.defaultName = m_defaultName->GetRealValue();
    for (int row = 0; row < kOptionRows; ++row) names.optionNames[row] = m_optionNames[row]->GetRealValue();
    names.requireOption = m_requireOption->GetValue();
    const ShippingNames before = names;
    rule(names);
    if (names.defaultName != before.defaultName) m_defaultName->ChangeValue(names.defaultName);
    for (int row = 0; row < kOptionRows; ++row)
        if (names.optionNames[row] != before.optionNames[row]) m_optionNames[row]->ChangeValue(names.optionNames[row]);
}

void CShopSettingsShippingPage::OnDefaultNameKillFocus(wxFocusEvent& event) {
    ApplyNames(DefaultNameLeft);
    event.Skip();
}

void CShopSettingsShippingPage::OnOptionNameKillFocus(wxFocusEvent& event) {
    ApplyNames(OptionNameLeft);
    event.Skip();
}

void CShopSettingsShippingPage::OnRequireShippingOption(wxCommandEvent& event) {
    ApplyNames(RequireOptionSwitched);
    event.Skip();
}

void CShopSettingsShippingPage::OnDefaultShippingHelp(wxCommandEvent& event) {
    const wxString text =
        _("In the Default Shipping area, you can configure how shipping will be applied to your customers' purchases upon checkout.\n\n") +
        _(L"\u2022 Description: \n\tThis is the shipping description displayed in the Shipping drop-down list on your checkout\n \tpage.\n\n") +
        _(L"\u2022 Minimum Charge: \n\tThis is a fixed amount that will always be applied to the shipping costs.\n\n") +
        _(L"\u2022 Shipping Per Product: \n\tA fixed amount that you will charge your customers for shipping. This is the default\n \tshipping charge for customers who do not select one of the additional shipping options.\n\n") +
        _(L"\u2022 Handling Per Product: \n\tA fixed amount that you can charge in addition to the default shipping charges. Use this\n \tfield if you want to charge extra for materials or labor associated with delivery.");
    ShowHelp(_("Default Shipping Help"), text, _("Click here for more information"), _("/vostrell/help"),
             wxSize(500, 600), wxDefaultPosition, wxSize(550, 350));
    event.Skip();
}

void CShopSettingsShippingPage::OnShippingOptionsHelp(wxCommandEvent& event) {
    const wxString text =
        _("Use this area to configure additional shipping methods your users can choose on checkout.\n\n") +
        _(L"\u2022 Description: \n\tEnter the name of the shipping method here. This name will appear in the shipping option\n \tdrop-down menu on the checkout page.\n\n") +
        _(L"\u2022 Amount: \n\tEnter the amount you want to charge for this service.\n\n") +
        _(L"\u2022 How to Apply Shipping: \n\tYou have five options to choose from here. Each will calculate shipping differently\n \tdepending on the method you choose. \n\n") +
        _(L"\u2022 Require customers to select a shipping option upon checkout: \n\tWhen this option is enabled, your customers will be required to select one of the shipping\n \toptions you have configured.");
    ShowHelp(_("Shipping Options Help"), text, _("Click here for more information"), _("/vostrell/help"),
             wxSize(500, 600), wxPoint(30, 420), wxSize(550, 360));
    event.Skip();
}

}  // namespace vostrell
