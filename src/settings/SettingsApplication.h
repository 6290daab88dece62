// One program in the settings file: its row of TApplications (found or
// created by name; it gives the program its application id) and its extra
// settings (TExtraSettings), typed name-value pairs that belong to it alone.
#pragma once

#include "settings/SettingsItem.h"

namespace vostrell {

class CSettingsApplication : public CSettingsItem {
public:
    ~CSettingsApplication() override;

    void Free() override;
    // Creates the tables, finds or creates the program's row (created with
    // UsesCommonServers and UsesCommonProxies set) and loads its extra
    // settings.
    bool Init(const wxString& itemName, const wxString& appName);
    bool RegisterApplication();
    bool SaveApplication();
    bool LoadExtraSettings();

    bool GetExtraSetting(const wxString& name, wxString& value, long& format);
    // The value is given out in any case; true only for format 2.
    bool GetStringExtraSetting(const wxString& name, wxString& value);
    bool GetIntExtraSetting(const wxString& name, long& value);
    bool GetBoolExtraSetting(const wxString& name, bool& value);

    // Inserts the key, or changes the value (never the format) of a stored one.
    bool SetExtraSetting(const wxString& name, const wxString& value, int format,
                         bool ownTransaction);
    bool SetStringExtraSetting(const wxString& name, const wxString& value);
    // Writes nothing when the stored value is already the same.
    bool SetIntExtraSetting(const wxString& name, int value);
    bool SetBoolExtraSetting(const wxString& name, bool value);

    // Gives out the stored value, or writes and gives out the default when
    // the key is missing; false for a stored key of the wrong format or an
    // integer that does not parse.
    bool EnsureStringExtraSetting(const wxString& name, wxString& value,
                                  const wxString& defaultValue, bool ownTransaction);
    bool EnsureIntExtraSetting(const wxString& name, long& value, long defaultValue);
    bool EnsureBoolExtraSetting(const wxString& name, bool defaultValue, bool& value);

    // Called by the schema upgrade once for each version step; nothing to do here.
    virtual bool UpgradeApplication(const wxString& fromVersion, const wxString& toVersion);
    virtual bool LoadExtraSettingsMap();

    int GetIDApp() const { return m_appId; }
    const wxString& GetAppName() const { return m_appName; }
    bool UsesCommonEditor() const { return m_usesCommonEditor; }
    bool UsesCommonServers() const { return m_usesCommonServers; }
    bool UsesCommonProxies() const { return m_usesCommonProxies; }
    bool UsesCommonTemplates() const { return m_usesCommonTemplates; }
    bool HasExtraSetting(const wxString& name) const { return m_extraSettings.count(name) != 0; }

protected:
    bool _CreateTables() override;
    bool FromTableToMem() override;

    wxString m_appName;
    bool m_usesCommonEditor = false;
    bool m_usesCommonServers = true;
    bool m_usesCommonProxies = true;
    bool m_usesCommonTemplates = false;
    std::map<wxString, CDataBaseRegister*> m_extraSettings;
};

}  // namespace vostrell
