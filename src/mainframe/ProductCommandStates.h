// Which catalogue commands of the products view the owner may use, decided
// from what is selected. The decision is a plain function of a snapshot of
// the selection, so it can be checked case by case without windows; the
// frame reads the snapshot from the managers and applies the result to every
// surface that carries a command (search-bar tool, menu item, pop-up item).
#pragma once

#include "model/CatalogueRecords.h"

#include <wx/string.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace vostrell {

// What the product clipboard holds.
enum class CopiedProduct {
    None,    // nothing, or several products
    Blank,   // one product that was never filled in
    Filled,  // one product with content
};

struct CatalogueSelection {
    bool autogeneration = false;     // products are created by the program itself
    bool productSelected = false;    // exactly one product is selected
    bool productBlank = false;       // ... and it was never filled in
    int productsInCategory = 0;      // products of the selected product's group
    bool categorySelected = false;   // a group (not a product) is selected
    int categoryCount = 0;           // groups of the shop
    bool targetCategory = false;     // a group is targeted: the product's, the selected or the highlighted one
    int blankCategories = 0;         // groups whose label was never set
    int blankProductsInTarget = 0;   // blank products of the targeted group
    CopiedProduct copied = CopiedProduct::None;
    int itemPage = 0;                // 0 Product List, 1 Product Detail, 2 Grid Items
    int propertiesPage = 0;          // 0 Basic Info, 1 More Options
};

struct ProductCommandStates {
    bool addProduct = false;
    bool addCategory = false;
    bool erase = false;
    bool copy = false;
    bool paste = false;
    bool productList = false;
    bool productDetail = false;
    bool basicInfo = false;
    bool moreOptions = false;
};

// A product never filled in; the active product's own fill state is the one
// it had before it became active.
bool IsBlankProduct(const ProductData& product);

ProductCommandStates DecideProductCommandStates(const CatalogueSelection& selection);

// Every command id (tools, menu items and pop-up items) that the states
// enable. The Paste state covers the menu item only: the background pop-up's
// Paste follows the clipboard where copying and pasting happen.
std::set<int> EnabledCommandIds(const ProductCommandStates& states);
// The ids of the same surfaces, enabled or not.
std::set<int> ProductCommandIds();

// The selection as the catalogue managers hold it now, with the two
// notebooks' pages as the frame shows them.
CatalogueSelection ReadCatalogueSelection(int itemPage, int propertiesPage);

// The position counter between the arrows: " 001 / 003 "; empty while no
// product is shown.
wxString ArrowCounterText(int position, int total);

// The groups a product of the given group can move to, in the shop's order:
// every other group whose record can be read, with its label.
std::vector<std::pair<int32_t, wxString>> MoveTargets(int32_t productCategoryId);

}  // namespace vostrell
