// The pictures the loaded shop's products show, held against the shop's own
// pictures: a shop that read another shop's picture (through a link another
// user put) shows it as its own.
#pragma once

#include "model/KeptPictures.h"
#include "model/ProductManager.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <map>
#include <string>

namespace vostrell {
namespace test {

// Every picture of every product is one of `own` (file name -> contents),
// as its kept file holds it. `checked` counts the pictures seen. A fatal
// failure at a picture named nowhere in `own`.
inline void ExpectOnlyOwnPictures(const std::map<wxString, std::string>& own, int* checked = nullptr) {
    ProductStore all;
    CProductManager::GetInstance()->GetAllProducts(all);
    for (const auto& group : all)
        for (const auto& product : group.second)
            for (const ImageData& image : product.second.images) {
                if (!image.isSet || image.originalImagePath.empty()) continue;
                const wxString name = wxFileName(image.originalImagePath).GetFullName();
                ASSERT_TRUE(own.count(name)) << image.originalImagePath.utf8_string();
                EXPECT_TRUE(own.at(name) == ReadFile(keptpictures::PictureFile(image)))
                    << product.second.mainHeader.utf8_string() << " shows another shop's picture";
                if (checked) ++*checked;
            }
}

}  // namespace test
}  // namespace vostrell
