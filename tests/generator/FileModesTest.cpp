// The modes of what a generation and later saves write. The product
// pictures are written on several threads; a copy that set the process's
// umask to 0 for a moment left the site (the payment data file included) and
// later project saves world-writable.
#include "GeneratorFixture.h"

#include "foundation/FileCopy.h"
#include "generator/XSLTTransform.h"
#include "model/LanguageManager.h"
#include "project/ProjectManager.h"
#include "project/StyleManager.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <sys/stat.h>

using namespace vostrell;
using namespace vostrell::test;

namespace {

mode_t ModeOf(const wxString& path) {
    struct stat st;
    if (lstat(path.fn_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// Every entry below root whose mode is not the expected one, as
// "path 0666" lines; empty when all are right.
wxString WrongModes(const wxString& root, mode_t fileMode, mode_t folderMode, size_t& files) {
    wxString wrong;
    wxDir dir(root);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name)) {
        const wxString path = root + wxT("/") + name;
        const bool folder = wxDirExists(path);
        const mode_t mode = ModeOf(path);
        if (mode != (folder ? folderMode : fileMode)) wrong += wxString::Format(wxT("%s %04o\n"), path, unsigned(mode));
        if (folder) wrong += WrongModes(path, fileMode, folderMode, files);
        else ++files;
    }
    return wrong;
}

class FileModesTest : public GeneratorFixture {
protected:
    void ChooseServices(CoreServiceProviders& providers) override {
        providers.styleManager = [] { return StyleManager::GetInstance(); };
        providers.xsltTransform = [] { return CXSLTTransform::GetInstance(); };
    }
    void SetUp() override {
        m_umask = umask(022);
        GeneratorFixture::SetUp();
        if (HasFatalFailure()) return;
        web->SetGenerationStages(nullptr);
        CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), wxT("English"), &frame);
    }
    void TearDown() override {
        GeneratorFixture::TearDown();
        umask(m_umask);
    }

private:
    mode_t m_umask = 022;
};

TEST_F(FileModesTest, ExportWithManyPicturesAndLaterSavesFollowTheUmask) {
    ASSERT_TRUE(LoadGardenShop()) << LogText();
    SetShopStyle(wxT("Meadow"));
    // Pictures the owner keeps writable for everyone: their copies in the
    // site still follow the umask, not the source.
    const wxString images = work.File(wxT("garden/Garden Shop_files/images"));
    wxDir dir(images);
    wxString name;
    int pictures = 0;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name), ++pictures)
        chmod((images + wxT("/") + name).fn_str(), 0666);
    ASSERT_GE(pictures, 8);

    const wxString target = work.File(wxT("export"));
    ASSERT_TRUE(wxFileName::Mkdir(target, 0755));
    ASSERT_EQ(0L, web->ExportShop(false, target)) << LogText();
    const wxString site = web->GetLastSite();
    ASSERT_TRUE(wxFileExists(site + wxT("/tbdata/data/data.php")));
    EXPECT_EQ(mode_t(022), CurrentUmask());

    size_t files = 0;
    EXPECT_EQ(wxString(), WrongModes(site, 0644, 0755, files));
    EXPECT_GT(files, size_t(40));
    // The generator's own folders stay private.
    const wxString own = web->GetGeneratorFolder();
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(mode_t(0700), ModeOf(own));
    EXPECT_EQ(mode_t(0700), ModeOf(wxFileName(own).GetPath()));

    // A save afterwards in the same run.
    const wxString saved = work.File(wxT("saved"));
    ASSERT_TRUE(wxFileName::Mkdir(saved, 0755));
    ASSERT_EQ(0L, ProjectManager::GetInstance()->SaveProject(saved + wxT("/Garden Shop.vlo"))) << LogText();
    files = 0;
    EXPECT_EQ(wxString(), WrongModes(saved, 0644, 0755, files));
    EXPECT_GT(files, size_t(5));
}

}  // namespace
