// The bitmap forms of the picture helpers, which only windows use.
#include "foundation/ArchiveHelpers.h"
#include "foundation/ImageHelpers.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace {

TEST(BitmapHelpers, GreyBitmapAndBitmapFromArchive) {
    wxImage red(4, 3);
    red.SetRGB(wxRect(0, 0, 4, 3), 255, 0, 0);
    const wxBitmap grey = vostrell::ConvertBitmapToGrey(wxBitmap(red));
    ASSERT_TRUE(grey.IsOk());
    EXPECT_EQ(wxSize(4, 3), grey.GetSize());
    const wxImage back = grey.ConvertToImage();
    EXPECT_EQ(76, back.GetRed(1, 1));
    EXPECT_EQ(76, back.GetBlue(1, 1));

    vostrell::test::TempDir dir;
    const wxString archive = dir.File(wxT("pictures.zip"));
    {
        wxMemoryOutputStream png;
        ASSERT_TRUE(red.SaveFile(png, wxBITMAP_TYPE_PNG));
        wxFFileOutputStream file(archive);
        wxZipOutputStream zip(file);
        zip.PutNextEntry(wxT("StaticImages/red.png"));
        wxMemoryInputStream in(png);
        zip.Write(in);
        zip.PutNextEntry(wxT("StaticImages/text.png"));
        zip.Write("text", 4);
        ASSERT_TRUE(zip.Close());
    }
    wxBitmap bitmap;
    ASSERT_TRUE(vostrell::LoadBitmapFromZip(archive, wxT("StaticImages\\red.png"), wxBITMAP_TYPE_PNG, bitmap));
    EXPECT_EQ(wxSize(4, 3), bitmap.GetSize());
    wxBitmap kept(2, 2);
    EXPECT_FALSE(vostrell::LoadBitmapFromZip(archive, wxT("StaticImages\\text.png"), wxBITMAP_TYPE_PNG, kept));
    EXPECT_EQ(wxSize(2, 2), kept.GetSize());
}

}  // namespace
