// The value records in which the settings store hands out its servers,
// proxies, remote favourites, recent projects and window geometries. They
// are plain values: copies are independent, lists own their elements.
#pragma once

#include <wx/string.h>

#include <vector>

namespace vostrell {

// One server profile. Each field carries the name of the TServers column it
// is stored in; currentPath and savePassword are derived, not stored.
struct ServerRecord {
    int IDServer = -1;  // below 1: not stored yet
    wxString ServerName;
    wxString Url;  // host, without scheme and port
    int port = 21;
    wxString ServerUser;
    wxString ServerPass;  // empty when the password is not saved
    wxString currentPath = wxT("/");  // the remote folder a transfer URL ends with
    int Protocol = 0;  // protocol number of the transfer engine
    wxString localDir;
    wxString remoteDir;
    int connections = 1;
    wxString comment;
    int IDProxy = -1;  // -1: no proxy
    bool PassiveMode = true;
    bool savePassword = false;

    // Assigns the given fields in one call. The password is kept only when
    // savePassword is set; currentPath becomes a plain copy of remoteDir; a
    // negative port becomes the protocol's default port. connections,
    // IDProxy and PassiveMode are left as they are.
    void Set(int idServer, const wxString& serverName, const wxString& url, const wxString& serverUser,
             const wxString& serverPass, int protocol, bool savePass, const wxString& localFolder,
             const wxString& remoteFolder, int portNumber, const wxString& commentText);

    // currentPath := remoteDir with one leading and one trailing "/" ("/" for
    // an empty remoteDir). remoteDir itself is not changed.
    void NormalizeRemotePath();

    wxString GetName() const { return ServerName; }
    wxString GetRecordSecondString() const { return Url; }

    // The port a protocol uses unless told otherwise: 21 for FTP and explicit
    // FTPS, 22 for SFTP, 990 for implicit FTPS, 80 for HTTP, 443 for HTTPS
    // and for any unknown number.
    static int DefaultPort(int protocol);
};

// One proxy.
struct ProxyRecord {
    int IDProxy = -1;  // -1: not stored or not found
    wxString ProxyName;
    wxString ProxyUrl;
    wxString ProxyUser;
    wxString ProxyPass;
    int ProxyPort = 0;

    // Assigns every field but IDProxy.
    void Set(const wxString& proxyName, const wxString& proxyUrl, const wxString& proxyUser,
             const wxString& proxyPass, int proxyPort);

    wxString GetName() const { return ProxyName; }
    wxString GetRecordSecondString() const { return ProxyUrl; }
};

// A named folder on a stored server.
struct RemoteFavoriteRecord {
    int IDRemoteFavorite = -1;  // -1: not stored or not found
    wxString NickName;
    wxString RemoteFolder;
    int IDServer = -1;

    wxString GetName() const { return NickName; }
    wxString GetRecordSecondString() const { return RemoteFolder; }
};

// One entry of the recent-projects list.
struct RecentProjectRecord {
    int IDProject = -1;  // -1: not found
    wxString ProjectName;
    wxString ProjectPath;  // full path of the project file

    wxString GetName() const { return ProjectName; }
    wxString GetRecordSecondString() const { return ProjectPath; }
};

// A saved window geometry, in pixels.
struct WindowRecord {
    int wxID = -1;  // the window's identifier; -1 when nothing is stored
    int leftPos = 0;
    int topPos = 0;
    int width = 0;
    int height = 0;
};

using ServerRecordList = std::vector<ServerRecord>;
using ProxyRecordList = std::vector<ProxyRecord>;
using RemoteFavoriteRecordList = std::vector<RemoteFavoriteRecord>;
using RecentProjectRecordList = std::vector<RecentProjectRecord>;

// Orders server lists by name without regard to letter case: negative when a
// comes first, zero when the names are equal, positive when b comes first.
int CompareServersByName(const ServerRecord& a, const ServerRecord& b);

// A rectangle of the desktop in which windows can be shown.
struct DisplayArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A stored window geometry made fit to show: the window is placed on the
// display it overlaps most (the first display when it overlaps none, as after
// a monitor was unplugged), shrunk to that display's size when larger, and
// moved just far enough to lie inside it. Negative positions are valid on
// desktops whose second monitor lies left of or above the first. A record
// with nothing stored (wxID -1), without a size, or an empty display list
// comes back unchanged.
WindowRecord FitWindowToDisplays(const WindowRecord& window, const std::vector<DisplayArea>& displays);

}  // namespace vostrell
