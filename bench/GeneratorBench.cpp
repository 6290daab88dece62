// Generating a synthetic shop (N products in N/50 groups, one photo-sized
// JPEG each) for N = 500 and N = 2,000, by phase: the pictures with the
// product document, the other documents with the template's files, and the
// static HTML pages of the shipped Meadow theme (pages_per_s counts every
// page written, by the clock; pages_per_cpu_s by the processor time of the
// page stage, all its threads together, the steadier figure on a busy
// machine). The cost per product and per page should stay the same from one
// size to the other; the pictures and the pages are made on every core.
//
// pictures_cpu_ms_per_product is the processor time of the pictures and
// the product document, all threads together, per product: the figure that
// a busy machine leaves steady. whole_s is the three phases together, the owner's wait for a preview
// (ratio_to_500 at 2,000 products: near 4 for a generation that grows with
// the shop); every timed run makes every picture anew. After them one more
// preview with nothing changed takes the pictures over
// (second_pictures_and_products_s, second_pictures_made).
//
// The reference: xsltproc (Debian's package) makes the same pages from the
// same documents and generators with the same parameters, one process a
// page as a command-line processor is used (xsltproc_pages_per_s by the
// clock, xsltproc_pages_per_cpu_s by its processes' processor time). It is
// skipped, with a note, when xsltproc is not installed.
//
// GeneratePages runs the page stage alone, again and again over documents
// made once (products without pictures): the figure to watch and to profile
// (kept_reads counts the documents that stylesheets read with document()
// from the transformer's kept ones instead of parsing them again). Its
// second argument is the number of threads that make the pages (0: one a
// processor, as the program does; 1: one page after the other). The
// 2,000-product run also gives its time against the 500-product run's with
// as many threads (ratio_to_500, by the clock, and ratio_to_500_cpu): a
// stage that grows with the shop stays near 4.
//
//   bench_generator                              both sizes
//   bench_generator --benchmark_filter=Shop/2000  one size (its own peak memory)
//   bench_generator --benchmark_filter=Pages      the page stage alone
//   bench_generator --benchmark_filter=Pages/.*/0 the page stage on every core
#include "BenchRun.h"
#include "SyntheticShop.h"

#include "generator/WebManager.h"
#include "generator/XSLTTransform.h"
#include "model/Core.h"
#include "project/ProjectManager.h"
#include "project/StyleManager.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <map>
#include <string>
#include <vector>

extern char** environ;

using namespace vostrell;

namespace {

wxString g_scratch;
// The whole generation's seconds a run at 500 products.
double g_shopAt500 = 0;
// The documents' seconds a run at 2,000 products.
double g_documentsAt2000 = 0;

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Processor time of this process so far (user and system), in seconds.
double ProcessorSeconds() {
    struct timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

// Processor time of the ended child processes so far, in seconds.
double ChildrenSeconds() {
    struct rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// One transformation as the generator asked for it.
struct PageCall {
    XsltParameters parameters;
    std::string xml, xsl, output;
};

// Runs a program with its arguments and waits for it; its exit status, or
// -1 when it could not be started. A quiet one writes nothing into the
// benchmark's report.
int RunProgram(const std::vector<std::string>& arguments, bool quiet = false) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// xsltproc on every page of calls, written into folder; false when a page
// fails. Seconds by the clock and of the processes' processor time.
bool XsltprocPages(const std::vector<PageCall>& calls, const std::string& folder, double& wall, double& cpu) {
    const auto start = std::chrono::steady_clock::now();
    const double children = ChildrenSeconds();
    for (const PageCall& call : calls) {
        std::vector<std::string> arguments = {"xsltproc", "--nonet", "-o", folder + "/" + wxFileName(call.output).GetFullName().ToStdString()};
        for (const auto& parameter : call.parameters) {
            arguments.push_back("--param");
            arguments.push_back(parameter.first.ToStdString());
            arguments.push_back(std::string(parameter.second.utf8_str()));
        }
        arguments.push_back(call.xsl);
        arguments.push_back(call.xml);
        if (RunProgram(arguments) != 0) return false;
    }
    wall = Seconds(start);
    cpu = ChildrenSeconds() - children;
    return true;
}

bool HaveXsltproc() { return RunProgram({"xsltproc", "--version"}, true) == 0; }

// The documents besides the products, and the template's files, as
// SaveShop writes them; false when the template's files cannot be written.
bool WriteOtherDocuments(WebManager* web, const GenerationPaths& paths) {
    web->SaveShopFile(paths.tempXMLPath, paths.imagesPath, paths.basePath, true);
    web->SaveCategories(paths.tempXMLPath + wxT("/groups.xml"));
    web->SavePages(paths.tempXMLPath + wxT("/pages.xml"), true);
    return web->SaveStyles(paths.templatePath, paths.basePath) >= 0;
}

// The pages of the synthetic shop: groups, products and the five fixed
// pages (it has no static ones).
double PageCount(int products) { return products + products / 50 + 5; }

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
    store.style = wxT("Meadow");
    double pictures = 0, picturesCpu = 0, documents = 0, pages = 0, pagesCpu = 0;
    GenerationPaths paths;
    for (auto _ : state) {
        // Every run makes every picture, as the first preview of a run of
        // the program does.
        web->ForgetMadePictures();
        web->SetProject(store);
        web->GetShop().outputMode = wxT("html");
        if (web->GeneratePaths(web->GetShopFolder(GENERATION_PREVIEW), true, false, paths) < 0) {
            state.SkipWithError("no folders");
            break;
        }
        // The steps of SaveShop, timed one by one.
        auto start = std::chrono::steady_clock::now();
        const double picturesStart = ProcessorSeconds();
        web->SaveProducts(paths.tempXMLPath, paths.imagesPath, paths.basePath, true, -1, -1);
        pictures += Seconds(start);
        picturesCpu += ProcessorSeconds() - picturesStart;
        start = std::chrono::steady_clock::now();
        if (!WriteOtherDocuments(web, paths)) {
            state.SkipWithError("the template files could not be written");
            break;
        }
        documents += Seconds(start);
        start = std::chrono::steady_clock::now();
        const double cpu = ProcessorSeconds();
        if (web->GenerateHTMLFullShopFiles(paths.basePath, paths.dataRootPath, paths.tempXMLPath,
                                           paths.templatePath) < 0) {
            state.SkipWithError("the pages could not be written");
            break;
        }
        pagesCpu += ProcessorSeconds() - cpu;
        pages += Seconds(start);
    }
    const double pageCount = PageCount(productCount);
    const double runs = static_cast<double>(state.iterations());
    state.counters["peak_MB"] = bench::PeakMegabytes();
    const double whole = (pictures + documents + pages) / runs;
    if (productCount == 500) g_shopAt500 = whole;
    if (productCount == 2000 && g_shopAt500 > 0) state.counters["ratio_to_500"] = whole / g_shopAt500;

    // A second preview with nothing changed: the pictures of the one before
    // are taken over.
    {
        web->SetProject(store);
        const auto start = std::chrono::steady_clock::now();
        if (web->GeneratePaths(web->GetShopFolder(GENERATION_PREVIEW), true, false, paths) == 0) {
            web->SaveProducts(paths.tempXMLPath, paths.imagesPath, paths.basePath, true, -1, -1);
            state.counters["second_pictures_and_products_s"] = Seconds(start);
            state.counters["second_pictures_made"] = static_cast<double>(web->PicturesMadeLastTime());
            WriteOtherDocuments(web, paths);
        }
    }

    // The reference, once, outside the timed runs: the pages again, each
    // transformation noted, then xsltproc on the same files.
    if (HaveXsltproc()) {
        std::vector<PageCall> calls;
        web->SetPageTransform([&calls](const XsltParameters& parameters, const wxString& xml, const wxString& xsl,
                                       const wxString& output) {
            calls.push_back({parameters, std::string(xml.utf8_str()), std::string(xsl.utf8_str()),
                             std::string(output.utf8_str())});
            return CXSLTTransform::GetInstance()->Transform(parameters, xml, xsl, output, XsltInput::Once);
        });
        const long made = web->GenerateHTMLFullShopFiles(paths.basePath, paths.dataRootPath, paths.tempXMLPath,
                                                         paths.templatePath);
        web->SetPageTransform({});
        // The pages alone: the eight generators are made first.
        if (made == 0 && calls.size() > 8) calls.erase(calls.begin(), calls.begin() + 8);
        const wxString folder = g_scratch + wxString::Format(wxT("/xsltproc%d"), productCount);
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        double wall = 0, cpu = 0;
        if (made == 0 && XsltprocPages(calls, std::string(folder.utf8_str()), wall, cpu)) {
            state.counters["xsltproc_pages_per_s"] = wall > 0 ? calls.size() / wall : 0;
            state.counters["xsltproc_pages_per_cpu_s"] = cpu > 0 ? calls.size() / cpu : 0;
        } else {
            state.SetLabel("xsltproc could not make the pages");
        }
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    } else {
        state.SetLabel("no xsltproc reference: xsltproc is not installed");
    }

    state.counters["pictures_and_products_s"] = pictures / runs;
    state.counters["pictures_cpu_ms_per_product"] = 1000.0 * picturesCpu / runs / productCount;
    state.counters["documents_s"] = documents / runs;
    state.counters["pages_s"] = pages / runs;
    state.counters["pages_per_s"] = pages > 0 ? pageCount * runs / pages : 0;
    state.counters["pages_per_cpu_s"] = pagesCpu > 0 ? pageCount * runs / pagesCpu : 0;
    state.counters["whole_s"] = whole;
    state.counters["ms_per_product"] = 1000.0 * (pictures + documents + pages) / runs / productCount;
    state.SetItemsProcessed(state.iterations() * productCount);
}

// The page stage alone, over documents made once (products without
// pictures): the steadiest measure of the transformations, and the one to
// profile.
// The page stage's seconds a run at 500 products, by the clock and of the
// processor, by number of threads.
std::map<int64_t, std::pair<double, double>> g_pagesAt500;

void GeneratePages(benchmark::State& state) {
    const int productCount = static_cast<int>(state.range(0));
    const int64_t workers = state.range(1);
    bench::BuildShop(productCount, productCount / 50);
    WebManager* web = WebManager::GetInstance();
    web->ForgetMadePictures();
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    store.style = wxT("Meadow");
    web->SetProject(store);
    web->GetShop().outputMode = wxT("html");
    GenerationPaths paths;
    if (web->GeneratePaths(web->GetShopFolder(GENERATION_PREVIEW), true, false, paths) < 0) {
        state.SkipWithError("no folders");
        return;
    }
    web->SaveProducts(paths.tempXMLPath, paths.imagesPath, paths.basePath, true, -1, -1);
    if (!WriteOtherDocuments(web, paths)) {
        state.SkipWithError("the template files could not be written");
        return;
    }
    web->SetPageWorkers(static_cast<int>(workers));
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double before = ProcessorSeconds();
        if (web->GenerateHTMLFullShopFiles(paths.basePath, paths.dataRootPath, paths.tempXMLPath,
                                           paths.templatePath) < 0) {
            state.SkipWithError("the pages could not be written");
            break;
        }
        cpu += ProcessorSeconds() - before;
        wall += Seconds(start);
    }
    web->SetPageWorkers(0);
    const double runs = static_cast<double>(state.iterations());
    if (productCount == 500) g_pagesAt500[workers] = {wall / runs, cpu / runs};
    const auto at500 = g_pagesAt500.find(workers);
    if (productCount == 2000 && at500 != g_pagesAt500.end() && at500->second.first > 0 && at500->second.second > 0) {
        state.counters["ratio_to_500"] = wall / runs / at500->second.first;
        state.counters["ratio_to_500_cpu"] = cpu / runs / at500->second.second;
    }
    const double pageCount = PageCount(productCount);
    state.counters["pages_per_s"] =
        benchmark::Counter(pageCount * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pages_per_cpu_s"] = cpu > 0 ? pageCount * static_cast<double>(state.iterations()) / cpu : 0;
    state.counters["peak_MB"] = bench::PeakMegabytes();
    state.counters["kept_reads"] = static_cast<double>(CXSLTTransform::GetInstance()->KeptDocumentReads());
}

// The documents alone (no pictures) of larger shops: their cost per product
// must not grow with the shop (ratio_to_2000, by the clock: 10 for a cost
// per product that stays), nor the memory they take above the model's
// (KB_per_product, the peak counted afresh).
void GenerateDocuments(benchmark::State& state) {
    const int productCount = static_cast<int>(state.range(0));
    bench::BuildShop(productCount, productCount / 50);
    WebManager* web = WebManager::GetInstance();
    // The site of an earlier benchmark is erased before the timed runs.
    web->ForgetMadePictures();
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    web->SetProject(store);
    GenerationPaths paths;
    if (web->GeneratePaths(web->GetShopFolder(GENERATION_PREVIEW), false, false, paths) < 0) {
        state.SkipWithError("no folders");
        return;
    }
    // The peak counted afresh: what the documents hold above the model.
    const bool afresh = bench::ResetPeakMemory();
    const double before = bench::ResidentMegabytes();
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        web->SaveProducts(paths.tempXMLPath, paths.imagesPath, paths.basePath, false, -1, -1);
        web->SaveCategories(paths.tempXMLPath + wxT("/groups.xml"));
        wall += Seconds(start);
    }
    state.counters["peak_MB"] = bench::PeakMegabytes();
    if (afresh) state.counters["KB_per_product"] = (bench::PeakMegabytes() - before) * 1024.0 / productCount;
    const double perRun = wall / static_cast<double>(state.iterations());
    state.counters["documents_s"] = perRun;
    if (productCount == 2000) g_documentsAt2000 = perRun;
    if (productCount == 20000 && g_documentsAt2000 > 0) state.counters["ratio_to_2000"] = perRun / g_documentsAt2000;
    state.SetItemsProcessed(state.iterations() * productCount);
}

BENCHMARK(GenerateShop)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(GeneratePages)
    ->ArgNames({"products", "threads"})
    ->Args({500, 0})
    ->Args({2000, 0})
    ->Args({500, 1})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(GenerateDocuments)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    // The real template catalogue and transformer under the quiet core.
    return bench::RunBenchmarks(
        argc, argv, g_scratch,
        [] {
            return WebManager::GetInstance()->Init() == 0 && StyleManager::GetInstance()->Init() == 0 &&
                   CXSLTTransform::GetInstance()->Initialize();
        },
        [] {
            delete WebManager::GetInstance();
            delete CXSLTTransform::GetInstance();
            delete StyleManager::GetInstance();
        });
}
