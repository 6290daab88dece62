// The publication: the shop generated in PHP form, its listing compared with
// the one the previous publication left on the server, and only what changed
// transferred. The steps after the first run in the network manager's
// callback, one result at a time, on the GUI thread.
#include "generator/WebManager.h"

#include "foundation/HandBack.h"
#include "foundation/ResultCodes.h"
#include "foundation/Trace.h"
#include "generator/GeneratorWindow.h"
#include "generator/NetManager.h"
#include "generator/PublicationWindow.h"
#include "model/Core.h"
#include "model/MainWindow.h"
#include "model/OwnerQuestions.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "project/ProjectWindow.h"
#include "settings/ConfigVLO.h"
#include "settings/ServerUrl.h"
#include "transfer/Protocol.h"
#include "transfer/folderHelper.h"
#include "transfer/ftpWorkerCmdBase.h"
#include "transfer/ftpWorkerCmd_PUT.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <thread>

namespace vostrell {

namespace {

// Runs work on the GUI thread after a pause, without holding that thread:
// a thread of its own waits, then hands back (foundation/HandBack.h). Work
// whose owner has gone by then is dropped. False, with why, when no thread
// could be started.
bool RunLater(int ms, const std::weak_ptr<int>& alive, std::function<void()> work, wxString& why) {
    return RunThenHandBack<bool>(
        [ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return true;
        },
        [alive, work](const bool&) {
            if (!alive.expired()) work();
        },
        &why);
}

const wchar_t* const kSource = L".\\Sources\\Core\\WebManager";

const wchar_t* const kListing = L"sync.xml";
const wchar_t* const kRemoteListing = L"remoteSync.xml";
// The listing the server holds while a publication changes it, kept beside
// the site (never in it: it is no file of the shop).
const wchar_t* const kChangeRecord = L"sync-during-change.xml";

void Pulse(const wxString& text) {
    if (IGeneratorWindow* window = GetGeneratorWindow()) window->RefreshPulse(text);
}

void Pulse(int steps, const wxString& text) {
    if (IGeneratorWindow* window = GetGeneratorWindow()) window->RefreshPulse(steps, text);
}

// A text of the engine as one line of the progress list.
wxString OneLine(wxString text) {
    text.Replace(wxT("\n "), wxT(" "));
    text.Replace(wxT("\n"), wxT(" "));
    return text;
}

void MainMessage(const wxString& text) {
    if (IGeneratorWindow* window = GetGeneratorWindow()) window->SetGaugeMainMessage(text);
}

void Buttons(bool ok, bool cancel) {
    if (IGeneratorWindow* window = GetGeneratorWindow()) window->EnableGaugeOkButton(ok);
    if (IPublicationWindow* window = GetPublicationWindow()) window->EnableGaugeCancelButton(cancel);
}

// Opens the progress dialog anew with its button callback.
void ShowDialog(const wxString& message, const wxString& title, int range, WebManager* web) {
    if (IProjectWindow* window = GetProjectWindow()) window->ShowProgress(message, title, range, wxID_CANCEL, true);
    if (IPublicationWindow* window = GetPublicationWindow())
        window->SetGaugeButtonCallback(&WebManager::OnProgressButton, web);
}

CVLONetManager* Net() {
    CVLONetManager* net = CVLONetManager::GetInstance();
    return net && net->IsInitialized() ? net : nullptr;
}

int Pending() {
    CVLONetManager* net = Net();
    return net ? net->GetPendingCount() : 0;
}

// The language of the live shop that a listing of its files describes:
// "de" or "es" when it has the page includes of a German or Spanish shop,
// "en" when it has the shop's data but neither; empty when it is no shop
// of this program (or no listing).
wxString ShopLanguageOfListing(const SyncFileArray& records) {
    bool shop = false;
    for (const SyncFileRecord& record : records) {
        if (record.filename.StartsWith(wxT("tbdata/data/de/"))) return wxT("de");
        if (record.filename.StartsWith(wxT("tbdata/data/es/"))) return wxT("es");
        if (record.filename == wxT("tbdata/data/data.php")) shop = true;
    }
    return shop ? wxT("en") : wxString();
}

// The target a part's name belongs to ("a.vostrell-part.php" -> "a.php").
wxString WithoutPartMarker(const wxString& part) {
    static const wxString marker = wxT(".vostrell-part");
    const size_t at = part.rfind(marker);
    return at == wxString::npos ? part : part.Left(at) + part.Mid(at + marker.length());
}

// A language's name as it stands inside a sentence (Spanish writes it in
// lower case there, unlike the name that heads an entry of a list).
wxString ShopLanguageName(const wxString& code) {
    if (code == wxT("de")) return wxGETTEXT_IN_CONTEXT("language in a sentence", "German");
    if (code == wxT("es")) return wxGETTEXT_IN_CONTEXT("language in a sentence", "Spanish");
    return wxGETTEXT_IN_CONTEXT("language in a sentence", "English");
}

// The main frame's skin's alert picture, for the questions and notices of
// the publication.
wxImage AlertPicture() {
    wxImage picture;
    if (IMainWindow* frame = CCore::Frame())
        if (ISkinImageSource* skin = frame->GetSkinClient()) skin->GetSkinImage(wxT("Alert.png"), picture);
    return picture;
}

wxString LiveFileAtRiskText(const wxString& address) {
    return wxString::Format(
        _("The live file %s may now be missing or cut short on the server; the next publication puts it back."),
        address);
}

}  // namespace

IPublicationWindow* GetPublicationWindow() { return dynamic_cast<IPublicationWindow*>(CCore::Frame()); }

long WebManager::PublishShop() {
    VTRACE_SCOPE(kSource, L"WebManager::PublishShop");
    StoreData store;
    if (ProjectManager* project = ProjectManager::GetInstance()) project->GetProject(store);
    SetProject(store);
    shop.outputMode = wxT("php");
    const wxString shopFolder = GetShopFolder(GENERATION_PUBLICATION);
    const wxString site = shopFolder + wxT("/shop_files");

    if (IPublicationWindow* window = GetPublicationWindow()) window->StopAutoSaveTimer();
    m_publishing = true;
    m_outcome = PUBLICATION_RUNNING;
    int32_t products = 0;
    if (CProductManager* manager = CProductManager::GetInstance()) manager->GetTotalNumProductsForUpload(products);
    ShowDialog(_("Generating Shop..."), _("Progress"), products, this);
    Buttons(true, true);

    if (shopFolder.empty() || SaveShop(shopFolder, false, false, -1, -1) < 0) {
        VTRACE_WRITE(TS_MESSAGE, wxT("WebManager::PublishShop -> Couldn't save the shop "));
        Pulse(wxT("Failed while Saving products"));
        Buttons(true, false);
        m_publishing = false;
        m_outcome = PUBLICATION_FAILED;
        RestartAutoSave();
        VTRACE_RETURN(RESULT_FAILED);
    }
    VTRACE_RETURN(StartSynchronization(site) < 0 ? static_cast<int>(RESULT_FAILED) : 0);
}

int WebManager::RemoteListingWaitMs(int protocol) { return protocol == PROTOCOL_SFTP ? 1000 : 100; }

long WebManager::StartSynchronization(const wxString& siteFolder) {
    VTRACE_SCOPE(kSource, L"WebManager::StartSynchronization");
    if (!initialised) VTRACE_RETURN(RESULT_NOT_INITIALIZED);
    m_siteFolder = siteFolder;
    m_failedOperations = 0;
    m_outcome = PUBLICATION_RUNNING;
    m_publishing = true;
    ++m_publicationRun;
    m_listingSettling = false;

    ConfigVLO* config = ConfigVLO::GetInstance();
    wxString email, password, credentials, remotePath;
    bool enabled = false, giroPay = false;
    int currency = 0, serverId = -1;
    if (config) config->LoadPayPalSettings(email, password, credentials, enabled, currency, serverId, remotePath, giroPay);
    const ServerRecord stored = config ? config->GetServerById(serverId) : ServerRecord();
    const RemoteFavoriteRecord favourite =
        config ? config->GetRemoteFavorite(wxString::Format(wxT("Vostrell-remoteFolder-%d"), serverId))
               : RemoteFavoriteRecord();
    server = stored;
    server.Set(stored.IDServer, stored.ServerName, stored.Url, stored.ServerUser, stored.ServerPass, stored.Protocol,
               stored.savePassword, siteFolder + wxT("/"), favourite.RemoteFolder, stored.port, stored.comment);
    // Names are appended to the server URL: the remote folder ends with "/".
    server.NormalizeRemotePath();
    VTRACE_WRITE(TS_MESSAGE, wxT("The SERVER URL DEFINED IN VLO: ") + server.Url);

    ShowDialog(_("Synchronizing..."), _("Upload"), 20, this);
    // A server that refused MOVE may have been set up anew since, or its
    // refusal have been passing: each publication asks it again.
    ftpWorkerCmdHttpPut::AskForMoveAgain();
    Buttons(false, true);

    // A changed file is replaced by its upload (written beside it, then
    // renamed over it), never deleted first: a run that breaks off leaves
    // the live shop whole, on every protocol.
    syncXml.Init(false);
    // Without its listing the publication would compare nothing with the
    // server and could report an unchanged site; and the listing is what
    // the next publication compares with. No listing, no publication.
    const wxString listing = siteFolder + wxT("/") + kListing;
    if (syncXml.CreateLocalXml(siteFolder, listing, true, wxString()) < 0) {
        VTRACE_WRITE(TS_ERROR, wxT("WebManager::StartSynchronization -> the listing was not written: ") + listing);
        Pulse(_("Couldn't write the list of the shop's files: ") + listing);
        MainMessage(_("The shop has not been published."));
        Buttons(true, false);
        EndPublication();
        VTRACE_RETURN(RESULT_FAILED);
    }

    // Missing credentials are asked for here, once for the whole
    // publication: this copy of the record is never stored, and keeping
    // what was typed in it spares the owner a question per file.
    int protocol = 0;
    BuildServerUrl(server, protocol);
    server.savePassword = true;

    CVLONetManager* net = Net();
    if (net) {
        net->SetCallback(&WebManager::OnConnectionResult, this);
        net->SetAfterCancelCallback(&WebManager::OnAfterCancel, this);
    }
    Pulse(_("Testing connection... "));
    // No server to test (none chosen, or no address) ends the publication
    // here instead of leaving the dialog waiting for a result.
    if (!net || !net->TestServer(&server)) ConnectionResult(wxT("/"), NET_TEST, true, wxString());
    VTRACE_RETURN(0);
}

void WebManager::OnConnectionResult(ServerRecord*, const wxString& path, int kind, int failed,
                                    const wxString& message, void* context) {
    if (auto* web = static_cast<WebManager*>(context)) web->ConnectionResult(path, kind, failed != 0, message);
}

void WebManager::OnTransferResult(ServerRecord*, const wxString& path, int kind, int failed, const wxString& message,
                                  void* context) {
    if (auto* web = static_cast<WebManager*>(context)) web->TransferResult(path, kind, failed != 0, message);
}

void WebManager::OnAfterCancel(ServerRecord*, const wxString&, int, int, const wxString&, void* context) {
    if (auto* web = static_cast<WebManager*>(context)) web->AfterCancel();
}

void WebManager::AfterCancel() {
    VTRACE_SCOPE(kSource, L"WebManager::AfterCancel");
    CVLONetManager* net = Net();
    const wxString atRisk = net ? net->ReportedLiveFileAtRisk() : wxString();
    if (!IsLiveFileOfTheShop(atRisk)) VTRACE_RETURN_VOID();
    // The progress dialog went with the cancel: the owner reads it apart.
    // The listing on the server marks the file as unsettled, and the next
    // publication sends it again whatever it holds then.
    m_liveFilesToRestore.insert(atRisk);
    WarningRequest notice;
    notice.caption = _("Warning");
    notice.message = LiveFileAtRiskText(atRisk);
    notice.picture = AlertPicture();
    if (IOwnerQuestions* questions = CCore::GetInstance() ? CCore::GetInstance()->GetOwnerQuestions() : nullptr)
        questions->ShowWarning(notice);
    VTRACE_RETURN_VOID();
}

bool WebManager::IsLiveFileOfTheShop(const wxString& address) {
    if (address.empty()) return false;
    const wxString name = RelativeName(address);
    return name != kListing && WasOnServer(name);
}

void WebManager::ConnectionResult(const wxString& path, int kind, bool failed, const wxString& message) {
    VTRACE_SCOPE(kSource, L"WebManager::OnConnectionResult");
    if (!m_publishing) VTRACE_RETURN_VOID();
    if (kind == NET_LIST) {
        LeftoverListing(path, failed, message);
        VTRACE_RETURN_VOID();
    }
    if (failed && kind == NET_TEST) {
        Pulse(0, _("Couldn't connect to the server: ") + message);
        MainMessage(_("Failed while trying to connect"));
        // Nothing runs any more: OK ends the dialog, and there is no
        // transfer left to cancel.
        Buttons(true, false);
        EndPublication();
        VTRACE_RETURN_VOID();
    }
    if (kind == NET_TEST && !failed) {
        Pulse(_("Calculating Synchronization"));
        m_remoteListingArrived = false;
        m_remoteListingKnown = false;
        CVLONetManager* net = Net();
        if (!net || !net->DownloadFile(&server, kRemoteListing, kListing)) StartLeftoverSearch();
        VTRACE_RETURN_VOID();
    }
    // The listing's download ended. Without one (the first publication
    // there) every file goes up and nothing is deleted.
    m_remoteListingArrived = !failed;
    CVLONetManager* net = Net();
    m_remoteListingKnown = failed && net && net->ReportedMissing();
    if (failed) {
        StartLeftoverSearch();
        VTRACE_RETURN_VOID();
    }
    // The shop's own folders are listed on the engine's worker while the
    // listing settles; the folders that only the listing names follow after
    // it. The window thread does not wait: a timer reads the listing, and
    // the leftover search does not end before it has.
    BeginLeftoverSearch();
    m_listingSettling = true;
    const unsigned run = m_publicationRun;
    wxString why;
    const bool waiting = RunLater(m_listingWaitMs >= 0 ? m_listingWaitMs : RemoteListingWaitMs(server.Protocol), m_alive, [this, run] {
        if (run != m_publicationRun) return;
        m_listingSettling = false;
        if (!m_publishing) return;
        // A listing that cannot be read counts as none: everything is
        // uploaded as at a first publication, which makes the remote folder
        // too (what arrived may be a page the site shows for a file that is
        // not there).
        m_remoteListingKnown = syncXml.LoadRemoteXml(m_siteFolder + wxT("/") + kRemoteListing) >= 0;
        m_remoteListingArrived = m_remoteListingKnown;
        FinishLeftoverSearch();
    }, why);
    if (!waiting) {
        // Nothing would end the pause: the publication stops and says why.
        m_listingSettling = false;
        VTRACE_WRITE(TS_ERROR, wxT("No thread for the listing's pause: ") + why);
        EndWithError(wxString::Format(_("The publication stopped: the program could not start a thread (%s)."), why));
    }
    VTRACE_RETURN_VOID();
}

void WebManager::StartLeftoverSearch() {
    BeginLeftoverSearch();
    FinishLeftoverSearch();
}

// An upload that was cancelled, lost its connection or could not be renamed
// leaves its part beside the target; the listing on the server does not
// know it. The folders to look in are those the shop has now and those it
// had at the last publication, so that the part of a file that has left the
// shop since is found too; the rest of the server (other sites beside the
// shop) is not walked.
void WebManager::BeginLeftoverSearch() {
    VTRACE_SCOPE(kSource, L"WebManager::BeginLeftoverSearch");
    m_partsFound.clear();
    m_leftovers.clear();
    m_shopFiles.clear();
    m_absentFolders.clear();
    m_missingFolders.clear();
    m_presentFolders.clear();
    m_listedFolders.clear();
    m_wholeListedFolders.clear();
    m_seenOnServer.clear();
    for (const SyncFileRecord& record : syncXml.GetLocalListing()) m_shopFiles.insert(record.filename);
    CVLONetManager* net = Net();
    if (!net) VTRACE_RETURN_VOID();
    net->SetCallback(&WebManager::OnConnectionResult, this);
    wxArrayString names;
    for (const SyncFileRecord& record : syncXml.GetLocalListing()) names.Add(record.filename);
    ListLeftoverFolders(names);
    VTRACE_RETURN_VOID();
}

void WebManager::ListLeftoverFolders(const wxArrayString& names) {
    CVLONetManager* net = Net();
    if (!net) return;
    wxArrayString folders;
    if (m_listedFolders.insert(wxString()).second) folders.Add(wxString());
    for (const wxString& folder : CVLONetManager::CollectFolders(names))
        if (m_listedFolders.insert(folder).second) folders.Add(folder);
    if (!folders.empty()) net->ListFolders(folders, &server);
}

void WebManager::FinishLeftoverSearch() {
    VTRACE_SCOPE(kSource, L"WebManager::FinishLeftoverSearch");
    if (!Net()) VTRACE_RETURN_VOID();
    wxArrayString names;
    for (const SyncFileRecord& record : syncXml.GetRemoteListing())
        if (IsSafeRemoteName(record.filename)) names.Add(record.filename);
    ListLeftoverFolders(names);
    if (Pending() == 0) LeftoverSearchEnded();
    VTRACE_RETURN_VOID();
}

void WebManager::LeftoverSearchEnded() {
    ChooseLeftovers();
    if (m_remoteListingArrived)
        StartIncrementalUpload();
    else
        StartFullUpload();
}

// The program writes a part only for a file it is sending, and every file a
// run sends is a file of the site or named in the server's listing (the
// record of the change goes up before any of them). A name of that form
// standing for no such file was never written by the program: the owner may
// have put it there, and it stays (not deleted, not counted, not told).
// Without a listing (the first publication, or one that could not be read)
// only the site's own files count.
void WebManager::ChooseLeftovers() {
    VTRACE_SCOPE(kSource, L"WebManager::ChooseLeftovers");
    m_leftovers.clear();
    if (m_partsFound.empty()) VTRACE_RETURN_VOID();
    std::set<wxString> known = m_shopFiles;
    for (const SyncFileRecord& record : syncXml.GetRemoteListing()) known.insert(record.filename);
    for (const wxString& path : m_partsFound) {
        const int slash = path.Find(wxT('/'), true);
        const wxString folder = slash == wxNOT_FOUND ? wxString() : path.Left(slash + 1);
        const wxString name = path.Mid(folder.length());
        const wxString first = WithoutPartMarker(name);
        bool ours = known.count(folder + first) > 0;
        // A part of a part is made only once the server has shown that it
        // renames, right before the live file is deleted to make room for
        // it: the replacement stopped there, and the live file may be gone.
        if (ftpWorkerCmdBase::IsUploadTempName(first)) {
            const wxString live = folder + WithoutPartMarker(first);
            if (known.count(live)) {
                ours = true;
                if (m_shopFiles.count(live)) m_liveFilesToRestore.insert(LiveAddress(live));
            }
        }
        if (!ours) {
            VTRACE_WRITE(TS_MESSAGE, wxT("WebManager::ChooseLeftovers -> no file of the shop has this part, left "
                                         "alone: ") + path);
            continue;
        }
        VTRACE_WRITE(TS_MESSAGE, wxT("WebManager::ChooseLeftovers -> a part left by an earlier run: ") + path);
        m_leftovers.Add(path);
    }
    VTRACE_RETURN_VOID();
}

void WebManager::LeftoverListing(const wxString& folder, bool failed, const wxString& listing) {
    VTRACE_SCOPE(kSource, L"WebManager::LeftoverListing");
    // A folder that the server says is not there holds no part. Whether
    // the shop's files in it may be written straight, without a temporary
    // name, is decided once the server's listing of the previous
    // publication is known too (QueueTransfers). A listing that failed
    // otherwise (a time-out, a refusal, a lost connection) tells nothing.
    if (failed && Net() && Net()->ReportedMissing()) m_missingFolders.insert(folder);
    const bool http = ftpWorkerCmdBase::IsHttpProtocol(server.Protocol);
    // A listing shows that the folder is there and need not be made. Over
    // HTTP only WebDAV's own does: an index page may be a page the site
    // shows for anything that is not there.
    if (!failed && (!http || FolderHelper::IsMultistatus(listing))) m_presentFolders.insert(folder);
    // A WebDAV listing names every file of its folder: what it does not
    // name was not on the server when this run began.
    const bool whole = !failed && http && FolderHelper::IsMultistatus(listing);
    if (whole) m_wholeListedFolders.insert(folder);
    if (!failed) {
        FolderEntryList entries;
        FolderHelper* helper = FolderHelper::GetInstance();
        if (http) {
            helper->parseHttp(listing, entries);
        } else {
            // A line-per-entry listing: only the lines that carry the marker
            // of a part can name one. The folder of the pictures holds
            // thousands of files, and an unchanged publication would
            // otherwise spend most of its time reading their lines.
            wxString parts;
            static const wxString marker = wxT(".vostrell-part");
            for (size_t at = listing.find(marker); at != wxString::npos;) {
                const size_t lineEnd = listing.find(wxT('\n'), at);
                const size_t lineStart = listing.rfind(wxT('\n'), at);
                const size_t from = lineStart == wxString::npos ? 0 : lineStart + 1;
                parts << listing.substr(from, lineEnd == wxString::npos ? wxString::npos : lineEnd - from)
                      << wxT("\n");
                if (lineEnd == wxString::npos) break;
                at = listing.find(marker, lineEnd + 1);
            }
            helper->parseFtp(parts, entries);
        }
        for (const FolderEntry& entry : entries) {
            if (entry.IsDir() || entry.IsLink(false)) continue;
            const wxString name = entry.GetName();
            const wxString path = folder + name;
            if (whole) m_seenOnServer.insert(path);
            // Only a plain name inside the listed folder, in the form only
            // an upload gives, and never a file of the shop itself. Over
            // HTTP a "#" or "?" would end the address's path early, so that
            // "index.php#x.vostrell-part.h" would delete "index.php". Whether
            // it is the program's waits for the server's listing, which may
            // not have been read yet (ChooseLeftovers).
            if (name.Find(wxT('/')) != wxNOT_FOUND || !ftpWorkerCmdBase::IsUploadTempName(name) ||
                (http && (name.Find(wxT('#')) != wxNOT_FOUND || name.Find(wxT('?')) != wxNOT_FOUND)) ||
                !IsSafeRemoteName(path) || m_shopFiles.count(path) || m_partsFound.Index(path) != wxNOT_FOUND)
                continue;
            m_partsFound.Add(path);
        }
    }
    if (Pending() > 0 || m_listingSettling) VTRACE_RETURN_VOID();
    LeftoverSearchEnded();
    VTRACE_RETURN_VOID();
}

int WebManager::QueueTransfers(const wxArrayString& upload, const wxArrayString& remove, bool sendListing) {
    CVLONetManager* net = Net();
    if (!net) return -1;
    // A folder is absent only when the server said so and its own listing
    // of the previous publication agrees (names no file in it); a file
    // written straight over its live name could not be taken back.
    m_absentFolders.clear();
    if (m_remoteListingKnown) {
        for (const wxString& folder : m_missingFolders) {
            bool listed = false;
            for (const SyncFileRecord& record : syncXml.GetRemoteListing())
                if (record.filename.StartsWith(folder)) {
                    listed = true;
                    break;
                }
            if (!listed) m_absentFolders.insert(folder);
        }
    }
    // The live shop goes from the old form to the new without a moment in
    // which a page names a file that is not there: what is named goes up
    // before what names it, the files that are no longer needed go only
    // once every upload has landed, and the listing comes after them. The
    // parts of earlier runs are no files of the shop: they go last, so that
    // a failure while they are removed leaves the shop whole, its listing
    // included.
    m_removals = remove;
    m_removalsQueued = false;
    m_leftoversQueued = false;
    m_failedRemovals.clear();
    m_sendListing = sendListing;
    m_listingQueued = false;
    std::set<wxString> onServer;
    for (const SyncFileRecord& record : syncXml.GetRemoteListing()) onServer.insert(record.filename);
    m_uploads = upload.empty() ? wxArrayString() : PublicationOrder(upload, onServer);
    m_uploadsQueued = false;
    m_recordQueued = false;
    // Before the first file changes, the server's listing says which ones
    // this run is about to change: a run broken off after any of its steps
    // (a lost server, a cancel, a crash of this program) leaves a listing
    // by which the next publication knows them, on whatever computer it runs.
    m_sendRecord = sendListing;
    if (m_sendRecord && !WriteRecordOfTheChange(upload, remove)) return -1;
    syncPhase = 1;
    if (!QueueNextStep()) {
        EndWithError(_("The shop has not been published."));
        return -1;
    }
    return static_cast<int>(CVLONetManager::FoldersToMake(m_uploads, &m_presentFolders).size());
}

bool WebManager::WriteRecordOfTheChange(const wxArrayString& upload, const wxArrayString& remove) {
    VTRACE_SCOPE(kSource, L"WebManager::WriteRecordOfTheChange");
    const std::set<wxString> changing(upload.begin(), upload.end());
    SyncFileArray records;
    std::set<wxString> named;
    for (const SyncFileRecord& record : syncXml.GetLocalListing()) {
        records.push_back(record);
        if (changing.count(record.filename)) records.back().hash = UnsettledHash();
        named.insert(record.filename);
    }
    // The files it deletes stay named until they are gone: a deletion that
    // broke off, and a file the project has again by then, are sent again.
    const std::set<wxString> going(remove.begin(), remove.end());
    for (const SyncFileRecord& record : syncXml.GetRemoteListing()) {
        if (!going.count(record.filename) || !named.insert(record.filename).second) continue;
        records.push_back(record);
        records.back().hash = UnsettledHash();
    }
    // Written beside and renamed into place: an upload of an earlier run
    // that is still being cancelled may be reading the one there.
    m_recordPath = wxFileName(m_siteFolder).GetPath() + wxT("/") + kChangeRecord;
    const wxString writing = m_recordPath + wxT(".writing");
    if (syncXml.WriteXml(records, writing) < 0 || !wxRenameFile(writing, m_recordPath, true)) {
        wxRemoveFile(writing);
        VTRACE_WRITE(TS_ERROR, wxT("WebManager::WriteRecordOfTheChange -> not written: ") + m_recordPath);
        Pulse(_("Couldn't write the list of the shop's files: ") + m_recordPath);
        MainMessage(_("The shop has not been published."));
        Buttons(true, false);
        EndPublication();
        VTRACE_RETURN(0);
    }
    VTRACE_RETURN(1);
}

bool WebManager::QueueNextStep() {
    CVLONetManager* net = Net();
    if (!net) return false;
    if (m_sendRecord && !m_recordQueued) {
        m_recordQueued = true;
        // Nothing else is queued with it: should it fail, no file of the
        // shop has changed yet.
        if (net->SendRecord(m_recordPath, kListing, &server)) return true;
        ++m_failedOperations;
        return false;
    }
    if (!m_uploadsQueued) {
        m_uploadsQueued = true;
        if (!m_uploads.empty()) {
            net->SendFiles(m_uploads, &server, &m_absentFolders, &m_presentFolders);
            return true;
        }
    }
    if (!m_removalsQueued && !m_removals.empty()) {
        m_removalsQueued = true;
        syncPhase = 0;
        net->DeleteFiles(m_removals, &server);
        return true;
    }
    if (m_sendListing && !m_listingQueued) return QueueListing();
    if (!m_leftoversQueued && !m_leftovers.empty()) {
        m_leftoversQueued = true;
        syncPhase = 1;
        net->DeleteFiles(m_leftovers, &server);
        return true;
    }
    return false;
}

bool WebManager::QueueListing() {
    CVLONetManager* net = Net();
    if (!net) return false;
    m_listingQueued = true;
    syncPhase = 1;
    if (!m_failedRemovals.empty()) {
        // A file whose deletion failed is still on the server: the listing
        // keeps its old record, so that the next publication deletes it.
        SyncFileArray records = syncXml.GetLocalListing();
        for (const SyncFileRecord& record : syncXml.GetRemoteListing())
            if (m_failedRemovals.Index(record.filename) != wxNOT_FOUND) records.push_back(record);
        const wxString listing = m_siteFolder + wxT("/") + kListing;
        if (syncXml.WriteXml(records, listing) < 0) {
            VTRACE_LOG(kSource, L"WebManager::QueueNextStep", TS_ERROR,
                       wxT("WebManager::QueueNextStep -> the listing was not written: ") + listing);
            // Without it the next publication would not know the file: the
            // record of this run's changes stays on the server.
            ++m_failedOperations;
            return false;
        }
    }
    if (!net->SendFile(kListing, &server)) return false;
    return true;
}

wxArrayString WebManager::PublicationOrder(const wxArrayString& names, const std::set<wxString>& onServer) {
    auto kindRank = [](const wxString& name) {
        const wxString file = name.AfterLast(wxT('/'));
        const int dot = file.Find(wxT('.'), true);
        const wxString extension = dot == wxNOT_FOUND || dot == 0 ? wxString() : file.Mid(dot + 1).Lower();
        if (extension == wxT("css") || extension == wxT("js")) return 1;
        static const wxString pages[] = {wxT("php"), wxT("html"), wxT("htm"), wxT("xml"), wxT("xsl"), wxT("xslt")};
        for (const wxString& page : pages)
            if (extension == page) return name.Find(wxT('/')) == wxNOT_FOUND ? 3 : 2;
        return 0;
    };
    std::vector<std::pair<int, size_t>> keys;
    keys.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        keys.emplace_back((onServer.count(names[i]) ? 4 : 0) + kindRank(names[i]), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::pair<int, size_t>& a, const std::pair<int, size_t>& b) { return a.first < b.first; });
    wxArrayString ordered;
    ordered.reserve(names.size());
    for (const auto& key : keys) ordered.Add(names[key.second]);
    return ordered;
}

void WebManager::StartFullUpload() {
    VTRACE_SCOPE(kSource, L"WebManager::StartFullUpload");
    CVLONetManager* net = Net();
    if (!net) VTRACE_RETURN_VOID();
    net->SetCallback(&WebManager::OnTransferResult, this);
    // A remote folder that was listed is there.
    if (!m_presentFolders.count(wxString())) net->CreateRemoteFolder(&server);
    wxArrayString upload, remove;
    syncXml.GetSyncList(upload, remove);
    const int folders = QueueTransfers(upload, remove, true);
    if (folders < 0) VTRACE_RETURN_VOID();
    // The listing counts among the uploads, twice: the record of the change
    // before the files, the listing after them.
    ShowDialog(_("Uploading..."), _("Upload"),
               static_cast<int>(remove.size() + m_leftovers.size() + upload.size()) + 2 + folders + 5, this);
    Pulse(5, wxString());
    Buttons(false, true);
    VTRACE_RETURN_VOID();
}

// The live shop speaks the program's interface language (its page includes
// and texts are made in it): publishing after the program's language was
// switched would turn the customers' shop into another language and delete
// its pages in the old one. The owner is asked before anything is sent.
bool WebManager::LiveShopLanguageAgreed() {
    const wxString live = ShopLanguageOfListing(syncXml.GetRemoteListing());
    const wxString next = ShopLanguageOfListing(syncXml.GetLocalListing());
    if (live.empty() || next.empty() || live == next) return true;
    WarningRequest request;
    request.caption = _("Warning");
    request.message = wxString::Format(
        _("Your live shop is in %s.\nThis publication puts it in %s, the language this program is set to:\nits customers "
          "will no longer read it in %s.\n\nDo you want to publish the shop in %s?"),
        ShopLanguageName(live), ShopLanguageName(next), ShopLanguageName(live), ShopLanguageName(next));
    request.showNo = true;
    // Enter by habit keeps the customers' language.
    request.noFirst = true;
    request.picture = AlertPicture();
    IOwnerQuestions* questions = CCore::GetInstance() ? CCore::GetInstance()->GetOwnerQuestions() : nullptr;
    if ((questions ? questions->ShowWarning(request) : wxNO) == wxYES) return true;
    Pulse(0, wxString::Format(_("The live shop stays in %s: nothing was sent."), ShopLanguageName(live)));
    MainMessage(_("The shop has not been published."));
    Buttons(true, false);
    EndPublication();
    return false;
}

void WebManager::StartIncrementalUpload() {
    VTRACE_SCOPE(kSource, L"WebManager::StartIncrementalUpload");
    CVLONetManager* net = Net();
    if (!net) VTRACE_RETURN_VOID();
    if (!LiveShopLanguageAgreed()) VTRACE_RETURN_VOID();
    net->SetCallback(&WebManager::OnTransferResult, this);
    wxArrayString upload, remove;
    syncXml.GetSyncList(upload, remove);
    AddFilesToRestore(upload);

    if (upload.empty() && remove.empty() && m_leftovers.empty()) {
        MainMessage(_("Site already synchronized!!!"));
        if (IGeneratorWindow* window = GetGeneratorWindow()) window->SetGaugeRange(100);
        Pulse(100, _("No changes from the last upload"));
        Buttons(true, false);
        m_outcome = PUBLICATION_UNCHANGED;
        EndPublication();
        VTRACE_RETURN_VOID();
    }
    // Parts left by an earlier run alone change nothing that the listing
    // tells: they are deleted and the listing stays. A run broken off after
    // its first step left a listing whose files it was changing are marked
    // unsettled: the comparison sends them again (or deletes them), whatever
    // the project holds now.
    const bool sendListing = !upload.empty() || !remove.empty();
    const int folders = QueueTransfers(upload, remove, sendListing);
    if (folders < 0) VTRACE_RETURN_VOID();
    if (IGeneratorWindow* window = GetGeneratorWindow())
        window->SetGaugeRange(static_cast<int>(remove.size() + m_leftovers.size() + upload.size()) +
                              (sendListing ? 2 : 0) + folders + 5);
    Pulse(5, wxString());
    VTRACE_RETURN_VOID();
}

void WebManager::TransferResult(const wxString& path, int kind, bool failed, const wxString& message) {
    VTRACE_SCOPE(kSource, L"WebManager::OnTransferResult");
    if (!m_publishing) VTRACE_RETURN_VOID();
    CVLONetManager* net = Net();
    const bool lost = failed && net && net->ReportedConnectionLost();
    if (failed) {
        if (kind == NET_DELETE && lost && m_leftovers.Index(path) != wxNOT_FOUND) {
            // The parts of earlier runs go last: every file of the shop and
            // its listing are on the server. The run stops here all the
            // same (the next removal would meet the same lost connection).
            // The next publication finds the part again and knows it for
            // the program's only while the shop has its file: the listing
            // just sent no longer names a file that has left the shop.
            const wxString first = WithoutPartMarker(path);
            const bool shopHasIt =
                m_shopFiles.count(first) > 0 || (ftpWorkerCmdBase::IsUploadTempName(first.AfterLast(wxT('/'))) &&
                                                 m_shopFiles.count(WithoutPartMarker(first)) > 0);
            if (shopHasIt)
                Pulse(wxString::Format(_("The connection to the server was lost while %s, a part that an earlier "
                                         "publication left on the server, was being removed. The shop's own files "
                                         "are not affected; the next publication removes the part."),
                                       LiveAddress(path)));
            else
                Pulse(wxString::Format(_("The connection to the server was lost while %s, a part that an earlier "
                                         "publication left on the server, was being removed. The shop's own files "
                                         "are not affected. The shop no longer has the file the part belongs to, so "
                                         "later publications leave the part alone: you may delete it yourself."),
                                       LiveAddress(path)));
            if (net) net->CancelAll();
            EndOfTheRun();
            VTRACE_RETURN_VOID();
        } else if (kind == NET_DELETE && lost) {
            // The connection is gone: every step after would fail the same
            // way, or go on over a new connection with a server whose state
            // the broken step left unknown. The run stops at the first lost
            // connection, told once; the record of the change on the server
            // names what the next publication has to do.
            Pulse(_("An error while deleting: ") + path);
            Pulse(wxString::Format(_("The connection to the server was lost while %s was being deleted."), path));
            ++m_failedOperations;
            if (net) net->CancelAll();
            EndWithFailedOperations();
            VTRACE_RETURN_VOID();
        } else if (kind == NET_DELETE && m_leftovers.Index(path) != wxNOT_FOUND) {
            // A part of an earlier run's upload is no file of the shop: the
            // shop is whole without its removal, which the next run tries
            // again.
            Pulse(wxString::Format(_("A temporary file that an interrupted upload left on the server could not be "
                                     "removed: %s"),
                                   LiveAddress(path)));
            DeletionEnded();
        } else if (kind == NET_DELETE) {
            Pulse(_("An error while deleting: ") + path);
            // Which file stays, and why in the server's words.
            const wxString reason = OneLine(message);
            if (!reason.empty()) Pulse(reason);
            ++m_failedOperations;
            m_failedRemovals.Add(path);
            DeletionEnded();
        } else if (kind == NET_UPLOAD || kind == NET_RECORD) {
            Pulse(_("An error while uploading: ") + path);
            // Why, in the server's own words where it gave some (a full
            // disk, a refused file), so that the owner can act on it. A
            // server that went away is said to have gone: the advice about
            // firewalls and passive mode that goes with the bare code would
            // send the owner after a setting that has worked all along.
            if (lost) VTRACE_WRITE(TS_MESSAGE, wxT("The upload broke off: ") + OneLine(message));
            const wxString reason =
                lost ? wxString::Format(_("The connection to the server was lost while %s was being sent."), path)
                     : OneLine(message);
            if (!reason.empty()) Pulse(reason);
            // The failure may have cost the live shop the file (deleted to
            // make room for the new one, replaced by a rename that got no
            // answer, or written over and broken off). The listing on the
            // server marks it as unsettled, and the next publication sends it
            // again whatever it holds then. A file that was not on the server
            // was no live file.
            const wxString atRisk = net ? net->ReportedLiveFileAtRisk() : wxString();
            if (IsLiveFileOfTheShop(atRisk)) {
                m_liveFilesToRestore.insert(atRisk);
                Pulse(0, LiveFileAtRiskText(atRisk));
            }
            MainMessage(_("An error occurred while uploading."));
            Pulse(0, _("The publication did not complete. Please publish again."));
            Buttons(true, false);
            if (net) net->CancelAll();
            EndPublication();
            VTRACE_RETURN_VOID();
        } else if (kind == NET_FOLDER && path.StartsWith(wxT("/")) && path != server.currentPath &&
                   server.currentPath.StartsWith(path)) {
            // A level above the remote folder: it may be there already
            // without the login being allowed to see or make it (the home
            // folder's parents). Only the remote folder's own creation
            // tells whether the uploads have a place.
            Pulse(1, _("Checking dir: ") + path);
        } else {
            // A folder that could not be made: the uploads into it would
            // fail one by one, so the rest is cancelled.
            Pulse(_("An error has occurred: ") + message);
            ++m_failedOperations;
            if (net) net->CancelAll();
            EndWithFailedOperations();
            VTRACE_RETURN_VOID();
        }
    } else if (syncPhase == 2) {
        VTRACE_RETURN_VOID();
    } else if (kind == NET_FOLDER) {
        Pulse(1, _("Checking dir: ") + path);
    } else if (kind == NET_RECORD) {
        // The program's own note on the server, no file of the shop.
        Pulse(1, wxString());
    } else if (kind == NET_UPLOAD) {
        Pulse(_("Uploaded file: ") + path);
        m_liveFilesToRestore.erase(path);
        // The live file was open to a cut for the time of its upload; a file
        // that was not on the server before this run was no live one.
        if (net && net->ReportedInPlace() && WasOnServer(RelativeName(path)))
            Pulse(0, _("The server does not allow files to be renamed, so this file was written directly over the "
                       "live one: ") +
                         path);
    } else if (kind == NET_DELETE) {
        if (m_leftovers.Index(RelativeName(path)) != wxNOT_FOUND) {
            // A part of an earlier run's upload: the program's own file,
            // not one of the shop's.
            Pulse(1, wxString());
        } else {
            // A file that was not there any more (a run that broke off, or
            // somebody else, removed it) was not deleted by this one.
            Pulse((net && net->ReportedAlreadyGone() ? _("Already gone from the server: ")
                                                     : _("Deleted from server: ")) +
                  path);
        }
        DeletionEnded();
    }

    if (Pending() > 0) VTRACE_RETURN_VOID();
    // Every job so far has ended: the files follow the record of the
    // change, the deletions follow the uploads, and the listing follows the
    // deletions.
    if (QueueNextStep()) VTRACE_RETURN_VOID();
    EndOfTheRun();
    VTRACE_RETURN_VOID();
}

void WebManager::EndOfTheRun() {
    if (m_failedOperations > 0) {
        EndWithFailedOperations();
        return;
    }
    MainMessage(_("The shop has been uploaded successfully."));
    Pulse(100, _(" Finished uploading "));
    Buttons(true, false);
    m_outcome = PUBLICATION_UPLOADED;
    EndPublication();
}

void WebManager::DeletionEnded() {
    CVLONetManager* net = Net();
    if (syncPhase != 0 || (net && net->GetPendingCount(NET_DELETE) > 0)) return;
    // The deletions are over; the listing follows. After a deletion that
    // failed (the publication goes on) the list says so, so that the owner
    // sees the run did not stop there.
    syncPhase = 1;
    if (m_failedOperations > 0) Pulse(_("Starting the uploading to server "));
}

wxString WebManager::LiveAddress(const wxString& name) {
    int protocol = 0;
    wxString url = BuildServerUrl(server, protocol);
    if (!url.EndsWith(wxT("/"))) url += wxT("/");
    return ShownServerAddress(url + name);
}

wxString WebManager::RelativeName(const wxString& shown) {
    const wxString folder = LiveAddress(wxString());
    return shown.StartsWith(folder) ? shown.Mid(folder.length()) : shown;
}

bool WebManager::WasOnServer(const wxString& name) const {
    const int slash = name.Find(wxT('/'), true);
    const wxString folder = slash == wxNOT_FOUND ? wxString() : name.Left(slash + 1);
    // A listing of its folder that names every file tells; so does a
    // server that said the folder, or the listing, is not there.
    if (m_wholeListedFolders.count(folder)) return m_seenOnServer.count(name) > 0;
    if (m_missingFolders.count(folder)) return false;
    if (name == kListing && m_remoteListingKnown && !m_remoteListingArrived) return false;
    // Nothing told: it may have been.
    return true;
}

void WebManager::AddFilesToRestore(wxArrayString& upload) {
    if (m_liveFilesToRestore.empty()) return;
    std::set<wxString> queued(upload.begin(), upload.end());
    for (const SyncFileRecord& record : syncXml.GetLocalListing()) {
        if (record.filename == kListing || queued.count(record.filename) ||
            !m_liveFilesToRestore.count(LiveAddress(record.filename)))
            continue;
        VTRACE_LOG(kSource, L"WebManager::AddFilesToRestore", TS_MESSAGE,
                   wxT("Sent again: the last run may have left it missing or cut short: ") + record.filename);
        upload.Add(record.filename);
    }
}

void WebManager::EndWithError(const wxString& mainMessage) {
    MainMessage(mainMessage);
    Pulse(0, _("The publication did not complete. Please publish again."));
    Buttons(true, false);
    EndPublication();
}

void WebManager::EndWithFailedOperations() {
    // The count asks to publish again: no line repeats it.
    MainMessage(wxString::Format(
        _("Operations that failed: %d. The shop has not been uploaded completely; please publish again."),
        m_failedOperations));
    Buttons(true, false);
    EndPublication();
}

void WebManager::EndPublication() {
    if (m_outcome == PUBLICATION_RUNNING) m_outcome = PUBLICATION_FAILED;
    syncPhase = 2;
    m_publishing = false;
    RestartAutoSave();
}

bool WebManager::OnProgressButton(int buttonId, void* context) {
    auto* web = static_cast<WebManager*>(context);
    if (!web) return false;
    CVLONetManager* net = Net();
    // After the end (a success, or a failure that stopped the run) nothing is
    // left to cancel: Cancel, Esc and the close box only end the dialog.
    if (buttonId == wxID_CANCEL && !web->m_publishing) return false;
    if (buttonId == wxID_CANCEL) {
        WarningRequest request;
        request.caption = _("Warning");
        request.message =
            _("If you cancel the transfer, the shop needs to be uploaded again.\nAre you sure you want to cancel the transfer?");
        request.showNo = true;
        // Enter by habit lets the transfer go on.
        request.noFirst = true;
        request.picture = AlertPicture();
        IOwnerQuestions* questions = CCore::GetInstance() ? CCore::GetInstance()->GetOwnerQuestions() : nullptr;
        const int answer = questions ? questions->ShowWarning(request) : wxNO;
        // No: the transfers go on and the dialog stays with them.
        if (answer != wxYES) return true;
        if (net && net->GetPendingCount() > 0) net->CancelAll();
        web->EndPublication();
        return false;
    }
    if (buttonId == wxID_OK) {
        if (net && net->GetPendingCount() > 0) net->CancelAll();
        web->EndPublication();
        return false;
    }
    return true;
}

void WebManager::RestartAutoSave() {
    ConfigVLO* config = ConfigVLO::GetInstance();
    bool autogeneration = false, loadLastShop = false, autoSave = false;
    int millis = 0;
    wxString skin, language;
    if (!config || !config->GetGeneralSettings(autogeneration, loadLastShop, autoSave, millis, skin, language)) return;
    if (autoSave)
        if (IPublicationWindow* window = GetPublicationWindow()) window->StartAutoSaveTimer(millis);
}

}  // namespace vostrell
