// Upgrading settings files written by older (and newer) programs.
#include "StoreFixture.h"

#include <algorithm>

namespace vostrell {
namespace test {
namespace {

using Strings = std::vector<std::string>;
using Rows = std::vector<Strings>;

// The parts of an old file that every version shares: the globals, the
// registry of enciphered columns and the program rows.
const char* const kCommon = R"SQL(
CREATE TABLE TGlobalSettings ( IDGlobal INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  GlobalEncrypt INTEGER( 1 ), GlobalName TEXT( 50 ), GlobalValue TEXT( 50 ), GlobalFormat INTEGER( 4 ) );
INSERT INTO TGlobalSettings (GlobalEncrypt, GlobalName, GlobalValue, GlobalFormat) VALUES
  (0, 'DataBaseVersion', '{VERSION}', 2), (0, 'UsesPassword', '0', 0),
  (0, 'MagicNumber', '1234567', 0), (0, 'TemporaryDirectory', '', 2);
CREATE TABLE TEncryptedTables ( IDEncTable INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  TableName TEXT( 200 ), IdName TEXT( 100 ) );
INSERT INTO TEncryptedTables (TableName, IdName) VALUES ('TServers', 'IDServer');
CREATE TABLE TEncryptedFields ( IDEncField INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  IDTable INTEGER NOT NULL, FieldName TEXT( 200 ) );
INSERT INTO TEncryptedFields (IDTable, FieldName) VALUES (1, 'ServerPass'), (1, 'ServerUser');
CREATE TABLE TApplications ( IDApp INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, AppName TEXT( 150 ) UNIQUE,
  UsesCommonEditor INTEGER( 1 ), UsesCommonServers INTEGER( 1 ), UsesCommonProxies INTEGER( 1 ),
  UsesCommonTemplates INTEGER( 1 ) );
INSERT INTO TApplications (AppName, UsesCommonEditor, UsesCommonServers, UsesCommonProxies,
  UsesCommonTemplates) VALUES ('Another Program', 1, 1, 1, 1);
)SQL";

// TServers of "1.0.0" to "1.0.2": neither PassiveMode nor connections.
const char* const kServers_1_0_0 = R"SQL(
CREATE TABLE TServers ( IDServer INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, IDApp INTEGER NOT NULL,
  ServerName TEXT( 50 ), Url TEXT( 150 ), ServerUser TEXT( 150 ), ServerPass TEXT( 150 ),
  Protocol INTEGER( 4 ), localDir TEXT( 150 ), remoteDir TEXT( 150 ), port INTEGER,
  comment TEXT( 256 ), IDProxy INTEGER NOT NULL );
INSERT INTO TServers (IDApp, ServerName, Url, ServerUser, ServerPass, Protocol, localDir, remoteDir,
  port, comment, IDProxy) VALUES
  (-1, 'first', 'ftp.one.example', '{ALICE}', '{SECRET}', 0, '/home/shop', '/www/', 21, 'a', -1),
  (-1, 'second', 'ftp.two.example', '{BOB}', '{SECRET}', 2, '', '/', 22, 'b', -1);
)SQL";

// TServers of "1.0.3": PassiveMode, not yet connections.
const char* const kServers_1_0_3 = R"SQL(
CREATE TABLE TServers ( IDServer INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, IDApp INTEGER NOT NULL,
  ServerName TEXT( 50 ), Url TEXT( 150 ), ServerUser TEXT( 150 ), ServerPass TEXT( 150 ),
  Protocol INTEGER( 4 ), localDir TEXT( 150 ), remoteDir TEXT( 150 ), port INTEGER,
  comment TEXT( 256 ), IDProxy INTEGER NOT NULL, PassiveMode INTEGER( 1 ) );
INSERT INTO TServers (IDApp, ServerName, Url, ServerUser, ServerPass, Protocol, localDir, remoteDir,
  port, comment, IDProxy, PassiveMode) VALUES
  (-1, 'first', 'ftp.one.example', '{ALICE}', '{SECRET}', 0, '/home/shop', '/www/', 21, 'a', -1, 0),
  (-1, 'second', 'ftp.two.example', '{BOB}', '{SECRET}', 2, '', '/', 22, 'b', -1, 1);
)SQL";

// TServers of the current shape, with values no upgrade would write.
const char* const kServers_current = R"SQL(
CREATE TABLE TServers ( IDServer INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, IDApp INTEGER NOT NULL,
  ServerName TEXT( 50 ), Url TEXT( 150 ), ServerUser TEXT( 150 ), ServerPass TEXT( 150 ),
  Protocol INTEGER( 4 ), localDir TEXT( 150 ), remoteDir TEXT( 150 ), port INTEGER,
  connections INTEGER( 4 ), comment TEXT( 256 ), IDProxy INTEGER NOT NULL, PassiveMode INTEGER( 1 ) );
INSERT INTO TServers (IDApp, ServerName, Url, ServerUser, ServerPass, Protocol, localDir, remoteDir,
  port, connections, comment, IDProxy, PassiveMode) VALUES
  (-1, 'first', 'ftp.one.example', '{ALICE}', '{SECRET}', 0, '/home/shop', '/www/', 21, 7, 'a', -1, 0),
  (-1, 'second', 'ftp.two.example', '{BOB}', '{SECRET}', 2, '', '/', 22, 1, 'b', -1, 0);
)SQL";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Writes an old file: its version, its servers table, and the users and
// passwords enciphered with the automatic password of its seed.
void WriteOldFile(const wxString& path, const std::string& version, const char* servers) {
    CStringCipher cipher(CDataBaseManager::AutoPasswordFromSeed(1234567));
    std::string script = std::string(kCommon) + (servers ? servers : "");
    ReplaceAll(script, "{VERSION}", version);
    ReplaceAll(script, "{ALICE}", Utf8(cipher.Encrypt(wxT("alice"))));
    ReplaceAll(script, "{BOB}", Utf8(cipher.Encrypt(wxT("bob"))));
    ReplaceAll(script, "{SECRET}", Utf8(cipher.Encrypt(wxT("s3cret"))));
    RawDb db(path);
    ASSERT_TRUE(db.Exec(script)) << db.LastError();
}

class StoreUpgrade : public StoreTest {};

TEST_F(StoreUpgrade, OlderFilesReachTheCurrentVersion) {
    struct Case {
        std::string version;
        const char* servers;
        Strings passiveAfter;
        int hookCalls;  // one per version step
    };
    const Case cases[] = {
        {"1.0.0", kServers_1_0_0, {"1", "1"}, 4},
        {"1.0.2", kServers_1_0_0, {"1", "1"}, 2},
        {"1.0.3", kServers_1_0_3, {"0", "1"}, 1},  // PassiveMode is kept as stored
        {"0.9", kServers_1_0_0, {"1", "1"}, 4},
        {"1.0", kServers_1_0_0, {"1", "1"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        StoreDir folder;
        path = folder.File(schema::kDatabaseFileName);
        WriteOldFile(path, c.version, c.servers);
        options.upgradeHookCalls = 0;
        ASSERT_TRUE(Open(true)) << LogText();
        EXPECT_EQ(c.hookCalls, options.upgradeHookCalls);
        {
            RawDb db(path);
            EXPECT_EQ("1.0.4", db.Global("DataBaseVersion"));
            EXPECT_EQ((Rows{{"first", "3", c.passiveAfter[0]}, {"second", "3", c.passiveAfter[1]}}),
                      db.Query("SELECT ServerName, connections, PassiveMode FROM TServers ORDER BY IDServer;"));
            // The other program's row and the registry are untouched.
            EXPECT_EQ("Another Program", db.Scalar("SELECT AppName FROM TApplications WHERE IDApp = 1;"));
            EXPECT_EQ("2", db.Scalar("SELECT COUNT(*) FROM TEncryptedFields WHERE IDTable = 1;"));
        }
        // The stored seed still keys the old values.
        EXPECT_EQ(wxT("alice"), ServerText(1, wxT("ServerUser")));
        EXPECT_EQ(wxT("s3cret"), ServerText(2, wxT("ServerPass")));
        Close();
        // Nothing is left to do at the next start.
        options.upgradeHookCalls = 0;
        ASSERT_TRUE(Open(true));
        EXPECT_EQ(0, options.upgradeHookCalls);
        Close();
    }
}

TEST_F(StoreUpgrade, NewerAndMeaninglessVersionsAreLeftAlone) {
    for (const std::string version : {"1.1.0", "2.0.4", "1.0.10", "1.0.4.1", "", "abc"}) {
        SCOPED_TRACE(version);
        StoreDir folder;
        path = folder.File(schema::kDatabaseFileName);
        WriteOldFile(path, version, kServers_current);
        options.upgradeHookCalls = 0;
        ASSERT_TRUE(Open(true)) << LogText();
        EXPECT_EQ(0, options.upgradeHookCalls);
        RawDb db(path);
        EXPECT_EQ(version, db.Global("DataBaseVersion"));
        EXPECT_EQ((Rows{{"7", "0"}, {"1", "0"}}),
                  db.Query("SELECT connections, PassiveMode FROM TServers ORDER BY IDServer;"));
        Close();
    }
}

TEST_F(StoreUpgrade, ColumnsThatExistAreNotAddedAgainButTheDataStepsRun) {
    WriteOldFile(path, "1.0.0", kServers_current);
    ASSERT_TRUE(Open(true)) << LogText();
    EXPECT_FALSE(Logged(wxT("ALTER TABLE")));
    RawDb db(path);
    EXPECT_EQ("1.0.4", db.Global("DataBaseVersion"));
    EXPECT_EQ((Rows{{"3", "1"}, {"3", "1"}}),
              db.Query("SELECT connections, PassiveMode FROM TServers ORDER BY IDServer;"));
}

TEST_F(StoreUpgrade, AFailedDataStepIsTriedAgainAtTheNextStart) {
    WriteOldFile(path, "1.0.2", kServers_1_0_0);
    options.failUpgradeHook = true;
    EXPECT_FALSE(Open(true));
    EXPECT_TRUE(Logged(wxT("CDataBaseManager::Init -> Can't Post Upgrade")));
    {
        RawDb db(path);
        EXPECT_EQ("1.0.2", db.Global("DataBaseVersion"));
    }
    options.failUpgradeHook = false;
    ASSERT_TRUE(Open(true)) << LogText();
    RawDb db(path);
    EXPECT_EQ("1.0.4", db.Global("DataBaseVersion"));
    EXPECT_EQ((Rows{{"3", "1"}, {"3", "1"}}),
              db.Query("SELECT connections, PassiveMode FROM TServers ORDER BY IDServer;"));
}

TEST_F(StoreUpgrade, AnOldFileWithoutServersTableGetsTheCurrentOne) {
    WriteOldFile(path, "1.0.0", nullptr);
    ASSERT_TRUE(Open(true)) << LogText();
    RawDb db(path);
    EXPECT_EQ("1.0.4", db.Global("DataBaseVersion"));
    auto columns = db.Columns("TServers");
    EXPECT_NE(columns.end(), std::find(columns.begin(), columns.end(), "connections"));
    EXPECT_NE(columns.end(), std::find(columns.begin(), columns.end(), "PassiveMode"));
}

TEST_F(StoreUpgrade, VersionComparisonStopsAtTheFirstDifference) {
    struct Case {
        const wchar_t* file;
        bool upgrade;
    };
    const Case cases[] = {
        {L"1.0.4", false}, {L"1.0.3", true},  {L"1.0.0", true},   {L"0.9", true},
        {L"1.0", true},    {L"1.1.0", false}, {L"2.0.4", false},  {L"1.0.10", false},
        {L"0.99.9", true}, {L"", false},      {L"abc", false},    {L"1.0.3-beta", true},
        {L"1.0.4.0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.upgrade, Manager()->HaveToUpgrade(wxT("1.0.4"), c.file)) << Utf8(c.file);
}

}  // namespace
}  // namespace test
}  // namespace vostrell
