#include "transfer/folderHelper.h"

#include "foundation/Trace.h"
#include "transfer/FtpWorkerMessages.h"
#include "transfer/LineExpression.h"
#include "transfer/MlsdListing.h"
#include "transfer/ReceiveBuffer.h"
#include "transfer/TracePause.h"
#include "transfer/filesHelper.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stopwatch.h>
#include <wx/tokenzr.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <new>
#include <vector>

namespace vostrell {

namespace {

const wchar_t kSource[] = L"..\\folderHelper";

void Log(const wchar_t* name, int level, const wxString& text) {
    VTRACE_LOG(kSource, name, level, text);
}

// The expression table. The texts are those of the engine's design, read by
// LineExpression, which matches in time linear in the line: a server writes
// the lines, and a backtracking engine took seconds on one long line of an
// index page (quadratic in its length) while every worker waited for the
// parse lock. It picks the captures a backtracking engine picks, and its
// classes know Unicode, so a line naming "grüße.txt" matches as an ASCII
// one does. One text differs in form but not in meaning: the owner column of
// the no-group Unix form was "([ [:graph:])(._-]+)*", a repeated group of a
// repeated class; "( ... *)" accepts the same texts and captures the same
// owner.
//
// One expression is mended: Apache's table index writes its size column
// right-aligned in four characters ("  7 ", " 12K", "4.7G", "118K"), and the
// table form demanded white space before the size, so every file of 1 kB or
// more fell out of the listing. It takes "[[:space:]]*" there now.
const wchar_t* const kPatterns[RX_SLOT_COUNT] = {
    // 0: empty line
    L"^\\s*$",
    // 1: RX_LINUX
    L"([-rwxdtsStTl]{10})\\s+(\\d+)\\s+([^\\s]+)\\s+([^\\s]+)\\s+(\\d+)\\s+([\\w]{3})\\s+(\\d{1,4})"
    L"\\s+([\\d:]+)\\s+(.+?)\\s*$",
    // 2: RX_WINDOWS
    L"([0-9/-]+)[[:space:]]+([0-9:APM]+)[[:space:]]+([<DIR>0-9,.]+)[[:space:]]+([ [:graph:]]+)"
    L"[[:space:]]*",
    // 3: RX_HTML
    L"[<img]{4}[[:space:]]+[src=\"]{5}[ [:graph:]]+[\"]{1}[[:space:]]+[alt=\"]{5}([ [:graph:]]+)"
    L"[\"/>]+[[:space:]]*[<a]{2}[[:space:]]+[href=\"]{6}([ [:graph:]]+)[[:space:]]*[\">]{2}"
    L"[ [:graph:]]+[[:space:]]*[</a>]{4}[[:space:]]+([0-9/-]+[[:alnum:]_]+[0-9/-]+)[[:space:]]+"
    L"([0-9:]+)[[:space:]]+([0-9.,-]+)",
    // 4: RX_HTMLTABLE
    L"[ [:graph:]]+[[:space:]]*[<img]{4}[[:space:]]+[src=\"]{5}[ [:graph:]]+[\"]{1}[[:space:]]+"
    L"[alt=\"]{3}([ [:graph:]]+)[\"/>]+[</td>]{9}[<a]{2}[[:space:]]+[href=\"]{6}([ [:graph:]]+)"
    L"[[:space:]]*[\">]{2}[ [:graph:]]+[[:space:]]*[</a>]{4}[</td>align\"rightlefcn= ]{23}"
    L"([0-9/-]+[[:alnum:]_]+[0-9/-]+)[[:space:]]+([0-9:]+)[[:space:]]+"
    L"[</td>align\"rightlefcn= ]{23}[[:space:]]*([0-9.,-]+)",
    // 5: RX_LIGHTTPD
    L"[ [:graph:]]+[[:space:]]*[<a]{2}[[:space:]]+[href=\"]{6}([ [:graph:]]+[[:space:]]*)[\">]{2}"
    L"[ [:graph:]]+[[:space:]]*[</a>][</td> clas=\"m]{19}([0-9/-]+[[:alnum:]_]+[0-9/-]+)"
    L"[[:space:]]+([0-9:]+)[</td> clas=\"]{19}([0-9.,-]+)[ [:graph:]]+[[:space:]]*"
    L"[</td> clas=\"]{19}([ [:graph:]]+)[[:space:]]*[</tdr>]{10}",
    // 6: RX_HTML
    L"[<img]{4}[[:space:]]+[src=\"]{5}[ [:graph:]]+[\"]{1}[[:space:]]+[alt=\"]{5}([ [:graph:]]{6})"
    L"[[:space:]]+[ [:graph:]]+[[:space:]]*[\"/>]+[[:space:]]*[<a]{2}[[:space:]]+[href=\"]{6}"
    L"([ [:graph:]]+)[[:space:]]*[\">]{2}[ [:graph:]]+[[:space:]]*[</aA>]{4}[[:space:]]+"
    L"([0-9/-]+[[:alnum:]_]+[0-9/-]+)[[:space:]]+([0-9:]+)[[:space:]]+([0-9.,-]+)",
    // 7: RX_APACHEIMGLINK
    L"[<a]{2}[[:space:]]+[href=\"]{6}([ [:graph:]]+)[[:space:]]*[\">]{2}[<img]{4}[[:space:]]+"
    L"[src=\"]{5}[ [:graph:]]+[\"]{1}[[:space:]]+[alt=\"]{5}([ [:graph:]]{5})[\"/>]+[</a>]{4}"
    L"[[:space:]][<a]{2}[[:space:]]+[href=\"]{6}[ [:graph:]]+[[:space:]]*[\">]{2}[ [:graph:]]+"
    L"[[:space:]]*[</a>]{4}[[:space:]]+([0-9/-]+[[:alnum:]_]+[0-9/-]+)[[:space:]]+([0-9:]+)"
    L"[[:space:]]+([0-9.,-]+)",
    // 8: RX_SIMPLELINK
    L"[<a]{2}[[:space:]]+[href=\"]{6}([ [:graph:]]+)[[:space:]]*[\">]{2}[ [:graph:]]+[[:space:]]*"
    L"[</a>]{4}[[:space:]]+([0-9/-]+[[:alnum:]_]+[0-9/-]+)[[:space:]]+([0-9:]+)[[:space:]]+"
    L"([0-9.,-]+)",
    // 9: RX_LINUX_NO_GROUP
    L"([-rwxdtsStTl]{10})[[:space:]]+([0-9]+)[[:space:]]+([ [:graph:])(._-]*)[[:space:]]+([0-9]+)"
    L"[[:space:]]+([[:alnum:]_]{3})[[:space:]]+([0-9]{1,4})[[:space:]]+([0-9:]+)[[:space:]]+"
    L"([ [:graph:])(./_-]+)[[:space:]]*",
    // 10: RX_RCLONE (a whole table row): link, size in bytes (-1 for a
    // folder), date and time
    L"<span[[:space:]]+class=\"name\"><a[[:space:]]+href=\"([^\"]+)\">[^<]*</a></span>.*?"
    L"<td[[:space:]]+data-order=\"(-?[0-9]+)\">.*?<time[[:space:]]+datetime=\"([0-9]{4}-[0-9]{2}-[0-9]{2})"
    L"[[:space:]]+([0-9:]+)",
    L"",
};

// Every expression matches case-insensitively; "." and the anchors treat a
// line break as the end of a line.
const bool kIgnoreCase = true;

const wxChar* SlotName(int slot) {
    switch (slot) {
        case RX_LINUX: return wxT("RX_LINUX");
        case RX_WINDOWS: return wxT("RX_WINDOWS");
        case RX_HTML_NO_SPACE:
        case RX_HTML: return wxT("RX_HTML");
        case RX_HTMLTABLE: return wxT("RX_HTMLTABLE");
        case RX_LIGHTTPD: return wxT("RX_LIGHTTPD");
        case RX_APACHEIMGLINK: return wxT("RX_APACHEIMGLINK");
        case RX_SIMPLELINK: return wxT("RX_SIMPLELINK");
        case RX_LINUX_NO_GROUP: return wxT("RX_LINUX_NO_GROUP");
        case RX_RCLONE: return wxT("RX_RCLONE");
        default: return wxT("");
    }
}

const wxChar kFolderPermissions[] = wxT("d---------");
const wxChar kFilePermissions[] = wxT("----------");

// The pieces of a text split at line feeds, empty pieces dropped.
std::vector<wxString> SplitLines(const wxString& text) {
    std::vector<wxString> lines;
    wxStringTokenizer tokens(text, wxT("\n"), wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens()) lines.push_back(tokens.GetNextToken());
    return lines;
}

// The lines of an index page, a table row that spreads over several lines
// (rclone's) joined into one, so that the row's cells are read together.
// Rows written on one line stay as they are; a row that never ends is not
// joined beyond a few dozen lines.
std::vector<wxString> JoinTableRows(const std::vector<wxString>& lines) {
    const size_t kMostRowLines = 64;
    std::vector<wxString> joined;
    joined.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const wxString lower = lines[i].Lower();
        const int open = lower.Find(wxT("<tr"));
        if (open == wxNOT_FOUND || lower.Find(wxT("</tr>")) != wxNOT_FOUND ||
            (lower.length() > static_cast<size_t>(open) + 3 && lower[open + 3] != ' ' && lower[open + 3] != '>')) {
            joined.push_back(lines[i]);
            continue;
        }
        wxString row = lines[i];
        size_t j = i + 1;
        for (; j < lines.size() && j - i < kMostRowLines; ++j) {
            row << wxT(" ") << wxString(lines[j]).Trim(false);
            if (lines[j].Lower().Find(wxT("</tr>")) != wxNOT_FOUND) break;
        }
        if (j < lines.size() && j - i < kMostRowLines) {
            joined.push_back(row);
            i = j;
        } else {
            joined.push_back(lines[i]);
        }
    }
    return joined;
}

// The leading decimal digits of a text as a 64-bit number; digit-group
// separators ("," and ".") between digits are skipped when allowed. False
// when there is no digit or the number does not fit.
bool ReadLeadingNumber(const wxString& text, bool skipSeparators, uint64_t& value) {
    value = 0;
    bool any = false;
    for (wxUniChar c : text) {
        if (c >= '0' && c <= '9') {
            const uint64_t digit = static_cast<uint64_t>(c.GetValue() - '0');
            if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return false;
            value = value * 10 + digit;
            any = true;
        } else if (skipSeparators && any && (c == ',' || c == '.')) {
            continue;
        } else {
            break;
        }
    }
    return any;
}

long ToLong(const wxString& text) {
    long value = 0;
    if (!text.ToLong(&value)) {
        // reading stops at the first character that is not a digit
        value = 0;
        for (wxUniChar c : text) {
            if (c < '0' || c > '9') break;
            value = value * 10 + (c.GetValue() - '0');
            if (value > 100000) break;
        }
    }
    return value;
}

// A date read with the toolkit's free-form parser, then a time read into
// it. Nothing is changed when the date does not read.
bool ReadDateAndTime(const wxString& dateText, const wxString& timeText, bool fixShortYear,
                     wxDateTime& out) {
    wxDateTime date(static_cast<time_t>(0));
    wxString::const_iterator end = dateText.begin();
    wxLogNull quiet;
    if (!date.ParseDate(dateText, &end) || !date.IsValid()) return false;
    date.ResetTime();
    if (fixShortYear) {
        const int year = date.GetYear();
        if (year < 50)
            date.SetYear(year + 2000);
        else if (year < 100)
            date.SetYear(year + 1900);
    }
    wxDateTime withTime = date;
    wxString::const_iterator timeEnd = timeText.begin();
    if (withTime.ParseTime(timeText, &timeEnd) && withTime.IsValid()) date = withTime;
    out = date;
    return true;
}

bool IsSymlink(const wxString& path) {
    struct stat info;
    return lstat(path.fn_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool ExistsAny(const wxString& path) {
    struct stat info;
    return lstat(path.fn_str(), &info) == 0;
}

// Deletable in the sense of a read-only attribute: a file or folder that
// has no write permission for anybody is kept, whoever runs the program;
// otherwise the caller must have write access to it.
bool IsWritableForDelete(const wxString& path) {
    struct stat info;
    if (lstat(path.fn_str(), &info) != 0) return false;
    if (S_ISLNK(info.st_mode)) return true;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return access(path.fn_str(), W_OK) == 0;
}

bool RenamePath(const wxString& from, const wxString& to) {
    if (ExistsAny(to)) return false;
    return ::rename(from.fn_str(), to.fn_str()) == 0;
}

wxString FolderPathText(const wxFileName& folder) {
    return folder.GetPath(wxPATH_GET_VOLUME);
}

}  // namespace

// ---------------------------------------------------------------------------
// Names from servers

bool IsSafeEntryName(const wxString& name) {
    if (name.empty() || name == wxT(".") || name == wxT("..")) return false;
    if (name.Find('/') != wxNOT_FOUND || name.Find('\\') != wxNOT_FOUND) return false;
    // a drive letter ("C:") would make a Windows path absolute
    if (name.length() >= 2 && name[1] == ':' && wxIsalpha(name[0])) return false;
    // control characters (a line feed, a NUL) have no place in a name
    for (wxUniChar c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool IsSafeRelativePath(const wxString& path) {
    if (path.empty() || path[0] == '/' || path.Find('\\') != wxNOT_FOUND) return false;
    wxStringTokenizer parts(path, wxT("/"), wxTOKEN_RET_EMPTY_ALL);
    while (parts.HasMoreTokens())
        if (!IsSafeEntryName(parts.GetNextToken())) return false;
    return true;
}

// ---------------------------------------------------------------------------
// FolderEntry

const uint64_t FolderEntry::UNKNOWN_SIZE = std::numeric_limits<uint64_t>::max();

FolderEntry::FolderEntry()
    : modified(static_cast<time_t>(0)), noDate(static_cast<time_t>(0)) {}

void FolderEntry::SetListedName(const wxString& name, wxPathFormat format) {
    listedName = name;
    fileName.Assign(name, format);
}

void FolderEntry::SetLocalFile(const wxString& fullPath) {
    listedName.clear();
    fileName.Assign(fullPath);
}

void FolderEntry::SetLocalFolder(const wxString& folderPath) {
    listedName.clear();
    fileName.AssignDir(folderPath);
}

void FolderEntry::SetSize(uint64_t bytes) {
    size = bytes;
    sizeKnown = true;
}

wxString FolderEntry::GetUnixPathText() const {
    if (IsRemote()) return listedName;
    return fileName.GetFullPath(wxPATH_UNIX);
}

bool FolderEntry::IsDir() const {
    if (!permissions.empty()) return permissions[0] == 'd';
    return fileName.GetName().empty() && !fileName.HasExt();
}

bool FolderEntry::IsLink(bool checkExtension) const {
    if (!permissions.empty()) return permissions[0] == 'l';
    return checkExtension && fileName.GetExt() == wxT("lnk");
}

wxString FolderEntry::GetName() const {
    if (!displayName.empty()) return displayName;
    if (!permissions.empty() && permissions[0] == 'l') return GetUnixPathText();
    if (IsRemote()) return listedName;
    return fileName.GetFullName();
}

void FolderEntry::SetName(const wxString& name) { displayName = name; }

uint64_t FolderEntry::GetSize() const {
    if (IsDir()) return 0;
    // A listed size of 0 is an empty file, not an unknown size.
    if (sizeKnown || size != 0) return size;
    // Only a local entry may ask the disk; a remote entry's name says
    // nothing about a local file.
    if (!IsRemote()) {
        const wxString path = fileName.GetFullPath();
        if (!path.empty() && wxFileName::FileExists(path)) {
            const wxULongLong onDisk = wxFileName::GetSize(path);
            if (onDisk != wxInvalidSize) return onDisk.GetValue();
        }
    }
    return UNKNOWN_SIZE;
}

wxString FolderEntry::GetSizeText() const {
    if (IsDir()) return wxString();
    const uint64_t bytes = GetSize();
    if (bytes == UNKNOWN_SIZE) return _("0 B");
    const double kilo = 1024.0;
    if (bytes < 1024) return wxString::Format(_("%s B"), wxString::Format(wxT("%llu"),
                                                                           static_cast<unsigned long long>(bytes)));
    const double value = static_cast<double>(bytes);
    if (value < kilo * kilo) return wxString::Format(_("%.*f kB"), 1, value / kilo);
    if (value < kilo * kilo * kilo) return wxString::Format(_("%.*f MB"), 1, value / (kilo * kilo));
    if (value < kilo * kilo * kilo * kilo)
        return wxString::Format(_("%.*f GB"), 1, value / (kilo * kilo * kilo));
    return wxString::Format(_("%.*f TB"), 1, value / (kilo * kilo * kilo * kilo));
}

wxString FolderEntry::GetTimeText() const {
    if (!modified.IsValid() || modified == noDate) return wxString();
    return modified.Format(wxT("%H:%M"));
}

wxString FolderEntry::GetDateText(int style) const {
    if (!modified.IsValid() || modified == noDate) return wxString();
    switch (style) {
        case 1: return modified.Format(wxT("%x"));
        case 2: return modified.Format(wxT("%m/%d/%Y"));
        case 3: return modified.Format(wxT("%d/%m/%Y"));
        case 4: return modified.Format(wxT("%d-%m-%Y"));
        case 5: return modified.Format(wxT("%b %d, %Y"));
        default: return modified.Format(wxT("%Y-%m-%d"));
    }
}

wxString FolderEntry::GetLinkTarget() const {
    if (!IsLink(true)) return wxString();
    const wxString text = GetUnixPathText();
    const int arrow = text.Find(wxT("-> "));
    if (arrow == wxNOT_FOUND) return wxString();
    wxString target = text.Mid(arrow + 3);
    if (target.StartsWith(wxT("./"))) target = target.AfterFirst('/');
    return target;
}

wxString FolderEntry::getLinkToDelete() const {
    if (!IsLink(true)) return wxString();
    const wxString text = GetUnixPathText();
    const int arrow = text.Find(wxT("-> "));
    if (arrow == wxNOT_FOUND) {
        Log(L"FolderEntry::getLinkToDelete", TS_WARNING,
            wxString::Format(wxT("No -> found in the link: %s"), text));
        return wxString();
    }
    wxString name = text.Left(arrow);
    name.Trim(true).Trim(false);
    return name;
}

bool FolderEntry::rename(const wxString& newName) {
    const wchar_t* const trace = L"FolderEntry::rename";
    if (!IsSafeEntryName(newName)) {
        Log(trace, TS_WARNING,
            wxString::Format(wxT("Refused to rename %s to the name \"%s\"."), fileName.GetFullPath(),
                             newName));
        return false;
    }
    if (IsDir()) {
        wxString current = displayName;
        if (current.empty() && fileName.GetDirCount() > 0) current = fileName.GetDirs().Last();
        Log(trace, TS_MESSAGE,
            wxString::Format(wxT("Renaming folder from %s to %s"), current, newName));
        TracePause pause;
        if (fileName.GetDirCount() == 0) return false;
        wxFileName target = fileName;
        target.RemoveLastDir();
        target.AppendDir(newName);
        if (newName.IsSameAs(current, false)) {
            // A change of letter case only: go through a free temporary name.
            wxString temporary = current;
            wxFileName moved;
            do {
                temporary += wxT("tbTemp");
                moved = fileName;
                moved.RemoveLastDir();
                moved.AppendDir(temporary);
            } while (ExistsAny(FolderPathText(moved)));
            if (!RenamePath(FolderPathText(fileName), FolderPathText(moved))) return false;
            fileName = moved;
        }
        if (ExistsAny(FolderPathText(target))) return false;
        if (!RenamePath(FolderPathText(fileName), FolderPathText(target))) return false;
        displayName = newName;
        fileName = target;
        return true;
    }

    Log(trace, TS_MESSAGE,
        wxString::Format(wxT("Renaming folder from %s to %s"), fileName.GetFullPath(), newName));
    TracePause pause;
    wxFileName target = fileName;
    target.SetFullName(newName);
    if (fileName.GetFullName().IsSameAs(newName, false)) {
        wxFileName moved = fileName;
        do {
            moved.SetFullName(moved.GetFullName() + wxT("tbTEMP"));
        } while (ExistsAny(moved.GetFullPath()));
        if (!RenamePath(fileName.GetFullPath(), moved.GetFullPath())) return false;
        fileName = moved;
    }
    if (ExistsAny(target.GetFullPath())) return false;
    pause.Resume();
    if (!RenamePath(fileName.GetFullPath(), target.GetFullPath())) return false;
    fileName = target;
    return true;
}

bool FolderEntry::newfolder(const wxString& name) {
    const wchar_t* const trace = L"FolderEntry::newfolder";
    const wxString base = name.empty() ? wxString(_("New folder")) : name;
    if (!IsSafeEntryName(base)) {
        Log(trace, TS_WARNING, wxString::Format(wxT("Refused to create the folder \"%s\"."), base));
        return false;
    }
    Log(trace, TS_MESSAGE, wxString::Format(wxT("Deleting folder %s"), base));
    const wxFileName parent = wxFileName::DirName(displayName);
    wxString candidate = base;
    for (int counter = 1;; ++counter) {
        wxFileName probe = parent;
        probe.AppendDir(candidate);
        if (!ExistsAny(FolderPathText(probe))) break;
        candidate = wxString::Format(wxT("%s %d"), base, counter);
    }
    wxFileName created = parent;
    created.AppendDir(candidate);
    displayName = candidate;
    listedName.clear();
    fileName = created;
    return ::mkdir(FolderPathText(created).fn_str(), 0777) == 0;
}

bool FolderEntry::del() {
    const wchar_t* const trace = L"FolderEntry::del";
    if (IsDir()) {
        const wxString path = FolderPathText(fileName);
        if (IsSymlink(path)) {
            // A link to a folder is removed itself; what it points to is
            // outside the folder being deleted.
            Log(trace, TS_MESSAGE, wxString::Format(wxT("Deleting %s file"), path));
            return ::unlink(path.fn_str()) == 0;
        }
        if (!wxDirExists(path)) {
            Log(trace, TS_WARNING, wxString::Format(wxT("File %s doesn't exists"), path));
            return true;
        }
        if (!IsWritableForDelete(path)) {
            Log(trace, TS_WARNING, wxString::Format(wxT("No permission to delete %s folder"), path));
            return false;
        }
        Log(trace, TS_MESSAGE, wxString::Format(wxT("Deleting folder: %s"), path));
        FolderEntryList content;
        if (!FilesHelper::parseLocal(fileName.GetPathWithSep(), content, true)) return false;
        for (FolderEntry& entry : content)
            if (!entry.del()) return false;
        return ::rmdir(path.fn_str()) == 0;
    }
    const wxString path = fileName.GetFullPath();
    if (!ExistsAny(path)) {
        Log(trace, TS_WARNING, wxString::Format(wxT("File %s doesn't exist"), path));
        return true;
    }
    if (!IsWritableForDelete(path)) {
        Log(trace, TS_WARNING, wxString::Format(wxT("No permission to delete %s file"), path));
        return false;
    }
    Log(trace, TS_MESSAGE, wxString::Format(wxT("Deleting %s file"), path));
    return ::unlink(path.fn_str()) == 0;
}

// ---------------------------------------------------------------------------
// FolderEntryList

void FolderEntryList::Add(const FolderEntry& entry, size_t copies) {
    m_entries.insert(m_entries.end(), copies, entry);
}

void FolderEntryList::Insert(const FolderEntry& entry, size_t index, size_t copies) {
    if (index > m_entries.size()) index = m_entries.size();
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(index), copies, entry);
}

void FolderEntryList::Append(const FolderEntryList& other) {
    const std::vector<FolderEntry> copy = other.m_entries;  // also for appending to itself
    m_entries.insert(m_entries.end(), copy.begin(), copy.end());
}

void FolderEntryList::RemoveAt(size_t index, size_t count) {
    if (index >= m_entries.size()) return;
    const size_t last = std::min(m_entries.size(), index + count);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index),
                    m_entries.begin() + static_cast<std::ptrdiff_t>(last));
}

int StripParentSteps(const wxString& text, wxString& out) {
    out = text;
    int steps = 0;
    while (out.StartsWith(wxT("../"))) {
        out = out.AfterFirst('/');
        ++steps;
    }
    return steps;
}

// ---------------------------------------------------------------------------
// FolderHelper

namespace {
std::mutex g_instanceLock;
FolderHelper* g_instance = nullptr;
}  // namespace

FolderHelper* FolderHelper::GetInstance() {
    std::lock_guard<std::mutex> lock(g_instanceLock);
    if (!g_instance) g_instance = new (std::nothrow) FolderHelper();
    return g_instance;
}

void FolderHelper::ResetInstance() {
    std::lock_guard<std::mutex> lock(g_instanceLock);
    g_instance = nullptr;
}

FolderHelper::FolderHelper() {
    static const wxChar* const months[] = {wxT("Jan"), wxT("Feb"), wxT("Mar"), wxT("Apr"),
                                           wxT("May"), wxT("Jun"), wxT("Jul"), wxT("Aug"),
                                           wxT("Sep"), wxT("Oct"), wxT("Nov"), wxT("Dec")};
    for (int i = 0; i < 12; ++i) monthIndex[months[i]] = i;
    for (int i = 0; i < RX_SLOT_COUNT; ++i) {
        patterns[i] = kPatterns[i];
        compiled[i] = nullptr;
    }
    prepRegExp(RX_EMPTY_LINE);
}

FolderHelper::~FolderHelper() {
    for (int i = 0; i < RX_SLOT_COUNT; ++i) {
        delete compiled[i];
        compiled[i] = nullptr;
    }
    std::lock_guard<std::mutex> lock(g_instanceLock);
    if (g_instance == this) g_instance = nullptr;
}

void FolderHelper::SetPatternText(int slot, const wxString& text) {
    std::lock_guard<std::recursive_mutex> lock(m_parseLock);
    if (slot < 0 || slot >= RX_SLOT_COUNT) return;
    patterns[slot] = text;
    delete compiled[slot];
    compiled[slot] = nullptr;
}

bool FolderHelper::prepRegExp(int slot) {
    std::lock_guard<std::recursive_mutex> lock(m_parseLock);
    if (slot < 0 || slot >= RX_SLOT_COUNT) return false;
    if (compiled[slot]) return true;
    compiled[slot] = new LineExpression();
    if (patterns[slot].empty() || !compiled[slot]->Compile(patterns[slot], kIgnoreCase)) {
        Log(L"FolderHelper::prepRegExp", TS_ERROR,
            wxString::Format(wxT("Can't create RE number: %d!"), slot));
        return false;
    }
    return true;
}

bool FolderHelper::Matches(int slot, const wxString& line) {
    if (!prepRegExp(slot)) return false;
    LineExpression* expression = compiled[slot];
    return expression && expression->IsValid() && expression->Matches(line);
}

wxString FolderHelper::Group(int slot, const wxString& line, size_t index) const {
    size_t start = 0, length = 0;
    if (!compiled[slot] || !compiled[slot]->GetMatch(&start, &length, index)) return wxString();
    if (start > line.length()) return wxString();
    return line.Mid(start, length);
}

bool FolderHelper::ReadUnixLine(int slot, const wxString& line, FolderEntry& entry) {
    const bool withGroup = slot == RX_LINUX;
    const size_t shift = withGroup ? 0 : 1;
    entry.permissions = Group(slot, line, 1);
    entry.owner = Group(slot, line, 3);
    if (withGroup) entry.group = Group(slot, line, 4);

    uint64_t bytes = 0;
    if (ReadLeadingNumber(Group(slot, line, 5 - shift), false, bytes)) entry.SetSize(bytes);

    const auto month = monthIndex.find(Group(slot, line, 6 - shift));
    const int monthNumber = month == monthIndex.end() ? 0 : month->second;
    const long day = ToLong(Group(slot, line, 7 - shift));
    const wxString timeOrYear = Group(slot, line, 8 - shift);
    long hour = 0, minute = 0, year = 0;
    if (timeOrYear.Find(':') != wxNOT_FOUND) {
        hour = ToLong(timeOrYear.Left(2).BeforeFirst(':'));
        minute = ToLong(timeOrYear.Mid(3, 2));
        const wxDateTime now = m_referenceDate.IsValid() ? m_referenceDate : wxDateTime::Now();
        year = now.GetYear();
        if (monthNumber > static_cast<int>(now.GetMonth())) --year;
    } else {
        year = ToLong(timeOrYear);
    }
    if (day > 0 && year > 0 && year < 10000 && hour < 24 && minute < 60) {
        const wxDateTime::Month m = static_cast<wxDateTime::Month>(monthNumber);
        if (day <= wxDateTime::GetNumberOfDays(m, static_cast<int>(year)))
            entry.modified = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), m,
                                        static_cast<int>(year),
                                        static_cast<wxDateTime::wxDateTime_t>(hour),
                                        static_cast<wxDateTime::wxDateTime_t>(minute), 0);
    }

    const wxString name = Group(slot, line, 9 - shift);
    entry.SetListedName(name, wxPATH_UNIX);
    if (name == wxT(".") || name == wxT("..")) return false;
    if (withGroup && !showHidden && name.StartsWith(wxT("."))) return false;
    return true;
}

void FolderHelper::ReadWindowsLine(const wxString& line, FolderEntry& entry) {
    ReadDateAndTime(Group(RX_WINDOWS, line, 1), Group(RX_WINDOWS, line, 2), true, entry.modified);
    const wxString sizeText = Group(RX_WINDOWS, line, 3);
    if (sizeText == wxT("<DIR>")) {
        entry.permissions = kFolderPermissions;
    } else {
        entry.permissions = kFilePermissions;
        // "1,234" is 1234 bytes: the digit-group separators are skipped.
        uint64_t bytes = 0;
        if (ReadLeadingNumber(sizeText, true, bytes)) entry.SetSize(bytes);
    }
    entry.SetListedName(Group(RX_WINDOWS, line, 4), wxPATH_NATIVE);
}

wxString DecodeIndexLink(const wxString& link) {
    // The link stands in an HTML attribute: first its character references.
    wxString text;
    text.reserve(link.length());
    for (size_t i = 0; i < link.length(); ++i) {
        if (link[i] == '&') {
            const size_t semi = link.find(';', i + 1);
            if (semi != wxString::npos && semi - i <= 10) {
                const wxString entity = link.Mid(i + 1, semi - i - 1);
                wxString decoded;
                unsigned long code = 0;
                // A character's number: not 0, no surrogate half (which no
                // UTF-8 name can hold), not beyond Unicode.
                auto character = [](unsigned long c) {
                    return c > 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
                };
                if (entity == wxT("amp")) decoded = wxT("&");
                else if (entity == wxT("lt")) decoded = wxT("<");
                else if (entity == wxT("gt")) decoded = wxT(">");
                else if (entity == wxT("quot")) decoded = wxT("\"");
                else if (entity == wxT("apos")) decoded = wxT("'");
                else if (entity.StartsWith(wxT("#x"), nullptr) || entity.StartsWith(wxT("#X"), nullptr)) {
                    if (entity.Mid(2).ToULong(&code, 16) && character(code)) decoded = wxUniChar(code);
                } else if (entity.StartsWith(wxT("#"))) {
                    if (entity.Mid(1).ToULong(&code, 10) && character(code)) decoded = wxUniChar(code);
                }
                if (!decoded.empty()) {
                    text += decoded;
                    i = semi;
                    continue;
                }
            }
        }
        text += link[i];
    }
    // Then the percent escapes, whose bytes are the name's UTF-8 (a byte
    // sequence that is not UTF-8 is read as Windows-1252, as in listings).
    // A "%" without two hexadecimal digits is an ordinary character.
    std::string bytes;
    wxString out;
    auto flush = [&]() {
        if (!bytes.empty()) out += FromSystemCodePage(bytes.data(), bytes.size());
        bytes.clear();
    };
    for (size_t i = 0; i < text.length(); ++i) {
        if (text[i] == '%' && i + 2 < text.length() && wxIsxdigit(text[i + 1]) && wxIsxdigit(text[i + 2])) {
            unsigned long value = 0;
            text.Mid(i + 1, 2).ToULong(&value, 16);
            bytes.push_back(static_cast<char>(value));
            i += 2;
            continue;
        }
        flush();
        out += text[i];
    }
    flush();
    return out;
}

bool FolderHelper::ReadHttpLine(int slot, const wxString& line, FolderEntry& entry) {
    int linkGroup, iconGroup = 0, dateGroup, sizeGroup, typeGroup = 0;
    switch (slot) {
        case RX_APACHEIMGLINK: linkGroup = 1; iconGroup = 2; dateGroup = 3; sizeGroup = 5; break;
        case RX_HTML:
        case RX_HTML_NO_SPACE:
        case RX_HTMLTABLE: iconGroup = 1; linkGroup = 2; dateGroup = 3; sizeGroup = 5; break;
        case RX_LIGHTTPD: linkGroup = 1; dateGroup = 2; sizeGroup = 4; typeGroup = 5; break;
        case RX_RCLONE: linkGroup = 1; sizeGroup = 2; dateGroup = 3; break;
        default: linkGroup = 1; dateGroup = 2; sizeGroup = 4; break;  // RX_SIMPLELINK
    }
    for (int group = 1; group <= 5; ++group) {
        if (group == linkGroup) {
            const wxString target = Group(slot, line, group);
            if (target == wxT("/") && slot != RX_SIMPLELINK) return false;  // the parent folder
            // Where the icon came first, it has already told the kind.
            const bool folder = (slot == RX_HTML || slot == RX_HTML_NO_SPACE || slot == RX_HTMLTABLE)
                                    ? entry.permissions.StartsWith(wxT("d"))
                                    : target.EndsWith(wxT("/"));
            wxString name = DecodeIndexLink(target);
            // "./name" is how a server links a name holding ":" (which would
            // read as a scheme otherwise); the file's name is without it.
            if (name.StartsWith(wxT("./"))) name = name.Mid(2);
            if (folder && name.Find('/') != wxNOT_FOUND) name = name.BeforeLast('/');
            if (slot == RX_SIMPLELINK || slot == RX_RCLONE)
                entry.permissions = target.EndsWith(wxT("/")) ? kFolderPermissions : kFilePermissions;
            entry.SetListedName(name, wxPATH_NATIVE);
        } else if (group == iconGroup) {
            const wxString icon = Group(slot, line, group);
            bool folder;
            if (slot == RX_APACHEIMGLINK)
                folder = icon == wxT("[DIR]");
            else if (slot == RX_HTMLTABLE)
                folder = icon == wxT("=\"[DIR]\"");
            else
                folder = icon == wxT("[DIR]\"");
            entry.permissions = folder ? kFolderPermissions : kFilePermissions;
        } else if (group == typeGroup) {
            entry.permissions =
                Group(slot, line, group) == wxT("irectory") ? kFolderPermissions : kFilePermissions;
        } else if (group == dateGroup) {
            ReadDateAndTime(Group(slot, line, group), Group(slot, line, group + 1), false,
                            entry.modified);
        } else if (group == sizeGroup) {
            const wxString text = Group(slot, line, group);
            double value = 0;
            if (text != wxT("-") && text.ToCDouble(&value) && value >= 0) {
                // Index pages write sizes with a unit letter after the number
                // ("1.2K", "4.7G") or as plain bytes ("42", nginx's exact
                // sizes).
                size_t start = 0, length = 0;
                compiled[slot]->GetMatch(&start, &length, group);
                const wxUniChar unit =
                    start + length < line.length() ? wxUniChar(wxToupper(line[start + length]))
                                                   : wxUniChar(' ');
                double factor = 1.0;
                if (unit == 'K')
                    factor = 1024.0;
                else if (unit == 'M')
                    factor = 1024.0 * 1024.0;
                else if (unit == 'G')
                    factor = 1024.0 * 1024.0 * 1024.0;
                else if (unit == 'T')
                    factor = 1024.0 * 1024.0 * 1024.0 * 1024.0;
                const double bytes = value * factor;
                if (bytes < 1.8e19) entry.SetSize(static_cast<uint64_t>(bytes));
            }
        }
    }
    return true;
}

bool FolderHelper::parseFtp(const wxString& listing, FolderEntryList& entries) {
    std::lock_guard<std::recursive_mutex> lock(m_parseLock);
    return ParseFtpLocked(listing, entries);
}

bool FolderHelper::ParseFtpLocked(const wxString& listing, FolderEntryList& entries) {
    const wchar_t* const trace = L"FolderHelper::parseFtp";
    if (listing.empty()) {
        Log(trace, TS_WARNING, wxT("Empty buffer received."));
        entries.Clear();
        return true;
    }
    Log(trace, TS_VERBOSE, listing);
    wxStopWatch watch;
    // Compiled before the output pauses, so that a failure is seen.
    for (int slot : {RX_LINUX, RX_LINUX_NO_GROUP, RX_WINDOWS}) prepRegExp(slot);
    TracePause pause;
    entries.Clear();

    const std::vector<wxString> lines = SplitLines(listing);
    int counted = 0, skipped = 0, unread = 0;
    wxString lastExpression;
    for (size_t i = 0; i < lines.size(); ++i) {
        const wxString& line = lines[i];
        if (Matches(RX_EMPTY_LINE, line)) continue;
        ++counted;
        // A machine listing (MLSD) says what each fact is; its lines never
        // start as a long listing's do.
        FolderEntry machineEntry;
        const MlsdLine machine = ReadMlsdLine(line, machineEntry);
        if (machine != MlsdLine::NotMlsd) {
            lastExpression = wxT("MLSD");
            if (machine == MlsdLine::Entry &&
                (showHidden || !machineEntry.GetUnixPathText().StartsWith(wxT("."))))
                entries.Add(machineEntry);
            else
                ++skipped;
            continue;
        }
        int slot = -1;
        for (int candidate : {RX_LINUX, RX_LINUX_NO_GROUP, RX_WINDOWS}) {
            if (Matches(candidate, line)) {
                slot = candidate;
                break;
            }
        }
        if (slot < 0) {
            // The "total" line of a Unix listing and a cut-off last line
            // are no complaint.
            if (counted > 1 && i + 1 < lines.size()) ++unread;
            continue;
        }
        lastExpression = SlotName(slot);
        FolderEntry entry;
        if (slot == RX_WINDOWS) {
            ReadWindowsLine(line, entry);
            entries.Add(entry);
        } else if (ReadUnixLine(slot, line, entry)) {
            entries.Add(entry);
        } else {
            ++skipped;
        }
    }

    pause.Resume();
    Log(trace, TS_MESSAGE,
        wxString::Format(wxT("FTP parsing used expression: %s on %d lines in %d ms "), lastExpression,
                         counted, static_cast<int>(watch.Time())));
    if (unread > 0) {
        if (unparsedCallback) unparsedCallback(listing, unparsedData);
        Log(trace, TS_VERBOSE,
            wxString::Format(wxT("Some lines could not be parsed in this buffer by parseFtp:\n%s"),
                             listing));
    }
    if (entries.IsEmpty() && counted > skipped)
        Log(trace, TS_WARNING, wxT("WARNING no directory lines matched, check RegEx."));
    return unread == 0;
}

namespace {

// The text of the first element named local (any namespace prefix) in
// block, from position from; empty when there is none.
wxString ElementText(const wxString& block, const wxString& local, size_t from = 0) {
    const wxString lower = block.Lower();
    for (size_t open = lower.find(wxT('<'), from); open != wxString::npos; open = lower.find(wxT('<'), open + 1)) {
        const size_t end = lower.find(wxT('>'), open);
        if (end == wxString::npos) return wxString();
        wxString tag = lower.Mid(open + 1, end - open - 1);
        if (tag.StartsWith(wxT("/")) || tag.StartsWith(wxT("?"))) continue;
        const bool selfClosing = tag.EndsWith(wxT("/"));
        if (selfClosing) tag.RemoveLast();
        tag = tag.BeforeFirst(wxT(' '));
        if (tag.AfterLast(wxT(':')) != local) continue;
        if (selfClosing) return wxT("/");
        const size_t close = lower.find(wxT("</"), end + 1);
        return close == wxString::npos ? wxString() : block.Mid(end + 1, close - end - 1).Trim().Trim(false);
    }
    return wxString();
}

// The path of an address ("http://host/a/b/" -> "/a/b/"), decoded.
wxString HrefPath(wxString href) {
    const size_t scheme = href.find(wxT("://"));
    if (scheme != wxString::npos) {
        const size_t slash = href.find(wxT('/'), scheme + 3);
        href = slash == wxString::npos ? wxString(wxT("/")) : href.Mid(slash);
    }
    return DecodeIndexLink(href);
}

}  // namespace

bool FolderHelper::IsMultistatus(const wxString& page) {
    const wxString head = page.Left(512).Lower();
    return head.Contains(wxT("multistatus")) && head.Contains(wxT("<"));
}

bool FolderHelper::ParseMultistatus(const wxString& page, FolderEntryList& entries) {
    // A WebDAV folder listing (PROPFIND, depth 1): one response for the
    // folder itself and one for each entry in it. The folder's own is the
    // one whose path holds all the others'.
    struct Response {
        wxString path;
        bool folder;
        wxString length;
        wxString modified;
    };
    std::vector<Response> responses;
    const wxString lower = page.Lower();
    size_t at = 0;
    for (;;) {
        size_t open = wxString::npos;
        for (size_t lt = lower.find(wxT('<'), at); lt != wxString::npos; lt = lower.find(wxT('<'), lt + 1)) {
            const size_t end = lower.find_first_of(wxT(" >"), lt);
            if (end == wxString::npos) break;
            const wxString tag = lower.Mid(lt + 1, end - lt - 1);
            if (!tag.StartsWith(wxT("/")) && tag.AfterLast(wxT(':')) == wxT("response")) {
                open = lt;
                break;
            }
        }
        if (open == wxString::npos) break;
        size_t close = wxString::npos;
        for (size_t lt = lower.find(wxT("</"), open); lt != wxString::npos; lt = lower.find(wxT("</"), lt + 2)) {
            const size_t end = lower.find(wxT('>'), lt);
            if (end == wxString::npos) break;
            if (lower.Mid(lt + 2, end - lt - 2).AfterLast(wxT(':')) == wxT("response")) {
                close = end;
                break;
            }
        }
        if (close == wxString::npos) break;
        const wxString block = page.Mid(open, close - open + 1);
        at = close + 1;
        Response response;
        response.path = HrefPath(ElementText(block, wxT("href")));
        if (response.path.empty()) continue;
        const wxString type = ElementText(block, wxT("resourcetype"));
        response.folder = type.Lower().Contains(wxT("collection"));
        response.length = ElementText(block, wxT("getcontentlength"));
        response.modified = ElementText(block, wxT("getlastmodified"));
        responses.push_back(response);
    }
    if (responses.empty()) return false;
    size_t self = 0;
    for (size_t i = 1; i < responses.size(); ++i)
        if (responses[i].path.length() < responses[self].path.length()) self = i;
    wxString base = responses[self].path;
    if (!base.EndsWith(wxT("/"))) base += wxT("/");
    for (size_t i = 0; i < responses.size(); ++i) {
        if (i == self) continue;
        const Response& r = responses[i];
        if (!r.path.StartsWith(base)) continue;
        wxString name = r.path.Mid(base.length());
        if (name.EndsWith(wxT("/"))) name.RemoveLast();
        // Only the folder's own entries, never a path into a sub-folder.
        if (name.empty() || name.Find(wxT('/')) != wxNOT_FOUND) continue;
        FolderEntry entry;
        entry.permissions = r.folder ? kFolderPermissions : kFilePermissions;
        entry.SetListedName(name, wxPATH_NATIVE);
        unsigned long long bytes = 0;
        if (!r.folder && r.length.ToULongLong(&bytes)) entry.SetSize(bytes);
        if (!r.modified.empty()) {
            wxDateTime when;
            wxString::const_iterator end;
            if (when.ParseRfc822Date(r.modified, &end)) entry.modified = when;
        }
        entries.Add(entry);
    }
    return true;
}

bool FolderHelper::parseHttp(const wxString& page, FolderEntryList& entries) {
    std::lock_guard<std::recursive_mutex> lock(m_parseLock);
    const wchar_t* const trace = L"FolderHelper::parseHttp";
    if (page.empty()) {
        Log(trace, TS_WARNING, wxT("Empty buffer received."));
        entries.Clear();
        return true;
    }
    if (IsMultistatus(page)) {
        entries.Clear();
        if (ParseMultistatus(page, entries)) return true;
        Log(trace, TS_WARNING, wxT("FolderHelper::parseHttp: WARNING a WebDAV listing without responses"));
        if (unparsedCallback) unparsedCallback(page, unparsedData);
        return false;
    }
    Log(trace, TS_VERBOSE, wxT("Buffer contents:"));
    Log(trace, TS_VERBOSE, page);
    wxStopWatch watch;
    for (int slot : {RX_APACHEIMGLINK, RX_HTML, RX_HTML_NO_SPACE, RX_HTMLTABLE, RX_LIGHTTPD, RX_RCLONE, RX_SIMPLELINK})
        prepRegExp(slot);
    TracePause pause;
    entries.Clear();

    int counted = 0;
    wxString lastExpression;
    for (const wxString& line : JoinTableRows(SplitLines(page))) {
        ++counted;
        int slot = -1;
        for (int candidate :
             {RX_APACHEIMGLINK, RX_HTML, RX_HTML_NO_SPACE, RX_HTMLTABLE, RX_LIGHTTPD, RX_RCLONE, RX_SIMPLELINK}) {
            if (Matches(candidate, line)) {
                slot = candidate;
                break;
            }
        }
        if (slot < 0) continue;
        lastExpression = SlotName(slot);
        FolderEntry entry;
        if (ReadHttpLine(slot, line, entry)) entries.Add(entry);
    }

    pause.Resume();
    Log(trace, TS_MESSAGE,
        wxString::Format(wxT("HTTP parsing used expression: %s and on %d lines in %d ms "),
                         lastExpression, counted, static_cast<int>(watch.Time())));
    if (entries.IsEmpty()) {
        Log(trace, TS_WARNING, wxT("FolderHelper::parseHttp: WARNING no directory lines matched, check RegEx"));
        Log(trace, TS_VERBOSE, wxString::Format(wxT("Buffer received in parseHttp was:\n%s"), page));
        if (unparsedCallback) unparsedCallback(page, unparsedData);
        return false;
    }
    return true;
}

namespace {
// The 32-bit size form: a size it cannot hold reads as the largest value,
// never as its low bits (a 4 GiB file must not look like an empty one).
uint32_t SaturatedSize32(uint64_t bytes) {
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}
}  // namespace

bool FolderHelper::GetEntryInfo(ftpWorkerMsg* job, const wxString& listing, bool updateJob,
                                uint32_t* sizeOut, wxDateTime* timeOut) {
    if (!job) return false;
    if (updateJob) job->conflictResult = CONFLICT_TARGET_MISSING;
    FolderEntryList entries;
    parseFtp(listing, entries);
    for (const FolderEntry& entry : entries) {
        if (entry.GetName() != job->remoteName) continue;
        const uint64_t bytes = entry.GetSize();
        if (updateJob) {
            job->remoteTime = entry.modified;
            job->fileSize = bytes;
            job->conflictResult = CONFLICT_TARGET_INFO;
        }
        if (sizeOut) *sizeOut = SaturatedSize32(bytes);
        if (timeOut) *timeOut = entry.modified;
        return true;
    }
    return false;
}

bool FolderHelper::GetEntrySize(const wxString& name, const wxString& listing, uint32_t* sizeOut) {
    FolderEntryList entries;
    parseFtp(listing, entries);
    for (const FolderEntry& entry : entries) {
        if (entry.GetName() != name) continue;
        if (sizeOut) *sizeOut = SaturatedSize32(entry.GetSize());
        return true;
    }
    return false;
}

wxString FolderHelper::ListingToText(const wxString& listing, const wxString& prefix) {
    FolderEntryList entries;
    parseFtp(listing, entries);
    wxString text;
    ListingText writer(&text);
    for (const FolderEntry& entry : entries)
        writer.AddEntry(prefix + entry.GetName(), entry.permissions, entry.GetSize(), entry.modified);
    return text;
}

void FolderHelper::SetUnparsedCallback(UnparsedCallback callback, void* data) {
    std::lock_guard<std::recursive_mutex> lock(m_parseLock);
    unparsedCallback = callback;
    unparsedData = data;
}

}  // namespace vostrell
