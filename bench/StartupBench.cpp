// From starting the program with the sample shop to its main window shown
// with the shop loaded, and the most memory the program held on the way
// (it is ended as soon as the window shows), beside that of a bare wxGTK3
// frame.
//
// The save of a shop at the product limit (1,500 products with a photo
// each, nothing changed) as the owner saves it in the program: Ctrl+S
// pressed in the main window with the shop open, until the product file is
// replaced and the window answers again (SaveShopInWindow). Everything the
// window does around a save counts: the progress box, the redrawing of the
// window and of the item list's thumbnails, the change check.
//
// Needs an X display: run it under xvfb-run.
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/bench_startup
//   ... --benchmark_filter=Save                  the save only
//   VOSTRELL_BENCH_PROGRAM=<other build's vostrell> ...   another build
#include "ControlKey.h"
#include "ProgramRun.h"
#include "QuietCore.h"
#include "SyntheticShop.h"

#include "model/ProductManager.h"
#include "project/ProjectManager.h"

#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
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

// VOSTRELL_BENCH_PROGRAM measures another build of the program (an earlier
// one, to compare) against the same data.
std::string Program() {
    const char* other = std::getenv("VOSTRELL_BENCH_PROGRAM");
    return other && *other ? other : VOSTRELL_PROGRAM;
}

// Ends the program: by its close box, and when it does not end on that (a
// question at closing), by a signal.
void Close(test::ProgramWindows& windows, test::ProgramRun& run, test::XWindow frame) {
    int status = 0;
    if (frame) windows.RequestClose(frame);
    if (!run.WaitForExit(3s, status)) kill(run.Pid(), SIGTERM);
    if (!run.WaitForExit(3s, status)) kill(run.Pid(), SIGKILL);
    run.WaitForExit(10s, status);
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
    Close(windows, run, frame);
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
        const double seconds = RunToWindow(windows, Program(), {g_root + "/shop/Garden Shop.vlo"},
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

// ---- The save of a shop at the limit in the window ----------------------------------

std::string LargeShop() { return g_root + "/large/Shop.vlo"; }

// Writes the synthetic shop at the product limit, a 640 x 480 photo per
// product kept in the shop's own folder, with the project manager in a
// child process: this one never holds the model.
bool WriteLargeShop() {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        wxInitAllImageHandlers();
        wxSetEnv(wxT("VOSTRELL_DATA_DIR"), wxT(VOSTRELL_DATA_DIR));
        const wxString root = wxString::FromUTF8(g_root);
        const wxString photos = root + wxT("/large-photos");
        bool written = test::StartQuietCore(root + wxT("/large-maker")) &&
                       wxFileName::Mkdir(photos, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) &&
                       wxFileName::Mkdir(root + wxT("/large"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) &&
                       bench::BuildShop(kShopProductLimit, 30, photos, 640, 480) &&
                       ProjectManager::GetInstance()->SaveProject(wxString::FromUTF8(LargeShop())) >= 0;
        // The shop names its own copies of the photos only.
        written = written && wxFileName::Rmdir(photos, wxPATH_RMDIR_RECURSIVE);
        // Closed, the shop is no longer noted as open in this process.
        test::StopQuietCore();
        std::_Exit(written && !std::filesystem::exists(g_root + "/large/.Shop.vlo.lock") ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The file's inode: a save puts a new file in place of the old one.
ino_t Inode(const std::string& path) {
    struct stat about {};
    return stat(path.c_str(), &about) == 0 ? about.st_ino : 0;
}

// The processor time the process has used so far, in seconds.
double ProcessorSeconds(pid_t pid) {
    std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(statFile, line);
    // The fields after the command's name (in parentheses, maybe with blanks).
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stoull(field);
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

void BM_SaveShopInWindow(benchmark::State& state) {
    test::ProgramWindows windows;
    if (!windows.Opened()) return state.SkipWithError("no X display");
    if (!std::filesystem::exists(LargeShop()) && !WriteLargeShop())
        return state.SkipWithError("the shop could not be written");
    const std::string products = g_root + "/large/Shop_files/products.xml";
    double processor = 0;
    for (auto _ : state) {
        test::ProgramRun run(Program(), {LargeShop()}, ProgramEnv(), g_root + "/stderr.txt");
        test::XWindow frame = 0;
        test::WaitFor(
            [&] {
                for (test::XWindow w : windows.Shown(run.Pid()))
                    if (windows.Title(w).StartsWith(wxT("Tambrel Vostrell - "))) frame = w;
                return frame != 0 || !run.Running();
            },
            180s);
        // The shop open and the window idle: it answers, and shows nothing
        // else (a notice would take the key).
        if (!frame || !windows.Answers(frame, 180s) || windows.Shown(run.Pid()).size() != 1) {
            for (test::XWindow w : windows.Shown(run.Pid()))
                std::cerr << "shown: " << windows.Title(w).utf8_str() << std::endl;
            Close(windows, run, frame);
            return state.SkipWithError("the main window did not show the shop alone");
        }
        const ino_t before = Inode(products);
        const double processorBefore = ProcessorSeconds(run.Pid());
        const auto pressed = std::chrono::steady_clock::now();
        const bool saved = bench::PressControlKey(frame, 's') &&
                           test::WaitFor([&] { return Inode(products) != before; }, 180s) &&
                           windows.Answers(frame, 180s);
        const auto done = std::chrono::steady_clock::now();
        processor += ProcessorSeconds(run.Pid()) - processorBefore;
        Close(windows, run, frame);
        if (!saved) return state.SkipWithError("the shop was not saved");
        state.SetIterationTime(std::chrono::duration<double>(done - pressed).count());
    }
    state.counters["processor_s"] = processor / double(state.iterations());
}
BENCHMARK(BM_SaveShopInWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
