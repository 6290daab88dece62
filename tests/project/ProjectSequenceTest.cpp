// New project, save, load, auto-save and the choice of the project at
// start-up, followed through the recording frame, catalogue and files.
#include "ProjectFixture.h"

#include "model/CategoriesManager.h"
#include "model/PagesManager.h"
#include "project/AutoSaveCopies.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

using namespace vostrell;
using namespace vostrell::test;
using vostrell::autosave::CopyRegistry;

namespace {

using Calls = std::vector<wxString>;

class ProjectSequenceTest : public ProjectFixture {};

TEST_F(ProjectSequenceTest, NewShopResetsModelWindowAndHistory) {
    pm->SetProject([] {
        StoreData s;
        s.name = wxT("Old");
        s.projectPath = wxT("/somewhere/Old.vlo");
        return s;
    }());
    ASSERT_EQ(0L, pm->NewProject(true));

    EXPECT_EQ((Calls{wxT("ClearProducts"), wxT("ClearCategories"), wxT("ClearPages"),
                     wxT("CreateDefaultPages")}),
              catalogue.calls);
    EXPECT_EQ((Calls{wxT("ClearInterface"), wxT("SetFrameTitle Tambrel Vostrell"),
                     wxT("SetUpInterfaceForNew"), wxT("ResetScrollRates")}),
              frame.calls);
    const StoreData store = Store();
    EXPECT_EQ(wxT("New Shop"), store.name);
    EXPECT_TRUE(store.projectPath.empty());
    EXPECT_TRUE(Recording());
}

TEST_F(ProjectSequenceTest, ResetBeforeALoadLeavesTheShopUnnamedAndWithoutPages) {
    ASSERT_EQ(0L, pm->NewProject(false));
    EXPECT_FALSE(catalogue.Called(wxT("CreateDefaultPages")));
    EXPECT_FALSE(frame.Called(wxT("SetUpInterfaceForNew")));
    EXPECT_TRUE(Store().name.empty());
}

TEST_F(ProjectSequenceTest, NewProjectFailuresStopWithRecordingOff) {
    struct Case {
        const wchar_t* failing;  // catalogue operation, or empty: the frame refuses
        const wchar_t* message;
    };
    const Case cases[] = {
        {L"ClearProducts", L"ProjectManager::NewProject -> Calling to the method CProductManager::Clear()"},
        {L"ClearCategories", L"CCategoriesManager::Clear()"},
        {L"ClearPages", L"Calling to the method CPagesManager::Clear()"},
        {L"", L"ProjectManager::NewProject -> Calling to the method CInterface::ClearProject()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        catalogue.failing.clear();
        frame.clearResult = true;
        if (*c.failing)
            catalogue.failing.insert(c.failing);
        else
            frame.clearResult = false;
        CUndoRedoManager::GetInstance()->EnableRegisterActions(true);
        ClearLog();
        EXPECT_EQ(long(RESULT_FAILED), pm->NewProject(true));
        EXPECT_TRUE(Logged(c.message));
        EXPECT_FALSE(Recording());
    }
}

TEST_F(ProjectSequenceTest, SaveWritesTheFourFilesBesideTheProjectFile) {
    ASSERT_EQ(0L, pm->NewProject(true));
    frame.calls.clear();
    const wxString file = projects.File(wxT("Garden.vlo"));
    const wxString companion = projects.File(wxT("Garden_files"));
    ASSERT_EQ(0L, pm->SaveProject(file));

    EXPECT_EQ((Calls{wxT("SaveProjectFile ") + file + wxT("|") + companion + wxT("/images|normal"),
                     wxT("SaveProducts ") + companion + wxT("|normal"),
                     wxT("SaveCategories ") + companion + wxT("/categories.xml"),
                     wxT("SavePages ") + companion + wxT("/pages.xml")}),
              files.calls);
    EXPECT_TRUE(wxDirExists(companion + wxT("/images")));
    EXPECT_EQ(file, Store().projectPath);
    // The shop's name titles the window, not the file's.
    EXPECT_EQ(wxT("Tambrel Vostrell - New Shop"), frame.title);
    EXPECT_EQ(wxT("ShowProgress Saving shop...|Save|0|-1|0"), frame.calls.front());
}

TEST_F(ProjectSequenceTest, SavingAgainKeepsFilesThatAreNoLongerWritten) {
    ASSERT_EQ(0L, pm->NewProject(true));
    const wxString file = projects.File(wxT("Garden.vlo"));
    ASSERT_EQ(0L, pm->SaveProject(file));
    // The picture of a product deleted since: nothing removes it.
    const wxString stale = projects.File(wxT("Garden_files/images/image0_1_7.jpg"));
    ASSERT_TRUE(WriteFile(stale, "picture"));
    ASSERT_EQ(0L, pm->SaveProject(file));
    EXPECT_TRUE(wxFileExists(stale));
}

TEST_F(ProjectSequenceTest, SavingUnderAMissingFolderFailsAndWritesNothing) {
    ASSERT_EQ(0L, pm->NewProject(true));
    const wxString file = projects.File(wxT("missing/Garden.vlo"));
    EXPECT_EQ(long(RESULT_FAILED), pm->SaveProject(file));
    EXPECT_TRUE(Logged(wxT("ProjectManager::SaveProject()--> Failed when generating the directories ")));
    EXPECT_TRUE(files.calls.empty());
    EXPECT_FALSE(wxDirExists(projects.File(wxT("missing"))));
    EXPECT_TRUE(Store().projectPath.empty());
}

TEST_F(ProjectSequenceTest, AFailedSaveStepStopsTheSaveAndKeepsThePath) {
    struct Case {
        const wchar_t* failing;
        size_t callsMade;
        const wchar_t* message;
    };
    const Case cases[] = {
        {L"SaveProjectFile", 1, L"Failed when calling SaveProjectFile()"},
        {L"SaveProducts", 2, L"Failed when calling SaveProducts()"},
        {L"SaveCategories", 3, L"Failed when calling SaveCategories()"},
        {L"SavePages", 4, L"Failed when Saving pages XML"},
    };
    ASSERT_EQ(0L, pm->NewProject(true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        files.calls.clear();
        files.failing = {c.failing};
        frame.title.clear();
        ClearLog();
        EXPECT_EQ(long(RESULT_FAILED), pm->SaveProject(projects.File(wxT("Garden.vlo"))));
        EXPECT_EQ(c.callsMade, files.calls.size());
        EXPECT_TRUE(Logged(c.message));
        EXPECT_TRUE(Store().projectPath.empty());
        EXPECT_TRUE(frame.title.empty());
    }
}

TEST_F(ProjectSequenceTest, CompanionFolderOfANameWithoutFolderIsInTheWorkingFolder) {
    const wxString previous = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(projects.Path()));
    wxString companion, images;
    const long result = pm->GeneratePaths(wxT("Garden.vlo"), companion, images);
    wxSetWorkingDirectory(previous);
    ASSERT_EQ(0L, result);
    EXPECT_EQ(wxFileName(projects.File(wxT("Garden_files"))).GetFullPath(), companion);
    EXPECT_EQ(companion + wxT("/images"), images);
    EXPECT_TRUE(wxDirExists(images));
}

TEST_F(ProjectSequenceTest, AutoSaveOfAnUnnamedShopGoesToTheTemporaryFolder) {
    ASSERT_EQ(0L, pm->NewProject(true));
    StoreData store = Store();
    store.name = wxT("Garden Shop");
    pm->SetProject(store);
    frame.calls.clear();
    ASSERT_EQ(0L, pm->AutoSaveProject());

    const wxString folder = ConfigVLO::GetInstance()->GetTemporaryDirectory() + wxT("AutoSave_Garden Shop/");
    EXPECT_EQ(folder, pm->GetAutoSaveFolder());
    // The whole shop, pages included, written beside the copy's folder
    // before it takes its place; pictures are named, not copied.
    const wxString writing = ConfigVLO::GetInstance()->GetTemporaryDirectory() + wxT(".AutoSave_Garden Shop.writing/");
    EXPECT_EQ((Calls{wxT("SaveProjectFile ") + writing + wxT("AutoSave.vlo||auto"),
                     wxT("SaveProducts ") + writing + wxT("AutoSave_files|auto"),
                     wxT("SaveCategories ") + writing + wxT("AutoSave_files/categories.xml"),
                     wxT("SavePages ") + writing + wxT("AutoSave_files/pages.xml")}),
              files.calls);
    EXPECT_TRUE(autosave::IsWholeCopy(folder));
    EXPECT_FALSE(wxDirExists(writing));
    EXPECT_FALSE(wxDirExists(folder + wxT("AutoSave_files/images")));
    // The open project is untouched: no path, no title, no progress.
    EXPECT_TRUE(Store().projectPath.empty());
    EXPECT_TRUE(frame.calls.empty());
}

TEST_F(ProjectSequenceTest, AnAutoSaveReplacesOnlyTheCopysOwnFiles) {
    ASSERT_EQ(0L, pm->NewProject(true));
    const wxString file = projects.File(wxT("Garden.vlo"));
    ASSERT_EQ(0L, pm->SaveProject(file));
    ASSERT_EQ(0L, pm->AutoSaveProject());
    const wxString folder = projects.File(wxT("AutoSave_New Shop/"));
    ASSERT_EQ(folder, pm->GetAutoSaveFolder());

    const wxString owners[] = {folder + wxT("notes.txt"), folder + wxT(".hidden"),
                               folder + wxT("AutoSave_files/old.xml"), folder + wxT("kept/inside.txt")};
    ASSERT_TRUE(wxMkdir(folder + wxT("kept")));
    for (const wxString& owned : owners) ASSERT_TRUE(WriteFile(owned, "owner"));
    // Written again, and with a writer that fails: the copy's files are
    // replaced or left, nothing else in its folders is touched.
    ASSERT_EQ(0L, pm->AutoSaveProject());
    files.failing = {wxT("SavePages")};
    EXPECT_EQ(long(RESULT_FAILED), pm->AutoSaveProject());
    EXPECT_TRUE(Logged(wxT("ProjectManager::AutoSaveProject() --> Failed when calling SavePages()")));
    for (const wxString& owned : owners) EXPECT_EQ("owner", ReadFile(owned)) << owned;
    EXPECT_TRUE(wxFileExists(folder + wxT("AutoSave.vlo")));
    // The project's own files are not touched.
    EXPECT_TRUE(wxFileExists(file));
    EXPECT_EQ(file, Store().projectPath);
}

TEST_F(ProjectSequenceTest, ACopyTheShopDidNotWriteIsNeverWrittenOverNorRemoved) {
    // What a run that ended without closing the shop left beside it.
    const wxString earlier = projects.File(wxT("AutoSave_Garden Shop/"));
    ASSERT_TRUE(wxMkdir(earlier));
    ASSERT_TRUE(WriteFile(earlier + wxT("AutoSave.vlo"), "earlier run"));
    ASSERT_EQ(0L, pm->NewProject(true));
    StoreData s = Store();
    s.name = wxT("Garden Shop");
    pm->SetProject(s);
    ASSERT_EQ(0L, pm->SaveProject(projects.File(wxT("Garden.vlo"))));

    // The shop's copies go to the next free folder, again and again.
    const wxString next = projects.File(wxT("AutoSave_Garden Shop_2/"));
    for (int tick = 0; tick < 2; ++tick) {
        ASSERT_EQ(0L, pm->AutoSaveProject());
        EXPECT_EQ(next, pm->GetAutoSaveFolder());
        EXPECT_TRUE(wxFileExists(next + wxT("AutoSave.vlo")));
    }
    EXPECT_EQ("earlier run", ReadFile(earlier + wxT("AutoSave.vlo")));
    pm->RemoveAutoSaveCopies();
    EXPECT_FALSE(wxDirExists(next));
    EXPECT_EQ("earlier run", ReadFile(earlier + wxT("AutoSave.vlo")));

    // Once the shop is opened anew, the copy its last opening left (kept)
    // is taken over by its copies: no run adds a folder.
    ASSERT_EQ(0L, pm->AutoSaveProject());
    ASSERT_TRUE(WriteFile(projects.File(wxT("Garden_files/categories.xml")), "groups"));
    files.onLoadProjectFile = [this] {
        StoreData loaded = Store();
        loaded.name = wxT("Garden Shop");
        pm->SetProject(loaded);
    };
    ASSERT_EQ(0L, pm->LoadProject(projects.File(wxT("Garden.vlo"))));
    EXPECT_EQ(next, pm->GetAutoSaveFolder());
    EXPECT_EQ("earlier run", ReadFile(earlier + wxT("AutoSave.vlo")));
}

// Copies left on purpose (the standing "Don't save", a copy opened and left
// unsaved) are taken over by the same shop's next copies and go once that
// shop is saved; a crash's copy is never written over until it was opened,
// however often it was offered and not opened.
TEST_F(ProjectSequenceTest, KeptCopiesAreTakenOverAndGoWithTheNextSaveACrashsCopyStays) {
    const wxString shop = MakeLoadableProject(wxT("Garden"));
    files.onLoadProjectFile = [this] {
        StoreData loaded = Store();
        loaded.name = wxT("Garden Shop");
        pm->SetProject(loaded);
    };
    const wxString first = projects.File(wxT("AutoSave_Garden Shop/"));
    const wxString second = projects.File(wxT("AutoSave_Garden Shop_2/"));
    // Three runs in a row, each left with "Don't save": one folder.
    for (int run = 0; run < 3; ++run) {
        ASSERT_EQ(0L, pm->LoadProject(shop));
        ASSERT_EQ(0L, pm->AutoSaveProject());
        EXPECT_EQ(first, pm->GetAutoSaveFolder()) << run;
        pm->KeepAutoSaveCopies();
    }
    EXPECT_FALSE(wxDirExists(second));
    EXPECT_TRUE(pm->CopiesToOffer().empty());

    // A run that ends without closing the shop: its copy waits to be offered.
    CopyRegistry::SetSessionForTests(wxT("999999999:1"));
    ASSERT_EQ(0L, pm->LoadProject(shop));
    ASSERT_EQ(0L, pm->AutoSaveProject());
    ASSERT_EQ(first, pm->GetAutoSaveFolder());
    CopyRegistry::SetSessionForTests(wxString());
    ASSERT_EQ(0L, pm->LoadProject(shop));
    ASSERT_EQ(0L, pm->AutoSaveProject());
    EXPECT_EQ(second, pm->GetAutoSaveFolder());
    // Saved: this run's copy goes; the crash's stays, offered at every start
    // (offered and not opened, it is left as it is), and the shop's copies
    // of later runs go beside it, each run kept or saved in turn.
    ASSERT_TRUE(WriteFile(first + wxT("AutoSave_files/categories.xml"), "the crash's groups"));
    for (int start = 0; start < 2; ++start) {
        ASSERT_EQ(0L, pm->SaveProject(shop));
        pm->RemoveAutoSaveCopies();
        EXPECT_FALSE(wxDirExists(second));
        ASSERT_EQ(1u, pm->CopiesToOffer().size()) << start;
        EXPECT_EQ(first, pm->CopiesToOffer()[0].folder);
        ASSERT_EQ(0L, pm->LoadProject(shop));
        ASSERT_EQ(0L, pm->AutoSaveProject());
        EXPECT_EQ(second, pm->GetAutoSaveFolder()) << start;
        pm->KeepAutoSaveCopies();
        EXPECT_EQ("the crash's groups", ReadFile(first + wxT("AutoSave_files/categories.xml"))) << start;
    }
    ASSERT_EQ(0L, pm->SaveProject(shop));
    EXPECT_FALSE(wxDirExists(second));
    // Opened, and the shop opened again without a save: kept, taken over by
    // the shop's next copy, and gone with the next save.
    ASSERT_EQ(0L, pm->LoadProject(first + wxT("AutoSave.vlo")));
    EXPECT_TRUE(pm->CopiesToOffer().empty());
    ASSERT_EQ(0L, pm->LoadProject(shop));
    ASSERT_EQ(0L, pm->AutoSaveProject());
    EXPECT_EQ(first, pm->GetAutoSaveFolder());
    pm->KeepAutoSaveCopies();
    EXPECT_TRUE(wxFileExists(first + wxT("AutoSave.vlo")));
    ASSERT_EQ(0L, pm->SaveProject(shop));
    EXPECT_FALSE(wxDirExists(first));
    EXPECT_TRUE(CopyRegistry().Read().empty());

    // Kept by one run, then saved under another name by the next: the copy
    // beside the old file goes too.
    ASSERT_EQ(0L, pm->LoadProject(shop));
    ASSERT_EQ(0L, pm->AutoSaveProject());
    pm->KeepAutoSaveCopies();
    ASSERT_EQ(0L, pm->LoadProject(shop));
    ASSERT_TRUE(wxMkdir(projects.File(wxT("elsewhere"))));
    ASSERT_EQ(0L, pm->SaveProject(projects.File(wxT("elsewhere/Garden.vlo"))));
    EXPECT_FALSE(wxDirExists(first));
}

TEST_F(ProjectSequenceTest, WhatAnAutoSaveCutOffBeforeItsRenameLeftGoesWithTheCopy) {
    ASSERT_EQ(0L, pm->NewProject(true));
    ASSERT_EQ(0L, pm->SaveProject(projects.File(wxT("Garden.vlo"))));
    ASSERT_EQ(0L, pm->AutoSaveProject());
    const wxString folder = pm->GetAutoSaveFolder();
    // The program killed between the write beside a file and its rename,
    // on several ticks.
    const wxString leftovers[] = {folder + wxT(".AutoSave.vlo.a1B2c3"),
                                  folder + wxT("AutoSave_files/.products.xml.Zx9Yw8"),
                                  folder + wxT("AutoSave_files/.products.xml.q7R6s5"),
                                  folder + wxT("AutoSave_files/.pages.xml.000000")};
    for (const wxString& leftover : leftovers) ASSERT_TRUE(WriteFile(leftover, "half"));
    pm->RemoveAutoSaveCopies();
    EXPECT_FALSE(wxDirExists(folder));

    // A file of the owner's that only looks alike stays.
    ASSERT_EQ(0L, pm->AutoSaveProject());
    ASSERT_EQ(folder, pm->GetAutoSaveFolder());
    const wxString owners = folder + wxT("AutoSave_files/.products.xml.mine.txt");
    ASSERT_TRUE(WriteFile(owners, "owner"));
    ASSERT_TRUE(WriteFile(leftovers[1], "half"));
    pm->RemoveAutoSaveCopies();
    EXPECT_FALSE(wxFileExists(leftovers[1]));
    EXPECT_EQ("owner", ReadFile(owners));
}

TEST_F(ProjectSequenceTest, RemovingTheAutoSavedCopiesTakesEveryCopyOfTheRunAndOnlyWhatItWrote) {
    // Auto-saved unnamed in the temporary folder, then renamed, saved and
    // auto-saved beside the file: two copies of one shop.
    ASSERT_EQ(0L, pm->NewProject(true));
    ASSERT_EQ(0L, pm->AutoSaveProject());
    const wxString inTemp = pm->GetAutoSaveFolder();
    StoreData s = Store();
    s.name = wxT("Garden Shop");
    pm->SetProject(s);
    ASSERT_EQ(0L, pm->SaveProject(projects.File(wxT("Garden.vlo"))));
    ASSERT_EQ(0L, pm->AutoSaveProject());
    const wxString beside = pm->GetAutoSaveFolder();
    ASSERT_EQ(projects.File(wxT("AutoSave_Garden Shop/")), beside);
    ASSERT_TRUE(wxFileExists(inTemp + wxT("AutoSave.vlo")));
    // What the owner put into a copy's folder stays, with that folder.
    ASSERT_TRUE(WriteFile(beside + wxT("notes.txt"), "owner"));
    ASSERT_TRUE(WriteFile(beside + wxT("AutoSave_files/mine.xml"), "owner"));

    pm->RemoveAutoSaveCopies();
    EXPECT_FALSE(wxDirExists(inTemp));
    EXPECT_FALSE(wxFileExists(beside + wxT("AutoSave.vlo")));
    EXPECT_FALSE(wxFileExists(beside + wxT("AutoSave_files/products.xml")));
    EXPECT_FALSE(wxFileExists(beside + wxT("AutoSave_files/categories.xml")));
    EXPECT_TRUE(wxFileExists(beside + wxT("notes.txt")));
    EXPECT_TRUE(wxFileExists(beside + wxT("AutoSave_files/mine.xml")));
    // The project itself is not touched, and removing twice is harmless.
    EXPECT_TRUE(wxFileExists(projects.File(wxT("Garden.vlo"))));
    pm->RemoveAutoSaveCopies();
    EXPECT_TRUE(wxFileExists(beside + wxT("notes.txt")));
}

// A file or folder named after the shop keeps the name as the owner wrote
// it, with only what a Linux file name cannot hold (or what would hide the
// file or read as an option) replaced.
TEST_F(ProjectSequenceTest, FilesAndFoldersNamedAfterTheShopFallBackToTheDefaultName) {
    const struct {
        const wchar_t* name;
        const wchar_t* file;
        const wchar_t* shown;
    } rows[] = {
        {L"Garden Shop", L"Garden Shop", L"Garden Shop"},
        {L"Tienda \u00d1and\u00fa & Caf\u00e9", L"Tienda \u00d1and\u00fa & Caf\u00e9",
         L"Tienda \u00d1and\u00fa & Caf\u00e9"},
        {L"", L"New Shop", L"New Shop"},
        {L"   ", L"New Shop", L"New Shop"},
        {L"\u00e9\u00e8 !", L"\u00e9\u00e8 !", L"\u00e9\u00e8 !"},
        {L"Caf\u00e9 4", L"Caf\u00e9 4", L"Caf\u00e9 4"},
        {L"  Pots/Pans\\Lids  ", L"Pots_Pans_Lids", L"  Pots/Pans\\Lids  "},
        {L"Tab\there", L"Tab_here", L"Tab\there"},
        {L".hidden", L"hidden", L".hidden"},
        {L"--option", L"option", L"--option"},
        {L"/", L"New Shop", L"/"},
        {L"\u65e5\u672c\u306e\u5e97 \U0001F33B", L"\u65e5\u672c\u306e\u5e97 \U0001F33B",
         L"\u65e5\u672c\u306e\u5e97 \U0001F33B"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(wxString(row.file), ShopFileName(row.name)) << wxString(row.name);
        EXPECT_EQ(wxString(row.shown), ShopShownName(row.name)) << wxString(row.name);
    }
    // The auto-saved copy of a shop without a name.
    ASSERT_EQ(0L, pm->NewProject(true));
    StoreData s = Store();
    s.name.clear();
    pm->SetProject(s);
    EXPECT_EQ(ConfigVLO::GetInstance()->GetTemporaryDirectory() + wxT("AutoSave_New Shop/"), pm->GetAutoSaveFolder());
    // A long name is cut at a character's end, short enough for a prefix and
    // a suffix in a file name of at most 255 bytes.
    const wxString longName(wxUniChar(0x00d1), 300);
    const wxString cut = ShopFileName(longName);
    EXPECT_LE(strlen(cut.utf8_str()), 180u);
    EXPECT_GE(strlen(cut.utf8_str()), 178u);
    EXPECT_EQ(wxString(wxUniChar(0x00d1), cut.length()), cut);
}

TEST_F(ProjectSequenceTest, LoadReadsGroupsPagesProjectFileInThatOrder) {
    const wxString file = MakeLoadableProject(wxT("Garden"));
    const wxString companion = projects.File(wxT("Garden_files"));
    ASSERT_TRUE(WriteFile(companion + wxT("/pages.xml"), "pages"));
    files.onLoadProjectFile = [this] {
        StoreData s = Store();
        s.name = wxT("Garden Shop");
        s.applicationVersion = wxT("3.5.2357");
        pm->SetProject(s);
    };
    CUndoRedoManager::GetInstance()->EnableRegisterActions(true);
    ASSERT_EQ(0L, pm->LoadProject(file));

    EXPECT_EQ((Calls{wxT("LoadCategories ") + companion + wxT("/categories.xml"),
                     wxT("LoadPages ") + companion + wxT("/pages.xml"), wxT("LoadProjectFile ") + file}),
              files.calls);
    EXPECT_EQ(wxT("ShowMainTabs"), frame.calls.front());
    EXPECT_EQ(wxT("SetUpInterfaceForLoad"), frame.calls.back());
    EXPECT_EQ(wxT("Tambrel Vostrell - Garden Shop"), frame.title);
    EXPECT_TRUE(catalogue.Called(wxT("ConvertProductsProject")));
    EXPECT_TRUE(catalogue.Called(wxT("ConvertCategoriesProject")));
    EXPECT_FALSE(catalogue.Called(wxT("CreateDefaultPages")));
    EXPECT_EQ(file, Store().projectPath);
    EXPECT_TRUE(Recording());
}

TEST_F(ProjectSequenceTest, LoadWithoutPagesFileSucceedsWithoutPages) {
    const wxString file = MakeLoadableProject(wxT("Garden"));
    files.onLoadProjectFile = [this] {
        StoreData s = Store();
        s.applicationVersion = wxT("3.5.2357");
        pm->SetProject(s);
    };
    ASSERT_EQ(0L, pm->LoadProject(file));
    EXPECT_EQ((std::vector<wxString>{wxT("LoadCategories"), wxT("LoadProjectFile")}), files.Names());
    EXPECT_FALSE(catalogue.Called(wxT("CreateDefaultPages")));
}

TEST_F(ProjectSequenceTest, LoadWithoutGroupsFileFailsAfterMakingTheFolders) {
    const wxString file = projects.File(wxT("Garden.vlo"));
    ASSERT_TRUE(WriteFile(file, "project"));
    EXPECT_EQ(long(RESULT_FAILED), pm->LoadProject(file));
    EXPECT_TRUE(Logged(wxT("Failed when calling LoadCategories()")));
    EXPECT_TRUE(wxDirExists(projects.File(wxT("Garden_files/images"))));
    EXPECT_FALSE(Recording());
    EXPECT_TRUE(Store().projectPath.empty());
}

TEST_F(ProjectSequenceTest, AutoSavedCopyLoadsWithItsPagesAndAnOlderOneWithout) {
    ASSERT_EQ(0L, pm->NewProject(true));
    StoreData s = Store();
    s.name = wxT("Garden Shop");
    pm->SetProject(s);
    ASSERT_EQ(0L, pm->AutoSaveProject());
    const wxString folder = pm->GetAutoSaveFolder();
    const wxString copy = folder + wxT("AutoSave.vlo");
    files.onLoadProjectFile = [this] {
        StoreData loaded = Store();
        loaded.applicationVersion = wxT("3.5.2357");
        pm->SetProject(loaded);
    };
    files.calls.clear();
    ASSERT_EQ(0L, pm->LoadProject(copy));
    EXPECT_EQ((std::vector<wxString>{wxT("LoadCategories"), wxT("LoadPages"), wxT("LoadProjectFile")}), files.Names());
    EXPECT_EQ(copy, Store().projectPath);
    // A copy written before copies held the pages loads without them.
    ASSERT_TRUE(wxRemoveFile(folder + wxT("AutoSave_files/pages.xml")));
    files.calls.clear();
    ASSERT_EQ(0L, pm->LoadProject(copy));
    EXPECT_EQ((std::vector<wxString>{wxT("LoadCategories"), wxT("LoadProjectFile")}), files.Names());
}

TEST_F(ProjectSequenceTest, TheCopyAShopIsOpenedFromGoesOnlyOnceTheShopIsSavedElsewhere) {
    ASSERT_EQ(0L, pm->NewProject(true));
    StoreData s = Store();
    s.name = wxT("Garden Shop");
    pm->SetProject(s);
    ASSERT_EQ(0L, pm->SaveProject(projects.File(wxT("Garden.vlo"))));
    ASSERT_EQ(0L, pm->AutoSaveProject());
    const wxString copyFolder = projects.File(wxT("AutoSave_Garden Shop/"));
    const wxString copy = copyFolder + wxT("AutoSave.vlo");
    ASSERT_TRUE(wxFileExists(copy));
    files.onLoadProjectFile = [this] {
        StoreData loaded = Store();
        loaded.name = wxT("Garden Shop");
        loaded.applicationVersion = wxT("3.5.2357");
        pm->SetProject(loaded);
    };

    // Left for the copy it made: the copy being opened stays.
    pm->RemoveAutoSaveCopies(copy);
    ASSERT_TRUE(wxFileExists(copy));
    ASSERT_EQ(0L, pm->LoadProject(copy));
    // Opened from the copy, the shop is auto-saved where the shop's copies
    // go, beside its file, in a folder of its own: neither into nor over the
    // copy open now. Left unsaved, only that one goes.
    ASSERT_TRUE(WriteFile(copyFolder + wxT("AutoSave_files/categories.xml"), "the copy's groups"));
    ASSERT_EQ(0L, pm->AutoSaveProject());
    const wxString beside = projects.File(wxT("AutoSave_Garden Shop_2/"));
    ASSERT_EQ(beside, pm->GetAutoSaveFolder());
    ASSERT_TRUE(wxFileExists(beside + wxT("AutoSave.vlo")));
    EXPECT_FALSE(wxDirExists(copyFolder + wxT("AutoSave_Garden Shop")));
    EXPECT_EQ("the copy's groups", ReadFile(copyFolder + wxT("AutoSave_files/categories.xml")));
    EXPECT_EQ(projects.File(wxT("Garden.vlo")), autosave::ReadOrigin(beside));
    pm->RemoveAutoSaveCopies();
    EXPECT_FALSE(wxDirExists(beside));
    EXPECT_TRUE(wxFileExists(copy));
    EXPECT_TRUE(wxFileExists(copyFolder + wxT("AutoSave_files/pages.xml")));

    // Saved over the copy, the copy has become the shop's file: it stays.
    ASSERT_EQ(0L, pm->LoadProject(copy));
    ASSERT_EQ(0L, pm->SaveProject(copy));
    pm->RemoveAutoSaveCopies();
    EXPECT_TRUE(wxFileExists(copy));

    // Saved under the shop's own name, the copy it was opened from has
    // nothing left to keep.
    ASSERT_EQ(0L, pm->LoadProject(copy));
    ASSERT_TRUE(WriteFile(copyFolder + wxT("notes.txt"), "owner"));
    ASSERT_EQ(0L, pm->SaveProject(projects.File(wxT("Garden.vlo"))));
    pm->RemoveAutoSaveCopies();
    EXPECT_FALSE(wxFileExists(copy));
    for (const wchar_t* name : {L"categories.xml", L"products.xml", L"pages.xml"})
        EXPECT_FALSE(wxFileExists(copyFolder + wxT("AutoSave_files/") + name)) << name;
    EXPECT_EQ("owner", ReadFile(copyFolder + wxT("notes.txt")));
    EXPECT_TRUE(wxFileExists(projects.File(wxT("Garden.vlo"))));
}

TEST_F(ProjectSequenceTest, TheCopiesOfAnOpenedCopyOfAShopNeverSavedGoBesideItInTheTemporaryFolder) {
    ASSERT_EQ(0L, pm->NewProject(true));
    StoreData s = Store();
    s.name = wxT("Garden Shop");
    pm->SetProject(s);
    ASSERT_EQ(0L, pm->AutoSaveProject());
    const wxString temporary = ConfigVLO::GetInstance()->GetTemporaryDirectory();
    const wxString copyFolder = temporary + wxT("AutoSave_Garden Shop/");
    ASSERT_EQ(copyFolder, pm->GetAutoSaveFolder());
    files.onLoadProjectFile = [this] {
        StoreData loaded = Store();
        loaded.name = wxT("Garden Shop");
        pm->SetProject(loaded);
    };
    pm->RemoveAutoSaveCopies(copyFolder + wxT("AutoSave.vlo"));
    ASSERT_EQ(0L, pm->LoadProject(copyFolder + wxT("AutoSave.vlo")));
    ASSERT_TRUE(pm->IsOpenShopACopy());
    ASSERT_TRUE(WriteFile(copyFolder + wxT("AutoSave_files/categories.xml"), "the copy's groups"));
    ASSERT_EQ(0L, pm->AutoSaveProject());
    EXPECT_EQ(temporary + wxT("AutoSave_Garden Shop_2/"), pm->GetAutoSaveFolder());
    EXPECT_FALSE(wxDirExists(copyFolder + wxT("AutoSave_Garden Shop")));
    EXPECT_EQ("the copy's groups", ReadFile(copyFolder + wxT("AutoSave_files/categories.xml")));
}

// Where the copies of an opened copy go, by the shop it was made from: the
// shop's own place, never into the copy nor over it.
TEST_F(ProjectSequenceTest, TheCopiesOfAnOpenedCopyGoWhereTheShopsGo) {
    const wxString temporary = ConfigVLO::GetInstance()->GetTemporaryDirectory();
    const wxString copyFolder = projects.File(wxT("kept/AutoSave_Garden Shop/"));
    struct Case {
        const char* name;
        wxString origin;
        wxString copies;
    };
    const Case cases[] = {
        {"saved shop: beside its file", projects.File(wxT("Garden.vlo")), projects.File(wxT("AutoSave_Garden Shop/"))},
        {"never saved: the temporary folder", wxString(), temporary + wxT("AutoSave_Garden Shop/")},
        {"the shop's folder gone: beside the copy", projects.File(wxT("gone/Garden.vlo")),
         projects.File(wxT("kept/AutoSave_Garden Shop_2/"))},
    };
    ASSERT_TRUE(wxFileName::Mkdir(copyFolder + wxT("AutoSave_files"), 0700, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(WriteFile(copyFolder + wxT("AutoSave.vlo"), "project"));
    for (const wchar_t* document : {L"categories.xml", L"products.xml", L"pages.xml"})
        ASSERT_TRUE(WriteFile(copyFolder + wxT("AutoSave_files/") + document, "the copy's"));
    files.onLoadProjectFile = [this] {
        StoreData loaded = Store();
        loaded.name = wxT("Garden Shop");
        pm->SetProject(loaded);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(autosave::WriteOrigin(copyFolder, c.origin));
        ASSERT_EQ(0L, pm->LoadProject(copyFolder + wxT("AutoSave.vlo")));
        ASSERT_EQ(0L, pm->AutoSaveProject());
        EXPECT_EQ(c.copies, pm->GetAutoSaveFolder());
        EXPECT_TRUE(wxFileExists(c.copies + wxT("AutoSave.vlo")));
        EXPECT_FALSE(wxDirExists(copyFolder + wxT("AutoSave_Garden Shop")));
        EXPECT_EQ("the copy's", ReadFile(copyFolder + wxT("AutoSave_files/categories.xml")));
        pm->RemoveAutoSaveCopies();
        EXPECT_FALSE(wxDirExists(c.copies));
    }
}

TEST_F(ProjectSequenceTest, LoadStepsThatFailReportTheirStep) {
    struct Case {
        const wchar_t* failing;
        const wchar_t* message;
    };
    const Case cases[] = {
        {L"LoadPages", L"Failed when calling LoadPages() "},
        {L"LoadProjectFile", L"Failed when calling LoadProjectFile() "},
        {L"ConvertProductsProject", L"Failed when calling ConvertProject() "},
    };
    const wxString file = MakeLoadableProject(wxT("Garden"));
    ASSERT_TRUE(WriteFile(projects.File(wxT("Garden_files/pages.xml")), "pages"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        files.failing.clear();
        catalogue.failing.clear();
        files.failing.insert(c.failing);
        catalogue.failing.insert(c.failing);
        ClearLog();
        EXPECT_EQ(long(RESULT_FAILED), pm->LoadProject(file));
        EXPECT_TRUE(Logged(c.message));
        EXPECT_FALSE(Recording());
    }
}

TEST_F(ProjectSequenceTest, NewShopAndOlderProjectOverTheModelsManagers) {
    pm->SetCatalogue(nullptr);  // the model's own managers
    CategoryData group;
    group.label = wxT("Roses");
    group.labelIsSet = true;
    ASSERT_EQ(0L, CCategoriesManager::GetInstance()->OnLoadCategory(5, group));
    ASSERT_EQ(0L, pm->NewProject(true));
    int32_t groups = -1;
    CCategoriesManager::GetInstance()->GetNumCategories(groups);
    EXPECT_EQ(0, groups);
    PagesOrder order;
    CPagesManager::GetInstance()->GetOrderedPages(order);
    EXPECT_EQ(3u, order.size());

    // An older project: one group with one product on the default shipping.
    ASSERT_EQ(0L, CCategoriesManager::GetInstance()->OnLoadCategory(5, group));
    ProductData rose;
    rose.mainHeader = wxT("Rose");
    rose.mainHeaderIsSet = true;
    rose.defaultShipping = true;
    ASSERT_EQ(0L, CProductManager::GetInstance()->AddProduct(5, 1, rose));
    StoreData store = Store();
    store.applicationVersion = wxT("3.0.0");
    store.homeText = wxT("<p>Welcome</p>");
    store.defaultShipProd = 450;
    store.defaultHandProd = 25;
    pm->SetProject(store);
    ASSERT_EQ(0L, pm->BackwardsProjectConsistency());
    ProductStore products;
    ASSERT_EQ(0L, CProductManager::GetInstance()->GetAllProducts(products));
    const ProductData& completed = products[5][1];
    EXPECT_EQ(450, completed.shipping);
    EXPECT_EQ(25, completed.handling);
    EXPECT_EQ(wxT("Rose"), completed.metaDescription);
    EXPECT_NE(0, completed.flags & PRODUCT_FLAG_UPLOAD);
    CategoryData stored;
    ASSERT_EQ(0L, CCategoriesManager::GetInstance()->GetCategory(5, stored));
    EXPECT_EQ(wxT("Roses"), stored.metaKeywords);
    PageData home(PAGE_TYPE_HOME, wxString(), wxString(), wxString(), wxString(), wxString());
    ASSERT_EQ(0L, CPagesManager::GetInstance()->GetPageById(1, home));
    EXPECT_EQ(wxT("<p>Welcome</p>"), home.content);
    EXPECT_EQ(wxT("<p>Welcome</p>"), frame.pageContents[1]);
}

TEST(ProjectManagerLifecycle, OperationsRefuseBeforeInit) {
    ProjectManager* manager = ProjectManager::GetInstance();
    ASSERT_FALSE(manager->IsInitialized());
    wxString companion, images;
    StoreData store;
    EXPECT_EQ(long(RESULT_NOT_INITIALIZED), manager->LoadProject(wxT("/x.vlo")));
    EXPECT_EQ(long(RESULT_NOT_INITIALIZED), manager->SaveProject(wxT("/x.vlo")));
    EXPECT_EQ(long(RESULT_NOT_INITIALIZED), manager->AutoSaveProject());
    EXPECT_EQ(long(RESULT_NOT_INITIALIZED), manager->GeneratePaths(wxT("/x.vlo"), companion, images));
    EXPECT_EQ(long(RESULT_NOT_INITIALIZED), manager->GetProject(store));
    EXPECT_EQ(long(RESULT_NOT_INITIALIZED), manager->SetTaxValue(wxT("a"), wxT("b"), ZeroRate()));
    EXPECT_EQ(long(RESULT_NOT_INITIALIZED), manager->LoadLocationsFromFolder());
    EXPECT_EQ(long(RESULT_NOT_INITIALIZED), manager->ExportToXLS(wxT("/no-such-folder/x.xls")));
    delete manager;
    EXPECT_FALSE(ProjectManager::GetInstance()->IsInitialized());  // a fresh one
    delete ProjectManager::GetInstance();
}

// The start-up choice: the command line's project when its file exists,
// else (without arguments) the most recent project when that setting is on,
// else a new shop.
class StartUpChoiceTest : public ProjectFixture {};

TEST_F(StartUpChoiceTest, Table) {
    const wxString recent = MakeLoadableProject(wxT("Recent"));
    const wxString broken = projects.File(wxT("Broken.vlo"));  // no groups file
    ASSERT_TRUE(WriteFile(broken, "project"));
    const wxString given = MakeLoadableProject(wxT("Given"));
    const wxString missing = projects.File(wxT("Missing.vlo"));

    struct Case {
        const char* name;
        std::vector<wxString> arguments;
        bool loadLast;
        wxString recentProject;
        wxString opened;  // empty: a new shop
        bool loggedFailure;
        wxString workingFolder;  // empty: where the test runs
    };
    const Case cases[] = {
        {"recent project reopened", {wxT("vostrell")}, true, recent, recent, false, wxString()},
        {"setting off", {wxT("vostrell")}, false, recent, wxString(), false, wxString()},
        {"recent project fails", {wxT("vostrell")}, true, broken, wxString(), true, wxString()},
        {"argument opened", {wxT("vostrell"), given}, false, recent, given, false, wxString()},
        {"missing argument, recent not tried", {wxT("vostrell"), missing}, true, recent, wxString(), false,
         wxString()},
        {"folder argument", {wxT("vostrell"), projects.Path()}, true, recent, wxString(), false, wxString()},
        {"argument relative to where it was typed", {wxT("vostrell"), wxT("Given.vlo")}, false, recent, given, false,
         projects.Path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigVLO* config = ConfigVLO::GetInstance();
        ASSERT_TRUE(config->SetGeneralSettings(true, c.loadLast, true, 120000, wxT(""), wxT("")));
        ASSERT_TRUE(config->AddRecentProject(wxT("Shop"), c.recentProject));
        pm->SetProject(StoreData());
        files.calls.clear();
        ClearLog();
        wxArrayString arguments;
        for (const wxString& a : c.arguments) arguments.Add(a);

        const wxString testFolder = wxGetCwd();
        if (!c.workingFolder.empty()) {
            ASSERT_TRUE(wxSetWorkingDirectory(c.workingFolder));
        }
        EXPECT_EQ(0L, pm->LoadOrNewManagement(arguments));
        ASSERT_TRUE(wxSetWorkingDirectory(testFolder));
        const StoreData store = Store();
        EXPECT_EQ(c.opened, store.projectPath);
        if (c.opened.empty()) {
            EXPECT_EQ(wxT("New Shop"), store.name);
        }
        EXPECT_EQ(c.loggedFailure, Logged(wxT("CInterfaz::LoadOrNewManagement Failed when loading last shop: ")));
        if (c.arguments.size() > 1) {
            EXPECT_TRUE(Logged(c.arguments[1] + wxT(" Number agruments: 2")));
        }
        EXPECT_TRUE(Recording());
    }
}

}  // namespace
