#include "transfer/ftpWorkerCmd_LIST.h"

#include "foundation/Trace.h"
#include "transfer/FtpWorkerMessages.h"

#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <cstdlib>

namespace vostrell {

namespace {

const wchar_t kSource[] = L"ftpWorkerCmd_LIST";

void Log(const wchar_t* name, int level, const wxString& text) { VTRACE_LOG(kSource, name, level, text); }

int MonthIndex(const wxString& name) {
    static const wchar_t* const kMonths[] = {L"jan", L"feb", L"mar", L"apr", L"may", L"jun",
                                             L"jul", L"aug", L"sep", L"oct", L"nov", L"dec"};
    const wxString lower = name.Lower();
    for (int i = 0; i < 12; ++i)
        if (lower == kMonths[i]) return i;
    return -1;
}

// Splits off the next blank-separated word of text starting at pos.
bool NextWord(const wxString& text, size_t& pos, wxString& word) {
    while (pos < text.length() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos >= text.length()) return false;
    size_t end = pos;
    while (end < text.length() && text[end] != ' ' && text[end] != '\t') ++end;
    word = text.Mid(pos, end - pos);
    pos = end;
    return true;
}

bool IsDigits(const wxString& text) {
    if (text.empty()) return false;
    for (wxUniChar c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// One line: permissions, links, owner, [group,] size, month, day, time or
// year, name.
bool ParseLine(const wxString& line, CmdListingEntry& entry) {
    size_t pos = 0;
    wxString perms, links;
    if (!NextWord(line, pos, perms) || perms.length() != 10) return false;
    if (wxString(wxT("-dlbcps")).Find(perms[0]) == wxNOT_FOUND) return false;
    if (!NextWord(line, pos, links) || !IsDigits(links)) return false;
    // Up to the month name: owner, optional group, size.
    wxString words[4];
    int count = 0;
    wxString word;
    int month = -1;
    while (count < 4 && NextWord(line, pos, word)) {
        if (count >= 2 && MonthIndex(word) >= 0 && IsDigits(words[count - 1])) {
            month = MonthIndex(word);
            break;
        }
        words[count++] = word;
    }
    if (month < 0 || count < 2) return false;
    const wxString sizeText = words[count - 1];
    wxString day, timeOrYear;
    if (!NextWord(line, pos, day) || !IsDigits(day)) return false;
    if (!NextWord(line, pos, timeOrYear)) return false;
    while (pos < line.length() && line[pos] == ' ') ++pos;
    wxString name = line.Mid(pos);
    name.Trim(true);
    if (name.empty()) return false;

    entry = CmdListingEntry();
    entry.isDir = perms[0] == 'd';
    entry.isLink = perms[0] == 'l';
    if (entry.isLink) {
        int arrow = name.Find(wxT(" -> "));
        if (arrow != wxNOT_FOUND) name = name.Left(arrow);
    }
    entry.name = name;
    entry.size = std::strtoull(sizeText.utf8_str().data(), nullptr, 10);

    const int dayNumber = wxAtoi(day);
    wxDateTime now = wxDateTime::Now();
    if (timeOrYear.Contains(wxT(":"))) {
        int hour = wxAtoi(timeOrYear.BeforeFirst(':'));
        int minute = wxAtoi(timeOrYear.AfterFirst(':'));
        int year = now.GetYear();
        wxDateTime when;
        if (dayNumber >= 1 && dayNumber <= wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month), year)) {
            when.Set(static_cast<wxDateTime::wxDateTime_t>(dayNumber), static_cast<wxDateTime::Month>(month), year,
                     static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute));
            // A date without a year lies within the last six months.
            if (when.IsValid() && when > now + wxTimeSpan::Days(2)) when.SetYear(year - 1);
        }
        entry.modified = when;
    } else if (IsDigits(timeOrYear)) {
        int year = wxAtoi(timeOrYear);
        if (dayNumber >= 1 && dayNumber <= wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month), year))
            entry.modified.Set(static_cast<wxDateTime::wxDateTime_t>(dayNumber), static_cast<wxDateTime::Month>(month), year);
    }
    return true;
}

}  // namespace

bool ParseUnixListing(const wxString& text, bool showHidden, std::vector<CmdListingEntry>& entries) {
    entries.clear();
    bool all = true;
    wxStringTokenizer lines(text, wxT("\r\n"), wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        wxString line = lines.GetNextToken();
        if (line.Strip(wxString::both).empty()) continue;
        if (line.StartsWith(wxT("total "))) continue;
        CmdListingEntry entry;
        if (!ParseLine(line, entry)) {
            all = false;
            continue;
        }
        // A name a server must never hand back as an entry of the folder:
        // following it would leave the folder.
        if (entry.name == wxT(".") || entry.name == wxT("..") || entry.name.Contains(wxT("/"))) continue;
        if (!showHidden && entry.name.StartsWith(wxT("."))) continue;
        entries.push_back(entry);
    }
    return all;
}

// ---------------------------------------------------------------------------
// Listing

bool ftpWorkerCmdRdir::Exec() {
    if (!ftpWorkerCmdBase::Exec()) return false;
    CURL* h = Handle();
    SetUrl(BuildEscapedUrl(job->remoteUrl));
    ReceiveBuffer received;
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &ftpWorkerCmdBase::bufferWrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &received);
    // The listing command is FTP's; over SFTP libcurl lists by itself and
    // over HTTP the folder's index page is fetched.
    std::string command;
    if (job->protocol != PROTOCOL_SFTP && !IsHttpProtocol(job->protocol)) {
        wxString list = wxT("LIST ");
        if (job->listHidden) list += wxT("-a ");
        if (!listArgument.empty()) list += listArgument;
        if (list.length() > 5) command = ToSystemCodePage(list);
    }
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, command.empty() ? nullptr : command.c_str());
    Perform();
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);

    if (result == CURLE_OK) {
        FtpReplyLog::const_iterator greeting = replies.find(220);
        if (received.size == 0 && job->listHidden && greeting != replies.end() &&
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
    if (IsHttpProtocol(job->protocol)) {
        // WebDAV: the file itself is deleted.
        SetUrl(NameUrl(job->remoteName));
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "DELETE");
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &ftpWorkerCmdBase::nullWrite);
    } else {
        SetUrl(BuildEscapedUrl(job->remoteUrl));
        curl_easy_setopt(h, CURLOPT_POSTQUOTE, quoteList);
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    }
    Perform();
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
    if (result != CURLE_OK) {
        GetFirstErrorReply(&job->message);
        Log(L"ftpWorkerCmdDele::Exec", TS_WARNING,
            wxString::Format(wxT("Curl error %d for job %u: %s."), result, job->jobId, job->message));
        HeaderLogDump();
    } else if (job->handler) {
        ListFolder(nullptr, wxString());
    }
    return result == CURLE_OK;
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
    if (http) {
        SetUrl(NameUrl(job->remoteName + wxT("/")));
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "DELETE");
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &ftpWorkerCmdBase::nullWrite);
    } else {
        SetUrl(BuildEscapedUrl(job->remoteUrl));
        curl_easy_setopt(h, CURLOPT_POSTQUOTE, quoteList);
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    }
    replies.clear();
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &ftpWorkerCmdBase::HeaderCallback);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &replies);
    Perform();
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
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
    std::vector<CmdListingEntry> entries;
    if (!ParseUnixListing(listing, job->listHidden, entries)) {
        Log(L"ftpWorkerCmdRmd::DeleteContent", TS_WARNING,
            wxString::Format(wxT("Could not parse folder content of %s."), MaskUrlPassword(folderUrl)));
        return false;
    }
    if (entries.empty()) {
        Log(L"ftpWorkerCmdRmd::DeleteContent", TS_VERBOSE,
            wxString::Format(wxT("Folder %s is empty, nothing to do here."), MaskUrlPassword(folderUrl)));
        return true;
    }
    job->totalBytes += static_cast<double>(entries.size());
    if (!ProgressUpdateNotifier()) return false;

    for (const CmdListingEntry& entry : entries) {
        if (MustEnd() || job->GetState() == STATE_CANCELLED) {
            Log(L"ftpWorkerCmdRmd::DeleteContent", TS_MESSAGE, wxT("Aborting job due to a KILL command."));
            return false;
        }
        if (entry.isDir && !entry.isLink) {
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
