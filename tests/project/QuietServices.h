// The services of the core facade that the project tests and tools do not
// look at: each starts and does nothing else.
#pragma once

#include "model/CoreServices.h"
#include "project/ProjectManager.h"

namespace vostrell {
namespace test {

class QuietStyleManager : public IStyleManager {
public:
    long Init() override { return 0; }
};
class QuietProjectManager : public IProjectManager {
public:
    long Init() override { return 0; }
};
class QuietWebManager : public IWebManager {
public:
    long Init() override { return 0; }
};
class QuietNetManager : public INetManager {
public:
    bool Init() override { return true; }
};
class QuietXsltTransform : public IXsltTransform {
public:
    bool Initialize() override { return true; }
};
class QuietSpellChecker : public ISpellChecker {
public:
    bool Init() override { return true; }
};

// The core facade over quiet services; the project manager is the real one
// when asked.
inline CoreServiceProviders QuietProviders(bool realProjectManager) {
    CoreServiceProviders providers;
    providers.styleManager = [] { return new QuietStyleManager; };
    if (realProjectManager)
        providers.projectManager = [] { return ProjectManager::GetInstance(); };
    else
        providers.projectManager = [] { return new QuietProjectManager; };
    providers.webManager = [] { return new QuietWebManager; };
    providers.netManager = [] { return new QuietNetManager; };
    providers.xsltTransform = [] { return new QuietXsltTransform; };
    providers.spellChecker = [] { return new QuietSpellChecker; };
    return providers;
}

}  // namespace test
}  // namespace vostrell
