// One table of the settings database held in memory: its typed columns,
// the rows of its last selection (indexed by the key column) and a current
// row through which every insert and update is written. The table builds
// its own statements, quotes text values, enciphers and deciphers the
// enciphered columns, and runs everything through the database manager
// without an own transaction, so a statement joins the caller's.
#pragma once

#include "settings/DataBaseRegister.h"
#include "settings/SqlText.h"

#include <unordered_map>
#include <vector>

namespace vostrell {

class CDataBaseTable {
public:
    using RegisterArray = std::vector<CDataBaseRegister*>;

    CDataBaseTable() = default;
    virtual ~CDataBaseTable();
    CDataBaseTable(const CDataBaseTable&) = delete;
    CDataBaseTable& operator=(const CDataBaseTable&) = delete;

    // Defines the table; registers its enciphered columns, if any, with the
    // database manager's registry.
    bool Init(const FieldDefinitionArray& fields, const wxString& createStatement,
              const wxString& tableName, const wxString& keyColumn);
    bool CreateTable();
    // SELECT * FROM <table> [WHERE <condition>];
    bool Select(const wxString& condition);
    // Any statement; rows come through the callback (the table's own when none).
    bool ExpertSelect(const wxString& statement, SqlRowCallback callback = nullptr,
                      void* data = nullptr);
    // Runs the last successful selection again (true when there is none).
    bool Refresh();

    // Columns of the current row.
    bool SetStringValue(const wxString& column, const wxString& value);
    bool SetIntegerValue(const wxString& column, int value);

    // Writes the current row, then runs the last selection again.
    bool Insert();
    bool Update(const wxString& condition);
    // Deletes the matching rows (all rows for an empty condition); the rows
    // in memory are not refreshed.
    bool Delete(const wxString& condition);

    // The selected row whose key column has that value.
    bool GetRegister(long key, CDataBaseRegister*& row) const;
    wxString GetName() const;
    void ClearRegisters();
    void Free();

    // SQLite row callback: appends one row (data is the table).
    static int SelectCallback(void* data, int columns, char** values, char** names);

    bool IsInit() const { return m_init; }
    const wxString& GetKeyName() const { return m_keyName; }
    const wxString& GetCreateStatement() const { return m_createStatement; }
    const wxString& GetLastQuery() const { return m_lastQuery; }
    // The rows of the last selection, in the order SQLite returned them.
    // Valid until the next selection, refresh, ClearRegisters or Free.
    const RegisterArray& GetRegisters() const { return m_registers; }
    size_t GetRegisterCount() const { return m_registers.size(); }
    CDataBaseRegister* GetRegisterAt(size_t index) const {
        return index < m_registers.size() ? m_registers[index] : nullptr;
    }
    CDataBaseRegister* GetCurrentRegister() { return &m_current; }

private:
    int AddRow(int columns, char** values, char** names);

    bool m_init = false;
    wxString m_name;
    wxString m_keyName;
    wxString m_createStatement;
    wxString m_lastQuery;
    std::unordered_map<long, CDataBaseRegister*> m_byKey;
    RegisterArray m_registers;
    CDataBaseRegister m_current;
};

}  // namespace vostrell
