// Number boxes whose values cannot be negative (a port, a count): every
// typed key and pasted text goes through the numeric fields' rules
// (NumberEntryRules), so that a sign, a separator or a letter is refused
// with a word at the box, and the digits typed right after a refused sign or
// separator are refused too: "-31999" or "1,95" never becomes another port
// than the one shown.
#pragma once

#include "controls/NumberEntryRules.h"

class wxSpinCtrl;

namespace vostrell {

void RefuseSignKeys(wxSpinCtrl* spin, NumberKind kind = NumberKind::Port);

}  // namespace vostrell
