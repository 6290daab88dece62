// The program's configuration: the way into the settings store for the rest
// of the program. It opens the settings file at start, names and creates the
// program's settings items with their defaults, and reads and writes the
// program's own settings (payment providers, general options, the "Don't
// show this message again" flags, the projects folder) and paths. Windows,
// servers, proxies, favourites and recent projects come from its bases.
#pragma once

#include "settings/CfgApp.h"

#include <wx/string.h>

namespace vostrell {

class CFrameworkBase;

// The keys of the program's extra settings, as stored ("AddItemWarnig" is
// the stored spelling).
namespace vlokeys {
constexpr const wchar_t* PayPalEmail = L"PayPalEmail";
constexpr const wchar_t* PayPalPassword = L"PayPalPassword";
constexpr const wchar_t* PayPalCredentials = L"PayPalCredentials";
constexpr const wchar_t* PayPalEnabled = L"PayPalEnabled";
constexpr const wchar_t* PayPalGiroPay = L"PayPalGiroPay";
constexpr const wchar_t* GoogleID = L"GoogleID";
constexpr const wchar_t* GoogleKey = L"GoogleKey";
constexpr const wchar_t* GoogleCheckoutEnabled = L"GoogleCheckoutEnabled";
constexpr const wchar_t* AuthorizeUserName = L"AuthorizeUserName";
constexpr const wchar_t* AuthorizeKey = L"AuthorizeKey";
constexpr const wchar_t* AuthorizeTest = L"AuthorizeTest";
constexpr const wchar_t* AuthorizeEnabled = L"AuthorizeEnabled";
constexpr const wchar_t* PayPalWPSAccount = L"PayPalWPSAccount";
constexpr const wchar_t* PayPalWPSEnabled = L"PayPalWPSEnabled";
constexpr const wchar_t* PayPalCurrency = L"PayPalCurrency";
constexpr const wchar_t* PayPalFavServer = L"PayPalFavServer";
constexpr const wchar_t* PayPalRemotePath = L"PayPalRemotePath";
constexpr const wchar_t* AutogenerationEnabled = L"AutogenerationEnabled";
constexpr const wchar_t* LoadLastShopEnabled = L"LoadLastShopEnabled";
constexpr const wchar_t* AutoSaveEnabled = L"AutoSaveEnabled";
constexpr const wchar_t* AutoSaveMillis = L"AutoSaveMillis";
constexpr const wchar_t* SkinSelected = L"SkinSelected";
constexpr const wchar_t* LanguageSelected = L"LanguageSelected";
constexpr const wchar_t* FolderForProjects = L"FolderForProjects";
constexpr const wchar_t* ShowSaveProject = L"ShowSaveProject";
constexpr const wchar_t* ShowDailyTips = L"ShowDailyTips";
constexpr const wchar_t* ShowPublishWarnings = L"ShowPublishWarnings";
constexpr const wchar_t* ShowPreviewWarnings = L"ShowPreviewWarnings";
constexpr const wchar_t* ShowHostingWarnings = L"ShowHostingWarnings";
constexpr const wchar_t* AddItemWarnig = L"AddItemWarnig";
constexpr const wchar_t* ShowPriceWarning = L"ShowPriceWarning";
// The answer given to the save question together with "Don't show this
// message again": stored only once given, so older files simply lack it.
constexpr const wchar_t* SaveProjectAnswer = L"SaveProjectAnswer";
// The code of the spelling dictionary the owner chose ("es_ES"): stored only
// once chosen; until then the dictionary follows the interface language.
constexpr const wchar_t* SpellingDictionary = L"SpellingDictionary";
}  // namespace vlokeys

// The names under which the program's settings items are registered.
namespace vloitems {
constexpr const wchar_t* Application = L"VLOApplication";
constexpr const wchar_t* Windows = L"VLOWindows";
constexpr const wchar_t* Proxies = L"VLOProxies";
constexpr const wchar_t* Servers = L"VLOServers";
constexpr const wchar_t* LocalFavorites = L"VLOLocalFav";
constexpr const wchar_t* RemoteFavorites = L"VLORemoteFav";
constexpr const wchar_t* HybridFavorites = L"VLOHybridFav";
constexpr const wchar_t* RecentProjects = L"VLORecentProjects";
}  // namespace vloitems

// The program's name in the settings file.
constexpr const wchar_t* kVLOApplicationName = L"Tambrel Vostrell";

class ConfigVLO final : public CfgAppCommon,
                  public CfgAppServers,
                  public CfgAppProxies,
                  public CfgAppLocalFavorites,
                  public CfgAppRemoteFavorites,
                  public CfgAppHybridFavorites,
                  public CfgAppRecentProjects {
public:
    static ConfigVLO* GetInstance();
    // Deletes the instance, which closes the settings database.
    static void DestroyInstance();
    ~ConfigVLO();

    // Opens the settings database and makes sure the main window has a
    // stored geometry.
    bool InitConfig() override;
    bool CreateFramework(CFrameworkBase** framework) override;
    static bool CreateFrameworkCallback(CFrameworkBase** framework, void* data);

    wxString GetWindowsItemName() override { return vloitems::Windows; }
    wxString GetServersItemName() override { return vloitems::Servers; }
    wxString GetProxiesItemName() override { return vloitems::Proxies; }
    wxString GetLocalFavoritesItemName() override { return vloitems::LocalFavorites; }
    wxString GetRemoteFavoritesItemName() override { return vloitems::RemoteFavorites; }
    wxString GetHybridFavoritesItemName() override { return vloitems::HybridFavorites; }
    wxString GetRecentProjectsItemName() override { return vloitems::RecentProjects; }

    // Payment providers. A group read stops at the first key that cannot be
    // read: the outputs before it are filled, those after it untouched.
    bool SavePayPalSettings(const wxString& email, const wxString& password, const wxString& credentials,
                            bool enabled, int currency, int favouriteServer, const wxString& remotePath,
                            bool giroPay);
    bool LoadPayPalSettings(wxString& email, wxString& password, wxString& credentials, bool& enabled,
                            int& currency, int& favouriteServer, wxString& remotePath, bool& giroPay);
    // Whether the PayPal favourite server names a stored server with an address.
    bool GetPayPalFavServer();
    bool GetGoogleCheckoutSettings(wxString& id, wxString& key, bool& enabled);
    bool SetGoogleCheckoutSettings(const wxString& id, const wxString& key, bool enabled);
    bool GetAuthorizeNetSettings(wxString& userName, wxString& key, bool& test, bool& enabled);
    bool SetAuthorizeNetSettings(const wxString& userName, const wxString& key, bool test, bool enabled);
    bool GetPayPalWPSSettings(wxString& account, bool& enabled);
    bool SetPayPalWPSSettings(const wxString& account, bool enabled);

    // General options.
    bool GetGeneralSettings(bool& autogeneration, bool& loadLastShop, bool& autoSave, int& autoSaveMillis,
                            wxString& skin, wxString& language);
    bool SetGeneralSettings(bool autogeneration, bool loadLastShop, bool autoSave, int autoSaveMillis,
                            const wxString& skin, const wxString& language);
    bool IsAutogenerationEnabled();
    bool IsLoadLastShopEnabled();
    wxString GetSkinSelected();
    wxString GetLanguageSelected();
    wxString GetFolderForProjects();
    bool SetFolderForProjects(const wxString& folder);

    // The "Don't show this message again" flags.
    bool GetWarningSettings(bool& saveProject, bool& dailyTips, bool& publishWarnings, bool& previewWarnings,
                            bool& hostingWarnings, bool& addItemWarning, bool& priceWarning);
    bool SetWarningSettings(bool saveProject, bool dailyTips, bool publishWarnings, bool previewWarnings,
                            bool hostingWarnings, bool addItemWarning, bool priceWarning);
    bool GetShowDailyTips();
    bool SetShowDailyTips(bool show);
    bool GetShowSaveProject();
    bool SetShowSaveProject(bool show);
    // What the save question is to be answered with while it is not shown.
    enum SaveProjectAnswerKind { SaveAnswerNone = 0, SaveAnswerSave = 1, SaveAnswerDontSave = 2 };
    // SaveAnswerNone when nothing (or nothing readable) is stored.
    SaveProjectAnswerKind GetSaveProjectAnswer();
    bool SetSaveProjectAnswer(SaveProjectAnswerKind answer);
    // The chosen spelling dictionary's code; empty when none was chosen yet.
    wxString GetSpellingDictionary();
    bool SetSpellingDictionary(const wxString& code);
    bool GetAddItemWarning();
    bool SetAddItemWarning(bool show);
    bool GetShowPreviewWarnings();
    bool SetShowPreviewWarnings(bool show);
    bool GetShowPublishWarnings();
    bool SetShowPublishWarnings(bool show);
    bool GetShowHostingWarnings();
    bool SetShowHostingWarnings(bool show);
    bool GetShowPriceWarning();
    bool SetShowPriceWarning(bool show);

    // Paths, each ending with a separator where it is a folder.
    wxString GetTemporaryDirectory();
    wxString GetApplicationFolder();
    wxString GetDataFilePath();
    // The newest recent project when its file still exists, else empty.
    wxString GetLastProjectPath();

    // Deletes the remote favourites of a server and the pairs that use them.
    bool DeleteServerFavorites(int serverId);

private:
    ConfigVLO() = default;
    ConfigVLO(const ConfigVLO&) = delete;
    ConfigVLO& operator=(const ConfigVLO&) = delete;

    bool GetFlag(const wchar_t* key, const wchar_t* traceName);
    bool SetFlag(const wchar_t* key, bool value);
    wxString GetText(const wchar_t* key, const wchar_t* traceName);

    static ConfigVLO* s_instance;
};

}  // namespace vostrell
