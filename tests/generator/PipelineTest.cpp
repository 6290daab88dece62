// The generation pipeline: the site's folders, the order of the steps, what
// a failed step leaves, exports beside earlier ones, the private folders of
// preview and publication, erasure that never follows links, and identical
// output for an unchanged shop.
#include "GeneratorFixture.h"
#include "project/SecondRun.h"

#include "generator/GeneratorServices.h"
#include "generator/NetManager.h"
#include "generator/XSLTTransform.h"
#include "foundation/ProcessSpace.h"
#include "model/Core.h"
#include "model/KeptPictures.h"
#include "model/MainWindow.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"
#include "settings/GlobalSettingsItem.h"
#include "settings/SettingsSchema.h"
#include "foundation/Platform.h"

#include <wx/filename.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vostrell;
using namespace vostrell::test;

namespace {

int ModeOf(const wxString& path) {
    struct stat st;
    return lstat(path.fn_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

class PipelineTest : public GeneratorFixture {
protected:
    long Generate(bool html, GenerationKind kind = GENERATION_PUBLICATION) {
        HandOverShop(html);
        return web->SaveShop(web->GetShopFolder(kind), html, false, -1, -1);
    }
    wxString Site(GenerationKind kind = GENERATION_PUBLICATION) {
        return web->GetShopFolder(kind) + wxT("/shop_files");
    }

    // A run's steps (in a second run): with the temporary folder `cache`
    // (the first run's), the sample shop's first product gets a picture drawn
    // here in that colour, whose file the owner then moves away, and the
    // shop's preview folder gets a page; the picture's bytes.
    bool AddAPictureAndPreview(const wxString& cache, unsigned char red, std::string& bytes) {
        // The kept pictures go to the user's temporary folder, the sites to
        // the one the settings name.
        CGlobalSettingsItem* globals = CDataBaseManager::GetInstance()->GetGlobalSettings();
        if (!wxSetEnv(wxT("XDG_CACHE_HOME"), cache) || !globals ||
            !globals->SetStringGlobal(schema::kGlobalTemporaryDirectory, platform::TempDir()) || !LoadGardenShop() ||
            !FirstProduct(m_group, m_product))
            return false;
        const wxString drawn = DrawPicture(wxT("added.png"), 64, 48, wxBITMAP_TYPE_PNG, red);
        bytes = ReadFile(drawn);
        const wxImage picture(drawn);
        if (bytes.empty() || !picture.IsOk() ||
            CProductManager::GetInstance()->SetOriginalImage(m_group, m_product, drawn, picture, 0,
                                                             MAIN_IMAGE_THUMBNAIL) != 0 ||
            !wxRemoveFile(drawn))
            return false;
        HandOverShop(true);
        const wxString preview = web->GetShopFolder(GENERATION_PREVIEW);
        return !preview.empty() && wxFileName::Mkdir(preview, 0700, wxPATH_MKDIR_FULL) &&
               WriteFile(preview + wxT("/index.html"), "preview");
    }
    // The shop saved: the first product's picture placed whole.
    bool SaveHasThePicture(const std::string& bytes) {
        ProductData product;
        return ProjectManager::GetInstance()->SaveProject(work.File(wxT("garden/Garden Shop.vlo"))) == 0 &&
               CProductManager::GetInstance()->GetProduct(m_group, m_product, product) == 0 &&
               !product.images.empty() && ReadFile(product.images[0].originalImagePath) == bytes;
    }
    static bool FirstProduct(int32_t& group, int32_t& id) {
        ProductStore all;
        CProductManager::GetInstance()->GetAllProducts(all);
        for (const auto& entry : all)
            for (const auto& product : entry.second) {
                group = entry.first;
                id = product.first;
                return true;
            }
        return false;
    }
    // The private folders of other runs in the temporary folder: their kept
    // pictures and their generated sites.
    std::vector<wxString> OtherRunsFolders() {
        std::vector<wxString> folders;
        const wxString temp = ConfigVLO::GetInstance()->GetTemporaryDirectory();
        const wxString mine = processspace::RunFolderName();
        for (const wxString& name : FolderList(temp))
            if (name.StartsWith(wxT("KeptPictures_")) && !name.Contains(wxT("/")) &&
                name != wxT("KeptPictures_") + mine)
                folders.push_back(temp + name);
        for (const wxString& name : FolderList(temp + wxT("Vostrell")))
            if (name.StartsWith(wxT("run-")) && !name.Contains(wxT("/")) && name != wxT("run-") + mine)
                folders.push_back(temp + wxT("Vostrell/") + name);
        return folders;
    }
    int32_t m_group = -1, m_product = -1;
};

// A process-id namespace of its own, with its own /proc (a sandbox that
// keeps the home folder).
const std::vector<std::string> kSpaceOfItsOwn = {"unshare", "--pid", "--fork", "--mount-proc", "--kill-child"};

TEST_F(PipelineTest, PublicationSiteHoldsTheFoldersAndPictures) {
    FillSmallShop();
    ASSERT_EQ(0L, Generate(false));
    EXPECT_EQ((std::vector<wxString>{wxT("SaveStyles"), wxT("GenerateServerFiles")}), stages.calls);
    EXPECT_EQ((std::vector<wxString>{wxT("tbdata"), wxT("tbdata/data"), wxT("tbdata/images"), wxT("tbdata/template")}),
              FolderList(Site()));
    std::vector<wxString> files;
    for (const auto& file : ReadTree(Site())) files.push_back(file.first);
    EXPECT_EQ((std::vector<wxString>{
                  wxT("tbdata/images/full1_10_1.png"), wxT("tbdata/images/imageMain_10_1.jpg"),
                  wxT("tbdata/images/imageMain_30_4.png"), wxT("tbdata/images/imageMain_5_3.png"),
                  wxT("tbdata/images/small1_10_1.png"), wxT("tbdata/images/smallMain_10_1.jpg"),
                  wxT("tbdata/images/smallMain_30_4.png"), wxT("tbdata/images/smallMain_5_3.png")}),
              files);
    EXPECT_EQ(stages.lastPaths.basePath, Site());
    EXPECT_FALSE(wxDirExists(Site() + wxT("/tempXML")));
    EXPECT_EQ((std::vector<wxString>{wxT("Generating Product: Tom's \"Best\" Tulips"),
                                     wxT("Generating Product: Clay pot"), wxT("Generating Product: Rake")}),
              frame.pulses);
    EXPECT_TRUE(Logged(wxT(" Warning: The image is not set -> ProductId: 1, CategoryId: 10, Image Number: 2")));
}

TEST_F(PipelineTest, FirstFailingStepEndsTheRunAndKeepsTempXml) {
    FillSmallShop();
    const struct {
        const wxChar* failing;
        bool html;
        std::vector<wxString> calls;
        bool documents;
        const wxChar* trace;
    } cases[] = {
        {wxT("SaveStyles"), false, {wxT("SaveStyles")}, false, wxT("Failed when calling SaveStyles()")},
        {wxT("GenerateServerFiles"), false, {wxT("SaveStyles"), wxT("GenerateServerFiles")}, true,
         wxT("Failed when calling GenerateServerFiles()")},
        {wxT("GenerateHTMLFullShopFiles"), true, {wxT("SaveStyles"), wxT("GenerateHTMLFullShopFiles")}, true,
         wxT("Failed when calling GenerateHTMLFiles()")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        stages.calls.clear();
        stages.results.clear();
        stages.results[c.failing] = -14999;
        EXPECT_EQ(-14999L, Generate(c.html));
        EXPECT_EQ(c.calls, stages.calls);
        EXPECT_TRUE(wxDirExists(stages.lastPaths.tempXMLPath));
        for (const wxChar* document : {wxT("shop.xml"), wxT("products.xml"), wxT("groups.xml"), wxT("pages.xml")})
            EXPECT_EQ(c.documents, wxFileExists(stages.lastPaths.tempXMLPath + wxT("/") + document)) << document;
        EXPECT_TRUE(Logged(c.trace));
    }
    // The next good run starts from an empty site.
    stages.results.clear();
    ASSERT_EQ(0L, Generate(false));
    EXPECT_FALSE(wxDirExists(stages.lastPaths.tempXMLPath));
}

TEST_F(PipelineTest, OneProductPageNeedsBothIds) {
    FillSmallShop();
    HandOverShop(true);
    const wxString folder = web->GetShopFolder(GENERATION_PREVIEW);
    ASSERT_EQ(0L, web->SaveShop(folder, true, false, 10, 1)) << LogText();
    ASSERT_EQ(0L, web->SaveShop(folder, true, false, 3, -1));
    EXPECT_EQ((std::vector<wxString>{wxT("SaveStyles"), wxT("GenerateHTMLProductFile(10,1)"), wxT("SaveStyles"),
                                     wxT("GenerateHTMLFullShopFiles")}),
              stages.calls);
    // The product page step succeeds only with exactly 0.
    stages.results[wxT("GenerateHTMLProductFile(10,1)")] = 1;
    EXPECT_EQ(-14999L, web->SaveShop(folder, true, false, 10, 1));
    EXPECT_TRUE(Logged(wxT("Failed when calling GenerateHTMLProductFiles()")));
}

TEST_F(PipelineTest, NextGenerationStartsFromAnEmptySite) {
    FillSmallShop();
    ASSERT_EQ(0L, Generate(true, GENERATION_PREVIEW));
    const wxString site = Site(GENERATION_PREVIEW);
    ASSERT_TRUE(WriteFile(site + wxT("/stale.html"), "old"));
    wxMkdir(site + wxT("/old"));
    ASSERT_TRUE(WriteFile(site + wxT("/old/.hidden"), "old"));
    ASSERT_EQ(0L, Generate(true, GENERATION_PREVIEW));
    EXPECT_FALSE(wxFileExists(site + wxT("/stale.html")));
    EXPECT_FALSE(wxDirExists(site + wxT("/old")));
}

TEST_F(PipelineTest, ExportsNeverReplaceEarlierOnes) {
    FillSmallShop();
    HandOverShop(true);
    const wxString chosen = work.File(wxT("exports"));
    wxMkdir(chosen);
    wxMkdir(chosen + wxT("/Tom's Garden & Tools-html"));
    ASSERT_TRUE(WriteFile(chosen + wxT("/Tom's Garden & Tools-html/mine.txt"), "keep"));
    ASSERT_EQ(0L, web->SaveShop(chosen, true, true, -1, -1));
    EXPECT_EQ(chosen + wxT("/Tom's Garden & Tools-html(1)"), stages.lastPaths.basePath);
    ASSERT_EQ(0L, web->SaveShop(chosen, true, true, -1, -1));
    EXPECT_EQ(chosen + wxT("/Tom's Garden & Tools-html(2)"), stages.lastPaths.basePath);
    EXPECT_EQ("keep", ReadFile(chosen + wxT("/Tom's Garden & Tools-html/mine.txt")));
    web->GetShop().outputMode = wxT("php");
    ASSERT_EQ(0L, web->SaveShop(chosen, false, true, -1, -1));
    EXPECT_EQ(chosen + wxT("/Tom's Garden & Tools-server"), stages.lastPaths.basePath);
    EXPECT_TRUE(wxDirExists(chosen + wxT("/Tom's Garden & Tools-server/tbdata/images")));
}

TEST_F(PipelineTest, PreviewAndPublicationUsePrivateFoldersOfTheirOwn) {
    FillSmallShop();
    HandOverShop(true);
    const wxString preview = web->GetShopFolder(GENERATION_PREVIEW);
    const wxString publication = web->GetShopFolder(GENERATION_PUBLICATION);
    // <temp>/Vostrell/<this run>/<shop>-html or -server, each with its shop_files.
    const wxString own = web->GetGeneratorFolder();
    // Never shown to the owner, these keep to letters, digits and '_'.
    EXPECT_EQ(own + wxT("/Toms_Garden__Tools-html"), preview);
    EXPECT_EQ(own + wxT("/Toms_Garden__Tools-server"), publication);
    EXPECT_EQ(wxT("run-") + processspace::RunFolderName(), wxFileName(own).GetFullName());
    const wxString vostrell = wxFileName(own).GetPath();
    EXPECT_EQ(wxT("Vostrell"), wxFileName(vostrell).GetFullName());
    EXPECT_EQ(ConfigVLO::GetInstance()->GetTemporaryDirectory() + wxT("Vostrell"), vostrell);
    EXPECT_EQ(0700, ModeOf(vostrell));
    EXPECT_EQ(0700, ModeOf(own));

    ASSERT_EQ(0L, Generate(true, GENERATION_PREVIEW));
    EXPECT_EQ(preview + wxT("/shop_files"), stages.lastPaths.basePath);
    ASSERT_EQ(0L, Generate(false, GENERATION_PUBLICATION));
    EXPECT_EQ(publication + wxT("/shop_files"), stages.lastPaths.basePath);
    EXPECT_TRUE(wxFileExists(Site(GENERATION_PREVIEW) + wxT("/tbdata/images/imageMain_10_1.jpg")));
    EXPECT_TRUE(wxFileExists(Site(GENERATION_PUBLICATION) + wxT("/tbdata/images/imageMain_10_1.jpg")));

    // A name of which no file name is left takes the default shop name's.
    web->GetShop().name = wxT(" / ");
    EXPECT_EQ(own + wxT("/New_Shop-html"), web->GetShopFolder(GENERATION_PREVIEW));
    ASSERT_EQ(0L, web->SaveShop(web->GetShopFolder(GENERATION_PREVIEW), true, false, -1, -1));

    // A second Init erases the generated sites; so does the shut-down.
    ASSERT_EQ(0L, web->Init());
    EXPECT_FALSE(wxDirExists(own));
    ASSERT_EQ(0L, Generate(true, GENERATION_PREVIEW));
    EXPECT_TRUE(wxDirExists(own));
    delete CCore::GetInstance();
    EXPECT_FALSE(wxDirExists(own));
    EXPECT_TRUE(wxDirExists(vostrell));
}

// A run that ended without cleaning up (a crash) leaves its sites behind;
// the next clean-up erases them, but never the folder of a running program,
// nor one of an earlier version's name that may be another computer's.
TEST_F(PipelineTest, CleanUpAlsoErasesTheSitesOfEndedRuns) {
    FillSmallShop();
    ASSERT_EQ(0L, Generate(true, GENERATION_PREVIEW));
    const wxString vostrell = wxFileName(web->GetGeneratorFolder()).GetPath();
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(child, waitpid(child, nullptr, 0));
    // A run of this process space: "<pid>_<start>_<namespace>_<boot>_<computer>".
    const wxArrayString mine = wxSplit(processspace::RunFolderName(), '_', '\0');
    ASSERT_EQ(5u, mine.size());
    const auto run = [&mine](pid_t pid, const wxString& start) {
        return wxString::Format(wxT("%d_"), int(pid)) + start + wxT("_") + mine[2] + wxT("_") + mine[3] + wxT("_") +
               mine[4];
    };
    const wxString parent = wxString::Format(wxT("%d"), int(getppid()));
    const wxString ended = vostrell + wxT("/run-") + run(child, wxT("1"));
    const wxString running = vostrell + wxT("/run-") + run(getppid(), processspace::ProcessStart(parent));
    const wxString earlier = vostrell + wxString::Format(wxT("/run-%d"), int(child));
    const wxString other = vostrell + wxT("/tempImages");
    for (const wxString& folder : {ended, running, earlier, other}) {
        ASSERT_TRUE(wxMkdir(folder));
        ASSERT_TRUE(WriteFile(folder + wxT("/site.html"), "x"));
    }
    ASSERT_EQ(0L, web->CleanTemporaryFolder());
    EXPECT_FALSE(wxDirExists(ended));
    EXPECT_TRUE(wxFileExists(running + wxT("/site.html")));
    EXPECT_TRUE(wxFileExists(earlier + wxT("/site.html")));
    EXPECT_TRUE(wxFileExists(other + wxT("/site.html")));
}

TEST_F(PipelineTest, ErasingNeverFollowsSymbolicLinks) {
    FillSmallShop();
    const wxString outside = work.File(wxT("owners-files"));
    wxMkdir(outside);
    ASSERT_TRUE(WriteFile(outside + wxT("/precious.txt"), "keep"));
    ASSERT_EQ(0L, Generate(true, GENERATION_PREVIEW));
    const wxString site = Site(GENERATION_PREVIEW);
    ASSERT_EQ(0, symlink(outside.fn_str(), (site + wxT("/folder-link")).fn_str()));
    ASSERT_EQ(0, symlink((outside + wxT("/precious.txt")).fn_str(), (site + wxT("/file-link")).fn_str()));
    ASSERT_EQ(0L, Generate(true, GENERATION_PREVIEW));
    EXPECT_EQ(-1, ModeOf(site + wxT("/folder-link")));
    EXPECT_EQ(-1, ModeOf(site + wxT("/file-link")));
    EXPECT_EQ("keep", ReadFile(outside + wxT("/precious.txt")));

    // A site folder that is itself a link is refused, not erased through.
    ASSERT_TRUE(wxFileName::Rmdir(site, wxPATH_RMDIR_RECURSIVE));
    ASSERT_EQ(0, symlink(outside.fn_str(), site.fn_str()));
    EXPECT_EQ(-14999L, Generate(true, GENERATION_PREVIEW));
    EXPECT_TRUE(Logged(wxT("Failed when erasing the basePath: ")));
    EXPECT_EQ("keep", ReadFile(outside + wxT("/precious.txt")));
}

TEST_F(PipelineTest, NothingWorksBeforeInit) {
    ASSERT_EQ(0L, web->CleanTemporaryFolder());
    GenerationPaths paths;
    wxImage image;
    wxString name, thumbnail;
    EXPECT_EQ(-14998L, web->SetProject(StoreData()));
    EXPECT_EQ(-14998L, web->SaveShop(work.Path(), true, false, -1, -1));
    EXPECT_EQ(-14998L, web->GeneratePaths(work.Path(), true, false, paths));
    EXPECT_EQ(-14998L, web->SaveBitmap(name, image, wxEmptyString, work.Path(), thumbnail, wxSize(10, 10)));
    EXPECT_EQ(-14998L, web->SaveShopFile(work.Path(), work.Path(), work.Path(), true));
    EXPECT_EQ(-14998L, web->SaveProducts(work.Path(), work.Path(), work.Path(), true, -1, -1));
    EXPECT_EQ(-14998L, web->SaveCategories(work.File(wxT("groups.xml"))));
    EXPECT_EQ(-14998L, web->SavePages(work.File(wxT("pages.xml")), true));
    const wxString w = work.Path();
    EXPECT_EQ(-14998L, web->SaveStyles(w, w));
    EXPECT_EQ(-14998L, web->GenerateHTMLFullShopFiles(w, w, w, w));
    EXPECT_EQ(-14998L, web->GenerateHTMLProductFile(w, w, w, w, 1, 1));
    EXPECT_EQ(-14998L, web->GenerateServerFiles(w, w, w, w, w));
    EXPECT_TRUE(Logged(wxT("WebManager::SaveShop -> The Object is not initialized")));
    EXPECT_TRUE(Logged(wxT("WebManager::GenerateServerFiles -> The Object is not initialized")));
}

// A step this build cannot make fails the generation rather than passing an
// incomplete site off as a whole one (a publication would replace the live
// shop with it).
TEST_F(PipelineTest, StepsNotBuiltYetFailTheGeneration) {
    FillSmallShop();
    web->SetGenerationStages(nullptr);
    EXPECT_EQ(-14999L, Generate(false));
    EXPECT_TRUE(Logged(wxT("Failed when calling SaveStyles()")));
    const wxString w = work.Path();
    EXPECT_EQ(-14999L, web->GenerateHTMLFullShopFiles(w, w, w, w));
    EXPECT_NE(0L, web->GenerateHTMLProductFile(w, w, w, w, 10, 1));
    EXPECT_EQ(-14999L, web->GenerateServerFiles(w, w, w, w, w));
}

// The publication compares content sums: an unchanged shop must generate
// the very same bytes, whatever the day or the run.
TEST_F(PipelineTest, AnUnchangedShopGivesIdenticalSites) {
    ASSERT_TRUE(LoadGardenShop()) << LogText();
    for (bool html : {true, false}) {
        SCOPED_TRACE(html ? "html" : "php");
        // The documents are kept by failing the page step.
        const wxChar* pages = html ? wxT("GenerateHTMLFullShopFiles") : wxT("GenerateServerFiles");
        stages.results[pages] = -14999;
        ASSERT_EQ(-14999L, Generate(html, GENERATION_PREVIEW));
        const std::map<wxString, std::string> first = ReadTree(Site(GENERATION_PREVIEW));
        web->SetClock([] { return wxDateTime(2, wxDateTime::Jun, 2026, 23, 59, 59); });
        ASSERT_EQ(-14999L, Generate(html, GENERATION_PUBLICATION));
        const std::map<wxString, std::string> second = ReadTree(Site(GENERATION_PUBLICATION));
        EXPECT_GT(first.size(), 20u);
        EXPECT_EQ(1u, first.count(wxT("tempXML/products.xml")));
        EXPECT_TRUE(first == second);
        for (const auto& file : first) {
            const auto other = second.find(file.first);
            EXPECT_TRUE(other != second.end() && other->second == file.second) << file.first;
        }
        stages.results.clear();
        web->SetClock([] { return wxDateTime(1, wxDateTime::Jun, 2026, 12, 0, 0); });
    }
}

// The program hands the generator's services to the core facade with one
// call; the facade then starts the real generator, the network manager with
// its transfer worker and the transformer (and deletes them with itself).
class GeneratorServicesTest : public GeneratorFixture {
protected:
    void ChooseServices(CoreServiceProviders& providers) override { AddGeneratorServiceProviders(providers); }
};

TEST_F(GeneratorServicesTest, TheCoreStartsAndEndsTheRealServices) {
    EXPECT_EQ(web, WebManager::GetInstance());
    CVLONetManager* net = CVLONetManager::GetInstance();
    ASSERT_NE(net, nullptr);
    EXPECT_TRUE(net->IsInitialized());
    EXPECT_NE(net->GetWorker(), nullptr);
    EXPECT_TRUE(CXSLTTransform::GetInstance()->IsInitialized());
}

// Two runs, each in a process space of its own (both process 1 there), share
// this run's temporary folder: each keeps the picture its owner added and has
// a preview site of its own there. This run starts and leaves meanwhile: the
// other runs' folders stay, and each one's save places its own picture whole.
TEST_F(PipelineTest, RunsInProcessSpacesOfTheirOwnKeepTheirPicturesAndSitesApartWhileOthersStartAndLeave) {
    // Each run serves the steps of the first SecondRun it comes to; the
    // colour of its picture is named to it.
    wxString cache, red;
    std::string bytes;
    const std::vector<std::function<bool()>> steps = {
        [&] { return AddAPictureAndPreview(cache, static_cast<unsigned char>(wxAtoi(red)), bytes); },
        [&] { return SaveHasThePicture(bytes); }};
    SecondRun runB({&cache, &red}, steps, kSpaceOfItsOwn);
    SecondRun runC({&cache, &red}, steps, kSpaceOfItsOwn);
    ASSERT_TRUE(runB.Started());
    ASSERT_TRUE(runC.Started());
    cache = cacheDir.Path();
    red = wxT("200");
    ASSERT_TRUE(runB.Run(0));
    red = wxT("20");
    ASSERT_TRUE(runC.Run(0));
    const std::vector<wxString> theirs = OtherRunsFolders();
    EXPECT_EQ(4u, theirs.size()) << "the two runs share folders";

    // This run starts (its kept pictures and sites cleaned up as at a start)
    // and leaves.
    keptpictures::RemoveLeftovers();
    ASSERT_EQ(0L, web->CleanTemporaryFolder());
    ASSERT_EQ(0L, web->Init());
    ASSERT_EQ(0L, web->CleanTemporaryFolder());
    for (const wxString& folder : theirs) EXPECT_TRUE(wxFileName::DirExists(folder)) << folder;
    EXPECT_TRUE(runB.Run(1)) << "run B's save did not place its picture whole";
    EXPECT_TRUE(runC.Run(1)) << "run C's save did not place its picture whole";
    ASSERT_EQ(0L, web->Init());
}

// A run killed (a crash) leaves its kept pictures and its sites; the next
// start removes them, not only an exit that may never come.
TEST_F(PipelineTest, TheStartRemovesTheFoldersOfARunThatCrashed) {
    wxString cache;
    std::string bytes;
    SecondRun runB({&cache}, {[&] { return AddAPictureAndPreview(cache, 200, bytes); }});
    ASSERT_TRUE(runB.Started());
    cache = cacheDir.Path();
    ASSERT_TRUE(runB.Run(0));
    const std::vector<wxString> theirs = OtherRunsFolders();
    ASSERT_EQ(2u, theirs.size());
    // This run has left; run B ends without leaving its shop.
    ASSERT_EQ(0L, web->CleanTemporaryFolder());
    runB.End();
    for (const wxString& folder : theirs) ASSERT_TRUE(wxFileName::DirExists(folder)) << folder;

    // The next start.
    keptpictures::RemoveLeftovers();
    ASSERT_EQ(0L, web->Init());
    for (const wxString& folder : theirs) EXPECT_FALSE(wxFileName::DirExists(folder)) << folder;
}

}  // namespace
