#include "model/KeptPictures.h"

#include "foundation/FileCopy.h"
#include "foundation/Platform.h"
#include "foundation/Trace.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <map>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace vostrell {
namespace keptpictures {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\KeptPictures";
const wchar_t* const kPrefix = L"KeptPictures_";

struct Store {
    wxString folder;
    std::map<wxString, wxString> copies;  // the owner's file -> its copy
    unsigned long next = 0;
};

Store& Kept() {
    static Store store;
    return store;
}

// The same file however the path was written.
wxString Key(const wxString& path) {
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return name.GetFullPath();
}

// Folders of runs that are gone: their shops were never left.
void RemoveLeftovers(const wxString& base) {
    wxLogNull quiet;
    wxDir dir(base);
    if (!dir.IsOpened()) return;
    std::vector<wxString> gone;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(kPrefix) + wxT("*"), wxDIR_DIRS); more; more = dir.GetNext(&name)) {
        unsigned long pid = 0;
        if (!name.Mid(wxStrlen(kPrefix)).ToULong(&pid) || pid == 0) continue;
        if (pid == static_cast<unsigned long>(::getpid())) continue;
        if (wxFileName::DirExists(wxString::Format(wxT("/proc/%lu"), pid))) continue;
        gone.push_back(base + name);
    }
    for (const wxString& folder : gone) wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

bool MakeFolder(Store& store) {
    if (!store.folder.empty() && wxFileName::DirExists(store.folder)) return true;
    wxString base = platform::TempDir();
    if (base.empty()) return false;
    if (!base.EndsWith(wxFILE_SEP_PATH)) base += wxFILE_SEP_PATH;
    if (store.folder.empty()) RemoveLeftovers(base);
    const wxString folder = base + kPrefix + wxString::Format(wxT("%lu"), static_cast<unsigned long>(::getpid()));
    if (!wxFileName::DirExists(folder) && ::mkdir(folder.fn_str(), 0700) != 0) return false;
    store.folder = folder + wxFILE_SEP_PATH;
    return true;
}

}  // namespace

bool Keep(const wxString& path) {
    if (path.empty() || !wxFileName::FileExists(path)) return false;
    Store& store = Kept();
    if (!MakeFolder(store)) {
        VTRACE_LOG(kSource, L"keptpictures::Keep", TS_WARNING, wxT("No folder for the kept pictures"));
        return false;
    }
    // A name of its own for every copy: the same file added again after a
    // change is a new picture, and a slot that shows the older one keeps
    // what it shows until the next save reads the newer.
    const wxString extension = wxFileName(path).GetExt();
    const wxString copy = store.folder + wxString::Format(wxT("%lu"), ++store.next) +
                          (extension.empty() ? wxString() : wxT(".") + extension);
    if (!CopyFileContents(path, copy)) {
        VTRACE_LOG(kSource, L"keptpictures::Keep", TS_WARNING, wxT("The picture could not be kept: ") + path);
        return false;
    }
    store.copies[Key(path)] = copy;
    return true;
}

wxString KeptCopyOf(const wxString& path) {
    if (path.empty()) return wxString();
    const Store& store = Kept();
    const auto found = store.copies.find(Key(path));
    if (found == store.copies.end() || !wxFileName::FileExists(found->second)) return wxString();
    return found->second;
}

void ForgetAll() {
    Store& store = Kept();
    store.copies.clear();
    if (!store.folder.empty() && wxFileName::DirExists(store.folder)) {
        wxLogNull quiet;
        wxFileName::Rmdir(store.folder, wxPATH_RMDIR_RECURSIVE);
    }
}

wxString Folder() { return Kept().folder; }

}  // namespace keptpictures
}  // namespace vostrell
