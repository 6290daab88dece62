// The product picture writer: names, the 640 x 480 cap, the white-boxed
// thumbnail, masks and the placeholder of a product without a picture.
#include "GeneratorFixture.h"

#include <wx/filename.h>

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
        {wxT("plain.bmp"), 300, 200, wxBITMAP_TYPE_BMP, wxT("/full2_3_18.bmp"), wxT("/full2_3_18.bmp"),
         wxT("/small2_3_18.bmp"), 300, 200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const wxString source = DrawPicture(c.source, c.width, c.height, c.type);
        wxImage image(source);
        wxString name = c.name, thumbnail = wxString(c.thumbnail).BeforeLast('.');
        ASSERT_EQ(0L, web->SaveBitmap(name, image, source, out, thumbnail, wxSize(100, 100)));
        EXPECT_EQ(wxString(c.written), name);
        EXPECT_EQ(wxString(c.thumbnail), thumbnail);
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
