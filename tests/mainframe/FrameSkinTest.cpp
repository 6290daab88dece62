// The frame's skin pictures: the bars built from them, the change of skin at
// run time and a skin that lacks a picture.
#include "FrameSetUpFixture.h"

#include "controls/ControlSwitch.h"
#include "model/LanguageManager.h"
#include "support/PointerMoves.h"

#include <wx/bmpbuttn.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <functional>

namespace vostrell {
namespace test {
namespace {

// A picture's pixels (with its size), to tell pictures apart by content.
std::string Pixels(const wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return std::string();
    const wxImage image = bitmap.ConvertToImage();
    std::string bytes = std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()) + ":";
    bytes.append(reinterpret_cast<const char*>(image.GetData()), size_t(image.GetWidth()) * image.GetHeight() * 3);
    if (image.HasAlpha())
        bytes.append(reinterpret_cast<const char*>(image.GetAlpha()), size_t(image.GetWidth()) * image.GetHeight());
    return bytes;
}

// Which of the frame's four switch pictures the switch shows now.
wxString ShownSwitchPicture(CInterfaz* frame) {
    for (const wchar_t* name : {L"SwapViewEnabled.png", L"SwapViewDisabled.png", L"SwapViewEnabledOver.png",
                                L"SwapViewDisabledOver.png"}) {
        wxBitmap* picture = nullptr;
        if (frame->FindSkinImage(name, picture) && picture == frame->m_pViewSwitch->CurrentImage()) return name;
    }
    return wxString();
}

// The labels of the main tool bar's tools that GTK put behind the overflow
// arrow instead of on the bar.
std::vector<wxString> ToolsOffTheBar(wxToolBar* toolBar) {
    GtkWidget* widget = static_cast<GtkWidget*>(toolBar->GetHandle());
    while (widget && !GTK_IS_TOOLBAR(widget) && GTK_IS_BIN(widget)) widget = gtk_bin_get_child(GTK_BIN(widget));
    if (!widget || !GTK_IS_TOOLBAR(widget)) return {wxT("(no native tool bar)")};
    GtkToolbar* bar = GTK_TOOLBAR(widget);
    std::vector<wxString> off;
    for (int i = 0; i < gtk_toolbar_get_n_items(bar); ++i) {
        if (gtk_widget_get_child_visible(GTK_WIDGET(gtk_toolbar_get_nth_item(bar, i)))) continue;
        const wxToolBarToolBase* tool = toolBar->GetToolByPos(i);
        off.push_back(!tool ? wxString::Format(wxT("#%d"), i)
                      : tool->IsControl() ? wxString(wxT("the view switch"))
                      : tool->IsSeparator() ? wxString::Format(wxT("separator #%d"), i)
                                            : tool->GetLabel());
    }
    return off;
}

std::string SkinPixels(const CInterfaz* frame, const wxString& name) {
    wxBitmap picture;
    return frame->GetSkinImage(name, picture) ? Pixels(picture) : std::string();
}

// The half of a switch picture its knob is on: the knob is the coloured,
// raised half (its rim and its picture are the only saturated pixels).
// -1 left, +1 right, 0 undecided.
int KnobSide(const wxBitmap& picture) {
    const wxImage image = picture.ConvertToImage();
    long left = 0, right = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.HasAlpha() && image.GetAlpha(x, y) < 128) continue;
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            if (std::max({r, g, b}) - std::min({r, g, b}) < 60) continue;
            (x < image.GetWidth() / 2 ? left : right) += 1;
        }
    if (left > 2 * right) return -1;
    if (right > 2 * left) return 1;
    return 0;
}

class FrameSkinTest : public FrameSetUpFixture {
protected:
    void SelectSkin(const wxString& skin, bool autogeneration = false) {
        ASSERT_TRUE(
            ConfigVLO::GetInstance()->SetGeneralSettings(autogeneration, false, false, 120000, skin, wxString()));
    }
};

TEST_F(FrameSkinTest, ToolBarsHoldTheirToolsInOrder) {
    CInterfaz* frame = MakeFrame();
    wxToolBar* tools = frame->m_pToolBar;
    ASSERT_NE(nullptr, tools);
    EXPECT_EQ(95, tools->GetId());
    EXPECT_EQ(wxT("toolbar"), tools->GetName());
    EXPECT_TRUE(tools->HasFlag(wxTB_TEXT));
    EXPECT_EQ(wxSize(39, 42), tools->GetToolBitmapSize());

    struct Tool {
        int id;  // -1 separator, -2 the view switch
        const wchar_t* label;
    };
    const Tool expected[] = {{0, L"Open Shop"}, {1, L"Save Shop"}, {-1, L""},       {91, L"Undo"},
                             {92, L"Redo"},     {-1, L""},         {33, L"Your Shop"}, {5, L"Themes"},
                             {8, L"Payment"},   {87, L"Shipping"}, {88, L"Taxes"},    {89, L"Server"},
                             {-1, L""},         {-2, L""},         {-1, L""},         {6, L"Preview"},
                             {7, L"Publish"}};
    ASSERT_EQ(std::size(expected), tools->GetToolsCount());
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const wxToolBarToolBase* tool = tools->GetToolByPos(int(i));
        if (expected[i].id == -1) {
            EXPECT_TRUE(tool->IsSeparator());
        } else if (expected[i].id == -2) {
            ASSERT_TRUE(tool->IsControl());
            EXPECT_EQ(frame->m_pViewSwitch, tool->GetControl());
        } else {
            EXPECT_EQ(expected[i].id, tool->GetId());
            EXPECT_EQ(wxString(expected[i].label), tool->GetLabel());
            EXPECT_EQ(wxString(expected[i].label), tool->GetShortHelp());
            EXPECT_TRUE(tool->GetNormalBitmap().IsOk());
        }
    }
    ASSERT_NE(nullptr, frame->m_pViewSwitch);
    EXPECT_EQ(wxT("Products"), frame->m_pViewSwitch->GetFirstLabel());
    EXPECT_EQ(wxT("Pages"), frame->m_pViewSwitch->GetSecondLabel());

    wxToolBar* search = frame->m_pSearchToolBar;
    ASSERT_NE(nullptr, search);
    ASSERT_EQ(3u, search->GetToolsCount());
    const Tool searchTools[] = {{2, L"Add Product"}, {3, L"Add Category"}, {4, L"Delete Product/Category"}};
    for (size_t i = 0; i < std::size(searchTools); ++i) {
        const wxToolBarToolBase* tool = search->GetToolByPos(int(i));
        EXPECT_EQ(searchTools[i].id, tool->GetId());
        EXPECT_EQ(wxString(searchTools[i].label), tool->GetShortHelp());
        EXPECT_TRUE(tool->IsEnabled());
    }
    for (wxBitmapButton* arrow : {frame->m_pFirstButton, frame->m_pPrevButton, frame->m_pNextButton, frame->m_pLastButton})
        EXPECT_TRUE(arrow->GetBitmapLabel().IsOk() && arrow->GetBitmapDisabled().IsOk());
}

TEST_F(FrameSkinTest, AtTheLeastFrameWidthEveryToolIsOnTheBarInEveryLanguage) {
    // A shop owner must see Preview and Publish without opening the tool
    // bar's overflow menu, also with the longer German and Spanish labels.
    for (const wxString& language : {wxString(), wxString(wxT("German")), wxString(wxT("Spanish"))}) {
        SCOPED_TRACE(language);
        // The next test starts in English whatever happens here.
        struct AtExit {
            std::function<void()> run;
            ~AtExit() { run(); }
        } backToEnglish{[this] {
            DestroyFrame();
            delete CLanguageManager::GetInstance();
        }};
        ASSERT_TRUE(ConfigVLO::GetInstance()->SetGeneralSettings(false, false, false, 120000, wxT("Default"),
                                                                 language));
        CInterfaz* frame = MakeFrame();
        ASSERT_NE(nullptr, frame->m_pToolBar);
        frame->SetSize(frame->GetMinSize());
        ShowFrame();
        ASSERT_EQ(1025, frame->GetSize().x);
        EXPECT_EQ(std::vector<wxString>(), ToolsOffTheBar(frame->m_pToolBar));
        Screenshot(wxT("frame_least_width_") + (language.empty() ? wxString(wxT("English")) : language));
    }
}

TEST_F(FrameSkinTest, AutogenerationDisablesAddingButNotDeleting) {
    SelectSkin(wxT("Default"), true);
    CInterfaz* frame = MakeFrame();
    ASSERT_NE(nullptr, frame->m_pSearchToolBar);
    EXPECT_FALSE(frame->m_pSearchToolBar->GetToolEnabled(2));
    EXPECT_FALSE(frame->m_pSearchToolBar->GetToolEnabled(3));
    EXPECT_TRUE(frame->m_pSearchToolBar->GetToolEnabled(4));
}

TEST_F(FrameSkinTest, SkinChangesAtRunTimeWhereTheFrameReskins) {
    CInterfaz* frame = MakeFrame();
    ASSERT_FALSE(frame->m_bFirstSkinSetup);
    // The size the program opens at: the whole tool bar, the view switch
    // among it, is on the bar.
    frame->SetSize(1050, 750);
    ShowFrame();
    Screenshot(wxT("frame_skin_default"));

    ASSERT_NE(nullptr, frame->m_pViewSwitch);
    const std::string switchBefore = Pixels(*frame->m_pViewSwitch->CurrentImage());
    const std::string arrowBefore = Pixels(frame->m_pFirstButton->GetBitmapLabel());
    const std::string headerBefore = SkinPixels(frame, wxT("enabledHeader.png"));
    const std::string openBefore = SkinPixels(frame, wxT("OpenShop.png"));
    const wxString shown = ShownSwitchPicture(frame);
    ASSERT_FALSE(shown.empty()) << "the switch shows none of the frame's pictures";

    ASSERT_TRUE(frame->ChangeSkin(wxT("Graphite")));
    PumpUntil(
        [&] {
            wxString now;
            return frame->m_pSkinManager->GetClientSkin(frame, now) && now == wxT("Graphite") &&
                   Pixels(*frame->m_pViewSwitch->CurrentImage()) != switchBefore;
        },
        std::chrono::seconds(30));
    wxString skin;
    ASSERT_TRUE(frame->m_pSkinManager->GetClientSkin(frame, skin));
    EXPECT_EQ(wxT("Graphite"), skin);
    // The frame's pictures are the new skin's where it has them, the
    // default skin's elsewhere.
    EXPECT_TRUE(headerBefore != SkinPixels(frame, wxT("enabledHeader.png")));
    EXPECT_TRUE(openBefore == SkinPixels(frame, wxT("OpenShop.png")));
    // The view switch shows the new skin ...
    const std::string switchAfter = Pixels(*frame->m_pViewSwitch->CurrentImage());
    EXPECT_TRUE(switchBefore != switchAfter);
    EXPECT_EQ(shown, ShownSwitchPicture(frame));
    // ... while the search bar keeps the pictures it was built with.
    EXPECT_TRUE(arrowBefore == Pixels(frame->m_pFirstButton->GetBitmapLabel()));
    EXPECT_TRUE(SkinPixels(frame, wxT("ArrowFirst.png")) != arrowBefore);
    Screenshot(wxT("frame_skin_graphite"));

    // And back, as a cancelled options dialog does.
    ASSERT_TRUE(frame->ChangeSkin(wxT("Default")));
    EXPECT_TRUE(switchBefore == Pixels(*frame->m_pViewSwitch->CurrentImage()));
}

// The switch's knob sits on the label of the view shown ("Products" left,
// "Pages" right), in each skin, under the pointer or not; a click on it
// switches the view and moves the knob.
TEST_F(FrameSkinTest, TheViewSwitchsKnobSitsOnTheViewShown) {
    CInterfaz* frame = MakeFrame();
    ShowFrame();
    for (const wxChar* skin : {wxT("Default"), wxT("Graphite")}) {
        SCOPED_TRACE(wxString(skin).utf8_string());
        ASSERT_TRUE(frame->ChangeSkin(skin));
        CControlSwitch* views = frame->m_pViewSwitch;
        ASSERT_NE(nullptr, views);
        PumpUntil(
            [&] {
                wxString now;
                return frame->m_pSkinManager->GetClientSkin(frame, now) && now == skin &&
                       KnobSide(*views->CurrentImage()) == -1;
            },
            std::chrono::seconds(30));
        ASSERT_FALSE(views->GetState());
        EXPECT_TRUE(frame->m_pProductsSplitter->IsShown());
        EXPECT_EQ(-1, KnobSide(*views->CurrentImage()));
        for (bool pages : {true, false}) {
            const wxRect at = views->GetScreenRect();
            MovePointerInto(views, wxPoint(views->GetClientSize().x / 2, views->GetClientSize().y / 3));
            wxUIActionSimulator mouse;
            mouse.MouseClick();
            PumpUntil(
                [&] {
                    return views->GetState() == pages && frame->m_pPagesSplitter->IsShown() == pages &&
                           views->IsHovered() && KnobSide(*views->CurrentImage()) == (pages ? 1 : -1);
                },
                std::chrono::seconds(30));
            ASSERT_EQ(pages, views->GetState());
            EXPECT_EQ(pages, frame->m_pPagesSplitter->IsShown());
            EXPECT_TRUE(views->IsHovered());
            EXPECT_EQ(pages ? 1 : -1, KnobSide(*views->CurrentImage())) << "under the pointer";
            if (pages) Screenshot(wxString(wxT("frame_pages_view_switch_")) + skin);
            mouse.MouseMove(at.GetLeft() + at.GetWidth() / 2, at.GetBottom() + 200);
            PumpUntil([views] { return !views->IsHovered(); }, std::chrono::seconds(30));
            // Graphite's resting pages picture has no colour to tell its
            // knob by (its knob is grey).
            const int side = KnobSide(*views->CurrentImage());
            if (side != 0 || wxString(skin) == wxT("Default")) {
                EXPECT_EQ(pages ? 1 : -1, side);
            }
        }
    }
}

TEST_F(FrameSkinTest, ChoosingTheSkinInUseReloadsNothing) {
    CInterfaz* frame = MakeFrame();
    wxBitmap before;
    ASSERT_TRUE(frame->GetSkinImage(wxT("SwapViewEnabled.png"), before));
    ASSERT_TRUE(frame->ChangeSkin(wxT("Default")));
    wxBitmap after;
    ASSERT_TRUE(frame->GetSkinImage(wxT("SwapViewEnabled.png"), after));
    EXPECT_TRUE(before.IsSameAs(after));
    // A real change hands the frame a new set.
    ASSERT_TRUE(frame->ChangeSkin(wxT("Graphite")));
    ASSERT_TRUE(frame->GetSkinImage(wxT("SwapViewEnabled.png"), after));
    EXPECT_FALSE(before.IsSameAs(after));
}

TEST_F(FrameSkinTest, EmptyOrUnknownSkinSettingGivesTheDefaultSkin) {
    for (const wxString& setting : {wxString(), wxString(wxT("Chrome"))}) {
        SCOPED_TRACE(setting);
        SelectSkin(setting);
        CInterfaz* frame = MakeFrame();
        EXPECT_FALSE(frame->m_bFirstSkinSetup);
        EXPECT_TRUE(frame->IsSkinRegistered());
        EXPECT_FALSE(SkinPixels(frame, wxT("enabledHeader.png")).empty());
        DestroyFrame();
    }
}

TEST_F(FrameSkinTest, MissingSkinPictureStopsTheStartAtTheMenuBar) {
    // A picture that neither skin has fails the frame's registration, so the
    // frame has no skin pictures at all; the first step that needs one is
    // the Actions menu's Undo item.
    const auto data = DataWithout({wxT("Skins/Default/ArrowUndo.png")});
    ASSERT_TRUE(data->ok);
    UseDataFolder(data->Path());
    AnsweredMessageBoxes failureBoxes;
    CInterfaz* frame = MakeFrame();

    EXPECT_EQ(1, failureBoxes.shown);
    EXPECT_FALSE(frame->IsSkinRegistered());
    EXPECT_TRUE(frame->m_bFirstSkinSetup);
    EXPECT_TRUE(Logged(wxT("Error cargando la imagen: ArrowUndo.png")));
    ASSERT_NE(nullptr, frame->m_pMenuBar);
    EXPECT_EQ(nullptr, frame->GetMenuBar());
    EXPECT_EQ(2u, frame->m_pMenuBar->GetMenuCount());
    EXPECT_EQ(nullptr, frame->m_pToolBar);
    EXPECT_EQ(nullptr, frame->m_pViewSwitch);
}

}  // namespace
}  // namespace test
}  // namespace vostrell
