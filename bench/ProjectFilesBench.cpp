// Saving and opening a synthetic shop without pictures.
//
// Saves: 2,000 products in 40 groups and 20,000 in 400 (the model takes any
// number; the time per product should stay the same from one size to the
// other, with no per-product search through the catalogue, and the peak
// memory grow in proportion).
//
// Openings, through the project manager's whole sequence as the program opens
// a shop (the lock beside the file, the readers, the conversion, the digest
// of the shop as opened), with a frame that shows nothing: a shop at the
// product limit (LoadShop/1500, every product opened) and shops over it
// (LoadShopOverLimit/2000 and /20000: the file read whole, its first 1,500
// products opened and the others counted, so the time grows with the file
// only as far as reading it costs). Each checks what it opened: exactly the
// file's first products up to the limit, and the count of those left out.
//
// Each benchmark reports its own peak resident memory (peak_MB, counted
// afresh for it) and that peak above the memory the process held before it
// began, per product of the file (KB_per_product): for a save the model and
// the writing, for an opening the reading and the model it fills. The shop
// an opening reads is written by a child process, so nothing of the writing
// counts towards it.
//
// The shop at the limit with a photo per product (640 x 480 JPEG files in its
// own folder) is opened as well (LoadPhotoShopAtLimit: every product's
// picture the shop's own file). The 2,000-product shop with a photo per
// product is saved once, untimed, so that its photos lie in its own folder,
// as an owner's do; then the save of the unchanged shop (SavePhotoShop), the
// save after one product's picture was replaced (SavePhotoShopOnePictureNew),
// the auto-save that makes a shop's first copy in a run
// (AutoSavePhotoShopFirst) and the one that replaces it after a change
// (AutoSavePhotoShopAgain) are timed.
//
//   bench_project_files                              everything
//   bench_project_files --benchmark_filter=Load      the openings
//   bench_project_files --benchmark_filter=/20000    the largest shop
//   bench_project_files --benchmark_filter=Photo     the shops with photos
#include "BenchRun.h"
#include "SyntheticShop.h"

#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/FakeViews.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "project/QuietProjectWindow.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>


using namespace vostrell;

namespace {

wxString g_scratch;

wxString ProjectPath(int productCount) {
    return g_scratch + wxString::Format(wxT("/shop%d/Shop.vlo"), productCount);
}

// The main frame as the project manager sees it, showing nothing: every
// product is taken, no view is built, no progress drawn.
class BenchFrame : public test::RecordingMainWindow, public test::QuietProjectWindow {
public:
    bool OnLoadProduct(int32_t, int32_t, const ProductData&, bool, int32_t, const std::vector<int32_t>&) override {
        return true;
    }
    ICategoriesCollection* GetCategoriesCollection() override { return nullptr; }
};

BenchFrame* g_frame = nullptr;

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
// opens it has never held the shop; with a photo folder, every product's
// first picture is a photo of the folder, copied into the shop's own.
bool WriteShopApart(int productCount, int groupCount, const wxString& project,
                    const wxString& photoFolder = wxString()) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (!photoFolder.empty()) wxFileName::Mkdir(photoFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const bool built = bench::BuildShop(productCount, groupCount, photoFolder, 640, 480);
        wxFileName::Mkdir(wxFileName(project).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const long saved = built ? ProjectManager::GetInstance()->SaveProject(project) : -1;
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

// What an opening of the synthetic shop of productCount products in
// groupCount groups must hold: the file's first products (its groups in
// order, each group's products in order) up to the limit, the others
// counted for the file. Empty when it does; else what is wrong.
const char* WrongOpening(const wxString& project, int productCount, int groupCount, bool photos) {
    std::set<std::pair<int32_t, int32_t>> expected;
    for (int g = 0; g < groupCount && int(expected.size()) < kShopProductLimit; ++g)
        for (int p = g; p < productCount && int(expected.size()) < kShopProductLimit; p += groupCount)
            expected.insert(std::make_pair(g, p));
    ProductStore all;
    CProductManager::GetInstance()->GetAllProducts(all);
    std::set<std::pair<int32_t, int32_t>> held;
    const wxString images = wxFileName(project).GetPathWithSep() + wxT("Shop_files/images/");
    for (const auto& group : all)
        for (const auto& product : group.second) {
            held.insert(std::make_pair(group.first, product.first));
            const wxString& picture = product.second.images[0].originalImagePath;
            if (photos && (!picture.StartsWith(images) || !wxFileName::FileExists(picture)))
                return "a picture is not the shop's own file";
        }
    if (held != expected) return "not the file's first products were opened";
    const int leftOut = productCount - int(expected.size());
    if (ProjectManager::GetInstance()->ProductsLeftOutOf(project) != leftOut)
        return "the products left out were not counted";
    return nullptr;
}

// Opens the shop written apart, as the owner opens a shop: the shop before
// it (a new one) is left untimed.
void OpenShop(benchmark::State& state, int productCount, int groupCount, const wxString& project, bool photos) {
    const double start = StartMeasuring();
    ProjectManager* manager = ProjectManager::GetInstance();
    for (auto _ : state) {
        state.PauseTiming();
        manager->NewProject(true);
        g_frame->calls.clear();
        state.ResumeTiming();
        if (manager->LoadProject(project) < 0) state.SkipWithError("the opening failed");
    }
    if (const char* wrong = WrongOpening(project, productCount, groupCount, photos)) state.SkipWithError(wrong);
    state.counters["opened"] = std::min(productCount, int(kShopProductLimit));
    state.SetItemsProcessed(state.iterations() * productCount);
    ReportMemory(state, productCount, start);
    manager->NewProject(true);
}

void LoadShop(benchmark::State& state) {
    const int productCount = static_cast<int>(state.range(0));
    const int groupCount = static_cast<int>(state.range(1));
    const wxString project = ProjectPath(productCount);
    if (!WriteShopApart(productCount, groupCount, project)) return state.SkipWithError("the shop could not be written");
    OpenShop(state, productCount, groupCount, project, false);
}

void LoadPhotoShopAtLimit(benchmark::State& state) {
    const wxString project = g_scratch + wxT("/photos-at-limit/Shop.vlo");
    if (!WriteShopApart(kShopProductLimit, 30, project, g_scratch + wxT("/photo-files")))
        return state.SkipWithError("the shop could not be written");
    OpenShop(state, kShopProductLimit, 30, project, true);
}

BENCHMARK(SaveShop)->Args({2000, 40})->Args({20000, 400})->Unit(benchmark::kMillisecond)->Iterations(3);
// At the limit: every product opened.
BENCHMARK(LoadShop)->Args({kShopProductLimit, 30})->Unit(benchmark::kMillisecond)->Iterations(10);
// Over it: the first 1,500 opened, the rest of the file read and counted.
BENCHMARK(LoadShop)
    ->Name("LoadShopOverLimit")
    ->Args({2000, 40})
    ->Args({20000, 400})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(LoadPhotoShopAtLimit)->Unit(benchmark::kMillisecond)->Iterations(10);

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


int main(int argc, char** argv) {
    BenchFrame frame;
    return bench::RunBenchmarks(
        argc, argv, g_scratch,
        [&frame] {
            g_frame = &frame;
            // As the program's frame has it: an opening notes the shop as opened.
            ProjectManager::GetInstance()->TrackChanges(true);
            return CCore::GetInstance()->SetInterfacePointer(&frame) >= 0;
        },
        [] {
            CCore::GetInstance()->SetInterfacePointer(nullptr);
            g_frame = nullptr;
        });
}
