// The program's settings framework: its application item with the default
// of every extra setting, and its seven settings items, created in an order
// in which every item comes after the items it names.
#pragma once

#include "settings/FrameworkBase.h"
#include "settings/SettingsApplication.h"

#include <vector>

namespace vostrell {

// One extra setting of the program with its kind and default.
struct ExtraSettingDefault {
    enum Kind { Text, Integer, Flag };
    const wchar_t* key;
    Kind kind;
    const wchar_t* text;  // the default of a text setting
    long number;          // the default of an integer or a flag (0 or 1)
};

// The program's 31 extra settings in the order they are created.
const std::vector<ExtraSettingDefault>& VLOExtraSettingDefaults();

// Says in the trace log why an extra setting could not be read as the kind
// it should have: missing, stored with another format, or an integer whose
// text is no number. Values of text settings (passwords among them) are
// never written to the log.
void ReportUnreadableSetting(CSettingsApplication* application, const wxString& key, ExtraSettingDefault::Kind kind,
                             const wchar_t* sourceFile, const wchar_t* traceName);

class VLOApplication : public CSettingsApplication {
public:
    ~VLOApplication() override;
    // Registers the program "Tambrel Vostrell" and creates every missing
    // setting with its default; a stored setting keeps its value. Fails when
    // a stored setting has the wrong format or an integer that does not
    // parse.
    bool Init(const wxString& itemName, const std::vector<ExtraSettingDefault>& defaults);
};

class VLOFramework : public CFrameworkBase {
public:
    VLOFramework() = default;
    ~VLOFramework() override;

    bool CreateApplication() override;
    bool CreateSettingsItems() override;
    void DeleteApplication() override;
    void DeleteSettingsItems() override;

    bool CreateWindows();
    bool CreateProxies();
    bool CreateServers();
    bool CreateLocalFavorites();
    bool CreateRemoteFavorites();
    bool CreateHybridFavorites();
    bool CreateRecentProjects();
};

}  // namespace vostrell
