// The owner's server profiles (table TServers) and proxies (TProxies), with
// their user names and passwords in enciphered columns. Both are shared
// items: with the application's UsesCommonServers / UsesCommonProxies set,
// they work on the rows that every program of the settings file shares.
#pragma once

#include "settings/SharedItem.h"

namespace vostrell {

// The stored values of one server, as the server item reads and writes
// them (the name and the key travel separately).
struct ServerValues {
    wxString Url;
    wxString ServerUser;
    wxString ServerPass;
    long Protocol = 0;
    wxString localDir;
    wxString remoteDir;
    long port = 0;
    long connections = 0;
    wxString comment;
    long IDProxy = -1;
    bool PassiveMode = true;
};

class ServerSettings : public CSharedItem {
public:
    bool Init(const wxString& itemName, const wxString& proxiesItemName);

    // A server by name. The name index is built first while it has not been.
    // Values read before a failed read stay in the output.
    bool GetServer(const wxString& name, long& id, ServerValues& values);
    bool GetServerById(long id, wxString& name, ServerValues& values);
    // Names are unique within the item's rows; a non-negative IDProxy must
    // name a stored proxy.
    bool AddServer(const wxString& name, const ServerValues& values, long& newId);
    bool UpdateServer(long id, const wxString& name, const ServerValues& values);
    // Deletes the server's row; the item's rows then come ordered by name.
    bool DeleteServer(long id);

    bool ServerIdExists(long id);
    bool ProxyIdExists(long id);
    bool ServerExists(const wxString& name);
    bool FindServer(const wxString& name, NameIndex::iterator& position);

    // The values of one of the item's rows; false at the first that cannot
    // be read (the values read before it are given out).
    static bool ReadRow(const CDataBaseRegister* row, long& id, wxString& name, ServerValues& values);

protected:
    bool _CreateTables() override;
    bool FromTableToMem() override;

private:
    bool FillRow(CDataBaseTable* table, const wxString& name, const ServerValues& values);

    wxString m_proxiesItemName;
};

class CProxiesSettings : public CSharedItem {
public:
    bool Init(const wxString& itemName);

    bool GetProxy(const wxString& name, wxString& url, long& id, wxString& user, wxString& pass,
                  long& port);
    bool GetProxyById(long id, wxString& name, wxString& url, wxString& user, wxString& pass,
                      long& port);
    bool GetProxyId(const wxString& name, long& id);
    bool AddProxy(const wxString& name, const wxString& url, const wxString& user,
                  const wxString& pass, int port, long& newId);
    bool UpdateProxy(long id, const wxString& name, const wxString& url, const wxString& user,
                     const wxString& pass, int port);
    bool DeleteProxy(long id);
    bool ProxyIdExists(long id);
    bool ProxyExists(const wxString& name);
    bool FindProxy(const wxString& name, NameIndex::iterator& position);
    // The values of one of the item's rows.
    static bool ReadRow(const CDataBaseRegister* row, long& id, wxString& name, wxString& url,
                        wxString& user, wxString& pass, long& port);

protected:
    bool _CreateTables() override;
    bool FromTableToMem() override;

private:
    bool FillRow(CDataBaseTable* table, const wxString& name, const wxString& url,
                 const wxString& user, const wxString& pass, int port);
};

}  // namespace vostrell
