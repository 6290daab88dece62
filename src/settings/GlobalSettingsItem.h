// The global settings of the settings file (table TGlobalSettings): values
// shared by every program of the maker, such as the schema version, the
// master-password settings and the shared temporary folder.
#pragma once

#include "settings/SettingsItem.h"

namespace vostrell {

class CGlobalSettingsItem : public CSettingsItem {
public:
    ~CGlobalSettingsItem() override;

    void Free() override;
    bool Init(const wxString& itemName);
    // Selects every row and rebuilds the map.
    bool LoadGlobals();
    // A global of format 0.
    bool GetIntegerGlobal(const wxString& name, long& value);
    // A global of format 2, deciphered when its GlobalEncrypt is not 0.
    bool GetStringGlobal(const wxString& name, wxString& value);
    bool SetIntegerGlobal(const wxString& name, int value);
    bool SetStringGlobal(const wxString& name, const wxString& value);
    bool HasGlobal(const wxString& name) const { return m_globals.count(name) != 0; }

protected:
    bool _CreateTables() override;
    bool FromTableToMem() override;

private:
    bool SetGlobal(const wxString& name, const wxString& value, int format);

    std::map<wxString, CDataBaseRegister*> m_globals;
};

}  // namespace vostrell
