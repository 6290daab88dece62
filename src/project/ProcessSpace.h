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

// For tests: another space for this run (empty: its own again).
void SetSpaceForTests(const wxString& space);

}  // namespace processspace
}  // namespace vostrell
