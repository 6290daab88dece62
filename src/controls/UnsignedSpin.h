// Number boxes whose values cannot be negative (a port, a count): a typed
// sign is refused as any other key a number cannot take, so that "-31999"
// never becomes the smallest value without a word.
#pragma once

class wxSpinCtrl;

namespace vostrell {

void RefuseSignKeys(wxSpinCtrl* spin);

}  // namespace vostrell
