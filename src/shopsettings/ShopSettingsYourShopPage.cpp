#include "shopsettings/ShopSettingsYourShopPage.h"

#include "controls/CustomTextCtrlThreeClick.h"
#include "controls/FieldNotice.h"
#include "controls/WeightUnitList.h"
#include "controls/TypingUndo.h"
#include "dialogs/FileChooser.h"
#include "dialogs/ServerProfiles.h"
#include "foundation/ArchiveHelpers.h"
#include "foundation/Trace.h"
#include "model/CategoriesManager.h"
#include "model/KeptPictures.h"
#include "model/PagesManager.h"
#include "model/StoreData.h"
#include "settings/ConfigVLO.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsIds.h"
#include "shopsettings/YourShopOptions.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <list>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\shopsettings";
// Between a counter's caption and its number, as in the product detail.
const int kCounterGap = 5;

std::vector<wxString> CategoryListEntries() {
    return {_("All with first five products"), _("All with featured products"), _("Just category names")};
}

void Fill(wxComboBox* combo, const std::vector<wxString>& entries) {
    combo->Clear();
    for (const wxString& entry : entries) combo->Append(entry);
}

// A read-only combo box's selection, never out of its range.
void Select(wxComboBox* combo, int index) {
    if (index >= 0 && index < static_cast<int>(combo->GetCount())) combo->SetSelection(index);
}

}  // namespace

std::vector<wxString> ShopCurrencyNames() {
    return {_("U.S. Dollar (USD)"),     _("Euro (EUR)"),           _("Pound Sterling (GBP)"),
            _("Japanese Yen (JPY)"),    _("Canadian Dollar (CAD)"), _("Australian Dollar (AUD)"),
            _("New Zealand Dollar (NZD)"), _("Swiss Franc (CHF)"),  _("Hong Kong Dollar (HKD)"),
            _("Singapore Dollar (SGD)"), _("Swedish Kronor (SEK)"), _("Danish Kroner (DKK)"),
            _("Polish Zloty (PLN)"),    _("Norwegian Kroner (NOK)"), _("Hungarian Forint (HUF)"),
            _("Czech Koruna (CZK)"),    _("Israeli Shekel (ILS)"),  _("Mexican Peso (MXN)")};
}

CShopSettingsYourShopPage::CShopSettingsYourShopPage(CShopSettings* dialog, wxWindow* parent)
    : CShopSettingsPage(dialog, parent, ID_SHOPSETTINGS_YOURSHOP_PAGE, wxSize(600, -1)) {
    CreateControls();
}

wxString CShopSettingsYourShopPage::GetPageLabel() const { return _("Your Shop"); }

void CShopSettingsYourShopPage::CreateControls() {
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(pageSizer);
    m_notebook = new wxNotebook(this, ID_YOURSHOP_NOTEBOOK);
    pageSizer->Add(m_notebook, 1, wxEXPAND | wxALL, 5);

    const long choices = wxCB_READONLY;
    auto caption = [](wxWindow* parent, int id = wxID_STATIC) { return new wxStaticText(parent, id, wxEmptyString); };

    // General.
    auto* general = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_generalTab = general;
    auto* generalSizer = new wxBoxSizer(wxVERTICAL);
    general->SetSizer(generalSizer);
    generalSizer->Add(MakeHeadingRow(general, wxEmptyString, &m_generalHeading, ID_YOURSHOP_GENERAL_HELP,
                                     &m_generalHelpButton),
                      0, wxEXPAND);
    m_generalHelpButton->SetBackgroundColour(*wxWHITE);
    auto* grid = new wxFlexGridSizer(0, 2, 2, 5);
    grid->AddGrowableCol(1);
    generalSizer->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    m_shopNameLabel = caption(general);
    grid->Add(m_shopNameLabel, 0, wxALIGN_CENTER_VERTICAL | wxTOP, 5);
    m_shopNameText = new CCustomTextCtrlThreeClick(general, ID_YOURSHOP_NAME);
    m_shopNameText->SetMaxLength(kShopNameLimit);
    NoticeCutPastes(m_shopNameText);
    grid->Add(m_shopNameText, 0, wxEXPAND | wxTOP, 5);
    grid->AddSpacer(0);
    auto* nameCount = new wxBoxSizer(wxHORIZONTAL);
    m_shopNameCountLabel = caption(general);
    m_shopNameCountLabel->SetFont(ShopSettingsCounterFont());
    m_shopNameCount = new wxStaticText(general, wxID_STATIC, wxT("50"));
    m_shopNameCount->SetFont(ShopSettingsCounterFont());
    nameCount->Add(m_shopNameCountLabel, 0, wxRIGHT, kCounterGap);
    nameCount->Add(m_shopNameCount);
    grid->Add(nameCount, 0, wxALIGN_RIGHT);

    m_logoLabel = caption(general);
    grid->Add(m_logoLabel, 0, wxALIGN_CENTER_VERTICAL | wxTOP, 5);
    auto* logoRow = new wxBoxSizer(wxHORIZONTAL);
    m_logoText = new CCustomTextCtrlThreeClick(general, ID_YOURSHOP_LOGO);
    logoRow->Add(m_logoText, 1, wxALIGN_CENTER_VERTICAL);
    wxBitmap folder;
    if (!LoadBitmapFromZip(ConfigVLO::GetInstance()->GetDataFilePath(), wxT("StaticImages\\folder_image.png"),
                           wxBITMAP_TYPE_PNG, folder)) {
        folder = wxBitmap(16, 16);
    }
    m_logoButton = new wxBitmapButton(general, ID_YOURSHOP_LOGO_CHOOSER, folder);
    logoRow->Add(m_logoButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    grid->Add(logoRow, 0, wxEXPAND | wxTOP, 5);

    m_weightUnitLabel = caption(general);
    grid->Add(m_weightUnitLabel, 0, wxALIGN_CENTER_VERTICAL | wxTOP, 8);
    m_weightUnitCombo = new wxComboBox(general, ID_YOURSHOP_WEIGHT_UNIT, wxEmptyString, wxDefaultPosition,
                                       wxDefaultSize, 0, nullptr, choices);
    grid->Add(m_weightUnitCombo, 0, wxTOP, 8);
    grid->AddSpacer(0);
    m_weightUnitNote = caption(general);
    grid->Add(m_weightUnitNote, 0, wxEXPAND);

    m_cartNavigationLabel = caption(general);
    grid->Add(m_cartNavigationLabel, 0, wxTOP, 8);
    auto* cart = new wxBoxSizer(wxVERTICAL);
    // Made with their texts: GTK sizes a radio button by its first label.
    m_showCartRadio = new wxRadioButton(general, ID_YOURSHOP_SHOW_CART, _("Show cart after buying a product"),
                                        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_continueShoppingRadio =
        new wxRadioButton(general, ID_YOURSHOP_CONTINUE_SHOPPING, _("Continue shopping after buying a product"));
    cart->Add(m_showCartRadio, 0, wxBOTTOM, 3);
    cart->Add(m_continueShoppingRadio);
    grid->Add(cart, 0, wxTOP, 8);

    generalSizer->AddSpacer(8);
    generalSizer->Add(MakeHeadingRow(general, wxEmptyString, &m_currencyHeading, ID_YOURSHOP_CURRENCY_HELP,
                                     &m_currencyHelpButton),
                      0, wxEXPAND);
    auto* currencyGrid = new wxFlexGridSizer(0, 2, 2, 5);
    currencyGrid->AddGrowableCol(1);
    generalSizer->Add(currencyGrid, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    m_currencyLabel = caption(general);
    currencyGrid->Add(m_currencyLabel, 0, wxALIGN_CENTER_VERTICAL);
    m_currencyCombo = new wxComboBox(general, ID_YOURSHOP_CURRENCY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     0, nullptr, choices);
    currencyGrid->Add(m_currencyCombo, 0);
    currencyGrid->AddSpacer(0);
    m_currencyNote = caption(general);
    currencyGrid->Add(m_currencyNote, 0, wxEXPAND);
    m_notebook->AddPage(general, wxEmptyString);

    // Pages: three groups of options, each a radio button beside a caption
    // that chooses it too.
    auto* pages = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_pagesTab = pages;
    auto* pagesSizer = new wxBoxSizer(wxVERTICAL);
    pages->SetSizer(pagesSizer);
    auto section = [&](wxStaticText** heading) {
        pagesSizer->Add(MakeHeadingRow(pages, wxEmptyString, heading), 0, wxEXPAND);
        auto* options = new wxFlexGridSizer(0, 2, 4, 4);
        options->AddGrowableCol(1);
        pagesSizer->Add(options, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
        return options;
    };
    auto option = [&](wxFlexGridSizer* grid, wxRadioButton** radio, int radioId, long style, wxStaticText** text,
                      int captionId, wxWindow* beside) {
        *radio = new wxRadioButton(pages, radioId, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
        grid->Add(*radio, 0, wxALIGN_CENTER_VERTICAL);
        *text = caption(pages, captionId);
        (*text)->Bind(wxEVT_LEFT_UP, &CShopSettingsYourShopPage::OnOptionLabelClicked, this);
        if (!beside) {
            grid->Add(*text, 0, wxALIGN_CENTER_VERTICAL);
            return;
        }
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(*text, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        row->Add(beside, 1, wxALIGN_CENTER_VERTICAL);
        grid->Add(row, 0, wxEXPAND);
    };
    wxFlexGridSizer* shopHome = section(&m_shopHomeHeading);
    m_productListCombo = new wxComboBox(pages, ID_YOURSHOP_PRODUCT_LIST, wxEmptyString, wxDefaultPosition,
                                        wxDefaultSize, 0, nullptr, choices);
    m_categoryListCombo = new wxComboBox(pages, ID_YOURSHOP_CATEGORY_LIST, wxEmptyString, wxDefaultPosition,
                                         wxDefaultSize, 0, nullptr, choices);
    option(shopHome, &m_productListRadio, ID_YOURSHOP_PRODUCT_LIST_RADIO, wxRB_GROUP, &m_productListCaption,
           ID_YOURSHOP_PRODUCT_LIST_CAPTION, m_productListCombo);
    option(shopHome, &m_categoryListRadio, ID_YOURSHOP_CATEGORY_LIST_RADIO, 0, &m_categoryListCaption,
           ID_YOURSHOP_CATEGORY_LIST_CAPTION, m_categoryListCombo);
    option(shopHome, &m_noProductsRadio, ID_YOURSHOP_NO_PRODUCTS_RADIO, 0, &m_noProductsCaption,
           ID_YOURSHOP_NO_PRODUCTS_CAPTION, nullptr);
    // The combo boxes were made before their radio buttons; tab through them
    // in the order they show.
    m_productListCombo->MoveAfterInTabOrder(m_productListRadio);
    m_categoryListCombo->MoveAfterInTabOrder(m_categoryListRadio);

    wxFlexGridSizer* categoriesPage = section(&m_categoriesPageHeading);
    option(categoriesPage, &m_firstFiveRadio, ID_YOURSHOP_FIRST_FIVE_RADIO, wxRB_GROUP, &m_firstFiveCaption,
           ID_YOURSHOP_FIRST_FIVE_CAPTION, nullptr);
    option(categoriesPage, &m_featuredRadio, ID_YOURSHOP_FEATURED_RADIO, 0, &m_featuredCaption,
           ID_YOURSHOP_FEATURED_CAPTION, nullptr);
    option(categoriesPage, &m_namesOnlyRadio, ID_YOURSHOP_NAMES_ONLY_RADIO, 0, &m_namesOnlyCaption,
           ID_YOURSHOP_NAMES_ONLY_CAPTION, nullptr);

    wxFlexGridSizer* homepage = section(&m_homepageHeading);
    m_linkText = new CCustomTextCtrlThreeClick(pages, ID_YOURSHOP_LINK, wxT("http://"));
    option(homepage, &m_useShopHomeRadio, ID_YOURSHOP_USE_SHOP_HOME_RADIO, wxRB_GROUP, &m_useShopHomeCaption,
           ID_YOURSHOP_USE_SHOP_HOME_CAPTION, nullptr);
    option(homepage, &m_usePagesRadio, ID_YOURSHOP_USE_PAGES_RADIO, 0, &m_usePagesCaption,
           ID_YOURSHOP_USE_PAGES_CAPTION, nullptr);
    option(homepage, &m_linkRadio, ID_YOURSHOP_LINK_RADIO, 0, &m_linkCaption, ID_YOURSHOP_LINK_CAPTION, m_linkText);
    m_linkText->MoveAfterInTabOrder(m_linkRadio);
    m_secondaryLinksCheck = new wxCheckBox(pages, ID_YOURSHOP_SECONDARY_LINKS, wxEmptyString);
    homepage->Add(m_secondaryLinksCheck, 0, wxALIGN_CENTER_VERTICAL);
    m_secondaryLinksCaption = caption(pages, ID_YOURSHOP_SECONDARY_LINKS_CAPTION);
    m_secondaryLinksCaption->Bind(wxEVT_LEFT_UP, &CShopSettingsYourShopPage::OnSecondaryLinksLabelClicked, this);
    homepage->Add(m_secondaryLinksCaption, 0, wxALIGN_CENTER_VERTICAL);
    m_notebook->AddPage(pages, wxEmptyString);

    // Footer.
    auto* footer = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_footerTab = footer;
    auto* footerSizer = new wxBoxSizer(wxVERTICAL);
    footer->SetSizer(footerSizer);
    m_footerHeading = caption(footer);
    m_footerHeading->SetFont(ShopSettingsHeadingFont());
    footerSizer->Add(m_footerHeading, 0, wxALL, 5);
    m_footerText = new wxTextCtrl(footer, ID_YOURSHOP_FOOTER, wxEmptyString, wxDefaultPosition, wxSize(-1, 100),
                                  wxTE_MULTILINE);
    KeepTypingHistory(m_footerText);
    footerSizer->Add(m_footerText, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    auto* footerCount = new wxBoxSizer(wxHORIZONTAL);
    m_footerCountLabel = caption(footer);
    m_footerCountLabel->SetFont(ShopSettingsCounterFont());
    m_footerCount = new wxStaticText(footer, wxID_STATIC, wxT("1500"));
    m_footerCount->SetFont(ShopSettingsCounterFont());
    footerCount->Add(m_footerCountLabel, 0, wxRIGHT, kCounterGap);
    footerCount->Add(m_footerCount);
    footerSizer->Add(footerCount, 0, wxALIGN_RIGHT | wxALL, 5);
    m_notebook->AddPage(footer, wxEmptyString);

    for (wxRadioButton* radio : {m_productListRadio, m_categoryListRadio, m_noProductsRadio, m_firstFiveRadio,
                                 m_featuredRadio, m_namesOnlyRadio, m_useShopHomeRadio, m_usePagesRadio, m_linkRadio})
        radio->Bind(wxEVT_RADIOBUTTON, &CShopSettingsYourShopPage::OnOptionRadio, this);
    m_shopNameText->Bind(wxEVT_TEXT, &CShopSettingsYourShopPage::OnShopNameChanged, this);
    m_footerText->Bind(wxEVT_TEXT, &CShopSettingsYourShopPage::OnFooterChanged, this);
    m_logoButton->Bind(wxEVT_BUTTON, &CShopSettingsYourShopPage::OnChooseLogo, this);
    m_productListCombo->Bind(wxEVT_COMBOBOX, &CShopSettingsYourShopPage::OnProductListSelected, this);
    m_generalHelpButton->Bind(wxEVT_BUTTON, &CShopSettingsYourShopPage::OnGeneralSettingsHelp, this);
    m_currencyHelpButton->Bind(wxEVT_BUTTON, &CShopSettingsYourShopPage::OnCurrencyOptionsHelp, this);

    SetTexts();
    // 600 pixels is the least the page takes: GTK's controls may need more.
    SetMinSize(wxDefaultSize);
}

// Every text of the page, in the interface language.
void CShopSettingsYourShopPage::SetTexts() {
    m_notebook->SetPageText(0, _("General"));
    m_notebook->SetPageText(1, _("Pages"));
    m_notebook->SetPageText(2, _(" Footer"));
    const std::pair<wxWindow*, wxString> texts[] = {
        {m_generalHeading, _("General Shop Settings")},
        {m_shopNameLabel, _("Shop Name:")},
        {m_shopNameCountLabel, _("Remaining characters:")},
        {m_logoLabel, _("Logo Image:")},
        {m_weightUnitLabel, _("Default Weight Unit:")},
        {m_weightUnitNote, _("Products you have already configured will maintain their current weight unit.")},
        {m_cartNavigationLabel, _("Cart Navigation:")},
        {m_showCartRadio, _("Show cart after buying a product")},
        {m_continueShoppingRadio, _("Continue shopping after buying a product")},
        {m_currencyHeading, _("Currency Options")},
        {m_currencyLabel, _("Default Currency:")},
        {m_currencyNote, _("The currency to use in transactions.")},
        {m_shopHomeHeading, _("Shop Home")},
        {m_productListCaption, _("Show list of products:")},
        {m_categoryListCaption, _("Show list of categories:")},
        {m_noProductsCaption, _("Don't show products")},
        {m_categoriesPageHeading, _("Categories Page")},
        {m_firstFiveCaption, _("Show category list with first five products")},
        {m_featuredCaption, _("Show category list with featured products")},
        {m_namesOnlyCaption, _("Just show category names")},
        {m_homepageHeading, _("Homepage (Optional)")},
        {m_useShopHomeCaption, _("Use Shop Home settings (configure above)")},
        {m_usePagesCaption, _("Use Pages tool and enter my own content")},
        {m_linkCaption, _("Link to:")},
        {m_secondaryLinksCaption, _("Put secondary navigation links under \"Home\" in the main menu.")},
        {m_footerHeading, _("Footer Contents (HTML or Text)")},
        {m_footerCountLabel, _("Remaining characters:")},
    };
    for (const auto& text : texts) text.first->SetLabel(text.second);
    // The notes take two lines rather than more room than the page has.
    m_weightUnitNote->Wrap(390);
    m_currencyNote->Wrap(390);
}

bool CShopSettingsYourShopPage::InitPage() {
    weightunits::Fill(m_weightUnitCombo);
    ApplyHints();
    FillCategoryList();
    m_categoryListCombo->SetSelection(0);
    Fill(m_currencyCombo, ShopCurrencyNames());
    m_currencyCombo->SetSelection(0);
    return true;
}

void CShopSettingsYourShopPage::FillCategoryList() {
    const int selected = m_categoryListCombo->GetSelection();
    Fill(m_categoryListCombo, CategoryListEntries());
    Select(m_categoryListCombo, selected);
}

std::vector<int32_t> CShopSettingsYourShopPage::GroupOrder() const {
    std::list<int32_t> order;
    CCategoriesManager::GetInstance()->GetCategoriesOrder(order);
    return std::vector<int32_t>(order.begin(), order.end());
}

void CShopSettingsYourShopPage::FillProductList() {
    std::vector<wxString> labels;
    CCategoriesManager* groups = CCategoriesManager::GetInstance();
    for (int32_t id : GroupOrder()) {
        CategoryData group;
        if (groups->GetCategory(id, group) >= 0) labels.push_back(group.label);
    }
    Fill(m_productListCombo, ProductListEntries(labels));
    m_productListCombo->SetSelection(PRODUCT_LIST_FEATURED);
    m_productListEntry = PRODUCT_LIST_FEATURED;
}

bool CShopSettingsYourShopPage::FillPage(const StoreData& store, wxString&) {
    FillProductList();
    m_shopNameText->ChangeValue(store.name);
    ApplyHints();
    m_shopNameText->SetValue(store.name);
    m_logoText->SetValue(store.logoFile);
    weightunits::Select(m_weightUnitCombo, store.weightUnit);
    m_continueShoppingRadio->SetValue(store.navigateStayOnPage);
    m_showCartRadio->SetValue(!store.navigateStayOnPage);

    const int homeRadios[] = {ID_YOURSHOP_PRODUCT_LIST_RADIO, ID_YOURSHOP_CATEGORY_LIST_RADIO,
                              ID_YOURSHOP_NO_PRODUCTS_RADIO};
    if (store.shopPageOption >= 0 && store.shopPageOption <= 2) ChooseShopHome(homeRadios[store.shopPageOption]);
    if (store.shopPageOption == 0) {
        Select(m_productListCombo, ProductListEntryFor(store, GroupOrder()));
        m_productListEntry = m_productListCombo->GetSelection();
    } else if (store.shopPageOption == 1) {
        Select(m_categoryListCombo, store.shopPageListCategories);
    }
    const int categoryRadios[] = {ID_YOURSHOP_FIRST_FIVE_RADIO, ID_YOURSHOP_FEATURED_RADIO,
                                  ID_YOURSHOP_NAMES_ONLY_RADIO};
    if (store.categoryPageOption >= 0 && store.categoryPageOption <= 2)
        ChooseCategoriesPage(categoryRadios[store.categoryPageOption]);
    const int homepageRadios[] = {ID_YOURSHOP_USE_SHOP_HOME_RADIO, ID_YOURSHOP_USE_PAGES_RADIO,
                                  ID_YOURSHOP_LINK_RADIO};
    if (store.homePageOption >= 0 && store.homePageOption <= 2) ChooseHomepage(homepageRadios[store.homePageOption]);
    m_linkText->SetValue(store.website);
    m_secondaryLinksCheck->SetValue(store.staticPagesHome);
    m_footerText->SetValue(store.footer);

    // The currency lives in the settings, beside the payment providers.
    wxString email, password, credentials, remotePath;
    bool enabled = false, giroPay = false;
    int currency = 0, server = -1;
    if (ConfigVLO::GetInstance()->LoadPayPalSettings(email, password, credentials, enabled, currency, server,
                                                     remotePath, giroPay))
        SetCurrencyIndex(currency);
    return true;
}

bool CShopSettingsYourShopPage::SavePage(StoreData& store, wxString& error) {
    VTRACE_SCOPE(kSource, L"CShopSettings::SaveStoreData");
    // A logo that cannot be read is refused before anything is stored; the
    // toolkit's own error box is kept quiet.
    m_refusedField = nullptr;
    // The shop's name heads every page and the window's title: it cannot be
    // left out.
    if (TrimAsciiSpace(m_shopNameText->GetRealValue()).empty()) {
        m_refusedField = m_shopNameText;
        error = _("Please enter the name of your shop.");
        VTRACE_RETURN_MSG(false, wxT("The shop has no name"));
    }
    const wxString logo = m_logoText->GetRealValue().Strip(wxString::both);
    wxImage picture;
    if (!logo.empty()) {
        wxLogNull quiet;
        // Read as every picture of the shop is: never through a link
        // another user put there.
        wxString refused;
        const wxString source = keptpictures::PictureFile(logo, wxString(), &refused);
        const bool read = !source.empty() && wxFileExists(source) && picture.LoadFile(source, wxBITMAP_TYPE_ANY) &&
                          picture.IsOk();
        // The shop's own logo, whose file has gone since it was loaded (or
        // cannot be read now), is kept as the project holds it.
        if (!read && logo == store.logoFile && store.logo.IsOk()) picture = store.logo;
        if (!picture.IsOk()) {
            m_refusedField = m_logoText;
            error = wxString::Format(_("The logo image \"%s\" cannot be read. Choose a .png, .jpg or .gif image."), logo);
            if (!refused.empty()) error = refused;
            VTRACE_RETURN_MSG(false, error.wc_str());
        }
    }
    store.name = m_shopNameText->GetRealValue();
    store.logo = picture;
    store.logoFile = logo;
    store.weightUnit = weightunits::Selected(m_weightUnitCombo);
    store.navigateStayOnPage = m_continueShoppingRadio->GetValue();
    if (m_productListRadio->GetValue()) {
        store.shopPageOption = 0;
        StoreProductListEntry(m_productListCombo->GetSelection(), GroupOrder(), store);
    } else if (m_categoryListRadio->GetValue()) {
        store.shopPageOption = 1;
        store.shopPageListCategories = m_categoryListCombo->GetSelection();
    } else if (m_noProductsRadio->GetValue()) {
        store.shopPageOption = 2;
    }
    if (m_firstFiveRadio->GetValue())
        store.categoryPageOption = 0;
    else if (m_featuredRadio->GetValue())
        store.categoryPageOption = 1;
    else if (m_namesOnlyRadio->GetValue())
        store.categoryPageOption = 2;
    if (m_useShopHomeRadio->GetValue())
        store.homePageOption = 0;
    else if (m_usePagesRadio->GetValue())
        store.homePageOption = 1;
    else if (m_linkRadio->GetValue())
        store.homePageOption = 2;
    m_homePageOption = store.homePageOption;
    store.staticPagesHome = m_secondaryLinksCheck->GetValue();
    const wxString website = m_linkText->GetRealValue();
    store.website = website.empty() ? wxString(wxT("http://")) : website;
    store.footer = m_footerText->GetValue();
    VTRACE_RETURN(true);
}

void CShopSettingsYourShopPage::ApplyPage(const StoreData&) {
    // The page of its own is there exactly when the homepage is made with
    // the Pages tool (adding one that exists, or removing a missing one,
    // changes nothing).
    CPagesManager* pages = CPagesManager::GetInstance();
    if (m_homePageOption == 1)
        pages->AddHomePage();
    else
        pages->RemoveHomePage();
}

bool CShopSettingsYourShopPage::CommitPage(const StoreData&, wxString& error) {
    m_backup.Take();
    ConfigVLO* config = ConfigVLO::GetInstance();
    wxString email, password, credentials, remotePath;
    bool enabled = false, giroPay = false;
    int currency = 0, server = -1;
    if (!config->LoadPayPalSettings(email, password, credentials, enabled, currency, server, remotePath, giroPay) ||
        !config->SavePayPalSettings(email, password, credentials, enabled, GetCurrencyIndex(), server, remotePath,
                                    giroPay)) {
        error = _("The shop's currency could not be stored in the settings.");
        return false;
    }
    return true;
}

int CShopSettingsYourShopPage::GetCurrencyIndex() const {
    const int index = m_currencyCombo->GetSelection();
    return index < 0 ? 0 : index;
}

void CShopSettingsYourShopPage::SetCurrencyIndex(int index) { Select(m_currencyCombo, index); }

namespace {
// A shop never named holds the default name in the language it was made in;
// a new settings folder starts in English, so an English "New Shop" is the
// default name still, in any language, and typing replaces it whole.
wxString DefaultShopName(const wxString& name) { return name == wxT("New Shop") ? name : _("New Shop"); }
}  // namespace

void CShopSettingsYourShopPage::ApplyHints() {
    const wxString nameHint = _("Appears in the browser titlebar and at the top and bottom of the shop.");
    const wxString logoHint = _("Your company logo. Use a high-quality, 128x96-pixel image.");
    m_shopNameText->SetSpecialText(DefaultShopName(m_shopNameText->GetRealValue()), nameHint);
    m_logoText->SetSpecialText(wxEmptyString, logoHint);
    // Whole also where a larger font or a longer language cuts a field.
    m_shopNameText->SetToolTip(nameHint);
    m_logoText->SetToolTip(logoHint);
}

void CShopSettingsYourShopPage::TranslatePage() {
    SetTexts();
    // The hints take the new language; the values stay.
    const wxString name = m_shopNameText->GetRealValue();
    const wxString logo = m_logoText->GetRealValue();
    ApplyHints();
    m_shopNameText->ChangeValue(name);
    m_logoText->ChangeValue(logo);
    FillProductList();
    FillCategoryList();
    weightunits::Relabel(m_weightUnitCombo);
    const int currency = m_currencyCombo->GetSelection();
    Fill(m_currencyCombo, ShopCurrencyNames());
    Select(m_currencyCombo, currency);
    Layout();
}

void CShopSettingsYourShopPage::ChooseShopHome(int radioId) {
    m_productListRadio->SetValue(radioId == ID_YOURSHOP_PRODUCT_LIST_RADIO);
    m_categoryListRadio->SetValue(radioId == ID_YOURSHOP_CATEGORY_LIST_RADIO);
    m_noProductsRadio->SetValue(radioId == ID_YOURSHOP_NO_PRODUCTS_RADIO);
    m_productListCombo->Enable(radioId == ID_YOURSHOP_PRODUCT_LIST_RADIO);
    m_categoryListCombo->Enable(radioId == ID_YOURSHOP_CATEGORY_LIST_RADIO);
}

void CShopSettingsYourShopPage::ChooseCategoriesPage(int radioId) {
    m_firstFiveRadio->SetValue(radioId == ID_YOURSHOP_FIRST_FIVE_RADIO);
    m_featuredRadio->SetValue(radioId == ID_YOURSHOP_FEATURED_RADIO);
    m_namesOnlyRadio->SetValue(radioId == ID_YOURSHOP_NAMES_ONLY_RADIO);
}

void CShopSettingsYourShopPage::ChooseHomepage(int radioId) {
    m_useShopHomeRadio->SetValue(radioId == ID_YOURSHOP_USE_SHOP_HOME_RADIO);
    m_usePagesRadio->SetValue(radioId == ID_YOURSHOP_USE_PAGES_RADIO);
    m_linkRadio->SetValue(radioId == ID_YOURSHOP_LINK_RADIO);
    m_linkText->Enable(radioId == ID_YOURSHOP_LINK_RADIO);
    const bool secondary = radioId != ID_YOURSHOP_USE_SHOP_HOME_RADIO;
    if (!secondary) m_secondaryLinksCheck->SetValue(false);
    m_secondaryLinksCheck->Enable(secondary);
    m_secondaryLinksCaption->Enable(secondary);
}

void CShopSettingsYourShopPage::ChooseOption(int radioId) {
    switch (radioId) {
        case ID_YOURSHOP_PRODUCT_LIST_RADIO:
        case ID_YOURSHOP_CATEGORY_LIST_RADIO:
        case ID_YOURSHOP_NO_PRODUCTS_RADIO:
            ChooseShopHome(radioId);
            break;
        case ID_YOURSHOP_FIRST_FIVE_RADIO:
        case ID_YOURSHOP_FEATURED_RADIO:
        case ID_YOURSHOP_NAMES_ONLY_RADIO:
            ChooseCategoriesPage(radioId);
            break;
        case ID_YOURSHOP_USE_SHOP_HOME_RADIO:
        case ID_YOURSHOP_USE_PAGES_RADIO:
        case ID_YOURSHOP_LINK_RADIO:
            ChooseHomepage(radioId);
            break;
        default:
            break;
    }
}

void CShopSettingsYourShopPage::OnOptionRadio(wxCommandEvent& event) {
    ChooseOption(event.GetId());
    event.Skip();
}

void CShopSettingsYourShopPage::OnOptionLabelClicked(wxMouseEvent& event) {
    static const std::pair<int, int> captions[] = {
        {ID_YOURSHOP_PRODUCT_LIST_CAPTION, ID_YOURSHOP_PRODUCT_LIST_RADIO},
        {ID_YOURSHOP_CATEGORY_LIST_CAPTION, ID_YOURSHOP_CATEGORY_LIST_RADIO},
        {ID_YOURSHOP_NO_PRODUCTS_CAPTION, ID_YOURSHOP_NO_PRODUCTS_RADIO},
        {ID_YOURSHOP_FIRST_FIVE_CAPTION, ID_YOURSHOP_FIRST_FIVE_RADIO},
        {ID_YOURSHOP_FEATURED_CAPTION, ID_YOURSHOP_FEATURED_RADIO},
        {ID_YOURSHOP_NAMES_ONLY_CAPTION, ID_YOURSHOP_NAMES_ONLY_RADIO},
        {ID_YOURSHOP_USE_SHOP_HOME_CAPTION, ID_YOURSHOP_USE_SHOP_HOME_RADIO},
        {ID_YOURSHOP_USE_PAGES_CAPTION, ID_YOURSHOP_USE_PAGES_RADIO},
        {ID_YOURSHOP_LINK_CAPTION, ID_YOURSHOP_LINK_RADIO},
    };
    const wxWindow* source = wxDynamicCast(event.GetEventObject(), wxWindow);
    for (const auto& pair : captions)
        if (source && source->GetId() == pair.first) ChooseOption(pair.second);
    event.Skip();
}

void CShopSettingsYourShopPage::OnSecondaryLinksLabelClicked(wxMouseEvent& event) {
    if (m_secondaryLinksCheck->IsEnabled()) m_secondaryLinksCheck->SetValue(!m_secondaryLinksCheck->GetValue());
    event.Skip();
}

void CShopSettingsYourShopPage::OnShopNameChanged(wxCommandEvent& event) {
    // A new shop's name shows as the hint, and what is typed replaces it:
    // every character is still free.
    const wxString name = m_shopNameText->TypingReplacesValue() ? wxString() : m_shopNameText->GetRealValue();
    m_shopNameCount->SetLabel(wxString::Format(wxT("%d"), RemainingCharacters(name, kShopNameLimit)));
    // The number can grow ("9" to "10"): its row is laid out again so that
    // it is never clipped.
    m_shopNameCount->GetParent()->Layout();
    event.Skip();
}

void CShopSettingsYourShopPage::OnFooterChanged(wxCommandEvent& event) {
    m_footerCount->SetLabel(wxString::Format(wxT("%d"), RemainingCharacters(m_footerText->GetValue(), kFooterLimit)));
    m_footerCount->GetContainingSizer()->Layout();
    event.Skip();
}

void CShopSettingsYourShopPage::OnChooseLogo(wxCommandEvent& event) {
    const wxString path = FileChooser().ChooseFileToOpen(m_dialog, _("Choose a File"), wxEmptyString, PictureFilesWildcard());
    if (!path.empty()) {
        m_logoText->SetValue(path);
        m_logoText->SetInsertionPointEnd();
    }
    event.Skip();
}

void CShopSettingsYourShopPage::OnProductListSelected(wxCommandEvent& event) {
    const int chosen = ProductListChoice(m_productListCombo->GetSelection(),
                                         static_cast<int>(m_productListCombo->GetCount()), m_productListEntry);
    if (chosen != m_productListCombo->GetSelection()) m_productListCombo->SetSelection(chosen);
    m_productListEntry = chosen;
    event.Skip();
}

void CShopSettingsYourShopPage::OnGeneralSettingsHelp(wxCommandEvent& event) {
    const wxString text =
        _("In this area you can configure some basic settings of your shop.\n\n") +
        _(L"\u2022 Shop Name:\n\tThis appears in the Web browser titlebar, at the top of your shop, and in the copyright at\n \tthe bottom of the page.\n\n") +
        _(L"\u2022 Logo Image:\n\tThis image appears in the upper left-hand corner of your shop pages. You can use a .gif,\n \t.jpg, or .png image. Keep the dimensions to about 128x96 pixels.\n\n") +
        _(L"\u2022 Default Weight Unit:\n\tThis is the default weight unit that appears on your product information page. It is\n \tused for information purposes only, and does not factor into shipping calculations.\n\n") +
        _(L"\u2022 Cart Navigation:\n\tThis option allows you to choose how products are added to the cart before checkout.");
    ShowHelp(_("General Shop Settings Help"), text, _("Click here for more information."), _("/vostrell/help"),
             wxSize(-1, 500), wxDefaultPosition, wxSize(550, 350));
    event.Skip();
}

void CShopSettingsYourShopPage::OnCurrencyOptionsHelp(wxCommandEvent& event) {
    ShowHelp(_("Currency Options Help"),
             _("The currencies available here are the only currencies accepted by PayPal, Google Checkout, and Authorize.Net. If you do not see your currency in this area, it is not supported by these merchant accounts. Unfortunately, there is no workaround for this situation, and you will need to choose another currency to use in your shop."),
             _("Click here for more information"), wxT("/help/articles/what-currencies-do-you-support/"),
             wxSize(500, 600), wxPoint(30, 420), wxSize(550, 175));
    event.Skip();
}

}  // namespace vostrell
