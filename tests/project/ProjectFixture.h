// A started program as the project manager sees it: trace log on (into a
// recording log), private settings and temporary folders, the configuration
// open, the core facade initialised over quiet services with the recording
// frame handed over, the undo history initialised with recording on, and the
// project manager initialised over the recording catalogue and files.
#pragma once

#include "ProjectFakes.h"
#include "QuietServices.h"
#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"
#include "model/Core.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

#include <memory>

namespace vostrell {
namespace test {

class TracedTest : public ::testing::Test {
protected:
    // The trace log starts once: its header asks the system for its
    // description, which takes a while.
    static void SetUpTestSuite() {
        platform::SetKeyStateProvider([] { return platform::KeyState{}; });
        TraceSystem::GetInstance()->Start(wxT("Tambrel Vostrell"), wxString());
    }
    static void TearDownTestSuite() {
        TraceSystem::GetInstance()->Stop();
        platform::SetKeyStateProvider({});
    }
    void SetUp() override { m_log.reset(new ScopedRecordingLog); }
    void TearDown() override { m_log.reset(); }
    bool Logged(const wxString& text) {
        wxLog::FlushActive();
        return m_log->Log().Contains(text);
    }
    void ClearLog() {
        wxLog::FlushActive();
        m_log->Log().Clear();
    }
    std::unique_ptr<ScopedRecordingLog> m_log;
};

class ProjectFixture : public TracedTest {
protected:
    void SetUp() override {
        TracedTest::SetUp();
        m_configEnv.reset(new ScopedEnv(wxT("XDG_CONFIG_HOME"), m_settingsDir.Path()));
        m_cacheEnv.reset(new ScopedEnv(wxT("XDG_CACHE_HOME"), m_cacheDir.Path()));
        ASSERT_TRUE(ConfigVLO::GetInstance()->Init());
        CCore* core = CCore::GetInstance();
        core->SetServiceProviders(QuietProviders(true));
        ASSERT_EQ(0L, core->Init());
        ASSERT_EQ(0L, core->SetInterfacePointer(&frame));
        CUndoRedoManager::GetInstance()->Init(nullptr, &NoCallback);
        CUndoRedoManager::GetInstance()->EnableRegisterActions(true);
        pm = ProjectManager::GetInstance();
        pm->SetCatalogue(&catalogue);
        pm->SetFileHandlers(&files);
        ClearLog();
    }
    void TearDown() override {
        delete CUndoRedoManager::GetInstance();
        delete CCore::GetInstance();  // deletes the project manager
        ConfigVLO::DestroyInstance();
        CDataBaseManager::DestroyInstance();
        m_cacheEnv.reset();
        m_configEnv.reset();
        TracedTest::TearDown();
    }
    static void NoCallback(void*) {}

    static bool Recording() {
        bool enabled = false;
        CUndoRedoManager::GetInstance()->IsEnabledRegisterActions(enabled);
        return enabled;
    }
    StoreData Store() {
        StoreData store;
        pm->GetProject(store);
        return store;
    }
    // A project the recording files can load: the project file and its
    // "categories.xml".
    wxString MakeLoadableProject(const wxString& name) {
        const wxString file = projects.File(name + wxT(".vlo"));
        EXPECT_TRUE(wxMkdir(projects.File(name + wxT("_files"))));
        EXPECT_TRUE(WriteFile(file, "project"));
        EXPECT_TRUE(WriteFile(projects.File(name + wxT("_files/categories.xml")), "groups"));
        return file;
    }

    TempDir m_settingsDir, m_cacheDir;
    std::unique_ptr<ScopedEnv> m_configEnv, m_cacheEnv;
    TempDir projects;
    RecordingProjectFrame frame;
    RecordingCatalogue catalogue;
    RecordingFiles files;
    ProjectManager* pm = nullptr;
};

}  // namespace test
}  // namespace vostrell
