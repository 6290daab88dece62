#include "BenchRun.h"

#include "QuietCore.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include <sys/resource.h>

#include <cstdlib>

namespace vostrell {
namespace bench {

double PeakMegabytes() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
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
