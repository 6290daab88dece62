// The data archive the build packs: every picture the windows ask for is in
// it, decodes, and has the size its window is laid out for; the folders the
// generator unpacks exist; entries are named the way the program reads them.
#include "SkinPictureNames.h"
#include "foundation/ArchiveHelpers.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <map>
#include <memory>
#include <set>

namespace vostrell {
namespace test {
namespace {

wxString ArchivePath() { return DataDir() + wxT("/Vostrell.dat"); }

// Every entry of the archive: name (as stored) to whether it is a folder.
std::map<wxString, bool> Entries() {
    std::map<wxString, bool> entries;
    wxLogNull quiet;
    wxFFileInputStream file(ArchivePath());
    if (!file.IsOk()) return entries;
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        wxString name = entry->GetName(wxPATH_UNIX);
        while (name.EndsWith(wxT("/"))) name.RemoveLast();
        entries[name + (entry->IsDir() ? wxT("/") : wxT(""))] = entry->IsDir();
    }
    return entries;
}

// Reads a picture the way the windows do (the entry name may use '\').
bool Picture(const wxString& entry, wxImage& image) {
    return LoadBitmapFromZip(ArchivePath(), entry, wxBITMAP_TYPE_PNG, image) && image.IsOk();
}

struct Sized {
    const wchar_t* name;
    int width, height;
};

class DataArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(wxFileName::FileExists(ArchivePath())) << ArchivePath();
    }
};

TEST_F(DataArchiveTest, EntriesUseSlashesAndEveryFolderHasItsDirectoryEntry) {
    const auto entries = Entries();
    ASSERT_FALSE(entries.empty());
    for (const auto& item : entries) {
        EXPECT_EQ(wxNOT_FOUND, item.first.Find(wxT('\\'))) << item.first;
        EXPECT_FALSE(item.first.StartsWith(wxT("/")) || item.first.StartsWith(wxT("./"))) << item.first;
        EXPECT_FALSE(item.first.AfterLast(wxT('/')) == wxT(".keep")) << item.first;
        // The folder of every entry is an entry of its own.
        const wxString trimmed = item.first.EndsWith(wxT("/")) ? item.first.BeforeLast(wxT('/')) : item.first;
        if (trimmed.Find(wxT('/')) != wxNOT_FOUND) {
            EXPECT_EQ(1u, entries.count(trimmed.BeforeLast(wxT('/')) + wxT("/"))) << item.first;
        }
    }
    // Skins are found by their directory entries; the generator unpacks
    // these folders into every shop it makes.
    for (const wxChar* folder :
         {wxT("Skins/"), wxT("Skins/Default/"), wxT("Skins/Graphite/"), wxT("StaticImages/"),
          wxT("images/"), wxT("php/"), wxT("js/"), wxT("Root/"), wxT("DataGen/"), wxT("TemplateGen/"),
          wxT("ppwpsfiles/"), wxT("authfiles/"), wxT("server_lang/de/"), wxT("server_lang/es/")}) {
        auto it = entries.find(folder);
        EXPECT_TRUE(it != entries.end() && it->second) << folder;
    }
    EXPECT_EQ(0u, entries.count(wxT("README.md")));
    EXPECT_EQ(0u, entries.count(wxT("SOURCES.md")));
}

TEST_F(DataArchiveTest, TheDefaultSkinHasEveryPictureTheWindowsAskFor) {
    std::set<wxString> asked;
    for (const wxString& name : FrameSkinPictureNames()) {
        asked.insert(name);
        wxImage image;
        EXPECT_TRUE(Picture(wxT("Skins/Default/") + name, image)) << name;
    }
    EXPECT_EQ(91u, asked.size());
    // And nothing that no window asks for.
    for (const auto& item : Entries()) {
        wxString name;
        if (!item.second && item.first.StartsWith(wxT("Skins/Default/"), &name)) {
            EXPECT_EQ(1u, asked.count(name)) << name;
        }
    }
}

TEST_F(DataArchiveTest, SkinPicturesHaveTheSizesTheirWindowsAreLaidOutFor) {
    const Sized sizes[] = {
        // Main tool bar tools (tool picture size 39 x 42); the shop
        // settings tabs (70 x 70 buttons) show the same pictures.
        {L"OpenShop.png", 39, 42}, {L"SaveShop.png", 39, 42}, {L"Undo.png", 39, 42},
        {L"Redo.png", 39, 42}, {L"Settings.png", 39, 42}, {L"Styles.png", 39, 42},
        {L"Payment.png", 39, 42}, {L"Shipping.png", 39, 42}, {L"Taxes.png", 39, 42},
        {L"Server.png", 39, 42}, {L"Preview.png", 39, 42}, {L"Publish.png", 39, 42},
        // Search tool bar (tool bitmap size 23 x 23).
        {L"AddItemTiny.png", 23, 23}, {L"AddItemTinyDisabled.png", 23, 23},
        {L"AddGroupTiny.png", 23, 23}, {L"AddGroupTinyDisabled.png", 23, 23},
        {L"EraseTiny.png", 23, 23}, {L"EraseTinyDisabled.png", 23, 23},
        // The view switch: four pictures of one size, room for the labels at y 45.
        {L"SwapViewEnabled.png", 100, 58}, {L"SwapViewDisabled.png", 100, 58},
        {L"SwapViewEnabledOver.png", 100, 58}, {L"SwapViewDisabledOver.png", 100, 58},
        // Product thumbnails (cells of 139 x 182) and their pictures.
        {L"ActiveProduct.png", 130, 172}, {L"PopulatedProduct.png", 130, 172},
        {L"SemiPopulatedProduct.png", 130, 172}, {L"EmptyProduct.png", 130, 172},
        {L"NoImageNormal.png", 65, 65}, {L"NoImageLarge.png", 248, 248}, {L"NoImageSmall.png", 56, 56},
        {L"StarEnabled.png", 16, 16}, {L"StarDisabled.png", 16, 16},
        {L"UploadProduct.png", 16, 16}, {L"UploadProductDisabled.png", 16, 16},
        // Picture buttons of the pages list and the properties pages (16 x 16).
        {L"arrow_up.png", 16, 16}, {L"arrow_down.png", 16, 16}, {L"More.png", 16, 16},
        {L"Minus.png", 16, 16}, {L"Refresh.png", 16, 16},
        // The description editor's tool bar.
        {L"ArrowUndo.png", 16, 16}, {L"ArrowRedo.png", 16, 16}, {L"cut_red.png", 16, 16},
        {L"page_paste.png", 16, 16}, {L"page_copy.png", 16, 16}, {L"text_bold.png", 16, 16},
        {L"text_italic.png", 16, 16}, {L"text_underline.png", 16, 16}, {L"color_wheel.png", 16, 16},
        {L"link_add.png", 16, 16}, {L"link_delete.png", 16, 16}, {L"html.png", 16, 16},
        {L"Rubber.png", 16, 16}, {L"TextSelect.png", 16, 16}, {L"spellcheck.png", 16, 16},
    };
    for (const Sized& s : sizes) {
        wxImage image;
        ASSERT_TRUE(Picture(wxString(wxT("Skins/Default/")) + s.name, image)) << s.name;
        EXPECT_EQ(wxSize(s.width, s.height), image.GetSize()) << s.name;
    }
    // The navigation buttons' four states, and the header pictures, share a size.
    for (const wxChar* arrow : {wxT("ArrowFirst"), wxT("ArrowPrev"), wxT("ArrowNext"), wxT("ArrowLast")}) {
        for (const wxChar* state : {wxT(""), wxT("Click"), wxT("Hover"), wxT("Disabled")}) {
            wxImage image;
            ASSERT_TRUE(Picture(wxString(wxT("Skins/Default/")) + arrow + state + wxT(".png"), image));
            EXPECT_EQ(wxSize(22, 22), image.GetSize()) << arrow << state;
        }
    }
    wxImage enabled, other;
    ASSERT_TRUE(Picture(wxT("Skins/Default/enabledHeader.png"), enabled));
    for (const wxChar* name : {wxT("disabledHeader.png"), wxT("selectedHeader.png"), wxT("highLightedHeader.png")}) {
        ASSERT_TRUE(Picture(wxString(wxT("Skins/Default/")) + name, other));
        EXPECT_EQ(enabled.GetSize(), other.GetSize()) << name;
    }
}

TEST_F(DataArchiveTest, OtherSkinsOnlyReplaceDefaultPicturesAtTheSameSize) {
    int replaced = 0;
    for (const auto& item : Entries()) {
        wxString rest;
        if (item.second || !item.first.StartsWith(wxT("Skins/"), &rest) || rest.StartsWith(wxT("Default/")))
            continue;
        const wxString name = rest.AfterFirst(wxT('/'));
        wxImage own, fallback;
        ASSERT_TRUE(Picture(item.first, own)) << item.first;
        ASSERT_TRUE(Picture(wxT("Skins/Default/") + name, fallback)) << "not a Default picture: " << item.first;
        EXPECT_EQ(fallback.GetSize(), own.GetSize()) << item.first;
        ++replaced;
    }
    EXPECT_GT(replaced, 10);
}

TEST_F(DataArchiveTest, FixedInterfacePicturesAndCardPictures) {
    const Sized pictures[] = {
        // Menus and pop-up menus.
        {L"StaticImages\\CopyItem.png", 16, 16}, {L"StaticImages\\PasteItem.png", 16, 16},
        {L"StaticImages\\AddItem.png", 16, 16}, {L"StaticImages\\AddGroup.png", 16, 16},
        {L"StaticImages\\Erase.png", 16, 16}, {L"StaticImages\\DeleteItem.png", 16, 16},
        {L"StaticImages\\RenameGroup.png", 16, 16}, {L"StaticImages\\ExpanGroup.png", 16, 16},
        {L"StaticImages\\CollapseGroup.png", 16, 16}, {L"StaticImages\\ItemDetail.png", 16, 16},
        {L"StaticImages\\MoveItem.png", 16, 16}, {L"StaticImages\\taxes.png", 16, 16},
        // Notebook tabs (picture lists of 16 x 16).
        {L"StaticImages\\ItemList.png", 16, 16}, {L"StaticImages\\BasicInfo.png", 16, 16},
        {L"StaticImages\\MoreOptions.png", 16, 16}, {L"StaticImages\\ShopHome.png", 16, 16},
        {L"StaticImages\\Categories.png", 16, 16}, {L"StaticImages\\ViewCart.png", 16, 16},
        {L"StaticImages\\GenericStaticPage.png", 16, 16},
        // Buttons of the shop settings and server dialogs.
        {L"StaticImages\\folder_image.png", 16, 16}, {L"StaticImages\\help.png", 16, 16},
        {L"StaticImages\\add.png", 16, 16}, {L"StaticImages\\delete.png", 16, 16},
        {L"StaticImages\\folder_explore.png", 16, 16},
        // The application icon.
        {L"StaticImages\\TB Vostrell App 16x16.png", 16, 16},
        {L"StaticImages\\TB Vostrell App 24x24.png", 24, 24},
        {L"StaticImages\\TB Vostrell App 32x32.png", 32, 32},
        // Splash and about box (600 x 350 window), tips, taxes wizard.
        {L"StaticImages\\About&SplashImage.png", 600, 350},
        {L"StaticImages\\TipOfTheDayImage.png", 560, 380},
        {L"StaticImages\\ImagenTaxes163x314.png", 163, 314},
        // Card pictures of the payment page, in its order.
        {L"images\\AmericanExpress.png", 51, 32}, {L"images\\DinnersClub.png", 51, 32},
        {L"images\\Discover.png", 51, 32}, {L"images\\JCB.png", 51, 32},
        {L"images\\MasterCard.png", 51, 32}, {L"images\\Visa.png", 51, 32},
        {L"images\\echeck.png", 51, 32}, {L"images\\Maestro.png", 51, 32},
    };
    for (const Sized& p : pictures) {
        wxImage image;
        ASSERT_TRUE(Picture(p.name, image)) << p.name;
        EXPECT_EQ(wxSize(p.width, p.height), image.GetSize()) << p.name;
        EXPECT_TRUE(image.HasAlpha() || p.width > 100) << "small pictures sit on any background: " << p.name;
    }
}

}  // namespace
}  // namespace test
}  // namespace vostrell
