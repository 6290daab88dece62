#include "transfer/ftpWorkerCmd_PUT.h"

#include "foundation/Trace.h"
#include "transfer/FtpWorkerBase.h"
#include "transfer/FtpWorkerMessages.h"
#include "transfer/RememberedKeys.h"
#include "transfer/ftpWorkerCmd_REMOTE.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <sys/stat.h>

namespace vostrell {

namespace {

const wchar_t kSource[] = L"ftpWorkerCmd_PUT";

void Log(const wchar_t* name, int level, const wxString& text) { VTRACE_LOG(kSource, name, level, text); }

long long FileLength(FILE* file) {
    if (fseek(file, 0, SEEK_END) != 0) return -1;
    long long length = ftell(file);
    fseek(file, 0, SEEK_SET);
    return length;
}

// Lets libcurl move in the local file: a resumed upload starts at the
// remote part's end, and a rewind may be needed to send the file again.
int SeekFile(void* file, curl_off_t offset, int origin) {
    return fseeko(static_cast<FILE*>(file), static_cast<off_t>(offset), origin) == 0 ? CURL_SEEKFUNC_OK
                                                                                   : CURL_SEEKFUNC_FAIL;
}

// Opens the job's local file as the upload's source and hands it to
// libcurl with its size; null, logged under the command's name, when the
// file cannot be opened.
FILE* OpenUploadSource(CURL* h, const ftpWorkerMsg* job, const wchar_t* traceName) {
    FILE* file = fopen(job->localPath.fn_str(), "rb");
    if (!file) {
        Log(traceName, TS_ERROR,
            wxString::Format(wxT("CURL upload failed: source file \"%s\" cannot be opened"), job->localPath));
        return nullptr;
    }
    Curl().easy_setopt(h, CURLOPT_READDATA, file);
    Curl().easy_setopt(h, CURLOPT_SEEKFUNCTION, &SeekFile);
    Curl().easy_setopt(h, CURLOPT_SEEKDATA, file);
    Curl().easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(FileLength(file)));
    return file;
}

// Whether every byte of the upload's source went out.
bool WholeBodySent(CURL* h, FILE* file) {
    curl_off_t sent = 0;
    Curl().easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &sent);
    struct stat info;
    return fstat(fileno(file), &info) == 0 && sent >= static_cast<curl_off_t>(info.st_size);
}

void ReadUploadStatistics(CURL* h, ftpWorkerMsg* job) {
    curl_off_t speed = 0, size = 0;
    Curl().easy_getinfo(h, CURLINFO_SPEED_UPLOAD_T, &speed);
    Curl().easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &size);
    job->averageSpeed = static_cast<double>(speed);
    job->transferSize = static_cast<double>(size);
}

}  // namespace

// ---------------------------------------------------------------------------
// A file over FTP, FTPS or SFTP

void ftpWorkerCmdPut::BuildSftpQuotes() {
    if (tempName != job->remoteName) AppendReplaceQuotes(tempName, job->remoteName, false);
}

void ftpWorkerCmdPut::BuildFtpQuotes() {
    if (tempName != job->remoteName) AppendReplaceQuotes(tempName, job->remoteName, false);
}

bool ftpWorkerCmdPut::Exec() {
    // The check also proves the connection and the login before anything
    // is written; its answer is kept in the job for the caller. A caller
    // that wants no check (it knows the target) saves a request or two per
    // file: the upload itself fails on a lost connection or login.
    if (job->confirmMode != CONFIRM_NONE && job->conflictResult != CONFLICT_TARGET_INFO &&
        !IsHttpProtocol(job->protocol)) {
        if (CheckTargetInfo(true) == CONFLICT_CHECK_FAILED) {
            result = job->curlResult != CURLE_OK ? job->curlResult : CURLE_QUOTE_ERROR;
            return false;
        }
    }
    // A file that is there is replaced only once the new one has fully
    // arrived under a temporary name: a broken-off upload never leaves the
    // shop without it or with half of it. Where the target is known to be
    // missing there is nothing to keep, and the file is written straight
    // under its name (two commands a file fewer over FTP). What such an
    // upload leaves when it fails is never deleted: it goes by the name of
    // the target, and if the caller was wrong about the target, that is a
    // file of the live site.
    const bool straight = job->conflictResult == CONFLICT_TARGET_MISSING && job->resumePosition == 0;
    tempName = straight ? job->remoteName : UploadTempName(job->remoteName);
    if (!ftpWorkerCmdBase::Exec()) return false;

    // The quote commands after the transfer, if any, move the file over the
    // target.
    CURL* h = Handle();
    Curl().easy_setopt(h, CURLOPT_POSTQUOTE, quoteList);
    SetUrl(NameUrl(tempName));
    Curl().easy_setopt(h, CURLOPT_UPLOAD, 1L);
    Curl().easy_setopt(h, CURLOPT_DIRLISTONLY, 0L);
    const bool binary = GetTransferMode() != 0;
    const bool resume = job->resumePosition != 0 && binary;
    if (resume) {
        // -1 continues at the end of the temporary file that an earlier,
        // interrupted upload left behind.
        Curl().easy_setopt(h, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(job->resumePosition));
        Log(L"ftpWorkerCmdPut::Exec", TS_VERBOSE,
            wxString::Format(wxT("PUT resumed from position %d for source file \"%s\"."),
                             job->resumePosition, job->localPath));
    }

    FILE* file = OpenUploadSource(h, job, L"ftpWorkerCmdPut::Exec");
    if (!file) {
        result = CURLE_READ_ERROR;
        return false;
    }
    job->startTimeMs = FtpNowMs();
    Perform();

    // A connection that broke off is no refusal: the server may have done
    // the last command, begun it or never seen it, and may not be there.
    // Nothing more is sent for the job (the next publication finds what it
    // left). A rename over the target that went out unanswered may have
    // cost the live file: a server may replace a file by removing it first
    // and renaming after, and go down in between. A cancel that broke the
    // rename off leaves the same: the server may be halfway through it, or
    // carry it out yet.
    const bool lost = ConnectionWentAway();
    if ((lost || result == CURLE_ABORTED_BY_CALLBACK) && !straight && ReplacingRenameSent(WholeBodySent(h, file))) {
        Log(L"ftpWorkerCmdPut::Exec", TS_WARNING,
            wxString::Format(wxT("The rename over \"%s\" got no answer for job %u; the live file may be missing."),
                             job->remoteName, job->jobId));
        job->liveFileAtRisk = true;
        renameUnanswered = true;
    }
    if (result == CURLE_QUOTE_ERROR && !lost) {
        // Only the quote commands after the transfer are set, so the file
        // has arrived and the server refused to rename it over the target.
        Log(L"ftpWorkerCmdPut::Exec", TS_MESSAGE,
            wxString::Format(wxT("Rename over \"%s\" refused for job %u; deleting the target first."),
                             job->remoteName, job->jobId));
        ReplaceByDelete(tempName);
    }
    if (result != CURLE_OK) {
        wxString reply;
        const int replyCode = GetFirstErrorReply(&reply);
        if (replyCode != -1) {
            job->message = reply;
            Log(L"ftpWorkerCmdPut::Exec", TS_WARNING, reply);
        }
        // The server took the login and refused the file itself: its own
        // reason, with the file's name, is what the owner can act on. A
        // full disk or quota (452 or 552, RFC 959) is told as such.
        const bool refused = (result == CURLE_UPLOAD_FAILED || result == CURLE_QUOTE_ERROR ||
                              result == CURLE_REMOTE_DISK_FULL) &&
                             !ConnectionWentAway();
        // An SFTP server's refusal of a rename has no reply line: the status
        // it answered is its word.
        const wxString sftpRefusal = SftpRefusal();
        if (refused && ((replyCode >= 400 && replyCode != 425 && replyCode != 426) || !sftpRefusal.empty())) {
            const bool full = replyCode == 452 || replyCode == 552 || result == CURLE_REMOTE_DISK_FULL;
            job->message = wxString::Format(full ? _("The server has no room left for %s: %s")
                                                 : _("The server refused %s: %s"),
                                            FileOnServer(), replyCode >= 400 ? wxString(reply).Trim() : sftpRefusal);
            if (wxString(wxT(".!?")).Find(job->message.Last()) == wxNOT_FOUND) job->message += wxT(".");
            job->messageExplains = true;
        }
    }
    fclose(file);
    if (result != CURLE_OK) {
        Log(L"ftpWorkerCmdPut::Exec", TS_ERROR,
            wxString::Format(wxT("CURL upload final result is failed with code %d."), result));
        HeaderLogDump();
        // A transfer the server refused leaves no temporary file, unless the
        // caller wants to resume it later. After a refused rename the file
        // is complete and stays (the target may already be gone). After a
        // lost connection nothing is sent. A cancelled job's file is removed
        // by GetFeedback.
        if (!straight && result != CURLE_QUOTE_ERROR && result != CURLE_ABORTED_BY_CALLBACK && !resume &&
            !ConnectionWentAway()) {
            const int keep = result;
            DeleteRemote(tempName);
            result = keep;
        }
        return false;
    }
    if (job->message == wxT("RDIR") && !ListFolder(nullptr, wxString())) job->message.clear();
    return true;
}

wxString ftpWorkerCmdPut::PartialRemoteName() const {
    return job && tempName == job->remoteName ? wxString() : tempName;
}

bool ftpWorkerCmdPut::GetFeedback() {
    if (job) ReadUploadStatistics(Handle(), job);
    return ftpWorkerCmdBase::GetFeedback();
}

// ---------------------------------------------------------------------------
// HTTP PUT

namespace {

// The folders (their URLs) where the web server refused MOVE in this
// publication. A server may allow the method in some folders and not in
// others, and may be set up anew, or its refusal have been passing: each
// publication asks again.
RememberedKeys& MoveRefusers() {
    static RememberedKeys folders;
    return folders;
}

}  // namespace

bool ftpWorkerCmdHttpPut::RefusesMove(const wxString& folderUrl) { return MoveRefusers().Contains(folderUrl); }

void ftpWorkerCmdHttpPut::AskForMoveAgain() { MoveRefusers().Clear(); }

wxString ftpWorkerCmdHttpPut::PartialRemoteName() const {
    return job && tempName != job->remoteName ? tempName : wxString();
}

bool ftpWorkerCmdHttpPut::Put(const wxString& name) {
    CURL* h = Handle();
    SetUrl(NameUrl(name));
    Curl().easy_setopt(h, CURLOPT_UPLOAD, 1L);
    SetWriteSink(&ftpWorkerCmdBase::bufferWrite, NewJobBuffer(job));
    FILE* file = OpenUploadSource(h, job, L"ftpWorkerCmdHttpPut::Exec");
    if (!file) {
        result = CURLE_READ_ERROR;
        return false;
    }
    job->startTimeMs = FtpNowMs();
    Perform();
    fclose(file);
    // Read now: a MOVE after it sends no body.
    ReadUploadStatistics(h, job);
    return result == CURLE_OK;
}

bool ftpWorkerCmdHttpPut::Exec() {
    if (!ftpWorkerCmdBase::Exec()) return false;
    // A server may write a PUT's body straight into the file it names, so
    // that a connection lost on the way leaves the live file cut short: the
    // body goes to a temporary name and MOVE puts it over the target. Where
    // the target is known to be missing there is nothing to keep, and the
    // file is written straight under its name (one request fewer).
    const bool missing = job->conflictResult == CONFLICT_TARGET_MISSING;
    const bool straight = missing || RefusesMove(job->remoteUrl);
    // Over a file that may be live: the owner is told (the publication's list).
    job->writtenInPlace = straight && !missing;
    tempName = straight ? job->remoteName : UploadTempName(job->remoteName);
    bool sent = Put(tempName);
    if (sent && !straight) {
        wxString answer;
        TakeText(job->buffer, answer);
        const int moved = PerformMove(tempName, job->remoteName);
        const long status = HttpStatus();
        if (moved == CURLE_OK) {
            job->message = answer;
            return true;
        }
        // Only a server that does not know or allow the method gets the
        // file straight. The folder has just taken the PUT, so a MOVE that is forbidden
        // there (403, as Apache's "Require not method MOVE" answers) is a
        // refusal of renaming like 405 and 501, not of the file.
        const bool refused =
            moved == CURLE_HTTP_RETURNED_ERROR && (status == 403 || status == 405 || status == 501);
        if (!refused) {
            // The server did not say that it replaced the file: a server
            // moves over a file by removing it first (as WebDAV asks of
            // "Overwrite: T"), and may have failed or gone down in between.
            // Even a connection that could not be made may have followed a
            // MOVE that went out: libcurl sends a request again over a new
            // connection when the kept one died without an answer.
            job->liveFileAtRisk = true;
            // A server that answered keeps no temporary file. After a lost
            // connection nothing is sent, and a MOVE broken off by a cancel
            // may still be carried out: the next publication removes what
            // is left.
            renameUnanswered = moved == CURLE_ABORTED_BY_CALLBACK || ConnectionWentAway();
            if (!renameUnanswered) {
                const int keep = result;
                DeleteRemote(tempName);
                result = keep;
            }
            job->message.clear();
            Log(L"ftpWorkerCmdHttpPut::Exec", TS_ERROR,
                wxString::Format(wxT("MOVE over \"%s\" failed for job %u with code %d (HTTP %ld)."),
                                 job->remoteName, job->jobId, moved, status));
            HeaderLogDump();
            return false;
        }
        const int keep = result;
        DeleteRemote(tempName);
        result = keep;
        MoveRefusers().Insert(job->remoteUrl);
        job->writtenInPlace = true;
        Log(L"ftpWorkerCmdHttpPut::Exec", TS_MESSAGE,
            wxString::Format(wxT("The server refuses MOVE here (HTTP %ld); \"%s\" and the files after it "
                                 "in its folder are written straight under their names."),
                             status, job->remoteName));
        tempName = job->remoteName;
        // The removal of the temporary file ran as a command of its own and
        // reset the handle on its way out: without its options set anew
        // (the certificate authority, the server's accepted certificate,
        // HTTP/1.1) the straight upload would open a connection that trusts
        // nothing the publication's connection trusts.
        ftpWorkerCmdBase::Exec();
        sent = Put(tempName);
    }
    if (!sent) {
        job->message.clear();
        // A body written straight over a file that may be live and broken
        // off may have cut that file short, unless the request never
        // reached the server.
        if (tempName == job->remoteName && !missing &&
            !(IsConnectionFailure(result) && job->transferSize == 0 && result != CURLE_OPERATION_TIMEDOUT))
            job->liveFileAtRisk = true;
        Log(L"ftpWorkerCmdHttpPut::Exec", TS_ERROR,
            wxString::Format(wxT("CURL upload final result is failed with code %d."), result));
        HeaderLogDump();
        // A body the server refused under the temporary name is removed
        // here; one that broke off with the connection is removed by the
        // next publication's search for parts (nothing is sent after a lost
        // connection).
        if (tempName != job->remoteName && result != CURLE_ABORTED_BY_CALLBACK && !ConnectionWentAway()) {
            const int keep = result;
            DeleteRemote(tempName);
            result = keep;
        }
        return false;
    }
    TakeText(job->buffer, job->message);
    return true;
}

bool ftpWorkerCmdHttpPut::GetFeedback() { return ftpWorkerCmdBase::GetFeedback(); }

// ---------------------------------------------------------------------------
// The message text as a file

bool ftpWorkerCmdPutBuf::Exec() {
    if (!ftpWorkerCmdBase::Exec()) return false;
    CURL* h = Handle();
    Curl().easy_setopt(h, CURLOPT_UPLOAD, 1L);
    if (IsHttpProtocol(job->protocol)) {
        SetUrl(NameUrl(job->remoteName));
    } else {
        // As with files: written aside, then moved over the target.
        tempName = UploadTempName(job->remoteName);
        AppendReplaceQuotes(tempName, job->remoteName, false);
        Curl().easy_setopt(h, CURLOPT_POSTQUOTE, quoteList);
        SetUrl(NameUrl(tempName));
    }
    // Text mode where FTP has one; SFTP and web servers store the bytes.
    const bool ftp = job->protocol != PROTOCOL_SFTP && !IsHttpProtocol(job->protocol);
    Curl().easy_setopt(h, CURLOPT_TRANSFERTEXT, ftp ? 1L : 0L);
    readCursor.Load(ToSystemCodePage(job->message));
    Curl().easy_setopt(h, CURLOPT_READFUNCTION, &ftpWorkerCmdBase::bufferRead);
    Curl().easy_setopt(h, CURLOPT_READDATA, &readCursor);
    // The size is known; web servers refuse a PUT without it.
    Curl().easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(readCursor.remaining));
    if (job->handler) Curl().easy_setopt(h, CURLOPT_XFERINFODATA, this);
    job->startTimeMs = FtpNowMs();
    Perform();
    // As with files: a lost connection is no refusal, and a rename that got
    // no answer may have cost the file it was to replace.
    if (!tempName.empty() && (ConnectionWentAway() || result == CURLE_ABORTED_BY_CALLBACK)) {
        if (ReplacingRenameSent(readCursor.remaining == 0)) {
            job->liveFileAtRisk = true;
            renameUnanswered = true;
        }
    } else if (result == CURLE_QUOTE_ERROR && !tempName.empty()) {
        ReplaceByDelete(tempName);
    }
    if (result != CURLE_OK)
        Log(L"ftpWorkerCmdPutBuf::Exec", TS_WARNING,
            wxString::Format(wxT("Curl returned error code %d for job %u."), result, job->jobId));
    return result == CURLE_OK;
}

bool ftpWorkerCmdPutBuf::GetFeedback() {
    if (job) ReadUploadStatistics(Handle(), job);
    return ftpWorkerCmdBase::GetFeedback();
}

}  // namespace vostrell
