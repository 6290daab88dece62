// Saving and loading a synthetic shop without pictures: 2,000 products in 40
// groups and 20,000 in 400. The time per product should stay the same from
// one size to the other (no per-product search through the catalogue), and
// the peak memory grow in proportion.
//
//   bench_project_files                      both sizes
//   bench_project_files --benchmark_filter=/20000   one size (its own peak memory)
#include "BenchRun.h"
#include "SyntheticShop.h"

#include "model/CategoriesManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>


using namespace vostrell;

namespace {

wxString g_scratch;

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
    state.counters["peak_MB"] = bench::PeakMegabytes();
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
    state.counters["peak_MB"] = bench::PeakMegabytes();
}

BENCHMARK(SaveShop)->Args({2000, 40})->Args({20000, 400})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoadShop)->Args({2000, 40})->Args({20000, 400})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, g_scratch); }
