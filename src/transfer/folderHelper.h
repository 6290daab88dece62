// Directory entries and the listing parsers of the transfer engine.
//
// FolderEntry is one entry of a folder listing: a file, a folder or a link
// with its name, size, date, owner, group and permission text. Remote
// entries come from a server's listing (FolderHelper below); local entries
// come from the disk (FilesHelper, filesHelper.h) and carry three local file
// operations (rename, new folder, delete).
//
// FolderHelper reads the reply of an FTP LIST command (Unix long listings
// with or without the group column, Windows/IIS listings with "<DIR>"), the
// machine listing of MLSD (MlsdListing.h) and
// the folder index pages of web servers (Apache with icons or as a table,
// lighttpd, nginx-style bare links) into entries, line by line through a
// fixed table of regular expressions.
#pragma once

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace vostrell {

class LineExpression;
class ftpWorkerMsg;

// True when a name given by a server (a listing, an index page, a listing
// text) may be joined to a folder as one component: not empty, not "." or
// "..", and holding neither "/" nor "\" (so it is not absolute either). A
// hostile listing must not make the engine write, list or delete outside
// the folder it works on.
bool IsSafeEntryName(const wxString& name);
// True when a relative path made of "/"-separated components may be joined
// to a folder or used as a zip entry name: not absolute, and every component
// passes IsSafeEntryName.
bool IsSafeRelativePath(const wxString& path);
// The name a web server's index page means by a link target: character
// references (such as "&amp;") and percent escapes decoded, the escaped bytes
// read as UTF-8 (Windows-1252 where they are not valid UTF-8). So
// "menu%20card.txt" is the file "menu card.txt", which the URL builder
// escapes again, once, when the file is fetched.
wxString DecodeIndexLink(const wxString& link);

class FolderEntry {
public:
    // What GetSize answers when the size is not known (the toolkit's
    // invalid size).
    static const uint64_t UNKNOWN_SIZE;

    FolderEntry();

    // A remote entry as a listing gave it: the name text (for a link the
    // name, the arrow and the target) is kept exactly as listed.
    void SetListedName(const wxString& name, wxPathFormat format);
    // A local file, or a local folder (a folder path without file name).
    void SetLocalFile(const wxString& fullPath);
    void SetLocalFolder(const wxString& folderPath);

    // The size in bytes as the listing or the disk gave it; marks it known.
    void SetSize(uint64_t bytes);
    bool IsSizeKnown() const { return sizeKnown; }

    bool IsDir() const;
    bool IsLink(bool checkExtension) const;
    // displayName when set; for a link the whole listed text; otherwise the
    // entry's own name.
    wxString GetName() const;
    void SetName(const wxString& name);
    // 0 for a folder; the known size; for a local entry without one the
    // size on disk; otherwise UNKNOWN_SIZE.
    uint64_t GetSize() const;
    wxString GetSizeText() const;
    wxString GetTimeText() const;
    // Style 1 "%x", 2 "%m/%d/%Y", 3 "%d/%m/%Y", 4 "%d-%m-%Y", 5 "%b %d, %Y",
    // anything else "%Y-%m-%d"; empty without a date.
    wxString GetDateText(int style) const;
    wxString GetLinkTarget() const;
    // The link's own name (the text before its arrow), by which a link is
    // deleted; empty for no link or a link text without arrow.
    wxString getLinkToDelete() const;

    // Local file operations.
    bool rename(const wxString& newName);
    bool newfolder(const wxString& name);
    bool del();

    // The whole path text of the entry in Unix syntax.
    wxString GetUnixPathText() const;
    bool IsRemote() const { return !listedName.empty(); }

    wxFileName fileName;
    wxDateTime modified;  // noDate when no date is known
    wxString owner;
    wxString group;
    wxString permissions;  // empty for local entries
    uint64_t size = 0;
    wxString displayName;
    wxDateTime noDate;
    wxString extra;

private:
    bool sizeKnown = false;
    wxString listedName;  // the name text of a remote entry, as listed
};

// The owning list in which listings are handed over; index order is
// listing order, and every operation copies entries.
class FolderEntryList {
public:
    void Add(const FolderEntry& entry, size_t copies = 1);
    void Insert(const FolderEntry& entry, size_t index, size_t copies = 1);
    void Append(const FolderEntryList& other);
    void RemoveAt(size_t index, size_t count = 1);
    void Clear() { m_entries.clear(); }
    size_t GetCount() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    FolderEntry& Item(size_t index) { return m_entries.at(index); }
    const FolderEntry& Item(size_t index) const { return m_entries.at(index); }
    FolderEntry& operator[](size_t index) { return m_entries.at(index); }
    const FolderEntry& operator[](size_t index) const { return m_entries.at(index); }
    std::vector<FolderEntry>::iterator begin() { return m_entries.begin(); }
    std::vector<FolderEntry>::iterator end() { return m_entries.end(); }
    std::vector<FolderEntry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<FolderEntry>::const_iterator end() const { return m_entries.end(); }

private:
    std::vector<FolderEntry> m_entries;
};

// Copies text to out and removes every leading "../" from it; returns how
// many were removed.
int StripParentSteps(const wxString& text, wxString& out);

// Slots of the expression table; the number is the one that "Can't create
// RE number: %d!" gives.
enum FolderHelperSlot {
    RX_EMPTY_LINE = 0,
    RX_LINUX = 1,
    RX_WINDOWS = 2,
    RX_HTML_NO_SPACE = 3,
    RX_HTMLTABLE = 4,
    RX_LIGHTTPD = 5,
    RX_HTML = 6,
    RX_APACHEIMGLINK = 7,
    RX_SIMPLELINK = 8,
    RX_LINUX_NO_GROUP = 9,
    // rclone's index page: a table whose rows spread over several lines
    // (read as one line each), the size and an ISO date in cells after the
    // name's link.
    RX_RCLONE = 10,
    RX_SLOT_COUNT = 12,
};

class FolderHelper {
public:
    // Called with the whole listing when parseFtp met unreadable lines or
    // parseHttp found nothing; the result is not used.
    typedef bool (*UnparsedCallback)(const wxString& text, void* data);

    static FolderHelper* GetInstance();
    // Forgets the single instance without deleting it.
    static void ResetInstance();
    ~FolderHelper();

    bool prepRegExp(int slot);
    // Fills entries from an FTP LIST or MLSD reply; true when no line was left
    // unread (a "total" first line and a cut-off last line are no fault).
    bool parseFtp(const wxString& listing, FolderEntryList& entries);
    // Fills entries from a web server's folder index page; true when some
    // entry was found or the page was empty.
    // An index page, or a WebDAV listing (the answer to PROPFIND).
    bool parseHttp(const wxString& page, FolderEntryList& entries);
    static bool IsMultistatus(const wxString& page);
    static bool ParseMultistatus(const wxString& page, FolderEntryList& entries);

    // Looks for the job's remoteName in an FTP listing (see the job's
    // conflictResult, remoteTime and fileSize).
    bool GetEntryInfo(ftpWorkerMsg* job, const wxString& listing, bool updateJob,
                      uint32_t* sizeOut = nullptr, wxDateTime* timeOut = nullptr);
    bool GetEntrySize(const wxString& name, const wxString& listing, uint32_t* sizeOut = nullptr);
    // Every entry of an FTP listing as a record of the tab-separated listing
    // text (filesHelper.h), its name after prefix.
    wxString ListingToText(const wxString& listing, const wxString& prefix);
    void SetUnparsedCallback(UnparsedCallback callback, void* data);

    // When false, names beginning with "." are left out of Unix listings
    // with a group column.
    bool showHidden = false;

    // For tests: the date that "current year" and "current month" of Unix
    // listings refer to (invalid: now), and a replacement expression text.
    void SetReferenceDate(const wxDateTime& date) { m_referenceDate = date; }
    void SetPatternText(int slot, const wxString& text);

private:
    FolderHelper();
    FolderHelper(const FolderHelper&) = delete;
    FolderHelper& operator=(const FolderHelper&) = delete;

    bool Matches(int slot, const wxString& line);
    wxString Group(int slot, const wxString& line, size_t index) const;
    bool ReadUnixLine(int slot, const wxString& line, FolderEntry& entry);
    void ReadWindowsLine(const wxString& line, FolderEntry& entry);
    bool ReadHttpLine(int slot, const wxString& line, FolderEntry& entry);
    bool ParseFtpLocked(const wxString& listing, FolderEntryList& entries);

    std::map<wxString, int> monthIndex;
    wxString patterns[RX_SLOT_COUNT];
    LineExpression* compiled[RX_SLOT_COUNT];
    UnparsedCallback unparsedCallback = nullptr;
    void* unparsedData = nullptr;
    wxDateTime m_referenceDate;
    // A compiled expression keeps its last match inside, and the zip thread
    // parses beside the worker thread: one parse at a time.
    std::recursive_mutex m_parseLock;
};

}  // namespace vostrell
