#include "PeerServerRecords.h"

#include <wx/filename.h>

#include <pwd.h>
#include <unistd.h>

namespace vostrell {
namespace test {

namespace {
// The servers start before the binary's first test and stop after its last.
struct PeerRegistration {
    PeerRegistration() { RegisterPeerEnvironment(); }
} registerPeers;
}  // namespace

PeerTarget MakePeerTarget(PeerServers::Kind kind, int protocol, const wxString& caseFolder) {
    PeerServers& peers = PeerServers::Get();
    // scheme://user:password@host:port/path/
    const wxString url = peers.FolderUrl(kind);
    const wxString afterScheme = url.AfterFirst(wxT('/')).Mid(1);
    const wxString hostPort = afterScheme.BeforeFirst(wxT('/')).AfterLast(wxT('@'));
    const wxString rootPath = wxT("/") + afterScheme.AfterFirst(wxT('/'));

    PeerTarget target;
    ServerRecord& r = target.record;
    r.IDServer = 7;
    r.ServerName = wxT("Test server");
    r.Url = hostPort.BeforeFirst(wxT(':'));
    long port = 0;
    hostPort.AfterFirst(wxT(':')).ToLong(&port);
    r.port = static_cast<int>(port);
    r.Protocol = protocol;
    if (PeerServers::HasLogin(kind)) {
        r.ServerUser = wxString::FromUTF8(peers.User().c_str());
        r.ServerPass = wxString::FromUTF8(peers.Password().c_str());
    }
    r.savePassword = true;
    r.remoteDir = rootPath + caseFolder + wxT("/");
    r.currentPath = r.remoteDir;

    target.serverFolder = peers.LocalFolder(kind) + wxT("/") + caseFolder;
    return target;
}

}  // namespace test
}  // namespace vostrell
