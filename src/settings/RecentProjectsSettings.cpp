#include "settings/RecentProjectsSettings.h"

#include "settings/DataBaseManager.h"
#include "settings/SettingsApplication.h"
#include "settings/SettingsSchema.h"
#include "settings/SettingsTrace.h"

namespace vostrell {

namespace {
const wchar_t kSource[] = L".\\Sources\\Settings\\RecentProjectsSettings";

const wchar_t kIDProject[] = L"IDProject";
const wchar_t kIDApp[] = L"IDApp";
const wchar_t kProjectName[] = L"ProjectName";
const wchar_t kProjectPath[] = L"ProjectPath";
}  // namespace

bool CRecentProjectsSettings::Init(const wxString& itemName) {
    VTRACE_SCOPE(kSource, L"CRecentProjectsSettings::Init");
    Free();
    CSettingsApplication* application = CDataBaseManager::GetInstance()->GetApplication();
    if (!application || !application->IsInit())
        STRACE_FAIL(wxT("CRecentProjectsSettings::Init -> Can't get application"));
    // Recent projects always are the program's own rows.
    if (!CSharedItem::Init(itemName, schema::kTableRecentProjects, kIDProject, kIDApp, false))
        STRACE_FAIL(wxT("CRecentProjectsSettings::Init -> Can't init CSharedItem"));
    if (!InitDBInfo()) {
        Free();
        STRACE_FAIL(wxT("CRecentProjectsSettings::Init -> Can't init Data base info"));
    }
    STRACE_RETURN(FromTableToMem());
}

bool CRecentProjectsSettings::_CreateTables() {
    VTRACE_SCOPE(kSource, L"CRecentProjectsSettings::_CreateTables");
    const FieldDefinitionArray fields = {
        {kIDProject, BBDDTYPE_INTEGER},
        {kIDApp, BBDDTYPE_INTEGER},
        {kProjectName, BBDDTYPE_TEXT},
        {kProjectPath, BBDDTYPE_TEXT},
    };
    if (!CreateItemTable(fields, schema::kCreateRecentProjects, schema::kTableRecentProjects, kIDProject))
        STRACE_FAIL(wxT("CRecentProjectsSettings::_CreateTables -> Fail"));
    STRACE_RETURN(true);
}

bool CRecentProjectsSettings::FromTableToMem() {
    VTRACE_SCOPE(kSource, L"CRecentProjectsSettings::FromTableToMem");
    STRACE_RETURN(IndexByName(kProjectName, &vtrace_));
}

bool CRecentProjectsSettings::FindProjectByPath(const wxString& path, CDataBaseRegister*& row) {
    if (!IsInit()) return false;
    // Every row, not only the index: two projects may share a name, and a
    // path lookup that missed one of them would leave the list with the
    // same path twice.
    CDataBaseTable* table = GetMainTable();
    if (!table) return false;
    for (CDataBaseRegister* candidate : table->GetRegisters()) {
        wxString candidatePath;
        if (candidate->GetStringValue(kProjectPath, candidatePath) && candidatePath == path) {
            row = candidate;
            return true;
        }
    }
    return false;
}

bool CRecentProjectsSettings::ReadRow(const CDataBaseRegister* row, long& id, wxString& name, wxString& path) {
    return row->GetIntegerValue(kIDProject, id) && row->GetStringValue(kProjectName, name) &&
           row->GetStringValue(kProjectPath, path);
}

bool CRecentProjectsSettings::GetProjectByPath(const wxString& path, long& id, wxString& name) {
    CDataBaseRegister* row = nullptr;
    return FindProjectByPath(path, row) && row->GetIntegerValue(kIDProject, id) &&
           row->GetStringValue(kProjectName, name);
}

bool CRecentProjectsSettings::GetProjectById(long id, wxString& name, wxString& path) {
    if (!IsInit()) return false;
    CDataBaseTable* table = GetMainTable();
    CDataBaseRegister* row = nullptr;
    return table && table->GetRegister(id, row) && row->GetStringValue(kProjectName, name) &&
           row->GetStringValue(kProjectPath, path);
}

bool CRecentProjectsSettings::AddProject(const wxString& name, const wxString& path, long& newId) {
    if (!IsInit()) return false;
    long oldId = 0;
    wxString oldName;
    while (GetProjectByPath(path, oldId, oldName)) {
        // A deletion that fails would find the same row again and again.
        if (!DeleteProject(oldId)) return false;
    }
    CDataBaseTable* table = GetMainTable();
    if (!table) return false;
    table->GetCurrentRegister()->SetAllNull();
    if (!table->SetStringValue(kProjectName, name) || !table->SetStringValue(kProjectPath, path) ||
        !table->SetIntegerValue(kIDApp, GetRunningAppId()))
        return false;
    return InsertAndReindex(table, newId);
}

bool CRecentProjectsSettings::DeleteProject(long id) { return DeleteAndReindex(id); }

}  // namespace vostrell
