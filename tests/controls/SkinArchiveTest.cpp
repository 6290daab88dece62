// Reading skins out of an archive: which folders are skins, which files a
// skin has, picture types, and the toolkit's file-system handlers.
#include "SkinFixture.h"

#include <gtest/gtest.h>
#include <wx/filesys.h>

#include <memory>

namespace vostrell {
namespace test {
namespace {

class SkinArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_dir.File(wxT("Vostrell.dat"));
        ASSERT_TRUE(SkinZip()
                        .Dir(wxT("Skins/"))
                        .Dir(wxT("Skins/Default/"))
                        .File(wxT("Skins/Default/red.png"), PngOf(*wxRED, 5, 3))
                        .File(wxT("Skins/Default/upper.PNG"), PngOf(*wxGREEN))
                        .File(wxT("Skins/Default/broken.png"), "this is no picture")
                        .File(wxT("Skins/Default/notes.txt"), "notes")
                        .File(wxT("Skins/Default/noextension"), PngOf(*wxBLUE))
                        .Dir(wxT("Skins/Default/parts/"))
                        .File(wxT("Skins/Default/parts/deep.png"), PngOf(*wxBLUE))
                        .Dir(wxT("Skins/Blue/"))
                        .File(wxT("Skins/Blue/red.png"), PngOf(*wxBLUE))
                        .File(wxT("Skins/DefaultCopy/copy.png"), PngOf(*wxBLUE))
                        .Dir(wxT("Other/"))
                        .File(wxT("Other/Skins/Default/elsewhere.png"), PngOf(*wxBLUE))
                        .Write(m_path));
    }
    void TearDown() override { CSkinArchive::DeleteInstance(); }

    TempDir m_dir;
    wxString m_path;
};

TEST_F(SkinArchiveTest, SkinsAreTheFoldersDirectlyBelowTheSkinsFolder) {
    CSkinArchive* archive = CSkinArchive::GetInstance();
    std::vector<wxString> names{wxT("stale")};
    EXPECT_FALSE(archive->ListSkins(names)) << "nothing is open yet";

    ASSERT_TRUE(archive->Open(m_path, wxT("Skins")));
    ASSERT_TRUE(archive->ListSkins(names));
    // Archive order; "parts" belongs to Default and DefaultCopy has no
    // directory entry of its own.
    EXPECT_EQ((std::vector<wxString>{wxT("Default"), wxT("Blue")}), names);

    // Without directory entries an archive has no skins.
    const wxString flat = m_dir.File(wxT("flat.dat"));
    ASSERT_TRUE(SkinZip().File(wxT("Skins/Default/red.png"), PngOf(*wxRED)).Write(flat));
    ASSERT_TRUE(archive->Open(flat, wxT("Skins")));
    ASSERT_TRUE(archive->ListSkins(names));
    EXPECT_TRUE(names.empty());
}

TEST_F(SkinArchiveTest, ASkinsFilesAreThoseDirectlyInItsFolder) {
    CSkinArchive* archive = CSkinArchive::GetInstance();
    std::vector<wxString> names;
    EXPECT_FALSE(archive->ListSkinFiles(wxT("Default"), names));
    ASSERT_TRUE(archive->Open(m_path, wxT("Skins")));

    ASSERT_TRUE(archive->ListSkinFiles(wxT("Default"), names));
    EXPECT_EQ((std::vector<wxString>{wxT("red.png"), wxT("upper.PNG"), wxT("broken.png"),
                                     wxT("notes.txt"), wxT("noextension")}),
              names);
    ASSERT_TRUE(archive->ListSkinFiles(wxT("Blue"), names));
    EXPECT_EQ((std::vector<wxString>{wxT("red.png")}), names);
    ASSERT_TRUE(archive->ListSkinFiles(wxT("Missing"), names));
    EXPECT_TRUE(names.empty());
}

TEST_F(SkinArchiveTest, PictureTypeFollowsTheExtensionInAnyCase) {
    CSkinArchive* archive = CSkinArchive::GetInstance();
    const struct {
        const wchar_t* name;
        bool known;
        wxBitmapType type;
    } cases[] = {
        {L"a.png", true, wxBITMAP_TYPE_PNG},   {L"a.PNG", true, wxBITMAP_TYPE_PNG},
        {L"a.Jpg", true, wxBITMAP_TYPE_JPEG},  {L"a.jpeg", true, wxBITMAP_TYPE_JPEG},
        {L"a.bmp", true, wxBITMAP_TYPE_BMP},   {L"a.gif", true, wxBITMAP_TYPE_GIF},
        {L"a.tga", true, wxBITMAP_TYPE_TGA},   {L"a.xpm", true, wxBITMAP_TYPE_XPM},
        {L"a.ico", true, wxBITMAP_TYPE_ICO},   {L"my.skin.png", true, wxBITMAP_TYPE_PNG},
        {L"a.txt", false, wxBITMAP_TYPE_INVALID}, {L"png", false, wxBITMAP_TYPE_INVALID},
        {L"a.", false, wxBITMAP_TYPE_INVALID},
    };
    for (const auto& c : cases) {
        wxBitmapType type = wxBITMAP_TYPE_INVALID;
        EXPECT_EQ(c.known, archive->GetBitmapType(c.name, type)) << c.name;
        EXPECT_EQ(c.type, type) << c.name;
    }
}

TEST_F(SkinArchiveTest, LoadsPicturesAndTellsAFileThatIsNoPicture) {
    CSkinArchive* archive = CSkinArchive::GetInstance();
    wxBitmap picture(2, 2);
    EXPECT_FALSE(archive->LoadImage(wxT("Default"), wxT("red.png"), picture));
    ASSERT_TRUE(archive->Open(m_path, wxT("Skins")));

    ASSERT_TRUE(archive->LoadImage(wxT("Default"), wxT("red.png"), picture));
    EXPECT_EQ(wxSize(5, 3), picture.GetSize());
    EXPECT_EQ(*wxRED, ColourOf(picture));
    ASSERT_TRUE(archive->LoadImage(wxT("Blue"), wxT("red.png"), picture));
    EXPECT_EQ(*wxBLUE, ColourOf(picture));
    ASSERT_TRUE(archive->LoadImage(wxT("Default"), wxT("upper.PNG"), picture));
    EXPECT_EQ(*wxGREEN, ColourOf(picture));

    // Opened but not decodable: true with an empty picture.
    EXPECT_TRUE(archive->LoadImage(wxT("Default"), wxT("broken.png"), picture));
    EXPECT_FALSE(picture.IsOk());
    // Missing, of an unknown type, or not in that skin's own folder.
    picture = wxBitmap(2, 2);
    EXPECT_FALSE(archive->LoadImage(wxT("Default"), wxT("absent.png"), picture));
    EXPECT_FALSE(picture.IsOk());
    EXPECT_FALSE(archive->LoadImage(wxT("Default"), wxT("notes.txt"), picture));
    EXPECT_FALSE(archive->LoadImage(wxT("Default"), wxT("noextension"), picture));
    EXPECT_FALSE(archive->LoadImage(wxT("Blue"), wxT("upper.PNG"), picture));
}

TEST_F(SkinArchiveTest, OpeningNeedsAnArchiveFile) {
    CSkinArchive* archive = CSkinArchive::GetInstance();
    EXPECT_FALSE(archive->Open(m_dir.File(wxT("missing.dat")), wxT("Skins")));
    EXPECT_FALSE(archive->IsOpen());
    EXPECT_FALSE(archive->Open(m_dir.Path(), wxT("Skins"))) << "a folder is no archive";
    EXPECT_FALSE(archive->Open(wxString(), wxT("Skins")));
    ASSERT_TRUE(archive->Open(m_path, wxT("Skins")));
    EXPECT_TRUE(archive->IsOpen());
    EXPECT_EQ(m_path, archive->GetArchivePath());
    // A failed open leaves nothing open.
    EXPECT_FALSE(archive->Open(m_dir.File(wxT("missing.dat")), wxT("Skins")));
    std::vector<wxString> names;
    EXPECT_FALSE(archive->ListSkins(names));
}

// A handler that another part of the program registered.
class OtherHandler : public wxFileSystemHandler {
public:
    bool CanOpen(const wxString& location) override { return GetProtocol(location) == wxT("other"); }
    wxFSFile* OpenFile(wxFileSystem&, const wxString&) override { return nullptr; }
};

TEST_F(SkinArchiveTest, OpeningAndClosingLeavesOtherFileSystemHandlersAlone) {
    OtherHandler* other = new OtherHandler;
    wxFileSystem::AddHandler(other);

    for (int round = 0; round < 2; ++round) {
        CSkinArchive* archive = CSkinArchive::GetInstance();
        ASSERT_TRUE(archive->Open(m_path, wxT("Skins")));
        ASSERT_TRUE(archive->Open(m_path, wxT("Skins")));
        wxBitmap picture;
        EXPECT_TRUE(archive->LoadImage(wxT("Default"), wxT("red.png"), picture));
        CSkinArchive::DeleteInstance();
    }
    EXPECT_TRUE(wxFileSystem::HasHandlerForPath(wxT("other:thing")));
    // Other code still opens archive locations through its own file system.
    wxFileSystem files;
    std::unique_ptr<wxFSFile> file(
        files.OpenFile(m_path + wxT("#zip:Skins/Default/red.png"), wxFS_READ));
    EXPECT_TRUE(file != nullptr);

    EXPECT_EQ(other, wxFileSystem::RemoveHandler(other));
    delete other;
}

}  // namespace
}  // namespace test
}  // namespace vostrell
