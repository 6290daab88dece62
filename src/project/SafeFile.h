// The steps of replacing a file without ever leaving half of it: the new
// content goes to a temporary file beside the target, which gets the
// target's permissions and is renamed over it only once it is complete and
// on disk. The project files and the workbook export both write this way.
#pragma once

#include <wx/file.h>
#include <wx/string.h>

#include <functional>

namespace vostrell {
namespace safefile {

// A new temporary file beside `path` ("<folder>/.<name>.<unique>"), open in
// `file`; empty when none can be created.
wxString CreateTemporaryBeside(const wxString& path, wxFile& file);

// Runs `write` on the open temporary file, flushes and closes it and gives
// it the permissions of `path` (those of a new file when there is none yet).
// False when any step fails; errno then tells why.
bool CompleteTemporary(wxFile& file, const wxString& temporary, const wxString& path,
                       const std::function<bool(wxFile&)>& write);

// Makes a rename into the folder of `path` durable.
void SyncFolderOf(const wxString& path);

// The system's text for errno.
wxString ErrnoText();

}  // namespace safefile
}  // namespace vostrell
