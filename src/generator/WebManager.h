// The shop generator: one object for the whole run that turns the current
// project into a web site. It holds its own copy of the shop record (taken by
// SetProject before every generation), lays out the site's folders, writes
// the four data documents ("shop.xml", "products.xml", "groups.xml",
// "pages.xml") with the product pictures, and runs the pipeline SaveShop that
// every preview, export and publication goes through. The template files and
// the pages around the documents are steps of their own (IGenerationStages).
//
// Folders. Preview and publication generate into the program's own folder
// inside the temporary folder: "Vostrell", then a folder of this run (so two
// running programs never erase each other's sites), then the shop's name as
// an identifier followed by "-html" (preview) or "-server" (publication), so
// a preview never touches a site that is being uploaded; the site itself is
// its "shop_files". Every folder of that chain is the user's alone (0700).
// An export writes into the folder the owner chose.
//
// Everything runs on the GUI thread; only the pictures of "products.xml" are
// written on worker threads, which SaveProducts waits for.
#pragma once

#include "foundation/FileStamp.h"
#include "generator/Browsers.h"
#include "generator/GenerationStages.h"
#include "generator/HtmlPages.h"
#include "generator/PictureMaker.h"
#include "generator/SyncXml.h"
#include "model/CatalogueRecords.h"
#include "model/CoreServices.h"
#include "model/StoreData.h"
#include "settings/ConfigRecords.h"

#include <wx/datetime.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace vostrell {

class KryptoXmlNode;

// Where a generation that is not an export goes: the "-html" folder of a
// preview, or the "-server" folder of a publication.
enum GenerationKind { GENERATION_PREVIEW, GENERATION_PUBLICATION };

// Whether a product group is listed in "groups.xml": the only product of the
// shop is in it, or its label is set and it holds a product to publish.
bool IsCategoryToPublish(int32_t categoryId, const CategoryData& category);

class WebManager : public IWebManager {
public:
    static WebManager* GetInstance();
    // Empties this run's generator folder, then clears the instance pointer.
    ~WebManager() override;

    // Initialises the object; it does not touch the temporary folder (a
    // second Init empties what the first run of this object generated).
    long Init() override;
    // Deletes this run's generator folder with everything in it, and those
    // of earlier runs whose process has ended, and clears the initialised
    // flag. The folders of other running programs stay.
    long CleanTemporaryFolder();
    bool IsInitialized() const { return initialised; }

    // Copies the shop record; the caller then sets its outputMode.
    long SetProject(const StoreData& store);
    StoreData& GetShop() { return shop; }

    // The pipeline: folders, template files, the four documents, then the
    // HTML pages (html) or the PHP server files. exportMode names the site
    // after the shop with "-html" or "-server" inside shopFolder; otherwise
    // the site is shopFolder/shop_files. With both ids other than -1 in HTML
    // mode only that product's page is made, into the preview site as it
    // stands. tempXML is removed after a successful run and kept after a
    // failed one.
    long SaveShop(const wxString& shopFolder, bool html, bool exportMode, int32_t categoryId,
                  int32_t productId);
    long GeneratePaths(const wxString& shopFolder, bool html, bool exportMode,
                       GenerationPaths& paths);

    // This run's folder inside the temporary folder's "Vostrell" (created,
    // private); empty when it cannot be made or the object is not initialised.
    wxString GetGeneratorFolder();
    // The shop folder of a preview or a publication of the current shop:
    // this run's folder, "/", the shop name as an identifier, then "-html"
    // or "-server". SaveShop puts the site into its "shop_files".
    wxString GetShopFolder(GenerationKind kind);

    // Deletes everything inside folder and keeps the folder. Symbolic links
    // are deleted as links, never followed; a folder that is itself a link
    // is refused (RESULT_FAILED). A missing folder is no failure.
    long EraseRecursiveDirectories(const wxString& folder);

    // Writes one product picture and its thumbnail into folder. fileName
    // ("/name.ext") and thumbnailName ("/name") come back as written: a
    // picture larger than 640 x 480 is scaled down and saved with the
    // extension of its type, the thumbnail is the picture fitted into a
    // white box of thumbnailSize. A picture without a source file (a
    // placeholder) is saved as PNG. Failures are logged, never returned; the
    // first one is told in fault when it is given.
    long SaveBitmap(wxString& fileName, wxImage& image, const wxString& sourceFile,
                    const wxString& folder, wxString& thumbnailName, const wxSize& thumbnailSize,
                    PictureFault* fault = nullptr);

    // "shop.xml" into tempXMLPath (and the logo into imagesPath).
    long SaveShopFile(const wxString& tempXMLPath, const wxString& imagesPath,
                      const wxString& basePath, bool html);
    long SaveProjectServerType(KryptoXmlNode* parent);
    long SaveProjectHrefs(KryptoXmlNode* parent);

    // "products.xml" into xmlFolder and the pictures into imagesFolder.
    long SaveProducts(const wxString& xmlFolder, const wxString& imagesFolder,
                      const wxString& baseFolder, bool html, int32_t categoryId, int32_t productId);
    // "groups.xml" at filePath.
    long SaveCategories(const wxString& filePath);
    // "pages.xml" at filePath.
    long SavePages(const wxString& filePath, bool html);
    long SavePage(KryptoXmlNode* pages, const PageData& page, int32_t pageId, bool html);

    // The steps around the documents (the pipeline calls them through
    // IGenerationStages). Each has a file of its own: TemplateFiles.cpp,
    // HtmlPages.cpp and ServerFiles.cpp.
    // The template's stylesheets into templatePath, its related files into
    // basePath.
    long SaveStyles(const wxString& templatePath, const wxString& basePath);
    // Every HTML page of the shop.
    long GenerateHTMLFullShopFiles(const wxString& basePath, const wxString& dataRootPath,
                                   const wxString& tempXMLPath, const wxString& templatePath);
    // Unpacks "TemplateGen", "js" and "images" of the data archive and makes
    // the eight page generators in tempXMLPath.
    long PrepareHTMLGenerators(const wxString& dataRootPath, const wxString& tempXMLPath,
                               const wxString& templatePath, HtmlGeneratorSet& generators);
    // The HTML page of one product; any result other than 0 fails the run.
    long GenerateHTMLProductFile(const wxString& tempXMLPath, const wxString& basePath,
                                 const wxString& dataRootPath, const wxString& templatePath,
                                 int32_t categoryId, int32_t productId);
    // The PHP shop: engine files, data and page files, payment add-ons.
    long GenerateServerFiles(const wxString& templatePath, const wxString& tempXMLPath,
                             const wxString& basePath, const wxString& dataRootPath,
                             const wxString& imagesPath);
    // The payment add-ons and the server language file of the PHP shop,
    // each copied from the data archive; 0, or RESULT_FAILED at the first
    // file that cannot be extracted (the files before it stay).
    long GeneratePayPalFiles(const wxString& basePath);
    long GeneratePayPalWPSFiles(const wxString& basePath, const wxString& dataRootPath,
                                const wxString& imagesPath);
    // RESULT_NOT_INITIALIZED before Init.
    long GenerateAuthNetFiles(const wxString& dataRootPath, const wxString& basePath,
                              const wxString& imagesPath);
    long GenerateGoogleCOFiles(const wxString& basePath);
    // A German or Spanish shop's "data/de" or "data/es" language file;
    // nothing for any other language.
    long GenerateServerLangFiles(const wxString& dataRootPath);

    // The steps around the documents; null puts back the built-in ones. Not
    // owned.
    void SetGenerationStages(IGenerationStages* stages) { m_stages = stages; }
    // What transforms the pages; empty puts back CXSLTTransform.
    void SetPageTransform(PageTransform transform) { m_pageTransform = std::move(transform); }
    // How many threads transform the pages of a whole shop: 0 (the
    // default) one a processor, 1 one page after the other. The pages come
    // out the same either way; a page transform set above makes them one
    // after the other.
    void SetPageWorkers(int workers) { m_pageWorkers = workers < 0 ? 0 : workers; }
    // The clock for the copyright year; empty puts back the system clock.
    void SetClock(std::function<wxDateTime()> clock) { m_clock = std::move(clock); }

    // Pictures made by earlier generations of this run are taken over while
    // their source file (path, size, times) and the thumbnail size stay the
    // same; this forgets them, so the next generation makes every picture.
    void ForgetMadePictures();
    // How many pictures the last generation made or copied (those taken
    // over from an earlier one not counted).
    size_t PicturesMadeLastTime() const { return m_picturesMade; }

    // The publication's phase: 2 idle, 0 deleting, 1 uploading.
    int GetSyncPhase() const { return syncPhase; }

    // How the last publication ended, whatever its words.
    enum PublicationOutcome { PUBLICATION_RUNNING, PUBLICATION_UPLOADED, PUBLICATION_UNCHANGED, PUBLICATION_FAILED };
    PublicationOutcome GetPublicationOutcome() const { return m_outcome; }

    // The order in which a publication sends its files so that the live
    // shop never names a file that is not there: files the server does not
    // have yet first (no live file can name them), then the changed ones by
    // kind: pictures and other files that are only named, then style sheets
    // and scripts, then the data and includes in the site's folders, then
    // the pages at its top, which name all of these. The order of the
    // names is kept within each group. onServer: the files the server's
    // listing of the previous publication names.
    static wxArrayString PublicationOrder(const wxArrayString& names, const std::set<wxString>& onServer);

    // Publication (Publication.cpp): generates the shop in PHP form into the
    // publication's site and starts bringing the server up to date with it;
    // the rest runs in the network manager's callbacks on the GUI thread. 0
    // when the synchronisation was started, RESULT_FAILED when the shop could
    // not be generated.
    long PublishShop();
    // Lists the site, tests the server and returns to the event loop.
    long StartSynchronization(const wxString& siteFolder);
    // How long the server's listing settles after its download before it is
    // read: 1000 ms over SFTP, 100 ms otherwise. The GUI thread goes on
    // meanwhile.
    static int RemoteListingWaitMs(int protocol);
    // Another settling time (tests); -1 gives the protocol's back.
    void SetRemoteListingWait(int ms) { m_listingWaitMs = ms; }
    static void OnConnectionResult(ServerRecord* server, const wxString& path, int kind, int failed,
                                   const wxString& message, void* context);
    static void OnTransferResult(ServerRecord* server, const wxString& path, int kind, int failed,
                                 const wxString& message, void* context);
    // An upload that a cancel broke off may have left its live file missing
    // (CVLONetManager::SetAfterCancelCallback): the owner is told.
    static void OnAfterCancel(ServerRecord* server, const wxString& path, int kind, int failed,
                              const wxString& message, void* context);
    static bool OnProgressButton(int buttonId, void* context);
    // Starts the main frame's auto-save timer again when auto-saving is on.
    void RestartAutoSave();
    // The server record of the publication, as the last one set it up.
    const ServerRecord& GetPublicationServer() const { return server; }

    // ---- Preview, export and browsers (PreviewExport.cpp) ----
    // Finds the installed browsers (Browsers.h); none at all is no failure.
    long InitBrowsers();
    // Copies the browsers found by InitBrowsers.
    long GetBrowsers(std::vector<BrowserRecord>& out);
    // Generates the HTML shop of the project manager's current shop into
    // the preview folder and opens it: the page of one product when both ids
    // are other than -1, else "index.html". One product's page is made into
    // the standing whole-shop preview of this run (the whole shop is made
    // first when there is none), so that its links lead to real pages. A
    // browser index from 0 to 9 that names a detected browser starts that
    // one; any other index opens the default browser, and when that fails,
    // the first of the found browsers that starts. RESULT_FAILED when the
    // generation fails (nothing is opened then). A shop generated but shown
    // in no browser returns 0 and GetBrowserFailure says why. The default
    // browser's opener may give up only after its start was taken for a
    // success: the found browsers are tried then, and when none opened the
    // page, shownNowhereLater is called on the main thread with the same
    // explanation.
    long PreviewShop(int32_t& categoryId, int32_t& productId, int browserIndex,
                     std::function<void(const wxString& failure)> shownNowhereLater = {});
    // The owner's explanation (translated, with what the browser said) when
    // the last preview could not be shown; empty after one that was.
    const wxString& GetBrowserFailure() const { return m_browserFailure; }
    // Opens a local file (a page, the user guide) or a web address in the
    // desktop's program for it, else in the first found browser that starts.
    // When nothing opened it, nothingOpened is called on the main thread
    // with what each attempt said: at once, or later, when the desktop's
    // program seemed to start but then ends with a failure (the browsers are
    // tried then).
    void OpenWithDesktop(const wxString& target, std::function<void(const wxString& failures)> nothingOpened);
    // Exports the current shop in HTML (html) or server form into a new
    // folder inside targetFolder, named after the shop with "-html" or
    // "-server" and "(1)", "(2)", ... when that name is taken. A failed
    // export removes what it wrote and returns RESULT_FAILED;
    // GetExportFailure then tells the owner why.
    long ExportShop(bool html, const wxString& targetFolder);
    // Why the last generation stopped, in the owner's words (translated):
    // a product picture that could not be made, naming the product and the
    // file. Empty after a generation that did not stop for such a reason.
    const wxString& GetGenerationFailure() const { return m_generationFailure; }
    // The owner's explanation of the last failed export (translated), empty
    // after a successful one.
    const wxString& GetExportFailure() const { return m_exportFailure; }
    // The folder of the last preview's or export's site (empty before).
    const wxString& GetLastSite() const { return m_lastSite; }
    // Starts the browsers; null puts back the real one. Not owned.
    void SetBrowserLauncher(IBrowserLauncher* launcher) { m_launcher = launcher; }

private:
    WebManager();
    WebManager(const WebManager&) = delete;
    WebManager& operator=(const WebManager&) = delete;

    struct ProductWrite;
    // One picture file with its thumbnail, written before the document that
    // names them.
    struct PictureJob {
        wxString source;    // the owner's file; empty for the placeholder
        wxString fileName;  // "/name.ext", as written in the end
        wxString thumbnailName;
        wxSize fullSize, smallSize;  // as written; unknown (0) for an unreadable picture
        PictureFault fault;          // what went wrong first, if anything
    };
    // A picture an earlier generation of this run wrote, with what its
    // source file was then: while the source and the thumbnail size stay the
    // same, its files are the files a new generation would write.
    struct MadePicture {
        wxString source;
        FileStamp stamp;  // of the source
        wxSize thumbnailSize;
        PictureJob result;
    };

    IGenerationStages& Stages();
    wxDateTime Now() const;
    // Ensures the chain temporary folder / "Vostrell" / this run; false when
    // a part cannot be made or is not a private folder of this user.
    bool EnsureGeneratorFolder(wxString& folder);
    // One transformation of a page or a generator (HtmlPages.cpp); false,
    // with the transformer's last error logged, when it fails.
    bool TransformPage(const wchar_t* traceName, const XsltParameters& parameters, const wxString& xml,
                       const wxString& xsl, const wxString& output, XsltInput input = XsltInput::Keep);
    // The pages of a generation, in their order: on several threads
    // (TransformPages) unless one worker or a page transform is set, else
    // one after the other through TransformPage. pageDone follows every
    // page written, in order; false (the error logged) at the first page
    // that fails, the pages before it written.
    bool MakePages(const wchar_t* traceName, const std::vector<XsltPage>& pages,
                   const std::function<void(size_t)>& pageDone);
    // GeneratePaths; keepSite leaves an existing site as it is (one page is
    // made into it) instead of erasing it.
    long GeneratePaths(const wxString& shopFolder, bool html, bool exportMode, bool keepSite,
                       GenerationPaths& paths);
    // Erases the folders of earlier runs whose process has ended.
    void EraseAbandonedRuns();

    // Publication steps (Publication.cpp).
    void ConnectionResult(const wxString& path, int kind, bool failed, const wxString& message);
    void TransferResult(const wxString& path, int kind, bool failed, const wxString& message);
    void AfterCancel();
    // Whether a file that a failure may have left missing or cut short (its
    // address as the progress lines show it) is one the owner is told of: a
    // file of the shop that was on the server. The listing is the program's
    // own, which the next publication copes without.
    bool IsLiveFileOfTheShop(const wxString& address);
    // Lists the folders that the shop has or had on the server, looking for
    // the parts of uploads that an earlier run left there.
    void StartLeftoverSearch();
    void BeginLeftoverSearch();
    void ListLeftoverFolders(const wxArrayString& names);
    void FinishLeftoverSearch();
    void LeftoverListing(const wxString& folder, bool failed, const wxString& listing);
    // Once every folder's listing and the server's listing of the previous
    // publication are known: keeps the names found that are the program's
    // (ChooseLeftovers) and starts the transfers.
    void LeftoverSearchEnded();
    // Of the names found in the form of a part, those that stand for a file
    // of the site being published or one the server's listing names go into
    // m_leftovers; any other is the owner's and is left alone.
    void ChooseLeftovers();
    void StartFullUpload();
    void StartIncrementalUpload();
    // Whether the publication may change the language of the shop on the
    // server (as its listing tells it): asked of the owner when it would;
    // No ends the publication with nothing sent.
    bool LiveShopLanguageAgreed();
    // Queues the first step of the change: the record of the change on the
    // server when the listing goes up at the end (sendListing), then the
    // uploads; the deletions and the listing follow once they have landed.
    // Returns the number of folders the uploads make, -1 when the
    // publication ended here (what went wrong said).
    int QueueTransfers(const wxArrayString& upload, const wxArrayString& remove, bool sendListing);
    // Writes the listing the server holds while the change runs: the local
    // listing with every file to upload, and the server's records of the
    // files to delete, marked unsettled (UnsettledHash). False, the
    // publication ended with why, when it cannot be written.
    bool WriteRecordOfTheChange(const wxArrayString& upload, const wxArrayString& remove);
    // The name relative to the remote folder of a file as the progress
    // lines show it.
    wxString RelativeName(const wxString& shown);
    // Whether a file (relative name) may have been on the server when this
    // publication began: false only when a listing of its folder that names
    // every file left it out, or the server said its folder, or (for the
    // listing) the listing itself, was not there.
    bool WasOnServer(const wxString& name) const;
    // Once every job queued so far has ended well: the next step (the
    // deletions after the uploads, the listing after the deletions, the
    // parts of earlier runs after the listing). False when nothing is left
    // to do.
    bool QueueNextStep();
    // Queues the site's listing (with the records of the files whose
    // deletion failed); false when it could not be.
    bool QueueListing();
    // After each deletion's result: once none is left, the listing.
    void DeletionEnded();
    // A file of the shop's remote folder as the progress lines name it.
    wxString LiveAddress(const wxString& name);
    // Adds to the uploads the files of the shop that a failure may have
    // left missing or cut short on the server (m_liveFilesToRestore), also
    // when they have not changed since.
    void AddFilesToRestore(wxArrayString& upload);
    // The end of a publication that did not succeed: the main message, the
    // line that asks to publish again, OK enabled, Cancel disabled,
    // auto-saving on again.
    void EndWithError(const wxString& mainMessage);
    // The same, with the count of the operations that failed as the main
    // message (which asks to publish again itself).
    void EndWithFailedOperations();
    // The end once nothing is left to do: success, or the failed operations.
    void EndOfTheRun();
    void EndPublication();

    // Parts of "products.xml" (ProductDocument.cpp).
    long SaveProductToNode(KryptoXmlNode* productNode, const ProductData& product, int32_t categoryId,
                           int32_t productId, bool html, const wxString& relativeImages,
                           const PictureJob* pictures, size_t pictureCount);
    long SaveProductInformation(KryptoXmlNode* section, const ProductData& product,
                                int32_t categoryId, int32_t productId, bool html);
    long SaveProductPricing(KryptoXmlNode* section, const ProductData& product);
    long SaveProductCharging(KryptoXmlNode* section, const ProductData& product);
    long SaveProductExtraOptions(KryptoXmlNode* section, const ProductData& product);
    long SaveInternalInformation(KryptoXmlNode* section, int32_t categoryId, int32_t productId);
    long SaveProductQuantity(KryptoXmlNode* section, const ProductData& product);
    // The pictures of one product: its main picture (the placeholder, looked
    // up once a document, when it has none) and the further slots set.
    long AddPictureJobs(const ProductData& product, int32_t categoryId, int32_t productId,
                        wxImage& placeholder, bool& placeholderLooked, std::vector<PictureJob>& pictures);
    // The "images" element naming a product's pictures as they were written.
    long SaveImagesInformation(KryptoXmlNode* section, const wxString& relativeImages,
                               const PictureJob* pictures, size_t count);
    bool IsStarred(const ProductData& product, int32_t categoryId, int32_t productId);
    bool ShowInCategory(const ProductData& product, int32_t categoryId, int32_t productId);
    // Writes the pictures on every core; what an earlier generation of this
    // run made into the same folder from an unchanged file at the same
    // thumbnail size is taken over instead.
    void WritePictures(std::vector<PictureJob>& pictures, const wxString& folder,
                       const wxSize& thumbnailSize, const wxImage& placeholder);

    // The shop record of the current generation.
    StoreData shop;
    bool initialised = false;
    int syncPhase = 2;
    // The server of the current publication.
    ServerRecord server;
    CSyncXml syncXml;
    wxString m_siteFolder;
    int m_failedOperations = 0;
    bool m_publishing = false;
    // Counts the publications, so that a timer of an earlier one does nothing.
    unsigned m_publicationRun = 0;
    // The downloaded listing settles before it is read; the leftover search
    // waits for it.
    bool m_listingSettling = false;
    int m_listingWaitMs = -1;
    // Whether the server's listing of the previous publication arrived.
    bool m_remoteListingArrived = false;
    // Whether that listing is known: it arrived and was read, or the server
    // answered that there is none.
    bool m_remoteListingKnown = false;
    // Names in the form of a part found in the folders' listings; which of
    // them are the program's is decided once the server's listing is known.
    wxArrayString m_partsFound;
    // Parts of interrupted uploads found on the server, to be deleted.
    wxArrayString m_leftovers;
    // The shop's files, for telling a part from a file of the shop while
    // the folders' listings arrive.
    std::set<wxString> m_shopFiles;
    // The folders whose listing the server answered with "no such folder".
    std::set<wxString> m_missingFolders;
    // The folders listed: they are there and are not made again.
    std::set<wxString> m_presentFolders;
    // The folders known not to be on the server yet, so that no file in
    // them is there either: the server said so and its listing of the
    // previous publication names no file in them (QueueTransfers).
    std::set<wxString> m_absentFolders;
    // The folders listed in search of parts, each once.
    std::set<wxString> m_listedFolders;
    // The files to delete once every upload has landed, and whether the
    // deletions were queued.
    wxArrayString m_removals;
    bool m_removalsQueued = false;
    // Whether the parts of earlier runs (m_leftovers) were queued: they go
    // last, once the shop is whole on the server and its listing landed.
    bool m_leftoversQueued = false;
    // Files of the previous publication whose deletion failed: the new
    // listing keeps them, so that the next publication deletes them.
    wxArrayString m_failedRemovals;
    // The live files (their addresses, LiveAddress) that a failed upload
    // may have left missing or cut short, or whose second temporary name on
    // the server shows that the replacement stopped after their deletion:
    // the next publication sends them again, changed or not, until one
    // lands.
    std::set<wxString> m_liveFilesToRestore;
    // Whether the site's listing goes up at the end, and whether it was queued.
    bool m_sendListing = false;
    bool m_listingQueued = false;
    // The uploads in the order they go, and whether they were queued.
    wxArrayString m_uploads;
    bool m_uploadsQueued = false;
    // Whether the record of the change goes up before the files, whether
    // it was queued, and its local file.
    bool m_sendRecord = false;
    bool m_recordQueued = false;
    wxString m_recordPath;
    // The folders whose listing named every file in them (WebDAV), and the
    // files those listings named: what was on the server at the start.
    std::set<wxString> m_wholeListedFolders;
    std::set<wxString> m_seenOnServer;
    PublicationOutcome m_outcome = PUBLICATION_RUNNING;

    IGenerationStages* m_stages = nullptr;
    std::unique_ptr<IGenerationStages> m_builtInStages;
    std::function<wxDateTime()> m_clock;
    PageTransform m_pageTransform;
    int m_pageWorkers = 0;
    // This run's folder, once made.
    wxString m_generatorFolder;
    // The pictures made by earlier generations, by the folder they were
    // written to and the stem of their slot's file name ("/imageMain_5_3").
    std::map<wxString, std::map<wxString, MadePicture>> m_madePictures;
    // The pictures folder of a site being generated anew, and where its
    // earlier pictures wait to be taken over meanwhile.
    std::pair<wxString, wxString> m_keptPictures;
    size_t m_picturesMade = 0;
    // The site of the last whole preview, while it stands.
    wxString m_wholePreview;

    // The browsers found at start.
    std::vector<BrowserRecord> browsers;
    // Adds one browser's failure to the failures told so far.
    using FailureLine = std::function<wxString(const wxString& failures, const BrowserRecord& browser,
                                               const wxString& said)>;
    // Starts the browsers of list from next on, each one only once the one
    // before it failed, without keeping the window waiting for the watch;
    // done (on the main thread) learns whether one opened target, and
    // otherwise what each said. Nothing is called once this object is gone.
    void StartFirstBrowser(std::shared_ptr<const std::vector<BrowserRecord>> list, size_t next,
                           const wxString& target, FailureLine line, const wxString& failures,
                           std::function<void(bool opened, const wxString& failures)> done);
    IBrowserLauncher& Launcher() { return m_launcher ? *m_launcher : m_systemLauncher; }
    IBrowserLauncher* m_launcher = nullptr;
    SystemBrowserLauncher m_systemLauncher;
    wxString m_exportFailure;
    wxString m_browserFailure;
    wxString m_generationFailure;
    // Expires with this object: an answer that arrives late (a browser's
    // opener giving up after a while) finds out whether it still exists.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    wxString m_lastSite;
};

}  // namespace vostrell
