// The commands that open the shop settings dialog on one of its pages, and
// the program settings. After a confirmed dialog the frame shows what it
// keeps of those settings: the currency, the window title, the auto-save
// timer.
#include "foundation/Trace.h"
#include "mainframe/CatalogueViewsSeam.h"
#include "mainframe/Interfaz.h"
#include "model/StoreData.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"
#include "shopsettings/ShopSettings.h"
#include "views/CategoriesCollection.h"
#include "views/ProductDetail.h"

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\InterfazShopSettingsCommands";

}  // namespace

CShopSettings* CInterfaz::ShopSettingsDialog() {
    // Built in the language and skin the frame has then; later changes reach
    // it as they reach the frame's other windows.
    if (!m_pShopSettingsDialog)
        m_pShopSettingsDialog = CreateShopSettingsDialog(this, _("Shop Settings"), wxSize(600, -1));
    return m_pShopSettingsDialog;
}

void CInterfaz::OpenShopSettings(const wchar_t* traceName, int page, const wchar_t* fillFailed) {
    VTRACE_SCOPE(kSource, traceName);
    if (!ShopSettingsDialog()) VTRACE_RETURN_VOID();
    if (!m_pShopSettingsDialog->FillData()) {
        vtrace_.ReturnVoid(__LINE__, fillFailed);
        return;
    }
    m_pShopSettingsDialog->ShowPage(page);
    m_pShopSettingsDialog->Centre(wxBOTH);
    // OK stores every page before the dialog ends and keeps it open when
    // that fails, so wxID_OK means the settings are stored.
    if (m_pShopSettingsDialog->ShowModal() != wxID_OK) VTRACE_RETURN_VOID();
    ApplyShopSettings();
    VTRACE_RETURN_VOID();
}

bool CInterfaz::ApplyShopSettings() {
    wxString email, password, credentials, remotePath;
    bool enabled = false, giroPay = false;
    int currency = 0, server = 0;
    ConfigVLO::GetInstance()->LoadPayPalSettings(email, password, credentials, enabled, currency, server,
                                                 remotePath, giroPay);
    ProjectManager* project = ProjectManager::GetInstance();
    StoreData store;
    project->GetProject(store);
    store.currency = currency;
    SetWindowTitle(store);
    project->SetProject(store);
    wxString symbol;
    project->GetActualCurrency(symbol);
    if (m_pCategoriesCollection) m_pCategoriesCollection->SetCurrency(symbol);
    if (m_pProductDetail) m_pProductDetail->SetCurrency(symbol);
    return true;
}

void CInterfaz::OnShopCustomize(wxCommandEvent&) {
    OpenShopSettings(L"CInterfaz::OnShopCustomize", SHOPSETTINGS_YOURSHOP,
                     L"CInterfaz::OnShopCustomize -> Failed when calling CShopSettings::FillData");
}

void CInterfaz::OnStyleChooser(wxCommandEvent&) {
    OpenShopSettings(L"CInterfaz::OnStyleChooser", SHOPSETTINGS_THEMES,
                     L"CInterfaz::OnStyleChooser() -> Couldn't FillData()");
}

void CInterfaz::OnPayPalSettings(wxCommandEvent&) {
    OpenShopSettings(L"CInterfaz::OnPayPalSettings", SHOPSETTINGS_PAYMENT,
                     L" CInterfaz::OnPayPalSettings() --> Couldn't FillData() ");
}

void CInterfaz::OnShopShipping(wxCommandEvent&) {
    OpenShopSettings(L"CInterfaz::OnShopShipping", SHOPSETTINGS_SHIPPING,
                     L"CInterfaz::OnShopShipping() --> Couldn't FillData() ");
}

void CInterfaz::OnShippingChooser(wxCommandEvent&) {
    OpenShopSettings(L"CInterfaz::OnShippingChooser", SHOPSETTINGS_SHIPPING, L"Couldn't FillData()");
}

void CInterfaz::OnShopTaxes(wxCommandEvent&) {
    OpenShopSettings(L"CInterfaz::OnShopTaxes", SHOPSETTINGS_TAXES,
                     L"CInterfaz::OnShopTaxes() --> Couldn't FillData() ");
}

void CInterfaz::OnTaxesChooser(wxCommandEvent&) {
    OpenShopSettings(L"CInterfaz::OnTaxesChooser", SHOPSETTINGS_TAXES, L"Couldn't FillData()");
}

void CInterfaz::OnShopServer(wxCommandEvent&) {
    OpenShopSettings(L"CInterfaz::OnShopServer", SHOPSETTINGS_SERVER,
                     L"CInterfaz::OnShopServer() --> Couldn't FillData() ");
}

void CInterfaz::OnServerChooser(wxCommandEvent&) {
    OpenShopSettings(L"CInterfaz::OnServerChooser", SHOPSETTINGS_SERVER, L"Couldn't FillData()");
}

void CInterfaz::OnSettingsMenu(wxCommandEvent&) {
    VTRACE_SCOPE(kSource, L"CInterfaz::OnSettingsMenu");
    if (!GeneralSettingsDialog()) VTRACE_RETURN_VOID();
    if (!m_pGeneralSettingsDialog->LoadSettings()) {
        vtrace_.ReturnVoid(__LINE__, wxT("CInterfaz::OnSettingsMenu -> Couldn't load the general settings"));
        return;
    }
    if (m_pGeneralSettingsDialog->ShowModal() != wxID_OK) VTRACE_RETURN_VOID();
    if (!m_pGeneralSettingsDialog->SaveSettings()) {
        vtrace_.ReturnVoid(__LINE__, wxT("CInterfaz::OnSettingsMenu -> Couldn't save the general settings"));
        return;
    }
    UpdateGenerationSettings();
    VTRACE_RETURN_VOID();
}

bool CInterfaz::UpdateGenerationSettings() {
    VTRACE_SCOPE(kSource, L"CInterfaz::UpdateGenerationSettings");
    ConfigVLO* config = ConfigVLO::GetInstance();
    ProjectManager* project = ProjectManager::GetInstance();
    wxString email, password, credentials, remotePath;
    bool enabled = false, giroPay = false;
    int currency = 0, server = 0;
    StoreData store;
    project->GetProject(store);
    config->LoadPayPalSettings(email, password, credentials, enabled, currency, server, remotePath, giroPay);
    store.currency = currency;
    store.payPalEmail = email;
    project->SetProject(store);

    bool autogeneration = false, loadLastShop = false, autoSave = false;
    int autoSaveMillis = 0;
    wxString skin, language;
    config->GetGeneralSettings(autogeneration, loadLastShop, autoSave, autoSaveMillis, skin, language);
    if (autoSave)
        StartAutoSaveTimer(autoSaveMillis);
    else
        StopAutoSaveTimer();

    if (project->ConvertProject() < 0) {
        vtrace_.Return(0, __LINE__, wxT("CInterfaz::UpdateGenerationSettings -> ProjectManager::ConvertProject failed"));
        return false;
    }
    vtrace_.Return(1, __LINE__);
    return true;
}

}  // namespace vostrell
