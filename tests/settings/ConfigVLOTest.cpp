#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"
#include "settings/ServerSettings.h"
#include "settings/ServerUrl.h"
#include "settings/SettingsSchema.h"
#include "settings/VLOFramework.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <memory>
#include <string>
#include <vector>

using namespace vostrell;
using vostrell::test::ScopedRecordingLog;
using vostrell::test::TempDir;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Every test gets its own settings file: the roaming folder points into a
// fresh temporary folder while the test runs.
class ConfigVLOTest : public ::testing::Test {
protected:
    // The trace log starts once: its header asks the system for its
    // description, which takes a while.
    static void SetUpTestSuite() {
        platform::SetKeyStateProvider([] { return platform::KeyState{}; });
        TraceSystem::GetInstance()->Start(wxT("Tambrel Vostrell"), wxString());
    }
    static void TearDownTestSuite() {
        TraceSystem::GetInstance()->Stop();
        platform::SetKeyStateProvider({});
    }
    void SetUp() override {
        m_hadConfig = wxGetEnv(wxT("XDG_CONFIG_HOME"), &m_oldConfig);
        wxSetEnv(wxT("XDG_CONFIG_HOME"), m_dir.Path());
        m_log.reset(new ScopedRecordingLog);
    }
    void TearDown() override {
        ConfigVLO::DestroyInstance();
        CDataBaseManager::DestroyInstance();
        m_log.reset();
        if (m_hadConfig) wxSetEnv(wxT("XDG_CONFIG_HOME"), m_oldConfig);
        else wxUnsetEnv(wxT("XDG_CONFIG_HOME"));
    }

    ConfigVLO* Start() {
        ConfigVLO* config = ConfigVLO::GetInstance();
        EXPECT_TRUE(config->Init());
        return config;
    }
    ConfigVLO* Restart() {
        ConfigVLO::DestroyInstance();
        return Start();
    }
    // Closes the settings so the test can change the file as another
    // program would.
    void Stop() { ConfigVLO::DestroyInstance(); }

    static wxString File() { return schema::SharedSettingsFile().GetFullPath(); }

    // Runs a statement on the file through a connection of its own.
    static Rows Query(const std::string& sql) {
        Rows rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(SQLITE_OK, sqlite3_open(File().utf8_str().data(), &db));
        sqlite3_busy_timeout(db, 2000);
        char* error = nullptr;
        const int rc = sqlite3_exec(
            db, sql.c_str(),
            [](void* data, int n, char** values, char**) {
                auto* out = static_cast<Rows*>(data);
                out->emplace_back();
                for (int i = 0; i < n; ++i) out->back().push_back(values[i] ? values[i] : "NULL");
                return 0;
            },
            &rows, &error);
        EXPECT_EQ(SQLITE_OK, rc) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        return rows;
    }

    std::vector<wxString> LogLines() {
        wxLog::FlushActive();
        return m_log->Log().Texts();
    }
    bool Logged(const wxString& fragment) {
        wxLog::FlushActive();
        return m_log->Log().Contains(fragment);
    }

    TempDir m_dir;
    wxString m_oldConfig;
    bool m_hadConfig = false;
    std::unique_ptr<ScopedRecordingLog> m_log;
};

// ---- Start-up and defaults ----

TEST_F(ConfigVLOTest, AFreshFileHoldsOneApplicationRowAndEveryDefault) {
    ASSERT_FALSE(wxFileName::FileExists(File()));
    Start();
    EXPECT_TRUE(ConfigVLO::GetInstance()->IsNewConfigFile());
    EXPECT_TRUE(Logged(wxT("No configuration file at: \"") + File() + wxT("\"")));

    const Rows apps = Query(
        "SELECT AppName, UsesCommonEditor, UsesCommonServers, UsesCommonProxies, UsesCommonTemplates, IDApp "
        "FROM TApplications");
    ASSERT_EQ(1u, apps.size());
    EXPECT_EQ((std::vector<std::string>{"Tambrel Vostrell", "0", "1", "1", "0"}),
              std::vector<std::string>(apps[0].begin(), apps[0].begin() + 5));

    const Rows settings =
        Query("SELECT ESName, ESValue, ESFormat, IDApp FROM TExtraSettings ORDER BY IDExtraSettings");
    const Rows expected = {
        {"PayPalEmail", "", "2"},           {"PayPalPassword", "", "2"},
        {"PayPalCredentials", "", "2"},     {"PayPalEnabled", "0", "0"},
        {"PayPalGiroPay", "0", "0"},        {"GoogleID", "", "2"},
        {"GoogleKey", "", "2"},             {"GoogleCheckoutEnabled", "0", "0"},
        {"AuthorizeUserName", "", "2"},     {"AuthorizeKey", "", "2"},
        {"AuthorizeTest", "0", "0"},        {"AuthorizeEnabled", "0", "0"},
        {"PayPalWPSAccount", "", "2"},      {"PayPalWPSEnabled", "0", "0"},
        {"PayPalCurrency", "0", "0"},       {"PayPalFavServer", "0", "0"},
        {"PayPalRemotePath", "", "2"},      {"AutogenerationEnabled", "0", "0"},
        {"LoadLastShopEnabled", "1", "0"},  {"AutoSaveEnabled", "1", "0"},
        {"AutoSaveMillis", "120000", "0"},  {"SkinSelected", "default", "2"},
        {"LanguageSelected", "English", "2"}, {"FolderForProjects", "", "2"},
        {"ShowSaveProject", "1", "0"},      {"ShowDailyTips", "1", "0"},
        {"ShowPublishWarnings", "1", "0"},  {"ShowPreviewWarnings", "1", "0"},
        {"ShowHostingWarnings", "1", "0"},  {"AddItemWarnig", "1", "0"},
        {"ShowPriceWarning", "1", "0"},
    };
    ASSERT_EQ(expected.size(), settings.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i], std::vector<std::string>(settings[i].begin(), settings[i].begin() + 3)) << i;
        EXPECT_EQ(apps[0][5], settings[i][3]) << "the program's own row";
    }

    // The main window gets its default geometry.
    EXPECT_TRUE(Logged(wxT("Setting default window parameters")));
    const Rows windows = Query("SELECT wxID, topPos, leftPos, width, height FROM TWindows");
    ASSERT_EQ(1u, windows.size());
    EXPECT_EQ((std::vector<std::string>{"10007", "100", "100", "867", "746"}), windows[0]);

    ConfigVLO* config = ConfigVLO::GetInstance();
    bool autogeneration = true, loadLast = false, autoSave = false;
    int millis = 0;
    wxString skin, language;
    EXPECT_TRUE(config->GetGeneralSettings(autogeneration, loadLast, autoSave, millis, skin, language));
    EXPECT_FALSE(autogeneration);
    EXPECT_TRUE(loadLast);
    EXPECT_TRUE(autoSave);
    EXPECT_EQ(120000, millis);
    EXPECT_EQ(wxString(wxT("default")), skin);
    EXPECT_EQ(wxString(wxT("English")), language);
    EXPECT_TRUE(config->GetShowDailyTips() && config->GetShowSaveProject() && config->GetAddItemWarning() &&
                config->GetShowPreviewWarnings() && config->GetShowPublishWarnings() &&
                config->GetShowHostingWarnings() && config->GetShowPriceWarning());
}

TEST_F(ConfigVLOTest, ASecondStartChangesNothing) {
    Start();
    const std::string dump =
        "SELECT 'A', IDApp, AppName, UsesCommonEditor, UsesCommonServers, UsesCommonProxies, UsesCommonTemplates "
        "FROM TApplications UNION ALL "
        "SELECT 'E', IDExtraSettings, IDApp, ESName, ESValue, ESFormat, '' FROM TExtraSettings UNION ALL "
        "SELECT 'W', IDWin, IDApp, wxID, topPos, leftPos, width || 'x' || height FROM TWindows";
    const Rows before = Query(dump);
    Restart();
    EXPECT_FALSE(ConfigVLO::GetInstance()->IsNewConfigFile());
    EXPECT_EQ(before, Query(dump));
}

TEST_F(ConfigVLOTest, StoredValuesSurviveAndOnlyMissingKeysGetDefaults) {
    Start();
    Stop();
    Query("UPDATE TExtraSettings SET ESValue = '0' WHERE ESName = 'ShowDailyTips'");
    Query("DELETE FROM TExtraSettings WHERE ESName = 'AutoSaveMillis'");
    ConfigVLO* config = Restart();
    EXPECT_FALSE(config->GetShowDailyTips());
    bool a = false, b = false, c = false;
    int millis = 0;
    wxString skin, language;
    EXPECT_TRUE(config->GetGeneralSettings(a, b, c, millis, skin, language));
    EXPECT_EQ(120000, millis);
    EXPECT_EQ(1u, Query("SELECT 1 FROM TExtraSettings WHERE ESName = 'AutoSaveMillis'").size());
}

TEST_F(ConfigVLOTest, ASettingOfTheWrongFormatStopsTheStartAndNamesTheKey) {
    struct Case {
        const char* sql;
        const wchar_t* key;
        const wchar_t* why;
    };
    const Case cases[] = {
        {"UPDATE TExtraSettings SET ESValue = 'two minutes' WHERE ESName = 'AutoSaveMillis'", L"AutoSaveMillis",
         L"is not a whole number"},
        {"UPDATE TExtraSettings SET ESValue = '4294967296' WHERE ESName = 'PayPalCurrency'", L"PayPalCurrency",
         L"its value \"4294967296\" is outside the 32-bit range"},
        {"UPDATE TExtraSettings SET ESFormat = 0 WHERE ESName = 'SkinSelected'", L"SkinSelected",
         L"stored with format 0 instead of 2"},
        {"UPDATE TExtraSettings SET ESFormat = 2 WHERE ESName = 'AddItemWarnig'", L"AddItemWarnig",
         L"stored with format 2 instead of 0"},
    };
    for (const Case& c : cases) {
        Start();
        Stop();
        Query(c.sql);
        m_log->Log().Clear();
        ConfigVLO* config = ConfigVLO::GetInstance();
        EXPECT_FALSE(config->Init()) << c.key;
        EXPECT_TRUE(Logged(wxString::Format(wxT("Setting \"%s\" cannot be read"), c.key))) << c.key;
        EXPECT_TRUE(Logged(c.why)) << c.key;
        EXPECT_TRUE(Logged(wxT("ConfigVLO::InitConfig -> Calling to CDataBaseManager::Init")));
        // No settings are available, and nothing answers with a silent default.
        wxString email = wxT("kept"), password, credentials, remotePath;
        bool enabled = false, giroPay = false;
        int currency = 0, server = 0;
        EXPECT_FALSE(config->LoadPayPalSettings(email, password, credentials, enabled, currency, server,
                                                remotePath, giroPay));
        EXPECT_EQ(wxString(wxT("kept")), email);
        EXPECT_TRUE(config->GetServers().empty());
        Stop();
        // The file is left as it was for the owner or a maintainer to repair.
        EXPECT_EQ(1u, Query("SELECT 1 FROM TApplications").size());
        Query("DELETE FROM TExtraSettings");
    }
}

TEST_F(ConfigVLOTest, AGroupReadStopsAtTheKeyOfTheWrongFormat) {
    ConfigVLO* config = Start();
    // Another program changes the file while this one runs; the items see it
    // at the next transaction.
    Query("UPDATE TExtraSettings SET ESFormat = 2 WHERE ESName = 'AutoSaveEnabled'");
    Query("UPDATE TExtraSettings SET ESValue = '1' WHERE ESName = 'AutogenerationEnabled'");
    ASSERT_TRUE(CDataBaseManager::GetInstance()->BeginTransaction());
    ASSERT_TRUE(CDataBaseManager::GetInstance()->CommitTransaction());

    bool autogeneration = false, loadLast = false, autoSave = false;
    int millis = -5;
    wxString skin = wxT("caller"), language = wxT("caller");
    m_log->Log().Clear();
    EXPECT_FALSE(config->GetGeneralSettings(autogeneration, loadLast, autoSave, millis, skin, language));
    EXPECT_TRUE(autogeneration);
    EXPECT_TRUE(loadLast);
    EXPECT_EQ(-5, millis);
    EXPECT_EQ(wxString(wxT("caller")), skin);
    EXPECT_TRUE(Logged(wxT("Setting \"AutoSaveEnabled\" cannot be read")));
    EXPECT_TRUE(config->IsLoadLastShopEnabled());
    EXPECT_TRUE(config->IsAutogenerationEnabled());
}

// ---- Program settings ----

TEST_F(ConfigVLOTest, PaymentSettingsRoundTrip) {
    ConfigVLO* config = Start();
    EXPECT_TRUE(config->SavePayPalSettings(wxT("shop@example.com"), wxT("pa'ss"), wxT("cred"), true, 3, 7,
                                           wxT("/pay/"), true));
    wxString email, password, credentials, remotePath;
    bool enabled = false, giroPay = false;
    int currency = 0, server = 0;
    EXPECT_TRUE(config->LoadPayPalSettings(email, password, credentials, enabled, currency, server, remotePath,
                                           giroPay));
    EXPECT_EQ(wxString(wxT("shop@example.com")), email);
    EXPECT_EQ(wxString(wxT("pa'ss")), password);
    EXPECT_EQ(wxString(wxT("cred")), credentials);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(3, currency);
    EXPECT_EQ(7, server);
    EXPECT_EQ(wxString(wxT("/pay/")), remotePath);
    EXPECT_TRUE(giroPay);

    EXPECT_TRUE(config->SetGoogleCheckoutSettings(wxT("gid"), wxT("gkey"), true));
    EXPECT_TRUE(config->SetAuthorizeNetSettings(wxT("user"), wxT("akey"), true, false));
    EXPECT_TRUE(config->SetPayPalWPSSettings(wxT("wps@example.com"), true));
    Restart();
    config = ConfigVLO::GetInstance();
    wxString id, key, user, account;
    bool test = false, wps = false;
    EXPECT_TRUE(config->GetGoogleCheckoutSettings(id, key, enabled));
    EXPECT_EQ(wxString(wxT("gid")), id);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(config->GetAuthorizeNetSettings(user, key, test, enabled));
    EXPECT_EQ(wxString(wxT("akey")), key);
    EXPECT_TRUE(test);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(config->GetPayPalWPSSettings(account, wps));
    EXPECT_EQ(wxString(wxT("wps@example.com")), account);
    EXPECT_TRUE(wps);
}

TEST_F(ConfigVLOTest, NoticeFlagsReadBackAndWriteBackUnchanged) {
    ConfigVLO* config = Start();
    EXPECT_TRUE(config->SetShowPublishWarnings(false));
    EXPECT_TRUE(config->SetAddItemWarning(false));
    const std::string dump = "SELECT IDExtraSettings, ESName, ESValue, ESFormat FROM TExtraSettings";
    const Rows before = Query(dump);
    bool f[7];
    EXPECT_TRUE(config->GetWarningSettings(f[0], f[1], f[2], f[3], f[4], f[5], f[6]));
    EXPECT_EQ((std::vector<bool>{true, true, false, true, true, false, true}), std::vector<bool>(f, f + 7));
    EXPECT_TRUE(config->SetWarningSettings(f[0], f[1], f[2], f[3], f[4], f[5], f[6]));
    EXPECT_TRUE(config->SetShowDailyTips(true));
    EXPECT_EQ(before, Query(dump));
    EXPECT_EQ(1u, Query("SELECT 1 FROM TExtraSettings WHERE ESName = 'AddItemWarnig' AND ESValue = '0'").size());
}

TEST_F(ConfigVLOTest, PayPalFavouriteServerMustNameAStoredServer) {
    ConfigVLO* config = Start();
    EXPECT_FALSE(config->GetPayPalFavServer());  // default 0: no server has id 0
    ServerRecord server;
    server.Set(-1, wxT("Shop"), wxT("example.com"), wxT("u"), wxT("p"), 0, true, wxString(), wxString(), -1,
               wxString());
    const int id = config->SaveServer(server);
    ASSERT_GT(id, 0);
    auto choose = [config](int value) {
        wxString e, p, c, r;
        bool en = false, g = false;
        int cur = 0, s = 0;
        config->LoadPayPalSettings(e, p, c, en, cur, s, r, g);
        return config->SavePayPalSettings(e, p, c, en, cur, value, r, g);
    };
    ASSERT_TRUE(choose(id));
    EXPECT_TRUE(config->GetPayPalFavServer());
    ASSERT_TRUE(choose(-1));
    EXPECT_FALSE(config->GetPayPalFavServer());
    server.Url.clear();
    ASSERT_EQ(id, config->SaveServer(server));
    ASSERT_TRUE(choose(id));
    EXPECT_FALSE(config->GetPayPalFavServer());
}

TEST_F(ConfigVLOTest, PathsOfTheProgram) {
    ConfigVLO* config = Start();
    const wxString temp = config->GetTemporaryDirectory();
    ASSERT_FALSE(temp.empty());
    EXPECT_TRUE(temp.EndsWith(wxT("/")));
    EXPECT_TRUE(wxFileName::DirExists(temp));
    // A stored folder that was deleted falls back to the user's private one.
    wxFileName::Rmdir(temp, wxPATH_RMDIR_RECURSIVE);
    const wxString fallback = config->GetTemporaryDirectory();
    EXPECT_EQ(platform::TempDir() + wxT("/"), fallback);
    EXPECT_TRUE(wxFileName::DirExists(fallback));

    EXPECT_TRUE(config->GetApplicationFolder().EndsWith(wxT("/")));
    EXPECT_TRUE(config->GetDataFilePath().EndsWith(wxT("/Vostrell.dat")));

    EXPECT_TRUE(config->GetLastProjectPath().empty());
    const wxString project = m_dir.File(wxT("Shop.vlo"));
    ASSERT_TRUE(vostrell::test::WriteFile(project, "<project/>"));
    EXPECT_TRUE(config->AddRecentProject(wxT("Shop"), project));
    EXPECT_EQ(project, config->GetLastProjectPath());
    wxRemoveFile(project);
    EXPECT_TRUE(config->GetLastProjectPath().empty());
}

// ---- Windows ----

TEST_F(ConfigVLOTest, WindowGeometryIsStoredAsGiven) {
    ConfigVLO* config = Start();
    WindowRecord stored = config->GetWindowSettings();
    EXPECT_EQ(10007, stored.wxID);
    EXPECT_EQ(100, stored.leftPos);
    EXPECT_EQ(867, stored.width);

    // A window on a monitor left of and above the first keeps its place.
    EXPECT_EQ(10007, config->SetWindowSettings({10007, -1500, -40, 1024, 700}));
    WindowRecord read = config->GetWindowSettings();
    EXPECT_EQ(-1500, read.leftPos);
    EXPECT_EQ(-40, read.topPos);
    EXPECT_EQ(1024, read.width);
    EXPECT_EQ(700, read.height);

    // No width means no size.
    EXPECT_EQ(10007, config->SetWindowSettings({10007, 20, 30, 0, 500}));
    read = config->GetWindowSettings();
    EXPECT_EQ(20, read.leftPos);
    EXPECT_EQ(0, read.width);
    EXPECT_EQ(0, read.height);
    EXPECT_EQ(1u, Query("SELECT 1 FROM TWindows").size());

    // Another window gets a row of its own.
    EXPECT_EQ(10010, config->SetWindowSettings({10010, 5, 6, 300, 200}));
    EXPECT_EQ(2u, Query("SELECT 1 FROM TWindows").size());
    Restart();
    read = ConfigVLO::GetInstance()->GetWindowSettings();
    EXPECT_EQ(20, read.leftPos);
    EXPECT_EQ(30, read.topPos);
}

TEST_F(ConfigVLOTest, WithoutSettingsThereIsNoGeometry) {
    ConfigVLO* config = ConfigVLO::GetInstance();  // never initialised
    EXPECT_EQ(-1, config->GetWindowSettings().wxID);
    EXPECT_EQ(-1, config->SetWindowSettings({10007, 1, 2, 3, 4}));
}

// ---- Servers and proxies ----

ServerRecord NewServer(const wxString& name, int protocol, int port, const wxString& user, const wxString& pass,
                       bool save, const wxString& remoteDir) {
    ServerRecord r;
    r.Set(-1, name, wxT("ftp.example.com"), user, pass, protocol, save, wxT("/home/owner/shop"), remoteDir, port,
          wxT("comment with 'quotes'"));
    r.connections = 2;
    r.PassiveMode = false;
    return r;
}

TEST_F(ConfigVLOTest, ServersAreSavedWithEncipheredCredentials) {
    ConfigVLO* config = Start();
    ServerRecord server = NewServer(wxT("Shop"), 1, -1, wxT("owner"), wxT("s3cr:t"), true, wxT("shop"));
    const int id = config->SaveServer(server);
    ASSERT_GT(id, 0);
    EXPECT_EQ(id, server.IDServer);
    EXPECT_EQ(wxString(wxT("shop")), server.remoteDir);  // the caller's record is not normalised

    const Rows raw = Query("SELECT ServerUser, ServerPass, remoteDir, port, IDApp, PassiveMode, connections FROM TServers");
    ASSERT_EQ(1u, raw.size());
    EXPECT_NE("owner", raw[0][0]);
    EXPECT_NE("s3cr:t", raw[0][1]);
    EXPECT_FALSE(raw[0][1].empty());
    EXPECT_EQ("/shop/", raw[0][2]);
    EXPECT_EQ("22", raw[0][3]);  // the protocol's default port
    EXPECT_EQ("-1", raw[0][4]);  // shared with the maker's other programs
    EXPECT_EQ("0", raw[0][5]);
    EXPECT_EQ("2", raw[0][6]);

    Restart();
    config = ConfigVLO::GetInstance();
    for (const ServerRecord& read : {config->GetServerById(id), config->GetServerByName(wxT("Shop"))}) {
        EXPECT_EQ(id, read.IDServer);
        EXPECT_EQ(wxString(wxT("Shop")), read.ServerName);
        EXPECT_EQ(wxString(wxT("owner")), read.ServerUser);
        EXPECT_EQ(wxString(wxT("s3cr:t")), read.ServerPass);
        EXPECT_TRUE(read.savePassword);
        EXPECT_EQ(1, read.Protocol);
        EXPECT_EQ(22, read.port);
        EXPECT_EQ(wxString(wxT("/shop/")), read.remoteDir);
        EXPECT_EQ(wxString(wxT("/shop/")), read.currentPath);
        EXPECT_EQ(wxString(wxT("comment with 'quotes'")), read.comment);
        EXPECT_EQ(2, read.connections);
        EXPECT_FALSE(read.PassiveMode);
        EXPECT_EQ(-1, read.IDProxy);
    }

    // Saving again updates the same row.
    ServerRecord edited = config->GetServerById(id);
    edited.port = 2222;
    EXPECT_EQ(id, config->SaveServer(edited));
    EXPECT_EQ(1u, Query("SELECT 1 FROM TServers").size());
    EXPECT_EQ(2222, config->GetServerById(id).port);

    EXPECT_EQ(-1, config->GetServerById(id + 100).IDServer);
    EXPECT_EQ(-1, config->GetServerByName(wxT("nothing")).IDServer);
}

TEST_F(ConfigVLOTest, AStoredNegativePortReadsAsTheProtocolDefault) {
    ConfigVLO* config = Start();
    const int defaults[] = {21, 22, 990, 21, 21, 80, 443};
    for (int protocol = 0; protocol < 7; ++protocol) {
        ServerRecord server = NewServer(wxString::Format(wxT("S%d"), protocol), protocol, 0, wxT("u"), wxT("p"), true,
                                        wxString());
        server.port = -1;
        const int id = config->SaveServer(server);
        ASSERT_GT(id, 0);
        EXPECT_EQ(defaults[protocol], config->GetServerById(id).port) << protocol;
    }
}

TEST_F(ConfigVLOTest, AProfileWithoutAStoredPasswordAsksForIt) {
    ConfigVLO* config = Start();
    ServerRecord server = NewServer(wxT("NoPass"), 0, 21, wxT("owner"), wxT("typed once"), false, wxT("/"));
    ASSERT_GT(config->SaveServer(server), 0);
    EXPECT_EQ((Rows{{""}}), Query("SELECT ServerPass FROM TServers")) << "the password typed once is not stored";

    for (ServerRecord read : {config->GetServerById(server.IDServer), config->GetServerByName(wxT("NoPass"))}) {
        EXPECT_TRUE(read.ServerPass.empty());
        EXPECT_FALSE(read.savePassword);
        struct Answer : ICredentialsPrompt {
            bool AskCredentials(const wxString&, const wxSize&, const wxString&, wxString& user,
                                wxString& password) override {
                ++asked;
                password = wxT("typed now");
                return true;
            }
            int asked = 0;
        } prompt;
        SetCredentialsPrompt(&prompt);
        int protocol = -1;
        EXPECT_EQ(wxString(wxT("ftp://owner:typed%20now@ftp.example.com:21/")), BuildServerUrl(read, protocol));
        SetCredentialsPrompt(nullptr);
        EXPECT_EQ(1, prompt.asked);
    }
}

TEST_F(ConfigVLOTest, ServerNamesAreUniqueAndProxiesMustExist) {
    ConfigVLO* config = Start();
    ServerRecord a = NewServer(wxT("Shop"), 0, 21, wxT("u"), wxT("p"), true, wxString());
    ASSERT_GT(config->SaveServer(a), 0);
    ServerRecord twin = NewServer(wxT("Shop"), 0, 21, wxT("u"), wxT("p"), true, wxString());
    EXPECT_EQ(-1, config->SaveServer(twin));
    EXPECT_EQ(-1, twin.IDServer);

    ServerRecord proxied = NewServer(wxT("Proxied"), 0, 21, wxT("u"), wxT("p"), true, wxString());
    proxied.IDProxy = 42;
    EXPECT_EQ(-1, config->SaveServer(proxied));
    EXPECT_EQ(1u, Query("SELECT 1 FROM TServers").size());

    ProxyRecord proxy;
    proxy.Set(wxT("Office"), wxT("proxy.example.com"), wxT("puser"), wxT("ppass"), 3128);
    const int proxyId = config->SaveProxy(proxy);
    ASSERT_GT(proxyId, 0);
    proxied.IDProxy = proxyId;
    EXPECT_GT(config->SaveServer(proxied), 0);
    EXPECT_EQ(wxString(wxT("proxy.example.com")), config->GetProxyUrl(config->GetServerByName(wxT("Proxied")).IDProxy));
}

// Names are unique only as far as this program checks: another program of the
// maker may store a second server or proxy of the same name. A lookup by id
// must still give that id's own row, or editing one server would copy the
// other one's address and credentials over it.
TEST_F(ConfigVLOTest, LookupsByIdReadTheirOwnRowWhenNamesRepeat) {
    ConfigVLO* config = Start();
    ServerRecord mine = NewServer(wxT("Shop"), 0, 21, wxT("owner"), wxT("pw"), true, wxString());
    mine.Url = wxT("a.example.com");
    const int serverId = config->SaveServer(mine);
    ASSERT_GT(serverId, 0);
    ProxyRecord proxy;
    proxy.Set(wxT("Office"), wxT("proxy-a.example.com"), wxT("puser"), wxT("ppass"), 3128);
    const int proxyId = config->SaveProxy(proxy);
    ASSERT_GT(proxyId, 0);
    Stop();

    Query("INSERT INTO TServers (IDApp, ServerName, Url, Protocol, port, connections, IDProxy, PassiveMode) "
          "VALUES (-1, 'Shop', 'b.example.com', 0, 2121, 3, -1, 1);");
    Query("INSERT INTO TProxies (ProxyName, ProxyUrl, ProxyPort, IDApp) VALUES ('Office', 'proxy-b.example.com', "
          "8080, -1);");
    const int otherServer = std::stoi(Query("SELECT MAX(IDServer) FROM TServers;")[0][0]);
    const int otherProxy = std::stoi(Query("SELECT MAX(IDProxy) FROM TProxies;")[0][0]);
    ASSERT_NE(serverId, otherServer);
    ASSERT_NE(proxyId, otherProxy);

    config = Start();
    struct Case {
        int id;
        const wchar_t* url;
        int port;
        const wchar_t* user;
    };
    for (const Case& c : {Case{serverId, L"a.example.com", 21, L"owner"}, Case{otherServer, L"b.example.com", 2121, L""}}) {
        SCOPED_TRACE(c.id);
        const ServerRecord read = config->GetServerById(c.id);
        EXPECT_EQ(c.id, read.IDServer);
        EXPECT_EQ(wxString(c.url), read.Url);
        EXPECT_EQ(c.port, read.port);
        EXPECT_EQ(wxString(c.user), read.ServerUser);
    }
    for (const Case& c : {Case{proxyId, L"proxy-a.example.com", 3128, L"puser"},
                          Case{otherProxy, L"proxy-b.example.com", 8080, L""}}) {
        SCOPED_TRACE(c.id);
        const ProxyRecord read = config->GetProxy(c.id);
        EXPECT_EQ(c.id, read.IDProxy);
        EXPECT_EQ(wxString(c.url), read.ProxyUrl);
        EXPECT_EQ(c.port, read.ProxyPort);
        EXPECT_EQ(wxString(c.user), read.ProxyUser);
    }

    // Editing our server through its id leaves the other row as it was.
    ServerRecord edited = config->GetServerById(serverId);
    edited.comment = wxT("edited");
    ASSERT_EQ(serverId, config->SaveServer(edited));
    EXPECT_EQ((Rows{{"a.example.com", "edited"}, {"b.example.com", "NULL"}}),
              Query("SELECT Url, comment FROM TServers ORDER BY IDServer;"));
}

TEST_F(ConfigVLOTest, ServerListIsSortedByNameWithoutRegardToCase) {
    ConfigVLO* config = Start();
    for (const wchar_t* name : {L"beta", L"Alpha", L"gamma"}) {
        ServerRecord server = NewServer(name, 0, 21, wxT("u"), wxT("p"), true, wxString());
        ASSERT_GT(config->SaveServer(server), 0);
    }
    std::vector<wxString> names;
    for (const ServerRecord& s : config->GetServers()) names.push_back(s.ServerName);
    EXPECT_EQ((std::vector<wxString>{wxT("Alpha"), wxT("beta"), wxT("gamma")}), names);

    config->DeleteServer(config->GetServerByName(wxT("beta")).IDServer);
    EXPECT_EQ(2u, config->GetServers().size());
    EXPECT_EQ(-1, config->GetServerByName(wxT("beta")).IDServer);
    config->DeleteServer(12345);  // unknown: nothing happens
    EXPECT_EQ(2u, Query("SELECT 1 FROM TServers").size());
}

TEST_F(ConfigVLOTest, ProxiesAreSavedWithEncipheredCredentials) {
    ConfigVLO* config = Start();
    ProxyRecord proxy;
    proxy.IDProxy = 77;  // not stored: a new proxy
    proxy.Set(wxT("Office"), wxT("proxy.example.com"), wxT("puser"), wxT("pp@ss"), 3128);
    const int id = config->SaveProxy(proxy);
    ASSERT_GT(id, 0);
    EXPECT_EQ(77, proxy.IDProxy);
    const Rows raw = Query("SELECT ProxyUser, ProxyPass FROM TProxies");
    ASSERT_EQ(1u, raw.size());
    EXPECT_NE("puser", raw[0][0]);
    EXPECT_NE("pp@ss", raw[0][1]);

    Restart();
    config = ConfigVLO::GetInstance();
    ProxyRecord read = config->GetProxy(id);
    EXPECT_EQ(id, read.IDProxy);
    EXPECT_EQ(wxString(wxT("puser")), read.ProxyUser);
    EXPECT_EQ(wxString(wxT("pp@ss")), read.ProxyPass);
    EXPECT_EQ(3128, read.ProxyPort);
    EXPECT_EQ(id, config->GetProxyId(wxT("Office")));
    EXPECT_TRUE(config->ProxyExists(wxT("Office")));
    EXPECT_EQ(1u, config->GetProxies().size());

    read.ProxyPort = 8080;
    EXPECT_EQ(id, config->SaveProxy(read));
    EXPECT_EQ(8080, config->GetProxy(id).ProxyPort);
    EXPECT_EQ(-1, config->SaveProxy(proxy)) << "a second proxy cannot take a stored name";

    EXPECT_TRUE(config->DeleteProxy(id));
    EXPECT_FALSE(config->DeleteProxy(id));
    EXPECT_EQ(-1, config->GetProxy(id).IDProxy);
    EXPECT_EQ(-1, config->GetProxyId(wxT("Office")));
}

TEST_F(ConfigVLOTest, NoPasswordReachesTheTraceLog) {
    ConfigVLO* config = Start();
    ServerRecord server = NewServer(wxT("Shop"), 0, 21, wxT("owner"), wxT("Xy-pass-123"), true, wxT("shop"));
    server.Url = wxT("owner:Xy-pass-123@ftp.example.com");  // credentials typed into the address
    ASSERT_GT(config->SaveServer(server), 0);
    ProxyRecord proxy;
    proxy.Set(wxT("Office"), wxT("proxy"), wxT("p"), wxT("Xy-pass-123"), 1);
    ASSERT_GT(config->SaveProxy(proxy), 0);
    Restart();
    config = ConfigVLO::GetInstance();
    ServerRecord read = config->GetServerByName(wxT("Shop"));
    int protocol = 0;
    EXPECT_FALSE(BuildServerUrl(read, protocol).empty());
    config->GetServers();
    config->GetProxies();
    EXPECT_TRUE(Logged(wxT("\"Shop\"")));  // the servers were traced...
    for (const wxString& line : LogLines()) EXPECT_EQ(wxNOT_FOUND, line.Find(wxT("Xy-pass-123"))) << line;
}

TEST_F(ConfigVLOTest, ProgramsSharingTheFileSeeCommonRowsAndKeepTheirOwn) {
    ConfigVLO* config = Start();
    ServerRecord ours = NewServer(wxT("Ours"), 0, 21, wxT("u"), wxT("p"), true, wxString());
    ASSERT_GT(config->SaveServer(ours), 0);
    Stop();
    // Another program of the maker: its own window geometry, recent project
    // and private server, and a server it shares with every program.
    Query("INSERT INTO TApplications (AppName, UsesCommonEditor, UsesCommonServers, UsesCommonProxies, "
          "UsesCommonTemplates) VALUES ('Other Program', 0, 0, 1, 0)");
    const std::string other = Query("SELECT IDApp FROM TApplications WHERE AppName = 'Other Program'")[0][0];
    Query("INSERT INTO TWindows (IDApp, wxID, topPos, leftPos, width, height) VALUES (" + other +
          ", 10007, 1, 2, 3, 4)");
    Query("INSERT INTO TRecentProjects (IDApp, ProjectName, ProjectPath) VALUES (" + other + ", 'x', '/x.vlo')");
    Query("INSERT INTO TServers (IDApp, ServerName, Url, ServerUser, ServerPass, Protocol, localDir, remoteDir, "
          "port, connections, comment, IDProxy, PassiveMode) VALUES (" + other +
          ", 'Private', 'h', '', '', 0, '', '', 21, 1, '', -1, 1)");
    Query("INSERT INTO TServers (IDApp, ServerName, Url, ServerUser, ServerPass, Protocol, localDir, remoteDir, "
          "port, connections, comment, IDProxy, PassiveMode) VALUES (-1, 'Shared', 'h', '', '', 5, '', '', 80, 1, "
          "'', -1, 5)");

    config = Restart();
    const WindowRecord window = config->GetWindowSettings();
    EXPECT_EQ(100, window.leftPos);
    EXPECT_EQ(867, window.width);
    EXPECT_TRUE(config->GetRecentProjects().empty());
    std::vector<wxString> names;
    for (const ServerRecord& s : config->GetServers()) names.push_back(s.ServerName);
    EXPECT_EQ((std::vector<wxString>{wxT("Ours"), wxT("Shared")}), names);
    EXPECT_TRUE(config->GetServerByName(wxT("Shared")).PassiveMode) << "any value but 0 means passive";
    EXPECT_EQ(-1, config->GetServerByName(wxT("Private")).IDServer);
}

// ---- Favourites and recent projects ----

TEST_F(ConfigVLOTest, RemoteFavouritesBelongToStoredServers) {
    ConfigVLO* config = Start();
    ServerRecord a = NewServer(wxT("A"), 0, 21, wxT("u"), wxT("p"), true, wxString());
    ServerRecord b = NewServer(wxT("B"), 0, 21, wxT("u"), wxT("p"), true, wxString());
    ASSERT_GT(config->SaveServer(a), 0);
    ASSERT_GT(config->SaveServer(b), 0);

    RemoteFavoriteRecord fav;
    fav.NickName = wxT("Shop folder");
    fav.RemoteFolder = wxT("/shop/");
    fav.IDServer = a.IDServer + b.IDServer + 10;  // no such server
    EXPECT_EQ(-1, config->SaveRemoteFavorite(fav.NickName, fav));
    fav.IDServer = a.IDServer;
    const int favA = config->SaveRemoteFavorite(fav.NickName, fav);
    ASSERT_GT(favA, 0);
    RemoteFavoriteRecord other = fav;
    other.NickName = wxT("Other");
    other.IDServer = b.IDServer;
    ASSERT_GT(config->SaveRemoteFavorite(other.NickName, other), 0);

    // A second favourite cannot take a stored name: saving under it updates.
    fav.RemoteFolder = wxT("/shop2/");
    EXPECT_EQ(favA, config->SaveRemoteFavorite(fav.NickName, fav));
    RemoteFavoriteRecord read = config->GetRemoteFavorite(wxT("Shop folder"));
    EXPECT_EQ(favA, read.IDRemoteFavorite);
    EXPECT_EQ(wxString(wxT("/shop2/")), read.RemoteFolder);
    EXPECT_EQ(a.IDServer, read.IDServer);
    EXPECT_EQ(2u, config->GetRemoteFavorites().size());
    EXPECT_EQ(-1, config->GetRemoteFavorite(wxT("none")).IDRemoteFavorite);

    // Another program's favourite of the same server, and a pair using ours.
    Query("INSERT INTO TRemoteFavorites (IDApp, IDServer, RemoteFolder, NickName) VALUES (99, " +
          std::to_string(a.IDServer) + ", '/x/', 'theirs')");
    Query("INSERT INTO THybridFavorites (IDApp, IDLocalFavorite, IDRemoteFavorite, NickName) VALUES (-1, 1, " +
          std::to_string(favA) + ", 'pair')");
    Query("INSERT INTO THybridFavorites (IDApp, IDLocalFavorite, IDRemoteFavorite, NickName) VALUES (-1, 1, 999, 'keep')");

    EXPECT_TRUE(config->DeleteServerFavorites(a.IDServer));
    EXPECT_EQ((Rows{{"Other"}}), Query("SELECT NickName FROM TRemoteFavorites"));
    EXPECT_EQ((Rows{{"keep"}}), Query("SELECT NickName FROM THybridFavorites"));
    EXPECT_EQ(1u, config->GetRemoteFavorites().size());
    EXPECT_TRUE(config->DeleteServerFavorites(a.IDServer)) << "no favourites left: nothing to do";
}

TEST_F(ConfigVLOTest, RecentProjectsHoldEachPathOnceNewestLast) {
    ConfigVLO* config = Start();
    EXPECT_EQ(-1, config->GetLastRecentProject().IDProject);
    EXPECT_TRUE(config->AddRecentProject(wxT("A"), wxT("/p/a.vlo")));
    EXPECT_TRUE(config->AddRecentProject(wxT("B"), wxT("/p/b.vlo")));
    EXPECT_TRUE(config->AddRecentProject(wxT("A"), wxT("/p/a.vlo")));
    EXPECT_TRUE(config->AddRecentProject(wxT("A upper"), wxT("/p/A.vlo")));  // letter case counts

    auto paths = [config] {
        std::vector<wxString> out;
        for (const RecentProjectRecord& r : config->GetRecentProjects()) out.push_back(r.ProjectPath);
        return out;
    };
    EXPECT_EQ((std::vector<wxString>{wxT("/p/b.vlo"), wxT("/p/a.vlo"), wxT("/p/A.vlo")}), paths());
    RecentProjectRecord last = config->GetLastRecentProject();
    EXPECT_EQ(wxString(wxT("A upper")), last.ProjectName);

    // Two projects of one name: adding the older path again still leaves one
    // entry per path.
    EXPECT_TRUE(config->AddRecentProject(wxT("Shop"), wxT("/old/shop.vlo")));
    EXPECT_TRUE(config->AddRecentProject(wxT("Shop"), wxT("/new/shop.vlo")));
    EXPECT_TRUE(config->AddRecentProject(wxT("Shop"), wxT("/old/shop.vlo")));
    EXPECT_EQ((std::vector<wxString>{wxT("/p/b.vlo"), wxT("/p/a.vlo"), wxT("/p/A.vlo"), wxT("/new/shop.vlo"),
                                     wxT("/old/shop.vlo")}),
              paths());

    // Recent projects are the program's own.
    const Rows own = Query("SELECT DISTINCT r.IDApp = a.IDApp FROM TRecentProjects r, TApplications a");
    EXPECT_EQ((Rows{{"1"}}), own);
    Restart();
    EXPECT_EQ(wxString(wxT("/old/shop.vlo")), ConfigVLO::GetInstance()->GetLastRecentProject().ProjectPath);
}

}  // namespace
