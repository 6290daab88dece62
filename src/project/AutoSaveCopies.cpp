#include "project/AutoSaveCopies.h"

#include "foundation/BoundedLock.h"
#include "foundation/FileCopy.h"
#include "foundation/Platform.h"
#include "foundation/ProcessSpace.h"
#include "project/ProjectFolders.h"
#include "project/SafeFile.h"

#include <wx/arrstr.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <mutex>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vostrell {
namespace autosave {

const wchar_t* const kProjectFile = L"AutoSave.vlo";
const wchar_t* const kCompanion = L"AutoSave_files";
const wchar_t* const kOriginFile = L"AutoSave.from";
const wchar_t* const kFolderPrefix = L"AutoSave_";
const wchar_t* const kPicturesFolder = L"pictures";

namespace {

const wchar_t* const kDocuments[] = {L"categories.xml", L"products.xml", L"pages.xml"};

std::function<bool(int)>& SwitchHook() {
    static std::function<bool(int)> hook;
    return hook;
}

bool Step(int step) { return !SwitchHook() || SwitchHook()(step); }

wxString WithoutSeparator(const wxString& folder) {
    wxString plain = folder;
    while (plain.length() > 1 && plain.EndsWith(wxFILE_SEP_PATH)) plain.RemoveLast();
    return plain;
}

// A hidden folder beside the copy's folder: "." + its name + suffix.
wxString BesideFolder(const wxString& folder, const wchar_t* suffix) {
    const wxFileName plain(WithoutSeparator(folder));
    return WithSeparator(plain.GetPathWithSep() + wxT(".") + plain.GetFullName() + suffix);
}

// Whether the name is one the copy itself writes in a folder whose own
// names are `names`, or what a cut-off write of one left (".<name>." and
// six characters).
bool IsCopyEntry(const wxString& name, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* own : names) {
        const wxString known(own);
        if (name == known) return true;
        const wxString prefix = wxT(".") + known + wxT(".");
        if (name.StartsWith(prefix) && name.length() == prefix.length() + 6) return true;
    }
    return false;
}

bool IsCopyEntryOfFolder(const wxString& name) { return IsCopyEntry(name, {kProjectFile, kOriginFile, kCompanion}); }

bool IsCopyEntryOfCompanion(const wxString& name) {
    return IsCopyEntry(name, {kDocuments[0], kDocuments[1], kDocuments[2], kPicturesFolder});
}

bool Rename(const wxString& from, const wxString& to) {
    return ::rename(WithoutSeparator(from).fn_str(), WithoutSeparator(to).fn_str()) == 0;
}

// Removes a folder with everything in it; links are removed, never followed.
void RemoveTree(const wxString& folder) {
    const wxString plain = WithoutSeparator(folder);
    if (!IsRealFolder(plain)) return;
    for (const wxString& name : ListFolder(plain, true, true)) {
        const wxString path = JoinPath(plain, name);
        if (IsRealFolder(path))
            RemoveTree(path);
        else
            RemovePlainFile(path);
    }
    ::rmdir(plain.fn_str());
}

// Moves what is not the copy's own from one copy's folders into another's;
// false when something could not be moved.
bool MoveOwnersEntries(const wxString& from, const wxString& to) {
    bool moved = true;
    for (const wxString& name : ListFolder(from, true, true)) {
        if (IsCopyEntryOfFolder(name)) continue;
        moved = Rename(JoinPath(from, name), JoinPath(to, name)) && moved;
    }
    const wxString fromCompanion = JoinPath(from, kCompanion);
    const wxString toCompanion = JoinPath(to, kCompanion);
    if (IsRealFolder(fromCompanion)) {
        for (const wxString& name : ListFolder(fromCompanion, true, true)) {
            if (IsCopyEntryOfCompanion(name)) continue;
            moved = Rename(JoinPath(fromCompanion, name), JoinPath(toCompanion, name)) && moved;
        }
    }
    return moved;
}

// Field escapes of the record file: a field never holds a tab or a line end.
wxString Escape(const wxString& text) {
    wxString out;
    for (wxUniChar c : text) {
        if (c == '%')
            out += wxT("%25");
        else if (c == '\t')
            out += wxT("%09");
        else if (c == '\n')
            out += wxT("%0A");
        else if (c == '\r')
            out += wxT("%0D");
        else
            out += c;
    }
    return out;
}

wxString Unescape(const wxString& text) {
    wxString out;
    for (size_t i = 0; i < text.length(); ++i) {
        if (text[i] == '%' && i + 2 < text.length()) {
            const wxString code = text.Mid(i + 1, 2);
            if (code == wxT("25")) {
                out += '%';
            } else if (code == wxT("09")) {
                out += '\t';
            } else if (code == wxT("0A")) {
                out += '\n';
            } else if (code == wxT("0D")) {
                out += '\r';
            } else {
                out += text.Mid(i, 3);
            }
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

const wchar_t* StateName(CopyRecord::State state) {
    switch (state) {
        case CopyRecord::Unsaved:
            return L"unsaved";
        case CopyRecord::Kept:
            return L"kept";
        case CopyRecord::Live:
            break;
    }
    return L"live";
}

std::string ReadWhole(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

wxString& TestSession() {
    static wxString session;
    return session;
}

// The folders of the copies this run writes or has open, renewed while it
// goes: a run of another computer sharing the settings folder tells by
// them that this one still goes.
void RenewThisRunsCopies(const wxString& file) {
    for (const CopyRecord& record : CopyRegistry(file).Read()) {
        const bool writes =
            record.state == CopyRecord::Live && CopyRegistry::IsThisRun(record.session, record.sessionSpace);
        const bool holds = !record.holder.empty() && CopyRegistry::IsThisRun(record.holder, record.holderSpace);
        if (writes || holds) processspace::Renew(WithoutSeparator(record.folder));
    }
}

// Once this run has a copy in the record, it renews the copies' folders.
void KeepRenewingThisRunsCopies(const wxString& file, const std::vector<CopyRecord>& records) {
    static std::mutex mutex;
    static std::set<wxString> renewed;
    for (const CopyRecord& record : records) {
        if (!(record.state == CopyRecord::Live && CopyRegistry::IsThisRun(record.session, record.sessionSpace)) &&
            !(!record.holder.empty() && CopyRegistry::IsThisRun(record.holder, record.holderSpace)))
            continue;
        std::lock_guard<std::mutex> guard(mutex);
        if (renewed.insert(file).second)
            processspace::KeepRenewingWith(wxT("copies:") + file, [file] { RenewThisRunsCopies(file); });
        return;
    }
}

}  // namespace

wxString CopyFolderOf(const wxString& projectFile) {
    if (projectFile.empty()) return wxString();
    wxFileName file(projectFile);
    file.MakeAbsolute();
    if (file.GetFullName() != kProjectFile) return wxString();
    const wxArrayString dirs = file.GetDirs();
    if (dirs.empty() || !dirs.Last().StartsWith(kFolderPrefix)) return wxString();
    return file.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
}

bool IsWholeCopy(const wxString& folder) {
    if (!wxFileName::FileExists(JoinPath(folder, kProjectFile))) return false;
    const wxString companion = JoinPath(folder, kCompanion);
    for (const wchar_t* document : kDocuments)
        if (!wxFileName::FileExists(JoinPath(companion, document))) return false;
    return true;
}

wxString WritingFolder(const wxString& folder) { return BesideFolder(folder, L".writing"); }

wxString PreviousFolder(const wxString& folder) { return BesideFolder(folder, L".previous"); }

void SettleCopyFolder(const wxString& folder) {
    const wxString writing = WritingFolder(folder);
    const wxString previous = PreviousFolder(folder);
    if (IsWholeCopy(writing)) {
        // Written whole before the program stopped: its switch is finished.
        SwitchToWrittenCopy(folder);
        return;
    }
    // Never whole: nothing of the owner's moved into it yet.
    RemoveTree(writing);
    if (!IsRealFolder(WithoutSeparator(folder)) && IsRealFolder(WithoutSeparator(previous)))
        Rename(previous, folder);
    else
        RemoveTree(previous);
}

bool SwitchToWrittenCopy(const wxString& folder) {
    const wxString writing = WritingFolder(folder);
    const wxString previous = PreviousFolder(folder);
    const bool hasPrevious = IsRealFolder(WithoutSeparator(folder));
    if (hasPrevious) {
        // What the owner keeps in the copy's folders goes with the copy; the
        // previous copy stays in place, whole, when any of it cannot.
        if (!Step(1)) return false;
        if (!MoveOwnersEntries(folder, writing)) return false;
        // A new copy written without a pictures folder of its own names the
        // pictures the previous one holds: it takes their folder over (a
        // kill from here on leaves the new copy whole, and the settling puts
        // it in place).
        const wxString pictures = JoinPath(JoinPath(writing, kCompanion), kPicturesFolder);
        const wxString previousPictures = JoinPath(JoinPath(folder, kCompanion), kPicturesFolder);
        if (!IsRealFolder(pictures) && IsRealFolder(previousPictures)) {
            if (!Rename(previousPictures, pictures)) return false;
            SyncFolder(JoinPath(writing, kCompanion));
            SyncFolder(JoinPath(folder, kCompanion));
        }
        RemoveTree(previous);  // a leftover of a switch that was cut off
        if (!Step(2)) return false;
        if (!Rename(folder, previous)) return false;
    }
    if (!Step(3)) return false;
    if (!Rename(writing, folder)) {
        // The previous copy goes back into place.
        if (hasPrevious) Rename(previous, folder);
        return false;
    }
    safefile::SyncFolderOf(WithoutSeparator(folder));
    if (!Step(4)) return false;
    RemoveTree(previous);
    return true;
}

void DiscardWrittenCopy(const wxString& folder) { RemoveTree(WritingFolder(folder)); }

wxString ReadOrigin(const wxString& folder) {
    const std::string text = ReadWhole(JoinPath(folder, kOriginFile));
    wxString origin = wxString::FromUTF8(text);
    origin.Trim(true);
    return origin;
}

bool WriteOrigin(const wxString& folder, const wxString& shopFile) {
    wxFile file;
    const wxString path = JoinPath(folder, kOriginFile);
    if (!file.Create(path, true)) return false;
    // The converted bytes live in the string: keep the string while they are written.
    const wxString line = shopFile + wxT("\n");
    const wxScopedCharBuffer bytes = line.utf8_str();
    const bool written = file.Write(bytes.data(), bytes.length()) == bytes.length();
    // On disk with the rest of the copy.
    return file.Close() && written && SyncFile(path);
}

time_t CopyTime(const wxString& folder) {
    struct stat info;
    if (::stat(JoinPath(folder, kProjectFile).fn_str(), &info) != 0) return 0;
    return info.st_mtime;
}

void SetSwitchHook(std::function<bool(int step)> hook) { SwitchHook() = std::move(hook); }

// ---- The record of copies ------------------------------------------------

wxString CopyRegistry::DefaultFile() { return JoinPath(platform::MakerConfigDir(), wxT("AutoSavedCopies.txt")); }

std::vector<CopyRecord> CopyRegistry::Read() const {
    std::vector<CopyRecord> records;
    wxStringTokenizer lines(wxString::FromUTF8(ReadWhole(m_file)), wxT("\n"), wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        const wxArrayString fields = wxSplit(lines.GetNextToken(), '\t', '\0');
        if (fields.size() < 5) continue;
        CopyRecord record;
        record.state = fields[0] == wxT("unsaved") ? CopyRecord::Unsaved
                       : fields[0] == wxT("kept")  ? CopyRecord::Kept
                                                   : CopyRecord::Live;
        record.session = Unescape(fields[1]);
        record.folder = Unescape(fields[2]);
        record.shopFile = Unescape(fields[3]);
        record.shopName = Unescape(fields[4]);
        if (fields.size() > 5) record.holder = Unescape(fields[5]);
        if (fields.size() > 6) record.sessionSpace = Unescape(fields[6]);
        if (fields.size() > 7) record.holderSpace = Unescape(fields[7]);
        if (!record.folder.empty()) records.push_back(record);
    }
    return records;
}

bool CopyRegistry::Update(const std::function<void(std::vector<CopyRecord>&)>& change) const {
    const wxString folder = wxFileName(m_file).GetPath();
    if (!folder.empty() && !wxFileName::DirExists(folder)) wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    // Another running copy of the program may change the record at the
    // same time: one after the other. A lock that cannot be had within a
    // while (a settings folder on a network share whose lock service hangs)
    // holds up no window: the record is changed without it, as where the
    // lock file cannot be made.
    const int lock = ::open((m_file + wxT(".lock")).fn_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const bool locked = lock >= 0 && boundedlock::Take(lock, LOCK_EX, 4 * boundedlock::Limit()) == 0;
    std::vector<CopyRecord> records = Read();
    change(records);
    KeepRenewingThisRunsCopies(m_file, records);
    wxString text;
    std::set<wxString> seen;
    for (const CopyRecord& record : records) {
        // One record a folder: the last word on it.
        if (!seen.insert(record.folder).second) continue;
        // The process spaces follow the fields an earlier version reads: it
        // reads such a record as its own, and one it writes back has none.
        text += wxString(StateName(record.state)) + wxT("\t") + Escape(record.session) + wxT("\t") +
                Escape(record.folder) + wxT("\t") + Escape(record.shopFile) + wxT("\t") + Escape(record.shopName);
        if (!record.sessionSpace.empty() || !record.holderSpace.empty())
            text += wxT("\t") + Escape(record.holder) + wxT("\t") + Escape(record.sessionSpace) + wxT("\t") +
                    Escape(record.holderSpace);
        else if (!record.holder.empty())
            text += wxT("\t") + Escape(record.holder);
        text += wxT("\n");
    }
    bool written = false;
    wxFile file;
    const wxString temporary = safefile::CreateTemporaryBeside(m_file, file);
    if (!temporary.empty()) {
        const wxScopedCharBuffer bytes = text.utf8_str();
        written = safefile::CompleteTemporary(file, temporary, m_file, [&bytes](wxFile& out) {
            return out.Write(bytes.data(), bytes.length()) == bytes.length();
        });
        written = written && ::rename(temporary.fn_str(), m_file.fn_str()) == 0;
        if (!written) wxRemoveFile(temporary);
    }
    if (locked) ::flock(lock, LOCK_UN);
    if (lock >= 0) ::close(lock);
    return written;
}

wxString CopyRegistry::ThisSession() {
    if (!TestSession().empty()) return TestSession();
    return processspace::ThisRun();
}

void CopyRegistry::SetSessionForTests(const wxString& session) { TestSession() = session; }

bool CopyRegistry::SessionAlive(const wxString& session) {
    return session == ThisSession() || processspace::RunAlive(session);
}

bool CopyRegistry::IsThisRun(const wxString& session, const wxString& space) {
    return session == ThisSession() && (space.empty() || space == processspace::ThisSpace());
}

bool CopyRegistry::RunGoes(const wxString& session, const wxString& space, const wxString& folder) {
    if (IsThisRun(session, space)) return true;
    if (space.empty()) return SessionAlive(session) || processspace::PathRenewedLately(WithoutSeparator(folder));
    switch (processspace::JudgementOf(space)) {
        case processspace::Judgement::AskTheProcess:
            return SessionAlive(session);
        case processspace::Judgement::Goes:
            return true;
        case processspace::Judgement::Ended:
            return false;
        case processspace::Judgement::ByItsRenewal:
            break;
    }
    return processspace::PathRenewedLately(WithoutSeparator(folder));
}

}  // namespace autosave
}  // namespace vostrell
