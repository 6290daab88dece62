#include "settings/ServerSettings.h"

#include "foundation/Trace.h"
#include "settings/DataBaseManager.h"
#include "settings/SettingsApplication.h"
#include "settings/SettingsSchema.h"
#include "transfer/Protocol.h"

namespace vostrell {

namespace {
const wchar_t kSource[] = L".\\src\\ServerSettings";

const wchar_t kIDServer[] = L"IDServer";
const wchar_t kIDApp[] = L"IDApp";
const wchar_t kServerName[] = L"ServerName";
const wchar_t kUrl[] = L"Url";
const wchar_t kServerUser[] = L"ServerUser";
const wchar_t kServerPass[] = L"ServerPass";
const wchar_t kProtocol[] = L"Protocol";
const wchar_t kLocalDir[] = L"localDir";
const wchar_t kRemoteDir[] = L"remoteDir";
const wchar_t kPort[] = L"port";
const wchar_t kConnections[] = L"connections";
const wchar_t kComment[] = L"comment";
const wchar_t kIDProxy[] = L"IDProxy";
const wchar_t kPassiveMode[] = L"PassiveMode";
}  // namespace

bool ServerSettings::Init(const wxString& itemName, const wxString& proxiesItemName) {
    Free();
    CSettingsApplication* application = CDataBaseManager::GetInstance()->GetApplication();
    if (!application || !application->IsInit()) return false;
    if (!CSharedItem::Init(itemName, schema::kTableServers, kIDServer, kIDApp,
                           application->UsesCommonServers(), schema::kTableServerSpecific, kIDApp,
                           kIDServer, wxT("ServerSpecificName"), wxT("ServerSpecificValue"),
                           wxT("ServerSpecificFormat")))
        return false;
    if (!InitDBInfo()) {
        Free();
        return false;
    }
    m_proxiesItemName = proxiesItemName;
    return true;
}

bool ServerSettings::_CreateTables() {
    const FieldDefinitionArray fields = {
        {kIDServer, BBDDTYPE_INTEGER},    {kIDApp, BBDDTYPE_INTEGER},
        {kServerName, BBDDTYPE_TEXT},     {kUrl, BBDDTYPE_TEXT},
        {kServerUser, BBDDTYPE_TEXT, true}, {kServerPass, BBDDTYPE_TEXT, true},
        {kProtocol, BBDDTYPE_INTEGER},    {kLocalDir, BBDDTYPE_TEXT},
        {kRemoteDir, BBDDTYPE_TEXT},      {kPort, BBDDTYPE_INTEGER},
        {kConnections, BBDDTYPE_INTEGER}, {kComment, BBDDTYPE_TEXT},
        {kIDProxy, BBDDTYPE_INTEGER},     {kPassiveMode, BBDDTYPE_INTEGER},
    };
    return CreateItemTable(fields, schema::kCreateServers, schema::kTableServers, kIDServer);
}

bool ServerSettings::FromTableToMem() {
    if (!IsInit()) return false;
    RegisterIterator first = nullptr;
    RegisterIterator last = nullptr;
    m_names.clear();
    if (!Begin(first) || !End(last)) return false;
    for (RegisterIterator it = first; it != last; ++it) {
        const CDataBaseRegister* row = *it;
        wxString name;
        if (!row->GetStringValue(kServerName, name)) {
            m_names.clear();
            return false;
        }
        m_names[name] = *it;

        long id = 0, port = 0, protocol = 0, connections = 0, proxy = 0;
        wxString url;
        row->GetIntegerValue(kIDServer, id);
        row->GetStringValue(kUrl, url);
        row->GetIntegerValue(kPort, port);
        row->GetIntegerValue(kProtocol, protocol);
        row->GetIntegerValue(kConnections, connections);
        row->GetIntegerValue(kIDProxy, proxy);
        // The address is the owner's text: should it carry credentials, the
        // log gets them masked.
        VTRACE_LOG(kSource, L"ServerSettings::FromTableToMem", TS_MESSAGE,
                   wxString::Format(wxT("Server %ld: \"%s\", %s, port %ld, proto %ld, connections %ld, proxy %ld."),
                                    id, name, MaskUrlPassword(url), port, protocol, connections, proxy));
    }
    m_recordsLoaded = true;
    return true;
}

bool ServerSettings::ReadRow(const CDataBaseRegister* row, long& id, wxString& name, ServerValues& values) {
    long passive = 0;
    if (!row->GetIntegerValue(kIDServer, id) || !row->GetStringValue(kServerName, name) ||
        !row->GetStringValue(kUrl, values.Url) || !row->GetStringValue(kServerUser, values.ServerUser) ||
        !row->GetStringValue(kServerPass, values.ServerPass) ||
        !row->GetIntegerValue(kProtocol, values.Protocol) ||
        !row->GetStringValue(kLocalDir, values.localDir) ||
        !row->GetStringValue(kRemoteDir, values.remoteDir) || !row->GetIntegerValue(kPort, values.port) ||
        !row->GetIntegerValue(kConnections, values.connections) ||
        !row->GetStringValue(kComment, values.comment) || !row->GetIntegerValue(kIDProxy, values.IDProxy) ||
        !row->GetIntegerValue(kPassiveMode, passive))
        return false;
    values.PassiveMode = passive != 0;
    return true;
}

bool ServerSettings::GetServer(const wxString& name, long& id, ServerValues& values) {
    NameIndex::iterator position;
    if (!FindServer(name, position)) return false;
    wxString storedName;
    return ReadRow(position->second, id, storedName, values);
}

bool ServerSettings::GetServerById(long id, wxString& name, ServerValues& values) {
    if (!IsInit()) return false;
    CDataBaseTable* table = nullptr;
    CDataBaseRegister* row = nullptr;
    if (!GetItemTable(schema::kTableServers, table) || !table->GetRegister(id, row)) return false;
    // The row of that id itself, not the row its name leads to: another
    // program may have stored a second server of the same name.
    long foundId = 0;
    return ReadRow(row, foundId, name, values);
}

bool ServerSettings::FillRow(CDataBaseTable* table, const wxString& name, const ServerValues& values) {
    table->GetCurrentRegister()->SetAllNull();
    if (!table->SetStringValue(kServerName, name) || !table->SetStringValue(kUrl, values.Url) ||
        !table->SetStringValue(kServerUser, values.ServerUser) ||
        !table->SetStringValue(kServerPass, values.ServerPass) ||
        !table->SetIntegerValue(kProtocol, static_cast<int>(values.Protocol)) ||
        !table->SetStringValue(kLocalDir, values.localDir) ||
        !table->SetStringValue(kRemoteDir, values.remoteDir) ||
        !table->SetIntegerValue(kPort, static_cast<int>(values.port)) ||
        !table->SetIntegerValue(kConnections, static_cast<int>(values.connections)) ||
        !table->SetStringValue(kComment, values.comment) ||
        !table->SetIntegerValue(kPassiveMode, values.PassiveMode ? 1 : 0) ||
        !table->SetIntegerValue(kIDApp, GetRowAppId()))
        return false;
    if (values.IDProxy >= 0 && !ProxyIdExists(values.IDProxy)) return false;
    return table->SetIntegerValue(kIDProxy, static_cast<int>(values.IDProxy));
}

bool ServerSettings::AddServer(const wxString& name, const ServerValues& values, long& newId) {
    if (!IsInit() || ServerExists(name)) return false;
    CDataBaseTable* table = nullptr;
    if (!GetItemTable(schema::kTableServers, table) || !FillRow(table, name, values)) return false;
    return InsertAndReindex(table, newId);
}

bool ServerSettings::UpdateServer(long id, const wxString& name, const ServerValues& values) {
    if (!ServerIdExists(id)) return false;
    CDataBaseTable* table = nullptr;
    if (!GetItemTable(schema::kTableServers, table) || !FillRow(table, name, values)) return false;
    return UpdateAndReindex(table, id);
}

bool ServerSettings::DeleteServer(long id) {
    return DeleteAndReindex(id, wxString::Format(wxT("ORDER BY %s"), kServerName));
}

bool ServerSettings::ServerIdExists(long id) { return RowIdExists(id); }

bool ServerSettings::ProxyIdExists(long id) {
    if (!IsInit()) return false;
    auto* proxies = dynamic_cast<CProxiesSettings*>(CDataBaseManager::GetInstance()->GetItem(m_proxiesItemName));
    return proxies && proxies->ProxyIdExists(id);
}

bool ServerSettings::ServerExists(const wxString& name) {
    NameIndex::iterator position;
    return FindServer(name, position);
}

bool ServerSettings::FindServer(const wxString& name, NameIndex::iterator& position) {
    if (!IsInit()) return false;
    if (!m_recordsLoaded) FromTableToMem();
    position = m_names.find(name);
    return position != m_names.end();
}

}  // namespace vostrell
