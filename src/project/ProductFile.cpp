// The product file "products.xml": one "product" element per filled-in
// product, in group order and each group's product order, with its sections
// "information", "pricing", "charging", "extraoptions", "quantity",
// "internal" and "images"; and the copies of the product pictures in the
// companion folder's "images" folder.
#include "project/ProjectManager.h"
#include "project/FreshIds.h"

#include "foundation/FileCopy.h"
#include "foundation/ImageHelpers.h"
#include "foundation/KryptoXml.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/KeptPictures.h"
#include "model/MainWindow.h"
#include "model/ProductManager.h"
#include "project/AutoSaveCopies.h"
#include "project/PictureRecord.h"
#include "project/ProgressPace.h"
#include "project/ProjectFolders.h"
#include "project/ProjectPictures.h"
#include "project/ProjectWindow.h"
#include "project/ProjectXml.h"
#include "project/SafeFile.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <list>
#include <set>
#include <string>
#include <memory>
#include <utility>

namespace vostrell {

using namespace projectxml;

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\ProjectManager";

#define PF_SCOPE(name) VTRACE_SCOPE(kSource, L"ProjectManager::" name)
#define PF_REQUIRE_INIT(name)                                                                  \
    if (!m_initialised)                                                                        \
    VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,                                                  \
                      wxT("ProjectManager::") wxT(name) wxT(" -> The Object is not initialized"))

const int kMaxPictureWidth = 640;
const int kMaxPictureHeight = 480;

// The name a picture copy is stored under: GIF, TIFF and ".jpeg" pictures
// become ".jpg" files, others keep the name given.
wxString StoredCopyName(const wxString& destination) {
    const wxFileName name(destination);
    const wxString lower = name.GetExt().Lower();
    if (lower == wxT("gif") || lower == wxT("tiff") || lower == wxT("jpeg"))
        return name.GetPathWithSep() + name.GetName() + wxT(".jpg");
    return destination;
}

// The text a stored "full" path stands for on this system: a path of this
// system or a drive path as it is, a relative one below the base folder
// (the shop's own file for one that names another shop's companion folder,
// given the shop's own companion folder's name: StoredPictureFile).
wxString PathFromFile(const wxString& stored, const wxString& baseFolder,
                      const wxString& companionName = wxString()) {
    if (stored.length() >= 2 && stored[1] == wxT(':')) return stored;  // a Windows drive
    const wxString native = StoredPathToNative(stored);
    if (IsAbsoluteStoredPath(native)) return native;
    return StoredPictureFile(native, baseFolder, companionName);
}

// The text of an XML element as written: the five entities the writer uses
// turned back.
wxString Unescaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        static const std::pair<const char*, char> entities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        bool known = false;
        for (const auto& entity : entities) {
            const size_t length = std::strlen(entity.first);
            if (text.compare(i, length, entity.first) == 0) {
                out += entity.second;
                i += length - 1;
                known = true;
                break;
            }
        }
        if (!known) out += '&';
    }
    return wxString::FromUTF8(out.data(), out.size());
}

}  // namespace

void PicturePathsOfFile(const wxString& productsFile, const wxString& baseFolder, const wxString& folderName,
                        std::vector<wxString>& paths, const std::string& element) {
    std::ifstream in(productsFile.fn_str(), std::ios::binary);
    if (!in) return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // As written in the file's text, or as it is.
    wxString escaped = folderName;
    escaped.Replace(wxT("&"), wxT("&amp;"));
    escaped.Replace(wxT("<"), wxT("&lt;"));
    escaped.Replace(wxT(">"), wxT("&gt;"));
    const wxScopedCharBuffer plain = folderName.utf8_str();
    const wxScopedCharBuffer written = escaped.utf8_str();
    if (bytes.find(plain.data(), 0, plain.length()) == std::string::npos &&
        bytes.find(written.data(), 0, written.length()) == std::string::npos)
        return;
    const std::string open = "<" + element + ">", close = "</" + element + ">";
    for (size_t at = bytes.find(open); at != std::string::npos; at = bytes.find(open, at)) {
        at += open.size();
        const size_t end = bytes.find(close, at);
        if (end == std::string::npos) break;
        const wxString text = Unescaped(bytes.substr(at, end - at));
        if (!text.empty()) paths.push_back(PathFromFile(text, baseFolder));
        at = end + close.size();
    }
}

// ---- Writing ------------------------------------------------------------------------

long ProjectManager::SaveProducts(const wxString& companionFolder, bool autoSave) {
    PF_SCOPE(L"SaveProducts");
    PF_REQUIRE_INIT("SaveProducts");

    CProductManager* products = CProductManager::GetInstance();
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    ProductsOrder productOrder;
    std::list<int32_t> groupOrder;
    if (products) products->GetProductsOrder(productOrder);
    if (categories) categories->GetCategoriesOrder(groupOrder);

    // Each product's element is written as soon as it is built and freed
    // again: a large shop's file never exists as one tree in memory.
    IProjectWindow* window = m_writingDigest ? nullptr : GetProjectWindow();
    auto writeProducts = [&](wxFile& file) {
        StreamedDocument document(file, wxT("root"));
        ProductData product;
        // The window stays drawn and the progress moves while the products
        // are written, at a pace the eye can follow.
        ProgressPace progress([window](int steps, const wxString& message) {
            if (!window) return;
            window->UpdateNow();
            window->RefreshPulse(steps, message);
        });
        for (int32_t categoryId : groupOrder) {
            auto group = productOrder.find(categoryId);
            if (group == productOrder.end()) continue;
            for (int32_t productId : group->second) {
                if (products->GetProduct(categoryId, productId, product) < 0) continue;
                // Never filled in: not stored.
                if (product.status == PRODUCT_STATUS_EMPTY ||
                    (product.status == PRODUCT_STATUS_ACTIVE && product.previousStatus == PRODUCT_STATUS_EMPTY))
                    continue;
                if (window) progress.Step(_("Saving Product: ") + product.mainHeader);
                KryptoXmlNode element(wxXML_ELEMENT_NODE, wxT("product"));
                if (SaveProductToNode(&element, product, productId, categoryId, companionFolder, autoSave) < 0)
                    return false;
                document.Append(element);
            }
        }
        progress.Finish();
        return document.Finish();
    };

    wxString error;
    m_placedPictures = false;
    const bool written = WriteProjectStream(JoinPath(companionFolder, wxT("products.xml")), writeProducts, error);
    // The pictures' names are on disk before the file that names them.
    if (m_placedPictures) SyncFolder(ImagesFolderOfCompanion(companionFolder));
    if (!written) VTRACE_RETURN_MSG(RESULT_FAILED, error);
    VTRACE_RETURN(0);
}

long ProjectManager::SaveProductToNode(KryptoXmlNode* productNode, const ProductData& product,
                                       int32_t productId, int32_t categoryId,
                                       const wxString& dataFolder, bool autoSave) {
    PF_SCOPE(L"SaveProductToNode");
    PF_REQUIRE_INIT("SaveProductToNode");
    if (!productNode) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    ChildWriter sections(productNode);
    SaveProductInformation(sections.Element(wxT("information")), product);
    SaveProductPricing(sections.Element(wxT("pricing")), product);
    SaveProductCharging(sections.Element(wxT("charging")), product);
    SaveProductExtraOptions(sections.Element(wxT("extraoptions")), product);
    SaveProductQuantity(sections.Element(wxT("quantity")), product);
    SaveInternalInformation(sections.Element(wxT("internal")), product, productId, categoryId);
    // A picture that cannot be placed fails the product, and the save.
    const long images = SaveImagesInformation(sections.Element(wxT("images")), product, productId, categoryId,
                                              dataFolder, autoSave);
    if (images < 0) VTRACE_RETURN_MSG(images, wxT("The product's pictures could not be saved"));
    VTRACE_RETURN(0);
}

long ProjectManager::SaveProductInformation(KryptoXmlNode* section, const ProductData& product) {
    PF_SCOPE(L"SaveProductInformation");
    PF_REQUIRE_INIT("SaveProductInformation");
    if (!section) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    section->SetName(wxT("information"));
    ChildWriter values(section);
    // A title or short description the owner never set is stored empty:
    // the placeholder shown for it belongs to the language of the run, and
    // the flags below say that it is not set.
    values.Value(wxT("title"), product.mainHeaderIsSet ? FilterXmlChars(product.mainHeader) : wxString());
    values.Value(wxT("shortdescription"),
                 product.secondaryHeaderIsSet ? FilterXmlChars(product.secondaryHeader) : wxString());
    values.CData(wxT("longdescription"), FilterXmlChars(product.fullDescription));
    values.Value(wxT("weight"), MoneyText(product.weight));
    values.Value(wxT("weightunits"), product.weightUnits);
    values.Value(wxT("isstarred"), FlagText((product.flags & PRODUCT_FLAG_STAR) != 0));
    values.Value(wxT("metakeywords"), FilterXmlChars(product.metaKeywords));
    values.Value(wxT("metadescription"), FilterXmlChars(product.metaDescription));
    values.Value(wxT("isuploaded"), FlagText((product.flags & PRODUCT_FLAG_UPLOAD) != 0));
    values.Value(wxT("refcode"), product.refCode);
    VTRACE_RETURN(0);
}

long ProjectManager::SaveProductPricing(KryptoXmlNode* section, const ProductData& product) {
    PF_SCOPE(L"SaveProductPricing");
    PF_REQUIRE_INIT("SaveProductPricing");
    if (!section) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    section->SetName(wxT("pricing"));
    ChildWriter values(section);
    values.Value(wxT("retailprice"), MoneyText(product.price));
    values.Value(wxT("yourprice"), MoneyText(product.yourPrice));
    values.Value(wxT("discount"), MoneyText(product.discount));
    values.Value(wxT("applypercent"), FlagText(product.applyAsPercent));
    VTRACE_RETURN(0);
}

long ProjectManager::SaveProductCharging(KryptoXmlNode* section, const ProductData& product) {
    PF_SCOPE(L"SaveProductCharging");
    PF_REQUIRE_INIT("SaveProductCharging");
    if (!section) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    section->SetName(wxT("charging"));
    ChildWriter values(section);
    values.Value(wxT("tax"), StoredTaxName(product.tax));
    values.Value(wxT("shipping"), MoneyText(product.shipping));
    values.Value(wxT("defaultshipping"), FlagText(product.defaultShipping));
    values.Value(wxT("handling"), MoneyText(product.handling));
    VTRACE_RETURN(0);
}

long ProjectManager::SaveProductExtraOptions(KryptoXmlNode* section, const ProductData& product) {
    PF_SCOPE(L"SaveProductExtraOptions");
    PF_REQUIRE_INIT("SaveProductExtraOptions");
    if (!section) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    section->SetName(wxT("extraoptions"));
    ChildWriter values(section);
    values.Value(wxT("option1"), FilterXmlChars(product.option1));
    for (const wxString& item : product.option1List) values.Value(wxT("option1item"), FilterXmlChars(item));
    values.Value(wxT("option2"), FilterXmlChars(product.option2));
    for (const wxString& item : product.option2List) values.Value(wxT("option2item"), FilterXmlChars(item));
    VTRACE_RETURN(0);
}

long ProjectManager::SaveProductQuantity(KryptoXmlNode* section, const ProductData& product) {
    PF_SCOPE(L"SaveProductQuantity");
    PF_REQUIRE_INIT("SaveProductQuantity");
    if (!section) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    section->SetName(wxT("quantity"));
    ChildWriter values(section);
    values.Value(wxT("typequantity"), QuantityTypeToString(product.typeQuantity));
    values.Value(wxT("defaultquantity"), IntToString(product.defaultQuantity));
    values.Value(wxT("minrangequantity"), IntToString(product.minRangeQuantity));
    values.Value(wxT("maxrangequantity"), IntToString(product.maxRangeQuantity));
    VTRACE_RETURN(0);
}

long ProjectManager::SaveInternalInformation(KryptoXmlNode* section, const ProductData& product,
                                             int32_t productId, int32_t categoryId) {
    PF_SCOPE(L"SaveInternalInformation");
    PF_REQUIRE_INIT("SaveInternalInformation");
    if (!section) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    section->SetName(wxT("internal"));
    ChildWriter values(section);
    values.Value(wxT("id"), IntToString(productId));
    values.Value(wxT("status"), ProductStatusToString(product.status));
    values.Value(wxT("catid"), IntToString(categoryId));
    values.Value(wxT("anyfieldnotdefault"), FlagText(product.anyFieldNotDefault));
    values.Value(wxT("mainheaderisset"), FlagText(product.mainHeaderIsSet));
    values.Value(wxT("secondaryheaderisset"), FlagText(product.secondaryHeaderIsSet));
    values.Value(wxT("priceisset"), FlagText(product.priceIsSet));
    values.Value(wxT("prevstatus"), ProductStatusToString(product.previousStatus));
    VTRACE_RETURN(0);
}

long ProjectManager::SaveImagesInformation(KryptoXmlNode* section, const ProductData& product,
                                           int32_t productId, int32_t categoryId,
                                           const wxString& dataFolder, bool autoSave) {
    PF_SCOPE(L"SaveImagesInformation");
    PF_REQUIRE_INIT("SaveImagesInformation");
    if (!section) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    section->SetName(wxT("images"));
    ChildWriter slots(section);
    CProductManager* products = CProductManager::GetInstance();

    wxFileName dataFolderName = wxFileName::DirName(dataFolder);
    const wxString dataFolderLast = dataFolderName.GetDirCount() > 0 ? dataFolderName.GetDirs().Last() : wxString();
    const wxString imagesFolder = ImagesFolderOfCompanion(dataFolder);

    std::vector<std::pair<int, wxString>> placedCopies;  // slot, its copy
    const int slotCount = std::min<int>(PRODUCT_IMAGE_SLOTS, static_cast<int>(product.images.size()));
    for (int slot = 0; slot < slotCount; ++slot) {
        const ImageData& image = product.images[slot];
        wxString full;
        if (autoSave && m_writingDigest) {
            // The check for changes: a picture added again from the same
            // file is another picture.
            full = image.originalImagePath;
            if (!image.keptCopy.empty()) full += wxT("|") + image.keptCopy;
        } else if (autoSave) {
            // The copy is whole by itself and holds each picture as it is
            // now, whatever a later save or another run does to the shop's
            // files: every picture has a name in the copy's own folder.
            full = image.originalImagePath;
            if (image.isSet && !image.originalImagePath.empty()) {
                wxString carried;
                if (!CarryPicture(image, slot, categoryId, productId, carried))
                    VTRACE_RETURN_MSG(RESULT_FAILED,
                                      wxT("The picture could not be carried into the copy: ") + image.originalImagePath);
                if (!carried.empty())
                    full = dataFolderLast + wxT("/") + autosave::kPicturesFolder + wxT("/") + carried;
            }
        } else {
            if (image.originalImagePath.empty()) continue;  // an empty slot is left out
            const wxString source = image.originalImagePath;
            // The picture as it was read when the owner added it: its file
            // may have moved or changed since.
            wxString refused;
            const wxString readFrom = keptpictures::PictureFile(image, &refused);
            const bool hasKept = !image.keptCopy.empty() && readFrom == image.keptCopy;
            wxString placedAt;
            bool readable = true;
            long placed = 0;
            if (!hasKept && IsFileOfFolder(source, imagesFolder) && wxFileName::FileExists(source)) {
                // The shop's own file: named as it is, nothing written.
                placedAt = source;
            } else if (!refused.empty()) {
                // Its way leads through a link another user put there: what
                // is there is not the shop's picture. The save stops and says
                // so; the files it would replace stay as they are.
                m_saveFailure = wxString::Format(_("The picture \"%s\" of the product \"%s\" is not read."), source,
                                                 product.mainHeader) +
                                wxT(" ") + refused;
                VTRACE_RETURN_MSG(RESULT_FAILED, m_saveFailure);
            } else if (!hasKept || !PlacedBefore(image.keptCopy, imagesFolder, placedAt)) {
                // A picture new to the shop gets a file of its own; none is
                // ever written over.
                wxString destination = JoinPath(
                    imagesFolder, wxString::Format(wxT("image%d_%d_%d"), slot, categoryId, productId));
                const wxString extension = wxFileName(source).GetExt();
                if (!extension.empty()) destination += wxT(".") + extension;
                wxImage picture;
                {
                    wxLogNull quiet;
                    if (wxFileName::FileExists(readFrom)) picture.LoadFile(readFrom, wxBITMAP_TYPE_ANY);
                }
                readable = picture.IsOk();
                placedAt = destination;
                placed = readable ? SaveBitmap(readFrom, picture, placedAt) : long(RESULT_FAILED);
                if (placed >= 0) {
                    m_placedPictures = true;
                    if (hasKept) {
                        FileIdentity identity;
                        if (IdentityOf(placedAt, identity))
                            m_placedKeptCopies[image.keptCopy] = std::make_pair(placedAt, identity);
                    }
                }
            }
            if (placed < 0) {
                // The shop would lose the picture: the save stops, names the
                // product, and leaves the files it would replace as they are.
                VTRACE_WRITE(TS_WARNING, wxT("The picture could not be copied: ") + source);
                m_saveFailure =
                    readable ? wxString::Format(_("The picture \"%s\" of the product \"%s\" cannot be written into "
                                                  "\"%s\": %s"),
                                                source, product.mainHeader, placedAt, safefile::ErrnoText())
                             : wxString::Format(_("The picture \"%s\" of the product \"%s\" cannot be read. Choose "
                                                  "the product's picture again, or remove it."),
                                                source, product.mainHeader);
                VTRACE_RETURN_MSG(RESULT_FAILED, m_saveFailure);
            }
            // The product names its copy once all its pictures are in place.
            if (source != placedAt) placedCopies.emplace_back(slot, placedAt);
            full = dataFolderLast + wxT("/images/") + wxFileName(placedAt).GetFullName();
        }
        ChildWriter values(slots.Element(wxT("image")));
        values.Value(wxT("full"), full);
        values.Value(wxT("isset"), FlagText(image.isSet));
    }

    if (products)
        for (const auto& copy : placedCopies)
            products->SetOriginalImagePath(categoryId, productId, copy.second, copy.first);
    VTRACE_RETURN(0);
}

void ProjectManager::RemoveUnnamedPictures(const wxString& shopFile) {
    PF_SCOPE(L"RemoveUnnamedPictures");
    // Only what this manager wrote itself is known to name what it names.
    if (m_files && m_files != this) VTRACE_RETURN_VOID();
    // The logo the shop shows is a file of its own; earlier ones go once
    // nothing names them.
    ShopHolders::RemoveUnnamedPictures(shopFile, {m_store.logoFile});
    VTRACE_RETURN_VOID();
}

void ProjectManager::RecordPlacedPictures(const wxString& imagesFolder, const std::vector<wxString>& adopted) {
    PF_SCOPE(L"RecordPlacedPictures");
    const bool known = PictureRecord::IsIn(imagesFolder);
    if (known && m_placedThisSave.empty()) VTRACE_RETURN_VOID();
    PictureRecord record(imagesFolder);
    for (const wxString& name : adopted) record.Note(name);
    for (const wxString& path : m_placedThisSave)
        if (IsFileOfFolder(path, imagesFolder)) record.Note(wxFileName(path).GetFullName());
    m_placedThisSave.clear();
    // Unrecorded, they stay in the folder for good: nothing is lost.
    if (!record.Save())
        VTRACE_WRITE(TS_WARNING, wxT("The record of the pictures placed cannot be written in ") + imagesFolder +
                                     wxT(": ") + safefile::ErrnoText());
    VTRACE_RETURN_VOID();
}

std::vector<wxString> ProjectManager::PicturesToAdopt(const wxString& projectFile, const wxString& companion,
                                                      const wxString& imagesFolder) {
    // Earlier versions gave every product picture they wrote the name the
    // save gives it now, and a picture the owner picks from the folder is
    // rarely named so: such a name that the shop's own product file names is
    // taken as the program's, so that the pictures of an earlier shop do not
    // stay forever once nothing names them. A file of such a name that
    // nothing names may be anybody's, and the logo is never taken (an
    // owner's own "logo.png" is common): they stay.
    std::vector<wxString> paths;
    wxFileName project(projectFile);
    project.MakeAbsolute();
    PicturePathsOfFile(JoinPath(companion, wxT("products.xml")), project.GetPathWithSep(),
                       wxFileName(companion).GetFullName(), paths);
    std::set<wxString> names;
    for (const wxString& path : paths) {
        if (!IsFileOfFolder(path, imagesFolder)) continue;
        const wxString name = wxFileName(path).GetFullName();
        if (IsProductPictureName(name)) names.insert(name);
    }
    return std::vector<wxString>(names.begin(), names.end());
}

bool ProjectManager::PlacedBefore(const wxString& keptCopy, const wxString& imagesFolder, wxString& placedAt) const {
    const auto found = m_placedKeptCopies.find(keptCopy);
    if (found == m_placedKeptCopies.end() || !IsFileOfFolder(found->second.first, imagesFolder)) return false;
    // Still the file that save wrote (nothing removed it since).
    FileIdentity identity;
    if (!IdentityOf(found->second.first, identity) || identity != found->second.second) return false;
    placedAt = found->second.first;
    return true;
}

long ProjectManager::SaveBitmap(const wxString& source, wxImage& image, wxString& destination) {
    PF_SCOPE(L"SaveBitmap");
    PF_REQUIRE_INIT("SaveBitmap");
    if (!image.IsOk()) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("The image is not valid: ") + source);

    bool hadMask = false;
    if (image.HasMask()) {
        image.Replace(image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue(), 255, 255, 255);
        image.SetMask(false);
        hadMask = true;
    }

    const wxFileName target(destination);
    const wxString folder = target.GetPath();
    const wxString sourceExtension = wxFileName(source).GetExt().Lower();

    // The picture is written whole under a name of its own first, and on
    // disk, before it takes its place.
    wxString written, extension;
    bool complete = false;
    if (image.GetWidth() > kMaxPictureWidth || image.GetHeight() > kMaxPictureHeight) {
        // Scaled into 640 x 480; the format follows the source's extension.
        if (!(sourceExtension == wxT("png") || sourceExtension == wxT("bmp"))) FlattenForJpeg(image);
        wxString name = wxFileName(PlacingName(folder, wxString())).GetFullName();
        complete = SaveImageFile(wxSize(kMaxPictureWidth, kMaxPictureHeight), name, image, source,
                                 WithSeparator(folder), false);
        written = JoinPath(folder, name);
        extension = wxFileName(name).GetExt();
        complete = complete && SyncFile(written);
    } else {
        extension = wxFileName(StoredCopyName(destination)).GetExt();
        // A picture stored under ".jpg" is a JPEG whatever it was: GIF and
        // TIFF pictures are encoded again rather than copied under a wrong
        // name.
        const bool jpegName = extension.Lower() == wxT("jpg");
        const bool encode = hadMask || (jpegName && !IsJpegFile(source));
        written = PlacingName(folder, extension);
        // A name of the shop's folder, which other users may write: made
        // anew, never written through a link put there.
        complete = encode ? WritePicture(image, written) && SyncFile(written)
                          : CopyToNewFile(source, written, FileSync::Durable);
    }
    if (!complete) {
        wxLogNull quiet;
        if (wxFileName::FileExists(written)) wxRemoveFile(written);
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("The picture could not be written: ") + destination);
    }
    const wxString placed = PlaceUnderFreeName(written, folder, target.GetName(), extension);
    if (placed.empty()) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("The picture could not be put in place: ") + destination);
    m_placedThisSave.push_back(placed);
    destination = placed;
    VTRACE_RETURN(0);
}

// ---- Reading ------------------------------------------------------------------------

long ProjectManager::LoadProducts(const wxString& productsFile, bool noCounts) {
    PF_SCOPE(L"LoadProducts");
    PF_REQUIRE_INIT("LoadProducts");

    // Pictures named relative to the folder that holds the companion folder.
    wxFileName file(productsFile);
    file.MakeAbsolute();
    wxFileName baseName = wxFileName::DirName(file.GetPath());
    if (baseName.GetDirCount() > 0) baseName.RemoveLastDir();
    const wxString baseFolder = baseName.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    // The product file lies in the shop's own companion folder.
    struct ReadingCompanion {
        wxString& name;
        ~ReadingCompanion() { name.clear(); }
    } readingCompanion{m_readingCompanion};
    m_readingCompanion = file.GetDirCount() > 0 ? file.GetDirs().Last() : wxString();

    // Each product is read into its record as soon as its element is
    // parsed, and the element is freed again; the records are handed on
    // only once the whole file is known to be good, so a damaged file
    // changes nothing.
    struct ReadProduct {
        ProductData product;
        int32_t productId = -1;
        int32_t categoryId = -1;
    };
    std::vector<std::unique_ptr<ReadProduct>> read;
    wxString rootName;
    const bool parsed = ReadRootChildren(productsFile, rootName, [&](KryptoXmlNode& element) {
        if (element.GetType() != wxXML_ELEMENT_NODE || rootName != wxT("root")) return;
        read.emplace_back(new ReadProduct());
        ReadProduct& entry = *read.back();
        ProductData& product = entry.product;
        product.defaultShipping = false;
        int32_t productId = -1, categoryId = -1;
        bool shortFlagStored = false;
        for (KryptoXmlNode* section = element.GetChildren(); section; section = section->GetNext()) {
            const wxString& name = section->GetName();
            if (name == wxT("information"))
                LoadProductInformation(section, product);
            else if (name == wxT("pricing"))
                LoadProductPricing(section, product);
            else if (name == wxT("charging"))
                LoadProductCharging(section, product);
            else if (name == wxT("extraoptions"))
                LoadProductExtraOptions(section, product);
            else if (name == wxT("quantity"))
                LoadProductQuantity(section, product);
            else if (name == wxT("internal")) {
                LoadInternalInformation(section, product, productId, categoryId);
                for (KryptoXmlNode* value = section->GetChildren(); value; value = value->GetNext())
                    if (value->GetName() == wxT("secondaryheaderisset")) shortFlagStored = true;
            } else if (name == wxT("images")) {
                LoadImagesInformation(section, product.images, baseFolder);
            }
        }
        // A file that does not say whether the short description was set
        // (written by hand or by a program that kept no flag): set unless it
        // is empty or the placeholder, in English or in this run's language.
        if (!shortFlagStored)
            product.secondaryHeaderIsSet = !product.secondaryHeader.empty() &&
                                           product.secondaryHeader != wxT("Short Description") &&
                                           product.secondaryHeader != _("Short Description");
        AdjustLoadedProduct(product);
        entry.productId = productId;
        entry.categoryId = categoryId;
    });
    if (!parsed)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::LoadProducts() --> Failed when checking the root is not NULL the product file: ") +
                              productsFile);
    if (rootName != wxT("root"))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::LoadProducts() --> Failed when checking the root is not named root the product file: ") +
                              productsFile);

    m_largestProductId = 0;

    CProductManager* products = CProductManager::GetInstance();
    IMainWindow* frame = CCore::Frame();
    IProjectWindow* window = GetProjectWindow();

    // The model takes the product first, then the item list; what either
    // refuses is not loaded, so no thumbnail stands without its record.
    // Once the shop is full the file's further products are left out
    // quietly and counted, for one message after the load (the item list's
    // refusal of each one with a message of its own kept the load from
    // ending).
    m_leftOut = LeftOutProducts();
    m_leftOut.inFile = int32_t(std::min<size_t>(read.size(), size_t(std::numeric_limits<int32_t>::max())));
    // The thumbnails show up and the progress moves as the products come,
    // at a pace the eye can follow.
    ProgressPace progress([window](int steps, const wxString& message) {
        if (!window) return;
        window->UpdateNow();
        if (window->IsSplashShown())
            window->SplashStep(message, steps);
        else
            window->RefreshPulse(steps, message);
    });
    auto hand = [&](ProductData& product, int32_t categoryId, int32_t productId) {
        product.id = productId;
        int32_t held = 0;
        if (products && products->GetTotalNumProducts(held) >= 0 && held >= kShopProductLimit) {
            ++m_leftOut.count;
            return;
        }
        if (!products || products->AddProduct(categoryId, productId, product) < 0) {
            VTRACE_WRITE(TS_WARNING, wxString::Format(wxT("Product %d of group %d not taken by the model"),
                                                      productId, categoryId));
            return;
        }
        if (frame && !frame->OnLoadProduct(categoryId, productId, product, noCounts, -1, std::vector<int32_t>())) {
            int32_t position = 0;
            std::vector<int32_t> following;
            products->DelProduct(categoryId, productId, position, following);
            VTRACE_WRITE(TS_WARNING, wxString::Format(wxT("Product %d of group %d not taken by the item list"),
                                                      productId, categoryId));
            return;
        }
        if (window) progress.Step(_("Loading Product: ") + product.mainHeader);
    };

    // Products that name no id of their own, or one no product may have
    // (the largest there is), get fresh ones after every id of the file is
    // known. Each record is freed once the model has its copy.
    FreshIds freshIds(0);
    for (const std::unique_ptr<ReadProduct>& entry : read)
        if (entry->productId >= 0 && entry->productId < std::numeric_limits<int32_t>::max())
            freshIds.Use(entry->productId);
    std::vector<std::unique_ptr<ReadProduct>> withoutId;
    for (std::unique_ptr<ReadProduct>& entry : read) {
        if (entry->categoryId < 0) {
            VTRACE_WRITE(TS_WARNING, wxT("A product without its group is skipped: ") + entry->product.mainHeader);
        } else if (entry->productId < 0 || entry->productId == std::numeric_limits<int32_t>::max()) {
            withoutId.push_back(std::move(entry));
        } else {
            hand(entry->product, entry->categoryId, entry->productId);
            m_largestProductId = std::max(m_largestProductId, entry->productId);
        }
        entry.reset();
    }
    for (std::unique_ptr<ReadProduct>& entry : withoutId) {
        const int32_t productId = freshIds.Next();
        if (productId < 0) {
            VTRACE_WRITE(TS_WARNING, wxT("No id is left for a product: ") + entry->product.mainHeader);
            continue;
        }
        hand(entry->product, entry->categoryId, productId);
        entry.reset();
        m_largestProductId = std::max(m_largestProductId, productId);
    }
    progress.Finish();
    VTRACE_RETURN(0);
}

int32_t ProjectManager::ProductsInFile(const wxString& productsFile) {
    if (!wxFileName::FileExists(productsFile)) return 0;
    int32_t count = 0;
    wxString rootName;
    // Every element child of the root is a product, as the load reads them.
    const bool parsed = ReadRootChildren(productsFile, rootName, [&](KryptoXmlNode& element) {
        if (element.GetType() == wxXML_ELEMENT_NODE && rootName == wxT("root") &&
            count < std::numeric_limits<int32_t>::max())
            ++count;
    });
    return parsed ? count : 0;
}

long ProjectManager::LoadProductInformation(const KryptoXmlNode* section, ProductData& product) {
    PF_SCOPE(L"LoadProductInformation");
    PF_REQUIRE_INIT("LoadProductInformation");
    if (!section) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    for (KryptoXmlNode* value = section->GetChildren(); value; value = value->GetNext()) {
        wxString text;
        if (!ValueText(value, text)) continue;
        const wxString& name = value->GetName();
        if (name == wxT("title")) {
            product.mainHeader = text;
        } else if (name == wxT("shortdescription")) {
            product.secondaryHeader = text;
        } else if (name == wxT("longdescription")) {
            text.Trim(true);
            product.fullDescription = text;
        } else if (name == wxT("weight")) {
            product.weight = ReadMoney(text);
        } else if (name == wxT("weightunits")) {
            product.weightUnits = text;
        } else if (name == wxT("isstarred")) {
            if (ReadStarFlag(text))
                product.flags |= PRODUCT_FLAG_STAR;
            else
                product.flags &= ~PRODUCT_FLAG_STAR;
        } else if (name == wxT("metakeywords")) {
            product.metaKeywords = text;
        } else if (name == wxT("metadescription")) {
            product.metaDescription = text;
        } else if (name == wxT("isuploaded")) {
            if (ReadStarFlag(text))
                product.flags |= PRODUCT_FLAG_UPLOAD;
            else
                product.flags &= ~PRODUCT_FLAG_UPLOAD;
        } else if (name == wxT("refcode")) {
            product.refCode = text;
        }
    }
    VTRACE_RETURN(0);
}

long ProjectManager::LoadProductPricing(const KryptoXmlNode* section, ProductData& product) {
    PF_SCOPE(L"LoadProductPricing");
    PF_REQUIRE_INIT("LoadProductPricing");
    if (!section) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    for (KryptoXmlNode* value = section->GetChildren(); value; value = value->GetNext()) {
        wxString text;
        if (!ValueText(value, text)) continue;
        const wxString& name = value->GetName();
        if (name == wxT("retailprice"))
            product.price = ReadMoney(text);
        else if (name == wxT("yourprice"))
            product.yourPrice = ReadMoney(text);
        else if (name == wxT("discount"))
            product.discount = ReadMoney(text);
        else if (name == wxT("applypercent"))
            product.applyAsPercent = ReadFlag(text);
    }
    VTRACE_RETURN(0);
}

long ProjectManager::LoadProductCharging(const KryptoXmlNode* section, ProductData& product) {
    PF_SCOPE(L"LoadProductCharging");
    PF_REQUIRE_INIT("LoadProductCharging");
    if (!section) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    for (KryptoXmlNode* value = section->GetChildren(); value; value = value->GetNext()) {
        const wxString& name = value->GetName();
        if (name == wxT("tax")) {
            // An older form keeps the name in a "description" element.
            KryptoXmlNode* first = value->GetChildren();
            if (first && first->GetType() == wxXML_ELEMENT_NODE) {
                if (first->GetName() == wxT("description")) ValueText(first, product.tax);
            } else {
                ValueText(value, product.tax);
            }
            product.tax = StoredTaxCategory(product.tax);
            continue;
        }
        wxString text;
        if (!ValueText(value, text)) continue;
        if (name == wxT("shipping"))
            product.shipping = ReadMoney(text);
        else if (name == wxT("defaultshipping"))
            product.defaultShipping = ReadFlag(text);
        else if (name == wxT("handling"))
            product.handling = ReadMoney(text);
    }
    VTRACE_RETURN(0);
}

long ProjectManager::LoadProductExtraOptions(const KryptoXmlNode* section, ProductData& product) {
    PF_SCOPE(L"LoadProductExtraOptions");
    PF_REQUIRE_INIT("LoadProductExtraOptions");
    if (!section) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    for (KryptoXmlNode* value = section->GetChildren(); value; value = value->GetNext()) {
        wxString text;
        if (!ValueText(value, text)) continue;
        const wxString& name = value->GetName();
        if (name == wxT("option1"))
            product.option1 = text;
        else if (name == wxT("option1item"))
            product.option1List.Add(text);
        else if (name == wxT("option2"))
            product.option2 = text;
        else if (name == wxT("option2item"))
            product.option2List.Add(text);
    }
    VTRACE_RETURN(0);
}

long ProjectManager::LoadProductQuantity(const KryptoXmlNode* section, ProductData& product) {
    PF_SCOPE(L"LoadProductQuantity");
    PF_REQUIRE_INIT("LoadProductQuantity");
    if (!section) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    for (KryptoXmlNode* value = section->GetChildren(); value; value = value->GetNext()) {
        wxString text;
        if (!ValueText(value, text)) continue;
        const wxString& name = value->GetName();
        if (name == wxT("typequantity")) {
            if (text == QuantityTypeToString(QUANTITY_RANGE))
                product.typeQuantity = QUANTITY_RANGE;
            else if (text == QuantityTypeToString(QUANTITY_CHOOSE))
                product.typeQuantity = QUANTITY_CHOOSE;
            else
                product.typeQuantity = QUANTITY_DEFAULT;
        } else if (name == wxT("defaultquantity")) {
            product.defaultQuantity = StringToLong(text);
        } else if (name == wxT("minrangequantity")) {
            product.minRangeQuantity = StringToLong(text);
        } else if (name == wxT("maxrangequantity")) {
            product.maxRangeQuantity = StringToLong(text);
        }
    }
    VTRACE_RETURN(0);
}

long ProjectManager::LoadInternalInformation(const KryptoXmlNode* section, ProductData& product,
                                             int32_t& productId, int32_t& categoryId) {
    PF_SCOPE(L"LoadInternalInformation");
    PF_REQUIRE_INIT("LoadInternalInformation");
    if (!section) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    for (KryptoXmlNode* value = section->GetChildren(); value; value = value->GetNext()) {
        wxString text;
        if (!ValueText(value, text)) continue;
        const wxString& name = value->GetName();
        if (name == wxT("id")) {
            productId = StringToLong(text);
            product.id = productId;
        } else if (name == wxT("status")) {
            product.status = StringToProductStatus(text);
        } else if (name == wxT("catid")) {
            categoryId = StringToLong(text);
        } else if (name == wxT("anyfieldnotdefault")) {
            product.anyFieldNotDefault = ReadFlag(text);
        } else if (name == wxT("mainheaderisset")) {
            product.mainHeaderIsSet = ReadFlag(text);
        } else if (name == wxT("secondaryheaderisset")) {
            product.secondaryHeaderIsSet = ReadFlag(text);
        } else if (name == wxT("priceisset")) {
            product.priceIsSet = ReadFlag(text);
        } else if (name == wxT("prevstatus")) {
            product.previousStatus = StringToProductStatus(text);
        }
    }
    VTRACE_RETURN(0);
}

long ProjectManager::LoadImagesInformation(const KryptoXmlNode* section, std::vector<ImageData>& images,
                                           const wxString& baseFolder) {
    PF_SCOPE(L"LoadImagesInformation");
    PF_REQUIRE_INIT("LoadImagesInformation");
    if (!section) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    if (images.size() < static_cast<size_t>(PRODUCT_IMAGE_SLOTS)) images.resize(PRODUCT_IMAGE_SLOTS);
    int slot = 0;
    for (KryptoXmlNode* image = section->GetChildren(); image; image = image->GetNext()) {
        if (image->GetType() != wxXML_ELEMENT_NODE || image->GetName() != wxT("image")) continue;
        if (slot >= PRODUCT_IMAGE_SLOTS) break;
        ImageData& data = images[slot++];
        for (KryptoXmlNode* value = image->GetChildren(); value; value = value->GetNext()) {
            wxString text;
            if (!ValueText(value, text)) continue;
            if (value->GetName() == wxT("full"))
                data.originalImagePath = PathFromFile(text, baseFolder, m_readingCompanion);
            else if (value->GetName() == wxT("isset"))
                data.isSet = ReadFlag(text);
        }
        if (!m_openingCopyPictures.empty()) ResolveCarriedPicture(data);
    }
    VTRACE_RETURN(0);
}

long ProjectManager::AdjustLoadedProduct(ProductData& product) {
    VTRACE_SCOPE(kSource, L"ProjectManager::AdjustLoadedProduct");
    if (!m_initialised) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED);
    // The stored flags say what the owner set; a text never set shows the
    // placeholder of this run's language, whatever the file holds there.
    if (!product.mainHeaderIsSet) product.mainHeader = _("Title");
    if (!product.secondaryHeaderIsSet) product.secondaryHeader = _("Short Description");
    product.committedMainHeader = product.mainHeader;
    product.committedSecondaryHeader = product.secondaryHeader;
    product.committedPrice = product.price;
    product.committedMetaKeywords = product.metaKeywords;
    product.committedMetaDescription = product.metaDescription;
    // The committed flags too: an undo of the first edit after loading
    // puts them back, and a title put back as "not set" would show as the
    // placeholder instead of the loaded title.
    product.committedAnyFieldNotDefault = product.anyFieldNotDefault;
    product.committedMainHeaderIsSet = product.mainHeaderIsSet;
    product.committedSecondaryHeaderIsSet = product.secondaryHeaderIsSet;
    product.committedPriceIsSet = product.priceIsSet;
    VTRACE_RETURN(0);
}

}  // namespace vostrell
