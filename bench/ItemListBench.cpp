// The item list with 750 and 1,500 products in one group (1,500 is the shop's
// limit): the time to build every thumbnail of the group as a loaded project
// does (thumbnail, then model), to clear the list again as closing the shop
// does, to lay the whole list out again as a resize of the window does, and
// to scroll the list from top to bottom in steps of one row.
// A window program: run it under a display, for instance
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/bench_itemlist
#include "BenchRun.h"
#include "QuietCore.h"

#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/FakeViews.h"
#include "model/ProductManager.h"
#include "views/CategoriesCollection.h"
#include "views/CategoryPanel.h"
#include "views/ItemListFrame.h"
#include "views/ViewsFrame.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <map>

using namespace vostrell;

namespace {

// The main frame as the item list sees it, without menus or tools.
class BenchFrame : public test::RecordingMainWindow, public IViewsFrame, public IItemListFrame {
public:
    ICategoriesCollection* GetCategoriesCollection() override { return &items; }
    bool GetSkinImage(const wxString& name, wxBitmap& picture) override {
        auto found = m_skin.find(name);
        if (found == m_skin.end()) {
            wxImage image;
            if (!image.LoadFile(wxString::FromUTF8(VOSTRELL_SKIN_DIR "/") + name, wxBITMAP_TYPE_PNG)) return false;
            found = m_skin.emplace(name, wxBitmap(image)).first;
        }
        picture = found->second;
        return true;
    }
    void EnableCommand(FrameCommandSurface, int32_t, bool) override {}
    wxWindow* GetFrameWindow() override { return window; }
    wxWindow* GetItemListWindow() override { return list; }
    void ReArrangeCategories(int32_t, int32_t) override {}
    void PopupVLOMenuForGroups(int32_t) override {}
    void PopupVLOMenuForProducts(int32_t, int32_t) override {}
    void ChangeStarValue() override {}
    void ChangeUploadingValue() override {}
    void OnDetailMenu(wxCommandEvent&) override {}
    void EnableCommand(CommandSurface, int, bool) override {}
    void SetUpArrows(int32_t, int32_t) override {}
    void DisableAllArrows() override {}
    void PopupVLOMenu(int32_t) override {}
    void GetDefaultProductDetailInfo(ProductData&) override {}
    void RefreshFrame() override {}

    CCategoriesCollection items;
    wxFrame* window = nullptr;
    wxScrolledWindow* list = nullptr;

private:
    std::map<wxString, wxBitmap> m_skin;
};

BenchFrame* g_frame = nullptr;
int32_t g_group = -1;

void Pump() {
    while (wxTheApp->Pending()) wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

// An empty model and list with one named group.
void ResetList() {
    g_frame->items.Clear();
    CProductManager::GetInstance()->Clear();
    CCategoriesManager::GetInstance()->Clear();
    CProductManager::GetInstance()->Init();
    CCategoriesManager::GetInstance()->Init();
    CCategoriesManager::GetInstance()->GetNextFreeId(g_group);
    g_frame->items.AddCategory(wxT("Everything"), false);
    g_frame->items.GetPanel(g_group)->SetFlags(CATEGORY_EXPANDED, true, false, false, true);
}

void FillGroup(int count) {
    CProductManager* products = CProductManager::GetInstance();
    for (int i = 0; i < count; ++i) {
        int32_t id = -1;
        products->GetNextFreeId(id);
        ProductData product;
        product.id = id;
        product.status = product.previousStatus = PRODUCT_STATUS_POPULATED;
        product.mainHeader = wxString::Format(wxT("Product %d"), i);
        product.secondaryHeader = wxT("A short description of the product");
        product.price = product.yourPrice = 1000 + i;
        product.mainHeaderIsSet = product.secondaryHeaderIsSet = product.priceIsSet = true;
        product.anyFieldNotDefault = true;
        product.flags = PRODUCT_FLAG_UPLOAD;
        g_frame->items.OnLoadProduct(g_group, id, product, true, -1);
        products->AddProduct(g_group, id, product);
    }
}

void BuildItemList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ResetList();
        Pump();
        state.ResumeTiming();
        FillGroup(count);
        g_frame->items.CalculateProductsPositions();
        g_frame->list->Layout();
        g_frame->list->FitInside();
        Pump();
    }
    state.counters["thumbnails_per_s"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(),
                           benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = bench::PeakMegabytes();
}

// Closing the group: the list cleared and every thumbnail destroyed, as
// closing the shop or the program does.
void ClearItemList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ResetList();
        FillGroup(count);
        g_frame->items.CalculateProductsPositions();
        Pump();
        state.ResumeTiming();
        g_frame->items.Clear();
        Pump();
    }
    state.counters["thumbnails_per_s"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(),
                           benchmark::Counter::kIsRate);
}

void RelayoutItemList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ResetList();
    FillGroup(count);
    Pump();
    for (auto _ : state) {
        g_frame->items.CalculateProductsPositions();
        Pump();
    }
}

void ScrollItemList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ResetList();
    FillGroup(count);
    g_frame->items.CalculateProductsPositions();
    g_frame->list->FitInside();
    Pump();
    int rows = 0;
    for (auto _ : state) {
        int range = g_frame->list->GetScrollRange(wxVERTICAL);
        // One thumbnail row (182 pixels) a step at the 15-pixel scroll rate.
        for (int y = 0; y <= range; y += 12) {
            g_frame->list->Scroll(0, y);
            g_frame->list->Update();
            ++rows;
        }
        Pump();
    }
    state.counters["rows_per_s"] = benchmark::Counter(rows, benchmark::Counter::kIsRate);
}

// Half the shop's limit and the limit: twice the products should take no
// more than about twice the time.
BENCHMARK(BuildItemList)->Arg(kMaxProducts / 2)->Arg(kMaxProducts)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ClearItemList)->Arg(kMaxProducts / 2)->Arg(kMaxProducts)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(RelayoutItemList)->Arg(kMaxProducts / 2)->Arg(kMaxProducts)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollItemList)->Arg(kMaxProducts / 2)->Arg(kMaxProducts)->Unit(benchmark::kMillisecond)->Iterations(3);

class BenchApp : public wxApp {
public:
    bool OnInit() override {
        wxInitAllImageHandlers();
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "bench_itemlist needs a display (run it under xvfb-run)\n");
        return 1;
    }
    if (!wxTheApp->CallOnInit()) return 1;
    char scratchTemplate[] = "/tmp/vostrell-bench-XXXXXX";
    if (!mkdtemp(scratchTemplate)) return 1;
    const wxString scratch = wxString::FromUTF8(scratchTemplate);
    int result = 1;
    {
        BenchFrame frame;
        g_frame = &frame;
        if (test::StartQuietCore(scratch) && CCore::GetInstance()->SetInterfacePointer(&frame) >= 0) {
            frame.window = new wxFrame(nullptr, wxID_ANY, wxT("Item list"));
            frame.list = new wxScrolledWindow(frame.window, 10004);
            frame.list->SetScrollRate(15, 15);
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(frame.list, 1, wxEXPAND);
            frame.window->SetSizer(sizer);
            frame.window->SetClientSize(1000, 750);
            frame.window->Show();
            frame.items.Init(frame.list, frame.list, nullptr, nullptr, nullptr, nullptr);
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            frame.items.Release();
            frame.window->Destroy();
            Pump();
            result = 0;
        }
        test::StopQuietCore();
        g_frame = nullptr;
    }
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
