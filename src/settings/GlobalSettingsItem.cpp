#include "settings/GlobalSettingsItem.h"

#include "settings/DataBaseManager.h"
#include "settings/SettingsSchema.h"
#include "settings/SettingsTrace.h"

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\src\\GlobalSettingsItem";
const wchar_t* const kIdGlobal = L"IDGlobal";
const wchar_t* const kGlobalName = L"GlobalName";
const wchar_t* const kGlobalValue = L"GlobalValue";
const wchar_t* const kGlobalFormat = L"GlobalFormat";
const wchar_t* const kGlobalEncrypt = L"GlobalEncrypt";

}  // namespace

CGlobalSettingsItem::~CGlobalSettingsItem() { CGlobalSettingsItem::Free(); }

void CGlobalSettingsItem::Free() {
    CSettingsItem::Free();
    m_globals.clear();
}

bool CGlobalSettingsItem::Init(const wxString& itemName) {
    Free();
    if (!CSettingsItem::Init(itemName) || !LoadGlobals()) {
        Free();
        return false;
    }
    return true;
}

bool CGlobalSettingsItem::_CreateTables() {
    FieldDefinitionArray fields = {
        {kIdGlobal, BBDDTYPE_INTEGER},
        {kGlobalName, BBDDTYPE_TEXT},
        {kGlobalValue, BBDDTYPE_TEXT},
        {kGlobalFormat, BBDDTYPE_INTEGER},
        {kGlobalEncrypt, BBDDTYPE_INTEGER},
    };
    return CreateItemTable(fields, schema::kCreateGlobalSettings, schema::kTableGlobalSettings,
                           kIdGlobal);
}

bool CGlobalSettingsItem::LoadGlobals() {
    CDataBaseTable* table = nullptr;
    // A failed read must not leave pointers into the rows it freed.
    m_globals.clear();
    if (!m_init) return false;
    auto found = m_tables.find(schema::kTableGlobalSettings);
    if (found == m_tables.end()) return false;
    table = found->second;
    if (!table->Select(wxString())) return false;
    return FromTableToMem();
}

bool CGlobalSettingsItem::FromTableToMem() {
    m_globals.clear();
    auto found = m_tables.find(schema::kTableGlobalSettings);
    if (!m_init || found == m_tables.end()) return false;
    return IndexRows(found->second->GetRegisters(), kGlobalName, m_globals);
}

bool CGlobalSettingsItem::GetIntegerGlobal(const wxString& name, long& value) {
    VTRACE_SCOPE(kSource, L"CGlobalSettingsItem::GetIntegerGlobal");
    if (!m_init)
        STRACE_FAIL(wxT("CGlobalSettingsItem::GetIntegerGlobal -> The Object is not initialized"));
    auto found = m_globals.find(name);
    if (found == m_globals.end())
        STRACE_FAIL(wxString::Format(wxT("CGlobalSettingsItem::GetIntegerGlobal -> can't find %s"),
                                     name));
    long format = 0;
    if (!found->second->GetIntegerValue(kGlobalFormat, format))
        STRACE_FAIL(wxT("CGlobalSettingsItem::GetIntegerGlobal -> can't get FIELDNAME_GLOBALFORMAT"));
    if (format != BBDDTYPE_INTEGER)
        STRACE_FAIL(wxT("CGlobalSettingsItem::GetIntegerGlobal -> Bad format"));
    wxString text;
    if (!found->second->GetStringValue(kGlobalValue, text))
        STRACE_FAIL(wxT("CGlobalSettingsItem::GetIntegerGlobal -> can't get FIELDNAME_GLOBALVALUE"));
    long parsed = 0;
    if (!ParseSqlLong(text, parsed))
        STRACE_FAIL(
            wxT("CGlobalSettingsItem::GetIntegerGlobal -> can't convert from wxString to Long"));
    value = parsed;
    STRACE_RETURN(true);
}

bool CGlobalSettingsItem::GetStringGlobal(const wxString& name, wxString& value) {
    VTRACE_SCOPE(kSource, L"CGlobalSettingsItem::GetStringGlobal");
    if (!m_init)
        STRACE_FAIL(wxT("CGlobalSettingsItem::GetStringGlobal -> The Object is not initialized"));
    auto found = m_globals.find(name);
    if (found == m_globals.end())
        STRACE_FAIL(
            wxString::Format(wxT("CGlobalSettingsItem::GetStringGlobal -> can't find %s"), name));
    long format = 0;
    if (!found->second->GetIntegerValue(kGlobalFormat, format))
        STRACE_FAIL(wxT("CGlobalSettingsItem::GetStringGlobal -> can't get FIELDNAME_GLOBALFORMAT"));
    if (format != BBDDTYPE_TEXT)
        STRACE_FAIL(wxT("CGlobalSettingsItem::GetStringGlobal -> Bad format"));
    wxString text;
    if (!found->second->GetStringValue(kGlobalValue, text))
        STRACE_FAIL(wxT("CGlobalSettingsItem::GetStringGlobal -> can't get FIELDNAME_GLOBALVALUE"));
    long encrypted = 0;
    if (!found->second->GetIntegerValue(kGlobalEncrypt, encrypted))
        STRACE_FAIL(
            wxT("CGlobalSettingsItem::GetStringGlobal -> can't get FIELDNAME_GLOBALENCRYPT"));
    if (encrypted != 0) {
        wxString plain;
        if (!CDataBaseManager::GetInstance()->DecryptValue(text, plain)) {
            value = text;
            STRACE_FAIL(wxT("CGlobalSettingsItem::GetStringGlobal -> can't Decrypt Value"));
        }
        text = plain;
    }
    value = text;
    STRACE_RETURN(true);
}

bool CGlobalSettingsItem::SetGlobal(const wxString& name, const wxString& value, int format) {
    if (!m_init) return false;
    auto table = m_tables.find(schema::kTableGlobalSettings);
    if (table == m_tables.end()) return false;
    CDataBaseTable* t = table->second;
    if (!t->SetStringValue(kGlobalName, name) || !t->SetStringValue(kGlobalValue, value) ||
        !t->SetIntegerValue(kGlobalFormat, format) || !t->SetIntegerValue(kGlobalEncrypt, 0))
        return false;
    bool written;
    auto found = m_globals.find(name);
    if (found == m_globals.end()) {
        written = t->Insert();
    } else {
        long id = 0;
        if (!found->second->GetIntegerValue(kIdGlobal, id)) return false;
        written = t->Update(wxString::Format(wxT("%s = %ld"), kIdGlobal, id));
    }
    // The table's rows were read again (or freed); the map must follow
    // whatever happened.
    bool rebuilt = FromTableToMem();
    return written && rebuilt;
}

bool CGlobalSettingsItem::SetIntegerGlobal(const wxString& name, int value) {
    return SetGlobal(name, wxString::Format(wxT("%d"), value), BBDDTYPE_INTEGER);
}

bool CGlobalSettingsItem::SetStringGlobal(const wxString& name, const wxString& value) {
    return SetGlobal(name, value, BBDDTYPE_TEXT);
}

}  // namespace vostrell
