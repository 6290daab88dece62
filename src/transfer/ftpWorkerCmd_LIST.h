// Listing of a remote folder, deletion of a file, removal of a folder
// (optionally with everything in it).
#pragma once

#include "transfer/ftpWorkerCmdBase.h"

#include <string>

namespace vostrell {

class ftpWorkerCmdRdir : public ftpWorkerCmdBase {
public:
    explicit ftpWorkerCmdRdir(FtpCurlInfo* holder) : ftpWorkerCmdBase(holder) {}
    bool Exec() override;
    // A listing that the server refused says so with the server's reply.
    bool GetFeedback() override;

    // Appended to the listing command (a file name lists one file); a
    // machine listing (MLSD) lists the whole folder instead.
    wxString listArgument;
    // When set, receives the listing instead of the job's message.
    wxString* output = nullptr;
    // FTP: the names only (NLST), which every server answers with the
    // folder's files, where a long listing may ignore or misread options.
    bool nameList = false;

    // After Exec: the server's refusal of the listing ("550 No files
    // found.") was taken for an empty folder. Such a listing may let a first
    // publication start; it never shows that a file is gone.
    bool TookRefusalAsEmpty() const { return refusalTakenAsEmpty; }
    // After Exec: the listing came by MLSD, which a server answers with an
    // error when it cannot read the folder, never with nothing.
    bool ListedByMachine() const { return listedByMachine; }

private:
    // The FTP listing command: MLSD, or LIST (with "-a" and the argument);
    // empty for libcurl's own LIST.
    std::string ListCommand(bool machine) const;
    // Whether the server's refusal of the listing of the whole folder is
    // its way of saying the folder is empty ("550 No files found.").
    bool AnsweredEmptyFolder() const;

    wxString refusal;  // the owner's text of a refused listing
    bool refusalTakenAsEmpty = false;
    bool listedByMachine = false;
};

class ftpWorkerCmdDele : public ftpWorkerCmdBase {
public:
    explicit ftpWorkerCmdDele(FtpCurlInfo* holder) : ftpWorkerCmdBase(holder) {}
    bool Exec() override;
    void BuildSftpQuotes() override;
    void BuildFtpQuotes() override;

private:
    // Follows the FTP commands and replies of the deletion: the reply that
    // came to DELE.
    static int Watch(CURL* handle, curl_infotype type, char* data, size_t size, void* command);
    // After a refused deletion: whether the file is gone all the same.
    bool TargetGone();
    enum FolderReading { FOLDER_READ, FOLDER_MISSING, FOLDER_UNKNOWN };
    // Lists a folder of the job's server into listing: FOLDER_READ when the
    // listing is known to show the folder's content, FOLDER_MISSING when the
    // server said the folder is not there.
    FolderReading ReadFolder(const wxString& folderUrl, wxString& listing);

    // The code of the server's reply to DELE (0 while none came), and
    // whether one is awaited.
    int deletionReply = 0;
    bool deletionSent = false;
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
