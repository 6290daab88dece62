#include "settings/ConfigVLO.h"

#include "foundation/Platform.h"
#include "settings/DataBaseManager.h"
#include "settings/GlobalSettingsItem.h"
#include "settings/SettingsSchema.h"
#include "settings/SettingsTrace.h"
#include "settings/VLOFramework.h"
#include "settings/WindowsSetting.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <set>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\Settings\\ConfigVLO";
using Kind = ExtraSettingDefault::Kind;

CSettingsApplication* Application() {
    // No database manager yet means no settings either; do not make one.
    if (!CDataBaseManager::HasInstance()) return nullptr;
    return CDataBaseManager::GetInstance()->GetApplication();
}

// Reads one key of a group into its output; a failure says in the log which
// key and why.
class GroupReader {
public:
    GroupReader(CSettingsApplication* application, const wchar_t* traceName)
        : m_app(application), m_traceName(traceName) {}

    bool Text(const wchar_t* key, wxString& out) {
        if (!m_ok) return false;
        wxString value;
        m_ok = m_app->GetStringExtraSetting(key, value);
        if (m_ok) out = value;
        else Report(key, ExtraSettingDefault::Text);
        return m_ok;
    }
    bool Integer(const wchar_t* key, int& out) {
        if (!m_ok) return false;
        long value = 0;
        m_ok = m_app->GetIntExtraSetting(key, value);
        if (m_ok) out = static_cast<int>(value);
        else Report(key, ExtraSettingDefault::Integer);
        return m_ok;
    }
    bool Flag(const wchar_t* key, bool& out) {
        if (!m_ok) return false;
        long value = 0;
        m_ok = m_app->GetIntExtraSetting(key, value);
        if (m_ok) out = value != 0;
        else Report(key, ExtraSettingDefault::Flag);
        return m_ok;
    }
    bool Ok() const { return m_ok; }

private:
    void Report(const wchar_t* key, Kind kind) {
        ReportUnreadableSetting(m_app, key, kind, kSource, m_traceName);
    }

    CSettingsApplication* m_app;
    const wchar_t* m_traceName;
    bool m_ok = true;
};

// Writes the keys of a group in order, stopping at the first failure.
class GroupWriter {
public:
    explicit GroupWriter(CSettingsApplication* application) : m_app(application) {}
    GroupWriter& Text(const wchar_t* key, const wxString& value) {
        m_ok = m_ok && m_app->SetStringExtraSetting(key, value);
        return *this;
    }
    GroupWriter& Integer(const wchar_t* key, int value) {
        m_ok = m_ok && m_app->SetIntExtraSetting(key, value);
        return *this;
    }
    GroupWriter& Flag(const wchar_t* key, bool value) {
        m_ok = m_ok && m_app->SetBoolExtraSetting(key, value);
        return *this;
    }
    bool Ok() const { return m_ok; }

private:
    CSettingsApplication* m_app;
    bool m_ok = true;
};

wxString WithSeparator(const wxString& folder) {
    if (folder.empty() || wxFileName::IsPathSeparator(folder.Last())) return folder;
    return folder + wxFileName::GetPathSeparator();
}

}  // namespace

ConfigVLO* ConfigVLO::s_instance = nullptr;

ConfigVLO* ConfigVLO::GetInstance() {
    if (!s_instance) s_instance = new ConfigVLO;
    return s_instance;
}

void ConfigVLO::DestroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

ConfigVLO::~ConfigVLO() {
    if (s_instance == this) s_instance = nullptr;
}

bool ConfigVLO::InitConfig() {
    VTRACE_SCOPE(kSource, L"ConfigVLO::InitConfig");
    CDataBaseManager* manager = CDataBaseManager::GetInstance();
    if (!manager->Init(GetConfigFile(), &ConfigVLO::CreateFrameworkCallback, this, !IsNewConfigFile()))
        STRACE_FAIL(wxT("ConfigVLO::InitConfig -> Calling to CDataBaseManager::Init"));
    auto* windows = dynamic_cast<CWindowsSetting*>(manager->GetItem(GetWindowsItemName()));
    if (!windows) STRACE_FAIL(wxT("ConfigVLO::InitConfig -> Calling to CDataBaseManager::GetItem"));
    if (!windows->HasWindow(CWindowsSetting::kMainWindowId)) {
        VTRACE_WRITE(TS_WARNING, wxT("Setting default window parameters"));
        if (windows->IsInit()) windows->SetWindow(CWindowsSetting::kMainWindowId, 100, 100, 867, 746);
    }
    STRACE_RETURN(true);
}

bool ConfigVLO::CreateFramework(CFrameworkBase** framework) {
    if (!framework) return false;
    // The slot holds the framework at once: while the items are created they
    // reach the application item through the database manager.
    auto* created = new VLOFramework;
    *framework = created;
    if (created->Init()) return true;
    delete created;
    *framework = nullptr;
    return false;
}

bool ConfigVLO::CreateFrameworkCallback(CFrameworkBase** framework, void* data) {
    auto* config = static_cast<ConfigVLO*>(data);
    return config && config->CreateFramework(framework);
}

// ---- Payment providers ----

bool ConfigVLO::SavePayPalSettings(const wxString& email, const wxString& password, const wxString& credentials,
                                   bool enabled, int currency, int favouriteServer, const wxString& remotePath,
                                   bool giroPay) {
    CSettingsApplication* app = Application();
    if (!app) return false;
    return GroupWriter(app)
        .Text(vlokeys::PayPalEmail, email)
        .Text(vlokeys::PayPalPassword, password)
        .Text(vlokeys::PayPalCredentials, credentials)
        .Flag(vlokeys::PayPalEnabled, enabled)
        .Integer(vlokeys::PayPalCurrency, currency)
        .Integer(vlokeys::PayPalFavServer, favouriteServer)
        .Text(vlokeys::PayPalRemotePath, remotePath)
        .Flag(vlokeys::PayPalGiroPay, giroPay)
        .Ok();
}

bool ConfigVLO::LoadPayPalSettings(wxString& email, wxString& password, wxString& credentials, bool& enabled,
                                   int& currency, int& favouriteServer, wxString& remotePath, bool& giroPay) {
    VTRACE_SCOPE(kSource, L"ConfigVLO::LoadPayPalSettings");
    CSettingsApplication* app = Application();
    if (!app) STRACE_FAIL(wxT("ConfigVLO::LoadPayPalSettings -> Can't get application"));
    GroupReader read(app, L"ConfigVLO::LoadPayPalSettings");
    struct Step {
        bool ok;
        const wchar_t* constant;
    };
    const Step steps[] = {
        {read.Text(vlokeys::PayPalEmail, email), L"VLO_PAYPALEMAIL"},
        {read.Text(vlokeys::PayPalPassword, password), L"VLO_PAYPALPASSWORD"},
        {read.Text(vlokeys::PayPalCredentials, credentials), L"VLO_PAYPALCREDENTIALS"},
        {read.Flag(vlokeys::PayPalEnabled, enabled), L"VLO_PAYPALENABLED"},
        {read.Integer(vlokeys::PayPalCurrency, currency), L"VLO_PAYAPALCURRENCY"},
        {read.Integer(vlokeys::PayPalFavServer, favouriteServer), L"VLO_PAYPALFAVSERVER"},
        {read.Text(vlokeys::PayPalRemotePath, remotePath), L"VLO_PAYPALREMOTEPATH"},
        {read.Flag(vlokeys::PayPalGiroPay, giroPay), L"VLO_PAYPALGIROPAY"},
    };
    // The reader stops at the first failure; the steps after it are false too.
    for (const Step& step : steps) {
        if (!step.ok)
            STRACE_FAIL(wxString(wxT("ConfigVLO::LoadPayPalSettings -> Can't get extra setting ")) + step.constant);
    }
    STRACE_RETURN(true);
}

bool ConfigVLO::GetPayPalFavServer() {
    CSettingsApplication* app = Application();
    if (!app) return false;
    int server = -1;
    if (!GroupReader(app, L"ConfigVLO::GetPayPalFavServer").Integer(vlokeys::PayPalFavServer, server)) return false;
    if (server == -1) return false;
    return !GetServerById(server).Url.empty();
}

bool ConfigVLO::GetGoogleCheckoutSettings(wxString& id, wxString& key, bool& enabled) {
    CSettingsApplication* app = Application();
    if (!app) return false;
    GroupReader read(app, L"ConfigVLO::GetGoogleCheckoutSettings");
    read.Text(vlokeys::GoogleID, id);
    read.Text(vlokeys::GoogleKey, key);
    read.Flag(vlokeys::GoogleCheckoutEnabled, enabled);
    return read.Ok();
}

bool ConfigVLO::SetGoogleCheckoutSettings(const wxString& id, const wxString& key, bool enabled) {
    CSettingsApplication* app = Application();
    if (!app) return false;
    return GroupWriter(app)
        .Text(vlokeys::GoogleID, id)
        .Text(vlokeys::GoogleKey, key)
        .Flag(vlokeys::GoogleCheckoutEnabled, enabled)
        .Ok();
}

bool ConfigVLO::GetAuthorizeNetSettings(wxString& userName, wxString& key, bool& test, bool& enabled) {
    CSettingsApplication* app = Application();
    if (!app) return false;
    GroupReader read(app, L"ConfigVLO::GetAuthorizeNetSettings");
    read.Text(vlokeys::AuthorizeUserName, userName);
    read.Text(vlokeys::AuthorizeKey, key);
    read.Flag(vlokeys::AuthorizeTest, test);
    read.Flag(vlokeys::AuthorizeEnabled, enabled);
    return read.Ok();
}

bool ConfigVLO::SetAuthorizeNetSettings(const wxString& userName, const wxString& key, bool test, bool enabled) {
    CSettingsApplication* app = Application();
    if (!app) return false;
    return GroupWriter(app)
        .Text(vlokeys::AuthorizeUserName, userName)
        .Text(vlokeys::AuthorizeKey, key)
        .Flag(vlokeys::AuthorizeTest, test)
        .Flag(vlokeys::AuthorizeEnabled, enabled)
        .Ok();
}

bool ConfigVLO::GetPayPalWPSSettings(wxString& account, bool& enabled) {
    CSettingsApplication* app = Application();
    if (!app) return false;
    GroupReader read(app, L"ConfigVLO::GetPayPalWPSSettings");
    read.Text(vlokeys::PayPalWPSAccount, account);
    read.Flag(vlokeys::PayPalWPSEnabled, enabled);
    return read.Ok();
}

bool ConfigVLO::SetPayPalWPSSettings(const wxString& account, bool enabled) {
    CSettingsApplication* app = Application();
    if (!app) return false;
    return GroupWriter(app).Text(vlokeys::PayPalWPSAccount, account).Flag(vlokeys::PayPalWPSEnabled, enabled).Ok();
}

// ---- General options ----

bool ConfigVLO::GetGeneralSettings(bool& autogeneration, bool& loadLastShop, bool& autoSave, int& autoSaveMillis,
                                   wxString& skin, wxString& language) {
    CSettingsApplication* app = Application();
    if (!app) return false;
    GroupReader read(app, L"ConfigVLO::GetGeneralSettings");
    read.Flag(vlokeys::AutogenerationEnabled, autogeneration);
    read.Flag(vlokeys::LoadLastShopEnabled, loadLastShop);
    read.Flag(vlokeys::AutoSaveEnabled, autoSave);
    read.Integer(vlokeys::AutoSaveMillis, autoSaveMillis);
    read.Text(vlokeys::SkinSelected, skin);
    read.Text(vlokeys::LanguageSelected, language);
    return read.Ok();
}

bool ConfigVLO::SetGeneralSettings(bool autogeneration, bool loadLastShop, bool autoSave, int autoSaveMillis,
                                   const wxString& skin, const wxString& language) {
    CSettingsApplication* app = Application();
    if (!app) return false;
    return GroupWriter(app)
        .Flag(vlokeys::AutogenerationEnabled, autogeneration)
        .Flag(vlokeys::LoadLastShopEnabled, loadLastShop)
        .Flag(vlokeys::AutoSaveEnabled, autoSave)
        .Integer(vlokeys::AutoSaveMillis, autoSaveMillis)
        .Text(vlokeys::SkinSelected, skin)
        .Text(vlokeys::LanguageSelected, language)
        .Ok();
}

bool ConfigVLO::IsAutogenerationEnabled() {
    bool autogeneration = false, loadLastShop = false, autoSave = false;
    int millis = 0;
    wxString skin, language;
    GetGeneralSettings(autogeneration, loadLastShop, autoSave, millis, skin, language);
    return autogeneration;
}

bool ConfigVLO::IsLoadLastShopEnabled() {
    bool autogeneration = false, loadLastShop = false, autoSave = false;
    int millis = 0;
    wxString skin, language;
    GetGeneralSettings(autogeneration, loadLastShop, autoSave, millis, skin, language);
    return loadLastShop;
}

wxString ConfigVLO::GetText(const wchar_t* key, const wchar_t* traceName) {
    CSettingsApplication* app = Application();
    wxString value;
    if (!app || !GroupReader(app, traceName).Text(key, value)) return wxString();
    return value;
}

wxString ConfigVLO::GetSkinSelected() { return GetText(vlokeys::SkinSelected, L"ConfigVLO::GetSkinSelected"); }

wxString ConfigVLO::GetLanguageSelected() {
    return GetText(vlokeys::LanguageSelected, L"ConfigVLO::GetLanguageSelected");
}

wxString ConfigVLO::GetFolderForProjects() {
    return GetText(vlokeys::FolderForProjects, L"ConfigVLO::GetFolderForProjects");
}

bool ConfigVLO::SetFolderForProjects(const wxString& folder) {
    CSettingsApplication* app = Application();
    return app && app->SetStringExtraSetting(vlokeys::FolderForProjects, folder);
}

// ---- Notice flags ----

bool ConfigVLO::GetWarningSettings(bool& saveProject, bool& dailyTips, bool& publishWarnings, bool& previewWarnings,
                                   bool& hostingWarnings, bool& addItemWarning, bool& priceWarning) {
    CSettingsApplication* app = Application();
    if (!app) return false;
    GroupReader read(app, L"ConfigVLO::GetWarningSettings");
    read.Flag(vlokeys::ShowSaveProject, saveProject);
    read.Flag(vlokeys::ShowDailyTips, dailyTips);
    read.Flag(vlokeys::ShowPublishWarnings, publishWarnings);
    read.Flag(vlokeys::ShowPreviewWarnings, previewWarnings);
    read.Flag(vlokeys::ShowHostingWarnings, hostingWarnings);
    read.Flag(vlokeys::AddItemWarnig, addItemWarning);
    read.Flag(vlokeys::ShowPriceWarning, priceWarning);
    return read.Ok();
}

bool ConfigVLO::SetWarningSettings(bool saveProject, bool dailyTips, bool publishWarnings, bool previewWarnings,
                                   bool hostingWarnings, bool addItemWarning, bool priceWarning) {
    CSettingsApplication* app = Application();
    if (!app) return false;
    return GroupWriter(app)
        .Flag(vlokeys::ShowSaveProject, saveProject)
        .Flag(vlokeys::ShowDailyTips, dailyTips)
        .Flag(vlokeys::ShowPublishWarnings, publishWarnings)
        .Flag(vlokeys::ShowPreviewWarnings, previewWarnings)
        .Flag(vlokeys::ShowHostingWarnings, hostingWarnings)
        .Flag(vlokeys::AddItemWarnig, addItemWarning)
        .Flag(vlokeys::ShowPriceWarning, priceWarning)
        .Ok();
}

bool ConfigVLO::GetFlag(const wchar_t* key, const wchar_t* traceName) {
    CSettingsApplication* app = Application();
    bool value = false;
    if (!app || !app->IsInit()) return false;
    return GroupReader(app, traceName).Flag(key, value) && value;
}

bool ConfigVLO::SetFlag(const wchar_t* key, bool value) {
    CSettingsApplication* app = Application();
    return app && app->IsInit() && app->SetIntExtraSetting(key, value ? 1 : 0);
}

bool ConfigVLO::GetShowDailyTips() { return GetFlag(vlokeys::ShowDailyTips, L"ConfigVLO::GetShowDailyTips"); }
bool ConfigVLO::SetShowDailyTips(bool show) { return SetFlag(vlokeys::ShowDailyTips, show); }
bool ConfigVLO::GetShowSaveProject() { return GetFlag(vlokeys::ShowSaveProject, L"ConfigVLO::GetShowSaveProject"); }
bool ConfigVLO::SetShowSaveProject(bool show) { return SetFlag(vlokeys::ShowSaveProject, show); }

ConfigVLO::SaveProjectAnswerKind ConfigVLO::GetSaveProjectAnswer() {
    CSettingsApplication* app = Application();
    long value = 0;
    if (!app || !app->IsInit() || !app->HasExtraSetting(vlokeys::SaveProjectAnswer) ||
        !app->GetIntExtraSetting(vlokeys::SaveProjectAnswer, value))
        return SaveAnswerNone;
    if (value == SaveAnswerSave || value == SaveAnswerDontSave) return SaveProjectAnswerKind(value);
    return SaveAnswerNone;
}

bool ConfigVLO::SetSaveProjectAnswer(SaveProjectAnswerKind answer) {
    CSettingsApplication* app = Application();
    if (!app || !app->IsInit()) return false;
    // Nothing to forget is nothing to write: a settings file stays as it
    // was until the owner first silences the question.
    if (answer == SaveAnswerNone && !app->HasExtraSetting(vlokeys::SaveProjectAnswer)) return true;
    return app->SetIntExtraSetting(vlokeys::SaveProjectAnswer, int(answer));
}
wxString ConfigVLO::GetSpellingDictionary() {
    CSettingsApplication* app = Application();
    wxString code;
    if (!app || !app->IsInit() || !app->HasExtraSetting(vlokeys::SpellingDictionary) ||
        !app->GetStringExtraSetting(vlokeys::SpellingDictionary, code))
        return wxString();
    return code;
}

bool ConfigVLO::SetSpellingDictionary(const wxString& code) {
    CSettingsApplication* app = Application();
    if (!app || !app->IsInit()) return false;
    if (code == GetSpellingDictionary()) return true;
    return app->SetStringExtraSetting(vlokeys::SpellingDictionary, code);
}

bool ConfigVLO::GetAddItemWarning() { return GetFlag(vlokeys::AddItemWarnig, L"ConfigVLO::GetAddItemWarning"); }
bool ConfigVLO::SetAddItemWarning(bool show) { return SetFlag(vlokeys::AddItemWarnig, show); }
bool ConfigVLO::GetShowPreviewWarnings() {
    return GetFlag(vlokeys::ShowPreviewWarnings, L"ConfigVLO::GetShowPreviewWarnings");
}
bool ConfigVLO::SetShowPreviewWarnings(bool show) { return SetFlag(vlokeys::ShowPreviewWarnings, show); }
bool ConfigVLO::GetShowPublishWarnings() {
    return GetFlag(vlokeys::ShowPublishWarnings, L"ConfigVLO::GetShowPublishWarnings");
}
bool ConfigVLO::SetShowPublishWarnings(bool show) { return SetFlag(vlokeys::ShowPublishWarnings, show); }
bool ConfigVLO::GetShowHostingWarnings() {
    return GetFlag(vlokeys::ShowHostingWarnings, L"ConfigVLO::GetShowHostingWarnings");
}
bool ConfigVLO::SetShowHostingWarnings(bool show) { return SetFlag(vlokeys::ShowHostingWarnings, show); }
bool ConfigVLO::GetShowPriceWarning() {
    return GetFlag(vlokeys::ShowPriceWarning, L"ConfigVLO::GetShowPriceWarning");
}
bool ConfigVLO::SetShowPriceWarning(bool show) { return SetFlag(vlokeys::ShowPriceWarning, show); }

// ---- Paths ----

wxString ConfigVLO::GetTemporaryDirectory() {
    wxString stored;
    if (CDataBaseManager::HasInstance()) {
        CGlobalSettingsItem* globals = CDataBaseManager::GetInstance()->GetGlobalSettings();
        if (!globals || !globals->GetStringGlobal(schema::kGlobalTemporaryDirectory, stored)) stored.clear();
    }
    if (!stored.empty() && wxFileName::DirExists(stored)) return stored;
    // The maker's temporary folder of this user; created (private) when
    // missing. The stored global is left for the database manager.
    return WithSeparator(platform::TempDir());
}

wxString ConfigVLO::GetApplicationFolder() {
    wxFileName executable(wxStandardPaths::Get().GetExecutablePath());
    return WithSeparator(executable.GetPath(wxPATH_GET_VOLUME));
}

wxString ConfigVLO::GetDataFilePath() { return platform::DataPath(wxT("Vostrell.dat")); }

wxString ConfigVLO::GetLastProjectPath() {
    const wxString path = GetLastRecentProject().ProjectPath;
    if (path.empty() || !wxFileName::FileExists(path)) return wxString();
    return path;
}

bool ConfigVLO::DeleteServerFavorites(int serverId) {
    std::set<int> favorites;
    for (const RemoteFavoriteRecord& favorite : GetRemoteFavorites()) {
        if (favorite.IDServer == serverId) favorites.insert(favorite.IDRemoteFavorite);
    }
    if (favorites.empty()) return true;
    for (int id : favorites) DeleteRemoteFavoriteHybrids(id);
    return DeleteServerRemoteFavorites(serverId);
}

}  // namespace vostrell
