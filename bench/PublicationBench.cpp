// Publishing the 2,000-product benchmark shop over loopback FTP and SFTP
// (the transfer tests' vsftpd, sshd and pyftpdlib as a second FTP server,
// started the way the tests start them; needs root), against lftp's "mirror -R" of the same site over one
// connection, in the same run. For each protocol:
//
//   first_*   the first publication into an empty folder
//   again_*   the unchanged publication right after it (nothing to send)
//   lftp_*    lftp mirroring the same site folder into another empty folder
//
// *_ms_per_file is the transfer stage (from the synchronisation's start,
// after the generation, to the end of the publication) divided by the files
// of the site; *_commands_per_file counts the commands the server logged (FTP
// commands; SFTP requests as sshd logs them at VERBOSE); *_logins the logins.
// lftp runs at the transfer worker's priority (nice 19), so that other load
// on the machine slows both alike; still, run it on an otherwise idle machine.
// The worker rests between two jobs (100 ms in the program): that fixed
// pause is set by --pause (default 0), so that the times are the engine's
// own. Likewise the publication waits a fixed time before it reads the
// server's downloaded listing (100 ms, 1000 ms over SFTP), which the unchanged
// run always spends: again_beyond_wait_pct is its share without that wait.
// Goals: one login per publication, first_ms_per_file at most 2 x
// lftp_ms_per_file, again_share_pct (the unchanged run's transfer stage as
// a share of the first's) under 5.
//
//   bench_publication                          every server
//   bench_publication --products=200           a smaller shop
//   bench_publication --pause=100              with the program's pause
//   bench_publication --benchmark_filter=/1    SFTP only
//   bench_publication --benchmark_filter=/2    the second FTP server only
#include "BenchRun.h"
#include "FakeViews.h"
#include "PeerServers.h"
#include "SyntheticShop.h"

#include "foundation/Trace.h"
#include "generator/GenerationStages.h"
#include "generator/GeneratorWindow.h"
#include "generator/NetManager.h"
#include "generator/PublicationWindow.h"
#include "generator/WebManager.h"
#include "generator/XSLTTransform.h"
#include "model/Core.h"
#include "model/LanguageManager.h"
#include "support/TestEnv.h"
#include "project/ProjectManager.h"
#include "project/QuietProjectWindow.h"
#include "project/StyleManager.h"
#include "settings/ConfigVLO.h"
#include "transfer/Protocol.h"
#include "transfer/ftpWorkerThreadPool.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

using namespace vostrell;
using test::PeerServers;

namespace {

wxString g_scratch;
int g_products = 2000;
int g_pauseMs = 0;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The main window as the publication sees it: it only has to tell when a
// publication has ended (auto-saving starts again at every end).
class BenchFrame : public test::RecordingMainWindow,
                   public test::QuietProjectWindow,
                   public IGeneratorWindow,
                   public IPublicationWindow,
                   public ISkinImageSource {
public:
    BenchFrame() : m_placeholder(300, 225) { m_placeholder.SetRGB(wxRect(0, 0, 300, 225), 200, 200, 200); }
    // The skin's picture of a product without one.
    ISkinImageSource* GetSkinClient() override { return this; }
    bool FindSkinImage(const wxString& name, const wxImage*& picture) const override {
        if (name != wxT("NoImageLarge.png")) return false;
        picture = &m_placeholder;
        return true;
    }
    bool GetSkinImage(const wxString& name, wxImage& picture) const override {
        const wxImage* found = nullptr;
        if (!FindSkinImage(name, found)) return false;
        picture = *found;
        return true;
    }
    bool RefreshPulse(const wxString& message) override {
        if (message.StartsWith(wxT("Uploaded file: "))) ++uploads;
        return true;
    }
    bool RefreshPulse(int, const wxString& message) override { return RefreshPulse(message); }
    void SetGaugeMainMessage(const wxString& message) override { mainMessage = message; }
    void SetGaugeRange(int) override {}
    void EnableGaugeOkButton(bool) override {}
    void EnableGaugeCancelButton(bool) override {}
    void SetGaugeButtonCallback(GaugeButtonCallback, void*) override {}
    void StopAutoSaveTimer() override {}
    void StartAutoSaveTimer(int) override { ++ends; }

    wxString mainMessage;
    int uploads = 0;
    int ends = 0;

private:
    wxImage m_placeholder;
};

BenchFrame g_frame;

// The generation's steps as the program runs them; where this build has no
// PHP server files yet, the shop's HTML pages (a page per product and group,
// as the PHP shop has) stand in for them, so that the site has its size.
class BenchStages : public IGenerationStages {
public:
    long SaveStyles(const GenerationPaths& p) override { return Web()->SaveStyles(p.templatePath, p.basePath); }
    long GenerateHTMLFullShopFiles(const GenerationPaths& p) override {
        return Web()->GenerateHTMLFullShopFiles(p.basePath, p.dataRootPath, p.tempXMLPath, p.templatePath);
    }
    long GenerateHTMLProductFile(const GenerationPaths& p, int32_t category, int32_t product) override {
        return Web()->GenerateHTMLProductFile(p.tempXMLPath, p.basePath, p.dataRootPath, p.templatePath, category,
                                              product);
    }
    long GenerateServerFiles(const GenerationPaths& p) override {
        php = Web()->GenerateServerFiles(p.templatePath, p.tempXMLPath, p.basePath, p.dataRootPath, p.imagesPath) >= 0;
        return php ? 0 : GenerateHTMLFullShopFiles(p);
    }
    bool php = false;

private:
    static WebManager* Web() { return WebManager::GetInstance(); }
};

BenchStages g_stages;

bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        if (wxAppConsole* app = wxAppConsole::GetInstance()) app->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The lines a server log gained since a position, and where it ends now.
std::vector<std::string> NewLines(const wxString& log, std::streamoff& position) {
    std::vector<std::string> lines;
    std::ifstream in(log.fn_str());
    in.seekg(position);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    in.clear();
    in.seekg(0, std::ios::end);
    position = in.tellg();
    return lines;
}

std::streamoff LogEnd(const wxString& log) {
    std::ifstream in(log.fn_str(), std::ios::ate);
    return in ? static_cast<std::streamoff>(in.tellg()) : 0;
}

struct ServerCounts {
    int logins = 0;
    int commands = 0;
};

// What the servers log from a moment on: vsftpd logs every command ("FTP
// command: ...") and login ("OK LOGIN"); sshd logs the logins ("Accepted
// password for ...") and the SFTP server each request but reads and writes
// (open, close, rename, realpath, stat, mkdir, opendir, ...).
class ServerWatch {
public:
    explicit ServerWatch(PeerServers::Kind kind)
        : m_kind(kind),
          m_log(PeerServers::Get().ServerLog(kind)),
          m_requests(kind == PeerServers::SFTP ? PeerServers::Get().SftpRequestLog() : wxString()),
          m_logAt(LogEnd(m_log)),
          m_requestsAt(m_requests.empty() ? 0 : LogEnd(m_requests)) {}

    ServerCounts Count() {
        // The servers write their last lines a moment after the last reply.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ServerCounts counts;
        for (const std::string& line : NewLines(m_log, m_logAt)) {
            if (m_kind == PeerServers::SFTP) {
                if (line.find("Accepted password for") != std::string::npos) ++counts.logins;
            } else {
                if (line.find("OK LOGIN") != std::string::npos) ++counts.logins;
                if (line.find("FTP command:") != std::string::npos) ++counts.commands;
            }
        }
        if (!m_requests.empty())
            for (const std::string& line : NewLines(m_requests, m_requestsAt))
                if (line.find("session opened") == std::string::npos &&
                    line.find("session closed") == std::string::npos && !line.empty())
                    ++counts.commands;
        return counts;
    }

private:
    PeerServers::Kind m_kind;
    wxString m_log, m_requests;
    std::streamoff m_logAt, m_requestsAt;
};

// A folder of the server's tree for the login (so that it may write there).
bool MakeServerFolder(const wxString& local) {
    if (!wxFileName::Mkdir(local, 0755, wxPATH_MKDIR_FULL)) return false;
    struct passwd* pw = getpwnam(PeerServers::Get().User().c_str());
    return pw && chown(local.fn_str(), pw->pw_uid, pw->pw_gid) == 0;
}

// The stored server, the shop's choice of it and its remote folder.
bool StoreServer(PeerServers::Kind kind, const wxString& folder) {
    PeerServers& peers = PeerServers::Get();
    const wxString url = peers.FolderUrl(kind);
    const wxString afterScheme = url.AfterFirst(wxT('/')).Mid(1);
    const wxString hostPort = afterScheme.BeforeFirst(wxT('/')).AfterLast(wxT('@'));
    const wxString rootPath = wxT("/") + afterScheme.AfterFirst(wxT('/'));
    ServerRecord record;
    record.IDServer = -1;
    record.ServerName = wxT("Benchmark ") + folder;
    record.Url = hostPort.BeforeFirst(wxT(':'));
    long port = 0;
    hostPort.AfterFirst(wxT(':')).ToLong(&port);
    record.port = static_cast<int>(port);
    record.Protocol = kind == PeerServers::SFTP ? PROTOCOL_SFTP : PROTOCOL_FTP;
    record.ServerUser = wxString::FromUTF8(peers.User().c_str());
    record.ServerPass = wxString::FromUTF8(peers.Password().c_str());
    record.savePassword = true;
    record.remoteDir = rootPath + folder + wxT("/");
    record.currentPath = record.remoteDir;
    ConfigVLO* config = ConfigVLO::GetInstance();
    const int id = config->SaveServer(record);
    if (id <= 0) return false;
    if (!config->SavePayPalSettings(wxT(""), wxT(""), wxT(""), false, 0, id, wxT(""), false)) return false;
    RemoteFavoriteRecord favourite;
    favourite.NickName = wxString::Format(wxT("Vostrell-remoteFolder-%d"), id);
    favourite.RemoteFolder = record.remoteDir;
    favourite.IDServer = id;
    return config->SaveRemoteFavorite(favourite.NickName, favourite) >= 0;
}

struct Run {
    double generationMs = 0;  // generation and the site's listing
    double transferMs = 0;    // the synchronisation, from the test to the end
    ServerCounts counts;
    int uploads = 0;
    wxString mainMessage;
    WebManager::PublicationOutcome outcome = WebManager::PUBLICATION_RUNNING;
};

bool Publish(PeerServers::Kind kind, Run& run) {
    ServerWatch watch(kind);
    g_frame.uploads = 0;
    g_frame.mainMessage.clear();
    const int ends = g_frame.ends;
    const auto start = Clock::now();
    if (WebManager::GetInstance()->PublishShop() != 0) {
        run.mainMessage = wxT("the shop could not be generated");
        return false;
    }
    const auto generated = Clock::now();
    if (!PumpUntil([&] { return g_frame.ends > ends; }, std::chrono::seconds(3600))) {
        run.mainMessage = wxT("no end within the hour");
        return false;
    }
    const auto end = Clock::now();
    run.generationMs = Ms(start, generated);
    run.transferMs = Ms(generated, end);
    run.counts = watch.Count();
    run.uploads = g_frame.uploads;
    run.mainMessage = g_frame.mainMessage;
    run.outcome = WebManager::GetInstance()->GetPublicationOutcome();
    return true;
}

std::string Quote(const wxString& text) {
    std::string quoted = "'";
    for (char c : std::string(text.utf8_str())) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// lftp's "mirror -R" of the site into the remote folder, over one
// connection; the milliseconds of the whole run (login included), or < 0.
double Mirror(PeerServers::Kind kind, const wxString& site, const wxString& remoteFolder, ServerCounts& counts) {
    PeerServers& peers = PeerServers::Get();
    const wxString url = peers.FolderUrl(kind);
    const wxString hostPort = url.AfterFirst(wxT('/')).Mid(1).BeforeFirst(wxT('/')).AfterLast(wxT('@'));
    const bool sftp = kind == PeerServers::SFTP;
    wxString script;
    script << wxT("set net:connection-limit 1; set mirror:parallel-transfer-count 1; set net:max-retries 1; ")
           << wxT("set ftp:ssl-allow no; set sftp:auto-confirm yes; ")
           << wxT("set sftp:connect-program \"ssh -a -x -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null\"; ")
           << wxT("open -u ") << wxString::FromUTF8(peers.User().c_str()) << wxT(",")
           << wxString::FromUTF8(peers.Password().c_str()) << wxT(" -p ") << hostPort.AfterFirst(wxT(':'))
           << (sftp ? wxT(" sftp://") : wxT(" ftp://")) << hostPort.BeforeFirst(wxT(':')) << wxT("; ")
           << wxT("mirror -R --no-perms ") << site << wxT(" ") << remoteFolder << wxT("; quit");
    // At the transfer worker's priority (the lowest), so that a loaded
    // machine slows both alike.
    const std::string command = "nice -n 19 lftp -c " + Quote(script) + " > /dev/null 2>&1";
    ServerWatch watch(kind);
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const auto end = Clock::now();
    counts = watch.Count();
    return status == 0 ? Ms(start, end) : -1;
}

size_t CountFiles(const wxString& folder) {
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS);
    return files.size();
}

void PublishShop(benchmark::State& state) {
    // vsftpd, sshd, and a second FTP server (pyftpdlib) whose passive
    // replies come in a different rhythm from vsftpd's.
    const PeerServers::Kind kinds[] = {PeerServers::FTP, PeerServers::SFTP, PeerServers::PYFTPD};
    const wxString names[] = {wxT("ftp"), wxT("sftp"), wxT("ftp-pyftpdlib")};
    const PeerServers::Kind kind = kinds[state.range(0)];
    const wxString name = names[state.range(0)];
    state.SetLabel(std::string(name.utf8_str()));
    PeerServers& peers = PeerServers::Get();
    const wxString why = peers.Unavailable(kind);
    if (!why.empty()) {
        state.SkipWithError(std::string(why.utf8_str()).c_str());
        return;
    }
    // The SFTP server's host key, accepted as by an owner who answered Yes.
    peers.TrustHostKeys();
    for (auto _ : state) {
        static int counter = 0;
        const wxString folder = wxString::Format(wxT("bench-%s-%d"), name, ++counter);
        const wxString lftpFolder = folder + wxT("-lftp");
        if (!MakeServerFolder(peers.LocalFolder(kind) + wxT("/") + folder) ||
            !MakeServerFolder(peers.LocalFolder(kind) + wxT("/") + lftpFolder) || !StoreServer(kind, folder)) {
            state.SkipWithError("the server's folders could not be made");
            return;
        }
        Run first, again;
        // Judged by how the publication ended, not by its words.
        if (!Publish(kind, first) || first.outcome != WebManager::PUBLICATION_UPLOADED) {
            state.SkipWithError(("the first publication failed: " + std::string(first.mainMessage.utf8_str())).c_str());
            return;
        }
        if (!Publish(kind, again) || again.outcome != WebManager::PUBLICATION_UNCHANGED) {
            state.SkipWithError(("the unchanged publication transferred: " + std::string(again.mainMessage.utf8_str())).c_str());
            return;
        }
        const wxString site = WebManager::GetInstance()->GetShopFolder(GENERATION_PUBLICATION) + wxT("/shop_files");
        // The site as published: without the downloaded listing.
        wxRemoveFile(site + wxT("/remoteSync.xml"));
        const double files = static_cast<double>(CountFiles(site));
        const wxString remoteRoot = peers.FolderUrl(kind).AfterFirst(wxT('/')).Mid(1).AfterFirst(wxT('/'));
        ServerCounts mirrorCounts;
        // FTP paths are the login folder's; SFTP paths are absolute.
        const wxString mirrorTarget = kind == PeerServers::SFTP ? wxT("/") + remoteRoot + lftpFolder : lftpFolder;
        const double mirrorMs = Mirror(kind, site, mirrorTarget, mirrorCounts);
        if (mirrorMs < 0) {
            state.SkipWithError("lftp failed (is it installed?)");
            return;
        }
        if (CountFiles(peers.LocalFolder(kind) + wxT("/") + lftpFolder) != CountFiles(site) ||
            CountFiles(peers.LocalFolder(kind) + wxT("/") + folder) != CountFiles(site)) {
            state.SkipWithError("the server does not hold the site");
            return;
        }

        state.counters["files"] = files;
        state.counters["generation_s"] = first.generationMs / 1000;
        state.counters["first_transfer_s"] = first.transferMs / 1000;
        state.counters["first_ms_per_file"] = first.transferMs / files;
        state.counters["first_commands_per_file"] = first.counts.commands / files;
        state.counters["first_logins"] = first.counts.logins;
        state.counters["again_transfer_ms"] = again.transferMs;
        state.counters["again_commands"] = again.counts.commands;
        state.counters["again_logins"] = again.counts.logins;
        state.counters["again_uploads"] = again.uploads;
        state.counters["again_share_pct"] = 100.0 * again.transferMs / first.transferMs;
        const int wait = WebManager::RemoteListingWaitMs(kind == PeerServers::SFTP ? PROTOCOL_SFTP : PROTOCOL_FTP);
        state.counters["again_beyond_wait_pct"] = 100.0 * (again.transferMs - wait) / first.transferMs;
        state.counters["lftp_ms_per_file"] = mirrorMs / files;
        state.counters["lftp_commands_per_file"] = mirrorCounts.commands / files;
        state.counters["lftp_logins"] = mirrorCounts.logins;
        state.counters["engine_to_lftp"] = first.transferMs / mirrorMs;
        state.counters["pause_ms"] = g_pauseMs;
        state.counters["php_site"] = g_stages.php ? 1 : 0;
    }
}

BENCHMARK(PublishShop)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Our own options first; the rest goes to the benchmark library.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--products=", 11) == 0)
            g_products = std::atoi(argv[i] + 11);
        else if (std::strncmp(argv[i], "--pause=", 8) == 0)
            g_pauseMs = std::atoi(argv[i] + 8);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // pyftpdlib's script lies in the source tree: without the folder in the
    // environment (a run by hand) the second FTP server could not start.
    setenv("VOSTRELL_SOURCE_DIR", VOSTRELL_SOURCE_DIR, 0);
    setenv("VOSTRELL_DATA_DIR", VOSTRELL_DATA_DIR, 0);
    PeerServers::Get().LogProtocol(true);
    PeerServers::Get().Start();
    const int result = bench::RunBenchmarks(
        argc, argv, g_scratch,
        [] {
            // VOSTRELL_BENCH_LOG=<file>: the trace log of the run, for a failure.
            if (const char* log = std::getenv("VOSTRELL_BENCH_LOG")) {
                if (FILE* file = std::fopen(log, "w")) delete wxLog::SetActiveTarget(new wxLogStderr(file));
                TraceSystem::GetInstance()->Start(wxT("Vostrell benchmark"), wxString());
            }
            if (WebManager::GetInstance()->Init() != 0 || StyleManager::GetInstance()->Init() != 0 ||
                !CXSLTTransform::GetInstance()->Initialize() || !CVLONetManager::GetInstance()->Init())
                return false;
            // The PHP shop's language file follows the interface language.
            CLanguageManager::GetInstance()->Init(test::DataDir() + wxT("/Languages"), wxT("English"), &g_frame);
            WebManager::GetInstance()->SetGenerationStages(&g_stages);
            CVLONetManager::GetInstance()->GetWorker()->GetThreadPool()->SetTiming([] {
                FtpEngineTiming timing;
                timing.pauseBetweenJobsMs = g_pauseMs;
                return timing;
            }());
            if (CCore::GetInstance()->SetInterfacePointer(&g_frame) != 0) return false;
            if (!ConfigVLO::GetInstance()->SetGeneralSettings(true, false, true, 120000, wxT(""), wxT("English")))
                return false;
            if (!bench::BuildShop(g_products, g_products / 50)) return false;
            StoreData store;
            ProjectManager::GetInstance()->GetProject(store);
            store.style = wxT("Meadow");
            return ProjectManager::GetInstance()->SetProject(store) >= 0;
        },
        [] {
            delete CVLONetManager::GetInstance();
            WebManager::GetInstance()->SetGenerationStages(nullptr);
            delete WebManager::GetInstance();
            delete CXSLTTransform::GetInstance();
            delete StyleManager::GetInstance();
        });
    // VOSTRELL_BENCH_KEEP=<folder>: the servers' logs are kept there.
    if (const char* keep = std::getenv("VOSTRELL_BENCH_KEEP")) {
        const wxString folder = wxString::FromUTF8(keep);
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        PeerServers& peers = PeerServers::Get();
        for (const wxString& log : {peers.ServerLog(PeerServers::FTP), peers.ServerLog(PeerServers::SFTP),
                                    peers.SftpRequestLog()})
            wxCopyFile(log, folder + wxT("/") + wxFileName(log).GetFullName());
    }
    PeerServers::Get().Stop();
    return result;
}
