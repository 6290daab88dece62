// The synthetic shop of the benchmarks: products filled in like an owner's,
// spread evenly over groups, each published, optionally with one
// photo-sized JPEG picture of its own.
#pragma once

#include <wx/string.h>

namespace vostrell {
namespace bench {

// Empties the catalogue model.
void ClearModel();

// Fills the model with productCount products in groupCount groups. With a
// photo folder, every product's first picture is a JPEG of photoWidth x
// photoHeight pixels in that folder (written once per product; false when
// one cannot be written).
bool BuildShop(int productCount, int groupCount, const wxString& photoFolder = wxString(),
               int photoWidth = 1600, int photoHeight = 1200);

}  // namespace bench
}  // namespace vostrell
