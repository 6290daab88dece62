#include "transfer/ftpWorkerCmd_REMOTE.h"

#include "foundation/Trace.h"
#include "transfer/FtpWorkerBase.h"
#include "transfer/FtpWorkerMessages.h"
#include "transfer/folderHelper.h"
#include "transfer/ftpWorkerCmd_LIST.h"

#include <wx/intl.h>

#include <cstdlib>

namespace vostrell {

namespace {

const wchar_t kSource[] = L"ftpWorkerCmd_REMOTE";

void Log(const wchar_t* name, int level, const wxString& text) { VTRACE_LOG(kSource, name, level, text); }

wxString ReplyText(const FtpReplyLog& replies, int code) {
    FtpReplyLog::const_iterator it = replies.find(code);
    if (it == replies.end()) return wxString();
    wxString text = it->second;
    return text.Trim(true);
}

// What a request without body tells of its file: the size (0 when the server
// gave none) and the time (invalid when it gave none).
void SizeAndTimeOfNoBodyRequest(CURL* h, long long& size, wxDateTime& when) {
    curl_off_t length = -1, filetime = -1;
    Curl().easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    Curl().easy_getinfo(h, CURLINFO_FILETIME_T, &filetime);
    size = length >= 0 ? static_cast<long long>(length) : 0;
    when = filetime >= 0 ? wxDateTime(static_cast<time_t>(filetime)) : wxDateTime();
}

}  // namespace

// ---------------------------------------------------------------------------
// Existence check

void ftpWorkerCmdInfo::BuildFtpQuotes() {
    if (quoteList) return;
    AppendQuote(wxT("TYPE I"));
    // "*": a refused SIZE (the file is not there yet) is an answer, not a
    // failure; a failed quote command would make libcurl drop the
    // connection, and every new file of an upload run would log in anew.
    AppendQuote(wxT("*SIZE ") + job->remoteName);
}

int ftpWorkerCmdInfo::RunInfo(bool conflict, long long* size, wxDateTime* time) {
    conflictMode = conflict;
    sizeOut = size;
    timeOut = time;
    Check();
    return infoResult;
}

bool ftpWorkerCmdInfo::Exec() {
    if (job->taskType != TASK_GET_FILE_INFO) {
        Check();
        return infoResult != CONFLICT_CHECK_FAILED;
    }
    // A file-information job of its own: the job receives what is learned
    // and ends failed when the file is not there.
    conflictMode = true;
    Check();
    if (infoResult == CONFLICT_TARGET_MISSING) {
        job->message = wxString::Format(_("The file %s does not exist on the server."), job->remoteName);
        result = CURLE_REMOTE_FILE_NOT_FOUND;
    } else if (infoResult == CONFLICT_CHECK_FAILED || infoResult == CONFLICT_NOT_CHECKED) {
        // The failure's own code is reported; a check that ended without one
        // still must not read as success.
        if (result == CURLE_OK) result = CURLE_REMOTE_FILE_NOT_FOUND;
    }
    job->curlResult = result;
    return result == CURLE_OK;
}

void ftpWorkerCmdInfo::Check() {
    infoResult = 0;
    // A job may name the file by its whole URL (the facade's file-information
    // job does): the check works on the folder and the name in it, so that
    // no command goes out with an empty name and no listing fetches the file.
    if (job->remoteName.empty() && !job->remoteUrl.empty() && !job->remoteUrl.EndsWith(wxT("/"))) {
        const wxString url = job->remoteUrl;
        const int slash = url.Find('/', true);
        const int schemeEnd = url.Find(wxT("://"));
        if (slash != wxNOT_FOUND && (schemeEnd == wxNOT_FOUND || slash > schemeEnd + 2)) {
            job->remoteName = url.Mid(slash + 1);
            job->SetRemoteFolderUrl(url.Left(slash + 1));
            // The folder's path and every command build on the new folder.
            Setup(nullptr, mustEndCallback, mustEndData);
        }
    }
    if (!ftpWorkerCmdBase::Exec()) {
        infoResult = CONFLICT_CHECK_FAILED;
        return;
    }
    if (IsHttpProtocol(job->protocol)) {
        GetInfoHttp();
        job->curlResult = result;
        return;
    }
    if (job->protocol == PROTOCOL_SFTP && !job->remoteName.empty()) {
        GetInfoSftp();
        job->curlResult = result;
        return;
    }
    // SFTP without a name: the listing of the folder.
    if (job->protocol != PROTOCOL_SFTP) {
        GetInfoDirect();
        if (infoResult >= CONFLICT_TARGET_MISSING) return;
    }
    if (result != CURLE_LOGIN_DENIED) GetInfoFromListing();
    job->curlResult = result;
}

void ftpWorkerCmdInfo::GetInfoDirect() {
    if (!ftpWorkerCmdBase::Exec()) {
        infoResult = CONFLICT_CHECK_FAILED;
        return;
    }
    infoResult = 0;
    CURL* h = Handle();
    SetUrl(BuildEscapedUrl(job->remoteUrl));
    Curl().easy_setopt(h, CURLOPT_PREQUOTE, quoteList);
    Curl().easy_setopt(h, CURLOPT_NOBODY, 1L);
    // SIZE counts bytes in binary mode only (ProFTPD refuses it in ASCII
    // mode), and what libcurl learns on its own is not printed anywhere.
    Curl().easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);
    SetWriteSink(&ftpWorkerCmdBase::nullWrite, nullptr);
    Perform();
    if (result != CURLE_OK && result != CURLE_FTP_COULDNT_RETR_FILE && result != CURLE_QUOTE_ERROR) {
        Log(L"ftpWorkerCmdInfo::GetInfoDirect", TS_ERROR,
            wxString::Format(wxT("Curl error %d: %s"), result, ErrorText()));
        HeaderLogDump();
        infoResult = CONFLICT_CHECK_FAILED;
        return;
    }
    if (replies.count(550)) {
        if (conflictMode) job->conflictResult = CONFLICT_TARGET_MISSING;
        infoResult = CONFLICT_TARGET_MISSING;
        return;
    }
    if (replies.count(213)) {
        const long long size = std::strtoll(ReplyText(replies, 213).utf8_str().data(), nullptr, 10);
        FreeQuotes();
        replies.clear();
        AppendQuote(wxT("MDTM ") + job->remoteName);
        Curl().easy_setopt(h, CURLOPT_PREQUOTE, quoteList);
        Perform();
        if (result != CURLE_OK && result != CURLE_FTP_COULDNT_RETR_FILE) {
            infoResult = CONFLICT_TARGET_EXISTS;
        } else {
            infoResult = CONFLICT_TARGET_INFO;
            wxDateTime when;
            if (replies.count(213)) {
                wxString text = ReplyText(replies, 213).BeforeFirst('.');
                text.Trim(true);
                // MDTM answers in UTC (RFC 3659), so the time is read as such.
                wxString::const_iterator end;
                wxDateTime parsed;
                if (parsed.ParseFormat(text, wxT("%Y%m%d%H%M%S"), &end))
                    when = parsed.FromTimezone(wxDateTime::UTC);
            }
            StoreInfo(size, when);
        }
    }
    if (replies.count(500)) infoResult = CONFLICT_CHECK_FAILED;
}

void ftpWorkerCmdInfo::GetInfoFromListing() {
    wxString listing;
    if (!ListFolder(&listing, job->remoteName)) {
        Log(L"ftpWorkerCmdInfo::GetInfoFromListing", TS_WARNING,
            wxT("Failed to get a directory listing due to a Curl error."));
        if (listResult > 0) result = listResult;
        infoResult = CONFLICT_CHECK_FAILED;
        return;
    }
    // The listing ran on its own command; its success is this check's.
    result = CURLE_OK;
    infoResult = CONFLICT_TARGET_MISSING;
    FolderHelper* helper = FolderHelper::GetInstance();
    helper->showHidden = job->listHidden;
    uint32_t size32 = 0;
    wxDateTime when;
    if (!helper->GetEntryInfo(job, listing, conflictMode, &size32, &when)) return;
    // In conflict mode the job holds the whole size, not only its low bits.
    if (sizeOut) *sizeOut = conflictMode ? static_cast<long long>(job->fileSize) : size32;
    if (timeOut) *timeOut = when;
    infoResult = conflictMode ? CONFLICT_TARGET_INFO : CONFLICT_TARGET_EXISTS;
}

void ftpWorkerCmdInfo::GetInfoSftp() {
    // SFTP knows no SIZE or MDTM; asking for the file alone (opened and
    // stated, no byte read) tells size and time without the folder's
    // listing, which an upload run into a folder of many files would fetch
    // whole for every file.
    CURL* h = Handle();
    SetUrl(NameUrl(job->remoteName));
    Curl().easy_setopt(h, CURLOPT_NOBODY, 1L);
    Curl().easy_setopt(h, CURLOPT_FILETIME, 1L);
    SetWriteSink(&ftpWorkerCmdBase::nullWrite, nullptr);
    Perform();
    if (result == CURLE_REMOTE_FILE_NOT_FOUND) {
        if (conflictMode) job->conflictResult = CONFLICT_TARGET_MISSING;
        infoResult = CONFLICT_TARGET_MISSING;
        result = CURLE_OK;
        return;
    }
    if (result != CURLE_OK) {
        // A file that is there but cannot be opened (no right to read it):
        // the listing still tells about it.
        if (result != CURLE_LOGIN_DENIED) GetInfoFromListing();
        return;
    }
    long long size = 0;
    wxDateTime when;
    SizeAndTimeOfNoBodyRequest(h, size, when);
    StoreInfo(size, when);
    infoResult = conflictMode ? CONFLICT_TARGET_INFO : CONFLICT_TARGET_EXISTS;
}

void ftpWorkerCmdInfo::GetInfoHttp() {
    // A HEAD request: the status says whether the file is there, the headers
    // give its size and time.
    CURL* h = Handle();
    SetUrl(job->remoteName.empty() ? BuildEscapedUrl(job->remoteUrl) : NameUrl(job->remoteName));
    Curl().easy_setopt(h, CURLOPT_NOBODY, 1L);
    Curl().easy_setopt(h, CURLOPT_FILETIME, 1L);
    SetWriteSink(&ftpWorkerCmdBase::nullWrite, nullptr);
    Perform();
    const long status = HttpStatus();
    if (result == CURLE_HTTP_RETURNED_ERROR && (status == 404 || status == 410)) {
        if (conflictMode) job->conflictResult = CONFLICT_TARGET_MISSING;
        infoResult = CONFLICT_TARGET_MISSING;
        result = CURLE_OK;
        return;
    }
    if (result != CURLE_OK) {
        Log(L"ftpWorkerCmdInfo::GetInfoHttp", TS_ERROR,
            wxString::Format(wxT("Curl error %d: %s"), result, ErrorText()));
        infoResult = CONFLICT_CHECK_FAILED;
        return;
    }
    long long size = 0;
    wxDateTime when;
    SizeAndTimeOfNoBodyRequest(h, size, when);
    if (!when.IsValid() && !job->remoteName.empty()) {
        // Some servers send no Last-Modified (lighttpd with WebDAV): the
        // folder's index page still dates the file.
        wxString page;
        if (ListFolder(&page, wxString())) {
            FolderEntryList entries;
            FolderHelper::GetInstance()->parseHttp(page, entries);
            for (const FolderEntry& entry : entries)
                if (entry.GetName() == job->remoteName && entry.modified.IsValid() &&
                    entry.modified != entry.noDate) {
                    when = entry.modified;
                    break;
                }
        }
        result = CURLE_OK;  // the file is there, whatever the page says
    }
    StoreInfo(size, when);
    infoResult = CONFLICT_TARGET_INFO;
}

void ftpWorkerCmdInfo::StoreInfo(long long size, const wxDateTime& when) {
    if (conflictMode) {
        job->fileSize = static_cast<uint64_t>(size);
        job->remoteTime = when;
        job->conflictResult = CONFLICT_TARGET_INFO;
    }
    if (sizeOut) *sizeOut = size;
    if (timeOut) *timeOut = when;
}

// ---------------------------------------------------------------------------
// Folder creation

void ftpWorkerCmdMkd::BuildSftpQuotes() {
    if (quoteList) return;
    AppendQuote(wxString::Format(wxT("mkdir \"%s%s\""), sftpPath, job->remoteName));
}

void ftpWorkerCmdMkd::BuildFtpQuotes() {
    if (quoteList) return;
    AppendQuote(wxT("MKD ") + job->remoteName);
    AppendQuote(wxT("NOOP"));
}

bool ftpWorkerCmdMkd::Exec() {
    if (!ftpWorkerCmdBase::Exec()) return false;
    if (IsHttpProtocol(job->protocol)) return ExecHttp();
    CURL* h = Handle();
    PerformPostQuotes(&ftpWorkerCmdBase::bufferWrite);

    if (result == CURLE_FTP_COULDNT_RETR_FILE) {
        // The listing was refused, so the MKD after it was never sent: some
        // servers answer the listing of an empty folder with "550 No files
        // found.", others want an argument that even "NLST ." did not
        // satisfy. The MKD runs alone; if it is refused, nothing tells
        // whether the folder is there.
        Log(L"ftpWorkerCmdMkd::Exec", TS_MESSAGE,
            wxString::Format(wxT("The listing before the creation of \"%s\" was refused; creating it without."),
                             job->remoteName));
        replies.clear();
        NewJobBuffer(job);
        Curl().easy_setopt(h, CURLOPT_NOBODY, 1L);
        Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, nullptr);
        Curl().easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
        Perform();
    }
    if (result == CURLE_OK) {
        Log(L"ftpWorkerCmdMkd::Exec", TS_VERBOSE,
            wxString::Format(wxT("Remote directory \"%s\" successfully created."), job->remoteName));
    } else if (result == CURLE_QUOTE_ERROR) {
        // The folder was listed before the MKD ran: a refused MKD is a
        // success only when the folder is already there. Servers give the
        // same 550 for "exists" and for "not allowed", so the listing
        // decides, not the reply's wording. A listing of "." may give the
        // names as "./name".
        wxString listing;
        TakeText(job->buffer, listing);
        listing.Replace(wxT("\r"), wxString());
        listing.Replace(wxT("\n./"), wxT("\n"));
        if (listing.StartsWith(wxT("./"))) listing = listing.Mid(2);
        const bool present = (wxT("\n") + listing + wxT("\n")).Contains(wxT("\n") + job->remoteName + wxT("\n"));
        if (replies.count(550)) {
            const wxString reply = ReplyText(replies, 550);
            job->message = wxString::Format(wxT("Ftp response 550 on Create Directory \"%s\"- %s."),
                                            job->remoteName, reply);
            Log(L"ftpWorkerCmdMkd::Exec", TS_MESSAGE, job->message);
            if (!reply.Lower().Contains(wxT("permission")) && present) result = CURLE_OK;
        } else if (present) {
            Log(L"ftpWorkerCmdMkd::Exec", TS_MESSAGE,
                wxString::Format(wxT("Remote directory \"%s\" is present in directory listing."),
                                 job->remoteName));
            result = CURLE_OK;
        }
        if (result == CURLE_OK)
            job->message.clear();
        else if (!replies.count(550))
            RefusedFolder(ErrorText());
    }
    if (result != CURLE_OK && result != CURLE_QUOTE_ERROR) {
        Log(L"ftpWorkerCmdMkd::Exec", TS_WARNING,
            wxString::Format(wxT("Curl returned error code %d for job %u (%s)."), result, job->jobId,
                             ErrorText()));
        HeaderLogDump();
        if (result != CURLE_ABORTED_BY_CALLBACK && !IsConnectionFailure(result)) {
            wxString reply;
            GetFirstErrorReply(&reply);
            RefusedFolder(reply);
        }
        return false;
    }
    return result == CURLE_OK;
}

void ftpWorkerCmdMkd::RefusedFolder(const wxString& reply) {
    // What failed is the folder, not the login: the code's own text (a CWD
    // refused as "access denied") would send the owner to the password.
    job->message = wxString::Format(_("The folder \"%s\" could not be created on the server."), job->remoteName);
    if (!reply.empty()) job->message += FtpWorkerBase::SentenceWith(_("\n Server has replied: %s."), reply);
}

bool ftpWorkerCmdMkd::IsCollection(long& status) {
    static const char kPropfind[] =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<propfind xmlns=\"DAV:\"><prop><resourcetype/></prop></propfind>";
    ReceiveBuffer received;
    PerformPropfind("0", kPropfind, received);
    const wxString answer = wxString::FromUTF8(received.Bytes().c_str()).Lower();
    status = HttpStatus();
    const bool collection = result == CURLE_OK && status == 207 &&
                            (answer.Contains(wxT(":collection")) || answer.Contains(wxT("<collection")));
    Log(L"ftpWorkerCmdMkd::IsCollection", TS_MESSAGE,
        wxString::Format(wxT("MKCOL of \"%s\" refused with 405; the folder is %s."), job->remoteName,
                         collection ? wxT("there") : wxT("not there")));
    return collection;
}

bool ftpWorkerCmdMkd::ExecHttp() {
    // WebDAV: MKCOL on the new folder's address.
    CURL* h = Handle();
    SetUrl(NameUrl(job->remoteName + wxT("/")));
    Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, "MKCOL");
    SetWriteSink(&ftpWorkerCmdBase::nullWrite, nullptr);
    Perform();
    Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
    // The answer to MKCOL is what the owner is told of a refusal, not the
    // answer to a look that follows it.
    const long status = HttpStatus();
    if (result == CURLE_HTTP_RETURNED_ERROR && status == 405) {
        // MKCOL on an existing resource is refused with 405 (RFC 4918):
        // the folder is there when the server describes it as a collection.
        // Not by HEAD or GET: a folder without an index page answers those
        // with 403 on many servers (Apache without Indexes). Only a server
        // that offers no PROPFIND (nginx's own module) is asked with HEAD.
        const int refused = result;
        long propfindStatus = 0;
        if (!IsCollection(propfindStatus)) {
            result = refused;
            if (propfindStatus == 405 || propfindStatus == 501) {
                Curl().easy_setopt(h, CURLOPT_NOBODY, 1L);
                SetUrl(NameUrl(job->remoteName + wxT("/")));
                Perform();
                if (result != CURLE_OK) result = refused;
            }
        }
    }
    if (result != CURLE_OK) {
        Log(L"ftpWorkerCmdMkd::ExecHttp", TS_WARNING,
            wxString::Format(wxT("Curl returned error code %d for job %u (%s)."), result, job->jobId,
                             ErrorText()));
        if (result == CURLE_HTTP_RETURNED_ERROR) RefusedFolder(wxString::Format(wxT("HTTP %ld"), status));
        return false;
    }
    Log(L"ftpWorkerCmdMkd::ExecHttp", TS_VERBOSE,
        wxString::Format(wxT("Remote directory \"%s\" successfully created."), job->remoteName));
    return true;
}

// ---------------------------------------------------------------------------
// Change of permissions

void ftpWorkerCmdChmod::BuildSftpQuotes() {
    AppendQuote(wxString::Format(wxT("chmod %s \"%s%s\""), job->localPath, sftpPath, job->remoteName));
}

void ftpWorkerCmdChmod::BuildFtpQuotes() {
    AppendQuote(wxString::Format(wxT("SITE CHMOD %s %s"), job->localPath, job->remoteName));
    AppendQuote(wxT("NOOP"));
}

bool ftpWorkerCmdChmod::Exec() {
    if (!ftpWorkerCmdBase::Exec()) return false;
    if (IsHttpProtocol(job->protocol)) {
        // A web server has no such command: say so instead of pretending.
        job->message = _("Permissions cannot be changed over HTTP or HTTPS.");
        result = CURLE_UNSUPPORTED_PROTOCOL;
        return false;
    }
    PerformPostQuotes(&ftpWorkerCmdBase::nullWrite);
    if (result != CURLE_OK) {
        Log(L"ftpWorkerCmdChmod::Exec", TS_WARNING,
            wxString::Format(wxT("Curl returned error code %d for job %u."), result, job->jobId));
        HeaderLogDump();
        return false;
    }
    if (job->handler) ListFolder(nullptr, wxString());
    return true;
}

// ---------------------------------------------------------------------------
// Rename

void ftpWorkerCmdRename::BuildSftpQuotes() {
    // Only a target known to exist is deleted first.
    if (job->conflictResult >= CONFLICT_TARGET_EXISTS)
        AppendQuote(wxString::Format(wxT("rm \"%s%s\""), sftpPath, job->remoteName));
    AppendQuote(wxString::Format(wxT("rename \"%s%s\" \"%s%s\""), sftpPath, job->localPath, sftpPath,
                                 job->remoteName));
}

void ftpWorkerCmdRename::BuildFtpQuotes() {
    if (job->conflictResult >= CONFLICT_TARGET_EXISTS) AppendQuote(wxT("DELE ") + job->remoteName);
    AppendQuote(wxT("RNFR ") + job->localPath);
    AppendQuote(wxT("RNTO ") + job->remoteName);
    AppendQuote(wxT("NOOP"));
}

bool ftpWorkerCmdRename::Exec() {
    if (!ftpWorkerCmdBase::Exec()) return false;
    if (IsHttpProtocol(job->protocol)) return ExecHttp();
    CURL* h = Handle();
    PerformPostQuotes(&ftpWorkerCmdBase::nullWrite);
    if (result != CURLE_OK && ReplyText(replies, 550).Contains(wxT("/"))) {
        FreeQuotes();
        replies.clear();
        Curl().easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
        AppendQuote(wxT("RNFR ") + job->localPath);
        AppendQuote(wxT("RNTO ") + job->remoteName.AfterLast('/'));
        AppendQuote(wxT("NOOP"));
        Curl().easy_setopt(h, CURLOPT_POSTQUOTE, quoteList);
        Perform();
    }
    if (result != CURLE_OK) {
        GetFirstErrorReply(&job->message);
        Log(L"ftpWorkerCmdRename::Exec", TS_WARNING,
            wxString::Format(wxT("Curl error %d for job %u: %s."), result, job->jobId, job->message));
        HeaderLogDump();
        return false;
    }
    if (job->handler) ListFolder(nullptr, wxString());
    return true;
}

bool ftpWorkerCmdRename::ExecHttp() {
    // WebDAV: MOVE to the new name, replacing what is there.
    if (PerformMove(job->localPath, job->remoteName) != CURLE_OK) {
        Log(L"ftpWorkerCmdRename::ExecHttp", TS_WARNING,
            wxString::Format(wxT("Curl error %d for job %u: %s."), result, job->jobId, ErrorText()));
        return false;
    }
    return true;
}

}  // namespace vostrell
