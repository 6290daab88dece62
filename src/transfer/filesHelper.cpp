#include "transfer/filesHelper.h"

#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "transfer/TracePause.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace vostrell {

namespace {

const wchar_t kSource[] = L"..\\filesHelper";

void Log(const wchar_t* name, int level, const wxString& text) {
    VTRACE_LOG(kSource, name, level, text);
}

void ShowFolderError(const wxString& format, const wxString& path) {
    platform::ShowErrorBox(_("Vostrell"), wxString::Format(format, path));
}

// Signed decimal text as read by the run-time library: leading digits only,
// 0 when there are none.
int64_t ReadSigned(const wxString& text) {
    wxLongLong_t value = 0;
    if (text.ToLongLong(&value)) return value;
    int64_t result = 0;
    bool negative = false;
    size_t i = 0;
    if (i < text.length() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    for (; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c < '0' || c > '9') break;
        if (result > (INT64_MAX - 9) / 10) break;
        result = result * 10 + (c.GetValue() - '0');
    }
    return negative ? -result : result;
}

uint64_t ReadUnsigned(const wxString& text) {
    wxULongLong_t value = 0;
    if (text.ToULongLong(&value)) return value;
    uint64_t result = 0;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9') break;
        if (result > (UINT64_MAX - 9) / 10) break;
        result = result * 10 + (c.GetValue() - '0');
    }
    return result;
}

}  // namespace

// ---------------------------------------------------------------------------
// FilesHelper

bool FilesHelper::getDirListing(wxString& path, wxArrayString& names, int flags) {
    const wchar_t* const trace = L"FilesHelper::getDirListing";
    if (path.empty()) path = wxGetCwd();
    if (!wxDirExists(path)) {
        ShowFolderError(_("The folder \"%s\" has not been found."), path);
        return false;
    }
    wxDir dir;
    {
        wxLogNull quiet;  // the user is told below
        dir.Open(path);
    }
    Log(trace, TS_MESSAGE, wxString::Format(wxT("Dir listing root = %s"), path));
    if (!dir.IsOpened()) {
        ShowFolderError(_("The folder \"%s\" could not be opened."), path);
        return false;
    }
    Log(trace, TS_MESSAGE, wxString::Format(wxT("Opened root=\"%s\", flags=\"%d\")"), path, flags));
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, flags); more; more = dir.GetNext(&name))
        names.Add(name);
    return true;
}

bool FilesHelper::parseLocal(const wxString& folderPath, FolderEntryList& entries, bool withHidden) {
    entries.Clear();
    wxString path = folderPath;
    wxArrayString names;
    if (!getDirListing(path, names, withHidden ? (wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN)
                                               : (wxDIR_FILES | wxDIR_DIRS)))
        return false;
    // Names are joined to the folder directly, so it must end with its
    // separator.
    if (!path.empty() && !wxFileName::IsPathSeparator(path.Last()))
        path += wxFileName::GetPathSeparator();

    Log(L"FilesHelper::parseLocal", TS_MESSAGE, wxString::Format(wxT("Parsing directory: %s"), path));
    TracePause pause;
    for (const wxString& name : names) {
        const wxString full = path + name;
        FolderEntry entry;
        const bool folder = wxDirExists(full);
        if (folder) {
            entry.SetLocalFolder(full);
            entry.SetName(name);
        } else {
            entry.SetLocalFile(full);
        }
        wxDateTime accessed, changed;
        wxFileName probe(full);
        wxLogNull quiet;
        if (probe.GetTimes(&accessed, &changed, nullptr)) {
            if (changed.IsValid())
                entry.modified = changed;
            else if (accessed.IsValid())
                entry.modified = accessed;
        }
        if (folder) {
            entry.size = FolderEntry::UNKNOWN_SIZE;
        } else {
            const wxULongLong bytes = wxFileName::GetSize(full);
            if (bytes != wxInvalidSize) entry.SetSize(bytes.GetValue());
        }
        entries.Add(entry);
    }
    return true;
}

// ---------------------------------------------------------------------------
// ListingText

ListingText::ListingText(wxString* out) : output(out) {}

ListingText::ListingText(const wxString& text) : tokens(text, wxT("\t"), wxTOKEN_STRTOK) {}

void ListingText::AddEntry(const wxString& name, const wxString& permissions, uint64_t bytes,
                           const wxDateTime& when) {
    if (!output) return;
    // A tab ends a field and empty fields are skipped: an empty name, or one
    // (from a server's listing) holding a tab, would shift every field after
    // it and let the name forge the entry's type, size and date and the
    // entries after it. Such an entry has no record.
    if (name.empty() || name.Contains(wxT("\t")) || permissions.Contains(wxT("\t"))) {
        Log(L"ListingText::AddEntry", TS_WARNING,
            wxString::Format(wxT("Left out the entry \"%s\": an empty name or one with a tab has "
                                 "no record."),
                             name));
        return;
    }
    int64_t seconds = -1;
    if (when.IsValid()) {
        const int64_t ms = when.GetValue().GetValue();
        if (ms >= 0 && ms / 1000 < 2147483647) seconds = ms / 1000;
    }
    *output << name << wxT('\t') << permissions << wxT('\t')
            << wxString::Format(wxT("%llu"), static_cast<unsigned long long>(bytes)) << wxT('\t')
            << wxString::Format(wxT("%lld"), static_cast<long long>(seconds)) << wxT('\t');
}

bool ListingText::ReadNext(wxString& name) {
    if (!tokens.HasMoreTokens()) return false;
    name = tokens.GetNextToken();
    const wxString permissions = tokens.HasMoreTokens() ? tokens.GetNextToken() : wxString();
    isDir = permissions.StartsWith(wxT("d"));
    isLink = !isDir && permissions.StartsWith(wxT("l"));
    leafName.clear();
    if (isLink) {
        const int arrow = name.Find(wxT("-> "));
        if (arrow != wxNOT_FOUND) {
            leafName = name.Mid(arrow + 3);
        } else {
            wxString link = name;
            if (link.EndsWith(wxT("/")) && link.length() >= 2 && link[link.length() - 2] != '.') {
                link.RemoveLast();
                const int scheme = link.Find(wxT("//"));
                if (scheme != wxNOT_FOUND && link.Mid(scheme + 2).Find('/') == wxNOT_FOUND)
                    link.clear();
            }
            leafName = link.AfterLast('/');
        }
    } else if (!isDir) {
        leafName = name.AfterLast('/');
    }
    size = tokens.HasMoreTokens() ? ReadUnsigned(tokens.GetNextToken()) : 0;
    // A time past what milliseconds can hold (not written here, but the text
    // may come from elsewhere) is an unknown one, like those before 1970.
    const int64_t seconds = tokens.HasMoreTokens() ? ReadSigned(tokens.GetNextToken()) : 0;
    date = seconds > INT64_MAX / 1000 || seconds < INT64_MIN / 1000 ? -1000 : seconds * 1000;
    return true;
}

bool ListingText::ReadNext(wxString& name, bool& dirOut, uint64_t& sizeOut, int64_t& dateOut) {
    if (!ReadNext(name)) return false;
    dirOut = isDir;
    sizeOut = size;
    dateOut = date;
    return true;
}

bool ListingText::GetRelativeLinkTarget(int& count, wxString& target) const {
    count = 0;
    if (!isLink) return false;
    target = leafName;
    const int arrow = target.Find(wxT("-> "));
    if (arrow != wxNOT_FOUND) target = target.Mid(arrow + 3);
    if (target.StartsWith(wxT("/"))) return false;
    if (target.StartsWith(wxT("./"))) target = target.Mid(2);
    count = StripParentSteps(target, target);
    if (target.EndsWith(wxT("/"))) target.RemoveLast();
    return true;
}

// ---------------------------------------------------------------------------

bool SaveTextFile(const wxString& path, const wxString& text) {
    wxLogNull quiet;
    wxFile file;
    if (!file.Open(path, wxFile::write)) return false;
    const bool written = file.Write(text, wxConvUTF8);
    return file.Close() && written;
}

}  // namespace vostrell
