// How a product is named where the owner reads about it (an undo step, a
// warning before a publication): by its title, and a product never given
// one by words for an untitled product and its reference code, never by the
// grey hint its empty title field shows.
#pragma once

#include "foundation/StepName.h"
#include "model/CatalogueRecords.h"

#include <wx/intl.h>

namespace vostrell {

// For a step's name: translated whenever the name is shown.
inline StepName ProductStepName(const ProductData& product) {
    if (product.mainHeaderIsSet) return StepName(product.mainHeader);
    if (product.refCode.empty()) return StepText("(untitled)");
    return StepText("(untitled)") + StepName(wxT(" ") + product.refCode);
}

// For a message shown at once, in the language shown now.
inline wxString ProductShownName(const ProductData& product) { return ProductStepName(product).Shown(); }

}  // namespace vostrell
