#include "generator/WebManager.h"

#include "foundation/ProcessSpace.h"

#include "foundation/ResultCodes.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "generator/GeneratorWindow.h"
#include "model/Core.h"
#include "model/MainWindow.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"

#include <wx/filename.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\WebManager";

WebManager* g_webManager = nullptr;

// The program's own steps around the documents: WebManager's operations of
// those names, each handed the folders it works in.
class BuiltInStages : public IGenerationStages {
public:
    explicit BuiltInStages(WebManager& web) : m_web(web) {}
    long SaveStyles(const GenerationPaths& p) override { return m_web.SaveStyles(p.templatePath, p.basePath); }
    long GenerateHTMLFullShopFiles(const GenerationPaths& p) override {
        return m_web.GenerateHTMLFullShopFiles(p.basePath, p.dataRootPath, p.tempXMLPath, p.templatePath);
    }
    long GenerateHTMLProductFile(const GenerationPaths& p, int32_t categoryId, int32_t productId) override {
        return m_web.GenerateHTMLProductFile(p.tempXMLPath, p.basePath, p.dataRootPath, p.templatePath,
                                             categoryId, productId);
    }
    long GenerateServerFiles(const GenerationPaths& p) override {
        return m_web.GenerateServerFiles(p.templatePath, p.tempXMLPath, p.basePath, p.dataRootPath,
                                         p.imagesPath);
    }

private:
    WebManager& m_web;
};

// A folder exists (following links, as the owner's chosen folders may be).
bool FolderExists(const wxString& path) { return wxFileName::DirExists(path); }

// One level; mode before the umask.
bool MakeFolder(const wxString& path, mode_t mode) {
    return mkdir(path.fn_str(), mode) == 0 || (errno == EEXIST && FolderExists(path));
}

// A folder of the private chain: created 0700 when missing; an existing one
// must be a real folder (not a link) of this user, and is made 0700.
bool EnsurePrivateFolder(const wxString& path) {
    const wxCharBuffer name = path.fn_str();
    if (mkdir(name, 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    if (lstat(name, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    if ((st.st_mode & 07777) != 0700 && chmod(name, 0700) != 0) return false;
    return true;
}

// Erases everything inside the folder open at dirFd without following any
// link: links are deleted as links, sub-folders are opened relative to their
// parent with O_NOFOLLOW, so a link swapped in meanwhile is not entered.
// Entries that cannot be deleted are left.
void EraseInside(int dirFd) {
    const int listFd = dup(dirFd);
    if (listFd < 0) return;
    DIR* dir = fdopendir(listFd);
    if (!dir) {
        close(listFd);
        return;
    }
    std::vector<std::string> names;
    while (struct dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : names) {
        struct stat st;
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            const int sub = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                EraseInside(sub);
                close(sub);
            }
            unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
        } else {
            unlinkat(dirFd, name.c_str(), 0);
        }
    }
}

}  // namespace

IGeneratorWindow* GetGeneratorWindow() { return dynamic_cast<IGeneratorWindow*>(CCore::Frame()); }

bool IsCategoryToPublish(int32_t categoryId, const CategoryData& category) {
    CProductManager* products = CProductManager::GetInstance();
    int32_t total = 0, inGroup = 0;
    if (products->GetTotalNumProducts(total) >= 0 && total == 1 &&
        products->GetNumProducts(categoryId, inGroup) >= 0 && inGroup == 1)
        return true;
    if (!category.labelIsSet) return false;
    bool hasProducts = false;
    products->HasProductsToUpload(categoryId, hasProducts);
    return hasProducts;
}

// ---- Life cycle ------------------------------------------------------------

WebManager* WebManager::GetInstance() {
    if (!g_webManager) g_webManager = new (std::nothrow) WebManager();
    return g_webManager;
}

WebManager::WebManager() : m_builtInStages(new BuiltInStages(*this)) {}

WebManager::~WebManager() {
    CleanTemporaryFolder();
    if (g_webManager == this) g_webManager = nullptr;
}

long WebManager::Init() {
    VTRACE_SCOPE(kSource, L"WebManager::Init");
    CleanTemporaryFolder();
    initialised = true;
    // The sites of runs that crashed go at the start, not only at an exit
    // that may never come.
    EraseAbandonedRuns();
    syncPhase = 2;
    if (InitBrowsers() < 0) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't detect browsers."));
    VTRACE_RETURN(0);
}

long WebManager::CleanTemporaryFolder() {
    VTRACE_SCOPE(kSource, L"WebManager::CleanTemporaryFolder");
    if (initialised) {
        if (!m_generatorFolder.empty()) {
            EraseRecursiveDirectories(m_generatorFolder);
            rmdir(m_generatorFolder.fn_str());
            m_generatorFolder.clear();
        }
        // The sites and their pictures are gone with the folder.
        m_madePictures.clear();
        m_keptPictures = {};
        m_wholePreview.clear();
        EraseAbandonedRuns();
    }
    initialised = false;
    VTRACE_RETURN(0);
}

long WebManager::SetProject(const StoreData& store) {
    VTRACE_SCOPE(kSource, L"WebManager::SetProject");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SetProject -> The Object is not initialized"));
    shop = store;
    VTRACE_RETURN(0);
}

// Runs that ended without cleaning up (a crash, a kill) leave their sites
// behind: the folders "run-<run>" whose run has certainly ended go too
// (foundation/ProcessSpace.h). The folders of running programs, also of
// those in another process space or on another computer that shares this
// temporary folder (each renews its folder), and everything else stay.
void WebManager::EraseAbandonedRuns() {
    wxString temp = ConfigVLO::GetInstance()->GetTemporaryDirectory();
    if (temp.empty()) return;
    if (!temp.EndsWith(wxT("/"))) temp += wxT("/");
    const wxString own = temp + wxT("Vostrell");
    DIR* dir = opendir(own.fn_str());
    if (!dir) return;
    std::vector<wxString> abandoned;
    while (struct dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() <= 4 || name.compare(0, 4, "run-") != 0) continue;
        if (!processspace::RunOfFolderEnded(wxString::FromUTF8(name.c_str() + 4),
                                            own + wxT("/") + wxString::FromUTF8(name.c_str())))
            continue;
        abandoned.push_back(own + wxT("/") + wxString::FromUTF8(name.c_str()));
    }
    closedir(dir);
    for (const wxString& folder : abandoned) {
        struct stat st;
        if (lstat(folder.fn_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        EraseRecursiveDirectories(folder);
        rmdir(folder.fn_str());
    }
}

IGenerationStages& WebManager::Stages() { return m_stages ? *m_stages : *m_builtInStages; }

wxDateTime WebManager::Now() const { return m_clock ? m_clock() : wxDateTime::Now(); }

// ---- Folders ---------------------------------------------------------------

bool WebManager::EnsureGeneratorFolder(wxString& folder) {
    wxString temp = ConfigVLO::GetInstance()->GetTemporaryDirectory();
    if (temp.empty()) return false;
    if (!temp.EndsWith(wxT("/"))) temp += wxT("/");
    if (!FolderExists(temp) && !MakeFolder(temp, 0700)) return false;
    const wxString own = temp + wxT("Vostrell");
    if (!EnsurePrivateFolder(own)) return false;
    folder = own + wxT("/run-") + processspace::RunFolderName();
    if (!EnsurePrivateFolder(folder)) return false;
    // Runs of other computers that share the folder see this one go.
    processspace::KeepRenewing(folder);
    return true;
}

wxString WebManager::GetGeneratorFolder() {
    if (!initialised) return wxString();
    wxString folder;
    if (!EnsureGeneratorFolder(folder)) return wxString();
    m_generatorFolder = folder;
    return folder;
}

namespace {
// The folder of the sites generated in the program's own temporary folder:
// never shown to the owner, and handed to browsers and servers as a URL, so
// its name keeps to letters, digits and '_'.
wxString GeneratedSiteFolderName(const wxString& shopName) {
    wxString name = MakeIdentifier(ShopFileName(shopName));
    if (name.find_first_not_of(wxT("_")) == wxString::npos) name = wxT("New_Shop");
    return name;
}
}  // namespace

wxString WebManager::GetShopFolder(GenerationKind kind) {
    const wxString folder = GetGeneratorFolder();
    if (folder.empty()) return wxString();
    return folder + wxT("/") + GeneratedSiteFolderName(shop.name) +
           (kind == GENERATION_PREVIEW ? wxT("-html") : wxT("-server"));
}

long WebManager::GeneratePaths(const wxString& shopFolder, bool html, bool exportMode,
                               GenerationPaths& paths) {
    return GeneratePaths(shopFolder, html, exportMode, false, paths);
}

long WebManager::GeneratePaths(const wxString& shopFolder, bool html, bool exportMode, bool keepSite,
                               GenerationPaths& paths) {
    VTRACE_SCOPE(kSource, L"WebManager::GeneratePaths");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::GeneratePaths -> The Object is not initialized"));

    wxString generatorFolder;
    if (!EnsureGeneratorFolder(generatorFolder))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("WebManager::GeneratePaths --> Failed when generating the path for base (TempDir/Vostrell)"));
    m_generatorFolder = generatorFolder;
    if (shopFolder.empty() ||
        (!FolderExists(shopFolder) && !wxFileName::Mkdir(shopFolder, 0777, wxPATH_MKDIR_FULL)))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("WebManager::GeneratePaths --> Failed when generating the path for base (TempDir/Vostrell/'CurrentShop')"));

    wxString base;
    if (exportMode) {
        const wxString stem = shopFolder + wxT("/") + ShopFileName(shop.name) +
                              (html ? wxT("-html") : wxT("-server"));
        base = stem;
        // Earlier exports stay: the first free name is taken.
        for (int n = 1; wxFileName::Exists(base, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW); ++n)
            base = stem + wxString::Format(wxT("(%d)"), n);
    } else {
        base = shopFolder + wxT("/shop_files");
    }

    struct stat st;
    if (lstat(base.fn_str(), &st) != 0) {
        if (!MakeFolder(base, 0777))
            VTRACE_RETURN_MSG(RESULT_FAILED,
                              wxT("WebManager::GeneratePaths --> Failed when generating the path for base (TempDir/Vostrell/'CurrentShop'/shop_files)"));
    } else if (keepSite && S_ISDIR(st.st_mode)) {
        // One page made into the site as it stands: only what an earlier
        // run may have left of its documents goes.
        if (EraseRecursiveDirectories(base + wxT("/tempXML")) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed when erasing the basePath: ") + base);
    } else {
        // The pictures of the previous generation wait beside the site, to
        // be taken over by this one where their files did not change.
        const wxString images = base + wxT("/tbdata/images");
        const wxString kept = shopFolder + wxT("/kept-pictures");
        m_keptPictures = {};
        if (!exportMode) {
            EraseRecursiveDirectories(kept);
            rmdir(kept.fn_str());
            if (m_madePictures.count(images) && rename(images.fn_str(), kept.fn_str()) == 0)
                m_keptPictures = {images, kept};
        }
        if (m_wholePreview == base) m_wholePreview.clear();
        if (EraseRecursiveDirectories(base) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed when erasing the basePath: ") + base);
    }
    m_lastSite = base;

    paths.basePath = base;
    paths.tempXMLPath = base + wxT("/tempXML");
    paths.dataRootPath = base + wxT("/tbdata");
    paths.imagesPath = paths.dataRootPath + wxT("/images");
    paths.templatePath = paths.dataRootPath + wxT("/template");
    paths.dataPath = paths.dataRootPath + wxT("/data");

    const struct {
        const wxString* path;
        const wchar_t* text;
    } folders[] = {
        {&paths.tempXMLPath, L"WebManager::GeneratePaths --> Failed when generating the path for base (TempDir/Vostrell/'CurrentShop'/tempXML)"},
        {&paths.dataRootPath, L"WebManager::GeneratePaths --> Failed when generating the path for base (TempDir/Vostrell/'CurrentShop'/shop_files/tbdata)"},
        {&paths.imagesPath, L"WebManager::GeneratePaths --> Failed when generating the path for base (TempDir/Vostrell/'CurrentShop'/shop_files/tbdata/images)"},
        {&paths.templatePath, L"WebManager::GeneratePaths --> Failed when generating the path for base (TempDir/Vostrell/'CurrentShop'/shop_files/tbdata/template)"},
        {&paths.dataPath, L"WebManager::GeneratePaths --> Failed when generating the path for base (TempDir/Vostrell/'CurrentShop'/shop_files/tbdata/data)"},
    };
    for (const auto& folder : folders) {
        if (!MakeFolder(*folder.path, 0777)) VTRACE_RETURN_MSG(RESULT_FAILED, folder.text);
    }
    VTRACE_RETURN(0);
}

long WebManager::EraseRecursiveDirectories(const wxString& folder) {
    VTRACE_SCOPE(kSource, L"WebManager::EraseRecursiveDirectories");
    if (!initialised) VTRACE_RETURN(RESULT_NOT_INITIALIZED);
    const int fd = open(folder.fn_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        struct stat st;
        // A link in place of the folder would lead the erasure elsewhere.
        if (lstat(folder.fn_str(), &st) == 0 && S_ISLNK(st.st_mode))
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("A symbolic link is not erased through: ") + folder);
        VTRACE_RETURN(0);
    }
    EraseInside(fd);
    close(fd);
    VTRACE_RETURN(0);
}

// ---- The pipeline ----------------------------------------------------------

long WebManager::SaveShop(const wxString& shopFolder, bool html, bool exportMode, int32_t categoryId,
                          int32_t productId) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveShop");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveShop -> The Object is not initialized"));

    // One product's page of a preview goes into the preview site as it
    // stands, so that its links still lead to the other pages.
    const bool onePage = html && !exportMode && categoryId != -1 && productId != -1;
    m_generationFailure.clear();
    GenerationPaths paths;
    if (GeneratePaths(shopFolder, html, exportMode, onePage, paths) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::SaveShop() --> Failed when calling GeneratePaths"));
    if (Stages().SaveStyles(paths) < 0) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed when calling SaveStyles()"));
    if (SaveShopFile(paths.tempXMLPath, paths.imagesPath, paths.basePath, html) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::SaveShop() --> Failed when calling SaveShopFile()"));
    if (SaveProducts(paths.tempXMLPath, paths.imagesPath, paths.basePath, html, categoryId, productId) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::SaveShop() --> Failed when calling SaveProducts()"));
    if (SaveCategories(paths.tempXMLPath + wxT("/groups.xml")) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed when calling SaveCategories()"));
    if (SavePages(paths.tempXMLPath + wxT("/pages.xml"), html) < 0) VTRACE_RETURN(RESULT_FAILED);

    if (html) {
        if (categoryId == -1 || productId == -1) {
            if (Stages().GenerateHTMLFullShopFiles(paths) < 0)
                VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed when calling GenerateHTMLFiles()"));
        } else if (Stages().GenerateHTMLProductFile(paths, categoryId, productId) != 0) {
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed when calling GenerateHTMLProductFiles()"));
        }
    } else if (Stages().GenerateServerFiles(paths) < 0) {
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed when calling GenerateServerFiles()"));
    }

    if (EraseRecursiveDirectories(paths.tempXMLPath) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::SaveShop() --> Failed when erasing tempXML"));
    rmdir(paths.tempXMLPath.fn_str());
    VTRACE_RETURN(0);
}

}  // namespace vostrell
