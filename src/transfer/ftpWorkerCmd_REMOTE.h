// Commands on remote files that move no file data: the existence check,
// folder creation, change of permissions and rename.
#pragma once

#include "transfer/ftpWorkerCmdBase.h"

namespace vostrell {

class ftpWorkerCmdInfo : public ftpWorkerCmdBase {
public:
    explicit ftpWorkerCmdInfo(FtpCurlInfo* holder) : ftpWorkerCmdBase(holder) {}
    // As a job of its own (task type 4) the check records the file's size
    // and time in the job and fails for a missing file; run inside another
    // command it only answers whether the target exists.
    bool Exec() override;
    void BuildFtpQuotes() override;
    // Runs the check; in conflict mode the job receives what is found.
    // Returns 1 failed, 2 missing, 3 exists, 4 exists with size and time.
    int RunInfo(bool conflictMode, long long* sizeOut = nullptr, wxDateTime* timeOut = nullptr);
    int GetInfoResult() const { return infoResult; }

private:
    // The existence check itself; infoResult holds its answer.
    void Check();
    void GetInfoDirect();
    void GetInfoFromListing();
    void GetInfoHttp();
    void GetInfoSftp();
    // Size and time of a target that exists: into the job in conflict mode
    // and to the caller's outputs.
    void StoreInfo(long long size, const wxDateTime& when);

    bool conflictMode = false;
    long long* sizeOut = nullptr;
    wxDateTime* timeOut = nullptr;
    int infoResult = 0;
};

class ftpWorkerCmdMkd : public ftpWorkerCmdBase {
public:
    explicit ftpWorkerCmdMkd(FtpCurlInfo* holder) : ftpWorkerCmdBase(holder) {}
    bool Exec() override;
    void BuildSftpQuotes() override;
    void BuildFtpQuotes() override;

private:
    bool ExecHttp();
    // WebDAV: whether the job's folder is there as a collection (PROPFIND
    // with depth 0); status: the server's answer to the PROPFIND.
    bool IsCollection(long& status);
    void RefusedFolder(const wxString& reply);
};

// The permission text (such as 755) travels in the job's localPath.
class ftpWorkerCmdChmod : public ftpWorkerCmdBase {
public:
    explicit ftpWorkerCmdChmod(FtpCurlInfo* holder) : ftpWorkerCmdBase(holder) {}
    bool Exec() override;
    void BuildSftpQuotes() override;
    void BuildFtpQuotes() override;
};

// The old name (relative to the folder) travels in the job's localPath.
class ftpWorkerCmdRename : public ftpWorkerCmdBase {
public:
    explicit ftpWorkerCmdRename(FtpCurlInfo* holder) : ftpWorkerCmdBase(holder) {}
    bool Exec() override;
    void BuildSftpQuotes() override;
    void BuildFtpQuotes() override;

private:
    bool ExecHttp();
};

}  // namespace vostrell
