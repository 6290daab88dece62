// The question whether to save the shop, as the owner meets it over the
// sample shop: asked only after a change, always after one, the answer given
// with "Don't show this message again" kept; the auto-saved copies that a
// clean leave removes, and the one the shop was opened from, which stays; a
// shop opened with a theme that is not installed; the products that no shop
// may sell below nothing; and what the export of the server files tells,
// also for a shop without a name.
#include "FrameAnswers.h"
#include "../project/LiveRun.h"
#include "../project/OwnPictures.h"
#include "support/PointerMoves.h"
#include "support/RegionalNumbers.h"
#include "SampleShopFixture.h"

#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "controls/FieldNotice.h"
#include "dialogs/GaugeDialog.h"
#include "dialogs/OwnerQuestionsDialog.h"
#include "dialogs/SilencedNotices.h"
#include "foundation/Platform.h"
#include "foundation/ProcessSpace.h"
#include "foundation/RegionalForms.h"
#include "foundation/TextHelpers.h"
#include "model/KeptPictures.h"
#include "project/AutoSaveCopies.h"
#include "mainframe/FrameMenus.h"
#include "model/PagesManager.h"
#include "project/ProjectFolders.h"
#include "project/ProjectXml.h"
#include "project/ShopLock.h"
#include "settings/ConfigVLO.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsThemesPage.h"
#include "shopsettings/ShopSettingsYourShopPage.h"
#include "views/ImageSlots.h"
#include "views/ProductDetail.h"

#include <wx/button.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/weakref.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vostrell {
namespace test {
namespace {

// A picture of a shown dialog's inside in artifacts/ beside the test.
void KeepPicture(wxWindow* window, const wxString& name) {
    window->Raise();
    PumpFor(std::chrono::milliseconds(400));
    window->Update();
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxClientDC source(window);
    memory.Blit(0, 0, size.x, size.y, &source, 0, 0);
    memory.SelectObject(wxNullBitmap);
    const wxString folder = wxGetCwd() + wxT("/artifacts");
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    bitmap.ConvertToImage().SaveFile(folder + wxT("/") + name + wxT(".png"), wxBITMAP_TYPE_PNG);
}

// Everything the owner is shown, answered in order: the program's message
// box (an answer, the box perhaps ticked), the shop settings dialog (a
// script that works in it and ends it), any other dialog (a code). A dialog
// that nobody expected fails the test and is cancelled, so nothing waits.
class Owner : public wxModalDialogHook {
public:
    using SettingsScript = std::function<void(CShopSettings*)>;
    Owner() { Register(); }
    ~Owner() override {
        Unregister();
        EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " expected dialogs did not come";
    }
    Owner& Answers(int answer, bool tick = false) {
        m_steps.push_back(Step{Step::Box, answer, tick, nullptr, wxString(), nullptr});
        return *this;
    }
    // The box really shown, kept as a picture in artifacts/, then answered;
    // `meanwhile` runs first, while the program waits for the answer.
    Owner& LooksAtAndAnswers(int answer, const wxString& picture, std::function<void()> meanwhile = nullptr) {
        m_steps.push_back(Step{Step::Box, answer, false, nullptr, picture, std::move(meanwhile)});
        return *this;
    }
    Owner& WorksIn(SettingsScript script) {
        m_steps.push_back(Step{Step::Settings, wxID_NONE, false, std::move(script), wxString(), nullptr});
        return *this;
    }
    Owner& Closes(int code) {
        m_steps.push_back(Step{Step::Other, code, false, nullptr, wxString(), nullptr});
        return *this;
    }
    // "caption: message" of every message box shown.
    std::vector<wxString> boxes;
    // Message boxes that asked whether to save.
    int SaveQuestions() const {
        int count = 0;
        for (const wxString& box : boxes)
            if (box == wxT("Warning: Do you want to save the current shop?")) ++count;
        return count;
    }

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<WarningDialog*>(dialog);
        if (box) boxes.push_back(box->GetTitle() + wxT(": ") + box->m_messageText->GetLabelText());
        const Step::Kind kind = box ? Step::Box : dynamic_cast<CShopSettings*>(dialog) ? Step::Settings : Step::Other;
        if (m_steps.empty() || m_steps.front().kind != kind) {
            ADD_FAILURE() << "an unexpected dialog: " << dialog->GetTitle() << " "
                          << (box ? boxes.back().utf8_string() : std::string());
            return box ? wxCANCEL : wxID_CANCEL;
        }
        Step step = m_steps.front();
        m_steps.pop_front();
        if (step.meanwhile) step.meanwhile();
        if (kind == Step::Box && step.tick) box->m_dontShowAgain->SetValue(true);
        if (kind == Step::Box && !step.picture.empty()) {
            const int answer = step.answer;
            const wxString picture = step.picture;
            wxTheApp->CallAfter([box, answer, picture] {
                KeepPicture(box, picture);
                box->EndModal(answer);
            });
            return wxID_NONE;
        }
        if (kind != Step::Settings) return step.answer;
        auto* settings = static_cast<CShopSettings*>(dialog);
        SettingsScript script = step.script;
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
    struct Step {
        enum Kind { Box, Settings, Other } kind;
        int answer;
        bool tick;
        SettingsScript script;
        wxString picture;
        std::function<void()> meanwhile;
    };
    std::deque<Step> m_steps;
};

void Pump(int ms) { PumpFor(std::chrono::milliseconds(ms)); }

// The part of text from the first `from` to the end of the first `to` after it.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const size_t start = text.find(from);
    const size_t end = start == std::string::npos ? start : text.find(to, start);
    return end == std::string::npos ? std::string() : text.substr(start, end + to.size() - start);
}

// Every `what` in text replaced by `with`.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// A shop file of `count` products ("Item 0", "Item 1" ...), each with a
// picture of its own, in `groups` groups of equal size one after the other,
// written in the form of the sample shop: its project file and pages under
// the new name, its first group and its first product as the pattern of
// every group and product. The shop file "<folder>/<name>.vlo".
wxString WriteShopOf(int count, int groups, const wxString& folder, const wxString& name) {
    const wxString sample = SourceDir() + wxT("/examples/");
    const std::string shop(name.utf8_str());
    const wxString data = folder + wxT("/") + name + wxT("_files");
    EXPECT_TRUE(wxFileName::Mkdir(data + wxT("/images"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    EXPECT_TRUE(WriteFile(folder + wxT("/") + name + wxT(".vlo"),
                          Replaced(ReadFile(sample + wxT("Garden Shop.vlo")), "Garden Shop", shop)));
    EXPECT_TRUE(wxCopyFile(sample + wxT("Garden Shop_files/pages.xml"), data + wxT("/pages.xml")));
    EXPECT_TRUE(wxCopyFile(sample + wxT("Garden Shop_files/images/logo.png"), data + wxT("/images/logo.png")));
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n";
    const std::string group =
        Between(ReadFile(sample + wxT("Garden Shop_files/categories.xml")), " <category>", "</category>\n");
    const std::string product =
        Between(ReadFile(sample + wxT("Garden Shop_files/products.xml")), " <product>", "</product>\n");
    EXPECT_FALSE(group.empty());
    EXPECT_FALSE(product.empty());
    const int each = count / groups;
    std::string categories = header + " <productsamount>" + std::to_string(count) + "</productsamount>\n";
    for (int g = 0; g < groups; ++g) {
        std::string text = Replaced(group, "<name>Seeds &amp; Bulbs</name>", "<name>Group " + std::to_string(g) + "</name>");
        text = Replaced(text, "<id>0</id>", "<id>" + std::to_string(g) + "</id>");
        text = Replaced(text, "<productsincategory>2</productsincategory>",
                        "<productsincategory>" + std::to_string(each) + "</productsincategory>");
        categories += text;
    }
    EXPECT_TRUE(WriteFile(data + wxT("/categories.xml"), categories + "</root>\n"));
    std::string products = header;
    for (int i = 0; i < count; ++i) {
        const std::string id = std::to_string(i), g = std::to_string(i / each);
        const std::string picture = "image0_" + g + "_" + id + ".png";
        std::string text = Replaced(product, "<title>Tulip Bulbs</title>", "<title>Item " + id + "</title>");
        text = Replaced(text, "<refcode>SB-TUL-10</refcode>", "<refcode>IT-" + id + "</refcode>");
        text = Replaced(text, "<id>0</id>", "<id>" + id + "</id>");
        text = Replaced(text, "<catid>0</catid>", "<catid>" + g + "</catid>");
        text = Replaced(text, "Garden Shop_files/images/image0_0_0.png", shop + "_files/images/" + picture);
        products += text;
        EXPECT_TRUE(wxCopyFile(sample + wxT("Garden Shop_files/images/image0_0_0.png"),
                               data + wxT("/images/") + wxString::FromUTF8(picture)));
    }
    EXPECT_TRUE(WriteFile(data + wxT("/products.xml"), products + "</root>\n"));
    return folder + wxT("/") + name + wxT(".vlo");
}

// How many products a product file holds.
size_t ProductsIn(const wxString& productFile) {
    const std::string text = ReadFile(productFile);
    size_t count = 0;
    for (size_t at = text.find("<product>"); at != std::string::npos; at = text.find("<product>", at + 1)) ++count;
    return count;
}

// The copies of the shop the auto-save wrote anywhere below the folders.
std::vector<wxString> CopiesBelow(std::initializer_list<wxString> folders) {
    std::vector<wxString> found;
    for (const wxString& folder : folders) {
        if (folder.empty() || !wxFileName::DirExists(folder)) continue;
        wxArrayString files;
        wxDir::GetAllFiles(folder, &files, wxT("AutoSave.vlo"), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        found.insert(found.end(), files.begin(), files.end());
    }
    return found;
}

// A folder the owner may not write: read-only by its permissions, and this
// thread without the power to write past them (which root, running the
// tests, has). Both come back at the end.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const wxString& folder) : m_folder(folder) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        m_ok = ::chmod(m_folder.fn_str(), 0555) == 0 && ::syscall(SYS_capget, &header, m_saved) == 0;
        if (!m_ok) return;
        __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
        std::copy(std::begin(m_saved), std::end(m_saved), std::begin(lowered));
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_lowered = ::syscall(SYS_capset, &header, lowered) == 0;
        m_ok = m_lowered;
    }
    ~UnwritableFolder() {
        if (m_lowered) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            ::syscall(SYS_capset, &header, m_saved);
        }
        ::chmod(m_folder.fn_str(), 0755);
    }
    // Whether a file can be made there now (it should not).
    bool Refuses() const {
        const wxString probe = m_folder + wxT("/.probe");
        const int fd = ::open(probe.fn_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return errno == EACCES;
        ::close(fd);
        ::unlink(probe.fn_str());
        return false;
    }
    bool ok() const { return m_ok; }

private:
    wxString m_folder;
    __user_cap_data_struct m_saved[_LINUX_CAPABILITY_U32S_3] = {};
    bool m_ok = false;
    bool m_lowered = false;
};

// A real click in the middle of a window.
void ClickOn(wxWindow* window) {
    ASSERT_TRUE(window && window->IsShownOnScreen());
    wxUIActionSimulator mouse;
    mouse.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
    Pump(60);
    mouse.MouseClick();
    Pump(200);
}

// A real double click in the middle of a window.
void DoubleClickOn(wxWindow* window) {
    ASSERT_TRUE(window && window->IsShownOnScreen());
    MovePointerInto(window, wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
    wxUIActionSimulator().MouseDblClick();
}

// The field's text replaced by typing (Delete when the text is empty).
void TypeInto(wxTextCtrl* field, const wxString& text) {
    ASSERT_NE(nullptr, field);
    field->SetFocus();
    Pump(100);
    field->SelectAll();
    wxUIActionSimulator keys;
    if (text.empty())
        keys.Char(WXK_DELETE);
    else
        keys.Text(text.utf8_str());
    Pump(200);
}

class FrameSaveQuestionTest : public OpenedSampleShopFixture {
protected:
    void SetUp() override {
        OpenedSampleShopFixture::SetUp();
        m_lavender = Product(m_plants, wxT("Lavender"));
        m_sample = m_shopDir.File(wxT("Garden Shop.vlo"));
    }
    void TearDown() override {
        shoplock::SetLockCallForTests(nullptr);
        shoplock::SetWriteCallForTests(nullptr);
        projectxml::SetWriteHook(nullptr);
        WebManager::GetInstance()->SetBrowserLauncher(nullptr);
        CCore::GetInstance()->SetOwnerQuestions(nullptr);
        OpenedSampleShopFixture::TearDown();
    }

    // A key pressed while the item list has the focus.
    void Press(int key, int modifiers = wxMOD_NONE) {
        m_frame->m_pItemListWindow->SetFocus();
        Pump(50);
        wxUIActionSimulator keys;
        keys.Char(key, modifiers);
        Pump(300);
    }
    // A menu item chosen (one without a key).
    void Choose(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
        Pump(200);
    }
    // A click on a product's thumbnail.
    void Select(int32_t group, int32_t product) {
        CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, group, product, 0);
        Pump(150);
    }
    // Text typed after the thumbnail's title; the field keeps the focus.
    void TypeAfterTitle(int32_t group, int32_t product, const char* text) {
        CProduct* thumbnail = Thumbnail(group, product);
        ASSERT_NE(nullptr, thumbnail);
        thumbnail->LDMainHeaderText();
        Pump(150);
        CCustomTextCtrl* field = thumbnail->GetTitleControl();
        ASSERT_TRUE(field && field->IsShown());
        field->SetFocus();
        field->SetInsertionPointEnd();
        Pump(100);
        wxUIActionSimulator keys;
        keys.Text(text);
        Pump(250);
    }
    // The sample shop opened again with Ctrl+O.
    void OpenSample() {
        m_chooser.answers.push_back(m_sample);
        Press('o', wxMOD_CONTROL);
        // The ids are the file's: the same product again.
        ASSERT_EQ(m_sample, ShopPath());
    }
    static wxString ShopPath() { return Store().projectPath; }
    static StoreData Store() {
        StoreData store;
        ProjectManager::GetInstance()->GetProject(store);
        return store;
    }
    wxString SavedProducts() const {
        wxString text;
        wxFFile(m_shopDir.File(wxT("Garden Shop_files/products.xml"))).ReadAll(&text, wxConvUTF8);
        return text;
    }
    // The frame closed itself: it is gone once the program was idle.
    bool FrameGone(wxWeakRef<wxWindow>& frame) {
        const bool gone = PumpUntil(
            [&frame] {
                wxTheApp->ProcessIdle();
                return !frame;
            },
            std::chrono::seconds(30));
        if (gone) m_frame = nullptr;
        return gone;
    }
    bool ProgressShown() const { return m_frame->m_pGaugeDialog && m_frame->m_pGaugeDialog->IsShown(); }
    // The window closed with Alt+X and No given to the one save question;
    // true once it is gone.
    bool CloseWithoutSaving() {
        wxWeakRef<wxWindow> frame(m_frame);
        {
            Owner owner;
            owner.Answers(wxNO);
            Press('x', wxMOD_ALT);
            EXPECT_EQ(1, owner.SaveQuestions());
        }
        return FrameGone(frame);
    }

    // The file chosen for a slot of the product's detail view, as the owner
    // does it: the product clicked in the list, Ctrl+D, a double click on
    // the slot, the file named in the chooser. Returns once the chooser was
    // answered and the product took the picture or a notice said why not.
    void AddPicture(int32_t group, int32_t product, int slot, const wxString& file) {
        ASSERT_NO_FATAL_FAILURE(ShowInDetail(group, product));
        CImageProduct* target = m_frame->m_pProductDetail->GetImageStrip()->GetSlots()[slot];
        ForgetFieldNotices();
        m_chooser.answers.push_back(file);
        DoubleClickOn(target);
        ASSERT_TRUE(PumpUntil(
            [&] {
                ProductData stored;
                return m_chooser.answers.empty() &&
                       ((CProductManager::GetInstance()->GetProduct(group, product, stored) >= 0 &&
                         stored.images[slot].isSet && stored.images[slot].originalImagePath == file) ||
                        !LastFieldNotice().empty());
            },
            std::chrono::seconds(30)));
    }
    // The product clicked in the list, then Ctrl+D.
    void ShowInDetail(int32_t group, int32_t product) {
        if (m_frame->m_pItemNotebook->GetSelection() != 0) Choose(ID_MENU_PRODUCT_LIST);
        Select(group, product);
        Press('d', wxMOD_CONTROL);
        ASSERT_EQ(1, m_frame->m_pItemNotebook->GetSelection());
        ASSERT_NE(nullptr, m_frame->m_pProductDetail);
    }
    // The picture a slot of the detail view shows (as it is moved or read).
    wxImage Shown(int slot) const {
        wxImage picture;
        m_frame->m_pProductDetail->GetImageStrip()->GetSlots()[slot]->GetOriginalImage(picture);
        return picture;
    }

    ScriptedChooser m_chooser;
    TempDir m_saveDir;
    wxString m_sample;
    int32_t m_lavender = -1;
};

TEST_F(FrameSaveQuestionTest, OpeningAnotherShopAsksOnlyWhenTheShopChanged) {
    struct Row {
        const char* what;
        std::function<void()> act;
        bool asked;
    };
    const Row rows[] = {
        {"nothing done", [] {}, false},
        {"products looked at and a group collapsed",
         [this] {
             Select(m_plants, m_lavender);
             Select(Group(wxT("Garden Tools")), ProductsOf(Group(wxT("Garden Tools"))).front());
             CCategoriesManager::GetInstance()->SetExpandCollapse(m_plants, CATEGORY_COLLAPSED);
         },
         false},
        {"shop settings opened and cancelled",
         [this] {
             Owner owner;
             owner.WorksIn([](CShopSettings* dialog) {
                 TypeInto(dialog->GetYourShopPage()->m_shopNameText, wxT("Not Kept"));
                 ClickOn(dialog->GetCancelButton());
             });
             Choose(ID_MENU_YOUR_SHOP);
         },
         false},
        {"a title typed", [this] { TypeAfterTitle(m_plants, m_lavender, " Blue"); }, true},
        {"a price typed and undone",
         [this] {
             Select(m_plants, m_lavender);
             TypeInto(m_frame->m_pRetailPriceText, wxT("12"));
             Press(WXK_TAB);
             Choose(ID_MENU_UNDO);
         },
         false},
        {"a discount typed, which makes no undo step",
         [this] {
             Select(m_plants, m_lavender);
             TypeInto(m_frame->m_pDiscountText, wxT("1"));
             Press(WXK_TAB);
         },
         true},
        {"the shop's name changed in its settings",
         [this] {
             Owner owner;
             owner.WorksIn([](CShopSettings* dialog) {
                 TypeInto(dialog->GetYourShopPage()->m_shopNameText, wxT("Fern Corner"));
                 ClickOn(dialog->GetOkButton());
             });
             Choose(ID_MENU_YOUR_SHOP);
         },
         true},
        {"a title typed and saved with Ctrl+S",
         [this] {
             TypeAfterTitle(m_plants, m_lavender, " Blue");
             Press('s', wxMOD_CONTROL);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(m_sample, ShopPath());
        row.act();
        Owner owner;
        if (row.asked) owner.Answers(wxNO);
        m_chooser.answers.push_back(m_sample);
        Press('o', wxMOD_CONTROL);
        EXPECT_EQ(row.asked ? 1 : 0, owner.SaveQuestions());
        // Opened again in every case: nothing was cancelled.
        EXPECT_TRUE(m_chooser.answers.empty());
        m_chooser.answers.clear();
    }
    // Only the save reached the file.
    EXPECT_TRUE(SavedProducts().Contains(wxT("<title>Lavender Blue</title>")));
    EXPECT_EQ(wxT("Garden Shop"), Store().name);
}

TEST_F(FrameSaveQuestionTest, ANewShopChangedOnlyInItsSettingsAsksBeforeItCloses) {
    // A new shop, untouched: nothing to ask.
    {
        Owner owner;
        Press('n', wxMOD_CONTROL);
        EXPECT_EQ(0, owner.SaveQuestions());
    }
    ASSERT_TRUE(ShopPath().empty());
    // The question silenced by an older settings file, which kept no answer
    // with it: the shop's work still asks rather than going unsaved.
    ConfigVLO::GetInstance()->SetShowSaveProject(false);
    {
        Owner owner;
        owner.WorksIn([](CShopSettings* dialog) {
            TypeInto(dialog->GetYourShopPage()->m_shopNameText, wxT("Fern Corner"));
            ClickOn(dialog->GetOkButton());
        });
        Choose(ID_MENU_YOUR_SHOP);
    }
    ASSERT_EQ(wxT("Fern Corner"), Store().name);
    Screenshot(wxT("save_question_new_shop_named"));
    {
        Owner owner;
        owner.LooksAtAndAnswers(wxCANCEL, wxT("save_question_asked"));
        Press('x', wxMOD_ALT);
        EXPECT_EQ(1, owner.SaveQuestions());
    }
    ASSERT_TRUE(m_frame && m_frame->IsShown());
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(m_frame));
    // No closes; the copy an auto-save kept in the temporary folder goes.
    ASSERT_EQ(0L, ProjectManager::GetInstance()->AutoSaveProject());
    const wxString copy = ProjectManager::GetInstance()->GetAutoSaveFolder();
    ASSERT_TRUE(copy.StartsWith(ConfigVLO::GetInstance()->GetTemporaryDirectory())) << copy;
    ASSERT_TRUE(wxFileName::FileExists(copy + wxT("AutoSave.vlo")));
    EXPECT_TRUE(CloseWithoutSaving());
    EXPECT_FALSE(wxFileName::DirExists(copy));
}

TEST_F(FrameSaveQuestionTest, TheAnswerGivenWithTheTickStandsUntilTheQuestionIsShownAgain) {
    ConfigVLO* config = ConfigVLO::GetInstance();
    // No, ticked: the change is dropped, and from now on every change is.
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    {
        Owner owner;
        owner.Answers(wxNO, true);
        Press('n', wxMOD_CONTROL);
        EXPECT_EQ(1, owner.SaveQuestions());
    }
    EXPECT_FALSE(config->GetShowSaveProject());
    EXPECT_FALSE(SavedProducts().Contains(wxT("Lavender Blue")));
    OpenSample();
    TypeAfterTitle(m_plants, m_lavender, " Munstead");
    {
        Owner owner;
        Press('n', wxMOD_CONTROL);
        EXPECT_EQ(0, owner.SaveQuestions());
    }
    EXPECT_TRUE(ShopPath().empty());
    EXPECT_FALSE(SavedProducts().Contains(wxT("Lavender Munstead")));

    // Asked again (the notice switches turned the question on): Yes, ticked,
    // saves, and from now on every change is saved without a word.
    config->SetShowSaveProject(true);
    OpenSample();
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    {
        Owner owner;
        owner.Answers(wxYES, true);
        Press('n', wxMOD_CONTROL);
        EXPECT_EQ(1, owner.SaveQuestions());
    }
    EXPECT_TRUE(SavedProducts().Contains(wxT("<title>Lavender Blue</title>")));
    OpenSample();
    TypeAfterTitle(m_plants, m_lavender, " Hidcote");
    {
        Owner owner;
        m_chooser.answers.push_back(m_sample);
        Press('o', wxMOD_CONTROL);
        EXPECT_TRUE(owner.boxes.empty());
    }
    EXPECT_TRUE(SavedProducts().Contains(wxT("<title>Lavender Blue Hidcote</title>")));

    // A silent save that fails says so and asks, instead of keeping the
    // window open for good: the shop's folder has become a plain file.
    TypeAfterTitle(m_plants, m_lavender, " Again");
    ASSERT_TRUE(wxFileName::Rmdir(m_shopDir.File(wxT("Garden Shop_files")), wxPATH_RMDIR_RECURSIVE));
    ASSERT_TRUE(wxFFile(m_shopDir.File(wxT("Garden Shop_files")), wxT("w")).Write(wxT("x")));
    wxWeakRef<wxWindow> frame(m_frame);
    {
        Owner owner;
        owner.LooksAtAndAnswers(wxYES, wxT("save_failed_with_reason")).Answers(wxNO);
        Press('x', wxMOD_ALT);
        ASSERT_EQ(2u, owner.boxes.size());
        EXPECT_EQ(wxT("Warning: Failed while trying to save\nThe folder \"") +
                      m_shopDir.File(wxT("Garden Shop_files")) +
                      wxT("\" cannot be made: File exists\n\nYour work is still open in this window, unsaved.\nChoose "
                          "Save Shop As... in the File menu (Ctrl+Shift+S)\nto save it in another folder or on "
                          "another disk."),
                  owner.boxes[0]);
        EXPECT_EQ(1, owner.SaveQuestions());
    }
    EXPECT_TRUE(FrameGone(frame));
}

// A close nobody can refuse (the desktop's session ends) asks nothing, and
// follows the answer the owner asked to stand: after "Don't save" the shop
// file keeps what was saved in it.
TEST_F(FrameSaveQuestionTest, ACloseThatCannotBeRefusedKeepsTheRememberedDontSave) {
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    {
        Owner owner;
        owner.Answers(wxNO, true);
        Press('n', wxMOD_CONTROL);
        EXPECT_EQ(1, owner.SaveQuestions());
    }
    OpenSample();
    TypeAfterTitle(m_plants, m_lavender, " Munstead");
    ASSERT_TRUE(ProjectManager::GetInstance()->HasUnsavedChanges());
    Screenshot(wxT("save_question_forced_close_unsaved_title"));
    wxWeakRef<wxWindow> frame(m_frame);
    {
        Owner owner;
        m_frame->Close(true);
        EXPECT_TRUE(owner.boxes.empty());
    }
    EXPECT_TRUE(FrameGone(frame));
    EXPECT_TRUE(SavedProducts().Contains(wxT("<title>Lavender</title>")));
    EXPECT_FALSE(SavedProducts().Contains(wxT("Munstead")));
    EXPECT_FALSE(wxFileName::DirExists(m_shopDir.File(wxT("AutoSave_Garden Shop"))));
}

TEST_F(FrameSaveQuestionTest, LeavingASavedOrDroppedShopRemovesItsAutoSavedCopies) {
    ProjectManager* projects = ProjectManager::GetInstance();
    ASSERT_EQ(0L, projects->AutoSaveProject());
    const wxString besideShop = m_shopDir.File(wxT("AutoSave_Garden Shop"));
    ASSERT_TRUE(wxFileName::FileExists(besideShop + wxT("/AutoSave.vlo")));
    // Cancel keeps the work and its copy.
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    {
        Owner owner;
        owner.Answers(wxCANCEL);
        Press('n', wxMOD_CONTROL);
    }
    EXPECT_TRUE(wxFileName::FileExists(besideShop + wxT("/AutoSave.vlo")));
    // Something of the owner's in the folder stays, and so does the folder.
    ASSERT_TRUE(wxFFile(besideShop + wxT("/notes.txt"), wxT("w")).Write(wxT("mine")));
    {
        Owner owner;
        owner.Answers(wxNO);
        Press('n', wxMOD_CONTROL);
    }
    EXPECT_FALSE(wxFileName::FileExists(besideShop + wxT("/AutoSave.vlo")));
    EXPECT_FALSE(wxFileName::DirExists(besideShop + wxT("/AutoSave_files")));
    EXPECT_TRUE(wxFileName::FileExists(besideShop + wxT("/notes.txt")));

    // A new shop auto-saved in the temporary folder, then saved under a
    // name: the copy is older than the file and goes.
    Press('g', wxMOD_CONTROL);
    ASSERT_EQ(0L, projects->AutoSaveProject());
    const wxString inTemp = projects->GetAutoSaveFolder();
    ASSERT_TRUE(wxFileName::DirExists(inTemp));
    m_chooser.answers.push_back(m_saveDir.File(wxT("Fresh.vlo")));
    Press('s', wxMOD_CONTROL);
    ASSERT_EQ(m_saveDir.File(wxT("Fresh.vlo")), ShopPath());
    EXPECT_FALSE(wxFileName::DirExists(inTemp));
    // Closed after an auto-save with nothing changed since the save.
    ASSERT_EQ(0L, projects->AutoSaveProject());
    const wxString besideFresh = m_saveDir.File(wxT("AutoSave_New Shop"));
    ASSERT_TRUE(wxFileName::DirExists(besideFresh));
    wxWeakRef<wxWindow> frame(m_frame);
    {
        Owner owner;
        Press('x', wxMOD_ALT);
        EXPECT_TRUE(owner.boxes.empty());
    }
    EXPECT_TRUE(FrameGone(frame));
    EXPECT_FALSE(wxFileName::DirExists(besideFresh));
}

// The auto-save's timer writes a copy after a change and not again at the
// next ticks while nothing changed: the same copy rewritten at every tick,
// each copy waiting for the disk, kept a busy program from answering its
// window. A new change is copied at the next tick.
TEST_F(FrameSaveQuestionTest, TheAutoSaveWritesItsCopyAgainOnlyAfterAChange) {
    const wxString copy = m_shopDir.File(wxT("AutoSave_Garden Shop/AutoSave.vlo"));
    const wxString copiedProducts = m_shopDir.File(wxT("AutoSave_Garden Shop/AutoSave_files/products.xml"));
    // A rewritten copy is a new file (written beside, then switched in).
    auto fileId = [&copy] {
        struct stat info;
        return ::stat(copy.fn_str(), &info) == 0 ? static_cast<unsigned long long>(info.st_ino) : 0ull;
    };
    auto copied = [&copiedProducts](const wxString& text) {
        wxString products;
        wxFFile(copiedProducts).ReadAll(&products, wxConvUTF8);
        return products.Contains(text);
    };
    AutoSaveTimerCallback(m_frame);
    EXPECT_FALSE(wxFileName::FileExists(copy)) << "a shop as it is on disk was copied";
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    AutoSaveTimerCallback(m_frame);
    ASSERT_TRUE(wxFileName::FileExists(copy));
    EXPECT_TRUE(copied(wxT("Lavender Blue")));
    const unsigned long long first = fileId();
    AutoSaveTimerCallback(m_frame);
    AutoSaveTimerCallback(m_frame);
    EXPECT_EQ(first, fileId()) << "the copy was written again with nothing changed";
    TypeAfterTitle(m_plants, m_lavender, "s");
    AutoSaveTimerCallback(m_frame);
    EXPECT_NE(first, fileId()) << "the change was not copied";
    EXPECT_TRUE(copied(wxT("Lavender Blues")));
}

TEST_F(FrameSaveQuestionTest, ACopyAutoSavedWhileTheOwnerChoosesTheShopToOpenGoesWhenTheShopWasSaved) {
    // The desktop's chooser is modal: the auto-save's timer ticks while the
    // owner looks for the shop to open, after the shop was saved.
    struct TickingChooser : ScriptedChooser {
        wxString ChooseFileToOpen(wxWindow* parent, const wxString& message, const wxString& dir,
                                  const wxString& wildcard) override {
            EXPECT_EQ(0L, ProjectManager::GetInstance()->AutoSaveProject());
            return ScriptedChooser::ChooseFileToOpen(parent, message, dir, wildcard);
        }
    };
    const wxString besideShop = m_shopDir.File(wxT("AutoSave_Garden Shop"));
    // Saved when asked, the answer ticked to stand; then saved as it stands.
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "Yes answered" : "Yes standing");
        TypeAfterTitle(m_plants, m_lavender, asked ? " Blue" : " Dark");
        {
            TickingChooser chooser;
            chooser.answers.push_back(m_sample);
            Owner owner;
            if (asked) owner.Answers(wxYES, true);
            Press('o', wxMOD_CONTROL);
            EXPECT_EQ(asked ? 1 : 0, owner.SaveQuestions());
            EXPECT_TRUE(chooser.answers.empty());
        }
        SetFileChooser(&m_chooser);
        ASSERT_EQ(m_sample, ShopPath());
        // The copy was no newer than the file: nothing is left to stand in
        // the way of the shop's next copies.
        EXPECT_FALSE(wxFileName::DirExists(besideShop));
        ASSERT_EQ(0L, ProjectManager::GetInstance()->AutoSaveProject());
        EXPECT_EQ(besideShop + wxT("/"), ProjectManager::GetInstance()->GetAutoSaveFolder());
    }
    EXPECT_TRUE(SavedProducts().Contains(wxT("<title>Lavender Blue Dark</title>")));
    Screenshot(wxT("save_question_saved_then_opened"));
}

TEST_F(FrameSaveQuestionTest, AClosingThatCannotWaitSavesTheShopAndItsCopyGoes) {
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    ASSERT_EQ(0L, ProjectManager::GetInstance()->AutoSaveProject());
    const wxString besideShop = m_shopDir.File(wxT("AutoSave_Garden Shop"));
    ASSERT_TRUE(wxFileName::FileExists(besideShop + wxT("/AutoSave.vlo")));
    // The desktop's session ends: nobody can be asked.
    wxWeakRef<wxWindow> frame(m_frame);
    {
        Owner owner;
        m_frame->Close(true);
        EXPECT_TRUE(owner.boxes.empty());
    }
    EXPECT_TRUE(FrameGone(frame));
    EXPECT_TRUE(SavedProducts().Contains(wxT("<title>Lavender Blue</title>")));
    EXPECT_FALSE(wxFileName::DirExists(besideShop));
}

TEST_F(FrameSaveQuestionTest, AClosingThatCannotWaitKeepsTheWorkInTheCopyWhenTheShopCannotBeSaved) {
    ASSERT_EQ(0L, ProjectManager::GetInstance()->AutoSaveProject());
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    const std::string before = ReadFile(m_sample);
    const wxString besideShop = m_shopDir.File(wxT("AutoSave_Garden Shop"));
    Screenshot(wxT("save_question_session_ends_unsaved"));
    // The shop's file cannot be written (its disk, its folder); the copy's
    // folder can.
    projectxml::SetWriteHook([](const wxString& path) { return !path.EndsWith(wxT("/Garden Shop.vlo")); });
    wxWeakRef<wxWindow> frame(m_frame);
    {
        Owner owner;
        m_frame->Close(true);
        EXPECT_TRUE(owner.boxes.empty());
    }
    projectxml::SetWriteHook(nullptr);
    EXPECT_TRUE(FrameGone(frame));
    EXPECT_EQ(before, ReadFile(m_sample));
    EXPECT_TRUE(wxString::FromUTF8(ReadFile(besideShop + wxT("/AutoSave_files/products.xml")))
                    .Contains(wxT("<title>Lavender Blue</title>")));
}

// The shop's folder cannot be written at all (a removed stick, a full or
// read-only disk): the work goes to the settings folder's own place, and
// the next start says where and opens it.
wxString g_unwritableFolder;
bool WritesOutsideTheUnwritableFolder(const wxString& path) { return !path.StartsWith(g_unwritableFolder); }

TEST_F(FrameSaveQuestionTest, AClosingThatCannotWaitKeepsTheWorkInTheSettingsFolderWhenTheShopsFolderCannotBeWritten) {
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    const std::string before = ReadFile(m_sample);
    g_unwritableFolder = m_shopDir.Path();
    projectxml::SetWriteHook(&WritesOutsideTheUnwritableFolder);
    wxWeakRef<wxWindow> frame(m_frame);
    {
        Owner owner;
        m_frame->Close(true);
        EXPECT_TRUE(owner.boxes.empty());
    }
    projectxml::SetWriteHook(nullptr);
    ASSERT_TRUE(FrameGone(frame));
    EXPECT_EQ(before, ReadFile(m_sample));
    EXPECT_FALSE(wxFileName::Exists(m_shopDir.File(wxT("AutoSave_Garden Shop"))));
    const wxString kept = platform::MakerConfigDir() + wxT("/AutoSave/AutoSave_Garden Shop/");
    EXPECT_TRUE(wxString::FromUTF8(ReadFile(kept + wxT("AutoSave_files/products.xml")))
                    .Contains(wxT("<title>Lavender Blue</title>")));

    // The next start tells where the work is and opens it.
    MakeFrame();
    ASSERT_EQ(0L, CCore::GetInstance()->SetInterfacePointer(m_frame));
    ShowFrame();
    ASSERT_EQ(0L, ProjectManager::GetInstance()->NewProject(true));
    {
        Owner owner;
        owner.LooksAtAndAnswers(wxYES, wxT("copy_offered_after_session_end"));
        m_frame->OfferAutoSavedCopies();
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_TRUE(owner.boxes[0].StartsWith(wxT("Auto-saved copy: \"Garden Shop\" could not be saved when the "
                                                  "desktop session ended.")))
            << owner.boxes[0];
        EXPECT_TRUE(owner.boxes[0].Contains(wxT("\n") + kept + wxT("\n"))) << owner.boxes[0];
    }
    EXPECT_EQ(kept + wxT("AutoSave.vlo"), ShopPath());
    EXPECT_EQ(wxT("Tambrel Vostrell - Garden Shop (auto-saved copy)"), m_frame->GetTitle());
    EXPECT_EQ(wxT("Lavender Blue"), Title(m_plants, m_lavender));
    EXPECT_EQ(m_sample, ProjectManager::GetInstance()->GetCopyOrigin());
    // Offered once.
    EXPECT_TRUE(ProjectManager::GetInstance()->CopiesToOffer().empty());
}

// The same while the program runs: the auto-save of a shop whose folder
// cannot be written keeps the work in the settings folder's place, and a
// crash after it offers the work at the next start. Before, the copy failed
// without a word at every tick and a crash lost the work.
TEST_F(FrameSaveQuestionTest, AnAutoSaveKeepsTheWorkInTheSettingsFolderWhenTheShopsFolderCannotBeWritten) {
    ProjectManager* projects = ProjectManager::GetInstance();
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    g_unwritableFolder = m_shopDir.Path();
    projectxml::SetWriteHook(&WritesOutsideTheUnwritableFolder);
    // The auto-save of a run that then crashes.
    autosave::CopyRegistry::SetSessionForTests(wxT("999999999:1"));
    EXPECT_EQ(0L, projects->AutoSaveProject());
    autosave::CopyRegistry::SetSessionForTests(wxString());
    projectxml::SetWriteHook(nullptr);
    EXPECT_FALSE(wxFileName::FileExists(m_shopDir.File(wxT("AutoSave_Garden Shop/AutoSave.vlo"))));
    const wxString kept = platform::MakerConfigDir() + wxT("/AutoSave/AutoSave_Garden Shop/");
    EXPECT_TRUE(wxString::FromUTF8(ReadFile(kept + wxT("AutoSave_files/products.xml")))
                    .Contains(wxT("<title>Lavender Blue</title>")));
    // The next start offers it.
    ASSERT_EQ(0L, projects->LoadProject(m_sample));
    {
        Owner owner;
        owner.Answers(wxYES);
        m_frame->OfferAutoSavedCopies();
        ASSERT_EQ(1u, owner.boxes.size());
    }
    EXPECT_EQ(kept + wxT("AutoSave.vlo"), ShopPath());
    EXPECT_EQ(wxT("Lavender Blue"), Title(m_plants, m_lavender));
}

// While the shop's folder cannot be written, the copy in the settings
// folder's place is the one the ticks compare with: a tick with nothing new
// writes nothing, and the copy after a change takes the previous copy's
// pictures over (only what is new gets a name). Before, every tick wrote
// the whole copy again and named every picture anew.
TEST_F(FrameSaveQuestionTest, WhileTheShopsFolderCannotBeWrittenTheTicksWriteTheSettingsFolderCopyOnlyAfterAChange) {
    const wxString kept = platform::MakerConfigDir() + wxT("/AutoSave/AutoSave_Garden Shop/");
    const wxString copy = kept + wxT("AutoSave.vlo");
    const wxString pictures = kept + wxT("AutoSave_files/pictures");
    auto fileId = [](const wxString& path) {
        struct stat info;
        return ::stat(path.fn_str(), &info) == 0 ? static_cast<unsigned long long>(info.st_ino) : 0ull;
    };
    g_unwritableFolder = m_shopDir.Path();
    projectxml::SetWriteHook(&WritesOutsideTheUnwritableFolder);
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    AutoSaveTimerCallback(m_frame);
    const unsigned long long first = fileId(copy);
    const unsigned long long picturesFolder = fileId(pictures);
    AutoSaveTimerCallback(m_frame);
    const unsigned long long second = fileId(copy);
    TypeAfterTitle(m_plants, m_lavender, "s");
    AutoSaveTimerCallback(m_frame);
    const unsigned long long third = fileId(copy);
    const unsigned long long picturesAfter = fileId(pictures);
    projectxml::SetWriteHook(nullptr);
    ASSERT_NE(0ull, first);
    ASSERT_NE(0ull, picturesFolder);
    EXPECT_EQ(first, second) << "the copy was written again with nothing changed";
    EXPECT_NE(first, third) << "the change was not copied";
    EXPECT_EQ(picturesFolder, picturesAfter) << "the copy named every picture anew";
    EXPECT_TRUE(wxString::FromUTF8(ReadFile(kept + wxT("AutoSave_files/products.xml"))).Contains(wxT("Lavender Blues")));
    EXPECT_FALSE(wxFileName::Exists(m_shopDir.File(wxT("AutoSave_Garden Shop"))));
}

// A shop whose folder refuses the lock (some network shares): the owner
// hears once, when opening it, that another run could not be detected
// there; the saves that follow say nothing more.
TEST_F(FrameSaveQuestionTest, AShopWhoseFolderRefusesTheLockSaysOnceThatOtherRunsCannotBeDetected) {
    shoplock::SetLockCallForTests([](int, int) {
        errno = ENOLCK;
        return -1;
    });
    {
        Owner owner;
        owner.LooksAtAndAnswers(wxOK, wxT("other_runs_undetected"));
        OpenSample();
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_EQ(wxT("Warning: The folder of \"Garden Shop\" does not allow Vostrell to mark the shop as open here, "
                      "so another run of Vostrell that has it open (on this computer or another) cannot be detected. "
                      "While it is open here, saves remove no picture files from its folder."),
                  owner.boxes[0]);
    }
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    {
        Owner owner;
        Press('s', wxMOD_CONTROL);
        EXPECT_TRUE(owner.boxes.empty());
    }
    shoplock::SetLockCallForTests(nullptr);
    EXPECT_TRUE(SavedProducts().Contains(wxT("Lavender Blue")));
}

// A shop where this run cannot mark itself (a full disk here): the owner
// hears once, when opening it, that other runs cannot see this one, and why;
// the saves that follow say nothing more.
TEST_F(FrameSaveQuestionTest, AShopWhereThisRunCannotMarkItselfSaysOnceThatOtherRunsCannotSeeIt) {
    // Nothing written into a lock file: the disk is full.
    shoplock::SetWriteCallForTests([](int, const void*, size_t, off_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    {
        Owner owner;
        owner.LooksAtAndAnswers(wxOK, wxT("this_run_unseen"));
        OpenSample();
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_EQ(wxT("Warning: Vostrell could not mark \"Garden Shop\" as open here (") + SystemErrorText(ENOSPC) +
                      wxT("). Another run of Vostrell that opens the shop, on this computer or another, is not told "
                          "that it is open here: work on it in one run only. While it is open here, saves remove no "
                          "picture files from its folder."),
                  owner.boxes[0]);
    }
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    {
        Owner owner;
        Press('s', wxMOD_CONTROL);
        EXPECT_TRUE(owner.boxes.empty());
    }
    EXPECT_TRUE(SavedProducts().Contains(wxT("Lavender Blue")));
    EXPECT_TRUE(shoplock::Undetected(m_sample));
    // Room again: the next save marks the shop, and what the owner reads at
    // a save is how it stands then: nothing, and saves remove pictures again.
    shoplock::SetWriteCallForTests(nullptr);
    TypeAfterTitle(m_plants, m_lavender, "s");
    {
        Owner owner;
        Press('s', wxMOD_CONTROL);
        EXPECT_TRUE(owner.boxes.empty()) << owner.boxes[0];
    }
    EXPECT_TRUE(SavedProducts().Contains(wxT("Lavender Blues")));
    EXPECT_FALSE(shoplock::Undetected(m_sample));
    EXPECT_FALSE(shoplock::OthersMayHold(m_sample));
    // Full once more: the save that finds it so says so again.
    shoplock::SetWriteCallForTests([](int, const void*, size_t, off_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    TypeAfterTitle(m_plants, m_lavender, "!");
    {
        Owner owner;
        owner.LooksAtAndAnswers(wxOK, wxT("this_run_unseen_again"));
        Press('s', wxMOD_CONTROL);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_TRUE(owner.boxes[0].StartsWith(wxT("Warning: Vostrell could not mark \"Garden Shop\" as open here (") +
                                              SystemErrorText(ENOSPC)))
            << owner.boxes[0];
    }
    shoplock::SetWriteCallForTests(nullptr);
}

// The other runs that have the shop open, as the owner can find them: a run
// of this process space by its process, one of a sandbox or container on
// this computer and one of another computer without a process number (theirs
// mean nothing here).
TEST_F(FrameSaveQuestionTest, TheOtherRunsOfAShopAreToldAsTheOwnerCanFindThem) {
    LiveRun here;
    char host[256] = {0};
    ASSERT_EQ(0, ::gethostname(host, sizeof host - 1));
    const wxString thisComputer = wxString::FromUTF8(host);
    const time_t since = time(nullptr) - 60;
    const time_t now = time(nullptr);
    const wxString boot = processspace::ThisSpace().BeforeFirst('/');
    const auto line = [&](const wxString& session, const wxString& user, const wxString& computer,
                          const wxString& space) {
        return session + wxT("\t") + user + wxT("\t") + computer +
               wxString::Format(wxT("\t%lld\t%lld\t"), (long long)since, (long long)now) + space + wxT("\n");
    };
    const wxString lines =
        line(here.Session(), wxT("anna"), thisComputer, processspace::ThisSpace()) +
        line(wxT("1:5"), wxT("ben"), thisComputer, boot + wxT("/pid:[4026532999]")) +
        line(wxT("1:5"), wxT("carla"), wxT("shop-laptop"), wxT("a1b2c3d4-0000-4000-8000-000000000001/pid:[4026531836]"));
    ASSERT_TRUE(WriteFile(shoplock::LockFileOf(m_sample), std::string(lines.utf8_str())));
    {
        Owner owner;
        owner.LooksAtAndAnswers(wxOK, wxT("other_runs_where"));
        OpenSample();
        ASSERT_EQ(1u, owner.boxes.size());
        const wxString when = FormatRegionalDateTime(since);
        EXPECT_EQ(wxT("Warning: \"Garden Shop\" is open in another run of Vostrell as well:\nanna on ") + thisComputer +
                      wxT(" (process ") + here.Session().BeforeFirst(':') + wxT("), since ") + when +
                      wxT("\nben in another process space or container on this computer, since ") + when +
                      wxT("\ncarla on shop-laptop, since ") + when +
                      wxT("\nWhat one of them saves replaces what the other saved. Work on the shop in one of them "
                          "only, or save this one under another name."),
                  owner.boxes[0]);
    }
}

// A run's auto-saved copy stays in its folder when a folder before it is
// freed (another run's copy of the shop gone): the run wrote a second copy
// there and left the first, and a crash offered both, the older too.
TEST_F(FrameSaveQuestionTest, ARunKeepsItsCopyInItsFolderWhenAnEarlierFolderIsFreed) {
    ProjectManager* projects = ProjectManager::GetInstance();
    const wxString firstFolder = m_shopDir.File(wxT("AutoSave_Garden Shop"));
    // Another live run's copy holds the first folder: the test process's own
    // run stands for it, and this run gets a name of its own.
    autosave::CopyRecord other;
    other.folder = firstFolder + wxFILE_SEP_PATH;
    other.shopFile = m_sample;
    other.shopName = wxT("Garden Shop");
    other.session = autosave::CopyRegistry::ThisSession();
    autosave::CopyRegistry::SetSessionForTests(wxT("424242:this run"));
    ASSERT_TRUE(wxFileName::Mkdir(firstFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFile().Create(firstFolder + wxT("/AutoSave.vlo"), true));
    autosave::CopyRegistry().Update([&other](std::vector<autosave::CopyRecord>& records) {
        other.state = autosave::CopyRecord::Live;
        records.push_back(other);
    });
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    ASSERT_EQ(0L, projects->AutoSaveProject());
    const wxString own = m_shopDir.File(wxT("AutoSave_Garden Shop_2/AutoSave.vlo"));
    ASSERT_TRUE(wxFileName::FileExists(own));
    // The other run's copy goes.
    ASSERT_TRUE(wxRemoveFile(firstFolder + wxT("/AutoSave.vlo")));
    ASSERT_TRUE(wxFileName::Rmdir(firstFolder));
    autosave::CopyRegistry().Update([&other](std::vector<autosave::CopyRecord>& records) {
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [&other](const autosave::CopyRecord& record) { return record.folder == other.folder; }),
                      records.end());
    });
    TypeAfterTitle(m_plants, m_lavender, " Dark");
    ASSERT_EQ(0L, projects->AutoSaveProject());
    autosave::CopyRegistry::SetSessionForTests(wxString());
    EXPECT_FALSE(wxFileName::Exists(firstFolder)) << "the run wrote a second copy";
    EXPECT_TRUE(wxString::FromUTF8(ReadFile(m_shopDir.File(wxT("AutoSave_Garden Shop_2/AutoSave_files/products.xml"))))
                    .Contains(wxT("<title>Lavender Blue Dark</title>")));
}

TEST_F(FrameSaveQuestionTest, AnOpenedCopySaysSoIsNoRecentShopAndIsSavedOverItsShopOrElsewhere) {
    // The pages the owner wrote, as the shop holds them.
    auto pageNames = [] {
        std::vector<wxString> names;
        PagesOrder order;
        CPagesManager::GetInstance()->GetOrderedPages(order);
        for (const auto& entry : order) {
            PageData page(PAGE_TYPE_STATICPAGE, wxString(), wxString(), wxString(), wxString(), wxString());
            if (CPagesManager::GetInstance()->GetPage(entry.first, page) >= 0) names.push_back(page.name);
        }
        return names;
    };
    const std::vector<wxString> pages = pageNames();
    ASSERT_GE(pages.size(), 2u);
    ProjectManager* projects = ProjectManager::GetInstance();
    OpenSample();  // as the owner opens it: listed in the Recent Shops
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    ASSERT_EQ(0L, projects->AutoSaveProject());
    const wxString folder = m_shopDir.File(wxT("AutoSave_Garden Shop/"));
    const wxString copy = folder + wxT("AutoSave.vlo");
    ASSERT_TRUE(wxFileName::FileExists(copy));

    // The change given up, the copy opened with Ctrl+O: it stays, says what
    // it is, and is no shop of the Recent Shops.
    {
        Owner owner;
        owner.Answers(wxNO);
        m_chooser.answers.push_back(copy);
        Press('o', wxMOD_CONTROL);
        EXPECT_EQ(1, owner.SaveQuestions());
    }
    ASSERT_EQ(copy, ShopPath());
    EXPECT_EQ(pages, pageNames());
    EXPECT_EQ(wxT("Lavender Blue"), Title(m_plants, m_lavender));
    EXPECT_EQ(wxT("Tambrel Vostrell - Garden Shop (auto-saved copy)"), m_frame->GetTitle());
    EXPECT_FALSE(SavedProducts().Contains(wxT("Lavender Blue")));
    ASSERT_FALSE(m_frame->m_vRecentShopPaths.empty());
    EXPECT_EQ(m_sample, m_frame->m_vRecentShopPaths.front());
    for (const wxString& listed : m_frame->m_vRecentShopPaths) EXPECT_NE(copy, listed);
    Screenshot(wxT("save_question_copy_opened"));

    // Ctrl+S asks; "Save elsewhere" proposes the shop's folder, not the
    // copy's (the chooser cancelled: nothing is saved).
    {
        Owner owner;
        owner.LooksAtAndAnswers(wxNO, wxT("save_question_copy_saved"));
        m_chooser.answers.push_back(wxString());
        Press('s', wxMOD_CONTROL);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_EQ(wxT("Warning: This is an auto-saved copy of \"Garden Shop\".\nDo you want it to replace the shop it "
                      "was made from?\n") + m_sample,
                  owner.boxes[0]);
    }
    ASSERT_FALSE(m_chooser.asked.empty());
    EXPECT_TRUE(m_chooser.asked.back().StartsWith(wxT("save | Save File As | ") + m_shopDir.Path() + wxT(" | ")))
        << m_chooser.asked.back();
    ASSERT_EQ(copy, ShopPath());
    // Replacing the shop (the default, Enter): the shop file holds the work,
    // the window is the shop's again, and the copy has gone.
    {
        Owner owner;
        owner.Answers(wxYES);
        Press('s', wxMOD_CONTROL);
        EXPECT_EQ(1u, owner.boxes.size());
    }
    EXPECT_EQ(m_sample, ShopPath());
    EXPECT_TRUE(SavedProducts().Contains(wxT("<title>Lavender Blue</title>")));
    EXPECT_EQ(wxT("Tambrel Vostrell - Garden Shop"), m_frame->GetTitle());
    EXPECT_FALSE(wxFileName::DirExists(folder));
    EXPECT_EQ(pages, pageNames());
}

// With settings that never saw a save (a shop opened from the command line
// on a new computer), Save As offers the shop's own folder, not the folder
// the program happened to start in.
TEST_F(FrameSaveQuestionTest, TheFirstSaveAsOffersTheShopsOwnFolder) {
    OpenSample();
    ASSERT_TRUE(ConfigVLO::GetInstance()->SetFolderForProjects(wxString()));
    m_chooser.answers.push_back(wxString());
    Press('s', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_FALSE(m_chooser.asked.empty());
    EXPECT_TRUE(m_chooser.asked.back().StartsWith(wxT("save | Save File As | ") + m_shopDir.Path() +
                                                  wxT(" | Garden Shop.vlo | ")))
        << m_chooser.asked.back();
}

// A new shop in settings that never saw a save: Save As offers the owner's
// documents, not the folder the program happened to start in.
TEST_F(FrameSaveQuestionTest, ANewShopsFirstSaveAsOffersTheDocumentsFolder) {
    ASSERT_TRUE(ConfigVLO::GetInstance()->SetFolderForProjects(wxString()));
    Press('n', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([] { return ShopPath().empty(); }, std::chrono::seconds(30)));
    m_chooser.answers.push_back(wxString());
    Press('s', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_FALSE(m_chooser.asked.empty());
    EXPECT_TRUE(m_chooser.asked.back().StartsWith(wxT("save | Save File As | ") + platform::DocumentsDir() +
                                                  wxT(" | ")))
        << m_chooser.asked.back();
}

// Ctrl+S asks, and so does Save As onto the same file, whether reached by
// the question's "Save elsewhere" or by itself; its "Save elsewhere" offers
// the chooser again, so that the other save is never replaced without a
// word. Save As onto another shop
// file that another run has open asks before that run's shop is replaced.
TEST_F(FrameSaveQuestionTest, SaveAsOntoAShopSavedOrOpenElsewhereAsksAsSaveDoes) {
    OpenSample();
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    const std::string theirs = ReadFile(m_sample);
    ASSERT_FALSE(theirs.empty());
    const wxString beside = m_sample + wxT(".theirs");
    ASSERT_TRUE(WriteFile(beside, theirs));
    ASSERT_TRUE(wxRenameFile(beside, m_sample, true));
    const wxString savedAgain = wxT("Warning: \"Garden Shop\" was saved again on ");
    // Ctrl+S asks; its "Save elsewhere" leads to Save As, which asks again
    // when the same file is chosen there.
    {
        Owner owner;
        owner.Answers(wxNO).Answers(wxCANCEL);
        m_chooser.answers.push_back(m_sample);
        Press('s', wxMOD_CONTROL);
        ASSERT_EQ(2u, owner.boxes.size());
        EXPECT_TRUE(owner.boxes[0].StartsWith(savedAgain)) << owner.boxes[0];
        EXPECT_TRUE(owner.boxes[1].StartsWith(savedAgain)) << owner.boxes[1];
    }
    EXPECT_TRUE(theirs == ReadFile(m_sample));
    {
        Owner owner;
        owner.Answers(wxNO);
        m_chooser.answers.push_back(m_sample);
        m_chooser.answers.push_back(wxString());
        Press('s', wxMOD_CONTROL | wxMOD_SHIFT);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_TRUE(owner.boxes[0].StartsWith(savedAgain)) << owner.boxes[0];
    }
    EXPECT_TRUE(m_chooser.answers.empty()) << "Save elsewhere did not offer the chooser again";
    EXPECT_TRUE(m_chooser.asked.back().StartsWith(wxT("save | Save File As | ") + m_shopDir.Path() +
                                                  wxT(" | Garden Shop.vlo | ")))
        << m_chooser.asked.back();
    EXPECT_TRUE(theirs == ReadFile(m_sample));
    EXPECT_FALSE(SavedProducts().Contains(wxT("Lavender Blue")));

    // Another shop file, which a second run has open.
    const wxString other = m_saveDir.File(wxT("Other.vlo"));
    ASSERT_TRUE(WriteFile(other, "another shop"));
    LiveRun secondRun;
    autosave::CopyRegistry::SetSessionForTests(secondRun.Session());
    shoplock::Hold(other);
    autosave::CopyRegistry::SetSessionForTests(wxString());
    {
        Owner owner;
        owner.LooksAtAndAnswers(wxCANCEL, wxT("save_as_onto_a_shop_open_elsewhere"));
        m_chooser.answers.push_back(other);
        Press('s', wxMOD_CONTROL | wxMOD_SHIFT);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_TRUE(owner.boxes[0].StartsWith(wxT("Warning: \"Other\" is open in another run of Vostrell:\n")))
            << owner.boxes[0];
    }
    EXPECT_EQ("another shop", ReadFile(other));
    EXPECT_EQ(m_sample, ShopPath());
    // Replacing it is the owner's choice.
    {
        Owner owner;
        owner.Answers(wxYES);
        m_chooser.answers.push_back(other);
        Press('s', wxMOD_CONTROL | wxMOD_SHIFT);
        EXPECT_EQ(1u, owner.boxes.size());
    }
    EXPECT_EQ(other, ShopPath());
    EXPECT_TRUE(wxString::FromUTF8(ReadFile(m_saveDir.File(wxT("Other_files/products.xml"))))
                    .Contains(wxT("<title>Lavender Blue</title>")));
}

TEST_F(FrameSaveQuestionTest, AnOpenWhoseChooserIsCancelledLeavesTheCopiesOfLaterWorkInPlace) {
    // "Don't save" stands; the shop is unchanged when Open is chosen and
    // its chooser cancelled.
    ConfigVLO* config = ConfigVLO::GetInstance();
    config->SetShowSaveProject(false);
    config->SetSaveProjectAnswer(ConfigVLO::SaveAnswerDontSave);
    {
        Owner owner;
        m_chooser.answers.push_back(wxString());
        Press('o', wxMOD_CONTROL);
        EXPECT_TRUE(owner.boxes.empty());
    }
    ASSERT_EQ(m_sample, ShopPath());
    // Work, auto-saved, then the desktop session ends.
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    ASSERT_EQ(0L, ProjectManager::GetInstance()->AutoSaveProject());
    const wxString folder = m_shopDir.File(wxT("AutoSave_Garden Shop/"));
    wxWeakRef<wxWindow> frame(m_frame);
    {
        Owner owner;
        m_frame->Close(true);
        EXPECT_TRUE(owner.boxes.empty());
    }
    EXPECT_TRUE(FrameGone(frame));
    EXPECT_FALSE(SavedProducts().Contains(wxT("Lavender Blue")));
    EXPECT_TRUE(wxString::FromUTF8(ReadFile(folder + wxT("AutoSave_files/products.xml")))
                    .Contains(wxT("<title>Lavender Blue</title>")));
}

// A picture the owner adds is the shop's from then on: its file moved away
// before the save, the save still puts it into the shop's own folder. One
// that nothing can put back stops the save, which names the product and
// leaves the saved shop as it was.
TEST_F(FrameSaveQuestionTest, APictureAddedIsSavedAfterItsFileWentAwayAndOneLostStopsTheSave) {
    ASSERT_TRUE(wxFileName::Mkdir(m_saveDir.File(wxT("fotos"))));
    const wxString photo = m_saveDir.File(wxT("fotos/pic6.png"));
    wxImage picture(320, 200);
    picture.SetRGB(wxRect(0, 0, 320, 200), 30, 140, 60);
    picture.SetRGB(wxRect(100, 50, 60, 60), 200, 20, 40);
    ASSERT_TRUE(picture.SaveFile(photo, wxBITMAP_TYPE_PNG));
    const std::string bytes = ReadFile(photo);
    // The picture chosen for an empty slot of the detail view.
    Select(m_plants, m_lavender);
    Press('d', wxMOD_CONTROL);
    ASSERT_EQ(1, m_frame->m_pItemNotebook->GetSelection());
    ASSERT_NE(nullptr, m_frame->m_pProductDetail);
    CImageProduct* slot = m_frame->m_pProductDetail->GetImageStrip()->GetSlots()[4];
    bool loaded = true;
    ASSERT_TRUE(slot->IsLoaded(loaded));
    ASSERT_FALSE(loaded);
    m_chooser.answers.push_back(photo);
    DoubleClickOn(slot);
    ProductData product;
    ASSERT_TRUE(PumpUntil(
        [&] {
            return m_chooser.answers.empty() &&
                   CProductManager::GetInstance()->GetProduct(m_plants, m_lavender, product) >= 0 &&
                   product.images[4].isSet;
        },
        std::chrono::seconds(30)));
    ASSERT_TRUE(m_chooser.answers.empty());
    ASSERT_TRUE(product.images[4].isSet);
    // The file moved away: the preview still shows the picture.
    ASSERT_TRUE(wxRenameFile(photo, m_saveDir.File(wxT("pic6-moved.png"))));
    RecordingLauncher launcher;
    WebManager::GetInstance()->SetBrowserLauncher(&launcher);
    ConfigVLO::GetInstance()->SetShowPreviewWarnings(false);
    {
        Owner owner;
        Press('p', wxMOD_CONTROL);
        EXPECT_TRUE(owner.boxes.empty()) << owner.boxes[0];
    }
    EXPECT_EQ(1u, launcher.opened.size());
    // Then Ctrl+S: saved without a word, the picture in the shop's folder.
    {
        Owner owner;
        Press('s', wxMOD_CONTROL);
        EXPECT_TRUE(owner.boxes.empty()) << owner.boxes[0];
    }
    const wxString own = wxString::Format(wxT("Garden Shop_files/images/image4_%d_%d.png"), m_plants, m_lavender);
    EXPECT_TRUE(SavedProducts().Contains(wxT("<full>") + own + wxT("</full>")));
    EXPECT_FALSE(SavedProducts().Contains(photo));
    EXPECT_TRUE(bytes == ReadFile(m_shopDir.File(own))) << "the picture in the shop's folder is not the one added";

    // The shop's own copy deleted outside the program: the next save says
    // which product lost its picture and replaces nothing.
    ASSERT_TRUE(wxRemoveFile(m_shopDir.File(own)));
    const std::string saved = ReadFile(m_shopDir.File(wxT("Garden Shop_files/products.xml")));
    {
        Owner owner;
        owner.LooksAtAndAnswers(wxYES, wxT("save_question_picture_lost"));
        Press('s', wxMOD_CONTROL);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_TRUE(owner.boxes[0].StartsWith(wxT("Warning: Failed while trying to save\n"))) << owner.boxes[0];
        EXPECT_TRUE(owner.boxes[0].Contains(wxT(" of the product \"Lavender\" cannot be read."))) << owner.boxes[0];
    }
    EXPECT_EQ(saved, ReadFile(m_shopDir.File(wxT("Garden Shop_files/products.xml"))));
}

// One picture file, one colour: a plain picture with a mark, written as PNG.
std::string WriteColouredPicture(const wxString& path, unsigned char r, unsigned char g, unsigned char b) {
    wxImage picture(320, 200);
    picture.SetRGB(wxRect(0, 0, 320, 200), r, g, b);
    picture.SetRGB(wxRect(20, 20, 40, 40), 250, 250, 250);
    EXPECT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
    return ReadFile(path);
}

// The colour in the middle of a picture, as "r,g,b".
wxString Middle(const wxImage& picture) {
    if (!picture.IsOk()) return wxT("no picture");
    const int x = picture.GetWidth() / 2, y = picture.GetHeight() / 2;
    return wxString::Format(wxT("%d,%d,%d"), picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
}

// An owner who exports every picture to the same file gives one product the
// red picture, then another the blue one: each product keeps, shows and
// saves the picture it was given, also after the two were moved in its strip.
TEST_F(FrameSaveQuestionTest, EachProductKeepsThePictureItWasGivenWhenTheSameFileIsAddedAgainAfterAChange) {
    const int32_t fern = Product(m_plants, wxT("Boston Fern"));
    ASSERT_GE(fern, 0);
    const wxString exported = m_saveDir.File(wxT("export.png"));
    const std::string red = WriteColouredPicture(exported, 200, 20, 20);
    ASSERT_NO_FATAL_FAILURE(AddPicture(m_plants, m_lavender, 4, exported));
    const std::string blue = WriteColouredPicture(exported, 20, 20, 200);
    ASSERT_NO_FATAL_FAILURE(AddPicture(m_plants, fern, 4, exported));
    EXPECT_EQ(wxT("20,20,200"), Middle(Shown(4)));
    // The red product shown again shows red, also once its picture moved
    // to another slot of the strip (dragged there: the model's rearrange).
    ASSERT_NO_FATAL_FAILURE(ShowInDetail(m_plants, m_lavender));
    EXPECT_EQ(wxT("200,20,20"), Middle(Shown(4)));
    CThumbManager* strip = m_frame->m_pProductDetail->GetImageStrip();
    CThumbManager::OnDropImage(strip, strip->GetSlots()[4]->GetDragText(), strip->GetSlots()[3]->GetId());
    EXPECT_EQ(wxT("200,20,20"), Middle(Shown(3)));
    ProductData lavender;
    ASSERT_GE(CProductManager::GetInstance()->GetProduct(m_plants, m_lavender, lavender), 0);
    ASSERT_TRUE(lavender.images[3].isSet);
    EXPECT_EQ(exported, lavender.images[3].originalImagePath);
    Screenshot(wxT("save_question_same_file_twice"));

    {
        Owner owner;
        Press('s', wxMOD_CONTROL);
        EXPECT_TRUE(owner.boxes.empty()) << owner.boxes[0];
    }
    const wxString ownRed = wxString::Format(wxT("Garden Shop_files/images/image3_%d_%d.png"), m_plants, m_lavender);
    const wxString ownBlue = wxString::Format(wxT("Garden Shop_files/images/image4_%d_%d.png"), m_plants, fern);
    ASSERT_TRUE(SavedProducts().Contains(wxT("<full>") + ownRed + wxT("</full>")));
    ASSERT_TRUE(SavedProducts().Contains(wxT("<full>") + ownBlue + wxT("</full>")));
    EXPECT_TRUE(red == ReadFile(m_shopDir.File(ownRed))) << "the first product lost its picture";
    EXPECT_TRUE(blue == ReadFile(m_shopDir.File(ownBlue)));
}

// The owner gives "Tulip Bulbs" another first picture, saves with Ctrl+S
// and undoes with Ctrl+Z: the slot shows the picture the product had, byte
// for byte, and a save keeps that one; Redo and Undo after further saves
// show and save the picture of their step each time.
TEST_F(FrameSaveQuestionTest, UndoAndRedoAfterSavesGiveBackThePictureOfTheirStep) {
    const int32_t seeds = Group(wxT("Seeds & Bulbs"));
    const int32_t tulips = Product(seeds, wxT("Tulip Bulbs"));
    ASSERT_GE(tulips, 0);
    ASSERT_NO_FATAL_FAILURE(ShowInDetail(seeds, tulips));
    // The bytes of the file the first slot reads its picture from.
    const auto shownBytes = [&] {
        CImageProduct* slot = m_frame->m_pProductDetail->GetImageStrip()->GetSlots()[0];
        wxString path, kept;
        slot->GetPath(path);
        slot->GetKeptCopy(kept);
        const wxString file = keptpictures::PictureFile(path, kept);
        return file.empty() || !wxFileExists(file) ? std::string() : ReadFile(file);
    };
    const wxString before = Middle(Shown(0));
    const std::string beforeBytes = shownBytes();
    ASSERT_FALSE(beforeBytes.empty());
    const wxString photo = m_saveDir.File(wxT("tulips.png"));
    const std::string addedBytes = WriteColouredPicture(photo, 200, 20, 20);
    const wxString added = wxT("200,20,20");
    ASSERT_NE(before, added);
    ASSERT_NO_FATAL_FAILURE(AddPicture(seeds, tulips, 0, photo));
    ASSERT_EQ(added, Middle(Shown(0)));
    ASSERT_TRUE(addedBytes == shownBytes());
    // The bytes of the picture the saved shop holds for the slot.
    const auto saved = [&] {
        ProductData stored;
        CProductManager::GetInstance()->GetProduct(seeds, tulips, stored);
        const wxString file = stored.images[0].originalImagePath;
        const wxString name = wxT("Garden Shop_files/images/") + wxFileName(file).GetFullName();
        if (!SavedProducts().Contains(wxT("<full>") + name + wxT("</full>")))
            return std::string("not saved: ") + std::string(name.utf8_str());
        return ReadFile(m_shopDir.File(name));
    };
    const struct {
        char key;
        bool added;  // the step shows the added picture
    } steps[] = {{'s', true}, {'z', false}, {'s', false}, {'y', true}, {'s', true},
                 {'s', true}, {'z', false}, {'s', false}, {'y', true}, {'z', false}};
    int number = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << "Ctrl+" << step.key << ", step " << ++number);
        const wxString shows = step.added ? added : before;
        const std::string& bytes = step.added ? addedBytes : beforeBytes;
        Owner owner;
        Press(step.key, wxMOD_CONTROL);
        EXPECT_TRUE(PumpUntil([&] { return Middle(Shown(0)) == shows; }, std::chrono::seconds(30)))
            << Middle(Shown(0));
        EXPECT_TRUE(bytes == shownBytes()) << "the slot's file holds other bytes";
        if (step.key == 's') {
            EXPECT_TRUE(bytes == saved()) << "the saved shop holds other bytes";
        }
        EXPECT_TRUE(owner.boxes.empty()) << owner.boxes[0];
        if (number == 2) Screenshot(wxT("save_question_undo_after_save"));
    }
}

// A picture whose copy cannot be kept (the temporary folder full or not
// writable) is not added: the slot shows the picture the product had, a
// notice at the slot says why, and the save writes the picture the product
// shows, never an older copy of the same file.
TEST_F(FrameSaveQuestionTest, APictureWhoseCopyCannotBeKeptIsNotAddedAndTheOwnerIsToldAtThePicture) {
    const wxString exported = m_saveDir.File(wxT("export.png"));
    const std::string red = WriteColouredPicture(exported, 200, 20, 20);
    ASSERT_NO_FATAL_FAILURE(AddPicture(m_plants, m_lavender, 4, exported));
    ASSERT_EQ(wxT("200,20,20"), Middle(Shown(4)));
    // Where the next copies would go, folders of the same names: no copy
    // can be written there.
    const wxString kept = keptpictures::Folder();
    ASSERT_FALSE(kept.empty());
    unsigned long highest = 0;
    {
        wxDir dir(kept);
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name)) {
            unsigned long number = 0;
            if (wxFileName(name).GetName().ToULong(&number)) highest = std::max(highest, number);
        }
    }
    ASSERT_GT(highest, 0ul);
    for (unsigned long n = highest + 1; n <= highest + 20; ++n)
        ASSERT_TRUE(wxFileName::Mkdir(kept + wxString::Format(wxT("%lu.png"), n)));

    WriteColouredPicture(exported, 20, 20, 200);
    ASSERT_NO_FATAL_FAILURE(AddPicture(m_plants, m_lavender, 4, exported));
    CImageProduct* slot = m_frame->m_pProductDetail->GetImageStrip()->GetSlots()[4];
    EXPECT_TRUE(LastFieldNotice().StartsWith(wxT("The picture \"") + exported + wxT("\" cannot be added: the program "
                                                                                      "cannot keep a copy of it (")))
        << LastFieldNotice();
    EXPECT_TRUE(LastFieldNotice().EndsWith(wxT("The product keeps the picture it had."))) << LastFieldNotice();
    EXPECT_EQ(slot, LastFieldNoticeField());
    EXPECT_EQ(wxT("200,20,20"), Middle(Shown(4)));
    // The notice, and the slot beside it, as the owner sees them.
    wxWindow* notice = FieldNoticeWindow();
    ASSERT_TRUE(notice && notice->IsShown());
    KeepPicture(notice, wxT("save_question_picture_not_kept_notice"));
    KeepPicture(m_frame->m_pProductDetail, wxT("save_question_picture_not_kept_slot"));
    {
        Owner owner;
        Press('s', wxMOD_CONTROL);
        EXPECT_TRUE(owner.boxes.empty()) << owner.boxes[0];
    }
    const wxString own = wxString::Format(wxT("Garden Shop_files/images/image4_%d_%d.png"), m_plants, m_lavender);
    ASSERT_TRUE(SavedProducts().Contains(wxT("<full>") + own + wxT("</full>")));
    EXPECT_TRUE(red == ReadFile(m_shopDir.File(own))) << "the save wrote another picture than the one shown";
}

// A picture added since the last save whose file went away before the
// program crashed: the auto-saved copy carries it in its own folder, so the
// copy opened at the next start (this run's kept pictures and temporary
// folders forgotten, as after a crash) still holds it, unchanged by the
// opening, and its save puts it into the shop.
TEST_F(FrameSaveQuestionTest, APictureAddedBeforeACrashIsInTheAutoSavedCopyAfterItsFileWentAway) {
    ASSERT_TRUE(wxFileName::Mkdir(m_saveDir.File(wxT("Downloads"))));
    const wxString photo = m_saveDir.File(wxT("Downloads/new.png"));
    const std::string bytes = WriteColouredPicture(photo, 30, 160, 60);
    ASSERT_NO_FATAL_FAILURE(AddPicture(m_plants, m_lavender, 4, photo));
    ASSERT_TRUE(wxRemoveFile(photo));
    // The auto-save of a run that then ends without closing its shop.
    ProjectManager* projects = ProjectManager::GetInstance();
    autosave::CopyRegistry::SetSessionForTests(wxT("999999999:1"));
    ASSERT_EQ(0L, projects->AutoSaveProject());
    autosave::CopyRegistry::SetSessionForTests(wxString());
    const wxString folder = m_shopDir.File(wxT("AutoSave_Garden Shop/"));
    const wxString carried =
        wxString::Format(wxT("AutoSave_files/pictures/added4_%d_%d.png"), m_plants, m_lavender);
    EXPECT_TRUE(wxString::FromUTF8(ReadFile(folder + wxT("AutoSave_files/products.xml")))
                    .Contains(wxT("<full>") + carried + wxT("</full>")));
    EXPECT_TRUE(bytes == ReadFile(folder + carried));

    // Everything the run held is gone: its window, its shop, its kept
    // pictures and their temporary folder.
    const wxString keptFolder = keptpictures::Folder();
    DestroyFrame();
    ASSERT_TRUE(wxFileName::Rmdir(keptFolder, wxPATH_RMDIR_RECURSIVE));
    MakeFrame();
    ASSERT_EQ(0L, CCore::GetInstance()->SetInterfacePointer(m_frame));
    ShowFrame();
    ASSERT_EQ(0L, projects->NewProject(true));
    {
        Owner owner;
        owner.Answers(wxYES);
        m_frame->OfferAutoSavedCopies();
        ASSERT_EQ(1u, owner.boxes.size());
    }
    ASSERT_EQ(folder + wxT("AutoSave.vlo"), ShopPath());
    // Opened as it is: nothing made in it.
    EXPECT_FALSE(wxFileName::Exists(folder + wxT("AutoSave_files/images")));
    // Saved over its shop: the picture is the shop's, the copy gone whole.
    {
        Owner owner;
        owner.Answers(wxYES);
        Press('s', wxMOD_CONTROL);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_TRUE(owner.boxes[0].StartsWith(wxT("Warning: This is an auto-saved copy"))) << owner.boxes[0];
    }
    ASSERT_EQ(m_sample, ShopPath());
    const wxString own = wxString::Format(wxT("Garden Shop_files/images/image4_%d_%d.png"), m_plants, m_lavender);
    EXPECT_TRUE(SavedProducts().Contains(wxT("<full>") + own + wxT("</full>")));
    EXPECT_TRUE(bytes == ReadFile(m_shopDir.File(own))) << "the picture added before the crash was lost";
    EXPECT_FALSE(wxFileName::Exists(folder));
}

// A copy opened after a crash holds work saved nowhere else: leaving it in
// any way (a shop of the Recent Shops, New Shop, closing the window) asks,
// unchanged since it was opened or not, and with "Don't save" remembered
// too; the question has no box to tick, and Cancel keeps the copy open.
// Only the owner's own No gives it up.
TEST_F(FrameSaveQuestionTest, AnOpenedCopyIsLeftOnlyWithTheOwnersOwnAnswer) {
    ProjectManager* projects = ProjectManager::GetInstance();
    OpenSample();  // listed in the Recent Shops
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    // The auto-save of a run that then crashed; the next start opens the
    // shop unchanged and offers the copy, which the owner opens.
    autosave::CopyRegistry::SetSessionForTests(wxT("999999999:1"));
    ASSERT_EQ(0L, projects->AutoSaveProject());
    autosave::CopyRegistry::SetSessionForTests(wxString());
    const wxString copy = m_shopDir.File(wxT("AutoSave_Garden Shop/AutoSave.vlo"));
    ASSERT_EQ(0L, projects->LoadProject(m_sample));
    {
        Owner owner;
        owner.Answers(wxYES);
        m_frame->OfferAutoSavedCopies();
        ASSERT_EQ(1u, owner.boxes.size());
    }
    ASSERT_EQ(copy, ShopPath());
    ASSERT_FALSE(m_frame->m_vRecentShopPaths.empty());
    ASSERT_EQ(m_sample, m_frame->m_vRecentShopPaths.front());
    const wxString question = wxT("Warning: This is an auto-saved copy of \"Garden Shop\". Its work is saved nowhere "
                                  "else.\nDo you want to save it?");

    // Looked at only, then the shop itself chosen from the Recent Shops.
    {
        Owner owner;
        owner.LooksAtAndAnswers(wxCANCEL, wxT("save_question_copy_left"));
        Choose(ID_MENU_RECENT_SHOP_FIRST);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_EQ(question, owner.boxes[0]);
    }
    EXPECT_EQ(copy, ShopPath());
    // "Don't save" remembered for shops, and an edit: New Shop asks the same.
    ConfigVLO* config = ConfigVLO::GetInstance();
    config->SetShowSaveProject(false);
    config->SetSaveProjectAnswer(ConfigVLO::SaveAnswerDontSave);
    TypeAfterTitle(m_plants, m_lavender, " Dark");
    {
        Owner owner;
        owner.Answers(wxCANCEL);
        Press('n', wxMOD_CONTROL);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_EQ(question, owner.boxes[0]);
    }
    EXPECT_EQ(copy, ShopPath());
    EXPECT_EQ(wxT("Lavender Blue Dark"), Title(m_plants, m_lavender));
    // And so does closing the window; Cancel keeps it.
    {
        Owner owner;
        owner.Answers(wxCANCEL);
        Press('x', wxMOD_ALT);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_EQ(question, owner.boxes[0]);
    }
    ASSERT_NE(nullptr, m_frame);
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_EQ(copy, ShopPath());
    // The answers for the copy are no answers for shops.
    EXPECT_FALSE(config->GetShowSaveProject());
    EXPECT_EQ(ConfigVLO::SaveAnswerDontSave, config->GetSaveProjectAnswer());

    // The owner's own No: the shop opens, and the copy is given up.
    {
        Owner owner;
        owner.Answers(wxNO);
        Choose(ID_MENU_RECENT_SHOP_FIRST);
        ASSERT_EQ(1u, owner.boxes.size());
    }
    EXPECT_EQ(m_sample, ShopPath());
    EXPECT_EQ(wxT("Lavender"), Title(m_plants, m_lavender));
}

// Export to XLS saves the shop first: with an opened copy, Cancel in its
// question (and a Save elsewhere whose chooser is cancelled) exports
// nothing, and the workbook never goes into the copy's folder.
TEST_F(FrameSaveQuestionTest, CancelInTheExportsSaveQuestionExportsNothingAndNoWorkbookGoesIntoACopy) {
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    ASSERT_EQ(0L, ProjectManager::GetInstance()->AutoSaveProject());
    const wxString folder = m_shopDir.File(wxT("AutoSave_Garden Shop/"));
    const wxString copy = folder + wxT("AutoSave.vlo");
    {
        Owner owner;
        owner.Answers(wxNO);
        m_chooser.answers.push_back(copy);
        Press('o', wxMOD_CONTROL);
    }
    ASSERT_EQ(copy, ShopPath());
    const wxString besideCopy = folder + wxT("Garden Shop.xls");
    const wxString besideShop = m_shopDir.File(wxT("Garden Shop.xls"));
    for (const int answer : {wxCANCEL, wxNO}) {
        SCOPED_TRACE(answer == wxCANCEL ? "Cancel" : "Save elsewhere, chooser cancelled");
        Owner owner;
        owner.Answers(answer);
        if (answer == wxNO) m_chooser.answers.push_back(wxString());
        Choose(ID_MENU_EXPORT_XLS);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_TRUE(owner.boxes[0].StartsWith(wxT("Warning: This is an auto-saved copy of \"Garden Shop\".")))
            << owner.boxes[0];
        EXPECT_TRUE(m_chooser.answers.empty());
        EXPECT_EQ(copy, ShopPath());
        EXPECT_FALSE(wxFileName::Exists(besideCopy));
        EXPECT_FALSE(wxFileName::Exists(besideShop));
    }
    // Replace the shop: the workbook beside the shop, and the copy gone.
    {
        Owner owner;
        owner.Answers(wxYES).Answers(wxYES);
        Choose(ID_MENU_EXPORT_XLS);
        ASSERT_EQ(2u, owner.boxes.size());
        EXPECT_EQ(wxT("Attention: The shop has been exported to:\n") + besideShop, owner.boxes[1]);
    }
    EXPECT_EQ(m_sample, ShopPath());
    EXPECT_TRUE(wxFileName::FileExists(besideShop));
    EXPECT_FALSE(wxFileName::Exists(folder));
}

TEST_F(FrameSaveQuestionTest, AShopWhoseThemeIsNotInstalledSaysSoWhenOpenedAndKeepsIt) {
    // The sample shop's file names a theme this program does not have.
    wxString text = wxString::FromUTF8(ReadFile(m_sample));
    ASSERT_EQ(1, text.Replace(wxT("<style>Meadow</style>"), wxT("<style>Vanished Theme</style>")));
    ASSERT_TRUE(wxFFile(m_sample, wxT("w")).Write(text, wxConvUTF8));
    {
        Owner owner;
        owner.LooksAtAndAnswers(wxYES, wxT("missing_theme_on_open"));
        OpenSample();
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_EQ(wxT("Warning: The theme \"Vanished Theme\" of your shop is not installed.\nYour shop keeps it "
                      "until you choose another theme under Web Shop > Themes."),
                  owner.boxes[0]);
    }
    EXPECT_EQ(wxT("Vanished Theme"), Store().style);
    // Saved, the file still names it.
    Press('s', wxMOD_CONTROL);
    EXPECT_TRUE(wxString::FromUTF8(ReadFile(m_sample)).Contains(wxT("<style>Vanished Theme</style>")));
    // The preview names it and stops at the Themes page, which names it too.
    RecordingLauncher launcher;
    WebManager::GetInstance()->SetBrowserLauncher(&launcher);
    {
        Owner owner;
        owner.Answers(wxYES).WorksIn([](CShopSettings* dialog) {
            CShopSettingsThemesPage* page = dialog->GetThemesPage();
            EXPECT_TRUE(page->m_missingNotice->IsShownOnScreen());
            EXPECT_TRUE(page->m_missingNotice->GetLabel().Contains(wxT("\"Vanished Theme\"")))
                << page->m_missingNotice->GetLabel();
            ClickOn(dialog->GetCancelButton());
        });
        Press('p', wxMOD_CONTROL);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_TRUE(owner.boxes[0].Contains(wxT("\"Vanished Theme\""))) << owner.boxes[0];
    }
    EXPECT_TRUE(launcher.opened.empty());
    EXPECT_EQ(wxT("Vanished Theme"), Store().style);
}

TEST_F(FrameSaveQuestionTest, AProductSoldBelowNothingStopsPreviewPublishAndExport) {
    RecordingLauncher launcher;
    WebManager::GetInstance()->SetBrowserLauncher(&launcher);
    ConfigVLO::GetInstance()->SetShowPreviewWarnings(false);
    // A discount larger than the price: the notice comes, the value stays.
    Select(m_plants, m_lavender);
    TypeInto(m_frame->m_pRetailPriceText, wxT("5"));
    {
        AnsweredMessageBoxes notices;
        TypeInto(m_frame->m_pDiscountText, InRegion(wxT("11.25")));
        Press(WXK_TAB);
        EXPECT_GE(notices.shown, 1);
    }
    ProductData lavender;
    ASSERT_GE(CProductManager::GetInstance()->GetProduct(m_plants, m_lavender, lavender), 0);
    ASSERT_EQ(-625, lavender.yourPrice);
    // The owner goes on with another product, leaving the field.
    for (int32_t other : ProductsOf(m_plants))
        if (other != m_lavender) {
            Select(m_plants, other);
            break;
        }
    {
        Owner owner;
        m_frame->m_pItemListWindow->SetFocus();
        Pump(300);
    }

    const struct {
        const char* command;
        std::function<void()> run;
    } commands[] = {
        {"preview (Ctrl+P)", [this] { Press('p', wxMOD_CONTROL); }},
        {"preview of the product (Ctrl+Shift+P)", [this] { Press('p', wxMOD_CONTROL | wxMOD_SHIFT); }},
        {"publish (Ctrl+B)", [this] { Press('b', wxMOD_CONTROL); }},
        {"export for upload", [this] { Choose(ID_MENU_EXPORT_SHOP); }},
        {"export to XLS", [this] { Choose(ID_MENU_EXPORT_XLS); }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.command);
        Owner owner;
        if (&command == &commands[0])
            owner.LooksAtAndAnswers(wxYES, wxT("save_question_negative_price_refused"));
        else
            owner.Answers(wxYES);
        command.run();
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_EQ(wxT("Warning: The following products have a discount larger than their price:\nLavender\n\n"
                      "They would be sold at a negative price. Please correct their price or discount first."),
                  owner.boxes[0]);
        EXPECT_TRUE(launcher.opened.empty());
        EXPECT_TRUE(m_chooser.asked.empty());
        EXPECT_FALSE(ProgressShown());
    }
    // Nothing was saved by the publish that did not start.
    EXPECT_FALSE(SavedProducts().Contains(wxT("<discount>1125</discount>")));

    // A discount the price bears: the preview is made.
    Select(m_plants, m_lavender);
    TypeInto(m_frame->m_pDiscountText, InRegion(wxT("1.25")));
    Press(WXK_TAB);
    {
        Owner owner;
        Press('p', wxMOD_CONTROL);
        EXPECT_TRUE(owner.boxes.empty());
    }
    EXPECT_EQ(1u, launcher.opened.size());
}

TEST_F(FrameSaveQuestionTest, TheExportSaysWhereItWentAndAShopWithoutANameTakesTheDefault) {
    {
        Owner owner;
        owner.LooksAtAndAnswers(wxYES, wxT("save_question_export_told"));
        m_chooser.answers.push_back(m_saveDir.Path());
        Choose(ID_MENU_EXPORT_SHOP);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_EQ(wxT("Attention: The shop has been exported to:\n") + m_saveDir.File(wxT("Garden Shop-server")),
                  owner.boxes[0]);
    }
    EXPECT_TRUE(wxFileName::FileExists(m_saveDir.File(wxT("Garden Shop-server/index.php"))));

    // A shop without a name (one made elsewhere: Shop Settings refuse an
    // empty name).
    {
        StoreData store;
        ProjectManager::GetInstance()->GetProject(store);
        store.name.clear();
        ProjectManager::GetInstance()->SetProject(store);
    }
    ASSERT_TRUE(Store().name.empty()) << Store().name;
    Screenshot(wxT("save_question_shop_without_name"));
    {
        Owner owner;
        owner.Answers(wxYES);
        m_chooser.answers.push_back(m_saveDir.Path());
        Choose(ID_MENU_EXPORT_SHOP);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_EQ(wxT("Attention: The shop has been exported to:\n") + m_saveDir.File(wxT("New Shop-server")),
                  owner.boxes[0]);
    }
    EXPECT_TRUE(wxFileName::FileExists(m_saveDir.File(wxT("New Shop-server/index.php"))));
    EXPECT_FALSE(wxFileName::Exists(m_saveDir.File(wxT("-server"))));
    // Saved under a new name, the shop is offered as the default's file, and
    // its auto-saved copy is named the same way.
    m_chooser.answers.push_back(wxString());
    Press('s', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_EQ(3u, m_chooser.asked.size());
    EXPECT_TRUE(m_chooser.asked[2].Contains(wxT(" | New Shop.vlo | "))) << m_chooser.asked[2];
    EXPECT_EQ(m_shopDir.File(wxT("AutoSave_New Shop")) + wxT("/"), ProjectManager::GetInstance()->GetAutoSaveFolder());
}

// A shop file with more products than a shop holds (2,000, each with a
// picture), opened with Ctrl+O: one message says that the first 1,500 were
// opened and that its file keeps the others, the load ends, and the shop is
// shown under its own name. Before, the limit's message came back after
// every OK (once for each product past the limit), and a tick of the
// auto-save while it was up wrote a copy of half the shop as a "New Shop".
// Saving into that file asks first; "Save elsewhere" keeps it whole.
TEST_F(FrameSaveQuestionTest, AShopOverTheProductLimitOpensWithOneMessageAndItsFileKeepsTheRest) {
    const wxString folder = m_saveDir.File(wxT("C"));
    ASSERT_TRUE(wxMkdir(folder));
    const wxString big = WriteShopOf(2000, 4, folder, wxT("Big Shop"));
    const wxString bigProducts = folder + wxT("/Big Shop_files/products.xml");
    const std::string whole = ReadFile(bigProducts);
    ASSERT_EQ(2000u, ProductsIn(bigProducts));
    const wxString temporary = ConfigVLO::GetInstance()->GetTemporaryDirectory();
    {
        Owner owner;
        owner.LooksAtAndAnswers(wxYES, wxT("shop_over_the_product_limit_opened"),
                                [this] { AutoSaveTimerCallback(m_frame); });
        m_chooser.answers.push_back(big);
        Press('o', wxMOD_CONTROL);
        // Nothing was copied of the shop, under any name.
        EXPECT_EQ(std::vector<wxString>(), CopiesBelow({folder, temporary, platform::MakerConfigDir()}));
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_EQ(wxT("Warning: Maximum number of products reached. Only 1500 products can be added in this "
                      "version.\n\n\"Big Shop\" holds 2000 products: only the first 1500 were opened.\nThe other 500 "
                      "are not in the shop you see here, but its file still holds them.\nSaving the shop into that "
                      "file would drop them: Save Shop asks before it does.\nSave Shop As under another name keeps "
                      "that file as it is."),
                  owner.boxes[0]);
    }
    ASSERT_EQ(big, ShopPath());
    EXPECT_EQ(wxT("Tambrel Vostrell - Big Shop"), m_frame->GetTitle());
    int32_t total = 0;
    CProductManager::GetInstance()->GetTotalNumProducts(total);
    EXPECT_EQ(1500, total);
    size_t thumbnails = 0;
    for (int g = 0; g < 4; ++g) {
        const int32_t group = Group(wxString::Format(wxT("Group %d"), g));
        thumbnails += m_frame->m_pCategoriesCollection->GetPanel(group)->GetProductCount();
    }
    EXPECT_EQ(1500u, thumbnails);
    EXPECT_EQ(wxT("Item 1499"), Title(Group(wxT("Group 2")), 1499));
    EXPECT_TRUE(ProductsOf(Group(wxT("Group 3"))).empty());
    // The progress is off the screen. (The toolkit's own flag: the load held
    // back the progress window's map event, which, handled after the hide
    // while the message was up, set the window shown again for wx alone.)
    EXPECT_TRUE(PumpUntil(
        [this] {
            return !m_frame->m_pGaugeDialog ||
                   !gtk_widget_get_visible(static_cast<GtkWidget*>(m_frame->m_pGaugeDialog->GetHandle()));
        },
        std::chrono::seconds(30)));
    Screenshot(wxT("shop_over_the_product_limit_shown"));

    // Ctrl+S asks; Cancel saves nothing.
    {
        Owner owner;
        owner.LooksAtAndAnswers(wxCANCEL, wxT("save_drops_products_left_out_asked"));
        Press('s', wxMOD_CONTROL);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_EQ(wxT("Warning: \"Big Shop\" was opened with only the first 1500 of the 2000 products its file "
                      "holds.\nSaving it into that file drops the other 500 products from it for good.\n") +
                      big,
                  owner.boxes[0]);
    }
    EXPECT_TRUE(whole == ReadFile(bigProducts));
    // "Save elsewhere" opens Save As in the shop's folder; another folder
    // takes the shop as shown, and the file keeps all its products.
    const wxString elsewhere = m_saveDir.File(wxT("D"));
    ASSERT_TRUE(wxMkdir(elsewhere));
    {
        Owner owner;
        owner.Answers(wxNO);
        m_chooser.answers.push_back(elsewhere + wxT("/Big Shop.vlo"));
        Press('s', wxMOD_CONTROL);
        EXPECT_EQ(1u, owner.boxes.size());
    }
    EXPECT_TRUE(m_chooser.asked.back().StartsWith(wxT("save | Save File As | ") + folder + wxT(" | Big Shop.vlo | ")))
        << m_chooser.asked.back();
    ASSERT_EQ(elsewhere + wxT("/Big Shop.vlo"), ShopPath());
    EXPECT_EQ(1500u, ProductsIn(elsewhere + wxT("/Big Shop_files/products.xml")));
    EXPECT_TRUE(whole == ReadFile(bigProducts));
    // The new file holds the whole shop: saved without a question.
    {
        Owner owner;
        Press('s', wxMOD_CONTROL);
        EXPECT_TRUE(owner.boxes.empty());
    }
    // Save As onto the first file asks too; "Replace it" drops the 500.
    {
        Owner owner;
        owner.Answers(wxYES);
        m_chooser.answers.push_back(big);
        Press('s', wxMOD_CONTROL | wxMOD_SHIFT);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_TRUE(owner.boxes[0].StartsWith(wxT("Warning: \"Big Shop\" was opened with only the first 1500")))
            << owner.boxes[0];
    }
    ASSERT_EQ(big, ShopPath());
    EXPECT_EQ(1500u, ProductsIn(bigProducts));
    {
        Owner owner;
        Press('s', wxMOD_CONTROL);
        EXPECT_TRUE(owner.boxes.empty());
    }
}

// A shop of 1,502 products, opened with its first 1,500 and changed, when the
// desktop session ends: its work goes into a copy, which the next start
// offers. Saved over its shop, the copy would drop the 2 products it never
// held: after "Replace the shop", Ctrl+S asks about them as it does for the
// shop itself ("Save elsewhere" the default). Before, the copy replaced the
// shop file with 1,500 products without a word.
TEST_F(FrameSaveQuestionTest, ACopyOfAShopOverTheProductLimitAsksBeforeItsSaveDropsTheRestOfTheShopFile) {
    const wxString folder = m_saveDir.File(wxT("C"));
    ASSERT_TRUE(wxMkdir(folder));
    const wxString big = WriteShopOf(1502, 2, folder, wxT("Big Shop"));
    const wxString bigProducts = folder + wxT("/Big Shop_files/products.xml");
    {
        Owner owner;
        owner.Answers(wxYES);
        m_chooser.answers.push_back(big);
        Press('o', wxMOD_CONTROL);
        ASSERT_EQ(1u, owner.boxes.size());
    }
    ASSERT_EQ(big, ShopPath());
    const int32_t first = Group(wxT("Group 0"));
    TypeAfterTitle(first, 0, " Blue");
    ASSERT_EQ(wxT("Item 0 Blue"), Title(first, 0));
    // The desktop session ends: nobody can be asked, and the shop file is
    // not written (it holds products the shop does not).
    wxWeakRef<wxWindow> frame(m_frame);
    {
        Owner owner;
        m_frame->Close(true);
        EXPECT_TRUE(owner.boxes.empty());
    }
    ASSERT_TRUE(FrameGone(frame));
    ASSERT_EQ(1502u, ProductsIn(bigProducts));
    const wxString copy = folder + wxT("/AutoSave_Big Shop/AutoSave.vlo");
    ASSERT_TRUE(wxFileName::FileExists(copy));

    // The next start offers the copy, and the owner opens it.
    MakeFrame();
    ASSERT_EQ(0L, CCore::GetInstance()->SetInterfacePointer(m_frame));
    ShowFrame();
    ASSERT_EQ(0L, ProjectManager::GetInstance()->NewProject(true));
    {
        Owner owner;
        owner.Answers(wxYES);
        m_frame->OfferAutoSavedCopies();
        ASSERT_EQ(1u, owner.boxes.size());
    }
    ASSERT_EQ(copy, ShopPath());
    ASSERT_EQ(wxT("Item 0 Blue"), Title(first, 0));

    // Ctrl+S, "Replace the shop": asked about the products the copy lacks.
    // Cancel saves nothing.
    const wxString replaceQuestion =
        wxT("Warning: This is an auto-saved copy of \"Big Shop\".\nDo you want it to replace the shop it was made "
            "from?\n") + big;
    {
        Owner owner;
        owner.Answers(wxYES).LooksAtAndAnswers(wxCANCEL, wxT("copy_of_a_full_shop_saved_over_it_asked"));
        Press('s', wxMOD_CONTROL);
        ASSERT_EQ(2u, owner.boxes.size());
        EXPECT_EQ(replaceQuestion, owner.boxes[0]);
        EXPECT_EQ(wxT("Warning: The file of \"Big Shop\" holds 1502 products, and only the first 1500 of them can "
                      "be opened: this auto-saved copy holds none of the other 2.\nReplacing the shop with it drops "
                      "those 2 products from that file for good.\n") + big,
                  owner.boxes[1]);
    }
    EXPECT_EQ(1502u, ProductsIn(bigProducts));
    EXPECT_EQ(copy, ShopPath());
    // "Save elsewhere": Save As, in the shop's folder (cancelled: nothing
    // is saved).
    {
        Owner owner;
        owner.Answers(wxYES).Answers(wxNO);
        m_chooser.answers.push_back(wxString());
        Press('s', wxMOD_CONTROL);
        EXPECT_EQ(2u, owner.boxes.size());
    }
    ASSERT_FALSE(m_chooser.asked.empty());
    EXPECT_TRUE(m_chooser.asked.back().StartsWith(wxT("save | Save File As | ") + folder + wxT(" | ")))
        << m_chooser.asked.back();
    EXPECT_EQ(1502u, ProductsIn(bigProducts));
    EXPECT_EQ(copy, ShopPath());
    // "Replace it": the file holds the shop as shown, and a save after it
    // asks nothing more.
    {
        Owner owner;
        owner.Answers(wxYES).Answers(wxYES);
        Press('s', wxMOD_CONTROL);
        EXPECT_EQ(2u, owner.boxes.size());
    }
    ASSERT_EQ(big, ShopPath());
    EXPECT_EQ(1500u, ProductsIn(bigProducts));
    EXPECT_TRUE(wxString::FromUTF8(ReadFile(bigProducts)).Contains(wxT("<title>Item 0 Blue</title>")));
    {
        Owner owner;
        Press('s', wxMOD_CONTROL);
        EXPECT_TRUE(owner.boxes.empty());
    }
}

// Another user put a link to the owner's other shop in place of the shop's
// folder: Ctrl+S says that the save failed, which folder is the link, whose
// it is and where it leads, and the other shop is not written. Opening the
// shop says the same. Before, the save wrote the other shop's product file
// and removed its pictures.
TEST_F(FrameSaveQuestionTest, ALinkAnotherUserPutInPlaceOfTheShopsFolderIsToldAtSaveAndOpen) {
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    // The owner's other shop: the sample's folder under another name.
    const wxString other = m_saveDir.File(wxT("Other Shop_files"));
    std::filesystem::copy(std::string((SourceDir() + wxT("/examples/Garden Shop_files")).utf8_str()),
                          std::string(other.utf8_str()), std::filesystem::copy_options::recursive);
    const std::string otherProducts = ReadFile(other + wxT("/products.xml"));
    const std::vector<wxString> otherPictures = ListFolder(other + wxT("/images"), false, true);
    ASSERT_FALSE(otherProducts.empty());
    const wxString companion = m_shopDir.File(wxT("Garden Shop_files"));
    ASSERT_EQ(0, ::rename(companion.fn_str(), m_shopDir.File(wxT("moved away")).fn_str()));
    ASSERT_EQ(0, ::symlink(other.fn_str(), companion.fn_str()));
    // Made by the user of no files.
    ASSERT_EQ(0, ::lchown(companion.fn_str(), 65534, 65534));
    const wxString link = wxT("\"") + companion + wxT("\" is a link that another user (");
    const wxString leads = wxT(") put there, leading to \"") + other +
                           wxT("\": Vostrell neither reads nor writes the shop's files through it. Put the shop's own "
                               "folder back in its place.");
    {
        Owner owner;
        owner.LooksAtAndAnswers(wxYES, wxT("save_through_another_users_link_told"));
        Press('s', wxMOD_CONTROL);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_TRUE(owner.boxes[0].StartsWith(wxT("Warning: Failed while trying to save\n") + link)) << owner.boxes[0];
        EXPECT_TRUE(owner.boxes[0].Contains(leads + wxT("\n\nYour work is still open in this window, unsaved.")))
            << owner.boxes[0];
    }
    EXPECT_TRUE(otherProducts == ReadFile(other + wxT("/products.xml"))) << "the other shop was written";
    EXPECT_EQ(otherPictures, ListFolder(other + wxT("/images"), false, true));
    EXPECT_EQ(wxT("Lavender Blue"), Title(m_plants, m_lavender));
    {
        Owner owner;
        owner.Answers(wxNO).Answers(wxYES);
        m_chooser.answers.push_back(m_sample);
        Press('o', wxMOD_CONTROL);
        ASSERT_EQ(2u, owner.boxes.size());
        EXPECT_EQ(1, owner.SaveQuestions());
        EXPECT_TRUE(owner.boxes[1].StartsWith(wxT("Error: Failed while trying to load\n") + link)) << owner.boxes[1];
        EXPECT_TRUE(owner.boxes[1].EndsWith(leads)) << owner.boxes[1];
    }
    EXPECT_TRUE(otherProducts == ReadFile(other + wxT("/products.xml")));
}

// Which files (device, inode) are below the folder.
std::set<std::pair<dev_t, ino_t>> FilesBelow(const wxString& folder) {
    std::set<std::pair<dev_t, ino_t>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(folder.utf8_str()))) {
        struct stat info;
        if (::lstat(entry.path().c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
            files.insert(std::make_pair(info.st_dev, info.st_ino));
    }
    return files;
}

// Another user put a link to the owner's other shop, whose pictures have
// the same names, in place of the shop's folder. The auto-save's copy holds
// none of that shop's files, and the owner is told so once; the refused
// Ctrl+S says it too. With the folder back, the copy opened with Ctrl+O
// shows the shop's own pictures, and its save over the shop keeps every one
// of them. Before, the copy took the other shop's pictures, showed them,
// and its save replaced the shop's pictures with them.
TEST_F(FrameSaveQuestionTest, TheAutoSavedCopyTakesNoPictureThroughAnotherUsersLinkAndItsSaveKeepsTheShopsOwn) {
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    const wxString other = m_saveDir.File(wxT("Other Shop_files"));
    std::filesystem::copy(std::string((SourceDir() + wxT("/examples/Garden Shop_files")).utf8_str()),
                          std::string(other.utf8_str()), std::filesystem::copy_options::recursive);
    wxImage red(7, 5);
    red.SetRGB(wxRect(0, 0, 7, 5), 200, 0, 0);
    for (const wxString& name : ListFolder(other + wxT("/images"), false, false))
        ASSERT_TRUE(red.SaveFile(other + wxT("/images/") + name, wxBITMAP_TYPE_PNG));
    const std::set<std::pair<dev_t, ino_t>> others = FilesBelow(other);
    const wxString companion = m_shopDir.File(wxT("Garden Shop_files"));
    const wxString images = companion + wxT("/images/");
    std::map<wxString, std::string> own;
    for (const wxString& name : ListFolder(images, false, false)) own[name] = ReadFile(images + name);
    ASSERT_GT(own.size(), 5u);
    const wxString movedAway = m_shopDir.File(wxT("Garden Shop_files.moved"));
    ASSERT_EQ(0, ::rename(companion.fn_str(), movedAway.fn_str()));
    ASSERT_EQ(0, ::symlink(other.fn_str(), companion.fn_str()));
    ASSERT_EQ(0, ::lchown(companion.fn_str(), 65534, 65534));
    const wxString link = wxT("\"") + companion + wxT("\" is a link that another user (");

    {
        Owner owner;
        owner.LooksAtAndAnswers(wxYES, wxT("autosaved_copy_reads_no_picture_through_another_users_link"));
        AutoSaveTimerCallback(m_frame);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_TRUE(owner.boxes[0].StartsWith(
            wxT("Warning: The auto-saved copy of your work does not hold every picture of the shop:\n") + link))
            << owner.boxes[0];
        EXPECT_TRUE(owner.boxes[0].EndsWith(wxT("\n\nThe copy names those pictures where the shop keeps them: they "
                                                "show again once the shop's own folder is back in its place.")))
            << owner.boxes[0];
    }
    const wxString copy = m_shopDir.File(wxT("AutoSave_Garden Shop")) + wxT("/");
    ASSERT_TRUE(wxFileName::FileExists(copy + wxT("AutoSave.vlo")));
    for (const auto& file : FilesBelow(copy)) EXPECT_EQ(0u, others.count(file)) << "the copy holds the other shop's";
    // Told once: the next copy says nothing.
    TypeAfterTitle(m_plants, m_lavender, "s");
    {
        Owner owner;
        AutoSaveTimerCallback(m_frame);
        EXPECT_TRUE(owner.boxes.empty());
    }
    {
        Owner owner;
        owner.Answers(wxYES);
        Press('s', wxMOD_CONTROL);
        ASSERT_EQ(1u, owner.boxes.size());
        EXPECT_TRUE(owner.boxes[0].StartsWith(wxT("Warning: Failed while trying to save\n") + link)) << owner.boxes[0];
        EXPECT_TRUE(owner.boxes[0].Contains(wxT("\nIt holds no picture read through a link another user put in place of "
                                                "the shop's folder: it names those pictures where the shop keeps "
                                                "them.\n")))
            << owner.boxes[0];
    }
    for (const auto& file : FilesBelow(copy)) EXPECT_EQ(0u, others.count(file)) << "the copy holds the other shop's";
    // The detail view shows the picture the product had, not the one behind
    // the link.
    ASSERT_NO_FATAL_FAILURE(ShowInDetail(m_plants, m_lavender));
    EXPECT_TRUE(Shown(0).IsOk());
    EXPECT_NE(wxSize(7, 5), Shown(0).GetSize()) << "the detail view shows the picture behind the link";
    Choose(ID_MENU_PRODUCT_LIST);

    // The folder back; the copy opened as after a crash, the change given up.
    ASSERT_EQ(0, ::unlink(companion.fn_str()));
    ASSERT_EQ(0, ::rename(movedAway.fn_str(), companion.fn_str()));
    {
        Owner owner;
        owner.Answers(wxNO);
        m_chooser.answers.push_back(copy + wxT("AutoSave.vlo"));
        Press('o', wxMOD_CONTROL);
        EXPECT_EQ(1, owner.SaveQuestions());
    }
    ASSERT_EQ(copy + wxT("AutoSave.vlo"), ShopPath());
    EXPECT_EQ(wxT("Lavender Blues"), Title(m_plants, m_lavender));
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyOwnPictures(own));
    // As the detail view shows it.
    ProductData lavender;
    ASSERT_EQ(0L, CProductManager::GetInstance()->GetProduct(m_plants, m_lavender, lavender));
    ASSERT_TRUE(lavender.images[0].isSet);
    const wxImage expected(images + wxFileName(lavender.images[0].originalImagePath).GetFullName());
    ASSERT_NO_FATAL_FAILURE(ShowInDetail(m_plants, m_lavender));
    const wxImage shown = Shown(0);
    ASSERT_TRUE(shown.IsOk() && expected.IsOk());
    EXPECT_EQ(expected.GetSize(), shown.GetSize()) << "the detail view shows another picture";
    Screenshot(wxT("autosaved_copy_shows_the_shops_own_pictures"));

    // "Replace the shop": the shop's own pictures are all there as they were.
    {
        Owner owner;
        owner.Answers(wxYES);
        Press('s', wxMOD_CONTROL);
        EXPECT_EQ(1u, owner.boxes.size());
    }
    ASSERT_EQ(m_sample, ShopPath());
    EXPECT_TRUE(SavedProducts().Contains(wxT("<title>Lavender Blues</title>")));
    for (const auto& picture : own) {
        ASSERT_TRUE(wxFileName::FileExists(images + picture.first)) << picture.first.utf8_string() << " was removed";
        EXPECT_TRUE(picture.second == ReadFile(images + picture.first)) << picture.first.utf8_string();
    }
    for (const auto& file : FilesBelow(companion)) EXPECT_EQ(0u, others.count(file));
}

// The mean colour of the part of the picture, per channel.
std::array<double, 3> MeanColour(const wxImage& picture, const wxRect& part) {
    std::array<double, 3> sum{0, 0, 0};
    for (int y = part.y; y < part.GetBottom() + 1; ++y)
        for (int x = part.x; x < part.GetRight() + 1; ++x) {
            sum[0] += picture.GetRed(x, y);
            sum[1] += picture.GetGreen(x, y);
            sum[2] += picture.GetBlue(x, y);
        }
    const double count = double(part.width) * part.height;
    for (double& channel : sum) channel /= count;
    return sum;
}
bool CloseColours(const std::array<double, 3>& a, const std::array<double, 3>& b, double tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}
std::string ColourText(const std::array<double, 3>& colour) {
    return std::to_string(int(colour[0])) + "," + std::to_string(int(colour[1])) + "," + std::to_string(int(colour[2]));
}

// Another user renamed the shop's folder away and put a link to the owner's
// other shop in its place. Products never shown in the detail view before
// are clicked in the list and opened with Ctrl+D: the detail view shows each
// one's own picture as the list shows it (read before the link came), never
// the one behind the link, and the slot still names the shop's file. Before,
// the detail view showed the empty placeholder while the cards showed the
// pictures.
TEST_F(FrameSaveQuestionTest, TheDetailViewShowsTheListsPictureWhileAnotherUsersLinkStandsInPlaceOfTheShopsFolder) {
    const wxString third = m_saveDir.File(wxT("Third Shop_files"));
    std::filesystem::copy(std::string((SourceDir() + wxT("/examples/Garden Shop_files")).utf8_str()),
                          std::string(third.utf8_str()), std::filesystem::copy_options::recursive);
    wxImage red(200, 200);
    red.SetRGB(wxRect(0, 0, 200, 200), 200, 0, 0);
    for (const wxString& name : ListFolder(third + wxT("/images"), false, false))
        ASSERT_TRUE(red.SaveFile(third + wxT("/images/") + name, wxBITMAP_TYPE_PNG));
    const wxString companion = m_shopDir.File(wxT("Garden Shop_files"));
    const wxString movedAway = m_shopDir.File(wxT("Garden Shop_files.moved"));
    ASSERT_EQ(0, ::rename(companion.fn_str(), movedAway.fn_str()));
    ASSERT_EQ(0, ::symlink(third.fn_str(), companion.fn_str()));
    ASSERT_EQ(0, ::lchown(companion.fn_str(), 65534, 65534));

    // The middle of the large slot, where a picture of the list's size lies.
    const wxRect middle(94, 94, 60, 60);
    const std::array<double, 3> behindTheLink{200, 0, 0};

    const struct {
        const char* group;
        const char* title;
    } rows[] = {{"Seeds & Bulbs", "Sunflower Seeds"}, {"Garden Tools", "Spade"}, {"Plants", "Lavender"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        const int32_t group = Group(wxString::FromUTF8(row.group));
        const int32_t id = Product(group, wxString::FromUTF8(row.title));
        const ProductData stored = Stored(group, id);
        ASSERT_TRUE(stored.images[0].isSet);
        const wxString file = wxFileName(stored.images[0].originalImagePath).GetFullName();
        const wxImage own(movedAway + wxT("/images/") + file);
        ASSERT_TRUE(own.IsOk()) << file.utf8_string();
        const std::array<double, 3> expected = MeanColour(own, wxRect(8, 8, own.GetWidth() - 16, own.GetHeight() - 16));

        // Clicked in the list (on its picture), then Product Detail.
        if (m_frame->m_pItemNotebook->GetSelection() != 0) Choose(ID_MENU_PRODUCT_LIST);
        CProduct* card = Thumbnail(group, id);
        ASSERT_NE(nullptr, card);
        ASSERT_TRUE(card->IsShownOnScreen());
        ASSERT_TRUE(card->HasImage());
        // The list scrolled until the card is in sight, as the owner scrolls.
        wxScrolledWindow* list = m_frame->m_pCategoriesCollection->GetListWindow();
        ASSERT_NE(nullptr, list);
        const int below = card->GetScreenRect().GetBottom() - list->GetScreenRect().GetBottom();
        if (below > 0) {
            int unitX = 0, unitY = 0, startX = 0, startY = 0;
            list->GetScrollPixelsPerUnit(&unitX, &unitY);
            list->GetViewStart(&startX, &startY);
            ASSERT_GT(unitY, 0);
            list->Scroll(startX, startY + (below + 8 + unitY - 1) / unitY);
        }
        ASSERT_TRUE(PumpUntil([&] { return list->GetScreenRect().Contains(card->GetScreenRect()); },
                              std::chrono::seconds(30)));
        MovePointerInto(card, wxPoint(31 + 32, 7 + 32));
        wxUIActionSimulator().MouseClick();
        ASSERT_TRUE(PumpUntil(
            [&] {
                std::vector<int32_t> selected;
                return CProductManager::GetInstance()->GetSelectedProducts(group, selected) >= 0 &&
                       selected == std::vector<int32_t>{id};
            },
            std::chrono::seconds(30)));
        Press('d', wxMOD_CONTROL);
        ASSERT_EQ(1, m_frame->m_pItemNotebook->GetSelection());
        ASSERT_EQ(id, m_frame->m_pProductDetail->GetProductId());
        std::vector<ImageData> defaults;
        ASSERT_TRUE(m_frame->m_pProductDetail->GetImageStrip()->GetDefaultImages(defaults));
        ASSERT_EQ(wxSize(248, 248), defaults[0].image.GetSize());
        // The check can tell the shop's picture from the placeholder.
        ASSERT_FALSE(CloseColours(expected, MeanColour(defaults[0].image, middle), 12)) << ColourText(expected);

        CImageProduct* slot = m_frame->m_pProductDetail->GetImageStrip()->GetSlots()[0];
        wxImage painted;
        ASSERT_TRUE(slot->GetImage(painted));
        ASSERT_EQ(wxSize(248, 248), painted.GetSize());
        const std::array<double, 3> shown = MeanColour(painted, middle);
        EXPECT_TRUE(CloseColours(shown, expected, 25))
            << "shown " << ColourText(shown) << ", the product's picture " << ColourText(expected);
        EXPECT_FALSE(CloseColours(shown, behindTheLink, 60)) << "the detail view shows the picture behind the link";
        // Still the product's picture: the slot names the shop's file.
        bool loaded = false;
        wxString path;
        slot->IsLoaded(loaded);
        slot->GetPath(path);
        EXPECT_TRUE(loaded);
        EXPECT_EQ(stored.images[0].originalImagePath, path);
        if (row.title == std::string("Spade")) Screenshot(wxT("detail_view_shows_the_lists_picture_behind_another_users_link"));
    }
    Choose(ID_MENU_PRODUCT_LIST);
    ASSERT_EQ(0, ::unlink(companion.fn_str()));
    ASSERT_EQ(0, ::rename(movedAway.fn_str(), companion.fn_str()));
}

// Save As opens the chooser in the folder of the shop shown, with its name:
// after a shop was saved as another in folder B, a shop opened from folder C
// was offered folder B, where a shop of the proposed name may be.
TEST_F(FrameSaveQuestionTest, SaveAsOpensInTheShownShopsOwnFolder) {
    const wxString b = m_saveDir.File(wxT("B")), c = m_saveDir.File(wxT("C"));
    ASSERT_TRUE(wxMkdir(b));
    const std::filesystem::path examples(std::string((SourceDir() + wxT("/examples")).utf8_str()));
    std::filesystem::copy(examples, std::string(c.utf8_str()), std::filesystem::copy_options::recursive);
    m_chooser.answers.push_back(b + wxT("/Y.vlo"));
    Press('s', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_EQ(b + wxT("/Y.vlo"), ShopPath());
    m_chooser.answers.push_back(c + wxT("/Garden Shop.vlo"));
    Press('o', wxMOD_CONTROL);
    ASSERT_EQ(c + wxT("/Garden Shop.vlo"), ShopPath());
    m_chooser.answers.push_back(wxString());
    Press('s', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_EQ(3u, m_chooser.asked.size());
    EXPECT_TRUE(m_chooser.asked[2].StartsWith(wxT("save | Save File As | ") + c + wxT(" | Garden Shop.vlo | ")))
        << m_chooser.asked[2];
    // A shop never saved is offered the folder saved into last.
    ASSERT_EQ(0L, ProjectManager::GetInstance()->NewProject(true));
    m_chooser.answers.push_back(wxString());
    Press('s', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_EQ(4u, m_chooser.asked.size());
    EXPECT_TRUE(m_chooser.asked[3].StartsWith(wxT("save | Save File As | ") + b + wxT(" | New Shop.vlo | ")))
        << m_chooser.asked[3];
}

// Ctrl+S into a folder that cannot be written: the message gives the file
// and the system's reason, then says that the work is still open and
// unsaved, where its auto-saved copy is (one as the work stands, or the last
// one, from when), and to save it elsewhere with Save As, which then keeps
// it. Before, it ended with the reason.
TEST_F(FrameSaveQuestionTest, ASaveIntoAFolderThatCannotBeWrittenSaysWhereTheWorkIs) {
    TypeAfterTitle(m_plants, m_lavender, " Blue");
    AutoSaveTimerCallback(m_frame);
    const wxString copy = m_shopDir.File(wxT("AutoSave_Garden Shop")) + wxT("/");
    ASSERT_TRUE(wxFileName::FileExists(copy + wxT("AutoSave.vlo")));
    const std::string before = ReadFile(m_sample);
    const wxString unsaved = wxT("\n\nYour work is still open in this window, unsaved.\n");
    const wxString advice =
        wxT("\nChoose Save Shop As... in the File menu (Ctrl+Shift+S)\nto save it in another folder or on another disk.");
    {
        UnwritableFolder readOnly(m_shopDir.Path());
        ASSERT_TRUE(readOnly.ok());
        ASSERT_TRUE(readOnly.Refuses());
        Owner owner;
        owner.LooksAtAndAnswers(wxYES, wxT("save_into_unwritable_folder_says_where_the_work_is"));
        Press('s', wxMOD_CONTROL);
        ASSERT_EQ(1u, owner.boxes.size());
        const wxString& box = owner.boxes[0];
        EXPECT_TRUE(box.StartsWith(wxT("Warning: Failed while trying to save\n\"") + m_shopDir.Path())) << box;
        EXPECT_TRUE(box.EndsWith(wxT("\" cannot be written: Permission denied") + unsaved +
                                 wxT("An auto-saved copy of it as you see it now is in:\n") + copy + advice))
            << box;
    }
    // Typed on since the last auto-save: the copy the message named held the
    // work as it was then. The failed save writes the copy at once (where
    // the shop's folder cannot take it, into the settings folder's place),
    // and the message names that copy, which holds the last change.
    TypeAfterTitle(m_plants, m_lavender, "s");
    {
        UnwritableFolder readOnly(m_shopDir.Path());
        ASSERT_TRUE(readOnly.ok());
        Owner owner;
        owner.Answers(wxYES);
        Press('s', wxMOD_CONTROL);
        ASSERT_EQ(1u, owner.boxes.size());
        const wxString& box = owner.boxes[0];
        const wxString told = wxT("An auto-saved copy of it as you see it now is in:\n");
        ASSERT_TRUE(box.Contains(unsaved + told)) << box;
        ASSERT_TRUE(box.EndsWith(advice)) << box;
        const wxString named = box.AfterFirst(wxT('\n')).Mid(box.AfterFirst(wxT('\n')).Find(told) + told.length())
                                   .BeforeFirst(wxT('\n'));
        ASSERT_TRUE(wxFileName::FileExists(named + wxT("AutoSave.vlo"))) << named;
        EXPECT_TRUE(wxString::FromUTF8(ReadFile(named + wxT("AutoSave_files/products.xml")))
                        .Contains(wxT("<title>Lavender Blues</title>")))
            << named;
    }
    EXPECT_TRUE(before == ReadFile(m_sample));
    EXPECT_EQ(wxT("Lavender Blues"), Title(m_plants, m_lavender));
    // As told: Save As into another folder keeps the work.
    m_chooser.answers.push_back(m_saveDir.File(wxT("Kept.vlo")));
    Press('s', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(m_saveDir.File(wxT("Kept.vlo")), ShopPath());
    EXPECT_TRUE(wxString::FromUTF8(ReadFile(m_saveDir.File(wxT("Kept_files/products.xml"))))
                    .Contains(wxT("<title>Lavender Blues</title>")));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
