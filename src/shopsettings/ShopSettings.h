// The "Shop Settings" dialog: a book of six pages (Your Shop, Themes,
// Payment, Shipping, Taxes, Server) switched by a tool bar of picture tabs.
// The main window makes one for its whole life and, for every opening,
// fills it (FillData), turns it to a page and shows it modally. OK stores
// every page (SaveData) before the dialog ends: when that fails the owner is
// told why and the dialog stays open, so wxID_OK always means "stored".
// Cancel, Escape and the close box store nothing.
#pragma once

#include <wx/dialog.h>

#include <array>

class wxBoxSizer;
class wxButton;
class wxStaticBitmap;
class wxStaticText;

namespace vostrell {

class CShopSettingsPage;
class CShopSettingsYourShopPage;
class CShopSettingsThemesPage;
class CShopSettingsPaymentPage;
class CShopSettingsShippingPage;
class CShopSettingsTaxesPage;
class CShopSettingsServerPage;
class tbToolBarBook;
struct StoreData;

// The pages in book order.
enum ShopSettingsPageIndex {
    SHOPSETTINGS_YOURSHOP = 0,
    SHOPSETTINGS_THEMES,
    SHOPSETTINGS_PAYMENT,
    SHOPSETTINGS_SHIPPING,
    SHOPSETTINGS_TAXES,
    SHOPSETTINGS_SERVER,
    SHOPSETTINGS_PAGE_COUNT
};

class CShopSettings : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CShopSettings);
    wxDECLARE_EVENT_TABLE();

public:
    CShopSettings();
    // The parent is the main window, whose skin gives the pictures.
    CShopSettings(wxWindow* parent, const wxString& caption, const wxSize& size);
    ~CShopSettings() override;

    bool Create(wxWindow* parent, const wxString& caption, const wxSize& size);

    // Loads every page from the project's shop record and the settings;
    // false (the dialog must not be shown) when a page cannot be filled.
    bool FillData();
    // Stores every page: the record into the project, the rest where each
    // page keeps it. False when a page refuses its values or a store fails;
    // the reason is in `error`. The OK button runs it.
    bool SaveData(wxString& error);
    bool SaveData();

    // Turn the book to a page.
    void ShowPage(int index);
    void ShowYourShopPage() { ShowPage(SHOPSETTINGS_YOURSHOP); }
    void ShowThemesPage() { ShowPage(SHOPSETTINGS_THEMES); }
    void ShowPaymentPage() { ShowPage(SHOPSETTINGS_PAYMENT); }
    void ShowShippingPage() { ShowPage(SHOPSETTINGS_SHIPPING); }
    void ShowTaxesPage() { ShowPage(SHOPSETTINGS_TAXES); }
    void ShowServerPage() { ShowPage(SHOPSETTINGS_SERVER); }
    // The page the book shows.
    int GetCurrentPage() const;
    // Fits the dialog to its widest page; a page that grew calls it.
    void FitToPage();

    // Re-translates every visible text.
    void ChangeLanguage();
    // Takes the pictures again from the main window's skin; false, nothing
    // changed, when the skin lacks one of them.
    bool ChangeSkin();

    // A picture of the main window's skin; false when there is none.
    bool GetSkinBitmap(const wxString& name, wxBitmap& picture) const;
    // The help buttons' picture from the data archive.
    const wxBitmap& GetHelpBitmap() const { return m_helpBitmap; }

    tbToolBarBook* GetBook() const { return m_book; }
    CShopSettingsPage* GetPage(int index) const;
    CShopSettingsYourShopPage* GetYourShopPage() const { return m_yourShopPage; }
    CShopSettingsThemesPage* GetThemesPage() const { return m_themesPage; }
    CShopSettingsPaymentPage* GetPaymentPage() const { return m_paymentPage; }
    CShopSettingsShippingPage* GetShippingPage() const { return m_shippingPage; }
    CShopSettingsTaxesPage* GetTaxesPage() const { return m_taxesPage; }
    CShopSettingsServerPage* GetServerPage() const { return m_serverPage; }
    wxButton* GetOkButton() const { return m_okButton; }
    wxButton* GetCancelButton() const { return m_cancelButton; }

private:
    void CreateControls();
    bool InitializeDialog();
    bool InitBitmaps();
    bool LoadHelpBitmap();
    void SetUpBook();
    static void LayOutEveryPanel(wxWindow* window);
    void FocusShownPage();
    // Gives the dialog back the room its texts need when it was shown
    // smaller than it asked (see OnShown).
    void KeepEveryTextWhole();

    void OnShown(wxShowEvent& event);
    void OnSized(wxSizeEvent& event);

    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnPageChanged(wxCommandEvent& event);

    wxBoxSizer* m_mainSizer = nullptr;
    tbToolBarBook* m_book = nullptr;
    std::array<wxStaticBitmap*, SHOPSETTINGS_PAGE_COUNT> m_pagePictures{};
    std::array<wxStaticText*, SHOPSETTINGS_PAGE_COUNT> m_pageLabels{};
    std::array<CShopSettingsPage*, SHOPSETTINGS_PAGE_COUNT> m_pages{};
    int m_refusedPage = -1;  // the page whose field the last OK refused
    static constexpr int kRoomTries = 3;
    int m_roomTakenBack = 0;  // how often the room may still be asked back in this showing
    CShopSettingsYourShopPage* m_yourShopPage = nullptr;
    CShopSettingsThemesPage* m_themesPage = nullptr;
    CShopSettingsPaymentPage* m_paymentPage = nullptr;
    CShopSettingsShippingPage* m_shippingPage = nullptr;
    CShopSettingsTaxesPage* m_taxesPage = nullptr;
    CShopSettingsServerPage* m_serverPage = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    wxBitmap m_helpBitmap;
};

}  // namespace vostrell
