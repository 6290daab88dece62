// "products.xml": every product the generated shop shows, with its pictures.
#include "foundation/FileCopy.h"
#include "foundation/FileStamp.h"
#include "foundation/ImageHelpers.h"
#include "foundation/KryptoXml.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/ResultCodes.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "generator/DocumentStream.h"
#include "generator/GeneratorText.h"
#include "generator/GeneratorWindow.h"
#include "generator/PictureMaker.h"
#include "generator/SyncXml.h"
#include "generator/WebManager.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/KeptPictures.h"
#include "model/MainWindow.h"
#include "model/ProductManager.h"
#include "project/ProjectXml.h"
#include "project/StyleManager.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <stdio.h>

#include <algorithm>
#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <system_error>
#include <thread>

namespace vostrell {

namespace {

// The picture as the owner added it: the copy kept then, while the product
// names the owner's file (until the next save puts it into the shop's
// folder), else its file. A file whose way leads through a link another
// user put there is never read: the job names the product's file and
// holds the fault, and nothing is made of it.
void SetPictureSource(const ImageData& image, wxString& source, PictureFault& fault) {
    wxString refused;
    source = keptpictures::PictureFile(image, &refused);
    if (refused.empty()) return;
    source = image.originalImagePath;
    fault.Set(PictureFault::NOT_FOLLOWED, image.originalImagePath);
}

const wchar_t* const kSource = L".\\Sources\\Core\\WebManagerProducts";

using projectxml::ChildWriter;

bool IsFeatured(const ProductData& product) { return (product.flags & PRODUCT_FLAG_STAR) != 0; }
bool IsPublished(const ProductData& product) { return (product.flags & PRODUCT_FLAG_UPLOAD) != 0; }

// Filled in completely: Populated, or selected after being Populated.
bool IsComplete(const ProductData& product) {
    return product.status == PRODUCT_STATUS_POPULATED ||
           (product.status == PRODUCT_STATUS_ACTIVE && product.previousStatus == PRODUCT_STATUS_POPULATED);
}

// The rule for one product asked for by its ids (a preview of its page).
bool IsWritableAlone(const ProductData& product) {
    const auto incomplete = [](int32_t status) {
        return status == PRODUCT_STATUS_SEMIPOPULATED || status == PRODUCT_STATUS_EMPTY;
    };
    if (!IsPublished(product) || incomplete(product.status)) return false;
    return !(product.status == PRODUCT_STATUS_ACTIVE && incomplete(product.previousStatus));
}

void WriteOption(ChildWriter& options, const wxString& name, const wxString& label,
                 const wxArrayString& items) {
    if (label.empty() && items.empty()) return;
    ChildWriter option(options.Element(name));
    option.Value(wxT("label"), EscapedText(label));
    ChildWriter list(option.Element(wxT("items")));
    for (size_t i = 0; i < items.size(); ++i) {
        ChildWriter item(list.Element(wxT("item")));
        item.Value(wxT("label"), EscapedText(items[i]));
        item.Value(wxT("id"), IntToString(static_cast<int>(i)));
    }
}

// Failures are traced by the caller, never shown; a file cut off by a full
// disk counts as not written.
bool QuietSave(const wxImage& image, const wxString& path, wxBitmapType type) {
    return WriteImageFile(image, path, type);
}

// Runs on the picture writers' threads: a copy that leaves the umask alone.
bool QuietCopy(const wxString& from, const wxString& to) { return CopyFileContents(from, to); }

// The CRC-32 of a file's bytes; 0 for a file that cannot be read.
uint32_t FileCrc32(const wxString& path) {
    wxFile file;
    wxLogNull quiet;
    if (!file.Open(path)) return 0;
    std::vector<unsigned char> bytes(static_cast<size_t>(std::max<wxFileOffset>(0, file.Length())));
    if (!bytes.empty() && file.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return 0;
    return ComputeCrc32(bytes.size(), bytes.data());
}

// The size of a written picture as the pages give it: attributes of the
// element that names the file, so that a browser keeps its place while it
// loads. Nothing for a picture that could not be read.
void SetPictureSize(KryptoXmlNode* element, const wxSize& size) {
    if (!element || size.GetWidth() <= 0 || size.GetHeight() <= 0) return;
    element->AddAttribute(wxT("width"), IntToString(size.GetWidth()));
    element->AddAttribute(wxT("height"), IntToString(size.GetHeight()));
}

wxString StemOf(const wxString& fileName) { return wxT("/") + wxFileName(fileName).GetName(); }

}  // namespace

long WebManager::SaveBitmap(wxString& fileName, wxImage& image, const wxString& sourceFile,
                            const wxString& folder, wxString& thumbnailName, const wxSize& thumbnailSize,
                            PictureFault* fault) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveBitmap");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveBitmap -> The Object is not initialized"));
    PictureFault noted;
    PictureFault& failed = fault ? *fault : noted;

    // A picture without a file of its own (the placeholder) is written as
    // PNG: there is nothing to copy and no extension to follow.
    const bool placeholder = sourceFile.empty();
    wxString typeSource = placeholder ? wxString(wxT("placeholder.png")) : sourceFile;
    wxFileName sourcePath(sourceFile);
    sourcePath.MakeAbsolute();
    const wxString sourceFullPath = sourcePath.GetFullPath();
    // A file that is missing or no picture would be published as a broken
    // picture of the shop.
    if (!image.IsOk()) failed.Set(PictureFault::UNREADABLE, placeholder ? wxString() : sourceFullPath);

    const bool masked = image.IsOk() && image.HasMask();
    if (masked)
        image.Replace(image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue(), 255, 255, 255);

    wxString extension = wxFileName(typeSource).GetExt().Lower();
    // A picture that browsers show badly (BMP, TIFF) is published as PNG
    // when it has transparency and as JPEG otherwise, under a name that
    // carries the CRC-32 of the owner's file: a changed picture gets a new
    // name (and no browser shows the old one from its cache), an unchanged
    // one the same name and the same bytes, so it is not uploaded again.
    // A GIF with a see-through colour too: that colour turned white above,
    // it is written anew, and a ".gif" file must not hold another format.
    const bool converted = !placeholder && image.IsOk() &&
                           (!IsWebPictureExtension(extension) || (masked && extension == wxT("gif")));
    if (converted) {
        extension = image.HasAlpha() ? wxT("png") : wxT("jpg");
        typeSource = wxT("converted.") + extension;
        const wxString tag = wxString::Format(wxT("_%08x"), unsigned(FileCrc32(sourceFile)));
        fileName = StemOf(fileName) + tag + wxT(".") + extension;
        thumbnailName = StemOf(thumbnailName) + tag;
    }
    wxBitmapType type = wxBITMAP_TYPE_JPEG;
    if (extension == wxT("png")) type = wxBITMAP_TYPE_PNG;
    else if (extension == wxT("bmp")) type = wxBITMAP_TYPE_BMP;

    if (image.IsOk() && (image.GetWidth() > 640 || image.GetHeight() > 480)) {
        fileName = StemOf(fileName);
        wxImage scaled = image.Copy();
        if (!SaveImageFile(wxSize(640, 480), fileName, scaled, typeSource, folder, false)) {
            VTRACE_WRITE(TS_MESSAGE, wxT("File Not Saved:") + sourceFullPath);
            failed.Set(PictureFault::UNWRITABLE, folder + fileName);
        }
    } else if (masked || placeholder || converted) {
        if (!image.IsOk() || !QuietSave(image, folder + fileName, type)) {
            VTRACE_WRITE(TS_MESSAGE, wxT("Bitmap with transparency not saved:") + sourceFullPath);
            failed.Set(PictureFault::UNWRITABLE, folder + fileName);
        }
    } else if (!image.IsOk() || !QuietCopy(sourceFile, folder + fileName)) {
        // Bytes that are no picture are not copied into the shop.
        VTRACE_WRITE(TS_MESSAGE, wxT("File Not Saved:") + sourceFullPath);
        failed.Set(PictureFault::UNWRITABLE, folder + fileName);
    }

    thumbnailName = StemOf(thumbnailName);
    bool thumbnailSaved = false;
    if (image.IsOk()) {
        wxImage thumbnail = image.Copy();
        thumbnailSaved = SaveImageFile(thumbnailSize, thumbnailName, thumbnail, typeSource, folder, true);
    } else {
        // The name the thumbnail would have had.
        const bool known = extension == wxT("jpg") || extension == wxT("jpeg") || extension == wxT("png") ||
                           extension == wxT("bmp");
        thumbnailName += wxT(".") + (known ? extension : wxString(wxT("jpg")));
    }
    if (!thumbnailSaved) {
        VTRACE_WRITE(TS_MESSAGE, wxT("Couldn't create thumbnail for image: ") + sourceFullPath);
        failed.Set(PictureFault::UNWRITABLE, folder + thumbnailName);
    }
    VTRACE_RETURN(0);
}

bool WebManager::IsStarred(const ProductData& product, int32_t categoryId, int32_t productId) {
    CProductManager* products = CProductManager::GetInstance();
    int32_t position = 0;
    switch (shop.shopPageOption) {
    case 0:
        switch (shop.shopPageListItems) {
        case 0: return IsFeatured(product);
        case 1: return products->GetProductGlobalPosition(productId, position) >= 0 && position <= 20;
        case 2: return true;
        case 3: return categoryId == shop.listedCategory;
        default: return false;
        }
    case 1:
        switch (shop.shopPageListCategories) {
        case 0: return products->GetProductPosition(categoryId, productId, position) >= 0 && position <= 5;
        case 1: return IsFeatured(product);
        default: return false;
        }
    default:
        return false;
    }
}

bool WebManager::ShowInCategory(const ProductData& product, int32_t categoryId, int32_t productId) {
    int32_t position = 0;
    switch (shop.categoryPageOption) {
    case 0:
        return CProductManager::GetInstance()->GetProductPosition(categoryId, productId, position) >= 0 &&
               position <= 5;
    case 1: return IsFeatured(product);
    default: return false;
    }
}

long WebManager::SaveProducts(const wxString& xmlFolder, const wxString& imagesFolder,
                              const wxString& baseFolder, bool html, int32_t categoryId, int32_t productId) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveProducts");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveProducts -> The Object is not initialized"));

    CProductManager* products = CProductManager::GetInstance();
    wxFileName relative(imagesFolder + wxT("/dummyForRelative.jpg"));
    relative.MakeRelativeTo(baseFolder);
    const wxString relativeImages = relative.GetPath(wxPATH_NO_SEPARATOR, wxPATH_UNIX);
    StyleInfo style;
    StyleManager::GetInstance()->GetStyle(shop.style, style, false);
    const wxSize thumbnailSize(style.thumbWidth, style.thumbHeight);

    // The products to write, in writing order.
    struct Chosen {
        int32_t categoryId, productId;
    };
    std::vector<Chosen> chosen;
    // Without both ids there is no one product to pick: the whole shop, as
    // the page step makes it.
    if (categoryId == -1 || productId == -1) {
        int32_t total = 0;
        products->GetTotalNumProducts(total);
        std::list<int32_t> groups;
        CCategoriesManager::GetInstance()->GetCategoriesOrder(groups);
        ProductsOrder order;
        products->GetProductsOrder(order);
        for (int32_t group : groups) {
            bool upload = false;
            if (CCategoriesManager::GetInstance()->GetUpload(group, upload) < 0 || !upload) continue;
            const auto ids = order.find(group);
            if (ids == order.end()) continue;
            for (int32_t id : ids->second) {
                ProductData product;
                if (products->GetProduct(group, id, product) < 0) continue;
                if (total == 1 || (IsPublished(product) && IsComplete(product)))
                    chosen.push_back({group, id});
            }
        }
    } else {
        ProductData product;
        if (products->GetProduct(categoryId, productId, product) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't get the prodcut from the idCat and idProd "));
        if (IsWritableAlone(product)) chosen.push_back({categoryId, productId});
    }

    // The pictures come first, on every core: the document names each file
    // as it was written, with its size. Only the picture jobs are kept for
    // all products; each product's elements are made, written and freed one
    // at a time.
    std::vector<PictureJob> pictures;
    std::vector<size_t> firstPicture;
    firstPicture.reserve(chosen.size() + 1);
    wxImage placeholder;
    bool placeholderLooked = false;
    IGeneratorWindow* window = GetGeneratorWindow();
    for (const Chosen& c : chosen) {
        firstPicture.push_back(pictures.size());
        ProductData product;
        if (products->GetProduct(c.categoryId, c.productId, product) < 0) continue;
        if (window) window->RefreshPulse(_("Generating Product: ") + product.mainHeader);
        AddPictureJobs(product, c.categoryId, c.productId, placeholder, placeholderLooked, pictures);
    }
    firstPicture.push_back(pictures.size());
    WritePictures(pictures, imagesFolder, thumbnailSize, placeholder);

    // A picture that could not be made stops the generation: the shop would
    // show a broken picture, and the owner can mend it. The first one in the
    // products' order is told, with its product.
    for (size_t i = 0; i < chosen.size(); ++i) {
        for (size_t k = firstPicture[i]; k < firstPicture[i + 1]; ++k) {
            if (!pictures[k].fault.IsSet()) continue;
            ProductData product;
            products->GetProduct(chosen[i].categoryId, chosen[i].productId, product);
            m_generationFailure = PictureFaultText(pictures[k].fault, product.mainHeader);
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::SaveProducts -> A picture could not be made: ") +
                                                 pictures[k].fault.file);
        }
    }

    // A site made without its product document would be published as if it
    // were whole.
    const wxString path = xmlFolder + wxT("/products.xml");
    GeneratorDocumentStream document(path);
    for (size_t i = 0; document.IsOpen() && i < chosen.size(); ++i) {
        const Chosen& c = chosen[i];
        ProductData product;
        if (products->GetProduct(c.categoryId, c.productId, product) < 0) continue;
        KryptoXmlNode* productNode = projectxml::NewElement(wxT("product"));
        SaveProductToNode(productNode, product, c.categoryId, c.productId, html, relativeImages,
                          pictures.data() + firstPicture[i], firstPicture[i + 1] - firstPicture[i]);
        document.Append(productNode);
    }
    if (!document.Finish())
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::SaveProducts -> Couldn't save the document: ") + path);
    VTRACE_RETURN(0);
}

long WebManager::SaveProductToNode(KryptoXmlNode* productNode, const ProductData& product,
                                   int32_t categoryId, int32_t productId, bool html,
                                   const wxString& relativeImages, const PictureJob* pictures,
                                   size_t pictureCount) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveProductToNode");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveProductToNode -> The Object is not initialized"));
    ChildWriter p(productNode);
    SaveProductInformation(p.Element(wxT("information")), product, categoryId, productId, html);
    SaveProductPricing(p.Element(wxT("pricing")), product);
    SaveProductCharging(p.Element(wxT("charging")), product);
    SaveProductExtraOptions(p.Element(wxT("extraoptions")), product);
    SaveInternalInformation(p.Element(wxT("internal")), categoryId, productId);
    SaveProductQuantity(p.Element(wxT("quantity")), product);
    SaveImagesInformation(p.Element(wxT("images")), relativeImages, pictures, pictureCount);
    VTRACE_RETURN(0);
}

long WebManager::SaveProductInformation(KryptoXmlNode* section, const ProductData& product,
                                        int32_t categoryId, int32_t productId, bool html) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveProductInformation");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveProductInformation -> The Object is not initialized"));
    ChildWriter s(section);
    // A title or short description never typed, or emptied, holds the
    // field's placeholder; the shop shows nothing for it.
    s.Value(wxT("title"), product.mainHeaderIsSet ? EscapedText(product.mainHeader) : wxString());
    s.Value(wxT("shortdescription"),
            product.secondaryHeaderIsSet ? EscapedText(product.secondaryHeader) : wxString());
    s.Value(wxT("longdescription"), HtmlForDocument(product.fullDescription, !html));
    s.Value(wxT("weight"), html ? FormatPrice(product.weight) : FormatAmount(product.weight));
    s.Value(wxT("weightunits"), EscapedText(product.weightUnits));
    s.Value(wxT("isstarred"), BoolToString(IsStarred(product, categoryId, productId)));
    s.Value(wxT("showincategory"), BoolToString(ShowInCategory(product, categoryId, productId)));
    s.Value(wxT("metakeywords"), EscapedText(product.metaKeywords));
    s.Value(wxT("metadescription"), EscapedText(product.metaDescription));
    s.Value(wxT("refcode"), StoredText(EscapeXmlEntities(product.refCode)));
    VTRACE_RETURN(0);
}

long WebManager::SaveProductPricing(KryptoXmlNode* section, const ProductData& product) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveProductPricing");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveProductPricing -> The Object is not initialized"));
    ChildWriter s(section);
    s.Value(wxT("yourprice"), FormatAmount(product.yourPrice));
    s.Value(wxT("retailprice"), FormatAmount(product.price));
    s.Value(wxT("discount"), FormatAmount(product.discount));
    s.Value(wxT("applypercent"), BoolToString(product.applyAsPercent));
    VTRACE_RETURN(0);
}

long WebManager::SaveProductCharging(KryptoXmlNode* section, const ProductData& product) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveProductCharging");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveProductCharging -> The Object is not initialized"));
    ChildWriter s(section);
    s.Value(wxT("tax"), EscapedText(product.tax));
    s.Value(wxT("shipping"), FormatAmount(product.shipping));
    s.Value(wxT("handling"), FormatAmount(product.handling));
    VTRACE_RETURN(0);
}

long WebManager::SaveProductExtraOptions(KryptoXmlNode* section, const ProductData& product) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveProductExtraOptions");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveProductExtraOptions -> The Object is not initialized"));
    ChildWriter s(section);
    WriteOption(s, wxT("option1"), product.option1, product.option1List);
    WriteOption(s, wxT("option2"), product.option2, product.option2List);
    VTRACE_RETURN(0);
}

long WebManager::SaveInternalInformation(KryptoXmlNode* section, int32_t categoryId, int32_t productId) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveInternalInformation");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveInternalInformation -> The Object is not initialized"));
    ChildWriter s(section);
    s.Value(wxT("id"), IntToString(productId));
    s.Value(wxT("groupid"), IntToString(categoryId));
    s.Value(wxT("productdetailhref"), wxT("product"));
    VTRACE_RETURN(0);
}

long WebManager::SaveProductQuantity(KryptoXmlNode* section, const ProductData& product) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveProductQuantity");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveProductQuantity -> The Object is not initialized"));
    ChildWriter s(section);
    s.Value(wxT("typequantity"), QuantityTypeToString(product.typeQuantity));
    s.Value(wxT("defaultquantity"), IntToString(product.defaultQuantity));
    s.Value(wxT("minrangequantity"), IntToString(product.minRangeQuantity));
    s.Value(wxT("maxrangequantity"), IntToString(product.maxRangeQuantity));
    VTRACE_RETURN(0);
}

long WebManager::AddPictureJobs(const ProductData& product, int32_t categoryId, int32_t productId,
                                wxImage& placeholder, bool& placeholderLooked,
                                std::vector<PictureJob>& pictures) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveImagesInformation");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveImagesInformation -> The Object is not initialized"));
    const wxString ids = wxString::Format(wxT("%d_%d"), int(categoryId), int(productId));

    // The first slot always has a picture: the owner's, or the skin's
    // placeholder, which is written as a PNG file of its own.
    PictureJob main;
    const ImageData& first = product.images.empty() ? ImageData() : product.images[0];
    if (first.isSet && !first.originalImagePath.empty()) {
        SetPictureSource(first, main.source, main.fault);
        main.fileName = wxT("/imageMain_") + ids + wxT(".") + wxFileName(main.source).GetExt();
    } else {
        if (!placeholderLooked) {
            // One placeholder for the whole document: it is written once
            // and copied for every product without a picture.
            placeholderLooked = true;
            IMainWindow* frame = CCore::Frame();
            ISkinImageSource* skin = frame ? frame->GetSkinClient() : nullptr;
            wxImage picture;
            if (skin && skin->GetSkinImage(wxT("NoImageLarge.png"), picture) && picture.IsOk())
                placeholder = picture.Copy();
        }
        if (!placeholder.IsOk())
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't get the image of NoImageLarge.png from interfaz"));
        main.fileName = wxT("/imageMain_") + ids + wxT(".png");
    }
    main.thumbnailName = wxT("/smallMain_") + ids;
    pictures.push_back(main);

    for (int k = 1; k < PRODUCT_IMAGE_SLOTS && k < static_cast<int>(product.images.size()); ++k) {
        const ImageData& slot = product.images[k];
        if (!slot.isSet || slot.originalImagePath.empty()) {
            VTRACE_WRITE(TS_MESSAGE,
                         wxString::Format(wxT(" Warning: The image is not set -> ProductId: %d, CategoryId: %d, Image Number: %d"),
                                          int(productId), int(categoryId), k));
            continue;
        }
        PictureJob job;
        SetPictureSource(slot, job.source, job.fault);
        job.fileName = wxString::Format(wxT("/full%d_"), k) + ids + wxT(".") + wxFileName(job.source).GetExt();
        job.thumbnailName = wxString::Format(wxT("/small%d_"), k) + ids;
        pictures.push_back(job);
    }
    VTRACE_RETURN(0);
}

long WebManager::SaveImagesInformation(KryptoXmlNode* section, const wxString& relativeImages,
                                       const PictureJob* pictures, size_t count) {
    ChildWriter images(section);
    for (size_t i = 0; i < count; ++i) {
        // The first job is the main picture; the others the further slots.
        ChildWriter element(images.Element(i == 0 ? wxT("main") : wxT("thumb")));
        SetPictureSize(element.Value(wxT("full"), relativeImages + pictures[i].fileName), pictures[i].fullSize);
        SetPictureSize(element.Value(wxT("small"), relativeImages + pictures[i].thumbnailName),
                       pictures[i].smallSize);
    }
    return 0;
}

namespace {

// The pixel buffers of one picture writer, kept from one picture to the next.
struct PictureBuffers {
    PixelBuffer decoded, picture, small, boxed;
};

// A large JPEG photo made the fast way: decoded at the smallest fraction of
// its size that still covers both the shown picture and the thumbnail, then
// reduced by area averaging. The files, names and sizes are those
// SaveBitmap gives; false when this way does not apply (then nothing was
// written).

bool MakeFromLargeJpeg(const wxString& source, const wxString& folder, const wxSize& thumbnailSize,
                       PictureBuffers& buffers, wxString& fileName, wxString& thumbnailName, wxSize& fullSize,
                       wxSize& smallSize, PictureFault& fault) {
    const wxString extension = wxFileName(source).GetExt().Lower();
    if (extension != wxT("jpg") && extension != wxT("jpeg")) return false;
    if (thumbnailSize.GetWidth() <= 0 || thumbnailSize.GetHeight() <= 0) return false;
    wxSize shown, thumbnail;
    const auto need = [&](const wxSize& full) {
        if (full.GetWidth() <= 640 && full.GetHeight() <= 480) return wxSize();  // copied as it is
        shown = FittedSize(full, 640, 480);
        thumbnail = FittedSize(full, thumbnailSize.GetWidth(), thumbnailSize.GetHeight());
        return wxSize(std::max(shown.GetWidth(), thumbnail.GetWidth()),
                      std::max(shown.GetHeight(), thumbnail.GetHeight()));
    };
    PixelBuffer& decoded = buffers.decoded;
    PixelBuffer& picture = buffers.picture;
    PixelBuffer& small = buffers.small;
    PixelBuffer& boxed = buffers.boxed;
    wxSize full;
    if (!LoadJpegAtLeast(source, need, decoded, full)) return false;

    fileName = StemOf(fileName) + wxT(".") + extension;
    ShrinkByArea(decoded, shown.GetWidth(), shown.GetHeight(), picture);
    if (!QuietSave(picture.View(), folder + fileName, wxBITMAP_TYPE_JPEG)) {
        VTRACE_LOG(kSource, L"WebManager::SaveBitmap", TS_MESSAGE, wxT("File Not Saved:") + source);
        fault.Set(PictureFault::UNWRITABLE, folder + fileName);
    }
    // The thumbnail from the smaller of the two that still covers it.
    const bool fromShown = shown.GetWidth() >= thumbnail.GetWidth() && shown.GetHeight() >= thumbnail.GetHeight();
    ShrinkByArea(fromShown ? picture : decoded, thumbnail.GetWidth(), thumbnail.GetHeight(), small);
    PutInWhiteBox(small, thumbnailSize.GetWidth(), thumbnailSize.GetHeight(), boxed);
    thumbnailName = StemOf(thumbnailName) + wxT(".") + extension;
    if (!QuietSave(boxed.View(), folder + thumbnailName, wxBITMAP_TYPE_JPEG)) {
        VTRACE_LOG(kSource, L"WebManager::SaveBitmap", TS_MESSAGE, wxT("Couldn't create thumbnail for image: ") + source);
        fault.Set(PictureFault::UNWRITABLE, folder + thumbnailName);
    }
    fullSize = shown;
    smallSize = thumbnailSize;
    return true;
}

// Makes one picture: an exception (the scaler's or the decoder's memory
// running out for a huge or crafted picture) becomes the picture's fault,
// never the end of the program.
template <typename Job, typename Make>
void MakeGuarded(Job& job, Make make) {
    try {
        make();
    } catch (const std::bad_alloc&) {
        job.fault.Set(PictureFault::NO_MEMORY, job.source);
    } catch (...) {
        job.fault.Set(PictureFault::BROKEN, job.source);
    }
}

// Moves a file made by an earlier generation into place (from the folder it
// was kept in), or finds it in place already.
bool TakeOver(const wxString& kept, const wxString& folder, const wxString& name) {
    if (kept.empty()) return wxFileExists(folder + name);
    return rename((kept + name).fn_str(), (folder + name).fn_str()) == 0;
}

}  // namespace

void WebManager::ForgetMadePictures() { m_madePictures.clear(); }

void WebManager::WritePictures(std::vector<PictureJob>& pictures, const wxString& folder,
                               const wxSize& thumbnailSize, const wxImage& placeholder) {
    m_picturesMade = 0;
    std::map<wxString, MadePicture>& made = m_madePictures[folder];
    const wxString kept = m_keptPictures.first == folder ? m_keptPictures.second : wxString();
    std::vector<wxString> slots(pictures.size());
    std::vector<FileStamp> stamps(pictures.size());
    std::vector<char> done(pictures.size(), 0);

    // What an earlier generation made from the same file at the same
    // thumbnail size is taken over as it is.
    for (size_t i = 0; i < pictures.size(); ++i) {
        PictureJob& job = pictures[i];
        slots[i] = StemOf(job.fileName);
        // Not to be read at all.
        if (job.fault.IsSet()) done[i] = 1;
        if (job.source.empty() || job.fault.IsSet()) continue;
        stamps[i] = StampOfFile(job.source);
        const auto earlier = made.find(slots[i]);
        if (earlier == made.end() || !stamps[i].exists) continue;
        const MadePicture& before = earlier->second;
        if (before.source != job.source || before.stamp != stamps[i] || before.thumbnailSize != thumbnailSize)
            continue;
        if (TakeOver(kept, folder, before.result.fileName) && TakeOver(kept, folder, before.result.thumbnailName)) {
            job = before.result;
            done[i] = 1;
        }
    }
    if (!kept.empty()) {
        EraseRecursiveDirectories(kept);
        rmdir(kept.fn_str());
        m_keptPictures = {};
    }

    // The placeholder is made once; the other products without a picture
    // get copies of its files.
    size_t model = pictures.size();
    for (size_t i = 0; i < pictures.size() && model == pictures.size(); ++i) {
        PictureJob& job = pictures[i];
        if (done[i] || !job.source.empty()) continue;
        MakeGuarded(job, [&] {
            wxImage image = placeholder.Copy();
            SaveBitmap(job.fileName, image, job.source, folder, job.thumbnailName, thumbnailSize, &job.fault);
            if (image.IsOk()) {
                job.fullSize = FittedSize(image.GetSize(), 640, 480);
                const bool boxed = thumbnailSize.GetWidth() > 0 && thumbnailSize.GetHeight() > 0;
                job.smallSize = boxed ? thumbnailSize : image.GetSize();
            }
        });
        done[i] = 1;
        model = i;
        ++m_picturesMade;
    }

    std::atomic<size_t> next(0), count(0);
    const auto work = [&]() {
        PictureBuffers buffers;
        for (size_t i = next++; i < pictures.size(); i = next++) {
            if (done[i]) continue;
            ++count;
            PictureJob& job = pictures[i];
            // A picture that fails in any way fails alone: the other threads
            // and the program go on, and the generation reports it.
            MakeGuarded(job, [&] {
                if (job.source.empty()) {
                    const PictureJob& first = pictures[model];
                    job.fileName = StemOf(job.fileName) + wxT(".") + wxFileName(first.fileName).GetExt();
                    job.thumbnailName =
                        StemOf(job.thumbnailName) + wxT(".") + wxFileName(first.thumbnailName).GetExt();
                    if (first.fault.IsSet()) {
                        job.fault = first.fault;
                        return;
                    }
                    if (!QuietCopy(folder + first.fileName, folder + job.fileName)) {
                        VTRACE_LOG(kSource, L"WebManager::SaveBitmap", TS_MESSAGE, wxT("Bitmap with transparency not saved:") + folder + job.fileName);
                        job.fault.Set(PictureFault::UNWRITABLE, folder + job.fileName);
                    }
                    if (!QuietCopy(folder + first.thumbnailName, folder + job.thumbnailName)) {
                        VTRACE_LOG(kSource, L"WebManager::SaveBitmap", TS_MESSAGE, wxT("Couldn't create thumbnail for image: ") + folder + job.fileName);
                        job.fault.Set(PictureFault::UNWRITABLE, folder + job.thumbnailName);
                    }
                    job.fullSize = first.fullSize;
                    job.smallSize = first.smallSize;
                    return;
                }
                if (MakeFromLargeJpeg(job.source, folder, thumbnailSize, buffers, job.fileName, job.thumbnailName,
                                      job.fullSize, job.smallSize, job.fault))
                    return;
                wxImage image;
                {
                    wxLogNull quiet;  // an unreadable picture is reported by SaveBitmap
                    image.LoadFile(job.source, wxBITMAP_TYPE_ANY);
                }
                SaveBitmap(job.fileName, image, job.source, folder, job.thumbnailName, thumbnailSize, &job.fault);
                if (image.IsOk()) {
                    // What SaveBitmap wrote: the picture fitted into 640 x 480,
                    // and its thumbnail filling the template's box.
                    job.fullSize = FittedSize(image.GetSize(), 640, 480);
                    const bool boxed = thumbnailSize.GetWidth() > 0 && thumbnailSize.GetHeight() > 0;
                    job.smallSize = boxed ? thumbnailSize : image.GetSize();
                }
            });
            // Whatever memory a failed picture held is given back before
            // the next one.
            if (job.fault.kind == PictureFault::NO_MEMORY) buffers = PictureBuffers();
        }
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min<size_t>(cores, std::count(done.begin(), done.end(), 0));
    std::vector<std::thread> workers;
    for (size_t i = 1; i < threads; ++i) {
        // Without another thread the ones there (and this one) do the work.
        try {
            workers.emplace_back(work);
        } catch (const std::exception&) {
            break;
        }
    }
    work();
    for (std::thread& worker : workers) worker.join();
    m_picturesMade += count;

    // What this generation wrote, for the next one.
    for (size_t i = 0; i < pictures.size(); ++i) {
        const PictureJob& job = pictures[i];
        // A picture that was not made whole is made again next time, never
        // taken over from what a failed write left.
        if (job.source.empty() || !stamps[i].exists || job.fullSize.GetWidth() <= 0 || job.fault.IsSet()) {
            made.erase(slots[i]);
            continue;
        }
        made[slots[i]] = MadePicture{job.source, stamps[i], thumbnailSize, job};
    }
}

}  // namespace vostrell
