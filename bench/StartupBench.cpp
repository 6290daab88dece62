// From starting the program with the sample shop to its main window shown
// with the shop loaded, and the most memory the program held on the way
// (it is ended as soon as the window shows), beside that of a bare wxGTK3
// frame. Needs an X display: run it under xvfb-run.
#include "ProgramRun.h"

#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <csignal>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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

// The most memory the running process has held so far (VmHWM), in MB.
double PeakMegabytesSoFar(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// Starts a program, waits for its top-level window with the title, lets it
// settle and takes its peak memory so far; then ends it: by its close box,
// and when it does not end on that (a question at closing), by a signal, so
// that what the program asks at closing never stops the measurement.
// Negative seconds when the window did not show.
double RunToWindow(test::ProgramWindows& windows, const std::string& program, const std::vector<std::string>& arguments,
                   const wxString& title, double& peakMB) {
    const auto started = std::chrono::steady_clock::now();
    test::ProgramRun run(program, arguments, ProgramEnv(), g_root + "/stderr.txt");
    test::XWindow frame = 0;
    test::WaitFor(
        [&] {
            for (test::XWindow w : windows.Shown(run.Pid()))
                if (windows.Title(w) == title) frame = w;
            return frame != 0 || !run.Running();
        },
        60s);
    const auto shown = std::chrono::steady_clock::now();
    if (!frame) return -1;
    // GTK loads its GL driver (with Mesa, a large part of the memory) a
    // moment after the first window shows: the figure is taken once that
    // has happened.
    std::this_thread::sleep_for(1500ms);
    const double soFar = PeakMegabytesSoFar(run.Pid());
    windows.RequestClose(frame);
    int status = 0;
    if (!run.WaitForExit(3s, status)) kill(run.Pid(), SIGTERM);
    if (!run.WaitForExit(3s, status)) kill(run.Pid(), SIGKILL);
    run.WaitForExit(10s, status);
    peakMB = std::max(soFar, run.PeakKilobytes() / 1024.0);
    return std::chrono::duration<double>(shown - started).count();
}

void BM_StartToMainWindow(benchmark::State& state) {
    test::ProgramWindows windows;
    if (!windows.Opened()) {
        state.SkipWithError("no X display");
        return;
    }
    double peak = 0, barePeak = 0;
    // The first GTK program on a display loads the GL driver (with Mesa's
    // llvmpipe some 50 MB) and leaves what it learnt on the root window;
    // later ones skip it. One bare run first, so that every measured run,
    // the program's and the bare ones, starts in the same state.
    double warmUp = 0;
    RunToWindow(windows, VOSTRELL_BARE_WINDOW, {}, wxT("Bare window"), warmUp);
    state.counters["first_gtk_program_peak_MB"] = warmUp;
    for (auto _ : state) {
        double peakMB = 0;
        // VOSTRELL_BENCH_PROGRAM measures another build of the program (an
        // earlier one, to compare) against the same data.
        const char* other = std::getenv("VOSTRELL_BENCH_PROGRAM");
        const double seconds = RunToWindow(windows, other && *other ? other : VOSTRELL_PROGRAM,
                                           {g_root + "/shop/Garden Shop.vlo"},
                                           wxT("Tambrel Vostrell - Garden Shop"), peakMB);
        if (seconds < 0) {
            state.SkipWithError("the main window did not show");
            return;
        }
        state.SetIterationTime(seconds);
        peak = std::max(peak, peakMB);
    }
    // The yardstick: a bare wxGTK3 frame on the same display.
    for (int i = 0; i < 3; ++i) {
        double bareMB = 0;
        if (RunToWindow(windows, VOSTRELL_BARE_WINDOW, {}, wxT("Bare window"), bareMB) < 0) {
            state.SkipWithError("the bare window did not show");
            return;
        }
        barePeak = std::max(barePeak, bareMB);
    }
    state.counters["peak_MB"] = peak;
    state.counters["bare_window_peak_MB"] = barePeak;
    state.counters["peak_ratio"] = barePeak > 0 ? peak / barePeak : 0;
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
