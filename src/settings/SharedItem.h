// A settings item whose rows belong either to one program or to every
// program of the settings file (application id -1). Which set it reads and
// writes is fixed at Init by the common flag.
#pragma once

#include "settings/SettingsItem.h"

namespace vostrell {

class TraceScope;

class CSharedItem : public CSettingsItem {
public:
    // Position in the main table's selected rows.
    using RegisterIterator = CDataBaseRegister* const*;
    // The item's rows by their name column (see IndexByName).
    using NameIndex = RowIndex;

    ~CSharedItem() override;

    // Also empties the name index.
    void Free() override;

    // The six side-table names are accepted for the callers' sake but not
    // kept: no shared item keeps a side table, so such a table (say
    // TServerSpecific, which other programs may have made) is never touched.
    bool Init(const wxString& itemName, const wxString& tableName, const wxString& keyColumn,
              const wxString& appIdColumn, bool common,
              const wxString& sideTableName = wxString(),
              const wxString& sideAppIdColumn = wxString(),
              const wxString& sideOwnerKeyColumn = wxString(),
              const wxString& sideNameColumn = wxString(),
              const wxString& sideValueColumn = wxString(),
              const wxString& sideFormatColumn = wxString());
    // The first selection: all of the item's rows.
    bool InitDBInfo();
    // Selects the item's rows: "<appIdColumn> = <id> [AND (<condition>)][<suffix>]".
    virtual bool GetTable(const wxString& condition, const wxString& suffix);
    bool Begin(RegisterIterator& position);
    bool End(RegisterIterator& position);
    // Deletes the owner's row from the main table; the rows in memory are
    // not refreshed.
    bool DeleteById(long ownerId);

    bool IsCommon() const { return m_common; }
    // The application id that the item's rows carry: -1 for common rows.
    int GetRowAppId() const { return m_common ? -1 : m_runningAppId; }
    int GetRunningAppId() const { return m_runningAppId; }
    const wxString& GetTableName() const { return m_tableName; }
    const wxString& GetKeyColumn() const { return m_keyColumn; }
    const wxString& GetAppIdColumn() const { return m_appIdColumn; }
    // The main table, or none.
    CDataBaseTable* GetMainTable();
    // Whether the main table's selected rows hold the key.
    bool RowIdExists(long id);

    const NameIndex& GetNameIndex() const { return m_names; }

protected:
    // Rebuilds the name index from the column of the selected rows. With a
    // trace scope, a failure is written to it as "<operation> -> <what
    // failed>" (the caller's exit record follows).
    bool IndexByName(const wxString& column, TraceScope* trace = nullptr);
    // Insert, update and delete of the main table, each followed by
    // FromTableToMem, since the rows that the index points into were
    // selected again. The first two write the table's current row; the
    // insert gives out the new row's key.
    bool InsertAndReindex(CDataBaseTable* table, long& newId);
    bool UpdateAndReindex(CDataBaseTable* table, long id);
    // Deletes the row by its key and selects the item's rows again (with
    // the suffix, say an ORDER BY).
    bool DeleteAndReindex(long id, const wxString& suffix = wxString());

    NameIndex m_names;
    int m_runningAppId = -1;
    bool m_common = false;
    wxString m_tableName;
    wxString m_keyColumn;
    wxString m_appIdColumn;
    bool m_hasSideTable = false;
    // Set by items that build their records lazily (the server item).
    bool m_recordsLoaded = false;
};

}  // namespace vostrell
