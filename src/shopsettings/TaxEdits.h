// The tax editors' logic, without windows: how a typed rate is read, which
// rows and columns the taxes grid shows, and how the edits of the tax
// categories, locations and rates dialogs are applied to a shop record.
//
// Every dialog keeps, for each of its rows, the value the row started with
// (its "original") and hands an explicit original -> new list at OK. The
// record is then rebuilt from its old tables in one step: a renamed category
// or location keeps its rates, an edited rate replaces the old one in every
// cell, a removed entry's cells go (categories, locations) or fall back to
// the zero rate (rates), and nothing ever moves by position onto another
// entry.
#pragma once

#include "foundation/MoneyHelpers.h"
#include "project/ProjectManager.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace vostrell {

struct StoreData;

// Rates have four decimals; the largest is 9999.9999 %.
const int32_t kTaxRateDigits = 4;
const int64_t kMaxTaxRate = 99999999;

// "7.2500" (the interface's decimal character), and the grid's "7.2500 %".
wxString FormatTaxRate(const DecimalValue& rate);
wxString FormatTaxCell(const DecimalValue& rate);

// The labels the taxes grid shows: the categories other than "None" and
// empty names, and the locations that have a row in the tax table (and a
// name); without showAll only locations with a non-zero category rate.
// Locations of the list without a row in the table go to `missing`.
struct TaxGridLabels {
    std::vector<wxString> categories;
    std::vector<wxString> locations;
    std::vector<wxString> missing;
};
TaxGridLabels BuildTaxGridLabels(const std::vector<wxString>& categories, const std::vector<wxString>& locations,
                                 const TaxTable& taxes, bool showAll);

// Every tax field of a shop record, as the shop settings take it when they
// open and put it back on Cancel.
struct TaxTables {
    std::vector<wxString> categories;
    std::vector<DecimalValue> rates;
    TaxTable values;
    ShippingTaxTable shipping;
    std::vector<wxString> locations;
    wxString defaultCategory;
    wxString defaultLocation;

    static TaxTables From(const StoreData& store);
    void Into(StoreData& store) const;
};

// --- Tax categories --------------------------------------------------------

// One row of the categories dialog: the name it started with (empty for a
// new row) and the name it shows now.
struct TaxCategoryEdit {
    wxString original;
    wxString name;
};

// The name a row is stored under: blanks at both ends removed.
wxString CleanTaxCategoryName(const wxString& name);
// False, with the owner's message, when a name is empty, is the reserved
// "None" or appears twice.
bool CheckTaxCategoryEdits(const std::vector<TaxCategoryEdit>& rows, wxString& error);
// The category list becomes the rows' names followed by "None"; in every
// location a row takes the rates of its original (zero for a new row); the
// rates of categories no row names any more are dropped; the rates kept
// under "None" stay. The default becomes `defaultName` when it is one of the
// rows, else "None".
void ApplyTaxCategoryEdits(StoreData& store, const std::vector<TaxCategoryEdit>& rows,
                           const wxString& defaultName);

// Follows the categories through every edit while the shop settings are
// open, so that the products can follow them when the settings are kept.
class TaxCategoryRenames {
public:
    // The list as the settings opened with it ("None" included).
    void Reset(const std::vector<wxString>& names);
    // One confirmed run of the categories dialog.
    void Apply(const std::vector<TaxCategoryEdit>& rows);
    // For each name given to Reset, in its place, what it is called now
    // (empty when it was removed); "None" stays "None".
    std::vector<wxString> NewNames() const;
    const std::vector<wxString>& OldNames() const { return m_old; }

private:
    std::vector<wxString> m_old;
    std::vector<wxString> m_current;
};

// --- Tax locations ---------------------------------------------------------

struct TaxLocationEntry {
    wxString original;  // empty for an entry added in the dialog
    wxString name;
};

// The list of the locations dialog. Names are unique without regard to case
// and never empty.
class TaxLocationList {
public:
    // A name longer than this is cut.
    static const size_t kMaxNameLength = 50;

    TaxLocationList() = default;
    explicit TaxLocationList(const std::vector<wxString>& locations);

    size_t Size() const { return m_entries.size(); }
    const TaxLocationEntry& Entry(size_t index) const { return m_entries[index]; }
    const std::vector<TaxLocationEntry>& Entries() const { return m_entries; }
    std::vector<wxString> Names() const;

    // The pieces of `text` between "|", each with trailing blanks removed and
    // cut to the longest name, leaving out empty pieces and names the list
    // (or an earlier piece) already holds; they go, as a block, before entry
    // `before`, or to the top when `before` is not an entry. The number added.
    // `cut`, when given, receives the names added that were cut, as kept, so
    // that the owner can be told.
    int AddNames(const wxString& text, int before, std::vector<wxString>* cut = nullptr);
    // The first piece of `text` renames the entry, the others are appended.
    // False, nothing changed, when the first piece is empty or names another
    // entry. `cut` as for AddNames.
    bool Edit(size_t index, const wxString& text, std::vector<wxString>* cut = nullptr);
    // A predefined list appended, its empty lines and known names left out.
    int AddPredefined(const wxArrayString& lines);
    // Each selected entry not blocked by a selected neighbour moves one
    // place; the result is the new selection.
    std::vector<int> MoveUp(const std::vector<int>& selected);
    std::vector<int> MoveDown(const std::vector<int>& selected);
    // The remove picture never empties the list: it works only with a
    // selection that leaves at least one entry.
    bool CanRemoveByPicture(const std::vector<int>& selected) const;
    void Remove(const std::vector<int>& selected);

private:
    // A piece as a name; `cut` tells whether it was longer than a name may be.
    static wxString CleanPiece(const wxString& piece, bool* cut = nullptr);
    std::vector<int> Move(const std::vector<int>& selected, int step);
    struct Piece {
        wxString name;
        bool cut;
    };
    std::vector<Piece> Pieces(const wxString& text) const;
    bool Holds(const wxString& name, int ignore = -1) const;

    std::vector<TaxLocationEntry> m_entries;
};

// What the owner is told of names that AddNames or Edit cut: one line for each.
wxString CutLocationNamesMessage(const std::vector<wxString>& cut);

// The location list becomes the entries' names; each takes the category
// rates and the shipping tax of its original (zero rates for a new entry,
// one per category); locations no entry names lose theirs. The cart's
// location stays the entry that started as it, under its new name.
void ApplyTaxLocationEdits(StoreData& store, const std::vector<TaxLocationEntry>& entries);

// --- Tax rates -------------------------------------------------------------

struct TaxRateEdit {
    bool hasOriginal = false;  // false for a row added in the dialog
    DecimalValue original;
    DecimalValue value;
};

// False, with the owner's message, when two rows hold the same rate.
bool CheckTaxRateEdits(const std::vector<TaxRateEdit>& rows, wxString& error);
// The rows' rates in order, without the zero ones.
std::vector<DecimalValue> TaxRatesOf(const std::vector<TaxRateEdit>& rows);
// Every cell (category and shipping) that held a rate of the list takes
// what the row that started with that rate holds now; a rate no row started
// with (a removed row) becomes the zero rate, and so does one whose row was
// cleared. The list becomes TaxRatesOf(rows) followed by the zero rate.
void ApplyTaxRateEdits(StoreData& store, const std::vector<TaxRateEdit>& rows);

}  // namespace vostrell
