// Publishing a shop end to end over real servers: the generated site goes up
// whole the first time, an unchanged shop transfers nothing, a change sends
// only what changed, and failures end in a clear final state. The page
// stages are a stub that writes a few files the test controls.
#include "GeneratorFixture.h"
#include "LoopbackServers.h"
#include "PeerServerRecords.h"
#include "support/QuietEngine.h"

#include "foundation/Trace.h"
#include "generator/NetManager.h"
#include "generator/PublicationWindow.h"
#include "generator/XSLTTransform.h"
#include "model/Core.h"
#include "model/LanguageManager.h"
#include "model/OwnerQuestions.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "project/StyleManager.h"
#include "settings/ConfigVLO.h"
#include "settings/ServerUrl.h"
#include "transfer/ServerTrust.h"
#include "transfer/ftpWorkerCmdBase.h"
#include "transfer/ftpWorkerThreadPool.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <wx/dir.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vostrell {
namespace test {
namespace {

void WriteFile(const wxString& path, const std::string& bytes) {
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
    wxFFile file(path, wxT("wb"));
    file.Write(bytes.data(), bytes.size());
}

// The page stages: the files of the map, written into the site.
class StubStages : public IGenerationStages {
public:
    std::map<wxString, std::string> files;
    long serverFilesResult = 0;
    long SaveStyles(const GenerationPaths& paths) override {
        WriteFile(paths.templatePath + wxT("/style.css"), "body { color: green; }");
        return 0;
    }
    long GenerateHTMLFullShopFiles(const GenerationPaths&) override { return 0; }
    long GenerateHTMLProductFile(const GenerationPaths&, int32_t, int32_t) override { return 0; }
    long GenerateServerFiles(const GenerationPaths& paths) override {
        for (const auto& f : files) WriteFile(paths.basePath + wxT("/") + f.first, f.second);
        return serverFilesResult;
    }
};

// The frame with the progress dialog's buttons and the auto-save timer.
class PublicationFrame : public GeneratorFrame, public IPublicationWindow {
public:
    void ShowProgress(const wxString& message, const wxString& title, int range, int, bool) override {
        dialogs.push_back(wxString::Format(wxT("%s | %s | %d"), title, message, range));
        this->range = range;
        shown = true;
    }
    void EnableGaugeCancelButton(bool enable) override { cancelEnabled = enable; }
    void SetGaugeButtonCallback(GaugeButtonCallback function, void* context) override {
        callback = function;
        callbackContext = context;
    }
    void StopAutoSaveTimer() override { ++autoSaveStops; }
    void StartAutoSaveTimer(int ms) override { autoSaveStarts.push_back(ms); }
    // A press of a button as the dialog handles it.
    bool Press(int id) {
        if (!shown || !callback) return false;
        const bool keep = callback(id, callbackContext);
        if (!keep) {
            shown = false;
            callback = nullptr;
        }
        return keep;
    }
    size_t CountPulses(const wxString& prefix) const {
        size_t n = 0;
        for (const wxString& p : pulses)
            if (p.StartsWith(prefix)) ++n;
        return n;
    }
    bool HasPulse(const wxString& text) const { return CountPulses(text) > 0; }

    std::vector<wxString> dialogs;
    bool shown = false;
    bool cancelEnabled = false;
    GaugeButtonCallback callback = nullptr;
    void* callbackContext = nullptr;
    int autoSaveStops = 0;
    std::vector<int> autoSaveStarts;
};

class AnsweringQuestions : public IOwnerQuestions {
public:
    int answer = wxNO;
    std::vector<WarningRequest> asked;
    int ShowWarning(const WarningRequest& request) override {
        asked.push_back(request);
        return answer;
    }
};

class CountingPrompt : public ICredentialsPrompt {
public:
    wxString user, password;
    int asked = 0;
    bool AskCredentials(const wxString&, const wxSize&, const wxString&, wxString& u, wxString& p) override {
        ++asked;
        u = user;
        p = password;
        return true;
    }
};

struct PublishCase {
    const char* name;
    PeerServers::Kind kind;
    int protocol;
};

// A case's name in the test's name.
std::string CaseName(const ::testing::TestParamInfo<PublishCase>& info) { return info.param.name; }

const PublishCase kPublishCases[] = {
    {"FTP", PeerServers::FTP, PROTOCOL_FTP},
    {"FTPS", PeerServers::FTPS_EXPLICIT, PROTOCOL_FTPS_TLS_EXPLICIT},
    {"SFTP", PeerServers::SFTP, PROTOCOL_SFTP},
    {"HTTP", PeerServers::HTTP, PROTOCOL_HTTP},
};

// Holds the steps of a run (the uploads and deletions, in the order the
// workers start them) from a chosen one on, until the test has done what it
// means to do between two steps. A kill or a cancel watched for by the clock
// alone may land after the run's last step on a busy machine, and the case
// meant would not be tested at all.
class StepGate {
public:
    // Steps after the first "pass" wait for Open; 0 holds none.
    void Arm(size_t pass) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pass = pass;
        m_started = 0;
        m_held = false;
        m_open = false;
        // A step still held from the run before goes on.
        ++m_run;
        m_changed.notify_all();
    }
    void Open() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    // A step beyond the passed ones waits at the gate.
    bool Holding() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_held;
    }
    // On a worker thread, before a job's command is made.
    void Before(const ftpWorkerMsg& job) {
        if (job.taskType != TASK_PUT_FILE && job.taskType != TASK_DELETE_FILE) return;
        std::unique_lock<std::mutex> lock(m_mutex);
        // The record of the change that goes up before the run's first step
        // is no step of the shop, and no progress line counts it. The
        // listing at the end is a step.
        if (job.taskType == TASK_PUT_FILE && job.localPath.EndsWith(wxT("/sync-during-change.xml"))) return;
        if (m_pass == 0 || ++m_started <= m_pass) return;
        m_held = true;
        const unsigned run = m_run;
        // Never for ever: a test that stops pumping fails by its own wait.
        m_changed.wait_for(lock, std::chrono::seconds(120), [this, run] { return m_open || m_run != run; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_pass = 0;
    size_t m_started = 0;
    bool m_held = false;
    bool m_open = false;
    unsigned m_run = 0;
};

class PublicationPeersTest : public GeneratorFixture, public ::testing::WithParamInterface<PublishCase> {
protected:
    void SetUp() override {
        const wxString why = PeerServers::Get().Unavailable(GetParam().kind);
        if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
        GeneratorFixture::SetUp();
        ftpWorkerCmdBase::SetCertificateAuthorityFile(PeerServers::Get().CertificateFile());
        PeerServers::Get().TrustHostKeys();
        ASSERT_EQ(0L, CCore::GetInstance()->SetInterfacePointer(&pframe));
        CCore::GetInstance()->SetOwnerQuestions(&questions);
        web->SetGenerationStages(&stub);
        stub.files[wxT("index.php")] = "<?php echo 'shop';";
        stub.files[wxT("tbdata/data/prices.php")] = "<?php $price = 10;";
        stub.files[wxT("tbdata/data/p1.php")] = "<?php $p = 1;";
        stub.files[wxT("a")] = "1";
        FillSmallShop();

        static int counter = 0;
        target = MakePeerTarget(GetParam().kind, GetParam().protocol,
                                wxString::Format(wxT("publish-%s-%d"), GetParam().name, ++counter));
        ConfigVLO* config = ConfigVLO::GetInstance();
        ASSERT_TRUE(config->SetGeneralSettings(true, false, true, 120000, wxT(""), wxT("English")));
        StoreServer(target.record);

        net = CVLONetManager::GetInstance();
        ASSERT_TRUE(net->Init());
    }
    void TearDown() override {
        if (gated) ReleaseGate();
        if (net) net->Done();
        SetCredentialsPrompt(nullptr);
        ftpWorkerCmdBase::SetCertificateAuthorityFile(wxString());
        if (web) GeneratorFixture::TearDown();
    }
    void StoreServer(ServerRecord record) {
        static int stored = 0;
        record.IDServer = -1;  // a new stored server each time
        record.ServerName = wxString::Format(wxT("Shop server %d"), ++stored);
        ConfigVLO* config = ConfigVLO::GetInstance();
        const int id = config->SaveServer(record);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(config->SavePayPalSettings(wxT(""), wxT(""), wxT(""), false, 0, id, wxT(""), false));
        RemoteFavoriteRecord favourite;
        favourite.NickName = wxString::Format(wxT("Vostrell-remoteFolder-%d"), id);
        favourite.RemoteFolder = target.record.remoteDir;
        favourite.IDServer = id;
        ASSERT_GE(config->SaveRemoteFavorite(favourite.NickName, favourite), 0);
    }
    // Publishes and waits until the publication has ended (auto-saving is
    // started again at every end).
    void Publish() {
        pframe.pulses.clear();
        pframe.mainMessage.clear();
        const size_t ends = pframe.autoSaveStarts.size();
        ASSERT_EQ(web->PublishShop(), 0);
        ASSERT_TRUE(PumpUntil([&] { return pframe.autoSaveStarts.size() > ends; }, std::chrono::seconds(120)))
            << LastPulses();
        // Nothing more arrives afterwards: no line and no second end once
        // the engine has run all it was given.
        const size_t pulses = pframe.pulses.size();
        const size_t endsSeen = pframe.autoSaveStarts.size();
        ASSERT_TRUE(WaitUntilEngineIsQuiet(*net->GetWorker())) << LastPulses();
        EXPECT_EQ(pframe.pulses.size(), pulses) << LastPulses();
        EXPECT_EQ(pframe.autoSaveStarts.size(), endsSeen);
        EXPECT_EQ(pframe.autoSaveStarts.back(), 120000);
    }
    std::string LastPulses() const {
        std::string text;
        for (const wxString& p : pframe.pulses) text += std::string(p.utf8_str()) + "\n";
        return text + "main: " + std::string(pframe.mainMessage.utf8_str());
    }
    // How often the dialog (its main message and its lines) asks the owner
    // to publish again: once is enough.
    size_t TimesAskedToPublishAgain() const {
        size_t times = pframe.mainMessage.Lower().Contains(wxT("publish again")) ? 1 : 0;
        for (const wxString& pulse : pframe.pulses)
            if (pulse.Lower().Contains(wxT("publish again"))) ++times;
        return times;
    }
    wxString Site() { return web->GetShopFolder(GENERATION_PUBLICATION) + wxT("/shop_files"); }
    // The site as the server should hold it (the downloaded listing is the
    // only file of the site that is not published).
    std::map<wxString, std::string> SiteFiles() {
        auto files = ReadTree(Site());
        files.erase(wxT("remoteSync.xml"));
        return files;
    }
    // listing false: the server keeps the listing of the publication that
    // last transferred something (the site's own was written anew).
    void ExpectServerEqualsSite(bool listing = true) {
        const auto site = SiteFiles();
        const auto onServer = ReadTree(target.serverFolder);
        EXPECT_EQ(site.size(), onServer.size());
        for (const auto& f : site) {
            const auto found = onServer.find(f.first);
            if (found == onServer.end()) {
                ADD_FAILURE() << "missing on the server: " << f.first.utf8_str().data();
            } else if (listing || f.first != wxT("sync.xml")) {
                EXPECT_TRUE(found->second == f.second) << f.first.utf8_str().data();
            }
        }
    }
    // The server as the site, and no part of an upload (a name with
    // "vostrell-part") left anywhere on it.
    void ExpectServerEqualsSiteWithNoPartLeft() {
        ExpectServerEqualsSite();
        for (const auto& f : ReadTree(target.serverFolder))
            EXPECT_EQ(f.first.Find(wxT("vostrell-part")), wxNOT_FOUND) << f.first.utf8_str().data();
    }
    // How the progress lines name a file of the shop on the server: its
    // address without the login, with the test server's port (never the
    // protocol's own).
    wxString Shown(const wxString& name) const {
        const wxString scheme = PeerServers::Get().FolderUrl(GetParam().kind).BeforeFirst(wxT(':'));
        return wxString::Format(wxT("%s://127.0.0.1:%d"), scheme, target.record.port) + target.record.remoteDir + name;
    }
    // What the owner reads of a file (named as in the project) whose upload
    // lost the connection.
    static wxString LostWhileSent(const wxString& name) {
        return wxT("The connection to the server was lost while ") + name + wxT(" was being sent.");
    }
    // What the owner reads of a live file that a broken replacement may
    // have cost.
    wxString LiveFileMayBeMissing(const wxString& name) const {
        return wxT("The live file ") + Shown(name) +
               wxT(" may now be missing or cut short on the server; the next publication puts it back.");
    }
    void ExpectSucceeded() {
        EXPECT_EQ(pframe.mainMessage, wxT("The shop has been uploaded successfully.")) << LastPulses();
        EXPECT_TRUE(pframe.okEnabled);
        EXPECT_FALSE(pframe.cancelEnabled);
        EXPECT_EQ(web->GetSyncPhase(), 2);
        EXPECT_EQ(web->GetPublicationOutcome(), WebManager::PUBLICATION_UPLOADED);
    }
    // The listing on the server never claims what is not so: each file it
    // gives a hash is there with that content, and every file of the site
    // that the server holds is named, so that the next publication knows
    // every file it may have to send again or delete. No listing at all
    // claims nothing.
    void ExpectServerListingTellsTheTruth() {
        const wxString listing = target.serverFolder + wxT("/sync.xml");
        if (!wxFileName::FileExists(listing)) return;
        CSyncXml reader;
        reader.Init(false);
        SyncFileArray records;
        ASSERT_EQ(reader.LoadXml(listing, records), 0) << ReadFile(listing);
        std::set<wxString> named;
        for (const SyncFileRecord& record : records) {
            named.insert(record.filename);
            if (record.hash == UnsettledHash()) continue;
            const wxString path = target.serverFolder + wxT("/") + record.filename;
            wxString hash;
            EXPECT_EQ(reader.GetHash(path, hash), 0) << "named as settled, not there: " << record.filename.utf8_str().data()
                                                     << "\n" << LastPulses();
            EXPECT_EQ(hash, record.hash) << "named as settled, but other: " << record.filename.utf8_str().data()
                                         << "\n" << LastPulses();
        }
        const auto onServer = ReadTree(target.serverFolder);
        for (const auto& file : SiteFiles()) {
            if (file.first == wxT("sync.xml") || !onServer.count(file.first)) continue;
            EXPECT_EQ(named.count(file.first), 1u) << "on the server, not named: " << file.first.utf8_str().data()
                                                   << "\n" << LastPulses();
        }
    }
    // The program ends without a word (a crash, a power cut) and is started
    // again: nothing of the run stays but the settings and what it put on
    // the server; its temporary folders are gone.
    void StartTheProgramAgain() {
        // The payment settings name the shop's server; the small shop's
        // model, filled anew below, would set them as well.
        wxString email, password, credentials, remotePath;
        bool enabled = false, giroPay = false;
        int currency = 0, serverId = -1;
        ASSERT_TRUE(ConfigVLO::GetInstance()->LoadPayPalSettings(email, password, credentials, enabled, currency,
                                                                 serverId, remotePath, giroPay));
        const wxString generator = web->GetGeneratorFolder();
        net->Done();
        delete net;
        net = nullptr;
        GeneratorFixture::TearDown();
        if (!generator.empty() && wxFileName::DirExists(generator)) {
            ASSERT_TRUE(wxFileName::Rmdir(generator, wxPATH_RMDIR_RECURSIVE));
        }
        GeneratorFixture::SetUp();
        ASSERT_EQ(0L, CCore::GetInstance()->SetInterfacePointer(&pframe));
        CCore::GetInstance()->SetOwnerQuestions(&questions);
        web->SetGenerationStages(&stub);
        FillSmallShop();
        ASSERT_TRUE(ConfigVLO::GetInstance()->SavePayPalSettings(email, password, credentials, enabled, currency,
                                                                 serverId, remotePath, giroPay));
        net = CVLONetManager::GetInstance();
        ASSERT_TRUE(net->Init());
    }
    // Every job of the engine passes the gate before its command is made,
    // until ReleaseGate (or the end of the test).
    void InstallGate() {
        ThreadPool* pool = net->GetWorker()->GetThreadPool();
        ASSERT_NE(pool, nullptr);
        std::shared_ptr<StepGate> held = gate;
        pool->SetCommandFactory(
            [held](FtpWorkerBase& facade, ftpWorkerMsg& job, FtpCurlInfo& curlInfo, bool& mustEndCallback) {
                held->Before(job);
                return CreateWorkerCommand(facade, job, curlInfo, mustEndCallback);
            });
        gated = true;
    }
    // A step still held goes on, and the workers make their commands as
    // they do without a gate.
    void ReleaseGate() {
        gate->Open();
        gate->Arm(0);
        net->GetWorker()->GetThreadPool()->SetCommandFactory(nullptr);
        gated = false;
    }
    // Parts of uploads left on the server by broken-off runs are found in
    // the folders' listings and removed; everything else stays.
    void ExpectPartsLeftByEarlierRunsRemoved();
    void OwnByLogin(const wxString& path) {
        struct passwd* pw = getpwnam(PeerServers::Get().User().c_str());
        ASSERT_NE(pw, nullptr);
        ASSERT_EQ(chown(path.fn_str(), pw->pw_uid, pw->pw_gid), 0);
    }

    PublicationFrame pframe;
    AnsweringQuestions questions;
    StubStages stub;
    PeerTarget target;
    CVLONetManager* net = nullptr;
    std::shared_ptr<StepGate> gate = std::make_shared<StepGate>();
    bool gated = false;
};

// First publication: everything uploaded, "sync.xml" last, the server equal
// to the site. Then unchanged: nothing transferred. Then a change and a
// removal: only the changed file uploaded and the removed one deleted.
TEST_P(PublicationPeersTest, FullUnchangedAndChangedPublications) {
    const int loginsBefore = PeerServers::Get().CountLogins(GetParam().kind);
    Publish();
    ExpectSucceeded();
    if (loginsBefore >= 0) {
        // The connection stays open across the jobs: the logins (the test's
        // own and the transfers') do not grow with the number of files.
        EXPECT_LE(PeerServers::Get().CountLogins(GetParam().kind) - loginsBefore, 2) << LastPulses();
    }
    EXPECT_EQ(pframe.autoSaveStops, 1);
    const size_t uploads = pframe.CountPulses(wxT("Uploaded file: "));
    EXPECT_EQ(uploads, SiteFiles().size()) << LastPulses();
    ASSERT_FALSE(pframe.pulses.empty());
    size_t lastUpload = 0;
    for (size_t i = 0; i < pframe.pulses.size(); ++i)
        if (pframe.pulses[i].StartsWith(wxT("Uploaded file: "))) lastUpload = i;
    EXPECT_TRUE(pframe.pulses[lastUpload].EndsWith(wxT("/sync.xml"))) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(wxT("Testing connection... ")));
    ExpectServerEqualsSite();

    Publish();
    EXPECT_EQ(pframe.mainMessage, wxT("Site already synchronized!!!")) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(wxT("No changes from the last upload")));
    EXPECT_EQ(pframe.CountPulses(wxT("Uploaded file: ")), 0u);
    EXPECT_TRUE(pframe.okEnabled);
    ExpectServerEqualsSite(false);

    stub.files[wxT("tbdata/data/prices.php")] = "<?php $price = 12;";
    stub.files[wxT("a")] = "2";
    stub.files.erase(wxT("tbdata/data/p1.php"));
    Publish();
    ExpectSucceeded();
    std::vector<wxString> uploaded;
    for (const wxString& p : pframe.pulses)
        if (p.StartsWith(wxT("Uploaded file: "))) uploaded.push_back(p.AfterLast(wxT('/')));
    EXPECT_EQ(uploaded, (std::vector<wxString>{wxT("a"), wxT("prices.php"), wxT("sync.xml")})) << LastPulses();
    // Uploads and deletions name the file the same way.
    EXPECT_TRUE(pframe.HasPulse(wxT("Uploaded file: ") + Shown(wxT("tbdata/data/prices.php")))) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(wxT("Deleted from server: ") + Shown(wxT("tbdata/data/p1.php")))) << LastPulses();
    ExpectServerEqualsSite();
}

// A wrong password: nothing transferred, the engine's text after the
// prefix, and the publication is over (auto-saving on again).
TEST_P(PublicationPeersTest, WrongPasswordTransfersNothing) {
    if (PeerServers::IsWeb(GetParam().kind)) GTEST_SKIP() << "the test web server takes no login";
    ServerRecord wrong = target.record;
    wrong.ServerPass = wxT("not-the-password");
    StoreServer(wrong);
    Publish();
    EXPECT_EQ(pframe.mainMessage, wxT("Failed while trying to connect"));
    EXPECT_TRUE(pframe.HasPulse(wxT("Couldn't connect to the server: "))) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("Uploaded file: ")), 0u);
    EXPECT_FALSE(wxFileName::DirExists(target.serverFolder));
}

// A profile without a stored password: the owner is asked once for the
// whole publication, however many files go up.
TEST_P(PublicationPeersTest, MissingCredentialsAreAskedOnce) {
    CountingPrompt prompt;
    prompt.user = target.record.ServerUser;
    prompt.password = target.record.ServerPass;
    SetCredentialsPrompt(&prompt);
    ServerRecord unsaved = target.record;
    unsaved.savePassword = false;
    unsaved.ServerPass.clear();
    StoreServer(unsaved);
    TraceSystem::GetInstance()->EnableVerbose();
    Publish();
    ExpectSucceeded();
    EXPECT_EQ(prompt.asked, 1);
    ExpectServerEqualsSite();
    // What was typed stays out of the log, however much is traced.
    EXPECT_TRUE(Logged(wxT("The SERVER URL DEFINED IN VLO: ")));
    EXPECT_FALSE(Logged(wxString::FromUTF8(PeerServers::Get().Password().c_str())));
}

// Cancel answered No keeps the dialog and its callback and the publication
// goes on to its end; the question carries the skin's alert picture.
TEST_P(PublicationPeersTest, CancelAnsweredNoKeepsGoing) {
    pframe.skin[wxT("Alert.png")] = wxImage(8, 8);
    questions.answer = wxNO;
    const size_t ends = pframe.autoSaveStarts.size();
    ASSERT_EQ(web->PublishShop(), 0);
    EXPECT_TRUE(pframe.Press(wxID_CANCEL));
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].caption, wxT("Warning"));
    EXPECT_TRUE(questions.asked[0].showNo);
    EXPECT_TRUE(questions.asked[0].noFirst);  // Enter by habit lets the transfer go on
    EXPECT_TRUE(questions.asked[0].picture.IsOk());
    EXPECT_TRUE(pframe.shown);
    EXPECT_EQ(pframe.autoSaveStarts.size(), ends);
    ASSERT_TRUE(PumpUntil([&] { return pframe.autoSaveStarts.size() > ends; }, std::chrono::seconds(120)));
    ExpectSucceeded();
    // OK after the end closes the dialog and starts auto-saving again.
    EXPECT_FALSE(pframe.Press(wxID_OK));
    EXPECT_EQ(pframe.autoSaveStarts.back(), 120000);
}

// Cancel answered Yes ends the run at once, whether it comes while the
// server is being tested or in the middle of the uploads; what it cancelled
// never reaches the next publication, which brings the server level with the
// site.
TEST_P(PublicationPeersTest, CancelAnsweredYesThenPublishAgain) {
    questions.answer = wxYES;
    const wxString moments[] = {wxString(), wxT("Uploaded file: ")};
    for (const wxString& moment : moments) {
        SCOPED_TRACE(moment.empty() ? "at once" : "after the first upload");
        // Without its listing the server gets every file again.
        if (wxFileName::FileExists(target.serverFolder + wxT("/sync.xml"))) {
            ASSERT_TRUE(wxRemoveFile(target.serverFolder + wxT("/sync.xml")));
        }
        pframe.pulses.clear();
        const size_t ends = pframe.autoSaveStarts.size();
        ASSERT_EQ(web->PublishShop(), 0);
        if (!moment.empty()) {
            ASSERT_TRUE(PumpUntil([&] { return pframe.HasPulse(moment); }, std::chrono::seconds(120))) << LastPulses();
        }
        EXPECT_FALSE(pframe.Press(wxID_CANCEL));
        EXPECT_EQ(pframe.autoSaveStarts.size(), ends + 1);
        const size_t pulses = pframe.pulses.size();
        // The cancelled jobs end on the engine without a further line.
        ASSERT_TRUE(WaitUntilEngineIsQuiet(*net->GetWorker())) << LastPulses();
        EXPECT_EQ(pframe.pulses.size(), pulses) << LastPulses();
        EXPECT_EQ(net->GetPendingCount(), 0);

        Publish();
        ExpectSucceeded();
        ExpectServerEqualsSite();
    }
}

// The server's listing settles before it is read, and the window thread
// goes on meanwhile: the listing is read as it stands after the pause. Here
// the window (the test) spoils it during the pause: a listing that cannot be
// read counts as none, so everything goes up again although nothing changed.
TEST_P(PublicationPeersTest, TheWindowGoesOnWhileTheServersListingSettles) {
    Publish();
    ExpectSucceeded();
    web->SetRemoteListingWait(3000);
    pframe.pulses.clear();
    const size_t ends = pframe.autoSaveStarts.size();
    ASSERT_EQ(web->PublishShop(), 0);
    const wxString listing = Site() + wxT("/remoteSync.xml");
    wxRemoveFile(listing);
    // The pause begins when the listing's download has been reported (its
    // file is whole by then).
    ASSERT_TRUE(PumpUntil([&] { return wxFileExists(listing) && net->GetPendingCount(NET_DOWNLOAD) == 0; },
                          std::chrono::seconds(60)))
        << LastPulses();
    WriteFile(listing, "not a listing");
    ASSERT_TRUE(PumpUntil([&] { return pframe.autoSaveStarts.size() > ends; }, std::chrono::seconds(120)))
        << LastPulses();
    web->SetRemoteListingWait(-1);
    EXPECT_FALSE(pframe.HasPulse(wxT("No changes from the last upload"))) << LastPulses();
    EXPECT_GT(pframe.CountPulses(wxT("Uploaded file: ")), 0u) << LastPulses();
    ExpectSucceeded();
}

// An upload refused in the middle (a folder stands where a file goes): the
// rest is cancelled, the listing of the site does not go up (the server's
// names every file as unsettled), the dialog says to publish again and never
// that anything finished.
TEST_P(PublicationPeersTest, RefusedUploadEndsTheRun) {
    ASSERT_TRUE(wxFileName::Mkdir(target.serverFolder + wxT("/index.php/x"), 0777, wxPATH_MKDIR_FULL));
    OwnByLogin(target.serverFolder);
    Publish();
    EXPECT_TRUE(pframe.HasPulse(wxT("An error while uploading: "))) << LastPulses();
    EXPECT_EQ(pframe.mainMessage, wxT("An error occurred while uploading."));
    const wxString again = wxT("The publication did not complete. Please publish again.");
    EXPECT_TRUE(pframe.HasPulse(again)) << LastPulses();
    for (const wxString& pulse : pframe.pulses) EXPECT_FALSE(pulse.Lower().Contains(wxT("finished"))) << LastPulses();
    // The bar stays where the run stopped: a full bar would read as done.
    const auto last = std::find(pframe.pulses.rbegin(), pframe.pulses.rend(), again);
    ASSERT_NE(pframe.pulses.rend(), last);
    EXPECT_EQ(0, pframe.pulseSteps[pframe.pulses.rend() - last - 1]);
    EXPECT_TRUE(pframe.okEnabled);
    ExpectServerListingTellsTheTruth();
    // A part of an upload left behind keeps its target's extension, so the
    // web server runs it as a script instead of handing out its source.
    for (const auto& f : ReadTree(target.serverFolder)) {
        if (f.first.Find(wxT("vostrell-part")) == wxNOT_FOUND) continue;
        EXPECT_TRUE(f.first.EndsWith(wxT(".php"))) << f.first.utf8_str().data();
    }

    // Once the obstacle is gone the next publication repairs the server:
    // everything up, and no part of the failed run left beside its target.
    ASSERT_TRUE(wxFileName::Rmdir(target.serverFolder + wxT("/index.php"), wxPATH_RMDIR_RECURSIVE));
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSiteWithNoPartLeft();
}

// Parts that earlier runs left on the server (a cancel, a lost connection, a
// refused rename) are removed by the next publication: with no listing on
// the server yet, beside files of the shop, of files that have left the shop
// since (in a folder it still has, and in one it no longer has), and when
// nothing else changed. A name of that form that stands for no file of the
// shop, now or at the last publication, was never the program's: the owner's
// files named so stay as they are through every publication (first,
// changed, unchanged, after a listing that cannot be read), no line names
// them and they make no publication of an unchanged shop. What is no part
// stays.
void PublicationPeersTest::ExpectPartsLeftByEarlierRunsRemoved() {
    auto plant = [&](const wxString& name, const std::string& bytes = "<?php $half = 'of a file';") {
        WriteFile(target.serverFolder + wxT("/") + name, bytes);
        OwnByLogin(target.serverFolder);
        for (const wxString& folder : FolderList(target.serverFolder)) OwnByLogin(target.serverFolder + wxT("/") + folder);
        OwnByLogin(target.serverFolder + wxT("/") + name);
    };
    // The owner's own files, in folders of the shop, whose names have the
    // form of a part (of a part, too) of files the shop never had.
    const std::map<wxString, std::string> owners = {
        {wxT("holiday.vostrell-part.html"), "<p>the owner's holiday page</p>"},
        {wxT("tbdata/images/mine.vostrell-part.png"), "the owner's picture"},
        {wxT("tbdata/data/gone.vostrell-part.php"), "<?php $owners = 'own';"},
        {wxT("tbdata/data/gone.vostrell-part.vostrell-part.php"), "<?php $owners = 'also own';"},
    };
    auto parts = [&] {
        std::vector<wxString> found;
        for (const auto& f : ReadTree(target.serverFolder))
            if (f.first.Find(wxT("vostrell-part")) != wxNOT_FOUND && !owners.count(f.first)) found.push_back(f.first);
        return found;
    };
    auto expectServerIsSiteNotesAndOwners = [&] {
        auto onServer = ReadTree(target.serverFolder);
        EXPECT_EQ(onServer.erase(wxT("notes.txt")), 1u);
        for (const auto& own : owners) {
            const auto found = onServer.find(own.first);
            if (found == onServer.end()) {
                ADD_FAILURE() << "the owner's file is gone: " << own.first.utf8_str().data() << "\n" << LastPulses();
                continue;
            }
            EXPECT_EQ(found->second, own.second) << own.first.utf8_str().data();
            onServer.erase(found);
        }
        const auto site = SiteFiles();
        EXPECT_EQ(onServer.size(), site.size());
        for (const auto& f : site) EXPECT_EQ(onServer.count(f.first), 1u) << f.first.utf8_str().data();
    };
    // The program's own parts are no files of the shop, and the owner's are
    // none of its business: no line names either.
    auto noPartNamed = [&] {
        for (const wxString& pulse : pframe.pulses) EXPECT_FALSE(pulse.Contains(wxT("vostrell-part"))) << LastPulses();
    };
    // A run that removed every part of the program's: it succeeded, named
    // none, and left the shop, the notes and the owner's files.
    auto expectPartsGone = [&] {
        ExpectSucceeded();
        noPartNamed();
        EXPECT_TRUE(parts().empty()) << LastPulses();
        expectServerIsSiteNotesAndOwners();
    };
    // The shop's folders are listed while the server's listing settles:
    // here their listings are in long before it is read.
    auto publishWhileTheListingSettles = [&] {
        web->SetRemoteListingWait(2000);
        Publish();
        web->SetRemoteListingWait(-1);
    };

    // A first run broke off: parts and no listing on the server.
    stub.files[wxT("tbdata/old/x.php")] = "<?php $x = 1;";
    stub.files[wxT("tbdata/data/p1.php")] = "<?php $p = 1;";
    stub.files[wxT("tbdata/data/p2.php")] = "<?php $p = 2;";
    stub.files[wxT("tbdata/images/logo.png")] = "logo";
    plant(wxT("index.vostrell-part.php"));
    plant(wxT("notes.txt"));
    for (const auto& own : owners) plant(own.first, own.second);
    Publish();
    expectPartsGone();

    // Files leave the shop and a price changes; a run broke off while the
    // parts of the files that left were there.
    stub.files.erase(wxT("tbdata/old/x.php"));
    stub.files.erase(wxT("tbdata/data/p1.php"));
    stub.files[wxT("tbdata/data/prices.php")] = "<?php $price = 11;";
    plant(wxT("tbdata/old/x.vostrell-part.php"));
    plant(wxT("tbdata/data/p1.vostrell-part.php"));
    // The part in "tbdata/data" is known for the program's only by the
    // server's listing (the folder that only the listing names is listed
    // after it).
    publishWhileTheListingSettles();
    expectPartsGone();
    EXPECT_EQ(pframe.CountPulses(wxT("Uploaded file: ")), 2u) << LastPulses();  // the price and the listing

    // Nothing changed, but a part of a file of the shop lies there: it goes,
    // and nothing is uploaded.
    plant(wxT("a.vostrell-part"));
    Publish();
    noPartNamed();
    EXPECT_EQ(pframe.mainMessage, wxT("The shop has been uploaded successfully.")) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("Uploaded file: ")), 0u) << LastPulses();
    EXPECT_TRUE(pframe.okEnabled);
    EXPECT_TRUE(parts().empty()) << LastPulses();
    expectServerIsSiteNotesAndOwners();

    // Nothing changed and only the owner's files look like parts: nothing
    // to do.
    Publish();
    EXPECT_EQ(pframe.mainMessage, wxT("Site already synchronized!!!")) << LastPulses();
    EXPECT_EQ(web->GetPublicationOutcome(), WebManager::PUBLICATION_UNCHANGED);
    noPartNamed();
    expectServerIsSiteNotesAndOwners();

    // A listing on the server that cannot be read tells of no earlier file:
    // everything goes up again, a part of a file of the shop goes, the
    // owner's files stay.
    plant(wxT("sync.xml"), "<root><files><file><filename>");
    plant(wxT("tbdata/data/prices.vostrell-part.php"));
    Publish();
    expectPartsGone();

    // A file leaves a folder the shop keeps, beside its part: every folder
    // to list is a folder of the shop, so all their listings are in before
    // the server's listing is read, and no listing comes after it. The part
    // is the program's only by that listing: the choice waits for it.
    stub.files.erase(wxT("tbdata/data/p2.php"));
    plant(wxT("tbdata/data/p2.vostrell-part.php"));
    publishWhileTheListingSettles();
    expectPartsGone();
}


TEST_P(PublicationPeersTest, PartsLeftByEarlierRunsAreRemoved) { ExpectPartsLeftByEarlierRunsRemoved(); }

// Names on the server that only look like parts never cost a file of the
// shop: over HTTP "#" and "?" would cut the address short and the deletion
// would reach "index.php" itself; a very long name is handled like any other
// (the part of a file that has left the shop goes).
TEST_P(PublicationPeersTest, NamesThatOnlyLookLikePartsNeverCostAShopFile) {
    const wxString longTarget = wxString(wxT('p'), 200) + wxT(".php");
    const wxString longPart = wxString(wxT('p'), 200) + wxT(".vostrell-part.php");
    const wxString hostile[] = {wxT("index.php#z.vostrell-part.h"), wxT("index.php?z.vostrell-part.h")};
    for (const wxString& name : hostile) {
        WriteFile(target.serverFolder + wxT("/") + name, "<?php $half = 'of a file';");
        OwnByLogin(target.serverFolder + wxT("/") + name);
    }
    OwnByLogin(target.serverFolder);
    stub.files[longTarget] = "<?php $long = 1;";
    Publish();
    ExpectSucceeded();
    const auto onServer = ReadTree(target.serverFolder);
    for (const auto& f : SiteFiles()) EXPECT_EQ(onServer.count(f.first), 1u) << f.first.utf8_str().data();

    stub.files.erase(longTarget);
    WriteFile(target.serverFolder + wxT("/") + longPart, "<?php $half = 'of a file';");
    OwnByLogin(target.serverFolder + wxT("/") + longPart);
    Publish();
    ExpectSucceeded();
    const auto changed = ReadTree(target.serverFolder);
    for (const auto& f : SiteFiles()) EXPECT_EQ(changed.count(f.first), 1u) << f.first.utf8_str().data();
    EXPECT_EQ(changed.count(longTarget), 0u) << LastPulses();
    EXPECT_EQ(changed.count(longPart), 0u) << LastPulses();

    Publish();
    EXPECT_EQ(pframe.mainMessage, wxT("Site already synchronized!!!")) << LastPulses();
    const auto again = ReadTree(target.serverFolder);
    for (const auto& f : SiteFiles()) EXPECT_EQ(again.count(f.first), 1u) << f.first.utf8_str().data();
    // They stand for no file of the shop: they are the owner's.
    for (const wxString& name : hostile) EXPECT_EQ(again.count(name), 1u) << name.utf8_str().data();
}

// A folder that cannot be made (a file stands in its place) ends in a final
// error state that counts the failures, never in success.
TEST_P(PublicationPeersTest, FailedFolderCreationIsAFinalError) {
    WriteFile(target.serverFolder + wxT("/tbdata"), "not a folder");
    OwnByLogin(target.serverFolder);
    OwnByLogin(target.serverFolder + wxT("/tbdata"));
    Publish();
    EXPECT_TRUE(pframe.HasPulse(wxT("An error has occurred: "))) << LastPulses();
    EXPECT_TRUE(pframe.mainMessage.StartsWith(wxT("Operations that failed: 1."))) << LastPulses();
    EXPECT_FALSE(pframe.HasPulse(wxT(" Finished uploading ")));
    EXPECT_TRUE(pframe.okEnabled);
    EXPECT_FALSE(pframe.cancelEnabled);
    ExpectServerListingTellsTheTruth();
}

// A remote folder several levels below the login's folder, none of which is
// there yet: every level is made, from the top.
TEST_P(PublicationPeersTest, RemoteFolderSeveralLevelsDeepIsMade) {
    static int counter = 0;
    target = MakePeerTarget(GetParam().kind, GetParam().protocol,
                            wxString::Format(wxT("deep-%s-%d/a/b/c"), GetParam().name, ++counter));
    StoreServer(target.record);
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();
}

// A level of the remote folder that cannot be made (a file stands where its
// parent should be): the owner reads that the folder could not be made, not
// that the login is wrong, and each text once.
TEST_P(PublicationPeersTest, RefusedRemoteFolderSaysWhatFailed) {
    static int counter = 0;
    const wxString top = wxString::Format(wxT("refused-%s-%d"), GetParam().name, ++counter);
    target = MakePeerTarget(GetParam().kind, GetParam().protocol, top + wxT("/a/b"));
    StoreServer(target.record);
    const wxString topFolder = target.serverFolder.BeforeLast(wxT('/')).BeforeLast(wxT('/'));
    WriteFile(topFolder + wxT("/a"), "not a folder");
    OwnByLogin(topFolder);
    OwnByLogin(topFolder + wxT("/a"));
    Publish();
    EXPECT_TRUE(pframe.mainMessage.StartsWith(wxT("Operations that failed: 1."))) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("Uploaded file: ")), 0u);
    EXPECT_TRUE(wxFileName::FileExists(topFolder + wxT("/a")));
    const wxString failed = wxT("An error has occurred: ");
    ASSERT_EQ(pframe.CountPulses(failed), 1u) << LastPulses();
    for (const wxString& pulse : pframe.pulses) {
        if (!pulse.StartsWith(failed)) continue;
        EXPECT_TRUE(pulse.Contains(wxT("The folder \"b\" could not be created on the server."))) << LastPulses();
        EXPECT_FALSE(pulse.Contains(wxT("login information"))) << LastPulses();
    }
}

// The progress dialog as the owner follows it: its titles, messages and
// ranges through a first publication, an unchanged one and a changed one.
TEST_P(PublicationPeersTest, ProgressDialogFollowsThePublication) {
    if (GetParam().kind != PeerServers::FTP) GTEST_SKIP() << "the dialog is the same for every protocol";
    int32_t products = 0;
    CProductManager::GetInstance()->GetTotalNumProductsForUpload(products);
    const wxString generating = wxString::Format(wxT("Progress | Generating Shop... | %d"), int(products));
    const wxString synchronizing = wxT("Upload | Synchronizing... | 20");

    pframe.dialogs.clear();
    Publish();
    ExpectSucceeded();
    wxArrayString names;
    for (const auto& file : SiteFiles()) names.Add(file.first);
    const size_t folders = CVLONetManager::CollectFolders(names).size();
    // Nothing to delete; every file, the listing twice (the record of the
    // change before the files, the listing after them), its folders and five.
    const int full = int(names.size() + 1 + folders) + 5;
    EXPECT_EQ(pframe.dialogs, (std::vector<wxString>{generating, synchronizing,
                                                     wxString::Format(wxT("Upload | Uploading... | %d"), full)}));
    EXPECT_EQ(pframe.range, full);
    // Each folder of the site, and the remote folder itself.
    EXPECT_EQ(pframe.CountPulses(wxT("Checking dir: ")), folders + 1) << LastPulses();
    const std::vector<wxString> order = {wxT("Testing connection... "), wxT("Calculating Synchronization"),
                                         wxT("Uploaded file: "), wxT(" Finished uploading ")};
    size_t at = 0;
    for (const wxString& pulse : pframe.pulses)
        if (at < order.size() && pulse.StartsWith(order[at])) ++at;
    EXPECT_EQ(at, order.size()) << LastPulses();

    pframe.dialogs.clear();
    Publish();
    EXPECT_EQ(pframe.dialogs, (std::vector<wxString>{generating, synchronizing}));
    EXPECT_EQ(pframe.mainMessage, wxT("Site already synchronized!!!"));
    EXPECT_EQ(pframe.range, 100);

    // One file changed, one gone: one delete, three uploads (the record of
    // the change, the file and the listing), no folder, and five.
    stub.files[wxT("a")] = "2";
    stub.files.erase(wxT("tbdata/data/p1.php"));
    pframe.dialogs.clear();
    Publish();
    ExpectSucceeded();
    EXPECT_EQ(pframe.dialogs, (std::vector<wxString>{generating, synchronizing}));
    EXPECT_EQ(pframe.range, 1 + 3 + 0 + 5) << LastPulses();
}

// A deletion the server refuses (a folder with content stands where the
// file was) does not stop the run: the deletions come after every upload,
// the listing follows them, announced, and keeps the file for the next run;
// the end counts the failure.
TEST_P(PublicationPeersTest, RefusedDeletionGoesOnToTheListing) {
    Publish();
    ExpectSucceeded();
    const wxString gone = target.serverFolder + wxT("/tbdata/data/p1.php");
    ASSERT_TRUE(wxRemoveFile(gone));
    WriteFile(gone + wxT("/keep"), "content");
    OwnByLogin(gone);
    OwnByLogin(gone + wxT("/keep"));
    stub.files.erase(wxT("tbdata/data/p1.php"));
    stub.files[wxT("a")] = "2";
    Publish();
    // The line comes once the deletions are over, before the listing.
    const size_t none = pframe.pulses.size();
    size_t failed = none, lastDeletion = none, starting = none, uploaded = none, listing = none;
    for (size_t i = 0; i < pframe.pulses.size(); ++i) {
        const wxString& pulse = pframe.pulses[i];
        if (pulse == wxT("An error while deleting: tbdata/data/p1.php")) failed = i;
        if (pulse.StartsWith(wxT("Deleted from server: "))) lastDeletion = i;
        // A refusal is followed by why.
        if (pulse.StartsWith(wxT("An error while deleting: "))) lastDeletion = i + 1;
        if (pulse == wxT("Starting the uploading to server ")) starting = i;
        if (pulse.StartsWith(wxT("Uploaded file: ")) && uploaded == none) uploaded = i;
        if (pulse.StartsWith(wxT("Uploaded file: ")) && pulse.EndsWith(wxT("/sync.xml"))) listing = i;
    }
    ASSERT_LT(failed + 1, none) << LastPulses();
    EXPECT_FALSE(pframe.pulses[failed + 1].empty()) << LastPulses();
    EXPECT_LT(uploaded, failed) << LastPulses();
    EXPECT_EQ(starting, lastDeletion + 1) << LastPulses();
    EXPECT_EQ(listing, starting + 1) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("Starting the uploading to server ")), 1u);
    EXPECT_TRUE(pframe.mainMessage.StartsWith(wxT("Operations that failed: 1."))) << LastPulses();
    EXPECT_EQ(TimesAskedToPublishAgain(), 1u) << LastPulses();
    EXPECT_EQ(ReadFile(target.serverFolder + wxT("/a")), "2");
    EXPECT_NE(ReadFile(target.serverFolder + wxT("/sync.xml")).find("tbdata/data/p1.php"), std::string::npos);
    EXPECT_EQ(web->GetSyncPhase(), 2);
}

// A file that left the shop is gone from the server already (a run that
// broke off after its deletion, or somebody else, removed it): the server
// answers that it is not there (vsftpd "550 Delete operation failed.", SFTP's
// no such file, HTTP's 404), which counts as done, and the owner reads that it
// was already gone, not that it was deleted; a file that was there is deleted.
TEST_P(PublicationPeersTest, AFileAlreadyGoneIsNotReportedAsDeleted) {
    Publish();
    ExpectSucceeded();
    ASSERT_TRUE(wxRemoveFile(target.serverFolder + wxT("/tbdata/data/p1.php")));
    stub.files.erase(wxT("tbdata/data/p1.php"));
    stub.files.erase(wxT("a"));
    Publish();
    ExpectSucceeded();
    EXPECT_TRUE(pframe.HasPulse(wxT("Already gone from the server: ") + Shown(wxT("tbdata/data/p1.php"))))
        << LastPulses();
    EXPECT_FALSE(pframe.HasPulse(wxT("Deleted from server: ") + Shown(wxT("tbdata/data/p1.php")))) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(wxT("Deleted from server: ") + Shown(wxT("a")))) << LastPulses();
    EXPECT_FALSE(pframe.HasPulse(wxT("Already gone from the server: ") + Shown(wxT("a")))) << LastPulses();
    ExpectServerEqualsSite();
}

// An earlier run of the program stopped between the deletion of a live file
// and the rename of its replacement (a server that renames over no file): the
// server holds the replacement under its second temporary name, and the live
// file is missing although the listing on the server names it as it is. The
// next publication of the unchanged shop puts the file back (and removes the
// part); nothing else is sent but the listing.
TEST_P(PublicationPeersTest, AFileDeletedForAReplacementThatNeverLandedIsPutBack) {
    Publish();
    ExpectSucceeded();
    const wxString live = target.serverFolder + wxT("/tbdata/data/prices.php");
    const std::string before = ReadFile(live);
    ASSERT_TRUE(wxRenameFile(live, target.serverFolder + wxT("/tbdata/data/prices.vostrell-part.vostrell-part.php")));
    Publish();
    ExpectSucceeded();
    EXPECT_TRUE(pframe.HasPulse(wxT("Uploaded file: ") + Shown(wxT("tbdata/data/prices.php")))) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("Uploaded file: ")), 2u) << LastPulses();
    EXPECT_EQ(ReadFile(live), before);
    ExpectServerEqualsSite();
}

// The server goes down after the first step of a change publication (the
// upload of a changed file): the live shop keeps every file, each whole in
// its old or its new form (a changed file is replaced by its upload, never
// deleted first), the run stops at the deletion that met the lost
// connection, and once the server is back the next run ends without a
// failure.
TEST_P(PublicationPeersTest, ServerKilledAfterTheFirstStepOfAChange) {
    Publish();
    ExpectSucceeded();
    const auto before = ReadTree(target.serverFolder);
    // "a" goes up first; the file that goes is deleted after it.
    stub.files[wxT("a")] = "2";
    stub.files.erase(wxT("tbdata/data/p1.php"));
    // The step after the first waits at the gate until the server is down,
    // however late the test hears of the first step.
    InstallGate();
    gate->Arm(1);
    pframe.pulses.clear();
    const size_t ends = pframe.autoSaveStarts.size();
    ASSERT_EQ(web->PublishShop(), 0);
    const bool stepped = PumpUntil(
        [&] {
            return (gate->Holding() && pframe.HasPulse(wxT("Uploaded file: "))) ||
                   pframe.autoSaveStarts.size() > ends;
        },
        std::chrono::seconds(120));
    PeerServers::Get().Kill(GetParam().kind);
    gate->Open();
    ASSERT_TRUE(stepped) << LastPulses();
    const bool ended = PumpUntil([&] { return pframe.autoSaveStarts.size() > ends; }, std::chrono::seconds(120));
    ReleaseGate();
    ASSERT_TRUE(ended) << LastPulses();
    EXPECT_NE(pframe.mainMessage, wxT("The shop has been uploaded successfully!!!")) << LastPulses();
    // The step after the first, the deletion, met the server gone: the run
    // stops there, told once (nothing goes on to the listing).
    EXPECT_TRUE(pframe.HasPulse(wxT("The connection to the server was lost while tbdata/data/p1.php was being "
                                    "deleted.")))
        << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("The connection to the server was lost while ")), 1u) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("An error while")), 1u) << LastPulses();
    EXPECT_FALSE(pframe.HasPulse(wxT("Starting the uploading to server "))) << LastPulses();
    EXPECT_TRUE(pframe.mainMessage.StartsWith(wxT("Operations that failed: 1."))) << LastPulses();
    EXPECT_EQ(TimesAskedToPublishAgain(), 1u) << LastPulses();
    const auto site = SiteFiles();
    const auto after = ReadTree(target.serverFolder);
    // The listing is the record of the change, which tells the truth.
    ExpectServerListingTellsTheTruth();
    for (const auto& file : before) {
        if (file.first == wxT("tbdata/data/p1.php") || file.first == wxT("sync.xml")) continue;
        const auto found = after.find(file.first);
        if (found == after.end()) {
            ADD_FAILURE() << "gone from the live shop: " << file.first.utf8_str().data() << "\n" << LastPulses();
            continue;
        }
        const auto now = site.find(file.first);
        EXPECT_TRUE(found->second == file.second || (now != site.end() && found->second == now->second))
            << file.first.utf8_str().data();
    }

    ASSERT_TRUE(PeerServers::Get().Restart(GetParam().kind));
    Publish();
    ExpectSucceeded();
    EXPECT_EQ(pframe.CountPulses(wxT("An error while")), 0u) << LastPulses();
    ExpectServerEqualsSite();
}

// A listing that cannot be written (a folder stands where it goes) fails
// the publication with a message; it never ends as "already synchronized"
// with the change left behind.
TEST_P(PublicationPeersTest, UnwritableListingFailsThePublication) {
    if (GetParam().kind != PeerServers::FTP) GTEST_SKIP() << "nothing reaches the server: one server is enough";
    Publish();
    ExpectSucceeded();
    stub.files[wxT("a")] = "2";
    stub.files[wxT("sync.xml/in-the-way")] = "x";
    pframe.pulses.clear();
    const size_t ends = pframe.autoSaveStarts.size();
    EXPECT_EQ(web->PublishShop(), -14999);
    EXPECT_TRUE(pframe.HasPulse(wxT("Couldn't write the list of the shop's files: ") + Site() + wxT("/sync.xml")))
        << LastPulses();
    EXPECT_EQ(pframe.mainMessage, wxT("The shop has not been published."));
    EXPECT_TRUE(pframe.okEnabled);
    EXPECT_FALSE(pframe.cancelEnabled);
    EXPECT_EQ(pframe.autoSaveStarts.size(), ends + 1);
    ASSERT_TRUE(WaitUntilEngineIsQuiet(*net->GetWorker()));
    EXPECT_FALSE(pframe.HasPulse(wxT("Testing connection... ")));
    EXPECT_FALSE(pframe.HasPulse(wxT("No changes from the last upload")));
    EXPECT_EQ(ReadFile(target.serverFolder + wxT("/a")), "1");
}

// A shop that cannot be generated: the dialog says so, nothing is
// transferred, the publication is over (auto-saving on again).
TEST_P(PublicationPeersTest, GenerationFailureTransfersNothing) {
    if (GetParam().kind != PeerServers::FTP) GTEST_SKIP() << "no transfer takes place: one server is enough";
    stub.serverFilesResult = -1;
    const size_t ends = pframe.autoSaveStarts.size();
    EXPECT_EQ(web->PublishShop(), -14999);
    EXPECT_TRUE(pframe.HasPulse(wxT("Failed while Saving products")));
    // Over: OK ends the dialog, and there is no transfer left to cancel.
    EXPECT_TRUE(pframe.okEnabled);
    EXPECT_FALSE(pframe.cancelEnabled);
    EXPECT_EQ(pframe.autoSaveStarts.size(), ends + 1);
    ASSERT_TRUE(WaitUntilEngineIsQuiet(*net->GetWorker()));
    EXPECT_FALSE(pframe.HasPulse(wxT("Testing connection... ")));
    EXPECT_FALSE(wxFileName::DirExists(target.serverFolder));
}

// The real PHP shop of the sample project, published and served.
class PhpPublicationPeersTest : public PublicationPeersTest {
protected:
    void ChooseServices(CoreServiceProviders& providers) override {
        providers.styleManager = [] { return StyleManager::GetInstance(); };
        providers.xsltTransform = [] { return CXSLTTransform::GetInstance(); };
    }
    void SetUp() override {
        PublicationPeersTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // The PHP shop's language file follows the interface language.
        CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), wxT("English"), &pframe);
    }
    void TearDown() override {
        if (m_php > 0) {
            kill(m_php, SIGTERM);
            waitpid(m_php, nullptr, 0);
        }
        PublicationPeersTest::TearDown();
    }
    // php -S on a free port, rooted at the server's folder; its address.
    std::string ServeWithPhp(const wxString& root) {
        const int port = FreeLoopbackPort();
        if (port == 0) return std::string();
        const std::string where = "127.0.0.1:" + std::to_string(port);
        m_php = StartQuietly({"/usr/bin/php", "-S", where, "-t", std::string(root.utf8_str())});
        return "http://" + where + "/";
    }

    pid_t m_php = -1;
};

// The sample shop's PHP site goes up to an empty server whole, the shop
// answers there under php -S, and an unchanged shop then uploads nothing.
TEST_P(PhpPublicationPeersTest, SampleShopIsServedFromTheServer) {
    if (!wxFileExists(wxT("/usr/bin/php"))) GTEST_SKIP() << "php is not installed";
    web->SetGenerationStages(nullptr);
    ASSERT_TRUE(LoadGardenShop());
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    store.style = wxT("Meadow");
    ProjectManager::GetInstance()->SetProject(store);

    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();
    EXPECT_TRUE(wxFileExists(target.serverFolder + wxT("/index.php")));

    const std::string base = ServeWithPhp(target.serverFolder);
    ASSERT_FALSE(base.empty());
    std::string home;
    ASSERT_TRUE(PumpUntil(
        [&] {
            home.clear();
            return HttpGet(base + "index.php", home) == 200;
        },
        std::chrono::seconds(30)))
        << home;
    EXPECT_NE(home.find(std::string(store.name.utf8_str())), std::string::npos) << home.substr(0, 2000);
    EXPECT_EQ(home.find("<?php"), std::string::npos);
    std::string item;
    EXPECT_EQ(HttpGet(base + "viewitem.php?productID=0", item), 200) << item.substr(0, 2000);

    Publish();
    EXPECT_EQ(pframe.mainMessage, wxT("Site already synchronized!!!")) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("Uploaded file: ")), 0u);
}

INSTANTIATE_TEST_SUITE_P(Protocols, PhpPublicationPeersTest, ::testing::ValuesIn(kPublishCases), CaseName);

INSTANTIATE_TEST_SUITE_P(Protocols, PublicationPeersTest, ::testing::ValuesIn(kPublishCases), CaseName);

// A server that answers the listing of an empty folder with "550 No files
// found.": the first publication into an empty folder (and into a new one
// several levels deep) goes through, and the next one transfers nothing.
class EmptyFolder550PublicationTest : public PublicationPeersTest {};

TEST_P(EmptyFolder550PublicationTest, FirstPublicationIntoAnEmptyFolder) {
    ASSERT_TRUE(wxFileName::Mkdir(target.serverFolder, 0777, wxPATH_MKDIR_FULL));
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();
    Publish();
    EXPECT_EQ(pframe.mainMessage, wxT("Site already synchronized!!!")) << LastPulses();

    static int counter = 0;
    target = MakePeerTarget(GetParam().kind, GetParam().protocol,
                            wxString::Format(wxT("empty550-%s-%d/x/y"), GetParam().name, ++counter));
    StoreServer(target.record);
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();
}

const PublishCase kEmptyFolder550Cases[] = {
    {"FTP", PeerServers::PYFTPD, PROTOCOL_FTP},
    // Also refuses NLST without argument ("500 Syntax error: NLST requires
    // an argument."), as Twisted's FTP server does.
    {"FTP_NLST_needs_argument", PeerServers::PYFTPD_NLST_ARGUMENT, PROTOCOL_FTP},
};
INSTANTIATE_TEST_SUITE_P(Protocols, EmptyFolder550PublicationTest, ::testing::ValuesIn(kEmptyFolder550Cases), CaseName);

// The same server where the login's home folder is empty, as on a new
// hosting account: the connection test lists that folder, and its "550 No
// files found." must not stop the first publication (into a folder below
// it, made by the publication).
class EmptyHome550PublicationTest : public PublicationPeersTest {};

TEST_P(EmptyHome550PublicationTest, FirstPublicationFromAnEmptyHomeFolder) {
    const wxString home = PeerServers::Get().LocalFolder(GetParam().kind);
    ASSERT_TRUE(wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE));
    ASSERT_TRUE(wxFileName::Mkdir(home, 0755, wxPATH_MKDIR_FULL));
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();
}

const PublishCase kEmptyHome550Cases[] = {
    {"FTP", PeerServers::PYFTPD_OWN_HOME, PROTOCOL_FTP},
};
INSTANTIATE_TEST_SUITE_P(Protocols, EmptyHome550PublicationTest, ::testing::ValuesIn(kEmptyHome550Cases), CaseName);

// Apache httpd's WebDAV (mod_dav) where its folders have no index pages, so
// that HEAD and GET of a folder answer 403 and MKCOL on one that is there
// 405: a first publication, an unchanged one, a change that adds files in
// new nested folders beside the old ones, and a remote folder several levels
// deep below folders that are there.
class ApachePublicationTest : public PublicationPeersTest {
protected:
    void Retarget(const wxString& caseFolder) {
        target = MakePeerTarget(GetParam().kind, GetParam().protocol, caseFolder);
        StoreServer(target.record);
    }
};

TEST_P(ApachePublicationTest, FirstChangedAndNestedPublications) {
    static int counter = 0;
    const wxString caseFolder = wxString::Format(wxT("plain/apache-%s-%d"), GetParam().name, ++counter);
    Retarget(caseFolder);
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();
    Publish();
    EXPECT_EQ(pframe.mainMessage, wxT("Site already synchronized!!!")) << LastPulses();

    stub.files[wxT("tbdata/data/prices.php")] = "<?php $price = 12;";
    stub.files[wxT("tbdata/new/deeper/n.php")] = "<?php $n = 1;";
    stub.files.erase(wxT("tbdata/data/p1.php"));
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();

    Retarget(caseFolder + wxT("/x/y"));
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();
}

const PublishCase kApacheCases[] = {
    {"HTTP", PeerServers::APACHE, PROTOCOL_HTTP},
    {"HTTPS", PeerServers::APACHE_HTTPS, PROTOCOL_HTTPS},
};
INSTANTIATE_TEST_SUITE_P(Servers, ApachePublicationTest, ::testing::ValuesIn(kApacheCases), CaseName);

// A web server without PROPFIND that answers a file or folder that is not
// there with a page of the site (200, as a shop's "not found" page may be)
// and makes no missing folder for a PUT: a page is neither the listing of a
// last publication nor a folder's, so the remote folder's levels and every
// folder of the shop are still made.
class PageForMissingPublicationTest : public ApachePublicationTest {};

TEST_P(PageForMissingPublicationTest, FoldersAreMadeWhereAPageAnswers) {
    const wxString base = PeerServers::Get().LocalFolder(GetParam().kind) + wxT("/soft404");
    ASSERT_TRUE(wxFileName::Mkdir(base, 0755, wxPATH_MKDIR_FULL));
    WriteFile(base + wxT("/index.html"), "<html><body><a href=\"shop/\">The shop</a></body></html>");
    static int counter = 0;
    Retarget(wxString::Format(wxT("soft404/%s-%d/shop"), GetParam().name, ++counter));
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();

    stub.files[wxT("tbdata/new/deeper/n.php")] = "<?php $n = 1;";
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();
}

const PublishCase kPageForMissingCases[] = {
    {"nginx", PeerServers::HTTP, PROTOCOL_HTTP},
};
INSTANTIATE_TEST_SUITE_P(Servers, PageForMissingPublicationTest, ::testing::ValuesIn(kPageForMissingCases), CaseName);

// The FTP server that obeys marker files in its folders: the shop published
// once, the live price file as it then was, and a changed price that the
// server refuses to store.
class RefusedPriceFixture : public PublicationPeersTest {
protected:
    void PublishFirst() {
        Publish();
        ExpectSucceeded();
        folder = target.serverFolder + wxT("/tbdata/data");
        live = folder + wxT("/prices.php");
        before = ReadFile(live);
    }
    // The marker is gone again afterwards.
    void PublishARefusedPrice() {
        WriteFile(folder + wxT("/.refuse-store"), "");
        stub.files[prices] = changed;
        Publish();
        ASSERT_TRUE(wxRemoveFile(folder + wxT("/.refuse-store")));
    }

    // The live file's name in the project, and its changed content.
    const wxString prices = wxT("tbdata/data/prices.php");
    const std::string changed = "<?php $price = 13;";
    wxString folder, live;
    std::string before;
};

const PublishCase kRefusedPriceCases[] = {
    {"FTP", PeerServers::PYFTPD, PROTOCOL_FTP},
};

// A folder whose listing fails for another reason than its absence (the
// server refuses it, or drops the connection) is no absent folder: its
// changed files still travel under a temporary name, so that an upload the
// server refuses, or one the owner cancels, never costs the live file.
class BrokenListingPublicationTest : public RefusedPriceFixture {};

TEST_P(BrokenListingPublicationTest, LiveFileSurvivesARefusedAndACancelledUpload) {
    PublishFirst();
    ASSERT_FALSE(before.empty());
    questions.answer = wxYES;
    for (const wxString& listingMarker : {wxString(wxT(".refuse-list")), wxString(wxT(".drop-list"))}) {
        SCOPED_TRACE(listingMarker.utf8_str().data());
        WriteFile(folder + wxT("/") + listingMarker, "");

        ASSERT_NO_FATAL_FAILURE(PublishARefusedPrice());
        EXPECT_TRUE(pframe.HasPulse(wxT("An error while uploading: tbdata/data/prices.php"))) << LastPulses();
        EXPECT_EQ(ReadFile(live), before);

        // Cancelled while the new file travels (slowly).
        WriteFile(folder + wxT("/.slow-store"), "");
        stub.files[wxT("tbdata/data/prices.php")] = "<?php $price = 14; /*" + std::string(4 << 20, 'x') + "*/";
        const size_t ends = pframe.autoSaveStarts.size();
        ASSERT_EQ(web->PublishShop(), 0);
        ASSERT_TRUE(PumpUntil(
            [&] {
                return wxFileExists(folder + wxT("/prices.vostrell-part.php")) || ReadFile(live) != before ||
                       pframe.autoSaveStarts.size() > ends;
            },
            std::chrono::seconds(120)))
            << LastPulses();
        const size_t asked = questions.asked.size();
        EXPECT_FALSE(pframe.Press(wxID_CANCEL));
        // Whatever the cancelled upload still did has ended once the engine
        // runs nothing more.
        ASSERT_TRUE(WaitUntilEngineIsQuiet(*net->GetWorker())) << LastPulses();
        EXPECT_EQ(ReadFile(live), before);
        // The cancel came before any rename: no word of a live file at risk.
        EXPECT_EQ(questions.asked.size(), asked + 1);
        ASSERT_TRUE(wxRemoveFile(folder + wxT("/.slow-store")));
        ASSERT_TRUE(wxRemoveFile(folder + wxT("/") + listingMarker));
    }
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();
}

INSTANTIATE_TEST_SUITE_P(Servers, BrokenListingPublicationTest, ::testing::ValuesIn(kRefusedPriceCases), CaseName);

// WebDAV: a first publication meets a 404 for the listing it would download
// and for each folder it lists before making it; each is an answer like any
// other, over the one connection of the publication. A wrong login says so
// as over FTP, not as an HTTP error code.
class WebDavPublicationTest : public PublicationPeersTest {};

TEST_P(WebDavPublicationTest, FirstPublicationOverOneConnection) {
    PeerServers& peers = PeerServers::Get();
    const int before = peers.CountConnections(GetParam().kind);
    ASSERT_GE(before, 0);
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();
    EXPECT_EQ(peers.CountConnections(GetParam().kind) - before, 1) << LastPulses();
}

TEST_P(WebDavPublicationTest, WrongPasswordSaysTheLoginWasDenied) {
    if (!PeerServers::HasLogin(GetParam().kind)) GTEST_SKIP() << "this server takes no login";
    ServerRecord wrong = target.record;
    wrong.ServerPass = wxT("not-the-password");
    StoreServer(wrong);
    Publish();
    EXPECT_EQ(pframe.mainMessage, wxT("Failed while trying to connect"));
    bool denied = false;
    for (const wxString& pulse : pframe.pulses)
        if (pulse.StartsWith(wxT("Couldn't connect to the server: "))) {
            denied = pulse.Contains(FtpWorkerBase::errorMessage(CURLE_LOGIN_DENIED));
            EXPECT_FALSE(pulse.Contains(wxT("[22]"))) << pulse.utf8_str().data();
        }
    EXPECT_TRUE(denied) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("Uploaded file: ")), 0u);
    EXPECT_FALSE(wxFileName::DirExists(target.serverFolder));
}

const PublishCase kWebDavCases[] = {
    {"HTTP", PeerServers::HTTP, PROTOCOL_HTTP},
    {"HTTP_login", PeerServers::HTTP_LOGIN, PROTOCOL_HTTP},
};
INSTANTIATE_TEST_SUITE_P(Servers, WebDavPublicationTest, ::testing::ValuesIn(kWebDavCases), CaseName);

// What a server needs is learnt once and kept: a server that speaks TLS 1.3
// only is offered TLS 1.2 at most once in the program's run, and a
// publication logs in once. rclone's WebDAV over HTTPS (which would end the
// HTTP/2 stream of a missing folder's listing) is worked with over one
// connection. A first publication (which lists missing folders and makes
// them), then a change with a new folder. The web servers' connections are
// read from the trace, vsftpd's logins from its log, the TLS 1.3 ProFTPD's
// accepted connections from its TLS log.
class ConnectionCountTest : public PublicationPeersTest {
protected:
    size_t Count(const wxString& text) {
        size_t n = 0;
        for (const wxString& line : wxSplit(LogText(), wxT('\n'), 0))
            if (line.Contains(text)) ++n;
        return n;
    }
    // Publishes; the connections it opened and the refusals of TLS 1.2 it
    // met.
    void PublishCounting(int& connections, size_t& refusals) {
        const int loginsBefore = PeerServers::Get().CountLogins(GetParam().kind);
        const int connectionsBefore = PeerServers::Get().CountConnections(GetParam().kind);
        ClearLog();
        Publish();
        ExpectSucceeded();
        ExpectServerEqualsSite();
        refusals = Count(wxT("The server refused TLS 1.2"));
        EXPECT_EQ(Count(wxT("Could not recover from connection error")), 0u) << LogText().utf8_str().data();
        if (ftpWorkerCmdBase::IsHttpProtocol(GetParam().protocol))
            connections = static_cast<int>(
                Count(wxString::Format(wxT("New connection to 127.0.0.1:%d."), target.record.port)));
        else if (connectionsBefore >= 0)
            connections = PeerServers::Get().CountConnections(GetParam().kind) - connectionsBefore;
        else
            connections = loginsBefore < 0 ? -1 : PeerServers::Get().CountLogins(GetParam().kind) - loginsBefore;
        // Every server of the table is counted: a count that is not known
        // would let any number of connections pass.
        ASSERT_GE(connections, 0) << "the connections to this server are not counted";
    }
};

TEST_P(ConnectionCountTest, APublicationKeepsToOneConnection) {
    TraceSystem::GetInstance()->EnableVerbose();
    int connections = 0;
    size_t refusals = 0;
    ASSERT_NO_FATAL_FAILURE(PublishCounting(connections, refusals));
    // The first meeting with a TLS 1.3 server in this run of the program
    // (an earlier test may have had it) costs the refused handshake.
    EXPECT_LE(refusals, 1u);
    EXPECT_EQ(connections, 1) << LogText().utf8_str().data();

    stub.files[wxT("tbdata/data/prices.php")] = "<?php $price = 16;";
    stub.files[wxT("tbdata/new/p2.php")] = "<?php $p = 2;";
    ASSERT_NO_FATAL_FAILURE(PublishCounting(connections, refusals));
    EXPECT_EQ(refusals, 0u) << LogText().utf8_str().data();
    EXPECT_LE(connections, 1) << LogText().utf8_str().data();
}

const PublishCase kConnectionCountCases[] = {
    {"ProFTPD_TLS13", PeerServers::PROFTPD_TLS13, PROTOCOL_FTPS_TLS_EXPLICIT},
    {"vsftpd_FTPS", PeerServers::FTPS_EXPLICIT, PROTOCOL_FTPS_TLS_EXPLICIT},
    {"rclone_HTTPS", PeerServers::RCLONE_WEBDAV_HTTPS, PROTOCOL_HTTPS},
    {"rclone_HTTP", PeerServers::RCLONE_WEBDAV, PROTOCOL_HTTP},
    {"nginx_HTTPS", PeerServers::HTTPS, PROTOCOL_HTTPS},
};
INSTANTIATE_TEST_SUITE_P(Servers, ConnectionCountTest, ::testing::ValuesIn(kConnectionCountCases), CaseName);

// A server that nobody vouches for (the test certificate without its
// authority, an SFTP host key never seen): the owner is asked once with its
// fingerprint, a Yes is kept for the next publications (and the next run of
// the program, which reads the list again), a No ends the publication as a
// failure with nothing sent, and a changed certificate or key asks again.
class PublicationTrustTest : public PublicationPeersTest {
protected:
    void SetUp() override {
        PublicationPeersTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ftpWorkerCmdBase::SetCertificateAuthorityFile(wxString());
        ServerTrust::Get().SetFile(trustDir.File(wxT("trust.txt")));
        ftpWorkerCmdBase::ServerOf(PeerServers::Get().FolderUrl(GetParam().kind), GetParam().protocol, host, port);
        service = ServerTrust::ServiceOf(GetParam().protocol);
    }
    void TearDown() override {
        ServerTrust::Get().SetFile(wxString());
        PublicationPeersTest::TearDown();
    }
    bool IsSftp() const { return GetParam().protocol == PROTOCOL_SFTP; }
    wxString Accepted() { return ServerTrust::Get().Accepted(service, host, port); }

    TempDir trustDir;
    wxString service, host;
    long port = 0;
};

TEST_P(PublicationTrustTest, AskedOnceRememberedAndAskedAgainWhenItChanges) {
    questions.answer = wxYES;
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();
    ASSERT_EQ(questions.asked.size(), 1u) << LastPulses();
    const wxString fingerprint = Accepted();
    ASSERT_FALSE(fingerprint.empty());
    if (IsSftp()) {
        EXPECT_EQ(fingerprint, PeerServers::Get().HostKeyFingerprint());
    }
    const WarningRequest& first = questions.asked[0];
    EXPECT_TRUE(first.showNo);
    // The fingerprint can be read in the question (a certificate's on two
    // lines), and nothing warns of a change.
    wxString shown = first.message;
    shown.Replace(wxT("\n"), wxT(":"));
    shown.Replace(wxT("::"), wxT(":"));
    EXPECT_NE(shown.Find(fingerprint), wxNOT_FOUND) << first.message.utf8_string();
    EXPECT_EQ(first.message.Find(wxT("CHANGED")), wxNOT_FOUND);
    EXPECT_FALSE(first.noFirst);

    // The next run reads the answer from the file: no question.
    ServerTrust::Get().Reload();
    stub.files[wxT("a")] = "2";
    Publish();
    ExpectSucceeded();
    EXPECT_EQ(questions.asked.size(), 1u);

    // Another certificate or key now: asked again, with the warning; No
    // leaves the publication failed and the accepted one in place.
    wxString before = fingerprint;
    if (IsSftp()) {
        ASSERT_TRUE(PeerServers::Get().RestartSftpWithNewHostKey());
    } else {
        PeerIdentity earlier;
        earlier.service = service;
        earlier.host = host;
        earlier.port = port;
        earlier.fingerprint = before = wxT("00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF");
        ASSERT_TRUE(ServerTrust::Get().Accept(earlier));
    }
    // A connection made before the change may still be open for a while:
    // the next one is new.
    net->Done();
    ASSERT_TRUE(net->Init());
    questions.answer = wxNO;
    stub.files[wxT("a")] = "3";
    Publish();
    ASSERT_EQ(questions.asked.size(), 2u) << LastPulses();
    EXPECT_NE(questions.asked[1].message.Find(wxT("CHANGED")), wxNOT_FOUND) << questions.asked[1].message.utf8_string();
    // Enter refuses a changed certificate or key.
    EXPECT_TRUE(questions.asked[1].noFirst);
    EXPECT_EQ(pframe.mainMessage, wxT("Failed while trying to connect")) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(wxT("Couldn't connect to the server: "))) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("Uploaded file: ")), 0u);
    EXPECT_EQ(ReadTree(target.serverFolder)[wxT("a")], "2");
    EXPECT_EQ(Accepted(), before);
    PeerServers::Get().TrustHostKeys();
}

TEST_P(PublicationTrustTest, NoRefusesThePublication) {
    questions.answer = wxNO;
    const int loginsBefore = PeerServers::Get().CountLogins(GetParam().kind);
    Publish();
    ASSERT_EQ(questions.asked.size(), 1u) << LastPulses();
    EXPECT_EQ(pframe.mainMessage, wxT("Failed while trying to connect")) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(wxT("Couldn't connect to the server: "))) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("Uploaded file: ")), 0u);
    EXPECT_FALSE(wxFileName::DirExists(target.serverFolder));
    EXPECT_TRUE(Accepted().empty());
    if (loginsBefore >= 0) {
        EXPECT_EQ(PeerServers::Get().CountLogins(GetParam().kind), loginsBefore);
    }
    // Without anybody to ask (no owner questions installed) the answer is No.
    CCore::GetInstance()->SetOwnerQuestions(nullptr);
    Publish();
    EXPECT_EQ(pframe.mainMessage, wxT("Failed while trying to connect")) << LastPulses();
    EXPECT_EQ(questions.asked.size(), 1u);
}

// rclone's WebDAV and SFTP servers: their folders are read (their listings
// find the parts left by broken-off runs) and the shop goes up and is kept in
// step.
class RclonePublicationTest : public PublicationPeersTest {};

TEST_P(RclonePublicationTest, PublishedAndPartsLeftBehindRemoved) {
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();
    Publish();
    EXPECT_EQ(pframe.mainMessage, wxT("Site already synchronized!!!")) << LastPulses();
    static int counter = 0;
    target = MakePeerTarget(GetParam().kind, GetParam().protocol,
                            wxString::Format(wxT("rclone-parts-%s-%d"), GetParam().name, ++counter));
    StoreServer(target.record);
    ExpectPartsLeftByEarlierRunsRemoved();
}

const PublishCase kRcloneCases[] = {
    {"WebDAV", PeerServers::RCLONE_WEBDAV, PROTOCOL_HTTP},
    {"SFTP", PeerServers::RCLONE_SFTP, PROTOCOL_SFTP},
};
INSTANTIATE_TEST_SUITE_P(Rclone, RclonePublicationTest, ::testing::ValuesIn(kRcloneCases), CaseName);

const PublishCase kTrustCases[] = {
    {"FTPS", PeerServers::FTPS_EXPLICIT, PROTOCOL_FTPS_TLS_EXPLICIT},
    {"SFTP", PeerServers::SFTP, PROTOCOL_SFTP},
};
INSTANTIATE_TEST_SUITE_P(Servers, PublicationTrustTest, ::testing::ValuesIn(kTrustCases), CaseName);

// A server that lists by MLSD only (LIST and NLST answered with "502
// Command not implemented."): the shop is published, left as it is,
// changed, and the parts of broken-off runs are found in its listings.
class MlsdOnlyPublicationTest : public PublicationPeersTest {};

TEST_P(MlsdOnlyPublicationTest, PublishedChangedAndPartsRemoved) {
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();
    Publish();
    EXPECT_EQ(pframe.mainMessage, wxT("Site already synchronized!!!")) << LastPulses();
    stub.files[wxT("tbdata/data/prices.php")] = "<?php $price = 12;";
    stub.files.erase(wxT("tbdata/data/p1.php"));
    Publish();
    ExpectSucceeded();
    EXPECT_TRUE(pframe.HasPulse(wxT("Deleted from server: ") + Shown(wxT("tbdata/data/p1.php")))) << LastPulses();
    ExpectServerEqualsSite();
    ExpectPartsLeftByEarlierRunsRemoved();
}

const PublishCase kMlsdOnlyCases[] = {
    {"FTP_MLSD_only", PeerServers::PYFTPD_MLSD_ONLY, PROTOCOL_FTP},
};
INSTANTIATE_TEST_SUITE_P(Servers, MlsdOnlyPublicationTest, ::testing::ValuesIn(kMlsdOnlyCases), CaseName);

// A full disk: the owner reads which file found no room, in the server's
// words, and the live file stays as it was.
class FullDiskPublicationTest : public RefusedPriceFixture {};

TEST_P(FullDiskPublicationTest, TheServersReasonIsShown) {
    PublishFirst();
    ASSERT_NO_FATAL_FAILURE(PublishARefusedPrice());
    EXPECT_EQ(pframe.mainMessage, wxT("An error occurred while uploading.")) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(wxT("The server has no room left for ") + target.record.remoteDir +
                                wxT("tbdata/data/prices.php: [552] Requested file action aborted. Exceeded storage "
                                    "allocation.")))
        << LastPulses();
    for (const wxString& pulse : pframe.pulses) {
        EXPECT_EQ(pulse.Find(wxT("login")), wxNOT_FOUND) << pulse.utf8_str().data();
        EXPECT_EQ(pulse.Find(wxT("STOR")), wxNOT_FOUND) << pulse.utf8_str().data();
    }
    EXPECT_EQ(ReadFile(live), before);
}

INSTANTIATE_TEST_SUITE_P(Servers, FullDiskPublicationTest, ::testing::ValuesIn(kRefusedPriceCases), CaseName);

// A server that renames over no file that is there (as servers on some
// systems do, and OpenSSH's SFTP server): the live file is deleted to make
// room for its replacement, and the connection is lost right after (the
// server drops it). The live file is missing until the next publication: the
// owner reads which file, that the connection was lost while it was being
// sent, and that the next publication puts it back, the listing on the server still names the
// old file, and the next publication sends it again, also when it has been
// changed back since.
class LiveFileAtRiskTest : public RefusedPriceFixture {};

TEST_P(LiveFileAtRiskTest, AConnectionLostBetweenDeletionAndRenameNamesTheMissingFile) {
    PublishFirst();
    const std::string listing = ReadFile(target.serverFolder + wxT("/sync.xml"));
    const bool ftp = GetParam().kind == PeerServers::PYFTPD;
    if (ftp) WriteFile(folder + wxT("/.refuse-rename-over"), "");
    WriteFile(folder + wxT("/.drop-after-delete"), "");
    stub.files[wxT("tbdata/data/prices.php")] = "<?php $price = 13;";
    Publish();
    ASSERT_TRUE(wxRemoveFile(folder + wxT("/.drop-after-delete")));
    EXPECT_FALSE(wxFileExists(live)) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(wxT("An error while uploading: tbdata/data/prices.php"))) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(LostWhileSent(wxT("tbdata/data/prices.php")))) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(LiveFileMayBeMissing(wxT("tbdata/data/prices.php")))) << LastPulses();
    EXPECT_EQ(web->GetPublicationOutcome(), WebManager::PUBLICATION_FAILED);
    EXPECT_NE(ReadFile(target.serverFolder + wxT("/sync.xml")), listing);
    ExpectServerListingTellsTheTruth();

    // Changed back: the project is as the listing of the last whole run
    // says, but the file is not there.
    stub.files[wxT("tbdata/data/prices.php")] = before;
    Publish();
    ExpectSucceeded();
    EXPECT_TRUE(pframe.HasPulse(wxT("Uploaded file: ") + Shown(wxT("tbdata/data/prices.php")))) << LastPulses();
    EXPECT_EQ(ReadFile(live), before);
    if (ftp) {
        ASSERT_TRUE(wxRemoveFile(folder + wxT("/.refuse-rename-over")));
    }
    ExpectServerEqualsSite();
    Publish();
    EXPECT_EQ(pframe.mainMessage, wxT("Site already synchronized!!!")) << LastPulses();
}

const PublishCase kLiveFileAtRiskCases[] = {
    {"FTP", PeerServers::PYFTPD, PROTOCOL_FTP},
    {"SFTP", PeerServers::SFTP, PROTOCOL_SFTP},
};
INSTANTIATE_TEST_SUITE_P(Servers, LiveFileAtRiskTest, ::testing::ValuesIn(kLiveFileAtRiskCases), CaseName);

// A web server that refuses MOVE (Apache below "nomove/"): the changed file
// is written straight over the live one, and the server goes down while the
// new body arrives (the relay in front of it holds the body's last bytes
// until then). The live file may be cut short: the owner reads that the
// connection was lost, which file and that the next publication puts it back,
// the listing on the server tells the truth, and the next publication, once
// the server is back, puts the file back, also when it has been changed back
// since.
class WebDavStraightWriteLostTest : public PublicationPeersTest {};

TEST_P(WebDavStraightWriteLostTest, AStraightWriteBrokenOffNamesTheLiveFile) {
    static int counter = 0;
    target = MakePeerTarget(GetParam().kind, GetParam().protocol,
                            wxString::Format(wxT("nomove/lost-%s-%d"), GetParam().name, ++counter));
    StoreServer(target.record);
    Publish();
    ExpectSucceeded();
    const wxString folder = target.serverFolder + wxT("/tbdata/data");
    const wxString live = folder + wxT("/prices.php");
    const std::string before = ReadFile(live);
    ASSERT_FALSE(before.empty());
    stub.files[wxT("tbdata/data/prices.php")] = "<?php $price = 13; /*" + std::string(size_t(48) << 20, 'x') + "*/";
    // The body goes first under the temporary name, then (MOVE refused)
    // straight under the live one: the relay passes that second body on but
    // for its last bytes and takes the marker away, and the server goes down
    // then, with the request still open.
    const wxString marker = folder + wxT("/.hold-body");
    WriteFile(marker, "prices.php\n");
    std::atomic<bool> done{false}, killed{false};
    std::thread watch([&] {
        while (!done) {
            if (!wxFileExists(marker)) {
                PeerServers::Get().Kill(GetParam().kind);
                killed = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    Publish();
    done = true;
    watch.join();
    if (wxFileExists(marker)) wxRemoveFile(marker);
    ASSERT_TRUE(killed) << LastPulses();
    ASSERT_TRUE(PeerServers::Get().Restart(GetParam().kind));
    EXPECT_TRUE(pframe.HasPulse(wxT("An error while uploading: tbdata/data/prices.php"))) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(LostWhileSent(wxT("tbdata/data/prices.php")))) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(LiveFileMayBeMissing(wxT("tbdata/data/prices.php")))) << LastPulses();
    EXPECT_EQ(web->GetPublicationOutcome(), WebManager::PUBLICATION_FAILED);
    ExpectServerListingTellsTheTruth();

    // The server's own file of the broken-off body is no file of the shop.
    wxDir dir(folder);
    wxString name;
    std::vector<wxString> own;
    for (bool more = dir.GetFirst(&name, wxT(".davfs.tmp*"), wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
        own.push_back(name);
    for (const wxString& file : own) wxRemoveFile(folder + wxT("/") + file);
    stub.files[wxT("tbdata/data/prices.php")] = before;
    Publish();
    ExpectSucceeded();
    EXPECT_TRUE(pframe.HasPulse(wxT("Uploaded file: ") + Shown(wxT("tbdata/data/prices.php")))) << LastPulses();
    EXPECT_EQ(ReadFile(live), before);
    ExpectServerEqualsSite();
}

const PublishCase kStraightWriteLostCases[] = {
    {"Apache", PeerServers::APACHE_RELAYED, PROTOCOL_HTTP},
};
INSTANTIATE_TEST_SUITE_P(Servers, WebDavStraightWriteLostTest, ::testing::ValuesIn(kStraightWriteLostCases), CaseName);

// ---------------------------------------------------------------------------
// The live shop at every moment of a change: a product is given a picture it
// did not have, so the pictures of the products after it are numbered anew
// (changed files under the old names, one new name, one name gone), and a new
// page appears that the home page names. The site's pages, style sheet and
// data name other files by "uses:" lines; whatever the server holds at any
// moment, every file that a live file names is there.

// The site before (added false) and after the change.
std::map<wxString, std::string> ShopWithPictures(bool added) {
    std::map<wxString, std::string> files;
    // The products with a picture, in their order; A has none before.
    std::vector<std::string> products = {"B", "C"};
    if (added) products.insert(products.begin(), "A");
    std::string data = "<?php\n";
    for (size_t n = 0; n < products.size(); ++n) {
        const std::string number = std::to_string(n);
        for (const char* stem : {"imageMain_", "smallMain_"}) {
            const wxString name = wxString::FromUTF8(std::string("tbdata/images/") + stem + number + "_0.png");
            files[name] = "picture of " + products[n] + " " + stem;
            data += "// uses: " + std::string(name.utf8_str()) + "\n";
        }
        if (products[n] == "C") {
            // C's second picture.
            const wxString name = wxString::FromUTF8("tbdata/images/imageExtra_" + number + "_1.png");
            files[name] = "second picture of C";
            data += "// uses: " + std::string(name.utf8_str()) + "\n";
        }
    }
    files[wxT("tbdata/data/data.php")] = data;
    files[wxT("tbdata/css/shop.css")] = "/*\n uses: tbdata/images/background.png\n*/\nbody {}\n";
    files[wxT("tbdata/images/background.png")] = "background";
    std::string index = "<?php\n// uses: tbdata/data/data.php\n// uses: tbdata/css/shop.css\n// uses: viewitem.php\n";
    if (added) {
        index += "// uses: about.php\n";
        files[wxT("about.php")] = "<?php\n// uses: tbdata/css/shop.css\n";
    }
    files[wxT("index.php")] = index;
    files[wxT("viewitem.php")] = "<?php\n// uses: tbdata/data/data.php\n";
    return files;
}

// The names that files on the server name (whole "uses:" lines) and that are
// not there, each checked right after its file was read. A part of an upload
// names nothing: no live file names it.
std::vector<wxString> NamedButMissing(const wxString& folder, int graceMs = 0) {
    std::vector<wxString> missing;
    if (!wxDirExists(folder)) return missing;
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS);
    for (const wxString& path : files) {
        if (ftpWorkerCmdBase::IsUploadTempName(path.AfterLast(wxT('/')))) continue;
        const std::string text = ReadFile(path);
        for (size_t at = text.find("uses: "); at != std::string::npos; at = text.find("uses: ", at + 1)) {
            const size_t end = text.find('\n', at);
            if (end == std::string::npos) break;  // a line still arriving
            const wxString named = wxString::FromUTF8(text.substr(at + 6, end - at - 6));
            if (wxFileExists(folder + wxT("/") + named)) continue;
            if (graceMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(graceMs));
            if (!wxFileExists(folder + wxT("/") + named))
                missing.push_back(path.Mid(folder.length() + 1) + wxT(" names ") + named);
        }
    }
    return missing;
}

// What the server did, in its order, as its log tells (vsftpd's transfer log
// or nginx's access log): "+name" a file that landed under its name (an
// upload written straight, or the rename of its temporary file over it),
// "-name" a deletion. Names without their folders; the log's lines from
// line skip on.
std::vector<wxString> ServerSteps(PeerServers::Kind kind, size_t skip) {
    std::vector<wxString> steps;
    const bool nginx = !PeerServers::Get().AccessLog(kind).empty();
    const wxString log = nginx ? PeerServers::Get().AccessLog(kind) : PeerServers::Get().ServerLog(kind);
    const wxArrayString lines = wxSplit(wxString::FromUTF8(ReadFile(log).c_str()), wxT('\n'), 0);
    const wxString marker = wxT(".vostrell-part");
    auto target = [&](wxString name) {
        name = name.AfterLast(wxT('/'));
        name.Replace(marker, wxString());
        return name;
    };
    for (size_t i = skip; i < lines.size(); ++i) {
        const wxString& line = lines[i];
        if (nginx) {
            // "<connection> <method> <path> <status>"
            const wxArrayString f = wxSplit(line, wxT(' '), 0);
            if (f.size() < 4 || !f[3].StartsWith(wxT("2"))) continue;
            const bool part = f[2].Contains(marker);
            if (f[1] == wxT("MOVE") || (f[1] == wxT("PUT") && !part)) steps.push_back(wxT("+") + target(f[2]));
            if (f[1] == wxT("DELETE") && !part) steps.push_back(wxT("-") + target(f[2]));
        } else {
            // OK RENAME: Client "127.0.0.1", "/from /to"
            const wxString quoted = line.BeforeLast(wxT('"')).AfterLast(wxT('"'));
            if (line.Contains(wxT("OK RENAME:"))) {
                const wxString to = quoted.AfterLast(wxT(' '));
                if (!to.Contains(marker)) steps.push_back(wxT("+") + target(to));
            } else if (line.Contains(wxT("OK UPLOAD:"))) {
                const wxString path = line.AfterFirst(wxT(',')).AfterFirst(wxT('"')).BeforeFirst(wxT('"'));
                if (!path.Contains(marker)) steps.push_back(wxT("+") + target(path));
            } else if (line.Contains(wxT("OK DELETE:"))) {
                if (!quoted.Contains(marker)) steps.push_back(wxT("-") + target(quoted));
            }
        }
    }
    return steps;
}

size_t LineCount(const wxString& path) {
    const std::string text = ReadFile(path);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class LiveShopOrderTest : public PublicationPeersTest {
protected:
    void UseShop(bool added) { stub.files = ShopWithPictures(added); }
    std::vector<wxString> Broken() {
        // OpenSSH's SFTP renames over no file: a changed file is gone for one
        // round trip before its new form is renamed in (a documented limit),
        // which a busy machine makes long. A web server's MOVE may remove the
        // target an instant before its rename. A file deleted too early stays
        // missing for the rest of the run.
        return NamedButMissing(target.serverFolder, GetParam().protocol == PROTOCOL_SFTP ? 3000 : 100);
    }
    // Publishes while watching the server: every named file is there at
    // every moment. stopAfter > 0: after that many steps of the run the
    // server is killed (and restarted once the run has ended) or, with
    // cancel, the owner cancels.
    void PublishWatched(size_t stopAfter = 0, bool cancel = false) {
        pframe.pulses.clear();
        const size_t ends = pframe.autoSaveStarts.size();
        const wxString listingPath = target.serverFolder + wxT("/sync.xml");
        const std::string listingBefore = ReadFile(listingPath);
        // The step after the chosen ones waits until the server is down or
        // the owner has cancelled: the run is broken off there, never after
        // its end.
        gate->Arm(stopAfter);
        ASSERT_EQ(web->PublishShop(), 0);
        bool stopped = false;
        std::vector<wxString> broken;
        const bool ended = PumpUntil(
            [&] {
                if (broken.empty()) broken = Broken();
                const size_t steps =
                    pframe.CountPulses(wxT("Uploaded file: ")) + pframe.CountPulses(wxT("Deleted from server: "));
                if (stopAfter > 0 && !stopped && steps >= stopAfter && gate->Holding()) {
                    stopped = true;
                    if (cancel) {
                        // The cancellation may wait for the workers.
                        gate->Open();
                        pframe.Press(wxID_CANCEL);
                    } else {
                        PeerServers::Get().Kill(GetParam().kind);
                        gate->Open();
                    }
                }
                return pframe.autoSaveStarts.size() > ends;
            },
            std::chrono::seconds(120));
        gate->Open();
        gate->Arm(0);
        if (stopped && !cancel) {
            EXPECT_TRUE(PeerServers::Get().Restart(GetParam().kind));
        }
        ASSERT_TRUE(ended) << LastPulses();
        if (broken.empty()) broken = Broken();
        for (const wxString& b : broken) ADD_FAILURE() << "a live file names a missing one: " << b.utf8_str().data() << "\n" << LastPulses();
        if (stopAfter > 0) {
            EXPECT_TRUE(stopped) << LastPulses();
            // Broken off before its last step: the run says so, and the
            // listing on the server is no longer the one of the last whole
            // run, which would claim the files of the change as they were:
            // it names them as unsettled, by which the next run knows what
            // to send again.
            EXPECT_EQ(web->GetPublicationOutcome(), WebManager::PUBLICATION_FAILED) << LastPulses();
            EXPECT_NE(ReadFile(listingPath), listingBefore) << LastPulses();
            ExpectServerListingTellsTheTruth();
        }
    }
};

TEST_P(LiveShopOrderTest, EveryNamedFileIsThereAtEveryMomentOfAChange) {
    const PeerServers::Kind kind = GetParam().kind;
    questions.answer = wxYES;
    UseShop(false);
    Publish();
    ExpectSucceeded();
    for (const wxString& b : Broken()) ADD_FAILURE() << b.utf8_str().data();

    ThreadPool* pool = net->GetWorker()->GetThreadPool();
    ASSERT_NE(pool, nullptr);
    const FtpEngineTiming timing = pool->GetTiming();
    FtpEngineTiming slow = timing;
    // A rest between the jobs, so that the server is looked at between
    // every two of its steps and is stopped where the test says.
    slow.pauseBetweenJobsMs = 300;
    pool->SetTiming(slow);

    // The change, watched to its end; the server's own log tells its order.
    const bool logged = !PeerServers::Get().AccessLog(kind).empty() || !PeerServers::Get().ServerLog(kind).empty();
    const wxString log = !PeerServers::Get().AccessLog(kind).empty() ? PeerServers::Get().AccessLog(kind)
                                                                      : PeerServers::Get().ServerLog(kind);
    const size_t logStart = logged ? LineCount(log) : 0;
    UseShop(true);
    PublishWatched();
    ExpectSucceeded();
    ExpectServerEqualsSite();
    if (logged && kind != PeerServers::SFTP) {
        const std::vector<wxString> steps = ServerSteps(kind, logStart);
        std::string seen;
        for (const wxString& step : steps) seen += std::string(step.utf8_str()) + " ";
        auto at = [&](const wxString& step) {
            const auto found = std::find(steps.begin(), steps.end(), step);
            EXPECT_NE(found, steps.end()) << step.utf8_str().data() << " not in: " << seen;
            return found - steps.begin();
        };
        // What is named lands before what names it: the new picture and the
        // renumbered ones before the data, the data and the new page before
        // the pages; the file no longer needed goes after every upload, and
        // the listing comes last.
        EXPECT_LT(at(wxT("+imageMain_2_0.png")), at(wxT("+data.php"))) << seen;
        EXPECT_LT(at(wxT("+imageMain_0_0.png")), at(wxT("+data.php"))) << seen;
        EXPECT_LT(at(wxT("+imageExtra_2_1.png")), at(wxT("+data.php"))) << seen;
        EXPECT_LT(at(wxT("+about.php")), at(wxT("+index.php"))) << seen;
        EXPECT_LT(at(wxT("+data.php")), at(wxT("-imageExtra_1_1.png"))) << seen;
        EXPECT_LT(at(wxT("+index.php")), at(wxT("-imageExtra_1_1.png"))) << seen;
        // The record of the change goes before every file, the listing
        // after the last deletion.
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front(), wxT("+sync.xml")) << seen;
        EXPECT_EQ(steps.back(), wxT("+sync.xml")) << seen;
        EXPECT_EQ(std::count(steps.begin(), steps.end(), wxString(wxT("+sync.xml"))), 2) << seen;
        EXPECT_LT(at(wxT("-imageExtra_1_1.png")), static_cast<long>(steps.size()) - 1) << seen;
    }

    // Back and forth, broken off at chosen steps (held there until the server
    // is down or the owner has cancelled): the server killed after
    // the first and the fourth step of the run, and after its last upload
    // (before the deletions); the owner cancelling after the second. The
    // next run completes the change.
    struct Stop {
        size_t after;
        bool cancel;
    };
    const Stop stops[] = {{1, false}, {4, false}, {7, false}, {2, true}};
    bool added = true;
    InstallGate();
    for (const Stop& stop : stops) {
        SCOPED_TRACE(wxString::Format(wxT("%s after %d steps"), stop.cancel ? wxT("cancel") : wxT("kill"),
                                      int(stop.after)).utf8_str().data());
        added = !added;
        UseShop(added);
        PublishWatched(stop.after, stop.cancel);
        PublishWatched();
        ExpectSucceeded();
        ExpectServerEqualsSite();
    }
    pool->SetTiming(timing);
}

INSTANTIATE_TEST_SUITE_P(Protocols, LiveShopOrderTest, ::testing::ValuesIn(kPublishCases), CaseName);

// A change broken off after its first uploads, then taken back: a product is
// given another picture, the server dies once both files of the picture have
// landed (the listing of the site not sent), and the owner puts the old
// picture back and publishes. The project is then as the last whole run left
// it, yet the server holds the new picture: the next publication sends the
// old one again and the server ends as the project, byte for byte. So it
// does when the program itself was stopped dead after the broken run and
// started again, with nothing of that run but what the server holds.
class BrokenChangeTakenBackTest : public LiveShopOrderTest {
protected:
    // The marker file that makes the case's server misbehave in the
    // pictures' folder, if any.
    wxString Marker() const {
        return wxString(GetParam().name).Contains(wxT("rename_over")) ? wxString(wxT(".refuse-rename-over"))
                                                                       : wxString();
    }
};

TEST_P(BrokenChangeTakenBackTest, TheOldPictureGoesBackUp) {
    const wxString pictures = target.serverFolder + wxT("/tbdata/images");
    const wxString main = wxT("tbdata/images/imageMain_0_0.png");
    const wxString small = wxT("tbdata/images/smallMain_0_0.png");
    UseShop(false);
    Publish();
    ExpectSucceeded();
    if (!Marker().empty()) WriteFile(pictures + wxT("/") + Marker(), "");
    for (bool crash : {false, true}) {
        SCOPED_TRACE(crash ? "the program stopped dead after the broken run" : "the program kept running");
        // Another picture for the first product.
        std::map<wxString, std::string> changed = ShopWithPictures(false);
        changed[main] = "another picture of B";
        changed[small] = "another small picture of B";
        stub.files = changed;
        InstallGate();
        PublishWatched(2);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(ReadFile(target.serverFolder + wxT("/") + main), changed[main]) << LastPulses();
        EXPECT_EQ(ReadFile(target.serverFolder + wxT("/") + small), changed[small]) << LastPulses();
        if (crash) {
            ReleaseGate();
            ASSERT_NO_FATAL_FAILURE(StartTheProgramAgain());
        }

        // Taken back: the project is as the last whole run left it.
        UseShop(false);
        Publish();
        ExpectSucceeded();
        EXPECT_TRUE(pframe.HasPulse(wxT("Uploaded file: ") + Shown(main))) << LastPulses();
        EXPECT_TRUE(pframe.HasPulse(wxT("Uploaded file: ") + Shown(small))) << LastPulses();
        if (!Marker().empty()) {
            ASSERT_TRUE(wxRemoveFile(pictures + wxT("/") + Marker()));
        }
        ExpectServerEqualsSite();
        if (!Marker().empty()) WriteFile(pictures + wxT("/") + Marker(), "");
        // And it stays so.
        Publish();
        EXPECT_EQ(pframe.mainMessage, wxT("Site already synchronized!!!")) << LastPulses();
    }
}

const PublishCase kBrokenChangeCases[] = {
    {"pyftpdlib", PeerServers::PYFTPD, PROTOCOL_FTP},
    {"pyftpdlib_refusing_rename_over", PeerServers::PYFTPD, PROTOCOL_FTP},
    {"SFTP", PeerServers::SFTP, PROTOCOL_SFTP},
    {"rclone_SFTP", PeerServers::RCLONE_SFTP, PROTOCOL_SFTP},
    {"rclone_WebDAV", PeerServers::RCLONE_WEBDAV, PROTOCOL_HTTP},
    {"Apache_HTTPS", PeerServers::APACHE_HTTPS, PROTOCOL_HTTPS},
};
INSTANTIATE_TEST_SUITE_P(Servers, BrokenChangeTakenBackTest, ::testing::ValuesIn(kBrokenChangeCases), CaseName);

// A named pipe where a server will write an upload: once the test stops
// reading it, the server's writes block and the transfer stands still, at a
// point the test chose and for as long as it likes, whatever the machine's
// load (a server killed when a watcher sees the file grow may be killed after
// the file is whole).
class HeldUpload {
public:
    explicit HeldUpload(const wxString& path) : m_path(path) {
        // The server's login is another user: the pipe is everybody's.
        if (mkfifo(path.fn_str(), 0666) != 0 || chmod(path.fn_str(), 0666) != 0) return;
        // Opened without waiting for a writer, so that the server's open
        // never waits for a reader.
        m_fd = open(path.fn_str(), O_RDONLY | O_NONBLOCK);
    }
    ~HeldUpload() { Release(); }
    bool Ready() const { return m_fd >= 0; }
    // Reads what the server writes until `bytes` have come through: the
    // upload is under way and held there.
    bool Arrived(size_t bytes, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::vector<char> buffer(64 << 10);
        size_t seen = 0;
        while (m_fd >= 0 && seen < bytes && std::chrono::steady_clock::now() < deadline) {
            const ssize_t got = read(m_fd, buffer.data(), std::min(buffer.size(), bytes - seen));
            if (got > 0)
                seen += size_t(got);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return seen >= bytes;
    }
    // The pipe gone: the next upload writes a file again.
    void Release() {
        if (m_fd < 0) return;
        close(m_fd);
        m_fd = -1;
        unlink(m_path.fn_str());
    }

private:
    wxString m_path;
    int m_fd = -1;
};

// The server goes away while the shop's data is being sent: the upload is
// held open by the server (pyftpdlib and the SFTP relay stop reading it after
// its first bytes) or by a pipe the test reads no further (WebDAV). The owner reads that
// the connection was lost while that file was being sent, not the advice
// about firewalls and passive mode that goes with the bare failure, and
// nothing said to be finished. The repair publication, with the server back,
// removes what the broken upload left without naming it as a file of the
// shop, and leaves the server as the project.
class ConnectionLostMidUploadTest : public PublicationPeersTest {
protected:
    void TearDown() override {
        ftpWorkerCmdBase::SetStallLimitSeconds(60);
        PublicationPeersTest::TearDown();
    }
    const wxString data = wxT("tbdata/data/data.php");
    wxString Folder() const { return target.serverFolder + wxT("/tbdata/data"); }
    wxString Part() const { return Folder() + wxT("/data.vostrell-part.php"); }
    bool StallingServer() const { return GetParam().kind == PeerServers::PYFTPD || GetParam().kind == PeerServers::SFTP; }
    // The shop published once; the next upload of its data (more than the
    // sockets' and the pipe's buffers hold) will stand still on the server.
    void HoldTheNextUploadOfTheData() {
        stub.files[data] = "<?php $data = 1;";
        Publish();
        ExpectSucceeded();
        if (StallingServer()) {
            WriteFile(Folder() + wxT("/.stall-store"), "data.vostrell-part.php\n");
        } else {
            held.reset(new HeldUpload(Part()));
            ASSERT_TRUE(held->Ready()) << strerror(errno);
        }
        stub.files[data] = "<?php $data = 2; /*" + std::string(size_t(48) << 20, 'x') + "*/";
    }
    // Whether the held upload has begun: its first bytes are on the server.
    bool UploadBegun() {
        if (held) return held->Arrived(size_t(256) << 10, std::chrono::seconds(120));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        struct stat info;
        while (stat(Part().fn_str(), &info) != 0 || info.st_size == 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void ExpectToldAsLost() {
        EXPECT_EQ(pframe.mainMessage, wxT("An error occurred while uploading.")) << LastPulses();
        EXPECT_TRUE(pframe.HasPulse(wxT("An error while uploading: ") + data)) << LastPulses();
        EXPECT_TRUE(pframe.HasPulse(LostWhileSent(data))) << LastPulses();
        // The run stopped there: told once, nothing sent after it.
        EXPECT_EQ(pframe.CountPulses(wxT("The connection to the server was lost while ")), 1u) << LastPulses();
        EXPECT_EQ(pframe.CountPulses(wxT("An error while")), 1u) << LastPulses();
        for (const wxString& pulse : pframe.pulses) {
            EXPECT_FALSE(pulse.Lower().Contains(wxT("firewall"))) << LastPulses();
            EXPECT_FALSE(pulse.Lower().Contains(wxT("passive"))) << LastPulses();
            EXPECT_FALSE(pulse.Lower().Contains(wxT("finished"))) << LastPulses();
        }
        EXPECT_TRUE(pframe.HasPulse(wxT("The publication did not complete. Please publish again."))) << LastPulses();
        EXPECT_EQ(TimesAskedToPublishAgain(), 1u) << LastPulses();
        EXPECT_EQ(web->GetPublicationOutcome(), WebManager::PUBLICATION_FAILED);
    }
    void ExpectTheRepairCompletes() {
        if (StallingServer()) {
            ASSERT_TRUE(wxRemoveFile(Folder() + wxT("/.stall-store")));
        } else {
            held->Release();
            // What the broken upload left, as a server leaves it: a file.
            WriteFile(Part(), std::string(size_t(256) << 10, 'x'));
        }
        Publish();
        ExpectSucceeded();
        for (const wxString& pulse : pframe.pulses) EXPECT_FALSE(pulse.Contains(wxT("vostrell-part"))) << LastPulses();
        ExpectServerEqualsSiteWithNoPartLeft();
    }
    std::unique_ptr<HeldUpload> held;
};

TEST_P(ConnectionLostMidUploadTest, TheOwnerReadsThatTheConnectionWasLost) {
    ASSERT_NO_FATAL_FAILURE(HoldTheNextUploadOfTheData());
    std::atomic<bool> killed{false};
    std::thread watch([&] {
        if (!UploadBegun()) return;
        PeerServers::Get().Kill(GetParam().kind);
        killed = true;
    });
    Publish();
    watch.join();
    ASSERT_TRUE(killed) << LastPulses();
    ASSERT_TRUE(PeerServers::Get().Restart(GetParam().kind));
    ExpectToldAsLost();
    ExpectTheRepairCompletes();
}

// A server that stops answering in the middle of the upload (it neither
// reads more nor closes the connection): once nothing has moved for the
// stall limit the owner reads the same, the server having gone away as far
// as anybody can tell.
TEST_P(ConnectionLostMidUploadTest, AServerThatStopsAnsweringIsToldAsLost) {
    ASSERT_NO_FATAL_FAILURE(HoldTheNextUploadOfTheData());
    // Long enough for every other step on a busy machine.
    ftpWorkerCmdBase::SetStallLimitSeconds(5);
    std::atomic<bool> begun{false};
    std::thread watch([&] { begun = UploadBegun(); });
    Publish();
    watch.join();
    ftpWorkerCmdBase::SetStallLimitSeconds(60);
    ASSERT_TRUE(begun) << LastPulses();
    ExpectToldAsLost();
    ExpectTheRepairCompletes();
}

const PublishCase kConnectionLostCases[] = {
    {"pyftpdlib", PeerServers::PYFTPD, PROTOCOL_FTP},
    {"SFTP", PeerServers::SFTP, PROTOCOL_SFTP},
    {"rclone_WebDAV", PeerServers::RCLONE_WEBDAV, PROTOCOL_HTTP},
};
INSTANTIATE_TEST_SUITE_P(Servers, ConnectionLostMidUploadTest, ::testing::ValuesIn(kConnectionLostCases), CaseName);

// A server that answers "LIST -a" with an empty listing (tnftpd takes "-a"
// for a name) and refuses a deletion for want of permission: the empty
// listing tells nothing, so the deletion counts as failed, the owner is
// told, and the new listing keeps the file, which the next publication then
// deletes.
class HiddenListingDeletionTest : public PublicationPeersTest {};

TEST_P(HiddenListingDeletionTest, ARefusedDeletionIsToldAndTriedAgainNextTime) {
    Publish();
    ExpectSucceeded();
    const wxString folder = target.serverFolder + wxT("/tbdata/data");
    WriteFile(folder + wxT("/.empty-list-a"), "");
    WriteFile(folder + wxT("/.refuse-delete"), "");
    stub.files.erase(wxT("tbdata/data/p1.php"));
    stub.files[wxT("a")] = "2";
    Publish();
    EXPECT_TRUE(pframe.HasPulse(wxT("An error while deleting: tbdata/data/p1.php"))) << LastPulses();
    EXPECT_FALSE(pframe.HasPulse(wxT("Deleted from server: ") + Shown(wxT("tbdata/data/p1.php")))) << LastPulses();
    EXPECT_TRUE(pframe.mainMessage.StartsWith(wxT("Operations that failed: 1."))) << LastPulses();
    EXPECT_EQ(web->GetPublicationOutcome(), WebManager::PUBLICATION_FAILED);
    EXPECT_TRUE(wxFileExists(folder + wxT("/p1.php")));
    EXPECT_EQ(ReadFile(target.serverFolder + wxT("/a")), "2");
    const std::string listing = ReadFile(target.serverFolder + wxT("/sync.xml"));
    EXPECT_NE(listing.find("tbdata/data/p1.php"), std::string::npos) << listing;

    // Once the server lets it go, the next publication deletes it.
    ASSERT_TRUE(wxRemoveFile(folder + wxT("/.refuse-delete")));
    Publish();
    ExpectSucceeded();
    EXPECT_TRUE(pframe.HasPulse(wxT("Deleted from server: ") + Shown(wxT("tbdata/data/p1.php")))) << LastPulses();
    EXPECT_FALSE(wxFileExists(folder + wxT("/p1.php")));
    ASSERT_TRUE(wxRemoveFile(folder + wxT("/.empty-list-a")));
    ExpectServerEqualsSite();
    Publish();
    EXPECT_EQ(pframe.mainMessage, wxT("Site already synchronized!!!")) << LastPulses();
}

const PublishCase kHiddenListingCases[] = {
    {"FTP", PeerServers::PYFTPD, PROTOCOL_FTP},
};
INSTANTIATE_TEST_SUITE_P(Servers, HiddenListingDeletionTest, ::testing::ValuesIn(kHiddenListingCases), CaseName);

// A folder the login may not read, where deletions are refused: pyftpdlib
// answers its listings "550 Can't open directory." (which reads like the 550
// some servers give for an empty folder), vsftpd an empty listing when the
// folder is another's with mode 0711, and "550 Failed to change directory."
// (as for a missing folder) when it is another's with mode 0700. No listing
// shows that the file is gone: the deletion is a failure, told with the
// server's reason, and the new listing keeps the file, which the next
// publication deletes once the server lets it.
class UnreadableFolderDeletionTest : public PublicationPeersTest {
protected:
    void SetReadable(const wxString& folder, bool readable) {
        if (GetParam().kind == PeerServers::PYFTPD) {
            if (readable)
                ASSERT_TRUE(wxRemoveFile(folder + wxT("/.unreadable")));
            else
                WriteFile(folder + wxT("/.unreadable"), "");
            return;
        }
        if (readable) {
            ASSERT_NO_FATAL_FAILURE(OwnByLogin(folder));
            ASSERT_EQ(chmod(folder.fn_str(), 0755), 0);
        } else {
            ASSERT_EQ(chown(folder.fn_str(), 0, 0), 0);
            ASSERT_EQ(chmod(folder.fn_str(), Unenterable() ? 0700 : 0711), 0);
        }
    }
    bool Unenterable() const { return std::string(GetParam().name) == "vsftpd_0700"; }
    // The server's refusal of the deletion.
    wxString Refusal() const {
        if (GetParam().kind == PeerServers::PYFTPD) return wxT("Operation not permitted.");
        return Unenterable() ? wxT("Failed to change directory.") : wxT("Delete operation failed.");
    }
};

TEST_P(UnreadableFolderDeletionTest, ARefusedDeletionIsNeverCountedAsDone) {
    Publish();
    ExpectSucceeded();
    const wxString folder = target.serverFolder + wxT("/tbdata/data");
    ASSERT_NO_FATAL_FAILURE(SetReadable(folder, false));
    stub.files.erase(wxT("tbdata/data/p1.php"));
    stub.files[wxT("a")] = "2";
    Publish();
    const auto failed = std::find(pframe.pulses.begin(), pframe.pulses.end(),
                                  wxString(wxT("An error while deleting: tbdata/data/p1.php")));
    ASSERT_NE(failed, pframe.pulses.end()) << LastPulses();
    ASSERT_NE(failed + 1, pframe.pulses.end()) << LastPulses();
    const wxString reason = wxT("The server refused to delete ") + target.record.remoteDir +
                            wxT("tbdata/data/p1.php: [550] ") + Refusal();
    EXPECT_EQ(*(failed + 1), reason) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("Deleted from server: ")), 0u) << LastPulses();
    EXPECT_TRUE(pframe.mainMessage.StartsWith(wxT("Operations that failed: 1."))) << LastPulses();
    EXPECT_EQ(web->GetPublicationOutcome(), WebManager::PUBLICATION_FAILED);
    EXPECT_TRUE(wxFileExists(folder + wxT("/p1.php")));
    EXPECT_EQ(ReadFile(target.serverFolder + wxT("/a")), "2");
    const std::string listing = ReadFile(target.serverFolder + wxT("/sync.xml"));
    EXPECT_NE(listing.find("tbdata/data/p1.php"), std::string::npos) << listing;

    ASSERT_NO_FATAL_FAILURE(SetReadable(folder, true));
    Publish();
    ExpectSucceeded();
    EXPECT_TRUE(pframe.HasPulse(wxT("Deleted from server: ") + Shown(wxT("tbdata/data/p1.php")))) << LastPulses();
    EXPECT_FALSE(wxFileExists(folder + wxT("/p1.php")));
    ExpectServerEqualsSite();
}

const PublishCase kUnreadableFolderCases[] = {
    {"pyftpdlib", PeerServers::PYFTPD, PROTOCOL_FTP},
    {"vsftpd", PeerServers::FTP, PROTOCOL_FTP},
    {"vsftpd_0700", PeerServers::FTP, PROTOCOL_FTP},
};
INSTANTIATE_TEST_SUITE_P(Servers, UnreadableFolderDeletionTest, ::testing::ValuesIn(kUnreadableFolderCases), CaseName);

// WebDAV: a changed file goes up under its temporary name and is moved over
// the live one (MOVE, "Overwrite: T"), as over FTP and SFTP; nginx's log
// shows that the live name is never the PUT's target.
class WebDavAsideTest : public PublicationPeersTest {};

TEST_P(WebDavAsideTest, AChangedFileIsPutAsideAndMovedOver) {
    Publish();
    ExpectSucceeded();
    const wxString log = PeerServers::Get().AccessLog(GetParam().kind);
    const size_t start = log.empty() ? 0 : LineCount(log);
    stub.files[wxT("tbdata/data/prices.php")] = "<?php $price = 12;";
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();
    if (log.empty()) return;
    const wxArrayString lines = wxSplit(wxString::FromUTF8(ReadFile(log).c_str()), wxT('\n'), 0);
    std::vector<wxString> requests;
    for (size_t i = start; i < lines.size(); ++i) {
        const wxArrayString f = wxSplit(lines[i], wxT(' '), 0);
        if (f.size() >= 4 && f[2].Contains(wxT("/tbdata/data/prices")))
            requests.push_back(f[1] + wxT(" ") + f[2].AfterLast(wxT('/')) + wxT(" ") + f[3].Left(1));
    }
    EXPECT_EQ(requests, (std::vector<wxString>{wxT("PUT prices.vostrell-part.php 2"),
                                               wxT("MOVE prices.vostrell-part.php 2")}));
}

// A server that writes a PUT's body straight into the file it names (rclone
// does): the connection dies while the new file travels (under its temporary
// name), and the live file stays whole; the next publication, with the server
// back, completes.
class WebDavInPlaceTest : public PublicationPeersTest {};

TEST_P(WebDavInPlaceTest, AConnectionLostMidUploadLeavesTheLiveFileWhole) {
    Publish();
    ExpectSucceeded();
    const wxString live = target.serverFolder + wxT("/tbdata/data/prices.php");
    const wxString part = target.serverFolder + wxT("/tbdata/data/prices.vostrell-part.php");
    const std::string before = ReadFile(live);
    ASSERT_FALSE(before.empty());
    const size_t size = size_t(48) << 20;
    stub.files[wxT("tbdata/data/prices.php")] = "<?php $price = 13; /*" + std::string(size, 'x') + "*/";
    // The server goes down once the new body has begun to arrive, held
    // there by a pipe the test reads no further.
    HeldUpload held(part);
    ASSERT_TRUE(held.Ready()) << strerror(errno);
    std::atomic<bool> killed{false};
    std::thread watch([&] {
        if (!held.Arrived(size_t(256) << 10, std::chrono::seconds(120))) return;
        PeerServers::Get().Kill(GetParam().kind);
        killed = true;
    });
    Publish();
    watch.join();
    held.Release();
    ASSERT_TRUE(killed) << LastPulses();
    EXPECT_NE(web->GetPublicationOutcome(), WebManager::PUBLICATION_UPLOADED) << LastPulses();
    EXPECT_EQ(ReadFile(live), before);
    ASSERT_TRUE(PeerServers::Get().Restart(GetParam().kind));
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();
}

// A WebDAV server that refuses MOVE where it takes PUT (nginx below
// "nomove/" answers 405, Apache below "nomove/" 405 and below "nomove403/"
// 403): the file goes straight under its name there, over HTTPS as over HTTP
// (the connection of the straight upload trusts what the publication's
// trusts: the certificate's authority, or the certificate the owner
// accepted), the trace says so, and the owner reads which files were written
// over the live ones. The next publication asks the server again: it may have
// been set up anew since.
class WebDavNoMoveTest : public PublicationPeersTest {
protected:
    void SetUp() override {
        PublicationPeersTest::SetUp();
        if (IsSkipped() || HasFatalFailure() || !Accepted()) return;
        // No authority vouches for the certificate: the owner accepts it.
        ftpWorkerCmdBase::SetCertificateAuthorityFile(wxString());
        ServerTrust::Get().SetFile(trustDir.File(wxT("trust.txt")));
        questions.answer = wxYES;
    }
    void TearDown() override {
        if (Accepted()) ServerTrust::Get().SetFile(wxString());
        PublicationPeersTest::TearDown();
    }
    // The answer the case's server gives to MOVE.
    long Refusal() const { return wxString(GetParam().name).Contains(wxT("403")) ? 403 : 405; }
    // Whether the case's certificate is one the owner accepted.
    bool Accepted() const { return wxString(GetParam().name).Contains(wxT("accepted")); }

    TempDir trustDir;
};

TEST_P(WebDavNoMoveTest, AServerThatRefusesMoveGetsTheFileStraight) {
    static int counter = 0;
    const wxString folder = Refusal() == 403 ? wxT("nomove403") : wxT("nomove");
    target = MakePeerTarget(GetParam().kind, GetParam().protocol,
                            wxString::Format(wxT("%s/case-%s-%d"), folder, GetParam().name, ++counter));
    StoreServer(target.record);
    Publish();
    ExpectSucceeded();
    const wxString inPlace =
        wxT("The server does not allow files to be renamed, so this file was written directly over the live one: ");
    // The first publication there: the server had none of the files (not
    // even the listing, which it answered with 404), so none was live.
    EXPECT_EQ(pframe.CountPulses(inPlace), 0u) << LastPulses();
    stub.files[wxT("tbdata/data/prices.php")] = "<?php $price = 14;";
    stub.files[wxT("tbdata/data/p1.php")] = "<?php $p = 2;";
    TraceSystem::GetInstance()->EnableVerbose();
    ClearLog();
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSiteWithNoPartLeft();
    EXPECT_TRUE(Logged(wxString::Format(wxT("The server refuses MOVE here (HTTP %ld)"), Refusal())))
        << LogText().utf8_str().data();
    for (const wxChar* name : {wxT("tbdata/data/prices.php"), wxT("tbdata/data/p1.php"), wxT("sync.xml")})
        EXPECT_TRUE(pframe.HasPulse(inPlace + Shown(name))) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(inPlace), 3u) << LastPulses();

    // The next publication tries MOVE again before it writes in place.
    ClearLog();
    const wxString log = PeerServers::Get().AccessLog(GetParam().kind);
    const size_t start = log.empty() ? 0 : LineCount(log);
    stub.files[wxT("tbdata/data/prices.php")] = "<?php $price = 15;";
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSite();
    EXPECT_TRUE(Logged(wxString::Format(wxT("The server refuses MOVE here (HTTP %ld)"), Refusal())))
        << LogText().utf8_str().data();
    EXPECT_TRUE(pframe.HasPulse(inPlace + Shown(wxT("tbdata/data/prices.php")))) << LastPulses();
    // The owner was asked about the certificate once, before anything went.
    EXPECT_EQ(questions.asked.size(), Accepted() ? 1u : 0u);
    if (!log.empty()) {
        const wxArrayString lines = wxSplit(wxString::FromUTF8(ReadFile(log).c_str()), wxT('\n'), 0);
        size_t moves = 0;
        for (size_t i = start; i < lines.size(); ++i) {
            const wxArrayString f = wxSplit(lines[i], wxT(' '), 0);
            if (f.size() >= 4 && f[1] == wxT("MOVE") && f[2].Contains(wxT("/tbdata/data/prices"))) ++moves;
        }
        EXPECT_EQ(moves, 1u);
    }
}

const PublishCase kWebDavAsideCases[] = {
    {"nginx", PeerServers::HTTP, PROTOCOL_HTTP},
    {"nginx_HTTPS", PeerServers::HTTPS, PROTOCOL_HTTPS},
    {"lighttpd", PeerServers::LIGHTTPD, PROTOCOL_HTTP},
    {"Apache", PeerServers::APACHE, PROTOCOL_HTTP},
    {"rclone", PeerServers::RCLONE_WEBDAV, PROTOCOL_HTTP},
};
INSTANTIATE_TEST_SUITE_P(Servers, WebDavAsideTest, ::testing::ValuesIn(kWebDavAsideCases), CaseName);
const PublishCase kWebDavInPlaceCases[] = {
    {"rclone", PeerServers::RCLONE_WEBDAV, PROTOCOL_HTTP},
};
INSTANTIATE_TEST_SUITE_P(Servers, WebDavInPlaceTest, ::testing::ValuesIn(kWebDavInPlaceCases), CaseName);
const PublishCase kWebDavNoMoveCases[] = {
    {"nginx", PeerServers::HTTP, PROTOCOL_HTTP},
    {"nginx_HTTPS", PeerServers::HTTPS, PROTOCOL_HTTPS},
    {"Apache", PeerServers::APACHE, PROTOCOL_HTTP},
    {"Apache_HTTPS", PeerServers::APACHE_HTTPS, PROTOCOL_HTTPS},
    {"Apache_HTTPS_accepted", PeerServers::APACHE_HTTPS, PROTOCOL_HTTPS},
    {"Apache_403", PeerServers::APACHE, PROTOCOL_HTTP},
    {"Apache_403_HTTPS", PeerServers::APACHE_HTTPS, PROTOCOL_HTTPS},
};
INSTANTIATE_TEST_SUITE_P(Servers, WebDavNoMoveTest, ::testing::ValuesIn(kWebDavNoMoveCases), CaseName);

// ---------------------------------------------------------------------------
// The replacement of a live file whose answer never came. A server replaces a
// file by a rename (FTP's RNTO, SFTP's rename, WebDAV's MOVE) that it may
// carry out in steps: the live file removed first, then the new one renamed
// over (rclone's servers, Apache's and rclone's MOVE). The connection breaks
// off either between the steps (the live file gone, the new one whole under
// its temporary name) or after the rename, before its answer. Either way the
// failure is no refusal: nothing is deleted or renamed after it. The owner
// reads once that the connection was lost, and that the live file may be
// missing; the run stops there. The next publication, by a program started
// anew, puts the server equal to the project and never removes the renamed
// file.
class LostReplacementTest : public RefusedPriceFixture {
protected:
    void SetUp() override {
        RefusedPriceFixture::SetUp();
        if (IsSkipped() || HasFatalFailure() || !PeerServers::IsWeb(GetParam().kind)) return;
        // A relay in front of nginx breaks the MOVE off (move_relay.py).
        relayPort = FreeLoopbackPort();
        ASSERT_GT(relayPort, 0);
        ASSERT_NO_FATAL_FAILURE(StartRelay());
        target.record.port = relayPort;
        StoreServer(target.record);
    }
    void TearDown() override {
        StopRelay();
        RefusedPriceFixture::TearDown();
    }
    // Whether the connection breaks off after the rename (else between the
    // removal of the live file and the rename).
    bool Renamed() const { return wxString(GetParam().name).EndsWith(wxT("renamed")); }
    // The changed live file's upload, under its temporary name.
    wxString Part() const { return folder + wxT("/prices.vostrell-part.php"); }
    wxString Marker() const {
        if (PeerServers::IsWeb(GetParam().kind))
            return Renamed() ? wxT(".drop-move-answer") : wxT(".drop-in-move-over");
        return Renamed() ? wxT(".drop-rename-answer") : wxT(".drop-in-rename-over");
    }
    void StartRelay() {
        const wxString web = PeerServers::Get().FolderUrl(GetParam().kind);
        long serverPort = 0;
        ASSERT_TRUE(web.AfterLast(wxT(':')).BeforeFirst(wxT('/')).ToLong(&serverPort)) << web.utf8_str().data();
        const wxString script = SourceDir() + wxT("/tests/transfer/peers/move_relay.py");
        relay = StartQuietly({"/usr/bin/python3", std::string(script.utf8_str()), std::to_string(relayPort),
                              std::to_string(serverPort),
                              std::string(PeerServers::Get().LocalFolder(GetParam().kind).utf8_str()), "/"});
        ASSERT_GT(relay, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            const int probe = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(relayPort));
            const bool listening = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
            close(probe);
            if (listening) return;
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the relay does not listen";
            ASSERT_EQ(waitpid(relay, nullptr, WNOHANG), 0) << "the relay ended at start";
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void StopRelay() {
        if (relay <= 0) return;
        kill(relay, SIGKILL);
        waitpid(relay, nullptr, 0);
        relay = -1;
    }

    int relayPort = 0;
    pid_t relay = -1;
};

TEST_P(LostReplacementTest, NothingIsDeletedAfterTheLossAndTheLiveFileIsNamed) {
    PublishFirst();
    const auto before = ReadTree(target.serverFolder);
    const wxString part = Part();
    WriteFile(folder + wxT("/") + Marker(), "");
    stub.files[prices] = changed;
    Publish();
    ASSERT_TRUE(wxRemoveFile(folder + wxT("/") + Marker()));

    // Told once, and the live file named.
    EXPECT_EQ(web->GetPublicationOutcome(), WebManager::PUBLICATION_FAILED);
    EXPECT_EQ(pframe.CountPulses(wxT("An error while")), 1u) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(wxT("An error while uploading: ") + prices)) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("The connection to the server was lost while ")), 1u) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(LostWhileSent(prices))) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(LiveFileMayBeMissing(prices))) << LastPulses();
    EXPECT_FALSE(pframe.HasPulse(wxT("Starting the uploading to server "))) << LastPulses();
    // Nothing was deleted or renamed after the loss: the server holds what
    // the broken replacement left, and every other file as it was.
    if (Renamed()) {
        EXPECT_EQ(ReadFile(live), changed);
        EXPECT_FALSE(wxFileExists(part));
    } else {
        EXPECT_FALSE(wxFileExists(live));
        EXPECT_EQ(ReadFile(part), changed);
    }
    const auto after = ReadTree(target.serverFolder);
    for (const auto& file : before) {
        if (file.first == prices || file.first == wxT("sync.xml")) continue;
        const auto found = after.find(file.first);
        EXPECT_TRUE(found != after.end() && found->second == file.second) << file.first.utf8_str().data();
    }
    ExpectServerListingTellsTheTruth();

    ASSERT_NO_FATAL_FAILURE(StartTheProgramAgain());
    if (relay > 0) {
        // The relay went away with the connection, as a server that went down.
        waitpid(relay, nullptr, 0);
        relay = -1;
        ASSERT_NO_FATAL_FAILURE(StartRelay());
    }
    Publish();
    ExpectSucceeded();
    EXPECT_FALSE(pframe.HasPulse(wxT("Deleted from server: ") + Shown(prices))) << LastPulses();
    EXPECT_EQ(ReadFile(live), changed);
    ExpectServerEqualsSiteWithNoPartLeft();
}

// The listing on the server is replaced the same way, first of all as the
// record of the change. It is the program's own file, which the next
// publication copes without (it then sends every file again): the owner
// reads that the connection was lost while it was sent, and nothing of a
// live file.
TEST_P(LostReplacementTest, TheListingIsNoLiveFile) {
    PublishFirst();
    const wxString marker = target.serverFolder + wxT("/") + Marker();
    WriteFile(marker, "");
    stub.files[prices] = changed;
    Publish();
    ASSERT_TRUE(wxRemoveFile(marker));
    EXPECT_EQ(web->GetPublicationOutcome(), WebManager::PUBLICATION_FAILED);
    EXPECT_TRUE(pframe.HasPulse(LostWhileSent(wxT("sync.xml")))) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("The live file ")), 0u) << LastPulses();
    EXPECT_EQ(TimesAskedToPublishAgain(), 1u) << LastPulses();
    // No file of the shop had changed yet.
    EXPECT_EQ(ReadFile(live), before);
    ExpectServerListingTellsTheTruth();

    ASSERT_NO_FATAL_FAILURE(StartTheProgramAgain());
    if (relay > 0) {
        waitpid(relay, nullptr, 0);
        relay = -1;
        ASSERT_NO_FATAL_FAILURE(StartRelay());
    }
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSiteWithNoPartLeft();
}

const PublishCase kLostReplacementCases[] = {
    {"FTP_removed", PeerServers::PYFTPD, PROTOCOL_FTP},   {"FTP_renamed", PeerServers::PYFTPD, PROTOCOL_FTP},
    {"SFTP_removed", PeerServers::SFTP, PROTOCOL_SFTP},   {"SFTP_renamed", PeerServers::SFTP, PROTOCOL_SFTP},
    {"WebDAV_removed", PeerServers::HTTP, PROTOCOL_HTTP}, {"WebDAV_renamed", PeerServers::HTTP, PROTOCOL_HTTP},
};
INSTANTIATE_TEST_SUITE_P(Servers, LostReplacementTest, ::testing::ValuesIn(kLostReplacementCases), CaseName);

// The owner cancels while the server is inside the replacement of a live
// file: the file removed, the rename (MOVE) over it sent and not answered
// (the server holds it). The window closes, and the owner then reads which
// live file may now be missing, the sentence told for a lost connection.
// Nothing removes the new file while the server may still rename it: the
// server carries the rename out after all, and the next publication, by a
// program started anew, finds the server as the project.
class CancelledReplacementTest : public LostReplacementTest {
protected:
    wxString HoldMarker() const {
        return folder + (PeerServers::IsWeb(GetParam().kind) ? wxT("/.hold-in-move-over") : wxT("/.hold-in-rename-over"));
    }
    // The price changed, and the server set to hold its replacement once it
    // has removed the live file.
    void HoldTheReplacementOfThePrice() {
        WriteFile(HoldMarker(), "");
        stub.files[prices] = changed;
    }
    // The hold taken away: the server carries the rename out, and the live
    // file is the new one.
    void LetTheServerCarryTheRenameOut() {
        ASSERT_TRUE(wxRemoveFile(HoldMarker()));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(ReadFile(live) == changed && !wxFileExists(Part())) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(ReadFile(live), changed);
    }
};

TEST_P(CancelledReplacementTest, TheOwnerIsToldAndTheNewFileIsLeftToTheServer) {
    PublishFirst();
    const wxString part = Part();
    HoldTheReplacementOfThePrice();
    questions.answer = wxYES;
    const size_t asked = questions.asked.size();
    pframe.pulses.clear();
    ASSERT_EQ(web->PublishShop(), 0);
    // The server holds the replacement: the live file gone, the new one
    // whole beside it.
    ASSERT_TRUE(PumpUntil([&] { return !wxFileExists(live) && ReadFile(part) == changed; }, std::chrono::seconds(120)))
        << LastPulses();
    EXPECT_FALSE(pframe.Press(wxID_CANCEL));
    ASSERT_EQ(questions.asked.size(), asked + 1);
    ASSERT_TRUE(PumpUntil([&] { return questions.asked.size() > asked + 1; }, std::chrono::seconds(60)))
        << LastPulses();
    const WarningRequest notice = questions.asked[asked + 1];
    EXPECT_EQ(notice.caption, wxT("Warning"));
    EXPECT_FALSE(notice.showNo);
    EXPECT_EQ(notice.message, LiveFileMayBeMissing(prices));
    ASSERT_TRUE(WaitUntilEngineIsQuiet(*net->GetWorker())) << LastPulses();
    EXPECT_EQ(questions.asked.size(), asked + 2);
    EXPECT_EQ(web->GetPublicationOutcome(), WebManager::PUBLICATION_FAILED);
    // Nothing removed the new file meanwhile.
    EXPECT_EQ(ReadFile(part), changed);
    EXPECT_FALSE(wxFileExists(live));
    ExpectServerListingTellsTheTruth();

    ASSERT_NO_FATAL_FAILURE(LetTheServerCarryTheRenameOut());
    EXPECT_FALSE(wxFileExists(part));
    ExpectServerListingTellsTheTruth();

    ASSERT_NO_FATAL_FAILURE(StartTheProgramAgain());
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSiteWithNoPartLeft();
}

const PublishCase kCancelledReplacementCases[] = {
    {"FTP", PeerServers::PYFTPD, PROTOCOL_FTP},
    {"SFTP", PeerServers::SFTP, PROTOCOL_SFTP},
    {"WebDAV", PeerServers::HTTP, PROTOCOL_HTTP},
};
INSTANTIATE_TEST_SUITE_P(Servers, CancelledReplacementTest, ::testing::ValuesIn(kCancelledReplacementCases), CaseName);

// The server holds the replacement of a live file (the file removed, the
// rename or MOVE over it unanswered) until the stall limit ends the wait.
// The owner reads that the connection was lost and which live file may now
// be missing, as after a loss or a cancel; nothing removes the new file
// while the server may still rename it, and the next publication, once the
// server has carried the rename out, finds the server as the project.
class StalledReplacementTest : public CancelledReplacementTest {
protected:
    void TearDown() override {
        ftpWorkerCmdBase::SetStallLimitSeconds(60);
        CancelledReplacementTest::TearDown();
    }
};

TEST_P(StalledReplacementTest, TheLiveFileIsNamed) {
    PublishFirst();
    const wxString part = Part();
    HoldTheReplacementOfThePrice();
    ftpWorkerCmdBase::SetStallLimitSeconds(3);
    Publish();
    ftpWorkerCmdBase::SetStallLimitSeconds(60);
    EXPECT_EQ(web->GetPublicationOutcome(), WebManager::PUBLICATION_FAILED);
    EXPECT_EQ(pframe.CountPulses(wxT("An error while")), 1u) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(LostWhileSent(prices))) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(LiveFileMayBeMissing(prices))) << LastPulses();
    // Nothing removed the new file meanwhile.
    EXPECT_EQ(ReadFile(part), changed);
    EXPECT_FALSE(wxFileExists(live));
    ExpectServerListingTellsTheTruth();

    ASSERT_NO_FATAL_FAILURE(LetTheServerCarryTheRenameOut());

    ASSERT_NO_FATAL_FAILURE(StartTheProgramAgain());
    Publish();
    ExpectSucceeded();
    ExpectServerEqualsSiteWithNoPartLeft();
}

INSTANTIATE_TEST_SUITE_P(Servers, StalledReplacementTest, ::testing::ValuesIn(kCancelledReplacementCases), CaseName);

// A server that renames over no file that is there (OpenSSH's SFTP server,
// a pyftpdlib with ".refuse-rename-over") gets a live file replaced in two
// steps: the new file renamed to a second temporary name (which shows that
// the server renames at all), the live file deleted, and the second name
// renamed over it. A replacement broken off after its first step leaves the
// second name beside the live file, whole. A leftover of the program's own
// never blocks it: the next replacement of the file removes it and goes
// through. A name of any other form stays.
class TwoStepReplacementTest : public RefusedPriceFixture {
protected:
    void PublishFirstToAServerThatRenamesOverNoFile() {
        PublishFirst();
        if (GetParam().kind == PeerServers::PYFTPD) WriteFile(RefusalMarker(), "");
    }
    wxString RefusalMarker() const { return folder + wxT("/.refuse-rename-over"); }
    wxString Second() const { return folder + wxT("/prices.vostrell-part.vostrell-part.php"); }
    void ExpectServerIsTheProject() {
        if (wxFileExists(RefusalMarker())) {
            ASSERT_TRUE(wxRemoveFile(RefusalMarker()));
        }
        ExpectServerEqualsSiteWithNoPartLeft();
    }
};

TEST_P(TwoStepReplacementTest, ASecondNameLeftBesideTheLiveFileIsReplaced) {
    PublishFirstToAServerThatRenamesOverNoFile();
    WriteFile(Second(), "<?php $price = 'left by a broken replacement';");
    OwnByLogin(Second());
    // Looks like the program's, is not: no upload gives this name.
    const wxString other = folder + wxT("/prices.php.vostrell-part");
    WriteFile(other, "the owner's");
    OwnByLogin(other);
    stub.files[prices] = changed;
    Publish();
    ExpectSucceeded();
    EXPECT_TRUE(pframe.HasPulse(wxT("Uploaded file: ") + Shown(prices))) << LastPulses();
    EXPECT_EQ(ReadFile(live), changed);
    EXPECT_FALSE(wxFileExists(Second()));
    EXPECT_EQ(ReadFile(other), "the owner's");
    ASSERT_TRUE(wxRemoveFile(other));
    ExpectServerIsTheProject();
}

// The connection breaks off right after the first step, before its answer
// (the server carried the rename out). The owner reads that the connection
// was lost while the file was being sent, never libcurl's words about
// "custom QUOTE commands" that told an SFTP session gone under a rename;
// the live file is whole (the first step leaves it alone) and so not said
// to be missing. The next publication finishes.
TEST_P(TwoStepReplacementTest, AConnectionLostAfterTheFirstStepIsToldAndBlocksNothing) {
    PublishFirstToAServerThatRenamesOverNoFile();
    const wxString marker = folder + wxT("/.drop-rename-answer");
    WriteFile(marker, "prices.vostrell-part.vostrell-part.php\n");
    stub.files[prices] = changed;
    Publish();
    ASSERT_TRUE(wxRemoveFile(marker));
    EXPECT_EQ(ReadFile(Second()), changed);
    EXPECT_EQ(ReadFile(live), before);
    EXPECT_EQ(web->GetPublicationOutcome(), WebManager::PUBLICATION_FAILED);
    EXPECT_EQ(pframe.CountPulses(wxT("An error while")), 1u) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(wxT("An error while uploading: ") + prices)) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("The connection to the server was lost while ")), 1u) << LastPulses();
    EXPECT_TRUE(pframe.HasPulse(LostWhileSent(prices))) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("The live file ")), 0u) << LastPulses();
    for (const wxString& pulse : pframe.pulses) EXPECT_FALSE(pulse.Contains(wxT("QUOTE"))) << LastPulses();
    EXPECT_EQ(TimesAskedToPublishAgain(), 1u) << LastPulses();
    ExpectServerListingTellsTheTruth();

    Publish();
    ExpectSucceeded();
    EXPECT_EQ(ReadFile(live), changed);
    ExpectServerIsTheProject();
}

const PublishCase kTwoStepReplacementCases[] = {
    {"FTP", PeerServers::PYFTPD, PROTOCOL_FTP},
    {"SFTP", PeerServers::SFTP, PROTOCOL_SFTP},
};
INSTANTIATE_TEST_SUITE_P(Servers, TwoStepReplacementTest, ::testing::ValuesIn(kTwoStepReplacementCases), CaseName);

// A deletion meets a connection that breaks off. When the server deleted the
// file and answered before the connection went (".drop-after-delete"), the
// file is gone as the run meant, and the owner reads so; the run goes on over
// a new connection. When it went without an answer (".drop-in-delete") the
// run stops there, told once.
class LostDeletionTest : public RefusedPriceFixture {
protected:
    wxString Leftover() const { return folder + wxT("/p1.vostrell-part.php"); }
    void PlantLeftover() {
        WriteFile(Leftover(), "<?php $half = 'of a file';");
        OwnByLogin(Leftover());
    }
};

TEST_P(LostDeletionTest, ADeletionTheServerAnsweredIsDone) {
    PublishFirst();
    const wxString p1 = wxT("tbdata/data/p1.php");
    stub.files.erase(p1);
    WriteFile(folder + wxT("/.drop-after-delete"), "");
    Publish();
    ASSERT_TRUE(wxRemoveFile(folder + wxT("/.drop-after-delete")));
    EXPECT_TRUE(pframe.HasPulse(wxT("Deleted from server: ") + Shown(p1))) << LastPulses();
    EXPECT_EQ(pframe.CountPulses(wxT("An error while deleting")), 0u) << LastPulses();
    EXPECT_FALSE(wxFileExists(folder + wxT("/p1.php")));
    ExpectSucceeded();
    ExpectServerEqualsSite();
}

// The parts that earlier runs left go last, once every file of the shop and
// the listing have landed: a connection lost while one is removed leaves the
// shop whole and its listing current, and the owner reads that (and that the
// next publication removes the part), not that the shop is incomplete.
TEST_P(LostDeletionTest, ALeftoverLostAtTheEndLeavesTheShopWhole) {
    PublishFirst();
    const struct {
        const wchar_t* marker;
        bool lost;
    } cases[] = {{L".drop-in-delete", true}, {L".drop-after-delete", false}};
    int change = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.marker).utf8_str().data());
        PlantLeftover();
        const wxString marker = folder + wxT("/") + c.marker;
        WriteFile(marker, "");
        stub.files[wxT("index.php")] = "<?php echo 'shop " + std::to_string(++change) + "';";
        Publish();
        ASSERT_TRUE(wxRemoveFile(marker));
        ExpectSucceeded();
        EXPECT_EQ(TimesAskedToPublishAgain(), 0u) << LastPulses();
        EXPECT_TRUE(pframe.HasPulse(wxT("Uploaded file: ") + Shown(wxT("index.php")))) << LastPulses();
        EXPECT_EQ(ReadFile(target.serverFolder + wxT("/sync.xml")), ReadFile(Site() + wxT("/sync.xml")));
        ExpectServerListingTellsTheTruth();
        const wxString note = wxT("The connection to the server was lost while ") +
                              Shown(wxT("tbdata/data/p1.vostrell-part.php")) +
                              wxT(", a part that an earlier publication left on the server, was being removed. The "
                                  "shop's own files are not affected; the next publication removes the part.");
        EXPECT_EQ(pframe.HasPulse(note), c.lost) << LastPulses();
        EXPECT_EQ(wxFileExists(Leftover()), c.lost) << LastPulses();
        if (!c.lost) continue;
        Publish();
        ExpectSucceeded();
        EXPECT_EQ(pframe.CountPulses(wxT("Uploaded file: ")), 0u) << LastPulses();
        EXPECT_FALSE(wxFileExists(Leftover()));
        ExpectServerEqualsSite(false);
    }
}

// A part of a file that leaves the shop in the same run is the program's by
// the earlier publication's listing alone; once the new listing is on the
// server nothing names that file any more. A connection lost while the part
// is removed leaves it there for good: the owner reads so (not that the next
// publication removes it), and the next publication leaves it alone.
TEST_P(LostDeletionTest, ALeftoverOfAFileThatLeftTheShopIsToldToStay) {
    PublishFirst();
    PlantLeftover();
    const wxString p1 = wxT("tbdata/data/p1.php");
    stub.files.erase(p1);
    // The deletion of the file and the listing pass; the removal of the part
    // waits until deletions in its folder break the connection.
    InstallGate();
    gate->Arm(2);
    pframe.pulses.clear();
    const size_t ends = pframe.autoSaveStarts.size();
    ASSERT_EQ(web->PublishShop(), 0);
    const bool held =
        PumpUntil([&] { return gate->Holding() || pframe.autoSaveStarts.size() > ends; }, std::chrono::seconds(120));
    const wxString marker = folder + wxT("/.drop-in-delete");
    WriteFile(marker, "");
    gate->Open();
    const bool ended = PumpUntil([&] { return pframe.autoSaveStarts.size() > ends; }, std::chrono::seconds(120));
    ReleaseGate();
    ASSERT_TRUE(wxRemoveFile(marker));
    ASSERT_TRUE(held) << LastPulses();
    ASSERT_TRUE(ended) << LastPulses();
    ExpectSucceeded();
    EXPECT_TRUE(pframe.HasPulse(wxT("Deleted from server: ") + Shown(p1))) << LastPulses();
    EXPECT_EQ(ReadFile(target.serverFolder + wxT("/sync.xml")), ReadFile(Site() + wxT("/sync.xml")));
    const wxString note = wxT("The connection to the server was lost while ") +
                          Shown(wxT("tbdata/data/p1.vostrell-part.php")) +
                          wxT(", a part that an earlier publication left on the server, was being removed. The "
                              "shop's own files are not affected. The shop no longer has the file the part belongs "
                              "to, so later publications leave the part alone: you may delete it yourself.");
    EXPECT_TRUE(pframe.HasPulse(note)) << LastPulses();
    for (const wxString& pulse : pframe.pulses)
        EXPECT_FALSE(pulse.Contains(wxT("the next publication removes the part"))) << LastPulses();
    EXPECT_TRUE(wxFileExists(Leftover())) << LastPulses();

    Publish();
    EXPECT_EQ(pframe.mainMessage, wxT("Site already synchronized!!!")) << LastPulses();
    EXPECT_TRUE(wxFileExists(Leftover())) << LastPulses();
}

const PublishCase kLostDeletionCases[] = {
    {"FTP", PeerServers::PYFTPD, PROTOCOL_FTP},
    {"SFTP", PeerServers::SFTP, PROTOCOL_SFTP},
};
INSTANTIATE_TEST_SUITE_P(Servers, LostDeletionTest, ::testing::ValuesIn(kLostDeletionCases), CaseName);

}  // namespace
}  // namespace test
}  // namespace vostrell
