#include "settings/DataBaseTable.h"

#include "settings/DataBaseEncryptedFields.h"
#include "settings/DataBaseManager.h"
#include "settings/SettingsTrace.h"

#include <wx/arrstr.h>

#include <memory>

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\src\\DataBaseTable";
}

CDataBaseTable::~CDataBaseTable() {
    m_current.Free();
    ClearRegisters();
    m_lastQuery.clear();
}

bool CDataBaseTable::Init(const FieldDefinitionArray& fields, const wxString& createStatement,
                          const wxString& tableName, const wxString& keyColumn) {
    VTRACE_SCOPE(kSource, L"CDataBaseTable::Init");
    if (m_init) Free();
    if (fields.empty()) STRACE_FAIL(wxT("CDataBaseTable::Init -> fields is empty"));
    m_createStatement = createStatement;
    m_name = tableName;
    m_keyName = keyColumn;

    m_current.Reset();
    wxArrayString encrypted;
    bool ok = true;
    for (const FieldDefinition& def : fields) {
        switch (def.type) {
            case BBDDTYPE_INTEGER: ok = m_current.AddIntegerField(def.name); break;
            case BBDDTYPE_REAL: ok = m_current.AddRealField(def.name); break;
            case BBDDTYPE_TEXT:
                ok = m_current.AddStringField(def.name, def.encrypted);
                if (ok && def.encrypted) encrypted.Add(def.name);
                break;
            default: break;
        }
        if (!ok) break;
    }
    if (ok) ok = m_current.SetAllNull();
    if (ok && !encrypted.empty()) {
        CDataBaseEncryptedFields* registry = CDataBaseManager::GetInstance()->GetEncryptedFields();
        ok = registry != nullptr && registry->RegisterTable(tableName, keyColumn, encrypted);
    }
    if (!ok) {
        m_current.Free();
        STRACE_FAIL(wxT("CDataBaseTable::Init -> Fail"));
    }
    m_init = true;
    STRACE_RETURN(true);
}

bool CDataBaseTable::CreateTable() {
    VTRACE_SCOPE(kSource, L"CDataBaseTable::CreateTable");
    if (!m_init) STRACE_FAIL(wxT("CDataBaseTable::CreateTable -> The object is not init"));
    STRACE_RETURN(
        CDataBaseManager::GetInstance()->ExecuteQuery(m_createStatement, nullptr, nullptr, false));
}

bool CDataBaseTable::Select(const wxString& condition) {
    VTRACE_SCOPE(kSource, L"CDataBaseTable::Select");
    if (!m_init) STRACE_FAIL(wxT("CDataBaseTable::Select -> The object is not init"));
    ClearRegisters();
    wxString statement = wxString::Format(wxT("SELECT * FROM %s "), m_name);
    if (!condition.empty())
        statement += wxString::Format(wxT("WHERE %s;"), condition);
    else
        statement += wxT(";");
    if (!CDataBaseManager::GetInstance()->ExecuteQuery(statement, &CDataBaseTable::SelectCallback,
                                                       this, false))
        STRACE_FAIL(wxT("CDataBaseTable::Select -> ExecuteQuery fail"));
    m_lastQuery = statement;
    STRACE_RETURN(true);
}

bool CDataBaseTable::ExpertSelect(const wxString& statement, SqlRowCallback callback, void* data) {
    VTRACE_SCOPE(kSource, L"CDataBaseTable::ExpertSelect");
    if (!m_init) STRACE_FAIL(wxT("CDataBaseTable::ExpertSelect -> The object is not init"));
    ClearRegisters();
    if (!callback) {
        callback = &CDataBaseTable::SelectCallback;
        data = this;
    }
    if (!CDataBaseManager::GetInstance()->ExecuteQuery(statement, callback, data, false))
        STRACE_FAIL(wxT("CDataBaseTable::ExpertSelect -> ExecuteQuery fail"));
    m_lastQuery = statement;
    STRACE_RETURN(true);
}

bool CDataBaseTable::Refresh() {
    if (m_lastQuery.empty()) return true;
    wxString query = m_lastQuery;
    return ExpertSelect(query);
}

bool CDataBaseTable::SetStringValue(const wxString& column, const wxString& value) {
    VTRACE_SCOPE(kSource, L"CDataBaseTable::SetStringValue");
    if (!m_init) STRACE_FAIL(wxT("CDataBaseTable::SetStringValue -> The object is not init"));
    STRACE_RETURN(m_current.SetStringValue(column, value));
}

bool CDataBaseTable::SetIntegerValue(const wxString& column, int value) {
    if (!m_init) return false;
    return m_current.SetIntegerValue(column, value);
}

bool CDataBaseTable::Insert() {
    VTRACE_SCOPE(kSource, L"CDataBaseTable::Insert");
    if (!m_init) STRACE_FAIL(wxT("CDataBaseTable::Insert -> The object is not init"));
    wxString values;
    if (!m_current.GetInsertValuesString(values))
        STRACE_FAIL(wxT("CDataBaseTable::Insert -> GetInsertValuesString fail"));
    wxString statement = wxString::Format(wxT("INSERT INTO %s %s;"), m_name, values);
    if (!CDataBaseManager::GetInstance()->ExecuteQuery(statement, nullptr, nullptr, false))
        STRACE_RETURN(false);
    m_current.SetAllNull();
    STRACE_RETURN(Refresh());
}

bool CDataBaseTable::Update(const wxString& condition) {
    if (!m_init || condition.empty()) return false;
    wxString sets;
    if (!m_current.GetUpdateValuesString(sets)) return false;
    wxString statement = wxString::Format(wxT("UPDATE %s %s WHERE %s;"), m_name, sets, condition);
    if (!CDataBaseManager::GetInstance()->ExecuteQuery(statement, nullptr, nullptr, false))
        return false;
    m_current.SetAllNull();
    return Refresh();
}

bool CDataBaseTable::Delete(const wxString& condition) {
    if (!m_init) return false;
    wxString where = condition.empty() ? wxString() : wxT("WHERE ") + condition;
    wxString statement = wxString::Format(wxT("DELETE FROM %s %s;"), m_name, where);
    return CDataBaseManager::GetInstance()->ExecuteQuery(statement, nullptr, nullptr, false);
}

bool CDataBaseTable::GetRegister(long key, CDataBaseRegister*& row) const {
    if (!m_init) return false;
    auto found = m_byKey.find(key);
    if (found == m_byKey.end()) return false;
    row = found->second;
    return true;
}

wxString CDataBaseTable::GetName() const { return m_init ? m_name : wxString(); }

void CDataBaseTable::ClearRegisters() {
    for (CDataBaseRegister* row : m_registers) delete row;
    m_registers.clear();
    m_byKey.clear();
}

void CDataBaseTable::Free() {
    if (!m_init) return;
    m_current.Free();
    ClearRegisters();
    m_lastQuery.clear();
    m_init = false;
}

int CDataBaseTable::SelectCallback(void* data, int columns, char** values, char** names) {
    CDataBaseTable* table = static_cast<CDataBaseTable*>(data);
    if (!table || !table->m_init) return -1;
    return table->AddRow(columns, values, names);
}

int CDataBaseTable::AddRow(int columns, char** values, char** names) {
    std::unique_ptr<CDataBaseRegister> row(new CDataBaseRegister);
    if (!m_current.CopyTo(row.get())) return -1;
    CDataBaseRegister* added = row.get();
    m_registers.push_back(row.release());
    CDataBaseManager* manager = CDataBaseManager::GetInstance();
    for (int i = 0; i < columns; ++i) {
        wxString name = wxString::FromUTF8(names[i] ? names[i] : "");
        wxString value = values[i] ? wxString::FromUTF8(values[i]) : wxString(kSqlNullText);
        // A NULL stays NULL (it reads as an empty text): deciphering the
        // four letters would give garbage.
        if (values[i] && added->IsEncryptedField(name)) {
            wxString plain;
            value = manager->DecryptValue(value, plain) ? plain : wxString();
        }
        const CField* field = added->GetField(name);
        if (!field) {
            if (name != wxT("IDApp"))
                VTRACE_LOG(kSource, L"CDataBaseTable::SelectCallback", TS_WARNING,
                           wxString::Format(wxT("Field %s don't found"), name));
            continue;
        }
        added->SetStringValue(name, value);
        if (name == m_keyName) {
            long key = 0;
            if (ParseSqlLong(value, key)) m_byKey[key] = added;
        }
    }
    return 0;
}

}  // namespace vostrell
