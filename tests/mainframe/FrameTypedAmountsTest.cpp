// Amounts typed into the properties panel reach the products as the numbers
// the fields read, and only those: a key a field refuses while it shows the
// placeholder of several selected products hands the products nothing.
#include "SampleShopFixture.h"

#include "controls/CustomTextCtrl.h"
#include "controls/FieldNotice.h"
#include "dialogs/OwnerQuestionsDialog.h"
#include "model/Core.h"
#include "model/ProductManager.h"
#include "views/CategoriesCollection.h"

#include <wx/modalhook.h>
#include <wx/uiaction.h>

namespace vostrell {
namespace test {
namespace {

// Counts the questions the program asks; the owner agrees to each.
class CountedQuestions : public wxModalDialogHook {
public:
    CountedQuestions() { Register(); }
    ~CountedQuestions() override { Unregister(); }
    int asked = 0;

protected:
    int Enter(wxDialog*) override {
        ++asked;
        return wxYES;
    }
    void Exit(wxDialog*) override {}
};

class FrameTypedAmountsTest : public OpenedSampleShopFixture {
protected:
    // A click on the thumbnail, then a click on another one with Ctrl held.
    void SelectTwo(int32_t first, int32_t second) {
        CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, m_plants, first, 0);
        ASSERT_TRUE(PumpUntil(
            [this, first] {
                int32_t group = -1, product = -1;
                CProductManager::GetInstance()->GetTheSelectedProduct(group, product);
                return group == m_plants && product == first;
            },
            std::chrono::seconds(30)));
        ASSERT_GE(CProductManager::GetInstance()->AddSelectedProduct(m_plants, second), 0);
        ASSERT_GE(CCore::GetInstance()->SetProductProperties(), 0);
        ASSERT_TRUE(PumpUntil([this] { return m_frame->m_pRetailPriceText->GetValue() == wxT("#.##"); },
                              std::chrono::seconds(30)));
    }
};

// Before, the refused key made the field hand its placeholder "#.##" on as
// an amount, which the products read as 0: once the owner agreed to change
// every selected product, each lost its price (or discount).
TEST_F(FrameTypedAmountsTest, ARefusedKeyOverThePlaceholderOfSeveralProductsChangesNone) {
    const int32_t rose = Product(m_plants, wxT("Red Rose"));
    const int32_t lavender = Product(m_plants, wxT("Lavender"));
    const ProductData roseBefore = Stored(m_plants, rose);
    const ProductData lavenderBefore = Stored(m_plants, lavender);
    ASSERT_NE(roseBefore.price, lavenderBefore.price);
    const struct {
        const char* what;
        CCustomTextCtrl* field;
    } fields[] = {{"price", m_frame->m_pRetailPriceText}, {"discount", m_frame->m_pDiscountText}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.what);
        SelectTwo(rose, lavender);
        ASSERT_EQ(wxT("#.##"), f.field->GetValue());
        CountedQuestions questions;
        ForgetFieldNotices();
        f.field->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return f.field->HasFocus(); }, std::chrono::seconds(30)));
        wxUIActionSimulator keys;
        keys.Char('-');
        ASSERT_TRUE(PumpUntil([&] { return LastFieldNoticeField() == f.field; }, std::chrono::seconds(30)));
        HandleTheFramesQueue();
        EXPECT_EQ(wxT("#.##"), f.field->GetValue());
        EXPECT_EQ(0, questions.asked);
        for (const ProductData& before : {roseBefore, lavenderBefore}) {
            const ProductData after = Stored(m_plants, before.id);
            EXPECT_EQ(before.price, after.price) << after.mainHeader;
            EXPECT_EQ(before.discount, after.discount) << after.mainHeader;
            EXPECT_EQ(before.yourPrice, after.yourPrice) << after.mainHeader;
        }
    }
}

}  // namespace
}  // namespace test
}  // namespace vostrell
