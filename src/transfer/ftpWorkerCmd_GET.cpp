#include "transfer/ftpWorkerCmd_GET.h"

#include "foundation/Trace.h"
#include "transfer/FtpWorkerMessages.h"
#include "transfer/streamObject.h"

#include <wx/stream.h>

namespace vostrell {

namespace {

const wchar_t kSource[] = L"ftpWorkerCmd_GET";

void Log(const wchar_t* name, int level, const wxString& text) { VTRACE_LOG(kSource, name, level, text); }

}  // namespace

// ---------------------------------------------------------------------------
// To a local file

bool ftpWorkerCmdGet::Exec() {
    if (!ftpWorkerCmdBase::Exec()) return false;
    CURL* h = Handle();
    fileSink.name = job->localPath;
    SetUrl(BuildEscapedUrl(job->remoteUrl));
    SetWriteSink(&ftpWorkerCmdBase::fileWrite, &fileSink);
    const bool binary = GetTransferMode() != 0;
    Curl().easy_setopt(h, CURLOPT_TRANSFERTEXT, AsciiTransfer() ? 1L : 0L);

    if (binary && job->resumePosition == -1) {
        fileSink.file = fopen(job->localPath.fn_str(), "ab");
        if (fileSink.file) {
            fseek(fileSink.file, 0, SEEK_END);
            job->resumePosition = static_cast<int32_t>(ftell(fileSink.file));
            job->doneBytes = 0;
            Log(L"ftpWorkerCmdGet::Exec", TS_VERBOSE,
                wxString::Format(wxT("GET opened \"%s\" in append mode, resuming ftp from %d, file position %d"),
                                 job->localPath, job->resumePosition,
                                 static_cast<int>(ftell(fileSink.file))));
        } else {
            job->resumePosition = 0;  // fileWrite reports the file it cannot create
        }
    } else if (binary && job->resumePosition != 0) {
        fileSink.file = fopen(job->localPath.fn_str(), "r+b");
        if (!fileSink.file) fileSink.file = fopen(job->localPath.fn_str(), "w+b");
        if (fileSink.file) {
            if (job->resumePosition < 0 || fseek(fileSink.file, job->resumePosition, SEEK_SET) != 0) {
                fseek(fileSink.file, 0, SEEK_END);
                job->resumePosition = static_cast<int32_t>(ftell(fileSink.file));
            }
            job->doneBytes = 0;
            Log(L"ftpWorkerCmdGet::Exec", TS_VERBOSE,
                wxString::Format(wxT("GET opened \"%s\" at file position %d, resumed ftp from %d"),
                                 job->localPath, static_cast<int>(ftell(fileSink.file)),
                                 job->resumePosition));
        } else {
            job->resumePosition = 0;
        }
    }

    job->startTimeMs = FtpNowMs();
    Curl().easy_setopt(h, CURLOPT_RESUME_FROM_LARGE,
                     static_cast<curl_off_t>(binary ? job->resumePosition : 0));
    PerformDownload(binary && job->resumePosition != 0);
    if (fileSink.file) {
        fclose(fileSink.file);
        fileSink.file = nullptr;
    }
    if (result != CURLE_OK) {
        Log(L"ftpWorkerCmdGet::Exec", TS_WARNING,
            wxString::Format(wxT("Curl returned error code %d for job %u."), result, job->jobId));
        HeaderLogDump();
    }
    return result == CURLE_OK;
}

namespace {
void ReadDownloadStatistics(CURL* h, ftpWorkerMsg* job) {
    curl_off_t speed = 0, size = 0;
    Curl().easy_getinfo(h, CURLINFO_SPEED_DOWNLOAD_T, &speed);
    Curl().easy_getinfo(h, CURLINFO_SIZE_DOWNLOAD_T, &size);
    job->averageSpeed = static_cast<double>(speed);
    job->transferSize = static_cast<double>(size);
}
}  // namespace

bool ftpWorkerCmdGet::GetFeedback() {
    if (job && result == CURLE_OK) ReadDownloadStatistics(Handle(), job);
    return ftpWorkerCmdBase::GetFeedback();
}

// ---------------------------------------------------------------------------
// To memory or a stream

bool ftpWorkerCmdGetBuf::Exec() {
    if (!ftpWorkerCmdBase::Exec()) return false;
    CURL* h = Handle();
    SetUrl(BuildEscapedUrl(job->remoteUrl));
    SetWriteSink(&ftpWorkerCmdBase::bufferWrite, NewJobBuffer(job));
    Curl().easy_setopt(h, CURLOPT_TRANSFERTEXT, AsciiTransfer() ? 1L : 0L);
    job->startTimeMs = FtpNowMs();
    PerformDownload(false);
    if (result != CURLE_OK) {
        job->message.clear();
        Log(L"ftpWorkerCmdGetBuf::Exec", TS_WARNING,
            wxString::Format(wxT("Curl returned error code %d for job %u."), result, job->jobId));
        HeaderLogDump();
        return false;
    }
    if (job->taskType == TASK_GET_BUFFER) {
        TakeText(job->buffer, job->message);
    } else if (job->stream) {
        // A zip sink takes the bytes as one entry of its archive.
        WriteToJobStream(job, job->buffer->data, job->buffer->size);
    }
    return true;
}

bool ftpWorkerCmdGetBuf::GetFeedback() {
    if (job) ReadDownloadStatistics(Handle(), job);
    return ftpWorkerCmdBase::GetFeedback();
}

// ---------------------------------------------------------------------------
// HTTP requests with option words

bool FtpCurlCommands::PerformRequest(const wxString& wordPrefix, const wchar_t* source,
                                     const wchar_t* traceName) {
    CURL* h = Handle();
    SetWriteSink(&ftpWorkerCmdBase::bufferWrite, NewJobBuffer(job));
    optionText = job->message;
    auto hasWord = [&](const wchar_t* word) { return HasOption(optionText, wordPrefix + word); };
    long auth;
    if (httpAuthMode == 1)
        auth = CURLAUTH_BASIC;
    else if (httpAuthMode == 2)
        auth = CURLAUTH_DIGEST;
    else if (hasWord(L"digest"))
        auth = CURLAUTH_DIGEST;
    else if (hasWord(L"basic"))
        auth = CURLAUTH_BASIC;
    else
        auth = static_cast<long>(CURLAUTH_ANY);
    Curl().easy_setopt(h, CURLOPT_HTTPAUTH, auth);
    if (hasWord(L"head")) Curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    if (hasWord(L"insecure")) {
        Curl().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
        Curl().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
    }
    job->message.clear();
    Perform();
    if (result != CURLE_OK) {
        VTRACE_LOG(source, traceName, TS_WARNING,
                   wxString::Format(wxT("Curl returned error code %d for job %u."), result, job->jobId));
        HeaderLogDump();
        return false;
    }
    TakeText(job->buffer, job->message);
    return true;
}

bool ftpWorkerCmdHttpGet::Exec() {
    if (!ftpWorkerCmdBase::Exec()) return false;
    SetUrl(BuildEscapedUrl(job->remoteUrl));
    Curl().easy_setopt(Handle(), CURLOPT_HTTPGET, 1L);
    return PerformRequest(wxT("--"), kSource, L"ftpWorkerCmdHttpGet::Exec");
}

}  // namespace vostrell
