// Which runs of the program have a shop open. Each run that opens a shop
// writes a line into a hidden file beside the shop file ("." + the file's
// name + ".lock": the run, the user, the computer, since when and the
// process space it runs in), and takes it out again when it leaves the shop;
// a run that opens the shop reads the lines of the others, so that the owner
// hears of a second window on the same shop before the two save over each
// other's work.
//
// A line written from this run's own process space (the same boot of the
// same computer, the same process-id namespace) is judged by its process: a
// run that is gone (a crash) counts no more. Any other line (another
// computer, a sandbox or container on this one, a computer that goes by the
// same name) cannot be asked whether its run still goes: each run renews its
// line while it holds the shop (every RenewalPeriod), and such a line counts
// until it was not renewed for ExpiryTime. A line of an earlier version
// (without the process space) that names this computer counts while its
// process here goes or while it is renewed, whichever says longer.
//
// The lock file can be written by everyone who may write the shop's folder,
// so that a run of another user sharing the folder is seen too. Only a plain
// file of one name is taken for the lock file: anything else under its name
// (a link, a folder, a pipe, a device, a second name of another file) may
// have been put there by another user to have this run write elsewhere, and
// is never opened for writing, followed, cut or given another mode. Where this
// run cannot put its line in (a folder or file that refuses it, a full
// disk), where the folder's file system refuses the lock (some network
// shares), or where the lock cannot be had within a short wait (another
// program holds it, or the lock call of a network share hangs:
// foundation/BoundedLock.h), the shop is "undetected": the owner is told
// once, and nothing a save would remove is removed while it stays so. A
// renewal or a save that puts the line in ends it (and a later failure is
// told again); a line this run could not take out when it left the shop is
// taken out by the renewer once it can.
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
    // The process space the line was written from (foundation/ProcessSpace.h);
    // empty in a line of an earlier version.
    wxString space;
    // The process id, for the owner ("process 1234") where PlaceOf says it
    // can be looked up here.
    wxString Process() const { return session.BeforeFirst(':'); }
};

// The hidden file beside the shop file.
wxString LockFileOf(const wxString& shopFile);
// Records this run as one that has the shop open; the other runs that have
// it open. Where the line cannot be written, the shop is undetected.
std::vector<Holder> Hold(const wxString& shopFile);
// Puts this run's line of a shop it holds in now, as a renewal does (a save
// asks, so that what it decides and what the owner reads then is the state
// of now); the other runs that have it open.
std::vector<Holder> PutLineNow(const wxString& shopFile);
// This run has left the shop; the file goes with the last line.
void Release(const wxString& shopFile);
// The runs other than this one that have the shop open now.
std::vector<Holder> Others(const wxString& shopFile);
// Whether another run may have the shop open: one does, or this run could
// not take the lock and so cannot tell.
bool OthersMayHold(const wxString& shopFile);
// Whether this run holds the shop without its lock (a file system that
// refuses it: other runs go unseen) or without its line (other runs do not
// see this one).
bool Undetected(const wxString& shopFile);
// Why this run's line could not be put beside the shop (the system's
// reason); empty when it is there, or when the lock itself was refused.
wxString WhyUnseen(const wxString& shopFile);
// True once for each such shop this run holds: the owner is told once. A
// shop seen again (its line put in by a renewal) is told again when it is
// undetected once more.
bool FirstTellingOfUndetected(const wxString& shopFile);

// Where the run of a line goes, so that the owner is told what helps: in
// this run's process space (its process can be looked up here), in another
// process space of this computer (a sandbox, a container), or elsewhere
// (another computer, or one that cannot be told).
enum class Place { ThisSpace, OtherSpaceHere, Elsewhere };
Place PlaceOf(const Holder& holder);

// How often a run renews its line, and how long a line of another
// computer counts without being renewed.
std::chrono::milliseconds RenewalPeriod();
long ExpiryTime();  // seconds

// For tests: other periods; the name this computer goes by (empty: its
// own); the call that locks the file
// (flock(fd, how) when null); the call that writes into a lock file or the
// file that replaces it (pwrite when null).
void SetTimingForTests(std::chrono::milliseconds renewal, long expirySeconds);
void SetHostForTests(const wxString& host);
void SetLockCallForTests(std::function<int(int fd, int how)> lock);
void SetWriteCallForTests(std::function<ssize_t(int fd, const void* data, size_t size, off_t offset)> write);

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
