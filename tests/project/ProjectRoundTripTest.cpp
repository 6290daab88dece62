// Whole projects through the project manager's save and load: the sample
// shop of examples/ makes the round trip unchanged, and a save that fails
// halfway leaves the previous project as it was.
#include "FilesFixture.h"
#include "FolderHelpers.h"
#include "model/KeptPictures.h"
#include "model/LanguageManager.h"
#include "model/MainWindow.h"
#include "project/AutoSaveCopies.h"
#include "project/PictureRecord.h"
#include "project/StyleManager.h"

#include <wx/dir.h>

using namespace vostrell;
using namespace vostrell::test;
using vostrell::autosave::CopyRegistry;

namespace {

const wxString kShop = wxT("Garden Shop");
const wxChar* const kDataFiles[] = {wxT("categories.xml"), wxT("products.xml"), wxT("pages.xml")};

wxString g_failingFile;
bool FailOneFile(const wxString& path) { return !path.EndsWith(wxT("/") + g_failingFile); }

// The files of a folder, hidden ones included; sub-folders left out.
std::vector<wxString> Names(const wxString& folder) {
    return FilesIn(folder, wxDIR_FILES | wxDIR_HIDDEN);
}

class ProjectRoundTripTest : public FilesFixture {
protected:
    // The sample shop names its theme, which a load keeps only when the
    // installed themes have it.
    void SetUp() override {
        FilesFixture::SetUp();
        ASSERT_EQ(0L, StyleManager::GetInstance()->Init());
    }
    void TearDown() override {
        delete StyleManager::GetInstance();
        FilesFixture::TearDown();
    }
    wxString Example() { return SourceDir() + wxT("/examples"); }
    // A copy of the sample shop in a folder of its own; the project file.
    wxString CopySample(const wxString& folder) {
        const wxString target = projects.File(folder);
        EXPECT_TRUE(wxFileName::Mkdir(target, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        EXPECT_TRUE(wxCopyFile(Example() + wxT("/") + kShop + wxT(".vlo"), target + wxT("/") + kShop + wxT(".vlo")));
        EXPECT_TRUE(CopyFolder(Example() + wxT("/") + kShop + wxT("_files"), target + wxT("/") + kShop + wxT("_files")));
        return target + wxT("/") + kShop + wxT(".vlo");
    }
    long Load(const wxString& project) { return pm->LoadProject(project); }
    // The project's four files, element by element; the first difference.
    wxString Compare(const wxString& projectA, const wxString& projectB) {
        const wxFileName a(projectA), b(projectB);
        std::vector<std::pair<wxString, wxString>> files = {{projectA, projectB}};
        for (const wxChar* name : kDataFiles)
            files.emplace_back(a.GetPathWithSep() + a.GetName() + wxT("_files/") + name,
                               b.GetPathWithSep() + b.GetName() + wxT("_files/") + name);
        for (const auto& pair : files) {
            KryptoXmlDoc first, second;
            if (!Parse(first, pair.first) || !Parse(second, pair.second)) return pair.first + wxT(": unreadable");
            const wxString difference = FirstDifference(first.GetRoot(), second.GetRoot());
            if (!difference.empty()) return wxFileName(pair.first).GetFullName() + difference;
        }
        return wxString();
    }
};

TEST_F(ProjectRoundTripTest, SampleShopLoadsWhole) {
    const wxString project = CopySample(wxT("one"));
    ASSERT_EQ(0L, Load(project));

    const StoreData store = Store();
    EXPECT_EQ(kShop, store.name);
    EXPECT_EQ(project, store.projectPath);
    EXPECT_TRUE(store.logo.IsOk());
    EXPECT_EQ((std::vector<wxString>{wxT("International"), wxT("Europe")}), store.locations);
    EXPECT_EQ((std::vector<wxString>{wxT("Merchandise"), wxT("Plants"), wxT("None")}), store.taxCategories);
    EXPECT_EQ(4u, store.taxRates.size());
    EXPECT_EQ(wxT("Express"), store.extraShippings[0].description);

    std::list<int32_t> groups;
    categories()->GetCategoriesOrder(groups);
    EXPECT_EQ(4u, groups.size());
    EXPECT_EQ(groups.size(), loading.itemList.panes.size());
    int32_t total = 0;
    products()->GetTotalNumProducts(total);
    EXPECT_EQ(12, total);
    EXPECT_EQ(12u, loading.thumbnails.size());
    ProductStore all;
    ProductsOrder order;
    products()->GetProductsOrder(order);
    for (const auto& group : order) {
        for (int32_t id : group.second) {
            const ProductData product = Product(group.first, id);
            SCOPED_TRACE(product.mainHeader.utf8_str().data());
            EXPECT_TRUE(product.mainHeaderIsSet);
            EXPECT_GT(product.price, 0);
            // A product that takes the shop's default charges shows them:
            // the owner's first Shop Settings → OK must change nothing.
            if (product.defaultShipping) {
                EXPECT_EQ(store.defaultShipProd, product.shipping);
                EXPECT_EQ(store.defaultHandProd, product.handling);
            }
            ASSERT_TRUE(product.images[0].isSet);
            wxImage picture(product.images[0].originalImagePath);
            EXPECT_TRUE(picture.IsOk());
        }
    }
    PagesOrder pageOrder;
    pages()->GetOrderedPages(pageOrder);
    EXPECT_EQ(5u, pageOrder.size());
    int32_t next = 0;
    products()->GetNextFreeId(next);
    EXPECT_EQ(12, next);
}

TEST_F(ProjectRoundTripTest, SampleShopSavedAgainIsTheSameElementByElement) {
    ASSERT_EQ(0L, Load(CopySample(wxT("one"))));
    const wxString again = projects.File(wxT("two/") + kShop + wxT(".vlo"));
    ASSERT_TRUE(wxMkdir(projects.File(wxT("two"))));
    ASSERT_EQ(0L, pm->SaveProject(again));
    EXPECT_EQ(wxString(), Compare(Example() + wxT("/") + kShop + wxT(".vlo"), again));
    // The same pictures, each placed there by the save and so recorded as
    // the program's own.
    const wxString savedImages = projects.File(wxT("two/") + kShop + wxT("_files/images"));
    std::vector<wxString> pictures = Names(Example() + wxT("/") + kShop + wxT("_files/images"));
    EXPECT_EQ(pictures, PictureRecord(savedImages).Names());
    pictures.insert(pictures.begin(), PictureRecord::kFileName);
    EXPECT_EQ(pictures, Names(savedImages));

    // And once more from the second copy.
    ASSERT_EQ(0L, Load(again));
    const wxString third = projects.File(wxT("three/") + kShop + wxT(".vlo"));
    ASSERT_TRUE(wxMkdir(projects.File(wxT("three"))));
    ASSERT_EQ(0L, pm->SaveProject(third));
    EXPECT_EQ(wxString(), Compare(again, third));
}

TEST_F(ProjectRoundTripTest, AutoSavedCopyLoadsWithItsPicturesAndPages) {
    const wxString project = CopySample(wxT("one"));
    ASSERT_EQ(0L, Load(project));
    ASSERT_EQ(0L, pm->AutoSaveProject());
    const wxString copy = projects.File(wxT("one/AutoSave_Garden Shop/AutoSave.vlo"));
    ASSERT_TRUE(wxFileExists(copy));
    ASSERT_EQ(0L, Load(copy));
    EXPECT_TRUE(Store().logo.IsOk());
    int32_t total = 0;
    products()->GetTotalNumProducts(total);
    EXPECT_EQ(12, total);
    ProductsOrder order;
    products()->GetProductsOrder(order);
    const ProductData first = Product(order.begin()->first, order.begin()->second.front());
    EXPECT_TRUE(first.images[0].originalImagePath.StartsWith(projects.File(wxT("one/Garden Shop_files/images/"))));
    PagesOrder pageOrder;
    pages()->GetOrderedPages(pageOrder);
    EXPECT_EQ(5u, pageOrder.size());

    // Saved under the shop's own name, as after a crash: the shop is the
    // one it was, pages included.
    ASSERT_EQ(0L, pm->SaveProject(project));
    EXPECT_EQ(wxString(), Compare(Example() + wxT("/") + kShop + wxT(".vlo"), project));
}

// A copy is whole by itself: a picture added since the save, whose file is
// gone, travels inside the copy (named relative to it), so the copy opened
// after a crash (the run's kept pictures gone with it) from another folder
// still holds it; the opened copy's own next copy carries it again, and its
// save puts it into the shop. Pictures of the shop's own folder travel too,
// under their own names.
TEST_F(ProjectRoundTripTest, AnAutoSavedCopyCarriesThePicturesItNeedsWhereverItIsOpened) {
    const wxString project = CopySample(wxT("one"));
    ASSERT_EQ(0L, Load(project));
    ProductsOrder order;
    products()->GetProductsOrder(order);
    const int32_t group = order.begin()->first, id = order.begin()->second.front();
    const wxString photo = projects.File(wxT("downloads/new.png"));
    ASSERT_TRUE(wxFileName::Mkdir(projects.File(wxT("downloads")), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxImage picture(120, 80);
    picture.SetRGB(wxRect(0, 0, 120, 80), 30, 160, 60);
    ASSERT_TRUE(picture.SaveFile(photo, wxBITMAP_TYPE_PNG));
    const std::string bytes = ReadFile(photo);
    ASSERT_EQ(0L, products()->SetOriginalImage(group, id, photo, picture, 3, MAIN_IMAGE_THUMBNAIL));
    ASSERT_TRUE(wxRemoveFile(photo));

    CopyRegistry::SetSessionForTests(wxT("999999999:1"));
    ASSERT_EQ(0L, pm->AutoSaveProject());
    CopyRegistry::SetSessionForTests(wxString());
    const wxString folder = projects.File(wxT("one/AutoSave_Garden Shop"));
    const wxString carried = wxString::Format(wxT("AutoSave_files/pictures/added3_%d_%d.png"), group, id);
    const wxString products = wxString::FromUTF8(ReadFile(folder + wxT("/AutoSave_files/products.xml")));
    EXPECT_TRUE(products.Contains(wxT("<full>") + carried + wxT("</full>"))) << products;
    const wxString shopPicture = wxFileName(Product(group, id).images[0].originalImagePath).GetFullName();
    EXPECT_TRUE(products.Contains(wxT("<full>AutoSave_files/pictures/") + shopPicture + wxT("</full>"))) << products;
    EXPECT_FALSE(products.Contains(wxT("<full>") + projects.File(wxT("one/Garden Shop_files/images/"))));

    // The crash: this run's kept pictures are gone; the copy is moved to
    // another folder and opened there, as it is.
    keptpictures::ForgetAll();
    ASSERT_EQ(0L, pm->NewProject(true));
    ASSERT_TRUE(wxFileName::Mkdir(projects.File(wxT("elsewhere")), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const wxString moved = projects.File(wxT("elsewhere/AutoSave_Garden Shop"));
    ASSERT_TRUE(wxRenameFile(folder, moved));
    ASSERT_EQ(0L, Load(moved + wxT("/AutoSave.vlo")));
    EXPECT_FALSE(wxFileName::Exists(moved + wxT("/AutoSave_files/images")));
    ProductData product = Product(group, id);
    ASSERT_TRUE(product.images[3].isSet);
    EXPECT_EQ(moved + wxT("/") + carried, product.images[3].originalImagePath);
    EXPECT_TRUE(bytes == ReadFile(product.images[3].originalImagePath));

    // Its own next copy goes beside the shop and carries the picture too.
    ASSERT_EQ(0L, pm->AutoSaveProject());
    EXPECT_TRUE(bytes == ReadFile(folder + wxT("/") + carried));
    // Saved over its shop: the picture is the shop's.
    ASSERT_EQ(0L, pm->SaveProject(project));
    product = Product(group, id);
    EXPECT_TRUE(product.images[3].originalImagePath.StartsWith(projects.File(wxT("one/Garden Shop_files/images/"))))
        << product.images[3].originalImagePath;
    EXPECT_TRUE(bytes == ReadFile(product.images[3].originalImagePath));
    // The copies made of it go, as after every save, their pictures with them.
    pm->RemoveAutoSaveCopies();
    EXPECT_FALSE(wxFileName::Exists(folder));
}

TEST_F(ProjectRoundTripTest, FailedAutoSaveLeavesThePreviousCopyWhole) {
    ASSERT_EQ(0L, Load(CopySample(wxT("one"))));
    ASSERT_EQ(0L, pm->AutoSaveProject());
    const wxString folder = projects.File(wxT("one/AutoSave_Garden Shop"));
    const wxString companion = folder + wxT("/AutoSave_files");
    std::map<wxString, std::string> before = {{folder + wxT("/AutoSave.vlo"), ReadFile(folder + wxT("/AutoSave.vlo"))}};
    for (const wxChar* name : kDataFiles) before[companion + wxT("/") + name] = ReadFile(companion + wxT("/") + name);
    const std::vector<wxString> namesBefore = Names(companion);

    StoreData changed = Store();
    changed.footer = wxT("Changed since the last copy");
    pm->SetProject(changed);
    const wxString failing[] = {wxT("AutoSave.vlo"), wxT("products.xml"), wxT("categories.xml"), wxT("pages.xml")};
    for (const wxString& file : failing) {
        SCOPED_TRACE(file.utf8_str().data());
        g_failingFile = file;
        projectxml::SetWriteHook(&FailOneFile);
        EXPECT_EQ(long(RESULT_FAILED), pm->AutoSaveProject());
        projectxml::SetWriteHook(nullptr);
        // The previous copy as it was, nothing half-written beside it.
        for (const auto& entry : before) EXPECT_EQ(entry.second, ReadFile(entry.first)) << entry.first;
        EXPECT_EQ(namesBefore, Names(companion));
        EXPECT_EQ((std::vector<wxString>{wxT("AutoSave.from"), wxT("AutoSave.vlo")}), Names(folder));
        EXPECT_FALSE(wxDirExists(autosave::WritingFolder(folder)));
    }
    // The next tick that can write replaces it.
    ASSERT_EQ(0L, pm->AutoSaveProject());
    EXPECT_TRUE(wxString::FromUTF8(ReadFile(folder + wxT("/AutoSave.vlo"))).Contains(wxT("Changed since the last copy")));
}

// The copy is replaced as one piece: a run killed at any step of the switch
// (or while the new copy is still being written) leaves one whole copy, and
// the next start finds it, settled, with what the owner keeps in its folder.
TEST_F(ProjectRoundTripTest, AKillAtAnyMomentOfTheCopysReplaceLeavesAWholeCopyThatTheStartFinds) {
    const wxString project = CopySample(wxT("one"));
    const wxString folder = projects.File(wxT("one/AutoSave_Garden Shop/"));
    const wxString ended = wxT("999999999:1");  // a run that is over
    struct Row {
        const char* when;
        int killedBefore;     // the switch's step the run dies before; 0: while writing
        bool newCopyWins;
    } rows[] = {{"while the new copy is written", 0, false},
                {"before the owner's files move over", 1, true},
                {"before the previous copy is renamed aside", 2, true},
                {"before the new copy is renamed in", 3, true},
                {"before the previous copy is removed", 4, true}};
    int version = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.when);
        // The run that dies: the shop opened, a first copy, the owner's note
        // in its folder, a change, and the next copy cut off.
        CopyRegistry::SetSessionForTests(ended);
        ASSERT_EQ(0L, Load(project));
        StoreData store = Store();
        store.footer = wxString::Format(wxT("Version %d"), ++version);
        pm->SetProject(store);
        ASSERT_EQ(0L, pm->AutoSaveProject());
        ASSERT_EQ(folder, pm->GetAutoSaveFolder());
        ASSERT_TRUE(WriteFile(folder + wxT("notes.txt"), "owner"));
        store.footer = wxString::Format(wxT("Version %d"), ++version);
        pm->SetProject(store);
        const int newest = version;
        if (row.killedBefore == 0) {
            ASSERT_TRUE(wxMkdir(autosave::WritingFolder(folder)));
            ASSERT_TRUE(WriteFile(autosave::WritingFolder(folder) + wxT("AutoSave.vlo"), "half"));
        } else {
            autosave::SetSwitchHook([&row](int step) { return step < row.killedBefore; });
            EXPECT_EQ(long(RESULT_FAILED), pm->AutoSaveProject());
            autosave::SetSwitchHook(nullptr);
        }
        // At that moment one whole copy is on disk, in place or beside it.
        EXPECT_TRUE(autosave::IsWholeCopy(folder) || autosave::IsWholeCopy(autosave::WritingFolder(folder)));

        // The next start: the crash's copy is offered, settled and whole.
        CopyRegistry::SetSessionForTests(wxString());
        const std::vector<autosave::CopyRecord> offered = pm->CopiesToOffer();
        ASSERT_EQ(1u, offered.size());
        EXPECT_EQ(folder, offered[0].folder);
        EXPECT_EQ(project, offered[0].shopFile);
        EXPECT_EQ(kShop, offered[0].shopName);
        EXPECT_FALSE(wxDirExists(autosave::WritingFolder(folder)));
        EXPECT_FALSE(wxDirExists(autosave::PreviousFolder(folder)));
        EXPECT_EQ("owner", ReadFile(folder + wxT("notes.txt")));
        ASSERT_EQ(0L, Load(folder + wxT("AutoSave.vlo")));
        EXPECT_EQ(wxString::Format(wxT("Version %d"), row.newCopyWins ? newest : newest - 1), Store().footer);
        EXPECT_EQ(project, pm->GetCopyOrigin());
        int32_t total = 0;
        products()->GetTotalNumProducts(total);
        EXPECT_EQ(12, total);
        PagesOrder pageOrder;
        pages()->GetOrderedPages(pageOrder);
        EXPECT_EQ(5u, pageOrder.size());
        // Opened, it is offered no more.
        EXPECT_TRUE(pm->CopiesToOffer().empty());
    }
}

// The untaxed category is stored as "None" whatever the interface's language:
// an English-made shop opened and saved in Spanish keeps it, and a shop
// whose files name it in Spanish or German opens with it in English.
TEST_F(ProjectRoundTripTest, TheUntaxedCategoryKeepsOneStoredNameInEveryLanguage) {
    // An English-made shop: one product and the default untaxed.
    const wxString project = CopySample(wxT("one"));
    const wxString products = projects.File(wxT("one/") + kShop + wxT("_files/products.xml"));
    const auto replaceFirst = [](const wxString& file, const std::string& from, const std::string& to) {
        std::string bytes = ReadFile(file);
        const size_t at = bytes.find(from);
        ASSERT_NE(std::string::npos, at) << from;
        bytes.replace(at, from.size(), to);
        wxFile out(file, wxFile::write);
        ASSERT_TRUE(out.Write(bytes.data(), bytes.size()));
    };
    replaceFirst(products, "<tax>Plants</tax>", "<tax>None</tax>");
    replaceFirst(project, "<defaultcategory>Merchandise<", "<defaultcategory>None<");
    const std::vector<wxString> categories = {wxT("Merchandise"), wxT("Plants"), wxT("None")};
    const auto untaxedProducts = [this] {
        ProductStore all;
        CProductManager::GetInstance()->GetAllProducts(all);
        int count = 0;
        for (const auto& group : all)
            for (const auto& product : group.second) count += product.second.tax == wxT("None");
        return count;
    };

    const struct {
        const char* language;
        const char* storedAs;  // the name the files are changed to hold first
    } cases[] = {{"Spanish", "None"}, {"German", "None"}, {"English", "Ninguno"}, {"English", "Keine"},
                 {"Spanish", "Keine"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.storedAs);
        for (const wxString& file : {project, products}) {
            std::string bytes = ReadFile(file);
            for (const std::string from : {">None<", ">Ninguno<", ">Keine<", "\"None\"", "\"Ninguno\"", "\"Keine\""}) {
                const std::string to = from.front() + std::string(c.storedAs) + from.back();
                for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
                    bytes.replace(at, from.size(), to);
            }
            wxFile out(file, wxFile::write);
            ASSERT_TRUE(out.Write(bytes.data(), bytes.size()));
        }
        ASSERT_EQ(0L, CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), c.language, nullptr));
        ASSERT_EQ(0L, Load(project));
        EXPECT_EQ(categories, Store().taxCategories);
        EXPECT_EQ(wxT("None"), Store().defaultTaxCategory);
        for (const auto& location : Store().taxes) EXPECT_EQ(1u, location.second.count(wxT("None"))) << location.first;
        EXPECT_EQ(1, untaxedProducts());
        ASSERT_EQ(0L, pm->SaveProject(project));
        EXPECT_NE(std::string::npos, ReadFile(products).find("<tax>None</tax>"));
        EXPECT_NE(std::string::npos, ReadFile(project).find("<defaultcategory>None</defaultcategory>"));
        for (const wxString& file : {project, products})
            for (const char* translated : {"Ninguno", "Keine"})
                EXPECT_EQ(std::string::npos, ReadFile(file).find(translated)) << file << " " << translated;
    }
    delete CLanguageManager::GetInstance();
}

TEST_F(ProjectRoundTripTest, FailedSaveLeavesThePreviousProjectWhole) {
    const wxString project = CopySample(wxT("one"));
    ASSERT_EQ(0L, Load(project));
    ASSERT_EQ(0L, pm->SaveProject(project));
    const wxString companion = projects.File(wxT("one/") + kShop + wxT("_files"));
    std::map<wxString, std::string> before = {{project, ReadFile(project)}};
    for (const wxChar* name : kDataFiles) before[companion + wxT("/") + name] = ReadFile(companion + wxT("/") + name);
    const std::vector<wxString> namesBefore = Names(companion);

    const wxString failing[] = {kShop + wxT(".vlo"), wxT("products.xml"), wxT("categories.xml"), wxT("pages.xml")};
    for (const wxString& file : failing) {
        SCOPED_TRACE(file.utf8_str().data());
        StoreData changed = Store();
        changed.name = wxT("Changed Shop");
        pm->SetProject(changed);
        g_failingFile = file;
        projectxml::SetWriteHook(&FailOneFile);
        ClearLog();
        EXPECT_EQ(long(RESULT_FAILED), pm->SaveProject(project));
        projectxml::SetWriteHook(nullptr);
        EXPECT_TRUE(Logged(wxT("No space left to write")));
        // Nothing of the old project was replaced, nothing half-written stays.
        for (const auto& entry : before) EXPECT_EQ(entry.second, ReadFile(entry.first)) << entry.first;
        EXPECT_EQ(namesBefore, Names(companion));
        // (Beside the shop file, the note that this run has it open.)
        EXPECT_EQ((std::vector<wxString>{wxT(".") + kShop + wxT(".vlo.lock"), kShop + wxT(".vlo")}),
                  Names(projects.File(wxT("one"))));
        EXPECT_EQ(project, Store().projectPath);
    }
    ASSERT_EQ(0L, Load(project));
    EXPECT_EQ(kShop, Store().name);
    int32_t total = 0;
    products()->GetTotalNumProducts(total);
    EXPECT_EQ(12, total);
}

}  // namespace
