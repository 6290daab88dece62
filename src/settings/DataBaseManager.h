// The connection to the shared settings database "SharedSettings.tbs". Init
// opens or creates the file, sets up the registry of enciphered columns and
// the global settings, upgrades the schema, settles the field key (asking
// for the master password when one is set), lets the program create its
// settings items through a callback and settles the temporary folder.
// Afterwards every item runs its SQL through ExecuteQuery. A process-wide
// singleton used on the GUI thread only.
#pragma once

#include "settings/SqlText.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <memory>

struct sqlite3;

namespace vostrell {

class CDataBaseEncryptedFields;
class CFrameworkBase;
class CGlobalSettingsItem;
class CSettingsApplication;
class CSettingsItem;
class CStringCipher;
class IBaseUpgrader;
class IMasterPasswordPrompt;

// Creates the program's framework (CFrameworkBase::Init), stores it through
// the out-pointer and returns true; on false it leaves no framework. While
// the framework initialises, its items already find the application item
// and each other through GetApplication and GetItem.
using FrameworkCallback = bool (*)(CFrameworkBase** framework, void* data);

class CDataBaseManager {
public:
    static CDataBaseManager* GetInstance();
    // Deletes the singleton when there is one (closing the database).
    static void DestroyInstance();
    static bool HasInstance();
    ~CDataBaseManager();

    bool Init(const wxFileName& file, FrameworkCallback callback, void* data, bool fileExisted);
    void Close();

    CSettingsApplication* GetApplication();
    CSettingsItem* GetItem(const wxString& name);
    CGlobalSettingsItem* GetGlobalSettings() { return m_globals; }
    CDataBaseEncryptedFields* GetEncryptedFields() { return m_encryptedFields; }
    CFrameworkBase* GetFramework() { return m_framework; }
    // Called by CFrameworkBase::Init around the creation of its items, so
    // that they can look each other up before the callback hands the
    // framework over.
    void SetFrameworkInCreation(CFrameworkBase* framework) { m_creating = framework; }

    bool ExecuteQuery(const wxString& statement, SqlRowCallback callback, void* data,
                      bool useTransaction);
    bool _doExecuteQuery(const char* utf8Statement, SqlRowCallback callback, void* data);
    bool BeginTransaction();
    bool CommitTransaction();
    bool RollbackTransaction();
    bool InTransaction() const { return m_transactions != 0; }

    // True when the file's version is older than the current one: the
    // numbers are compared from the left and the first that differs decides;
    // missing numbers count as 0. Equal, newer and unreadable versions need
    // no upgrade.
    bool HaveToUpgrade(const wxString& currentVersion, const wxString& fileVersion);

    // The master password dialog through the installed prompt: wxID_OK
    // (password filled), wxID_RESET or wxID_CANCEL.
    int GetPasswordFromUser(wxString& password);
    // 56 characters from 33 to 125 derived from the stored seed or from a
    // new one (the time), which is then stored.
    bool GenerateAutoPassword(bool useStoredSeed, wxString& password);
    // Re-enciphers every registered column with the new key and clears
    // "UsesPassword", all in one transaction; on any failure nothing changes.
    bool ReEncryptFields(const wxString& newKey);
    static int ReEncryptRow(void* data, int columns, char** values, char** names);
    // False without a field cipher, or when the text cannot be stored
    // enciphered (a character outside Windows-1252, or U+0003).
    bool EncryptValue(const wxString& plain, wxString& enciphered);
    bool HasFieldCipher() const { return m_fieldCipher != nullptr; }
    bool DecryptValue(const wxString& stored, wxString& plain);

    bool IsInit() const { return m_init; }
    sqlite3* GetHandle() { return m_db; }
    // The last inserted row id of the connection; 0 when nothing is open.
    long GetLastInsertRowId();
    // The full path of the open file.
    const wxString& GetFilePath() const { return m_filePath; }

    // How long a statement waits for another program's lock (milliseconds).
    void SetBusyTimeout(int milliseconds);
    int GetBusyTimeout() const { return m_busyTimeout; }

    // The master password prompt; none: the password cannot be asked and
    // the start fails as if it had been cancelled.
    static void SetMasterPasswordPrompt(IMasterPasswordPrompt* prompt);
    static IMasterPasswordPrompt* GetMasterPasswordPrompt();

    // The automatic password of a seed (the classic linear congruential
    // generator, identical on every platform).
    static wxString AutoPasswordFromSeed(unsigned int seed);
    // The fixed key that enciphers "EncryptionKey" (shared by the maker's
    // programs).
    static const wxString& FixedKey();

private:
    CDataBaseManager();
    CDataBaseManager(const CDataBaseManager&) = delete;
    CDataBaseManager& operator=(const CDataBaseManager&) = delete;

    // The steps of Init; each failure releases everything and logs.
    bool InitOnce(const wxFileName& file, FrameworkCallback callback, void* data,
                  bool fileExisted, bool& retryFresh);
    bool SettleFieldKey(bool fileExisted, wxString& fieldKey);
    bool ResetMasterPassword(wxString& fieldKey);
    void SettleTemporaryDirectory(bool fileExisted);
    void ReleaseAll();
    // Moves a damaged file aside under a timestamped name beside it.
    bool BackupDamagedFile(const wxString& path, wxString& backupPath);
    void ReloadItems();
    void SetFieldCipher(const wxString& key);

    bool m_init = false;
    sqlite3* m_db = nullptr;
    int m_transactions = 0;
    CFrameworkBase* m_framework = nullptr;
    CFrameworkBase* m_creating = nullptr;
    CStringCipher* m_fieldCipher = nullptr;
    CGlobalSettingsItem* m_globals = nullptr;
    int m_seed = 0;
    CDataBaseEncryptedFields* m_encryptedFields = nullptr;
    IBaseUpgrader* m_upgrader = nullptr;
    // Work state of a re-encryption.
    wxString m_newKey;
    wxString m_workTable;
    wxString m_workIdName;
    struct ReEncryptWork;
    ReEncryptWork* m_work = nullptr;

    wxString m_filePath;
    int m_busyTimeout = 5000;
};

}  // namespace vostrell
