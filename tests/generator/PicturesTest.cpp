// The product picture writer: names, the 640 x 480 cap, the white-boxed
// thumbnail, masks and the placeholder of a product without a picture.
#include "GeneratorFixture.h"

#include "generator/SyncXml.h"

#include <wx/filename.h>
#include <wx/palette.h>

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
