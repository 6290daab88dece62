// The main window at the size a new owner first sees it, in each language of
// the interface: every field of the product properties can be reached, the
// search bar's choice shows its whole text, the view switch's labels stand
// apart and nothing spills out of the properties panel.
#include "SampleShopFixture.h"
#include "controls/ControlSwitch.h"
#include "model/LanguageManager.h"
#include "views/CategoriesCollection.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/scrolwin.h>

namespace vostrell {
namespace test {
namespace {

// The frame is created at 1050 x 750; a desktop's window manager takes its
// title bar and borders from that, which leaves this much inside the frame
// (Xvfb has no window manager, so the test gives the frame that size).
const wxSize kDefaultClientSize(1023, 721);

class FrameDefaultSizeTest : public SampleShopFixture,
                             public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        SampleShopFixture::SetUp();
        LoadSampleShop();
        ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxString::FromUTF8(GetParam())), 0);
        m_frame->SetMinSize(kDefaultClientSize);
        m_frame->SetSize(kDefaultClientSize);
        PumpFor(std::chrono::milliseconds(300));
        const int32_t plants = Group(wxT("Plants"));
        CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, plants,
                                               Product(plants, wxT("Red Rose")), 0);
        PumpFor(std::chrono::milliseconds(300));
    }
    void TearDown() override {
        CLanguageManager::GetInstance()->ChangeLanguage(wxT("English"));
        SampleShopFixture::TearDown();
    }

    // The part of the window that the owner can see, in screen coordinates.
    static wxRect Visible(wxWindow* window) {
        return wxRect(window->GetScreenPosition(), window->GetClientSize());
    }
    static wxString Where(const wxRect& r) {
        return wxString::Format(wxT("(%d,%d %dx%d)"), r.x, r.y, r.width, r.height);
    }
};

TEST_P(FrameDefaultSizeTest, EveryPropertyFitsAndEveryLabelIsWhole) {
    Screenshot(wxString::Format(wxT("frame_default_size_%s"), GetParam()));

    // The basic page shows its last row, the publish flag, whole.
    const wxRect page = Visible(m_frame->m_pBasicInfoWindow);
    for (wxWindow* field : {static_cast<wxWindow*>(m_frame->m_pPublishCheck),
                            static_cast<wxWindow*>(m_frame->m_pFeaturedCheck),
                            static_cast<wxWindow*>(m_frame->m_pTaxCombo)}) {
        const wxRect box = field->GetScreenRect();
        EXPECT_TRUE(page.Contains(box)) << field->GetName() << " " << Where(box) << " page " << Where(page);
    }

    // Neither properties page is wider than the panel shows: nothing runs
    // past its right edge.
    ASSERT_NE(nullptr, m_frame->MoreOptionsPage());  // built when first opened
    for (wxScrolledWindow* properties : {m_frame->m_pBasicInfoWindow, m_frame->m_pMoreOptionsWindow}) {
        properties->GetParent()->Layout();
        EXPECT_LE(properties->GetSizer()->GetMinSize().x, properties->GetClientSize().x) << properties->GetName();
    }

    // The search bar's choice is wide enough for its longest entry.
    wxChoice* searchIn = m_frame->m_pSearchInChoice;
    searchIn->InvalidateBestSize();
    EXPECT_GE(searchIn->GetSize().x, searchIn->GetBestSize().x) << searchIn->GetStringSelection();

    // The view switch's two labels stand apart, each inside the switch.
    CControlSwitch* views = m_frame->m_pViewSwitch;
    int first = 0, second = 0, height = 0;
    views->GetTextExtent(views->GetFirstLabel(), &first, &height, nullptr, nullptr, &views->GetLabelFont());
    views->GetTextExtent(views->GetSecondLabel(), &second, &height, nullptr, nullptr, &views->GetLabelFont());
    const SwitchLabelPositions at = views->GetLabelPositions();
    EXPECT_GE(at.first.x, 0);
    EXPECT_LE(at.first.x + first + 2, at.second.x) << views->GetFirstLabel() << " / " << views->GetSecondLabel();
    EXPECT_LE(at.second.x + second, views->GetClientSize().x) << views->GetSecondLabel();
}

class FrameLanguageRoundTest : public SampleShopFixture {};

TEST_F(FrameLanguageRoundTest, TheSearchBarIsAsWideAgainAfterAnotherLanguage) {
    const int english = m_frame->m_pSearchInChoice->GetSize().x;
    for (const wxString language : {wxT("Spanish"), wxT("English")}) {
        ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(language), 0);
        PumpFor(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(english, m_frame->m_pSearchInChoice->GetSize().x);
}

INSTANTIATE_TEST_SUITE_P(Languages, FrameDefaultSizeTest, ::testing::Values("English", "German", "Spanish"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace test
}  // namespace vostrell
