// The sample shop "Garden Shop": a few groups, a dozen products with
// pictures drawn here, prices, options, taxes and two static pages. It is
// put into the running model and then saved with the program's own writer
// (ProjectManager::SaveProject), so that the files in examples/ are genuine
// project files.
#pragma once

#include <wx/string.h>

namespace vostrell {
namespace sample {

// Draws the product pictures into pictureFolder and fills the initialised
// model (groups, products, pages) and the project manager's shop record.
// False when a picture cannot be written or the model refuses something.
bool BuildGardenShop(const wxString& pictureFolder, wxString& error);

}  // namespace sample
}  // namespace vostrell
