#include "settings/WindowsSetting.h"

#include "settings/DataBaseManager.h"
#include "settings/SettingsApplication.h"
#include "settings/SettingsSchema.h"

namespace vostrell {

namespace {
const wchar_t kIDWin[] = L"IDWin";
const wchar_t kWxID[] = L"wxID";
const wchar_t kIDApp[] = L"IDApp";
const wchar_t kTopPos[] = L"topPos";
const wchar_t kLeftPos[] = L"leftPos";
const wchar_t kWidth[] = L"width";
const wchar_t kHeight[] = L"height";
}  // namespace

CWindowsSetting::~CWindowsSetting() { CWindowsSetting::Free(); }

void CWindowsSetting::Free() {
    // The rows the map points into belong to the tables freed here.
    CSettingsItem::Free();
    m_windows.clear();
}

bool CWindowsSetting::Init(const wxString& itemName) {
    Free();
    bool ok = CSettingsItem::Init(itemName);
    if (ok) {
        CSettingsApplication* application = CDataBaseManager::GetInstance()->GetApplication();
        ok = application != nullptr;
        if (ok) m_applicationId = application->GetIDApp();
    }
    if (ok) ok = LoadWindows();
    if (!ok) Free();
    return ok;
}

bool CWindowsSetting::_CreateTables() {
    const FieldDefinitionArray fields = {
        {kIDWin, BBDDTYPE_INTEGER},  {kWxID, BBDDTYPE_INTEGER},  {kIDApp, BBDDTYPE_INTEGER},
        {kTopPos, BBDDTYPE_INTEGER}, {kLeftPos, BBDDTYPE_INTEGER}, {kWidth, BBDDTYPE_INTEGER},
        {kHeight, BBDDTYPE_INTEGER},
    };
    return CreateItemTable(fields, schema::kCreateWindows, schema::kTableWindows, kIDWin);
}

bool CWindowsSetting::LoadWindows() {
    CDataBaseTable* table = nullptr;
    if (!GetItemTable(schema::kTableWindows, table)) return false;
    // This stays the table's last query, so every refresh reloads exactly
    // the program's rows.
    if (!table->Select(wxString::Format(wxT("%s = %d"), kIDApp, m_applicationId))) return false;
    return FromTableToMem();
}

bool CWindowsSetting::FromTableToMem() {
    m_windows.clear();
    CDataBaseTable* table = nullptr;
    if (!GetItemTable(schema::kTableWindows, table)) return false;
    for (CDataBaseRegister* row : table->GetRegisters()) {
        long windowId = 0;
        if (!row->GetIntegerValue(kWxID, windowId)) {
            m_windows.clear();
            return false;
        }
        m_windows[windowId] = row;
    }
    return true;
}

bool CWindowsSetting::ReadMainWindow(const wchar_t* first, const wchar_t* second, int& a, int& b) {
    if (!IsInit()) return false;
    auto found = m_windows.find(kMainWindowId);
    if (found == m_windows.end()) return false;
    long value = 0;
    if (!found->second->GetIntegerValue(first, value)) return false;
    a = static_cast<int>(value);
    if (!found->second->GetIntegerValue(second, value)) return false;
    b = static_cast<int>(value);
    return true;
}

bool CWindowsSetting::GetWindowSize(int& width, int& height) {
    return ReadMainWindow(kWidth, kHeight, width, height);
}

bool CWindowsSetting::GetWindowPosition(int& top, int& left) {
    return ReadMainWindow(kTopPos, kLeftPos, top, left);
}

bool CWindowsSetting::WriteWindow(int windowId, int top, int left, int width, int height) {
    if (!IsInit()) return false;
    CDataBaseTable* table = nullptr;
    if (!GetItemTable(schema::kTableWindows, table)) return false;

    // Start from an all-NULL row, so values left over from a failed write
    // never reach another window's row.
    table->GetCurrentRegister()->SetAllNull();
    if (!table->SetIntegerValue(kIDApp, m_applicationId) || !table->SetIntegerValue(kWxID, windowId))
        return false;
    // Columns left NULL are not written: a new row keeps them NULL, a stored
    // row keeps its values.
    const std::pair<const wchar_t*, int> values[] = {
        {kTopPos, top}, {kLeftPos, left}, {kWidth, width}, {kHeight, height}};
    for (const auto& v : values) {
        if (v.second != kKeepValue && !table->SetIntegerValue(v.first, v.second)) return false;
    }

    bool written;
    auto found = m_windows.find(windowId);
    if (found == m_windows.end()) {
        written = table->Insert();
    } else {
        long rowId = 0;
        if (!found->second->GetIntegerValue(kIDWin, rowId)) return false;
        written = table->Update(wxString::Format(wxT("%s = %ld"), kIDWin, rowId));
    }
    // A write refreshes the table's rows; the map must not keep pointers to
    // the old ones.
    const bool mapped = FromTableToMem();
    return written && mapped;
}

bool CWindowsSetting::SetWindow(int windowId, int top, int left, int width, int height) {
    if (!WriteWindow(windowId, top, left, width, height)) return false;
    return FromTableToMem();
}

bool CWindowsSetting::SetWindowRect(int windowId, int top, int left, int width, int height) {
    return SetWindow(windowId, top, left, width, height);
}

bool CWindowsSetting::SetWindowSize(int windowId, int width, int height) {
    return SetWindow(windowId, kKeepValue, kKeepValue, width, height);
}

bool CWindowsSetting::SetWindowPosition(int windowId, int top, int left) {
    return SetWindow(windowId, top, left, kKeepValue, kKeepValue);
}

}  // namespace vostrell
