// "products.xml": every product the generated shop shows, with its pictures.
#include "foundation/FileCopy.h"
#include "foundation/ImageHelpers.h"
#include "foundation/KryptoXml.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/ResultCodes.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "generator/GeneratorText.h"
#include "generator/GeneratorWindow.h"
#include "generator/SyncXml.h"
#include "generator/WebManager.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/MainWindow.h"
#include "model/ProductManager.h"
#include "project/ProjectXml.h"
#include "project/StyleManager.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <atomic>
#include <list>
#include <system_error>
#include <thread>

namespace vostrell {

namespace {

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

// The text node of a value element whose text is known only later.
KryptoXmlNode* PendingValue(ChildWriter& parent, const wxString& name) {
    return static_cast<KryptoXmlNode*>(parent.Value(name, wxEmptyString)->wxXmlNode::GetChildren());
}

// Failures are traced by the caller, never shown.
bool QuietSave(const wxImage& image, const wxString& path, wxBitmapType type) {
    wxLogNull quiet;
    return image.SaveFile(path, type);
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
void SetPictureSize(KryptoXmlNode* text, const wxSize& size) {
    wxXmlNode* element = text ? text->GetParent() : nullptr;
    if (!element || size.GetWidth() <= 0 || size.GetHeight() <= 0) return;
    element->AddAttribute(wxT("width"), IntToString(size.GetWidth()));
    element->AddAttribute(wxT("height"), IntToString(size.GetHeight()));
}

wxString StemOf(const wxString& fileName) { return wxT("/") + wxFileName(fileName).GetName(); }

}  // namespace

// One picture file with its thumbnail, written after the document is built.
struct WebManager::PictureJob {
    wxImage image;      // the placeholder; a picture with a source is loaded by the writer
    wxString source;    // the owner's file; empty for the placeholder
    wxString fileName;  // "/name.ext", as written in the end
    wxString thumbnailName;
    KryptoXmlNode* full = nullptr;  // the text nodes that name the files
    KryptoXmlNode* small = nullptr;
    wxSize fullSize, smallSize;  // as written; unknown (0) for an unreadable picture
};

long WebManager::SaveBitmap(wxString& fileName, wxImage& image, const wxString& sourceFile,
                            const wxString& folder, wxString& thumbnailName, const wxSize& thumbnailSize) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveBitmap");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveBitmap -> The Object is not initialized"));

    // A picture without a file of its own (the placeholder) is written as
    // PNG: there is nothing to copy and no extension to follow.
    const bool placeholder = sourceFile.empty();
    wxString typeSource = placeholder ? wxString(wxT("placeholder.png")) : sourceFile;
    wxFileName sourcePath(sourceFile);
    sourcePath.MakeAbsolute();
    const wxString sourceFullPath = sourcePath.GetFullPath();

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
        if (!SaveImageFile(wxSize(640, 480), fileName, scaled, typeSource, folder, false))
            VTRACE_WRITE(TS_MESSAGE, wxT("File Not Saved:") + sourceFullPath);
    } else if (masked || placeholder || converted) {
        if (!image.IsOk() || !QuietSave(image, folder + fileName, type))
            VTRACE_WRITE(TS_MESSAGE, wxT("Bitmap with transparency not saved:") + sourceFullPath);
    } else if (!QuietCopy(sourceFile, folder + fileName)) {
        VTRACE_WRITE(TS_MESSAGE, wxT("File Not Saved:") + sourceFullPath);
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
    if (!thumbnailSaved) VTRACE_WRITE(TS_MESSAGE, wxT("Couldn't create thumbnail for image: ") + sourceFullPath);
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
    StyleManager::GetInstance()->GetStyle(shop.style, style);
    const wxSize thumbnailSize(style.thumbWidth, style.thumbHeight);

    // The products to write, in writing order.
    struct Chosen {
        int32_t categoryId, productId;
        ProductData product;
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
                    chosen.push_back({group, id, product});
            }
        }
    } else {
        ProductData product;
        if (products->GetProduct(categoryId, productId, product) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't get the prodcut from the idCat and idProd "));
        if (IsWritableAlone(product)) chosen.push_back({categoryId, productId, product});
    }

    KryptoXmlDoc document;
    KryptoXmlNode* root = projectxml::StartProjectDocument(document);
    ChildWriter rootWriter(root);
    std::vector<PictureJob> pictures;
    IGeneratorWindow* window = GetGeneratorWindow();
    for (Chosen& c : chosen) {
        if (window) window->RefreshPulse(_("Generating Product: ") + c.product.mainHeader);
        KryptoXmlNode* productNode = projectxml::NewElement(wxT("product"));
        SaveProductToNode(productNode, c.product, c.categoryId, c.productId, html, imagesFolder,
                          relativeImages, thumbnailSize, pictures);
        rootWriter.Append(productNode);
    }

    // The pictures are independent of each other: they are written on all
    // cores, then the document names the files as they were written.
    WritePictures(pictures, imagesFolder, thumbnailSize);
    for (PictureJob& job : pictures) {
        job.full->SetContent(relativeImages + job.fileName);
        job.small->SetContent(relativeImages + job.thumbnailName);
        SetPictureSize(job.full, job.fullSize);
        SetPictureSize(job.small, job.smallSize);
    }

    // A site made without its product document would be published as if it
    // were whole.
    if (!document.Save(xmlFolder + wxT("/products.xml"), 1))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::SaveProducts -> Couldn't save the document: ") +
                                             xmlFolder + wxT("/products.xml"));
    VTRACE_RETURN(0);
}

long WebManager::SaveProductToNode(KryptoXmlNode* productNode, const ProductData& product,
                                   int32_t categoryId, int32_t productId, bool html,
                                   const wxString& imagesFolder, const wxString& relativeImages,
                                   const wxSize& thumbnailSize, std::vector<PictureJob>& pictures) {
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
    SaveImagesInformation(p.Element(wxT("images")), product, categoryId, productId, imagesFolder,
                          relativeImages, thumbnailSize, pictures);
    VTRACE_RETURN(0);
}

long WebManager::SaveProductInformation(KryptoXmlNode* section, const ProductData& product,
                                        int32_t categoryId, int32_t productId, bool html) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveProductInformation");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveProductInformation -> The Object is not initialized"));
    ChildWriter s(section);
    s.Value(wxT("title"), EscapedText(product.mainHeader));
    s.Value(wxT("shortdescription"), EscapedText(product.secondaryHeader));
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

long WebManager::SaveImagesInformation(KryptoXmlNode* section, const ProductData& product,
                                       int32_t categoryId, int32_t productId,
                                       const wxString& /*imagesFolder*/, const wxString& /*relativeImages*/,
                                       const wxSize& /*thumbnailSize*/, std::vector<PictureJob>& pictures) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveImagesInformation");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveImagesInformation -> The Object is not initialized"));
    const wxString ids = wxString::Format(wxT("%d_%d"), int(categoryId), int(productId));

    // The first slot always has a picture: the owner's, or the skin's
    // placeholder, which is written as a PNG file of its own.
    PictureJob main;
    const ImageData& first = product.images.empty() ? ImageData() : product.images[0];
    if (first.isSet && !first.originalImagePath.empty()) {
        main.source = first.originalImagePath;
        main.fileName = wxT("/imageMain_") + ids + wxT(".") + wxFileName(main.source).GetExt();
    } else {
        IMainWindow* frame = CCore::Frame();
        ISkinImageSource* skin = frame ? frame->GetSkinClient() : nullptr;
        if (!skin || !skin->GetSkinImage(wxT("NoImageLarge.png"), main.image) || !main.image.IsOk())
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't get the image of NoImageLarge.png from interfaz"));
        main.image = main.image.Copy();  // each writer thread gets pixels of its own
        main.fileName = wxT("/imageMain_") + ids + wxT(".png");
    }
    main.thumbnailName = wxT("/smallMain_") + ids;
    ChildWriter images(section);
    {
        ChildWriter element(images.Element(wxT("main")));
        main.full = PendingValue(element, wxT("full"));
        main.small = PendingValue(element, wxT("small"));
    }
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
        job.source = slot.originalImagePath;
        job.fileName = wxString::Format(wxT("/full%d_"), k) + ids + wxT(".") + wxFileName(job.source).GetExt();
        job.thumbnailName = wxString::Format(wxT("/small%d_"), k) + ids;
        ChildWriter element(images.Element(wxT("thumb")));
        job.full = PendingValue(element, wxT("full"));
        job.small = PendingValue(element, wxT("small"));
        pictures.push_back(job);
    }
    VTRACE_RETURN(0);
}

void WebManager::WritePictures(std::vector<PictureJob>& pictures, const wxString& folder,
                               const wxSize& thumbnailSize) {
    std::atomic<size_t> next(0);
    const auto work = [&]() {
        for (size_t i = next++; i < pictures.size(); i = next++) {
            PictureJob& job = pictures[i];
            if (!job.source.empty()) {
                wxLogNull quiet;  // an unreadable picture is reported by SaveBitmap
                job.image.LoadFile(job.source, wxBITMAP_TYPE_ANY);
            }
            SaveBitmap(job.fileName, job.image, job.source, folder, job.thumbnailName, thumbnailSize);
            if (job.image.IsOk()) {
                // What SaveBitmap wrote: the picture fitted into 640 x 480,
                // and its thumbnail filling the template's box.
                job.fullSize = FittedSize(job.image.GetSize(), 640, 480);
                const bool boxed = thumbnailSize.GetWidth() > 0 && thumbnailSize.GetHeight() > 0;
                job.smallSize = boxed ? thumbnailSize : job.image.GetSize();
            }
            job.image = wxImage();  // only a few pictures are held at a time
        }
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t count = std::min(cores, pictures.size());
    std::vector<std::thread> workers;
    for (size_t i = 1; i < count; ++i) {
        // Without another thread the ones there (and this one) do the work.
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& worker : workers) worker.join();
}

}  // namespace vostrell
