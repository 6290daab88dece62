// The user guide (data/guide) against the program: every menu command, tool
// and Shop Settings tab it names is one the window has, and every command of
// the menu bar and the tool bars is named in it. The pictures the guide shows
// are taken here from the real windows into artifacts/guide/; the guide's
// build prints them instead of the committed copies when they exist.
#include "mainframe/SampleShopFixture.h"

#include "controls/ToolBarBook.h"
#include "dialogs/DialogTestSupport.h"
#include "mainframe/FrameMenus.h"
#include "mainframe/FrameSkinTables.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsPage.h"
#include "shopsettings/ShopSettingsTaxesPage.h"
#include "shopsettings/TaxesWizard.h"

#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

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

// The guide's pictures of the main window, the Pages view and each Shop
// Settings page, over the sample shop in English.
TEST_F(UserGuideWindowsTest, TakesTheGuidesPicturesFromTheWindows) {
    m_frame->SetSize(wxSize(1100, 760));
    LoadSampleShop();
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
    Command(ID_MENU_SWITCH_VIEW);
    SaveGuidePicture(FramePicture(), wxT("pages-view"));
    Command(ID_MENU_SWITCH_VIEW);

    static const wxString names[SHOPSETTINGS_PAGE_COUNT] = {wxT("yourshop"), wxT("themes"), wxT("payment"),
                                                            wxT("shipping"), wxT("taxes"), wxT("server")};
    int taken = 0;
    DialogQueue dialogs;
    dialogs.Then([&](wxDialog* shown) {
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
        // The tax wizard, launched from the Taxes page: its first page and
        // its locations page, then cancelled.
        ClickOn(dialog->GetBook()->GetPageRecord(SHOPSETTINGS_TAXES)->button);
        ClickOn(dialog->GetTaxesPage()->GetLaunchWizardButton());
        ClickOn(dialog->GetCancelButton());
    });
    dialogs.Then([&](wxDialog* shown) {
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
    EXPECT_EQ(SHOPSETTINGS_PAGE_COUNT + 1, taken);
}

}  // namespace
}  // namespace test
}  // namespace vostrell
