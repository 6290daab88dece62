// Saving and loading a synthetic shop without pictures: 2,000 products in 40
// groups and 20,000 in 400. The time per product should stay the same from
// one size to the other (no per-product search through the catalogue), and
// the peak memory grow in proportion.
//
// Each benchmark reports its own peak resident memory (peak_MB, counted
// afresh for it) and that peak above the memory the process held before it
// began, per product (KB_per_product): for a save the model and the writing,
// for a load the reading and the model it fills. The shop a load reads is
// written by a child process, so nothing of the writing counts towards it.
//
//   bench_project_files                      both sizes
//   bench_project_files --benchmark_filter=/20000   one size
#include "BenchRun.h"
#include "SyntheticShop.h"

#include "model/CategoriesManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>


using namespace vostrell;

namespace {

wxString g_scratch;

wxString ProjectPath(int productCount) {
    return g_scratch + wxString::Format(wxT("/shop%d/Shop.vlo"), productCount);
}

// Empties the model and starts the peak memory afresh; the memory held then.
double StartMeasuring() {
    bench::ClearModel();
    bench::ResetPeakMemory();
    return bench::ResidentMegabytes();
}

void ReportMemory(benchmark::State& state, int productCount, double startMegabytes) {
    const double peak = bench::PeakMegabytes();
    state.counters["peak_MB"] = peak;
    state.counters["KB_per_product"] = (peak - startMegabytes) * 1024.0 / productCount;
}

// Writes the shop's project in a child process, so that the process that
// loads it has never held the shop.
bool WriteShopApart(int productCount, int groupCount, const wxString& project) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        bench::BuildShop(productCount, groupCount);
        wxFileName::Mkdir(wxFileName(project).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const long saved = ProjectManager::GetInstance()->SaveProject(project);
        std::_Exit(saved < 0 ? 1 : 0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void SaveShop(benchmark::State& state) {
    const int productCount = static_cast<int>(state.range(0));
    const int groupCount = static_cast<int>(state.range(1));
    const double start = StartMeasuring();
    bench::BuildShop(productCount, groupCount);
    const wxString project = ProjectPath(productCount);
    wxFileName::Mkdir(wxFileName(project).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    for (auto _ : state) {
        if (ProjectManager::GetInstance()->SaveProject(project) < 0) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * productCount);
    ReportMemory(state, productCount, start);
}

void LoadShop(benchmark::State& state) {
    const int productCount = static_cast<int>(state.range(0));
    const int groupCount = static_cast<int>(state.range(1));
    const wxString project = ProjectPath(productCount);
    if (!WriteShopApart(productCount, groupCount, project)) {
        state.SkipWithError("the shop could not be written");
        return;
    }
    const double start = StartMeasuring();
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
    ReportMemory(state, productCount, start);
}

BENCHMARK(SaveShop)->Args({2000, 40})->Args({20000, 400})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoadShop)->Args({2000, 40})->Args({20000, 400})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, g_scratch); }
