// Number boxes whose values cannot be negative (a port, a count): every
// typed key and pasted text goes through the numeric fields' rules
// (NumberEntryRules), so that a sign, a separator or a letter is refused
// with a word at the box, and the digits typed right after a refused sign or
// separator are refused too: "-31999" or "1,95" never becomes another port
// than the one shown (the rule of every number field, RefusedKeys). A text
// the box cannot hold ("0" in a port box) gives way to the last value the
// box showed that it can hold, with the reason, at Enter and when the box is
// left, before GTK would put the nearest value in without a word. The box
// keeps the owner's own Undo and Redo of what was typed in it, as every text
// field does.
#pragma once

#include "controls/NumberEntryRules.h"

class wxSpinCtrl;

namespace vostrell {

void RefuseSignKeys(wxSpinCtrl* spin, NumberKind kind = NumberKind::Port);

// Ends the entry of a box that RefuseSignKeys watches as leaving it does, for
// a dialog's OK, which the focus may never leave the box for: a text the box
// cannot hold ("0" in a port box) gives the value it held back, with the
// reason at the box. False when it did, or when the click on the command's
// button took the focus out of the box and the value came back just then:
// the owner is to see that value and why before the dialog goes on, and the
// box has the focus again. True for a
// box that holds its text, or that is not watched.
bool CommitSpinEntry(wxSpinCtrl* spin);

}  // namespace vostrell
