// Which runs of the program have a shop open. Each run that opens a shop
// writes a line into a hidden file beside the shop file ("." + the file's
// name + ".lock": the run, the user, the computer and since when), and takes
// it out again when it leaves the shop; a run that opens the shop reads the
// lines of the others, so that the owner hears of a second window on the
// same shop before the two save over each other's work. A line of a run of
// this computer that is gone (a crash) counts no more; one of another
// computer (a shop in a shared folder) is taken as it is.
#pragma once

#include <wx/string.h>

#include <ctime>
#include <sys/types.h>
#include <vector>

namespace vostrell {
namespace shoplock {

struct Holder {
    wxString session;  // "<process id>:<start time>" on its computer
    wxString user;
    wxString host;
    time_t since = 0;
    // The process id, for the owner ("process 1234").
    wxString Process() const { return session.BeforeFirst(':'); }
};

// The hidden file beside the shop file.
wxString LockFileOf(const wxString& shopFile);
// Records this run as one that has the shop open; the other runs that have
// it open. Nothing is recorded where the shop's folder cannot be written.
std::vector<Holder> Hold(const wxString& shopFile);
// This run has left the shop; the file goes with the last line.
void Release(const wxString& shopFile);
// The runs other than this one that have the shop open now.
std::vector<Holder> Others(const wxString& shopFile);

// A file as it was last seen: a save replaces the shop file by a new one, so
// another save since shows as another file or other times.
struct FileStamp {
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    time_t seconds = 0;
    long nanoseconds = 0;
    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};
FileStamp StampOf(const wxString& path);

}  // namespace shoplock
}  // namespace vostrell
