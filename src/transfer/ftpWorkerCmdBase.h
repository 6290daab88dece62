// The base of every transfer command and the worker thread's holder of the
// libcurl easy handle.
//
// A command is built by the worker thread for one job on the thread's
// FtpCurlInfo, run once (Setup, Exec, GetFeedback, Cleanup) and destroyed.
// The base sets the options every protocol shares, keeps the server's reply
// lines, reports progress into the job, aborts cancelled or paused
// transfers, and turns libcurl's result into the job's end state and message.
#pragma once

#include "transfer/ReceiveBuffer.h"
#include "transfer/ServerTrust.h"

#include "transfer/CurlLibrary.h"
#include <wx/datetime.h>
#include <wx/stopwatch.h>
#include <wx/string.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <vector>
#include <set>
#include <string>

namespace vostrell {

class ftpWorkerMsg;

// Asked during a transfer whether the worker thread must end; the data is
// the worker thread. A true answer aborts the transfer.
typedef bool (*FtpMustEndCallback)(void* data);

// One per worker thread: the libcurl easy handle kept across the jobs of one
// server, so libcurl can reuse its connection.
class FtpCurlInfo {
public:
    FtpCurlInfo() = default;
    ~FtpCurlInfo() { Cleanup(); }
    FtpCurlInfo(const FtpCurlInfo&) = delete;
    FtpCurlInfo& operator=(const FtpCurlInfo&) = delete;

    // Creates the handle when there is none.
    void Init();
    // The handle, created on first use; marks it as holding options.
    CURL* GetHandle();
    // All options back to libcurl's defaults; connections survive.
    void Reset();
    // Closes the handle and its connections.
    void Cleanup();
    // Closes the handle without waiting for the server's answer to the
    // farewell: the connection is cut first. For the end of the program,
    // which a server that stopped answering must not hold up.
    void Drop();
    // Cuts the handle's open connections (their sockets shut down, still
    // open): whatever libcurl sends or reads on them next fails at once.
    void CutConnections();

    bool HasHandle() const { return handle != nullptr; }
    // Whether the FTP server of the open connection refused a name listing
    // without argument (some want "NLST ."); forgotten with the connection.
    bool NameListNeedsArgument() const { return nameListNeedsArgument; }
    void SetNameListNeedsArgument() { nameListNeedsArgument = true; }
    // Whether it refused a name listing even with an argument.
    bool NameListRefused() const { return nameListRefused; }
    void SetNameListRefused() { nameListRefused = true; }
    // The check of the server that the handle connects to.
    PeerCheck& Peer() { return peer; }
    bool IsReset() const { return isReset; }

    // Runs the handle's transfer to its end, keeping its connections for
    // the next one.
    CURLcode Perform();
    // Whether the connection of the last transfer has ended: libcurl closed
    // it, or the server closed or broke it off (its socket reads its end or
    // an error). What libcurl says of a failed SFTP command cannot tell: it
    // names the SFTP status of the session's last refusal, however long ago.
    bool LastConnectionEnded() const;
    // The longest wait for the sockets between two steps of a transfer:
    // short over SFTP, see Perform.
    void SetLongestWaitMs(int ms) { longestWaitMs = ms; }

private:
    static curl_socket_t OpenSocket(void* holder, curlsocktype purpose, struct curl_sockaddr* address);
    static int CloseSocket(void* holder, curl_socket_t socket);

    CURL* handle = nullptr;
    // The transfers run in a multi handle of their own, which keeps the
    // connections between them.
    CURLM* multi = nullptr;
    std::set<curl_socket_t> sockets;  // open, for Drop
    // The socket of the last transfer's connection; bad when libcurl closed
    // it or the transfer had none.
    curl_socket_t lastSocket = CURL_SOCKET_BAD;
    bool isReset = true;
    bool nameListNeedsArgument = false;
    bool nameListRefused = false;
    int longestWaitMs = 100;
    PeerCheck peer;
};

// Target of fileWrite: the file is opened when the first data arrive.
struct FtpFileSink {
    wxString name;
    FILE* file = nullptr;
};

// Source of bufferRead.
struct FtpReadCursor {
    std::string bytes;  // owned copy of what is sent
    const char* next = nullptr;
    size_t remaining = 0;
    void Load(const std::string& text) {
        bytes = text;
        next = bytes.data();
        remaining = bytes.size();
    }
};

// Reply code (0 for lines that do not start with one, such as HTTP headers)
// to the text of every reply line with that code; it also keeps the order in
// which the codes first came, since the server's first refusal is the one
// that says why (a later one may only follow from it).
class FtpReplyLog : public std::map<int, wxString> {
public:
    // Appends a line's text to its code's.
    void Add(int code, const wxString& text);
    void clear() {
        std::map<int, wxString>::clear();
        m_order.clear();
    }
    // The codes, each once, in the order they first came.
    const std::vector<int>& Order() const { return m_order; }

private:
    std::vector<int> m_order;
};

class ftpWorkerCmdBase {
public:
    explicit ftpWorkerCmdBase(FtpCurlInfo* holder);
    virtual ~ftpWorkerCmdBase();
    ftpWorkerCmdBase(const ftpWorkerCmdBase&) = delete;
    ftpWorkerCmdBase& operator=(const ftpWorkerCmdBase&) = delete;

    // Prepares the handle for the job (options of every protocol, quote
    // list); the concrete commands perform their transfer after it.
    virtual bool Exec();
    // Turns the result into the job's end state and message.
    virtual bool GetFeedback();
    virtual void BuildSftpQuotes();
    virtual void BuildFtpQuotes();

    // The common options; with a job, binds it and announces STATE_STARTED.
    bool Setup(ftpWorkerMsg* job, FtpMustEndCallback callback = nullptr,
               void* callbackData = nullptr);
    // Setup, Exec, GetFeedback, Cleanup; returns Exec's answer. This is what
    // the worker thread calls.
    bool Run(ftpWorkerMsg* job, FtpMustEndCallback callback = nullptr,
             void* callbackData = nullptr);
    void Cleanup();

    // 0 for ASCII, non-zero for binary.
    int GetTransferMode() const;
    // Whether the transfer runs in FTP's text mode (never over SFTP or HTTP).
    bool AsciiTransfer() const;
    bool MustEnd() const;
    // Existence check of the job's target on this handle: 1 the check
    // failed, 2 missing, 3 exists, 4 exists with size and time known.
    int CheckTargetInfo(bool conflictMode);
    // Lists the job's folder (or path inside it) on this handle; the text
    // goes to out, or to the job's message when out is null.
    bool ListFolder(wxString* out, const wxString& path);
    // Traces each connection the last HTTP request had to open (how many a
    // run costs is read from the trace).
    void NoteNewConnection();
    // First reply of code 400 or more as "[code] text"; -1 when none.
    int GetFirstErrorReply(wxString* out) const;
    // The same of a reply log: the first of its codes, in the order they
    // came, that is 400 or more.
    static int FirstErrorReply(const FtpReplyLog& log, wxString* out);
    // Why the server refused the login, in its own words ("[500] OOPS: ..."),
    // when it gave a reason other than a wrong user name or password (530);
    // empty otherwise.
    wxString LoginRefusalReason() const;
    // The job's file by its path on the server ("/shop/index.php"), as the
    // owner is told of it: no scheme, host or login.
    wxString FileOnServer() const;
    void HeaderLogDump() const;
    // Records progress as events; false when the job must stop.
    bool ProgressUpdateNotifier();

    // Whether the last transfer failed because the server answered that
    // what it names does not exist (FTP's 550 to CWD or RETR unless it
    // speaks of permission, SFTP's "no such file", HTTP's 404 or 410).
    bool AnsweredNotFound();
    int GetResult() const { return result; }
    void SetResult(int code) { result = code; }
    ftpWorkerMsg* GetJob() const { return job; }
    const FtpReplyLog& GetReplies() const { return replies; }
    bool IsSetUp() const { return isSetUp; }
    FtpCurlInfo* GetCurlInfo() const { return curlInfo; }

    // libcurl callbacks.
    static int ProgressCallback(void* command, curl_off_t downloadTotal, curl_off_t downloaded,
                                curl_off_t uploadTotal, curl_off_t uploaded);
    static size_t HeaderCallback(char* data, size_t size, size_t count, void* replies);
    static size_t fileWrite(char* data, size_t size, size_t count, void* sink);
    static size_t bufferWrite(char* data, size_t size, size_t count, void* buffer);
    static size_t nullWrite(char* data, size_t size, size_t count, void* context);
    static size_t bufferRead(char* destination, size_t size, size_t count, void* cursor);

    // URL helpers.
    static wxString BuildEscapedUrl(const wxString& url);
    static wxString EscapeUrlPath(const wxString& text);
    static wxString EscapeUrlUserInfo(const wxString& text);
    static bool HasOption(const wxString& text, const wxString& word);

    // Decodes a memory block from the system code page into text (empty
    // when nothing was received), then frees its data.
    static void TakeText(ReceiveBuffer* block, wxString& text);
    // Gives the job a new empty memory block (freeing an old one).
    static ReceiveBuffer* NewJobBuffer(ftpWorkerMsg* job);
    // A file holding certificate authorities that libcurl trusts besides the
    // system's (empty: the system's only). For servers with their own
    // authority, such as test servers.
    static void SetCertificateAuthorityFile(const wxString& path);
    // How long a transfer may go without a byte before it ends with a
    // time-out (60 seconds; tests of a stalling server set less).
    static void SetStallLimitSeconds(long seconds);
    // The host (lower case) and port a job's URL names; the protocol's
    // usual port when the URL gives none.
    static void ServerOf(const wxString& url, int protocol, wxString& host, long& port);
    // True for the protocols served over HTTP (5 and 6).
    static bool IsHttpProtocol(int protocol) { return protocol == 5 || protocol == 6; }
    // True for FTP over TLS, implicit or explicit.
    static bool IsFtpsProtocol(int protocol);
    // Failures after which the server is not reachable for a clean-up either.
    static bool IsConnectionFailure(int code);
    // Whether a failure with libcurl's code (and its text) means that the
    // connection to the server broke off or could not be made again.
    static bool IsLostConnection(int code, const wxString& libraryText);
    // The name a file is uploaded under before it replaces the target.
    static wxString UploadTempName(const wxString& remoteName);
    // Whether a file name (without folder) is the temporary name of some
    // upload, so that a part left by an interrupted run can be recognised
    // and removed.
    static bool IsUploadTempName(const wxString& fileName);

protected:
    // The handle, through the holder (creates it on first use).
    CURL* Handle() { return curlInfo->GetHandle(); }
    // Appends a quote command, converted to the system code page.
    void AppendQuote(const wxString& command);
    void FreeQuotes();
    // Performs the transfer into result and returns it.
    int Perform();
    // Performs a download; over FTP and FTPS a data connection that the
    // server closed before any data is tried once more so that the server's
    // reply is read (see the definition). Not for resumed transfers.
    int PerformDownload(bool resuming);
    // Performs a name listing of the job's folder with the quote commands
    // after it (how the commands that only send quotes reach the server);
    // the listing goes through the write function into a new job buffer.
    int PerformPostQuotes(curl_write_callback writeFunction);
    // The quote commands after a request without body on the job's folder
    // (no listing), for servers that refuse name listings.
    int PerformQuotesWithoutListing();
    // Whether the last transfer was a name listing that the server refused
    // for want of an argument.
    bool NameListRefused() const { return ListingRefused(); }
    // Sets up the deletion of a name of the job's folder: over HTTP a
    // WebDAV DELETE of its address, otherwise the quote commands after a
    // request without body on the folder.
    void SetDeleteRequest(const wxString& name);
    // Where the body of an answer goes. Over HTTP the body of an error
    // answer (a status of 400 or more) never reaches the sink: the page of
    // a 404 is no downloaded file or listing.
    void SetWriteSink(curl_write_callback function, void* data);
    // Sets CURLOPT_URL from a text (converted to the code page); the bytes
    // are kept until the next call.
    void SetUrl(const wxString& url);
    // libcurl's text for the last error, read as UTF-8.
    wxString ErrorText() const;
    // The HTTP status of the last transfer, 0 when none.
    long HttpStatus();
    // WebDAV: PROPFIND with depth ("0" the resource, "1" with its members)
    // on the handle's address, asking with body (a propfind document); the
    // answer goes to received. The handle asks with GET again afterwards.
    int PerformPropfind(const char* depth, const char* body, ReceiveBuffer& received);
    // WebDAV: MOVE of a name of the job's folder to another, replacing what
    // is there ("Overwrite: T"); the result.
    int PerformMove(const wxString& from, const wxString& to);
    // CURLOPT_SSLVERSION for an FTPS server: TLS 1.2 at most, unless the
    // server refused it before.
    long TlsVersionFor(const wxString& url) const;
    // Deletes a file of the job's folder on this handle (best effort).
    bool DeleteRemote(const wxString& name);
    // The remote file a cancelled or failed transfer of this command leaves
    // behind and that is to be removed; empty when there is none.
    virtual wxString PartialRemoteName() const { return wxString(); }
    // Quote commands that rename from to to.
    void AppendRenameQuotes(const wxString& from, const wxString& to);
    // Quote commands that move an uploaded temporary file over the target;
    // with byDelete the target is deleted first (for servers that refuse to
    // rename over an existing file).
    void AppendReplaceQuotes(const wxString& tempName, const wxString& targetName, bool byDelete);
    // After an upload whose replacing rename the server refused: rename the
    // temporary file to a second temporary name (a server that renames
    // nothing stops there, the target untouched), then delete the target and
    // rename the file over it. Returns the result; a failure after the first
    // rename marks the job's live file as at risk.
    int ReplaceByDelete(const wxString& tempName);
    // Runs the quote commands of the list on the job's folder, transferring
    // nothing. Returns the result.
    int PerformQuotes();
    // Whether the last transfer failed because the connection broke off or
    // could not be made: nothing the server refused. Nothing more is sent
    // for the job after it (no clean-up, no second way): what the server
    // did with the last command is unknown, and it may not be there.
    bool ConnectionWentAway() const;
    // After a failed transfer whose quote commands rename the uploaded file
    // over its target, broken off (a lost connection, a stall, a cancel):
    // whether that rename may have gone out, so that the server may have
    // begun to replace the target (some remove it first, then rename). Over
    // SFTP the rename is the only quote command after the transfer, and it
    // follows the whole body without a word from the server in between: a
    // failed quote command is the rename, and a stall or a cancel after the
    // whole body may have met it. An FTP server that took RNFR (350) was
    // sent RNTO. wholeBodySent: every byte of the upload went out.
    bool ReplacingRenameSent(bool wholeBodySent) const;
    // What an SFTP server answered to a quote command it refused, in
    // libcurl's name of the status ("Permission denied"); empty when the
    // last transfer was no such refusal (over FTP the reply says it).
    wxString SftpRefusal() const;
    // The URL of a name inside the job's folder, escaped.
    wxString NameUrl(const wxString& name) const;
    // Whether the last transfer was an FTP listing (LIST, NLST or MLSD)
    // that the server refused as a command it does not take (500, 501, 502
    // or 504 instead of a listing).
    bool ListingRefused() const;
    // Whether the FTP server of a URL lists by MLSD: it refused LIST and
    // took MLSD (RememberListing). Kept for the program's run, for every
    // connection to that server.
    static bool ListsByMachine(const wxString& url, int protocol);
    static void RememberListing(const wxString& url, int protocol, bool machine);

    curl_slist* quoteList = nullptr;
    FtpCurlInfo* curlInfo;
    ftpWorkerMsg* job = nullptr;
    int result = 0;
    wxString sftpPath;
    FtpFileSink fileSink;
    bool isSetUp = false;
    wxLongLong lastProgress = -1;  // -1: no progress event posted yet
    void* mustEndData = nullptr;
    FtpReplyLog replies;
    char errorBuffer[CURL_ERROR_SIZE + 1];
    bool sftpQuotes = false;  // the quote builder: SFTP or FTP
    wxStopWatch timer;
    FtpMustEndCallback mustEndCallback = nullptr;
    int listResult = 0;  // libcurl's result of the last ListFolder
    // A rename of this command's upload over its target went out and got no
    // answer (the connection broke off, or the transfer was cancelled or
    // ended meanwhile): the server may still carry it out, so the uploaded
    // file is no part to remove.
    bool renameUnanswered = false;
    std::string urlBytes;
    std::string proxyBytes;

private:
    static std::atomic<long>& StallLimitSeconds();
    // Whether the transfer of this Perform has moved no byte (both ways
    // together: moved) for the stall limit; over SFTP only, see Setup.
    bool StandsStill(curl_off_t moved);
    // Before libcurl ends the transfer at the progress callback's word.
    void BeforeAbort();
    // One run of the handle's transfer: libcurl's result, an end for
    // standing still told as the time-out it is.
    CURLcode PerformOnce();
    static size_t GatedWrite(char* data, size_t size, size_t count, void* command);

    curl_write_callback sinkFunction = nullptr;
    void* sinkData = nullptr;
    long stallLimitMs = 0;          // 0: libcurl's own check only
    curl_off_t stillBytes = -1;     // the bytes moved when last seen to change
    int64_t stillSinceMs = 0;       // since when they have not changed (steady clock)
    bool stoodStill = false;        // the last Perform was ended as stalled
    // The last Perform's SFTP command failed because the session ended under
    // it (libcurl tells that as a refusal: see FtpCurlInfo::LastConnectionEnded).
    bool sessionEnded = false;
};

}  // namespace vostrell
