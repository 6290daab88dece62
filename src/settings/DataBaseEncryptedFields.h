// The registry of enciphered columns: for every table that holds enciphered
// columns, its name, its id column and the column names (TEncryptedTables,
// TEncryptedFields). This program registers its own tables when they are
// set up; the manager reads every registration, other programs' included,
// when the field key changes.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace vostrell {

class CDataBaseTable;
class CDataBaseRegister;

// The registered tables.
class CEncryptedTables {
public:
    CEncryptedTables() = default;
    ~CEncryptedTables();
    CEncryptedTables(const CEncryptedTables&) = delete;
    CEncryptedTables& operator=(const CEncryptedTables&) = delete;

    bool Init();
    void Release();
    bool SetEncTable(const wxString& tableName, const wxString& idName);
    bool GetTableID(const wxString& tableName, long& id);
    bool FromTableToMem();
    bool GetEncTables(std::vector<std::pair<wxString, wxString>>& tables);

private:
    bool CreateDBTable();

    bool m_init = false;
    CDataBaseTable* m_table = nullptr;
    std::map<wxString, CDataBaseRegister*> m_tables;
};

// The registered column names, one table at a time.
class CEncryptedFields {
public:
    CEncryptedFields() = default;
    ~CEncryptedFields();
    CEncryptedFields(const CEncryptedFields&) = delete;
    CEncryptedFields& operator=(const CEncryptedFields&) = delete;

    bool Init();
    void Release();
    bool GetEncFields(long tableId, wxArrayString& names);
    bool SetEncFields(long tableId, const wxArrayString& names);
    bool FromTableToMem();
    // The names of a that b lacks, sorted.
    bool SubstractVectors(const wxArrayString& a, const wxArrayString& b, wxArrayString& out);
    void CopyNames(wxArrayString& names) const;

private:
    bool CreateDBTable();

    bool m_init = false;
    CDataBaseTable* m_table = nullptr;
    long m_cachedId = -1;
    std::set<wxString> m_names;
};

// One registered table with its enciphered columns.
struct EncryptedTableInfo {
    wxString tableName;
    wxString idName;
    wxArrayString fields;
};
using EncryptedTableInfoArray = std::vector<EncryptedTableInfo>;

class CDataBaseEncryptedFields {
public:
    CDataBaseEncryptedFields() = default;
    ~CDataBaseEncryptedFields();
    CDataBaseEncryptedFields(const CDataBaseEncryptedFields&) = delete;
    CDataBaseEncryptedFields& operator=(const CDataBaseEncryptedFields&) = delete;

    bool Init();
    void Release();
    // Idempotent: a listed table keeps its row, only missing names are added.
    bool RegisterTable(const wxString& tableName, const wxString& idName,
                       const wxArrayString& fields);
    bool GetEncryptedTables(EncryptedTableInfoArray& tables);
    bool IsInit() const { return m_init; }

private:
    bool m_init = false;
    CEncryptedTables* m_tables = nullptr;
    CEncryptedFields* m_fields = nullptr;
    EncryptedTableInfoArray m_list;
};

}  // namespace vostrell
