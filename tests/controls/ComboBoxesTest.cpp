// The two combo boxes of the tax grid: the numeric combo's value list (where
// it shows, how tall, hover and click), its field's rules as the owner meets
// them through the combo, and where the bitmap combo draws a row's parts.
#include "GridTestSupport.h"
#include "controls/ComboBoxes.h"
#include "support/EventWaits.h"
#include "support/PointerMoves.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <string>
#include <utility>
#include <vector>

namespace vostrell {
namespace test {
namespace {

struct HideRecorder {
    int calls = 0;
    static void OnHide(void* data) { ++static_cast<HideRecorder*>(data)->calls; }
};

class NumericalComboBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        panel = new wxPanel(window.frame);
        panel->SetSize(window.frame->GetClientSize());
        combo = new NumericalComboBox(panel, wxID_ANY, wxT("5"), wxT("NumericalComboBox"));
        combo->SetSize(20, 30, 160, -1);
        Settle();
        list = combo->GetPopupList();
        ASSERT_NE(nullptr, list);
        ASSERT_NE(nullptr, combo->GetNumericField());
    }

    // A point inside the list's row, found by asking the list itself.
    wxPoint PointOnRow(int row) {
        const wxSize size = list->GetClientSize();
        for (int y = 0; y < size.y; ++y)
            if (list->HitTest(wxPoint(10, y)) == row) return wxPoint(10, y + 2);
        ADD_FAILURE() << "no point on row " << row;
        return wxPoint(10, 0);
    }

    void Hover(const wxPoint& at) {
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(at);
        move.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(move);
    }

    void Release(const wxPoint& at) {
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(at);
        up.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(up);
        Settle(50);
    }

    TestFrame window;
    wxPanel* panel = nullptr;
    NumericalComboBox* combo = nullptr;
    ListViewNumericComboPopup* list = nullptr;
};

TEST_F(NumericalComboBoxes, ListSitsUnderTheComboInItsParentAndGrowsWithTheValues) {
    EXPECT_EQ(panel, list->GetParent());
    EXPECT_EQ(1, list->GetId());
    EXPECT_EQ(wxT("listBox"), list->GetName());
    EXPECT_FALSE(list->IsShown());
    // The value given at creation does not reach the field.
    EXPECT_EQ(wxT("0.0000"), combo->GetValue());

    // No values: an empty list two pixels high.
    combo->OnButtonClick();
    EXPECT_TRUE(list->IsShown());
    EXPECT_EQ(0u, list->GetCount());
    EXPECT_EQ(2, list->GetSize().y);

    combo->m_choices = Strings({wxT("7.0000"), wxT("16.0000"), wxT("19.0000")});
    combo->OnButtonClick();
    const wxRect r = combo->GetRect();
    EXPECT_EQ(wxRect(r.x, r.y + r.height - 1, r.width, 3 * combo->ListRowHeight() + 2),
              list->GetRect());
    ASSERT_EQ(3u, list->GetCount());
    EXPECT_EQ(wxT("16.0000"), list->GetString(1));

    // A second press fills and shows it again rather than closing it.
    combo->OnButtonClick();
    EXPECT_TRUE(list->IsShown());
    EXPECT_EQ(3u, list->GetCount());
    Settle();
    // Every value is visible without scrolling.
    EXPECT_GE(list->GetCountPerPage(), 3);
    Screenshot(window.frame, wxT("NumericalComboBox-list"));
}

TEST_F(NumericalComboBoxes, HoverSelectsAndReleaseTakesTheValue) {
    HideRecorder hidden;
    combo->m_onHide = &HideRecorder::OnHide;
    combo->m_userData = &hidden;
    combo->m_choices = Strings({wxT("7.0000"), wxT("16.0000"), wxT("19.0000")});
    combo->OnButtonClick();
    Settle();

    Hover(PointOnRow(2));
    EXPECT_EQ(2, list->GetSelection());
    Hover(PointOnRow(1));
    EXPECT_EQ(1, list->GetSelection());

    Release(PointOnRow(1));
    EXPECT_EQ(wxT("16.0000"), combo->GetValue());
    EXPECT_EQ(1, list->ChosenIndex());
    EXPECT_EQ(wxT("16.0000"), list->GetStringValue());
    EXPECT_FALSE(list->IsShown());
    EXPECT_EQ(1, hidden.calls);

    // Without user data the owner is not called.
    combo->m_userData = nullptr;
    combo->OnButtonClick();
    combo->HidePopup();
    EXPECT_EQ(1, hidden.calls);
    // Hiding it quietly never calls the owner.
    combo->m_userData = &hidden;
    combo->OnButtonClick();
    combo->HideListQuietly();
    EXPECT_FALSE(list->IsShown());
    EXPECT_EQ(1, hidden.calls);
}

TEST_F(NumericalComboBoxes, AValueTheFieldRefusesLeavesThePreviousText) {
    combo->m_choices = Strings({wxT("12.34567"), wxT("10000"), wxT("9999.9999")});
    combo->SetValue(wxT("7.25"));
    ASSERT_EQ(wxT("7.25"), combo->GetValue());
    for (int row : {0, 1}) {
        combo->OnButtonClick();
        Settle(50);
        Hover(PointOnRow(row));
        Release(PointOnRow(row));
        EXPECT_EQ(wxT("7.25"), combo->GetValue()) << row;
        EXPECT_EQ(72500, combo->GetNumericField()->GetNumericValue()) << row;
    }
    combo->OnButtonClick();
    Settle(50);
    Hover(PointOnRow(2));
    Release(PointOnRow(2));
    EXPECT_EQ(wxT("9999.9999"), combo->GetValue());
    EXPECT_EQ(99999999, combo->GetNumericField()->GetNumericValue());
}

TEST_F(NumericalComboBoxes, TypingObeysTheFieldAndNeverOpensTheList) {
    combo->m_choices = Strings({wxT("7.0000")});
    numeric_combo::Field* field = combo->GetNumericField();
    field->SetFocus();
    field->SelectAll();
    Settle();
    wxUIActionSimulator sim;
    sim.Text("9999.99999");
    Settle();
    EXPECT_EQ(wxT("9999.9999"), combo->GetValue());
    EXPECT_FALSE(list->IsShown());

    sim.Char(WXK_BACK);
    sim.Text("-x");
    Settle();
    EXPECT_EQ(wxT("9999.999"), combo->GetValue());
    EXPECT_FALSE(list->IsShown());

    // Escape brings back the text the field had when it was last left.
    sim.Char(WXK_ESCAPE);
    Settle();
    EXPECT_EQ(wxT("0.0000"), combo->GetValue());
}

// The rate field keeps the owner's typing as every other field does: Ctrl+U
// (the toolkit's "delete before the caret") removes nothing, what
// Ctrl+BackSpace removed comes back with Ctrl+Z and goes again with Ctrl+Y.
TEST_F(NumericalComboBoxes, TheFieldGivesBackWhatItsKeysRemoved) {
    numeric_combo::Field* field = combo->GetNumericField();
    MovePointerInto(field, wxPoint(field->GetClientSize().x / 2, field->GetClientSize().y / 2));
    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30)))
        << "the field got no keyboard focus";
    field->SelectAll();
    // Each key once its release has reached the field and what it queued ran.
    const auto press = [field](int key, int modifiers) {
        EventsSeen released(field, wxEVT_KEY_UP);
        wxUIActionSimulator().Char(key, modifiers);
        ASSERT_TRUE(PumpUntil([&released] { return released.count > 0; }, std::chrono::seconds(30)))
            << "the key " << key << " did not reach the field";
        HandleTheQueue();
    };
    for (const char key : std::string("12.5")) press(key, wxMOD_NONE);
    ASSERT_EQ(wxString(wxT("12.5")), field->GetValue());
    std::vector<wxString> seen;
    for (const auto& key : std::vector<std::pair<int, int>>{{'u', wxMOD_CONTROL},
                                                            {WXK_BACK, wxMOD_CONTROL},
                                                            {'z', wxMOD_CONTROL},
                                                            {'y', wxMOD_CONTROL},
                                                            {'z', wxMOD_CONTROL}}) {
        press(key.first, key.second);
        seen.push_back(field->GetValue());
    }
    ASSERT_EQ(5u, seen.size());
    EXPECT_EQ(wxString(wxT("12.5")), seen[0]) << "Ctrl+U";
    EXPECT_NE(wxString(wxT("12.5")), seen[1]) << "Ctrl+BackSpace removed nothing";
    EXPECT_EQ(wxString(wxT("12.5")), seen[2]) << "Ctrl+Z after Ctrl+BackSpace";
    EXPECT_EQ(seen[1], seen[3]) << "Ctrl+Y";
    EXPECT_EQ(wxString(wxT("12.5")), seen[4]) << "Ctrl+Z after Ctrl+Y";
    Screenshot(window.frame, wxT("NumericalComboBox-typing-undone"));
}

TEST_F(NumericalComboBoxes, LeavingTheFieldWritesTheNumberOut) {
    numeric_combo::Field* field = combo->GetNumericField();
    field->SetFocus();
    Settle();
    combo->SetValue(wxT("00.5"));
    wxButton* other = new wxButton(panel, wxID_ANY, wxT("other"), wxPoint(20, 200));
    other->SetFocus();
    Settle();
    EXPECT_EQ(wxT("0.5000"), combo->GetValue());
    EXPECT_EQ(5000, field->GetNumericValue());
}

TEST_F(NumericalComboBoxes, TheListGoesWithTheCombo) {
    wxWeakRef<ListViewNumericComboPopup> watch(list);
    combo->Destroy();
    Settle(50);
    EXPECT_EQ(nullptr, watch.get());
}

// The owner's hide callback may rebuild its cells and so destroy the combo
// (the tax grid does) while the list is still handling the click that hid
// it: the list must not be deleted under its own handler.
struct DestroyingOwner {
    NumericalComboBox* combo = nullptr;
    wxWeakRef<ListViewNumericComboPopup> list;
    bool listAliveAfterDestroy = false;
    static void OnHide(void* data) {
        DestroyingOwner* owner = static_cast<DestroyingOwner*>(data);
        owner->combo->Destroy();
        owner->combo = nullptr;
        owner->listAliveAfterDestroy = owner->list.get() != nullptr;
    }
};

TEST_F(NumericalComboBoxes, TheHideCallbackMayDestroyTheCombo) {
    DestroyingOwner owner;
    owner.combo = combo;
    owner.list = list;
    combo->m_onHide = &DestroyingOwner::OnHide;
    combo->m_userData = &owner;
    combo->m_choices = Strings({wxT("7.0000"), wxT("16.0000")});
    combo->OnButtonClick();
    Settle();
    const wxPoint row = PointOnRow(1);
    Hover(row);
    Release(row);
    EXPECT_EQ(nullptr, owner.combo);
    EXPECT_TRUE(owner.listAliveAfterDestroy);
    // Once the click is over the list goes too.
    Settle(50);
    EXPECT_EQ(nullptr, owner.list.get());
}

// A bitmap combo whose row drawing can be called directly.
class DrawableCombo : public RightBitmapComboBox {
public:
    using RightBitmapComboBox::RightBitmapComboBox;
    void DrawRow(wxDC& dc, const wxRect& rect, int item, int flags) {
        OnDrawBackground(dc, rect, item, flags);
        OnDrawItem(dc, rect, item, flags);
    }
};

TEST(RightBitmapComboBoxes, RowHasTextLeftPictureRightAndAShortSelectionBar) {
    TestFrame window;
    DrawableCombo* combo = new DrawableCombo(window.frame, wxID_ANY, wxEmptyString,
                                             Strings({wxT("Standard"), wxT("Reduced")}), wxCB_READONLY,
                                             wxT("bitmapComboBox"));
    wxImage redImage(16, 16);
    redImage.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
    combo->SetItemBitmap(0, wxBitmap(redImage));
    EXPECT_TRUE(combo->GetItemBitmap(0).IsOk());
    EXPECT_FALSE(combo->GetItemBitmap(1).IsOk());
    EXPECT_GT(combo->GetCustomPaintWidth(), 0);

    const int width = 200, height = 24;
    wxBitmap row(width, height);
    wxMemoryDC dc(row);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(combo->GetFont());
    combo->DrawRow(dc, wxRect(0, 0, width, height), 0, wxODCB_PAINTING_SELECTED);
    const int textWidth = dc.GetTextExtent(wxT("Standard")).x;
    dc.SelectObject(wxNullBitmap);
    SaveBitmap(row, wxT("RightBitmapComboBox-row"));
    const wxImage image = row.ConvertToImage();

    // The picture ends 4 pixels before the row's right end, centred.
    const wxColour red(255, 0, 0);
    EXPECT_EQ(red, PixelAt(image, width - 4 - 16, 4));
    EXPECT_EQ(red, PixelAt(image, width - 4 - 1, 19));
    EXPECT_NE(red, PixelAt(image, width - 4, 12));
    EXPECT_NE(red, PixelAt(image, width - 4 - 17, 12));
    EXPECT_NE(red, PixelAt(image, width - 10, 3));

    // The bar starts at 2 and ends 10 pixels after the text, not at the
    // row's end.
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    EXPECT_EQ(highlight, PixelAt(image, 3, 1));
    EXPECT_EQ(highlight, PixelAt(image, 2 + textWidth + 10 - 1, height / 2));
    EXPECT_EQ(*wxWHITE, PixelAt(image, 2 + textWidth + 10 + 1, height / 2));
    EXPECT_EQ(*wxWHITE, PixelAt(image, 3, 0));

    // The open list as the owner sees it.
    combo->SetSize(10, 10, 220, -1);
    combo->SetItemBitmap(1, wxBitmap(redImage));
    combo->SetSelection(1);
    combo->Popup();
    Settle();
    Screenshot(combo->GetPopupControl()->GetControl(), wxT("RightBitmapComboBox-open"));
    combo->Dismiss();
    Settle(50);

    // Items keep their pictures as items come and go.
    combo->Insert(wxT("Zero"), 0);
    EXPECT_TRUE(combo->GetItemBitmap(1).IsOk());
    combo->Delete(0);
    EXPECT_TRUE(combo->GetItemBitmap(0).IsOk());
    combo->Clear();
    EXPECT_FALSE(combo->GetItemBitmap(0).IsOk());
}

}  // namespace
}  // namespace test
}  // namespace vostrell
