// The Payment page of the shop settings: the credit-card logos the shop
// shows (kept in the shop record) and the four payment services with their
// accounts and switches (kept in the program's settings, where publishing
// reads them). PayPal Website Payments Standard and PayPal Express Checkout
// exclude each other: enabling one while the other is on asks first, and
// only an explicit Yes switches the other off.
#pragma once

#include "shopsettings/ShopSettingsPage.h"

#include <array>
#include <vector>

class wxBitmapButton;
class wxCheckBox;
class wxComboBox;
class wxFlexGridSizer;
class wxHyperlinkCtrl;
class wxItemContainer;
class wxPanel;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

namespace vostrell {

class CCustomTextCtrlThreeClick;

enum {
    ID_PAYMENT_PROVIDER = 10094,
    ID_PAYMENT_WPS_PANEL = 10092,
    ID_PAYMENT_EXPRESS_PANEL = 10091,
    ID_PAYMENT_GOOGLE_PANEL = 10011,
    ID_PAYMENT_AUTHORIZE_PANEL = 10012,
    ID_PAYMENT_WPS_ACCOUNT = 10087,
    ID_PAYMENT_WPS_HELP = 10088,
    ID_PAYMENT_WPS_ENABLE = 10089,
    ID_PAYMENT_WPS_LINK = 10085,
    ID_PAYMENT_EXPRESS_USER = 10024,
    ID_PAYMENT_EXPRESS_PASSWORD = 10025,
    ID_PAYMENT_EXPRESS_SIGNATURE = 10026,
    ID_PAYMENT_EXPRESS_HELP = 10045,
    ID_PAYMENT_EXPRESS_ENABLE = 10069,
    ID_PAYMENT_GIROPAY = 10061,
    ID_PAYMENT_EXPRESS_LINK = 10023,
    ID_PAYMENT_GOOGLE_ID = 10056,
    ID_PAYMENT_GOOGLE_KEY = 10057,
    ID_PAYMENT_GOOGLE_HELP = 10068,
    ID_PAYMENT_GOOGLE_ENABLE = 10070,
    ID_PAYMENT_GOOGLE_LINK = 10055,
    ID_PAYMENT_AUTHORIZE_USER = 10013,
    ID_PAYMENT_AUTHORIZE_KEY = 10014,
    ID_PAYMENT_AUTHORIZE_HELP = 10018,
    ID_PAYMENT_AUTHORIZE_ENABLE = 10015,
    ID_PAYMENT_AUTHORIZE_TEST = 10016,
    ID_PAYMENT_AUTHORIZE_LINK = 10017,
};

// The payment services in the order of the provider list.
enum PaymentProvider {
    PAYMENT_WEBSITE_PAYMENTS = 0,
    PAYMENT_EXPRESS_CHECKOUT,
    PAYMENT_GOOGLE_CHECKOUT,
    PAYMENT_AUTHORIZE_NET,
    PAYMENT_PROVIDER_COUNT
};

// The card logos, in the order of the shop record's creditCards.
constexpr int kCreditCardCount = 8;

// The settings that the store reads and writes as one group: PayPal
// Express Checkout's account (the Payment page's) with the publishing
// server, its folder and the currency (the Server page's).
struct PayPalSettingsGroup {
    wxString email, password, credentials, remotePath;
    bool enabled = false, giroPay = false;
    int currency = 0, server = -1;
    bool Load();
    bool Save() const;
};

// The payment and publishing settings that OK writes into the settings
// store, as they were before: a commit that must be taken back writes them
// again.
struct PaymentSettingsBackup {
    bool taken = false;
    PayPalSettingsGroup paypal;
    wxString wpsAccount;
    bool wpsEnabled = false;
    wxString googleId, googleKey;
    bool googleEnabled = false;
    wxString authorizeUser, authorizeKey;
    bool authorizeTest = false, authorizeEnabled = false;
    void Take();
    void Restore();
};

class CShopSettingsPaymentPage : public CShopSettingsPage {
public:
    CShopSettingsPaymentPage(CShopSettings* dialog, wxWindow* parent);

    wxString GetPageLabel() const override;
    wxString GetPictureName() const override { return wxT("Payment.png"); }
    bool InitPage() override;
    bool FillPage(const StoreData& store, wxString& error) override;
    bool SavePage(StoreData& store, wxString& error) override;
    bool CommitPage(const StoreData& store, wxString& error) override;
    void RevokePage() override { m_backup.Restore(); }
    void TranslatePage() override;

    void EnableExpressCheckoutFields(bool enable);
    void EnableGoogleCheckoutFields(bool enable);
    void EnableAuthorizeNetFields(bool enable);
    // Shows the panel of a provider of the list and hides the others.
    void ShowProviderPanel(int provider);
    void ShowRefusedField() override;
    // The provider's "Create Account" link.
    wxHyperlinkCtrl* GetSignUpLink(int provider) const { return m_links.at(provider); }

    wxComboBox* m_provider = nullptr;
    std::array<wxPanel*, PAYMENT_PROVIDER_COUNT> m_panels{};
    std::array<wxCheckBox*, kCreditCardCount> m_cards{};
    std::array<wxStaticBitmap*, kCreditCardCount> m_cardPictures{};
    wxTextCtrl* m_wpsAccount = nullptr;
    wxCheckBox* m_wpsEnable = nullptr;
    CCustomTextCtrlThreeClick* m_expressUser = nullptr;
    CCustomTextCtrlThreeClick* m_expressPassword = nullptr;
    CCustomTextCtrlThreeClick* m_expressSignature = nullptr;
    wxCheckBox* m_expressEnable = nullptr;
    wxCheckBox* m_giroPay = nullptr;
    CCustomTextCtrlThreeClick* m_googleId = nullptr;
    CCustomTextCtrlThreeClick* m_googleKey = nullptr;
    wxCheckBox* m_googleEnable = nullptr;
    wxTextCtrl* m_authorizeUser = nullptr;
    wxTextCtrl* m_authorizeKey = nullptr;
    wxCheckBox* m_authorizeEnable = nullptr;
    wxCheckBox* m_authorizeTest = nullptr;

private:
    void CreateControls();
    // Puts the translated texts on every control of the page.
    void ApplyTexts();
    // The white panel of a provider with its title and sign-up link; its
    // grid of labels, fields and help buttons goes to `grid`.
    wxPanel* MakeProviderPanel(int provider, int id, int linkId, wxFlexGridSizer** grid);
    // The switches of a service in a row under its fields.
    void AddSwitches(wxPanel* panel, wxFlexGridSizer* grid, wxCheckBox* left, wxCheckBox* right);
    // A row of a provider's grid: the label, the field and, with `helpId`,
    // a help button.
    template <typename Field>
    Field* AddField(wxWindow* panel, wxFlexGridSizer* grid, int label, Field* field, int helpId = 0);
    wxBitmapButton* AddHelp(wxWindow* panel, wxFlexGridSizer* grid, int id);
    // The exclusion question; true only when the owner answers Yes.
    bool ConfirmDisable(const wxString& message);

    void OnPaymentProvider(wxCommandEvent& event);
    void OnEnableWebsitePayments(wxCommandEvent& event);
    void OnEnableExpressCheckout(wxCommandEvent& event);
    void OnEnableGoogleCheckout(wxCommandEvent& event);
    void OnEnableAuthorizeNet(wxCommandEvent& event);
    void OnWebsitePaymentsHelp(wxCommandEvent& event);
    void OnExpressCheckoutHelp(wxCommandEvent& event);
    void OnGoogleCheckoutHelp(wxCommandEvent& event);
    void OnAuthorizeNetHelp(wxCommandEvent& event);

    // Texts that change with the language.
    wxStaticText* m_cardsHeading = nullptr;
    wxStaticText* m_cardsNote1 = nullptr;
    wxStaticText* m_cardsNote2 = nullptr;
    wxStaticText* m_optionsHeading = nullptr;
    wxStaticText* m_providerLabel = nullptr;
    std::array<wxStaticText*, PAYMENT_PROVIDER_COUNT> m_titles{};
    std::array<wxHyperlinkCtrl*, PAYMENT_PROVIDER_COUNT> m_links{};
    enum {
        LABEL_WPS_ACCOUNT, LABEL_EXPRESS_USER, LABEL_EXPRESS_PASSWORD, LABEL_EXPRESS_SIGNATURE, LABEL_GOOGLE_ID,
        LABEL_GOOGLE_KEY, LABEL_AUTHORIZE_USER, LABEL_AUTHORIZE_KEY, LABEL_COUNT
    };
    std::array<wxStaticText*, LABEL_COUNT> m_fieldLabels{};
    std::vector<wxBitmapButton*> m_helpButtons;

    // What OK stores, read from the controls by SavePage.
    struct Pending {
        wxString expressUser, expressPassword, expressSignature;
        bool expressEnabled = false, giroPay = false;
        wxString wpsAccount;
        bool wpsEnabled = false;
        wxString googleId, googleKey;
        bool googleEnabled = false;
        wxString authorizeUser, authorizeKey;
        bool authorizeTest = false, authorizeEnabled = false;
    } m_pending;
    PaymentSettingsBackup m_backup;
};

// The currency list of the Your Shop page, which the payment settings
// store as PayPalCurrency; null while the page has none.
wxItemContainer* ShopCurrencyList(wxWindow* dialog);

}  // namespace vostrell
