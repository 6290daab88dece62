#include "project/ProjectFolders.h"

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vostrell {

wxString JoinPath(const wxString& folder, const wxString& name) {
    return WithSeparator(folder) + name;
}

wxString WithSeparator(const wxString& path) {
    if (path.empty() || path.EndsWith(wxFILE_SEP_PATH)) return path;
    return path + wxFILE_SEP_PATH;
}

bool MakeFolder(const wxString& path) {
    wxString plain = path;
    while (plain.length() > 1 && plain.EndsWith(wxFILE_SEP_PATH)) plain.RemoveLast();
    return ::mkdir(plain.fn_str(), 0777) == 0;
}

std::vector<wxString> ListFolder(const wxString& folder, bool withFolders, bool withHidden) {
    std::vector<wxString> names;
    DIR* dir = ::opendir(folder.fn_str());
    if (!dir) return names;
    while (struct dirent* entry = ::readdir(dir)) {
        const wxString name = wxString(entry->d_name, *wxConvFileName);
        if (name.empty() || name == wxT(".") || name == wxT("..")) continue;
        if (!withHidden && name.StartsWith(wxT("."))) continue;
        // The kind the folder tells, where it does: a large folder is listed
        // without a look at each file.
        if (entry->d_type == DT_REG) {
            names.push_back(name);
            continue;
        }
        if (entry->d_type == DT_DIR) {
            if (withFolders) names.push_back(name);
            continue;
        }
        struct stat info;
        if (::stat(JoinPath(folder, name).fn_str(), &info) != 0) {
            // A dangling link or a name that cannot be reached: still an entry.
            if (withFolders) names.push_back(name);
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            if (withFolders) names.push_back(name);
        } else if (S_ISREG(info.st_mode) || withFolders) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool IsRealFolder(const wxString& path) {
    struct stat info;
    return ::lstat(path.fn_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool RemovePlainFile(const wxString& path) {
    if (IsRealFolder(path)) return false;
    return ::unlink(path.fn_str()) == 0;
}

bool IsFileOfFolder(const wxString& path, const wxString& folder) {
    if (path.empty() || folder.empty()) return false;
    // The common case first: the path as the folder and a name.
    const wxString prefix = WithSeparator(folder);
    if (path.StartsWith(prefix) && path.find(wxFILE_SEP_PATH, prefix.length()) == wxString::npos &&
        path.length() > prefix.length() && path.find(wxT(".."), prefix.length()) == wxString::npos)
        return true;
    wxFileName file(path), dir = wxFileName::DirName(folder);
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    dir.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return file.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) == dir.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
}

bool IsInFolder(const wxString& file, const wxString& folder) {
    if (file.empty() || folder.empty()) return false;
    wxFileName absolute(file);
    absolute.MakeAbsolute();
    return absolute.GetFullPath().StartsWith(folder);
}

wxString CompanionFolderOf(const wxString& projectFile) {
    wxFileName project(projectFile);
    project.MakeAbsolute();
    return project.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) + project.GetName() + wxT("_files");
}

wxString ImagesFolderOfCompanion(const wxString& companionFolder) { return JoinPath(companionFolder, wxT("images")); }

wxString ImagesFolderOf(const wxString& projectFile) { return ImagesFolderOfCompanion(CompanionFolderOf(projectFile)); }

wxString StoredPictureFile(const wxString& relative, const wxString& baseFolder, const wxString& companionName) {
    const wxString named = JoinPath(baseFolder, relative);
    if (companionName.empty()) return named;
    const wxString first = relative.BeforeFirst(wxFILE_SEP_PATH);
    const wxString rest = relative.AfterFirst(wxFILE_SEP_PATH);
    // The shop's own folder, or no companion folder at all (the pictures
    // of an auto-saved copy, a path written by hand).
    if (first == companionName || !first.EndsWith(wxT("_files")) || rest.empty()) return named;
    // Only a file inside the shop's own folder stands in for it.
    for (const wxString& part : wxSplit(rest, wxFILE_SEP_PATH, wxT('\0')))
        if (part.empty() || part == wxT(".") || part == wxT("..")) return named;
    const wxString own = JoinPath(JoinPath(baseFolder, companionName), rest);
    struct stat info;
    if (::stat(own.fn_str(), &info) == 0 && S_ISREG(info.st_mode)) return own;
    return named;
}

}  // namespace vostrell
