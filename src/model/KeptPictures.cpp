#include "model/KeptPictures.h"

#include "foundation/FileCopy.h"
#include "foundation/ForeignLinks.h"
#include "foundation/Platform.h"
#include "foundation/ProcessSpace.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cerrno>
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
    unsigned long next = 0;
};

Store& Kept() {
    static Store store;
    return store;
}

// Folders of runs that are gone: their shops were never left. A folder of a
// run that may still go (one of another process space sharing this
// temporary folder: a sandbox that keeps the home folder, another computer
// sharing the home folder, which renews its folder while it goes) holds the
// pictures its owner added, which its save still reads: it stays.
void RemoveLeftoversIn(const wxString& base) {
    wxLogNull quiet;
    wxDir dir(base);
    if (!dir.IsOpened()) return;
    std::vector<wxString> gone;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(kPrefix) + wxT("*"), wxDIR_DIRS); more; more = dir.GetNext(&name)) {
        if (processspace::RunOfFolderEnded(name.Mid(wxStrlen(kPrefix)), base + name)) gone.push_back(base + name);
    }
    for (const wxString& folder : gone) wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

bool MakeFolder(Store& store) {
    if (!store.folder.empty() && wxFileName::DirExists(store.folder)) return true;
    wxString base = platform::TempDir();
    if (base.empty()) return false;
    if (!base.EndsWith(wxFILE_SEP_PATH)) base += wxFILE_SEP_PATH;
    if (store.folder.empty()) RemoveLeftoversIn(base);
    const wxString folder = base + kPrefix + processspace::RunFolderName();
    if (!wxFileName::DirExists(folder) && ::mkdir(folder.fn_str(), 0700) != 0) return false;
    // Runs of other computers that share the folder see this one go.
    processspace::KeepRenewing(folder);
    store.folder = folder + wxFILE_SEP_PATH;
    return true;
}

wxString NextName(Store& store, const wxString& path) {
    const wxString extension = wxFileName(path).GetExt();
    return store.folder + wxString::Format(wxT("%lu"), ++store.next) +
           (extension.empty() ? wxString() : wxT(".") + extension);
}

}  // namespace

wxString Keep(const wxString& path, wxString* reason) {
    auto fail = [reason](const wxString& why) {
        if (reason) *reason = why;
        return wxString();
    };
    if (path.empty() || !wxFileName::FileExists(path)) return fail(_("The file is not there."));
    const wxString linked = WhyNotReadThroughLinks(path);
    if (!linked.empty()) return fail(linked);
    Store& store = Kept();
    if (!MakeFolder(store)) {
        const wxString why = SystemErrorText(errno);
        VTRACE_LOG(kSource, L"keptpictures::Keep", TS_WARNING, wxT("No folder for the kept pictures: ") + why);
        return fail(why);
    }
    // A name of its own for every copy: the same file added again after a
    // change is a new picture, and the slots given the earlier one keep it.
    const wxString copy = NextName(store, path);
    errno = 0;
    if (!CopyFileContents(path, copy, FileSync::Durable)) {
        const wxString why = errno != 0 ? SystemErrorText(errno) : wxString(_("The copy failed."));
        VTRACE_LOG(kSource, L"keptpictures::Keep", TS_WARNING, wxT("The picture could not be kept: ") + path);
        wxLogNull quiet;
        wxRemoveFile(copy);
        return fail(why);
    }
    return copy;
}

wxString KeepUnchanging(const wxString& path) {
    if (path.empty() || !wxFileName::FileExists(path) || !WhyNotReadThroughLinks(path).empty()) return wxString();
    Store& store = Kept();
    if (!MakeFolder(store)) return wxString();
    const wxString copy = NextName(store, path);
    if (LinkOrCopyFile(path, copy)) return copy;
    VTRACE_LOG(kSource, L"keptpictures::KeepUnchanging", TS_WARNING, wxT("The picture could not be kept: ") + path);
    return wxString();
}

wxString PictureFile(const wxString& path, const wxString& keptCopy, wxString* refused) {
    if (refused) refused->clear();
    // This run's own copy, in its private folder.
    if (!keptCopy.empty() && wxFileName::FileExists(keptCopy)) return keptCopy;
    const wxString why = WhyNotReadThroughLinks(path);
    if (!why.empty()) {
        VTRACE_LOG(kSource, L"keptpictures::PictureFile", TS_WARNING,
                   wxT("A picture's way leads through another user's link: not read: ") + path);
        if (refused) *refused = why;
        return wxString();
    }
    return path;
}

wxString PictureFile(const ImageData& image, wxString* refused) {
    return PictureFile(image.originalImagePath, image.keptCopy, refused);
}

void ForgetAll() {
    Store& store = Kept();
    if (!store.folder.empty() && wxFileName::DirExists(store.folder)) {
        wxLogNull quiet;
        wxFileName::Rmdir(store.folder, wxPATH_RMDIR_RECURSIVE);
    }
}

wxString Folder() { return Kept().folder; }

void RemoveLeftovers() {
    wxString base = platform::TempDir();
    if (base.empty()) return;
    if (!base.EndsWith(wxFILE_SEP_PATH)) base += wxFILE_SEP_PATH;
    RemoveLeftoversIn(base);
}

}  // namespace keptpictures
}  // namespace vostrell
