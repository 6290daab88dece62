// Contact sheets of the built archive's pictures, drawn the way windows draw
// them and kept as test artifacts (artifacts/skin-<name>.png and
// artifacts/static-pictures.png beside the test) for a person to look at.
// They are not compared with anything.
#include "SkinFixture.h"
#include "SkinPictureNames.h"
#include "foundation/ArchiveHelpers.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <memory>

namespace vostrell {
namespace test {
namespace {

wxString ArchivePath() { return DataDir() + wxT("/Vostrell.dat"); }

// Lays labelled pictures out in rows of a fixed width and saves the sheet.
bool SaveSheet(const std::vector<std::pair<wxString, wxBitmap>>& pictures, const wxString& title,
               const wxString& file) {
    const int width = 1120, cellMin = 136, label = 16, pad = 6, titleHeight = 28;
    struct Cell {
        int x, y, w, h;
    };
    std::vector<Cell> cells;
    int x = 0, y = titleHeight, rowHeight = 0;
    for (const auto& p : pictures) {
        const wxSize size = p.second.IsOk() ? p.second.GetSize() : wxSize(16, 16);
        const int w = std::max(cellMin, size.x + 2 * pad), h = size.y + label + 2 * pad;
        if (x + w > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        cells.push_back({x, y, w, h});
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    const int height = y + rowHeight;

    wxBitmap sheet(width, height, 24);
    {
        wxMemoryDC dc(sheet);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(wxFont(wxFontInfo(11).Bold()));
        dc.DrawText(title, pad, pad);
        dc.SetFont(wxFont(wxFontInfo(7)));
        for (size_t i = 0; i < pictures.size(); ++i) {
            const Cell& c = cells[i];
            dc.SetPen(wxPen(wxColour(220, 220, 220)));
            dc.SetBrush(wxBrush(wxColour(246, 246, 246)));
            dc.DrawRectangle(c.x + 1, c.y + 1, c.w - 2, c.h - 2);
            if (pictures[i].second.IsOk())
                dc.DrawBitmap(pictures[i].second, c.x + pad, c.y + pad, true);
            else
                dc.DrawText(wxT("(missing)"), c.x + pad, c.y + pad);
            dc.DrawText(pictures[i].first, c.x + pad, c.y + c.h - label - 2);
        }
    }
    const wxString folder = wxGetCwd() + wxT("/artifacts");
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    return sheet.ConvertToImage().SaveFile(folder + wxT("/") + file, wxBITMAP_TYPE_PNG);
}

TEST(ContactSheet, EverySkinsPicturesDrawnOnASheet) {
    CSkinManager manager;
    ASSERT_TRUE(manager.Init(ArchivePath(), wxT("Default"))) << ArchivePath();
    ASSERT_GE(manager.GetSkinNames().size(), 2u);
    std::vector<std::unique_ptr<RecordingSkinClient>> clients;
    for (const wxString& skin : manager.GetSkinNames()) {
        clients.push_back(std::make_unique<RecordingSkinClient>(FrameSkinPictureNames()));
        RecordingSkinClient& client = *clients.back();
        ASSERT_TRUE(manager.RegisterClient(&client, skin)) << skin;
        std::vector<std::pair<wxString, wxBitmap>> pictures;
        for (const wxString& name : FrameSkinPictureNames()) {
            wxBitmap picture;
            EXPECT_TRUE(client.GetSkinImage(name, picture) && picture.IsOk()) << skin << " " << name;
            pictures.emplace_back(name.BeforeLast(wxT('.')), picture);
        }
        EXPECT_TRUE(SaveSheet(pictures, wxT("Skin \"") + skin + wxT("\""), wxT("skin-") + skin + wxT(".png")));
    }
}

TEST(ContactSheet, FixedPicturesAndCardsDrawnOnASheet) {
    std::vector<std::pair<wxString, wxBitmap>> pictures;
    wxFFileInputStream file(ArchivePath());
    ASSERT_TRUE(file.IsOk());
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        const wxString name = entry->GetName(wxPATH_UNIX);
        if (entry->IsDir() || !(name.StartsWith(wxT("StaticImages/")) || name.StartsWith(wxT("images/"))))
            continue;
        wxBitmap picture;
        EXPECT_TRUE(LoadBitmapFromZip(ArchivePath(), name, wxBITMAP_TYPE_PNG, picture)) << name;
        pictures.emplace_back(name.AfterLast(wxT('/')).BeforeLast(wxT('.')), picture);
    }
    EXPECT_GE(pictures.size(), 38u);
    EXPECT_TRUE(SaveSheet(pictures, wxT("StaticImages and images"), wxT("static-pictures.png")));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
