// Preview in a browser and export into a folder of the owner's: which page
// is opened in which browser with which argument vector, what a preview of
// one product writes, exports beside earlier ones, exports that fail leaving
// nothing behind, and one real start of a headless Chromium on a preview.
#include "GeneratorFixture.h"

#include "foundation/TextHelpers.h"
#include "project/ProjectManager.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <cerrno>

using namespace vostrell;
using namespace vostrell::test;

namespace {

// The template's page steps as far as a preview needs them: the pages the
// browser opens, with a colour that shows which one loaded.
class PageWritingStages : public RecordingStages {
public:
    long GenerateHTMLFullShopFiles(const GenerationPaths& paths) override {
        const long result = RecordingStages::GenerateHTMLFullShopFiles(paths);
        if (result == 0) WriteFile(paths.basePath + wxT("/index.html"), Page("rgb(12,200,34)", "Home"));
        return result;
    }
    long GenerateHTMLProductFile(const GenerationPaths& paths, int32_t categoryId, int32_t productId) override {
        const long result = RecordingStages::GenerateHTMLProductFile(paths, categoryId, productId);
        if (result == 0)
            WriteFile(paths.basePath + wxString::Format(wxT("/product%d.html"), productId),
                      Page("rgb(30,60,220)", "Product"));
        return result;
    }
    long GenerateServerFiles(const GenerationPaths& paths) override {
        const long result = RecordingStages::GenerateServerFiles(paths);
        if (result == 0) WriteFile(paths.basePath + wxT("/index.php"), "<?php echo 'shop';");
        return result;
    }

private:
    static std::string Page(const std::string& colour, const std::string& title) {
        return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body style=\"margin:0;background:" +
               colour + "\"><h1>" + title + "</h1></body></html>";
    }
};

class RecordingLauncher : public IBrowserLauncher {
public:
    long StartBrowser(const std::vector<wxString>& argv) override {
        started.push_back(argv);
        return startResult;
    }
    bool OpenDefaultBrowser(const wxString& url) override {
        defaults.push_back(url);
        return true;
    }
    std::vector<std::vector<wxString>> started;
    std::vector<wxString> defaults;
    long startResult = 4242;
};

// Forwards to the real launcher and keeps the process ids, so the test can
// stop what it started.
class RealLauncher : public SystemBrowserLauncher {
public:
    long StartBrowser(const std::vector<wxString>& argv) override {
        const long pid = SystemBrowserLauncher::StartBrowser(argv);
        pids.push_back(pid);
        return pid;
    }
    void StartBrowserThen(const std::vector<wxString>& argv,
                          std::function<void(long pid, const wxString& said)> done) override {
        SystemBrowserLauncher::StartBrowserThen(argv, [this, done](long pid, const wxString& said) {
            pids.push_back(pid);
            done(pid, said);
        });
    }
    std::vector<long> pids;
};

class PreviewExportTest : public GeneratorFixture {
protected:
    void SetUp() override {
        GeneratorFixture::SetUp();
        m_dataHome.reset(new ScopedEnv(wxT("XDG_DATA_HOME"), data.File(wxT("user"))));
        m_dataDirs.reset(new ScopedEnv(wxT("XDG_DATA_DIRS"), data.File(wxT("system"))));
        wxFileName::Mkdir(data.File(wxT("user/applications")), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        web->SetGenerationStages(&pages);
        web->SetBrowserLauncher(&launcher);
        FillSmallShop();
    }
    void TearDown() override {
        if (WebManager* existing = WebManager::GetInstance()) existing->SetBrowserLauncher(nullptr);
        m_dataDirs.reset();
        m_dataHome.reset();
        GeneratorFixture::TearDown();
    }

    // A browser entry in the user's application folder.
    void AddBrowser(const wxString& id, const wxString& name, const wxString& exec) {
        const wxString text = wxT("[Desktop Entry]\nType=Application\nName=") + name + wxT("\nExec=") + exec +
                              wxT("\nCategories=Network;WebBrowser;\n");
        ASSERT_TRUE(WriteFile(data.File(wxT("user/applications/")) + id, std::string(text.utf8_str())));
    }
    // The site of a preview of the current shop.
    wxString PreviewSite() {
        return web->GetGeneratorFolder() + wxT("/Toms_Garden__Tools-html/shop_files");
    }
    wxString ExportName(const wxString& suffix) {
        return ShopFileName(wxT("Tom's Garden & Tools")) + suffix;
    }
    static std::vector<wxString> Entries(const wxString& folder) {
        std::vector<wxString> names;
        wxDir dir(folder);
        wxString name;
        for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
             more; more = dir.GetNext(&name))
            names.push_back(name);
        std::sort(names.begin(), names.end());
        return names;
    }

    PageWritingStages pages;
    RecordingLauncher launcher;
    TempDir data, target;

private:
    std::unique_ptr<ScopedEnv> m_dataHome, m_dataDirs;
};

TEST_F(PreviewExportTest, BrowsersAreFoundAtInitAndNoneIsNoFailure) {
    std::vector<BrowserRecord> list;
    EXPECT_EQ(0L, web->InitBrowsers());
    EXPECT_EQ(0L, web->GetBrowsers(list));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(Logged(wxT("Detecting Browsers ---> OSDescription: ")));

    AddBrowser(wxT("sh.desktop"), wxT("Shell Browser"), wxT("sh -c true %u"));
    // Init finds them too (a second Init of the same object).
    ASSERT_EQ(0L, web->Init());
    EXPECT_EQ(0L, web->GetBrowsers(list));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(wxT("Shell Browser"), list[0].name);
    EXPECT_TRUE(list[0].command.EndsWith(wxT("/sh")));
}

TEST_F(PreviewExportTest, PreviewOpensTheShopInTheChosenOrTheDefaultBrowser) {
    // Eleven browsers: only the first ten can be chosen.
    for (int i = 0; i < 11; ++i)
        AddBrowser(wxString::Format(wxT("b%02d.desktop"), i), wxString::Format(wxT("Browser %02d"), i),
                   wxString::Format(wxT("sh --flag%d %%U"), i));
    ASSERT_EQ(0L, web->InitBrowsers());
    const wxString url = FileUrl(PreviewSite() + wxT("/index.html"));

    const struct {
        int index;
        int started;  // the flag of the started browser, -1 for the default one
    } cases[] = {{0, 0}, {9, 9}, {10, -1}, {-1, -1}, {11, -1}, {12345, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        launcher.started.clear();
        launcher.defaults.clear();
        pages.calls.clear();
        int32_t category = -1, product = -1;
        ASSERT_EQ(0L, web->PreviewShop(category, product, c.index));
        EXPECT_TRUE(wxFileExists(PreviewSite() + wxT("/index.html")));
        if (c.started >= 0) {
            ASSERT_EQ(1u, launcher.started.size());
            const std::vector<wxString>& argv = launcher.started[0];
            ASSERT_EQ(3u, argv.size());
            EXPECT_TRUE(argv[0].EndsWith(wxT("/sh")));
            EXPECT_EQ(wxString::Format(wxT("--flag%d"), c.started), argv[1]);
            EXPECT_EQ(url, argv[2]);
            EXPECT_TRUE(launcher.defaults.empty());
            EXPECT_TRUE(Logged(wxT("Launching Browser: ") + argv[0] + wxT(" Page: ") + PreviewSite() +
                               wxT("/index.html")));
        } else {
            EXPECT_TRUE(launcher.started.empty());
            EXPECT_EQ(std::vector<wxString>{url}, launcher.defaults);
            EXPECT_TRUE(Logged(wxT("Launching Browser: default Page: ") + PreviewSite() + wxT("/index.html")));
        }
    }
    EXPECT_EQ(wxT("html"), web->GetShop().outputMode);
}

// One product's page is made into the whole shop's preview: the pages its
// menu links lead to (and which a browser may still show) stay. With no
// whole preview standing, the whole shop is made first.
TEST_F(PreviewExportTest, PreviewOfOneProductKeepsTheRestOfTheSite) {
    int32_t category = 5, product = 3;
    ASSERT_EQ(0L, web->PreviewShop(category, product, -1));
    EXPECT_EQ((std::vector<wxString>{wxT("SaveStyles"), wxT("GenerateHTMLFullShopFiles"), wxT("SaveStyles"),
                                     wxT("GenerateHTMLProductFile(5,3)")}),
              pages.calls);
    EXPECT_TRUE(wxFileExists(PreviewSite() + wxT("/index.html")));
    EXPECT_EQ(std::vector<wxString>{FileUrl(PreviewSite() + wxT("/product3.html"))}, launcher.defaults);
    EXPECT_EQ(5, category);
    EXPECT_EQ(3, product);

    // Another product: only its page is made, nothing of the site goes.
    const std::map<wxString, std::string> before = ReadTree(PreviewSite());
    ASSERT_TRUE(before.count(wxT("product3.html")));
    pages.calls.clear();
    launcher.defaults.clear();
    category = 10;
    product = 1;
    ASSERT_EQ(0L, web->PreviewShop(category, product, -1));
    EXPECT_EQ((std::vector<wxString>{wxT("SaveStyles"), wxT("GenerateHTMLProductFile(10,1)")}), pages.calls);
    const std::map<wxString, std::string> after = ReadTree(PreviewSite());
    for (const auto& file : before) EXPECT_EQ(1u, after.count(file.first)) << file.first;
    EXPECT_EQ(1u, after.count(wxT("product1.html")));
    EXPECT_FALSE(wxDirExists(PreviewSite() + wxT("/tempXML")));
    EXPECT_EQ(std::vector<wxString>{FileUrl(PreviewSite() + wxT("/product1.html"))}, launcher.defaults);

    // One id of -1 is the whole shop, made anew.
    category = 5;
    product = -1;
    pages.calls.clear();
    launcher.defaults.clear();
    ASSERT_EQ(0L, web->PreviewShop(category, product, -1));
    EXPECT_EQ((std::vector<wxString>{wxT("SaveStyles"), wxT("GenerateHTMLFullShopFiles")}), pages.calls);
    EXPECT_EQ(std::vector<wxString>{FileUrl(PreviewSite() + wxT("/index.html"))}, launcher.defaults);
    EXPECT_FALSE(wxFileExists(PreviewSite() + wxT("/product1.html")));
}

TEST_F(PreviewExportTest, FailedPreviewOpensNothing) {
    AddBrowser(wxT("sh.desktop"), wxT("Shell"), wxT("sh %u"));
    ASSERT_EQ(0L, web->InitBrowsers());
    for (const wxChar* step : {wxT("SaveStyles"), wxT("GenerateHTMLFullShopFiles")}) {
        SCOPED_TRACE(step);
        pages.results.clear();
        pages.results[step] = -14999;
        int32_t category = -1, product = -1;
        EXPECT_EQ(-14999L, web->PreviewShop(category, product, 0));
        EXPECT_TRUE(launcher.started.empty());
        EXPECT_TRUE(launcher.defaults.empty());
        EXPECT_TRUE(Logged(wxT("WebManager::Preview -> Couldn't save the shop ")));
    }
    // The product page's step fails on any result other than 0.
    pages.results.clear();
    pages.results[wxT("GenerateHTMLProductFile(10,1)")] = 1;
    int32_t category = 10, product = 1;
    EXPECT_EQ(-14999L, web->PreviewShop(category, product, 0));
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(PreviewExportTest, BrowserThatCannotStartIsLoggedOnly) {
    AddBrowser(wxT("sh.desktop"), wxT("Shell"), wxT("sh %u"));
    ASSERT_EQ(0L, web->InitBrowsers());
    launcher.startResult = 0;
    int32_t category = -1, product = -1;
    EXPECT_EQ(0L, web->PreviewShop(category, product, 0));
    EXPECT_EQ(1u, launcher.started.size());
    EXPECT_TRUE(Logged(wxT("The browser could not be started: ")));
}

TEST_F(PreviewExportTest, ExportsGoBesideEarlierOnesWithANumber) {
    const wxString html = ExportName(wxT("-html"));
    const wxString server = ExportName(wxT("-server"));
    // An earlier export of the owner's, and a file that takes the next name.
    ASSERT_TRUE(wxFileName::Mkdir(target.File(html)));
    ASSERT_TRUE(WriteFile(target.File(html + wxT("/index.html")), "mine"));
    ASSERT_TRUE(WriteFile(target.File(html + wxT("(2)")), "a file"));

    ASSERT_EQ(0L, web->ExportShop(true, target.Path()));
    EXPECT_EQ(target.File(html + wxT("(1)")), web->GetLastSite());
    ASSERT_EQ(0L, web->ExportShop(true, target.Path()));
    EXPECT_EQ(target.File(html + wxT("(3)")), web->GetLastSite());
    ASSERT_EQ(0L, web->ExportShop(false, target.Path()));
    EXPECT_EQ(target.File(server), web->GetLastSite());
    EXPECT_TRUE(web->GetExportFailure().empty());
    EXPECT_EQ(wxT("php"), web->GetShop().outputMode);

    EXPECT_EQ((std::vector<wxString>{html, html + wxT("(1)"), html + wxT("(2)"), html + wxT("(3)"), server}),
              Entries(target.Path()));
    EXPECT_EQ("mine", ReadFile(target.File(html + wxT("/index.html"))));
    EXPECT_EQ("a file", ReadFile(target.File(html + wxT("(2)"))));
    // No "shop_files" level, no tempXML left.
    EXPECT_EQ((std::vector<wxString>{wxT("index.html"), wxT("tbdata")}), Entries(target.File(html + wxT("(1)"))));
    EXPECT_EQ((std::vector<wxString>{wxT("index.php"), wxT("tbdata")}), Entries(target.File(server)));
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_TRUE(launcher.defaults.empty());
}

TEST_F(PreviewExportTest, FailedExportLeavesNothingBehind) {
    const wxString html = ExportName(wxT("-html"));
    for (const wxChar* step : {wxT("SaveStyles"), wxT("GenerateHTMLFullShopFiles")}) {
        SCOPED_TRACE(step);
        pages.results.clear();
        pages.results[step] = -14999;
        EXPECT_EQ(-14999L, web->ExportShop(true, target.Path()));
        EXPECT_TRUE(Entries(target.Path()).empty());
        EXPECT_EQ(wxString::Format(wxT("The shop could not be exported into \"%s\"."), target.Path()),
                  web->GetExportFailure());
        EXPECT_TRUE(Logged(wxT("WebManager::ExportShop -> Couldn't save the shop ")));
    }
    // The next export takes the plain name, as if the failed one never was.
    pages.results.clear();
    ASSERT_EQ(0L, web->ExportShop(true, target.Path()));
    EXPECT_EQ(std::vector<wxString>{html}, Entries(target.Path()));
    EXPECT_TRUE(web->GetExportFailure().empty());
}

// Sets or clears the immutable attribute: a folder that not even root can
// write into.
bool SetImmutable(const wxString& path, bool on) {
    const int fd = open(path.fn_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
}

TEST_F(PreviewExportTest, ExportIntoAFolderThatCannotBeWrittenFailsClearly) {
    const wxString locked = target.File(wxT("locked"));
    ASSERT_TRUE(wxFileName::Mkdir(locked, 0555));
    chmod(locked.fn_str(), 0555);
    const bool root = geteuid() == 0;
    if (root && !SetImmutable(locked, true)) GTEST_SKIP() << "no folder can be made unwritable for root here";

    const long result = web->ExportShop(true, locked);
    if (root) SetImmutable(locked, false);
    chmod(locked.fn_str(), 0755);
    EXPECT_EQ(-14999L, result);
    EXPECT_TRUE(Entries(locked).empty());
    EXPECT_EQ(wxString::Format(
                  wxT("The folder \"%s\" cannot be written to. Please choose another folder for the export."), locked),
              web->GetExportFailure());
    EXPECT_TRUE(pages.calls.empty());

    // A file where the folder should be, and no folder at all.
    ASSERT_TRUE(WriteFile(target.File(wxT("plain")), "x"));
    for (const wxString& folder : {target.File(wxT("plain")), wxString()}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(-14999L, web->ExportShop(true, folder));
        EXPECT_FALSE(web->GetExportFailure().empty());
    }
    EXPECT_EQ("x", ReadFile(target.File(wxT("plain"))));
}

// True once pid has ended. A child that ended is reaped here: nothing else
// waits for it in a test without an event loop, and an unreaped child would
// still answer kill(pid, 0).
bool ProcessEnded(pid_t pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    return done == pid || (done < 0 && errno == ECHILD) || kill(pid, 0) != 0;
}

// Lets the browser end by itself, then asks it to, then makes it: the test
// never leaves a browser running, whatever state it is in.
void StopProcess(pid_t pid) {
    if (PumpUntil([&] { return ProcessEnded(pid); }, std::chrono::seconds(30))) return;
    kill(pid, SIGTERM);
    if (PumpUntil([&] { return ProcessEnded(pid); }, std::chrono::seconds(30))) return;
    kill(pid, SIGKILL);
    PumpUntil([&] { return ProcessEnded(pid); }, std::chrono::seconds(30));
}

// One real start: Debian's Chromium, headless, opened by the preview on the
// generated page, proves it loaded that page with a screenshot of it.
TEST_F(PreviewExportTest, HeadlessChromiumLoadsThePreviewedPage) {
    const wxString chromium = FindProgram(wxT("chromium"));
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
    TempDir run;
    const wxString shot = run.File(wxT("preview.png"));
    AddBrowser(wxT("chromium-headless.desktop"), wxT("Chromium (headless)"),
               wxT("chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking ")
               wxT("--disable-component-update --disable-sync --user-data-dir=") + run.File(wxT("profile")) +
               wxT(" --window-size=640,480 --screenshot=") + shot + wxT(" %U"));
    ASSERT_EQ(0L, web->InitBrowsers());
    RealLauncher real;
    web->SetBrowserLauncher(&real);

    int32_t category = 5, product = 3;
    ASSERT_EQ(0L, web->PreviewShop(category, product, 0));
    ASSERT_TRUE(PumpUntil([&] { return !real.pids.empty(); }));
    ASSERT_EQ(1u, real.pids.size());
    ASSERT_GT(real.pids[0], 0);

    const pid_t pid = static_cast<pid_t>(real.pids[0]);
    wxImage picture;
    const auto shotLoaded = [&] {
        wxLogNull quiet;
        return wxFileExists(shot) && picture.LoadFile(shot, wxBITMAP_TYPE_PNG) && picture.IsOk();
    };
    // A browser that ends without a picture ends the wait too.
    PumpUntil([&] { return shotLoaded() || ProcessEnded(pid); }, std::chrono::seconds(120));
    const bool loaded = shotLoaded();
    StopProcess(pid);
    ASSERT_TRUE(loaded) << "no screenshot from " << chromium;

    const wxString artifacts = wxGetCwd() + wxT("/artifacts");
    wxFileName::Mkdir(artifacts, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxCopyFile(shot, artifacts + wxT("/preview-chromium-product3.png"));
    // The product page's colour, not the home page's nor an error page.
    const int x = picture.GetWidth() / 2, y = picture.GetHeight() - 10;
    EXPECT_NEAR(30, picture.GetRed(x, y), 6);
    EXPECT_NEAR(60, picture.GetGreen(x, y), 6);
    EXPECT_NEAR(220, picture.GetBlue(x, y), 6);
}

}  // namespace
