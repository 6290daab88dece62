// The program's application object: brings the services up in a fixed
// order, opens the main frame over the loaded or a new shop, and takes
// everything down again in order once the frame is gone.
#pragma once

#include "model/CoreServices.h"

#include <wx/app.h>

#include <memory>

namespace vostrell {

class CCore;
class CInterfaz;
class IOwnerQuestions;
class IMasterPasswordPrompt;
class ICredentialsPrompt;

// The services the core facade starts: the template catalogue, the project
// manager, the generator, the network manager, the XSLT transformer and the
// spell checker of the running program.
CoreServiceProviders ProgramServiceProviders();

class VostrellApp : public wxApp {
    wxDECLARE_EVENT_TABLE();

public:
    VostrellApp();
    ~VostrellApp() override;

    bool OnInit() override;
    int OnExit() override;

    CCore* m_pCore = nullptr;       // deleted by OnExit
    CInterfaz* m_pFrame = nullptr;  // a top-level window: the toolkit destroys it

private:
    // Ends a start-up that failed: shows the message without a parent and
    // takes down what was already brought up.
    bool FailStart(const wxString& message, const wxString& caption);
    // Deletes the services in order (core facade, configuration, trace log).
    void ShutDown();

    std::unique_ptr<IMasterPasswordPrompt> m_masterPasswordPrompt;
    std::unique_ptr<IOwnerQuestions> m_ownerQuestions;
    std::unique_ptr<ICredentialsPrompt> m_credentialsPrompt;
};

}  // namespace vostrell
