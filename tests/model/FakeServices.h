// Recording fakes of the services the core facade starts: each is a
// get-or-create singleton like the real ones, writes what happens to it into
// one shared journal, and answers its initialisation with a result the test
// chooses.
#pragma once

#include "model/CoreServices.h"

#include <wx/string.h>

#include <vector>

namespace vostrell {
namespace test {

// What happened to the fake services, in order ("StyleManager::Init",
// "~StyleManager", ...).
std::vector<wxString>& ServiceJournal();

// One fake service D over interface I.
template <class D, class I, class Tag>
class FakeService : public I {
public:
    static D* Get() {
        if (!s_instance) s_instance = new D();
        return s_instance;
    }
    static D* Existing() { return s_instance; }
    static void DeleteExisting() { delete s_instance; }
    ~FakeService() override {
        ServiceJournal().push_back(wxString("~") + Tag::Name());
        s_instance = nullptr;
    }
    // The result of the initialisation; reset by ResetFakeServices.
    inline static long result = 0;
    int initCount = 0;

protected:
    long Record() {
        ++initCount;
        ServiceJournal().push_back(wxString(Tag::Name()) + "::" + Tag::Operation());
        return result;
    }

private:
    inline static D* s_instance = nullptr;
};

#define VOSTRELL_FAKE_TAG(TagName, NameText, OperationText)  \
    struct TagName {                                         \
        static const char* Name() { return NameText; }       \
        static const char* Operation() { return OperationText; } \
    }
VOSTRELL_FAKE_TAG(StyleTag, "StyleManager", "Init");
VOSTRELL_FAKE_TAG(ProjectTag, "ProjectManager", "Init");
VOSTRELL_FAKE_TAG(WebTag, "WebManager", "Init");
VOSTRELL_FAKE_TAG(NetTag, "CVLONetManager", "Init");
VOSTRELL_FAKE_TAG(XsltTag, "CXSLTTransform", "Initialize");
VOSTRELL_FAKE_TAG(SpellTag, "SpellChecker", "Init");
#undef VOSTRELL_FAKE_TAG

class FakeStyleManager : public FakeService<FakeStyleManager, IStyleManager, StyleTag> {
public:
    long Init() override { return Record(); }
};
class FakeProjectManager : public FakeService<FakeProjectManager, IProjectManager, ProjectTag> {
public:
    long Init() override { return Record(); }
};
class FakeWebManager : public FakeService<FakeWebManager, IWebManager, WebTag> {
public:
    long Init() override { return Record(); }
};
class FakeNetManager : public FakeService<FakeNetManager, INetManager, NetTag> {
public:
    bool Init() override { return Record() >= 0; }
};
class FakeXsltTransform : public FakeService<FakeXsltTransform, IXsltTransform, XsltTag> {
public:
    bool Initialize() override { return Record() >= 0; }
};
class FakeSpellChecker : public FakeService<FakeSpellChecker, ISpellChecker, SpellTag> {
public:
    bool Init() override { return Record() >= 0; }
};

// Providers that hand out the fakes above.
CoreServiceProviders FakeServiceProviders();
// Every result back to success, the journal emptied, leftover fakes deleted.
void ResetFakeServices();

}  // namespace test
}  // namespace vostrell
