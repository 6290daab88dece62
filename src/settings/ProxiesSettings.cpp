#include "settings/DataBaseManager.h"
#include "settings/ServerSettings.h"
#include "settings/SettingsApplication.h"
#include "settings/SettingsSchema.h"
#include "settings/SettingsTrace.h"

namespace vostrell {

namespace {
const wchar_t kSource[] = L".\\src\\ProxiesSettings";

const wchar_t kIDProxy[] = L"IDProxy";
const wchar_t kIDApp[] = L"IDApp";
const wchar_t kProxyName[] = L"ProxyName";
const wchar_t kProxyUrl[] = L"ProxyUrl";
const wchar_t kProxyUser[] = L"ProxyUser";
const wchar_t kProxyPass[] = L"ProxyPass";
const wchar_t kProxyPort[] = L"ProxyPort";
}  // namespace

bool CProxiesSettings::Init(const wxString& itemName) {
    Free();
    CSettingsApplication* application = CDataBaseManager::GetInstance()->GetApplication();
    if (!application || !application->IsInit()) return false;
    if (!CSharedItem::Init(itemName, schema::kTableProxies, kIDProxy, kIDApp,
                           application->UsesCommonProxies()))
        return false;
    if (!InitDBInfo()) {
        Free();
        return false;
    }
    return FromTableToMem();
}

bool CProxiesSettings::_CreateTables() {
    const FieldDefinitionArray fields = {
        {kIDProxy, BBDDTYPE_INTEGER},     {kIDApp, BBDDTYPE_INTEGER},
        {kProxyName, BBDDTYPE_TEXT},      {kProxyUrl, BBDDTYPE_TEXT},
        {kProxyUser, BBDDTYPE_TEXT, true}, {kProxyPass, BBDDTYPE_TEXT, true},
        {kProxyPort, BBDDTYPE_INTEGER},
    };
    return CreateItemTable(fields, schema::kCreateProxies, schema::kTableProxies, kIDProxy);
}

bool CProxiesSettings::FromTableToMem() {
    VTRACE_SCOPE(kSource, L"CProxiesSettings::FromTableToMem");
    STRACE_RETURN(IndexByName(kProxyName, &vtrace_));
}

bool CProxiesSettings::ReadRow(const CDataBaseRegister* row, long& id, wxString& name, wxString& url,
                               wxString& user, wxString& pass, long& port) {
    return row->GetIntegerValue(kIDProxy, id) && row->GetStringValue(kProxyName, name) &&
           row->GetStringValue(kProxyUrl, url) && row->GetStringValue(kProxyUser, user) &&
           row->GetStringValue(kProxyPass, pass) && row->GetIntegerValue(kProxyPort, port);
}

bool CProxiesSettings::GetProxy(const wxString& name, wxString& url, long& id, wxString& user,
                                wxString& pass, long& port) {
    NameIndex::iterator position;
    if (!FindProxy(name, position)) return false;
    const CDataBaseRegister* row = position->second;
    return row->GetStringValue(kProxyUrl, url) && row->GetIntegerValue(kIDProxy, id) &&
           row->GetStringValue(kProxyUser, user) && row->GetStringValue(kProxyPass, pass) &&
           row->GetIntegerValue(kProxyPort, port);
}

bool CProxiesSettings::GetProxyById(long id, wxString& name, wxString& url, wxString& user,
                                    wxString& pass, long& port) {
    if (!IsInit()) return false;
    CDataBaseTable* table = nullptr;
    CDataBaseRegister* row = nullptr;
    if (!GetItemTable(schema::kTableProxies, table) || !table->GetRegister(id, row)) return false;
    // The row of that id itself, not the row its name leads to: another
    // program may have stored a second proxy of the same name.
    long foundId = 0;
    return ReadRow(row, foundId, name, url, user, pass, port);
}

bool CProxiesSettings::GetProxyId(const wxString& name, long& id) {
    NameIndex::iterator position;
    return FindProxy(name, position) && position->second->GetIntegerValue(kIDProxy, id);
}

bool CProxiesSettings::FillRow(CDataBaseTable* table, const wxString& name, const wxString& url,
                               const wxString& user, const wxString& pass, int port) {
    table->GetCurrentRegister()->SetAllNull();
    return table->SetStringValue(kProxyName, name) && table->SetStringValue(kProxyUrl, url) &&
           table->SetStringValue(kProxyUser, user) && table->SetStringValue(kProxyPass, pass) &&
           table->SetIntegerValue(kProxyPort, port) && table->SetIntegerValue(kIDApp, GetRowAppId());
}

bool CProxiesSettings::AddProxy(const wxString& name, const wxString& url, const wxString& user,
                                const wxString& pass, int port, long& newId) {
    if (!IsInit() || ProxyExists(name)) return false;
    CDataBaseTable* table = nullptr;
    if (!GetItemTable(schema::kTableProxies, table) || !FillRow(table, name, url, user, pass, port))
        return false;
    return InsertAndReindex(table, newId);
}

bool CProxiesSettings::UpdateProxy(long id, const wxString& name, const wxString& url,
                                   const wxString& user, const wxString& pass, int port) {
    if (!ProxyIdExists(id)) return false;
    CDataBaseTable* table = nullptr;
    if (!GetItemTable(schema::kTableProxies, table) || !FillRow(table, name, url, user, pass, port))
        return false;
    return UpdateAndReindex(table, id);
}

bool CProxiesSettings::DeleteProxy(long id) { return DeleteAndReindex(id); }

bool CProxiesSettings::ProxyIdExists(long id) { return RowIdExists(id); }

bool CProxiesSettings::ProxyExists(const wxString& name) {
    NameIndex::iterator position;
    return FindProxy(name, position);
}

bool CProxiesSettings::FindProxy(const wxString& name, NameIndex::iterator& position) {
    if (!IsInit()) return false;
    position = m_names.find(name);
    return position != m_names.end();
}

}  // namespace vostrell
