// The process space a run of the program is in: the boot of its computer,
// its process-id namespace and the computer itself. Two runs of one process
// space see the same processes under the same numbers, so one may ask
// whether the other still goes; a run of any other space cannot be asked: a
// sandbox or a container on this computer has processes of its own, and
// another computer (even one that goes by the same name) has processes and
// boots of its own.
//
// Written as "<boot id>/<pid namespace>/<machine id>" (the boot id of
// /proc/sys/kernel/random/boot_id, the link /proc/self/ns/pid, the machine
// identity of /etc/machine-id); as "<boot id>/?/<machine id>" when the
// namespace cannot be told (a /proc mounted for another namespace names
// processes by numbers other than their own), without "/<machine id>" when
// the computer has no identity, and as "?" when not even the boot can be
// told. Earlier versions wrote "<boot id>/<pid namespace>": such a space
// does not tell its computer.
//
// A run of another boot has ended only when that boot was this computer's
// (it started again since): a home folder shared over the network is seen
// by runs of other computers, each of another boot. A run of another
// computer (or one that cannot be placed) is judged by its renewal, as the
// lines beside a shop are: each run renews what marks it (its private
// folders, see KeepRenewing), and counts until ExpiryTime after it last did.
//
// The same rule names the private folders of a run (its kept pictures, its
// generated sites) in a temporary folder that runs of other spaces may share
// (the same user in a sandbox that keeps the home folder, another computer
// sharing the home folder): such a folder is named by the run's process,
// start time, namespace, boot and computer, so that no two runs that go
// share one, and a run removes another's folder only when that run has
// certainly ended.
//
// A process that cannot be read (a /proc mounted with hidepid hides the
// processes of other users) has not ended: only the system's "no such
// process" says that a process number is free.
#pragma once

#include <wx/string.h>

#include <chrono>
#include <ctime>
#include <functional>

namespace vostrell {
namespace processspace {

// This run's process space.
wxString ThisSpace();
// Whether the space names its namespace (else runs of it cannot be told
// apart by their process).
bool ToldInFull(const wxString& space);
// Whether a run of the space can be asked by its process here: the space is
// this run's own (the same boot and namespace), told in full.
bool CanAsk(const wxString& space);
// Whether the space is of another boot than this run's (another computer, or
// this one before it started again): both boots known, and not the same.
bool OfAnotherBoot(const wxString& space);
// Whether the space is of this computer: both machine identities known,
// and the same.
bool OfThisComputer(const wxString& space);

// How a run of another process than this one is judged.
enum class Judgement {
    // Asked by its process here.
    AskTheProcess,
    // Of another space of this boot (a sandbox, a container): it cannot be
    // asked, and goes until this computer starts again.
    Goes,
    // Of another boot of this computer: it has ended.
    Ended,
    // Of another computer, or of one that cannot be told: it counts while
    // it renews what marks it (RenewedLately).
    ByItsRenewal,
};
Judgement JudgementOf(const wxString& space);

// The start time of the process of that number here (clock ticks since the
// boot), empty when none runs or when it cannot be read.
wxString ProcessStart(const wxString& pid);
// Whether a process of that number may run here: one runs, or one that
// this run may not look at (a /proc that hides other users' processes).
bool ProcessNumberTaken(long pid);
// This process as "<process id>:<start time>".
wxString ThisRun();
// Whether the run "<process id>:<start time>" of this process space still
// goes: its process runs here with that start, or a process of that number
// runs that cannot be read (it counts).
bool RunAlive(const wxString& run);

// The name that tells this run's private folders from every other run's:
// "<process id>_<start time>_<namespace>_<boot id>_<machine id>" (a
// namespace that cannot be told is written as "u" and a number drawn once:
// never asked; a boot or machine that cannot be told as "x").
wxString RunFolderName();
// Whether the run that named the folder (or file) at `path` so (`name`, the
// part after its prefix) has certainly ended: a run of this process space
// that is gone, or a run of another boot of this computer; a run of another
// computer, or of one that cannot be told, once `path` was not renewed for
// ExpiryTime. A name of an earlier version (the process id alone, or no
// computer) that cannot be placed on this boot may be another computer's:
// it stays, as do this run's own name and names of no such form.
bool RunOfFolderEnded(const wxString& name, const wxString& path);

// How often a run renews what marks it, and how long a mark of a run that
// cannot be asked counts without being renewed.
std::chrono::milliseconds RenewalPeriod();
long ExpiryTime();  // seconds
// Whether a mark renewed at that time (the clock of the run that renewed
// it) still counts: renewed within the expiry, and not further ahead of
// this computer's clock than that (a clock that far off cannot be told
// from a run long gone).
bool RenewedLately(time_t renewed);
// The same for the modification time of a file or folder (not followed);
// false when there is none.
bool PathRenewedLately(const wxString& path);

// Renews the modification time of the folder every RenewalPeriod while it
// is there: it marks this run as going for runs of other computers. A
// folder that is gone is forgotten.
void KeepRenewing(const wxString& folder);
// Calls `renew` every RenewalPeriod (on a thread of its own) for what
// this run marks otherwise; one call a key, the last one given.
void KeepRenewingWith(const wxString& key, std::function<void()> renew);
// Sets the modification time of the path to now; false when it cannot.
bool Renew(const wxString& path);

// For tests: another space for this run (empty: its own again); other
// periods.
void SetSpaceForTests(const wxString& space);
void SetTimingForTests(std::chrono::milliseconds renewal, long expirySeconds);

}  // namespace processspace
}  // namespace vostrell
