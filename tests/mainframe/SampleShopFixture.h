// The main frame over the real catalogue model, with the program's service
// providers, shown; the sample shop can be opened in it as its owner opens
// it.
#pragma once

#include "FrameSetUpFixture.h"
#include "dialogs/DialogTestSupport.h"

#include "dialogs/GaugeDialog.h"
#include "dialogs/GeneralSettingsDlg.h"
#include "dialogs/OwnerQuestionsDialog.h"
#include "mainframe/FrameMenus.h"
#include "mainframe/VostrellApp.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/LanguageManager.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "views/CategoriesCollection.h"
#include "views/CategoryPanel.h"
#include "views/Product.h"

#include <filesystem>
#include <map>

namespace vostrell {
namespace test {

class SampleShopFixture : public FrameSetUpFixture {
protected:
    void SetUp() override {
        FrameSetUpFixture::SetUp();
        CCore* core = CCore::GetInstance();
        core->SetServiceProviders(ProgramServiceProviders());
        ASSERT_GE(core->Init(), 0);
        MakeFrame();
        ASSERT_EQ(0L, core->SetInterfacePointer(m_frame));
        ShowFrame();
        // A run of the tests in another interface language than English
        // (VOSTRELL_TEST_LANGUAGE=German): the owner there types the
        // language's decimal character too.
        wxString language;
        if (wxGetEnv(wxT("VOSTRELL_TEST_LANGUAGE"), &language) && !language.empty() && language != wxT("English")) {
            ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(language), 0) << language;
            PumpUntil([&] { return !m_frame->m_pGaugeDialog || !m_frame->m_pGaugeDialog->IsShown(); },
                      std::chrono::seconds(30));
        }
    }
    void TearDown() override {
        DestroyFrame();
        delete CCore::GetInstance();
        FrameSetUpFixture::TearDown();
    }

    // A copy of the sample shop, loaded as the owner opens it (into the
    // test's own folder unless another one is given).
    void LoadSampleShop(const wxString& folder = wxString()) {
        const wxString into = folder.empty() ? m_shopDir.Path() : folder;
        const std::filesystem::path examples(std::string((SourceDir() + wxT("/examples")).utf8_str()));
        std::filesystem::copy(examples, std::string(into.utf8_str()), std::filesystem::copy_options::recursive);
        ASSERT_EQ(0L, ProjectManager::GetInstance()->LoadProject(into + wxT("/Garden Shop.vlo")));
        CUndoRedoManager::GetInstance()->EnableRegisterActions(true);
        PumpFor(std::chrono::milliseconds(200));
        ASSERT_NE(nullptr, m_frame->m_pCategoriesCollection);
        ASSERT_GT(m_frame->m_pCategoriesCollection->GetPanelCount(), 0u);
    }

    // The sample shop's group with the label, and its product with the
    // title; a test failure and -1 when there is none.
    static int32_t Group(const wxString& label) {
        std::map<int32_t, CategoryData> all;
        CCategoriesManager::GetInstance()->GetAllCategories(all);
        for (const auto& group : all)
            if (group.second.label == label) return group.first;
        ADD_FAILURE() << "no group " << label;
        return -1;
    }
    static std::vector<int32_t> ProductsOf(int32_t group) {
        ProductsOrder order;
        CProductManager::GetInstance()->GetProductsOrder(order);
        return std::vector<int32_t>(order[group].begin(), order[group].end());
    }
    static int32_t Product(int32_t group, const wxString& title) {
        for (int32_t id : ProductsOf(group)) {
            ProductData product;
            if (CProductManager::GetInstance()->GetProduct(group, id, product) >= 0 && product.mainHeader == title)
                return id;
        }
        ADD_FAILURE() << "no product " << title;
        return -1;
    }
    static wxString Title(int32_t group, int32_t id) {
        ProductData product;
        CProductManager::GetInstance()->GetProduct(group, id, product);
        return product.mainHeader;
    }
    CProduct* Thumbnail(int32_t group, int32_t product) {
        CCategory* panel = m_frame->m_pCategoriesCollection->GetPanel(group);
        return panel ? panel->GetProduct(product) : nullptr;
    }
    // The product as the shop holds it now.
    static ProductData Stored(int32_t group, int32_t id) {
        ProductData product;
        EXPECT_GE(CProductManager::GetInstance()->GetProduct(group, id, product), 0);
        return product;
    }
    // The owner is asked as the program asks: the model's questions and
    // notices show as the program's boxes, over the frame.
    void AskAsTheProgramDoes() {
        m_programQuestions.SetParent(m_frame);
        CCore::GetInstance()->SetOwnerQuestions(&m_programQuestions);
    }
    // Returns once a call queued on the frame now has run: the notices the
    // frame raised on the way (through its own queued calls) have come by then.
    void HandleTheFramesQueue() {
        bool reached = false;
        m_frame->CallAfter([&reached] { reached = true; });
        ASSERT_TRUE(PumpUntil([&reached] { return reached; }, std::chrono::seconds(30)));
    }

    TempDir m_shopDir;
    WarningDialogQuestions m_programQuestions;
};

// The sample shop opened in the frame as its owner opens it, the model's
// questions and notices shown as the program's boxes, and its group
// "Plants" at hand.
class OpenedSampleShopFixture : public SampleShopFixture {
protected:
    void SetUp() override {
        SampleShopFixture::SetUp();
        AskAsTheProgramDoes();
        LoadSampleShop();
        m_plants = Group(wxT("Plants"));
    }

    int32_t m_plants = -1;
};

// The same, for tests that switch the interface language: each switch waits
// for its progress window to go, and the next test starts in English.
class LanguageSwitchFixture : public SampleShopFixture {
protected:
    void TearDown() override {
        if (CLanguageManager* languages = CLanguageManager::GetInstance()) languages->ChangeLanguage(wxT("English"));
        SampleShopFixture::TearDown();
    }
    // Edit > Settings, the language chosen in its list (by the name the list
    // shows now) and OK; the switch's progress window is let close.
    void SwitchLanguageTo(const wxString& key) {
        const wxString shown = wxGetTranslation(key);
        bool chosen = false;
        ModalScript script;
        script.Then([&](wxDialog* dialog) {
            auto* settings = dynamic_cast<CGeneralSettings*>(dialog);
            ASSERT_NE(nullptr, settings);
            PumpUntil([&] { return settings->GetLanguageCombo()->IsShownOnScreen(); }, std::chrono::seconds(30));
            Choose(settings->GetLanguageCombo(), shown);
            chosen = settings->GetLanguageCombo()->GetValue() == wxGetTranslation(key);
            ClickId(dialog, wxID_OK);
        });
        wxCommandEvent command(wxEVT_MENU, ID_MENU_SETTINGS);
        command.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(command);
        EXPECT_TRUE(chosen) << key;
        PumpUntil([&] { return !m_frame->m_pGaugeDialog || !m_frame->m_pGaugeDialog->IsShown(); },
                  std::chrono::seconds(30));
        wxString current;
        PumpUntil([&] { return CLanguageManager::GetInstance()->GetCurrentLanguage(current), current == key; },
                  std::chrono::seconds(30));
        ASSERT_EQ(key, current);
    }
    void Switch(const wxString& language) {
        ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(language), 0) << language;
        PumpUntil([&] { return !m_frame->m_pGaugeDialog || !m_frame->m_pGaugeDialog->IsShown(); },
                  std::chrono::seconds(30));
    }
};

}  // namespace test
}  // namespace vostrell
