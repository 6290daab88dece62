#include "shopsettings/TaxEdits.h"

#include "controls/NumberEntryRules.h"
#include "model/StoreData.h"

#include <wx/intl.h>

#include <algorithm>
#include <map>
#include <set>

namespace vostrell {

namespace {

bool SameName(const wxString& a, const wxString& b) { return a.CmpNoCase(b) == 0; }

}  // namespace

// Shown as every number of the window is, with its thousands grouped as the
// regional settings group them ("1.234,5000" under de_DE); read back by the
// rate fields' rules, which take that form.
wxString FormatTaxRate(const DecimalValue& rate) {
    return NumberEntryRules::ForKind(NumberKind::Decimal, std::max(0, rate.digits)).Written(rate.value);
}

wxString FormatTaxCell(const DecimalValue& rate) { return FormatTaxRate(rate) + wxT(" %"); }

TaxGridLabels BuildTaxGridLabels(const std::vector<wxString>& categories, const std::vector<wxString>& locations,
                                 const TaxTable& taxes, bool showAll) {
    TaxGridLabels labels;
    for (const wxString& name : categories) {
        if (!name.empty() && !IsNoTaxCategory(name)) labels.categories.push_back(name);
    }
    for (const wxString& name : locations) {
        auto row = taxes.find(name);
        if (row == taxes.end()) {
            labels.missing.push_back(name);
            continue;
        }
        if (name.empty()) continue;
        bool used = showAll;
        for (const auto& cell : row->second) {
            if (cell.second.value != 0) used = true;
        }
        if (used) labels.locations.push_back(name);
    }
    return labels;
}

TaxTables TaxTables::From(const StoreData& store) {
    TaxTables tables;
    tables.categories = store.taxCategories;
    tables.rates = store.taxRates;
    tables.values = store.taxes;
    tables.shipping = store.shippingTaxes;
    tables.locations = store.locations;
    tables.defaultCategory = store.defaultTaxCategory;
    tables.defaultLocation = store.defaultLocation;
    return tables;
}

void TaxTables::Into(StoreData& store) const {
    store.taxCategories = categories;
    store.taxRates = rates;
    store.taxes = values;
    store.shippingTaxes = shipping;
    store.locations = locations;
    store.defaultTaxCategory = defaultCategory;
    store.defaultLocation = defaultLocation;
}

// --- Tax categories --------------------------------------------------------

wxString CleanTaxCategoryName(const wxString& name) {
    wxString clean = name;
    return clean.Trim(true).Trim(false);
}

bool CheckTaxCategoryEdits(const std::vector<TaxCategoryEdit>& rows, wxString& error) {
    std::set<wxString> seen;
    for (const TaxCategoryEdit& row : rows) {
        const wxString name = CleanTaxCategoryName(row.name);
        if (name.empty()) {
            error = _("Every tax category needs a name.");
            return false;
        }
        if (IsNoTaxCategory(name)) {
            error = wxString::Format(_("\"%s\" is the category of untaxed goods and cannot be used again."), name);
            return false;
        }
        if (!seen.insert(name).second) {
            error = _("Equal values are not allowed.");
            return false;
        }
    }
    return true;
}

void ApplyTaxCategoryEdits(StoreData& store, const std::vector<TaxCategoryEdit>& rows, const wxString& defaultName) {
    const wxString none = kNoTaxCategory;
    TaxTable values;
    for (const auto& location : store.taxes) {
        const std::map<wxString, DecimalValue>& oldRow = location.second;
        std::map<wxString, DecimalValue> row;
        auto kept = oldRow.find(none);
        if (kept != oldRow.end()) row.insert(*kept);
        for (const TaxCategoryEdit& edit : rows) {
            auto cell = edit.original.empty() ? oldRow.end() : oldRow.find(edit.original);
            row[CleanTaxCategoryName(edit.name)] = cell != oldRow.end() ? cell->second : ZeroRate();
        }
        values[location.first] = row;
    }
    std::vector<wxString> list;
    for (const TaxCategoryEdit& edit : rows) list.push_back(CleanTaxCategoryName(edit.name));
    const bool defaultListed = std::find(list.begin(), list.end(), defaultName) != list.end();
    list.push_back(none);
    store.taxCategories.swap(list);
    store.taxes.swap(values);
    store.defaultTaxCategory = defaultListed ? defaultName : none;
}

void TaxCategoryRenames::Reset(const std::vector<wxString>& names) {
    m_old = names;
    m_current = names;
}

void TaxCategoryRenames::Apply(const std::vector<TaxCategoryEdit>& rows) {
    for (wxString& current : m_current) {
        if (current.empty() || IsNoTaxCategory(current)) continue;
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const TaxCategoryEdit& edit) { return edit.original == current; });
        current = row != rows.end() ? CleanTaxCategoryName(row->name) : wxString();
    }
}

std::vector<wxString> TaxCategoryRenames::NewNames() const { return m_current; }

// --- Tax locations ---------------------------------------------------------

TaxLocationList::TaxLocationList(const std::vector<wxString>& locations) {
    for (const wxString& name : locations) m_entries.push_back(TaxLocationEntry{name, name});
}

std::vector<wxString> TaxLocationList::Names() const {
    std::vector<wxString> names;
    for (const TaxLocationEntry& entry : m_entries) names.push_back(entry.name);
    return names;
}

wxString TaxLocationList::CleanPiece(const wxString& piece, bool* cut) {
    wxString clean = piece;
    clean.Trim(true);
    if (cut) *cut = clean.length() > kMaxNameLength;
    if (clean.length() > kMaxNameLength) clean.Truncate(kMaxNameLength);
    // Cutting may leave blanks at the end again.
    clean.Trim(true);
    if (clean.find_first_not_of(wxT(" \t")) == wxString::npos) return wxString();
    return clean;
}

std::vector<TaxLocationList::Piece> TaxLocationList::Pieces(const wxString& text) const {
    std::vector<Piece> pieces;
    for (const wxString& raw : wxSplit(text, wxT('|'), wxT('\0'))) {
        bool cut = false;
        const wxString piece = CleanPiece(raw, &cut);
        if (!piece.empty()) pieces.push_back(Piece{piece, cut});
    }
    return pieces;
}

bool TaxLocationList::Holds(const wxString& name, int ignore) const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (static_cast<int>(i) != ignore && SameName(m_entries[i].name, name)) return true;
    }
    return false;
}

int TaxLocationList::AddNames(const wxString& text, int before, std::vector<wxString>* cut) {
    std::vector<TaxLocationEntry> block;
    for (const Piece& piece : Pieces(text)) {
        if (Holds(piece.name)) continue;
        if (std::any_of(block.begin(), block.end(),
                        [&](const TaxLocationEntry& entry) { return SameName(entry.name, piece.name); }))
            continue;
        block.push_back(TaxLocationEntry{wxString(), piece.name});
        if (cut && piece.cut) cut->push_back(piece.name);
    }
    const size_t at = before >= 0 && static_cast<size_t>(before) < m_entries.size() ? before : 0;
    m_entries.insert(m_entries.begin() + at, block.begin(), block.end());
    return static_cast<int>(block.size());
}

bool TaxLocationList::Edit(size_t index, const wxString& text, std::vector<wxString>* cut) {
    if (index >= m_entries.size()) return false;
    const std::vector<Piece> pieces = Pieces(text);
    if (pieces.empty() || Holds(pieces[0].name, static_cast<int>(index))) return false;
    m_entries[index].name = pieces[0].name;
    if (cut && pieces[0].cut) cut->push_back(pieces[0].name);
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (Holds(pieces[i].name)) continue;
        m_entries.push_back(TaxLocationEntry{wxString(), pieces[i].name});
        if (cut && pieces[i].cut) cut->push_back(pieces[i].name);
    }
    return true;
}

int TaxLocationList::AddPredefined(const wxArrayString& lines) {
    int added = 0;
    for (const wxString& line : lines) {
        const wxString name = CleanPiece(line);
        if (name.empty() || Holds(name)) continue;
        m_entries.push_back(TaxLocationEntry{wxString(), name});
        ++added;
    }
    return added;
}

std::vector<int> TaxLocationList::MoveUp(const std::vector<int>& selected) {
    return Move(selected, -1);
}

std::vector<int> TaxLocationList::MoveDown(const std::vector<int>& selected) {
    return Move(selected, +1);
}

std::vector<int> TaxLocationList::Move(const std::vector<int>& selected, int step) {
    // The selection moves with its entries, so a block moves as a whole and
    // a block at the end it moves towards stays.
    std::vector<bool> marked(m_entries.size(), false);
    for (int index : selected) {
        if (index >= 0 && static_cast<size_t>(index) < m_entries.size()) marked[index] = true;
    }
    const int count = static_cast<int>(m_entries.size());
    for (int k = 0; k < count; ++k) {
        const int index = step < 0 ? k : count - 1 - k;
        const int target = index + step;
        if (!marked[index] || target < 0 || target >= count || marked[target]) continue;
        std::swap(m_entries[index], m_entries[target]);
        marked[index] = false;
        marked[target] = true;
    }
    std::vector<int> result;
    for (int i = 0; i < count; ++i) {
        if (marked[i]) result.push_back(i);
    }
    return result;
}

bool TaxLocationList::CanRemoveByPicture(const std::vector<int>& selected) const {
    std::set<int> chosen;
    for (int index : selected) {
        if (index >= 0 && static_cast<size_t>(index) < m_entries.size()) chosen.insert(index);
    }
    return m_entries.size() > 1 && !chosen.empty() && chosen.size() < m_entries.size();
}

void TaxLocationList::Remove(const std::vector<int>& selected) {
    std::set<int> chosen(selected.begin(), selected.end());
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        if (*it >= 0 && static_cast<size_t>(*it) < m_entries.size()) m_entries.erase(m_entries.begin() + *it);
    }
}

wxString CutLocationNamesMessage(const std::vector<wxString>& cut) {
    wxString message;
    for (const wxString& name : cut) {
        if (!message.empty()) message += wxT("\n");
        message += wxString::Format(_("A location name takes at most %d characters: \"%s\" was kept."),
                                    static_cast<int>(TaxLocationList::kMaxNameLength), name);
    }
    return message;
}

void ApplyTaxLocationEdits(StoreData& store, const std::vector<TaxLocationEntry>& entries) {
    TaxTable values;
    ShippingTaxTable shipping;
    std::vector<wxString> list;
    // The cart's location follows its renaming; added locations never take
    // its place (they go to the top of the list).
    const wxString cartLocation = store.CartLocation();
    wxString followed;
    for (const TaxLocationEntry& entry : entries) {
        list.push_back(entry.name);
        if (!entry.original.empty() && entry.original == cartLocation) followed = entry.name;
        auto row = entry.original.empty() ? store.taxes.end() : store.taxes.find(entry.original);
        if (row != store.taxes.end()) {
            values[entry.name] = row->second;
        } else {
            std::map<wxString, DecimalValue>& newRow = values[entry.name];
            for (const wxString& category : store.taxCategories) newRow[category] = ZeroRate();
        }
        auto cell = entry.original.empty() ? store.shippingTaxes.end() : store.shippingTaxes.find(entry.original);
        shipping[entry.name] = cell != store.shippingTaxes.end() ? cell->second : ZeroRate();
    }
    store.locations.swap(list);
    store.taxes.swap(values);
    store.shippingTaxes.swap(shipping);
    // A removed one leaves the choice to the first location of the list.
    store.defaultLocation = followed;
}

// --- Tax rates -------------------------------------------------------------

bool CheckTaxRateEdits(const std::vector<TaxRateEdit>& rows, wxString& error) {
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = i + 1; j < rows.size(); ++j) {
            if (rows[i].value.value == rows[j].value.value) {
                error = _("Equal values are not allowed.");
                return false;
            }
        }
    }
    return true;
}

std::vector<DecimalValue> TaxRatesOf(const std::vector<TaxRateEdit>& rows) {
    std::vector<DecimalValue> rates;
    for (const TaxRateEdit& row : rows) {
        if (row.value.value != 0) rates.push_back(DecimalValue{row.value.value, kTaxRateDigits});
    }
    return rates;
}

void ApplyTaxRateEdits(StoreData& store, const std::vector<TaxRateEdit>& rows) {
    const DecimalValue zero = ZeroRate();
    // Every listed rate but the final zero maps to its row's new rate, or to
    // zero when its row is gone.
    std::vector<std::pair<DecimalValue, DecimalValue>> map;
    for (const DecimalValue& old : store.taxRates) {
        if (SameRate(old, zero)) continue;
        DecimalValue target = zero;
        for (const TaxRateEdit& row : rows) {
            if (row.hasOriginal && SameRate(row.original, old)) {
                target = row.value.value != 0 ? DecimalValue{row.value.value, kTaxRateDigits} : zero;
                break;
            }
        }
        map.emplace_back(old, target);
    }
    auto follow = [&](DecimalValue& cell) {
        for (const auto& change : map) {
            if (SameRate(cell, change.first)) {
                cell = change.second;
                return;
            }
        }
    };
    for (auto& location : store.taxes) {
        for (auto& cell : location.second) follow(cell.second);
    }
    for (auto& cell : store.shippingTaxes) follow(cell.second);
    std::vector<DecimalValue> list = TaxRatesOf(rows);
    list.push_back(zero);
    store.taxRates.swap(list);
}

}  // namespace vostrell
