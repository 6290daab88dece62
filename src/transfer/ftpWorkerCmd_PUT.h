// Uploads: a local file (FTP, FTPS, SFTP or HTTP PUT), the text of a job's
// message, and a local folder tree (queued as one upload job per file).
#pragma once

#include "transfer/ftpWorkerCmdBase.h"

namespace vostrell {

class FtpWorkerBase;

// A file over FTP, FTPS or SFTP. The file travels under a temporary name in
// the target's folder and replaces the target only when it has fully
// arrived, so a failed or cancelled upload leaves the old file in place.
class ftpWorkerCmdPut : public ftpWorkerCmdBase {
public:
    explicit ftpWorkerCmdPut(FtpCurlInfo* holder) : ftpWorkerCmdBase(holder) {}
    bool Exec() override;
    bool GetFeedback() override;
    void BuildSftpQuotes() override;
    void BuildFtpQuotes() override;

protected:
    // Only a temporary name: a file written straight under the target's name
    // is never removed (see Exec).
    wxString PartialRemoteName() const override;

private:
    wxString tempName;
};

// A file by HTTP PUT; the server's answer becomes the job's message. As
// over FTP the file travels under a temporary name and is moved over the
// target (WebDAV's MOVE) once it has fully arrived; a server that refuses
// MOVE in a folder gets the files of that folder straight under their names
// until AskForMoveAgain (each publication starts with it).
class ftpWorkerCmdHttpPut : public ftpWorkerCmdBase {
public:
    explicit ftpWorkerCmdHttpPut(FtpCurlInfo* holder) : ftpWorkerCmdBase(holder) {}
    bool Exec() override;
    bool GetFeedback() override;
    // Whether the server refused MOVE in the folder since AskForMoveAgain.
    static bool RefusesMove(const wxString& folderUrl);
    // Forgets every refusal of MOVE: the next upload into each folder tries
    // the method again.
    static void AskForMoveAgain();

protected:
    wxString PartialRemoteName() const override;

private:
    // The PUT of the job's file to a name of its folder.
    bool Put(const wxString& name);

    wxString tempName;
};

// The job's message text as a file, always in ASCII mode.
class ftpWorkerCmdPutBuf : public ftpWorkerCmdBase {
public:
    explicit ftpWorkerCmdPutBuf(FtpCurlInfo* holder) : ftpWorkerCmdBase(holder) {}
    bool Exec() override;
    bool GetFeedback() override;

protected:
    wxString PartialRemoteName() const override { return tempName; }

private:
    FtpReadCursor readCursor;
    wxString tempName;
};

// Creates the remote folder and queues one TASK_PUT_FILE job per local file
// through the facade, sub-folders first.
class ftpWorkerCmdPutFolder : public ftpWorkerCmdBase {
public:
    explicit ftpWorkerCmdPutFolder(FtpCurlInfo* holder, FtpWorkerBase* facade = nullptr)
        : ftpWorkerCmdBase(holder), facade(facade) {}
    bool Exec() override;
    void BuildSftpQuotes() override {}
    void BuildFtpQuotes() override {}
    // The facade that queues the file jobs (the worker's owner).
    void SetFacade(FtpWorkerBase* owner) { facade = owner; }

private:
    bool Walk(const wxString& relative);

    bool listAfter = false;
    FtpWorkerBase* facade;
};

}  // namespace vostrell
