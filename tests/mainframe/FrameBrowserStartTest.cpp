// Preview (Ctrl+P) and the user guide (F1) on a desktop where things go
// wrong the way they do on a fresh machine: the desktop's opener cannot
// open the page or the guide (its browser refuses to run as root, or there
// is no PDF viewer). Stand-ins on the PATH and in the application folders
// play the opener and the browsers; each writes what it was given.
#include "FrameAnswers.h"
#include "SampleShopFixture.h"
#include "dialogs/DialogTestSupport.h"
#include "support/PointerMoves.h"

#include "dialogs/OwnerQuestionsDialog.h"
#include "mainframe/FrameMenus.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsPaymentPage.h"
#include "foundation/HandBack.h"
#include "foundation/Platform.h"
#include "generator/WebManager.h"
#include "model/ProductManager.h"
#include "views/CategoriesCollection.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/textentry.h>
#include <wx/timer.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace vostrell {
namespace test {
namespace {

// True once no program this process started is still running (those that
// ended but are not yet reaped count as ended): whatever one of them was to
// write is written by then.
bool NoChildRunning() {
    wxDir tasks(wxT("/proc/self/task"));
    wxString task;
    for (bool more = tasks.GetFirst(&task); more; more = tasks.GetNext(&task)) {
        std::ifstream children(("/proc/self/task/" + task + "/children").ToStdString());
        for (long pid; children >> pid;) {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            std::getline(stat, line);
            const size_t name = line.rfind(')');
            if (name != std::string::npos && name + 2 < line.size() && line[name + 2] != 'Z') return false;
        }
    }
    return true;
}

// The program's message box, kept as a picture and its text, answered OK.
class SeenMessage : public wxExpectModalBase<WarningDialog, SeenMessage> {
public:
    SeenMessage(const wxString& picture, wxString* text) : m_picture(picture), m_text(text) {}

protected:
    int OnInvoked(WarningDialog* dialog) const override {
        *m_text = dialog->m_messageText->GetLabelText();
        dialog->Show();
        test::Screenshot(dialog, m_picture);
        const wxRect text = dialog->m_messageText->GetRect();
        EXPECT_LE(text.GetRight(), dialog->GetClientSize().GetWidth());
        EXPECT_LE(text.GetBottom(), dialog->GetClientSize().GetHeight());
        dialog->Hide();
        return wxID_OK;
    }

private:
    wxString m_picture;
    wxString* m_text;
};

class FrameBrowserStartTest : public SampleShopFixture {
protected:
    void SetUp() override {
        SampleShopFixture::SetUp();
        LoadSampleShop();
        // Only the test's own browsers, and its own opener first on the PATH.
        m_dataHome.reset(new ScopedEnv(wxT("XDG_DATA_HOME"), m_desktop.File(wxT("user"))));
        m_dataDirs.reset(new ScopedEnv(wxT("XDG_DATA_DIRS"), m_desktop.File(wxT("system"))));
        wxFileName::Mkdir(m_desktop.File(wxT("user/applications")), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        m_path.reset(new ScopedEnv(wxT("PATH"), m_desktop.Path() + wxT(":") + wxGetenv(wxT("PATH"))));
        ConfigVLO::GetInstance()->SetShowPreviewWarnings(false);
        StoreData store;
        ProjectManager::GetInstance()->GetProject(store);
        store.style = wxT("Meadow");
        ProjectManager::GetInstance()->SetProject(store);
    }
    void TearDown() override {
        m_path.reset();
        m_dataDirs.reset();
        m_dataHome.reset();
        if (WebManager* web = WebManager::GetInstance()) web->InitBrowsers();
        SampleShopFixture::TearDown();
    }

    // A program of the test's own: a shell script in the folder on the PATH.
    wxString Program(const wxString& name, const std::string& body) {
        const wxString path = m_desktop.File(name);
        WriteFile(path, "#!/bin/sh\n" + body);
        wxFileName(path).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
        return path;
    }
    // The desktop's opener, failing the way xdg-open does.
    void FailingOpener(const std::string& says, int status) {
        Program(wxT("xdg-open"), "echo '" + says + "' >&2\nexit " + std::to_string(status) + "\n");
    }
    // The desktop's choice, a Chromium that refuses to run as root without
    // its sandbox switch, and the same Chromium found among the browsers.
    void ChromiumRefusingRoot() {
        FailingOpener("Running as root without --no-sandbox is not supported. See https://crbug.com/638180.", 4);
        const wxString chromium = Program(
            wxT("chromium"), "if [ \"$(id -u)\" = 0 ]; then case \" $* \" in *\" --no-sandbox \"*) ;; *)\n"
                             "  echo 'Running as root without --no-sandbox is not supported.' >&2; exit 1;; esac; fi\n" +
                                 Recording(wxT("chromium")));
        Browser(wxT("chromium.desktop"), wxT("Chromium"), chromium);
        ASSERT_EQ(0L, WebManager::GetInstance()->InitBrowsers());
    }
    // A browser's application entry for the program.
    void Browser(const wxString& id, const wxString& name, const wxString& program) {
        WriteFile(m_desktop.File(wxT("user/applications/") + id),
                  std::string(("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + program +
                               " %U\nCategories=Network;WebBrowser;\n")
                                  .utf8_str()));
    }
    wxString Record(const wxString& name) { return m_desktop.File(name + wxT(".args")); }
    // A browser that writes its arguments, a line each, and ends well. The
    // record appears whole (written beside, then renamed): the test reads it
    // while the browser may still be writing.
    std::string Recording(const wxString& name) {
        const std::string record = std::string(Record(name).utf8_str());
        return "printf '%s\\n' \"$@\" > '" + record + ".part' && mv '" + record + ".part' '" + record + "'\n";
    }
    static wxString ReadAll(const wxString& path) {
        std::ifstream file(std::string(path.utf8_str()), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return wxString::FromUTF8(bytes.data(), bytes.size());
    }
    void Press(int key, int modifiers) {
        m_frame->Raise();
        m_frame->m_pItemListWindow->SetFocus();
        // The key goes to the frame, not into a field.
        PumpUntil([] { return !dynamic_cast<wxTextEntryBase*>(wxWindow::FindFocus()); }, std::chrono::seconds(30));
        wxUIActionSimulator keys;
        keys.Char(key, modifiers);
        PumpFor(std::chrono::milliseconds(300));
    }

    TempDir m_desktop;
    std::unique_ptr<ScopedEnv> m_dataHome, m_dataDirs, m_path;
};

// The desktop's choice is a Chromium that refuses to run as root: the
// preview starts the found Chromium itself, without its sandbox when the
// program runs as root (and only then), and opens the shop in it.
TEST_F(FrameBrowserStartTest, PreviewOpensTheShopWhereTheDesktopsBrowserRefusesRoot) {
    ChromiumRefusingRoot();

    Press('p', wxMOD_CONTROL);  // any message box would fail the test here
    ASSERT_TRUE(PumpUntil([&] { return !ReadAll(Record(wxT("chromium"))).empty(); }, std::chrono::seconds(30)));
    const wxString arguments = ReadAll(Record(wxT("chromium")));
    EXPECT_TRUE(arguments.EndsWith(wxT("/index.html\n"))) << arguments;
    EXPECT_TRUE(arguments.StartsWith(wxT("file://")) || arguments.StartsWith(wxT("--no-sandbox\nfile://"))) << arguments;
    EXPECT_EQ(geteuid() == 0, arguments.Contains(wxT("--no-sandbox\n"))) << arguments;
    EXPECT_TRUE(WebManager::GetInstance()->GetBrowserFailure().empty());
}

// The maker's page (Help, F4) and a payment provider's sign-up page (the
// Payment page's "Create Account") open on the same desktop the way the
// preview does; with no browser at all, the owner gets the address.
TEST_F(FrameBrowserStartTest, WebAddressesOpenWhereTheDesktopsBrowserRefusesRoot) {
    ChromiumRefusingRoot();
    Press(WXK_F4, wxMOD_NONE);  // any message box would fail the test here
    ASSERT_TRUE(PumpUntil([&] { return !ReadAll(Record(wxT("chromium"))).empty(); }, std::chrono::seconds(30)));
    wxString arguments = ReadAll(Record(wxT("chromium")));
    EXPECT_TRUE(arguments.EndsWith(wxT("\nhttp://www.tambrel.com/about\n")) ||
                arguments == wxT("http://www.tambrel.com/about\n"))
        << arguments;
    EXPECT_EQ(geteuid() == 0, arguments.Contains(wxT("--no-sandbox\n"))) << arguments;

    // A click on the link, as the owner clicks it.
    wxRemoveFile(Record(wxT("chromium")));
    {
        ModalScript script;
        script.Then([this](wxDialog* dialog) {
            auto* settings = dynamic_cast<CShopSettings*>(dialog);
            ASSERT_NE(nullptr, settings);
            wxHyperlinkCtrl* link = settings->GetPaymentPage()->GetSignUpLink(0);
            PumpUntil([link] { return link->IsShownOnScreen(); }, std::chrono::seconds(30));
            ASSERT_TRUE(link->IsShownOnScreen());
            EXPECT_EQ(wxT("Create Account"), link->GetLabel());
            MovePointerInto(link, wxPoint(5, link->GetClientSize().y / 2));
            wxUIActionSimulator mouse;
            mouse.MouseClick();
            PumpUntil([this] { return !ReadAll(Record(wxT("chromium"))).empty(); }, std::chrono::seconds(30));
            ClickId(settings, wxID_CANCEL);
        });
        wxCommandEvent payment(wxEVT_MENU, ID_MENU_PAYMENT);
        m_frame->GetEventHandler()->ProcessEvent(payment);
    }
    ASSERT_TRUE(PumpUntil([&] { return !ReadAll(Record(wxT("chromium"))).empty(); }, std::chrono::seconds(30)));
    arguments = ReadAll(Record(wxT("chromium")));
    EXPECT_TRUE(arguments.EndsWith(wxT("https://www.paypal.com/\n"))) << arguments;

    // Nothing can open it.
    wxRemoveFile(m_desktop.File(wxT("user/applications/chromium.desktop")));
    ASSERT_EQ(0L, WebManager::GetInstance()->InitBrowsers());
    wxString said;
    wxTEST_DIALOG(
        {
            Press(WXK_F4, wxMOD_NONE);
            PumpUntil([&] { return !said.empty(); }, std::chrono::seconds(30));
        },
        SeenMessage(wxT("frame_web_page_nothing_opens"), &said));
    EXPECT_TRUE(said.StartsWith(wxT("No browser could open the web page:\nhttp://www.tambrel.com/about\n\nIt said:\n")))
        << said;
    EXPECT_NE(wxNOT_FOUND, said.Find(wxT("Running as root without --no-sandbox is not supported."))) << said;
}

// No browser starts: the owner is told which, with what each said, and
// where the preview lies.
TEST_F(FrameBrowserStartTest, ABrowserThatCannotStartIsReportedWithWhatItSaid) {
    FailingOpener("xdg-open: no method available for opening 'index.html'", 3);
    Browser(wxT("broken.desktop"), wxT("Broken Browser"),
            Program(wxT("broken-browser"), "echo 'Error: cannot open display: :42' >&2\nexit 1\n"));
    ASSERT_EQ(0L, WebManager::GetInstance()->InitBrowsers());

    wxString said;
    wxTEST_DIALOG(
        {
            Press('p', wxMOD_CONTROL);
            PumpUntil([&] { return !said.empty(); }, std::chrono::seconds(30));
        },
        SeenMessage(wxT("frame_preview_browser_failed"), &said));
    EXPECT_NE(wxNOT_FOUND, said.Find(wxT("The default browser could not be started."))) << said;
    EXPECT_NE(wxNOT_FOUND, said.Find(wxT("no method available"))) << said;
    EXPECT_NE(wxNOT_FOUND, said.Find(wxT("The browser \"Broken Browser\" could not be started."))) << said;
    EXPECT_NE(wxNOT_FOUND, said.Find(wxT("Error: cannot open display: :42"))) << said;
    EXPECT_NE(wxNOT_FOUND, said.Find(WebManager::GetInstance()->GetLastSite())) << said;
}

// An installation whose XSLT engine module is missing: Preview tells the
// owner which module could not be loaded and what the loader said, and opens
// nothing; once the module is there again, the next Preview opens the shop.
TEST_F(FrameBrowserStartTest, PreviewWithoutTheXsltEngineNamesTheModuleThenWorksOnceItIsBack) {
    Program(wxT("xdg-open"), Recording(wxT("xdg-open")));
    ASSERT_EQ(0L, WebManager::GetInstance()->InitBrowsers());
    {
        TempDir noEngine;
        ScopedEnv engine(wxT("VOSTRELL_XSLT_ENGINE_DIR"), noEngine.Path());
        wxString said;
        wxTEST_DIALOG(Press('p', wxMOD_CONTROL), SeenMessage(wxT("frame_preview_without_xslt_engine"), &said));
        EXPECT_TRUE(said.StartsWith(wxT("Couldn't preview the shop.\nPlease contact our support.\nThe XSLT engine ") +
                                    noEngine.Path() + wxT("/vostrell_xslt_engine.so could not be loaded:\n")))
            << said;
        EXPECT_NE(wxNOT_FOUND, said.Find(wxT("No such file or directory"))) << said;
        PumpUntil(NoChildRunning, std::chrono::seconds(30));
        EXPECT_FALSE(wxFileExists(Record(wxT("xdg-open"))));
    }
    Press('p', wxMOD_CONTROL);  // any message box would fail the test here
    ASSERT_TRUE(PumpUntil([&] { return !ReadAll(Record(wxT("xdg-open"))).empty(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(ReadAll(Record(wxT("xdg-open"))).EndsWith(wxT("/index.html\n")));
}

// A picture of the shop's product damaged on the disk (here: its file holds
// text): Preview stops before opening anything and tells the owner which
// product and which file, not to call the support. With the picture mended,
// the next Preview opens the shop.
TEST_F(FrameBrowserStartTest, PreviewOfAShopWithABrokenPictureNamesTheProductAndTheFile) {
    Program(wxT("xdg-open"), Recording(wxT("xdg-open")));
    ASSERT_EQ(0L, WebManager::GetInstance()->InitBrowsers());
    int32_t id = -1;
    ProductData product;
    ProductsOrder order;
    CProductManager::GetInstance()->GetProductsOrder(order);
    for (const auto& products : order) {
        for (int32_t candidate : products.second) {
            ProductData p;
            if (id < 0 && CProductManager::GetInstance()->GetProduct(products.first, candidate, p) >= 0 &&
                (p.flags & PRODUCT_FLAG_UPLOAD) && p.status == PRODUCT_STATUS_POPULATED && p.images[0].isSet &&
                wxFileExists(p.images[0].originalImagePath)) {
                id = candidate;
                product = p;
            }
        }
    }
    ASSERT_GE(id, 0) << "the sample shop has a published product with a picture";
    const wxString picture = product.images[0].originalImagePath;
    const std::string bytes = ReadFile(picture);
    ASSERT_TRUE(WriteFile(picture, "This file lost its picture.\n"));

    wxString said;
    wxTEST_DIALOG(Press('p', wxMOD_CONTROL), SeenMessage(wxT("frame_preview_broken_picture"), &said));
    EXPECT_TRUE(said.StartsWith(wxT("Couldn't preview the shop.\nThe picture \"") + picture + wxT("\" of the product \"") +
                                product.mainHeader + wxT("\" could not be read")))
        << said;
    EXPECT_EQ(wxNOT_FOUND, said.Find(wxT("support"))) << said;
    PumpUntil(NoChildRunning, std::chrono::seconds(30));
    EXPECT_FALSE(wxFileExists(Record(wxT("xdg-open"))));

    ASSERT_TRUE(WriteFile(picture, bytes));
    Press('p', wxMOD_CONTROL);  // any message box would fail the test here
    ASSERT_TRUE(PumpUntil([&] { return !ReadAll(Record(wxT("xdg-open"))).empty(); }, std::chrono::seconds(30)));
}

// F1 without a PDF viewer: the guide opens in a found browser; with no
// browser either, the owner learns where the guide is and what the desktop's
// opener said. The opener fails at once, or (as it goes on a machine without
// a PDF viewer) searches for a while, longer than a start is watched, and
// only then gives up.
TEST_F(FrameBrowserStartTest, TheGuideFallsBackToABrowserThenSaysWhereItIs) {
    const wxString guide = platform::DataPath(wxT("Help.pdf"));
    ASSERT_TRUE(wxFileName::FileExists(guide)) << "the build prints the guide";
    const struct {
        const char* opener;
        std::string script;
        const wchar_t* screenshot;
        wxString said;  // what the message quotes of the opener
    } cases[] = {
        {"fails at once", "echo 'xdg-open: no method available for opening 'Help.pdf'' >&2\nexit 3\n",
         L"frame_help_nothing_opens_the_guide", wxT("no method available")},
        {"gives up late", "sleep 3\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n",
         L"frame_help_the_opener_gives_up_late", wxT("no method available for opening '") + guide + wxT("'")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        Program(wxT("xdg-open"), c.script);
        wxRemoveFile(Record(wxT("reader")));
        Browser(wxT("reader.desktop"), wxT("Reader"), Program(wxT("reader"), Recording(wxT("reader"))));
        ASSERT_EQ(0L, WebManager::GetInstance()->InitBrowsers());
        Press(WXK_F1, wxMOD_NONE);  // any message box would fail the test here
        ASSERT_TRUE(PumpUntil([&] { return !ReadAll(Record(wxT("reader"))).empty(); }, std::chrono::seconds(30)));
        EXPECT_EQ(FileUrl(guide) + wxT("\n"), ReadAll(Record(wxT("reader"))));

        // Nothing at all can open it.
        wxRemoveFile(m_desktop.File(wxT("user/applications/reader.desktop")));
        ASSERT_EQ(0L, WebManager::GetInstance()->InitBrowsers());
        wxString said;
        wxTEST_DIALOG(
            {
                Press(WXK_F1, wxMOD_NONE);
                PumpUntil([&] { return !said.empty(); }, std::chrono::seconds(30));
            },
            SeenMessage(c.screenshot, &said));
        EXPECT_NE(wxNOT_FOUND, said.Find(wxT("No program could open the user guide. You find it here:\n") + guide))
            << said;
        EXPECT_NE(wxNOT_FOUND, said.Find(c.said)) << said;
    }
}

// An installation without its guide: F1 says where the guide belongs and
// starts nothing, rather than doing nothing at all.
TEST_F(FrameBrowserStartTest, AMissingGuideIsSaidWithWhereItBelongs) {
    Program(wxT("xdg-open"), Recording(wxT("xdg-open")));
    Browser(wxT("reader.desktop"), wxT("Reader"), Program(wxT("reader"), Recording(wxT("reader"))));
    ASSERT_EQ(0L, WebManager::GetInstance()->InitBrowsers());
    TempDir noGuide;
    ScopedEnv data(wxT("VOSTRELL_DATA_DIR"), noGuide.Path());
    wxString said;
    wxTEST_DIALOG(Press(WXK_F1, wxMOD_NONE), SeenMessage(wxT("frame_help_guide_missing"), &said));
    EXPECT_NE(wxNOT_FOUND,
              said.Find(wxT("The user guide is not installed. It belongs here:\n") + noGuide.Path() + wxT("/Help.pdf")))
        << said;
    PumpUntil(NoChildRunning, std::chrono::seconds(30));
    EXPECT_FALSE(wxFileExists(Record(wxT("xdg-open"))));
    EXPECT_FALSE(wxFileExists(Record(wxT("reader"))));
}

// A browser start is watched for an early failure without keeping the
// window waiting: while the desktop's opener takes a second to fail, the
// window goes on with its own events (a timer of its own runs), and the
// found browser opens the page after that.
TEST_F(FrameBrowserStartTest, TheWindowGoesOnWhileABrowserStartIsWatched) {
    const wxString begun = m_desktop.File(wxT("opener.begun"));
    Program(wxT("xdg-open"), "touch '" + std::string(begun.utf8_str()) +
                                 "'\nsleep 1\necho 'xdg-open: no method available' >&2\nexit 3\n");
    Browser(wxT("reader.desktop"), wxT("Reader"), Program(wxT("reader"), Recording(wxT("reader"))));
    ASSERT_EQ(0L, WebManager::GetInstance()->InitBrowsers());
    const struct {
        const char* what;
        int key, modifiers;
        wxString page;
    } commands[] = {
        {"Preview", 'p', wxMOD_CONTROL, wxT("/index.html\n")},
        {"User guide", WXK_F1, wxMOD_NONE, wxT("/Help.pdf\n")},
    };
    for (const auto& c : commands) {
        wxRemoveFile(begun);
        wxRemoveFile(Record(wxT("reader")));
        bool openerSeen = false, answeredWhileWatched = false;
        wxTimer ticks;
        ticks.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (openerSeen || !wxFileExists(begun)) return;
            openerSeen = true;
            answeredWhileWatched = !wxFileExists(Record(wxT("reader")));
        });
        ticks.Start(20);
        Press(c.key, c.modifiers);  // any message box would fail the test here
        ASSERT_TRUE(PumpUntil([&] { return !ReadAll(Record(wxT("reader"))).empty(); }, std::chrono::seconds(30)))
            << c.what;
        ticks.Stop();
        EXPECT_TRUE(openerSeen) << c.what;
        EXPECT_TRUE(answeredWhileWatched) << c.what;
        EXPECT_TRUE(ReadAll(Record(wxT("reader"))).EndsWith(c.page)) << c.what;
    }
    test::Screenshot(m_frame, wxT("frame_browser_start_watched"));
}

// The window closed while the desktop's opener is being watched (F1 and at
// once the close box): the watch's late answer finds no window and says
// nothing, and what waited for it is gone with the answer.
TEST_F(FrameBrowserStartTest, TheWindowClosedWhileABrowserStartIsWatched) {
    const wxString begun = m_desktop.File(wxT("opener.begun"));
    Program(wxT("xdg-open"), "touch '" + std::string(begun.utf8_str()) +
                                 "'\nsleep 1\necho 'xdg-open: no method available' >&2\nexit 3\n");
    ASSERT_EQ(0L, WebManager::GetInstance()->InitBrowsers());
    const size_t awaitedBefore = AwaitedHandBacks();
    Press(WXK_F1, wxMOD_NONE);
    ASSERT_TRUE(PumpUntil([&] { return wxFileExists(begun); }, std::chrono::seconds(30)));
    EXPECT_GT(AwaitedHandBacks(), awaitedBefore);
    wxWeakRef<wxWindow> frame(m_frame);
    DestroyFrame();
    // Any message box would fail the test here.
    EXPECT_TRUE(PumpUntil(
        [&] {
            wxTheApp->ProcessIdle();
            return !frame && AwaitedHandBacks() == awaitedBefore;
        },
        std::chrono::seconds(30)));
}

// Preview and Preview Product with the same late-giving-up opener: the
// page opens in a found browser; with none that starts, the owner is told
// about each browser and where the preview is.
TEST_F(FrameBrowserStartTest, PreviewFallsBackWhenTheOpenerGivesUpOnlyAfterAWhile) {
    Program(wxT("xdg-open"), "sleep 3\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    const int32_t plants = Group(wxT("Plants"));
    const int32_t fern = Product(plants, wxT("Boston Fern"));
    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, plants, fern, 0);
    PumpUntil(
        [fern] {
            int32_t group = -1, product = -1;
            CProductManager::GetInstance()->GetTheSelectedProduct(group, product);
            return product == fern;
        },
        std::chrono::seconds(30));
    const struct {
        const char* what;
        int modifiers;
        wxString page;
    } commands[] = {
        {"Preview", wxMOD_CONTROL, wxT("/index.html")},
        {"Preview Product", wxMOD_CONTROL | wxMOD_SHIFT, wxString::Format(wxT("/product%ld.html"), long(fern))},
    };
    for (const auto& c : commands) {
        wxRemoveFile(Record(wxT("reader")));
        Browser(wxT("reader.desktop"), wxT("Reader"), Program(wxT("reader"), Recording(wxT("reader"))));
        wxRemoveFile(m_desktop.File(wxT("user/applications/broken.desktop")));
        ASSERT_EQ(0L, WebManager::GetInstance()->InitBrowsers());
        Press('p', c.modifiers);  // any message box would fail the test here
        ASSERT_TRUE(PumpUntil([&] { return !ReadAll(Record(wxT("reader"))).empty(); }, std::chrono::seconds(30)))
            << c.what;
        const wxString arguments = ReadAll(Record(wxT("reader")));
        EXPECT_TRUE(arguments.StartsWith(wxT("file://"))) << c.what << ": " << arguments;
        EXPECT_TRUE(arguments.EndsWith(c.page + wxT("\n"))) << c.what << ": " << arguments;

        // No found browser starts either.
        wxRemoveFile(m_desktop.File(wxT("user/applications/reader.desktop")));
        Browser(wxT("broken.desktop"), wxT("Broken Browser"),
                Program(wxT("broken-browser"), "echo 'Error: cannot open display: :42' >&2\nexit 1\n"));
        ASSERT_EQ(0L, WebManager::GetInstance()->InitBrowsers());
        wxString said;
        wxTEST_DIALOG(
            {
                Press('p', c.modifiers);
                PumpUntil([&] { return !said.empty(); }, std::chrono::seconds(30));
            },
            SeenMessage(wxString(wxT("frame_preview_the_opener_gives_up_late_")) + (c.modifiers & wxMOD_SHIFT ? wxT("product") : wxT("shop")),
                        &said));
        EXPECT_NE(wxNOT_FOUND, said.Find(wxT("The default browser could not be started."))) << c.what << ": " << said;
        EXPECT_NE(wxNOT_FOUND, said.Find(wxT("no method available for opening 'file://"))) << c.what << ": " << said;
        EXPECT_NE(wxNOT_FOUND, said.Find(wxT("The browser \"Broken Browser\" could not be started."))) << c.what << ": " << said;
        EXPECT_NE(wxNOT_FOUND, said.Find(wxT("Error: cannot open display: :42"))) << c.what << ": " << said;
        EXPECT_NE(wxNOT_FOUND, said.Find(wxT("The preview of the shop is in \"") + WebManager::GetInstance()->GetLastSite()))
            << c.what << ": " << said;
        EXPECT_NE(wxNOT_FOUND, said.Find(c.page + wxT("\"."))) << c.what << ": " << said;
    }
}

}  // namespace
}  // namespace test
}  // namespace vostrell
