#include "SyntheticShop.h"

#include "model/CategoriesManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"

#include <wx/filefn.h>
#include <wx/image.h>

namespace vostrell {
namespace bench {

void ClearModel() {
    CProductManager::GetInstance()->Clear();
    CCategoriesManager::GetInstance()->Clear();
    CPagesManager::GetInstance()->Clear();
}

namespace {

// A photo with some detail, so the JPEG codec has real work to do.
wxImage DrawPhoto(int width, int height) {
    wxImage photo(width, height);
    unsigned char* data = photo.GetData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* pixel = data + 3 * (y * width + x);
            pixel[0] = static_cast<unsigned char>((x * 7 + y * 3) & 0xff);
            pixel[1] = static_cast<unsigned char>((x ^ y) & 0xff);
            pixel[2] = static_cast<unsigned char>((x * y / 97) & 0xff);
        }
    }
    return photo;
}

}  // namespace

bool BuildShop(int productCount, int groupCount, const wxString& photoFolder, int photoWidth,
               int photoHeight) {
    ClearModel();
    wxString photo;
    if (!photoFolder.empty()) {
        photo = photoFolder + wxT("/photo.jpg");
        if (!wxFileExists(photo) && !DrawPhoto(photoWidth, photoHeight).SaveFile(photo, wxBITMAP_TYPE_JPEG))
            return false;
    }
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    CProductManager* products = CProductManager::GetInstance();
    for (int g = 0; g < groupCount; ++g) {
        CategoryData group;
        group.label = wxString::Format(wxT("Group %d"), g);
        group.labelIsSet = true;
        group.metaKeywords = wxT("garden, plants");
        categories->OnLoadCategory(g, group);
    }
    for (int p = 0; p < productCount; ++p) {
        ProductData product;
        product.id = p;
        product.mainHeader = wxString::Format(wxT("Product number %d"), p);
        product.mainHeaderIsSet = true;
        product.secondaryHeader = wxT("A short description of the product");
        product.secondaryHeaderIsSet = true;
        product.fullDescription = wxT("<p>A longer description with <b>bold</b> words and a list:</p>"
                                      "<ul><li>one</li><li>two</li></ul>");
        product.price = 1000 + p % 5000;
        product.yourPrice = product.price;
        product.priceIsSet = true;
        product.weight = 250;
        product.option1 = wxT("Size");
        product.option1List.Add(wxT("Small"));
        product.option1List.Add(wxT("Large"));
        product.refCode = wxString::Format(wxT("REF-%d"), p);
        product.metaKeywords = wxT("keyword, other");
        product.metaDescription = wxT("Meta description");
        product.status = PRODUCT_STATUS_POPULATED;
        product.previousStatus = PRODUCT_STATUS_SEMIPOPULATED;
        product.flags = PRODUCT_FLAG_UPLOAD;
        if (!photo.empty()) {
            // A file of its own per product, as an owner's shop has.
            const wxString own = photoFolder + wxString::Format(wxT("/photo%d.jpg"), p);
            if (!wxFileExists(own) && !wxCopyFile(photo, own)) return false;
            product.images[0].isSet = true;
            product.images[0].originalImagePath = own;
        }
        products->AddProduct(p % groupCount, p, product);
    }
    return true;
}

}  // namespace bench
}  // namespace vostrell
