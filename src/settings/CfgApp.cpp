#include "settings/CfgApp.h"

#include "settings/DataBaseManager.h"
#include "settings/FavoriteItems.h"
#include "settings/RecentProjectsSettings.h"
#include "settings/ServerSettings.h"
#include "settings/SettingsSchema.h"
#include "settings/SettingsTrace.h"
#include "settings/WindowsSetting.h"

#include <algorithm>

namespace vostrell {

namespace {

const wchar_t kSource[] = L"..\\..\\Library\\trunk\\Library\\wxCommon\\CfgAppCommon";

// The item of that name as the class the caller expects; none when the
// database is not open or the item is missing or of another kind.
template <typename Item>
Item* FindItem(const wxString& name) {
    return dynamic_cast<Item*>(CDataBaseManager::GetInstance()->GetItem(name));
}

ServerRecord MakeServerRecord(long id, const wxString& name, const ServerValues& v) {
    ServerRecord record;
    // The password counts as saved exactly when one is stored.
    record.Set(static_cast<int>(id), name, v.Url, v.ServerUser, v.ServerPass, static_cast<int>(v.Protocol),
               !v.ServerPass.empty(), v.localDir, v.remoteDir, static_cast<int>(v.port), v.comment);
    record.PassiveMode = v.PassiveMode;
    record.connections = static_cast<int>(v.connections);
    record.IDProxy = static_cast<int>(v.IDProxy);
    return record;
}

// The rows an item holds from its last selection.
template <typename Item, typename Visit>
bool ForEachRow(Item* item, Visit visit) {
    CSharedItem::RegisterIterator first = nullptr;
    CSharedItem::RegisterIterator last = nullptr;
    if (!item->Begin(first) || !item->End(last)) return false;
    for (CSharedItem::RegisterIterator it = first; it != last; ++it) {
        if (!visit(*it)) return false;
    }
    return true;
}

}  // namespace

// ---- CfgAppCommon ----

CfgAppCommon::~CfgAppCommon() { CDataBaseManager::DestroyInstance(); }

bool CfgAppCommon::Init() {
    VTRACE_SCOPE(kSource, L"CfgAppCommon::Init");
    m_newConfigFile = !GetConfigPath();
    STRACE_RETURN(InitConfig());
}

bool CfgAppCommon::GetConfigPath() {
    VTRACE_SCOPE(kSource, L"CfgAppCommon::GetConfigPath");
    m_configFile = schema::SharedSettingsFile();
    if (m_configFile.FileExists()) STRACE_RETURN(true);
    VTRACE_WRITE(TS_WARNING, wxString::Format(wxT("No configuration file at: \"%s\""), m_configFile.GetFullPath()));
    STRACE_RETURN(false);
}

WindowRecord CfgAppCommon::GetWindowSettings() {
    WindowRecord window;
    auto* windows = FindItem<CWindowsSetting>(GetWindowsItemName());
    int top = 0, left = 0, width = 0, height = 0;
    if (!windows || !windows->GetWindowPosition(top, left) || !windows->GetWindowSize(width, height))
        return window;
    window.wxID = CWindowsSetting::kMainWindowId;
    window.leftPos = left;
    window.topPos = top;
    window.width = width;
    window.height = height;
    return window;
}

int CfgAppCommon::SetWindowSettings(const WindowRecord& window) {
    auto* windows = FindItem<CWindowsSetting>(GetWindowsItemName());
    if (!windows || !windows->IsInit()) return -1;
    // A size without width means no size. The position is stored as given:
    // on a desktop whose second monitor lies left of or above the first,
    // negative positions are real places; restoring fits the window to the
    // displays there are then (FitWindowToDisplays).
    const int width = window.width > 0 ? window.width : 0;
    const int height = window.width > 0 ? window.height : 0;
    bool ok;
    if (!windows->HasWindow(window.wxID)) {
        ok = windows->SetWindow(window.wxID, window.topPos, window.leftPos, width, height);
    } else {
        ok = windows->SetWindow(window.wxID, window.topPos, window.leftPos, CWindowsSetting::kKeepValue,
                                CWindowsSetting::kKeepValue) &&
             windows->SetWindowSize(window.wxID, width, height);
    }
    return ok ? window.wxID : -1;
}

// ---- CfgAppServers ----

ServerRecordList CfgAppServers::GetServers() {
    ServerRecordList servers;
    auto* item = FindItem<ServerSettings>(GetServersItemName());
    if (!item) return servers;
    const bool ok = ForEachRow(item, [&servers](const CDataBaseRegister* row) {
        long id = 0;
        wxString name;
        ServerValues values;
        if (!ServerSettings::ReadRow(row, id, name, values)) return false;
        servers.push_back(MakeServerRecord(id, name, values));
        return true;
    });
    if (!ok) return ServerRecordList();
    std::stable_sort(servers.begin(), servers.end(), [](const ServerRecord& a, const ServerRecord& b) {
        return CompareServersByName(a, b) < 0;
    });
    return servers;
}

ServerRecord CfgAppServers::GetServerById(int id) {
    auto* item = FindItem<ServerSettings>(GetServersItemName());
    wxString name;
    ServerValues values;
    if (!item || !item->GetServerById(id, name, values)) return ServerRecord();
    return MakeServerRecord(id, name, values);
}

ServerRecord CfgAppServers::GetServerByName(const wxString& name) {
    auto* item = FindItem<ServerSettings>(GetServersItemName());
    long id = 0;
    ServerValues values;
    if (!item || !item->GetServer(name, id, values)) return ServerRecord();
    // Derived as for GetServerById: a profile without a stored password
    // asks for it instead of sending an empty one.
    return MakeServerRecord(id, name, values);
}

int CfgAppServers::SaveServer(ServerRecord& server) {
    auto* item = FindItem<ServerSettings>(GetServersItemName());
    if (!item) return -1;
    ServerValues values;
    values.Url = server.Url;
    values.ServerUser = server.ServerUser;
    values.ServerPass = server.savePassword ? server.ServerPass : wxString();
    values.Protocol = server.Protocol;
    values.localDir = server.localDir;
    values.remoteDir = server.remoteDir;
    if (!values.remoteDir.empty()) {
        if (!values.remoteDir.EndsWith(wxT("/"))) values.remoteDir.Append(wxT("/"));
        if (!values.remoteDir.StartsWith(wxT("/"))) values.remoteDir.Prepend(wxT("/"));
    }
    values.port = server.port;
    values.connections = server.connections;
    values.comment = server.comment;
    values.IDProxy = server.IDProxy;
    values.PassiveMode = server.PassiveMode;

    if (server.IDServer >= 1) {
        return item->UpdateServer(server.IDServer, server.ServerName, values) ? server.IDServer : -1;
    }
    long newId = 0;
    if (!item->AddServer(server.ServerName, values, newId)) return -1;
    server.IDServer = static_cast<int>(newId);
    return server.IDServer;
}

void CfgAppServers::DeleteServer(int id) {
    auto* item = FindItem<ServerSettings>(GetServersItemName());
    if (item && item->ServerIdExists(id)) item->DeleteServer(id);
}

// ---- CfgAppProxies ----

ProxyRecordList CfgAppProxies::GetProxies() {
    ProxyRecordList proxies;
    auto* item = FindItem<CProxiesSettings>(GetProxiesItemName());
    if (!item) return proxies;
    const bool ok = ForEachRow(item, [&proxies](const CDataBaseRegister* row) {
        long id = 0, port = 0;
        ProxyRecord proxy;
        if (!CProxiesSettings::ReadRow(row, id, proxy.ProxyName, proxy.ProxyUrl, proxy.ProxyUser,
                                       proxy.ProxyPass, port))
            return false;
        proxy.IDProxy = static_cast<int>(id);
        proxy.ProxyPort = static_cast<int>(port);
        proxies.push_back(proxy);
        return true;
    });
    return ok ? proxies : ProxyRecordList();
}

ProxyRecord CfgAppProxies::GetProxy(int id) {
    auto* item = FindItem<CProxiesSettings>(GetProxiesItemName());
    ProxyRecord proxy;
    long port = 0;
    if (!item || !item->GetProxyById(id, proxy.ProxyName, proxy.ProxyUrl, proxy.ProxyUser, proxy.ProxyPass, port))
        return ProxyRecord();
    proxy.IDProxy = id;
    proxy.ProxyPort = static_cast<int>(port);
    return proxy;
}

int CfgAppProxies::GetProxyId(const wxString& name) {
    auto* item = FindItem<CProxiesSettings>(GetProxiesItemName());
    long id = 0;
    return item && item->GetProxyId(name, id) ? static_cast<int>(id) : -1;
}

int CfgAppProxies::SaveProxy(const ProxyRecord& proxy) {
    auto* item = FindItem<CProxiesSettings>(GetProxiesItemName());
    if (!item) return -1;
    if (item->ProxyIdExists(proxy.IDProxy)) {
        return item->UpdateProxy(proxy.IDProxy, proxy.ProxyName, proxy.ProxyUrl, proxy.ProxyUser,
                                 proxy.ProxyPass, proxy.ProxyPort)
                   ? proxy.IDProxy
                   : -1;
    }
    long newId = 0;
    if (!item->AddProxy(proxy.ProxyName, proxy.ProxyUrl, proxy.ProxyUser, proxy.ProxyPass, proxy.ProxyPort,
                        newId))
        return -1;
    return static_cast<int>(newId);
}

bool CfgAppProxies::DeleteProxy(int id) {
    auto* item = FindItem<CProxiesSettings>(GetProxiesItemName());
    return item && item->ProxyIdExists(id) && item->DeleteProxy(id);
}

bool CfgAppProxies::ProxyExists(const wxString& name) {
    auto* item = FindItem<CProxiesSettings>(GetProxiesItemName());
    return item && item->ProxyExists(name);
}

wxString CfgAppProxies::GetProxyUrl(int id) { return GetProxy(id).ProxyUrl; }

// ---- CfgAppRemoteFavorites ----

RemoteFavoriteRecordList CfgAppRemoteFavorites::GetRemoteFavorites() {
    RemoteFavoriteRecordList favorites;
    auto* item = FindItem<CRemoteFavItem>(GetRemoteFavoritesItemName());
    if (!item) return favorites;
    const bool ok = ForEachRow(item, [&favorites](const CDataBaseRegister* row) {
        long id = 0, serverId = 0;
        RemoteFavoriteRecord favorite;
        if (!CRemoteFavItem::ReadRow(row, id, favorite.NickName, favorite.RemoteFolder, serverId)) return false;
        favorite.IDRemoteFavorite = static_cast<int>(id);
        favorite.IDServer = static_cast<int>(serverId);
        favorites.push_back(favorite);
        return true;
    });
    return ok ? favorites : RemoteFavoriteRecordList();
}

RemoteFavoriteRecord CfgAppRemoteFavorites::GetRemoteFavorite(const wxString& name) {
    auto* item = FindItem<CRemoteFavItem>(GetRemoteFavoritesItemName());
    RemoteFavoriteRecord favorite;
    long id = 0, serverId = 0;
    if (!item || !item->GetRemoteFavorite(name, favorite.RemoteFolder, serverId, id)) return RemoteFavoriteRecord();
    favorite.IDRemoteFavorite = static_cast<int>(id);
    favorite.NickName = name;
    favorite.IDServer = static_cast<int>(serverId);
    return favorite;
}

int CfgAppRemoteFavorites::SaveRemoteFavorite(const wxString& currentName, const RemoteFavoriteRecord& favorite) {
    auto* item = FindItem<CRemoteFavItem>(GetRemoteFavoritesItemName());
    if (!item) return -1;
    long storedId = 0;
    if (item->GetFavoriteId(currentName, storedId)) {
        // The stored favourite's id, whatever the record carries.
        return item->UpdateRemoteFavoriteByName(currentName, favorite.NickName, favorite.RemoteFolder,
                                                favorite.IDServer)
                   ? static_cast<int>(storedId)
                   : -1;
    }
    long newId = 0;
    if (!item->AddRemoteFavorite(favorite.NickName, favorite.RemoteFolder, favorite.IDServer, newId)) return -1;
    return static_cast<int>(newId);
}

bool CfgAppRemoteFavorites::DeleteServerRemoteFavorites(int serverId) {
    auto* item = FindItem<CRemoteFavItem>(GetRemoteFavoritesItemName());
    return item && item->DeleteServerFavorites(serverId);
}

bool CfgAppRemoteFavorites::DeleteRemoteFavorite(const wxString& name) {
    auto* item = FindItem<CRemoteFavItem>(GetRemoteFavoritesItemName());
    return item && item->DeleteRemoteFavorite(name);
}

// ---- CfgAppHybridFavorites ----

bool CfgAppHybridFavorites::DeleteRemoteFavoriteHybrids(int remoteFavoriteId) {
    auto* item = FindItem<CHybridFavItem>(GetHybridFavoritesItemName());
    return item && item->DeleteRemoteFavoriteHybrids(remoteFavoriteId);
}

// ---- CfgAppRecentProjects ----

RecentProjectRecordList CfgAppRecentProjects::GetRecentProjects() {
    RecentProjectRecordList projects;
    auto* item = FindItem<CRecentProjectsSettings>(GetRecentProjectsItemName());
    if (!item) return projects;
    const bool ok = ForEachRow(item, [&projects](const CDataBaseRegister* row) {
        long id = 0;
        RecentProjectRecord project;
        if (!CRecentProjectsSettings::ReadRow(row, id, project.ProjectName, project.ProjectPath)) return false;
        project.IDProject = static_cast<int>(id);
        projects.push_back(project);
        return true;
    });
    return ok ? projects : RecentProjectRecordList();
}

bool CfgAppRecentProjects::AddRecentProject(const wxString& name, const wxString& path) {
    auto* item = FindItem<CRecentProjectsSettings>(GetRecentProjectsItemName());
    long newId = 0;
    return item && item->AddProject(name, path, newId);
}

RecentProjectRecord CfgAppRecentProjects::GetLastRecentProject() {
    auto* item = FindItem<CRecentProjectsSettings>(GetRecentProjectsItemName());
    if (!item) return RecentProjectRecord();
    CSharedItem::RegisterIterator first = nullptr;
    CSharedItem::RegisterIterator last = nullptr;
    if (!item->Begin(first) || !item->End(last) || first == last) return RecentProjectRecord();
    RecentProjectRecord project;
    long id = 0;
    wxString name, path;
    if (!CRecentProjectsSettings::ReadRow(*(last - 1), id, name, path)) return RecentProjectRecord();
    if (!item->GetProjectById(id, project.ProjectName, project.ProjectPath)) return RecentProjectRecord();
    project.IDProject = static_cast<int>(id);
    return project;
}

}  // namespace vostrell
