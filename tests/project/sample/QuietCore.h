// The model as a command-line tool that reads and writes projects starts it:
// settings and cache in folders of its own, the real project manager, and
// quiet services for everything else (no window, no network).
#pragma once

#include <wx/string.h>

namespace vostrell {
namespace test {

// Points the settings and cache folders below scratch, opens the
// configuration and starts the core facade. False when the core does not
// start; StopQuietCore is due either way.
bool StartQuietCore(const wxString& scratch);
// Deletes what StartQuietCore made (the core deletes the project manager).
void StopQuietCore();

}  // namespace test
}  // namespace vostrell
