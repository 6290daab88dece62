#include "transfer/ftpWorkerCmd_LIST.h"

#include "foundation/Trace.h"
#include "transfer/FtpWorkerBase.h"
#include "transfer/FtpWorkerMessages.h"
#include "transfer/folderHelper.h"

#include <wx/intl.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace vostrell {

namespace {

const wchar_t kSource[] = L"ftpWorkerCmd_LIST";

void Log(const wchar_t* name, int level, const wxString& text) { VTRACE_LOG(kSource, name, level, text); }

}  // namespace

// ---------------------------------------------------------------------------
// Listing

bool ftpWorkerCmdRdir::Exec() {
    if (!ftpWorkerCmdBase::Exec()) return false;
    CURL* h = Handle();
    SetUrl(BuildEscapedUrl(job->remoteUrl));
    ReceiveBuffer received;
    SetWriteSink(&ftpWorkerCmdBase::bufferWrite, &received);
    // The listing command is FTP's; over SFTP libcurl lists by itself and
    // over HTTP the folder's index page is fetched.
    const bool ftp = job->protocol != PROTOCOL_SFTP && !IsHttpProtocol(job->protocol);
    const bool names = ftp && nameList;
    bool machine = ftp && !names && ListsByMachine(job->remoteUrl, job->protocol);
    std::string command;
    if (names) {
        Curl().easy_setopt(h, CURLOPT_DIRLISTONLY, 1L);
        if (curlInfo->NameListNeedsArgument()) command = "NLST .";
    } else if (ftp) {
        command = ListCommand(machine);
    }
    Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, command.empty() ? nullptr : command.c_str());
    // A folder that is not there (404) is an answer like any other, over
    // the connection that stays open (see Perform).
    const bool http = IsHttpProtocol(job->protocol);
    if (ftp) {
        Perform();
        if (names) {
            if (!curlInfo->NameListNeedsArgument() && NameListRefused()) {
                // As for the name listing before the quote commands.
                Log(L"ftpWorkerCmdRdir::Exec", TS_MESSAGE,
                    wxT("The server refused NLST without argument; listing \".\" instead."));
                curlInfo->SetNameListNeedsArgument();
                replies.clear();
                received.Free();
                Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, "NLST .");
                Perform();
            }
        } else if (ListingRefused()) {
            // The server does not know the command (a "502 Command not
            // implemented" to LIST from a server that offers only MLSD, or
            // the other way round): the other one, remembered for the
            // server once it works.
            Log(L"ftpWorkerCmdRdir::Exec", TS_MESSAGE,
                wxString::Format(wxT("The server refused %s; listing with %s instead."),
                                 machine ? wxT("MLSD") : wxT("LIST"), machine ? wxT("LIST") : wxT("MLSD")));
            machine = !machine;
            received.Free();
            replies.clear();
            command = ListCommand(machine);
            Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, command.c_str());
            Perform();
            if (result == CURLE_OK) RememberListing(job->remoteUrl, job->protocol, machine);
        }
        if (result == CURLE_FTP_COULDNT_RETR_FILE && !replies.count(226) && AnsweredEmptyFolder()) {
            // Some servers (inetutils' ftpd, wu-ftpd) answer the listing of
            // an empty folder with "550 No files found." instead of an
            // empty listing: a new hosting account's empty home folder is
            // no refusal, or its first publication could never start.
            Log(L"ftpWorkerCmdRdir::Exec", TS_MESSAGE,
                wxString::Format(wxT("The server answered the listing of %s with 550; taken as an empty folder."),
                                 MaskUrlPassword(job->remoteUrl)));
            received.Free();
            result = CURLE_OK;
            refusalTakenAsEmpty = true;
        }
        listedByMachine = machine && result == CURLE_OK;
        if (result == CURLE_FTP_COULDNT_RETR_FILE && !replies.count(226) && !AnsweredNotFound()) {
            // The server answered the listing with a refusal of its own:
            // that is what the owner reads, not a word about downloads.
            wxString reply;
            if (GetFirstErrorReply(&reply) >= 400)
                refusal = FtpWorkerBase::SentenceWith(_("The server refused to list the folder: %s."), reply);
        }
    } else if (http) {
        // A WebDAV server lists a folder in a form meant for programs; the
        // index page (whose forms differ from server to server) is read
        // only where PROPFIND is not offered.
        static const char kPropfind[] =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<propfind xmlns=\"DAV:\"><prop><resourcetype/><getcontentlength/><getlastmodified/></prop></propfind>";
        PerformPropfind("1", kPropfind, received);
        long connects = 0;
        Curl().easy_getinfo(h, CURLINFO_NUM_CONNECTS, &connects);
        const long status = HttpStatus();
        if (result != CURLE_OK || status != 207 || !FolderHelper::IsMultistatus(wxString::FromUTF8(received.Bytes()))) {
            const bool answered = result == CURLE_OK || result == CURLE_HTTP_RETURNED_ERROR;
            received.Free();
            // Not found is not found either way, and a wrong login stays
            // wrong; other refusals (no WebDAV there, PROPFIND not allowed)
            // leave the index page. A server that gave no answer at all (no
            // connection, no TLS handshake, a time-out) is not asked again.
            if (answered && status != 404) Perform();
        }
        // Both refused at the first requests of a new connection (the test
        // of the connection is a listing): the server refuses this login,
        // as an FTP server refuses it.
        if (result == CURLE_HTTP_RETURNED_ERROR && HttpStatus() == 403 && connects > 0) result = CURLE_LOGIN_DENIED;
    } else {
        Perform();
    }
    Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
    if (names) Curl().easy_setopt(h, CURLOPT_DIRLISTONLY, 0L);
    if (result != CURLE_OK) received.Free();

    if (result == CURLE_OK) {
        FtpReplyLog::const_iterator greeting = replies.find(220);
        if (received.size == 0 && job->listHidden && !machine && greeting != replies.end() &&
            greeting->second.Contains(wxT("tnftpd"))) {
            job->message = _("Received an empty directory listing. May be the server does not support listings of hidden files.\nDisable the \"Show Hidden Files\" option in the View menu and try again.");
            result = -1;
        } else {
            received.TakeText(output ? *output : job->message);
        }
    } else {
        Log(L"ftpWorkerCmdRdir::Exec", TS_ERROR,
            wxString::Format(wxT("Failed RDIR in job %d with error %d on remoteUrl: %s"),
                             static_cast<int>(job->jobId), result, MaskUrlPassword(job->remoteUrl)));
        HeaderLogDump();
    }
    return result == CURLE_OK;
}

bool ftpWorkerCmdRdir::AnsweredEmptyFolder() const {
    // libcurl enters the folder before it lists it and fails on a folder
    // that is not there before the listing is sent, so a 550 to the listing
    // itself speaks of the folder's content. It is taken for an empty folder
    // only for a listing of the whole folder (a name given lists one file,
    // which a 550 says is missing), and never when it speaks of permission
    // or of the hidden-files option the server did not understand: those
    // stay refusals, as does every other code (451 "local error").
    if (!listArgument.empty()) return false;
    wxString reply;
    if (GetFirstErrorReply(&reply) != 550) return false;
    reply.MakeLower();
    if (reply.Contains(wxT("permission")) || reply.Contains(wxT("denied"))) return false;
    if (job->listHidden && reply.Contains(wxT("-a"))) return false;
    return true;
}

std::string ftpWorkerCmdRdir::ListCommand(bool machine) const {
    // MLSD names folders only: a file is found by its name in the listing
    // of its folder. It lists hidden names anyway.
    if (machine) return "MLSD";
    wxString list = wxT("LIST ");
    if (job->listHidden) list += wxT("-a ");
    if (!listArgument.empty()) list += listArgument;
    return list.length() > 5 ? ToSystemCodePage(list) : std::string();
}

bool ftpWorkerCmdRdir::GetFeedback() {
    if (job && result != CURLE_OK && !refusal.empty()) {
        job->message = refusal;
        job->messageExplains = true;
    }
    return ftpWorkerCmdBase::GetFeedback();
}

// ---------------------------------------------------------------------------
// Deleting a file

void ftpWorkerCmdDele::BuildSftpQuotes() {
    AppendQuote(wxString::Format(wxT("rm \"%s%s\""), sftpPath, job->remoteName));
}

void ftpWorkerCmdDele::BuildFtpQuotes() {
    AppendQuote(wxT("DELE ") + job->remoteName);
    AppendQuote(wxT("NOOP"));
}

bool ftpWorkerCmdDele::Exec() {
    job->remoteName.Trim(true).Trim(false);
    if (job->remoteName.empty()) {
        Log(L"ftpWorkerCmdDele::Exec", TS_WARNING,
            wxString::Format(wxT("Can't delete a file with no name for job %u and remote path: %s."),
                             job->jobId, MaskUrlPassword(job->remoteUrl)));
        result = CURLE_OK;
        return true;
    }
    ftpWorkerCmdBase::Exec();
    CURL* h = Handle();
    SetDeleteRequest(job->remoteName);
    const bool ftp = !IsHttpProtocol(job->protocol) && job->protocol != PROTOCOL_SFTP;
    if (ftp) {
        // The NOOP after DELE may meet a connection that the server closed
        // right after its answer: the answer tells whether the file went.
        Curl().easy_setopt(h, CURLOPT_DEBUGFUNCTION, &ftpWorkerCmdDele::Watch);
        Curl().easy_setopt(h, CURLOPT_DEBUGDATA, this);
        Curl().easy_setopt(h, CURLOPT_VERBOSE, 1L);
    }
    Perform();
    Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
    if (ftp) {
        // The handle serves other commands after this one.
        Curl().easy_setopt(h, CURLOPT_VERBOSE, 0L);
        Curl().easy_setopt(h, CURLOPT_DEBUGFUNCTION, nullptr);
        Curl().easy_setopt(h, CURLOPT_DEBUGDATA, nullptr);
    }
    if (result != CURLE_OK && deletionReply >= 200 && deletionReply < 300) {
        // The server deleted the file and said so; what broke off after
        // that answer (the connection, which the next job opens anew) took
        // nothing back.
        Log(L"ftpWorkerCmdDele::Exec", TS_MESSAGE,
            wxString::Format(wxT("\"%s\" was deleted (reply %d); the failure after it (code %d) is no failure of "
                                 "job %u."),
                             job->remoteName, deletionReply, result, job->jobId));
        result = CURLE_OK;
        return true;
    }
    if (result != CURLE_OK && TargetGone()) {
        // What the deletion was for holds: the file is not there.
        Log(L"ftpWorkerCmdDele::Exec", TS_MESSAGE,
            wxString::Format(wxT("\"%s\" is not there (any more); counted as deleted for job %u."),
                             job->remoteName, job->jobId));
        job->alreadyGone = true;
        result = CURLE_OK;
        return true;
    }
    if (result != CURLE_OK) {
        const int code = GetFirstErrorReply(&job->message);
        Log(L"ftpWorkerCmdDele::Exec", TS_WARNING,
            wxString::Format(wxT("Curl error %d for job %u: %s."), result, job->jobId, job->message));
        HeaderLogDump();
        // The server refused the deletion (or its folder) itself: the owner
        // reads which file stays and the server's own reason.
        const wxString sftpRefusal = SftpRefusal();
        if ((result == CURLE_QUOTE_ERROR || result == CURLE_REMOTE_ACCESS_DENIED) &&
            (code >= 400 || !sftpRefusal.empty())) {
            job->message = wxString::Format(_("The server refused to delete %s: %s"), FileOnServer(),
                                            code >= 400 ? wxString(job->message).Trim() : sftpRefusal);
            if (wxString(wxT(".!?")).Find(job->message.Last()) == wxNOT_FOUND) job->message += wxT(".");
            job->messageExplains = true;
        }
    } else if (job->handler) {
        ListFolder(nullptr, wxString());
    }
    return result == CURLE_OK;
}

int ftpWorkerCmdDele::Watch(CURL*, curl_infotype type, char* data, size_t size, void* command) {
    auto* self = static_cast<ftpWorkerCmdDele*>(command);
    if (!self) return 0;
    if (type == CURLINFO_HEADER_OUT) {
        self->deletionSent = size >= 5 && std::memcmp(data, "DELE ", 5) == 0;
    } else if (type == CURLINFO_HEADER_IN && self->deletionSent && size >= 4 && data[3] == ' ') {
        // The last line of the reply (a reply of several lines has "-"
        // after the code on the others).
        self->deletionReply = std::atoi(std::string(data, 3).c_str());
        self->deletionSent = false;
    }
    return 0;
}

namespace {

// Whether a long listing names any entry besides the folder itself and its
// parent: only such a listing shows that the server listed the folder at
// all. A server that takes "-a" for a name (tnftpd) answers "LIST -a" with
// nothing, and an empty answer would count every file as gone.
bool NamesAnEntry(const wxString& listing) {
    for (wxString line : wxSplit(listing, wxT('\n'), 0)) {
        line.Trim(true).Trim(false);
        if (line.empty() || line.StartsWith(wxT("total "))) continue;
        const wxString last = line.AfterLast(wxT(' '));
        if (last != wxT(".") && last != wxT("..")) return true;
    }
    return false;
}

}  // namespace

namespace {

// Whether a line of a listing may name the entry: the last column of a long
// listing or an MLSD fact line, a link's name before its arrow, a bare name,
// a name with its folder.
bool ListingNames(const wxString& listing, const wxString& name) {
    for (wxString line : wxSplit(listing, wxT('\n'), 0)) {
        line.Trim(true);
        if (line == name || line.EndsWith(wxT(" ") + name) || line.EndsWith(wxT("/") + name) ||
            line.Contains(wxT(" ") + name + wxT(" -> ")))
            return true;
    }
    return false;
}

}  // namespace

ftpWorkerCmdDele::FolderReading ftpWorkerCmdDele::ReadFolder(const wxString& folderUrl, wxString& listing) {
    const bool ftp = job->protocol != PROTOCOL_SFTP;
    ftpWorkerMsg* copy = job->MakeWorkingCopy();
    copy->handler = nullptr;  // an internal step; nobody waits for its events
    copy->SetRemoteFolderUrl(folderUrl);
    copy->remoteName.clear();
    // Hidden names too ("LIST -a"); an SFTP listing shows them anyway.
    copy->listHidden = ftp;
    bool listed, missing, read, refusedAsEmpty;
    {
        ftpWorkerCmdRdir rdir(curlInfo);
        rdir.Setup(copy);
        rdir.output = &listing;
        listed = rdir.Exec();
        missing = !listed && rdir.AnsweredNotFound();
        read = listed && (!ftp || (!rdir.TookRefusalAsEmpty() && (rdir.ListedByMachine() || NamesAnEntry(listing))));
        // The listing's own refusal of an empty answer from tnftpd.
        refusedAsEmpty = !listed && rdir.GetResult() == -1;
    }
    if (ftp && (listed ? !read : refusedAsEmpty)) {
        // "LIST -a" may name nothing where the folder has files (tnftpd
        // takes "-a" for a name): the name listing is asked too.
        Log(L"ftpWorkerCmdDele::ReadFolder", TS_MESSAGE,
            wxString::Format(wxT("The long listing named nothing; asking for the names to confirm job %u."),
                             job->jobId));
        copy->listHidden = false;
        listing.clear();
        ftpWorkerCmdRdir rdir(curlInfo);
        rdir.Setup(copy);
        rdir.output = &listing;
        rdir.nameList = true;
        listed = rdir.Exec();
        missing = !listed && rdir.AnsweredNotFound();
        read = listed && !rdir.TookRefusalAsEmpty() && NamesAnEntry(listing);
    }
    delete copy;
    if (read) return FOLDER_READ;
    return missing ? FOLDER_MISSING : FOLDER_UNKNOWN;
}

bool ftpWorkerCmdDele::TargetGone() {
    // A file deleted by a run that broke off, or by somebody else, is no
    // failure of this one. Over HTTP the answer says so; elsewhere the same
    // refusal (FTP's 550) stands for a missing file, a folder of that name
    // and a file the login may not delete, and only a listing that is known
    // to have read the folder can tell: an SFTP listing always is (it fails
    // on a folder it cannot read), an FTP listing when it came by MLSD or
    // names some entry. An empty FTP listing is what a server gives for a
    // folder it may not read (vsftpd, a folder without read permission) as
    // much as for an empty one, and a 550 taken for an empty folder proves
    // nothing: the refusal then stands, and the next run tries again.
    if (IsHttpProtocol(job->protocol)) return AnsweredNotFound();
    // After a lost connection nothing more is asked: the deletion failed
    // with it, whatever a new connection would show.
    if (result == CURLE_ABORTED_BY_CALLBACK || ConnectionWentAway() || job->GetState() == STATE_CANCELLED)
        return false;
    wxString listing;
    switch (ReadFolder(job->remoteUrl, listing)) {
        case FOLDER_READ:
            return !ListingNames(listing, job->remoteName);
        case FOLDER_MISSING:
            break;
        default:
            Log(L"ftpWorkerCmdDele::TargetGone", TS_MESSAGE,
                wxString::Format(wxT("No listing showed the folder's content; the refused deletion of \"%s\" "
                                     "stands for job %u."),
                                 job->remoteName, job->jobId));
            return false;
    }
    // The folder is not there, and the file with it. FTP answers a folder
    // the login may not enter as it answers a missing one ("550 Failed to
    // change directory."): there the parent's listing must leave it out.
    if (job->protocol == PROTOCOL_SFTP) return true;
    const wxString folder = job->remoteUrl.BeforeLast(wxT('/'));
    const size_t scheme = folder.find(wxT("://"));
    const size_t pathStart = folder.find(wxT('/'), scheme == wxString::npos ? 0 : scheme + 3);
    const size_t slash = folder.rfind(wxT('/'));
    if (pathStart == wxString::npos || slash == wxString::npos || slash < pathStart) return false;
    listing.clear();
    if (ReadFolder(folder.Left(slash + 1), listing) != FOLDER_READ) return false;
    return !ListingNames(listing, folder.Mid(slash + 1));
}

// ---------------------------------------------------------------------------
// Removing a folder

void ftpWorkerCmdRmd::BuildSftpQuotes() {
    AppendQuote(wxString::Format(wxT("rmdir \"%s%s\""), sftpPath, job->remoteName));
}

void ftpWorkerCmdRmd::BuildFtpQuotes() {
    AppendQuote(wxT("RMD ") + job->remoteName);
    AppendQuote(wxT("NOOP"));
}

bool ftpWorkerCmdRmd::Exec() {
    job->totalBytes += 1;
    const bool http = IsHttpProtocol(job->protocol);
    // WebDAV removes a folder with its content in one request.
    if (withContent && !http) {
        result = CURLE_OK;
        if (!DeleteContent(job->remoteUrl + job->remoteName)) {
            const int state = job->GetState();
            if (state == STATE_CANCELLED || state == STATE_FAILED) {
                result = CURLE_ABORTED_BY_CALLBACK;  // the job already tells why
            } else if (result == CURLE_OK || result == CURLE_ABORTED_BY_CALLBACK) {
                // Stopped without a transfer error (an unreadable listing, an
                // end request): the job must still end, and end failed.
                if (job->message.empty())
                    job->message = wxString::Format(_("Could not read the content of folder %s."),
                                                    job->remoteName);
                job->SetState(STATE_FAILED);
                result = CURLE_ABORTED_BY_CALLBACK;
            }
            // Otherwise the listing's own error stays in result and the
            // feedback reports it.
            return false;
        }
    }
    if (!ftpWorkerCmdBase::Exec()) return false;
    CURL* h = Handle();
    SetDeleteRequest(job->remoteName + wxT("/"));
    replies.clear();
    Curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, &ftpWorkerCmdBase::HeaderCallback);
    Curl().easy_setopt(h, CURLOPT_HEADERDATA, &replies);
    Perform();
    Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
    if (result != CURLE_OK) {
        if (result == CURLE_QUOTE_ERROR)
            GetFirstErrorReply(&job->message);
        else
            Log(L"ftpWorkerCmdRmd::Exec", TS_WARNING,
                wxString::Format(wxT("Curl returned error code %d for job %u."), result, job->jobId));
        return false;
    }
    job->doneBytes += 1;
    if (!ProgressUpdateNotifier()) {
        result = CURLE_ABORTED_BY_CALLBACK;
        return false;
    }
    if (job->handler)
        ListFolder(nullptr, wxString());
    else
        Log(L"ftpWorkerCmdRmd::Exec", TS_MESSAGE,
            wxString::Format(wxT("Curl OK for job %u without eHandler."), job->jobId));
    return true;
}

namespace {

// A step of the recursive deletion runs on a working copy that posts no
// events: the copy is gone before a receiver could read it.
ftpWorkerMsg* StepCopy(const ftpWorkerMsg* job, const wxString& folder, const wxString& name) {
    ftpWorkerMsg* copy = job->MakeWorkingCopy();
    copy->handler = nullptr;
    copy->SetRemoteFolderUrl(folder);
    copy->remoteName = name;
    return copy;
}

}  // namespace

bool ftpWorkerCmdRmd::DeleteContent(const wxString& folderUrl) {
    wxString listing;
    {
        ftpWorkerMsg* copy = StepCopy(job, folderUrl, wxString());
        ftpWorkerCmdRdir rdir(curlInfo);
        if (!rdir.Setup(copy)) {
            Log(L"ftpWorkerCmdRmd::DeleteContent", TS_WARNING,
                wxString::Format(wxT("Could not initiate ftpWorkerCmdRdir for %s."), MaskUrlPassword(folderUrl)));
            delete copy;
            return false;
        }
        rdir.output = &listing;
        const bool listed = rdir.Exec();
        const int code = rdir.GetResult();
        delete copy;
        if (!listed) {
            // Nothing is deleted from a folder whose content is unknown.
            result = code;
            return false;
        }
    }
    FolderHelper* helper = FolderHelper::GetInstance();
    helper->showHidden = job->listHidden;
    FolderEntryList listed;
    if (!helper->parseFtp(listing, listed)) {
        Log(L"ftpWorkerCmdRmd::DeleteContent", TS_WARNING,
            wxString::Format(wxT("Could not parse folder content of %s."), MaskUrlPassword(folderUrl)));
        return false;
    }
    // What is deleted, by which name: a link by its own name (never
    // followed); "." and "..", which SFTP and "LIST -a" show, and names that
    // are paths are never acted on, so the deletion cannot leave the folder.
    struct Item {
        wxString name;
        bool isDir;
    };
    std::vector<Item> entries;
    for (const FolderEntry& entry : listed) {
        const bool link = entry.IsLink(false);
        const wxString name = link ? entry.getLinkToDelete() : entry.GetName();
        if (!IsSafeEntryName(name)) continue;
        entries.push_back({name, entry.IsDir() && !link});
    }
    if (entries.empty()) {
        Log(L"ftpWorkerCmdRmd::DeleteContent", TS_VERBOSE,
            wxString::Format(wxT("Folder %s is empty, nothing to do here."), MaskUrlPassword(folderUrl)));
        return true;
    }
    job->totalBytes += static_cast<double>(entries.size());
    if (!ProgressUpdateNotifier()) return false;

    for (const Item& entry : entries) {
        if (MustEnd() || job->GetState() == STATE_CANCELLED) {
            Log(L"ftpWorkerCmdRmd::DeleteContent", TS_MESSAGE, wxT("Aborting job due to a KILL command."));
            return false;
        }
        if (entry.isDir) {
            const wxString subPath = folderUrl + wxT("/") + entry.name;
            if (!DeleteContent(subPath)) {
                Log(L"ftpWorkerCmdRmd::DeleteContent", TS_WARNING,
                    wxString::Format(wxT("Failed to delete contents of %s"), MaskUrlPassword(subPath)));
                if (job->GetState() != STATE_FAILED && job->GetState() != STATE_CANCELLED) {
                    job->message = wxString::Format(_("Failed to delete contents of folder %s"),
                                                    MaskUrlPassword(folderUrl));
                    job->SetState(STATE_FAILED);
                }
                return false;
            }
            ftpWorkerMsg* copy = StepCopy(job, folderUrl, entry.name);
            bool ok;
            {
                ftpWorkerCmdRmd rmd(curlInfo, false);
                ok = rmd.Setup(copy) && rmd.Exec();
                if (!ok && job->GetState() != STATE_FAILED && job->GetState() != STATE_CANCELLED) {
                    job->message = copy->message;
                }
            }
            delete copy;
            if (!ok) return false;
        } else {
            // A link is deleted by its own name, never followed.
            ftpWorkerMsg* copy = StepCopy(job, folderUrl, entry.name);
            int code = CURLE_OK;
            bool ok;
            {
                ftpWorkerCmdDele dele(curlInfo);
                if (!dele.Setup(copy)) {
                    Log(L"ftpWorkerCmdRmd::DeleteContent", TS_WARNING,
                        wxString::Format(wxT("Failed to initialize ftpWorkerCmdDele for %s/%s."),
                                         MaskUrlPassword(folderUrl), entry.name));
                    delete copy;
                    return false;
                }
                ok = dele.Exec();
                code = dele.GetResult();
            }
            delete copy;
            if (!ok) {
                Log(L"ftpWorkerCmdRmd::DeleteContent", TS_WARNING,
                    wxString::Format(wxT("Failed to delete with error code %d: %s/%s."), code,
                                     MaskUrlPassword(folderUrl), entry.name));
                if (job->GetState() != STATE_FAILED && job->GetState() != STATE_CANCELLED) {
                    job->message = wxString::Format(_("Failed to delete (%d) %s/%s"), code,
                                                    job->getTargetPath(false), entry.name);
                    job->SetState(STATE_FAILED);
                }
                return false;
            }
        }
        job->doneBytes += 1;
        if (!ProgressUpdateNotifier()) return false;
    }
    return true;
}

}  // namespace vostrell
