// The project file (".vlo"): the shop record apart from what lives in the
// companion folder, the tax tables, the accepted cards, the next free ids and
// the view state, under "root" with the children "application" and "shop".
#include "project/ProjectManager.h"
#include "project/FreshIds.h"
#include "project/AutoSaveCopies.h"

#include "foundation/FileCopy.h"
#include "foundation/ImageHelpers.h"
#include "foundation/KryptoXml.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/KeptPictures.h"
#include "model/MainWindow.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "project/ProjectFolders.h"
#include "project/ProjectPictures.h"
#include "project/ProjectWindow.h"
#include "project/ProjectXml.h"
#include "project/SafeFile.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <set>

namespace vostrell {

using namespace projectxml;

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\ProjectManager";

// The change check's documents are read back at once and thrown away:
// written straight, with nothing waited for on the disk (a safe save's flush
// and renames cost the window its answers when the check runs often).
bool WriteScratchFile(const wxString& path, const std::function<bool(wxFile&)>& write, wxString& error) {
    wxLogNull quiet;
    wxFile file;
    if (!file.Create(path, true)) {
        error = wxT("Cannot write ") + path;
        return false;
    }
    const bool written = write(file);
    return file.Close() && written;
}

// The value of an element's first attribute; empty when it has none.
wxString FirstAttribute(const KryptoXmlNode* element) {
    const wxXmlAttribute* attribute = element->GetAttributes();
    return attribute ? attribute->GetValue() : wxString();
}

KryptoXmlNode* AppendRate(ChildWriter& parent, const wxString& name, const DecimalValue& rate) {
    ChildWriter cell(parent.Element(name));
    cell.Value(wxT("value"), RateValueText(rate));
    cell.Value(wxT("digits"), IntToString(rate.digits));
    return cell.Parent();
}

// A rate from the children "value" and "digits", in any order, starting at
// the zero rate.
DecimalValue ReadRate(const KryptoXmlNode* element) {
    DecimalValue rate = ZeroRate();
    for (KryptoXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        wxString text;
        if (!ValueText(child, text)) continue;
        if (child->GetName() == wxT("value"))
            rate.value = ReadRateValue(text);
        else if (child->GetName() == wxT("digits"))
            rate.digits = StringToLong(text);
    }
    return rate;
}

template <typename T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool ContainsRate(const std::vector<DecimalValue>& rates, const DecimalValue& rate) {
    for (const DecimalValue& r : rates)
        if (SameRate(r, rate)) return true;
    return false;
}

}  // namespace

// ---- Saving as one ------------------------------------------------------------------

void ProjectManager::BeginFileSave() {
    if (m_saveBatch) m_saveBatch->Abort();
    m_saveBatch = std::make_shared<SafeFileBatch>();
}

long ProjectManager::CommitFileSave() {
    VTRACE_SCOPE(kSource, L"ProjectManager::CommitFileSave");
    std::shared_ptr<SafeFileBatch> batch;
    batch.swap(m_saveBatch);
    wxString error;
    if (batch && !batch->Commit(error)) {
        NoteSaveFailure(*batch);
        VTRACE_RETURN_MSG(RESULT_FAILED, error);
    }
    VTRACE_RETURN(0);
}

bool ProjectManager::NoteSaveFailure(const SafeFileBatch& batch) {
    // The first failure is the one that stopped the save.
    if (m_saveFailure.empty() && !batch.FailedPath().empty())
        m_saveFailure = wxString::Format(_("\"%s\" cannot be written: %s"), batch.FailedPath(), batch.Reason());
    return false;
}

void ProjectManager::AbortFileSave() {
    if (m_saveBatch) m_saveBatch->Abort();
    m_saveBatch.reset();
}

bool ProjectManager::WriteProjectDocument(const KryptoXmlDoc& document, const wxString& path,
                                          wxString& error) {
    if (m_writingDigest)
        return WriteScratchFile(path, [&document](wxFile& out) { return WriteDocument(document, out); }, error);
    if (m_saveBatch) return m_saveBatch->Write(document, path, error) || NoteSaveFailure(*m_saveBatch);
    return SaveDocumentSafely(document, path, error);
}

bool ProjectManager::WriteProjectStream(const wxString& path, const std::function<bool(wxFile&)>& write,
                                        wxString& error) {
    if (m_writingDigest) return WriteScratchFile(path, write, error);
    if (m_saveBatch) return m_saveBatch->Write(path, write, error) || NoteSaveFailure(*m_saveBatch);
    return SaveDocumentSafely(path, write, error);
}

// ---- Writing ------------------------------------------------------------------------

long ProjectManager::SaveProjectFile(const wxString& projectFile, const wxString& imagesFolder,
                                     bool autoSave) {
    VTRACE_SCOPE(kSource, L"ProjectManager::SaveProjectFile");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("ProjectManager::SaveProjectFile -> The Object is not initialized"));

    wxFileName project(projectFile);
    project.MakeAbsolute();
    StoreData& store = m_store;

    // The logo: a copy in the images folder for a save; for an auto-save a
    // name in the copy's own pictures (a save may replace the shop's logo
    // file since), or its own path where there is nothing to carry.
    wxString logoText;
    if (store.logo.IsOk()) {
        if (autoSave) {
            logoText = store.logoFile;
            ImageData logo;
            logo.originalImagePath = store.logoFile;
            logo.isSet = true;
            wxString carried;
            if (!store.logoFile.empty() && CarryPicture(logo, -1, -1, -1, carried, wxT("logo")) && !carried.empty())
                logoText = wxString(autosave::kCompanion) + wxT("/") + autosave::kPicturesFolder + wxT("/") + carried;
        } else {
            // A logo file of the shop's own pictures folder is named as it
            // is: no save writes over one (an earlier save, a copy or
            // another run may name it), so it still holds what was read
            // from it. Any other logo gets a file of its own there, under a
            // name no other file has, written from the picture this run
            // shows (a JPEG written again would lose quality each time).
            wxString destination = store.logoFile;
            if (destination.empty() || !IsFileOfFolder(destination, imagesFolder) ||
                !wxFileName::FileExists(destination)) {
                wxString extension = wxFileName(store.logoFile).GetExt().Lower();
                if (extension != wxT("jpg") && extension != wxT("jpeg") && extension != wxT("png") &&
                    extension != wxT("bmp"))
                    extension = wxT("jpg");
                const wxString written = PlacingName(imagesFolder, extension);
                destination.clear();
                if (WritePicture(store.logo, written) && SyncFile(written)) {
                    destination = PlaceUnderFreeName(written, imagesFolder, wxT("logo"), extension);
                    if (!destination.empty()) m_placedThisSave.push_back(destination);
                    if (!destination.empty() && !SyncFolder(imagesFolder)) destination.clear();
                } else {
                    wxLogNull quiet;
                    if (wxFileName::FileExists(written)) wxRemoveFile(written);
                }
                if (destination.empty()) {
                    if (m_saveFailure.empty())
                        m_saveFailure = wxString::Format(_("The logo cannot be saved in \"%s\": %s"), imagesFolder,
                                                         safefile::ErrnoText());
                    VTRACE_RETURN_MSG(RESULT_FAILED, wxT("The logo could not be saved in ") + imagesFolder);
                }
            }
            store.logoFile = destination;
            wxFileName relative = wxFileName::DirName(imagesFolder);
            relative.MakeAbsolute();
            relative.MakeRelativeTo(project.GetPath());
            logoText = relative.GetPath(wxPATH_GET_SEPARATOR) + wxFileName(destination).GetFullName();
        }
    }

    KryptoXmlDoc document;
    KryptoXmlNode* root = StartProjectDocument(document);
    ChildWriter rootWriter(root);

    ChildWriter application(rootWriter.Element(wxT("application")));
    application.Value(wxT("name"), kProjectWindowTitle);
    application.Value(wxT("version"), GetVersionString(true));

    ChildWriter shop(rootWriter.Element(wxT("shop")));
    shop.Value(wxT("name"), FilterXmlChars(store.name));
    shop.Value(wxT("currency"), GetCurrencyCode(store.currency));
    shop.Value(wxT("weightunit"), store.weightUnit);
    shop.Value(wxT("navigate_stayonpage"), FlagText(store.navigateStayOnPage));

    ChildWriter header(shop.Element(wxT("header")));
    if (!logoText.empty()) header.Value(wxT("logo"), logoText);
    header.Value(wxT("keywords"), FilterXmlChars(store.keywords));
    header.Value(wxT("description"), FilterXmlChars(store.description));

    shop.Value(wxT("shoppageoption"), IntToString(store.shopPageOption));
    shop.Value(wxT("shoppagelistitems"), IntToString(store.shopPageListItems));
    if (store.shopPageListItems == 3)
        shop.Value(wxT("idcategoryitemlist"), IntToString(store.listedCategory));
    shop.Value(wxT("shoppagelistcategories"), IntToString(store.shopPageListCategories));
    shop.Value(wxT("categorypageoption"), IntToString(store.categoryPageOption));
    shop.Value(wxT("homepageoption"), IntToString(store.homePageOption));
    shop.CData(wxT("website"), store.website);
    shop.Value(wxT("staticpageshome"), FlagText(store.staticPagesHome));
    shop.CData(wxT("footer"), store.footer);
    shop.Value(wxT("style"), store.style);

    ChildWriter shipping(shop.Element(wxT("extrashippings")));
    shipping.Value(wxT("defaultname"), FilterXmlChars(store.defaultShippingName));
    shipping.Value(wxT("defaultshipamount"), MoneyText(store.defaultShipAmount));
    shipping.Value(wxT("defaultshipprod"), MoneyText(store.defaultShipProd));
    shipping.Value(wxT("defaulthandprod"), MoneyText(store.defaultHandProd));
    shipping.Value(wxT("forceshipping"), FlagText(store.forceShipping));
    for (const ExtraShipping& row : store.extraShippings) {
        ChildWriter extra(shipping.Element(wxT("extrashipping")));
        extra.Value(wxT("description"), FilterXmlChars(row.description));
        extra.Value(wxT("amount"), MoneyText(row.amount));
        extra.Value(wxT("type"), IntToString(row.type));
    }

    ChildWriter hosting(shop.Element(wxT("hostingprovider")));
    hosting.Value(wxT("name"), store.hostingProvider);
    ChildWriter texts(shop.Element(wxT("texts")));
    texts.Value(wxT("headertext"), FilterXmlChars(store.headerText));

    ChildWriter taxes(shop.Element(wxT("taxes")));
    for (const wxString& location : store.locations) {
        auto cells = store.taxes.find(location);
        if (cells == store.taxes.end()) {
            VTRACE_WRITE(TS_MESSAGE, wxT("Couldn't find this location in data grid") + location);
            continue;
        }
        KryptoXmlNode* locationNode = taxes.Element(wxT("location"));
        locationNode->AddAttribute(wxT("name"), StoredTaxName(location));
        ChildWriter locationWriter(locationNode);
        for (const auto& cell : cells->second) {
            KryptoXmlNode* category = AppendRate(locationWriter, wxT("category"), cell.second);
            category->AddAttribute(wxT("name"), StoredTaxName(cell.first));
        }
        auto shippingRate = store.shippingTaxes.find(location);
        if (shippingRate == store.shippingTaxes.end())
            shippingRate = store.shippingTaxes.emplace(location, ZeroRate()).first;
        AppendRate(locationWriter, wxT("shipping"), shippingRate->second);
    }
    // The category new products get (kept so that it survives a reload).
    shop.Value(wxT("defaultcategory"), StoredTaxName(store.defaultTaxCategory));
    // The location the live shop's cart starts with.
    shop.Value(wxT("defaultlocation"), StoredTaxName(store.CartLocation()));

    ChildWriter cards(shop.Element(wxT("creditcards")));
    for (const auto& card : store.creditCards)
        if (card.second.accepted) cards.Value(wxT("card"), IntToString(card.first));

    CProductManager* products = CProductManager::GetInstance();
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    int32_t productFreeId = 0, categoryFreeId = 0;
    if (products) products->GetNextFreeId(productFreeId);
    if (categories) categories->GetNextFreeId(categoryFreeId);
    shop.Value(wxT("productfreeid"), IntToString(productFreeId));
    shop.Value(wxT("categoryfreeid"), IntToString(categoryFreeId));
    IProjectWindow* window = GetProjectWindow();
    shop.Value(wxT("scrollbarposition"), IntToString(window ? window->GetItemListScrollPosition() : 0));

    ChildWriter productSelections(shop.Element(wxT("productsselections")));
    std::map<int32_t, CategoryData> allCategories;
    if (categories) categories->GetAllCategories(allCategories);
    for (const auto& category : allCategories) {
        std::vector<int32_t> selected;
        if (!products || products->GetSelectedProducts(category.first, selected) < 0 || selected.empty())
            continue;
        KryptoXmlNode* group = productSelections.Element(wxT("category"));
        group->AddAttribute(wxT("id"), IntToString(category.first));
        ChildWriter ids(group);
        for (int32_t id : selected) ids.Value(wxT("id"), IntToString(id));
    }
    ChildWriter categorySelections(shop.Element(wxT("categoriesselections")));
    std::set<int32_t> selectedCategories;
    if (categories) categories->GetCategoriesSelected(selectedCategories);
    for (int32_t id : selectedCategories) categorySelections.Value(wxT("category"), IntToString(id));

    int32_t pagePosition = -1, pageId = -1;
    CPagesManager* pages = CPagesManager::GetInstance();
    if (pages && pages->IsInitialized() && pages->GetSelectedPage(pagePosition, pageId) >= 0 &&
        pagePosition >= 0)
        shop.Value(wxT("selectedpage"), IntToString(pagePosition));

    wxString error;
    if (!WriteProjectDocument(document, project.GetFullPath(), error)) {
        VTRACE_WRITE(TS_ERROR, error);
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::SaveProjectFile() --> Failed when Saving the file docProject.Save()"));
    }
    VTRACE_RETURN(0);
}

// ---- Reading ------------------------------------------------------------------------

long ProjectManager::LoadProjectFile(const wxString& projectFile) {
    VTRACE_SCOPE(kSource, L"ProjectManager::LoadProjectFile");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("ProjectManager::LoadProjectFile -> The Object is not initialized"));

    KryptoXmlDoc document;
    document.LoadFile(projectFile, wxT("UTF-8"));
    KryptoXmlNode* root = document.GetRoot();
    if (!root)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::LoadProjectFile() --> Failed loading the project file: The root node is NULL "));
    if (root->GetName() != wxT("root"))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::LoadProjectFile() --> Failed loading the project file: The root node is not named root "));

    StoreData& store = m_store;
    KryptoXmlNode* shop = nullptr;
    for (KryptoXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (child->GetName() == wxT("application")) {
            for (KryptoXmlNode* value = child->GetChildren(); value; value = value->GetNext()) {
                if (value->GetName() == wxT("name"))
                    ValueText(value, store.applicationName);
                else if (value->GetName() == wxT("version"))
                    ValueText(value, store.applicationVersion);
            }
        } else if (child->GetName() == wxT("shop")) {
            shop = child;
        }
    }
    if (!shop)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::LoadProjectFile() --> Failed loading the project file: Thers is no shopinfo node"));

    wxFileName project(projectFile);
    project.MakeAbsolute();
    const wxString projectFolder = project.GetPath();

    CProductManager* products = CProductManager::GetInstance();
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    CPagesManager* pages = CPagesManager::GetInstance();
    IProjectWindow* window = GetProjectWindow();

    bool hasProductFreeId = false, hasCategoryFreeId = false, hasChosenLocation = false;
    wxString chosenLocation;
    int32_t productFreeId = 0, categoryFreeId = 0, scrollPosition = 0;

    for (KryptoXmlNode* child = shop->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        const wxString name = child->GetName();
        wxString text;
        const bool hasText = ValueText(child, text);

        if (name == wxT("name")) {
            if (hasText) store.name = text;
        } else if (name == wxT("weightunit")) {
            if (hasText) store.weightUnit = text;
        } else if (name == wxT("navigate_stayonpage")) {
            if (hasText) store.navigateStayOnPage = ReadFlag(text);
        } else if (name == wxT("header")) {
            for (KryptoXmlNode* value = child->GetChildren(); value; value = value->GetNext()) {
                wxString valueText;
                if (!ValueText(value, valueText)) continue;
                if (value->GetName() == wxT("logo")) {
                    // A copy's own absolute path stands as it is; a relative
                    // one (with "\" from Windows) is below the project file's
                    // folder, in the shop's own companion folder where that
                    // holds it.
                    const wxString stored = StoredPathToNative(valueText);
                    store.logoFile = IsAbsoluteStoredPath(valueText)
                                         ? stored
                                         : StoredPictureFile(stored, projectFolder,
                                                             wxFileName(CompanionFolderOf(projectFile)).GetFullName());
                    // An opened copy's link of the shop's own logo is that
                    // logo: saved over the shop, it stays the file it was.
                    if (!m_openingShopImages.empty() && IsFileOfFolder(store.logoFile, m_openingCopyPictures)) {
                        const wxString shopLogo =
                            JoinPath(m_openingShopImages, wxFileName(store.logoFile).GetFullName());
                        FileIdentity carried, shop;
                        if (WhyNotReadThroughLinks(shopLogo).empty() && IdentityOf(store.logoFile, carried) &&
                            IdentityOf(shopLogo, shop) && carried == shop)
                            store.logoFile = shopLogo;
                    }
                    wxLogNull quiet;
                    wxImage logo;
                    // Read as every picture is: never through another user's link.
                    const wxString logoSource = keptpictures::PictureFile(store.logoFile, wxString());
                    if (!logoSource.empty() && wxFileName::FileExists(logoSource) && logo.LoadFile(logoSource))
                        store.logo = logo;
                    else
                        VTRACE_WRITE(TS_WARNING, wxT("The logo could not be read: ") + store.logoFile);
                } else if (value->GetName() == wxT("keywords")) {
                    store.keywords = valueText;
                } else if (value->GetName() == wxT("description")) {
                    store.description = valueText;
                }
            }
        } else if (name == wxT("shoppageoption")) {
            if (hasText) store.shopPageOption = StringToLong(text);
        } else if (name == wxT("shoppagelistitems")) {
            if (hasText) store.shopPageListItems = StringToLong(text);
        } else if (name == wxT("idcategoryitemlist")) {
            if (hasText) store.listedCategory = StringToLong(text);
        } else if (name == wxT("shoppagelistcategories")) {
            if (hasText) store.shopPageListCategories = StringToLong(text);
        } else if (name == wxT("categorypageoption")) {
            if (hasText) store.categoryPageOption = StringToLong(text);
        } else if (name == wxT("homepageoption")) {
            if (hasText) store.homePageOption = StringToLong(text);
        } else if (name == wxT("website")) {
            if (hasText) {
                text.Trim(true);
                store.website = text;
            }
        } else if (name == wxT("staticpageshome")) {
            if (hasText) store.staticPagesHome = ReadFlag(text);
        } else if (name == wxT("footer")) {
            if (hasText) {
                text.Trim(true).Trim(false);
                store.footer = text;
            }
        } else if (name == wxT("style")) {
            // Kept also when the theme is not installed: the owner is told
            // and chooses another, and the shop never loses the name unseen.
            if (hasText) store.style = text;
        } else if (name == wxT("extrashippings")) {
            size_t rows = 0;
            for (KryptoXmlNode* value = child->GetChildren(); value && rows < 3; value = value->GetNext()) {
                const wxString valueName = value->GetName();
                if (valueName == wxT("extrashipping")) {
                    if (store.extraShippings.size() < 3) store.extraShippings.resize(3);
                    ExtraShipping& row = store.extraShippings[rows++];
                    for (KryptoXmlNode* field = value->GetChildren(); field; field = field->GetNext()) {
                        wxString fieldText;
                        if (!ValueText(field, fieldText)) continue;
                        if (field->GetName() == wxT("description"))
                            row.description = fieldText;
                        else if (field->GetName() == wxT("amount"))
                            row.amount = ReadMoney(fieldText);
                        else if (field->GetName() == wxT("type"))
                            row.type = StringToLong(fieldText);
                    }
                    continue;
                }
                wxString valueText;
                if (!ValueText(value, valueText)) continue;
                if (valueName == wxT("defaultname"))
                    store.defaultShippingName = valueText;
                else if (valueName == wxT("defaultshipamount"))
                    store.defaultShipAmount = ReadMoney(valueText);
                else if (valueName == wxT("defaultshipprod") || valueName == wxT("defaultamount"))
                    store.defaultShipProd = ReadMoney(valueText);
                else if (valueName == wxT("defaulthandprod"))
                    store.defaultHandProd = ReadMoney(valueText);
                else if (valueName == wxT("forceshipping"))
                    store.forceShipping = ReadFlag(valueText);
            }
        } else if (name == wxT("hostingprovider")) {
            if (KryptoXmlNode* provider = FindChild(child, wxT("name")))
                ValueText(provider, store.hostingProvider);
        } else if (name == wxT("texts")) {
            for (KryptoXmlNode* value = child->GetChildren(); value; value = value->GetNext()) {
                if (value->GetName() == wxT("headertext"))
                    ValueText(value, store.headerText);
                else if (value->GetName() == wxT("hometext"))
                    ValueText(value, store.homeText);
            }
        } else if (name == wxT("taxes")) {
            // The file's tables replace the new shop's whole tax model, so
            // its default location does not linger beside them.
            store.taxCategories.clear();
            store.taxRates.clear();
            store.taxes.clear();
            store.locations.clear();
            store.shippingTaxes.clear();
            // The untaxed category keeps one name whatever language the
            // shop was made in.
            const wxString none = kNoTaxCategory;
            for (KryptoXmlNode* entry = child->GetChildren(); entry; entry = entry->GetNext()) {
                if (entry->GetName() == wxT("location")) {
                    const wxString location = FirstAttribute(entry);
                    // A location keeps its place even without a category cell.
                    std::map<wxString, DecimalValue>& cells = store.taxes[location];
                    if (!Contains(store.locations, location)) store.locations.push_back(location);
                    for (KryptoXmlNode* cell = entry->GetChildren(); cell; cell = cell->GetNext()) {
                        if (cell->GetName() == wxT("category")) {
                            const DecimalValue rate = ReadRate(cell);
                            const wxString category = StoredTaxCategory(FirstAttribute(cell));
                            cells[category] = rate;
                            if (category != none && !Contains(store.taxCategories, category))
                                store.taxCategories.push_back(category);
                            if (rate.value != 0 && !ContainsRate(store.taxRates, rate))
                                store.taxRates.push_back(rate);
                        } else if (cell->GetName() == wxT("shipping")) {
                            store.shippingTaxes[location] = ReadRate(cell);
                        }
                    }
                } else if (entry->GetName() == wxT("tax")) {
                    DecimalValue rate = ZeroRate();
                    for (KryptoXmlNode* value = entry->GetChildren(); value; value = value->GetNext()) {
                        wxString valueText;
                        if (!ValueText(value, valueText)) continue;
                        if (value->GetName() == wxT("amount")) {
                            valueText.Replace(wxT(","), wxEmptyString);
                            valueText.Replace(wxT("."), wxEmptyString);
                            rate.value = StringToLong(valueText);
                        } else if (value->GetName() == wxT("description")) {
                            store.taxCategories.push_back(valueText);
                        }
                    }
                    store.legacyTaxAmounts.push_back(rate);
                }
            }
            store.taxCategories.push_back(none);
            store.taxRates.push_back(ZeroRate());
        } else if (name == wxT("defaultcategory")) {
            if (hasText) store.defaultTaxCategory = StoredTaxCategory(text);
        } else if (name == wxT("defaultlocation")) {
            if (hasText) {
                chosenLocation = text;
                hasChosenLocation = true;
            }
        } else if (name == wxT("creditcards")) {
            for (KryptoXmlNode* card = child->GetChildren(); card; card = card->GetNext()) {
                wxString number;
                if (card->GetName() == wxT("card") && ValueText(card, number))
                    store.creditCards[StringToLong(number)].accepted = true;
            }
        } else if (name == wxT("productfreeid")) {
            if (hasText) {
                productFreeId = StringToLong(text);
                hasProductFreeId = true;
            }
        } else if (name == wxT("categoryfreeid")) {
            if (hasText) {
                categoryFreeId = StringToLong(text);
                hasCategoryFreeId = true;
            }
        } else if (name == wxT("scrollbarposition")) {
            if (hasText) scrollPosition = StringToLong(text);
        } else if (name == wxT("productsselections")) {
            // Not restored: a loaded product is selected when its status says
            // so (the product manager does that as it takes the product).
        } else if (name == wxT("categoriesselections")) {
            for (KryptoXmlNode* group = child->GetChildren(); group; group = group->GetNext()) {
                wxString id;
                if (group->GetName() == wxT("category") && ValueText(group, id) && categories)
                    categories->AddSelectedCategory(StringToLong(id));
            }
        } else if (name == wxT("selectedpage")) {
            if (hasText && pages) {
                const int32_t position = StringToLong(text);
                if (pages->SetSelectedPage(position) >= 0 && window) window->SetSelectedStaticPage(position);
            }
        } else if (name == wxT("showstarredgroups")) {
            if (hasText) store.showStarredGroups = ReadFlag(text);
        }
    }

    // A shop saved before the cart's location could be chosen started its
    // cart at the first location of its list: it keeps that one.
    if (hasChosenLocation)
        store.defaultLocation = chosenLocation;
    else
        store.defaultLocation = store.locations.empty() ? wxString() : store.locations.front();

    // Ids handed out after the load never meet a loaded one.
    if (categories)
        categories->SetNextFreeId(std::max(hasCategoryFreeId ? categoryFreeId : 0, IdAfter(m_largestCategoryId)));
    if (products)
        products->SetNextFreeId(std::max(hasProductFreeId ? productFreeId : 0, IdAfter(m_largestProductId)));

    if (window) window->SetItemListScrollPosition(scrollPosition == -1 ? 0 : scrollPosition);
    if (CCore* core = CCore::GetInstance()) core->SetProductProperties();
    if (IMainWindow* frame = CCore::Frame()) frame->ShowProductDetail(-1, -1);
    VTRACE_RETURN(0);
}

}  // namespace vostrell
