// The Help menu: the user guide, the tips of the day, the about box, the
// maker's page, the update check, and the notice switches of the Edit menu.
#include "mainframe/Interfaz.h"

#include "dialogs/AboutDialog.h"
#include "dialogs/CheckUpdateDialog.h"
#include "dialogs/HelpDialogs.h"
#include "dialogs/WebAddress.h"

#include <wx/weakref.h>
#include "foundation/MoneyHelpers.h"
#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "foundation/ArchiveHelpers.h"
#include "generator/NetManager.h"
#include "generator/WebManager.h"
#include "model/LanguageManager.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"

#include <wx/filename.h>
#include <wx/utils.h>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\Interface\\InterfazHelpCommands";

const wchar_t kMakerAboutPage[] = L"http://www.tambrel.com/about";

wxString HelpDocumentPath() { return platform::DataPath(wxT("Help.pdf")); }

}  // namespace

void CInterfaz::OnHelp(wxCommandEvent&) {
    VTRACE_SCOPE(kSource, L"CInterfaz::OnHelp");
    const wxString path = HelpDocumentPath();
    if (!wxFileName::FileExists(path)) {
        // Said, not only traced: F1 doing nothing looks like a hung program.
        VTRACE_WRITE(TS_WARNING, wxT("The user guide is missing: ") + path);
        ShowMessageBox(wxT("Alert.png"), _("Warning"),
                       wxString::Format(_("The user guide is not installed. It belongs here:\n%s"), path), kBoxOk);
        VTRACE_RETURN_VOID();
    }
    // The desktop's PDF viewer, else a browser (they show PDF files); when
    // nothing opens it (the viewer may fail only after a while), the owner
    // learns where the guide is.
    OpenOrTell(path, wxString::Format(_("No program could open the user guide. You find it here:\n%s"), path));
    VTRACE_RETURN_VOID();
}

void CInterfaz::OpenOrTell(const wxString& target, const wxString& notOpened) {
    const wxWeakRef<CInterfaz> frame(this);
    const auto tell = [frame, target, notOpened](const wxString& failures) {
        VTRACE_LOG(kSource, L"CInterfaz::OpenOrTell", TS_WARNING, wxT("Nothing opened ") + target);
        if (!frame) return;
        wxString message = notOpened;
        if (!failures.empty()) message += wxT("\n\n") + _("It said:") + wxT("\n") + failures;
        frame->ShowMessageBox(wxT("Alert.png"), _("Warning"), message, kBoxOk);
    };
    if (WebManager* web = WebManager::GetInstance())
        web->OpenWithDesktop(target, tell);
    else
        tell(wxString());
}

void CInterfaz::OnShowDailyTips(wxCommandEvent&) { ShowDailyTips(false); }

void CInterfaz::OnAbout(wxCommandEvent&) {
    VTRACE_SCOPE(kSource, L"CInterfaz::OnAbout");
    wxBitmap picture;
    if (!LoadBitmapFromZip(ConfigVLO::GetInstance()->GetDataFilePath(), wxT("StaticImages\\About&SplashImage.png"),
                           wxBITMAP_TYPE_PNG, picture))
    {
        VTRACE_WRITE(TS_ERROR, wxT("Error loading image: About&SplashImage.png"));
        VTRACE_RETURN_VOID();
    }
    CAboutDialog about(picture, GetVersionString(false));
    about.SetUpCallbacks(nullptr, this);
    about.ShowModal();
    VTRACE_RETURN_VOID();
}

void CInterfaz::OnMakerPage(wxCommandEvent&) { OpenWebAddress(kMakerAboutPage); }

void CInterfaz::InstallWebAddressOpener(bool on) {
    if (!on) {
        SetWebAddressOpener({});
        return;
    }
    const wxWeakRef<CInterfaz> frame(this);
    SetWebAddressOpener([frame](const wxString& address) {
        if (frame) frame->OpenWebPage(address);
    });
}

void CInterfaz::OpenWebPage(const wxString& address) {
    VTRACE_SCOPE(kSource, L"CInterfaz::OpenWebPage");
    // The desktop's browser, else the found browsers started as the preview
    // starts them; when none opens the page, the owner gets the address.
    OpenOrTell(address, wxString::Format(_("No browser could open the web page:\n%s"), address));
    VTRACE_RETURN_VOID();
}

void CInterfaz::OnCheckForUpdates(wxCommandEvent&) {
    VTRACE_SCOPE(kSource, L"CInterfaz::OnCheckForUpdates");
    CheckForUpdatesDialog();
    UpdateQuery query;
    query.app = wxT("VLO");
    query.version_major = kVersionMajor;
    query.version_minor = kVersionMinor;
    query.version_build = kVersionBuild;
    if (CLanguageManager* languages = CLanguageManager::GetInstance()) languages->GetCurrentLanguage(query.lang);
    FtpWorkerBase* engine = nullptr;
    if (CVLONetManager* net = CVLONetManager::GetInstance())
        if (net->IsInitialized()) engine = net->GetWorker();
    m_pCheckUpdateDialog->Show();
    m_pCheckUpdateDialog->Raise();
    m_pCheckUpdateDialog->CheckForUpdates(engine, query);
    VTRACE_RETURN_VOID();
}

void CInterfaz::OnHelpDialogs(wxCommandEvent&) {
    if (!HelpAndWarningDialogs()) return;
    wxString currency;
    if (ProjectManager* project = ProjectManager::GetInstance()) project->GetActualCurrency(currency);
    if (!currency.empty()) m_pHelpDialogs->SetCurrency(currency);
    m_pHelpDialogs->LoadSettings();
    if (m_pHelpDialogs->ShowModal() == wxID_OK) m_pHelpDialogs->SaveSettings();
}

}  // namespace vostrell
