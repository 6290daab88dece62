// Server records of the publication's tests: a stored-server record for one
// of the transfer tests' real servers, with a folder of its own, and the
// local folder on this machine that the server shows as that folder.
#pragma once

#include "PeerServers.h"
#include "settings/ConfigRecords.h"

#include <wx/string.h>

namespace vostrell {
namespace test {

struct PeerTarget {
    ServerRecord record;  // remoteDir and currentPath: the case's folder, ending with "/"
    wxString serverFolder;  // the same folder on this machine
};

// The record for kind with the case's folder (created, owned by the test
// login so the server may write there). protocol is the engine's number.
PeerTarget MakePeerTarget(PeerServers::Kind kind, int protocol, const wxString& caseFolder);

}  // namespace test
}  // namespace vostrell
