// Small file-system helpers of the project subsystem. None of them logs
// through the toolkit (which would pop up a message box in the program):
// callers report failures in their own trace records.
#pragma once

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

}  // namespace vostrell
