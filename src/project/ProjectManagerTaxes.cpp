// The shop's tax model (locations, tax categories, rates, the tables of the
// rate per location and category and per location for shipping) and the
// predefined location lists.
#include "project/ProjectFolders.h"
#include "project/ProjectManager.h"

#include "foundation/Platform.h"
#include "foundation/Trace.h"

#include <wx/convauto.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <set>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\ProjectManager";

#define TAX_REQUIRE_INIT()                                                                    \
    do {                                                                                      \
        if (!m_initialised) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED); \
    } while (0)

// Splits at CR, LF and CR LF; a final line break ends the last line and adds
// no empty line after it.
wxArrayString SplitLines(const wxString& text) {
    wxArrayString lines;
    wxString current;
    bool pending = false;
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c == '\r' || c == '\n') {
            lines.Add(current);
            current.clear();
            pending = false;
            if (c == '\r' && i + 1 < text.length() && text[i + 1] == '\n') ++i;
        } else {
            current += c;
            pending = true;
        }
    }
    if (pending) lines.Add(current);
    return lines;
}

}  // namespace

long ProjectManager::SetTaxValue(const wxString& location, const wxString& category,
                                 const DecimalValue& rate) {
    VTRACE_SCOPE(kSource, L"ProjectManager::SetTaxValue");
    TAX_REQUIRE_INIT();
    auto row = m_store.taxes.find(location);
    if (row == m_store.taxes.end()) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't find the location"));
    auto cell = row->second.find(category);
    if (cell == row->second.end())
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't find the category name for this location"));
    cell->second = rate;
    VTRACE_RETURN(0);
}

long ProjectManager::GetTaxValue(const wxString& location, const wxString& category,
                                 DecimalValue& rate) {
    VTRACE_SCOPE(kSource, L"ProjectManager::GetTaxValue");
    TAX_REQUIRE_INIT();
    auto row = m_store.taxes.find(location);
    if (row == m_store.taxes.end()) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't find the location"));
    auto cell = row->second.find(category);
    if (cell == row->second.end())
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't find the category name for this location"));
    rate = cell->second;
    VTRACE_RETURN(0);
}

long ProjectManager::SetShippingTaxValue(const wxString& location, const DecimalValue& rate) {
    VTRACE_SCOPE(kSource, L"ProjectManager::SetShippingTaxValue");
    TAX_REQUIRE_INIT();
    auto cell = m_store.shippingTaxes.find(location);
    if (cell == m_store.shippingTaxes.end())
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't find the location"));
    cell->second = rate;
    VTRACE_RETURN(0);
}

long ProjectManager::GetShippingTaxValue(const wxString& location, DecimalValue& rate) {
    VTRACE_SCOPE(kSource, L"ProjectManager::GetShippingTaxValue");
    TAX_REQUIRE_INIT();
    auto cell = m_store.shippingTaxes.find(location);
    if (cell == m_store.shippingTaxes.end())
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't find the location"));
    rate = cell->second;
    VTRACE_RETURN(0);
}

long ProjectManager::AddLocation(const wxString& name) {
    VTRACE_SCOPE(kSource, L"ProjectManager::AddLocation");
    TAX_REQUIRE_INIT();
    std::vector<wxString>& locations = m_store.locations;
    if (std::find(locations.begin(), locations.end(), name) == locations.end())
        locations.push_back(name);
    if (m_store.shippingTaxes.find(name) == m_store.shippingTaxes.end())
        m_store.shippingTaxes[name] = ZeroRate();
    if (m_store.taxes.find(name) == m_store.taxes.end()) {
        std::map<wxString, DecimalValue>& row = m_store.taxes[name];
        for (const wxString& category : m_store.taxCategories) row[category] = ZeroRate();
    }
    VTRACE_RETURN(0);
}

long ProjectManager::AddTaxRate(const DecimalValue& rate) {
    VTRACE_SCOPE(kSource, L"ProjectManager::AddTaxRate");
    TAX_REQUIRE_INIT();
    std::vector<DecimalValue>& rates = m_store.taxRates;
    for (const DecimalValue& existing : rates) {
        if (SameRate(existing, rate)) VTRACE_RETURN(RESULT_TAX_RATE_EXISTS);
    }
    // The zero rate ends the list; a list without it (a damaged file) simply
    // gets the rate appended.
    if (rates.empty())
        rates.push_back(rate);
    else
        rates.insert(rates.end() - 1, rate);
    VTRACE_RETURN(0);
}

long ProjectManager::UpdateLocations(const std::vector<wxString>& locations) {
    VTRACE_SCOPE(kSource, L"ProjectManager::UpdateLocations");
    TAX_REQUIRE_INIT();
    // Built from the old tables only, so the order of the new list never
    // matters: a location keeps its rates wherever it moves.
    TaxTable taxes;
    ShippingTaxTable shipping;
    m_store.locations.clear();
    for (const wxString& name : locations) {
        m_store.locations.push_back(name);
        auto row = m_store.taxes.find(name);
        if (row != m_store.taxes.end()) {
            taxes[name] = row->second;
        } else {
            std::map<wxString, DecimalValue>& newRow = taxes[name];
            for (const wxString& category : m_store.taxCategories) newRow[category] = ZeroRate();
        }
        auto cell = m_store.shippingTaxes.find(name);
        shipping[name] = cell != m_store.shippingTaxes.end() ? cell->second : ZeroRate();
    }
    m_store.taxes.swap(taxes);
    m_store.shippingTaxes.swap(shipping);
    VTRACE_RETURN(0);
}

long ProjectManager::UpdateTaxCategory(const std::vector<wxString>& categories) {
    VTRACE_SCOPE(kSource, L"ProjectManager::UpdateTaxCategory");
    TAX_REQUIRE_INIT();
    // Position i of the list renames the old category at position i (every
    // position but the final "None"); positions beyond the old list are new
    // categories at the zero rate. Every rate is taken from the old table,
    // so swapping two names swaps their rates instead of collapsing them.
    const std::vector<wxString>& old = m_store.taxCategories;
    const size_t renamable = old.empty() ? 0 : old.size() - 1;

    std::set<wxString> renamedFrom;
    for (size_t i = 0; i < categories.size() && i < renamable; ++i) {
        if (!old[i].empty()) renamedFrom.insert(old[i]);
    }

    TaxTable taxes;
    for (const auto& location : m_store.taxes) {
        const std::map<wxString, DecimalValue>& oldRow = location.second;
        std::map<wxString, DecimalValue> row;
        for (const auto& cell : oldRow) {
            if (renamedFrom.count(cell.first) == 0) row.insert(cell);
        }
        for (size_t i = 0; i < categories.size(); ++i) {
            const wxString& newName = categories[i];
            const wxString oldName = i < renamable ? old[i] : wxString();
            auto cell = oldName.empty() ? oldRow.end() : oldRow.find(oldName);
            row[newName] = cell != oldRow.end() ? cell->second : ZeroRate();
        }
        taxes[location.first] = row;
    }

    std::vector<wxString> list(categories.begin(), categories.end());
    list.push_back(kNoTaxCategory);
    m_store.taxCategories.swap(list);
    m_store.taxes.swap(taxes);
    VTRACE_RETURN(0);
}

long ProjectManager::SetDefaultCategoryName(const wxString& name) {
    VTRACE_SCOPE(kSource, L"ProjectManager::SetDefaultCategoryName");
    TAX_REQUIRE_INIT();
    m_store.defaultTaxCategory = name;
    VTRACE_RETURN(0);
}

long ProjectManager::UpdateTaxRates(const std::vector<DecimalValue>& rates) {
    VTRACE_SCOPE(kSource, L"ProjectManager::UpdateTaxRates");
    TAX_REQUIRE_INIT();
    const std::vector<DecimalValue> old = m_store.taxRates;
    const size_t changeable = old.empty() ? 0 : old.size() - 1;
    const DecimalValue zero = ZeroRate();
    for (size_t i = 0; i < rates.size(); ++i) {
        const DecimalValue previous = i < changeable ? old[i] : zero;
        if (SameRate(previous, zero)) continue;
        // Applied position after position on the live tables: a later
        // position may change a cell again.
        for (auto& location : m_store.taxes) {
            for (auto& cell : location.second) {
                if (SameRate(cell.second, previous)) cell.second = rates[i];
            }
        }
        for (auto& cell : m_store.shippingTaxes) {
            if (SameRate(cell.second, previous)) cell.second = rates[i];
        }
    }
    std::vector<DecimalValue> list(rates.begin(), rates.end());
    list.push_back(zero);
    m_store.taxRates.swap(list);
    VTRACE_RETURN(0);
}

long ProjectManager::RemoveTaxCategory(const wxString& name) {
    VTRACE_SCOPE(kSource, L"ProjectManager::RemoveTaxCategory");
    TAX_REQUIRE_INIT();
    for (auto& location : m_store.taxes) location.second.erase(name);
    std::vector<wxString>& categories = m_store.taxCategories;
    auto it = std::find(categories.begin(), categories.end(), name);
    if (it == categories.end()) VTRACE_RETURN(RESULT_EMPTY_OR_NOT_FOUND);
    categories.erase(it);
    VTRACE_RETURN(0);
}

long ProjectManager::RemoveTaxRate(const DecimalValue& rate) {
    VTRACE_SCOPE(kSource, L"ProjectManager::RemoveTaxRate");
    TAX_REQUIRE_INIT();
    const DecimalValue zero = ZeroRate();
    std::vector<DecimalValue>& rates = m_store.taxRates;
    // The zero rate that ends the list stays: every cell falls back to it.
    const bool endsWithZero = !rates.empty() && SameRate(rates.back(), zero);
    const auto searchEnd = endsWithZero ? rates.end() - 1 : rates.end();
    auto it = std::find_if(rates.begin(), searchEnd,
                           [&](const DecimalValue& r) { return SameRate(r, rate); });
    if (it == searchEnd && SameRate(rate, zero) && endsWithZero)
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("The zero rate ends the list of rates and cannot be removed"));

    for (auto& location : m_store.taxes) {
        for (auto& cell : location.second) {
            if (SameRate(cell.second, rate)) cell.second = zero;
        }
    }
    for (auto& cell : m_store.shippingTaxes) {
        if (SameRate(cell.second, rate)) cell.second = zero;
    }
    if (it == searchEnd) VTRACE_RETURN(RESULT_EMPTY_OR_NOT_FOUND);
    rates.erase(it);
    VTRACE_RETURN(0);
}

long ProjectManager::LoadLocationsFromFolder() {
    VTRACE_SCOPE(kSource, L"ProjectManager::LoadLocationsFromFolder");
    TAX_REQUIRE_INIT();
    const wxString folder = platform::DataPath(wxT("locations"));
    if (!wxFileName::DirExists(folder))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("The directory for locations doesn't exist: ") + folder);
    for (const wxString& name : ListFolder(folder, false, false)) {
        if (wxFileName(name).GetExt() == wxT("txt")) LoadLocationFile(JoinPath(folder, name));
    }
    VTRACE_RETURN(0);
}

long ProjectManager::LoadLocationFile(const wxString& path) {
    VTRACE_SCOPE(kSource, L"ProjectManager::LoadLocationFile");
    TAX_REQUIRE_INIT();
    wxLogNull quiet;  // an unreadable file adds nothing and says nothing
    wxFile file;
    if (!file.Open(path)) VTRACE_RETURN(0);
    const wxFileOffset length = file.Length();
    if (length <= 0) VTRACE_RETURN(0);
    std::vector<char> bytes(static_cast<size_t>(length));
    if (file.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) VTRACE_RETURN(0);

    // A byte-order mark chooses UTF-8, UTF-16 or UTF-32; without one the
    // text is UTF-8.
    wxConvAuto converter;
    const wxString text(bytes.data(), converter, bytes.size());
    wxArrayString lines = SplitLines(text);
    for (wxString& line : lines) line.Trim(true).Trim(false);
    if (lines.empty()) VTRACE_RETURN(0);

    wxString listName = wxFileName(path).GetName();
    listName.Replace(wxT("_"), wxT(" "));
    m_locationLists[listName] = lines;
    VTRACE_RETURN(0);
}

}  // namespace vostrell
