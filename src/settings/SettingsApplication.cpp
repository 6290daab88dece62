#include "settings/SettingsApplication.h"

#include "settings/DataBaseManager.h"
#include "settings/SettingsSchema.h"
#include "settings/SettingsTrace.h"

#include <cstdint>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\src\\SettingsApplication";
const wchar_t* const kIdApp = L"IDApp";
const wchar_t* const kAppName = L"AppName";
const wchar_t* const kUsesCommonEditor = L"UsesCommonEditor";
const wchar_t* const kUsesCommonServers = L"UsesCommonServers";
const wchar_t* const kUsesCommonProxies = L"UsesCommonProxies";
const wchar_t* const kUsesCommonTemplates = L"UsesCommonTemplates";
const wchar_t* const kIdExtraSettings = L"IDExtraSettings";
const wchar_t* const kESName = L"ESName";
const wchar_t* const kESValue = L"ESValue";
const wchar_t* const kESFormat = L"ESFormat";

// Integer settings are 32-bit (callers keep them in an int); a stored text
// beyond that range is no readable value rather than a cut-down one.
bool ParseSettingInteger(const wxString& text, long& value) {
    long parsed = 0;
    if (!ParseSqlLong(text, parsed) || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    value = parsed;
    return true;
}

}  // namespace

CSettingsApplication::~CSettingsApplication() { CSettingsApplication::Free(); }

void CSettingsApplication::Free() {
    CSettingsItem::Free();
    m_extraSettings.clear();
}

bool CSettingsApplication::_CreateTables() {
    FieldDefinitionArray applications = {
        {kIdApp, BBDDTYPE_INTEGER},
        {kAppName, BBDDTYPE_TEXT},
        {kUsesCommonEditor, BBDDTYPE_INTEGER},
        {kUsesCommonServers, BBDDTYPE_INTEGER},
        {kUsesCommonProxies, BBDDTYPE_INTEGER},
        {kUsesCommonTemplates, BBDDTYPE_INTEGER},
    };
    FieldDefinitionArray extra = {
        {kIdExtraSettings, BBDDTYPE_INTEGER},
        {kESName, BBDDTYPE_TEXT},
        {kESValue, BBDDTYPE_TEXT},
        {kESFormat, BBDDTYPE_INTEGER},
    };
    return CreateItemTable(applications, schema::kCreateApplications, schema::kTableApplications,
                           kIdApp) &&
           CreateItemTable(extra, schema::kCreateExtraSettings, schema::kTableExtraSettings,
                           kIdExtraSettings);
}

bool CSettingsApplication::Init(const wxString& itemName, const wxString& appName) {
    Free();
    bool ok = CSettingsItem::Init(itemName);
    if (ok) {
        m_appName = appName;
        m_usesCommonEditor = false;
        m_usesCommonServers = true;
        m_usesCommonProxies = true;
        m_usesCommonTemplates = false;
        ok = RegisterApplication() && LoadExtraSettings();
    }
    if (!ok) Free();
    return ok;
}

bool CSettingsApplication::RegisterApplication() {
    auto found = m_tables.find(schema::kTableApplications);
    if (!m_init || found == m_tables.end()) return false;
    CDataBaseTable* table = found->second;
    const wxString condition = wxString(kAppName) + wxT(" = ") + QuoteSqlText(m_appName);
    if (!table->Select(condition)) return false;
    if (table->GetRegisterCount() == 0) {
        if (!SaveApplication() || !table->Select(condition)) return false;
    }
    return FromTableToMem();
}

bool CSettingsApplication::SaveApplication() {
    auto found = m_tables.find(schema::kTableApplications);
    if (!m_init || found == m_tables.end()) return false;
    CDataBaseTable* table = found->second;
    if (!table->SetStringValue(kAppName, m_appName) ||
        !table->SetIntegerValue(kUsesCommonEditor, m_usesCommonEditor ? 1 : 0) ||
        !table->SetIntegerValue(kUsesCommonServers, m_usesCommonServers ? 1 : 0) ||
        !table->SetIntegerValue(kUsesCommonProxies, m_usesCommonProxies ? 1 : 0) ||
        !table->SetIntegerValue(kUsesCommonTemplates, m_usesCommonTemplates ? 1 : 0))
        return false;
    if (table->GetRegisterCount() == 0) return table->Insert();
    return table->Update(wxString::Format(wxT("%s = %d"), kIdApp, m_appId));
}

bool CSettingsApplication::FromTableToMem() {
    auto found = m_tables.find(schema::kTableApplications);
    if (!m_init || found == m_tables.end()) return false;
    CDataBaseTable* table = found->second;
    if (table->GetRegisterCount() != 1) return false;
    CDataBaseRegister* row = table->GetRegisterAt(0);
    long id = 0, editor = 0, proxies = 0, servers = 0, templates = 0;
    wxString name;
    if (!row->GetIntegerValue(kIdApp, id) || !row->GetStringValue(kAppName, name) ||
        !row->GetIntegerValue(kUsesCommonEditor, editor) ||
        !row->GetIntegerValue(kUsesCommonProxies, proxies) ||
        !row->GetIntegerValue(kUsesCommonServers, servers) ||
        !row->GetIntegerValue(kUsesCommonTemplates, templates))
        return false;
    m_appId = static_cast<int>(id);
    m_appName = name;
    m_usesCommonEditor = editor != 0;
    m_usesCommonProxies = proxies != 0;
    m_usesCommonServers = servers != 0;
    m_usesCommonTemplates = templates != 0;
    // The extra-settings rows may have been read again too (a reload):
    // the map must point at the current ones.
    return LoadExtraSettingsMap();
}

bool CSettingsApplication::LoadExtraSettings() {
    auto found = m_tables.find(schema::kTableExtraSettings);
    if (!m_init || found == m_tables.end()) return false;
    wxString statement = wxString::Format(
        wxT("SELECT ES.* FROM %s AS A INNER JOIN %s AS ES ON A.%s = ES.%s WHERE A.%s = %d;"),
        schema::kTableApplications, schema::kTableExtraSettings, kIdApp, kIdApp, kIdApp,
        m_appId);
    if (!found->second->ExpertSelect(statement)) {
        m_extraSettings.clear();
        return false;
    }
    return LoadExtraSettingsMap();
}

bool CSettingsApplication::LoadExtraSettingsMap() {
    m_extraSettings.clear();
    auto found = m_tables.find(schema::kTableExtraSettings);
    if (!m_init || found == m_tables.end()) return false;
    return IndexRows(found->second->GetRegisters(), kESName, m_extraSettings);
}

bool CSettingsApplication::GetExtraSetting(const wxString& name, wxString& value, long& format) {
    VTRACE_SCOPE(kSource, L"CSettingsApplication::GetExtraSetting");
    if (!m_init) STRACE_FAIL(wxT("The object is not init"));
    if (name.empty()) STRACE_FAIL(wxT("ESName is empty."));
    if (m_tables.find(schema::kTableExtraSettings) == m_tables.end())
        STRACE_FAIL(wxT("Can't get item table"));
    auto found = m_extraSettings.find(name);
    if (found == m_extraSettings.end()) {
        VTRACE_WRITE(TS_WARNING, wxString::Format(wxT("Can't find %s extra setting"), name));
        STRACE_RETURN(false);
    }
    if (!found->second->GetStringValue(kESValue, value))
        STRACE_FAIL(wxT("CSettingsApplication::GetExtraSetting -> Can't get string value"));
    if (!found->second->GetIntegerValue(kESFormat, format))
        STRACE_FAIL(wxT("CSettingsApplication::GetExtraSetting -> Can't get integer value"));
    STRACE_RETURN(true);
}

bool CSettingsApplication::GetStringExtraSetting(const wxString& name, wxString& value) {
    VTRACE_SCOPE(kSource, L"CSettingsApplication::GetStringExtraSetting");
    if (!m_init) STRACE_FAIL(wxT("CSettingsApplication::GetStringExtraSetting -> The object is not init"));
    long format = -1;
    if (!GetExtraSetting(name, value, format))
        STRACE_FAIL(wxT("CSettingsApplication::GetStringExtraSetting -> Can't get extra setting"));
    STRACE_RETURN(format == BBDDTYPE_TEXT);
}

bool CSettingsApplication::GetIntExtraSetting(const wxString& name, long& value) {
    wxString text;
    long format = -1;
    if (!GetExtraSetting(name, text, format) || format != BBDDTYPE_INTEGER) return false;
    return ParseSettingInteger(text, value);
}

bool CSettingsApplication::GetBoolExtraSetting(const wxString& name, bool& value) {
    long number = 0;
    if (!GetIntExtraSetting(name, number)) return false;
    value = number != 0;
    return true;
}

bool CSettingsApplication::SetExtraSetting(const wxString& name, const wxString& value,
                                           int format, bool ownTransaction) {
    auto found = m_tables.find(schema::kTableExtraSettings);
    if (!m_init || found == m_tables.end()) return false;
    wxString statement;
    if (m_extraSettings.find(name) == m_extraSettings.end()) {
        statement = wxString::Format(wxT("INSERT INTO %s (%s, %s, %s, %s ) VALUES( %d, %s, %s, %d );"),
                                     schema::kTableExtraSettings, kIdApp, kESName, kESValue,
                                     kESFormat, m_appId, QuoteSqlText(name), QuoteSqlText(value),
                                     format);
    } else {
        statement = wxString::Format(wxT("UPDATE %s SET %s = %s WHERE %s = %d AND %s = %s;"),
                                     schema::kTableExtraSettings, kESValue, QuoteSqlText(value),
                                     kIdApp, m_appId, kESName, QuoteSqlText(name));
    }
    if (!CDataBaseManager::GetInstance()->ExecuteQuery(statement, nullptr, nullptr,
                                                        ownTransaction))
        return false;
    found->second->Refresh();
    return LoadExtraSettingsMap();
}

bool CSettingsApplication::SetStringExtraSetting(const wxString& name, const wxString& value) {
    return SetExtraSetting(name, value, BBDDTYPE_TEXT, false);
}

bool CSettingsApplication::SetIntExtraSetting(const wxString& name, int value) {
    long stored = 0;
    if (GetIntExtraSetting(name, stored) && stored == value) return true;
    return SetExtraSetting(name, wxString::Format(wxT("%d"), value), BBDDTYPE_INTEGER, false);
}

bool CSettingsApplication::SetBoolExtraSetting(const wxString& name, bool value) {
    return SetIntExtraSetting(name, value ? 1 : 0);
}

bool CSettingsApplication::EnsureStringExtraSetting(const wxString& name, wxString& value,
                                                    const wxString& defaultValue,
                                                    bool ownTransaction) {
    wxString stored;
    long format = -1;
    if (GetExtraSetting(name, stored, format)) {
        if (format != BBDDTYPE_TEXT) return false;
        value = stored;
        return true;
    }
    value = defaultValue;
    return SetExtraSetting(name, defaultValue, BBDDTYPE_TEXT, ownTransaction);
}

bool CSettingsApplication::EnsureIntExtraSetting(const wxString& name, long& value,
                                                 long defaultValue) {
    wxString stored;
    long format = -1;
    if (GetExtraSetting(name, stored, format)) {
        long parsed = 0;
        if (format != BBDDTYPE_INTEGER || !ParseSettingInteger(stored, parsed)) return false;
        value = parsed;
        return true;
    }
    value = defaultValue;
    return SetExtraSetting(name, wxString::Format(wxT("%ld"), defaultValue), BBDDTYPE_INTEGER,
                           false);
}

bool CSettingsApplication::EnsureBoolExtraSetting(const wxString& name, bool defaultValue,
                                                  bool& value) {
    long number = 0;
    if (!EnsureIntExtraSetting(name, number, defaultValue ? 1 : 0)) return false;
    value = number != 0;
    return true;
}

bool CSettingsApplication::UpgradeApplication(const wxString& fromVersion,
                                              const wxString& toVersion) {
    return true;
}

}  // namespace vostrell
