// Favourite folders: named remote folders on stored servers
// (TRemoteFavorites), named local folders (TLocalFavorites) and named pairs
// of both (THybridFavorites). They work on the rows shared by every program
// of the settings file while the application uses common servers.
#pragma once

#include "settings/SharedItem.h"

namespace vostrell {

class CFavItemBase : public CSharedItem {
public:
    bool Init(const wxString& itemName, const wxString& tableName, const wxString& keyColumn,
              const wxString& appIdColumn, const wxString& nameColumn);

    bool FavoriteIdExists(long id);
    // Both build the index first when it is empty.
    bool FavoriteExists(const wxString& name);
    bool GetFavoriteId(const wxString& name, long& id);

protected:
    bool FromTableToMem() override;
    // Deletes every row whose column holds the id (the rows of every
    // program), then selects the item's rows again.
    bool DeleteWhere(const wxString& column, long id);

    wxString m_nameColumn;
};

class CRemoteFavItem : public CFavItemBase {
public:
    bool Init(const wxString& itemName, const wxString& serversItemName);

    // The index is built first when it is empty.
    bool GetRemoteFavorite(const wxString& name, wxString& remoteFolder, long& serverId, long& id);
    // Names are unique; the server must be stored.
    bool AddRemoteFavorite(const wxString& name, const wxString& remoteFolder, long serverId, long& newId);
    bool UpdateRemoteFavorite(long id, const wxString& name, const wxString& remoteFolder, long serverId);
    bool UpdateRemoteFavoriteByName(const wxString& currentName, const wxString& newName,
                                    const wxString& remoteFolder, long serverId);
    // Deletes the favourites of a server, whichever program stored them.
    bool DeleteServerFavorites(long serverId);
    // Deletes the favourite of that name; true when there is none (left).
    bool DeleteRemoteFavorite(const wxString& name);
    bool ServerIdExists(long serverId);
    // The values of one of the item's rows.
    static bool ReadRow(const CDataBaseRegister* row, long& id, wxString& name, wxString& remoteFolder,
                        long& serverId);

protected:
    bool _CreateTables() override;

private:
    bool FillRow(CDataBaseTable* table, const wxString& name, const wxString& remoteFolder, long serverId);

    wxString m_serversItemName;
};

class CLocalFavItem : public CFavItemBase {
public:
    bool Init(const wxString& itemName);

protected:
    bool _CreateTables() override;
};

class CHybridFavItem : public CFavItemBase {
public:
    bool Init(const wxString& itemName, const wxString& localItemName, const wxString& remoteItemName);
    // Deletes the pairs that use a remote favourite, whichever program
    // stored them.
    bool DeleteRemoteFavoriteHybrids(long remoteFavoriteId);

protected:
    bool _CreateTables() override;

private:
    wxString m_localItemName;
    wxString m_remoteItemName;
};

}  // namespace vostrell
