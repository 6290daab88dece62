// The open project: the shop record, the tax tables and the predefined
// location lists, and the sequences that move the project between memory and
// its folder (new project, save, load, auto-save, completion of projects
// written by older versions, the choice of the project at start-up).
//
// A project is a project file F (".vlo") and, beside it, the companion
// folder named after F with "_files", holding "categories.xml",
// "products.xml", "pages.xml" and the folder "images". The auto-saved copy
// lives in "AutoSave_" + the shop's name as an identifier, beside F (in the
// temporary folder while the project has no path; beside the shop file it
// was made from while a copy is open), and holds "AutoSave.vlo"
// and "AutoSave_files" with the groups, products and pages; its pictures are
// named by where they are, not copied.
//
// Who holds the shop (the lock beside its file, other runs), which of its
// pictures may go, and the record of its auto-saved copies are the
// manager's ShopHolders' (ShopHolders.h): every sequence asks it.
//
// GUI thread only. The main frame is reached through the core facade
// (GetProjectWindow); the catalogue through IProjectCatalogue.
#pragma once

#include "foundation/FileCopy.h"
#include "foundation/MoneyHelpers.h"
#include "model/CatalogueRecords.h"
#include "model/CoreServices.h"
#include "model/StoreData.h"
#include "project/AutoSaveCopies.h"
#include "project/ProjectFiles.h"
#include "project/ShopHolders.h"
#include "project/ShopLock.h"

#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class wxFile;

namespace vostrell {

class IProjectCatalogue;
class KryptoXmlDoc;
class KryptoXmlNode;
namespace projectxml {
class SafeFileBatch;
}
class PictureLinker;
namespace xls {
class Book;
class Sheet;
}

typedef std::map<wxString, std::map<wxString, DecimalValue>> TaxTable;  // location -> category -> rate
typedef std::map<wxString, DecimalValue> ShippingTaxTable;             // location -> rate
typedef std::map<wxString, wxArrayString> LocationLists;               // list name -> locations

// A rate of value 0 with 4 decimals: every new cell of the tax tables gets
// it, and it always ends the shop's rate list.
DecimalValue ZeroRate();
// Rates are equal only when value and decimals are both equal.
bool SameRate(const DecimalValue& a, const DecimalValue& b);

// The program name that titles the main frame.
extern const wchar_t* const kProjectWindowTitle;

// The shop's name where the owner sees it (the window title): the default
// name of a new shop when the owner left the name empty or blank.
wxString ShopShownName(const wxString& shopName);
// The shop's name where a file or folder is named after it: the name as the
// owner wrote it, with only what a file name cannot hold replaced ('/', '\\',
// control characters; no leading '.' or '-'); the default name's when nothing
// of the name is left, so that no name starts with its suffix alone ("-html",
// ".vlo", "AutoSave_").
wxString ShopFileName(const wxString& shopName);

class ProjectManager : public IProjectManager, public IProjectFiles {
public:
    // The instance, created on the first call (not initialised).
    static ProjectManager* GetInstance();
    // The destructor clears the instance pointer, so GetInstance then
    // creates a fresh manager.
    ~ProjectManager() override;

    // Default shop record, payment settings, location lists. Sets the
    // initialised flag first, so a failed Init leaves it set.
    long Init() override;

    // At start-up: the project named by the first command-line argument when
    // that file exists, else (without arguments) the most recent project when
    // LoadLastShopEnabled is on, else a new shop. The first form reads the
    // running application's arguments; arguments[0] is the program.
    long LoadOrNewManagement();
    long LoadOrNewManagement(const wxArrayString& arguments);

    // Empties the model, the window and the undo history and starts a new
    // shop record; newShop names it "New Shop" and creates the default pages
    // (false: a load follows).
    long NewProject(bool newShop);
    long LoadProject(const wxString& projectFile);
    long SaveProject(const wxString& projectFile);
    // Why the last save failed, for the owner: the file or folder and the
    // system's words; empty when it did not fail on a file.
    const wxString& GetSaveFailure() const { return m_saveFailure; }
    // Why the last opening failed, for the owner (the folder and the reason;
    // empty when it did not fail on one), given once: it is forgotten then.
    wxString TakeLoadFailure();
    // The products of a shop file that its opening here left out, the shop
    // being full (kShopProductLimit): how many, and how many products the
    // file holds (inFile). An opened auto-saved copy holds none of the
    // products that the opening of its shop file left out: they count for
    // that shop file. 0 for any other file, after another shop was opened or
    // started, and once a save here replaced that file.
    int32_t ProductsLeftOutOf(const wxString& shopFile, int32_t* inFile = nullptr) const;
    // The products a shop's product file holds (0 when it cannot be read).
    static int32_t ProductsInFile(const wxString& productsFile);
    // Whether a shop is being read: the shop held meanwhile is half of it.
    bool IsLoading() const { return m_loading; }
    // Writes a separate copy of the whole shop beside the previous one and
    // puts it in place once complete; never changes the open project's
    // files, path or title. When the shop's folder cannot take the copy (a
    // removed stick, a full or read-only disk), the copy goes to the
    // settings folder's own place.
    long AutoSaveProject();
    // Brings the model up to the current rules (blank products, default
    // group) and sets the window up again.
    long ConvertProject();
    // Completes a project read from a file of an older version.
    long BackwardsProjectConsistency();
    // Companion folder and images folder of a project file, created (one
    // level each) when missing. A folder there that is a link another user
    // put in its place is neither followed nor made: the shop's files are
    // not read or written through it (GetSaveFailure says where).
    long GeneratePaths(const wxString& projectFile, wxString& companionFolder,
                       wxString& imagesFolder);

    long SetProject(const StoreData& store);
    long GetProject(StoreData& store);
    long GetActualCurrency(wxString& symbol);
    wxString GetWeightUnit() const { return m_store.weightUnit; }

    // The auto-save folder of the open project (with a final separator):
    // "AutoSave_" + the shop's name, or the first of "..._2", "..._3" ...
    // that holds no copy the shop did not write since it was created or
    // loaded (a kept copy of the same shop excepted), and is not the folder
    // of the copy open now.
    wxString GetAutoSaveFolder();
    // Removes the auto-saved copies made from the open shop since it was
    // created or loaded (it may have been renamed or saved elsewhere since),
    // and the copy it was opened from once it has been saved elsewhere: the
    // files the auto-save writes (and what a write of them cut off left),
    // then its folders when nothing else is left in them. For when the shop
    // was saved, or its owner chose not to save.
    // Never the copy `opening` (about to be opened) nor the shop's own file.
    void RemoveAutoSaveCopies(const wxString& opening = wxString());
    // The shop is left with its copies in place (the owner's standing
    // "Don't save", a close of a copy without saving): they are recorded as
    // kept, and so is an opened copy left unsaved, so that the start does not
    // offer them as a crash's and the shop's next copies take their folders
    // over.
    void KeepAutoSaveCopies();
    // A close nobody can wait for (the desktop session ends) that cannot
    // save the shop: its work goes into a copy beside the shop, or, where
    // that folder cannot be written, into the settings folder's own place
    // ("AutoSave" in it). The copy is recorded for the next start to tell
    // about. The copy's folder, empty when none could be written.
    wxString AutoSaveAtSessionEnd();
    // The copies the start is to offer: those of a run that ended without
    // closing its shop, and those a session's end could not save, each
    // settled whole first, newest first.
    std::vector<autosave::CopyRecord> CopiesToOffer();
    // A copy whose work is safe elsewhere or was given up: it stays where it
    // is, offered no more, and the same shop's next copies may take its
    // folder over.
    void KeepCopy(const wxString& folder);
    // A copy offered at this start, opened and then left for another one
    // before anything was done in it: it waits to be offered as before.
    void ReturnCopyToOffer(const autosave::CopyRecord& copy);
    // Whether the open shop is an auto-saved copy (opened from a copy's
    // folder), and the shop file it was made from (empty when unknown or
    // never saved).
    bool IsOpenShopACopy() const;
    const wxString& GetCopyOrigin() const { return m_holders.CopyOrigin(); }

    // The other runs of the program that had the open shop open (the shop
    // an open copy was made from) when it was opened or saved here; empty
    // when none.
    const std::vector<shoplock::Holder>& OtherRunsWithTheShop() const { return m_holders.OtherRuns(); }
    // The shop file this run holds for the open shop (the shop an open copy
    // was made from); empty for a shop never saved.
    wxString HeldShopFile() const { return m_holders.Shown(); }
    // Whether the shop file was saved by someone else (another run of the
    // program, another program) since this run opened or saved it: a save
    // here would replace that. `when` then tells when it was written.
    bool SavedElsewhereSince(const wxString& shopFile, time_t& when) const {
        return m_holders.SavedElsewhereSince(shopFile, when);
    }
    // The runs other than this one that have that shop open now.
    std::vector<shoplock::Holder> OtherRunsHolding(const wxString& shopFile) const {
        return ShopHolders::OthersHolding(shopFile);
    }
    // Whether the shop file is the one this run shows (the one an open copy
    // was made from).
    bool ShowsShop(const wxString& shopFile) const { return m_holders.IsShown(shopFile); }

    // Whether the shop differs from what was last saved, loaded or created
    // new. Compared as the shop's documents would be written, without what
    // only records where the owner looked (selections, the scroll position,
    // collapsed groups): a change undone again is no change. The check
    // writes those documents into a scratch folder once more at every save,
    // load and new shop, so it is kept only once the owner's window asks for
    // it (TrackChanges); until then, or when the documents could not be
    // written, every shop counts as changed.
    void TrackChanges(bool track) { m_trackChanges = track; }
    bool HasUnsavedChanges();
    // A digest of the shop as its documents would be written (what
    // HasUnsavedChanges compares); false when they cannot be written.
    bool ShopDigest(uint64_t& digest) { return ContentDigest(digest); }
    // HasUnsavedChanges for a digest the caller made (`known`: ShopDigest
    // could make it), so that one digest serves both questions.
    bool DiffersFromSaved(bool known, uint64_t digest) const {
        return !m_hasSavedDigest || !known || digest != m_savedDigest;
    }
    // The folder of the auto-saved copy this run wrote last (wherever it
    // went: beside the shop or in the settings folder's place).
    const wxString& LastAutoSavedCopy() const { return m_lastCopyFolder; }
    // Why that copy holds no picture of its own for some of the shop's
    // pictures (their way leads through a link another user put there: it
    // names them where the shop has them); empty when it holds every one.
    const wxString& LastCopyPicturesNotRead() const { return m_lastCopyNotRead; }
    // The shop as it is now is the one the owner has on disk (after a save,
    // a load or a new shop; also for callers that change the record in a
    // way the save itself implies).
    void MarkUnchanged();

    // Tax tables. The getters neither test the initialised flag nor trace.
    TaxTable GetTaxValues() const { return m_store.taxes; }
    std::vector<wxString> GetTaxCategories() const { return m_store.taxCategories; }
    std::vector<DecimalValue> GetTaxRates() const { return m_store.taxRates; }
    ShippingTaxTable GetShippingTaxValues() const { return m_store.shippingTaxes; }
    std::vector<wxString> GetLocations() const { return m_store.locations; }
    LocationLists GetLocationLists() const { return m_locationLists; }
    wxString GetDefaultCategoryName() const { return m_store.defaultTaxCategory; }

    long SetTaxValue(const wxString& location, const wxString& category, const DecimalValue& rate);
    long GetTaxValue(const wxString& location, const wxString& category, DecimalValue& rate);
    long SetShippingTaxValue(const wxString& location, const DecimalValue& rate);
    long GetShippingTaxValue(const wxString& location, DecimalValue& rate);
    long AddLocation(const wxString& name);
    long AddTaxRate(const DecimalValue& rate);
    long UpdateLocations(const std::vector<wxString>& locations);
    long UpdateTaxCategory(const std::vector<wxString>& categories);
    long SetDefaultCategoryName(const wxString& name);
    long UpdateTaxRates(const std::vector<DecimalValue>& rates);
    long RemoveTaxCategory(const wxString& name);
    long RemoveTaxRate(const DecimalValue& rate);
    // The "locations" data folder: every "*.txt" file is one list.
    long LoadLocationsFromFolder();
    long LoadLocationFile(const wxString& path);

    // The project's files (IProjectFiles).
    long SaveProjectFile(const wxString& projectFile, const wxString& imagesFolder,
                         bool autoSave) override;
    long LoadProjectFile(const wxString& projectFile) override;
    long SaveProducts(const wxString& companionFolder, bool autoSave) override;
    long SaveCategories(const wxString& categoriesFile) override;
    long SavePages(const wxString& pagesFile) override;
    long LoadCategories(const wxString& categoriesFile) override;
    long LoadPages(const wxString& pagesFile) override;

    // Saving all files of a project as one: between BeginFileSave and
    // CommitFileSave the writers leave their documents under temporary names
    // beside the files they replace; the commit puts them in place, so a save
    // that fails halfway (AbortFileSave) leaves the previous project whole.
    // Without an open save every writer replaces its own file at once, still
    // through a temporary name.
    void BeginFileSave();
    long CommitFileSave();
    void AbortFileSave();
    // Keeps the batch's failure as the save's for the owner; false.
    bool NoteSaveFailure(const projectxml::SafeFileBatch& batch);

    // The product file's parts (ProductFile.cpp).
    long SaveProductToNode(KryptoXmlNode* productNode, const ProductData& product,
                           int32_t productId, int32_t categoryId, const wxString& dataFolder,
                           bool autoSave);
    long SaveProductInformation(KryptoXmlNode* section, const ProductData& product);
    long SaveProductPricing(KryptoXmlNode* section, const ProductData& product);
    long SaveProductCharging(KryptoXmlNode* section, const ProductData& product);
    long SaveProductExtraOptions(KryptoXmlNode* section, const ProductData& product);
    long SaveProductQuantity(KryptoXmlNode* section, const ProductData& product);
    long SaveInternalInformation(KryptoXmlNode* section, const ProductData& product,
                                 int32_t productId, int32_t categoryId);
    long SaveImagesInformation(KryptoXmlNode* section, const ProductData& product,
                               int32_t productId, int32_t categoryId, const wxString& dataFolder,
                               bool autoSave);
    // Writes one picture file of the shop: destination names the folder
    // and the name wanted (its extension may change); the picture takes the
    // first free name like it (never one that is there), and destination
    // then names the file written.
    long SaveBitmap(const wxString& source, wxImage& image, wxString& destination);
    long LoadProducts(const wxString& productsFile, bool noCounts);
    long LoadProductInformation(const KryptoXmlNode* section, ProductData& product);
    long LoadProductPricing(const KryptoXmlNode* section, ProductData& product);
    long LoadProductCharging(const KryptoXmlNode* section, ProductData& product);
    long LoadProductExtraOptions(const KryptoXmlNode* section, ProductData& product);
    long LoadProductQuantity(const KryptoXmlNode* section, ProductData& product);
    long LoadInternalInformation(const KryptoXmlNode* section, ProductData& product,
                                 int32_t& productId, int32_t& categoryId);
    long LoadImagesInformation(const KryptoXmlNode* section, std::vector<ImageData>& images,
                               const wxString& baseFolder);
    long AdjustLoadedProduct(ProductData& product);

    // The whole open shop as an Excel 97-2003 workbook at path: the sheet
    // "Shop Header", one sheet per product group in display order and the
    // sheet "Static Pages", every cell a text cell. The file is written under
    // a temporary name and renamed, so a failed export leaves nothing under
    // path. -14999 when a sheet would need more rows than the format holds
    // (nothing is written then) or when the file cannot be written.
    long ExportToXLS(const wxString& path);
    // The workbook's parts (ProjectWorkbook.cpp). Each section writes at the
    // row counter and leaves it where the next section begins.
    long SaveShopHeaderXLS(xls::Book* book);
    long SaveShopApplicationXLS(xls::Sheet* sheet, int32_t& row);
    long SaveShopInternalXLS(xls::Sheet* sheet, int32_t& row);
    long SaveShopExtraShippingsXLS(xls::Sheet* sheet, int32_t& row);
    long SaveShopTaxesXLS(xls::Sheet* sheet, int32_t& row);
    long SaveShopCreditCardXLS(xls::Sheet* sheet, int32_t& row);
    long SaveCategoriesXLS(xls::Book* book);
    long SaveCategoryInformationXLS(xls::Sheet* sheet, int32_t categoryId, int32_t& row);
    long SaveCategoryProductsXLS(xls::Sheet* sheet, int32_t categoryId, int32_t& row);
    long SaveProductInformationXLS(xls::Sheet* sheet, const ProductData& product, int32_t& row);
    long SaveProductPricingXLS(xls::Sheet* sheet, const ProductData& product, int32_t& row);
    long SaveProductChargingXLS(xls::Sheet* sheet, const ProductData& product, int32_t& row);
    long SaveProductExtraOptionsXLS(xls::Sheet* sheet, const ProductData& product, int32_t& row);
    long SaveProductQuantityXLS(xls::Sheet* sheet, const ProductData& product, int32_t& row);
    long SaveProductInternalXLS(xls::Sheet* sheet, const ProductData& product, int32_t categoryId,
                                int32_t& row);
    long SaveImagesXLS(xls::Sheet* sheet, const ProductData& product, int32_t& row);
    long SaveStaticPagesXLS(xls::Book* book);

    // Other readers and writers of the files, or null for the manager's own.
    // Not owned.
    void SetFileHandlers(IProjectFiles* files) { m_files = files; }
    // Another catalogue, or null for the model's managers. Not owned.
    void SetCatalogue(IProjectCatalogue* catalogue) { m_catalogue = catalogue; }

    bool IsInitialized() const { return m_initialised; }
    int32_t GetLargestProductId() const { return m_largestProductId; }
    int32_t GetLargestCategoryId() const { return m_largestCategoryId; }

private:
    ProjectManager();
    ProjectManager(const ProjectManager&) = delete;
    ProjectManager& operator=(const ProjectManager&) = delete;

    IProjectFiles& Files() { return m_files ? *m_files : *this; }
    IProjectCatalogue& Catalogue();
    // The payment settings into the shop record; false when they cannot be
    // read. allFields false takes the currency only.
    bool ReadPayPalSettings(bool allFields);
    void RebuildLegacyTaxes();
    // Writes a document of the project through the open save, or at once.
    bool WriteProjectDocument(const KryptoXmlDoc& document, const wxString& path, wxString& error);
    // The same with the content written by write, for documents written
    // piece by piece.
    bool WriteProjectStream(const wxString& path, const std::function<bool(wxFile&)>& write, wxString& error);
    void CompleteLegacyCatalogue();
    // A digest of the shop's documents without their view state; false
    // when they could not be written.
    bool ContentDigest(uint64_t& digest);

    StoreData m_store;
    // The shop file whose products the last opening did not all take, and
    // the counts (ProductsLeftOutOf).
    struct LeftOutProducts {
        wxString file;
        int32_t count = 0;
        int32_t inFile = 0;
    } m_leftOut;
    // The same for the shop file an opened copy was made from: the products
    // of that file past the limit, which no copy of it holds.
    LeftOutProducts m_originLeftOut;
    bool m_loading = false;
    int32_t m_largestProductId = 0;
    int32_t m_largestCategoryId = 0;
    LocationLists m_locationLists;
    bool m_initialised = false;

    IProjectFiles* m_files = nullptr;
    IProjectCatalogue* m_catalogue = nullptr;
    std::unique_ptr<IProjectCatalogue> m_modelCatalogue;
    // The documents of the save in progress (BeginFileSave), else null.
    std::shared_ptr<projectxml::SafeFileBatch> m_saveBatch;
    wxString m_saveFailure;
    wxString m_loadFailure;
    // The digest of the shop as last saved, loaded or created.
    bool m_trackChanges = false;
    bool m_hasSavedDigest = false;
    uint64_t m_savedDigest = 0;
    // Writing for the digest: no progress is shown.
    bool m_writingDigest = false;
    // Where the copies go instead of beside the shop (while the shop's folder
    // cannot be written); empty: beside the shop.
    wxString m_autoSaveBase;
    // The folder of the last copy written whole.
    wxString m_lastCopyFolder;
    // Why pictures were not read into the copy being written, and into the
    // last copy written whole (LastCopyPicturesNotRead).
    wxString m_copyNotRead, m_lastCopyNotRead;
    // The last copy's files were all written (a failure after it was in the
    // switch, which the next settling finishes).
    bool m_copyWhole = false;
    // One copy into GetAutoSaveFolder(): AutoSaveProject without its second
    // place.
    long WriteAutoSavedCopy();
    // The shop file this shop's copies are made from.
    wxString CopyOrigin() const;
    // Whether the picture file lies in the shop's own pictures folder (that
    // of the shop file the open shop, or the open copy, was made from).
    bool IsShopPicture(const wxString& path) const;

    // ---- The pictures of a save -------------------------------------------
    // Whether a picture was written by the products being saved.
    bool m_placedPictures = false;
    // The files the save under way placed in the shop's images folder (the
    // logo and product pictures it wrote under free names).
    std::vector<wxString> m_placedThisSave;
    // Records the files this save placed as the program's (PictureRecord.h),
    // with `adopted`, the names of a shop an earlier version saved that are
    // taken as the program's; makes the folder's record when it has none.
    void RecordPlacedPictures(const wxString& imagesFolder, const std::vector<wxString>& adopted);
    // The product pictures of the images folder that the shop's product file
    // on disk names under a name the program gives them: for a shop saved
    // by an earlier version (no record), the pictures taken as the
    // program's own.
    static std::vector<wxString> PicturesToAdopt(const wxString& projectFile, const wxString& companion,
                                                 const wxString& imagesFolder);
    // The files the saves of this run wrote for pictures added in this run
    // (the kept copy they were read from -> the file and which file it is),
    // so that a picture given back by Redo is not written once more.
    std::map<wxString, std::pair<wxString, FileIdentity>> m_placedKeptCopies;
    bool PlacedBefore(const wxString& keptCopy, const wxString& imagesFolder, wxString& placedAt) const;
    // Removes the pictures of the shop's folder that nothing names any more:
    // not the saved shop, not the catalogue or a step of this run's undo
    // history, not an auto-saved copy, and not another run that has the
    // shop open (nothing is removed while one does).
    void RemoveUnnamedPictures(const wxString& shopFile);

    // ---- The pictures of the auto-saved copies ----------------------------
    // Each picture a copy names has a name in the copy's "pictures" folder:
    // a hard link of the picture's file (a copy where the file system has
    // none). The copy that takes the place of one this run wrote takes that
    // one's pictures folder over, so that only pictures new since then get
    // a name.
    struct CarriedPictures {
        wxString folder;           // the copy's folder
        wxString target;           // the pictures folder new names go into
        wxString shopImages;       // the shop's own pictures folder
        FileIdentity folderFile;   // the pictures folder as this run left it
        struct FileKey {
            size_t operator()(const std::pair<dev_t, ino_t>& file) const {
                return std::hash<unsigned long long>()(static_cast<unsigned long long>(file.second) * 31u +
                                                       static_cast<unsigned long long>(file.first));
            }
        };
        std::unordered_map<wxString, FileIdentity, wxStringHash, wxStringEqual> names;
        std::unordered_map<std::pair<dev_t, ino_t>, wxString, FileKey> byFile;
        // The names the copy being written names.
        std::unordered_set<wxString, wxStringHash, wxStringEqual> used;
        // The names of the shop's files, by the file's path (a first copy's
        // until the linker tells which file each is): a picture whose way
        // leads through another user's link later keeps the name it had.
        std::unordered_map<wxString, wxString, wxStringHash, wxStringEqual> byPath;
        bool added = false;
    };
    CarriedPictures m_carry;
    // The pictures of the copy written before, while a copy elsewhere is
    // being tried: one that fails leaves them for the next copy there.
    CarriedPictures m_carryBefore;
    // The names a first copy gives, on a thread of their own while the
    // copy's documents are written (null otherwise).
    std::unique_ptr<PictureLinker> m_linker;
    // Files an auto-saved copy took a link of that no save of this run
    // wrote and that are synced already.
    std::set<wxString> m_syncedSources;
    bool PrepareCarry(const wxString& folder, const wxString& writingCompanion);
    // `name`: the picture's name in the copy, empty when the copy names it
    // by its path (nothing to carry). A picture of no product slot (the
    // logo) is named `otherName` when it is not a file of the shop's folder.
    bool CarryPicture(const ImageData& image, int slot, int32_t categoryId, int32_t productId, wxString& name,
                      const wxString& otherName = wxString());
    void FinishCarry(const wxString& folder);
    // The pictures a copy being opened holds: the shop's own file when the
    // copy's name is a link of it, else a copy of this run's own, so that
    // nothing the shop shows depends on the copy's folder.
    wxString m_openingCopyPictures;
    // The name of the companion folder whose product file is being read:
    // the shop's own pictures are read from it.
    wxString m_readingCompanion;
    wxString m_openingShopImages;
    void ResolveCarriedPicture(ImageData& image) const;

    // ---- Other runs with the same shop ------------------------------------
    ShopHolders m_holders;
};

}  // namespace vostrell
