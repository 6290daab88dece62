// A shop in a folder other users may write, whose companion folder (or its
// pictures folder) another user replaced by a link to the owner's other
// shop: the owner's save neither writes that shop's files nor removes its
// pictures, and its opening does not read them; the owner is told which
// folder is the link, whose it is and where it leads. A link the owner made
// (the pictures moved to another disk) is the shop's folder.
#include "FilesFixture.h"
#include "FolderHelpers.h"
#include "OwnPictures.h"

#include "foundation/UndoRedoManager.h"
#include "model/KeptPictures.h"
#include "project/AutoSaveCopies.h"
#include "project/ProjectFolders.h"

#include <wx/image.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace vostrell;
using namespace vostrell::test;

namespace {

const wxString kShop = wxT("Garden Shop");

// The command run as another user (the one of no files, no group of the
// test's); whether it succeeded.
bool AsAnotherUser(const std::vector<std::string>& command) {
    std::vector<std::string> words = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

// Every file below the folder, with its bytes.
void Contents(const wxString& folder, const wxString& prefix, std::map<wxString, std::string>& into) {
    for (const wxString& name : FilesIn(folder)) {
        const wxString path = JoinPath(folder, name);
        if (wxDirExists(path))
            Contents(path, prefix + name + wxT("/"), into);
        else
            into[prefix + name] = ReadFile(path);
    }
}
std::map<wxString, std::string> Contents(const wxString& folder) {
    std::map<wxString, std::string> contents;
    Contents(folder, wxString(), contents);
    return contents;
}

// Which files (device, inode) are below the folder.
void Identities(const wxString& folder, std::set<std::pair<dev_t, ino_t>>& into) {
    for (const wxString& name : FilesIn(folder)) {
        const wxString path = JoinPath(folder, name);
        struct stat info;
        if (::lstat(path.fn_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode))
            Identities(path, into);
        else
            into.insert(std::make_pair(info.st_dev, info.st_ino));
    }
}

class CompanionLinkTest : public FilesFixture {
protected:
    void TearDown() override {
        if (!m_shared.empty()) wxFileName::Rmdir(m_shared, wxPATH_RMDIR_RECURSIVE);
        FilesFixture::TearDown();
    }
    // The sample shop in a folder of the test's root that every user may
    // write, its folders too; the shop file.
    wxString SharedShop() {
        wxString root;
        wxGetEnv(wxT("VOSTRELL_TEST_ROOT"), &root);
        // Others may pass through the test's root, no more.
        EXPECT_EQ(0, ::chmod(root.fn_str(), 0711));
        std::string pattern(Utf8(JoinPath(root, wxT("shared-XXXXXX"))));
        EXPECT_TRUE(::mkdtemp(&pattern[0]));
        m_shared = wxString::FromUTF8(pattern.c_str());
        EXPECT_EQ(0, ::chmod(m_shared.fn_str(), 0777));
        const wxString shop = CopySampleShop(m_shared);
        const wxString companion = JoinPath(m_shared, kShop + wxT("_files"));
        EXPECT_EQ(0, ::chmod(companion.fn_str(), 0777));
        EXPECT_EQ(0, ::chmod(ImagesFolderOfCompanion(companion).fn_str(), 0777));
        return shop;
    }
    // The owner's other shop, in a folder of the owner's alone; its
    // companion folder.
    wxString OtherShop() {
        CopySampleShop(projects.Path(), wxT("Other Shop"));
        return projects.File(wxT("Other Shop_files"));
    }
    // The same, with pictures of its own under the same names (a red square
    // each, the logo included).
    wxString OtherShopWithItsOwnPictures() {
        const wxString other = OtherShop();
        const wxString images = ImagesFolderOfCompanion(other);
        wxImage red(7, 5);
        red.SetRGB(wxRect(0, 0, 7, 5), 200, 0, 0);
        for (const wxString& name : FilesIn(images, wxDIR_FILES))
            EXPECT_TRUE(red.SaveFile(JoinPath(images, name), wxBITMAP_TYPE_PNG)) << name.utf8_string();
        return other;
    }

    wxString m_shared;
};

// The shop is open and Spade deleted (nothing names its picture any more)
// when another user moves the folder away and puts a link to the other
// shop's folder in its place: the save fails and says where, and neither
// the other shop's files nor the folder moved away change. Opening the shop
// fails the same way. The same for the pictures folder alone.
TEST_F(CompanionLinkTest, ALinkAnotherUserPutInPlaceOfAShopFolderIsNeverWrittenThrough) {
    const struct {
        const char* replaced;  // below the shared folder
        const char* target;    // below the other shop's companion folder
    } cases[] = {{"Garden Shop_files", ""}, {"Garden Shop_files/images", "images"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replaced);
        const wxString shop = SharedShop();
        const wxString other = OtherShop();
        const wxString replaced = JoinPath(m_shared, wxString::FromUTF8(c.replaced));
        const wxString target = c.target[0] ? JoinPath(other, wxString::FromUTF8(c.target)) : other;
        ASSERT_EQ(0L, pm->LoadProject(shop));
        ASSERT_TRUE(DeleteProduct(wxT("Spade")));
        ASSERT_EQ(0L, CUndoRedoManager::GetInstance()->ClearActions());

        const wxString movedAway = JoinPath(m_shared, wxT("moved away"));
        ASSERT_TRUE(AsAnotherUser({"mv", Utf8(replaced), Utf8(movedAway)}));
        ASSERT_TRUE(AsAnotherUser({"ln", "-s", Utf8(target), Utf8(replaced)}));
        const std::map<wxString, std::string> otherBefore = Contents(other);
        const std::map<wxString, std::string> movedBefore = Contents(movedAway);
        ASSERT_FALSE(otherBefore.empty());

        EXPECT_LT(pm->SaveProject(shop), 0L);
        const wxString told = pm->GetSaveFailure();
        EXPECT_TRUE(told.StartsWith(wxT("\"") + replaced + wxT("\" is a link that another user (")) &&
                    told.Contains(wxT(") put there, leading to \"") + target + wxT("\"")))
            << told;
        EXPECT_TRUE(otherBefore == Contents(other)) << "the other shop's files were written through the link";
        EXPECT_TRUE(movedBefore == Contents(movedAway));

        ASSERT_EQ(0L, pm->NewProject(false));
        EXPECT_LT(pm->LoadProject(shop), 0L);
        EXPECT_EQ(told, pm->TakeLoadFailure());
        EXPECT_TRUE(pm->TakeLoadFailure().empty()) << "told twice";
        EXPECT_TRUE(otherBefore == Contents(other));
        ASSERT_EQ(0L, pm->NewProject(false));
        ASSERT_TRUE(wxFileName::Rmdir(m_shared, wxPATH_RMDIR_RECURSIVE));
        ASSERT_TRUE(wxFileName::Rmdir(projects.File(wxT("Other Shop_files")), wxPATH_RMDIR_RECURSIVE));
        m_shared.clear();
    }
}

// The owner moved the shop's folder to another disk and put a link of their
// own in its place: the shop opens and saves through it, and a picture
// nothing names any more goes from the folder the link leads to.
TEST_F(CompanionLinkTest, TheOwnersOwnLinkIsTheShopsFolder) {
    const wxString shop = SharedShop();
    TempDir otherDisk;
    const wxString moved = otherDisk.File(kShop + wxT("_files"));
    const wxString companion = CompanionFolderOf(shop);
    ASSERT_EQ(0, ::rename(companion.fn_str(), moved.fn_str()));
    ASSERT_EQ(0, ::symlink(moved.fn_str(), companion.fn_str()));

    ASSERT_EQ(0L, pm->LoadProject(shop));
    EXPECT_TRUE(pm->TakeLoadFailure().empty());
    const wxString spade = JoinPath(ImagesFolderOfCompanion(moved), wxT("image0_2_6.png"));
    ASSERT_TRUE(wxFileName::FileExists(spade));
    ASSERT_TRUE(DeleteProduct(wxT("Spade")));
    ASSERT_EQ(0L, CUndoRedoManager::GetInstance()->ClearActions());
    ASSERT_EQ(0L, pm->SaveProject(shop)) << pm->GetSaveFailure();
    const std::string products = ReadFile(JoinPath(moved, wxT("products.xml")));
    EXPECT_EQ(std::string::npos, products.find("<title>Spade</title>"));
    EXPECT_NE(std::string::npos, products.find("<title>Rake</title>"));
    EXPECT_FALSE(wxFileName::FileExists(spade)) << "a picture nothing names stayed";
    struct stat info;
    ASSERT_EQ(0, ::lstat(companion.fn_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

// The file a picture is read from is never reached through another user's
// link, whatever part of its way that link stands for; the owner's own
// links are followed, unless they lead through another user's.
TEST_F(CompanionLinkTest, APictureIsNeverReadThroughAnotherUsersLink) {
    SharedShop();
    const wxString pictures = JoinPath(m_shared, wxT("real/pictures"));
    ASSERT_TRUE(wxFileName::Mkdir(pictures, 0777, wxPATH_MKDIR_FULL));
    const wxString picture = JoinPath(pictures, wxT("rose.png"));
    ASSERT_TRUE(WriteFile(picture, "a picture"));
    const auto at = [this](const char* name) { return JoinPath(m_shared, wxString::FromUTF8(name)); };
    ASSERT_TRUE(AsAnotherUser({"ln", "-s", "real", Utf8(at("theirs"))}));
    ASSERT_TRUE(AsAnotherUser({"ln", "-s", Utf8(picture), Utf8(at("their rose.png"))}));
    ASSERT_EQ(0, ::symlink("real", at("mine").fn_str()));
    ASSERT_EQ(0, ::symlink(at("theirs/pictures").fn_str(), at("mine through theirs").fn_str()));
    const struct {
        const char* path;  // below the shared folder
        const char* link;  // the link of another user on its way, if any
    } cases[] = {
        {"real/pictures/rose.png", ""},
        {"mine/pictures/rose.png", ""},
        {"mine/../real/pictures/rose.png", ""},
        {"theirs/pictures/rose.png", "theirs"},
        {"their rose.png", "their rose.png"},
        {"mine through theirs/rose.png", "theirs"},
        {"real/../theirs/pictures/rose.png", "theirs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const wxString path = at(c.path);
        wxString owner, target, refused;
        const wxString link = LinkOfAnotherUserOnPath(path, &owner, &target);
        const wxString read = keptpictures::PictureFile(path, wxString(), &refused);
        if (!c.link[0]) {
            EXPECT_TRUE(link.empty()) << link;
            EXPECT_EQ(path, read);
            EXPECT_TRUE(refused.empty()) << refused;
            continue;
        }
        EXPECT_TRUE(link.EndsWith(wxT("/") + wxString::FromUTF8(c.link))) << link;
        EXPECT_FALSE(owner.empty());
        EXPECT_FALSE(target.empty());
        EXPECT_TRUE(read.empty()) << read;
        EXPECT_EQ(LinkOfAnotherUserText(link, owner, target), refused);
        // Neither kept for the shop as an addition.
        wxString why;
        EXPECT_TRUE(keptpictures::Keep(path, &why).empty());
        EXPECT_EQ(refused, why);
    }
}

// The owner has the shop open when another user puts a link to the owner's
// other shop's folder in place of the shop's folder, and the auto-save
// writes its copy (the first of the run, or one after a copy written
// before): the copy holds no file of the other shop's, and says why it
// holds fewer pictures. With the folder back, the copy opened (as after a
// crash) shows the shop's own pictures, and its save over the shop keeps
// every one of them.
TEST_F(CompanionLinkTest, AnAutoSavedCopyTakesNoPictureThroughAnotherUsersLinkAndItsSaveKeepsTheShopsOwn) {
    for (const bool copiedBefore : {false, true}) {
        SCOPED_TRACE(copiedBefore ? "a copy written before the link" : "the run's first copy after the link");
        const wxString shop = SharedShop();
        const wxString other = OtherShopWithItsOwnPictures();
        const wxString companion = CompanionFolderOf(shop);
        const wxString images = ImagesFolderOf(shop);
        const std::map<wxString, std::string> own = Contents(images);
        ASSERT_FALSE(own.empty());
        ASSERT_EQ(0L, pm->LoadProject(shop));
        if (copiedBefore) {
            ASSERT_EQ(0L, pm->AutoSaveProject());
        }

        const wxString movedAway = JoinPath(m_shared, kShop + wxT("_files.moved"));
        ASSERT_TRUE(AsAnotherUser({"mv", Utf8(companion), Utf8(movedAway)}));
        ASSERT_TRUE(AsAnotherUser({"ln", "-s", Utf8(other), Utf8(companion)}));
        ASSERT_EQ(0L, pm->AutoSaveProject());
        const wxString copy = pm->LastAutoSavedCopy();
        const wxString told = pm->LastCopyPicturesNotRead();
        EXPECT_TRUE(told.StartsWith(wxT("\"") + companion + wxT("\" is a link that another user ("))) << told;
        std::set<std::pair<dev_t, ino_t>> others, copied;
        Identities(other, others);
        Identities(copy, copied);
        for (const auto& file : copied) EXPECT_EQ(0u, others.count(file)) << "the copy holds a file of the other shop";
        for (const auto& file : Contents(copy))
            EXPECT_EQ(std::string::npos, file.second.find("Other Shop")) << file.first.utf8_string();
        // The pictures an earlier copy held are held still.
        if (copiedBefore) {
            std::set<std::pair<dev_t, ino_t>> shops;
            Identities(JoinPath(movedAway, wxT("images")), shops);
            size_t held = 0;
            for (const auto& file : copied) held += shops.count(file);
            EXPECT_EQ(own.size(), held);
        }

        // A save elsewhere reads no picture through the link either.
        TempDir elsewhere;
        const wxString savedAs = elsewhere.File(wxT("Garden Shop.vlo"));
        EXPECT_LT(pm->SaveProject(savedAs), 0L);
        EXPECT_TRUE(pm->GetSaveFailure().Contains(wxT("is a link that another user ("))) << pm->GetSaveFailure();
        std::set<std::pair<dev_t, ino_t>> written;
        Identities(elsewhere.Path(), written);
        for (const auto& file : written) EXPECT_EQ(0u, others.count(file)) << "a file of the other shop was saved";

        ASSERT_TRUE(AsAnotherUser({"rm", Utf8(companion)}));
        ASSERT_TRUE(AsAnotherUser({"mv", Utf8(movedAway), Utf8(companion)}));
        ASSERT_EQ(0L, pm->NewProject(false));
        ASSERT_EQ(0L, pm->LoadProject(copy + autosave::kProjectFile));
        int shown = 0;
        ASSERT_NO_FATAL_FAILURE(ExpectOnlyOwnPictures(own, &shown));
        EXPECT_GT(shown, 5);
        ASSERT_EQ(0L, pm->SaveProject(shop)) << pm->GetSaveFailure();
        const std::map<wxString, std::string> after = Contents(images);
        for (const auto& picture : own) {
            ASSERT_TRUE(after.count(picture.first)) << picture.first.utf8_string() << " was removed";
            EXPECT_TRUE(picture.second == after.at(picture.first)) << picture.first.utf8_string();
        }
        std::set<std::pair<dev_t, ino_t>> shops;
        Identities(companion, shops);
        for (const auto& file : shops) EXPECT_EQ(0u, others.count(file));

        ASSERT_EQ(0L, pm->NewProject(false));
        ASSERT_TRUE(wxFileName::Rmdir(m_shared, wxPATH_RMDIR_RECURSIVE));
        ASSERT_TRUE(wxFileName::Rmdir(other, wxPATH_RMDIR_RECURSIVE));
        m_shared.clear();
    }
}

}  // namespace
