// File copies that leave the process's umask alone.
//
// The toolkit's wxCopyFile sets the umask to 0 while it creates the copy, to
// give it the source's permissions, and puts the old one back afterwards.
// The umask belongs to the whole process: a file or folder that another
// thread creates meanwhile comes out world-writable, and two copies on two
// threads can "restore" each other's 0 for good. These helpers never change
// it.
#pragma once

#include <wx/string.h>

#include <sys/types.h>

#include <functional>

namespace vostrell {

// Whether a copy is on disk (its bytes synced) before the call returns.
enum class FileSync { Later, Durable };

// Copies the bytes of from into to. A new file gets the mode that the
// user's umask gives (0666 less the umask), never the source's; an existing
// one is overwritten and keeps its mode. A failed copy removes what it wrote.
// Copying a file onto itself leaves it as it is and succeeds.
bool CopyFileContents(const wxString& from, const wxString& to, FileSync sync = FileSync::Later);
// The same into a file it makes: false when anything is under that name (a
// link included, which is not followed).
bool CopyToNewFile(const wxString& from, const wxString& to, FileSync sync = FileSync::Later);

// Gives the file `from` a second name `to`: a hard link where the file
// system allows one (the same file, so nothing is copied), else a copy of
// its bytes, on disk before it returns. Never replaces a file already
// named `to`: false then, with errno EEXIST. `linked` tells which way.
bool LinkOrCopyFile(const wxString& from, const wxString& to, bool* linked = nullptr);

// Makes a file's bytes, or a folder's entries (names added, renamed or
// removed in it), durable. False when the file or folder cannot be opened
// or synced.
bool SyncFile(const wxString& path);
bool SyncFolder(const wxString& folder);
// A hook for tests: told of every file and folder made durable above (and
// of every copy made durable), in the order they are, with its path.
void SetSyncHook(std::function<void(const wxString& path)> hook);

// Which file a name stands for: two names of one file (hard links) have the
// same identity, and a file written anew under the old name another.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};
// False when nothing (or no plain file) is there.
bool IdentityOf(const wxString& path, FileIdentity& identity);

// The process's umask, read without changing it.
mode_t CurrentUmask();

}  // namespace vostrell
