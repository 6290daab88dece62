#include "settings/ConfigRecords.h"

#include <algorithm>

namespace vostrell {

void ServerRecord::Set(int idServer, const wxString& serverName, const wxString& url,
                       const wxString& serverUser, const wxString& serverPass, int protocol,
                       bool savePass, const wxString& localFolder, const wxString& remoteFolder,
                       int portNumber, const wxString& commentText) {
    IDServer = idServer;
    ServerName = serverName;
    Url = url;
    ServerUser = serverUser;
    ServerPass = savePass ? serverPass : wxString();
    Protocol = protocol;
    savePassword = savePass;
    localDir = localFolder;
    remoteDir = remoteFolder;
    currentPath = remoteFolder;
    port = portNumber < 0 ? DefaultPort(protocol) : portNumber;
    comment = commentText;
}

void ServerRecord::NormalizeRemotePath() {
    if (remoteDir.empty()) {
        currentPath = wxT("/");
        return;
    }
    currentPath = remoteDir;
    if (!currentPath.StartsWith(wxT("/"))) currentPath.Prepend(wxT("/"));
    if (!currentPath.EndsWith(wxT("/"))) currentPath.Append(wxT("/"));
}

int ServerRecord::DefaultPort(int protocol) {
    switch (protocol) {
        case 0:
        case 3:
        case 4:
            return 21;
        case 1:
            return 22;
        case 2:
            return 990;
        case 5:
            return 80;
        default:
            return 443;
    }
}

void ProxyRecord::Set(const wxString& proxyName, const wxString& proxyUrl, const wxString& proxyUser,
                      const wxString& proxyPass, int proxyPort) {
    ProxyName = proxyName;
    ProxyUrl = proxyUrl;
    ProxyUser = proxyUser;
    ProxyPass = proxyPass;
    ProxyPort = proxyPort;
}

int CompareServersByName(const ServerRecord& a, const ServerRecord& b) {
    return a.ServerName.CmpNoCase(b.ServerName);
}

WindowRecord FitWindowToDisplays(const WindowRecord& window, const std::vector<DisplayArea>& displays) {
    if (window.wxID == -1 || window.width <= 0 || window.height <= 0) return window;
    const DisplayArea* target = nullptr;
    long long bestOverlap = 0;
    for (const DisplayArea& d : displays) {
        if (d.width <= 0 || d.height <= 0) continue;
        // Wide arithmetic: stored values come from a file and may be huge.
        const long long w = std::min<long long>(0LL + window.leftPos + window.width, 0LL + d.left + d.width) -
                            std::max(window.leftPos, d.left);
        const long long h = std::min<long long>(0LL + window.topPos + window.height, 0LL + d.top + d.height) -
                            std::max(window.topPos, d.top);
        const long long overlap = (w > 0 && h > 0) ? w * h : 0;
        // The first display is the fallback; a later one wins only with a
        // larger overlap.
        if (!target || overlap > bestOverlap) {
            target = &d;
            bestOverlap = overlap;
        }
    }
    if (!target) return window;
    WindowRecord fitted = window;
    fitted.width = std::min(window.width, target->width);
    fitted.height = std::min(window.height, target->height);
    fitted.leftPos = std::clamp(window.leftPos, target->left, target->left + target->width - fitted.width);
    fitted.topPos = std::clamp(window.topPos, target->top, target->top + target->height - fitted.height);
    return fitted;
}

}  // namespace vostrell
