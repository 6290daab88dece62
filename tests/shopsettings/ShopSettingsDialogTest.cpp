// The shop settings dialog as its owner uses it: opened from the main
// window's menus, tools and keys over the sample shop, filled in by typing
// and clicking, and ended with OK or Cancel.
#include "mainframe/SampleShopFixture.h"

#include "dialogs/DialogTestSupport.h"

#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "controls/CustomTextCtrlThreeClick.h"
#include "controls/FieldNotice.h"
#include "controls/ToolBarBook.h"
#include "dialogs/FileChooser.h"
#include "dialogs/WarningDialog.h"
#include "support/RegionalNumbers.h"
#include "support/EventWaits.h"
#include "support/PointerMoves.h"
#include "support/WindowStacking.h"
#include "support/WindowManagerRun.h"
#include "foundation/TextHelpers.h"
#include "mainframe/FrameMenus.h"
#include "model/CategoriesManager.h"
#include "model/LanguageManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "project/StyleManager.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsIds.h"
#include "shopsettings/ShopSettingsPaymentPage.h"
#include "shopsettings/ShopSettingsServerPage.h"
#include "shopsettings/ShopSettingsShippingPage.h"
#include "shopsettings/ShopSettingsThemesPage.h"
#include "shopsettings/ShopSettingsYourShopPage.h"
#include "shopsettings/YourShopOptions.h"
#include "settings/ConfigVLO.h"
#include "transfer/Protocol.h"
#include "views/CategoriesCollection.h"
#include "views/CategoryPanel.h"
#include "views/ProductDetail.h"
#include "views/Product.h"

#include <algorithm>
#include <cstring>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/dir.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <deque>
#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>

namespace vostrell {
namespace test {
namespace {

// Runs a script inside each showing of the shop settings dialog (the dialog
// really shows; the script ends it), and answers every message box at once,
// keeping its text.
class DialogScripts : public wxModalDialogHook {
public:
    using Script = std::function<void(CShopSettings*)>;
    DialogScripts() { Register(); }
    ~DialogScripts() override {
        Unregister();
        EXPECT_TRUE(m_scripts.empty()) << m_scripts.size() << " openings expected but not seen";
    }
    void Then(Script script) { m_scripts.push_back(std::move(script)); }

    std::vector<wxString> messages;
    int answer = wxYES;
    // When set, a message box is shown and this step answers it instead.
    ModalScript::Step boxStep;
    int openings = 0;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<WarningDialog*>(dialog)) {
            messages.push_back(box->m_messageText->GetLabelText());
            if (!boxStep) return answer;
            ModalScript::Step step = boxStep;
            wxTheApp->CallAfter([step, box] { step(box); });
            return wxID_NONE;
        }
        auto* settings = dynamic_cast<CShopSettings*>(dialog);
        if (!settings || m_scripts.empty()) {
            ADD_FAILURE() << "an unexpected dialog: " << dialog->GetTitle();
            return wxID_CANCEL;
        }
        ++openings;
        Script script = m_scripts.front();
        m_scripts.pop_front();
        wxTheApp->CallAfter([script, settings] {
            PumpFor(std::chrono::milliseconds(150));
            script(settings);
            if (settings->IsModal()) {
                ADD_FAILURE() << "the script left the dialog open";
                settings->EndModal(wxID_CANCEL);
            }
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::deque<Script> m_scripts;
};

// Answers the logo chooser with a path.
class ScriptedChooser : public IFileChooser {
public:
    wxString file;
    wxString ChooseFileToOpen(wxWindow*, const wxString&, const wxString&, const wxString&) override { return file; }
    wxString ChooseFileToSave(wxWindow*, const wxString&, const wxString&, const wxString&,
                              const wxString&) override {
        return wxString();
    }
    wxString ChooseFolder(wxWindow*, const wxString&, const wxString&) override { return wxString(); }
    bool ChooseColour(wxWindow*, const wxColour&, wxColour&) override { return false; }
};

void Pump(int ms = 100) { PumpFor(std::chrono::milliseconds(ms)); }

// A real click in the middle of a window.
void ClickOn(wxWindow* window) {
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(window->IsShownOnScreen());
    wxUIActionSimulator mouse;
    mouse.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
    Pump(50);
    mouse.MouseClick();
    Pump(150);
}

// Replaces a field's text by typing, as the owner does.
void Type(wxTextCtrl* field, const wxString& text) {
    ASSERT_NE(nullptr, field);
    field->SetFocus();
    Pump(80);
    field->SelectAll();
    wxUIActionSimulator keys;
    if (text.empty())
        keys.Char(WXK_DELETE);
    else
        keys.Text(text.utf8_str());
    Pump(120);
}

// A choice in a read-only list, as the toolkit reports it.
void Choose(wxComboBox* list, int entry) {
    ASSERT_NE(nullptr, list);
    list->SetSelection(entry);
    wxCommandEvent event(wxEVT_COMBOBOX, list->GetId());
    event.SetEventObject(list);
    event.SetInt(entry);
    list->GetEventHandler()->ProcessEvent(event);
    Pump(50);
}

// Turns the book by a click on its tab, as the owner does.
void ClickTab(CShopSettings* dialog, int page) {
    const ToolBarBookPage* record = dialog->GetBook()->GetPageRecord(page);
    ASSERT_NE(nullptr, record);
    ClickOn(record->button);
    EXPECT_EQ(page, dialog->GetCurrentPage());
}

class ShopSettingsDialogTest : public SampleShopFixture {
protected:
    void SetUp() override {
        SampleShopFixture::SetUp();
        SetFileChooser(&m_chooser);
    }
    void TearDown() override {
        SetFileChooser(nullptr);
        SampleShopFixture::TearDown();
    }

    // A menu item or tool chosen: the frame's command.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
        Pump(100);
    }
    // A key pressed over the main window.
    void Press(int key, int modifiers) {
        m_frame->Raise();
        m_frame->m_pItemListWindow->SetFocus();
        Pump(100);
        wxUIActionSimulator keys;
        keys.Char(key, modifiers);
        Pump(300);
    }

    static StoreData Store() {
        StoreData store;
        ProjectManager::GetInstance()->GetProject(store);
        return store;
    }
    static void SetStore(const std::function<void(StoreData&)>& change) {
        StoreData store = Store();
        change(store);
        ProjectManager::GetInstance()->SetProject(store);
    }
    static int StoredCurrency() {
        wxString email, password, credentials, remotePath;
        bool enabled = false, giroPay = false;
        int currency = -1, server = -1;
        ConfigVLO::GetInstance()->LoadPayPalSettings(email, password, credentials, enabled, currency, server,
                                                     remotePath, giroPay);
        return currency;
    }
    static std::vector<int32_t> Groups() {
        std::list<int32_t> order;
        CCategoriesManager::GetInstance()->GetCategoriesOrder(order);
        return std::vector<int32_t>(order.begin(), order.end());
    }
    // The price text of every thumbnail.
    std::vector<wxString> ThumbnailPrices() {
        std::vector<wxString> prices;
        ProductsOrder order;
        CProductManager::GetInstance()->GetProductsOrder(order);
        for (const auto& group : order)
            for (int32_t id : group.second)
                if (CCategory* panel = m_frame->m_pCategoriesCollection->GetPanel(group.first))
                    if (CProduct* thumb = panel->GetProduct(id)) prices.push_back(thumb->GetPriceDisplayText());
        return prices;
    }

    DialogScripts m_scripts;
    ScriptedChooser m_chooser;
};

TEST_F(ShopSettingsDialogTest, EachCommandOpensTheDialogOnItsPage) {
    LoadSampleShop();
    const struct {
        int id;
        int page;
    } commands[] = {
        {ID_MENU_YOUR_SHOP, SHOPSETTINGS_YOURSHOP}, {ID_TOOL_YOUR_SHOP, SHOPSETTINGS_YOURSHOP},
        {ID_MENU_THEMES, SHOPSETTINGS_THEMES},      {ID_TOOL_THEMES, SHOPSETTINGS_THEMES},
        {ID_MENU_PAYMENT, SHOPSETTINGS_PAYMENT},    {ID_TOOL_PAYMENT, SHOPSETTINGS_PAYMENT},
        {ID_MENU_SHIPPING, SHOPSETTINGS_SHIPPING},  {ID_TOOL_SHIPPING, SHOPSETTINGS_SHIPPING},
        {ID_MENU_TAXES, SHOPSETTINGS_TAXES},        {ID_TOOL_TAXES, SHOPSETTINGS_TAXES},
        {ID_MENU_SERVER, SHOPSETTINGS_SERVER},      {ID_TOOL_SERVER, SHOPSETTINGS_SERVER},
    };
    for (const auto& command : commands) {
        int page = -1, barWidth = 0, bookWidth = 0;
        wxString title;
        m_scripts.Then([&](CShopSettings* dialog) {
            page = dialog->GetCurrentPage();
            barWidth = dialog->GetBook()->m_pToolBar->GetSize().x;
            bookWidth = dialog->GetBook()->GetSize().x;
            title = dialog->GetTitle();
            // Moving between pages before Cancel stores nothing either.
            ClickTab(dialog, (page + 1) % SHOPSETTINGS_PAGE_COUNT);
            ClickOn(dialog->GetCancelButton());
        });
        Command(command.id);
        EXPECT_EQ(command.page, page) << command.id;
        // The tab bar spans the book, at least 600 pixels.
        EXPECT_GE(barWidth, 600) << command.id;
        EXPECT_EQ(bookWidth, barWidth) << command.id;
        EXPECT_EQ(wxT("Shop Settings"), title);
    }
    EXPECT_EQ(12, m_scripts.openings);
    // Ctrl+U over the main window opens Your Shop.
    int page = -1;
    m_scripts.Then([&](CShopSettings* dialog) {
        page = dialog->GetCurrentPage();
        ClickOn(dialog->GetCancelButton());
    });
    Press('u', wxMOD_CONTROL);
    EXPECT_EQ(SHOPSETTINGS_YOURSHOP, page);
}

TEST_F(ShopSettingsDialogTest, YourShopTypedAndClickedIsStoredShownAgainAndReachesTheWindow) {
    LoadSampleShop();
    // The detail view, built by an earlier visit, takes the new currency.
    ASSERT_NE(nullptr, m_frame->ProductDetail());
    const std::vector<int32_t> groups = Groups();
    ASSERT_GE(groups.size(), 2u);
    ASSERT_EQ(0, StoredCurrency());
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsYourShopPage* page = dialog->GetYourShopPage();
        EXPECT_EQ(SHOPSETTINGS_YOURSHOP, dialog->GetCurrentPage());
        EXPECT_EQ(wxT("Garden Shop"), page->m_shopNameText->GetValue());
        EXPECT_EQ(wxT("39"), page->m_shopNameCount->GetLabel());
        Type(page->m_shopNameText, wxT("Rose & Thorn Nursery"));
        EXPECT_EQ(wxT("30"), page->m_shopNameCount->GetLabel());
        Choose(page->m_weightUnitCombo, 0);  // kg
        Choose(page->m_currencyCombo, 1);    // euro
        ClickOn(page->m_continueShoppingRadio);
        EXPECT_TRUE(page->m_continueShoppingRadio->GetValue());

        page->m_notebook->SetSelection(1);
        Pump(150);
        // The product list: the separator moves on to the first group; the
        // second group is chosen.
        Choose(page->m_productListCombo, PRODUCT_LIST_SEPARATOR);
        EXPECT_EQ(PRODUCT_LIST_FIRST_GROUP, page->m_productListCombo->GetSelection());
        Choose(page->m_productListCombo, PRODUCT_LIST_FIRST_GROUP + 1);
        // The captions choose their options.
        ClickOn(page->m_featuredCaption);
        EXPECT_TRUE(page->m_featuredRadio->GetValue());
        EXPECT_FALSE(page->m_firstFiveRadio->GetValue());
        EXPECT_FALSE(page->m_linkText->IsEnabled());
        ClickOn(page->m_linkCaption);
        EXPECT_TRUE(page->m_linkRadio->GetValue());
        EXPECT_FALSE(page->m_useShopHomeRadio->GetValue());
        EXPECT_TRUE(page->m_linkText->IsEnabled());
        EXPECT_TRUE(page->m_secondaryLinksCheck->IsEnabled());
        Type(page->m_linkText, wxT(""));  // an empty link is kept as "http://"
        ClickOn(page->m_secondaryLinksCaption);
        EXPECT_TRUE(page->m_secondaryLinksCheck->GetValue());

        page->m_notebook->SetSelection(2);
        Pump(150);
        Type(page->m_footerText, wxT("Open every day"));
        EXPECT_EQ(wxT("1486"), page->m_footerCount->GetLabel());
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    ASSERT_EQ(1, m_scripts.openings);
    EXPECT_TRUE(m_scripts.messages.empty());

    const StoreData store = Store();
    EXPECT_EQ(wxT("Rose & Thorn Nursery"), store.name);
    EXPECT_EQ(wxT("kg"), store.weightUnit);
    EXPECT_TRUE(store.navigateStayOnPage);
    EXPECT_EQ(0, store.shopPageOption);
    EXPECT_EQ(3, store.shopPageListItems);
    EXPECT_EQ(groups[1], store.listedCategory);
    EXPECT_EQ(1, store.categoryPageOption);
    EXPECT_EQ(2, store.homePageOption);
    EXPECT_EQ(wxT("http://"), store.website);
    EXPECT_TRUE(store.staticPagesHome);
    EXPECT_EQ(wxT("Open every day"), store.footer);
    EXPECT_TRUE(store.logo.IsOk());  // the sample shop's logo, read again
    EXPECT_EQ(1, StoredCurrency());
    EXPECT_EQ(1, store.currency);
    // The window shows the new name and every thumbnail the new currency.
    EXPECT_TRUE(m_frame->GetTitle().EndsWith(wxT(" - Rose & Thorn Nursery"))) << m_frame->GetTitle();
    const std::vector<wxString> prices = ThumbnailPrices();
    ASSERT_FALSE(prices.empty());
    // Where the symbol stands follows the regional settings ("$8.95", "8,95 €").
    for (const wxString& price : prices) {
        EXPECT_TRUE(price.StartsWith(GetCurrencySymbol(1)) || price.EndsWith(GetCurrencySymbol(1)))
            << price;
    }
    EXPECT_EQ(GetCurrencySymbol(1), m_frame->m_pProductDetail->GetCurrency());

    // Opened again, the page shows what was stored.
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsYourShopPage* page = dialog->GetYourShopPage();
        EXPECT_EQ(wxT("Rose & Thorn Nursery"), page->m_shopNameText->GetValue());
        EXPECT_EQ(wxT("kg"), page->m_weightUnitCombo->GetValue());
        EXPECT_EQ(1, page->m_currencyCombo->GetSelection());
        EXPECT_TRUE(page->m_continueShoppingRadio->GetValue());
        EXPECT_EQ(PRODUCT_LIST_FIRST_GROUP + 1, page->m_productListCombo->GetSelection());
        EXPECT_TRUE(page->m_featuredRadio->GetValue());
        EXPECT_TRUE(page->m_linkRadio->GetValue());
        EXPECT_EQ(wxT("http://"), page->m_linkText->GetValue());
        EXPECT_EQ(wxT("Open every day"), page->m_footerText->GetValue());
        // Back to the shop home: the link and the check box are off again.
        page->m_notebook->SetSelection(1);
        Pump(150);
        ClickOn(page->m_useShopHomeCaption);
        EXPECT_FALSE(page->m_linkText->IsEnabled());
        EXPECT_FALSE(page->m_secondaryLinksCheck->IsEnabled());
        EXPECT_FALSE(page->m_secondaryLinksCheck->GetValue());
        ClickOn(page->m_usePagesCaption);
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_TOOL_YOUR_SHOP);
    EXPECT_EQ(1, Store().homePageOption);
    EXPECT_FALSE(Store().staticPagesHome);
    // The homepage made with the Pages tool has its page.
    EXPECT_LT(CPagesManager::GetInstance()->AddHomePage(), 0);

    // Saved and opened again, the project keeps all of it.
    const wxString file = m_shopDir.File(wxT("Garden Shop.vlo"));
    ASSERT_EQ(0L, ProjectManager::GetInstance()->SaveProject(file));
    ASSERT_EQ(0L, ProjectManager::GetInstance()->LoadProject(file));
    Pump(200);
    const StoreData loaded = Store();
    EXPECT_EQ(wxT("Rose & Thorn Nursery"), loaded.name);
    EXPECT_EQ(wxT("kg"), loaded.weightUnit);
    EXPECT_TRUE(loaded.navigateStayOnPage);
    EXPECT_EQ(groups[1], loaded.listedCategory);
    EXPECT_EQ(1, loaded.categoryPageOption);
    EXPECT_EQ(1, loaded.homePageOption);
    EXPECT_EQ(wxT("Open every day"), loaded.footer);
    EXPECT_EQ(wxT("Meadow"), loaded.style);
    m_scripts.Then([&](CShopSettings* dialog) {
        EXPECT_EQ(wxT("Rose & Thorn Nursery"), dialog->GetYourShopPage()->m_shopNameText->GetValue());
        EXPECT_EQ(1, dialog->GetYourShopPage()->m_currencyCombo->GetSelection());
        ClickOn(dialog->GetCancelButton());
    });
    Command(ID_MENU_YOUR_SHOP);
}

// A currency written as a word (the Swiss franc, the zloty) chosen for the
// shop stands apart from the number on every card and in the detail view
// (built after the first change, then following the next),
// where the regional settings put it ("CHF 8.95" under C.UTF-8 as under
// en_US, "8,95 zł" under de_DE), as the preview writes it; the dollar's
// sign touches the number where they let it.
TEST_F(ShopSettingsDialogTest, ACurrencyWrittenAsAWordStandsApartFromThePrices) {
    LoadSampleShop();
    // The rose, sold at a discount: two prices on its card and in the view.
    const int32_t plants = Group(wxT("Plants"));
    const int32_t rose = Product(plants, wxT("Red Rose"));
    ASSERT_GE(rose, 0);
    ASSERT_NE(Stored(plants, rose).price, Stored(plants, rose).yourPrice);
    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, plants, rose, 0);
    ASSERT_TRUE(PumpUntil(
        [&] {
            std::vector<int32_t> selected;
            return CProductManager::GetInstance()->GetSelectedProducts(plants, selected) >= 0 &&
                   selected == std::vector<int32_t>{rose};
        },
        std::chrono::seconds(30)));
    const wxString space(wxChar(0x00A0));
    // A card's or label's text for an amount with the currency given: in
    // front of the number or after it, as one reads it.
    const auto apart = [&space](const wxString& shown, const wxString& currency, MoneyAmount amount) {
        const wxString number = AmountInRegion(FormatPrice(amount));
        return shown == currency + space + number || shown == number + space + currency;
    };
    for (int currency : {7, 12}) {  // CHF, PLN
        const wxString word = GetCurrencySymbol(currency);
        SCOPED_TRACE(word.utf8_str().data());
        m_scripts.Then([currency](CShopSettings* dialog) {
            Choose(dialog->GetYourShopPage()->m_currencyCombo, currency);
            ClickOn(dialog->GetOkButton());
        });
        Command(ID_MENU_YOUR_SHOP);
        ASSERT_EQ(currency, Store().currency);
        ProductsOrder order;
        CProductManager::GetInstance()->GetProductsOrder(order);
        int cards = 0;
        for (const auto& group : order) {
            CCategory* panel = m_frame->m_pCategoriesCollection->GetPanel(group.first);
            ASSERT_NE(nullptr, panel);
            for (int32_t id : group.second) {
                CProduct* card = panel->GetProduct(id);
                ProductData product;
                ASSERT_NE(nullptr, card);
                ASSERT_EQ(0, CProductManager::GetInstance()->GetProduct(group.first, id, product));
                EXPECT_TRUE(apart(card->GetPriceDisplayText(), word, product.price))
                    << product.mainHeader << ": " << card->GetPriceDisplayText();
                if (product.yourPrice != product.price) {
                    EXPECT_TRUE(apart(card->GetSecondPriceDisplayText(), word, product.yourPrice))
                        << product.mainHeader << ": " << card->GetSecondPriceDisplayText();
                }
                ++cards;
            }
        }
        EXPECT_GT(cards, 5);
        test::Screenshot(m_frame, wxT("shop_cards_in_") + GetCurrencyCode(currency));
        // The rose in Product Detail (Ctrl+D), and back to the list.
        Press('d', wxMOD_CONTROL);
        ASSERT_EQ(1, m_frame->m_pItemNotebook->GetSelection());
        CProductDetail* detail = m_frame->m_pProductDetail;
        ASSERT_NE(nullptr, detail);
        ASSERT_EQ(rose, detail->GetProductId());
        EXPECT_TRUE(apart(detail->GetPriceLabel()->GetLabel(), word, Stored(plants, rose).price))
            << detail->GetPriceLabel()->GetLabel();
        EXPECT_TRUE(apart(detail->GetYourPriceLabel()->GetLabel(), word, Stored(plants, rose).yourPrice))
            << detail->GetYourPriceLabel()->GetLabel();
        test::Screenshot(m_frame, wxT("shop_detail_in_") + GetCurrencyCode(currency));
        Command(ID_MENU_PRODUCT_LIST);
        ASSERT_EQ(0, m_frame->m_pItemNotebook->GetSelection());
    }
    // The dollar's sign: at the number, or apart only where the regional
    // settings say so (a space after the number under de_DE).
    m_scripts.Then([](CShopSettings* dialog) {
        Choose(dialog->GetYourShopPage()->m_currencyCombo, 0);
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    for (const wxString& price : ThumbnailPrices())
        EXPECT_TRUE(price.StartsWith(wxT("$")) ? !price.StartsWith(wxT("$") + space) : price.EndsWith(space + wxT("$")))
            << price;
}

TEST_F(ShopSettingsDialogTest, CancelEscapeAndTheCloseBoxStoreNothing) {
    LoadSampleShop();
    const StoreData before = Store();
    const wxString title = m_frame->GetTitle();
    const std::vector<std::function<void(CShopSettings*)>> endings = {
        [](CShopSettings* dialog) { ClickOn(dialog->GetCancelButton()); },
        [](CShopSettings*) {
            wxUIActionSimulator keys;
            keys.Char(WXK_ESCAPE);
            Pump(200);
        },
        [](CShopSettings* dialog) {
            wxCloseEvent close(wxEVT_CLOSE_WINDOW, dialog->GetId());
            close.SetEventObject(dialog);
            close.SetCanVeto(true);
            dialog->GetEventHandler()->ProcessEvent(close);
            Pump(100);
        },
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(&ending - &endings[0]);
        m_scripts.Then([&](CShopSettings* dialog) {
            CShopSettingsYourShopPage* shop = dialog->GetYourShopPage();
            Type(shop->m_shopNameText, wxT("Never Stored"));
            Choose(shop->m_currencyCombo, 4);
            ClickTab(dialog, SHOPSETTINGS_SHIPPING);
            Type(dialog->GetShippingPage()->m_optionAmounts[0], wxT("77"));
            ClickTab(dialog, SHOPSETTINGS_THEMES);
            ending(dialog);
        });
        Command(ID_MENU_YOUR_SHOP);
        const StoreData after = Store();
        EXPECT_EQ(before.name, after.name);
        EXPECT_EQ(before.extraShippings[0].amount, after.extraShippings[0].amount);
        EXPECT_EQ(before.style, after.style);
        EXPECT_EQ(0, StoredCurrency());
        EXPECT_EQ(title, m_frame->GetTitle());
    }
    EXPECT_EQ(3, m_scripts.openings);
}

// True when the rectangle of the screen shows more than one colour: a page
// whose controls are drawn, not its bare background.
bool ShowsSomething(const wxRect& area) {
    const wxImage picture = GrabScreen(area).ConvertToImage();
    if (!picture.IsOk() || picture.GetWidth() < 2 || picture.GetHeight() < 2) return false;
    const unsigned char* pixels = picture.GetData();
    const size_t count = static_cast<size_t>(picture.GetWidth()) * picture.GetHeight();
    size_t other = 0;
    for (size_t i = 1; i < count; ++i)
        if (std::memcmp(pixels + 3 * i, pixels, 3) != 0) ++other;
    return other > count / 100;
}

TEST_F(ShopSettingsDialogTest, UnderAWindowManagerEveryTabShowsItsPageAfterTheDialogWasLeftWithEscape) {
    WindowManagerRun manager;
    ASSERT_GT(manager.Pid(), 0);
    ASSERT_TRUE(PumpUntil([] { return WindowManagerRun::Running(); }, std::chrono::seconds(30)))
        << "openbox did not start";
    LoadSampleShop();
    // The first opening, on Your Shop, is left at once with Escape.
    m_scripts.Then([&](CShopSettings* dialog) {
        ASSERT_TRUE(PumpUntil([dialog] { return dialog->IsActive(); }, std::chrono::seconds(30)));
        wxUIActionSimulator keys;
        keys.Char(WXK_ESCAPE);
        EXPECT_TRUE(PumpUntil([dialog] { return !dialog->IsModal(); }, std::chrono::seconds(30)))
            << "Escape did not close the dialog";
    });
    Command(ID_TOOL_YOUR_SHOP);
    ASSERT_EQ(1, m_scripts.openings);
    // The second, from the Shipping tool: every other tab shows its page.
    std::vector<std::string> empty;
    m_scripts.Then([&](CShopSettings* dialog) {
        ASSERT_TRUE(PumpUntil([dialog] { return dialog->IsActive(); }, std::chrono::seconds(30)));
        for (int page : {SHOPSETTINGS_THEMES, SHOPSETTINGS_PAYMENT, SHOPSETTINGS_TAXES, SHOPSETTINGS_SERVER,
                         SHOPSETTINGS_YOURSHOP}) {
            ClickTab(dialog, page);
            CShopSettingsPage* shown = dialog->GetPage(page);
            const bool drawn =
                PumpUntil([shown] { return ShowsSomething(shown->GetScreenRect()); }, std::chrono::seconds(30));
            if (page == SHOPSETTINGS_THEMES)
                ScreenshotAsShown(dialog, wxT("shopsettings_themes_after_escape_under_window_manager"));
            if (!drawn) {
                // One page is enough: the others would wait as long.
                empty.push_back(std::to_string(page));
                break;
            }
        }
        ClickOn(dialog->GetCancelButton());
    });
    Command(ID_TOOL_SHIPPING);
    EXPECT_EQ(2, m_scripts.openings);
    EXPECT_TRUE(empty.empty()) << "pages shown empty: " << ::testing::PrintToString(empty);
}

TEST_F(ShopSettingsDialogTest, ANewShopShowsItsNameAsHintAndTheCountersFollowTheText) {
    ASSERT_EQ(0L, ProjectManager::GetInstance()->NewProject(true));
    Pump(100);
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsYourShopPage* page = dialog->GetYourShopPage();
        EXPECT_TRUE(page->m_shopNameText->IsSpecialTextShown());
        // The name shows as the hint: no character of it counts.
        EXPECT_EQ(wxT("50"), page->m_shopNameCount->GetLabel());
        // The 50th character is the last one taken.
        Type(page->m_shopNameText, wxString(wxT('x'), 49));
        wxUIActionSimulator keys;
        keys.Text("yz");
        Pump(100);
        EXPECT_EQ(wxString(wxT('x'), 49) + wxT("y"), page->m_shopNameText->GetValue());
        EXPECT_EQ(wxT("0"), page->m_shopNameCount->GetLabel());
        // Nothing cuts the footer; its counter goes below zero.
        page->m_footerText->SetValue(wxString(wxT('f'), 1600));
        EXPECT_EQ(wxT("-100"), page->m_footerCount->GetLabel());
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    EXPECT_EQ(wxString(wxT('x'), 49) + wxT("y"), Store().name);
    EXPECT_EQ(1600u, Store().footer.length());

    // Saved without typing, the hint's name is the shop's name.
    ASSERT_EQ(0L, ProjectManager::GetInstance()->NewProject(true));
    m_scripts.Then([&](CShopSettings* dialog) {
        EXPECT_TRUE(dialog->GetYourShopPage()->m_shopNameText->IsSpecialTextShown());
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    EXPECT_EQ(wxT("New Shop"), Store().name);
}

// A key pressed in a field as the owner presses it; returns once the field
// has had its release and what it queued has run.
void PressIn(wxWindow* field, int key, int modifiers = wxMOD_NONE) {
    EventsSeen released(field, wxEVT_KEY_UP, key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
    wxUIActionSimulator().Char(key, modifiers);
    EXPECT_TRUE(PumpUntil([&] { return released.count > 0; }, std::chrono::seconds(30)))
        << "the key " << key << " did not reach the field";
    HandleTheQueue();
}

// In the dialog's text fields no key removes text for good: with the caret
// before "hop" of "My Shop", Ctrl+U (the toolkit's "delete before the
// caret") removes nothing; Ctrl+BackSpace and Ctrl+Delete take a word,
// Ctrl+Z gives it back and Ctrl+Y takes it again. OK stores what the field
// shows. The shop's name, Shipping's description and the server's remote
// folder, each typed key by key.
TEST_F(ShopSettingsDialogTest, NoKeyRemovesTextForGoodInTheDialogsFields) {
    LoadSampleShop();
    // A server, so that the Server page stores its folder.
    ServerRecord server;
    server.Set(-1, wxT("Garden host"), wxT("garden.example"), wxT("owner"), wxT("pw"), PROTOCOL_FTP, true,
               wxString(), wxString(), 21, wxString());
    const int serverId = ConfigVLO::GetInstance()->SaveServer(server);
    ASSERT_GE(serverId, 1);
    {
        wxString email, password, credentials, remotePath;
        bool enabled = false, giroPay = false;
        int currency = 0, chosen = -1;
        ASSERT_TRUE(ConfigVLO::GetInstance()->LoadPayPalSettings(email, password, credentials, enabled, currency,
                                                                 chosen, remotePath, giroPay));
        ASSERT_TRUE(ConfigVLO::GetInstance()->SavePayPalSettings(email, password, credentials, enabled, currency,
                                                                 serverId, wxT("/shop/"), giroPay));
    }
    auto storedFolder = [] {
        wxString email, password, credentials, remotePath;
        bool enabled = false, giroPay = false;
        int currency = 0, chosen = -1;
        ConfigVLO::GetInstance()->LoadPayPalSettings(email, password, credentials, enabled, currency, chosen,
                                                     remotePath, giroPay);
        return remotePath;
    };
    const struct {
        const char* field;
        int command;
        std::function<wxTextCtrl*(CShopSettings*)> find;
        std::function<wxString()> stored;
        const wxChar* expected;
    } cases[] = {
        {"the shop's name", ID_MENU_YOUR_SHOP,
         [](CShopSettings* d) { return d->GetYourShopPage()->m_shopNameText; }, [] { return Store().name; },
         wxT("My Shop")},
        {"Shipping's description", ID_MENU_SHIPPING,
         [](CShopSettings* d) { return d->GetShippingPage()->m_defaultName; },
         [] { return Store().defaultShippingName; }, wxT("My Shop")},
        {"the server's remote folder", ID_MENU_SERVER,
         [](CShopSettings* d) { return d->GetServerPage()->m_remoteFolder; }, storedFolder, wxT("/My Shop/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        std::vector<wxString> seen;
        m_scripts.Then([&](CShopSettings* dialog) {
            wxTextCtrl* field = c.find(dialog);
            ASSERT_TRUE(field->IsShownOnScreen());
            field->SetFocus();
            ASSERT_TRUE(PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30)))
                << "the field got no keyboard focus, so nothing could be typed into it";
            field->SelectAll();
            EventsSeen released(field, wxEVT_KEY_UP);
            wxUIActionSimulator().Text("My Shop");
            ASSERT_TRUE(PumpUntil([&] { return released.count >= 7; }, std::chrono::seconds(30)));
            HandleTheQueue();
            auto text = [field] { return static_cast<CCustomTextCtrlThreeClick*>(field)->GetRealValue(); };
            seen.push_back(text());
            PressIn(field, WXK_END);
            for (int i = 0; i < 3; ++i) PressIn(field, WXK_LEFT);
            PressIn(field, 'u', wxMOD_CONTROL);
            seen.push_back(text());
            PressIn(field, WXK_BACK, wxMOD_CONTROL);
            seen.push_back(text());
            PressIn(field, 'z', wxMOD_CONTROL);
            seen.push_back(text());
            PressIn(field, WXK_HOME);
            PressIn(field, WXK_DELETE, wxMOD_CONTROL);
            seen.push_back(text());
            PressIn(field, 'z', wxMOD_CONTROL);
            seen.push_back(text());
            PressIn(field, 'y', wxMOD_CONTROL);
            seen.push_back(text());
            PressIn(field, 'z', wxMOD_CONTROL);
            seen.push_back(text());
            test::Screenshot(dialog, wxString(wxT("shopsettings_undo_")) + wxString::FromUTF8(c.field).AfterLast(' '));
            ClickOn(dialog->GetOkButton());
        });
        Command(c.command);
        EXPECT_EQ((std::vector<wxString>{wxT("My Shop"), wxT("My Shop"), wxT("My hop"), wxT("My Shop"), wxT(" Shop"),
                                         wxT("My Shop"), wxT(" Shop"), wxT("My Shop")}),
                  seen)
            << "typed, Ctrl+U, Ctrl+BackSpace, Ctrl+Z, Ctrl+Delete, Ctrl+Z, Ctrl+Y, Ctrl+Z";
        EXPECT_EQ(wxString(c.expected), c.stored());
    }
}

// A name pasted with Ctrl+V that is longer than its field has room for
// keeps what fits, where the caret is, and the field says that the rest
// was left out; what is kept is stored.
TEST_F(ShopSettingsDialogTest, ANamePastedTooLongKeepsWhatFitsAndSaysSo) {
    LoadSampleShop();
    const wxString pasted = wxT("Envíos y devoluciones — «Rose & Thorn», plantas de temporada y macetas");
    ASSERT_GT(pasted.length(), 50u);
    const wxString told =
        wxT("This field takes at most 50 characters: the rest of the pasted text was left out.");
    // Pastes the clipboard's text with the keys into a field, the whole
    // text selected first or the caret at its end.
    auto paste = [&](CShopSettings* dialog, wxTextCtrl* field, bool replace) {
        {
            wxClipboardLocker locker;
            ASSERT_TRUE(!!locker);
            wxTheClipboard->SetData(new wxTextDataObject(pasted));
        }
        ForgetFieldNotices();
        ClickOn(field);
        if (replace)
            field->SelectAll();
        else
            field->SetInsertionPointEnd();
        wxUIActionSimulator keys;
        keys.Char('v', wxMOD_CONTROL);
        EXPECT_TRUE(PumpUntil([&] { return !LastFieldNotice().empty(); }, std::chrono::seconds(30)))
            << field->GetName();
        EXPECT_EQ(told, LastFieldNotice());
        EXPECT_EQ(field, LastFieldNoticeField());
        EXPECT_EQ(dialog, wxGetTopLevelParent(field));
    };
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsYourShopPage* shop = dialog->GetYourShopPage();
        paste(dialog, shop->m_shopNameText, true);
        EXPECT_EQ(pasted.Left(50), shop->m_shopNameText->GetValue());
        EXPECT_EQ(wxT("0"), shop->m_shopNameCount->GetLabel());
        EXPECT_EQ(told, ShownFieldNotice());
        test::Screenshot(dialog, wxT("YourShop-NamePastedTooLong"));

        ClickTab(dialog, SHOPSETTINGS_SHIPPING);
        CShopSettingsShippingPage* shipping = dialog->GetShippingPage();
        paste(dialog, shipping->m_defaultName, true);
        EXPECT_EQ(pasted.Left(50), shipping->m_defaultName->GetValue());
        EXPECT_TRUE(PumpUntil([&] { return shipping->m_defaultNameCount->GetLabel() == wxT("0"); },
                              std::chrono::seconds(30)))
            << shipping->m_defaultNameCount->GetLabel();
        // "Express" keeps its name and gets what fits after it.
        ASSERT_EQ(wxT("Express"), shipping->m_optionNames[0]->GetValue());
        paste(dialog, shipping->m_optionNames[0], false);
        EXPECT_EQ(wxT("Express") + pasted.Left(43), shipping->m_optionNames[0]->GetValue());
        EXPECT_TRUE(PumpUntil([&] { return shipping->m_optionNameCounts[0]->GetLabel() == wxT("0"); },
                              std::chrono::seconds(30)))
            << shipping->m_optionNameCounts[0]->GetLabel();
        test::Screenshot(dialog, wxT("Shipping-NamePastedTooLong"));
        // A paste that fits is taken whole and says nothing.
        ForgetFieldNotices();
        {
            wxClipboardLocker locker;
            ASSERT_TRUE(!!locker);
            wxTheClipboard->SetData(new wxTextDataObject(wxT("Courier")));
        }
        ClickOn(shipping->m_optionNames[1]);
        shipping->m_optionNames[1]->SelectAll();
        wxUIActionSimulator keys;
        keys.Char('v', wxMOD_CONTROL);
        EXPECT_TRUE(PumpUntil([&] { return shipping->m_optionNames[1]->GetValue() == wxT("Courier"); },
                              std::chrono::seconds(30)));
        EXPECT_TRUE(LastFieldNotice().empty()) << LastFieldNotice();
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    const StoreData store = Store();
    EXPECT_EQ(pasted.Left(50), store.name);
    EXPECT_EQ(pasted.Left(50), store.defaultShippingName);
    ASSERT_GE(store.extraShippings.size(), 2u);
    EXPECT_EQ(wxT("Express") + pasted.Left(43), store.extraShippings[0].description);
    EXPECT_EQ(wxT("Courier"), store.extraShippings[1].description);
}

// Each shipping name shows under it how many characters it still takes:
// the names the shop holds, each key typed, a name the page puts in when
// one is left empty, and the caption in the interface's language.
TEST_F(ShopSettingsDialogTest, EveryShippingNameCountsWhatIsLeft) {
    LoadSampleShop();
    // Waits until a counter shows `left`.
    auto shows = [](wxStaticText* count, const wxString& left) {
        EXPECT_TRUE(PumpUntil([&] { return count->GetLabel() == left; }, std::chrono::seconds(30)))
            << "shows " << count->GetLabel() << ", not " << left;
    };
    // The caption in front of a counter's number.
    auto caption = [](wxStaticText* count) {
        wxSizer* row = count->GetContainingSizer();
        return row ? dynamic_cast<wxStaticText*>(row->GetItem(size_t(0))->GetWindow()) : nullptr;
    };
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsShippingPage* page = dialog->GetShippingPage();
        ASSERT_TRUE(page->m_defaultNameCount->IsShownOnScreen());
        // "Standard Parcel", "Express", "Pallet" and an empty third option.
        const struct {
            wxStaticText* count;
            const wxChar* left;
        } held[] = {{page->m_defaultNameCount, wxT("35")},
                    {page->m_optionNameCounts[0], wxT("43")},
                    {page->m_optionNameCounts[1], wxT("44")},
                    {page->m_optionNameCounts[2], wxT("50")}};
        for (const auto& name : held) {
            shows(name.count, name.left);
            ASSERT_NE(nullptr, caption(name.count));
            EXPECT_EQ(wxT("Remaining characters:"), caption(name.count)->GetLabel());
        }
        // Typed one key at a time into the empty option.
        ClickOn(page->m_optionNames[2]);
        wxUIActionSimulator keys;
        const wxString typed = wxT("Post");
        for (size_t i = 0; i < typed.length(); ++i) {
            keys.Text(wxString(typed[i]).utf8_str());
            shows(page->m_optionNameCounts[2], wxString::Format(wxT("%d"), int(49 - i)));
        }
        EXPECT_EQ(typed, page->m_optionNames[2]->GetValue());
        // The default name emptied counts 50; left empty with Tab, it becomes
        // "Normal Shipping" and counts that.
        page->m_defaultName->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == page->m_defaultName; }, std::chrono::seconds(30)));
        page->m_defaultName->SelectAll();
        keys.Char(WXK_DELETE);
        shows(page->m_defaultNameCount, wxT("50"));
        keys.Char(WXK_TAB);
        EXPECT_TRUE(PumpUntil([&] { return page->m_defaultName->GetValue() == wxT("Normal Shipping"); },
                              std::chrono::seconds(30)))
            << page->m_defaultName->GetValue();
        shows(page->m_defaultNameCount, wxT("35"));
        test::Screenshot(dialog, wxT("Shipping-Counters"));
        ClickOn(dialog->GetCancelButton());
    });
    Command(ID_MENU_SHIPPING);

    CLanguageManager* languages = CLanguageManager::GetInstance();
    ASSERT_GE(languages->ChangeLanguage(wxT("German")), 0);
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsShippingPage* page = dialog->GetShippingPage();
        for (wxStaticText* count : {page->m_defaultNameCount, page->m_optionNameCounts[0],
                                    page->m_optionNameCounts[1], page->m_optionNameCounts[2]}) {
            wxStaticText* text = caption(count);
            ASSERT_NE(nullptr, text);
            EXPECT_TRUE(PumpUntil([&] { return text->GetLabel() == wxT("Verbleibende Zeichen:"); },
                                  std::chrono::seconds(30)))
                << text->GetLabel();
            // Caption and number show whole, the number beside the caption.
            EXPECT_GE(text->GetSize().x, text->GetTextExtent(text->GetLabel()).x);
            EXPECT_GT(count->GetPosition().x, text->GetRect().GetRight());
        }
        shows(page->m_optionNameCounts[0], wxT("43"));
        test::Screenshot(dialog, wxT("Shipping-Counters-German"));
        ClickOn(dialog->GetCancelButton());
    });
    Command(ID_MENU_SHIPPING);
    ASSERT_GE(languages->ChangeLanguage(wxT("English")), 0);
}

// A new shop's name field shows its hint (longer than the name may be),
// and the owner who clicks into it and types a name gets that name, not
// "New Shop" with it appended. The same holds for a shop made in English
// (as a new settings folder starts) and opened in German: its unchanged
// "New Shop" is the default name still, not the owner's.
TEST_F(ShopSettingsDialogTest, TypingIntoANewShopsNameReplacesTheDefaultName) {
    CLanguageManager* languages = CLanguageManager::GetInstance();
    const struct {
        const wxChar* language;
        const char* typed;
        const wxChar* hint;
        const wxChar* counter;
    } cases[] = {
        {wxT("English"), "Test Shop", wxT("Appears in the browser titlebar and at the top and bottom of the shop."),
         wxT("41")},
        {wxT("German"), "Gartenladen", nullptr, wxT("39")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.language).utf8_string());
        ASSERT_GE(languages->ChangeLanguage(wxT("English")), 0);
        ASSERT_EQ(0L, ProjectManager::GetInstance()->NewProject(true));
        ASSERT_EQ(wxT("New Shop"), Store().name);
        ASSERT_GE(languages->ChangeLanguage(c.language), 0);
        Pump(100);
        const wxString typed = wxString::FromUTF8(c.typed);
        m_scripts.Then([&](CShopSettings* dialog) {
            CShopSettingsYourShopPage* page = dialog->GetYourShopPage();
            CCustomTextCtrlThreeClick* name = page->m_shopNameText;
            ASSERT_TRUE(name->IsSpecialTextShown());
            if (c.hint) {
                EXPECT_EQ(c.hint, name->GetValue());
            }
            EXPECT_EQ(wxT("50"), page->m_shopNameCount->GetLabel());
            // The dialog, made in English, shows the weight unit relabelled.
            EXPECT_EQ(wxGetTranslation(wxT("lbs"), wxString(), wxT("weight unit")),
                      page->m_weightUnitCombo->GetValue());
            test::Screenshot(dialog, wxString(wxT("YourShop-NewShopHint-")) + c.language);
            ClickOn(name);
            EXPECT_EQ(name, wxWindow::FindFocus());
            EXPECT_EQ(wxT("New Shop"), name->GetValue());
            // The click's release may leave the caret inside the name: the
            // first key still replaces the whole name.
            name->SetInsertionPoint(4);
            wxUIActionSimulator keys;
            keys.Text(c.typed);
            Pump(150);
            EXPECT_EQ(typed, name->GetRealValue());
            EXPECT_EQ(c.counter, page->m_shopNameCount->GetLabel());
            test::Screenshot(dialog, wxString(wxT("YourShop-NewShopTyped-")) + c.language);
            ClickOn(dialog->GetOkButton());
        });
        Command(ID_MENU_YOUR_SHOP);
        EXPECT_EQ(typed, Store().name);
        EXPECT_NE(wxNOT_FOUND, m_frame->GetTitle().Find(typed)) << m_frame->GetTitle();
        EXPECT_EQ(wxNOT_FOUND, m_frame->GetTitle().Find(wxT("New Shop") + typed)) << m_frame->GetTitle();
    }
    ASSERT_GE(languages->ChangeLanguage(wxT("English")), 0);
}

// Each counter reads "Remaining characters:" and its number with a gap of
// 5 pixels between them, as the product detail's counters do, and the
// number is shown whole after typing changed its width.
TEST_F(ShopSettingsDialogTest, TheCountersKeepAGapBetweenCaptionAndNumber) {
    LoadSampleShop();
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsYourShopPage* page = dialog->GetYourShopPage();
        auto check = [](wxStaticText* caption, wxStaticText* number, const char* what) {
            EXPECT_EQ(wxT("Remaining characters:"), caption->GetLabel()) << what;
            const wxRect left = caption->GetScreenRect(), right = number->GetScreenRect();
            EXPECT_GE(right.GetLeft() - (left.GetRight() + 1), 5)
                << what << ": caption ends at " << left.GetRight() << ", number starts at " << right.GetLeft();
            EXPECT_GE(left.width, caption->GetBestSize().x) << what;
            EXPECT_GE(right.width, number->GetBestSize().x) << what << " " << number->GetLabel();
        };
        // 45 characters leave "5"; ten taken away again make it "15".
        Type(page->m_shopNameText, wxString(wxT('x'), 45));
        EXPECT_EQ(wxT("5"), page->m_shopNameCount->GetLabel());
        wxUIActionSimulator keys;
        for (int i = 0; i < 10; ++i) keys.Char(WXK_BACK);
        Pump(200);
        EXPECT_EQ(wxT("15"), page->m_shopNameCount->GetLabel());
        check(page->m_shopNameCountLabel, page->m_shopNameCount, "shop name");
        test::Screenshot(dialog, wxT("YourShop-Counter"));
        page->m_notebook->SetSelection(2);
        Pump(200);
        Type(page->m_footerText, wxT("Opening hours"));
        check(page->m_footerCountLabel, page->m_footerCount, "footer");
        test::Screenshot(dialog, wxT("YourShop-FooterCounter"));
        ClickOn(dialog->GetCancelButton());
    });
    Command(ID_MENU_YOUR_SHOP);
}

// Refused at OK with the reason, and the page with the field to correct
// shown with the focus in it: an emptied shop name, and an address that is
// no e-mail address for PayPal Website Payments Standard. Nothing is stored
// until both are put right.
TEST_F(ShopSettingsDialogTest, AnEmptyShopNameAndAPayPalAddressThatIsNoEmailAreRefusedOnTheirPage) {
    LoadSampleShop();
    const StoreData before = Store();
    bool stayedOpen = false, stayedOpenAgain = false;
    int nameShownOn = -1, addressShownOn = -1;
    wxWindow* nameFocus = nullptr;
    wxWindow* addressFocus = nullptr;
    bool websitePaymentsShown = false;
    CShopSettingsYourShopPage* shop = nullptr;
    CShopSettingsPaymentPage* payment = nullptr;
    m_scripts.Then([&](CShopSettings* dialog) {
        shop = dialog->GetYourShopPage();
        payment = dialog->GetPaymentPage();
        Type(shop->m_shopNameText, wxT(""));
        ClickTab(dialog, SHOPSETTINGS_THEMES);
        ClickOn(dialog->GetOkButton());
        stayedOpen = dialog->IsModal();
        Pump(150);
        nameShownOn = dialog->GetCurrentPage();
        nameFocus = wxWindow::FindFocus();
        EXPECT_EQ(before.name, Store().name);
        test::Screenshot(dialog, wxT("YourShop-EmptyNameRefused"));

        wxUIActionSimulator keys;
        keys.Text("Garden Shop");
        Pump(120);
        ClickTab(dialog, SHOPSETTINGS_PAYMENT);
        if (!payment->m_wpsEnable->GetValue()) ClickOn(payment->m_wpsEnable);
        Type(payment->m_wpsAccount, wxT("not an email"));
        Choose(payment->m_provider, PAYMENT_AUTHORIZE_NET);
        ClickTab(dialog, SHOPSETTINGS_SERVER);
        ClickOn(dialog->GetOkButton());
        stayedOpenAgain = dialog->IsModal();
        Pump(150);
        addressShownOn = dialog->GetCurrentPage();
        addressFocus = wxWindow::FindFocus();
        websitePaymentsShown = payment->m_panels[PAYMENT_WEBSITE_PAYMENTS]->IsShown();
        test::Screenshot(dialog, wxT("Payment-AddressRefused"));
        keys.Text("owner@garden.example");
        Pump(120);
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(stayedOpenAgain);
    // (Ticking Website Payments may ask first whether Express Checkout goes.)
    std::vector<wxString> refusals;
    for (const wxString& message : m_scripts.messages)
        if (message.StartsWith(wxT("The shop settings could not be stored"))) refusals.push_back(message);
    ASSERT_EQ(2u, refusals.size());
    EXPECT_EQ(wxT("The shop settings could not be stored:\nPlease enter the name of your shop."), refusals[0]);
    EXPECT_EQ(wxT("The shop settings could not be stored:\n\"not an email\" is not an e-mail address. Please enter "
                  "the e-mail address of your PayPal account."),
              refusals[1]);
    EXPECT_EQ(SHOPSETTINGS_YOURSHOP, nameShownOn);
    EXPECT_EQ(SHOPSETTINGS_PAYMENT, addressShownOn);
    EXPECT_TRUE(shop && nameFocus == shop->m_shopNameText);
    EXPECT_TRUE(payment && addressFocus == payment->m_wpsAccount);
    EXPECT_TRUE(websitePaymentsShown);
    EXPECT_EQ(wxT("Garden Shop"), Store().name);
    wxString account;
    bool enabled = false;
    ConfigVLO::GetInstance()->GetPayPalWPSSettings(account, enabled);
    EXPECT_EQ(wxT("owner@garden.example"), account);
    EXPECT_TRUE(enabled);
}

TEST_F(ShopSettingsDialogTest, ALogoThatCannotBeReadIsRefusedAndTheDialogStaysOpen) {
    LoadSampleShop();
    const StoreData before = Store();
    const wxString broken = m_shopDir.File(wxT("broken.png"));
    ASSERT_TRUE(WriteFile(broken, "not a picture"));
    const wxString picture = m_shopDir.File(wxT("Garden Shop_files/images/logo.png"));
    bool stayedOpen = false;
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsYourShopPage* page = dialog->GetYourShopPage();
        m_chooser.file = broken;
        ClickOn(page->m_logoButton);
        EXPECT_EQ(broken, page->m_logoText->GetValue());
        Type(page->m_shopNameText, wxT("Refused Name"));
        ClickOn(dialog->GetOkButton());
        // One message, and the dialog still there with what was typed.
        EXPECT_EQ(1u, m_scripts.messages.size());
        stayedOpen = dialog->IsModal();
        EXPECT_EQ(wxT("Refused Name"), page->m_shopNameText->GetValue());
        EXPECT_EQ(before.name, Store().name);
        // A readable picture is taken; an emptied field stores no logo.
        m_chooser.file = picture;
        ClickOn(page->m_logoButton);
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(1u, m_scripts.messages.size());
    EXPECT_TRUE(m_scripts.messages[0].Contains(broken)) << m_scripts.messages[0];
    EXPECT_EQ(wxT("Refused Name"), Store().name);
    EXPECT_EQ(picture, Store().logoFile);
    EXPECT_TRUE(Store().logo.IsOk());

    // The shop's own logo whose file has gone since is kept as it is.
    ASSERT_TRUE(wxRemoveFile(picture));
    m_scripts.Then([&](CShopSettings* dialog) {
        Type(dialog->GetYourShopPage()->m_shopNameText, wxT("Kept Logo"));
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    EXPECT_EQ(1u, m_scripts.messages.size());
    EXPECT_EQ(wxT("Kept Logo"), Store().name);
    EXPECT_TRUE(Store().logo.IsOk());

    m_scripts.Then([&](CShopSettings* dialog) {
        Type(dialog->GetYourShopPage()->m_logoText, wxT(""));
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    EXPECT_EQ(wxString(), Store().logoFile);
    EXPECT_FALSE(Store().logo.IsOk());
}

// Another user put a link to another folder (a logo of its own under the
// same name) in place of the shop's folder: OK in the settings keeps the
// shop's logo as the shop shows it, and a logo chosen through another
// user's link is refused with the link named.
TEST_F(ShopSettingsDialogTest, ALogoIsNeverReadThroughAnotherUsersLink) {
    LoadSampleShop();
    const wxSize shown = Store().logo.GetSize();
    ASSERT_TRUE(Store().logo.IsOk());
    const wxString elsewhere = m_shopDir.File(wxT("elsewhere"));
    ASSERT_TRUE(wxFileName::Mkdir(elsewhere + wxT("/images"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxImage red(7, 5);
    red.SetRGB(wxRect(0, 0, 7, 5), 200, 0, 0);
    ASSERT_TRUE(red.SaveFile(elsewhere + wxT("/images/logo.png"), wxBITMAP_TYPE_PNG));
    const wxString companion = m_shopDir.File(wxT("Garden Shop_files"));
    ASSERT_EQ(0, ::rename(companion.fn_str(), m_shopDir.File(wxT("moved away")).fn_str()));
    ASSERT_EQ(0, ::symlink(elsewhere.fn_str(), companion.fn_str()));
    ASSERT_EQ(0, ::lchown(companion.fn_str(), 65534, 65534));

    m_scripts.Then([&](CShopSettings* dialog) {
        Type(dialog->GetYourShopPage()->m_shopNameText, wxT("Kept Logo"));
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    EXPECT_TRUE(m_scripts.messages.empty());
    EXPECT_EQ(wxT("Kept Logo"), Store().name);
    EXPECT_EQ(shown, Store().logo.GetSize()) << "the logo behind the link was read";

    const wxString link = m_shopDir.File(wxT("their pictures"));
    ASSERT_EQ(0, ::symlink((elsewhere + wxT("/images")).fn_str(), link.fn_str()));
    ASSERT_EQ(0, ::lchown(link.fn_str(), 65534, 65534));
    m_scripts.Then([&](CShopSettings* dialog) {
        m_chooser.file = link + wxT("/logo.png");
        ClickOn(dialog->GetYourShopPage()->m_logoButton);
        ClickOn(dialog->GetOkButton());
        ClickOn(dialog->GetCancelButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    ASSERT_EQ(1u, m_scripts.messages.size());
    EXPECT_TRUE(m_scripts.messages[0].Contains(wxT("\"") + link + wxT("\" is a link that another user (")))
        << m_scripts.messages[0];
    EXPECT_EQ(shown, Store().logo.GetSize());
}

TEST_F(ShopSettingsDialogTest, ThemesAreGroupedAndAGroupSelectedStoresItsFirstTheme) {
    LoadSampleShop();
    ASSERT_EQ(wxT("Meadow"), Store().style);  // the sample shop comes with its theme
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsThemesPage* page = dialog->GetThemesPage();
        EXPECT_EQ(SHOPSETTINGS_THEMES, dialog->GetCurrentPage());
        wxTreeCtrl* tree = page->m_styleTree;
        std::vector<wxString> groups;
        wxTreeItemIdValue cookie;
        wxTreeItemId harbour;
        for (wxTreeItemId group = tree->GetFirstChild(tree->GetRootItem(), cookie); group.IsOk();
             group = tree->GetNextChild(tree->GetRootItem(), cookie)) {
            groups.push_back(tree->GetItemText(group));
            if (tree->GetItemText(group) == wxT("Harbour")) harbour = group;
        }
        EXPECT_EQ((std::vector<wxString>{wxT("Harbour"), wxT("Meadow")}), groups);
        EXPECT_EQ(wxT("Meadow"), tree->GetItemText(tree->GetSelection()));
        ASSERT_TRUE(harbour.IsOk());
        // A click on the group.
        wxRect box;
        ASSERT_TRUE(tree->GetBoundingRect(harbour, box, true));
        wxUIActionSimulator mouse;
        mouse.MouseMove(tree->ClientToScreen(box.GetPosition() + wxPoint(5, box.height / 2)));
        Pump(50);
        mouse.MouseClick();
        Pump(200);
        EXPECT_EQ(harbour, tree->GetSelection());
        EXPECT_EQ(wxT("Harbour"), page->GetSelectedStyleName());
        // The hand over a preview.
        mouse.MouseMove(page->m_cartButton->GetScreenRect().GetPosition() + wxPoint(10, 10));
        Pump(150);
        EXPECT_TRUE(page->m_cartButton->GetCursor().IsOk());
        ClickOn(page->m_detailButton);
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_TOOL_THEMES);
    EXPECT_EQ(wxT("Harbour"), Store().style);
}

TEST_F(ShopSettingsDialogTest, AShopWithoutThemeGetsTheDefaultThemeItselfSelected) {
    LoadSampleShop();
    SetStore([](StoreData& store) { store.style.clear(); });
    wxString defaultName;
    StyleManager::GetInstance()->GetDefaultStyleName(defaultName);
    ASSERT_FALSE(defaultName.empty());
    m_scripts.Then([&](CShopSettings* dialog) {
        wxTreeCtrl* tree = dialog->GetThemesPage()->m_styleTree;
        const wxTreeItemId selected = tree->GetSelection();
        ASSERT_TRUE(selected.IsOk());
        EXPECT_FALSE(tree->ItemHasChildren(selected));
        EXPECT_EQ(defaultName, tree->GetItemText(selected));
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_THEMES);
    EXPECT_EQ(defaultName, Store().style);
}

TEST_F(ShopSettingsDialogTest, AMissingThemeIsNamedAndKeptUntilTheOwnerChoosesAnother) {
    LoadSampleShop();
    // The dialog showed this shop's theme before; then the shop names a
    // theme that is not installed.
    m_scripts.Then([](CShopSettings* dialog) { ClickOn(dialog->GetCancelButton()); });
    Command(ID_MENU_THEMES);
    SetStore([](StoreData& store) { store.style = wxT("Vanished Theme"); });

    // OK on another page keeps the name: neither the previous selection
    // nor the default theme takes its place.
    m_scripts.Then([](CShopSettings* dialog) {
        CShopSettingsThemesPage* page = dialog->GetThemesPage();
        EXPECT_TRUE(page->GetSelectedStyleName().empty());
        EXPECT_EQ(wxT("Vanished Theme"), page->GetMissingStyle());
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_SHIPPING);
    EXPECT_EQ(wxT("Vanished Theme"), Store().style);

    // The Themes page says which theme is missing; a theme clicked in the
    // tree replaces it.
    m_scripts.Then([](CShopSettings* dialog) {
        CShopSettingsThemesPage* page = dialog->GetThemesPage();
        ASSERT_TRUE(page->m_missingNotice->IsShownOnScreen());
        EXPECT_TRUE(page->m_missingNotice->GetLabel().Contains(wxT("\"Vanished Theme\""))) << page->m_missingNotice->GetLabel();
        test::Screenshot(dialog, wxT("shopsettings_missing_theme"));
        wxTreeCtrl* tree = page->m_styleTree;
        wxTreeItemId meadow;
        ASSERT_TRUE(page->FindStyleItem(wxT("Meadow"), meadow));
        wxRect box;
        ASSERT_TRUE(tree->GetBoundingRect(meadow, box, true));
        wxUIActionSimulator mouse;
        mouse.MouseMove(tree->ClientToScreen(box.GetPosition() + wxPoint(5, box.height / 2)));
        Pump(50);
        mouse.MouseClick();
        Pump(200);
        EXPECT_EQ(wxT("Meadow"), page->GetSelectedStyleName());
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_THEMES);
    EXPECT_EQ(wxT("Meadow"), Store().style);
}

TEST_F(ShopSettingsDialogTest, ShippingAmountsAreStoredInHundredthsAndShownAgain) {
    LoadSampleShop();
    SetStore([](StoreData& store) { store.extraShippings.push_back({wxT("Courier"), 2500, 2}); });
    // A product that uses the default shipping follows it.
    ProductsOrder order;
    CProductManager* products = CProductManager::GetInstance();
    products->GetProductsOrder(order);
    int32_t group = -1, id = -1;
    for (const auto& g : order)
        for (int32_t p : g.second) {
            ProductData product;
            products->GetProduct(g.first, p, product);
            if (product.defaultShipping && group < 0) {
                group = g.first;
                id = p;
            }
        }
    ASSERT_GE(group, 0);
    const wxChar decimal = GetDecimalCharacter();
    const int64_t thirdBefore = Store().extraShippings[2].amount;
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsShippingPage* page = dialog->GetShippingPage();
        EXPECT_EQ(SHOPSETTINGS_SHIPPING, dialog->GetCurrentPage());
        EXPECT_EQ(wxT("Express"), page->m_optionNames[0]->GetValue());
        EXPECT_EQ(1, page->m_optionModes[1]->GetSelection());
        Type(page->m_optionAmounts[0], wxT("5"));
        Type(page->m_optionAmounts[1], wxString(wxT("5")) + decimal + wxT("5"));
        // Above the options' limit: refused, and the 100000 that refusal left
        // is not the amount typed: leaving the field keeps the one it had.
        const wxString third = page->m_optionAmounts[2]->GetValue();
        Type(page->m_optionAmounts[2], wxT("1000000"));
        EXPECT_EQ(wxT("100000"), page->m_optionAmounts[2]->GetValue());
        Type(page->m_shippingPerProduct, wxT("3"));
        EXPECT_EQ(third, page->m_optionAmounts[2]->GetValue());
        Choose(page->m_optionModes[2], 4);
        // The default name, emptied and left, is named again.
        Type(page->m_defaultName, wxT(""));
        page->m_minimumCharge->SetFocus();
        Pump(150);
        EXPECT_EQ(wxT("Normal Shipping"), page->m_defaultName->GetValue());
        // OK stops once on the amount put back, then takes the page.
        ClickOn(dialog->GetOkButton());
        EXPECT_TRUE(dialog->IsShown());
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_SHIPPING);
    StoreData store = Store();
    EXPECT_EQ(500, store.extraShippings[0].amount);
    EXPECT_EQ(550, store.extraShippings[1].amount);
    EXPECT_EQ(thirdBefore, store.extraShippings[2].amount);
    EXPECT_EQ(4, store.extraShippings[2].type);
    EXPECT_EQ(300, store.defaultShipProd);
    EXPECT_EQ(wxT("Normal Shipping"), store.defaultShippingName);
    ASSERT_EQ(4u, store.extraShippings.size());
    EXPECT_EQ(wxT("Courier"), store.extraShippings[3].description);
    EXPECT_EQ(2500, store.extraShippings[3].amount);
    ProductData product;
    products->GetProduct(group, id, product);
    EXPECT_EQ(300, product.shipping);

    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsShippingPage* page = dialog->GetShippingPage();
        EXPECT_EQ(wxString(wxT("5")) + decimal + wxT("00"), page->m_optionAmounts[0]->GetValue());
        EXPECT_EQ(4, page->m_optionModes[2]->GetSelection());
        // Requiring an option names the first when it has no name.
        Type(page->m_optionNames[0], wxT(""));
        ClickOn(page->m_requireOption);
        EXPECT_EQ(wxT("Default Shipping Option"), page->m_optionNames[0]->GetValue());
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_TOOL_SHIPPING);
    EXPECT_TRUE(Store().forceShipping);
    EXPECT_EQ(wxT("Default Shipping Option"), Store().extraShippings[0].description);
}

TEST_F(ShopSettingsDialogTest, EveryHelpButtonShowsItsHelp) {
    LoadSampleShop();
    m_scripts.answer = wxYES;
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsYourShopPage* shop = dialog->GetYourShopPage();
        CShopSettingsShippingPage* shipping = dialog->GetShippingPage();
        const struct {
            int page;
            wxWindow* button;
            const wchar_t* starts;
        } helps[] = {
            {SHOPSETTINGS_YOURSHOP, shop->m_generalHelpButton, L"In this area you can configure"},
            {SHOPSETTINGS_YOURSHOP, shop->m_currencyHelpButton, L"The currencies available here"},
            {SHOPSETTINGS_SHIPPING, shipping->m_defaultHelpButton, L"In the Default Shipping area"},
            {SHOPSETTINGS_SHIPPING, shipping->m_optionsHelpButton, L"Use this area to configure"},
        };
        for (const auto& help : helps) {
            ClickTab(dialog, help.page);
            const size_t before = m_scripts.messages.size();
            ClickOn(help.button);
            ASSERT_EQ(before + 1, m_scripts.messages.size()) << help.starts;
            EXPECT_TRUE(m_scripts.messages.back().StartsWith(help.starts)) << m_scripts.messages.back();
        }
        ClickOn(dialog->GetCancelButton());
    });
    Command(ID_MENU_YOUR_SHOP);
}

// The themes folder as a copy of its own, so that a theme can be deleted.
class PrivateThemesTest : public ShopSettingsDialogTest {
protected:
    void SetUp() override {
        const wxString real = DataDir();
        wxDir dir(real);
        wxString name;
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) {
            if (name == wxT("themes")) continue;
            ASSERT_EQ(0, symlink((real + wxT("/") + name).utf8_str(), m_data.File(name).utf8_str())) << name;
        }
        ASSERT_TRUE(wxMkdir(m_data.File(wxT("themes"))));
        for (const wxChar* archive : {wxT("meadow.vlt"), wxT("harbour.vlt")})
            ASSERT_TRUE(wxCopyFile(real + wxT("/themes/") + archive, Archive(archive)));
        m_dataEnv.reset(new ScopedEnv(wxT("VOSTRELL_DATA_DIR"), m_data.Path()));
        ShopSettingsDialogTest::SetUp();
    }
    wxString Archive(const wxString& name) { return m_data.File(wxT("themes/") + name); }
    std::vector<wxString> Groups(wxTreeCtrl* tree) {
        std::vector<wxString> groups;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId group = tree->GetFirstChild(tree->GetRootItem(), cookie); group.IsOk();
             group = tree->GetNextChild(tree->GetRootItem(), cookie))
            groups.push_back(tree->GetItemText(group));
        return groups;
    }
    TempDir m_data;
};

TEST_F(PrivateThemesTest, DeletingAThemeRemovesItsArchiveOrSaysWhyNot) {
    LoadSampleShop();
    ASSERT_EQ(wxT("Meadow"), Store().style);
    EnterSeen enter;
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsThemesPage* page = dialog->GetThemesPage();
        wxTreeCtrl* tree = page->m_styleTree;
        wxTreeItemId harbour;
        ASSERT_TRUE(page->FindStyleItem(wxT("Harbour"), harbour));
        tree->SelectItem(harbour);
        Pump(50);
        // No: nothing happens.
        m_scripts.answer = wxNO;
        ClickOn(page->m_deleteThemeButton);
        ASSERT_EQ(1u, m_scripts.messages.size());
        EXPECT_EQ(wxT("Are you sure you want to delete the current theme?"), m_scripts.messages[0]);
        EXPECT_TRUE(wxFileExists(Archive(wxT("harbour.vlt"))));
        // Nor does Enter pressed by habit: No has the focus.
        m_scripts.boxStep = EnterByHabit(&enter, wxT("theme-delete-question"));
        ClickOn(page->m_deleteThemeButton);
        m_scripts.boxStep = nullptr;
        m_scripts.messages.pop_back();
        EXPECT_TRUE(wxFileExists(Archive(wxT("harbour.vlt"))));
        EXPECT_EQ((std::vector<wxString>{wxT("Harbour"), wxT("Meadow")}), Groups(tree));

        // A file that cannot be removed (here a folder stands in its place):
        // a message, and the theme stays.
        ASSERT_TRUE(wxRenameFile(Archive(wxT("harbour.vlt")), m_data.File(wxT("harbour.keep"))));
        ASSERT_TRUE(wxMkdir(Archive(wxT("harbour.vlt"))));
        ASSERT_TRUE(WriteFile(Archive(wxT("harbour.vlt/inside")), "x"));
        m_scripts.answer = wxYES;
        ClickOn(page->m_deleteThemeButton);
        ASSERT_EQ(3u, m_scripts.messages.size());
        EXPECT_EQ(wxT("The theme \"Harbour\" could not be deleted."), m_scripts.messages[2]);
        EXPECT_EQ((std::vector<wxString>{wxT("Harbour"), wxT("Meadow")}), Groups(tree));
        EXPECT_EQ(wxT("Harbour"), page->GetSelectedStyleName());
        ASSERT_TRUE(wxRemoveFile(Archive(wxT("harbour.vlt/inside"))));
        ASSERT_TRUE(wxRmdir(Archive(wxT("harbour.vlt"))));
        ASSERT_TRUE(wxRenameFile(m_data.File(wxT("harbour.keep")), Archive(wxT("harbour.vlt"))));

        // Yes: the archive goes, the tree follows and the shop's own theme is
        // selected again.
        ClickOn(page->m_deleteThemeButton);
        EXPECT_FALSE(wxFileExists(Archive(wxT("harbour.vlt"))));
        EXPECT_EQ((std::vector<wxString>{wxT("Meadow")}), Groups(tree));
        EXPECT_EQ(wxT("Meadow"), page->GetSelectedStyleName());
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_THEMES);
    EXPECT_EQ(wxT("Meadow"), Store().style);
    EXPECT_TRUE(enter.focusSeen) << "the question got no keyboard focus, so Enter could not be pressed in it";
    EXPECT_TRUE(enter.noFocused);
}

TEST_F(PrivateThemesTest, RefreshFollowsTheThemesFolderAndSelectsTheShopsThemeAgain) {
    LoadSampleShop();
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsThemesPage* page = dialog->GetThemesPage();
        wxTreeItemId harbour;
        ASSERT_TRUE(page->FindStyleItem(wxT("Harbour"), harbour));
        page->m_styleTree->SelectItem(harbour);
        Pump(50);
        // Nothing changed in the folder: the choice stays.
        ClickOn(page->m_refreshThemesButton);
        EXPECT_EQ(wxT("Harbour"), page->GetSelectedStyleName());
        // A theme removed from the folder goes; the shop's theme is chosen again.
        ASSERT_TRUE(wxRemoveFile(Archive(wxT("harbour.vlt"))));
        ClickOn(page->m_refreshThemesButton);
        EXPECT_EQ((std::vector<wxString>{wxT("Meadow")}), Groups(page->m_styleTree));
        EXPECT_EQ(wxT("Meadow"), page->GetSelectedStyleName());
        ClickOn(dialog->GetCancelButton());
    });
    Command(ID_MENU_THEMES);
    EXPECT_TRUE(m_scripts.messages.empty());
}

// The shipping options as the owner fills them from the keyboard: a click
// into the option's amount, Ctrl+A, the amount typed key by key (the
// regional decimal character) and Tab; the first key is the amount's first
// digit. A letter there is refused with its reason at the field, and the
// option keeps its amount.
TEST_F(ShopSettingsDialogTest, ShippingOptionsTypedFromTheKeyboardKeepEveryKey) {
    LoadSampleShop();
    const int64_t second = Store().extraShippings[1].amount;
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsShippingPage* page = dialog->GetShippingPage();
        ASSERT_EQ(SHOPSETTINGS_SHIPPING, dialog->GetCurrentPage());
        // The amount's text selected by a click and Ctrl+A, as it is replaced.
        auto selectAmount = [page](size_t row) {
            CCustomTextCtrl* amount = page->m_optionAmounts[row];
            MovePointerInto(amount, wxPoint(amount->GetClientSize().x / 2, amount->GetClientSize().y / 2));
            EventsSeen clicked(amount, wxEVT_LEFT_UP);
            wxUIActionSimulator().MouseClick();
            ASSERT_TRUE(PumpUntil([&clicked] { return clicked.count > 0; }, std::chrono::seconds(30)));
            EventsSeen released(amount, wxEVT_KEY_UP, 'A');
            wxUIActionSimulator().Char('a', wxMOD_CONTROL);
            ASSERT_TRUE(PumpUntil([&released] { return released.count > 0; }, std::chrono::seconds(30)))
                << "Ctrl+A did not reach the amount";
            HandleTheQueue();
        };
        const struct {
            size_t row;
            const wchar_t* typed;
        } rows[] = {{0, L"7.5"}, {2, L"12.25"}};
        for (const auto& row : rows) {
            SCOPED_TRACE(row.row);
            selectAmount(row.row);
            TypeKeyByKey(TypedInRegion(row.typed).utf8_str());
            EXPECT_EQ(InRegion(row.typed), page->m_optionAmounts[row.row]->GetValue());
            test::PressKey(WXK_TAB);
        }
        ForgetFieldNotices();
        selectAmount(1);
        const wxString before = page->m_optionAmounts[1]->GetValue();
        TypeKeyByKey("x");
        EXPECT_EQ(before, page->m_optionAmounts[1]->GetValue());
        EXPECT_EQ(page->m_optionAmounts[1]->Rules().Message(NumberNotice::DigitsOnly), ShownFieldNotice());
        EXPECT_EQ(page->m_optionAmounts[1], LastFieldNoticeField());
        ScreenshotAsShown(dialog, wxT("shipping-options-typed-from-the-keyboard"));
        // OK stops once on the amount left after the refused key, then takes the page.
        ClickOn(dialog->GetOkButton());
        EXPECT_TRUE(dialog->IsShown());
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_SHIPPING);
    const StoreData store = Store();
    EXPECT_EQ(750, store.extraShippings[0].amount);
    EXPECT_EQ(second, store.extraShippings[1].amount);
    EXPECT_EQ(1225, store.extraShippings[2].amount);
}

TEST_F(ShopSettingsDialogTest, AShopRecordWithoutItsShippingRowsIsNotShown) {
    LoadSampleShop();
    SetStore([](StoreData& store) { store.extraShippings.resize(2); });
    Command(ID_MENU_SHIPPING);
    EXPECT_EQ(0, m_scripts.openings);
    EXPECT_TRUE(Logged(wxT("CInterfaz::OnShopShipping() --> Couldn't FillData() ")));
}

// Every page in every language, kept as pictures; no control of a page runs
// out of the dialog.
TEST_F(ShopSettingsDialogTest, EveryPageInEveryLanguageFitsTheDialog) {
    LoadSampleShop();
    CLanguageManager* languages = CLanguageManager::GetInstance();
    for (const wxString language : {wxT("English"), wxT("German"), wxT("Spanish")}) {
        ASSERT_GE(languages->ChangeLanguage(language), 0) << language;
        Pump(100);
        m_scripts.Then([&](CShopSettings* dialog) {
            EXPECT_EQ(_("Shop Settings"), dialog->GetTitle());
            EXPECT_EQ(_("&Cancel"), dialog->GetCancelButton()->GetLabel());
            for (int page = 0; page < SHOPSETTINGS_PAGE_COUNT; ++page) {
                ClickTab(dialog, page);
                EXPECT_EQ(dialog->GetPage(page)->GetPageLabel(),
                          dialog->GetBook()->GetPageRecord(page)->button->GetLabel());
                if (page == SHOPSETTINGS_SHIPPING) {
                    // The longest way of applying shows whole.
                    Choose(dialog->GetShippingPage()->m_optionModes[2], 4);
                }
                const int tabs = page == SHOPSETTINGS_YOURSHOP ? 3 : 1;
                for (int tab = 0; tab < tabs; ++tab) {
                    if (page == SHOPSETTINGS_YOURSHOP) {
                        dialog->GetYourShopPage()->m_notebook->SetSelection(tab);
                        Pump(150);
                    }
                    // Each control lies inside the window that holds it, and
                    // the page inside the dialog.
                    std::function<void(wxWindow*, const wxRect&)> check = [&](wxWindow* window, const wxRect& room) {
                        const wxRect box(window->GetScreenPosition(), window->GetSize());
                        EXPECT_TRUE(room.Contains(box))
                            << language << " page " << page << ": " << window->GetClassInfo()->GetClassName()
                            << " \"" << window->GetLabel() << "\" at " << box.x - room.x << "," << box.y - room.y
                            << " " << box.width << "x" << box.height << " in " << room.width << "x" << room.height;
                        const wxRect inner(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
                        for (wxWindow* child : window->GetChildren())
                            if (child->IsShown() && !child->IsTopLevel()) check(child, inner);
                    };
                    check(dialog->GetPage(page), wxRect(dialog->ClientToScreen(wxPoint(0, 0)), dialog->GetClientSize()));
                    test::Screenshot(dialog, wxString::Format(wxT("shopsettings_%d%s_%s"), page,
                                                              tabs > 1 ? wxString::Format(wxT("_%d"), tab) : wxString(),
                                                              language.Lower()));
                }
            }
            ClickOn(dialog->GetCancelButton());
        });
        Command(ID_MENU_YOUR_SHOP);
    }
    ASSERT_GE(languages->ChangeLanguage(wxT("English")), 0);
}

// The dialog is built when the owner first opens it: a language chosen
// before that is the one it is built in, and later changes reach it.
// A new shop's Your Shop page in German, opened for the first time, then
// in Spanish: every hint shows whole (the logo field's and the shop name's
// in their fields, the currency note under its list).
TEST_F(ShopSettingsDialogTest, ANewShopsHintsShowWholeInGermanAndSpanish) {
    ASSERT_EQ(0L, ProjectManager::GetInstance()->NewProject(true));
    CLanguageManager* languages = CLanguageManager::GetInstance();
    for (const wxChar* language : {wxT("German"), wxT("Spanish")}) {
        SCOPED_TRACE(wxString(language).utf8_string());
        ASSERT_GE(languages->ChangeLanguage(language), 0);
        Pump(100);
        m_scripts.Then([&](CShopSettings* dialog) {
            CShopSettingsYourShopPage* page = dialog->GetYourShopPage();
            Pump(200);
            ClickOn(dialog->GetBook()->GetPageRecord(SHOPSETTINGS_YOURSHOP)->button);
            Pump(200);
            test::Screenshot(dialog, wxT("yourshop_new_shop_") + wxString(language).Lower());
            for (CCustomTextCtrlThreeClick* field : {page->m_shopNameText, page->m_logoText}) {
                wxString empty, hint;
                ASSERT_TRUE(field->GetSpecialText(empty, hint));
                int width = 0;
                field->GetTextExtent(hint, &width, nullptr);
                // GTK's entry keeps a few pixels of padding on either side.
                EXPECT_LE(width + 8, field->GetClientSize().x) << hint;
            }
            wxStaticText* note = page->m_currencyNote;
            const wxRect shown = note->GetRect();
            EXPECT_GE(shown.width, note->GetBestSize().x) << note->GetLabel();
            EXPECT_GE(shown.height, note->GetBestSize().y) << note->GetLabel();
            EXPECT_LE(shown.GetRight(), note->GetParent()->GetClientSize().x) << note->GetLabel();
            ClickOn(dialog->GetCancelButton());
        });
        Command(ID_MENU_PAYMENT);
    }
}

// The shop's default weight unit in Spanish: the list shows the units as a
// Spanish owner reads them, the one picked is stored as its fixed text, and
// after a switch to German the list shows it in German.
TEST_F(ShopSettingsDialogTest, TheDefaultWeightUnitShowsInTheLanguageAndIsStoredAsItsFixedText) {
    LoadSampleShop();
    ASSERT_EQ(wxT("lbs"), Store().weightUnit);
    CLanguageManager* languages = CLanguageManager::GetInstance();
    ASSERT_GE(languages->ChangeLanguage(wxT("Spanish")), 0);
    Pump(100);
    auto entries = [](wxComboBox* list) {
        std::vector<wxString> shown;
        for (unsigned i = 0; i < list->GetCount(); ++i) shown.push_back(list->GetString(i));
        return shown;
    };
    m_scripts.Then([&](CShopSettings* dialog) {
        wxComboBox* units = dialog->GetYourShopPage()->m_weightUnitCombo;
        EXPECT_EQ((std::vector<wxString>{wxT("kg"), wxT("lb"), wxT("oz"), wxT("g"), wxT("t"), wxT("l"), wxT("cl"),
                                         wxT("ml")}),
                  entries(units));
        EXPECT_EQ(wxT("lb"), units->GetValue());
        Choose(units, 4);
        EXPECT_EQ(wxT("t"), units->GetValue());
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    EXPECT_EQ(wxT("tons"), Store().weightUnit);

    ASSERT_GE(languages->ChangeLanguage(wxT("German")), 0);
    Pump(100);
    m_scripts.Then([&](CShopSettings* dialog) {
        EXPECT_EQ(wxT("t"), dialog->GetYourShopPage()->m_weightUnitCombo->GetValue());
        test::Screenshot(dialog, wxT("shopsettings_weight_unit_in_german"));
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    EXPECT_EQ(wxT("tons"), Store().weightUnit);
    ASSERT_GE(languages->ChangeLanguage(wxT("English")), 0);
    Pump(100);
}

// A default unit the list does not know (an older shop file's) is shown and
// confirmed as it is, not replaced by the unit shown before.
TEST_F(ShopSettingsDialogTest, AnUnknownDefaultWeightUnitIsShownAndKept) {
    LoadSampleShop();
    SetStore([](StoreData& store) { store.weightUnit = wxT("Stück"); });
    m_scripts.Then([&](CShopSettings* dialog) {
        EXPECT_EQ(wxT("Stück"), dialog->GetYourShopPage()->m_weightUnitCombo->GetValue());
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    EXPECT_EQ(wxT("Stück"), Store().weightUnit);
    // Picked away from it, the shop takes the known unit.
    m_scripts.Then([&](CShopSettings* dialog) {
        Choose(dialog->GetYourShopPage()->m_weightUnitCombo, 0);
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    EXPECT_EQ(wxT("kg"), Store().weightUnit);
}

TEST_F(ShopSettingsDialogTest, TheDialogBuiltOnFirstOpeningSpeaksTheLanguageChosenBefore) {
    LoadSampleShop();
    CLanguageManager* languages = CLanguageManager::GetInstance();
    ASSERT_GE(languages->ChangeLanguage(wxT("German")), 0);
    Pump(100);
    const wxString german = _("Shop Settings");
    ASSERT_NE(wxT("Shop Settings"), german) << "no German catalogue";
    wxString title, cancel, firstTab;
    auto look = [&] {
        m_scripts.Then([&](CShopSettings* dialog) {
            if (title.empty()) test::Screenshot(dialog, wxT("shopsettings_first_opened_in_german"));
            title = dialog->GetTitle();
            cancel = dialog->GetCancelButton()->GetLabel();
            firstTab = dialog->GetBook()->GetPageRecord(SHOPSETTINGS_YOURSHOP)->button->GetLabel();
            ClickOn(dialog->GetCancelButton());
        });
        Command(ID_MENU_YOUR_SHOP);
    };
    look();
    EXPECT_EQ(german, title);
    EXPECT_EQ(_("&Cancel"), cancel);
    const wxString germanTab = firstTab;

    ASSERT_GE(languages->ChangeLanguage(wxT("English")), 0);
    Pump(100);
    look();
    EXPECT_EQ(wxT("Shop Settings"), title);
    EXPECT_EQ(wxT("&Cancel"), cancel);
    EXPECT_NE(germanTab, firstTab);
}

TEST_F(ShopSettingsDialogTest, YourShopOpensWholeTheFirstTimeAsItDoesLater) {
    LoadSampleShop();
    wxSize first, second;
    auto look = [&](wxSize* size, const wxString& picture) {
        m_scripts.Then([&, size, picture](CShopSettings* dialog) {
            CShopSettingsYourShopPage* page = dialog->GetYourShopPage();
            *size = dialog->GetSize();
            // The currency's note, the page's last line, lies inside the page.
            const wxRect room(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
            const wxRect note = page->m_currencyNote->GetScreenRect();
            EXPECT_TRUE(room.Contains(note)) << note.y << "+" << note.height << " in " << room.y << "+"
                                             << room.height;
            test::Screenshot(dialog, picture);
            ClickOn(dialog->GetCancelButton());
        });
        Command(ID_MENU_YOUR_SHOP);
    };
    look(&first, wxT("shopsettings_yourshop_first_opening"));
    look(&second, wxT("shopsettings_yourshop_second_opening"));
    EXPECT_EQ(second, first);
}

// A new owner's first opening (a fresh settings folder, a new shop, the
// dialog built then) shows every text of Your Shop whole, in English, German
// and Spanish: each text lies inside the windows that hold it and is as tall
// as its lines (the currency's note under its list was seen cut to the tops
// of its letters).
TEST_F(ShopSettingsDialogTest, YourShopShowsEveryTextWholeAtTheFirstOpeningInEveryLanguage) {
    CLanguageManager* languages = CLanguageManager::GetInstance();
    for (const wxString language : {wxT("English"), wxT("German"), wxT("Spanish")}) {
        SCOPED_TRACE(language.utf8_string());
        ASSERT_GE(languages->ChangeLanguage(language), 0);
        ASSERT_EQ(0L, ProjectManager::GetInstance()->NewProject(true));
        // Built anew at the next command, as at a program's first.
        if (m_frame->m_pShopSettingsDialog) {
            m_frame->m_pShopSettingsDialog->Destroy();
            m_frame->m_pShopSettingsDialog = nullptr;
            HandleTheQueue();
        }
        std::vector<std::string> cut;
        m_scripts.Then([&](CShopSettings* dialog) {
            CShopSettingsYourShopPage* page = dialog->GetYourShopPage();
            EXPECT_EQ(0, page->m_notebook->GetSelection());
            std::function<void(wxWindow*, const wxRect&)> check = [&](wxWindow* window, const wxRect& room) {
                const wxRect box(window->GetScreenPosition(), window->GetSize());
                const bool text = dynamic_cast<wxStaticText*>(window) != nullptr;
                if (!room.Contains(box) || (text && window->GetSize().y < window->GetBestSize().y))
                    cut.push_back(wxString(window->GetClassInfo()->GetClassName()).utf8_string() + " \"" +
                                  window->GetLabel().utf8_string() + "\" " + std::to_string(box.height) + " high at " +
                                  std::to_string(box.y - room.y) + " in " + std::to_string(room.height));
                const wxRect inner(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
                for (wxWindow* child : window->GetChildren())
                    if (child->IsShown() && !child->IsTopLevel()) check(child, inner);
            };
            check(page, wxRect(dialog->ClientToScreen(wxPoint(0, 0)), dialog->GetClientSize()));
            test::Screenshot(dialog, wxT("shopsettings_first_opening_") + language.Lower());
            ClickOn(dialog->GetCancelButton());
        });
        Command(ID_MENU_YOUR_SHOP);
        EXPECT_EQ(std::vector<std::string>(), cut);
    }
    ASSERT_GE(languages->ChangeLanguage(wxT("English")), 0);
}

// A window manager may give the dialog less room than it asked for as it
// first shows it (seen: 25 pixels short, a title bar taken out of its size,
// which cut the currency's note to the tops of its letters). The dialog takes
// the room its texts need back. The window manager is played here by an X
// request that makes the shown dialog's window shorter behind the toolkit's
// back, as a window manager's does.
TEST_F(ShopSettingsDialogTest, YourShopTakesBackTheRoomAWindowManagerTookFromIt) {
    LoadSampleShop();
    wxSize asked, shrunk, shown;
    bool noteWhole = false;
    m_scripts.Then([&](CShopSettings* dialog) {
        asked = dialog->GetClientSize();
        // The dialog may take its room back within the same turn of the
        // event loop, so the shorter size is caught as the toolkit tells it.
        shrunk = asked;
        auto seeSize = [&](wxSizeEvent& event) {
            event.Skip();
            const wxSize now = dialog->GetClientSize();
            if (now.y < shrunk.y) shrunk = now;
        };
        dialog->Bind(wxEVT_SIZE, seeSize);
        Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
        const Window window = test::XWindowOf(dialog);
        ASSERT_NE(0u, window) << "the dialog has no X window";
        XResizeWindow(display, window, unsigned(asked.x), unsigned(asked.y - 25));
        XSync(display, False);
        // The toolkit hears of the shorter window, and then the dialog has
        // its room back (or the test fails here, saying how large it stayed).
        EXPECT_TRUE(PumpUntil([&] { return shrunk.y < asked.y; }, std::chrono::seconds(30)))
            << "the X window was never made shorter";
        EXPECT_TRUE(PumpUntil([&] { return dialog->GetClientSize().y >= asked.y; }, std::chrono::seconds(30)))
            << "the dialog stayed " << dialog->GetClientSize().y << " high of the " << asked.y << " it needs";
        dialog->Unbind(wxEVT_SIZE, seeSize);
        shown = dialog->GetClientSize();
        CShopSettingsYourShopPage* page = dialog->GetYourShopPage();
        const wxRect room(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
        noteWhole = room.Contains(page->m_currencyNote->GetScreenRect());
        test::Screenshot(dialog, wxT("shopsettings_room_taken_back"));
        ClickOn(dialog->GetCancelButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    EXPECT_EQ(asked.y - 25, shrunk.y);
    EXPECT_GE(shown.x, asked.x);
    EXPECT_GE(shown.y, asked.y);
    EXPECT_LE(shown.y, asked.y + 3) << "the dialog grew past the room it needs";
    EXPECT_TRUE(noteWhole);
}

// The shipping amounts under regional settings that group thousands: each is
// read as its field shows it. Under English (United States) settings
// "1,950" is one thousand nine hundred and fifty; "1,95" is no amount, and
// the field takes back the one it had and says why, and OK stops once on it
// rather than store 1.00.
class ShippingRegionTest : public ShopSettingsDialogTest {
protected:
    explicit ShippingRegionTest(const wxChar* region) : m_regionName(region) {}
    void SetUp() override {
        m_region.reset(new ScopedEnv(wxT("LC_ALL"), m_regionName));
        ShopSettingsDialogTest::SetUp();
        ForgetFieldNotices();
    }
    void TearDown() override {
        ShopSettingsDialogTest::TearDown();
        m_region.reset();
    }
    const wxChar* m_regionName;
    std::unique_ptr<ScopedEnv> m_region;
};

class ShippingEnglishRegionTest : public ShippingRegionTest {
protected:
    ShippingEnglishRegionTest() : ShippingRegionTest(wxT("en_US.UTF-8")) {}
};

class ShippingGermanRegionTest : public ShippingRegionTest {
protected:
    ShippingGermanRegionTest() : ShippingRegionTest(wxT("de_DE.UTF-8")) {}
};

TEST_F(ShippingEnglishRegionTest, AmountsAreReadAsTheFieldsShowThem) {
    LoadSampleShop();
    SetStore([](StoreData& store) {
        store.defaultShipAmount = 250;
        store.defaultShipProd = 175;
    });
    bool stayed = false;
    wxString shownBack, notice;
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsShippingPage* page = dialog->GetShippingPage();
        ASSERT_EQ(SHOPSETTINGS_SHIPPING, dialog->GetCurrentPage());
        Type(page->m_minimumCharge, wxT("1,950"));
        Type(page->m_shippingPerProduct, wxT("1,95"));
        ClickOn(dialog->GetOkButton());
        stayed = dialog->IsShown();
        shownBack = page->m_shippingPerProduct->GetValue();
        notice = LastFieldNotice();
        test::Screenshot(dialog, wxT("shipping-thousands-english-region"));
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_SHIPPING);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(wxT("1.75"), shownBack);
    EXPECT_EQ(wxT("A comma separates thousands: three digits follow it. The earlier value is back"), notice);
    const StoreData store = Store();
    EXPECT_EQ(195000, store.defaultShipAmount);
    EXPECT_EQ(175, store.defaultShipProd);
}

TEST_F(ShippingGermanRegionTest, AmountsAreReadAsTheFieldsShowThem) {
    LoadSampleShop();
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsShippingPage* page = dialog->GetShippingPage();
        ASSERT_EQ(SHOPSETTINGS_SHIPPING, dialog->GetCurrentPage());
        Type(page->m_minimumCharge, wxT("1.950,00"));
        Type(page->m_shippingPerProduct, wxT("1,95"));
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_SHIPPING);
    const StoreData store = Store();
    EXPECT_EQ(195000, store.defaultShipAmount);
    EXPECT_EQ(195, store.defaultShipProd);
}

// Every amount of the page is written in the one form amounts have in the
// window once it is left: the minimum charge too ("0" kept "0", "7,5" kept
// "7,5" while the others showed "0,00"), grouped as the cards group money.
TEST_F(ShippingGermanRegionTest, EveryAmountIsWrittenInOneFormOnceLeft) {
    LoadSampleShop();
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsShippingPage* page = dialog->GetShippingPage();
        ASSERT_EQ(SHOPSETTINGS_SHIPPING, dialog->GetCurrentPage());
        const struct {
            CCustomTextCtrl* field;
            const wchar_t* typed;
            const wchar_t* shown;
        } cases[] = {
            {page->m_minimumCharge, L"0", L"0,00"},
            {page->m_minimumCharge, L"7,5", L"7,50"},
            {page->m_minimumCharge, L"1234,5", L"1.234,50"},
            {page->m_optionAmounts[0], L"7,5", L"7,50"},
            {page->m_shippingPerProduct, L"1234,5", L"1.234,50"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(wxString(c.typed).utf8_str().data());
            Type(c.field, c.typed);
            ASSERT_TRUE(PumpUntil([&] { return c.field->GetValue() == wxString(c.typed); }, std::chrono::seconds(30)));
            wxUIActionSimulator().Char(WXK_TAB);
            EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() != c.field; }, std::chrono::seconds(30)));
            EXPECT_TRUE(PumpUntil([&] { return c.field->GetValue() == wxString(c.shown); }, std::chrono::seconds(30)))
                << c.field->GetValue();
        }
        test::Screenshot(dialog, wxT("shipping-amounts-one-form-german-region"));
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_SHIPPING);
    const StoreData store = Store();
    EXPECT_EQ(123450, store.defaultShipAmount);
    EXPECT_EQ(123450, store.defaultShipProd);
    EXPECT_EQ(750, store.extraShippings[0].amount);
    // Shown again in the same form.
    m_scripts.Then([&](CShopSettings* dialog) {
        EXPECT_EQ(wxT("1.234,50"), dialog->GetShippingPage()->m_minimumCharge->GetValue());
        ClickOn(dialog->GetCancelButton());
    });
    Command(ID_MENU_SHIPPING);
}

// OK pressed on another page stops on the Shipping amount it put back: the
// dialog shows that page, the field has the focus and its note stands
// beside it (it was shown over an empty part of the page the owner was on).
TEST_F(ShippingGermanRegionTest, OkOnAnotherPageShowsThePageAndTheFieldItStopsOn) {
    LoadSampleShop();
    const MoneyAmount before = Store().defaultShipProd;
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsShippingPage* page = dialog->GetShippingPage();
        ASSERT_EQ(SHOPSETTINGS_SHIPPING, dialog->GetCurrentPage());
        CCustomTextCtrl* field = page->m_shippingPerProduct;
        Type(field, wxT("1.95"));
        ASSERT_TRUE(PumpUntil([&] { return field->GetValue() == wxT("1.95"); }, std::chrono::seconds(30)));
        ClickTab(dialog, SHOPSETTINGS_YOURSHOP);
        ForgetFieldNotices();
        ClickOn(dialog->GetOkButton());
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_EQ(SHOPSETTINGS_SHIPPING, dialog->GetCurrentPage());
        EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30)));
        EXPECT_EQ(ShownMoney(InRegion(FormatPrice(before)), wxString()), field->GetValue());
        EXPECT_EQ(field, LastFieldNoticeField());
        ASSERT_TRUE(PumpUntil([] { return FieldNoticeWindow() != nullptr; }, std::chrono::seconds(30)))
            << "no note at the field";
        const wxRect note = FieldNoticeWindow()->GetScreenRect();
        EXPECT_FALSE(note.Intersects(field->GetScreenRect()));
        EXPECT_TRUE(dialog->GetScreenRect().Contains(note));
        EXPECT_LT(std::abs(note.GetTop() - field->GetScreenRect().GetBottom()) +
                      std::abs(note.GetLeft() - field->GetScreenRect().GetLeft()),
                  400);
        test::ScreenshotAsShown(dialog, wxT("shipping-ok-on-another-page-german-region"));
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_SHIPPING);
    EXPECT_EQ(before, Store().defaultShipProd);
}

// An amount typed after a click and left with Tab, whatever focus reports
// the desktop gives the dialog: "1.95" under German settings (the full stop
// groups thousands there) is put back at Tab, written as an amount, with its
// note beside the field inside the dialog; OK then takes the amount shown.
// Where a field's note stands: beside the field (at most a few pixels from
// it, never on it), on the field's page inside the dialog, over no other
// field and off the tab bar. Empty when it does, else what is wrong.
wxString NoteMisplaced(CShopSettings* dialog, wxWindow* field, const wxRect& note) {
    const wxRect box = field->GetScreenRect();
    wxString wrong;
    auto told = [](const wxRect& r) { return wxString::Format(wxT("(%d,%d %dx%d)"), r.x, r.y, r.width, r.height); };
    if (note.Intersects(box)) wrong << wxT("over its field ") << told(box) << wxT("; ");
    const int dx = std::max({0, box.x - note.GetRight(), note.x - box.GetRight()});
    const int dy = std::max({0, box.y - note.GetBottom(), note.y - box.GetBottom()});
    if (dx + dy > 12) wrong << wxT("far from its field ") << told(box) << wxT("; ");
    if (!dialog->GetScreenRect().Contains(note)) wrong << wxT("outside the dialog; ");
    const wxRect tabs = dialog->GetBook()->m_pToolBar->GetScreenRect();
    if (note.Intersects(tabs)) wrong << wxT("over the tab bar ") << told(tabs) << wxT("; ");
    std::vector<wxWindow*> todo(dialog->GetChildren().begin(), dialog->GetChildren().end());
    while (!todo.empty()) {
        wxWindow* window = todo.back();
        todo.pop_back();
        if (window->IsTopLevel() || !window->IsShownOnScreen() || window == dialog->GetBook()->m_pToolBar) continue;
        todo.insert(todo.end(), window->GetChildren().begin(), window->GetChildren().end());
        const bool other = window != field && (dynamic_cast<wxTextCtrl*>(window) ||
                                               dynamic_cast<wxComboBox*>(window) ||
                                               dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxButton*>(window));
        if (other && note.Intersects(window->GetScreenRect()))
            wrong << wxT("over the field ") << window->GetName() << told(window->GetScreenRect()) << wxT("; ");
    }
    if (!wrong.empty()) wrong = told(note) + wxT(" ") + wrong;
    return wrong;
}

TEST_F(ShippingGermanRegionTest, AnAmountLeftWithTabIsReadAtOnceAndToldBesideItsField) {
    LoadSampleShop();
    SetStore([](StoreData& store) {
        store.defaultShipProd = 195;
        store.defaultShipAmount = 495;
    });
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsShippingPage* page = dialog->GetShippingPage();
        const struct {
            CCustomTextCtrl* field;
            const wchar_t* shown;
            const char* picture;
        } cases[] = {
            {page->m_shippingPerProduct, L"1,95", "shipping-tab-after-click-german-region"},
            {page->m_minimumCharge, L"4,95", "shipping-minimum-charge-note-german-region"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.picture);
            CCustomTextCtrl* field = c.field;
            ASSERT_EQ(wxString(c.shown), field->GetValue());
            ForgetFieldNotices();
            MovePointerInto(field, wxPoint(field->GetClientSize().x / 2, field->GetClientSize().y / 2));
            wxUIActionSimulator keys;
            keys.MouseClick();
            keys.Char('a', wxMOD_CONTROL);
            for (char k : std::string("1.95")) keys.Char(k);
            ASSERT_TRUE(PumpUntil([&] { return field->GetValue() == wxT("1.95"); }, std::chrono::seconds(30)))
                << field->GetValue();
            keys.Char(WXK_TAB);
            EXPECT_TRUE(PumpUntil([&] { return field->GetValue() == wxString(c.shown); }, std::chrono::seconds(30)))
                << "left as " << field->GetValue();
            const wxString putBack =
                wxString::Format(_("%s. The earlier value is back"),
                                 _("A full stop separates thousands: three digits follow it"));
            ASSERT_TRUE(PumpUntil([&] { return ShownFieldNotice() == putBack; }, std::chrono::seconds(30)))
                << "Tab said nothing; last said: " << LastFieldNotice();
            HandleTheQueue();
            const wxRect note = FieldNoticeWindow()->GetScreenRect();
            EXPECT_EQ(wxString(), NoteMisplaced(dialog, field, note));
            test::ScreenshotAsShown(dialog, wxString::FromUTF8(c.picture));
            HideFieldNotice();
        }
        ClickOn(dialog->GetCancelButton());
    });
    Command(ID_MENU_SHIPPING);
}

// A put-back note goes when its page does: left up, it floated for its few
// seconds over the taxes grid, about a field no longer shown.
TEST_F(ShippingGermanRegionTest, ANoteGoesWhenAnotherTabIsClicked) {
    LoadSampleShop();
    m_scripts.Then([&](CShopSettings* dialog) {
        CCustomTextCtrl* field = dialog->GetShippingPage()->m_shippingPerProduct;
        MovePointerInto(field, wxPoint(field->GetClientSize().x / 2, field->GetClientSize().y / 2));
        wxUIActionSimulator keys;
        keys.MouseClick();
        keys.Char('a', wxMOD_CONTROL);
        for (char k : std::string("1.95")) keys.Char(k);
        ASSERT_TRUE(PumpUntil([&] { return field->GetValue() == wxT("1.95"); }, std::chrono::seconds(30)))
            << field->GetValue();
        keys.Char(WXK_TAB);
        ASSERT_TRUE(PumpUntil([&] { return FieldNoticeWindow() != nullptr && LastFieldNoticeField() == field; },
                              std::chrono::seconds(30)))
            << "Tab said nothing; last said: " << LastFieldNotice();
        ClickTab(dialog, SHOPSETTINGS_TAXES);
        CShopSettingsPage* taxes = dialog->GetPage(SHOPSETTINGS_TAXES);
        ASSERT_TRUE(PumpUntil([&] { return taxes->IsShownOnScreen() && !field->IsShownOnScreen(); },
                              std::chrono::seconds(30)));
        // Once the window is idle after the turn; the note's own few seconds
        // are far from over.
        wxTheApp->ProcessIdle();
        EXPECT_EQ(nullptr, FieldNoticeWindow()) << ShownFieldNotice();
        ScreenshotAsShown(dialog, wxT("shipping-note-gone-on-the-taxes-tab"));
        ClickOn(dialog->GetCancelButton());
    });
    Command(ID_MENU_SHIPPING);
}

// The amount of a shipping option below the first one, put back on Tab: its
// note stands at its own field, never above the first option over the
// column headings.
TEST_F(ShippingGermanRegionTest, ALaterOptionsAmountIsToldAtItsOwnField) {
    LoadSampleShop();
    // Every row of options in use.
    SetStore([](StoreData& store) {
        store.extraShippings.push_back({wxT("Courier"), 2500, 2});
    });
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsShippingPage* page = dialog->GetShippingPage();
        for (size_t row = 1; row < page->m_optionAmounts.size(); ++row) {
            SCOPED_TRACE(row);
            CCustomTextCtrl* field = page->m_optionAmounts[row];
            const wxString earlier = field->GetValue();
            ForgetFieldNotices();
            field->SetFocus();
            ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30)));
            wxUIActionSimulator keys;
            keys.Char('a', wxMOD_CONTROL);
            for (char k : std::string("1.95")) keys.Char(k);
            ASSERT_TRUE(PumpUntil([&] { return field->GetValue() == wxT("1.95"); }, std::chrono::seconds(30)))
                << field->GetValue();
            keys.Char(WXK_TAB);
            EXPECT_TRUE(PumpUntil([&] { return field->GetValue() == earlier; }, std::chrono::seconds(30)))
                << "left as " << field->GetValue();
            const wxString putBack = wxString::Format(_("%s. The earlier value is back"),
                                                      _("A full stop separates thousands: three digits follow it"));
            ASSERT_TRUE(PumpUntil([&] { return ShownFieldNotice() == putBack; }, std::chrono::seconds(30)))
                << "Tab said nothing; last said: " << LastFieldNotice();
            HandleTheQueue();
            const wxRect note = FieldNoticeWindow()->GetScreenRect();
            const wxRect box = field->GetScreenRect();
            const int dx = std::max({0, box.x - note.GetRight(), note.x - box.GetRight()});
            const int dy = std::max({0, box.y - note.GetBottom(), note.y - box.GetBottom()});
            EXPECT_LE(dx + dy, 12) << "the note stands " << dx << " across and " << dy << " down from its field";
            EXPECT_FALSE(note.Intersects(box));
            EXPECT_GE(note.y, page->m_optionNames[0]->GetScreenRect().y) << "above the first option, over the headings";
            EXPECT_FALSE(note.Intersects(page->m_optionAmounts[row - 1]->GetScreenRect())) << "over the option above";
            test::ScreenshotAsShown(dialog, wxString::Format(wxT("shipping-option-%d-amount-note-german-region"),
                                                             int(row + 1)));
            HideFieldNotice();
        }
        ClickOn(dialog->GetCancelButton());
    });
    Command(ID_MENU_SHIPPING);
}

// An amount left with Tab while the keys typed after a refused one are held
// back: the field keeps the amount it had, with the reason at the field, and
// OK stores that amount, never the one cut short ("1" of "1,95").
void ExpectHeldTypingPutBack(CShopSettings* dialog, CCustomTextCtrl* field, const char* typed, const wxString& held,
                             const wxString& notice, const char* picture) {
    SCOPED_TRACE(typed);
    const wxString earlier = field->GetValue();
    field->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30)));
    field->SelectAll();
    ForgetFieldNotices();
    TypeKeyByKey(typed);
    EXPECT_EQ(held, field->GetValue());
    EXPECT_EQ(notice, ShownFieldNotice());
    wxUIActionSimulator().Char(WXK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() != field; }, std::chrono::seconds(30)));
    EXPECT_TRUE(PumpUntil([&] { return field->GetValue() == earlier; }, std::chrono::seconds(30)))
        << "left as " << field->GetValue();
    const wxString putBack = wxString::Format(_("%s. The earlier value is back"), notice);
    ASSERT_TRUE(PumpUntil([&] { return ShownFieldNotice() == putBack; }, std::chrono::seconds(30)))
        << "Tab said nothing; last said: " << LastFieldNotice();
    HandleTheQueue();
    EXPECT_EQ(wxString(), NoteMisplaced(dialog, field, FieldNoticeWindow()->GetScreenRect()));
    if (picture) test::ScreenshotAsShown(dialog, wxString::FromUTF8(picture));
    HideFieldNotice();
}

// Regional settings that group no thousands (C.UTF-8) and the English
// interface: the comma of "1,95" is refused, and the Minimum Charge left with
// Tab was 1.00.
class ShippingNoThousandsRegionTest : public ShippingRegionTest {
protected:
    ShippingNoThousandsRegionTest() : ShippingRegionTest(wxT("C.UTF-8")) {}
};

TEST_F(ShippingNoThousandsRegionTest, AnAmountCutShortByARefusedKeyIsNeverStored) {
    LoadSampleShop();
    SetStore([](StoreData& store) {
        store.defaultShipAmount = 495;
        store.defaultShipProd = 175;
    });
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsShippingPage* page = dialog->GetShippingPage();
        ASSERT_EQ(SHOPSETTINGS_SHIPPING, dialog->GetCurrentPage());
        const wxString comma = wxString::Format(_("Use %s for decimals"), wxT("."));
        ExpectHeldTypingPutBack(dialog, page->m_minimumCharge, "1,95", wxT("1"), comma,
                                "shipping-held-keys-put-back-c-region");
        ExpectHeldTypingPutBack(dialog, page->m_shippingPerProduct, "2.505", wxT("2.50"), _("At most two decimals"),
                                nullptr);
        // OK stops once on each amount put back, then takes them.
        for (int stop = 0; stop < 2; ++stop) {
            ClickOn(dialog->GetOkButton());
            EXPECT_TRUE(dialog->IsShown());
        }
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_SHIPPING);
    const StoreData store = Store();
    EXPECT_EQ(495, store.defaultShipAmount);
    EXPECT_EQ(175, store.defaultShipProd);
}

// Under French regional settings amounts are grouped with a narrow no-break
// space: the space bar types it, so "1 234,5" is no 1 and "12 500" no 12.
class ShippingFrenchRegionTest : public ShippingRegionTest {
protected:
    ShippingFrenchRegionTest() : ShippingRegionTest(wxT("fr_FR.UTF-8")) {}
};

TEST_F(ShippingFrenchRegionTest, TheSpaceBarGroupsThousandsInTheAmounts) {
    LoadSampleShop();
    const wxString narrow(wxUniChar(0x202F));
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsShippingPage* page = dialog->GetShippingPage();
        const struct {
            CCustomTextCtrl* field;
            const char* typed;
            wxString shown;
        } cases[] = {
            {page->m_minimumCharge, "1 234,5", wxT("1") + narrow + wxT("234,50")},
            {page->m_shippingPerProduct, "12 500", wxT("12") + narrow + wxT("500,00")},
            {page->m_optionAmounts[0], "2 000,25", wxT("2") + narrow + wxT("000,25")},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            c.field->SetFocus();
            ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == c.field; }, std::chrono::seconds(30)));
            c.field->SelectAll();
            // Key by key, the space with the space bar.
            EventsSeen released(c.field, wxEVT_KEY_UP);
            wxUIActionSimulator keys;
            for (const char* k = c.typed; *k; ++k) keys.Char(*k);
            ASSERT_TRUE(PumpUntil([&] { return released.count >= strlen(c.typed); }, std::chrono::seconds(30)));
            HandleTheQueue();
            EXPECT_EQ(wxString(), ShownFieldNotice());
            wxUIActionSimulator().Char(WXK_TAB);
            EXPECT_TRUE(PumpUntil([&] { return c.field->GetValue() == c.shown; }, std::chrono::seconds(30)))
                << c.field->GetValue();
        }
        test::Screenshot(dialog, wxT("shipping-space-groups-french-region"));
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_SHIPPING);
    const StoreData store = Store();
    EXPECT_EQ(123450, store.defaultShipAmount);
    EXPECT_EQ(1250000, store.defaultShipProd);
    EXPECT_EQ(200025, store.extraShippings[0].amount);
}

// "12 50" has a thousands group of two digits: the amount there was comes
// back with the rule that was broken, not a word about decimals the owner
// never typed; "1 234,567" (a third decimal refused) keeps it too.
TEST_F(ShippingFrenchRegionTest, AShortThousandsGroupIsToldForWhatItIs) {
    LoadSampleShop();
    SetStore([](StoreData& store) {
        store.defaultShipAmount = 495;
        store.defaultShipProd = 175;
    });
    m_scripts.Then([&](CShopSettings* dialog) {
        CShopSettingsShippingPage* page = dialog->GetShippingPage();
        CCustomTextCtrl* field = page->m_minimumCharge;
        const wxString earlier = field->GetValue();
        field->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30)));
        field->SelectAll();
        TypeKeyByKey("12 50");
        EXPECT_EQ(wxString(), ShownFieldNotice()) << "a group still short is no fault while typing";
        wxUIActionSimulator().Char(WXK_TAB);
        EXPECT_TRUE(PumpUntil([&] { return field->GetValue() == earlier; }, std::chrono::seconds(30)))
            << "left as " << field->GetValue();
        const wxString told = wxString::Format(_("%s. The earlier value is back"),
                                               _("A space separates thousands: three digits follow it"));
        ASSERT_TRUE(PumpUntil([&] { return ShownFieldNotice() == told; }, std::chrono::seconds(30)))
            << "last said: " << LastFieldNotice();
        HandleTheQueue();
        EXPECT_EQ(wxString(), NoteMisplaced(dialog, field, FieldNoticeWindow()->GetScreenRect()));
        test::ScreenshotAsShown(dialog, wxT("shipping-short-group-french-region"));
        HideFieldNotice();
        ExpectHeldTypingPutBack(dialog, page->m_shippingPerProduct, "1 234,567",
                                wxT("1") + wxString(wxUniChar(0x202F)) + wxT("234,56"), _("At most two decimals"),
                                nullptr);
        // OK stops once on each amount put back, then takes them.
        for (int stop = 0; stop < 2; ++stop) {
            ClickOn(dialog->GetOkButton());
            EXPECT_TRUE(dialog->IsShown());
        }
        ClickOn(dialog->GetOkButton());
    });
    Command(ID_MENU_SHIPPING);
    const StoreData store = Store();
    EXPECT_EQ(495, store.defaultShipAmount);
    EXPECT_EQ(175, store.defaultShipProd);
}

}  // namespace
}  // namespace test
}  // namespace vostrell
