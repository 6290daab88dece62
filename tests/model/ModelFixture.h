// A started model as the program has it after start-up: trace log on (into a
// recording log), the core facade initialised over fake services, the
// recording main window handed over, the undo history initialised with
// recording on.
#pragma once

#include "FakeServices.h"
#include "FakeViews.h"
#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <memory>

namespace vostrell {
namespace test {

class TracedTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetKeyStateProvider([] { return platform::KeyState{}; });
        m_log.reset(new ScopedRecordingLog);
        TraceSystem::GetInstance()->Start(wxT("Vostrell test"), wxString());
        m_log->Log().Clear();
    }
    void TearDown() override {
        TraceSystem::GetInstance()->Stop();
        m_log.reset();
        platform::SetKeyStateProvider({});
    }
    bool Logged(const wxString& text) {
        wxLog::FlushActive();
        return m_log->Log().Contains(text);
    }
    std::unique_ptr<ScopedRecordingLog> m_log;
};

class ModelFixture : public TracedTest {
protected:
    void SetUp() override {
        TracedTest::SetUp();
        ResetFakeServices();
        CCore* core = CCore::GetInstance();
        core->SetServiceProviders(FakeServiceProviders());
        ASSERT_EQ(0L, core->Init());
        ASSERT_EQ(0L, core->SetInterfacePointer(&frame));
        undo()->Init(&frame, &ModelFixture::OnActionRegistered);
        undo()->EnableRegisterActions(true);
    }
    void TearDown() override {
        // The history names the managers: it goes first, as the main window
        // deletes it before the facade frees the managers.
        delete CUndoRedoManager::GetInstance();
        delete CCore::GetInstance();
        ResetFakeServices();
        TracedTest::TearDown();
    }

    static void OnActionRegistered(void* context) {
        static_cast<RecordingMainWindow*>(context)->calls.push_back("OnActionRegistered()");
    }
    static CUndoRedoManager* undo() { return CUndoRedoManager::GetInstance(); }
    static CCategoriesManager* cm() { return CCategoriesManager::GetInstance(); }
    FakeCategoriesCollection& views() { return frame.collection; }

    // The newest undo texts first, and the next redo texts first.
    wxArrayString UndoTexts() {
        int undoCount = -1, redoCount = 0;
        wxArrayString undoTexts, redoTexts;
        undo()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
        return undoTexts;
    }
    wxArrayString RedoTexts() {
        int undoCount = 0, redoCount = -1;
        wxArrayString undoTexts, redoTexts;
        undo()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
        return redoTexts;
    }
    bool CanUndo() {
        bool canUndo = false, canRedo = false;
        undo()->GetUndoRedoState(canUndo, canRedo);
        return canUndo;
    }
    bool CanRedo() {
        bool canUndo = false, canRedo = false;
        undo()->GetUndoRedoState(canUndo, canRedo);
        return canRedo;
    }
    std::list<int32_t> Order() {
        std::list<int32_t> order;
        cm()->GetCategoriesOrder(order);
        return order;
    }

    RecordingMainWindow frame;
};

}  // namespace test
}  // namespace vostrell
