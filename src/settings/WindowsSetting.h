// The settings item that remembers window geometries (table TWindows): for
// each window of the running program, by its window id, the position and
// the size. Rows belong to one program, so programs that share the settings
// file keep separate geometries.
#pragma once

#include "settings/SettingsItem.h"

#include <unordered_map>

namespace vostrell {

class CWindowsSetting : public CSettingsItem {
public:
    // The main window's id.
    static constexpr int kMainWindowId = 10007;
    // Given for a position or size: leave the stored value as it is.
    static constexpr int kKeepValue = -9999;

    ~CWindowsSetting() override;

    void Free() override;
    bool Init(const wxString& itemName);
    // Selects the program's rows and rebuilds the map.
    bool LoadWindows();

    // The main window's stored size and position. A failed read leaves the
    // outputs unchanged or partly filled.
    bool GetWindowSize(int& width, int& height);
    bool GetWindowPosition(int& top, int& left);

    // Writes the window's row (inserted on its first write, updated after),
    // then rebuilds the map. kKeepValue leaves a value alone.
    bool SetWindow(int windowId, int top, int left, int width, int height);
    bool WriteWindow(int windowId, int top, int left, int width, int height);
    bool SetWindowRect(int windowId, int top, int left, int width, int height);
    bool SetWindowSize(int windowId, int width, int height);
    bool SetWindowPosition(int windowId, int top, int left);

    // Whether the window has a stored row.
    bool HasWindow(int windowId) const { return m_windows.count(windowId) != 0; }

protected:
    bool _CreateTables() override;
    bool FromTableToMem() override;

private:
    bool ReadMainWindow(const wchar_t* first, const wchar_t* second, int& a, int& b);

    std::unordered_map<long, CDataBaseRegister*> m_windows;
    int m_applicationId = -1;
};

}  // namespace vostrell
