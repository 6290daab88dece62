// Which runs of the program have a shop open. Each run that opens a shop
// writes a line into a hidden file beside the shop file ("." + the file's
// name + ".lock": the run, the user, the computer and since when), and takes
// it out again when it leaves the shop; a run that opens the shop reads the
// lines of the others, so that the owner hears of a second window on the
// same shop before the two save over each other's work. A line of a run of
// this computer that is gone (a crash) counts no more. A run on another
// computer (a shop in a shared folder) cannot be asked whether it still
// goes: each run renews its line while it holds the shop (every
// RenewalPeriod), and a line of another computer that was not renewed for
// ExpiryTime counts no more.
//
// A folder whose file system refuses the lock (some network shares) lets
// no run be told of the others there: such a shop is "undetected", and
// nothing a save would remove is removed while this run holds it.
#pragma once

#include <wx/string.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <sys/types.h>
#include <vector>

namespace vostrell {
namespace shoplock {

struct Holder {
    wxString session;  // "<process id>:<start time>" on its computer
    wxString user;
    wxString host;
    time_t since = 0;
    // When the run last renewed its line (its own clock).
    time_t renewed = 0;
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
// Whether another run may have the shop open: one does, or this run could
// not take the lock and so cannot tell.
bool OthersMayHold(const wxString& shopFile);
// Whether this run holds the shop without its lock (a file system that
// refuses it): other runs go unseen.
bool Undetected(const wxString& shopFile);
// True once for each such shop this run holds: the owner is told once.
bool FirstTellingOfUndetected(const wxString& shopFile);

// How often a run renews its line, and how long a line of another
// computer counts without being renewed.
std::chrono::milliseconds RenewalPeriod();
long ExpiryTime();  // seconds

// For tests: other periods; the name this computer goes by (empty: its
// own); the call that locks the file (flock(fd, how) when null).
void SetTimingForTests(std::chrono::milliseconds renewal, long expirySeconds);
void SetHostForTests(const wxString& host);
void SetLockCallForTests(std::function<int(int fd, int how)> lock);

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
