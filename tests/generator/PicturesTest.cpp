// The product picture writer: names, the 640 x 480 cap, the white-boxed
// thumbnail, masks and the placeholder of a product without a picture; and
// pictures that cannot be read, written or held in memory, which stop the
// generation with the owner's explanation.
#include "GeneratorFixture.h"
#include "ResourceLimits.h"

#include "generator/SyncXml.h"
#include "model/ProductManager.h"

#include <wx/filename.h>
#include <wx/palette.h>

#include <string>

#include <unistd.h>

using namespace vostrell;
using namespace vostrell::test;

namespace {

class PicturesTest : public GeneratorFixture {
protected:
    void SetUp() override {
        GeneratorFixture::SetUp();
        out = work.File(wxT("out"));
        wxMkdir(out);
    }
    wxImage Load(const wxString& name) {
        wxImage image;
        EXPECT_TRUE(image.LoadFile(out + name)) << name;
        return image;
    }
    wxString out;
};

TEST_F(PicturesTest, LargePicturesAreScaledSmallOnesCopied) {
    const struct {
        const wxChar* source;
        int width, height;
        wxBitmapType type;
        const wxChar* name;      // asked for
        const wxChar* written;   // as written
        const wxChar* thumbnail;
        int writtenWidth, writtenHeight;
        bool copied;
    } cases[] = {
        {wxT("wide.JPG"), 641, 100, wxBITMAP_TYPE_JPEG, wxT("/imageMain_3_17.JPG"), wxT("/imageMain_3_17.jpg"),
         wxT("/smallMain_3_17.jpg"), 640, 99, false},
        {wxT("big.png"), 1024, 768, wxBITMAP_TYPE_PNG, wxT("/full1_3_17.png"), wxT("/full1_3_17.png"),
         wxT("/small1_3_17.png"), 640, 480, false},
        {wxT("exact.JPG"), 640, 480, wxBITMAP_TYPE_JPEG, wxT("/imageMain_3_18.JPG"), wxT("/imageMain_3_18.JPG"),
         wxT("/smallMain_3_18.jpg"), 640, 480, true},
        {wxT("icon.png"), 50, 50, wxBITMAP_TYPE_PNG, wxT("/full3_3_18.png"), wxT("/full3_3_18.png"),
         wxT("/small3_3_18.png"), 50, 50, true},
        {wxT("flat.gif"), 120, 80, wxBITMAP_TYPE_GIF, wxT("/full4_3_18.gif"), wxT("/full4_3_18.gif"),
         wxT("/small4_3_18.jpg"), 120, 80, true},
        {wxT("photo.jpg"), 4000, 3000, wxBITMAP_TYPE_JPEG, wxT("/imageMain_3_19.jpg"), wxT("/imageMain_3_19.jpg"),
         wxT("/smallMain_3_19.jpg"), 640, 480, false},
        // Browsers show these badly: JPEG under a name that follows the
        // owner's file (%08x: its CRC-32).
        {wxT("plain.bmp"), 300, 200, wxBITMAP_TYPE_BMP, wxT("/full2_3_18.bmp"), wxT("/full2_3_18_%08x.jpg"),
         wxT("/small2_3_18_%08x.jpg"), 300, 200, false},
        {wxT("scan.tif"), 1000, 500, wxBITMAP_TYPE_TIFF, wxT("/full1_3_20.tif"), wxT("/full1_3_20_%08x.jpg"),
         wxT("/small1_3_20_%08x.jpg"), 640, 320, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const wxString source = DrawPicture(c.source, c.width, c.height, c.type);
        wxImage image(source);
        const std::string bytes = ReadFile(source);
        const unsigned crc = ComputeCrc32(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data()));
        const auto expected = [crc](const wxChar* pattern) {
            return wxString(pattern).Contains(wxT("%")) ? wxString::Format(pattern, crc) : wxString(pattern);
        };
        wxString name = c.name, thumbnail = wxString(c.thumbnail).BeforeLast('.');
        if (thumbnail.Contains(wxT("_%"))) thumbnail = thumbnail.BeforeLast('_');
        ASSERT_EQ(0L, web->SaveBitmap(name, image, source, out, thumbnail, wxSize(100, 100)));
        EXPECT_EQ(expected(c.written), name);
        EXPECT_EQ(expected(c.thumbnail), thumbnail);
        const wxImage written = Load(name);
        EXPECT_EQ(c.writtenWidth, written.GetWidth());
        EXPECT_EQ(c.writtenHeight, written.GetHeight());
        if (c.copied) {
            EXPECT_EQ(ReadFile(source), ReadFile(out + name));
        }
        // The thumbnail fills its box exactly; the box is white around the picture.
        const wxImage small = Load(thumbnail);
        EXPECT_EQ(100, small.GetWidth());
        EXPECT_EQ(100, small.GetHeight());
        if (c.width != c.height) {
            EXPECT_GE(small.GetRed(0, 99), 245);
            EXPECT_GE(small.GetBlue(0, 99), 245);
        }
    }
}

// A converted picture is published under the same name with the same bytes
// while the owner's file stays as it is (nothing to upload again), and under
// a new name once it changes.
TEST_F(PicturesTest, AConvertedPictureIsNamedAfterItsContent) {
    const auto publish = [this](unsigned char red, std::string& bytes) {
        const wxString source = DrawPicture(wxT("shelf.bmp"), 200, 100, wxBITMAP_TYPE_BMP, red, 40, 40);
        wxImage image(source);
        wxString name = wxT("/imageMain_2_9.bmp"), thumbnail = wxT("/smallMain_2_9");
        EXPECT_EQ(0L, web->SaveBitmap(name, image, source, out, thumbnail, wxSize(100, 100)));
        bytes = ReadFile(out + name) + ReadFile(out + thumbnail);
        return name + wxT(" ") + thumbnail;
    };
    std::string first, again, changed;
    const wxString names = publish(200, first);
    EXPECT_TRUE(names.Matches(wxT("/imageMain_2_9_????????.jpg /smallMain_2_9_????????.jpg"))) << names;
    EXPECT_EQ(names, publish(200, again));
    EXPECT_EQ(first, again);
    EXPECT_NE(names, publish(90, changed));
}

TEST_F(PicturesTest, MaskColourBecomesWhite) {
    wxImage image(20, 20);
    image.SetRGB(wxRect(0, 0, 20, 20), 255, 0, 255);
    image.SetRGB(wxRect(5, 5, 10, 10), 0, 0, 200);
    image.SetMaskColour(255, 0, 255);
    wxString name = wxT("/masked.png"), thumbnail = wxT("/smallMasked");
    ASSERT_EQ(0L, web->SaveBitmap(name, image, pictures + wxT("/masked.png"), out, thumbnail, wxSize(40, 40)));
    const wxImage written = Load(name);
    EXPECT_EQ(255, written.GetRed(0, 0));
    EXPECT_EQ(255, written.GetGreen(0, 0));
    EXPECT_EQ(200, written.GetBlue(10, 10));

    // A GIF with a see-through colour is written anew: as a JPEG file, never
    // JPEG bytes under the ".gif" name.
    const wxString gif = pictures + wxT("/clear.gif");
    {
        wxImage drawn(20, 20);
        drawn.SetRGB(wxRect(0, 0, 20, 20), 255, 0, 255);
        drawn.SetRGB(wxRect(5, 5, 10, 10), 0, 0, 200);
        drawn.SetMaskColour(255, 0, 255);
        unsigned char reds[] = {255, 0}, greens[] = {0, 0}, blues[] = {255, 200};
        drawn.SetPalette(wxPalette(2, reds, greens, blues));
        ASSERT_TRUE(drawn.SaveFile(gif, wxBITMAP_TYPE_GIF));
    }
    wxImage clear(gif);
    ASSERT_TRUE(clear.HasMask() || clear.HasAlpha());
    if (!clear.HasMask()) GTEST_SKIP() << "this toolkit loads GIF transparency as alpha";
    wxString gifName = wxT("/full1_4_4.gif"), gifThumbnail = wxT("/small1_4_4");
    ASSERT_EQ(0L, web->SaveBitmap(gifName, clear, gif, out, gifThumbnail, wxSize(40, 40)));
    EXPECT_TRUE(gifName.Matches(wxT("/full1_4_4_????????.jpg"))) << gifName;
    EXPECT_EQ(0xFF, static_cast<unsigned char>(ReadFile(out + gifName)[0]));
}

TEST_F(PicturesTest, PlaceholderIsARealPngUnderARealName) {
    wxImage placeholder = frame.skin[wxT("NoImageLarge.png")].Copy();
    wxString name = wxT("/imageMain_1_2.png"), thumbnail = wxT("/smallMain_1_2");
    ASSERT_EQ(0L, web->SaveBitmap(name, placeholder, wxEmptyString, out, thumbnail, wxSize(100, 100)));
    EXPECT_EQ(wxT("/imageMain_1_2.png"), name);
    EXPECT_EQ(wxT("/smallMain_1_2.png"), thumbnail);
    wxImage written;
    ASSERT_TRUE(written.LoadFile(out + name, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(40, written.GetWidth());
    ASSERT_TRUE(written.LoadFile(out + thumbnail, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(100, written.GetWidth());
}

TEST_F(PicturesTest, AMissingSourceIsLoggedNotFatal) {
    wxImage nothing;
    wxString name = wxT("/imageMain_1_3.jpg"), thumbnail = wxT("/smallMain_1_3");
    EXPECT_EQ(0L, web->SaveBitmap(name, nothing, pictures + wxT("/gone.jpg"), out, thumbnail, wxSize(100, 100)));
    EXPECT_EQ(wxT("/smallMain_1_3.jpg"), thumbnail);
    EXPECT_TRUE(Logged(wxT("File Not Saved:")));
    EXPECT_TRUE(Logged(wxT("Couldn't create thumbnail for image: ")));
}

}  // namespace

// ---- Pictures that cannot be made ---------------------------------------

namespace {

// A product of group 5 ("Pots") of the small shop with the given pictures
// in its first slots.
void AddProductWithPictures(int32_t id, const wxString& title, const std::vector<wxString>& files) {
    ProductData product = CompleteProduct(title, 990);
    for (size_t k = 0; k < files.size(); ++k) {
        product.images[k].isSet = true;
        product.images[k].originalImagePath = files[k];
    }
    ASSERT_EQ(0L, CProductManager::GetInstance()->AddProduct(5, id, product));
}

// A picture with detail everywhere (noise), so that it stays large once
// compressed.
wxString DrawNoise(const wxString& path, int width, int height, wxBitmapType type) {
    wxImage image(width, height);
    unsigned state = 12345;
    unsigned char* data = image.GetData();
    for (size_t i = 0; i < size_t(width) * height * 3; ++i) {
        state = state * 214013u + 2531011u;
        data[i] = static_cast<unsigned char>(state >> 16);
    }
    EXPECT_TRUE(image.SaveFile(path, type)) << path;
    return path;
}

class PictureFaultsTest : public GeneratorFixture {
protected:
    void SetUp() override {
        GeneratorFixture::SetUp();
        FillSmallShop();
    }
    long Generate() {
        HandOverShop(false);
        return web->SaveShop(web->GetShopFolder(GENERATION_PUBLICATION), false, false, -1, -1);
    }
    wxString Images() { return web->GetShopFolder(GENERATION_PUBLICATION) + wxT("/shop_files/tbdata/images"); }
};

// Among good pictures, one that is missing or no picture stops the
// generation before any page: the owner is told the product and the file.
// Once the file is a picture, the same shop is generated.
TEST_F(PictureFaultsTest, APictureThatCannotBeReadStopsTheGenerationNamingProductAndFile) {
    const wxString good = DrawPicture(wxT("vase.png"), 300, 300, wxBITMAP_TYPE_PNG);
    const wxString broken = pictures + wxT("/vase side.jpg");
    AddProductWithPictures(9, wxT("Blue vase"), {good, broken});
    const struct {
        const char* name;
        bool exists;
        std::string bytes;
    } cases[] = {
        {"missing", false, ""},
        {"text under a picture's name", true, "These are notes, not a picture.\n"},
        {"empty", true, ""},
        {"only the start of a PNG", true, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxRemoveFile(broken);
        if (c.exists) {
            ASSERT_TRUE(WriteFile(broken, c.bytes));
        }
        stages.calls.clear();
        EXPECT_LT(Generate(), 0);
        const wxString said = web->GetGenerationFailure();
        EXPECT_TRUE(said.Contains(wxT("\"Blue vase\""))) << said;
        EXPECT_TRUE(said.Contains(wxT("\"") + broken + wxT("\""))) << said;
        EXPECT_TRUE(said.Contains(wxT("could not be read"))) << said;
        EXPECT_EQ(std::vector<wxString>{wxT("SaveStyles")}, stages.calls) << "no page of a shop with a broken picture";
        EXPECT_FALSE(wxFileExists(web->GetShopFolder(GENERATION_PUBLICATION) + wxT("/shop_files/tempXML/products.xml")));
        EXPECT_FALSE(wxFileExists(Images() + wxT("/full1_5_9.jpg"))) << "bytes that are no picture are not published";
    }
    // An export stops the same way, and tells the owner why.
    const wxString exports = work.File(wxT("exports"));
    wxMkdir(exports);
    EXPECT_LT(web->ExportShop(false, exports), 0);
    EXPECT_TRUE(web->GetExportFailure().Contains(wxT("\"Blue vase\" could not be read"))) << web->GetExportFailure();

    DrawPicture(wxT("vase side.jpg"), 200, 300, wxBITMAP_TYPE_JPEG);
    ASSERT_EQ(0L, Generate()) << LogText();
    EXPECT_TRUE(web->GetGenerationFailure().empty());
    EXPECT_TRUE(wxImage(Images() + wxT("/full1_5_9.jpg")).IsOk());
}

// A picture whose folder another user replaced by a link (to a folder of
// the owner's that the other user cannot read) is never read: the
// generation stops before any page and tells the product, the picture and
// whose link it is; nothing of that folder is published. With the owner's
// own folder in place, the same shop is generated.
TEST_F(PictureFaultsTest, APictureBehindAnotherUsersLinkIsNotReadAndStopsTheGeneration) {
    const wxString good = DrawPicture(wxT("vase.png"), 300, 300, wxBITMAP_TYPE_PNG);
    const wxString privateFolder = work.File(wxT("private"));
    ASSERT_TRUE(wxMkdir(privateFolder, 0700));
    wxImage secret(40, 30);
    secret.SetRGB(wxRect(0, 0, 40, 30), 200, 0, 0);
    ASSERT_TRUE(secret.SaveFile(privateFolder + wxT("/vase side.png"), wxBITMAP_TYPE_PNG));
    const wxString linked = pictures + wxT("/side");
    ASSERT_EQ(0, ::symlink(privateFolder.fn_str(), linked.fn_str()));
    ASSERT_EQ(0, ::lchown(linked.fn_str(), 65534, 65534));
    const wxString side = linked + wxT("/vase side.png");
    AddProductWithPictures(9, wxT("Blue vase"), {good, side});

    stages.calls.clear();
    EXPECT_LT(Generate(), 0);
    const wxString said = web->GetGenerationFailure();
    EXPECT_TRUE(said.StartsWith(wxT("The picture \"") + side + wxT("\" of the product \"Blue vase\" is not read.\n\"") +
                                linked + wxT("\" is a link that another user (")))
        << said;
    EXPECT_EQ(std::vector<wxString>{wxT("SaveStyles")}, stages.calls) << "no page of a shop with a picture not read";
    EXPECT_FALSE(wxFileExists(Images() + wxT("/full1_5_9.png"))) << "the folder behind the link was published";

    ASSERT_EQ(0, ::unlink(linked.fn_str()));
    ASSERT_TRUE(wxMkdir(linked));
    DrawPicture(wxT("side/vase side.png"), 200, 300, wxBITMAP_TYPE_PNG);
    ASSERT_EQ(0L, Generate()) << LogText();
    EXPECT_TRUE(web->GetGenerationFailure().empty());
    EXPECT_EQ(wxSize(200, 300), wxImage(Images() + wxT("/full1_5_9.png")).GetSize());
}

// A disk that fills while the pictures are written (here: no file may grow
// beyond 16 KB): the generation stops naming the product and the file that
// could not be written, for a photo scaled while it is decoded and for a
// picture scaled by the toolkit. The cut-off file is never taken over: the
// next generation makes the picture whole.
TEST_F(PictureFaultsTest, APictureThatCannotBeWrittenStopsTheGenerationAndIsMadeAgainNextTime) {
    const struct {
        const wxChar* source;
        wxBitmapType type;
        const wxChar* written;
    } cases[] = {
        {wxT("meadow.jpg"), wxBITMAP_TYPE_JPEG, wxT("/imageMain_5_9.jpg")},
        {wxT("meadow.png"), wxBITMAP_TYPE_PNG, wxT("/imageMain_5_11.png")},
    };
    int32_t id = 9;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // The shop's other pictures are made and kept; then only this one
        // changes and is made again.
        const wxString source = DrawPicture(c.source, 100, 100, c.type);
        AddProductWithPictures(id, wxString::Format(wxT("Meadow print %d"), int(id)), {source});
        ASSERT_EQ(0L, Generate()) << LogText();
        DrawNoise(source, 1200, 900, c.type);
        {
            FileSizeLimit full(16 * 1024);
            EXPECT_LT(Generate(), 0);
        }
        const wxString said = web->GetGenerationFailure();
        EXPECT_TRUE(said.Contains(wxString::Format(wxT("\"Meadow print %d\""), int(id)))) << said;
        EXPECT_TRUE(said.Contains(wxT("\"") + Images() + c.written + wxT("\""))) << said;
        EXPECT_TRUE(said.Contains(wxT("could not be written"))) << said;

        ASSERT_EQ(0L, Generate()) << LogText();
        EXPECT_TRUE(web->GetGenerationFailure().empty());
        wxImage written;
        {
            wxLogNull quiet;
            ASSERT_TRUE(written.LoadFile(Images() + c.written)) << "a cut-off file was taken over";
        }
        EXPECT_EQ(640, written.GetWidth());
        const std::string bytes = ReadFile(Images() + c.written);
        if (c.type == wxBITMAP_TYPE_JPEG) {
            EXPECT_EQ("\xFF\xD9", bytes.substr(bytes.size() - 2));
        }
        id += 2;
    }
}


// A JPEG whose header claims 65000 x 65000 pixels over the data of a small
// picture: even decoded at an eighth of its size it needs some 200 MB. When
// that memory is not there, the picture's worker reports it and the program
// goes on: the generation stops naming the product and the file.
TEST_F(PictureFaultsTest, APictureTooLargeForTheMemoryIsReportedNotFatal) {
#ifndef VOSTRELL_TEST_ADDRESS_LIMIT
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under an address-space limit";
#else
    const wxString crafted = DrawPicture(wxT("poster.jpg"), 64, 48, wxBITMAP_TYPE_JPEG);
    std::string bytes = ReadFile(crafted);
    const size_t frame = bytes.find("\xFF\xC0");
    ASSERT_NE(std::string::npos, frame);
    for (size_t at : {frame + 5, frame + 7}) {  // height, then width
        bytes[at] = static_cast<char>(65000 >> 8);
        bytes[at + 1] = static_cast<char>(65000 & 0xFF);
    }
    ASSERT_TRUE(WriteFile(crafted, bytes));
    AddProductWithPictures(9, wxT("Giant poster"),
                           {DrawPicture(wxT("poster front.png"), 300, 300, wxBITMAP_TYPE_PNG), crafted});
    long result = 0;
    {
        AddressSpaceLimit limit(128 * 1024 * 1024);
        ASSERT_TRUE(limit.IsSet());
        result = Generate();
    }
    EXPECT_LT(result, 0);
    const wxString said = web->GetGenerationFailure();
    EXPECT_TRUE(said.Contains(wxT("not enough memory"))) << said;
    EXPECT_TRUE(said.Contains(wxT("\"Giant poster\""))) << said;
    EXPECT_TRUE(said.Contains(wxT("\"") + crafted + wxT("\""))) << said;
#endif
}

}  // namespace

