#include "settings/FrameworkBase.h"

#include "settings/DataBaseManager.h"
#include "settings/SettingsApplication.h"
#include "settings/SettingsItem.h"
#include "settings/SettingsTrace.h"

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\src\\DataBaseManager";
}

CFrameworkBase::~CFrameworkBase() { m_items.clear(); }

void CFrameworkBase::Release() {
    if (!m_init) return;
    DeleteApplication();
    DeleteSettingsItems();
    m_init = false;
}

bool CFrameworkBase::Init() {
    Release();
    CDataBaseManager* manager = CDataBaseManager::GetInstance();
    CFrameworkBase* previous = manager->GetFramework();
    // The items look the application item and each other up through the
    // manager while they are created.
    if (!previous) manager->SetFrameworkInCreation(this);
    bool ok = CreateApplication();
    if (ok && !CreateSettingsItems()) {
        DeleteApplication();
        ok = false;
    }
    if (!previous) manager->SetFrameworkInCreation(nullptr);
    m_init = ok;
    return ok;
}

bool CFrameworkBase::AddSettingsItem(const wxString& name, CSettingsItem* item) {
    VTRACE_SCOPE(kSource, L"CFrameworkBase::AddSettingsItem");
    if (!item) STRACE_FAIL(wxT("CFrameworkBase::AddSettingsItem -> pItem is null"));
    if (m_items.count(name)) STRACE_FAIL(wxT("CFrameworkBase::AddSettingsItem -> The item already exists"));
    m_items[name] = item;
    STRACE_RETURN(true);
}

CSettingsItem* CFrameworkBase::GetSettingsItem(const wxString& name) {
    auto found = m_items.find(name);
    if (found == m_items.end()) {
        VTRACE_LOG(kSource, L"CFrameworkBase::GetSettingsItem", TS_ERROR,
                   wxString::Format(wxT("CFrameworkBase::GetSettingsItem -> Setting %s don't found"),
                                    name));
        return nullptr;
    }
    return found->second;
}

void CFrameworkBase::ReloadItems() {
    if (m_application && m_application->IsInit()) m_application->Reload();
    for (auto& entry : m_items)
        if (entry.second && entry.second->IsInit()) entry.second->Reload();
}

}  // namespace vostrell
