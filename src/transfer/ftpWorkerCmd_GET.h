// Downloads: to a local file (resumable), to memory, to a caller's stream,
// and the HTTP GET request with option words.
#pragma once

#include "transfer/ftpWorkerCmdBase.h"

namespace vostrell {

// The base of the HTTP GET and the form post: the request's option words
// and the facade's HTTP authentication mode (0 by option words, 1 basic,
// 2 digest).
class FtpCurlCommands : public ftpWorkerCmdBase {
public:
    explicit FtpCurlCommands(FtpCurlInfo* holder) : ftpWorkerCmdBase(holder) {}

    wxString optionText;
    int httpAuthMode = 0;

protected:
    // Sends the request set up so far with the option words that the job's
    // message holds, each written with the prefix ("--" for the GET, none
    // for the post), and takes the answer into the message. A failure is
    // logged under the calling command's names.
    bool PerformRequest(const wxString& wordPrefix, const wchar_t* source,
                        const wchar_t* traceName);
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

class ftpWorkerCmdHttpGet : public FtpCurlCommands {
public:
    explicit ftpWorkerCmdHttpGet(FtpCurlInfo* holder) : FtpCurlCommands(holder) {}
    bool Exec() override;
};

}  // namespace vostrell
