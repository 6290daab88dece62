// The services that the core facade starts and stops but that live in the
// subsystems above the model: the template catalogue and the project manager
// (project files), the generator, the network manager and the XSLT wrapper
// (generator and publisher) and the spell checker (rich-text editor). Each
// is a process-wide singleton of its own subsystem; the application object
// tells the facade how to reach them (CCore::SetServiceProviders) before
// CCore::Init.
//
// Ownership: the facade deletes each instance it took, in the order of
// creation, through the virtual destructor. The destructor of the real class
// clears its accessor's instance pointer (as CTipicalSingleton does), so a
// later accessor call creates a fresh instance.
#pragma once

#include <functional>

namespace vostrell {

// Template catalogue (StyleManager).
class IStyleManager {
public:
    virtual ~IStyleManager() = default;
    // Finds the template folder of the current language and loads the
    // templates; RESULT_FAILED when the folder is missing or no template has a
    // valid version.
    virtual long Init() = 0;
};

// Project persistence (ProjectManager).
class IProjectManager {
public:
    virtual ~IProjectManager() = default;
    // Resets the shop record, reads the payment settings and the tax
    // location lists; RESULT_FAILED when either cannot be read.
    virtual long Init() = 0;
};

// Shop generator (WebManager).
class IWebManager {
public:
    virtual ~IWebManager() = default;
    // Empties the program's temporary folder and detects the browsers;
    // RESULT_FAILED when browser detection fails.
    virtual long Init() = 0;
};

// Network manager (CVLONetManager).
class INetManager {
public:
    virtual ~INetManager() = default;
    // Creates the transfer worker and the handler of the job events. The
    // destructor cancels the jobs and stops the worker thread.
    virtual bool Init() = 0;
};

// XSLT wrapper (CXSLTTransform).
class IXsltTransform {
public:
    virtual ~IXsltTransform() = default;
    // Initialises the XML and XSLT libraries; false when called twice.
    virtual bool Initialize() = 0;
};

// Spell checker (SpellChecker).
class ISpellChecker {
public:
    virtual ~ISpellChecker() = default;
    // Creates the spelling engine over the installed dictionaries.
    virtual bool Init() = 0;
};

// The get-or-create accessors of the services: each returns the process-wide
// instance, creating it on first use (null when it cannot be created).
struct CoreServiceProviders {
    std::function<IStyleManager*()> styleManager;
    std::function<IProjectManager*()> projectManager;
    std::function<IWebManager*()> webManager;
    std::function<INetManager*()> netManager;
    std::function<IXsltTransform*()> xsltTransform;
    std::function<ISpellChecker*()> spellChecker;
};

}  // namespace vostrell
