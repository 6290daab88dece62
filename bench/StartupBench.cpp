// From starting the program with the sample shop to its main window shown
// with the shop loaded, and the most memory the program held on the way (it
// is closed as soon as the window shows). Needs an X display: run it under
// xvfb-run.
#include "ProgramRun.h"

#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vostrell {
namespace {

using namespace std::chrono_literals;

std::string g_root;

std::map<std::string, std::string> ProgramEnv() {
    return {{"HOME", g_root + "/home"},
            {"XDG_CONFIG_HOME", g_root + "/home/.config"},
            {"XDG_CACHE_HOME", g_root + "/home/.cache"},
            {"XDG_DOCUMENTS_DIR", g_root + "/home/Documents"},
            {"VOSTRELL_DATA_DIR", VOSTRELL_DATA_DIR},
            {"NO_AT_BRIDGE", "1"}};
}

// A scratch home whose settings skip the tips of the day, and a copy of the
// sample shop.
bool Prepare() {
    char pattern[] = "/tmp/vostrell-bench-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    g_root = pattern;
    for (const char* sub : {"/home/.config", "/home/.cache", "/home/Documents"})
        std::filesystem::create_directories(g_root + sub);
    std::filesystem::copy(std::string(VOSTRELL_SOURCE_DIR) + "/examples", g_root + "/shop",
                          std::filesystem::copy_options::recursive);
    wxSetEnv(wxT("XDG_CONFIG_HOME"), wxString::FromUTF8(g_root + "/home/.config"));
    const bool ok = ConfigVLO::GetInstance()->Init() && ConfigVLO::GetInstance()->SetShowDailyTips(false);
    ConfigVLO::DestroyInstance();
    CDataBaseManager::DestroyInstance();
    return ok;
}

void BM_StartToMainWindow(benchmark::State& state) {
    test::ProgramWindows windows;
    if (!windows.Opened()) {
        state.SkipWithError("no X display");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        test::ProgramRun program(VOSTRELL_PROGRAM, {g_root + "/shop/Garden Shop.vlo"}, ProgramEnv(),
                                 g_root + "/stderr.txt");
        test::XWindow frame = 0;
        test::WaitFor(
            [&] {
                for (test::XWindow w : windows.Shown(program.Pid()))
                    if (windows.Title(w) == wxT("Tambrel Vostrell - Garden Shop")) frame = w;
                return frame != 0 || !program.Running();
            },
            60s);
        const auto shown = std::chrono::steady_clock::now();
        if (!frame) {
            state.SkipWithError("the main window did not show");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - started).count());
        windows.RequestClose(frame);
        int status = 0;
        if (!program.WaitForExit(30s, status)) {
            state.SkipWithError("the program did not end");
            return;
        }
        peak = std::max(peak, program.PeakKilobytes() / 1024.0);
    }
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vostrell

int main(int argc, char** argv) {
    wxInitializer wx;
    if (!wx.IsOk() || !vostrell::Prepare()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(vostrell::g_root);
    return 0;
}
