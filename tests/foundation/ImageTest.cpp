#include "foundation/ImageHelpers.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <string>

using namespace vostrell;

namespace {

wxImage Solid(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), r, g, b);
    return image;
}

std::string Rgb(const wxImage& image, int x, int y) {
    return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + "," +
           std::to_string(image.GetBlue(x, y));
}

TEST(ImageTest, FitImageInRectScalesDownAndCentres) {
    const struct {
        int imageWidth, imageHeight, boxWidth, boxHeight;
        wxSize size;
        wxPoint offset, end;
    } cases[] = {
        {50, 40, 100, 100, {50, 40}, {25, 30}, {75, 70}},    // small: kept
        {200, 100, 100, 100, {100, 50}, {0, 25}, {100, 75}},  // wide
        {100, 300, 120, 150, {50, 150}, {35, 0}, {85, 150}},  // high
        {101, 100, 100, 100, {100, 99}, {0, 0}, {100, 99}},   // cut to whole pixels
        {3, 3, 2, 2, {2, 2}, {0, 0}, {2, 2}},
        {1000, 1, 100, 100, {100, 1}, {0, 49}, {100, 50}},    // never thinner than a pixel
        {100, 100, 100, 100, {100, 100}, {0, 0}, {100, 100}},
        {31, 10, 100, 100, {31, 10}, {34, 45}, {65, 55}},     // halved towards zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.imageWidth << "x" << c.imageHeight << " in "
                                        << c.boxWidth << "x" << c.boxHeight);
        wxImage out;
        wxPoint offset, end;
        ASSERT_TRUE(FitImageInRect(Solid(c.imageWidth, c.imageHeight, 0, 0, 255), out, c.boxWidth,
                                   c.boxHeight, offset, end, *wxWHITE, false));
        EXPECT_EQ(c.size, out.GetSize());
        EXPECT_EQ(c.offset, offset);
        EXPECT_EQ(c.end, end);

        ASSERT_TRUE(FitImageInRect(Solid(c.imageWidth, c.imageHeight, 0, 0, 255), out, c.boxWidth,
                                   c.boxHeight, offset, end, wxColour(255, 0, 0), true,
                                   wxIMAGE_QUALITY_HIGH));
        EXPECT_EQ(wxSize(c.boxWidth, c.boxHeight), out.GetSize());
        EXPECT_FALSE(out.HasAlpha());
        EXPECT_EQ("0,0,255", Rgb(out, (offset.x + end.x) / 2, (offset.y + end.y) / 2));
        if (offset.y > 0) {
            EXPECT_EQ("255,0,0", Rgb(out, c.boxWidth / 2, 0));
            EXPECT_EQ("255,0,0", Rgb(out, c.boxWidth / 2, c.boxHeight - 1));
        }
        if (offset.x > 0) {
            EXPECT_EQ("255,0,0", Rgb(out, 0, c.boxHeight / 2));
        }
    }
}

TEST(ImageTest, FitImageInRectRefusesEmptyBoxesAndImages) {
    wxImage out = Solid(7, 7, 1, 2, 3);
    wxPoint offset(-5, -5), end(-5, -5);
    EXPECT_FALSE(FitImageInRect(Solid(10, 10, 0, 0, 0), out, 0, 10, offset, end, *wxWHITE, true));
    EXPECT_FALSE(FitImageInRect(Solid(10, 10, 0, 0, 0), out, 10, -1, offset, end, *wxWHITE, false));
    EXPECT_FALSE(FitImageInRect(wxImage(), out, 10, 10, offset, end, *wxWHITE, false));
    EXPECT_EQ(wxSize(7, 7), out.GetSize());
    EXPECT_EQ(wxPoint(-5, -5), offset);

    // The input may be the output.
    wxImage same = Solid(40, 20, 9, 9, 9);
    ASSERT_TRUE(FitImageInRect(same, same, 20, 20, offset, end, *wxWHITE, true));
    EXPECT_EQ(wxSize(20, 20), same.GetSize());
}

TEST(ImageTest, FitImageInRectShowsTheBoxThroughTransparency) {
    wxImage picture = Solid(2, 1, 0, 0, 0);
    picture.SetAlpha();
    picture.SetAlpha(0, 0, 0);    // transparent
    picture.SetAlpha(1, 0, 255);  // opaque black
    wxImage out;
    wxPoint offset, end;
    ASSERT_TRUE(FitImageInRect(picture, out, 2, 1, offset, end, wxColour(0, 255, 0), true));
    EXPECT_EQ("0,255,0", Rgb(out, 0, 0));
    EXPECT_EQ("0,0,0", Rgb(out, 1, 0));

    wxImage masked = Solid(2, 1, 0, 0, 0);
    masked.SetRGB(0, 0, 1, 2, 3);
    masked.SetMaskColour(1, 2, 3);
    ASSERT_TRUE(FitImageInRect(masked, out, 2, 1, offset, end, wxColour(0, 255, 0), true));
    EXPECT_EQ("0,255,0", Rgb(out, 0, 0));
    EXPECT_EQ("0,0,0", Rgb(out, 1, 0));
}

TEST(ImageTest, ConvertImageToGreyUsesLuminanceWeights) {
    wxImage image = Solid(3, 1, 255, 0, 0);
    image.SetRGB(1, 0, 0, 255, 0);
    image.SetRGB(2, 0, 0, 0, 255);
    const wxImage grey = ConvertImageToGrey(image);
    EXPECT_EQ("76,76,76", Rgb(grey, 0, 0));
    EXPECT_EQ("150,150,150", Rgb(grey, 1, 0));
    EXPECT_EQ("29,29,29", Rgb(grey, 2, 0));
    EXPECT_FALSE(ConvertImageToGrey(wxImage()).IsOk());
}

TEST(ImageTest, SaveImageFileTypeFollowsTheSourceExtension) {
    test::TempDir dir;
    const wxString folder = dir.Path() + wxT("/");
    const struct {
        const wchar_t* source;
        const wchar_t* file;
        const char* magic;
    } cases[] = {
        {L"photo.JPEG", L"p1.jpeg", "\xFF\xD8\xFF"},
        {L"C:\\Pictures\\photo.jpg", L"p2.jpg", "\xFF\xD8\xFF"},
        {L"photo.gif", L"p3.jpg", "\xFF\xD8\xFF"},
        {L"no extension", L"p4.jpg", "\xFF\xD8\xFF"},
        {L"/home/me/logo.Png", L"p5.png", "\x89PNG"},
        {L"art.bmp", L"p6.bmp", "BM"},
    };
    int n = 1;
    for (const auto& c : cases) {
        wxString name = wxString::Format(wxT("p%d"), n++);
        wxImage image = Solid(30, 20, 10, 20, 30);
        ASSERT_TRUE(SaveImageFile(wxDefaultSize, name, image, c.source, folder, false)) << c.source;
        EXPECT_EQ(wxString(c.file), name);
        EXPECT_EQ(wxSize(30, 20), image.GetSize());
        const std::string bytes = test::ReadFile(folder + name);
        EXPECT_EQ(0u, bytes.find(c.magic)) << c.source;
    }
}

TEST(ImageTest, SaveImageFileFitsIntoTheSizeGiven) {
    test::TempDir dir;
    const wxString folder = dir.Path() + wxT("/");

    wxString name = wxT("large");
    wxImage image = Solid(1000, 500, 200, 100, 50);
    ASSERT_TRUE(SaveImageFile(wxSize(640, 480), name, image, wxT("a.png"), folder, false));
    EXPECT_EQ(wxSize(640, 320), image.GetSize());
    wxImage saved(folder + name);
    EXPECT_EQ(wxSize(640, 320), saved.GetSize());

    name = wxT("thumb");
    image = Solid(1000, 500, 200, 100, 50);
    ASSERT_TRUE(SaveImageFile(wxSize(100, 100), name, image, wxT("a.png"), folder, true));
    EXPECT_EQ(wxSize(100, 100), image.GetSize());
    saved.LoadFile(folder + name);
    EXPECT_EQ("255,255,255", Rgb(saved, 50, 5));
    EXPECT_EQ("200,100,50", Rgb(saved, 50, 50));

    name = wxT("bad");
    image = Solid(10, 10, 0, 0, 0);
    EXPECT_FALSE(SaveImageFile(wxSize(100, 0), name, image, wxT("a.png"), folder, false));
    EXPECT_FALSE(wxFileExists(folder + name));
    name = wxT("nowhere");
    EXPECT_FALSE(SaveImageFile(wxDefaultSize, name, image, wxT("a.png"), folder + wxT("missing/"), false));
}

}  // namespace
