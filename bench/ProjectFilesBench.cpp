// Saving and loading a synthetic shop without pictures: 2,000 products in 40
// groups and 20,000 in 400. The time per product should stay the same from
// one size to the other (no per-product search through the catalogue), and
// the peak memory grow in proportion.
//
//   bench_project_files                      both sizes
//   bench_project_files --benchmark_filter=/20000   one size (its own peak memory)
#include "QuietCore.h"
#include "SyntheticShop.h"

#include "model/CategoriesManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include <sys/resource.h>

#include <cstdlib>

using namespace vostrell;

namespace {

wxString g_scratch;

double PeakMegabytes() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

wxString ProjectPath(int productCount) {
    return g_scratch + wxString::Format(wxT("/shop%d/Shop.vlo"), productCount);
}

void SaveShop(benchmark::State& state) {
    const int productCount = static_cast<int>(state.range(0));
    const int groupCount = static_cast<int>(state.range(1));
    bench::BuildShop(productCount, groupCount);
    const wxString project = ProjectPath(productCount);
    wxFileName::Mkdir(wxFileName(project).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    for (auto _ : state) {
        if (ProjectManager::GetInstance()->SaveProject(project) < 0) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * productCount);
    state.counters["peak_MB"] = PeakMegabytes();
}

void LoadShop(benchmark::State& state) {
    const int productCount = static_cast<int>(state.range(0));
    const int groupCount = static_cast<int>(state.range(1));
    const wxString project = ProjectPath(productCount);
    if (!wxFileExists(project)) {
        bench::BuildShop(productCount, groupCount);
        wxFileName::Mkdir(wxFileName(project).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ProjectManager::GetInstance()->SaveProject(project);
    }
    const wxString companion = wxFileName(project).GetPathWithSep() + wxT("Shop_files/");
    ProjectManager* manager = ProjectManager::GetInstance();
    for (auto _ : state) {
        state.PauseTiming();
        bench::ClearModel();
        state.ResumeTiming();
        // The readers in the order of a load.
        if (manager->LoadCategories(companion + wxT("categories.xml")) < 0 ||
            manager->LoadPages(companion + wxT("pages.xml")) < 0 || manager->LoadProjectFile(project) < 0)
            state.SkipWithError("load failed");
    }
    int32_t loaded = 0;
    CProductManager::GetInstance()->GetTotalNumProducts(loaded);
    if (loaded != productCount) state.SkipWithError("not every product was loaded");
    state.SetItemsProcessed(state.iterations() * productCount);
    state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(SaveShop)->Args({2000, 40})->Args({20000, 400})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoadShop)->Args({2000, 40})->Args({20000, 400})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    wxInitializer init(argc, argv);
    if (!init.IsOk()) return 1;
    wxInitAllImageHandlers();
    char scratchTemplate[] = "/tmp/vostrell-bench-XXXXXX";
    if (!mkdtemp(scratchTemplate)) return 1;
    g_scratch = wxString::FromUTF8(scratchTemplate);
    int result = 1;
    if (test::StartQuietCore(g_scratch)) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        result = 0;
    }
    test::StopQuietCore();
    wxFileName::Rmdir(g_scratch, wxPATH_RMDIR_RECURSIVE);
    return result;
}
