// The process space a run of the program is in: the boot of its computer and
// its process-id namespace. Two runs of one process space see the same
// processes under the same numbers, so one may ask whether the other still
// goes; a run of any other space cannot be asked: a sandbox or a container on
// this computer has processes of its own, and another computer (even one
// that goes by the same name) is another boot.
//
// Written as "<boot id>/<pid namespace>" (the boot id of
// /proc/sys/kernel/random/boot_id, the link /proc/self/ns/pid); as
// "<boot id>/?" when the namespace cannot be told (a /proc mounted for
// another namespace names processes by numbers other than their own), and as
// "?" when not even the boot can.
//
// The same rule names the private folders of a run (its kept pictures, its
// generated sites) in a temporary folder that runs of other spaces may share
// (the same user in a sandbox that keeps the home folder): such a folder is
// named by the run's process, start time, namespace and boot, so that no two
// runs that go share one, and a run removes another's folder only when that
// run has certainly ended (of this space and gone, or of another boot).
#pragma once

#include <wx/string.h>

namespace vostrell {
namespace processspace {

// This run's process space.
wxString ThisSpace();
// Whether the space names its namespace (else runs of it cannot be told
// apart by their process).
bool ToldInFull(const wxString& space);
// Whether a run of the space can be asked by its process here: the space is
// this run's own, told in full.
bool CanAsk(const wxString& space);
// Whether the space is of another boot than this run's (another computer, or
// this one before it started again): both boots known, and not the same.
bool OfAnotherBoot(const wxString& space);

// The start time of the process of that number here (clock ticks since the
// boot), empty when none runs.
wxString ProcessStart(const wxString& pid);
// This process as "<process id>:<start time>".
wxString ThisRun();
// Whether the run "<process id>:<start time>" of this process space still
// goes.
bool RunAlive(const wxString& run);

// The name that tells this run's private folders from every other run's:
// "<process id>_<start time>_<namespace>_<boot id>" (a namespace that cannot
// be told is written as "u" and a number drawn once: never asked).
wxString RunFolderName();
// Whether the run that named a folder so (the part after the folder's
// prefix) has certainly ended: a run of this process space that is gone, or
// a run of another boot. A name of an earlier version (the process id alone)
// is judged as it always was: gone when no process of that number runs here.
// Any other name, this run's own and names of no such form stay.
bool RunOfFolderEnded(const wxString& name);

// For tests: another space for this run (empty: its own again).
void SetSpaceForTests(const wxString& space);

}  // namespace processspace
}  // namespace vostrell
