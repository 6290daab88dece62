#include "foundation/ArchiveHelpers.h"

#include "foundation/FileStamp.h"
#include "foundation/Trace.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/tokenzr.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <list>
#include <map>
#include <memory>
#include <mutex>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Common\\wxCommon";

// Other code may open "archive#zip:entry" locations through the toolkit's
// file system; make sure it can.
void EnsureArchiveHandler() {
    static std::once_flag once;
    std::call_once(once, [] { wxFileSystem::AddHandler(new wxArchiveFSHandler); });
}

wxString ArchiveName(const wxString& name) {
    wxString out = name;
    out.Replace(wxT("\\"), wxT("/"));
    return out;
}

// An entry's name in archive form, with any trailing '/' removed.
wxString EntryName(const wxZipEntry& entry) {
    wxString name = ArchiveName(entry.GetInternalName());
    while (name.EndsWith(wxT("/"))) name.RemoveLast();
    return name;
}

// Positions zip on the entry named entryPath; null when it is not there.
std::unique_ptr<wxZipEntry> FindEntry(wxZipInputStream& zip, const wxString& entryPath) {
    wxString wanted = ArchiveName(entryPath);
    while (wanted.StartsWith(wxT("/"))) wanted.Remove(0, 1);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        if (!entry->IsDir() && EntryName(*entry) == wanted) return entry;
    }
    return nullptr;
}

// What archives may expand to in memory: the data archive and a theme hold
// a few megabytes, while a crafted archive of a few megabytes (a "zip
// bomb") would expand to gigabytes.
const size_t kLargestExpansion = 64 * 1024 * 1024;

// The bytes that entries may still expand to in memory.
struct ExpansionBudget {
    size_t left = kLargestExpansion;
    bool exceeded = false;
};

// Copies the current entry of zip to out; false on a read or write error
// (a damaged entry fails its checksum at the end), and when a budget is
// given and the entry would take more bytes than it has left (exceeded is
// set then; what is copied is taken from it).
bool CopyEntry(wxZipInputStream& zip, wxOutputStream& out, ExpansionBudget* budget = nullptr) {
    char buffer[16384];
    for (;;) {
        zip.Read(buffer, sizeof buffer);
        const size_t n = zip.LastRead();
        if (n > 0) {
            if (budget) {
                budget->exceeded = n > budget->left;
                if (budget->exceeded) return false;
                budget->left -= n;
            }
            out.Write(buffer, n);
            if (out.LastWrite() != n) return false;
        }
        if (zip.Eof()) return true;
        if (!zip.IsOk()) return false;
        if (n == 0) return false;
    }
}

// Whether a name from an archive may be written below the destination.
bool IsSafeEntryName(const wxString& name) {
    if (name.empty()) return true;
    if (name.StartsWith(wxT("/"))) return false;
    if (name.length() >= 2 && name[1] == wxT(':')) return false;  // "C:..."
    wxStringTokenizer parts(name, wxT("/"));
    while (parts.HasMoreTokens()) {
        if (parts.GetNextToken() == wxT("..")) return false;
    }
    return true;
}

}  // namespace

namespace {

// Small archives (the data archive, a theme) are read whole in one pass and
// kept: the start-up alone takes some hundred pictures from the data
// archive, and opening and walking it once for each of them cost most of
// the start. A kept archive is known by its path, size, inode and time of
// change, so a rewritten file is read anew.
const wxFileOffset kLargestKeptArchive = 8 * 1024 * 1024;
const size_t kKeptArchives = 4;

struct KeptArchive {
    wxString path;
    FileStamp identity;
    std::map<wxString, std::shared_ptr<const std::vector<unsigned char>>> files;
    std::vector<ZipEntryName> entries;  // in stored order
    // The archive expands to more than is kept in memory: its entries are
    // read from the file one at a time.
    bool tooLarge = false;
};

std::mutex g_keptMutex;
std::list<std::shared_ptr<const KeptArchive>> g_kept;  // the last used first

// The archive read whole; null when it cannot be read, or marked tooLarge
// when it is too large to keep, on disk or expanded (the caller reads it
// entry by entry). A damaged entry leaves the archive unkept too, so that
// its readers meet the failure as before.
std::shared_ptr<const KeptArchive> ReadWhole(const wxString& archivePath, const FileStamp& identity) {
    auto tooLarge = std::make_shared<KeptArchive>();
    tooLarge->path = archivePath;
    tooLarge->identity = identity;
    tooLarge->tooLarge = true;
    if (identity.size > static_cast<uint64_t>(kLargestKeptArchive)) return tooLarge;
    wxLogNull quiet;
    wxFFileInputStream file(archivePath);
    if (!file.IsOk()) return nullptr;
    wxZipInputStream zip(file);
    if (!zip.IsOk()) return nullptr;
    auto kept = std::make_shared<KeptArchive>();
    kept->path = archivePath;
    kept->identity = identity;
    ExpansionBudget budget;
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        const wxString name = EntryName(*entry);
        kept->entries.push_back(ZipEntryName{name, entry->IsDir()});
        if (entry->IsDir()) continue;
        if (entry->GetSize() != wxInvalidOffset && size_t(entry->GetSize()) > budget.left) return tooLarge;
        wxMemoryOutputStream memory;
        if (!CopyEntry(zip, memory, &budget)) return budget.exceeded ? tooLarge : nullptr;
        auto data = std::make_shared<std::vector<unsigned char>>(size_t(memory.GetLength()));
        if (!data->empty()) memory.CopyTo(data->data(), data->size());
        // The first entry of a name is the one a walk from the start finds.
        kept->files.emplace(name, std::move(data));
    }
    if (zip.GetLastError() != wxSTREAM_EOF && zip.GetLastError() != wxSTREAM_NO_ERROR) return nullptr;
    return kept;
}

std::shared_ptr<const KeptArchive> Kept(const wxString& archivePath) {
    const FileStamp identity = StampOfFile(archivePath);
    if (!identity.exists) return nullptr;
    std::lock_guard<std::mutex> lock(g_keptMutex);
    for (auto it = g_kept.begin(); it != g_kept.end(); ++it) {
        if ((*it)->path != archivePath) continue;
        if ((*it)->identity == identity) {
            g_kept.splice(g_kept.begin(), g_kept, it);
            return g_kept.front()->tooLarge ? nullptr : g_kept.front();
        }
        g_kept.erase(it);
        break;
    }
    std::shared_ptr<const KeptArchive> kept = ReadWhole(archivePath, identity);
    if (!kept) return nullptr;
    // An archive too large to keep is remembered as such, so that it is not
    // expanded again for every entry read.
    g_kept.push_front(kept);
    if (g_kept.size() > kKeptArchives) g_kept.pop_back();
    return kept->tooLarge ? nullptr : kept;
}

wxString WantedName(const wxString& entryPath) {
    wxString wanted = ArchiveName(entryPath);
    while (wanted.StartsWith(wxT("/"))) wanted.Remove(0, 1);
    return wanted;
}

}  // namespace

bool ReadZipEntry(size_t& size, const wxString& archivePath, const wxString& entryPath,
                  std::vector<unsigned char>* buffer) {
    EnsureArchiveHandler();
    if (std::shared_ptr<const KeptArchive> kept = Kept(archivePath)) {
        const auto it = kept->files.find(WantedName(entryPath));
        if (it == kept->files.end()) return false;
        size = it->second->size();
        if (buffer) *buffer = *it->second;
        return true;
    }
    wxLogNull quiet;
    wxFFileInputStream file(archivePath);
    if (!file.IsOk()) return false;
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry = FindEntry(zip, entryPath);
    if (!entry) return false;

    // An entry that expands beyond what memory takes is not read.
    if (entry->GetSize() != wxInvalidOffset && size_t(entry->GetSize()) > kLargestExpansion) return false;
    if (!buffer && entry->GetSize() != wxInvalidOffset) {
        size = size_t(entry->GetSize());
        return true;
    }
    std::vector<unsigned char> data;
    wxMemoryOutputStream memory;
    ExpansionBudget budget;
    if (!CopyEntry(zip, memory, &budget)) return false;
    const size_t length = size_t(memory.GetLength());
    data.resize(length);
    if (length) memory.CopyTo(data.data(), length);

    size = length;
    if (buffer) buffer->swap(data);
    return true;
}

bool ListZipEntries(const wxString& archivePath, std::vector<ZipEntryName>& entries) {
    entries.clear();
    if (std::shared_ptr<const KeptArchive> kept = Kept(archivePath)) {
        entries = kept->entries;
        return true;
    }
    wxLogNull quiet;
    wxFFileInputStream file(archivePath);
    if (!file.IsOk()) return false;
    wxZipInputStream zip(file);
    if (!zip.IsOk()) return false;
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) entries.push_back(ZipEntryName{EntryName(*entry), entry->IsDir()});
    return true;
}

bool LoadBitmapFromZip(const wxString& archivePath, const wxString& entryPath, wxBitmapType type,
                       wxImage& out) {
    size_t size = 0;
    std::vector<unsigned char> data;
    if (!ReadZipEntry(size, archivePath, entryPath, &data) || data.empty()) return false;
    wxLogNull quiet;
    wxMemoryInputStream stream(data.data(), data.size());
    wxImage image;
    if (!image.LoadFile(stream, type) || !image.IsOk()) return false;
    out = image;
    return true;
}

bool LoadBitmapFromZip(const wxString& archivePath, const wxString& entryPath, wxBitmapType type,
                       wxBitmap& out) {
    wxImage image;
    if (!LoadBitmapFromZip(archivePath, entryPath, type, image)) return false;
    out = wxBitmap(image);
    return true;
}

namespace {

// The extraction itself, with the toolkit's log quiet; refused entries are
// collected for the caller to log.
bool ExtractQuietly(const wxString& archivePath, const wxString& prefix,
                    const wxString& destination, bool keepFolder, std::vector<wxString>& refused) {
    wxLogNull quiet;
    wxFFileInputStream file(archivePath);
    if (!file.IsOk()) return false;
    wxZipInputStream zip(file);

    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        const wxString name = EntryName(*entry);
        wxString below;
        if (!prefix.empty()) {
            const bool inFolder = name.StartsWith(prefix + wxT("/"), &below) ||
                                  (name == prefix && entry->IsDir());
            if (!inFolder) continue;
        } else {
            below = name;
        }
        if (!IsSafeEntryName(name)) {
            refused.push_back(name);
            continue;
        }
        const wxString relative = keepFolder ? name : below;
        const wxString target = relative.empty() ? destination : destination + wxT("/") + relative;

        if (entry->IsDir()) {
            const int mode = (entry->GetMode() & 0777) | 0700;
            if (!wxFileName::DirExists(target) && !wxFileName::Mkdir(target, mode, wxPATH_MKDIR_FULL))
                return false;
            continue;
        }
        if (relative.empty()) continue;
        const wxString parent = wxFileName(target).GetPath();
        if (!wxFileName::DirExists(parent) && !wxFileName::Mkdir(parent, 0777, wxPATH_MKDIR_FULL))
            return false;
        wxFFileOutputStream out(target);
        if (!out.IsOk()) return false;
        if (!CopyEntry(zip, out) || !out.Close()) return false;
    }
    // The entries ended because the archive did, not because it is damaged.
    return zip.GetLastError() == wxSTREAM_EOF;
}

}  // namespace

bool ExtractZipFolder(const wxString& archivePath, const wxString& folder,
                      const wxString& destination, bool keepFolder) {
    wxString prefix = ArchiveName(folder);
    while (prefix.StartsWith(wxT("./"))) prefix.Remove(0, 2);
    while (prefix.StartsWith(wxT("/"))) prefix.Remove(0, 1);
    while (prefix.EndsWith(wxT("/"))) prefix.RemoveLast();

    EnsureArchiveHandler();
    std::vector<wxString> refused;
    const bool extracted = ExtractQuietly(archivePath, prefix, destination, keepFolder, refused);
    for (const wxString& name : refused) {
        VTRACE_LOG(kSource, L"ExtractZipFolder", TS_ERROR,
                   wxT("ExtractZipFolder -> Refused an entry that leaves the destination: ") + name);
    }
    return extracted && refused.empty();
}

long DecompressFileZippedToFile(const wxString& entryPath, const wxString& archivePath,
                                const wxString& destinationFile) {
    VTRACE_SCOPE(L".\\Sources\\Common\\wxCommon", L"DecompressFileZippedToFile");
    size_t size = 0;
    if (!ReadZipEntry(size, archivePath, entryPath, nullptr))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("DecompressFileZippedToFile -> Failed getting lenght for: ") + entryPath);
    std::vector<unsigned char> data;
    if (!ReadZipEntry(size, archivePath, entryPath, &data))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("DecompressFileZippedToFile -> Failed decompressing: ") + entryPath);

    bool written;
    {
        wxLogNull quiet;
        wxFFile file;
        written = file.Open(destinationFile, wxT("wb"));
        if (written) {
            written = data.empty() || file.Write(data.data(), data.size()) == data.size();
            written = file.Close() && written;
            // A half-written file must not pass for the entry.
            if (!written) wxRemoveFile(destinationFile);
        }
    }
    if (!written)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("DecompressFileZippedToFile -> Failed writing: ") + destinationFile);
    VTRACE_RETURN(0);
}

}  // namespace vostrell
