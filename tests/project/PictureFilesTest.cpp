// The pictures of a shop on disk over time: a save never writes over a
// picture file that an undo step, an auto-saved copy or another run still
// names, writes only the pictures that changed and removes those that
// nothing names any more; an auto-saved copy holds every picture it names
// as it was when it was made; a copy or a shop another run has open is
// never taken over or emptied.
#include "FilesFixture.h"
#include "FolderHelpers.h"
#include "LiveRun.h"
#include "SecondRun.h"

#include "foundation/FileCopy.h"
#include "foundation/UndoRedoManager.h"
#include "model/KeptPictures.h"
#include "model/MainWindow.h"
#include "foundation/ProcessSpace.h"
#include "project/AutoSaveCopies.h"
#include "project/PictureRecord.h"
#include "project/ProjectPictures.h"
#include "project/ProjectFolders.h"
#include "project/SafeFile.h"
#include "project/ShopLock.h"
#include "project/StyleManager.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace vostrell;
using namespace vostrell::test;
using vostrell::autosave::CopyRegistry;

namespace {

const wxString kShop = wxT("Garden Shop");
const wxString kEnded = wxT("999999999:1");  // a run that is over

// Which file each name of a folder is, and when it was last written (the
// record of the pictures the program placed, rewritten whole when it
// changes, left out).
std::map<wxString, std::pair<ino_t, long>> Identities(const wxString& folder) {
    std::map<wxString, std::pair<ino_t, long>> files;
    for (const wxString& name : FilesIn(folder, wxDIR_FILES | wxDIR_HIDDEN)) {
        if (name == PictureRecord::kFileName) continue;
        struct stat info;
        if (::stat(JoinPath(folder, name).fn_str(), &info) == 0)
            files[name] = std::make_pair(info.st_ino, long(info.st_mtim.tv_nsec) + long(info.st_mtim.tv_sec) * 1000000000L);
    }
    return files;
}

bool SameFile(const wxString& a, const wxString& b) {
    FileIdentity first, second;
    return IdentityOf(a, first) && IdentityOf(b, second) && first == second;
}

class PictureFilesTest : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        ASSERT_EQ(0L, StyleManager::GetInstance()->Init());
    }
    void TearDown() override {
        shoplock::SetLockCallForTests(nullptr);
        CopyRegistry::SetSessionForTests(wxString());
        SetSyncHook(nullptr);
        autosave::SetSwitchHook(nullptr);
        delete StyleManager::GetInstance();
        FilesFixture::TearDown();
    }
    // A copy of the sample shop in a folder of its own; the project file.
    wxString CopySample(const wxString& folder) { return CopySampleShop(projects.File(folder)); }
    // A picture of one colour written as PNG; its bytes.
    std::string NewPicture(const wxString& path, unsigned char red, wxImage& picture) {
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        picture.Create(120, 80);
        picture.SetRGB(wxRect(0, 0, 120, 80), red, 90, 40);
        EXPECT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
        return ReadFile(path);
    }
    // The bytes of the picture a slot shows now.
    std::string Shown(int32_t group, int32_t id, int slot) {
        return ReadFile(keptpictures::PictureFile(Product(group, id).images[slot]));
    }
    // The file the saved shop names for a product's slot ("" when none).
    wxString Saved(const wxString& project, int32_t id, int slot) {
        KryptoXmlDoc document;
        KryptoXmlNode* root = Parse(document, JoinPath(CompanionFolderOf(project), wxT("products.xml")));
        for (KryptoXmlNode* product = root ? root->GetChildren() : nullptr; product; product = product->GetNext()) {
            if (TextAt(product, wxT("internal/id")) != wxString::Format(wxT("%d"), id)) continue;
            int at = 0;
            for (KryptoXmlNode* image = projectxml::FindChild(product, wxT("images"))->GetChildren(); image;
                 image = image->GetNext())
                if (image->GetName() == wxT("image") && at++ == slot)
                    return wxFileName(project).GetPathWithSep() + TextAt(image, wxT("full"));
        }
        return wxString();
    }
    // Every picture a products file names, as full paths, `base` being the
    // folder its names are relative to.
    std::vector<wxString> NamedIn(const wxString& productsFile, const wxString& base) {
        std::vector<wxString> named;
        const wxString text = wxString::FromUTF8(ReadFile(productsFile));
        for (size_t at = text.find(wxT("<full>")); at != wxString::npos; at = text.find(wxT("<full>"), at + 1)) {
            const size_t end = text.find(wxT("</full>"), at);
            const wxString name = text.Mid(at + 6, end - at - 6);
            if (name.empty()) continue;  // an empty slot
            named.push_back(name.StartsWith(wxT("/")) ? name : JoinPath(base, name));
        }
        return named;
    }
    static CUndoRedoManager* History() { return CUndoRedoManager::GetInstance(); }
};

// The owner gives "Tulip Bulbs" another first picture and saves; Undo and
// Redo, mixed with saves in any order, show and save the picture of their
// step, byte for byte, and the folder does not fill with copies.
TEST_F(PictureFilesTest, UndoAndRedoAfterAnyNumberOfSavesGiveBackThePictureTheyShowed) {
    const wxString project = CopySample(wxT("one"));
    ASSERT_EQ(0L, pm->LoadProject(project));
    int32_t group = -1, id = -1;
    ASSERT_TRUE(FindProduct(wxT("Tulip Bulbs"), group, id));
    const wxString first = Product(group, id).images[0].originalImagePath;
    const std::string before = ReadFile(first);
    ASSERT_FALSE(before.empty());
    wxImage picture;
    const wxString added = projects.File(wxT("downloads/tulips.png"));
    const std::string after = NewPicture(added, 200, picture);
    ASSERT_EQ(0L, products()->SetOriginalImage(group, id, added, picture, 0, MAIN_IMAGE_THUMBNAIL));
    ASSERT_TRUE(wxRemoveFile(added));  // the owner tidies up the downloads

    enum Action { Save, Undo, Redo };
    const struct {
        Action action;
        bool added;  // the step shows the added picture
    } steps[] = {{Save, true}, {Undo, false}, {Save, false}, {Redo, true}, {Save, true}, {Save, true},
                 {Undo, false}, {Redo, true}, {Undo, false}, {Save, false}, {Redo, true}, {Save, true}};
    int number = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << "step " << ++number);
        switch (step.action) {
            case Save:
                ASSERT_EQ(0L, pm->SaveProject(project));
                break;
            case Undo:
                ASSERT_EQ(0L, History()->Undo());
                break;
            case Redo:
                ASSERT_EQ(0L, History()->Redo());
                break;
        }
        const std::string& expected = step.added ? after : before;
        EXPECT_TRUE(expected == Shown(group, id, 0));
        if (step.action == Save) {
            EXPECT_TRUE(expected == ReadFile(Saved(project, id, 0))) << Saved(project, id, 0);
        }
    }
    // The picture the shop had is its file still; beside it one file for the
    // added picture, whatever the number of saves.
    EXPECT_TRUE(before == ReadFile(first));
    int copies = 0;
    for (const wxString& name : FilesIn(ImagesFolderOf(project), wxDIR_FILES | wxDIR_HIDDEN))
        if (name.StartsWith(wxString::Format(wxT("image0_%d_%d"), group, id))) ++copies;
    EXPECT_EQ(2, copies);
}

// A save of an unchanged shop writes no picture; one that changes a picture
// writes that one only, under a name of its own. Pictures nothing names any
// more (no product, no step of the history, no copy) go with the next save,
// but never while another run has the shop open; other files stay.
TEST_F(PictureFilesTest, ASaveWritesOnlyTheChangedPictureAndRemovesOnlyWhatNothingNamesAnyMore) {
    const wxString project = CopySample(wxT("one"));
    ASSERT_EQ(0L, pm->LoadProject(project));
    const wxString images = ImagesFolderOf(project);
    ASSERT_TRUE(WriteFile(JoinPath(images, wxT("notes.txt")), "the owner's"));
    ASSERT_EQ(0L, pm->SaveProject(project));
    const auto saved = Identities(images);
    ASSERT_EQ(0L, pm->SaveProject(project));
    EXPECT_EQ(saved, Identities(images));

    int32_t group = -1, rose = -1, plantsGroup = -1, spade = -1;
    ASSERT_TRUE(FindProduct(wxT("Red Rose"), group, rose));
    ASSERT_TRUE(FindProduct(wxT("Spade"), plantsGroup, spade));
    const wxString roseBefore = Product(group, rose).images[0].originalImagePath;
    const wxString spadePicture = Product(plantsGroup, spade).images[0].originalImagePath;
    ASSERT_TRUE(wxFileExists(roseBefore) && wxFileExists(spadePicture));
    wxImage picture;
    const std::string bytes = NewPicture(projects.File(wxT("downloads/rose.png")), 180, picture);
    ASSERT_EQ(0L, products()->SetOriginalImage(group, rose, projects.File(wxT("downloads/rose.png")), picture, 0,
                                               MAIN_IMAGE_THUMBNAIL));
    ASSERT_EQ(0L, pm->SaveProject(project));
    auto now = Identities(images);
    ASSERT_EQ(saved.size() + 1, now.size());
    for (const auto& entry : saved) EXPECT_EQ(entry.second, now[entry.first]) << entry.first;
    const wxString roseNow = Product(group, rose).images[0].originalImagePath;
    EXPECT_TRUE(IsFileOfFolder(roseNow, images)) << roseNow;
    EXPECT_TRUE(bytes == ReadFile(roseNow));

    // The spade deleted: its picture stays while the step that deleted it
    // (and the rose's earlier picture while its step) can be undone.
    int32_t position = 0;
    std::vector<int32_t> following;
    ASSERT_EQ(0L, products()->DelProduct(plantsGroup, spade, position, following));
    ASSERT_EQ(0L, pm->SaveProject(project));
    EXPECT_TRUE(wxFileExists(spadePicture));
    EXPECT_TRUE(wxFileExists(roseBefore));

    // The history dropped, but another run has the shop open: it may show
    // them, nothing goes.
    ASSERT_EQ(0L, History()->ClearActions());
    {
        LiveRun other;
        CopyRegistry::SetSessionForTests(other.Session());
        shoplock::Hold(project);
        CopyRegistry::SetSessionForTests(wxString());
        ASSERT_EQ(1u, shoplock::Others(project).size());
        ASSERT_EQ(0L, pm->SaveProject(project));
        EXPECT_TRUE(wxFileExists(spadePicture));
        EXPECT_TRUE(wxFileExists(roseBefore));
    }
    // That run is gone: the next save removes them, and nothing else.
    ASSERT_EQ(0L, pm->SaveProject(project));
    EXPECT_FALSE(wxFileExists(spadePicture));
    EXPECT_FALSE(wxFileExists(roseBefore));
    now = Identities(images);
    EXPECT_EQ(saved.size() - 1, now.size());
    EXPECT_EQ("the owner's", ReadFile(JoinPath(images, wxT("notes.txt"))));
    for (const wxString& named : NamedIn(JoinPath(CompanionFolderOf(project), wxT("products.xml")),
                                         wxFileName(project).GetPath()))
        EXPECT_TRUE(wxFileExists(named)) << named;
    EXPECT_TRUE(Store().logo.IsOk());
}

// A copy made before the shop moved on holds every picture as it was then,
// without a copy of the shop's photos (its names are links of the shop's
// files), also once the shop's folder lost the file, after a crash (this
// run's kept pictures gone) and in another folder.
TEST_F(PictureFilesTest, ACopyHoldsEachPictureAsItWasWhenMadeWhateverIsSavedSinceAndWhereverItGoes) {
    const wxString project = CopySample(wxT("one"));
    ASSERT_EQ(0L, pm->LoadProject(project));
    int32_t group = -1, id = -1;
    ASSERT_TRUE(FindProduct(wxT("Tulip Bulbs"), group, id));
    const wxString first = Product(group, id).images[0].originalImagePath;
    const std::string before = ReadFile(first);
    // A logo of the program's own (the one the shop came with is not the
    // program's to remove).
    StoreData withLogo = Store();
    NewPicture(projects.File(wxT("downloads/first-logo.png")), 10, withLogo.logo);
    withLogo.logoFile = projects.File(wxT("downloads/first-logo.png"));
    pm->SetProject(withLogo);
    ASSERT_EQ(0L, pm->SaveProject(project));
    const wxString logoFile = Store().logoFile;
    ASSERT_TRUE(IsFileOfFolder(logoFile, ImagesFolderOf(project))) << logoFile;
    const wxImage logoBefore = Store().logo;
    ASSERT_TRUE(logoBefore.IsOk());

    CopyRegistry::SetSessionForTests(kEnded);
    ASSERT_EQ(0L, pm->AutoSaveProject());
    CopyRegistry::SetSessionForTests(wxString());
    const wxString folder = projects.File(wxT("one/AutoSave_Garden Shop/"));
    const wxString copyProducts = folder + wxT("AutoSave_files/products.xml");
    const std::vector<wxString> named = NamedIn(copyProducts, folder);
    ASSERT_FALSE(named.empty());
    for (const wxString& path : named) {
        EXPECT_TRUE(path.StartsWith(folder + wxT("AutoSave_files/pictures/"))) << path;
        EXPECT_TRUE(wxFileExists(path)) << path;
    }
    const wxString carried = folder + wxT("AutoSave_files/pictures/") + wxFileName(first).GetFullName();
    EXPECT_TRUE(SameFile(carried, first)) << "the photo was copied, not linked";
    EXPECT_TRUE(SameFile(folder + wxT("AutoSave_files/pictures/") + wxFileName(logoFile).GetFullName(), logoFile))
        << "the logo is not the copy's";

    // The shop moves on: another picture saved, the history dropped and
    // saved again, so the shop's folder no longer has the first one.
    wxImage picture;
    const std::string after = NewPicture(projects.File(wxT("downloads/tulips.png")), 200, picture);
    ASSERT_EQ(0L, products()->SetOriginalImage(group, id, projects.File(wxT("downloads/tulips.png")), picture, 0,
                                               MAIN_IMAGE_THUMBNAIL));
    ASSERT_EQ(0L, pm->SaveProject(project));
    ASSERT_EQ(0L, History()->ClearActions());
    // And another logo.
    StoreData store = Store();
    wxImage logoAfter(64, 32);
    logoAfter.SetRGB(wxRect(0, 0, 64, 32), 250, 10, 10);
    ASSERT_TRUE(logoAfter.SaveFile(projects.File(wxT("downloads/logo.png")), wxBITMAP_TYPE_PNG));
    store.logo = logoAfter;
    store.logoFile = projects.File(wxT("downloads/logo.png"));
    pm->SetProject(store);
    ASSERT_EQ(0L, pm->SaveProject(project));
    EXPECT_FALSE(wxFileExists(first));
    // The new logo is a file of its own; the earlier one goes, as nothing
    // names it (the copy has a name of its own for it).
    EXPECT_FALSE(SamePath(logoFile, Store().logoFile));
    ASSERT_EQ(64, wxImage(Store().logoFile).GetWidth());
    EXPECT_FALSE(wxFileExists(logoFile));

    // The crash: everything this run held is forgotten; the copy is moved
    // to another folder and opened there.
    keptpictures::ForgetAll();
    ASSERT_EQ(0L, pm->NewProject(true));
    ASSERT_TRUE(wxFileName::Mkdir(projects.File(wxT("elsewhere")), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const wxString moved = projects.File(wxT("elsewhere/AutoSave_Garden Shop"));
    ASSERT_TRUE(wxRenameFile(folder, moved));
    ASSERT_EQ(0L, pm->LoadProject(moved + wxT("/AutoSave.vlo")));
    EXPECT_TRUE(before == Shown(group, id, 0));
    EXPECT_EQ(logoBefore.GetSize(), Store().logo.GetSize()) << "the copy shows the logo saved since";
    // Opened in place instead, its pictures are those of the copy too.
    ASSERT_TRUE(wxRenameFile(moved, folder));
    ASSERT_EQ(0L, pm->LoadProject(folder + wxT("AutoSave.vlo")));
    EXPECT_TRUE(before == Shown(group, id, 0));
    EXPECT_FALSE(after == Shown(group, id, 0));
}

// The copy that replaces one this run wrote takes its pictures folder over
// and names only what is new; a name the new copy does not need goes. A run
// killed at any step of such a switch leaves a copy whose pictures are all
// there once settled.
TEST_F(PictureFilesTest, TheNextCopyTakesThePicturesOverNamesOnlyWhatIsNewAndStaysWholeAtEveryStep) {
    const wxString project = CopySample(wxT("one"));
    ASSERT_EQ(0L, pm->LoadProject(project));
    const wxString folder = projects.File(wxT("one/AutoSave_Garden Shop/"));
    const wxString pictures = folder + wxT("AutoSave_files/pictures");
    ASSERT_EQ(0L, pm->AutoSaveProject());
    struct stat first;
    ASSERT_EQ(0, ::stat(pictures.fn_str(), &first));
    const std::vector<wxString> names = FilesIn(pictures);

    StoreData store = Store();
    store.footer = wxT("Changed");
    pm->SetProject(store);
    ASSERT_EQ(0L, pm->AutoSaveProject());
    struct stat second;
    ASSERT_EQ(0, ::stat(pictures.fn_str(), &second));
    EXPECT_EQ(first.st_ino, second.st_ino) << "the pictures were named anew";
    EXPECT_EQ(names, FilesIn(pictures));

    int32_t group = -1, id = -1;
    ASSERT_TRUE(FindProduct(wxT("Tulip Bulbs"), group, id));
    const wxString replaced = wxFileName(Product(group, id).images[0].originalImagePath).GetFullName();
    wxImage picture;
    const std::string bytes = NewPicture(projects.File(wxT("downloads/tulips.png")), 200, picture);
    ASSERT_EQ(0L, products()->SetOriginalImage(group, id, projects.File(wxT("downloads/tulips.png")), picture, 0,
                                               MAIN_IMAGE_THUMBNAIL));
    const struct {
        const char* when;
        int killedBefore;  // the switch's step; 5: not killed
    } rows[] = {{"before the owner's files move over", 1},
                {"before the previous copy is renamed aside", 2},
                {"before the new copy is renamed in", 3},
                {"before the previous copy is removed", 4},
                {"not at all", 5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.when);
        autosave::SetSwitchHook([&row](int step) { return step < row.killedBefore; });
        pm->AutoSaveProject();
        autosave::SetSwitchHook(nullptr);
        autosave::SettleCopyFolder(folder);
        ASSERT_TRUE(autosave::IsWholeCopy(folder));
        for (const wxString& path : NamedIn(folder + wxT("AutoSave_files/products.xml"), folder))
            EXPECT_TRUE(wxFileExists(path)) << path;
    }
    std::vector<wxString> expected = names;
    expected.erase(std::find(expected.begin(), expected.end(), replaced));
    expected.push_back(wxString::Format(wxT("added0_%d_%d.png"), group, id));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, FilesIn(pictures));
    EXPECT_TRUE(bytes == ReadFile(pictures + wxString::Format(wxT("/added0_%d_%d.png"), group, id)));
}

// Everything a copy names is on disk before the copy replaces the previous
// one: the copy's pictures folder and the pictures it names, its origin.
TEST_F(PictureFilesTest, EverythingACopyNamesIsOnDiskBeforeItReplacesThePreviousOne) {
    const wxString project = CopySample(wxT("one"));
    ASSERT_EQ(0L, pm->LoadProject(project));
    ASSERT_EQ(0L, pm->AutoSaveProject());
    const wxString folder = projects.File(wxT("one/AutoSave_Garden Shop/"));
    std::vector<wxString> events;
    SetSyncHook([&events](const wxString& path) { events.push_back(path); });
    autosave::SetSwitchHook([&events](int step) {
        events.push_back(wxString::Format(wxT("step %d"), step));
        return true;
    });
    int32_t group = -1, id = -1;
    ASSERT_TRUE(FindProduct(wxT("Tulip Bulbs"), group, id));
    wxImage picture;
    NewPicture(projects.File(wxT("downloads/tulips.png")), 200, picture);
    ASSERT_EQ(0L, products()->SetOriginalImage(group, id, projects.File(wxT("downloads/tulips.png")), picture, 0,
                                               MAIN_IMAGE_THUMBNAIL));
    const wxString kept = Product(group, id).images[0].keptCopy;
    ASSERT_FALSE(kept.empty());
    ASSERT_EQ(0L, pm->AutoSaveProject());
    const auto at = [&events](const wxString& what) {
        return std::find(events.begin(), events.end(), what) - events.begin();
    };
    const auto aside = at(wxT("step 2"));
    ASSERT_LT(aside, long(events.size()));
    EXPECT_LT(at(kept), aside) << "the added picture";
    EXPECT_LT(at(folder + wxT("AutoSave_files/pictures")), aside) << "the names of the copy's pictures";
    EXPECT_LT(at(autosave::WritingFolder(folder) + wxT("AutoSave.from")), aside) << "the copy's origin";
}

// Run 1 opens the copy a crash left (its pictures in the copy's folder) and
// works until its own auto-save; run 2 opens the shop itself, hears of run
// 1, auto-saves and saves: run 1's copy is neither written into nor
// removed nor offered while run 1 goes, and goes like any other once run 1
// has ended.
TEST_F(PictureFilesTest, ACopyAnotherRunHasOpenIsNeverTakenOverOrRemoved) {
    const wxString project = CopySample(wxT("one"));
    const wxString crashCopy = projects.File(wxT("one/AutoSave_Garden Shop/"));
    CopyRegistry::SetSessionForTests(kEnded);
    ASSERT_EQ(0L, pm->LoadProject(project));
    StoreData store = Store();
    store.footer = wxT("Before the crash");
    pm->SetProject(store);
    ASSERT_EQ(0L, pm->AutoSaveProject());

    LiveRun run1;
    CopyRegistry::SetSessionForTests(run1.Session());
    ASSERT_EQ(0L, pm->LoadProject(crashCopy + wxT("AutoSave.vlo")));
    ASSERT_EQ(0L, pm->AutoSaveProject());
    const wxString run1Copy = pm->GetAutoSaveFolder();
    ASSERT_EQ(projects.File(wxT("one/AutoSave_Garden Shop_2/")), run1Copy);
    const std::string crashProducts = ReadFile(crashCopy + wxT("AutoSave_files/products.xml"));
    const std::vector<wxString> crashPictures = FilesIn(crashCopy + wxT("AutoSave_files/pictures"));
    ASSERT_FALSE(crashPictures.empty());

    // Run 2 (this process again, run 1 left running with its copy open).
    CopyRegistry::SetSessionForTests(wxString());
    ASSERT_EQ(0L, pm->LoadProject(project));
    CopyRegistry().Update([&](std::vector<autosave::CopyRecord>& records) {
        for (autosave::CopyRecord& record : records)
            if (record.folder == crashCopy) {
                record.holder = run1.Session();
                record.holderSpace = processspace::ThisSpace();
            }
    });
    ASSERT_EQ(1u, pm->OtherRunsWithTheShop().size());
    EXPECT_EQ(run1.Session(), pm->OtherRunsWithTheShop()[0].session);
    for (const autosave::CopyRecord& offered : pm->CopiesToOffer()) EXPECT_NE(crashCopy, offered.folder);
    store = Store();
    store.footer = wxT("Run 2");
    pm->SetProject(store);
    ASSERT_EQ(0L, pm->AutoSaveProject());
    const wxString run2Copy = pm->GetAutoSaveFolder();
    EXPECT_NE(crashCopy, run2Copy);
    EXPECT_NE(run1Copy, run2Copy);
    ASSERT_EQ(0L, pm->SaveProject(project));
    pm->RemoveAutoSaveCopies();  // as after every save of the owner's
    EXPECT_EQ(crashProducts, ReadFile(crashCopy + wxT("AutoSave_files/products.xml")));
    EXPECT_EQ(crashPictures, FilesIn(crashCopy + wxT("AutoSave_files/pictures")));
    for (const wxString& path : NamedIn(crashCopy + wxT("AutoSave_files/products.xml"), crashCopy))
        EXPECT_TRUE(wxFileExists(path)) << path;
    EXPECT_TRUE(autosave::IsWholeCopy(run1Copy));

    // Run 1 has ended: the next save of the shop leaves no copy it kept.
    run1.End();
    ASSERT_EQ(0L, pm->SaveProject(project));
    EXPECT_FALSE(wxFileExists(crashCopy + wxT("AutoSave.vlo")));
}

// A save of the shop made elsewhere (another run, another program) since
// this run opened or saved it is known before this run's save replaces it.
TEST_F(PictureFilesTest, AShopSavedElsewhereSinceItWasOpenedIsKnownUntilItIsSavedHere) {
    const wxString project = CopySample(wxT("one"));
    ASSERT_EQ(0L, pm->LoadProject(project));
    time_t when = 0;
    EXPECT_FALSE(pm->SavedElsewhereSince(project, when));
    // Another run's save: the file replaced by a new one.
    const wxString beside = project + wxT(".other");
    ASSERT_TRUE(WriteFile(beside, ReadFile(project)));
    ASSERT_TRUE(wxRenameFile(beside, project, true));
    EXPECT_TRUE(pm->SavedElsewhereSince(project, when));
    EXPECT_LE(std::abs(double(time(nullptr) - when)), 60.0);
    // Another file is another question.
    EXPECT_FALSE(pm->SavedElsewhereSince(projects.File(wxT("one/Other.vlo")), when));
    ASSERT_EQ(0L, pm->SaveProject(project));
    EXPECT_FALSE(pm->SavedElsewhereSince(project, when));
}

// A copy an earlier version made names the shop's pictures by their paths:
// a picture only that copy still names stays when the shop's other names
// for it are gone, whichever way the copy writes the path.
TEST_F(PictureFilesTest, APictureThatAnOlderCopyNamesByItsPathStays) {
    const wxString project = CopySample(wxT("one"));
    ASSERT_EQ(0L, pm->LoadProject(project));
    int32_t group = -1, id = -1;
    ASSERT_TRUE(FindProduct(wxT("Tulip Bulbs"), group, id));
    const wxString first = Product(group, id).images[0].originalImagePath;
    // The copy as an earlier version wrote it: its product file names the
    // shop's own pictures by their full paths (the shop's name in it as the
    // writer escapes it, or not).
    const wxString copy = projects.File(wxT("one/AutoSave_Garden Shop"));
    ASSERT_TRUE(wxFileName::Mkdir(copy + wxT("/AutoSave_files"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    std::string document = ReadFile(JoinPath(CompanionFolderOf(project), wxT("products.xml")));
    const std::string relative = "<full>Garden Shop_files/images/";
    const std::string absolute = "<full>" + std::string(ImagesFolderOf(project).utf8_str()) + "/";
    for (size_t at = document.find(relative); at != std::string::npos; at = document.find(relative, at))
        document.replace(at, relative.size(), absolute);
    ASSERT_TRUE(WriteFile(copy + wxT("/AutoSave_files/products.xml"), document));
    ASSERT_TRUE(WriteFile(copy + wxT("/AutoSave.vlo"), ReadFile(project)));

    wxImage picture;
    NewPicture(projects.File(wxT("downloads/tulips.png")), 200, picture);
    ASSERT_EQ(0L, products()->SetOriginalImage(group, id, projects.File(wxT("downloads/tulips.png")), picture, 0,
                                               MAIN_IMAGE_THUMBNAIL));
    ASSERT_EQ(0L, pm->SaveProject(project));
    ASSERT_EQ(0L, History()->ClearActions());
    ASSERT_EQ(0L, pm->SaveProject(project));
    EXPECT_TRUE(wxFileExists(first)) << "a picture the older copy names was removed";
    // The copy gone, the picture goes with the next save.
    ASSERT_TRUE(wxFileName::Rmdir(copy, wxPATH_RMDIR_RECURSIVE));
    ASSERT_EQ(0L, pm->SaveProject(project));
    EXPECT_FALSE(wxFileExists(first));
}

// The files of a shop read through the manager's own readers; `afterGroups`
// runs once the groups and their products are read, before the rest.
class LoadWatch : public IProjectFiles {
public:
    LoadWatch(ProjectManager* manager, std::function<void()> afterGroups)
        : m_manager(manager), m_afterGroups(std::move(afterGroups)) {}
    long SaveProjectFile(const wxString& file, const wxString& images, bool autoSave) override {
        return m_manager->SaveProjectFile(file, images, autoSave);
    }
    long LoadProjectFile(const wxString& file) override { return m_manager->LoadProjectFile(file); }
    long SaveProducts(const wxString& companion, bool autoSave) override {
        return m_manager->SaveProducts(companion, autoSave);
    }
    long SaveCategories(const wxString& file) override { return m_manager->SaveCategories(file); }
    long SavePages(const wxString& file) override { return m_manager->SavePages(file); }
    long LoadCategories(const wxString& file) override {
        const long read = m_manager->LoadCategories(file);
        m_afterGroups();
        return read;
    }
    long LoadPages(const wxString& file) override { return m_manager->LoadPages(file); }

private:
    ProjectManager* m_manager;
    std::function<void()> m_afterGroups;
};

// Run A opens the shop (or the copy auto-saved of it), deletes "Spade" and
// saves the shop under another name; run B, a process of its own, opens the
// first shop, deletes Spade and saves it. Spade's picture stays while A's
// history names it: A's Undo gives Spade back with its picture byte for
// byte, and the shop saved under the new name saves it. Once nothing of A
// names the first shop's pictures, A lets go of that shop, and B's next
// save removes the picture.
class SaveAsTest : public PictureFilesTest {
public:
    void Run(bool fromCopy) {
        wxString first = CopySample(wxT("one"));
        ASSERT_TRUE(wxFileName::Mkdir(projects.File(wxT("two")), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        const wxString second = projects.File(wxT("two/Garden Shop.vlo"));
        SecondRun runB({&first}, {[&] {
                            return pm->LoadProject(first) == 0 && DeleteProduct(wxT("Spade")) &&
                                   History()->ClearActions() == 0 && pm->SaveProject(first) == 0;
                        },
                        [&] { return pm->SaveProject(first) == 0; }});

        ASSERT_EQ(0L, pm->LoadProject(first));
        if (fromCopy) {
            ASSERT_EQ(0L, pm->AutoSaveProject());
            const wxString copy = pm->GetAutoSaveFolder() + wxT("AutoSave.vlo");
            ASSERT_EQ(0L, pm->LoadProject(copy));
            ASSERT_TRUE(pm->IsOpenShopACopy());
        }
        int32_t group = -1, spade = -1, position = 0;
        ASSERT_TRUE(FindProduct(wxT("Spade"), group, spade));
        const wxString picture = Product(group, spade).images[0].originalImagePath;
        ASSERT_TRUE(IsFileOfFolder(picture, ImagesFolderOf(first))) << picture;
        const std::string bytes = ReadFile(picture);
        ASSERT_FALSE(bytes.empty());
        std::vector<int32_t> following;
        ASSERT_EQ(0L, products()->DelProduct(group, spade, position, following));
        ASSERT_EQ(0L, pm->SaveProject(second));

        ASSERT_TRUE(runB.Run(0));
        EXPECT_TRUE(wxFileExists(picture)) << "another run removed a picture this run's history names";
        ASSERT_EQ(0L, History()->Undo());
        ASSERT_TRUE(FindProduct(wxT("Spade"), group, spade));
        EXPECT_TRUE(bytes == Shown(group, spade, 0));
        ASSERT_EQ(0L, pm->SaveProject(second)) << pm->GetSaveFailure();
        EXPECT_TRUE(bytes == ReadFile(Saved(second, spade, 0))) << Saved(second, spade, 0);

        // The history dropped and the shop saved: nothing of this run names
        // the first shop's pictures, which another run's save may now remove.
        ASSERT_EQ(0L, History()->ClearActions());
        ASSERT_EQ(0L, pm->SaveProject(second));
        ASSERT_TRUE(runB.Run(1));
        EXPECT_FALSE(wxFileExists(picture));
        EXPECT_TRUE(bytes == ReadFile(Saved(second, spade, 0)));
    }
};

TEST_F(SaveAsTest, AShopLeftBySaveAsIsHeldWhileTheHistoryNamesItsPictures) { Run(false); }

TEST_F(SaveAsTest, AShopLeftBySaveAsOfItsCopyIsHeldWhileTheHistoryNamesItsPictures) { Run(true); }

// Run B, a process of its own, has the shop open with "Spade" deleted and
// saves while run A is loading the shop: A has read Spade with its picture,
// so the picture stays.
TEST_F(PictureFilesTest, AShopIsHeldBeforeTheFirstOfItsFilesIsRead) {
    wxString project = CopySample(wxT("one"));
    SecondRun runB({&project}, {[&] {
                        return pm->LoadProject(project) == 0 && DeleteProduct(wxT("Spade")) &&
                               History()->ClearActions() == 0;
                    },
                    [&] { return pm->SaveProject(project) == 0; }});
    ASSERT_TRUE(runB.Run(0));

    bool saved = false;
    LoadWatch watch(pm, [&] { saved = runB.Run(1); });
    pm->SetFileHandlers(&watch);
    const long loaded = pm->LoadProject(project);
    pm->SetFileHandlers(nullptr);
    ASSERT_EQ(0L, loaded);
    ASSERT_TRUE(saved);
    int32_t group = -1, spade = -1;
    ASSERT_TRUE(FindProduct(wxT("Spade"), group, spade));
    const wxString picture = Product(group, spade).images[0].originalImagePath;
    EXPECT_TRUE(wxFileExists(picture)) << "a picture the loading run read was removed: " << picture;
}

}  // namespace

namespace {

// The logo file a saved shop names ("" when none).
wxString SavedLogo(const wxString& project) {
    const wxString text = wxString::FromUTF8(ReadFile(project));
    const size_t start = text.find(wxT("<logo>"));
    if (start == wxString::npos) return wxString();
    const size_t end = text.find(wxT("</logo>"), start);
    return wxFileName(project).GetPathWithSep() + text.Mid(start + 6, end - start - 6);
}

// Whether two pictures have the same pixels.
bool SamePixels(const wxImage& a, const wxString& file) {
    wxImage b;
    if (!a.IsOk() || !b.LoadFile(file) || a.GetSize() != b.GetSize()) return false;
    return std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// Another run gives the shop another logo and saves; this run saves over
// that save (the owner's "Replace it"): the saved shop carries the logo
// shown here, and no save wrote over a logo file another save names.
TEST_F(PictureFilesTest, ASaveCarriesTheLogoThisRunShowsAndWritesOverNoLogoFile) {
    wxString project;
    // The other run, a process of its own: opens the shop, gives it a logo
    // of its own and saves it.
    SecondRun other({&project}, {[&] {
                         if (pm->LoadProject(project) != 0) return false;
                         StoreData store = Store();
                         wxImage logo;
                         NewPicture(projects.File(wxT("downloads/their-logo.png")), 30, logo);
                         store.logo = logo;
                         store.logoFile = projects.File(wxT("downloads/their-logo.png"));
                         return pm->SetProject(store) == 0 && pm->SaveProject(project) == 0;
                     }});
    ASSERT_TRUE(other.Started());
    project = CopySample(wxT("one"));
    ASSERT_EQ(0L, pm->LoadProject(project));
    const wxString ours = Store().logoFile;
    const std::string ourBytes = ReadFile(ours);
    ASSERT_FALSE(ourBytes.empty()) << ours;

    ASSERT_TRUE(other.Run(0));
    other.End();
    EXPECT_TRUE(ourBytes == ReadFile(ours)) << "the other run's save wrote over the logo shown here";
    const wxString theirs = SavedLogo(project);
    ASSERT_FALSE(SamePath(ours, theirs)) << theirs;
    const std::string theirBytes = ReadFile(theirs);
    ASSERT_FALSE(theirBytes.empty()) << theirs;

    // Saved while the other run still has the shop open (it may show its
    // logo yet), then once it is gone: its logo goes when nothing names it.
    {
        LiveRun other;
        CopyRegistry::SetSessionForTests(other.Session());
        shoplock::Hold(project);
        CopyRegistry::SetSessionForTests(wxString());
        ASSERT_EQ(0L, pm->SaveProject(project));
        EXPECT_TRUE(SamePath(ours, SavedLogo(project))) << SavedLogo(project);
        EXPECT_TRUE(ourBytes == ReadFile(ours));
        EXPECT_TRUE(theirBytes == ReadFile(theirs));

        // A new logo here gets a file of its own; the earlier ones stay as
        // they were.
        StoreData store = Store();
        wxImage logo;
        NewPicture(projects.File(wxT("downloads/new-logo.png")), 220, logo);
        store.logo = logo;
        store.logoFile = projects.File(wxT("downloads/new-logo.png"));
        ASSERT_EQ(0L, pm->SetProject(store));
        ASSERT_EQ(0L, pm->SaveProject(project));
        const wxString renewed = SavedLogo(project);
        EXPECT_TRUE(IsFileOfFolder(renewed, ImagesFolderOf(project))) << renewed;
        EXPECT_TRUE(SamePixels(logo, renewed));
        EXPECT_TRUE(ourBytes == ReadFile(ours));
        EXPECT_TRUE(theirBytes == ReadFile(theirs));
    }
    const wxString renewed = SavedLogo(project);
    ASSERT_EQ(0L, pm->SaveProject(project));
    EXPECT_EQ(renewed, SavedLogo(project));
    EXPECT_TRUE(wxFileExists(renewed));
    EXPECT_FALSE(wxFileExists(theirs));
    // The logo the shop came with was never a file this program placed.
    EXPECT_TRUE(ourBytes == ReadFile(ours));
    // A save that changes nothing writes no logo.
    const auto written = Identities(ImagesFolderOf(project));
    ASSERT_EQ(0L, pm->SaveProject(project));
    EXPECT_EQ(renewed, SavedLogo(project));
    EXPECT_EQ(written, Identities(ImagesFolderOf(project)));
}

// A folder whose file system refuses the lock: another run could hold the
// shop unseen, so a save removes no picture there.
TEST_F(PictureFilesTest, ASaveRemovesNoPictureWhereTheLockCannotBeTaken) {
    const wxString project = CopySample(wxT("one"));
    shoplock::SetLockCallForTests([](int, int) {
        errno = ENOLCK;
        return -1;
    });
    ASSERT_EQ(0L, pm->LoadProject(project));
    EXPECT_TRUE(shoplock::Undetected(project));
    int32_t group = -1, spade = -1;
    ASSERT_TRUE(FindProduct(wxT("Spade"), group, spade));
    const wxString picture = Product(group, spade).images[0].originalImagePath;
    int32_t position = 0;
    std::vector<int32_t> following;
    ASSERT_EQ(0L, products()->DelProduct(group, spade, position, following));
    ASSERT_EQ(0L, History()->ClearActions());
    ASSERT_EQ(0L, pm->SaveProject(project));
    EXPECT_TRUE(wxFileExists(picture));
    shoplock::SetLockCallForTests(nullptr);
    // Where the lock can be had, it goes with the next save.
    ASSERT_EQ(0L, pm->NewProject(true));
    ASSERT_EQ(0L, pm->LoadProject(project));
    ASSERT_EQ(0L, pm->SaveProject(project));
    EXPECT_FALSE(wxFileExists(picture));
}

// The owner's own files in the shop's pictures folder are never the
// program's to remove, whatever their names look like: files kept beside
// the pictures, a logo and product pictures the owner picked from the folder
// and replaced later, a file named as the program names its pictures that
// no save wrote, the logo the shop came with. The program's own earlier logo
// and pictures go once nothing names them.
TEST_F(PictureFilesTest, TheOwnersFilesInThePicturesFolderOutliveSavesAndChangedPictures) {
    const wxString project = CopySample(wxT("one"));
    const wxString images = ImagesFolderOf(project);
    ASSERT_EQ(0L, pm->LoadProject(project));
    int32_t group = -1, rose = -1, tools = -1, spade = -1;
    ASSERT_TRUE(FindProduct(wxT("Red Rose"), group, rose));
    ASSERT_TRUE(FindProduct(wxT("Spade"), tools, spade));
    const wxString lookalikePick = wxString::Format(wxT("image0_%d_%d_7.png"), group, rose);
    const wxString neverWritten = wxString::Format(wxT("image3_%d_%d.png"), group, rose);
    wxImage logoPick, rosePick, spadePick;
    NewPicture(JoinPath(images, lookalikePick), 30, rosePick);
    NewPicture(JoinPath(images, wxT("Spade photo.png")), 60, spadePick);
    NewPicture(JoinPath(images, neverWritten), 90, logoPick);
    ASSERT_TRUE(logoPick.SaveFile(JoinPath(images, wxT("logo_5.jpg")), wxBITMAP_TYPE_JPEG));
    for (const char* name : {"logo.svg", "logo_2.txt", "logo.xcf", "logo.png.bak"})
        ASSERT_TRUE(WriteFile(JoinPath(images, wxString::FromUTF8(name)), std::string("the owner's ") + name));
    std::map<wxString, std::string> owners;
    for (const wxString& name : {wxString(wxT("logo.svg")), wxString(wxT("logo_2.txt")), wxString(wxT("logo.xcf")),
                                 wxString(wxT("logo.png.bak")), wxString(wxT("logo_5.jpg")),
                                 wxString(wxT("Spade photo.png")), lookalikePick, neverWritten,
                                 wxString(wxT("logo.png"))})  // the logo the shop came with
        owners[name] = ReadFile(JoinPath(images, name));
    const auto expectOwnersFiles = [&](const char* after) {
        SCOPED_TRACE(after);
        for (const auto& file : owners)
            EXPECT_TRUE(!file.second.empty() && file.second == ReadFile(JoinPath(images, file.first))) << file.first;
    };
    const auto chooseLogo = [&](const wxString& path) {
        StoreData store = Store();
        ASSERT_TRUE(store.logo.LoadFile(path));
        store.logoFile = path;
        ASSERT_EQ(0L, pm->SetProject(store));
    };

    ASSERT_EQ(0L, pm->SaveProject(project));
    expectOwnersFiles("a plain save");

    // The logo picked from the folder is named as it is; then another one.
    chooseLogo(JoinPath(images, wxT("logo_5.jpg")));
    ASSERT_EQ(0L, pm->SaveProject(project));
    EXPECT_TRUE(SamePath(JoinPath(images, wxT("logo_5.jpg")), SavedLogo(project))) << SavedLogo(project);
    wxImage logo;
    NewPicture(projects.File(wxT("downloads/new-logo.png")), 220, logo);
    chooseLogo(projects.File(wxT("downloads/new-logo.png")));
    ASSERT_EQ(0L, pm->SaveProject(project));
    const wxString placedLogo = SavedLogo(project);
    EXPECT_TRUE(IsFileOfFolder(placedLogo, images)) << placedLogo;
    expectOwnersFiles("a changed logo");

    // Pictures picked from the folder for two products, saved; then others,
    // with nothing left in the history that names the picks.
    ASSERT_EQ(0L, products()->SetOriginalImage(group, rose, JoinPath(images, lookalikePick), rosePick, 0,
                                               MAIN_IMAGE_THUMBNAIL));
    ASSERT_EQ(0L, products()->SetOriginalImage(tools, spade, JoinPath(images, wxT("Spade photo.png")), spadePick, 0,
                                               MAIN_IMAGE_THUMBNAIL));
    ASSERT_EQ(0L, pm->SaveProject(project));
    const wxString roseSaved = Product(group, rose).images[0].originalImagePath;
    const wxString spadeSaved = Product(tools, spade).images[0].originalImagePath;
    ASSERT_TRUE(IsFileOfFolder(roseSaved, images) && IsFileOfFolder(spadeSaved, images));
    EXPECT_TRUE(ReadFile(JoinPath(images, lookalikePick)) == ReadFile(roseSaved));
    wxImage picture;
    NewPicture(projects.File(wxT("downloads/rose.png")), 180, picture);
    ASSERT_EQ(0L, products()->SetOriginalImage(group, rose, projects.File(wxT("downloads/rose.png")), picture, 0,
                                               MAIN_IMAGE_THUMBNAIL));
    NewPicture(projects.File(wxT("downloads/spade.png")), 120, picture);
    ASSERT_EQ(0L, products()->SetOriginalImage(tools, spade, projects.File(wxT("downloads/spade.png")), picture, 0,
                                               MAIN_IMAGE_THUMBNAIL));
    ASSERT_EQ(0L, History()->ClearActions());
    ASSERT_EQ(0L, pm->SaveProject(project));
    expectOwnersFiles("changed pictures");
    // What the program wrote for the picks goes, as nothing names it.
    EXPECT_FALSE(wxFileExists(roseSaved)) << roseSaved;
    EXPECT_FALSE(wxFileExists(spadeSaved)) << spadeSaved;

    // And so does the logo it wrote, once another one is chosen.
    NewPicture(projects.File(wxT("downloads/newer-logo.png")), 140, logo);
    chooseLogo(projects.File(wxT("downloads/newer-logo.png")));
    ASSERT_EQ(0L, pm->SaveProject(project));
    EXPECT_FALSE(wxFileExists(placedLogo)) << placedLogo;
    expectOwnersFiles("another logo");
    for (const wxString& named : NamedIn(JoinPath(CompanionFolderOf(project), wxT("products.xml")),
                                         wxFileName(project).GetPath()))
        EXPECT_TRUE(wxFileExists(named)) << named;
}

// Only a file the record names, still as the program placed it, is the
// program's to remove: not one the owner put under a recorded name since,
// nor one of a name the program never gives (written into the record by
// hand), nor one the record does not know. A placing that a run which has
// certainly ended left behind goes; this run's own may be under way and
// stays, and so does one of a run that cannot be asked (another computer,
// an earlier version's name of a process not here) while its file is new.
// The record then names only what is still the program's.
TEST_F(PictureFilesTest, ARemovalTakesOnlyFilesStillAsTheProgramPlacedThem) {
    const wxString folder = projects.File(wxT("pictures"));
    ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const wxString ownPlacing = wxFileName(PlacingName(folder, wxT("png"))).GetFullName();
    const wxString mine = processspace::RunFolderName();
    // This run's name with another process, boot or computer.
    const wxArrayString parts = wxSplit(mine, '_', '\0');
    ASSERT_EQ(5u, parts.size()) << mine;
    const wxString endedHere =
        wxT("999999999_1_") + parts[2] + wxT("_") + parts[3] + wxT("_") + parts[4];
    const wxString otherComputer = parts[0] + wxT("_") + parts[1] + wxT("_") + parts[2] +
                                   wxT("_a1b2c3d4-0000-4000-8000-000000000001_0123456789abcdef0123456789abcdef");
    const struct {
        wxString name;
        bool recorded;  // placed by the program
        bool named;     // something names it
        bool ownersSince;  // the owner put a file of their own under the name since
        bool removed;
        bool old = false;  // last written long ago
    } rows[] = {
        {wxT("image0_1_2.png"), true, false, false, true},
        {wxT("logo_2.png"), true, false, false, true},
        {wxT("image0_1_3.png"), true, true, false, false},
        {wxT("image0_1_4.png"), true, false, true, false},
        {wxT("logo_3.png"), true, false, true, false},
        {wxT("image0_1_5.png"), false, false, false, false},
        {wxT("logo.png"), false, false, false, false},
        {ownPlacing, false, false, false, false, true},
        {wxT(".placing-") + endedHere + wxT("-1.png"), false, false, false, true},
        {wxT(".placing-") + otherComputer + wxT("-1.png"), false, false, false, false},
        {wxT(".placing-") + otherComputer + wxT("-2.png"), false, false, false, true, true},
        {wxT(".placing-999999999-1.png"), false, false, false, false},
        {wxT(".placing-999999999-2.png"), false, false, false, true, true},
        {wxString::Format(wxT(".placing-%ld-1.png"), long(::getpid())), false, false, false, false, true},
    };
    const time_t longAgo = time(nullptr) - processspace::ExpiryTime() - 60;
    for (const auto& row : rows) {
        ASSERT_TRUE(WriteFile(JoinPath(folder, row.name), "placed"));
        const struct timespec times[2] = {{longAgo, 0}, {longAgo, 0}};
        if (row.old) {
            ASSERT_EQ(0, ::utimensat(AT_FDCWD, JoinPath(folder, row.name).fn_str(), times, 0));
        }
    }
    ASSERT_TRUE(WriteFile(JoinPath(folder, wxT("notes.txt")), "the owner's notes"));
    // What a write of the record that a kill cut off left.
    const wxString leftWrite = JoinPath(folder, wxT(".") + wxString(PictureRecord::kFileName) + wxT(".a1B2c3"));
    ASSERT_TRUE(WriteFile(leftWrite, "half"));
    {
        PictureRecord record(folder);
        for (const auto& row : rows) {
            if (row.recorded) {
                ASSERT_TRUE(record.Note(row.name)) << row.name;
            }
        }
        EXPECT_FALSE(record.Note(wxT("notes.txt")));
        ASSERT_TRUE(record.Save());
    }
    // A line for the owner's notes, its size and time as they are.
    struct stat notes;
    ASSERT_EQ(0, ::stat(JoinPath(folder, wxT("notes.txt")).fn_str(), &notes));
    const std::string line = std::to_string(notes.st_size) + " " + std::to_string(notes.st_mtim.tv_sec) + "." +
                             wxString::Format(wxT("%09ld"), long(notes.st_mtim.tv_nsec)).ToStdString() +
                             " notes.txt\n";
    const wxString recordFile = JoinPath(folder, PictureRecord::kFileName);
    ASSERT_TRUE(WriteFile(recordFile, ReadFile(recordFile) + line));
    for (const auto& row : rows)
        if (row.ownersSince) {
            ASSERT_TRUE(wxRemoveFile(JoinPath(folder, row.name)));
            ASSERT_TRUE(WriteFile(JoinPath(folder, row.name), "the owner's own picture"));
        }

    std::vector<wxString> named, expected;
    for (const auto& row : rows) {
        if (row.named) named.push_back(JoinPath(folder, row.name));
        if (row.removed) expected.push_back(row.name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, RemoveUnnamedPictures(folder, named));
    for (const auto& row : rows) EXPECT_EQ(!row.removed, wxFileExists(JoinPath(folder, row.name))) << row.name;
    EXPECT_EQ("the owner's notes", ReadFile(JoinPath(folder, wxT("notes.txt"))));
    EXPECT_FALSE(wxFileExists(leftWrite));
    EXPECT_EQ(std::vector<wxString>{wxT("image0_1_3.png")}, PictureRecord(folder).Names());
}

// The names the program writes in the shop's folder, which another user of
// a shared folder may write too: a link or a pipe put under the record of
// the placed pictures, a link put where an auto-save writes its copy. A save
// and an auto-save neither write through them, nor follow, widen or remove
// them, nor hang; the save still places the picture whole.
TEST_F(PictureFilesTest, NamesTheProgramWritesBesideTheShopAreNeverFollowed) {
    enum Kind { RecordLink, RecordPipe, WritingCopyLink };
    const struct {
        const char* what;
        Kind kind;
    } rows[] = {{"the record of placed pictures a link", RecordLink},
                {"the record of placed pictures a pipe", RecordPipe},
                {"the folder an auto-save writes a link", WritingCopyLink}};
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const wxString project = CopySample(wxString::Format(wxT("shop%d"), ++number));
        const wxString images = ImagesFolderOf(project);
        const wxString elsewhere = projects.File(wxString::Format(wxT("elsewhere%d"), number));
        ASSERT_TRUE(wxFileName::Mkdir(elsewhere, 0700, wxPATH_MKDIR_FULL));
        const wxString decoy = JoinPath(elsewhere, wxT("precious.txt"));
        ASSERT_TRUE(WriteFile(decoy, "precious"));
        ASSERT_EQ(0, ::chmod(decoy.fn_str(), 0600));
        wxString planted;
        switch (row.kind) {
            case RecordLink:
                planted = JoinPath(images, PictureRecord::kFileName);
                ASSERT_EQ(0, ::symlink(decoy.fn_str(), planted.fn_str()));
                break;
            case RecordPipe:
                planted = JoinPath(images, PictureRecord::kFileName);
                ASSERT_EQ(0, ::mkfifo(planted.fn_str(), 0666));
                break;
            case WritingCopyLink:
                planted = JoinPath(wxFileName(project).GetPath(), wxT(".AutoSave_") + kShop + wxT(".writing"));
                ASSERT_EQ(0, ::symlink(elsewhere.fn_str(), planted.fn_str()));
                break;
        }
        struct stat before;
        ASSERT_EQ(0, ::lstat(planted.fn_str(), &before));

        ASSERT_EQ(0L, pm->LoadProject(project));
        int32_t group = -1, rose = -1;
        ASSERT_TRUE(FindProduct(wxT("Red Rose"), group, rose));
        wxImage picture;
        const wxString added = projects.File(wxT("downloads/rose.png"));
        const std::string bytes = NewPicture(added, 180, picture);
        ASSERT_EQ(0L, products()->SetOriginalImage(group, rose, added, picture, 0, MAIN_IMAGE_THUMBNAIL));
        pm->AutoSaveProject();
        ASSERT_EQ(0L, pm->SaveProject(project)) << pm->GetSaveFailure();
        EXPECT_EQ(bytes, ReadFile(Saved(project, rose, 0)));
        pm->AutoSaveProject();
        ASSERT_EQ(0L, pm->NewProject(false));

        EXPECT_EQ("precious", ReadFile(decoy));
        struct stat decoyNow, after;
        ASSERT_EQ(0, ::stat(decoy.fn_str(), &decoyNow));
        EXPECT_EQ(0600u, decoyNow.st_mode & 07777);
        EXPECT_EQ(std::vector<wxString>{wxT("precious.txt")}, FilesIn(elsewhere, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN));
        ASSERT_EQ(0, ::lstat(planted.fn_str(), &after)) << "what was under the name was removed";
        EXPECT_EQ(before.st_ino, after.st_ino);
        EXPECT_EQ(before.st_mode, after.st_mode);
    }
}

// A file replaced whole (the shop, its pages, the record of placed pictures)
// is written beside under a temporary name in a folder others may write:
// whatever is put under that name meanwhile (a link to a file of this user's)
// is never given the replaced file's mode.
TEST(SafeFileTest, TheModeGoesToTheTemporaryWrittenNotToWhatItsNameLeadsToNow) {
    TempDir folder;
    const wxString path = folder.File(wxT("shop.vlo"));
    ASSERT_TRUE(WriteFile(path, "old"));
    ASSERT_EQ(0, ::chmod(path.fn_str(), 0666));
    const wxString decoy = folder.File(wxT("precious.txt"));
    ASSERT_TRUE(WriteFile(decoy, "precious"));
    ASSERT_EQ(0, ::chmod(decoy.fn_str(), 0600));

    wxFile file;
    const wxString temporary = safefile::CreateTemporaryBeside(path, file);
    ASSERT_FALSE(temporary.empty());
    const wxString taken = folder.File(wxT("taken"));
    const bool written = safefile::CompleteTemporary(file, temporary, path, [&](wxFile& out) {
        // Someone takes the name away while it is written and leaves a link.
        EXPECT_EQ(0, ::rename(temporary.fn_str(), taken.fn_str()));
        EXPECT_EQ(0, ::symlink(decoy.fn_str(), temporary.fn_str()));
        return out.Write("new", 3) == 3;
    });
    EXPECT_TRUE(written);
    struct stat decoyNow, writtenNow;
    ASSERT_EQ(0, ::stat(decoy.fn_str(), &decoyNow));
    EXPECT_EQ(0600u, decoyNow.st_mode & 07777) << "the mode went through the link";
    EXPECT_EQ("precious", ReadFile(decoy));
    ASSERT_EQ(0, ::stat(taken.fn_str(), &writtenNow));
    EXPECT_EQ(0666u, writtenNow.st_mode & 07777);
    EXPECT_EQ("new", ReadFile(taken));
}

}  // namespace
