#include "transfer/FtpWorkerMessages.h"

#include "foundation/Trace.h"

#include <wx/filename.h>
#include <wx/time.h>
#include <wx/uri.h>

#include <cstdlib>

namespace vostrell {

wxDEFINE_EVENT(wxEVT_FTPJOB_STATE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_FTPJOB_PROGRESS, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_FTPJOB_CONFIRM, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_FTPJOB_FOLDER_CREATED, wxCommandEvent);

namespace {

const wchar_t* const kSource = L"..\\FtpWorkerMessages";

// The text after the last separator, or the whole text when there is none.
wxString LastPart(const wxString& text, wxChar separator) {
    int pos = text.Find(separator, true);
    return pos == wxNOT_FOUND ? text : text.Mid(pos + 1);
}

wxString ServerOf(const wxString& url) {
    wxURI uri(url);
    return uri.HasServer() ? uri.GetServer() : wxString();
}

}  // namespace

ftpWorkerMsg::ftpWorkerMsg(uint32_t jobNumber, wxEvtHandler* eventHandler, bool hidden)
    : jobId(jobNumber), handler(eventHandler), listHidden(hidden) {
    remoteTime = wxInvalidDateTime;
}

ftpWorkerMsg::~ftpWorkerMsg() {
    delete buffer;  // frees the data block too
    if (m_ownedFormFields && m_formFieldsDeleter) m_formFieldsDeleter(m_ownedFormFields);
}

void ftpWorkerMsg::SetState(int newState) {
    state.store(newState);
    PostEvent();
}

void ftpWorkerMsg::PostEvent() {
    std::lock_guard<std::mutex> lock(m_postLock);
    if (!handler || m_muted) return;
    const int current = state.load();
    wxCommandEvent event(current == STATE_TRANSFERRING ? wxEVT_FTPJOB_PROGRESS : wxEVT_FTPJOB_STATE,
                         0);
    event.SetInt(static_cast<int>(jobId));
    event.SetExtraLong(current);
    event.SetClientData(this);
    // Queued through the handler's thread-safe pending-event queue; the GUI
    // thread's event loop delivers it.
    wxQueueEvent(handler, event.Clone());
}

void ftpWorkerMsg::MuteEvents() {
    std::lock_guard<std::mutex> lock(m_postLock);
    m_muted = true;
}

void ftpWorkerMsg::SetRemoteFolderUrl(const wxString& url) {
    if (url.empty()) {
        remoteUrl = wxT("/");
        return;
    }
    remoteUrl = url;
    if (remoteUrl.Last() != wxT('/')) remoteUrl += wxT('/');
}

wxString ftpWorkerMsg::getTargetPath(bool unescape) const {
    wxString copy = remoteUrl;
    copy.Trim(true).Trim(false);
    if (copy.empty()) {
        VTRACE_LOG(kSource, L"ftpWorkerMsg::getTargetPath", TS_WARNING,
                   wxT("Empty property: 'remoteUrl'."));
        return wxString();
    }
    wxURI uri(copy);
    wxString path = uri.GetPath();
    int slash = path.Find(wxT('/'), true);
    wxString folder = slash == wxNOT_FOUND || slash == 0 ? wxString() : path.Left(slash);
    wxString result =
        wxString::Format(wxT("%s://%s%s"), uri.GetScheme(), uri.GetServer(), folder);
    if (unescape) result = wxURI::Unescape(result);
    return result;
}

void ftpWorkerMsg::UpdateDisplayNameAndHost() {
    switch (taskType) {
        case TASK_GET_FILE:
            displayName = LastPart(localPath, wxFileName::GetPathSeparator());
            displayHost = wxT("localhost");
            break;
        case TASK_GET_BUFFER:
        case TASK_DIR_LISTING:
            displayName.clear();
            displayHost.clear();
            break;
        case TASK_GET_ZIP_STREAM:
            displayName = LastPart(remoteUrl, wxT('/'));
            displayHost = ServerOf(remoteUrl);
            break;
        case TASK_PUT_FILE:
        case TASK_PUT_BUFFER:
        case TASK_DELETE_FILE:
        case TASK_CHMOD:
            displayName = remoteName;
            displayHost = ServerOf(remoteUrl);
            break;
        case TASK_PUT_NEW_DIR:
            displayName.clear();
            displayHost = ServerOf(remoteUrl);
            break;
        case TASK_RENAME:
            displayName = LastPart(remoteName, wxT('/'));
            displayHost = ServerOf(remoteUrl);
            break;
        default:
            break;
    }
}

double ftpWorkerMsg::GetSpeed() const {
    const int64_t elapsed = elapsedMs;
    if (elapsed > 1) return doneBytes.load() * 1000.0 / static_cast<double>(elapsed);
    return 0;
}

wxString ftpWorkerMsg::GetSpeedText() const {
    if (state.load() == STATE_FINISHED) return FormatByteSize(averageSpeed.load(), 0);
    const double bytes = paused.load() ? 0.0 : doneBytes.load();
    return FormatByteSize(bytes, static_cast<double>(elapsedMs.load()) / 1000.0);
}

ftpWorkerMsg* ftpWorkerMsg::MakeWorkingCopy() const {
    auto* copy = new ftpWorkerMsg(jobId, handler, listHidden);
    copy->clientId = clientId;
    copy->reservedValue = reservedValue;
    copy->localPath = localPath;
    copy->remoteUrl = remoteUrl;
    copy->serverId = serverId;
    copy->remoteName = remoteName;
    copy->reservedFlag = reservedFlag;
    copy->taskType = taskType;
    copy->state.store(state.load());
    copy->confirmMode = confirmMode;
    copy->conflictResult = conflictResult;
    copy->protocol = protocol;
    copy->formFields = formFields;
    copy->resumePosition = resumePosition;
    copy->reservedWord = reservedWord;
    copy->passive = passive;
    copy->transferMode = transferMode;
    copy->paused.store(paused.load());
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        copy->m_muted = m_muted;
    }
    return copy;
}

void ftpWorkerMsg::SetOwnedFormFields(PostFieldList* fields, void (*deleter)(PostFieldList*)) {
    if (m_ownedFormFields && m_formFieldsDeleter) m_formFieldsDeleter(m_ownedFormFields);
    m_ownedFormFields = fields;
    m_formFieldsDeleter = deleter;
    formFields = fields;
}

void FtpWorkerStatistics::Reset() {
    queuedJobs = activeJobs = waitingJobs = finishedJobs = unsuccessfulJobs = totalJobs = 0;
    uploadSpeed = downloadSpeed = 0;
    uploadedBytes = downloadedBytes = uploadTotal = downloadTotal = 0;
    timeStamp = FtpNowMs();
}

bool FtpWorkerStatistics::CheckInterval(int64_t ms) {
    int64_t now = FtpNowMs();
    if (now - timeStamp >= ms) {
        timeStamp = now;
        return true;
    }
    return false;
}

wxString FormatByteSize(double bytes, double seconds) {
    static const wxChar* const kFormats[] = {wxT("%3.0f B"), wxT("%3.2f kB"), wxT("%3.2f MB"),
                                             wxT("%3.2f GB"), wxT("%3.2f TB")};
    double value = bytes;
    if (seconds > 1) value = bytes / seconds;
    if (value < 0) return wxT("?? B");
    int unit = 0;
    while (value >= 1023 && unit < 5) {
        value /= 1024;
        ++unit;
    }
    if (unit == 5) return wxString();
    return wxString::Format(kFormats[unit], value);
}

int64_t FtpNowMs() { return wxGetLocalTimeMillis().GetValue(); }

}  // namespace vostrell
