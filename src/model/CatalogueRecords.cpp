#include "model/CatalogueRecords.h"

#include "model/StoreData.h"

#include <wx/intl.h>

namespace vostrell {

ProductData::ProductData()
    : images(PRODUCT_IMAGE_SLOTS), weightUnits(wxT("lbs")), tax(kNoTaxCategory) {}

PageData::PageData(int32_t type_, const wxString& name_, const wxString& fileName_,
                   const wxString& metaDescription_, const wxString& metaKeywords_,
                   const wxString& content_)
    : type(type_),
      name(name_),
      fileName(fileName_),
      metaDescription(metaDescription_),
      metaKeywords(metaKeywords_),
      content(content_) {}

}  // namespace vostrell
