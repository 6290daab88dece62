#include "settings/Upgraders.h"

#include "settings/DataBaseManager.h"
#include "settings/SettingsApplication.h"

namespace vostrell {

namespace {

CDataBaseManager* Manager() { return CDataBaseManager::GetInstance(); }

bool Run(const wchar_t* statement, bool ownTransaction) {
    return Manager()->ExecuteQuery(statement, nullptr, nullptr, ownTransaction);
}

// The application's hook for one version step.
bool Hook(const wchar_t* from, const wchar_t* to) {
    CSettingsApplication* application = Manager()->GetApplication();
    return application != nullptr && application->UpgradeApplication(from, to);
}

int CountRow(void* data, int, char**, char**) {
    ++*static_cast<int*>(data);
    return 0;
}

bool ServersTableExists() {
    int rows = 0;
    Manager()->ExecuteQuery(
        wxT("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'TServers';"),
        &CountRow, &rows, false);
    return rows > 0;
}

// A column is added only when the probe says it is missing, so a step can
// be run again after a failed upgrade. A file without TServers needs no
// column: the servers item creates the table in its current shape.
bool AddServersColumnIfMissing(const wchar_t* probe, const wchar_t* alter) {
    if (!ServersTableExists()) return true;
    if (Run(probe, false)) return true;
    return Run(alter, false);
}

}  // namespace

bool IBaseUpgrader::Init(const wxString& fileVersion, const wxString& targetVersion) {
    m_fileVersion = fileVersion;
    m_targetVersion = targetVersion;
    m_init = true;
    return true;
}

bool CFirstUpgrader::Upgrade() { return true; }

bool CFirstUpgrader::PostUpgrade() { return Hook(L"1.0.0", L"1.0.1"); }

bool CSecondUpgrader::Upgrade() {
    if (m_fileVersion != wxT("1.0.1") && !CFirstUpgrader::Upgrade()) return false;
    return true;
}

bool CSecondUpgrader::PostUpgrade() {
    if (m_fileVersion != wxT("1.0.1") && !CFirstUpgrader::PostUpgrade()) return false;
    return Hook(L"1.0.1", L"1.0.2");
}

bool CThirdUpgrader::Upgrade() {
    if (m_fileVersion != wxT("1.0.2") && !CSecondUpgrader::Upgrade()) return false;
    return AddServersColumnIfMissing(L"SELECT PassiveMode FROM TServers;",
                              L"ALTER TABLE TServers ADD PassiveMode INTEGER( 1 );");
}

bool CThirdUpgrader::PostUpgrade() {
    if (m_fileVersion != wxT("1.0.2") && !CSecondUpgrader::PostUpgrade()) return false;
    if (!Hook(L"1.0.2", L"1.0.3")) return false;
    return Run(L"UPDATE TServers SET PassiveMode = 1;", true);
}

bool CCurrentUpgrader::Upgrade() {
    if (m_fileVersion != wxT("1.0.3") && !CThirdUpgrader::Upgrade()) return false;
    return AddServersColumnIfMissing(L"SELECT connections FROM TServers;",
                              L"ALTER TABLE TServers ADD connections INTEGER(4);");
}

bool CCurrentUpgrader::PostUpgrade() {
    if (m_fileVersion != wxT("1.0.3") && !CThirdUpgrader::PostUpgrade()) return false;
    if (!Hook(L"1.0.3", L"1.0.4")) return false;
    return Run(L"UPDATE TServers SET connections = 3;", true);
}

}  // namespace vostrell
