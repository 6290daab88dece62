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
// The 2,000-product shop with a photo per product (640 x 480 JPEG files)
// is saved once, untimed, so that its photos lie in its own folder, as an
// owner's do; then the save of the unchanged shop (SavePhotoShop), the save
// after one product's picture was replaced (SavePhotoShopOnePictureNew), the
// auto-save that makes a shop's first copy in a run (AutoSavePhotoShopFirst)
// and the one that replaces it after a change (AutoSavePhotoShopAgain) are
// timed.
//
//   bench_project_files                      both sizes
//   bench_project_files --benchmark_filter=/20000   one size
//   bench_project_files --benchmark_filter=Photo    the shop with photos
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

// ---- The shop with photos ---------------------------------------------------------

wxString PhotoProject() { return g_scratch + wxT("/photos/Shop.vlo"); }

// The shop with photos in the model, saved once so that its photos are in
// its folder; false when it cannot be.
bool PhotoShopSaved() {
    static bool saved = false;
    if (saved) return true;
    bench::ClearModel();
    const wxString photos = g_scratch + wxT("/photo-files");
    wxFileName::Mkdir(photos, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(wxFileName(PhotoProject()).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    saved = bench::BuildShop(2000, 40, photos, 640, 480) &&
            ProjectManager::GetInstance()->SaveProject(PhotoProject()) >= 0;
    return saved;
}

void SavePhotoShop(benchmark::State& state) {
    if (!PhotoShopSaved()) return state.SkipWithError("the shop could not be saved");
    for (auto _ : state) {
        if (ProjectManager::GetInstance()->SaveProject(PhotoProject()) < 0) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}

void SavePhotoShopOnePictureNew(benchmark::State& state) {
    if (!PhotoShopSaved()) return state.SkipWithError("the shop could not be saved");
    CProductManager* products = CProductManager::GetInstance();
    const wxString photo = g_scratch + wxT("/photo-files/photo7.jpg");
    wxImage picture;
    picture.LoadFile(photo);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Another picture for product 7 (group 7), the same file as new.
        products->SetOriginalImage(7, 7, photo, picture, 1 + round++ % 4, 0);
        state.ResumeTiming();
        if (ProjectManager::GetInstance()->SaveProject(PhotoProject()) < 0) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}

// A change of the shop record, so that each copy is another.
void ChangeFooter(int round) {
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    store.footer = wxString::Format(wxT("Round %d"), round);
    ProjectManager::GetInstance()->SetProject(store);
}

void AutoSavePhotoShopFirst(benchmark::State& state) {
    if (!PhotoShopSaved()) return state.SkipWithError("the shop could not be saved");
    ProjectManager* manager = ProjectManager::GetInstance();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // No copy of the shop yet: the first of a run. What the removal
        // left the file system to do is done before the clock runs.
        manager->RemoveAutoSaveCopies();
        ::sync();
        ChangeFooter(++round);
        state.ResumeTiming();
        if (manager->AutoSaveProject() < 0) state.SkipWithError("auto-save failed");
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}

void AutoSavePhotoShopAgain(benchmark::State& state) {
    if (!PhotoShopSaved()) return state.SkipWithError("the shop could not be saved");
    ProjectManager* manager = ProjectManager::GetInstance();
    if (manager->AutoSaveProject() < 0) return state.SkipWithError("auto-save failed");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChangeFooter(++round);
        state.ResumeTiming();
        if (manager->AutoSaveProject() < 0) state.SkipWithError("auto-save failed");
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}

BENCHMARK(SavePhotoShop)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SavePhotoShopOnePictureNew)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(AutoSavePhotoShopFirst)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(AutoSavePhotoShopAgain)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace


int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, g_scratch); }
