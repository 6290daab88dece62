// The Payment and Server pages of the shop settings, opened from the main
// window's menu over the sample shop as the owner opens them; what OK stores
// is read back from the settings and the project.
#include "SampleShopFixture.h"

#include "DialogTestSupport.h"
#include "ShopSettingsByMenu.h"

#include "controls/CustomTextCtrlThreeClick.h"
#include "controls/ToolBarBook.h"
#include "dialogs/FTPSettingsDlg.h"
#include "dialogs/SilencedNotices.h"
#include "mainframe/FrameMenus.h"
#include "model/StoreData.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsPaymentPage.h"
#include "shopsettings/ShopSettingsServerPage.h"
#include "transfer/Protocol.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>

#include <algorithm>
#include <utility>

namespace vostrell {
namespace test {
namespace {

TEST(ServerPageRules, RemoteFolderGetsItsSlashes) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"shop", L"/shop/"}, {L"/www", L"/www/"}, {L"/", L"/"}, {L"", L"/"},
        {L"public_html/shop", L"/public_html/shop/"}, {L"/a/b/", L"/a/b/"},
    };
    for (const auto& c : cases) EXPECT_EQ(wxString(c.second), CShopSettingsServerPage::NormaliseRemoteFolder(c.first));
}

TEST(ServerPageRules, OtherIsKnownInEveryLanguageOfTheProgram) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"Other", true}, {L"Andere", true}, {L"Otro", true}, {L"other", false}, {L"1&1", false}, {L"", false},
    };
    for (const auto& [text, other] : cases)
        EXPECT_EQ(other, CShopSettingsServerPage::IsOtherProvider(text)) << wxString(text);
}

TEST(ServerPageRules, HostingProviderProposesItsShopFolder) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"1&1", L"/shop/"},         {L"FatCow", L"/htdocs/shop/"},       {L"HostGator", L"/httpdocs/shop/"},
        {L"Tilted", L"/home/var/www/shop/"}, {L"Yahoo!", L"/public_html/shop/"}, {L"The Planet", L"/shop/"},
    };
    for (const auto& c : cases) {
        wxString folder;
        EXPECT_TRUE(CShopSettingsServerPage::HostingProviderFolder(c.first, folder)) << c.first;
        EXPECT_EQ(wxString(c.second), folder) << c.first;
    }
    wxString folder = wxT("kept");
    for (const wchar_t* other : {L"Other", L"hostgator", L""})
        EXPECT_FALSE(CShopSettingsServerPage::HostingProviderFolder(other, folder)) << other;
    EXPECT_EQ(wxT("kept"), folder);
}

class PaymentServerPagesTest : public SampleShopFixture {
protected:
    void SetUp() override {
        SampleShopFixture::SetUp();
        LoadSampleShop();
    }
    // Opens the shop settings through a menu command of the frame; `body`
    // drives the dialog and must end it.
    void Open(int menuId, ModalScript& script, std::function<void(CShopSettings*)> body) {
        OpenShopSettingsByMenu(m_frame, menuId, script, std::move(body));
    }
    static ConfigVLO* Config() { return ConfigVLO::GetInstance(); }
    struct PayPal {
        wxString email, password, credentials, remotePath;
        bool enabled = false, giroPay = false;
        int currency = 0, server = -1;
    };
    static PayPal ReadPayPal() {
        PayPal p;
        EXPECT_TRUE(Config()->LoadPayPalSettings(p.email, p.password, p.credentials, p.enabled, p.currency, p.server,
                                                 p.remotePath, p.giroPay));
        return p;
    }
    static void WritePayPal(const PayPal& p) {
        ASSERT_TRUE(Config()->SavePayPalSettings(p.email, p.password, p.credentials, p.enabled, p.currency, p.server,
                                                 p.remotePath, p.giroPay));
    }
    static int StoreServer(const wxString& name) {
        ServerRecord record;
        record.Set(-1, name, name + wxT(".example"), wxT("owner"), wxT("pw"), PROTOCOL_FTP, true, wxString(),
                   wxString(), 21, wxString());
        return Config()->SaveServer(record);
    }
    static StoreData Project() {
        StoreData store;
        ProjectManager::GetInstance()->GetProject(store);
        return store;
    }
};

TEST_F(PaymentServerPagesTest, ServerAddedThroughMyServersIsStoredWherePublishingReadsIt) {
    ModalScript script;
    Open(ID_MENU_SERVER, script, [&](CShopSettings* dialog) {
        EXPECT_EQ(SHOPSETTINGS_SERVER, dialog->GetCurrentPage());
        CShopSettingsServerPage* page = dialog->GetServerPage();
        EXPECT_TRUE(page->IsShown());
        EXPECT_TRUE(page->m_serverList->IsListEmpty());
        // Ended with Cancel, the profiles dialog changes nothing on the page.
        page->m_remoteFolder->ChangeValue(wxT("/typed/"));
        script.Then([](wxDialog* shown) {
            auto* servers = dynamic_cast<FTPSettingsDlg*>(shown);
            ASSERT_NE(nullptr, servers);
            Click(servers->m_addButton);
            ClickId(servers, wxID_CANCEL);
        });
        Click(page->m_addEdit);
        EXPECT_TRUE(page->m_serverList->IsListEmpty());
        EXPECT_EQ(wxT("/typed/"), page->m_remoteFolder->GetRealValue());
        // The profiles dialog: Add, a nickname and an address typed, OK.
        script.Then([&](wxDialog* shown) {
            auto* servers = dynamic_cast<FTPSettingsDlg*>(shown);
            ASSERT_NE(nullptr, servers);
            PumpUntil([servers] { return servers->IsShownOnScreen(); }, std::chrono::seconds(30));
            Click(servers->m_addButton);
            if (TypeInto(servers->m_nickname, wxT("Garden host")) &&
                TypeInto(servers->m_server, wxT(" ftp://127.0.0.1 ")))
                PressKey(WXK_TAB);
            Click(servers->m_okButton);
        });
        Click(page->m_addEdit);
        ASSERT_EQ(1u, page->m_serverList->GetCount());
        EXPECT_EQ(0, page->m_serverList->GetSelection());
        // No folder kept for the new server yet: the usual one is proposed.
        EXPECT_EQ(wxT("/shop/"), page->m_remoteFolder->GetRealValue());
        Choose(page->m_hosting, wxT("HostGator"));
        EXPECT_EQ(wxT("/httpdocs/shop/"), page->m_remoteFolder->GetRealValue());
        test::Screenshot(dialog, wxT("ServerPage-English"));
        Click(dialog->GetOkButton());
    });
    const ServerRecordList servers = Config()->GetServers();
    ASSERT_EQ(1u, servers.size());
    EXPECT_EQ(wxT("Garden host"), servers[0].ServerName);
    EXPECT_EQ(wxT("127.0.0.1"), servers[0].Url);
    const PayPal settings = ReadPayPal();
    EXPECT_EQ(servers[0].IDServer, settings.server);
    EXPECT_EQ(wxT("/httpdocs/shop/"), settings.remotePath);
    const RemoteFavoriteRecord favourite =
        Config()->GetRemoteFavorite(CShopSettingsServerPage::FavouriteName(servers[0].IDServer));
    EXPECT_EQ(wxT("/httpdocs/shop/"), favourite.RemoteFolder);
    EXPECT_EQ(servers[0].IDServer, favourite.IDServer);
    EXPECT_EQ(wxT("HostGator"), Project().hostingProvider);
}

TEST_F(PaymentServerPagesTest, FolderShownFollowsTheServerAndAnEmptyOneAsksBeforeTheRoot) {
    const int kept = StoreServer(wxT("alpha"));
    const int bare = StoreServer(wxT("beta"));
    RemoteFavoriteRecord favourite;
    favourite.NickName = CShopSettingsServerPage::FavouriteName(kept);
    favourite.RemoteFolder = wxT("/www/");
    favourite.IDServer = kept;
    ASSERT_GE(Config()->SaveRemoteFavorite(favourite.NickName, favourite), 0);
    PayPal settings = ReadPayPal();
    settings.server = bare;
    settings.remotePath = wxT("/old/");
    WritePayPal(settings);
    StoreData store = Project();
    store.hostingProvider = wxT("Not A Listed Host");
    ProjectManager::GetInstance()->SetProject(store);

    ModalScript script;
    wxString question;
    EnterSeen enter;
    Open(ID_MENU_SERVER, script, [&](CShopSettings* dialog) {
        CShopSettingsServerPage* page = dialog->GetServerPage();
        // The chosen server keeps no folder: the field is empty, its hint shows.
        EXPECT_EQ(wxT("beta"), page->m_serverList->GetValue());
        EXPECT_TRUE(page->m_remoteFolder->GetRealValue().empty());
        EXPECT_TRUE(page->m_remoteFolder->IsSpecialTextShown());
        EXPECT_EQ(wxT("1&1"), page->m_hosting->GetValue());  // an unknown host leaves the list
        Choose(page->m_serverList, wxT("alpha"));
        EXPECT_EQ(wxT("/www/"), page->m_remoteFolder->GetRealValue());
        Choose(page->m_serverList, wxT("beta"));
        EXPECT_EQ(wxT("/shop/"), page->m_remoteFolder->GetRealValue());

        // An emptied folder: OK asks, No keeps the dialog open and stores
        // nothing; so does Enter pressed by habit (No has the focus).
        page->m_remoteFolder->ChangeValue(wxEmptyString);
        script.Then(Answer(wxNO, &question));
        Click(dialog->GetOkButton());
        EXPECT_TRUE(dialog->IsModal());
        EXPECT_EQ(wxT("/old/"), ReadPayPal().remotePath);
        script.Then(EnterByHabit(&enter));
        Click(dialog->GetOkButton());
        EXPECT_TRUE(dialog->IsModal());
        EXPECT_EQ(wxT("/old/"), ReadPayPal().remotePath);
        // Yes publishes into the root.
        script.Then(Answer(wxYES));
        Click(dialog->GetOkButton());
        EXPECT_FALSE(dialog->IsModal());
    });
    EXPECT_NE(wxNOT_FOUND, question.Find(_("root folder")));
    EXPECT_EQ(bare, ReadPayPal().server);
    EXPECT_EQ(wxT("/"), ReadPayPal().remotePath);
    EXPECT_EQ(wxT("/"), Config()->GetRemoteFavorite(CShopSettingsServerPage::FavouriteName(bare)).RemoteFolder);
    EXPECT_TRUE(enter.focusSeen) << "the question got no keyboard focus, so Enter could not be pressed in it";
    EXPECT_TRUE(enter.noFocused);
}

// OK stores the pages one after the other; when a step after the Server
// page's fails, the page takes back what it stored: also the folder
// favourite it made for a server that had none.
TEST_F(PaymentServerPagesTest, AFailedOkTakesBackTheFolderFavouriteItMade) {
    const int server = StoreServer(wxT("alpha"));
    const PayPal before = ReadPayPal();
    const wxString name = CShopSettingsServerPage::FavouriteName(server);
    ASSERT_TRUE(Config()->GetRemoteFavorite(name).NickName.empty());
    ModalScript script;
    Open(ID_MENU_SERVER, script, [&](CShopSettings* dialog) {
        CShopSettingsServerPage* page = dialog->GetServerPage();
        Choose(page->m_serverList, wxT("alpha"));
        page->m_remoteFolder->ChangeValue(wxT("/www/"));
        test::Screenshot(dialog, wxT("ServerPage-before-failed-ok"));
        // The page's share of OK, then a later step of it fails.
        StoreData store = Project();
        wxString error;
        ASSERT_TRUE(page->SavePage(store, error)) << error;
        ASSERT_TRUE(page->CommitPage(store, error)) << error;
        ASSERT_EQ(wxT("/www/"), Config()->GetRemoteFavorite(name).RemoteFolder);
        page->RevokePage();
        Click(dialog->GetCancelButton());
    });
    EXPECT_TRUE(Config()->GetRemoteFavorite(name).NickName.empty());
    EXPECT_EQ(before.server, ReadPayPal().server);
    EXPECT_EQ(before.remotePath, ReadPayPal().remotePath);
}

TEST_F(PaymentServerPagesTest, OtherHostNoticeFollowsItsSettingAndKeepsTheFolder) {
    for (bool warn : {true, false}) {
        ASSERT_TRUE(Config()->SetShowHostingWarnings(warn));
        ModalScript script;
        Open(ID_MENU_SERVER, script, [&](CShopSettings* dialog) {
            CShopSettingsServerPage* page = dialog->GetServerPage();
            page->m_remoteFolder->ChangeValue(wxT("/typed/"));
            if (warn) {
                script.Then([](wxDialog* shown) {
                    EXPECT_NE(nullptr, dynamic_cast<OtherHostingWarning*>(shown));
                    shown->EndModal(wxID_OK);
                });
            }
            Choose(page->m_hosting, _("Other"));
            EXPECT_EQ(wxT("/typed/"), page->m_remoteFolder->GetRealValue()) << warn;
            ClickId(dialog, wxID_CANCEL);
        });
    }
}

TEST_F(PaymentServerPagesTest, ExpressCheckoutWinsOverWebsitePaymentsWhenBothAreStored) {
    PayPal settings = ReadPayPal();
    settings.enabled = true;
    settings.giroPay = true;
    WritePayPal(settings);
    ASSERT_TRUE(Config()->SetPayPalWPSSettings(wxT("owner@example.com"), true));
    ModalScript script;
    Open(ID_MENU_PAYMENT, script, [&](CShopSettings* dialog) {
        EXPECT_EQ(SHOPSETTINGS_PAYMENT, dialog->GetCurrentPage());
        CShopSettingsPaymentPage* page = dialog->GetPaymentPage();
        EXPECT_TRUE(page->m_expressEnable->GetValue());
        EXPECT_FALSE(page->m_wpsEnable->GetValue());
        EXPECT_FALSE(page->m_wpsAccount->IsEnabled());
        EXPECT_FALSE(page->m_giroPay->IsShown());  // only offered in German
        Click(dialog->GetOkButton());
    });
    wxString account;
    bool wpsEnabled = true;
    ASSERT_TRUE(Config()->GetPayPalWPSSettings(account, wpsEnabled));
    EXPECT_FALSE(wpsEnabled);
    EXPECT_EQ(wxT("owner@example.com"), account);
    EXPECT_TRUE(ReadPayPal().enabled);
    EXPECT_TRUE(ReadPayPal().giroPay);  // written back although hidden
}

TEST_F(PaymentServerPagesTest, OnlyYesSwitchesTheOtherPayPalServiceOff) {
    // How the question is answered, and whether the box just ticked stays.
    struct Case {
        const char* how;
        std::function<void(wxDialog*)> answer;
        bool confirmed;
    };
    EnterSeen enter;
    const Case cases[] = {
        {"No", [](wxDialog* d) { d->EndModal(wxNO); }, false},
        {"Enter by habit: No has the focus", EnterByHabit(&enter), false},
        {"Escape", [](wxDialog* d) { SendKey(d, wxEVT_KEY_DOWN, WXK_ESCAPE); }, false},
        {"close box", [](wxDialog* d) { CloseBox(d); }, false},
        {"Yes", [](wxDialog* d) { d->EndModal(wxYES); }, true},
    };
    for (const Case& c : cases) {
        for (bool expressFirst : {true, false}) {
            ModalScript script;
            Open(ID_MENU_PAYMENT, script, [&](CShopSettings* dialog) {
                CShopSettingsPaymentPage* page = dialog->GetPaymentPage();
                wxCheckBox* first = expressFirst ? page->m_expressEnable : page->m_wpsEnable;
                wxCheckBox* second = expressFirst ? page->m_wpsEnable : page->m_expressEnable;
                Tick(page->m_expressEnable, false);
                Tick(page->m_wpsEnable, false);
                Tick(first, true);  // nothing else on: no question
                script.Then(c.answer);
                Tick(second, true);
                EXPECT_EQ(c.confirmed, second->GetValue()) << c.how;
                EXPECT_EQ(!c.confirmed, first->GetValue()) << c.how;
                EXPECT_EQ(page->m_expressEnable->GetValue(), page->m_expressUser->IsEnabled()) << c.how;
                EXPECT_EQ(page->m_wpsEnable->GetValue(), page->m_wpsAccount->IsEnabled()) << c.how;
                // Unticking never asks.
                Tick(page->m_expressEnable, false);
                Tick(page->m_wpsEnable, false);
                ClickId(dialog, wxID_CANCEL);
            });
        }
    }
    EXPECT_TRUE(enter.focusSeen) << "the question got no keyboard focus, so Enter could not be pressed in it";
    EXPECT_TRUE(enter.noFocused);
}

TEST_F(PaymentServerPagesTest, OkStoresTrimmedCredentialsAndTheCards) {
    ModalScript script;
    Open(ID_MENU_PAYMENT, script, [&](CShopSettings* dialog) {
        CShopSettingsPaymentPage* page = dialog->GetPaymentPage();
        Tick(page->m_expressEnable, true);
        page->m_expressUser->ChangeValue(wxT("  api-user \t"));
        page->m_expressPassword->ChangeValue(wxT(" api-pass "));
        page->m_expressSignature->ChangeValue(wxT("\nsig\n"));
        page->m_wpsAccount->ChangeValue(wxT(" owner@example.com "));
        Tick(page->m_googleEnable, true);
        page->m_googleId->ChangeValue(wxT(" gid "));
        page->m_googleKey->ChangeValue(wxT(" gkey "));
        Tick(page->m_authorizeEnable, true);
        page->m_authorizeUser->ChangeValue(wxT(" auser "));
        page->m_authorizeKey->ChangeValue(wxT(" akey "));
        Tick(page->m_authorizeTest, true);
        for (int i = 0; i < kCreditCardCount; ++i) page->m_cards[i]->SetValue(i == 0 || i == 7);
        // Another provider shows its panel and stores nothing by itself.
        Choose(page->m_provider, _("Authorize.Net"));
        EXPECT_TRUE(page->m_panels[PAYMENT_AUTHORIZE_NET]->IsShown());
        EXPECT_FALSE(page->m_panels[PAYMENT_WEBSITE_PAYMENTS]->IsShown());
        test::Screenshot(dialog, wxT("PaymentPage-Authorize-English"));
        Click(dialog->GetOkButton());
    });
    const PayPal settings = ReadPayPal();
    EXPECT_EQ(wxT("api-user"), settings.email);
    EXPECT_EQ(wxT("api-pass"), settings.password);
    EXPECT_EQ(wxT("sig"), settings.credentials);
    EXPECT_TRUE(settings.enabled);
    wxString account, id, key, user, transaction;
    bool wps = false, google = false, test = false, authorize = false;
    Config()->GetPayPalWPSSettings(account, wps);
    EXPECT_EQ(wxT(" owner@example.com "), account);  // stored as typed
    Config()->GetGoogleCheckoutSettings(id, key, google);
    EXPECT_EQ(wxT("gid"), id);
    EXPECT_EQ(wxT("gkey"), key);
    EXPECT_TRUE(google);
    Config()->GetAuthorizeNetSettings(user, transaction, test, authorize);
    EXPECT_EQ(wxT("auser"), user);
    EXPECT_EQ(wxT("akey"), transaction);
    EXPECT_TRUE(test);
    EXPECT_TRUE(authorize);
    const StoreData store = Project();
    for (int i = 0; i < kCreditCardCount; ++i) {
        ASSERT_EQ(1u, store.creditCards.count(i)) << i;
        EXPECT_EQ(i == 0 || i == 7, store.creditCards.at(i).accepted) << i;
    }
}

TEST_F(PaymentServerPagesTest, EveryHelpButtonShowsItsHelp) {
    ModalScript script;
    std::vector<wxString> captions;
    Open(ID_MENU_PAYMENT, script, [&](CShopSettings* dialog) {
        auto record = [&](const wxString& shot) {
            script.Then([&captions, shot](wxDialog* help) {
                captions.push_back(help->GetTitle());
                if (!shot.empty()) test::Screenshot(help, shot);
                help->EndModal(wxYES);
            });
        };
        CShopSettingsPaymentPage* payment = dialog->GetPaymentPage();
        for (int id : {ID_PAYMENT_WPS_HELP, ID_PAYMENT_EXPRESS_HELP, ID_PAYMENT_GOOGLE_HELP, ID_PAYMENT_AUTHORIZE_HELP}) {
            record(id == ID_PAYMENT_AUTHORIZE_HELP ? wxT("PaymentHelp-Authorize-English") : wxString());
            Click(payment->FindWindow(id));
        }
        dialog->ShowServerPage();
        record(wxT("ServerHelp-English"));
        Click(dialog->GetServerPage()->m_help);
        ClickId(dialog, wxID_CANCEL);
    });
    EXPECT_EQ((std::vector<wxString>{_("PayPal Website Payments Standard Help"), _("PayPal Express Checkout Help"),
                                     _("Google Checkout Help"), _("Authorize.Net Help"), _("Server Settings Help")}),
              captions);
}

// The colour painted inside a field, near its right end (where no text is).
wxColour PaintedInside(wxDialog* dialog, wxWindow* field) {
    const wxImage shot = test::Grab(dialog).ConvertToImage();
    const wxPoint at = dialog->ScreenToClient(field->GetScreenPosition()) +
                       wxPoint(field->GetSize().x - 12, field->GetSize().y / 2);
    return wxColour(shot.GetRed(at.x, at.y), shot.GetGreen(at.x, at.y), shot.GetBlue(at.x, at.y));
}

// A disabled field of a provider's white panel looks disabled (not white,
// as an enabled field is) until its service is enabled.
TEST_F(PaymentServerPagesTest, AServicesFieldsLookDisabledUntilItIsEnabled) {
    ModalScript script;
    Open(ID_MENU_PAYMENT, script, [&](CShopSettings* dialog) {
        CShopSettingsPaymentPage* page = dialog->GetPaymentPage();
        // As the page first shows a service that is not enabled.
        ASSERT_FALSE(page->m_wpsEnable->GetValue());
        ASSERT_FALSE(page->m_wpsAccount->IsEnabled());
        const wxColour shownDisabled = PaintedInside(dialog, page->m_wpsAccount);
        test::Screenshot(dialog, wxT("PaymentPage-AccountDisabled"));
        Tick(page->m_expressEnable, false);
        Tick(page->m_wpsEnable, true);
        PumpUntil(
            [&] { return page->m_wpsAccount->IsEnabled() && PaintedInside(dialog, page->m_wpsAccount) == *wxWHITE; },
            std::chrono::seconds(30));
        ASSERT_TRUE(page->m_wpsAccount->IsEnabled());
        const wxColour enabled = PaintedInside(dialog, page->m_wpsAccount);
        test::Screenshot(dialog, wxT("PaymentPage-AccountEnabled"));
        Tick(page->m_wpsEnable, false);
        PumpUntil(
            [&] {
                const wxColour colour = PaintedInside(dialog, page->m_wpsAccount);
                return std::max({colour.Red(), colour.Green(), colour.Blue()}) <= 245;
            },
            std::chrono::seconds(30));
        const wxColour disabled = PaintedInside(dialog, page->m_wpsAccount);
        EXPECT_EQ(*wxWHITE, enabled) << enabled.GetAsString().utf8_string();
        // Clearly darker than the white panel (the theme's own disabled
        // field is almost white: 250, 249, 248).
        for (const wxColour& colour : {shownDisabled, disabled})
            EXPECT_LE(std::max({colour.Red(), colour.Green(), colour.Blue()}), 245)
                << colour.GetAsString().utf8_string();
        ClickId(dialog, wxID_CANCEL);
    });
}

TEST_F(PaymentServerPagesTest, BothPagesInGermanAndSpanish) {
    StoreServer(wxT("Werkstatt"));
    CLanguageManager* languages = CLanguageManager::GetInstance();
    for (const wxString language : {wxT("German"), wxT("Spanish")}) {
        ASSERT_GE(languages->ChangeLanguage(language), 0) << language;
        PumpFor(std::chrono::milliseconds(100));
        ModalScript script;
        Open(ID_MENU_PAYMENT, script, [&](CShopSettings* dialog) {
            CShopSettingsPaymentPage* page = dialog->GetPaymentPage();
            EXPECT_EQ(language == wxT("German"), page->m_giroPay->IsShown());
            EXPECT_EQ(_("PayPal Website Payments Standard"), page->m_provider->GetValue());
            test::Screenshot(dialog, wxT("PaymentPage-") + language);
            dialog->ShowServerPage();
            test::Screenshot(dialog, wxT("ServerPage-") + language);
            const wxRect client(wxPoint(0, 0), dialog->GetClientSize());
            CShopSettingsServerPage* server = dialog->GetServerPage();
            // The sample shop's "Other", written in English, is still "Other".
            EXPECT_EQ(_("Other"), server->m_hosting->GetValue()) << language;
            // The folder's placeholder speaks the language and fits the field.
            wxString empty, hint;
            ASSERT_TRUE(server->m_remoteFolder->GetSpecialText(empty, hint));
            const wxString translated = _("The path to the folder on your server where you wish to upload your files.");
            EXPECT_EQ(translated, hint) << language;
            EXPECT_NE(wxT("The path to the folder on your server where you wish to upload your files."), hint);
            EXPECT_LE(server->m_remoteFolder->GetTextExtent(hint).x + 16, server->m_remoteFolder->GetClientSize().x)
                << language;
            for (wxWindow* w : {static_cast<wxWindow*>(server->m_addEdit), static_cast<wxWindow*>(server->m_hosting)})
                EXPECT_TRUE(client.Contains(wxRect(dialog->ScreenToClient(w->GetScreenPosition()), w->GetSize())))
                    << language;
            ClickId(dialog, wxID_CANCEL);
        });
    }
    ASSERT_GE(languages->ChangeLanguage(wxT("English")), 0);
    ModalScript script;
    Open(ID_MENU_PAYMENT, script, [&](CShopSettings* dialog) {
        test::Screenshot(dialog, wxT("PaymentPage-English"));
        ClickId(dialog, wxID_CANCEL);
    });
}

}  // namespace
}  // namespace test
}  // namespace vostrell
