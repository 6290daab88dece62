#include "settings/SettingsItem.h"

#include "settings/SettingsTrace.h"

#include <memory>

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\src\\SettingsItem";
}

CSettingsItem::~CSettingsItem() {
    CSettingsItem::Free();
    m_itemName.clear();
}

void CSettingsItem::Free() {
    if (!m_init) return;
    m_appId = -1;
    m_init = false;
    DeleteTables();
}

void CSettingsItem::DeleteTables() {
    for (auto& entry : m_tables) delete entry.second;
    m_tables.clear();
}

bool CSettingsItem::IndexRows(CDataBaseRegister* const* first, CDataBaseRegister* const* last,
                              const wxString& column, RowIndex& index) {
    index.clear();
    for (CDataBaseRegister* const* it = first; it != last; ++it) {
        wxString name;
        if (!(*it)->GetStringValue(column, name)) {
            index.clear();
            return false;
        }
        index[name] = *it;
    }
    return true;
}

bool CSettingsItem::Reload() {
    if (!m_init) return false;
    for (auto& entry : m_tables) {
        CDataBaseTable* table = entry.second;
        if (table->GetLastQuery().empty()) continue;
        wxString query = table->GetLastQuery();
        if (!table->ExpertSelect(query)) return false;
    }
    return FromTableToMem();
}

bool CSettingsItem::Init(const wxString& itemName) {
    VTRACE_SCOPE(kSource, L"CSettingsItem::Init");
    if (m_init) STRACE_RETURN(true);
    if (!_CreateTables()) {
        // The map owns whatever the item entered before the failure.
        DeleteTables();
        STRACE_FAIL(wxT("CSettingsItem::Init -> Can't create tables"));
    }
    m_itemName = itemName;
    m_init = true;
    STRACE_RETURN(true);
}

bool CSettingsItem::AddTableToMap(CDataBaseTable* table) {
    VTRACE_SCOPE(kSource, L"CSettingsItem::AddTableToMap");
    if (!table) STRACE_FAIL(wxT("CSettingsItem::AddTableToMap -> pTable is null"));
    wxString name = table->GetName();
    if (name.empty()) STRACE_FAIL(wxT("CSettingsItem::AddTableToMap -> tableName is empty"));
    auto found = m_tables.find(name);
    // A replaced table is deleted here: the map is its only owner.
    if (found != m_tables.end() && found->second != table) delete found->second;
    m_tables[name] = table;
    STRACE_RETURN(true);
}

bool CSettingsItem::GetItemTable(const wxString& tableName, CDataBaseTable*& table) {
    VTRACE_SCOPE(kSource, L"CSettingsItem::GetItemTable");
    if (!m_init) STRACE_FAIL(wxT("CSettingsItem::GetItemTable -> The object is not init"));
    auto found = m_tables.find(tableName);
    if (found == m_tables.end())
        STRACE_FAIL(wxT("CSettingsItem::GetItemTable -> table does not exists"));
    table = found->second;
    STRACE_RETURN(true);
}

bool CSettingsItem::CreateItemTable(const FieldDefinitionArray& fields,
                                    const wxString& createStatement, const wxString& tableName,
                                    const wxString& keyColumn) {
    std::unique_ptr<CDataBaseTable> table(new CDataBaseTable);
    if (!table->Init(fields, createStatement, tableName, keyColumn)) return false;
    if (!table->CreateTable()) return false;
    if (!AddTableToMap(table.get())) return false;
    table.release();
    return true;
}

}  // namespace vostrell
