// Typed access to the shared settings file for a program of the maker:
// CfgAppCommon finds the file, starts the configuration and keeps the main
// window's geometry; the six interfaces turn the rows of the settings items
// into value records and back. The program's configuration object derives
// from all seven and names its items. None of them writes trace lines for
// its failures: they show as -1, false, an empty list or a record whose key
// is -1.
#pragma once

#include "settings/ConfigRecords.h"

#include <wx/filename.h>

namespace vostrell {

class CFrameworkBase;

class CfgAppCommon {
public:
    // Finds the settings file and runs InitConfig with whether it existed.
    bool Init();
    // The settings file "SharedSettings.tbs"; true when it exists.
    bool GetConfigPath();
    wxFileName GetConfigFile() const { return m_configFile; }
    bool IsNewConfigFile() const { return m_newConfigFile; }

    // The main window's stored geometry; wxID -1 and zeros when none.
    WindowRecord GetWindowSettings();
    // Stores a geometry as given (positions may be negative on desktops with
    // several monitors); the record's wxID, or -1 on failure.
    int SetWindowSettings(const WindowRecord& window);

    virtual bool CreateFramework(CFrameworkBase** framework) = 0;
    virtual bool InitConfig() = 0;
    virtual wxString GetWindowsItemName() = 0;

protected:
    CfgAppCommon() = default;
    // Closes the settings database (the database manager goes with it).
    ~CfgAppCommon();

    wxFileName m_configFile;
    bool m_newConfigFile = false;
};

class CfgAppServers {
public:
    // Sorted by name without regard to letter case.
    ServerRecordList GetServers();
    // savePassword is set exactly when a password is stored. A record with
    // IDServer -1 when there is no such server.
    ServerRecord GetServerById(int id);
    ServerRecord GetServerByName(const wxString& name);
    // Inserts a new server (its id is written into the record) or updates a
    // stored one. The remote folder is stored with a leading and a trailing
    // "/", the password only when it is to be saved. The id, -1 on failure.
    int SaveServer(ServerRecord& server);
    void DeleteServer(int id);

    virtual wxString GetServersItemName() = 0;

protected:
    CfgAppServers() = default;
    ~CfgAppServers() = default;
};

class CfgAppProxies {
public:
    ProxyRecordList GetProxies();
    ProxyRecord GetProxy(int id);
    int GetProxyId(const wxString& name);
    // Updates a stored proxy or inserts a new one; the id, -1 on failure.
    // The record is not changed.
    int SaveProxy(const ProxyRecord& proxy);
    bool DeleteProxy(int id);
    bool ProxyExists(const wxString& name);
    wxString GetProxyUrl(int id);

    virtual wxString GetProxiesItemName() = 0;

protected:
    CfgAppProxies() = default;
    ~CfgAppProxies() = default;
};

class CfgAppLocalFavorites {
public:
    virtual wxString GetLocalFavoritesItemName() = 0;

protected:
    CfgAppLocalFavorites() = default;
    ~CfgAppLocalFavorites() = default;
};

class CfgAppRemoteFavorites {
public:
    RemoteFavoriteRecordList GetRemoteFavorites();
    RemoteFavoriteRecord GetRemoteFavorite(const wxString& name);
    // Updates the favourite stored under currentName, or inserts the record
    // as a new one; the id, -1 on failure.
    int SaveRemoteFavorite(const wxString& currentName, const RemoteFavoriteRecord& favorite);
    bool DeleteServerRemoteFavorites(int serverId);
    // True when no favourite of that name is left.
    bool DeleteRemoteFavorite(const wxString& name);

    virtual wxString GetRemoteFavoritesItemName() = 0;

protected:
    CfgAppRemoteFavorites() = default;
    ~CfgAppRemoteFavorites() = default;
};

class CfgAppHybridFavorites {
public:
    bool DeleteRemoteFavoriteHybrids(int remoteFavoriteId);

    virtual wxString GetHybridFavoritesItemName() = 0;

protected:
    CfgAppHybridFavorites() = default;
    ~CfgAppHybridFavorites() = default;
};

class CfgAppRecentProjects {
public:
    // Oldest first.
    RecentProjectRecordList GetRecentProjects();
    // The project becomes the newest entry; older entries of its path go.
    bool AddRecentProject(const wxString& name, const wxString& path);
    // The newest entry; IDProject -1 when there is none.
    RecentProjectRecord GetLastRecentProject();

    virtual wxString GetRecentProjectsItemName() = 0;

protected:
    CfgAppRecentProjects() = default;
    ~CfgAppRecentProjects() = default;
};

}  // namespace vostrell
