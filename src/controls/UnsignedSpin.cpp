#include "controls/UnsignedSpin.h"

#include <wx/spinctrl.h>

namespace vostrell {

void RefuseSignKeys(wxSpinCtrl* spin) {
    if (!spin) return;
    spin->Bind(wxEVT_CHAR, [](wxKeyEvent& event) {
        const int c = event.GetUnicodeKey();
        if (c == '-' || c == '+' || event.GetKeyCode() == WXK_NUMPAD_SUBTRACT || event.GetKeyCode() == WXK_NUMPAD_ADD)
            return;
        event.Skip();
    });
}

}  // namespace vostrell
