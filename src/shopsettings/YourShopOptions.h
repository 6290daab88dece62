// The decisions of the Your Shop page that need no window: which entry of
// the home page's product list stands for the shop record's choice and back,
// where a choice of the list's separator goes, and the two counters.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace vostrell {

struct StoreData;

// The product list: three fixed entries, the separator, then one entry per
// product group in the catalogue's order.
enum : int {
    PRODUCT_LIST_FEATURED = 0,
    PRODUCT_LIST_FIRST_20 = 1,
    PRODUCT_LIST_ALL = 2,
    PRODUCT_LIST_SEPARATOR = 3,
    PRODUCT_LIST_FIRST_GROUP = 4,
};

// The shop name and the footer: how many characters are left (negative for
// a footer that is too long; nothing cuts it).
constexpr int kShopNameLimit = 50;
constexpr int kFooterLimit = 1500;

// The list's texts for the groups' labels (translated fixed entries first).
std::vector<wxString> ProductListEntries(const std::vector<wxString>& groupLabels);

// The entry that shows the record's product choice. A record that lists a
// group that no longer exists shows "Featured products".
int ProductListEntryFor(const StoreData& store, const std::vector<int32_t>& groupOrder);

// Stores the chosen entry into the record (shopPageListItems and
// listedCategory). False when the entry names no group (the separator, or
// past the last group): the record then lists the first 20 products.
bool StoreProductListEntry(int entry, const std::vector<int32_t>& groupOrder, StoreData& store);

// Where the selection goes when the owner picks `chosen` in a list of
// `count` entries, `previous` being the entry chosen before: the separator
// moves on to the first group, or, in a shop without groups, back to the
// entry chosen before (never to an entry that does not exist).
int ProductListChoice(int chosen, int count, int previous);

// The counters' numbers.
int RemainingCharacters(const wxString& text, int limit);

}  // namespace vostrell
