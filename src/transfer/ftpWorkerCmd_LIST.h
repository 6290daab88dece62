// Listing of a remote folder, deletion of a file, removal of a folder
// (optionally with everything in it).
#pragma once

#include "transfer/ftpWorkerCmdBase.h"

#include <vector>

namespace vostrell {

// One line of a Unix long listing (FTP LIST, or the listing libcurl builds
// for SFTP), as the commands need it: the recursive deletion and the
// existence check. The full parsers for every server form are the listing
// parsers' business; this reads the Unix form that FTP and SFTP servers on
// the shop's hosts give.
struct CmdListingEntry {
    wxString name;      // for a link: the link's own name, without its target
    bool isDir = false;
    bool isLink = false;
    unsigned long long size = 0;
    wxDateTime modified;  // invalid when the line had no readable date
};

// Reads every line it understands; false when some non-empty line (other
// than a "total" line) could not be read. Names starting with "." are left
// out unless showHidden is set; "." and ".." never appear.
bool ParseUnixListing(const wxString& text, bool showHidden, std::vector<CmdListingEntry>& entries);

class ftpWorkerCmdRdir : public ftpWorkerCmdBase {
public:
    explicit ftpWorkerCmdRdir(FtpCurlInfo* holder) : ftpWorkerCmdBase(holder) {}
    bool Exec() override;

    // Appended to the listing command (a file name lists one file).
    wxString listArgument;
    // When set, receives the listing instead of the job's message.
    wxString* output = nullptr;
};

class ftpWorkerCmdDele : public ftpWorkerCmdBase {
public:
    explicit ftpWorkerCmdDele(FtpCurlInfo* holder) : ftpWorkerCmdBase(holder) {}
    bool Exec() override;
    void BuildSftpQuotes() override;
    void BuildFtpQuotes() override;
};

class ftpWorkerCmdRmd : public ftpWorkerCmdBase {
public:
    explicit ftpWorkerCmdRmd(FtpCurlInfo* holder, bool withContent = false)
        : ftpWorkerCmdBase(holder), withContent(withContent) {}
    bool Exec() override;
    void BuildSftpQuotes() override;
    void BuildFtpQuotes() override;
    // Deletes everything inside the remote folder whose full URL is given,
    // depth first.
    bool DeleteContent(const wxString& folderUrl);

    bool withContent;
};

}  // namespace vostrell
