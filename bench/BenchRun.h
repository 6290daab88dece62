// What every benchmark program does around its benchmarks.
#pragma once

#include <wx/string.h>

#include <functional>

namespace vostrell {
namespace bench {

// The peak resident memory of the process so far (since the last
// ResetPeakMemory), in megabytes.
double PeakMegabytes();
// The resident memory of the process now, in megabytes.
double ResidentMegabytes();
// Gives freed memory back to the system and starts the peak afresh, so that
// one benchmark's peak is not an earlier one's. False when the system
// cannot reset the peak (PeakMegabytes then still counts from the start).
bool ResetPeakMemory();

// The main function of a benchmark program: wx with its image handlers, a
// quiet core over a fresh scratch folder (its path in `scratch` while the
// benchmarks run), the benchmarks chosen on the command line, and the
// scratch folder removed again. `start`, when given, runs once the core is
// up; when it fails no benchmark runs and the result is 1. `stop`, when
// given, runs before the core goes down.
int RunBenchmarks(int argc, char** argv, wxString& scratch,
                  const std::function<bool()>& start = nullptr,
                  const std::function<void()>& stop = nullptr);

}  // namespace bench
}  // namespace vostrell
