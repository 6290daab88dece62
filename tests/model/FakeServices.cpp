#include "FakeServices.h"

namespace vostrell {
namespace test {

std::vector<wxString>& ServiceJournal() {
    static std::vector<wxString> journal;
    return journal;
}

CoreServiceProviders FakeServiceProviders() {
    CoreServiceProviders providers;
    providers.styleManager = [] { return FakeStyleManager::Get(); };
    providers.projectManager = [] { return FakeProjectManager::Get(); };
    providers.webManager = [] { return FakeWebManager::Get(); };
    providers.netManager = [] { return FakeNetManager::Get(); };
    providers.xsltTransform = [] { return FakeXsltTransform::Get(); };
    providers.spellChecker = [] { return FakeSpellChecker::Get(); };
    return providers;
}

void ResetFakeServices() {
    FakeStyleManager::DeleteExisting();
    FakeProjectManager::DeleteExisting();
    FakeWebManager::DeleteExisting();
    FakeNetManager::DeleteExisting();
    FakeXsltTransform::DeleteExisting();
    FakeSpellChecker::DeleteExisting();
    FakeStyleManager::result = 0;
    FakeProjectManager::result = 0;
    FakeWebManager::result = 0;
    FakeNetManager::result = 0;
    FakeXsltTransform::result = 0;
    FakeSpellChecker::result = 0;
    ServiceJournal().clear();
}

}  // namespace test
}  // namespace vostrell
