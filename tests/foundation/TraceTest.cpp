#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <thread>

using vostrell::TraceSystem;
using vostrell::test::ScopedRecordingLog;

namespace {

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        vostrell::platform::SetKeyStateProvider([] { return vostrell::platform::KeyState{}; });
        m_log.reset(new ScopedRecordingLog);
        trace()->Start(wxT("Tambrel Vostrell"), wxString());
        m_log->Log().Clear();
    }
    void TearDown() override {
        trace()->Stop();
        m_log.reset();
        vostrell::platform::SetKeyStateProvider({});
        vostrell::platform::SetYesNoAsker({});
    }
    static TraceSystem* trace() { return TraceSystem::GetInstance(); }
    std::vector<wxString> Lines() {
        wxLog::FlushActive();
        return m_log->Log().Texts();
    }
    std::unique_ptr<ScopedRecordingLog> m_log;
};

TEST_F(TraceTest, ExitRecordsFollowTheResultAndMessageTable) {
    struct Case {
        long result;
        const wchar_t* message;
        const wchar_t* expected;  // nullptr: nothing is written
    };
    const Case cases[] = {
        {-15000, L"", nullptr},
        {-15000, L"done", L"[7:UndoRedoManager:CUndoRedoManager::Undo:137]: Returning void with message: done"},
        {0, L"", nullptr},
        {12, L"", nullptr},
        {12, L"ok", L"[7:UndoRedoManager:CUndoRedoManager::Undo:137]: Returning successfully with value 12 and message: ok"},
        {-14999, L"Undo fails", L"[7:UndoRedoManager:CUndoRedoManager::Undo:137]: Returning with error -14999 and message: Undo fails"},
        {-14998, L"", L"[7:UndoRedoManager:CUndoRedoManager::Undo:137]: Returning with error -14998"},
        {-14978, L"100% sure", L"[7:UndoRedoManager:CUndoRedoManager::Undo:137]: Returning with error -14978 and message: 100% sure"},
    };
    for (const Case& c : cases) {
        m_log->Log().Clear();
        trace()->Entry(7, wxT(".\\Sources\\UndoRedoManager"), wxT("CUndoRedoManager::Undo"), 100);
        EXPECT_EQ(0, trace()->Exit(c.result, 137, 7, wxT(".\\Sources\\UndoRedoManager"),
                                   wxT("CUndoRedoManager::Undo"), c.message));
        auto lines = Lines();
        if (c.expected) {
            ASSERT_EQ(1u, lines.size()) << c.result;
            EXPECT_EQ(wxString(c.expected), lines[0]);
        } else {
            EXPECT_TRUE(lines.empty()) << c.result;
        }
    }
}

TEST_F(TraceTest, WriteLevelsAndNameShrinking) {
    wxLog::SetVerbose(false);
    trace()->Write(2140, wxT(".\\Sources\\Core\\CCore"), wxT("long CCore::Init(long mode)"), 5, TS_ERROR, wxT("e"));
    trace()->Write(2140, wxT("plain"), wxT("A::B"), 6, TS_WARNING, wxT("w"));
    trace()->Write(2140, wxT("plain"), wxT("A::B"), 7, TS_MESSAGE, wxT("m"));
    trace()->Write(2140, wxT("plain"), wxT("A::B"), 8, TS_VERBOSE, wxT("hidden"));
    trace()->Write(2140, wxT("plain"), wxT("A::B"), 9, TS_TRACE, wxT("never"));
    trace()->Write(2140, wxT("plain"), wxT("A::B"), 10, 4, wxT("never"));
    wxLog::SetVerbose(true);
    trace()->Write(2140, wxT("plain"), wxT("A::B"), 11, TS_VERBOSE, wxT("shown"));
    wxLog::SetVerbose(false);
    auto lines = Lines();
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(wxT("[2140:CCore:CCore::Init:5]: e"), lines[0]);
    EXPECT_EQ(wxT("[2140:plain:A::B:6]: w"), lines[1]);
    EXPECT_EQ(wxT("[2140:plain:A::B:7]: m"), lines[2]);
    EXPECT_EQ(wxT("[2140:plain:A::B:11]: shown"), lines[3]);
}

TEST_F(TraceTest, ExitPopsNamesLeftAboveItAndDropsEmptyThreads) {
    trace()->Entry(1, wxT("f"), wxT("A::a"), 1);
    trace()->Entry(1, wxT("f"), wxT("B::b"), 2);
    trace()->Entry(2, wxT("f"), wxT("C::c"), 3);
    wxString dump;
    trace()->DumpCallStacks(dump);
    EXPECT_EQ(wxT("\tThread id 1 stack:\n\t\tB::b\n\t\tA::a\n\tThread id 2 stack:\n\t\tC::c\n"), dump);
    wxString again;
    trace()->DumpCallStacks(again);
    EXPECT_EQ(dump, again);

    trace()->Exit(-15000, 4, 1, wxT("f"), wxT("A::a"), wxT(""));
    trace()->DumpCallStacks(dump);
    EXPECT_EQ(wxT("\tThread id 2 stack:\n\t\tC::c\n"), dump);

    // A name that is not on the stack empties it.
    trace()->Exit(-15000, 4, 2, wxT("f"), wxT("Z::z"), wxT(""));
    trace()->DumpCallStacks(dump);
    EXPECT_EQ(wxT(""), dump);
}

// Scopes keep their names by pointer; names pushed either way are popped
// by their text, whichever way the exit names them.
TEST_F(TraceTest, ScopeNamesAndCopiedNamesShareOneStack) {
    const unsigned long self = vostrell::platform::CurrentThreadId();
    EXPECT_EQ(self, vostrell::platform::CurrentThreadId());
    const wxString selfLine = wxString::Format(wxT("\tThread id %lu stack:"), self & 0xFFFFFFFFul);
    wxString dump;
    {
        vostrell::TraceScope outer(L"f", L"A::outer", 1);
        trace()->Entry(self, wxT("f"), wxT("B::copied"), 2);
        // The same text at another address than the exit names.
        const wchar_t inner[] = L"C::inner";
        trace()->EntryOf(self, L"f", inner, 3);
        trace()->DumpCallStacks(dump);
        EXPECT_EQ(selfLine + wxT("\n\t\tC::inner\n\t\tB::copied\n\t\tA::outer\n"), dump);
        trace()->Exit(-15000, 4, self, wxT("f"), wxT("C::inner"), wxT(""));
        trace()->DumpCallStacks(dump);
        EXPECT_EQ(selfLine + wxT("\n\t\tB::copied\n\t\tA::outer\n"), dump);
        trace()->ExitOf(-15000, 5, self, L"f", L"B::copied", wxT(""));
        trace()->DumpCallStacks(dump);
        EXPECT_EQ(selfLine + wxT("\n\t\tA::outer\n"), dump);
    }
    trace()->DumpCallStacks(dump);
    EXPECT_EQ(wxT(""), dump);
}

TEST_F(TraceTest, StacksArePerThread) {
    const int kThreads = 8, kDepth = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int round = 0; round < 20; ++round) {
                for (int d = 0; d < kDepth; ++d)
                    TraceSystem::GetInstance()->Entry(1000 + t, wxT("f"), wxString::Format(wxT("T%d::op%d"), t, d), d);
                for (int d = kDepth - 1; d >= 0; --d)
                    TraceSystem::GetInstance()->Exit(-15000, d, 1000 + t, wxT("f"), wxString::Format(wxT("T%d::op%d"), t, d), wxT(""));
            }
            TraceSystem::GetInstance()->Entry(1000 + t, wxT("f"), wxString::Format(wxT("T%d::left"), t), 1);
        });
    }
    for (auto& th : threads) th.join();
    wxString dump;
    trace()->DumpCallStacks(dump);
    wxString expected;
    for (int t = 0; t < kThreads; ++t)
        expected << wxString::Format(wxT("\tThread id %d stack:\n\t\tT%d::left\n"), 1000 + t, t);
    EXPECT_EQ(expected, dump);
    for (int t = 0; t < kThreads; ++t)
        trace()->Exit(-15000, 1, 1000 + t, wxT("f"), wxString::Format(wxT("T%d::left"), t), wxT(""));
}

TEST_F(TraceTest, PauseAndResumeRefuseTheStateTheyAreIn) {
    EXPECT_EQ(0, trace()->EnableOutput(false));
    trace()->Write(1, wxT("f"), wxT("A::a"), 1, TS_ERROR, wxT("while paused"));
    EXPECT_EQ(-14999, trace()->EnableOutput(false));
    EXPECT_EQ(0, trace()->EnableOutput(true));
    EXPECT_EQ(-14999, trace()->EnableOutput(true));
    auto lines = Lines();
    bool sawPaused = false;
    for (auto& l : lines) {
        EXPECT_FALSE(l.Contains(wxT("while paused")));
        sawPaused |= l == wxT("All log output has been paused");
    }
    EXPECT_TRUE(sawPaused);
    EXPECT_EQ(wxT("Unable to enable log output (already enabled?)"), lines.back());
}

// A restart while output is paused must not leave the log silent for good:
// there is no pause left to resume afterwards.
TEST_F(TraceTest, RestartWhilePausedLetsOutputFlowAgain) {
    EXPECT_EQ(0, trace()->EnableOutput(false));
    EXPECT_EQ(0, trace()->Start(wxT("Tambrel Vostrell"), wxString()));
    EXPECT_EQ(-14999, trace()->EnableOutput(true));
    trace()->Write(1, wxT("f"), wxT("A::a"), 1, TS_ERROR, wxT("after restart"));
    auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(wxT("[1:f:A::a:1]: after restart"), lines.back());
}

TEST_F(TraceTest, EverythingFailsWhenNotStarted) {
    trace()->Stop();
    wxString dump;
    EXPECT_EQ(-14998, trace()->IsStarted());
    EXPECT_EQ(-14998, trace()->Stop());
    EXPECT_EQ(-14998, trace()->Entry(1, wxT("f"), wxT("A::a"), 1));
    EXPECT_EQ(-14998, trace()->Exit(0, 1, 1, wxT("f"), wxT("A::a"), wxT("")));
    EXPECT_EQ(-14998, trace()->Write(1, wxT("f"), wxT("A::a"), 1, TS_ERROR, wxT("x")));
    EXPECT_EQ(-14998, trace()->DumpCallStacks(dump));
    EXPECT_EQ(-14998, trace()->EnableVerbose());
    EXPECT_EQ(-14998, trace()->EnableOutput(false));
    EXPECT_EQ(-14998, trace()->WriteHeader());
    trace()->Start(wxT("Tambrel Vostrell"), wxString());
}

TEST_F(TraceTest, ShiftAtStartWritesTheLogFileAfterTheQuestion) {
    vostrell::test::TempDir dir;
    trace()->Stop();
    wxString asked;
    vostrell::platform::SetYesNoAsker([&](const wxString& caption, const wxString& text) {
        asked = caption + wxT("|") + text;
        return true;
    });
    vostrell::platform::SetKeyStateProvider([] { return vostrell::platform::KeyState{true, false, false}; });
    wxString path = dir.File(wxT("given.txt"));
    EXPECT_EQ(0, trace()->Start(wxString(), path));
    EXPECT_EQ(wxT("Undefined app"), trace()->GetAppName());
    EXPECT_EQ(wxT("Saving Log|Saving log file at: ") + path +
                  wxT("\n\nRemember this location. Do you want the log to be verbose?"),
              asked);
    trace()->Write(3, wxT("f"), wxT("A::a"), 1, TS_MESSAGE, wxT("50% done"));
    trace()->Stop();
    std::string text = vostrell::test::ReadFile(path);
    EXPECT_NE(std::string::npos, text.find("Undefined app build")) << text;
    EXPECT_NE(std::string::npos, text.find("Verbose output is enabled"));
    EXPECT_NE(std::string::npos, text.find("[3:f:A::a:1]: 50% done"));

    // Shift with Control, or no path: the default file name in the documents folder.
    asked.clear();
    vostrell::platform::SetKeyStateProvider([] { return vostrell::platform::KeyState{true, false, true}; });
    trace()->Start(wxString(), wxString());
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(trace()->GetLogFilePath().empty());
    trace()->Stop();
    vostrell::platform::SetKeyStateProvider([] { return vostrell::platform::KeyState{true, false, false}; });
    trace()->Start(wxString(), wxString());
    EXPECT_TRUE(trace()->GetLogFilePath().EndsWith(wxT("/Undefined app log.txt")));
    trace()->Stop();
    trace()->Start(wxT("Tambrel Vostrell"), wxString());
}

TEST(TraceBuild, BuildNumberIsADate) {
    long n = TraceSystem::BuildNumber();
    EXPECT_GT(n, 20240101);
    EXPECT_GE(n % 100, 1);
    EXPECT_LE((n / 100) % 100, 12);
}

TEST(TraceFatal, ReportNamesEveryThreadAndAborts) {
    EXPECT_DEATH(
        {
            vostrell::platform::SetKeyStateProvider([] { return vostrell::platform::KeyState{}; });
            TraceSystem* t = TraceSystem::GetInstance();
            wxLog::SetActiveTarget(new wxLogStderr);
            t->Start(wxT("x"), wxString());
            t->Entry(5, wxT("f"), wxT("CCore::Init"), 1);
            t->Write(5, wxT("f"), wxT("CCore::Init"), 2, TS_FATALERROR, wxT("50% broken"));
        },
        "Aborting due to faltal error at \\[5:f:CCore::Init:2\\]");
}

}  // namespace
