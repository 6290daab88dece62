// A shop copied by hand, its file and its companion folder under a new name
// ("Garden Shop.vlo" and "Garden Shop_files" to "Garden Shop backup.vlo" and
// "Garden Shop backup_files"): its documents still name the original's
// folder ("Garden Shop_files/images/..."). The copy shows the pictures of its
// own folder, also once the original has dropped one of them, and its saves
// write the paths of its own folder in the form every version reads.
#include "FilesFixture.h"
#include "FolderHelpers.h"

#include "foundation/UndoRedoManager.h"
#include "project/ProjectFolders.h"

using namespace vostrell;
using namespace vostrell::test;

namespace {

const wxString kShop = wxT("Garden Shop");
const wxString kBackup = wxT("Garden Shop backup");

class HandCopiedShopTest : public FilesFixture {
protected:
    // The sample shop under its name, and the same copied by hand under the
    // backup's; the backup's shop file.
    wxString CopiedByHand() {
        CopySampleShop(projects.Path());
        EXPECT_TRUE(wxCopyFile(projects.File(kShop + wxT(".vlo")), projects.File(kBackup + wxT(".vlo"))));
        EXPECT_TRUE(CopyFolder(projects.File(kShop + wxT("_files")), projects.File(kBackup + wxT("_files"))));
        return projects.File(kBackup + wxT(".vlo"));
    }
    // Every picture of the shop shown: title -> the file of its first slot.
    static std::map<wxString, wxString> Pictures() {
        ProductStore all;
        CProductManager::GetInstance()->GetAllProducts(all);
        std::map<wxString, wxString> pictures;
        for (const auto& group : all)
            for (const auto& product : group.second)
                if (product.second.images[0].isSet)
                    pictures[product.second.mainHeader] = product.second.images[0].originalImagePath;
        return pictures;
    }
};

// The backup shows its own pictures and logo; once the original dropped Red
// Rose (its picture removed with it), the backup still shows Red Rose's
// picture from its own folder. Saved, the backup names its own folder, writes
// no picture anew, and leaves the original's folder as it was.
TEST_F(HandCopiedShopTest, ACopyShowsThePicturesOfItsOwnFolderAndSavesThemAsItsOwn) {
    const wxString backup = CopiedByHand();
    const wxString original = projects.File(kShop + wxT(".vlo"));
    const wxString ownImages = ImagesFolderOf(backup);
    const wxString originalImages = ImagesFolderOf(original);

    ASSERT_EQ(0L, pm->LoadProject(backup));
    const std::map<wxString, wxString> shown = Pictures();
    ASSERT_EQ(12u, shown.size());
    for (const auto& picture : shown) {
        EXPECT_TRUE(IsFileOfFolder(picture.second, ownImages)) << picture.first << ": " << picture.second;
        EXPECT_TRUE(wxFileName::FileExists(picture.second)) << picture.second;
    }
    EXPECT_EQ(JoinPath(ownImages, wxT("logo.png")), Store().logoFile);
    ASSERT_EQ(0L, pm->NewProject(false));

    // The original drops Red Rose and is saved: its picture goes.
    ASSERT_EQ(0L, pm->LoadProject(original));
    ASSERT_TRUE(DeleteProduct(wxT("Red Rose")));
    ASSERT_EQ(0L, CUndoRedoManager::GetInstance()->ClearActions());
    ASSERT_EQ(0L, pm->SaveProject(original)) << pm->GetSaveFailure();
    ASSERT_FALSE(wxFileName::FileExists(JoinPath(originalImages, wxT("image0_1_2.png"))));
    ASSERT_EQ(0L, pm->NewProject(false));
    const std::vector<wxString> originalFiles = FilesIn(originalImages);

    ASSERT_EQ(0L, pm->LoadProject(backup));
    EXPECT_EQ(shown, Pictures());
    const wxString redRose = JoinPath(ownImages, wxT("image0_1_2.png"));
    EXPECT_EQ(redRose, Pictures()[wxT("Red Rose")]);
    const std::string sample = ReadFile(SourceDir() + wxT("/examples/Garden Shop_files/images/image0_1_2.png"));
    EXPECT_TRUE(!sample.empty() && sample == ReadFile(redRose)) << "Red Rose's picture is missing";

    // Saved unchanged: the paths of its own folder, as a save always writes
    // them, and no picture written anew.
    const std::vector<wxString> ownFiles = FilesIn(ownImages);
    ASSERT_EQ(0L, pm->SaveProject(backup)) << pm->GetSaveFailure();
    const std::string products = ReadFile(JoinPath(CompanionFolderOf(backup), wxT("products.xml")));
    EXPECT_NE(std::string::npos, products.find("<full>Garden Shop backup_files/images/image0_1_2.png</full>"));
    EXPECT_EQ(std::string::npos, products.find("<full>Garden Shop_files/")) << products;
    EXPECT_NE(std::string::npos, ReadFile(backup).find("<logo>Garden Shop backup_files/images/logo.png</logo>"));
    std::vector<wxString> expected = ownFiles;
    expected.push_back(wxT(".vostrell-pictures"));  // the record of the pictures placed there
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(expected, FilesIn(ownImages));
    EXPECT_EQ(originalFiles, FilesIn(originalImages));
}

// Which file a stored relative path stands for, in a shop whose companion
// folder is "Garden Shop backup_files" and holds "images/here.png" (and a
// folder by the name of a picture): only a path that names another companion
// folder is read from the shop's own, and only a file inside it that is there.
TEST_F(HandCopiedShopTest, OnlyAPathNamingAnotherCompanionFolderIsReadFromTheShopsOwn) {
    const wxString base = projects.Path();
    const wxString own = projects.File(kBackup + wxT("_files"));
    ASSERT_TRUE(wxFileName::Mkdir(own + wxT("/images/folder.png"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(WriteFile(own + wxT("/images/here.png"), "picture"));
    ASSERT_TRUE(WriteFile(own + wxT("/outside.png"), "picture"));
    const struct {
        const char* stored;
        const char* read;  // below the base folder
    } cases[] = {
        {"Garden Shop_files/images/here.png", "Garden Shop backup_files/images/here.png"},
        {"Garden Shop_files/images/gone.png", "Garden Shop_files/images/gone.png"},
        {"Garden Shop backup_files/images/gone.png", "Garden Shop backup_files/images/gone.png"},
        {"Garden Shop_files/images/folder.png", "Garden Shop_files/images/folder.png"},
        {"Garden Shop_files/images/../outside.png", "Garden Shop_files/images/../outside.png"},
        {"Garden Shop_files/./images/here.png", "Garden Shop_files/./images/here.png"},
        {"pictures/images/here.png", "pictures/images/here.png"},
        {"Garden Shop_files", "Garden Shop_files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(JoinPath(base, wxString::FromUTF8(c.read)),
                  StoredPictureFile(wxString::FromUTF8(c.stored), base, kBackup + wxT("_files")));
    }
    // Without the shop's own folder's name, every path is read as named.
    EXPECT_EQ(JoinPath(base, wxT("Garden Shop_files/images/here.png")),
              StoredPictureFile(wxT("Garden Shop_files/images/here.png"), base, wxString()));
}

}  // namespace
