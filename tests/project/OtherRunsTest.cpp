// Two runs of the program on one shop in a folder every user may write: a
// run of another user, and a run in a process space of its own (a sandbox,
// a container, a computer that goes by the same name), each a process of
// its own. Each run sees the other, and neither removes a picture the
// other's history names; a run that cannot mark the shop as open removes
// none. The record of auto-saved copies, shared by the runs of one settings
// folder, judges a run of another process space as the lock lines do: the
// copy of such a run is neither offered nor taken over while it may go.
#include "FilesFixture.h"
#include "FolderHelpers.h"
#include "LiveRun.h"
#include "SecondRun.h"
#include "support/HeldLock.h"

#include "foundation/BoundedLock.h"
#include "foundation/Platform.h"
#include "foundation/UndoRedoManager.h"
#include "model/KeptPictures.h"
#include "project/AutoSaveCopies.h"
#include "foundation/ProcessSpace.h"
#include "project/ProjectFolders.h"
#include "project/ProjectPictures.h"
#include "project/ShopLock.h"
#include "project/StyleManager.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vostrell;
using namespace vostrell::test;
using vostrell::autosave::CopyRecord;
using vostrell::autosave::CopyRegistry;

namespace {

// Another user (the one of no files), with no group of the test's.
const std::vector<std::string> kAnotherUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
// A process-id namespace of its own, with its own /proc.
const std::vector<std::string> kSpaceOfItsOwn = {"unshare", "--pid", "--fork", "--mount-proc", "--kill-child"};
// Another user, under a /proc that hides the processes of other users (a
// hardened system's hidepid=2).
const std::vector<std::string> kAnotherUserUnderHiddenProcesses = {
    "unshare", "--mount", "sh", "-c",
    "mount -t proc -o hidepid=2 proc /proc && exec setpriv --reuid=65534 --regid=65534 --clear-groups \"$@\"", "sh"};
// Another computer sharing the home folder: another boot and another
// machine identity (the files given bound over the system's own).
std::vector<std::string> AnotherComputer(const wxString& bootFile, const wxString& machineFile) {
    return {"unshare", "--mount", "sh", "-c",
            "mount --bind \"$1\" /proc/sys/kernel/random/boot_id && mount --bind \"$2\" /etc/machine-id && shift 2 && "
            "exec \"$@\"",
            "sh", std::string(bootFile.fn_str()), std::string(machineFile.fn_str())};
}

// Every folder below `folder`, itself included, with that mode.
bool ChangeFolders(const wxString& folder, mode_t mode) {
    if (::chmod(folder.fn_str(), mode) != 0) return false;
    for (const wxString& name : FilesIn(folder, wxDIR_DIRS | wxDIR_HIDDEN))
        if (!ChangeFolders(JoinPath(folder, name), mode)) return false;
    return true;
}

// The boot of another computer, or of this one before it started again.
const wxString kAnotherBoot = wxT("0f1e2d3c-0000-4000-8000-00000000b007");

// Whether the record of copies offers the copy in the folder as a crash's.
bool Offered(ProjectManager* projects, const wxString& folder) {
    for (const CopyRecord& record : projects->CopiesToOffer())
        if (record.folder == folder) return true;
    return false;
}

// Gives the path the modification time `when`.
bool Stamp(const wxString& path, time_t when) {
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    return ::utimensat(AT_FDCWD, path.fn_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// A picture this run is placing in the folder now, written longer ago than
// the expiry (so that its age keeps it no more); its path, or nothing where
// it could not be written.
wxString PlacingWrittenAWhileAgo(const wxString& folder, const wxString& extension) {
    const wxString placing = PlacingName(folder, extension);
    const bool written = WriteFile(placing, "being placed") &&
                         Stamp(placing, time(nullptr) - processspace::ExpiryTime() - 60);
    EXPECT_TRUE(written) << placing;
    return written ? placing : wxString();
}

class OtherRunsTest : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        ASSERT_EQ(0L, StyleManager::GetInstance()->Init());
    }
    void TearDown() override {
        processspace::SetSpaceForTests(wxString());
        processspace::SetTimingForTests(std::chrono::minutes(2), 10 * 60);
        boundedlock::SetLimitForTests(std::chrono::seconds(2));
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
        const wxString shop = CopySampleShop(m_shared);
        EXPECT_TRUE(ChangeFolders(m_shared, 0777));
        EXPECT_EQ(0, ::chmod(m_shared.fn_str(), folderMode));
        return shop;
    }
    // Deletes Spade, as the owner does: the history names its picture.
    bool DeleteSpade() { return DeleteProduct(wxT("Spade")); }
    // The picture Spade shows, and its bytes.
    bool SpadePicture(wxString& picture, std::string& bytes) {
        int32_t group = -1, spade = -1;
        if (!FindProduct(wxT("Spade"), group, spade)) return false;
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

// A run of another user under a /proc that hides this run's process still
// counts this run: it sees this run's line and leaves it and the lock file
// as they are when it leaves the shop, its saves remove no picture this run
// names, and a picture this run is placing stays.
TEST_F(OtherRunsTest, ARunOfAnotherUserUnderAProcThatHidesThisRunCountsIt) {
    wxString project;
    wxString placing;
    SecondRun runB({&project, &placing},
                   {// Opens the shop and sees this run.
                    [&] {
                        const bool opened = pm->LoadProject(project) == 0;
                        EXPECT_EQ(1u, pm->OtherRunsWithTheShop().size()) << "run B does not see run A";
                        return opened && pm->OtherRunsWithTheShop().size() == 1;
                    },
                    // Leaves it.
                    [&] { return pm->NewProject(false) == 0; },
                    // Tidies the pictures folder as a save does when no other
                    // run has the shop open.
                    [&] {
                        RemoveUnnamedPictures(ImagesFolderOf(project), {});
                        EXPECT_TRUE(wxFileExists(placing)) << "run A's picture being placed was removed";
                        return wxFileExists(placing);
                    },
                    // Deletes Spade and saves.
                    [&] {
                        return pm->LoadProject(project) == 0 && DeleteSpade() && History()->ClearActions() == 0 &&
                               pm->SaveProject(project) == 0;
                    }},
                   kAnotherUserUnderHiddenProcesses);
    ASSERT_TRUE(runB.Started());
    project = SharedSample(0777);
    ASSERT_EQ(0L, pm->LoadProject(project));
    wxString spade;
    std::string spadeBytes;
    ASSERT_TRUE(SpadePicture(spade, spadeBytes));
    placing = PlacingWrittenAWhileAgo(ImagesFolderOf(project), wxT("png"));
    ASSERT_FALSE(placing.empty());

    ASSERT_TRUE(runB.Run(0));
    ASSERT_TRUE(runB.Run(1));
    const std::string lines = ReadFile(shoplock::LockFileOf(project));
    EXPECT_NE(std::string::npos, lines.find(std::string(CopyRegistry::ThisSession().utf8_str())))
        << "run B took run A's line out: " << lines;
    ASSERT_TRUE(runB.Run(2));
    ASSERT_TRUE(runB.Run(3));
    EXPECT_TRUE(spadeBytes == ReadFile(spade)) << "run B's save removed a picture run A names: " << spade;
    EXPECT_TRUE(wxFileExists(placing));
}

// A run in a process space of its own has process numbers of its own: one of
// them may be that of this run's process, or of none, and tells nothing of
// a picture this run is placing.
TEST_F(OtherRunsTest, ARunInAProcessSpaceOfItsOwnLeavesAPictureThisRunIsPlacing) {
    wxString folder;
    wxString placing;
    SecondRun runB({&folder, &placing}, {[&] {
                       RemoveUnnamedPictures(folder, {});
                       return wxFileExists(placing);
                   }},
                   kSpaceOfItsOwn);
    ASSERT_TRUE(runB.Started());
    folder = ImagesFolderOf(SharedSample(0777));
    placing = PlacingWrittenAWhileAgo(folder, wxT("jpg"));
    ASSERT_FALSE(placing.empty());
    EXPECT_TRUE(runB.Run(0)) << "run B removed run A's picture being placed";
    EXPECT_TRUE(wxFileExists(placing));
}

// Another program holds the lock of the file beside the shop and of its
// pictures folder (anyone who may read the folder may), and of the record of
// copies: opening, saving and auto-saving go on after a short wait; the shop is one this run cannot mark
// (told once), and no picture goes while either lock is held. Once both are
// free, a save marks the shop and the picture nothing names goes.
TEST_F(OtherRunsTest, ALockAnotherProgramHoldsStopsNeitherOpeningNorSavingNorAutoSaving) {
    boundedlock::SetLimitForTests(std::chrono::milliseconds(300));
    const wxString project = SharedSample(0755);
    ASSERT_TRUE(WriteFile(shoplock::LockFileOf(project), ""));
    HeldLock lockFile(shoplock::LockFileOf(project));
    HeldLock pictures(ImagesFolderOf(project));
    ASSERT_TRUE(lockFile.Held());
    ASSERT_TRUE(pictures.Held());
    // And of the record of copies in the settings folder (a network share
    // whose lock service hangs holds it up the same way).
    const wxString registry = CopyRegistry::DefaultFile();
    ASSERT_TRUE(wxFileName::Mkdir(wxFileName(registry).GetPath(), 0700, wxPATH_MKDIR_FULL));
    HeldLock copies(registry + wxT(".lock"), true);
    ASSERT_TRUE(copies.Held());

    ASSERT_EQ(0L, pm->LoadProject(project));
    EXPECT_TRUE(shoplock::Undetected(project));
    EXPECT_TRUE(shoplock::FirstTellingOfUndetected(project));
    wxString spade;
    std::string spadeBytes;
    ASSERT_TRUE(SpadePicture(spade, spadeBytes));
    ASSERT_TRUE(DeleteSpade());
    ASSERT_EQ(0L, History()->ClearActions());
    ASSERT_EQ(0L, pm->SaveProject(project)) << pm->GetSaveFailure();
    EXPECT_FALSE(shoplock::FirstTellingOfUndetected(project)) << "told again";
    EXPECT_TRUE(spadeBytes == ReadFile(spade)) << "a picture was removed while the shop could not be marked";
    ASSERT_EQ(0L, pm->AutoSaveProject());
    EXPECT_TRUE(autosave::IsWholeCopy(pm->GetAutoSaveFolder()));
    bool recorded = false;
    for (const CopyRecord& record : CopyRegistry().Read()) recorded = recorded || record.folder == pm->GetAutoSaveFolder();
    EXPECT_TRUE(recorded) << "the copy is not in the record of copies";
    copies.LetGo();

    // The shop's lock free, the pictures folder's still held: the shop is
    // marked, and nothing is removed without the folder's lock.
    lockFile.LetGo();
    ASSERT_EQ(0L, pm->SaveProject(project)) << pm->GetSaveFailure();
    EXPECT_FALSE(shoplock::Undetected(project));
    EXPECT_TRUE(spadeBytes == ReadFile(spade)) << "a picture was removed without the pictures folder's lock";
    pictures.LetGo();
    ASSERT_EQ(0L, pm->SaveProject(project)) << pm->GetSaveFailure();
    EXPECT_FALSE(wxFileExists(spade)) << "a picture nothing names stayed";
}

// Run B on another computer that shares the home folder (another boot,
// another machine identity) keeps a picture it added and auto-saves. The
// start of this run (its clearing of what crashed runs left, its offer of
// crash copies) takes neither: B renews them while it goes, beyond the
// expiry. The owner then changes the picture's file; B's save holds the
// picture as B added it. Once B has ended (as a crash ends it) and renews
// no more, its leftovers go and its copy is offered.
TEST_F(OtherRunsTest, ARunOnAnotherComputerSharingTheHomeFolderKeepsItsPicturesAndCopyWhileItGoes) {
    TempDir identities;
    const wxString bootFile = identities.File(wxT("boot_id"));
    const wxString machineFile = identities.File(wxT("machine-id"));
    ASSERT_TRUE(WriteFile(bootFile, "0f1e2d3c-0000-4000-8000-00000000c0de\n"));
    ASSERT_TRUE(WriteFile(machineFile, "0123456789abcdef0123456789abcdef\n"));
    wxString project;
    wxString settings;
    wxString cache;
    wxString photo;
    std::string added;
    int32_t group = -1, spade = -1;
    SecondRun runB({&project, &settings, &cache, &photo},
                   {[&] {
                        // This run's settings and temporary folders are B's.
                        if (!wxSetEnv(wxT("XDG_CONFIG_HOME"), settings) || !wxSetEnv(wxT("XDG_CACHE_HOME"), cache))
                            return false;
                        EXPECT_TRUE(processspace::ThisSpace().EndsWith(wxT("/0123456789abcdef0123456789abcdef")))
                            << processspace::ThisSpace();
                        processspace::SetTimingForTests(std::chrono::milliseconds(100), 10 * 60);
                        if (pm->LoadProject(project) != 0 || !FindProduct(wxT("Spade"), group, spade)) return false;
                        wxImage picture;
                        picture.Create(120, 80);
                        picture.SetRGB(wxRect(0, 0, 120, 80), 200, 90, 40);
                        if (!picture.SaveFile(photo, wxBITMAP_TYPE_PNG)) return false;
                        added = ReadFile(photo);
                        return products()->SetOriginalImage(group, spade, photo, picture, 0, MAIN_IMAGE_THUMBNAIL) ==
                                   0 &&
                               !keptpictures::Folder().empty() && pm->AutoSaveProject() == 0;
                    },
                    [&] {
                        if (pm->SaveProject(project) != 0) return false;
                        const wxString saved = Product(group, spade).images[0].originalImagePath;
                        EXPECT_TRUE(added == ReadFile(saved)) << "run B saved another picture than it added: " << saved;
                        return added == ReadFile(saved);
                    }},
                   AnotherComputer(bootFile, machineFile));
    ASSERT_TRUE(runB.Started());
    ASSERT_TRUE(wxGetEnv(wxT("XDG_CONFIG_HOME"), &settings));
    ASSERT_TRUE(wxGetEnv(wxT("XDG_CACHE_HOME"), &cache));
    project = SharedSample(0755);
    photo = JoinPath(m_shared, wxT("their photo.png"));
    ASSERT_TRUE(runB.Run(0));

    // What B keeps: its pictures folder and its copy.
    wxString theirs;
    const wxString temporary = WithSeparator(platform::TempDir());
    for (const wxString& name : FilesIn(temporary, wxDIR_DIRS))
        if (name.StartsWith(wxT("KeptPictures_")) && !name.Contains(processspace::RunFolderName()))
            theirs = temporary + name;
    ASSERT_FALSE(theirs.empty()) << "run B kept no picture in " << temporary;
    CopyRecord copy;
    for (const CopyRecord& record : CopyRegistry().Read())
        if (SamePath(record.shopFile, project)) copy = record;
    ASSERT_FALSE(copy.folder.empty()) << "run B's copy is not in the record";
    ASSERT_FALSE(processspace::OfThisComputer(copy.sessionSpace)) << copy.sessionSpace;

    // This run starts, and starts again well past the expiry.
    processspace::SetTimingForTests(std::chrono::minutes(2), 2);
    const time_t started = time(nullptr);
    for (int start = 0; start < 2; ++start) {
        if (start == 1) {
            ASSERT_TRUE(PumpUntil([&] { return time(nullptr) > started + 3 * processspace::ExpiryTime(); }));
        }
        keptpictures::RemoveLeftovers();
        EXPECT_TRUE(wxFileName::DirExists(theirs)) << "the pictures run B keeps were removed";
        EXPECT_FALSE(Offered(pm, copy.folder)) << "run B's copy is offered while B goes";
        EXPECT_TRUE(autosave::IsWholeCopy(copy.folder));
    }

    // The owner changes the file of the picture B added.
    wxImage changed;
    changed.Create(60, 60);
    changed.SetRGB(wxRect(0, 0, 60, 60), 10, 200, 10);
    ASSERT_TRUE(changed.SaveFile(photo, wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(runB.Run(1)) << "run B's save did not hold the picture as added";

    // B ends without leaving the shop, and renews nothing more.
    runB.End();
    EXPECT_TRUE(PumpUntil([&] {
        keptpictures::RemoveLeftovers();
        return !wxFileName::DirExists(theirs);
    })) << "the pictures of a run that ended stay";
    EXPECT_TRUE(Offered(pm, copy.folder)) << "the copy of a run that ended is not offered";
}

// A sticky folder every user may write, and a lock file an earlier version
// made for its maker alone: run B, of another user, may neither write into
// it nor replace it. B says so and removes no picture, though the earlier
// version's run has ended (a crash, leaving its file) and nothing of B names
// Spade's picture. Once the file has gone, B's next save marks the shop:
// B is seen again, and the picture nothing names goes.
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
                               shoplock::Undetected(project);
                    },
                    [&] {
                        return pm->SaveProject(project) == 0 && !shoplock::Undetected(project) &&
                               !shoplock::FirstTellingOfUndetected(project) && pm->NewProject(false) == 0;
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
    // It ends as a crash ends it: its file stays.
    earlier.End();
    ASSERT_TRUE(runB.Run(1));
    EXPECT_TRUE(bytes == ReadFile(picture)) << "a run other runs cannot see removed a picture";
    // The file goes (as the earlier version removed it when it was run
    // again and left).
    ASSERT_EQ(0, ::unlink(shoplock::LockFileOf(project).fn_str()));
    ASSERT_TRUE(runB.Run(2)) << "run B's save did not mark the shop";
    EXPECT_FALSE(wxFileName::FileExists(picture)) << "a picture nothing names stayed";
}

// Which runs the record of copies counts as going: a copy written by a run
// that goes is not offered as a crash's, and neither is a copy a run that
// goes has open. A run of this process space is asked by its process; a run
// of another space of this boot cannot be asked and goes; one of another
// boot of this computer has ended; one of another computer (or of one that
// cannot be told, or of an earlier version's record whose process is not
// here) goes while the copy's folder is renewed.
TEST_F(OtherRunsTest, TheRecordOfCopiesAsksARunByItsProcessOnlyInItsOwnProcessSpace) {
    LiveRun live;
    const wxString space = processspace::ThisSpace();
    ASSERT_TRUE(processspace::ToldInFull(space)) << space;
    const wxString boot = space.BeforeFirst('/');
    const wxString ns = space.AfterFirst('/').BeforeFirst('/');
    const wxString machine = space.AfterFirst('/').AfterFirst('/');
    ASSERT_FALSE(machine.empty()) << space;
    const wxString otherNamespace = boot + wxT("/pid:[4026532999]/") + machine;
    const wxString anotherBootHere = kAnotherBoot + wxT("/") + ns + wxT("/") + machine;
    const wxString anotherComputer = kAnotherBoot + wxT("/") + ns + wxT("/0123456789abcdef0123456789abcdef");
    const wxString ended = wxT("999999999:1");
    const time_t lately = time(nullptr) - 30;
    const time_t longAgo = time(nullptr) - processspace::ExpiryTime() - 60;
    const struct {
        const char* what;
        wxString session;
        wxString space;  // of the record
        wxString thisSpace;  // this run's (empty: its own)
        time_t renewed;  // the copy's folder
        bool goes;
    } rows[] = {
        {"this process space, a run that goes", live.Session(), space, wxString(), longAgo, true},
        {"this process space, a run that ended", ended, space, wxString(), lately, false},
        {"another space of this boot, its number that of no run here", ended, otherNamespace, wxString(), longAgo,
         true},
        {"another space of this boot, its number that of a run here", live.Session(), otherNamespace, wxString(),
         longAgo, true},
        {"another boot of this computer, its number that of a run here", live.Session(), anotherBootHere, wxString(),
         lately, false},
        {"another boot of this computer, its namespace not told", live.Session(),
         kAnotherBoot + wxT("/?/") + machine, wxString(), lately, false},
        {"another computer, renewed lately", ended, anotherComputer, wxString(), lately, true},
        {"another computer, its number that of a run here, not renewed for long", live.Session(), anotherComputer,
         wxString(), longAgo, false},
        {"another boot of a computer not told, renewed lately", ended, kAnotherBoot + wxT("/") + ns, wxString(),
         lately, true},
        {"another boot of a computer not told, not renewed for long", live.Session(), kAnotherBoot + wxT("/") + ns,
         wxString(), longAgo, false},
        {"this boot, its namespace not told", ended, boot + wxT("/?/") + machine, wxString(), longAgo, true},
        {"nothing told, renewed lately", ended, wxT("?"), wxString(), lately, true},
        {"nothing told, not renewed for long", ended, wxT("?"), wxString(), longAgo, false},
        {"an earlier version's record, a run that goes", live.Session(), wxString(), wxString(), longAgo, true},
        // Its process is not here: it may be another computer's.
        {"an earlier version's record, no such run here, written lately", ended, wxString(), wxString(), lately,
         true},
        {"an earlier version's record, no such run here, not written for long", ended, wxString(), wxString(),
         longAgo, false},
        // This run's own namespace cannot be told: no run is asked, not even
        // one of a space that reads as this run's.
        {"this run's namespace not told, a run of it that ended", ended, boot + wxT("/?/") + machine,
         boot + wxT("/?/") + machine, longAgo, true},
        // Nor can its boot: no run is placed on this computer's boots.
        {"this run's boot not told, a run of another boot, renewed lately", live.Session(), anotherBootHere, wxT("?"),
         lately, true},
        {"this run's boot not told, a run of another boot, not renewed for long", live.Session(), anotherBootHere,
         wxT("?"), longAgo, false},
    };
    const wxString written = WithSeparator(projects.File(wxT("AutoSave_Written")));
    const wxString opened = WithSeparator(projects.File(wxT("AutoSave_Opened")));
    for (const wxString& folder : {written, opened}) {
        ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(WriteFile(folder + autosave::kProjectFile, "copy"));
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        processspace::SetSpaceForTests(row.thisSpace);
        ASSERT_TRUE(CopyRegistry().Update([&](std::vector<CopyRecord>& records) {
            // A copy the run writes, and a copy it has open that a session
            // end left unsaved.
            CopyRecord writing;
            writing.folder = written;
            writing.session = row.session;
            writing.sessionSpace = row.space;
            CopyRecord held;
            held.folder = opened;
            held.state = CopyRecord::Unsaved;
            held.session = ended;
            held.sessionSpace = space;
            held.holder = row.session;
            held.holderSpace = row.space;
            records = {writing, held};
        }));
        for (const wxString& folder : {written, opened}) ASSERT_TRUE(Stamp(folder.BeforeLast('/'), row.renewed));
        // Read back as written.
        const std::vector<CopyRecord> records = CopyRegistry().Read();
        ASSERT_EQ(2u, records.size());
        EXPECT_EQ(row.space, records[0].sessionSpace);
        EXPECT_EQ(row.space, records[1].holderSpace);
        EXPECT_EQ(!row.goes, Offered(pm, written)) << "the copy the run writes";
        EXPECT_EQ(!row.goes, Offered(pm, opened)) << "the copy the run has open";
    }
}

// Run B, in a process space of its own and with this run's settings folder,
// auto-saves a copy of the shop. While B may go, this run does not offer the
// copy; opened here and left, or saved elsewhere, it stays B's, whole; this
// run's own copies and saves of the shop leave it as B wrote it. B ended
// (as a crash ends it) cannot be told from B going by a run of this boot:
// its copy stays and is offered from the next boot on.
TEST_F(OtherRunsTest, ACopyOfARunInAProcessSpaceOfItsOwnIsNeitherOfferedNorTakenOverWhileItMayGo) {
    wxString project;
    wxString settings;
    SecondRun runB({&project, &settings},
                   {[&] {
                       // The record of copies is this run's.
                       if (!wxSetEnv(wxT("XDG_CONFIG_HOME"), settings) || pm->LoadProject(project) != 0) return false;
                       StoreData store = Store();
                       store.footer = wxT("Run B's work");
                       pm->SetProject(store);
                       return pm->AutoSaveProject() == 0;
                   }},
                   kSpaceOfItsOwn);
    ASSERT_TRUE(runB.Started());
    ASSERT_TRUE(wxGetEnv(wxT("XDG_CONFIG_HOME"), &settings));
    project = SharedSample(0755);
    ASSERT_TRUE(runB.Run(0));

    CopyRecord copy;
    for (const CopyRecord& record : CopyRegistry().Read())
        if (SamePath(record.shopFile, project)) copy = record;
    ASSERT_FALSE(copy.folder.empty()) << "run B's copy is not in the record";
    ASSERT_EQ(CopyRecord::Live, copy.state);
    ASSERT_NE(processspace::ThisSpace(), copy.sessionSpace);
    const wxString copyFile = copy.folder + autosave::kProjectFile;
    const std::string written = ReadFile(copyFile);
    ASSERT_TRUE(wxString::FromUTF8(written.c_str()).Contains(wxT("Run B's work")));
    // The copy as B wrote it, and B's in the record.
    const auto stillRunBs = [&]() -> ::testing::AssertionResult {
        if (!autosave::IsWholeCopy(copy.folder) || ReadFile(copyFile) != written)
            return ::testing::AssertionFailure() << "run B's copy was written over or removed";
        for (const CopyRecord& record : CopyRegistry().Read())
            if (record.folder == copy.folder) {
                if (record.state == CopyRecord::Live && record.session == copy.session &&
                    record.sessionSpace == copy.sessionSpace)
                    return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << "run B's copy was taken over: " << record.session << " "
                                                     << int(record.state);
            }
        return ::testing::AssertionFailure() << "run B's copy is no more in the record";
    };

    EXPECT_FALSE(Offered(pm, copy.folder)) << "run B's copy is offered as a crash's while B goes";
    // Opened here and left without a save.
    ASSERT_EQ(0L, pm->LoadProject(copyFile));
    ASSERT_EQ(0L, pm->NewProject(false));
    EXPECT_TRUE(stillRunBs());
    // Opened here and saved as a shop of its own.
    ASSERT_EQ(0L, pm->LoadProject(copyFile));
    ASSERT_EQ(0L, pm->SaveProject(JoinPath(m_shared, wxT("Rescued.vlo")))) << pm->GetSaveFailure();
    pm->RemoveAutoSaveCopies();
    ASSERT_EQ(0L, pm->NewProject(false));
    EXPECT_TRUE(stillRunBs());
    // This run's own work on the shop.
    ASSERT_EQ(0L, pm->LoadProject(project));
    StoreData store = Store();
    store.footer = wxT("Run A's work");
    pm->SetProject(store);
    ASSERT_EQ(0L, pm->AutoSaveProject());
    EXPECT_NE(copy.folder, pm->GetAutoSaveFolder());
    ASSERT_EQ(0L, pm->SaveProject(project)) << pm->GetSaveFailure();
    pm->RemoveAutoSaveCopies();
    ASSERT_EQ(0L, pm->NewProject(false));
    EXPECT_TRUE(stillRunBs());

    // B ends without leaving the shop.
    runB.End();
    EXPECT_FALSE(Offered(pm, copy.folder)) << "a run of another process space of this boot was asked";
    EXPECT_TRUE(stillRunBs());
    // The next boot: B has ended, and its copy holds work saved nowhere else.
    processspace::SetSpaceForTests(kAnotherBoot + wxT("/") + processspace::ThisSpace().AfterFirst('/'));
    EXPECT_TRUE(Offered(pm, copy.folder));
}

}  // namespace
