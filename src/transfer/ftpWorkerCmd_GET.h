// Downloads: to a local file (resumable), to memory, to a caller's stream,
// and the HTTP GET request with option words.
#pragma once

#include "transfer/ftpWorkerCmdBase.h"

class wxOutputStream;

namespace vostrell {

// What a stream download writes into (the tree walks' zip stream): it opens
// an entry for the job under its own lock, hands out the output stream, and
// releases the lock when the bytes are written.
class FtpStreamTarget {
public:
    virtual ~FtpStreamTarget() = default;
    virtual wxOutputStream* BeginEntry(unsigned jobId) = 0;
    virtual void EndEntry() = 0;
};

// Shared by the HTTP GET and the form post: the request's option words and
// the facade's HTTP authentication mode (0 by option words, 1 basic,
// 2 digest).
class FtpCurlCommands {
public:
    wxString optionText;
    int httpAuthMode = 0;
};

class ftpWorkerCmdGet : public ftpWorkerCmdBase {
public:
    explicit ftpWorkerCmdGet(FtpCurlInfo* holder) : ftpWorkerCmdBase(holder) {}
    bool Exec() override;
    bool GetFeedback() override;
};

class ftpWorkerCmdGetBuf : public ftpWorkerCmdBase {
public:
    explicit ftpWorkerCmdGetBuf(FtpCurlInfo* holder) : ftpWorkerCmdBase(holder) {}
    bool Exec() override;
    bool GetFeedback() override;
};

class ftpWorkerCmdHttpGet : public ftpWorkerCmdBase, public FtpCurlCommands {
public:
    explicit ftpWorkerCmdHttpGet(FtpCurlInfo* holder) : ftpWorkerCmdBase(holder) {}
    bool Exec() override;
};

}  // namespace vostrell
