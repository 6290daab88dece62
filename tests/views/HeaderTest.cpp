// The header of a product group: its four looks and how they keep the
// model's selection and highlight in step, the publish and move buttons,
// and naming the group in place with its refusals.
#include "ViewsFixture.h"

#include "controls/CustomTextCtrl.h"
#include "controls/SimpleButton.h"
#include "dialogs/WarningDialog.h"
#include "views/CollapsableHeaderForVLO.h"

#include <wx/tooltip.h>

namespace vostrell {
namespace test {
namespace {

bool SamePixels(const wxBitmap& a, const wxBitmap& b) {
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return false;
    const wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
    return memcmp(ia.GetData(), ib.GetData(), ia.GetWidth() * ia.GetHeight() * 3) == 0;
}

wxColour Centre(const wxBitmap& picture) {
    const wxImage image = picture.ConvertToImage();
    const int x = image.GetWidth() / 2, y = image.GetHeight() / 2;
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

class HeaderTest : public ViewsTest {
protected:
    CCollapsableHeaderForVLO* MakeHeader(int32_t id, const wxString& label, bool inModel = true) {
        if (inModel) AddGroup(id, label);
        auto* header = new CCollapsableHeaderForVLO(m_list, wxID_ANY, id, label, &owner, nullptr,
                                                    nullptr, wxDefaultPosition, wxSize(700, -1));
        EXPECT_TRUE(header->IsHeaderInitialized());
        m_list->GetSizer()->Add(header, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
        m_list->Layout();
        Pump();
        return header;
    }
    wxBitmap Skin(const wxString& name) {
        wxBitmap picture;
        EXPECT_TRUE(frame.GetSkinImage(name, picture)) << name;
        return picture;
    }
    static wxString Tip(wxWindow* window) {
        return window->GetToolTip() ? window->GetToolTip()->GetTip() : wxString();
    }
    // Answers the next message box with its first button and keeps its text.
    void ExpectWarning(ModalScript& script, wxString* text) {
        script.Then([text](wxDialog* dialog) {
            auto* warning = dynamic_cast<WarningDialog*>(dialog);
            ASSERT_NE(nullptr, warning);
            *text = warning->m_messageText->GetLabelText();
            dialog->EndModal(wxYES);
        });
    }
    int32_t SelectedGroup() {
        int32_t id = -1;
        return cm()->GetTheSelectedCategory(id) >= 0 ? id : -1;
    }
    int32_t HighlightedGroup() {
        int32_t id = -1;
        return cm()->GetTheHighLightCategory(id) >= 0 ? id : -1;
    }
};

TEST_F(HeaderTest, ANewHeaderIsUnnamedAndCannotBeSelected) {
    CCollapsableHeaderForVLO* header = MakeHeader(4, wxT("New Category 4"));
    EXPECT_EQ(HEADER_UNNAMED, header->GetHeaderState());
    EXPECT_FALSE(header->IsNamed());
    EXPECT_TRUE(header->GetPublish());
    EXPECT_EQ(Centre(Skin(wxT("disabledHeader.png"))), header->GetLabelText()->GetBackgroundColour());
    EXPECT_TRUE(SamePixels(Skin(wxT("disabledPulldown.png")), header->GetCurrentButtonPicture()));
    EXPECT_FALSE(header->IsLabelFieldShown());

    EXPECT_TRUE(header->Select(true));
    EXPECT_TRUE(header->HighLighting(true));
    EXPECT_EQ(HEADER_UNNAMED, header->GetHeaderState());
    EXPECT_EQ(-1, SelectedGroup());
    EXPECT_EQ(-1, HighlightedGroup());

    // Collapsed, an unnamed group shows the disabled pull-right picture.
    header->SetState(0);
    EXPECT_TRUE(SamePixels(Skin(wxT("disabledPullRight.png")), header->GetCurrentButtonPicture()));
}

TEST_F(HeaderTest, LooksFollowTheStateAndKeepTheModelInStep) {
    CCollapsableHeaderForVLO* unnamed = MakeHeader(1, wxT("New Category 1"));
    CCollapsableHeaderForVLO* named = MakeHeader(2, wxT("Green Teas"));
    CCollapsableHeaderForVLO* selected = MakeHeader(3, wxT("Black Teas"));
    CCollapsableHeaderForVLO* highlighted = MakeHeader(5, wxT("Herbal & Fruit"));
    for (auto* header : {named, selected, highlighted}) ASSERT_TRUE(header->Enable(true));
    EXPECT_EQ(HEADER_NAMED, named->GetHeaderState());
    EXPECT_TRUE(SamePixels(Skin(wxT("enabledPulldown.png")), named->GetCurrentButtonPicture()));
    EXPECT_EQ(Centre(Skin(wxT("enabledHeader.png"))), named->GetLabelText()->GetBackgroundColour());

    ASSERT_TRUE(selected->Select(true));
    EXPECT_EQ(HEADER_SELECTED, selected->GetHeaderState());
    EXPECT_EQ(3, SelectedGroup());
    ASSERT_TRUE(highlighted->HighLighting(true));
    EXPECT_EQ(HEADER_HIGHLIGHTED, highlighted->GetHeaderState());
    EXPECT_EQ(5, HighlightedGroup());
    EXPECT_EQ(Centre(Skin(wxT("highLightedHeader.png"))),
              highlighted->GetLabelText()->GetBackgroundColour());
    Pump(150);
    Screenshot(m_window, wxT("header_looks_unnamed_named_selected_highlighted"));
    (void)unnamed;

    // Selecting the highlighted group moves it from highlight to selection.
    ASSERT_TRUE(selected->Select(false));
    EXPECT_EQ(HEADER_NAMED, selected->GetHeaderState());
    ASSERT_TRUE(highlighted->Select(true));
    EXPECT_EQ(HEADER_SELECTED, highlighted->GetHeaderState());
    EXPECT_EQ(-1, HighlightedGroup());
    EXPECT_EQ(5, SelectedGroup());
    ASSERT_TRUE(highlighted->Select(false));
    EXPECT_EQ(HEADER_NAMED, highlighted->GetHeaderState());
    EXPECT_EQ(-1, SelectedGroup());
    // Highlighting a selected group takes it out of the selection.
    ASSERT_TRUE(named->Select(true));
    ASSERT_TRUE(named->HighLighting(true));
    EXPECT_EQ(-1, SelectedGroup());
    EXPECT_EQ(2, HighlightedGroup());
    ASSERT_TRUE(named->HighLighting(false));
    EXPECT_EQ(HEADER_NAMED, named->GetHeaderState());
    EXPECT_EQ(-1, HighlightedGroup());
}

TEST_F(HeaderTest, SelectingSwitchesTheAddCommandsByBlankGroupsAndProducts) {
    CCollapsableHeaderForVLO* header = MakeHeader(2, wxT("Green Teas"));
    ASSERT_TRUE(header->Enable(true));
    ASSERT_TRUE(header->Select(true));
    EXPECT_EQ(1, frame.AddCategory());
    EXPECT_EQ(1, frame.AddProduct());

    AddBlankProduct(2, 0);
    ASSERT_GE(cm()->AddCategory(7, wxT("New Category 7")), 0);
    ASSERT_GE(cm()->AddEmptyCategory(7), 0);
    ASSERT_TRUE(header->Select(true));  // again: the rules run again
    EXPECT_EQ(0, frame.AddCategory());
    EXPECT_EQ(0, frame.AddProduct());
}

TEST_F(HeaderTest, PublishButtonAlternatesAndWritesTheModel) {
    CCollapsableHeaderForVLO* header = MakeHeader(2, wxT("Green Teas"));
    CSimpleButton* publish = header->GetPublishButton();
    ASSERT_NE(nullptr, publish);
    EXPECT_EQ(_("Don't Publish Category"), Tip(publish));
    ClickAt(publish, wxPoint(8, 8));
    EXPECT_FALSE(header->GetPublish());
    EXPECT_TRUE(SamePixels(Skin(wxT("UploadGroupDisabled.png")), publish->GetImage()));
    EXPECT_EQ(_("Publish Category"), Tip(publish));
    bool upload = true;
    ASSERT_GE(cm()->GetUpload(2, upload), 0);
    EXPECT_FALSE(upload);
    ClickAt(publish, wxPoint(8, 8));
    EXPECT_TRUE(header->GetPublish());
    EXPECT_TRUE(SamePixels(Skin(wxT("UploadGroup.png")), publish->GetImage()));
    ASSERT_GE(cm()->GetUpload(2, upload), 0);
    EXPECT_TRUE(upload);

    ASSERT_TRUE(header->SetFlags(true, false, false, false));
    EXPECT_TRUE(SamePixels(Skin(wxT("UploadGroupDisabled.png")), publish->GetImage()));
    EXPECT_EQ(_("Publish Category"), Tip(publish));
    ASSERT_TRUE(header->ChangeLanguage());
    EXPECT_EQ(_("Publish Category"), Tip(publish));
    ASSERT_GE(cm()->GetUpload(2, upload), 0);
    EXPECT_FALSE(upload);

    // The move buttons ask the frame to move the group.
    ClickAt(header->GetMoveUpButton(), wxPoint(8, 8));
    ClickAt(header->GetMoveDownButton(), wxPoint(8, 8));
    const std::vector<wxString> expected = {wxT("ReArrangeCategories(2,0)"),
                                            wxT("ReArrangeCategories(2,1)")};
    EXPECT_EQ(expected, frame.viewCalls);
}

TEST_F(HeaderTest, ButtonsSitAtTheirDistancesFromTheEdgesAfterAResize) {
    CCollapsableHeaderForVLO* header = MakeHeader(2, wxT("Green Teas"));
    for (int width : {700, 420}) {
        header->SetSize(width, header->GetSize().y);
        Pump();
        const int h = header->GetSize().y;
        auto centred = [h](wxWindow* w) { return w->GetPosition().y == (h >> 1) - (w->GetSize().y >> 1); };
        EXPECT_EQ(10, header->GetExpandButton()->GetPosition().x);
        EXPECT_EQ(width - 9, header->GetMoveDownButton()->GetRect().GetRight() + 1);
        EXPECT_EQ(width - 29, header->GetMoveUpButton()->GetRect().GetRight() + 1);
        EXPECT_EQ(width - 52, header->GetPublishButton()->GetRect().GetRight() + 1);
        for (wxWindow* w : {static_cast<wxWindow*>(header->GetExpandButton()),
                            static_cast<wxWindow*>(header->GetMoveDownButton()),
                            static_cast<wxWindow*>(header->GetMoveUpButton()),
                            static_cast<wxWindow*>(header->GetPublishButton())})
            EXPECT_TRUE(centred(w)) << width;
    }
}

TEST_F(HeaderTest, TypingTheFirstCharacterNamesTheGroup) {
    SetAutogeneration(true);
    CCollapsableHeaderForVLO* header = MakeHeader(4, wxT("New Category 4"));
    ClickAt(header->GetLabelText(), wxPoint(5, 5));
    ASSERT_TRUE(header->IsLabelFieldShown());
    EXPECT_FALSE(header->GetLabelText()->IsShown());
    EXPECT_EQ(header->GetLabelField(), wxWindow::FindFocus());
    Pump(100);
    Screenshot(m_window, wxT("header_name_editor"));
    // The GTK entry is taller than the 19 pixels that would clip its text,
    // and the strip grew to hold it.
    const wxRect field = header->GetLabelField()->GetRect();
    EXPECT_GT(field.height, 19);
    EXPECT_GE(field.y, 0);
    EXPECT_LE(field.GetBottom(), header->GetSize().y - 1);

    wxUIActionSimulator sim;
    sim.Char('t');  // replaces the selected default name
    Pump();
    EXPECT_EQ(HEADER_NAMED, header->GetHeaderState());
    ASSERT_EQ(1u, owner.headerSelects.size());
    EXPECT_EQ(4, owner.headerSelects[0]);
    EXPECT_EQ(0, frame.AddProduct());
    EXPECT_EQ(0, frame.AddCategory());
    sim.Text("ea");
    Pump();
    EXPECT_EQ(1u, owner.headerSelects.size());  // later keys do nothing more

    sim.Char(WXK_RETURN);
    Pump(150);
    EXPECT_FALSE(header->IsLabelFieldShown());
    EXPECT_TRUE(header->GetLabelText()->IsShown());
    wxString label;
    ASSERT_GE(cm()->GetLabel(4, label), 0);
    EXPECT_EQ(wxT("tea"), label);
    header->GetLabel(label);
    EXPECT_EQ(wxT("tea"), label);
    EXPECT_EQ(1, owner.labelCommitted);  // no unnamed group left
    EXPECT_FALSE(core()->LabelWarningShown);
}

TEST_F(HeaderTest, CommittingWhileAnotherGroupIsUnnamedCallsNoHook) {
    CCollapsableHeaderForVLO* header = MakeHeader(4, wxT("New Category 4"));
    ASSERT_GE(cm()->AddCategory(9, wxT("New Category 9")), 0);
    ASSERT_GE(cm()->AddEmptyCategory(9), 0);
    header->SelectLabelField();
    header->GetLabelField()->SetValue(wxT("Oolong"));
    CCollapsableHeaderForVLO::OnLabelLostFocus(header);
    wxString label;
    ASSERT_GE(cm()->GetLabel(4, label), 0);
    EXPECT_EQ(wxT("Oolong"), label);
    EXPECT_EQ(0, owner.labelCommitted);
    EXPECT_EQ(1, frame.AddCategory());  // autogeneration is off
}

TEST_F(HeaderTest, DuplicateOrEmptyNamesAreRefusedUntilAFreeOneComes) {
    AddGroup(1, wxT("Coffee"));
    ASSERT_TRUE(MakeHeader(1, wxT("Coffee"), false)->Enable(true));
    CCollapsableHeaderForVLO* header = MakeHeader(4, wxT("New Category 4"));
    const wxString refusal =
        _("That category name is already in use or empty.\nPlease enter another name for this category.");
    for (const wxString& name : {wxString(wxT("Coffee")), wxString(), wxString(wxT("   "))}) {
        header->SelectLabelField();
        header->GetLabelField()->SetValue(name);
        wxString shown;
        {
            ModalScript script;
            ExpectWarning(script, &shown);
            CCollapsableHeaderForVLO::OnLabelLostFocus(header);
        }
        EXPECT_EQ(refusal, shown) << name;
        EXPECT_TRUE(header->IsLabelFieldShown()) << name;
        EXPECT_TRUE(core()->LabelWarningShown);
        wxString label;
        ASSERT_GE(cm()->GetLabel(4, label), 0);
        EXPECT_EQ(wxT("New Category 4"), label) << name;
        long from = 0, to = 0;
        header->GetLabelField()->GetSelection(&from, &to);
        EXPECT_EQ(header->GetLabelField()->GetLastPosition(), to - from);  // all selected
    }
    // Meanwhile clicks on other headers start nothing.
    owner.headerSelects.clear();
    CCollapsableHeaderForVLO* coffee = nullptr;
    for (wxWindow* child : m_list->GetChildren())
        if (auto* h = dynamic_cast<CCollapsableHeaderForVLO*>(child))
            if (h->GetCategoryId() == 1) coffee = h;
    ASSERT_NE(nullptr, coffee);
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(wxPoint(200, 10));
    coffee->OnLeftDown(press);
    EXPECT_TRUE(owner.headerSelects.empty());

    header->GetLabelField()->SetValue(wxT("Tea"));
    CCollapsableHeaderForVLO::OnLabelLostFocus(header);
    EXPECT_FALSE(core()->LabelWarningShown);
    EXPECT_FALSE(header->IsLabelFieldShown());
    wxString label;
    ASSERT_GE(cm()->GetLabel(4, label), 0);
    EXPECT_EQ(wxT("Tea"), label);
    coffee->OnLeftDown(press);
    EXPECT_EQ(std::vector<int32_t>{1}, owner.headerSelects);
}

TEST_F(HeaderTest, TheFiftyFirstCharacterIsRefusedWithANotice) {
    CCollapsableHeaderForVLO* header = MakeHeader(2, wxT("Green Teas"));
    ASSERT_TRUE(header->Enable(true));
    header->SelectLabelField();
    header->GetLabelField()->SetValue(wxString(wxT('x'), 50));
    header->GetLabelField()->SetInsertionPointEnd();
    Pump();
    wxString shown;
    {
        ModalScript script;
        ExpectWarning(script, &shown);
        wxUIActionSimulator sim;
        sim.Char('y');
        Pump(200);
    }
    EXPECT_EQ(wxT("\n") + _("You have reach the maximum characters allowed."), shown);
    EXPECT_EQ(wxString(wxT('x'), 50), header->GetLabelField()->GetValue());
}

TEST_F(HeaderTest, ClicksOnTheStrip) {
    CCollapsableHeaderForVLO* unnamed = MakeHeader(4, wxT("New Category 4"));
    CCollapsableHeaderForVLO* named = MakeHeader(2, wxT("Green Teas"));
    ASSERT_TRUE(named->Enable(true));
    wxString shown;
    {
        ModalScript script;
        ExpectWarning(script, &shown);
        ClickAt(unnamed, wxPoint(400, 10));
    }
    EXPECT_EQ(wxT("\n") + _("This group is empty, set its name please!"), shown);
    EXPECT_TRUE(owner.headerSelects.empty());
    ClickAt(named, wxPoint(400, 10));
    EXPECT_EQ(std::vector<int32_t>{2}, owner.headerSelects);

    // A right click acts as a left click first, then asks for the menu.
    {
        ModalScript script;
        ExpectWarning(script, &shown);
        ClickAt(unnamed, wxPoint(400, 10), wxMOUSE_BTN_RIGHT);
    }
    EXPECT_EQ(std::vector<wxString>{wxT("PopupVLOMenuForGroups(4)")}, frame.viewCalls);

    // A double click toggles like the expand button.
    EXPECT_EQ(1, named->GetState());
    wxMouseEvent twice(wxEVT_LEFT_DCLICK);
    named->OnLeftDoubleClick(twice);
    EXPECT_EQ(0, named->GetState());
    named->OnLeftDoubleClick(twice);
    EXPECT_EQ(1, named->GetState());
}

TEST_F(HeaderTest, AMissingSkinPictureLeavesNoHeader) {
    frame.missing.insert(wxT("GroupDown.png"));
    AddGroup(2, wxT("Green Teas"));
    auto* header = new CCollapsableHeaderForVLO(m_list, wxID_ANY, 2, wxT("Green Teas"), &owner,
                                                nullptr, nullptr);
    EXPECT_FALSE(header->IsHeaderInitialized());
    EXPECT_FALSE(header->Enable(true));
    EXPECT_FALSE(header->Select(true));
    EXPECT_TRUE(Logged(wxT("CCollapsableHeaderForVLO::Enable -> The Object is not initialized")));
    delete header;
}

}  // namespace
}  // namespace test
}  // namespace vostrell
