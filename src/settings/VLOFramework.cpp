#include "settings/VLOFramework.h"

#include "settings/ConfigVLO.h"
#include "settings/FavoriteItems.h"
#include "settings/RecentProjectsSettings.h"
#include "settings/ServerSettings.h"
#include "settings/SettingsTrace.h"
#include "settings/SqlText.h"
#include "settings/WindowsSetting.h"

namespace vostrell {

namespace {
const wchar_t kSource[] = L".\\Sources\\Settings\\ConfigVLO";

// Initialises a new item and registers it; the item is deleted on failure.
template <typename Item, typename InitItem>
bool CreateItem(CFrameworkBase* framework, const wchar_t* name, InitItem init, bool& initFailed) {
    Item* item = new Item;
    initFailed = !init(item);
    if (initFailed || !framework->AddSettingsItem(name, item)) {
        delete item;
        return false;
    }
    return true;
}
}  // namespace

const std::vector<ExtraSettingDefault>& VLOExtraSettingDefaults() {
    using K = ExtraSettingDefault;
    static const std::vector<ExtraSettingDefault> defaults = {
        {vlokeys::PayPalEmail, K::Text, L"", 0},
        {vlokeys::PayPalPassword, K::Text, L"", 0},
        {vlokeys::PayPalCredentials, K::Text, L"", 0},
        // Flags kept as integers 0 and 1 since the first settings files.
        {vlokeys::PayPalEnabled, K::Integer, nullptr, 0},
        {vlokeys::PayPalGiroPay, K::Integer, nullptr, 0},
        {vlokeys::GoogleID, K::Text, L"", 0},
        {vlokeys::GoogleKey, K::Text, L"", 0},
        {vlokeys::GoogleCheckoutEnabled, K::Flag, nullptr, 0},
        {vlokeys::AuthorizeUserName, K::Text, L"", 0},
        {vlokeys::AuthorizeKey, K::Text, L"", 0},
        {vlokeys::AuthorizeTest, K::Flag, nullptr, 0},
        {vlokeys::AuthorizeEnabled, K::Flag, nullptr, 0},
        {vlokeys::PayPalWPSAccount, K::Text, L"", 0},
        {vlokeys::PayPalWPSEnabled, K::Flag, nullptr, 0},
        {vlokeys::PayPalCurrency, K::Integer, nullptr, 0},
        {vlokeys::PayPalFavServer, K::Integer, nullptr, 0},
        {vlokeys::PayPalRemotePath, K::Text, L"", 0},
        {vlokeys::AutogenerationEnabled, K::Flag, nullptr, 0},
        {vlokeys::LoadLastShopEnabled, K::Flag, nullptr, 1},
        {vlokeys::AutoSaveEnabled, K::Flag, nullptr, 1},
        {vlokeys::AutoSaveMillis, K::Integer, nullptr, 120000},
        {vlokeys::SkinSelected, K::Text, L"default", 0},
        {vlokeys::LanguageSelected, K::Text, L"English", 0},
        {vlokeys::FolderForProjects, K::Text, L"", 0},
        {vlokeys::ShowSaveProject, K::Flag, nullptr, 1},
        {vlokeys::ShowDailyTips, K::Flag, nullptr, 1},
        {vlokeys::ShowPublishWarnings, K::Flag, nullptr, 1},
        {vlokeys::ShowPreviewWarnings, K::Flag, nullptr, 1},
        {vlokeys::ShowHostingWarnings, K::Flag, nullptr, 1},
        {vlokeys::AddItemWarnig, K::Flag, nullptr, 1},
        {vlokeys::ShowPriceWarning, K::Flag, nullptr, 1},
    };
    return defaults;
}

void ReportUnreadableSetting(CSettingsApplication* application, const wxString& key, ExtraSettingDefault::Kind kind,
                             const wchar_t* sourceFile, const wchar_t* traceName) {
    const int expected = kind == ExtraSettingDefault::Text ? BBDDTYPE_TEXT : BBDDTYPE_INTEGER;
    wxString value;
    long format = -1;
    wxString why;
    if (!application || !application->IsInit()) {
        why = wxT("the application settings are not available");
    } else if (!application->HasExtraSetting(key) || !application->GetExtraSetting(key, value, format)) {
        why = wxT("it is not stored");
    } else if (format != expected) {
        why = wxString::Format(wxT("it is stored with format %ld instead of %d"), format, expected);
    } else if (kind != ExtraSettingDefault::Text) {
        long wide = 0;
        if (ParseSqlLong(value, wide))
            why = wxString::Format(wxT("its value \"%s\" is outside the 32-bit range"), value);
        else
            why = wxString::Format(wxT("its value \"%s\" is not a whole number"), value);
    } else {
        why = wxT("it cannot be read");
    }
    VTRACE_LOG(sourceFile, traceName, TS_ERROR,
               wxString::Format(wxT("%s -> Setting \"%s\" cannot be read: %s"), traceName, key, why));
}

// ---- VLOApplication ----

VLOApplication::~VLOApplication() { CSettingsApplication::Free(); }

bool VLOApplication::Init(const wxString& itemName, const std::vector<ExtraSettingDefault>& defaults) {
    if (!CSettingsApplication::Init(itemName, kVLOApplicationName)) {
        Free();
        return false;
    }
    for (const ExtraSettingDefault& d : defaults) {
        bool ok;
        if (d.kind == ExtraSettingDefault::Text) {
            wxString value;
            ok = EnsureStringExtraSetting(d.key, value, d.text, false);
        } else if (d.kind == ExtraSettingDefault::Integer) {
            long value = 0;
            ok = EnsureIntExtraSetting(d.key, value, d.number);
        } else {
            bool value = false;
            ok = EnsureBoolExtraSetting(d.key, d.number != 0, value);
        }
        if (!ok) {
            // Nothing repairs a damaged setting, and the settings store does
            // not start without it: the log must say which one it is.
            ReportUnreadableSetting(this, d.key, d.kind, kSource, L"VLOApplication::Init");
            Free();
            return false;
        }
    }
    return true;
}

// ---- VLOFramework ----

VLOFramework::~VLOFramework() {
    // Also after a failed creation, which leaves the framework uninitialised
    // but may have made the application item.
    DeleteApplication();
    DeleteSettingsItems();
    m_init = false;
}

bool VLOFramework::CreateApplication() {
    DeleteApplication();
    auto* application = new VLOApplication;
    m_application = application;
    return application->Init(vloitems::Application, VLOExtraSettingDefaults());
}

void VLOFramework::DeleteApplication() {
    delete m_application;
    m_application = nullptr;
}

bool VLOFramework::CreateSettingsItems() {
    DeleteSettingsItems();
    const bool ok = CreateWindows() && CreateProxies() && CreateServers() && CreateLocalFavorites() &&
                    CreateRemoteFavorites() && CreateHybridFavorites() && CreateRecentProjects();
    if (!ok) DeleteSettingsItems();
    return ok;
}

void VLOFramework::DeleteSettingsItems() {
    for (auto& entry : m_items) delete entry.second;
    m_items.clear();
}

bool VLOFramework::CreateWindows() {
    bool initFailed = false;
    return CreateItem<CWindowsSetting>(this, vloitems::Windows,
                                       [](CWindowsSetting* item) { return item->Init(vloitems::Windows); },
                                       initFailed);
}

bool VLOFramework::CreateProxies() {
    bool initFailed = false;
    return CreateItem<CProxiesSettings>(this, vloitems::Proxies,
                                        [](CProxiesSettings* item) { return item->Init(vloitems::Proxies); },
                                        initFailed);
}

bool VLOFramework::CreateServers() {
    bool initFailed = false;
    return CreateItem<ServerSettings>(
        this, vloitems::Servers,
        [](ServerSettings* item) { return item->Init(vloitems::Servers, vloitems::Proxies); }, initFailed);
}

bool VLOFramework::CreateLocalFavorites() {
    bool initFailed = false;
    return CreateItem<CLocalFavItem>(this, vloitems::LocalFavorites,
                                     [](CLocalFavItem* item) { return item->Init(vloitems::LocalFavorites); },
                                     initFailed);
}

bool VLOFramework::CreateRemoteFavorites() {
    bool initFailed = false;
    return CreateItem<CRemoteFavItem>(
        this, vloitems::RemoteFavorites,
        [](CRemoteFavItem* item) { return item->Init(vloitems::RemoteFavorites, vloitems::Servers); },
        initFailed);
}

bool VLOFramework::CreateHybridFavorites() {
    VTRACE_SCOPE(kSource, L"VLOFramework::CreateHybridFavorites");
    bool initFailed = false;
    if (CreateItem<CHybridFavItem>(this, vloitems::HybridFavorites,
                                   [](CHybridFavItem* item) {
                                       return item->Init(vloitems::HybridFavorites, vloitems::LocalFavorites,
                                                         vloitems::RemoteFavorites);
                                   },
                                   initFailed))
        STRACE_RETURN(true);
    DeleteSettingsItems();
    if (initFailed) STRACE_FAIL(wxT("VLOFramework::CreateHybridFavorites -> Can't init CHybridFavItem"));
    STRACE_FAIL(wxT("VLOFramework::CreateHybridFavorites -> Can't Add Settings item SETTINGSNAME_HYBRIDFAV"));
}

bool VLOFramework::CreateRecentProjects() {
    VTRACE_SCOPE(kSource, L"VLOFramework::CreateRecentProjects");
    bool initFailed = false;
    if (CreateItem<CRecentProjectsSettings>(
            this, vloitems::RecentProjects,
            [](CRecentProjectsSettings* item) { return item->Init(vloitems::RecentProjects); }, initFailed))
        STRACE_RETURN(true);
    DeleteSettingsItems();
    if (initFailed) STRACE_FAIL(wxT("VLOFramework::CreateRecentProjects -> Can't init CRecentProjectsSettings"));
    STRACE_FAIL(wxT("VLOFramework::CreateRecentProjects -> Can't Add Settings item SETTINGSNAME_RECENTPROJECTS"));
}

}  // namespace vostrell
