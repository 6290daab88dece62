// The user guide (data/guide) against the program: every menu command, tool
// and Shop Settings tab it names is one the window has, and every command of
// the menu bar and the tool bars is named in it. The pictures the guide shows
// are taken here from the real windows into artifacts/guide/; the guide's
// build prints them instead of the committed copies when they exist.
#include "mainframe/SampleShopFixture.h"

#include "controls/ToolBarBook.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/FTPSettingsDlg.h"
#include "dialogs/GeneralSettingsDlg.h"
#include "mainframe/FrameMenus.h"
#include "mainframe/FrameSkinTables.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsPage.h"
#include "shopsettings/ShopSettingsServerPage.h"
#include "shopsettings/ShopSettingsTaxesPage.h"
#include "shopsettings/TaxesWizard.h"

#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <regex>
#include <set>
#include <string>

namespace vostrell {
namespace test {
namespace {

std::string GuideSource() {
    wxFFile file(SourceDir() + wxT("/data/guide/en/guide.html"), wxT("rb"));
    wxString text;
    EXPECT_TRUE(file.IsOpened() && file.ReadAll(&text, wxConvUTF8));
    return std::string(text.utf8_str());
}

// The text of a marked name, with line breaks as spaces and the entities the
// guide uses decoded ("&rarr;" becomes " > ").
std::string Plain(std::string text) {
    text = std::regex_replace(text, std::regex("\\s+"), " ");
    text = std::regex_replace(text, std::regex(" ?&rarr; ?"), " > ");
    text = std::regex_replace(text, std::regex("&amp;"), "&");
    return text;
}

// The names the guide marks with the class: <b class="menu">File &rarr; New Shop</b>.
std::vector<std::string> Marked(const std::string& guide, const std::string& kind) {
    std::vector<std::string> names;
    const std::regex marked("<b\\s+class=\"" + kind + "\">([^<]*)</b>");
    for (std::sregex_iterator at(guide.begin(), guide.end(), marked), end; at != end; ++at)
        names.push_back(Plain((*at)[1].str()));
    return names;
}

// A label as the window shows it: no mnemonic, no accelerator.
std::string Shown(const wxString& label) {
    wxString text = label.BeforeFirst(wxT('\t'));
    text.Replace(wxT("&"), wxEmptyString);
    return std::string(text.utf8_str());
}

// "Menu > Item" for every item of the menu bar, as its tables build it.
std::set<std::string> MenuPaths() {
    std::set<std::string> paths;
    for (const MenuTable& menu : FrameMenuBarTables())
        for (const MenuEntry& entry : menu.entries)
            if (entry.kind != MenuEntryKind::Separator) paths.insert(Shown(menu.title) + " > " + Shown(entry.label));
    return paths;
}

std::set<std::string> ToolLabels() {
    std::set<std::string> labels;
    for (const auto& table : {MainToolBarTable(), SearchToolBarTable()})
        for (const SkinToolEntry& tool : table)
            if (!tool.label.empty()) labels.insert(Shown(tool.label));
    return labels;
}

std::set<std::string> PopupLabels() {
    std::set<std::string> labels;
    for (const MenuTable& table : {BackgroundPopupTable(), CategoryPopupTable(), ProductPopupTable()})
        for (const MenuEntry& entry : table.entries)
            if (entry.kind != MenuEntryKind::Separator) labels.insert(Shown(entry.label));
    return labels;
}

TEST(UserGuideTest, EveryCommandTheGuideNamesIsOneTheWindowHas) {
    const std::string guide = GuideSource();
    ASSERT_FALSE(guide.empty());
    const struct {
        const char* kind;
        std::set<std::string> program;
        bool allNamed;  // the guide names every one of them
    } cases[] = {
        {"menu", MenuPaths(), true},
        {"tool", ToolLabels(), true},
        {"popup", PopupLabels(), true},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> named = Marked(guide, c.kind);
        EXPECT_FALSE(named.empty()) << c.kind;
        for (const std::string& name : named)
            EXPECT_TRUE(c.program.count(name)) << "the guide names the " << c.kind << " \"" << name
                                               << "\", which the window does not have";
        if (!c.allNamed) continue;
        const std::set<std::string> namedSet(named.begin(), named.end());
        for (const std::string& name : c.program)
            EXPECT_TRUE(namedSet.count(name)) << "the guide never names the " << c.kind << " \"" << name << "\"";
    }
    // A menu path written without the mark would escape the check.
    const std::regex unmarked("<b(?![^>]*class=\"menu\")[^>]*>[^<]*&rarr;");
    EXPECT_FALSE(std::regex_search(guide, unmarked)) << "a menu path in the guide is not marked class=\"menu\"";
}

// Keeps a picture for the guide in artifacts/guide/ beside the test.
void SaveGuidePicture(const wxBitmap& bitmap, const wxString& name) {
    const wxString folder = wxGetCwd() + wxT("/artifacts/guide");
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(bitmap.ConvertToImage().SaveFile(folder + wxT("/") + name + wxT(".png"), wxBITMAP_TYPE_PNG))
        << name;
}

// The dialog's client area, read back through its own DC.
wxBitmap Picture(wxWindow* window) { return Grab(window, std::chrono::milliseconds(200)); }

// Runs a script inside each dialog the frame shows, in order; the script
// ends its dialog (one left open is cancelled). A dialog nobody expected is
// a failure.
class DialogQueue : public wxModalDialogHook {
public:
    using Script = std::function<void(wxDialog*)>;
    DialogQueue() { Register(); }
    ~DialogQueue() override {
        Unregister();
        EXPECT_TRUE(m_scripts.empty()) << m_scripts.size() << " dialogs expected but not seen";
    }
    void Then(Script script) { m_scripts.push_back(std::move(script)); }

protected:
    int Enter(wxDialog* dialog) override {
        if (m_scripts.empty()) {
            ADD_FAILURE() << "an unexpected dialog: " << dialog->GetTitle();
            return wxID_CANCEL;
        }
        Script script = m_scripts.front();
        m_scripts.pop_front();
        wxTheApp->CallAfter([script, dialog] {
            PumpFor(std::chrono::milliseconds(200));
            script(dialog);
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::deque<Script> m_scripts;
};

// The shop's folder as the pictures show it (the logo's path, for one): a
// folder any owner could have rather than the test's temporary one. Test
// runs of several build trees take turns at it.
class NeutralShopFolder {
public:
    NeutralShopFolder() : m_lock(open("/tmp/Shops.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0600)) {
        if (m_lock >= 0) flock(m_lock, LOCK_EX);
        std::filesystem::remove_all(kPath);
        std::filesystem::create_directories(kPath);
    }
    ~NeutralShopFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(kPath, ignored);
        if (m_lock >= 0) close(m_lock);
    }
    wxString Path() const { return wxString::FromUTF8(kPath); }

private:
    static constexpr const char* kPath = "/tmp/Shops";
    int m_lock;
};

class UserGuideWindowsTest : public SampleShopFixture {
protected:
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
        PumpFor(std::chrono::milliseconds(200));
    }
    static void ClickOn(wxWindow* window) {
        ASSERT_NE(nullptr, window);
        ASSERT_TRUE(window->IsShownOnScreen());
        wxUIActionSimulator mouse;
        mouse.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
        PumpFor(std::chrono::milliseconds(50));
        mouse.MouseClick();
        PumpFor(std::chrono::milliseconds(200));
    }
    // The frame with its menu bar, tool bar, panels and status bar. Each
    // window is read back through its own DC: under Xvfb a read of the
    // screen keeps showing what the frame looked like when first shown.
    wxBitmap FramePicture() {
        m_frame->Raise();
        PumpFor(std::chrono::milliseconds(300));
        m_frame->Update();
        std::vector<wxWindow*> parts;
        for (wxWindow* window : {static_cast<wxWindow*>(m_frame->GetMenuBar()),
                                 static_cast<wxWindow*>(m_frame->GetToolBar()),
                                 static_cast<wxWindow*>(m_frame->m_pMainPanel),
                                 static_cast<wxWindow*>(m_frame->GetStatusBar())})
            if (window && window->IsShown()) parts.push_back(window);
        wxRect all;
        for (wxWindow* window : parts) {
            const wxRect box(window->GetScreenPosition(), window->GetSize());
            all = all.IsEmpty() ? box : all.Union(box);
        }
        wxBitmap bitmap(all.GetSize());
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        for (wxWindow* window : parts) {
            const wxPoint at = window->GetScreenPosition() - all.GetPosition();
            const wxSize size = window->GetSize();
            wxClientDC source(window);
            memory.Blit(at.x, at.y, size.x, size.y, &source, 0, 0);
        }
        memory.SelectObject(wxNullBitmap);
        return bitmap;
    }
};

// Every Shop Settings tab the guide names is one of the dialog's, and every
// tab is named.
TEST_F(UserGuideWindowsTest, EveryShopSettingsTabTheGuideNamesIsOneTheDialogHas) {
    LoadSampleShop();
    std::set<std::string> tabs;
    DialogQueue dialogs;
    dialogs.Then([&](wxDialog* shown) {
        auto* dialog = dynamic_cast<CShopSettings*>(shown);
        ASSERT_NE(nullptr, dialog);
        for (int page = 0; page < SHOPSETTINGS_PAGE_COUNT; ++page) {
            const ToolBarBookPage* record = dialog->GetBook()->GetPageRecord(page);
            ASSERT_NE(nullptr, record);
            tabs.insert(Shown(record->button->GetLabel()));
        }
        ClickOn(dialog->GetCancelButton());
    });
    Command(ID_MENU_YOUR_SHOP);
    ASSERT_EQ(size_t(SHOPSETTINGS_PAGE_COUNT), tabs.size());
    const std::vector<std::string> named = Marked(GuideSource(), "tab");
    for (const std::string& name : named)
        EXPECT_TRUE(tabs.count(name)) << "the guide names the tab \"" << name << "\", which the dialog does not have";
    for (const std::string& tab : tabs)
        EXPECT_NE(named.end(), std::find(named.begin(), named.end(), tab)) << "the guide never names the tab " << tab;
}

// The guide's pictures of the main window, a product's detail, the Pages
// view, each Shop Settings page with the tax wizard and the server profiles,
// and the General Settings, over the sample shop in English.
TEST_F(UserGuideWindowsTest, TakesTheGuidesPicturesFromTheWindows) {
    m_frame->SetSize(wxSize(1100, 760));
    NeutralShopFolder folder;
    LoadSampleShop(folder.Path());
    // A server profile as an owner makes one, chosen for the shop.
    ConfigVLO* config = ConfigVLO::GetInstance();
    ServerRecord server;
    server.Set(-1, wxT("My web space"), wxT("ftp.example.com"), wxT("gardenshop"), wxString(), 0, false, wxString(),
               wxT("/public_html"), 21, wxString());
    const int serverId = config->SaveServer(server);
    ASSERT_GT(serverId, 0);
    // A product chosen as the owner does, with a click on its picture.
    CProduct* rose = Thumbnail(Group(wxT("Plants")), Product(Group(wxT("Plants")), wxT("Red Rose")));
    ASSERT_NE(nullptr, rose);
    // On its picture: a click on the title would start renaming it.
    wxUIActionSimulator mouse;
    mouse.MouseMove(rose->GetScreenPosition() + wxPoint(rose->GetSize().x / 2, rose->GetSize().y / 4));
    PumpFor(std::chrono::milliseconds(50));
    mouse.MouseClick();
    PumpFor(std::chrono::milliseconds(300));
    SaveGuidePicture(FramePicture(), wxT("main-window"));
    Command(ID_MENU_PRODUCT_DETAIL);
    SaveGuidePicture(FramePicture(), wxT("product-detail"));
    Command(ID_MENU_PRODUCT_LIST);

    // The Pages view with the owner's page "About Us" chosen in its list.
    Command(ID_MENU_SWITCH_VIEW);
    wxListBox* pages = m_frame->m_pPagesListBox;
    ASSERT_NE(nullptr, pages);
    const int aboutUs = pages->FindString(wxT("About Us"));
    ASSERT_NE(wxNOT_FOUND, aboutUs);
    pages->SetSelection(aboutUs);
    wxCommandEvent chosen(wxEVT_LISTBOX, pages->GetId());
    chosen.SetInt(aboutUs);
    chosen.SetEventObject(pages);
    pages->GetEventHandler()->ProcessEvent(chosen);
    PumpFor(std::chrono::milliseconds(300));
    SaveGuidePicture(FramePicture(), wxT("pages-view"));
    Command(ID_MENU_SWITCH_VIEW);

    static const wxString names[SHOPSETTINGS_PAGE_COUNT] = {wxT("yourshop"), wxT("themes"), wxT("payment"),
                                                            wxT("shipping"), wxT("taxes"), wxT("server")};
    int taken = 0;
    auto dialogs = std::make_unique<DialogQueue>();
    dialogs->Then([&](wxDialog* shown) {
        auto* dialog = dynamic_cast<CShopSettings*>(shown);
        ASSERT_NE(nullptr, dialog);
        for (int page = 0; page < SHOPSETTINGS_PAGE_COUNT; ++page) {
            const ToolBarBookPage* record = dialog->GetBook()->GetPageRecord(page);
            ASSERT_NE(nullptr, record);
            ClickOn(record->button);
            EXPECT_EQ(page, dialog->GetCurrentPage());
            SaveGuidePicture(Picture(dialog), wxT("settings-") + names[page]);
            ++taken;
        }
        // The server profiles, opened from the Server page.
        ClickOn(dialog->GetBook()->GetPageRecord(SHOPSETTINGS_SERVER)->button);
        ClickOn(dialog->GetServerPage()->m_addEdit);
        // The tax wizard, launched from the Taxes page: its first page and
        // its locations page, then cancelled.
        ClickOn(dialog->GetBook()->GetPageRecord(SHOPSETTINGS_TAXES)->button);
        ClickOn(dialog->GetTaxesPage()->GetLaunchWizardButton());
        ClickOn(dialog->GetCancelButton());
    });
    dialogs->Then([&](wxDialog* shown) {
        auto* profiles = dynamic_cast<FTPSettingsDlg*>(shown);
        ASSERT_NE(nullptr, profiles);
        const int mine = profiles->m_list->FindString(wxT("My web space"));
        ASSERT_NE(wxNOT_FOUND, mine);
        profiles->m_list->SetSelection(mine);
        wxCommandEvent chosen(wxEVT_LISTBOX, profiles->m_list->GetId());
        chosen.SetInt(mine);
        chosen.SetEventObject(profiles->m_list);
        profiles->m_list->GetEventHandler()->ProcessEvent(chosen);
        PumpFor(std::chrono::milliseconds(200));
        SaveGuidePicture(Picture(profiles), wxT("server-profiles"));
        ClickOn(profiles->m_moreOptions);
        SaveGuidePicture(Picture(profiles), wxT("server-more-options"));
        ++taken;
    });
    dialogs->Then([&](wxDialog* shown) {
        auto* wizard = dynamic_cast<TaxesWizard*>(shown);
        ASSERT_NE(nullptr, wizard);
        SaveGuidePicture(Picture(wizard), wxT("tax-wizard-rates"));
        ClickOn(wizard->FindWindow(wxID_FORWARD));
        ClickOn(wizard->FindWindow(wxID_FORWARD));
        EXPECT_EQ(static_cast<wxWizardPage*>(wizard->m_locationsPage), wizard->GetCurrentPage());
        SaveGuidePicture(Picture(wizard), wxT("tax-wizard-locations"));
        ClickOn(wizard->FindWindow(wxID_CANCEL));
        ++taken;
    });
    Command(ID_MENU_YOUR_SHOP);
    EXPECT_EQ(SHOPSETTINGS_PAGE_COUNT + 2, taken);
    dialogs.reset();

    DialogQueue settings;
    settings.Then([&](wxDialog* shown) {
        ASSERT_NE(nullptr, dynamic_cast<CGeneralSettings*>(shown));
        SaveGuidePicture(Picture(shown), wxT("general-settings"));
        ++taken;
    });
    Command(ID_MENU_SETTINGS);
    EXPECT_EQ(SHOPSETTINGS_PAGE_COUNT + 3, taken);
}

}  // namespace
}  // namespace test
}  // namespace vostrell
