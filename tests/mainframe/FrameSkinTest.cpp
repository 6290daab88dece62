// The frame's skin pictures: the bars built from them, the change of skin at
// run time and a skin that lacks a picture.
#include "FrameSetUpFixture.h"

#include "controls/ControlSwitch.h"

#include <wx/bmpbuttn.h>
#include <wx/toolbar.h>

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

std::string SkinPixels(const CInterfaz* frame, const wxString& name) {
    wxBitmap picture;
    return frame->GetSkinImage(name, picture) ? Pixels(picture) : std::string();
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
    // Wide enough for the whole tool bar, the view switch among it.
    frame->SetSize(1400, 800);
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
    PumpFor(std::chrono::milliseconds(100));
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
