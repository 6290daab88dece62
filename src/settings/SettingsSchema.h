// The content of the shared settings database "SharedSettings.tbs": table
// names, the CREATE statements of the thirteen tables, the names of the
// global settings and the schema version. The file is shared with the
// maker's other programs, so every text here is part of a stored format.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

namespace vostrell {
namespace schema {

// The settings file's name; it lies in platform::MakerConfigDir().
constexpr const wchar_t* kDatabaseFileName = L"SharedSettings.tbs";
// The schema version this program writes and upgrades to.
constexpr const wchar_t* kCurrentDatabaseVersion = L"1.0.4";

// Names of the global settings (rows of TGlobalSettings).
constexpr const wchar_t* kGlobalDataBaseVersion = L"DataBaseVersion";
constexpr const wchar_t* kGlobalUsesPassword = L"UsesPassword";
constexpr const wchar_t* kGlobalEncryptionKey = L"EncryptionKey";
constexpr const wchar_t* kGlobalMagicNumber = L"MagicNumber";
constexpr const wchar_t* kGlobalTemporaryDirectory = L"TemporaryDirectory";

// The item name under which the database manager keeps the global settings.
constexpr const wchar_t* kGlobalSettingsItemName = L"GlobalSettings";

// Value that marks a row shared by every program of the file.
constexpr int kCommonAppId = -1;

// Table names.
constexpr const wchar_t* kTableApplications = L"TApplications";
constexpr const wchar_t* kTableExtraSettings = L"TExtraSettings";
constexpr const wchar_t* kTableGlobalSettings = L"TGlobalSettings";
constexpr const wchar_t* kTableEncryptedTables = L"TEncryptedTables";
constexpr const wchar_t* kTableEncryptedFields = L"TEncryptedFields";
constexpr const wchar_t* kTableWindows = L"TWindows";
constexpr const wchar_t* kTableProxies = L"TProxies";
constexpr const wchar_t* kTableServers = L"TServers";
constexpr const wchar_t* kTableServerSpecific = L"TServerSpecific";
constexpr const wchar_t* kTableLocalFavorites = L"TLocalFavorites";
constexpr const wchar_t* kTableRemoteFavorites = L"TRemoteFavorites";
constexpr const wchar_t* kTableHybridFavorites = L"THybridFavorites";
constexpr const wchar_t* kTableRecentProjects = L"TRecentProjects";

// CREATE statements. Every table but TServerSpecific is created by the item
// that owns it; the statements leave an existing table untouched.
constexpr const wchar_t* kCreateApplications =
    L"CREATE TABLE IF NOT EXISTS TApplications ( "
    L"IDApp INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
    L"AppName TEXT( 150 ) UNIQUE, "
    L"UsesCommonEditor INTEGER( 1 ), "
    L"UsesCommonServers INTEGER( 1 ), "
    L"UsesCommonProxies INTEGER( 1 ), "
    L"UsesCommonTemplates INTEGER( 1 ) );";

constexpr const wchar_t* kCreateExtraSettings =
    L"CREATE TABLE IF NOT EXISTS TExtraSettings ( "
    L"IDExtraSettings INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
    L"IDApp INTEGER NOT NULL, "
    L"ESName TEXT( 50 ), "
    L"ESValue TEXT( 50 ), "
    L"ESFormat INTEGER( 4 ), "
    L"UNIQUE ( IDApp, ESName ) );";

constexpr const wchar_t* kCreateGlobalSettings =
    L"CREATE TABLE IF NOT EXISTS TGlobalSettings ( "
    L"IDGlobal INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
    L"GlobalEncrypt INTEGER( 1 ), "
    L"GlobalName TEXT( 50 ), "
    L"GlobalValue TEXT( 50 ), "
    L"GlobalFormat INTEGER( 4 ) );";

constexpr const wchar_t* kCreateEncryptedTables =
    L"CREATE TABLE IF NOT EXISTS TEncryptedTables ( "
    L"IDEncTable INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    L"TableName TEXT( 200 ), "
    L"IdName TEXT( 100 ) );";

constexpr const wchar_t* kCreateEncryptedFields =
    L"CREATE TABLE IF NOT EXISTS TEncryptedFields ( "
    L"IDEncField INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    L"IDTable INTEGER NOT NULL, "
    L"FieldName TEXT( 200 ) );";

constexpr const wchar_t* kCreateWindows =
    L"CREATE TABLE IF NOT EXISTS TWindows ( "
    L"IDWin INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
    L"IDApp INTEGER NOT NULL, "
    L"wxID INTEGER NOT NULL, "
    L"topPos INTEGER, "
    L"leftPos INTEGER, "
    L"width INTEGER, "
    L"height INTEGER );";

constexpr const wchar_t* kCreateProxies =
    L"CREATE TABLE IF NOT EXISTS TProxies ( "
    L"IDProxy INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    L"ProxyName TEXT( 150 ), "
    L"ProxyUrl TEXT( 150 ), "
    L"ProxyUser TEXT( 150 ), "
    L"ProxyPass TEXT( 150 ), "
    L"ProxyPort INTEGER, "
    L"IDApp INTEGER NOT NULL );";

constexpr const wchar_t* kCreateServers =
    L"CREATE TABLE IF NOT EXISTS TServers ( "
    L"IDServer INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    L"IDApp INTEGER NOT NULL, "
    L"ServerName TEXT( 50 ), "
    L"Url TEXT( 150 ), "
    L"ServerUser TEXT( 150 ), "
    L"ServerPass TEXT( 150 ), "
    L"Protocol INTEGER( 4 ), "
    L"localDir TEXT( 150 ), "
    L"remoteDir TEXT( 150 ), "
    L"port INTEGER, "
    L"connections INTEGER( 4 ), "
    L"comment TEXT( 256 ), "
    L"IDProxy INTEGER NOT NULL, "
    L"PassiveMode INTEGER( 1 ) );";

// Never run by this program (no item keeps a side table); kept so the
// table's shape is written down beside the others.
constexpr const wchar_t* kCreateServerSpecific =
    L"CREATE TABLE IF NOT EXISTS TServerSpecific ( "
    L"IDServerSpecific INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    L"IDServer INTEGER NOT NULL, "
    L"IDApp INTEGER NOT NULL, "
    L"ServerSpecificName TEXT( 50 ), "
    L"ServerSpecificValue TEXT( 50 ), "
    L"ServerSpecificFormat INTEGER( 4 ) );";

constexpr const wchar_t* kCreateLocalFavorites =
    L"CREATE TABLE IF NOT EXISTS TLocalFavorites ( "
    L"IDLocalFavorite INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    L"IDApp INTEGER NOT NULL, "
    L"Url TEXT( 150 ), "
    L"SO INTEGER( 1 ), "
    L"NickName TEXT( 50 ) );";

constexpr const wchar_t* kCreateRemoteFavorites =
    L"CREATE TABLE IF NOT EXISTS TRemoteFavorites ( "
    L"IDRemoteFavorite INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    L"IDApp INTEGER NOT NULL, "
    L"IDServer INTEGER NOT NULL, "
    L"RemoteFolder TEXT( 150 ), "
    L"NickName TEXT( 50 ) );";

constexpr const wchar_t* kCreateHybridFavorites =
    L"CREATE TABLE IF NOT EXISTS THybridFavorites ( "
    L"IDHybridFavorite INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    L"IDApp INTEGER NOT NULL, "
    L"IDLocalFavorite INTEGER NOT NULL, "
    L"IDRemoteFavorite INTEGER NOT NULL, "
    L"NickName TEXT( 50 ) );";

constexpr const wchar_t* kCreateRecentProjects =
    L"CREATE TABLE IF NOT EXISTS TRecentProjects ( "
    L"IDProject INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    L"IDApp INTEGER NOT NULL, "
    L"ProjectName TEXT( 50 ), "
    L"ProjectPath TEXT( 150 ) );";

// The settings file of this user: platform::MakerConfigDir() + the file name.
wxFileName SharedSettingsFile();

}  // namespace schema
}  // namespace vostrell
