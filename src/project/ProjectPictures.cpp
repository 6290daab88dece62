#include "project/ProjectPictures.h"

#include "foundation/ImageHelpers.h"
#include "foundation/ProcessSpace.h"
#include "project/PictureRecord.h"
#include "project/ProjectFolders.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <wx/hashmap.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unordered_set>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace vostrell {

bool SamePath(const wxString& a, const wxString& b) {
    if (a.empty() || b.empty()) return false;
    wxFileName first(a), second(b);
    first.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    second.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return first.GetFullPath() == second.GetFullPath();
}

bool IsJpegFile(const wxString& path) {
    wxLogNull quiet;
    wxFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path)) return false;
    unsigned char magic[3] = {0, 0, 0};
    return file.Read(magic, 3) == 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF;
}

void FlattenForJpeg(wxImage& picture) {
    if (!picture.IsOk()) return;
    if (picture.HasMask()) {
        const unsigned char r = picture.GetMaskRed(), g = picture.GetMaskGreen(), b = picture.GetMaskBlue();
        picture.Replace(r, g, b, 255, 255, 255);
        picture.SetMask(false);
    }
    if (picture.HasAlpha()) {
        const int pixels = picture.GetWidth() * picture.GetHeight();
        unsigned char* rgb = picture.GetData();
        const unsigned char* alpha = picture.GetAlpha();
        for (int i = 0; i < pixels; ++i) {
            const unsigned a = alpha[i];
            for (int c = 0; c < 3; ++c) {
                unsigned char& value = rgb[3 * i + c];
                value = static_cast<unsigned char>((value * a + 255u * (255u - a) + 127u) / 255u);
            }
        }
        picture.ClearAlpha();
    }
}

bool WritePicture(const wxImage& picture, const wxString& path) {
    if (!picture.IsOk()) return false;
    const wxString extension = wxFileName(path).GetExt().Lower();
    wxBitmapType type = wxBITMAP_TYPE_JPEG;
    if (extension == wxT("png"))
        type = wxBITMAP_TYPE_PNG;
    else if (extension == wxT("bmp"))
        type = wxBITMAP_TYPE_BMP;
    else if (extension == wxT("gif"))
        type = wxBITMAP_TYPE_GIF;
    else if (extension == wxT("tif") || extension == wxT("tiff"))
        type = wxBITMAP_TYPE_TIFF;
    wxImage copy = picture;
    if (type == wxBITMAP_TYPE_JPEG) FlattenForJpeg(copy);
    // Written beside and renamed in: a link put under the name (by another
    // user of a shared folder) is replaced, never written through.
    return WriteImageFile(copy, path, type);
}

namespace {

// Whether the text from `at` on is digits (at least one), up to `end`.
bool Digits(const wxString& text, size_t at, size_t end, bool allowMinus) {
    if (allowMinus && at < end && text[at] == '-') ++at;
    if (at >= end) return false;
    for (size_t i = at; i < end; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// Gives `written` the name `target` unless that name is taken.
bool PlaceIfFree(const wxString& written, const wxString& target) {
    const wxCharBuffer from = written.fn_str();
    const wxCharBuffer to = target.fn_str();
    if (::link(from, to) == 0) {
        ::unlink(from);
        return true;
    }
    if (errno == EEXIST) return false;
    // A file system without hard links: a rename that never replaces.
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, static_cast<const char*>(from), AT_FDCWD, static_cast<const char*>(to),
                  RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) return false;
#endif
    if (wxFileName::Exists(target)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from, to) == 0;
}

unsigned long g_placing = 0;

}  // namespace

wxString PlacingName(const wxString& folder, const wxString& extension) {
    // Named by the run as its private folders are: a run of another
    // process space or computer saving into the same folder may have the
    // same process number.
    const wxString name = wxT(".placing-") + processspace::RunFolderName() + wxString::Format(wxT("-%lu"), ++g_placing);
    return JoinPath(folder, name) + (extension.empty() ? wxString() : wxT(".") + extension);
}

wxString PlaceUnderFreeName(const wxString& written, const wxString& folder, const wxString& base,
                            const wxString& extension) {
    const wxString suffix = extension.empty() ? wxString() : wxT(".") + extension;
    for (int n = 1; n < 100000; ++n) {
        const wxString target =
            JoinPath(folder, n == 1 ? base + suffix : base + wxString::Format(wxT("_%d"), n) + suffix);
        errno = 0;
        if (PlaceIfFree(written, target)) return target;
        if (errno != EEXIST) break;
    }
    const int why = errno;
    ::unlink(written.fn_str());
    errno = why;
    return wxString();
}

bool IsProductPictureName(const wxString& name) {
    // image<slot>_<group>_<product>[_<n>].<extension>
    if (!name.StartsWith(wxT("image"))) return false;
    const size_t dot = name.rfind('.');
    const size_t end = dot == wxString::npos ? name.length() : dot;
    if (dot != wxString::npos && dot + 1 >= name.length()) return false;
    std::vector<size_t> parts{5};
    for (size_t i = 5; i < end; ++i)
        if (name[i] == '_') parts.push_back(i + 1);
    if (parts.size() != 3 && parts.size() != 4) return false;
    parts.push_back(end + 1);
    for (size_t i = 0; i + 1 < parts.size(); ++i)
        if (!Digits(name, parts[i], parts[i + 1] - 1, i == 1 || i == 2)) return false;
    return true;
}

bool IsLogoName(const wxString& name) {
    // logo[_<n>].png|jpg|jpeg|bmp: a save writes the logo in no other form.
    if (!name.StartsWith(wxT("logo"))) return false;
    const size_t dot = name.rfind('.');
    if (dot == wxString::npos) return false;
    const wxString extension = name.Mid(dot + 1);
    if (extension != wxT("png") && extension != wxT("jpg") && extension != wxT("jpeg") && extension != wxT("bmp"))
        return false;
    if (dot == 4) return true;
    return name[4] == '_' && Digits(name, 5, dot, false) && name[5] != '0';
}

bool IsLeftPlacingName(const wxString& name, const wxString& folder) {
    if (!name.StartsWith(wxT(".placing-"))) return false;
    const wxString rest = name.Mid(9).BeforeFirst('.');
    const wxString run = rest.BeforeLast('-');
    const wxString number = rest.AfterLast('-');
    if (run.empty() || number.empty() || number.find_first_not_of(wxT("0123456789")) != wxString::npos) return false;
    const wxString path = JoinPath(folder, name);
    long pid = 0;
    if (run.find_first_not_of(wxT("0123456789")) == wxString::npos) {
        // An earlier version's name gives the process alone, which may be
        // of another process space or computer: gone once no process of the
        // number runs here and its file was not written for a while (a
        // placing under way writes it; the name it then takes follows at
        // once).
        if (!run.ToLong(&pid) || pid <= 0 || pid == long(::getpid())) return false;
        return !processspace::ProcessNumberTaken(pid) && !processspace::PathRenewedLately(path);
    }
    // A run that still goes may be placing it now.
    return processspace::RunOfFolderEnded(run, path);
}

std::vector<wxString> RemoveUnnamedPictures(const wxString& folder, const std::vector<wxString>& named) {
    // Only files the program placed itself could go (the record names them,
    // each still the file placed), and what a placing of a run that is gone
    // left behind; every other file of the folder is the owner's. Those of
    // them that something names stay.
    PictureRecord record(folder);
    // Without the folder's lock another run may be placing and recording
    // pictures this one cannot know of yet: nothing goes.
    if (!record.Locked()) return std::vector<wxString>();
    std::unordered_set<wxString, wxStringHash, wxStringEqual> unnamed;
    for (const wxString& name : record.Names()) unnamed.insert(name);
    for (const wxString& name : ListFolder(folder, false, true)) {
        if (IsLeftPlacingName(name, folder)) unnamed.insert(name);
        // Every write of the record holds the lock held here now.
        if (PictureRecord::IsLeftWrite(name)) RemovePlainFile(JoinPath(folder, name));
    }
    if (unnamed.empty()) return std::vector<wxString>();
    const wxString prefix = WithSeparator(folder);
    wxFileName normalFolder = wxFileName::DirName(folder);
    normalFolder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    const wxString normalPrefix = normalFolder.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    const wxString folderName =
        normalFolder.GetDirs().empty() ? wxString() : normalFolder.GetDirs().Last();
    // A path is mostly written as the folder and the name; any other form
    // that may name a file of the folder is compared as a whole path.
    for (const wxString& path : named) {
        if (path.StartsWith(prefix) && path.find(wxFILE_SEP_PATH, prefix.length()) == wxString::npos &&
            path.find(wxT(".."), prefix.length()) == wxString::npos) {
            unnamed.erase(path.Mid(prefix.length()));
            continue;
        }
        if (!folderName.empty() && !path.Contains(folderName)) continue;
        wxFileName file(path);
        file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
        if (file.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) == normalPrefix) unnamed.erase(file.GetFullName());
    }
    std::vector<wxString> removed;
    for (const wxString& name : unnamed) {
        if (IsLeftPlacingName(name, folder)) {
            if (RemovePlainFile(JoinPath(folder, name))) removed.push_back(name);
            continue;
        }
        // A recorded name whose file is gone, or is another file now (the
        // owner's, put there since), is not the program's any more.
        if (record.StillPlaced(name) && RemovePlainFile(JoinPath(folder, name))) removed.push_back(name);
        if (!wxFileName::Exists(JoinPath(folder, name), wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW) ||
            !record.StillPlaced(name))
            record.Forget(name);
    }
    if (record.Present()) record.Save();
    std::sort(removed.begin(), removed.end());
    return removed;
}

}  // namespace vostrell
