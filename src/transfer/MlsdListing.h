// The machine listing of an FTP folder (the reply of MLSD, RFC 3659): one
// line an entry, "fact=value;" pairs, one blank, then the name as it is
// (blanks, semicolons and any other character included). Servers that
// refuse LIST answer it (pyftpdlib, ProFTPD and Pure-FTPd offer it too).
#pragma once

#include <wx/string.h>

namespace vostrell {

class FolderEntry;

enum class MlsdLine {
    // Not a line of a machine listing: no "fact=value;" before a blank.
    NotMlsd,
    // A line of one, but no entry of the folder: the folder itself
    // ("type=cdir"), its parent ("type=pdir"), "." or "..", an empty name.
    NoEntry,
    // An entry: a file, a folder or a link.
    Entry,
};

// Reads one line (a carriage return at its end is dropped). An entry gets
// its name, its kind as the first letter of a permission text ('d', 'l' or
// '-', the rest from "unix.mode" when given), its size ("size", not for a
// folder), its time of change ("modify", in UTC, read as local time here),
// its owner and group ("unix.owner"/"unix.uid", "unix.group"/"unix.gid")
// and its "unique" fact in `extra`. A link whose target is given
// ("type=OS.unix=slink:target") is named "name -> target" as a long
// listing names it. Fact names are matched without regard to case.
MlsdLine ReadMlsdLine(const wxString& line, FolderEntry& entry);

}  // namespace vostrell
