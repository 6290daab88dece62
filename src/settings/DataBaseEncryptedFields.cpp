#include "settings/DataBaseEncryptedFields.h"

#include "settings/DataBaseTable.h"
#include "settings/SettingsSchema.h"
#include "settings/SettingsTrace.h"

#include <algorithm>
#include <memory>

namespace vostrell {

namespace {

const wchar_t* const kSourceRegistry = L".\\src\\DataBaseEncryptedFields";
const wchar_t* const kSourceTables = L".\\src\\EncryptedTables";
const wchar_t* const kSourceFields = L".\\src\\EncryptedFileds";

const wchar_t* const kIdEncTable = L"IDEncTable";
const wchar_t* const kTableName = L"TableName";
const wchar_t* const kIdName = L"IdName";
const wchar_t* const kIdEncField = L"IDEncField";
const wchar_t* const kIdTable = L"IDTable";
const wchar_t* const kFieldName = L"FieldName";

// Case-sensitive order of character codes.
void SortNames(wxArrayString& names) {
    std::sort(names.begin(), names.end(),
              [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });
}

}  // namespace

// ---------------------------------------------------------------------------
// CEncryptedTables

CEncryptedTables::~CEncryptedTables() {
    Release();
    m_tables.clear();
}

void CEncryptedTables::Release() {
    if (!m_init) return;
    delete m_table;
    m_table = nullptr;
    m_tables.clear();
    m_init = false;
}

bool CEncryptedTables::CreateDBTable() {
    FieldDefinitionArray fields = {
        {kIdEncTable, BBDDTYPE_INTEGER},
        {kTableName, BBDDTYPE_TEXT},
        {kIdName, BBDDTYPE_TEXT},
    };
    delete m_table;
    m_table = new CDataBaseTable;
    return m_table->Init(fields, schema::kCreateEncryptedTables, schema::kTableEncryptedTables,
                         kIdEncTable) &&
           m_table->CreateTable() && m_table->Select(wxString());
}

bool CEncryptedTables::Init() {
    Release();
    if (!CreateDBTable() || !FromTableToMem()) {
        delete m_table;
        m_table = nullptr;
        m_tables.clear();
        return false;
    }
    m_init = true;
    return true;
}

bool CEncryptedTables::SetEncTable(const wxString& tableName, const wxString& idName) {
    VTRACE_SCOPE(kSourceTables, L"CEncryptedTables::SetEncTable");
    if (!m_init) STRACE_FAIL(wxT("CEncryptedTables::SetEncTable -> The object is not init"));
    if (m_tables.count(tableName)) STRACE_RETURN(true);
    if (!m_table->SetStringValue(kTableName, tableName) ||
        !m_table->SetStringValue(kIdName, idName))
        STRACE_RETURN(false);
    bool inserted = m_table->Insert();
    // The insert read the rows again (or freed them): the map must follow.
    bool loaded = FromTableToMem();
    STRACE_RETURN(inserted && loaded);
}

bool CEncryptedTables::GetTableID(const wxString& tableName, long& id) {
    VTRACE_SCOPE(kSourceTables, L"CEncryptedTables::GetTableID");
    if (!m_init) STRACE_FAIL(wxT("CEncryptedTables::GetTableID -> The object is not init"));
    auto found = m_tables.find(tableName);
    if (found == m_tables.end()) STRACE_FAIL(wxT("CEncryptedTables::GetTableID -> Table don't found"));
    STRACE_RETURN(found->second->GetIntegerValue(kIdEncTable, id));
}

bool CEncryptedTables::FromTableToMem() {
    VTRACE_SCOPE(kSourceTables, L"CEncryptedTables::FromTableToMem");
    // Every row is selected, so the map is built afresh: no entry may keep
    // pointing at a row that a refresh freed.
    m_tables.clear();
    if (!m_table) STRACE_RETURN(false);
    for (CDataBaseRegister* row : m_table->GetRegisters()) {
        wxString name;
        if (!row->GetStringValue(kTableName, name)) {
            m_tables.clear();
            STRACE_FAIL(wxT("CEncryptedTables::FromTableToMem -> Fail GetStringValue"));
        }
        m_tables[name] = row;
    }
    STRACE_RETURN(true);
}

bool CEncryptedTables::GetEncTables(std::vector<std::pair<wxString, wxString>>& tables) {
    if (!m_init) return false;
    tables.clear();
    for (const auto& entry : m_tables) {
        wxString idName;
        if (!entry.second->GetStringValue(kIdName, idName)) return false;
        tables.emplace_back(entry.first, idName);
    }
    return true;
}

// ---------------------------------------------------------------------------
// CEncryptedFields

CEncryptedFields::~CEncryptedFields() {
    Release();
    m_names.clear();
}

void CEncryptedFields::Release() {
    if (!m_init) return;
    delete m_table;
    m_table = nullptr;
    m_names.clear();
    m_cachedId = -1;
    m_init = false;
}

bool CEncryptedFields::CreateDBTable() {
    FieldDefinitionArray fields = {
        {kIdEncField, BBDDTYPE_INTEGER},
        {kIdTable, BBDDTYPE_INTEGER},
        {kFieldName, BBDDTYPE_TEXT},
    };
    delete m_table;
    m_table = new CDataBaseTable;
    return m_table->Init(fields, schema::kCreateEncryptedFields, schema::kTableEncryptedFields,
                         kIdEncField) &&
           m_table->CreateTable();
}

bool CEncryptedFields::Init() {
    Release();
    if (!CreateDBTable()) {
        delete m_table;
        m_table = nullptr;
        m_cachedId = -1;
        return false;
    }
    m_init = true;
    return true;
}

bool CEncryptedFields::GetEncFields(long tableId, wxArrayString& names) {
    VTRACE_SCOPE(kSourceFields, L"CEncryptedFields::GetEncFields");
    if (!m_init) STRACE_FAIL(wxT("CEncryptedFields::GetEncFields -> The object is not init"));
    if (tableId != m_cachedId) {
        m_names.clear();
        m_cachedId = -1;
        // A failed selection must not read as "no columns registered", or
        // the caller would register them all again.
        if (!m_table->ExpertSelect(wxString::Format(wxT("SELECT * FROM %s AS K WHERE K.%s = %ld;"),
                                                    schema::kTableEncryptedFields, kIdTable,
                                                    tableId)))
            STRACE_FAIL(wxT("CEncryptedFields::GetEncFields -> FromTableToMem fail"));
        if (!FromTableToMem())
            STRACE_FAIL(wxT("CEncryptedFields::GetEncFields -> FromTableToMem fail"));
        m_cachedId = tableId;
    }
    CopyNames(names);
    STRACE_RETURN(true);
}

bool CEncryptedFields::SetEncFields(long tableId, const wxArrayString& names) {
    VTRACE_SCOPE(kSourceFields, L"CEncryptedFields::SetEncFields");
    if (!m_init) STRACE_FAIL(wxT("CEncryptedFields::SetEncFields -> The object is not init"));
    wxArrayString existing;
    if (!GetEncFields(tableId, existing))
        STRACE_FAIL(wxT("CEncryptedFields::SetEncFields -> Can't get encripted files"));
    wxArrayString missing;
    if (!SubstractVectors(names, existing, missing))
        STRACE_FAIL(wxT("CEncryptedFields::SetEncFields -> Can't Substract vectors"));
    for (const wxString& name : missing) {
        if (!m_table->SetIntegerValue(kIdTable, static_cast<int>(tableId)) ||
            !m_table->SetStringValue(kFieldName, name) || !m_table->Insert()) {
            // The cache may miss rows now; read them again next time.
            m_cachedId = -1;
            STRACE_RETURN(false);
        }
    }
    STRACE_RETURN(FromTableToMem());
}

bool CEncryptedFields::FromTableToMem() {
    VTRACE_SCOPE(kSourceFields, L"CEncryptedFields::FromTableToMem");
    if (!m_table) STRACE_RETURN(false);
    for (CDataBaseRegister* row : m_table->GetRegisters()) {
        wxString name;
        if (!row->GetStringValue(kFieldName, name)) {
            m_names.clear();
            STRACE_FAIL(wxT("CEncryptedFields::FromTableToMem -> Can't get string value"));
        }
        m_names.insert(name);
    }
    STRACE_RETURN(true);
}

bool CEncryptedFields::SubstractVectors(const wxArrayString& a, const wxArrayString& b,
                                        wxArrayString& out) {
    VTRACE_SCOPE(kSourceFields, L"CEncryptedFields::SubstractVectors");
    if (!m_init) STRACE_FAIL(wxT("CEncryptedFields::SubstractVectors -> The object is not init"));
    wxArrayString left = a, right = b;
    SortNames(left);
    SortNames(right);
    out.clear();
    size_t i = 0, j = 0;
    while (i < left.size()) {
        if (j >= right.size()) {
            out.Add(left[i++]);
            continue;
        }
        int order = left[i].compare(right[j]);
        if (order < 0) {
            out.Add(left[i++]);
        } else if (order == 0) {
            ++i;
            ++j;
        } else {
            ++j;
        }
    }
    STRACE_RETURN(true);
}

void CEncryptedFields::CopyNames(wxArrayString& names) const {
    names.clear();
    for (const wxString& name : m_names) names.Add(name);
}

// ---------------------------------------------------------------------------
// CDataBaseEncryptedFields

CDataBaseEncryptedFields::~CDataBaseEncryptedFields() { Release(); }

void CDataBaseEncryptedFields::Release() {
    if (!m_init) return;
    delete m_tables;
    m_tables = nullptr;
    delete m_fields;
    m_fields = nullptr;
    m_list.clear();
    m_init = false;
}

bool CDataBaseEncryptedFields::Init() {
    VTRACE_SCOPE(kSourceRegistry, L"CDataBaseEncryptedFields::Init");
    Release();
    std::unique_ptr<CEncryptedFields> fields(new CEncryptedFields);
    std::unique_ptr<CEncryptedTables> tables;
    bool ok = fields->Init();
    if (ok) {
        tables.reset(new CEncryptedTables);
        ok = tables->Init();
    }
    if (!ok) {
        m_list.clear();
        STRACE_RETURN(false);
    }
    m_fields = fields.release();
    m_tables = tables.release();
    m_init = true;
    STRACE_RETURN(true);
}

bool CDataBaseEncryptedFields::RegisterTable(const wxString& tableName, const wxString& idName,
                                             const wxArrayString& fields) {
    VTRACE_SCOPE(kSourceRegistry, L"CDataBaseEncryptedFields::RegisterTable");
    if (!m_init) STRACE_FAIL(wxT("CDataBaseEncryptedFields::RegisterTable -> The object is not init"));
    if (!m_tables->SetEncTable(tableName, idName))
        STRACE_FAIL(wxT("CDataBaseEncryptedFields::RegisterTable -> Fail SetEncTable"));
    long id = -1;
    if (!m_tables->GetTableID(tableName, id))
        STRACE_FAIL(wxT("CDataBaseEncryptedFields::RegisterTable -> Fail GetTableID"));
    STRACE_RETURN(m_fields->SetEncFields(id, fields));
}

bool CDataBaseEncryptedFields::GetEncryptedTables(EncryptedTableInfoArray& tables) {
    VTRACE_SCOPE(kSourceRegistry, L"CDataBaseEncryptedFields::GetEncryptedTables");
    if (!m_init) STRACE_RETURN(false);
    std::vector<std::pair<wxString, wxString>> pairs;
    if (!m_tables->GetEncTables(pairs)) STRACE_RETURN(false);
    m_list.clear();
    for (const auto& pair : pairs) {
        long id = -1;
        EncryptedTableInfo info;
        info.tableName = pair.first;
        info.idName = pair.second;
        if (!m_tables->GetTableID(pair.first, id) || !m_fields->GetEncFields(id, info.fields))
            STRACE_RETURN(false);
        m_list.push_back(info);
    }
    tables = m_list;
    STRACE_RETURN(true);
}

}  // namespace vostrell
