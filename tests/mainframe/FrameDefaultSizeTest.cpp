// The main window at the size a new owner first sees it, in each language of
// the interface: every field of the product properties can be reached, the
// search bar's choice shows its whole text, the view switch's labels stand
// apart and nothing spills out of the properties panel.
#include "SampleShopFixture.h"
#include "controls/ControlSwitch.h"
#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "model/LanguageManager.h"
#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"
#include "settings/SettingsApplication.h"
#include "views/CategoriesCollection.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>

namespace vostrell {
namespace test {
namespace {

// The frame is created at 1050 x 750; a desktop's window manager takes its
// title bar and borders from that, which leaves this much inside the frame
// (Xvfb has no window manager, so the test gives the frame that size).
const wxSize kDefaultClientSize(1023, 721);

class FrameDefaultSizeTest : public LanguageSwitchFixture,
                             public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        LanguageSwitchFixture::SetUp();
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

// The program started again: the language and the window's place are those
// the last run stored, so the frame is built in that language from the start
// and restored at the least size it allows.
class FrameRestartedAtTheMinimumSizeTest : public SampleShopFixture,
                                           public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        FrameSetUpFixture::SetUp();
        ASSERT_TRUE(CDataBaseManager::GetInstance()->GetApplication()->SetStringExtraSetting(
            L"LanguageSelected", wxString::FromUTF8(GetParam())));
        ASSERT_EQ(int(ID_INTERFAZ), ConfigVLO::GetInstance()->SetWindowSettings({ID_INTERFAZ, 0, 0, 1025, 740}));
        CCore* core = CCore::GetInstance();
        core->SetServiceProviders(ProgramServiceProviders());
        ASSERT_GE(core->Init(), 0);
        MakeFrame();
        ASSERT_EQ(0L, core->SetInterfacePointer(m_frame));
        ShowFrame();
        LoadSampleShop();
        // The least width; the height may grow by what the toolkit adds.
        ASSERT_EQ(1025, m_frame->GetSize().x);
    }
    void TearDown() override {
        SampleShopFixture::TearDown();
        delete CLanguageManager::GetInstance();
    }

    // Everything the page holds lies inside what it shows (the page is not
    // scrolled sideways), and each label is as wide as its whole text.
    static void ExpectShownWhole(wxScrolledWindow* page) {
        SCOPED_TRACE(page->GetName());
        int x = 0, y = 0;
        page->GetViewStart(&x, &y);
        EXPECT_EQ(0, x);
        EXPECT_LE(page->GetVirtualSize().x, page->GetClientSize().x);
        const wxRect shown(page->GetScreenPosition(), page->GetClientSize());
        for (wxWindow* child : page->GetChildren()) {
            if (!child->IsShown()) continue;
            const wxRect box = child->GetScreenRect();
            const std::string what = wxString(child->GetClassInfo()->GetClassName()).utf8_string() + " \"" +
                                     std::string(child->GetLabel().utf8_str()) + "\"";
            EXPECT_GE(box.GetLeft(), shown.GetLeft()) << what;
            EXPECT_LE(box.GetRight(), shown.GetRight()) << what;
            if (dynamic_cast<wxStaticText*>(child)) {
                child->InvalidateBestSize();
                EXPECT_GE(child->GetSize().x, child->GetBestSize().x) << what;
            }
        }
    }
    // A field shows its value whole: the text and the entry's frame and
    // inner margins around it.
    static void ExpectValueWhole(wxTextCtrl* field) {
        const int padding = 16;
        EXPECT_GE(field->GetSize().x, field->GetTextExtent(field->GetValue()).x + padding)
            << field->GetValue().utf8_string();
    }
};

TEST_P(FrameRestartedAtTheMinimumSizeTest, EveryPropertyAndLabelShowsWhole) {
    // The owner picks the sample's first rose with the mouse.
    const int32_t plants = Group(wxT("Plants"));
    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, plants,
                                           Product(plants, wxT("Red Rose")), 0);
    PumpUntil([&] { return !m_frame->m_pRetailPriceText->GetValue().empty(); }, std::chrono::seconds(30));
    ASSERT_FALSE(m_frame->m_pRetailPriceText->GetValue().empty());

    // The properties pane lies inside the frame.
    const wxRect frame(m_frame->m_pMainPanel->GetScreenPosition(), m_frame->m_pMainPanel->GetClientSize());
    EXPECT_LE(m_frame->m_pPropertiesNotebook->GetScreenRect().GetRight(), frame.GetRight());
    Screenshot(wxString::Format(wxT("frame_restarted_minimum_%s_basic"), GetParam()));
    ExpectShownWhole(m_frame->m_pBasicInfoWindow);
    for (wxTextCtrl* field : {static_cast<wxTextCtrl*>(m_frame->m_pRetailPriceText),
                              static_cast<wxTextCtrl*>(m_frame->m_pDiscountText), m_frame->m_pYourPriceText,
                              static_cast<wxTextCtrl*>(m_frame->m_pShippingText),
                              static_cast<wxTextCtrl*>(m_frame->m_pHandlingText)})
        ExpectValueWhole(field);

    m_frame->m_pPropertiesNotebook->SetSelection(1);
    PumpUntil([&] { return m_frame->m_pMoreOptionsWindow->IsShownOnScreen(); }, std::chrono::seconds(30));
    Screenshot(wxString::Format(wxT("frame_restarted_minimum_%s_more"), GetParam()));
    ExpectShownWhole(m_frame->m_pMoreOptionsWindow);
    m_frame->m_pPropertiesNotebook->SetSelection(0);
    PumpUntil([&] { return m_frame->m_pBasicInfoWindow->IsShownOnScreen(); }, std::chrono::seconds(30));
    // Still whole once the page has been built and turned back to.
    ExpectShownWhole(m_frame->m_pBasicInfoWindow);
}

INSTANTIATE_TEST_SUITE_P(Languages, FrameRestartedAtTheMinimumSizeTest,
                         ::testing::Values("English", "German", "Spanish"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(Languages, FrameDefaultSizeTest, ::testing::Values("English", "German", "Spanish"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace test
}  // namespace vostrell
