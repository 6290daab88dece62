#include "mainframe/VostrellApp.h"

#include "dialogs/MasterPasswordPrompt.h"
#include "dialogs/UsernamePasswordDlg.h"
#include "dialogs/OwnerQuestionsDialog.h"
#include "dialogs/VostrellSplash.h"
#include "foundation/HandBack.h"
#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"
#include "generator/NetManager.h"
#include "generator/WebManager.h"
#include "generator/XSLTTransform.h"
#include "mainframe/Interfaz.h"
#include "model/Core.h"
#include "model/KeptPictures.h"
#include "project/ProjectManager.h"
#include "project/StyleManager.h"
#include "dialogs/GeneralSettingsDlg.h"
#include "richtext/SpellChecker.h"
#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"

#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/msgout.h>

#include <new>

namespace vostrell {

namespace {

const wchar_t* const kApplicationName = L"Tambrel Vostrell";

// Messages meant for the user that the toolkit or the program writes
// through wxMessageOutput (a command line it cannot read, for instance)
// show in the program's message box.
class WarningDialogMessageOutput : public wxMessageOutput {
public:
    void Output(const wxString& text) override {
        WarningRequest request;
        request.caption = wxString(kApplicationName);
        request.message = text;
        request.artId = wxART_WARNING;
        WarningDialogQuestions(wxTheApp ? wxTheApp->GetTopWindow() : nullptr).ShowWarning(request);
    }
};

}  // namespace

CoreServiceProviders ProgramServiceProviders() {
    CoreServiceProviders providers;
    providers.styleManager = [] { return static_cast<IStyleManager*>(StyleManager::GetInstance()); };
    providers.projectManager = [] {
        return static_cast<IProjectManager*>(ProjectManager::GetInstance());
    };
    providers.webManager = [] { return static_cast<IWebManager*>(WebManager::GetInstance()); };
    providers.netManager = [] { return static_cast<INetManager*>(CVLONetManager::GetInstance()); };
    providers.xsltTransform = [] {
        return static_cast<IXsltTransform*>(CXSLTTransform::GetInstance());
    };
    providers.spellChecker = [] { return static_cast<ISpellChecker*>(SpellChecker::GetInstance()); };
    return providers;
}

wxBEGIN_EVENT_TABLE(VostrellApp, wxApp)
wxEND_EVENT_TABLE()

VostrellApp::VostrellApp() = default;

VostrellApp::~VostrellApp() = default;

bool VostrellApp::OnInit() {
    // The picture formats of the program's own files, then the trace log,
    // decided by the keyboard now (Shift alone writes a log file).
    wxImage::AddHandler(new wxXPMHandler);
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxGIFHandler);
    wxImage::AddHandler(new wxTIFFHandler);
    TraceSystem* trace = TraceSystem::GetInstance();
    trace->Start(wxString(kApplicationName), wxString());
    trace->EnableVerbose();

    // The settings store asks for the master password through the
    // program's dialogs. A store that cannot be opened does not stop the
    // start here: the project manager fails on it below.
    m_masterPasswordPrompt = std::make_unique<MasterPasswordDialogPrompt>();
    CDataBaseManager::SetMasterPasswordPrompt(m_masterPasswordPrompt.get());
    ConfigVLO::GetInstance()->Init();

    SetAppName(wxString(kApplicationName));
    // The pictures kept by a run that crashed are no one's now.
    keptpictures::RemoveLeftovers();
    // Every other format, for pictures the owner adds; those above are kept.
    wxInitAllImageHandlers();
    delete wxMessageOutput::Set(new WarningDialogMessageOutput);

    m_pCore = CCore::GetInstance();
    if (!m_pCore) {
        return FailStart(_(L"Couldn\u00b4t create instance of core application.\n\nPlease contact out support."),
                         _("Error"));
    }
    m_pCore->SetServiceProviders(ProgramServiceProviders());
    if (m_pCore->Init() < 0) {
        return FailStart(
            L"Couldn\u00b4t initialize instance of core application.\n\nPlease contact out support.",
            _("Error"));
    }

    m_pFrame = new (std::nothrow) CInterfaz(_("Vostrell"), wxSize(1050, 750));
    if (!m_pFrame) {
        return FailStart(wxT("VostrellApp::OnInit -> Can't create the aplication interface."),
                         wxT("VostrellApp::OnInit"));
    }
    // The interface language is known now: the spelling dictionary follows
    // the owner's choice, or that language.
    SelectStartDictionary();
    m_ownerQuestions = std::make_unique<WarningDialogQuestions>(m_pFrame);
    m_pCore->SetOwnerQuestions(m_ownerQuestions.get());
    // A server whose password is not stored asks for it when publishing
    // builds the server's address.
    m_credentialsPrompt = std::make_unique<CredentialsDialogPrompt>(m_pFrame);
    SetCredentialsPrompt(m_credentialsPrompt.get());

    StyleManager::GetInstance()->RefreshStyles();
    m_pFrame->ShowSplash();
    if (!m_pFrame->Show(true)) {
        return FailStart(wxT("VostrellApp::OnInit -> Calling to the method CInterface::Show."),
                         wxT("VostrellApp::OnInit"));
    }
    if (m_pCore->SetInterfacePointer(m_pFrame) < 0) {
        return FailStart(wxT("VostrellApp::OnInit -> Can't set the interface pointer in the Core."),
                         wxT("VostrellApp::OnInit"));
    }

    if (m_pFrame->m_pSplash) m_pFrame->m_pSplash->Step(_("Loading the shop"));
    ProjectManager::GetInstance()->LoadOrNewManagement();
    m_pFrame->ListShopOpenedAtStart();
    // Nothing done to the model before this point can be undone.
    CUndoRedoManager::GetInstance()->EnableRegisterActions(true);
    // The splash window goes once its least time is over; then the tips.
    if (m_pFrame->m_pSplash) m_pFrame->m_pSplash->Show(false);
    return true;
}

int VostrellApp::OnExit() {
    // Watches and pauses still running on threads of their own hand nothing
    // back any more: what waits for them is released while the frame's
    // managers are still there, and no thread reads the application object
    // once it goes.
    EndHandBacks();
    ShutDown();
    wxApp::OnExit();
    return 0;
}

bool VostrellApp::FailStart(const wxString& message, const wxString& caption) {
    wxMessageBox(message, caption, wxOK | wxICON_ERROR, nullptr);
    // The toolkit runs no exit of its own after a failed start: what was
    // brought up goes here, the frame with the core's pointer to it first.
    if (m_pFrame) {
        // Deleted now, not later: its destructor stores the geometry while
        // the settings store is still open.
        delete m_pFrame;
        m_pFrame = nullptr;
    }
    // Whatever the managers' start registered with the undo history goes
    // with it (the frame, when there was one, already took it down).
    delete CUndoRedoManager::GetInstance();
    EndHandBacks();
    ShutDown();
    return false;
}

void VostrellApp::ShutDown() {
    // The core facade frees the managers and services in their order.
    delete m_pCore;
    m_pCore = nullptr;
    m_ownerQuestions.reset();
    SetCredentialsPrompt(nullptr);
    m_credentialsPrompt.reset();
    // Closes the settings database.
    ConfigVLO::DestroyInstance();
    CDataBaseManager::SetMasterPasswordPrompt(nullptr);
    m_masterPasswordPrompt.reset();
    if (TraceSystem* trace = TraceSystem::GetInstance()) {
        trace->Stop();
        TraceSystem::DestroyInstance();
    }
    delete wxMessageOutput::Set(nullptr);
}

}  // namespace vostrell
