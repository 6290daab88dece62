// The tips of the day: the tips file, the round of Previous and Next, the
// check box and the link of the first tip.
#include "dialogs/DailyTips.h"
#include "DialogTestSupport.h"
#include "foundation/Platform.h"
#include "foundation/ArchiveHelpers.h"
#include "model/LanguageManager.h"

#include <wx/dcmemory.h>

namespace vostrell {
namespace test {
namespace {

TEST(TipsFile, TheShippedTipsInEveryLanguage) {
    struct Case {
        const char* language;
        const char* first;
    };
    const Case cases[] = {{"English", "Welcome to Vostrell!"},
                          {"German", "Willkommen bei Vostrell!"},
                          {"Spanish", "¡Bienvenido a Vostrell!"},
                          {"Klingon", "Welcome to Vostrell!"}};
    for (const Case& c : cases) {
        std::vector<wxString> tips;
        ASSERT_TRUE(ReadTipsFile(TipsFilePath(wxString::FromUTF8(c.language)), tips)) << c.language;
        ASSERT_EQ(12u, tips.size()) << c.language;
        EXPECT_TRUE(tips[0].StartsWith(wxString::FromUTF8(c.first))) << c.language;
        for (const wxString& tip : tips) EXPECT_EQ(wxNOT_FOUND, tip.Find(wxT("  "))) << tip;
    }
}

TEST(TipsFile, ContentsAndRefusals) {
    TempDir dir;
    const wxString path = dir.File(wxT("Tips.xml"));
    std::vector<wxString> tips{wxT("left over")};

    ASSERT_TRUE(WriteFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<tips>\n"
                                "  <tip>First\n     tip</tip>\n"
                                "  <note>not a tip</note>\n"
                                "  <tip><b>bold</b> rest</tip>\n"
                                "  <tip>   </tip>\n"
                                "  <tip>Caf\xc3\xa9</tip>\n"
                                "</tips>\n"));
    EXPECT_TRUE(ReadTipsFile(path, tips));
    EXPECT_EQ((std::vector<wxString>{wxT("First tip"), wxT("bold"), wxT("rest"), wxString::FromUTF8("Café")}), tips);

    ASSERT_TRUE(WriteFile(path, "<tips/>"));
    EXPECT_TRUE(ReadTipsFile(path, tips));
    EXPECT_TRUE(tips.empty());

    ASSERT_TRUE(WriteFile(path, "<hints><tip>x</tip></hints>"));
    EXPECT_FALSE(ReadTipsFile(path, tips));
    EXPECT_TRUE(tips.empty());
    ASSERT_TRUE(WriteFile(path, "<tips><tip>unclosed"));
    EXPECT_FALSE(ReadTipsFile(path, tips));
    EXPECT_FALSE(ReadTipsFile(dir.File(wxT("missing.xml")), tips));
}

wxBitmap TipsPicture() {
    wxBitmap picture;
    EXPECT_TRUE(LoadBitmapFromZip(platform::DataPath(wxT("Vostrell.dat")), wxT("StaticImages\\TipOfTheDayImage.png"),
                                  wxBITMAP_TYPE_PNG, picture));
    return picture;
}

struct TipsCalls {
    int closed = 0;
    std::vector<bool> shows;
    static void Close(void* data) { ++static_cast<TipsCalls*>(data)->closed; }
    static void Check(void* data, bool show) { static_cast<TipsCalls*>(data)->shows.push_back(show); }
};

TEST(DailyTips, PreviousAndNextGoRound) {
    CDailyTips tips(TipsPicture(), {wxT("Tip zero"), wxT("Tip one"), wxT("Tip two")}, true);
    ASSERT_TRUE(tips.m_created);
    EXPECT_EQ(0, tips.m_currentTip);
    ClickId(&tips, ID_DAILYTIPS_PREVIOUS);
    EXPECT_EQ(2, tips.m_currentTip);
    ClickId(&tips, ID_DAILYTIPS_NEXT);
    EXPECT_EQ(0, tips.m_currentTip);
    ClickId(&tips, ID_DAILYTIPS_NEXT);
    EXPECT_EQ(1, tips.m_currentTip);

    // Without startAtFirst the start is some tip of the list.
    CDailyTips random(TipsPicture(), {wxT("a"), wxT("b"), wxT("c")}, false);
    EXPECT_GE(random.m_currentTip, 0);
    EXPECT_LT(random.m_currentTip, 3);
}

TEST(DailyTips, NoTipsShowNoTipAndCountNothing) {
    CDailyTips tips(TipsPicture(), {}, false);
    ASSERT_TRUE(tips.m_created);
    EXPECT_EQ(-1, tips.m_currentTip);
    EXPECT_FALSE(tips.m_previousButton->IsEnabled());
    EXPECT_FALSE(tips.m_nextButton->IsEnabled());
    tips.ShowNextTip();
    tips.ShowPreviousTip();
    EXPECT_EQ(-1, tips.m_currentTip);
    tips.Show();
    Screenshot(&tips, wxT("CDailyTips-empty"));
    EXPECT_TRUE(tips.m_lines.empty());
    EXPECT_TRUE(tips.m_linkRect.IsEmpty());
    tips.Hide();
}

TEST(DailyTips, CallbacksAndCheckBox) {
    CDailyTips before;
    EXPECT_FALSE(before.SetUpCallbacks(&TipsCalls::Close, &TipsCalls::Check, nullptr));
    EXPECT_FALSE(before.SetUpCheckBoxState(true));

    TipsCalls calls;
    ModalScript script;
    script.Then([&calls](wxDialog* dialog) {
        CDailyTips* tips = static_cast<CDailyTips*>(dialog);
        EXPECT_TRUE(tips->m_dontShowAgain->GetValue());
        Tick(tips->m_dontShowAgain, false);
        Tick(tips->m_dontShowAgain, true);
        EXPECT_EQ((std::vector<bool>{true, false}), calls.shows);  // at each click, not at the end
        ClickId(tips, ID_DAILYTIPS_CLOSE);
    });
    CDailyTips tips(TipsPicture(), {wxT("a"), wxT("b")}, true);
    EXPECT_FALSE(tips.Create(TipsPicture(), {}, true));
    EXPECT_EQ(2u, tips.m_tips.size());
    EXPECT_TRUE(tips.SetUpCallbacks(&TipsCalls::Close, &TipsCalls::Check, &calls));
    EXPECT_TRUE(tips.SetUpCheckBoxState(true));
    EXPECT_EQ(wxID_CANCEL, tips.ShowModal());
    EXPECT_EQ(1, calls.closed);
}

TEST(DailyTips, EscapeClosesOnce) {
    TipsCalls calls;
    ModalScript script;
    script.Then([](wxDialog* dialog) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(key);
    });
    CDailyTips tips(TipsPicture(), {wxT("a")}, true);
    tips.SetUpCallbacks(&TipsCalls::Close, &TipsCalls::Check, &calls);
    EXPECT_EQ(wxID_CANCEL, tips.ShowModal());
    EXPECT_EQ(1, calls.closed);
}

TEST(DailyTips, TheFirstTipLinksToTheTutorial) {
    std::vector<wxString> shipped;
    ASSERT_TRUE(ReadTipsFile(TipsFilePath(wxT("English")), shipped));
    TipsCalls calls;
    std::vector<wxString> opened;
    ModalScript script;
    script.Then([&](wxDialog* dialog) {
        CDailyTips* tips = static_cast<CDailyTips*>(dialog);
        tips->m_openUrl = [&opened](const wxString& url) {
            opened.push_back(url);
            return true;
        };
        Screenshot(tips, wxT("CDailyTips-first"));
        // The tip fits the text area and the link line lies below it, on the picture.
        ASSERT_GT(tips->m_lines.size(), 1u);
        wxMemoryDC measure;
        measure.SetFont(wxFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        for (const wxString& line : tips->m_lines) EXPECT_LE(measure.GetTextExtent(line).x, tips->m_textWidth) << line;
        const wxRect link = tips->m_linkRect;
        ASSERT_FALSE(link.IsEmpty());
        EXPECT_GT(link.y, tips->m_textY + static_cast<int>(tips->m_lines.size() - 1) * tips->m_lineHeight);
        EXPECT_TRUE(wxRect(wxPoint(0, 0), tips->GetClientSize()).Contains(link));
        EXPECT_LT(link.GetBottom(), tips->m_previousButton->GetPosition().y);
        // The three buttons stand apart.
        EXPECT_FALSE(tips->m_previousButton->GetRect().Intersects(tips->m_nextButton->GetRect()));
        EXPECT_FALSE(tips->m_nextButton->GetRect().Intersects(tips->m_closeButton->GetRect()));
        EXPECT_LT(tips->DontShowAgainLabelRect().GetRight(), tips->m_previousButton->GetPosition().x);

        // Another tip: no link; a click where it was does nothing.
        ClickId(tips, ID_DAILYTIPS_NEXT);
        PumpFor(std::chrono::milliseconds(100));
        Screenshot(tips, wxT("CDailyTips-second"));
        EXPECT_TRUE(tips->m_linkRect.IsEmpty());
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(link.GetPosition() + wxPoint(2, 2));
        tips->GetEventHandler()->ProcessEvent(up);
        EXPECT_TRUE(tips->IsModal());

        // Back on the first tip a click on the link closes, then opens the page.
        ClickId(tips, ID_DAILYTIPS_PREVIOUS);
        PumpFor(std::chrono::milliseconds(100));
        EXPECT_EQ(link, tips->m_linkRect);
        tips->GetEventHandler()->ProcessEvent(up);
    });
    CDailyTips tips(TipsPicture(), shipped, true);
    tips.SetUpCallbacks(&TipsCalls::Close, &TipsCalls::Check, &calls);
    EXPECT_EQ(wxID_CANCEL, tips.ShowModal());
    EXPECT_EQ(1, calls.closed);
    EXPECT_EQ(std::vector<wxString>{kVideoTutorialUrl}, opened);
}

// The picture's bottom band (where the check box and the buttons sit) is
// one plain colour; the strip at the left is not.
bool OnTheBottomBand(const wxImage& picture, const wxRect& area) {
    const wxPoint band(picture.GetWidth() - 4, picture.GetHeight() - 4);
    for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
        for (int y : {area.GetTop(), area.GetBottom()}) {
            if (x < 0 || y < 0 || x >= picture.GetWidth() || y >= picture.GetHeight()) return false;
            if (picture.GetRed(x, y) != picture.GetRed(band.x, band.y) ||
                picture.GetGreen(x, y) != picture.GetGreen(band.x, band.y) ||
                picture.GetBlue(x, y) != picture.GetBlue(band.x, band.y))
                return false;
        }
    return true;
}


// How many pixels of the area are darker than the picture's white.
int InkIn(const wxImage& image, const wxRect& area) {
    int ink = 0;
    for (int x = std::max(0, area.GetLeft()); x <= std::min(image.GetWidth() - 1, area.GetRight()); ++x)
        for (int y = std::max(0, area.GetTop()); y <= std::min(image.GetHeight() - 1, area.GetBottom()); ++y)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 200) ++ink;
    return ink;
}

TEST(DailyTips, TranslatedLabelsKeepTheirPlacesOnThePicture) {
    for (const char* language : {"English", "German", "Spanish"}) {
        CLanguageManager* languages = CLanguageManager::GetInstance();
        ASSERT_EQ(0, languages->Init(platform::DataPath(wxT("Languages")), wxString::FromUTF8(language), nullptr));
        std::vector<wxString> shipped;
        ASSERT_TRUE(ReadTipsFile(TipsFilePath(wxString::FromUTF8(language)), shipped));
        {
            const wxBitmap picture = TipsPicture();
            CDailyTips tips(picture, shipped, true);
            tips.Show();
            Screenshot(&tips, wxString(wxT("CDailyTips-")) + wxString::FromUTF8(language));
            // The heading line above the picture's rule carries the heading,
            // drawn whole on the white of the picture.
            const wxRect heading = tips.HeadingRect();
            EXPECT_TRUE(wxRect(wxPoint(0, 0), tips.GetClientSize()).Contains(heading)) << language;
            EXPECT_LT(heading.GetBottom(), picture.GetHeight() * 18 / 100) << language;
            EXPECT_GT(InkIn(Grab(&tips).ConvertToImage(), heading), heading.width * heading.height / 20) << language;
            const wxRect client(wxPoint(0, 0), tips.GetClientSize());
            EXPECT_FALSE(tips.m_previousButton->GetRect().Intersects(tips.m_nextButton->GetRect())) << language;
            EXPECT_FALSE(tips.m_nextButton->GetRect().Intersects(tips.m_closeButton->GetRect())) << language;
            EXPECT_LT(tips.DontShowAgainLabelRect().GetRight(), tips.m_previousButton->GetPosition().x) << language;
            EXPECT_TRUE(client.Contains(tips.m_closeButton->GetRect())) << language;
            EXPECT_TRUE(client.Contains(tips.m_linkRect)) << language;
            // The box and its label sit on the bottom band, not over the strip at the left.
            const wxImage image = picture.ConvertToImage();
            EXPECT_TRUE(OnTheBottomBand(image, tips.m_dontShowAgain->GetRect())) << language;
            EXPECT_TRUE(OnTheBottomBand(image, tips.DontShowAgainLabelRect())) << language;
            tips.Hide();
        }
        delete languages;
    }
}

}  // namespace
}  // namespace test
}  // namespace vostrell
