// Downloads: to a local file (resumable), to memory, to a caller's stream,
// and the HTTP GET request with option words.
#pragma once

#include "transfer/ftpWorkerCmdBase.h"

namespace vostrell {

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
