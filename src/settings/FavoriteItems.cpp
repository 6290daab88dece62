#include "settings/FavoriteItems.h"

#include "settings/DataBaseManager.h"
#include "settings/ServerSettings.h"
#include "settings/SettingsApplication.h"
#include "settings/SettingsSchema.h"

namespace vostrell {

namespace {
const wchar_t kIDApp[] = L"IDApp";
const wchar_t kNickName[] = L"NickName";
const wchar_t kIDServer[] = L"IDServer";
const wchar_t kIDRemoteFavorite[] = L"IDRemoteFavorite";
const wchar_t kRemoteFolder[] = L"RemoteFolder";
const wchar_t kIDLocalFavorite[] = L"IDLocalFavorite";
const wchar_t kUrl[] = L"Url";
const wchar_t kSO[] = L"SO";
const wchar_t kIDHybridFavorite[] = L"IDHybridFavorite";
}  // namespace

// ---- CFavItemBase ----

bool CFavItemBase::Init(const wxString& itemName, const wxString& tableName, const wxString& keyColumn,
                        const wxString& appIdColumn, const wxString& nameColumn) {
    Free();
    m_nameColumn = nameColumn;
    CSettingsApplication* application = CDataBaseManager::GetInstance()->GetApplication();
    if (!application || !application->IsInit()) return false;
    if (!CSharedItem::Init(itemName, tableName, keyColumn, appIdColumn, application->UsesCommonServers()))
        return false;
    if (!InitDBInfo()) {
        Free();
        return false;
    }
    return true;
}

bool CFavItemBase::FromTableToMem() { return IndexByName(m_nameColumn); }

bool CFavItemBase::FavoriteIdExists(long id) { return RowIdExists(id); }

bool CFavItemBase::FavoriteExists(const wxString& name) {
    long id = 0;
    return GetFavoriteId(name, id);
}

bool CFavItemBase::GetFavoriteId(const wxString& name, long& id) {
    if (!IsInit()) return false;
    // An index never built would let a second favourite take a stored name.
    if (m_names.empty()) FromTableToMem();
    auto found = m_names.find(name);
    return found != m_names.end() && found->second->GetIntegerValue(GetKeyColumn(), id);
}

bool CFavItemBase::DeleteWhere(const wxString& column, long id) {
    if (!IsInit()) return false;
    CDataBaseTable* table = nullptr;
    if (!GetItemTable(GetTableName(), table)) return false;
    // No IDApp in the condition: the rows of every program go with it.
    if (!table->Delete(wxString::Format(wxT("%s = %ld"), column, id))) return false;
    bool selected = true;
    if (!table->GetLastQuery().empty()) selected = table->ExpertSelect(table->GetLastQuery());
    const bool indexed = FromTableToMem();
    return selected && indexed;
}

// ---- CRemoteFavItem ----

bool CRemoteFavItem::Init(const wxString& itemName, const wxString& serversItemName) {
    if (!CFavItemBase::Init(itemName, schema::kTableRemoteFavorites, kIDRemoteFavorite, kIDApp, kNickName))
        return false;
    m_serversItemName = serversItemName;
    return true;
}

bool CRemoteFavItem::_CreateTables() {
    const FieldDefinitionArray fields = {
        {kIDRemoteFavorite, BBDDTYPE_INTEGER}, {kIDApp, BBDDTYPE_INTEGER}, {kRemoteFolder, BBDDTYPE_TEXT},
        {kNickName, BBDDTYPE_TEXT},            {kIDServer, BBDDTYPE_INTEGER},
    };
    return CreateItemTable(fields, schema::kCreateRemoteFavorites, schema::kTableRemoteFavorites,
                           kIDRemoteFavorite);
}

bool CRemoteFavItem::GetRemoteFavorite(const wxString& name, wxString& remoteFolder, long& serverId,
                                       long& id) {
    if (!IsInit()) return false;
    if (m_names.empty()) FromTableToMem();
    auto found = m_names.find(name);
    if (found == m_names.end()) return false;
    const CDataBaseRegister* row = found->second;
    return row->GetStringValue(kRemoteFolder, remoteFolder) && row->GetIntegerValue(kIDServer, serverId) &&
           row->GetIntegerValue(kIDRemoteFavorite, id);
}

bool CRemoteFavItem::ReadRow(const CDataBaseRegister* row, long& id, wxString& name, wxString& remoteFolder,
                             long& serverId) {
    return row->GetIntegerValue(kIDRemoteFavorite, id) && row->GetStringValue(kNickName, name) &&
           row->GetStringValue(kRemoteFolder, remoteFolder) && row->GetIntegerValue(kIDServer, serverId);
}

bool CRemoteFavItem::FillRow(CDataBaseTable* table, const wxString& name, const wxString& remoteFolder,
                             long serverId) {
    table->GetCurrentRegister()->SetAllNull();
    return table->SetStringValue(kNickName, name) && table->SetStringValue(kRemoteFolder, remoteFolder) &&
           table->SetIntegerValue(kIDServer, static_cast<int>(serverId)) &&
           table->SetIntegerValue(kIDApp, GetRowAppId());
}

bool CRemoteFavItem::AddRemoteFavorite(const wxString& name, const wxString& remoteFolder, long serverId,
                                       long& newId) {
    if (!IsInit() || FavoriteExists(name) || !ServerIdExists(serverId)) return false;
    CDataBaseTable* table = nullptr;
    if (!GetItemTable(schema::kTableRemoteFavorites, table) || !FillRow(table, name, remoteFolder, serverId))
        return false;
    return InsertAndReindex(table, newId);
}

bool CRemoteFavItem::UpdateRemoteFavorite(long id, const wxString& name, const wxString& remoteFolder,
                                          long serverId) {
    if (!FavoriteIdExists(id) || !ServerIdExists(serverId)) return false;
    CDataBaseTable* table = nullptr;
    if (!GetItemTable(schema::kTableRemoteFavorites, table) || !FillRow(table, name, remoteFolder, serverId))
        return false;
    return UpdateAndReindex(table, id);
}

bool CRemoteFavItem::UpdateRemoteFavoriteByName(const wxString& currentName, const wxString& newName,
                                                const wxString& remoteFolder, long serverId) {
    long id = 0;
    if (!GetFavoriteId(currentName, id)) return false;
    return UpdateRemoteFavorite(id, newName, remoteFolder, serverId);
}

bool CRemoteFavItem::DeleteServerFavorites(long serverId) { return DeleteWhere(kIDServer, serverId); }

bool CRemoteFavItem::DeleteRemoteFavorite(const wxString& name) {
    if (!IsInit()) return false;
    long id = 0;
    return !GetFavoriteId(name, id) || DeleteWhere(kIDRemoteFavorite, id);
}

bool CRemoteFavItem::ServerIdExists(long serverId) {
    if (!IsInit()) return false;
    auto* servers = dynamic_cast<ServerSettings*>(CDataBaseManager::GetInstance()->GetItem(m_serversItemName));
    return servers && servers->ServerIdExists(serverId);
}

// ---- CLocalFavItem ----

bool CLocalFavItem::Init(const wxString& itemName) {
    return CFavItemBase::Init(itemName, schema::kTableLocalFavorites, kIDLocalFavorite, kIDApp, kNickName);
}

bool CLocalFavItem::_CreateTables() {
    const FieldDefinitionArray fields = {
        {kIDLocalFavorite, BBDDTYPE_INTEGER}, {kIDApp, BBDDTYPE_INTEGER}, {kUrl, BBDDTYPE_TEXT},
        {kNickName, BBDDTYPE_TEXT},           {kSO, BBDDTYPE_INTEGER},
    };
    return CreateItemTable(fields, schema::kCreateLocalFavorites, schema::kTableLocalFavorites,
                           kIDLocalFavorite);
}

// ---- CHybridFavItem ----

bool CHybridFavItem::Init(const wxString& itemName, const wxString& localItemName,
                          const wxString& remoteItemName) {
    if (!CFavItemBase::Init(itemName, schema::kTableHybridFavorites, kIDHybridFavorite, kIDApp, kNickName))
        return false;
    m_localItemName = localItemName;
    m_remoteItemName = remoteItemName;
    return true;
}

bool CHybridFavItem::_CreateTables() {
    const FieldDefinitionArray fields = {
        {kIDHybridFavorite, BBDDTYPE_INTEGER}, {kIDApp, BBDDTYPE_INTEGER},
        {kIDLocalFavorite, BBDDTYPE_INTEGER},  {kNickName, BBDDTYPE_TEXT},
        {kIDRemoteFavorite, BBDDTYPE_INTEGER},
    };
    return CreateItemTable(fields, schema::kCreateHybridFavorites, schema::kTableHybridFavorites,
                           kIDHybridFavorite);
}

bool CHybridFavItem::DeleteRemoteFavoriteHybrids(long remoteFavoriteId) {
    return DeleteWhere(kIDRemoteFavorite, remoteFavoriteId);
}

}  // namespace vostrell
