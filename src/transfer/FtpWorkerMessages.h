// The job record of the transfer engine, the numbers every part of the engine
// shares (task types, states, confirm modes, conflict results, transfer modes,
// protocols), the job events and the statistics record.
//
// A record is created by the job facade (FtpWorkerBase), run by a worker
// thread and read by the caller on the GUI thread when its events arrive.
// The worker writes the progress fields, the result and the state; the GUI
// thread may cancel the job (state) or pause it (paused) at any moment, so
// those two fields are atomic words. The progress figures, times and check
// results that the GUI thread reads while the job runs (statistics, progress
// lines) are SharedField values: each read sees a whole value.
#pragma once

#include "transfer/Protocol.h"
#include "transfer/ReceiveBuffer.h"

#include <wx/datetime.h>
#include <wx/event.h>
#include <wx/string.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

class wxOutputStream;

namespace vostrell {

class PostFieldList;
struct PeerIdentity;

// A field of a job record that one thread writes while others read it. Every
// read and every store is one atomic access, so a reader never sees a torn
// or half-written value; the record's fields are not updated together, so a
// reader may see a new count beside an old total. A compound assignment is a
// read and a store: only the thread that runs the job writes these fields.
template <typename T>
class SharedField {
public:
    SharedField(T value = T()) : m_value(value) {}
    SharedField(const SharedField&) = delete;
    SharedField& operator=(const SharedField& other) {
        store(other.load());
        return *this;
    }
    SharedField& operator=(T value) {
        store(value);
        return *this;
    }
    SharedField& operator+=(T delta) {
        store(load() + delta);
        return *this;
    }
    operator T() const { return load(); }
    T load() const { return m_value.load(std::memory_order_relaxed); }
    void store(T value) { m_value.store(value, std::memory_order_relaxed); }

private:
    std::atomic<T> m_value;
};

// What a job does (ftpWorkerMsg::taskType).
enum FtpTaskType : int {
    TASK_GET_FILE = 0,
    TASK_GET_BUFFER = 1,
    TASK_GET_STREAM = 2,
    TASK_GET_ZIP_STREAM = 3,
    TASK_GET_FILE_INFO = 4,
    TASK_PUT_FILE = 5,
    TASK_PUT_FOLDER = 6,
    TASK_PUT_BUFFER = 7,
    TASK_PUT_NEW_DIR = 8,
    TASK_RENAME = 9,
    TASK_DELETE_FILE = 10,
    TASK_DEL_FOLDER = 11,
    TASK_DEL_FOLDER_WITH_CONTENT = 12,
    TASK_CHMOD = 13,
    TASK_DIR_LISTING = 14,
    TASK_POST_REQUEST = 15,
    TASK_HTTP_GET = 16,
    TASK_CLOSE_CONNECTION = 17,
};

// Where a job stands (ftpWorkerMsg::state). 3 and above are final.
enum FtpJobState : int {
    STATE_QUEUED = 0,
    STATE_STARTED = 1,
    STATE_TRANSFERRING = 2,
    STATE_FINISHED = 3,
    STATE_FAILED = 4,
    STATE_CANCELLED = 5,  // the logs call it "KILLED"
    STATE_SKIPPED = 6,
};

inline bool IsFinalJobState(int state) { return state >= STATE_FINISHED; }

// How a job treats an existing target (ftpWorkerMsg::confirmMode). 3 is
// never used.
enum FtpConfirmMode : int {
    CONFIRM_NONE = 0,
    CONFIRM_CHECK = 1,
    CONFIRM_ASK = 2,
    CONFIRM_RESUME = 4,
    CONFIRM_SKIP = 5,
};

// Result of the existence check (ftpWorkerMsg::conflictResult). 3 or more
// means the target exists.
enum FtpConflictResult : int {
    CONFLICT_NOT_CHECKED = 0,
    CONFLICT_CHECK_FAILED = 1,  // connection error
    CONFLICT_TARGET_MISSING = 2,
    CONFLICT_TARGET_EXISTS = 3,
    CONFLICT_TARGET_INFO = 4,  // exists, size and time read
};

// ftpWorkerMsg::transferMode.
enum FtpTransferMode : int {
    TRANSFER_ASCII = 0,
    TRANSFER_BINARY = 1,
    TRANSFER_AUTO = 2,  // decided by the file name (CAutoTransferModeManager)
};

// ftpWorkerMsg::protocol takes the TransferProtocol numbers of
// transfer/Protocol.h (PROTOCOL_FTP ... PROTOCOL_HTTPS).

// Job events, carried by wxCommandEvent: id 0, GetInt() the job number,
// GetExtraLong() the state just set, GetClientData() the record that posted
// it. The record may be gone (or be a short-lived working copy) by the time
// the event is handled: receivers look the job up by number through
// FtpWorkerBase::getJob and ignore events whose state is no longer current.
wxDECLARE_EVENT(wxEVT_FTPJOB_STATE, wxCommandEvent);     // any state but 2
wxDECLARE_EVENT(wxEVT_FTPJOB_PROGRESS, wxCommandEvent);  // state 2
// Posted by the worker to the facade when a job enters CONFIRM_ASK (client
// data: the job).
wxDECLARE_EVENT(wxEVT_FTPJOB_CONFIRM, wxCommandEvent);
// Sent by FtpWorkerBase::getFolder after it created the local folder.
wxDECLARE_EVENT(wxEVT_FTPJOB_FOLDER_CREATED, wxCommandEvent);

// One transfer job. Field names and initial values are the engine's shared
// contract; see the facade for who fills what.
class ftpWorkerMsg {
public:
    ftpWorkerMsg(uint32_t jobNumber, wxEvtHandler* eventHandler, bool hidden);
    ~ftpWorkerMsg();
    ftpWorkerMsg(const ftpWorkerMsg&) = delete;
    ftpWorkerMsg& operator=(const ftpWorkerMsg&) = delete;

    uint32_t jobId;
    int32_t clientId = 0;
    void* listingContext = nullptr;  // stored for the caller, never read here
    int32_t reservedValue = -1;      // carried into copies, never read here
    wxEvtHandler* handler;           // null: no events
    wxString localPath;
    wxString remoteUrl;  // file URL, or folder URL ending in "/" when remoteName is used
    int32_t serverId = -1;
    wxString proxy;
    wxString remoteName;
    wxString message;  // "RDIR" / option words on entry; answer or error text afterwards
    wxOutputStream* stream = nullptr;  // not owned
    SharedField<double> totalBytes = 0;
    SharedField<double> doneBytes = 0;
    SharedField<double> averageSpeed = 0;
    SharedField<double> transferSize = 0;
    bool reservedFlag = false;  // carried into copies, never read here
    SharedField<int64_t> elapsedMs = 0;
    SharedField<int64_t> startTimeMs = 0;  // local time in ms since 1970; 0 = not started
    wxDateTime remoteTime;    // invalid unless known
    uint64_t fileSize = 0;
    int32_t taskType = -1;  // every adder sets it
    std::atomic<int32_t> state{STATE_QUEUED};
    SharedField<int32_t> confirmMode = CONFIRM_CHECK;
    SharedField<int32_t> conflictResult = CONFLICT_NOT_CHECKED;
    int32_t curlResult = 0;  // read only once the job has ended
    int32_t protocol = PROTOCOL_FTP;
    PostFieldList* formFields = nullptr;  // not owned (see SetOwnedFormFields)
    int32_t resumePosition = 0;           // 0 none, -1 resume requested
    int32_t reservedWord = 0;             // carried into copies, never read here
    bool listHidden;
    bool passive = true;
    int32_t transferMode = TRANSFER_BINARY;
    ReceiveBuffer* buffer = nullptr;  // received data of in-memory jobs; owned
    std::atomic<bool> paused{false};
    wxString displayName;
    wxString displayHost;
    // Set when the job failed because the server showed a certificate or
    // host key that is not trusted (transfer/ServerTrust.h): what it showed.
    std::shared_ptr<const PeerIdentity> refusedPeer;
    // Set when the job failed because the server answered that its target
    // (the folder of a listing, the file of a download or a deletion) does
    // not exist: not a refusal, a lost connection or a time-out.
    bool remoteMissing = false;
    // Set when the failed job's message says in full why, in the owner's
    // words (a refused upload or listing with the server's reply): the text
    // of libcurl's result code would only mislead beside it.
    bool messageExplains = false;
    // Set when a finished upload was written straight under the name of a
    // file that may have been there (the server refused MOVE): a connection
    // lost on the way would have left that file cut short.
    bool writtenInPlace = false;
    // Set when a finished deletion found its file not there (the server
    // answered that it does not exist, and nothing showed it otherwise):
    // nothing was deleted.
    bool alreadyGone = false;
    // Set when a failed upload may have left the file of its name on the
    // server missing or cut short: it was being written straight over it,
    // or it had been deleted to make room for the new one, which was not
    // renamed in yet.
    bool liveFileAtRisk = false;
    // Set when the job failed because the connection to the server broke
    // off or could not be made any more: the server went away, nothing it
    // refused and nothing a firewall of this computer held back.
    bool connectionLost = false;
    // Set by the worker once the command that ran the job has put its
    // outcome into the record (the flags above); the job's last event
    // follows. A job cancelled while it ran ends in the state the cancel
    // gave it: this tells its last event from the cancel's own.
    std::atomic<bool> commandEnded{false};

    int GetState() const { return state.load(); }

    // Stores the state and posts the job event; also a change to the same
    // value posts one.
    void SetState(int newState);
    // Posts the job event for the current state to the handler (nothing when
    // there is none or the record was muted).
    void PostEvent();
    // Stops all further events of this record (the caller has let go of the
    // job; its handler may be destroyed). Safe from any thread.
    void MuteEvents();

    // remoteUrl = url with one "/" at its end ("/" for an empty url).
    void SetRemoteFolderUrl(const wxString& url);
    // scheme://host/folder of the folder that holds the target (no user
    // information, no port); empty, with a warning, when remoteUrl is blank.
    wxString getTargetPath(bool unescape) const;
    void UpdateDisplayNameAndHost();
    double GetSpeed() const;
    wxString GetSpeedText() const;

    // A new record for auxiliary runs on the same job: same identity,
    // handler, targets, modes and flags; no proxy, message, counters, times,
    // buffer or stream. Owned by the caller.
    ftpWorkerMsg* MakeWorkingCopy() const;

    // Gives the record a form-field list that it frees with itself (and sets
    // formFields to it). Used where the facade made the copy itself.
    void SetOwnedFormFields(PostFieldList* fields, void (*deleter)(PostFieldList*));

private:
    mutable std::mutex m_postLock;  // orders PostEvent against MuteEvents
    bool m_muted = false;
    PostFieldList* m_ownedFormFields = nullptr;
    void (*m_formFieldsDeleter)(PostFieldList*) = nullptr;
};

// The statistics record of FtpWorkerBase::getJobStatistics.
struct FtpWorkerStatistics {
    int32_t queuedJobs = 0;
    int32_t activeJobs = 0;
    int32_t waitingJobs = 0;
    int32_t finishedJobs = 0;
    int32_t unsuccessfulJobs = 0;
    int32_t totalJobs = 0;
    double uploadSpeed = 0;
    double downloadSpeed = 0;
    int64_t uploadedBytes = 0;
    int64_t downloadedBytes = 0;
    int64_t uploadTotal = 0;
    int64_t downloadTotal = 0;
    bool valid = false;
    int64_t timeStamp = -1;

    // Zeroes the counts, speeds and sums and stamps the current time (valid
    // is left alone).
    void Reset();
    // True (and a new stamp) when at least ms have passed since the stamp.
    bool CheckInterval(int64_t ms);
};

// "%3.0f B" ... "%3.2f TB"; bytes per second when seconds > 1. "?? B" for a
// negative value, empty at 1023 TB and more.
wxString FormatByteSize(double bytes, double seconds);

// Local time in milliseconds since 1970 (the engine's clock for stamps).
int64_t FtpNowMs();


}  // namespace vostrell
