#include "BenchRun.h"

#include "QuietCore.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace vostrell {
namespace bench {

namespace {

// A "Vm..." line of /proc/self/status in megabytes; negative when missing.
double StatusMegabytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, length, key) == 0 && line.size() > length && line[length] == ':')
            return std::atof(line.c_str() + length + 1) / 1024.0;  // kilobytes
    return -1;
}

}  // namespace

double PeakMegabytes() {
    const double peak = StatusMegabytes("VmHWM");
    if (peak >= 0) return peak;
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

double ResidentMegabytes() { return StatusMegabytes("VmRSS"); }

bool ResetPeakMemory() {
    malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return !clear.fail();
}

int RunBenchmarks(int argc, char** argv, wxString& scratch, const std::function<bool()>& start,
                  const std::function<void()>& stop) {
    wxInitializer init(argc, argv);
    if (!init.IsOk()) return 1;
    wxInitAllImageHandlers();
    char scratchTemplate[] = "/tmp/vostrell-bench-XXXXXX";
    if (!mkdtemp(scratchTemplate)) return 1;
    scratch = wxString::FromUTF8(scratchTemplate);
    int result = 1;
    if (test::StartQuietCore(scratch) && (!start || start())) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        result = 0;
    }
    if (stop) stop();
    test::StopQuietCore();
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
    return result;
}

}  // namespace bench
}  // namespace vostrell
