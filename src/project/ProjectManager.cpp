#include "project/ProjectManager.h"

#include "foundation/Platform.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"
#include "project/ProjectCatalogue.h"
#include "model/KeptPictures.h"
#include "model/ProductManager.h"
#include "project/AutoSaveCopies.h"
#include "project/PictureLinks.h"
#include "project/PictureRecord.h"
#include "foundation/ProcessSpace.h"
#include "project/ProjectFolders.h"
#include "project/ProjectWindow.h"
#include "project/SafeFile.h"
#include "settings/ConfigVLO.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\ProjectManager";

ProjectManager* g_projectManager = nullptr;

const wchar_t* const kCategoriesFile = L"categories.xml";
const wchar_t* const kPagesFile = L"pages.xml";

// What the documents keep of where the owner looked rather than of the shop
// (a product's status turns "Active" while it is selected; a real change of
// status always comes with a change of the fields it is made from).
const char* const kViewStateElements[] = {"scrollbarposition", "productsselections",  "categoriesselections",
                                          "selectedpage",      "categoryselected",    "categoryhighlighted",
                                          "collapse",          "status",              "prevstatus"};

// Cuts every element of that name, with its content, out of a document's
// text (the writers put no attributes on these elements). In one pass: the
// text kept is moved up once, not after every element cut (a product file
// has a "status" in every product, and cutting each from the whole text
// made the check of a large shop take seconds).
void DropElements(std::string& xml, const std::string& name) {
    const std::string start = "<" + name;
    const std::string empty = start + "/>";
    const std::string open = start + ">";
    const std::string close = "</" + name + ">";
    size_t read = 0, write = 0;
    const auto keep = [&xml, &read, &write](size_t until) {
        if (write != read) std::copy(xml.begin() + read, xml.begin() + until, xml.begin() + write);
        write += until - read;
        read = until;
    };
    for (size_t at = xml.find(start, read); at != std::string::npos; at = xml.find(start, read)) {
        size_t past;
        if (xml.compare(at, empty.size(), empty) == 0) {
            past = at + empty.size();
        } else if (xml.compare(at, open.size(), open) == 0) {
            const size_t end = xml.find(close, at);
            if (end == std::string::npos) break;
            past = end + close.size();
        } else {
            keep(at + start.size());
            continue;
        }
        keep(at);
        read = past;
    }
    keep(xml.size());
    xml.resize(write);
}

// FNV-1a over the bytes, continuing from hash.
uint64_t Digest(const std::string& bytes, uint64_t hash) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The files an auto-save writes into its folder, and its companion folder.
using autosave::kProjectFile;
using autosave::kCompanion;
using autosave::kFolderPrefix;
using autosave::CopyRecord;
using autosave::CopyRegistry;

// The files of a project written as one (see BeginFileSave): a return on
// the way leaves the files replaced by them as they were.
class ScopedFileSave {
public:
    explicit ScopedFileSave(ProjectManager* manager) : m_manager(manager) { m_manager->BeginFileSave(); }
    ~ScopedFileSave() { m_manager->AbortFileSave(); }
    ScopedFileSave(const ScopedFileSave&) = delete;
    ScopedFileSave& operator=(const ScopedFileSave&) = delete;

private:
    ProjectManager* m_manager;
};

}  // namespace

const wchar_t* const kProjectWindowTitle = L"Tambrel Vostrell";

wxString ShopShownName(const wxString& shopName) {
    wxString trimmed = shopName;
    trimmed.Trim(true).Trim(false);
    return trimmed.empty() ? wxString(_("New Shop")) : shopName;
}

namespace {
// A folder of the shop's that is a link another user put in its place (in
// a folder others may write), or one on the way to it: where it is and
// where it leads, for the owner; empty when there is none. The owner's own
// link (the shop's pictures moved to another disk) is the shop's folder.
wxString ForeignLinkInShopFolder(const wxString& projectFile) {
    return WhyNotReadThroughLinks(ImagesFolderOf(projectFile));
}

// The longest name kept, in bytes of the file system's UTF-8: with a prefix
// ("AutoSave_") or a suffix ("-server(12)", ".vlo") it stays well inside the
// 255 bytes a Linux file name may have.
const size_t kShopFileNameBytes = 180;

// The shop's name as one file name: every character a Linux file name can
// hold is kept (letters with accents, blanks, '&'); a '/' (a folder
// separator), a '\\' (one in the paths of files made on Windows) and control
// characters become '_'; no name starts with '.' (hidden) or '-' (read as an
// option by commands) or ends with a blank.
wxString FileNameOfShop(const wxString& shopName) {
    wxString name;
    for (wxUniChar c : shopName) {
        const wxUint32 code = c.GetValue();
        if (c == '/' || c == '\\' || code < 0x20 || code == 0x7F)
            name += wxT('_');
        else
            name += c;
    }
    name.Trim(true).Trim(false);
    while (!name.empty() && (name[0] == '.' || name[0] == '-' || name[0] == ' ')) name.erase(0, 1);
    // Cut at a character's end, never inside one.
    while (!name.empty() && strlen(name.utf8_str()) > kShopFileNameBytes) name.RemoveLast();
    name.Trim(true);
    // Underscores alone are what was left of separators: no name either.
    if (name.find_first_not_of(wxT("_")) == wxString::npos) return wxString();
    return name;
}
}  // namespace

wxString ShopFileName(const wxString& shopName) {
    wxString name = FileNameOfShop(shopName);
    if (name.empty()) name = FileNameOfShop(_("New Shop"));
    if (name.empty()) name = wxT("New Shop");
    return name;
}

DecimalValue ZeroRate() {
    DecimalValue rate;
    rate.value = 0;
    rate.digits = 4;
    return rate;
}

bool SameRate(const DecimalValue& a, const DecimalValue& b) {
    return a.value == b.value && a.digits == b.digits;
}

ProjectManager* ProjectManager::GetInstance() {
    if (!g_projectManager) g_projectManager = new (std::nothrow) ProjectManager();
    return g_projectManager;
}

ProjectManager::ProjectManager() = default;

ProjectManager::~ProjectManager() {
    // The program ends with the shop open: what its copies hold was saved,
    // given up or recorded already; they are no crash's copies. An opened
    // copy that the owner did not leave (the desktop session ended and no
    // copy of its work could be written) stays as it is, to be offered.
    if (m_initialised) {
        m_holders.EndRun();
    }
    keptpictures::ForgetAll();
    if (g_projectManager == this) g_projectManager = nullptr;
}

IProjectCatalogue& ProjectManager::Catalogue() {
    if (m_catalogue) return *m_catalogue;
    if (!m_modelCatalogue) m_modelCatalogue.reset(new ModelCatalogue());
    return *m_modelCatalogue;
}

bool ProjectManager::ReadPayPalSettings(bool allFields) {
    wxString email, password, credentials, remotePath;
    bool enabled = false, giroPay = false;
    int currency = 0, favouriteServer = 0;
    ConfigVLO* config = ConfigVLO::GetInstance();
    if (!config || !config->LoadPayPalSettings(email, password, credentials, enabled, currency,
                                               favouriteServer, remotePath, giroPay))
        return false;
    if (allFields) {
        m_store.payPalEmail = email;
        m_store.payPalPassword = password;
        m_store.payPalCredentials = credentials;
    }
    m_store.currency = currency;
    return true;
}

long ProjectManager::Init() {
    VTRACE_SCOPE(kSource, L"ProjectManager::Init");
    m_initialised = true;
    m_store = StoreData();
    if (!ReadPayPalSettings(true))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::Init() --> Failed when loading the Paypal Settings"));
    if (LoadLocationsFromFolder() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't load any location from the folder"));
    VTRACE_RETURN(0);
}

long ProjectManager::LoadOrNewManagement() {
    wxArrayString arguments;
    if (wxTheApp) {
        for (int i = 0; i < wxTheApp->argc; ++i) arguments.Add(wxTheApp->argv[i]);
    }
    return LoadOrNewManagement(arguments);
}

long ProjectManager::LoadOrNewManagement(const wxArrayString& arguments) {
    VTRACE_SCOPE(kSource, L"ProjectManager::LoadOrNewManagement");
    ConfigVLO* config = ConfigVLO::GetInstance();
    const bool loadLastShop = config && config->IsLoadLastShopEnabled();

    wxString candidate;
    bool mayOpen = false;
    if (arguments.size() < 2) {
        if (config) candidate = config->GetLastProjectPath();
        mayOpen = loadLastShop;
    } else {
        candidate = arguments[1];
        VTRACE_WRITE(TS_MESSAGE, candidate + wxT(" Number agruments: ") +
                                     wxString::Format(wxT("%d"), int(arguments.size())));
        // A folder or a missing file is no project; the most recent project
        // is not tried instead.
        mayOpen = wxFileName::FileExists(candidate);
        // A name typed relative to where it was typed is kept by its full
        // name: Recent Shops and the record of copies are read from
        // anywhere later.
        if (mayOpen) {
            wxFileName full(candidate);
            full.MakeAbsolute();
            candidate = full.GetFullPath();
        }
    }

    if (mayOpen && !candidate.empty()) {
        if (LoadProject(candidate) == 0) VTRACE_RETURN(0);
        VTRACE_WRITE(TS_MESSAGE,
                     wxT("CInterfaz::LoadOrNewManagement Failed when loading last shop: ") + candidate);
    }
    if (NewProject(true) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("CInterfaz::LoadOrNewManagement -> Calling to the method ProjectManager::NewProject"));
    VTRACE_RETURN(0);
}

long ProjectManager::NewProject(bool newShop) {
    VTRACE_SCOPE(kSource, L"ProjectManager::NewProject");
    CUndoRedoManager* undo = CUndoRedoManager::GetInstance();
    if (undo) {
        undo->ClearActions();
        undo->EnableRegisterActions(false);
    }

    m_hasSavedDigest = false;
    m_leftOut = LeftOutProducts();
    m_originLeftOut = LeftOutProducts();
    // The copies written until now were made from the shop that is left:
    // those that did not go with it stay, kept; no shop is held any more.
    m_holders.LeaveShop();
    m_carry = CarriedPictures();
    m_placedKeptCopies.clear();
    // The pictures kept for the shop that is left go with it.
    keptpictures::ForgetAll();
    IProjectCatalogue& catalogue = Catalogue();
    if (catalogue.ClearProducts() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::NewProject -> Calling to the method CProductManager::Clear()"));
    if (catalogue.ClearCategories() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::NewProject -> Calling to the method CCategoriesManager::Clear()"));
    if (catalogue.ClearPages() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Calling to the method CPagesManager::Clear()"));

    IProjectWindow* window = GetProjectWindow();
    if (!window || !window->ClearInterface())
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::NewProject -> Calling to the method CInterface::ClearProject()"));

    m_store = StoreData();
    ReadPayPalSettings(true);  // a new shop keeps the record's defaults when they cannot be read
    window->SetFrameTitle(kProjectWindowTitle);

    if (newShop) {
        m_store.name = _("New Shop");
        window->SetUpInterfaceForNew();
        catalogue.CreateDefaultPages();
    }
    window->ResetScrollRates();
    if (undo) undo->EnableRegisterActions(true);
    // An untouched new shop holds nothing to lose; a load marks its own end.
    if (newShop) MarkUnchanged();
    VTRACE_RETURN(0);
}

long ProjectManager::LoadProject(const wxString& projectFile) {
    VTRACE_SCOPE(kSource, L"ProjectManager::LoadProject");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("ProjectManager::LoadProject -> The Object is not initialized"));
    m_loadFailure.clear();
    if (IProjectWindow* window = GetProjectWindow()) window->ShowMainTabs();

    // Until the load ends the model holds part of a shop under no name: no
    // copy is made of it (a tick of the auto-save during a message the load
    // raised once wrote such a copy, offered later as one of a new shop).
    struct Loading {
        bool& flag;
        explicit Loading(bool& loading) : flag(loading) { flag = true; }
        ~Loading() { flag = false; }
    } loading(m_loading);
    if (NewProject(false) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::LoadProject() --> Failed when calling NewProject()"));

    CUndoRedoManager* undo = CUndoRedoManager::GetInstance();
    if (undo) undo->EnableRegisterActions(false);
    m_largestProductId = 0;
    m_largestCategoryId = 0;

    // A shop's folders are made as it opens; an auto-saved copy is opened
    // as it is (it may be opened again, or elsewhere, and is never changed
    // by an opening).
    wxString companion, images;
    const wxString copyFolder = autosave::CopyFolderOf(projectFile);
    // A copy knows the shop it was made from; an older one only by the
    // record of copies.
    wxString copyOrigin;
    if (!copyFolder.empty()) {
        copyOrigin = autosave::ReadOrigin(copyFolder);
        const bool originKnown = wxFileName::FileExists(JoinPath(copyFolder, autosave::kOriginFile));
        for (const CopyRecord& record : CopyRegistry().Read())
            if (!originKnown && copyOrigin.empty() && record.folder == copyFolder) copyOrigin = record.shopFile;
    }
    // The shop is held before the first of its files is read: a save by
    // another run meanwhile sees this one and removes no picture it reads.
    // A copy's work is that of the shop it was made from. Other runs that
    // have the shop open are told of, and so is a save of the shop made
    // elsewhere from now on.
    m_holders.Hold(copyFolder.empty() ? projectFile : copyOrigin);
    if (!copyFolder.empty()) {
        companion = CompanionFolderOf(projectFile);
    } else if (GeneratePaths(projectFile, companion, images) < 0) {
        m_loadFailure = m_saveFailure;
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::LoadProject() --> Failed when calling GeneratePaths()"));
    }
    const wxString categoriesFile = JoinPath(companion, kCategoriesFile);
    const wxString pagesFile = JoinPath(companion, kPagesFile);

    if (!ReadPayPalSettings(false))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::LoadProject() --> Failed when Loading the PayPal Settings"));

    IProjectFiles& files = Files();
    // The pictures an opened copy holds are read from where nothing else
    // may remove them.
    struct OpeningCopy {
        ProjectManager& manager;
        ~OpeningCopy() {
            manager.m_openingCopyPictures.clear();
            manager.m_openingShopImages.clear();
        }
    } openingCopy{*this};
    if (!copyFolder.empty()) {
        m_openingCopyPictures = JoinPath(companion, autosave::kPicturesFolder);
        m_openingShopImages = copyOrigin.empty() ? wxString() : ImagesFolderOf(copyOrigin);
    }
    if (files.LoadCategories(categoriesFile) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed when calling LoadCategories()"));
    // An auto-saved copy of an earlier version has no pages file: the project
    // then has no pages, unless it is completed as an older project below.
    if (wxFileName::FileExists(pagesFile) && files.LoadPages(pagesFile) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed when calling LoadPages() "));
    if (files.LoadProjectFile(projectFile) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed when calling LoadProjectFile() "));

    m_store.projectPath = projectFile;
    // The products the shop could not take are still in its file: a save
    // over that file would drop them.
    if (m_leftOut.count > 0) m_leftOut.file = projectFile;
    // A copy was written from a shop that held at most the first products of
    // its file: the others are still in that file only, and replacing it
    // with the copy would drop them.
    // (Never read through a link another user put there: a save there fails.)
    if (!copyFolder.empty() && !copyOrigin.empty() && ForeignLinkInShopFolder(copyOrigin).empty()) {
        const int32_t inOrigin = ProductsInFile(JoinPath(CompanionFolderOf(copyOrigin), wxT("products.xml")));
        if (inOrigin > kShopProductLimit) {
            m_originLeftOut.file = copyOrigin;
            m_originLeftOut.count = inOrigin - kShopProductLimit;
            m_originLeftOut.inFile = inOrigin;
        }
    }
    // An opened copy holds the owner's work until that work is safe
    // elsewhere: this run holds it meanwhile.
    m_holders.OpenedFromCopy(copyFolder, copyOrigin, m_store.name);
    BackwardsProjectConsistency();
    if (IProjectWindow* window = GetProjectWindow()) window->SetWindowTitle(m_store);

    if (ConvertProject() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::LoadProject()--> Failed when calling ConvertProject() "));
    if (IProjectWindow* window = GetProjectWindow()) window->SetUpInterfaceForLoad();
    if (undo) undo->EnableRegisterActions(true);
    MarkUnchanged();
    // A copy holds work its shop file does not: it is not saved until the
    // owner saves it.
    if (!m_holders.OpenedCopy().empty()) m_hasSavedDigest = false;
    VTRACE_RETURN(0);
}

long ProjectManager::SaveProject(const wxString& projectFile) {
    VTRACE_SCOPE(kSource, L"ProjectManager::SaveProject");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("ProjectManager::SaveProject -> The Object is not initialized"));
    // Half a shop would replace the whole one in its file.
    if (m_loading)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("ProjectManager::SaveProject -> A shop is being opened"));

    m_saveFailure.clear();
    int32_t productCount = -1;
    if (Catalogue().GetTotalNumProducts(productCount) < 0) productCount = -1;
    IProjectWindow* window = GetProjectWindow();
    if (window) window->ShowProgress(_("Saving shop..."), _("Save"), productCount, -1, false);

    wxString companion, images;
    if (GeneratePaths(projectFile, companion, images) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::SaveProject()--> Failed when generating the directories "));
    const wxString categoriesFile = JoinPath(companion, kCategoriesFile);
    const wxString pagesFile = JoinPath(companion, kPagesFile);

    IProjectFiles& files = Files();
    // Only pictures the program placed in the images folder are ever its to
    // remove; what this save places is recorded so, also when the save
    // fails on the way. A shop saved by an earlier version has no record
    // yet: the pictures its product file names under the program's own
    // names are taken as the program's.
    struct PlacedPictures {
        ProjectManager& manager;
        wxString images;
        std::vector<wxString> adopted;
        bool due = true;
        void Record() {
            if (due) manager.RecordPlacedPictures(images, adopted);
            due = false;
        }
        ~PlacedPictures() { Record(); }
    } placed{*this, images, std::vector<wxString>()};
    m_placedThisSave.clear();
    if (!PictureRecord::IsIn(images)) placed.adopted = PicturesToAdopt(projectFile, companion, images);
    // The four files replace the old ones together, once all are written; a
    // failure on the way leaves the previous project as it was.
    ScopedFileSave fileSave(this);
    if (files.SaveProjectFile(projectFile, images, false) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::SaveProject() --> Failed when calling SaveProjectFile()"));
    if (files.SaveProducts(companion, false) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::SaveProject() --> Failed when calling SaveProducts()"));
    if (files.SaveCategories(categoriesFile) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT(" ProjectManager::SaveProject() --> Failed when calling SaveCategories()"));
    if (files.SavePages(pagesFile) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed when Saving pages XML"));
    // Recorded before the files that name them are in place: a crash from
    // here on leaves them to a later save's removal.
    placed.Record();
    if (CommitFileSave() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::SaveProject() --> Failed when putting the saved files in place"));

    const wxString before = m_store.projectPath;
    m_store.projectPath = projectFile;
    // That file holds the shop as it is shown now.
    const auto replaced = [&projectFile](const LeftOutProducts& leftOut) {
        return leftOut.count > 0 && !leftOut.file.empty() && wxFileName(projectFile).SameAs(wxFileName(leftOut.file));
    };
    if (replaced(m_leftOut)) m_leftOut = LeftOutProducts();
    if (replaced(m_originLeftOut)) m_originLeftOut = LeftOutProducts();
    // The shop saved is the one shown; one left by a save under another
    // name stays held while this run's history names its pictures.
    m_holders.Hold(projectFile);
    // Pictures of the shop that nothing names any more go.
    RemoveUnnamedPictures(projectFile);
    m_holders.LetGoOfUnnamed();
    // The copy it was opened from, and copies kept earlier, are done with.
    m_holders.ShopSaved(projectFile, before);
    if (window) window->SetWindowTitle(m_store);
    MarkUnchanged();
    VTRACE_RETURN(0);
}

wxString ProjectManager::TakeLoadFailure() {
    wxString failure;
    failure.swap(m_loadFailure);
    return failure;
}

int32_t ProjectManager::ProductsLeftOutOf(const wxString& shopFile, int32_t* inFile) const {
    for (const LeftOutProducts* leftOut : {&m_leftOut, &m_originLeftOut}) {
        if (leftOut->count > 0 && !leftOut->file.empty() && !shopFile.empty() &&
            wxFileName(shopFile).SameAs(wxFileName(leftOut->file))) {
            if (inFile) *inFile = leftOut->inFile;
            return leftOut->count;
        }
    }
    if (inFile) *inFile = 0;
    return 0;
}

wxString ProjectManager::CopyOrigin() const {
    // A copy's own copies are made from the shop the copy was made from.
    return IsOpenShopACopy() ? m_holders.CopyOrigin() : m_store.projectPath;
}

bool ProjectManager::IsShopPicture(const wxString& path) const {
    const wxString origin = CopyOrigin();
    if (origin.empty() || !wxFileName::FileExists(path)) return false;
    return IsInFolder(path, WithSeparator(ImagesFolderOf(origin)));
}

bool ProjectManager::IsOpenShopACopy() const { return !autosave::CopyFolderOf(m_store.projectPath).empty(); }

wxString ProjectManager::GetAutoSaveFolder() {
    // The copies of an opened copy are the shop's: they go where the shop's
    // go, beside the shop file it was made from (the temporary folder for a
    // shop never saved), never into the opened copy's folder. When the
    // shop's folder is gone (a removed stick), beside the opened copy.
    const wxString origin = CopyOrigin();
    wxString base = m_autoSaveBase;
    if (base.empty() && !origin.empty()) {
        wxFileName project(origin);
        project.MakeAbsolute();
        base = project.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
        if (IsOpenShopACopy() && !wxFileName::DirExists(base)) {
            wxFileName besideCopy = wxFileName::DirName(autosave::CopyFolderOf(m_store.projectPath));
            besideCopy.RemoveLastDir();
            base = besideCopy.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
        }
    } else if (base.empty()) {
        if (ConfigVLO* config = ConfigVLO::GetInstance()) base = config->GetTemporaryDirectory();
    }
    // Without a folder the copy would land in the working folder.
    if (base.empty()) return wxString();
    const wxString first = WithSeparator(base) + kFolderPrefix + ShopFileName(m_store.name);
    return m_holders.CopyFolder(first, m_store.projectPath, origin);
}

long ProjectManager::AutoSaveProject() {
    m_copyWhole = false;
    const long written = WriteAutoSavedCopy();
    if (written == 0 || written == RESULT_NOT_INITIALIZED || m_saveBatch || m_loading || m_copyWhole ||
        !m_autoSaveBase.empty())
        return written;
    // The shop's disk is gone, full or read-only: the settings folder's own
    // place is this user's and written at every start, so that a crash
    // still finds the work there.
    m_autoSaveBase = JoinPath(platform::MakerConfigDir(), wxT("AutoSave"));
    long kept = written;
    if (wxFileName::DirExists(m_autoSaveBase) || MakeFolder(m_autoSaveBase)) kept = WriteAutoSavedCopy();
    m_autoSaveBase.clear();
    return kept;
}

long ProjectManager::WriteAutoSavedCopy() {
    VTRACE_SCOPE(kSource, L"ProjectManager::AutoSaveProject");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("ProjectManager::AutoSaveProject -> The Object is not initialized"));
    // The owner's own save is being written: the next tick makes the copy.
    if (m_saveBatch)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("ProjectManager::AutoSaveProject() --> A save is in progress"));
    // Half a shop, not yet named: the next tick copies the shop once it is open.
    if (m_loading)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("ProjectManager::AutoSaveProject() --> A shop is being opened"));

    const wxString folder = GetAutoSaveFolder();
    if (folder.empty())
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::GeneratePaths --> Failed when generating the path for AutoSave files"));
    m_copyNotRead.clear();
    // Recorded as this run's before it is written, so that a crash on the
    // way still finds the previous copy.
    CopyRecord record;
    record.folder = folder;
    record.shopFile = CopyOrigin();
    record.shopName = m_store.name;
    record.session = CopyRegistry::ThisSession();
    record.sessionSpace = processspace::ThisSpace();
    m_holders.CopyBeingWritten(record);

    // The whole shop, pages included, written into a folder of its own
    // beside the previous copy, and switched in by renaming the folders
    // only once every file is complete: a crash or a full disk at any
    // moment leaves one whole copy.
    autosave::SettleCopyFolder(folder);
    const wxString writing = autosave::WritingFolder(folder);
    // A write that fails leaves nothing half-written beside the copy.
    struct Discard {
        const wxString& folder;
        bool done = false;
        ~Discard() {
            if (done) return;
            autosave::DiscardWrittenCopy(folder);
            // No copy there at all: no record of one either.
            ShopHolders::NoCopyWritten(folder);
        }
    } discard{folder};
    // A copy that fails here leaves the pictures of the copy written last
    // as they were known (the settings folder's copy while the shop's
    // folder cannot be written): the next copy there takes them over.
    struct KeepCarry {
        ProjectManager& manager;
        bool done = false;
        ~KeepCarry() {
            if (!done && !manager.m_carryBefore.folder.empty()) manager.m_carry = std::move(manager.m_carryBefore);
            manager.m_carryBefore = CarriedPictures();
        }
    } keepCarry{*this};
    const wxString projectCopy = writing + kProjectFile;
    const wxString companion = writing + kCompanion;
    for (const wxString& dir : {writing, companion}) {
        // A folder of the copy's own only: a link under the name (another
        // user of a shared folder may put one there) would lead the copy's
        // files elsewhere.
        struct stat info;
        wxString plain = dir;
        if (plain.EndsWith(wxFILE_SEP_PATH)) plain.RemoveLast();
        const bool there = ::lstat(plain.fn_str(), &info) == 0;
        if (there ? !S_ISDIR(info.st_mode) : !MakeFolder(dir))
            VTRACE_RETURN_MSG(RESULT_FAILED,
                              wxT("ProjectManager::GeneratePaths --> Failed when generating the path for AutoSave files"));
    }
    if (!autosave::WriteOrigin(writing, record.shopFile))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::AutoSaveProject() --> Failed when writing the copy's origin"));
    // The pictures folder is this copy's only while it is written.
    struct CarryTarget {
        wxString& target;
        std::unique_ptr<PictureLinker>& linker;
        ~CarryTarget() {
            target.clear();
            linker.reset();
        }
    } carryTarget{m_carry.target, m_linker};
    if (!PrepareCarry(folder, companion))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("ProjectManager::AutoSaveProject() --> No folder for the copy's pictures"));
    IProjectFiles& files = Files();
    {
        ScopedFileSave fileSave(this);
        if (files.SaveProjectFile(projectCopy, wxString(), true) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED,
                              wxT("ProjectManager::AutoSaveProject() --> Failed when calling SaveProjectFile()"));
        if (files.SaveProducts(companion, true) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED,
                              wxT("ProjectManager::AutoSaveProject() --> Failed when calling SaveProducts()"));
        if (m_linker) {
            wxString notLinked;
            std::vector<std::pair<wxString, FileIdentity>> given;
            const bool linked = m_linker->Finish(notLinked, given);
            // Which file each name is, for the copies that follow.
            for (const auto& entry : given) {
                const wxString carried = entry.first.AfterLast(wxFILE_SEP_PATH);
                m_carry.names[carried] = entry.second;
                m_carry.byFile[std::make_pair(entry.second.device, entry.second.inode)] = carried;
            }
            if (!linked)
                VTRACE_RETURN_MSG(RESULT_FAILED, wxT("The picture could not be carried into the copy: ") + notLinked);
        }
        // The names the copy gives its pictures are on disk before the copy
        // replaces the previous one (the files themselves are: a save or the
        // keeping of an added picture synced them, a copy made here too).
        if (m_carry.added && !SyncFolder(m_carry.target))
            VTRACE_RETURN_MSG(RESULT_FAILED,
                              wxT("ProjectManager::AutoSaveProject() --> The copy's pictures cannot be synced"));
        if (files.SaveCategories(JoinPath(companion, kCategoriesFile)) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED,
                              wxT(" ProjectManager::AutoSaveProject() --> Failed when calling SaveCategories()"));
        if (files.SavePages(JoinPath(companion, kPagesFile)) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED,
                              wxT("ProjectManager::AutoSaveProject() --> Failed when calling SavePages()"));
        if (CommitFileSave() < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED,
                              wxT("ProjectManager::AutoSaveProject() --> Failed when putting the copy in place"));
    }
    // Whole now: a switch cut off is finished by the next settling.
    discard.done = true;
    keepCarry.done = true;
    m_copyWhole = true;
    if (!autosave::SwitchToWrittenCopy(folder))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::AutoSaveProject() --> Failed when switching to the new copy"));
    FinishCarry(folder);
    // The copy open now holds nothing this one does not: it need not be
    // offered any more, and the shop's next copies may take it over.
    m_holders.CopyWritten(folder);
    m_lastCopyFolder = folder;
    m_lastCopyNotRead = m_copyNotRead;
    VTRACE_RETURN(0);
}

void ProjectManager::RemoveAutoSaveCopies(const wxString& opening) {
    m_holders.RemoveCopies(opening, m_store.projectPath);
}

void ProjectManager::KeepAutoSaveCopies() { m_holders.KeepCopies(); }

wxString ProjectManager::AutoSaveAtSessionEnd() {
    if (AutoSaveProject() != 0) return wxString();
    const wxString folder = m_lastCopyFolder;
    if (!folder.empty()) ShopHolders::MarkUnsaved(folder);
    return folder;
}

std::vector<CopyRecord> ProjectManager::CopiesToOffer() { return ShopHolders::CopiesToOffer(); }

void ProjectManager::KeepCopy(const wxString& folder) { ShopHolders::KeepCopy(folder); }

void ProjectManager::ReturnCopyToOffer(const CopyRecord& copy) { ShopHolders::ReturnCopyToOffer(copy); }

namespace {

// Which folder a name stands for (as FileIdentity does for files).
bool FolderIdentity(const wxString& folder, FileIdentity& identity) {
    struct stat info;
    if (::lstat(folder.fn_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    return true;
}

}  // namespace

bool ProjectManager::PrepareCarry(const wxString& folder, const wxString& writingCompanion) {
    m_carry.used.clear();
    m_carry.added = false;
    const wxString origin = CopyOrigin();
    m_carry.shopImages = origin.empty() ? wxString() : ImagesFolderOf(origin);
    // The copy in place is the one this run wrote last there, its pictures
    // folder as this run left it: the new copy names the pictures it holds,
    // and only new ones get a name.
    const wxString inPlace = JoinPath(folder + kCompanion, autosave::kPicturesFolder);
    FileIdentity now;
    if (m_carry.folder == folder && FolderIdentity(inPlace, now) && now == m_carry.folderFile &&
        autosave::IsWholeCopy(folder)) {
        m_carry.target = inPlace;
        return true;
    }
    // Else a pictures folder of the new copy's own, whose every name is
    // free: they are given on a thread of their own meanwhile.
    m_carryBefore = std::move(m_carry);
    m_carry = CarriedPictures();
    m_carry.folder = folder;
    m_carry.shopImages = origin.empty() ? wxString() : ImagesFolderOf(origin);
    m_carry.target = JoinPath(writingCompanion, autosave::kPicturesFolder);
    if (!wxFileName::DirExists(m_carry.target) && ::mkdir(m_carry.target.fn_str(), 0700) != 0) return false;
    try {
        m_linker.reset(new PictureLinker());
    } catch (const std::exception&) {
        m_linker.reset();  // one after the other, then
    }
    return true;
}

bool ProjectManager::CarryPicture(const ImageData& image, int slot, int32_t categoryId, int32_t productId,
                                  wxString& name, const wxString& otherName) {
    name.clear();
    // Only a copy being written has a pictures folder.
    if (m_carry.target.empty()) return true;
    wxString refused;
    const wxString source = keptpictures::PictureFile(image, &refused);
    if (!refused.empty()) {
        // Never read through a link another user put there: that would give
        // the copy another shop's pictures, or files of the owner's the
        // other user may not read. The copy keeps the name an earlier copy
        // gave the shop's own file, else it names the file where the shop
        // has it (shown once the shop's own folder is back in its place).
        if (m_copyNotRead.empty()) m_copyNotRead = refused;
        const auto known = m_carry.byPath.find(image.originalImagePath);
        if (!m_linker && known != m_carry.byPath.end() && m_carry.names.count(known->second)) {
            name = known->second;
            m_carry.used.insert(name);
        }
        return true;
    }
    // A picture of the shop's own folder keeps its name (an opening finds
    // the shop's file by it); any other is named after its slot.
    const bool fromShop = source == image.originalImagePath && IsFileOfFolder(source, m_carry.shopImages);
    wxString own;
    if (fromShop) {
        // Its own name (as a file of the shop's folder it has no folder in
        // it past the folder's).
        own = source.AfterLast(wxFILE_SEP_PATH);
        if (m_linker) {
            // A first copy: every name of its folder is free, and the shop's
            // files get theirs on the linker's thread; nothing here waits
            // for the disk.
            const auto known = m_carry.byPath.find(source);
            if (known != m_carry.byPath.end()) {
                name = known->second;
                return true;
            }
            if (m_carry.used.insert(own).second) {
                m_linker->Add(source, JoinPath(m_carry.target, own), false);
                m_carry.byPath[source] = own;
                m_carry.added = true;
                name = own;
                return true;
            }
        }
    }
    FileIdentity identity;
    // Nothing to carry: the copy names the file it had, as the shop does.
    if (!IdentityOf(source, identity)) return true;
    const std::pair<dev_t, ino_t> key(identity.device, identity.inode);
    const auto known = m_carry.byFile.find(key);
    if (known != m_carry.byFile.end()) {
        name = known->second;
        m_carry.used.insert(name);
        return true;
    }
    wxString base, extension;
    if (fromShop) {
        const size_t dot = own.rfind(wxT('.'));
        base = dot == wxString::npos || dot == 0 ? own : own.Left(dot);
        extension = dot == wxString::npos || dot == 0 ? wxString() : own.Mid(dot + 1);
    } else {
        base = otherName.empty() ? wxString::Format(wxT("added%d_%d_%d"), slot, categoryId, productId) : otherName;
        extension = wxFileName(image.originalImagePath).GetExt();
    }
    const wxString suffix = extension.empty() ? wxString() : wxT(".") + extension;
    for (int n = 1; n < 100000; ++n) {
        const wxString candidate = (n == 1 ? base : base + wxString::Format(wxT("_%d"), n)) + suffix;
        // A name the copy in place gives another file stays that file's,
        // and one this copy gave already is that file's.
        if (m_carry.names.count(candidate) || (m_linker && m_carry.used.count(candidate))) continue;
        if (m_linker) {
            // A folder of its own: the name is free.
            m_linker->Add(source, JoinPath(m_carry.target, candidate),
                          !fromShop && source != image.keptCopy && m_syncedSources.insert(source).second);
            m_carry.names[candidate] = identity;
            m_carry.byFile[key] = candidate;
            m_carry.used.insert(candidate);
            m_carry.added = true;
            name = candidate;
            return true;
        }
        bool linked = false;
        errno = 0;
        if (LinkOrCopyFile(source, JoinPath(m_carry.target, candidate), &linked)) {
            // The shop's pictures and the kept ones are on disk already; any
            // other file the copy shares is synced once.
            if (linked && !fromShop && source != image.keptCopy && m_syncedSources.insert(source).second)
                SyncFile(source);
            if (fromShop) m_carry.byPath[source] = candidate;
            m_carry.names[candidate] = identity;
            m_carry.byFile[key] = candidate;
            m_carry.used.insert(candidate);
            m_carry.added = true;
            name = candidate;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

void ProjectManager::FinishCarry(const wxString& folder) {
    // The names the copy in place no longer needs go; the folder is now the
    // one this run left.
    const wxString pictures = JoinPath(folder + kCompanion, autosave::kPicturesFolder);
    for (auto entry = m_carry.names.begin(); entry != m_carry.names.end();) {
        if (m_carry.used.count(entry->first)) {
            ++entry;
            continue;
        }
        RemovePlainFile(JoinPath(pictures, entry->first));
        m_carry.byFile.erase(std::make_pair(entry->second.device, entry->second.inode));
        entry = m_carry.names.erase(entry);
    }
    m_carry.folder = folder;
    if (!FolderIdentity(pictures, m_carry.folderFile)) m_carry.folderFile = FileIdentity();
}

void ProjectManager::ResolveCarriedPicture(ImageData& image) const {
    if (image.originalImagePath.empty() || !IsFileOfFolder(image.originalImagePath, m_openingCopyPictures)) return;
    // A link of the shop's own file: the shop's file is the picture.
    if (!m_openingShopImages.empty()) {
        const wxString shopFile = JoinPath(m_openingShopImages, wxFileName(image.originalImagePath).GetFullName());
        FileIdentity carried, shop;
        // (Never looked at through a link another user put there.)
        if (WhyNotReadThroughLinks(shopFile).empty() && IdentityOf(image.originalImagePath, carried) &&
            IdentityOf(shopFile, shop) && carried == shop) {
            image.originalImagePath = shopFile;
            image.keptCopy.clear();
            return;
        }
    }
    // Any other is read from a name of this run's own: the copy's folder
    // may go (a save of the copy, or the owner) while the picture still
    // shows here or in an undo step.
    image.keptCopy = keptpictures::KeepUnchanging(image.originalImagePath);
}

bool ProjectManager::ContentDigest(uint64_t& digest) {
    ConfigVLO* config = ConfigVLO::GetInstance();
    if (!m_initialised || !config) return false;
    const wxString base = config->GetTemporaryDirectory();
    if (base.empty()) return false;
    // A folder of this process's own: another running copy of the program
    // checks its shop at the same time.
    const wxString folder =
        WithSeparator(WithSeparator(base) + wxString::Format(wxT("ChangeCheck_%lu"), wxGetProcessId()));
    const wxString companion = folder + wxT("files");
    if (wxFileName::DirExists(folder)) wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    if (!MakeFolder(folder) || !MakeFolder(companion)) return false;
    const wxString files[] = {folder + wxT("shop.vlo"), JoinPath(companion, kCategoriesFile),
                              JoinPath(companion, L"products.xml"), JoinPath(companion, kPagesFile)};
    // The writers of the auto-save: pictures are named by their paths and
    // nothing is copied. They are this manager's own, whatever files a
    // caller set.
    m_writingDigest = true;
    bool written = SaveProjectFile(files[0], wxString(), true) >= 0 && SaveCategories(files[1]) >= 0 &&
                   SaveProducts(companion, true) >= 0 && SavePages(files[3]) >= 0;
    m_writingDigest = false;
    uint64_t hash = 14695981039346656037ull;
    for (const wxString& file : files) {
        if (!written) break;
        std::ifstream in(file.fn_str(), std::ios::binary);
        if (!in) {
            written = false;
            break;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const char* name : kViewStateElements) DropElements(text, name);
        hash = Digest(text, hash);
        // A file boundary counts, so that content cannot move between files unseen.
        hash = Digest(std::string(1, '\0'), hash);
    }
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    digest = hash;
    return written;
}

void ProjectManager::MarkUnchanged() {
    m_hasSavedDigest = m_trackChanges && ContentDigest(m_savedDigest);
}

bool ProjectManager::HasUnsavedChanges() {
    if (!m_hasSavedDigest) return true;
    uint64_t now = 0;
    return !ContentDigest(now) || now != m_savedDigest;
}

long ProjectManager::ConvertProject() {
    VTRACE_SCOPE(kSource, L"ProjectManager::ConvertProject");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("ProjectManager::ConvertProject -> The Object is not initialized"));
    IProjectCatalogue& catalogue = Catalogue();
    if (catalogue.ConvertProductsProject() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::ConvertProject -> Calling to the method ConvertProductsProject"));
    if (catalogue.ConvertCategoriesProject() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ConvertProductsProject -> Calling to the method ConvertCategoriesProject"));
    IProjectWindow* window = GetProjectWindow();
    if (window && window->SetUpInterfaceForLoad() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ConvertProductsProject -> Calling to the method SetUpInterfaceForLoad"));
    VTRACE_RETURN(0);
}

long ProjectManager::GeneratePaths(const wxString& projectFile, wxString& companionFolder,
                                   wxString& imagesFolder) {
    VTRACE_SCOPE(kSource, L"ProjectManager::GeneratePaths");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("ProjectManager::GeneratePaths -> The Object is not initialized"));
    const wxString companion = CompanionFolderOf(projectFile);
    // Another user who may write the shop's folder may have put a link
    // there, leading to another shop's folder: a save would write and
    // remove that shop's files.
    const wxString foreignLink = ForeignLinkInShopFolder(projectFile);
    if (!foreignLink.empty()) {
        m_saveFailure = foreignLink;
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::GeneratePaths --> A folder of the shop is a link another user put there: ") +
                              companion);
    }
    if (!wxFileName::DirExists(companion) && !MakeFolder(companion)) {
        m_saveFailure = wxString::Format(_("The folder \"%s\" cannot be made: %s"), companion, safefile::ErrnoText());
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::GeneratePaths --> Failed when generating the path for files (_files)"));
    }
    const wxString images = ImagesFolderOf(projectFile);
    if (!wxFileName::DirExists(images) && !MakeFolder(images)) {
        m_saveFailure = wxString::Format(_("The folder \"%s\" cannot be made: %s"), images, safefile::ErrnoText());
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::GeneratePaths --> Failed when generating the path for images (_files/images)"));
    }
    companionFolder = companion;
    imagesFolder = images;
    VTRACE_RETURN(0);
}

long ProjectManager::SetProject(const StoreData& store) {
    VTRACE_SCOPE(kSource, L"ProjectManager::SetProject");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("ProjectManager::SetProject -> The Object is not initialized"));
    m_store = store;
    VTRACE_RETURN(0);
}

long ProjectManager::GetProject(StoreData& store) {
    // Called very often: only a failure is traced.
    if (!m_initialised) {
        VTRACE_LOG(kSource, L"ProjectManager::GetProject", TS_ERROR,
                   wxT("ProjectManager::GetProject -> The Object is not initialized"));
        return RESULT_NOT_INITIALIZED;
    }
    store = m_store;
    return 0;
}

long ProjectManager::GetActualCurrency(wxString& symbol) {
    VTRACE_SCOPE(kSource, L"ProjectManager::GetActualCurrency");
    symbol = GetCurrencySymbol(m_store.currency);
    VTRACE_RETURN(0);
}

}  // namespace vostrell
