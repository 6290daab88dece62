#include "shopsettings/ShopSettingsPaymentPage.h"

#include "controls/CustomTextCtrlThreeClick.h"
#include "controls/TypingUndo.h"
#include "dialogs/ServerProfiles.h"
#include "dialogs/WarningDialog.h"
#include "dialogs/WebAddress.h"
#include "foundation/ArchiveHelpers.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "model/LanguageManager.h"
#include "model/StoreData.h"
#include "settings/ConfigVLO.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsIds.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\shopsettings";

// A field of a provider's white panel: the desktop's theme may draw a
// disabled field almost white, so that it looks ready to type into there;
// a disabled one takes the grey of the dialog's face.
void EnableField(wxWindow* field, bool enable) {
    field->Enable(enable);
    field->SetBackgroundColour(enable ? wxNullColour : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    field->Refresh();
}

struct CardInfo {
    int pictureId;
    int boxId;
    const wchar_t* picture;
};

const CardInfo kCards[kCreditCardCount] = {
    {10074, 10030, L"images\\Visa.png"},     {10073, 10075, L"images\\MasterCard.png"},
    {10019, 10076, L"images\\AmericanExpress.png"}, {10029, 10077, L"images\\Discover.png"},
    {10022, 10078, L"images\\DinnersClub.png"}, {10072, 10079, L"images\\JCB.png"},
    {10080, 10081, L"images\\echeck.png"},    {10082, 10083, L"images\\Maestro.png"},
};

// Where the owner opens an account with each service.
const wchar_t* const kSignUp[PAYMENT_PROVIDER_COUNT] = {
    L"https://www.paypal.com/",
    L"https://www.paypal.com/",
    L"https://checkout.google.com/",
    L"https://www.authorize.net/",
};

const int kLabelColumn = 150;
// The notes' width: the page's less its borders.
const int kNoteWidth = 580;

}  // namespace

bool PayPalSettingsGroup::Load() {
    return ConfigVLO::GetInstance()->LoadPayPalSettings(email, password, credentials, enabled, currency, server,
                                                        remotePath, giroPay);
}

bool PayPalSettingsGroup::Save() const {
    return ConfigVLO::GetInstance()->SavePayPalSettings(email, password, credentials, enabled, currency, server,
                                                        remotePath, giroPay);
}

void PaymentSettingsBackup::Take() {
    ConfigVLO* config = ConfigVLO::GetInstance();
    taken = paypal.Load();
    taken = config->GetPayPalWPSSettings(wpsAccount, wpsEnabled) && taken;
    taken = config->GetGoogleCheckoutSettings(googleId, googleKey, googleEnabled) && taken;
    taken = config->GetAuthorizeNetSettings(authorizeUser, authorizeKey, authorizeTest, authorizeEnabled) && taken;
}

void PaymentSettingsBackup::Restore() {
    // Settings that could not be read are not written back as blanks.
    if (!taken) return;
    ConfigVLO* config = ConfigVLO::GetInstance();
    paypal.Save();
    config->SetPayPalWPSSettings(wpsAccount, wpsEnabled);
    config->SetGoogleCheckoutSettings(googleId, googleKey, googleEnabled);
    config->SetAuthorizeNetSettings(authorizeUser, authorizeKey, authorizeTest, authorizeEnabled);
    taken = false;
}

wxItemContainer* ShopCurrencyList(wxWindow* dialog) {
    wxWindow* list = dialog ? dialog->FindWindow(ID_YOURSHOP_CURRENCY) : nullptr;
    return dynamic_cast<wxItemContainer*>(list);
}

CShopSettingsPaymentPage::CShopSettingsPaymentPage(CShopSettings* dialog, wxWindow* parent)
    : CShopSettingsPage(dialog, parent, ID_SHOPSETTINGS_PAYMENT_PAGE, wxSize(600, -1)) {
    CreateControls();
}

wxString CShopSettingsPaymentPage::GetPageLabel() const { return _("Payment"); }

template <typename Field>
Field* CShopSettingsPaymentPage::AddField(wxWindow* panel, wxFlexGridSizer* grid, int label, Field* field,
                                         int helpId) {
    m_fieldLabels[label] = new wxStaticText(panel, wxID_STATIC, wxEmptyString);
    grid->Add(m_fieldLabels[label], 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(field, 1, wxEXPAND | wxALL, 5);
    if (helpId)
        AddHelp(panel, grid, helpId);
    else
        grid->AddSpacer(0);
    return field;
}

wxBitmapButton* CShopSettingsPaymentPage::AddHelp(wxWindow* panel, wxFlexGridSizer* grid, int id) {
    wxBitmap picture = m_dialog ? m_dialog->GetHelpBitmap() : wxBitmap();
    if (!picture.IsOk()) picture = wxBitmap(16, 16);
    auto* button = new wxBitmapButton(panel, id, picture, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    button->SetBackgroundColour(*wxWHITE);
    grid->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_helpButtons.push_back(button);
    return button;
}

wxPanel* CShopSettingsPaymentPage::MakeProviderPanel(int provider, int id, int linkId, wxFlexGridSizer** grid) {
    auto* panel = new wxPanel(this, id, wxDefaultPosition, wxDefaultSize, wxDOUBLE_BORDER | wxTAB_TRAVERSAL);
    m_panels[provider] = panel;
    wxStaticText** title = &m_titles[provider];
    wxHyperlinkCtrl** link = &m_links[provider];
    const wxString signUp = kSignUp[provider];
    // Its own colour only: a field that inherited the white would look
    // enabled while it is disabled.
    panel->SetOwnBackgroundColour(*wxWHITE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(column);
    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(titleRow, 0, wxEXPAND);
    *title = new wxStaticText(panel, wxID_STATIC, wxEmptyString);
    wxFont bold = (*title)->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    (*title)->SetFont(bold);
    titleRow->Add(*title, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    titleRow->AddStretchSpacer(1);
    *link = new wxHyperlinkCtrl(panel, linkId, signUp, signUp);
    OpenLinkThroughProgram(*link);
    titleRow->Add(*link, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Labels, fields (the column that grows) and help buttons; the switches
    // of the service go in a row under them (AddSwitches).
    auto* sizer = new wxFlexGridSizer(0, 3, 0, 0);
    sizer->AddGrowableCol(1);
    column->Add(sizer, 0, wxEXPAND);
    *grid = sizer;
    return panel;
}

void CShopSettingsPaymentPage::AddSwitches(wxPanel* panel, wxFlexGridSizer* grid, wxCheckBox* left,
                                           wxCheckBox* right) {
    grid->Add(kLabelColumn, 0);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->AddStretchSpacer(1);
    if (right) row->Add(right, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    panel->GetSizer()->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
}

void CShopSettingsPaymentPage::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    top->Add(MakeHeadingRow(this, wxEmptyString, &m_cardsHeading), 0, wxEXPAND);
    m_cardsNote1 = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    top->Add(m_cardsNote1, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    m_cardsNote2 = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    top->Add(m_cardsNote2, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    auto* cards = new wxBoxSizer(wxHORIZONTAL);
    top->Add(cards, 0, wxALL, 5);
    cards->AddSpacer(70);
    for (int i = 0; i < kCreditCardCount; ++i) {
        auto* pair = new wxBoxSizer(wxVERTICAL);
        cards->Add(pair, 0, wxTOP | wxBOTTOM | wxRIGHT, 4);
        m_cardPictures[i] = new wxStaticBitmap(this, kCards[i].pictureId, wxBitmap(37, 23));
        pair->Add(m_cardPictures[i], 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
        m_cards[i] = new wxCheckBox(this, kCards[i].boxId, wxEmptyString);
        m_cards[i]->SetValue(false);
        pair->Add(m_cards[i], 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    }

    top->Add(MakeHeadingRow(this, wxEmptyString, &m_optionsHeading), 0, wxEXPAND);
    auto* providerRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(providerRow, 0, wxEXPAND | wxALL, 5);
    m_providerLabel = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    providerRow->Add(m_providerLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_provider = new wxComboBox(this, ID_PAYMENT_PROVIDER, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                nullptr, wxCB_READONLY);
    providerRow->Add(m_provider, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxFlexGridSizer* grid = nullptr;

    // PayPal Website Payments Standard.
    wxPanel* panel = MakeProviderPanel(PAYMENT_WEBSITE_PAYMENTS, ID_PAYMENT_WPS_PANEL, ID_PAYMENT_WPS_LINK, &grid);
    m_wpsAccount = AddField(panel, grid, LABEL_WPS_ACCOUNT, new wxTextCtrl(panel, ID_PAYMENT_WPS_ACCOUNT),
                            ID_PAYMENT_WPS_HELP);
    m_wpsEnable = new wxCheckBox(panel, ID_PAYMENT_WPS_ENABLE, wxEmptyString);
    AddSwitches(panel, grid, m_wpsEnable, nullptr);

    // PayPal Express Checkout.
    panel = MakeProviderPanel(PAYMENT_EXPRESS_CHECKOUT, ID_PAYMENT_EXPRESS_PANEL, ID_PAYMENT_EXPRESS_LINK, &grid);
    m_expressUser = AddField(panel, grid, LABEL_EXPRESS_USER,
                             new CCustomTextCtrlThreeClick(panel, ID_PAYMENT_EXPRESS_USER));
    m_expressPassword = AddField(panel, grid, LABEL_EXPRESS_PASSWORD,
                                 new CCustomTextCtrlThreeClick(panel, ID_PAYMENT_EXPRESS_PASSWORD));
    m_expressSignature = AddField(panel, grid, LABEL_EXPRESS_SIGNATURE,
                                  new CCustomTextCtrlThreeClick(panel, ID_PAYMENT_EXPRESS_SIGNATURE),
                                  ID_PAYMENT_EXPRESS_HELP);
    m_expressEnable = new wxCheckBox(panel, ID_PAYMENT_EXPRESS_ENABLE, wxEmptyString);
    m_giroPay = new wxCheckBox(panel, ID_PAYMENT_GIROPAY, wxEmptyString);
    AddSwitches(panel, grid, m_expressEnable, m_giroPay);

    // Google Checkout.
    panel = MakeProviderPanel(PAYMENT_GOOGLE_CHECKOUT, ID_PAYMENT_GOOGLE_PANEL, ID_PAYMENT_GOOGLE_LINK, &grid);
    m_googleId = AddField(panel, grid, LABEL_GOOGLE_ID, new CCustomTextCtrlThreeClick(panel, ID_PAYMENT_GOOGLE_ID));
    m_googleKey = AddField(panel, grid, LABEL_GOOGLE_KEY, new CCustomTextCtrlThreeClick(panel, ID_PAYMENT_GOOGLE_KEY),
                           ID_PAYMENT_GOOGLE_HELP);
    m_googleEnable = new wxCheckBox(panel, ID_PAYMENT_GOOGLE_ENABLE, wxEmptyString);
    AddSwitches(panel, grid, m_googleEnable, nullptr);

    // Authorize.Net.
    panel = MakeProviderPanel(PAYMENT_AUTHORIZE_NET, ID_PAYMENT_AUTHORIZE_PANEL, ID_PAYMENT_AUTHORIZE_LINK, &grid);
    m_authorizeUser = AddField(panel, grid, LABEL_AUTHORIZE_USER, new wxTextCtrl(panel, ID_PAYMENT_AUTHORIZE_USER));
    m_authorizeKey = AddField(panel, grid, LABEL_AUTHORIZE_KEY, new wxTextCtrl(panel, ID_PAYMENT_AUTHORIZE_KEY),
                              ID_PAYMENT_AUTHORIZE_HELP);
    for (wxTextCtrl* field : {m_wpsAccount, m_authorizeUser, m_authorizeKey}) KeepTypingHistory(field);
    m_authorizeEnable = new wxCheckBox(panel, ID_PAYMENT_AUTHORIZE_ENABLE, wxEmptyString);
    m_authorizeTest = new wxCheckBox(panel, ID_PAYMENT_AUTHORIZE_TEST, wxEmptyString);
    AddSwitches(panel, grid, m_authorizeEnable, m_authorizeTest);

    for (wxPanel* providerPanel : m_panels) top->Add(providerPanel, 0, wxEXPAND | wxALL, 5);

    ApplyTexts();

    m_provider->Bind(wxEVT_COMBOBOX, &CShopSettingsPaymentPage::OnPaymentProvider, this);
    m_wpsEnable->Bind(wxEVT_CHECKBOX, &CShopSettingsPaymentPage::OnEnableWebsitePayments, this);
    m_expressEnable->Bind(wxEVT_CHECKBOX, &CShopSettingsPaymentPage::OnEnableExpressCheckout, this);
    m_googleEnable->Bind(wxEVT_CHECKBOX, &CShopSettingsPaymentPage::OnEnableGoogleCheckout, this);
    m_authorizeEnable->Bind(wxEVT_CHECKBOX, &CShopSettingsPaymentPage::OnEnableAuthorizeNet, this);
    Bind(wxEVT_BUTTON, &CShopSettingsPaymentPage::OnWebsitePaymentsHelp, this, ID_PAYMENT_WPS_HELP);
    Bind(wxEVT_BUTTON, &CShopSettingsPaymentPage::OnExpressCheckoutHelp, this, ID_PAYMENT_EXPRESS_HELP);
    Bind(wxEVT_BUTTON, &CShopSettingsPaymentPage::OnGoogleCheckoutHelp, this, ID_PAYMENT_GOOGLE_HELP);
    Bind(wxEVT_BUTTON, &CShopSettingsPaymentPage::OnAuthorizeNetHelp, this, ID_PAYMENT_AUTHORIZE_HELP);
}

void CShopSettingsPaymentPage::ApplyTexts() {
    m_cardsHeading->SetLabel(_("Credit Card Logo Options"));
    m_cardsNote1->SetLabel(_("Choose the credit card logos you want to appear in your shop. This is for display "
                             "purposes only. "));
    m_cardsNote2->SetLabel(
        _("Consult your payment provider for information about accepting specific credit cards."));
    // The page is as wide as the book; longer translations break into lines.
    m_cardsNote1->Wrap(kNoteWidth);
    m_cardsNote2->Wrap(kNoteWidth);
    m_optionsHeading->SetLabel(_("Payment Options"));
    m_providerLabel->SetLabel(_("Payment Provider:"));

    const wxString providers[PAYMENT_PROVIDER_COUNT] = {_("PayPal Website Payments Standard"),
                                                        _("PayPal Express Checkout"), _("Google Checkout"),
                                                        _("Authorize.Net")};
    const int selection = m_provider->GetSelection();
    if (m_provider->GetCount() == PAYMENT_PROVIDER_COUNT) {
        for (int i = 0; i < PAYMENT_PROVIDER_COUNT; ++i) m_provider->SetString(i, providers[i]);
        if (selection != wxNOT_FOUND) m_provider->SetSelection(selection);
    }
    for (int i = 0; i < PAYMENT_PROVIDER_COUNT; ++i) {
        m_titles[i]->SetLabel(providers[i]);
        m_links[i]->SetLabel(_("Create Account"));
    }

    m_fieldLabels[LABEL_WPS_ACCOUNT]->SetLabel(_("PayPal Account E-mail Address:"));
    m_fieldLabels[LABEL_EXPRESS_USER]->SetLabel(_("API Username:"));
    m_fieldLabels[LABEL_EXPRESS_PASSWORD]->SetLabel(_("API Password:"));
    m_fieldLabels[LABEL_EXPRESS_SIGNATURE]->SetLabel(_("Signature:"));
    m_fieldLabels[LABEL_GOOGLE_ID]->SetLabel(_("Merchant ID:"));
    m_fieldLabels[LABEL_GOOGLE_KEY]->SetLabel(_("Merchant Key:"));
    m_fieldLabels[LABEL_AUTHORIZE_USER]->SetLabel(_("Merchant Account Username:"));
    m_fieldLabels[LABEL_AUTHORIZE_KEY]->SetLabel(_("Transaction Key:"));
    m_wpsEnable->SetLabel(_("Enable PayPal Website Payments Standard"));
    m_expressEnable->SetLabel(_("Enable PayPal Express Checkout"));
    m_giroPay->SetLabel(_("Enable GiroPay"));
    m_googleEnable->SetLabel(_("Enable Google Checkout"));
    m_authorizeEnable->SetLabel(_("Enable Authorize.Net"));
    m_authorizeTest->SetLabel(_("Test mode"));
}

bool CShopSettingsPaymentPage::InitPage() {
    VTRACE_SCOPE(kSource, L"CShopSettings::InitBookPayments");
    // The pictures are read now: the dialog loads the help picture after
    // the pages are built.
    const wxBitmap& help = m_dialog ? m_dialog->GetHelpBitmap() : wxNullBitmap;
    if (help.IsOk()) {
        for (wxBitmapButton* button : m_helpButtons) button->SetBitmapLabel(help);
    }
    const wxString archive = ConfigVLO::GetInstance()->GetDataFilePath();
    for (int i = 0; i < kCreditCardCount; ++i) {
        wxBitmap picture;
        if (LoadBitmapFromZip(archive, kCards[i].picture, wxBITMAP_TYPE_PNG, picture))
            m_cardPictures[i]->SetBitmap(picture);
        else
            VTRACE_WRITE(TS_ERROR, wxString(wxT("Couldn't load the image ")) + kCards[i].picture);
    }

    m_provider->Clear();
    for (int i = 0; i < PAYMENT_PROVIDER_COUNT; ++i) m_provider->Append(m_titles[i]->GetLabel());
    m_provider->SetSelection(0);
    ShowProviderPanel(PAYMENT_WEBSITE_PAYMENTS);
    VTRACE_RETURN(true);
}

void CShopSettingsPaymentPage::TranslatePage() {
    ApplyTexts();
    Layout();
}

void CShopSettingsPaymentPage::ShowRefusedField() {
    if (m_refusedField == m_wpsAccount && m_provider->GetSelection() != PAYMENT_WEBSITE_PAYMENTS) {
        m_provider->SetSelection(PAYMENT_WEBSITE_PAYMENTS);
        ShowProviderPanel(PAYMENT_WEBSITE_PAYMENTS);
        Layout();
        if (m_dialog) m_dialog->ShowPaymentPage();
    }
    CShopSettingsPage::ShowRefusedField();
}

void CShopSettingsPaymentPage::ShowProviderPanel(int provider) {
    for (int i = 0; i < PAYMENT_PROVIDER_COUNT; ++i) m_panels[i]->Show(i == provider);
}

void CShopSettingsPaymentPage::EnableExpressCheckoutFields(bool enable) {
    for (wxWindow* field : {static_cast<wxWindow*>(m_expressUser), static_cast<wxWindow*>(m_expressPassword),
                            static_cast<wxWindow*>(m_expressSignature)})
        EnableField(field, enable);
}

void CShopSettingsPaymentPage::EnableGoogleCheckoutFields(bool enable) {
    EnableField(m_googleId, enable);
    EnableField(m_googleKey, enable);
}

void CShopSettingsPaymentPage::EnableAuthorizeNetFields(bool enable) {
    EnableField(m_authorizeUser, enable);
    EnableField(m_authorizeKey, enable);
    m_authorizeTest->Enable(enable);
}

bool CShopSettingsPaymentPage::FillPage(const StoreData& store, wxString& error) {
    VTRACE_SCOPE(kSource, L"CShopSettings::FillPaymentPage");
    ConfigVLO* config = ConfigVLO::GetInstance();
    PayPalSettingsGroup paypal;
    if (!paypal.Load()) {
        error = _("The payment settings could not be read.");
        VTRACE_RETURN_MSG(false, wxT("Couldn't read the PayPal settings"));
    }
    if (wxItemContainer* currencies = ShopCurrencyList(m_dialog)) {
        if (paypal.currency >= 0 && paypal.currency < static_cast<int>(currencies->GetCount()))
            currencies->SetSelection(paypal.currency);
    }
    const bool enabled = paypal.enabled;
    m_expressUser->ChangeValue(paypal.email);
    m_expressPassword->ChangeValue(paypal.password);
    m_expressSignature->ChangeValue(paypal.credentials);
    m_expressEnable->SetValue(enabled);
    m_giroPay->SetValue(paypal.giroPay);
    EnableExpressCheckoutFields(enabled);

    wxString account;
    bool wpsEnabled = false;
    if (!config->GetPayPalWPSSettings(account, wpsEnabled)) {
        error = _("The payment settings could not be read.");
        VTRACE_RETURN_MSG(false, wxT("Couldn't read the PayPal Website Payments Standard settings"));
    }
    m_wpsAccount->ChangeValue(account);
    m_wpsEnable->SetValue(wpsEnabled);
    // Both on (an old settings file): Express Checkout wins, and OK stores
    // Website Payments Standard off.
    if (enabled) {
        m_wpsEnable->SetValue(false);
        EnableField(m_wpsAccount, false);
    } else {
        EnableField(m_wpsAccount, wpsEnabled);
    }

    wxString googleId, googleKey;
    bool googleEnabled = false;
    if (!config->GetGoogleCheckoutSettings(googleId, googleKey, googleEnabled)) {
        error = _("The payment settings could not be read.");
        VTRACE_RETURN_MSG(false, wxT("Couldn't read the Google Checkout settings"));
    }
    m_googleId->ChangeValue(googleId);
    m_googleKey->ChangeValue(googleKey);
    m_googleEnable->SetValue(googleEnabled);
    EnableGoogleCheckoutFields(googleEnabled);

    wxString authorizeUser, authorizeKey;
    bool authorizeTest = false, authorizeEnabled = false;
    if (!config->GetAuthorizeNetSettings(authorizeUser, authorizeKey, authorizeTest, authorizeEnabled)) {
        error = _("The payment settings could not be read.");
        VTRACE_RETURN_MSG(false, wxT("Couldn't read the Authorize.Net settings"));
    }
    m_authorizeUser->ChangeValue(authorizeUser);
    m_authorizeKey->ChangeValue(authorizeKey);
    m_authorizeTest->SetValue(authorizeTest);
    m_authorizeEnable->SetValue(authorizeEnabled);
    EnableAuthorizeNetFields(authorizeEnabled);

    for (int i = 0; i < kCreditCardCount; ++i) {
        auto card = store.creditCards.find(i);
        if (card != store.creditCards.end()) m_cards[i]->SetValue(card->second.accepted);
    }

    wxString language;
    CLanguageManager* languages = CLanguageManager::GetInstance();
    const bool german = languages && languages->GetCurrentLanguage(language) >= 0 && language == wxT("German");
    m_giroPay->Show(german);
    Layout();
    VTRACE_RETURN(true);
}

bool CShopSettingsPaymentPage::SavePage(StoreData& store, wxString& error) {
    VTRACE_SCOPE(kSource, L"CShopSettings::SavePaymentPage");
    // The stored groups must be readable before anything is written.
    PayPalSettingsGroup paypal;
    wxString account;
    bool wpsEnabled = false;
    if (!paypal.Load() || !ConfigVLO::GetInstance()->GetPayPalWPSSettings(account, wpsEnabled)) {
        error = _("The payment settings could not be read.");
        VTRACE_RETURN_MSG(false, wxT("Couldn't read the PayPal settings"));
    }
    // Payments sent to what is no e-mail address reach nobody: the page is
    // refused with its reason, and the field is shown.
    m_refusedField = nullptr;
    if (m_wpsEnable->GetValue() && !IsEmailAddress(m_wpsAccount->GetValue())) {
        m_refusedField = m_wpsAccount;
        error = TrimAsciiSpace(m_wpsAccount->GetValue()).empty()
                    ? _("Please enter the e-mail address of your PayPal account, or disable PayPal Website Payments "
                        "Standard.")
                    : wxString::Format(_("\"%s\" is not an e-mail address. Please enter the e-mail address of your "
                                         "PayPal account."),
                                       TrimAsciiSpace(m_wpsAccount->GetValue()));
        VTRACE_RETURN_MSG(false, wxT("The PayPal account is no e-mail address"));
    }
    m_pending.expressUser = TrimAsciiSpace(m_expressUser->GetRealValue());
    m_pending.expressPassword = TrimAsciiSpace(m_expressPassword->GetRealValue());
    m_pending.expressSignature = TrimAsciiSpace(m_expressSignature->GetRealValue());
    m_pending.expressEnabled = m_expressEnable->GetValue();
    m_pending.giroPay = m_giroPay->GetValue();
    m_pending.wpsAccount = m_wpsAccount->GetValue();
    m_pending.wpsEnabled = m_wpsEnable->GetValue();
    m_pending.googleId = TrimAsciiSpace(m_googleId->GetRealValue());
    m_pending.googleKey = TrimAsciiSpace(m_googleKey->GetRealValue());
    m_pending.googleEnabled = m_googleEnable->GetValue();
    m_pending.authorizeUser = TrimAsciiSpace(m_authorizeUser->GetValue());
    m_pending.authorizeKey = TrimAsciiSpace(m_authorizeKey->GetValue());
    m_pending.authorizeTest = m_authorizeTest->GetValue();
    m_pending.authorizeEnabled = m_authorizeEnable->GetValue();
    for (int i = 0; i < kCreditCardCount; ++i) store.creditCards[i].accepted = m_cards[i]->GetValue();
    VTRACE_RETURN(true);
}

bool CShopSettingsPaymentPage::CommitPage(const StoreData&, wxString& error) {
    VTRACE_SCOPE(kSource, L"CShopSettings::SavePaymentPage");
    ConfigVLO* config = ConfigVLO::GetInstance();
    const Pending& p = m_pending;
    m_backup.Take();
    PayPalSettingsGroup paypal;
    bool stored = paypal.Load();
    // The server, its folder and the currency are the Server page's: they
    // go back as they were read.
    paypal.email = p.expressUser;
    paypal.password = p.expressPassword;
    paypal.credentials = p.expressSignature;
    paypal.enabled = p.expressEnabled;
    paypal.giroPay = p.giroPay;
    stored = stored && paypal.Save() &&
        config->SetPayPalWPSSettings(p.wpsAccount, p.wpsEnabled) &&
        config->SetGoogleCheckoutSettings(p.googleId, p.googleKey, p.googleEnabled) &&
        config->SetAuthorizeNetSettings(p.authorizeUser, p.authorizeKey, p.authorizeTest, p.authorizeEnabled);
    if (!stored) {
        error = _("The payment settings could not be stored.");
        VTRACE_RETURN_MSG(false, wxT("Couldn't store the payment settings"));
    }
    VTRACE_RETURN(true);
}

// ---- handlers ----

void CShopSettingsPaymentPage::OnPaymentProvider(wxCommandEvent& event) {
    wxWindow* top = m_dialog ? static_cast<wxWindow*>(m_dialog) : this;
    top->Freeze();
    ShowProviderPanel(m_provider->GetSelection());
    Layout();
    // The panels differ in height: the dialog takes the size of the one shown.
    if (m_dialog)
        m_dialog->ShowPaymentPage();
    else
        top->Layout();
    top->Thaw();
    event.Skip();
}

bool CShopSettingsPaymentPage::ConfirmDisable(const wxString& message) {
    WarningDialog box(m_dialog ? static_cast<wxWindow*>(m_dialog) : this, 10000, _("Warning"), wxDefaultSize);
    wxBitmap alert;
    if (GetSkinBitmap(wxT("Alert.png"), alert)) box.SetWarningBitmap(alert);
    box.ShowDontShowAgain(false);
    box.ShowNoButton(true);
    box.FocusNoFirst(true);
    box.ShowCancelButton(false);
    box.SetMessage(message);
    // Enter, Escape and the close box leave things as they were: only Yes
    // confirms.
    return box.ShowModal() == wxYES;
}

void CShopSettingsPaymentPage::OnEnableExpressCheckout(wxCommandEvent& event) {
    if (m_wpsEnable->GetValue() && m_expressEnable->GetValue()) {
        if (!ConfirmDisable(
                _("This will disable PayPal Website Payments Standard.\nAre you sure you want to continue?"))) {
            m_expressEnable->SetValue(false);
            event.Skip();
            return;
        }
        m_wpsEnable->SetValue(false);
        m_wpsAccount->Disable();
    }
    EnableExpressCheckoutFields(m_expressEnable->GetValue());
    event.Skip();
}

void CShopSettingsPaymentPage::OnEnableWebsitePayments(wxCommandEvent& event) {
    if (m_expressEnable->GetValue() && m_wpsEnable->GetValue()) {
        if (!ConfirmDisable(_("This will disable PayPal Express Checkout.\nAre you sure you want to continue?"))) {
            m_wpsEnable->SetValue(false);
            event.Skip();
            return;
        }
        m_expressEnable->SetValue(false);
        EnableExpressCheckoutFields(false);
    }
    EnableField(m_wpsAccount, m_wpsEnable->GetValue());
    event.Skip();
}

void CShopSettingsPaymentPage::OnEnableGoogleCheckout(wxCommandEvent& event) {
    EnableGoogleCheckoutFields(m_googleEnable->GetValue());
    event.Skip();
}

void CShopSettingsPaymentPage::OnEnableAuthorizeNet(wxCommandEvent& event) {
    EnableAuthorizeNetFields(m_authorizeEnable->GetValue());
    event.Skip();
}

void CShopSettingsPaymentPage::OnWebsitePaymentsHelp(wxCommandEvent& event) {
    ShowHelp(_("PayPal Website Payments Standard Help"),
             _("In the PayPal Account E-mail Address field, enter the e-mail address associated with your PayPal "
               "personal or business account."),
             _("Click here for more information"), wxT("/vostrell/help"), wxSize(-1, 500), wxPoint(30, 90),
             wxSize(550, 150));
    event.Skip();
}

void CShopSettingsPaymentPage::OnExpressCheckoutHelp(wxCommandEvent& event) {
    ShowHelp(_("PayPal Express Checkout Help"),
             _("To obtain an API key, log into your PayPal account and navigate to Profile > API Access > Request "
               "API Credentials > Request API Signature > Agree and Submit.\n\nNext, enter your API username, "
               "password, and signature data into Vostrell and click Done.\n\nReturn to PayPal, click Grant API "
               "Permission, paste in the API account name, check all four boxes, and then click Give Permission."),
             _("Click here for more information"), wxT("/vostrell/help"), wxSize(-1, 500), wxPoint(30, 90),
             wxSize(550, 230));
    event.Skip();
}

void CShopSettingsPaymentPage::OnGoogleCheckoutHelp(wxCommandEvent& event) {
    ShowHelp(_("Google Checkout Help"),
             _("To obtain your Google merchant ID and key, log into your Google Checkout account, navigate to the "
               "Settings tab, and click Integration.\n\nThe merchant ID and key will be located on the right-hand "
               "side."),
             _("Click here for more information"), wxT("/vostrell/help"), wxSize(500, 425), wxPoint(30, 90),
             wxSize(550, 175));
    event.Skip();
}

void CShopSettingsPaymentPage::OnAuthorizeNetHelp(wxCommandEvent& event) {
    const wxString text =
        wxString(L"\u2022 ") + _("Step 1: \n\tTo obtain a transaction key, log into your Authorize.Net account and navigate to: "
          "\n\tAccount > Settings > API Login ID and Transaction Key. \n\n") +
        wxString(L"\u2022 ") + _("Step 2:  \n\tBy default, your customers will not be redirected to your shop after they make a "
          "payment\n \tthrough Authorize.Net.\n\n\tIf you would like to have your customers redirected to your "
          "shop, log into your \n \tAuthorize.Net account and navigate to: Account > Settings > Relay Response. "
          "\n\n\tIn the field provided, enter your Webshop URL appended by /responseans.php\n\t(e.g. ") +
        wxT("http://www.example.com/shop/authnetrelay.php") +
        _(").\n\n\tIf you do not use the Relay Response option, the cart will not be cleared out when your\n "
          "\tcustomer returns.");
    ShowHelp(_("Authorize.Net Help"), text, _("Click here for more information"), wxT("/vostrell/help"),
             wxSize(400, 600), wxPoint(30, 420), wxSize(550, 350));
    event.Skip();
}

}  // namespace vostrell
