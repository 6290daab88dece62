// The main frame over the real catalogue model, with the program's service
// providers, shown; the sample shop can be opened in it as its owner opens
// it.
#pragma once

#include "FrameSetUpFixture.h"

#include "mainframe/VostrellApp.h"
#include "model/Core.h"
#include "project/ProjectManager.h"
#include "views/CategoriesCollection.h"

#include <filesystem>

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
    }
    void TearDown() override {
        DestroyFrame();
        delete CCore::GetInstance();
        FrameSetUpFixture::TearDown();
    }

    // A copy of the sample shop, loaded as the owner opens it.
    void LoadSampleShop() {
        const std::filesystem::path examples(std::string((SourceDir() + wxT("/examples")).utf8_str()));
        std::filesystem::copy(examples, std::string(m_shopDir.Path().utf8_str()),
                              std::filesystem::copy_options::recursive);
        ASSERT_EQ(0L, ProjectManager::GetInstance()->LoadProject(m_shopDir.File(wxT("Garden Shop.vlo"))));
        CUndoRedoManager::GetInstance()->EnableRegisterActions(true);
        PumpFor(std::chrono::milliseconds(200));
        ASSERT_NE(nullptr, m_frame->m_pCategoriesCollection);
        ASSERT_GT(m_frame->m_pCategoriesCollection->GetPanelCount(), 0u);
    }

    TempDir m_shopDir;
};

}  // namespace test
}  // namespace vostrell
