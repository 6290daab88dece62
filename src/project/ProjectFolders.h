// Small file-system helpers of the project subsystem. None of them logs
// through the toolkit (which would pop up a message box in the program):
// callers report failures in their own trace records.
#pragma once

#include "foundation/ForeignLinks.h"

#include <wx/string.h>

#include <vector>

namespace vostrell {

// folder + separator + name (no doubled separator).
wxString JoinPath(const wxString& folder, const wxString& name);
// The path with one final separator.
wxString WithSeparator(const wxString& path);
// Creates one folder level with the permissions 0777 (less the umask).
bool MakeFolder(const wxString& path);
// The names directly inside a folder, sorted by code unit so that every
// run sees the same order: plain files, and folders too when asked; hidden
// names only when asked. Empty when the folder cannot be read.
std::vector<wxString> ListFolder(const wxString& folder, bool withFolders, bool withHidden);
// A folder that is not a symbolic link.
bool IsRealFolder(const wxString& path);
// Unlinks a file (never a folder, empty or not); false on failure.
bool RemovePlainFile(const wxString& path);

// Whether the path names a file directly inside the folder (however the
// two are written).
bool IsFileOfFolder(const wxString& path, const wxString& folder);
// Whether the file lies in the folder or below it: its absolute path starts
// with the folder's (given absolute, with a final separator).
bool IsInFolder(const wxString& file, const wxString& folder);

// The companion folder of a project file F: the folder of F (a name without
// one is taken from the working folder) + F's name without extension +
// "_files". No final separator; nothing is made.
wxString CompanionFolderOf(const wxString& projectFile);
// Its "images" folder, where the shop's pictures lie.
wxString ImagesFolderOf(const wxString& projectFile);
// The same folder, from the companion folder.
wxString ImagesFolderOfCompanion(const wxString& companionFolder);

// The file a picture path stored relative to a shop's folder stands for
// (`relative` with this system's separators; `baseFolder` the folder that
// holds the shop file). Such a path starts with the companion folder it was
// written for: a shop copied by hand with its folder ("Garden Shop.vlo" and
// "Garden Shop_files" to "Garden Shop backup.vlo" and "Garden Shop
// backup_files") still names the original's ("Garden Shop_files/images/
// image0_1_2.png"). A path naming another companion folder than the shop's
// own (`companionName`, empty: no such check) stands for the shop's own file
// where its companion folder holds one by that name, else for the file
// named.
wxString StoredPictureFile(const wxString& relative, const wxString& baseFolder, const wxString& companionName);

}  // namespace vostrell
