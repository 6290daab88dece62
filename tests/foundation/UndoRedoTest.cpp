#include "foundation/Platform.h"
#include "foundation/TipicalSingleton.h"
#include "foundation/Trace.h"
#include "foundation/UndoRedoBase.h"
#include "foundation/UndoRedoManager.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vostrell;
using vostrell::test::ScopedRecordingLog;

namespace {

// A change of a counter: undo subtracts it, redo adds it again.
struct Change : CUndoRedoInfoBase {
    explicit Change(int d, int* destroyed = nullptr) : delta(d), destroyedCount(destroyed) {}
    ~Change() override {
        if (destroyedCount) ++*destroyedCount;
    }
    int delta;
    int* destroyedCount;
};

// A whole state of an absolute object.
struct State : CUndoRedoInfoBase {
    explicit State(int v, int* destroyed = nullptr) : value(v), destroyedCount(destroyed) {}
    ~State() override {
        if (destroyedCount) ++*destroyedCount;
    }
    int value;
    int* destroyedCount;
};

// A relative undoable object, like the model's managers.
class Counter : public CUndoRedoBase {
public:
    explicit Counter(const wxString& name = wxT("Counter")) { Init(false, nullptr, name); }

    long Add(int delta, const wxString& undoText = wxString(), const wxString& redoText = wxString()) {
        value += delta;
        Change* record = new Change(delta);
        long result = RegisterActionRelative(this, record, undoText, redoText);
        if (result < 0) delete record;
        return result;
    }

    long UndoAction(CUndoRedoInfoBase* record) override {
        if (failUndo > 0) {
            --failUndo;
            return RESULT_FAILED;
        }
        Change* change = dynamic_cast<Change*>(record);
        if (!change) return RESULT_BAD_PARAMS;  // an opening or closing record was applied
        value -= change->delta;
        applied.push_back(-change->delta);
        AfterApply();
        return 0;
    }
    long RedoAction(CUndoRedoInfoBase* record) override {
        if (failRedo > 0) {
            --failRedo;
            return RESULT_FAILED;
        }
        Change* change = dynamic_cast<Change*>(record);
        if (!change) return RESULT_BAD_PARAMS;
        value += change->delta;
        applied.push_back(change->delta);
        AfterApply();
        return 0;
    }
    // Applying must record nothing, even when the object tries; onApply
    // plays an applier that switches recording on when it is done.
    void AfterApply() {
        Change* record = new Change(0);
        if (RegisterActionRelative(this, record, wxString(), wxString()) >= 0)
            ++attemptedDuringApply;
        else
            delete record;
        if (onApply) onApply();
    }

    using CUndoRedoBase::GetPositionIndex;
    using CUndoRedoBase::GetRecord;
    using CUndoRedoBase::GetRecordCount;

    int value = 0;
    int failUndo = 0;
    int failRedo = 0;
    int attemptedDuringApply = 0;  // registrations that got through while applying
    std::vector<int> applied;
    std::function<void()> onApply;
};

// An absolute undoable object, like the switch and notebook controls.
class Switch : public CUndoRedoBase {
public:
    Switch() { Init(true, new State(0), wxT("Switch")); }
    long Set(int v, const wxString& text = wxString()) {
        value = v;
        State* record = new State(v);
        long result = RegisterActionAbsolute(this, record, text);
        if (result < 0) delete record;
        return result;
    }
    long UndoAction(CUndoRedoInfoBase* record) override { return Apply(record); }
    long RedoAction(CUndoRedoInfoBase* record) override { return Apply(record); }
    long Apply(CUndoRedoInfoBase* record) {
        State* state = dynamic_cast<State*>(record);
        if (!state) return RESULT_BAD_PARAMS;
        value = state->value;
        return 0;
    }
    using CUndoRedoBase::GetPositionIndex;
    using CUndoRedoBase::GetRecord;
    using CUndoRedoBase::GetRecordCount;
    int value = 0;
};

class UndoRedoTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetKeyStateProvider([] { return platform::KeyState{}; });
        m_log.reset(new ScopedRecordingLog);
        TraceSystem::GetInstance()->Start(wxT("Tambrel Vostrell"), wxString());
        manager()->Init(&m_callbacks, &UndoRedoTest::OnRegistered);
        manager()->EnableRegisterActions(true);
        m_log->Log().Clear();
    }
    void TearDown() override {
        delete CUndoRedoManager::GetInstance();
        TraceSystem::GetInstance()->Stop();
        m_log.reset();
        platform::SetKeyStateProvider({});
    }
    static CUndoRedoManager* manager() { return CUndoRedoManager::GetInstance(); }
    static void OnRegistered(void* context) { ++*static_cast<int*>(context); }

    bool LogHas(const wxString& fragment) {
        wxLog::FlushActive();
        return m_log->Log().Contains(fragment);
    }
    std::pair<bool, bool> Can() {
        bool canUndo = true, canRedo = true;
        EXPECT_EQ(0, manager()->GetUndoRedoState(canUndo, canRedo));
        return {canUndo, canRedo};
    }
    wxArrayString UndoTexts(bool full = false) {
        int undo = -1, redo = 0;
        wxArrayString u, r;
        manager()->GetActionsDescriptions(undo, u, redo, r, full);
        return u;
    }
    wxArrayString RedoTexts(bool full = false) {
        int undo = 0, redo = -1;
        wxArrayString u, r;
        manager()->GetActionsDescriptions(undo, u, redo, r, full);
        return r;
    }

    int m_callbacks = 0;
    std::unique_ptr<ScopedRecordingLog> m_log;
};

TEST_F(UndoRedoTest, FreshManagerHasNothingToUndoOrRedo) {
    EXPECT_EQ(std::make_pair(false, false), Can());
    EXPECT_EQ(RESULT_FAILED, manager()->Undo());
    EXPECT_TRUE(LogHas(wxT("There are not more actions to undo")));
    EXPECT_EQ(RESULT_FAILED, manager()->Redo());
    EXPECT_TRUE(LogHas(wxT("There are not more actions to redo")));
    // The placeholder alone never triggers the callback.
    EXPECT_EQ(0, manager()->CallbackOnRegisterAction());
    EXPECT_EQ(0, m_callbacks);
}

TEST_F(UndoRedoTest, OperationsBeforeInitOrWithRecordingOffAreRefused) {
    Counter counter;
    manager()->EnableRegisterActions(false);
    EXPECT_EQ(RESULT_FAILED, manager()->RegisterAction(&counter));
    EXPECT_TRUE(LogHas(wxT("Undo/Redo manager has disabled the actions register")));
    EXPECT_EQ(RESULT_FAILED, counter.Add(5));
    EXPECT_TRUE(LogHas(wxT("Undo/Redo manager does not accept register actions")));
    EXPECT_EQ(1u, counter.GetRecordCount());
    EXPECT_EQ(std::make_pair(false, false), Can());

    manager()->EnableRegisterActions(true);
    EXPECT_EQ(RESULT_BAD_PARAMS, manager()->RegisterAction(nullptr));
    EXPECT_TRUE(LogHas(wxT("pNewAction can't be NULL")));

    manager()->Done();
    bool flag = false;
    EXPECT_EQ(RESULT_NOT_INITIALIZED, manager()->Undo());
    EXPECT_EQ(RESULT_NOT_INITIALIZED, manager()->IsEnabledRegisterActions(flag));
    EXPECT_EQ(RESULT_FAILED, counter.Add(1));
    EXPECT_TRUE(LogHas(wxT("Undo/Redo manager does not register actions")));
}

TEST_F(UndoRedoTest, UndoAndRedoWalkTheActionsInOrder) {
    Counter a(wxT("A")), b(wxT("B"));
    ASSERT_EQ(0, a.Add(1));
    ASSERT_EQ(0, b.Add(10));
    ASSERT_EQ(0, a.Add(100));
    EXPECT_EQ(3, m_callbacks);

    EXPECT_EQ(0, manager()->Undo());
    EXPECT_EQ(1, a.value);
    EXPECT_EQ(0, manager()->Undo());
    EXPECT_EQ(0, b.value);
    EXPECT_EQ(std::make_pair(true, true), Can());
    EXPECT_EQ(0, manager()->Redo());
    EXPECT_EQ(10, b.value);
    EXPECT_EQ(0, manager()->Redo());
    EXPECT_EQ(101, a.value);
    EXPECT_EQ(std::make_pair(true, false), Can());
    // Applying never recorded anything.
    EXPECT_EQ(0, a.attemptedDuringApply + b.attemptedDuringApply);
    EXPECT_EQ(3, m_callbacks);
}

TEST_F(UndoRedoTest, ThirtyOneRegistrationsKeepTheLastThirty) {
    Counter counter;
    Switch sw;
    for (int i = 1; i <= 31; ++i) {
        ASSERT_EQ(0, counter.Add(i));
        ASSERT_EQ(0, sw.Set(i));
    }
    // 62 actions registered, 30 kept; each object lost its oldest records.
    EXPECT_EQ(30u, UndoTexts().GetCount());
    EXPECT_EQ(1u + 15, counter.GetRecordCount());
    EXPECT_EQ(16u, sw.GetRecordCount());  // the absolute object lost its initial state too
    int undone = 0;
    while (manager()->Undo() == 0) ++undone;
    EXPECT_EQ(30, undone);
    // Changes 1..16 of the counter can no longer be undone.
    EXPECT_EQ(16 * 17 / 2, counter.value);
    // The switch returns to its oldest kept state, not its initial 0.
    EXPECT_EQ(16, sw.value);
    EXPECT_EQ(0u, counter.GetPositionIndex());
    EXPECT_EQ(0u, sw.GetPositionIndex());
}

TEST_F(UndoRedoTest, OneObjectThirtyOneTimesKeepsThirtyRecords) {
    Counter counter;
    for (int i = 1; i <= 31; ++i) ASSERT_EQ(0, counter.Add(1));
    EXPECT_EQ(31u, counter.GetRecordCount());  // the empty initial record and 30 changes
    while (manager()->Undo() == 0) {
    }
    EXPECT_EQ(1, counter.value);
}

TEST_F(UndoRedoTest, RegisteringAfterUndoDropsTheRedoTail) {
    Counter a(wxT("A")), b(wxT("B"));
    a.Add(1);
    b.Add(2);
    a.Add(3);
    manager()->Undo();
    manager()->Undo();
    EXPECT_EQ(3u, a.GetRecordCount());
    EXPECT_EQ(2u, b.GetRecordCount());
    ASSERT_EQ(0, a.Add(7));
    // Both undone actions are gone: B dropped its change, A its third one.
    EXPECT_EQ(1u, b.GetRecordCount());
    EXPECT_EQ(3u, a.GetRecordCount());
    EXPECT_EQ(std::make_pair(true, false), Can());
    EXPECT_EQ(RESULT_FAILED, manager()->Redo());
    EXPECT_EQ(2u, UndoTexts().GetCount());
    manager()->Undo();
    EXPECT_EQ(1, a.value);
    manager()->Undo();
    EXPECT_EQ(0, a.value);
    EXPECT_EQ(0, b.value);
    EXPECT_EQ(RESULT_FAILED, manager()->Undo());
}

TEST_F(UndoRedoTest, AGroupOfThreeRecordsUndoesAsOneAction) {
    Counter counter(wxT("Products"));
    ASSERT_EQ(0, counter.Add(1));
    ASSERT_EQ(0, counter.BeginGroupActions(wxT("Move products"), wxT("Move products again")));
    ASSERT_EQ(0, counter.Add(10));
    ASSERT_EQ(0, counter.EndGroupActions());
    EXPECT_EQ(5u, counter.GetRecordCount());  // initial, 1, opening, 10, closing
    EXPECT_EQ(2u, UndoTexts().GetCount());
    EXPECT_EQ(wxT("Move products"), UndoTexts()[0]);

    ASSERT_EQ(0, manager()->Undo());
    EXPECT_EQ(1, counter.value);
    EXPECT_EQ(std::vector<int>{-10}, counter.applied);  // only the middle record was applied
    EXPECT_EQ(1u, counter.GetPositionIndex());          // back over all three
    EXPECT_EQ(wxT("Move products again"), RedoTexts()[0]);

    ASSERT_EQ(0, manager()->Redo());
    EXPECT_EQ(11, counter.value);
    EXPECT_EQ(4u, counter.GetPositionIndex());
    ASSERT_EQ(0, manager()->Undo());
    ASSERT_EQ(0, manager()->Undo());
    EXPECT_EQ(0, counter.value);
}

TEST_F(UndoRedoTest, GroupSpanningObjectsEndsAtTheFirstEnd) {
    Counter products(wxT("Products")), categories(wxT("Categories"));
    ASSERT_EQ(0, products.BeginGroupActions(wxT("Paste"), wxT("Paste again")));
    ASSERT_EQ(0, categories.BeginGroupActions(wxT("inner"), wxT("inner")));  // joins the open group
    ASSERT_EQ(0, categories.Add(1));
    ASSERT_EQ(0, products.Add(2));
    ASSERT_EQ(0, categories.EndGroupActions());  // closes the group
    ASSERT_EQ(0, products.Add(4));               // a separate action
    ASSERT_EQ(0, products.EndGroupActions());    // finds no group
    bool open = true;
    manager()->IsEnabledGroupActions(open);
    EXPECT_FALSE(open);

    wxArrayString texts = UndoTexts();
    ASSERT_EQ(2u, texts.GetCount());
    EXPECT_EQ(wxT("Paste"), texts[1]);
    ASSERT_EQ(0, manager()->Undo());
    ASSERT_EQ(0, manager()->Undo());
    EXPECT_EQ(0, products.value);
    EXPECT_EQ(0, categories.value);
    EXPECT_EQ(0u, products.GetPositionIndex());
    EXPECT_EQ(0u, categories.GetPositionIndex());
    EXPECT_EQ(wxT("Paste again"), RedoTexts()[0]);
    ASSERT_EQ(0, manager()->Redo());
    EXPECT_EQ(2, products.value);
    EXPECT_EQ(1, categories.value);
}

TEST_F(UndoRedoTest, GroupRulesAndRefusals) {
    Switch sw;
    Counter counter;
    EXPECT_EQ(RESULT_FAILED, sw.BeginGroupActions(wxT("u"), wxT("r")));
    EXPECT_TRUE(LogHas(wxT("Only for relative objects")));

    manager()->EnableRegisterActions(false);
    EXPECT_EQ(0, counter.BeginGroupActions(wxT("u"), wxT("r")));
    EXPECT_EQ(1u, counter.GetRecordCount());
    manager()->EnableRegisterActions(true);

    EXPECT_EQ(0, manager()->BeginGroupActions());
    EXPECT_EQ(RESULT_FAILED, manager()->BeginGroupActions());
    EXPECT_TRUE(LogHas(wxT("You can't make a group action inside another one")));
    EXPECT_EQ(0, manager()->EndGroupActions());
    EXPECT_EQ(RESULT_FAILED, manager()->EndGroupActions());
}

TEST_F(UndoRedoTest, AGroupCountsAsOneActionAndIsNeverTrimmedWhileFilled) {
    Counter counter;
    for (int i = 0; i < 29; ++i) counter.Add(1);
    counter.BeginGroupActions(wxT("big"), wxT("big"));
    for (int i = 0; i < 40; ++i) ASSERT_EQ(0, counter.Add(100));
    counter.EndGroupActions();
    EXPECT_EQ(30u, UndoTexts().GetCount());
    counter.Add(5);  // trims the oldest single change
    EXPECT_EQ(30u, UndoTexts().GetCount());
    int undone = 0;
    while (manager()->Undo() == 0) ++undone;
    EXPECT_EQ(30, undone);
    EXPECT_EQ(1, counter.value);
}

TEST_F(UndoRedoTest, DescriptionsAreLimitedAndAppended) {
    Counter counter(wxT("Products"));
    counter.Add(1, wxT("Add product"), wxT("Add product again"));
    counter.Add(2, wxT("Change price"), wxT("Change price again"));
    counter.Add(3, wxT("Delete product"), wxT("Delete product again"));
    manager()->Undo();

    int undo = 1, redo = -1;
    wxArrayString undoTexts, redoTexts;
    undoTexts.Add(wxT("already there"));
    ASSERT_EQ(0, manager()->GetActionsDescriptions(undo, undoTexts, redo, redoTexts, false));
    ASSERT_EQ(2u, undoTexts.GetCount());
    EXPECT_EQ(wxT("Change price"), undoTexts[1]);
    EXPECT_EQ(2, undo);  // the list's size, the caller's text included
    ASSERT_EQ(1, redo);
    EXPECT_EQ(wxT("Delete product again"), redoTexts[0]);

    wxArrayString full = UndoTexts(true);
    ASSERT_EQ(2u, full.GetCount());
    EXPECT_EQ(wxT("UNDO -> Object \"Products\" will Change price"), full[0]);
    EXPECT_EQ(wxT("UNDO -> Object \"Products\" will Add product"), full[1]);
    EXPECT_EQ(wxT("REDO -> Object \"Products\" will Delete product again"), RedoTexts(true)[0]);
    // Asking moved nothing.
    EXPECT_EQ(2u, counter.GetPositionIndex());
}

TEST_F(UndoRedoTest, AbsoluteObjectDescribesTheStatesItMovesTo) {
    Switch sw;
    sw.Set(1, wxT("state one"));
    sw.Set(2, wxT("state two"));
    sw.Set(3, wxT("state three"));
    manager()->Undo();
    EXPECT_EQ(2, sw.value);
    wxArrayString undo = UndoTexts();
    ASSERT_EQ(2u, undo.GetCount());
    EXPECT_EQ(wxT("state one"), undo[0]);
    EXPECT_EQ(wxT(""), undo[1]);  // the initial state
    EXPECT_EQ(wxT("state three"), RedoTexts()[0]);
}

TEST_F(UndoRedoTest, ClearActionsKeepsEachObjectsInitialRecord) {
    Counter counter;
    Switch sw;
    counter.Add(1);
    sw.Set(5);
    sw.Set(6);
    ASSERT_EQ(0, manager()->ClearActions());
    EXPECT_EQ(std::make_pair(false, false), Can());
    EXPECT_EQ(1u, counter.GetRecordCount());
    EXPECT_EQ(1u, sw.GetRecordCount());
    EXPECT_EQ(0, static_cast<State*>(sw.GetRecord(0))->value);
    // Recording goes on as before.
    EXPECT_EQ(0, counter.Add(2));
    EXPECT_EQ(0, manager()->Undo());
    EXPECT_EQ(1, counter.value);
}

// A redo that fails must leave the history where it was, so that the next
// undo or redo works on the state the model really has.
TEST_F(UndoRedoTest, FailedRedoLeavesHistoryAndModelInStep) {
    Counter counter;
    counter.Add(1);
    counter.Add(2);
    manager()->Undo();
    counter.failRedo = 1;
    EXPECT_EQ(RESULT_FAILED, manager()->Redo());
    EXPECT_TRUE(LogHas(wxT("Redo fails")));
    EXPECT_EQ(1, counter.value);
    EXPECT_EQ(std::make_pair(true, true), Can());
    EXPECT_EQ(1u, counter.GetPositionIndex());
    // The next undo undoes the change that is really in force.
    ASSERT_EQ(0, manager()->Undo());
    EXPECT_EQ(0, counter.value);
    ASSERT_EQ(0, manager()->Redo());
    ASSERT_EQ(0, manager()->Redo());
    EXPECT_EQ(3, counter.value);
}

TEST_F(UndoRedoTest, FailedUndoOfAGroupPutsBackWhatItUndid) {
    Counter a(wxT("A")), b(wxT("B"));
    a.BeginGroupActions(wxT("g"), wxT("g"));
    a.Add(1);
    b.Add(10);
    a.EndGroupActions();
    // Undo walks b's change first, then fails on a's.
    a.failUndo = 1;
    EXPECT_EQ(RESULT_FAILED, manager()->Undo());
    EXPECT_TRUE(LogHas(wxT("Undo fails")));
    EXPECT_EQ(1, a.value);
    EXPECT_EQ(10, b.value);
    EXPECT_EQ(std::make_pair(true, false), Can());
    EXPECT_EQ(3u, a.GetPositionIndex());
    EXPECT_EQ(1u, b.GetPositionIndex());
    ASSERT_EQ(0, manager()->Undo());
    EXPECT_EQ(0, a.value);
    EXPECT_EQ(0, b.value);
    // And the same for a redo that fails half-way.
    b.failRedo = 1;
    EXPECT_EQ(RESULT_FAILED, manager()->Redo());
    EXPECT_EQ(0, a.value);
    EXPECT_EQ(0, b.value);
    EXPECT_EQ(0u, a.GetPositionIndex());
    ASSERT_EQ(0, manager()->Redo());
    EXPECT_EQ(1, a.value);
    EXPECT_EQ(10, b.value);
}

TEST_F(UndoRedoTest, UndoAndRedoRestoreTheRecordingStateTheyFound) {
    Counter counter;
    counter.BeginGroupActions(wxT("g"), wxT("g"));
    counter.Add(1);
    counter.Add(2);
    counter.EndGroupActions();
    // An applier that switches recording on unconditionally when it is done.
    counter.onApply = [] { CUndoRedoManager::GetInstance()->EnableRegisterActions(true); };
    manager()->EnableRegisterActions(false);
    ASSERT_EQ(0, manager()->Undo());
    bool recording = true;
    manager()->IsEnabledRegisterActions(recording);
    EXPECT_FALSE(recording);
    ASSERT_EQ(0, manager()->Redo());
    manager()->IsEnabledRegisterActions(recording);
    EXPECT_FALSE(recording);

    manager()->EnableRegisterActions(true);
    ASSERT_EQ(0, manager()->Undo());
    manager()->IsEnabledRegisterActions(recording);
    EXPECT_TRUE(recording);
    // The second change of the group was applied with recording off even
    // though the first one's applier had switched it on.
    EXPECT_EQ(0, counter.attemptedDuringApply);
    EXPECT_EQ(0, counter.value);
    EXPECT_EQ(std::make_pair(false, true), Can());
}

TEST_F(UndoRedoTest, RecordingPauseRestoresTheStateItFound) {
    bool recording = false;
    {
        CUndoRedoRecordingPause pause;
        manager()->IsEnabledRegisterActions(recording);
        EXPECT_FALSE(recording);
    }
    manager()->IsEnabledRegisterActions(recording);
    EXPECT_TRUE(recording);
    manager()->EnableRegisterActions(false);
    {
        CUndoRedoRecordingPause pause;
        manager()->EnableRegisterActions(true);
    }
    manager()->IsEnabledRegisterActions(recording);
    EXPECT_FALSE(recording);
}

TEST_F(UndoRedoTest, CallbackGetsTheContextAfterEveryNewAction) {
    Counter counter;
    counter.Add(1);
    EXPECT_EQ(1, m_callbacks);
    counter.BeginGroupActions(wxT("g"), wxT("g"));
    counter.Add(1);
    counter.EndGroupActions();
    EXPECT_EQ(4, m_callbacks);  // once per stored record
    manager()->Init(nullptr, &UndoRedoTest::OnRegistered);
    manager()->EnableRegisterActions(true);
    counter.Add(1);  // no context: no call
    EXPECT_EQ(4, m_callbacks);
}

// An undoable object may go away while the history names it (the editor of
// a removed page): its actions leave the history and nothing calls it again.
TEST_F(UndoRedoTest, AGoneObjectLeavesTheHistory) {
    Counter counter;
    {
        Switch editor;
        counter.Add(1);
        editor.Set(5);
        counter.Add(2);
        editor.Set(6);
        manager()->Undo();  // the editor's last change, now redoable
    }
    EXPECT_EQ(2u, UndoTexts().GetCount());
    EXPECT_EQ(std::make_pair(true, false), Can());
    ASSERT_EQ(0, manager()->Undo());
    EXPECT_EQ(1, counter.value);
    ASSERT_EQ(0, manager()->Undo());
    EXPECT_EQ(0, counter.value);
    EXPECT_EQ(RESULT_FAILED, manager()->Undo());
    ASSERT_EQ(0, manager()->Redo());
    ASSERT_EQ(0, manager()->Redo());
    EXPECT_EQ(3, counter.value);
    EXPECT_EQ(0, counter.Add(4));  // dropping the (empty) redo tail touches nobody
}

TEST_F(UndoRedoTest, AGoneObjectInsideAGroupIsSkipped) {
    Counter products(wxT("Products"));
    std::unique_ptr<Counter> editor(new Counter(wxT("Editor")));
    products.BeginGroupActions(wxT("g"), wxT("g"));
    products.Add(1);
    editor->Add(10);
    products.Add(100);
    products.EndGroupActions();
    // Undoing the products' last change destroys the editor, whose change
    // comes next in the walk.
    products.onApply = [&editor] { editor.reset(); };
    ASSERT_EQ(0, manager()->Undo());
    EXPECT_EQ(nullptr, editor.get());
    EXPECT_EQ(0, products.value);
    products.onApply = nullptr;
    ASSERT_EQ(0, manager()->Redo());
    EXPECT_EQ(101, products.value);
    EXPECT_EQ(1u, UndoTexts().GetCount());
}

TEST_F(UndoRedoTest, AGoneGroupOpenerClearsTheHistory) {
    Counter survivor(wxT("Survivor"));
    survivor.Add(1);
    {
        Counter opener(wxT("Opener"));
        opener.BeginGroupActions(wxT("g"), wxT("g"));
        survivor.Add(2);
        opener.EndGroupActions();
    }
    EXPECT_EQ(std::make_pair(false, false), Can());
    EXPECT_EQ(1u, survivor.GetRecordCount());
    EXPECT_EQ(0, survivor.Add(4));
    ASSERT_EQ(0, manager()->Undo());
    EXPECT_EQ(3, survivor.value);
}

TEST_F(UndoRedoTest, ObjectSetUpAndRefusals) {
    struct Bare : CUndoRedoBase {
        long UndoAction(CUndoRedoInfoBase*) override { return 0; }
        long RedoAction(CUndoRedoInfoBase*) override { return 0; }
    } bare;
    wxString name;
    EXPECT_EQ(RESULT_BAD_PARAMS, bare.Init(true, nullptr, wxT("x")));
    EXPECT_TRUE(LogHas(wxT("Absolute and NULL initial value are not compatible")));
    EXPECT_EQ(RESULT_NOT_INITIALIZED, bare.GetObjectName(name));

    ASSERT_EQ(0, bare.Init(false, nullptr, wxT("Products")));
    CUndoRedoInfoBase* record = nullptr;
    EXPECT_EQ(RESULT_FAILED, bare.GetUndoInfo(record));
    EXPECT_TRUE(LogHas(wxT("There are not more actions to undo")));
    EXPECT_EQ(RESULT_FAILED, bare.GetRedoInfo(record));
    EXPECT_EQ(RESULT_FAILED, bare.DecreaseItr());
    EXPECT_EQ(RESULT_FAILED, bare.IncreaseItr());
    EXPECT_EQ(0, bare.GetObjectName(name));
    EXPECT_EQ(wxT("Products"), name);

    std::unique_ptr<CUndoRedoInfoBase> kept(new CUndoRedoInfoBase);
    EXPECT_EQ(RESULT_FAILED, bare.RegisterActionAbsolute(&bare, kept.get(), wxT("d")));
    EXPECT_TRUE(LogHas(wxT("This is a relative object, use RegisterActionRelative")));
    EXPECT_EQ(RESULT_BAD_PARAMS, bare.RegisterAction(nullptr, kept.get()));
    EXPECT_EQ(RESULT_BAD_PARAMS, bare.RegisterAction(&bare, nullptr));
    EXPECT_EQ(RESULT_FAILED, bare.RegisterActionRelative(&bare, nullptr, wxT("u"), wxT("r")));

    bare.Reset();
    EXPECT_EQ(RESULT_NOT_INITIALIZED, bare.GetObjectName(name));
}

TEST_F(UndoRedoTest, SetInitialValueAndResetDestroyRecords) {
    int destroyed = 0;
    {
        struct Holder : CUndoRedoBase {
            long UndoAction(CUndoRedoInfoBase*) override { return 0; }
            long RedoAction(CUndoRedoInfoBase*) override { return 0; }
        } holder;
        ASSERT_EQ(0, holder.Init(true, new State(0, &destroyed), wxT("h")));
        ASSERT_EQ(0, holder.SetInitialValue(new State(1, &destroyed)));
        EXPECT_EQ(1, destroyed);
        ASSERT_EQ(0, holder.RegisterActionAbsolute(&holder, new State(2, &destroyed), wxT("two")));
        EXPECT_EQ(1, destroyed);
    }
    EXPECT_EQ(3, destroyed);  // the destructor freed the rest
}

TEST_F(UndoRedoTest, DeletingTheManagerLetsALaterCallCreateANewOne) {
    CUndoRedoManager* first = CUndoRedoManager::GetInstance();
    delete first;
    CUndoRedoManager* second = CUndoRedoManager::GetInstance();
    bool flag;
    EXPECT_EQ(RESULT_NOT_INITIALIZED, second->IsEnabledRegisterActions(flag));
}

class Lonely : public CTipicalSingleton<Lonely> {
    friend class CTipicalSingleton<Lonely>;
    Lonely() { ++created; }

public:
    static int created;
};
int Lonely::created = 0;

TEST(TipicalSingletonTest, OneInstanceUntilItsOwnerDeletesIt) {
    Lonely* first = Lonely::GetInstance();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, Lonely::GetInstance());
    EXPECT_EQ(1, Lonely::created);
    delete first;
    Lonely* second = Lonely::GetInstance();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(2, Lonely::created);
    delete second;
}

}  // namespace
