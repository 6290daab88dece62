// A settings item: one named group of settings backed by one or two tables
// of the settings database. The item owns its tables; the database manager
// reloads every item when a transaction begins and after a rollback,
// because other programs may have written the file.
#pragma once

#include "settings/DataBaseTable.h"

#include <map>

namespace vostrell {

class CSettingsItem {
public:
    using TableMap = std::map<wxString, CDataBaseTable*>;
    // Rows by the text of one of their columns.
    using RowIndex = std::map<wxString, CDataBaseRegister*>;

    CSettingsItem() = default;
    // Subclasses that override Free call it from their own destructor.
    virtual ~CSettingsItem();
    CSettingsItem(const CSettingsItem&) = delete;
    CSettingsItem& operator=(const CSettingsItem&) = delete;

    // Deletes the tables and marks the item free.
    virtual void Free();
    // Runs every selected table's last query again, then FromTableToMem.
    virtual bool Reload();

    // Creates the tables through _CreateTables (nothing when already done).
    bool Init(const wxString& itemName);
    // The item takes the table, keyed by its name.
    bool AddTableToMap(CDataBaseTable* table);
    bool GetItemTable(const wxString& tableName, CDataBaseTable*& table);

    bool IsInit() const { return m_init; }
    int GetAppId() const { return m_appId; }
    const wxString& GetItemName() const { return m_itemName; }

protected:
    // Builds and registers the item's tables (see CreateItemTable).
    virtual bool _CreateTables() = 0;
    // Rebuilds the in-memory view from the tables' rows.
    virtual bool FromTableToMem() = 0;

    // The common pattern of _CreateTables: a table defined with the fields,
    // created in the file when missing and entered in the item's map. On
    // failure the half-built table is deleted and false returned.
    bool CreateItemTable(const FieldDefinitionArray& fields, const wxString& createStatement,
                         const wxString& tableName, const wxString& keyColumn);
    // Deletes every table of the map and empties it.
    void DeleteTables();
    // Fills the index with the rows [first, last) by the text of the
    // column; false, with the index emptied, when a row has no such text.
    static bool IndexRows(CDataBaseRegister* const* first, CDataBaseRegister* const* last,
                          const wxString& column, RowIndex& index);
    static bool IndexRows(const CDataBaseTable::RegisterArray& rows, const wxString& column,
                          RowIndex& index) {
        return IndexRows(rows.data(), rows.data() + rows.size(), column, index);
    }

    bool m_init = false;
    int m_appId = -1;  // set by the application item to its IDApp
    TableMap m_tables;
    wxString m_itemName;
};

}  // namespace vostrell
