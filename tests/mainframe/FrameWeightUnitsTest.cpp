// The product's weight unit as the owner picks it on the More Options page:
// shown in the interface language, stored as the unit's fixed text.
#include "dialogs/DialogTestSupport.h"
#include "mainframe/SampleShopFixture.h"

#include "dialogs/GaugeDialog.h"
#include "mainframe/FrameMenus.h"
#include "model/LanguageManager.h"
#include "model/WeightUnits.h"
#include "views/CategoriesCollection.h"

#include <wx/choice.h>
#include <wx/uiaction.h>

namespace vostrell {
namespace test {
namespace {

class FrameWeightUnitsTest : public LanguageSwitchFixture {
protected:
    void SetUp() override {
        LanguageSwitchFixture::SetUp();
        LoadSampleShop();
    }

    void Command(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        m_frame->GetEventHandler()->ProcessEvent(command);
    }
    // The product clicked in the list and the More Options page opened.
    void ShowProduct(int32_t group, int32_t id) {
        CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, group, id, 0);
        int32_t selectedGroup = -1, selected = -1;
        PumpUntil([&] {
            return CProductManager::GetInstance()->GetTheSelectedProduct(selectedGroup, selected) >= 0 && selected == id;
        }, std::chrono::seconds(30));
        Command(ID_MENU_MORE_OPTIONS);
        PumpUntil([&] { return m_frame->m_pWeightUnitChoice && m_frame->m_pWeightUnitChoice->IsShownOnScreen(); },
                  std::chrono::seconds(30));
        ASSERT_NE(nullptr, m_frame->m_pWeightUnitChoice);
    }
    // Keys pressed on the unit list, as the owner moves through it: each
    // moves the selection one entry, and what the move queued is handled.
    void PressOnUnits(int key, int times) {
        m_frame->Raise();
        wxChoice* units = m_frame->m_pWeightUnitChoice;
        units->SetFocus();
        PumpUntil([&] { return units->HasFocus(); }, std::chrono::seconds(30));
        wxUIActionSimulator keys;
        for (int i = 0; i < times; ++i) {
            const int wanted = units->GetSelection() + (key == WXK_UP ? -1 : 1);
            keys.Char(key);
            PumpUntil([&] { return units->GetSelection() == wanted; }, std::chrono::seconds(30));
        }
        bool handled = false;
        units->CallAfter([&handled] { handled = true; });
        PumpUntil([&handled] { return handled; }, std::chrono::seconds(30));
    }
    static wxString StoredUnit(int32_t group, int32_t id) {
        ProductData product;
        EXPECT_GE(CProductManager::GetInstance()->GetProduct(group, id, product), 0);
        return product.weightUnits;
    }
    std::vector<wxString> Entries() const {
        std::vector<wxString> entries;
        for (unsigned i = 0; i < m_frame->m_pWeightUnitChoice->GetCount(); ++i)
            entries.push_back(m_frame->m_pWeightUnitChoice->GetString(i));
        return entries;
    }
    // The first two products of the first group.
    std::pair<int32_t, int32_t> FirstProducts(int32_t& group) {
        std::map<int32_t, CategoryData> groups;
        CCategoriesManager::GetInstance()->GetAllCategories(groups);
        for (const auto& entry : groups) {
            const std::vector<int32_t> ids = ProductsOf(entry.first);
            if (ids.size() < 2) continue;
            group = entry.first;
            return {ids[0], ids[1]};
        }
        ADD_FAILURE() << "no group with two products";
        return {-1, -1};
    }
};

TEST_F(FrameWeightUnitsTest, AUnitPickedInGermanIsStoredAsItsFixedTextAndShownInEachLanguage) {
    int32_t group = -1;
    const int32_t id = FirstProducts(group).first;
    ASSERT_EQ(wxT("lbs"), StoredUnit(group, id));

    Switch(wxT("German"));
    ShowProduct(group, id);
    EXPECT_EQ((std::vector<wxString>{wxT("kg"), wxT("lb"), wxT("oz"), wxT("g"), wxT("t"), wxT("l"), wxT("cl"),
                                     wxT("ml")}),
              Entries());
    EXPECT_EQ(wxT("lb"), m_frame->m_pWeightUnitChoice->GetStringSelection());

    // From "lb" three down: tons.
    PressOnUnits(WXK_DOWN, 3);
    EXPECT_EQ(wxT("t"), m_frame->m_pWeightUnitChoice->GetStringSelection());
    EXPECT_EQ(wxT("tons"), StoredUnit(group, id));
    Screenshot(wxT("weight_unit_picked_in_german"));

    // Saved, the product file carries the fixed text.
    const wxString file = m_shopDir.File(wxT("Garden Shop.vlo"));
    ASSERT_EQ(0L, ProjectManager::GetInstance()->SaveProject(file));
    ASSERT_EQ(0L, ProjectManager::GetInstance()->LoadProject(file));
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(wxT("tons"), StoredUnit(group, id));

    Switch(wxT("Spanish"));
    ShowProduct(group, id);
    EXPECT_EQ(wxT("t"), m_frame->m_pWeightUnitChoice->GetStringSelection());
    // One up in Spanish: grams.
    PressOnUnits(WXK_UP, 1);
    EXPECT_EQ(wxT("g"), m_frame->m_pWeightUnitChoice->GetStringSelection());
    EXPECT_EQ(wxT("g"), StoredUnit(group, id));
    PressOnUnits(WXK_UP, 2);
    EXPECT_EQ(wxT("lb"), m_frame->m_pWeightUnitChoice->GetStringSelection());
    EXPECT_EQ(wxT("lbs"), StoredUnit(group, id));
    Screenshot(wxT("weight_unit_picked_in_spanish"));

    // The page relabels in place when the language changes.
    Switch(wxT("English"));
    EXPECT_EQ(wxT("lbs"), m_frame->m_pWeightUnitChoice->GetStringSelection());
    EXPECT_EQ(WeightUnits::Stored(), Entries());
    EXPECT_EQ(wxT("lbs"), StoredUnit(group, id));
}

TEST_F(FrameWeightUnitsTest, AUnitTheListDoesNotKnowIsShownAndKept) {
    int32_t group = -1;
    const std::pair<int32_t, int32_t> ids = FirstProducts(group);
    // A unit an older shop file carried.
    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, group, ids.first, 0);
    PumpFor(std::chrono::milliseconds(150));
    ASSERT_GE(CProductManager::GetInstance()->SetWeightUnitsToAllSelectedProducts(wxT("Stück")), 0);

    Switch(wxT("German"));
    ShowProduct(group, ids.second);
    ShowProduct(group, ids.first);
    EXPECT_EQ(wxT("Stück"), m_frame->m_pWeightUnitChoice->GetStringSelection());
    EXPECT_EQ(9u, m_frame->m_pWeightUnitChoice->GetCount());
    // Another product: its own unit, and the strange one is no longer offered.
    ShowProduct(group, ids.second);
    EXPECT_EQ(wxT("lb"), m_frame->m_pWeightUnitChoice->GetStringSelection());
    EXPECT_EQ(8u, m_frame->m_pWeightUnitChoice->GetCount());
    ShowProduct(group, ids.first);
    EXPECT_EQ(wxT("Stück"), m_frame->m_pWeightUnitChoice->GetStringSelection());
    Switch(wxT("Spanish"));
    EXPECT_EQ(wxT("Stück"), m_frame->m_pWeightUnitChoice->GetStringSelection());
    EXPECT_EQ(wxT("Stück"), StoredUnit(group, ids.first));
    // Picked away from it, the product takes the known unit.
    PressOnUnits(WXK_UP, 1);
    EXPECT_EQ(wxT("ml"), StoredUnit(group, ids.first));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
