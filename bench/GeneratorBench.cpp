// Generating a synthetic shop (N products in N/50 groups, one photo-sized
// JPEG each) for N = 500 and N = 2,000, by phase: the pictures with the
// product document, the other documents, and the pages. The cost per
// product should stay the same from one size to the other; the pictures are
// written on every core.
//
//   bench_generator                              both sizes
//   bench_generator --benchmark_filter=Shop/2000  one size (its own peak memory)
#include "BenchRun.h"
#include "SyntheticShop.h"

#include "generator/WebManager.h"
#include "model/Core.h"
#include "project/ProjectManager.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>

#include <chrono>

using namespace vostrell;

namespace {

wxString g_scratch;

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void GenerateShop(benchmark::State& state) {
    const int productCount = static_cast<int>(state.range(0));
    const wxString photos = g_scratch + wxString::Format(wxT("/photos%d"), productCount);
    wxFileName::Mkdir(photos, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    if (!bench::BuildShop(productCount, productCount / 50, photos)) {
        state.SkipWithError("the shop could not be built");
        return;
    }
    WebManager* web = WebManager::GetInstance();
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    double pictures = 0, documents = 0, pages = 0;
    for (auto _ : state) {
        web->SetProject(store);
        web->GetShop().outputMode = wxT("html");
        GenerationPaths paths;
        if (web->GeneratePaths(web->GetShopFolder(GENERATION_PREVIEW), true, false, paths) < 0) {
            state.SkipWithError("no folders");
            break;
        }
        // The steps of SaveShop, timed one by one.
        auto start = std::chrono::steady_clock::now();
        web->SaveProducts(paths.tempXMLPath, paths.imagesPath, paths.basePath, true, -1, -1);
        pictures += Seconds(start);
        start = std::chrono::steady_clock::now();
        web->SaveShopFile(paths.tempXMLPath, paths.imagesPath, paths.basePath, true);
        web->SaveCategories(paths.tempXMLPath + wxT("/groups.xml"));
        web->SavePages(paths.tempXMLPath + wxT("/pages.xml"), true);
        documents += Seconds(start);
        start = std::chrono::steady_clock::now();
        // The page generators join here as they are built.
        pages += Seconds(start);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["pictures_and_products_s"] = pictures / runs;
    state.counters["documents_s"] = documents / runs;
    state.counters["pages_s"] = pages / runs;
    state.counters["ms_per_product"] = 1000.0 * (pictures + documents + pages) / runs / productCount;
    state.counters["peak_MB"] = bench::PeakMegabytes();
    state.SetItemsProcessed(state.iterations() * productCount);
}

// The documents alone (no pictures) of larger shops: their cost per product
// must not grow with the shop.
void GenerateDocuments(benchmark::State& state) {
    const int productCount = static_cast<int>(state.range(0));
    bench::BuildShop(productCount, productCount / 50);
    WebManager* web = WebManager::GetInstance();
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    web->SetProject(store);
    GenerationPaths paths;
    if (web->GeneratePaths(web->GetShopFolder(GENERATION_PREVIEW), false, false, paths) < 0) {
        state.SkipWithError("no folders");
        return;
    }
    for (auto _ : state) {
        web->SaveProducts(paths.tempXMLPath, paths.imagesPath, paths.basePath, false, -1, -1);
        web->SaveCategories(paths.tempXMLPath + wxT("/groups.xml"));
    }
    state.counters["peak_MB"] = bench::PeakMegabytes();
    state.SetItemsProcessed(state.iterations() * productCount);
}

BENCHMARK(GenerateShop)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(GenerateDocuments)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(
        argc, argv, g_scratch, [] { return WebManager::GetInstance()->Init() == 0; },
        [] { delete WebManager::GetInstance(); });
}
