#include "shopsettings/YourShopOptions.h"

#include "foundation/Trace.h"
#include "model/StoreData.h"

#include <wx/intl.h>

#include <algorithm>

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\Sources\\Interface\\shopsettings";
}  // namespace

std::vector<wxString> ProductListEntries(const std::vector<wxString>& groupLabels) {
    std::vector<wxString> entries = {_("Featured products"), _("First 20 products"), _("All products"),
                                     _("--- Categories ---")};
    for (const wxString& label : groupLabels) entries.push_back(wxString(wxT("   \u2022  ")) + label);
    return entries;
}

int ProductListEntryFor(const StoreData& store, const std::vector<int32_t>& groupOrder) {
    if (store.shopPageListItems > PRODUCT_LIST_ALL) {
        const auto found = std::find(groupOrder.begin(), groupOrder.end(), store.listedCategory);
        if (found == groupOrder.end()) return PRODUCT_LIST_FEATURED;
        return PRODUCT_LIST_FIRST_GROUP + static_cast<int>(found - groupOrder.begin());
    }
    // A negative choice (a damaged file) shows the first entry.
    return std::max(store.shopPageListItems, static_cast<int32_t>(PRODUCT_LIST_FEATURED));
}

bool StoreProductListEntry(int entry, const std::vector<int32_t>& groupOrder, StoreData& store) {
    if (entry <= PRODUCT_LIST_ALL) {
        store.shopPageListItems = std::max(entry, static_cast<int>(PRODUCT_LIST_FEATURED));
        store.listedCategory = -1;
        return true;
    }
    const int position = entry - PRODUCT_LIST_FIRST_GROUP;
    if (position < 0 || position >= static_cast<int>(groupOrder.size())) {
        store.shopPageListItems = PRODUCT_LIST_FIRST_20;
        store.listedCategory = -1;
        VTRACE_LOG(kSource, L"CShopSettings::SaveStoreData", TS_MESSAGE, wxT("The category selected for listing products is out of range."));
        return false;
    }
    store.shopPageListItems = 3;
    store.listedCategory = groupOrder[position];
    return true;
}

int ProductListChoice(int chosen, int count, int previous) {
    if (chosen != PRODUCT_LIST_SEPARATOR) return chosen;
    if (count > PRODUCT_LIST_FIRST_GROUP) return PRODUCT_LIST_FIRST_GROUP;
    return previous >= 0 && previous < count && previous != PRODUCT_LIST_SEPARATOR ? previous
                                                                                   : PRODUCT_LIST_FEATURED;
}

int RemainingCharacters(const wxString& text, int limit) { return limit - static_cast<int>(text.length()); }

}  // namespace vostrell
