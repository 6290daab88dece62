#include "ModelFixture.h"
#include "model/LanguageManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"

#include <functional>

namespace vostrell {
namespace {

using test::ServiceJournal;

class CoreTest : public test::TracedTest {
protected:
    void SetUp() override {
        TracedTest::SetUp();
        test::ResetFakeServices();
        core()->SetServiceProviders(test::FakeServiceProviders());
    }
    void TearDown() override {
        delete CCore::GetInstance();
        // What a failed start left behind.
        delete CCategoriesManager::GetInstance();
        delete CProductManager::GetInstance();
        delete CLanguageManager::GetInstance();
        delete CPagesManager::GetInstance();
        test::ResetFakeServices();
        TracedTest::TearDown();
    }
    static CCore* core() { return CCore::GetInstance(); }
    test::RecordingMainWindow m_frame;
};

TEST_F(CoreTest, InitStartsTheServicesInOrderAndDoneFreesThemInOrder) {
    ASSERT_EQ(0L, core()->Init());
    const std::vector<wxString> started = {"StyleManager::Init",    "ProjectManager::Init",
                                           "WebManager::Init",      "CVLONetManager::Init",
                                           "CXSLTTransform::Initialize", "SpellChecker::Init"};
    EXPECT_EQ(started, ServiceJournal());
    EXPECT_TRUE(CCategoriesManager::GetInstance()->IsInitialized());
    EXPECT_TRUE(CPagesManager::GetInstance()->IsInitialized());
    // The language manager is only created; the main frame initialises it.
    EXPECT_FALSE(CLanguageManager::GetInstance()->IsInitialized());

    ServiceJournal().clear();
    core()->Done();
    const std::vector<wxString> freed = {"~StyleManager",   "~ProjectManager", "~WebManager",
                                         "~CVLONetManager", "~CXSLTTransform", "~SpellChecker"};
    EXPECT_EQ(freed, ServiceJournal());
    EXPECT_FALSE(core()->IsInitialized());
    // The accessors create fresh instances afterwards.
    EXPECT_FALSE(CCategoriesManager::GetInstance()->IsInitialized());
    EXPECT_EQ(nullptr, test::FakeStyleManager::Existing());
    // Done a second time frees nothing more.
    ServiceJournal().clear();
    core()->Done();
    EXPECT_TRUE(ServiceJournal().empty());
}

TEST_F(CoreTest, DoneFreesTheManagersThatExistThenNotTheOnesItStartedWith) {
    // A manager deleted behind the facade's back, and perhaps made and
    // started again by its accessor: Done frees the one that exists then and
    // never frees a manager twice.
    struct Case {
        const char* name;
        std::function<void()> drop;         // deletes the manager the facade started
        std::function<void()> remake;       // a new one, started
        std::function<bool()> initialised;  // whether the current one is started
    };
    const Case cases[] = {
        {"categories", [] { delete CCategoriesManager::GetInstance(); },
         [] { CCategoriesManager::GetInstance()->Init(); },
         [] { return CCategoriesManager::GetInstance()->IsInitialized(); }},
        {"products", [] { delete CProductManager::GetInstance(); },
         [] { CProductManager::GetInstance()->Init(); },
         [] { return CProductManager::GetInstance()->IsInitialized(); }},
        {"languages", [] { delete CLanguageManager::GetInstance(); },
         [] { CLanguageManager::GetInstance()->Init(wxString(), wxString(), nullptr); },
         [] { return CLanguageManager::GetInstance()->IsInitialized(); }},
        {"pages", [] { delete CPagesManager::GetInstance(); },
         [] { CPagesManager::GetInstance()->Init(); },
         [] { return CPagesManager::GetInstance()->IsInitialized(); }},
    };
    for (const Case& c : cases) {
        for (bool remade : {false, true}) {
            SCOPED_TRACE(wxString::Format("%s, made again: %d", c.name, int(remade)));
            ASSERT_EQ(0L, core()->Init());
            c.drop();
            if (remade) {
                c.remake();
                ASSERT_TRUE(c.initialised());
            }
            core()->Done();
            EXPECT_FALSE(c.initialised());
        }
    }
}

TEST_F(CoreTest, AFailingServiceEndsTheStartAtItsStep) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        const wchar_t* text;
        size_t initialised;  // services initialised, the failing one included
    };
    const Case cases[] = {
        {"style", [] { test::FakeStyleManager::result = RESULT_FAILED; },
         L"CCore::Init() -> Couldn't initialize StyleManager ", 1},
        {"project", [] { test::FakeProjectManager::result = RESULT_FAILED; },
         L"CCore::Init() -> Couldn't initialize ProjectManager ", 2},
        {"web", [] { test::FakeWebManager::result = RESULT_FAILED; },
         L"CCore::Init() -> Couldn't initialize WebManager ", 3},
        {"xslt", [] { test::FakeXsltTransform::result = RESULT_FAILED; },
         L"CCore::Init() -> Couldn't initialize CXSLTTransform ", 5},
        {"spell", [] { test::FakeSpellChecker::result = RESULT_FAILED; },
         L"CCore::Init() -> Couldn't initialize Spell Checker ", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core()->Done();  // the previous case's services belong to the facade
        test::ResetFakeServices();
        m_log->Log().Clear();
        c.fail();
        EXPECT_EQ(RESULT_FAILED, core()->Init());
        EXPECT_FALSE(core()->IsInitialized());
        EXPECT_TRUE(Logged(c.text));
        EXPECT_EQ(c.initialised, ServiceJournal().size());
        // Every service was created, also those after the failing step.
        EXPECT_NE(nullptr, test::FakeSpellChecker::Existing());
        EXPECT_EQ(RESULT_NOT_INITIALIZED, core()->SetInterfacePointer(&m_frame));
        EXPECT_EQ(nullptr, CCore::Frame());
    }
}

TEST_F(CoreTest, TheNetworkManagersResultIsNotExamined) {
    test::FakeNetManager::result = RESULT_FAILED;
    EXPECT_EQ(0L, core()->Init());
    EXPECT_EQ(1, test::FakeSpellChecker::Existing()->initCount);
}

TEST_F(CoreTest, AServiceThatCannotBeHadFailsTheStartInsteadOfCrashing) {
    CoreServiceProviders providers = test::FakeServiceProviders();
    providers.webManager = nullptr;
    core()->SetServiceProviders(providers);
    EXPECT_EQ(RESULT_FAILED, core()->Init());
    EXPECT_TRUE(Logged(wxT("Couldn't create WebManager")));
    EXPECT_TRUE(ServiceJournal().empty());  // nothing initialised
}

TEST_F(CoreTest, AStartThatFailedMidwayLeavesNothingBehindItsEnd) {
    // The services after the failing step were created too; the facade's
    // end (Done, or its destruction) frees every one of them.
    const std::vector<wxString> freed = {"~StyleManager", "~ProjectManager", "~WebManager",
                                         "~CVLONetManager", "~CXSLTTransform", "~SpellChecker"};
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "Done");
        core()->Done();
        test::ResetFakeServices();
        test::FakeWebManager::result = RESULT_FAILED;
        ASSERT_EQ(RESULT_FAILED, core()->Init());
        ServiceJournal().clear();
        if (destroy)
            delete CCore::GetInstance();
        else
            core()->Done();
        EXPECT_EQ(freed, ServiceJournal());
        EXPECT_EQ(nullptr, test::FakeStyleManager::Existing());
        EXPECT_EQ(nullptr, test::FakeSpellChecker::Existing());
        EXPECT_FALSE(CCategoriesManager::GetInstance()->IsInitialized());
        // Nothing is freed twice.
        ServiceJournal().clear();
        core()->Done();
        EXPECT_TRUE(ServiceJournal().empty());
    }
}

TEST_F(CoreTest, InterfacePointerNeedsAStartedFacadeAndAFrame) {
    EXPECT_EQ(RESULT_NOT_INITIALIZED, core()->SetInterfacePointer(&m_frame));
    EXPECT_TRUE(Logged(wxT("CCore::SetInterfazPointer -> The Object is not initialized")));
    ASSERT_EQ(0L, core()->Init());
    EXPECT_EQ(nullptr, CCore::Frame());
    EXPECT_EQ(RESULT_BAD_PARAMS, core()->SetInterfacePointer(nullptr));
    EXPECT_TRUE(Logged(wxT("CCore::SetInterfazPointer -> NULL pointer to the interface")));
    EXPECT_EQ(0L, core()->SetInterfacePointer(&m_frame));
    EXPECT_EQ(&m_frame, CCore::Frame());
}

TEST_F(CoreTest, ProductPanelsBeforeInitAreRefused) {
    EXPECT_EQ(RESULT_NOT_INITIALIZED, core()->SetProductProperties());
    EXPECT_EQ(RESULT_NOT_INITIALIZED, core()->SetProductDetail());
    EXPECT_TRUE(m_frame.calls.empty());
}

}  // namespace
}  // namespace vostrell
