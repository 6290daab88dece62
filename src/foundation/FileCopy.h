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

namespace vostrell {

// Copies the bytes of from into to. A new file gets the mode that the
// user's umask gives (0666 less the umask), never the source's; an existing
// one is overwritten and keeps its mode. A failed copy removes what it wrote.
// Copying a file onto itself leaves it as it is and succeeds.
bool CopyFileContents(const wxString& from, const wxString& to);

// The process's umask, read without changing it.
mode_t CurrentUmask();

}  // namespace vostrell
