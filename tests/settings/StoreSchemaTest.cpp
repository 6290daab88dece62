// Creating, reopening and repairing the settings file.
#include "StoreFixture.h"

#include "settings/GlobalSettingsItem.h"

#include <wx/dir.h>

#include <ctime>

namespace vostrell {
namespace test {
namespace {

using Strings = std::vector<std::string>;

TEST(StoreSchema, CreateStatementsGiveTheDeclaredColumns) {
    StoreDir dir;
    RawDb db(dir.File(wxT("schema.tbs")));
    struct Case {
        const wchar_t* create;
        std::string table;
        Strings columns;
    };
    const Case cases[] = {
        {schema::kCreateApplications, "TApplications",
         {"IDApp", "AppName", "UsesCommonEditor", "UsesCommonServers", "UsesCommonProxies",
          "UsesCommonTemplates"}},
        {schema::kCreateExtraSettings, "TExtraSettings",
         {"IDExtraSettings", "IDApp", "ESName", "ESValue", "ESFormat"}},
        {schema::kCreateGlobalSettings, "TGlobalSettings",
         {"IDGlobal", "GlobalEncrypt", "GlobalName", "GlobalValue", "GlobalFormat"}},
        {schema::kCreateEncryptedTables, "TEncryptedTables", {"IDEncTable", "TableName", "IdName"}},
        {schema::kCreateEncryptedFields, "TEncryptedFields", {"IDEncField", "IDTable", "FieldName"}},
        {schema::kCreateWindows, "TWindows",
         {"IDWin", "IDApp", "wxID", "topPos", "leftPos", "width", "height"}},
        {schema::kCreateProxies, "TProxies",
         {"IDProxy", "ProxyName", "ProxyUrl", "ProxyUser", "ProxyPass", "ProxyPort", "IDApp"}},
        {schema::kCreateServers, "TServers",
         {"IDServer", "IDApp", "ServerName", "Url", "ServerUser", "ServerPass", "Protocol",
          "localDir", "remoteDir", "port", "connections", "comment", "IDProxy", "PassiveMode"}},
        {schema::kCreateServerSpecific, "TServerSpecific",
         {"IDServerSpecific", "IDServer", "IDApp", "ServerSpecificName", "ServerSpecificValue",
          "ServerSpecificFormat"}},
        {schema::kCreateLocalFavorites, "TLocalFavorites",
         {"IDLocalFavorite", "IDApp", "Url", "SO", "NickName"}},
        {schema::kCreateRemoteFavorites, "TRemoteFavorites",
         {"IDRemoteFavorite", "IDApp", "IDServer", "RemoteFolder", "NickName"}},
        {schema::kCreateHybridFavorites, "THybridFavorites",
         {"IDHybridFavorite", "IDApp", "IDLocalFavorite", "IDRemoteFavorite", "NickName"}},
        {schema::kCreateRecentProjects, "TRecentProjects",
         {"IDProject", "IDApp", "ProjectName", "ProjectPath"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db.Exec(Utf8(c.create))) << c.table << ": " << db.LastError();
        // Running it again changes nothing.
        ASSERT_TRUE(db.Exec(Utf8(c.create))) << c.table;
        EXPECT_EQ(c.columns, db.Columns(c.table)) << c.table;
    }
    EXPECT_EQ(13u, db.Tables().size());
    // Ids are never reused, names are unique where declared.
    EXPECT_TRUE(db.Exec("INSERT INTO TApplications (AppName) VALUES ('A');"));
    EXPECT_FALSE(db.Exec("INSERT INTO TApplications (AppName) VALUES ('A');"));
    EXPECT_TRUE(db.Exec("INSERT INTO TExtraSettings (IDApp, ESName) VALUES (1, 'K');"));
    EXPECT_FALSE(db.Exec("INSERT INTO TExtraSettings (IDApp, ESName) VALUES (1, 'K');"));
    EXPECT_TRUE(db.Exec("INSERT INTO TExtraSettings (IDApp, ESName) VALUES (2, 'K');"));
}

class StoreCreate : public StoreTest {};

TEST_F(StoreCreate, NewFileGetsTablesGlobalsAndTheProgramRow) {
    const long before = static_cast<long>(std::time(nullptr));
    ASSERT_TRUE(Open(false)) << LogText();
    ASSERT_TRUE(wxFileExists(path));
    RawDb db(path);
    EXPECT_EQ((Strings{"TApplications", "TEncryptedFields", "TEncryptedTables", "TExtraSettings",
                       "TGlobalSettings", "TProxies", "TServers"}),
              db.Tables());
    EXPECT_EQ((std::vector<Strings>{{"DataBaseVersion", "1.0.4", "2", "0"},
                                    {"UsesPassword", "0", "0", "0"}}),
              db.Query("SELECT GlobalName, GlobalValue, GlobalFormat, GlobalEncrypt FROM "
                       "TGlobalSettings WHERE GlobalName IN ('DataBaseVersion', 'UsesPassword') "
                       "ORDER BY GlobalName;"));
    long seed = std::stol(db.Global("MagicNumber"));
    EXPECT_GE(seed, before);
    EXPECT_LE(seed, static_cast<long>(std::time(nullptr)));
    wxString temp = wxString::FromUTF8(db.Global("TemporaryDirectory").c_str());
    EXPECT_EQ(platform::TempDir() + wxT("/"), temp);
    EXPECT_TRUE(wxDirExists(temp));
    EXPECT_EQ("<none>", db.Global("EncryptionKey"));

    EXPECT_EQ((std::vector<Strings>{{"Test Program", "0", "1", "1", "0"}}),
              db.Query("SELECT AppName, UsesCommonEditor, UsesCommonServers, UsesCommonProxies, "
                       "UsesCommonTemplates FROM TApplications;"));
    EXPECT_EQ(std::stol(db.Scalar("SELECT IDApp FROM TApplications;")), App()->GetIDApp());
    // The proxies are set up first, so they get the lower registry id.
    EXPECT_EQ((std::vector<Strings>{{"TProxies", "IDProxy", "ProxyPass"},
                                    {"TProxies", "IDProxy", "ProxyUser"},
                                    {"TServers", "IDServer", "ServerPass"},
                                    {"TServers", "IDServer", "ServerUser"}}),
              db.Query("SELECT T.TableName, T.IdName, F.FieldName FROM TEncryptedTables AS T "
                       "JOIN TEncryptedFields AS F ON F.IDTable = T.IDEncTable "
                       "ORDER BY T.IDEncTable, F.FieldName;"));
}

TEST_F(StoreCreate, SecondStartFindsEverythingAndWritesNothing) {
    ASSERT_TRUE(Open(false));
    const long id = AddServer(wxT("shop"), wxT("alice"), wxT("pa55"));
    ASSERT_GT(id, 0);
    const int appId = App()->GetIDApp();
    Close();
    std::vector<std::vector<std::string>> before;
    {
        RawDb db(path);
        before = db.Query("SELECT * FROM TGlobalSettings ORDER BY IDGlobal;");
    }
    ASSERT_TRUE(Open(true)) << LogText();
    EXPECT_EQ(appId, App()->GetIDApp());
    EXPECT_EQ(wxT("alice"), ServerText(id, wxT("ServerUser")));
    EXPECT_EQ(wxT("pa55"), ServerText(id, wxT("ServerPass")));
    RawDb db(path);
    EXPECT_EQ(before, db.Query("SELECT * FROM TGlobalSettings ORDER BY IDGlobal;"));
    EXPECT_EQ("1", db.Scalar("SELECT COUNT(*) FROM TApplications;"));
    EXPECT_EQ("2", db.Scalar("SELECT COUNT(*) FROM TEncryptedTables;"));
    EXPECT_EQ("4", db.Scalar("SELECT COUNT(*) FROM TEncryptedFields;"));
    EXPECT_TRUE(Logged(wxT("we don't need to upgrade")));
}

TEST_F(StoreCreate, NoCallbackFailsBeforeTheFileIsTouched) {
    EXPECT_FALSE(Manager()->Init(wxFileName(path), nullptr, nullptr, false));
    EXPECT_TRUE(Logged(wxT("CDataBaseManager::Init -> Null Callback")));
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_FALSE(Manager()->IsInit());
    EXPECT_EQ(nullptr, Manager()->GetItem(wxT("TestServers")));
    EXPECT_TRUE(Logged(wxT("CDataBaseManager::GetItem -> FrameWork is null")));
}

TEST_F(StoreCreate, AFileThatIsNoDatabaseFailsAndStaysAsItWas) {
    ASSERT_TRUE(WriteFile(path, "this is not a database at all, but it is the owner's file"));
    EXPECT_FALSE(Open(true));
    EXPECT_TRUE(Logged(wxT("Can't init CDataBaseEncryptedFields")));
    EXPECT_EQ("this is not a database at all, but it is the owner's file", ReadFile(path));
}

// A file whose version cannot be read is kept under a timestamped name and
// a fresh file takes its place.
TEST_F(StoreCreate, UnreadableVersionKeepsABackupAndStartsFresh) {
    struct Case {
        const char* name;
        const char* damage;
    };
    const Case cases[] = {
        {"missing version row", "DELETE FROM TGlobalSettings WHERE GlobalName = 'DataBaseVersion';"},
        {"version stored as an integer",
         "UPDATE TGlobalSettings SET GlobalFormat = 0 WHERE GlobalName = 'DataBaseVersion';"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreDir folder;
        path = folder.File(schema::kDatabaseFileName);
        ASSERT_TRUE(Open(false));
        ASSERT_GT(AddServer(wxT("kept"), wxT("alice"), wxT("secret")), 0);
        long oldSeed = 0;
        ASSERT_TRUE(Manager()->GetGlobalSettings()->GetIntegerGlobal(wxT("MagicNumber"), oldSeed));
        Close();
        {
            RawDb db(path);
            ASSERT_TRUE(db.Exec(c.damage));
        }
        ASSERT_TRUE(Open(true)) << LogText();
        EXPECT_TRUE(Logged(wxT("CDataBaseManager::Init -> Can't get database version")));
        EXPECT_TRUE(Logged(wxT("The damaged database was kept as: ")));

        wxArrayString backups;
        wxDir::GetAllFiles(folder.Path(), &backups, wxT("SharedSettings.tbs.*.bak"), wxDIR_FILES);
        ASSERT_EQ(1u, backups.size());
        {
            RawDb old(backups[0]);
            EXPECT_EQ("kept", old.Scalar("SELECT ServerName FROM TServers;"));
        }
        RawDb fresh(path);
        EXPECT_EQ("1.0.4", fresh.Global("DataBaseVersion"));
        EXPECT_EQ("0", fresh.Global("UsesPassword"));
        EXPECT_NE("<none>", fresh.Global("MagicNumber"));
        EXPECT_NE("<none>", fresh.Global("TemporaryDirectory"));
        EXPECT_EQ("0", fresh.Scalar("SELECT COUNT(*) FROM TServers;"));
        Close();
    }
}

TEST_F(StoreCreate, MissingTemporaryFolderIsMadeAgainOrReplaced) {
    ASSERT_TRUE(Open(false));
    const wxString own = dir.File(wxT("shared-temp")) + wxT("/");
    ASSERT_TRUE(Manager()->GetGlobalSettings()->SetStringGlobal(wxT("TemporaryDirectory"), own));
    Close();
    ASSERT_TRUE(Open(true));
    EXPECT_TRUE(wxDirExists(own));
    wxString stored;
    ASSERT_TRUE(Manager()->GetGlobalSettings()->GetStringGlobal(wxT("TemporaryDirectory"), stored));
    EXPECT_EQ(own, stored);

    // A folder that cannot be made (its parent is missing) or an empty
    // entry falls back to this user's temporary folder.
    for (const wxString& bad : {dir.File(wxT("no/such/parent/")), wxString()}) {
        ASSERT_TRUE(Manager()->GetGlobalSettings()->SetStringGlobal(wxT("TemporaryDirectory"), bad));
        Close();
        ASSERT_TRUE(Open(true));
        ASSERT_TRUE(Manager()->GetGlobalSettings()->GetStringGlobal(wxT("TemporaryDirectory"), stored));
        EXPECT_EQ(platform::TempDir() + wxT("/"), stored) << Utf8(bad);
    }
}

}  // namespace
}  // namespace test
}  // namespace vostrell
