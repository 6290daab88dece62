// The round a new shop owner makes, through the real windows only: a new
// shop set up in Shop Settings (name, logo, currency, theme, PayPal,
// shipping, a server on this machine's FTP server), a catalogue typed into
// the item list, the properties and the detail view, a page of the shop's
// own, undo and redo, Save As, close and reopen from Recent Shops, preview in
// headless Chromium, publish and buy in the live shop under `php -S`, a price
// changed and published again, and the workbook exported and read back.
// Every action is a key, a click, a menu command, typed text or an answered
// dialog; the model is only read, for the checks. A picture of every step is
// kept in artifacts/.
#include "FrameAnswers.h"
#include "PeerServerRecords.h"
#include "SampleShopFixture.h"

#include "DialogTestSupport.h"
#include "TaxesTestSupport.h"

#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "controls/CustomTextCtrlThreeClick.h"
#include "controls/ToolBarBook.h"
#include "dialogs/FTPSettingsDlg.h"
#include "controls/PasswordCtrl.h"
#include "dialogs/GaugeDialog.h"
#include "dialogs/OwnerQuestionsDialog.h"
#include "dialogs/SilencedNotices.h"
#include "dialogs/WarningDialog.h"
#include "generator/WebManager.h"
#include "mainframe/FrameMenus.h"
#include "model/CategoriesManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "richtext/RichEditorView.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsIds.h"
#include "shopsettings/ShopSettingsPaymentPage.h"
#include "shopsettings/ShopSettingsServerPage.h"
#include "shopsettings/ShopSettingsShippingPage.h"
#include "shopsettings/ShopSettingsTaxesPage.h"
#include "shopsettings/ShopSettingsThemesPage.h"
#include "shopsettings/TaxLocationsDlg.h"
#include "shopsettings/TaxesGrid.h"
#include "shopsettings/ShopSettingsYourShopPage.h"
#include "transfer/Protocol.h"
#include "views/CategoryPanel.h"
#include "views/CollapsableHeaderForVLO.h"
#include "views/DescriptionEditor.h"
#include "views/ImageSlots.h"
#include "views/ProductDetail.h"
#include "views/StaticPage.h"

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textdlg.h>
#include <wx/tokenzr.h>
#include <wx/treectrl.h>

#include <deque>
#include <functional>
#include <map>
#include <set>

namespace vostrell {
namespace test {
namespace {

// Every modal dialog of the walk, answered in the order it shows: a reply
// answers at once; a drive runs inside the dialog's own modal loop and must
// end it. A dialog nobody expected fails the walk, naming itself.
class Modals : public wxModalDialogHook {
public:
    using Reply = std::function<int(wxDialog*)>;
    using Drive = std::function<void(wxDialog*)>;
    Modals() { Register(); }
    ~Modals() override {
        Unregister();
        EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " dialogs expected but not shown";
    }
    void Answer(Reply reply) { m_steps.push_back({std::move(reply), nullptr}); }
    void Then(Drive drive) { m_steps.push_back({nullptr, std::move(drive)}); }
    // The program's message box answered with a button; its text kept.
    void Warning(int answer, wxString* shown = nullptr, bool tick = false) {
        Answer([=](wxDialog* dialog) {
            auto* box = dynamic_cast<WarningDialog*>(dialog);
            EXPECT_NE(nullptr, box) << "a message box expected, shown: " << Describe(dialog);
            if (!box) return int(wxID_CANCEL);
            if (shown) *shown = box->m_messageText->GetLabelText();
            if (tick) box->m_dontShowAgain->SetValue(true);
            return answer;
        });
    }
    // The toolkit's one-line question answered with a text.
    void Text(const wxString& typed) {
        Answer([typed](wxDialog* dialog) {
            auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog);
            EXPECT_NE(nullptr, entry) << "a text question expected, shown: " << Describe(dialog);
            if (!entry) return int(wxID_CANCEL);
            entry->SetValue(typed);
            return int(wxID_OK);
        });
    }
    size_t Left() const { return m_steps.size(); }

    static std::string Describe(wxDialog* dialog) {
        wxString text = dialog->GetTitle();
        if (auto* box = dynamic_cast<WarningDialog*>(dialog)) text += wxT(": ") + box->m_messageText->GetLabelText();
        return std::string(text.utf8_str());
    }

protected:
    int Enter(wxDialog* dialog) override {
        if (m_steps.empty()) {
            ADD_FAILURE() << "an unexpected dialog: " << Describe(dialog);
            return dynamic_cast<WarningDialog*>(dialog) ? wxYES : wxID_CANCEL;
        }
        Step step = m_steps.front();
        m_steps.pop_front();
        if (step.reply) return step.reply(dialog);
        wxTheApp->CallAfter([step, dialog] {
            PumpFor(std::chrono::milliseconds(200));
            step.drive(dialog);
            if (dialog->IsModal()) {
                ADD_FAILURE() << "the script left the dialog open: " << Describe(dialog);
                dialog->EndModal(wxID_CANCEL);
            }
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    struct Step {
        Reply reply;
        Drive drive;
    };
    std::deque<Step> m_steps;
};

void Pump(int ms) { PumpFor(std::chrono::milliseconds(ms)); }

// A real click in the middle of a window (or at a point of it).
void ClickOn(wxWindow* window, bool twice = false, wxPoint at = wxDefaultPosition) {
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(window->IsShownOnScreen()) << window->GetName();
    if (at == wxDefaultPosition) at = wxPoint(window->GetSize().x / 2, window->GetSize().y / 2);
    wxUIActionSimulator mouse;
    mouse.MouseMove(window->GetScreenPosition() + at);
    Pump(60);
    if (twice)
        mouse.MouseDblClick();
    else
        mouse.MouseClick();
    Pump(250);
}

// Typed as on a US keyboard: the simulator has no key for '@', which is
// Shift+2 there.
void TypeKeys(const wxString& text) {
    wxUIActionSimulator keys;
    wxStringTokenizer parts(text, wxT("@"), wxTOKEN_RET_EMPTY_ALL);
    bool first = true;
    while (parts.HasMoreTokens()) {
        if (!first) keys.Char('2', wxMOD_SHIFT);
        first = false;
        const wxString part = parts.GetNextToken();
        if (!part.empty()) keys.Text(part.utf8_str());
    }
}

// The field given the focus, its text selected and replaced by typing.
void Type(wxWindow* field, const wxString& text) {
    ASSERT_NE(nullptr, field);
    field->SetFocus();
    PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30));
    // GTK reports the focus late; a field with a hint puts its text in
    // when it hears of it.
    Pump(150);
    auto* entry = dynamic_cast<wxTextCtrl*>(field);
    if (entry) entry->SelectAll();
    TypeKeys(text);
    Pump(200);
    if (entry && !dynamic_cast<tbPasswordCtrl*>(field)) {
        EXPECT_EQ(text, entry->GetValue()) << "typed into " << field->GetName() << ", focus on "
                                           << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : wxString("nothing"));
    }
}

void Key(int key, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator keys;
    keys.Char(key, modifiers);
    Pump(300);
}

// A click on a tab of the shop settings' book.
void ClickTab(CShopSettings* dialog, int page) {
    const ToolBarBookPage* record = dialog->GetBook()->GetPageRecord(page);
    ASSERT_NE(nullptr, record);
    ClickOn(record->button);
    ASSERT_EQ(page, dialog->GetCurrentPage());
}

// Opens what the program hands to the browser in headless Chromium, which
// keeps a picture of the page (off the network, a fresh profile each time).
class HeadlessChromium : public IBrowserLauncher {
public:
    std::vector<wxString> opened;
    wxString nextPicture;  // where the next page's picture goes
    long StartBrowser(const std::vector<wxString>& argv) override {
        ADD_FAILURE() << "a named browser was started: " << (argv.empty() ? std::string() : argv[0].utf8_string());
        return -1;
    }
    bool OpenDefaultBrowser(const wxString& url) override {
        opened.push_back(url);
        if (nextPicture.empty()) return true;
        TempDir profile;
        const wxString command = wxString(wxT(VOSTRELL_CHROMIUM)) +
                                 wxT(" --headless --no-sandbox --disable-gpu --no-first-run "
                                     "--disable-background-networking --disable-component-update --disable-sync "
                                     "--hide-scrollbars --window-size=1280,900 --user-data-dir=") +
                                 profile.Path() + wxT(" --screenshot=") + nextPicture + wxT(" ") + url;
        wxArrayString output, errors;
        const long code = wxExecute(command, output, errors, wxEXEC_SYNC);
        EXPECT_EQ(0, code) << command.utf8_string();
        EXPECT_TRUE(wxFileName::FileExists(nextPicture)) << command.utf8_string();
        nextPicture.clear();
        return code == 0;
    }
};

// Every file under a folder, relative to it, with its bytes.
std::map<wxString, std::string> FilesUnder(const wxString& folder) {
    std::map<wxString, std::string> files;
    wxArrayString paths;
    wxDir::GetAllFiles(folder, &paths, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& path : paths) {
        wxFFile file(path, wxT("rb"));
        std::string bytes;
        if (file.IsOpened()) {
            bytes.resize(file.Length());
            if (!bytes.empty()) file.Read(&bytes[0], bytes.size());
        }
        files[path.Mid(folder.length() + 1)] = bytes;
    }
    return files;
}

wxString Artifacts() {
    const wxString folder = wxGetCwd() + wxT("/artifacts");
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    return folder;
}

class OwnerRoundTest : public SampleShopFixture {
protected:
    void SetUp() override {
        const wxString why = PeerServers::Get().Unavailable(PeerServers::FTP);
        if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
        SampleShopFixture::SetUp();
        m_questions.SetParent(m_frame);
        CCore::GetInstance()->SetOwnerQuestions(&m_questions);
        SetFileChooser(&m_chooser);
        m_target = MakePeerTarget(PeerServers::FTP, PROTOCOL_FTP, wxT("owner-round"));
    }
    void TearDown() override {
        SetFileChooser(nullptr);
        if (WebManager* web = WebManager::GetInstance()) web->SetBrowserLauncher(nullptr);
        SampleShopFixture::TearDown();
    }

    // A key pressed while the item list has the focus, as over the window.
    void Press(int key, int modifiers = wxMOD_NONE) {
        m_frame->Raise();
        m_frame->m_pItemListWindow->SetFocus();
        Pump(80);
        Key(key, modifiers);
    }
    // A menu item chosen (the items without a key).
    void Menu(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
        Pump(200);
    }
    // A click on a tab of the properties ("Basic Info", "More Options").
    void ShowPropertiesPage(int page) {
        wxNotebook* notebook = m_frame->m_pPropertiesNotebook;
        if (notebook->GetSelection() == page) return;
        wxPoint at(-1, -1);
        for (int y = 2; y < 60 && at.x < 0; y += 3)
            for (int x = 2; x < notebook->GetSize().x && at.x < 0; x += 5)
                if (notebook->HitTest(wxPoint(x, y)) == page) at = wxPoint(x + 10, y + 6);
        ASSERT_GE(at.x, 0) << "no tab " << page;
        ClickOn(notebook, false, at);
        ASSERT_EQ(page, notebook->GetSelection());
    }

    static StoreData Store() {
        StoreData store;
        ProjectManager::GetInstance()->GetProject(store);
        return store;
    }
    static std::vector<int32_t> GroupOrder() {
        std::list<int32_t> order;
        CCategoriesManager::GetInstance()->GetCategoriesOrder(order);
        return std::vector<int32_t>(order.begin(), order.end());
    }
    static ProductData Stored(int32_t group, int32_t id) {
        ProductData product;
        EXPECT_GE(CProductManager::GetInstance()->GetProduct(group, id, product), 0);
        return product;
    }
    // Everything the owner typed, as the model holds it, for comparing the
    // shop before and after saving and reopening.
    static std::vector<wxString> Catalogue() {
        std::vector<wxString> lines;
        std::map<int32_t, CategoryData> groups;
        CCategoriesManager::GetInstance()->GetAllCategories(groups);
        for (int32_t group : GroupOrder()) {
            lines.push_back(wxT("group ") + groups[group].label);
            for (int32_t id : ProductsOf(group)) {
                const ProductData p = Stored(group, id);
                wxString options;
                for (const wxString& value : p.option1List) options += value + wxT(",");
                lines.push_back(wxString::Format(wxT("%s | %s | %lld | %lld | %s: %s | %s | %d"), p.mainHeader,
                                                 p.secondaryHeader, (long long)p.price, (long long)p.discount,
                                                 p.option1, options, p.fullDescription, int(p.images[0].isSet)));
            }
        }
        PagesOrder pages;
        CPagesManager::GetInstance()->GetOrderedPages(pages);
        for (const auto& entry : pages) {
            PageData page(PAGE_TYPE_STATICPAGE, wxString(), wxString(), wxString(), wxString(), wxString());
            CPagesManager::GetInstance()->GetPage(entry.first, page);
            lines.push_back(wxT("page ") + page.name + wxT(" | ") + page.content);
        }
        const StoreData store = Store();
        lines.push_back(wxT("shop ") + store.name + wxT(" | ") + store.style + wxT(" | ") +
                        wxString::Format(wxT("%d"), store.currency));
        return lines;
    }

    // ---- Step 1: a new shop and its settings ----------------------------------------------

    void NewShopAndItsSettings();
    // ---- Step 2: the catalogue ------------------------------------------------------------
    void TheCatalogue();
    void RenameGroup(int32_t group, const wxString& label);
    int32_t AddGroup(const wxString& label);
    int32_t AddProduct(int32_t group, const wxString& title, const wxString& summary, const wxString& price);
    void ThePictureAndTheDescription(int32_t group, int32_t product);
    void AboutUsPage();
    void ATaxRateForOneLocation();
    // ---- Step 3: undo, redo, Save As, close, reopen ------------------------------------------
    void UndoRedoSaveCloseReopen();

    // ---- Step 4: preview ------------------------------------------------------------------------
    void Preview();
    // ---- Steps 5 and 6: publish, buy in the live shop, publish a changed price ------------------
    CVLOGaugeDlg* Progress() { return m_frame->m_pGaugeDialog; }
    std::vector<wxString> ProgressLines() {
        std::vector<wxString> lines;
        for (long i = 0; i < Progress()->m_messageList->GetItemCount(); ++i)
            lines.push_back(Progress()->m_messageList->GetItemText(i));
        return lines;
    }
    std::string Joined(const std::vector<wxString>& lines) {
        std::string text;
        for (const wxString& line : lines) text += line.utf8_string() + "\n";
        return text;
    }
    std::set<wxString> Uploaded() {
        std::set<wxString> names;
        for (const wxString& line : ProgressLines())
            if (line.StartsWith(wxT("Uploaded file: "))) {
                // "ftp://host/<remote folder>/<path>": the path in the shop's folder.
                const wxString url = line.Mid(15);
                const int at = url.Find(m_target.record.remoteDir);
                names.insert(at == wxNOT_FOUND ? url : url.Mid(at + m_target.record.remoteDir.length()));
            }
        return names;
    }
    // Publish pressed; the progress followed until it ends with `ending`.
    void Publish(const wxString& ending, const wxString& picture);
    void PressProgressOk();
    wxString GeneratedServerSite();
    void ServerHoldsTheGeneratedSite();
    void PublishAndBuy();
    void ChangeAPriceAndPublishAgain();
    // ---- Step 7: the workbook -------------------------------------------------------------------
    void ExportTheWorkbook();

    WarningDialogQuestions m_questions;
    HeadlessChromium m_browser;
    ScriptedChooser m_chooser;
    Modals m_modals;
    PeerTarget m_target;
    TempDir m_saveDir, m_pictures;
    int32_t m_roses = -1, m_tools = -1;
    int32_t m_redRose = -1, m_whiteRose = -1, m_shears = -1;
};

void OwnerRoundTest::NewShopAndItsSettings() {
    // No shop yet: File > New, and nothing to keep of the empty one.
    m_modals.Warning(wxNO);
    Press('n', wxMOD_CONTROL);
    ASSERT_TRUE(Store().projectPath.empty());

    // A logo of the owner's, to be chosen in the dialog.
    wxImage logo(180, 60);
    logo.SetRGB(wxRect(0, 0, 180, 60), 40, 120, 60);
    logo.SetRGB(wxRect(20, 15, 140, 30), 250, 240, 200);
    const wxString logoFile = m_pictures.File(wxT("garden-logo.png"));
    ASSERT_TRUE(logo.SaveFile(logoFile, wxBITMAP_TYPE_PNG));
    m_chooser.answers.push_back(logoFile);
    bool profileTyped = false;
    m_modals.Then([&](wxDialog* shown) {
        auto* dialog = dynamic_cast<CShopSettings*>(shown);
        ASSERT_NE(nullptr, dialog) << Modals::Describe(shown);
        CShopSettingsYourShopPage* shop = dialog->GetYourShopPage();
        Type(shop->m_shopNameText, wxT("Test Garden"));
        ClickOn(shop->m_logoButton);
        Choose(shop->m_currencyCombo, shop->m_currencyCombo->GetString(1));  // euro
        test::Screenshot(dialog, wxT("01-settings-your-shop"));

        ClickTab(dialog, SHOPSETTINGS_THEMES);
        CShopSettingsThemesPage* themes = dialog->GetThemesPage();
        wxTreeCtrl* tree = themes->m_styleTree;
        wxTreeItemIdValue cookie;
        wxTreeItemId meadow;
        for (wxTreeItemId group = tree->GetFirstChild(tree->GetRootItem(), cookie); group.IsOk();
             group = tree->GetNextChild(tree->GetRootItem(), cookie))
            if (tree->GetItemText(group) == wxT("Meadow")) meadow = group;
        ASSERT_TRUE(meadow.IsOk());
        wxRect box;
        ASSERT_TRUE(tree->GetBoundingRect(meadow, box, true));
        ClickOn(tree, false, box.GetPosition() + wxPoint(5, box.height / 2));
        EXPECT_EQ(wxT("Meadow"), themes->GetSelectedStyleName());
        test::Screenshot(dialog, wxT("01-settings-themes"));

        ClickTab(dialog, SHOPSETTINGS_PAYMENT);
        CShopSettingsPaymentPage* payment = dialog->GetPaymentPage();
        Choose(payment->m_provider, _("PayPal Website Payments Standard"));
        ClickOn(payment->m_wpsEnable);
        EXPECT_TRUE(payment->m_wpsEnable->GetValue());
        Type(payment->m_wpsAccount, wxT("owner@testgarden.example"));
        test::Screenshot(dialog, wxT("01-settings-payment"));

        ClickTab(dialog, SHOPSETTINGS_SHIPPING);
        CShopSettingsShippingPage* shipping = dialog->GetShippingPage();
        Type(shipping->m_defaultName, wxT("Parcel"));
        Type(shipping->m_minimumCharge, wxT("4.50"));
        Type(shipping->m_shippingPerProduct, wxT("1.25"));
        test::Screenshot(dialog, wxT("01-settings-shipping"));

        ClickTab(dialog, SHOPSETTINGS_SERVER);
        CShopSettingsServerPage* server = dialog->GetServerPage();
        m_modals.Then([&](wxDialog* shownServers) {
            auto* servers = dynamic_cast<FTPSettingsDlg*>(shownServers);
            ASSERT_NE(nullptr, servers) << Modals::Describe(shownServers);
            ClickOn(servers->m_addButton);
            const ServerRecord& peer = m_target.record;
            Type(servers->m_nickname, wxT("Garden host"));
            Type(servers->m_server, peer.Url);
            Type(servers->m_user, peer.ServerUser);
            // A new profile keeps its password unless the owner unticks the box.
            EXPECT_TRUE(servers->m_rememberPassword->GetValue());
            Type(servers->m_password, peer.ServerPass);
            if (!servers->IsOptionsShown()) ClickOn(servers->m_moreOptions);
            servers->m_port->SetFocus();
            Pump(100);
            servers->m_port->SetValue(peer.port);
            wxSpinEvent spun(wxEVT_SPINCTRL, servers->m_port->GetId());
            spun.SetEventObject(servers->m_port);
            spun.SetPosition(peer.port);
            servers->m_port->GetEventHandler()->ProcessEvent(spun);
            Key(WXK_TAB);
            profileTyped = servers->m_nickname->GetValue() == wxT("Garden host");
            test::Screenshot(servers, wxT("01-server-profile"));
            ClickOn(servers->m_okButton);
        });
        ClickOn(server->m_addEdit);
        EXPECT_EQ(1u, server->m_serverList->GetCount());
        Type(server->m_remoteFolder, m_target.record.remoteDir);
        Key(WXK_TAB);
        test::Screenshot(dialog, wxT("01-settings-server"));
        ClickOn(dialog->GetOkButton());
    });
    Press('u', wxMOD_CONTROL);
    ASSERT_EQ(0u, m_modals.Left());
    ASSERT_TRUE(profileTyped);

    const StoreData store = Store();
    EXPECT_EQ(wxT("Test Garden"), store.name);
    EXPECT_EQ(wxT("Meadow"), store.style);
    EXPECT_EQ(1, store.currency);
    EXPECT_TRUE(store.logo.IsOk());
    const ServerRecordList servers = ConfigVLO::GetInstance()->GetServers();
    ASSERT_EQ(1u, servers.size());
    EXPECT_EQ(m_target.record.Url, servers[0].Url);
    EXPECT_EQ(m_target.record.port, servers[0].port);
    EXPECT_EQ(m_target.record.ServerUser, servers[0].ServerUser);
    wxString account;
    bool wps = false;
    ConfigVLO::GetInstance()->GetPayPalWPSSettings(account, wps);
    EXPECT_EQ(wxT("owner@testgarden.example"), account);
    EXPECT_TRUE(wps);
    EXPECT_TRUE(m_frame->GetTitle().EndsWith(wxT("Test Garden"))) << m_frame->GetTitle();
    Screenshot(wxT("01-new-shop"));
}

void OwnerRoundTest::RenameGroup(int32_t group, const wxString& label) {
    CCategory* panel = m_frame->m_pCategoriesCollection->GetPanel(group);
    ASSERT_NE(nullptr, panel);
    CCollapsableHeaderForVLO* header = panel->GetPane()->GetHeader();
    ClickOn(header->GetLabelText(), false, wxPoint(10, header->GetLabelText()->GetSize().y / 2));
    ASSERT_TRUE(header->IsLabelFieldShown());
    Type(header->GetLabelField(), label);
    Key(WXK_RETURN);
    std::map<int32_t, CategoryData> all;
    CCategoriesManager::GetInstance()->GetAllCategories(all);
    EXPECT_EQ(label, all[group].label);
}

int32_t OwnerRoundTest::AddGroup(const wxString& label) {
    const std::vector<int32_t> before = GroupOrder();
    Press('g', wxMOD_CONTROL);
    const std::vector<int32_t> after = GroupOrder();
    EXPECT_EQ(before.size() + 1, after.size());
    if (after.size() != before.size() + 1) return -1;
    const int32_t added = after.back();
    CCategory* panel = m_frame->m_pCategoriesCollection->GetPanel(added);
    EXPECT_NE(nullptr, panel);
    if (!panel) return -1;
    CCustomTextCtrl* field = panel->GetPane()->GetHeader()->GetLabelField();
    EXPECT_TRUE(panel->GetPane()->GetHeader()->IsLabelFieldShown());
    Type(field, label);
    Key(WXK_RETURN);
    std::map<int32_t, CategoryData> all;
    CCategoriesManager::GetInstance()->GetAllCategories(all);
    EXPECT_EQ(label, all[added].label);
    return added;
}

int32_t OwnerRoundTest::AddProduct(int32_t group, const wxString& title, const wxString& summary,
                                   const wxString& price) {
    // A click on the group's header picks the group the product goes into.
    CCategory* panel = m_frame->m_pCategoriesCollection->GetPanel(group);
    EXPECT_NE(nullptr, panel);
    if (!panel) return -1;
    ClickOn(panel->GetPane()->GetHeader(), false, wxPoint(260, 12));
    const std::vector<int32_t> before = ProductsOf(group);
    int32_t added = -1;
    // A group named a moment ago brings its first, blank product; the next
    // one is added with Ctrl+I.
    int32_t blank = 0;
    CProductManager::GetInstance()->GetEmptyProductSize(group, blank);
    if (blank > 0) added = before.back();
    if (added < 0) {
        Press('i', wxMOD_CONTROL);
        const std::vector<int32_t> after = ProductsOf(group);
        EXPECT_EQ(before.size() + 1, after.size()) << title;
        if (after.size() != before.size() + 1) return -1;
        for (int32_t id : after)
            if (std::find(before.begin(), before.end(), id) == before.end()) added = id;
    }
    // The new thumbnail chosen; its properties typed.
    CProduct* thumbnail = Thumbnail(group, added);
    EXPECT_NE(nullptr, thumbnail);
    if (!thumbnail) return -1;
    ClickOn(thumbnail, false, wxPoint(thumbnail->GetSize().x / 2, 40));
    ShowPropertiesPage(0);
    ClickOn(m_frame->m_pTitleText);
    Type(m_frame->m_pTitleText, title);
    Key(WXK_TAB);
    Type(m_frame->m_pShortDescriptionText, summary);
    Key(WXK_TAB);
    Type(m_frame->m_pRetailPriceText, price);
    Key(WXK_TAB);
    EXPECT_EQ(title, Stored(group, added).mainHeader);
    return added;
}

void OwnerRoundTest::ThePictureAndTheDescription(int32_t group, int32_t product) {
    CProduct* thumbnail = Thumbnail(group, product);
    ASSERT_NE(nullptr, thumbnail);
    ClickOn(thumbnail, false, wxPoint(thumbnail->GetSize().x / 2, 40));
    Press('d', wxMOD_CONTROL);
    ASSERT_EQ(1, m_frame->m_pItemNotebook->GetSelection());
    CProductDetail* detail = m_frame->m_pProductDetail;

    // The picture: a double click on the large slot, the file chosen.
    wxImage rose(400, 300);
    rose.SetRGB(wxRect(0, 0, 400, 300), 235, 245, 235);
    rose.SetRGB(wxRect(150, 80, 100, 100), 200, 20, 40);
    rose.SetRGB(wxRect(195, 180, 10, 110), 30, 120, 40);
    const wxString file = m_pictures.File(wxT("red-rose.png"));
    ASSERT_TRUE(rose.SaveFile(file, wxBITMAP_TYPE_PNG));
    m_chooser.answers.push_back(file);
    CImageProduct* slot = detail->GetImageStrip()->GetSlots()[0];
    ClickOn(slot, true);
    EXPECT_TRUE(Stored(group, product).images[0].isSet);

    // The description: typed, one word made bold, one made a link.
    auto* view = dynamic_cast<CRichDescriptionEditor*>(detail->GetEditor());
    ASSERT_NE(nullptr, view);
    CustomRichEditorControl* editor = view->GetEditor();
    ClickOn(editor);
    editor->SelectAll();
    wxUIActionSimulator keys;
    keys.Text("A fragrant climbing rose. See our care guide.");
    PumpUntil([editor] { return editor->GetValue().EndsWith(wxT("guide.")); }, std::chrono::seconds(30));
    ASSERT_EQ(wxT("A fragrant climbing rose. See our care guide."), editor->GetValue());
    // A word selected (as a drag over it does), then the tool clicked.
    CRichEditorToolbar* tools = view->GetToolbar();
    editor->SetSelection(2, 10);  // "fragrant"
    ClickToolAt(tools, tools->GetToolPos(CRichEditorToolbar::ID_BOLD));
    editor->SetSelection(34, 44);  // "care guide"
    m_modals.Text(wxT("https://testgarden.example/care"));
    ClickToolAt(tools, tools->GetToolPos(CRichEditorToolbar::ID_URL_ADD));
    ASSERT_EQ(0u, m_modals.Left());
    // Leaving the editor writes the description.
    ClickOn(m_frame->m_pTitleText);
    const wxString written = Stored(group, product).fullDescription;
    EXPECT_TRUE(written.Contains(wxT("font-weight:bold"))) << written;
    EXPECT_TRUE(written.Contains(wxT("href=\"https://testgarden.example/care\""))) << written;
    Screenshot(wxT("02-product-detail"));
    Press('l', wxMOD_CONTROL);
}

void OwnerRoundTest::AboutUsPage() {
    Press('r', wxMOD_CONTROL);
    ASSERT_TRUE(m_frame->m_pPagesSplitter->IsShown());
    {
        m_modals.Text(wxT("About Us"));
        ClickOn(m_frame->m_pPageAddBitmap, false, wxPoint(8, 8));
    }
    const int row = m_frame->m_pPagesListBox->GetSelection();
    ASSERT_EQ(wxT("About Us"), m_frame->m_pPagesListBox->GetString(row));
    auto* page = dynamic_cast<CStaticPage*>(m_frame->m_pPagesNotebook->GetPage(row));
    ASSERT_NE(nullptr, page);
    CustomRichEditorControl* editor = page->GetEditorView()->GetEditor();
    ClickOn(editor);
    editor->SelectAll();
    wxUIActionSimulator keys;
    keys.Text("Test Garden grows roses in the valley since 2001.");
    PumpUntil([editor] { return editor->GetValue().EndsWith(wxT("2001.")); }, std::chrono::seconds(30));
    EXPECT_EQ(wxT("Test Garden grows roses in the valley since 2001."), editor->GetValue());
    Screenshot(wxT("02-about-us-page"));
    // Back to the products.
    Press('r', wxMOD_CONTROL);
}

void OwnerRoundTest::ATaxRateForOneLocation() {
    bool typed = false;
    m_modals.Then([&](wxDialog* shown) {
        auto* dialog = dynamic_cast<CShopSettings*>(shown);
        ASSERT_NE(nullptr, dialog) << Modals::Describe(shown);
        ASSERT_EQ(SHOPSETTINGS_TAXES, dialog->GetCurrentPage());
        TaxesGrid* grid = dialog->GetTaxesPage()->GetTaxesGrid();
        // Every location shown, the untaxed ones too.
        ClickCentre(dialog->GetTaxesPage()->GetShowAllButton());
        // "Add Location": the locations dialog, a location typed into its question.
        m_modals.Then([&](wxDialog* shownLocations) {
            auto* locations = dynamic_cast<TaxLocationsDlg*>(shownLocations);
            ASSERT_NE(nullptr, locations) << Modals::Describe(shownLocations);
            m_modals.Then([](wxDialog* ask) {
                auto* entry = dynamic_cast<wxTextEntryDialog*>(ask);
                ASSERT_NE(nullptr, entry) << Modals::Describe(ask);
                for (wxWindow* child : entry->GetChildren())
                    if (dynamic_cast<wxTextCtrl*>(child)) Type(child, wxT("Bavaria"));
                ClickOn(entry->FindWindow(wxID_OK));
            });
            ClickCentre(locations->GetAddIcon());
            EXPECT_EQ((std::vector<wxString>{wxT("Bavaria"), wxT("International")}), locations->GetLocations());
            ClickOn(locations->FindWindow(wxID_OK));
        });
        const wxRect last = grid->CellToRect(grid->GetNumberRows() - 1, 0);
        int y = 0;
        grid->CalcScrolledPosition(0, last.y + last.height / 2, nullptr, &y);
        ClickAt(grid->GetGridRowLabelWindow(), wxPoint(30, y));
        int row = -1;
        for (int r = 0; r < grid->GetNumberRows(); ++r)
            if (grid->GetRowLabelValue(r) == wxT("Bavaria")) row = r;
        ASSERT_GE(row, 0);
        // The rate typed into the location's Merchandise cell.
        const wxRect cell = grid->CellToRect(row, 0);
        ClickAt(grid->GetGridWindow(),
                grid->CalcScrolledPosition(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2)));
        ASSERT_TRUE(PumpUntil([grid] { return grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
        TypeKeys(wxT("7"));
        Pump(100);
        Key(WXK_RETURN);
        typed = grid->GetCellValue(row, 0) == wxT("7.0000 %");
        EXPECT_EQ(wxT("7.0000 %"), grid->GetCellValue(row, 0));
        test::Screenshot(dialog, wxT("02-settings-taxes"));
        ClickOn(dialog->GetOkButton());
    });
    wxToolBar* tools = m_frame->GetToolBar();
    ClickToolAt(tools, tools->GetToolPos(ID_TOOL_TAXES));
    ASSERT_EQ(0u, m_modals.Left());
    ASSERT_TRUE(typed);
    DecimalValue rate{-1, 0};
    ASSERT_GE(ProjectManager::GetInstance()->GetTaxValue(wxT("Bavaria"), wxT("Merchandise"), rate), 0);
    EXPECT_EQ(70000, rate.value);
}

void OwnerRoundTest::TheCatalogue() {
    // A new shop starts with one group holding a blank product.
    ASSERT_EQ(1u, GroupOrder().size());
    m_roses = GroupOrder().front();
    RenameGroup(m_roses, wxT("Roses"));
    m_tools = AddGroup(wxT("Tools"));
    ASSERT_GE(m_roses, 0);
    ASSERT_GE(m_tools, 0);
    Screenshot(wxT("02-groups"));
    m_redRose = AddProduct(m_roses, wxT("Red Rose"), wxT("Fragrant, deep red"), wxT("18.50"));
    {
        // The first blank product added is announced; the owner silences the notice.
        wxString notice;
        m_modals.Warning(wxYES, &notice, true);
        m_whiteRose = AddProduct(m_roses, wxT("White Rose"), wxT("Pure white blooms"), wxT("16"));
        EXPECT_TRUE(notice.StartsWith(wxT("You have just added a blank product"))) << notice;
    }
    m_shears = AddProduct(m_tools, wxT("Pruning Shears"), wxT("Sharp steel blades"), wxT("24.90"));
    ASSERT_GE(m_redRose, 0);
    ASSERT_GE(m_whiteRose, 0);
    ASSERT_GE(m_shears, 0);

    // The red rose: a discount and a list of sizes.
    CProduct* thumbnail = Thumbnail(m_roses, m_redRose);
    ClickOn(thumbnail, false, wxPoint(thumbnail->GetSize().x / 2, 40));
    ShowPropertiesPage(0);
    Type(m_frame->m_pDiscountText, wxT("2.50"));
    Key(WXK_TAB);
    ShowPropertiesPage(1);
    Type(m_frame->m_pOption1NameText, wxT("Size"));
    Key(WXK_TAB);
    {
        m_modals.Text(wxT("Small|Large"));
        ClickOn(m_frame->m_pOption1AddBitmap);
    }
    const ProductData red = Stored(m_roses, m_redRose);
    EXPECT_EQ(1850, red.price);
    EXPECT_EQ(250, red.discount);
    EXPECT_EQ(wxT("Size"), red.option1);
    EXPECT_EQ((std::vector<wxString>{wxT("Small"), wxT("Large")}),
              std::vector<wxString>(red.option1List.begin(), red.option1List.end()));
    ShowPropertiesPage(0);
    Screenshot(wxT("02-catalogue"));

    ThePictureAndTheDescription(m_roses, m_redRose);
    AboutUsPage();
    ATaxRateForOneLocation();
}

void OwnerRoundTest::UndoRedoSaveCloseReopen() {
    // The last two edits: the white rose's price, then its title.
    CProduct* thumbnail = Thumbnail(m_roses, m_whiteRose);
    ClickOn(thumbnail, false, wxPoint(thumbnail->GetSize().x / 2, 40));
    ShowPropertiesPage(0);
    Type(m_frame->m_pRetailPriceText, wxT("17"));
    Key(WXK_TAB);
    Type(m_frame->m_pTitleText, wxT("White Climbing Rose"));
    Key(WXK_TAB);
    ASSERT_EQ(1700, Stored(m_roses, m_whiteRose).price);
    ASSERT_EQ(wxT("White Climbing Rose"), Stored(m_roses, m_whiteRose).mainHeader);
    Press('z', wxMOD_CONTROL);
    Press('z', wxMOD_CONTROL);
    EXPECT_EQ(1600, Stored(m_roses, m_whiteRose).price);
    EXPECT_EQ(wxT("White Rose"), Stored(m_roses, m_whiteRose).mainHeader);
    EXPECT_EQ(wxT("White Rose"), m_frame->m_pTitleText->GetValue());
    Screenshot(wxT("03-undone"));
    wxToolBar* tools = m_frame->GetToolBar();
    ClickToolAt(tools, tools->GetToolPos(ID_TOOL_REDO));
    ClickToolAt(tools, tools->GetToolPos(ID_TOOL_REDO));
    EXPECT_EQ(1700, Stored(m_roses, m_whiteRose).price);
    EXPECT_EQ(wxT("White Climbing Rose"), Stored(m_roses, m_whiteRose).mainHeader);
    EXPECT_EQ(wxT("White Climbing Rose"), m_frame->m_pTitleText->GetValue());
    Screenshot(wxT("03-redone"));

    // Save As, then a new shop closes this one, and Recent Shops brings it back.
    const std::vector<wxString> before = Catalogue();
    m_chooser.answers.push_back(m_saveDir.File(wxT("Test Garden")));
    Press('s', wxMOD_CONTROL | wxMOD_SHIFT);
    const wxString saved = m_saveDir.File(wxT("Test Garden.vlo"));
    ASSERT_TRUE(wxFileName::FileExists(saved));
    EXPECT_EQ(saved, Store().projectPath);
    // The shop was just saved and the new one is left untouched: neither
    // asks whether to save (the walk fails on a question nobody expected).
    Press('n', wxMOD_CONTROL);
    EXPECT_TRUE(Store().projectPath.empty());
    EXPECT_NE(before, Catalogue());
    Menu(ID_MENU_RECENT_SHOP_FIRST);
    EXPECT_EQ(saved, Store().projectPath);
    EXPECT_EQ(before, Catalogue());
    Screenshot(wxT("03-reopened"));
}

void OwnerRoundTest::Preview() {
    WebManager::GetInstance()->SetBrowserLauncher(&m_browser);
    // The whole shop, after the preview's notice.
    m_modals.Answer([](wxDialog* dialog) {
        EXPECT_NE(nullptr, dynamic_cast<PreviewWarningDlg*>(dialog)) << Modals::Describe(dialog);
        return int(wxID_OK);
    });
    m_browser.nextPicture = Artifacts() + wxT("/04-preview-index.png");
    Press('p', wxMOD_CONTROL);
    ASSERT_EQ(0u, m_modals.Left());
    ASSERT_EQ(1u, m_browser.opened.size());
    EXPECT_TRUE(m_browser.opened[0].EndsWith(wxT("/index.html"))) << m_browser.opened[0];
    const wxString site = WebManager::GetInstance()->GetLastSite();
    wxString home;
    ASSERT_TRUE(wxFFile(site + wxT("/index.html")).ReadAll(&home, wxConvUTF8)) << site;
    EXPECT_TRUE(home.Contains(wxT("Test Garden")));
    EXPECT_TRUE(home.Contains(wxT("About Us")));

    // One product's page: the red rose chosen, Shift+Ctrl+P. The notice
    // comes each time until the owner silences it.
    CProduct* thumbnail = Thumbnail(m_roses, m_redRose);
    ClickOn(thumbnail, false, wxPoint(thumbnail->GetSize().x / 2, 40));
    m_modals.Answer([](wxDialog* dialog) {
        auto* notice = dynamic_cast<PreviewWarningDlg*>(dialog);
        EXPECT_NE(nullptr, notice) << Modals::Describe(dialog);
        return int(wxID_OK);
    });
    m_browser.nextPicture = Artifacts() + wxT("/04-preview-product.png");
    Press('p', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_EQ(0u, m_modals.Left());
    ASSERT_EQ(2u, m_browser.opened.size());
    EXPECT_TRUE(m_browser.opened[1].EndsWith(wxString::Format(wxT("/product%d.html"), m_redRose)))
        << m_browser.opened[1];
    wxString page;
    ASSERT_TRUE(wxFFile(site + wxString::Format(wxT("/product%d.html"), m_redRose)).ReadAll(&page, wxConvUTF8));
    EXPECT_TRUE(page.Contains(wxT("Red Rose")));
    EXPECT_TRUE(page.Contains(wxT("<b>fragrant</b>")) || page.Contains(wxT("font-weight:bold")));
    EXPECT_TRUE(page.Contains(wxT("https://testgarden.example/care")));
    WebManager::GetInstance()->SetBrowserLauncher(nullptr);
}

void OwnerRoundTest::Publish(const wxString& ending, const wxString& picture) {
    Press('b', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return Progress() && Progress()->IsShown() &&
                                       Progress()->m_messageLabel->GetLabel() == ending; },
                          std::chrono::seconds(120)))
        << (Progress() ? Progress()->m_messageLabel->GetLabel().utf8_string() : std::string("no progress")) << "\n"
        << Joined(ProgressLines());
    ASSERT_EQ(0u, m_modals.Left());
    Progress()->Raise();
    Pump(300);
    test::Screenshot(Progress(), picture);
}

void OwnerRoundTest::PressProgressOk() {
    ClickOn(Progress()->m_okButton);
    EXPECT_TRUE(PumpUntil([&] { return !Progress()->IsShown(); }, std::chrono::seconds(30)));
}

void OwnerRoundTest::ServerHoldsTheGeneratedSite() {
    // The server holds the generated site, file for file (but for the
    // listing of the last publication, fetched from the server beside it to
    // compare with).
    const wxString generated = GeneratedServerSite();
    ASSERT_FALSE(generated.empty());
    std::map<wxString, std::string> made = FilesUnder(generated);
    made.erase(wxT("remoteSync.xml"));
    const std::map<wxString, std::string> served = FilesUnder(m_target.serverFolder);
    std::vector<wxString> madeNames, servedNames;
    for (const auto& file : made) madeNames.push_back(file.first);
    for (const auto& file : served) servedNames.push_back(file.first);
    EXPECT_EQ(madeNames, servedNames);
    for (const auto& file : made) {
        auto on = served.find(file.first);
        if (on != served.end()) {
            EXPECT_TRUE(on->second == file.second) << file.first.utf8_string() << " differs";
        }
    }
}

wxString OwnerRoundTest::GeneratedServerSite() {
    wxArrayString found;
    wxDir::GetAllFiles(m_cacheDir.Path(), &found, wxT("sync.xml"));
    for (const wxString& path : found)
        if (path.Contains(wxT("-server/"))) return wxFileName(path).GetPath();
    return wxString();
}

void OwnerRoundTest::PublishAndBuy() {
    // The notice before publishing, then the progress until it says so.
    m_modals.Answer([](wxDialog* dialog) {
        EXPECT_NE(nullptr, dynamic_cast<PublishWarning*>(dialog)) << Modals::Describe(dialog);
        return int(wxID_OK);
    });
    Publish(wxT("The shop has been uploaded successfully."), wxT("05-published"));
    if (HasFatalFailure()) return;
    EXPECT_GT(Uploaded().size(), 10u) << Joined(ProgressLines());
    PressProgressOk();

    ServerHoldsTheGeneratedSite();
    if (HasFatalFailure()) return;

    // A customer buys the large red rose in the live shop.
    wxArrayString output, errors;
    const wxString command = wxT("/usr/bin/python3 ") + SourceDir() + wxT("/tests/acceptance/live_shop.py buy --site ") +
                             m_target.serverFolder + wxString::Format(wxT(" --product %d"), m_redRose) +
                             wxT(" --title \"Red Rose\" --shop \"Test Garden\" --option 1") +
                             wxT(" --business owner@testgarden.example --chromium ") + wxT(VOSTRELL_CHROMIUM) +
                             wxT(" --shots ") + Artifacts();
    const long code = wxExecute(command, output, errors, wxEXEC_SYNC);
    std::string said;
    for (const wxString& line : output) said += line.utf8_string() + "\n";
    for (const wxString& line : errors) said += line.utf8_string() + "\n";
    EXPECT_EQ(0, code) << said;
    // Red Rose: 18.50 less the discount of 2.50.
    EXPECT_NE(std::string::npos, said.find("unit=16.00")) << said;
}

void OwnerRoundTest::ChangeAPriceAndPublishAgain() {
    CProduct* thumbnail = Thumbnail(m_roses, m_redRose);
    ClickOn(thumbnail, false, wxPoint(thumbnail->GetSize().x / 2, 40));
    ShowPropertiesPage(0);
    Type(m_frame->m_pRetailPriceText, wxT("19.75"));
    Key(WXK_TAB);
    ASSERT_EQ(1975, Stored(m_roses, m_redRose).price);
    // The notice comes again before this publication.
    m_modals.Answer([](wxDialog* dialog) {
        EXPECT_NE(nullptr, dynamic_cast<PublishWarning*>(dialog)) << Modals::Describe(dialog);
        return int(wxID_OK);
    });
    Publish(wxT("The shop has been uploaded successfully."), wxT("06-published-again"));
    if (HasFatalFailure()) return;
    const std::set<wxString> uploaded = Uploaded();
    PressProgressOk();
    // Only what shows the new price goes up, with the listing.
    EXPECT_TRUE(uploaded.count(wxT("sync.xml"))) << Joined(ProgressLines());
    const std::map<wxString, std::string> served = FilesUnder(m_target.serverFolder);
    bool dataFile = false;
    for (const wxString& name : uploaded) {
        if (name == wxT("sync.xml")) continue;
        const wxString path = name;
        ASSERT_TRUE(served.count(path)) << name.utf8_string();
        const std::string& bytes = served.at(path);
        // Pages show "19.75"; the catalogue's data keeps cents.
        const bool showsPrice = bytes.find("19.75") != std::string::npos || bytes.find("1975") != std::string::npos;
        EXPECT_TRUE(showsPrice) << name.utf8_string() << " went up without showing the new price";
        if (path.StartsWith(wxT("tbdata/data/"))) dataFile = true;
    }
    EXPECT_TRUE(dataFile) << Joined(std::vector<wxString>(uploaded.begin(), uploaded.end()));
    EXPECT_LE(uploaded.size(), 5u) << Joined(std::vector<wxString>(uploaded.begin(), uploaded.end()));
    // What went up leaves the server equal to the site made with the new
    // price: nothing that shows it was left behind.
    ServerHoldsTheGeneratedSite();
}

void OwnerRoundTest::ExportTheWorkbook() {
    wxString told;
    m_modals.Warning(wxYES, &told);
    Menu(ID_MENU_EXPORT_XLS);
    ASSERT_EQ(0u, m_modals.Left());
    const wxString workbook = m_saveDir.File(wxT("Test Garden.xls"));
    EXPECT_EQ(wxT("The shop has been exported to:\n") + workbook, told);
    const wxString listing = m_saveDir.File(wxT("workbook.txt"));
    ASSERT_EQ(0, wxExecute(wxT("/usr/bin/python3 ") + SourceDir() + wxT("/tests/project/read_workbook.py \"") +
                               workbook + wxT("\" \"") + listing + wxT("\""),
                           wxEXEC_SYNC));
    wxString sheets;
    ASSERT_TRUE(wxFFile(listing).ReadAll(&sheets, wxConvUTF8));
    for (const wxChar* text : {wxT("S\tRoses"), wxT("S\tTools"), wxT("Red Rose"), wxT("White Climbing Rose"),
                               wxT("Pruning Shears"), wxT("\t1975\n")})
        EXPECT_TRUE(sheets.Contains(text)) << text << "\n" << sheets.utf8_string();
    wxCopyFile(listing, Artifacts() + wxT("/07-workbook.txt"));
    Screenshot(wxT("07-exported"));
}

TEST_F(OwnerRoundTest, ANewShopIsBuiltSavedPreviewedPublishedChangedAndExported) {
    NewShopAndItsSettings();
    if (HasFatalFailure()) return;
    TheCatalogue();
    if (HasFatalFailure()) return;
    UndoRedoSaveCloseReopen();
    if (HasFatalFailure()) return;
    Preview();
    if (HasFatalFailure()) return;
    PublishAndBuy();
    if (HasFatalFailure()) return;
    ChangeAPriceAndPublishAgain();
    if (HasFatalFailure()) return;
    ExportTheWorkbook();
}

}  // namespace
}  // namespace test
}  // namespace vostrell
