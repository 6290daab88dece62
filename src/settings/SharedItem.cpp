#include "settings/SharedItem.h"

#include "settings/DataBaseManager.h"
#include "settings/SettingsApplication.h"
#include "settings/SettingsTrace.h"

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\src\\SharedItem";
}

CSharedItem::~CSharedItem() { CSharedItem::Free(); }

void CSharedItem::Free() {
    if (!IsInit()) return;
    CSettingsItem::Free();
    m_names.clear();
}

bool CSharedItem::Init(const wxString& itemName, const wxString& tableName,
                       const wxString& keyColumn, const wxString& appIdColumn, bool common,
                       const wxString& sideTableName, const wxString& sideAppIdColumn,
                       const wxString& sideOwnerKeyColumn, const wxString& sideNameColumn,
                       const wxString& sideValueColumn, const wxString& sideFormatColumn) {
    VTRACE_SCOPE(kSource, L"CSharedItem::Init");
    Free();
    CSettingsApplication* application = CDataBaseManager::GetInstance()->GetApplication();
    if (!application) STRACE_FAIL(wxT("CSharedItem::Init -> Can't get application"));
    m_runningAppId = application->GetIDApp();
    m_hasSideTable = false;
    m_recordsLoaded = false;
    m_common = common;
    // The main table's names are known before _CreateTables runs, so an
    // item may build its table from them.
    m_tableName = tableName;
    m_keyColumn = keyColumn;
    m_appIdColumn = appIdColumn;
    if (!CSettingsItem::Init(itemName))
        STRACE_FAIL(wxT("CSharedItem::Init -> Can't init CSettingsItem"));
    STRACE_RETURN(true);
}

bool CSharedItem::InitDBInfo() {
    VTRACE_SCOPE(kSource, L"CSharedItem::InitDBInfo");
    if (!m_init) STRACE_FAIL(wxT("CSharedItem::InitDBInfo -> The object is not init"));
    if (!GetTable(wxString(), wxString()))
        STRACE_FAIL(wxT("CSharedItem::InitDBInfo -> Can't get table"));
    STRACE_RETURN(true);
}

bool CSharedItem::GetTable(const wxString& condition, const wxString& suffix) {
    VTRACE_SCOPE(kSource, L"CSharedItem::GetTable");
    if (!m_init) STRACE_FAIL(wxT("CSharedItem::GetTable -> The object is not init"));
    CDataBaseTable* table = nullptr;
    if (!GetItemTable(m_tableName, table))
        STRACE_FAIL(wxT("CSharedItem::GetTable -> Can't get Item table"));
    wxString where = wxString::Format(wxT("%s = %d "), m_appIdColumn, GetRowAppId());
    if (!condition.empty()) where += wxT("AND (") + condition + wxT(")");
    if (!suffix.empty()) where += suffix;
    STRACE_RETURN(table->Select(where));
}

CDataBaseTable* CSharedItem::GetMainTable() {
    if (!m_init) return nullptr;
    auto found = m_tables.find(m_tableName);
    return found == m_tables.end() ? nullptr : found->second;
}

bool CSharedItem::Begin(RegisterIterator& position) {
    VTRACE_SCOPE(kSource, L"CSharedItem::Begin");
    if (!m_init) STRACE_FAIL(wxT("CSharedItem::Begin -> The object is not init"));
    CDataBaseTable* table = GetMainTable();
    if (!table) STRACE_FAIL(wxT("CSharedItem::Begin -> Can't get item table"));
    position = table->GetRegisters().data();
    STRACE_RETURN(true);
}

bool CSharedItem::End(RegisterIterator& position) {
    VTRACE_SCOPE(kSource, L"CSharedItem::End");
    if (!m_init) STRACE_FAIL(wxT("CSharedItem::End -> The object is not init"));
    CDataBaseTable* table = GetMainTable();
    if (!table) STRACE_FAIL(wxT("CSharedItem::End -> Can't get item table"));
    position = table->GetRegisters().data() + table->GetRegisters().size();
    STRACE_RETURN(true);
}

bool CSharedItem::DeleteById(long ownerId) {
    CDataBaseTable* table = GetMainTable();
    if (!table) return false;
    if (!table->Delete(wxString::Format(wxT("%s = %ld"), m_keyColumn, ownerId))) {
        CDataBaseManager::GetInstance()->RollbackTransaction();
        return false;
    }
    return true;
}

bool CSharedItem::RowIdExists(long id) {
    if (!IsInit()) return false;
    CDataBaseTable* table = nullptr;
    CDataBaseRegister* row = nullptr;
    return GetItemTable(m_tableName, table) && table->GetRegister(id, row);
}

bool CSharedItem::IndexByName(const wxString& column, TraceScope* trace) {
    auto fail = [trace](const wxChar* what) {
        if (trace) trace->Write(__LINE__, TS_ERROR, wxString(trace->Name()) + wxT(" -> ") + what);
        return false;
    };
    if (!IsInit()) return fail(wxT("The object is not init"));
    m_names.clear();
    RegisterIterator first = nullptr;
    RegisterIterator last = nullptr;
    if (!Begin(first)) return fail(wxT("Begin fail"));
    if (!End(last)) return fail(wxT("End fail"));
    if (!IndexRows(first, last, column, m_names)) return fail(wxT("Can't get string value"));
    return true;
}

bool CSharedItem::InsertAndReindex(CDataBaseTable* table, long& newId) {
    const bool inserted = table->Insert();
    const bool indexed = FromTableToMem();
    if (!inserted) return false;
    newId = CDataBaseManager::GetInstance()->GetLastInsertRowId();
    return newId != 0 && indexed;
}

bool CSharedItem::UpdateAndReindex(CDataBaseTable* table, long id) {
    const bool updated = table->Update(wxString::Format(wxT("%s = %ld"), m_keyColumn, id));
    const bool indexed = FromTableToMem();
    return updated && indexed;
}

bool CSharedItem::DeleteAndReindex(long id, const wxString& suffix) {
    if (!DeleteById(id)) return false;
    const bool selected = GetTable(wxString(), suffix);
    const bool indexed = FromTableToMem();
    return selected && indexed;
}

}  // namespace vostrell
