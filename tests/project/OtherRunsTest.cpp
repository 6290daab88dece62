// Two runs of the program on one shop in a folder every user may write: a
// run of another user, and a run in a process space of its own (a sandbox,
// a container, a computer that goes by the same name), each a process of
// its own. Each run sees the other, and neither removes a picture the
// other's history names; a run that cannot mark the shop as open removes
// none.
#include "FilesFixture.h"
#include "FolderHelpers.h"
#include "LiveRun.h"
#include "SecondRun.h"

#include "foundation/UndoRedoManager.h"
#include "model/KeptPictures.h"
#include "project/ProjectFolders.h"
#include "project/ShopLock.h"
#include "project/StyleManager.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace vostrell;
using namespace vostrell::test;

namespace {

const wxString kShop = wxT("Garden Shop");

// Another user (the one of no files), with no group of the test's.
const std::vector<std::string> kAnotherUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
// A process-id namespace of its own, with its own /proc.
const std::vector<std::string> kSpaceOfItsOwn = {"unshare", "--pid", "--fork", "--mount-proc", "--kill-child"};

// Every folder below `folder`, itself included, with that mode.
bool ChangeFolders(const wxString& folder, mode_t mode) {
    if (::chmod(folder.fn_str(), mode) != 0) return false;
    for (const wxString& name : FilesIn(folder, wxDIR_DIRS | wxDIR_HIDDEN))
        if (!ChangeFolders(JoinPath(folder, name), mode)) return false;
    return true;
}

class OtherRunsTest : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        ASSERT_EQ(0L, StyleManager::GetInstance()->Init());
    }
    void TearDown() override {
        delete StyleManager::GetInstance();
        if (!m_shared.empty()) wxFileName::Rmdir(m_shared, wxPATH_RMDIR_RECURSIVE);
        FilesFixture::TearDown();
    }
    // A copy of the sample shop in a folder of the test's own root that every
    // user may write (`folderMode`, every folder of the shop's too); the
    // project file.
    wxString SharedSample(mode_t folderMode) {
        wxString root;
        wxGetEnv(wxT("VOSTRELL_TEST_ROOT"), &root);
        // The root is the test's own: others may pass through it, no more.
        EXPECT_EQ(0, ::chmod(root.fn_str(), 0711));
        // A folder of this test's own, made anew.
        std::string pattern(JoinPath(root, wxT("shared-XXXXXX")).utf8_str());
        EXPECT_TRUE(::mkdtemp(&pattern[0]));
        m_shared = wxString::FromUTF8(pattern.c_str());
        const wxString example = SourceDir() + wxT("/examples/");
        EXPECT_TRUE(wxCopyFile(example + kShop + wxT(".vlo"), JoinPath(m_shared, kShop + wxT(".vlo"))));
        EXPECT_TRUE(CopyFolder(example + kShop + wxT("_files"), JoinPath(m_shared, kShop + wxT("_files"))));
        EXPECT_TRUE(ChangeFolders(m_shared, 0777));
        EXPECT_EQ(0, ::chmod(m_shared.fn_str(), folderMode));
        return JoinPath(m_shared, kShop + wxT(".vlo"));
    }
    // Spade's group and id.
    bool FindSpade(int32_t& group, int32_t& id) {
        ProductStore all;
        products()->GetAllProducts(all);
        for (const auto& entry : all)
            for (const auto& product : entry.second)
                if (product.second.mainHeader == wxT("Spade")) {
                    group = entry.first;
                    id = product.first;
                    return true;
                }
        return false;
    }
    // Deletes Spade, as the owner does: the history names its picture.
    bool DeleteSpade() {
        int32_t group = -1, spade = -1, position = 0;
        std::vector<int32_t> following;
        return FindSpade(group, spade) && products()->DelProduct(group, spade, position, following) == 0;
    }
    // The picture Spade shows, and its bytes.
    bool SpadePicture(wxString& picture, std::string& bytes) {
        int32_t group = -1, spade = -1;
        if (!FindSpade(group, spade)) return false;
        picture = keptpictures::PictureFile(Product(group, spade).images[0]);
        bytes = ReadFile(picture);
        return !bytes.empty();
    }
    static CUndoRedoManager* History() { return CUndoRedoManager::GetInstance(); }

    // Run A (this one) opens the shop, then run B, started by `start`, opens
    // it and deletes Spade; A deletes Spade and saves: Spade's picture stays,
    // and B's Undo gives Spade back with its picture whole. A leaves the shop;
    // B's save after its history is cleared lets the picture go.
    void EachSeesTheOther(const std::vector<std::string>& start, bool earlierLockFile) {
        wxString project;
        wxString picture;
        std::string bytes;
        SecondRun runB({&project},
                       {// Opens the shop, sees run A, and is seen.
                        [&] {
                            if (pm->LoadProject(project) != 0 || !SpadePicture(picture, bytes)) return false;
                            EXPECT_EQ(1u, pm->OtherRunsWithTheShop().size()) << "run B does not see run A";
                            EXPECT_FALSE(shoplock::Undetected(project)) << shoplock::WhyUnseen(project);
                            return pm->OtherRunsWithTheShop().size() == 1 && !shoplock::Undetected(project) &&
                                   DeleteSpade();
                        },
                        // Undo: Spade with its picture as it was.
                        [&] {
                            wxString now;
                            std::string nowBytes;
                            return History()->Undo() == 0 && SpadePicture(now, nowBytes) && now == picture &&
                                   nowBytes == bytes;
                        },
                        // Nothing of B names the picture any more.
                        [&] {
                            return History()->ClearActions() == 0 && DeleteSpade() && History()->ClearActions() == 0 &&
                                   pm->SaveProject(project) == 0;
                        },
                        [&] { return pm->NewProject(false) == 0; }},
                       start);
        ASSERT_TRUE(runB.Started());
        project = SharedSample(0777);

        ASSERT_EQ(0L, pm->LoadProject(project));
        wxString spade;
        std::string spadeBytes;
        ASSERT_TRUE(SpadePicture(spade, spadeBytes));
        ASSERT_TRUE(IsFileOfFolder(spade, ImagesFolderOf(project))) << spade;
        // A lock file as an earlier version left it: only its maker may
        // write into it.
        if (earlierLockFile) {
            ASSERT_EQ(0, ::chmod(shoplock::LockFileOf(project).fn_str(), 0644));
        }

        ASSERT_TRUE(runB.Run(0));
        EXPECT_EQ(1u, shoplock::Others(project).size()) << "run A does not see run B";
        ASSERT_TRUE(DeleteSpade());
        ASSERT_EQ(0L, History()->ClearActions());
        ASSERT_EQ(0L, pm->SaveProject(project)) << pm->GetSaveFailure();
        EXPECT_TRUE(spadeBytes == ReadFile(spade)) << "a picture run B's history names was removed: " << spade;
        EXPECT_TRUE(runB.Run(1)) << "run B's Undo did not give Spade back with its picture";

        // Run A leaves: run B's line stays, and B alone decides.
        ASSERT_EQ(0L, pm->NewProject(false));
        EXPECT_EQ(1u, shoplock::Others(project).size()) << "run A took run B's line out";
        ASSERT_TRUE(runB.Run(2));
        EXPECT_FALSE(wxFileExists(spade)) << "nothing names the picture any more";
        EXPECT_TRUE(runB.Run(3));
    }

    wxString m_shared;
};

TEST_F(OtherRunsTest, ARunOfAnotherUserAndThisRunSeeEachOther) { EachSeesTheOther(kAnotherUser, true); }

TEST_F(OtherRunsTest, ARunInAProcessSpaceOfItsOwnAndThisRunSeeEachOther) { EachSeesTheOther(kSpaceOfItsOwn, false); }

// A sticky folder every user may write, and a lock file an earlier version
// made for its maker alone: run B, of another user, may neither write into
// it nor replace it. B says so and removes no picture, though the earlier
// version's run has ended and nothing of B names Spade's picture.
TEST_F(OtherRunsTest, ARunThatCannotMarkTheShopAsOpenRemovesNoPicture) {
    wxString project;
    SecondRun runB({&project},
                   {[&] {
                        const bool opened = pm->LoadProject(project) == 0;
                        EXPECT_TRUE(shoplock::Undetected(project));
                        EXPECT_FALSE(shoplock::WhyUnseen(project).empty());
                        EXPECT_TRUE(shoplock::FirstTellingOfUndetected(project));
                        EXPECT_EQ(1u, pm->OtherRunsWithTheShop().size()) << "the earlier version's run is not seen";
                        return opened && shoplock::Undetected(project) && !shoplock::WhyUnseen(project).empty() &&
                               pm->OtherRunsWithTheShop().size() == 1;
                    },
                    [&] {
                        return DeleteSpade() && History()->ClearActions() == 0 && pm->SaveProject(project) == 0 &&
                               pm->NewProject(false) == 0;
                    }},
                   kAnotherUser);
    ASSERT_TRUE(runB.Started());
    project = SharedSample(01777);
    // The shop file is B's to replace in the sticky folder.
    ASSERT_EQ(0, ::chown(project.fn_str(), 65534, 65534));
    wxString picture;
    std::string bytes;
    ASSERT_EQ(0L, pm->LoadProject(project));
    ASSERT_TRUE(SpadePicture(picture, bytes));
    ASSERT_EQ(0L, pm->NewProject(false));

    // The earlier version's run (this test's user) has the shop open.
    LiveRun earlier;
    char host[256] = {0};
    ASSERT_EQ(0, ::gethostname(host, sizeof host - 1));
    const std::string line = std::string(earlier.Session().utf8_str()) + "\troot\t" + host + "\t" +
                             std::to_string(time(nullptr)) + "\t" + std::to_string(time(nullptr)) + "\n";
    ASSERT_TRUE(WriteFile(shoplock::LockFileOf(project), line));
    ASSERT_EQ(0, ::chmod(shoplock::LockFileOf(project).fn_str(), 0644));
    ASSERT_TRUE(runB.Run(0));
    EXPECT_EQ(line, ReadFile(shoplock::LockFileOf(project)));
    // It ends, and leaves no file, as it did.
    earlier.End();
    ASSERT_EQ(0, ::unlink(shoplock::LockFileOf(project).fn_str()));
    ASSERT_TRUE(runB.Run(1));
    EXPECT_TRUE(bytes == ReadFile(picture)) << "a run other runs cannot see removed a picture";
}

}  // namespace
